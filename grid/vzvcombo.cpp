// Flat combo boxes: frame, button and their painting.
#include "grid/vzvcombo.h"

#include "controls/zytdatetimepicker.h"
#include "grid/zytxpvs.h"
#include "platform/forms/forms.h"

namespace {

// The pressed look: a mouse button is down right now, wherever the pointer is.
bool MouseButtonDown() { return GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0; }

// Gives the whole window, non-client area included, in window-DC coordinates starting at 0,0.
RECT WindowRectAtOrigin(HWND H) {
  RECT r{};
  GetWindowRect(H, &r);
  OffsetRect(&r, -r.left, -r.top);
  return r;
}

}  // namespace

// The button starts at the vertical scroll bar width plus 4. The colour and ParentColor are saved
// so that the disabled-state swap in Dispatch can restore them.
template <class TBase>
TFlatCombo<TBase>::TFlatCombo(TComponent* AOwner)
    : TBase(AOwner),
      FButtonWidth(GetSystemMetrics(SM_CXVSCROLL) + 4),
      FSavedColor(this->GetColor()),
      FSavedParentColor(this->GetParentColor()) {}

template <class TBase>
void TFlatCombo<TBase>::SetButtonWidth(int Value) {
  // Widths outside 14 to 32 are ignored without notice.
  if (Value <= 13 || Value > 32) return;
  FButtonWidth = Value;
  this->Invalidate();
}

template <class TBase>
void TFlatCombo<TBase>::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  // The flat look turns Ctl3D off; DrawBorders paints the frame instead.
  this->SetCtl3D(!Value);
  this->Invalidate();
}

template <class TBase>
void TFlatCombo<TBase>::SetEtched(bool Value) {
  if (FEtched == Value) return;
  FEtched = Value;
  this->Invalidate();
}

template <class TBase>
void TFlatCombo<TBase>::SetDropWidth(int Value) {
  FDropWidth = Value;
  if (Value > 0) SendMessageA(this->GetHandle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0);
}

template <class TBase>
bool TFlatCombo<TBase>::FrameWanted() {
  if (this->HasState(csDesigning)) return false;
  // Hot means the pointer is over the control or the control has the focus; the frame is drawn
  // only when FFocusBorder is set as well.
  bool hot = FMouseInControl || (Screen && Screen->GetActiveControl() == this);
  return hot && FFocusBorder;
}

template <class TBase>
bool TFlatCombo<TBase>::ButtonWanted() {
  // At design time the button shows whenever the control is enabled, whatever the hover state.
  if (this->HasState(csDesigning)) return this->GetEnabled();
  return FMouseInControl || (Screen && Screen->GetActiveControl() == this);
}

template <class TBase>
void TFlatCombo<TBase>::DrawButton(HDC DC) {
  HWND h = this->GetHandle();
  RECT r = WindowRectAtOrigin(h);
  // The button takes the rightmost FButtonWidth pixels of the client width.
  r.left = this->GetClientWidth() - FButtonWidth;
  bool pressed = MouseButtonDown();
  if (IsWinXP) {
    RECT t = r;
    InflateRect(&t, -1, -1);
    // When the theme draws the part, both the classic drawing and the clip exclusion below are
    // skipped.
    if (zytxpvs::DrawThemePart(h, u"combobox", DC, 1, pressed ? 3 : 1, &t)) return;
  }
  // The Unicode base shrinks the rectangle by one pixel on every side; the other base shrinks it
  // vertically and moves it two pixels left and one down.
  if constexpr (Uni) {
    InflateRect(&r, -1, -1);
  } else {
    InflateRect(&r, 0, -1);
    OffsetRect(&r, -2, 1);
  }
  // The classic button keeps its flat look while pressed; only the theme
  // shows the press.
  DrawFrameControl(DC, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
  // Clipping out the button strip, plus 4 pixels to its left, keeps the following PaintWindow from
  // painting over it.
  ExcludeClipRect(DC, this->GetClientWidth() - FButtonWidth - 4, 0, this->GetClientWidth() + 2,
                  this->GetClientHeight());
}

template <class TBase>
void TFlatCombo<TBase>::DrawButtonBorder(HDC DC) {
  int cw = this->GetClientWidth(), ch = this->GetClientHeight();
  RECT r = WindowRectAtOrigin(this->GetHandle());
  if constexpr (!Uni) {
    // Under XP the non-Unicode base draws no button border.
    if (IsWinXP) return;
    ExcludeClipRect(DC, cw - FButtonWidth + 4, 4, cw - 4, ch - 4);
    r.left = cw - FButtonWidth - 4;
    InflateRect(&r, -2, -2);
    r.bottom += 2;
    r.right += 1;
    DrawEdge(DC, &r, FEtched ? EDGE_ETCHED : EDGE_RAISED, BF_RECT);
  } else {
    r.left = cw - FButtonWidth - 2;
    InflateRect(&r, -2, -2);
    if (ButtonWanted()) {
      // While the list is dropped down, the edge is drawn flat.
      UINT flags = BF_RECT | (this->GetDroppedDown() ? BF_FLAT : 0);
      DrawEdge(DC, &r, FEtched ? EDGE_ETCHED : EDGE_RAISED, flags);
    } else {
      InflateRect(&r, 0, -1);
      r.right -= 1;
      // With neither hover nor focus, the button area is filled with the button face instead of an
      // edge.
      FillRect(DC, &r, GetSysColorBrush(COLOR_BTNFACE));
    }
  }
  ExcludeClipRect(DC, r.left, r.top, r.right, r.bottom);
}

template <class TBase>
void TFlatCombo<TBase>::DrawBorders() {
  if (!FFlat || !this->HandleAllocated()) return;
  HWND h = this->GetHandle();
  // A window DC lets the borders cover the non-client frame.
  HDC dc = GetWindowDC(h);
  if (!dc) return;
  bool frame3d = FrameWanted();
  // b1 is the button face when the control is hot; otherwise it is the parent's colour, or the
  // button face when there is no parent. b2 is the control's own colour.
  HBRUSH b1 = CreateSolidBrush(ColorToRGB(frame3d ? clBtnFace
                                                  : (this->GetParent() ? this->GetParent()->GetColor() : clBtnFace)));
  HBRUSH b2 = CreateSolidBrush(ColorToRGB(this->GetColor()));
  RECT r = WindowRectAtOrigin(h);
  if (frame3d) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    FrameRect(dc, &r, b1);
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, b2);
  } else {
    FrameRect(dc, &r, b1);
    // With XP and common controls 6, only the outer ring is painted.
    if (!(IsWinXP && IsComCtlVersion6())) {
      InflateRect(&r, -1, -1);
      FrameRect(dc, &r, b1);
    }
  }
  DeleteObject(b1);
  DeleteObject(b2);
  // Simple-style combos have no button; the non-Unicode base also leaves it out for right-to-left
  // layout.
  if (this->GetStyle() != csSimple && (Uni || !this->UseRightToLeftAlignment())) DrawButtonBorder(dc);
  ReleaseDC(h, dc);
}

