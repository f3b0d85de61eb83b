// The binary workbook reader (freexl) on a file of the input's bytes.
// Property: only the reader's own error escapes, and what reads comes back
// the same from a workbook written of it.
#include "fuzz/workbook_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const std::string File = ScratchFile("xls");
  WriteFile(File, AsString(Data, Size));
  TWorkbookData Book;
  try {
    Book = ReadXlsWorkbook(File);
  } catch (const EWorkbookError&) {
    return 0;
  }
  CheckRoundTrip(Book);
  return 0;
}
