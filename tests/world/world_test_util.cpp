/*
 * Gives the world tests a headless kit session, a byte-by-byte file comparison and a repeatable
 * world filler. fill_world_pattern first overwrites every live save block and every settings block
 * with seeded noise. It then wraps each index field the load checks back into its range, and names
 * the teams, areas and runners so the filled world loads. scramble_world only overwrites the same
 * blocks with another pattern. The noise comes from a one-megabyte table built on first use, and
 * each block copies windows of it picked by the block's seed.
 */
#include "world_test_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "world/save_load_internal.h"
#include "world/world.h"



// Any running kit is ended first so the headless switch applies at the next start; the recording
// state is reset before frame recording and the idle pumps are set.
void headless_start(int pumps) {
  kit_end();
  kit_headless::use(true);
  kit_start();
  kit_headless::reset();
  kit_headless::record_frames(16);
  kit_headless::wait_pumps(pumps);
}

void headless_stop() { kit_end(); }

namespace {

// Scrambles x with add, shift-xor and multiply steps; equal inputs always give equal outputs, so
// every fill can be repeated.
uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Bytes of a block: a window of a fixed random megabyte chosen by the seed,
// repeated, so every block and every seed gives a different sequence.
const std::vector<char>& noise() {
  // Built once, on first use, from the fixed state 12345, eight bytes per step; 1 << 20 is a
  // multiple of 8, so the last memcpy stays inside the vector.
  static std::vector<char> bytes = [] {
    std::vector<char> v(1 << 20);
    uint64_t state = 12345;
    for (size_t i = 0; i < v.size(); i += 8) {
      state = mix(state);
      std::memcpy(&v[i], &state, 8);
    }
    return v;
  }();
  return bytes;
}

void fill_bytes(void* data, size_t size, uint64_t seed) {
  const std::vector<char>& n = noise();
  // Windows start below half the table and are at most half its length, so start + chunk never
  // passes the end. A 1.5 MiB block takes three 512 KiB windows, each starting 7919 bytes further
  // on, modulo half.
  const size_t half = n.size() / 2;
  char* p = static_cast<char*>(data);
  size_t start = mix(seed) % half;
  for (size_t done = 0; done < size;) {
    size_t chunk = std::min(size - done, half);
    std::memcpy(p + done, &n[start], chunk);
    done += chunk;
    start = (start + 7919) % half;
  }
}

void fill_restored_blocks(uint64_t seed) {
  for (int f = 0; f < SAVE_FILE_COUNT; ++f)
    for (const save_block_info& b : save_blocks(f))
      if (b.use == BLOCK_LIVE) fill_bytes(b.data, b.size, seed * 1000003 + f * 7919 + b.offset);
  for (int f = 0; f < SETTEI_FILE_COUNT; ++f)
    for (const save_block_info& b : settei_blocks(f)) fill_bytes(b.data, b.size, seed * 31 + f);
}

// Wraps v into [lo, hi] by modulo rather than clamping. The 64-bit arithmetic keeps the span and
// negative values from overflowing: in_range(-1, 0, 4) is ((−1 % 5) + 5) % 5 = 4, and in_range(7,
// 1, 4) is 1 + 3 = 4.
int32_t in_range(int32_t v, int32_t lo, int32_t hi) {
  int64_t span = int64_t(hi) - lo + 1;
  int64_t m = ((int64_t(v) % span) + span) % span;
  return static_cast<int32_t>(lo + m);
}

template <size_t N>
void clamp_all(int32_t (&a)[N], int32_t lo, int32_t hi) {
  for (auto& v : a) v = in_range(v, lo, hi);
}

void make_univ_runners_valid(senshu_univ_rec* t, int n, bool repairs_off) {
  for (int i = 0; i < n; ++i) {
    t[i].grade = in_range(t[i].grade, 0, 4);
    t[i].univ_id = in_range(t[i].univ_id, 0, UNIV_COUNT - 1);
    // Only the call with repairs_off set wraps tenacity into 1..99; the other table keeps its raw
    // pattern there.
    if (repairs_off) t[i].tenacity = in_range(t[i].tenacity, 1, 99);
  }
}

void make_koukou_runners_valid(senshu_koukou_rec* t, int n, int lo_id) {
  for (int i = 0; i < n; ++i) {
    t[i].grade = in_range(t[i].grade, 0, 3);
    // A lo_id of −1 also allows −1 as the school id, as used for the high-school-era table.
    t[i].koukou_id = in_range(t[i].koukou_id, lo_id, KOUKOU_COUNT - 1);
  }
}

}  // namespace

