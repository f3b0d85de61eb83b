// Control classes: dispatch by number with inherited, WindowProc
// subclassing, reflected notifications, painting, mouse notifications,
// layout, parent properties and the guarded dispatch.
#include <algorithm>

#include "tests/platform/forms/test_controls_support.h"

namespace {

// Both numbers are at or above WM_USER, the threshold the handlers' WndProc and DefWndProc use to
// decide what to log, so system traffic never reaches the log.
constexpr UINT WM_BOTH = WM_USER + 1;    // handled by both classes below
constexpr UINT WM_BASEONLY = WM_USER + 2;  // handled by the base only

// Each class handles some numbers and passes the rest (and its own, through
// inherited) up the chain.
class TBaseHandler : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // Must point at a live list before the first message at or above WM_USER arrives, since every
  // override here writes to it without a check.
  Lines* Out = nullptr;
  // Logs before dispatching, so "WndProc" heads every expected sequence, whichever class ends up
  // handling the number.
  void WndProc(TMessage& M) override {
    if (M.Msg >= WM_USER) Out->push_back("WndProc");
    TCustomControl::WndProc(M);
  }
  // For its two numbers it logs "base" and passes on to the inherited Dispatch, which finds no
  // handler further up and ends in DefWndProc; other numbers go straight up.
  void Dispatch(TMessage& M) override {
    switch (M.Msg) {
      case WM_BOTH:
      case WM_BASEONLY:
        Out->push_back("base");
        TCustomControl::Dispatch(M);  // inherited
        return;
    }
    TCustomControl::Dispatch(M);
  }
  void DefWndProc(TMessage& M) override {
    if (M.Msg >= WM_USER) Out->push_back("DefWndProc");
    TCustomControl::DefWndProc(M);
  }
};

class TDerivedHandler : public TBaseHandler {
public:
  using TBaseHandler::TBaseHandler;
  // Logs "derived" and then hands the same message to the base class, so for WM_BOTH the order is
  // derived, base, DefWndProc.
  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_BOTH) {
      Out->push_back("derived");
      TBaseHandler::Dispatch(M);
      return;
    }
    TBaseHandler::Dispatch(M);
  }
};

}  // namespace

TEST_F(FrameworkTest, InheritedReachesTheNextClassUpForTheSameNumberThenDefWndProc) {
  Lines out;
  auto* c = new TDerivedHandler(Form);
  c->Out = &out;
  c->SetParent(Form);
  ShowForm();
  struct TCase {
    UINT Msg;
    Lines Expected;
  };
  // WM_USER + 9 has no handler in either class, so only the logging at entry and at DefWndProc
  // shows.
  const TCase cases[] = {
      {WM_BOTH, {"WndProc", "derived", "base", "DefWndProc"}},
      {WM_BASEONLY, {"WndProc", "base", "DefWndProc"}},
      {WM_USER + 9, {"WndProc", "DefWndProc"}},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Msg);
    out.clear();
    // Perform hands the message to the control's procedure directly, while SendMessageA goes
    // through the window; both must give the same trace.
    c->Perform(t.Msg, 0, 0);
    EXPECT_EQ(t.Expected, out);
    out.clear();
    SendMessageA(c->GetHandle(), t.Msg, 0, 0);  // the window's procedure takes the same path
    EXPECT_EQ(t.Expected, out);
  }
}

TEST_F(FrameworkTest, WindowProcReplacementSeesMessagesFirstAndCanBeRestored) {
  TLogControl* c = Add("edit", TRect(10, 10, 100, 30));
  ShowForm();
  // Captured before the replacement so the lambda can forward to the original chain; restoring it
  // afterwards needs the same value.
  TWndMethod saved = c->GetWindowProc();
  int seen = 0;
  // The replacement answers WM_USER + 5 itself with 42 and never forwards it; every other message
  // is counted and passed to the saved procedure.
  c->SetWindowProc([&](TMessage& M) {
    if (M.Msg == WM_USER + 5) {
      M.Result = 42;
      return;
    }
    ++seen;
    saved(M);
  });
  EXPECT_EQ(42, c->Perform(WM_USER + 5, 0, 0));
  EXPECT_EQ(42, SendMessageA(c->GetHandle(), WM_USER + 5, 0, 0));
  Watch({WM_SETFOCUS});
  c->SetFocus();
  // The argument names the control losing focus, resolved through FindControl; here it is the
  // form.
  EXPECT_EQ((Lines{"edit WM_SETFOCUS form"}), Log.Log);  // forwarded to the saved procedure
  EXPECT_GT(seen, 0);
  c->SetWindowProc(saved);
  // With the original procedure back, WM_USER + 5 goes through the control's own chain, which
  // returns 0.
  EXPECT_EQ(0, c->Perform(WM_USER + 5, 0, 0));
}

