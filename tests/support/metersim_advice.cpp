#include "tests/support/metersim_advice.h"

#include <set>

#include "platform/comms/serialports.h"

TMeterSimPortAdvice AdviseMeterSimPort(TMeterSim& Meter) {
  const unsigned own = Meter.Peer().Number();
  UnregisterSerialPort(own);
  TMeterSimPortAdvice advice;
  advice.MapFile = GetSerialPortMapFile();
  std::set<unsigned> used;
  for (const TSerialPortInfo& p : GetSerialPorts()) {
    used.insert(p.Number);
    if (p.DevicePath == Meter.SlavePath()) advice.Number = p.Number;
  }
  RegisterSerialPort(own, Meter.SlavePath());
  if (advice.Number != 0) return advice;
  advice.LineNeeded = true;
  for (unsigned n = 1; n <= 255 && advice.Number == 0; ++n)
    if (!used.count(n)) advice.Number = n;
  return advice;
}
