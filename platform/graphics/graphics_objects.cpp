// Fonts, pens and brushes: their properties and cached handles.
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "platform/graphics/graphics.h"

// Subclasses that cache a handle clear it before calling this, so a listener that asks for the
// handle gets one built from the new properties.
void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

// ---- TFont ----------------------------------------------------------------
TFont::TFont() = default;
TFont::~TFont() = default;

// Only the pointer is cleared here. The next GetHandle looks the new properties up in FHandles
// again, so returning to an earlier look can find that look's handle.
void TFont::Changed() {
  // The handle of the new look is found or made on next use.
  FHandle = nullptr;
  TGraphicsObject::Changed();
}

// The face name is zero-padded: the bytes compare.
static_assert(std::has_unique_object_representations_v<LOGFONTA>);
// The static_assert above ensures LOGFONTA has no padding bytes, so a byte-wise comparison of the
// whole structure is the same as comparing its fields.
bool TFont::TFontLook::operator==(const TFontLook& O) const { return std::memcmp(&Lf, &O.Lf, sizeof Lf) == 0; }

void TFont::Assign(TPersistent* Source) {
  // A font of this very class (nearly every one) needs no cast through the
  // hierarchy: a printout assigns one for each of millions of cells.
  TFont* f = Source && typeid(*Source) == typeid(TFont) ? static_cast<TFont*>(Source) : dynamic_cast<TFont*>(Source);
  if (f) {
    if (f == this) return;
    FName = f->FName;
    // With equal resolutions the height is copied directly. Otherwise the point size is carried
    // over: a source FHeight of -16 at 96 ppi is 12 pt, which becomes -MulDiv(12, 144, 72) = -24
    // in a 144 ppi font.
    FHeight = f->FPixelsPerInch == FPixelsPerInch ? f->FHeight : -MulDiv(f->GetSize(), FPixelsPerInch, 72);
    FColor = f->FColor;
    FStyle = f->FStyle;
    FCharset = f->FCharset;
    FPitch = f->FPitch;
    FOrientation = f->FOrientation;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

// An empty name is ignored, so the font never loses its face name this way.
void TFont::SetName(const AnsiString& Value) {
  if (Value.empty() || Value == FName) return;
  FName = Value;
  Changed();
}
// A negative height is a character height in pixels. For example, -13 at 96 ppi gives -MulDiv(-13,
// 72, 96) = 10 pt, since MulDiv rounds -9.75 to -10; SetSize(10) maps back to -13.
int TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }
void TFont::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}
// Listeners are notified but FHandle is kept, because the cached handle does not depend on colour.
void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  // The colour is not part of the font handle.
  TGraphicsObject::Changed();
}
void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}
void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}
void TFont::SetPitch(TFontPitch Value) {
  if (Value == FPitch) return;
  FPitch = Value;
  Changed();
}
void TFont::SetOrientation(int Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  Changed();
}

// Builds a LOGFONTA key from the current properties. FHandles.Get returns the handle stored for an
// equal look, or calls CreateFontIndirect to make one. Face names longer than LF_FACESIZE-1
// characters are cut.
HFONT TFont::GetHandle() {
  if (!FHandle) {
    TFontLook Look;
    LOGFONTA& lf = Look.Lf;
    lf.lfHeight = FHeight;
    lf.lfEscapement = lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    std::strncpy(lf.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
    FHandle = FHandles.Get(Look, [&] { return CreateFontIndirect(&lf); });
  }
  return FHandle;
}

// Nothing changes if the handle is null or GetObject does not fill a whole LOGFONTA. The height is
// taken as it is, so the point size then depends on FPixelsPerInch. The colour is untouched.
// Changed clears FHandle, so GetHandle later looks the handle up again by its properties.
void TFont::SetHandle(HFONT Value) {
  LOGFONTA lf;
  if (!Value || GetObject(Value, sizeof lf, &lf) != static_cast<int>(sizeof lf)) return;
  FName = lf.lfFaceName;
  FHeight = lf.lfHeight;
  FOrientation = lf.lfEscapement;
  FStyle.Clear();
  // Any weight below FW_BOLD reads back as normal.
  if (lf.lfWeight >= FW_BOLD) FStyle << fsBold;
  if (lf.lfItalic) FStyle << fsItalic;
  if (lf.lfUnderline) FStyle << fsUnderline;
  if (lf.lfStrikeOut) FStyle << fsStrikeOut;
  FCharset = lf.lfCharSet;
  // The low two bits of lfPitchAndFamily hold the pitch; the family bits are ignored.
  FPitch = (lf.lfPitchAndFamily & 3) == FIXED_PITCH ? fpFixed : (lf.lfPitchAndFamily & 3) == VARIABLE_PITCH ? fpVariable : fpDefault;
  Changed();
}

// ---- TPen -----------------------------------------------------------------
TPen::~TPen() = default;
void TPen::Changed() {
  FHandle = nullptr;
  TGraphicsObject::Changed();
}
void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    if (p == this) return;
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}
void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}
void TPen::SetWidth(int Value) {
  // Negative widths are ignored.
  if (Value < 0 || Value == FWidth) return;
  FWidth = Value;
  Changed();
}
void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}
void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  TGraphicsObject::Changed();  // the mode is not part of the handle
}
// FMode indexes the table directly, so the order of TPenMode must match these sixteen codes.
int TPen::Rop2() const {
  static const int map[] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN,
                            R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,
                            R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN, R2_NOTXORPEN};
  return map[FMode];
}
HPEN TPen::GetHandle() {
  if (!FHandle) {
    // FStyle indexes this table, so the order of TPenStyle must match it.
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    // The colour is resolved with ColorToRGB into the key, so two pens whose TColor values give
    // the same RGB share one handle.
    const TPenLook Look{styles[FStyle], FWidth, ColorToRGB(FColor)};
    FHandle = FHandles.Get(Look, [&] { return CreatePen(Look.Style, Look.Width, Look.Color); });
  }
  return FHandle;
}

// ---- TBrush ---------------------------------------------------------------
TBrush::~TBrush() = default;
void TBrush::Changed() {
  FHandle = nullptr;
  TGraphicsObject::Changed();
}
void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    if (b == this) return;
    FColor = b->FColor;
    FStyle = b->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}
void TBrush::SetColor(TColor Value) {
  // Setting a colour on a clear brush switches it to solid even when the colour is unchanged, so
  // assigning a colour always makes the brush paint.
  if (Value == FColor && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}
HBRUSH TBrush::GetHandle() {
  if (!FHandle) {
    LOGBRUSH lb;
    lb.lbColor = ColorToRGB(FColor);
    if (FStyle == bsSolid) {
      lb.lbStyle = BS_SOLID;
    } else if (FStyle == bsClear) {
      lb.lbStyle = BS_NULL;
    } else {
      lb.lbStyle = BS_HATCHED;
      // The hatch index is FStyle - bsHorizontal, so hatch styles must follow bsHorizontal in the
      // enumeration, in the order of the hatch codes.
      lb.lbHatch = static_cast<std::uintptr_t>(FStyle - bsHorizontal);
    }
    FHandle = FHandles.Get(TBrushLook{lb.lbStyle, lb.lbColor, lb.lbHatch}, [&] { return CreateBrushIndirect(&lb); });
  }
  return FHandle;
}
