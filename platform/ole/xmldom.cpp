// The XML document server on Qt's XML stream reader. The document is read
// into a flat tree (texts in one pool) once; node objects are handles into it.
#include "platform/ole/xmldom.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <memory>
#include <tuple>

#include "platform/ole/comobj.h"
#include "platform/rtl/sysutils.h"

namespace {

// A lone surrogate (which well-formed XML cannot hold) becomes U+FFFD.
void AppendUtf8(std::string& Out, QStringView S) {
  const char16_t* P = S.utf16();
  const qsizetype N = S.size();
  for (qsizetype I = 0; I < N; ++I) {
    char32_t C = P[I];
    if (C < 0x80) {
      Out += static_cast<char>(C);
      continue;
    }
    if (C >= 0xD800 && C <= 0xDFFF) {
      if (C <= 0xDBFF && I + 1 < N && P[I + 1] >= 0xDC00 && P[I + 1] <= 0xDFFF) {
        C = 0x10000 + ((C - 0xD800) << 10) + (P[I + 1] - 0xDC00);
        ++I;
      } else {
        C = 0xFFFD;
      }
    }
    if (C < 0x800) {
      Out += static_cast<char>(0xC0 | (C >> 6));
    } else if (C < 0x10000) {
      Out += static_cast<char>(0xE0 | (C >> 12));
      Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    } else {
      Out += static_cast<char>(0xF0 | (C >> 18));
      Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
      Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    }
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
}

enum TNodeKind : Byte { nkElement, nkText, nkCData };

struct TXmlNode {
  std::size_t StrOff = 0;  // element name or text, in the pool
  std::uint32_t StrLen = 0;
  TNodeKind Kind = nkElement;
  int FirstChild = -1, LastChild = -1, Next = -1;
  int ChildCount = 0;
  int AttrFirst = 0, AttrCount = 0;
};

struct TXmlAttr {
  std::size_t NameOff, ValueOff;
  std::uint32_t NameLen, ValueLen;
};

struct TXmlTree {
  std::string Pool;
  std::vector<TXmlNode> Nodes;
  std::vector<TXmlAttr> Attrs;
  int Root = -1;

  std::string Str(std::size_t Off, std::uint32_t Len) const { return Pool.substr(Off, Len); }
  std::pair<std::size_t, std::uint32_t> Put(QStringView S) {
    const std::size_t Off = Pool.size();
    AppendUtf8(Pool, S);
    return {Off, static_cast<std::uint32_t>(Pool.size() - Off)};
  }
  // A name met before is kept once: element and attribute names repeat
  // on every record.
  std::pair<std::size_t, std::uint32_t> PutName(QStringView S) {
    for (const TName& N : Names)
      if (N.Name == S) return {N.Off, N.Len};
    const auto Where = Put(S);
    if (Names.size() < 64) Names.push_back({S.toString(), Where.first, Where.second});
    return Where;
  }
  struct TName {
    QString Name;
    std::size_t Off;
    std::uint32_t Len;
  };
  std::vector<TName> Names;
  std::pair<std::size_t, std::uint32_t> Put(const std::string& S) {
    const std::size_t Off = Pool.size();
    Pool += S;
    return {Off, static_cast<std::uint32_t>(S.size())};
  }
  int AddChild(int Parent, TXmlNode N) {
    const int Id = static_cast<int>(Nodes.size());
    Nodes.push_back(N);
    if (Parent >= 0) {
      TXmlNode& P = Nodes[static_cast<std::size_t>(Parent)];
      if (P.LastChild >= 0)
        Nodes[static_cast<std::size_t>(P.LastChild)].Next = Id;
      else
        P.FirstChild = Id;
      P.LastChild = Id;
      ++P.ChildCount;
    }
    return Id;
  }
  // The text of every text below (and at) node Id, in document order.
  std::string TextOf(int Id) const {
    const TXmlNode& Top = Nodes[static_cast<std::size_t>(Id)];
    if (Top.Kind != nkElement) return Str(Top.StrOff, Top.StrLen);
    // A field element holds one text: no walk.
    if (Top.ChildCount == 1) {
      const TXmlNode& Only = Nodes[static_cast<std::size_t>(Top.FirstChild)];
      if (Only.Kind != nkElement) return Str(Only.StrOff, Only.StrLen);
    }
    std::string Out;
    std::vector<int> Stack{Id};
    while (!Stack.empty()) {
      const TXmlNode& N = Nodes[static_cast<std::size_t>(Stack.back())];
      Stack.pop_back();
      if (N.Kind != nkElement) {
        Out.append(Pool, N.StrOff, N.StrLen);
        continue;
      }
      const std::size_t Mark = Stack.size();
      for (int C = N.FirstChild; C >= 0; C = Nodes[static_cast<std::size_t>(C)].Next) Stack.push_back(C);
      std::reverse(Stack.begin() + static_cast<std::ptrdiff_t>(Mark), Stack.end());
    }
    return Out;
  }
};

using TTreeRef = std::shared_ptr<const TXmlTree>;


// Member names match without case; Lower is in lower case. No copy is
// made: the server answers millions of calls for one document.
bool Is(const AnsiString& Name, std::string_view Lower) {
  if (Name.size() != Lower.size()) return false;
  for (std::size_t I = 0; I < Lower.size(); ++I) {
    char C = Name[I];
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + ('a' - 'A'));
    if (C != Lower[I]) return false;
  }
  return true;
}

bool WhitespaceOnly(std::string_view S) { return S.find_first_not_of(" \t\r\n") == std::string_view::npos; }

class TAttrObject : public TAutoObject {
public:
  TAttrObject(TTreeRef T, int Index) : FTree(std::move(T)), FIndex(Index) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs&) override {
    const TXmlAttr& A = FTree->Attrs[static_cast<std::size_t>(FIndex)];
    if (Is(Name, "nodename")) return FTree->Str(A.NameOff, A.NameLen);
    if (Is(Name, "text") || Is(Name, "nodevalue")) return FTree->Str(A.ValueOff, A.ValueLen);
    if (Is(Name, "attributes")) return Variant::Null();
    UnknownName(Name);
  }

private:
  TTreeRef FTree;
  int FIndex;
};

