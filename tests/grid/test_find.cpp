// Find, FindNext, FindWide, Replace, the type-ahead Search and IsCell: walk
// orders, the end of the area, empty cells, whole and starting matches, case
// folding, node rows, and the progress notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "tests/support/invalid_utf8.h"

namespace {

// Grid that records the export notifications the search raises, so tests can see which states were
// sent and how far the row scan went.
class TNotifyingGrid : public VIduZozezuVodu {
public:
  using VIduZozezuVodu::VIduZozezuVodu;
  // Per-row states are dropped, so States holds only start, done and fail; every call, per-row
  // ones included, still raises MaxRow to the highest row it reports.
  void ExportNotification(TGridExportState S, int ARow) override {
    if (S != esExportNewRow) States.push_back(S);
    MaxRow = std::max(MaxRow, ARow);
  }
  std::vector<TGridExportState> States;
  int MaxRow = -1;
};

class Find : public ::testing::Test {
protected:
  // Rows of texts below one fixed row, right of one fixed column.
  void Load(const std::vector<std::vector<AnsiString>>& Rows) {
    // One extra column and row make room for the fixed column and row; the width comes from
    // Rows[0], so Rows must not be empty and no row may be longer than the first.
    G.SetColCountEx(static_cast<int>(Rows[0].size()) + 1);
    G.SetRowCountEx(static_cast<int>(Rows.size()) + 1);
    // Text (r, c) goes to grid cell (c + 1, r + 1), so Rows[0][0] lands at (1, 1).
    for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
      for (int c = 0; c < static_cast<int>(Rows[r].size()); ++c) G.SetGridCell(c + 1, r + 1, Rows[r][c]);
  }
  // Formats a point as "x,y", so a miss shows as "-1,-1".
  static std::string At(TPoint P) { return std::to_string(P.x) + "," + std::to_string(P.y); }
  TNotifyingGrid G{nullptr};
};

TEST_F(Find, WalkOrdersAndTheEndOfTheArea) {
  // Hits: x1 at (2,1), x2 at (1,2), x3 at (3,2).
  Load({{"-", "x1", "-"}, {"x2", "-", "x3"}});
  struct Case {
    const char* Name;
    TFindParams Params;
    std::vector<std::string> Hits;
  };
  // Every list ends with a miss, then the first hit again: after reporting the end of the area,
  // the next FindNext starts the walk over.
  const Case Cases[] = {
      {"down each column", {}, {"1,2", "2,1", "3,2", "-1,-1", "1,2"}},
      {"along each row", {fnDirectionLeftRight}, {"2,1", "1,2", "3,2", "-1,-1", "2,1"}},
      {"backwards", {fnBackward}, {"3,2", "2,1", "1,2", "-1,-1", "3,2"}},
      {"current row", {fnFindInCurrentRow, fnDirectionLeftRight}, {"1,2", "3,2", "-1,-1", "1,2"}},
      {"current column", {fnFindInCurrentCol}, {"3,2", "-1,-1", "3,2"}},
  };
  // The current cell (3,2) decides the row and the column that the current-row and current-column
  // cases search; the other cases still start at the start or end of the area.
  G.SetCol(3);
  G.SetRow(2);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // FindFirst gives the first entry and FindNext fills the rest, so each case checks exactly as
    // many steps as it expects.
    std::vector<std::string> Hits{At(G.FindFirst("x", C.Params))};
    while (Hits.size() < C.Hits.size()) Hits.push_back(At(G.FindNext()));
    EXPECT_EQ(Hits, C.Hits);
  }
}

TEST_F(Find, FindNextBeforeAnySearchStartsAfterTheFirstCell) {
  Load({{"a", "b"}, {"c", "d"}});
  // Before any search the last hit is (0,0).
  EXPECT_EQ(G.GetLastHit(), TPoint(0, 0));
  // No search text yet: nothing is found, the current cell stays.
  EXPECT_EQ(G.FindNext(), TPoint(-1, -1));
  EXPECT_EQ(G.GetCol(), 1);
  EXPECT_EQ(G.GetRow(), 1);
  G.FindFirst("zzz", {});
  // A failed FindFirst sets the last hit to (-1,-1).
  EXPECT_EQ(G.GetLastHit(), TPoint(-1, -1));
}

