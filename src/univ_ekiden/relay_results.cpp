// Stage places, records, team results, seeds, fame and the after-race tables of
// a university relay.
#include "univ_ekiden/relay_results.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "univ_ekiden/relay_files.h"
#include "world/world.h"

// Every runner is keyed by this kind's time slot, and a runner not running gets NO_RACE_TIME_F so
// he sorts behind. The runners of stage k then get 0-based places in that order. Those places feed
// four record tables: the stage's all-time top ten, the freshman stage record, and each
// university's freshman and stage records. Times are compared in whole seconds through trunc_i32,
// so 3601.7 s counts as 3601.
void relay_stage_close(const univ_relay_desc& d, int k) {
  static double keys[SENSHU_UNIV_COUNT];
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = senshu_univ_table[i];
    keys[i] = s.running == 1 ? *relay_time_slot(s, d.kind) : NO_RACE_TIME_F;
  }
  relay_rank_ids(SENSHU_UNIV_COUNT, keys, univ_sort_ids, univ_sort_keys);
  // the runners of the stage, fastest first
  static int32_t ran[SENSHU_UNIV_COUNT];
  int count = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    int id = univ_sort_ids[i];
    // Only runners of this stage get a place; the place slot of a runner not running keeps what it
    // held.
    if (senshu_univ_table[id].running != 1) continue;
    *relay_place_slot(senshu_univ_table[id], d.kind) = count;
    ran[count++] = id;
  }

  rekidai_univ_stage_top10_entry& top = rekidai_univ_stage_top10[d.kind];
  for (int c = 0; c < count; ++c) {
    senshu_univ_rec& s = senshu_univ_table[ran[c]];
    const int32_t t = trunc_i32(*relay_time_slot(s, d.kind));
    const int j = relay_top10_insert(top.time[k], top.year[k], top.runner[k], top.univ[k], top.grade[k], t, s.grade,
                                     s.name, univ_table[s.univ_id].name);
    // A result of 10 is treated as not entered. A result of 0 is a new stage record, which sets
    // kukan_shin_flags[k] and copies the runner's rows, name, university and grade into the
    // comparison records.
    if (j == 10) continue;
    if (j == 0) {
      kukan_shin_flags[k] = 1;
      // Clamped to MAX_ROWS so a longer course cannot copy past the row arrays. The rows come from
      // the runner's stage_times for year grade - 1.
      const int n = std::min(course_rows[k], MAX_ROWS);
      std::memcpy(&hikakukiroku.stage_record_rows[k][0], &s.stage_times[s.grade - 1][0], sizeof(double) * n);
      hikakukiroku.stage_record_years[k] = game_year;
      std::memcpy(hikakukiroku.stage_record_holders[k], s.name, NAME_LEN);
      std::memcpy(hikakukiroku.stage_record_univs[k], univ_table[s.univ_id].name, NAME_LEN);
      hikakukiroku.stage_record_grades[k] = s.grade;
    }
  }

  // ran is fastest first, so only the first freshman who beats the standing time replaces it, and
  // the loop stops there. An equal time never replaces, since the test is strict.
  rekidai_univ_freshman_stage_entry& fr = rekidai_univ_freshman_stage[d.kind];
  for (int c = 0; c < count; ++c) {
    senshu_univ_rec& s = senshu_univ_table[ran[c]];
    const int32_t t = trunc_i32(*relay_time_slot(s, d.kind));
    if (s.grade == 1 && t < fr.time[k]) {
      fr.time[k] = t;
      fr.year[k] = game_year;
      std::memcpy(fr.runner[k], s.name, NAME_LEN);
      std::memcpy(fr.univ[k], univ_table[s.univ_id].name, NAME_LEN);
      break;
    }
  }
  // Per-university freshman record. With the fastest first, a slower freshman of the same
  // university cannot beat a time just set by a teammate.
  for (int c = 0; c < count; ++c) {
    senshu_univ_rec& s = senshu_univ_table[ran[c]];
    const int32_t t = trunc_i32(*relay_time_slot(s, d.kind));
    if (s.univ_id < 0 || s.univ_id >= UNIV_COUNT) continue;
    univ_rec& u = univ_table[s.univ_id];
    if (s.grade == 1) {
      freshman_stage_records_entry& f = u.freshman_stage_records[d.kind];
      if (t < f.time[k]) {
        f.time[k] = t;
        f.year[k] = game_year;
        std::memcpy(f.runner[k], s.name, NAME_LEN);
      }
    }
  }
  // Per-university stage record for every grade, with the same strict comparison and order.
  for (int c = 0; c < count; ++c) {
    senshu_univ_rec& s = senshu_univ_table[ran[c]];
    const int32_t t = trunc_i32(*relay_time_slot(s, d.kind));
    if (s.univ_id < 0 || s.univ_id >= UNIV_COUNT) continue;
    stage_records_entry& sr = univ_table[s.univ_id].stage_records[d.kind];
    if (t < sr.time[k]) {
      sr.time[k] = t;
      sr.year[k] = game_year;
      std::memcpy(sr.runner[k], s.name, NAME_LEN);
      sr.grade[k] = s.grade;
    }
  }
}