namespace {

// A control over another module's window class: the class's procedure is
// its DefWndProc.
class TNativeControl : public TWinControl {
public:
  using TWinControl::TWinControl;

protected:
  // The inherited parameters come first; CreateSubClass then points them at the class registered
  // by the test below, whose name must match.
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "TestNativeClass");
  }
};

}  // namespace

TEST_F(FrameworkTest, SubclassedNativeWindowKeepsItsClassProcedureAsDefWndProc) {
  // Static, so the class is registered only on the first run of this test in the process.
  static bool registered = false;
  if (!registered) {
    TWindowClass wc;
    wc.Name = "TestNativeClass";
    // The class procedure answers WM_USER + 3 with 7 and hands everything else to DefWindowProcA;
    // a 7 from the control proves its DefWndProc reaches this procedure.
    wc.Proc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      return m == WM_USER + 3 ? 7 : DefWindowProcA(h, m, w, l);
    };
    RegisterWindowClass(wc);
    registered = true;
  }
  auto* c = new TNativeControl(Form);
  c->SetBounds(0, 0, 50, 20);
  c->SetParent(Form);
  ShowForm();
  ASSERT_TRUE(c->HandleAllocated());
  // The handle maps back to the object, so subclassing kept the link between the window and the
  // control.
  EXPECT_EQ(c, TWinControl::FindControl(c->GetHandle()));
  EXPECT_EQ(7, c->Perform(WM_USER + 3, 0, 0));
  EXPECT_EQ(7, SendMessageA(c->GetHandle(), WM_USER + 3, 0, 0));
}

namespace {

constexpr WORD EN_CHANGE = 0x0300;

class TChangeEdit : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Changes = 0;
  int Notifies = 0;
  // Counts the reflected forms, CN_COMMAND with EN_CHANGE in the high word of WParam and
  // CN_NOTIFY, then lets the inherited Dispatch run.
  void Dispatch(TMessage& M) override {
    if (M.Msg == CN_COMMAND && M.WParamHi() == EN_CHANGE) ++Changes;
    if (M.Msg == CN_NOTIFY) ++Notifies;
    TCustomControl::Dispatch(M);
  }
};

// A parent whose WndProc sends a child's notification back to its source
// first, then either ends or goes on to the platform's handling.
class TSendBackParent : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  bool SendBack = false;
  bool EndAfterSendBack = false;
  void WndProc(TMessage& M) override {
    // A WM_COMMAND with zero LParam has no source control, so only notifications with a window
    // handle are sent back.
    if (SendBack && M.Msg == WM_COMMAND && M.LParam) {
      SendMessageA(reinterpret_cast<HWND>(M.LParam), M.Msg, M.WParam, M.LParam);
      if (EndAfterSendBack) return;
    }
    TCustomControl::WndProc(M);
  }
};

}  // namespace

