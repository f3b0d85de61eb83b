// Formulas of workbooks that ask to be calculated on opening: evaluated as
// the workbook is read where they use what is evaluated here, left without
// a value otherwise; workbooks that ask for nothing keep their results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ole/officeservers.h"
#include "platform/ole/sheetformula.h"
#include "platform/ole/workbookfiles.h"
#include "platform/rtl/sysutils.h"
#include "tests/platform/ole/workbook_package.h"

namespace {

// A sheet's cells as texts, row by row: "B2=25 C2=Иванов! ...".
std::string Shown(const TWorkbookData& Book, std::size_t Sheet = 0) {
  std::string Out;
  Book.Sheets.at(Sheet)->ForEachCell([&](int Row, int Col, const Variant* V) {
    Out += Out.empty() ? "" : " ";
    Out += ColumnName(Col) + std::to_string(Row) + "=";
    if (!V)
      Out += "(none)";
    else if (V->Type() == varError)
      Out += SheetErrorText(V->ErrorCode());
    else
      Out += VarToStr(*V);
  });
  return Out;
}

const std::string Recalc = R"(<definedNames><definedName name="Rate">Rates!$A$1</definedName></definedNames>)"
                           R"(<calcPr calcId="124519" fullCalcOnLoad="1"/>)";

}  // namespace

TEST(SheetFormulas, WorkbooksAskingForCalculationAreEvaluated) {
  // As openpyxl writes them (no result) and as libxlsxwriter does (0).
  const std::string Cells =
      R"(<row r="1"><c r="A1"><v>10</v></c><c r="B1"><v>1200</v></c><c r="C1" t="s"><v>0</v></c><c r="D1"><v>250</v></c></row>)"
      R"(<row r="2"><c r="A2"><f>2*A1+5</f></c><c r="B2" t="str"><f>C1&amp;"!"</f><v></v></c>)"
      R"(<c r="C2"><f>SUM(B1,D1)</f><v>0</v></c><c r="D2"><f>IF(A1&gt;5,"big","small")</f></c>)"
      R"(<c r="E2"><f>ROUND(2.5,0)+ROUND(-2.5,0)+ROUND(1.005,2)</f></c><c r="F2"><f>AVERAGE(A1:D1)</f></c>)"
      R"(<c r="G2"><f>MIN(A1:D1)&amp;"/"&amp;MAX(A1:D1)&amp;"/"&amp;COUNT(A1:D1,"7",TRUE)</f></c>)"
      R"(<c r="H2"><f>B1*Rate</f></c><c r="I2"><f>1/0</f></c><c r="J2"><f>A1=10</f></c><c r="K2"><f>-2^2+50%</f></c></row>)"
      R"(<row r="3"><c r="A3"><f>VLOOKUP(1,A1:B1,2)</f><v>0</v></c><c r="B3"><f>C3+1</f></c><c r="C3"><f>B3+1</f></c>)"
      R"(<c r="D3"><f>A3+1</f></c><c r="E3"><f>E4*2</f></c><c r="F3"><f t="shared" ref="F3:G3" si="0">A1+1</f></c>)"
      R"(<c r="G3"><f t="shared" si="0"/><v>99</v></c></row>)"
      R"(<row r="4"><c r="E4"><f>A2-1</f></c></row>)";
  const TWorkbookData Book = ReadXlsxWorkbook(Package(Cells, Recalc, "<si><t>Иванов</t></si>"));
  EXPECT_EQ(Shown(Book),
            "A1=10 B1=1200 C1=Иванов D1=250 "
            "A2=25 B2=Иванов! C2=1450 D2=big E2=1,01 F2=486,666666666667 G2=10/1200/5 H2=600 I2=#DIV/0! J2=True "
            "K2=4,5 "
            // Outside the set, in a cycle, or needing such a cell: no value.
            "A3=(none) B3=(none) C3=(none) D3=(none) E3=48 F3=11 G3=1201 "
            "E4=24");
  // A shared formula's cell keeps its own text.
  EXPECT_EQ(*Book.Sheets[0]->Formula(3, 7), "B1+1");
}

