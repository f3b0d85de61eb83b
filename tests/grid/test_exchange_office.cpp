// Spreadsheet, document and database exchange against the scripted test
// server: each operation's calls compared with the log it must make, the
// cases of used areas, target ranges, bookmarks and records, the cursor and
// the closing calls on every path; without a server, the reports.
#include "exchange_fixture.h"
#include "grid/exchange/xlsaddress.h"
#include "platform/ole/comobj.h"
#include "platform/rtl/classes_strings.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/scripted_automation.h"

namespace {

using TLog = std::vector<std::string>;
using TTable = std::vector<std::vector<AnsiString>>;

// Builds a variant array with bounds 1..Rows.size() by 1..Rows[0].size(), the shape a sheet's
// Range.Value answers. Rows must not be empty because Rows[0] sets the column bound. Empty strings
// are never put, so those elements stay as the array created them. For example, Array({{"a", ""}})
// has bounds 1..1 and 1..2, and only element (1, 1) is set.
Variant Array(const TTable& Rows) {
  Variant A = VarArrayCreate({1, static_cast<int>(Rows.size()), 1, static_cast<int>(Rows[0].size())}, varVariant);
  for (std::size_t I = 0; I < Rows.size(); ++I)
    for (std::size_t J = 0; J < Rows[I].size(); ++J)
      if (!Rows[I][J].empty()) A.PutElement(Rows[I][J], static_cast<int>(I) + 1, static_cast<int>(J) + 1);
  return A;
}

// Fixture for the Office tests. Each test registers only the scripted servers it needs, and it
// checks the grid's cursor against a known value before and after the operation.
class Office : public ::testing::Test {
protected:
  void SetUp() override {
    // Unregistering all four ids first means no server from an earlier test can answer.
    // WithoutServersEachOperationReports depends on none of them being there.
    for (const char* Id : Servers) UnregisterOleServer(Id);
    // crCross is neither crHourGlass nor crDefault, so a later EXPECT_EQ(G.GetCursor(), crCross)
    // shows that the operation put back the cursor it found.
    G.SetCursor(crCross);
  }
  void TearDown() override {
    for (const char* Id : Servers) UnregisterOleServer(Id);
    Script->Reset();
  }
  // Registers the Excel id with the scripted object named "excel", so every logged path of this
  // server starts with "excel.".
  void Excel() { Script->Register("excel.application", "excel"); }
  // The grid's cursor while the server works, seen from inside a call.
  void WatchCursor(const std::string& Key) {
    // Replaces the answer for Key with one that records the grid's cursor and then returns the
    // same scripted object. The logged path names therefore stay unchanged. Tests watch
    // "excel.WorkBooks" or "word.Documents", the first get after the server is created, so the
    // cursor must already have changed by then.
    Script->Answers[Key] = [this, Key](const TDispatchArgs&) {
      CursorInside = G.GetCursor();
      return Script->Object(Key);
    };
  }
  // The ProgIDs that SetUp and TearDown unregister.
  static constexpr const char* Servers[] = {"excel.application", "word.application", "ADODB.Connection",
                                            "ADODB.RecordSet"};
  std::shared_ptr<TAutomationScript> Script = std::make_shared<TAutomationScript>();
  TRecordingGrid G{nullptr};
  // This starts at crDefault, so a test whose watched call never runs fails its crHourGlass check.
  TCursor CursorInside = crDefault;
};

// The scripted server names each object after the dotted path of calls that produced it. This is
// the workbook that WorkBooks.Open answers.
const std::string Book = "excel.WorkBooks.Open";
// The active sheet of that opened workbook.
const std::string Active = Book + ".ActiveSheet";

}  // namespace

