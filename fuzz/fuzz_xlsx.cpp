// The Open XML workbook reader on package bytes. Property: only the
// reader's own error escapes, and what reads comes back the same from a
// workbook written of it.
#include "fuzz/workbook_roundtrip.h"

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
