// libFuzzer target for the previous-edition loader: a compact November-relay
// file made from a valid one with the input's edits (each edit: offset, then
// four bytes written there). No crash, no read past a buffer; a refused file
// leaves every previous-edition table as it was, an accepted one holds values
// in the ranges the save's check expects.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/gamefs.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"
#include "world_test_util.h"

namespace {

temp_game_dir* g_dir = nullptr;
std::vector<uint8_t> g_valid;
constexpr const char* kPath = "data/kako/ekiden11/last.dat";

uint64_t tables_hash() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; i += 61) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(&last_race_year, 4);
  mix(&last_race_stage_count, 4);
  mix(last_course_elevation, sizeof last_course_elevation);
  mix(last_course_rows, sizeof last_course_rows);
  mix(last_senshu_univ_table, sizeof last_senshu_univ_table);
  mix(last_univ_table, sizeof last_univ_table);
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = new temp_game_dir();
  game_make_dirs("data/kako/ekiden11");
  game_flags[GF_COMPACT_LAST_DAT] = 1;
  g_valid.assign(static_cast<size_t>(last_dat_size(120)), 0);
  const int32_t head[2] = {3, 8};
  std::memcpy(g_valid.data(), head, sizeof head);
  for (int s = 0; s < 8; ++s) {
    const int32_t rows = 100;
    std::memcpy(g_valid.data() + 48008 + 4 * s, &rows, 4);
  }
  std::atexit([] { delete g_dir; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file = g_valid;
  // edits of 8 bytes: a 32-bit offset into the file, then the four bytes to write
  for (size_t i = 0; i + 8 <= size; i += 8) {
    uint32_t at;
    std::memcpy(&at, data + i, 4);
    at %= static_cast<uint32_t>(file.size() - 3);
    std::memcpy(file.data() + at, data + i + 4, 4);
  }
  if (size % 8 == 1) file.resize(file.size() - data[size - 1] - 1);  // a cut file now and then
  FILE* f = game_fopen(kPath, "wb");
  if (!f) std::abort();
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);

  last_race_year = -5;
  const uint64_t before = tables_hash();
  if (!load_last_race_univ(11)) {
    if (tables_hash() != before) std::abort();  // a refused file changed the tables
    return 0;
  }
  if (last_race_year < 1 || last_race_stage_count < 1 || last_race_stage_count > MAX_STAGES) std::abort();
  for (int s = 0; s < MAX_STAGES; ++s)
    if (last_course_rows[s] < 0 || last_course_rows[s] > MAX_ROWS) std::abort();
  for (const senshu_univ_rec& r : last_senshu_univ_table)
    if (r.grade < 0 || r.grade > 4 || (r.grade != 0 && (r.univ_id < 0 || r.univ_id >= UNIV_COUNT))) std::abort();
  return 0;
}
