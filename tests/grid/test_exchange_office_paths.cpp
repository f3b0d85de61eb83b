// Spreadsheet, document and database exchange against the scripted test
// server: the closing calls when the server fails part way, fixed and hidden
// columns on the way out and in, value kinds, and the choices of workbook,
// document and record rows.
#include "exchange_fixture.h"
#include "platform/ole/comobj.h"
#include "platform/ole/officeservers.h"
#include "platform/rtl/classes_strings.h"
#include "platform/rtl/sysutils.h"
#include "tests/platform/ole/workbook_package.h"
#include "tests/support/scripted_automation.h"

namespace {

using TLog = std::vector<std::string>;
using TTable = std::vector<std::vector<AnsiString>>;

class OfficePaths : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* Id : Servers) UnregisterOleServer(Id);
    G.SetCursor(crCross);
  }
  void TearDown() override {
    for (const char* Id : Servers) UnregisterOleServer(Id);
    Script->Reset();
  }
  bool Logged(const std::string& Line) const {
    return std::find(Script->Log.begin(), Script->Log.end(), Line) != Script->Log.end();
  }
  static constexpr const char* Servers[] = {"excel.application", "word.application", "ADODB.Connection",
                                            "ADODB.RecordSet"};
  std::shared_ptr<TAutomationScript> Script = std::make_shared<TAutomationScript>();
  TRecordingGrid G{nullptr};
};

const std::string Book = "excel.WorkBooks.Open";
const std::string Active = Book + ".ActiveSheet";

}  // namespace

// The closing calls run on every path once the server is there.
TEST_F(OfficePaths, AServerFailingPartWayIsStillClosed) {
  Script->Register("excel.application", "excel");
  Script->Register("word.application", "word");
  Script->Raise("excel.WorkBooks.Open", "damaged");
  Script->Raise("word.Documents.Open", "damaged");
  FillCells(G, {{"a", "b"}, {"c", "d"}});
  const std::function<void()> Runs[] = {
      [this] { G.GetXLSSheets("a.xls"); },
      [this] { G.LoadFromXLS("a.xls"); },
      [this] { G.AppendToDoc("a.doc", "mark"); },
  };
  for (const auto& Run : Runs) {
    Script->Log.clear();
    G.Changed.clear();
    G.Loaded = 0;
    EXPECT_EQ(RaisedMessage(Run), "damaged");
    EXPECT_TRUE(Script->Log.back() == "call excel.Quit" || Script->Log.back() == "call word.Quit") << Script->Log.back();
    EXPECT_EQ(G.GetCursor(), crCross);
  }
  // The load's closing part tells the grid of its cells even so.
  Script->Log.clear();
  EXPECT_EQ(RaisedMessage([this] { G.LoadFromXLS("a.xls"); }), "damaged");
  EXPECT_EQ(G.Loaded, 1);
  ASSERT_EQ(G.Changed.size(), 1u);
  EXPECT_EQ(G.Changed[0].Right, 2);
  EXPECT_EQ(G.Changed[0].Bottom, 2);
}

TEST_F(OfficePaths, LoadXLSAreasAndValueKinds) {
  Script->Register("excel.application", "excel");
  struct {
    const char* Address;
    bool SaveFixed;
    const char* Range;
    int Cols, Rows;
  } Cases[] = {
      {"$A$1:$C$5", true, "A1:C5", 3, 5},   // fixed cells take sheet cells
      {"$A$1:$B$2", false, "A1:B2", 4, 3},  // the grid grows by its fixed cells
      {"$2:$3", true, "A2:IV3", 256, 2},    // whole rows
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Address);
    Script->Log.clear();
    G.SetSaveFixedCells(C.SaveFixed);
    G.SetColCountEx(5);
    G.SetRowCountEx(5);
    G.SetFixedCols(2);
    G.SetFixedRows(1);
    Script->Set(Active + ".UsedRange.Address", C.Address);
    Variant V = VarArrayCreate({1, 2, 1, 2}, varVariant);
    V.PutElement("x", 1, 1);
    V.PutElement(true, 1, 2);
    V.PutElement(Variant(3.25), 2, 1);
    V.PutElement(Script->Object("obj"), 2, 2);
    Script->Set(Active + ".Range.Value", V);
    G.SetCells(C.SaveFixed ? 1 : 3, C.SaveFixed ? 1 : 2, "kept");
    G.LoadFromXLS("a.xls");
    EXPECT_TRUE(Logged("get " + Active + ".Range(\"" + C.Range + "\")"));
    EXPECT_EQ(G.GetColCount(), C.Cols);
    EXPECT_EQ(G.GetRowCount(), C.Rows);
    EXPECT_EQ(G.GetFixedCols(), 2);
    EXPECT_EQ(G.GetFixedRows(), 1);
    const int C0 = C.SaveFixed ? 0 : 2, R0 = C.SaveFixed ? 0 : 1;
    EXPECT_EQ(G.GetCells(C0, R0), "x");
    EXPECT_EQ(G.GetCells(C0 + 1, R0), VarToStr(Variant(true)));
    EXPECT_EQ(G.GetCells(C0, R0 + 1), FloatToStr(3.25));
    EXPECT_EQ(G.GetCells(C0 + 1, R0 + 1), "kept");  // an object is not a value
  }
}

