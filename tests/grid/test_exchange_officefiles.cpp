// Spreadsheet and document exchange against the platform's own servers:
// real files written and read back through the grid's calls (a dropped file
// included), checked by readers that are not ours (python3's openpyxl for
// workbooks, python-docx for documents), and the reports for files that
// are not what they should be.
#include <cstdio>
#include <filesystem>
#include <span>

#include "exchange_fixture.h"
#include "grid/vzvdd.h"
#include "platform/forms/forms.h"
#include "platform/forms/oledesktop.h"
#include "platform/ole/comobj.h"
#include "platform/ole/officeservers.h"
#include "platform/ole/workbookfiles.h"
#include "platform/ole/ziparchive.h"
#include "platform/rtl/classes_strings.h"
#include "platform/rtl/sysutils.h"

namespace {

using TTable = std::vector<std::vector<AnsiString>>;

// What office_readers.py beside this file prints: Debian's own readers
// (python3's openpyxl for workbooks, python-docx for documents).
std::string Readers(const std::string& Args) {
  const std::string Command = "/usr/bin/python3 '" + (std::filesystem::path(YUNT_GRID_TESTS_DIR) / "office_readers.py").string() + "' " + Args + " 2>&1";
  std::string Out;
  FILE* P = popen(Command.c_str(), "r");
  if (!P) {
    ADD_FAILURE() << "cannot run " << Command;
    return Out;
  }
  char Buf[4096];
  std::size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, P)) > 0) Out.append(Buf, N);
  EXPECT_EQ(pclose(P), 0) << Out;
  return Out;
}

std::string WorkbookDump(const std::string& File) { return Readers("workbook '" + File + "'"); }
std::string DocumentDump(const std::string& File) { return Readers("document '" + File + "'"); }

class OfficeFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // Other tests may have taken the servers out of the registry.
    RegisterOleServer(ExcelProgID, CreateExcelApplication);
    RegisterOleServer(WordProgID, CreateWordApplication);
  }
  TRecordingGrid G{nullptr};
};

// A file that is not what it should be, and why it is refused.
struct TBadFile {
  const char* Name;
  std::string Content;
  const char* Why;
};
// The start of a compound document (the binary office formats' container)
// with nothing behind it.
const std::string CompoundHead = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0');

// The files a directory holds, scratch files of failed writes included.
std::vector<std::string> FilesIn(const std::string& Dir) {
  std::vector<std::string> Out;
  for (const auto& E : std::filesystem::directory_iterator(Dir)) Out.push_back(E.path().filename().string());
  std::sort(Out.begin(), Out.end());
  return Out;
}

}  // namespace

TEST_F(OfficeFiles, WorkbookRoundTripAndAnIndependentReader) {
  FillCells(G, {{"Имя", "Код", "скрыт", "Сумма"},
           {"Иванов И.И.", "007", "x", "1.50"},
           {"две\nстроки", "", "y", "-0"},
           {"", "=1+2", "z", " пробел "}});
  G.HideColumn(2);
  const std::string File = ScratchName(".xls");
  G.SaveToXLS(File);
  const TTable Visible = {{"Имя", "Код", "Сумма"},
                          {"Иванов И.И.", "007", "1.50"},
                          {"две\nстроки", "", "-0"},
                          {"", "=1+2", " пробел "}};

  TRecordingGrid Back(nullptr);
  Back.LoadFromXLS(File);
  EXPECT_EQ(CellTexts(Back), Visible);
  EXPECT_EQ(Back.Loaded, 1);

  // Texts stay texts (no number or formula is made of them); empty cells
  // are not written.
  EXPECT_EQ(WorkbookDump(File),
            "sheet Sheet1 active\n"
            "Имя|Код|Сумма\n"
            "Иванов И.И.|007|1.50\n"
            "две\\nстроки|~|-0\n"
            "~|=1+2| пробел \n");
  // The text with a line break shows both lines, in a row tall enough.
  EXPECT_EQ(Readers("wrapped '" + File + "'"), "A3:30.0\n");
}

