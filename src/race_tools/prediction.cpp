// The pre-race predictions: one computation and one page over the member's
// descriptor; the eight routine names are thin entry points.
#include "race_tools/prediction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race/race.h"
#include "season/event_routines.h"
#include "world/game_state.h"
#include "world/world_tables.h"

// The university relays use their per-course stage distances, and every entered runner's time
// counts toward the team.
const prediction_member prediction_ekiden10 = {
    "10月駅伝直前順位予想！！", URACE_EKIDEN10, &univ_rec::in_ekiden10, -1, 0, 0.0, 0, 0, 20, 0, 1, 1};
const prediction_member prediction_ekiden11 = {
    "11月駅伝直前順位予想！！", URACE_EKIDEN11, &univ_rec::in_ekiden11, -1, 0, 0.0, 0, 0, 20, 0, 1, 1};
// This is a single-distance race: each runner is timed over 10000 m, only entry 0 counts, and the
// first 7 rows read as passing.
const prediction_member prediction_yosen11 = {
    "11月駅伝予選直前順位予想！！", URACE_YOSEN11, &univ_rec::in_yosen11, -1, 0, 10000.0, 0, 7, 18, 0, 0, 1};
// The New-Year qualifier scores a university's best ten of its twelve.
const prediction_member prediction_yosen01 = {
    "正月駅伝予選直前順位予想！！", URACE_YOSEN01, &univ_rec::in_yosen01, -1, 0, 0.0, 10, 10, 19, 0, 0, 1};
// High-school relays take the area name from the prefecture table (1) or the district table (2),
// list at most 20 rows and show no back link.
const prediction_member prediction_yosenkoukou = {
    "高校駅伝%s予選直前順位予想！！", -1, nullptr, KRELAY_YOSENKOUKOU, 1, 0.0, 0, 0, 20, 20, 1, 0};
const prediction_member prediction_tikutaikai = {
    "高校駅伝%s地区直前順位予想！！", -1, nullptr, KRELAY_TIKUTAIKAI, 2, 0.0, 0, 0, 20, 20, 1, 0};
const prediction_member prediction_ekidenkoukou = {
    "全国高校駅伝直前順位予想！！", -1, nullptr, KRELAY_EKIDENKOUKOU, 0, 0.0, 0, 0, 20, 20, 1, 0};
const prediction_member prediction_ekidenima = {
    "居間駅伝直前順位予想！！", -1, nullptr, KRELAY_EKIDENIMA, 0, 0.0, 0, 0, 20, 20, 1, 0};

namespace {

constexpr double NOT_ENTERED = NO_RACE_TIME_F;  // predicted time of a runner not entered
// The row used for the player's school when it places below the rows listed.
constexpr int HIGH_SCHOOL_EXTRA_ROW_Y = 580;

// A 13-byte name field as text, whatever its last byte holds.
struct bounded_name {
  // Copies the first NAME_LEN-1 bytes and terminates there, so a full field without a NUL still
  // prints.
  char s[NAME_LEN];
  explicit bounded_name(const char* field) {
    std::memcpy(s, field, NAME_LEN - 1);
    s[NAME_LEN - 1] = '\0';
  }
};

// One entered runner: his team and predicted time, for a team scoring its best few.
struct scored_entry {
  int32_t team;
  double time;
};
// Sized for the larger of the two fields, so one buffer serves both kinds.
scored_entry g_entries[RACE_SENSHU_KOUKOU_SLOTS > SENSHU_UNIV_COUNT ? RACE_SENSHU_KOUKOU_SLOTS : SENSHU_UNIV_COUNT];
double g_team_totals[RACE_KOUKOU_SLOTS > UNIV_COUNT ? RACE_KOUKOU_SLOTS : UNIV_COUNT];
// The first race slot of each school, or -1 when the school is not in the field.
int32_t g_slot_of_school[KOUKOU_COUNT];

// The predicted time of a runner with stage entry e; NOT_ENTERED when he is not
// entered or his entry lies outside the race (a stage the course lacks).
double predicted_time(const prediction_member& m, int32_t e, double a, double b) {
  if (e == NOT_RUN) return NOT_ENTERED;
  double d;
  // A single-distance race counts only entry 0, and every runner goes over the same metres.
  if (m.fixed_distance > 0) {
    if (e != 0) return NOT_ENTERED;
    d = m.fixed_distance;
  } else {
    if (e < 0 || e >= std::clamp(race_stage_count, 0, MAX_STAGES)) return NOT_ENTERED;
    // course_rows are tenths of a kilometre, so multiplying by 100 gives metres: 215 becomes 21500
    // m.
    d = std::clamp(course_rows[e], 0, MAX_ROWS) * 100.0;
  }
  // Quadratic in distance with the runner's own a and b. A non-finite result counts as not
  // entered.
  const double t = a * d * d + b * d;
  return std::isfinite(t) ? t : NOT_ENTERED;
}

}  // namespace

