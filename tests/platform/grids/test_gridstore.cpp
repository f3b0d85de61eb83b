// The grid's cell store: counts and extents, whole-row and whole-column
// edits, string-list views and index errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/grids/gridstore.h"
#include "platform/grids/gridstore_strings.h"

namespace {

// Label(2, 3) gives "c2r3", so after an edit each cell's text names the original column and row it
// came from.
AnsiString Label(int c, int r) { return "c" + std::to_string(c) + "r" + std::to_string(r); }

// A 5 x 5 grid whose every cell holds its own label and object, with widths
// 10 + c and heights 20 + r (defaults 64 and 24), so that edits can be traced.
struct TracedGrid {
  static constexpr int kSize = 5;
  // The widths and heights set below differ from the defaults 64 and 24. Column 3 is 13 wide and
  // row 3 is 23 high, so an index that shows a default size must be one that was inserted, or cut
  // and brought back.
  TracedGrid() : Store(kSize, kSize, 64, 24) {
    for (int i = 0; i < kSize; ++i) {
      Store.SetColWidth(i, 10 + i);
      Store.SetRowHeight(i, 20 + i);
    }
    // Each cell gets both a text and an object, so the checks can see texts and objects travel
    // together and apart.
    for (int c = 0; c < kSize; ++c)
      for (int r = 0; r < kSize; ++r) {
        Store.SetCell(c, r, Label(c, r));
        Store.SetObject(c, r, Obj(c, r));
      }
  }
  // Returns a pointer into the fixture's own Tokens array, so each original cell has its own
  // address to compare against after moves.
  TObject* Obj(int c, int r) { return &Tokens[c][r]; }

  // Row i shows original row Order[i] (-1: an empty row of default height)
  // in every column up to the extent.
  void ExpectRows(const std::vector<int>& Order) {
    // A fatal assertion returns from this helper, so Order is never indexed past its size when the
    // counts differ.
    ASSERT_EQ(Store.GetRowCount(), static_cast<int>(Order.size()));
    for (int r = 0; r < Store.GetRowCount(); ++r) {
      int from = Order[static_cast<std::size_t>(r)];
      // A negative entry stands for an inserted row. For example, after InsertRows(2, 2), rows 2
      // and 3 expect height 24, empty texts and null objects, and row 4 expects height 22 with the
      // texts of original row 2.
      EXPECT_EQ(Store.GetRowHeight(r), from < 0 ? 24 : 20 + from) << "row " << r;
      for (int c = 0; c < Store.GetColExtent(); ++c) {
        EXPECT_EQ(Store.GetCell(c, r), from < 0 ? "" : Label(c, from)) << c << "," << r;
        EXPECT_EQ(Store.GetObject(c, r), from < 0 ? nullptr : Obj(c, from)) << c << "," << r;
      }
    }
  }
  // Column i shows original column Order[i]; its width is that of original
  // column Widths[i].
  void ExpectCols(const std::vector<int>& Order, const std::vector<int>& Widths) {
    ASSERT_EQ(Store.GetColCount(), static_cast<int>(Order.size()));
    for (int c = 0; c < Store.GetColCount(); ++c) {
      int from = Order[static_cast<std::size_t>(c)];
      int wfrom = Widths[static_cast<std::size_t>(c)];
      // Width and content are looked up from separate lists so that a move that leaves the widths
      // in place can still be checked.
      EXPECT_EQ(Store.GetColWidth(c), wfrom < 0 ? 64 : 10 + wfrom) << "col " << c;
      for (int r = 0; r < Store.GetRowExtent(); ++r) {
        EXPECT_EQ(Store.GetCell(c, r), from < 0 ? "" : Label(from, r)) << c << "," << r;
        EXPECT_EQ(Store.GetObject(c, r), from < 0 ? nullptr : Obj(from, r)) << c << "," << r;
      }
    }
  }

