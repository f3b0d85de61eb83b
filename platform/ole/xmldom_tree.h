// The XML document server's tree: the elements and texts of a document in
// document order, sixteen bytes a node, texts in one pool and names in a
// table. A document of a million records holds tens of millions of nodes,
// so a node stores no links: its children follow it, and its subtree size
// leads to its next sibling. An element whose one child is a text keeps
// that text itself, and the text node is only named by its parent.
//
// Two readers build it: a strict reader of its own for the documents it
// fully understands (it declines everything else), and libxml2's parser
// for the rest and for every error.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/bigmemory.h"

class TXmlTree {
public:
  enum TKind : std::uint32_t { nkElement = 0, nkText = 1, nkCData = 2 };

  int Root() const { return FRoot; }
  int Count() const { return static_cast<int>(FNodes.size()); }
  TKind Kind(int Id) const { return static_cast<TKind>(Node(Id).Info & KindMask); }
  std::string_view Name(int Id) const { return FNameViews[Node(Id).Info >> NameShift]; }
  // The one text an element keeps itself (HasOwnText), or a text node's.
  bool HasOwnText(int Id) const { return (Node(Id).Info & OwnText) != 0; }
  TKind OwnTextKind(int Id) const { return (Node(Id).Info & OwnCData) ? nkCData : nkText; }
  std::string_view Text(int Id) const;
  // The nodes of Id's subtree, Id included: the children start at Id + 1.
  int Size(int Id) const { return static_cast<int>(Node(Id).Size); }
  int AttrFirst(int Id) const { return HasOwnText(Id) || Kind(Id) != nkElement ? 0 : static_cast<int>(Node(Id).A); }
  int AttrCount(int Id) const { return HasOwnText(Id) || Kind(Id) != nkElement ? 0 : static_cast<int>(Node(Id).B); }
  std::string_view AttrName(int Index) const { return FNameViews[FAttrs[static_cast<std::size_t>(Index)].Name]; }
  std::string_view AttrValue(int Index) const {
    const TAttr& A = FAttrs[static_cast<std::size_t>(Index)];
    return Pooled(A.Off, A.Len);
  }
  // The texts of Id's subtree in document order.
  std::string TextOf(int Id) const;

  // ---- building, in document order ----
  // The pool takes a text before the call that places it; PoolMark is
  // where the next text starts, Drop forgets what followed a mark.
  TBigString& Pool() { return FPool; }
  std::size_t PoolMark() const { return FPool.size(); }
  void Drop(std::size_t Mark) { FPool.resize(Mark); }
  // False when the pool, the names or the nodes outgrow the tree's
  // 32-bit indices; the tree is then of no use.
  // Inline, as AddText: a document of a million records calls them tens
  // of millions of times.
  bool StartElement(std::string_view Name) {
    // Records repeat their fields in one order: the name that followed the
    // last name the time before is most likely the one.
    const std::uint32_t Guess = FLastName < FNextName.size() ? FNextName[FLastName] : 0;
    if (Guess < FNameViews.size() && FNameViews[Guess] == Name && Room()) {
      FLastName = Guess;
      Place(Guess);
      return true;
    }
    return StartNamedElement(Name);
  }
  bool AddAttribute(std::string_view Name, std::size_t ValueMark);
  bool AddText(std::size_t Mark, bool CData) {
    TNode N{0, 0, CData ? nkCData : nkText, 1};
    if (FOpen.empty() || FNodes.size() >= MaxIndex / 2 || !Placed(Mark, N.A, N.B)) return false;
    FNodes.push_back(N);
    return true;
  }
  void EndElement() {
    if (FOpen.empty()) return;
    const int Id = FOpen.back();
    FOpen.pop_back();
    TNode& E = FNodes[static_cast<std::size_t>(Id)];
    const std::size_t Last = FNodes.size() - 1;
    // One text child and no attributes: the element keeps the text.
    if (Last == static_cast<std::size_t>(Id) + 1 && E.B == 0 && (FNodes[Last].Info & KindMask) != nkElement) {
      const TNode T = FNodes[Last];
      FNodes.pop_back();
      E.A = T.A;
      E.B = T.B;
      E.Info |= OwnText | ((T.Info & KindMask) == nkCData ? OwnCData : 0);
    }
    E.Size = static_cast<std::uint32_t>(FNodes.size() - static_cast<std::size_t>(Id));
  }
  // Room for what a document of so many bytes typically holds.
  void Reserve(std::size_t SourceBytes);
  bool Open() const { return !FOpen.empty(); }
  // The name of the innermost element still open (Open() must hold).
  std::string_view OpenName() const { return Name(FOpen.back()); }

private:
  struct TNode {
    std::uint32_t A;     // text offset in the pool, or an element's first attribute
    std::uint32_t B;     // text length, or an element's attribute count
    std::uint32_t Info;  // kind, own-text flags, name index
    std::uint32_t Size;  // nodes in the subtree, itself included
  };
  struct TAttr {
    std::uint32_t Name, Off, Len;
  };
  static constexpr std::uint32_t KindMask = 3, OwnText = 4, OwnCData = 8, NameShift = 4;
  static constexpr std::uint32_t MaxNames = 1u << (32 - NameShift);
  static constexpr std::size_t MaxIndex = 0xFFFFFFFFu;

