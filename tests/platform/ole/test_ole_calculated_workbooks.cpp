// Workbooks that ask to be calculated when they are opened: the values a
// spreadsheet gives for what is evaluated (error values included), what
// loads empty instead, shared and array formulas, dates, and the work and
// memory a calculation may take, for hostile workbooks and for ordinary
// workbooks of many formulas, which must still come out whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/ole/sheetformula.h"
#include "platform/ole/workbookfiles.h"
#include "tests/platform/ole/workbook_package.h"
#include "tests/support/heap_counter.h"  // the program's operator new

namespace {

std::string Xml(const std::string& Text) {
  std::string Out;
  for (const char C : Text) {
    if (C == '&')
      Out += "&amp;";
    else if (C == '<')
      Out += "&lt;";
    else if (C == '>')
      Out += "&gt;";
    else
      Out += C;
  }
  return Out;
}

std::string Cell(const std::string& Ref, const std::string& Inner, const std::string& Attributes = "") {
  return "<c r=\"" + Ref + "\"" + Attributes + ">" + Inner + "</c>";
}
std::string Number(const std::string& Ref, double V) {
  char Text[32];
  const auto End = std::to_chars(Text, Text + sizeof Text, V).ptr;
  return Cell(Ref, "<v>" + std::string(Text, End) + "</v>");
}
std::string Formula(const std::string& Ref, const std::string& F, const std::string& Attributes = "") {
  return Cell(Ref, "<f>" + Xml(F) + "</f>", Attributes);
}
// The first cell of a shared formula (over Area) and the others sharing it.
std::string SharedFirst(const std::string& Ref, const std::string& Area, int Index, const std::string& F) {
  return Cell(Ref, "<f t=\"shared\" ref=\"" + Area + "\" si=\"" + std::to_string(Index) + "\">" + Xml(F) + "</f>");
}
std::string Sharing(const std::string& Ref, int Index) {
  return Cell(Ref, "<f t=\"shared\" si=\"" + std::to_string(Index) + "\"/>");
}
std::string Row(int R, const std::string& Cells) { return "<row r=\"" + std::to_string(R) + "\">" + Cells + "</row>"; }

const std::string CalcOnLoad = R"(<calcPr fullCalcOnLoad="1"/>)";
const std::string RatesCells = Row(1, Number("A1", 0.5)) + Row(2, Number("A2", 0.25));

TWorkbookData Calculated(const std::string& Cells, const std::string& Names = "", const std::string& Strings = "",
                         const std::string& Rates = RatesCells) {
  return ReadXlsxWorkbook(Package(Cells, Names + CalcOnLoad, Strings, Rates));
}

const Variant* At(const TWorkbookData& Book, const std::string& Ref, int Sheet = 0) {
  TCellArea A;
  if (!ParseCellArea(Ref, A)) return nullptr;
  return Book.Sheets[static_cast<std::size_t>(Sheet)]->Get(A.Top, A.Left);
}

// A value as the checks write it: "" empty, "7" a number (shortest exact
// form), "'ab" a text, "TRUE", "#DIV/0!", "date 45001".
std::string Shown(const Variant* V) {
  if (!V || V->IsEmpty()) return "";
  switch (V->Type()) {
    case varOleStr:
    case varString:
      return "'" + V->AsString();
    case varBoolean:
      return V->AsBoolean() ? "TRUE" : "FALSE";
    case varError:
      return SheetErrorText(V->ErrorCode());
    default: {
      const double D = V->AsDouble();
      char Text[40];
      const auto End = std::to_chars(Text, Text + sizeof Text, D).ptr;
      return (V->Type() == varDate ? "date " : "") + std::string(Text, End);
    }
  }
}
std::string ShownAt(const TWorkbookData& Book, const std::string& Ref, int Sheet = 0) {
  return Shown(At(Book, Ref, Sheet));
}

struct TFormulaCase {
  const char* Formula;
  const char* Value;
};

// Each case's formula in column A of its own row, then each value checked.
void ExpectValues(const std::vector<TFormulaCase>& Cases, const std::string& Inputs, const std::string& Names = "",
                  const std::string& Strings = "") {
  std::string Cells;
  for (std::size_t I = 0; I < Cases.size(); ++I) {
    const int R = static_cast<int>(I) + 1;
    Cells += Row(R, Formula("A" + std::to_string(R), Cases[I].Formula));
  }
  // The inputs sit in rows of their own past the cases, in other columns.
  const TWorkbookData Book = Calculated(Cells + Inputs, Names, Strings);
  for (std::size_t I = 0; I < Cases.size(); ++I)
    EXPECT_EQ(ShownAt(Book, "A" + std::to_string(I + 1)), Cases[I].Value) << "=" << Cases[I].Formula;
}

// H101 1, H102 2, H103 the text "3", H104 TRUE, H105 empty, H106 #N/A,
// H107 "abc", H108 4: past the cases' rows.
const std::string Strings = "<si><t>3</t></si><si><t>abc</t></si>";
std::string InputColumn() {
  return Row(101, Number("H101", 1)) + Row(102, Number("H102", 2)) + Row(103, Cell("H103", "<v>0</v>", " t=\"s\"")) +
         Row(104, Cell("H104", "<v>1</v>", " t=\"b\"")) + Row(106, Cell("H106", "<v>#N/A</v>", " t=\"e\"")) +
         Row(107, Cell("H107", "<v>1</v>", " t=\"s\"")) + Row(108, Number("H108", 4));
}

}  // namespace

