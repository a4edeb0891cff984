// The inter-college league (対校戦): division places, points and fame of its
// three events, their chronicles, and the end of the season after the half
// marathon of 25 May.
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "kit/kit.h"
#include "race/race.h"
#include "univ_meets/meets.h"
#include "world/world.h"

namespace {

// DIVISION_SIZE is the number of places per division, and SCORING_PLACES is the number of
// finishers per division that score points.
constexpr int DIVISIONS = 4;
constexpr int DIVISION_SIZE = 10;
constexpr int SCORING_PLACES = 8;

// game_flags holds one block per base, each with one entry per university id.
int32_t& slot(int base, int u) { return game_flags[base + u]; }
int division_of(int u) { return slot(GF_TAIKOUSEN_DIVISION, u); }

}  // namespace

bool univ_chronicle_blocks(const std::function<void(int, std::vector<nenpyou_line>&)>& block) {
  return relay_chronicle_blocks(player_univ, UNIV_COUNT, "data/kako/nenpyou_univ%d.dat", block);
}

namespace {

// The university blocks, then the league chronicle's block and a pump.
template <class Block, class All>
bool write_blocks(Block univ_block, All league_block) {
  // When a university block fails, the league chronicle is not appended. Otherwise the result is
  // that of pump_or_quit.
  if (!univ_chronicle_blocks(univ_block)) return false;
  std::vector<nenpyou_line> lines;
  league_block(lines);
  append_nenpyou_lines("data/kako/nenpyou_inkare.dat", lines);
  return pump_or_quit();
}

// The low four digits of the stored result are the 0-based place within the division, so 20003 is
// printed as 4th. latest is split into minutes and seconds.
nenpyou_line runner_line(const univ_meet_desc& m, const senshu_univ_rec& r) {
  int32_t latest = m.track == UTRACK_5000 ? r.latest_5000 : m.track == UTRACK_10000 ? r.latest_10000 : r.latest_half;
  const int32_t res = taikousen_result_of(r, m.track);
  return relay_line(NENPYOU_TAG_CONTINUATION, "%d位 %s大学 %s(%d) %d分%02d秒", res % 10000 + 1,
                   univ_table[r.univ_id].name, r.name, r.grade, latest / 60, latest % 60);
}

}  // namespace

// Every university must be in a division from 1 to 4; the first value out of range returns false.
// Each division must then hold exactly 10 universities.
bool league_divisions_complete(int division_slot) {
  int count[5] = {0, 0, 0, 0, 0};
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const int32_t d = game_flags[division_slot + u];
    if (d < 1 || d > 4) return false;
    ++count[d];
  }
  return count[1] == 10 && count[2] == 10 && count[3] == 10 && count[4] == 10;
}

bool league_divisions_valid() { return league_divisions_complete(GF_TAIKOUSEN_DIVISION); }

// Entrants are taken in univ_sort_ids order, and each division numbers its own runners from d ×
// 10000: the third runner of division 2 gets 20002. A runner with no division or no result slot is
// skipped, and his time is not stored either.
void league_division_places(const univ_meet_desc& m, int entrants) {
  int32_t counter[DIVISIONS + 1] = {0, 10000, 20000, 30000, 40000};
  for (int k = 0; k < entrants; ++k) {
    senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
    const int d = division_of(r.univ_id);
    int32_t* res = taikousen_result_slot(r, m.track);
    if (d < 1 || d > DIVISIONS || !res) continue;
    *taikousen_time_slot(r, m.track) = r.meet_time;
    *res = counter[d]++;
  }
}

