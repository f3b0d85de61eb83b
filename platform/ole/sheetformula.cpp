#include "platform/ole/sheetformula.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <list>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/ole/sheetformula_syntax.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

namespace {

using namespace sheetformula;

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// What the calculation's steps weigh, in units of about a nanosecond of an
// optimised build: a character of a formula read and parsed, a node
// evaluated, a cell or row of a range looked at, a formula cell of a range
// looked at, a byte of text built, copied or looked up, a byte of text
// compared in the locale's order.
constexpr std::size_t ParseByteCost = 50, NodeCost = 60, RangeCellCost = 8, RangeFormulaCost = 24, TextByteCost = 3,
                      CompareByteCost = 4;
// A formula cell taken from the work list (found, stored, listed), and a
// cell's evaluation broken off (a wait for other cells, or no value).
constexpr std::size_t CellCost = 2000, BreakCost = 6000;
// What each try at a formula cell may spend of its own: a formula of a
// hundred characters or so, evaluated, and a wait; and what a workbook may
// spend beyond that in all.
constexpr long long CellShare = 8192, SharedWork = 1LL << 27;
// A formula of a cell's own brings the parsing of this much of its text.
constexpr std::size_t OwnTextShare = 1024;
// The most nodes the trees of shared formulas kept hold (a few megabytes).
constexpr std::size_t MaxKeptNodes = 1 << 16;

// The longest text a cell holds.
constexpr std::size_t MaxTextChars = 32767;
// Nested evaluation (names evaluating formulas evaluating names) stops
// here, well within any thread's stack.
constexpr int MaxEvalDepth = 1000;
constexpr int MaxNameDepth = 17;

// Raises a count for as long as it lives, however the scope is left.
class TDepth {
public:
  TDepth(int& Count, int Limit) : FCount(Count) {
    if (++FCount > Limit) {
      --FCount;
      throw TUnsupported{};
    }
  }
  ~TDepth() { --FCount; }
  TDepth(const TDepth&) = delete;
  TDepth& operator=(const TDepth&) = delete;

private:
  int& FCount;
};

// ---- values ----------------------------------------------------------------

struct TValue {
  enum TKind { vBlank, vNum, vStr, vBool, vErr, vRef } Kind = vBlank;
  double Num = 0;
  std::string Str;
  HRESULT Err = S_OK;
  int Sheet = 0;
  TCellArea Area;  // a reference: one cell or a range
};

TValue Num(double D) {
  TValue V;
  if (!std::isfinite(D)) {
    V.Kind = TValue::vErr;
    V.Err = SheetErrorCode("#NUM!");
    return V;
  }
  V.Kind = TValue::vNum;
  V.Num = D == 0 ? 0.0 : D;  // a spreadsheet has no negative zero to show
  return V;
}
TValue Err(const char* Text) {
  TValue V;
  V.Kind = TValue::vErr;
  V.Err = SheetErrorCode(Text);
  return V;
}
TValue Bool(bool B) {
  TValue V;
  V.Kind = TValue::vBool;
  V.Num = B;
  return V;
}
TValue Str(std::string S) {
  TValue V;
  V.Kind = TValue::vStr;
  V.Str = std::move(S);
  return V;
}

// Numbers that differ only past the digits a spreadsheet keeps are equal,
// as spreadsheets compare them: 0.1+0.2 equals 0.3.
bool NearlyEqual(double A, double B) {
  if (A == B) return true;
  const double Apart = std::fabs(A - B), Tolerance = 0x1p-48;
  return Apart < std::fabs(A) * Tolerance && Apart < std::fabs(B) * Tolerance;
}

// Numbers as the general format shows them in texts: up to 15 digits.
std::string NumberText(double D) {
  char Buf[40];
  std::snprintf(Buf, sizeof Buf, "%.15G", D);
  return Buf;
}

// A formula cell that must be evaluated before the one asking.
struct TNeed {
  std::vector<std::tuple<int, int, int>> Cells;  // sheet, row, column
};

using TCellKey = std::tuple<int, int, int>;
struct TKeyHash {
  std::size_t operator()(const TCellKey& K) const {
    return std::hash<long long>()((static_cast<long long>(std::get<0>(K)) << 52) ^
                                  (static_cast<long long>(std::get<1>(K)) << 16) ^ std::get<2>(K));
  }
};

// A cell waits (on the work list) while the cells it needs are evaluated.
enum TState : char { sPending, sWaiting, sBusy, sDone, sFailed };

// The formula cells of a workbook by number, their states, and the work
// list: the cells to evaluate, the one needed last on top. A cell needed
// again while it waits its turn moves to the top, so the list holds each
// cell once however many formulas wait for it.
class TFormulaCells {
public:
  void Add(const TCellKey& K) {
    FIds.emplace(K, Count());
    FKeys.push_back(K);
    FStates.push_back(sPending);
    FBelow.push_back(Unlisted);
    FAbove.push_back(Unlisted);
  }
  int Count() const { return static_cast<int>(FKeys.size()); }
  // -1 for a cell without a formula.
  int Find(const TCellKey& K) const {
    auto It = FIds.find(K);
    return It == FIds.end() ? -1 : It->second;
  }
  const TCellKey& Key(int Id) const { return FKeys[static_cast<std::size_t>(Id)]; }
  TState& State(int Id) { return FStates[static_cast<std::size_t>(Id)]; }

