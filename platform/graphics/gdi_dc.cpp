// Device contexts: creation, selection, saved states, mapping modes and
// drawing attributes.
#include <atomic>

#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/gdi_vector.h"

using namespace gdi;

// ---- Device contexts ------------------------------------------------------
namespace {
// Each context gets its own 1 x 1 default bitmap, selected at creation and marked stock;
// RetainState then takes the context's references on the bitmap, pen, brush and font, so DeleteDC
// can release them as one state.
HDC NewDC(bool screen) {
  HDC dc = new HDC__;
  dc->Screen = screen;
  dc->DefaultBitmap = NewBitmap(1, 1, !screen);
  dc->DefaultBitmap->Stock = true;  // owned by the context
  dc->S.Bitmap = dc->DefaultBitmap;
  dc->S.Pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->S.Brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->S.Font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  RetainState(dc->S);
  dc->DefaultBitmap->SelectedIn = dc;
  RegisterDC(dc);
  return dc;
}
// Every entry point passes its handle through this, so a deleted or unregistered context yields
// that function's failure value instead of being dereferenced.
HDC Valid(HDC dc) { return IsLiveDC(dc) ? dc : nullptr; }
}  // namespace

// The argument is ignored: each compatible context starts as a non-screen context with its own
// default bitmap.
HDC CreateCompatibleDC(HDC) { return NewDC(false); }
namespace {
// Atomics let the hooks be installed while another thread is in GetDC or ReleaseDC; each call
// loads its hook once and uses that copy.
std::atomic<TWindowDCHook> gWindowDC{nullptr};
std::atomic<TWindowDCReleaseHook> gWindowDCRelease{nullptr};
}  // namespace
void SetBitmapShared(HBITMAP bitmap) {
  if (auto* b = static_cast<HBITMAP>(AsObj(bitmap)); b && b->Kind == OBJ_BITMAP) b->Shared = true;
}

void SetWindowDCHooks(TWindowDCHook get, TWindowDCReleaseHook release) {
  gWindowDC.store(get);
  gWindowDCRelease.store(release);
}
HDC GetDC(HWND wnd) {
  TWindowDCHook hook = gWindowDC.load();
  // Without a window or an installed hook, a fresh screen context is returned, and ReleaseDC
  // without a window then deletes it.
  if (wnd && hook) return hook(wnd);
  return NewDC(true);
}
int ReleaseDC(HWND wnd, HDC dc) {
  TWindowDCReleaseHook hook = gWindowDCRelease.load();
  if (wnd && hook) return hook(wnd, dc);
  return DeleteDC(dc);
}

BOOL DeleteDC(HDC dc) {
  // Unregistering first makes Valid reject this handle from here on. The painter is ended before
  // any state is released, and the current bitmap's SelectedIn is cleared so another context can
  // select it.
  if (!Valid(dc)) return FALSE;
  UnregisterDC(dc);
  EndPainter(dc);
  if (dc->Vector) FreeVectorDevice(dc);
  if (dc->S.Bitmap && dc->S.Bitmap->SelectedIn == dc) dc->S.Bitmap->SelectedIn = nullptr;
  for (auto& s : dc->Saved) ReleaseState(s);
  ReleaseState(dc->S);
  // The default bitmap loses its stock mark and is flagged deleted. It is destroyed here only when
  // its reference count is zero or less; otherwise it stays flagged while something still holds
  // it.
  HBITMAP def = dc->DefaultBitmap;
  def->Stock = false;
  def->Deleted = true;
  if (def->Refs <= 0) Destroy(def);
  delete dc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
  if (!Valid(dc)) return nullptr;
  TGdiObj* o = AsObj(obj);
  if (!o) return nullptr;
  TDCState& s = dc->S;
  // The new object is retained before the old one is released, so reselecting the object already
  // in the slot never drops its count to zero in between. The old handle that is returned no
  // longer carries this context's reference.
  auto swap = [&](auto*& slot, auto* value) -> HGDIOBJ {
    auto* old = slot;
    Retain(value);
    slot = value;
    HGDIOBJ result = old;
    Release(old);
    return result;
  };
  switch (o->Kind) {
    case OBJ_PEN: return swap(s.Pen, static_cast<HPEN>(o));
    case OBJ_BRUSH: return swap(s.Brush, static_cast<HBRUSH>(o));
    case OBJ_FONT: return swap(s.Font, static_cast<HFONT>(o));
    case OBJ_BITMAP: {
      auto* b = static_cast<HBITMAP>(o);
      // A bitmap can be selected into one context at a time, unless shared.
      if (!b->Shared && b->SelectedIn && b->SelectedIn != dc) return nullptr;
      // Any open painter is ended before the target bitmap changes. The old bitmap is freed from
      // this context only if no other context has claimed it since.
      EndPainter(dc);
      if (s.Bitmap && s.Bitmap->SelectedIn == dc) s.Bitmap->SelectedIn = nullptr;
      if (!b->Shared) b->SelectedIn = dc;
      return swap(s.Bitmap, b);
    }
    case OBJ_REGION:
      // A region is not kept in the state; the integer result of SelectClipRgn comes back packed
      // into the handle.
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(dc, static_cast<HRGN>(o))));
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  if (!Valid(dc)) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->S.Pen;
    case OBJ_BRUSH: return dc->S.Brush;
    case OBJ_FONT: return dc->S.Font;
    case OBJ_BITMAP: return dc->S.Bitmap;
    default: return nullptr;
  }
}

