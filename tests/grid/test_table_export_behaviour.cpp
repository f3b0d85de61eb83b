// The HTML, XHTML and XML tables as their users meet them: the settings'
// defaults, the table's lines and cell lines, styles, content, pictures and
// files, the XML document and its reading back, and wide-text cells, which
// all three write as the text they hold.
#include <filesystem>
#include <regex>

#include "exchange_fixture.h"
#include "tests/grid/clipboard_fixture.h"
#include "grid/gridoptions.h"
#include "grid/radoriz.h"
#include "platform/graphics/jpeg.h"
#include "platform/rtl/codepages.h"
#include "platform/shell/shellapi.h"

namespace {

namespace fs = std::filesystem;

// Writing the same texts fixed or not: a grid with its own font and colours,
// so styles read the same on every desktop.
class TExportGrid : public TRecordingGrid {
public:
  // Fixed rows and columns are cleared first, so Cols and Rows count plain cells. Tests add fixed
  // rows only where they need a header row.
  explicit TExportGrid(int Cols = 2, int Rows = 2) : TRecordingGrid(nullptr) {
    SetFixedRows(0);
    SetFixedCols(0);
    SetColCountEx(Cols);
    SetRowCountEx(Rows);
    GetFont()->SetName("Arial");
    GetFont()->SetSize(10);
    GetFont()->SetColor(clBlack);
    // The fixed font copies the normal font, so header and body cells differ only where a test
    // makes them differ.
    GetFixedFont()->Assign(GetFont());
    SetColor(clWhite);
    SetFixedColor(clSilver);
    // Word wrap is off, which is why default body cells carry "nowrap".
    SetWordWrapEx(false);
  }
};

// Each test gets an empty scratch folder. Folder ends in "/" because the exports put
// "images/imgN.jpg" right after it.
class TableExport : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = fs::path(ScratchName("_dir"));
    // The folder is removed before it is created, so files from an earlier run cannot satisfy a
    // file check.
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    Folder = Dir.string() + "/";
  }
  void TearDown() override { fs::remove_all(Dir); }
  fs::path Dir;
  std::string Folder;
};

// The cells of each row (case of the dialect ignored): for each cell its
// attributes (between the class and ">") and its content, which may run over
// lines.
struct TCellLine {
  std::string Attrs, Content;
};
// One regex pass alternates between a row opener and a cell line. A match without group 2 is
// "<tr>" and starts a new row. A cell seen before any row is dropped.
std::vector<std::vector<TCellLine>> TableRows(const std::string& Html) {
  std::vector<std::vector<TCellLine>> Rows;
  // icase matches the "<TR>" and "<TD" the writer emits as well as lower case. The lazy [\s\S]*?
  // ends a cell's content at the first "</td>" followed by CRLF, so the content may itself span
  // lines.
  static const std::regex Item(R"re(<tr>\r\n|<td class="c\d+"([^>]*)>([\s\S]*?)</td>\r\n)re", std::regex::icase);
  for (auto It = std::sregex_iterator(Html.begin(), Html.end(), Item); It != std::sregex_iterator(); ++It) {
    if (!(*It)[2].matched)
      Rows.emplace_back();
    else if (!Rows.empty())
      Rows.back().push_back({(*It)[1], (*It)[2]});
  }
  return Rows;
}
std::vector<std::vector<std::string>> Contents(const std::string& Html) {
  std::vector<std::vector<std::string>> Out;
  for (const auto& Row : TableRows(Html)) {
    Out.emplace_back();
    for (const TCellLine& C : Row) Out.back().push_back(C.Content);
  }
  return Out;
}
// The line of the output that starts with Start ("" when none).
std::string LineStarting(const std::string& Html, const std::string& Start) {
  const auto P = Html.find("\r\n" + Start);
  // A match at position 0 wins even if Start also appears later after a CRLF.
  const auto From = Html.compare(0, Start.size(), Start) == 0 ? 0 : (P == std::string::npos ? P : P + 2);
  if (From == std::string::npos) return "";
  // When the line has no CRLF after it, find gives npos and substr takes the rest of the text.
  return Html.substr(From, Html.find("\r\n", From) - From);
}
// ".cN {style}" of class N.
std::string StyleOf(const std::string& Html, int N) {
  const std::string Start = ".c" + std::to_string(N) + " {";
  const std::string L = LineStarting(Html, Start);
  return L.empty() ? "<none>" : L.substr(Start.size(), L.size() - Start.size() - 1);
}
// The class numbers of the cell lines in order.
std::vector<int> ClassNumbers(const std::string& Html) {
  std::vector<int> Out;
  // Only the "<td class=" lines are counted, not the ".cN {" lines of the style block, so this
  // gives one number per written cell.
  static const std::regex Class(R"re(<td class="c(\d+)")re", std::regex::icase);
  for (auto It = std::sregex_iterator(Html.begin(), Html.end(), Class); It != std::sregex_iterator(); ++It)
    Out.push_back(std::stoi((*It)[1]));
  return Out;
}

TEST(HTMLSettingsDefaults, EveryPropertyStartsAsDocumented) {
  VIduZozezuVodu G(nullptr);
  const THTMLSettings* S = G.GetHTMLSettings();
  EXPECT_FALSE(S->AutoPreview);
  EXPECT_EQ(S->BorderSize, 1);
  EXPECT_EQ(S->CellSpacing, 0);
  EXPECT_EQ(S->CellPadding, 0);
  EXPECT_FALSE(S->ConvertSpecialChars);
  EXPECT_TRUE(S->ExportImages);
  EXPECT_EQ(S->FooterFile, "");
  EXPECT_EQ(S->HeaderFile, "");
  EXPECT_FALSE(S->NonBreakingText);
  EXPECT_EQ(S->PrefixTag, "");
  EXPECT_TRUE(S->SaveColor);
  EXPECT_TRUE(S->SaveFonts);
  EXPECT_EQ(S->SuffixTag, "");
  EXPECT_EQ(S->Summary, "");
  EXPECT_EQ(S->TableStyle, "");
  EXPECT_EQ(S->Width, 100);
  EXPECT_FALSE(S->XHTML);
  // The column-width list starts empty, so no width attributes appear unless a test adds one.
  EXPECT_EQ(G.GetHTMLSettings()->GetColWidths()->Count(), 0);
}

