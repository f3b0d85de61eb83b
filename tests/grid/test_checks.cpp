// Check boxes, radio groups and radio buttons in cells: adding, reading,
// toggling, the precise check-square hit test and removing checked rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/winkernel_testing.h"

namespace {

class Checks : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 500, 400);
    Grid = new VIduZozezuVodu(Form);
    Grid->SetParent(Form);
    Grid->SetColCount(4);
    Grid->SetRowCount(6);
    Grid->SetOptions(Grid->GetOptions() | goEditing);
  }
  void TearDown() override {
    delete Form;
    TestResetKernel();
  }
  TForm* Form = nullptr;
  VIduZozezuVodu* Grid = nullptr;
};

TEST_F(Checks, AddingSetsDataTextAndChecksRange) {
  Grid->SetCells(1, 1, "abc");
  Grid->AddCheckBox(1, 1, true, true);
  EXPECT_EQ(Grid->GetCells(1, 1), "Y");
  EXPECT_TRUE(Grid->IsChecked(1, 1));
  Grid->SetCells(1, 2, "N");
  Grid->AddCheckBox(1, 2, true, true);
  EXPECT_EQ(Grid->GetCells(1, 2), "N");
  EXPECT_FALSE(Grid->IsChecked(1, 2));
  EXPECT_FALSE(Grid->IsChecked(2, 2));  // no check box
  bool s = true;
  EXPECT_FALSE(Grid->GetCheckBoxState(2, 2, s));
  EXPECT_TRUE(s);
  try {
    Grid->AddCheckBox(4, 1, false, false);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Invalid cell");
  }
  EXPECT_THROW(Grid->AddRadioButton(1, 6, false), Exception);
  // A hidden row still counts as a row of the grid.
  Grid->HideRow(5);
  EXPECT_NO_THROW(Grid->AddCheckBox(1, 5, false, false));
}

TEST_F(Checks, PlacementFollowsGridVAlignment) {
  Grid->SetVAlignment(vtaBottom);
  Grid->AddCheckBox(1, 1, false, false);
  EXPECT_EQ(Grid->GetCellGraphic(1, 1)->CellVAlign, vaBottom);
  EXPECT_EQ(Grid->GetCellGraphic(1, 1)->CellHAlign, haBeforeText);
  EXPECT_TRUE(Grid->GetCellGraphic(1, 1)->CellTransparent);
}

TEST_F(Checks, ColumnsAndCheckAll) {
  Grid->AddCheckBoxColumn(1);
  EXPECT_FALSE(Grid->HasCheckBox(1, 0));
  for (int r = 1; r < 6; ++r) EXPECT_TRUE(Grid->HasCheckBox(1, r));
  Grid->CheckAll(1);
  for (int r = 1; r < 6; ++r) EXPECT_TRUE(Grid->IsChecked(1, r));
  Grid->UnCheckAll(1);
  for (int r = 1; r < 6; ++r) EXPECT_FALSE(Grid->IsChecked(1, r));
  Grid->GetMouseActions()->CheckAllCheck = true;
  Grid->AddCheckBoxColumn(2, true, true);
  EXPECT_TRUE(Grid->HasCheckBox(2, 0));
  EXPECT_TRUE(Grid->HasDataCheckBox(2, 3));
  Grid->RemoveCheckBoxColumn(2);
  for (int r = 0; r < 6; ++r) EXPECT_FALSE(Grid->HasCheckBox(2, r));
}

