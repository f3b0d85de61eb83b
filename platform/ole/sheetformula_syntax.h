// The formulas the calculation on load evaluates, as tokens and as a tree.
// Internal to the spreadsheet server.
//
// A formula longer or nested deeper than the file format allows is refused
// before it is parsed, and runs of one operator ("1+2+...", "- - -1",
// "5%%") are one node, so the tree is never deeper than a few nodes per
// level of parentheses: parsing, evaluating and freeing it stay within a
// small stack whatever the workbook holds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace sheetformula {

// The file format's own limits.
inline constexpr std::size_t MaxFormulaChars = 8192;
inline constexpr std::size_t MaxFormulaBytes = 4 * MaxFormulaChars;  // in UTF-8
inline constexpr int MaxNesting = 64;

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

// The tokens of a formula, ended by a tEnd token; TUnsupported for what is
// not a formula evaluated here.
std::vector<TToken> Tokenize(const std::string& F);

struct TNode;
using TNodeRef = std::unique_ptr<TNode>;
struct TNode {
  // nBinary: Args[0] Ops[0] Args[1] Ops[1] ... left to right.
  // nUnary: Count minus signs (and any plus signs) before Args[0].
  // nPercent: Args[0] followed by Count "%".
  enum TKind { nConst, nRef, nRange, nName, nUnary, nPercent, nBinary, nCall } Kind;
  TToken Tok;   // constants, references, names, functions
  TToken Tok2;  // a range's second corner
  std::vector<TNodeRef> Args;
  std::vector<std::string> Ops;
  int Count = 0;
};

// The tree of a formula; TUnsupported for one past the limits or not
// evaluated here.
TNodeRef ParseFormula(const std::string& Text);

// A whole text as a number in the file's notation ("1.5", "2E3").
bool TryStrToFloatC(const std::string& S, double& D);

}  // namespace sheetformula
