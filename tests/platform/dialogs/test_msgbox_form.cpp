// The message box form: its look (icon, text, place over its owner), its
// keys, and the owner that keeps painting and running its timers under it.
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/qthost.h"
#include "tests/platform/forms/test_controls_support.h"

namespace {

class MessageBoxFormTest : public FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    UseFormMessageBoxes();
    OldHost = Application->GetHost();
    // The modal loop polls instead of blocking, as under a host.
    TApplicationHost polling;
    polling.WaitForEvents = [](DWORD) {};
    Application->SetHost(polling);
    ShowForm();
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    Application->SetHost(OldHost);
    FrameworkTest::TearDown();
  }
  // Shows a box owned by the form; WhileUp runs once the box waits for the
  // user (it answers it with keys).
  int Box(UINT Type, const std::function<void(TCustomForm* Box)>& WhileUp) {
    bool ran = false;
    Application->OnIdle = [&](TObject*, bool&) {
      TCustomForm* f = Screen->GetActiveForm();
      if (ran || !f || f == Form) return;
      ran = true;
      WhileUp(f);
    };
    const int answer = MessageBoxA(Form->GetHandle(), "Порт занят", "Конфигуратор", Type);
    Application->OnIdle = nullptr;
    EXPECT_TRUE(ran);
    return answer;
  }
  static COLORREF Pixel(TBitmap& Shot, int X, int Y) { return GetPixel(Shot.GetCanvas()->GetHandle(), X, Y); }

  TApplicationHost OldHost;
};

// Counts the pixels of a colour in a square of the picture; with Near,
// also those nearer to it than to anything else (a glyph's antialiased
// edge over a white disc).
int CountIn(TBitmap& Shot, const RECT& R, COLORREF C, int Near = 0) {
  int n = 0;
  for (int y = R.top; y < R.bottom; ++y)
    for (int x = R.left; x < R.right; ++x) {
      const COLORREF P = GetPixel(Shot.GetCanvas()->GetHandle(), x, y);
      n += std::abs(GetRValue(P) - GetRValue(C)) <= Near && std::abs(GetGValue(P) - GetGValue(C)) <= Near &&
           std::abs(GetBValue(P) - GetBValue(C)) <= Near;
    }
  return n;
}

}  // namespace

TEST_F(MessageBoxFormTest, CentredOnItsOwnerWithTheIconItAsksFor) {
  const RECT icon{12, 12, 44, 44};
  const COLORREF red = RGB(255, 0, 0), yellow = RGB(255, 255, 0), blue = RGB(0, 0, 255);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct TCase {
    UINT Type;
    COLORREF Mark;  // a colour only that icon has
  } cases[] = {{MB_ICONSTOP, red}, {MB_ICONWARNING, yellow}, {MB_ICONQUESTION, blue}, {MB_ICONINFORMATION, blue}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type);
    int shown = 0;
    Box(MB_OK | c.Type, [&](TCustomForm* box) {
      RECT o, b;
      GetWindowRect(Form->GetHandle(), &o);
      GetWindowRect(box->GetHandle(), &b);
      EXPECT_NEAR((b.left + b.right) / 2, (o.left + o.right) / 2, 1);
      EXPECT_NEAR((b.top + b.bottom) / 2, (o.top + o.bottom) / 2, 1);
      EXPECT_EQ(GetWindow(box->GetHandle(), GW_OWNER), Form->GetHandle());
      TBitmap shot;
      SnapshotControl(box, &shot);
      shown = CountIn(shot, icon, c.Mark, 96);
      // The text stands right of the icon: dark pixels there, none below it.
      EXPECT_GT(CountIn(shot, RECT{icon.right + 12, icon.top, icon.right + 60, icon.bottom}, RGB(0, 0, 0), 96), 0);
      EXPECT_EQ(Pixel(shot, icon.left, icon.bottom + 4), face);
      TestKeyPress(VK_RETURN);
    });
    EXPECT_GT(shown, 20);
  }
  // No icon: the text begins at the margin and nothing is drawn for one.
  Box(MB_OK, [&](TCustomForm* box) {
    TBitmap shot;
    SnapshotControl(box, &shot);
    for (COLORREF mark : {red, yellow, blue}) EXPECT_EQ(CountIn(shot, icon, mark), 0);
    EXPECT_GT(CountIn(shot, RECT{12, 12, 40, 30}, RGB(0, 0, 0), 96), 0);
    TestKeyPress(VK_RETURN);
  });
}

