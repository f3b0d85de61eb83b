// Huge pages are asked for only while the system has them free and gives
// them faster than small pages.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/rtl/hugepages.h"

TEST(HugePages, FreeBlocksCountedFromTheFreeBlockTable) {
  const char* Table =
      "Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n"
      "Node 0, zone    DMA32  27069  17241   7252   2294    999    529    246    121     82    181    116 \n"
      "Node 0, zone   Normal  79317  22234   5044   2384    892    101     19      1      1      7      5 \n";
  struct Case {
    const char* Text;
    int Order;
    long long Free;
  } Cases[] = {
      // Order 9 blocks count once, order 10 blocks twice.
      {Table, 9, (1 + 3 * 2) + (181 + 116 * 2) + (7 + 5 * 2)},
      {Table, 10, 3 + 116 + 5},
      {"Node 0, zone   Normal  1 2 3\n", 2, 3},
      {"Node 0, zone   Normal  1 2 3", 1, 2 + 3 * 2},
      // Orders past the table's end, no zone lines, damaged numbers.
      {Table, 11, -1},
      {"", 9, -1},
      {"garbage\n", 0, -1},
      {"Node 0, zone   Normal  4 x 8\n", 0, 4},
      {Table, -1, -1},
  };
  for (const Case& C : Cases) EXPECT_EQ(FreeHugeBlocks(C.Text, C.Order), C.Free) << C.Text << " order " << C.Order;
  // Seventeen zones of 2^59 free pages each: the sum stays at the top of
  // its range instead of overflowing.
  std::string Huge;
  for (int Z = 0; Z < 17; ++Z) {
    Huge += "Node 0, zone   Normal";
    for (int O = 0; O < 19; ++O) Huge += " 0";
    Huge += " 1099511627775\n";
  }
  EXPECT_EQ(FreeHugeBlocks(Huge, 0), std::numeric_limits<long long>::max());
}

// A block is offered while free huge pages cover it twice and the reserve,
// and not for a while after a huge page came slower than small pages would.
TEST(HugePages, OffersPauseAfterAHugePageFillsSlowerThanSmallPages) {
  using TClock = THugePageOffer::TClock;
  THugePageOffer Offer(256);
  EXPECT_TRUE(Offer.Enough(4, -1));
  EXPECT_TRUE(Offer.Enough(4, 2 * 4 + 256));
  EXPECT_FALSE(Offer.Enough(4, 2 * 4 + 255));

  const TClock::time_point T0{std::chrono::hours(1)};
  EXPECT_FALSE(Offer.Paused(T0));
  Offer.FirstFilled(0.2, 0.8, T0);  // faster than small pages: go on
  EXPECT_FALSE(Offer.Paused(T0));
  Offer.FirstFilled(4.6, 0.8, T0);
  EXPECT_TRUE(Offer.Paused(T0));
  EXPECT_TRUE(Offer.Paused(T0 + THugePageOffer::Pause - std::chrono::milliseconds(1)));
  EXPECT_FALSE(Offer.Paused(T0 + THugePageOffer::Pause));
}
