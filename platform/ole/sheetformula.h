// Formulas of Open XML workbooks that ask to be calculated when they are
// opened (their results are missing or placeholders): the server answers a
// formula cell's value with its result, so such formulas are evaluated as
// the workbook is read. Evaluated: numbers, texts, TRUE and FALSE, error
// constants; + - * / ^ %, the comparisons and & ; references to cells and
// ranges (on the formula's sheet or another sheet of the workbook by
// name); defined names; SUM, AVERAGE, MIN, MAX, COUNT, IF and ROUND. A
// formula that needs anything else (an IF's branch not taken is not
// needed), one in a reference cycle and one that needs such a cell get no
// value (never a wrong one). An array formula is
// evaluated as an ordinary one in its own cell: one that needs a range as
// one value gets none. Nothing a formula holds escapes as an exception.
#pragma once

#include <map>
#include <string>

#include "platform/ole/sheetdata.h"

struct TDefinedName {
  std::string Formula;  // "Sheet1!$A$1", "0.2", ...
  int SheetIndex = -1;  // the sheet it belongs to, -1 for the workbook
};

// Formula cells of a workbook that shows dates as serial day numbers from
// our origin less DateBase; ShownAsDate tells, for a result, whether its
// cell shows it as a date.
struct TCalcInput {
  std::multimap<std::string, TDefinedName> Names;  // by upper-case name
  double DateBase = 0;
};
using TShownAsDate = bool (*)(const void* Context, int Sheet, int Row, int Col);

// What a calculation held and spent, for the checks of its bounds: the
// most cells its work list held at once, its work (in units of about a
// nanosecond of an optimised build), and whether a cell went without a
// value for want of work.
struct TCalcCounts {
  std::size_t MostHeld = 0;
  long long Work = 0;
  bool PastCeiling = false;
};

// Replaces the value of every formula cell by the formula's result, or
// clears it where the formula is not evaluated.
void CalculateWorkbook(TWorkbookData& Book, const TCalcInput& Input, TShownAsDate ShownAsDate, const void* Context,
                       TCalcCounts* Counts = nullptr);

// The formula of a cell that shares Formula, written at (Row, Col), when it
// lies at (Row + DRow, Col + DCol): its relative references moved along.
std::string ShiftFormula(const std::string& Formula, int DRow, int DCol);