TEST_F(MessageBoxFormTest, KeysAndTheCloseBoxAnswer) {
  struct TCase {
    const char* Name;
    UINT Type;
    std::vector<WORD> Keys;
    bool CloseBox;  // the frame's close box first
    int Answer;
  } cases[] = {
      {"Enter takes the default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, false, IDNO},
      {"right arrow to the next button", MB_YESNOCANCEL, {VK_RIGHT, VK_RETURN}, false, IDNO},
      {"left arrow from the first wraps", MB_YESNOCANCEL, {VK_LEFT, VK_RETURN}, false, IDCANCEL},
      {"down arrow as right", MB_OKCANCEL, {VK_DOWN, VK_RETURN}, false, IDCANCEL},
      {"Escape is Cancel", MB_RETRYCANCEL, {VK_ESCAPE}, false, IDCANCEL},
      {"Escape closes a lone OK", MB_OK, {VK_ESCAPE}, false, IDOK},
      {"no Escape without Cancel", MB_YESNO, {VK_ESCAPE, VK_RETURN}, false, IDYES},
      {"close box is Cancel", MB_YESNOCANCEL, {}, true, IDCANCEL},
      {"no close box without Cancel", MB_YESNO, {VK_RETURN}, true, IDYES},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int answer = Box(c.Type, [&](TCustomForm* box) {
      if (c.CloseBox) {
        SendMessageA(box->GetHandle(), WM_CLOSE, 0, 0);
        PumpUntilIdle();
      }
      for (WORD k : c.Keys) TestKeyPress(k);
    });
    EXPECT_EQ(answer, c.Answer);
  }
}

// The owner's timer fires while the box waits, and what it invalidates is
// painted and reaches the screen; the owner takes no input meanwhile.
TEST_F(MessageBoxFormTest, OwnerKeepsPaintingAndItsTimersUnderTheBox) {
  Application->SetHost(OldHost);
  ASSERT_TRUE(QtHostStart());
  TLogControl* swatch = Add("swatch", TRect(10, 10, 110, 70));
  swatch->PaintColor = clRed;
  int ticks = 0;
  auto* timer = new TTimer(Form);
  timer->SetInterval(1000);
  timer->SetOnTimer([&](TObject*) {
    ++ticks;
    swatch->PaintColor = clBlue;
    swatch->Invalidate();
  });
  HWND h = Form->GetHandle();
  COLORREF seen = 0;
  for (int i = 0; i < 200 && !(QtHostProbePixel(h, 50, 40, &seen) && seen == RGB(255, 0, 0)); ++i)
    Application->ProcessMessages();
  ASSERT_EQ(seen, RGB(255, 0, 0));

  int clicks = 0;
  swatch->OnClick = [&](TObject*) { ++clicks; };
  const int answer = Box(MB_OK | MB_ICONSTOP, [&](TCustomForm*) {
    AdvanceTestClock(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(QtHostProbePixel(h, 50, 40, &seen));
    EXPECT_EQ(seen, RGB(0, 0, 255));
    TestClick(ClientPointToScreen(swatch->GetHandle(), 20, 20));
    TestKeyPress(VK_RETURN);
  });
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(clicks, 0);
  QtHostStop();
}

// The box is as wide as its title needs, whatever its text: the caption
// is never cut.
TEST_F(MessageBoxFormTest, WideEnoughForItsWholeCaption) {
  struct TCase {
    const char* Caption;
  } cases[] = {{"Конфигуратор ЮНТ3/ЮНТ1 "}, {"Ок"}};
  int widths[2] = {};
  for (int i = 0; i < 2; ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.Caption);
    Application->OnIdle = [&](TObject*, bool&) {
      TCustomForm* f = Screen->GetActiveForm();
      if (!f || f == Form) return;
      widths[i] = f->GetWidth();
      EXPECT_EQ(AnsiString(c.Caption), f->GetCaption());
      PostMessageA(f->GetHandle(), WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(IDOK, MessageBoxA(Form->GetHandle(), "Да", c.Caption, MB_OK));
    Application->OnIdle = nullptr;
  }
  // The caption in a desktop's bold title face, with room for its buttons.
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT bold = CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Verdana");
  HGDIOBJ old = SelectObject(dc, bold);
  SIZE title{};
  GetTextExtentPoint32A(dc, cases[0].Caption, static_cast<int>(std::strlen(cases[0].Caption)), &title);
  SelectObject(dc, old);
  DeleteObject(bold);
  DeleteDC(dc);
  EXPECT_GE(widths[0], title.cx + 100);
  EXPECT_GT(widths[0], widths[1]);
}
