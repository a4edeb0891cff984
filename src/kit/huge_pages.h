// A hint for the large static tables of the world: passes over them walk
// hundreds of megabytes, and with ordinary 4 KiB pages nearly every record a
// pass reaches for the first time in a while costs a page-table walk from
// memory. Backed by 2 MiB pages, the same passes touch a few hundred pages.
#pragma once

#include <cstddef>

// Asks the system to back the whole 2 MiB pages inside [p, p + bytes) with huge
// pages when they are first touched. Call before the range is first written;
// where the system has no such pages the call does nothing. Contents and
// addresses are unaffected.
void kit_prefer_huge_pages(void* p, size_t bytes);
