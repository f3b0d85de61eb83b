// What a person does to reach the simulated meter from the configurator:
// the "COMn" to pick, and whether the port map file needs a line for it.
#pragma once

#include "tests/support/metersim.h"

struct TMeterSimPortAdvice {
  unsigned Number = 0;      // the "COMn" to pick
  bool LineNeeded = false;  // "COMn=<slave path>" must go into MapFile first
  AnsiString MapFile;
};

// Sees the ports as the configurator does: the map file and the system's
// ports, without Meter's own registration (the configurator registers
// none). A map line already naming the meter's terminal is reused;
// otherwise the lowest number nothing uses is advised (0: none is free).
// Meter stays registered as it was.
TMeterSimPortAdvice AdviseMeterSimPort(TMeterSim& Meter);
