// libFuzzer target for the course files: a stage-count file and up to three
// slope files cut from the input, read by the course loader. No crash, no
// read past a buffer; a refused course leaves the course arrays as they were,
// an accepted one has 1..20 stages of 1..300 rows within the slope limit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/gamefs.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"
#include "world_test_util.h"

namespace {

temp_game_dir* g_dir = nullptr;

void write(const char* relative, const uint8_t* data, size_t size) {
  FILE* f = game_fopen(relative, "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = new temp_game_dir();
  game_make_dirs("data/kukansuu/fz");
  game_make_dirs("data/hyoukousa/fz");
  std::atexit([] { delete g_dir; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // the input in four parts split at 0x1E bytes: the count file and slopes 01..03
  const uint8_t* part[4] = {data, data, data, data};
  size_t len[4] = {0, 0, 0, 0};
  int p = 0;
  size_t start = 0;
  for (size_t i = 0; i <= size && p < 4; ++i)
    if (i == size || data[i] == 0x1E) {
      part[p] = data + start;
      len[p++] = i - start;
      start = i + 1;
    }
  write("data/kukansuu/fz/kukansuu.txt", part[0], len[0]);
  char path[64];
  for (int k = 1; k <= 3; ++k) {
    std::snprintf(path, sizeof path, "data/hyoukousa/fz/%02d.txt", k);
    if (k < p) write(path, part[k], len[k]);
    else game_remove(path);
  }

  race_stage_count = 7;
  for (int k = 0; k < MAX_STAGES; ++k) {
    course_rows[k] = 9;
    for (int r = 0; r < MAX_ROWS; ++r) course_elevation[k][r] = 0.125;
  }
  if (!load_course("fz", "count", "slope %d", "echo")) {
    bool same = race_stage_count == 7;
    for (int k = 0; k < MAX_STAGES; ++k) {
      same = same && course_rows[k] == 9;
      for (int r = 0; r < MAX_ROWS; ++r) same = same && course_elevation[k][r] == 0.125;
    }
    if (!same) std::abort();  // a refused course changed the arrays
    return 0;
  }
  if (race_stage_count < 1 || race_stage_count > 3) std::abort();
  for (int k = 0; k < race_stage_count; ++k) {
    if (course_rows[k] < 1 || course_rows[k] > MAX_ROWS) std::abort();
    for (int r = 0; r < course_rows[k]; ++r)
      if (!(std::fabs(course_elevation[k][r]) <= COURSE_SLOPE_LIMIT)) std::abort();
  }
  return 0;
}
