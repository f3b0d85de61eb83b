// Window regions (hit testing, the composed picture), minimised windows
// out of the hit test, owned windows staying in front of their owner; OLE
// drop-target registration.
#include "test_winkernel_support.h"

#include "platform/graphics/graphics.h"
#include "platform/windows/winole.h"
#include "platform/windows/winregion.h"

// Each test starts with a white 200x150 form at the origin holding a red child at (10, 20)-(110,
// 80), already pumped so the composed picture is in place.
class RegionTest : public KernelTest {
protected:
  void SetUp() override {
    KernelTest::SetUp();
    form = Top("form", RECT{0, 0, 200, 150});
    child = Child("child", form, RECT{10, 20, 110, 80});
    PaintWith(form, RGB(255, 255, 255));
    PaintWith(child, RGB(255, 0, 0));
    PumpUntilIdle();
  }
  // The WM_PAINT handler fills just the update rectangle with the given color.
  void PaintWith(HWND w, COLORREF color) {
    Handlers[w] = [w, color](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      HBRUSH b = CreateSolidBrush(color);
      FillRect(dc, &ps.rcPaint, b);
      DeleteObject(b);
      EndPaint(w, &ps);
      return 0;
    };
  }
  COLORREF PixelOf(HWND top, int x, int y) { return ComposedPixel(top, x, y); }
  HWND form{}, child{};
};

TEST_F(RegionTest, AChildIsHitAndShownOnlyInsideItsRegion) {
  // The left half of the child (window coordinates).
  EXPECT_EQ(1, SetWindowRgn(child, CreateRectRgn(0, 0, 50, 60), TRUE));
  PumpUntilIdle();
  EXPECT_EQ(child, WindowFromPoint(POINT{20, 30}));
  // x 90 lies within the child's rectangle (10..109) but past x 59, so both the hit and the
  // picture fall to the form.
  EXPECT_EQ(form, WindowFromPoint(POINT{90, 30}));  // inside the rectangle, outside the region
  EXPECT_EQ(RGB(255, 0, 0), PixelOf(form, 20, 30));
  EXPECT_EQ(RGB(255, 255, 255), PixelOf(form, 90, 30));

  // An empty region for GetWindowRgn to copy into.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(ERROR, GetWindowRgn(child, copy));
  EXPECT_TRUE(PtInRegion(copy, 49, 10));
  // The right edge is exclusive: x 49 is inside and x 50 is not.
  EXPECT_FALSE(PtInRegion(copy, 50, 10));
  // A null region removes the shape, after which GetWindowRgn reports ERROR.
  EXPECT_EQ(1, SetWindowRgn(child, nullptr, TRUE));
  EXPECT_EQ(ERROR, GetWindowRgn(child, copy));
  PumpUntilIdle();
  EXPECT_EQ(child, WindowFromPoint(POINT{90, 30}));
  DeleteObject(copy);
  // A handle that names no window gives 0.
  EXPECT_EQ(0, SetWindowRgn(reinterpret_cast<HWND>(0x7FFF0), nullptr, FALSE));
}

TEST_F(RegionTest, AClickOutsideAShapedPopupReachesTheWindowBelow) {
  HWND pop = Top("pop", RECT{20, 20, 40, 40});
  // In window coordinates (22, 22) is (2, 2), inside the triangle. (38, 38) is (18, 18), beyond
  // the diagonal, so that click reaches the child below.
  POINT Tri[] = {{0, 0}, {20, 0}, {0, 20}};  // the upper-left half
  SetWindowRgn(pop, CreatePolygonRgn(Tri, 3, WINDING), TRUE);
  PumpUntilIdle();
  Watch({WM_LBUTTONDOWN});
  TestClick(POINT{22, 22});
  TestClick(POINT{38, 38});
  PumpUntilIdle();
  ASSERT_EQ(2u, Log.size());
  EXPECT_EQ("pop WM_LBUTTONDOWN", Log[0]);
  EXPECT_EQ("child WM_LBUTTONDOWN", Log[1]);
  DestroyWindow(pop);  // frees the region with the window
}

