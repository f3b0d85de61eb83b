// The ".tar" schedule reader with the frame's display on a headless frame.
// Property: the hour grid reads back every zone and head as the file had
// them, and what the file holds again is its first 888 bytes; the
// special-day grid reads back without a date that does not convert, and
// saving what it gave back writes every real day of the loaded list, past
// the grid's shown rows too.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "app/UFrame1.h"
#include "app/tarfile.h"
#include "fuzz/fuzz_support.h"
#include "platform/rtl/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size > 4 * kTarMaxSize) return 0;
  static TFrame1* frame = [] {
    auto* host = new TForm(nullptr);
    auto* f = new TFrame1(host);
    f->SetParent(host);
    host->FinishLoading();
    return f;
  }();
  TTarifMonth months[kTarifMonths];
  TSpecialDay days[kSpecialDaySlots];
  ReadTarBytes(Data, Size, months, days);
  for (int m = 1; m <= kTarifMonths; ++m) frame->ShowMonth(months[m - 1], m);
  frame->ShowSpecialDays(days);

  TTarifMonth back[kTarifMonths];
  for (int m = 1; m <= kTarifMonths; ++m) {
    back[m - 1].Head0 = months[m - 1].Head0;
    back[m - 1].Head1 = months[m - 1].Head1;
    FUZZ_CHECK(frame->ReadMonth(m, false, back[m - 1]));
    for (int z = 0; z < 72; ++z) FUZZ_CHECK(back[m - 1].Zone[z] == months[m - 1].Zone[z]);
  }
  const TSpecialDay none[kSpecialDaySlots] = {};
  const std::vector<std::uint8_t> again = TarFileBytes(back, none);
  FUZZ_CHECK(again.size() == kTarMonthsSize);
  for (std::size_t i = 0; i < kTarMonthsSize; ++i) FUZZ_CHECK(again[i] == (i < Size ? Data[i] : 0xFF));

  // The save reads the day grid back over the loaded table and writes
  // exactly the days of the list (up to its first Day 0) that are real
  // dates, in order, those past the shown rows too; kind 0 stays a working
  // day, any other kind becomes a holiday.
  TSpecialDay read[kSpecialDaySlots];
  std::copy(std::begin(days), std::end(days), read);
  FUZZ_CHECK(frame->ReadSpecialDays(read));
  const std::vector<std::uint8_t> saved = TarFileBytes(back, read);
  std::size_t at = kTarMonthsSize;
  for (int i = 0; i < kSpecialDaySlots && days[i].Day != 0; ++i) {
    TDateTime date;
    if (days[i].Month < 1 || days[i].Month > 12 || days[i].Day > 31 ||
        !TryEncodeDate(2028, static_cast<Word>(days[i].Month), static_cast<Word>(days[i].Day), date))
      continue;
    FUZZ_CHECK(at + kTarDayRecord <= saved.size());
    FUZZ_CHECK(saved[at] == days[i].Day);
    FUZZ_CHECK(saved[at + 1] == days[i].Month);
    FUZZ_CHECK(saved[at + 2] == (days[i].Kind == 0 ? 0 : 1));
    at += kTarDayRecord;
  }
  FUZZ_CHECK(at == saved.size());
  return 0;
}
