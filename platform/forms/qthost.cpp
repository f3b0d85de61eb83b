// The Qt host (see qthost.h).
#include "platform/forms/qthost.h"

#include <QBitmap>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QBackingStore>
#include <QRegion>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWheelEvent>
#include <map>
#include <memory>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/rtl/messages.h"
#include "platform/graphics/graphics.h"
#include "platform/windows/winhostframe.h"
#include "platform/windows/winime.h"
#include "platform/windows/winmetrics.h"
#include "platform/windows/winregion.h"
#include "platform/forms/qthost_dragdrop.h"
#include "platform/forms/qthost_keys.h"

namespace {

bool Running = false;
bool OwnDialogs = false;
std::function<void(HWND, const RECT&)> PresentWatcher;

// Nothing thrown by the kernel or the framework may cross Qt's event loop.
template <class F>
void Guarded(F f) {
  try {
    f();
  } catch (...) {
    HandleFrameworkException(nullptr);
  }
}

TMouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return TMouseButton::Right;
  if (b == Qt::MiddleButton) return TMouseButton::Middle;
  return TMouseButton::Left;
}

QImage ImageOfBitmap(HBITMAP bmp) {
  int w = 0, h = 0, stride = 0;
  const std::uint32_t* bits = GdiBitmapBits(bmp, &w, &h, &stride);
  if (!bits || w <= 0 || h <= 0) return {};
  return QImage(reinterpret_cast<const uchar*>(bits), w, h, stride * 4, QImage::Format_RGB32).copy();
}

QRegion QtRegionOf(HRGN r);
void ApplyMask(HWND h);

// The Qt window of a top-level kernel window. Its input goes into the
// kernel's queue and is dispatched by whichever loop runs (the program's,
// a modal one or an operation's pumping), never from inside Qt's delivery:
// a handler that ran the loop itself would let the next event overtake the
// one being delivered (a release before its press).
class THostWindow : public QWindow {
public:
  explicit THostWindow(HWND wnd) : Wnd(wnd), Store(this) { setSurfaceType(QSurface::RasterSurface); }
  HWND Wnd;
  // The picture as last shown, the window's size.
  QImage Last;

  // The whole picture composed anew and shown.
  void Refresh() {
    if (!isExposed()) return;
    if (Composing) {
      requestUpdate();
      return;
    }
    Compose();
    ApplyLayered();
    Show(QRegion(0, 0, Last.width(), Last.height()));
  }
  void Compose() {
    Composing = true;
    Guarded([&] {
      if (!IsWindow(Wnd)) return;
      HBITMAP bmp = ComposeWindowBitmap(Wnd);
      if (!bmp) return;
      Last = ImageOfBitmap(bmp);
      DeleteObject(bmp);
    });
    Composing = false;
  }
  // Shown by the kernel, mapped once its first whole picture is ready.
  bool ShowPending = false;