// The whole text of a small table with the default settings, byte for byte.
TEST_F(TableExport, DefaultOutputIsStyleBlockTableAndOneLinePerCell) {
  TExportGrid G(2, 1);
  G.SetCells(0, 0, "a");
  G.SetCells(1, 0, "b");
  // Both cells look alike, so there is a single class c0. Its declarations come from the grid's
  // white background and black 10 pt Arial.
  const std::string Style = "background-color: #FFFFFF;color: #000000;font-size:10pt;font-family: Arial;vertical-align: top";
  // The two spaces before WIDTH are where a table style goes. TableLineCarriesTheSettings shows it
  // written between them.
  EXPECT_EQ(G.SaveToHTMLString(Folder),
            "<style>\r\n.c0 {" + Style +
                "}\r\n</style>\r\n"
                "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\"  WIDTH=\"100%\">\r\n"
                "<TR>\r\n<TD class=\"c0\" nowrap>a</td>\r\n<TD class=\"c0\" nowrap>b</td>\r\n</TR>\r\n</TABLE>\r\n");
}

TEST_F(TableExport, PrefixAndSuffixStandAroundTheTable) {
  TExportGrid G(1, 1);
  G.GetHTMLSettings()->PrefixTag = "<p>pre</p>";
  G.GetHTMLSettings()->SuffixTag = "<p>post</p>";
  const std::string H = G.SaveToHTMLString(Folder);
  // rfind at position 0 tests a prefix: the prefix tag comes right before "<style>".
  EXPECT_EQ(H.rfind("<p>pre</p><style>\r\n", 0), 0u) << H;
  EXPECT_NE(H.find("</TABLE>\r\n<p>post</p>"), std::string::npos) << H;
  // Plain HTML mode writes no html element around the table.
  EXPECT_EQ(H.find("HTML>"), std::string::npos);
}

// SUMMARY goes after CELLPADDING. TableStyle is written between the two spaces before WIDTH, with
// a space kept on each side.
TEST_F(TableExport, TableLineCarriesTheSettings) {
  struct TCase {
    int Border, Spacing, Padding, Width;
    const char *Summary, *TableStyle, *Line;
  } Cases[] = {
      {1, 0, 0, 100, "", "", R"(<TABLE BORDER="1" CELLSPACING="0" CELLPADDING="0"  WIDTH="100%">)"},
      {2, 3, 4, 50, "", "", R"(<TABLE BORDER="2" CELLSPACING="3" CELLPADDING="4"  WIDTH="50%">)"},
      {1, 0, 0, 100, "sum", "", R"(<TABLE BORDER="1" CELLSPACING="0" CELLPADDING="0" SUMMARY="sum"  WIDTH="100%">)"},
      {1, 0, 0, 100, "", "class=t", R"(<TABLE BORDER="1" CELLSPACING="0" CELLPADDING="0"  class=t  WIDTH="100%">)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Line);
    TExportGrid G(1, 1);
    THTMLSettings* S = G.GetHTMLSettings();
    S->BorderSize = C.Border;
    S->CellSpacing = C.Spacing;
    S->CellPadding = C.Padding;
    S->Width = C.Width;
    S->Summary = C.Summary;
    S->TableStyle = C.TableStyle;
    EXPECT_EQ(LineStarting(G.SaveToHTMLString(Folder), "<TABLE"), C.Line);
  }
}

// Which rows and columns are written under the save-fixed-cells switch.
TEST_F(TableExport, HeaderRowAndBodyRangeFollowTheFixedCells) {
  struct TCase {
    bool SaveFixed;
    int FixedRows, FixedCols;
    std::vector<std::vector<std::string>> Want;
  } Cases[] = {
      {true, 1, 1, {{"00", "10", "20"}, {"01", "11", "21"}, {"02", "12", "22"}}},
      {true, 0, 0, {{"00", "10", "20"}, {"01", "11", "21"}, {"02", "12", "22"}}},
      {false, 1, 1, {{"11", "21"}, {"12", "22"}}},
      {false, 0, 1, {{"10", "20"}, {"11", "21"}, {"12", "22"}}},
  };
  // Saving fixed cells writes all nine cells whatever is fixed. Without it, one fixed row and one
  // fixed column leave the 2x2 block "11" to "22".
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.SaveFixed << " " << C.FixedRows << " " << C.FixedCols);
    TExportGrid G(3, 3);
    G.SetFixedRows(C.FixedRows);
    G.SetFixedCols(C.FixedCols);
    G.SetSaveFixedCells(C.SaveFixed);
    for (int R = 0; R < 3; ++R)
      for (int Col = 0; Col < 3; ++Col) G.SetCells(Col, R, std::to_string(Col) + std::to_string(R));
    EXPECT_EQ(Contents(G.SaveToHTMLString(Folder)), C.Want);
  }
}

// Fixed footers and right fixed columns are not cut from the table.
TEST_F(TableExport, FooterRowsAndRightFixedColumnsAreWritten) {
  TExportGrid G(3, 3);
  G.SetSaveFixedCells(false);
  G.SetFixedFooters(1);
  G.SetFixedRightCols(1);
  for (int R = 0; R < 3; ++R)
    for (int Col = 0; Col < 3; ++Col) G.SetCells(Col, R, std::to_string(Col) + std::to_string(R));
  // Even with fixed cells not saved, the footer row and the right fixed column are written.
  EXPECT_EQ(Contents(G.SaveToHTMLString(Folder)),
            (std::vector<std::vector<std::string>>{{"00", "10", "20"}, {"01", "11", "21"}, {"02", "12", "22"}}));
}

TEST_F(TableExport, MergedAreaIsOneCellWithSpans) {
  TExportGrid G(3, 3);
  for (int R = 0; R < 3; ++R)
    for (int Col = 0; Col < 3; ++Col) G.SetCells(Col, R, std::to_string(Col) + std::to_string(R));
  // Merging a 2x2 block at (0,0): row 0 writes the merged cell and "20", row 1 only "21" because
  // columns 0 and 1 are covered, and row 2 writes all three.
  G.MergeCells(0, 0, 2, 2);
  const auto Rows = TableRows(G.SaveToHTMLString(Folder));
  ASSERT_EQ(Rows.size(), 3u);
  ASSERT_EQ(Rows[0].size(), 2u);
  EXPECT_EQ(Rows[0][0].Attrs, R"( COLSPAN="2" ROWSPAN="2" nowrap)");
  EXPECT_EQ(Rows[0][0].Content, "00");
  EXPECT_EQ(Rows[0][1].Content, "20");
  ASSERT_EQ(Rows[1].size(), 1u);
  EXPECT_EQ(Rows[1][0].Content, "21");
  EXPECT_EQ(Rows[2].size(), 3u);
}