// Column numbers map to letters in bijective base 26. For example, 27 is AA, 702 = 26*26 + 26 is
// ZZ, 703 = 676 + 26 + 1 is AAA, and 16384 = 24*676 + 6*26 + 4 is XFD. Column 0 gives an empty
// string.
TEST(XlsAddress, ColumnLettersAndUsedAreas) {
  const std::pair<int, const char*> Letters[] = {{1, "A"},    {26, "Z"},    {27, "AA"},  {30, "AD"},
                                                 {52, "AZ"},  {53, "BA"},   {702, "ZZ"}, {703, "AAA"},
                                                 {16384, "XFD"}, {0, ""}};
  for (const auto& [N, S] : Letters) {
    EXPECT_EQ(XLSColumnLetters(N), S) << N;
    // Only positive columns are read back, because an empty string names no column.
    if (N > 0) {
      EXPECT_EQ(XLSLetterColumn(S), N) << S;
    }
  }
  // Each row gives an address and the Left, Top, Right, Bottom it must parse to, with -1 for any
  // part that cannot be read. Whole rows ("$2:$5") span columns 1 to 256. Whole columns ("$A:$C")
  // leave both rows at -1. Lower-case letters parse like upper-case ones. A single cell gives the
  // same corner twice. A bad number ("$A$x") spoils only its own part.
  struct {
    const char* Address;
    int L, T, R, B;
  } Areas[] = {
      {"$A$1:$C$5", 1, 1, 3, 5},   {"A1:C5", 1, 1, 3, 5},       {"$B$3", 2, 3, 2, 3},
      {"$A$1", 1, 1, 1, 1},        {"$2:$5", 1, 2, 256, 5},     {"$ZZ$2:$AAA$9", 702, 2, 703, 9},
      {"$a$1:$c$2", 1, 1, 3, 2},   {"$A$x:$C$5", 1, -1, 3, 5},  {"", -1, -1, -1, -1},
      {"$1$1:$A$A", -1, -1, 1, -1}, {"$A:$C", 1, -1, 3, -1},
  };
  for (const auto& A : Areas) {
    const TXLSArea P = ParseXLSAddress(A.Address);
    EXPECT_EQ((std::vector<int>{P.Left, P.Top, P.Right, P.Bottom}), (std::vector<int>{A.L, A.T, A.R, A.B}))
        << A.Address;
  }
  // An area whose right column comes before its left one still parses, but it is not Valid.
  EXPECT_FALSE(ParseXLSAddress("$C$1:$A$2").Valid());
}

// The expected log gives the order of a load. The server is created, the workbook is opened and
// its active sheet's used address is read. That address, without its '$' signs, names the Range
// whose Value is fetched. Then the workbook is closed without saving, and the server quits.
TEST_F(Office, LoadXLSReadsTheUsedArea) {
  Excel();
  Script->Set(Active + ".UsedRange.Address", "$A$1:$C$5");
  Variant Values = Array({{"h1", "h2", "h3"}, {"1", "", "x"}, {"a", "b", "c"}, {"", "", ""}, {"e", "f", "g"}});
  // Sheet cell (row 3, column 2) maps to grid cell (1, 2), which holds "old". Because an error
  // value is skipped, "old" survives in the expected table.
  Values.PutElement(Variant::Error(static_cast<HRESULT>(0x800A07D7u)), 3, 2);  // a division error
  // The number 2.5 lands at grid (1, 1) as FloatToStr(2.5), not as the text the test wrote.
  Values.PutElement(2.5, 2, 2);
  Script->Set(Active + ".Range.Value", Values);
  // Watching the first get after the server is created shows that the hourglass is set before any
  // server work.
  WatchCursor("excel.WorkBooks");
  G.SetCells(1, 2, "old");
  G.LoadFromXLS("book.xls");
  EXPECT_EQ(Script->Log, (TLog{"create excel.application", "get excel.WorkBooks",
                               "call excel.WorkBooks.Open(\"book.xls\")", "get " + Active,
                               "get " + Active + ".UsedRange", "get " + Active + ".UsedRange.Address",
                               "get " + Active + ".Range(\"A1:C5\")", "get " + Active + ".Range.Value",
                               "call " + Book + ".Close(SaveChanges:=false)", "call excel.Quit"}));
  EXPECT_EQ(CellTexts(G), (TTable{{"h1", "h2", "h3"}, {"1", FloatToStr(2.5), "x"}, {"a", "old", "c"}, {"", "", ""},
                                  {"e", "f", "g"}}));
  EXPECT_EQ(CursorInside, crHourGlass);
  EXPECT_EQ(G.GetCursor(), crCross);
  // The load notifies the grid once, with one changed area whose Right and Bottom equal the area's
  // 3 columns and 5 rows.
  EXPECT_EQ(G.Loaded, 1);
  ASSERT_EQ(G.Changed.size(), 1u);
  EXPECT_EQ(G.Changed[0].Right, 3);
  EXPECT_EQ(G.Changed[0].Bottom, 5);
}

