/*
 * Turns an XML document's raw bytes into UTF-8 text and reports the encoding it was read in. A
 * byte order mark is handled first: UTF-8's is dropped and UTF-16's is decoded at once. Then
 * DeclaredEncoding finds the declaration's encoding value. Unless a mark was present, that value
 * chooses the conversion. The value is then overwritten with "UTF-8", so the declaration matches
 * its new bytes. On any failure Utf8 stays empty and Problem says why.
 */
#include "platform/ole/xmltext.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include "platform/rtl/codepages.h"

namespace {

// Folds only ASCII letters in A and compares them with Lower, which must already be lower case.
// Lengths must match, so "UTF8" never equals "utf-8".
bool SameNoCase(std::string_view A, std::string_view Lower) {
  if (A.size() != Lower.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I) {
    char C = A[I];
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + ('a' - 'A'));
    if (C != Lower[I]) return false;
  }
  return true;
}

// Where the declaration's encoding value lies in Text: its offset and
// length, or npos when the declaration names none.
std::size_t DeclaredEncoding(std::string_view Text, std::size_t& Length) {
  // Only a declaration at the very start counts; a UTF-8 byte order mark has already been dropped.
  // Example: for <?xml version="1.0" encoding='cp1251'?> the offset just past the opening quote is
  // returned and Length is set to 6. On any npos, Length is left untouched.
  if (Text.substr(0, 5) != "<?xml") return std::string_view::npos;
  const std::size_t End = Text.find("?>");
  if (End == std::string_view::npos) return std::string_view::npos;
  const std::string_view Decl = Text.substr(0, End);
  std::size_t P = Decl.find("encoding");
  if (P == std::string_view::npos) return P;
  P += 8;
  while (P < Decl.size() && (Decl[P] == ' ' || Decl[P] == '\t' || Decl[P] == '\r' || Decl[P] == '\n' || Decl[P] == '='))
    ++P;
  if (P >= Decl.size() || (Decl[P] != '"' && Decl[P] != '\'')) return std::string_view::npos;
  const std::size_t Close = Decl.find(Decl[P], P + 1);
  if (Close == std::string_view::npos) return std::string_view::npos;
  Length = Close - P - 1;
  return P + 1;
}

std::string Utf8Of(const QString& S) {
  const QByteArray B = S.toUtf8();
  return std::string(B.constData(), static_cast<std::size_t>(B.size()));
}

}  // namespace

TXmlText XmlToUtf8(std::string_view Bytes) {
  TXmlText Out;
  Out.Encoding = "UTF-8";
  // Tests the original Bytes, not Text, so the later checks still see a mark after it has been
  // stripped.
  const auto Bom = [&](std::string_view Mark) { return Bytes.substr(0, Mark.size()) == Mark; };
  std::string Text;
  if (Bom("\xEF\xBB\xBF")) {
    Text.assign(Bytes.substr(3));
  } else if (Bom("\xFF\xFE") || Bom("\xFE\xFF")) {
    QStringDecoder D(Bom("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QString S = D.decode(QByteArray::fromRawData(Bytes.data() + 2, static_cast<qsizetype>(Bytes.size() - 2)));
    if (D.hasError() || Bytes.size() % 2 != 0) {
      Out.Problem = "the text is not valid UTF-16";
      return Out;
    }
    Out.Encoding = "UTF-16";
    Text = Utf8Of(S);
  } else {
    Text.assign(Bytes);
  }
  std::size_t Length = 0;
  const std::size_t At = DeclaredEncoding(Text, Length);
  if (At != std::string::npos) {
    const std::string Name = Text.substr(At, Length);
    // The declared name becomes the reported one only when there is no UTF-16 mark.
    if (Out.Encoding == "UTF-8") Out.Encoding = Name;
    // A byte order mark decides; the declaration is then only renamed.
    if (Bom("\xFF\xFE") || Bom("\xFE\xFF") || Bom("\xEF\xBB\xBF") || SameNoCase(Name, "utf-8")) {
    } else if (SameNoCase(Name, "iso-8859-1") || SameNoCase(Name, "latin1") || SameNoCase(Name, "us-ascii")) {
      std::string Wide;
      // In ISO-8859-1 a byte's value is its code point, so each high byte goes through Utf8Encode.
      // For US-ASCII, any high byte is a failure.
      for (unsigned char C : Text) {
        if (C >= 0x80 && !SameNoCase(Name, "us-ascii")) {
          Wide += Utf8Encode(C);
        } else if (C >= 0x80) {
          Out.Problem = "the text is not valid US-ASCII";
          return Out;
        } else {
          Wide += static_cast<char>(C);
        }
      }
      Text = std::move(Wide);
    } else if (SameNoCase(Name, "windows-1251") || SameNoCase(Name, "cp1251")) {
      Text = Cp1251ToUtf8(Text);
    } else {
      QStringDecoder D(Name.c_str());
      if (!D.isValid()) {
        Out.Problem = "the encoding \"" + Name + "\" is not known";
        return Out;
      }
      const QString S = D.decode(QByteArray::fromRawData(Text.data(), static_cast<qsizetype>(Text.size())));
      if (D.hasError()) {
        Out.Problem = "the text is not valid " + Name;
        return Out;
      }
      Text = Utf8Of(S);
    }
    // Searched again in the converted text, whose offsets need not match the old ones. Then, for
    // example, encoding="latin1" becomes encoding="UTF-8".
    const std::size_t Again = DeclaredEncoding(Text, Length);
    if (Again != std::string::npos) Text.replace(Again, Length, "UTF-8");
  }
  // The only check on text that went through no conversion.
  if (!Utf8IsValid(Text)) {
    Out.Problem = "the text is not valid " + Out.Encoding;
    return Out;
  }
  Out.Utf8 = std::move(Text);
  return Out;
}
