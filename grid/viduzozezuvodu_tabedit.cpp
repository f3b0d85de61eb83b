// The Tab walk from cell to cell and row to row, appending rows from the
// keyboard.
#include <algorithm>

#include "grid/viduzozezuvodu.h"

// With goEditing set, a cell qualifies only if it is editable, and the test uses the real column
// from RemapCol; without editing, any cell that is not fixed qualifies. IsFixed takes the visible
// column.
bool VIduZozezuVodu::CanTabToCell(int ACol, int ARow) {
  if (GetOptions() & goEditing) return IsEditable(RemapCol(ACol), ARow);
  return !IsFixed(ACol, ARow);
}

// Scans the visible columns from the first non-fixed one to the right and returns the first that
// CanTabToCell accepts, or -1 when the row has none, for example when every non-fixed column is
// read-only under goEditing.
int VIduZozezuVodu::FirstTabCol(int ARow) {
  for (int c = GetFixedCols(); c < GetColCount(); ++c)
    if (CanTabToCell(c, ARow)) return c;
  return -1;
}

// The mirror of FirstTabCol: scans right to left, stops at the first non-fixed column, and returns
// -1 when nothing qualifies.
int VIduZozezuVodu::LastTabCol(int ARow) {
  for (int c = GetColCount() - 1; c >= GetFixedCols(); --c)
    if (CanTabToCell(c, ARow)) return c;
  return -1;
}

// PostMessageA queues the Tab key-down rather than handling it now, so the parent moves focus on
// after the current step has returned. Nothing is posted without a parent window handle or with
// TabToNextAtEnd off.
void VIduZozezuVodu::PostTabToParent() {
  if (GetParent() && GetParent()->HandleAllocated() && FNavigation->TabToNextAtEnd)
    PostMessageA(GetParent()->Handle(), WM_KEYDOWN, VK_TAB, 0);
}

// The OnKeyDown handler sees the Tab first; changing Key to anything else cancels the whole walk.
void VIduZozezuVodu::TabEdit(bool Backward) {
  if (OnKeyDown) {
    WORD Key = VK_TAB;
    OnKeyDown(this, Key, Backward ? TShiftState(ssShift) : TShiftState(0));
    if (Key != VK_TAB) return;
  }
  // While a walk runs, the origin holds its start cell, so a nested call made from that same cell
  // returns at once. The reset to -1 below lets the next Tab from that cell go ahead.
  if (GetCol() == TabOriginCol && GetRow() == TabOriginRow) return;
  TabOriginCol = GetCol();
  TabOriginRow = GetRow();
  // Steps onto cells that cannot keep the focus repeat as a loop (no
  // nesting however many rows refuse); a walk back to where it began ends.
  const long long Limit = static_cast<long long>(GetColCount()) * GetRowCount() + 2;
  // The existing bound is cols × rows + 2 steps, for example 52 for 5 columns and 10 rows. It is
  // computed in long long so the product cannot overflow int.
  for (long long n = 0; n < Limit; ++n) {
    bool Again = TabStep(Backward);
    // Under goEditing, landing on a read-only cell forces another step even when TabStep reported
    // that it had settled.
    if ((GetOptions() & goEditing) && !IsEditable(RemapCol(GetCol()), GetRow())) Again = true;
    // The walk ends when a step settles, or when it has come back to the cell it started from.
    if (!Again || (GetCol() == TabOriginCol && GetRow() == TabOriginRow)) break;
  }
  TabOriginCol = TabOriginRow = -1;
  if (FNavigation->AlwaysEdit && CanFocus()) SetFocus();
  if (FNavigation->AdvanceAutoEdit) ShowInplaceEdit();
}