TEST_F(FrameworkTest, ReflectedNotificationRaisesTheChildsChangeExactlyOnce) {
  struct TCase {
    const char* Name;
    bool SendBack;
    bool EndAfterSendBack;
  };
  const TCase cases[] = {
      {"plain parent", false, false},
      {"parent sends back, then inherited", true, false},
      {"parent sends back and ends", true, true},
  };
  // Each case builds a new parent and edit, so the counters start at zero.
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    auto* parent = new TSendBackParent(Form);
    parent->SendBack = t.SendBack;
    parent->EndAfterSendBack = t.EndAfterSendBack;
    parent->SetBounds(0, 0, 200, 100);
    parent->SetParent(Form);
    auto* edit = new TChangeEdit(Form);
    edit->SetBounds(5, 5, 50, 20);
    edit->SetParent(parent);
    ShowForm();
    LPARAM src = reinterpret_cast<LPARAM>(edit->GetHandle());
    // MAKEWPARAM puts the id 1 in the low word and EN_CHANGE in the high word; the LParam names
    // the edit as the source.
    SendMessageA(parent->GetHandle(), WM_COMMAND, MAKEWPARAM(1, EN_CHANGE), src);
    // In the second case both the send-back and the inherited handling see the notification, yet
    // exactly one change is still required.
    EXPECT_EQ(1, edit->Changes);
    // The header's first field is the source window, which is how the notification finds the edit.
    NMHDR hdr{edit->GetHandle(), 1, 123};
    SendMessageA(parent->GetHandle(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(1, edit->Notifies);
    // Deleting the parent before the next case removes both windows, so the next case starts
    // without them.
    delete parent;  // and the edit with it
  }
}

TEST_F(FrameworkTest, UpdatePaintsAtOnceAndInvalidateWaitsForTheLoop) {
  TLogControl* c = Add("pad", TRect(10, 10, 110, 60));
  ShowForm();
  c->Paints = 0;
  // Invalidate only marks the area; nothing is painted until Update or the loop runs.
  c->Invalidate();
  EXPECT_EQ(0, c->Paints);
  c->Update();
  EXPECT_EQ(1, c->Paints);
  PumpUntilIdle();
  EXPECT_EQ(1, c->Paints);  // validated: no second paint
  c->Invalidate();
  PumpUntilIdle();
  EXPECT_EQ(2, c->Paints);
  // Repaint invalidates and updates at once, so the third paint happens without pumping.
  c->Repaint();
  EXPECT_EQ(3, c->Paints);
}

namespace {

// Paints a solid square with Fill and logs its mouse notifications into Out when it is set.
class TSquare : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  TColor Fill = clRed;
  int Clicks = 0;
  Lines* Out = nullptr;
  void Paint() override {
    Canvas()->GetBrush()->SetColor(Fill);
    Canvas()->FillRect(TRect(0, 0, GetWidth(), GetHeight()));
  }
  void MouseDown(TMouseButton, TShiftState Shift, int X, int Y) override {
    // ssDouble is set only on the second press of a double click, which the log marks with "
    // double".
    if (Out) Out->push_back("down " + std::to_string(X) + "," + std::to_string(Y) + (Shift & ssDouble ? " double" : ""));
  }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override {
    if (Out) Out->push_back("up " + std::to_string(X) + "," + std::to_string(Y));
  }
  // Calls the inherited Click, which is what raises OnClick in the exception test below.
  void Click() override {
    if (Out) Out->push_back("click");
    TGraphicControl::Click();
  }
  // Does not call the inherited DblClick, so OnDblClick is never raised for this class.
  void DblClick() override {
    if (Out) Out->push_back("dblclick");
  }
};

}  // namespace

TEST_F(FrameworkTest, PaintingShowsCustomAndGraphicControlsInTheSnapshot) {
  TLogControl* pad = Add("pad", TRect(10, 10, 110, 60));
  pad->PaintColor = clBlue;
  auto* square = new TSquare(Form);
  square->SetBounds(200, 20, 30, 30);
  square->SetParent(Form);
  Form->SetColor(clLime);
  ShowForm();
  TBitmap shot;
  SnapshotControl(Form, &shot);
  // The pad covers form points 10..110 by 10..60 and the square 200..230 by 20..50, so (50,30),
  // (215,35) and (300,200) fall on the pad, the square and the bare form.
  EXPECT_EQ(clBlue, shot.Canvas()->GetPixels(50, 30));
  EXPECT_EQ(clRed, shot.Canvas()->GetPixels(215, 35));
  EXPECT_EQ(clLime, shot.Canvas()->GetPixels(300, 200));
  TBitmap padShot;
  SnapshotControl(pad, &padShot);
  // 100 is the pad's own width (110 - 10), so the snapshot covers only the control.
  EXPECT_EQ(100, padShot.GetWidth());
  EXPECT_EQ(clBlue, padShot.Canvas()->GetPixels(0, 0));
  // PaintTo draws the same into any context.
  TBitmap copy;
  copy.SetSize(400, 300);
  Form->PaintTo(copy.Canvas(), 0, 0);
  EXPECT_EQ(clBlue, copy.Canvas()->GetPixels(50, 30));
  EXPECT_EQ(clRed, copy.Canvas()->GetPixels(215, 35));
}

