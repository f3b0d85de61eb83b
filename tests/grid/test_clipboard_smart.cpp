// Paste over a selection larger than the pasted block: fill, series and
// repeats; a block of the selection's size stays as pasted.
#include "tests/grid/clipboard_fixture.h"

namespace {

// Reads one column's texts from row From to row To, both included; for example (1, 1, 5) gives
// five values.
std::vector<AnsiString> Column(TClipGrid& G, int Col, int From, int To) {
  std::vector<AnsiString> V;
  for (int R = From; R <= To; ++R) V.push_back(G.Cell(Col, R));
  return V;
}

// Without smart paste, the value lands only in the first of the five selected cells; with it, all
// five get the value.
TEST_F(ClipboardTest, OneValueFillsTheSelectionOnlyWithSmartPaste) {
  for (bool Smart : {false, true}) {
    SCOPED_TRACE(Smart);
    G->Clear();
    G->GetNavigation()->AllowSmartClipboard = Smart;
    Clipboard()->SetAsText("1");
    G->Select(1, 1, 1, 5);
    G->PasteSelectionFromClipboard();
    const std::vector<AnsiString> Expected =
        Smart ? std::vector<AnsiString>(5, "1") : std::vector<AnsiString>{"1", "", "", "", ""};
    EXPECT_EQ(Column(*G, 1, 1, 5), Expected);
  }
}

// OnCanEditCell refuses row 2, so that cell stays empty and is never offered to
// OnClipboardBeforePasteCell.
TEST_F(ClipboardTest, FillSkipsReadOnlyCellsAndAsksForEachCopy) {
  G->GetNavigation()->AllowSmartClipboard = true;
  G->OnCanEditCell = [](TObject*, int ARow, int, bool& CanEdit) { CanEdit = ARow != 2; };
  std::vector<int> Asked;
  G->OnClipboardBeforePasteCell = [&](TObject*, int, int ARow, AnsiString&, bool&) { Asked.push_back(ARow); };
  Clipboard()->SetAsText("v");
  G->Select(0, 0, 0, 3);
  G->PasteSelectionFromClipboard();
  EXPECT_EQ(Column(*G, 0, 0, 3), (std::vector<AnsiString>{"v", "v", "", "v"}));
  // The text paste asks for (0, 0); the fill for every other editable cell.
  EXPECT_EQ(Asked, (std::vector<int>{0, 1, 3}));
  // Starts and Dones are each expected at 1 for the whole paste, fill included.
  EXPECT_EQ(G->Starts, 1);
  EXPECT_EQ(G->Dones, 1);
}

// The separators and date format are set first, so the texts parse and print the same on every
// machine. Two numbers set a step: 1 and 3 give +2, up to 9. A decimal series prints two places.
// Dates on the same day of two months go on by months, and a month that lacks the day leaves its
// cell empty. Other dates repeat the day difference, 28 days in the first date case. Text that is
// not a series repeats.
TEST_F(ClipboardTest, SeriesContinueOverAColumn) {
  FormatSettings.DecimalSeparator = '.';
  FormatSettings.DateSeparator = '.';
  FormatSettings.ShortDateFormat = "dd.mm.yyyy";
  struct TCase {
    AnsiString A, B;
    std::vector<AnsiString> Expected;
  };
  const std::vector<TCase> Cases = {
      {"1", "3", {"1", "3", "5", "7", "9"}},
      {"10", "7", {"10", "7", "4", "1", "-2"}},
      {"1.5", "2", {"1.50", "2.00", "2.50", "3.00", "3.50"}},
      {"31.01.2026", "28.02.2026", {"31.01.2026", "28.02.2026", "28.03.2026", "25.04.2026", "23.05.2026"}},
      {"15.01.2026", "15.02.2026", {"15.01.2026", "15.02.2026", "15.03.2026", "15.04.2026", "15.05.2026"}},
      {"10.01.2026", "09.01.2026", {"10.01.2026", "09.01.2026", "08.01.2026", "07.01.2026", "06.01.2026"}},
      {"31.01.2026", "31.03.2026", {"31.01.2026", "31.03.2026", "31.05.2026", "31.07.2026", ""}},
      {"x", "y", {"x", "y", "x", "y", "x"}},
  };
  G->GetNavigation()->AllowSmartClipboard = true;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.A + " " + C.B);
    G->Clear();
    // The final CR LF is part of each text: two values spread over the five selected cells.
    Clipboard()->SetAsText(C.A + "\r\n" + C.B + "\r\n");
    G->Select(2, 1, 2, 5);
    G->PasteSelectionFromClipboard();
    EXPECT_EQ(Column(*G, 2, 1, 5), C.Expected);
  }
}