TEST(SheetFormulas, SharedFormulasMoveTheirRelativeReferences) {
  // C1's formula shared by C1:D3 (D3 holds an error result as its text);
  // the cells sharing it hold its text once, moved along as asked for.
  const std::string Cells =
      R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c>)"
      R"(<c r="C1"><f t="shared" ref="C1:D3" si="7">A1*$A$1+A$1*10+$B1*100</f><v>0</v></c>)"
      R"(<c r="D1"><f t="shared" si="7"/><v>0</v></c></row>)"
      R"(<row r="2"><c r="A2"><v>3</v></c><c r="B2"><v>4</v></c><c r="C2"><f t="shared" si="7"/><v>0</v></c>)"
      R"(<c r="D2"><f t="shared" si="7"/><v>0</v></c></row>)"
      R"(<row r="3"><c r="A3"><v>5</v></c><c r="B3"><v>6</v></c><c r="C3"><f t="shared" si="7"/><v>0</v></c>)"
      R"(<c r="D3" t="str"><f t="shared" si="7"/><v>#DIV/0!</v></c></row>)";
  const TWorkbookData Kept = ReadXlsxWorkbook(Package(Cells, ""));
  EXPECT_EQ(Shown(Kept), "A1=1 B1=2 C1=0 D1=0 A2=3 B2=4 C2=0 D2=0 A3=5 B3=6 C3=0 D3=#DIV/0!");
  const TWorkbookData Book = ReadXlsxWorkbook(Package(Cells, Recalc));
  // D1 = 2*1 + 2*10 + 2*100, C2 = 3*1 + 1*10 + 4*100, D3 = 6*1 + 2*10 + 6*100.
  EXPECT_EQ(Shown(Book), "A1=1 B1=2 C1=211 D1=222 A2=3 B2=4 C2=413 D2=424 A3=5 B3=6 C3=615 D3=626");
  const TSheetData& S = *Book.Sheets[0];
  EXPECT_EQ(*S.Formula(1, 3), "A1*$A$1+A$1*10+$B1*100");
  EXPECT_EQ(*S.Formula(3, 4), "B3*$A$1+B$1*10+$B3*100");
  // Written out, every cell has its own text.
  const std::string File = ::testing::TempDir() + "sheetformula_shared.xlsx";
  WriteWorkbookFile(Book, File);
  const TWorkbookData Back = ReadWorkbookFile(File);
  EXPECT_EQ(*Back.Sheets[0]->Formula(2, 4), "B2*$A$1+B$1*10+$B2*100");
}

TEST(SheetFormulas, ReferencesMovedOffTheSheetAreReferenceErrors) {
  // Shared one row down, a reference to the sheet's last row, a range
  // ending there and one on another sheet leave the sheet: #REF!, as a
  // spreadsheet shows them. An absolute reference stays.
  const std::string Cells =
      R"(<row r="1"><c r="A1"><f t="shared" ref="A1:A2" si="0">A1048576+1</f></c>)"
      R"(<c r="B1"><f t="shared" ref="B1:B2" si="1">SUM(C1048575:C1048576)+$A$1048576</f></c>)"
      R"(<c r="C1"><f t="shared" ref="C1:C2" si="2">Rates!A1048576*2</f></c>)"
      R"(<c r="D1"><f t="shared" ref="D1:D2" si="3">$A$1048576+1</f></c></row>)"
      R"(<row r="2"><c r="A2"><f t="shared" si="0"/><v>5</v></c><c r="B2"><f t="shared" si="1"/></c>)"
      R"(<c r="C2"><f t="shared" si="2"/></c><c r="D2"><f t="shared" si="3"/></c></row>)";
  const TWorkbookData Book = ReadXlsxWorkbook(Package(Cells, Recalc));
  EXPECT_EQ(Shown(Book), "A1=1 B1=0 C1=0 D1=1 A2=#REF! B2=#REF! C2=#REF! D2=1");
  const TSheetData& S = *Book.Sheets[0];
  EXPECT_EQ(*S.Formula(2, 1), "#REF!+1");
  EXPECT_EQ(*S.Formula(2, 2), "SUM(#REF!)+$A$1048576");
  EXPECT_EQ(*S.Formula(2, 3), "#REF!*2");
  EXPECT_EQ(*S.Formula(2, 4), "$A$1048576+1");
}

TEST(SheetFormulas, WorkbooksAskingForNothingKeepTheirResults) {
  const std::string Cells = R"(<row r="1"><c r="A1"><f>VLOOKUP(1,B1:C1,2)</f><v>7</v></c><c r="B1"><f>1+1</f><v>3</v></c></row>)";
  const TWorkbookData Book = ReadXlsxWorkbook(Package(Cells, ""));
  EXPECT_EQ(Shown(Book), "A1=7 B1=3");
}

TEST(SheetFormulas, ANameGetsItsValueOnEachSheetItIsUsedOn) {
  // Base names the cell A1 of the sheet it is used on.
  const std::string Book = R"(<definedNames><definedName name="Base">A1</definedName>)"
                           R"(<definedName name="Twice">Base*2</definedName></definedNames>)"
                           R"(<calcPr calcId="124519" fullCalcOnLoad="1"/>)";
  const std::string Data = R"(<row r="1"><c r="A1"><v>10</v></c><c r="B1"><f>Twice+Twice</f></c></row>)";
  const std::string Rates = R"(<row r="1"><c r="A1"><v>0.5</v></c><c r="B1"><f>Twice</f></c><c r="C1"><f>Twice+Base</f></c></row>)";
  const TWorkbookData Read = ReadXlsxWorkbook(Package(Data, Book, "", Rates));
  EXPECT_EQ(Shown(Read, 0), "A1=10 B1=40");
  EXPECT_EQ(Shown(Read, 1), "A1=0,5 B1=1 C1=1,5");
}