  // An area just drawn (window coordinates) reaches the screen before this
  // returns: the drawing thread may not come back to Qt for a while.
  void Present(const QRect& area) {
    QRect a = area & QRect(0, 0, Last.width(), Last.height());
    if (a.isEmpty() || !isExposed()) return;
    if (Composing) {
      requestUpdate();
      return;
    }
    Composing = true;
    QImage part;
    Guarded([&] {
      if (!IsWindow(Wnd)) return;
      HBITMAP bmp = ComposeWindowArea(Wnd, RECT{a.left(), a.top(), a.right() + 1, a.bottom() + 1});
      if (!bmp) return;
      part = ImageOfBitmap(bmp);
      DeleteObject(bmp);
    });
    Composing = false;
    if (part.isNull()) return;
    {
      QPainter p(&Last);
      p.drawImage(a.topLeft(), part);
    }
    Show(QRegion(a));
    if (PresentWatcher) PresentWatcher(Wnd, RECT{a.left(), a.top(), a.right() + 1, a.bottom() + 1});
  }

protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::UpdateRequest) {
      Refresh();
      return true;
    }
    if (QtHostDragEvent(this, e)) return true;
    if (e->type() == QEvent::WindowActivate) Activate();
    if (e->type() == QEvent::InputMethodQuery) {
      auto* q = static_cast<QInputMethodQueryEvent*>(e);
      if (q->queries() & Qt::ImEnabled) q->setValue(Qt::ImEnabled, true);
      q->accept();
      return true;
    }
    if (e->type() == QEvent::InputMethod) {
      // A finished composition reaches the focus window as its own message.
      QString text = static_cast<QInputMethodEvent*>(e)->commitString();
      if (!text.isEmpty()) {
        std::u16string t(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
        Guarded([&] { InjectImeCommit(t); });
      }
      e->accept();
      return true;
    }
    if (e->type() == QEvent::Leave) {
      // Over another of the program's windows the kernel's moves tell it.
      // Still over this one by the kernel's places, the window went from
      // under a resting pointer (minimised, or another program's window came
      // over it): no move will tell that.
      QPoint g = QCursor::pos();
      HWND under = WindowFromPoint(POINT{g.x(), g.y()});
      HWND top = IsWindow(under) ? GetAncestor(under, GA_ROOT) : nullptr;
      if ((!top || top == Wnd) && Application)
        Guarded([] {
          InjectMouseLeftWindows();
          Application->MouseLeftWindows();
        });
    }
    return QWindow::event(e);
  }
  void exposeEvent(QExposeEvent*) override {
    LearnFrame();
    if (isExposed()) Refresh();
  }
  void mousePressEvent(QMouseEvent* e) override {
    // A window waiting behind a modal one brings that one to the front.
    if (IsWindow(Wnd) && !IsWindowEnabled(Wnd) && FrontModal()) return;
    // Qt asks for the focus of a window pressed while it has none (as its
    // xcb handler does); the kernel activates from the press itself.
    if (QGuiApplication::focusWindow() != this && type() != Qt::Popup && type() != Qt::ToolTip &&
        !(flags() & Qt::WindowDoesNotAcceptFocus))
      FocusFromPress = true;
    Mouse(TMouseAction::Down, e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(TMouseAction::Up, e); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(TMouseAction::Move, e); }
  // The kernel tells double clicks from the timing of the presses.
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  void wheelEvent(QWheelEvent* e) override {
    TMouseInput m;
    m.Action = TMouseAction::Wheel;
    QPoint g = e->globalPosition().toPoint();
    m.Screen = POINT{g.x(), g.y()};
    m.WheelDelta = e->angleDelta().y();
    Guarded([&] { InjectMouse(m); });
  }
  void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }
  void focusInEvent(QFocusEvent*) override { Activate(); }
  void focusOutEvent(QFocusEvent* e) override {
    FocusFromPress = false;
    // The focus went to another program (not to another of our windows,
    // whose focus-in activates it): the kernel has no active window then.
    QWindow* now = QGuiApplication::focusWindow();
    if (e->reason() == Qt::PopupFocusReason || (now && now != this)) return;
    if (IsWindow(Wnd) && GetActiveWindow() == Wnd) Guarded([] { SetActiveWindow(nullptr); });
  }
  void resizeEvent(QResizeEvent*) override {
    Store.resize(size());
    if (!LearnFrame()) Follow();
  }
  void moveEvent(QMoveEvent*) override {
    if (!LearnFrame()) Follow();
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    // A window a modal one waits over takes no close from its frame.
    if (IsWindow(Wnd) && IsWindowEnabled(Wnd)) PostMessageA(Wnd, WM_CLOSE, 0, 0);
  }

