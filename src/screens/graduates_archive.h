// The search of the graduates archive (data/r/r.dat, whole 72,540-byte records
// of a university runner, his high-school record and his growth pattern).
#pragma once

#include <cstdint>
#include <cstdio>

enum graduates_search_end { GRADUATES_FULL, GRADUATES_END, GRADUATES_DAMAGED, GRADUATES_GONE };

// Reads the archive `f` of `size` bytes from its start until the tenth
// graduate of university `univ` graduating in `year`, filling
// graduate_view_buf, graduate_view_koukou_buf and graduates_pattern in archive
// order (through graduate_read_buf and graduate_read_koukou_buf). A ragged
// end or a failed read is damage and finds nobody. `keep_going` is asked after
// every record (false: the window went away). *found: the graduates listed.
graduates_search_end graduates_archive_search(FILE* f, long long size, int32_t univ, int32_t year, int* found,
                                              bool (*keep_going)());