  // Tokens is declared before Store, so the objects whose addresses the store holds are built
  // first and destroyed last.
  TObject Tokens[kSize][kSize];
  TGridStore Store;
};

// One row edit applied to a fresh TracedGrid, with the expected row order passed to ExpectRows.
struct EditCase {
  const char* Name;
  std::function<void(TGridStore&)> Edit;
  std::vector<int> Order;
};

TEST(GridStore, RowEditsCarryTextsObjectsAndHeights) {
  // MoveRow(from, to) takes the row out and puts it back at index to. For example, MoveRow(1, 3)
  // shifts rows 2 and 3 up by one, giving {0, 2, 3, 1, 4}. Inserting at index 5, equal to the
  // count, appends, and deleting all five rows leaves only the count (zero) to check.
  const std::vector<EditCase> cases = {
      {"move down", [](TGridStore& s) { s.MoveRow(1, 3); }, {0, 2, 3, 1, 4}},
      {"move up", [](TGridStore& s) { s.MoveRow(4, 0); }, {4, 0, 1, 2, 3}},
      {"move to itself", [](TGridStore& s) { s.MoveRow(2, 2); }, {0, 1, 2, 3, 4}},
      {"insert in the middle", [](TGridStore& s) { s.InsertRows(2, 2); }, {0, 1, -1, -1, 2, 3, 4}},
      {"insert at the end", [](TGridStore& s) { s.InsertRows(5, 1); }, {0, 1, 2, 3, 4, -1}},
      {"delete in the middle", [](TGridStore& s) { s.DeleteRows(1, 2); }, {0, 3, 4}},
      {"delete all", [](TGridStore& s) { s.DeleteRows(0, 5); }, {}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.Name);
    // Every case starts from its own fresh grid, so no edit leaks into the next case.
    TracedGrid g;
    tc.Edit(g.Store);
    g.ExpectRows(tc.Order);
  }
}

TEST(GridStore, ColumnEditsCarryTextsObjectsAndWidths) {
  struct ColCase {
    const char* Name;
    std::function<void(TGridStore&)> Edit;
    std::vector<int> Order;
    std::vector<int> Widths;
  };
  const std::vector<ColCase> cases = {
      {"move right", [](TGridStore& s) { s.MoveCol(0, 3); }, {1, 2, 3, 0, 4}, {1, 2, 3, 0, 4}},
      {"move left", [](TGridStore& s) { s.MoveCol(3, 1); }, {0, 3, 1, 2, 4}, {0, 3, 1, 2, 4}},
      // The grid may move the widths itself; the cells still move.
      {"move without width",
       [](TGridStore& s) { s.MoveCol(3, 1, false); },
       {0, 3, 1, 2, 4},
       {0, 1, 2, 3, 4}},
      {"insert",
       [](TGridStore& s) { s.InsertCols(1, 2); },
       {0, -1, -1, 1, 2, 3, 4},
       {0, -1, -1, 1, 2, 3, 4}},
      {"delete", [](TGridStore& s) { s.DeleteCols(2, 2); }, {0, 1, 4}, {0, 1, 4}},
      {"moves then insert and delete",
       [](TGridStore& s) {
         // Traced from {0, 1, 2, 3, 4}: the move gives {4, 0, 1, 2, 3}, the delete removes
         // original 0 to give {4, 1, 2, 3}, the insert gives {-1, 4, 1, 2, 3}, and moving index 1
         // to 4 gives {-1, 1, 2, 3, 4}.
         s.MoveCol(4, 0);
         s.DeleteCols(1, 1);
         s.InsertCols(0, 1);
         s.MoveCol(1, 4);
       },
       {-1, 1, 2, 3, 4},
       {-1, 1, 2, 3, 4}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.Name);
    TracedGrid g;
    tc.Edit(g.Store);
    g.ExpectCols(tc.Order, tc.Widths);
  }
}

TEST(GridStore, LowerCountsKeepCellsWithinTheExtent) {
  TracedGrid g;
  // Lowering the counts leaves both extents at 5, as the next two checks show.
  g.Store.SetRowCount(2);
  g.Store.SetColCount(1);
  EXPECT_EQ(g.Store.GetRowExtent(), 5);
  EXPECT_EQ(g.Store.GetColExtent(), 5);
  // Raw access still reaches the cut cells, for reading and writing.
  EXPECT_EQ(g.Store.GetCell(4, 4), Label(4, 4));
  EXPECT_EQ(g.Store.GetObject(3, 2), g.Obj(3, 2));
  g.Store.SetCell(4, 3, "kept");
  // The views show the current counts only.
  EXPECT_EQ(g.Store.Rows(4)->Count(), 1);
  EXPECT_EQ(g.Store.Cols(0)->Count(), 2);
  // Raising the counts again brings the cut cells back into the views, including the cell written
  // while it was cut.
  g.Store.SetRowCount(5);
  g.Store.SetColCount(5);
  EXPECT_EQ(g.Store.Rows(3)->Strings(4), "kept");
  EXPECT_EQ(g.Store.Rows(4)->Strings(4), Label(4, 4));
  // Sizes of cut indices do not come back: they take the default.
  EXPECT_EQ(g.Store.GetRowHeight(1), 21);
  EXPECT_EQ(g.Store.GetRowHeight(2), 24);
  EXPECT_EQ(g.Store.GetColWidth(4), 64);
}

TEST(GridStore, CellsWrittenPastTheExtentAreKeptUntilACountReachesThem) {
  TGridStore s(5, 5);
  TObject o;
  EXPECT_EQ(s.GetCell(7, 9), "");
  EXPECT_EQ(s.GetObject(6, 12), nullptr);
  // Writing an empty text to an empty cell stores nothing, so the extents stay at 5.
  s.SetCell(8, 8, "");  // nothing to keep
  EXPECT_EQ(s.GetColExtent(), 5);
  EXPECT_EQ(s.GetRowExtent(), 5);
  s.SetCell(7, 9, "far");
  s.SetObject(6, 12, &o);
  // Each extent becomes one past the farthest written cell: column 7 gives 8 and row 12 gives 13.
  // The counts stay at 5.
  EXPECT_EQ(s.GetColExtent(), 8);
  EXPECT_EQ(s.GetRowExtent(), 13);
  EXPECT_EQ(s.GetCell(7, 9), "far");
  EXPECT_EQ(s.GetObject(6, 12), &o);
  EXPECT_EQ(s.GetColCount(), 5);
  // A view of row 9 is allowed because row 9 is inside the row extent of 13, but the view still
  // has only as many items as there are columns (5).
  EXPECT_EQ(s.Rows(9)->Count(), 5);
  s.SetColCount(8);
  s.SetRowCount(13);
  EXPECT_EQ(s.Rows(9)->Strings(7), "far");
  // Edits carry them like any other cell.
  s.InsertCols(0, 1);
  s.DeleteRows(0, 1);
  EXPECT_EQ(s.GetCell(8, 8), "far");
  EXPECT_EQ(s.GetObject(7, 11), &o);
}

TEST(GridStore, EditsShiftTheCellsBeyondTheCount) {
  TracedGrid g;
  g.Store.SetRowCount(3);
  // The count goes from 3 to 4 and the extent from 5 to 6, and original row 4 now sits at row 5.
  g.Store.InsertRows(1, 1);  // rows 3 and 4, past the count, move down too
  EXPECT_EQ(g.Store.GetRowCount(), 4);
  EXPECT_EQ(g.Store.GetRowExtent(), 6);
  EXPECT_EQ(g.Store.GetCell(0, 5), Label(0, 4));
  EXPECT_EQ(g.Store.GetCell(0, 4), Label(0, 3));
  // Every row shifts up by two, so original row 4 moves from 5 to 3 and row 5 reads empty.
  g.Store.DeleteRows(0, 2);
  EXPECT_EQ(g.Store.GetCell(0, 3), Label(0, 4));
  EXPECT_EQ(g.Store.GetCell(0, 5), "");

  g.Store.SetColCount(2);
  // Unlike the count, the column extent stays at 5. Original column 4 lands at 3, and the last
  // column of the extent comes in empty with no object.
  g.Store.DeleteCols(0, 1);
  EXPECT_EQ(g.Store.GetColExtent(), 5);
  EXPECT_EQ(g.Store.GetCell(3, 3), Label(4, 4));
  EXPECT_EQ(g.Store.GetCell(4, 3), "");
  EXPECT_EQ(g.Store.GetObject(4, 3), nullptr);
  // The insert shifts the columns past the count as well, growing the extent to 6.
  g.Store.InsertCols(0, 1);
  EXPECT_EQ(g.Store.GetColExtent(), 6);
  EXPECT_EQ(g.Store.GetCell(4, 3), Label(4, 4));
  EXPECT_EQ(g.Store.GetCell(0, 3), "");
}

TEST(GridStore, IndexErrorsCarryThePlatformText) {
  // A position equal to the count is accepted where a new index can start, such as InsertRows(5,
  // 1), but DeleteCols(5, 1) and InsertRows(6, 1) are not. TakeOutRows needs strictly ascending
  // rows below the count. OpenRows positions are final ones: opening two rows gives a count of 7,
  // so 7 is out of range.
  const std::vector<std::pair<const char*, std::function<void(TGridStore&)>>> cases = {
      {"negative column", [](TGridStore& s) { s.GetCell(-1, 0); }},
      {"column past the reach", [](TGridStore& s) { s.SetCell(TGridStore::MaxColCount, 0, "x"); }},
      {"row past the reach", [](TGridStore& s) { s.GetObject(0, TGridStore::MaxRowCount); }},
      {"negative row written", [](TGridStore& s) { s.SetCell(0, -1, "x"); }},
      {"huge row", [](TGridStore& s) { s.SetObject(0, INT_MAX, nullptr); }},
      {"negative count", [](TGridStore& s) { s.SetRowCount(-1); }},
      {"absurd row count", [](TGridStore& s) { s.SetRowCount(INT_MAX); }},
      {"absurd column count", [](TGridStore& s) { s.SetColCount(TGridStore::MaxColCount + 1); }},
      {"move past count", [](TGridStore& s) { s.MoveRow(0, 5); }},
      {"move from negative", [](TGridStore& s) { s.MoveCol(-1, 0); }},
      {"insert past count", [](TGridStore& s) { s.InsertRows(6, 1); }},
      {"insert negative number", [](TGridStore& s) { s.InsertCols(0, -1); }},
      {"insert overflowing", [](TGridStore& s) { s.InsertRows(0, INT_MAX); }},
      {"delete past count", [](TGridStore& s) { s.DeleteRows(3, 3); }},
      {"delete at count", [](TGridStore& s) { s.DeleteCols(5, 1); }},
      {"take out unsorted rows", [](TGridStore& s) { s.TakeOutRows({2, 1}); }},
      {"take out a row twice", [](TGridStore& s) { s.TakeOutRows({1, 1}); }},
      {"take out at count", [](TGridStore& s) { s.TakeOutRows({5}); }},
      {"open past the new count", [](TGridStore& s) { s.OpenRows({0, 7}); }},
      {"open negative position", [](TGridStore& s) { s.OpenRows({-1}); }},
      {"width past count", [](TGridStore& s) { s.GetColWidth(5); }},
      {"negative height index", [](TGridStore& s) { s.SetRowHeight(-1, 3); }},
      {"offset past count", [](TGridStore& s) { s.ColOffset(6); }},
      {"view past extent", [](TGridStore& s) { s.Rows(5); }},
      {"view item past count", [](TGridStore& s) { s.Cols(0)->Strings(5); }},
      {"view add past count",
       [](TGridStore& s) {
         // A row view has one item per column, so six Adds to it on a five-column grid must end in
         // the index error within the loop.
         for (int i = 0; i < 6; ++i) s.Rows(0)->Add("x");
       }},
  };
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    TGridStore s(5, 5);
    try {
      call(s);
      // Reached only when the call returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message, "Grid index out of range");
    }
    // Checked after the catch, so a rejected call must leave both counts as they were.
    EXPECT_EQ(s.GetRowCount(), 5);
    EXPECT_EQ(s.GetColCount(), 5);
  }
}

