/*
 * Works out which "COMn" a person should pick in the configurator to reach the simulated meter,
 * and prints how to do it. AdviseMeterSimPort briefly takes away the meter's own registration so
 * that the port list looks as the configurator would see it. It reuses a number already mapped to
 * the meter's slave terminal, or else advises the lowest free number and marks that a map line is
 * needed. MakeMeterSimMapFolder and MeterSimInstructions then act on that advice.
 */
#include "tests/support/metersim_advice.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "platform/comms/serialports.h"
#include "platform/rtl/sysutils.h"

// The meter's own number is unregistered for the scan and registered again before either return,
// so the caller's registration survives whichever answer is given.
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
  // If 1 to 255 are all taken, Number stays 0 while LineNeeded is still true.
  for (unsigned n = 1; n <= 255 && advice.Number == 0; ++n)
    if (!used.count(n)) advice.Number = n;
  return advice;
}

bool MakeMeterSimMapFolder(const TMeterSimPortAdvice& Advice, AnsiString& Error) {
  const AnsiString dir = ExtractFileDir(Advice.MapFile);
  // A map file with no folder part needs no folder. errno is read right after ForceDirectories
  // fails, so it still holds that failure's reason.
  if (dir.empty() || ForceDirectories(dir)) return true;
  Error = "cannot make the folder " + dir + ": " + std::strerror(errno);
  return false;
}

namespace {
// A word the shell takes as it is: in single quotes, each quote in it
// written as '\''.
AnsiString ShellQuoted(const AnsiString& s) {
  AnsiString q = "'";
  // For example, it's becomes 'it'\''s': close the quote, add an escaped quote, reopen.
  for (char c : s) q += c == '\'' ? AnsiString("'\\''") : AnsiString(1, c);
  return q + "'";
}
}  // namespace

AnsiString MeterSimInstructions(const TMeterSimPortAdvice& Advice, const AnsiString& SlavePath, long long Address,
                                long long Password) {
  const AnsiString com = "COM" + std::to_string(Advice.Number);
  AnsiString s;
  // When a line is needed, the text gives an echo command that appends "COMn=<slave path>" to the
  // map file, with both words quoted. Otherwise it says the map already lists the port.
  if (Advice.LineNeeded)
    s += "To choose it in the configurator, add its line to the serial port map\n" + Advice.MapFile +
         " with this command:\n\n    echo " + ShellQuoted(com + "=" + SlavePath) + " >> " +
         ShellQuoted(Advice.MapFile) + "\n\nthen, in the configurator,";
  else
    s += "The port map " + Advice.MapFile + " already lists it as " + com + ".\n\nIn the configurator,";
  s += " pick \"" + com + "\" as \"Порт\" (any baud rate) and connect with\n\"Связь\" > \"Локальная связь\". For \"Связь по № и паролю\" set \"Зав. номер\" to " +
       std::to_string(Address) + "\nand change \"Пароль\" to " + std::to_string(Password) +
       ": the window starts with the password 628 (shown as \"***\"),\nwhich this meter does not take. Remove the map line afterwards: the path\n"
       "disappears when this program ends. Ctrl+C stops it.\n\n";
  return s;
}