TEST(CalculatedWorkbooks, ConstantsAndOperatorsGiveASpreadsheetsValues) {
  ExpectValues({{"3.5", "3.5"},
                {"\"ab\"", "'ab"},
                {"TRUE", "TRUE"},
                {"FALSE", "FALSE"},
                {"#DIV/0!", "#DIV/0!"},
                {"#N/A", "#N/A"},
                {"#REF!", "#REF!"},
                {"1+2*3", "7"},
                {"(1+2)*3", "9"},
                {"7-2-1", "4"},
                {"10/4", "2.5"},
                {"2^3^2", "64"},  // left to right
                {"-2^2", "4"},    // the sign before the power
                {"2^-1", "0.5"},
                {"50%", "0.5"},
                {"200*10%", "20"},
                {"1/0", "#DIV/0!"},
                {"1E3+1", "1001"},
                {"1<2", "TRUE"},
                {"2<=2", "TRUE"},
                {"3>=4", "FALSE"},
                {"1<>1", "FALSE"},
                {"2>1", "TRUE"},
                {"\"a\"=\"A\"", "TRUE"},  // texts compare without case
                {"\"a\"<\"B\"", "TRUE"},
                {"1<\"a\"", "TRUE"},  // numbers before texts before Booleans
                {"\"z\"<FALSE", "TRUE"},
                {"0.1+0.2=0.3", "TRUE"},  // equal to the digits a spreadsheet keeps
                {"0.3<0.1+0.2", "FALSE"},
                {"0.1+0.2<>0.3", "FALSE"},
                {"1+1E-14=1", "FALSE"},
                {"0*-1", "0"},  // no negative zero
                {"ROUND(-0.4,0)&\"\"", "'0"},
                {"\"a\"&1", "'a1"},
                {"1/4&\"\"", "'0.25"},
                {"1/3&\"\"", "'0.333333333333333"},
                {"(0.1+0.2)&\"\"", "'0.3"},
                {"1E+20&\"\"", "'1E+20"},
                {"-0.5&\"\"", "'-0.5"},
                {"TRUE&\"x\"", "'TRUEx"},
                {"\"a\"\"b\"", "'a\"b"},
                {"\"3\"+1", "4"},
                {"\"a\"+1", "#VALUE!"},
                {"1+#N/A", "#N/A"},
                {"#N/A&\"x\"", "#N/A"},
                {"#DIV/0!<1", "#DIV/0!"}},
               "");
}

// Results no double holds are errors, never infinities.
TEST(CalculatedWorkbooks, ResultsPastTheNumbersAreErrors) {
  const TWorkbookData Book =
      Calculated(Row(1, Formula("A1", "10^400") + Formula("B1", "1E308*10") + Formula("C1", "-1E308*10")));
  for (const char* Ref : {"A1", "B1", "C1"}) {
    const Variant* V = At(Book, Ref);
    EXPECT_TRUE(!V || V->Type() == varError) << Ref << " " << Shown(V);
  }
}

TEST(CalculatedWorkbooks, ReferencesOnTheSheetAndOnOthersByName) {
  ExpectValues({{"H101+H102", "3"},
                {"$H$101+H$102+$H102", "5"},
                {"H103+1", "4"},  // a text of a number counts as the number
                {"H104+1", "2"},
                {"H105+1", "1"},  // an empty cell is 0
                {"-H105", "0"},
                {"H105&\"x\"", "'x"},
                {"H105=0", "TRUE"},
                {"H105=\"\"", "TRUE"},
                {"H106+1", "#N/A"},
                {"H107*2", "#VALUE!"},
                {"Rates!A1*2", "1"},
                {"'Rates'!A1+Rates!A2", "0.75"},
                {"SUM(Rates!A1:A2)", "0.75"},
                {"SUM(Rates!$A$1:A2,H101)", "1.75"}},
               InputColumn(), "", Strings);
}