void fill_world_pattern(uint64_t seed) {
  // The noise goes in first and the range fixes after; the other order would overwrite the fixed
  // fields.
  fill_restored_blocks(seed);
  game_year = in_range(game_year, 1, 300);
  game_month = in_range(game_month, 1, 12);
  // Only 5, 15 and 25 come out as days.
  game_day = 5 + 10 * in_range(game_day, 0, 2);
  weather_class = in_range(weather_class, 0, 4);
  wind_class = in_range(wind_class, 0, 4);
  player_univ = in_range(player_univ, 0, UNIV_COUNT - 1);
  shown_univ = in_range(shown_univ, 0, UNIV_COUNT - 1);
  shown_senshu_univ = in_range(shown_senshu_univ, 0, SENSHU_UNIV_COUNT - 1);
  next_tsuusan_id = in_range(next_tsuusan_id, 1600, 1000000);
  race_stage_count = in_range(race_stage_count, 0, MAX_STAGES);
  last_race_stage_count = in_range(last_race_stage_count, 0, MAX_STAGES);
  clamp_all(course_rows, 0, MAX_ROWS);
  clamp_all(last_course_rows, 0, MAX_ROWS);
  clamp_all(list_row_ids, -1, SENSHU_KOUKOU_COUNT - 1);
  for (int32_t* page : {&runner_screen_univ_page, &runner_screen_runner_page, &school_screen_univ_page,
                        &school_screen_runner_page})
    *page = in_range(*page, 0, 1);
  graduates_univ = in_range(graduates_univ, 0, UNIV_COUNT - 1);
  graduates_selected = in_range(graduates_selected, 0, 9);
  clamp_all(last_view_row_univ, -1, UNIV_COUNT - 1);
  for (int u = 0; u < UNIV_COUNT; ++u)
    game_flags[GF_TAIKOUSEN_DIVISION + u] = in_range(game_flags[GF_TAIKOUSEN_DIVISION + u], 1, 4);
  // Copied from the variable rather than wrapped, so the flag and the variable hold the same
  // value.
  game_flags[GF_NENPYOUICHI_KANTOKUKEIREKI_SAVED] = nenpyouichi_kantokukeireki;
  game_flags[GF_MEISHOU_BONUS_KOUKOU] = in_range(game_flags[GF_MEISHOU_BONUS_KOUKOU], -50, 800);
  clamp_all(seichou_pattern, 0, 19);

  player_koukou = in_range(player_koukou, 0, KOUKOU_COUNT - 1);
  shown_koukou = in_range(shown_koukou, 0, KOUKOU_COUNT - 1);
  shown_senshu_koukou = in_range(shown_senshu_koukou, 0, SENSHU_KOUKOU_COUNT - 1);
  runner_screen_koukou_page = in_range(runner_screen_koukou_page, 0, 87);
  school_screen_koukou_page = in_range(school_screen_koukou_page, 0, 87);
  clamp_all(race_runner_list, -1, SENSHU_KOUKOU_COUNT - 1);
  clamp_all(last_race_runner_list, -1, SENSHU_KOUKOU_COUNT - 1);
  clamp_all(race_school_list, -1, KOUKOU_COUNT - 1);
  clamp_all(last_race_school_list, -1, KOUKOU_COUNT - 1);
  clamp_all(train_together_recent, -1, SENSHU_KOUKOU_COUNT - 1);
  clamp_all(recruit_recent, -1, SENSHU_KOUKOU_COUNT - 1);

  make_univ_runners_valid(senshu_univ_table, SENSHU_UNIV_COUNT, true);
  make_univ_runners_valid(last_senshu_univ_table, SENSHU_UNIV_COUNT, false);
  make_koukou_runners_valid(senshu_koukou_table, SENSHU_KOUKOU_COUNT, 0);
  make_koukou_runners_valid(race_senshu_koukou_table, RACE_SENSHU_KOUKOU_SLOTS, 0);
  make_koukou_runners_valid(senshu_univ_koukou_era_table, SENSHU_UNIV_COUNT, -1);
  for (auto& k : koukou_table) k.todoufuken_id = in_range(k.todoufuken_id, 0, TODOUFUKEN_COUNT - 1);
  for (auto& k : race_koukou_table) k.todoufuken_id = in_range(k.todoufuken_id, 0, TODOUFUKEN_COUNT - 1);
  for (auto& a : todoufuken_table) a.tiku_id = in_range(a.tiku_id, 0, TIKU_COUNT - 1);
  // a world as the load accepts it: named teams, areas and runners, and every team
  // with at least one runner
  auto name = [](char (&field)[NAME_LEN], const char* kind, int i) {
    std::memset(field, 0, NAME_LEN);
    std::snprintf(field, NAME_LEN, "%s%d", kind, i);
  };
  for (int u = 0; u < UNIV_COUNT; ++u) {
    name(univ_table[u].name, "U", u);
    // Runner u belongs to team u with grade 1..4. This gives every team a runner and overrides the
    // 0..4 wrap above for these entries.
    senshu_univ_table[u].grade = 1 + u % 4;
    senshu_univ_table[u].univ_id = u;
  }
  for (int k = 0; k < KOUKOU_COUNT; ++k) {
    name(koukou_table[k].name, "K", k);
    senshu_koukou_table[k].grade = 1 + k % 3;
    senshu_koukou_table[k].koukou_id = k;
  }
  // runners named as well (the load refuses a name without its end)
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    name(senshu_univ_table[i].name, "r", i);
    name(last_senshu_univ_table[i].name, "l", i);
    name(senshu_univ_koukou_era_table[i].name, "e", i);
  }
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) name(senshu_koukou_table[i].name, "k", i);
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) name(todoufuken_table[p].name, "P", p);
  for (int t = 0; t < TIKU_COUNT; ++t) name(tiku_table[t].name, "T", t);
}

// The seed is XORed with a fixed mask so the pattern is not the one fill_world_pattern writes for
// the same seed; no field is wrapped into range afterwards.
void scramble_world(uint64_t seed) { fill_restored_blocks(seed ^ 0xA5A5A5A5ull); }


// A missing file makes file_size negative and the result false, and so does a failed open. The
// files are compared in 1 MiB chunks until both reads return nothing.
bool files_equal(const std::string& a, const std::string& b) {
  if (file_size(a) != file_size(b) || file_size(a) < 0) return false;
  FILE* fa = std::fopen(a.c_str(), "rb");
  FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa && fb;
  std::vector<char> ba(1 << 20), bb(1 << 20);
  while (same) {
    size_t na = std::fread(ba.data(), 1, ba.size(), fa);
    size_t nb = std::fread(bb.data(), 1, bb.size(), fb);
    if (na != nb || std::memcmp(ba.data(), bb.data(), na) != 0) same = false;
    if (na == 0) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}
