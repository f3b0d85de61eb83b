// Serving the Qt host and our kernel together while a test waits for what
// Qt delivers on its own time, and the fixture of tests that run the host.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/forms/forms.h"
#include "platform/forms/qthost.h"
#include "platform/windows/winkernel_testing.h"

// A fresh kernel on the system clock with the Qt host running; the host
// stops and the kernel is reset again after the test.
class TQtHostFixture : public ::testing::Test {
protected:
  void SetUp() override {
    TestResetKernel();
    UseSystemClock();
    ASSERT_TRUE(QtHostStart());
  }
  void TearDown() override {
    QtHostStop();
    TestResetKernel();
  }
};

// A form without a border at the given place, not shown yet.
inline TForm* BorderlessForm(int Left, int Top, int Width, int Height) {
  auto* Form = new TForm(nullptr);
  Form->SetFormBorderStyle(bsNone);
  Form->SetBounds(Left, Top, Width, Height);
  return Form;
}

// Serves Qt and the kernel until Done or two seconds pass.
template <class F>
bool ServeUntil(F Done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < end) {
    Application->ProcessMessages();
    if (Done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}
