// The program's windows on a real X server with a window manager (Xvfb and
// openbox, started for these tests): where frames go, what owned and dialog
// windows tell the window manager, and that an idle loop sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/forms/qthost.h"
#include "platform/windows/winhostframe.h"
#include "platform/windows/winkernel_testing.h"

namespace {

bool OnPath(const char* Tool) {
  const std::string cmd = std::string("command -v ") + Tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// What a command prints (its standard output).
std::string Output(const std::string& Command) {
  std::string out;
  if (FILE* p = ::popen(Command.c_str(), "r")) {
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

pid_t Spawn(const std::vector<std::string>& Args, int KeepFd = -1) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, 0);
  ::dup2(null, 1);
  ::dup2(null, 2);
  for (int fd = 3; fd < 256; ++fd)
    if (fd != KeepFd) ::close(fd);
  std::vector<char*> argv;
  for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

void Stop(pid_t& Pid) {
  if (Pid <= 0) return;
  ::kill(Pid, SIGTERM);
  ::waitpid(Pid, nullptr, 0);
  Pid = 0;
}

// Serves Qt and the kernel until Done holds or ten seconds pass (the
// window manager answers on its own time).
template <class F>
bool ServeUntil(F Done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    Application->ProcessMessages();
    if (Done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The X window id of a shown top-level window, as "0x..." for xprop.
std::string XId(HWND Wnd) {
  char id[32] = {};
  std::snprintf(id, sizeof id, "0x%llx", QtHostNativeWindow(Wnd));
  return id;
}

RECT FrameRect(HWND Wnd) {
  RECT f{};
  QtHostFrameRects(Wnd, &f, nullptr);
  return f;
}

std::string Property(HWND Wnd, const char* Name) { return Output("xprop -id " + XId(Wnd) + " " + Name); }

bool FrameIs(HWND Wnd, const RECT& Want) {
  const RECT f = FrameRect(Wnd);
  return EqualRect(&f, &Want) != FALSE;
}

bool Framed(HWND Wnd) { return QtHostShowsWindow(Wnd) && GetHostFrameExtents(Wnd).top > 0; }

// The main thread's voluntary context switches so far: each is a sleep it
// woke from.
long Wakeups() {
  std::ifstream in("/proc/thread-self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  return -1;
}

// One X server with a window manager for the whole program.
class DesktopWm : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
      if (!OnPath(tool)) {
        Missing = std::string(tool) + " is not installed (scripts/setup.sh installs it)";
        return;
      }
    int fds[2];
    if (::pipe(fds) != 0) return;
    // The server picks a free display and writes its number to the pipe.
    Server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                   fds[1]);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      Missing = "Xvfb did not start";
      return;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    Wm = Spawn({"openbox", "--sm-disable"});
    // The window manager is up once it names its check window on the root.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) {
        Missing = "openbox did not start";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  static void TearDownTestSuite() {
    QtHostStop();
    Stop(Wm);
    Stop(Server);
  }
  void SetUp() override {
    if (!Missing.empty()) GTEST_SKIP() << Missing;
    TestResetKernel();
    UseSystemClock();
    ASSERT_TRUE(QtHostStart());
    ASSERT_TRUE(QtHostOnDisplay());
  }
  void TearDown() override {
    QtHostStop();
    TestResetKernel();
  }

  static TForm* ShownForm(TFormBorderStyle Style, int Left, int Top, int Width, int Height) {
    auto* f = new TForm(nullptr);
    f->SetFormBorderStyle(Style);
    f->SetCaption("Окно");
    f->SetBounds(Left, Top, Width, Height);
    f->Show();
    EXPECT_TRUE(ServeUntil([&] { return Framed(f->GetHandle()); }));
    return f;
  }

  static inline std::string Missing;
  static inline pid_t Server = 0, Wm = 0;
};

// A form's bounds are its outer rectangle: at (0, 0) its title bar is on
// the screen, and what the window manager frames keeps the form's size.
TEST_F(DesktopWm, FrameOfAFormAtTheOriginIsOnTheScreen) {
  static const RECT kOuter{0, 0, 500, 300};
  std::unique_ptr<TForm> f(ShownForm(bsSizeable, 0, 0, 500, 300));
  const HWND h = f->GetHandle();
  ASSERT_TRUE(ServeUntil([&] { return FrameIs(h, kOuter); }))
      << FrameRect(h).left << "," << FrameRect(h).top << " " << FrameRect(h).right << "," << FrameRect(h).bottom;
  const RECT ext = GetHostFrameExtents(h);
  EXPECT_GT(ext.top, ext.bottom);  // the title bar
  RECT r, c, inside;
  GetWindowRect(h, &r);
  GetClientRect(h, &c);
  EXPECT_TRUE(EqualRect(&r, &kOuter));
  EXPECT_EQ(500 - ext.left - ext.right, c.right);
  EXPECT_EQ(300 - ext.top - ext.bottom, c.bottom);
  // The client area's (0, 0) is where the window manager put it.
  ASSERT_TRUE(QtHostFrameRects(h, nullptr, &inside));
  POINT o{0, 0};
  ClientToScreen(h, &o);
  EXPECT_EQ(inside.left, o.x);
  EXPECT_EQ(inside.top, o.y);

  // A form centred on the screen centres its outer rectangle.
  std::unique_ptr<TForm> d(new TForm(nullptr));
  d->SetPosition(poScreenCenter);
  d->SetBounds(0, 0, 300, 200);
  d->Show();
  ASSERT_TRUE(ServeUntil([&] { return Framed(d->GetHandle()); }));
  const RECT centred{490, 412, 790, 612};
  EXPECT_TRUE(ServeUntil([&] { return FrameIs(d->GetHandle(), centred); }))
      << FrameRect(d->GetHandle()).left << "," << FrameRect(d->GetHandle()).top;
  // So does a dialog, whose frame is added round the client area it keeps
  // (with the widths learnt last: a dialog's frame may differ from them,
  // and the frame it gets keeps it centred).
  std::unique_ptr<TForm> box(new TForm(nullptr));
  box->SetFormBorderStyle(bsDialog);
  box->SetColor(clLime);
  box->SetPosition(poScreenCenter);
  box->SetBounds(0, 0, 300, 200);
  box->Show();
  ASSERT_TRUE(ServeUntil([&] { return Framed(box->GetHandle()); }));
  // All of its client area shows, to the last row and column inside the
  // frame.
  RECT boxClient;
  GetClientRect(box->GetHandle(), &boxClient);
  COLORREF shown = 0;
  for (const POINT p : {POINT{0, 0}, POINT{boxClient.right - 1, boxClient.bottom - 1}})
    EXPECT_TRUE(ServeUntil([&] {
      return QtHostProbeShownPixel(box->GetHandle(), p.x, p.y, &shown) && shown == RGB(0, 255, 0);
    })) << p.x << "," << p.y << " shows " << std::hex << shown;
  EXPECT_TRUE(ServeUntil([&] {
    const RECT b = FrameRect(box->GetHandle());
    return std::abs(640 - (b.left + b.right) / 2) <= 1 && std::abs(512 - (b.top + b.bottom) / 2) <= 1;
  })) << FrameRect(box->GetHandle()).top << " " << FrameRect(box->GetHandle()).bottom;
}

// The Motif hints' functions and decorations (the window manager's buttons).
struct TMotif {
  unsigned long Functions = 0, Decorations = 0;
};
TMotif Motif(HWND Wnd) {
  const std::string p = Property(Wnd, "_MOTIF_WM_HINTS");
  TMotif m;
  std::sscanf(p.c_str() + std::min(p.size(), p.find('=') + 1), " %*lx, %lx, %lx", &m.Functions, &m.Decorations);
  return m;
}
constexpr unsigned long kMinimize = 0x8, kMaximize = 0x10;            // functions
constexpr unsigned long kMinimizeButton = 0x20, kMaximizeButton = 0x40;  // decorations

// Dialog frames cannot be sized, minimised or maximised; a sizeable form
// offers what its border icons say. Openbox keeps its minimise button on
// any window typed a dialog: an owned dialog without one reaches it as its
// owner's toolbar, which it frames with a close button only.
TEST_F(DesktopWm, BorderStyleAndIconsReachTheWindowManager) {
  std::unique_ptr<TForm> dialog(ShownForm(bsDialog, 100, 100, 300, 200));
  const std::string hints = Property(dialog->GetHandle(), "WM_NORMAL_HINTS");
  RECT c;
  GetClientRect(dialog->GetHandle(), &c);
  const std::string size = std::to_string(c.right) + " by " + std::to_string(c.bottom);
  EXPECT_NE(std::string::npos, hints.find("program specified minimum size: " + size)) << hints;
  EXPECT_NE(std::string::npos, hints.find("program specified maximum size: " + size)) << hints;
  const std::string dialogActions = Property(dialog->GetHandle(), "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_NE(std::string::npos, dialogActions.find("_NET_WM_ACTION_CLOSE")) << dialogActions;
  for (const char* refused : {"_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"})
    EXPECT_EQ(std::string::npos, dialogActions.find(refused)) << refused << " in " << dialogActions;
  const TMotif dialogMotif = Motif(dialog->GetHandle());
  EXPECT_EQ(0u, dialogMotif.Functions & (kMinimize | kMaximize));
  EXPECT_EQ(0u, dialogMotif.Decorations & (kMinimizeButton | kMaximizeButton));
  std::unique_ptr<TForm> owned(new TForm(nullptr));
  owned->SetFormBorderStyle(bsDialog);
  owned->SetParentWindow(dialog->GetHandle());
  owned->SetBounds(150, 150, 200, 100);
  owned->Show();
  ASSERT_TRUE(ServeUntil([&] { return Framed(owned->GetHandle()); }));
  const std::string ownedType = Property(owned->GetHandle(), "_NET_WM_WINDOW_TYPE");
  EXPECT_EQ(ownedType.find("_NET_WM_WINDOW_TYPE_TOOLBAR"), ownedType.find("_NET_WM_WINDOW_TYPE_")) << ownedType;
  EXPECT_NE(std::string::npos, ownedType.find("_NET_WM_WINDOW_TYPE_DIALOG")) << ownedType;
  EXPECT_NE(std::string::npos, Property(owned->GetHandle(), "WM_TRANSIENT_FOR").find(XId(dialog->GetHandle())));
  const std::string ownedActions = Property(owned->GetHandle(), "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_NE(std::string::npos, ownedActions.find("_NET_WM_ACTION_CLOSE")) << ownedActions;
  for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"})
    EXPECT_EQ(std::string::npos, ownedActions.find(refused)) << refused << " in " << ownedActions;
  owned.reset();

  std::unique_ptr<TForm> plain(ShownForm(bsSizeable, 500, 100, 300, 200));
  const std::string actions = Property(plain->GetHandle(), "_NET_WM_ALLOWED_ACTIONS");
  for (const char* offered : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"})
    EXPECT_NE(std::string::npos, actions.find(offered)) << offered << " not in " << actions;
  EXPECT_EQ(kMinimize | kMaximize, Motif(plain->GetHandle()).Functions & (kMinimize | kMaximize));
  plain->Hide();
  plain->SetBorderIcons(biSystemMenu);
  plain->Show();
  ASSERT_TRUE(ServeUntil([&] { return Framed(plain->GetHandle()); }));
  const std::string fewer = Property(plain->GetHandle(), "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_NE(std::string::npos, fewer.find("_NET_WM_ACTION_RESIZE")) << fewer;
  EXPECT_EQ(0u, Motif(plain->GetHandle()).Functions & (kMinimize | kMaximize));
}

// A message box and a modal form are dialogs transient for the window they
// were opened from; a click on that window brings them to the front.
TEST_F(DesktopWm, ModalWindowsAreDialogsOfTheirOwner) {
  std::unique_ptr<TForm> main(ShownForm(bsSizeable, 0, 0, 600, 400));
  UseFormMessageBoxes();
  static std::string Type, Transient, Front;
  static HWND Owner;
  static RECT BoxFrame;
  Owner = main->GetHandle();
  Type = Transient = Front = "";
  BoxFrame = RECT{};
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    const HWND box = GetActiveWindow();
    if (!box || box == Owner || !Framed(box)) return;
    KillTimer(nullptr, id);
    BoxFrame = FrameRect(box);
    Type = Property(box, "_NET_WM_WINDOW_TYPE");
    Transient = Property(box, "WM_TRANSIENT_FOR");
    // The owner, pressed while it waits, hands the press to the box.
    QtHostSendSystemMouse(Owner, TMouseAction::Down, TMouseButton::Left, 50, 50);
    QtHostSendSystemMouse(Owner, TMouseAction::Up, TMouseButton::Left, 50, 50);
    Front = GetActiveWindow() == box ? "box" : "other";
    PostMessageA(box, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(IDOK, MessageBoxA(Owner, "Текст", "Конфигуратор ЮНТ3/ЮНТ1 ", MB_OK));
  KillTimer(nullptr, timer);
  SetMessageBoxHook(nullptr);
  EXPECT_NE(std::string::npos, Type.find("_NET_WM_WINDOW_TYPE_DIALOG")) << Type;
  EXPECT_NE(std::string::npos, Transient.find(XId(Owner))) << Transient << " owner " << XId(Owner);
  EXPECT_EQ("box", Front);
  // Centred over its owner, frames and all.
  const RECT owner = FrameRect(Owner);
  EXPECT_NEAR(owner.left + owner.right, BoxFrame.left + BoxFrame.right, 2);
  EXPECT_NEAR(owner.top + owner.bottom, BoxFrame.top + BoxFrame.bottom, 2);
  EXPECT_TRUE(IsWindowEnabled(Owner));
}

// An idle loop sleeps until its timer: over five seconds a timer of 250 ms
// wakes it some twenty times, not every few milliseconds.
TEST_F(DesktopWm, IdleLoopWakesOnlyForItsTimers) {
  std::unique_ptr<TForm> main(ShownForm(bsSizeable, 0, 0, 400, 300));
  int ticks = 0;
  TTimer timer(nullptr);
  timer.SetInterval(250);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  ServeUntil([] { return false; });  // settles what the showing brought
  const long before = Wakeups();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) Application->HandleMessage();
  const long wakeups = Wakeups() - before;
  EXPECT_GE(ticks, 10);
  // Each tick may take a couple of wake-ups (the timer, a repaint); the
  // loop's own polling would take hundreds.
  EXPECT_LE(wakeups, 3 * 20 + 20) << ticks << " ticks";
}

}  // namespace

