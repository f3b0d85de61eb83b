// The row filter: conditions and their joins, prefix and suffix, whole-row
// tests, progress, the hide levels of ApplyFilter, SetFilterActive,
// RemoveLastFilter and NarrowDown, and the drop-down choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/droplist.h"
#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "platform/windows/winuser.h"
#include "tests/grid/shown_grid.h"

namespace {

// Counts the calculated-cell reads of each column.
class TCountingGrid : public VIduZozezuVodu {
public:
  using VIduZozezuVodu::VIduZozezuVodu;
  AnsiString CalcCell(int ACol, int ARow) override {
    ++Calcs[ACol];
    return VIduZozezuVodu::CalcCell(ACol, ARow);
  }
  int Calcs[8] = {};
};

class Filter : public ::testing::Test {
protected:
  // One fixed row and column; column 1 and 2 of the normal rows from Texts.
  void Load(const std::vector<std::pair<AnsiString, AnsiString>>& Texts) {
    G.SetColCountEx(3);
    G.SetRowCountEx(static_cast<int>(Texts.size()) + 1);
    for (int r = 0; r < static_cast<int>(Texts.size()); ++r) {
      G.SetGridCell(1, r + 1, Texts[r].first);
      G.SetGridCell(2, r + 1, Texts[r].second);
    }
  }
  // Column 1 of the displayed normal rows.
  std::vector<AnsiString> Shown() {
    std::vector<AnsiString> V;
    for (int r = G.GetFixedRows(); r < G.GetRowCount(); ++r) V.push_back(G.GetGridCell(1, r));
    return V;
  }
  TFilterData* Cond(int Col, const AnsiString& C, TFilterOperation Op = foSHORT, TFilterCells Data = fcVirtual) {
    TFilterData* D = G.GetFilter()->Add();
    D->SetColumn(static_cast<short>(Col));
    D->SetCondition(C);
    D->SetOperation(Op);
    D->SetData(Data);
    return D;
  }
  TCountingGrid G{nullptr};
};

TEST_F(Filter, DefaultsAndAssign) {
  EXPECT_FALSE(G.GetFilterActive());
  EXPECT_TRUE(G.GetAutoFilterUpdate());
  EXPECT_EQ(G.GetFilterDropDownRow(), 0);
  EXPECT_EQ(G.GetDropDownCol(), -1);
  EXPECT_EQ(G.GetFilterDropDown()->GetWidth(), 150);
  EXPECT_EQ(G.GetFilterDropDown()->GetHeight(), 150);
  EXPECT_EQ(G.GetFilterDropDown()->GetColor(), clWindow);
  EXPECT_TRUE(G.GetFilterDropDown()->GetGlyph()->GetEmpty());
  ASSERT_NE(G.GetDropList(), nullptr);
  EXPECT_EQ(G.GetDropList()->GetName(), "droplist");
  EXPECT_FALSE(G.GetDropList()->GetVisible());

  TFilterData* A = G.GetFilter()->Add();
  EXPECT_EQ(A->GetColumn(), 0);
  EXPECT_TRUE(A->GetCaseSensitive());
  EXPECT_EQ(A->GetData(), fcVirtual);
  EXPECT_EQ(A->GetOperation(), foSHORT);
  A->SetColumn(3);
  A->SetCondition(">5");
  A->SetCaseSensitive(false);
  A->SetData(fcStripHTML);
  A->SetPrefix("$");
  A->SetSuffix(" kg");
  A->SetOperation(foXOR);
  TFilterData* B = G.GetFilter()->Insert(0);
  B->Assign(A);
  EXPECT_EQ(G.GetFilter()->GetItem(1), B);
  EXPECT_EQ(B->GetColumn(), 3);
  EXPECT_EQ(B->GetCondition(), ">5");
  EXPECT_FALSE(B->GetCaseSensitive());
  EXPECT_EQ(B->GetData(), fcStripHTML);
  EXPECT_EQ(B->GetPrefix(), "$");
  EXPECT_EQ(B->GetSuffix(), " kg");
  EXPECT_EQ(B->GetOperation(), foXOR);
  EXPECT_EQ(G.GetFilter()->GetColFilter(3), A);
  TFilterData* C = G.GetFilter()->GetColFilter(7);
  EXPECT_EQ(C->GetColumn(), 7);
  EXPECT_EQ(G.GetFilter()->GetCount(), 3);

  // The drop-down's glyph change is told; its copy leaves the glyph alone.
  int Changes = 0;
  G.GetFilterDropDown()->OnChange = [&](TObject*) { ++Changes; };
  TBitmap Glyph;
  Glyph.SetSize(16, 16);
  G.GetFilterDropDown()->SetGlyph(&Glyph);
  EXPECT_GE(Changes, 1);
  TFilterDropDown Other;
  Other.SetWidth(70);
  G.GetFilterDropDown()->Assign(&Other);
  EXPECT_EQ(G.GetFilterDropDown()->GetWidth(), 70);
  EXPECT_FALSE(G.GetFilterDropDown()->GetGlyph()->GetEmpty());
}

TEST_F(Filter, ApplyFilterHidesFailingRowsAsOneLevelWithProgress) {
  Load({{"Apple", ""}, {"pear", ""}, {"Avocado", ""}, {"kiwi", ""}, {"Apricot", ""},
        {"fig", ""}, {"lime", ""}, {"Almond", ""}, {"plum", ""}, {"date", ""}});
  Cond(1, "A*");
  std::vector<int> Progress;
  G.OnFilterProgress = [&](TObject*, short P) { Progress.push_back(P); };
  G.ApplyFilter();
  EXPECT_EQ(Shown(), (std::vector<AnsiString>{"Apple", "Avocado", "Apricot", "Almond"}));
  EXPECT_EQ(Progress, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}));
  EXPECT_EQ(G.GetHideLevel(), 1);
  EXPECT_FALSE(G.GetFilterActive());
  EXPECT_TRUE(G.RemoveLastFilter() == false);
  EXPECT_EQ(Shown().size(), 10u);
}

