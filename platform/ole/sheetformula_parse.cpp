// Formula texts as tokens and trees, and shared formulas moved along.
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/ole/sheetdata.h"
#include "platform/ole/sheetformula.h"
#include "platform/ole/sheetformula_syntax.h"
#include "platform/rtl/codepages.h"

namespace sheetformula {

// A whole text as a number in the file's notation ("1.5", "2E3").
bool TryStrToFloatC(std::string_view S, double& D) {
  const char* B = S.data();
  const char* E = B + S.size();
  // std::from_chars takes no leading plus sign, so one is stepped over; the test B != E below then
  // refuses a text that is only "+".
  if (B < E && *B == '+') ++B;
  const auto R = std::from_chars(B, E, D);
  // A parse counts only when it used every character: "2E3" gives 2000 and true, while "1.5x"
  // stops before "x" and gives false.
  return R.ec == std::errc() && R.ptr == E && B != E;
}

namespace {

bool IsAlpha(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
// Only ASCII letters change case, so bytes of UTF-8 names at 0x80 and above pass through as they
// are.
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
  // At most three letters are read, as a bijective base-26 number with "| 0x20" folding case: "AB"
  // gives 1*26 + 2 = 28.
  const std::size_t Letters = P;
  while (P < Word.size() && IsAlpha(Word[P]) && P - Letters < 3) Col = Col * 26 + ((Word[P++] | 0x20) - 'a' + 1);
  // With no letter at all ("$12", "_x") the word is not a cell.
  if (P == Letters) return false;
  T.AbsRow = P < Word.size() && Word[P] == '$';
  if (T.AbsRow) ++P;
  long long Row = 0;
  // At most eight digits are read, so Row cannot overflow; a ninth digit leaves P short of the
  // word's end and the test below fails.
  const std::size_t Digits = P;
  while (P < Word.size() && IsDigit(Word[P]) && P - Digits < 8) Row = Row * 10 + (Word[P++] - '0');
  // Anything after the digits makes the word a name: "A1B", or "ABCD1", where the fourth letter
  // stops the column loop before any digit. Row 0 and cells past the sheet's bounds fail too.
  if (P == Digits || P != Word.size() || Row < 1 || Row > MaxSheetRows || Col > MaxSheetCols) return false;
  T.Row = static_cast<int>(Row);
  T.Col = Col;
  return true;
}

}  // namespace

namespace {

// A reference moved along; false when it leaves the sheet.
bool Move(TToken& T, int DRow, int DCol) { return MoveCell(T.Row, T.Col, T.AbsRow, T.AbsCol, DRow, DCol); }

// The tokens of a formula one at a time, each read into the same token.
class TTokenizer {
public:
  // F is held by reference, so the formula text must outlive the tokenizer.
  explicit TTokenizer(const std::string& Formula) : F(Formula) {}
  // The next token; tEnd past the last.
  void Next(TToken& T);

private:
  const std::string& F;
  std::size_t P = 0;
  // Reused from word to word so its buffer is allocated once per tokenizer.
  std::string Word;
};

void TTokenizer::Next(TToken& T) {
  while (P < F.size() && (F[P] == ' ' || F[P] == '\n' || F[P] == '\r' || F[P] == '\t')) ++P;
  // Every field is reset, because the caller passes the same token each time and nothing of the
  // previous token may remain.
  T.Kind = tEnd;
  T.Text.clear();
  T.Sheet.clear();
  T.Num = 0;
  T.Row = T.Col = 0;
  T.AbsRow = T.AbsCol = false;
  // From is set after the blanks are skipped, so [From, To) is exactly the token's text, which
  // ShiftFormula copies around.
  T.From = T.To = P;
  if (P >= F.size()) return;
  const char C = F[P];
  if (IsDigit(C) || (C == '.' && P + 1 < F.size() && IsDigit(F[P + 1]))) {
    // Digits and dots are taken greedily, so "1.2.3" is one run that TryStrToFloatC refuses.
    std::size_t E = P;
    while (E < F.size() && (IsDigit(F[E]) || F[E] == '.')) ++E;
    // An exponent is taken only when digits follow it; in "2E" the number stops at 2 and the "E"
    // is read as the next token.
    if (E < F.size() && (F[E] == 'E' || F[E] == 'e')) {
      std::size_t X = E + 1;
      if (X < F.size() && (F[X] == '+' || F[X] == '-')) ++X;
      if (X < F.size() && IsDigit(F[X])) {
        E = X;
        while (E < F.size() && IsDigit(F[E])) ++E;
      }
    }
    T.Kind = tNum;
    if (!TryStrToFloatC(std::string_view(F).substr(P, E - P), T.Num)) throw TUnsupported{};
    P = E;
  } else if (C == '"') {
    T.Kind = tStr;
    ++P;
    for (;;) {
      // A text with no closing quote is refused; inside a text a doubled quote stands for one
      // quote.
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
    // Each constant is compared as a prefix at P; none of the seven is a prefix of another, so at
    // most one matches.
    for (const char* E : Errors)
      if (F.compare(P, std::strlen(E), E) == 0) T.Text = E;
    if (T.Text.empty()) throw TUnsupported{};
    P += T.Text.size();
  } else if (C == '\'' || IsAlpha(C) || C == '_' || C == '$' || C == '\\' || static_cast<unsigned char>(C) >= 0x80) {
    // A word: a sheet name before "!", a cell, a function or a name.
    Word.clear();
    // A quoted sheet name, with doubled apostrophes standing for one, must be followed by "!",
    // since it can only qualify a reference.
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
    // After "!" only a cell may follow, so "Sheet1!Total" is refused rather than read as a name.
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
    } else {
      // Names are kept in upper case; TRUE and FALSE become booleans with Num 1 or 0.
      T.Text = Upper(Word);
      if (T.Text == "TRUE" || T.Text == "FALSE") {
        T.Kind = tBool;
        T.Num = T.Text == "TRUE";
        T.Text.clear();
      } else {
        T.Kind = tName;
      }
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
        // Only "<=", ">=" and "<>" take a second character; "=<" is read as "=" then "<".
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
}

}  // namespace

namespace {

// A formula's tree from its tokens as they are read, its references moved
// along by (DRow, DCol).
class TParser {
public:
  // The first token is read at once, so Cur always holds the token the parser is looking at.
  TParser(const std::string& Text, TNodePool* Pool) : FTokens(Text), FPool(Pool) { Advance(); }
  TNodeRef Formula() {
    TNodeRef N = Compare();
    // Anything left unread is refused, as in "1 2" or "1)".
    if (Cur.Kind != tEnd) throw TUnsupported{};
    return N;
  }

private:
  TTokenizer FTokens;
  TToken Cur;
  TNodePool* const FPool;
  int FDepth = 0;

  // The next token; a parenthesis past the format's nesting limit ends
  // the parse, so the parser's depth follows the nesting.
  void Advance() {
    FTokens.Next(Cur);
    // Depth is counted as tokens are read, so a formula nested past the limit is refused before
    // the parser recurses any deeper.
    if (Cur.Kind == tLParen && ++FDepth > MaxNesting) throw TUnsupported{};
    if (Cur.Kind == tRParen) --FDepth;
  }
  TNodeRef Make(TNode::TKind Kind) {
    // Without a pool the node's deleter has no pool and simply deletes it.
    TNodeRef N = FPool ? FPool->Take() : TNodeRef(new TNode);
    N->Kind = Kind;
    // The node copies the current token, so Make must come before the Advance that consumes it.
    N->Tok = Cur;
    return N;
  }
  bool IsOp(char Op) const { return Cur.Kind == tOp && Cur.Text.size() == 1 && Cur.Text[0] == Op; }
  // The operator of the current token among Ops, or none.
  std::optional<TOp> OpOf(std::initializer_list<TOp> Ops) const {
    if (Cur.Kind != tOp) return std::nullopt;
    for (const TOp Op : Ops)
      if (Cur.Text == OpText(Op)) return Op;
    return std::nullopt;
  }
  // Operands joined left to right by operators of one level: one node.
  template <class TNext>
  TNodeRef Chain(std::initializer_list<TOp> Ops, TNext Next) {
    // A run of one level's operators becomes a single nBinary node: "1+2-3" is one node with Args
    // 1, 2, 3 and Ops Add, Sub, not a nested pair, which keeps the tree shallow.
    TNodeRef First = (this->*Next)();
    std::optional<TOp> Op = OpOf(Ops);
    if (!Op) return First;
    TNodeRef N = Make(TNode::nBinary);
    N->Args.push_back(std::move(First));
    for (; Op; Op = OpOf(Ops)) {
      N->Ops.push_back(*Op);
      Advance();
      N->Args.push_back((this->*Next)());
    }
    return N;
  }
  TNodeRef Compare() {
    // Precedence rises down this chain: comparison, "&", "+ -", "* /", "^", "%", then signs, so
    // "-2^2" groups as (-2)^2.
    return Chain({TOp::Eq, TOp::Ne, TOp::Lt, TOp::Gt, TOp::Le, TOp::Ge}, &TParser::Concat);
  }
  TNodeRef Concat() { return Chain({TOp::Cat}, &TParser::Additive); }
  TNodeRef Additive() { return Chain({TOp::Add, TOp::Sub}, &TParser::Multiplicative); }
  TNodeRef Multiplicative() { return Chain({TOp::Mul, TOp::Div}, &TParser::Power); }
  TNodeRef Power() { return Chain({TOp::Pow}, &TParser::Percent); }
  TNodeRef Percent() {
    TNodeRef N = Unary();
    if (!IsOp('%')) return N;
    TNodeRef W = Make(TNode::nPercent);
    // All the percent signs of a run go into one node: "5%%" has Count 2.
    for (; IsOp('%'); Advance()) ++W->Count;
    W->Args.push_back(std::move(N));
    return W;
  }
  TNodeRef Unary() {
    if (!IsOp('-') && !IsOp('+')) return Primary();
    TNodeRef N = Make(TNode::nUnary);
    // Only minus signs are counted: "-+-1" gives Count 2.
    for (; IsOp('-') || IsOp('+'); Advance())
      if (IsOp('-')) ++N->Count;
    N->Args.push_back(Primary());
    return N;
  }
  // A cell, or a range of two on one sheet.
  TNodeRef Reference() {
    // The node takes the first corner from the current token before Advance moves on.
    TNodeRef N = Make(TNode::nRef);
    Advance();
    if (Cur.Kind == tColon) {
      Advance();
      // The second corner may repeat the first's sheet or name none: "Sheet2!A1:B2" is accepted,
      // "A1:Sheet2!B2" is refused.
      if (Cur.Kind != tRef || (!Cur.Sheet.empty() && Cur.Sheet != N->Tok.Sheet)) throw TUnsupported{};
      N->Kind = TNode::nRange;
      N->Row2 = Cur.Row;
      N->Col2 = Cur.Col;
      N->AbsRow2 = Cur.AbsRow;
      N->AbsCol2 = Cur.AbsCol;
      Advance();
    }
    return N;
  }
  TNodeRef Primary() {
    switch (Cur.Kind) {
      case tNum: case tStr: case tBool: case tErr: {
        TNodeRef N = Make(TNode::nConst);
        Advance();
        return N;
      }
      case tName: {
        TNodeRef N = Make(TNode::nName);
        Advance();
        return N;
      }
      case tRef: return Reference();
      case tLParen: {
        // Parentheses make no node of their own; they only group.
        Advance();
        TNodeRef N = Compare();
        if (Cur.Kind != tRParen) throw TUnsupported{};
        Advance();
        return N;
      }
      case tFunc: {
        TNodeRef N = Make(TNode::nCall);
        // The function token ends before its "(", so two tokens are consumed here.
        Advance();  // the name
        Advance();  // "("
        if (Cur.Kind == tRParen) {
          Advance();
          return N;
        }
        for (;;) {
          // An argument left out ("IF(A1,,2)") is empty.
          if (Cur.Kind == tComma || Cur.Kind == tRParen)
            N->Args.push_back(nullptr);
          else
            N->Args.push_back(Compare());
          if (Cur.Kind == tRParen) {
            Advance();
            return N;
          }
          // Anything other than "," or ")" after an argument is refused, as in "SUM(1 2)".
          if (Cur.Kind != tComma) throw TUnsupported{};
          Advance();
        }
      }
      default: throw TUnsupported{};
    }
  }
};

}  // namespace

const char* OpText(TOp Op) {
  static const char* const Texts[] = {"+", "-", "*", "/", "^", "&", "=", "<>", "<", ">", "<=", ">="};
  // Indexed by the enumerator's value, so this list must follow the order of TOp.
  return Texts[static_cast<int>(Op)];
}

bool WithinLengthLimit(const std::string& Text) {
  // A UTF-8 character takes one to four bytes: a text with no more bytes than the character limit
  // is within it, and characters are counted only when the bytes are no more than four times that
  // limit.
  return Text.size() <= MaxFormulaChars || (Text.size() <= MaxFormulaBytes && Utf8CharCount(Text) <= MaxFormulaChars);
}

TNodeRef ParseFormula(const std::string& Text, TNodePool* Pool) {
  if (!WithinLengthLimit(Text)) throw TUnsupported{};
  return TParser(Text, Pool).Formula();
}

bool MoveCell(int& Row, int& Col, bool AbsRow, bool AbsCol, int DRow, int DCol) {
  // The sums are taken in long long, so a large DRow or DCol cannot overflow: row 3 with DRow -5
  // gives -2 and false, and Row and Col stay as they were.
  const long long R = AbsRow ? Row : static_cast<long long>(Row) + DRow;
  const long long C = AbsCol ? Col : static_cast<long long>(Col) + DCol;
  if (R < 1 || R > MaxSheetRows || C < 1 || C > MaxSheetCols) return false;
  Row = static_cast<int>(R);
  Col = static_cast<int>(C);
  return true;
}

void TNodeRecycler::operator()(TNode* N) const noexcept {
  // A node made with a pool goes back to it; TNodeRef(new TNode) has no pool and is deleted.
  if (Pool)
    Pool->Give(N);
  else
    delete N;
}

TNodePool::~TNodePool() {
  // Only the free nodes are deleted; nodes still taken keep a pointer to this pool, hence the pool
  // must outlive them.
  for (TNode* N : FFree) delete N;
}

TNodeRef TNodePool::Take() {
  // FLive counts taken nodes so that Live can show how many trees are still held.
  ++FLive;
  if (FFree.empty()) return TNodeRef(new TNode, TNodeRecycler{this});
  TNode* N = FFree.back();
  FFree.pop_back();
  return TNodeRef(N, TNodeRecycler{this});
}

void TNodePool::Give(TNode* N) noexcept {
  --FLive;
  // A node keeps only small memory of its own for the next tree.
  N->Args.clear();
  N->Ops.clear();
  constexpr std::size_t Small = 64;
  // A buffer past 64 elements is dropped, so one huge formula does not leave large buffers in the
  // pool.
  if (N->Args.capacity() > Small) std::vector<TNodeRef>().swap(N->Args);
  if (N->Ops.capacity() > Small) std::vector<TOp>().swap(N->Ops);
  if (N->Tok.Text.capacity() > Small) std::string().swap(N->Tok.Text);
  if (N->Tok.Sheet.capacity() > Small) std::string().swap(N->Tok.Sheet);
  N->Count = 0;
  N->Row2 = N->Col2 = 0;
  N->AbsRow2 = N->AbsCol2 = false;
  try {
    FFree.push_back(N);
  } catch (...) {
    // Give is noexcept, so when the free list cannot grow the node is deleted instead.
    delete N;
  }
}

}  // namespace sheetformula

using namespace sheetformula;

namespace {

// The formula's text from From up to the cell part of a moved reference,
// then the moved cell ("$" kept where it was).
void AppendMoved(std::string& Out, const std::string& Formula, std::size_t& From, const TToken& T) {
  std::size_t CellFrom = T.To;
  while (CellFrom > T.From && Formula[CellFrom - 1] != '!') --CellFrom;
  Out.append(Formula, From, CellFrom - From);
  if (T.AbsCol) Out += '$';
  Out += ColumnName(T.Col);
  if (T.AbsRow) Out += '$';
  Out += std::to_string(T.Row);
  From = T.To;
}

}  // namespace

std::string ShiftFormula(const std::string& Formula, int DRow, int DCol) {
  std::string Out;
  std::size_t From = 0;
  try {
    TTokenizer Tokens(Formula);
    // First keeps the first corner while T reads on to ":" and the second.
    TToken T, First;
    Tokens.Next(T);
    while (T.Kind != tEnd) {
      if (T.Kind != tRef) {
        Tokens.Next(T);
        continue;
      }
      // A reference, or a range of two: one moved off the sheet makes the
      // whole of it #REF!, as a spreadsheet shows it.
      First = T;
      bool Inside = Move(First, DRow, DCol);
      Tokens.Next(T);
      bool Range = false;
      if (T.Kind == tColon) {
        Tokens.Next(T);
        // A ":" not followed by a cell leaves T on that token, which the loop then handles as any
        // other.
        Range = T.Kind == tRef;
        if (Range) Inside = Move(T, DRow, DCol) && Inside;
      }
      if (!Inside) {
        // The whole reference or range, sheet prefix included, becomes "#REF!": "A1:B2" moved by
        // DRow -1 gives "#REF!", since row 0 is off the sheet.
        Out.append(Formula, From, First.From - From);
        Out += "#REF!";
        From = Range ? T.To : First.To;
      } else {
        AppendMoved(Out, Formula, From, First);
        if (Range) AppendMoved(Out, Formula, From, T);
      }
      // T still holds the second corner and must be stepped past; without a range T already holds
      // the next token.
      if (Range) Tokens.Next(T);
    }
  } catch (const TUnsupported&) {
    return Formula;  // kept as it is: it is not evaluated here anyway
  }
  // Text that is not a reference, such as texts in quotes or function names, is copied as it
  // stands.
  Out.append(Formula, From, std::string::npos);
  return Out;
}
