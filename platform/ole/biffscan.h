// A binary workbook's record layout, read without decoding any value:
// whether it is protected by a password, how many cells each sheet
// declares, and where the cells that hold values are. The binary reader
// uses it to ask for those cells only and to refuse, before reading, a
// workbook whose declared sheets would not fit in memory.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct TBiffCell {
  std::uint32_t Row;  // from 0
  std::uint16_t Col;
};

struct TBiffSheet {
  long long DeclaredCells = 0;   // rows times columns of its dimensions
  std::vector<TBiffCell> Cells;  // with a value record, in file order
};

struct TBiffScan {
  bool Readable = false;  // the container and the sheet list could be read
  bool Password = false;  // the workbook is encrypted
  std::vector<TBiffSheet> Sheets;  // in the order of the workbook's sheet list
};

// Never fails: what cannot be read leaves Readable false.
TBiffScan ScanBiffWorkbook(std::string_view File);
