// The program's windows on a real X server under the window managers of the
// usual Linux desktops, each with its default settings (Xvfb and the
// managers are started for these tests): where frames go, what owned and
// dialog windows tell the window manager, painting under a modal box, and
// that an idle loop sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/forms/qthost.h"
#include "platform/windows/winhostframe.h"
#include "platform/windows/winkernel_testing.h"

namespace {

bool OnPath(const std::string& Tool) { return std::system(("command -v " + Tool + " >/dev/null 2>&1").c_str()) == 0; }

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

// Starts a program in a process group of its own (a manager's helpers go
// with it when it is stopped).
pid_t Spawn(const std::vector<std::string>& Args, int KeepFd = -1) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setpgid(0, 0);
  // A test program that is killed (a time limit) takes them with it.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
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
  ::kill(-Pid, SIGTERM);
  ::waitpid(Pid, nullptr, 0);
  // The helpers end when their bus goes; whatever lingers is ended.
  for (int i = 0; i < 100 && ::kill(-Pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::kill(-Pid, SIGKILL);
  Pid = 0;
}

// Waits until Done holds, for at most Seconds (the X server and the window
// manager answer on their own time, late on a loaded machine: a whole test
// suite beside them on two cores has kept a first frame waiting 30 s).
template <class F>
bool WaitFor(F Done, int Seconds = 90) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The same while serving Qt and the kernel.
template <class F>
bool ServeUntil(F Done, int Seconds = 90) {
  return WaitFor(
      [&] {
        Application->ProcessMessages();
        return Done();
      },
      Seconds);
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

// The atoms of a property, in their order.
std::vector<std::string> Atoms(const std::string& Prop) {
  std::vector<std::string> out;
  const std::size_t eq = Prop.find('=');
  if (eq == std::string::npos) return out;
  std::istringstream in(Prop.substr(eq + 1));
  std::string a;
  while (std::getline(in, a, ',')) {
    a.erase(0, a.find_first_not_of(" \n"));
    a.erase(a.find_last_not_of(" \n") + 1);
    if (!a.empty()) out.push_back(a);
  }
  return out;
}

bool FrameIs(HWND Wnd, const RECT& Want) {
  const RECT f = FrameRect(Wnd);
  return EqualRect(&f, &Want) != FALSE;
}

bool Framed(HWND Wnd) { return QtHostShowsWindow(Wnd) && GetHostFrameExtents(Wnd).top > 0; }

// Clicks the left button at a point of the screen, as a user would (the
// server takes the move before the click; waiting for the move would wait
// long where the pointer already is).
void ClickOnScreen(int X, int Y) {
  Output("xdotool mousemove " + std::to_string(X) + " " + std::to_string(Y) + " click 1");
}

// Whether the window manager stacks Upper above Lower (its list of client
// windows runs from the bottom up).
bool StackedAbove(HWND Upper, HWND Lower) {
  const std::string list = Output("xprop -root _NET_CLIENT_LIST_STACKING");
  std::vector<unsigned long long> order;
  for (std::size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 2))
    order.push_back(std::strtoull(list.c_str() + at, nullptr, 16));
  auto upper = std::find(order.begin(), order.end(), QtHostNativeWindow(Upper));
  auto lower = std::find(order.begin(), order.end(), QtHostNativeWindow(Lower));
  return upper != order.end() && lower != order.end() && upper > lower;
}

// Sleeps the process woke from so far, all its threads together (each
// voluntary context switch is one), and the processor time it took in
// clock ticks.
long Wakeups() {
  long sum = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) sum += std::stol(line.substr(24));
  }
  return sum;
}
long CpuTicks() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> f; ++i) {
    if (i == 14) utime = std::stol(f);
    if (i == 15) {
      stime = std::stol(f);
      break;
    }
  }
  return utime + stime;
}

// A window manager as a desktop starts it, and the name it gives itself.
struct TManager {
  const char* Name;
  const char* Program;
  std::vector<std::string> Command;
};

