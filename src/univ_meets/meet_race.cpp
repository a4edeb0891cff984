// The race routine of the university meets: the closed-formula time of every
// entrant, the ranking, the record steps, the league's steps on its days, the
// November qualifier's team results and files, the runner logs and the
// result loop.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "race/race.h"
#include "race_view/race_view.h"
#include "univ_meets/meets.h"
#include "univ_meets/meets_internal.h"
#include "world/world.h"

// Holds the ids of up to 40 of the player's runners who set a new best in the latest
// univ_record_steps call, with -1 in the unused slots.
int32_t new_best_list[40];

namespace {

constexpr double SPURT_PER_POINT = -0.32653061224489793;  // -16/49
// Passed to write_last_dat as the number of slots written for the qualifier.
constexpr int YOSEN11_SLOTS = 256;
// yosen11_check_entries requires exactly this many entrants from each racing university.
constexpr int YOSEN11_TEAM_SIZE = 8;
// This many universities at the head of the finish order get in_ekiden11; seeded universities get
// it regardless.
constexpr int YOSEN11_QUALIFIERS = 7;
// Added to every qualifier entrant only after last.dat has been written.
constexpr int YOSEN11_FATIGUE = 20;

}  // namespace

using univ_meets_detail::grade_ok;
using univ_meets_detail::is_qualifier;

// Each three-element field is indexed by meet_day in the order league, resort, other. The division
// format in log_lines[0] and runner_logs' use of log_lines[day] bear this out.
const univ_meet_desc meet_5000 = {
    .track = UTRACK_5000,
    .flag = &senshu_univ_rec::entry_5000,
    .race_kind = -1,
    .curve_d = 5000.0,
    .base_d = 5000.0,
    .tenacity_per_point = 0.0,
    .spurt_per_point = SPURT_PER_POINT,
    .fatigue_step = {10, 1, 10},
    .league_month = 5,
    .league_day = 5,
    .resort_month = 9,
    .resort_day = 5,
    .auto_fatigue = {15, 48, 15},
    .auto_target = 1500,
    .auto_latest_first = 1,
    .titles = {"対校戦5千ｍ", "避暑地5千ｍ", "5000m記録会"},
    .panel_titles = {"大学　対校戦5000m", "大学　避暑地5000m", "大学　5000m記録会"},
    .log_lines = {"対校戦%d部 5000m %d位 %3d分%02d秒 (%s %s)",
                  "避暑地5000m %d位 %3d分%02d秒 (%s %s)",
                  "5000m記録会 %d位 %3d分%02d秒 (%s %s)"},
    .league_heading = "大学 対校戦%d部5000m  (%s %s)",
    .course_page = course_info_track5000,
    .result_draw = univ_5000m_result_draw,
    .fee_refusal = "資金残高%dに対して%d人(1人1万円)の登録です。",
};

// Same layout as the 5000 m meet. Auto-entry on the other day does not depend on record dates,
// because auto_latest_first is 0.
const univ_meet_desc meet_10000 = {
    .track = UTRACK_10000,
    .flag = &senshu_univ_rec::entry_10000,
    .race_kind = -1,
    .curve_d = 10000.0,
    .base_d = 10000.0,
    .tenacity_per_point = 0.0,
    .spurt_per_point = SPURT_PER_POINT,
    .fatigue_step = {15, 2, 15},
    .league_month = 5,
    .league_day = 15,
    .resort_month = 8,
    .resort_day = 25,
    .auto_fatigue = {15, 47, 15},
    .auto_target = 1565,
    .auto_latest_first = 0,
    .titles = {"対校戦1万ｍ", "避暑地1万ｍ", "10000m記録会"},
    .panel_titles = {"大学　対校戦10000m", "大学　避暑地10000m", "大学　10000m記録会"},
    .log_lines = {"対校戦%d部 10000m %d位 %3d分%02d秒 (%s %s)",
                  "避暑地10000m %d位 %3d分%02d秒 (%s %s)",
                  "10000m記録会 %d位 %3d分%02d秒 (%s %s)"},
    .league_heading = "大学 対校戦%d部10000m  (%s %s)",
    .course_page = course_info_track10000,
    .result_draw = univ_10000m_result_draw,
    .fee_refusal = "資金残高%dに対して%d人(1人1万円)の登録です。",
};

