// Workbook files. Reading tells the format by the content: an Office Open
// XML package (zip) is read with the zip library and Qt's XML reader, a
// binary workbook (compound document) with freexl. Writing always makes an
// Office Open XML workbook with libxlsxwriter, whatever the name's extension.
//
// Reading keeps values (texts, numbers, dates, Booleans, error values), the
// formulas of Open XML cells, the sheets' names, the active sheet and each
// sheet's active cell; formatting is not kept. Of binary workbooks freexl
// gives texts, numbers and dates only: formula cells, Booleans and errors
// read as empty, and the first sheet is the active one. A file too large to hold
// (more cells or text than the limits below) is refused, not read in part.
#pragma once

#include <string>

#include "platform/ole/sheetdata.h"

class EWorkbookError : public Exception {
public:
  using Exception::Exception;
};

// The number format of a formula cell with a Boolean result, which the
// writing library can only store as a number: 1 and 0 show as TRUE and
// FALSE, and read back as Booleans.
inline constexpr const char* BooleanNumberFormat = "\"TRUE\";\"TRUE\";\"FALSE\"";

inline constexpr long long MaxWorkbookCells = 1LL << 24;
inline constexpr long long MaxWorkbookTextBytes = 1LL << 29;

// The binary reader runs in a child process that may take this much memory
// beyond what it starts with and this long; a child past either is ended
// and the workbook reported as too large or too slow to read.
struct TXlsReaderLimits {
  long long MemoryBytes = 1LL << 30;
  int Milliseconds = 60000;
};
TXlsReaderLimits& XlsReaderLimits();

// EWorkbookError for a file that is missing, not a workbook, damaged or too
// large.
TWorkbookData ReadWorkbookFile(const AnsiString& FileName);
// True for a binary workbook (a compound document).
bool WorkbookFileIsBinary(const AnsiString& FileName);
// The two readers on their own.
TWorkbookData ReadXlsxWorkbook(std::string Bytes);
TWorkbookData ReadXlsWorkbook(const AnsiString& FileName);

// Writes the workbook to FileName; EWorkbookError when the library refuses
// it (a sheet name or text it cannot store) or the file cannot be written.
// A blank placeholder sheet is left out when other sheets are written.
void WriteWorkbookFile(const TWorkbookData& Book, const AnsiString& FileName);

// Sheet names the file formats accept: 1 to 31 characters, none of
// []:*?/\, not starting or ending with an apostrophe. Empty when valid, else
// why not.
AnsiString SheetNameProblem(const AnsiString& Name);

// Tracks what a reader has taken so far against the limits: a cell with
// its value (empty for a formula without one) and its formula's text.
struct TReadBudget {
  long long Cells = 0, TextBytes = 0;
  void Take(const Variant& V, std::size_t FormulaBytes = 0);
  void TakeText(std::size_t Bytes);
};