Variant NodeObject(const TTreeRef& T, int Id);

class TAttrListObject : public TAutoObject {
public:
  TAttrListObject(TTreeRef T, int First, int Count) : FTree(std::move(T)), FFirst(First), FCount(Count) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs& Args) override {
    if (Is(Name, "length")) return FCount;
    if (Is(Name, "item")) {
      const Int64 I = Arg(Args, 0).AsInt64();
      if (I < 0 || I >= FCount) return Variant::Null();
      return Variant(new TAttrObject(FTree, FFirst + static_cast<int>(I)));
    }
    UnknownName(Name);
  }

private:
  TTreeRef FTree;
  int FFirst, FCount;
};

// The children of a node. A short list is walked from its first child;
// a long one (the records under the document element) gets an index of
// its children the first time an item is asked for.
class TNodeListObject : public TAutoObject {
public:
  TNodeListObject(TTreeRef T, int Parent) : FTree(std::move(T)), FParent(Parent) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs& Args) override {
    const TXmlNode& P = FTree->Nodes[static_cast<std::size_t>(FParent)];
    if (Is(Name, "length")) return P.ChildCount;
    if (Is(Name, "item")) {
      const Int64 I = Arg(Args, 0).AsInt64();
      if (I < 0 || I >= P.ChildCount) return Variant::Null();
      return NodeObject(FTree, Child(P, static_cast<int>(I)));
    }
    UnknownName(Name);
  }