template <class TBase>
void TFlatCombo<TBase>::PaintFlat(TMessage& Message) {
  HWND h = this->GetHandle();
  // WParam may carry a DC to paint into; when it is null, the control paints through BeginPaint
  // and EndPaint.
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  PAINTSTRUCT ps{};
  bool own = dc == nullptr;
  if (own) dc = BeginPaint(h, &ps);
  if (!dc) return;
  // RestoreDC undoes the clip exclusions that DrawButton makes.
  int saved = SaveDC(dc);
  if (this->GetStyle() != csSimple) {
    RECT cr{0, 0, this->GetClientWidth(), this->GetClientHeight()};
    FillRect(dc, &cr, this->GetBrush()->GetHandle());
    DrawButton(dc);
  }
  this->PaintWindow(dc);
  RestoreDC(dc, saved);
  if (own) EndPaint(h, &ps);
  // The borders are drawn after EndPaint, through a separate window DC.
  DrawBorders();
}

template <class TBase>
void TFlatCombo<TBase>::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      if (FFlat && this->HandleAllocated()) {
        PaintFlat(Message);
        return;
      }
      break;
    case WM_NCPAINT:
      TBase::Dispatch(Message);
      // The base's non-client painting would cover the flat borders, so they are drawn again after
      // it.
      if (FFlat) DrawBorders();
      return;
    case CM_ENTER:
    case CM_EXIT:
      TBase::Dispatch(Message);
      if (!this->HasState(csDesigning)) DrawBorders();
      return;
    case CM_MOUSEENTER:
      TBase::Dispatch(Message);
      if (!FMouseInControl && this->GetEnabled()) {
        FMouseInControl = true;
        DrawBorders();
      }
      // With AutoFocus, hovering alone takes the focus.
      if (FAutoFocus && this->CanFocus()) this->SetFocus();
      return;
    case CM_MOUSELEAVE:
      TBase::Dispatch(Message);
      if (FMouseInControl && this->GetEnabled()) {
        FMouseInControl = false;
        DrawBorders();
      }
      return;
    case CM_ENABLEDCHANGED:
      if (FFlat) {
        if (this->GetEnabled()) {
          // Colour first: setting it clears ParentColor, which then takes
          // the parent's colour of now, not the one it had when disabled.
          this->SetColor(FSavedColor);
          this->SetParentColor(FSavedParentColor);
        } else {
          // When disabled, both values are remembered and the control follows the parent's colour.
          FSavedParentColor = this->GetParentColor();
          FSavedColor = this->GetColor();
          this->SetParentColor(true);
        }
      }
      break;
    case CN_COMMAND:
      TBase::Dispatch(Message);
      // Dropping down and closing up repaint only the button strip, so its look follows the list
      // state.
      if (this->HandleAllocated() && (HIWORD(Message.WParam) == CBN_DROPDOWN || HIWORD(Message.WParam) == CBN_CLOSEUP)) {
        RECT r{this->GetClientWidth() - FButtonWidth, 0, this->GetClientWidth(), this->GetClientHeight()};
        InvalidateRect(this->GetHandle(), &r, FALSE);
      }
      return;
  }
  TBase::Dispatch(Message);
}

template class TFlatCombo<TCustomComboBox>;
template class TFlatCombo<TCustomUNIComboBox>;

int TVZVCustomCombo::GetVersionNr() const { return (1 << 24) | (2 << 16) | (0 << 8) | 1; }

AnsiString TVZVCustomCombo::GetVersion() const {
  unsigned v = static_cast<unsigned>(GetVersionNr());
  return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 0xFF) + "." + std::to_string((v >> 8) & 0xFF) +
         "." + std::to_string(v & 0xFF);
}
