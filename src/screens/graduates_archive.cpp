/*
 * Scans the graduates archive from its start one record at a time. For each record only the
 * leading fields are read and compared with the wanted university and year; a record that does not
 * match is skipped with a seek. A matching record is read whole into the read buffers and copied
 * into the next view slot, up to ten slots. Damage, a closed window or a tenth match ends the scan
 * early.
 */
#include "screens/graduates_archive.h"

#include <cstddef>
#include <cstring>

#include "screens/views.h"
#include "season/school_year.h"
#include "world/world_tables.h"

// The growth pattern stored with each graduate, index for index with graduate_view_buf.
int32_t graduates_pattern[10];

namespace {

// The archive record starts with the fields the search compares (through
// grad_year); the rest of a record is skipped unless it matches.
constexpr size_t kHead = offsetof(senshu_univ_rec, grade);
// Makes sure that both compared fields lie inside the bytes read as the head.
static_assert(offsetof(senshu_univ_rec, univ_id) + 4 <= kHead && offsetof(senshu_univ_rec, grad_year) + 4 <= kHead);

}  // namespace

graduates_search_end graduates_archive_search(FILE* f, long long size, int32_t univ, int32_t year, int* found,
                                              bool (*keep_going)()) {
  // Whole records only: with a size of zero or less the loop never runs, and the search ends with
  // nobody found.
  const long long whole = size > 0 ? size / static_cast<long long>(R_DAT_RECORD) : 0;
  graduates_search_end result = GRADUATES_END;
  int k = 0;
  char* const head = reinterpret_cast<char*>(&graduate_read_buf);
  for (long long i = 0; i < whole; ++i) {
    if (std::fread(head, kHead, 1, f) != 1) {
      result = GRADUATES_DAMAGED;
      break;
    }
    if (graduate_read_buf.univ_id == univ && graduate_read_buf.grad_year == year) {
      int32_t pattern = 0;
      // A match is followed on disk by the rest of the university record, the high-school record
      // and a 4-byte pattern; a non-match skips R_DAT_RECORD - kHead bytes.
      if (std::fread(head + kHead, sizeof(senshu_univ_rec) - kHead, 1, f) != 1 ||
          std::fread(&graduate_read_koukou_buf, sizeof(senshu_koukou_rec), 1, f) != 1 ||
          std::fread(&pattern, sizeof pattern, 1, f) != 1) {
        result = GRADUATES_DAMAGED;
        break;
      }
      std::memcpy(&graduate_view_buf[k], &graduate_read_buf, sizeof(senshu_univ_rec));
      std::memcpy(&graduate_view_koukou_buf[k], &graduate_read_koukou_buf, sizeof(senshu_koukou_rec));
      graduates_pattern[k] = pattern;
      // The tenth match ends the search as FULL, even when later records also match.
      if (++k == 10) {
        result = GRADUATES_FULL;
        break;
      }
    } else if (std::fseek(f, static_cast<long>(R_DAT_RECORD - kHead), SEEK_CUR) != 0) {
      result = GRADUATES_DAMAGED;
      break;
    }
    if (!keep_going()) {
      result = GRADUATES_GONE;
      break;
    }
  }
  // A ragged tail is checked only after a full scan: one record plus 10 extra bytes gives DAMAGED.
  if (result == GRADUATES_END && size % static_cast<long long>(R_DAT_RECORD) != 0) result = GRADUATES_DAMAGED;
  // A damaged archive shows its message alone.
  *found = result == GRADUATES_DAMAGED ? 0 : k;
  return result;
}