public:
  // A layered window's constant alpha becomes the window's opacity, its
  // colour key a mask over the pixels of that colour.
  void ApplyLayered() {
    BYTE alpha = 255;
    COLORREF key = 0;
    bool keyed = false;
    if (!GetLayeredAppearance(Wnd, &alpha, &key, &keyed)) {
      if (Keyed) {
        Keyed = false;
        ApplyMask(Wnd);
      }
      if (opacity() != 1.0) setOpacity(1.0);
      return;
    }
    const double o = alpha / 255.0;
    if (opacity() != o) setOpacity(o);
    if (keyed && !Last.isNull()) {
      QImage m = Last.createMaskFromColor(qRgb(GetRValue(key), GetGValue(key), GetBValue(key)), Qt::MaskInColor);
      QRegion shown(QBitmap::fromImage(m));
      HRGN r = CreateRectRgn(0, 0, 0, 0);
      if (GetWindowRgn(Wnd, r) != ERROR) shown &= QtRegionOf(r);
      DeleteObject(r);
      setMask(shown);
      Keyed = true;
    } else if (Keyed) {
      Keyed = false;
      ApplyMask(Wnd);
    }
  }
  bool Keyed = false;
  bool Syncing = false;

  // The window manager's frame round the window, once it has framed it:
  // the kernel takes it into the window's rectangle; true when it changed.
  // The first frame corrects the window's guess (the window is placed
  // anew), and so does a change that leaves the window where it was put
  // (the widths Qt guessed from the frame's size while the manager framed
  // it, then the ones the manager tells); a change that comes with a new
  // place from the window manager (a maximised window loses its borders)
  // is taken with that place.
  bool LearnFrame() {
    if (!IsWindow(Wnd) || !IsHostFramed(Wnd) || Syncing) return false;
    const QMargins m = frameMargins();
    if (m.isNull()) return false;
    const bool first = !FrameLearnt;
    FrameLearnt = true;
    const RECT now = GetHostFrameExtents(Wnd);
    if (now.left == m.left() && now.top == m.top() && now.right == m.right() && now.bottom == m.bottom()) return false;
    const RECT extents{m.left(), m.top(), m.right(), m.bottom()};
    RECT r;
    GetWindowRect(Wnd, &r);
    const QRect placed(r.left + now.left, r.top + now.top, r.right - r.left - now.left - now.right,
                       r.bottom - r.top - now.top - now.bottom);
    if (first || geometry() == placed) {
      Guarded([&] { SetHostFrameExtents(Wnd, extents); });
      return true;
    }
    const QRect g = geometry().marginsAdded(m);
    const RECT outer{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    Syncing = true;
    Guarded([&] { SetHostFrameExtents(Wnd, extents, &outer); });
    Syncing = false;
    return true;
  }
  bool FrameLearnt = false;
  QBackingStore& BackingStore() { return Store; }
  // The enabled window this disabled one waits for (the modal one it
  // owns), raised and activated; false when there is none.
  bool FrontModal();

private:
  // Copies areas of the picture (window coordinates) to the screen: the
  // part inside the window manager's frame.
  void Show(const QRegion& areas) {
    if (Last.isNull() || !isExposed()) return;
    if (Store.size() != size()) Store.resize(size());
    const RECT f = IsWindow(Wnd) ? GetHostFrameExtents(Wnd) : RECT{};
    const QRegion shown = areas.translated(-f.left, -f.top) & QRect(QPoint(0, 0), size());
    if (shown.isEmpty()) return;
    Store.beginPaint(shown);
    {
      QPainter p(Store.paintDevice());
      for (const QRect& r : shown) p.drawImage(r.topLeft(), Last, r.translated(f.left, f.top));
    }
    Store.endPaint();
    Store.flush(shown);
  }
  void Activate() {
    // The focus a press asked for may come after the press has opened a
    // menu, which then holds the activation: it tells nothing new.
    if (FocusFromPress) return;
    // The window manager focused a window that waits for a modal one.
    if (IsWindow(Wnd) && !IsWindowEnabled(Wnd) && FrontModal()) return;
    if (IsWindow(Wnd) && GetActiveWindow() != Wnd && !(GetWindowLongA(Wnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
      Guarded([&] { SetActiveWindow(Wnd); });
  }
  void Mouse(TMouseAction action, QMouseEvent* e) {
    TMouseInput m;
    m.Action = action;
    m.Button = ButtonOf(e->button());
    QPoint g = e->globalPosition().toPoint();
    m.Screen = POINT{g.x(), g.y()};
    Guarded([&] { InjectMouse(m); });
  }
  void Key(QKeyEvent* e, bool down) {
    TKeyInput k = KeyInputOf(e, down);
    if (k.Vk) Guarded([&] { InjectKey(k); });
  }
  // The window manager moved or sized the window: the kernel follows.
  void Follow() {
    if (!IsWindow(Wnd) || Syncing) return;
    RECT r;
    GetWindowRect(Wnd, &r);
    const RECT f = GetHostFrameExtents(Wnd);
    const QRect g = geometry().adjusted(-f.left, -f.top, f.right, f.bottom);
    if (g.x() == r.left && g.y() == r.top && g.width() == r.right - r.left && g.height() == r.bottom - r.top) return;
    Syncing = true;
    Guarded([&] { SetWindowPos(Wnd, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE); });
    Syncing = false;
  }

  QBackingStore Store;
  // A picture is being composed: an area drawn meanwhile (a frame painted
  // on the way) waits for the next refresh.
  bool Composing = false;
  // A press asked Qt for this window's focus: the focus-in it brings is not
  // an activation of the window's own (until the focus leaves again).
  bool FocusFromPress = false;
};

std::map<HWND, THostWindow*>& Windows() {
  static auto* w = new std::map<HWND, THostWindow*>;
  return *w;
}

THostWindow* Find(HWND h) {
  auto it = Windows().find(h);
  return it == Windows().end() ? nullptr : it->second;
}

bool THostWindow::FrontModal() {
  std::vector<HWND> owned = OwnedWindows(Wnd);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    if (THostWindow* o = Find(*it); o && o->isVisible() && IsWindowEnabled(*it)) {
      o->raise();
      o->requestActivate();
      return true;
    }
  return false;
}

// The window's outer rectangle holds the window manager's frame, which is
// placed at its top-left corner; the Qt window is what lies inside. A
// window that cannot be sized tells the window manager so.
void Place(THostWindow* w) {
  constexpr int kLargest = (1 << 24) - 1;  // Qt's largest window size
  RECT r;
  GetWindowRect(w->Wnd, &r);
  const RECT f = GetHostFrameExtents(w->Wnd);
  const int cw = std::max<int>(1, r.right - r.left - f.left - f.right);
  const int ch = std::max<int>(1, r.bottom - r.top - f.top - f.bottom);
  const bool fixed = IsHostFramed(w->Wnd) && !(GetWindowLongA(w->Wnd, GWL_STYLE) & WS_THICKFRAME);
  w->Syncing = true;
  w->setMinimumSize(fixed ? QSize(cw, ch) : QSize(1, 1));
  w->setMaximumSize(fixed ? QSize(cw, ch) : QSize(kLargest, kLargest));
  if (IsHostFramed(w->Wnd) && !f.left && !f.top && !f.right && !f.bottom) {
    // The frame is not known yet: the window manager puts it at the corner.
    w->resize(cw, ch);
    w->setFramePosition(QPoint(r.left, r.top));
  } else {
    w->setGeometry(r.left + f.left, r.top + f.top, cw, ch);
  }
  w->Syncing = false;
}

// What the window manager is told of a window: its type (an owned window
// is a dialog, kept above its owner), its frame's buttons and whether it
// takes the focus.
Qt::WindowFlags FlagsOf(HWND h) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
  const DWORD ex = static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE));
  if (!IsHostFramed(h)) {
    // A translucent picture over the others (a dragged image) takes no focus.
    if ((ex & WS_EX_LAYERED) || (ex & WS_EX_NOACTIVATE))
      return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
             ((ex & WS_EX_TOPMOST) ? Qt::WindowStaysOnTopHint : Qt::WindowFlags());
    return Qt::Popup | Qt::FramelessWindowHint | ((ex & WS_EX_TOPMOST) ? Qt::WindowStaysOnTopHint : Qt::WindowFlags());
  }
  Qt::WindowFlags flags = (ex & WS_EX_TOOLWINDOW) ? Qt::Tool : GetWindow(h, GW_OWNER) ? Qt::Dialog : Qt::Window;
  if (ex & WS_EX_NOACTIVATE) flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  if (ex & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// The region as row runs of the pixels it holds.
QRegion QtRegionOf(HRGN r) {
  RECT b{};
  GetRgnBox(r, &b);
  QRegion q;
  for (int y = b.top; y < b.bottom; ++y)
    for (int x = b.left; x < b.right;) {
      if (!PtInRegion(r, x, y)) {
        ++x;
        continue;
      }
      int x0 = x;
      while (x < b.right && PtInRegion(r, x, y)) ++x;
      q += QRect(x0, y, x - x0, 1);
    }
  return q;
}

void Shown(HWND h) {
  THostWindow* w = Find(h);
  if (!w) {
    w = new THostWindow(h);
    Windows()[h] = w;
  }
  // Type, buttons and owner as the window is now (a modal form is lent an
  // owner while it is up).
  if (!w->isVisible()) {
    w->setFlags(FlagsOf(h));
    HWND owner = GetWindow(h, GW_OWNER);
    THostWindow* o = owner ? Find(GetAncestor(owner, GA_ROOT)) : nullptr;
    w->setTransientParent(o);
    // Shown while its owner waits: modal to it, and the window manager
    // brings it forward when the owner is clicked or focused.
    w->setModality(o && !IsWindowEnabled(o->Wnd) ? Qt::WindowModal : Qt::NonModal);
    // The frame widths learnt from the windows framed before.
    const RECT known = GetDefaultHostFrameExtents();
    if (IsHostFramed(h) && (known.left || known.top || known.right || known.bottom))
      Guarded([&] { SetHostFrameExtents(h, known); });
  }
  char title[256] = {};
  GetWindowTextA(h, title, sizeof title);
  w->setTitle(QString::fromUtf8(title));
  ApplyMask(h);
  w->ApplyLayered();
  Place(w);
  if (w->isVisible())
    w->requestUpdate();
  else
    w->ShowPending = true;
}

void Hidden(HWND h) {
  if (THostWindow* w = Find(h)) {
    w->ShowPending = false;
    w->hide();
  }
}

// Done before Qt's events are served. A window the kernel has shown is
// mapped once the kernel has nothing left to do (no paint, no posted
// message): mapped at once it would show black, then each part as it was
// painted. A queue that never empties still gets its windows after a while.
void ShowReadyWindows() {
  static QElapsedTimer pendingSince;
  std::vector<HWND> pending, shown;
  for (auto& [h, w] : Windows()) {
    if (w->ShowPending) pending.push_back(h);
    if (w->isVisible()) shown.push_back(h);
  }
  // The window manager may frame a window after its last move or expose
  // (the frame's widths come as a property): looked at again.
  for (HWND h : shown)
    if (THostWindow* w = Find(h)) w->LearnFrame();
  if (pending.empty()) return;
  if (!pendingSince.isValid()) pendingSince.start();
  for (HWND h : pending)
    if (IsWindow(h)) Guarded([&] { UpdateWindow(h); });
  MSG m;
  if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) && pendingSince.elapsed() < 2000) return;
  pendingSince.invalidate();
  for (HWND h : pending) {
    THostWindow* w = Find(h);
    if (!w || !w->ShowPending) continue;
    w->ShowPending = false;
    if (!IsWindow(h) || !IsWindowVisible(h)) continue;
    w->Compose();
    w->show();
  }
}