// The first event clears every university's points. In each division the first eight runners score
// 8, 7, …, 1, each for his own university, so one university can score several times; the same
// amount is added to its fame.
void league_points(const univ_meet_desc&, int entrants, bool first_event) {
  if (first_event)
    for (int u = 0; u < UNIV_COUNT; ++u) slot(GF_TAIKOUSEN_POINTS, u) = 0;
  int c[DIVISIONS + 1] = {};
  for (int k = 0; k < entrants; ++k) {
    const int u = senshu_univ_table[univ_sort_ids[k]].univ_id;
    const int d = division_of(u);
    if (d < 1 || d > DIVISIONS || c[d] >= SCORING_PLACES) continue;
    slot(GF_TAIKOUSEN_POINTS, u) += SCORING_PLACES - c[d];
    add_fame(univ_table[u].meisei, SCORING_PLACES - c[d]);
    ++c[d];
  }
}

// A university's block lists its division's heading and then its own runners among that division's
// top eight, or a line saying it has none. The league block lists the top eight of every division.
bool league_chronicles(const univ_meet_desc& m, int entrants) {
  auto heading = [&](int d) { return relay_line(game_year, m.league_heading, d, weather_label(weather_class), wind_label(wind_class)); };
  auto univ_block = [&](int u, std::vector<nenpyou_line>& lines) {
    const int d = division_of(u);
    lines.push_back(heading(d));
    int seen = 0;
    bool any = false;
    // seen counts every runner of the division, from any university, so only the division's top
    // eight places are considered.
    for (int k = 0; k < entrants && seen < SCORING_PLACES; ++k) {
      const senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
      if (division_of(r.univ_id) != d) continue;
      ++seen;
      if (r.univ_id != u) continue;
      lines.push_back(runner_line(m, r));
      any = true;
    }
    if (!any) lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%s大学は8位以内なし", univ_table[u].name));
    lines.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
  };
  auto league_block = [&](std::vector<nenpyou_line>& lines) {
    for (int d = 1; d <= DIVISIONS; ++d) {
      lines.push_back(heading(d));
      int seen = 0;
      for (int k = 0; k < entrants && seen < SCORING_PLACES; ++k) {
        const senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
        if (division_of(r.univ_id) != d) continue;
        lines.push_back(runner_line(m, r));
        ++seen;
      }
    }
    lines.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
  };
  return write_blocks(univ_block, league_block);
}

