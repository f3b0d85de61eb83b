// The row filter: conditions tested per row, failing rows hidden as one hide
// level, the incremental narrow-down and the column drop-down choice.
#include <algorithm>
#include <memory>
#include <vector>

#include "grid/droplist.h"
#include "grid/radoriz.h"
#include "grid/searchpanel.h"
#include "grid/viduzozezuvodu.h"
#include "grid/vzvhtmle.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/rounding.h"
#include "platform/rtl/sysutils.h"

// ---- owned parts ---------------------------------------------------------------------------

void VIduZozezuVodu::CreateSearchParts() {
  // The filter, drop-down settings, drop list and search panel made here are freed again in
  // FreeSearchParts. FSearchFooter is not created here; it only gets its handler at the end.
  FFilter = new TFilter(this);
  FFilterDropDown = new TFilterDropDown;
  // A change of the drop-down settings only repaints the grid.
  FFilterDropDown->OnChange = [this](TObject*) { Invalidate(); };
  // The drop list starts hidden and zero-sized. Picking an entry runs FilterSelect, which reads
  // the column remembered in FDropDownCol.
  FDropList = new TDropList(this);
  FDropList->SetName("droplist");
  FDropList->SetBounds(0, 0, 0, 0);
  FDropList->SetVisible(false);
  FDropList->SetParent(this);
  FDropList->OnSelect = [this](TObject* Sender, int ItemIndex) { FilterSelect(Sender, ItemIndex); };
  // The panel is docked at the bottom with zero height and starts hidden. Its edit and buttons
  // feed the search-footer handlers.
  FSearchPanel = new TSearchPanel(this);
  FSearchPanel->SetBorderWidth(0);
  FSearchPanel->SetBevelOuter(bvNone);
  FSearchPanel->SetVisible(false);
  FSearchPanel->SetAlign(alBottom);
  FSearchPanel->SetHeight(0);
  FSearchPanel->SetParent(this);
  FSearchPanel->OnEditChange = [this](TObject* S) { SearchEditChange(S); };
  FSearchPanel->OnForwardClick = [this](TObject* S) { SearchForward(S); };
  FSearchPanel->OnBackwardClick = [this](TObject* S) { SearchBackward(S); };
  FSearchPanel->OnHighlightClick = [this](TObject* S) { SearchHighLight(S); };
  FSearchPanel->OnExitClick = [this](TObject* S) { SearchExit(S); };
  FSearchFooter->OnChange = [this](TObject* S) { SearchChanged(S); };
}

void VIduZozezuVodu::FreeSearchParts() {
  // The footer is not deleted here, so its handler is detached first. Otherwise a later change
  // would still call SearchChanged on this grid after these parts are gone.
  FSearchFooter->OnChange = nullptr;
  delete FSearchPanel;
  FSearchPanel = nullptr;
  delete FDropList;
  FDropList = nullptr;
  delete FFilter;
  FFilter = nullptr;
  delete FFilterDropDown;
  FFilterDropDown = nullptr;
}

// ---- cell views ----------------------------------------------------------------------------

AnsiString VIduZozezuVodu::GetStrippedCell(int ACol, int ARow) { return HTMLStrip(GetCellEx(ACol, ARow)); }

// ---- testing rows --------------------------------------------------------------------------

namespace {

// One condition made ready for many rows: its matcher is prepared once.
struct TPreparedCondition {
  // Points at the filter's own item; the prepared set owns none of the conditions.
  TFilterData* Data;
  // Built once from the condition text and its case flag, so every row shares it instead of
  // rebuilding it.
  TFilterMatcher Matcher;
  // Filled only for fcRow conditions and left empty for the others.
  AnsiString UpperCondition;  // the row substring test
};

using TPrepared = std::vector<TPreparedCondition>;

}  // namespace

// Wraps the prepared list so that ApplyFilter can point FPreparedFilter at one on its stack for
// the length of a pass.
struct VIduZozezuVodu::TPreparedFilter {
  TPrepared Conditions;
};

