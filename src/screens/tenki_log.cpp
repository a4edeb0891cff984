/*
 * Reads the open weather log one twenty-byte record at a time until a record matches the date, the
 * file ends, or the caller stops the search.
 */
#include "screens/tenki_log.h"

tenki_find_end tenki_log_find(FILE* f, int32_t year, int32_t month, int32_t day, int32_t rec[5],
                              bool (*keep_going)()) {
  for (;;) {
    const size_t n = std::fread(rec, 1, 5 * sizeof(int32_t), f);
    // A clean end of file is absence; a partial record or stream error is damage.
    if (n != 5 * sizeof(int32_t)) return n != 0 || std::ferror(f) != 0 ? TENKI_DAMAGED : TENKI_ABSENT;
    if (rec[0] == year && rec[1] == month && rec[2] == day) return TENKI_FOUND;
    if (!keep_going()) return TENKI_GONE;
  }
}
