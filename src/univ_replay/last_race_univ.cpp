// The previous editions of the university races. The relays, the New-Year
// qualifier and the student half are members of one table shown on the one
// previous-edition page; the November qualifier's screen is the body of its
// race-day result page over the edition's tables.
#include "univ_replay/last_race_univ.h"

#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race/race.h"
#include "race_view/last_race_page.h"
#include "race_view/race_view.h"
#include "season/calendar.h"
#include "univ_ekiden/relay.h"
#include "univ_ekiden/relay_results.h"
#include "univ_ekiden/relay_view.h"
#include "univ_meets/meets.h"
#include "univ_replay/last_results.h"
#include "univ_replay/relay_replay.h"
#include "world/world.h"

namespace {

struct member {
  int code;                  // univ_race_code: the loader, the summary and the result list
  int kind;                  // race_history block
  int32_t univ_rec::*flag;   // participation; nullptr: every university is listed
  const char* title;         // with last_race_year + year_add
  int year_add;
  const univ_relay_desc* relay;  // a relay: rebuild, VTR, result list, summary; nullptr otherwise
  unsigned modes;            // the list modes that can be chosen
  void (*course)();
  int32_t* filter;           // 1: mode 1 shows one university (nullptr: no choice)
  int32_t* filter_univ;      // that university
  int choice_step;           // rows of the university choice, pixels apart
};

void ekiden01_results() { univ_last_results_view(1); }
void ekiden10_results() {
  univ_last_results_draw(10);
  run_back_page();
}
void ekiden11_results() {
  univ_last_results_draw(11);
  run_back_page();
}

enum member_index { M_EKIDEN01, M_EKIDEN11, M_EKIDEN10, M_YOSEN01, M_HALF03 };
const member kMembers[] = {
    {1, URACE_EKIDEN01, &univ_rec::in_ekiden01, "%d年正月駅伝", 0, &relay_ekiden01, 7u, course_info_last_ekiden,
     nullptr, nullptr, 0},
    {11, URACE_EKIDEN11, &univ_rec::in_ekiden11, "%d年11月駅伝", 0, &relay_ekiden11, 7u, course_info_last_ekiden,
     nullptr, nullptr, 0},
    {10, URACE_EKIDEN10, &univ_rec::in_ekiden10, "%d年10月駅伝", 0, &relay_ekiden10, 7u, course_info_last_ekiden,
     nullptr, nullptr, 0},
    {101, URACE_YOSEN01, &univ_rec::in_yosen01, "%d年正月の予選", 1, nullptr, 7u, course_info_last_yosen01,
     &yosen01_view_filter, &yosen01_view_filter_univ, 20},
    {103, URACE_HALF03, nullptr, "%d年学生ハーフ", 0, nullptr, 6u, course_info_last_half03, &half03_view_filter,
     &half03_view_filter_univ, 16},
};
void (*const kResults[3])() = {ekiden01_results, ekiden11_results, ekiden10_results};

// The edition shown: its member and its team slots (the universities listed,
// in id order).
const member* g_m = &kMembers[0];
int g_teams = 0;
int32_t g_slot_univ[UNIV_COUNT];
int32_t g_univ_slot[UNIV_COUNT];

void show(int index) {
  g_m = &kMembers[index];
  g_teams = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    g_univ_slot[u] = -1;
    if (g_m->flag && last_univ_table[u].*g_m->flag != 1) continue;
    g_univ_slot[u] = g_teams;
    g_slot_univ[g_teams++] = u;
  }
}

const char* name_of(const char (&f)[NAME_LEN]) {
  static char s[4][NAME_LEN];
  static int next = 0;
  char* out = s[next++ % 4];
  std::memcpy(out, f, NAME_LEN);
  out[NAME_LEN - 1] = '\0';
  return out;
}

const senshu_univ_rec& runner(int i) { return last_senshu_univ_table[i]; }
int grade_index(int i) { return runner(i).grade >= 1 && runner(i).grade <= 4 ? runner(i).grade - 1 : 0; }

double team_row_time(int k, int s, int r) { return last_univ_table[g_slot_univ[k]].row_times[s][r]; }
const char* team_name(int k) { return name_of(last_univ_table[g_slot_univ[k]].name); }
int32_t team_id(int k) { return g_slot_univ[k]; }
int runner_team(int i) {
  const senshu_univ_rec& r = runner(i);
  if (r.grade < 1 || r.univ_id < 0 || r.univ_id >= UNIV_COUNT) return -1;
  return g_univ_slot[r.univ_id];
}
int runner_stage(int i) { return runner_team(i) < 0 ? -1 : relay_entry(runner(i), g_m->kind); }
const char* runner_name(int i) { return name_of(runner(i).name); }
int runner_grade(int i) { return runner(i).grade; }
double runner_row_time(int i, int r) { return runner(i).stage_times[grade_index(i)][r]; }
void runner_row_tags(int i, int r, int* pack, bool* breakaway, bool* dropped) {
  const senshu_univ_rec& x = runner(i);
  *pack = x.pack_states[grade_index(i)][r];
  *breakaway = x.breakaway_states[grade_index(i)][r] > 0;
  *dropped = x.dropped_states[grade_index(i)][r] > 0;
}
void title(char* out, int size) { std::snprintf(out, size, g_m->title, last_race_year + g_m->year_add); }

void (*const kReplays[3])() = {ekiden01_replay_setup, ekiden11_replay_setup, ekiden10_replay_setup};
void replay() { kReplays[g_m - kMembers](); }
void summary(int32_t univ) { univ_last_summary_view(univ, g_m->code); }