// Folds each condition's hit into Result from left to right, starting from true. Example: foAND
// with no hit, then foOR with a hit, gives true && false = false, then false || true = true.
// foNONE and foSHORT replace Result with the hit and drop what came before.
static bool MatchConditions(VIduZozezuVodu* G, int ARow, const TPrepared& Conditions) {
  bool Result = true;
  AnsiString Value;
  for (const TPreparedCondition& C : Conditions) {
    TFilterData* D = C.Data;
    // The data kind picks where the compared text comes from: the shown cell, the stored cell, the
    // cell without HTML tags, a calculated value or the whole row text.
    switch (D->GetData()) {
      case fcVirtual: Value = G->GetCellEx(D->GetColumn(), ARow); break;
      case fcNormal: Value = G->GetGridCell(D->GetColumn(), ARow); break;
      case fcStripHTML: Value = G->GetStrippedCell(D->GetColumn(), ARow); break;
      case fcCalculated: Value = G->CalcCell(D->GetColumn(), ARow); break;
      case fcRow: Value = G->GetRows(ARow)->GetText(); break;
    }
    // Text holding this marker is passed through DecodeWideStr and then compared as UTF-8.
    if (Value.find("|\\") != AnsiString::npos) Value = WideToUtf8(DecodeWideStr(Value));
    bool Hit;
    if (D->GetData() == fcRow) {
      // A row condition is a case-insensitive substring test on upper-cased text. Unlike the other
      // kinds, an empty row condition hits no row.
      Hit = !C.UpperCondition.empty() && AnsiUpperCase(Value).find(C.UpperCondition) != AnsiString::npos;
    } else {
      const AnsiString& Prefix = D->GetPrefix();
      // A prefix is cut only when the value starts with it: prefix "$" turns "$12" into "12",
      // while "12$" stays as it is.
      if (!Prefix.empty() && Value.compare(0, Prefix.size(), Prefix) == 0) Value.erase(0, Prefix.size());
      const AnsiString& Suffix = D->GetSuffix();
      if (!Suffix.empty()) {
        // Only when its first occurrence ends the value.
        std::size_t At = Value.find(Suffix);
        if (At != AnsiString::npos && At + Suffix.size() == Value.size()) Value.erase(At);
      }
      // An empty condition accepts any value; otherwise the prepared matcher decides.
      Hit = D->GetCondition().empty() || C.Matcher.Match(Value);
    }
    switch (D->GetOperation()) {
      case foSHORT:
        Result = Hit;
        break;
      case foNONE: Result = Hit; break;
      case foAND: Result = Result && Hit; break;
      case foXOR: Result = Result != Hit; break;
      case foOR: Result = Result || Hit; break;
    }
    // A missed foSHORT condition leaves Result false and skips the remaining conditions.
    if (D->GetOperation() == foSHORT && !Hit) break;
  }
  return Result;
}

// Makes one entry per filter item, in the filter's order, which the left-to-right folding in
// MatchConditions relies on.
static TPrepared Prepare(TFilter* F) {
  TPrepared P;
  P.reserve(F->GetCount());
  for (int i = 0; i < F->GetCount(); ++i) {
    TFilterData* D = F->GetItem(i);
    P.push_back({D, TFilterMatcher(D->GetCondition(), D->GetCaseSensitive()),
                 D->GetData() == fcRow ? AnsiUpperCase(D->GetCondition()) : AnsiString()});
  }
  return P;
}

// Uses the prepared set that ApplyFilter installed. A call outside a pass prepares every condition
// afresh for this one row. OnCustomFilter is handed the verdict after the conditions are tested.
bool VIduZozezuVodu::MatchFilter(int ARow) {
  bool Accept;
  if (FPreparedFilter) {
    Accept = MatchConditions(this, ARow, FPreparedFilter->Conditions);
  } else {
    const TPrepared P = Prepare(FFilter);
    Accept = MatchConditions(this, ARow, P);
  }
  if (OnCustomFilter) OnCustomFilter(this, ARow, Accept);
  return Accept;
}

