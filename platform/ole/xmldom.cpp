// The XML document server: a document is read into the compact tree of
// xmldom_tree.h once; node objects are handles into it.
#include "platform/ole/xmldom.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ole/comobj.h"
#include "platform/ole/xmldom_tree.h"
#include "platform/rtl/sysutils.h"

namespace {

// Member names match without case; Lower is in lower case letters only.
// For such a pattern setting a byte's 0x20 bit is an exact case fold: only
// the letters of either case land on a lower case letter. No copy is made:
// the server answers millions of calls for one document.
bool Is(const AnsiString& Name, std::string_view Lower) {
  const std::size_t N = Lower.size();
  if (Name.size() != N) return false;
  std::size_t I = 0;
  for (; I + 8 <= N; I += 8) {
    std::uint64_t A, B;
    std::memcpy(&A, Name.data() + I, 8);
    std::memcpy(&B, Lower.data() + I, 8);
    if ((A | 0x2020202020202020u) != B) return false;
  }
  for (; I < N; ++I)
    if ((static_cast<unsigned char>(Name[I]) | 0x20) != static_cast<unsigned char>(Lower[I])) return false;
  return true;
}

Variant Str(std::string_view S) { return Variant(S); }

// The members of the document's objects by number: a name is looked up
// once, by the caller that keeps the number (TDispName), not per call.
enum TMember : DISPID {
  mNodeName = 1,
  mText,
  mNodeValue,
  mChildNodes,
  mAttributes,
  mLength,
  mItem,
  mLoad,
  mParseError,
  mDocumentElement,
  mAsync,
  mErrorCode,
  mLine,
  mLinePos,
  mReason,
};

DISPID MemberOf(const AnsiString& Name) {
  static constexpr std::pair<std::string_view, TMember> Members[] = {
      {"nodename", mNodeName},     {"text", mText},
      {"nodevalue", mNodeValue},   {"childnodes", mChildNodes},
      {"attributes", mAttributes}, {"length", mLength},
      {"item", mItem},             {"load", mLoad},
      {"parseerror", mParseError}, {"documentelement", mDocumentElement},
      {"async", mAsync},           {"errorcode", mErrorCode},
      {"line", mLine},             {"linepos", mLinePos},
      {"reason", mReason},
  };
  for (const auto& [Lower, Id] : Members)
    if (Is(Name, Lower)) return Id;
  return DISPID_UNKNOWN;
}

// The document's objects belong to the thread that loaded it, as the objects
// of an apartment do, and a walk of a big document makes and drops tens of
// millions of them: their counts are plain ones, with no locked instruction.
//
// Each class answers the members of its own by number; by name is the same
// call once the name's number is found.
class TXmlObject : public TAutoObject {
public:
  Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) final {
    const DISPID Id = GetIDOfName(Name);
    if (Id == DISPID_UNKNOWN) UnknownName(Name);
    return InvokeID(Id, Kind, Args);
  }
  DISPID GetIDOfName(const AnsiString& Name) final {
    const DISPID Id = MemberOf(Name);
    return Id != DISPID_UNKNOWN && Has(static_cast<TMember>(Id)) ? Id : DISPID_UNKNOWN;
  }
  static void* operator new(std::size_t Size);
  static void operator delete(void* P, std::size_t Size);
  ULONG AddRef() override {
    const int N = FRefCount.load(std::memory_order_relaxed) + 1;
    FRefCount.store(N, std::memory_order_relaxed);
    return static_cast<ULONG>(N);
  }
  ULONG Release() override {
    const int N = FRefCount.load(std::memory_order_relaxed) - 1;
    FRefCount.store(N, std::memory_order_relaxed);
    if (N == 0) Dropped();
    return static_cast<ULONG>(N);
  }

protected:
  // The members the class has.
  virtual bool Has(TMember M) const = 0;
  // The last reference went.
  virtual void Dropped() { delete this; }
  // The index an "item" call asks for: an int, as walks pass it, is taken
  // without a conversion call.
  static Int64 ItemIndex(const TDispatchArgs& Args) {
    if (!Args.Positional.empty() && Args.Positional[0].Type() == varInteger) return Args.Positional[0].AsInteger();
    return Arg(Args, 0).AsInt64();
  }
};