TEST_F(OfficeFiles, TextsLikeTheFilesEscapesComeBackAsTheyWere) {
  // The file writes characters XML cannot hold as "_xHHHH_": a text that
  // holds such a sequence itself must not read back as that character.
  const TTable Cells = {{"_x0041_", "a_x0041_b_x00", "tab\tctl\x01\x1F", "_x005F_"}};
  FillCells(G, Cells);
  const std::string File = ScratchName(".xlsx");
  G.SaveToXLS(File);
  TRecordingGrid Back(nullptr);
  Back.LoadFromXLS(File);
  EXPECT_EQ(CellTexts(Back), Cells);
}

TEST_F(OfficeFiles, NamedSheetsKeepTheWorkbooksOtherSheets) {
  const std::string File = ScratchName(".xlsx");
  FillCells(G, {{"a1", "b1"}, {"a2", "b2"}});
  G.SaveToXLSSheet(File, "Первый");
  FillCells(G, {{"second"}});
  G.SaveToXLSSheet(File, "Второй");
  FillCells(G, {{"again", "x"}});
  G.SaveToXLSSheet(File, "Первый");  // an existing sheet is written over

  const auto Sheets = G.GetXLSSheets(File);
  EXPECT_EQ(Sheets->GetCommaText(), "Первый,Второй");
  TRecordingGrid Back(nullptr);
  Back.LoadFromXLSSheet(File, "Второй");
  EXPECT_EQ(CellTexts(Back), (TTable{{"second"}}));
  Back.LoadFromXLSSheet(File, "Первый");
  EXPECT_EQ(CellTexts(Back), (TTable{{"again", "x"}, {"a2", "b2"}}));
  EXPECT_EQ(RaisedMessage([&] { Back.LoadFromXLSSheet(File, "Третий"); }), "Excel worksheet Третий not found");
  EXPECT_EQ(Back.Loaded, 3);
  // The sheet added last is the active one.
  Back.LoadFromXLS(File);
  EXPECT_EQ(CellTexts(Back), (TTable{{"second"}}));
  EXPECT_EQ(WorkbookDump(File), "sheet Первый\nagain|x\na2|b2\nsheet Второй active\nsecond\n");
}

TEST_F(OfficeFiles, AWorkbookWrittenElsewhereWithFormulasAndErrors) {
  // A package as another program writes it: shared texts, formulas with
  // their number and Boolean results, an error value and a sparse used area.
  const std::string File = ScratchName(".xlsx");
  {
    TZipWriter Z(File);
    Z.Add("[Content_Types].xml",
          R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)"
          R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
          R"(<Override PartName="/xl/worksheets/s1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
          R"(<Override PartName="/xl/strings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>)");
    Z.Add("_rels/.rels",
          R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    Z.Add("xl/_rels/workbook.xml.rels",
          R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="a" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/s1.xml"/>)"
          R"(<Relationship Id="b" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/strings.xml"/>)"
          R"(<Relationship Id="c" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
    Z.Add("xl/styles.xml",
          R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
          R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy\ hh:mm"/><numFmt numFmtId="165" formatCode="&quot;day&quot;0.00"/></numFmts>)"
          R"(<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>)");
    Z.Add("xl/workbook.xml",
          R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
          R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
          R"(<sheet name="Data" sheetId="1" r:id="a"/></sheets></workbook>)");
    Z.Add("xl/strings.xml",
          R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
          R"(<si><t>plain</t></si><si><r><t>rich </t></r><r><t>text_x000A_line</t></r><rPh><t>ignored</t></rPh></si></sst>)");
    Z.Add("xl/worksheets/s1.xml",
          R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
          R"(<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2"><f>1+2</f><v>3</v></c><c r="D2" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="E2" s="1"><v>45292</v></c></row>)"
          R"(<row r="4"><c r="B4" t="s"><v>1</v></c><c r="C4" t="b"><f>TRUE()</f><v>1</v></c><c r="D4" t="inlineStr"><is><t>in line</t></is></c><c r="E4" s="2"><v>45292.5</v></c><c r="F4" s="3"><v>7</v></c></row>)"
          R"(</sheetData></worksheet>)");
    Z.Close();
  }
  G.SetColCountEx(3);
  G.SetRowCountEx(3);
  G.SetCells(2, 0, "before");  // the error cell leaves this one as it was
  G.LoadFromXLS(File);
  // Numbers in date formats are dates; other formats leave numbers.
  const AnsiString Day = VarToStr(Variant::Date(EncodeDate(2024, 1, 1)));
  const AnsiString Noon = VarToStr(Variant::Date(EncodeDate(2024, 1, 1) + 0.5));
  EXPECT_EQ(CellTexts(G), (TTable{{"plain", "3", "before", Day, ""},
                                  {"", "", "", "", ""},
                                  {"rich text\nline", "True", "in line", Noon, "7"}}));

  // Writing another sheet keeps this one: its texts, the formulas with
  // their results and the error.
  G.SaveToXLSSheet(File, "Added");
  const std::string Dump = Readers("cells '" + File + "' Data B2 C2 D2 C4 D4 E2 E4");
  EXPECT_EQ(Dump, "plain =1+2 =1/0 =TRUE() in line 2024-01-01 00:00:00 2024-01-01 12:00:00\n");
  TRecordingGrid Back(nullptr);
  Back.LoadFromXLSSheet(File, "Data");
  EXPECT_EQ(CellTexts(Back), (TTable{{"plain", "3", "", Day, ""},
                                     {"", "", "", "", ""},
                                     {"rich text\nline", "True", "in line", Noon, "7"}}));
}

