// Aligned text export, fixed-width export and import.
#include "exchange_fixture.h"
#include "grid/gridlists.h"

namespace {

using TCells = std::vector<std::vector<AnsiString>>;  // rows of columns

// Sizes the grid to the table and then writes each text at (column, row), the grid's own argument
// order. The column count comes from the first row, so Cells needs at least one row and rows of
// equal length.
void Put(VIduZozezuVodu& G, const TCells& Cells) {
  G.SetRowCountEx(static_cast<int>(Cells.size()));
  G.SetColCountEx(static_cast<int>(Cells[0].size()));
  for (std::size_t R = 0; R < Cells.size(); ++R)
    for (std::size_t C = 0; C < Cells[R].size(); ++C)
      G.SetCells(static_cast<int>(C), static_cast<int>(R), Cells[R][C]);
}

// The column starts that read back a file saved with the widths W.
void AddStarts(TIntList& W, TIntList& P) {
  // Each next start is the previous start plus one width, counting from 1. Widths 3, 5 and 2 give
  // starts 1, 4, 9 and 11. P ends with one more entry than W, because the last start closes the
  // last column; the loader makes one column fewer than it has positions.
  int At = 1;
  P.Add(At);
  for (int I = 0; I < W.GetCount(); ++I) P.Add(At += W[I]);
}

// Copies the list into a vector so that EXPECT_EQ can compare it and print it whole.
std::vector<int> Ints(TIntList& L) {
  std::vector<int> V;
  for (int I = 0; I < L.GetCount(); ++I) V.push_back(L[I]);
  return V;
}

// Every file a test asks for through Scratch is remembered and deleted in TearDown, whatever the
// test's outcome.
class Fixed : public ::testing::Test {
protected:
  void TearDown() override {
    // std::remove's result is ignored, so a file the test never created is simply skipped.
    for (const std::string& F : Files) std::remove(F.c_str());
  }
  std::string Scratch(const std::string& Suffix = ".txt") {
    // The name carries the number of files handed out so far, so every call in one test gets a
    // distinct file.
    Files.push_back(ScratchName(std::to_string(Files.size()) + Suffix));
    return Files.back();
  }
  std::vector<std::string> Files;
};

// Each column is padded to its longest text, and one blank follows every column, the last
// included. Only one cell's alignment is changed, so each case shows that cell's placement against
// the left-aligned rest.
TEST_F(Fixed, AlignedExportCases) {
  struct {
    const char* Name;
    TCells Cells;
    // Alignment of the cell at row 1, column 1 (the others are left).
    TAlignment Align;
    bool Multi;
    std::string Want;
  } Cases[] = {
      {"left columns of widths 3, 5 and 2, trailing blanks kept",
       {{"abc", "abcde", "ab"}, {"a", "b", "c"}},
       taLeftJustify,
       false,
       "abc abcde ab \r\na   b     c  \r\n"},
      {"a right-aligned 7 in width 3", {{"a", "abc"}, {"b", "7"}}, taRightJustify, false, "a abc \r\nb   7 \r\n"},
      {"a centred text of 2 in width 5 ends at 6 with nothing after it",
       {{"a", "abcde", "z"}, {"b", "ab", "z"}},
       taCenter,
       false,
       "a abcde z \r\nb   ab  z \r\n"},
      {"a second line continues under its column",
       {{"abc", "h", "z"}, {"d", "one\r\ntwo", "z"}},
       taLeftJustify,
       true,
       "abc h   z \r\nd   one z \r\n    two\r\n"},
      {"without Multilinecells only the first line", {{"a", "h"}, {"b", "one\r\ntwo"}}, taLeftJustify, false,
       "a h   \r\nb one \r\n"},
      {"characters, not bytes", {{"Жук", "x"}, {"ab", "y"}}, taLeftJustify, false, "Жук x \r\nab  y \r\n"},
  };
  // Each case builds a fresh grid and writes a fresh file, so no alignment handler or
  // Multilinecells setting carries over to the next case.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    VIduZozezuVodu G(nullptr);
    Put(G, C.Cells);
    G.SetMultilinecells(C.Multi);
    // The handler is asked about each cell and changes only the one named by the case. Capturing C
    // by reference is fine because G and its handler end within this iteration.
    G.OnGetAlignment = [&](TObject*, int R, int Col, TAlignment& HA, TVAlignment&) {
      if (R == 1 && Col == 1) HA = C.Align;
    };
    const std::string File = Scratch();
    G.SaveToASCII(File);
    EXPECT_EQ(Slurp(File), C.Want);
  }
}

