// The binary workbook reader (freexl) on a file of the input's bytes.
// Property: only the reader's own error escapes, and what reads comes back
// the same from a workbook written of it. freexl runs in a child process
// of the reader's: its own faults end that child (which, under the fuzzer,
// leaves a crash- file of its own) and do not fail the run.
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
