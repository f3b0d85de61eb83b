// A fixture for window kernel tests: windows whose procedures log the
// messages a test watches, as readable lines ("edit WM_KILLFOCUS grid").
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/windows/winkernel_testing.h"

// Maps a message number to the name used in log lines; any message missing from the table comes
// out as "WM_?", so watching an unlisted message still logs, only under that placeholder.
inline const char* MessageName(UINT m) {
  // Built once, on the first call, as a function-local static, and only read after that.
  static const std::map<UINT, const char*> names = {
      {WM_CREATE, "WM_CREATE"},         {WM_DESTROY, "WM_DESTROY"},
      {WM_NCDESTROY, "WM_NCDESTROY"},   {WM_SIZE, "WM_SIZE"},
      {WM_MOVE, "WM_MOVE"},             {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},   {WM_CANCELMODE, "WM_CANCELMODE"},
      {WM_PAINT, "WM_PAINT"},           {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_NCPAINT, "WM_NCPAINT"},       {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_KEYDOWN, "WM_KEYDOWN"},       {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},             {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
      {WM_SYSKEYUP, "WM_SYSKEYUP"},     {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},   {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},   {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
      {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"}, {WM_TIMER, "WM_TIMER"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_HSCROLL, "WM_HSCROLL"},
      {WM_VSCROLL, "WM_VSCROLL"},       {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ENABLE, "WM_ENABLE"},
      {WM_USER, "WM_USER"},             {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
      {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
  };
  auto it = names.find(m);
  return it == names.end() ? "WM_?" : it->second;
}

class KernelTest : public ::testing::Test {
protected:
  // A pixel of a top-level window's composed picture (frame included).
  static COLORREF ComposedPixel(HWND top, int x, int y) {
    // Each call composes a fresh bitmap of the whole top-level window and frees it before
    // returning, so reading many pixels composes the window many times.
    HBITMAP bmp = ComposeWindowBitmap(top);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    COLORREF c = GetPixel(dc, x, y);
    // The old object is selected back before DeleteDC and DeleteObject, so the bitmap is not
    // deleted while it is still selected into the DC.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    return c;
  }

  using THandler = std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)>;

  void SetUp() override {
    // Resets the kernel and switches to the test clock before any window is made; TearDown resets
    // again and goes back to the system clock.
    TestResetKernel();
    UseTestClock();
    // The two classes are registered once per process, so every later test relies on them
    // outliving TestResetKernel; KernelTestDbl differs only in CS_DBLCLKS, and a test picks it
    // through the cls argument.
    static bool registered = false;
    if (!registered) {
      registered = true;
      TWindowClass plain;
      plain.Name = "KernelTestPlain";
      RegisterWindowClass(plain);
      TWindowClass dbl;
      dbl.Name = "KernelTestDbl";
      dbl.Style = CS_DBLCLKS;
      RegisterWindowClass(dbl);
    }
  }
  void TearDown() override {
    Handlers.clear();  // they may refer to the test body's locals
    // Handlers are emptied before the reset, so any message the reset might send to windows being
    // torn down falls through to DefWindowProcA instead of reaching a handler.
    TestResetKernel();
    UseSystemClock();
  }

  // A window named for the log; its procedure logs the watched messages and
  // runs the test's handler for it, if any, else the default procedure.
  HWND Make(const std::string& name, HWND parent, RECT r, DWORD style, DWORD exStyle = 0,
            const char* cls = "KernelTestPlain") {
    TWindowCreateParams p;
    p.ClassName = cls;
    p.Style = style;
    p.ExStyle = exStyle;
    p.Parent = parent;
    // The RECT becomes a position and a size: {10, 20, 110, 70} gives X 10, Y 20, Width 100,
    // Height 50.
    p.X = r.left;
    p.Y = r.top;
    p.Width = r.right - r.left;
    p.Height = r.bottom - r.top;
    // The name is captured by value, so log lines carry it even for messages that arrive during
    // CreateWindowFromParams, before Names knows the handle.
    p.WndProc = [this, name](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // Only watched messages are logged, one line per delivery, in the form "edit WM_KILLFOCUS
      // grid".
      if (Watched.count(m)) Log.push_back(name + " " + MessageName(m) + Arg(m, w));
      // A handler that returns an empty optional lets the message go on to DefWindowProcA;
      // handlers can only be installed once Make has returned the handle, so messages sent during
      // creation always take the default path.
      if (auto it = Handlers.find(h); it != Handlers.end())
        if (auto r = it->second(m, w, l)) return *r;
      return DefWindowProcA(h, m, w, l);
    };
    HWND h = CreateWindowFromParams(p);
    // Names is filled only after creation returns, so Arg shows this window as "?" in any message
    // delivered while it is still being created.
    Names[h] = name;
    return h;
  }
  // Top-level windows default to a visible popup; Child defaults to a visible child of the given
  // parent.
  HWND Top(const std::string& name, RECT r, DWORD style = WS_POPUP | WS_VISIBLE, DWORD ex = 0,
           const char* cls = "KernelTestPlain") {
    return Make(name, nullptr, r, style, ex, cls);
  }
  HWND Child(const std::string& name, HWND parent, RECT r, DWORD style = WS_CHILD | WS_VISIBLE, DWORD ex = 0,
             const char* cls = "KernelTestPlain") {
    return Make(name, parent, r, style, ex, cls);
  }

  // Watched only grows within a test, because nothing removes entries; the log is emptied so that
  // lines from window creation or earlier steps stay out of the next comparison.
  void Watch(std::initializer_list<UINT> msgs) {
    Watched.insert(msgs);
    Log.clear();
  }
  std::string NameOf(HWND h) const {
    // A null handle gives "0", and a handle that was never made through Make gives "?".
    if (!h) return "0";
    auto it = Names.find(h);
    return it == Names.end() ? "?" : it->second;
  }
  // Focus, activation and capture messages name the other window.
  std::string Arg(UINT m, WPARAM w) const {
    switch (m) {
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        // Here wParam is the other window's handle, so a focus change from grid logs " grid" after
        // the message name.
        return std::string(" ").append(NameOf(reinterpret_cast<HWND>(w)));
      case WM_ACTIVATE:
      case WM_NCACTIVATE:
        // Only the low word, the activation state, is logged; a wParam of 0x00010002 logs " 2".
        return std::string(" ").append(std::to_string(LOWORD(w)));
      case WM_CHAR:
      case WM_SYSCHAR:
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYDOWN:
      case WM_SYSKEYUP:
      case WM_TIMER:
        // The whole wParam is logged as a number: WM_CHAR for 'a' logs " 97", and WM_TIMER logs
        // the timer's identifier.
        return std::string(" ").append(std::to_string(w));
      case WM_HSCROLL:
      case WM_VSCROLL:
        // The low word, a comma and the high word: a low word of 5 and a high word of 40 give "
        // 5,40".
        return std::string(" ").append(std::to_string(LOWORD(w))) + "," + std::to_string(HIWORD(w));
    }
    // Every other message adds nothing after its name.
    return "";
  }

  // Log lines in delivery order, which tests compare whole against a Lines list.
  std::vector<std::string> Log;
  std::set<UINT> Watched;
  // One optional handler per window, looked up on every message that window receives.
  std::map<HWND, THandler> Handlers;
  // Names for log lines, filled by Make after each window is created.
  std::map<HWND, std::string> Names;
};

using Lines = std::vector<std::string>;