TEST_F(TableExport, NowrapOnlyForCellsThatDoNotWrap) {
  TExportGrid G(2, 1);
  // Only column 1 wraps, so only column 0 keeps "nowrap".
  G.SetWordWraps(1, 0, true);
  const auto Rows = TableRows(G.SaveToHTMLString(Folder));
  ASSERT_EQ(Rows.size(), 1u);
  EXPECT_EQ(Rows[0][0].Attrs, " nowrap");
  EXPECT_EQ(Rows[0][1].Attrs, "");
}

TEST_F(TableExport, StyleDeclarationsInTheirOrder) {
  TExportGrid G(1, 1);
  G.SetColors(0, 0, clRed);
  G.SetFontColors(0, 0, clBlue);
  G.SetFontSizes(0, 0, 12);
  G.SetFontStyles(0, 0, TFontStyles{fsBold, fsItalic});
  G.SetFontNames(0, 0, "Courier New");
  G.SetAlignments(0, 0, taRightJustify);
  // The vertical alignment comes only from the OnGetAlignment handler, here bottom.
  G.OnGetAlignment = [](TObject*, int, int, TAlignment&, TVAlignment& V) { V = vtaBottom; };
  EXPECT_EQ(StyleOf(G.SaveToHTMLString(Folder), 0),
            "background-color: #FF0000;color: #0000FF;font-size:12pt;font-style: italic;font-weight: bold;"
            "font-family: Courier New;text-align: right;vertical-align: bottom");

  G.SetAlignments(0, 0, taCenter);
  G.OnGetAlignment = [](TObject*, int, int, TAlignment&, TVAlignment& V) { V = vtaCenter; };
  // With SaveColor off, both colour declarations are left out and the rest keep their order.
  // vtaCenter is written as "middle".
  G.GetHTMLSettings()->SaveColor = false;
  EXPECT_EQ(StyleOf(G.SaveToHTMLString(Folder), 0),
            "font-size:12pt;font-style: italic;font-weight: bold;font-family: Courier New;text-align: center;"
            "vertical-align: middle");
}

TEST_F(TableExport, HeaderCellsTakeTheFixedColourAsBackground) {
  TExportGrid G(1, 2);
  G.SetFixedRows(1);
  G.SetFixedColor(clYellow);
  const std::string H = G.SaveToHTMLString(Folder);
  // The fixed header row gets class 0 with the yellow fixed colour; the body row gets class 1 on
  // white.
  EXPECT_EQ(ClassNumbers(H), (std::vector<int>{0, 1}));
  EXPECT_EQ(StyleOf(H, 0).rfind("background-color: #FFFF00;", 0), 0u) << StyleOf(H, 0);
  EXPECT_EQ(StyleOf(H, 1).rfind("background-color: #FFFFFF;", 0), 0u) << StyleOf(H, 1);
}