TEST_F(FrameworkTest, MouseNotificationsOfAGraphicControlComeInItsCoordinates) {
  Lines out;
  auto* square = new TSquare(Form);
  square->Out = &out;
  square->SetBounds(200, 20, 30, 30);
  square->SetParent(Form);
  ShowForm();
  // Form point (205,25) minus the square's origin (200,20) gives 5,5 in the square's coordinates.
  TestClick(ClientPointToScreen(Form->GetHandle(), 205, 25));
  PumpUntilIdle();
  // The click is raised before MouseUp.
  EXPECT_EQ((Lines{"down 5,5", "click", "up 5,5"}), out);
  out.clear();
  // Moving the clock on keeps this press from being paired with the earlier click as a double
  // click.
  AdvanceTestClock(1000);
  TestDoubleClick(ClientPointToScreen(Form->GetHandle(), 210, 30));
  PumpUntilIdle();
  // The first press and release behave like a plain click; the second press raises DblClick and
  // then MouseDown flagged double.
  EXPECT_EQ((Lines{"down 10,10", "click", "up 10,10", "dblclick", "down 10,10 double", "up 10,10"}), out);
  // Released outside: no click.
  out.clear();
  AdvanceTestClock(1000);
  TestMouseDown(ClientPointToScreen(Form->GetHandle(), 205, 25));
  // Released at form x 260, which is 60 in the square's coordinates and past its 30-pixel width,
  // so no click follows.
  TestMouseUp(ClientPointToScreen(Form->GetHandle(), 260, 25));
  PumpUntilIdle();
  EXPECT_EQ((Lines{"down 5,5", "up 60,5"}), out);
}

// Over a graphic control the pointer stays in it, moving or pressing, until
// it goes elsewhere.
TEST_F(FrameworkTest, AGraphicControlIsEnteredOnceAndLeftOnce) {
  Lines out;
  auto* square = new TSquare(Form);
  square->SetBounds(200, 20, 30, 30);
  square->SetParent(Form);
  square->OnMouseEnter = [&out](TObject*) { out.push_back("enter"); };
  square->OnMouseLeave = [&out](TObject*) { out.push_back("leave"); };
  ShowForm();
  // Three moves and then a click, all inside the square's 200..230 range, must still raise a
  // single enter.
  for (int x : {205, 210, 215}) {
    TestMouseMove(ClientPointToScreen(Form->GetHandle(), x, 25));
    PumpUntilIdle();
  }
  TestClick(ClientPointToScreen(Form->GetHandle(), 215, 25));
  PumpUntilIdle();
  EXPECT_EQ((Lines{"enter"}), out);
  TestMouseMove(ClientPointToScreen(Form->GetHandle(), 300, 200));
  PumpUntilIdle();
  EXPECT_EQ((Lines{"enter", "leave"}), out);
}

TEST_F(FrameworkTest, AlignAndAnchorsLayOutChildrenOnResize) {
  TLogControl* top = Add("top", TRect(0, 0, 10, 30));
  top->SetAlign(alTop);
  TLogControl* left = Add("left", TRect(0, 0, 50, 10));
  left->SetAlign(alLeft);
  TLogControl* client = Add("client", TRect(0, 0, 10, 10));
  client->SetAlign(alClient);
  TLogControl* corner = Add("corner", TRect(350, 250, 390, 290));
  corner->SetAnchors(akRight | akBottom);
  ShowForm();
  struct TCase {
    int W, H;
  };
  // The first size equals the form's starting size; the others grow and shrink it.
  for (TCase t : {TCase{400, 300}, TCase{600, 500}, TCase{300, 200}}) {
    SCOPED_TRACE(t.W);
    Form->SetBounds(100, 100, t.W, t.H);
    EXPECT_EQ(TRect(0, 0, t.W, 30), top->GetBoundsRect());
    EXPECT_EQ(TRect(0, 30, 50, t.H), left->GetBoundsRect());
    EXPECT_EQ(TRect(50, 30, t.W, t.H), client->GetBoundsRect());
    // The corner starts 10 pixels inside a 400 by 300 form with a 40-pixel size; anchored right
    // and bottom it keeps those gaps, e.g. 600 by 500 gives 550,450,590,490.
    EXPECT_EQ(TRect(t.W - 50, t.H - 50, t.W - 10, t.H - 10), corner->GetBoundsRect());
    RECT r;
    GetWindowRect(client->GetHandle(), &r);
    EXPECT_EQ(client->GetWidth(), r.right - r.left);  // the window follows
  }
}