// Fills out with the ranked team order and totals, the number of rows to list and the stage
// winners. For high-school fields it also gives the player's slot and place. area plays no part in
// the result.
void prediction_compute(const prediction_member& m, int area, prediction_result& out) {
  (void)area;
  const bool univ = m.univ_kind >= 0;
  const int stages = std::clamp(race_stage_count, 0, MAX_STAGES);
  out.stages = m.stage_winners ? stages : 0;
  out.player_slot = out.player_place = -1;
  double best[MAX_STAGES];
  for (int s = 0; s < MAX_STAGES; ++s) {
    best[s] = NOT_ENTERED;
    out.winner[s] = -1;
  }
  int entries = 0;
  // Either collects the time for best-of scoring or adds it to the team at once. It also keeps
  // each stage's strict best, so the first runner met wins a tie.
  auto enter = [&](int32_t team, int32_t runner, int32_t e, double t) {
    if (m.scored > 0) g_entries[entries++] = {team, t};
    else g_team_totals[team] += t;
    if (m.stage_winners && e >= 0 && e < stages && t < best[e]) {
      best[e] = t;
      out.winner[e] = runner;
    }
  };

  if (univ) {
    out.teams = UNIV_COUNT;
    for (int u = 0; u < UNIV_COUNT; ++u) g_team_totals[u] = 0.0;
    for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
      const senshu_univ_rec& r = senshu_univ_table[id];
      const int32_t e = relay_entry(r, m.univ_kind);
      double t = predicted_time(m, e, r.curve_a, r.curve_b);
      // A runner whose university id is out of range is dropped, since there is no team total to
      // add him to.
      if (t != NOT_ENTERED && (r.univ_id < 0 || r.univ_id >= UNIV_COUNT)) t = NOT_ENTERED;
      // univ_sort_keys receives every runner's time, NOT_ENTERED included.
      univ_sort_keys[id] = t;
      if (t != NOT_ENTERED) enter(r.univ_id, id, e, t);
    }
  } else {
    const int n = std::clamp(koukou_field_schools, 0, RACE_KOUKOU_SLOTS);
    out.teams = n;
    // each school's first race slot, built once
    std::fill(g_slot_of_school, g_slot_of_school + KOUKOU_COUNT, -1);
    // Scans backwards so that a school listed twice keeps its first slot.
    for (int i = n - 1; i >= 0; --i) {
      const int32_t school = race_school_list[i];
      if (school >= 0 && school < KOUKOU_COUNT) g_slot_of_school[school] = i;
    }
    for (int i = 0; i < n; ++i) g_team_totals[i] = 0.0;
    const int runners = std::clamp(koukou_field_runners, 0, RACE_SENSHU_KOUKOU_SLOTS);
    for (int j = 0; j < runners; ++j) {
      const int32_t id = race_runner_list[j];
      double t = NOT_ENTERED;
      int32_t e = NOT_RUN, slot = -1;
      if (id >= 0 && id < SENSHU_KOUKOU_COUNT) {
        senshu_koukou_rec& r = senshu_koukou_table[id];
        if (r.koukou_id >= 0 && r.koukou_id < KOUKOU_COUNT) slot = g_slot_of_school[r.koukou_id];
        e = koukou_entry(r, m.krelay);
        // Runners of a school not in the field stay NOT_ENTERED.
        if (slot >= 0) t = predicted_time(m, e, r.curve_a, r.curve_b);
      }
      koukou_sort_keys[j] = t;
      // The team is the school's slot, and the runner is j, the position in race_runner_list; the
      // winner line maps j back through that list.
      if (t != NOT_ENTERED) enter(slot, j, e, t);
    }
  }

  if (m.scored > 0) {  // each team's best `scored` times
    // Groups entries by team with the fastest first, and the stable sort keeps list order on equal
    // times.
    std::stable_sort(g_entries, g_entries + entries, [](const scored_entry& a, const scored_entry& b) {
      return a.team != b.team ? a.team < b.team : a.time < b.time;
    });
    int taken = 0;
    for (int i = 0; i < entries; ++i) {
      // taken is the runner's place within his team counting from 0. With scored 10, a team's 11th
      // and 12th fastest add nothing.
      taken = i > 0 && g_entries[i].team == g_entries[i - 1].team ? taken + 1 : 0;
      if (taken < m.scored) g_team_totals[g_entries[i].team] += g_entries[i].time;
    }
  }

  if (univ) {
    out.participants = 0;
    for (int u = 0; u < UNIV_COUNT; ++u) {
      // A non-participant's total is replaced by NOT_RUNNING_KEY, whatever was summed.
      if (univ_table[u].*m.flag == 1) ++out.participants;
      else g_team_totals[u] = NOT_RUNNING_KEY;
    }
    relay_rank_ids(UNIV_COUNT, g_team_totals, univ_finish_order, univ_team_sort_keys);
    out.order = univ_finish_order;
    out.totals = univ_team_sort_keys;
  } else {
    relay_rank_ids(out.teams, g_team_totals, koukou_finish_order, koukou_team_sort_keys);
    out.order = koukou_finish_order;
    out.totals = koukou_team_sort_keys;
    // High-school rows are capped at max_rows when it is set.
    out.participants = m.max_rows > 0 ? std::min(out.teams, m.max_rows) : out.teams;
    if (player_koukou >= 0 && player_koukou < KOUKOU_COUNT) out.player_slot = g_slot_of_school[player_koukou];
    // player_place stays -1 when the player's school has no slot in the field.
    for (int p = 0; p < out.teams && out.player_slot >= 0; ++p)
      if (out.order[p] == out.player_slot) out.player_place = p;
  }
}