// The only track meet with a tenacity term: each point below 99 adds tenacity_per_point to the
// time.
const univ_meet_desc meet_half = {
    .track = UTRACK_HALF,
    .flag = &senshu_univ_rec::half_entry,
    .race_kind = -1,
    .curve_d = 21097.5,
    .base_d = 21097.0,
    .tenacity_per_point = 1.8665819387755103,
    .spurt_per_point = SPURT_PER_POINT,
    .fatigue_step = {15, 3, 15},
    .league_month = 5,
    .league_day = 25,
    .resort_month = 8,
    .resort_day = 15,
    .auto_fatigue = {15, 46, 15},
    .auto_target = 1650,
    .auto_latest_first = 1,
    .titles = {"対校戦ハーフ", "避暑地ハーフ", "市民ハーフ"},
    .panel_titles = {"大学　対校戦ハーフ", "大学　避暑地ハーフ", "大学　市民ハーフ"},
    .log_lines = {"対校戦%d部 ハーフ %d位 %3d分%02d秒 (%s %s)",
                  "避暑地ハーフ %d位 %3d分%02d秒 (%s %s)",
                  "市民ハーフ %d位 %3d分%02d秒 (%s %s)"},
    .league_heading = "大学 対校戦%d部ハーフ  (%s %s)",
    .course_page = course_info_half_meet,
    .result_draw = univ_half_result_draw,
    .fee_refusal = "資金残高%dに対して%d人(1人1万円)の登録です。",
};

// The qualifier: the 10000 m records, no base term and no spurt; its own
// entry, fatigue (charged after last.dat) and texts.
const univ_meet_desc meet_yosen11 = {
    .track = UTRACK_10000,
    .flag = nullptr,
    .race_kind = URACE_YOSEN11,
    .curve_d = 10000.0,
    .titles = {"11月駅伝予選", "11月駅伝予選", "11月駅伝予選"},
    .panel_titles = {"大学　11月駅伝予選会", "大学　11月駅伝予選会", "大学　11月駅伝予選会"},
    .log_lines = {"", "", "11月駅伝予選 %d位 %3d分%02d秒 (%s %s) チームは%d位"},
    .league_heading = "",
    .course_page = course_info_yosen11,
    .result_draw = yosen11_result_draw,
    .team_size = 8,
    .seed = &univ_rec::seed_ekiden11,
    .in_race = &univ_rec::in_yosen11,
    .list_title = "%d年11月駅伝の予選",
    .footer_names = 1,
    .count_refusal = "出場選手は8名にしてください",
};

// The road races' entries: the half-marathon prediction and course.
const univ_meet_desc entry_yosen01 = {
    .track = UTRACK_HALF,
    .flag = nullptr,
    .race_kind = URACE_YOSEN01,
    .curve_d = 21097.5,
    .titles = {"正月駅伝予選", "正月駅伝予選", "正月駅伝予選"},
    .panel_titles = {"大学　正月駅伝予選会", "大学　正月駅伝予選会", "大学　正月駅伝予選会"},
    .log_lines = {"", "", ""},
    .league_heading = "",
    .course_page = course_info_yosen01,
    .result_draw = nullptr,
    .team_size = 12,
    .seed = &univ_rec::seed_ekiden01,
    .in_race = &univ_rec::in_yosen01,
    .predict_tenacity = 1,
    .road_stem = "yosen01",
    .list_title = "%d年正月駅伝の予選",
    .list_year_offset = 1,
    .footer_names = 1,
    .count_refusal = "出場選手は12名にしてください(タイム上位10名で計算されますが)",
};