  bool Empty() const { return FTop < 0; }
  int Top() const { return FTop; }
  std::size_t Held() const { return FHeld; }
  void Push(int Id) {
    if (Id == FTop) return;
    if (Below(Id) == Unlisted) {
      ++FHeld;
    } else {
      // Out of its place: the cell above it now lies on the one below.
      const int B = Below(Id), A = Above(Id);
      Below(A) = B;
      if (B >= 0) Above(B) = A;
    }
    Below(Id) = FTop;
    Above(Id) = -1;
    if (FTop >= 0) Above(FTop) = Id;
    FTop = Id;
  }
  void Pop() {
    const int Id = FTop;
    FTop = Below(Id);
    if (FTop >= 0) Above(FTop) = -1;
    Below(Id) = Above(Id) = Unlisted;
    --FHeld;
  }

private:
  static constexpr int Unlisted = -2;
  int& Below(int Id) { return FBelow[static_cast<std::size_t>(Id)]; }
  int& Above(int Id) { return FAbove[static_cast<std::size_t>(Id)]; }
  std::unordered_map<TCellKey, int, TKeyHash> FIds;
  std::vector<TCellKey> FKeys;
  std::vector<TState> FStates;
  // The cells next to each on the work list: -1 past its ends, Unlisted
  // for a cell not on it.
  std::vector<int> FBelow, FAbove;
  int FTop = -1;
  std::size_t FHeld = 0;
};

class TCalculator {
public:
  TCalculator(TWorkbookData& Book, const TCalcInput& Input) : FBook(Book), FInput(Input) {}

  TFormulaCells Cells;

  // The state of a formula cell (sFailed for a cell not known as one).
  TState StateOf(const TCellKey& K) {
    const int Id = Cells.Find(K);
    return Id < 0 ? sFailed : Cells.State(Id);
  }

  // The work of the calculation, each kind of step weighed by what it
  // costs: a unit is about a nanosecond of an optimised build. Each try at
  // a cell may do its own share of work; beyond that it draws on what the
  // workbook may spend in all (about a tenth of a second), and once that
  // is spent a cell that needs more gets no value. So a workbook's cells
  // cost at most their own shares, in proportion to the cells read, and
  // the rest of the calculation stops within a fraction of a second.
  // A cell's own share: more for a formula of its own, whose text the
  // file holds (a shared formula's is read once for all its cells).
  void BeginAttempt(const TSheetData::TFormulaSource& F) {
    FOwn = CellShare;
    if (F.Text && !F.Shared)
      FOwn += static_cast<long long>(std::min(F.Text->size(), OwnTextShare) * ParseByteCost);
  }
  long long Work() const { return FWork; }
  // Whether a cell went without a value for want of work.
  bool PastCeiling() const { return FRefused; }
  // Whether Units can be spent now; a cell refused is remembered.
  bool Affords(long long Units) {
    if (Units <= FOwn || (FShared >= 0 && Units - FOwn <= FShared)) return true;
    FRefused = true;
    return false;
  }
  void Spend(std::size_t Units) {
    if (!Affords(static_cast<long long>(std::min<std::size_t>(Units, SharedWork + CellShare + 1)))) throw TUnsupported{};
    Charge(Units);
  }
  void Spend(std::size_t Count, std::size_t Weight) { Spend(Count > SharedWork / Weight ? SharedWork + 1 : Count * Weight); }
  // Work that is done already (it may go past what there was to spend).
  void Charge(std::size_t Units) {
    const long long U = static_cast<long long>(std::min<std::size_t>(Units, SharedWork + CellShare + 1));
    FWork += U;
    const long long FromOwn = std::min(U, FOwn);
    FOwn -= FromOwn;
    FShared -= U - FromOwn;
  }