const TManager& ManagerNamed(const std::string& Name) {
  static const TManager managers[] = {
      {"Openbox", "openbox", {"openbox", "--sm-disable"}},
      {"Metacity", "metacity", {"metacity", "--sm-disable", "--compositor=none"}},
      // Its settings daemon answers on the session bus.
      {"Xfwm4", "xfwm4", {"dbus-run-session", "--", "xfwm4", "--compositor=off"}},
  };
  for (const TManager& m : managers)
    if (Name == m.Name) return m;
  return managers[0];
}

// The name of the manager that runs now ("" for none).
std::string RunningManager() {
  const std::string check = Output("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null");
  const std::size_t id = check.find("# 0x");
  if (id == std::string::npos) return "";
  const std::string window = check.substr(id + 2, check.find_first_of(" \n", id + 2) - id - 2);
  const std::string name = Output("xprop -id " + window + " _NET_WM_NAME 2>/dev/null");
  const std::size_t q = name.find('"');
  return q == std::string::npos ? "" : name.substr(q + 1, name.rfind('"') - q - 1);
}

// One X server for the whole program (Qt keeps its connection to the first
// display), each suite with its window manager.
class DesktopWm : public ::testing::TestWithParam<const char*> {
protected:
  static void TearDownTestSuite() {
    QtHostStop();
    Stop(Wm);
    Started.clear();
  }
  void SetUp() override {
    const TManager& wm = ManagerNamed(GetParam());
    if (Started != wm.Name) Start(wm);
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

  static void Start(const TManager& Manager) {
    Started = Manager.Name;
    Missing.clear();
    for (const std::string tool : {"Xvfb", "xprop", "xdotool", Manager.Command.front().c_str(), Manager.Program})
      if (!OnPath(tool)) {
        Missing = tool + " is not installed (scripts/setup.sh installs it)";
        return;
      }
    if (!StartServer()) return;
    Wm = Spawn(Manager.Command);
    // The manager is up once its check window names it.
    if (!WaitFor([&] { return RunningManager() == Manager.Name; }, 60)) Missing = Started + " did not start";
  }

  static bool StartServer() {
    if (Server > 0) return true;
    int fds[2];
    if (::pipe(fds) != 0) return false;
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
      return false;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::atexit([] { Stop(Server); });
    return true;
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

  static inline std::string Missing, Started;
  static inline pid_t Server = 0, Wm = 0;
};

// A form's bounds are its outer rectangle: at (0, 0) its title bar is on
// the screen, and what the window manager frames keeps the form's size.
TEST_P(DesktopWm, FrameOfAFormAtTheOriginIsOnTheScreen) {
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

// The size X gives a shown window (inside the manager's frame).
SIZE XSize(HWND Wnd) {
  const std::string info = Output("xwininfo -id " + XId(Wnd));
  SIZE s{};
  if (const std::size_t w = info.find("Width:"); w != std::string::npos) s.cx = std::atoi(info.c_str() + w + 6);
  if (const std::size_t h = info.find("Height:"); h != std::string::npos) s.cy = std::atoi(info.c_str() + h + 7);
  return s;
}

// A form given its client size keeps it whatever frame the manager puts
// round it: the frame grows the outer size, and the client area's last row
// and column show.
TEST_P(DesktopWm, FormGivenItsClientSizeKeepsItInsideTheFrame) {
  std::unique_ptr<TForm> f(new TForm(nullptr));
  f->SetCaption("Окно");
  f->SetColor(clLime);
  f->SetClientWidth(500);
  f->SetClientHeight(300);
  f->Show();
  const HWND h = f->GetHandle();
  ASSERT_TRUE(ServeUntil([&] { return Framed(h); }));
  SIZE shown{};
  EXPECT_TRUE(ServeUntil([&] {
    shown = XSize(h);
    return shown.cx == 500 && shown.cy == 300;
  })) << shown.cx << " x " << shown.cy;
  EXPECT_EQ(500, f->GetClientWidth());
  EXPECT_EQ(300, f->GetClientHeight());
  const RECT ext = GetHostFrameExtents(h);
  EXPECT_EQ(500 + ext.left + ext.right, f->GetWidth());
  EXPECT_EQ(300 + ext.top + ext.bottom, f->GetHeight());
  COLORREF pixel = 0;
  EXPECT_TRUE(ServeUntil([&] { return QtHostProbeShownPixel(h, 499, 299, &pixel) && pixel == RGB(0, 255, 0); }))
      << std::hex << pixel;
}

// The Motif hints' functions and decorations (the window manager's buttons).
struct TMotif {
  unsigned long Functions = 0, Decorations = 0;
};
TMotif Motif(HWND Wnd) {
  const std::string p = Property(Wnd, "_MOTIF_WM_HINTS");
  TMotif m;
  std::sscanf(p.c_str() + std::min(p.size(), p.find('=') + 1), " %*x, %lx, %lx", &m.Functions, &m.Decorations);
  return m;
}
constexpr unsigned long kMinimize = 0x8, kMaximize = 0x10;            // functions
constexpr unsigned long kMinimizeButton = 0x20, kMaximizeButton = 0x40;  // decorations

bool Has(const std::string& Text, const char* What) { return Text.find(What) != std::string::npos; }

// A property the window manager sets, once it holds What (the manager sets
// it when it gets to the window).
std::string PropertyWith(HWND Wnd, const char* Name, const char* What) {
  std::string p;
  WaitFor([&] { return Has(p = Property(Wnd, Name), What); }, 10);
  return p;
}

// Dialogs are of fixed size and ask for neither minimise nor maximise; an
// owned one is typed a dialog first (a manager uses the first type it
// knows) and is transient for its owner. What each manager then draws is
// its own choice. A sizeable form offers what its border icons say.
TEST_P(DesktopWm, BorderStyleAndIconsReachTheWindowManager) {
  std::unique_ptr<TForm> dialog(ShownForm(bsDialog, 100, 100, 300, 200));
  const std::string hints = Property(dialog->GetHandle(), "WM_NORMAL_HINTS");
  RECT c;
  GetClientRect(dialog->GetHandle(), &c);
  const std::string size = std::to_string(c.right) + " by " + std::to_string(c.bottom);
  EXPECT_TRUE(Has(hints, ("program specified minimum size: " + size).c_str())) << hints;
  EXPECT_TRUE(Has(hints, ("program specified maximum size: " + size).c_str())) << hints;
  const std::string dialogActions =
      PropertyWith(dialog->GetHandle(), "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE");
  EXPECT_TRUE(Has(dialogActions, "_NET_WM_ACTION_CLOSE")) << dialogActions;
  for (const char* refused : {"_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"})
    EXPECT_FALSE(Has(dialogActions, refused)) << refused << " in " << dialogActions;
  const TMotif dialogMotif = Motif(dialog->GetHandle());
  EXPECT_EQ(0u, dialogMotif.Functions & (kMinimize | kMaximize));
  EXPECT_EQ(0u, dialogMotif.Decorations & (kMinimizeButton | kMaximizeButton));

  std::unique_ptr<TForm> owned(new TForm(nullptr));
  owned->SetFormBorderStyle(bsDialog);
  owned->SetParentWindow(dialog->GetHandle());
  owned->SetBounds(150, 150, 200, 100);
  owned->Show();
  ASSERT_TRUE(ServeUntil([&] { return Framed(owned->GetHandle()); }));
  const std::vector<std::string> types = Atoms(Property(owned->GetHandle(), "_NET_WM_WINDOW_TYPE"));
  ASSERT_FALSE(types.empty());
  EXPECT_EQ("_NET_WM_WINDOW_TYPE_DIALOG", types.front());
  EXPECT_TRUE(Has(Property(owned->GetHandle(), "WM_TRANSIENT_FOR"), XId(dialog->GetHandle()).c_str()));
  const std::string ownedActions = PropertyWith(owned->GetHandle(), "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE");
  EXPECT_TRUE(Has(ownedActions, "_NET_WM_ACTION_CLOSE")) << ownedActions;
  for (const char* refused : {"_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"})
    EXPECT_FALSE(Has(ownedActions, refused)) << refused << " in " << ownedActions;
  const TMotif ownedMotif = Motif(owned->GetHandle());
  EXPECT_EQ(0u, ownedMotif.Functions & (kMinimize | kMaximize));
  EXPECT_EQ(0u, ownedMotif.Decorations & (kMinimizeButton | kMaximizeButton));
  owned.reset();

  std::unique_ptr<TForm> plain(ShownForm(bsSizeable, 500, 100, 300, 200));
  EXPECT_EQ("_NET_WM_WINDOW_TYPE_NORMAL", Atoms(Property(plain->GetHandle(), "_NET_WM_WINDOW_TYPE")).at(0));
  const std::string actions = PropertyWith(plain->GetHandle(), "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE");
  for (const char* offered : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"})
    EXPECT_TRUE(Has(actions, offered)) << offered << " not in " << actions;
  EXPECT_EQ(kMinimize | kMaximize, Motif(plain->GetHandle()).Functions & (kMinimize | kMaximize));
  plain->Hide();
  plain->SetBorderIcons(biSystemMenu);
  plain->Show();
  ASSERT_TRUE(ServeUntil([&] { return Framed(plain->GetHandle()); }));
  EXPECT_TRUE(Has(PropertyWith(plain->GetHandle(), "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE"),
                  "_NET_WM_ACTION_RESIZE"));
  EXPECT_EQ(0u, Motif(plain->GetHandle()).Functions & (kMinimize | kMaximize));
}

// A control that paints itself in a colour it is given.
class TSwatch : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  TColor Fill = clBlue;
  void Paint() override {
    Canvas()->GetBrush()->SetColor(Fill);
    Canvas()->FillRect(GetClientRect());
  }
};

// A message box is a modal dialog transient for the window it was opened
// from, framed with its title bar, centred over that window and kept above
// it when the user clicks the window; the window goes on painting what
// changes under it.
TEST_P(DesktopWm, MessageBoxIsAModalDialogOfItsOwner) {
  std::unique_ptr<TForm> main(ShownForm(bsSizeable, 0, 0, 600, 400));
  auto* swatch = new TSwatch(main.get());
  swatch->SetBounds(10, 10, 40, 30);
  swatch->SetParent(main.get());
  COLORREF shown = 0;
  ASSERT_TRUE(ServeUntil([&] {
    return QtHostProbeShownPixel(main->GetHandle(), 20, 20, &shown) && shown == RGB(0, 0, 255);
  }));
  UseFormMessageBoxes();
  struct TSeen {
    HWND Owner = nullptr, Box = nullptr;
    std::vector<std::string> Types;
    std::string Transient, State;
    RECT Frame{};
    bool Painted = false, Above = false, Centred = false;
  };
  static TSeen Seen;
  Seen = TSeen{};
  Seen.Owner = main->GetHandle();
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    const HWND box = GetActiveWindow();
    if (!box || box == Seen.Owner || !Framed(box)) return;
    KillTimer(nullptr, id);
    Seen.Box = box;
    // The owner paints the control made red just before the box opened.
    COLORREF pixel = 0;
    Seen.Painted = ServeUntil([&] { return QtHostProbeShownPixel(Seen.Owner, 20, 20, &pixel) && pixel == RGB(255, 0, 0); });
    // Centred over its owner, frames and all, once the manager has framed it.
    Seen.Centred = ServeUntil([&] {
      const RECT o = FrameRect(Seen.Owner), b = FrameRect(box);
      return std::abs((o.left + o.right) - (b.left + b.right)) <= 2 &&
             std::abs((o.top + o.bottom) - (b.top + b.bottom)) <= 2;
    });
    Seen.Frame = FrameRect(box);
    Seen.Types = Atoms(Property(box, "_NET_WM_WINDOW_TYPE"));
    Seen.Transient = Property(box, "WM_TRANSIENT_FOR");
    Seen.State = PropertyWith(box, "_NET_WM_STATE", "_NET_WM_STATE_MODAL");
    // A click on the owner (away from the box) leaves the box above it.
    RECT owner;
    GetWindowRect(Seen.Owner, &owner);
    ClickOnScreen(owner.left + 30, owner.bottom - 30);
    Seen.Above = ServeUntil([&] { return StackedAbove(box, Seen.Owner); });
    // It stays so once the manager has handled the click.
    for (int i = 0; i < 5 && Seen.Above; ++i) {
      ServeUntil([] { return false; }, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Seen.Above = StackedAbove(box, Seen.Owner);
    }
    PostMessageA(box, WM_CLOSE, 0, 0);
  });
  swatch->Fill = clRed;
  swatch->Invalidate();
  EXPECT_EQ(IDOK, Application->MessageBox("Текст", "Конфигуратор ЮНТ3/ЮНТ1 ", MB_OK));
  KillTimer(nullptr, timer);
  SetMessageBoxHook(nullptr);
  ASSERT_TRUE(Seen.Box);
  EXPECT_TRUE(Seen.Painted);
  ASSERT_FALSE(Seen.Types.empty());
  EXPECT_EQ("_NET_WM_WINDOW_TYPE_DIALOG", Seen.Types.front());
  EXPECT_TRUE(Has(Seen.Transient, XId(Seen.Owner).c_str())) << Seen.Transient << " owner " << XId(Seen.Owner);
  EXPECT_TRUE(Has(Seen.State, "_NET_WM_STATE_MODAL")) << Seen.State;
  EXPECT_TRUE(Seen.Above);
  const RECT owner = FrameRect(Seen.Owner);
  EXPECT_TRUE(Seen.Centred) << "owner " << owner.left << "," << owner.top << " " << owner.right << ","
                            << owner.bottom << " box " << Seen.Frame.left << "," << Seen.Frame.top << " "
                            << Seen.Frame.right << "," << Seen.Frame.bottom;
  EXPECT_TRUE(IsWindowEnabled(Seen.Owner));
}

// An idle loop sleeps until its timers: over five seconds a timer of 250 ms
// wakes the program some twenty times, and it takes next to no processor
// time meanwhile. A repaint that changes nothing is not done.
TEST_P(DesktopWm, IdleLoopWakesOnlyForItsTimers) {
  std::unique_ptr<TForm> main(ShownForm(bsSizeable, 0, 0, 400, 300));
  int ticks = 0;
  TTimer timer(nullptr);
  timer.SetInterval(250);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  ServeUntil([] { return false; }, 1);  // settles what the showing brought
  const long wakeupsBefore = Wakeups(), cpuBefore = CpuTicks();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < start + std::chrono::seconds(5)) Application->HandleMessage();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double wakeups = (Wakeups() - wakeupsBefore) / seconds;
  const double cpu = 100.0 * (CpuTicks() - cpuBefore) / ::sysconf(_SC_CLK_TCK) / seconds;
  EXPECT_GE(ticks, 10);
  // Four ticks a second, each a wake-up or two; the loop's own polling
  // would take hundreds.
  EXPECT_LE(wakeups, 10) << ticks << " ticks";
  // A loop that spins takes the whole core. Each tick costs a few
  // milliseconds under the sanitizers, more on a machine busy with other
  // work, and the kernel counts in 10 ms steps: 5 % leaves room for that.
  EXPECT_LE(cpu, 5.0) << "% of a core";
  std::printf("%s idle: %.1f wake-ups a second, %.2f %% of a core\n",
              GetParam(), wakeups, cpu);
}

// A suite for each manager, which runs while the suite does.
INSTANTIATE_TEST_SUITE_P(Openbox, DesktopWm, ::testing::Values("Openbox"));
INSTANTIATE_TEST_SUITE_P(Metacity, DesktopWm, ::testing::Values("Metacity"));
INSTANTIATE_TEST_SUITE_P(Xfwm4, DesktopWm, ::testing::Values("Xfwm4"));

}  // namespace