// With team_size 0 this is the fee race: course_entry_prepare gives each university up to auto_max
// runners, and only auto_fatigue[MEET_DAY_OTHER] is read.
const univ_meet_desc entry_half03 = {
    .track = UTRACK_HALF,
    .flag = nullptr,
    .race_kind = URACE_HALF03,
    .curve_d = 21097.5,
    .auto_fatigue = {24, 24, 24},
    .titles = {"学生ハーフ", "学生ハーフ", "学生ハーフ"},
    .panel_titles = {"大学　学生ハーフ", "大学　学生ハーフ", "大学　学生ハーフ"},
    .log_lines = {"", "", ""},
    .league_heading = "",
    .course_page = course_info_half03,
    .result_draw = nullptr,
    .predict_tenacity = 1,
    .auto_max = 30,
    .road_stem = "half03",
    .list_title = "%d年学生ハーフ",
    .fee_refusal = "資金残高%dに対して%d人(1人当たり1費用)の登録です。",
};

// ---- per-grade fields ---------------------------------------------------------------------

int32_t* taikousen_result_slot(senshu_univ_rec& r, int track) {
  // The grade check keeps grade - 1 a valid index; a free slot returns nullptr.
  return grade_ok(r) ? &r.taikousen[track].taikousen_result[r.grade - 1] : nullptr;
}
double* taikousen_time_slot(senshu_univ_rec& r, int track) {
  return grade_ok(r) ? &r.taikousen[track].taikousen_time[r.grade - 1] : nullptr;
}
int32_t taikousen_result_of(const senshu_univ_rec& r, int track) {
  // A free slot reads as NOT_RUN.
  return grade_ok(r) ? r.taikousen[track].taikousen_result[r.grade - 1] : NOT_RUN;
}

// ---- the computation ------------------------------------------------------------------------

meet_day meet_day_of(const univ_meet_desc& m) {
  // The league day is tested before the resort day, and a month of 0 disables either. For example,
  // meet_5000 on 5/5 is the league and on 9/5 the resort.
  if (m.league_month != 0 && game_month == m.league_month && game_day == m.league_day) return MEET_DAY_LEAGUE;
  if (m.resort_month != 0 && game_month == m.resort_month && game_day == m.resort_day) return MEET_DAY_RESORT;
  return MEET_DAY_OTHER;
}

bool meet_entered(const univ_meet_desc& m, const senshu_univ_rec& r) {
  // Entered means relay entry 0 for qualifiers and flag 1 for track meets; free slots never count.
  if (!grade_ok(r)) return false;
  if (is_qualifier(m)) return relay_entry(r, m.race_kind) == 0;
  return r.*m.flag == 1;
}

namespace {

// The share of the curve time lost to condition, fatigue, injury, wind and heat.
double penalty_fraction(const senshu_univ_rec& r) {
  const double ca = bl_settei[BL_CONDITION_A], cb = bl_settei[BL_CONDITION_B];
  const double fa = bl_settei[BL_FATIGUE_A], fb = bl_settei[BL_FATIGUE_B];
  // For example, with both setting ratios at 1, condition 90 and fatigue 10 give 10 * 0.0003 + 10
  // * 0.0003 = 0.006. Wind class 2 with wind_res 60 then adds 40 * 0.00015 + 0.005 = 0.011.
  double p = (100 - r.condition) * 0.0003 * ca / cb;
  p += r.fatigue * 0.0003 * fa / fb;
  if (r.injured == 1) p += 0.2;
  const int w = 100 - r.wind_res;
  switch (wind_class) {
    case 1: p += w * 0.00005; break;
    case 2: p += w * 0.00015 + 0.005; break;
    case 3: p += w * 0.0003 + 0.015; break;
    case 4: p += w * 0.0005 + 0.03; break;
    default: break;
  }
  const int h = 100 - r.heat_res;
  switch (weather_class) {
    case 1: p += h * 0.00005; break;
    case 2: p += h * 0.00015 + 0.005; break;
    case 3: p += h * 0.0003 + 0.015; break;
    default: break;  // 適温 and 極寒: no heat term
  }
  return p;
}

double& race_time_field(const univ_meet_desc& m, senshu_univ_rec& r) {
  // Qualifier times go to the runner's relay slot for the race kind, and track meet times go to
  // meet_time. The reference lets callers write either one.
  return is_qualifier(m) ? *relay_time_slot(r, m.race_kind) : r.meet_time;
}

}  // namespace

