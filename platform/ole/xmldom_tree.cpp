// Building and reading the XML document server's tree (xmldom_tree.h).
#include "platform/ole/xmldom_tree.h"


std::string_view TXmlTree::Text(int Id) const {
  const TNode& N = Node(Id);
  if ((N.Info & KindMask) == nkElement && !(N.Info & OwnText)) return {};
  return Pooled(N.A, N.B);
}

std::string TXmlTree::TextOf(int Id) const {
  const int End = Id + Size(Id);
  // A field element holds one text: no copy beyond it.
  if (End == Id + 1) return std::string(Text(Id));
  std::string Out;
  // The subtree is in document order already.
  for (int I = Id; I < End; ++I) Out += Text(I);
  return Out;
}

void TXmlTree::Reserve(std::size_t SourceBytes) {
  // A record field of some 30 bytes makes one node and about 8 bytes of
  // text; anything beyond grows as it comes.
  FNodes.reserve(SourceBytes / 24 + 1);
  FPool.reserve(SourceBytes / 3 + 1);
}

bool TXmlTree::NameIndex(std::string_view Name, std::uint32_t& Index) {
  // Records repeat their fields in one order: the name that followed the
  // last name the time before is most likely the one.
  const std::uint32_t Guess = FLastName < FNextName.size() ? FNextName[FLastName] : 0;
  if (Guess < FNameViews.size() && FNameViews[Guess] == Name) {
    Index = FLastName = Guess;
    return true;
  }
  auto It = FNameIndex.find(Name);
  if (It == FNameIndex.end()) {
    if (FNames.size() >= MaxNames) return false;
    FNames.emplace_back(Name);
    FNameViews.push_back(FNames.back());
    FNextName.push_back(0);
    It = FNameIndex.emplace(FNames.back(), static_cast<std::uint32_t>(FNames.size() - 1)).first;
  }
  Index = It->second;
  if (FLastName < FNextName.size()) FNextName[FLastName] = Index;
  FLastName = Index;
  return true;
}

bool TXmlTree::StartNamedElement(std::string_view Name) {
  std::uint32_t Index = 0;
  if (!Room() || !NameIndex(Name, Index)) return false;
  Place(Index);
  return true;
}

bool TXmlTree::AddAttribute(std::string_view Name, std::size_t ValueMark) {
  TAttr A{};
  if (FOpen.empty() || FAttrs.size() >= MaxIndex || !NameIndex(Name, A.Name) || !Placed(ValueMark, A.Off, A.Len))
    return false;
  FAttrs.push_back(A);
  ++FNodes[static_cast<std::size_t>(FOpen.back())].B;
  return true;
}

std::string XmlTreeOutline(const TXmlTree& Tree) {
  std::string Out;
  auto Text = [&Out](TXmlTree::TKind Kind, std::string_view T) {
    Out += Kind == TXmlTree::nkCData ? "[C:" : "[T:";
    Out += T;
    Out += ']';
  };
  std::vector<int> Ends;
  for (int Id = Tree.Root() < 0 ? Tree.Count() : 0; Id < Tree.Count(); ++Id) {
    while (!Ends.empty() && Ends.back() == Id) {
      Out += "</>";
      Ends.pop_back();
    }
    if (Tree.Kind(Id) != TXmlTree::nkElement) {
      Text(Tree.Kind(Id), Tree.Text(Id));
      continue;
    }
    Out += '<';
    Out += Tree.Name(Id);
    for (int A = Tree.AttrFirst(Id); A < Tree.AttrFirst(Id) + Tree.AttrCount(Id); ++A) {
      Out += ' ';
      Out += Tree.AttrName(A);
      Out += "=\"";
      Out += Tree.AttrValue(A);
      Out += '"';
    }
    Out += '>';
    if (Tree.HasOwnText(Id)) Text(Tree.OwnTextKind(Id), Tree.Text(Id));
    Ends.push_back(Id + Tree.Size(Id));
  }
  for (; !Ends.empty(); Ends.pop_back()) Out += "</>";
  return Out;
}