  // A formula's tree; refused ones cost only the look at their length.
  TNodeRef Parse(const std::string& Text) {
    Spend(static_cast<std::size_t>(ParseCost(Text)));
    return ParseFormula(Text, &FPool);
  }
  static long long ParseCost(const std::string& Text) {
    return static_cast<long long>(std::min(Text.size(), MaxFormulaBytes + 1) * ParseByteCost);
  }

  [[gnu::noinline]] TValue Eval(const TNode& N, int Sheet) {
    const TDepth Depth(FEvalDepth, MaxEvalDepth);
    FEvalPeak = std::max(FEvalPeak, FEvalDepth);
    Spend(1, NodeCost);
    switch (N.Kind) {
      case TNode::nConst:
        switch (N.Tok.Kind) {
          case tNum: return Num(N.Tok.Num);
          case tStr: Spend(N.Tok.Text.size(), TextByteCost); return Str(N.Tok.Text);
          case tBool: return Bool(N.Tok.Num != 0);
          default: return Err(N.Tok.Text.c_str());
        }
      case TNode::nRef:
      case TNode::nRange: {
        // Moved to the cell that shares the formula; off the sheet, #REF!.
        int Row1 = N.Tok.Row, Col1 = N.Tok.Col;
        int Row2 = N.Kind == TNode::nRange ? N.Row2 : Row1, Col2 = N.Kind == TNode::nRange ? N.Col2 : Col1;
        const bool AbsRow2 = N.Kind == TNode::nRange ? N.AbsRow2 : N.Tok.AbsRow;
        const bool AbsCol2 = N.Kind == TNode::nRange ? N.AbsCol2 : N.Tok.AbsCol;
        if (!MoveCell(Row1, Col1, N.Tok.AbsRow, N.Tok.AbsCol, FDRow, FDCol) ||
            !MoveCell(Row2, Col2, AbsRow2, AbsCol2, FDRow, FDCol))
          return Err("#REF!");
        TValue V;
        V.Kind = TValue::vRef;
        V.Sheet = SheetOf(N.Tok, Sheet);
        V.Area = {std::min(Col1, Col2), std::min(Row1, Row2), std::max(Col1, Col2), std::max(Row1, Row2)};
        return V;
      }
      case TNode::nName: return Name(N.Tok.Text, Sheet);
      case TNode::nUnary: {
        const TValue V = Number(Scalar(Eval(*N.Args[0], Sheet)));
        if (V.Kind == TValue::vErr) return V;
        return Num(N.Count % 2 ? -V.Num : V.Num);
      }
      case TNode::nPercent: {
        Spend(static_cast<std::size_t>(N.Count), NodeCost);
        TValue V = Number(Scalar(Eval(*N.Args[0], Sheet)));
        for (int I = 0; I < N.Count && V.Kind != TValue::vErr; ++I) V = Num(V.Num / 100);
        return V;
      }
      case TNode::nBinary: {
        TValue V = Scalar(Eval(*N.Args[0], Sheet));
        for (std::size_t I = 1; I < N.Args.size(); ++I) V = Binary(N.Ops[I - 1], V, Scalar(Eval(*N.Args[I], Sheet)));
        return V;
      }
      case TNode::nCall: return Call(N, Sheet);
    }
    throw TUnsupported{};
  }

