// The Open XML workbook reader on package bytes. Property: only the
// reader's own error escapes, and what reads comes back the same from a
// workbook written of it.
#include "fuzz/workbook_roundtrip.h"

// What the reader, the calculation and the writer set up once, before the
// first input: a first input would otherwise run twice, as libFuzzer runs
// again any whose allocations and frees do not match.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TWorkbookData Book;
  Book.Sheets.push_back(std::make_shared<TSheetData>("Data"));
  Book.Sheets[0]->Set(1, 1, Variant(2.0));
  Book.Sheets[0]->Set(1, 2, Variant(AnsiString("text")));
  Book.Sheets[0]->SetFormula(2, 1, "SUM(A1:B1)*2&B1");
  const std::string File = ScratchFile("warm.xlsx");
  WriteWorkbookFile(Book, File);
  ReadWorkbookFile(File);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TWorkbookData Book;
  try {
    Book = ReadXlsxWorkbook(AsString(Data, Size));
  } catch (const EWorkbookError&) {
    return 0;
  }
  CheckRoundTrip(Book);
  return 0;
}
