// Entry routines of the university relays: the course, the computer
// universities' stage orders and the player's entry screen.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "kit/kit.h"
#include "race_tools/ai_placement.h"
#include "univ_ekiden/relay_view.h"
#include "univ_ekiden/relay_results.h"
#include "world/world.h"

namespace {

// Fills a university relay's stage entries before the race: the course is loaded, every entry of
// the relay is cleared, and the computer universities are placed pass by pass from times ranked
// into univ_sort_ids. The October and November relays use fixed distance passes. The New-Year
// relay ranks by a half-marathon time, gives stage indices 4 and 5 to the best climber and the
// best descender, fills the rest in a fixed order, then hands some universities to
// ekiden01_ai_placement by a percentage roll. When the player coaches, his university is emptied
// and filled on the entry screen, which loops until entry_validation accepts or the player leaves.
bool healthy_grade(const senshu_univ_rec& r) { return r.grade >= 1 && r.grade <= 4; }

// Predicted time over d metres for the computer placement; injured: 360001.
double placement_time(const senshu_univ_rec& r, double d, bool tenacity) {
  // Adds a quadratic in the distance and distance_base_time, subtracts a spurt bonus and, when
  // tenacity counts, adds (99 - tenacity) times a factor: tenacity 89 adds about 9.18 s.
  if (r.injured == 1) return NO_RACE_TIME_F;
  double t = r.curve_a * d * d + r.curve_b * d + distance_base_time(d) + r.spurt * (-0.32653061224489793);
  if (tenacity) t += (99 - r.tenacity) * 0.9183676530612246;
  return t;
}

// One placement pass: rank every runner at this distance, then give the listed stages in order to
// each university's first eligible runners.
struct placement_pass {
  double distance;
  bool tenacity;
  int stages[6];
  int count;
};
// Passes run in order and give_stages skips runners already entered, so an early pass, such as
// stage index 2 at 8500 m, gets the first pick of each team.
const placement_pass OCTOBER[] = {
    {8500, false, {2}, 1}, {10200, false, {5}, 1}, {8000, false, {0}, 1}, {5800, false, {1}, 1}, {6300, false, {3, 4}, 2},
};
// Stage indices 6 and 7 are taken first at 18000 m with tenacity counted; the second pass fills
// the six others, index 2 getting the first remaining runner.
const placement_pass NOVEMBER[] = {
    {18000, true, {6, 7}, 2},
    {10000, false, {2, 1, 0, 3, 4, 5}, 6},
};

void sort_by(double (*key)(const senshu_univ_rec&, const placement_pass&), const placement_pass& p) {
  // The static keys are sized to the full runner table; univ_sort_ids and univ_sort_keys are
  // shared results that give_stages and usual_placement_of read after this call.
  static double keys[SENSHU_UNIV_COUNT];
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) keys[i] = key(senshu_univ_table[i], p);
  relay_rank_ids(SENSHU_UNIV_COUNT, keys, univ_sort_ids, univ_sort_keys);
}

double pass_key(const senshu_univ_rec& r, const placement_pass& p) { return placement_time(r, p.distance, p.tenacity); }

void give_stages(const univ_relay_desc& d, int univ, const int* stages, int count) {
  int given = 0;
  // Walks univ_sort_ids from its start; a university with fewer healthy, unentered runners than
  // stages leaves its last stages without a runner.
  for (int i = 0; i < SENSHU_UNIV_COUNT && given < count; ++i) {
    senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[i]];
    if (r.univ_id != univ || !healthy_grade(r) || relay_entry(r, d.kind) != NOT_RUN) continue;
    relay_set_entry(r, d.kind, stages[given++]);
  }
}

void entry_panel(const univ_relay_desc& d) { entry_opening_panel(d.panel_title); }

bool player_runs(const univ_relay_desc& d) {
  return player_univ >= 0 && player_univ < UNIV_COUNT && univ_table[player_univ].*d.flag == 1;
}
bool player_coaches() { return vacation_active == 0 && game_flags[GF_NO_UNIV_COACHING] == 0; }

// An only_univ of -1 clears every runner of every university; a university id clears just that
// university.
void clear_entries(const univ_relay_desc& d, int only_univ) {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    if (only_univ >= 0 && r.univ_id != only_univ) continue;
    relay_set_entry(r, d.kind, NOT_RUN);
  }
}

// The compact previous-edition file holds teams x stages runners: warn when
// this edition does not fit it (the file then keeps the first ones).
void check_entrant_count(const univ_relay_desc& d) {
  if (game_flags[GF_COMPACT_LAST_DAT] != 1) return;
  int teams = 0;
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (univ_table[u].*d.flag == 1) ++teams;
  // For example, 20 teams on 10 stages give 200 runners, which must equal compact_runners.
  if (teams * race_stage_count == d.compact_runners) return;
  // On the holiday nobody is there to read it, and a page waiting for a key
  // would stop the holiday: the race copes with fewer teams on its own.
  if (vacation_active == 1) return;
  char msg[200];
  std::snprintf(msg, sizeof msg, "出場校数%d×区間数%dが前回大会ファイルの%d人と合いません", teams, race_stage_count,
                d.compact_runners);
  full_page_message(100, 100, msg);
}

