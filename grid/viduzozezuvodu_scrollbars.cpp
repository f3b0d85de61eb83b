// The grid's scroll bars: which exist, their look through the flat
// scroll-bar functions of the common-controls library (when it has them),
// bars kept visible, and thumbs proportional to the hidden part in pixels.
#include <cmath>

#include "grid/viduzozezuvodu.h"
#include "platform/uxtheme/modules.h"
#include "platform/windows/winflatsb.h"

namespace {

// A function of the already loaded common-controls library; nullptr when
// the library or the function is missing.
template <class F>
F FlatFunction(const char* Name) {
  // The module is looked up on each call and never loaded here, so the flat functions work only
  // while the process already has the library.
  HMODULE Lib = GetModuleHandle("comctl32.dll");
  if (!Lib) return nullptr;
  return reinterpret_cast<F>(GetProcAddress(Lib, Name));
}

bool HasHorz(TScrollStyle S) { return S == ssHorizontal || S == ssBoth; }
bool HasVert(TScrollStyle S) { return S == ssVertical || S == ssBoth; }

// The thumb of a bar of 128 positions whose visible share is R: the range
// grows so that a page of nMax - 126 leaves the positions 0 .. 127.
void ProportionalInfo(SCROLLINFO& Info, float R) {
  // Worked example: with R = 0.5, nMax = trunc(127.5 / 0.5) = 255 and nPage = 129, so the last
  // position is 255 - 129 + 1 = 127 and the thumb covers 129 of 256, about half; with R = 0, nMax
  // = 127 and the page is 1.
  Info.nMax = static_cast<int>(std::trunc((127 + R) / (1 - R)));
  Info.nPage = static_cast<UINT>(Info.nMax - 126);
}

}  // namespace

int VIduZozezuVodu::SystemWheelScrollLines() {
  UINT Lines = 3;
  // When the query fails the usual three lines are used; a successful answer is returned
  // unchanged.
  if (!SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0)) Lines = 3;
  return static_cast<int>(Lines);
}

// ---- properties ---------------------------------------------------------------------------------

void VIduZozezuVodu::SetScrollBarsEx(TScrollStyle Value) {
  FScrollBarsEx = Value;
  SetScrollBars(Value);
}

void VIduZozezuVodu::SetScrollType(TScrollType Value) {
  // The flat functions are set up or released only when the type really changes, but the style is
  // pushed on every call.
  if (Value != FScrollType) {
    FScrollType = Value;
    if (Value == ssFlat || Value == ssEncarta) {
      FlatInit();
      FlatUpdate();
    } else {
      FlatDone();
    }
  }
  // Without active flat bars every property setter below returns at once, so this is harmless for
  // normal bars.
  UpdateType();
}

void VIduZozezuVodu::SetScrollColor(TColor Value) {
  ScrollColor = Value;
  UpdateColor();
}

void VIduZozezuVodu::SetScrollWidth(int Value) {
  FScrollWidth = Value;
  UpdateWidth();
}

void VIduZozezuVodu::SetScrollProportional(bool Value) {
  FScrollProportional = Value;
  // Switching on does nothing here; the thumbs turn proportional at the next UpdateHScroller or
  // UpdateVScroller call.
  if (Value) return;
  // Flat or Encarta bars stay flat; only bars that were flat just for the proportional thumbs are
  // released.
  if (FlatScrollActive && FScrollType == ssNormal) FlatDone();
  // The thumbs go back to the plain range of 128 positions.
  if (!HandleAllocated()) return;
  for (int Bar : {SB_HORZ, SB_VERT}) {
    SCROLLINFO Info{};
    Info.cbSize = sizeof(SCROLLINFO);
    Info.fMask = SIF_RANGE;
    GetScrollInfo(Handle(), Bar, &Info);
    // A bar without a range is left as it is.
    if (Info.nMax <= Info.nMin) continue;
    Info.fMask = SIF_PAGE | SIF_RANGE;
    Info.nMin = 0;
    Info.nMax = 127;
    Info.nPage = 0;
    SetScrollInfo(Handle(), Bar, &Info, TRUE);
  }
}

void VIduZozezuVodu::SetScrollBarAlways(TScrollBarAlways Value) {
  FScrollBarAlways = Value;
  SetKeptScrollBars(Value == saHorz || Value == saBoth, Value == saVert || Value == saBoth);
  UpdateScrollBars();
}

// ---- flat scroll bars ---------------------------------------------------------------------------

