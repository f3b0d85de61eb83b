// The formulas the calculation on load evaluates, as tokens and as a tree.
// Internal to the spreadsheet server.
//
// A formula longer than the file format allows is refused before it is
// read, one nested deeper as soon as the parser reaches that depth, and
// runs of one operator ("1+2+...", "- - -1", "5%%") are one node, so the
// tree is never deeper than a few nodes per level of parentheses: parsing,
// evaluating and freeing it stay within a small stack whatever the
// workbook holds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sheetformula {

// The file format's own limits.
inline constexpr std::size_t MaxFormulaChars = 8192;
inline constexpr std::size_t MaxFormulaBytes = 4 * MaxFormulaChars;  // in UTF-8
inline constexpr int MaxNesting = 64;

// Whether a formula text is within the format's length limit.
bool WithinLengthLimit(const std::string& Text);

// Thrown for what is not evaluated here.
struct TUnsupported {};

enum TTok { tNum, tStr, tBool, tErr, tRef, tName, tFunc, tOp, tLParen, tRParen, tComma, tColon, tEnd };

struct TToken {
  TTok Kind = tEnd;
  std::string Text;   // operator, name, function (upper case), text, sheet
  double Num = 0;
  std::string Sheet;  // a reference's sheet ("" for the formula's own)
  int Row = 0, Col = 0;
  bool AbsRow = false, AbsCol = false;
  std::size_t From = 0, To = 0;  // where it lies in the formula
};

// The operators of binary nodes.
enum class TOp : char { Add, Sub, Mul, Div, Pow, Cat, Eq, Ne, Lt, Gt, Le, Ge };
const char* OpText(TOp Op);

struct TNode;
class TNodePool;
// Frees a node, or gives it back to the pool it came from.
struct TNodeRecycler {
  TNodePool* Pool = nullptr;
  void operator()(TNode* N) const noexcept;
};
using TNodeRef = std::unique_ptr<TNode, TNodeRecycler>;
struct TNode {
  // nBinary: Args[0] Ops[0] Args[1] Ops[1] ... left to right.
  // nUnary: Count minus signs (and any plus signs) before Args[0].
  // nPercent: Args[0] followed by Count "%".
  enum TKind { nConst, nRef, nRange, nName, nUnary, nPercent, nBinary, nCall } Kind = nConst;
  TToken Tok;  // constants, references, names, functions
  // A range's second corner.
  int Row2 = 0, Col2 = 0;
  bool AbsRow2 = false, AbsCol2 = false;
  std::vector<TNodeRef> Args;
  std::vector<TOp> Ops;
  int Count = 0;
};

// Nodes of the trees freed, kept for the next trees: a calculation parses
// formula after formula, and fresh memory for each large tree costs more
// than parsing it (the heap hands it back to the system in between). It
// must outlive the trees taken from it.
class TNodePool {
public:
  TNodePool() = default;
  TNodePool(const TNodePool&) = delete;
  TNodePool& operator=(const TNodePool&) = delete;
  ~TNodePool();
  TNodeRef Take();
  void Give(TNode* N) noexcept;
  // The nodes taken and not given back.
  std::size_t Live() const { return FLive; }

private:
  std::vector<TNode*> FFree;
  std::size_t FLive = 0;
};

// The tree of a formula as it is written (its references as they stand,
// with their "$" marks); TUnsupported for one past the limits or not
// evaluated here. One past the length limit is refused before it is read;
// the tokens are read as the tree grows, none kept. Nodes come from Pool
// when one is given.
TNodeRef ParseFormula(const std::string& Text, TNodePool* Pool = nullptr);

// A cell of a formula shared from DRow rows and DCol columns away, moved
// along where it is relative; false when it would leave the sheet (a
// spreadsheet shows #REF! for it).
bool MoveCell(int& Row, int& Col, bool AbsRow, bool AbsCol, int DRow, int DCol);

// A whole text as a number in the file's notation ("1.5", "2E3").
bool TryStrToFloatC(std::string_view S, double& D);

}  // namespace sheetformula