TEST(CalculatedWorkbooks, FunctionsGiveASpreadsheetsValues) {
  ExpectValues({{"SUM(H101:H105)", "3"},  // texts and Booleans of a range are skipped
                {"SUM(H101:H105,H108)", "7"},
                {"SUM(\"3\",1)", "4"},  // given directly they count
                {"SUM(TRUE,1)", "2"},
                {"SUM(\"a\",1)", "#VALUE!"},
                {"SUM(H101:H106)", "#N/A"},
                {"SUM(H105)", "0"},
                {"AVERAGE(H101:H105)", "1.5"},
                {"AVERAGE(1,2,H108)", "2.3333333333333335"},
                {"AVERAGE(H105)", "#DIV/0!"},
                {"AVERAGE(H101:H106)", "#N/A"},
                {"MIN(H101:H105)", "1"},
                {"MAX(H101:H105,H108)", "4"},
                {"MIN(H105)", "0"},
                {"MAX(H107)", "0"},
                {"MIN(-1,H101)", "-1"},
                {"MAX(H101:H106)", "#N/A"},
                {"COUNT(H101:H108)", "3"},  // errors in a range are not counted
                {"COUNT(H101,H107,5)", "2"},
                {"IF(H101>0,\"y\",\"n\")", "'y"},
                {"IF(0,1)", "FALSE"},
                {"IF(H105,1,2)", "2"},
                {"IF(TRUE,1,1/0)", "1"},
                {"IF(FALSE,1/0,2)", "2"},
                {"IF(TRUE,1,VLOOKUP(1,H101:H102,1))", "1"},  // the branch not taken is not needed
                {"IF(\"abc\",1,2)", "#VALUE!"},
                {"IF(H106,1,2)", "#N/A"},
                {"IF(1,H105)", "0"},
                {"ROUND(2.5,0)", "3"},
                {"ROUND(-2.5,0)", "-3"},  // halves away from zero
                {"ROUND(1234.5678,-2)", "1200"},
                {"ROUND(2.675,2)", "2.68"},  // as written, not as the double holds it
                {"ROUND(1.005,2)", "1.01"},
                {"ROUND(-1.005,2)", "-1.01"},
                {"ROUND(\"2.4\",0)", "2"},
                {"ROUND(H107,0)", "#VALUE!"},
                {"ROUND(1/0,1)", "#DIV/0!"},
                {"SUM(IF(H101=1,H108,0),ROUND(MAX(H101:H102)/3,2))", "4.67"},
                {"sum(1,2)", "3"}},
               InputColumn(), "", Strings);
}

// Anything else loads empty, never as a wrong value: other functions, names
// that are not there, ranges where one value is wanted, syntax errors, and
// every formula that needs such a cell.
TEST(CalculatedWorkbooks, WhatIsNotEvaluatedLoadsEmpty) {
  ExpectValues({{"VLOOKUP(1,H101:H102,1)", ""},
                {"_xlfn.CONCAT(\"a\",\"b\")", ""},
                {"Nowhere+1", ""},
                {"Nowhere!A1", ""},
                {"H101:H102+1", ""},
                {"H101:H102", ""},
                {"SUM(H101:H102 H101)", ""},
                {"SUM({1,2})", ""},
                {"1+", ""},
                {"SUM(1,2", ""},
                {"A1+1", ""},  // a formula that loads empty
                {"SUM(A1:A2)+1", ""},
                {"IF(FALSE,1,A1)", ""},
                {"ROUND(1)", ""},
                {"IF(1)", ""}},
               InputColumn(), "", Strings);
}

TEST(CalculatedWorkbooks, CyclesLoadEmpty) {
  const TWorkbookData Book =
      Calculated(Row(1, Formula("A1", "A1+1") + Formula("B1", "C1+1") + Formula("C1", "B1*2") + Formula("D1", "B1+1") +
                            Formula("E1", "SUM(E1:E2)") + Formula("F1", "Rates!B3+1") + Number("G1", 5)) +
                     Row(2, Formula("F2", "G1*2")) +
                     // Cells needed along several roads are no cycle.
                     Row(3, Formula("A3", "SUM(B3:D3)") + Formula("B3", "D3+1") + Formula("C3", "B3+D3") +
                                Formula("D3", "E3") + Number("E3", 5)),
                 "", "", RatesCells + Row(3, Formula("B3", "Data!F1")));
  for (const char* Ref : {"A1", "B1", "C1", "D1", "E1", "F1"}) EXPECT_EQ(ShownAt(Book, Ref), "") << Ref;
  EXPECT_EQ(ShownAt(Book, "B3", 1), "");
  EXPECT_EQ(ShownAt(Book, "F2"), "10");
  EXPECT_EQ(ShownAt(Book, "A3"), "22");
}

TEST(CalculatedWorkbooks, DefinedNamesOfTheWorkbookAndOfASheet) {
  const std::string Names =
      "<definedNames>"
      "<definedName name=\"Rate\">Rates!$A$1</definedName>"
      "<definedName name=\"Rate\" localSheetId=\"0\">Rates!$A$2</definedName>"
      "<definedName name=\"Tax\">0.2</definedName>"
      "<definedName name=\"Col\">Data!$H$101:$H$102</definedName>"
      "<definedName name=\"OnRates\" localSheetId=\"1\">7</definedName>"
      "<definedName name=\"Twice\">Tax*2</definedName>"
      "<definedName name=\"Loop\">Loop+1</definedName>"
      "<definedName name=\"Other\">VLOOKUP(1,Data!$H$101:$H$102,1)</definedName>"
      "</definedNames>";
  const std::string Cells = Row(1, Formula("A1", "Rate*4")) +  // the sheet's own Rate
                            Row(2, Formula("A2", "Tax+1")) + Row(3, Formula("A3", "SUM(Col)")) +
                            Row(4, Formula("A4", "OnRates")) +  // another sheet's name
                            Row(5, Formula("A5", "tax*10")) + Row(6, Formula("A6", "Twice")) +
                            Row(7, Formula("A7", "Loop")) + Row(8, Formula("A8", "Other")) + InputColumn();
  const TWorkbookData Book =
      Calculated(Cells, Names, Strings, RatesCells + Row(3, Formula("B3", "Rate*4") + Formula("C3", "OnRates+1")));
  const char* Expected[] = {"1", "1.2", "3", "", "2", "0.4", "", ""};
  for (int R = 1; R <= 8; ++R) EXPECT_EQ(ShownAt(Book, "A" + std::to_string(R)), Expected[R - 1]) << "A" << R;
  EXPECT_EQ(ShownAt(Book, "B3", 1), "2");  // the workbook's Rate on the other sheet
  EXPECT_EQ(ShownAt(Book, "C3", 1), "8");
}

