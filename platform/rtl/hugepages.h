// Whether large blocks (big arrays, the grid's row chunks and cell pools)
// are offered to the system for huge pages. A host that has none free
// compacts memory on the first touch and stalls far longer than small pages
// would take, so the offer is made only while free ones abound, and no speed
// may depend on them; the offer is on unless switched off, and benchmarks
// run both ways.
#pragma once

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
