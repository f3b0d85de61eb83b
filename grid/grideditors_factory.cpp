// The grid's editor controls, one factory per editor kind.
#include "grid/grideditors.h"
#include "grid/grideditors2.h"

namespace {

// Hidden and disabled until the grid opens it over a cell.
template <class T>
T* Hidden(VIduZozezuVodu* Grid) {
  // The grid is both the owner and the parent of each editor made here.
  T* C = new T(Grid);
  // Hidden and disabled before it gets its parent, so it neither shows nor takes input in the grid
  // until the grid opens it.
  C->SetVisible(false);
  C->SetEnabled(false);
  C->SetParent(Grid);
  return C;
}

// The edits fill their cell, which draws the frame.
template <class T>
T* Borderless(VIduZozezuVodu* Grid) {
  T* C = Hidden<T>(Grid);
  C->SetBorderStyle(bsNone);
  return C;
}

// Returns the same control so the factories below can nest these steps; the caption is the text on
// the button.
template <class T>
T* WithEllipsis(T* C) {
  C->SetButtonCaption("...");
  return C;
}

// Buttons drawn with the theme on systems that have one.
template <class T>
T* XPButtons(VIduZozezuVodu* Grid, T* C) {
  C->SetIsWinXP(Grid->GetIsThemed());
  return C;
}

// The combo editors take the theme flag as a field, the button editors through a setter.
template <class T>
T* XPCombo(VIduZozezuVodu* Grid, T* C) {
  C->IsWinXP = Grid->GetIsThemed();
  return C;
}

}  // namespace

TGridComboEditor* NewGridCombo(VIduZozezuVodu* Grid) { return XPCombo(Grid, Hidden<TGridComboEditor>(Grid)); }
TGridDateEditor* NewGridDatePicker(VIduZozezuVodu* Grid) { return Hidden<TGridDateEditor>(Grid); }
TGridDateTimeEditor* NewGridDateTimePicker(VIduZozezuVodu* Grid) { return Hidden<TGridDateTimeEditor>(Grid); }
TGridSpinEditor* NewGridSpin(VIduZozezuVodu* Grid) { return XPButtons(Grid, Borderless<TGridSpinEditor>(Grid)); }
TGridEditBtnEditor* NewGridEditBtn(VIduZozezuVodu* Grid) {
  return XPButtons(Grid, WithEllipsis(Borderless<TGridEditBtnEditor>(Grid)));
}
// The unit edit gets the dots but not the theme flag, unlike the other edits with a button.
TGridUnitEditor* NewGridUnitEditBtn(VIduZozezuVodu* Grid) {
  return WithEllipsis(Borderless<TGridUnitEditor>(Grid));
}
TGridCheckEditor* NewGridCheckBox(VIduZozezuVodu* Grid) { return Hidden<TGridCheckEditor>(Grid); }
TGridButtonEditor* NewGridButton(VIduZozezuVodu* Grid) { return Hidden<TGridButtonEditor>(Grid); }
TGridUniEditor* NewGridUniEdit(VIduZozezuVodu* Grid) { return Borderless<TGridUniEditor>(Grid); }
TGridUniMemoEditor* NewGridUniMemo(VIduZozezuVodu* Grid) { return Borderless<TGridUniMemoEditor>(Grid); }
TGridUniComboEditor* NewGridUniCombo(VIduZozezuVodu* Grid) {
  return XPCombo(Grid, Hidden<TGridUniComboEditor>(Grid));
}
TGridUniEditBtnEditor* NewGridUniEditBtn(VIduZozezuVodu* Grid) {
  TGridUniEditBtnEditor* C = XPButtons(Grid, WithEllipsis(Borderless<TGridUniEditBtnEditor>(Grid)));
  // Of these factories only this one wires a click handler; the button passes its Sender to the
  // grid's WideEllipsClick.
  C->OnClickBtn = [Grid](TObject* Sender) { Grid->WideEllipsClick(Sender); };
  return C;
}
TGridRichEditor* NewGridRichEdit(VIduZozezuVodu* Grid) { return Hidden<TGridRichEditor>(Grid); }