int SaveDC(HDC dc) {
  if (!Valid(dc)) return 0;
  // The copy takes its own references, so objects selected later cannot free what the saved state
  // points at. The result is the new depth: the first save returns 1, the second 2.
  dc->Saved.push_back(dc->S);
  RetainState(dc->Saved.back());
  return static_cast<int>(dc->Saved.size());
}

BOOL RestoreDC(HDC dc, int level) {
  if (!Valid(dc)) return FALSE;
  int n = static_cast<int>(dc->Saved.size());
  // Negative levels count back from the newest save. With three saves, -1 gives 3 and -3 gives 1,
  // while 0, -4 or 4 fail without changing anything.
  if (level < 0) level = n + 1 + level;
  if (level < 1 || level > n) return FALSE;
  // The target is retained before the loop releases entries level-1 through n-1, so its objects
  // outlive that release. With n = 3 and level 2, entries 1 and 2 are dropped and one save
  // remains.
  TDCState target = dc->Saved[static_cast<std::size_t>(level - 1)];
  RetainState(target);
  for (int i = level - 1; i < n; ++i) ReleaseState(dc->Saved[static_cast<std::size_t>(i)]);
  dc->Saved.resize(static_cast<std::size_t>(level - 1));
  // The saved bitmap comes back only if it is not in another context now.
  if (target.Bitmap != dc->S.Bitmap) {
    EndPainter(dc);
    // If the saved bitmap is now held by another context, the current bitmap stays selected and
    // the references are swapped to match.
    if (!target.Bitmap->Shared && target.Bitmap->SelectedIn && target.Bitmap->SelectedIn != dc) {
      Release(target.Bitmap);
      target.Bitmap = dc->S.Bitmap;
      Retain(target.Bitmap);
    } else {
      if (dc->S.Bitmap->SelectedIn == dc) dc->S.Bitmap->SelectedIn = nullptr;
      if (!target.Bitmap->Shared) target.Bitmap->SelectedIn = dc;
    }
  }
  // The target already holds its own references, so releasing the old current state and then
  // copying the target in leaves every count balanced.
  ReleaseState(dc->S);
  dc->S = target;
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!Valid(dc)) return 0;
  if (dc->Vector) return VectorDeviceCaps(dc, index);
  // Raster contexts report a fixed 96 dots per inch. Sizes in millimetres are pixels times 25.4 /
  // 96, so a width of 960 gives 254.
  RECT b = Bounds(dc);
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return b.right;
    case VERTRES: return b.bottom;
    case HORZSIZE: return MulDiv(b.right, 254, 960);
    case VERTSIZE: return MulDiv(b.bottom, 254, 960);
    // Only a monochrome selected bitmap reports 1 bit per pixel; every other case reports 32.
    case BITSPIXEL: return dc->S.Bitmap && dc->S.Bitmap->Mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case PHYSICALWIDTH: return b.right;
    case PHYSICALHEIGHT: return b.bottom;
    default: return 0;
  }
}

// ---- Mapping modes --------------------------------------------------------
int SetMapMode(HDC dc, int mode) {
  // Out-of-range modes and dead contexts return 0. Fixed modes reset both extents to 1 x 1, so a
  // later switch to a scalable mode starts from 1 x 1 extents.
  if (!Valid(dc) || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->S.MapMode;
  dc->S.MapMode = mode;
  if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
    dc->S.WinExt = SIZE{1, 1};
    dc->S.VpExt = SIZE{1, 1};
  }
  return old;
}
int GetMapMode(HDC dc) { return Valid(dc) ? dc->S.MapMode : 0; }