// ---- race close ---------------------------------------------------------------------------

void relay_close_histories_and_order(const univ_relay_desc& d) {
  // Each university's place and total history moves one edition back and the oldest drops off, so
  // index 0 is free for this race. With three editions, places {3, 5, 1} become {3, 3, 5} before
  // index 0 is overwritten below.
  static double keys[UNIV_COUNT];
  for (int u = 0; u < UNIV_COUNT; ++u) {
    race_place_history_entry& h = univ_table[u].race_place_history[d.kind];
    std::memmove(&h.place[1], &h.place[0], sizeof(int32_t) * (HISTORY_EDITIONS - 1));
    std::memmove(&h.total[1], &h.total[0], sizeof(double) * (HISTORY_EDITIONS - 1));
    keys[u] = univ_table[u].race_total;
  }
  // p is the index in univ_finish_order, which counts universities that did not run as well. Those
  // get NOT_RUN and NO_RACE_TIME_F instead of p and their total.
  relay_rank_ids(UNIV_COUNT, keys, univ_finish_order, univ_team_sort_keys);
  for (int p = 0; p < UNIV_COUNT; ++p) {
    univ_rec& t = univ_table[univ_finish_order[p]];
    race_place_history_entry& h = t.race_place_history[d.kind];
    const bool ran = t.*d.flag == 1;
    h.place[0] = ran ? p : NOT_RUN;
    h.total[0] = ran ? t.race_total : NO_RACE_TIME_F;
  }
}

void relay_close_meet_record(const univ_relay_desc& d) {
  // The winner is the first of univ_finish_order, so relay_close_histories_and_order must run
  // before this.
  const int w = univ_finish_order[0];
  univ_rec& W = univ_table[w];
  rekidai_univ_course_record& rec = rekidai_univ_course_records[d.kind];
  // a race in which no university ran sets no record
  if (W.*d.flag != 1) return;
  const int32_t t = trunc_i32(W.race_total);
  // The record must be strictly faster in whole seconds, so an equal time keeps the standing
  // record. A new record sets taikai_shin_flag, which decides the comparison save and the 大会新 mark
  // in the chronicle.
  if (!(t < rec.time)) return;
  rec.time = t;
  rec.year = game_year;
  std::memcpy(rec.univ, W.name, NAME_LEN);
  taikai_shin_flag = 1;
  for (int s = 0; s < race_stage_count; ++s) {
    const int n = std::min(course_rows[s], MAX_ROWS);
    std::memcpy(&hikakukiroku.meet_record_rows[s][0], &W.row_times[s][0], sizeof(double) * n);
  }
  hikakukiroku.meet_record_year = game_year;
  std::memcpy(hikakukiroku.meet_record_univ, W.name, NAME_LEN);
}

// Best totals, wins, appearances and the best 0-based place are kept only for universities whose
// flag is 1. best_place keeps the lowest p reached.
void relay_close_team_records(const univ_relay_desc& d) {
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_rec& t = univ_table[u];
    if (t.*d.flag != 1) continue;
    const int32_t total = trunc_i32(t.race_total);
    if (total < t.best_totals[d.kind]) {
      t.best_totals[d.kind] = total;
      t.best_total_years[d.kind] = game_year;
    }
  }
  univ_rec& W = univ_table[univ_finish_order[0]];
  if (W.*d.flag == 1) W.ekiden_totals[d.kind].wins += 1;  // only a university that ran can win
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (univ_table[u].*d.flag == 1) univ_table[u].ekiden_totals[d.kind].appearances += 1;
  for (int p = 0; p < UNIV_COUNT; ++p) {
    univ_rec& t = univ_table[univ_finish_order[p]];
    if (t.*d.flag == 1 && p < t.ekiden_totals[d.kind].best_place) t.ekiden_totals[d.kind].best_place = p;
  }
}

