// Spreadsheet exchange through the spreadsheet automation server: the sheet
// names of a workbook, a sheet's used area into the grid, the grid into a
// sheet. Only the server's calls below are made, in this order.
#include <algorithm>

#include "grid/exchange/automation.h"
#include "grid/exchange/xlsaddress.h"
#include "grid/radoriz.h"
#include "platform/rtl/classes_strings.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr const char* ExcelProgID = "excel.application";
constexpr const char* ExcelNotFound = "Excel OLE server not found";

// The sheet named Name (the last of that name), or empty.
Variant FindSheet(const Variant& Workbook, const AnsiString& Name) {
  Variant Found;
  const int Count = Workbook.OlePropertyGet("Sheets").OlePropertyGet("Count").AsInteger();
  for (int I = 1; I <= Count; ++I) {
    Variant Sheet = Workbook.OlePropertyGet("Sheets", I);
    if (VarToStr(Sheet.OlePropertyGet("Name")) == Name) Found = Sheet;
  }
  return Found;
}

// The most cells (rows times columns, fixed cells included) a used area
// may span: the grid's walks over all its cells stay within reach.
constexpr long long MaxXLSAreaCells = 1LL << 25;

}  // namespace

std::unique_ptr<TStringList> VIduZozezuVodu::GetXLSSheets(const AnsiString& FileName) {
  THourGlass Cursor(*this);
  Variant Excel = CreateServer(ExcelProgID, ExcelNotFound);
  auto List = std::make_unique<TStringList>();
  WithClosing(
      [&] {
        const Variant Workbook = Excel.OlePropertyGet("WorkBooks").OleFunction("Open", FileName);
        const Variant Sheets = Workbook.OlePropertyGet("WorkSheets");
        const int Count = Sheets.OlePropertyGet("Count").AsInteger();
        for (int I = 1; I <= Count; ++I) List->Add(VarToStr(Sheets.OleFunction("item", I).OlePropertyGet("Name")));
        Workbook.OlePropertySet("Saved", true);
      },
      [&] {
        Variant Server = std::move(Excel);
        Server.OleProcedure("Quit");
      });
  return List;
}

void VIduZozezuVodu::LoadXLS(const AnsiString& FileName, const AnsiString& SheetName) {
  THourGlass Cursor(*this);
  Variant Excel = CreateServer(ExcelProgID, ExcelNotFound);
  WithClosing(
      [&] {
        const Variant Workbook = Excel.OlePropertyGet("WorkBooks").OleFunction("Open", FileName);
        Variant Sheet;
        if (!SheetName.empty()) {
          Sheet = FindSheet(Workbook, SheetName);
          if (!Sheet.IsDispatch()) throw EDidAvovError("Excel worksheet " + SheetName + " not found");
        } else {
          Sheet = Workbook.OlePropertyGet("ActiveSheet");
        }
        auto LoadArea = [&](const TXLSArea& Area, const AnsiString& Address) {
          const int FixedC = GetFixedCols(), FixedR = GetFixedRows();
          const int CO = FSaveFixedCells ? 0 : FixedC, RO = FSaveFixedCells ? 0 : FixedR;
          const long long Cols = static_cast<long long>(Area.Right) - Area.Left + 1 + CO;
          const long long Rows = static_cast<long long>(Area.Bottom) - Area.Top + 1 + RO;
          if (Cols * Rows > MaxXLSAreaCells)
            throw EDidAvovError("Excel worksheet area " + Address + " has too many cells for the grid (" +
                                IntToStr(Cols * Rows) + ")");
          // Cells beyond the largest extent the grid ever had were never written:
          // only those within it may need clearing.
          const int HeldCols = FStore.GetColExtent(), HeldRows = FStore.GetRowExtent();
          SetColCountEx(Area.Right - Area.Left + 1);
          SetRowCountEx(Area.Bottom - Area.Top + 1);
          const AnsiString Range =
              XLSColumnLetters(Area.Left) + IntToStr(Area.Top) + ":" + XLSColumnLetters(Area.Right) + IntToStr(Area.Bottom);
          const Variant Values = Sheet.OlePropertyGet("Range", Range).OlePropertyGet("Value");
          if (CO || RO) {
            SetColCountEx(GetColCount() + CO);
            SetRowCountEx(GetRowCount() + RO);
          }
          if (FixedC < GetColCount()) SetFixedCols(FixedC);
          if (FixedR < GetRowCount()) SetFixedRows(FixedR);
          const int LastI = GetRowCount() - RO, LastJ = GetColCount() - CO;
          auto Load = [&](int I, int J, const Variant& V) {
            if (I < 1 || I > LastI || J < 1 || J > LastJ) return;
            const TVarType T = VarType(V);
            if (T == varDispatch || T == varError || VarIsArray(V)) return;
            LoadCell(J - 1 + CO, I - 1 + RO, VarIsEmpty(V) ? AnsiString() : VarToStr(V));
          };
          // A one-cell range answers its value rather than an array.
          if (VarArrayDimCount(Values) != 2) {
            Load(1, 1, Values);
            return;
          }
          const int LowI = VarArrayLowBound(Values, 1), HighI = VarArrayHighBound(Values, 1);
          const int LowJ = VarArrayLowBound(Values, 2), HighJ = VarArrayHighBound(Values, 2);
          const Variant Empty;
          if (OnLoadCell) {
            // The handler sees every cell of the area, row by row, an empty
            // value as an empty text: the gaps between the values the server
            // holds are loaded empty on the way.
            const long long Cells = static_cast<long long>(LastI) * LastJ;
            long long Next = 0;
            auto LoadEmptyUpTo = [&](long long End) {
              for (; Next < End; ++Next) Load(static_cast<int>(Next / LastJ) + 1, static_cast<int>(Next % LastJ) + 1, Empty);
            };
            VarArrayForEachValue(Values, [&](std::span<const int> Index, const Variant& V) {
              if (Index[0] < 1 || Index[0] > LastI || Index[1] < 1 || Index[1] > LastJ) return;
              const long long At = static_cast<long long>(Index[0] - 1) * LastJ + (Index[1] - 1);
              LoadEmptyUpTo(At);
              Load(Index[0], Index[1], V);
              Next = At + 1;
            });
            LoadEmptyUpTo(Cells);
            return;
          }
          // The server hands over the cells with values only. Without a handler
          // an empty text stored over an empty cell changes nothing, so only the
          // cells the grid held are cleared where the value is empty.
          for (int R = RO; R < std::min(GetRowCount(), HeldRows); ++R)
            for (int C = CO; C < std::min(GetColCount(), HeldCols); ++C) {
              if (FStore.CellText(C, R).empty()) continue;
              const int I = R - RO + 1, J = C - CO + 1;
              if (I < LowI || I > HighI || J < LowJ || J > HighJ || VarIsEmpty(Values.GetElement(I, J))) Load(I, J, Empty);
            }
          VarArrayForEachValue(Values, [&](std::span<const int> Index, const Variant& V) { Load(Index[0], Index[1], V); });
        };
        const AnsiString Address = VarToStr(Sheet.OlePropertyGet("UsedRange").OlePropertyGet("Address"));
        const TXLSArea Area = ParseXLSAddress(Address);
        // An address that cannot be read names no cells to fetch.
        if (Area.Valid()) LoadArea(Area, Address);
        Workbook.OleProcedure("Close", NamedParm("SaveChanges", false));
      },
      [&] {
        Variant Server = std::move(Excel);
        Server.OleProcedure("Quit");
        Server = Variant();
        Cursor.Restore();
        CellsChanged(TGridRect{0, 0, GetColCount(), GetRowCount()});
        CellsLoaded();
      });
}