// The classes whose objects a walk makes and drops once per node.
enum TBuiltKind { bkNode, bkNodeList, BuiltKinds };

// Blocks of the document's objects given back on this thread, by size,
// for the next objects: a walk keeps only a few alive at a time. Node and
// list objects are kept whole, still built, and only set to their new
// node: making them costs no more than that.
class TBlockShelf {
public:
  static constexpr std::size_t Grain = 16, Sizes = 16, MaxKept = 256, MaxBuilt = 16;
  ~TBlockShelf() {
    // Their blocks come back here, so they go first.
    for (int K = 0; K < BuiltKinds; ++K)
      while (TXmlObject* O = TakeBuilt(static_cast<TBuiltKind>(K))) delete O;
    for (auto& List : FLists)
      while (void* P = Pop(List)) ::operator delete(P);
  }
  TXmlObject* TakeBuilt(TBuiltKind Kind) { return FBuiltCounts[Kind] ? FBuilt[Kind][--FBuiltCounts[Kind]] : nullptr; }
  bool KeepBuilt(TBuiltKind Kind, TXmlObject* O) {
    if (FBuiltCounts[Kind] >= MaxBuilt) return false;
    FBuilt[Kind][FBuiltCounts[Kind]++] = O;
    return true;
  }
  void* Take(std::size_t Size) {
    const std::size_t K = Slot(Size);
    if (K < Sizes)
      if (void* P = Pop(FLists[K])) {
        --FCounts[K];
        return P;
      }
    return ::operator new(K < Sizes ? (K + 1) * Grain : Size);
  }
  void Give(void* P, std::size_t Size) {
    const std::size_t K = Slot(Size);
    if (K >= Sizes || FCounts[K] >= MaxKept) {
      ::operator delete(P);
      return;
    }
    *static_cast<void**>(P) = FLists[K];
    FLists[K] = P;
    ++FCounts[K];
  }

private:
  static std::size_t Slot(std::size_t Size) { return (Size + Grain - 1) / Grain - 1; }
  static void* Pop(void*& List) {
    void* P = List;
    if (P) List = *static_cast<void**>(P);
    return P;
  }
  void* FLists[Sizes] = {};
  std::size_t FCounts[Sizes] = {};
  TXmlObject* FBuilt[BuiltKinds][MaxBuilt] = {};
  std::size_t FBuiltCounts[BuiltKinds] = {};
};

thread_local TBlockShelf Shelf;

void* TXmlObject::operator new(std::size_t Size) { return Shelf.Take(Size); }
void TXmlObject::operator delete(void* P, std::size_t Size) { Shelf.Give(P, Size); }

// A loaded tree, shared by the objects of its nodes on the same terms.
class TTreeRef {
public:
  TTreeRef() = default;
  explicit TTreeRef(std::unique_ptr<TXmlTree> Tree) : FShared(new TShared{std::move(Tree), 1, Variant()}) {}
  TTreeRef(const TTreeRef& O) : FShared(O.FShared) {
    if (FShared) ++FShared->Refs;
  }
  TTreeRef(TTreeRef&& O) noexcept : FShared(std::exchange(O.FShared, nullptr)) {}
  // Node objects are set to a new node millions of times: no temporaries.
  TTreeRef& operator=(const TTreeRef& O) {
    if (O.FShared) ++O.FShared->Refs;
    Unref();
    FShared = O.FShared;
    return *this;
  }
  TTreeRef& operator=(TTreeRef&& O) noexcept {
    if (this != &O) {
      Unref();
      FShared = std::exchange(O.FShared, nullptr);
    }
    return *this;
  }
  ~TTreeRef() { Unref(); }
  const TXmlTree* operator->() const { return FShared->Tree.get(); }
  explicit operator bool() const { return FShared != nullptr; }
  // The attribute list of every element without attributes, made once.
  Variant& NoAttributes() const { return FShared->NoAttributes; }
  void reset() {
    Unref();
    FShared = nullptr;
  }

private:
  void Unref() {
    if (FShared && --FShared->Refs == 0) delete FShared;
  }
  struct TShared {
    std::unique_ptr<const TXmlTree> Tree;
    int Refs;
    Variant NoAttributes;
  };
  TShared* FShared = nullptr;
};