// Cells of one look share a class, compared without regard to case; a
// difference in boldness alone makes the next class.
TEST_F(TableExport, CellsOfOneLookShareAClass) {
  TExportGrid G(4, 1);
  G.SetFontNames(1, 0, "arial");
  G.SetFontStyles(2, 0, TFontStyles{fsBold});
  const std::string H = G.SaveToHTMLString(Folder);
  // Column 1's font name differs from column 0 only in case, so it shares class 0. Bold column 2
  // makes class 1, and column 3 reuses class 0, so class 2 is never made.
  EXPECT_EQ(ClassNumbers(H), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(StyleOf(H, 2), "<none>");
}

TEST_F(TableExport, ColumnWidthsFromTheSettingsList) {
  TExportGrid G(2, 2);
  // Only column 0 gets a width. Column 1 has no entry in the list and no width attribute.
  G.GetHTMLSettings()->GetColWidths()->Add(50);
  // Without a header row the body cells carry the width of their position.
  auto Rows = TableRows(G.SaveToHTMLString(Folder));
  ASSERT_EQ(Rows.size(), 2u);
  EXPECT_EQ(Rows[0][0].Attrs, " nowrap width=50");
  EXPECT_EQ(Rows[0][1].Attrs, " nowrap");
  EXPECT_EQ(Rows[1][0].Attrs, " nowrap width=50");
  // With one, only the header row does (header cells carry no nowrap).
  G.SetFixedRows(1);
  Rows = TableRows(G.SaveToHTMLString(Folder));
  ASSERT_EQ(Rows.size(), 2u);
  EXPECT_EQ(Rows[0][0].Attrs, " WIDTH=50");
  EXPECT_EQ(Rows[0][1].Attrs, "");
  EXPECT_EQ(Rows[1][0].Attrs, " nowrap");
}

// Body cell content under the content switches.
TEST_F(TableExport, BodyContentUnderTheSwitches) {
  // A 300-character link keeps its full href, while its shown text is cut to 255 characters.
  const std::string Long(300, 'x');
  struct TCase {
    std::string Text;
    bool Convert, NonBreaking, URLShow, URLFull;
    std::string Want;
  } Cases[] = {
      {"a<b", false, false, false, false, "a<b"},
      {"a<b", true, false, false, false, "a&lt;b"},
      {"a b", false, true, false, false, "a&nbsp;b"},
      {"", false, false, false, false, "&nbsp;"},
      {"   ", false, false, false, false, "&nbsp;"},
      {"  ", false, true, false, false, "&nbsp;&nbsp;"},
      {"x\r\ny", false, false, false, false, "x<br>\ny"},
      {"http://host/p", false, false, false, false, "http://host/p"},
      {"http://host/p", false, false, true, false, "<a href=http://host/p>host/p</a>"},
      {"http://host/p", false, false, true, true, "<a href=http://host/p>http://host/p</a>"},
      {"mailto:me@x.org", false, false, true, false, "<a href=mailto:me@x.org>me@x.org</a>"},
      {"<b>http://h</b>", false, false, true, false, "<b>http://h</b>"},
      {"http://" + Long, false, false, true, false, "<a href=http://" + Long + ">" + Long.substr(0, 255) + "</a>"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    TExportGrid G(1, 1);
    G.SetCells(0, 0, C.Text);
    G.GetHTMLSettings()->ConvertSpecialChars = C.Convert;
    G.GetHTMLSettings()->NonBreakingText = C.NonBreaking;
    G.SetURLShow(C.URLShow);
    G.SetURLFull(C.URLFull);
    const auto Got = Contents(G.SaveToHTMLString(Folder));
    ASSERT_EQ(Got.size(), 1u);
    EXPECT_EQ(Got[0], std::vector<std::string>{C.Want});
  }
}

// Header cells are neither escaped nor made non-breaking.
TEST_F(TableExport, HeaderContentIsOnlyBrokenAndLinked) {
  TExportGrid G(3, 2);
  G.SetFixedRows(1);
  G.SetCells(0, 0, "a<b c");
  G.SetCells(1, 0, "x\r\ny");
  G.GetHTMLSettings()->ConvertSpecialChars = true;
  G.GetHTMLSettings()->NonBreakingText = true;
  const auto Got = Contents(G.SaveToHTMLString(Folder));
  ASSERT_EQ(Got.size(), 2u);
  // The header keeps "<" and the space despite both switches. The empty third header cell still
  // gets "&nbsp;".
  EXPECT_EQ(Got[0], (std::vector<std::string>{"a<b c", "x<br>\ny", "&nbsp;"}));
}

// Body cells are read through the real column behind a hidden one.
TEST_F(TableExport, HiddenColumnsAreSkippedByTheirRealIndex) {
  TExportGrid G(3, 1);
  G.SetCells(0, 0, "a");
  G.SetCells(1, 0, "b");
  G.SetCells(2, 0, "c");
  // After column 1 is hidden, the second written cell is read from real column 2.
  G.HideColumn(1);
  EXPECT_EQ(Contents(G.SaveToHTMLString(Folder)), (std::vector<std::vector<std::string>>{{"a", "c"}}));
}

TEST_F(TableExport, NotificationsAfterTheHeaderRowAndPerBodyRow) {
  TExportGrid G(1, 3);
  G.SetFixedRows(1);
  G.SaveToHTMLString(Folder);
  // Start and done carry -1. Each body row gets a new-row notice with its grid row; header row 0
  // gets none.
  EXPECT_EQ(G.Exports, (std::vector<std::pair<TGridExportState, int>>{
                           {esExportStart, -1}, {esExportNewRow, 1}, {esExportNewRow, 2}, {esExportDone, -1}}));
}

// ---- pictures

TBitmap* NewBitmap(TColor C) {
  // The caller owns the returned bitmap; the tests keep it in a unique_ptr.
  auto* B = new TBitmap;
  B->SetSize(4, 3);
  B->Canvas()->GetBrush()->SetColor(C);
  B->Canvas()->FillRect(TRect{0, 0, 4, 3});
  return B;
}

std::string Img(const std::string& Folder, int N) {
  // Picture N is written as images/imgN.jpg under Folder, with this exact tag, including the space
  // after "src=".
  return "<img src= \"file://" + Folder + "images/img" + std::to_string(N) + ".jpg\">";
}

bool IsJpegFile(const fs::path& P) {
  const std::string B = Slurp(P.string());
  // The file must be longer than four bytes and start and end with the two given byte pairs.
  return B.size() > 4 && B.compare(0, 2, "\xFF\xD8") == 0 && B.compare(B.size() - 2, 2, "\xFF\xD9") == 0;
}

TEST_F(TableExport, PicturesByKindWithTheirPlaceAroundTheText) {
  TImageList Images;
  Images.SetWidth(4);
  Images.SetHeight(3);
  std::unique_ptr<TBitmap> B0(NewBitmap(clRed)), B1(NewBitmap(clBlue));
  Images.Add(B0.get(), nullptr);
  Images.Add(B1.get(), nullptr);

  TExportGrid G(6, 1);
  G.SetGridImages(&Images);
  for (int C = 0; C < 6; ++C) G.SetCells(C, 0, "t" + std::to_string(C));
  std::unique_ptr<TBitmap> Bmp(NewBitmap(clGreen));
  // Pictures are numbered in the order the cells are written. Where a picture goes relative to the
  // text depends on its kind, not on the given alignment.
  G.AddBitmap(0, 0, Bmp.get(), false, haLeft, vaTop);
  G.AddImageIdx(1, 0, 1, haLeft, vaTop);
  // The data image takes its index from the cell text "0", and that text is not written.
  G.SetCells(2, 0, "0");
  G.AddDataImage(2, 0, 0, haLeft, vaTop);
  G.AddMultiImage(3, 0, 0, haLeft, vaTop);
  // The cell's image list ends with two entries, which are written as img4 and img5 ahead of the
  // text.
  G.GetCellImages(3, 0)->Add(1);
  G.GetCellImages(3, 0)->Add(0);
  TPicture Pic;
  Pic.SetGraphic(Bmp.get());
  G.AddPicture(4, 0, &Pic, false, noStretch, 0, haLeft, vaTop);
  G.AddCheckBox(5, 0, true, false);

  const auto Got = Contents(G.SaveToHTMLString(Folder));
  ASSERT_EQ(Got.size(), 1u);
  ASSERT_EQ(Got[0].size(), 6u);
  EXPECT_EQ(Got[0][0], "t0" + Img(Folder, 1));
  EXPECT_EQ(Got[0][1], Img(Folder, 2) + "t1");
  EXPECT_EQ(Got[0][2], Img(Folder, 3));
  EXPECT_EQ(Got[0][3], Img(Folder, 4) + Img(Folder, 5) + "t3");
  EXPECT_EQ(Got[0][4], "t4" + Img(Folder, 6));
  // The checkbox cell is written as SaveCell gives it, and it makes no picture file.
  EXPECT_EQ(Got[0][5], G.SaveCell(5, 0));
  for (int N = 1; N <= 6; ++N) EXPECT_TRUE(IsJpegFile(Dir / "images" / ("img" + std::to_string(N) + ".jpg"))) << N;
  // Six pictures make six files; img7 must not exist.
  EXPECT_FALSE(fs::exists(Dir / "images" / "img7.jpg"));
}

TEST_F(TableExport, PicturesAreNumberedFromTheHeaderRowOn) {
  std::unique_ptr<TBitmap> Bmp(NewBitmap(clGreen));
  TExportGrid G(3, 2);
  G.SetFixedRows(1);
  G.AddBitmap(0, 0, Bmp.get(), false, haLeft, vaTop);
  G.AddBitmap(2, 0, Bmp.get(), false, haLeft, vaTop);
  // Numbering runs through the header row first. Row 0 uses 1 and 2, row 1 uses 3 to 5, so cell
  // (2,1) gets img5.
  for (int C = 0; C < 3; ++C) G.AddBitmap(C, 1, Bmp.get(), false, haLeft, vaTop);
  const auto Got = Contents(G.SaveToHTMLString(Folder));
  ASSERT_EQ(Got.size(), 2u);
  // An empty text is "&nbsp;", then the picture.
  EXPECT_EQ(Got[0][0], "&nbsp;" + Img(Folder, 1));
  EXPECT_EQ(Got[0][2], "&nbsp;" + Img(Folder, 2));
  EXPECT_EQ(Got[1][2], "&nbsp;" + Img(Folder, 5));
  for (int N = 1; N <= 5; ++N) EXPECT_TRUE(fs::exists(Dir / "images" / ("img" + std::to_string(N) + ".jpg"))) << N;
}

TEST_F(TableExport, AJpegPictureIsCopiedUnchanged) {
  std::unique_ptr<TBitmap> Bmp(NewBitmap(clTeal));
  std::vector<Byte> Jpeg;
  // The source is encoded at quality 75 here, so img1.jpg matching it byte for byte shows the
  // picture was not encoded again.
  ASSERT_TRUE(JpegEncode(Bmp->GetHandle(), 75, false, false, Jpeg));
  const std::string Source = (Dir / "source.jpg").string();
  WriteBytes(Source, std::string(Jpeg.begin(), Jpeg.end()));
  TPicture Pic;
  Pic.LoadFromFile(Source);

  TExportGrid G(1, 1);
  G.AddPicture(0, 0, &Pic, false, noStretch, 0, haLeft, vaTop);
  G.SaveToHTMLString(Folder);
  EXPECT_EQ(Slurp((Dir / "images" / "img1.jpg").string()), Slurp(Source));
}

TEST_F(TableExport, WithoutExportImagesNoPictureIsWritten) {
  std::unique_ptr<TBitmap> Bmp(NewBitmap(clGreen));
  TExportGrid G(1, 1);
  G.SetCells(0, 0, "t");
  G.AddBitmap(0, 0, Bmp.get(), false, haLeft, vaTop);
  G.GetHTMLSettings()->ExportImages = false;
  EXPECT_EQ(Contents(G.SaveToHTMLString(Folder)), (std::vector<std::vector<std::string>>{{"t"}}));
  // Without ExportImages, not even the images folder is created.
  EXPECT_FALSE(fs::exists(Dir / "images"));
}

TEST_F(TableExport, AnImagesFolderThatCannotBeMadeRaises) {
  std::unique_ptr<TBitmap> Bmp(NewBitmap(clGreen));
  TExportGrid G(1, 1);
  G.AddBitmap(0, 0, Bmp.get(), false, haLeft, vaTop);
  const std::string NotADir = (Dir / "plain").string();
  // A plain file stands at the images folder's parent path, so the folder cannot be made. The
  // message names that folder.
  WriteBytes(NotADir, "x");
  EXPECT_EQ(RaisedMessage([&] { G.SaveToHTMLString(NotADir + "/"); }), "Cannot create " + NotADir + "/images");
}

// ---- files

TEST_F(TableExport, FileHasHeaderFileTableAndFooterFile) {
  const std::string Head = (Dir / "head.txt").string(), Foot = (Dir / "foot.txt").string();
  WriteBytes(Head, "<html><body>\r\n<h1>T</h1>\r\n");
  WriteBytes(Foot, "</body></html>\r\n");
  TExportGrid G(1, 1);
  G.SetCells(0, 0, "v");
  G.GetHTMLSettings()->HeaderFile = Head;
  G.GetHTMLSettings()->FooterFile = Foot;
  const std::string File = (Dir / "out.html").string();
  G.SaveToHTML(File);
  const std::string Table = G.SaveToHTMLString(Folder);
  // The file holds the header file's bytes, the same table text SaveToHTMLString gives, a CRLF,
  // and then the footer file.
  EXPECT_EQ(Slurp(File), "<html><body>\r\n<h1>T</h1>\r\n" + Table + "\r\n</body></html>\r\n");

  // A header file that cannot be read is left out; appending adds a table.
  G.GetHTMLSettings()->HeaderFile = (Dir / "missing.txt").string();
  G.GetHTMLSettings()->FooterFile = "";
  G.SaveToHTML(File);
  EXPECT_EQ(Slurp(File), Table + "\r\n");
  // AppendToHTML adds the table and a CRLF after the existing text. On a missing file it creates
  // one holding only that.
  G.AppendToHTML(File);
  EXPECT_EQ(Slurp(File), Table + "\r\n" + Table + "\r\n");
  const std::string Fresh = (Dir / "fresh.html").string();
  G.AppendToHTML(Fresh);
  EXPECT_EQ(Slurp(Fresh), Table + "\r\n");
}

TEST_F(TableExport, PicturesOfAFileGoBesideIt) {
  std::unique_ptr<TBitmap> Bmp(NewBitmap(clGreen));
  TExportGrid G(1, 1);
  G.AddBitmap(0, 0, Bmp.get(), false, haLeft, vaTop);
  const std::string File = (Dir / "out.html").string();
  G.SaveToHTML(File);
  // A file export puts its images beside the file, and Dir is where both live, so the tag equals
  // Img(Folder, 1).
  EXPECT_NE(Slurp(File).find(Img(Folder, 1)), std::string::npos) << Slurp(File);
  EXPECT_TRUE(fs::exists(Dir / "images" / "img1.jpg"));
}

TEST_F(TableExport, AFileThatCannotBeCreatedRaises) {
  TExportGrid G(1, 1);
  const std::string Bad = (Dir / "no" / "such" / "out.html").string();
  // Save and append give the same message when the path's folders do not exist.
  EXPECT_EQ(RaisedMessage([&] { G.SaveToHTML(Bad); }), "Cannot Create file " + Bad);
  EXPECT_EQ(RaisedMessage([&] { G.AppendToHTML(Bad); }), "Cannot Create file " + Bad);
}

// The page is opened with the shell's "open" verb once for AutoPreview and
// once for the preview flag; a shell that cannot open it is no error.
TEST_F(TableExport, PreviewOpensTheFileOncePerRequest) {
  struct TCase {
    bool Auto, Flag;
    int Opens;
  } Cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 2}};
  const std::string File = (Dir / "out.html").string();
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Auto << C.Flag);
    int Opens = 0;
    // The hook counts the shell calls and answers with a no-association code. The save must not
    // turn that code into an exception.
    SetShellExecuteHook([&](HWND, const std::string& Op, const std::string& Name, int Show) {
      EXPECT_EQ(Op, "open");
      EXPECT_EQ(Name, File);
      EXPECT_EQ(Show, SW_SHOWNORMAL);
      ++Opens;
      return reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC);
    });
    TExportGrid G(1, 1);
    G.GetHTMLSettings()->AutoPreview = C.Auto;
    EXPECT_EQ(RaisedMessage([&] { G.SaveToHTML(File, C.Flag); }), "no error");
    // The hook is cleared before the count is checked, so a failed check cannot leave it set for
    // the next case.
    SetShellExecuteHook(nullptr);
    EXPECT_EQ(Opens, C.Opens);
  }
}