// Fatigue goes to every runner with a stage in range, whatever the university's flag.
void relay_close_fatigue(const univ_relay_desc& d) {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = senshu_univ_table[i];
    const int32_t e = relay_entry(s, d.kind);
    if (e >= 0 && e < race_stage_count) s.fatigue += d.fatigue_added;
  }
}

// seed_places of 0 writes nothing. Otherwise every university's seed for this kind is rewritten: 1
// for the first seed_places of the finish order that ran, 0 for the rest. With 10 places, p 0 to 9
// get 1. An EKIDEN01 seed also sets in_ekiden10, and other kinds write no seed.
void relay_close_seeds(const univ_relay_desc& d) {
  if (d.seed_places == 0) return;
  for (int p = 0; p < UNIV_COUNT; ++p) {
    univ_rec& t = univ_table[univ_finish_order[p]];
    // only a university that ran can earn a seed
    const int32_t seed = (p < d.seed_places && t.*d.flag == 1) ? 1 : 0;
    if (d.kind == URACE_EKIDEN11) {
      t.seed_ekiden11 = seed;
    } else if (d.kind == URACE_EKIDEN01) {
      t.seed_ekiden01 = seed;
      t.in_ekiden10 = seed;
    }
  }
}

void relay_close_targets(const univ_relay_desc& d) {
  if (!d.new_targets) return;
  for (int p = 0; p < UNIV_COUNT; ++p) {
    const int u = univ_finish_order[p];
    univ_rec& t = univ_table[u];
    // The old target is saved by university id before it is replaced.
    target_place_in_race[u] = t.target_place;
    if (p < 10) {
      // A top-ten place gets p - 1 - r, floored at 0: p = 5 with r = 2 gives 2, and p = 0 with r =
      // 0 gives -1, floored to 0. Places from 10 on get 9.
      int r = rand_upto(4);
      int tp = p - 1 - r;
      t.target_place = tp < 0 ? 0 : tp;
    } else {
      t.target_place = 9;
    }
  }
}

void relay_close_fame(const univ_relay_desc& d, const int32_t* fame_points) {
  // The points are copied into meisei_points and given by finish place p. Entry 7 is also given to
  // the university of each stage's winner, the first runner in id order with that stage and place
  // 0.
  std::memcpy(meisei_points, fame_points, sizeof meisei_points);
  for (int p = 0; p < UNIV_COUNT; ++p) add_fame(univ_table[univ_finish_order[p]].meisei, meisei_points[p]);
  for (int s = 0; s < race_stage_count; ++s) {
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      senshu_univ_rec& r = senshu_univ_table[i];
      if (relay_entry(r, d.kind) != s || *relay_place_slot(r, d.kind) != 0) continue;
      if (r.univ_id >= 0 && r.univ_id < UNIV_COUNT) add_fame(univ_table[r.univ_id].meisei, meisei_points[7]);
      break;
    }
  }
}

// ---- chronicles --------------------------------------------------------------------------

bool relay_close_runner_logs(const univ_relay_desc& d) {
  // c counts the lines written so far and goes to relay_runner_log with each line. The first
  // failing write ends the logs and returns false. Only runners of the player's university are
  // logged unless chronology_all_runners is 1.
  int c = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& s = senshu_univ_table[i];
    const int32_t e = relay_entry(s, d.kind);
    if (e == NOT_RUN) continue;
    if (!(chronology_all_runners == 1 || s.univ_id == player_univ)) continue;
    const int32_t t = trunc_i32(*relay_time_slot(s, d.kind));
    const int32_t team_place = (s.univ_id >= 0 && s.univ_id < UNIV_COUNT)
                                   ? univ_table[s.univ_id].race_place_history[d.kind].place[0]
                                   : NOT_RUN;
    char result[512], path[64];
    // Minutes and seconds are taken from whole seconds, so 3725 gives 62 and 5. Places are printed
    // 1-based.
    std::snprintf(result, sizeof result, d.runner_line, e + 1, *relay_place_slot(s, d.kind) + 1, t / 60, t % 60,
                  weather_label(weather_class), wind_label(wind_class), team_place + 1);
    std::snprintf(path, sizeof path, "data/tenki/n_s_univ%d.dat", i);
    if (!relay_runner_log(path, result, c)) return false;
    ++c;
  }
  return true;
}

