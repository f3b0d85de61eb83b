#include "platform/ole/sheetformula.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/ole/sheetformula_syntax.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

namespace {

using namespace sheetformula;

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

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
  V.Num = D;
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
  std::unordered_map<TCellKey, TNodeRef, TKeyHash> Parsed;

  // The state of a formula cell (sFailed for a cell not known as one).
  TState StateOf(const TCellKey& K) {
    const int Id = Cells.Find(K);
    return Id < 0 ? sFailed : Cells.State(Id);
  }

  // The work of the whole calculation in steps, each of a bounded cost: a
  // node evaluated, a row or cell of a range looked at, a character of a
  // formula parsed, a byte of text built, copied or compared, a sheet or
  // name compared. Past the ceiling the cells left get no value.
  static constexpr long long MaxWork = 1LL << 27;
  long long Work() const { return FWork; }
  void Spend(std::size_t Steps) {
    FWork += static_cast<long long>(std::min<std::size_t>(Steps, MaxWork + 1));
    if (FWork > MaxWork) throw TUnsupported{};
  }

  // A formula's tree; refused ones cost only the look at their length.
  TNodeRef Parse(const std::string& Text) {
    Spend(std::min(Text.size(), MaxFormulaBytes + 1));
    return ParseFormula(Text);
  }

