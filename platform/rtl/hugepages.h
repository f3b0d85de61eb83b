// Whether large blocks (big arrays, the grid's row chunks and cell pools)
// are offered to the system for huge pages. How a host backs them is not
// ours to know: some compact memory on the first touch and stall far longer
// than small pages would take. So no speed may depend on them; the offer is
// on unless switched off, and benchmarks run both ways.
#pragma once

#include <cstddef>

void SetHugePagesAsked(bool Asked);
bool HugePagesAsked();
// Offers a mapped block for huge pages when they are asked for; a hint the
// system may refuse.
void AdviseHugePages(void* Start, std::size_t Bytes);