  const TNode& Node(int Id) const { return FNodes[static_cast<std::size_t>(Id)]; }
  std::string_view Pooled(std::uint32_t Off, std::uint32_t Len) const { return {FPool.data() + Off, Len}; }
  bool NameIndex(std::string_view Name, std::uint32_t& Index);
  bool Placed(std::size_t Mark, std::uint32_t& Off, std::uint32_t& Len) const {
    if (FPool.size() > MaxIndex || Mark > FPool.size()) return false;
    Off = static_cast<std::uint32_t>(Mark);
    Len = static_cast<std::uint32_t>(FPool.size() - Mark);
    return true;
  }
  bool Room() const { return FNodes.size() < MaxIndex / 2 && FAttrs.size() < MaxIndex; }
  void Place(std::uint32_t NameIndex) {
    const int Id = static_cast<int>(FNodes.size());
    FNodes.push_back({static_cast<std::uint32_t>(FAttrs.size()), 0, nkElement | (NameIndex << NameShift), 1});
    if (FOpen.empty()) FRoot = Id;
    FOpen.push_back(Id);
  }
  bool StartNamedElement(std::string_view Name);

  // A big document fills hundreds of megabytes at once: on huge pages.
  TBigVector<TNode> FNodes;
  TBigVector<TAttr> FAttrs;
  TBigString FPool;
  std::deque<std::string> FNames;  // stable: the views and the map's keys view them
  std::vector<std::string_view> FNameViews;  // by index, without the deque's steps
  std::unordered_map<std::string_view, std::uint32_t> FNameIndex;
  std::vector<std::uint32_t> FNextName;  // per name: the name that came after it last
  std::uint32_t FLastName = 0;
  std::vector<int> FOpen;
  int FRoot = -1;
};

// The tree as one line of text (names, attributes, texts with their kind,
// nesting), for telling whether two readers read a document alike.
std::string XmlTreeOutline(const TXmlTree& Tree);

// The strict reader: the tree of Bytes when it is a document it reads
// entirely as the XML rules say (UTF-8 or ISO-8859-1, no document type,
// no namespaces, no processing instructions past the declaration), else
// nullptr and the document goes to libxml2.
std::unique_ptr<TXmlTree> ReadXmlStrict(std::string_view Bytes);

// libxml2's reading: the tree of a well-formed document, or nullptr with
// the error's code (libxml2's, -1 when the tree cannot hold the document),
// line, column and reason. Nothing outside the document is read: a
// reference to an external entity is an error.
struct TXmlReadError {
  int Error = 0;
  long long Line = 0, Column = 0;
  std::string Reason;
};
std::unique_ptr<TXmlTree> ReadXmlLibxml(std::string_view Bytes, TXmlReadError& Error);