double meet_time_of(const univ_meet_desc& m, senshu_univ_rec& r) {
  const double d = m.curve_d;
  // base_speed is stored on the runner. Since n = d / base_speed, n equals the curve time a·d² +
  // b·d.
  r.base_speed = d / (r.curve_a * d * d + r.curve_b * d);
  const double n = d / r.base_speed;
  const double p = penalty_fraction(r);
  // The penalty scales the curve time. For example, n = 1800 with p = 0.01 gives 1818 before the
  // base term, which is skipped when base_d is 0.
  double t = m.base_d > 0 ? distance_base_time(m.base_d) + n + n * p : n + n * p;
  if (m.tenacity_per_point != 0) t += (99 - r.tenacity) * m.tenacity_per_point;
  if (m.spurt_per_point != 0) t += r.spurt * m.spurt_per_point;
  return t;
}

// Non-entrants keep NO_RACE_TIME_F as their key. The caller treats the first n ids of
// univ_sort_ids as the entrants and uses univ_sort_keys as their times.
int meet_times_and_ranking(const univ_meet_desc& m) {
  static double keys[SENSHU_UNIV_COUNT];
  int n = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    keys[i] = NO_RACE_TIME_F;
    if (!meet_entered(m, r)) continue;
    double& t = race_time_field(m, r);
    t = meet_time_of(m, r);
    keys[i] = t;
    ++n;
  }
  relay_rank_ids(SENSHU_UNIV_COUNT, keys, univ_sort_ids, univ_sort_keys);
  return n;
}

// ---- the record steps ---------------------------------------------------------------------

void univ_record_steps(int track, const int32_t* ids, const double* times, int n) {
  // The scratch arrays are static, and ran is cleared on every call. Times are truncated to whole
  // seconds before any record is compared.
  static int32_t s_of[SENSHU_UNIV_COUNT];
  static uint8_t ran[SENSHU_UNIV_COUNT];
  std::memset(ran, 0, sizeof ran);
  for (int k = 0; k < n; ++k) {
    ran[ids[k]] = 1;
    s_of[ids[k]] = trunc_i32(times[k]);
  }
  int32_t senshu_univ_rec::*const latest[3] = {&senshu_univ_rec::latest_5000, &senshu_univ_rec::latest_10000,
                                               &senshu_univ_rec::latest_half};
  int32_t senshu_univ_rec::*const best[3] = {&senshu_univ_rec::best_5000, &senshu_univ_rec::best_10000,
                                             &senshu_univ_rec::best_half};
  auto set_date = [](int32_t (&date)[3]) {
    date[0] = game_year;
    date[1] = game_month;
    date[2] = game_day;
  };
  // latest and best times, in id order
  for (int i = 0; i < 40; ++i) new_best_list[i] = -1;
  int nb = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    if (!ran[i]) continue;
    senshu_univ_rec& r = senshu_univ_table[i];
    const int32_t s = s_of[i];
    r.*latest[track] = s;
    // Latest dates live at record_dates[3 + track] and best dates at record_dates[track];
    // auto_rule reads the former.
    set_date(r.record_dates[3 + track]);
    if (s < r.*best[track]) {
      r.*best[track] = s;
      set_date(r.record_dates[track]);
      // A new best raises stability by rand_upto(3) + 1, capped at 99.
      r.stability += rand_upto(3) + 1;
      if (r.stability > 99) r.stability = 99;
      if (r.univ_id == player_univ && nb < 40) new_best_list[nb++] = i;
    }
  }
  // all-time top ten: performances, an equal time behind the one listed
  rekidai_univ_top10_entry& top = rekidai_univ_top10[track];
  // Each performance is offered to the all-time list in the order of ids, which univ_meet_race
  // passes in ranking order.
  for (int k = 0; k < n; ++k) {
    const senshu_univ_rec& r = senshu_univ_table[ids[k]];
    const int32_t s = s_of[ids[k]];
    relay_top10_insert(top.time, top.year, top.month, top.day, top.runner, top.univ, top.grade, s, r.grade, r.name,
                       univ_table[r.univ_id].name);
  }
  // all-time freshman record: the first first-year under it
  rekidai_univ_freshman_entry& fr = rekidai_univ_freshman[track];
  for (int k = 0; k < n; ++k) {
    const senshu_univ_rec& r = senshu_univ_table[ids[k]];
    const int32_t s = s_of[ids[k]];
    // Because ids arrive fastest first, the first first-year under the record is the fastest one,
    // so the loop stops there.
    if (r.grade != 1 || !(s < fr.time)) continue;
    fr.time = s;
    fr.year = game_year;
    fr.month = game_month;
    fr.day = game_day;
    std::memcpy(fr.runner, r.name, NAME_LEN);
    std::memcpy(fr.univ, univ_table[r.univ_id].name, NAME_LEN);
    break;
  }
  // the universities' records
  for (int k = 0; k < n; ++k) {
    const senshu_univ_rec& r = senshu_univ_table[ids[k]];
    // Runners without a valid university are skipped for team and freshman records only.
    if (r.univ_id < 0 || r.univ_id >= UNIV_COUNT) continue;
    const int32_t s = s_of[ids[k]];
    univ_rec& u = univ_table[r.univ_id];
    univ_team_record& tr = u.team_records[track];
    relay_record_beat(tr, s, r.name, r.grade);
    univ_freshman_record& f = u.freshman_records[track];
    if (r.grade == 1 && s < f.time) {
      f.time = s;
      f.year = game_year;
      f.month = game_month;
      f.day = game_day;
      std::memcpy(f.runner, r.name, NAME_LEN);
    }
  }
}