TEST_F(Checks, ToggleCheckByKindAndEditability) {
  Grid->SetCells(1, 1, "Y");
  Grid->AddCheckBox(1, 1, true, true);
  EXPECT_TRUE(Grid->ToggleCheck(1, 1, true));
  EXPECT_EQ(Grid->GetCells(1, 1), "N");
  Grid->AddCheckBox(2, 1, false, false);
  EXPECT_TRUE(Grid->ToggleCheckBox(2, 1));
  EXPECT_TRUE(Grid->IsChecked(2, 1));
  EXPECT_FALSE(Grid->ToggleCheck(3, 1, true));  // nothing to toggle
  // A cell the user may not edit stays as it is, unless checks are always active.
  Grid->OnCanEditCell = [](TObject*, int, int, bool& CanEdit) { CanEdit = false; };
  EXPECT_FALSE(Grid->ToggleCheck(2, 1, true));
  EXPECT_TRUE(Grid->IsChecked(2, 1));
  EXPECT_TRUE(Grid->ToggleCheck(2, 1, false));
  Grid->GetControlLook()->CheckAlwaysActive = true;
  EXPECT_TRUE(Grid->ToggleCheck(2, 1, true));
  EXPECT_TRUE(Grid->IsChecked(2, 1));
  // The shared row check box flips the row's selection; the text stays.
  Grid->SetCells(0, 2, "row");
  Grid->GetMouseActions()->SetDisjunctRowSelect(true);
  Grid->GetMouseActions()->SetHotmailRowSelect(true);
  EXPECT_TRUE(Grid->ToggleCheck(0, 2, false));
  EXPECT_TRUE(Grid->IsChecked(0, 2));
  EXPECT_TRUE(Grid->ToggleCheckBox(0, 2));
  EXPECT_FALSE(Grid->IsChecked(0, 2));
  EXPECT_EQ(Grid->GetCells(0, 2), "row");
}

TEST_F(Checks, ToggleRadioSteps) {
  TStringList caps;
  caps.Add("a");
  caps.Add("b");
  caps.Add("c");
  Grid->AddRadio(1, 1, 0, 2, &caps);
  Grid->ToggleRadio(1, 1, false);
  int idx = -9;
  EXPECT_TRUE(Grid->GetRadioIdx(1, 1, idx));
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(Grid->GetCells(1, 1), "a");
  EXPECT_EQ(std::get<int>(Grid->GetCellGraphic(1, 1)->CellVariant), 0);
  Grid->AddRadio(2, 1, 1, -1, &caps);
  EXPECT_TRUE(Grid->GetCellGraphic(2, 1)->CellBoolean);
  Grid->SetCells(2, 1, "b");
  Grid->ToggleRadio(2, 1, false);
  EXPECT_EQ(Grid->GetCells(2, 1), "c");
  Grid->GetRadioIdx(2, 1, idx);
  EXPECT_EQ(idx, -1);
  Grid->SetCells(2, 1, "zzz");  // no caption: starts over at the first
  Grid->ToggleRadio(2, 1, false);
  EXPECT_EQ(Grid->GetCells(2, 1), "a");
  // Without captions the list's index error comes out; without a list
  // nothing happens.
  TStringList empty;
  Grid->AddRadio(3, 1, 0, 0, &empty);
  Grid->SetCells(3, 1, "keep");
  EXPECT_THROW(Grid->ToggleRadio(3, 1, false), EStringListError);
  EXPECT_EQ(Grid->GetCells(3, 1), "keep");
  Grid->GetCellGraphic(3, 1)->CellContent = nullptr;
  Grid->ToggleRadio(3, 1, false);
  EXPECT_EQ(Grid->GetCells(3, 1), "keep");
  EXPECT_FALSE(Grid->SetRadioIdx(3, 3, 1));
  EXPECT_EQ(Grid->GetCellGraphic(3, 3), nullptr);
  EXPECT_EQ(Grid->GetRadioStrings(1, 1), &caps);
  EXPECT_TRUE(Grid->IsRadio(1, 1));
  TStrings* own = Grid->CreateRadio(1, 2, 0, 0);
  own->Add("x");
  EXPECT_EQ(Grid->GetCellGraphic(1, 2)->CellAngle, 0);
  EXPECT_TRUE(Grid->RemoveRadio(1, 2));
}

TEST_F(Checks, RadioButtonColumnKeepsOneChecked) {
  Grid->AddRadioButtonColumn(1);
  Grid->SetRadioButtonColumnIndex(1, 2);
  EXPECT_EQ(Grid->GetRadioButtonColumnIndex(1), 2);
  EXPECT_TRUE(Grid->ToggleRadioButton(1, 4, false));
  EXPECT_TRUE(Grid->ToggleRadioButton(1, 4, false));  // already checked: still true
  int checked = 0;
  for (int r = 1; r < 6; ++r) checked += Grid->IsRadioButtonChecked(1, r);
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(Grid->GetRadioButtonColumnIndex(1), 4);
  EXPECT_FALSE(Grid->ToggleRadioButton(2, 4, false));
  Grid->RemoveRadioButtonColumn(1);
  EXPECT_EQ(Grid->GetRadioButtonColumnIndex(1), -1);
}