// Returns true when the cell it landed on is not a place to stop, so TabEdit must step again;
// false when the move is final.
bool VIduZozezuVodu::TabStep(bool Backward) {
  const int NFR = NumFixedRightVis();
  // The last row above the fixed footer rows; for example, 12 rows with 2 footers gives 9.
  const int LastNormalRow = GetRowCount() - FFixedFooters - 1;
  const int FCV = FixedColsVis();
  auto MoveTo = [this](int C, int R) {
    // std::clamp needs lo <= hi, so std::min keeps the lower bound valid when every column is
    // fixed. For example, 3 columns all fixed gives lo = min(3, 2) = 2 and hi = 2. FocusCell runs
    // only if the target differs from the current cell.
    C = std::clamp(C, std::min(GetFixedCols(), GetColCount() - 1), GetColCount() - 1);
    R = std::clamp(R, std::min(GetFixedRows(), GetRowCount() - 1), GetRowCount() - 1);
    if (C != GetCol() || R != GetRow()) FocusCell(C, R, true);
  };
  const int Col = GetCol(), Row = GetRow();
  // Backward in top-to-bottom order goes up a row. At the top it wraps to the last normal row of
  // the previous column. From the first visible column it wraps to the last column before the
  // fixed right ones.
  if (Backward && FNavigation->TabAdvanceDirection == adTopBottom) {
    if (Row > GetFixedRows()) MoveTo(Col, Row - 1);
    else MoveTo(Col > FCV ? Col - 1 : GetColCount() - NFR - 1, LastNormalRow);
    return false;
  }
  if (Backward) {
    if (Col > FCV) {
      int i = 1;
      while (Col - i >= FCV && !(CanTabToCell(Col - i, Row) && IsBaseCell(RemapCol(Col - i), Row))) ++i;
      // Nothing usable remains to the left, so the step goes to the last tabbable column of the
      // row above, or of the last normal row from the top. If that cell is covered by a merge, it
      // moves on to the merge's base cell. BaseCell works in real columns, and RemapColInv turns
      // the result back into a visible column.
      if (Col - i < FCV) {
        const int R = Row > GetFixedRows() ? Row - 1 : LastNormalRow;
        const int C = LastTabCol(R);
        if (C >= 0) MoveTo(C, R);
        const TPoint B = BaseCell(RemapCol(GetCol()), GetRow());
        if (B.x != RemapCol(GetCol()) || B.y != GetRow()) MoveTo(RemapColInv(B.x), B.y);
      } else {
        MoveTo(Col - i, Row);
      }
    } else {
      int i = 1;
      while (GetColCount() - NFR - i >= GetFixedCols() && !CanTabToCell(GetColCount() - NFR - i, Row)) ++i;
      MoveTo(GetColCount() - NFR - i, Row > GetFixedRows() ? Row - 1 : LastNormalRow);
    }
    return false;
  }
  if (FNavigation->TabAdvanceDirection == adTopBottom) {
    // S is the number of extra rows the current cell spans, so the step lands below the merge. For
    // example, row 4 spanning 2 extra rows moves to row 7.
    const int S = std::max(ShownSpan(RemapCol(Col), Row).y, 0);
    if (Row + S + 1 < GetRowCount() - FFixedFooters) {
      MoveTo(Col, Row + S + 1);
    } else {
      // At the bottom of a column, the walk goes to the next column on the current row. From the
      // last column it goes back to the first visible column and posts Tab to the parent.
      TabToNextRowAtEnd();
      if (Col < GetColCount() - NFR - 1) {
        MoveTo(Col + 1, GetRow());
      } else {
        MoveTo(FCV, GetRow());
        PostTabToParent();
      }
    }
    return false;
  }
  // S is the extra columns spanned, and End is the first fixed-right column. For example, with 10
  // columns and 1 fixed right, End is 9; from column 3 spanning 1 extra, the candidates start at
  // column 5.
  const int S = std::max(ShownSpanX(Col, Row), 0);
  const int End = GetColCount() - NFR;
  if (Col + S + 1 < End) {
    int i = 1;
    while (Col + S + i < End && !CanTabToCell(Col + S + i, Row)) ++i;
    // No tabbable column remains before End, so the row changes. DblClickSelecting is set true for
    // the move and restored afterwards, whichever branch runs.
    if (Col + S + i == End) {
      const bool Saved = DblClickSelecting;
      DblClickSelecting = true;
      if (Row < LastNormalRow) {
        const int C = FirstTabCol(Row + 1);
        bool Allow = true;
        // All three events share one Allow, so any one of them can refuse the move. OnCellChanging
        // takes the row before the column.
        if (OnRowChanging) OnRowChanging(this, Row, Row + 1, Allow);
        if (OnCellChanging) OnCellChanging(this, Row, Col, Row + 1, C, Allow);
        if (OnColChanging) OnColChanging(this, Col, C, Allow);
        // When the next row has no tabbable column, the move goes to the first non-fixed column
        // instead.
        if (Allow) MoveTo(C < 0 ? GetFixedCols() : C, Row + 1);
      } else {
        // On the last normal row the walk wraps to the first non-fixed row, and focus may be
        // handed to the parent.
        const int C = FirstTabCol(GetFixedRows());
        if (C >= 0) MoveTo(C, GetFixedRows());
        PostTabToParent();
      }
      DblClickSelecting = Saved;
      return false;
    }
    MoveTo(Col + S + i, Row);
    // Returns true when the landing cell lies inside a merged area without being its base cell, so
    // the walk continues past it.
    return !IsBaseCell(RemapCol(GetCol()), GetRow());
  }
  // Reached when the current cell's span reaches End. On the last normal row, a new row is added
  // only when AdvanceInsert is on and TabToNextAtEnd is off, and only if QueryAddRow allows it.
  if (Row >= LastNormalRow) {
    if (FNavigation->TabToNextAtEnd || !FNavigation->GetAdvanceInsert()) {
      TabToNextRowAtEnd();
    } else {
      bool Allow = true;
      QueryAddRow(Allow);
      if (Allow) {
        // With the floating footer fixed as the last row, the new row goes just before it. For
        // example, 10 rows: insert at 9, giving 11 rows, with focus on row 9.
        if (FFloatingFooter->IsFixedLastRow()) {
          InsertRows(GetRowCount() - 1, 1);
          MoveTo(GetCol(), GetRowCount() - 2);
        } else if (FFixedFooters > 0) {
          // The new row goes above the footer rows, not below them.
          InsertRows(GetRowCount() - FFixedFooters, 1);
          MoveTo(GetCol(), GetRowCount() - FFixedFooters - 1);
        } else {
          SetRowCountEx(GetRowCount() + 1);
          MoveTo(GetCol(), GetRowCount() - 1);
        }
        // The row reported is the last row above the footers, which matches where each branch put
        // the new row.
        if (OnAutoAddRow) OnAutoAddRow(this, GetRowCount() - FFixedFooters - 1);
      } else {
        TabToNextRowAtEnd();
      }
    }
    // Whether or not a row was added, the column returns to the first non-fixed one, and the Tab
    // may be posted to the parent.
    MoveTo(GetFixedCols(), GetRow());
    PostTabToParent();
    return false;
  }
  // The span reaches End on a row above the last normal row, so the walk takes the first visible
  // base cell of the next row that can take the Tab.
  for (int i = FCV; i < GetColCount(); ++i)
    if (IsBaseCell(RemapCol(i), Row + 1) && CanTabToCell(i, Row + 1)) {
      MoveTo(i, Row + 1);
      return false;
    }
  // No such cell exists, so the walk lands on the first non-fixed column and returns true to keep
  // TabEdit stepping.
  MoveTo(GetFixedCols(), Row + 1);
  return true;
}