// Without saved fixed cells, sheet cell A1 goes to grid (1, 1). The grid then grows to 3 + 1
// columns and 5 + 1 rows, keeps its fixed counts, and sheet C5 lands at grid (3, 5).
TEST_F(Office, LoadXLSWithoutSaveFixedStartsAfterTheFixedCells) {
  Excel();
  Script->Set(Active + ".UsedRange.Address", "$A$1:$C$5");
  Script->Set(Active + ".Range.Value", Array({{"1", "2", "3"}, {"", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", "z"}}));
  G.SetSaveFixedCells(false);
  G.SetFixedCols(1);
  G.SetFixedRows(1);
  G.LoadFromXLS("book.xls");
  EXPECT_EQ(G.GetColCount(), 4);
  EXPECT_EQ(G.GetRowCount(), 6);
  EXPECT_EQ(G.GetFixedCols(), 1);
  EXPECT_EQ(G.GetFixedRows(), 1);
  EXPECT_EQ(G.GetCells(1, 1), "1");
  EXPECT_EQ(G.GetCells(3, 5), "z");
}

// OnLoadCell sees each cell of the area, empty ones included, so it can fill them. The error cell
// gets no call and its grid cell stays empty. Tracing row 2: sheet A2 is the error, so grid (1, 2)
// stays ""; B2 is empty, so grid (2, 2) becomes "-"; C2 "y" goes to grid (3, 2).
TEST_F(Office, LoadXLSHandsEveryCellOfTheAreaToOnLoadCell) {
  Excel();
  Script->Set(Active + ".UsedRange.Address", "$A$1:$C$2");
  Variant Values = Array({{"", "x", ""}, {"", "", "y"}});
  Values.PutElement(Variant::Error(static_cast<HRESULT>(0x800A07D7u)), 2, 1);
  Script->Set(Active + ".Range.Value", Values);
  G.SetSaveFixedCells(false);
  G.SetFixedCols(1);
  G.SetFixedRows(1);
  std::vector<std::string> Seen;
  G.OnLoadCell = [&Seen](TObject*, int C, int R, AnsiString& V) {
    Seen.push_back(std::to_string(C) + "," + std::to_string(R) + "=" + V);
    if (V.empty()) V = "-";
  };
  G.LoadFromXLS("book.xls");
  // Row by row after the fixed cells; the error value (first cell of the
  // second row) is passed over.
  EXPECT_EQ(Seen, (std::vector<std::string>{"1,1=", "2,1=x", "3,1=", "2,2=", "3,2=y"}));
  EXPECT_EQ(CellTexts(G), (TTable{{"", "", "", ""}, {"", "-", "x", "-"}, {"", "", "-", "y"}}));
}

// A load by sheet name walks Sheets(1) to Sheets(Count) and reads each Name without stopping at
// the first match. Here sheet1 and sheet3 are both "Data", and sheet3 is the one loaded. Its
// address "$B$3" becomes the range "B3:B3".
TEST_F(Office, LoadXLSOfOneCellAndOfANamedSheet) {
  Excel();
  // Sheets(i) answers sheet i; the last of the name wins.
  Script->Answers[Book + ".Sheets"] = [this](const TDispatchArgs& A) {
    return Script->Object(A.Positional.empty() ? "sheets" : "sheet" + VarToStr(A.Positional[0]));
  };
  Script->Set("sheets.Count", 3);
  Script->Set("sheet1.Name", "Data");
  Script->Set("sheet2.Name", "Other");
  Script->Set("sheet3.Name", "Data");
  Script->Set("sheet3.UsedRange.Address", "$B$3");
  Script->Set("sheet3.Range.Value", "only");  // a one-cell range answers its value
  G.LoadFromXLSSheet("book.xls", "Data");
  const TLog Want = {"create excel.application", "get excel.WorkBooks", "call excel.WorkBooks.Open(\"book.xls\")",
                     "get " + Book + ".Sheets", "get sheets.Count", "get " + Book + ".Sheets(1)",
                     "get sheet1.Name", "get " + Book + ".Sheets(2)", "get sheet2.Name",
                     "get " + Book + ".Sheets(3)", "get sheet3.Name", "get sheet3.UsedRange",
                     "get sheet3.UsedRange.Address", "get sheet3.Range(\"B3:B3\")", "get sheet3.Range.Value",
                     "call " + Book + ".Close(SaveChanges:=false)", "call excel.Quit"};
  EXPECT_EQ(Script->Log, Want);
  EXPECT_EQ(CellTexts(G), TTable{{"only"}});

  // A sheet that is not there: the report, after the closing calls.
  Script->Log.clear();
  // Loaded is cleared so the check below shows that the failing lookup still notifies the grid
  // once.
  G.Loaded = 0;
  try {
    G.LoadFromXLSSheet("book.xls", "Missing");
    ADD_FAILURE();
  } catch (const EDidAvovError& E) {
    EXPECT_EQ(E.Message, "Excel worksheet Missing not found");
  }
  EXPECT_EQ(Script->Log.back(), "call excel.Quit");
  EXPECT_EQ(G.GetCursor(), crCross);
  EXPECT_EQ(G.Loaded, 1);
}

// The sheet list comes from WorkSheets.item(1..Count), in order, into a string list that keeps the
// non-ASCII name. This path ends by setting Saved to true and quitting, with no Close call, unlike
// a load.
TEST_F(Office, GetXLSSheets) {
  Excel();
  Script->Set(Book + ".WorkSheets.Count", 2);
  // item(i) answers the scripted object "ws<i>".
  Script->Answers[Book + ".WorkSheets.item"] = [this](const TDispatchArgs& A) {
    return Script->Object("ws" + VarToStr(A.Positional.at(0)));
  };
  Script->Set("ws1.Name", "One");
  Script->Set("ws2.Name", "Два");
  WatchCursor("excel.WorkBooks");
  const auto List = G.GetXLSSheets("book.xls");
  EXPECT_EQ(List->GetCommaText(), "One,Два");
  EXPECT_EQ(Script->Log,
            (TLog{"create excel.application", "get excel.WorkBooks", "call excel.WorkBooks.Open(\"book.xls\")",
                  "get " + Book + ".WorkSheets", "get " + Book + ".WorkSheets.Count",
                  "call " + Book + ".WorkSheets.item(1)", "get ws1.Name", "call " + Book + ".WorkSheets.item(2)",
                  "get ws2.Name", "put " + Book + ".Saved = true", "call excel.Quit"}));
  EXPECT_EQ(CursorInside, crHourGlass);
  EXPECT_EQ(G.GetCursor(), crCross);
}

// With a running server holding one workbook, the grid is written into the active workbook's
// active sheet. It starts in column A at the active cell's row. Row 5 with 3 rows and 2 columns
// gives "A5:B7". The value is put as a 0-based array, with each CR LF turned into LF. The workbook
// is saved under the file name, and the server is not quit.
TEST_F(Office, SaveXLSIntoTheRunningServersActiveCell) {
  Excel();
  Script->RegisterRunning("excel.application", "running");
  Script->Set("running.WorkBooks.Count", 1);
  Script->Set("running.ActiveCell.Row", 5);
  G.SetColCountEx(2);
  G.SetRowCountEx(3);
  G.SetCells(0, 0, "a\r\nb");
  G.SetCells(1, 2, "z");
  G.SetWideCells(1, 1, u"Meter \u0416");  // goes as its text: a workbook holds no zero byte
  G.SaveToXLS("out.xls", false);
  const std::string Sheet = "running.ActiveWorkBook.ActiveSheet";
  EXPECT_EQ(Script->Log, (TLog{"get running.WorkBooks", "get running.WorkBooks.Count", "get running.ActiveWorkBook",
                               "get running.ActiveWorkBook.ActiveSheet", "get running.ActiveCell",
                               "get running.ActiveCell.Row", "get " + Sheet + ".Range(\"A5:B7\")",
                               "put " + Sheet + ".Range.Value = array[0..2][0..1]",
                               "call running.ActiveWorkBook.SaveAs(\"out.xls\")"}));  // no Quit: it ran before
  const Variant& V = Script->Puts[Sheet + ".Range.Value"];
  EXPECT_EQ(VarToStr(V.GetElement(0, 0)), "a\nb");
  EXPECT_EQ(VarToStr(V.GetElement(2, 1)), "z");
  EXPECT_EQ(VarToStr(V.GetElement(1, 1)), "Meter \u0416");
  using E = std::vector<std::pair<TGridExportState, int>>;
  // The export hook sees the start, one new-row event for each grid row 0 to 2, and done.
  EXPECT_EQ(G.Exports, (E{{esExportStart, -1}, {esExportNewRow, 0}, {esExportNewRow, 1}, {esExportNewRow, 2},
                          {esExportDone, -1}}));
  EXPECT_EQ(G.GetCursor(), crCross);
  // Revoking the running object keeps later tests from finding a running Excel.
  RevokeActiveObject("excel.application");
}

// Each case checks the new workbook's first sheet and the target range built from the column
// letters and 4 rows. The case with 31 columns and SaveFixed false gives "A1:AD3": one column and
// one row are left out, so 30 columns become AD and 4 rows become 3. The SaveFixed setting carries
// from case to case on the same grid.
TEST_F(Office, SaveXLSTargetRanges) {
  Excel();
  struct {
    int Cols;
    bool SaveFixed;
    const char* Target;
  } Cases[] = {{30, true, "A1:AD4"}, {52, true, "A1:AZ4"}, {703, true, "A1:AAA4"}, {31, false, "A1:AD3"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Target);
    Script->Log.clear();
    G.SetSaveFixedCells(C.SaveFixed);
    G.SetColCountEx(C.Cols);
    G.SetRowCountEx(4);
    G.SaveToXLS("new.xls");  // a new workbook
    // Log entries 0 to 2 are create, WorkBooks and WorkBooks.Add, so entries 3 and 4 are the sheet
    // get and the range get.
    EXPECT_EQ(Script->Log[3], "get excel.WorkBooks.Add.Sheets(1)");
    EXPECT_EQ(Script->Log[4], std::string("get excel.WorkBooks.Add.Sheets.Range(\"") + C.Target + "\")");
  }
}

// The file exists, so it is opened rather than added. With no sheets to match, a worksheet is
// added and named, filled at "A1:A1", and saved with Save rather than SaveAs before the quit.
TEST_F(Office, SaveXLSToANamedSheet) {
  Excel();
  const std::string File = ScratchName(".xls");
  WriteBytes(File, "workbook");
  Script->Set(Book + ".Sheets.Count", 0);
  G.SetColCountEx(1);
  G.SetRowCountEx(1);
  G.SaveToXLSSheet(File, "Итог");
  EXPECT_EQ(Script->Log,
            (TLog{"create excel.application", "get excel.WorkBooks", "call excel.WorkBooks.Open(\"" + File + "\")",
                  "get " + Book + ".Sheets", "get " + Book + ".Sheets.Count", "get " + Book + ".WorkSheets",
                  "call " + Book + ".WorkSheets.Add", "put " + Book + ".WorkSheets.Add.Name = \"Итог\"",
                  "get " + Book + ".WorkSheets.Add.Range(\"A1:A1\")",
                  "put " + Book + ".WorkSheets.Add.Range.Value = array[0..0][0..0]", "call " + Book + ".Save",
                  "call excel.Quit"}));
  // A workbook that is there but cannot be opened is not replaced by a new
  // one: the server's error passes after the closing calls.
  Script->Log.clear();
  // When Open fails, no workbook is added. The exception reaches the caller only after the quit.
  Script->Raise("excel.WorkBooks.Open", "locked");
  try {
    G.SaveToXLSSheet(File, "S");
    ADD_FAILURE();
  } catch (const EOleException& E) {
    EXPECT_EQ(E.Message, "locked");
  }
  EXPECT_EQ(Script->Log, (TLog{"create excel.application", "get excel.WorkBooks",
                               "call excel.WorkBooks.Open(\"" + File + "\")", "call excel.Quit"}));
  std::remove(File.c_str());
}

// One case fails SaveAs on a new, unnamed-sheet workbook; the other fails Add for a named sheet of
// a file that is not there. In both, the server error arrives as EOleException after Quit, with
// the cursor restored.
TEST_F(Office, SaveXLSErrorsPassAfterTheClosingCalls) {
  Excel();
  G.SetColCountEx(1);
  G.SetRowCountEx(1);
  struct {
    const char* Failing;
    const char* Sheet;
  } Cases[] = {{"excel.WorkBooks.Add.SaveAs", ""}, {"excel.WorkBooks.Add", "S"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Failing);
    Script->Log.clear();
    Script->Answers.clear();
    Script->Raise(C.Failing, "disk full");
    try {
      G.SaveXLS("x.xls", C.Sheet, true);
      ADD_FAILURE();
    } catch (const EOleException& E) {
      EXPECT_EQ(E.Message, "disk full");
    }
    EXPECT_EQ(Script->Log.back(), "call excel.Quit");
    EXPECT_EQ(G.GetCursor(), crCross);
  }
}

// A new document gets spelling marks off, the grid's Text and a paragraph. It then gets a table at
// Range(0, 0), sized rows by columns. Cells are filled row by row through 1-based Cell(row,
// column) and InsertAfter. An alignment is put only where OnGetAlignment changed it: grid row 1,
// column 0 is centred, written as 1, and column 1 is right-justified, written as 2. Row 0 gets no
// alignment call.
TEST_F(Office, SaveToDOCWritesATable) {
  Script->Register("word.application", "word");
  G.SetColCountEx(2);
  G.SetRowCountEx(2);
  G.SetWideCells(0, 0, u"a \u0416");  // goes as its text: a document holds no zero byte
  G.SetCells(1, 1, "42");
  // ARow and ACol are 0-based grid indexes, so ARow == 1 is table row 2.
  G.OnGetAlignment = [](TObject*, int ARow, int ACol, TAlignment& H, TVAlignment&) {
    if (ARow == 1) H = ACol == 0 ? taCenter : taRightJustify;
  };
  WatchCursor("word.Documents");
  G.SaveToDOC("out.doc");
  const std::string Doc = "word.Documents.Add", Table = Doc + ".Tables.Add.Cell";
  const TLog Want = {"create word.application", "get word.Documents", "call word.Documents.Add",
                     "put " + Doc + ".ShowSpellingErrors = false", "get word.Selection",
                     "call word.Selection.TypeText(\"" + G.GetText() + "\")", "call word.Selection.TypeParaGraph",
                     "call " + Doc + ".Range(0, 0)", "get " + Doc + ".Tables",
                     "call " + Doc + ".Tables.Add(<" + Doc + ".Range>, numRows:=2, numColumns:=2)",
                     "call " + Doc + ".Tables.Add.Cell(1, 1)", "get " + Table + ".Range",
                     "call " + Table + ".Range.InsertAfter(\"a \u0416\")", "call " + Doc + ".Tables.Add.Cell(1, 2)",
                     "get " + Table + ".Range", "call " + Table + ".Range.InsertAfter(\"\")",
                     "call " + Doc + ".Tables.Add.Cell(2, 1)", "get " + Table + ".Range",
                     "call " + Table + ".Range.InsertAfter(\"\")", "get " + Table + ".Range",
                     "get " + Table + ".Range.ParagraphFormat", "put " + Table + ".Range.ParagraphFormat.Alignment = 1",
                     "call " + Doc + ".Tables.Add.Cell(2, 2)", "get " + Table + ".Range",
                     "call " + Table + ".Range.InsertAfter(\"42\")", "get " + Table + ".Range",
                     "get " + Table + ".Range.ParagraphFormat", "put " + Table + ".Range.ParagraphFormat.Alignment = 2",
                     "call " + Doc + ".SaveAs(\"out.doc\")", "call word.Quit"};
  EXPECT_EQ(Script->Log, Want);
  EXPECT_EQ(CursorInside, crHourGlass);
  EXPECT_EQ(G.GetCursor(), crCross);
}

// Word is both registered and running under the same name. The log therefore starts at Documents
// with no create call, and it ends at SaveAs with no quit. If the bookmark exists, the table goes
// at Goto(what:=-1, name). Only the head of the log and its last entry are checked.
TEST_F(Office, AppendToDocAtABookmarkOrAtTheEnd) {
  Script->Register("word.application", "word");
  Script->RegisterRunning("word.application", "word");
  G.SetColCountEx(1);
  G.SetRowCountEx(1);
  const std::string Doc = "word.Documents.Open";
  Script->Set(Doc + ".Bookmarks.Exists", true);
  G.AppendToDoc("in.doc", "here");
  TLog Head = {"get word.Documents", "call word.Documents.Open(\"in.doc\")",
               "put " + Doc + ".ShowSpellingErrors = false", "get word.Selection",
               "call word.Selection.TypeText(\"" + G.GetText() + "\")", "call word.Selection.TypeParaGraph"};
  TLog Want = Head;
  Want.insert(Want.end(), {"get " + Doc + ".Bookmarks", "call " + Doc + ".Bookmarks.Exists(\"here\")",
                           "call " + Doc + ".Goto(what:=-1, name:=\"here\")", "get " + Doc + ".Tables",
                           "call " + Doc + ".Tables.Add(<" + Doc + ".Goto>, numRows:=1, numColumns:=1)"});
  ASSERT_GE(Script->Log.size(), Want.size());
  EXPECT_EQ(TLog(Script->Log.begin(), Script->Log.begin() + static_cast<std::ptrdiff_t>(Want.size())), Want);
  EXPECT_EQ(Script->Log.back(), "call " + Doc + ".SaveAs(\"in.doc\")");  // the server ran before: no Quit

  // A bookmark that does not exist: the table goes at the end.
  Script->Log.clear();
  Script->Set(Doc + ".Bookmarks.Exists", false);
  // Without the bookmark, a paragraph is added and the selection goes to the end. Selection.End is
  // read twice, and 120 becomes both the start and the end of the range the table is added at.
  Script->Set("word.Selection.End", 120);
  G.AppendToDoc("in.doc", "gone");
  Want = Head;
  Want.insert(Want.end(), {"get " + Doc + ".Bookmarks", "call " + Doc + ".Bookmarks.Exists(\"gone\")",
                           "get " + Doc + ".Paragraphs", "call " + Doc + ".Paragraphs.Add", "get word.Selection",
                           "call word.Selection.Goto(what:=3, which:=-1)", "get word.Selection",
                           "get word.Selection.End", "get word.Selection", "get word.Selection.End",
                           "call " + Doc + ".Range(start:=120, end:=120)", "get " + Doc + ".Tables",
                           "call " + Doc + ".Tables.Add(<" + Doc + ".Range>, numRows:=1, numColumns:=1)"});
  ASSERT_GE(Script->Log.size(), Want.size());
  EXPECT_EQ(TLog(Script->Log.begin(), Script->Log.begin() + static_cast<std::ptrdiff_t>(Want.size())), Want);
  RevokeActiveObject("word.application");
}

// The connection opens with the Access driver and DBQ set to the file. The recordset selects every
// field of the table, and field names go into grid row 0 from column 1 on. With the count unknown,
// rows are added as records arrive, and each field's ActualSize is read before its Value. On
// record 1, field 1 has size 0 and lands empty, though its Value would answer "n1". The "stale" at
// (2, 1) is overwritten by "n0".
TEST_F(Office, LoadFromMDBTable) {
  Script->Register("ADODB.Connection", "conn");
  Script->Register("ADODB.RecordSet", "rs");
  Script->Set("rs.Fields.Count", 2);
  Script->Answers["rs.Fields"] = [this](const TDispatchArgs& A) {
    return Script->Object(A.Positional.empty() ? "rs.Fields" : "f" + VarToStr(A.Positional[0]));
  };
  Script->Set("f0.Name", "id");
  Script->Set("f1.Name", "name");
  Script->Set("rs.RecordCount", -1);  // not known: rows grow one by one
  int Rows = 0;
  // Eof turns true after three MoveNext calls, so the load reads exactly three records.
  Script->Answers["rs.Eof"] = [&Rows](const TDispatchArgs&) { return Variant(Rows >= 3); };
  Script->Answers["rs.MoveNext"] = [&Rows](const TDispatchArgs&) {
    ++Rows;
    return Variant();
  };
  Script->Answers["f0.ActualSize"] = [](const TDispatchArgs&) { return Variant(4); };
  Script->Answers["f0.Value"] = [&Rows](const TDispatchArgs&) { return Variant(Rows + 1); };
  Script->Answers["f1.ActualSize"] = [&Rows](const TDispatchArgs&) { return Variant(Rows == 1 ? 0 : 5); };
  Script->Answers["f1.Value"] = [&Rows](const TDispatchArgs&) { return Variant("n" + std::to_string(Rows)); };
  G.SetRowCountEx(2);
  G.SetCells(2, 1, "stale");
  G.LoadFromMDBTable("db.mdb", "T");
  EXPECT_EQ(CellTexts(G), (TTable{{"", "id", "name"}, {"", "1", "n0"}, {"", "2", ""}, {"", "3", "n2"}}));
  const TLog Head = {"create ADODB.Connection",
                     "call conn.Open(\"Driver={Microsoft Access Driver (*.mdb)};DBQ=db.mdb\")",
                     "create ADODB.RecordSet",
                     "put rs.ActiveConnection = <conn>",
                     "call rs.Open(\"SELECT * FROM T\")",
                     "get rs.Fields",
                     "get rs.Fields.Count",
                     "get rs.Fields(0)",
                     "get f0.Name",
                     "get rs.Fields(1)",
                     "get f1.Name",
                     "get rs.RecordCount",
                     "get rs.Eof",
                     "get rs.Fields(0)",
                     "get f0.ActualSize",
                     "get f0.Value",
                     "get rs.Fields(1)",
                     "get f1.ActualSize",
                     "get f1.Value",
                     "call rs.MoveNext"};
  ASSERT_GE(Script->Log.size(), Head.size());
  EXPECT_EQ(TLog(Script->Log.begin(), Script->Log.begin() + static_cast<std::ptrdiff_t>(Head.size())), Head);
  // After the last Eof the recordset is closed, then the connection.
  EXPECT_EQ(TLog(Script->Log.end() - 3, Script->Log.end()), (TLog{"get rs.Eof", "call rs.Close", "call conn.Close"}));
  EXPECT_EQ(G.GetCursor(), crCross);  // the database calls leave the cursor alone
}

// Rows of what the grid held before do not stay below the records, whether
// the record count is known, unknown (-1) or 0.
TEST_F(Office, LoadFromMDBLeavesNoRowsOfTheEarlierContents) {
  // Each case starts from 7 rows with "stale" in rows 1 to 6. The grid must end with one row per
  // record, or with a single empty row when there are none, whatever RecordCount reports. A
  // reported 5 with 2 real records still ends at 3 rows.
  Script->Register("ADODB.Connection", "conn");
  Script->Register("ADODB.RecordSet", "rs");
  Script->Set("rs.Fields.Count", 1);
  Script->Answers["rs.Fields"] = [this](const TDispatchArgs& A) {
    return Script->Object(A.Positional.empty() ? "rs.Fields" : "f0");
  };
  Script->Set("f0.Name", "id");
  Script->Set("f0.ActualSize", 1);
  int Row = 0, Records = 0;
  // Eof compares the shared Row and Records, so each case resets both before loading.
  Script->Answers["rs.Eof"] = [&](const TDispatchArgs&) { return Variant(Row >= Records); };
  Script->Answers["rs.MoveNext"] = [&Row](const TDispatchArgs&) {
    ++Row;
    return Variant();
  };
  Script->Answers["f0.Value"] = [&Row](const TDispatchArgs&) { return Variant(Row + 1); };
  struct {
    int Reported, Records;
    TTable Want;
  } Cases[] = {
      {-1, 2, {{"", "id"}, {"", "1"}, {"", "2"}}},
      {5, 2, {{"", "id"}, {"", "1"}, {"", "2"}}},
      {0, 0, {{"", "id"}, {"", ""}}},
      {-1, 0, {{"", "id"}, {"", ""}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Reported) + " reported, " + std::to_string(C.Records) + " records");
    Script->Set("rs.RecordCount", C.Reported);
    Row = 0;
    Records = C.Records;
    G.SetColCountEx(2);
    G.SetRowCountEx(7);
    for (int R = 1; R < 7; ++R) G.SetCells(1, R, "stale");
    G.LoadFromMDBSQL("db.mdb", "SELECT id FROM T");
    EXPECT_EQ(CellTexts(G), C.Want);
  }
}

// With nothing registered, each Excel or Word operation raises EDidAvovError naming its server,
// and the cursor is back to crCross afterwards. The database loads raise EOleSysError instead.
TEST_F(Office, WithoutServersEachOperationReports) {
  struct {
    std::function<void()> Run;
    const char* Message;
  } Cases[] = {
      {[this] { G.LoadFromXLS("a.xls"); }, "Excel OLE server not found"},
      {[this] { G.GetXLSSheets("a.xls"); }, "Excel OLE server not found"},
      {[this] { G.SaveToXLS("a.xls"); }, "Excel OLE server not found"},
      {[this] { G.SaveToXLSSheet("a.xls", "S"); }, "Excel OLE server not found"},
      {[this] { G.SaveToDOC("a.doc"); }, "Word OLE server not found"},
      {[this] { G.AppendToDoc("a.doc"); }, "Word OLE server not found"},
  };
  for (const auto& C : Cases) {
    try {
      C.Run();
      ADD_FAILURE() << C.Message;
    } catch (const EDidAvovError& E) {
      EXPECT_EQ(E.Message, C.Message);
    }
    EXPECT_EQ(G.GetCursor(), crCross);
  }
  EXPECT_THROW(G.LoadFromMDBTable("a.mdb", "T"), EOleSysError);
  EXPECT_THROW(G.LoadFromMDBSQL("a.mdb", "SELECT 1"), EOleSysError);
}
