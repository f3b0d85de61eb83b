// Tariff schedules: zones of a month, special days, the switch-over to the
// second schedule, and the main schedule as a ".tar" file.
#include "app/UFrame1.h"
#include "app/sdimain.h"
#include "app/tarfile.h"
#include "meter/Comands.h"
#include "platform/rtl/savefile.h"
#include "platform/rtl/sysutils.h"

using namespace comands;

namespace {

// Each month's zone table is packed four 2-bit zones to a byte, so these 18 bytes carry the 72
// entries Zone[0..71].
constexpr int kZoneBytes = 18;
// The whole answer to a zone read, which WaitSettled and CheckRead check; the packed bytes start
// at RxBuf[4].
constexpr int kZoneReadLength = 24;
// A zone write is 25 bytes: the month at TxBuf[4] and the 18 packed bytes from TxBuf[5].
constexpr int kZoneWriteLength = 25;
// Used both as the answer length of a special-day read and as the request length of a write; each
// day takes two bytes from offset 4.
constexpr int kKalLength = 54;
constexpr int kChangLength = 12;

// A packed-BCD byte whose nibbles are both digits; -1 otherwise.
int StrictBcd(uint8_t Value) { return (Value & 0x0F) > 9 || (Value >> 4) > 9 ? -1 : BcdToBin(Value); }

}  // namespace

// Month is 1-based. The first zone of each group of four goes to the top two bits, e.g. zones
// 1,2,3,0 pack to 01 10 11 00 = 0x6C.
void TMainForm::PackTarif(uint8_t* Target, int Month) {
  const uint8_t* zone = TarifTable[Month - 1].Zone;
  // A zone out of 0..3 would spill into its neighbours.
  for (int j = 0; j < kZoneBytes; ++j)
    Target[j] = static_cast<uint8_t>((zone[4 * j] & 3) << 6 | (zone[4 * j + 1] & 3) << 4 |
                                     (zone[4 * j + 2] & 3) << 2 | (zone[4 * j + 3] & 3));
}

// The inverse of PackTarif: 0x6C unpacks to 1,2,3,0, and every stored entry ends up in 0..3.
void TMainForm::UnPackTarif(const uint8_t* Source, int Month) {
  uint8_t* zone = TarifTable[Month - 1].Zone;
  for (int j = 0; j < kZoneBytes; ++j)
    for (int k = 0; k < 4; ++k) zone[4 * j + k] = static_cast<uint8_t>(Source[j] >> (6 - 2 * k) & 3);
}

// Returns 0 on success, 1 when fewer than 24 bytes settled, or else CheckRead's code (2 for a
// wrong command, 3 for a bad CRC). TarifTable changes only after every check has passed, so a
// failed read leaves the month as it was.
int TMainForm::RxdRdTarzon(int Month, uint8_t Cmd) {
  SetStatusText("    Читаю...                        ");
  // Lets the status text paint before the exchange blocks the message loop.
  Application->ProcessMessages();
  ExpLen = kZoneReadLength;
  ClrBuf();
  TxBuf[4] = static_cast<uint8_t>(Month);
  SendRequest(Cmd, 7);
  if (!WaitSettled(5, kZoneReadLength)) return ExchangeFailure(kCountText, 1);
  TAnswerCodes codes;
  codes.Command = 2;
  codes.Crc = 3;
  codes.CrcText = kCrcTextLong;
  if (int fault = CheckRead(kZoneReadLength, Cmd, codes)) return fault;
  UnPackTarif(RxBuf + 4, Month);
  SetStatusText("     Тарифное расписание прочитано успешно");
  Display_mon();
  Application->ProcessMessages();
  return 0;
}

int TMainForm::RxdWrTarzon(int Month, uint8_t Cmd) {
  SetStatusText("    Пишу...                        ");
  Application->ProcessMessages();
  ExpLen = kZoneWriteLength;
  ClrBuf();
  TxBuf[4] = static_cast<uint8_t>(Month);
  PackTarif(TxBuf + 5, Month);
  SendRequest(Cmd, kZoneWriteLength);
  // The wait is the answer wait itself, but never below 125 ms.
  if (TimeOut->GetValue() < 35)
    WaitCounted(kAckLength, 125, 1, false);
  else
    WaitCounted(kAckLength, 0, 0, false);
  // A nonzero CheckAck returns 1 at once, so the success text and the month redisplay appear only
  // for an acknowledged write.
  if (CheckAck(Cmd)) return 1;
  SetStatusText("     Тарифное расписание записано успешно");
  Display_mon();
  Application->ProcessMessages();
  return 0;
}

// Each special day is two bytes: the low six bits of the first hold the month in BCD and its top
// two bits the Kind; the second holds the day in BCD. For example 0x52 0x15 gives kind 1, month
// 12, day 15.
int TMainForm::RxdRdKal(uint8_t Cmd) {
  ExpLen = kKalLength;
  ClrBuf();
  SendRequest(Cmd, 6);
  WaitCounted(kKalLength, 12, kKalLength, true);
  // SpecialDays is filled only after the answer passes CheckRead.
  if (CheckRead(kKalLength, Cmd)) return 1;
  for (int i = 0; i < kMeterSpecialDays; ++i) {
    const uint8_t b0 = RxBuf[4 + 2 * i], b1 = RxBuf[5 + 2 * i];
    SpecialDays[i].Month = BcdToBin(b0 & 0x3F);
    SpecialDays[i].Kind = b0 >> 6;
    SpecialDays[i].Day = BcdToBin(b1);
  }
  return 0;
}