bool league_season_end() {
  static int32_t keys[UNIV_COUNT];
  static const int32_t FAME[SCORING_PLACES] = {150, 100, 80, 50, 40, 30, 20, 10};
  // Adds a year to the counter for the university's division; the counter blocks of the divisions
  // lie 100 apart.
  for (int u = 0; u < UNIV_COUNT; ++u) slot(GF_TAIKOUSEN_DIVISION_YEARS + 100 * (division_of(u) - 1), u) += 1;
  for (int d = 1; d <= DIVISIONS; ++d) {
    for (int u = 0; u < UNIV_COUNT; ++u) {
      univ_finish_order[u] = u;
      // Universities outside division d get key -1, so they sort behind the members. When every
      // division holds ten, as league_divisions_complete checks, the first ten slots hold exactly
      // division d.
      keys[u] = division_of(u) == d ? slot(GF_TAIKOUSEN_POINTS, u) : -1;
    }
    // The exchange sort of the league: equal points are decided by lot (the
    // other divisions' -1 keys draw among themselves as well).
    for (int pass = 0; pass < UNIV_COUNT - 1; ++pass)
      for (int i = 0; i < UNIV_COUNT - 1; ++i) {
        bool swap = keys[i + 1] > keys[i];
        // Ties on points are swapped at random with rand_upto(99) < 50, so equal points are
        // decided by lot.
        if (!swap && keys[i + 1] == keys[i]) swap = rand_upto(99) < 50;
        if (!swap) continue;
        std::swap(keys[i], keys[i + 1]);
        std::swap(univ_finish_order[i], univ_finish_order[i + 1]);
      }
    // Only division 1 awards fame, from 150 for first place down to 10 for eighth.
    if (d == 1)
      for (int k = 0; k < SCORING_PLACES; ++k) add_fame(univ_table[univ_finish_order[k]].meisei, FAME[k]);
    for (int k = 0; k < DIVISION_SIZE; ++k) slot(GF_TAIKOUSEN_PLACE, univ_finish_order[k]) = k + 1;
  }
  // This season's division, place and points move to the LAST_ slots and are then cleared for the
  // next season.
  for (int u = 0; u < UNIV_COUNT; ++u) {
    slot(GF_TAIKOUSEN_LAST_DIVISION, u) = slot(GF_TAIKOUSEN_DIVISION, u);
    slot(GF_TAIKOUSEN_LAST_PLACE, u) = slot(GF_TAIKOUSEN_PLACE, u);
    slot(GF_TAIKOUSEN_LAST_POINTS, u) = slot(GF_TAIKOUSEN_POINTS, u);
    slot(GF_TAIKOUSEN_DIVISION, u) = slot(GF_TAIKOUSEN_PLACE, u) = slot(GF_TAIKOUSEN_POINTS, u) = 0;
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const int d = slot(GF_TAIKOUSEN_LAST_DIVISION, u), p = slot(GF_TAIKOUSEN_LAST_PLACE, u);
    // Places 1–2 move up unless already in division 1, and places 9–10 move down unless already in
    // division 4. For example, division 3 place 2 goes to division 2, and division 1 place 9 goes
    // to division 2.
    slot(GF_TAIKOUSEN_DIVISION, u) = (p <= 2 && d != 1) ? d - 1 : (p >= 9 && d != DIVISIONS) ? d + 1 : d;
  }
  // The break means only the first university found in division 1, place 1 is credited with the
  // win.
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (slot(GF_TAIKOUSEN_LAST_DIVISION, u) == 1 && slot(GF_TAIKOUSEN_LAST_PLACE, u) == 1) {
      slot(GF_TAIKOUSEN_WINS, u) += 1;
      break;
    }
  // The best finish is stored as division × 10000 + place, and 0 means none yet. A lower division
  // wins, then a lower place: a best of 20003 becomes 20001 after a season of division 2, place 1.
  for (int u = 0; u < UNIV_COUNT; ++u) {
    int32_t& b = slot(GF_TAIKOUSEN_BEST, u);
    const int d = slot(GF_TAIKOUSEN_LAST_DIVISION, u), p = slot(GF_TAIKOUSEN_LAST_PLACE, u);
    const int bd = b / 10000;
    if (b == 0 || d < bd || (d == bd && p < b % 10000)) b = d * 10000 + p;
  }

  // Writes division d's standings in place order, one line for each place whose university is
  // found.
  auto standings = [](int d, std::vector<nenpyou_line>& lines) {
    lines.push_back(relay_line(game_year, "大学 対校戦%d部総合成績", d));
    for (int p = 1; p <= DIVISION_SIZE; ++p)
      for (int u = 0; u < UNIV_COUNT; ++u)
        if (slot(GF_TAIKOUSEN_LAST_DIVISION, u) == d && slot(GF_TAIKOUSEN_LAST_PLACE, u) == p) {
          lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%d位 %s大学 %d点", p, univ_table[u].name,
                                    slot(GF_TAIKOUSEN_LAST_POINTS, u)));
          break;
        }
  };
  auto univ_block = [&](int u, std::vector<nenpyou_line>& lines) {
    const int d = slot(GF_TAIKOUSEN_LAST_DIVISION, u), n = slot(GF_TAIKOUSEN_DIVISION, u);
    standings(d, lines);
    // A smaller new division number means promotion, and a larger one means relegation.
    const char* fmt = n == d ? "%s大学は%d部残留" : n < d ? "%s大学は%d部へ昇格" : "%s大学は%d部へ降格";
    lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, fmt, univ_table[u].name, n));
    lines.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
  };
  auto league_block = [&](std::vector<nenpyou_line>& lines) {
    for (int d = 1; d <= DIVISIONS; ++d) standings(d, lines);
    lines.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
  };
  return write_blocks(univ_block, league_block);
}