// A minimised window keeps its rectangle, but the pointer over that place
// is over the window below.
TEST_F(RegionTest, AMinimisedWindowIsNotUnderThePointer) {
  HWND pop = Top("pop", RECT{20, 20, 60, 60});
  PumpUntilIdle();
  ASSERT_EQ(pop, WindowFromPoint(POINT{30, 30}));
  ShowWindow(pop, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(pop));
  // Minimised, the popup is skipped, and the child under it is found.
  EXPECT_EQ(child, WindowFromPoint(POINT{30, 30}));
  Watch({WM_LBUTTONDOWN});
  TestClick(POINT{30, 30});
  PumpUntilIdle();
  EXPECT_EQ(Lines{"child WM_LBUTTONDOWN"}, Log);
  ShowWindow(pop, SW_RESTORE);
  EXPECT_EQ(pop, WindowFromPoint(POINT{30, 30}));
  DestroyWindow(pop);
}

TEST_F(RegionTest, OwnedPopupsStayInFrontOfTheirOwner) {
  // Created with a child as parent: kept in front of that child's top-level window.
  HWND pop = Make("pop", child, RECT{300, 0, 320, 20}, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(child, GetWindow(pop, GW_OWNER));
  HWND other = Top("other", RECT{0, 0, 400, 400});
  SetActiveWindow(other);
  auto Order = [] { return TopLevelWindows(); };
  // Holds when a comes earlier than b in TopLevelWindows().
  auto Before = [&](HWND a, HWND b) {
    auto v = Order();
    return std::find(v.begin(), v.end(), a) < std::find(v.begin(), v.end(), b);
  };
  EXPECT_TRUE(Before(other, form));
  SetActiveWindow(form);
  // Activating the form brings it in front of other, and its owned popup stays in front of it.
  EXPECT_TRUE(Before(pop, form));
  EXPECT_TRUE(Before(form, other));
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Raising the form without activation still leaves the popup in front of it.
  SetWindowPos(form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(Before(pop, form));
  EXPECT_EQ(OwnedWindows(form), (std::vector<HWND>{pop}));
}

TEST_F(RegionTest, DropTargetsAreRegisteredOncePerWindow) {
  // A drop target that accepts everything and leaves reference counting to TInterfacedObject.
  struct TTarget : TInterfacedObject, IDropTarget {
    HRESULT QueryInterface(const TGUID& I, void** O) override { return TInterfacedObject::QueryInterface(I, O); }
    ULONG AddRef() override { return TInterfacedObject::AddRef(); }
    ULONG Release() override { return TInterfacedObject::Release(); }
    HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragLeave() override { return S_OK; }
    HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
  };
  TInterfaceRef<TTarget> T(new TTarget);
  // Registering before OleInitialize fails with CO_E_NOTINITIALIZED.
  EXPECT_EQ(CO_E_NOTINITIALIZED, RegisterDragDrop(child, T.get()));
  EXPECT_EQ(S_OK, OleInitialize(nullptr));
  // A second initialisation returns S_FALSE and has to be matched by a second OleUninitialize.
  EXPECT_EQ(S_FALSE, OleInitialize(nullptr));
  EXPECT_EQ(S_OK, RegisterDragDrop(child, T.get()));
  EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, RegisterDragDrop(child, T.get()));
  // Two references: the local T and the one registration, since the duplicate was refused.
  EXPECT_EQ(2, T->GetRefCount());
  // The first of two uninitialisations keeps the registration.
  OleUninitialize();
  EXPECT_EQ(T.get(), GetRegisteredDropTarget(child));
  OleUninitialize();  // the last one lets go of what is still registered
  EXPECT_EQ(nullptr, GetRegisteredDropTarget(child));
  // The released registration leaves only T's own reference.
  EXPECT_EQ(1, T->GetRefCount());
}