// ---- the qualifier --------------------------------------------------------------------------

bool yosen11_check_entries(char* msg, int msg_size) {
  // Every runner with an entry other than NOT_RUN must hold 0 and belong to a university marked
  // in_yosen11. Each such university needs exactly YOSEN11_TEAM_SIZE runners. On failure msg names
  // the problem and false is returned.
  int count[UNIV_COUNT] = {};
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& s = senshu_univ_table[i];
    const int32_t e = relay_entry(s, URACE_YOSEN11);
    if (e == NOT_RUN) continue;
    if (e != 0 || s.univ_id < 0 || s.univ_id >= UNIV_COUNT || univ_table[s.univ_id].in_yosen11 != 1) {
      std::snprintf(msg, msg_size, "出場しない選手%sの予選登録が不正です", s.name);
      return false;
    }
    ++count[s.univ_id];
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    if (univ_table[u].in_yosen11 == 1 && count[u] != YOSEN11_TEAM_SIZE) {
      std::snprintf(msg, msg_size, "%s大学の出場選手が%d名登録されています", univ_table[u].name, count[u]);
      return false;
    }
  }
  return true;
}

namespace {

// Team totals, the history shift and the university ranking with its newest places.
void yosen11_team_results() {
  // Racing universities start from 0 and others keep NO_RACE_TIME_F, so the sum below builds
  // totals only for racers.
  for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].race_total = univ_table[u].in_yosen11 == 1 ? 0.0 : NO_RACE_TIME_F;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    if (!meet_entered(meet_yosen11, r) || univ_table[r.univ_id].in_yosen11 != 1) continue;
    univ_table[r.univ_id].race_total += *relay_time_slot(r, URACE_YOSEN11);
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    race_place_history_entry& h = univ_table[u].race_place_history[URACE_YOSEN11];
    // Shifts the history back one edition, dropping the oldest, before slot 0 is overwritten
    // below.
    std::memmove(&h.place[1], &h.place[0], sizeof(int32_t) * (HISTORY_EDITIONS - 1));
    std::memmove(&h.total[1], &h.total[0], sizeof(double) * (HISTORY_EDITIONS - 1));
    univ_team_sort_keys[u] = univ_table[u].race_total;
  }
  static double keys[UNIV_COUNT];
  // The keys are copied first because relay_rank_ids writes its sorted keys back into
  // univ_team_sort_keys.
  std::memcpy(keys, univ_team_sort_keys, sizeof keys);
  relay_rank_ids(UNIV_COUNT, keys, univ_finish_order, univ_team_sort_keys);
  for (int k = 0; k < UNIV_COUNT; ++k) {
    univ_rec& t = univ_table[univ_finish_order[k]];
    race_place_history_entry& h = t.race_place_history[URACE_YOSEN11];
    // Places are 0-based; universities not racing get NOT_RUN, which qualifier_univ_block shows as
    // seed exemption.
    h.place[0] = t.in_yosen11 == 1 ? k : NOT_RUN;
    h.total[0] = t.in_yosen11 == 1 ? t.race_total : NO_RACE_TIME_F;
  }
}