void Destroyed(HWND h) {
  if (THostWindow* w = Find(h)) {
    Windows().erase(h);
    w->hide();
    w->deleteLater();
  }
}

void Moved(HWND h) {
  // While the kernel follows the window manager, Qt already has the place.
  if (THostWindow* w = Find(h); w && !w->Syncing) Place(w);
}

void Repaint(HWND h, const RECT&) {
  if (THostWindow* w = Find(h)) w->requestUpdate();
}

void Present(HWND h, const RECT& r) {
  if (THostWindow* w = Find(h)) w->Present(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void Activated(HWND h) {
  if (THostWindow* w = Find(h); w && !w->isActive() && !(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
    w->requestActivate();
  // Windows it owns stay in front of it.
  std::vector<HWND> owned = OwnedWindows(h);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    if (THostWindow* o = Find(*it); o && o->isVisible()) o->raise();
}

// A top-level window with a region shows only inside it.
void ApplyMask(HWND h) {
  THostWindow* w = Find(h);
  if (!w) return;
  if (w->Keyed) {
    w->ApplyLayered();  // the key's mask already keeps to the region
    if (w->Keyed) return;
  }
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  w->setMask(GetWindowRgn(h, r) != ERROR ? QtRegionOf(r) : QRegion());
  DeleteObject(r);
}

QCursor QtCursorOf(HCURSOR c) {
  int id = CursorIdOf(c);
  switch (id) {
    case IDC_ARROW: return Qt::ArrowCursor;
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
  }
  if (id == FrameworkCursorId(crHSplit)) return Qt::SplitHCursor;
  if (id == FrameworkCursorId(crVSplit)) return Qt::SplitVCursor;
  if (id == FrameworkCursorId(crDrag) || id == FrameworkCursorId(crMultiDrag)) return Qt::DragMoveCursor;
  if (id == FrameworkCursorId(crNoDrop)) return Qt::ForbiddenCursor;
  if (id == FrameworkCursorId(crSQLWait)) return Qt::WaitCursor;
  // A module cursor: its picture over a key colour that becomes transparent.
  int w = 0, h = 0;
  if (!c || !GetIconSize(c, &w, &h) || w <= 0 || h <= 0) return Qt::ArrowCursor;
  TBitmap bmp;
  bmp.SetSize(w, h);
  RECT all{0, 0, w, h};
  HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(bmp.GetCanvas()->GetHandle(), &all, key);
  DeleteObject(key);
  DrawIconEx(bmp.GetCanvas()->GetHandle(), 0, 0, c, w, h, 0, nullptr, 3 /* DI_NORMAL */);
  QImage img = ImageOfBitmap(bmp.GetHandle()).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) img.setPixel(x, y, 0);
  return QCursor(QPixmap::fromImage(img), w / 2, h / 2);
}

void CursorChanged(HCURSOR c) {
  QCursor qc = Qt::ArrowCursor;
  Guarded([&] { qc = QtCursorOf(c); });
  for (auto& [h, w] : Windows()) w->setCursor(qc);
}

// The loop's wait: Qt's events (input, painting), the kernel's next timer
// and the thread's queue (posts and synchronised calls from other threads,
// serial events) wake it, nothing else.
void WaitForEvents(DWORD maxMs) { MsgWaitForDescriptors(nullptr, 0, maxMs); }

// A wait of the platform layer on descriptors (a serial port's input and
// the thread's queue) runs in Qt's loop, so the windows are served while it
// waits; it ends with the first batch of events, a descriptor or the time.
bool WaitOnDescriptors(const int* Fds, DWORD Count, DWORD Ms) {
  ShowReadyWindows();
  bool own = false;
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  // A coarse timer may end up to a twentieth early, before the kernel's
  // timer is due: the loop would wake twice for it.
  limit.setTimerType(Qt::PreciseTimer);
  QObject::connect(&limit, &QTimer::timeout, [&] { own = true; });
  if (Ms != INFINITE) limit.start(static_cast<int>(std::min<DWORD>(Ms, 0x7FFFFFFF)));
  std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
  for (DWORD i = 0; i < Count; ++i) {
    if (Fds[i] < 0) continue;
    auto n = std::make_unique<QSocketNotifier>(Fds[i], QSocketNotifier::Read);
    QSocketNotifier* raw = n.get();
    QObject::connect(raw, &QSocketNotifier::activated, [&own, raw] {
      own = true;
      raw->setEnabled(false);  // level-triggered: once is enough
    });
    notifiers.push_back(std::move(n));
  }
  loop.processEvents(QEventLoop::WaitForMoreEvents);
  return !own;
}

}  // namespace

bool QtHostStart() {
  if (Running) return true;
  if (!QGuiApplication::instance()) {
    static int argc = 1;
    static char name[] = "yunt";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // widgets for the message boxes and file dialogs
  }
  if (!QGuiApplication::instance()) return false;
  TWindowHost host;
  host.Shown = Shown;
  host.Hidden = Hidden;
  host.Moved = Moved;
  host.Destroyed = Destroyed;
  host.Repaint = Repaint;
  host.Present = Present;
  host.Activated = Activated;
  host.CursorChanged = CursorChanged;
  host.Beep = [](UINT) { QApplication::beep(); };
  SetWindowHost(host);
  SetWindowRegionHook(ApplyMask);
  // Real dialogs need a display and the widgets application object.
  const QString platform = QGuiApplication::platformName();
  OwnDialogs = qobject_cast<QApplication*>(QCoreApplication::instance()) && platform != "offscreen" &&
               platform != "minimal";
  if (OwnDialogs) {
    QtHostLoadTranslations();
    SetMessageBoxHook(QtHostMessageBox);
    SetFileDialogHook(QtHostFileDialog);
    SetPrintDialogHook(QtHostPrintDialog);
  }
  TApplicationHost appHost;
  appHost.ProcessEvents = [] {
    ShowReadyWindows();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  };
  appHost.WaitForEvents = WaitForEvents;
  if (Application) Application->SetHost(appHost);
  SetHostDescriptorWait(WaitOnDescriptors);
  if (Screen) {
    std::vector<std::pair<TRect, TRect>> rects;
    for (QScreen* s : QGuiApplication::screens()) {
      QRect g = s->geometry(), a = s->availableGeometry();
      rects.emplace_back(TRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height()),
                         TRect(a.left(), a.top(), a.left() + a.width(), a.top() + a.height()));
    }
    Screen->SetMonitorRects(rects);
  }
  // The system metrics answer the real screen; the test platform keeps the
  // fixed one.
  if (QScreen* s = QGuiApplication::primaryScreen(); s && platform != "offscreen" && platform != "minimal") {
    QRect g = s->geometry(), a = s->availableGeometry();
    SetScreenMetrics(RECT{0, 0, g.width(), g.height()},
                     RECT{a.left() - g.left(), a.top() - g.top(), a.right() + 1 - g.left(), a.bottom() + 1 - g.top()});
  }
  Running = true;
  QtHostInstallDragDrop(true);
  for (HWND h : TopLevelWindows()) Shown(h);
  return true;
}

void QtHostStop() {
  if (!Running) return;
  QtHostInstallDragDrop(false);
  SetWindowHost(TWindowHost{});
  if (OwnDialogs) {
    SetMessageBoxHook(nullptr);
    SetFileDialogHook(nullptr);
    SetPrintDialogHook(nullptr);
    OwnDialogs = false;
  }
  if (Application) Application->SetHost(TApplicationHost{});
  SetHostDescriptorWait(nullptr);
  for (auto& [h, w] : Windows()) delete w;
  Windows().clear();
  Running = false;
}

bool QtHostRunning() { return Running; }

bool QtHostOnDisplay() { return Running && OwnDialogs; }

void QtHostProcessEvents() {
  if (!Running) return;
  ShowReadyWindows();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtHostShowsWindow(HWND Wnd) {
  THostWindow* w = Find(Wnd);
  return w && w->isVisible();
}

void QtHostWatchPresents(std::function<void(HWND Wnd, const RECT& Area)> Watcher) {
  PresentWatcher = std::move(Watcher);
}

bool QtHostProbePixel(HWND Wnd, int X, int Y, COLORREF* Color) {
  THostWindow* w = Find(Wnd);
  if (!w || w->Last.isNull() || X < 0 || Y < 0 || X >= w->Last.width() || Y >= w->Last.height()) return false;
  QRgb p = w->Last.pixel(X, Y);
  if (Color) *Color = RGB(qRed(p), qGreen(p), qBlue(p));
  return true;
}

bool QtHostProbeShownPixel(HWND Wnd, int X, int Y, COLORREF* Color) {
  THostWindow* w = Find(Wnd);
  if (!w || !w->isVisible()) return false;
  QBackingStore& store = w->BackingStore();
  if (!store.paintDevice() || store.paintDevice()->devType() != QInternal::Image) return false;
  const QImage* shown = static_cast<const QImage*>(store.paintDevice());
  if (X < 0 || Y < 0 || X >= shown->width() || Y >= shown->height()) return false;
  const QRgb p = shown->pixel(X, Y);
  if (Color) *Color = RGB(qRed(p), qGreen(p), qBlue(p));
  return true;
}

int QtHostProbeOpacity(HWND Wnd, int X, int Y) {
  THostWindow* w = Find(Wnd);
  if (!w || !w->isVisible()) return -1;
  if (!w->mask().isEmpty() && !w->mask().contains(QPoint(X, Y))) return 0;
  return static_cast<int>(w->opacity() * 255 + 0.5);
}

bool QtHostSendKey(HWND Wnd, int QtKey, unsigned QtModifiers, unsigned NativeScanCode, const WideString& Text,
                   bool Down) {
  THostWindow* w = Find(Wnd);
  if (!w) return false;
  QKeyEvent e(Down ? QEvent::KeyPress : QEvent::KeyRelease, QtKey,
              Qt::KeyboardModifiers(static_cast<int>(QtModifiers)), NativeScanCode, 0, 0,
              QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size())));
  QCoreApplication::sendEvent(w, &e);
  return true;
}

