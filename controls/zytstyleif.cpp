/*
 * Implements the shared helpers: looking up the style interface, turning a packed version number
 * into text, and testing the system version by an exported function.
 */
#include "controls/zytstyleif.h"

#include "platform/uxtheme/modules.h"

const TGUID IID_IZytStyle = {0x11AC2DDC, 0xC087, 0x4298, {0xAB, 0x6E, 0xEA, 0x1B, 0x50, 0x17, 0x51, 0x1B}};

TInterfaceRef<IZytStyle> ZytStyleOf(TObject* Instance) {
  auto* intf = dynamic_cast<IInterface*>(Instance);
  void* obj = nullptr;
  // An object that is not an IInterface, refuses the identifier or returns no pointer gives an
  // empty holder.
  if (!intf || intf->QueryInterface(IID_IZytStyle, &obj) != S_OK || !obj) return {};
  // QueryInterface counted a reference that the holder now owns.
  auto* style = static_cast<IZytStyle*>(obj);
  TInterfaceRef<IZytStyle> ref(style);
  style->Release();
  return ref;
}

AnsiString ZytVersionString(int VersionNr) {
  const auto v = static_cast<unsigned>(VersionNr);
  return std::to_string((v >> 24) & 0xFF) + "." + std::to_string((v >> 16) & 0xFF) + "." +
         std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF);
}

bool IsVista() {
  HMODULE kernel = GetModuleHandle("kernel32");
  return kernel && GetProcAddress(kernel, "GetLocaleInfoEx");
}