namespace {

// 0-based position of each university after ranking the sums (stable, by id).
void positions_of(const double* sums, int32_t* pos) {
  // pos is the inverse of the ranking: if the ranked ids begin {4, 0}, then pos[4] = 0 and pos[0]
  // = 1.
  int32_t ids[UNIV_COUNT];
  relay_rank_ids(UNIV_COUNT, sums, ids, nullptr);
  for (int p = 0; p < UNIV_COUNT; ++p) pos[ids[p]] = p;
}

// Cumulative totals and 0-based positions after each stage, plus totals and positions over stages
// 0-4 and 5-9 for the half lines.
struct passing_table {
  int32_t pos[MAX_STAGES][UNIV_COUNT];
  double sum[MAX_STAGES][UNIV_COUNT];
  int32_t half_pos[2][UNIV_COUNT];
  double half_sum[2][UNIV_COUNT];
};
passing_table g_pass;
int32_t g_first_runner[MAX_STAGES][UNIV_COUNT];

// From the tables of the file just written (or, when it could not be written,
// from the live tables, which hold the same rows and flags).
const univ_rec* g_pass_teams = last_univ_table;
const int32_t* g_pass_rows = last_course_rows;
// Stays 0 until relay_close_chronicles sets the source, so a table built before that has no
// stages.
int g_pass_stages = 0;

// A university's total starts at 0 when its flag is 1 and at NO_RACE_TIME_F otherwise, so a team
// outside the race keeps a large sum. sum[k] is the running total through stage k, and row counts
// are clamped to 0..MAX_ROWS.
void build_passing_table(const univ_relay_desc& d) {
  const int stages = std::min(std::max(g_pass_stages, 0), MAX_STAGES);
  const int32_t* last_course_rows = g_pass_rows;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& t = g_pass_teams[u];
    double s = t.*d.flag == 1 ? 0.0 : NO_RACE_TIME_F;
    for (int k = 0; k < stages; ++k) {
      const int n = std::min(std::max(last_course_rows[k], 0), MAX_ROWS);
      for (int r = 0; r < n; ++r) s += t.row_times[k][r];
      g_pass.sum[k][u] = s;
    }
    for (int h = 0; h < 2; ++h) {
      double hs = t.*d.flag == 1 ? 0.0 : NO_RACE_TIME_F;
      // Half h covers stages 5h to 5h+4, cut at the stage count, so in a 6-stage race the second
      // half is stage 5 only.
      for (int k = 5 * h; k < 5 * h + 5 && k < stages; ++k) {
        const int n = std::min(std::max(last_course_rows[k], 0), MAX_ROWS);
        for (int r = 0; r < n; ++r) hs += t.row_times[k][r];
      }
      g_pass.half_sum[h][u] = hs;
    }
  }
  for (int k = 0; k < stages; ++k) positions_of(g_pass.sum[k], g_pass.pos[k]);
  for (int h = 0; h < 2; ++h) positions_of(g_pass.half_sum[h], g_pass.half_pos[h]);
}

// Works in whole seconds through trunc_i32, so 11045.9 gives 3 h 4 m 5 s.
void hms(double total, int* h, int* m, int* s) {
  const int32_t t = trunc_i32(total);
  *h = t / 3600;
  *m = (t % 3600) / 60;
  *s = t % 60;
}

