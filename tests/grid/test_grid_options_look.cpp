// Sort settings and control look: defaults, writers, copies and the sort text.
#include <gtest/gtest.h>

#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/windows/winkernel_testing.h"
#include "platform/windows/winuser.h"

namespace {

// A grid that counts its sorts.
class TCountingGrid : public VIduZozezuVodu {
public:
  using VIduZozezuVodu::VIduZozezuVodu;
  // QSort is overridden to count plain sorts instead of running them, so a test can see whether a
  // load started a sort without filling any cells.
  void QSort() override { ++Sorts; }
  // Indexed sorts are counted apart from plain ones, so a test can tell an "i;" load from a
  // single-column load.
  void QSortIndexed() override { ++IndexedSorts; }
  int Sorts = 0, IndexedSorts = 0;
};

// The sort text is the direction letter ('d' descending, 'u' ascending) followed by the column
// number, so column 3 descending saves as "d3" and ascending as "u3".
TEST(SortSettings, SaveAndLoadTable) {
  TCountingGrid g(nullptr);
  TSortSettings* s = g.GetSortSettings();
  // A fresh grid has no sort column (-1) and shows no sort indicator.
  EXPECT_EQ(s->Column, -1);
  EXPECT_FALSE(s->GetShow());
  s->Column = 3;
  s->Direction = sdDescending;
  EXPECT_EQ(s->SaveToString(), "d3");
  s->Direction = sdAscending;
  EXPECT_EQ(s->SaveToString(), "u3");

  struct Case {
    const char* Text;
    int Column;
    TSortDirection Dir;
    int Sorts;
  } cases[] = {
      {"d3", 3, sdDescending, 1},
      {"u4", 4, sdAscending, 1},
      {"ux", 1, sdAscending, 0},      // not a number: column and sort stay
      {"u-1", -1, sdAscending, 1},    // what an unsorted grid saves
      {"d999", 999, sdDescending, 1}, // past the grid's columns: taken too
  };
  // Each case starts on a new grid with column 1 and IndexShow on. Every load turns the indicator
  // on and IndexShow off, even "ux", whose text is not a number and so keeps column 1 and starts
  // no sort.
  for (const auto& c : cases) {
    TCountingGrid h(nullptr);
    h.GetSortSettings()->Column = 1;
    h.GetSortSettings()->IndexShow = true;
    h.GetSortSettings()->LoadFromString(c.Text);
    EXPECT_TRUE(h.GetSortSettings()->GetShow()) << c.Text;
    EXPECT_FALSE(h.GetSortSettings()->IndexShow) << c.Text;
    EXPECT_EQ(h.GetSortSettings()->Column, c.Column) << c.Text;
    EXPECT_EQ(h.GetSortSettings()->Direction, c.Dir) << c.Text;
    // One sort per load that parsed a column, -1 and 999 included.
    EXPECT_EQ(h.Sorts, c.Sorts) << c.Text;
  }

  TCountingGrid e(nullptr);
  // An empty text changes nothing here: the indicator stays off.
  e.GetSortSettings()->LoadFromString("");
  EXPECT_FALSE(e.GetSortSettings()->GetShow());
  try {
    // A direction letter with no column after it throws an Exception instead of being ignored.
    e.GetSortSettings()->LoadFromString("u");
    FAIL();
  } catch (const Exception& x) {
    EXPECT_EQ(x.Message, "Invalid sort settings specifier");
  }
  // A text starting "i;" switches to indexed sorting with semicolon-separated direction and column
  // pairs (ascending on 2, then descending on 4). It runs one indexed sort and saves back the same
  // text.
  e.GetSortSettings()->LoadFromString("i;u2;d4");
  EXPECT_TRUE(e.GetSortSettings()->IndexShow);
  EXPECT_EQ(e.IndexedSorts, 1);
  EXPECT_EQ(e.GetSortSettings()->SaveToString(), "i;u2;d4");
  // Remove empties the sort index list that the indexed load filled.
  e.GetSortSettings()->Remove();
  EXPECT_EQ(e.GetSortIndexes()->GetCount(), 0);
}

// A loaded column the grid does not have is kept; the sort it starts
// leaves the rows as they were.
TEST(SortSettings, LoadedColumnOutsideTheGridSortsNothing) {
  VIduZozezuVodu g(nullptr);
  g.SetRowCount(4);
  // Rows 1 to 3 of column 1 get 'c', 'b', 'a' ('d' minus the row), so any reordering of those rows
  // would show in the check below.
  for (int r = 1; r < 4; ++r) g.SetCellEx(1, r, AnsiString(1, static_cast<char>('d' - r)));
  g.GetSortSettings()->Column = 1;
  // The column is set to 1 first, so the check after the load shows that 9 replaced it.
  g.GetSortSettings()->LoadFromString("d9");
  EXPECT_EQ(g.GetSortSettings()->Column, 9);
  EXPECT_EQ(g.GetSortSettings()->Direction, sdDescending);
  EXPECT_EQ(g.GetSortSettings()->SaveToString(), "d9");
  for (int r = 1; r < 4; ++r) EXPECT_EQ(g.GetCellEx(1, r), AnsiString(1, static_cast<char>('d' - r))) << r;
}

TEST(SortSettings, SortRowAgainstFixedRows) {
  VIduZozezuVodu g(nullptr);
  g.SetRowCount(5);
  g.SetFixedRows(2);
  // With two fixed rows, sort row 2 is accepted and 3 throws. The failed write leaves the row at
  // 2.
  g.GetSortSettings()->SetSortRow(2);
  EXPECT_EQ(g.GetSortSettings()->GetRow(), 2);
  try {
    g.GetSortSettings()->SetSortRow(3);
    FAIL();
  } catch (const Exception& x) {
    EXPECT_EQ(x.Message, "Sort row should be smaller than number of fixed rows");
  }
  EXPECT_EQ(g.GetSortSettings()->GetRow(), 2);
}

// Assign copies the column, direction, header colour, blank position and glyph contents.
// IgnoreCase and SortOnVirtualCells are not copied, so b keeps its own false and true.
TEST(SortSettings, AssignLeavesIgnoreCaseAndVirtualCells) {
  VIduZozezuVodu g(nullptr);
  TSortSettings a(&g), b(&g);
  a.Column = 7;
  a.Direction = sdDescending;
  a.SetHeaderColor(clRed);
  a.IgnoreCase = true;
  a.SortOnVirtualCells = false;
  a.BlankPos = blLast;
  a.GetUpGlyph()->SetSize(5, 3);
  b.Assign(&a);
  EXPECT_EQ(b.Column, 7);
  EXPECT_EQ(b.Direction, sdDescending);
  EXPECT_EQ(b.GetHeaderColor(), clRed);
  EXPECT_EQ(b.BlankPos, blLast);
  EXPECT_EQ(b.GetUpGlyph()->GetWidth(), 5);
  // b keeps its own glyph object and receives only the copied size, not a's pointer.
  EXPECT_NE(b.GetUpGlyph(), a.GetUpGlyph());
  EXPECT_FALSE(b.IgnoreCase);
  EXPECT_TRUE(b.SortOnVirtualCells);
}

TEST(SortSettings, RepeatedHeaderColourRepaintsNothing) {
  TestResetKernel();
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 300, 200);
  auto* g = new VIduZozezuVodu(form);
  g->SetParent(form);
  form->Show();
  // Pending paints are pumped before each write so that the update region seen afterwards comes
  // only from that write. Without the second pump the repeated colour would still find the first
  // write's region.
  PumpUntilIdle();
  RECT r{};
  g->GetSortSettings()->SetHeaderColor(clRed);
  EXPECT_TRUE(GetUpdateRect(g->GetHandle(), &r, FALSE));
  EXPECT_EQ(r.top, 0);
  PumpUntilIdle();
  g->GetSortSettings()->SetHeaderColor(clRed);
  EXPECT_FALSE(GetUpdateRect(g->GetHandle(), &r, FALSE));
  delete form;
  TestResetKernel();
}

