// TCanvas: drawing with the canvas's font, pen and brush on a context.
#include "platform/graphics/graphics.h"

TCanvas::TCanvas() : FFont(new TFont), FPen(new TPen), FBrush(new TBrush) {
  // Changes to the font, pen or brush only mark them dirty. They are selected into the context
  // again at the next drawing call.
  FFont->OnChange = [this](TObject*) { FFontDirty = true; };
  FPen->OnChange = [this](TObject*) { FPenDirty = true; };
  FBrush->OnChange = [this](TObject*) { FBrushDirty = true; };
}

TCanvas::~TCanvas() {
  // Restoring the context's original objects first means the context no longer holds objects that
  // are about to be deleted.
  DeselectHandles();
  delete FFont;
  delete FPen;
  delete FBrush;
}

HDC TCanvas::HandleNeeded() {
  if (!FHandle) CreateHandle();
  // CreateHandle may leave the handle null, for example in a canvas type that cannot draw. Such a
  // canvas throws here.
  if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
  return FHandle;
}

HDC TCanvas::GetHandle() {
  HDC dc = HandleNeeded();
  // Only what changed is selected again: a mode or object the caller set on
  // the context itself stays while the canvas's objects are unchanged.
  SelectObjects(dc, true, true, true, false);
  return dc;
}

void TCanvas::SetHandle(HDC Value) {
  if (Value == FHandle) return;
  // The old context gets its original objects back. All three objects are marked dirty so the next
  // drawing call selects them into the new context.
  DeselectHandles();
  FHandle = Value;
  FPenDirty = FBrushDirty = FFontDirty = true;
}

void TCanvas::DeselectHandles() {
  if (!FHandle) return;
  // Put back what the context held before the canvas selected its objects.
  if (FOldPen) SelectObject(FHandle, FOldPen);
  if (FOldBrush) SelectObject(FHandle, FOldBrush);
  if (FOldFont) SelectObject(FHandle, FOldFont);
  // Clearing the saved originals lets the next selection record whatever the context holds at that
  // time.
  FOldPen = FOldBrush = FOldFont = nullptr;
  // Null selections make every object count as stale on the next SelectObjects call.
  FSelPen = nullptr;
  FSelBrush = nullptr;
  FSelFont = nullptr;
}

void TCanvas::Refresh() {
  DeselectHandles();
  // This forces the objects to be selected again even when the context stays the same.
  FPenDirty = FBrushDirty = FFontDirty = true;
}

void TCanvas::RequireState(bool pen, bool brush, bool font) {
  // With setModes true, colours and modes are applied again even when the objects are unchanged. A
  // text colour the caller set on the context directly is replaced by the font colour.
  SelectObjects(HandleNeeded(), pen, brush, font, true);
}

void TCanvas::SelectObjects(HDC dc, bool pen, bool brush, bool font, bool setModes) {
  if (pen) {
    HPEN h = FPen->GetHandle();
    // Comparing handles also catches an object whose handle changed without firing OnChange.
    const bool stale = FPenDirty || h != FSelPen;
    if (stale) {
      HGDIOBJ old = SelectObject(dc, h);
      if (!FOldPen) FOldPen = old;
      FSelPen = h;
      FPenDirty = false;
    }
    // The raster operation follows the pen's setting whenever the pen is selected or modes are
    // forced.
    if (stale || setModes) SetROP2(dc, FPen->Rop2());
  }
  if (brush) {
    HBRUSH h = FBrush->GetHandle();
    const bool stale = FBrushDirty || h != FSelBrush;
    if (stale) {
      HGDIOBJ old = SelectObject(dc, h);
      if (!FOldBrush) FOldBrush = old;
      FSelBrush = h;
      FBrushDirty = false;
    }
    if (stale || setModes) {
      SetBkColor(dc, ColorToRGB(FBrush->GetColor()));
      // bsClear makes the background transparent, so gaps in hatches and text backgrounds are not
      // painted.
      SetBkMode(dc, FBrush->GetStyle() == bsClear ? TRANSPARENT : OPAQUE);
    }
  }
  if (font) {
    HFONT h = FFont->GetHandle();
    const bool stale = FFontDirty || h != FSelFont;
    if (stale) {
      HGDIOBJ old = SelectObject(dc, h);
      if (!FOldFont) FOldFont = old;
      FSelFont = h;
      FFontDirty = false;
    }
    if (stale || setModes) SetTextColor(dc, ColorToRGB(FFont->GetColor()));
  }
}

