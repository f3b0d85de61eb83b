// The port list from the serial device map, the device list and its
// selection, and the reload on a device change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/settings/registry.h"
#include "platform/comms/serialports.h"
#include "serial/srcomm.h"
#include "tests/serial/serial_fixture.h"
#include "tests/support/pty_peer.h"

namespace {

using TMap = std::vector<std::pair<AnsiString, AnsiString>>;

// Scripts the device map for one test and puts the system's back after.
class SrCommDevices : public ::testing::Test {
protected:
  // Replaces the serial device map with fixed pairs of device path and port name, captured by
  // value so the list outlives the call.
  void Script(TMap Values) {
    SetSerialCommProvider([Values] { return Values; });
  }
  // Restores a provider built from GetSerialPorts. APortArrivalUpdatesTheList also calls this
  // directly to see the live map.
  void TearDown() override {
    SetSerialCommProvider([] {
      TMap values;
      for (const auto& p : GetSerialPorts()) values.emplace_back(p.DevicePath, p.PortName);
      return values;
    });
  }
  // Each list entry keeps its port number in Objects as a pointer-sized integer. This reads the
  // entries back as (text, number) pairs.
  static std::vector<std::pair<AnsiString, Integer>> Entries(TStrings& List) {
    std::vector<std::pair<AnsiString, Integer>> r;
    for (int i = 0; i < List.Count(); ++i)
      r.emplace_back(List.Strings(i), static_cast<Integer>(reinterpret_cast<std::intptr_t>(List.Objects(i))));
    return r;
  }
};

// Scripts a map with ports out of order, a repeated name, a lower-case name, a non-COM port and a
// second name for the number 3.
TEST_F(SrCommDevices, PortListIsSortedAndUnique) {
  Script({{"\\Device\\Serial9", "COM10"},
          {"\\Device\\Serial0", "COM1"},
          {"\\Device\\Serial2", "COM3"},
          {"\\Device\\Again", "COM3"},  // the same name again: listed once
          {"\\Device\\Lower", "com4"},
          {"\\Device\\Printer", "LPT1"},
          {"\\Device\\Zero", "COM03"}});  // the number of COM3 under another name
  // The stale entry shows that GetPortList clears the list before filling it.
  TStringList list;
  list.Add("stale");
  GetPortList(&list, false);
  using E = std::vector<std::pair<AnsiString, Integer>>;
  // Sorted by number. The repeated COM3 appears once, "com4" becomes "COM4", LPT1 is left out, and
  // COM03 follows COM3 with the same number 3.
  EXPECT_EQ(Entries(list), (E{{"COM1", 1}, {"COM3", 3}, {"COM03", 3}, {"COM4", 4}, {"COM10", 10}}));
  // With the second argument true, each entry is "name=device path".
  GetPortList(&list, true);
  EXPECT_EQ(Entries(list), (E{{"COM1=\\Device\\Serial0", 1},
                              {"COM3=\\Device\\Serial2", 3},
                              {"COM03=\\Device\\Zero", 3},
                              {"COM4=\\Device\\Lower", 4},
                              {"COM10=\\Device\\Serial9", 10}}));

  // Two entries of one number make one device: the first of them.
  TsrComm c(nullptr);
  // The device list keeps one device per number, so COM03 is absent. Device 1 has the path of the
  // first COM3 entry, Serial2.
  TStringList names;
  c.GetDeviceList(&names);
  EXPECT_EQ(names.GetTextStr(), "COM1\r\nCOM3\r\nCOM4\r\nCOM10\r\n");
  EXPECT_EQ(c.GetDevice(1)->DevicePath, "\\Device\\Serial2");
}

// The map holds numbers 1, 3 and 3. Unlike COM4 in the previous test, COM03 has no higher entry
// after it, so only COM1 and COM3 remain.
TEST_F(SrCommDevices, AnotherNameOfTheHighestNumberIsLeftOut) {
  // Nothing above it to insert before: the second name of the number is dropped.
  Script({{"\\Device\\A", "COM1"}, {"\\Device\\B", "COM3"}, {"\\Device\\C", "COM03"}});
  TStringList list;
  GetPortList(&list, true);
  EXPECT_EQ(list.GetTextStr(), "COM1=\\Device\\A\r\nCOM3=\\Device\\B\r\n");
}

// Each name starts with COM but has no clean number. Reading stops with EConvertError and keeps
// only what came before; the device list stays empty.
TEST_F(SrCommDevices, APortNameWithoutANumberStopsTheList) {
  for (const char* odd : {"COMx", "COM", "COM3a"}) {
    Script({{"\\Device\\Serial0", "COM1"}, {"\\Device\\Odd", odd}, {"\\Device\\Serial2", "COM3"}});
    TStringList list;
    EXPECT_THROW(GetPortList(&list, false), EConvertError) << odd;
    EXPECT_EQ(list.GetTextStr(), "COM1\r\n") << odd;  // what was read before it
    TsrComm c(nullptr);
    TStringList names;
    EXPECT_THROW(c.GetDeviceList(&names), EConvertError) << odd;
    EXPECT_EQ(c.GetDeviceCount(), 0) << odd;
  }
}

// Covers the device list's contents, selection by index and the notices it sends, and loading the
// list only once.
TEST_F(SrCommDevices, DeviceListAndSelection) {
  Script({{"\\Device\\Serial9", "COM10"}, {"\\Device\\Serial0", "COM1"}, {"\\Device\\Serial2", "COM3"}});
  TListener listener;  // outlives the component, which notifies when freed
  TsrComm c(nullptr);
  c.NotifyAdd(listener.Event());
  // Nothing is loaded yet: a selection changes nothing.
  c.SetDeviceIndex(1);
  EXPECT_EQ(c.GetComPortNo(), 1);
  EXPECT_EQ(c.GetDeviceCount(), 0);

  // Each name's object is the device itself, with its index, its owner and PortName equal to Name.
  // DeviceData holds the port number, for example 10 for COM10; past the end, GetDevice returns
  // null.
  TStringList names;
  c.GetDeviceList(&names);
  EXPECT_EQ(names.GetTextStr(), "COM1\r\nCOM3\r\nCOM10\r\n");
  for (int i = 0; i < 3; ++i) {
    TsrDevice* d = c.GetDevice(i);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(names.Objects(i), d);
    EXPECT_EQ(d->Index, i);
    EXPECT_EQ(d->Owner, &c);
    EXPECT_EQ(d->PortName, d->Name);
  }
  EXPECT_EQ(c.GetDevice(2)->DeviceData, 10);
  EXPECT_EQ(c.GetDevice(1)->DevicePath, "\\Device\\Serial2");
  EXPECT_EQ(c.GetDevice(3), nullptr);

  // Selecting index 1 takes its port number, 3, and sends a single notice with code 3.
  c.SetDeviceIndex(1);
  EXPECT_EQ(c.GetComPortNo(), 3);
  EXPECT_EQ(c.GetDeviceIndex(), 1);
  EXPECT_EQ(listener.Codes, (std::vector<Integer>{3}));
  // Indexes -1 and 3 are both out of range, so the port stays 3. Setting a port number by hand
  // clears the selection to -1.
  c.SetDeviceIndex(-1);  // nothing selected: the port stays
  c.SetDeviceIndex(3);
  EXPECT_EQ(c.GetComPortNo(), 3);
  c.SetComPortNo(7);
  EXPECT_EQ(c.GetDeviceIndex(), -1);

  // Loaded once; GetDeviceList without a target only loads.
  Script({});
  c.GetDeviceList(nullptr);
  EXPECT_EQ(c.GetDeviceCount(), 3);
  c.DeviceListClear();
  EXPECT_EQ(c.GetDeviceCount(), 0);
}

// AddDeviceSorted returns the insertion index, or -1 for a key already present. On -1 the device
// was not taken, so the lambda deletes it.
TEST_F(SrCommDevices, SortedAddKeepsKeysUniqueAndIndexesRight) {
  TsrComm c(nullptr);
  auto add = [&](Integer Key) {
    auto* d = new TsrDevice;
    d->DeviceData = Key;
    d->Name = "COM" + std::to_string(Key);
    const Integer i = c.AddDeviceSorted(d);
    if (i < 0) delete d;
    return i;
  };
  // Adding 2 at index 0 shifts 5 and 9 up. The loop below checks that every device's Index matches
  // its new position and its owner is set.
  EXPECT_EQ(add(5), 0);
  EXPECT_EQ(add(9), 1);
  EXPECT_EQ(add(2), 0);
  EXPECT_EQ(add(7), 2);
  EXPECT_EQ(add(7), -1);
  EXPECT_EQ(add(2), -1);
  std::vector<Integer> keys;
  for (int i = 0; i < c.GetDeviceCount(); ++i) {
    EXPECT_EQ(c.GetDevice(i)->Index, i);
    EXPECT_EQ(c.GetDevice(i)->Owner, &c);
    keys.push_back(c.GetDevice(i)->DeviceData);
  }
  EXPECT_EQ(keys, (std::vector<Integer>{2, 5, 7, 9}));
  EXPECT_EQ(c.IndexOfDeviceData(7), 2);
  EXPECT_EQ(c.IndexOfDevice(c.GetDevice(3)), 3);
}

TEST_F(SrCommDevices, APortArrivalUpdatesTheList) {
  // Switches to the system's own map, so the port registered by the pseudo-terminal peer can
  // appear after a reload.
  TearDown();  // the system's own map, with the test's ports in it
  TListener listener;  // outlives the component, which notifies when freed
  TsrComm c(nullptr);
  c.NotifyAdd(listener.Event());
  c.GetDeviceList(nullptr);
  auto peer = std::make_unique<TPtyPeer>();
  const Integer number = static_cast<Integer>(peer->Number());
  EXPECT_EQ(c.IndexOfDeviceData(number), -1);

  // Builds headers for a port type and a volume type. An arrival of a volume, or one with no
  // header (lParam 0), is ignored: the call returns false and sends no notice.
  DEV_BROADCAST_HDR port{sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_PORT, 0};
  DEV_BROADCAST_HDR volume{sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_VOLUME, 0};
  TWMDeviceChange other{WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume), 0};
  EXPECT_FALSE(c.WMDeviceChange(other));
  TWMDeviceChange noHeader{WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0, 0};
  EXPECT_FALSE(c.WMDeviceChange(noHeader));
  EXPECT_TRUE(listener.Codes.empty());