TEST_F(FrameworkTest, ParentColorAndFontFollowTheParentUntilSetOwn) {
  TLogControl* follower = Add("follower", TRect(0, 0, 10, 10));
  TLogControl* own = Add("own", TRect(0, 20, 10, 30));
  own->SetColor(clYellow);
  // Setting the font size ends ParentFont for this control, so its name stays the default while
  // the form's changes.
  own->GetFont()->SetSize(14);
  Form->SetColor(clNavy);
  Form->GetFont()->SetName("Arial");
  EXPECT_EQ(clNavy, follower->GetColor());
  EXPECT_TRUE(follower->GetParentColor());
  EXPECT_EQ(clYellow, own->GetColor());
  EXPECT_FALSE(own->GetParentColor());
  EXPECT_EQ("Arial", follower->GetFont()->GetName());
  EXPECT_TRUE(follower->GetParentFont());
  EXPECT_EQ("MS Sans Serif", own->GetFont()->GetName());
  // Taking the parent color back adopts the form's current color at once.
  own->SetParentColor(true);
  EXPECT_EQ(clNavy, own->GetColor());
}

namespace {

// Notes the reading order its window was made for.
class TLaidOutOnCreate : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // Records the mode in force when the window was last made; Creates counts how often that
  // happened.
  TBiDiMode LaidOutFor = bdLeftToRight;
  int Creates = 0;

protected:
  // The inherited CreateWnd runs first, so the mode is read once the window exists.
  void CreateWnd() override {
    TCustomControl::CreateWnd();
    LaidOutFor = GetBiDiMode();
    ++Creates;
  }
};

}  // namespace

// The reading order passes down like the font: to children and grandchildren
// that take their parent's, not past a control with its own.
TEST_F(FrameworkTest, ParentBiDiModeFollowsTheParentDownUntilSetOwn) {
  TLogControl* panel = Add("panel", TRect(0, 0, 200, 100));
  TLogControl* inner = Add("inner", TRect(5, 5, 50, 20), panel);
  TLogControl* own = Add("own", TRect(5, 30, 50, 50), panel);
  // Opting out before the form changes keeps this control on the default left-to-right.
  own->SetParentBiDiMode(false);
  Form->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(bdRightToLeft, panel->GetBiDiMode());
  EXPECT_EQ(bdRightToLeft, inner->GetBiDiMode());
  EXPECT_TRUE(inner->GetParentBiDiMode());
  EXPECT_EQ(bdLeftToRight, own->GetBiDiMode());

  // A mode of its own ends the following, until ParentBiDiMode takes it back.
  inner->SetBiDiMode(bdRightToLeftReadingOnly);
  // Setting a mode directly turns ParentBiDiMode off.
  EXPECT_FALSE(inner->GetParentBiDiMode());
  Form->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(bdLeftToRight, panel->GetBiDiMode());
  EXPECT_EQ(bdRightToLeftReadingOnly, inner->GetBiDiMode());
  inner->SetParentBiDiMode(true);
  EXPECT_EQ(bdLeftToRight, inner->GetBiDiMode());
  EXPECT_TRUE(inner->GetParentBiDiMode());

  // A container put on a right-to-left parent brings its children along.
  auto* other = new TForm(nullptr);
  other->SetBiDiMode(bdRightToLeft);
  // Moving the panel under the right-to-left form carries the mode to its following child only.
  panel->SetParent(other);
  EXPECT_EQ(bdRightToLeft, inner->GetBiDiMode());
  EXPECT_EQ(bdLeftToRight, own->GetBiDiMode());
  // The panel is moved back before the other form is deleted, so it stays under the fixture's
  // form.
  panel->SetParent(Form);
  delete other;
}