// The second append must leave the first copy in place and add a second one after it. The cursor
// check shows the export leaves the grid's cursor as it was set.
TEST_F(Fixed, AppendAddsAfterTheLinesOrCreatesTheFile) {
  VIduZozezuVodu G(nullptr);
  Put(G, {{"a", "b"}, {"c", "d"}});
  G.SetCursor(crCross);
  const std::string File = Scratch();
  G.AppendToASCII(File);
  EXPECT_EQ(Slurp(File), "a b \r\nc d \r\n");
  G.AppendToASCII(File);
  EXPECT_EQ(Slurp(File), "a b \r\nc d \r\na b \r\nc d \r\n");
  EXPECT_EQ(G.GetCursor(), crCross);
}

// By default the hidden column is left out. With SaveHiddenCells it is written in its place,
// padded to its own longest text ("hidden" plus a blank). Afterwards the grid still shows 2
// columns, so the column is hidden again once the export ends.
TEST_F(Fixed, HiddenColumnsWithTheirSwitch) {
  VIduZozezuVodu G(nullptr);
  Put(G, {{"a", "hidden", "b"}, {"c", "x", "d"}});
  G.HideColumn(1);
  const std::string File = Scratch();
  G.SaveToASCII(File);
  EXPECT_EQ(Slurp(File), "a b \r\nc d \r\n");
  G.SetSaveHiddenCells(true);
  G.SaveToASCII(File);
  EXPECT_EQ(Slurp(File), "a hidden b \r\nc x      d \r\n");
  EXPECT_EQ(G.GetColCount(), 2);
}

// Widths are whole numbers for every column, however many.
TEST_F(Fixed, SixHundredColumnsAndThreeHundredCharacters) {
  // Row 0 stays empty, so it shows how empty columns are measured.
  VIduZozezuVodu G(nullptr);
  G.SetColCountEx(600);
  G.SetRowCountEx(2);
  G.SetCells(0, 1, "a");
  G.SetCells(599, 1, AnsiString(300, 'x'));
  const std::string File = Scratch();
  G.SaveToASCII(File);
  // Column 0 holds "" and "a", so its width is 1 plus the blank, giving 2. Each of the 598 empty
  // columns gets 0 plus the blank, giving 598. The last column gets 300 plus the blank, giving
  // 301. Row 0 is therefore 901 blanks.
  const std::string Line = std::string(2 + 598, ' ') + std::string(301, ' ');
  const std::string Row1 = "a " + std::string(598, ' ') + std::string(300, 'x') + " ";
  EXPECT_EQ(Slurp(File), Line + "\r\n" + Row1 + "\r\n");
}

// Calls counts every SaveCell call. The ThrowAt-th call raises. With the default -1 it never
// raises, since Calls only rises from 1.
struct TThrowingGrid : TRecordingGrid {
  using TRecordingGrid::TRecordingGrid;
  int Calls = 0, ThrowAt = -1;
  AnsiString SaveCell(int ACol, int ARow) override {
    if (++Calls == ThrowAt) throw EConvertError("no text");
    return TRecordingGrid::SaveCell(ACol, ARow);
  }
};

TEST_F(Fixed, AFailingSaveCellRestoresColumnsAndCursorAndWritesWhatWasGathered) {
  // With 4 columns and 3 rows, measuring takes calls 1 to 12. Writing two rows takes calls 13 to
  // 20. So 2 fails while measuring, and 21 fails on the first cell of the third row.
  for (int ThrowAt : {2, 4 * 3 + 4 * 2 + 1}) {  // while measuring; in the third row
    SCOPED_TRACE(ThrowAt);
    TThrowingGrid G(nullptr);
    Put(G, {{"a", "b", "h", "c"}, {"d", "e", "h", "f"}, {"g", "h", "h", "i"}});
    G.HideColumn(2);
    G.SetSaveHiddenCells(true);
    // Column 2 is chosen so that the check below shows the current column survives the hidden
    // column being shown and hidden again.
    G.SetCol(2);
    G.SetCursor(crCross);
    G.ThrowAt = ThrowAt;
    const std::string File = Scratch();
    EXPECT_THROW(G.SaveToASCII(File), EConvertError);
    EXPECT_EQ(G.GetColCount(), 3);
    EXPECT_EQ(G.GetAllColCount(), 4);
    EXPECT_EQ(G.GetCursor(), crCross);
    EXPECT_EQ(G.GetCol(), 2);
    // The last export event is esExportDone even when the export ends in an exception.
    EXPECT_EQ(G.Exports.back().first, esExportDone);
    // A failure while measuring leaves the file empty. A failure in the third row leaves the two
    // rows already written.
    EXPECT_EQ(Slurp(File), ThrowAt == 2 ? "" : "a b h c \r\nd e h f \r\n");
  }
}