// Qt's entry for mouse input from the windowing system (its test library's).
void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                         Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace {

enum class TMouseRoute { Send, System, Post };

bool DeliverMouse(HWND Wnd, TMouseAction Action, TMouseButton Button, int X, int Y, TMouseRoute Route) {
  THostWindow* w = Find(Wnd);
  if (!w) return false;
  RECT r;
  GetWindowRect(Wnd, &r);
  const QPointF local(X, Y), global(r.left + X, r.top + Y);
  Qt::MouseButton b = Button == TMouseButton::Right    ? Qt::RightButton
                      : Button == TMouseButton::Middle ? Qt::MiddleButton
                                                       : Qt::LeftButton;
  QEvent::Type type = QEvent::MouseButtonPress;
  Qt::MouseButtons held = b;
  if (Action == TMouseAction::Up) {
    type = QEvent::MouseButtonRelease;
    held = Qt::NoButton;
  } else if (Action == TMouseAction::Move) {
    type = QEvent::MouseMove;
    b = Qt::NoButton;
    held = Qt::NoButton;
  }
  static int time = 0;
  switch (Route) {
    case TMouseRoute::Send: {
      QMouseEvent e(type, local, global, b, held, Qt::NoModifier);
      QCoreApplication::sendEvent(w, &e);
      break;
    }
    case TMouseRoute::System:
      qt_handleMouseEvent(w, local, global, held, b, type, Qt::NoModifier, time += 10);
      break;
    case TMouseRoute::Post:
      QCoreApplication::postEvent(w, new QMouseEvent(type, local, global, b, held, Qt::NoModifier));
      break;
  }
  return true;
}

}  // namespace