// An export that fails on its pictures keeps the file it would replace (the
// page is written whole or not at all).
TEST_F(TableExport, AFailedPictureFolderLeavesTheOldFile) {
  std::unique_ptr<TBitmap> Bmp(NewBitmap(clGreen));
  TExportGrid G(1, 1);
  G.AddBitmap(0, 0, Bmp.get(), false, haLeft, vaTop);
  // A plain file named "images" blocks the folder, and out.html already holds "old page".
  WriteBytes((Dir / "images").string(), "not a folder");
  const std::string File = (Dir / "out.html").string();
  WriteBytes(File, "old page");
  EXPECT_EQ(RaisedMessage([&] { G.SaveToHTML(File); }), "Cannot create " + Folder + "images");
  EXPECT_EQ(Slurp(File), "old page");
}

// ---- XHTML

TEST_F(TableExport, XHTMLIsWrappedInItsDeclarationDoctypeAndRoot) {
  TExportGrid G(1, 1);
  G.GetHTMLSettings()->XHTML = true;
  G.GetHTMLSettings()->PrefixTag = "<div>";
  G.GetHTMLSettings()->SuffixTag = "</div>";
  const std::string H = G.SaveToHTMLString(Folder);
  // The declaration, doctype and html element come first. The prefix tag follows them and sits
  // before "<style>"; the suffix comes before "</html>".
  EXPECT_EQ(H.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
                    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
                    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n<div><style>\r\n",
                    0),
            0u)
      << H;
  EXPECT_NE(H.find("</div>\r\n</html>"), std::string::npos) << H;
}

