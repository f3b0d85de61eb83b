/*
 * Reads a compound document held in memory and walks the records of its workbook stream, reporting
 * without decoding any value whether a password record is present, each sheet's declared
 * dimensions and the coordinates of its value records. TCompound::Open must succeed before Stream
 * is used: it builds the sector allocation table, the directory entries, the small-stream table
 * and the small-stream area that Stream then follows. ScanBiffWorkbook reads the workbook globals
 * up to their EOF to collect each sheet's start offset, then hands each offset to ScanSheet, which
 * counts nested BOF and EOF records so that only the sheet's own level is read.
 */
#include "platform/ole/biffscan.h"

#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t EndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t MaxSector = 0xFFFFFFFAu;

// Little-endian reads with no bound check of their own, so the caller must already know that At +
// 2 (or At + 4) fits in S.
std::uint16_t U16(std::string_view S, std::size_t At) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(S[At]) | static_cast<unsigned char>(S[At + 1]) << 8);
}
std::uint32_t U32(std::string_view S, std::size_t At) {
  return static_cast<std::uint32_t>(U16(S, At)) | static_cast<std::uint32_t>(U16(S, At + 2)) << 16;
}

// The compound document container: sectors, their allocation table, the
// directory and the small-stream area.
class TCompound {
public:
  explicit TCompound(std::string_view File) : F(File) {}