  // The arrival of a port reloads the list, which now holds the peer's number, and sends one
  // notice with code 3.
  TWMDeviceChange arrival{WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&port), 0};
  EXPECT_TRUE(c.WMDeviceChange(arrival));
  EXPECT_GE(c.IndexOfDeviceData(number), 0);
  EXPECT_EQ(listener.Codes, (std::vector<Integer>{3}));

  // The peer is freed, so its port leaves the map. A node-change message has no header and still
  // reloads, sending a second notice with code 3.
  peer.reset();
  TWMDeviceChange nodes{WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, 0};
  EXPECT_TRUE(c.WMDeviceChange(nodes));
  EXPECT_EQ(c.IndexOfDeviceData(number), -1);
  EXPECT_EQ(listener.Codes, (std::vector<Integer>{3, 3}));
}

// Lists which device-change messages reload the list. Each case rescripts two ports and clears the
// list, so a reload shows as 2 devices and one notice with code 3.
TEST_F(SrCommDevices, DeviceChangesThatReloadTheList) {
  TListener listener;  // outlives the component, which notifies when freed
  TsrComm c(nullptr);
  c.NotifyAdd(listener.Event());
  DEV_BROADCAST_HDR port{sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_PORT, 0};
  DEV_BROADCAST_HDR volume{sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_VOLUME, 0};
  struct Case {
    UINT Msg;
    WPARAM Event;
    DEV_BROADCAST_HDR* Header;
    bool Reloads;
  } cases[] = {
      {WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, &port, true},
      {WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, &volume, false},
      {WM_DEVICECHANGE, DBT_DEVICEARRIVAL, &port, true},
      {WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, nullptr, true},
      {WM_DEVICECHANGE, 0x8001, &port, false},  // a removal only asked for
      {WM_DEVICECHANGE + 1, DBT_DEVNODES_CHANGED, nullptr, false},
  };
  for (const Case& k : cases) {
    Script({{"\\Device\\Serial0", "COM1"}, {"\\Device\\Serial1", "COM2"}});
    c.DeviceListClear();
    listener.Codes.clear();
    TWMDeviceChange m{k.Msg, k.Event, reinterpret_cast<LPARAM>(k.Header), 0};
    EXPECT_EQ(c.WMDeviceChange(m), k.Reloads) << k.Msg << " " << k.Event;
    EXPECT_EQ(c.GetDeviceCount(), k.Reloads ? 2 : 0) << k.Msg << " " << k.Event;
    EXPECT_EQ(listener.Codes, k.Reloads ? std::vector<Integer>{3} : std::vector<Integer>{});
  }
  // A selection outside the list is ignored without a notice.
  listener.Codes.clear();
  // After the last case the list is empty. Index 2 and -1 are both ignored and send no notice.
  c.SetDeviceIndex(2);
  c.SetDeviceIndex(-1);
  EXPECT_TRUE(listener.Codes.empty());
}