// An XHTML page with spans, widths, links, pictures, markup characters and
// wide text is well-formed XML: the XML reader takes it.
TEST_F(TableExport, XHTMLPageIsWellFormed) {
  std::unique_ptr<TBitmap> Bmp(NewBitmap(clGreen));
  TExportGrid G(3, 3);
  G.SetFixedRows(1);
  G.GetHTMLSettings()->XHTML = true;
  // The page mixes quotes and an ampersand in the summary, an ampersand in a link, and markup plus
  // an entity in a cell, so every escaping path is exercised.
  G.GetHTMLSettings()->Summary = "a \"b\" & c";
  G.GetHTMLSettings()->NonBreakingText = true;
  G.GetHTMLSettings()->GetColWidths()->Add(40);
  G.SetURLShow(true);
  G.SetCells(0, 0, "h & <x");
  G.SetCells(0, 1, "http://host/?a=1&b=2");
  G.SetCells(1, 1, "x\r\ny <b>bold</b> &copy;");
  G.SetWideCells(2, 1, u"Ж < 中");
  G.AddBitmap(1, 2, Bmp.get(), false, haLeft, vaTop);
  G.MergeCells(0, 2, 1, 1);
  const std::string File = (Dir / "page.xhtml").string();
  G.SaveToHTML(File);
  TExportGrid Reader(1, 1);
  // Reading the page as XML must raise nothing. On failure, the page text is printed.
  EXPECT_EQ(RaisedMessage([&] { Reader.LoadFromXML(File); }), "no error") << Slurp(File);
}

// XHTML keeps the markup a cell holds and escapes a "<" that opens no tag,
// wide cells alike.
TEST_F(TableExport, XHTMLEscapesALessThanThatOpensNoTag) {
  struct TCase {
    AnsiString Stored;
    std::string Want;
  } Cases[] = {
      {"a<b", "a&lt;b"},
      {"h <x", "h &lt;x"},
      {"<b>x</b> <i", "<b>x</b> &lt;i"},
      {"x<y<b>z</b>", "x&lt;y<b>z</b>"},
      {EncodeWideStr(u"Ж<ф"), "Ж&lt;ф"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Want);
    // A header row and a body row, so both write paths are checked. A "<" that opens a tag such as
    // "<b>" stays; any other "<" becomes "&lt;".
    TExportGrid G(1, 2);
    G.SetFixedRows(1);
    G.GetHTMLSettings()->XHTML = true;
    G.SetCells(0, 0, C.Stored);
    G.SetCells(0, 1, C.Stored);
    EXPECT_EQ(Contents(G.SaveToHTMLString(Folder)), (std::vector<std::vector<std::string>>{{C.Want}, {C.Want}}));
  }
}

// System colours are written as the colours they stand for.
TEST_F(TableExport, SystemColoursAreWrittenAsTheirRGB) {
  TExportGrid G(1, 1);
  G.SetColor(clWindow);
  G.GetFont()->SetColor(clWindowText);
  const std::string Style = StyleOf(G.SaveToHTMLString(Folder), 0);
  // The expected hex is built through ColorToRGB and HTMLColor, so the check holds under any
  // desktop colour scheme.
  EXPECT_EQ(Style.rfind("background-color: #" + HTMLColor(static_cast<TColor>(ColorToRGB(clWindow))) +
                            ";color: #" + HTMLColor(static_cast<TColor>(ColorToRGB(clWindowText))) + ";",
                        0),
            0u)
      << Style;
}

// ---- wide-text cells

const WideString WideSample = u"Ж<é&\u4E2D";
// This is the body content that plain HTML is expected to write for WideSample.
const std::string WideSampleUtf8 = "Ж<é&\xE4\xB8\xAD";