// OnCanAddRow can veto the append.
void VIduZozezuVodu::AppendLastRow() {
  bool Allow = true;
  if (OnCanAddRow) OnCanAddRow(this, Allow);
  if (!Allow) return;
  // AllCols counts the hidden columns too, so the whole stored row is blanked.
  const int AllCols = GetColCount() + FHiddenCols;
  // Texts are cleared by grid row R, while objects go through RemapRowInv(R).
  auto EmptyRow = [this, AllCols](int R) {
    for (int c = 0; c < AllCols; ++c) {
      SetGridCell(c, R, "");
      SetObjectsEx(c, RemapRowInv(R), nullptr);
    }
  };
  const bool FooterRow = FFloatingFooter->IsFixedLastRow();
  // The footer texts are saved, a row is appended, the old footer row (now second to last) is
  // blanked, and the footer is rewritten on the new last row. For example, with 10 rows the footer
  // at row 9 is saved, the grid grows to 11 rows, row 9 is blanked and the footer goes to row 10.
  if (FooterRow) {
    std::vector<AnsiString> Footer(static_cast<std::size_t>(AllCols));
    const int Last = GetRowCount() - 1;
    for (int c = 0; c < AllCols; ++c) Footer[static_cast<std::size_t>(c)] = GetGridCell(c, Last);
    DoAppendRow();
    EmptyRow(GetRowCount() - 2);
    for (int c = 0; c < AllCols; ++c) SetGridCell(c, GetRowCount() - 1, Footer[static_cast<std::size_t>(c)]);
  } else if (FFixedFooters > 0) {
    // Above the footer rows, so that the row under the current one is the new one.
    InsertRows(GetRowCount() - FFixedFooters, 1);
    EmptyRow(GetRowCount() - FFixedFooters - 1);
  } else {
    DoAppendRow();
    EmptyRow(GetRowCount() - 1);
  }
  // With footers, the current row moves down one.
  if (FooterRow || FFixedFooters > 0) SetRow(GetRow() + 1);
  // The footer values are recalculated once the footer has moved down a row.
  if (FooterRow) CalcFooter(-1);
  // The row just added, as the Tab walk and the edit advance report it;
  // without footers the current row has not moved onto it yet.
  const int Added = FooterRow ? GetRowCount() - 2 : GetRowCount() - FFixedFooters - 1;
  if (OnAutoAddRow) OnAutoAddRow(this, Added);
}