// Names built on names: each is evaluated once on each sheet; past 17 levels
// they load empty, as a formula nested too deep does.
std::multimap<std::string, TDefinedName> NameSteps(int Levels) {
  std::multimap<std::string, TDefinedName> Names{{"STEP_0", {"Data!$B$1", -1}}};
  for (int I = 1; I <= Levels; ++I)
    Names.insert(
        {"STEP_" + std::to_string(I), {"Step_" + std::to_string(I - 1) + "+Step_" + std::to_string(I - 1), -1}});
  return Names;
}

TEST(CalculatedWorkbooks, NamesBuiltOnNames) {
  std::string Names = "<definedNames>";
  for (const auto& [Name, D] : NameSteps(60))
    Names += "<definedName name=\"" + Name + "\">" + D.Formula + "</definedName>";
  Names += "</definedNames>";
  const TWorkbookData Book = Calculated(
      Row(1, Formula("A1", "Step_16") + Number("B1", 1) + Formula("C1", "Step_17")) + Row(2, Formula("A2", "Step_60")),
      Names, "", RatesCells + Row(3, Formula("A3", "Step_3*2")));
  EXPECT_EQ(ShownAt(Book, "A1"), "65536");
  EXPECT_EQ(ShownAt(Book, "C1"), "");
  EXPECT_EQ(ShownAt(Book, "A2"), "");
  EXPECT_EQ(ShownAt(Book, "A3", 1), "16");
}

TEST(CalculatedWorkbooks, FormulaLengthAndNestingLimits) {
  // "1+1+...+1" of an odd length; "11+1+..." of an even one.
  auto Ones = [](std::size_t Length) {
    std::string F = Length % 2 ? "1" : "11";
    while (F.size() < Length) F += "+1";
    return F;
  };
  auto Nested = [](int Depth) {
    return std::string(static_cast<std::size_t>(Depth), '(') + "1" + std::string(static_cast<std::size_t>(Depth), ')');
  };
  const TWorkbookData Book =
      Calculated(Row(1, Formula("A1", Ones(8191)) + Formula("B1", Ones(8192)) + Formula("C1", Ones(8193)) +
                            Formula("D1", "C1+1")) +
                 Row(2, Formula("A2", Nested(64)) + Formula("B2", Nested(65)) + Formula("C2", "SUM(B2,1)") +
                            Formula("D2", "SUM(" + Nested(63) + ")") + Formula("E2", "SUM(" + Nested(64) + ")")));
  EXPECT_EQ(ShownAt(Book, "A1"), "4096");
  EXPECT_EQ(ShownAt(Book, "B1"), "4106");
  EXPECT_EQ(ShownAt(Book, "C1"), "");
  EXPECT_EQ(ShownAt(Book, "D1"), "");
  EXPECT_EQ(ShownAt(Book, "A2"), "1");
  EXPECT_EQ(ShownAt(Book, "B2"), "");
  EXPECT_EQ(ShownAt(Book, "C2"), "");
  EXPECT_EQ(ShownAt(Book, "D2"), "1");
  EXPECT_EQ(ShownAt(Book, "E2"), "");  // a function's parentheses count too
}

TEST(CalculatedWorkbooks, ATextResultPastTheCellLimitIsValueError) {
  const std::string Strings =
      "<si><t>" + std::string(16384, 'x') + "</t></si><si><t>" + std::string(16383, 'y') + "</t></si>";
  const TWorkbookData Book =
      Calculated(Row(1, Cell("A1", "<v>0</v>", " t=\"s\"") + Cell("B1", "<v>1</v>", " t=\"s\"") +
                            Formula("C1", "A1&B1") + Formula("D1", "A1&A1") + Formula("E1", "D1&\"\"") +
                            Formula("F1", "IF(D1=\"\",1,2)") + Formula("G1", "C1&1")),
                 "", Strings);
  const Variant* C1 = At(Book, "C1");
  ASSERT_TRUE(C1 && C1->StringData());
  EXPECT_EQ(C1->StringData()->size(), 32767u);
  for (const char* Ref : {"D1", "E1", "F1", "G1"}) EXPECT_EQ(ShownAt(Book, Ref), "#VALUE!") << Ref;
}

// One cell of an array formula is evaluated as an ordinary formula; the
// other cells of an area keep what the file holds.
TEST(CalculatedWorkbooks, ArrayFormulasAreEvaluatedInTheirOwnCellOnly) {
  const TWorkbookData Book = Calculated(
      Row(1, Cell("A1", "<f t=\"array\" ref=\"A1\">SUM(H1:H2)</f><v>0</v>") +
                 Cell("B1", "<f t=\"array\" ref=\"B1\">SUM(H1:H2*I1:I2)</f><v>0</v>") +
                 Cell("C1", "<f t=\"array\" ref=\"C1:C2\">H1*2</f><v>0</v>") + Number("H1", 1) + Number("I1", 3)) +
      Row(2, Cell("C2", "<v>77</v>") + Number("H2", 2) + Number("I2", 4)));
  EXPECT_EQ(ShownAt(Book, "A1"), "3");
  EXPECT_EQ(ShownAt(Book, "B1"), "");
  EXPECT_EQ(ShownAt(Book, "C1"), "2");
  EXPECT_EQ(ShownAt(Book, "C2"), "77");
}