void VIduZozezuVodu::FilterRow(int ARow) {
  // The row tested as ARow is hidden through the index RemapRowInv gives for it.
  if (!MatchFilter(ARow)) HideRow(RemapRowInv(ARow));
}

void VIduZozezuVodu::ApplyFilter() {
  // Saved so that RestoreFilterFixedRows can put the fixed row count back when the filter is
  // switched off or removed.
  FFilterSavedFixedRows = GetFixedRowsEx();
  // Only body rows are tested; fixed rows at the top and fixed footers stay. Example: 12 rows, 1
  // fixed row and 1 footer give rows 1 to 10 and a Total of 10.
  const int First = GetFixedRowsEx(), Last = GetRowCount() - FFixedFooters - 1;
  const int Total = GetRowCount() - FFixedFooters - GetFixedRowsEx();
  // Kept from the last filter: no fresh memory to fault in again.
  auto& Failing = FFilterFailing;
  Failing.clear();
  // Total comes out negative when fixed rows and footers exceed the row count, hence the clamp.
  Failing.reserve(static_cast<std::size_t>(std::max(Total, 0)));
  const TPreparedFilter P{Prepare(FFilter)};
  // Puts the outer prepared set back when this function leaves, including by an exception, so
  // FPreparedFilter never points at P once P is gone. Because it is declared after P, it runs
  // before P is destroyed.
  struct TRestore {
    VIduZozezuVodu* Grid;
    const TPreparedFilter* Outer;
    ~TRestore() { Grid->FPreparedFilter = Outer; }
  } Restore{this, FPreparedFilter};
  FPreparedFilter = &P;
  const bool Progress = static_cast<bool>(OnFilterProgress);
  int Count = 0;
  short Figure = 0;
  for (int r = First; r <= Last; ++r) {
    // Failing rows are only collected here and hidden together afterwards, so no row is hidden
    // while the others are still being tested.
    if (!MatchFilter(r)) Failing.push_back(r);
    ++Count;
    if (Progress && Total > 0) {
      // In integers: a product in floating point rounds 57.5 (23 of 40) down.
      Figure = static_cast<short>(RoundDiv(100LL * Count, Total));
      OnFilterProgress(this, Figure);
    }
  }
  HideListedRows(Failing);
  // Reports the last figure again once the rows are hidden. With no body rows that figure is 0.
  if (Progress) OnFilterProgress(this, Figure);
}

// Only a change of state applies or lifts the filter, but the footer is recalculated on every
// call.
void VIduZozezuVodu::SetFilterActive(bool Value) {
  if (Value != FFilterActive) {
    FFilterActive = Value;
    if (Value) {
      // Updates are held while rows are tested and hidden. EndUpdate also runs on the exception
      // path before the exception goes on.
      BeginUpdate();
      try {
        ApplyFilter();
      } catch (...) {
        EndUpdate();
        throw;
      }
      EndUpdate();
      FSelectionHidden = false;
    } else {
      // The rows come back; the level stays counted until RemoveLastFilter.
      UnHideRowList();
      RestoreFilterFixedRows();
      if (FSelectionHidden) UnHideSelection();
    }
  }
  CalcFooter(-1);
}

void VIduZozezuVodu::RestoreFilterFixedRows() {
  if (FFilterSavedFixedRows >= 0) SetFixedRowsEx(FFilterSavedFixedRows);
}

// Brings back the hidden rows, the saved fixed rows and a hidden selection, then lowers the hide
// level by one. At level 0 it does nothing and returns false.
bool VIduZozezuVodu::RemoveLastFilter() {
  if (GetHideLevel() <= 0) return false;
  UnHideRowList();
  RestoreFilterFixedRows();
  if (FSelectionHidden) UnHideSelection();
  CalcFooter(-1);
  SetHideLevel(GetHideLevel() - 1);
  return GetHideLevel() > 1;
}