// An address whose numbers cannot be read leaves the grid's size alone and
// still closes the workbook and the server.
TEST_F(OfficePaths, LoadXLSOfAnAddressThatIsNotOne) {
  Script->Register("excel.application", "excel");
  Script->Set(Active + ".UsedRange.Address", "$A$x:$C$5");
  FillCells(G, {{"a", "b"}, {"c", "d"}});
  G.LoadFromXLS("a.xls");
  EXPECT_EQ(G.GetColCount(), 2);
  EXPECT_EQ(G.GetRowCount(), 2);
  EXPECT_EQ(TLog(Script->Log.end() - 2, Script->Log.end()),
            (TLog{"call " + Book + ".Close(SaveChanges:=false)", "call excel.Quit"}));
}

// What leaves: the cells after the fixed ones, displayed columns by their
// real cells, through SaveCell; rows announced by their grid row.
TEST_F(OfficePaths, SaveXLSExportsTheNormalCellsOfTheShownColumns) {
  Script->Register("excel.application", "excel");
  Script->Set("excel.WorkBooks.Count", 0);
  FillCells(G, {{"h", "h1", "h2", "h3"}, {"r1", "a", "hid", "b"}, {"r2", "c", "hid", "d\r\ne"}});
  G.HideColumn(2);
  G.SetFixedCols(1);
  G.SetFixedRows(1);
  G.SetSaveFixedCells(false);
  G.OnSaveCell = [](TObject*, int, int, AnsiString& V) {
    if (V == "c") V = "C!";
  };
  G.SaveToXLS("out.xls", false);  // no workbook open: a new one all the same
  const std::string Sheet = "excel.WorkBooks.Add.Sheets";
  EXPECT_EQ(Script->Log, (TLog{"create excel.application", "get excel.WorkBooks", "get excel.WorkBooks.Count",
                               "get excel.WorkBooks", "call excel.WorkBooks.Add", "get excel.WorkBooks.Add.Sheets(1)",
                               "get " + Sheet + ".Range(\"A1:B2\")", "put " + Sheet + ".Range.Value = array[0..1][0..1]",
                               "call excel.WorkBooks.Add.SaveAs(\"out.xls\")", "call excel.Quit"}));
  const Variant& V = Script->Puts[Sheet + ".Range.Value"];
  EXPECT_EQ(VarToStr(V.GetElement(0, 0)), "a");
  EXPECT_EQ(VarToStr(V.GetElement(0, 1)), "b");
  EXPECT_EQ(VarToStr(V.GetElement(1, 0)), "C!");
  EXPECT_EQ(VarToStr(V.GetElement(1, 1)), "d\ne");
  using E = std::vector<std::pair<TGridExportState, int>>;
  EXPECT_EQ(G.Exports, (E{{esExportStart, -1}, {esExportNewRow, 1}, {esExportNewRow, 2}, {esExportDone, -1}}));
}

