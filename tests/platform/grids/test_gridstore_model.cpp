// The cell store against a plain dense model under random sequences of
// edits: every cell within the extent (text and object), every size, offset
// and hit must agree. Texts cross the length kept in a cell's own bytes and
// hold NULs; objects go on a few cells, so rows gain their object slots at
// any point of their life.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/grids/gridstore.h"

namespace {

// A model cell counts as empty only with no text and no object. The OpenRows case uses this to
// decide which trailing rows the extent keeps.
struct Cell {
  std::string Text;
  TObject* Object = nullptr;
  bool empty() const { return Text.empty() && !Object; }
};
using Line = std::vector<Cell>;

// Cells spans the extents while Widths and Heights span only the counts. DefW and DefH match the
// defaults the store is built with below.
struct Model {
  int Cols, Rows, DefW = 8, DefH = 5;
  std::vector<Line> Cells;  // [row][col] over the extent
  std::vector<int> Widths, Heights;             // over the counts

  Model(int c, int r)
      : Cols(c), Rows(r), Cells(r, Line(c)), Widths(c, 8), Heights(r, 5) {}
  // With no model rows there is nothing to measure a column extent on, so the column count is used
  // instead.
  int ColExtent() const { return Cells.empty() ? Cols : static_cast<int>(Cells[0].size()); }
};

// Mirrors MoveRow and MoveCol: the element at from ends at to, and those between shift by one
// toward from. For example, {a, b, c, d} with from 1 and to 3 becomes {a, c, d, b}.
template <class V>
void Rotate(V& v, int from, int to) {
  if (from < to)
    std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
  else if (from > to)
    std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

// Compares the counts, then the extents, then every cell within the extent through both GetCell
// and CellText plus its object, and finally both axes. The first mismatch stops the check.
void ExpectSame(const TGridStore& s, const Model& m) {
  ASSERT_EQ(s.GetColCount(), m.Cols);
  ASSERT_EQ(s.GetRowCount(), m.Rows);
  ASSERT_EQ(s.GetRowExtent(), static_cast<int>(m.Cells.size()));
  ASSERT_EQ(s.GetColExtent(), m.ColExtent());
  for (int r = 0; r < s.GetRowExtent(); ++r)
    for (int c = 0; c < s.GetColExtent(); ++c) {
      const Cell& want = m.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      ASSERT_EQ(s.GetCell(c, r), want.Text) << c << "," << r;
      ASSERT_EQ(s.CellText(c, r), want.Text) << c << "," << r;
      ASSERT_EQ(s.GetObject(c, r), want.Object) << c << "," << r;
    }
  // Each index owns max(size, 0) pixels, so a width of -1 counts as zero and zero-size indices are
  // never hit. The offset at the count is the total, and the pixel just past the end hits -1. For
  // example, sizes {2, 0, 1} give offsets 0, 2, 2 and 3, with owners {0, 0, 2}.
  auto axis = [](const std::vector<int>& sizes, auto size, auto offset, auto at) {
    Int64 x = 0;
    std::vector<int> owner;  // pixel -> index
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      ASSERT_EQ(size(static_cast<int>(i)), sizes[i]) << "size " << i;
      ASSERT_EQ(offset(static_cast<int>(i)), x) << "offset " << i;
      for (int p = 0; p < std::max(sizes[i], 0); ++p) owner.push_back(static_cast<int>(i));
      x += std::max(sizes[i], 0);
    }
    ASSERT_EQ(offset(static_cast<int>(sizes.size())), x);
    for (std::size_t p = 0; p <= owner.size(); ++p)
      ASSERT_EQ(at(static_cast<Int64>(p)), p < owner.size() ? owner[p] : -1) << "pixel " << p;
  };
  axis(
      m.Widths, [&](int i) { return s.GetColWidth(i); }, [&](int i) { return s.ColOffset(i); },
      [&](Int64 x) { return s.ColAt(x); });
  axis(
      m.Heights, [&](int i) { return s.GetRowHeight(i); }, [&](int i) { return s.RowOffset(i); },
      [&](Int64 y) { return s.RowAt(y); });
}

TEST(GridStoreModel, RandomEditsMatchADenseModel) {
  TObject tokens[3];
  // Each run is seeded by its own number, so a failing run replays exactly.
  for (unsigned run = 1; run <= 40; ++run) {
    SCOPED_TRACE(run);
    std::mt19937 rng(run);
    // Yields 0 to n - 1, and n must be positive. The model's extents never shrink from the
    // starting 3 columns and 4 rows, so picks over ce and re are always safe.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Lengths around 15 and 16 bytes, some with a NUL inside.
    auto text = [&](int step) {
      // A quarter of the texts are empty. The rest are the step number padded with 'x' to 13 to 18
      // bytes, half of them cut to 3 bytes, with the NUL placed at byte 1.
      if (pick(4) == 0) return std::string();
      std::string t = std::to_string(step);
      t.resize(static_cast<std::size_t>(std::max<int>(static_cast<int>(t.size()), 13 + pick(6))), 'x');
      if (pick(3) == 0) t[1] = '\0';
      return pick(2) ? t : t.substr(0, 3);
    };
    // Store and model start identical: 3 columns, 4 rows, defaults 8 and 5.
    TGridStore s(3, 4, 8, 5);
    Model m(3, 4);
    // The listed rows (ascending) leave; the rest below the count close up.
    auto takeOut = [&m](const std::vector<int>& out, int ce) {
      // out must be ascending for the single j walk. The kept rows are padded back to the count
      // with empty lines and default heights, and only the first m.Rows lines are overwritten, so
      // rows past the count stay where they are. For example, taking out {1} from rows {0, 1, 2,
      // 3} leaves {0, 2, 3, empty}.
      std::vector<Line> kept;
      std::vector<int> heights;
      for (int r = 0, j = 0; r < m.Rows; ++r) {
        if (j < static_cast<int>(out.size()) && out[static_cast<std::size_t>(j)] == r) {
          ++j;
          continue;
        }
        kept.push_back(m.Cells[static_cast<std::size_t>(r)]);
        heights.push_back(m.Heights[static_cast<std::size_t>(r)]);
      }
      kept.resize(static_cast<std::size_t>(m.Rows), Line(static_cast<std::size_t>(ce)));
      heights.resize(static_cast<std::size_t>(m.Rows), m.DefH);
      std::copy(kept.begin(), kept.end(), m.Cells.begin());
      m.Heights = heights;
    };
    for (int step = 0; step < 150; ++step) {
      // Ops 0 to 19; the only op that falls to default is 18.
      int op = pick(20);
      // The extents before the edit size new model lines and restore the extents after deletes.
      int ce = m.ColExtent(), re = static_cast<int>(m.Cells.size());
      switch (op) {
        case 0:
        case 1: {  // a cell anywhere in the extent
          int c = pick(ce), r = pick(re);
          std::string t = text(step);
          s.SetCell(c, r, t);
          m.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].Text = t;
          break;
        }
        case 15: {  // an object (or none) on a cell anywhere in the extent
          int c = pick(ce), r = pick(re);
          TObject* o = pick(3) == 0 ? nullptr : &tokens[pick(3)];
          s.SetObject(c, r, o);
          m.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].Object = o;
          break;
        }
        case 16:
          if (m.Rows > 0) {
            int a = pick(m.Rows), b = pick(m.Rows);
            // Only the cells are swapped; the model keeps the heights in place, so the store must
            // too. a may equal b.
            s.SwapRowCells(a, b);
            std::swap(m.Cells[static_cast<std::size_t>(a)], m.Cells[static_cast<std::size_t>(b)]);
          }
          break;
        case 17:
          // Position first + p receives the cells of row order[p], and heights stay put. The spare
          // room is either empty or large enough for the moved rows, and the result must be the
          // same either way.
          if (m.Rows > 0) {  // a shuffled stretch of rows, with or without room lent
            int first = pick(m.Rows), n = 1 + pick(m.Rows - first);
            std::vector<int> order(static_cast<std::size_t>(n));
            for (int p = 0; p < n; ++p) order[static_cast<std::size_t>(p)] = first + p;
            std::shuffle(order.begin(), order.end(), rng);
            std::vector<std::byte> room(pick(2) ? 0 : order.size() * sizeof(TGridRow) + 8);
            s.PermuteRowCells(first, order, room);
            std::vector<Line> moved;
            for (int from : order) moved.push_back(m.Cells[static_cast<std::size_t>(from)]);
            std::copy(moved.begin(), moved.end(), m.Cells.begin() + first);
          }
          break;
        case 2:
          if (m.Cols > 0) {
            // Widths run from -1 to 10, and the -1 tests a negative width counted as zero.
            int c = pick(m.Cols), w = pick(12) - 1;
            s.SetColWidth(c, w);
            m.Widths[static_cast<std::size_t>(c)] = w;
          }
          break;
        case 3:
          if (m.Rows > 0) {
            // Heights run from 0 to 8, and zero-height rows must never be hit.
            int r = pick(m.Rows), h = pick(9);
            s.SetRowHeight(r, h);
            m.Heights[static_cast<std::size_t>(r)] = h;
          }
          break;
        case 4: {  // column count, the extent only grows
          int n = pick(9);
          s.SetColCount(n);
          // Columns cut and later restored take the default width, as new ones do.
          m.Widths.resize(static_cast<std::size_t>(n), m.DefW);
          m.Cols = n;
          for (auto& row : m.Cells) row.resize(static_cast<std::size_t>(std::max(ce, n)));
          break;
        }
        case 5: {
          int n = pick(10);
          s.SetRowCount(n);
          m.Heights.resize(static_cast<std::size_t>(n), m.DefH);
          m.Rows = n;
          // Lowering the row count keeps every model line, and raising it past the extent adds
          // empty lines.
          if (n > re)
            m.Cells.resize(static_cast<std::size_t>(n),
                           Line(static_cast<std::size_t>(ce)));
          break;
        }
        case 6:
          if (m.Rows > 0) {
            int a = pick(m.Rows), b = pick(m.Rows);
            s.MoveRow(a, b);
            // Cells and heights rotate together. A move onto itself changes nothing.
            Rotate(m.Cells, a, b);
            Rotate(m.Heights, a, b);
          }
          break;
        case 7:
          if (m.Cols > 0) {
            int a = pick(m.Cols), b = pick(m.Cols);
            s.MoveCol(a, b);
            for (auto& row : m.Cells) Rotate(row, a, b);
            Rotate(m.Widths, a, b);
          }
          break;
        case 8: {
          // The model inserts into Cells, so the rows past the count shift down too and the row
          // extent grows by n. n may be zero.
          int at = pick(m.Rows + 1), n = pick(3);
          s.InsertRows(at, n);
          m.Cells.insert(m.Cells.begin() + at, static_cast<std::size_t>(n),
                         Line(static_cast<std::size_t>(ce)));
          m.Heights.insert(m.Heights.begin() + at, static_cast<std::size_t>(n), m.DefH);
          m.Rows += n;
          break;
        }
        case 9:
          if (m.Rows > 0) {
            int at = pick(m.Rows), n = pick(m.Rows - at + 1);
            s.DeleteRows(at, n);
            m.Cells.erase(m.Cells.begin() + at, m.Cells.begin() + at + n);
            // After the erase the model pads back to the old row extent, so the extent stays and
            // empty rows come in at its end.
            m.Cells.resize(static_cast<std::size_t>(re),
                           Line(static_cast<std::size_t>(ce)));
            m.Heights.erase(m.Heights.begin() + at, m.Heights.begin() + at + n);
            m.Rows -= n;
          }
          break;
        case 10: {
          int at = pick(m.Cols + 1), n = pick(3);
          s.InsertCols(at, n);
          // Every line, including those past the row count, gets the new empty cells, so the
          // column extent grows by n.
          for (auto& row : m.Cells)
            row.insert(row.begin() + at, static_cast<std::size_t>(n), Cell());
          m.Widths.insert(m.Widths.begin() + at, static_cast<std::size_t>(n), m.DefW);
          m.Cols += n;
          break;
        }
        case 11:
          if (m.Cols > 0) {
            int at = pick(m.Cols), n = pick(m.Cols - at + 1);
            s.DeleteCols(at, n);
            for (auto& row : m.Cells) {
              row.erase(row.begin() + at, row.begin() + at + n);
              // Each line is padded back to the old column extent, so empty columns come in at its
              // end.
              row.resize(static_cast<std::size_t>(ce));
            }
            m.Widths.erase(m.Widths.begin() + at, m.Widths.begin() + at + n);
            m.Cols -= n;
          }
          break;
        case 12:
          // Only a quarter of these steps change the default. Changing it resets every height
          // within the count to the new value, which may be zero.
          if (pick(4) == 0) {
            m.DefH = pick(6);
            s.SetDefaultRowHeight(m.DefH);
            std::fill(m.Heights.begin(), m.Heights.end(), m.DefH);
          }
          break;
        case 13:  // scattered rows out at once; the rows past the count stay put
          if (m.Rows > 0) {
            // Each row is taken with a chance of one in three, so out stays ascending and may be
            // empty. The count does not change.
            std::vector<int> out;
            for (int r = 0; r < m.Rows; ++r)
              if (pick(3) == 0) out.push_back(r);
            s.TakeOutRows(out);
            takeOut(out, ce);
          }
          break;
        case 19:  // single rows out one after another, going up or down, the
                  // count mostly following as a grid's removals do
          for (int k = pick(5), up = pick(2), r = up ? m.Rows - 1 : 0; k > 0 && m.Rows > 0; --k) {
            r = std::clamp(up ? r - pick(3) : r + pick(3), 0, m.Rows - 1);
            s.TakeOutRows({r});
            takeOut({r}, ce);
            if (pick(3) > 0) {
              s.SetRowCount(--m.Rows);
              m.Heights.pop_back();
            }
          }
          break;
        case 14: {  // empty rows at scattered final positions
          int k = pick(4), total = m.Rows + k;
          std::vector<int> at;
          // Positions are ascending final indices below total. The second condition takes every
          // remaining row once only as many are left as are still needed, so exactly k positions
          // are chosen.
          for (int r = 0; r < total && static_cast<int>(at.size()) < k; ++r)
            if (pick(total) < k * 2 || total - r == k - static_cast<int>(at.size())) at.push_back(r);
          k = static_cast<int>(at.size());
          s.OpenRows(at);
          // Inserting in ascending order at final positions lands each empty row where asked. For
          // example, three rows with at = {0, 2} give {E, 0, E, 1, 2}.
          for (int p : at) {
            m.Cells.insert(m.Cells.begin() + p, Line(static_cast<std::size_t>(ce)));
            m.Heights.insert(m.Heights.begin() + p, m.DefH);
          }
          m.Rows += k;
          // The extent grows only as far as rows pushed past it hold text.
          auto keep = static_cast<std::size_t>(std::max(re, m.Rows));
          while (m.Cells.size() > keep &&
                 std::all_of(m.Cells.back().begin(), m.Cells.back().end(), [](auto& t) { return t.empty(); }))
            m.Cells.pop_back();
          break;
        }
        default:  // row and column views copy whole rows and columns
          if (m.Rows > 0 && m.Cols > 0) {
            int a = pick(m.Rows), b = pick(m.Rows);
            // Only the columns up to the count are copied, so cells past the count keep their
            // contents. The same holds for rows in the column copy below.
            s.Rows(a)->Assign(s.Rows(b));
            for (int c = 0; c < m.Cols; ++c)
              m.Cells[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)] =
                  m.Cells[static_cast<std::size_t>(b)][static_cast<std::size_t>(c)];
            int x = pick(m.Cols), y = pick(m.Cols);
            s.Cols(x)->Assign(s.Cols(y));
            for (int r = 0; r < m.Rows; ++r)
              m.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] =
                  m.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(y)];
          }
          break;
      }
      // Stops the run at the first step where store and model differ, reporting the step and op.
      ASSERT_NO_FATAL_FAILURE(ExpectSame(s, m)) << "step " << step << " op " << op;
    }
  }
}