  // One try at a formula cell: its value, the cells it waits for, or
  // neither when it gets no value. Kept apart and small: a formula broken
  // off unwinds to here, and unwinding reads the tables of every frame it
  // passes, the longer the function the longer its table.
  enum TOutcome { oValue, oWait, oNone };
  [[gnu::noinline]] TOutcome Attempt(const TCellKey& K, const TSheetData::TFormulaSource& F, TValue& V,
                                     TNeed& Need) {
    const int S = std::get<0>(K);
    try {
      // A cell sharing a formula too long to move along has no text.
      if (!F.Text) return oNone;
      TNodeRef Own;
      const TNode* Tree = F.Shared ? Kept(*F.Text) : nullptr;
      if (!Tree) {
        // Refused before it is read when there is not enough left to read it.
        if (!Affords(ParseCost(*F.Text))) return oNone;
        const std::size_t Before = FPool.Live();
        Own = Parse(*F.Text);
        Tree = Own.get();
        if (F.Shared) Keep(*F.Text, std::move(Own), FPool.Live() - Before);
      }
      const TOffset Offset(*this, F.DRow, F.DCol);
      V = Eval(*Tree, S);
      if (V.Kind == TValue::vRef) {
        if (V.Area.CellCount() != 1) return oNone;
        V = CellValue(V.Sheet, V.Area.Top, V.Area.Left);
      }
      return oValue;
    } catch (TNeed& N) {
      Need = std::move(N);
      Charge(BreakCost);
      return oWait;
    } catch (const TUnsupported&) {
    } catch (const std::exception&) {
      // Whatever a formula runs into stays with its cell.
    }
    Charge(BreakCost);
    return oNone;
  }

  // The distance of the cell being evaluated from the cell its formula was
  // written for, for as long as it lives (a name's formula is not moved).
  class TOffset {
  public:
    TOffset(TCalculator& C, int DRow, int DCol) : FC(C), FRow(C.FDRow), FCol(C.FDCol) {
      C.FDRow = DRow;
      C.FDCol = DCol;
    }
    ~TOffset() {
      FC.FDRow = FRow;
      FC.FDCol = FCol;
    }
    TOffset(const TOffset&) = delete;
    TOffset& operator=(const TOffset&) = delete;

  private:
    TCalculator& FC;
    const int FRow, FCol;
  };

  // The value of a cell: a formula's only once evaluated.
  TValue CellValue(int Sheet, int Row, int Col) {
    Spend(1, NodeCost);  // a cell looked up, as a formula and as a value
    const TSheetData& S = *FBook.Sheets[static_cast<std::size_t>(Sheet)];
    if (S.HasFormula(Row, Col)) {
      const TState State = StateOf({Sheet, Row, Col});
      if (State == sFailed) throw TUnsupported{};
      if (State != sDone) throw TNeed{{{Sheet, Row, Col}}};
    }
    const Variant* V = S.Get(Row, Col);
    return FromVariant(V);
  }

  TValue FromVariant(const Variant* V) {
    if (!V) return TValue{};
    switch (V->Type()) {
      case varOleStr: case varString: {
        // Counted before it is copied.
        const AnsiString& S = *V->StringData();
        Spend(S.size(), TextByteCost);
        return Str(S);
      }
      case varBoolean: return Bool(V->AsBoolean());
      case varError: {
        TValue E;
        E.Kind = TValue::vErr;
        E.Err = V->ErrorCode();
        return E;
      }
      case varDate: return Num(V->AsDouble() - FInput.DateBase);
      default:
        if (V->IsEmpty() || V->IsNull()) return TValue{};
        return Num(V->AsDouble());
    }
  }


private:
  TWorkbookData& FBook;
  const TCalcInput& FInput;
  TNodePool FPool;  // the nodes of the trees parsed, for the next ones
  int FDRow = 0, FDCol = 0;
  long long FWork = 0;
  long long FOwn = 0, FShared = SharedWork;
  bool FRefused = false;
  int FNameDepth = 0;
  int FEvalDepth = 0;
  // The deepest levels reached since the name being evaluated began.
  int FNamePeak = 0;
  int FEvalPeak = 0;

  // Sheets by the names formulas give them, looked up once each.
  std::unordered_map<std::string, int> FSheetByName;

  // The trees of shared formulas, kept for the other cells sharing them,
  // the one used last first, within a bound on the nodes they hold: the
  // cells of one shared formula mostly come one after another.
  struct TKeptTree {
    const AnsiString* Text;
    TNodeRef Tree;
    std::size_t Nodes;
  };
  std::list<TKeptTree> FKept;
  std::unordered_map<const AnsiString*, std::list<TKeptTree>::iterator> FKeptByText;
  std::size_t FKeptNodes = 0;