void VIduZozezuVodu::SaveXLS(const AnsiString& FileName, const AnsiString& SheetName, bool CreateNew) {
  THourGlass Cursor(*this);
  bool WasRunning = false;
  Variant Excel = RunningOrNewServer(ExcelProgID, ExcelNotFound, WasRunning);
  WithClosing(
      [&] {
        bool SaveAs = true;
        int StartRow = 1;
        Variant Workbook, Sheet;
        if (!SheetName.empty()) {
          // A workbook that is there but cannot be read passes the server's
          // error on and stays as it is: a new workbook saved in its place
          // would lose its other sheets.
          if (FileExists(FileName)) {
            Workbook = Excel.OlePropertyGet("WorkBooks").OleFunction("Open", FileName);
            SaveAs = false;
          } else {
            Workbook = Excel.OlePropertyGet("WorkBooks").OleFunction("Add");
          }
          Sheet = FindSheet(Workbook, SheetName);
          if (!Sheet.IsDispatch()) {
            Sheet = Workbook.OlePropertyGet("WorkSheets").OleFunction("Add");
            Sheet.OlePropertySet("Name", SheetName);
          }
        } else if (CreateNew || Excel.OlePropertyGet("WorkBooks").OlePropertyGet("Count").AsInteger() == 0) {
          Workbook = Excel.OlePropertyGet("WorkBooks").OleFunction("Add");
          Sheet = Workbook.OlePropertyGet("Sheets", 1);
        } else {
          Workbook = Excel.OlePropertyGet("ActiveWorkBook");
          Sheet = Workbook.OlePropertyGet("ActiveSheet");
          StartRow = Excel.OlePropertyGet("ActiveCell").OlePropertyGet("Row").AsInteger();
        }
        const int FC = FSaveFixedCells ? 0 : GetFixedCols(), FR = FSaveFixedCells ? 0 : GetFixedRows();
        const int Rows = GetRowCount() - FR, Cols = GetColCount() - FC;
        Variant Values = VarArrayCreate({0, Rows - 1, 0, Cols - 1}, varVariant);
        ExportNotification(esExportStart, -1);
        for (int R = FR; R < GetRowCount(); ++R) {
          ExportNotification(esExportNewRow, R);
          for (int C = FC; C < GetColCount(); ++C) Values.PutElement(LineFeedsToXLS(WideCellToAnsi(SaveCell(RemapCol(C), R))), R - FR, C - FC);
        }
        ExportNotification(esExportDone, -1);
        AnsiString Target = "A";
        Target += IntToStr(StartRow) + ":" + XLSColumnLetters(Cols) + IntToStr(StartRow + Rows - 1);
        Sheet.OlePropertyGet("Range", Target).OlePropertySet("Value", Values);
        if (SaveAs)
          Workbook.OleProcedure("SaveAs", FileName);
        else
          Workbook.OleProcedure("Save");
      },
      [&] {
        Variant Server = std::move(Excel);
        if (!WasRunning) Server.OleProcedure("Quit");
        Server = Variant();
        Cursor.Restore();
      });
}