void VIduZozezuVodu::RemoveAllFilters() {
  while (GetHideLevel() > 0) RemoveLastFilter();
}

// Turns typing into stacked filters. One character more than last time adds a level, one character
// less drops the last level, and anything else starts over. Example: "ab" to "abc" adds a filter,
// "abc" to "ab" removes one, "ab" to "xy" removes all and filters for "xy", and "a" to "" removes
// all and adds none.
void VIduZozezuVodu::NarrowDown(const AnsiString& AText, int AColumn) {
  auto Filter = [&] {
    FFilter->Clear();
    TFilterData* D = FFilter->Add();
    D->SetColumn(static_cast<short>(AColumn));
    // Column -1 tests the whole row text as a substring. A single column gets wildcards around the
    // text. Both ignore case.
    if (AColumn == -1) {
      D->SetData(fcRow);
      D->SetCondition(AText);
    } else {
      D->SetData(fcNormal);
      D->SetCondition("*" + AText + "*");
    }
    D->SetCaseSensitive(false);
    ApplyFilter();
  };
  // Held by reference, so it must be read before FLastNarrowDown is overwritten at the end.
  const AnsiString& Last = FLastNarrowDown;
  if (!Last.empty() && AText.size() == Last.size() + 1 && AText.compare(0, Last.size(), Last) == 0) {
    Filter();
  } else if (!AText.empty() && AText.size() + 1 == Last.size() && Last.compare(0, AText.size(), AText) == 0) {
    RemoveLastFilter();
  } else {
    RemoveAllFilters();
    if (!AText.empty()) Filter();
  }
  FLastNarrowDown = AText;
}

void VIduZozezuVodu::FilterSelect(TObject* Sender, int ItemIndex) {
  if (CanFocus()) SetFocus();
  const int Col = FDropDownCol;
  // Cleared before the checks, so an out-of-range pick does not leave the column set for the next
  // pick.
  FDropDownCol = -1;
  if (Col < 0 || Col >= GetColCount() || ItemIndex < 0 || ItemIndex >= FColumnFilter->GetCount()) return;
  const AnsiString Entry = FColumnFilter->Get(ItemIndex);
  // An entry splits at its first '=' into a shown name and the condition; without '=' both are the
  // whole entry. Example: "Big=>100" gives "Big" and ">100".
  const std::size_t Eq = Entry.find('=');
  const AnsiString FriendlyName = Eq == AnsiString::npos ? Entry : Entry.substr(0, Eq);
  // With automatic update the filter is switched off before its condition changes and on again
  // afterwards, so ApplyFilter runs against the new condition.
  if (FAutoFilterUpdate) SetFilterActive(false);
  AnsiString Condition = Eq == AnsiString::npos ? Entry : Entry.substr(Eq + 1);
  if (OnFilterSelect) OnFilterSelect(Sender, Col, ItemIndex, FriendlyName, Condition);
  FFilter->GetColFilter(Col)->SetCondition(Condition);
  if (FAutoFilterUpdate) {
    SetFixedRowAlways(true);
    SetFilterActive(true);
    // The cursor moves to the first body row only when rows besides the fixed ones remain.
    if (GetRowCount() != GetFixedRowsEx() && GetRowCount() != 1) SetRow(GetFixedRowsEx());
    DoFilterDone();
  }
}

void VIduZozezuVodu::SetFilterRow(int Value) {
  // Only a fixed row can carry the drop-down; any other value is ignored.
  if (Value >= GetFixedRowsEx()) return;
  FFilterDropDownRow = Value;
  Invalidate();
}

void VIduZozezuVodu::DoFilterDone() {
  if (OnFilterDone) OnFilterDone(this);
}