  bool Open() {
    // Below 512 bytes there is no whole header, and every fixed offset read below lies inside that
    // header.
    if (F.size() < 512 || F.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return false;
    const unsigned Shift = U16(F, 0x1E);
    // Only shifts 9 and 12 are accepted, giving sectors of 512 or 4096 bytes.
    if (Shift != 9 && Shift != 12) return false;
    SectorSize = std::size_t(1) << Shift;
    // Streams declared smaller than this are read from the small-stream area in 64-byte sectors
    // (see Stream).
    MiniCutoff = U32(F, 0x38);
    // The allocation table's sectors: 109 in the header, the rest in a chain.
    std::vector<std::uint32_t> FatSectors;
    for (std::size_t I = 0; I < 109; ++I) {
      const std::uint32_t S = U32(F, 0x4C + 4 * I);
      // Slots above MaxSector are not sector numbers and are skipped.
      if (S <= MaxSector) FatSectors.push_back(S);
    }
    std::uint32_t Difat = U32(F, 0x44);
    // Each DIFAT sector lists sector numbers in all but its last four bytes, which name the next
    // DIFAT sector; the guard ends a looping chain after as many steps as the file has sectors.
    for (std::size_t Guard = 0; Difat <= MaxSector && Guard < Sectors(); ++Guard) {
      const std::string_view D = Sector(Difat);
      if (D.empty()) return false;
      for (std::size_t I = 0; I + 4 < D.size(); I += 4)
        if (const std::uint32_t S = U32(D, I); S <= MaxSector) FatSectors.push_back(S);
      Difat = U32(D, D.size() - 4);
    }
    if (FatSectors.size() > Sectors()) return false;
    for (std::uint32_t S : FatSectors) {
      const std::string_view D = Sector(S);
      if (D.empty()) return false;
      // Each table sector adds SectorSize / 4 entries, 128 for 512-byte sectors; entry N names the
      // sector that follows sector N in its chain.
      for (std::size_t I = 0; I < D.size(); I += 4) Fat.push_back(U32(D, I));
    }
    std::string Dir;
    if (!Chain(U32(F, 0x30), Fat, SectorSize, [&](std::uint32_t S) { return Sector(S); }, Dir)) return false;
    // The directory is cut into 128-byte entries and a partial one at its end is dropped; the
    // first entry is the root, used below for the small-stream area.
    for (std::size_t At = 0; At + 128 <= Dir.size(); At += 128) Entries.push_back(Dir.substr(At, 128));
    if (Entries.empty()) return false;
    // The small streams live in the root entry's stream.
    std::string MiniFatBytes;
    if (!Chain(U32(F, 0x3C), Fat, SectorSize, [&](std::uint32_t S) { return Sector(S); }, MiniFatBytes)) return false;
    for (std::size_t I = 0; I + 4 <= MiniFatBytes.size(); I += 4) MiniFat.push_back(U32(MiniFatBytes, I));
    const std::string& Root = Entries[0];
    // Only when the root entry's type byte is 5 is its chain read as the small-stream area;
    // otherwise MiniStream stays empty and every small stream fails to read.
    if (Root[0x42] == 5 && !Chain(U32(Root, 0x74), Fat, SectorSize, [&](std::uint32_t S) { return Sector(S); }, MiniStream))
      return false;
    return true;
  }

  // The stream named Name (without case, ASCII), or false.
  bool Stream(const char* Name, std::string& Out) const {
    for (const std::string& E : Entries) {
      if (E[0x42] != 2) continue;
      // The length field counts bytes including the terminator: 18 gives 9 units, and the loop
      // below stops one short, reading 8 characters.
      const std::size_t Chars = std::min<std::size_t>(U16(E, 0x40) / 2, 32);
      std::string N;
      for (std::size_t I = 0; I + 1 < Chars; ++I) {
        const std::uint16_t C = U16(E, 2 * I);
        // ASCII capitals are lowered and non-ASCII units become '?', so Name must be lower-case
        // ASCII to match.
        N += C < 0x80 ? static_cast<char>(C >= 'A' && C <= 'Z' ? C + 32 : C) : '?';
      }
      if (N != Name) continue;
      const std::uint64_t Size = U32(E, 0x78);
      const std::uint32_t Start = U32(E, 0x74);
      bool Ok;
      if (Size < MiniCutoff)
        Ok = Chain(Start, MiniFat, 64, [&](std::uint32_t S) { return MiniSector(S); }, Out);
      else
        Ok = Chain(Start, Fat, SectorSize, [&](std::uint32_t S) { return Sector(S); }, Out);
      // A chain shorter than the declared size fails; the unused end of its last sector is cut off
      // by the resize.
      if (!Ok || Out.size() < Size) return false;
      Out.resize(static_cast<std::size_t>(Size));
      return true;
    }
    return false;
  }

private:
  std::size_t Sectors() const { return F.size() / SectorSize; }
  std::string_view Sector(std::uint32_t S) const {
    // The header takes the first sector-sized block, so sector S starts one sector later: with
    // 512-byte sectors sector 0 is at 512 and sector 3 at 2048. A sector running past the file
    // gives an empty view, which each caller treats as damage.
    const std::size_t At = (static_cast<std::size_t>(S) + 1) * SectorSize;
    return At + SectorSize <= F.size() ? F.substr(At, SectorSize) : std::string_view();
  }
  std::string_view MiniSector(std::uint32_t S) const {
    const std::size_t At = static_cast<std::size_t>(S) * 64;
    return At + 64 <= MiniStream.size() ? std::string_view(MiniStream).substr(At, 64) : std::string_view();
  }
  // Follows a chain through Table; a loop, a sector outside the file or a
  // chain longer than the table ends it as damaged.
  template <class TGet>
  static bool Chain(std::uint32_t S, const std::vector<std::uint32_t>& Table, std::size_t Size, TGet&& Get,
                    std::string& Out) {
    for (std::size_t Steps = 0; S != EndOfChain; ++Steps) {
      // A chain can visit at most Table.size() sectors without repeating one, so more steps than
      // that means a loop.
      if (S > MaxSector || S >= Table.size() || Steps > Table.size()) return false;
      const std::string_view D = Get(S);
      // Every sector of a chain must be whole; a short one ends the read as damaged.
      if (D.size() != Size) return false;
      Out.append(D);
      S = Table[S];
    }
    return true;
  }

  // A view of the caller's bytes: the file must outlive this object.
  std::string_view F;
  std::size_t SectorSize = 512;
  std::uint32_t MiniCutoff = 4096;
  std::vector<std::uint32_t> Fat, MiniFat;
  std::vector<std::string> Entries;
  std::string MiniStream;
};

enum : std::uint16_t {
  rtBof = 0x0809,
  rtEof = 0x000A,
  rtFilePass = 0x002F,
  rtBoundSheet = 0x0085,
  rtDimensions = 0x0200,
  rtFormula = 0x0006,
  rtLabelSst = 0x00FD,
  rtLabel = 0x0204,
  rtNumber = 0x0203,
  rtRk = 0x027E,
  rtBoolErr = 0x0205,
  rtRString = 0x00D6,
  rtMulRk = 0x00BD,
};

// One sheet's records from its BOF at Pos to the matching EOF; embedded
// substreams (charts) are passed over.
void ScanSheet(std::string_view W, std::size_t Pos, bool Biff8, TBiffSheet& Sheet) {
  int Depth = 0;
  while (Pos + 4 <= W.size()) {
    const std::uint16_t Type = U16(W, Pos), Len = U16(W, Pos + 2);
    const std::size_t Data = Pos + 4;
    if (Data + Len > W.size()) return;
    const std::string_view R = W.substr(Data, Len);
    Pos = Data + Len;
    // Any of these four record types opens a level; a chart inside a sheet raises Depth to 2, and
    // its records are skipped until its own EOF brings Depth back to 1.
    if (Type == rtBof || Type == 0x0409 || Type == 0x0209 || Type == 0x0009) {
      ++Depth;
      continue;
    }
    // The offset from the sheet list must start with a BOF; anything else gives an empty sheet.
    if (Depth == 0) return;  // not a sheet's start
    if (Type == rtEof) {
      if (--Depth == 0) return;
      continue;
    }
    if (Depth != 1) continue;
    switch (Type) {
      case rtDimensions:
        if (Biff8 && Len >= 12)
          Sheet.DeclaredCells = static_cast<long long>(U32(R, 4)) * U16(R, 10);
        else if (!Biff8 && Len >= 8)
          Sheet.DeclaredCells = static_cast<long long>(U16(R, 2)) * U16(R, 6);
        break;
      case rtFormula: case rtLabelSst: case rtLabel: case rtNumber: case rtRk: case rtBoolErr: case rtRString:
        if (Len >= 4) Sheet.Cells.push_back({U16(R, 0), U16(R, 2)});
        break;
      case rtMulRk:
        if (Len >= 6) {
          const std::uint16_t Row = U16(R, 0), First = U16(R, 2), Last = U16(R, Len - 2);
          // Each RK entry takes 6 bytes after the 4-byte header and the last column fills the
          // final 2, so a record of length 18 holds two entries; the length bound stops the loop
          // there even if Last claims more columns.
          for (std::uint32_t C = First; C <= Last && 4 + (C - First + 1) * 6 <= Len - 2u; ++C)
            Sheet.Cells.push_back({Row, static_cast<std::uint16_t>(C)});
        }
        break;
      default: break;
    }
  }
}

}  // namespace