TEST_F(Find, CellMatchRules) {
  struct Case {
    const char* Name;
    AnsiString Cell, Text;
    TFindParams Params;
    bool Hit;
  };
  // Empty search text matches nothing, not even an empty cell; two double quotes match only an
  // empty cell.
  const Case Cases[] = {
      {"substring", "abc", "bc", {}, true},
      {"full refuses part", "abc", "ab", {fnMatchFull}, false},
      {"full accepts whole", "abc", "ABC", {fnMatchFull}, true},
      {"start refuses middle", "abc", "bc", {fnMatchStart}, false},
      {"start accepts start", "abc", "ab", {fnMatchStart}, true},
      {"folds case", "xaby", "AB", {}, true},
      {"case kept", "xaby", "AB", {fnMatchCase}, false},
      {"cyrillic folds", "ёлка Привет", "ПРИВ", {}, true},
      {"regular", "12", ">10", {fnMatchRegular}, true},
      {"regular refuses", "9", ">10", {fnMatchRegular}, false},
      {"tags counted", "<b>a</b>b", "ab", {}, false},
      {"tags ignored", "<b>a</b>b", "ab", {fnIgnoreHTMLTags}, true},
      {"two quotes: empty cell", "", "\"\"", {}, true},
      {"two quotes: text", "x", "\"\"", {}, false},
      {"empty text: text", "abc", "", {}, false},
      {"empty text: empty cell", "", "", {}, false},
      {"empty text: matching start", "abc", "", {fnMatchStart}, false},
      {"empty text: with case", "abc", "", {fnMatchCase}, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case reloads the grid as the single cell (1, 1).
    Load({{C.Cell}});
    EXPECT_EQ(G.FindFirst(C.Text, C.Params), C.Hit ? TPoint(1, 1) : TPoint(-1, -1));
  }
}

TEST_F(Find, EmptyCellSearchFindsTheFirstEmptyNormalCell) {
  Load({{"a", "b"}, {"c", ""}});
  // Emptying fixed cell (0,1) does not change the hit, which stays at (2,2).
  G.SetGridCell(0, 1, "");  // fixed cells are not searched
  EXPECT_EQ(G.FindFirst("\"\"", {}), TPoint(2, 2));
}

TEST_F(Find, NotificationsAroundTheSearch) {
  Load({{"a"}});
  G.FindFirst("a", {});
  G.FindFirst("q", {});
  G.FindWide(TPoint(-1, -1), u"A", {});
  // Once per-row states are filtered out, the three searches together leave exactly these four
  // states.
  EXPECT_EQ(G.States, (std::vector<TGridExportState>{esExportStart, esExportFail, esExportStart, esExportDone}));
}

TEST_F(Find, AutoGotoMovesTheCurrentCell) {
  Load({{"-", "-"}, {"-", "hit"}});
  EXPECT_EQ(G.FindFirst("hit", {fnAutoGoto}), TPoint(2, 2));
  EXPECT_EQ(G.GetCol(), 2);
  EXPECT_EQ(G.GetRow(), 2);
}

TEST_F(Find, WideTexts) {
  Load({{"x", "y"}});
  G.SetWideCells(2, 1, u"Щука");
  // Lower-case text finds the upper-case cell because case is folded by default.
  EXPECT_EQ(G.FindWide(TPoint(-1, -1), u"щук", {}), TPoint(2, 1));
  EXPECT_EQ(G.FindWide(TPoint(-1, -1), u"щук", {fnMatchCase}), TPoint(-1, -1));
  // Both normal cells hold text, so the empty-cell search misses.
  EXPECT_EQ(G.FindWide(TPoint(-1, -1), u"\"\"", {}), TPoint(-1, -1));
}

TEST_F(Find, ContractedNodesOnlyWithHiddenRows) {
  // Rows 1..5: a node at 1 over rows 2..3; "deep" only in row 3.
  Load({{"n"}, {"c"}, {"deep"}, {"e"}, {"f"}});
  G.AddNode(1, 3);
  G.ContractNode(1);
  // The node covers rows 1 to 3, so contracting it hides rows 2 and 3 and leaves 4 of the 6 rows.
  ASSERT_EQ(G.GetRowCount(), 4);
  TPoint P = G.FindFirst("deep", {});
  EXPECT_EQ(P, TPoint(-1, -1));
  // Without fnIncludeHiddenRows no notification reports a row at or past the displayed count.
  EXPECT_LT(G.MaxRow, G.GetRowCount());
  P = G.FindFirst("deep", {fnIncludeHiddenRows, fnAutoGoto});
  EXPECT_EQ(P, TPoint(1, 3));
  // Going to a hit inside the contracted node expands it, so all 6 rows show again.
  EXPECT_EQ(G.GetRowCount(), 6);
  EXPECT_EQ(G.GetGridCell(1, G.GetRow()), "deep");
}

TEST_F(Find, AutoGotoOverHiddenRowsGoesToTheDisplayedRow) {
  // Real rows 1..5; real row 2 hidden, the hit in real row 4.
  Load({{"a"}, {"b"}, {"c"}, {"target"}, {"e"}});
  G.HideRow(2);
  ASSERT_EQ(G.GetRowCount(), 5);
  // The hit is given in real rows (row 4), while the current row becomes displayed row 3 because
  // row 2 is hidden.
  EXPECT_EQ(G.FindFirst("target", {fnIncludeHiddenRows, fnAutoGoto}), TPoint(1, 4));
  EXPECT_EQ(G.GetRow(), 3);
  EXPECT_EQ(G.GetCells(1, G.GetRow()), "target");
}

TEST_F(Find, ReplaceCountsChangedCells) {
  Load({{"aa", "cA", "x"}});
  // The count is cells changed, not occurrences: "aa" counts once, and "cA" changes because case
  // is folded.
  EXPECT_EQ(G.Replace("a", "b", {}), 2);
  EXPECT_EQ(G.GetGridCell(1, 1), "bb");
  EXPECT_EQ(G.GetGridCell(2, 1), "cb");
  EXPECT_EQ(G.GetGridCell(3, 1), "x");
  // With the case the replacement keeps it too.
  Load({{"aA", "AA", "q"}});
  EXPECT_EQ(G.Replace("a", "b", {fnMatchCase}), 1);
  EXPECT_EQ(G.GetGridCell(1, 1), "bA");
  EXPECT_EQ(G.GetGridCell(2, 1), "AA");
  // A replacement holding the text does not loop.
  EXPECT_EQ(G.Replace("q", "qq", {}), 1);
  EXPECT_EQ(G.GetGridCell(3, 1), "qq");
}

TEST_F(Find, TypeAheadInTheSortColumn) {
  Load({{"zz"}, {"<b>ab</b>c"}, {"abd"}});
  // Type-ahead ignores tags and case, so "<b>ab</b>c" in row 2 matches "AB".
  EXPECT_EQ(G.Search("AB"), 2);
  EXPECT_EQ(G.Search("ABD"), 3);
  EXPECT_EQ(G.Search("Q"), -1);
  G.GetSortSettings()->SetShow(true);
  // With the sort shown and no sort column, nothing is searched.
  G.GetSortSettings()->Column = -1;
  EXPECT_EQ(G.Search("AB"), -1);
  // With only the fixed row left there is no row to search.
  G.SetRowCountEx(1);
  EXPECT_EQ(G.Search("AB"), -1);
}

TEST_F(Find, IsCellComparesStoredTexts) {
  Load({{"a", "b"}, {"<i>c</i>", "b"}});
  int C = -1, R = -1;
  EXPECT_TRUE(G.IsCell("b", C, R));
  EXPECT_EQ(TPoint(C, R), TPoint(2, 1));
  // IsCell compares the stored text with its tags, so "c" alone does not match "<i>c</i>".
  EXPECT_FALSE(G.IsCell("c", C, R));
  EXPECT_TRUE(G.IsCell("<i>c</i>", C, R));
  EXPECT_EQ(TPoint(C, R), TPoint(1, 2));
}

}  // namespace

// Type-ahead compares as many characters as were typed; each byte that is
// no UTF-8 character counts as one.
TEST_F(Find, TypeAheadCountsInvalidUtf8BytesAsCharacters) {
  for (const TInvalidUtf8& C : InvalidUtf8) {
    // Row 2 follows the bytes with "x" and row 3 with a two-byte UTF-8 character, so only the
    // longer text tells the rows apart.
    Load({{"zz"}, {std::string(C.Bytes) + "x"}, {std::string(C.Bytes) + "\xD0\x96"}});
    // Both rows start with the bytes, and row 2 is the one returned.
    EXPECT_EQ(G.Search(C.Bytes), 2) << C.What;
    EXPECT_EQ(G.Search(std::string(C.Bytes) + "\xD0\x96"), 3) << C.What;
  }
}