// The entry of one university (coach career and university chronicles).
void univ_entry_lines(const univ_relay_desc& d, int u, std::vector<nenpyou_line>& out) {
  out.push_back(relay_line(game_year, d.heading, weather_label(weather_class), wind_label(wind_class)));
  const univ_rec& t = univ_table[u];
  const race_place_history_entry& h = t.race_place_history[d.kind];
  // place[0] is NOT_RUN for a university that did not run this edition, as set by
  // relay_close_histories_and_order.
  if (h.place[0] == NOT_RUN) {
    out.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%s大学は出場できず", t.name));
  } else {
    int hh, mm, ss;
    hms(h.total[0], &hh, &mm, &ss);
    out.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "総合%d位 %s大学 %d時間%02d分%02d秒", h.place[0] + 1, t.name, hh,
                            mm, ss));
    if (d.half_lines) {
      const char* half_fmt[2] = {"前半区間 %d位  %d時間%02d分%02d秒", "後半区間 %d位  %d時間%02d分%02d秒"};
      for (int half = 0; half < 2; ++half) {
        hms(g_pass.half_sum[half][u], &hh, &mm, &ss);
        out.push_back(relay_line(NENPYOU_TAG_CONTINUATION, half_fmt[half], g_pass.half_pos[half][u] + 1, hh, mm, ss));
      }
    }
    // Stages come from the live race and positions from the passing source. A stage past the
    // source's count prints passing place 1 (q = 0).
    const int stages = std::min(std::max(race_stage_count, 0), MAX_STAGES);
    const int last_stages = std::min(std::max(g_pass_stages, 0), MAX_STAGES);
    for (int s = 0; s < stages; ++s) {
      {
        const int i = g_first_runner[s][u];
        // A stage without a runner of this university prints no line.
        if (i < 0) continue;
        senshu_univ_rec& r = senshu_univ_table[i];
        const int32_t st = trunc_i32(*relay_time_slot(r, d.kind));
        const int q = s < last_stages ? g_pass.pos[s][u] : 0;
        out.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%d区 通過順位 %d位  個人区間 %d位  %s(%d) %d分%02d秒", s + 1,
                                q + 1, *relay_place_slot(r, d.kind) + 1, r.name, r.grade, st / 60, st % 60));
      }
    }
  }
  out.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
}

// The first runner in id order of each university on each stage (-1: none).
void build_first_runners(const univ_relay_desc& d) {
  for (int s = 0; s < MAX_STAGES; ++s)
    for (int u = 0; u < UNIV_COUNT; ++u) g_first_runner[s][u] = -1;
  // Only entries with a stage below MAX_STAGES and a university in range are taken.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    const int32_t s = relay_entry(r, d.kind);
    if (s < 0 || s >= MAX_STAGES || r.univ_id < 0 || r.univ_id >= UNIV_COUNT) continue;
    if (g_first_runner[s][r.univ_id] < 0) g_first_runner[s][r.univ_id] = i;
  }
}

}  // namespace

// The relay chronicle lists places 1 to d.teams, each taken from the university whose place[0] is
// p - 1, then the winner of each stage, and goes to nenpyou_ekiden.dat. The passing table for each
// university's entry is built afterwards. The return value is that of relay_chronicle_blocks.
bool relay_close_chronicles(const univ_relay_desc& d, bool last_dat_written) {
  std::vector<nenpyou_line> lines;
  // relay chronicle
  lines.push_back(relay_line(game_year, d.heading, weather_label(weather_class), wind_label(wind_class)));
  // A place that no university holds writes no line.
  for (int p = 1; p <= d.teams; ++p) {
    for (int u = 0; u < UNIV_COUNT; ++u) {
      const univ_rec& t = univ_table[u];
      if (t.race_place_history[d.kind].place[0] != p - 1) continue;
      int hh, mm, ss;
      hms(t.race_place_history[d.kind].total[0], &hh, &mm, &ss);
      if (p == 1 && taikai_shin_flag == 1)
        lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "総合%2d位 %s大学 %d時間%02d分%02d秒 ※大会新", p, t.name,
                                  hh, mm, ss));
      else
        lines.push_back(
            relay_line(NENPYOU_TAG_CONTINUATION, "総合%2d位 %s大学 %d時間%02d分%02d秒", p, t.name, hh, mm, ss));
      break;
    }
  }
  for (int s = 0; s < race_stage_count; ++s) {
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      senshu_univ_rec& r = senshu_univ_table[i];
      // The stage winner is the first runner in id order with that stage and place 0.
      if (relay_entry(r, d.kind) != s || *relay_place_slot(r, d.kind) != 0) continue;
      const int32_t st = trunc_i32(*relay_time_slot(r, d.kind));
      const char* un = (r.univ_id >= 0 && r.univ_id < UNIV_COUNT) ? univ_table[r.univ_id].name : "";
      if (kukan_shin_flags[s] == 1)
        lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%2d区区間賞 %s(%d) %s %2d分%02d秒 ※区間新", s + 1, r.name,
                                  r.grade, un, st / 60, st % 60));
      else
        lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%2d区区間賞 %s(%d) %s %2d分%02d秒", s + 1, r.name,
                                  r.grade, un, st / 60, st % 60));
      break;
    }
  }
  lines.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
  append_nenpyou_lines("data/kako/nenpyou_ekiden.dat", lines);

  // the file just written, read once for every passing line; a file that could
  // not be written has been reported already
  if (last_dat_written && load_last_race_univ(d.race_code)) {
    // load_last_race_univ has just replaced the last_* tables with the file read back. When the
    // file was not written or the read was refused, the live tables are used instead.
    g_pass_teams = last_univ_table;
    g_pass_rows = last_course_rows;
    g_pass_stages = last_race_stage_count;
  } else {
    g_pass_teams = univ_table;
    g_pass_rows = course_rows;
    g_pass_stages = race_stage_count;
  }
  build_passing_table(d);
  build_first_runners(d);

  return relay_chronicle_blocks(player_univ, UNIV_COUNT, "data/kako/nenpyou_univ%d.dat",
                                [&d](int u, std::vector<nenpyou_line>& out) { univ_entry_lines(d, u, out); });
}