void yosen11_fatigue_and_qualification() {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    if (meet_entered(meet_yosen11, senshu_univ_table[i])) senshu_univ_table[i].fatigue += YOSEN11_FATIGUE;
  // Qualification goes by finish order; a seeded university is then forced in by the next loop.
  for (int k = 0; k < UNIV_COUNT; ++k) univ_table[univ_finish_order[k]].in_ekiden11 = k < YOSEN11_QUALIFIERS ? 1 : 0;
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (univ_table[u].seed_ekiden11 == 1) univ_table[u].in_ekiden11 = 1;
}

void total_hms(double total, int* h, int* m, int* s) {
  // Truncates, then splits the seconds. For example, 11000.7 gives 3 h, 3 min and 20 s.
  const int32_t t = trunc_i32(total);
  *h = t / 3600;
  *m = (t - 3600 * *h) / 60;
  *s = t - 3600 * *h - 60 * *m;
}

}  // namespace

void qualifier_univ_block(int kind, const char* heading, int u, std::vector<nenpyou_line>& lines) {
  const univ_rec& t = univ_table[u];
  lines.push_back(relay_line(game_year, heading, weather_label(weather_class), wind_label(wind_class)));
  const race_place_history_entry& h = t.race_place_history[kind];
  // place[0] holds the edition just shifted in by yosen11_team_results.
  if (h.place[0] == NOT_RUN) {
    lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%s大学はシードなので予選免除", t.name));
  } else {
    int hh, mm, ss;
    total_hms(h.total[0], &hh, &mm, &ss);
    lines.push_back(
        relay_line(NENPYOU_TAG_CONTINUATION, "総合%d位 %s大学 %d時間%02d分%02d秒", h.place[0] + 1, t.name, hh, mm, ss));
    // The university's runners in the order of their places, computed here: the
    // shared sort scratch may hold another page's order by now.
    std::vector<int32_t> ran;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      senshu_univ_rec& r = senshu_univ_table[i];
      const int32_t* place = relay_place_slot(r, kind);
      // Only this university's entrants with a placed slot are listed; the stable sort keeps id
      // order between equal places.
      if (r.univ_id == u && relay_entry(r, kind) != NOT_RUN && place && *place >= 0) ran.push_back(i);
    }
    auto place_of = [kind](int32_t id) { return *relay_place_slot(senshu_univ_table[id], kind); };
    std::stable_sort(ran.begin(), ran.end(), [&](int32_t a, int32_t b) { return place_of(a) < place_of(b); });
    for (const int32_t id : ran) {
      senshu_univ_rec& r = senshu_univ_table[id];
      const int32_t s = trunc_i32(*relay_time_slot(r, kind));
      lines.push_back(
          relay_line(NENPYOU_TAG_CONTINUATION, "%d位 %s(%d) %d分%02d秒", place_of(id) + 1, r.name, r.grade, s / 60, s % 60));
    }
  }
  lines.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
}

