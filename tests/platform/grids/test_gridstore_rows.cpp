// The cell store's row blocks: rows that outgrow their block, rows wider
// than the pooled sizes, and blocks given back and taken again by other rows
// keep every text (long ones on the heap included, which ASan watches).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/grids/gridstore.h"

// Rows wider than the pooled blocks come from the heap: its bytes show the
// work of growing rows.
#include "tests/support/heap_counter.h"

namespace {

// Longer than a string's own buffer, so every text owns heap memory.
AnsiString Long(int c, int r) { return "a text longer than the small buffer " + std::to_string(c) + "/" + std::to_string(r); }

TEST(GridStoreRows, GrowingWideAndReusedRowsKeepTheirTexts) {
  TGridStore s(3, 2000);
  // Rows first take room for the three columns, then grow past 64 cells.
  for (int r = 0; r < 2000; ++r)
    for (int c = 0; c < 3; ++c) s.SetCell(c, r, Long(c, r));
  s.SetColCount(100);
  for (int r = 0; r < 2000; r += 7) s.SetCell(99, r, Long(99, r));
  for (int r = 0; r < 2000; r += 7) {
    ASSERT_EQ(s.GetCell(0, r), Long(0, r));
    ASSERT_EQ(s.GetCell(99, r), Long(99, r));
  }
  // Rows dropped give their blocks back; new rows take them.
  s.DeleteRows(0, 1000);
  std::vector<int> out;
  for (int r = 0; r < 1000; r += 3) out.push_back(r);
  s.TakeOutRows(out);
  s.SetRowCount(3000);
  for (int r = 2000; r < 3000; ++r) s.SetCell(1, r, Long(1, r));
  for (int r = 2000; r < 3000; ++r) ASSERT_EQ(s.GetCell(1, r), Long(1, r));
  // Row 1 now holds what was row 1002 (rows 1000 and 1003 went out).
  EXPECT_EQ(s.GetCell(2, 1), Long(2, 1002));
  s.OpenRows({0, 5});
  EXPECT_EQ(s.GetCell(2, 0), "");
  EXPECT_EQ(s.GetCell(2, 2), Long(2, 1002));
}

// A CSV record or a paste widens the grid one column per field and writes
// that column's cell: each row grows in steps, not once per column, so the
// work stays in proportion to the cells.
TEST(GridStoreRows, RowsWidenedColumnByColumnGrowInSteps) {
  constexpr int Fields = 20000;
  TGridStore s(1, 3);
  const std::size_t Before = heap_counter::Bytes;
  for (int c = 0; c < Fields; ++c) {
    s.SetColCount(c + 1);
    s.SetCell(c, 0, "x");
    s.SetCell(c, 2, std::to_string(c));
  }
  const std::size_t Grown = heap_counter::Bytes - Before;
  EXPECT_LT(Grown, std::size_t{2} * Fields * sizeof(TGridText) * 16) << Grown;
  EXPECT_EQ(s.GetColCount(), Fields);
  EXPECT_EQ(s.GetColExtent(), Fields);
  for (int c = 0; c < Fields; ++c) {
    ASSERT_EQ(s.GetCell(c, 0), "x");
    ASSERT_EQ(s.GetCell(c, 1), "");
    ASSERT_EQ(s.GetCell(c, 2), std::to_string(c));
  }
  // The room a row keeps past the extent holds nothing: a column put in
  // at the end reads empty until written.
  s.InsertCols(Fields, 1);
  EXPECT_EQ(s.GetCell(Fields, 0), "");
  EXPECT_EQ(s.GetCell(Fields + 100, 2), "");
  s.SetCell(Fields, 0, "n");
  EXPECT_EQ(s.GetCell(Fields, 0), "n");
  EXPECT_EQ(s.GetCell(Fields, 2), "");
  EXPECT_EQ(s.GetCell(Fields - 1, 2), std::to_string(Fields - 1));
}

TEST(GridStoreRows, RowsFirstWrittenRightOfTheirLeftGrowWhenFilled) {
  TGridStore s(10, 500);
  // A single column first (room up to that cell only), then the rest of
  // the row from either side.
  for (int r = 0; r < 500; ++r) s.SetCell(4, r, Long(4, r));
  for (int r = 0; r < 500; ++r) {
    if (r % 2)
      for (int c = 0; c < 10; ++c) s.SetCell(c, r, Long(c, r));
    else
      for (int c = 9; c >= 0; --c) s.SetCell(c, r, Long(c, r));
  }
  for (int r = 0; r < 500; ++r)
    for (int c = 0; c < 10; ++c) ASSERT_EQ(s.GetCell(c, r), Long(c, r));
}

// A cell keeps up to 15 bytes in itself and longer texts on the heap: every
// length across that line, NULs included, reads back byte for byte, and a
// cell rewritten from one form to the other keeps only the new text.
TEST(GridStoreRows, TextsOnBothSidesOfTheInPlaceLengthKeepTheirBytes) {
  using namespace std::string_literals;
  const std::vector<std::string> texts = {
      ""s, "a"s, "\0"s, "abcdefgh"s, "fourteen bytes"s, "fifteen bytes.."s, "sixteen bytes..."s,
      "seventeen bytes.."s, "nul\0in fifteen"s, "nul\0in sixteen."s, std::string(1000, 'L'), "\0\0\0"s};
  TGridStore s(2, 2);
  for (const std::string& was : texts)
    for (const std::string& now : texts) {
      SCOPED_TRACE(was.size() * 1000 + now.size());
      s.SetCell(1, 1, was);
      ASSERT_EQ(s.GetCell(1, 1), was);
      s.SetCell(1, 1, now);
      ASSERT_EQ(s.CellText(1, 1), now);
      ASSERT_EQ(s.GetCell(1, 1).size(), now.size());
      // A cell written with its own text.
      s.SetCell(1, 1, s.GetCell(1, 1));
      ASSERT_EQ(s.GetCell(1, 1), now);
    }
  EXPECT_EQ(s.CellText(0, 1), "");
}

// Objects sit beside the texts, made when a row gets its first one: rows
// handed out and back, grown, or cut by a column delete keep them apart
// from their texts.
TEST(GridStoreRows, ObjectsFollowRowsHandedOutGrownAndCut) {
  TObject a, b;
  TGridStore s(3, 6);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) s.SetCell(c, r, Long(c, r));
  s.SetObject(2, 1, &a);
  // Row 3 goes out without objects and gets one after coming back.
  std::vector<TGridRow> out = s.TakeOutRowCells({1, 3});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].ObjectAt(static_cast<std::size_t>(s.ColSlot(2))), &a);
  EXPECT_EQ(out[1].Objects, nullptr);
  s.PutRowCells(0, out[1]);
  s.PutRowCells(5, out[0]);
  EXPECT_EQ(s.GetCell(2, 0), Long(2, 3));
  EXPECT_EQ(s.GetObject(2, 5), &a);
  EXPECT_EQ(s.GetCell(1, 5), Long(1, 1));
  s.SetObject(0, 0, &b);
  EXPECT_EQ(s.GetObject(0, 0), &b);
  EXPECT_EQ(s.GetObject(1, 0), nullptr);
  // The row outgrows its block: objects and texts move with it.
  s.SetColCount(200);
  s.SetCell(150, 0, "far");
  s.SetObject(151, 0, &a);
  EXPECT_EQ(s.GetObject(0, 0), &b);
  EXPECT_EQ(s.GetObject(151, 0), &a);
  EXPECT_EQ(s.GetCell(2, 0), Long(2, 3));
  // A deleted column takes its objects along; the empty columns that
  // come in at the end of the extent hold none.
  s.DeleteCols(0, 1);
  EXPECT_EQ(s.GetObject(150, 0), &a);
  EXPECT_EQ(s.GetObject(199, 0), nullptr);
  EXPECT_EQ(s.GetObject(0, 0), nullptr);
  const auto found = s.ObjectsIn(0, 0, 199, 5);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Col, 150);
  EXPECT_EQ(found[1].Row, 5);
  EXPECT_EQ(found[1].Col, 1);
}

}  // namespace