void explanation_page() {
  const int g = color_text();
  clear_frame();
  put_text_fmt(200, 360, g, font16, "コンピュータの学校は、%d％の確率でAI予測タイムの合計が最速になる配置をしますが、", ai_kakuritu01);
  put_text(200, 380, "それ以外は今までどおりの前半重視の配置をしてきます。", g, font16);
  put_text(200, 400, "具体的には、基本走力、適性距離、長距離粘り、スパート力からタイムを算出し、", g, font16);
  put_text(200, 420, "上位10人の中から登り下りの能力で5区と6区を決めた後、", g, font16);
  put_text(200, 440, "2区→1区→3区→9区→4区→7区→8区→10区の順で決めてます。", g, font16);
  put_text_fmt(200, 480, g, font16, "※　%d％という確率はMENU画面の「正月駅伝区間配置設定」で変更できます", ai_kakuritu01);
  put_text(400, 748, "Hit Any Key or Click", g, font16);
  present_frame();
  wait_for_press();
}

// The player's screen; returns when the placement passed the check (game_mode
// unchanged) or the player left (game_mode 10) or the program must end.
void entry_screen(const univ_relay_desc& d) {
  const bool newyear = d.kind == URACE_EKIDEN01;
  univ_entry_list_draw(d);
  screen_entry_handshake();
  for (;;) {
    // MODE_QUIT is tested before any control, and the window test comes after
    // entry_confirm_requested, so a confirm that closed the window never runs the check.
    if (game_mode == MODE_QUIT) return;
    if (entry_top_bar_left()) return;
    const bool validate = entry_confirm_requested();
    if (game_mode == MODE_WINDOW_GONE) return;
    if (validate && entry_validation(d)) return;
    // The AI stage-screen link exists only on the New-Year relay; after each sub-screen the list
    // is redrawn before polling resumes.
    if (newyear && click_in_rect(700, 17, 832, 29) == 1) {
      ai_stage_assignment_screen();
      univ_entry_list_draw(d);
      click_pause();
    } else if (click_in_rect(600, 0, 680, 16) == 1) {
      course_info_ekiden();
      univ_entry_list_draw(d);
      click_pause();
    } else if (entry_list_controls(relay_list_member(d)) == ENTRY_CONTROL_LEFT) {
      return;
    }
    if (!screen_idle()) return;
  }
}

}  // namespace

bool entry_validation(const univ_relay_desc& d) {
  // With no stages there is nothing to check, so the placement is accepted.
  if (race_stage_count < 1) {
    click_pause();
    return true;
  }
  for (int k = 0; k < race_stage_count; ++k) {
    int count = 0;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      const senshu_univ_rec& r = senshu_univ_table[i];
      if (r.univ_id == player_univ && relay_entry(r, d.kind) == k) ++count;
    }
    // Zero runners and two runners on a stage both fail: two on stage index 3 show the count page
    // for that stage and return false, so entry_screen keeps looping.
    if (count != 1) {
      entry_stage_count_page(k, count);
      univ_entry_list_draw(d);
      click_pause();
      return false;
    }
  }
  click_pause();
  return true;
}

void univ_entry_computer_placement(const univ_relay_desc& d, int univ) {
  // Uses the same passes as computer_placement_all but for one university; each pass still ranks
  // the whole runner table.
  const placement_pass* passes = d.kind == URACE_EKIDEN10 ? OCTOBER : NOVEMBER;
  const int count = d.kind == URACE_EKIDEN10 ? 5 : 2;
  for (int p = 0; p < count; ++p) {
    sort_by(pass_key, passes[p]);
    give_stages(d, univ, passes[p].stages, passes[p].count);
  }
}