TEST(CalculatedWorkbooks, SharedFormulasAreMovedAlong) {
  std::string Cells;
  for (int R = 1; R <= 3; ++R) {
    const std::string N = std::to_string(R);
    Cells +=
        Row(R, (R == 1 ? SharedFirst("A1", "A1:A3", 0, "B1*2+$B$1+Rates!A1+SUM(B1:B2)&\"B1\"") : Sharing("A" + N, 0)) +
                   Number("B" + N, R * 10) + Number("C" + N, R * 100) + Number("D" + N, R * 1000));
  }
  // Over columns, with mixed references.
  Cells += Row(5, SharedFirst("B5", "B5:D5", 1, "B1+B$1+$B1+B$2") + Sharing("C5", 1) + Sharing("D5", 1));
  const TWorkbookData Book = Calculated(Cells);
  EXPECT_EQ(ShownAt(Book, "A1"), "'60.5B1");    // 20 + 10 + 0.5 + 30
  EXPECT_EQ(ShownAt(Book, "A2"), "'100.25B1");  // 40 + 10 + 0.25 + 50
  EXPECT_EQ(ShownAt(Book, "A3"), "'100B1");     // 60 + 10 + 0 + 30 (B4 empty)
  EXPECT_EQ(ShownAt(Book, "B5"), "50");         // 10 + 10 + 10 + 20
  EXPECT_EQ(ShownAt(Book, "C5"), "410");        // 100 + 100 + 10 + 200
  EXPECT_EQ(ShownAt(Book, "D5"), "4010");       // 1000 + 1000 + 10 + 2000
  EXPECT_EQ(Book.Sheets[0]->Formula(2, 1).value_or("none"), "B2*2+$B$1+Rates!A2+SUM(B2:B3)&\"B1\"");
}

// A reference moved past the sheet's last row or column is #REF!, as a
// spreadsheet shows it; absolute references stay where they are.
TEST(CalculatedWorkbooks, ASharedReferenceMovedOffTheSheetIsRefError) {
  const TWorkbookData Book = Calculated(
      Row(1, SharedFirst("XFC1", "XFC1:XFD1", 0, "XFD2+1") + Sharing("XFD1", 0)) +
      Row(1048575, SharedFirst("A1048575", "A1048575:A1048576", 1, "E1048576+1") +
                       SharedFirst("B1048575", "B1048575:B1048576", 2, "SUM(F1048575:F1048576)") +
                       SharedFirst("C1048575", "C1048575:C1048576", 3, "$D$1048576+1") + Number("D1048576", 5)) +
      Row(1048576, Sharing("A1048576", 1) + Sharing("B1048576", 2) + Sharing("C1048576", 3)));
  const char* Expected[][2] = {{"XFC1", "1"},     {"XFD1", "#REF!"},     {"A1048575", "1"}, {"A1048576", "#REF!"},
                               {"B1048575", "0"}, {"B1048576", "#REF!"}, {"C1048575", "6"}, {"C1048576", "6"}};
  for (const auto& E : Expected) EXPECT_EQ(ShownAt(Book, E[0]), E[1]) << E[0];
}

// One longer than a formula may be is moved to no cell: they all load empty,
// and the workbook written from them holds their values only.
TEST(CalculatedWorkbooks, ASharedFormulaPastTheLimitLeavesEveryCellEmpty) {
  std::string Long = "B1";
  while (Long.size() <= 8192) Long += "+1";
  const TWorkbookData Book =
      Calculated(Row(1, SharedFirst("A1", "A1:A3", 0, Long) + Number("B1", 1) + Formula("C1", "A2+1")) +
                 Row(2, Sharing("A2", 0)) + Row(3, Sharing("A3", 0) + Number("B3", 9)));
  for (const char* Ref : {"A1", "A2", "A3", "C1"}) EXPECT_EQ(ShownAt(Book, Ref), "") << Ref;
  EXPECT_FALSE(Book.Sheets[0]->Formula(2, 1));
  const std::string File = ::testing::TempDir() + "calculated_longshared.xlsx";
  WriteWorkbookFile(Book, File);
  const TWorkbookData Back = ReadWorkbookFile(File);
  std::remove(File.c_str());
  EXPECT_FALSE(Back.Sheets[0]->HasFormula(2, 1));
  EXPECT_FALSE(Back.Sheets[0]->HasFormula(3, 1));
  EXPECT_EQ(ShownAt(Back, "B3"), "9");
}

