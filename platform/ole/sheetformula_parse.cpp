// Formula texts as tokens and trees, and shared formulas moved along.
#include <charconv>
#include <cstring>

#include "platform/ole/sheetdata.h"
#include "platform/ole/sheetformula.h"
#include "platform/ole/sheetformula_syntax.h"
#include "platform/rtl/codepages.h"

namespace sheetformula {

// A whole text as a number in the file's notation ("1.5", "2E3").
bool TryStrToFloatC(const std::string& S, double& D) {
  const char* B = S.data();
  const char* E = B + S.size();
  if (B < E && *B == '+') ++B;
  const auto R = std::from_chars(B, E, D);
  return R.ec == std::errc() && R.ptr == E && B != E;
}

namespace {

bool IsAlpha(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
std::string Upper(std::string S) {
  for (char& C : S)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
  return S;
}

// "$A$1", "B7" as a cell; false when Word is not one.
bool ParseRef(const std::string& Word, TToken& T) {
  std::size_t P = 0;
  T.AbsCol = P < Word.size() && Word[P] == '$';
  if (T.AbsCol) ++P;
  int Col = 0;
  const std::size_t Letters = P;
  while (P < Word.size() && IsAlpha(Word[P]) && P - Letters < 3) Col = Col * 26 + ((Word[P++] | 0x20) - 'a' + 1);
  if (P == Letters) return false;
  T.AbsRow = P < Word.size() && Word[P] == '$';
  if (T.AbsRow) ++P;
  long long Row = 0;
  const std::size_t Digits = P;
  while (P < Word.size() && IsDigit(Word[P]) && P - Digits < 8) Row = Row * 10 + (Word[P++] - '0');
  if (P == Digits || P != Word.size() || Row < 1 || Row > MaxSheetRows || Col > MaxSheetCols) return false;
  T.Row = static_cast<int>(Row);
  T.Col = Col;
  return true;
}

}  // namespace

std::vector<TToken> Tokenize(const std::string& F) {
  std::vector<TToken> Out;
  std::size_t P = 0;
  while (P < F.size()) {
    const char C = F[P];
    if (C == ' ' || C == '\n' || C == '\r' || C == '\t') {
      ++P;
      continue;
    }
    TToken T;
    T.From = P;
    if (IsDigit(C) || (C == '.' && P + 1 < F.size() && IsDigit(F[P + 1]))) {
      std::size_t E = P;
      while (E < F.size() && (IsDigit(F[E]) || F[E] == '.')) ++E;
      if (E < F.size() && (F[E] == 'E' || F[E] == 'e')) {
        std::size_t X = E + 1;
        if (X < F.size() && (F[X] == '+' || F[X] == '-')) ++X;
        if (X < F.size() && IsDigit(F[X])) {
          E = X;
          while (E < F.size() && IsDigit(F[E])) ++E;
        }
      }
      T.Kind = tNum;
      if (!TryStrToFloatC(F.substr(P, E - P), T.Num)) throw TUnsupported{};
      P = E;
    } else if (C == '"') {
      T.Kind = tStr;
      ++P;
      for (;;) {
        if (P >= F.size()) throw TUnsupported{};
        if (F[P] == '"') {
          if (P + 1 < F.size() && F[P + 1] == '"') {
            T.Text += '"';
            P += 2;
            continue;
          }
          ++P;
          break;
        }
        T.Text += F[P++];
      }
    } else if (C == '#') {
      static const char* const Errors[] = {"#DIV/0!", "#N/A", "#NAME?", "#NULL!", "#NUM!", "#REF!", "#VALUE!"};
      T.Kind = tErr;
      for (const char* E : Errors)
        if (F.compare(P, std::strlen(E), E) == 0) T.Text = E;
      if (T.Text.empty()) throw TUnsupported{};
      P += T.Text.size();
    } else if (C == '\'' || IsAlpha(C) || C == '_' || C == '$' || C == '\\' || static_cast<unsigned char>(C) >= 0x80) {
      // A word: a sheet name before "!", a cell, a function or a name.
      std::string Word;
      if (C == '\'') {
        ++P;
        for (;;) {
          if (P >= F.size()) throw TUnsupported{};
          if (F[P] == '\'') {
            if (P + 1 < F.size() && F[P + 1] == '\'') {
              Word += '\'';
              P += 2;
              continue;
            }
            ++P;
            break;
          }
          Word += F[P++];
        }
        if (P >= F.size() || F[P] != '!') throw TUnsupported{};
      } else {
        while (P < F.size() && (IsAlpha(F[P]) || IsDigit(F[P]) || F[P] == '_' || F[P] == '.' || F[P] == '$' ||
                                F[P] == '\\' || static_cast<unsigned char>(F[P]) >= 0x80))
          Word += F[P++];
      }
      if (P < F.size() && F[P] == '!') {
        ++P;
        T.Sheet = Word;
        Word.clear();
        while (P < F.size() && (IsAlpha(F[P]) || IsDigit(F[P]) || F[P] == '$')) Word += F[P++];
        if (!ParseRef(Word, T)) throw TUnsupported{};
        T.Kind = tRef;
      } else if (P < F.size() && F[P] == '(') {
        T.Kind = tFunc;
        T.Text = Upper(Word);
      } else if (ParseRef(Word, T)) {
        T.Kind = tRef;
      } else if (Upper(Word) == "TRUE" || Upper(Word) == "FALSE") {
        T.Kind = tBool;
        T.Num = Upper(Word) == "TRUE";
      } else {
        T.Kind = tName;
        T.Text = Upper(Word);
      }
    } else {
      ++P;
      switch (C) {
        case '(': T.Kind = tLParen; break;
        case ')': T.Kind = tRParen; break;
        case ',': T.Kind = tComma; break;
        case ':': T.Kind = tColon; break;
        case '<':
        case '>':
          T.Kind = tOp;
          T.Text = C;
          if (P < F.size() && (F[P] == '=' || (C == '<' && F[P] == '>'))) T.Text += F[P++];
          break;
        case '+': case '-': case '*': case '/': case '^': case '&': case '=': case '%':
          T.Kind = tOp;
          T.Text = C;
          break;
        default: throw TUnsupported{};  // arrays, structured references, ...
      }
    }
    T.To = P;
    Out.push_back(std::move(T));
  }
  Out.push_back(TToken{});
  return Out;
}

namespace {

class TParser {
public:
  explicit TParser(std::vector<TToken> Tokens) : T(std::move(Tokens)) {}
  TNodeRef Formula() {
    TNodeRef N = Compare();
    if (T[P].Kind != tEnd) throw TUnsupported{};
    return N;
  }

private:
  std::vector<TToken> T;
  std::size_t P = 0;

