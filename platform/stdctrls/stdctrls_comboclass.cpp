// The "COMBOBOX" window class: a selection field (an "EDIT" child for
// CBS_DROPDOWN and CBS_SIMPLE) with a "LISTBOX" that drops down in a popup
// window (or stays below the field for CBS_SIMPLE), the CB_* messages and
// the CBN_* notifications. Owner-drawn combos (CBS_OWNERDRAWFIXED,
// CBS_OWNERDRAWVARIABLE) have their parent draw the field and the items
// (WM_DRAWITEM) and tell their heights (WM_MEASUREITEM), as from the combo.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/rtl/codepages.h"
#include "platform/graphics/graphics_color.h"
#include "platform/stdctrls/stdctrls_internal.h"
#include "platform/windows/winkernel.h"

namespace {

// Implements the combo box window class, keeping one TComboState per window in a thread-local map
// keyed by HWND. The state is created at WM_NCCREATE and erased at WM_NCDESTROY. ComboProc passes
// most CB_* messages straight to the LISTBOX child, and SelectItem keeps the field (the edit's
// text, or the painted item) in step with the list's selection. Dropping is a modal span: ShowDrop
// sizes and shows the popup list and captures the mouse to the combo, so moves and releases are
// hit-tested against the list. CloseDrop ends that span, restores or commits the choice, and sends
// CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP, then CBN_SELCHANGE when the choice changed.
// The edit child is subclassed so that list keys reach Navigate before the edit sees them.
struct TComboState {
  HWND Wnd = nullptr;
  HWND Edit = nullptr;
  HWND List = nullptr;
  HFONT Font = nullptr;
  // True from ShowDrop to CloseDrop; while it is set the combo holds the mouse capture and
  // WM_GETDLGCODE asks for all keys.
  bool Dropped = false;
  int FieldHeight = 0;  // 0: from the font
  // 0 means the list is as wide as the combo; ShowDrop and CB_GETDROPPEDWIDTH use the larger of
  // this and the combo's window width.
  int DroppedWidth = 0;
  // The selection when the list opened; a cancelled drop restores it, and a committed one compares
  // against it to decide on CBN_SELCHANGE.
  int SelBeforeDrop = -1;
  bool SettingEditText = false;  // our own WM_SETTEXT to the edit is not the user's
  // Set by the press that opens the list, cleared on release or by CloseDrop; Paint draws the
  // button pushed while it is set and GetComboBoxInfo reports it.
  bool ButtonDown = false;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(Wnd, GWL_STYLE)); }
  // The low two style bits choose simple, drop-down or drop-down list; the style is read live on
  // every call, not cached.
  DWORD Kind() const { return Style() & 0x3; }
  bool Simple() const { return Kind() == CBS_SIMPLE; }
  bool DropList() const { return Kind() == CBS_DROPDOWNLIST; }
  bool OwnerDraw() const { return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
  UINT Id() const { return static_cast<UINT>(GetWindowLongA(Wnd, GWL_ID)); }
};

// Thread-local, so a combo is only found on the thread that created it; elsewhere StateOf returns
// null and ComboProc falls back to DefWindowProcA.
thread_local std::map<HWND, std::unique_ptr<TComboState>> States;

// Null for windows with no state, such as messages that arrive before WM_NCCREATE or after
// WM_NCDESTROY.
TComboState* StateOf(HWND h) {
  auto it = States.find(h);
  return it == States.end() ? nullptr : it->second.get();
}

// An explicit FieldHeight wins; otherwise the font's line height plus 2, e.g. a 13-pixel line
// gives 15. Drop-down kinds size their window to this plus 6.
int Field(const TComboState& c) {
  return c.FieldHeight > 0 ? c.FieldHeight : stdctl::TMeasure(c.Font).LineHeight() + 2;
}
int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }
// A drop-down combo draws the sunken 3-D border of an edit around its field
// and button; a simple one leaves it to its edit and list.
int Border(const TComboState& c) { return c.Simple() ? 0 : GetSystemMetrics(SM_CXEDGE); }

// Simple combos have no button (empty rect). Otherwise the button is a scroll-bar-wide strip at
// the right inside the border, and its left edge is clamped so a narrow combo never pushes it past
// the inner left edge.
RECT ButtonRect(const TComboState& c) {
  if (c.Simple()) return RECT{};
  RECT r;
  GetClientRect(c.Wnd, &r);
  InflateRect(&r, -Border(c), -Border(c));
  r.left = std::max(r.left, r.right - ButtonWidth());
  return r;
}