// A small sysfs with a legacy UART (ttyS0 = COM1) and a USB adapter that
// describes itself (ttyUSB0 = COM2), plus a registered port without any
// hardware behind it (COM9).
class SrCommInstalledDevices : public ::testing::Test {
protected:
  // Builds a small sysfs and dev tree in a fresh temporary directory. Symlink targets are relative
  // to the link, so ttyS0/device resolves to devices/pnp0/00:04. The USB product and manufacturer
  // files sit two levels above ttyUSB0.
  void SetUp() override {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/srcomm_devXXXXXX";
    Root = mkdtemp(tmpl);
    auto file = [](const fs::path& F, const char* Text) {
      fs::create_directories(F.parent_path());
      std::ofstream(F) << Text;
    };
    auto link = [](const fs::path& At, const char* Target) {
      fs::create_directories(At.parent_path());
      fs::create_symlink(Target, At);
    };
    const fs::path sys = Root / "sys";
    file(sys / "devices/pnp0/00:04/uevent", "");
    link(sys / "devices/pnp0/00:04/driver", "../../../bus/pnp/drivers/serial");
    file(sys / "class/tty/ttyS0/type", "4\n");
    link(sys / "class/tty/ttyS0/device", "../../../devices/pnp0/00:04");
    const fs::path usb = sys / "devices/pci0/usb1/1-2";
    file(usb / "uevent", "");
    file(usb / "idVendor", "0403\n");
    file(usb / "product", "FT232R USB UART\n");
    file(usb / "manufacturer", "FTDI\n");
    file(usb / "1-2:1.0/uevent", "");
    file(usb / "1-2:1.0/ttyUSB0/uevent", "");
    link(usb / "1-2:1.0/ttyUSB0/driver", "../../../../../../bus/usb-serial/drivers/ftdi_sio");
    link(sys / "class/tty/ttyUSB0/device", "../../../devices/pci0/usb1/1-2/1-2:1.0/ttyUSB0");
    for (const char* dev : {"ttyS0", "ttyUSB0", "pts7"}) file(Root / "dev" / dev, "");

    // Keeps the current sources for TearDown and points the enumeration at the temporary tree.
    // COM9 is registered to a dev file that has no sysfs entry.
    Saved = GetSerialPortSources();
    TSerialPortSources src;
    src.SysClassTty = (sys / "class/tty").string();
    src.DevDir = (Root / "dev").string();
    src.ByIdDir = (Root / "dev/serial/by-id").string();
    src.MapFile = (Root / "serialports.conf").string();
    SetSerialPortSources(src);
    RegisterSerialPort(9, (Root / "dev/pts7").string());
  }
  // Undoes SetUp in reverse order. Removal errors go to ec rather than throwing.
  void TearDown() override {
    UnregisterSerialPort(9);
    SetSerialPortSources(Saved);
    std::error_code ec;
    std::filesystem::remove_all(Root, ec);
  }
  // Builds a fresh component for each mode, so no list loaded under one mode is reused under
  // another.
  static AnsiString Names(TsrEnumPorts Mode) {
    TsrComm c(nullptr);
    c.EnumPorts = Mode;
    TStringList names;
    c.GetDeviceList(&names);
    return names.GetTextStr();
  }

