// A grid that counts its whole-grid repaints, for the tests of writers
// that repaint only on a change.
#pragma once

#include "grid/viduzozezuvodu.h"

struct TCountingGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  int Invalidates = 0;
  void Invalidate() override {
    ++Invalidates;
    VIduZozezuVodu::Invalidate();
  }
};