  const TNode* Kept(const AnsiString& Text) {
    const auto It = FKeptByText.find(&Text);
    if (It == FKeptByText.end()) return nullptr;
    FKept.splice(FKept.begin(), FKept, It->second);
    return FKept.front().Tree.get();
  }
  // Keeps Tree (of Nodes nodes) unless it alone is past the bound; it
  // stays alive until its cell is evaluated in either case.
  void Keep(const AnsiString& Text, TNodeRef&& Tree, std::size_t Nodes) {
    if (Nodes > MaxKeptNodes) return;
    while (FKeptNodes + Nodes > MaxKeptNodes) {
      FKeptNodes -= FKept.back().Nodes;
      FKeptByText.erase(FKept.back().Text);
      FKept.pop_back();
    }
    FKept.push_front({&Text, std::move(Tree), Nodes});
    FKeptByText[&Text] = FKept.begin();
    FKeptNodes += Nodes;
  }

  [[gnu::noinline]] int SheetOf(const TToken& T, int Sheet) {
    if (T.Sheet.empty()) return Sheet;
    Spend(T.Sheet.size(), TextByteCost);
    auto Known = FSheetByName.find(T.Sheet);
    if (Known == FSheetByName.end()) {
      int Found = -1;
      for (std::size_t I = 0; I < FBook.Sheets.size() && Found < 0; ++I) {
        Spend(1 + std::min(FBook.Sheets[I]->Name.size(), T.Sheet.size()), CompareByteCost);
        if (AnsiSameText(FBook.Sheets[I]->Name, T.Sheet)) Found = static_cast<int>(I);
      }
      Known = FSheetByName.emplace(T.Sheet, Found).first;
    }
    if (Known->second < 0) throw TUnsupported{};
    return Known->second;
  }

  // A defined name gets its value once for each sheet it is evaluated on;
  // one that waits for a formula cell gets none until it is evaluated
  // again, and is parsed again then (its tree is not kept). A name not
  // evaluated here is known after its first parse. The value keeps how
  // much deeper its evaluation went, so a use that would have gone past
  // the depth limits still gets no value.
  struct TNameValue {
    TValue Value;
    int EvalHeight = 0, NameHeight = 0;
  };
  std::set<const TDefinedName*> FNamesRefused;
  std::map<std::pair<const TDefinedName*, int>, TNameValue> FNameValues;

  [[gnu::noinline]] TNodeRef NameTree(const TDefinedName& D) {
    if (FNamesRefused.count(&D)) throw TUnsupported{};
    Spend(static_cast<std::size_t>(ParseCost(D.Formula)));
    try {
      return ParseFormula(D.Formula, &FPool);
    } catch (const TUnsupported&) {
      FNamesRefused.insert(&D);
      throw;
    }
  }

  [[gnu::noinline]] TValue Name(const std::string& N, int Sheet) {
    Spend(N.size(), TextByteCost);
    const auto Range = FInput.Names.equal_range(N);
    const TDefinedName* Found = nullptr;
    for (auto It = Range.first; It != Range.second; ++It) {
      Spend(1, NodeCost);
      if (It->second.SheetIndex == Sheet) Found = &It->second;
      if (It->second.SheetIndex < 0 && !Found) Found = &It->second;
    }
    if (!Found) throw TUnsupported{};
    const TDepth Depth(FNameDepth, MaxNameDepth);
    const int On = Found->SheetIndex >= 0 ? Found->SheetIndex : Sheet;
    if (auto Known = FNameValues.find({Found, On}); Known != FNameValues.end()) {
      const TNameValue& K = Known->second;
      const int EvalTop = FEvalDepth + K.EvalHeight, NameTop = FNameDepth + K.NameHeight;
      if (EvalTop > MaxEvalDepth || NameTop > MaxNameDepth) throw TUnsupported{};
      FEvalPeak = std::max(FEvalPeak, EvalTop);
      FNamePeak = std::max(FNamePeak, NameTop);
      Spend(K.Value.Str.size(), TextByteCost);
      return K.Value;
    }
    const TNodeRef Def = NameTree(*Found);
    const int OuterEvalPeak = FEvalPeak, OuterNamePeak = FNamePeak;
    FEvalPeak = FEvalDepth;
    FNamePeak = FNameDepth;
    const TOffset Unmoved(*this, 0, 0);
    TValue V = Eval(*Def, On);
    Spend(V.Str.size(), TextByteCost);
    FNameValues[{Found, On}] = {V, FEvalPeak - FEvalDepth, FNamePeak - FNameDepth};
    FEvalPeak = std::max(FEvalPeak, OuterEvalPeak);
    FNamePeak = std::max(FNamePeak, OuterNamePeak);
    return V;
  }