class TAttrObject : public TXmlObject {
public:
  TAttrObject(TTreeRef T, int Index) : FTree(std::move(T)), FIndex(Index) {}
  Variant InvokeID(DISPID Id, TInvokeKind, const TDispatchArgs&) override {
    switch (Id) {
      case mNodeName: return Str(FTree->AttrName(FIndex));
      case mText: case mNodeValue: return Str(FTree->AttrValue(FIndex));
      default: return Variant::Null();  // attributes
    }
  }

protected:
  bool Has(TMember M) const override { return M == mNodeName || M == mText || M == mNodeValue || M == mAttributes; }

private:
  TTreeRef FTree;
  int FIndex;
};

class TAttrListObject : public TXmlObject {
public:
  TAttrListObject(TTreeRef T, int First, int Count) : FTree(std::move(T)), FFirst(First), FCount(Count) {}
  Variant InvokeID(DISPID Id, TInvokeKind, const TDispatchArgs& Args) override {
    if (Id == mLength) return FCount;
    const Int64 I = ItemIndex(Args);
    if (I < 0 || I >= FCount) return Variant::Null();
    return Variant(new TAttrObject(FTree, FFirst + static_cast<int>(I)));
  }

protected:
  bool Has(TMember M) const override { return M == mLength || M == mItem; }

private:
  TTreeRef FTree;
  int FFirst, FCount;
};

// A node: an element or text of the tree, or (Own) the one text an
// element keeps itself.
Variant NodeObject(const TTreeRef& T, int Id, bool Own);

// The children of a node: their positions are found in one pass the first
// time an item is asked for, held in the object for a short list (a
// record's fields) and in an index for a long one (the records under the
// document element).
class TNodeListObject : public TXmlObject {
public:
  static Variant Make(const TTreeRef& T, int Parent, bool Own) {
    auto* L = static_cast<TNodeListObject*>(Shelf.TakeBuilt(bkNodeList));
    if (!L) L = new TNodeListObject;
    L->Set(T, Parent, Own);
    return Variant(L);
  }
  Variant InvokeID(DISPID Id, TInvokeKind, const TDispatchArgs& Args) override {
    if (Id == mLength) return Count();
    const Int64 I = ItemIndex(Args);
    if (I < 0 || I >= Count()) return Variant::Null();
    if (FTree->HasOwnText(FParent)) return NodeObject(FTree, FParent, true);
    return NodeObject(FTree, Child(static_cast<int>(I)), false);
  }

protected:
  bool Has(TMember M) const override { return M == mLength || M == mItem; }
  void Dropped() override {
    FTree.reset();
    if (FIds.capacity() > 0) std::vector<int>().swap(FIds);
    if (!Shelf.KeepBuilt(bkNodeList, this)) delete this;
  }

private:
  TNodeListObject() = default;
  void Set(const TTreeRef& T, int Parent, bool Own) {
    FTree = T;
    FParent = Parent;
    FFound = false;
    if (Own || FTree->Kind(Parent) != TXmlTree::nkElement)
      FCount = 0;
    else if (FTree->HasOwnText(Parent))
      FCount = 1;
    else
      FCount = -1;
  }
  static constexpr int ShortList = 16;
  int Count() {
    if (FCount < 0) {
      FCount = 0;
      const int End = FParent + FTree->Size(FParent);
      for (int C = FParent + 1; C < End; C += FTree->Size(C)) ++FCount;
    }
    return FCount;
  }
  int Child(int I) {
    int* Ids = FCount <= ShortList ? FShort : FIds.data();
    if (!FFound) {
      if (FCount > ShortList) {
        FIds.resize(static_cast<std::size_t>(FCount));
        Ids = FIds.data();
      }
      const int End = FParent + FTree->Size(FParent);
      int K = 0;
      for (int C = FParent + 1; C < End; C += FTree->Size(C)) Ids[K++] = C;
      FFound = true;
    }
    return Ids[I];
  }
  TTreeRef FTree;
  int FParent = 0;
  int FCount = -1;
  bool FFound = false;
  int FShort[ShortList];
  std::vector<int> FIds;
};