TEST_F(Checks, CellKinds) {
  Grid->AddCheckBox(1, 1, false, false);
  Grid->AddButton(1, 2, 20, 10, "", haLeft, vaTop);
  Grid->AddBitButton(1, 3, 20, 10, "", nullptr, haLeft, vaTop);
  Grid->AddCheckBox(2, 1, false, true);
  EXPECT_TRUE(Grid->HasStaticEdit(1, 1));
  EXPECT_TRUE(Grid->HasStaticEdit(1, 2));
  EXPECT_FALSE(Grid->HasStaticEdit(1, 3));
  EXPECT_FALSE(Grid->HasDataCell(1, 1));
  EXPECT_TRUE(Grid->HasDataCell(2, 1));
  // A merged area answers by its base cell.
  Grid->MergeCells(1, 1, 2, 1);
  EXPECT_TRUE(Grid->HasStaticEdit(2, 1));
}

// Radio groups and radio buttons are worked in the cell; a data check box
// keeps its state as the check text; a radio button set by the user clears
// the others of its column; cells without a scroll bar answer -1.
TEST_F(Checks, CellControlServices) {
  TStringList Caps;
  Caps.Add("a");
  Caps.Add("b");
  Grid->AddRadio(1, 1, 0, 1, &Caps);
  Grid->AddRadioButton(2, 1);
  Grid->AddRadioButton(2, 2, true);
  Grid->AddComment(3, 1, "c");
  EXPECT_TRUE(Grid->HasStaticEdit(1, 1));
  EXPECT_TRUE(Grid->HasStaticEdit(2, 1));
  EXPECT_FALSE(Grid->HasStaticEdit(3, 1));
  EXPECT_FALSE(Grid->HasStaticEdit(3, 3));
  int Idx = -1;
  EXPECT_TRUE(Grid->GetRadioIdx(1, 1, Idx));
  EXPECT_EQ(Idx, 1);
  EXPECT_FALSE(Grid->GetRadioIdx(3, 1, Idx));

  Grid->AddCheckBox(3, 3, false, true);
  EXPECT_TRUE(Grid->SetCheckBoxState(3, 3, true));
  EXPECT_EQ(Grid->GetCells(3, 3), "Y");
  EXPECT_TRUE(Grid->SetCheckBoxState(3, 3, false));
  EXPECT_EQ(Grid->GetCells(3, 3), "N");

  Grid->ToggleRadioButton(2, 1, true);
  EXPECT_TRUE(Grid->IsRadioButtonChecked(2, 1));
  EXPECT_FALSE(Grid->IsRadioButtonChecked(2, 2));

  EXPECT_FALSE(Grid->HasScrollBar(1, 4));
  EXPECT_EQ(Grid->GetScrollPosition(1, 4), -1);
  const TScrollProp P = Grid->GetScrollProp(1, 4);
  EXPECT_EQ(P.PageSize, -1);
  EXPECT_EQ(P.Range, -1);
}

TEST_F(Checks, HiddenRowsReadTheRealRow) {
  Grid->AddCheckBox(1, 2, false, false);
  Grid->AddCheckBox(1, 4, true, false);
  Grid->HideRow(2);
  // Real row 4 is displayed at row 3.
  EXPECT_TRUE(Grid->IsChecked(1, 4));
  EXPECT_FALSE(Grid->IsChecked(1, 2));
  EXPECT_TRUE(Grid->SetCheckBoxState(1, 3, false));
  EXPECT_FALSE(Grid->IsChecked(1, 4));
  Grid->UnHideRow(2);
  EXPECT_FALSE(Grid->IsChecked(1, 4));
}

