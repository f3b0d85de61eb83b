// Reading an XML document into the grid through the platform's XML document
// server: each child of the document element is walked, its leaves (or,
// with the attribute flag, the attributes of its elements) become fields.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "platform/grids/gridstore.h"
#include "platform/ole/comobj.h"
#include "platform/ole/xmldom.h"
#include "platform/rtl/sysutils.h"

namespace {

// The writer escapes "&" as "$amp;"; every other entity the parser has
// already decoded.
void UndoFoundAmpersands(AnsiString& S) {
  static constexpr std::string_view Key = "$amp;";
  std::size_t P = S.find(Key);
  if (P == std::string::npos) return;
  AnsiString Out;
  Out.reserve(S.size());
  std::size_t From = 0;
  for (; P != std::string::npos; P = S.find(Key, From)) {
    Out.append(S, From, P - From);
    Out += '&';
    From = P + Key.size();
  }
  Out.append(S, From, std::string::npos);
  S = std::move(Out);
}

// A text without a '$', nearly every text, is left as it is, with no call.
inline void UndoAmpersands(AnsiString& S) {
  if (HasChar(S, '$')) UndoFoundAmpersands(S);
}

}  // namespace

void VIduZozezuVodu::LoadFromXML(const AnsiString& FileName, bool Attributes) {
  if (!FileExists(FileName)) throw Exception("XML file not found");
  Variant Doc;
  try {
    Doc = CreateOleObject(XMLDOMProgID);
  } catch (const EOleError&) {
    throw Exception("XMLDOM server component not found");
  }
  Doc.OleFunction("load", FileName);
  const Variant Error = Doc.OlePropertyGet("parseError");
  const Variant Code = Error.OlePropertyGet("errorCode");
  if (Code.AsInt64() != 0)
    throw Exception("XMLDOM Parsing error " + VarToStr(Code) + " on line " + VarToStr(Error.OlePropertyGet("line")));

  const int FC = FSaveFixedCells ? 0 : GetFixedCols();
  const int FR = GetFixedRows();
  SetColCountEx(GetFixedCols() + 1);
  SetRowCountEx(GetFixedRows() + 1);
  // Rows and columns grow in steps and are cut to what was used at the end:
  // a record of many fields widens the grid once per step, not per field.
  // The columns are also cut when the next row begins: the store gives a
  // new row room for every column, and the step's spare ones would nearly
  // double a narrow grid's memory.
  int UsedRows = GetRowCount(), UsedCols = GetColCount();
  long long LastRow = -1;
  int R = 0, C = 0, B = 1;
  // Columns whose name cell holds a text: it is read again only after a
  // cell of the top row was loaded in its place. A byte each: asked once
  // per cell, where a bit costs a dozen instructions.
  std::vector<char> Named;
  // The members the walk calls millions of times, each name looked up once.
  const TDispName LengthName("length"), ListLength("Length"), ItemName("item"), AttributesName("attributes"),
      ChildNodesName("childNodes"), TextName("Text"), NodeNameName("nodeName");
  auto LengthOf = [&](const Variant& List) {
    return List.IsDispatch() ? List.OlePropertyGet(LengthName).AsInteger() : 0;
  };
  auto NodeName = [&](const Variant& Node) { return VarToStr(Node.OlePropertyGet(NodeNameName)); };
  // The name is asked for only while the column's header cell wants one.
  auto Store = [&](const Variant& Node, const AnsiString& Text) {
    const long long Col = static_cast<long long>(C) + FC, Row = static_cast<long long>(R) + FR;
    ++C;
    // A row above the grid (an attribute walk's first child without
    // attributes) has no cell to take the text.
    if (Row < 0) return;
    if (Col >= TGridStore::MaxColCount) throw EDidAvovError("File " + FileName + " has too many columns");
    if (Row >= TGridStore::MaxRowCount) throw EDidAvovError("File " + FileName + " has too many lines");
    if (Row != LastRow) {
      LastRow = Row;
      if (UsedCols < GetColCount()) SetColCountEx(UsedCols);
    }
    if (Col >= GetColCount())
      SetColCountEx(static_cast<int>(std::min<long long>(TGridStore::MaxColCount, Col + std::max(16LL, Col / 2))));
    // Geometric steps: each resize costs the rows already there.
    if (Row >= GetRowCount())
      SetRowCountEx(static_cast<int>(std::min<long long>(TGridStore::MaxRowCount, Row + std::max(1000LL, Row / 2))));
    UsedRows = std::max(UsedRows, static_cast<int>(Row) + 1);
    UsedCols = std::max(UsedCols, static_cast<int>(Col) + 1);
    const auto Slot = static_cast<std::size_t>(Col);
    if (FSaveFixedCells) {
      if (Slot >= Named.size()) Named.resize(Slot + 1, 0);
      if (!Named[Slot]) {
        if (GetCells(static_cast<int>(Col), 0).empty()) SetCells(static_cast<int>(Col), 0, NodeName(Node));
        Named[Slot] = !GetCells(static_cast<int>(Col), 0).empty() ? 1 : 0;
      }
    }
    LoadCell(static_cast<int>(Col), static_cast<int>(Row), Text);
    if (Row == 0 && Slot < Named.size()) Named[Slot] = 0;
  };

  const Variant Top = Doc.OlePropertyGet("documentElement").OlePropertyGet(ChildNodesName);
  const int TopCount = LengthOf(Top);
  // Without attributes each child of the document element is one row: all
  // are made at once, so the store reserves its row list once instead of
  // copying it at every step.
  if (!Attributes && static_cast<long long>(FR) + TopCount > GetRowCount())
    SetRowCountEx(static_cast<int>(std::min<long long>(TGridStore::MaxRowCount, static_cast<long long>(FR) + TopCount)));
  // The lists whose children are being walked, each with the next child
  // to take: the walk keeps the document order without recursion.
  struct TLevel {
    Variant Kids;
    int Count, Next;
  };
  std::vector<TLevel> Levels;
  // One node: its attributes, then its text or its children (a level).
  auto Visit = [&](const Variant& Node, bool IsTop) {
    bool RowStarted = false;
    const Variant Attrs = Node.OlePropertyGet(AttributesName);
    const int AttrCount = LengthOf(Attrs);
    for (int K = 0; K < AttrCount; ++K) {
      const Variant A = Attrs.OleFunction(ItemName, K);
      AnsiString Text = VarToStr(A.OlePropertyGet(TextName));
      UndoAmpersands(Text);
      Store(A, Text);
    }
    if (Attributes && AttrCount > 0) {
      ++R;
      C = B;
      RowStarted = true;
    }
    Variant Kids = Node.OlePropertyGet(ChildNodesName);
    const int KidCount = Kids.OlePropertyGet(ListLength).AsInteger();
    if (KidCount > 1) {
      if (Attributes && !RowStarted) ++R;
      ++B;
      Levels.push_back({std::move(Kids), KidCount, 0});
    } else if (KidCount == 1) {
      AnsiString Text = VarToStr(Node.OlePropertyGet(TextName));
      UndoAmpersands(Text);
      if (FQuoteEmptyCells && Text == "\"\"") Text.clear();
      Store(Node, Text);
    } else if (!Attributes && !IsTop && AttrCount == 0) {
      // An empty field element keeps its column, so the fields after it
      // stay in theirs.
      const AnsiString Name = NodeName(Node);
      if (!Name.empty() && Name[0] != '#') Store(Node, "");
    }
  };
  for (int I = 0; I < TopCount; ++I) {
    const Variant Child = Top.OleFunction(ItemName, I);
    C = 0;
    B = 1;
    if (Attributes && I == 0 && LengthOf(Child.OlePropertyGet(AttributesName)) < 1) R = -1;
    Visit(Child, true);
    while (!Levels.empty()) {
      TLevel& L = Levels.back();
      if (L.Next == L.Count) {
        Levels.pop_back();
        continue;
      }
      const Variant Kid = L.Kids.OleFunction(ItemName, L.Next++);
      Visit(Kid, false);
    }
    if (!Attributes) ++R;
  }
  if (UsedRows < GetRowCount()) SetRowCountEx(UsedRows);
  if (UsedCols < GetColCount()) SetColCountEx(UsedCols);
  CellsLoaded();
}