// Tab-separated values along a row give a series too: 2 and 4 set a step of 2.
TEST_F(ClipboardTest, SeriesAlongARow) {
  G->GetNavigation()->AllowSmartClipboard = true;
  Clipboard()->SetAsText("2\t4");
  G->Select(0, 0, 4, 0);
  G->PasteSelectionFromClipboard();
  std::vector<AnsiString> Row;
  for (int C = 0; C < 5; ++C) Row.push_back(G->Cell(C, 0));
  EXPECT_EQ(Row, (std::vector<AnsiString>{"2", "4", "6", "8", "10"}));
}

// Every case is expected to give x, y, x, y, x. The empty field after a final line break is not
// taken as a third value of the cycle, and the fifth old text is replaced as well.
TEST_F(ClipboardTest, TextBlocksRepeatByTheCellsTheyFilled) {
  // Texts that are no series, with and without a final line break, over
  // five cells whose old texts must all be replaced.
  struct TCase {
    const char* Name;
    AnsiString Text;
    bool Row;
  };
  const std::vector<TCase> Cases = {
      {"column, final line break", "x\r\ny\r\n", false},
      {"column, no final line break", "x\r\ny", false},
      {"row, no final line break", "x\ty", true},
      {"row, final line break", "x\ty\r\n", true},
  };
  G->GetNavigation()->AllowSmartClipboard = true;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    G->Clear();
    for (int I = 0; I < 5; ++I) G->SetCellEx(C.Row ? I : 1, C.Row ? 1 : I, "old");
    Clipboard()->SetAsText(C.Text);
    if (C.Row)
      G->Select(0, 1, 4, 1);
    else
      G->Select(1, 0, 1, 4);
    G->PasteSelectionFromClipboard();
    std::vector<AnsiString> Got;
    for (int I = 0; I < 5; ++I) Got.push_back(G->Cell(C.Row ? I : 1, C.Row ? 1 : I));
    EXPECT_EQ(Got, (std::vector<AnsiString>{"x", "y", "x", "y", "x"}));
  }
}

// A block that matches the selection is not spread as a series: 1, 5, 2 stay as they are. A 2 x 2
// block ending in CR LF still matches a four-cell selection.
TEST_F(ClipboardTest, BlockOfTheSelectionsSizeStaysAsPasted) {
  G->GetNavigation()->AllowSmartClipboard = true;
  struct TCase {
    const char* Name;
    AnsiString Text;
    TGridRect Sel;
    std::vector<std::pair<TPoint, AnsiString>> Cells;
  };
  const std::vector<TCase> Cases = {
      // One row has no line end: three fields over three cells.
      {"one row", "1\t5\t2", {0, 0, 2, 0}, {{{0, 0}, "1"}, {{1, 0}, "5"}, {{2, 0}, "2"}}},
      // Five fields with the final empty line over four cells.
      {"2 x 2 ending in CR LF", "1\t2\r\n3\t4\r\n", {0, 0, 1, 1},
       {{{0, 0}, "1"}, {{1, 0}, "2"}, {{0, 1}, "3"}, {{1, 1}, "4"}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    G->Clear();
    Clipboard()->SetAsText(C.Text);
    G->Select(C.Sel.Left, C.Sel.Top, C.Sel.Right, C.Sel.Bottom);
    G->PasteSelectionFromClipboard();
    for (const auto& [At, Text] : C.Cells) EXPECT_EQ(G->Cell(At.x, At.y), Text);
  }
}

// The one-row block "a\tb" is two fields wide, like the selection, so each of rows 1 to 3 gets "a"
// and "b".
TEST_F(ClipboardTest, OneRowBlockRepeatsDownARectangle) {
  G->GetNavigation()->AllowSmartClipboard = true;
  Clipboard()->SetAsText("a\tb");
  G->Select(1, 1, 2, 3);
  G->PasteSelectionFromClipboard();
  for (int R = 1; R <= 3; ++R) {
    EXPECT_EQ(G->Cell(1, R), "a") << R;
    EXPECT_EQ(G->Cell(2, R), "b") << R;
  }
}

}  // namespace