private:
  static constexpr int WalkLimit = 16;
  int Child(const TXmlNode& P, int I) {
    if (P.ChildCount <= WalkLimit) {
      int C = P.FirstChild;
      while (I-- > 0) C = FTree->Nodes[static_cast<std::size_t>(C)].Next;
      return C;
    }
    if (FIds.empty()) {
      FIds.reserve(static_cast<std::size_t>(P.ChildCount));
      for (int C = P.FirstChild; C >= 0; C = FTree->Nodes[static_cast<std::size_t>(C)].Next) FIds.push_back(C);
    }
    return FIds[static_cast<std::size_t>(I)];
  }
  TTreeRef FTree;
  int FParent;
  std::vector<int> FIds;
};

class TNodeObject : public TAutoObject {
public:
  TNodeObject(TTreeRef T, int Id) : FTree(std::move(T)), FId(Id) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs&) override {
    const TXmlNode& N = FTree->Nodes[static_cast<std::size_t>(FId)];
    if (Is(Name, "nodename")) {
      if (N.Kind == nkText) return "#text";
      if (N.Kind == nkCData) return "#cdata-section";
      return FTree->Str(N.StrOff, N.StrLen);
    }
    if (Is(Name, "text")) return FTree->TextOf(FId);
    if (Is(Name, "nodevalue")) return N.Kind == nkElement ? Variant::Null() : Variant(FTree->Str(N.StrOff, N.StrLen));
    if (Is(Name, "childnodes")) return Variant(new TNodeListObject(FTree, FId));
    if (Is(Name, "attributes")) {
      if (N.Kind != nkElement) return Variant::Null();
      return Variant(new TAttrListObject(FTree, N.AttrFirst, N.AttrCount));
    }
    UnknownName(Name);
  }

private:
  TTreeRef FTree;
  int FId;
};

Variant NodeObject(const TTreeRef& T, int Id) { return Variant(new TNodeObject(T, Id)); }

class TParseErrorObject : public TAutoObject {
public:
  TParseErrorObject(int Code, Int64 Line, Int64 Pos, AnsiString Reason)
      : FCode(Code), FLine(Line), FPos(Pos), FReason(std::move(Reason)) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs&) override {
    if (Is(Name, "errorcode")) return FCode;
    if (Is(Name, "line")) return FLine;
    if (Is(Name, "linepos")) return FPos;
    if (Is(Name, "reason")) return FReason;
    UnknownName(Name);
  }

private:
  int FCode;
  Int64 FLine, FPos;
  AnsiString FReason;
};

// Error codes of the parse error object.
constexpr int ErrFileUnreadable = 1;
constexpr int ErrNoDocumentElement = 2;
constexpr int ErrParserBase = 10;  // plus Qt's reader error
// The largest file a byte array holds.
constexpr qsizetype MaxFileSize = std::numeric_limits<qsizetype>::max() / 2;

class TXMLDocument : public TAutoObject {
public:
  Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) override {
    if (Is(Name, "load")) return Load(Arg(Args, 0).AsString());
    if (Is(Name, "parseerror")) return Variant(new TParseErrorObject(FCode, FLine, FPos, FReason));
    if (Is(Name, "documentelement")) {
      if (!FTree || FTree->Root < 0) return Variant::Null();
      return NodeObject(FTree, FTree->Root);
    }
    if (Is(Name, "async")) {
      if (Kind == ikPropertyPut) return Variant();
      return false;
    }
    UnknownName(Name);
  }