// count / total x 100 to the nearest integer, halves to even: 23 of 40 is
// 57.5 and reports 58, 1 of 8 is 12.5 and reports 12.
TEST_F(Filter, ProgressRoundsHalvesToEven) {
  for (int Total : {40, 8}) {
    VIduZozezuVodu Grid(nullptr);
    Grid.SetRowCountEx(Total + 1);
    std::vector<int> Progress;
    Grid.OnFilterProgress = [&](TObject*, short P) { Progress.push_back(P); };
    Grid.ApplyFilter();
    ASSERT_EQ(Progress.size(), static_cast<std::size_t>(Total + 1));
    for (int Count = 1; Count <= Total; ++Count) {
      const int Tenfold = 1000 * Count / Total;  // exact for these totals
      int Want = Tenfold / 10 + (Tenfold % 10 > 5 || (Tenfold % 10 == 5 && Tenfold / 10 % 2 != 0));
      EXPECT_EQ(Progress[static_cast<std::size_t>(Count - 1)], Want) << Count << "/" << Total;
    }
  }
}

// A grid asked about its rows while another grid applies its filter
// answers by its own conditions.
TEST_F(Filter, EachGridMatchesByItsOwnConditions) {
  Load({{"a", ""}, {"b", ""}});
  Cond(1, "a");
  VIduZozezuVodu Other(nullptr);
  Other.SetColCountEx(3);
  Other.SetRowCountEx(4);
  Other.SetGridCell(1, 1, "a");
  Other.SetGridCell(1, 2, "b");
  Other.SetGridCell(1, 3, "c");
  TFilterData* D = Other.GetFilter()->Add();
  D->SetColumn(1);
  D->SetCondition("b");
  std::vector<bool> OtherRows;
  G.OnCustomFilter = [&](TObject*, int, bool&) {
    OtherRows.push_back(Other.MatchFilter(1));
    OtherRows.push_back(Other.MatchFilter(2));
    if (OtherRows.size() == 2) Other.FilterRow(1);
  };
  G.ApplyFilter();
  EXPECT_EQ(Shown(), (std::vector<AnsiString>{"a"}));
  EXPECT_EQ(OtherRows, (std::vector<bool>{false, true, true, false}));
  EXPECT_TRUE(Other.IsHiddenRow(1));
}

