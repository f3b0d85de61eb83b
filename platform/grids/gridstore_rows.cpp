#include "platform/grids/gridstore_rows.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

#include <sys/mman.h>

#include "platform/rtl/hugepages.h"

namespace {

// Large chunks of stores that were freed, kept for the next store: a grid
// filled again after another was closed then reuses pages that are already
// there instead of faulting fresh ones in (the system does not always have
// a huge page ready at once). Capped so that a closed big grid does not
// hold on to much memory.
class TSpareChunks {
public:
  static constexpr std::size_t MaxBytes = std::size_t{128} << 20;

  void* Take() {
    std::lock_guard<std::mutex> lock(FLock);
    if (FCount == 0) return nullptr;
    return FChunks[--FCount];
  }
  // False when full: the caller frees the chunk itself.
  bool Keep(void* Chunk, std::size_t Size) {
    std::lock_guard<std::mutex> lock(FLock);
    if ((FCount + 1) * Size > MaxBytes || FCount == std::size(FChunks)) return false;
    FChunks[FCount++] = Chunk;
    return true;
  }

private:
  std::mutex FLock;
  void* FChunks[64] = {};
  std::size_t FCount = 0;
};

TSpareChunks& SpareChunks() {
  static TSpareChunks* spare = new TSpareChunks;  // lives as long as the process
  return *spare;
}

}  // namespace

TGridChunks::TChunk TGridChunks::NewChunk(std::size_t Size) {
  if (Size == LargeChunkBytes) {
    if (void* kept = SpareChunks().Take()) {
      CountBigMapped(static_cast<std::ptrdiff_t>(Size));
      return {static_cast<std::byte*>(kept), Size, true};
    }
    // Map twice the size and keep the aligned middle, so that the chunk can
    // lie on one huge page.
    void* map = ::mmap(nullptr, 2 * Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map != MAP_FAILED) {
      auto* raw = static_cast<std::byte*>(map);
      const auto addr = reinterpret_cast<std::uintptr_t>(raw);
      std::byte* start = raw + ((Size - addr % Size) % Size);
      if (start > raw) ::munmap(raw, static_cast<std::size_t>(start - raw));
      if (std::byte* end = start + Size; end < raw + 2 * Size)
        ::munmap(end, static_cast<std::size_t>(raw + 2 * Size - end));
      AdviseHugePages(start, Size);
      // The chunk is carved front to back and written whole: its pages are
      // asked for at once, where huge pages are not offered or not given.
      PrefaultPages(start, Size);
      CountBigMapped(static_cast<std::ptrdiff_t>(Size));
      return {start, Size, true};
    }
  }
  auto* start = static_cast<std::byte*>(::operator new(Size));
  return {start, Size, false};
}

void TGridChunks::FreeChunk(const TChunk& Chunk) {
  if (Chunk.Mapped) {
    CountBigMapped(-static_cast<std::ptrdiff_t>(Chunk.Size));
    if (!SpareChunks().Keep(Chunk.Start, Chunk.Size)) ::munmap(Chunk.Start, Chunk.Size);
  } else {
    ::operator delete(Chunk.Start);
  }
}

TGridChunks::~TGridChunks() {
  for (const TChunk& c : FChunks) FreeChunk(c);
}

void* TGridChunks::Carve(std::size_t Bytes) {
  if (FLeft < Bytes) {
    const std::size_t size = std::min(LargeChunkBytes, FirstChunkBytes << std::min<std::size_t>(FChunks.size(), 5));
    FChunks.reserve(FChunks.size() + 1);
    FChunks.push_back(NewChunk(size));
    FNext = FChunks.back().Start;
    FLeft = size;
  }
  void* piece = FNext;
  FNext += Bytes;
  FLeft -= Bytes;
  return piece;
}

void TGridText::Assign(std::string_view S) {
  const bool Held = OnHeap();
  char* Old = Held ? HeapPtr() : nullptr;
  if (S.size() <= InPlaceMax) {
    // S may be the old heap bytes: they go only after the copy.
    std::memmove(FBytes, S.data(), S.size());
    FBytes[InPlaceMax] = static_cast<unsigned char>(S.size());
  } else {
    if (S.size() > SizeMask) throw std::length_error("cell text too long");
    auto* Bytes = static_cast<char*>(::operator new(S.size()));
    std::memcpy(Bytes, S.data(), S.size());
    const std::uint64_t Word = static_cast<std::uint64_t>(S.size()) | (std::uint64_t{HeapTag} << 56);
    std::memcpy(FBytes, &Bytes, sizeof Bytes);
    std::memcpy(FBytes + 8, &Word, sizeof Word);
  }
  if (Held) ::operator delete(Old);
}

void TGridText::Clear() noexcept {
  if (OnHeap()) ::operator delete(HeapPtr());
  std::memset(FBytes, 0, sizeof FBytes);
}

void* TGridRowArena::TakeBlock(std::size_t Words) {
  if (Words > MaxPooledWords) return ::operator new(Words * 8);
  // A block given back holds the next free block of its size in its first
  // bytes.
  if (void* block = FFree[Words]) {
    FFree[Words] = *static_cast<void**>(block);
    return block;
  }
  return FChunks.Carve(Words * 8);
}

void TGridRowArena::GiveBlock(void* Block, std::size_t Words) {
  if (!Block) return;
  if (Words > MaxPooledWords) {
    ::operator delete(Block);
    return;
  }
  *static_cast<void**>(Block) = FFree[Words];
  FFree[Words] = Block;
}

namespace {
constexpr std::size_t TextWords = sizeof(TGridText) / 8;
static_assert(sizeof(TObject*) == 8);
}  // namespace

void TGridRowArena::Reserve(TGridRow& Row, std::uint32_t Capacity) {
  if (Capacity <= Row.Capacity) return;
  // Texts move by their bytes (see TGridText).
  auto* cells = static_cast<TGridText*>(TakeBlock(TextWords * Capacity));
  if (Row.Size) std::memcpy(static_cast<void*>(cells), Row.Cells, sizeof(TGridText) * Row.Size);
  GiveBlock(Row.Cells, TextWords * Row.Capacity);
  Row.Cells = cells;
  if (Row.Objects) {
    auto* objects = static_cast<TObject**>(TakeBlock(Capacity));
    std::copy_n(Row.Objects, Row.Size, objects);
    std::fill(objects + Row.Size, objects + Capacity, nullptr);
    GiveBlock(Row.Objects, Row.Capacity);
    Row.Objects = objects;
  }
  Row.Capacity = Capacity;
}

void TGridRowArena::AddObjects(TGridRow& Row) {
  if (Row.Objects || !Row.Capacity) return;
  Row.Objects = static_cast<TObject**>(TakeBlock(Row.Capacity));
  std::fill(Row.Objects, Row.Objects + Row.Capacity, nullptr);
}

void TGridRowArena::Release(TGridRow& Row) {
  std::destroy_n(Row.Cells, Row.Size);
  GiveBlock(Row.Cells, TextWords * Row.Capacity);
  GiveBlock(Row.Objects, Row.Capacity);
  Row = TGridRow{};
}
