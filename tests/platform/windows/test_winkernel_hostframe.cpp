// The window manager's frame round captioned top-level windows is part of
// their rectangle; owners change through GWL_HWNDPARENT; a scroll bar that
// goes away leaves its room to be painted.
#include "platform/windows/winhostframe.h"
#include "tests/platform/windows/test_winkernel_support.h"

namespace {

using HostFrameTest = KernelTest;

RECT ClientOf(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  return c;
}

TEST_F(HostFrameTest, FrameIsInsideTheWindowRectangle) {
  const RECT frame{2, 22, 3, 4};
  struct TCase {
    const char* Name;
    DWORD Style;
    RECT After;  // the window's rectangle once the frame is known
  } cases[] = {
      // A sizeable window keeps its outer rectangle, its client area gives.
      {"sizeable", WS_OVERLAPPEDWINDOW, RECT{10, 20, 410, 320}},
      // A fixed one keeps its client area, laid out for it; the frame grows.
      {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, RECT{10, 20, 415, 346}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetHostFrameExtents();
    HWND h = Top(c.Name, RECT{10, 20, 410, 320}, c.Style | WS_VISIBLE);
    ASSERT_TRUE(IsHostFramed(h));
    Watch({WM_SIZE});
    SetHostFrameExtents(h, frame);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_TRUE(EqualRect(&r, &c.After)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    const RECT client = ClientOf(h);
    EXPECT_EQ(c.After.right - c.After.left - 5, client.right);
    EXPECT_EQ(c.After.bottom - c.After.top - 26, client.bottom);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    EXPECT_EQ(c.After.left + 2, o.x);
    EXPECT_EQ(c.After.top + 22, o.y);
    if (c.Style & WS_THICKFRAME) {
      EXPECT_EQ(Lines{std::string(c.Name) + " WM_SIZE"}, Log);
    }
    // The host gives windows it shows later the frame known.
    EXPECT_EQ(frame.top, GetDefaultHostFrameExtents().top);
    DestroyWindow(h);
  }
  // Children and captionless windows have no such frame.
  HWND popup = Top("popup", RECT{0, 0, 50, 50});
  HWND child = Child("child", popup, RECT{0, 0, 10, 10});
  EXPECT_FALSE(IsHostFramed(popup));
  SetHostFrameExtents(child, frame);
  EXPECT_EQ(10, ClientOf(child).right);
  EXPECT_EQ(0, GetHostFrameExtents(popup).top);
}

// A sizeable window whose client area was stated keeps it, whatever frame
// comes and however often; once sized, it keeps its outer rectangle as
// other sizeable windows do.
TEST_F(HostFrameTest, StatedClientAreaIsKeptUntilTheWindowIsSized) {
  ResetHostFrameExtents();
  HWND h = Top("stated", RECT{10, 20, 410, 320}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetHostFrameKeepsClient(h, true);
  RECT r;
  for (const RECT& frame : {RECT{2, 22, 3, 4}, RECT{1, 37, 1, 1}}) {
    SetHostFrameExtents(h, frame);
    EXPECT_EQ(400, ClientOf(h).right);
    EXPECT_EQ(300, ClientOf(h).bottom);
    GetWindowRect(h, &r);
    const RECT want{10, 20, 410 + frame.left + frame.right, 320 + frame.top + frame.bottom};
    EXPECT_TRUE(EqualRect(&r, &want)) << r.right << "," << r.bottom;
  }
  // Moved, it still keeps it.
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetHostFrameExtents(h, RECT{5, 29, 5, 5});
  EXPECT_EQ(300, ClientOf(h).bottom);
  SetWindowPos(h, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
  SetHostFrameExtents(h, RECT{1, 20, 1, 5});
  GetWindowRect(h, &r);
  EXPECT_EQ(500, r.right - r.left);
  EXPECT_EQ(400, r.bottom - r.top);
  EXPECT_EQ(375, ClientOf(h).bottom);
}

// A fixed window placed centred stays centred whatever frame it gets,
// once or again (a dialog's frame may differ from the widths it was shown
// with); once moved it keeps its top-left corner instead.
TEST_F(HostFrameTest, CentredWindowKeepsItsCentreUntilMoved) {
  ResetHostFrameExtents();
  HWND h = Top("centred", RECT{100, 100, 400, 300}, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  SetHostFrameKeepsCentre(h, true);
  RECT r;
  for (const RECT& frame : {RECT{1, 21, 1, 5}, RECT{1, 21, 1, 1}}) {
    SetHostFrameExtents(h, frame);
    GetWindowRect(h, &r);
    EXPECT_EQ(500, r.left + r.right);
    EXPECT_EQ(400, r.top + r.bottom);
    EXPECT_EQ(300, ClientOf(h).right);
  }
  SetWindowPos(h, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetHostFrameExtents(h, RECT{4, 30, 4, 4});
  GetWindowRect(h, &r);
  EXPECT_EQ(10, r.left);
  EXPECT_EQ(10, r.top);
}

// A menu bar sits inside the frame: the window's non-client room holds both.
TEST_F(HostFrameTest, NonClientRoomIsTakenInsideTheFrame) {
  HWND h = Top("menu", RECT{0, 0, 300, 200}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  RECT given{};
  Handlers[h] = [&](UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    if (m != WM_NCCALCSIZE || w) return std::nullopt;
    auto* r = reinterpret_cast<RECT*>(l);
    given = *r;
    r->top += 20;
    return 0;
  };
  SetHostFrameExtents(h, RECT{1, 21, 1, 1});
  EXPECT_EQ(1, given.left);
  EXPECT_EQ(21, given.top);
  EXPECT_EQ(299, given.right);
  EXPECT_EQ(199, given.bottom);
  EXPECT_EQ(200 - 21 - 1 - 20, ClientOf(h).bottom);
}

TEST_F(HostFrameTest, OwnerChangesThroughTheParentSlot) {
  HWND owner = Top("owner", RECT{0, 0, 100, 100}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND inner = Child("inner", owner, RECT{0, 0, 10, 10});
  HWND box = Top("box", RECT{0, 0, 50, 50}, WS_POPUP | WS_CAPTION);
  EXPECT_EQ(0, SetWindowLongPtrA(box, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(inner)));
  EXPECT_EQ(owner, GetWindow(box, GW_OWNER));  // a child's top-level window owns
  // A window cannot own what owns it, nor can a child be given an owner.
  EXPECT_EQ(0, SetWindowLongPtrA(owner, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(box)));
  EXPECT_EQ(nullptr, GetWindow(owner, GW_OWNER));
  EXPECT_EQ(0, SetWindowLongPtrA(inner, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(box)));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(owner), SetWindowLongPtrA(box, GWL_HWNDPARENT, 0));
  EXPECT_EQ(nullptr, GetWindow(box, GW_OWNER));
}

// The room a scroll bar leaves when it goes is painted anew.
TEST_F(HostFrameTest, HiddenScrollBarLeavesItsRoomToPaint) {
  HWND h = Top("bars", RECT{0, 0, 200, 100}, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
  ShowScrollBar(h, SB_BOTH, TRUE);
  PumpUntilIdle();
  const RECT before = ClientOf(h);
  ShowScrollBar(h, SB_VERT, FALSE);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(h, &update, FALSE));
  EXPECT_EQ(before.right, update.left);
  EXPECT_EQ(200, update.right);
  PumpUntilIdle();
  ShowScrollBar(h, SB_HORZ, FALSE);
  ASSERT_TRUE(GetUpdateRect(h, &update, FALSE));
  EXPECT_EQ(before.bottom, update.top);
  EXPECT_EQ(100, update.bottom);
}

}  // namespace