// A grid that answers check boxes kept in the cell text for the cells of
// column 2 that hold no graphic of their own.
class TVirtualCheckGrid : public VIduZozezuVodu {
public:
  using VIduZozezuVodu::VIduZozezuVodu;
  TCellGraphic* GetCellGraphic(int ACol, int ARow) override {
    TCellGraphic* G = VIduZozezuVodu::GetCellGraphic(ACol, ARow);
    if (G || ACol != 2) return G;
    Virtual.CellType = ctVirtCheckBox;
    return &Virtual;
  }
  TCellGraphic Virtual;
};

// With rows hidden, a real cell without properties is answered by the
// graphic shown for that row, never by the one shown at its real index.
TEST_F(Checks, HiddenRowsAskTheShownCellWithoutProperties) {
  auto* V = new TVirtualCheckGrid(Form);
  V->SetParent(Form);
  V->SetColCount(4);
  V->SetRowCount(6);
  const char* texts[] = {"", "N", "Y", "N", "Y", "N"};
  for (int r = 1; r < 6; ++r) V->SetCells(2, r, texts[r]);
  V->AddCheckBox(1, 3, true, true);
  V->HideRow(1);
  bool s = false;
  EXPECT_TRUE(V->GetCheckBoxState(2, 2, s));  // real row 2, shown at row 1
  EXPECT_TRUE(s);
  EXPECT_FALSE(V->IsChecked(2, 3));
  EXPECT_FALSE(V->GetCheckBoxState(2, 1, s));  // hidden: shown nowhere
  // Real row 2 has no box in column 1; the box shown at row 2 is row 3's.
  EXPECT_FALSE(V->GetCheckBoxState(1, 2, s));
  EXPECT_TRUE(V->IsChecked(1, 3));
  // Display row 2 is real row 3.
  EXPECT_TRUE(V->SetCheckBoxState(2, 2, true));
  EXPECT_EQ(V->GetCells(2, 2), "Y");
  EXPECT_TRUE(V->IsChecked(2, 3));
}

TEST_F(Checks, RemoveCheckedRows) {
  Grid->SetCells(0, 0, "head");
  for (int r = 1; r < 6; ++r) {
    Grid->SetCells(0, r, IntToStr(r));
    Grid->AddCheckBox(1, r, r % 2 == 0, false);
  }
  Grid->RemoveCheckedRows(1, true);
  ASSERT_EQ(Grid->GetRowCount(), 4);
  EXPECT_EQ(Grid->GetCells(0, 1), "1");
  EXPECT_EQ(Grid->GetCells(0, 2), "3");
  EXPECT_EQ(Grid->GetCells(0, 3), "5");
  // Every normal row goes; the heading row stays.
  Grid->RemoveCheckedRows(1, false);
  EXPECT_EQ(Grid->GetRowCount(), 1);
  EXPECT_EQ(Grid->GetCells(0, 0), "head");
}

// A grid that records the removals it is asked for.
class TRemovalLog : public VIduZozezuVodu {
public:
  using VIduZozezuVodu::VIduZozezuVodu;
  void RemoveRows(int ARow, int ACount) override {
    Removed.push_back(ARow * 100 + ACount);
    VIduZozezuVodu::RemoveRows(ARow, ACount);
  }
  std::vector<int> Removed;
};

// Checked rows go one at a time from the bottom through the virtual
// removal, and the current row stays off the footer row.
TEST_F(Checks, RemoveCheckedRowsGoesThroughTheVirtualRemoval) {
  auto* V = new TRemovalLog(Form);
  V->SetParent(Form);
  V->SetColCount(3);
  V->SetRowCount(7);
  V->GetFloatingFooter()->SetVisible(true);  // row 6 is the footer row
  for (int r = 1; r < 6; ++r) {
    V->SetCells(0, r, IntToStr(r));
    V->AddCheckBox(1, r, r >= 4, false);
  }
  V->SetCells(0, 6, "sum");
  V->AddCheckBox(1, 6, false, false);
  V->SetRow(5);
  V->RemoveCheckedRows(1, true);
  EXPECT_EQ(V->Removed, (std::vector<int>{501, 401}));
  ASSERT_EQ(V->GetRowCount(), 5);
  EXPECT_EQ(V->GetCells(0, 3), "3");
  EXPECT_LT(V->GetRow(), V->GetRowCount() - V->GetFixedFooters());
  // The footer row stays whatever its box says.
  V->RemoveCheckedRows(1, false);
  ASSERT_EQ(V->GetRowCount(), 2);
  EXPECT_EQ(V->GetCells(0, 1), "sum");
}

