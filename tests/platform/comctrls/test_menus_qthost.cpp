// Menus under the Qt host (offscreen platform): the focus Qt gives a window
// for a press comes through its own handling, possibly after the press has
// opened a drop-down.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/comctrls/menus.h"
#include "platform/forms/qthost.h"
#include "tests/platform/forms/qthost_serve.h"
#include "tests/platform/forms/test_controls_support.h"

using MenuQtHostTest = TQtHostFixture;

TEST_F(MenuQtHostTest, FocusInThatFollowsThePressKeepsTheDropDownOpen) {
  auto* form = new TForm(nullptr);  // framed: Qt gives a pressed popup no focus
  form->SetBounds(50, 60, 300, 200);
  auto* menu = new TMainMenu(form);
  auto* link = new TMenuItem(form);
  link->SetCaption("&Связь");
  menu->GetItems()->Add(link);
  int ran = 0;
  auto* local = new TMenuItem(form);
  local->SetCaption("Local");
  local->OnClick = [&](TObject*) { ++ran; };
  link->Add(local);
  auto* other = BorderlessForm(400, 60, 100, 100);
  form->Show();
  other->Show();
  HWND h = form->GetHandle(), o = other->GetHandle();
  ASSERT_TRUE(ServeUntil([&] { return QtHostShowsWindow(h) && QtHostShowsWindow(o); }));
  // Qt's focus is in the other window (a dialog just closed, another
  // program): a press on the form asks Qt for the form's focus.
  SetActiveWindow(o);
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();

  RECT wr;
  GetWindowRect(h, &wr);
  const TRect item = menu->GetMenuBar()->ItemScreenRect(0);
  const int x = (item.left + item.right) / 2 - wr.left, y = (item.top + item.bottom) / 2 - wr.top;
  ASSERT_TRUE(QtHostSendSystemMouse(h, TMouseAction::Down, TMouseButton::Left, x, y));
  ASSERT_TRUE(QtHostSendSystemMouse(h, TMouseAction::Up, TMouseButton::Left, x, y));
  ASSERT_TRUE(ServeUntil([&] { return menu->IsOpen(); }));
  HWND drop = menu->OpenWindow(0)->GetHandle();
  ASSERT_EQ(GetFocus(), drop);

  // The focus the press asked for arrives late: the drop-down stays open
  // with the keyboard, and still runs the item chosen in it.
  ASSERT_TRUE(QtHostSendFocus(h, true));
  Application->ProcessMessages();
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(GetFocus(), drop);
  TestKeyPress(VK_DOWN);
  TestKeyPress(VK_RETURN);
  EXPECT_TRUE(ServeUntil([&] { return ran == 1; }));
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(GetActiveWindow(), h);

  // Once the focus has left, a focus-in is the form's own activation again.
  ASSERT_TRUE(QtHostSendFocus(h, false));
  SetActiveWindow(o);
  ASSERT_TRUE(QtHostSendFocus(h, true));
  EXPECT_EQ(GetActiveWindow(), h);

  delete other;
  delete form;
}