// Writes the first places team lines (32 for the qualifier) to the relay chronicle, matching each
// place to the university whose latest place equals it. The per-university blocks follow, and
// their result is returned.
bool qualifier_chronicles(int kind, const char* heading, int places) {
  std::vector<nenpyou_line> lines;
  lines.push_back(relay_line(game_year, heading, weather_label(weather_class), wind_label(wind_class)));
  for (int i = 0; i < places; ++i)
    for (int u = 0; u < UNIV_COUNT; ++u) {
      const race_place_history_entry& h = univ_table[u].race_place_history[kind];
      if (h.place[0] != i) continue;
      int hh, mm, ss;
      total_hms(h.total[0], &hh, &mm, &ss);
      lines.push_back(
          relay_line(NENPYOU_TAG_CONTINUATION, "総合%2d位 %s大学 %d時間%02d分%02d秒", i + 1, univ_table[u].name, hh, mm, ss));
      break;
    }
  lines.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
  append_nenpyou_lines("data/kako/nenpyou_ekiden.dat", lines);
  return univ_chronicle_blocks(
      [kind, heading](int u, std::vector<nenpyou_line>& l) { qualifier_univ_block(kind, heading, u, l); });
}

const char* log_banner(bool stars) {
  static char marks[2][43 * 2 + 1];
  // The banners are built on the first call only; the static zero fill ends both strings.
  if (marks[0][0] == '\0') {
    std::memset(marks[0], '*', 47);
    for (int i = 0; i < 43; ++i) std::memcpy(marks[1] + 2 * i, "★", 2);
  }
  return marks[stars ? 1 : 0];
}

bool univ_runner_logs(const std::function<bool(const senshu_univ_rec&)>& entered, const char* banner,
                      const std::function<nenpyou_line(const senshu_univ_rec&)>& result_line) {
  int written = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    if (!entered(r)) continue;
    // Only the player's runners are logged unless chronology_all_runners is 1. The running count
    // written is passed on, and the first failed write stops the walk.
    if (!(chronology_all_runners == 1 || r.univ_id == player_univ)) continue;
    char path[64];
    std::snprintf(path, sizeof path, "data/tenki/n_s_univ%d.dat", i);
    if (!relay_runner_log(path, result_line(r).text, written, banner)) return false;
    ++written;
  }
  return true;
}

// The area at x 890–1023 of the top row or the Enter key closes the results. Up and down toggle
// GF_RESULT_PAGE2 between 0 and 1; for example, up on page 0 wraps to 1. While inactive_guard
// holds, typed characters are flushed instead of read.
void meet_result_loop(void (*draw)(), void (*course_page)()) {
  draw();
  screen_entry_handshake();
  for (;;) {
    draw();
    if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) return;
    if (click_in_rect(890, 0, 1023, 16) == 1) {
      click_pause();
      return;
    }
    if (inactive_guard()) {
      flush_typed_chars();
    } else {
      int32_t& page = game_flags[GF_RESULT_PAGE2];
      if (key_state(DIK_RETURN) == 1 && wait_key_release(DIK_RETURN)) {
        click_pause();
        return;
      }
      // Checked only when a course page is given; every call in this file passes nullptr.
      if (course_page && click_in_rect(800, 30, 896, 46) == 1) {
        course_page();
        click_pause();
      }
      if (key_state(DIK_UP) == 1 && wait_key_release(DIK_UP)) page = page - 1 < 0 ? 1 : page - 1;
      if (key_state(DIK_DOWN) == 1 && wait_key_release(DIK_DOWN)) page = page + 1 > 1 ? 0 : page + 1;
    }
    if (!screen_idle()) return;
  }
}