// With the row check-box column, rows removed one at a time keep every
// other row's selection (in the order it was made), modified mark and
// height with the row, whichever rows go.
TEST_F(Checks, RemovedCheckedRowsLeaveTheOthersTheirFlagsAndHeights) {
  for (bool Checked : {false, true}) {
    SCOPED_TRACE(Checked);
    Grid->GetMouseActions()->SetDisjunctRowSelect(true);
    Grid->GetMouseActions()->SetHotmailRowSelect(true);
    Grid->GetShowModified()->Enabled = true;
    Grid->ClearRowSelect();
    Grid->ClearModifiedRows();
    const int N = 60;
    Grid->SetRowCount(N + 1);
    auto Selected = [](int r) { return r % 3 != 0; };
    std::vector<int> Order;
    for (int r = 1; r <= N; ++r) {
      Grid->SetCells(1, r, IntToStr(r));
      Grid->SetRowHeights(r, 10 + r % 7);
      Grid->SetRowModified(r, r % 4 == 0);
    }
    // Selected from the bottom up and then the top down.
    for (int r = N; r > N / 2; --r)
      if (Selected(r)) Order.push_back(r);
    for (int r = 1; r <= N / 2; ++r)
      if (Selected(r)) Order.push_back(r);
    for (int r : Order) Grid->SetRowSelect(r, true);

    Grid->RemoveCheckedRows(0, Checked);
    std::vector<int> Kept;
    for (int r = 1; r <= N; ++r)
      if (Selected(r) != Checked) Kept.push_back(r);
    ASSERT_EQ(Grid->GetRowCount(), static_cast<int>(Kept.size()) + 1);
    std::vector<int> NewIndex(N + 1, -1);
    for (std::size_t i = 0; i < Kept.size(); ++i) {
      const int r = Kept[i], At = static_cast<int>(i) + 1;
      NewIndex[static_cast<std::size_t>(r)] = At;
      ASSERT_EQ(Grid->GetCells(1, At), IntToStr(r));
      EXPECT_EQ(Grid->GetRowHeights(At), 10 + r % 7) << r;
      EXPECT_EQ(Grid->GetRowModified(At), r % 4 == 0) << r;
      EXPECT_EQ(Grid->IsChecked(0, At), Selected(r)) << r;
    }
    std::vector<int> Want;
    for (int r : Order)
      if (NewIndex[static_cast<std::size_t>(r)] >= 0) Want.push_back(NewIndex[static_cast<std::size_t>(r)]);
    std::vector<int> Got;
    for (int i = 0; i < Grid->GetSelectedRowCount(); ++i) Got.push_back(Grid->GetSelectedRow(i));
    EXPECT_EQ(Got, Want);
    EXPECT_EQ(Grid->GetRowSelectCount(), static_cast<int>(Want.size()));
  }
}

// A grid shrunk to the header it always keeps has no normal rows: the
// header's own controls are not the column's.
TEST_F(Checks, ColumnOperationsLeaveTheKeptHeaderAlone) {
  Grid->SetFixedRowAlways(true);
  Grid->SetRowCountEx(1);
  ASSERT_EQ(Grid->GetFixedRows(), 0);
  Grid->AddCheckBox(1, 0, false, false);
  Grid->AddRadioButton(2, 0, true);
  Grid->CheckAll(1);
  EXPECT_FALSE(Grid->IsChecked(1, 0));
  EXPECT_EQ(Grid->GetRadioButtonColumnIndex(2), -1);
  Grid->SetRadioButtonColumnIndex(2, 5);
  EXPECT_TRUE(Grid->IsRadioButtonChecked(2, 0));
  Grid->AddCheckBoxColumn(3);
  Grid->AddRadioButtonColumn(0);
  EXPECT_FALSE(Grid->HasCheckBox(3, 0));
  EXPECT_FALSE(Grid->HasRadioButton(0, 0));
  Grid->RemoveCheckBoxColumn(1);
  Grid->RemoveRadioButtonColumn(2);
  EXPECT_TRUE(Grid->HasCheckBox(1, 0));
  EXPECT_TRUE(Grid->HasRadioButton(2, 0));
  Grid->RemoveCheckedRows(1, false);
  EXPECT_EQ(Grid->GetRowCount(), 1);
}

