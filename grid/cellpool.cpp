/*
 * Hands out fixed-size memory blocks for small objects made in large numbers. Blocks are cut in
 * turn from malloc'd chunks. Returned blocks go onto a free list linked through their own first
 * bytes, and both steps share one mutex. Requests larger than the block size go to the global
 * operator new and delete. Under AddressSanitizer, every request does.
 */
#include "grid/cellpool.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

#include "platform/rtl/hugepages.h"

#if defined(__SANITIZE_ADDRESS__)
#define CELLPOOL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CELLPOOL_HEAP 1
#endif
#endif

#ifndef CELLPOOL_HEAP
namespace {

// Unused where the sanitizer's heap serves every block.
[[maybe_unused]] constexpr std::size_t FirstChunkBytes = std::size_t{64} << 10;
[[maybe_unused]] constexpr std::size_t LargeChunkBytes = std::size_t{2} << 20;

}  // namespace
#endif

// Next and Left describe the unused tail of the current chunk. Chunks counts the chunks made,
// which sets the next chunk's size.
struct TCellPool::TState {
  std::mutex Lock;
  void* Free = nullptr;  // a free block holds the next one in its first bytes
  std::byte* Next = nullptr;
  std::size_t Left = 0;
  std::size_t Chunks = 0;
};

// The size is raised to at least one pointer, for the free-list link, and rounded up to a multiple
// of max_align_t's alignment. Example: 40 with alignment 16 gives 48.
TCellPool::TCellPool(std::size_t BlockSize)
    : FBlockSize((std::max(BlockSize, sizeof(void*)) + alignof(std::max_align_t) - 1) /
                 alignof(std::max_align_t) * alignof(std::max_align_t)),
      FState(new TState) {}

void* TCellPool::Take(std::size_t Size) {
#ifdef CELLPOOL_HEAP
  return ::operator new(Size);
#else
  if (Size > FBlockSize) return ::operator new(Size);
  std::lock_guard<std::mutex> Guard(FState->Lock);
  if (void* Block = FState->Free) {
    FState->Free = *static_cast<void**>(Block);
    return Block;
  }
  if (FState->Left < FBlockSize) {
    // Chunks start small for small grids and double up to the large ones.
    const std::size_t Bytes = std::min(LargeChunkBytes, FirstChunkBytes << std::min<std::size_t>(FState->Chunks, 5));
    // 2 MiB chunks are aligned to their size so they can be backed by huge pages.
    void* Chunk = Bytes == LargeChunkBytes ? std::aligned_alloc(LargeChunkBytes, Bytes) : std::malloc(Bytes);
    if (!Chunk) throw std::bad_alloc();
    if (Bytes == LargeChunkBytes) AdviseHugePages(Chunk, Bytes);
    ++FState->Chunks;
    FState->Next = static_cast<std::byte*>(Chunk);
    FState->Left = Bytes;
  }
  void* Block = FState->Next;
  FState->Next += FBlockSize;
  FState->Left -= FBlockSize;
  return Block;
#endif
}

void TCellPool::Give(void* Block, std::size_t Size) {
  if (!Block) return;
#ifdef CELLPOOL_HEAP
  (void)Size;
  ::operator delete(Block);
#else
  // Size must match what Take was given, or a heap block would be pushed onto the free list.
  if (Size > FBlockSize) {
    ::operator delete(Block);
    return;
  }
  std::lock_guard<std::mutex> Guard(FState->Lock);
  *static_cast<void**>(Block) = FState->Free;
  FState->Free = Block;
#endif
}
