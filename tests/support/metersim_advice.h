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

// Makes the folder the map file goes in (a fresh machine has none); false
// with the reason in Error when it cannot be made.
bool MakeMeterSimMapFolder(const TMeterSimPortAdvice& Advice, AnsiString& Error);
// What the simulator prints: the port to pick, the shell command that adds
// the map line when one is needed (quoted so that it works pasted as it
// is), and how to connect, the password the window starts with included.
AnsiString MeterSimInstructions(const TMeterSimPortAdvice& Advice, const AnsiString& SlavePath,
                                long long Address, long long Password);