  // A reference used as one value: the cell it names.
  TValue Scalar(TValue V) {
    if (V.Kind != TValue::vRef) return V;
    if (V.Area.CellCount() != 1) throw TUnsupported{};  // implicit intersection
    return CellValue(V.Sheet, V.Area.Top, V.Area.Left);
  }

  // Texts that are plain numbers count as numbers; other texts that hold
  // digits (dates, fractions) are not evaluated here.
  TValue Number(const TValue& V) {
    switch (V.Kind) {
      case TValue::vBlank: return Num(0);
      case TValue::vNum: case TValue::vErr: return V;
      case TValue::vBool: return Num(V.Num);
      case TValue::vStr: {
        Spend(V.Str.size(), TextByteCost);
        double D = 0;
        const std::string T = Trim(V.Str);
        if (!T.empty() && TryStrToFloatC(T, D)) return Num(D);
        for (char C : V.Str)
          if (IsDigit(C)) throw TUnsupported{};
        return Err("#VALUE!");
      }
      default: throw TUnsupported{};
    }
  }

  std::string Text(const TValue& V) {
    switch (V.Kind) {
      case TValue::vNum: return NumberText(V.Num);
      case TValue::vBool: return V.Num != 0 ? "TRUE" : "FALSE";
      case TValue::vStr: Spend(V.Str.size(), TextByteCost); return V.Str;
      default: return "";
    }
  }

  // Blanks take the other side's kind; numbers < texts < Booleans.
  int Compare(const TValue& A, const TValue& B) {
    Spend(A.Str.size() + B.Str.size(), CompareByteCost);
    const auto Blank = [](const TValue& Other) {
      return Other.Kind == TValue::vStr ? Str("") : Other.Kind == TValue::vBool ? Bool(false) : Num(0);
    };
    if (A.Kind == TValue::vBlank && B.Kind == TValue::vBlank) return 0;
    if (A.Kind == TValue::vBlank) return Compare(Blank(B), B);
    if (B.Kind == TValue::vBlank) return Compare(A, Blank(A));
    const auto Rank = [](const TValue& V) { return V.Kind == TValue::vNum ? 0 : V.Kind == TValue::vStr ? 1 : 2; };
    if (Rank(A) != Rank(B)) return Rank(A) < Rank(B) ? -1 : 1;
    if (A.Kind == TValue::vStr) return AnsiCompareText(A.Str, B.Str);
    return NearlyEqual(A.Num, B.Num) ? 0 : A.Num < B.Num ? -1 : 1;
  }

  [[gnu::noinline]] TValue Binary(TOp Op, const TValue& A, const TValue& B) {
    if (A.Kind == TValue::vErr) return A;
    if (B.Kind == TValue::vErr) return B;
    switch (Op) {
      case TOp::Cat: {
        // Measured before it is built: doubling texts would ask for gigabytes.
        std::string L = Text(A), R = Text(B);
        if (L.size() + R.size() > MaxTextChars && Utf8CharCount(L) + Utf8CharCount(R) > MaxTextChars)
          return Err("#VALUE!");
        Spend(L.size() + R.size(), TextByteCost);
        return Str(L + R);
      }
      case TOp::Eq: return Bool(Compare(A, B) == 0);
      case TOp::Ne: return Bool(Compare(A, B) != 0);
      case TOp::Lt: return Bool(Compare(A, B) < 0);
      case TOp::Gt: return Bool(Compare(A, B) > 0);
      case TOp::Le: return Bool(Compare(A, B) <= 0);
      case TOp::Ge: return Bool(Compare(A, B) >= 0);
      default: break;
    }
    const TValue X = Number(A), Y = Number(B);
    if (X.Kind == TValue::vErr) return X;
    if (Y.Kind == TValue::vErr) return Y;
    switch (Op) {
      case TOp::Add: return Num(X.Num + Y.Num);
      case TOp::Sub: return Num(X.Num - Y.Num);
      case TOp::Mul: return Num(X.Num * Y.Num);
      case TOp::Div: return Y.Num == 0 ? Err("#DIV/0!") : Num(X.Num / Y.Num);
      default: break;
    }
    if (X.Num == 0 && Y.Num <= 0) return Y.Num == 0 ? Err("#NUM!") : Err("#DIV/0!");
    return Num(std::pow(X.Num, Y.Num));
  }