TEST_F(Filter, ConditionsJoinPerOperation) {
  struct Case {
    const char* Name;
    TFilterOperation First, Second;
    std::vector<AnsiString> Kept;
  };
  // Column 1 tested for a*, column 2 for *1.
  const Case Cases[] = {
      {"short short", foSHORT, foSHORT, {"a1"}},
      {"or", foNONE, foOR, {"a1", "a2", "b1"}},
      {"or after a failed short", foSHORT, foOR, {"a1", "a2"}},
      {"and", foSHORT, foAND, {"a1"}},
      {"xor", foNONE, foXOR, {"a2", "b1"}},
      {"none", foNONE, foNONE, {"a1", "b1"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    G.GetFilter()->Clear();
    G.RemoveAllFilters();
    Load({{"a1", "1"}, {"a2", "2"}, {"b1", "1"}, {"b2", "2"}});
    Cond(1, "a*", C.First);
    Cond(2, "*1", C.Second);
    G.ApplyFilter();
    EXPECT_EQ(Shown(), C.Kept);
  }
}

TEST_F(Filter, ShortStopsAtTheFirstFailure) {
  Load({{"a", "x"}, {"b", "x"}});
  Cond(1, "a*");
  Cond(2, "x", foSHORT, fcCalculated);
  EXPECT_FALSE(G.MatchFilter(2));
  EXPECT_EQ(G.Calcs[2], 0);
  EXPECT_TRUE(G.MatchFilter(1));
  EXPECT_EQ(G.Calcs[2], 1);
}

TEST_F(Filter, ValueTakenByDataPrefixSuffixAndWholeRow) {
  struct Case {
    const char* Name;
    AnsiString Cell, Other, Condition, Prefix, Suffix;
    TFilterCells Data;
    bool CaseSensitive, Match;
  };
  const Case Cases[] = {
      {"prefix", "$12", "", "1*", "$", "", fcVirtual, true, true},
      {"prefix absent", "12", "", "1*", "$", "", fcVirtual, true, true},
      {"prefix kept inside", "a$12", "", "1*", "$", "", fcVirtual, true, false},
      {"suffix", "5 kg", "", "5", "", " kg", fcVirtual, true, true},
      {"suffix not at end", "5 kg kg", "", "5 kg", "", " kg", fcVirtual, true, false},
      {"row any case", "x", "zzABCzz", "abc", "", "", fcRow, true, true},
      {"row no wildcards", "x", "abc", "a*c", "", "", fcRow, true, false},
      {"row empty condition", "x", "abc", "", "", "", fcRow, true, false},
      {"empty condition", "anything", "", "", "", "", fcVirtual, true, true},
      {"stripped", "<b>ab</b>", "", "ab", "", "", fcStripHTML, true, true},
      {"raw keeps tags", "<b>ab</b>", "", "ab", "", "", fcNormal, true, false},
      {"cyrillic any case", "ПРИВЕТ", "", "при*", "", "", fcVirtual, false, true},
      {"cyrillic with case", "ПРИВЕТ", "", "при*", "", "", fcVirtual, true, false},
      {"wide cell", EncodeWideStr(u"A"), "", "A", "", "", fcVirtual, true, true},
      {"condition grammar", "7", "", ">5 & <10", "", "", fcVirtual, true, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    G.GetFilter()->Clear();
    Load({{C.Cell, C.Other}});
    TFilterData* D = Cond(1, C.Condition, foSHORT, C.Data);
    D->SetPrefix(C.Prefix);
    D->SetSuffix(C.Suffix);
    D->SetCaseSensitive(C.CaseSensitive);
    EXPECT_EQ(G.MatchFilter(1), C.Match);
  }
}

TEST_F(Filter, CustomFilterHasTheLastWord) {
  Load({{"a", ""}, {"b", ""}});
  G.OnCustomFilter = [](TObject*, int ARow, bool& Accept) { Accept = Accept || ARow == 2; };
  Cond(1, "a");
  EXPECT_TRUE(G.MatchFilter(1));
  EXPECT_TRUE(G.MatchFilter(2));
  G.GetFilter()->Clear();
  G.OnCustomFilter = [](TObject*, int, bool& Accept) { Accept = false; };
  EXPECT_FALSE(G.MatchFilter(1));
}

TEST_F(Filter, FilterActiveAppliesOnceAndSwitchingOffRestores) {
  Load({{"a", ""}, {"b", ""}, {"a", ""}});
  Cond(1, "a");
  G.SetFilterActive(true);
  G.SetFilterActive(true);
  EXPECT_EQ(Shown().size(), 2u);
  EXPECT_EQ(G.GetHideLevel(), 1);
  G.SetFilterActive(false);
  EXPECT_EQ(Shown().size(), 3u);
  EXPECT_EQ(G.GetFixedRows(), 1);
  // Off brings the rows back but keeps the level: RemoveLastFilter takes it.
  EXPECT_EQ(G.GetHideLevel(), 1);
  EXPECT_FALSE(G.RemoveLastFilter());
  EXPECT_EQ(G.GetHideLevel(), 0);
  EXPECT_EQ(Shown().size(), 3u);
  // On again hides at the next level, and off brings exactly those rows back.
  G.SetFilterActive(true);
  EXPECT_EQ(Shown().size(), 2u);
  G.SetFilterActive(false);
  EXPECT_EQ(Shown().size(), 3u);
  G.SetFilterActive(true);
  EXPECT_EQ(G.GetHideLevel(), 2);
  EXPECT_EQ(Shown().size(), 2u);
  G.SetFilterActive(false);
  EXPECT_EQ(Shown().size(), 3u);
}

// The hide level is shared with HideRowList: taking back a level that no
// filter made leaves the fixed rows as they are, whatever their count.
TEST(FilterLevels, TakingBackALevelNoFilterMadeKeepsTheFixedRows) {
  for (int Fixed : {0, 2}) {
    SCOPED_TRACE(Fixed);
    VIduZozezuVodu G(nullptr);
    G.SetColCountEx(3);
    G.SetRowCountEx(5);
    for (int r = 1; r < 5; ++r) G.SetGridCell(1, r, AnsiString(1, static_cast<char>('a' + r - 1)));
    G.SetFixedRows(Fixed);
    TIntList Rows(-1, -1);
    Rows.Add(3);
    G.HideRowList(&Rows);
    G.RemoveAllFilters();
    EXPECT_EQ(G.GetFixedRows(), Fixed);
    EXPECT_EQ(G.GetRowCount(), 5);
    // A filter run afterwards puts back the count it found.
    TFilterData* D = G.GetFilter()->Add();
    D->SetColumn(1);
    D->SetCondition("a");
    G.SetFilterActive(true);
    G.SetFilterActive(false);
    EXPECT_EQ(G.GetFixedRows(), Fixed);
    EXPECT_EQ(G.GetRowCount(), 5);
  }
}

TEST_F(Filter, RemoveLastFilterAnswersWhetherMoreThanOneLevelRemains) {
  Load({{"a", ""}, {"ab", ""}, {"abc", ""}, {"x", ""}});
  for (const char* C : {"a*", "ab*", "abc*"}) {
    G.GetFilter()->Clear();
    Cond(1, C);
    G.ApplyFilter();
  }
  EXPECT_EQ(Shown(), (std::vector<AnsiString>{"abc"}));
  EXPECT_TRUE(G.RemoveLastFilter());
  EXPECT_EQ(Shown(), (std::vector<AnsiString>{"ab", "abc"}));
  EXPECT_FALSE(G.RemoveLastFilter());
  EXPECT_EQ(G.GetHideLevel(), 1);
  G.RemoveAllFilters();
  EXPECT_EQ(G.GetHideLevel(), 0);
  EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(Filter, NarrowDownFollowsTheTypedText) {
  Load({{"xa", ""}, {"ab", ""}, {"abc", ""}, {"zz", ""}, {"AX", ""}});
  struct Step {
    AnsiString Text;
    int Level;
    std::vector<AnsiString> Kept;
  };
  const Step Steps[] = {
      {"a", 1, {"xa", "ab", "abc", "AX"}},
      {"ab", 2, {"ab", "abc"}},
      {"a", 1, {"xa", "ab", "abc", "AX"}},
      {"x", 1, {"xa", "AX"}},
      {"", 0, {"xa", "ab", "abc", "zz", "AX"}},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(S.Text);
    G.NarrowDown(S.Text, 1);
    EXPECT_EQ(G.GetHideLevel(), S.Level);
    EXPECT_EQ(Shown(), S.Kept);
  }
  // Column -1 tests whole rows.
  G.SetGridCell(2, 4, "needle");
  G.NarrowDown("NEED", -1);
  EXPECT_EQ(Shown(), (std::vector<AnsiString>{"zz"}));
  EXPECT_EQ(G.GetFilter()->GetItem(0)->GetData(), fcRow);
}

TEST_F(Filter, DropDownChoiceBecomesTheColumnCondition) {
  Load({{"50", ""}, {"150", ""}, {"300", ""}, {"7", ""}});
  G.OnGetColumnFilter = [](TObject*, int, TStrings* L) {
    L->Add("Over 100=>100");
    L->Add("<10");
  };
  AnsiString Name;
  int Done = 0;
  G.OnFilterSelect = [&](TObject*, int Col, int Index, const AnsiString& Friendly, AnsiString& Condition) {
    Name = Friendly + "|" + std::to_string(Col) + "|" + std::to_string(Index) + "|" + Condition;
  };
  G.OnFilterDone = [&](TObject*) { ++Done; };
  ASSERT_TRUE(G.GetFilter(1));
  G.SetDropDownCol(1);
  G.FilterSelect(G.GetDropList(), 0);
  EXPECT_EQ(Name, "Over 100|1|0|>100");
  EXPECT_EQ(G.GetFilter()->GetColFilter(1)->GetCondition(), ">100");
  EXPECT_EQ(Shown(), (std::vector<AnsiString>{"150", "300"}));
  EXPECT_TRUE(G.GetFilterActive());
  EXPECT_EQ(G.GetRow(), 1);
  EXPECT_EQ(Done, 1);
  EXPECT_EQ(G.GetDropDownCol(), -1);

  // A second choice replaces the first: switching the filter off brings the
  // rows back but keeps its level counted, so the new rows hide one level
  // up. Taking the last level back brings every row back.
  G.SetDropDownCol(1);
  G.FilterSelect(G.GetDropList(), 1);
  EXPECT_EQ(Shown(), (std::vector<AnsiString>{"7"}));
  EXPECT_EQ(G.GetHideLevel(), 2);
  EXPECT_FALSE(G.RemoveLastFilter());
  EXPECT_EQ(Shown().size(), 4u);
  G.RemoveAllFilters();
  EXPECT_EQ(G.GetHideLevel(), 0);
  EXPECT_EQ(Shown().size(), 4u);

  // No open drop-down or an index outside the list changes nothing.
  Name.clear();
  G.FilterSelect(G.GetDropList(), 0);
  G.SetDropDownCol(1);
  G.FilterSelect(G.GetDropList(), -1);
  G.SetDropDownCol(1);
  G.FilterSelect(G.GetDropList(), 2);
  EXPECT_TRUE(Name.empty());
  EXPECT_EQ(G.GetDropDownCol(), -1);
  EXPECT_EQ(Done, 2);
}

TEST_F(Filter, FilterRowIsAFixedRow) {
  G.SetFixedRowsEx(2);
  G.SetFilterRow(1);
  EXPECT_EQ(G.GetFilterDropDownRow(), 1);
  G.SetFilterRow(2);
  EXPECT_EQ(G.GetFilterDropDownRow(), 1);
  G.SetFilterRow(-1);
  EXPECT_EQ(G.GetFilterDropDownRow(), -1);
}

}  // namespace

// Opening the filter list by a click on a header's drop-down part.
namespace {

class FilterClick : public ::testing::Test {
protected:
  void SetUp() override {
    Form = OpenTestForm(500, 300);
    G = PlaceGrid(Form, 480, 280, 4, 6);
    G->OnGetColumnFilter = [](TObject*, int ACol, TStrings* F) {
      if (ACol != 2) return;
      F->Add("Big=>100");
      F->Add("Small entries=<10");
      F->Add("All");
    };
    ShowTestForm(Form, G);
  }
  void TearDown() override { CloseTestForm(Form); }
  void ClickAt(int X, int Y) {
    TestClick(ClientPointToScreen(G->Handle(), X, Y));
    PumpUntilIdle();
  }
  TForm* Form = nullptr;
  VIduZozezuVodu* G = nullptr;
};

}  // namespace

// Only the part 16 to 3 pixels from the right edge within 19 pixels of the
// top opens the list; any other click closes it.
TEST_F(FilterClick, TheDropDownPartOpensTheListUnderTheCell) {
  const TRect R = G->CellRect(2, 0);
  TDropList* L = G->GetDropList();
  const struct {
    int X, Y;
    bool Opens;
  } Cases[] = {{R.right - 16, R.top + 5, false}, {R.right - 15, R.top + 5, true}, {R.right - 4, R.top + 5, true},
               {R.right - 3, R.top + 5, false},  {R.right - 10, R.top + 18, true}, {R.right - 10, R.top + 19, false}};
  int Step = 0;
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.X - R.right);
    // Clicks at one place would make a double click: each case starts away.
    ClickAt(G->CellRect(1, 3 + (Step++ % 2)).left + 5, G->CellRect(1, 3).top + 5);
    EXPECT_FALSE(L->GetVisible());
    EXPECT_EQ(G->GetDropDownCol(), -1);
    ClickAt(c.X, c.Y);
    EXPECT_EQ(L->GetVisible(), c.Opens);
    EXPECT_EQ(G->GetDropDownCol(), c.Opens ? 2 : -1);
  }
  // The texts before "=", the list's own size, under the cell at its right.
  ClickAt(R.right - 10, R.top + 5);
  ASSERT_TRUE(L->GetVisible());
  ASSERT_EQ(L->GetItems()->GetCount(), 3);
  EXPECT_EQ(L->GetItems()->Get(0), "Big");
  EXPECT_EQ(L->GetItems()->Get(1), "Small entries");
  EXPECT_EQ(L->GetItems()->Get(2), "All");
  EXPECT_EQ(L->GetWidth(), G->GetFilterDropDown()->GetWidth());
  EXPECT_EQ(L->GetHeight(), G->GetFilterDropDown()->GetHeight());
  const TPoint At = G->ScreenToClient(L->ClientToScreen(TPoint(0, 0)));
  const int Edge = (L->GetWidth() - L->GetClientWidth()) / 2;
  EXPECT_EQ(At.x - Edge, R.right - 16);
  EXPECT_EQ(At.y - Edge, R.top + 16);
  // Outside the filter row nothing opens.
  ClickAt(G->CellRect(2, 2).right - 10, G->CellRect(2, 2).top + 5);
  EXPECT_FALSE(L->GetVisible());
  EXPECT_EQ(G->GetDropDownCol(), -1);
}

// Sized to its items, or placed over the column's width.
TEST_F(FilterClick, AutoSizeAndColumnWidth) {
  const TRect R = G->CellRect(2, 0);
  TDropList* L = G->GetDropList();
  G->GetFilterDropDown()->SetAutoSize(true);
  G->GetFilterDropDown()->SetColor(clAqua);
  ClickAt(R.right - 10, R.top + 5);
  ASSERT_TRUE(L->GetVisible());
  EXPECT_EQ(L->GetColor(), clAqua);
  TCanvas* C = L->Canvas();
  C->GetFont()->Assign(L->GetFont());
  const int Widest = C->TextWidth("Small entries");
  EXPECT_EQ(L->GetWidth(), Widest + 8 + 2 * GetSystemMetrics(SM_CXEDGE));
  EXPECT_EQ(L->GetHeight(), 3 * L->GetItemHeight() + 2 * GetSystemMetrics(SM_CYEDGE));
  ClickAt(G->CellRect(1, 3).left + 5, G->CellRect(1, 3).top + 5);

  G->GetFilterDropDown()->SetAutoSize(false);
  G->GetFilterDropDown()->SetColumnWidth(true);
  ClickAt(R.right - 10, R.top + 6);
  ASSERT_TRUE(L->GetVisible());
  EXPECT_EQ(L->GetWidth(), R.Width());
  const TPoint At = G->ScreenToClient(L->ClientToScreen(TPoint(0, 0)));
  const int Edge = (L->GetWidth() - L->GetClientWidth()) / 2;
  EXPECT_EQ(At.x - Edge, R.left);
}

// A second click on the button of the column whose list is open closes the
// list; it does not open it again.
TEST_F(FilterClick, ASecondClickOnTheOpenColumnsButtonClosesTheList) {
  const TRect R = G->CellRect(2, 0);
  TDropList* L = G->GetDropList();
  ClickAt(R.right - 14, R.top + 2);
  ASSERT_TRUE(L->GetVisible());
  // Far enough from the first click not to make a double click.
  ClickAt(R.right - 4, R.top + 15);
  EXPECT_FALSE(L->GetVisible());
  EXPECT_EQ(G->GetDropDownCol(), -1);
  // The next click opens it again.
  ClickAt(R.right - 14, R.top + 2);
  EXPECT_TRUE(L->GetVisible());
  EXPECT_EQ(G->GetDropDownCol(), 2);
}