namespace {

// The four log lines of every entrant whose log is written.
bool runner_logs(const univ_meet_desc& m, bool league) {
  const bool qual = is_qualifier(m);
  // The league format is used only when the league step really ran. A league day without valid
  // divisions falls through to MEET_DAY_OTHER's line.
  const meet_day day = league ? MEET_DAY_LEAGUE : meet_day_of(m) == MEET_DAY_RESORT ? MEET_DAY_RESORT : MEET_DAY_OTHER;
  return univ_runner_logs([&m](const senshu_univ_rec& r) { return meet_entered(m, r); }, log_banner(qual),
                          [&](const senshu_univ_rec& rc) {
                            // The cast is needed because race_time_field takes a mutable record.
                            senshu_univ_rec& r = const_cast<senshu_univ_rec&>(rc);
                            const int32_t s = trunc_i32(race_time_field(m, r));
                            // Qualifier lines carry the runner's 1-based place and the team's
                            // newest place plus one.
                            if (qual)
                              return relay_line(NENPYOU_TAG_CONTINUATION, m.log_lines[MEET_DAY_OTHER],
                                               *relay_place_slot(r, m.race_kind) + 1, s / 60, s % 60, weather_label(weather_class),
                                               wind_label(wind_class),
                                               univ_table[r.univ_id].race_place_history[m.race_kind].place[0] + 1);
                            if (day == MEET_DAY_LEAGUE) {
                              // The stored result is read as res / 10000 and res % 10000 + 1. For
                              // example, 20004 gives 2 and 5.
                              const int32_t res = taikousen_result_of(r, m.track);
                              return relay_line(NENPYOU_TAG_CONTINUATION, m.log_lines[day], res / 10000, res % 10000 + 1,
                                               s / 60, s % 60, weather_label(weather_class), wind_label(wind_class));
                            }
                            return relay_line(NENPYOU_TAG_CONTINUATION, m.log_lines[day], r.meet_place + 1, s / 60,
                                             s % 60, weather_label(weather_class), wind_label(wind_class));
                          });
}

}  // namespace

void univ_meet_race(const univ_meet_desc& m) {
  // Once computed, a second call only shows the results, or nothing during a vacation.
  if (event_computed == 1) {
    if (vacation_active != 1) meet_result_loop(m.result_draw, nullptr);
    return;
  }
  const bool qual = is_qualifier(m);
  if (qual) {
    char msg[200];
    if (!yosen11_check_entries(msg, sizeof msg)) {
      relay_message_and_skip(msg);
      return;
    }
  }
  // Qualifiers pass their stem to race_folders_or_skip; track meets pass nullptr.
  if (!race_folders_or_skip(is_qualifier(m) ? "yosen11" : nullptr)) return;
  relay_write_failures_clear();

  const meet_day day = meet_day_of(m);
  // The league needs four divisions of ten; without them the meet runs alone.
  const bool league = !qual && day == MEET_DAY_LEAGUE && league_divisions_valid();
  const int n = meet_times_and_ranking(m);
  if (league) league_division_places(m, n);
  // Track meets give every runner a meet_place, non-entrants included, while qualifiers write
  // places only for entrants.
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) {
    senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
    if (!qual)
      r.meet_place = k;
    else if (meet_entered(m, r))
      *relay_place_slot(r, m.race_kind) = k;
  }
  if (!qual)
    for (int k = 0; k < n; ++k) senshu_univ_table[univ_sort_ids[k]].fatigue += m.fatigue_step[day];
  // Records are stepped before the qualifier's team results and fatigue, so they see the times
  // just computed.
  univ_record_steps(m.track, univ_sort_ids, univ_sort_keys, n);
  if (qual) {
    yosen11_team_results();
    write_last_dat("yosen11", URACE_YOSEN11, YOSEN11_SLOTS);  // the runners before the fatigue
    yosen11_fatigue_and_qualification();
  }
  if (!runner_logs(m, league)) return;
  if (qual) {
    if (!qualifier_chronicles(URACE_YOSEN11, "大学 11月駅伝予選  (%s %s)", 32)) return;
  } else if (league) {
    // Points and chronicles run only on a valid league day. The half marathon's league day also
    // ends the league season.
    league_points(m, n, m.track == UTRACK_5000);
    if (!league_chronicles(m, n)) return;
    if (m.track == UTRACK_HALF && !league_season_end()) return;
  }
  // Set only after every step succeeded; any failed write returns earlier with event_computed
  // still 0.
  event_computed = 1;
  relay_report_write_failure();
  if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) return;
  if (vacation_active == 1) return;
  meet_result_loop(m.result_draw, nullptr);
}

// Each track meet's race routine only binds its descriptor.
void univ_5000m_race() { univ_meet_race(meet_5000); }
void univ_10000m_race() { univ_meet_race(meet_10000); }
void univ_half_race() { univ_meet_race(meet_half); }
void yosen11_race() { univ_meet_race(meet_yosen11); }