void VIduZozezuVodu::FlatInit() {
  auto Init = FlatFunction<decltype(&::InitializeFlatSB)>("InitializeFlatSB");
  if (Init && HandleAllocated()) Init(Handle());
  // The flag only says the library has the function; each later call still checks for a window
  // handle.
  FlatScrollActive = Init != nullptr;
}

void VIduZozezuVodu::FlatDone() {
  // Cleared first, so the property setters stop even if the library call is unavailable.
  FlatScrollActive = false;
  auto Done = FlatFunction<decltype(&::UninitializeFlatSB)>("UninitializeFlatSB");
  if (Done && HandleAllocated()) Done(Handle());
}

int VIduZozezuVodu::FlatSetScrollInfo(int Bar, SCROLLINFO& Info, bool Redraw) {
  auto Set = FlatFunction<decltype(&::FlatSB_SetScrollInfo)>("FlatSB_SetScrollInfo");
  if (!Set || !HandleAllocated()) return 0;
  return Set(Handle(), Bar, &Info, Redraw);
}

void VIduZozezuVodu::FlatSetScrollProp(int Index, int NewValue, bool Redraw) {
  if (!FlatScrollActive) return;
  auto Set = FlatFunction<decltype(&::FlatSB_SetScrollProp)>("FlatSB_SetScrollProp");
  if (Set && HandleAllocated()) Set(Handle(), static_cast<UINT>(Index), NewValue, Redraw);
}

void VIduZozezuVodu::FlatShowScrollBar(int Bar, bool Show) {
  if (!FlatScrollActive) return;
  // A bar that the scroll-bar style leaves out is neither shown nor hidden.
  if (Bar == SB_HORZ && !HasHorz(GetScrollBars())) return;
  if (Bar == SB_VERT && !HasVert(GetScrollBars())) return;
  auto ShowBar = FlatFunction<decltype(&::FlatSB_ShowScrollBar)>("FlatSB_ShowScrollBar");
  if (ShowBar && HandleAllocated()) ShowBar(Handle(), Bar, Show);
}

void VIduZozezuVodu::UpdateType() {
  const int Mode =
      FScrollType == ssFlat ? FSB_FLAT_MODE : FScrollType == ssEncarta ? FSB_ENCARTA_MODE : FSB_REGULAR_MODE;
  FlatSetScrollProp(WSB_PROP_VSTYLE, Mode, true);
  FlatSetScrollProp(WSB_PROP_HSTYLE, Mode, true);
}

void VIduZozezuVodu::UpdateColor() {
  // With clNone the bars keep whatever background they already have.
  if (ScrollColor == clNone) return;
  // The library takes a plain colour, not a system colour's index.
  const int Color = static_cast<int>(ColorToRGB(ScrollColor));
  FlatSetScrollProp(WSB_PROP_VBKGCOLOR, Color, true);
  FlatSetScrollProp(WSB_PROP_HBKGCOLOR, Color, true);
}

void VIduZozezuVodu::UpdateWidth() {
  FlatSetScrollProp(WSB_PROP_CXVSCROLL, FScrollWidth, true);
  FlatSetScrollProp(WSB_PROP_CYHSCROLL, FScrollWidth, true);
}

void VIduZozezuVodu::FlatUpdate() {
  UpdateType();
  UpdateColor();
  UpdateWidth();
  // Example: with 10 rows, 2 fixed and 8 visible, 10 is not below 10, so the vertical bar is
  // hidden.
  if (GetVisibleRowCount() + GetFixedRows() < GetRowCount()) {
    FlatShowScrollBar(SB_VERT, true);
    UpdateVScrollBar();
  } else {
    FlatShowScrollBar(SB_VERT, false);
  }
  if (GetVisibleColCount() + GetFixedCols() < GetColCount()) {
    FlatShowScrollBar(SB_HORZ, true);
    UpdateHScrollBar();
  } else {
    FlatShowScrollBar(SB_HORZ, false);
  }
}

void VIduZozezuVodu::UpdateVScrollBar() {
  if (!FlatScrollActive || !HasVert(GetScrollBars()) || !HandleAllocated()) return;
  SCROLLINFO Info{};
  Info.cbSize = sizeof(SCROLLINFO);
  Info.fMask = SIF_ALL;
  // The standard bar's state is the source; the flat bar only copies it.
  GetScrollInfo(Handle(), SB_VERT, &Info);
  FlatSetScrollInfo(SB_VERT, Info, true);
}

void VIduZozezuVodu::UpdateHScrollBar() {
  if (!FlatScrollActive || !HasHorz(GetScrollBars()) || !HandleAllocated()) return;
  SCROLLINFO Info{};
  Info.cbSize = sizeof(SCROLLINFO);
  Info.fMask = SIF_ALL;
  GetScrollInfo(Handle(), SB_HORZ, &Info);
  FlatSetScrollInfo(SB_HORZ, Info, true);
}