  std::filesystem::path Root;
  TSerialPortSources Saved;
};

// The quick mode lists names only, full info adds the USB description in parentheses, and the
// present-only mode leaves out COM9, which has no hardware.
TEST_F(SrCommInstalledDevices, DescriptionsAndPresentPortsFromTheDeviceDatabase) {
  EXPECT_EQ(Names(epQuickAll), "COM1\r\nCOM2\r\nCOM9\r\n");
  EXPECT_EQ(Names(epFullInfo), "COM1\r\nCOM2 (FT232R USB UART)\r\nCOM9\r\n");
  EXPECT_EQ(Names(epFullPresent), "COM1\r\nCOM2 (FT232R USB UART)\r\n");

  // With full info, the USB port carries its number, registry name, description and manufacturer,
  // and a device path.
  TsrComm c(nullptr);
  c.EnumPorts = epFullInfo;
  c.GetDeviceList(nullptr);
  TsrDevice* usb = c.GetDevice(1);
  ASSERT_NE(usb, nullptr);
  EXPECT_EQ(usb->PortName, "COM2");
  EXPECT_EQ(usb->DeviceData, 2);
  EXPECT_EQ(usb->RegPortName, "COM2");
  EXPECT_EQ(usb->Description, "FT232R USB UART");
  EXPECT_EQ(usb->Manufacturer, "FTDI");
  EXPECT_FALSE(usb->DevicePath.empty());
}

