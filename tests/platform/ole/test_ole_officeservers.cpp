// The spreadsheet server's own rules, seen through automation: used areas,
// range values in and out, sheet names, indexes and closing with changes.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/ole/comobj.h"
#include "platform/ole/officeservers.h"
#include "platform/rtl/sysutils.h"

namespace {

AnsiString Str(const Variant& V) { return VarToStr(V); }

// Assigns a new server to Excel so the caller can Quit it later, adds one workbook and returns
// that workbook's active sheet.
Variant NewSheet(Variant& Excel) {
  Excel = CreateExcelApplication();
  return Excel.OlePropertyGet("WorkBooks").OleFunction("Add").OlePropertyGet("ActiveSheet");
}

// Only EOleException is caught, so any other exception still fails the test; callers look for a
// phrase inside the returned message.
std::string ErrorOf(const std::function<void()>& Run) {
  try {
    Run();
  } catch (const EOleException& E) {
    return E.Message;
  }
  return "no error";
}

}  // namespace

TEST(SpreadsheetServer, UsedAreasAndRangeValues) {
  Variant Excel;
  const Variant Sheet = NewSheet(Excel);
  auto Used = [&] { return Str(Sheet.OlePropertyGet("UsedRange").OlePropertyGet("Address")); };
  EXPECT_EQ(Used(), "$A$1");  // an empty sheet
  Sheet.OlePropertyGet("Range", "C3").OlePropertySet("Value", "x");
  EXPECT_EQ(Used(), "$C$3");
  EXPECT_EQ(Str(Sheet.OlePropertyGet("Range", "$C$3").OlePropertyGet("Value")), "x");

  // An array from 0 fills the range from its first element; a larger one is
  // cut to the range.
  Variant A = VarArrayCreate({0, 2, 0, 2}, varVariant);
  for (int I = 0; I <= 2; ++I)
    for (int J = 0; J <= 2; ++J) A.PutElement(IntToStr(I * 10 + J), I, J);
  Sheet.OlePropertyGet("Range", "B2:C3").OlePropertySet("Value", A);
  EXPECT_EQ(Used(), "$B$2:$C$3");
  // The array read back starts at 1 whatever the written one started at. So element (1, 1) is the
  // empty A1, (2, 2) is B2 and (3, 3) is C3.
  const Variant Back = Sheet.OlePropertyGet("Range", "A1:C3").OlePropertyGet("Value");
  ASSERT_EQ(VarArrayDimCount(Back), 2);
  EXPECT_EQ(VarArrayLowBound(Back, 1), 1);
  EXPECT_EQ(VarArrayHighBound(Back, 2), 3);
  EXPECT_TRUE(VarIsEmpty(Back.GetElement(1, 1)));
  EXPECT_EQ(Str(Back.GetElement(2, 2)), "0");
  EXPECT_EQ(Str(Back.GetElement(3, 3)), "11");  // C3's "x" was written over
  // An empty element clears its cell; one value fills the whole range.
  Variant Clear = VarArrayCreate({1, 1, 1, 2}, varVariant);
  // Both elements are empty, so B2 and C2 are cleared. The used area shrinks to row 3 alone.
  Sheet.OlePropertyGet("Range", "B2:C2").OlePropertySet("Value", Clear);
  EXPECT_EQ(Used(), "$B$3:$C$3");
  // A single value is copied into all four cells. The used area then reaches from B3 to F6, taking
  // in the empty rows and columns between.
  Sheet.OlePropertyGet("Range", "E5:F6").OlePropertySet("Value", 2.5);
  EXPECT_EQ(Used(), "$B$3:$F$6");
  EXPECT_DOUBLE_EQ(Sheet.OlePropertyGet("Range", "F6").OlePropertyGet("Value").AsDouble(), 2.5);

  // Row 0, a column past XFD, a row past 1048576, the column after the row, a colon with nothing
  // after it, and no address at all.
  for (const char* Bad : {"A0", "XFE1", "A1048577", "1A", "A1:", ""}) {
    SCOPED_TRACE(Bad);
    EXPECT_NE(ErrorOf([&] { Sheet.OlePropertyGet("Range", Bad); }).find("is not a range"), std::string::npos);
  }
  Excel.OleProcedure("Quit");
}

TEST(SpreadsheetServer, SheetsNamesAndClosing) {
  Variant Excel;
  const Variant Sheet = NewSheet(Excel);
  const Variant Book = Excel.OlePropertyGet("ActiveWorkBook");
  const Variant Added = Book.OlePropertyGet("WorkSheets").OleFunction("Add");
  // The added sheet is numbered after the existing one and becomes the active sheet.
  EXPECT_EQ(Str(Added.OlePropertyGet("Name")), "Sheet2");
  EXPECT_EQ(Str(Book.OlePropertyGet("ActiveSheet").OlePropertyGet("Name")), "Sheet2");
  // A lookup by name ignores case.
  EXPECT_EQ(Str(Book.OlePropertyGet("Sheets", "sheet1").OlePropertyGet("Name")), "Sheet1");
  // Only two sheets exist, so index 3 is out of range.
  EXPECT_NE(ErrorOf([&] { Book.OlePropertyGet("Sheets", 3); }), "no error");
  struct {
    const char* Name;
    const char* Why;
  } Names[] = {{"", "cannot be empty"},
               {"01234567890123456789012345678901", "at most 31 characters"},
               {"a[1]", "cannot hold"},
               {"'quoted'", "apostrophe"},
               {"SHEET1", "already there"}};
  for (const auto& N : Names) {
    SCOPED_TRACE(N.Name);
    EXPECT_NE(ErrorOf([&] { Added.OlePropertySet("Name", N.Name); }).find(N.Why), std::string::npos);
  }
  Added.OlePropertySet("Name", "Тридцать один символ в имени ли");  // 31 characters, not bytes
  EXPECT_EQ(Str(Added.OlePropertyGet("Name")), "Тридцать один символ в имени ли");

  // A new workbook has no file to save to; closing with changes saves to
  // the file it was saved as.
  EXPECT_NE(ErrorOf([&] { Book.OleProcedure("Save"); }).find("has no file yet"), std::string::npos);
  // Any file left from an earlier run is removed, so that the save starts from nothing.
  const std::string File = ::testing::TempDir() + "officeservers_closing.xlsx";
  std::remove(File.c_str());
  Sheet.OlePropertyGet("Range", "A1").OlePropertySet("Value", "one");
  Book.OleProcedure("SaveAs", File);
  // Saved goes back to false as soon as a cell changes.
  EXPECT_TRUE(Book.OlePropertyGet("Saved").AsBoolean());
  Sheet.OlePropertyGet("Range", "A1").OlePropertySet("Value", "two");
  EXPECT_FALSE(Book.OlePropertyGet("Saved").AsBoolean());
  // With SaveChanges the workbook is written to its SaveAs file and then closed, leaving no
  // workbooks open.
  Book.OleProcedure("Close", NamedParm("SaveChanges", true));
  EXPECT_EQ(Excel.OlePropertyGet("WorkBooks").OlePropertyGet("Count").AsInteger(), 0);
  // Reopening shows "two", which proves the close saved the change rather than discarding it.
  const Variant Again = Excel.OlePropertyGet("WorkBooks").OleFunction("Open", File);
  EXPECT_EQ(Str(Again.OlePropertyGet("Sheets", 1).OlePropertyGet("Range", "A1").OlePropertyGet("Value")), "two");
  Excel.OleProcedure("Quit");
  std::remove(File.c_str());
}