TEST(CalculatedWorkbooks, WithoutAskingFormulasKeepTheirSavedResults) {
  const std::string Cells =
      Row(1, Cell("A1", "<f>1+1</f><v>5</v>") + Cell("B1", "<f>\"a\"&amp;\"b\"</f><v>zz</v>", " t=\"str\"") +
                 Cell("C1", "<f>TRUE</f><v>0</v>", " t=\"b\"") + Cell("D1", "<f>1/0</f><v>#N/A</v>", " t=\"e\"") +
                 Cell("E1", "<f>VLOOKUP(1,A1:A2,1)</f><v>3</v>"));
  struct {
    const char* CalcPr;
    const char* Values;
  } Cases[] = {{"", "5 'zz FALSE #N/A 3"},
               {R"(<calcPr calcId="191029"/>)", "5 'zz FALSE #N/A 3"},
               {R"(<calcPr fullCalcOnLoad="0"/>)", "5 'zz FALSE #N/A 3"},
               {R"(<calcPr fullCalcOnLoad="false"/>)", "5 'zz FALSE #N/A 3"},
               {R"(<calcPr fullCalcOnLoad="1"/>)", "2 'ab TRUE #DIV/0! "},
               {R"(<calcPr fullCalcOnLoad="true"/>)", "2 'ab TRUE #DIV/0! "}};
  for (const auto& Case : Cases) {
    const TWorkbookData Book = ReadXlsxWorkbook(Package(Cells, Case.CalcPr));
    std::string Values;
    for (const char* Ref : {"A1", "B1", "C1", "D1", "E1"}) Values += (Values.empty() ? "" : " ") + ShownAt(Book, Ref);
    EXPECT_EQ(Values, Case.Values) << Case.CalcPr;
  }
}

TEST(CalculatedWorkbooks, TheUsedAreaHoldsFormulasWithoutValues) {
  const TWorkbookData Book =
      Calculated(Row(1, Number("A1", 1) + Formula("C1", "VLOOKUP(1,A1:A2,1)")) + Row(4, Formula("B4", "A1+")));
  TCellArea Area;
  ASSERT_TRUE(Book.Sheets[0]->UsedArea(Area));
  EXPECT_EQ(CellAreaAddress(Area), "$A$1:$C$4");
}

TEST(CalculatedWorkbooks, ResultsInDateCellsAreDates) {
  const std::string Styles =
      R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/></numFmts>)"
      R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/>)"
      R"(<xf numFmtId="164" applyNumberFormat="1"/></cellXfs></styleSheet>)";
  const std::string Cells =
      Row(1, Cell("A1", "<v>45000</v>", " s=\"1\"") + Formula("B1", "A1+1", " s=\"1\"") +
                 Formula("C1", "A1+2", " s=\"2\"") + Formula("D1", "A1+1") + Formula("E1", "MAX(A1:A2)", " s=\"1\""));
  const TWorkbookData Book = ReadXlsxWorkbook(Package(Cells, CalcOnLoad, "", RatesCells, Styles));
  EXPECT_EQ(ShownAt(Book, "A1"), "date 45000");
  EXPECT_EQ(ShownAt(Book, "B1"), "date 45001");
  EXPECT_EQ(ShownAt(Book, "C1"), "date 45002");
  EXPECT_EQ(ShownAt(Book, "D1"), "45001");
  EXPECT_EQ(ShownAt(Book, "E1"), "date 45000");
}