TEST(GridStore, ViewsReadAndAssignTextsAndObjects) {
  TracedGrid g;
  TStrings* row1 = g.Store.Rows(1);
  // Rows(i) hands back the same pointer on every call for the same index.
  EXPECT_EQ(row1, g.Store.Rows(1));  // one view per index
  EXPECT_EQ(row1->Strings(3), Label(3, 1));
  EXPECT_EQ(row1->Objects(3), g.Obj(3, 1));
  EXPECT_EQ(g.Store.Cols(2)->Strings(4), Label(2, 4));
  EXPECT_EQ(g.Store.Cols(2)->Objects(4), g.Obj(2, 4));

  // Assign copies both texts and objects from row 1 into row 3.
  g.Store.Rows(3)->Assign(row1);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(g.Store.GetCell(c, 3), Label(c, 1));
    EXPECT_EQ(g.Store.GetObject(c, 3), g.Obj(c, 1));
    EXPECT_EQ(g.Store.GetCell(c, 1), Label(c, 1));  // the source stays
  }
  // Column assignment copies the objects as well, as the loop below checks for each row.
  g.Store.Cols(0)->Assign(g.Store.Cols(4));
  for (int r = 0; r < 5; ++r) EXPECT_EQ(g.Store.GetObject(0, r), g.Store.GetObject(4, r));

  // A shorter source empties the rest of the row, objects included.
  TStringList list;
  list.AddObject("a", g.Obj(0, 0));
  g.Store.Rows(2)->Assign(&list);
  // The list has one item, so column 0 takes "a" with its object and columns 1 to 4 are emptied.
  // That gives five comma-separated fields, four of them empty.
  EXPECT_EQ(g.Store.Rows(2)->GetCommaText(), "a,,,,");
  EXPECT_EQ(g.Store.GetObject(0, 2), g.Obj(0, 0));
  EXPECT_EQ(g.Store.GetObject(1, 2), nullptr);
}