// Only the first width is given. The other two are measured and appended to W.
TEST_F(Fixed, SaveToFixedMeasuresMissingWidthsIntoTheList) {
  VIduZozezuVodu G(nullptr);
  Put(G, {{"ab", "abcd", "x"}, {"abc", "a\r\nb", "Жук"}});
  // The list starts empty; the width for column 0 is added next.
  TIntList W(0, 0);
  W.Add(2);
  const std::string File = Scratch();
  G.SaveToFixed(File, &W);
  // The given width cuts or pads; the measured ones are the longest + 1.
  EXPECT_EQ(Ints(W), (std::vector<int>{2, 5, 4}));
  // A line break is written unchanged, so the row splits.
  EXPECT_EQ(Slurp(File), "ababcd x   \r\naba\r\nb Жук \r\n");
}

// SaveFixedCells is false on both sides, so only the non-fixed cells go to the file and come back.
// The expected 4 columns are one fixed column plus three positions' worth of columns (four
// positions from three widths).
TEST_F(Fixed, SaveToFixedThenLoadFromFixedRoundTrip) {
  VIduZozezuVodu G(nullptr);
  G.SetSaveFixedCells(false);
  Put(G, {{"", "", "", ""}, {"", "one", "Привет", "3"}, {"", "a b", "", "long text"}, {"", "x", "y", "z"}});
  TIntList W(0, 0);
  const std::string File = Scratch();
  G.SaveToFixed(File, &W);
  TIntList P(0, 0);
  AddStarts(W, P);
  VIduZozezuVodu Back(nullptr);
  Back.SetSaveFixedCells(false);
  // The loader only adds rows, so a grid of 2 rows grows to the 4 the file needs.
  Back.SetRowCountEx(2);  // rows are only added
  Back.LoadFromFixed(File, &P, -1, true);
  EXPECT_EQ(Back.GetColCount(), 4);
  EXPECT_EQ(Back.GetRowCount(), 4);
  EXPECT_EQ(CellTexts(Back), CellTexts(G));
}

// Whatever bytes a text holds come back in its cell: bytes that are not
// UTF-8 count one character each in every step (the measure, the cut, the
// filling blanks and the reading).
TEST_F(Fixed, SavedBytesComeBackInTheSameCells) {
  // Every column mixes texts that are not valid UTF-8 with one that is.
  const TCells Cells = {{"\x90" "ab", "a\x90\x90" "b", "Жук"},
                        {"\xD0" "x", "\xE0\x80\x80", "\xFF\xFE"},
                        {"\xED\xA0\x80" "z", "\x80", "\xF0\x9F\x98"}};
  VIduZozezuVodu G(nullptr);
  G.SetSaveFixedCells(true);
  Put(G, Cells);
  // The four bytes of column 1's longest text count as four characters. Measuring therefore gives
  // that column a width of 5.
  EXPECT_EQ(G.MaxCharsInCol(1), 4);
  // Measured widths leave a blank after every text; exact ones none.
  for (const std::vector<int>& Given : {std::vector<int>{}, std::vector<int>{4, 4, 3}}) {
    SCOPED_TRACE(Given.size());
    TIntList W(0, 0);
    for (int V : Given) W.Add(V);
    const std::string File = Scratch();
    G.SaveToFixed(File, &W);
    TIntList P(0, 0);
    AddStarts(W, P);
    VIduZozezuVodu Back(nullptr);
    Back.SetSaveFixedCells(true);
    Back.LoadFromFixed(File, &P, -1, true);
    for (std::size_t R = 0; R < Cells.size(); ++R)
      for (std::size_t C = 0; C < Cells[R].size(); ++C)
        EXPECT_EQ(Back.GetCells(static_cast<int>(C), static_cast<int>(R)), Cells[R][C]) << R << "," << C;
  }
  // A first text that begins with a byte order mark keeps it.
  {
    // A byte order mark at the start of the file belongs to the first cell's text. The reader has
    // to keep it rather than drop it.
    VIduZozezuVodu Bom(nullptr);
    Put(Bom, {{"\xEF\xBB\xBF" "a", "b"}});
    TIntList W(0, 0);
    const std::string File = Scratch();
    Bom.SaveToFixed(File, &W);
    TIntList P(0, 0);
    AddStarts(W, P);
    VIduZozezuVodu Back(nullptr);
    Back.LoadFromFixed(File, &P, -1, true);
    EXPECT_EQ(Back.GetCells(0, 0), "\xEF\xBB\xBF" "a");
    EXPECT_EQ(Back.GetCells(1, 0), "b");
  }
  // A cut keeps whole characters as the reader counts them.
  TIntList W(0, 0);
  // Widths smaller than the texts force a cut in every column. The expected bytes show that the
  // cut never splits a character.
  for (int V : {2, 1, 1}) W.Add(V);
  const std::string File = Scratch();
  G.SaveToFixed(File, &W);
  EXPECT_EQ(Slurp(File), "\x90" "aaЖ\r\n\xD0" "x\xE0\xFF\r\n\xED\xA0\x80\xF0\r\n");
}