// The work and memory of a calculation. Work is counted in units of about a
// nanosecond: a formula cell may spend a few microseconds of its own and
// the workbook about a tenth of a second more, whatever the file holds.
// The workbooks are built in memory as the reader builds them.
namespace {

struct TBook {
  TWorkbookData Data;
  TSheetData& Sheet;
  TBook() : Sheet(*Data.Sheets.emplace_back(std::make_shared<TSheetData>("Data"))) {}
  // Formula F in Count rows of column A from row 1, written out in each or
  // shared; {n} stands for the row.
  void Column(int Count, const std::string& F, bool Shared, int Col = 1) {
    auto At = [&](int R) {
      std::string T = F;
      for (std::size_t P; (P = T.find("{n}")) != std::string::npos;) T.replace(P, 3, std::to_string(R));
      for (std::size_t P; (P = T.find("{n+1}")) != std::string::npos;) T.replace(P, 5, std::to_string(R + 1));
      return T;
    };
    const int Index = Shared ? Sheet.AddSharedFormula(1, Col, At(1)) : -1;
    for (int R = 1; R <= Count; ++R) {
      if (Shared)
        Sheet.ShareFormula(R, Col, Index);
      else
        Sheet.SetFormula(R, Col, At(R));
    }
  }
  void Numbers(int Count, int Col, double (*Value)(int R)) {
    for (int R = 1; R <= Count; ++R) Sheet.Set(R, Col, Variant(Value(R)));
  }
};

struct TRun {
  TCalcCounts Counts;
  std::size_t HeldBytes = 0;  // the most the heap held beyond its start
  int Valued = 0, Formulas = 0;
};

TRun CountedRun(TWorkbookData& Book, const std::string& What, const TCalcInput& Input = {}) {
  TRun Run;
  const std::size_t Start = heap_counter::Live;
  heap_counter::Peak = Start;
  CalculateWorkbook(
      Book, Input, [](const void*, int, int, int) { return false; }, nullptr, &Run.Counts);
  Run.HeldBytes = heap_counter::Peak - Start;
  for (const TSheetRef& Sheet : Book.Sheets)
    Sheet->ForEachFormula([&](int R, int C) {
      ++Run.Formulas;
      Run.Valued += Sheet->Get(R, C) != nullptr;
    });
  std::cout << What << ": work " << Run.Counts.Work << ", held " << Run.HeldBytes << " bytes, " << Run.Valued << " of "
            << Run.Formulas << " formulas valued" << (Run.Counts.PastCeiling ? ", past the ceiling" : "") << "\n";
  return Run;
}

// What a hostile workbook may spend: a few microseconds a formula cell and
// a tenth of a second more, with room to spare.
long long WorkBound(int FormulaCells) { return FormulaCells * 10'000LL + 200'000'000LL; }

double RowNumber(int R) { return R; }

std::string Ones(std::size_t Length, std::string F = "1") {
  while (F.size() + 2 <= Length) F += "+1";
  return F;
}

}  // namespace

// A shared formula past the length limit is neither moved nor tokenized:
// megabytes of it cost about nothing, however many cells share it.
TEST(CalculatedWorkbookBounds, ASharedFormulaOfMegabytesCostsNothing) {
  struct {
    std::size_t Length;
    int Cells;
  } Cases[] = {{16u << 20, 2}, {1u << 20, 201}};
  for (const auto& Case : Cases) {
    TBook Book;
    Book.Column(Case.Cells, Ones(Case.Length), true);
    const TRun Run =
        CountedRun(Book.Data, std::to_string(Case.Length) + " characters in " + std::to_string(Case.Cells) + " cells");
    EXPECT_EQ(Run.Valued, 0);
    EXPECT_LT(Run.Counts.Work, 10'000'000);
    EXPECT_LT(Run.HeldBytes, std::size_t(1) << 20);
  }
}

// Sixteen levels of names, each used twice by the next, cost their number.
TEST(CalculatedWorkbookBounds, NamesBuiltOnNamesAreEvaluatedOnceEach) {
  TBook Book;
  Book.Sheet.Set(1, 2, Variant(1.0));
  Book.Column(1000, "Step_16+{n}", false);
  TCalcInput Input;
  Input.Names = NameSteps(16);
  const TRun Run = CountedRun(Book.Data, "1,000 cells using 16 levels of names", Input);
  EXPECT_EQ(Run.Valued, 1000);
  EXPECT_EQ(Book.Sheet.Get(1000, 1)->AsDouble(), 65536 + 1000);
  EXPECT_LT(Run.Counts.Work, 1000 * 10'000);
}

// Each cell waits for the next: none holds a parsed formula while it waits.
TEST(CalculatedWorkbookBounds, CellsWaitingForOthersHoldLittle) {
  for (const bool Shared : {true, false}) {
    const int Count = 1501;
    TBook Book;
    Book.Column(Count, Ones(8182, "A{n+1}"), Shared);
    const TRun Run = CountedRun(Book.Data, Shared ? "1,501 sharing cells each waiting" : "1,501 cells each waiting");
    EXPECT_LT(Run.HeldBytes, std::size_t(64) << 20);
    EXPECT_LE(Run.Counts.Work, WorkBound(Count));
    // What has a value has the right one: each cell adds its ones to the next.
    double Below = 0;
    for (int R = Count; R >= 1; --R) {
      const std::optional<AnsiString> F = Book.Sheet.Formula(R, 1);
      ASSERT_TRUE(F);
      Below += static_cast<double>(std::count(F->begin(), F->end(), '+'));
      if (const Variant* V = Book.Sheet.Get(R, 1)) {
        EXPECT_EQ(V->AsDouble(), Below) << "A" << R;
      }
    }
  }
}

TEST(CalculatedWorkbookBounds, LongFormulasOfThousandsOfCellsStopAtTheCeiling) {
  std::string References = "B1";
  while (References.size() + 3 <= 8191) References += "+B1";
  struct {
    const char* What;
    std::string Text;
    int Cells;
    bool Shared;
    double Value;
  } Cases[] = {{"8,191 characters shared by 11,001 cells", Ones(8191), 11001, true, 4096},
               {"2,730 references shared by 11,001 cells", References, 11001, true, 0},
               {"2,000 formulas of 8,191 characters", Ones(8191), 2000, false, 4096}};
  for (const auto& Case : Cases) {
    TBook Book;
    Book.Column(Case.Cells, Case.Text, Case.Shared);
    const TRun Run = CountedRun(Book.Data, Case.What);
    EXPECT_LE(Run.Counts.Work, WorkBound(Case.Cells)) << Case.What;
    EXPECT_EQ(Run.Valued < Run.Formulas, Run.Counts.PastCeiling) << Case.What;
    Book.Sheet.ForEach([&](int R, int, const Variant& V) { EXPECT_EQ(V.AsDouble(), Case.Value) << "A" << R; });
  }
}

// Texts built, copied and compared are work too: thousands of cells each
// joining a long text hold what the work allows, not every result.
TEST(CalculatedWorkbookBounds, LongTextsBuiltByThousandsOfCellsAreBounded) {
  const int Count = 20000;
  TBook Book;
  Book.Sheet.Set(1, 3, Variant(std::string(16000, 'x')));
  Book.Column(Count, "IF($C$1&$C$1=$C$1,1,$C$1&$C$1)", true);
  const TRun Run = CountedRun(Book.Data, "20,000 cells of 32,000-character texts");
  EXPECT_LE(Run.Counts.Work, WorkBound(Count));
  EXPECT_LT(Run.HeldBytes, std::size_t(256) << 20);
}

// Ordinary workbooks of many formulas come out whole, each within its
// cells' own shares of work.
namespace {

// B{n} in a formula of some 170 characters that a row of a report may
// hold: conditions, functions and references of the row.
std::string LongRowFormula() {
  std::string F = "IF(B{n}>0,ROUND(B{n}+0*(MAX(B{n},1)+MIN(B{n},1)";
  while (F.size() < 150) F += "+B{n}*2";
  return F + "),0),0)";
}

struct TOrdinary {
  const char* What;
  int Rows;
  void (*Build)(TBook& B, int Rows);
  double (*Value)(int R, int Rows);  // of A{R}
};
const TOrdinary OrdinaryCases[] = {
    {"200,000 rows of =B{n}*2+1", 200000,
     [](TBook& B, int Rows) {
       B.Column(Rows, "B{n}*2+1", false);
       B.Numbers(Rows, 2, RowNumber);
     },
     [](int R, int) { return 2.0 * R + 1; }},
    {"200,000 rows sharing =B1*2+1", 200000,
     [](TBook& B, int Rows) {
       B.Column(Rows, "B{n}*2+1", true);
       B.Numbers(Rows, 2, RowNumber);
     },
     [](int R, int) { return 2.0 * R + 1; }},
    {"50,000 rows of =B{n}+1, B{n} =C{n}*2", 50000,
     [](TBook& B, int Rows) {
       B.Column(Rows, "B{n}+1", false);
       B.Column(Rows, "C{n}*2", false, 2);
       B.Numbers(Rows, 3, RowNumber);
     },
     [](int R, int) { return 2.0 * R + 1; }},
    {"20,000 rows of running totals bottom-up", 20000,
     [](TBook& B, int Rows) {
       B.Column(Rows, "A{n+1}+B{n}", false);
       B.Numbers(Rows, 2, [](int) { return 1.0; });
     },
     [](int R, int Rows) { return static_cast<double>(Rows - R + 1); }},
    {"20,000 rows of running totals top-down", 20000,
     [](TBook& B, int Rows) {
       B.Sheet.SetFormula(1, 1, "B1");
       for (int R = 2; R <= Rows; ++R) B.Sheet.SetFormula(R, 1, "A" + std::to_string(R - 1) + "+B" + std::to_string(R));
       B.Numbers(Rows, 2, [](int) { return 1.0; });
     },
     [](int R, int) { return static_cast<double>(R); }},
    // A formula of its own of some 170 characters brings the work its
    // text costs; a shared one is read once for all its cells.
    {"30,000 rows of a formula of some 170 characters", 30000,
     [](TBook& B, int Rows) {
       B.Column(Rows, LongRowFormula(), false);
       B.Numbers(Rows, 2, RowNumber);
     },
     [](int R, int) { return static_cast<double>(R); }},
    {"60,000 rows sharing a formula of some 170 characters", 60000,
     [](TBook& B, int Rows) {
       B.Column(Rows, LongRowFormula(), true);
       B.Numbers(Rows, 2, RowNumber);
     },
     [](int R, int) { return static_cast<double>(R); }},
    {"a SUM over 100,000 cells", 100000,
     [](TBook& B, int Rows) {
       B.Sheet.SetFormula(1, 1, "SUM(B1:B" + std::to_string(Rows) + ")");
       B.Numbers(Rows, 2, RowNumber);
     },
     [](int, int Rows) { return Rows * (Rows + 1.0) / 2; }},
    {"100,000 rows of shares of their total", 100000,
     [](TBook& B, int Rows) {
       B.Column(Rows, "B{n}/$C$1", true);
       B.Numbers(Rows, 2, RowNumber);
       B.Sheet.SetFormula(1, 3, "SUM(B1:B" + std::to_string(Rows) + ")");
     },
     [](int R, int Rows) { return R / (Rows * (Rows + 1.0) / 2); }},
};

class OrdinaryWorkbooks : public ::testing::TestWithParam<TOrdinary> {};

}  // namespace

TEST_P(OrdinaryWorkbooks, ComeOutWhole) {
  const TOrdinary& Case = GetParam();
  {
    TBook Book;
    Case.Build(Book, Case.Rows);
    const TRun Run = CountedRun(Book.Data, Case.What);
    EXPECT_FALSE(Run.Counts.PastCeiling) << Case.What;
    EXPECT_EQ(Run.Valued, Run.Formulas) << Case.What;
    int Wrong = 0;
    for (int R = 1; R <= Case.Rows; ++R) {
      if (!Book.Sheet.HasFormula(R, 1)) continue;
      const Variant* V = Book.Sheet.Get(R, 1);
      Wrong += !V || V->AsDouble() != Case.Value(R, Case.Rows);
    }
    EXPECT_EQ(Wrong, 0) << Case.What;
  }
}

INSTANTIATE_TEST_SUITE_P(ManyFormulas, OrdinaryWorkbooks, ::testing::ValuesIn(OrdinaryCases));