// Computes into a static result, so its order and totals point into the shared finish tables until
// the next computation.
void prediction_draw(const prediction_member& m, int area) {
  static prediction_result r;
  prediction_compute(m, area, r);
  const bool univ = m.univ_kind >= 0;
  const int grey = color_text();
  clear_frame();
  // The title's single %s receives the prefecture or district name, or an empty string.
  if (m.area_names == 1 && area >= 0 && area < TODOUFUKEN_COUNT)
    put_text_fmt(300, 20, grey, font24, m.title, bounded_name(todoufuken_table[area].name).s);
  else if (m.area_names == 2 && area >= 0 && area < TIKU_COUNT)
    put_text_fmt(300, 20, grey, font24, m.title, bounded_name(tiku_table[area].name).s);
  else
    put_text_fmt(300, 20, grey, font24, m.title, "");
  put_text(2, 60, "コンピュータが出場選手の基本走力と距離適性のみから算出した順位予想です", grey, font16);
  put_text(2, 100, "総合順位予想", grey, font16);

  auto team_name = [&](int32_t team) {
    if (univ) return bounded_name(univ_table[team].name);
    const int32_t school = race_school_list[team];
    return bounded_name(school >= 0 && school < KOUKOU_COUNT ? koukou_table[school].name : "");
  };
  for (int p = 0; p < r.participants; ++p) {
    const int32_t team = r.order[p];
    // A non-participant among the first rows is skipped, but it still takes up a place number.
    if (univ && univ_table[team].*m.flag != 1) continue;
    // With pass_places set, the first that many rows read 通過 and the rest are indented.
    const char* format = m.pass_places == 0 ? "%2d位 %s" : p < m.pass_places ? "通過%2d位 %s" : "　　%2d位 %s";
    put_text_fmt(2, 120 + m.pitch * p, grey, font16, format, p + 1, team_name(team).s);
  }
  // A player school ranked below the rows listed gets its own line; a player_place of -1 never
  // does.
  if (r.player_place >= r.participants)
    put_text_fmt(2, HIGH_SCHOOL_EXTRA_ROW_Y, grey, font16, "%2d位 %s", r.player_place + 1, team_name(r.player_slot).s);

  if (m.stage_winners) {
    put_text(400, 100, "区間賞予想", grey, font16);
    for (int s = 0; s < r.stages; ++s) {
      const int32_t w = r.winner[s];
      if (w < 0) continue;  // nobody entered on the stage
      if (univ) {
        const senshu_univ_rec& x = senshu_univ_table[w];
        put_text_fmt(400, 120 + 20 * s, grey, font16, "%2d区 %s(%d) %s", s + 1, bounded_name(x.name).s, x.grade,
                     bounded_name(univ_table[x.univ_id].name).s);
      } else {
        // For schools, w is a position in race_runner_list.
        const senshu_koukou_rec& x = senshu_koukou_table[race_runner_list[w]];
        put_text_fmt(400, 120 + 20 * s, grey, font16, "%2d区 %s(%d) %s", s + 1, bounded_name(x.name).s, x.grade,
                     bounded_name(koukou_table[x.koukou_id].name).s);
      }
    }
  }

  if (m.back) put_text(0, 0, "＜＜戻る", color_link(), font16);
  else put_text(0, 0, "※高校の駅伝の予想画面からは戻れませんm(__)m", grey, font16);
  put_text(890, 0, "進む(ENTER)＞＞", color_link(), font16);
  put_text(0, 712, "※この予想はあくまで基本走力と距離適性だけのタイムから算出したものです。", grey, font16);
  put_text(0, 732, "　実際のタイムの計算は、基本走力と距離適性によるタイムを算出した後に、天候、登り下りなどの各能力、", grey,
           font16);
  put_text(0, 752, "　その他様々な各種補正を加えます。(気になる方は駅伝レース中にBキーを押してみてね！)", grey, font16);
}

