// The XML document server: a document is read into the compact tree of
// xmldom_tree.h once; node objects are handles into it.
#include "platform/ole/xmldom.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/ole/comobj.h"
#include "platform/ole/xmldom_tree.h"
#include "platform/rtl/sysutils.h"

namespace {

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

Variant Str(std::string_view S) { return Variant(AnsiString(S)); }

class TAttrObject : public TAutoObject {
public:
  TAttrObject(TXmlTreeRef T, int Index) : FTree(std::move(T)), FIndex(Index) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs&) override {
    if (Is(Name, "nodename")) return Str(FTree->AttrName(FIndex));
    if (Is(Name, "text") || Is(Name, "nodevalue")) return Str(FTree->AttrValue(FIndex));
    if (Is(Name, "attributes")) return Variant::Null();
    UnknownName(Name);
  }

private:
  TXmlTreeRef FTree;
  int FIndex;
};

class TAttrListObject : public TAutoObject {
public:
  TAttrListObject(TXmlTreeRef T, int First, int Count) : FTree(std::move(T)), FFirst(First), FCount(Count) {}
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
  TXmlTreeRef FTree;
  int FFirst, FCount;
};

// A node: an element or text of the tree, or (Own) the one text an
// element keeps itself.
Variant NodeObject(const TXmlTreeRef& T, int Id, bool Own);

// The children of a node. A short list is walked from its first child; a
// long one (the records under the document element) gets an index of its
// children the first time an item is asked for.
class TNodeListObject : public TAutoObject {
public:
  TNodeListObject(TXmlTreeRef T, int Parent, bool Own) : FTree(std::move(T)), FParent(Parent) {
    if (Own || FTree->Kind(Parent) != TXmlTree::nkElement)
      FCount = 0;
    else if (FTree->HasOwnText(Parent))
      FCount = 1;
  }
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs& Args) override {
    if (Is(Name, "length")) return Count();
    if (Is(Name, "item")) {
      const Int64 I = Arg(Args, 0).AsInt64();
      if (I < 0 || I >= Count()) return Variant::Null();
      if (FTree->HasOwnText(FParent)) return NodeObject(FTree, FParent, true);
      return NodeObject(FTree, Child(static_cast<int>(I)), false);
    }
    UnknownName(Name);
  }

private:
  static constexpr int WalkLimit = 16;
  int Count() {
    if (FCount < 0) {
      FCount = 0;
      const int End = FParent + FTree->Size(FParent);
      for (int C = FParent + 1; C < End; C += FTree->Size(C)) ++FCount;
    }
    return FCount;
  }
  int Child(int I) {
    if (FCount <= WalkLimit) {
      int C = FParent + 1;
      while (I-- > 0) C += FTree->Size(C);
      return C;
    }
    if (FIds.empty()) {
      FIds.reserve(static_cast<std::size_t>(FCount));
      const int End = FParent + FTree->Size(FParent);
      for (int C = FParent + 1; C < End; C += FTree->Size(C)) FIds.push_back(C);
    }
    return FIds[static_cast<std::size_t>(I)];
  }
  TXmlTreeRef FTree;
  int FParent;
  int FCount = -1;
  std::vector<int> FIds;
};

class TNodeObject : public TAutoObject {
public:
  TNodeObject(TXmlTreeRef T, int Id, bool Own) : FTree(std::move(T)), FId(Id), FOwn(Own) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs&) override {
    const TXmlTree::TKind K = FOwn ? FTree->OwnTextKind(FId) : FTree->Kind(FId);
    if (Is(Name, "nodename")) {
      if (K == TXmlTree::nkText) return "#text";
      if (K == TXmlTree::nkCData) return "#cdata-section";
      return Str(FTree->Name(FId));
    }
    if (Is(Name, "text")) return FOwn ? Str(FTree->Text(FId)) : Variant(FTree->TextOf(FId));
    if (Is(Name, "nodevalue")) return K == TXmlTree::nkElement ? Variant::Null() : Str(FTree->Text(FId));
    if (Is(Name, "childnodes")) return Variant(new TNodeListObject(FTree, FId, FOwn));
    if (Is(Name, "attributes")) {
      if (K != TXmlTree::nkElement) return Variant::Null();
      return Variant(new TAttrListObject(FTree, FTree->AttrFirst(FId), FTree->AttrCount(FId)));
    }
    UnknownName(Name);
  }

private:
  TXmlTreeRef FTree;
  int FId;
  bool FOwn;
};

Variant NodeObject(const TXmlTreeRef& T, int Id, bool Own) { return Variant(new TNodeObject(T, Id, Own)); }

// The bytes of a file: mapped where the system can, read otherwise.
class TFileBytes {
public:
  explicit TFileBytes(const AnsiString& FileName) {
    const int Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return;
    struct stat St {};
    if (::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && St.st_size > 0) {
      void* M = ::mmap(nullptr, static_cast<std::size_t>(St.st_size), PROT_READ, MAP_PRIVATE, Fd, 0);
      if (M != MAP_FAILED) {
        FMap = M;
        FSize = static_cast<std::size_t>(St.st_size);
        ::madvise(M, FSize, MADV_SEQUENTIAL);
      }
    }
    ::close(Fd);
    if (!FMap) {
      std::ifstream F(FileName, std::ios::binary);
      if (!F) return;
      FCopy.assign(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
      if (F.bad()) return;
    }
    FOk = true;
  }
  ~TFileBytes() {
    if (FMap) ::munmap(FMap, FSize);
  }
  TFileBytes(const TFileBytes&) = delete;
  TFileBytes& operator=(const TFileBytes&) = delete;
  bool Ok() const { return FOk; }
  std::string_view Bytes() const { return FMap ? std::string_view(static_cast<const char*>(FMap), FSize) : FCopy; }

private:
  void* FMap = nullptr;
  std::size_t FSize = 0;
  std::string FCopy;
  bool FOk = false;
};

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
constexpr int ErrTooLarge = 3;
constexpr int ErrParserBase = 10;  // plus Qt's reader error

class TXMLDocument : public TAutoObject {
public:
  Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) override {
    if (Is(Name, "load")) return Load(Arg(Args, 0).AsString());
    if (Is(Name, "parseerror")) return Variant(new TParseErrorObject(FCode, FLine, FPos, FReason));
    if (Is(Name, "documentelement")) {
      if (!FTree || FTree->Root() < 0) return Variant::Null();
      return NodeObject(FTree, FTree->Root(), false);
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
    // The tree keeps what it needs: the bytes go when the load ends.
    const TFileBytes File(FileName);
    if (!File.Ok()) return Fail(ErrFileUnreadable, 0, 0, "The system cannot locate the object specified.");
    std::unique_ptr<TXmlTree> Tree = ReadXmlStrict(File.Bytes());
    if (!Tree) {
      TXmlReadError E;
      Tree = ReadXmlQt(File.Bytes(), E);
      if (!Tree)
        return Fail(E.Error < 0 ? ErrTooLarge : ErrParserBase + E.Error, E.Line, E.Column, std::move(E.Reason));
    }
    if (Tree->Root() < 0) return Fail(ErrNoDocumentElement, 0, 0, "The document has no element.");
    FTree = std::move(Tree);
    FCode = 0;
    FLine = FPos = 0;
    FReason.clear();
    return true;
  }

  TXmlTreeRef FTree;
  int FCode = 0;
  Int64 FLine = 0, FPos = 0;
  AnsiString FReason;
};

}  // namespace

Variant CreateXMLDocumentObject() { return Variant(new TXMLDocument); }
