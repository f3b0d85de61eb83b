// Binary workbooks (compound documents) through freexl, sheet by sheet.
// freexl gives values only: texts (UTF-8), numbers, and dates and times as
// "YYYY-MM-DD HH:MM:SS" texts, which are kept as texts.
#include <freexl.h>

#include "platform/ole/workbookfiles.h"
#include "platform/rtl/sysutils.h"

namespace {

[[noreturn]] void Refused(int Code) {
  if (Code == FREEXL_INSUFFICIENT_MEMORY) throw EWorkbookError("the workbook is too large");
  throw EWorkbookError("the workbook is damaged or not a workbook (code " + IntToStr(Code) + ")");
}

class TXlsHandle {
public:
  explicit TXlsHandle(const AnsiString& FileName) {
    if (const int Rc = freexl_open(FileName.c_str(), &FHandle); Rc != FREEXL_OK) {
      if (FHandle) freexl_close(FHandle);
      FHandle = nullptr;
      Refused(Rc);
    }
  }
  ~TXlsHandle() {
    if (FHandle) freexl_close(FHandle);
  }
  TXlsHandle(const TXlsHandle&) = delete;
  TXlsHandle& operator=(const TXlsHandle&) = delete;
  const void* Get() const { return FHandle; }

private:
  const void* FHandle = nullptr;
};

void Ok(int Rc) {
  if (Rc != FREEXL_OK) Refused(Rc);
}

}  // namespace

TWorkbookData ReadXlsWorkbook(const AnsiString& FileName) {
  const TXlsHandle H(FileName);
  unsigned Info = 0;
  if (freexl_get_info(H.Get(), FREEXL_BIFF_PASSWORD, &Info) == FREEXL_OK && Info != FREEXL_BIFF_PLAIN)
    throw EWorkbookError("the workbook is protected by a password");
  unsigned Count = 0;
  Ok(freexl_get_info(H.Get(), FREEXL_BIFF_SHEET_COUNT, &Count));
  if (Count == 0) throw EWorkbookError("the workbook has no worksheet");
  TWorkbookData Book;
  TReadBudget Budget;
  for (unsigned short I = 0; I < Count; ++I) {
    const char* Name = nullptr;
    Ok(freexl_get_worksheet_name(H.Get(), I, &Name));
    auto Sheet = std::make_shared<TSheetData>(Name ? Name : "");
    Ok(freexl_select_active_worksheet(H.Get(), I));
    unsigned Rows = 0;
    unsigned short Cols = 0;
    Ok(freexl_worksheet_dimensions(H.Get(), &Rows, &Cols));
    if (Rows > static_cast<unsigned>(MaxSheetRows) || Cols > MaxSheetCols) throw EWorkbookError("the workbook is damaged");
    for (unsigned R = 0; R < Rows; ++R)
      for (unsigned short C = 0; C < Cols; ++C) {
        FreeXL_CellValue V{};
        if (freexl_get_cell_value(H.Get(), R, C, &V) != FREEXL_OK) continue;
        Variant Value;
        switch (V.type) {
          case FREEXL_CELL_INT: Value = V.value.int_value; break;
          case FREEXL_CELL_DOUBLE: Value = V.value.double_value; break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            if (V.value.text_value && *V.value.text_value) Value = AnsiString(V.value.text_value);
            break;
          default: break;
        }
        if (Value.IsEmpty()) continue;
        Budget.Take(Value);
        Sheet->Set(static_cast<int>(R) + 1, C + 1, std::move(Value));
      }
    Book.Sheets.push_back(std::move(Sheet));
  }
  return Book;
}