// The check square sits by the graphic's placement and the text alignment.
TEST_F(Checks, PreciseHitTestTable) {
  Grid->SetColWidths(1, 100);
  Grid->SetRowHeights(1, 40);
  Grid->SetCells(1, 1, "txt");
  Grid->AddCheckBox(1, 1, false, false);
  EXPECT_TRUE(Grid->IsInCheckBox(1, 1, -1000, -1000));  // not precise: the whole cell
  EXPECT_FALSE(Grid->IsInCheckBox(2, 1, 0, 0));
  Grid->GetMouseActions()->PreciseCheckBoxCheck = true;
  const TRect R = Grid->CellRect(1, 1);
  const int S = 15, tw = Grid->GetCanvas()->TextWidth("txt");
  struct Row {
    TCellVAlign V;
    TAlignment H;
    int Left, Top;
  } rows[] = {
      {vaTop, taLeftJustify, R.left + 2, R.top + 2},
      {vaCenter, taCenter, R.left + (R.right - R.left - S) / 2, R.top + (R.bottom - R.top - S) / 2},
      {vaBottom, taRightJustify, R.right - S - 2 - tw, R.bottom - S - 2},
      {vaTop, taRightJustify, R.right - S - 2 - tw, R.top + 2},
      {vaBottom, taLeftJustify, R.left + 2, R.bottom - S - 2},
      {vaCenter, taLeftJustify, R.left + 2, R.top + (R.bottom - R.top - S) / 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.V) * 10 + static_cast<int>(row.H));
    Grid->GetCellGraphic(1, 1)->CellVAlign = row.V;
    Grid->SetAlignments(1, 1, row.H);
    EXPECT_TRUE(Grid->IsInCheckBox(1, 1, row.Left, row.Top));
    EXPECT_TRUE(Grid->IsInCheckBox(1, 1, row.Left + S - 1, row.Top + S - 1));
    EXPECT_FALSE(Grid->IsInCheckBox(1, 1, row.Left + S, row.Top));  // right edge is outside
    EXPECT_FALSE(Grid->IsInCheckBox(1, 1, row.Left, row.Top - 1));
  }
}

}  // namespace

namespace {

// Reads the hidden rows' store now and then while rows are being removed,
// as a descendant may.
class TPeekingGrid : public VIduZozezuVodu {
public:
  using VIduZozezuVodu::VIduZozezuVodu;
  void RemoveRows(int ARow, int ACount) override {
    VIduZozezuVodu::RemoveRows(ARow, ACount);
    if (++Calls % 5 == 0 && GetHiddenRowStore()->GetCount() > 0) Peeked.push_back(GetHiddenRowStore()->Item(0)->GetIdx());
  }
  int Calls = 0;
  std::vector<int> Peeked;
};

}  // namespace