  // The numbers of a function's arguments: references give the numbers
  // they hold (texts, Booleans and blanks passed over), values are taken
  // as numbers. Errors end it unless Count.
  template <class F>
  [[gnu::noinline]] TValue Numbers(const TNode& N, int Sheet, bool Count, F&& Take) {
    for (const TNodeRef& A : N.Args) {
      if (!A) {
        if (!Count) Take(0);
        continue;
      }
      const TValue V = Eval(*A, Sheet);
      if (V.Kind == TValue::vRef) {
        const TSheetData& S = *FBook.Sheets[static_cast<std::size_t>(V.Sheet)];
        // Formula cells of the range come first, all at once.
        TNeed Need;
        S.ForEachFormulaIn(
            V.Area,
            [&](int Row, int Col) {
              const TState State = StateOf({V.Sheet, Row, Col});
              if (State == sPending) Need.Cells.emplace_back(V.Sheet, Row, Col);
              else if (State != sDone) throw TUnsupported{};
            },
            [&] { Spend(1, RangeFormulaCost); });
        const auto Step = [&] { Spend(1, RangeCellCost); };
        if (!Need.Cells.empty()) throw Need;
        TValue Error;
        S.ForEachIn(
            V.Area,
            [&](int, int, const Variant& E) {
              Spend(1, RangeCellCost);
              const TValue C = FromVariant(&E);
              if (C.Kind == TValue::vNum) Take(C.Num);
              if (C.Kind == TValue::vErr && Error.Kind != TValue::vErr) Error = C;
            },
            Step);
        if (Error.Kind == TValue::vErr && !Count) return Error;
        continue;
      }
      if (Count) {
        if (V.Kind == TValue::vNum || V.Kind == TValue::vBool) Take(V.Num);
        double D = 0;
        if (V.Kind == TValue::vStr) Spend(V.Str.size(), TextByteCost);
        if (V.Kind == TValue::vStr && TryStrToFloatC(Trim(V.Str), D)) Take(D);
        continue;
      }
      const TValue X = Number(V);
      if (X.Kind == TValue::vErr) return X;
      Take(X.Num);
    }
    return TValue{};
  }

  [[gnu::noinline]] TValue Call(const TNode& N, int Sheet) {
    const std::string& F = N.Tok.Text;
    const std::size_t Argc = N.Args.size();
    if (F == "SUM" || F == "AVERAGE" || F == "MIN" || F == "MAX" || F == "COUNT") {
      if (Argc == 0) throw TUnsupported{};
      double Sum = 0, Lo = 0, Hi = 0;
      long long Seen = 0;
      const TValue E = Numbers(N, Sheet, F == "COUNT", [&](double D) {
        Sum += D;
        Lo = Seen ? std::min(Lo, D) : D;
        Hi = Seen ? std::max(Hi, D) : D;
        ++Seen;
      });
      if (E.Kind == TValue::vErr) return E;
      if (F == "SUM") return Num(Sum);
      if (F == "COUNT") return Num(static_cast<double>(Seen));
      if (F == "MIN") return Num(Lo);
      if (F == "MAX") return Num(Hi);
      return Seen ? Num(Sum / static_cast<double>(Seen)) : Err("#DIV/0!");
    }
    if (F == "IF") {
      if (Argc < 2 || Argc > 3 || !N.Args[0]) throw TUnsupported{};
      const TValue C = Scalar(Eval(*N.Args[0], Sheet));
      bool Yes;
      if (C.Kind == TValue::vErr) return C;
      if (C.Kind == TValue::vStr) return Err("#VALUE!");
      Yes = C.Num != 0;
      const std::size_t Pick = Yes ? 1 : 2;
      if (Pick >= Argc) return Bool(false);
      if (!N.Args[Pick]) return Num(0);
      return Scalar(Eval(*N.Args[Pick], Sheet));
    }
    if (F == "ROUND") {
      if (Argc != 2 || !N.Args[0] || !N.Args[1]) throw TUnsupported{};
      const TValue X = Number(Scalar(Eval(*N.Args[0], Sheet)));
      const TValue D = Number(Scalar(Eval(*N.Args[1], Sheet)));
      if (X.Kind == TValue::vErr) return X;
      if (D.Kind == TValue::vErr) return D;
      const double Digits = std::trunc(D.Num);
      if (std::fabs(Digits) > 300) throw TUnsupported{};
      const double Scale = std::pow(10.0, Digits);
      // Half away from zero, on the decimal the number shows. A number too
      // large to scale has no digits there to round.
      double Scaled = X.Num * Scale;
      if (!std::isfinite(Scaled)) return X;
      if (!TryStrToFloatC(NumberText(Scaled), Scaled)) return X;
      return Num(std::round(Scaled) / Scale);
    }
    throw TUnsupported{};
  }
};

}  // namespace