TEST(SheetFormulas, ANameKnownAlreadyStillStopsAtTheNestingLimit) {
  // Level_1 goes 17 names deep, as deep as names go: Level_0 one more.
  // Evaluated first, Level_1's value must not let Level_0 pass.
  std::string Book = R"(<definedNames><definedName name="Level_0">Level_1+1</definedName>)";
  for (int I = 1; I < 17; ++I)
    Book += "<definedName name=\"Level_" + std::to_string(I) + "\">Level_" + std::to_string(I + 1) + "+1</definedName>";
  Book += R"(<definedName name="Level_17">1</definedName></definedNames><calcPr calcId="124519" fullCalcOnLoad="1"/>)";
  const std::string Cells = R"(<row r="1"><c r="A1"><f>Level_1</f></c><c r="B1"><f>Level_0</f></c><c r="C1"><f>Level_2+Level_1</f></c></row>)";
  EXPECT_EQ(Shown(ReadXlsxWorkbook(Package(Cells, Book))), "A1=17 B1=(none) C1=33");
}

TEST(SheetFormulas, WrittenResultsAreReadBackAsResults) {
  // The writing library asks every reader to calculate: a workbook whose
  // formulas all carry their results is written without that request, so
  // a formula not evaluated here keeps its result.
  const std::string Cells = R"(<row r="1"><c r="A1"><f>VLOOKUP(1,B1:C1,2)</f><v>7</v></c><c r="B1"><v>1</v></c></row>)";
  const TWorkbookData Read = ReadXlsxWorkbook(Package(Cells, ""));
  const std::string File = ::testing::TempDir() + "sheetformula_written.xlsx";
  WriteWorkbookFile(Read, File);
  EXPECT_EQ(Shown(ReadWorkbookFile(File)), "A1=7 B1=1");
  // One without a result keeps the request, and its formula.
  TWorkbookData Unknown = ReadXlsxWorkbook(Package(R"(<row r="1"><c r="A1"><f>VLOOKUP(1,B1:C1,2)</f></c></row>)", Recalc));
  WriteWorkbookFile(Unknown, File);
  const TWorkbookData Back = ReadWorkbookFile(File);
  EXPECT_EQ(Shown(Back), "A1=(none)");
  EXPECT_EQ(*Back.Sheets[0]->Formula(1, 1), "VLOOKUP(1,B1:C1,2)");
}

TEST(SheetFormulas, FormulasLeftWithoutAValueStayInTheUsedArea) {
  // A column at the right edge not evaluated here, a row at the bottom in a
  // cycle: none of them gets a value, all of them stay in the area.
  const std::string Cells =
      R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>VLOOKUP(1,A1:A2,1)</f></c></row>)"
      R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f>VLOOKUP(2,A1:A2,1)</f></c></row>)"
      R"(<row r="3"><c r="A3"><f>B3+1</f></c><c r="B3"><f>A3+1</f></c></row>)";
  const TWorkbookData Book = ReadXlsxWorkbook(Package(Cells, Recalc));
  EXPECT_EQ(Shown(Book), "A1=1 B1=(none) A2=2 B2=(none) A3=(none) B3=(none)");
  TCellArea Area;
  ASSERT_TRUE(Book.Sheets[0]->UsedArea(Area));
  EXPECT_EQ(CellAreaAddress(Area), "$A$1:$B$3");
  // Formulas alone make an area; a sheet without cells has none.
  TSheetData Only("Only");
  Only.SetFormula(4, 3, "VLOOKUP(1,A1:A2,1)");
  ASSERT_TRUE(Only.UsedArea(Area));
  EXPECT_EQ(CellAreaAddress(Area), "$C$4");
  EXPECT_FALSE(TSheetData("None").UsedArea(Area));
}

// ---- workbooks made to break the calculation (kept as fuzz sample inputs) --