TBiffScan ScanBiffWorkbook(std::string_view File) {
  TBiffScan Scan;
  TCompound C(File);
  std::string W;
  // Directory names are compared in lower case, so both names are given that way; the second is
  // tried only when the first is absent.
  if (!C.Open() || !(C.Stream("workbook", W) || C.Stream("book", W))) return Scan;
  if (W.size() < 8 || U16(W, 0) != rtBof) return Scan;
  // The version word of the first BOF chooses the BIFF8 layout of the dimensions record in
  // ScanSheet.
  const bool Biff8 = U16(W, 4) == 0x0600;
  std::vector<std::uint32_t> Starts;
  // The workbook globals: up to their EOF.
  for (std::size_t Pos = 0; Pos + 4 <= W.size();) {
    const std::uint16_t Type = U16(W, Pos), Len = U16(W, Pos + 2);
    // A record running past the stream ends the scan with Readable still false, even if a password
    // record was already seen.
    if (Pos + 4 + Len > W.size()) return Scan;
    const std::string_view R = std::string_view(W).substr(Pos + 4, Len);
    Pos += 4 + Len;
    if (Type == rtFilePass) Scan.Password = true;
    if (Type == rtBoundSheet && Len >= 4) Starts.push_back(U32(R, 0));
    if (Type == rtEof) break;
  }
  for (std::uint32_t Start : Starts) {
    TBiffSheet Sheet;
    // A start past the end of the stream still adds an empty sheet, so Sheets keeps the order of
    // the workbook's sheet list.
    if (Start < W.size()) ScanSheet(W, Start, Biff8, Sheet);
    Scan.Sheets.push_back(std::move(Sheet));
  }
  Scan.Readable = true;
  return Scan;
}