void CalculateWorkbook(TWorkbookData& Book, const TCalcInput& Input, TShownAsDate ShownAsDate, const void* Context,
                       TCalcCounts* Counts) {
  TCalculator Calc(Book, Input);
  TFormulaCells& Cells = Calc.Cells;
  for (std::size_t I = 0; I < Book.Sheets.size(); ++I)
    Book.Sheets[I]->ForEachFormula([&](int Row, int Col) { Cells.Add({static_cast<int>(I), Row, Col}); });
  auto Finish = [&](int Id, TValue* V) {
    const TCellKey& K = Cells.Key(Id);
    auto& [S, R, C] = K;
    TSheetData& Sheet = *Book.Sheets[static_cast<std::size_t>(S)];
    Cells.State(Id) = V ? sDone : sFailed;
    if (!V || V->Kind == TValue::vBlank) {
      Sheet.SetResult(R, C, V ? Variant(0.0) : Variant());
      return;
    }
    switch (V->Kind) {
      case TValue::vNum:
        Sheet.SetResult(R, C, ShownAsDate(Context, S, R, C) && V->Num >= 0 && V->Num < 2958466
                                  ? Variant::Date(V->Num + Input.DateBase)
                                  : Variant(V->Num));
        break;
      case TValue::vStr: Sheet.SetResult(R, C, AnsiString(std::move(V->Str))); break;
      case TValue::vBool: Sheet.SetResult(R, C, V->Num != 0); break;
      case TValue::vErr: Sheet.SetResult(R, C, Variant::Error(V->Err)); break;
      default: Sheet.SetResult(R, C, Variant()); break;
    }
  };
  // Cells wait on the work list for the formula cells they need; a cell
  // needed while it waits is in a cycle.
  for (int First = 0; First < Cells.Count(); ++First) {
    if (Cells.State(First) != sPending) continue;
    Cells.Push(First);
    while (!Cells.Empty()) {
      const int Id = Cells.Top();
      if (Cells.State(Id) == sDone || Cells.State(Id) == sFailed) {
        Cells.Pop();
        continue;
      }
      Cells.State(Id) = sBusy;
      const TCellKey& K = Cells.Key(Id);
      const auto& [S, R, C] = K;
      const TSheetData::TFormulaSource F = Book.Sheets[static_cast<std::size_t>(S)]->FormulaSource(R, C);
      Calc.BeginAttempt(F);
      Calc.Charge(CellCost);
      TValue V;
      TNeed Need;
      switch (Calc.Attempt(K, F, V, Need)) {
        case TCalculator::oValue:
          Finish(Id, &V);
          Cells.Pop();
          break;
        case TCalculator::oNone:
          Finish(Id, nullptr);
          Cells.Pop();
          break;
        case TCalculator::oWait: {
          bool Cycle = false;
          for (const TCellKey& N : Need.Cells) {
            const TState Needed = Calc.StateOf(N);
            if (Needed == sBusy || Needed == sWaiting) Cycle = true;
          }
          if (Cycle) {
            Finish(Id, nullptr);
            Cells.Pop();
            break;
          }
          Cells.State(Id) = sWaiting;
          for (auto N = Need.Cells.rbegin(); N != Need.Cells.rend(); ++N)
            if (const int Needed = Cells.Find(*N); Needed >= 0) Cells.Push(Needed);
          if (Counts) Counts->MostHeld = std::max(Counts->MostHeld, Cells.Held());
          break;
        }
      }
    }
  }
  if (Counts) {
    Counts->Work = Calc.Work();
    Counts->PastCeiling = Calc.PastCeiling();
  }
}
