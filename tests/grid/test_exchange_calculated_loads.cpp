// A workbook that asks to be calculated when it is opened, loaded into the
// grid through the spreadsheet server: the sheets listed, the formulas'
// values as the grid's texts, error results leaving their cells as they
// were, dates shown as the workbook's own dates are, and the used area
// reaching formula cells that get no value.
#include "exchange_fixture.h"
#include "platform/ole/comobj.h"
#include "platform/ole/officeservers.h"
#include "platform/rtl/classes_strings.h"
#include "platform/rtl/sysutils.h"
#include "tests/platform/ole/workbook_package.h"

namespace {

class CalculatedLoads : public ::testing::Test {
 protected:
  void SetUp() override { RegisterOleServer(ExcelProgID, CreateExcelApplication); }
  void TearDown() override {
    UnregisterOleServer(ExcelProgID);
    std::remove(File.c_str());
  }
  std::string File = ScratchName(".xlsx");
  TRecordingGrid G{nullptr};
};

const std::string Styles =
    R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/></cellXfs></styleSheet>)";

}  // namespace

TEST_F(CalculatedLoads, FormulaValuesComeInAsTheSpreadsheetShowsThem) {
  WriteBytes(
      File,
      Package(R"(<row r="1"><c r="A1" s="1"><v>45000</v></c><c r="B1" s="1"><f>A1+1</f><v>0</v></c>)"
              R"(<c r="C1"><f>Rates!A1*4</f><v>0</v></c><c r="D1"><f>1/0</f><v>0</v></c></row>)"
              R"(<row r="2"><c r="A2" s="1"><v>45001</v></c><c r="B2"><f>-A3&amp;"|"&amp;ROUND(-0.4,0)</f></c>)"
              R"(<c r="C2"><f>IF(0.1+0.2=0.3,"same","apart")</f></c><c r="D2"><f>SUM(Rate,A3)</f></c>)"
              R"(<c r="E2"><f>ROUND(-0.4,0)</f></c></row>)"
              R"(<row r="4"><c r="C4"><f>VLOOKUP(1,A1:A2,1)</f></c></row>)",
              R"(<definedNames><definedName name="Rate">Rates!$A$1</definedName></definedNames>)"
              R"(<calcPr fullCalcOnLoad="1"/>)",
              "", R"(<row r="1"><c r="A1"><v>0.5</v></c><c r="B1"><f>SUM(Data!A1:A2)-Data!C1</f></c></row>)", Styles));
  EXPECT_EQ(G.GetXLSSheets(File)->GetCommaText(), "Data,Rates");
  FillCells(
      G, {{"o", "o", "o", "o", "o"}, {"o", "o", "o", "o", "o"}, {"o", "o", "o", "o", "o"}, {"o", "o", "o", "o", "o"}});
  G.LoadFromXLS(File);
  ASSERT_EQ(G.GetColCount(), 5);
  ASSERT_EQ(G.GetRowCount(), 4);                  // the formula without a value at the bottom counts
  EXPECT_EQ(G.GetCells(1, 0), G.GetCells(0, 1));  // a date result shows as the date beside it
  EXPECT_EQ(G.GetCells(2, 0), "2");
  EXPECT_EQ(G.GetCells(3, 0), "o");    // an error result leaves the cell as it was
  EXPECT_EQ(G.GetCells(1, 1), "0|0");  // no negative zero
  EXPECT_EQ(G.GetCells(4, 1), "0");
  EXPECT_EQ(G.GetCells(2, 1), "same");
  EXPECT_EQ(G.GetCells(3, 1), FloatToStr(0.5));
  EXPECT_EQ(G.GetCells(2, 3), "");  // no value: an empty text
  G.LoadFromXLSSheet(File, "Rates");
  ASSERT_EQ(G.GetColCount(), 2);
  EXPECT_EQ(G.GetCells(1, 0), "89999");  // 45000 + 45001 - 2
}
