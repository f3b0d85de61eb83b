// Serving the Qt host and our kernel together while a test waits for what
// Qt delivers on its own time.
#pragma once

#include <chrono>
#include <thread>

#include "platform/forms/forms.h"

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