  static TNodeRef Make(TNode::TKind Kind, const TToken& Tok) {
    auto N = std::make_unique<TNode>();
    N->Kind = Kind;
    N->Tok = Tok;
    return N;
  }
  bool IsOp(const char* Op) const { return T[P].Kind == tOp && T[P].Text == Op; }
  bool IsAnyOp(std::initializer_list<const char*> Ops) const {
    for (const char* Op : Ops)
      if (IsOp(Op)) return true;
    return false;
  }
  // Operands joined left to right by operators of one level: one node.
  template <class TNext>
  TNodeRef Chain(std::initializer_list<const char*> Ops, TNext Next) {
    TNodeRef First = (this->*Next)();
    if (!IsAnyOp(Ops)) return First;
    TNodeRef N = Make(TNode::nBinary, T[P]);
    N->Args.push_back(std::move(First));
    while (IsAnyOp(Ops)) {
      N->Ops.push_back(T[P++].Text);
      N->Args.push_back((this->*Next)());
    }
    return N;
  }
  TNodeRef Compare() { return Chain({"=", "<>", "<", ">", "<=", ">="}, &TParser::Concat); }
  TNodeRef Concat() { return Chain({"&"}, &TParser::Additive); }
  TNodeRef Additive() { return Chain({"+", "-"}, &TParser::Multiplicative); }
  TNodeRef Multiplicative() { return Chain({"*", "/"}, &TParser::Power); }
  TNodeRef Power() { return Chain({"^"}, &TParser::Percent); }
  TNodeRef Percent() {
    TNodeRef N = Unary();
    if (!IsOp("%")) return N;
    TNodeRef W = Make(TNode::nPercent, T[P]);
    while (IsOp("%")) {
      ++W->Count;
      ++P;
    }
    W->Args.push_back(std::move(N));
    return W;
  }
  TNodeRef Unary() {
    if (!IsOp("-") && !IsOp("+")) return Primary();
    TNodeRef N = Make(TNode::nUnary, T[P]);
    for (; IsOp("-") || IsOp("+"); ++P)
      if (T[P].Text == "-") ++N->Count;
    N->Args.push_back(Primary());
    return N;
  }
  TNodeRef Primary() {
    const TToken& Tok = T[P];
    switch (Tok.Kind) {
      case tNum: case tStr: case tBool: case tErr:
        ++P;
        return Make(TNode::nConst, Tok);
      case tName:
        ++P;
        return Make(TNode::nName, Tok);
      case tRef: {
        ++P;
        if (T[P].Kind != tColon) return Make(TNode::nRef, Tok);
        ++P;
        if (T[P].Kind != tRef || (!T[P].Sheet.empty() && T[P].Sheet != Tok.Sheet)) throw TUnsupported{};
        TNodeRef N = Make(TNode::nRange, Tok);
        N->Tok2 = T[P++];
        return N;
      }
      case tLParen: {
        ++P;
        TNodeRef N = Compare();
        if (T[P].Kind != tRParen) throw TUnsupported{};
        ++P;
        return N;
      }
      case tFunc: {
        TNodeRef N = Make(TNode::nCall, Tok);
        P += 2;  // the name and "("
        if (T[P].Kind == tRParen) {
          ++P;
          return N;
        }
        for (;;) {
          // An argument left out ("IF(A1,,2)") is empty.
          if (T[P].Kind == tComma || T[P].Kind == tRParen)
            N->Args.push_back(nullptr);
          else
            N->Args.push_back(Compare());
          if (T[P].Kind == tRParen) {
            ++P;
            return N;
          }
          if (T[P].Kind != tComma) throw TUnsupported{};
          ++P;
        }
      }
      default: throw TUnsupported{};
    }
  }
};

// Within the format's limits: the parser's depth follows the nesting.
void CheckLimits(const std::string& Text, const std::vector<TToken>& Tokens) {
  if (Text.size() > MaxFormulaChars && Utf8CharCount(Text) > MaxFormulaChars) throw TUnsupported{};
  int Depth = 0;
  for (const TToken& T : Tokens)
    if (T.Kind == tLParen && ++Depth > MaxNesting)
      throw TUnsupported{};
    else if (T.Kind == tRParen)
      --Depth;
}

}  // namespace

TNodeRef ParseFormula(const std::string& Text) {
  if (Text.size() > MaxFormulaBytes) throw TUnsupported{};
  std::vector<TToken> Tokens = Tokenize(Text);
  CheckLimits(Text, Tokens);
  return TParser(std::move(Tokens)).Formula();
}

}  // namespace sheetformula

using namespace sheetformula;

std::string ShiftFormula(const std::string& Formula, int DRow, int DCol) {
  std::vector<TToken> Tokens;
  try {
    Tokens = Tokenize(Formula);
  } catch (const TUnsupported&) {
    return Formula;  // kept as it is: it is not evaluated here anyway
  }
  std::string Out;
  std::size_t From = 0;
  for (const TToken& T : Tokens) {
    if (T.Kind != tRef) continue;
    const int Row = T.AbsRow ? T.Row : T.Row + DRow, Col = T.AbsCol ? T.Col : T.Col + DCol;
    if (Row < 1 || Row > MaxSheetRows || Col < 1 || Col > MaxSheetCols) return Formula;
    // The reference's cell part is the end of its token.
    std::string Cell = T.AbsCol ? "$" : "";  // appended: g++ 12 warns on a literal + a temporary
    Cell += ColumnName(Col);
    if (T.AbsRow) Cell += '$';
    Cell += std::to_string(Row);
    std::size_t CellFrom = T.To;
    while (CellFrom > T.From && Formula[CellFrom - 1] != '!') --CellFrom;
    Out.append(Formula, From, CellFrom - From);
    Out += Cell;
    From = T.To;
  }
  Out.append(Formula, From, std::string::npos);
  return Out;
}