// Rows hidden by a filter level and by a range, controls in cells: after
// every third shown row has gone one at a time from the bottom, and a few
// more from the top, each hidden row and each control is still with its own
// row, and showing the rows again brings them back in order.
TEST_F(Checks, RemovingManyRowsKeepsHiddenRowsAndControlsWithTheirRows) {
  auto* V = new TPeekingGrid(Form);
  V->SetParent(Form);
  V->SetColCount(3);
  const int N = 400;
  V->SetRowCount(N + 1);
  std::vector<int> Model;  // original row number of each real row
  std::vector<std::unique_ptr<TControl>> Owned;
  std::map<TControl*, int> ControlRow;
  for (int r = 0; r <= N; ++r) {
    V->SetCells(0, r, IntToStr(r));
    Model.push_back(r);
    if (r == 0) continue;
    V->AddCheckBox(1, r, r % 3 == 0, false);
    if (r % 5 == 0) {
      Owned.push_back(std::make_unique<TControl>(nullptr));
      V->SetCellControls(2, r, Owned.back().get());
      ControlRow[Owned.back().get()] = r;
    }
  }
  // Real rows 200-209 by range, then a filter level over the rows shown:
  // rows 1, 5, 9, ... below 200 and past 209.
  std::set<int> Filtered, Ranged;
  V->HideRows(200, 209);
  for (int r = 200; r <= 209; ++r) Ranged.insert(r);
  auto* List = new TIntList(-1, -1);
  for (int r = 1; r <= N; r += 4) {
    if (Ranged.count(r)) continue;
    List->Add(r < 200 ? r : r - 10);
    Filtered.insert(r);
  }
  V->HideRowList(List);
  delete List;
  ASSERT_EQ(V->NumHiddenRows(), static_cast<int>(Filtered.size() + Ranged.size()));

  V->RemoveCheckedRows(1, true);
  auto Gone = [&](int Orig) {
    return Orig % 3 == 0 && Orig > 0 && !Filtered.count(Orig) && !Ranged.count(Orig);
  };
  std::erase_if(Model, Gone);
  EXPECT_FALSE(V->Peeked.empty());
  // Then three rows from the top, each one where the last one was.
  for (int k = 0; k < 3; ++k) {
    const int Real = V->RemapRowInv(2);
    V->RemoveRows(2, 1);
    Model.erase(Model.begin() + Real);
  }

  auto Check = [&](const char* When) {
    SCOPED_TRACE(When);
    ASSERT_EQ(V->GetAllRowCount(), static_cast<int>(Model.size()));
    for (int i = 0; i < static_cast<int>(Model.size()); ++i) {
      const int Orig = Model[static_cast<std::size_t>(i)];
      ASSERT_EQ(V->GetCellsEx(0, i), IntToStr(Orig)) << "real row " << i;
      EXPECT_EQ(V->IsHiddenRow(i), Filtered.count(Orig) + Ranged.count(Orig) > 0) << "real row " << i;
    }
    std::set<int> Expected;
    for (auto [C, Orig] : ControlRow)
      if (std::find(Model.begin(), Model.end(), Orig) != Model.end()) Expected.insert(Orig);
    std::set<int> Placed;
    TControlList* L = V->GetControlList();
    for (int i = 0; i < L->GetCount(); ++i) {
      TControlItem* It = L->GetControl(i);
      EXPECT_EQ(V->GetCellsEx(0, It->Y), IntToStr(ControlRow[It->Control]));
      Placed.insert(ControlRow[It->Control]);
    }
    EXPECT_EQ(Placed, Expected);
    EXPECT_EQ(V->GetCellControlCount(), static_cast<int>(Expected.size()));
  };
  Check("after the removals");

  auto Shown = [&] {
    std::vector<int> S;
    for (int r = 0; r < V->GetRowCount(); ++r) S.push_back(StrToInt(V->GetCells(0, r)));
    return S;
  };
  V->UnHideRowList();
  std::vector<int> Want;
  for (int Orig : Model)
    if (!Ranged.count(Orig)) Want.push_back(Orig);
  EXPECT_EQ(Shown(), Want);
  V->UnHideRowsAll();
  EXPECT_EQ(Shown(), Model);
  Filtered.clear();
  Ranged.clear();
  Check("all shown");
  for (auto& C : Owned) C->SetParent(nullptr);
}

// Row check boxes stand for the row marks, which are kept by shown row: a
// check set on a shown row reads back at that row's real index while rows
// above it are hidden, and a hidden row reads unchecked.
TEST_F(Checks, RowCheckBoxesReadByRealRowWhileRowsAreHidden) {
  Grid->SetRowCount(8);
  Grid->GetMouseActions()->SetDisjunctRowSelect(true);
  Grid->GetMouseActions()->SetHotmailRowSelect(true);
  Grid->HideRow(2);
  Grid->SetCheckBoxState(0, 4, true);  // shown row 4 is real row 5
  EXPECT_TRUE(Grid->IsChecked(0, 5));
  EXPECT_FALSE(Grid->IsChecked(0, 4));
  EXPECT_FALSE(Grid->IsChecked(0, 2));
  Grid->UnHideRowsAll();
  EXPECT_FALSE(Grid->IsChecked(0, 4));
}
