// Whether large blocks (big arrays, the grid's row chunks and cell pools)
// are offered to the system for huge pages. A host that has none free
// compacts memory on the first touch and stalls far longer than small pages
// would take, so the offer is made only while free ones abound. A virtual
// machine may hand its free huge pages back to its host, and then each one
// costs the host's filling on first touch, again slower than small pages:
// so the first huge page of each offered block is timed, and while huge
// pages come slower than small ones nothing is offered. No speed may depend
// on them; the offer is on unless switched off, and benchmarks run both
// ways.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

void SetHugePagesAsked(bool Asked);
bool HugePagesAsked();
// Offers a mapped block for huge pages when they are asked for and the
// system has enough of them free; a hint the system may refuse.
void AdviseHugePages(void* Start, std::size_t Bytes);
// The free huge pages that the system's free-block table (the text of
// /proc/buddyinfo) holds, counting blocks of Order and above; -1 when the
// text names none.
long long FreeHugeBlocks(std::string_view BuddyInfo, int Order);

// When blocks are offered, from what the system shows: free huge pages and
// what the last offered block's first huge page took to fill.
class THugePageOffer {
public:
  using TClock = std::chrono::steady_clock;
  // While huge pages come slower than small ones, offers wait this long
  // before one more block is tried.
  static constexpr std::chrono::seconds Pause{10};

  // ReserveBlocks: the free huge pages left to the system's other users.
  explicit THugePageOffer(long long ReserveBlocks) : FReserve(ReserveBlocks) {}
  bool Paused(TClock::time_point Now) const { return Now < FQuietUntil; }
  // Whether FreeBlocks free huge pages (-1 when the system does not say)
  // cover a block of Need of them: twice over, as others take free blocks
  // meanwhile, and the reserve besides.
  bool Enough(long long Need, long long FreeBlocks) const {
    return FreeBlocks < 0 || FreeBlocks >= 2 * Need + FReserve;
  }
  // An offered block's first huge page took HugeMs to fill; small pages
  // take SmallMs for as many bytes.
  void FirstFilled(double HugeMs, double SmallMs, TClock::time_point Now) {
    if (HugeMs > SmallMs) FQuietUntil = Now + Pause;
  }

private:
  long long FReserve;
  TClock::time_point FQuietUntil{};
};
