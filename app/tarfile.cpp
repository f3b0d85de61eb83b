/*
 * Converts a schedule between the form's month and special-day tables and the flat ".tar" byte
 * layout, and reads such a file from disk. TarFileBytes and ReadTarBytes are counterparts over the
 * same layout. ReadTarFile hands ReadTarBytes at most kTarMaxSize bytes.
 */
#include "app/tarfile.h"

#include <cstdio>
#include <memory>

#include "platform/dialogs/dialogs.h"

namespace {

struct TFileCloser {
  // Lets TFilePtr close the file on every return from ReadTarFile.
  void operator()(std::FILE* F) const { std::fclose(F); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

}  // namespace

std::vector<std::uint8_t> TarFileBytes(const TTarifMonth* Months, const TSpecialDay* Days) {
  std::vector<std::uint8_t> out;
  out.reserve(kTarMaxSize);
  for (int m = 0; m < kTarifMonths; ++m) {
    out.push_back(static_cast<std::uint8_t>(Months[m].Head0));
    out.push_back(static_cast<std::uint8_t>(Months[m].Head1));
    // Zone is inserted as its raw bytes, right after the two header bytes.
    out.insert(out.end(), Months[m].Zone, Months[m].Zone + sizeof Months[m].Zone);
  }
  // Every entry that holds a day, not only those before the first empty one:
  // reading the day grid back closes up the meter's 24 entries only, so an
  // emptied row leaves a gap before entries 24..29.
  for (int i = 0; i < kSpecialDaySlots; ++i) {
    // A Day of 0 marks an empty entry and writes nothing.
    if (Days[i].Day == 0) continue;
    out.push_back(static_cast<std::uint8_t>(Days[i].Day));
    out.push_back(static_cast<std::uint8_t>(Days[i].Month));
    out.push_back(static_cast<std::uint8_t>(Days[i].Kind));
  }
  return out;
}

void ReadTarBytes(const std::uint8_t* Data, std::size_t Size, TTarifMonth* Months, TSpecialDay* Days) {
  std::size_t at = 0;
  // Past the end, next returns -1 but still advances at, so every later call also returns -1. A
  // zone stores that -1 as 255.
  auto next = [&]() -> int { return at < Size ? Data[at++] : (at++, -1); };
  for (int m = 0; m < kTarifMonths; ++m) {
    Months[m].Head0 = next();
    Months[m].Head1 = next();
    for (std::uint8_t& z : Months[m].Zone) z = static_cast<std::uint8_t>(next());
  }
  for (int i = 0; i < kSpecialDaySlots; ++i) Days[i] = TSpecialDay{};
  for (int i = 0; i < kSpecialDaySlots; ++i) {
    const int day = next();
    // Days stop at the first missing byte. A record cut after its day keeps the day and gets -1
    // for its month and kind.
    if (day < 0) break;
    Days[i].Day = day;
    Days[i].Month = next();
    Days[i].Kind = next();
  }
}

bool ReadTarFile(const AnsiString& Path, std::vector<std::uint8_t>& Bytes) {
  TFilePtr file(std::fopen(Path.c_str(), "rb"));
  if (!file) return false;
  // The buffer is sized to the layout's maximum and then shrunk to what was read, so the bytes of
  // a longer file beyond that are ignored. A read error returns before Bytes is touched.
  std::vector<std::uint8_t> data(kTarMaxSize);
  const std::size_t got = std::fread(data.data(), 1, data.size(), file.get());
  if (std::ferror(file.get())) return false;
  data.resize(got);
  Bytes = std::move(data);
  return true;
}

void SetupTarDialog(TOpenDialog* Dialog, bool Open) {
  Dialog->SetFilter("Тарифы(*.tar)|*.tar|(*.*)|*.*");
  Dialog->SetFilterIndex(1);
  Dialog->SetDefaultExt("tar");
  if (Open) Dialog->SetOptions(Dialog->GetOptions() | ofFileMustExist);
}