  TValue Eval(const TNode& N, int Sheet) {
    const TDepth Depth(FEvalDepth, MaxEvalDepth);
    FEvalPeak = std::max(FEvalPeak, FEvalDepth);
    Spend(1);
    switch (N.Kind) {
      case TNode::nConst:
        switch (N.Tok.Kind) {
          case tNum: return Num(N.Tok.Num);
          case tStr: Spend(N.Tok.Text.size()); return Str(N.Tok.Text);
          case tBool: return Bool(N.Tok.Num != 0);
          default: return Err(N.Tok.Text.c_str());
        }
      case TNode::nRef:
      case TNode::nRange: {
        TValue V;
        V.Kind = TValue::vRef;
        V.Sheet = SheetOf(N.Tok, Sheet);
        const TToken& B = N.Kind == TNode::nRange ? N.Tok2 : N.Tok;
        V.Area = {std::min(N.Tok.Col, B.Col), std::min(N.Tok.Row, B.Row), std::max(N.Tok.Col, B.Col),
                  std::max(N.Tok.Row, B.Row)};
        return V;
      }
      case TNode::nName: return Name(N.Tok.Text, Sheet);
      case TNode::nUnary: {
        const TValue V = Number(Scalar(Eval(*N.Args[0], Sheet)));
        if (V.Kind == TValue::vErr) return V;
        return Num(N.Count % 2 ? -V.Num : V.Num);
      }
      case TNode::nPercent: {
        Spend(static_cast<std::size_t>(N.Count));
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

  // The value of a cell: a formula's only once evaluated.
  TValue CellValue(int Sheet, int Row, int Col) {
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
        std::string S = V->AsString();
        Spend(S.size());
        return Str(std::move(S));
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
  long long FWork = 0;
  int FNameDepth = 0;
  int FEvalDepth = 0;
  // The deepest levels reached since the name being evaluated began.
  int FNamePeak = 0;
  int FEvalPeak = 0;

  // Sheets by the names formulas give them, looked up once each.
  std::unordered_map<std::string, int> FSheetByName;

  int SheetOf(const TToken& T, int Sheet) {
    if (T.Sheet.empty()) return Sheet;
    Spend(T.Sheet.size());
    auto Known = FSheetByName.find(T.Sheet);
    if (Known == FSheetByName.end()) {
      int Found = -1;
      for (std::size_t I = 0; I < FBook.Sheets.size() && Found < 0; ++I) {
        Spend(1 + std::min(FBook.Sheets[I]->Name.size(), T.Sheet.size()));
        if (AnsiSameText(FBook.Sheets[I]->Name, T.Sheet)) Found = static_cast<int>(I);
      }
      Known = FSheetByName.emplace(T.Sheet, Found).first;
    }
    if (Known->second < 0) throw TUnsupported{};
    return Known->second;
  }

  // A defined name is parsed once (a null tree for one not evaluated
  // here) and gets its value once for each sheet it is evaluated on; one
  // that waits for a formula cell gets none until it is evaluated again.
  // The value keeps how much deeper its evaluation went, so a use that
  // would have gone past the depth limits still gets no value.
  struct TNameValue {
    TValue Value;
    int EvalHeight = 0, NameHeight = 0;
  };
  std::map<const TDefinedName*, TNodeRef> FNameTrees;
  std::map<std::pair<const TDefinedName*, int>, TNameValue> FNameValues;

  const TNode& NameTree(const TDefinedName& D) {
    auto It = FNameTrees.find(&D);
    if (It == FNameTrees.end()) {
      TNodeRef Tree;
      try {
        Tree = Parse(D.Formula);
      } catch (const TUnsupported&) {
      }
      It = FNameTrees.emplace(&D, std::move(Tree)).first;
    }
    if (!It->second) throw TUnsupported{};
    return *It->second;
  }

  TValue Name(const std::string& N, int Sheet) {
    Spend(N.size());
    const auto Range = FInput.Names.equal_range(N);
    const TDefinedName* Found = nullptr;
    for (auto It = Range.first; It != Range.second; ++It) {
      Spend(1);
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
      Spend(K.Value.Str.size());
      return K.Value;
    }
    const TNode& Def = NameTree(*Found);
    const int OuterEvalPeak = FEvalPeak, OuterNamePeak = FNamePeak;
    FEvalPeak = FEvalDepth;
    FNamePeak = FNameDepth;
    TValue V = Eval(Def, On);
    Spend(V.Str.size());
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
        Spend(V.Str.size());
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
      case TValue::vStr: Spend(V.Str.size()); return V.Str;
      default: return "";
    }
  }

  // Blanks take the other side's kind; numbers < texts < Booleans.
  int Compare(TValue A, TValue B) {
    Spend(A.Str.size() + B.Str.size());
    if (A.Kind == TValue::vBlank) A = B.Kind == TValue::vStr ? Str("") : B.Kind == TValue::vBool ? Bool(false) : Num(0);
    if (B.Kind == TValue::vBlank) B = A.Kind == TValue::vStr ? Str("") : A.Kind == TValue::vBool ? Bool(false) : Num(0);
    const auto Rank = [](const TValue& V) { return V.Kind == TValue::vNum ? 0 : V.Kind == TValue::vStr ? 1 : 2; };
    if (Rank(A) != Rank(B)) return Rank(A) < Rank(B) ? -1 : 1;
    if (A.Kind == TValue::vStr) return AnsiCompareText(A.Str, B.Str);
    return A.Num < B.Num ? -1 : A.Num > B.Num ? 1 : 0;
  }

  TValue Binary(const std::string& Op, const TValue& A, const TValue& B) {
    if (A.Kind == TValue::vErr) return A;
    if (B.Kind == TValue::vErr) return B;
    if (Op == "&") {
      // Measured before it is built: doubling texts would ask for gigabytes.
      std::string L = Text(A), R = Text(B);
      if (L.size() + R.size() > MaxTextChars && Utf8CharCount(L) + Utf8CharCount(R) > MaxTextChars)
        return Err("#VALUE!");
      Spend(L.size() + R.size());
      return Str(L + R);
    }
    if (Op == "=" || Op == "<>" || Op == "<" || Op == ">" || Op == "<=" || Op == ">=") {
      const int C = Compare(A, B);
      if (Op == "=") return Bool(C == 0);
      if (Op == "<>") return Bool(C != 0);
      if (Op == "<") return Bool(C < 0);
      if (Op == ">") return Bool(C > 0);
      if (Op == "<=") return Bool(C <= 0);
      return Bool(C >= 0);
    }
    const TValue X = Number(A), Y = Number(B);
    if (X.Kind == TValue::vErr) return X;
    if (Y.Kind == TValue::vErr) return Y;
    if (Op == "+") return Num(X.Num + Y.Num);
    if (Op == "-") return Num(X.Num - Y.Num);
    if (Op == "*") return Num(X.Num * Y.Num);
    if (Op == "/") return Y.Num == 0 ? Err("#DIV/0!") : Num(X.Num / Y.Num);
    if (X.Num == 0 && Y.Num <= 0) return Y.Num == 0 ? Err("#NUM!") : Err("#DIV/0!");
    return Num(std::pow(X.Num, Y.Num));
  }

  // The numbers of a function's arguments: references give the numbers
  // they hold (texts, Booleans and blanks passed over), values are taken
  // as numbers. Errors end it unless Count.
  template <class F>
  TValue Numbers(const TNode& N, int Sheet, bool Count, F&& Take) {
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
        const auto Step = [&] { Spend(1); };
        S.ForEachFormulaIn(
            V.Area,
            [&](int Row, int Col) {
              const TState State = StateOf({V.Sheet, Row, Col});
              if (State == sPending) Need.Cells.emplace_back(V.Sheet, Row, Col);
              else if (State != sDone) throw TUnsupported{};
            },
            Step);
        if (!Need.Cells.empty()) throw Need;
        TValue Error;
        S.ForEachIn(
            V.Area,
            [&](int, int, const Variant& E) {
              Spend(1);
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
        if (V.Kind == TValue::vStr) Spend(V.Str.size());
        if (V.Kind == TValue::vStr && TryStrToFloatC(Trim(V.Str), D)) Take(D);
        continue;
      }
      const TValue X = Number(V);
      if (X.Kind == TValue::vErr) return X;
      Take(X.Num);
    }
    return TValue{};
  }

  TValue Call(const TNode& N, int Sheet) {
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
    Calc.Parsed.erase(K);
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
      auto& [S, R, C] = K;
      try {
        auto It = Calc.Parsed.find(K);
        if (It == Calc.Parsed.end()) {
          // Past the ceiling a shared formula is not even moved along.
          Calc.Spend(0);
          It = Calc.Parsed.emplace(K, Calc.Parse(*Book.Sheets[static_cast<std::size_t>(S)]->Formula(R, C))).first;
        }
        TValue V = Calc.Eval(*It->second, S);
        if (V.Kind == TValue::vRef) {
          if (V.Area.CellCount() != 1) throw TUnsupported{};
          V = Calc.CellValue(V.Sheet, V.Area.Top, V.Area.Left);
        }
        Finish(Id, &V);
        Cells.Pop();
      } catch (const TNeed& Need) {
        bool Cycle = false;
        for (const TCellKey& N : Need.Cells) {
          const TState Needed = Calc.StateOf(N);
          if (Needed == sBusy || Needed == sWaiting) Cycle = true;
        }
        if (Cycle) {
          Finish(Id, nullptr);
          Cells.Pop();
        } else {
          Cells.State(Id) = sWaiting;
          for (auto N = Need.Cells.rbegin(); N != Need.Cells.rend(); ++N)
            if (const int Needed = Cells.Find(*N); Needed >= 0) Cells.Push(Needed);
          if (Counts) Counts->MostHeld = std::max(Counts->MostHeld, Cells.Held());
        }
      } catch (const TUnsupported&) {
        Finish(Id, nullptr);
        Cells.Pop();
      } catch (const std::exception&) {
        // Whatever a formula runs into stays with its cell.
        Finish(Id, nullptr);
        Cells.Pop();
      }
    }
  }
  if (Counts) Counts->Work = Calc.Work();
}