// A window laid out by its reading order is made anew when the order
// reaches it from the parent, and only when it changes.
TEST_F(FrameworkTest, ABiDiModeFromTheParentRemakesTheWindow) {
  TLogControl* panel = Add("panel", TRect(0, 0, 200, 100));
  auto* bar = new TLaidOutOnCreate(Form);
  bar->SetBounds(0, 0, 100, 30);
  bar->SetParent(panel);
  ShowForm();
  ASSERT_EQ(1, bar->Creates);
  // The mode passes through the panel to the bar, whose window is made again and records
  // right-to-left.
  Form->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(bdRightToLeft, bar->LaidOutFor);
  EXPECT_TRUE(bar->HandleAllocated());
  const int Creates = bar->Creates;
  panel->SetParentBiDiMode(false);
  // The panel first keeps right-to-left as its own and then takes the parent's right-to-left
  // again; no change reaches the bar, so its window is not remade.
  panel->SetParentBiDiMode(true);  // the same mode again
  EXPECT_EQ(Creates, bar->Creates);
}

TEST_F(FrameworkTest, ExceptionInAHandlerIsReportedAndTheLoopGoesOn) {
  // Message boxes shown from here on are recorded for the checks below.
  TestScriptMessageBoxes({});
  auto* square = new TSquare(Form);
  square->SetBounds(0, 0, 50, 50);
  square->SetParent(Form);
  int clicks = 0;
  square->OnClick = [&](TObject*) {
    ++clicks;
    throw EConvertError("'x' is not a valid integer value");
  };
  ShowForm();
  POINT p = ClientPointToScreen(Form->GetHandle(), 10, 10);
  TestClick(p);
  PumpUntilIdle();
  EXPECT_EQ(1, clicks);
  ASSERT_EQ(1u, TestRecordedMessageBoxes().size());
  // The report box adds a period to the exception's message.
  EXPECT_EQ("'x' is not a valid integer value.", TestRecordedMessageBoxes()[0].Text);
  EXPECT_EQ(MB_OK | MB_ICONSTOP, TestRecordedMessageBoxes()[0].Type);
  // OnException takes the report over; EAbort stays silent.
  std::string reported;
  // With OnException set, the handler gets the exception and no box is shown, so the message
  // arrives without the period.
  Application->OnException = [&](TObject*, Exception* E) { reported = E->Message; };
  AdvanceTestClock(1000);
  TestClick(p);
  PumpUntilIdle();
  EXPECT_EQ("'x' is not a valid integer value", reported);
  // The new handler does not count, so clicks stays 2 and neither a report nor a box follows the
  // EAbort.
  square->OnClick = [](TObject*) { throw EAbort("silent"); };
  reported.clear();
  AdvanceTestClock(1000);
  TestClick(p);
  PumpUntilIdle();
  EXPECT_EQ("", reported);
  EXPECT_EQ(2, clicks);
  EXPECT_EQ(1u, TestRecordedMessageBoxes().size());
}

TEST_F(FrameworkTest, RecreateWndKeepsTheObjectTextAndChildren) {
  TLogControl* panel = Add("panel", TRect(10, 10, 200, 100));
  TLogControl* inner = Add("inner", TRect(5, 5, 50, 20), panel);
  panel->SetText("Заголовок");
  ShowForm();
  // Text typed straight into the child's window must survive the parent's recreation.
  SetWindowTextA(inner->GetHandle(), "typed");
  panel->RecreateWnd();
  EXPECT_NE(nullptr, panel->GetHandle());
  EXPECT_EQ("Заголовок", panel->GetText());
  EXPECT_EQ("typed", inner->GetText());
  EXPECT_TRUE(inner->HandleAllocated());
  // After the parent is made again, the child's window is reattached to the new parent window.
  EXPECT_EQ(panel->GetHandle(), GetParent(inner->GetHandle()));
  // A window destroyed behind the object's back is made again on demand.
  DestroyWindow(panel->GetHandle());
  // HandleAllocated is checked before GetHandle, since GetHandle makes a new window on demand,
  // which IsWindow then confirms.
  EXPECT_FALSE(panel->HandleAllocated());
  EXPECT_TRUE(IsWindow(panel->GetHandle()));
}