int TMainForm::RxdWrKal(uint8_t Cmd) {
  ExpLen = kKalLength;
  ClrBuf();
  for (int i = 0; i < kMeterSpecialDays; ++i) {
    const TSpecialDay& d = SpecialDays[i];
    // Adding 64 * Kind sets the top two bits over the BCD month, so month 12 of kind 1 gives 0x12
    // + 0x40 = 0x52, the layout RxdRdKal decodes.
    TxBuf[4 + 2 * i] = static_cast<uint8_t>(BinToBcd(d.Month) + 64 * d.Kind);
    TxBuf[5 + 2 * i] = static_cast<uint8_t>(BinToBcd(d.Day));
  }
  SendRequest(Cmd, kKalLength);
  WaitCounted(kAckLength, 5, kKalLength, true);
  return CheckAck(Cmd) ? 1 : 0;
}

// Returns 0 after the pickers are set, 5 when no switch-over is stored, 1 on a short answer or an
// impossible date or time, and 2 on a wrong command or a bad CRC. The bytes run second, minute,
// hour, day, month, two-digit year.
int TMainForm::ReadTarifChang() {
  ClrBuf();
  ExpLen = kChangLength;
  SendRequest(0x30, 6);
  if (!WaitSettled(5, kChangLength)) return ExchangeFailure(kCountText, 1);
  if (RxBuf[3] != 0x30) return ExchangeFailure(kCommandTextShort, 2);
  if (!CrcResidueZero(kChangLength)) return ExchangeFailure(kCrcText, 2);
  // No switch-over set: the pickers keep their values.
  if (RxBuf[4] == 0 && RxBuf[5] == 0 && RxBuf[6] == 0) return 5;
  // StrictBcd rejects a nibble above 9 (0x5A gives -1) before any value reaches the encoders.
  const int second = StrictBcd(RxBuf[4]), minute = StrictBcd(RxBuf[5]), hour = StrictBcd(RxBuf[6]);
  const int day = StrictBcd(RxBuf[7]), month = StrictBcd(RxBuf[8]), year = StrictBcd(RxBuf[9]);
  TDateTime time = 0, date = 0;
  // A time or date that cannot be is a failed read, not an error raised.
  if (second < 0 || minute < 0 || hour < 0 || day < 0 || month < 0 || year < 0) return 1;
  if (!TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second), 0, time)) return 1;
  // The two-digit year is taken as 20xx. TryEncode refuses values such as hour 24 or 31 February,
  // so such answers return 1 instead of raising.
  if (!TryEncodeDate(static_cast<Word>(2000 + year), static_cast<Word>(month), static_cast<Word>(day), date)) return 1;
  // The pickers are set only once both the time and the date have encoded.
  Time_t->SetTime(time);
  Date_t->SetDate(date);
  return 0;
}

// Uses the byte layout ReadTarifChang reads; the year goes modulo 100, so 2031 is sent as 0x31.
int TMainForm::WriteTarifChang() {
  ClrBuf();
  ExpLen = kChangLength;
  Word hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(Time_t->GetTime(), hour, minute, second, msec);
  Word year = 0, month = 0, day = 0;
  DecodeDate(Date_t->GetDate(), year, month, day);
  TxBuf[4] = static_cast<uint8_t>(BinToBcd(second));
  TxBuf[5] = static_cast<uint8_t>(BinToBcd(minute));
  TxBuf[6] = static_cast<uint8_t>(BinToBcd(hour));
  TxBuf[7] = static_cast<uint8_t>(BinToBcd(day));
  TxBuf[8] = static_cast<uint8_t>(BinToBcd(month));
  TxBuf[9] = static_cast<uint8_t>(BinToBcd(year % 100));
  SendRequest(0x31, kChangLength);
  WaitCounted(kAckLength, 12, kChangLength, true);
  return CheckAck(0x31) ? 1 : 0;
}

// Returns 1 when the dialog is cancelled, 2 when the file does not open or when writing or
// committing it fails (both give the same message), and 0 once committed.
int TMainForm::LoadFileKalendar() {
  TSaveDialog* dialog = Frame11->SaveDialog1;
  SetupTarDialog(dialog, false);
  if (!dialog->Execute()) return 1;
  TSaveFile file(dialog->GetFileName());
  if (!file.Open()) {
    Application->MessageBox(kTarOpenErrorText, Application->GetTitle(), MB_OK);
    return 2;
  }
  // The months come from the main frame's grid; the special days are the
  // table's own, whatever the frame's day grid shows.
  for (int m = 1; m <= kTarifMonths; ++m) InSeazon(m);
  // The whole file is built in memory first, so a write failure leaves nothing half-built in
  // TarFileBytes.
  const std::vector<uint8_t> bytes = TarFileBytes(TarifTable, SpecialDays);
  if (!file.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) || !file.Commit()) {
    Application->MessageBox(kTarOpenErrorText, Application->GetTitle(), MB_OK);
    return 2;
  }
  return 0;
}