TEST(GridStore, ViewClearEmptiesTextsAndKeepsObjects) {
  TracedGrid g;
  g.Store.Rows(0)->Clear();
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(g.Store.GetCell(c, 0), "");
    EXPECT_EQ(g.Store.GetObject(c, 0), g.Obj(c, 0));
  }
  // The list setters clear and fill the cells in order.
  g.Store.Cols(1)->SetCommaText("x,\"y z\"");
  EXPECT_EQ(g.Store.Cols(1)->GetText(), "x\r\ny z\r\n\r\n\r\n\r\n");
  EXPECT_EQ(g.Store.GetObject(1, 1), g.Obj(1, 1));
  // A view cannot change its length, and it reports this with EInvalidOperation rather than the
  // index error.
  EXPECT_THROW(g.Store.Rows(0)->Insert(0, "x"), EInvalidOperation);
  EXPECT_THROW(g.Store.Rows(0)->Delete(0), EInvalidOperation);
}

TEST(GridStore, MillionRowsStaySparse) {
  TGridStore s(20, 1);
  s.SetRowCount(1000000);
  s.SetCell(19, 999999, "last");
  s.SetCell(3, 500000, "middle");
  // The insert pushes "middle" to row 500001 and "last" to row 1000000. Moving column 3 to 19
  // shifts columns 4 to 19 left by one, so "last" ends in column 18.
  s.InsertRows(500000, 1);
  s.MoveCol(3, 19);
  EXPECT_EQ(s.GetCell(19, 500001), "middle");
  EXPECT_EQ(s.GetCell(3, 500001), "");
  EXPECT_EQ(s.GetCell(18, 1000000), "last");
  // Row 500001 becomes row 0, and the count drops from 1000001 to 500000.
  s.DeleteRows(0, 500001);
  EXPECT_EQ(s.GetCell(19, 0), "middle");
  EXPECT_EQ(s.GetRowCount(), 500000);
}