// With a map that lists only COM5, the sysfs ports COM1 and COM2 are still listed, with empty
// device paths. COM5 keeps the map's path.
TEST_F(SrCommInstalledDevices, AnInstalledPortTheMapLacksIsListedWithoutDevicePath) {
  SetSerialCommProvider([] { return std::vector<std::pair<AnsiString, AnsiString>>{{"\\Device\\X", "COM5"}}; });
  TsrComm c(nullptr);
  c.EnumPorts = epFullInfo;
  TStringList names;
  c.GetDeviceList(&names);
  // Restores the live provider right after loading and before any ASSERT can return early, since
  // this fixture's TearDown does not restore it.
  SetSerialCommProvider([] {
    std::vector<std::pair<AnsiString, AnsiString>> values;
    for (const auto& p : GetSerialPorts()) values.emplace_back(p.DevicePath, p.PortName);
    return values;
  });
  EXPECT_EQ(names.GetTextStr(), "COM1\r\nCOM2 (FT232R USB UART)\r\nCOM5\r\n");
  ASSERT_EQ(c.GetDeviceCount(), 3);
  for (int i : {0, 1}) {
    EXPECT_EQ(c.GetDevice(i)->DevicePath, "") << i;
    EXPECT_EQ(c.GetDevice(i)->DeviceData, i + 1);
    EXPECT_EQ(c.GetDevice(i)->PortName, "COM" + std::to_string(i + 1));
  }
  EXPECT_EQ(c.GetDevice(2)->DevicePath, "\\Device\\X");
}

}  // namespace
