// Copy, cut and paste through the in-process clipboard: text layouts, the
// formats a copy leaves, text paste and its measures.
#include "grid/undoredo.h"
#include "tests/grid/clipboard_fixture.h"

namespace {

// One layout check: the cells filled from the top left, the rectangle given to Select as Left,
// Top, Right, Bottom, the setting for HTML tags, and the exact text the clipboard must then hold.
struct TCopyCase {
  const char* Name;
  std::vector<std::vector<AnsiString>> Cells;
  TGridRect Rect;
  // Fed to CopyHTMLTagsToClipboard; when false only a tag pair that is closed is expected to go,
  // so the lone "<b>" in the fourth case stays as text.
  bool TagsKept;
  AnsiString Expected;
};

// The expected layouts differ by shape: a single row ends without CR LF, while a block of several
// rows ends every row with CR LF; a cell holding CR LF is wrapped in quotes and its break is cut
// to LF; an RTF cell gives only its text and a wide cell gives UTF-8.
TEST_F(ClipboardTest, CopyLayouts) {
  const std::vector<TCopyCase> Cases = {
      {"one row has no line end", {{"a", "b", "c"}}, {0, 0, 2, 0}, true, "a\tb\tc"},
      {"rows end with CR LF", {{"a", "b"}, {"c", "d"}}, {0, 0, 1, 1}, true, "a\tb\r\nc\td\r\n"},
      {"multi-line cell quoted with LF only", {{"x\r\ny", "z"}}, {0, 0, 1, 0}, true, "\"x\ny\"\tz"},
      {"closed tags stripped", {{"<b>word</b>", "<b>open"}}, {0, 0, 1, 0}, false, "word\t<b>open"},
      {"tags kept", {{"<b>word</b>"}}, {0, 0, 0, 0}, true, "<b>word</b>"},
      {"RTF cell as its text", {{"{\\rtf1\\ansi plain}"}}, {0, 0, 0, 0}, true, "plain"},
      {"wide cell as UTF-8", {{EncodeWideStr(u"Жук")}}, {0, 0, 0, 0}, true, "Жук"},
  };
  for (const TCopyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case starts from empty cells, so only its own Fill sets the texts it selects and
    // copies.
    G->Clear();
    G->Fill(C.Cells);
    G->GetNavigation()->CopyHTMLTagsToClipboard = C.TagsKept;
    G->Select(C.Rect.Left, C.Rect.Top, C.Rect.Right, C.Rect.Bottom);
    G->CopySelectionToClipboard();
    EXPECT_EQ(Clipboard()->GetAsText(), C.Expected);
  }
}

// The copy is expected to announce the selected rows twice: first each as esExportSelRow, then
// each again as esExportNewRow, between a start and a done event that carry -1; rows 1 and 2 are
// the rows of the selection (0, 1) to (1, 2).
TEST_F(ClipboardTest, CopyAnnouncesRowsInBothPassesAndSetsOrigin) {
  G->Fill({{"a", "b"}, {"c", "d"}, {"e", "f"}});
  G->Select(0, 1, 1, 2);
  G->CopySelectionToClipboard();
  using E = std::pair<TGridExportState, int>;
  // Compared in the order the events were recorded, so any change to the order of the two passes
  // fails this check.
  const std::vector<E> Expected = {{esExportStart, -1},  {esExportSelRow, 1}, {esExportSelRow, 2},
                                   {esExportNewRow, 1}, {esExportNewRow, 2}, {esExportDone, -1}};
  EXPECT_EQ(G->Exports, Expected);
  EXPECT_EQ(Clipboard()->GetAsText(), "c\td\r\ne\tf\r\n");
}

// Rows 0 and 2 are flagged as selected, and the rectangle over row 0 does not narrow the copy:
// each flagged row comes out as five fields, two filled and three empty, while row 1 is left out.
TEST_F(ClipboardTest, DisjunctRowsCopyOnlyTheSelectedRows) {
  G->Fill({{"a", "b"}, {"c", "d"}, {"e", "f"}});
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  G->SetRowSelect(0, true);
  G->SetRowSelect(2, true);
  G->Select(0, 0, 1, 0);
  G->CopySelectionToClipboard();
  EXPECT_EQ(Clipboard()->GetAsText(), "a\tb\t\t\t\r\ne\tf\t\t\t\r\n");
}

// Text is always expected on the clipboard and HTML never. RTF is expected only when
// AllowRTFClipboard is on and the top-left cell holds RTF text, so the second case, with a plain
// cell, leaves none. The cells format is expected whenever AllowFmtClipboard is on.
TEST_F(ClipboardTest, FormatsOfACopy) {
  const UINT Rtf = RegisterClipboardFormatA("Rich Text Format");
  // RegisterClipboardFormatA returns the same id for the same name on every call, so these ids can
  // be checked against the formats the copy placed.
  const UINT Cells = RegisterClipboardFormatA("VIduZozezuVodu Cells");
  const UINT Html = RegisterClipboardFormatA("HTML Format");
  struct TCase {
    bool RtfOn, FmtOn;
    AnsiString TopLeft;
    bool HasRtf, HasCells;
  };
  for (const TCase& C : std::vector<TCase>{{false, false, "{\\rtf1 x}", false, false},
                                            {true, false, "plain", false, false},
                                            {true, true, "{\\rtf1 x}", true, true},
                                            {false, true, "{\\rtf1 x}", false, true}}) {
    // Both flags go into one trace number as RtfOn * 2 + FmtOn: 3 when both are on, 1 when only
    // FmtOn is on.
    SCOPED_TRACE(C.RtfOn * 2 + C.FmtOn);
    G->SetCellEx(0, 0, C.TopLeft);
    G->GetNavigation()->AllowRTFClipboard = C.RtfOn;
    G->GetNavigation()->AllowFmtClipboard = C.FmtOn;
    G->Select(0, 0, 1, 1);
    G->CopySelectionToClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(IsClipboardFormatAvailable(Rtf) != FALSE, C.HasRtf);
    EXPECT_EQ(IsClipboardFormatAvailable(Cells) != FALSE, C.HasCells);
    EXPECT_FALSE(IsClipboardFormatAvailable(Html));
    // No window may still hold the clipboard open after a copy; if one did, the OpenClipboard call
    // below could fail.
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    if (!C.HasRtf) continue;
    // The RTF block carries the text and its zero.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE H = GetClipboardData(Rtf);
    // For "{\rtf1 x}", nine characters, the block must be exactly ten bytes, the text plus its
    // terminating zero; a null handle counts as 0 and fails the check.
    EXPECT_EQ(H ? GlobalSize(H) : 0, C.TopLeft.size() + 1);
    CloseClipboard();
  }
}

// Every cell here holds CR LF, so each copy is quoted. The paste must turn CR LF into LF and keep
// every quote inside the text, including quotes at its start or its end.
TEST_F(ClipboardTest, MultiLineCellPastesBackWithLineFeedOnly) {
  // The copy wraps the cell in quotes without doubling the ones it holds:
  // the paste takes off exactly that pair.
  struct TCase {
    AnsiString Cell, Pasted;
  };
  for (const TCase& C : std::vector<TCase>{{"x\r\ny", "x\ny"},
                                            {"say \"hi\"\r\nbye", "say \"hi\"\nbye"},
                                            {"\"q\"\r\nline", "\"q\"\nline"},
                                            {"a\r\nb\"", "a\nb\""}}) {
    SCOPED_TRACE(C.Cell);
    G->SetCellEx(0, 0, C.Cell);
    G->Select(0, 0, 0, 0);
    G->CopySelectionToClipboard();
    // The target is away from (0, 0), so the check reads what was pasted and not the source cell.
    G->Select(2, 3, 2, 3);
    G->PasteSelectionFromClipboard();
    EXPECT_EQ(G->Cell(2, 3), C.Pasted);
  }
}

// By these expectations, x is the most tab-separated fields on any line, and y is one less than
// the number of lines that hold text, so the empty text gives -1. A final CR LF or an empty middle
// line adds no row, a lone CR does not split a line, and the zero byte ends the measure, so the
// last case counts only "a\tb".
TEST_F(ClipboardTest, PasteSize) {
  struct TCase {
    AnsiString Text;
    TPoint Size;
  };
  for (const TCase& C : std::vector<TCase>{{"", {1, -1}},
                                            {"a", {1, 0}},
                                            {"a\tb\r\nc\td\r\n", {2, 1}},
                                            {"a\tb\r\nc\td", {2, 1}},
                                            {"a\r\n\r\nb\tc\td", {3, 1}},
                                            {"a\rb\nc", {1, 1}},
                                            {AnsiString("a\tb\0\r\nc", 7), {2, 0}}}) {
    SCOPED_TRACE(C.Text);
    const TPoint P = G->PasteSize(C.Text);
    EXPECT_EQ(P.x, C.Size.x);
    EXPECT_EQ(P.y, C.Size.y);
  }
}

// PasteText returns the number of fields it read, including fields that fall past the edge: the
// second case returns 3 although only "p" is placed. Cols matches the fields of the last line,
// which is 1 in the first case because its last line is the empty one after the final CR LF. Rows
// counts that empty line too, and (1, 3) is written empty.
TEST_F(ClipboardTest, PasteTextCountsFieldsRowsAndGrowth) {
  struct TCase {
    const char* Name;
    AnsiString Text;
    int Col, Row;
    bool ColGrow, RowGrow;
    int Count, Cols, Rows, GridCols, GridRows;
    std::vector<std::pair<TPoint, AnsiString>> Cells;
  };
  const std::vector<TCase> Cases = {
      {"two rows with final line end", "a\tb\r\nc\td\r\n", 1, 1, true, true, 5, 1, 3, 5, 6,
       {{{1, 1}, "a"}, {{2, 1}, "b"}, {{1, 2}, "c"}, {{2, 2}, "d"}, {{1, 3}, ""}}},
      {"last column without growth", "p\tq\tr", 4, 0, false, true, 3, 3, 1, 5, 6,
       {{{4, 0}, "p"}}},
      {"columns and rows grow", "p\tq\r\ns\tt", 4, 5, true, true, 4, 2, 2, 6, 7,
       {{{4, 5}, "p"}, {{5, 5}, "q"}, {{4, 6}, "s"}, {{5, 6}, "t"}}},
      {"rows kept", "p\r\nq\r\nr", 0, 5, true, false, 3, 1, 3, 5, 6, {{{0, 5}, "p"}}},
      {"quoted multi-line field", "\"x\ny\"\tz", 0, 0, true, true, 2, 2, 1, 5, 6,
       {{{0, 0}, "x\ny"}, {{1, 0}, "z"}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TClipGrid* N = NewGrid();
    N->GetNavigation()->AllowClipboardColGrow = C.ColGrow;
    N->GetNavigation()->AllowClipboardRowGrow = C.RowGrow;
    // Cols and Rows start at -7, so a call that never sets them fails the checks.
    int Cols = -7, Rows = -7;
    EXPECT_EQ(N->PasteText(C.Col, C.Row, C.Text, Cols, Rows), C.Count);
    EXPECT_EQ(Cols, C.Cols);
    EXPECT_EQ(Rows, C.Rows);
    EXPECT_EQ(N->GetColCount(), C.GridCols);
    EXPECT_EQ(N->GetRowCount(), C.GridRows);
    for (const auto& [At, Text] : C.Cells) EXPECT_EQ(N->Cell(At.x, At.y), Text) << At.x << "," << At.y;
  }
}

// With goEditing off, PasteText writes nothing and returns 0. A negative column also gives 0.
TEST_F(ClipboardTest, PasteTextRespectsEditingEventsAndReadOnlyCells) {
  int Cols = 0, Rows = 0;
  G->SetOptions(G->GetOptions() & ~goEditing);
  EXPECT_EQ(G->PasteText(0, 0, "a", Cols, Rows), 0);
  EXPECT_EQ(G->Cell(0, 0), "");
  EXPECT_EQ(G->PasteText(-1, 0, "a", Cols, Rows), 0);
  // This is set only after the two refused calls, which therefore show the refusals without it.
  G->GetNavigation()->AllowClipboardAlways = true;
  G->OnClipboardBeforePasteCell = [](TObject*, int ACol, int, AnsiString& V, bool& Allow) {
    if (ACol == 1) Allow = false;
    V += "!";
  };
  AnsiString SeenWide;
  G->OnClipboardBeforePasteWideCell = [&](TObject*, int, int, WideString& V, bool&) {
    SeenWide = WideToUtf8(V);
    V += u"ё";
  };
  // Three fields are counted even though the handler refuses column 1. The "!" is added to every
  // value it sees, but only column 0 keeps it. The wide third field reaches the wide handler
  // decoded, and it is stored as exactly that text plus the handler's addition.
  EXPECT_EQ(G->PasteText(0, 0, "a\tb\t" + EncodeWideStr(u"Ж"), Cols, Rows), 3);
  EXPECT_EQ(G->Cell(0, 0), "a!");
  EXPECT_EQ(G->Cell(1, 0), "");
  EXPECT_EQ(SeenWide, "Ж");
  EXPECT_EQ(DecodeWideStr(G->Cell(2, 0)), u"Жё");
}

// Column 1 holds a check box, so pasting the check-true text there sets the box's state instead of
// writing text. A single Undo restores "old" in column 0.
TEST_F(ClipboardTest, PasteIntoCheckBoxAndUndoAsOneStep) {
  auto* Undo = new TDidAvovUndoRedo(Form);
  G->SetUndoRedo(Undo);
  G->AddCheckBox(1, 0, false, false);
  G->Fill({{"old", ""}});
  int Cols = 0, Rows = 0;
  G->PasteText(0, 0, "new\t" + G->GetCheckTrueText(), Cols, Rows);
  bool State = false;
  EXPECT_EQ(G->Cell(0, 0), "new");
  EXPECT_TRUE(G->GetCheckBoxState(1, 0, State) && State);
  Undo->Undo();
  EXPECT_EQ(G->Cell(0, 0), "old");
}

// A plain box keeps its state beside its caption: undo of a paste turns
// each box back and keeps the captions, redo sets the pasted states again.
// A data box gets back its text, and redo gives the check text the paste
// left, not the pasted one.
TEST_F(ClipboardTest, PasteOntoCheckBoxesUndoesAndRedoesTheirStates) {
  // The texts are filled before the boxes are added, so "on" and "off" become the plain boxes'
  // captions, and "Y", asserted below to equal the check-true text, is the text of the box in
  // column 2.
  auto* Undo = new TDidAvovUndoRedo(Form);
  G->SetUndoRedo(Undo);
  G->Fill({{"on", "off", "Y"}});
  G->AddCheckBox(0, 0, true, false);
  G->AddCheckBox(1, 0, false, false);
  // The box made with the last argument true is the data box of the comment above; the undo
  // expectation {true, false, true} shows it starts checked.
  G->AddCheckBox(2, 0, false, true);
  const AnsiString T = G->GetCheckTrueText(), F = G->GetCheckFalseText();
  ASSERT_EQ(T, "Y");
  auto States = [&] {
    std::vector<bool> S;
    for (int C = 0; C < 3; ++C) {
      bool B = false;
      EXPECT_TRUE(G->GetCheckBoxState(C, 0, B)) << C;
      S.push_back(B);
    }
    return S;
  };
  int Cols = 0, Rows = 0;
  // The data box, given "other", ends unchecked, and its cell reads the check-false text instead
  // of "other".
  G->PasteText(0, 0, F + "\t" + T + "\tother", Cols, Rows);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(G->Cell(2, 0), F);
  // Two rounds show that undo and redo can be repeated, and that the plain boxes' captions never
  // change along the way.
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    Undo->Undo();
    EXPECT_EQ(States(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(G->Cell(0, 0), "on");
    EXPECT_EQ(G->Cell(1, 0), "off");
    EXPECT_EQ(G->Cell(2, 0), T);
    Undo->Redo();
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(G->Cell(0, 0), "on");
    EXPECT_EQ(G->Cell(1, 0), "off");
    EXPECT_EQ(G->Cell(2, 0), F);
  }
}

// The cut copies every selected cell, including the refused (1, 1), but empties only the cells
// that can be edited. The cell (2, 0), outside the selection, keeps its text.
TEST_F(ClipboardTest, CutSelectionEmptiesEditableCellsAndUndoRestoresThem) {
  auto* Undo = new TDidAvovUndoRedo(Form);
  G->SetUndoRedo(Undo);
  G->Fill({{"a", "b", "c"}, {"d", "e", "f"}});
  // The condition only refuses (1, 1), so which parameter holds the row makes no difference here.
  G->OnCanEditCell = [](TObject*, int ARow, int ACol, bool& CanEdit) { CanEdit = !(ARow == 1 && ACol == 1); };
  G->Select(0, 0, 1, 1);
  G->CutSelectionToClipboard();
  EXPECT_EQ(Clipboard()->GetAsText(), "a\tb\r\nd\te\r\n");
  EXPECT_EQ(G->Cell(0, 0), "");
  EXPECT_EQ(G->Cell(1, 0), "");
  EXPECT_EQ(G->Cell(0, 1), "");
  EXPECT_EQ(G->Cell(1, 1), "e");
  EXPECT_EQ(G->Cell(2, 0), "c");
  Undo->Undo();
  EXPECT_EQ(G->Cell(0, 0), "a");
  EXPECT_EQ(G->Cell(1, 0), "b");
  EXPECT_EQ(G->Cell(0, 1), "d");
  // A paste after the cut reports it.
  G->Select(0, 4, 0, 4);
  G->PasteSelectionFromClipboard();
  // Ops is checked for being non-empty first, so that back() is never read from an empty list.
  ASSERT_FALSE(G->Ops.empty());
  EXPECT_EQ(G->Ops.back(), coCut);
}

// Beside a hidden column a cut empties what its copy took: the texts and,
// with the grid's own format, the properties of the real columns shown.
TEST_F(ClipboardTest, CutBesideAHiddenColumnEmptiesTheCopiedCells) {
  // Both ways of selecting shown column 1 must copy real column 2. AllowFmtClipboard is on only
  // for the rectangle case.
  struct TCase {
    const char* Name;
    bool Disjunct;
    AnsiString Copied;
  };
  for (const TCase& C : std::vector<TCase>{{"selection rectangle", false, "c\r\ng\r\n"},
                                            {"selected column", true, "c\r\ng\r\n"}}) {
    SCOPED_TRACE(C.Name);
    TClipGrid* N = NewGrid();
    N->Fill({{"a", "b", "c", "d"}, {"e", "f", "g", "h"}});
    N->SetColors(1, 0, clBlue);
    N->SetColors(2, 0, clRed);
    N->GetNavigation()->AllowFmtClipboard = !C.Disjunct;
    N->HideColumn(1);  // shown column 1 is real column 2
    if (C.Disjunct) {
      N->GetMouseActions()->SetDisjunctColSelect(true);
      N->SetColSelect(1, true);
    } else {
      N->Select(1, 0, 1, 1);
    }
    N->CutSelectionToClipboard();
    // Only the first six characters of the copied text are compared.
    EXPECT_EQ(Clipboard()->GetAsText().substr(0, 6), C.Copied);
    N->UnHideColumn(1);
    EXPECT_EQ(N->Cell(1, 0), "b");
    EXPECT_EQ(N->Cell(1, 1), "f");
    // The blue properties of real column 1 survive, so the cut did not fall on the real column
    // that has the shown column's index.
    EXPECT_TRUE(N->HasCellProperties(1, 0));
    EXPECT_EQ(N->Cell(2, 0), "");
    EXPECT_EQ(N->Cell(2, 1), "");
    // The red properties are checked as gone only in the rectangle case, the one copied with
    // AllowFmtClipboard on.
    if (!C.Disjunct) {
      EXPECT_FALSE(N->HasCellProperties(2, 0));
    }
  }
}

// Row 5 was never filled, yet it is expected to be marked as modified along with the emptied row
// 1.
TEST_F(ClipboardTest, CutWholeGridMarksRowsModified) {
  G->GetShowModified()->Enabled = true;
  G->Fill({{"a"}, {"b"}});
  G->CutToClipboard();
  EXPECT_EQ(G->Cell(0, 1), "");
  EXPECT_TRUE(G->GetRowModified(1));
  EXPECT_TRUE(G->GetRowModified(5));
}

// Each area is two columns by two rows, covering (0, 0) to (1, 1) and (3, 3) to (4, 4). The
// selection (1, 1) to (3, 3) touches both, so it grows to (0, 0) to (4, 4).
TEST_F(ClipboardTest, CorrectSelectionTakesWholeMergedAreas) {
  G->MergeCells(0, 0, 2, 2);
  G->MergeCells(3, 3, 2, 2);
  G->Select(1, 1, 3, 3);
  G->CorrectSelection();
  const TGridRect S = G->GetSelectionEx();
  EXPECT_EQ(S.Left, 0);
  EXPECT_EQ(S.Top, 0);
  EXPECT_EQ(S.Right, 4);
  EXPECT_EQ(S.Bottom, 4);
}

// Beside a hidden column the areas are found by their real columns: the
// selection widens to the shown columns of an area, and the selection
// counts take in the whole area.
TEST_F(ClipboardTest, SelectionOverMergedAreasBesideAHiddenColumn) {
  G->HideColumn(1);           // shown column c >= 1 is real column c + 1
  G->MergeCells(2, 1, 2, 1);  // shown (1, 1) .. (2, 1)
  G->MergeCells(4, 2, 1, 2);  // shown (3, 2) .. (3, 3)
  struct Case {
    const char* Name;
    TGridRect Sel, Corrected;
    int Cols, Rows;
  } Cases[] = {
      {"the base of a wide area", {1, 1, 1, 1}, {1, 1, 2, 1}, 2, 1},
      {"the other cell of it", {2, 1, 2, 1}, {1, 1, 2, 1}, 2, 1},
      {"a tall area", {3, 2, 3, 2}, {3, 2, 3, 3}, 1, 2},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    G->Select(C.Sel.Left, C.Sel.Top, C.Sel.Right, C.Sel.Bottom);
    // The counts are read before CorrectSelection: a single cell of the wide area already counts
    // its two columns, and the base cell of the tall area counts its two rows.
    EXPECT_EQ(G->GetSelectedColCount(), C.Cols);
    EXPECT_EQ(G->GetSelectedRowCount(), C.Rows);
    G->CorrectSelection();
    const TGridRect S = G->GetSelectionEx();
    EXPECT_EQ(S.Left, C.Corrected.Left);
    EXPECT_EQ(S.Top, C.Corrected.Top);
    EXPECT_EQ(S.Right, C.Corrected.Right);
    EXPECT_EQ(S.Bottom, C.Corrected.Bottom);
  }
}

}  // namespace