TEST_F(OfficePaths, SaveXLSChoosesItsWorkbookAndSheet) {
  Script->Register("excel.application", "excel");
  FillCells(G, {{"v"}});
  // A workbook open in a server made here: its active sheet at its active
  // cell, and the server is closed afterwards.
  Script->Set("excel.WorkBooks.Count", 2);
  Script->Set("excel.ActiveCell.Row", 3);
  G.SaveToXLS("out.xls", false);
  EXPECT_TRUE(Logged("get excel.ActiveWorkBook.ActiveSheet.Range(\"A3:A3\")"));
  EXPECT_EQ(Script->Log.back(), "call excel.Quit");

  // A named sheet of a workbook not there yet: a new workbook, saved under
  // the name; the last sheet of the name takes the cells.
  Script->Log.clear();
  const std::string File = ScratchName(".xlsx");
  Script->Answers["excel.WorkBooks.Add.Sheets"] = [this](const TDispatchArgs& A) {
    return Script->Object(A.Positional.empty() ? "sheets" : "sheet" + VarToStr(A.Positional[0]));
  };
  Script->Set("sheets.Count", 3);
  Script->Set("sheet1.Name", "Итог");
  Script->Set("sheet2.Name", "Итог");
  Script->Set("sheet3.Name", "Прочее");
  G.SaveToXLSSheet(File, "Итог");
  EXPECT_TRUE(Logged("call excel.WorkBooks.Add"));
  EXPECT_FALSE(Logged("call excel.WorkBooks.Open(\"" + File + "\")"));
  EXPECT_TRUE(Logged("get sheet2.Range(\"A1:A1\")"));
  EXPECT_FALSE(Logged("get sheet1.Range(\"A1:A1\")"));
  EXPECT_FALSE(Logged("call excel.WorkBooks.Add.WorkSheets.Add"));
  EXPECT_EQ(TLog(Script->Log.end() - 2, Script->Log.end()),
            (TLog{"call excel.WorkBooks.Add.SaveAs(\"" + File + "\")", "call excel.Quit"}));
}

TEST_F(OfficePaths, SaveToDOCChoosesItsDocumentAndWritesTheShownColumns) {
  Script->Register("word.application", "word");
  FillCells(G, {{"a", "hid", "b"}, {"c", "hid", "d"}});
  G.HideColumn(1);
  G.SetFixedRows(1);
  G.SetSaveFixedCells(false);  // the table takes the whole grid all the same
  struct {
    int Open;
    const char* Doc;
  } Cases[] = {{0, "word.Documents.Add"}, {1, "word.ActiveDocument"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Doc);
    Script->Log.clear();
    Script->Set("word.Documents.Count", C.Open);
    G.SaveToDOC("out.doc", false);
    const std::string Doc = C.Doc, Cell = Doc + ".Tables.Add.Cell";
    EXPECT_TRUE(Logged("call " + Doc + ".Tables.Add(<" + Doc + ".Range>, numRows:=2, numColumns:=2)"));
    TLog Texts;
    for (const std::string& L : Script->Log)
      if (L.find(".InsertAfter(") != std::string::npos) Texts.push_back(L.substr(L.find('(')));
    EXPECT_EQ(Texts, (TLog{"(\"a\")", "(\"b\")", "(\"c\")", "(\"d\")"}));
    EXPECT_EQ(TLog(Script->Log.end() - 2, Script->Log.end()),
              (TLog{"call " + Doc + ".SaveAs(\"out.doc\")", "call word.Quit"}));
    EXPECT_EQ(G.GetCursor(), crCross);
  }
  // Appending without a bookmark puts the table at the end.
  Script->Log.clear();
  G.AppendToDoc("in.doc");
  EXPECT_TRUE(Logged("call word.Selection.Goto(what:=3, which:=-1)"));
  EXPECT_FALSE(Logged("call word.Documents.Open.Goto(what:=-1, name:=\"\")"));
}