TEST_F(OfficeFiles, BadWorkbooksAreReportedAndLeaveNothingHalfWritten) {
  const std::string Dir = ScratchName("_dir");
  std::filesystem::remove_all(Dir);
  std::filesystem::create_directories(Dir);
  FillCells(G, {{"a", "b"}});
  const std::string Good = Dir + "/good.xlsx";
  G.SaveToXLS(Good);
  const std::string Bytes = Slurp(Good);
  const TBadFile Cases[] = {
      {"text.xls", "Name;Code\nIvanov;7\n", "the file is not a workbook"},
      {"empty.xls", "", "the file is not a workbook"},
      {"truncated.xlsx", Bytes.substr(0, Bytes.size() / 2), "the workbook is damaged"},
      {"compound.xls", CompoundHead, "the workbook is damaged or not a workbook"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string File = Dir + "/" + C.Name;
    WriteBytes(File, C.Content);
    G.SetCursor(crCross);
    const std::string Message = RaisedMessage([&] { G.LoadFromXLS(File); });
    EXPECT_NE(Message.find(C.Why), std::string::npos) << Message;
    EXPECT_EQ(G.GetCursor(), crCross);
    EXPECT_EQ(CellTexts(G), (TTable{{"a", "b"}}));
    EXPECT_THROW(G.GetXLSSheets(File), EOleException);
  }
  EXPECT_NE(RaisedMessage([&] { G.LoadFromXLS(Dir + "/missing.xlsx"); }).find("cannot be found"), std::string::npos);
  // A file on which the binary reader itself reads out of bounds: its
  // process ends, ours reports.
  EXPECT_NE(RaisedMessage([&] { G.LoadFromXLS(GoldenPath("office_freexl_overread.xls")); }).find("the workbook is damaged"),
            std::string::npos);

  // A text longer than a cell holds: the save is refused and the workbook
  // that was there stays whole, with no scratch file left beside it.
  const std::vector<std::string> Before = FilesIn(Dir);
  G.SetCells(1, 0, std::string(40000, 'x'));
  const std::string Message = RaisedMessage([&] { G.SaveToXLS(Good); });
  EXPECT_NE(Message.find("holds more than 32767 characters"), std::string::npos) << Message;
  EXPECT_EQ(Slurp(Good), Bytes);
  EXPECT_EQ(FilesIn(Dir), Before);
  // So is a sheet name the file cannot hold.
  G.SetCells(1, 0, "b");
  EXPECT_NE(RaisedMessage([&] { G.SaveToXLSSheet(Good, "a/b"); }).find("a sheet name cannot hold"), std::string::npos);
  EXPECT_EQ(Slurp(Good), Bytes);
  std::filesystem::remove_all(Dir);
}

TEST_F(OfficeFiles, SheetsAtTheEdgesOfTheFormat) {
  const Variant Excel = CreateOleObject(ExcelProgID);
  const Variant Book = Excel.OlePropertyGet("WorkBooks").OleFunction("Add");
  const Variant Sheet = Book.OlePropertyGet("Sheets", 1);
  Sheet.OlePropertyGet("Range", "A1").OlePropertySet("Value", "top");
  Sheet.OlePropertyGet("Range", "A1048576").OlePropertySet("Value", "bottom");
  const Variant Wide = Book.OlePropertyGet("WorkSheets").OleFunction("Add");
  Wide.OlePropertySet("Name", "Wide");
  Wide.OlePropertyGet("Range", "A1").OlePropertySet("Value", "left");
  Wide.OlePropertyGet("Range", "XFD1").OlePropertySet("Value", "right");
  const std::string Tall = ScratchName("_tall.xlsx");
  Book.OleProcedure("SaveAs", Tall);
  Sheet.OlePropertyGet("Range", "XFD1048576").OlePropertySet("Value", "corner");
  const std::string Huge = ScratchName("_huge.xlsx");
  Book.OleProcedure("SaveAs", Huge);
  Excel.OleProcedure("Quit");

  // Every row of the sheet fits a grid, and so does every column.
  G.LoadFromXLSSheet(Tall, "Sheet1");
  EXPECT_EQ(G.GetRowCount(), 1048576);
  EXPECT_EQ(G.GetCells(0, 0), "top");
  EXPECT_EQ(G.GetCells(0, 1048575), "bottom");
  G.LoadFromXLSSheet(Tall, "Wide");
  EXPECT_EQ(G.GetColCount(), 16384);
  EXPECT_EQ(G.GetRowCount(), 1);
  EXPECT_EQ(G.GetCells(16383, 0), "right");
  // Every row and column at once is more than one read can hand over.
  const std::string Message = RaisedMessage([&] { G.LoadFromXLSSheet(Huge, "Sheet1"); });
  EXPECT_NE(Message.find("too many cells"), std::string::npos) << Message;
}

// A document package whose main part is Main.
void WriteDocument(const std::string& File, const std::string& Main) {
  TZipWriter Z(File);
  Z.Add("[Content_Types].xml",
        R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)");
  Z.Add("_rels/.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)");
  Z.Add("word/document.xml", Main);
  Z.Close();
}

// A document of another program's: a bookmark in its second paragraph.
void WriteOtherDocument(const std::string& File) {
  TZipWriter Z(File);
  Z.Add("[Content_Types].xml",
        R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)");
  Z.Add("_rels/.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)");
  Z.Add("word/document.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
        R"(<w:p><w:r><w:t>Отчёт</w:t></w:r></w:p>)"
        R"(<w:p><w:bookmarkStart w:id="0" w:name="table"/><w:bookmarkEnd w:id="0"/><w:r><w:t>Таблица ниже</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:t>Подпись</w:t></w:r></w:p><w:sectPr/></w:body></w:document>)");
  Z.Close();
}

TEST_F(OfficeFiles, DocumentTableThenAppendedAtABookmarkAndAtTheEnd) {
  FillCells(G, {{"Имя", "Сумма"}, {"Петров", "12,50"}, {"Итого", "две\nстроки"}});
  G.OnGetAlignment = [](TObject*, int ARow, int ACol, TAlignment& H, TVAlignment&) {
    if (ARow > 0 && ACol == 1) H = taRightJustify;
    if (ARow == 0) H = taCenter;
  };
  G.SetText("Показания");
  // A ".doc" name gets the same document as a ".docx" one.
  const std::string File = ScratchName(".doc");
  G.SaveToDOC(File);
  const std::string Table = "T\nИмя/center Сумма/center\nПетров/left 12,50/right\nИтого/left две\\nстроки/right\n";
  EXPECT_EQ(DocumentDump(File), Table + "P Показания\nP \n");
  // Appended to a document this server wrote: at its end.
  G.AppendToDoc(File, "");
  EXPECT_EQ(DocumentDump(File), "P Показания\n" + Table + "P Показания\nP \n" + Table + "P \n");

  const std::string Other = ScratchName("_other.docx");
  WriteOtherDocument(Other);
  G.AppendToDoc(Other, "table");
  EXPECT_EQ(DocumentDump(Other), "P Показания\nP Отчёт\n" + Table + "P Таблица ниже\nP Подпись\n");
  // Again at the bookmark, now just after a table: an empty paragraph keeps
  // the two tables from showing as one.
  G.AppendToDoc(Other, "table");
  const std::string Head = "P Показания\nP Показания\nP Отчёт\n" + Table + "P \n" + Table;
  EXPECT_EQ(DocumentDump(Other), Head + "P Таблица ниже\nP Подпись\n");
  G.AppendToDoc(Other, "missing");  // a bookmark that is not there: at the end
  EXPECT_EQ(DocumentDump(Other), "P Показания\n" + Head + "P Таблица ниже\nP Подпись\n" + Table + "P \n");
}

// XML 1.0 carries no control character but tab, LF and CR, and no byte that
// is not UTF-8: each becomes U+FFFD, so the document stays one that every
// reader (ours, to append to it, and python-docx) opens.
TEST_F(OfficeFiles, ADocumentWithControlCharactersAndBadBytesStaysReadable) {
  FillCells(G, {{"ctl\x01\x0B\x1F.", "bad\xFF\xC0\x80."}});
  G.SetText("title\x02.");
  const std::string File = ScratchName(".docx");
  G.SaveToDOC(File);
  const std::string R = "\xEF\xBF\xBD";
  const std::string Table = "T\nctl" + R + R + R + "./left bad" + R + R + R + "./left\n";
  EXPECT_EQ(DocumentDump(File), Table + "P title" + R + ".\nP \n");
  G.AppendToDoc(File, "");
  EXPECT_EQ(DocumentDump(File), "P title" + R + ".\n" + Table + "P title" + R + ".\nP \n" + Table + "P \n");
}

TEST_F(OfficeFiles, DocumentsThatCannotBeAppendedToAreReportedAndKept) {
  FillCells(G, {{"a"}});
  const std::string Ours = ScratchName("_ours.docx");
  G.SaveToDOC(Ours);
  const std::string Bytes = Slurp(Ours);
  const std::string Workbook = ScratchName("_book.xlsx");
  G.SaveToXLS(Workbook);
  const TBadFile Cases[] = {
      {"rtf.doc", "{\\rtf1 text}", "is not a word-processing document"},
      {"empty.docx", "", "is not a word-processing document"},
      {"binary.doc", CompoundHead, "binary word-processing document, which is not read here"},
      {"truncated.docx", Bytes.substr(0, Bytes.size() - 40), "the document is damaged"},
      {"workbook.docx", Slurp(Workbook), "is not a word-processing document"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string File = ScratchName(std::string("_") + C.Name);
    WriteBytes(File, C.Content);
    G.SetCursor(crCross);
    const std::string Message = RaisedMessage([&] { G.AppendToDoc(File, "table"); });
    EXPECT_NE(Message.find(C.Why), std::string::npos) << Message;
    EXPECT_EQ(G.GetCursor(), crCross);
    EXPECT_EQ(Slurp(File), C.Content);
    std::remove(File.c_str());
  }
  EXPECT_NE(RaisedMessage([&] { G.AppendToDoc(ScratchName("_missing.docx"), ""); }).find("cannot be found"),
            std::string::npos);
}

TEST_F(OfficeFiles, SaveXLSIntoARunningServersWorkbookAtItsActiveCell) {
  // A workbook whose active cell is in row 5, open in a running server.
  const std::string File = ScratchName(".xlsx");
  TWorkbookData Data;
  Data.Sheets.push_back(std::make_shared<TSheetData>("Журнал"));
  Data.Sheets[0]->Set(1, 1, AnsiString("head"));
  Data.Sheets[0]->ActiveRow = 5;
  WriteWorkbookFile(Data, File);
  Variant Excel = CreateOleObject(ExcelProgID);
  Excel.OlePropertyGet("WorkBooks").OleFunction("Open", File);
  RegisterActiveObject(ExcelProgID, Excel);

  FillCells(G, {{"a", "b"}, {"c", "d"}});
  G.SaveToXLS(File, false);
  EXPECT_EQ(Excel.OlePropertyGet("WorkBooks").OlePropertyGet("Count").AsInteger(), 1);
  EXPECT_EQ(WorkbookDump(File), "sheet Журнал active\nhead|~\n~|~\n~|~\n~|~\na|b\nc|d\n");
  Excel.OleProcedure("Quit");  // a server that quits runs no more
  EXPECT_THROW(GetActiveOleObject(ExcelProgID), EOleSysError);
}

TEST_F(OfficeFiles, BinaryWorkbooksAreReadButNotWrittenOver) {
  // A binary workbook as the desktop's spreadsheet program saves one, with
  // texts, a formula, an error, a Boolean and a second sheet. Its reader
  // gives texts and numbers, not formula results.
  const std::string Golden = GoldenPath("office_formulas.xls");
  EXPECT_EQ(G.GetXLSSheets(Golden)->GetCommaText(), "Data,Added");
  G.LoadFromXLSSheet(Golden, "Data");
  EXPECT_EQ(CellTexts(G), (TTable{{"plain", "", ""}, {"", "", ""}, {"rich text\nline", "", "in line"}}));

  // Writing a sheet into it would lose those results: refused, file kept.
  const std::string File = ScratchName(".xls");
  WriteBytes(File, Slurp(Golden));
  FillCells(G, {{"new"}});
  const std::string Message = RaisedMessage([&] { G.SaveToXLSSheet(File, "Added"); });
  EXPECT_NE(Message.find("binary workbook whose formulas would be lost"), std::string::npos) << Message;
  EXPECT_EQ(Slurp(File), Slurp(Golden));
}

TEST_F(OfficeFiles, ADroppedWorkbookLoads) {
  const TTable Cells = {{"Дата", "Расход"}, {"01.12", "12,5"}};
  FillCells(G, Cells);
  const std::string File = ScratchName(".xls");
  G.SaveToXLS(File);
  // A drop target belongs to a grid in a window.
  OleInitialize(nullptr);
  std::unique_ptr<TForm> Form(new TForm(nullptr));
  auto* Back = new TRecordingGrid(Form.get());
  Back->SetParent(Form.get());
  Back->GetDragDropSettings()->SetOleDropTarget(true);
  auto* Target = dynamic_cast<TGridDropTarget*>(Back->GetDropTarget());
  ASSERT_NE(Target, nullptr);
  TStringList One;
  One.Add(File);
  Target->DropFiles(TPoint(0, 0), &One);
  EXPECT_EQ(CellTexts(*Back), Cells);
  EXPECT_EQ(Back->Loaded, 1);
  Form.reset();
  OleUninitialize();
}

TEST_F(OfficeFiles, DocumentBodiesOfEveryShapeAreAppendedToOrRefusedAndKept) {
  FillCells(G, {{"a", "b"}});
  const std::string W = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
  // The empty body the format allows: the table goes inside it.
  const std::string Empty = ScratchName("_emptybody.docx");
  WriteDocument(Empty, "<?xml version=\"1.0\"?><w:document " + W + "><w:body/></w:document>");
  G.AppendToDoc(Empty, "");
  EXPECT_EQ(DocumentDump(Empty), "P \nP \nT\na/left b/left\nP \n");
  // A main part in ISO-8859-1 keeps its letters; the file is UTF-8 after.
  const std::string Latin = ScratchName("_latin1.docx");
  WriteDocument(Latin, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><w:document " + W +
                           "><w:body><w:p><w:r><w:t>Caf\xE9 cr\xE8me</w:t></w:r></w:p></w:body></w:document>");
  G.AppendToDoc(Latin, "");
  EXPECT_EQ(DocumentDump(Latin), "P \nP Café crème\nT\na/left b/left\nP \n");
  // A second body, and a part in an encoding not read here: refused, kept.
  const TBadFile Cases[] = {
      {"twobodies.docx", "<?xml version=\"1.0\"?><w:document " + W +
                             "><w:body><w:p/></w:body><w:body><w:p/></w:body></w:document>",
       "more than one body"},
      {"koi8.docx", "<?xml version=\"1.0\" encoding=\"x-unknown-8\"?><w:document " + W + "><w:body/></w:document>",
       "is not known"},
      {"badutf8.docx", "<?xml version=\"1.0\"?><w:document " + W + "><w:body><w:p><w:r><w:t>\xC3(</w:t></w:r></w:p></w:body></w:document>",
       "not valid UTF-8"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string File = ScratchName(std::string("_") + C.Name);
    WriteDocument(File, C.Content);
    const std::string Before = Slurp(File);
    const std::string Message = RaisedMessage([&] { G.AppendToDoc(File, ""); });
    EXPECT_NE(Message.find(C.Why), std::string::npos) << Message;
    EXPECT_EQ(Slurp(File), Before);
  }
}

TEST_F(OfficeFiles, ASheetIsNotWrittenIntoAWorkbookThatCannotBeRead) {
  // A damaged workbook, another suite's document (a zip without a
  // workbook) and an encrypted binary workbook: each reported with the
  // server's error and left byte for byte.
  FillCells(G, {{"a"}});
  const std::string Good = ScratchName("_good.xlsx");
  G.SaveToXLS(Good);
  const std::string Bytes = Slurp(Good);
  const std::string Other = ScratchName("_other.docx");
  WriteOtherDocument(Other);
  const TBadFile Cases[] = {
      {"truncated.xlsx", Bytes.substr(0, Bytes.size() - 100), "the workbook is damaged"},
      {"spreadsheet.ods", Slurp(Other), "the workbook has no worksheet"},
      {"password.xls", Slurp(SamplePath("xls/password.xls")), "protected by a password"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string File = ScratchName(std::string("_") + C.Name);
    WriteBytes(File, C.Content);
    const std::string Message = RaisedMessage([&] { G.SaveToXLSSheet(File, "Added"); });
    EXPECT_NE(Message.find(C.Why), std::string::npos) << Message;
    EXPECT_EQ(Slurp(File), C.Content);
  }
}

TEST_F(OfficeFiles, BinaryWorkbookDatesReadAsTheOpenXmlOnesDo) {
  G.LoadFromXLS(SamplePath("xls/dates.xls"));
  const AnsiString Day = VarToStr(Variant::Date(EncodeDate(2024, 1, 31)));
  EXPECT_EQ(CellTexts(G), (TTable{{Day, VarToStr(Variant(1450.5))}, {Day, ""}}));
  // The encrypted one says so.
  EXPECT_NE(RaisedMessage([&] { G.LoadFromXLS(SamplePath("xls/password.xls")); }).find("protected by a password"),
            std::string::npos);
}

TEST_F(OfficeFiles, AWorkbookReusingItsDefinedNamesOpensAtOnce) {
  // 1.5 KB whose names, parsed at each use, took hours to calculate.
  const std::string File = SamplePath("xlsx/formula_name_reuse.xlsx");
  const auto Sheets = G.GetXLSSheets(File);
  ASSERT_EQ(Sheets->Count(), 1);
  EXPECT_EQ(Sheets->Strings(0), "Data");
  // A1 is #VALUE!: an error value leaves the grid's cell as it was, where
  // a cell without a value would clear it.
  FillCells(G, {{"before"}});
  G.LoadFromXLS(File);
  EXPECT_EQ(CellTexts(G), (TTable{{"before"}}));
  G.LoadFromXLSSheet(File, "Data");
  EXPECT_EQ(CellTexts(G), (TTable{{"before"}}));
}

TEST_F(OfficeFiles, TwoFarApartCellsLoadTheirUsedAreaWithoutFillingIt) {
  const Variant Excel = CreateOleObject(ExcelProgID);
  const Variant Book = Excel.OlePropertyGet("WorkBooks").OleFunction("Add");
  const Variant Sheet = Book.OlePropertyGet("Sheets", 1);
  Sheet.OlePropertyGet("Range", "A1").OlePropertySet("Value", "first");
  Sheet.OlePropertyGet("Range", "P1048576").OlePropertySet("Value", "last");
  const std::string File = ScratchName("_far.xlsx");
  Book.OleProcedure("SaveAs", File);
  // The values the server hands over are the two cells, not the area.
  const Variant Values = Sheet.OlePropertyGet("Range", "A1:P1048576").OlePropertyGet("Value");
  int Held = 0;
  VarArrayForEachValue(Values, [&](std::span<const int>, const Variant&) { ++Held; });
  EXPECT_EQ(Held, 2);
  Excel.OleProcedure("Quit");

  // What the grid held before in that area is cleared.
  FillCells(G, {{"old", "old"}, {"old", "old"}});
  G.LoadFromXLS(File);
  EXPECT_EQ(G.GetColCount(), 16);
  EXPECT_EQ(G.GetRowCount(), 1048576);
  EXPECT_EQ(G.GetCells(0, 0), "first");
  EXPECT_EQ(G.GetCells(1, 0), "");
  EXPECT_EQ(G.GetCells(0, 1), "");
  EXPECT_EQ(G.GetCells(15, 1048575), "last");
}