TEST_F(TableExport, WideCellsAreWrittenAsTheirText) {
  for (bool X : {false, true}) {
    SCOPED_TRACE(X ? "XHTML" : "HTML");
    TExportGrid G(2, 2);
    G.SetFixedRows(1);
    G.SetWideCells(0, 0, u"Заголовок");
    G.SetWideCells(0, 1, WideSample);
    G.SetCells(1, 1, "after");
    G.GetHTMLSettings()->XHTML = X;
    const std::string H = G.SaveToHTMLString(Folder);
    // The page must contain neither a zero byte nor the "|\\" pair.
    EXPECT_EQ(H.find('\0'), std::string::npos);
    EXPECT_EQ(H.find("|\\"), std::string::npos);
    const auto Got = Contents(H);
    ASSERT_EQ(Got.size(), 2u);
    EXPECT_EQ(Got[0][0], "Заголовок");
    // XHTML escapes what would not be well-formed.
    EXPECT_EQ(Got[1][0], X ? "Ж&lt;é&amp;\xE4\xB8\xAD" : WideSampleUtf8);
    EXPECT_EQ(Got[1][1], "after");
  }
}

// The text a wide cell holds passes the same content steps as any other.
TEST_F(TableExport, WideTextTakesTheContentSteps) {
  struct TCase {
    WideString Text;
    bool Convert, URLShow;
    std::string Want;
  } Cases[] = {
      {u"a<b", true, false, "a&lt;b"},
      {u"x\r\nу", false, false, "x<br>\nу"},
      {u"http://хост", false, true, "<a href=http://хост>хост</a>"},
      {u"  ", false, false, "&nbsp;"},
      {u"http://" + WideString(300, u'ж'), false, true,
       "<a href=http://" + WideToUtf8(WideString(300, u'ж')) + ">" + WideToUtf8(WideString(255, u'ж')) + "</a>"},
  };
  // A 300-character wide link keeps its whole href, and its shown text is cut to 255 characters,
  // as with plain text. Two spaces without NonBreakingText give a single "&nbsp;".
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Want);
    TExportGrid G(1, 1);
    G.SetWideCells(0, 0, C.Text);
    G.GetHTMLSettings()->ConvertSpecialChars = C.Convert;
    G.SetURLShow(C.URLShow);
    EXPECT_EQ(Contents(G.SaveToHTMLString(Folder)), (std::vector<std::vector<std::string>>{{C.Want}}));
  }
}

// Units no text can carry (a zero unit, a lone surrogate) go out as U+FFFD:
// no zero byte, and the rest of the table whole, in both dialects.
TEST_F(TableExport, WideTextWithAZeroUnitLeavesTheTableWhole) {
  for (bool X : {false, true}) {
    SCOPED_TRACE(X ? "XHTML" : "HTML");
    TExportGrid G(2, 1);
    G.GetHTMLSettings()->XHTML = X;
    // The length 5 is given explicitly so the zero unit and the lone surrogate are part of the
    // text.
    G.SetWideCells(0, 0, WideString(u"a\0b\xD800" u"c", 5));
    G.SetCells(1, 0, "after");
    const std::string H = G.SaveToHTMLString(Folder);
    EXPECT_EQ(H.find('\0'), std::string::npos);
    EXPECT_EQ(Contents(H), (std::vector<std::vector<std::string>>{{"a\uFFFDb\uFFFDc", "after"}}));
  }
}

// Plain cells keep their bytes: only a text that starts with the wide mark
// is decoded.
TEST_F(TableExport, PlainTextsWithTheMarkInsideStayAsTheyAre) {
  TExportGrid G(1, 1);
  // The "|\\" pair in the middle of a plain text is written unchanged.
  G.SetCells(0, 0, "a|\\b");
  EXPECT_EQ(Contents(G.SaveToHTMLString(Folder)), (std::vector<std::vector<std::string>>{{"a|\\b"}}));
}

// The clipboard's HTML copy of a grid with a wide cell holds the whole table.
TEST_F(ClipboardTest, HTMLCopyOfAWideCellHoldsTheWholeTable) {
  TClipGrid* H = NewGrid(3, 1);
  H->Fill({{"before", "", "after"}});
  H->SetWideCells(1, 0, u"Ж\u4E2D");
  H->CopyToClipBoardAsHTML();
  std::string Html;
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The HTML format is fetched by its registered name. The whole block is copied by GlobalSize, so
  // a zero byte anywhere in it would be caught.
  if (HANDLE Data = GetClipboardData(RegisterClipboardFormatA("HTML Format")))
    Html.assign(static_cast<const char*>(GlobalLock(Data)), GlobalSize(Data));
  CloseClipboard();
  EXPECT_EQ(Html.find('\0'), std::string::npos);
  const auto End = Html.find("EndHTML:");
  ASSERT_NE(End, std::string::npos);
  // The eight characters after "EndHTML:" give the end offset, which must equal the block's full
  // size.
  EXPECT_EQ(std::stol(Html.substr(End + 8, 8)), static_cast<long>(Html.size()));
  // Parsing starts at "<TABLE", past the clipboard header lines.
  const auto Got = Contents(Html.substr(Html.find("<TABLE")));
  ASSERT_EQ(Got.size(), 1u);
  EXPECT_EQ(Got[0], (std::vector<std::string>{"before", "Ж\xE4\xB8\xAD", "after"}));
  // The text read back from the clipboard equals the HTML block.
  EXPECT_EQ(Clipboard()->GetAsText(), Html);
}

// A zero unit in a wide cell cuts neither the HTML nor the plain text.
TEST_F(ClipboardTest, HTMLCopyOfAWideZeroUnitIsNotCut) {
  TClipGrid* H = NewGrid(2, 1);
  H->SetWideCells(0, 0, WideString(u"a\0b", 3));
  H->SetCells(1, 0, "after");
  H->CopyToClipBoardAsHTML();
  const std::string Text = Clipboard()->GetAsText();
  EXPECT_EQ(Text.find('\0'), std::string::npos);
  EXPECT_NE(Text.find("after"), std::string::npos);
  // The text ends in "</html>", so nothing after the zero unit was lost.
  EXPECT_EQ(Text.substr(Text.size() - 7), "</html>");
}

// ---- XML

class XmlExport : public TableExport {
protected:
  std::string File() { return (Dir / "t.xml").string(); }
};