private:
  bool Fail(int Code, Int64 Line, Int64 Pos, AnsiString Reason) {
    FTree.reset();
    FCode = Code;
    FLine = Line;
    FPos = Pos;
    FReason = std::move(Reason);
    return false;
  }

  bool Load(const AnsiString& FileName) {
    QByteArray Bytes;
    {
      std::ifstream F(FileName, std::ios::binary | std::ios::ate);
      if (!F) return Fail(ErrFileUnreadable, 0, 0, "The system cannot locate the object specified.");
      const std::streamoff Size = F.tellg();
      if (Size < 0 || static_cast<unsigned long long>(Size) > static_cast<unsigned long long>(MaxFileSize))
        return Fail(ErrFileUnreadable, 0, 0, "The file cannot be read.");
      Bytes.resize(static_cast<qsizetype>(Size));
      F.seekg(0);
      if (Size > 0 && !F.read(Bytes.data(), Size)) return Fail(ErrFileUnreadable, 0, 0, "The file cannot be read.");
    }
    auto Tree = std::make_shared<TXmlTree>();
    // Names and texts never outgrow the file: reserving once spares the
    // copies of growing. Nodes get a typical share (a field line of some
    // 30 bytes makes two) and grow beyond it.
    Tree->Pool.reserve(static_cast<std::size_t>(Bytes.size()));
    Tree->Nodes.reserve(static_cast<std::size_t>(Bytes.size()) / 16 + 1);
    QXmlStreamReader R(Bytes);
    std::vector<int> Open;
    // The text being gathered lies at the end of the pool from PendingOff on.
    std::size_t PendingOff = std::string::npos;
    bool PendingCData = false;
    auto Flush = [&] {
      if (PendingOff == std::string::npos) return;
      const std::string_view T(Tree->Pool.data() + PendingOff, Tree->Pool.size() - PendingOff);
      if (!Open.empty() && !T.empty() && !WhitespaceOnly(T)) {
        TXmlNode N;
        N.Kind = PendingCData ? nkCData : nkText;
        N.StrOff = PendingOff;
        N.StrLen = static_cast<std::uint32_t>(T.size());
        Tree->AddChild(Open.back(), N);
      } else {
        Tree->Pool.resize(PendingOff);
      }
      PendingOff = std::string::npos;
      PendingCData = false;
    };
    while (!R.atEnd()) {
      switch (R.readNext()) {
        case QXmlStreamReader::StartElement: {
          Flush();
          TXmlNode N;
          std::tie(N.StrOff, N.StrLen) = Tree->PutName(R.qualifiedName());
          N.AttrFirst = static_cast<int>(Tree->Attrs.size());
          for (const QXmlStreamAttribute& A : R.attributes()) {
            TXmlAttr X{};
            std::tie(X.NameOff, X.NameLen) = Tree->PutName(A.qualifiedName());
            std::tie(X.ValueOff, X.ValueLen) = Tree->Put(A.value());
            Tree->Attrs.push_back(X);
          }
          N.AttrCount = static_cast<int>(Tree->Attrs.size()) - N.AttrFirst;
          const int Id = Tree->AddChild(Open.empty() ? -1 : Open.back(), N);
          if (Open.empty()) Tree->Root = Id;
          Open.push_back(Id);
          break;
        }
        case QXmlStreamReader::EndElement:
          Flush();
          if (!Open.empty()) Open.pop_back();
          break;
        case QXmlStreamReader::Characters:
          if (!Open.empty()) {
            if (PendingOff == std::string::npos) PendingOff = Tree->Pool.size();
            AppendUtf8(Tree->Pool, R.text());
            if (R.isCDATA()) PendingCData = true;
          }
          break;
        default:
          break;
      }
    }
    if (R.hasError())
      return Fail(ErrParserBase + static_cast<int>(R.error()), R.lineNumber(), R.columnNumber(),
                  R.errorString().toStdString());
    if (Tree->Root < 0) return Fail(ErrNoDocumentElement, R.lineNumber(), 0, "The document has no element.");
    FTree = std::move(Tree);
    FCode = 0;
    FLine = FPos = 0;
    FReason.clear();
    return true;
  }

  TTreeRef FTree;
  int FCode = 0;
  Int64 FLine = 0, FPos = 0;
  AnsiString FReason;
};

}  // namespace

Variant CreateXMLDocumentObject() { return Variant(new TXMLDocument); }
