// libFuzzer target for the readers of the history files the game appends to
// (the first byte picks which):
//   0: the text-line files of the scrolling viewers, at a read position;
//   1: the graduates archive, built from compact records and cut at its end;
//   2: the weather log.
// No crash, no read past the file's bytes (each file is an exact-size copy),
// a damaged archive lists nobody, and every row, graduate and weather record
// found is the one the bytes hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "records/text_line_file.h"
#include "screens/graduates_archive.h"
#include "screens/tenki_log.h"
#include "screens/views.h"
#include "season/school_year.h"
#include "world/world_tables.h"

namespace {

bool always() { return true; }

int32_t get_i32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void text_lines(const uint8_t* data, size_t size) {
  if (size < 4) return;
  const int32_t p = get_i32(data);
  const std::vector<uint8_t> file(data + 4, data + size);
  text_line_row rows[kTextLinePageRows];
  const int n = text_line_page(file.data(), file.size(), p, rows);
  const int64_t lines = text_line_count(file.size());
  if (n < 0 || n > kTextLinePageRows) std::abort();
  for (int i = 0; i < n; ++i) {
    const text_line_row& r = rows[i];
    if (r.row < 0 || r.row >= kTextLinePageRows || (i > 0 && r.row <= rows[i - 1].row)) std::abort();
    const int64_t line = int64_t(r.row) - p;
    if (line < 0 || line >= lines) std::abort();
    const uint8_t* rec = file.data() + line * kTextLineRecord;
    if (r.tag == -2 || r.tag != get_i32(rec) || r.month != get_i32(rec + 4) || r.day != get_i32(rec + 8)) std::abort();
    if (std::memchr(r.text, 0, sizeof r.text) == nullptr || std::strncmp(r.text, reinterpret_cast<const char*>(rec + 12), 101) != 0)
      std::abort();
  }
}

// Layout: university, year, cut (two bytes), then one (university, year) pair
// per archive record; each record's pattern is its index.
void graduates(const uint8_t* data, size_t size) {
  if (size < 4) return;
  const int32_t univ = data[0] % UNIV_COUNT, year = data[1] % 8;
  const size_t cut = (data[2] | size_t(data[3]) << 8) % R_DAT_RECORD;
  const size_t records = std::min<size_t>((size - 4) / 2, 24);
  std::vector<uint8_t> file(records * R_DAT_RECORD, 0);
  for (size_t i = 0; i < records; ++i) {
    senshu_univ_rec r{};
    r.univ_id = data[4 + 2 * i] % UNIV_COUNT;
    r.grad_year = data[5 + 2 * i] % 8;
    const int32_t pattern = static_cast<int32_t>(i);
    uint8_t* at = file.data() + i * R_DAT_RECORD;
    std::memcpy(at, &r, sizeof r);
    std::memcpy(at + R_DAT_RECORD - 4, &pattern, 4);
  }
  file.resize(file.size() - std::min(cut, file.size()));
  if (file.empty()) return;  // no archive: the page never opens one
  FILE* f = fmemopen(file.data(), file.size(), "rb");
  if (!f) std::abort();
  int found = -1;
  const graduates_search_end end = graduates_archive_search(f, static_cast<long long>(file.size()), univ, year,
                                                            &found, always);
  std::fclose(f);
  const size_t whole = file.size() / R_DAT_RECORD;
  int whole_matches = 0;
  for (size_t i = 0; i < whole; ++i)
    whole_matches += data[4 + 2 * i] % UNIV_COUNT == univ && data[5 + 2 * i] % 8 == year;
  if (whole_matches >= 10) {
    if (end != GRADUATES_FULL || found != 10) std::abort();
  } else if (file.size() % R_DAT_RECORD != 0) {
    if (end != GRADUATES_DAMAGED || found != 0) std::abort();
  } else if (end != GRADUATES_END || found != whole_matches) {
    std::abort();
  }
  int32_t last = -1;
  for (int k = 0; k < found; ++k) {
    if (graduate_view_buf[k].univ_id != univ || graduate_view_buf[k].grad_year != year) std::abort();
    if (graduates_pattern[k] <= last || static_cast<size_t>(graduates_pattern[k]) >= whole) std::abort();
    last = graduates_pattern[k];
  }
}

void weather_log(const uint8_t* data, size_t size) {
  if (size < 12) return;
  const int32_t y = get_i32(data), m = get_i32(data + 4), d = get_i32(data + 8);
  std::vector<uint8_t> file(data + 12, data + size);
  if (file.empty()) return;
  FILE* f = fmemopen(file.data(), file.size(), "rb");
  if (!f) std::abort();
  int32_t rec[5] = {0, 0, 0, 0, 0};
  const tenki_find_end end = tenki_log_find(f, y, m, d, rec, always);
  std::fclose(f);
  size_t first = file.size();
  for (size_t at = 0; at + 20 <= file.size(); at += 20)
    if (get_i32(&file[at]) == y && get_i32(&file[at + 4]) == m && get_i32(&file[at + 8]) == d) {
      first = at;
      break;
    }
  if (first < file.size()) {
    if (end != TENKI_FOUND || std::memcmp(rec, &file[first], 20) != 0) std::abort();
  } else if (end != (file.size() % 20 != 0 ? TENKI_DAMAGED : TENKI_ABSENT)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: text_lines(data + 1, size - 1); break;
    case 1: graduates(data + 1, size - 1); break;
    default: weather_log(data + 1, size - 1); break;
  }
  return 0;
}