TEST_F(OfficePaths, MDBRowsWithoutFixedRowsAndWithAKnownCount) {
  Script->Register("ADODB.Connection", "conn");
  Script->Register("ADODB.RecordSet", "rs");
  Script->Set("rs.Fields.Count", 1);
  Script->Answers["rs.Fields"] = [this](const TDispatchArgs& A) {
    return Script->Object(A.Positional.empty() ? "rs.Fields" : "f0");
  };
  Script->Set("f0.Name", "id");
  Script->Set("f0.ActualSize", 2);
  Script->Set("rs.RecordCount", 3);
  int Row = 0;
  int RowsAtFirstRecord = 0;
  Script->Answers["rs.Eof"] = [&](const TDispatchArgs&) {
    if (Row == 0) RowsAtFirstRecord = G.GetRowCount();
    return Variant(Row >= 3);
  };
  Script->Answers["rs.MoveNext"] = [&Row](const TDispatchArgs&) {
    ++Row;
    return Variant();
  };
  Script->Answers["f0.Value"] = [&Row](const TDispatchArgs&) { return Variant(10 + Row); };
  TCursor Inside = crDefault;
  Script->Answers["conn.Open"] = [&](const TDispatchArgs&) {
    Inside = G.GetCursor();
    return Variant();
  };
  std::vector<AnsiString> Loaded;
  G.OnLoadCell = [&Loaded](TObject*, int, int, AnsiString& V) { Loaded.push_back(V); };
  G.SetFixedRows(0);
  G.SetFixedCols(1);
  G.SetColCountEx(4);
  G.LoadFromMDBSQL("db.mdb", "SELECT id FROM T");
  EXPECT_EQ(CellTexts(G), (TTable{{"", "10"}, {"", "11"}, {"", "12"}}));
  EXPECT_EQ(RowsAtFirstRecord, 3);
  EXPECT_FALSE(Logged("get f0.Name"));
  EXPECT_EQ(Loaded, (std::vector<AnsiString>{"10", "11", "12"}));
  EXPECT_EQ(Inside, crCross);

  // Field names go in through Cells: the load hook does not see them.
  Loaded.clear();
  Row = 0;
  G.SetFixedRows(1);
  G.LoadFromMDBSQL("db.mdb", "SELECT id FROM T");
  EXPECT_EQ(G.GetCells(1, 0), "id");
  EXPECT_EQ(Loaded, (std::vector<AnsiString>{"10", "11", "12"}));
  EXPECT_EQ(G.GetRowCount(), 4);

  // A query that fails passes its error on.
  Script->Raise("rs.Open", "no such table");
  EXPECT_EQ(RaisedMessage([this] { G.LoadFromMDBTable("db.mdb", "X"); }), "no such table");
}

// The platform's own server answers what the load relies on: an area away
// from A1 loads as itself, and the sheets are listed in their order.
TEST_F(OfficePaths, TheOwnServerLoadsAnAreaAwayFromTheCorner) {
  RegisterOleServer(ExcelProgID, CreateExcelApplication);
  const std::string File = ScratchName(".xlsx");
  {
    Variant Excel = CreateExcelApplication();
    const Variant Book = Excel.OlePropertyGet("WorkBooks").OleFunction("Add");
    const Variant Sheet = Book.OlePropertyGet("ActiveSheet");
    Sheet.OlePropertyGet("Range", "B2").OlePropertySet("Value", "b2");
    Sheet.OlePropertyGet("Range", "C3").OlePropertySet("Value", 7.5);
    Book.OlePropertyGet("WorkSheets").OleFunction("Add").OlePropertySet("Name", "Второй");
    Book.OleProcedure("SaveAs", File);
    Excel.OleProcedure("Quit");
  }
  EXPECT_EQ(G.GetXLSSheets(File)->GetCommaText(), "Sheet1,Второй");
  // What the grid held does not show through the area's empty cells.
  FillCells(G, {{"o", "o", "o"}, {"o", "o", "o"}, {"o", "o", "o"}});
  G.LoadFromXLSSheet(File, "Sheet1");
  EXPECT_EQ(CellTexts(G), (TTable{{"b2", ""}, {"", FloatToStr(7.5)}}));
  // Without the fixed cells in the file, they keep their texts.
  FillCells(G, {{"f", "f", "f"}, {"f", "o", "o"}, {"f", "o", "o"}});
  G.SetFixedCols(1);
  G.SetFixedRows(1);
  G.SetSaveFixedCells(false);
  G.LoadFromXLSSheet(File, "Sheet1");
  EXPECT_EQ(CellTexts(G), (TTable{{"f", "f", "f"}, {"f", "b2", ""}, {"f", "", FloatToStr(7.5)}}));
  std::remove(File.c_str());
}

// A column of formulas that get no value here (VLOOKUP is not evaluated)
// at the edge of the data still comes in, empty.
TEST_F(OfficePaths, FormulasWithoutValuesAtTheEdgeStillLoad) {
  RegisterOleServer(ExcelProgID, CreateExcelApplication);
  const std::string File = ScratchName(".xlsx");
  WriteBytes(File, Package(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>VLOOKUP(1,A1:A2,1)</f></c></row>)"
                           R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f>VLOOKUP(2,A1:A2,1)</f></c></row>)",
                           R"(<calcPr fullCalcOnLoad="1"/>)"));
  G.LoadFromXLSSheet(File, "Data");
  EXPECT_EQ(CellTexts(G), (TTable{{"1", ""}, {"2", ""}}));
  std::remove(File.c_str());
}