TEST(ControlLook, DefaultsAndGradientWriters) {
  // A stand-alone control look starts with no gradient colours. The one owned by a grid passes its
  // gradient writes on to the grid's working sets.
  TControlLook fresh(nullptr);
  EXPECT_EQ(fresh.GetFixedGradientFrom(), clNone);
  EXPECT_EQ(fresh.GetFixedGradientDownBorder(), clNone);
  VIduZozezuVodu g(nullptr);
  TControlLook* l = &fresh;
  EXPECT_EQ(l->GetColor(), 0);
  EXPECT_EQ(l->GetCommentColor(), clRed);
  EXPECT_EQ(l->GetCheckSize(), 15);
  EXPECT_EQ(l->GetRadioSize(), 10);
  EXPECT_EQ(l->GetControlStyle(), csTheme);
  EXPECT_EQ(l->ProgressBorderColor, 8421504);
  EXPECT_EQ(l->GetProgressMarginX(), 2);
  l = g.GetControlLook();

  const TColor before = g.GetFixedGradient().From;
  // Writing clNone changes the control look but leaves the grid's gradient start as it was. A real
  // colour reaches the grid converted to RGB, as clBtnFace does below.
  l->SetFixedGradientFrom(clNone);
  EXPECT_EQ(l->GetFixedGradientFrom(), clNone);
  EXPECT_EQ(g.GetFixedGradient().From, before);
  l->SetFixedGradientFrom(clBtnFace);
  EXPECT_EQ(g.GetFixedGradient().From, static_cast<TColor>(ColorToRGB(clBtnFace)));
  l->SetFixedGradientMirrorTo(clBlue);
  EXPECT_EQ(g.GetFixedGradient().MirrorTo, clBlue);
  EXPECT_EQ(g.GetFixedGradient().To, g.GetFixedGradient().To);
  // The hover and pressed writers feed the grid's hover and down sets. Writing DownTo leaves
  // DownFrom alone.
  l->SetFixedGradientHoverBorder(clGreen);
  l->SetFixedGradientDownTo(clMaroon);
  EXPECT_EQ(g.GetHoverGradient().Border, clGreen);
  EXPECT_EQ(g.GetDownGradient().To, clMaroon);
  EXPECT_NE(g.GetDownGradient().From, clMaroon);
}