TEST_F(Fixed, LoadFromFixedCases) {
  const std::string Text = "aaaaaaaaaaBBBBBBBBBBcc\r\n  x       Жук       zz\r\nthird\r\n";
  struct {
    const char* Name;
    std::vector<int> Positions;
    int Max;
    bool Trim;
    std::vector<int> Sorted;
    TCells Want;  // rows 0 .. from column 0
  } Cases[] = {
      {"positions sorted, two columns of ten",
       {11, 1, 21},
       -1,
       true,
       {1, 11, 21},
       {{"aaaaaaaaaa", "BBBBBBBBBB"}, {"x", "Жук"}, {"third", ""}}},
      {"untrimmed, characters not bytes", {1, 11, 21}, -1, false, {1, 11, 21},
       {{"aaaaaaaaaa", "BBBBBBBBBB"}, {"  x       ", "Жук       "}, {"third", ""}}},
      {"maximum 0 still reads one line", {1, 11, 21}, 0, true, {1, 11, 21}, {{"aaaaaaaaaa", "BBBBBBBBBB"}}},
      {"maximum 2", {1, 21, 23}, 2, true, {1, 21, 23}, {{"aaaaaaaaaaBBBBBBBBBB", "cc"}, {"x       Жук", "zz"}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    VIduZozezuVodu G(nullptr);
    // One row to begin with. The row count afterwards equals the number of lines read, because
    // rows are only added.
    G.SetRowCountEx(1);
    const std::string File = Scratch();
    WriteBytes(File, Text);
    TIntList P(0, 0);
    for (int V : C.Positions) P.Add(V);
    G.LoadFromFixed(File, &P, C.Max, C.Trim);
    // LoadFromFixed sorts the caller's list in place.
    EXPECT_EQ(Ints(P), C.Sorted);
    // Each pair of neighbouring positions makes one column after the fixed ones. Text past the
    // last position, such as "cc" with {1, 11, 21}, is not read.
    EXPECT_EQ(G.GetColCount(), G.GetFixedCols() + static_cast<int>(C.Positions.size()) - 1);
    EXPECT_EQ(G.GetRowCount(), static_cast<int>(C.Want.size()));
    for (std::size_t R = 0; R < C.Want.size(); ++R)
      for (std::size_t Col = 0; Col < C.Want[R].size(); ++Col)
        EXPECT_EQ(G.GetCells(static_cast<int>(Col), static_cast<int>(R)), C.Want[R][Col]) << R << "," << Col;
  }
}

// "kept" is written before any load, so the checks below show that a one-position load leaves the
// grid's cells and its 5 columns alone.
TEST_F(Fixed, ErrorsAndTooFewPositions) {
  VIduZozezuVodu G(nullptr);
  G.SetCells(1, 1, "kept");
  TIntList P(0, 0);
  const std::string Missing = ::testing::TempDir() + "exchange_missing.txt";
  try {
    // The list is still empty here. The missing file is reported before the positions matter.
    G.LoadFromFixed(Missing, &P);
    ADD_FAILURE();
  } catch (const EDidAvovError& E) {
    EXPECT_EQ(E.Message, "File " + Missing + " not found");
  }
  const std::string File = Scratch();
  WriteBytes(File, "abc\r\n");
  P.Add(1);
  G.LoadFromFixed(File, &P);  // one position: no column
  // A single position makes no column, so the grid keeps its 5 columns and its text.
  EXPECT_EQ(G.GetColCount(), 5);
  EXPECT_EQ(G.GetCells(1, 1), "kept");
  const std::string NoDir = ::testing::TempDir() + "exchange_no_dir/x.txt";
  try {
    // A name inside a directory that does not exist cannot be created. The message names the file.
    G.SaveToFixed(NoDir, &P);
    ADD_FAILURE();
  } catch (const EDidAvovError& E) {
    EXPECT_EQ(E.Message, "Cannot Create file " + NoDir);
  }
}

}  // namespace
