/*
 * Reads the fixed 113-byte text-line records straight from a loaded file buffer. text_line_count
 * bounds the records that exist, and text_line_page unpacks the slice that a read position selects
 * into page rows.
 */
#include "records/text_line_file.h"

#include <climits>
#include <cstring>

namespace {

int32_t get_i32(const unsigned char* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

int32_t text_line_count(size_t size) {
  const size_t n = size / kTextLineRecord;
  return n > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n);
}

int text_line_page(const unsigned char* data, size_t size, int32_t p, text_line_row* out) {
  const int64_t n = text_line_count(size);
  // For example, p = -5 reads records 5 through 34 onto rows 0..29. A hidden record leaves its row
  // blank, because row comes from p + i and not from the count of rows filled.
  int64_t first = p < 0 ? -int64_t(p) : 0;
  int64_t last = int64_t(kTextLinePageRows - 1) - p;
  if (last > n - 1) last = n - 1;
  int rows = 0;
  for (int64_t i = first; i <= last; ++i) {
    const unsigned char* rec = data + i * kTextLineRecord;
    text_line_row& r = out[rows];
    r.tag = get_i32(rec);
    if (r.tag == -2) continue;
    r.month = get_i32(rec + 4);
    r.day = get_i32(rec + 8);
    std::memcpy(r.text, rec + 12, 101);
    r.text[101] = '\0';
    r.row = static_cast<int32_t>(p + i);
    ++rows;
  }
  return rows;
}