TEST(GridStore, ObjectsInListsHeldObjectsByTheirColumnAfterMoves) {
  TracedGrid g;
  g.Store.MoveCol(0, 3);  // slots no longer match columns
  g.Store.SetObject(3, 2, nullptr);
  g.Store.SetRowCount(2);  // rows cut off by the count stay within the extent
  std::vector<std::string> found;
  // The rectangle spans columns 2 to 3 and rows 1 to 99. The hits reach only as far as row 4, the
  // end of the extent, and include rows 2 to 4 even though they lie past the count.
  for (const auto& h : g.Store.ObjectsIn(2, 1, 3, 99)) {
    EXPECT_EQ(h.Object, g.Store.GetObject(h.Col, h.Row));
    found.push_back(std::to_string(h.Col) + "," + std::to_string(h.Row));
  }
  // The order of hits is not part of the contract, so they are sorted before comparing.
  std::sort(found.begin(), found.end());
  // Seven hits: every cell of columns 2 and 3 in rows 1 to 4, except (3, 2), whose object was
  // cleared.
  EXPECT_EQ(found, (std::vector<std::string>{"2,1", "2,2", "2,3", "2,4", "3,1", "3,3", "3,4"}));
  // A range whose last column (-1) lies before its first (0) yields no hits rather than an error.
  EXPECT_EQ(g.Store.ObjectsIn(0, 0, -1, 4).size(), 0u);
}

}  // namespace