// ---- after-race tables ----------------------------------------------------------------------

// The rank table and the three best-time rank tables from a source by slot:
// the race close passes the live race, the previous-edition review the loaded
// edition. A team slot outside the race runs every row in 1001 s; a slot
// without a runner on a stage is keyed NO_RACE_TIME_F; ties keep slot order.
void relay_close_rank_transition(const relay_view_source& src) {
  clear_frame();
  put_text(200, 372, "順位推移グラフ用の変数に代入しながら走り込み中です…", color_text(), font16);
  present_frame();
  static double c[VIEW_TEAM_SLOTS];
  static int32_t order[VIEW_TEAM_SLOTS];
  // n is clamped to both the view slots and RANK_TRANSITION_TEAMS.
  const int n = std::clamp(src.team_count, 0, std::min(VIEW_TEAM_SLOTS, RANK_TRANSITION_TEAMS));
  for (int u = 0; u < n; ++u) c[u] = 0.0;
  const int stages = std::clamp(src.stage_count, 0, MAX_STAGES);
  for (int s = 0; s < stages; ++s) {
    const int rows = std::clamp<int>(src.rows[s], 0, MAX_ROWS);
    for (int r = 0; r < rows; ++r) {
      // c holds the cumulative time after each row. The ranking is stored at order[p] *
      // (MAX_STAGES * MAX_ROWS) + s * MAX_ROWS + r, so slot 3, stage 2, row 7 lands at 3 *
      // MAX_STAGES * MAX_ROWS + 2 * MAX_ROWS + 7.
      for (int u = 0; u < n; ++u) c[u] += src.teams[u].in_race == 1 ? src.teams[u].row_times[s][r] : 1001.0;
      relay_rank_ids(n, c, order, nullptr);
      for (int p = 0; p < n; ++p) rank_transition_table[order[p] * (MAX_STAGES * MAX_ROWS) + s * MAX_ROWS + r] = p;
    }
  }
}

// For each stage and each of the three best marks (5000, 10000 and half, in the order of tables),
// the runner of every slot is ranked by that mark. The place is stored at
// tables[which][slot][stage].
void relay_close_best_time_ranks(const relay_view_source& src) {
  static double keys[RACE_KOUKOU_SLOTS];
  static int32_t ids[RACE_KOUKOU_SLOTS];
  int32_t(*tables[3])[MAX_STAGES] = {stage_rank_5000, stage_rank_10000, stage_rank_half};
  const int stages = std::clamp(src.stage_count, 0, MAX_STAGES);
  for (int s = 0; s < stages; ++s) {
    for (int which = 0; which < 3; ++which) {
      for (int t = 0; t < RACE_KOUKOU_SLOTS; ++t) {
        const int i = t < src.team_count ? relay_view_runner(src, t, s) : -1;
        keys[t] = i >= 0 ? src.runners[i].best[which] : NO_RACE_TIME_F;
      }
      relay_rank_ids(RACE_KOUKOU_SLOTS, keys, ids, nullptr);
      for (int p = 0; p < RACE_KOUKOU_SLOTS; ++p) tables[which][ids[p]][s] = p;
    }
  }
}
