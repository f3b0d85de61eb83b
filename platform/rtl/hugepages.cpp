#include "platform/rtl/hugepages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <string_view>

namespace {
std::atomic<bool> AskHugePages{true};

// The order of a huge page among the system's free-block orders (9 for 2 MB
// pages of 4 KB), -1 when the system does not say.
int HugePageOrder() {
  static const int Order = [] {
    std::ifstream In("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    unsigned long long Huge = 0;
    const long Page = ::sysconf(_SC_PAGESIZE);
    if (!(In >> Huge) || Page <= 0 || Huge < static_cast<unsigned long long>(Page)) return -1;
    int O = 0;
    while ((static_cast<unsigned long long>(Page) << O) < Huge && O < 20) ++O;
    return (static_cast<unsigned long long>(Page) << O) == Huge ? O : -1;
  }();
  return Order;
}

}  // namespace

void SetHugePagesAsked(bool Asked) { AskHugePages.store(Asked, std::memory_order_relaxed); }
bool HugePagesAsked() { return AskHugePages.load(std::memory_order_relaxed); }

long long FreeHugeBlocks(std::string_view BuddyInfo, int Order) {
  if (Order < 0) return -1;
  long long Blocks = 0;
  bool Any = false;
  while (!BuddyInfo.empty()) {
    const std::size_t End = BuddyInfo.find('\n');
    std::string_view Line = BuddyInfo.substr(0, End);
    BuddyInfo = End == std::string_view::npos ? std::string_view() : BuddyInfo.substr(End + 1);
    // "Node 0, zone   Normal  <free blocks of order 0> <order 1> ..."
    const std::size_t Zone = Line.find("zone");
    if (Zone == std::string_view::npos) continue;
    Line.remove_prefix(Zone + 4);
    while (!Line.empty() && Line.front() == ' ') Line.remove_prefix(1);
    const std::size_t NameEnd = Line.find(' ');
    if (NameEnd == std::string_view::npos) continue;
    Line.remove_prefix(NameEnd);
    for (int O = 0;; ++O) {
      while (!Line.empty() && Line.front() == ' ') Line.remove_prefix(1);
      if (Line.empty()) break;
      unsigned long long Count = 0;
      const auto [P, Err] = std::from_chars(Line.data(), Line.data() + Line.size(), Count);
      if (Err != std::errc() || P == Line.data()) break;
      Line.remove_prefix(static_cast<std::size_t>(P - Line.data()));
      // A free block of a higher order holds 2^(O - Order) huge pages.
      if (O >= Order && O - Order < 20 && Count < (1ULL << 40)) {
        // The table is read, not trusted: a sum past the type's range stays at its top.
        const long long Pages = static_cast<long long>(Count << (O - Order));
        Blocks = Pages > std::numeric_limits<long long>::max() - Blocks ? std::numeric_limits<long long>::max()
                                                                         : Blocks + Pages;
        Any = true;
      }
    }
  }
  return Any ? Blocks : -1;
}

namespace {

// The free huge pages the system has, read again at most every 50 ms (a
// big grid asks for thousands of blocks in a row); what was offered since
// the last reading counts as taken. -1 when the system does not say.
long long FreeHugePagesNow(int Order, long long Offered) {
  static std::mutex Lock;
  static std::chrono::steady_clock::time_point ReadAt;
  static long long Free = -1;
  static bool Read = false;
  std::lock_guard<std::mutex> Guard(Lock);
  const auto Now = std::chrono::steady_clock::now();
  if (!Read || Now - ReadAt > std::chrono::milliseconds(50)) {
    std::ifstream In("/proc/buddyinfo");
    const std::string Info{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    Free = FreeHugeBlocks(Info, Order);
    ReadAt = Now;
    Read = true;
  }
  const long long Left = Free;
  if (Free >= 0) Free = std::max(0LL, Free - Offered);
  return Left;
}

// Milliseconds that filling Bytes at Start with writable pages takes, -1
// when the system cannot be asked to (before Linux 5.14).
double TimedFill(void* Start, std::size_t Bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto From = std::chrono::steady_clock::now();
  if (::madvise(Start, Bytes, MADV_POPULATE_WRITE) != 0) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - From).count();
#else
  (void)Start;
  (void)Bytes;
  return -1;
#endif
}

// What small pages take to fill one huge page's bytes: measured once, the
// best of three; -1 when it cannot be measured.
double SmallPagesMs(std::size_t Huge) {
  static const double Ms = [Huge] {
    double Best = -1;
    for (int I = 0; I < 3; ++I) {
      void* Map = ::mmap(nullptr, Huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (Map == MAP_FAILED) break;
      double T = -1;
      if (::madvise(Map, Huge, MADV_NOHUGEPAGE) == 0) T = TimedFill(Map, Huge);
      ::munmap(Map, Huge);
      if (T < 0) break;
      Best = Best < 0 ? T : std::min(Best, T);
    }
    return Best;
  }();
  return Ms;
}

}  // namespace

void AdviseHugePages(void* Start, std::size_t Bytes) {
  if (!HugePagesAsked()) return;
  const int Order = HugePageOrder();
  if (Order < 0) {
    ::madvise(Start, Bytes, MADV_HUGEPAGE);  // the system says nothing: a plain hint
    return;
  }
  static const std::size_t Huge = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) << Order;
  static std::mutex Lock;
  static THugePageOffer Offer(static_cast<long long>(std::max<std::size_t>((std::size_t{512} << 20) / Huge, 1)));
  {
    std::lock_guard<std::mutex> Guard(Lock);
    if (Offer.Paused(THugePageOffer::TClock::now())) return;
  }
  // A huge page the system has no free block for is made by compacting
  // memory on first touch, which stalls far longer than small pages take.
  const long long Need = static_cast<long long>(std::max<std::size_t>(Bytes / Huge, 1));
  if (!Offer.Enough(Need, FreeHugePagesNow(Order, Need))) return;
  if (::madvise(Start, Bytes, MADV_HUGEPAGE) != 0) return;  // refused is fine
  if (Bytes < Huge || reinterpret_cast<std::uintptr_t>(Start) % Huge != 0) return;
  // The block's first huge page is filled now (it is about to be written)
  // and timed against small pages.
  const double HugeMs = TimedFill(Start, Huge), SmallMs = SmallPagesMs(Huge);
  if (HugeMs < 0 || SmallMs < 0) return;
  std::lock_guard<std::mutex> Guard(Lock);
  const auto Now = THugePageOffer::TClock::now();
  Offer.FirstFilled(HugeMs, SmallMs, Now);
  if (Offer.Paused(Now) && Bytes > Huge)
    ::madvise(static_cast<std::byte*>(Start) + Huge, Bytes - Huge, MADV_NOHUGEPAGE);
}
