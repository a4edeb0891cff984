/*
 * Builds a known starting world for the meet tests and reads chronicle files back as text.
 * build_meet_world starts from the relay tests' seeded world, puts every university in a division,
 * and clears the league flags, records, entries and league results. chronicle_text cuts a file
 * into fixed-size nenpyou_line records.
 */
#include "meet_test_util.h"

#include <cstring>
#include <vector>

#include "kit/cp932.h"
#include "world/world.h"

void build_meet_world(uint64_t seed, int month, int day) {
  build_relay_world(seed);
  game_month = month;
  game_day = day;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_rec& t = univ_table[u];
    // Divisions cycle 1..4: university 0 gets 1, university 3 gets 4, and university 4 gets 1
    // again.
    game_flags[GF_TAIKOUSEN_DIVISION + u] = u % 4 + 1;
    for (int base : {GF_TAIKOUSEN_PLACE, GF_TAIKOUSEN_POINTS, GF_TAIKOUSEN_LAST_DIVISION, GF_TAIKOUSEN_LAST_PLACE,
                     GF_TAIKOUSEN_LAST_POINTS, GF_TAIKOUSEN_WINS, GF_TAIKOUSEN_BEST})
      game_flags[base + u] = 0;
    // The per-division year counters are laid out 100 flags apart, one block for each of the four
    // divisions.
    for (int d = 0; d < 4; ++d) game_flags[GF_TAIKOUSEN_DIVISION_YEARS + 100 * d + u] = 0;
    for (int k = 0; k < 3; ++k) {
      t.team_records[k] = {};
      t.team_records[k].time = NO_BEST_TIME;
      t.freshman_records[k] = {};
      t.freshman_records[k].time = NO_BEST_TIME;
    }
    t.seed_ekiden11 = u % 5 == 0 ? 1 : 0;
    t.in_ekiden11 = 0;
    t.funds = 100;
  }
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    r.entry_5000 = r.entry_10000 = r.half_entry = 0;
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < 4; ++y) {
        r.taikousen[k].taikousen_result[y] = NOT_RUN;
        r.taikousen[k].taikousen_time[y] = NO_RACE_TIME_F;
      }
  }
  chronology_all_runners = 0;
  game_flags[GF_RESULT_PAGE2] = 0;
}

std::string chronicle_text(const std::string& host_path) {
  const std::vector<char> bytes = read_file(host_path);
  std::string out;
  // Bytes left over after the last whole record are dropped, because the loop stops when fewer
  // than sizeof(nenpyou_line) bytes remain.
  for (size_t at = 0; at + sizeof(nenpyou_line) <= bytes.size(); at += sizeof(nenpyou_line)) {
    nenpyou_line l;
    std::memcpy(&l, bytes.data() + at, sizeof l);
    out += std::to_string(l.tag) + "|" + std::string(l.text) + "\n";
  }
  return out;
}