TEST_F(FrameworkTest, WheelNotchesRaiseDownAndUpAndUnhandledWheelsGoToTheParent) {
  TLogControl* c = Add("list", TRect(10, 10, 110, 60));
  ShowForm();
  c->SetFocus();
  Lines out;
  c->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& Handled) {
    out.push_back("down");
    Handled = true;
  };
  c->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& Handled) {
    out.push_back("up");
    Handled = true;
  };
  int formWheels = 0;
  Form->OnMouseWheel = [&](TObject*, TShiftState, int Delta, TPoint, bool& Handled) {
    formWheels += Delta;
    Handled = true;
  };
  POINT p = ClientPointToScreen(c->GetHandle(), 5, 5);
  // A wheel of -2 notches raises two downs and one of 1 raises one up; all are handled, so the
  // form sees none.
  TestWheel(p, -2);
  TestWheel(p, 1);
  PumpUntilIdle();
  EXPECT_EQ((Lines{"down", "down", "up"}), out);
  EXPECT_EQ(0, formWheels);
  c->OnMouseWheelDown = nullptr;
  c->OnMouseWheelUp = nullptr;
  // With no handlers the control leaves the wheel unhandled, and the parent form gets the raw
  // delta of one notch down, -WHEEL_DELTA.
  TestWheel(p, -1);
  PumpUntilIdle();
  EXPECT_EQ(-WHEEL_DELTA, formWheels);
}

TEST_F(FrameworkTest, MouseEnterAndLeaveFollowThePointerAcrossControls) {
  Lines out;
  TLogControl* a = Add("a", TRect(10, 10, 60, 60));
  TLogControl* b = Add("b", TRect(100, 10, 150, 60));
  for (TLogControl* c : {a, b}) {
    // Each lambda keeps its own control by value, so the log names the control it belongs to.
    c->OnMouseEnter = [&out, c](TObject*) { out.push_back(c->GetName() + " enter"); };
    c->OnMouseLeave = [&out, c](TObject*) { out.push_back(c->GetName() + " leave"); };
  }
  ShowForm();
  TestMouseMove(ClientPointToScreen(a->GetHandle(), 5, 5));
  // A second move inside a raises nothing new.
  TestMouseMove(ClientPointToScreen(a->GetHandle(), 6, 6));
  TestMouseMove(ClientPointToScreen(b->GetHandle(), 5, 5));
  TestMouseMove(ClientPointToScreen(Form->GetHandle(), 80, 100));
  PumpUntilIdle();
  EXPECT_EQ((Lines{"a enter", "a leave", "b enter", "b leave"}), out);
  // Leaving the program's windows altogether (the host tells).
  out.clear();
  Form->OnMouseLeave = [&](TObject*) { out.push_back("form leave"); };
  // Only the form reports, since a and b were already left.
  Application->MouseLeftWindows();
  EXPECT_EQ((Lines{"form leave"}), out);
}