// Short moves and cuts at the end patch the prefix sums in place on a long
// axis; offsets and hits must still match plain sums.
TEST(GridStoreModel, SmallEditsOnALongAxisMatchPlainSums) {
  std::mt19937 rng(7);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // One column of 2000 rows, with heights 0 to 3 set below, so many rows have zero height and
  // RowAt must skip them.
  TGridStore s(1, 2000, 64, 5);
  std::vector<int> heights(2000);
  for (int r = 0; r < 2000; ++r) s.SetRowHeight(r, heights[static_cast<std::size_t>(r)] = pick(4));
  // Where the last single-row edit was: the next ones walk on from there.
  int at = 1000;
  for (int step = 0; step < 400; ++step) {
    int n = s.GetRowCount();
    // Each step moves the edit position by -4 to +4, clamped into the current count.
    at = std::clamp(at + pick(9) - 4, 0, n - 1);
    switch (pick(8)) {
      case 4: {  // a row out, one after another up or down the axis
        // The count stays the same, so the model drops the height and appends a default 5 at the
        // end. Half the time the count then drops that last row.
        s.TakeOutRows({at});
        heights.erase(heights.begin() + at);
        heights.push_back(5);
        if (pick(2)) {
          s.SetRowCount(n - 1);
          heights.pop_back();
        }
        break;
      }
      case 5: {
        int k = 1 + pick(2);
        s.InsertRows(at, k);
        heights.insert(heights.begin() + at, static_cast<std::size_t>(k), 5);
        break;
      }
      case 6: {  // a few rows out and some opened again close by
        // The second row is taken only while it is below the count, and the heights are erased
        // from the back so the first index stays valid.
        std::vector<int> rows{at, at + 2};
        if (at + 2 >= n) rows.pop_back();
        s.TakeOutRows(rows);
        for (auto r = rows.rbegin(); r != rows.rend(); ++r) heights.erase(heights.begin() + *r);
        heights.resize(static_cast<std::size_t>(n), 5);
        // Positions are final ones. With three rows opened the new count is n + 3, so at + 4 is
        // opened only when it falls inside that count.
        std::vector<int> open{at, at + 1};
        if (at + 4 < n + 3) open.push_back(at + 4);
        s.OpenRows(open);
        for (int p : open) heights.insert(heights.begin() + p, 5);
        break;
      }
      case 0: {
        // A short move: b lies within three rows of a.
        int a = pick(n), b = std::clamp(a + pick(7) - 3, 0, n - 1);
        s.MoveRow(a, b);
        Rotate(heights, a, b);
        break;
      }
      case 1:
        s.SetRowCount(n - 1);
        heights.pop_back();
        break;
      case 2:
        s.DeleteRows(n - 2, 2);
        heights.resize(heights.size() - 2);
        break;
      case 3:
        s.SetRowCount(n + 1);
        heights.push_back(5);
        break;
      default: {
        int r = pick(n);
        s.SetRowHeight(r, heights[static_cast<std::size_t>(r)] = pick(4));
        break;
      }
    }
    // Plain prefix sums are recomputed from scratch each step and compared with every RowOffset.
    // The 20 probed pixels cover 0 to the total y, which lies past the last row and must hit -1.
    Int64 y = 0;
    std::vector<Int64> offsets;
    for (int h : heights) {
      offsets.push_back(y);
      y += h;
    }
    for (std::size_t r = 0; r < heights.size(); ++r)
      ASSERT_EQ(s.RowOffset(static_cast<int>(r)), offsets[r]) << "step " << step << " row " << r;
    for (int probe = 0; probe < 20; ++probe) {
      Int64 p = pick(static_cast<int>(y) + 1);
      // The last row that starts at or before p and has a height.
      int expect = -1;
      for (std::size_t r = 0; r < heights.size(); ++r)
        if (offsets[r] <= p && p < offsets[r] + heights[r]) expect = static_cast<int>(r);
      ASSERT_EQ(s.RowAt(p), expect) << "step " << step << " pixel " << p;
    }
  }
}

}  // namespace
