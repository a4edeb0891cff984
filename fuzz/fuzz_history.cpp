// libFuzzer target for the readers of the history files the game appends to
// (the first byte picks which):
//   0: the text-line files of the scrolling viewers, at a read position;
//   1: the graduates archive, built from compact records and cut at its end;
//   2: the weather log;
//   3: the save's history lengths and kept parts, over a folder of history
//      files and others.
// No crash, no read past the file's bytes (each file is an exact-size copy),
// a damaged archive lists nobody, and every row, graduate and weather record
// found is the one the bytes hold; the cut-back changes nothing but history
// files, and when it succeeds none is longer than its recorded length.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/gamefs.h"
#include "test_support.h"
#include "world/history_lengths.h"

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

// Layout: a flag byte (bit 0: the kept file's head comes from the input rather
// than stamped for the lengths file), a split byte, then the lengths file and
// the kept file's body.
void history_cut(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  if (size < 2) return;
  static qvtest::temp_dir dir("qv_fuzz_history");  // removed as the fuzzer exits
  game_set_root(dir.path());
  std::error_code ec;
  for (const char* top : {"data", "save", "settei"}) fs::remove_all(dir.file(top), ec);
  const std::map<std::string, std::string> before = {
      {"data/tenki/n_s_koukou1.dat", "0123456789abcdefghij"}, {"data/tenki/tenki.dat", "0123456789"},
      {"data/r/r.dat", "01234"}, {"save/save.dat", "keep me"}, {"settei/x.dat", "and me"}};
  for (const auto& [rel, bytes] : before) qvtest::write_file(dir.file(rel), bytes);
  const size_t split = std::min<size_t>(data[1] * (size - 2) / 255, size - 2);
  const std::string lengths(reinterpret_cast<const char*>(data + 2), split);
  std::string kept(reinterpret_cast<const char*>(data + 2 + split), size - 2 - split);
  if ((data[0] & 1) == 0) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : lengths) h = (h ^ c) * 1099511628211ull;
    char head[64];
    std::snprintf(head, sizeof head, "kept %016llx\n", static_cast<unsigned long long>(h));
    kept = head + kept;
  }
  qvtest::write_file(dir.file(HISTORY_LENGTHS_DAT), lengths);
  qvtest::write_file(dir.file(HISTORY_KEPT_DAT), kept);
  const bool ok = history_cut_back();

  std::map<std::string, long long> recorded;  // when the lengths file is whole
  bool whole = lengths.rfind("history\n", 0) == 0;
  for (size_t pos = 8; whole && pos < lengths.size();) {
    const size_t nl = lengths.find('\n', pos);
    if (nl == std::string::npos) break;
    const std::string line = lengths.substr(pos, nl - pos);
    pos = nl + 1;
    if (line == "end") break;
    const size_t sp = line.find(' ');
    if (sp == std::string::npos) break;
    recorded[line.substr(sp + 1)] = std::atoll(line.c_str());
  }
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), dir.path()).generic_string();
    if (rel == HISTORY_LENGTHS_DAT || rel == HISTORY_KEPT_DAT) continue;
    auto b = before.find(rel);
    if (!is_history_file(rel)) {
      if (b == before.end() || qvtest::read_file(e.path().string()) != b->second) std::abort();
    } else if (ok && recorded.count(rel) && static_cast<long long>(fs::file_size(e.path())) > recorded[rel]) {
      std::abort();
    }
  }
  game_set_root("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 4) {
    case 0: text_lines(data + 1, size - 1); break;
    case 1: graduates(data + 1, size - 1); break;
    case 2: weather_log(data + 1, size - 1); break;
    default: history_cut(data + 1, size - 1); break;
  }
  return 0;
}
