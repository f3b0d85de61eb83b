// Rows of the grid's cell store: each row's cells in one block, the blocks
// carved from large chunks that the store owns. Filling a grid then costs no
// heap allocation per row and no per-block bookkeeping in memory, and far
// fewer fresh pages than one allocation per row.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "platform/grids/gaplist.h"
#include "platform/rtl/bigmemory.h"
#include "platform/rtl/sysbase.h"

// A cell's text in 16 bytes: up to 15 bytes in place, longer ones on the
// heap with their length kept here. Sixteen zero bytes are the empty text,
// so fresh cells need only zeroing, and the record may be moved by copying
// its bytes. The bytes are kept as given, NULs included.
class TGridText {
public:
  static constexpr std::size_t InPlaceMax = 15;

  TGridText() noexcept = default;
  TGridText(const TGridText&) = delete;
  TGridText& operator=(const TGridText&) = delete;
  ~TGridText() {
    if (OnHeap()) ::operator delete(HeapPtr());
  }

  std::string_view View() const noexcept {
    if (!OnHeap()) return {reinterpret_cast<const char*>(FBytes), FBytes[InPlaceMax]};
    return {HeapPtr(), HeapSize()};
  }
  bool empty() const noexcept { return FBytes[InPlaceMax] == 0; }
  // S may be this text's own bytes.
  void Assign(std::string_view S);
  void Clear() noexcept;

private:
  static constexpr unsigned char HeapTag = 0x80;
  static constexpr std::uint64_t SizeMask = (std::uint64_t{1} << 56) - 1;
  static_assert(std::endian::native == std::endian::little, "the tag is the size word's top byte");

  bool OnHeap() const noexcept { return (FBytes[InPlaceMax] & HeapTag) != 0; }
  char* HeapPtr() const noexcept {
    char* Ptr;
    std::memcpy(&Ptr, FBytes, sizeof Ptr);
    return Ptr;
  }
  std::size_t HeapSize() const noexcept {
    std::uint64_t Word;
    std::memcpy(&Word, FBytes + 8, sizeof Word);
    return static_cast<std::size_t>(Word & SizeMask);
  }

  // In place: the bytes, then their count in the last byte. On the heap:
  // the pointer, then the size with HeapTag in its top byte.
  alignas(8) unsigned char FBytes[16] = {};
};
static_assert(sizeof(TGridText) == 16);

// One row's cells by slot. A plain record: the store moves rows by copying
// it and clearing the source (Take). The object slots come apart from the
// texts, made when the row first gets an object, so that rows without
// objects pay nothing for them; they are Capacity long and empty from Size
// on.
struct TGridRow {
  TGridText* Cells = nullptr;
  TObject** Objects = nullptr;
  std::uint32_t Size = 0;
  std::uint32_t Capacity = 0;

  std::string_view TextAt(std::size_t Slot) const { return Slot < Size ? Cells[Slot].View() : std::string_view(); }
  TObject* ObjectAt(std::size_t Slot) const { return Objects && Slot < Size ? Objects[Slot] : nullptr; }
};

inline TGridRow Take(TGridRow& Row) {
  TGridRow taken = Row;
  Row = TGridRow{};
  return taken;
}

// Large blocks carved into pieces that are given back all at once, when the
// owner goes. Chunks start small for small grids and double up to the large
// ones, which the system may back with huge pages: a fill of fresh memory
// then takes one page fault per 2 MiB instead of one per 4 KiB.
class TGridChunks {
public:
  static constexpr std::size_t FirstChunkBytes = std::size_t{64} << 10;
  static constexpr std::size_t LargeChunkBytes = std::size_t{2} << 20;

  TGridChunks() = default;
  ~TGridChunks();
  TGridChunks(const TGridChunks&) = delete;
  TGridChunks& operator=(const TGridChunks&) = delete;

  // Bytes (a multiple of 8, at most LargeChunkBytes) of fresh room, aligned
  // to 8; the rest of a chunk too small for them is skipped.
  void* Carve(std::size_t Bytes);

private:
  struct TChunk {
    std::byte* Start = nullptr;
    std::size_t Size = 0;
    bool Mapped = false;  // mapped apart, aligned to its size
  };
  static TChunk NewChunk(std::size_t Size);
  static void FreeChunk(const TChunk& Chunk);

  std::vector<TChunk> FChunks;
  std::byte* FNext = nullptr;
  std::size_t FLeft = 0;
};

// Count objects of a plain type T in room a caller lends (a work array it
// no longer reads), aligned for T; nullptr when they do not fit. The
// objects hold nothing until written.
template <class T>
T* LentRoom(std::span<std::byte> Room, std::size_t Count) {
  void* P = Room.data();
  std::size_t Space = Room.size();
  if (Count > Space / sizeof(T) || !std::align(alignof(T), Count * sizeof(T), P, Space)) return nullptr;
  return static_cast<T*>(P);
}

class TGridRowArena {
public:
  TGridRowArena() = default;
  TGridRowArena(const TGridRowArena&) = delete;
  TGridRowArena& operator=(const TGridRowArena&) = delete;

  // Gives the row room for Capacity cells (at least its size), keeping them.
  void Reserve(TGridRow& Row, std::uint32_t Capacity);
  // Adds empty cells up to Size (within the capacity). Inline: a fill adds
  // one cell at a time, and one cell is two stores, not a call.
  void Extend(TGridRow& Row, std::uint32_t Size) {
    if (Size <= Row.Size) return;
    void* From = Row.Cells + Row.Size;
    if (Size == Row.Size + 1)
      std::memset(From, 0, sizeof(TGridText));
    else
      std::memset(From, 0, sizeof(TGridText) * (Size - Row.Size));
    Row.Size = Size;
  }
  // Gives a row without object slots its slots, all empty.
  void AddObjects(TGridRow& Row);
  // Destroys the row's cells and takes its blocks back; the row is empty.
  void Release(TGridRow& Row);

private:
  // Blocks up to this many 8-byte words come from the chunks, each size
  // with its own list of blocks given back; larger ones go to the heap.
  static constexpr std::size_t MaxPooledWords = 128;

  void* TakeBlock(std::size_t Words);
  void GiveBlock(void* Block, std::size_t Words);

  TGridChunks FChunks;
  void* FFree[MaxPooledWords + 1] = {};
};

// The store's rows in order.
using TGridRowList = TGapList<TGridRow>;