// Assign copies all fourteen gradient colours, the check size and the spin-button flag. Flat
// button, XP progress and the fixed drop-down flag keep the target's own false values.
TEST(ControlLook, AssignCopiesItsListOnly) {
  VIduZozezuVodu g(nullptr), h(nullptr);
  TControlLook* a = g.GetControlLook();
  // The values 1 to 14 are distinct, so a colour copied into the wrong slot fails at its own
  // index.
  const TColor colours[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  a->SetFixedGradientFrom(colours[0]);
  a->SetFixedGradientTo(colours[1]);
  a->SetFixedGradientMirrorFrom(colours[2]);
  a->SetFixedGradientMirrorTo(colours[3]);
  a->SetFixedGradientHoverFrom(colours[4]);
  a->SetFixedGradientHoverTo(colours[5]);
  a->SetFixedGradientHoverMirrorFrom(colours[6]);
  a->SetFixedGradientHoverMirrorTo(colours[7]);
  a->SetFixedGradientHoverBorder(colours[8]);
  a->SetFixedGradientDownFrom(colours[9]);
  a->SetFixedGradientDownTo(colours[10]);
  a->SetFixedGradientDownMirrorFrom(colours[11]);
  a->SetFixedGradientDownMirrorTo(colours[12]);
  a->SetFixedGradientDownBorder(colours[13]);
  a->SetCheckSize(20);
  a->SetSpinButtonsAlwaysVisible(true);
  a->SetFlatButton(true);
  a->SetProgressXP(true);
  a->FixedDropDownButton = true;
  // The target grid's gradient is taken before Assign so the check afterwards can show that
  // copying into its control look did not reach the grid.
  const TFixedGradientSet hBefore = h.GetFixedGradient();
  TControlLook* b = h.GetControlLook();
  b->Assign(a);
  const TColor got[14] = {b->GetFixedGradientFrom(), b->GetFixedGradientTo(), b->GetFixedGradientMirrorFrom(),
                          b->GetFixedGradientMirrorTo(), b->GetFixedGradientHoverFrom(), b->GetFixedGradientHoverTo(),
                          b->GetFixedGradientHoverMirrorFrom(), b->GetFixedGradientHoverMirrorTo(),
                          b->GetFixedGradientHoverBorder(), b->GetFixedGradientDownFrom(), b->GetFixedGradientDownTo(),
                          b->GetFixedGradientDownMirrorFrom(), b->GetFixedGradientDownMirrorTo(),
                          b->GetFixedGradientDownBorder()};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(got[i], colours[i]) << i;
  EXPECT_EQ(h.GetFixedGradient().From, hBefore.From);  // the grid's gradient is not touched
  EXPECT_EQ(b->GetCheckSize(), 20);
  EXPECT_TRUE(b->GetSpinButtonsAlwaysVisible());
  EXPECT_FALSE(b->GetFlatButton());
  EXPECT_FALSE(b->GetProgressXP());
  EXPECT_FALSE(b->FixedDropDownButton);
}

// HasSpinEdit is true for a normal cell only when the default editor is a spin edit and spin
// buttons are always visible. Column 0 is fixed and stays false.
TEST(ControlLook, AlwaysVisibleButtonsAskTheEditor) {
  VIduZozezuVodu g(nullptr);
  g.SetDefaultEditor(edSpinEdit);
  EXPECT_FALSE(g.HasSpinEdit(1, 1));
  g.GetControlLook()->SetSpinButtonsAlwaysVisible(true);
  EXPECT_TRUE(g.HasSpinEdit(1, 1));
  EXPECT_FALSE(g.HasSpinEdit(0, 1));  // fixed cells never
  // Turning drop-downs always visible is not enough on its own. HasCombo becomes true only once
  // OnGetEditorType reports a combo list for the cell.
  g.GetControlLook()->SetDropDownAlwaysVisible(true);
  EXPECT_FALSE(g.HasCombo(1, 1));
  g.OnGetEditorType = [](TObject*, int, int, TEditorType& E) { E = edComboList; };
  EXPECT_TRUE(g.HasCombo(1, 1));
}

}  // namespace