void prediction_page(const prediction_member& m, int area) {
  prediction_draw(m, area);
  present_frame();
  for (;;) {
    // Back works only when the member has a back link, and it sets MODE_RUNNING.
    if (m.back && click_in_rect(0, 0, 80, 16) == 1) {
      game_mode = MODE_RUNNING;
      return;
    }
    if (click_in_rect(890, 0, 1023, 16) == 1) return;
    // Enter ends the page only after wait_key_release reports that it was let go.
    if (!inactive_guard() && key_held(DIK_RETURN) == 1) {
      // a window gone while Enter is held: the next pump ends the page
      if (wait_key_release(DIK_RETURN)) return;
    }
    if (!screen_idle()) return;
  }
}

// Entry points of the eight predictions. The university pages pass area 0, which they do not use.
void ekiden10_prediction() { prediction_page(prediction_ekiden10, 0); }
void ekiden11_prediction() { prediction_page(prediction_ekiden11, 0); }
void yosen11_prediction() { prediction_page(prediction_yosen11, 0); }
void yosen01_prediction() { prediction_page(prediction_yosen01, 0); }
void yosenkoukou_prediction(int todoufuken) { prediction_page(prediction_yosenkoukou, todoufuken); }
void tikutaikai_prediction(int tiku) { prediction_page(prediction_tikutaikai, tiku); }
void ekidenkoukou_prediction() { prediction_page(prediction_ekidenkoukou, 0); }
void ekidenima_prediction() { prediction_page(prediction_ekidenima, 0); }
