// Row edits of the grid at a million rows by ten columns: appending rows one
// at a time, one insertion and one removal in the middle, removing the
// duplicates of half the rows and clearing the whole grid; and, on a
// million rows with a row check-box column and rows of their own heights,
// removing every second row by its check box (the rows go one at a time)
// beside building the kept rows into new vectors ("ratio"), also with half
// of the rows hidden by a filter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "grid/viduzozezuvodu.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 10;

// One row of column headers, then kRows rows of 8-character texts; column 1
// repeats every value twice (rows r and r + kRows / 2 hold the same key).
std::unique_ptr<VIduZozezuVodu> FilledGrid() {
  auto G = std::make_unique<VIduZozezuVodu>(nullptr);
  G->SetColCountEx(kCols);
  G->SetRowCountEx(kRows + 1);
  AnsiString Text(8, '0');
  for (int r = 0; r < kRows; ++r) {
    for (int i = 6, v = r; i >= 0; --i, v /= 10) Text[i] = static_cast<char>('0' + v % 10);
    for (int c = 0; c < kCols; ++c) {
      Text[7] = static_cast<char>('0' + c);
      G->SetCellEx(c, r + 1, Text);
    }
    G->SetCellEx(1, r + 1, "key" + std::to_string(r % (kRows / 2)));
  }
  return G;
}