namespace {

TWorkbookData ReadSample(const std::string& Name) {
  std::ifstream F(std::filesystem::path(YUNT_FUZZ_CORPUS_DIR) / "xlsx" / Name, std::ios::binary);
  const std::string Bytes((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(Bytes.empty()) << Name;
  return ReadXlsxWorkbook(Bytes);
}

}  // namespace

TEST(SheetFormulas, RoundingToASubnormalKeepsTheValue) {
  EXPECT_EQ(Shown(ReadSample("formula_round_subnormal.xlsx")), "A1=0 B1=1 C1=1E300 D1=2");
}

TEST(SheetFormulas, FormulasPastTheFormatsLimitsGetNoValueAndLongOnesAreEvaluated) {
  // 1,500 nested parentheses; 4,000 terms; 4,001 signs; 64 levels; 65.
  EXPECT_EQ(Shown(ReadSample("formula_deep_nesting.xlsx")), "A1=(none) B1=4000 C1=-1 D1=2 E1=(none)");
}

TEST(SheetFormulas, NamesWaitingForFormulaCellsKeepWorking) {
  std::string Expected;
  for (int Row = 1; Row <= 2; ++Row)
    for (int Col = 1; Col <= 20; ++Col) {
      Expected += Expected.empty() ? "" : " ";
      Expected += ColumnName(Col) + std::to_string(Row) + "=2";
    }
  EXPECT_EQ(Shown(ReadSample("formula_name_waits.xlsx")), Expected);
}

TEST(SheetFormulas, TextsLongerThanACellHoldsAreValueErrors) {
  const TWorkbookData Book = ReadSample("formula_text_doubling.xlsx");
  const TSheetData& S = *Book.Sheets[0];
  // B1 holds 2 characters, P1 32,768: one past what a cell holds.
  EXPECT_EQ(S.Get(1, 15)->AsString(), std::string(16384, 'x'));
  for (int Col : {16, 17, 29}) {
    ASSERT_NE(S.Get(1, Col), nullptr) << Col;
    EXPECT_EQ(SheetErrorText(S.Get(1, Col)->ErrorCode()), "#VALUE!") << Col;
  }
}

TEST(SheetFormulas, ARangeArgumentCostsWhatItsRangeHolds) {
  // As formula_many_ranges.xlsx, twice as tall: with every range walking
  // every formula of the sheet the work grew with the square of the cells.
  TWorkbookData Book;
  Book.Sheets.push_back(std::make_shared<TSheetData>("Data"));
  TSheetData& S = *Book.Sheets[0];
  S.Set(1, 26, 3.0);
  constexpr int Rows = 40000;
  for (int Row = 1; Row <= Rows; ++Row) S.SetFormula(Row, 1, "SUM(Z1)");
  TCalcCounts Counts;
  CalculateWorkbook(Book, TCalcInput{}, [](const void*, int, int, int) { return false; }, nullptr, &Counts);
  EXPECT_EQ(S.Get(1, 1)->AsDouble(), 3);
  EXPECT_EQ(S.Get(Rows, 1)->AsDouble(), 3);
  // What each cell costs on its own (a few microseconds), not the sheet.
  EXPECT_LT(Counts.Work, 4000LL * Rows);
}

TEST(SheetFormulas, ArrayFormulasTakingRangesElementByElementGetNoValue) {
  // A4 and A5, filled by A3's array formula, keep what the file holds.
  EXPECT_EQ(Shown(ReadSample("formula_array.xlsx")),
            "A1=(none) B1=2 C1=3 D1=(none) E1=(none) F1=6 B2=4 C2=5 A3=(none) A4=0 A5=0 B5=0");
}

TEST(SheetFormulas, NamesUsedOverAndOverAreEvaluatedOnce) {
  // QC a text of 8,190 four-byte characters, QB 400 uses of QC, QA 400 of
  // QB, A1 400 of QA: evaluated at each use, 64 million parses of QC.
  EXPECT_EQ(Shown(ReadSample("formula_name_reuse.xlsx")), "A1=#VALUE!");
}

TEST(SheetFormulas, TextsCopiedPastTheWorkCeilingLeaveTheCellsWithoutValues) {
  // Z1:Z100 hold a 32 KB text; each of A1:A200 sums Z1:Z100 630 times,
  // 2 GB of texts copied for each: past the ceiling on the first.
  const TWorkbookData Book = ReadSample("formula_text_copies.xlsx");
  const TSheetData& S = *Book.Sheets.at(0);
  for (int Row : {1, 100}) {
    ASSERT_NE(S.Get(Row, 26), nullptr) << Row;
    EXPECT_EQ(S.Get(Row, 26)->AsString().size(), 8190u * 4) << Row;
  }
  for (int Row : {1, 2, 200}) EXPECT_EQ(S.Get(Row, 1), nullptr) << Row;
  // The cells left without values are still where the sheet's data is.
  TCellArea Area;
  ASSERT_TRUE(S.UsedArea(Area));
  EXPECT_EQ(CellAreaAddress(Area), "$A$1:$Z$200");
}