LRESULT ToList(const TComboState& c, UINT msg, WPARAM wp, LPARAM lp) { return SendMessageA(c.List, msg, wp, lp); }
// The list's LB_GETCURSEL result, so -1 (LB_ERR) when nothing is selected.
int Cur(const TComboState& c) { return static_cast<int>(ToList(c, LB_GETCURSEL, 0, 0)); }

// The length comes first so the buffer has room for the terminator, which the resize then drops;
// list strings are treated as UTF-8. A negative length (bad index) gives an empty string.
WideString ItemText(const TComboState& c, int i) {
  LRESULT n = ToList(c, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  if (n < 0) return {};
  AnsiString s(static_cast<std::size_t>(n) + 1, '\0');
  ToList(c, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<std::size_t>(n));
  return Utf8ToWide(s);
}

// The edit sends EN_CHANGE synchronously from its WM_SETTEXT, so the flag lets the WM_COMMAND
// handler tell this programmatic change from the user's and skip CBN_EDITCHANGE. Afterwards the
// whole text is selected.
void SetEditText(TComboState& c, const AnsiString& s) {
  if (!c.Edit) return;
  c.SettingEditText = true;
  SetWindowTextA(c.Edit, s.c_str());
  c.SettingEditText = false;
  SendMessageA(c.Edit, EM_SETSEL, 0, -1);
}

// Simple: a top strip Field+4 high, capped at the client height. Drop-down kinds: the area inside
// the border and left of the button.
RECT FieldRect(const TComboState& c) {
  RECT r;
  GetClientRect(c.Wnd, &r);
  if (c.Simple()) {
    r.bottom = std::min<LONG>(r.bottom, Field(c) + 4);
    return r;
  }
  InflateRect(&r, -Border(c), -Border(c));
  r.right = std::max(r.left, r.right - ButtonWidth());
  return r;
}

// Places the edit inside the field, and for a simple combo the list fills the client area below
// the field; a popup list is positioned only by ShowDrop.
void Layout(TComboState& c) {
  RECT f = FieldRect(c);
  const int in = c.Simple() ? 2 : 1;  // inside the border
  if (c.Edit)
    MoveWindow(c.Edit, f.left + in, f.top + in, std::max<LONG>(0, f.right - f.left - in - 1),
               std::max<LONG>(0, f.bottom - f.top - 2 * in), TRUE);
  if (c.Simple()) {
    RECT r;
    GetClientRect(c.Wnd, &r);
    MoveWindow(c.List, 0, f.bottom, r.right, std::max<LONG>(0, r.bottom - f.bottom), TRUE);
  }
}

// Selects item i (-1: none) as the user would see it: the field shows it.
void SelectItem(TComboState& c, int i) {
  // LB_SETCURSEL with -1 clears the selection. The edit's text is only replaced for a real item;
  // CB_SETCURSEL clears it separately.
  ToList(c, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  if (c.Edit && i >= 0) SetEditText(c, WideToUtf8(ItemText(c, i)));
  InvalidateRect(c.Wnd, nullptr, TRUE);
}

// Does nothing when already dropped or for a simple combo, whose list is always shown.
void ShowDrop(TComboState& c) {
  if (c.Dropped || c.Simple()) return;
  stdctl::NotifyParent(c.Wnd, CBN_DROPDOWN);  // the parent may fill or size the list now
  // The parent's CBN_DROPDOWN handler may have destroyed the combo; stop before touching its
  // windows.
  if (!IsWindow(c.Wnd)) return;
  c.SelBeforeDrop = Cur(c);
  RECT wr;
  GetWindowRect(c.Wnd, &wr);
  int count = static_cast<int>(ToList(c, LB_GETCOUNT, 0, 0));
  int ih = static_cast<int>(ToList(c, LB_GETITEMHEIGHT, 0, 0));
  int width = std::max<int>(c.DroppedWidth, wr.right - wr.left);
  RECT lr;
  GetWindowRect(c.List, &lr);
  // The list keeps a height its owner gave it; otherwise up to 8 items.
  int height = lr.bottom - lr.top > 2 ? lr.bottom - lr.top : std::max(1, std::min(count, 8)) * ih + 2;
  // Example for the default height: 20 items of height 16 give min(20,8)*16+2 = 130 pixels, and an
  // empty list gives 18. The list goes in screen coordinates just under the combo, topmost and
  // without activation, so focus stays in the combo or its edit.
  SetWindowPos(c.List, HWND_TOPMOST, wr.left, wr.bottom, width, height, SWP_NOACTIVATE);
  // The list scrolled while it had no size: it opens at the top with the
  // current item in view.
  ToList(c, LB_SETTOPINDEX, 0, 0);
  if (c.SelBeforeDrop >= 0) ToList(c, LB_SETCARETINDEX, static_cast<WPARAM>(c.SelBeforeDrop), 0);
  ShowWindow(c.List, SW_SHOWNOACTIVATE);
  c.Dropped = true;
  // With the capture, every mouse message comes to the combo, which hit-tests it against the list
  // in WM_MOUSEMOVE and WM_LBUTTONUP and cancels on a press outside.
  SetCapture(c.Wnd);
  InvalidateRect(c.Wnd, nullptr, TRUE);
}

// Closes the list; with Ok the highlighted item is the choice, otherwise the
// selection from before the drop comes back.
void CloseDrop(TComboState& c, bool ok) {
  if (!c.Dropped) return;
  // Cleared before ReleaseCapture, because that sends WM_CAPTURECHANGED, and its handler would
  // otherwise call CloseDrop again.
  c.Dropped = false;
  c.ButtonDown = false;
  ShowWindow(c.List, SW_HIDE);
  if (GetCapture() == c.Wnd) ReleaseCapture();
  // The highlighted item is read after hiding but before any restore, so a commit can compare it
  // with SelBeforeDrop.
  int now = Cur(c);
  if (!ok && now != c.SelBeforeDrop) SelectItem(c, c.SelBeforeDrop);
  stdctl::NotifyParent(c.Wnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  stdctl::NotifyParent(c.Wnd, CBN_CLOSEUP);
  // The order on commit is CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE, and the last only when
  // the item differs from the one before the drop; reselecting also updates the edit's text.
  if (ok && now != c.SelBeforeDrop) {
    SelectItem(c, now);
    stdctl::NotifyParent(c.Wnd, CBN_SELCHANGE);
  }
  InvalidateRect(c.Wnd, nullptr, TRUE);
}

// Keyboard moves through the items; closed, each move is a selection change.
bool Navigate(TComboState& c, WORD vk) {
  bool alt = GetKeyState(VK_MENU) < 0;
  // F4 or Alt+Up/Down toggles the list, and closing this way commits the highlighted item.
  if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (c.Dropped) CloseDrop(c, true);
    else ShowDrop(c);
    return true;
  }
  // Enter commits and Escape cancels only while dropped; when closed they reach the default case
  // and return false, so the dialog can use them.
  if (c.Dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    CloseDrop(c, vk == VK_RETURN);
    return true;
  }
  int count = static_cast<int>(ToList(c, LB_GETCOUNT, 0, 0));
  // With an empty list, Up and Down are swallowed and other keys are left unhandled.
  if (count == 0) return vk == VK_UP || vk == VK_DOWN;
  int cur = Cur(c), to;
  switch (vk) {
    // With no selection, both Up and Down go to the first item.
    case VK_UP: to = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: to = cur < 0 ? 0 : cur + 1; break;
    // Page keys move 8 items, the same count as the default drop height.
    case VK_PRIOR: to = cur - 8; break;
    case VK_NEXT: to = cur + 8; break;
    case VK_HOME:
      if (c.Edit) return false;  // the edit moves its caret
      to = 0;
      break;
    case VK_END:
      if (c.Edit) return false;
      to = count - 1;
      break;
    default: return false;
  }
  // The target is clamped into the list, e.g. cur 3 with Page Up gives -5 and becomes 0. Every
  // move to a different item selects it and sends CBN_SELCHANGE, dropped or not.
  to = std::clamp(to, 0, count - 1);
  if (to != cur) {
    SelectItem(c, to);
    stdctl::NotifyParent(c.Wnd, CBN_SELCHANGE);
  }
  return true;
}

// The parent draws the field's item (Cur, or -1 for none).
void DrawField(TComboState& c, HDC dc, const RECT& item, bool focused, bool enabled) {
  HWND parent = GetParent(c.Wnd);
  if (!parent) return;
  int cur = Cur(c);
  // The field counts as selected and focused only when the caller passes focused, which Paint does
  // only for a focused combo whose list is closed.
  UINT state = ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
  UINT_PTR data = cur >= 0 ? static_cast<UINT_PTR>(ToList(c, LB_GETITEMDATA, static_cast<WPARAM>(cur), 0)) : 0;
  // itemID is Cur cast to UINT, so "no item" reaches the parent as the all-ones value of -1.
  DRAWITEMSTRUCT dis{ODT_COMBOBOX, c.Id(), static_cast<UINT>(cur), ODA_DRAWENTIRE, state, c.Wnd, dc, item, data};
  // The parent may select objects or change colours in dc; restoring the DC keeps those changes
  // out of the button drawn afterwards.
  int saved = SaveDC(dc);
  SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  RestoreDC(dc, saved);
}

// The list's owner-draw requests go to the combo's parent as the combo's.
LRESULT ForwardOwnerDraw(TComboState& c, UINT msg, LPARAM lp) {
  // The list's owner-draw messages arrive here because the combo is the list's parent or owner;
  // without a parent, or with a null struct pointer, nothing is forwarded and 0 is returned.
  HWND parent = GetParent(c.Wnd);
  if (!parent || !lp) return 0;
  if (msg == WM_DRAWITEM) {
    // The draw struct is copied, so the list's struct is left as it was. The measure struct below
    // is edited in place, so the parent's itemHeight reaches the list.
    DRAWITEMSTRUCT dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = c.Id();
    dis.hwndItem = c.Wnd;
    return SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  }
  auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
  mis->CtlType = ODT_COMBOBOX;
  mis->CtlID = c.Id();
  return SendMessageA(parent, WM_MEASUREITEM, mis->CtlID, lp);
}

// A fixed owner-drawn combo asks once for the field's height (item -1) and
// once for the items' (item 0).
void MeasureFixed(TComboState& c) {
  // Only CBS_OWNERDRAWFIXED combos with a parent are measured; variable ones are asked per item
  // through ForwardOwnerDraw.
  HWND parent = GetParent(c.Wnd);
  if (!parent || !(c.Style() & CBS_OWNERDRAWFIXED)) return;
  const int line = stdctl::TMeasure(c.Font).LineHeight();
  // Each question is sent with the font's line height as the default itemHeight.
  MEASUREITEMSTRUCT mis{ODT_COMBOBOX, c.Id(), static_cast<UINT>(-1), 0, static_cast<UINT>(line), 0};
  SendMessageA(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  // Answers are clamped to 1..255, e.g. 0 becomes 1 and 300 becomes 255; the field height then
  // drives Field() and the window height.
  c.FieldHeight = std::clamp(static_cast<int>(mis.itemHeight), 1, 255);
  mis.itemID = 0;
  mis.itemHeight = static_cast<UINT>(line);
  SendMessageA(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  ToList(c, LB_SETITEMHEIGHT, 0, std::clamp(static_cast<int>(mis.itemHeight), 1, 255));
}

// Paints into the DC passed in wp when there is one, otherwise within BeginPaint/EndPaint;
// EndPaint runs only for a DC it began itself.
void Paint(TComboState& c, HDC given) {
  PAINTSTRUCT ps{};
  HDC dc = given ? given : BeginPaint(c.Wnd, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(c.Wnd, &client);
  bool enabled = IsWindowEnabled(c.Wnd);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HBRUSH bg = nullptr;
  // The parent picks the field's brush through WM_CTLCOLOREDIT and may set text and background
  // colours on dc; a null answer falls back to the window colour.
  if (HWND parent = GetParent(c.Wnd))
    bg = reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(c.Wnd)));
  if (!bg) bg = GetSysColorBrush(COLOR_WINDOW);
  // Only the field is filled; WM_ERASEBKGND does no erasing, the edit child and a simple combo's
  // list cover the rest, and the button is drawn over its strip.
  RECT f = FieldRect(c);
  FillRect(dc, &f, bg);
  if (!c.Simple()) {
    RECT edge = client;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  }
  const int in = c.Simple() ? 2 : 1;  // the item's room inside the border
  // An owner-drawn drop-down list has its parent draw the field; for the other kinds the edit
  // child shows the text.
  if (c.DropList() && c.OwnerDraw()) {
    RECT item{f.left + in, f.top + in, f.right - 1, f.bottom - in};
    DrawField(c, dc, item, GetFocus() == c.Wnd && !c.Dropped, enabled);
  } else if (c.DropList()) {
    RECT item{f.left + in, f.top + in, f.right - 1, f.bottom - in};
    bool focused = GetFocus() == c.Wnd && !c.Dropped;
    if (focused) FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Disabled text is grey, a focused closed field uses highlight text, and otherwise the colour
    // left by the parent's WM_CTLCOLOREDIT is used.
    SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor(dc));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, stdctl::ControlFont(c.Font));
    WideString t = Cur(c) >= 0 ? ItemText(c, Cur(c)) : WideString();
    RECT tr{item.left + 1, item.top, item.right, item.bottom};
    DrawTextW(dc, t.data(), static_cast<int>(t.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
    if (focused) DrawFocusRect(dc, &item);
  }
  if (!c.Simple()) {
    RECT b = ButtonRect(c);
    DrawFrameControl(dc, &b, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (c.ButtonDown ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  }
  if (!given) EndPaint(c.Wnd, &ps);
}

// The edit child: keys that work the list go to the combo first.
TWindowProc SubclassEdit(HWND combo, HWND edit) {
  // The new procedure looks up the combo's state on every message, so it adds nothing once the
  // combo's state is gone; all other messages go to the previous procedure, which is also
  // returned.
  TWindowProc old = GetWindowProc(edit);
  SetWindowProc(edit, [combo, old](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    // Keys that Navigate takes never reach the edit: Up and Down change the item instead of moving
    // the caret, while Home and End stay with the edit.
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN)
      if (TComboState* c = StateOf(combo); c && Navigate(*c, static_cast<WORD>(wp))) return 0;
    if (m == WM_CHAR && (wp == VK_RETURN || wp == VK_ESCAPE))
      if (TComboState* c = StateOf(combo); c && c->Dropped) return 0;
    // Losing focus from the edit cancels an open list, as the combo's own WM_KILLFOCUS does.
    if (m == WM_KILLFOCUS)
      if (TComboState* c = StateOf(combo); c && c->Dropped) CloseDrop(*c, false);
    return CallWindowProc(old, h, m, wp, lp);
  });
  return old;
}

LRESULT ComboProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The state exists before WM_CREATE and every later message, so StateOf finds it from here on.
  if (msg == WM_NCCREATE) {
    auto st = std::make_unique<TComboState>();
    st->Wnd = h;
    States[h] = std::move(st);
    return DefWindowProcA(h, msg, wp, lp);
  }
  TComboState* cs = StateOf(h);
  if (!cs) return DefWindowProcA(h, msg, wp, lp);
  TComboState& c = *cs;
  switch (msg) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lp);
      DWORD style = c.Style();
      // CBS_SIMPLE and CBS_DROPDOWN get an edit, whose initial text is the window name.
      if (!c.DropList()) {
        DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        // The edit has id 1001 and a simple list has id 1000, but WM_COMMAND recognises the
        // children by HWND, not by id.
        c.Edit = CreateWindowExA(0, "EDIT", create ? create->lpszName : "", es, 0, 0, 0, 0, h, 1001, nullptr, nullptr);
        SubclassEdit(h, c.Edit);
      }
      // Sorting and owner-draw map onto the list's styles. Only the simple list gets LBS_NOTIFY;
      // picking from the popup list goes through the combo's captured mouse messages instead.
      DWORD ls = WS_VSCROLL | (style & CBS_SORT ? LBS_SORT : 0) | (style & CBS_OWNERDRAWFIXED ? LBS_OWNERDRAWFIXED : 0) |
                 (style & CBS_OWNERDRAWVARIABLE ? LBS_OWNERDRAWVARIABLE : 0);
      if (c.Simple())
        c.List = CreateWindowExA(0, "LISTBOX", "", ls | WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 0, 0, h, 1000, nullptr, nullptr);
      else
        c.List = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "LISTBOX", "",
                                 ls | WS_POPUP | WS_BORDER, 0, 0, 0, 0, h, 0, nullptr, nullptr);
      // Returning -1 from WM_CREATE fails the combo's creation.
      if (!c.List) return -1;
      MeasureFixed(c);
      // Drop-down kinds take their height from the field, whatever height the caller asked for.
      if (!c.Simple() && create) SetWindowPos(h, nullptr, 0, 0, create->cx, Field(c) + 6, SWP_NOMOVE | SWP_NOZORDER);
      Layout(c);
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      // The field has a fixed height; the list drops below it.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      // Any resize of a drop-down kind is forced to Field+6, e.g. 21 for a 15-pixel field; the
      // width is kept. Simple combos keep the requested height.
      if (pos && !c.Simple() && !(pos->flags & SWP_NOSIZE)) pos->cy = Field(c) + 6;
      return DefWindowProcA(h, msg, wp, lp);
    }
    case WM_NCDESTROY:
      // The popup list is not a child window, so it has to be destroyed explicitly; a simple list
      // may already be gone, hence the IsWindow check.
      if (c.List && IsWindow(c.List)) DestroyWindow(c.List);
      // Erasing frees the state, so c must not be used after this line.
      States.erase(h);
      return DefWindowProcA(h, msg, wp, lp);
    case WM_SIZE:
      Layout(c);
      return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      return ForwardOwnerDraw(c, msg, lp);
    case WM_PAINT:
      Paint(c, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      if (c.Edit) EnableWindow(c.Edit, wp != 0);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      // The font handle is only stored, not owned; it is passed on to the children, and the height
      // is reapplied because Field() depends on the font unless an explicit height is set.
      c.Font = reinterpret_cast<HFONT>(wp);
      if (c.Edit) SendMessageA(c.Edit, WM_SETFONT, wp, lp);
      SendMessageA(c.List, WM_SETFONT, wp, lp);
      if (!c.Simple()) {
        RECT r;
        GetWindowRect(h, &r);
        SetWindowPos(h, nullptr, 0, 0, r.right - r.left, Field(c) + 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      Layout(c);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c.Font);
    case WM_SETFOCUS:
      // Focus moves on to the edit with all of its text selected, so typing replaces it.
      if (c.Edit) {
        SetFocus(c.Edit);
        SendMessageA(c.Edit, EM_SETSEL, 0, -1);
      }
      InvalidateRect(h, nullptr, FALSE);
      stdctl::NotifyParent(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // WM_SETFOCUS hands focus straight to the edit, so losing focus to the edit must not close
      // the list.
      if (c.Dropped && reinterpret_cast<HWND>(wp) != c.Edit) CloseDrop(c, false);
      InvalidateRect(h, nullptr, FALSE);
      stdctl::NotifyParent(h, CBN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      // While dropped the combo wants every key, so Enter and Escape reach Navigate instead of the
      // dialog.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (c.Dropped ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Navigate(c, static_cast<WORD>(wp))) return 0;
      break;
    case WM_CHAR:
      // In a drop-down list, typing a printable character jumps to an item; control characters are
      // ignored, and WM_CHAR is always consumed.
      if (c.DropList() && wp >= 0x20) {
        // The next item starting with the typed character.
        char utf8[8] = {};
        // The UTF-16 unit becomes UTF-8, and at most 7 bytes are copied into a zero-filled 8-byte
        // buffer, so the string stays terminated.
        AnsiString ch = WideToUtf8(WideString(1, static_cast<char16_t>(wp)));
        std::memcpy(utf8, ch.c_str(), std::min<std::size_t>(ch.size(), 7));
        int i = static_cast<int>(ToList(c, LB_FINDSTRING, static_cast<WPARAM>(Cur(c)), reinterpret_cast<LPARAM>(utf8)));
        if (i >= 0 && i != Cur(c)) {
          SelectItem(c, i);
          stdctl::NotifyParent(h, CBN_SELCHANGE);
        }
      }
      return 0;
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lp);
      WORD code = HIWORD(wp);
      // Only user edits, not SetEditText, produce CBN_EDITUPDATE followed by CBN_EDITCHANGE.
      if (from == c.Edit && code == EN_CHANGE && !c.SettingEditText) {
        stdctl::NotifyParent(h, CBN_EDITUPDATE);
        stdctl::NotifyParent(h, CBN_EDITCHANGE);
      } else if (from == c.List && c.Simple() && code == LBN_SELCHANGE) {
        SelectItem(c, Cur(c));
        stdctl::NotifyParent(h, CBN_SELCHANGE);
      } else if (from == c.List && c.Simple() && code == LBN_DBLCLK) {
        stdctl::NotifyParent(h, CBN_DBLCLK);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // During a drop, a press inside the list is ignored and the release picks the item; a press
      // anywhere else cancels the drop.
      if (c.Dropped) {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(h, &p);
        RECT lr;
        GetWindowRect(c.List, &lr);
        if (p.x >= lr.left && p.x < lr.right && p.y >= lr.top && p.y < lr.bottom) return 0;  // picked on release
        CloseDrop(c, false);
        return 0;
      }
      if (c.Simple()) return 0;
      // The combo takes focus unless it or its edit already has it; WM_SETFOCUS then passes focus
      // on to the edit.
      if (GetFocus() != h && GetFocus() != c.Edit) SetFocus(h);
      RECT f = FieldRect(c);
      // A drop-down list opens on a click anywhere; a drop-down opens only on a click right of the
      // field, i.e. on the button.
      if (c.DropList() || GET_X_LPARAM(lp) >= f.right) {
        c.ButtonDown = true;
        ShowDrop(c);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (!c.Dropped) return 0;
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ClientToScreen(h, &p);
      // Combo client coordinates go through the screen into the list's client coordinates.
      ScreenToClient(c.List, &p);
      LRESULT hit = ToList(c, LB_ITEMFROMPOINT, 0, PointToLParam(p.x, p.y));
      bool inside = HIWORD(hit) == 0;
      // Hovering moves the list's selection directly, with no notification and no field update;
      // CloseDrop(ok) later commits it.
      if (inside && static_cast<int>(LOWORD(hit)) != Cur(c)) ToList(c, LB_SETCURSEL, LOWORD(hit), 0);
      if (msg == WM_LBUTTONUP) {
        // This is the release of the press that opened the list: the button pops up, and the list
        // stays open unless the pointer was dragged onto an item.
        if (c.ButtonDown) {
          c.ButtonDown = false;
          InvalidateRect(h, nullptr, FALSE);
          if (!inside) return 0;  // the press that dropped the list
        }
        if (inside) CloseDrop(c, true);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // lp is the window that gains the capture; losing it to another window cancels the drop.
      if (c.Dropped && reinterpret_cast<HWND>(lp) != h) CloseDrop(c, false);
      return 0;
    case WM_CANCELMODE:
      // CloseDrop does nothing when the list is not open.
      CloseDrop(c, false);
      return 0;
    case WM_SETTEXT: {
      const char* s = lp ? reinterpret_cast<const char*>(lp) : "";
      if (c.Edit) {
        // The edit ends up with the caret after the text and nothing selected: SetEditText selects
        // everything, and EM_SETSEL with -1 then collapses the selection at the caret.
        SetEditText(c, s);
        SendMessageA(c.Edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
        return TRUE;
      }
      // A drop-down list shows an item: the one with this text, if any.
      int i = static_cast<int>(ToList(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lp));
      // Without an exact match i is -1, which clears the selection.
      SelectItem(c, i);
      // Empty text succeeds even with no match; other text that matches no item clears the field
      // and returns CB_ERR.
      return i >= 0 || !*s ? TRUE : CB_ERR;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (c.Edit) return SendMessageA(c.Edit, msg, wp, lp);
      // Without an edit, the text is the current item's, as UTF-8, or empty when none is selected.
      AnsiString s = Cur(c) >= 0 ? WideToUtf8(ItemText(c, Cur(c))) : AnsiString();
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(s.size());
      auto* buf = reinterpret_cast<char*>(lp);
      int n = static_cast<int>(wp);
      if (!buf || n <= 0) return 0;
      // At most n-1 bytes plus a terminator are copied, e.g. n=4 with "hello" copies "hel" and
      // returns 3.
      int len = std::min<int>(static_cast<int>(s.size()), n - 1);
      std::memcpy(buf, s.data(), static_cast<std::size_t>(len));
      buf[len] = 0;
      return len;
    }
    // ---- CB_* ----
    case CB_ADDSTRING: return ToList(c, LB_ADDSTRING, wp, lp);
    case CB_INSERTSTRING: return ToList(c, LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING: return ToList(c, LB_DELETESTRING, wp, lp);
    case CB_GETCOUNT: return ToList(c, LB_GETCOUNT, wp, lp);
    case CB_GETLBTEXT: return ToList(c, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN: return ToList(c, LB_GETTEXTLEN, wp, lp);
    case CB_GETITEMDATA: return ToList(c, LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA: return ToList(c, LB_SETITEMDATA, wp, lp);
    case CB_FINDSTRING: return ToList(c, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT: return ToList(c, LB_FINDSTRINGEXACT, wp, lp);
    case CB_RESETCONTENT:
      ToList(c, LB_RESETCONTENT, 0, 0);
      if (c.Edit) SetEditText(c, "");
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case CB_GETCURSEL: return Cur(c);
    case CB_SETCURSEL: {
      // wp is read as signed, so -1 clears. An index at or past the count also clears the
      // selection and returns CB_ERR.
      int i = static_cast<int>(static_cast<std::intptr_t>(wp));
      int count = static_cast<int>(ToList(c, LB_GETCOUNT, 0, 0));
      if (i >= count) i = -1;
      SelectItem(c, i);
      // SelectItem leaves the edit alone for -1, so its text is cleared here.
      if (i < 0 && c.Edit) SetEditText(c, "");
      return i < 0 ? CB_ERR : i;
    }
    case CB_SELECTSTRING: {
      // wp is the start index for a prefix search; the match is selected without sending
      // CBN_SELCHANGE.
      int i = static_cast<int>(ToList(c, LB_FINDSTRING, wp, lp));
      if (i >= 0) SelectItem(c, i);
      return i < 0 ? CB_ERR : i;
    }
    case CB_SHOWDROPDOWN:
      // Closing through CB_SHOWDROPDOWN commits like Enter.
      if (wp) ShowDrop(c);
      else CloseDrop(c, true);
      return TRUE;
    case CB_GETDROPPEDSTATE: return c.Dropped;
    case CB_SETEDITSEL:
      if (!c.Edit) return CB_ERR;
      // The low and high words of lp are the start and end positions, sign-extended so -1 still
      // means -1 to the edit.
      SendMessageA(c.Edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)))),
                   static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp))));
      return TRUE;
    case CB_GETEDITSEL:
      if (!c.Edit) return CB_ERR;
      return SendMessageA(c.Edit, EM_GETSEL, wp, lp);
    case CB_LIMITTEXT:
      if (!c.Edit) return CB_ERR;
      SendMessageA(c.Edit, EM_LIMITTEXT, wp, 0);
      return TRUE;
    case CB_SETITEMHEIGHT:
      // wp -1 sets the field height (0 is rejected) and resizes and relays out the combo; any
      // other wp sets a list item height.
      if (static_cast<int>(static_cast<std::intptr_t>(wp)) == -1) {
        if (LOWORD(static_cast<std::uintptr_t>(lp)) == 0) return CB_ERR;
        c.FieldHeight = LOWORD(static_cast<std::uintptr_t>(lp));
        RECT r;
        GetWindowRect(h, &r);
        SetWindowPos(h, nullptr, 0, 0, r.right - r.left, Field(c) + 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Layout(c);
        return 0;
      }
      return ToList(c, LB_SETITEMHEIGHT, wp, lp);
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(static_cast<std::intptr_t>(wp)) == -1) return Field(c);
      return ToList(c, LB_GETITEMHEIGHT, wp, 0);
    case CB_SETDROPPEDWIDTH:
      // The new width takes effect at the next drop.
      c.DroppedWidth = static_cast<int>(wp);
      return c.DroppedWidth;
    case CB_GETDROPPEDWIDTH: {
      RECT r;
      GetWindowRect(h, &r);
      return std::max<int>(c.DroppedWidth, r.right - r.left);
    }
  }
  return DefWindowProcA(h, msg, wp, lp);
}

}  // namespace

// Fails for a window without combo state on this thread. hwndItem is null for a drop-down list;
// both rects are in combo client coordinates, and the button rect is empty for a simple combo.
BOOL GetComboBoxInfo(HWND hwndCombo, COMBOBOXINFO* pcbi) {
  TComboState* c = StateOf(hwndCombo);
  if (!c || !pcbi) return FALSE;
  pcbi->hwndCombo = hwndCombo;
  pcbi->hwndItem = c->Edit;
  pcbi->hwndList = c->List;
  pcbi->rcItem = FieldRect(*c);
  pcbi->rcButton = ButtonRect(*c);
  pcbi->stateButton = c->ButtonDown ? 0x0008 : 0;  // STATE_SYSTEM_PRESSED
  return TRUE;
}

namespace stdctl {

void RegisterComboBoxClass() {
  WNDCLASSA existing;
  // If a COMBOBOX class already exists, it is left as it is.
  if (GetClassInfoA(nullptr, "COMBOBOX", &existing)) return;
  TWindowClass c;
  c.Name = "COMBOBOX";
  // CS_DBLCLKS delivers WM_LBUTTONDBLCLK, which ComboProc handles like a press.
  c.Style = CS_DBLCLKS;
  c.Proc = ComboProc;
  c.Cursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  RegisterWindowClass(c);
}

}  // namespace stdctl