bool QtHostSendMouse(HWND Wnd, TMouseAction Action, TMouseButton Button, int X, int Y) {
  return DeliverMouse(Wnd, Action, Button, X, Y, TMouseRoute::Send);
}

bool QtHostSendSystemMouse(HWND Wnd, TMouseAction Action, TMouseButton Button, int X, int Y) {
  return DeliverMouse(Wnd, Action, Button, X, Y, TMouseRoute::System);
}

bool QtHostPostMouse(HWND Wnd, TMouseAction Action, TMouseButton Button, int X, int Y) {
  return DeliverMouse(Wnd, Action, Button, X, Y, TMouseRoute::Post);
}

bool QtHostSendWheel(HWND Wnd, int X, int Y, int Delta) {
  THostWindow* w = Find(Wnd);
  if (!w) return false;
  RECT r;
  GetWindowRect(Wnd, &r);
  QPointF local(X, Y), global(r.left + X, r.top + Y);
  QWheelEvent e(local, global, QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
  return true;
}

bool QtHostSendLeave(HWND Wnd, int X, int Y) {
  THostWindow* w = Find(Wnd);
  if (!w) return false;
  RECT r;
  GetWindowRect(Wnd, &r);
  QCursor::setPos(r.left + X, r.top + Y);
  QEvent e(QEvent::Leave);
  QCoreApplication::sendEvent(w, &e);
  return true;
}

bool QtHostSendFocus(HWND Wnd, bool In) {
  THostWindow* w = Find(Wnd);
  if (!w) return false;
  QFocusEvent e(In ? QEvent::FocusIn : QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(w, &e);
  return true;
}

bool QtHostMoveByWindowManager(HWND Wnd, int X, int Y, int Width, int Height) {
  THostWindow* w = Find(Wnd);
  if (!w) return false;
  w->setGeometry(X, Y, Width, Height);  // not a sync: the kernel follows Qt's report
  return true;
}

QWindow* QtHostWindowOf(HWND Wnd) { return Find(Wnd); }

unsigned long long QtHostNativeWindow(HWND Wnd) {
  THostWindow* w = Find(Wnd);
  return w && w->isVisible() ? static_cast<unsigned long long>(w->winId()) : 0;
}

bool QtHostFrameRects(HWND Wnd, RECT* Frame, RECT* Inside) {
  THostWindow* w = Find(Wnd);
  if (!w || !w->isVisible()) return false;
  auto rect = [](const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; };
  if (Frame) *Frame = rect(w->frameGeometry());
  if (Inside) *Inside = rect(w->geometry());
  return true;
}