TEST_F(XmlExport, DocumentLinesByteForByte) {
  TExportGrid G(3, 2);
  G.SetCells(0, 0, "Q&A");
  G.SetCells(1, 0, "<\">");
  G.SetCells(0, 1, "x");
  G.SetCells(1, 1, "y");
  G.SetCells(2, 1, "z");
  TStringList Names;
  Names.Add("name");
  // Given names come first, then FIELD plus the column index. With writing empty cells off, row 0
  // has no FIELD2 because column 2 is empty.
  G.SaveToXML(File(), "list", "rec", &Names, false);
  // Only "&" is written as "$amp;"; "<", the quote and ">" get their usual entities.
  EXPECT_EQ(Slurp(File()),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<list>\r\n"
            "<rec>\r\n<name>Q$amp;A</name>\r\n<FIELD1>&lt;&quot;&gt;</FIELD1>\r\n</rec>\r\n"
            "<rec>\r\n<name>x</name>\r\n<FIELD1>y</FIELD1>\r\n<FIELD2>z</FIELD2>\r\n</rec>\r\n</list>\r\n");
}

// What the writer writes the reader reads back, the ampersand quirk
// included; a reader with a fixed row takes the element names there.
TEST_F(XmlExport, TextsReadBackThroughTheAmpersandQuirk) {
  TExportGrid G(3, 1);
  G.SetCells(0, 0, "Q&A");
  G.SetCells(1, 0, "a$amp;b");
  G.SetCells(2, 0, "<x \"y\">");
  G.SaveToXML(File(), "list", "rec", nullptr, false);
  TExportGrid Back(1, 2);
  Back.SetFixedRows(1);
  // The reader's fixed row takes the element names FIELD0 to FIELD2. The writer's "$amp;" and a
  // literal "a$amp;b" both read back with "&".
  Back.LoadFromXML(File());
  EXPECT_EQ(CellTexts(Back),
            (std::vector<std::vector<AnsiString>>{{"FIELD0", "FIELD1", "FIELD2"}, {"Q&A", "a&b", "<x \"y\">"}}));
}

// The two double quotes of an empty cell are escaped like any text. An empty
// element keeps its column when read, so the fields after it stay in place.
TEST_F(XmlExport, EmptyCellsUnderTheWriteEmptyFlagAndQuoteSwitch) {
  for (bool Quote : {true, false}) {
    SCOPED_TRACE(Quote);
    TExportGrid G(3, 1);
    G.SetQuoteEmptyCells(Quote);
    G.SetCells(0, 0, "a");
    G.SetCells(2, 0, "c");
    // The last argument writes empty cells too. The one-column reader then grows to three columns,
    // with the empty one in the middle.
    G.SaveToXML(File(), "l", "r", nullptr, true);
    EXPECT_NE(Slurp(File()).find(Quote ? "<FIELD1>&quot;&quot;</FIELD1>" : "<FIELD1></FIELD1>"), std::string::npos);
    TExportGrid Back(1, 1);
    Back.SetQuoteEmptyCells(Quote);
    Back.LoadFromXML(File());
    EXPECT_EQ(CellTexts(Back), (std::vector<std::vector<AnsiString>>{{"a", "", "c"}}));
  }
}

TEST_F(XmlExport, AttributesBecomeColumnsWithTheirNamesInTheHeader) {
  WriteBytes(File(), "<?xml version=\"1.0\"?>\r\n<l><r a=\"1\" b=\"2\"/><r a=\"3\" b=\"4\"/></l>\r\n");
  TExportGrid G(1, 2);
  G.SetFixedRows(1);
  // Passing true reads attributes as columns; their names go into the fixed row, and each element
  // gives one body row.
  G.LoadFromXML(File(), true);
  EXPECT_EQ(CellTexts(G), (std::vector<std::vector<AnsiString>>{{"a", "b"}, {"1", "2"}, {"3", "4"}}));
}

TEST_F(XmlExport, MissingFileAndUnwritableFileRaise) {
  TExportGrid G(1, 1);
  // A missing input file raises a fixed message that does not name the path.
  EXPECT_EQ(RaisedMessage([&] { G.LoadFromXML((Dir / "none.xml").string()); }), "XML file not found");
  const std::string Bad = (Dir / "no" / "t.xml").string();
  EXPECT_EQ(RaisedMessage([&] { G.SaveToXML(Bad, "l", "r", nullptr, false); }), "Cannot Create file " + Bad);
}

// A wide cell is written as its text and reads back as the same text, under
// the default encoding and under UTF-8.
TEST_F(XmlExport, WideCellsReadBackAsTheSameText) {
  for (const char* Encoding : {"ISO-8859-1", "UTF-8"}) {
    SCOPED_TRACE(Encoding);
    TExportGrid G(2, 1);
    G.SetXMLEncoding(Encoding);
    G.SetWideCells(0, 0, WideSample);
    G.SetCells(1, 0, "after");
    G.SaveToXML(File(), "list", "rec", nullptr, false);
    const std::string Doc = Slurp(File());
    EXPECT_EQ(Doc.find('\0'), std::string::npos);
    EXPECT_EQ(Doc.find("|\\"), std::string::npos);
    // Under both encodings, the sample's "&" goes out in the writer's "$amp;" form and its "<" as
    // "&lt;".
    EXPECT_NE(Doc.find("$amp;"), std::string::npos);
    EXPECT_NE(Doc.find("&lt;"), std::string::npos);

    TExportGrid Back(1, 1);
    Back.LoadFromXML(File());
    EXPECT_EQ(Back.GetWideCells(0, 0), WideSample);
    EXPECT_EQ(Back.GetCells(1, 0), "after");
  }
}

// A zero unit goes out as U+FFFD, the rest of the row as it was.
TEST_F(XmlExport, WideTextWithAZeroUnitStillMakesADocument) {
  TExportGrid G(2, 1);
  G.SetWideCells(0, 0, WideString(u"a\0b", 3));
  G.SetCells(1, 0, "after");
  G.SaveToXML(File(), "list", "rec", nullptr, false);
  EXPECT_EQ(Slurp(File()).find('\0'), std::string::npos);
  TExportGrid Back(1, 1);
  Back.LoadFromXML(File());
  // The zero unit comes back as U+FFFD. The cell after it is read back unchanged.
  EXPECT_EQ(Back.GetWideCells(0, 0), u"a\uFFFDb");
  EXPECT_EQ(Back.GetCells(1, 0), "after");
}

}  // namespace