double Seconds(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Each append costs the same whatever the grid holds: the per-row figures of
// the three sizes stay level.
void BM_AddRow(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  double Total = 0;
  for (auto _ : state) {
    auto G = std::make_unique<VIduZozezuVodu>(nullptr);
    G->SetColCountEx(kCols);
    G->SetRowCountEx(1);
    G->SetFixedRowsEx(0);
    auto Start = std::chrono::steady_clock::now();
    for (int i = 0; i < N; ++i) G->AddRow();
    double T = Seconds(Start);
    state.SetIterationTime(T);
    Total += T;
    state.PauseTiming();
    if (G->GetRowCount() != N + 1) state.SkipWithError("wrong row count");
    G.reset();
    state.ResumeTiming();
  }
  state.counters["ns_per_row"] = Total * 1e9 / (static_cast<double>(N) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AddRow)->Arg(250000)->Arg(500000)->Arg(kRows)->UseManualTime()->Unit(benchmark::kMillisecond);

// One InsertRows and one RemoveRows in the middle of the filled grid.
void BM_InsertRowsMiddle(benchmark::State& state) {
  auto G = FilledGrid();
  for (auto _ : state) {
    auto Start = std::chrono::steady_clock::now();
    G->InsertRows(kRows / 2, 1, true);
    state.SetIterationTime(Seconds(Start));
    G->RemoveRows(kRows / 2, 1);
  }
}
BENCHMARK(BM_InsertRowsMiddle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RemoveRowsMiddle(benchmark::State& state) {
  auto G = FilledGrid();
  for (auto _ : state) {
    auto Start = std::chrono::steady_clock::now();
    G->RemoveRows(kRows / 2, 1);
    state.SetIterationTime(Seconds(Start));
    G->InsertRows(kRows / 2, 1, true);
  }
}
BENCHMARK(BM_RemoveRowsMiddle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Half of the rows repeat an earlier key.
void BM_RemoveDuplicatesHalf(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto G = FilledGrid();
    int Notified = 0;
    G->OnCellsChanged = [&](TObject*, const TGridRect&) { ++Notified; };
    state.ResumeTiming();
    G->RemoveDuplicates(1, true);
    state.PauseTiming();
    if (G->GetRowCount() != kRows / 2 + 1 || Notified != kRows / 2) state.SkipWithError("wrong result");
    G.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveDuplicatesHalf)->Unit(benchmark::kMillisecond)->Iterations(3);

// One fixed row, then kRows rows numbered in column 1, every second one
// checked in the row check-box column, each with a height of its own.
std::unique_ptr<VIduZozezuVodu> CheckedGrid() {
  auto G = std::make_unique<VIduZozezuVodu>(nullptr);
  G->SetColCountEx(3);
  G->SetRowCountEx(kRows + 1);
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  G->GetMouseActions()->SetHotmailRowSelect(true);
  for (int r = 1; r <= kRows; ++r) {
    G->SetCellEx(1, r, std::to_string(r));
    G->SetRowHeights(r, 16 + r % 5);
    if (r % 2 == 0) G->SetRowSelect(r, true);
  }
  return G;
}

// The yardstick: the texts, heights and check marks of the rows shown and
// not checked copied into new vectors in one pass; its seconds.
template <class F>
double CopyKeptRows(VIduZozezuVodu& G, F Checked) {
  const auto Start = std::chrono::steady_clock::now();
  std::vector<AnsiString> Texts;
  std::vector<int> Heights;
  std::vector<char> Marks;
  for (int r = 1; r < G.GetRowCount(); ++r) {
    if (Checked(r)) continue;
    Texts.push_back(G.GetCellEx(1, r));
    Heights.push_back(G.GetRowHeights(r));
    Marks.push_back(0);
  }
  const double Taken = Seconds(Start);
  benchmark::DoNotOptimize(Texts.data());
  benchmark::DoNotOptimize(Heights.data());
  benchmark::DoNotOptimize(Marks.data());
  return Taken;
}

void BM_RemoveCheckedRows(benchmark::State& state) {
  double Removal = 0, Yardstick = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto G = CheckedGrid();
    Yardstick += CopyKeptRows(*G, [&](int r) { return G->IsChecked(0, r); });
    state.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    G->RemoveCheckedRows(0, true);
    Removal += Seconds(Start);
    state.PauseTiming();
    if (G->GetRowCount() != kRows / 2 + 1 || G->GetCellEx(1, kRows / 2) != std::to_string(kRows - 1) ||
        G->GetRowHeights(kRows / 2) != 16 + (kRows - 1) % 5 || G->GetRowSelectCount() != 0)
      state.SkipWithError("wrong result");
    G.reset();
    state.ResumeTiming();
  }
  state.counters["ratio"] = Removal / Yardstick;
}
BENCHMARK(BM_RemoveCheckedRows)->Unit(benchmark::kMillisecond)->Iterations(2);

// Check boxes kept in the text of column 2 ("Y" or "N"), read through a
// graphic the grid answers for every cell of that column.
class TTextCheckGrid : public VIduZozezuVodu {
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

// As CheckedGrid, the marks in column 2, and then half of the rows hidden
// as a filter hides them: rows 2 and 3 of every four, so that of the rows
// still shown every second one is checked.
std::unique_ptr<VIduZozezuVodu> HalfHiddenCheckedGrid() {
  auto G = std::make_unique<TTextCheckGrid>(nullptr);
  G->SetColCountEx(3);
  G->SetRowCountEx(kRows + 1);
  auto* Hide = new TIntList(-1, -1);
  for (int r = 1; r <= kRows; ++r) {
    G->SetCellEx(1, r, std::to_string(r));
    G->SetCellEx(2, r, r % 2 == 0 ? "Y" : "N");
    G->SetRowHeights(r, 16 + r % 5);
    if (r % 4 >= 2) Hide->Add(r);
  }
  G->HideRowList(Hide);
  delete Hide;
  return G;
}

// Removing the checked quarter of the rows one at a time while the other
// half of the grid is hidden, beside the same yardstick over the rows shown.
void BM_RemoveCheckedRowsHalfHidden(benchmark::State& state) {
  double Removal = 0, Yardstick = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto G = HalfHiddenCheckedGrid();
    Yardstick += CopyKeptRows(*G, [&](int r) { return G->IsChecked(2, G->RemapRowInv(r)); });
    state.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    G->RemoveCheckedRows(2, true);
    Removal += Seconds(Start);
    state.PauseTiming();
    // Left: row 0, the kRows / 4 unchecked shown rows and kRows / 2 hidden
    // ones; real row 2 is the hidden original row 2, and the last shown row
    // the original kRows - 3.
    const int Last = G->GetRowCount() - 1;
    if (G->GetRowCount() != kRows / 4 + 1 || G->NumHiddenRows() != kRows / 2 || !G->IsHiddenRow(2) ||
        G->GetCellsEx(1, 2) != "2" || G->GetCellEx(1, Last) != std::to_string(kRows - 3) ||
        G->GetRowHeights(Last) != 16 + (kRows - 3) % 5)
      state.SkipWithError("wrong result");
    G->UnHideRowsAll();
    if (G->GetRowCount() != kRows / 4 * 3 + 1 || G->GetCellEx(1, 2) != "2" || G->GetCellEx(1, 3) != "3" ||
        G->GetCellEx(1, 4) != "5")
      state.SkipWithError("wrong rows shown");
    G.reset();
    state.ResumeTiming();
  }
  state.counters["ratio"] = Removal / Yardstick;
}
BENCHMARK(BM_RemoveCheckedRowsHalfHidden)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Clear(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto G = FilledGrid();
    state.ResumeTiming();
    G->Clear();
    state.PauseTiming();
    if (!G->GetCellEx(3, kRows / 2).empty()) state.SkipWithError("not cleared");
    G.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