// The university shown alone in mode 1 as a team slot (one outside the list
// matches no runner), -1 for every university. The saved choice out of range
// means every university.
int chosen_team() {
  if (*g_m->filter != 1) return -1;
  const int32_t u = *g_m->filter_univ;
  if (u < 0 || u >= UNIV_COUNT) return -1;
  return g_univ_slot[u] >= 0 ? g_univ_slot[u] : UNIV_COUNT;
}

// The university choice: every listed university, or one of them.
void choose_team() {
  clear_frame();
  put_text(200, 10, "表示する大学を選択してください", color_text(), font16);
  put_text(400, 60, "全ての出場大学", color_link(), font16);
  for (int k = 0; k < g_teams; ++k) put_text(400, 100 + g_m->choice_step * k, team_name(k), color_link(), font16);
  present_frame();
  for (;;) {
    if (click_in_rect(400, 60, 528, 76) == 1) {
      *g_m->filter = 0;
      return;
    }
    for (int k = 0; k < g_teams; ++k) {
      const int y = 100 + g_m->choice_step * k;
      if (click_in_rect(400, y, 528, y + 16) == 1) {
        *g_m->filter = 1;
        *g_m->filter_univ = g_slot_univ[k];
        return;
      }
    }
    if (!screen_idle()) return;
  }
}

last_race_page_desc page() {
  last_race_page_desc d{};
  d.teams = g_teams;
  d.runners = SENSHU_UNIV_COUNT;
  d.team_row_time = team_row_time;
  d.team_name = team_name;
  d.team_id = team_id;
  d.runner_team = runner_team;
  d.runner_stage = runner_stage;
  d.runner_name = runner_name;
  d.runner_grade = runner_grade;
  d.runner_row_time = runner_row_time;
  d.runner_row_tags = runner_row_tags;
  d.title = title;
  d.team_order_label = "大学順表示";
  d.course = g_m->course;
  d.row_ids = last_view_row_univ;
  d.title_y = 30;
  d.team_pages = 4;
  d.runner_pages = 160;
  d.runner_limit = SENSHU_UNIV_COUNT;
  d.modes = g_m->modes;
  d.page_number_always = true;
  if (g_m->relay) {
    d.click_hint = "大学名をクリックで概要表示";
    d.replay = replay;
    d.results = kResults[g_m - kMembers];
    d.summary = summary;
  } else {
    d.no_team_runners = true;
    d.team_gap_x = 440;  // no runner column: the gap moves left
    d.runner_tags = true;
    d.keep_replay = true;
    d.chosen_team = chosen_team;
    d.choose_team = choose_team;
    d.choose_label = "表示大学設定";
  }
  return d;
}

void last_race(int index) {
  const member& m = kMembers[index];
  if (!load_last_race_univ(m.code) || window_gone()) return;
  show(index);
  if (m.relay) {
    const relay_view_source last = relay_last_source(*m.relay);
    relay_close_rank_transition(last);
    relay_close_best_time_ranks(last);
  }
  last_race_page_enter();
  last_race_page_loop(page());
}

void last_race_draw(int index) {
  show(index);
  last_race_page_draw(page());
}

// ---- the November qualifier ----------------------------------------------------------------

// A personal best set in this qualifier: the runner's best 10,000 m dates
// from the qualifier's day of the edition's year.
bool pb_in_edition(int, const senshu_univ_rec& r) {
  const int32_t* d = r.record_dates[1];
  return d[0] == last_race_year && d[1] == YOSEN11_DATE.month && d[2] == YOSEN11_DATE.day;
}

}  // namespace

void ekiden01_last_race() { last_race(M_EKIDEN01); }
void ekiden11_last_race() { last_race(M_EKIDEN11); }
void ekiden10_last_race() { last_race(M_EKIDEN10); }
void yosen01_last_race() { last_race(M_YOSEN01); }
void half03_last_race() { last_race(M_HALF03); }
void ekiden01_last_race_draw() { last_race_draw(M_EKIDEN01); }
void ekiden11_last_race_draw() { last_race_draw(M_EKIDEN11); }
void ekiden10_last_race_draw() { last_race_draw(M_EKIDEN10); }
void yosen01_last_race_draw() { last_race_draw(M_YOSEN01); }
void half03_last_race_draw() { last_race_draw(M_HALF03); }

void yosen11_last_race_draw() {
  clear_frame();
  put_text(210, 0, " 戻る ", color_link(), font16);
  put_text_fmt(0, 30, color_text(), font16, "%d年11月駅伝予選", last_race_year);
  put_text(228, 30, weather_label(last_race_weather), color_text(), font16);
  put_text(280, 30, wind_label(last_race_wind), color_text(), font16);
  put_text(100, 751, "↑↓で全体表示とあなたの大学の結果表示を切替", color_text(), font16);
  yosen11_result_body(last_univ_table, last_senshu_univ_table, pb_in_edition);
  present_frame();
}

void yosen11_last_race() {
  if (!load_last_race_univ(111) || window_gone()) return;
  yosen11_last_race_draw();
  screen_entry_handshake();
  for (;;) {
    if (window_gone()) return;
    if (click_in_rect(210, 0, 274, 16) == 1) {
      replay_prepared = 0;
      return;
    }
    for (bool down : {false, true}) {
      if (inactive_guard() || key_pressed(down ? DIK_DOWN : DIK_UP) != 1) continue;
      int32_t& page = game_flags[GF_RESULT_PAGE2];
      page = down ? (page + 1 > 1 ? 0 : page + 1) : (page - 1 < 0 ? 1 : page - 1);
      yosen11_last_race_draw();
    }
    if (!screen_idle()) return;
  }
}