namespace {

// The October and November placement: each pass sorts once for every university.
void computer_placement_all(const univ_relay_desc& d) {
  const placement_pass* passes = d.kind == URACE_EKIDEN10 ? OCTOBER : NOVEMBER;
  const int count = d.kind == URACE_EKIDEN10 ? 5 : 2;
  for (int p = 0; p < count; ++p) {
    sort_by(pass_key, passes[p]);
    // One ranking per pass serves every university in the race, so the universities are filled
    // pass by pass, not one after another.
    for (int u = 0; u < UNIV_COUNT; ++u)
      if (univ_table[u].*d.flag == 1) give_stages(d, u, passes[p].stages, passes[p].count);
  }
}

double half_key(const senshu_univ_rec& r, const placement_pass&) {
  if (r.injured == 1) return NO_RACE_TIME_F;
  // Half-marathon distance; tenacity always counts here, with a larger weight than in
  // placement_time.
  const double d = 21097.5;
  return r.curve_a * d * d + r.curve_b * d + distance_base_time(d) + (99 - r.tenacity) * 1.8665819387755103 +
         r.spurt * (-0.32653061224489793);
}

void usual_placement_of(int u) {
  const univ_relay_desc& d = relay_ekiden01;
  int top[10];
  int n = 0;
  // The first ten healthy runners of the university in ranking order form the pool for the hill
  // stages.
  for (int i = 0; i < SENSHU_UNIV_COUNT && n < 10; ++i) {
    const int id = univ_sort_ids[i];
    const senshu_univ_rec& r = senshu_univ_table[id];
    if (r.univ_id == u && healthy_grade(r)) top[n++] = id;
  }
  for (int which = 0; which < 2; ++which) {
    int best = -1;
    for (int j = 0; j < n; ++j) {
      const int id = top[j];
      if (ekiden01_assigned[id] == 1) continue;
      const int32_t v = which == 0 ? senshu_univ_table[id].uphill : senshu_univ_table[id].downhill;
      const int32_t bv = best < 0 ? 0 : (which == 0 ? senshu_univ_table[best].uphill : senshu_univ_table[best].downhill);
      // A strict > keeps the earlier-ranked runner on a tie; which 0 picks the best uphill runner
      // for index 4 and which 1 the best downhill runner for index 5, among runners not already
      // taken.
      if (best < 0 || v > bv) best = id;
    }
    if (best < 0) continue;
    relay_set_entry(senshu_univ_table[best], d.kind, which == 0 ? 4 : 5);
    ekiden01_assigned[best] = 1;
  }
  // The remaining eight stages in order of pick: index 1 goes to the first free runner in the
  // ranking, then 0, 2, 8, 3, 6, 7, 9.
  static const int rest[8] = {1, 0, 2, 8, 3, 6, 7, 9};
  int given = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT && given < 8; ++i) {
    const int id = univ_sort_ids[i];
    senshu_univ_rec& r = senshu_univ_table[id];
    if (r.univ_id != u || !healthy_grade(r) || ekiden01_assigned[id] == 1) continue;
    relay_set_entry(r, d.kind, rest[given++]);
    ekiden01_assigned[id] = 1;
  }
}

}  // namespace

void ekiden01_usual_placement_univ(int univ) {
  clear_entries(relay_ekiden01, univ);
  placement_pass none{};
  sort_by(half_key, none);
  // ekiden01_assigned is reset for everyone, but only univ is placed, so the other universities'
  // entries stay as they were.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) ekiden01_assigned[i] = 0;
  usual_placement_of(univ);
}

void ekiden01_usual_placement() {
  placement_pass none{};
  sort_by(half_key, none);
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) ekiden01_assigned[i] = 0;
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (univ_table[u].in_ekiden01 == 1) usual_placement_of(u);
}

void univ_entry(const univ_relay_desc& d) {
  const bool newyear = d.kind == URACE_EKIDEN01;
  // The setup runs only while entry_screen_open is 0; it is set to 1 at the end, so later calls go
  // straight to the screen.
  if (entry_screen_open == 0) {
    if (player_runs(d) && player_coaches()) entry_panel(d);
    if (newyear) {
      clear_frame();
      put_text(400, 245, "走り込みながら区間配置を検討開始…", color_text(), font16);
      present_frame();
    }
    // A failed course load leaves entry_screen_open at 0, with game_mode already set by fail_page.
    if (!load_course_relay(d)) return;
    clear_entries(d, -1);
    if (newyear) {
      placement_pass none{};
      sort_by(half_key, none);
      if (!pump_or_quit()) return;
      for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) ekiden01_assigned[i] = 0;
      for (int u = 0; u < UNIV_COUNT; ++u)
        if (univ_table[u].in_ekiden01 == 1) usual_placement_of(u);
      int ai_count = 0;
      for (int u = 0; u < UNIV_COUNT; ++u) {
        // A roll is drawn for every university, in the race or not, before the other tests, so the
        // number of draws does not depend on the field; ai_count rises only for universities
        // actually handed over.
        const int r = rand_upto(99);
        if (r < ai_kakuritu01 && univ_table[u].in_ekiden01 == 1 && !ekiden01_ai_placement(u, ++ai_count)) return;
      }
    } else {
      computer_placement_all(d);
    }
    // The player's university starts from an empty placement whenever the player coaches.
    if (player_coaches() && player_univ >= 0) clear_entries(d, player_univ);
    if (newyear && player_runs(d) && player_coaches()) explanation_page();
    entry_screen_open = 1;
    check_entrant_count(d);
  }
  // On holiday, when the player's university is not in this relay, or when coaching is off, the
  // computer placement stands.
  if (vacation_active == 1 || !player_runs(d) || game_flags[GF_NO_UNIV_COACHING] == 1) return;
  entry_screen(d);
}

void ekiden10_entry() { univ_entry(relay_ekiden10); }
void ekiden11_entry() { univ_entry(relay_ekiden11); }
void ekiden01_entry() { univ_entry(relay_ekiden01); }