class TNodeObject : public TXmlObject {
public:
  static Variant Make(const TTreeRef& T, int Id, bool Own) {
    auto* N = static_cast<TNodeObject*>(Shelf.TakeBuilt(bkNode));
    if (!N) N = new TNodeObject;
    N->FTree = T;
    N->FId = Id;
    N->FOwn = Own;
    return Variant(N);
  }
  Variant InvokeID(DISPID Id, TInvokeKind, const TDispatchArgs&) override {
    const TXmlTree::TKind K = FOwn ? FTree->OwnTextKind(FId) : FTree->Kind(FId);
    switch (Id) {
      case mNodeName:
        if (K == TXmlTree::nkText) return "#text";
        if (K == TXmlTree::nkCData) return "#cdata-section";
        return Str(FTree->Name(FId));
      // A leaf's text is its own: no walk.
      case mText: return FOwn || FTree->Size(FId) == 1 ? Str(FTree->Text(FId)) : Variant(FTree->TextOf(FId));
      case mNodeValue: return K == TXmlTree::nkElement ? Variant::Null() : Str(FTree->Text(FId));
      case mChildNodes: return TNodeListObject::Make(FTree, FId, FOwn);
      default: {  // attributes
        if (K != TXmlTree::nkElement) return Variant::Null();
        const int Count = FTree->AttrCount(FId);
        if (Count > 0) return Variant(new TAttrListObject(FTree, FTree->AttrFirst(FId), Count));
        // An empty list is the same for every element and needs no tree.
        Variant& None = FTree.NoAttributes();
        if (!None.IsDispatch()) None = Variant(new TAttrListObject(TTreeRef(), 0, 0));
        return None;
      }
    }
  }

protected:
  bool Has(TMember M) const override { return M >= mNodeName && M <= mAttributes; }
  void Dropped() override {
    FTree.reset();
    if (!Shelf.KeepBuilt(bkNode, this)) delete this;
  }

private:
  TNodeObject() = default;
  TTreeRef FTree;
  int FId = 0;
  bool FOwn = false;
};

Variant NodeObject(const TTreeRef& T, int Id, bool Own) { return TNodeObject::Make(T, Id, Own); }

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

class TParseErrorObject : public TXmlObject {
public:
  TParseErrorObject(int Code, Int64 Line, Int64 Pos, AnsiString Reason)
      : FCode(Code), FLine(Line), FPos(Pos), FReason(std::move(Reason)) {}
  Variant InvokeID(DISPID Id, TInvokeKind, const TDispatchArgs&) override {
    switch (Id) {
      case mErrorCode: return FCode;
      case mLine: return FLine;
      case mLinePos: return FPos;
      default: return FReason;
    }
  }

protected:
  bool Has(TMember M) const override { return M >= mErrorCode && M <= mReason; }

private:
  int FCode;
  Int64 FLine, FPos;
  AnsiString FReason;
};

// Error codes of the parse error object.
constexpr int ErrFileUnreadable = 1;
constexpr int ErrNoDocumentElement = 2;
constexpr int ErrTooLarge = 3;
constexpr int ErrNotWellFormed = 4;

class TXMLDocument : public TXmlObject {
public:
  Variant InvokeID(DISPID Id, TInvokeKind Kind, const TDispatchArgs& Args) override {
    switch (Id) {
      case mLoad: return Load(Arg(Args, 0).AsString());
      case mParseError: return Variant(new TParseErrorObject(FCode, FLine, FPos, FReason));
      case mDocumentElement:
        if (!FTree || FTree->Root() < 0) return Variant::Null();
        return NodeObject(FTree, FTree->Root(), false);
      default:  // async
        if (Kind == ikPropertyPut) return Variant();
        return false;
    }
  }

protected:
  bool Has(TMember M) const override { return M >= mLoad && M <= mAsync; }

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
      Tree = ReadXmlLibxml(File.Bytes(), E);
      if (!Tree) return Fail(E.Error < 0 ? ErrTooLarge : ErrNotWellFormed, E.Line, E.Column, std::move(E.Reason));
    }
    if (Tree->Root() < 0) return Fail(ErrNoDocumentElement, 0, 0, "The document has no element.");
    FTree = TTreeRef(std::move(Tree));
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