namespace {
// One helper serves the window, viewport and brush origins through a member pointer; the old value
// is copied out before it is overwritten.
BOOL SetPt(HDC dc, POINT TDCState::*field, int x, int y, POINT* old) {
  if (!Valid(dc)) return FALSE;
  if (old) *old = dc->S.*field;
  dc->S.*field = POINT{x, y};
  return TRUE;
}
// Returns TRUE even when the extent is left unchanged; the old value is reported in either case.
BOOL SetExt(HDC dc, SIZE TDCState::*field, int x, int y, SIZE* old) {
  if (!Valid(dc)) return FALSE;
  if (old) *old = dc->S.*field;
  // Extents only change in the scalable modes, and never to zero.
  if ((dc->S.MapMode == MM_ISOTROPIC || dc->S.MapMode == MM_ANISOTROPIC) && x != 0 && y != 0)
    dc->S.*field = SIZE{x, y};
  return TRUE;
}
}  // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) { return SetPt(dc, &TDCState::WinOrg, x, y, old); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) { return SetPt(dc, &TDCState::VpOrg, x, y, old); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old) {
  // Validity is checked before the current origin is read, because SetPt's own check would come
  // only after that read.
  return Valid(dc) && SetPt(dc, &TDCState::WinOrg, dc->S.WinOrg.x + dx, dc->S.WinOrg.y + dy, old);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old) {
  return Valid(dc) && SetPt(dc, &TDCState::VpOrg, dc->S.VpOrg.x + dx, dc->S.VpOrg.y + dy, old);
}
BOOL GetWindowOrgEx(HDC dc, POINT* p) {
  if (!Valid(dc) || !p) return FALSE;
  *p = dc->S.WinOrg;
  return TRUE;
}
BOOL GetViewportOrgEx(HDC dc, POINT* p) {
  if (!Valid(dc) || !p) return FALSE;
  *p = dc->S.VpOrg;
  return TRUE;
}
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* old) { return SetExt(dc, &TDCState::WinExt, x, y, old); }
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* old) { return SetExt(dc, &TDCState::VpExt, x, y, old); }
BOOL GetWindowExtEx(HDC dc, SIZE* s) {
  if (!Valid(dc) || !s) return FALSE;
  *s = dc->S.WinExt;
  return TRUE;
}
BOOL GetViewportExtEx(HDC dc, SIZE* s) {
  if (!Valid(dc) || !s) return FALSE;
  *s = dc->S.VpExt;
  return TRUE;
}
BOOL DPtoLP(HDC dc, POINT* pts, int count) {
  // A null array is accepted only with a count of zero or less, which converts nothing and returns
  // TRUE.
  if (!Valid(dc) || (!pts && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) pts[i] = ToLog(dc, pts[i].x, pts[i].y);
  return TRUE;
}
BOOL LPtoDP(HDC dc, POINT* pts, int count) {
  if (!Valid(dc) || (!pts && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) pts[i] = ToDev(dc, pts[i].x, pts[i].y);
  return TRUE;
}

// ---- Attributes -----------------------------------------------------------
int SetBkMode(HDC dc, int mode) {
  if (!Valid(dc) || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->S.BkMode;
  dc->S.BkMode = mode;
  return old;
}
int GetBkMode(HDC dc) { return Valid(dc) ? dc->S.BkMode : 0; }
COLORREF SetBkColor(HDC dc, COLORREF c) {
  if (!Valid(dc)) return CLR_INVALID;
  COLORREF old = dc->S.BkColor;
  // Only the low 24 bits, the red, green and blue bytes, are stored, so the old value returned
  // never carries high-byte flags.
  dc->S.BkColor = c & 0xFFFFFF;
  return old;
}
COLORREF GetBkColor(HDC dc) { return Valid(dc) ? dc->S.BkColor : CLR_INVALID; }
COLORREF SetTextColor(HDC dc, COLORREF c) {
  if (!Valid(dc)) return CLR_INVALID;
  COLORREF old = dc->S.TextColor;
  dc->S.TextColor = c & 0xFFFFFF;
  return old;
}
COLORREF GetTextColor(HDC dc) { return Valid(dc) ? dc->S.TextColor : CLR_INVALID; }
UINT SetTextAlign(HDC dc, UINT align) {
  if (!Valid(dc)) return 0xFFFFFFFF;  // GDI_ERROR
  UINT old = dc->S.TextAlign;
  // Any alignment value is stored without checking its flags.
  dc->S.TextAlign = align;
  return old;
}
UINT GetTextAlign(HDC dc) { return Valid(dc) ? dc->S.TextAlign : 0xFFFFFFFF; }
int SetROP2(HDC dc, int mode) {
  if (!Valid(dc) || mode < R2_BLACK || mode > R2_WHITE) return 0;
  int old = dc->S.Rop2;
  dc->S.Rop2 = mode;
  return old;
}
int GetROP2(HDC dc) { return Valid(dc) ? dc->S.Rop2 : 0; }
int SetStretchBltMode(HDC dc, int mode) {
  // Unlike the other mode setters, this one stores any mode value without a range check.
  if (!Valid(dc)) return 0;
  int old = dc->S.StretchMode;
  dc->S.StretchMode = mode;
  return old;
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old) { return SetPt(dc, &TDCState::BrushOrg, x, y, old); }
int SetPolyFillMode(HDC dc, int mode) {
  if (!Valid(dc) || (mode != ALTERNATE && mode != WINDING)) return 0;
  int old = dc->S.PolyFillMode;
  dc->S.PolyFillMode = mode;
  return old;
}
int GetPolyFillMode(HDC dc) { return Valid(dc) ? dc->S.PolyFillMode : 0; }