void TCanvas::Changing() {
  // Changing and Changed bracket each drawing call. If getting the context throws, Changing has
  // fired but Changed has not.
  if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

TPoint TCanvas::GetPenPos() {
  POINT p{0, 0};
  // Only the context is needed here; no objects are selected.
  GetCurrentPositionEx(HandleNeeded(), &p);
  return p;
}

TRect TCanvas::GetClipRect() {
  RECT r{};
  GetClipBox(HandleNeeded(), &r);
  return r;
}

// Moving the pen draws nothing, so neither event fires.
void TCanvas::MoveTo(int X, int Y) { MoveToEx(HandleNeeded(), X, Y, nullptr); }

void TCanvas::LineTo(int X, int Y) {
  Changing();
  // RequireState creates the context if needed, so FHandle is valid for the call that follows.
  RequireState(true, true, false);
  ::LineTo(FHandle, X, Y);
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Changing();
  // The outline uses the pen and the interior uses the brush.
  RequireState(true, true, false);
  ::Rectangle(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Changing();
  RequireState(true, true, false);
  ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequireState(true, true, false);
  ::Ellipse(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Polygon(const TPoint* Points, int Count) {
  Changing();
  RequireState(true, true, false);
  ::Polygon(FHandle, Points, Count);
  Changed();
}

void TCanvas::Polyline(const TPoint* Points, int Count) {
  Changing();
  RequireState(true, true, false);
  ::Polyline(FHandle, Points, Count);
  Changed();
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequireState(true, true, false);
  ::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequireState(true, true, false);
  ::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequireState(true, true, false);
  ::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  Changing();
  // The brush is also passed explicitly. RequireState still sets the background colour and mode
  // that hatched brushes use.
  RequireState(false, true, false);
  ::FillRect(FHandle, &R, FBrush->GetHandle());
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  Changing();
  RequireState(false, true, false);
  ::FrameRect(FHandle, &R, FBrush->GetHandle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
  Changing();
  // The focus rectangle is drawn with XOR, so drawing it twice at the same place removes it.
  RequireState(false, true, false);
  ::DrawFocusRect(FHandle, &R);
  Changed();
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
  Changing();
  // The brush state supplies the text background, and the font supplies the glyphs and the text
  // colour.
  RequireState(false, true, true);
  ::TextOutA(FHandle, X, Y, Text.data(), static_cast<int>(Text.size()));
  // The pen moves to the end of the text.
  SIZE s{};
  ::GetTextExtentPoint32A(FHandle, Text.data(), static_cast<int>(Text.size()), &s);
  // The pen moves to the end of the text. Text 40 pixels wide drawn at (10, 5) leaves the pen at
  // (50, 5).
  MoveToEx(FHandle, X + s.cx, Y, nullptr);
  Changed();
}

void TCanvas::TextOut(int X, int Y, const WideString& Text) {
  Changing();
  RequireState(false, true, true);
  ::TextOutW(FHandle, X, Y, Text.data(), static_cast<int>(Text.size()));
  SIZE s{};
  ::GetTextExtentPoint32W(FHandle, Text.data(), static_cast<int>(Text.size()), &s);
  MoveToEx(FHandle, X + s.cx, Y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const AnsiString& Text) {
  Changing();
  RequireState(false, true, true);
  // Unless the brush is bsClear, R is filled with the background colour. Text is clipped to R
  // either way.
  UINT options = ETO_CLIPPED | (FBrush->GetStyle() != bsClear ? ETO_OPAQUE : 0);
  ::ExtTextOutA(FHandle, X, Y, options, &R, Text.data(), static_cast<UINT>(Text.size()), nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const WideString& Text) {
  Changing();
  RequireState(false, true, true);
  UINT options = ETO_CLIPPED | (FBrush->GetStyle() != bsClear ? ETO_OPAQUE : 0);
  ::ExtTextOutW(FHandle, X, Y, options, &R, Text.data(), static_cast<UINT>(Text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const AnsiString& Text) {
  // Only the font is selected. Measuring changes nothing, so no events fire.
  RequireState(false, false, true);
  SIZE s{};
  ::GetTextExtentPoint32A(FHandle, Text.data(), static_cast<int>(Text.size()), &s);
  return s;
}

TSize TCanvas::TextExtent(const WideString& Text) {
  RequireState(false, false, true);
  SIZE s{};
  ::GetTextExtentPoint32W(FHandle, Text.data(), static_cast<int>(Text.size()), &s);
  return s;
}

int TCanvas::TextWidth(const AnsiString& Text) { return TextExtent(Text).cx; }
int TCanvas::TextWidth(const WideString& Text) { return TextExtent(Text).cx; }
int TCanvas::TextHeight(const AnsiString& Text) { return TextExtent(Text).cy; }

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  // A null or empty graphic draws nothing and fires no events.
  if (!Graphic || Graphic->GetEmpty()) return;
  Changing();
  // The destination rectangle is the graphic's own size at (X, Y), so nothing is scaled.
  Graphic->Draw(this, TRect(X, Y, X + Graphic->GetWidth(), Y + Graphic->GetHeight()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic || Graphic->GetEmpty()) return;
  Changing();
  // The graphic is scaled to fill R.
  Graphic->Draw(this, R);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas) return;
  Changing();
  RequireState(false, true, false);
  // The source canvas also gets its brush and font colours. A monochrome source takes these as its
  // background and text colours, and this canvas's copy mode is used.
  Canvas->RequireState(false, true, true);
  ::StretchBlt(FHandle, Dest.left, Dest.top, Dest.Width(), Dest.Height(), Canvas->FHandle, Source.left,
               Source.top, Source.Width(), Source.Height(), FCopyMode);
  Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (!Bitmap || Bitmap->GetEmpty()) return;
  Changing();
  RequireState(false, true, false);
  // The pixels are recoloured in a private copy, so the caller's bitmap stays unchanged.
  TBitmap copy;
  copy.Assign(Bitmap);
  COLORREF key = ColorToRGB(Color) & 0xFFFFFF;
  // COLORREF 0x00BBGGRR is repacked as opaque 0xFFRRGGBB. For example, clRed (0x0000FF) becomes
  // 0xFFFF0000.
  std::uint32_t brush = 0xFF000000u | (GetRValue(ColorToRGB(FBrush->GetColor())) << 16) |
                        (GetGValue(ColorToRGB(FBrush->GetColor())) << 8) | GetBValue(ColorToRGB(FBrush->GetColor()));
  std::uint32_t keyPx = 0xFF000000u | (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
  for (int y = 0; y < copy.GetHeight(); ++y) {
    auto* row = static_cast<std::uint32_t*>(copy.ScanLine(y));
    for (int x = 0; x < copy.GetWidth(); ++x)
      if ((row[x] | 0xFF000000u) == keyPx) row[x] = brush;
  }
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, copy.GetHandle());
  ::StretchBlt(FHandle, Dest.left, Dest.top, Dest.Width(), Dest.Height(), src, Source.left, Source.top,
               Source.Width(), Source.Height(), SRCCOPY);
  // The temporary context gives up the copy before both are destroyed.
  SelectObject(src, old);
  DeleteDC(src);
  Changed();
}

void TCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
  Changing();
  RequireState(false, true, false);
  ::ExtFloodFill(FHandle, X, Y, ColorToRGB(Color), FillStyle == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  Changed();
}

// The pixel value is returned as the context reports it, without any colour conversion.
TColor TCanvas::GetPixels(int X, int Y) { return static_cast<TColor>(::GetPixel(HandleNeeded(), X, Y)); }

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  Changing();
  ::SetPixel(HandleNeeded(), X, Y, ColorToRGB(Value));
  Changed();
}

void TCanvas::Lock() {
  FMutex.lock();
  // The count changes only while the mutex is held: it is raised after locking and lowered before
  // unlocking.
  ++FLockCount;
}
void TCanvas::Unlock() {
  --FLockCount;
  FMutex.unlock();
}
bool TCanvas::TryLock() {
  // Returns false at once, without waiting, when another holder has the lock.
  if (!FMutex.try_lock()) return false;
  ++FLockCount;
  return true;
}