TEST_F(FrameworkTest, BevelsTakeTheirBandInsideTheBorderAndDrawTheChosenCuts) {
  TLogControl* pad = Add("pad", TRect(10, 10, 110, 60));
  pad->PaintColor = clBlue;
  ShowForm();
  // With the default bkNone there is no band, so the client is the full 100 by 50.
  EXPECT_EQ(TRect(0, 0, 100, 50), pad->GetClientRect());  // bkNone: no band
  pad->SetBevelKind(bkTile);  // default cuts: raised inner, lowered outer
  PumpUntilIdle();
  // A two-pixel band on every side leaves 96 by 46.
  EXPECT_EQ(TRect(0, 0, 96, 46), pad->GetClientRect());
  TBitmap shot;
  SnapshotControl(pad, &shot);
  // The outer cut is drawn at the edge and the inner cut one pixel in; lowered shows shadow at
  // top-left and highlight at bottom-right, raised the reverse.
  EXPECT_EQ(ColorToRGB(clBtnShadow), shot.Canvas()->GetPixels(0, 0));      // sunken outer
  EXPECT_EQ(ColorToRGB(clBtnHighlight), shot.Canvas()->GetPixels(1, 1));   // raised inner
  EXPECT_EQ(ColorToRGB(clBtnHighlight), shot.Canvas()->GetPixels(99, 49));
  EXPECT_EQ(ColorToRGB(clBtnShadow), shot.Canvas()->GetPixels(98, 48));
  EXPECT_EQ(clBlue, shot.Canvas()->GetPixels(2, 2));
  // The client origin moved with the band: a click at the client's corner
  // is reported at (0, 0).
  EXPECT_EQ(pad->ClientToScreen(TPoint(0, 0)).x, pad->GetParent()->ClientToScreen(TPoint(12, 12)).x);

  // Each chosen edge loses BevelWidth pixels per cut that is not bvNone (bvSpace counts): e.g. one
  // bottom edge, two cuts, width 2 gives 50 - 4 = 46.
  struct TCase {
    TBevelEdges Edges;
    TBevelCut Inner, Outer;
    int Width;
    TRect Client;
  } cases[] = {
      {beLeft | beTop, bvRaised, bvLowered, 1, TRect(0, 0, 98, 48)},
      {beAllEdges, bvNone, bvRaised, 3, TRect(0, 0, 94, 44)},
      {beAllEdges, bvNone, bvNone, 2, TRect(0, 0, 100, 50)},
      {beBottom, bvSpace, bvLowered, 2, TRect(0, 0, 100, 46)},
  };
  for (const TCase& c : cases) {
    pad->SetBevelEdges(c.Edges);
    pad->SetBevelInner(c.Inner);
    pad->SetBevelOuter(c.Outer);
    pad->SetBevelWidth(c.Width);
    PumpUntilIdle();
    EXPECT_EQ(c.Client, pad->GetClientRect()) << c.Edges << " " << c.Width;
  }
  // Without a window the client size already counts the band.
  auto* later = new TLogControl(Form, nullptr, "later", &Log, TRect(0, 0, 50, 40));
  later->SetBevelKind(bkFlat);
  // 50 by 40 minus a two-pixel band on each side gives 46 by 36.
  EXPECT_EQ(TRect(0, 0, 46, 36), later->GetClientRect());
  later->SetParent(Form);
  EXPECT_EQ(TRect(0, 0, 46, 36), later->GetClientRect());
}

TEST_F(FrameworkTest, DoubleBufferedControlPaintsBackgroundAndContentIntoOneBitmap) {
  TLogControl* pad = Add("pad", TRect(10, 10, 110, 60));
  pad->PaintColor = clBlue;
  pad->SetDoubleBuffered(true);
  std::vector<std::pair<WPARAM, LPARAM>> erases;
  std::vector<WPARAM> paints;
  // Records erase and paint parameters and returns false, so every message still reaches the
  // control.
  pad->Hook = [&](TMessage& M) {
    if (M.Msg == WM_ERASEBKGND) erases.emplace_back(M.WParam, static_cast<LPARAM>(M.LParam));
    if (M.Msg == WM_PAINT) paints.push_back(M.WParam);
    return false;
  };
  ShowForm();
  // Cleared after the show so only the Repaint below is counted.
  erases.clear();
  paints.clear();
  pad->Repaint();
  // One paint of the screen; the background is erased once, into the
  // bitmap (its context in both parameters).
  ASSERT_EQ(1u, paints.size());
  // A WParam of 0 means the paint worked from the window's own update region, not a supplied
  // context.
  EXPECT_EQ(0u, paints[0]);
  int bitmapErases = 0;
  for (auto [w, l] : erases)
    if (w && static_cast<LPARAM>(w) == l) ++bitmapErases;
  EXPECT_EQ(1, bitmapErases);
  TBitmap shot;
  SnapshotControl(pad, &shot);
  EXPECT_EQ(clBlue, shot.Canvas()->GetPixels(50, 25));
  EXPECT_GE(pad->Paints, 1);
  // PaintTo still paints a double-buffered control's background.
  pad->SetColor(clYellow);
  // Swallowing WM_PAINT keeps Paint from running, so yellow can come only from the background
  // erase.
  pad->Hook = [](TMessage& M) { return M.Msg == WM_PAINT; };
  TBitmap copy;
  copy.SetSize(100, 50);
  pad->PaintTo(copy.Canvas(), 0, 0);
  EXPECT_EQ(clYellow, copy.Canvas()->GetPixels(50, 25));
}