// ---- proportional thumbs ------------------------------------------------------------------------
// The sums run over the size store's offsets, so a million rows cost no
// more than a thousand.

void VIduZozezuVodu::UpdateHScroller() {
  // Zoom sets Zooming and calls both scrollers itself once all sizes are stored, so per-size
  // updates are skipped.
  if ((GetComponentState() & (csLoading | csDesigning)) || !FScrollProportional || Zooming || !HandleAllocated())
    return;
  SCROLLINFO Info{};
  Info.cbSize = sizeof(SCROLLINFO);
  Info.fMask = SIF_ALL;
  GetScrollInfo(Handle(), SB_HORZ, &Info);
  const Int64 W = GetGridLineWidth();
  const int Count = GetColCount(), Fixed = std::min(GetFixedCols(), Count), Left = GetLeftCol();
  // Each width counts one leading grid line plus one line per column; OffW covers the normal
  // columns scrolled past the fixed ones.
  const Int64 FixedW = W + FStore.ColOffset(Fixed) + Fixed * W;
  const Int64 NormalW = W + FStore.ColOffset(Count) - FStore.ColOffset(Fixed) + (Count - Fixed) * W;
  const Int64 OffW = W + FStore.ColOffset(Left) - FStore.ColOffset(Fixed) + (Left - Fixed) * W;
  const Int64 TotalW = FStore.ColOffset(Count);
  const int Width = GetWidth();
  // No normal pixels to share: nothing to be proportional to.
  if (NormalW <= 0) return;
  // R is the share of the normal columns' pixels that fits beside the fixed ones. Example: width
  // 500, fixed 101, normal 1596 gives R = 0.25.
  float R = static_cast<float>(Width - FixedW) / static_cast<float>(NormalW);
  // A share of nearly 1 means everything fits, and the bar keeps its current settings.
  if (!std::isfinite(R) || R >= 0.9999f) return;
  // Fixed columns wider than the control give a negative share, which is clamped to the smallest
  // thumb.
  ProportionalInfo(Info, std::max(R, 0.0f));
  if (Width < NormalW)
    Info.nPos = static_cast<int>(std::trunc(static_cast<double>(OffW) / static_cast<double>(NormalW - Width) * 128));
  Info.fMask = SIF_ALL;
  SetScrollInfo(Handle(), SB_HORZ, &Info, TRUE);
  UpdateHScrollBar();
  if (FScrollBarAlways == saNone || FScrollBarAlways == saVert) {
    // Unless the horizontal bar is kept always, it is hidden when all columns fit in the width or
    // the style has no horizontal bar.
    if (!(TotalW >= Width && HasHorz(GetScrollBars()))) ShowScrollBar(Handle(), SB_HORZ, FALSE);
  }
}

void VIduZozezuVodu::UpdateVScroller() {
  if ((GetComponentState() & (csLoading | csDesigning)) || !FScrollProportional || Zooming || !HandleAllocated())
    return;
  SCROLLINFO Info{};
  Info.cbSize = sizeof(SCROLLINFO);
  Info.fMask = SIF_ALL;
  GetScrollInfo(Handle(), SB_VERT, &Info);
  const Int64 W = GetGridLineWidth();
  const int Count = GetRowCount(), Fixed = std::min(GetFixedRows(), Count), Top = GetTopRow();
  const Int64 FixedH = W + FStore.RowOffset(Fixed) + Fixed * W;
  const Int64 NormalH = W + FStore.RowOffset(Count) - FStore.RowOffset(Fixed) + (Count - Fixed) * W;
  const Int64 OffH = W + FStore.RowOffset(Top) - FStore.RowOffset(Fixed) + (Top - Fixed) * W;
  const int Height = GetHeight();
  if (NormalH <= 0) return;
  float R = static_cast<float>(Height - FixedH) / static_cast<float>(NormalH);
  if (!std::isfinite(R) || R >= 0.9999f) return;
  ProportionalInfo(Info, std::max(R, 0.0f));
  // Rows no taller than the control put the thumb at the last position, 127.
  Info.nPos = Height < NormalH
                  ? static_cast<int>(std::trunc(static_cast<double>(OffH) / static_cast<double>(NormalH - Height) * 128))
                  : 127;
  Info.fMask = SIF_ALL;
  SetScrollInfo(Handle(), SB_VERT, &Info, TRUE);
  // Mirrors the new thumb into the flat bar when flat bars are active.
  UpdateVScrollBar();
}
