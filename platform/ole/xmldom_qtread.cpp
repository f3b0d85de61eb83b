// The XML document server's tree read by Qt's XML stream reader: every
// document the strict reader declines, and the errors of every document.
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include "platform/ole/xmldom_tree.h"
#include "platform/rtl/codepages.h"

namespace {

// A lone surrogate (which well-formed XML cannot hold) becomes U+FFFD.
template <class TOut>
void AppendUtf8(TOut& Out, QStringView S) {
  const char16_t* P = S.utf16();
  const qsizetype N = S.size();
  for (qsizetype I = 0; I < N; ++I) {
    char32_t C = P[I];
    if (C < 0x80) {
      Out += static_cast<char>(C);
      continue;
    }
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < N && P[I + 1] >= 0xDC00 && P[I + 1] <= 0xDFFF) {
      C = 0x10000 + ((C - 0xD800) << 10) + (P[I + 1] - 0xDC00);
      ++I;
    }
    Out += Utf8Encode(C);
  }
}

std::string Utf8(QStringView S) {
  std::string Out;
  AppendUtf8(Out, S);
  return Out;
}

bool WhitespaceOnly(std::string_view S) { return S.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::unique_ptr<TXmlTree> ReadXmlQt(std::string_view Bytes, TXmlReadError& Error) {
  auto Tree = std::make_unique<TXmlTree>();
  Tree->Reserve(Bytes.size());
  QXmlStreamReader R(QByteArray::fromRawData(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  // The text being gathered lies at the end of the pool from Pending on;
  // comments and processing instructions do not end it.
  std::size_t Pending = std::string::npos;
  bool PendingCData = false;
  bool Fits = true;
  auto Flush = [&] {
    if (Pending == std::string::npos) return;
    const std::string_view T = std::string_view(Tree->Pool()).substr(Pending);
    if (Tree->Open() && !WhitespaceOnly(T))
      Fits = Fits && Tree->AddText(Pending, PendingCData);
    else
      Tree->Drop(Pending);
    Pending = std::string::npos;
    PendingCData = false;
  };
  while (!R.atEnd() && Fits) {
    switch (R.readNext()) {
      case QXmlStreamReader::StartElement: {
        Flush();
        Fits = Fits && Tree->StartElement(Utf8(R.qualifiedName()));
        for (const QXmlStreamAttribute& A : R.attributes()) {
          const std::size_t Mark = Tree->PoolMark();
          AppendUtf8(Tree->Pool(), A.value());
          Fits = Fits && Tree->AddAttribute(Utf8(A.qualifiedName()), Mark);
        }
        break;
      }
      case QXmlStreamReader::EndElement:
        Flush();
        Tree->EndElement();
        break;
      case QXmlStreamReader::Characters:
        if (Tree->Open()) {
          if (Pending == std::string::npos) Pending = Tree->PoolMark();
          AppendUtf8(Tree->Pool(), R.text());
          if (R.isCDATA()) PendingCData = true;
        }
        break;
      default:
        break;
    }
  }
  if (!Fits) {
    Error = {-1, R.lineNumber(), R.columnNumber(), "The document is too large."};
    return nullptr;
  }
  if (R.hasError()) {
    Error = {static_cast<int>(R.error()), R.lineNumber(), R.columnNumber(), R.errorString().toStdString()};
    return nullptr;
  }
  return Tree;
}
