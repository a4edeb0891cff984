/*
 * Runs one game turn in a fixed order: today's events, auto-mode duties, the school-year turnover,
 * training targets and growth, the weather log and date advance, new-entrant lists, the holiday's
 * end, condition and per-runner logs, per-turn resets, the fame clamp and the yearly save. Events
 * are looked up in a calendar, and their routines are reached through season_routines by member
 * pointers. When an event hands the turn to the player or the window goes, process_turn returns
 * before the date moves, so the next call re-enters the same date's events; event_done_this_turn
 * keeps a two-event date from rerunning its first.
 */
#include "season/turn.h"

#include <string>
#include <vector>


#include "frame/frame.h"
#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "season/auto_mode.h"
#include "season/calendar.h"
#include "season/condition.h"
#include "season/event_routines.h"
#include "season/growth.h"
#include "season/school_year.h"
#include "season/season_pages.h"
#include "season/season_settings.h"
#include "season/turn_logs.h"
#include "world/save_load.h"
#include "world/time_model.h"
#include "world/world_tables.h"

namespace {

// The initialisers are positional, so their order must follow the member order of
// season_routine_table; two swapped entries of the same signature would still compile and call the
// wrong routine.
constexpr season_routine_table kRealRoutines = {
    univ_5000m_entry,   univ_5000m_race,     univ_10000m_entry,    univ_10000m_race,   univ_half_entry,
    univ_half_race,     yosen11_entry,       yosen11_prediction,   yosen11_race,       yosen01_entry,
    yosen01_prediction, yosen01_race,        half03_entry,         half03_race,        ekiden10_entry,
    ekiden10_prediction, ekiden10_race,      ekiden11_entry,       ekiden11_prediction, ekiden11_race,
    ekiden01_entry,     ekiden_ai_prediction, ekiden01_race,       koukou_1500m_entry, koukou_1500m_race,
    koukou_5000m_entry, koukou_5000m_race,   koukou_10000m_entry,  koukou_10000m_race, yosenkoukou_entry,
    yosenkoukou_race,   tikutaikai_entry,    tikutaikai_race,      ekidenkoukou_entry, ekidenkoukou_race,
    ekidenima_entry,    ekidenima_race,      summer_camp,          year_end_finances,  school_year_turnover,
    save_game,
};

}  // namespace

season_routine_table season_routines = kRealRoutines;
void season_routines_reset() { season_routines = kRealRoutines; }

// ---- the event calendar -----------------------------------------------------------

namespace {

using routine = void (*)();
using routine_member = routine season_routine_table::*;
using area_routine_member = void (*season_routine_table::*)(int);

// How run_event drives an event: a race has an entry, an optional prediction and one race call; an
// area race has one call per area; the camp has its entry followed by camp_growth; the finances
// have a single call.
enum event_kind { EV_RACE, EV_AREA_RACE, EV_CAMP, EV_FINANCES };

struct season_event {
  const char* name;
  event_kind kind;
  routine_member entry;
  routine_member prediction;  // nullptr: none
  routine_member race;
  // Read only for EV_AREA_RACE, which calls it with each area index from 0 to area_count - 1.
  area_routine_member area_race;
  int area_count;
};

using T = season_routine_table;
constexpr season_event kKoukou1500 = {"koukou_1500m", EV_RACE, &T::koukou_1500m_entry, nullptr,
                                      &T::koukou_1500m_race, nullptr, 0};
constexpr season_event kKoukou5000 = {"koukou_5000m", EV_RACE, &T::koukou_5000m_entry, nullptr,
                                      &T::koukou_5000m_race, nullptr, 0};
constexpr season_event kKoukou10000 = {"koukou_10000m", EV_RACE, &T::koukou_10000m_entry, nullptr,
                                       &T::koukou_10000m_race, nullptr, 0};
constexpr season_event kUniv5000 = {"univ_5000m", EV_RACE, &T::univ_5000m_entry, nullptr, &T::univ_5000m_race,
                                    nullptr, 0};
constexpr season_event kUniv10000 = {"univ_10000m", EV_RACE, &T::univ_10000m_entry, nullptr, &T::univ_10000m_race,
                                     nullptr, 0};
constexpr season_event kUnivHalf = {"univ_half", EV_RACE, &T::univ_half_entry, nullptr, &T::univ_half_race,
                                    nullptr, 0};
constexpr season_event kYosen11 = {"yosen11", EV_RACE, &T::yosen11_entry, &T::yosen11_prediction,
                                   &T::yosen11_race, nullptr, 0};
constexpr season_event kYosen01 = {"yosen01", EV_RACE, &T::yosen01_entry, &T::yosen01_prediction,
                                   &T::yosen01_race, nullptr, 0};
constexpr season_event kHalf03 = {"half03", EV_RACE, &T::half03_entry, nullptr, &T::half03_race, nullptr, 0};
constexpr season_event kEkiden10 = {"ekiden10", EV_RACE, &T::ekiden10_entry, &T::ekiden10_prediction,
                                    &T::ekiden10_race, nullptr, 0};
constexpr season_event kEkiden11 = {"ekiden11", EV_RACE, &T::ekiden11_entry, &T::ekiden11_prediction,
                                    &T::ekiden11_race, nullptr, 0};
constexpr season_event kEkiden01 = {"ekiden01", EV_RACE, &T::ekiden01_entry, &T::ekiden_ai_prediction,
                                    &T::ekiden01_race, nullptr, 0};
constexpr season_event kYosenkoukou = {"yosenkoukou", EV_AREA_RACE, &T::yosenkoukou_entry, nullptr, nullptr,
                                       &T::yosenkoukou_race, TODOUFUKEN_COUNT};
constexpr season_event kTikutaikai = {"tikutaikai", EV_AREA_RACE, &T::tikutaikai_entry, nullptr, nullptr,
                                      &T::tikutaikai_race, TIKU_COUNT};
constexpr season_event kEkidenkoukou = {"ekidenkoukou", EV_RACE, &T::ekidenkoukou_entry, nullptr,
                                        &T::ekidenkoukou_race, nullptr, 0};
constexpr season_event kEkidenima = {"ekidenima", EV_RACE, &T::ekidenima_entry, nullptr, &T::ekidenima_race,
                                     nullptr, 0};
constexpr season_event kCamp = {"summer_camp", EV_CAMP, &T::summer_camp, nullptr, nullptr, nullptr, 0};
// The finances routine sits in the race slot and has no entry, matching the EV_FINANCES case,
// which calls only race.
constexpr season_event kFinances = {"year_end_finances", EV_FINANCES, nullptr, nullptr, &T::year_end_finances,
                                    nullptr, 0};

struct calendar_day {
  int month, day;
  const season_event* first;
  const season_event* second;
};
// The dates that carry events, at most two each; a date not listed, such as 12/5 or 3/25, has no
// event phase. On a two-event date the first event runs to its end before the second begins.
// Repeated events such as kKoukou5000 share one descriptor across their dates.
constexpr calendar_day kCalendar[] = {
    {4, 5, &kKoukou1500, nullptr},   {4, 15, &kKoukou5000, nullptr},   {4, 25, &kKoukou10000, nullptr},
    {5, 5, &kUniv5000, nullptr},     {5, 15, &kUniv10000, nullptr},    {5, 25, &kUnivHalf, nullptr},
    {6, 5, &kKoukou1500, nullptr},   {YOSEN11_DATE.month, YOSEN11_DATE.day, &kYosen11, nullptr},
    {6, 25, &kKoukou5000, nullptr},
    {7, 5, &kUniv5000, nullptr},     {7, 15, &kUniv10000, nullptr},    {7, 25, &kUnivHalf, &kKoukou1500},
    {8, 5, &kCamp, &kKoukou5000},    {8, 15, &kUnivHalf, nullptr},     {8, 25, &kUniv10000, nullptr},
    {9, 5, &kUniv5000, nullptr},     {9, 15, &kKoukou10000, nullptr},  {9, 25, &kKoukou5000, nullptr},
    {10, 5, &kEkiden10, nullptr},    {10, 15, &kYosen01, nullptr},     {10, 25, &kUniv10000, &kYosenkoukou},
    {11, 5, &kEkiden11, nullptr},    {11, 15, &kUnivHalf, &kKoukou5000}, {11, 25, &kUniv10000, &kTikutaikai},
    {12, 25, &kEkidenkoukou, nullptr}, {1, 5, &kEkiden01, nullptr},     {1, 15, &kFinances, nullptr},
    {2, 5, &kKoukou1500, nullptr},   {2, 15, &kKoukou5000, nullptr},   {2, 25, &kKoukou10000, nullptr},
    {3, 5, &kHalf03, nullptr},       {3, 15, &kEkidenima, nullptr},
};

// Linear search in which the first match wins, so a date listed twice would only ever run its
// first row.
const calendar_day* find_date(int month, int day) {
  for (const calendar_day& c : kCalendar)
    if (c.month == month && c.day == day) return &c;
  return nullptr;
}

// DONE moves on to the rest of the turn; WAIT and STOP make process_turn return with the date
// unchanged.
enum phase_result { PHASE_DONE, PHASE_WAIT, PHASE_STOP };

// After an entry routine, a prediction or the camp: 10 hands the turn to the
// player, 1 or -1 ends it.
phase_result after_player_step() {
  if (game_mode == MODE_RUNNING) return PHASE_WAIT;
  if (window_gone()) return PHASE_STOP;
  return PHASE_DONE;
}

// Runs one event's routines in order and stops at the first step that hands the turn to the player
// or finds the window gone. run_event keeps no progress of its own, so a rerun begins again with
// the entry routine.
phase_result run_event(const season_event& ev) {
  T& calls = season_routines;
  switch (ev.kind) {
    case EV_FINANCES:
      (calls.*ev.race)();
      return window_gone() ? PHASE_STOP : PHASE_DONE;
    case EV_CAMP: {
      (calls.*ev.entry)();
      phase_result r = after_player_step();
      if (r != PHASE_DONE) return r;
      camp_growth();
      return window_gone() ? PHASE_STOP : PHASE_DONE;
    }
    case EV_RACE:
    case EV_AREA_RACE: {
      (calls.*ev.entry)();
      phase_result r = after_player_step();
      if (r != PHASE_DONE) return r;
      // While the holiday runs (vacation_active 1) the prediction is skipped and the entry leads
      // straight to the race.
      if (ev.prediction && vacation_active != 1) {
        (calls.*ev.prediction)();
        r = after_player_step();
        if (r != PHASE_DONE) return r;
      }
      if (ev.kind == EV_AREA_RACE) {
        for (int a = 0; a < ev.area_count; ++a) {
          (calls.*ev.area_race)(a);
          if (window_gone()) return PHASE_STOP;
        }
      } else {
        (calls.*ev.race)();
        if (window_gone()) return PHASE_STOP;
      }
      return PHASE_DONE;
    }
  }
  return PHASE_DONE;
}

// A single-event date just runs that event. On a two-event date the first event's completion is
// kept in event_done_this_turn, which survives a WAIT on the second, so a re-entry goes straight
// to the second event.
phase_result event_phase() {
  const calendar_day* date = find_date(game_month, game_day);
  if (!date) return PHASE_DONE;
  if (!date->second) return run_event(*date->first);
  if (event_done_this_turn == 0) {
    phase_result r = run_event(*date->first);
    if (r != PHASE_DONE) return r;
    // Clearing event_computed and entry_screen_open here, as the end-of-turn resets also do, gives
    // the second event the same starting state the first one had.
    event_done_this_turn = 1;
    event_computed = 0;
    entry_screen_open = 0;
  }
  return run_event(*date->second);
}

}  // namespace

// Unused slots of names are left null; a date without events returns 0 with both slots null.
int season_events_of_date(int month, int day, const char* (&names)[2]) {
  names[0] = names[1] = nullptr;
  const calendar_day* date = find_date(month, day);
  if (!date) return 0;
  names[0] = date->first->name;
  if (!date->second) return 1;
  names[1] = date->second->name;
  return 2;
}

// ---- dated work of the turn -------------------------------------------------------

void computer_training_targets() {
  // Targets change only on 3/5, 4/5, 7/25, 8/5, 10/5 and 11/5; every other date returns here with
  // all targets unchanged.
  const int m = game_month, d = game_day;
  const bool spring = (m == 3 || m == 4) && d == 5;
  const bool july = m == 7 && d == 25, august = m == 8 && d == 5, october = m == 10 && d == 5,
             november = m == 11 && d == 5;
  if (!spring && !july && !august && !october && !november) return;
  for (senshu_univ_rec& r : senshu_univ_table) {
    // Runners of the player's university keep their targets, except during the holiday, when
    // theirs are set by these same rules.
    if (r.univ_id == player_univ && vacation_active != 1) continue;
    // A runner with an out-of-range univ_id gets no team, which sends him to road23 in August and
    // October.
    const univ_rec* team = (r.univ_id >= 0 && r.univ_id < UNIV_COUNT) ? &univ_table[r.univ_id] : nullptr;
    if (spring) {
      // Example: spurt 75 and tenacity 85 fails the first test and passes the second, giving
      // road23.
      r.training_target = r.spurt >= 80 ? training_target_track5000
                          : r.tenacity >= 80 ? training_target_road23
                                             : training_target_track10000;
    } else if (august) {
      // On 8/5 a team with seed_ekiden01 at 1 gets a track target, 5000 m at spurt 90 or more;
      // every other team gets road23.
      if (team && team->seed_ekiden01 == 1)
        r.training_target = r.spurt >= 90 ? training_target_track5000 : training_target_track10000;
      else
        r.training_target = training_target_road23;
    } else if (october) {
      // On 10/5 both in_ekiden11 and seed_ekiden01 must be 1 for tenacity to choose between road23
      // (90 or more) and track10000.
      if (team && team->in_ekiden11 == 1 && team->seed_ekiden01 == 1)
        r.training_target = r.tenacity >= 90 ? training_target_road23 : training_target_track10000;
      else
        r.training_target = training_target_road23;
    } else {
      // 7/25 and 11/5 set road23 for every runner reached.
      r.training_target = training_target_road23;
    }
  }
}

// Each camping university runner (camp_flag 1, not injured, valid team) grows once per camp day of
// his team, and each of those days takes one from the team's funds; the guard keeps funds from
// wrapping below INT32_MIN. Example: camp_days 7 with 3 such runners gives 21 growth calls and a
// loss of 21 funds. A window loss stops the whole camp at once.
void camp_growth() {
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    const senshu_univ_rec& r = senshu_univ_table[id];
    if (r.camp_flag != 1 || r.injured == 1 || r.univ_id < 0 || r.univ_id >= UNIV_COUNT) continue;
    univ_rec& team = univ_table[r.univ_id];
    for (int32_t day = 0; day < team.camp_days; ++day) {
      senshu_univ_growth(id);
      if (window_gone()) return;
      if (team.funds > INT32_MIN) team.funds -= 1;
    }
  }
}

// Grows the university runners, updates theoretical times, grows the school runners, then updates
// ranks. Each update runs only after its whole loop has finished, so a window loss skips every
// update not yet reached.
bool season_growth_turn() {
  const bool winter = game_month >= 1 && game_month <= 3;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    const senshu_univ_rec& r = senshu_univ_table[id];
    // Injured runners never grow here; from January to March runners above grade 3 also rest.
    if (r.injured != 0 || (winter && r.grade > 3)) continue;
    senshu_univ_growth(id);
    if (window_gone()) return false;
  }
  senshu_univ_theory_update_all();
  // School runners above grade 2 rest from January to March and also on 12/25.
  const bool koukou_rest = winter || (game_month == 12 && game_day == 25);
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    if (r.injured != 0 || (koukou_rest && r.grade > 2)) continue;
    senshu_koukou_growth(id);
    if (window_gone()) return false;
  }
  senshu_koukou_rank_update_all();
  return true;
}

void fame_clamp() {
  for (univ_rec& u : univ_table)
    if (u.meisei > meisei_ceiling) u.meisei = meisei_ceiling;
  for (koukou_rec& k : koukou_table)
    if (k.meisei > meisei_ceiling) k.meisei = meisei_ceiling;
}

// ---- the turn ---------------------------------------------------------------------

namespace {

// The page after each per-runner log file. False when the window is gone.
bool log_progress_page(int& counter) {
  // The page is drawn on every call but presented, with messages pumped, only when counter is a
  // multiple of 100 (0, 100, 200, ...); a pump result of -1 quits the game.
  clear_frame();
  put_text_fmt(400, 700, color_text(), font16, "選手用年表に書き込み中…超絶時間がかかりますm(__)m %d", counter);
  if (vacation_active == 1) {
    put_text_fmt(140, 200, color_text(), font16, "%d年%d月までルンルン休暇中(ESCキーで中断)", vacation_until_year,
                 vacation_until_month);
    // While inactive_guard holds, typed characters are thrown away rather than read. Otherwise ESC
    // opens the holiday interrupt page, and the logs stop only when that page returns false.
    if (inactive_guard()) {
      flush_typed_chars();
    } else if (key_state(DIK_ESCAPE) == 1 && !holiday_interrupt_page(SCREEN_NEWS)) {
      return false;
    }
  }
  put_text_fmt(140, 240, color_text(), font16, "現在%d年%d月%d日", game_year, game_month, game_day);
  if (counter % 100 == 0) {
    present_frame();
    if (pump_messages() == -1) {
      game_mode = MODE_QUIT;
      return false;
    }
  }
  // The counter advances only on success, so it counts the runners written across both loops of
  // runner_logs.
  ++counter;
  return true;
}

// Appends one chronicle entry per runner, for the player's university and school only unless
// chronology_all_runners is 1. A failed append is only counted by season_append and the loop goes
// on; only the progress page can stop it. The line arrays are static and rewritten for each
// runner, and the shared counter makes the page's number run on from university to school runners.
bool runner_logs() {
  int counter = 0;
  char path[64];
  static nenpyou_line univ_lines[5];
  static nenpyou_line koukou_lines[4];
  const bool all = chronology_all_runners == 1;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    if (!all && senshu_univ_table[id].univ_id != player_univ) continue;
    int n = univ_runner_log_entry(id, univ_lines);
    univ_runner_log_path(id, path);
    season_append(path, univ_lines, sizeof(nenpyou_line) * n);
    if (!log_progress_page(counter)) return false;
  }
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    if (!all && senshu_koukou_table[id].koukou_id != player_koukou) continue;
    int n = koukou_runner_log_entry(id, koukou_lines);
    koukou_runner_log_path(id, path);
    season_append(path, koukou_lines, sizeof(nenpyou_line) * n);
    if (!log_progress_page(counter)) return false;
  }
  return true;
}

// Called after the date advance, so it announces the date just reached. 3/25 gets its own message,
// held for 5000 ms; any other date shows its year, month and third of the month (day 5, day 15,
// otherwise the last third), held for 1500 ms.
void turn_splash() {
  paint_rect(280, 170, 800, 240, color_panel(), 1);
  if (game_month == 3 && game_day == 25) {
    put_text_fmt(300, 180, color_text(), font24, "%d年%d月下旬", game_year, 3);
    put_text(300, 215, "今日は卒業記念に高校３年生と一緒に練習すれば…", color_text(), font16);
    present_frame();
    wait_ms(5000);
    return;
  }
  const char* format = game_day == 5 ? "%d年%d月上旬" : game_day == 15 ? "%d年%d月中旬" : "%d年%d月下旬";
  put_text_fmt(300, 180, color_text(), font24, format, game_year, game_month);
  present_frame();
  wait_ms(1500);
}

}  // namespace

// Returns up to and including the growth step leave the date unchanged; returns after
// advance_date_and_weather leave the new date in place with the rest of the turn's work undone.
void process_turn() {
  // 1. The events of the date: their files synced together at the end.
  game_batch_begin();
  // The batch is closed, failed files are noted and race tables are settled even when the phase
  // waits or stops, before the early return below.
  const phase_result events = event_phase();
  std::vector<std::string> failed;
  game_batch_end(&failed);
  for (const std::string& f : failed) season_note_failed_file(f.c_str());
  race_tables_settle();
  // A WAIT or a STOP returns with the date unchanged, so the next call re-enters this date's
  // events.
  if (events != PHASE_DONE) return;
  // 2. Auto mode.
  if (game_flags[GF_AUTO_MODE] == 1) {
    auto_mode_duties();
    if (window_gone()) return;
  }
  // 3. The school year turns over on 25 March.
  if (game_month == 3 && game_day == 25) {
    // Cleared first, so only this call's turnover can set it.
    turnover_stopped = 0;
    season_routines.school_year_turnover();
    // a stopped turnover goes back to the MENU with the turn not advanced
    if (window_gone() || turnover_stopped) return;
  }
  // 4 to 7. Training targets, growth, theoretical times and classes.
  computer_training_targets();
  // Growth runs before the date advance, so it belongs to the turn being left.
  if (!season_growth_turn()) return;
  // 8.
  if (vacation_active != 1) {
    clear_frame();
    put_text(240, 372, "走り込み中です…", color_text(), font16);
    present_frame();
  }
  // 9 and 10. The weather log, then the next date and its weather.
  tenki_log_append();
  // The weather record appended just above carries the date being left; this call then moves to
  // the next date and draws its weather.
  advance_date_and_weather();
  // 11. New-entrant lists.
  if (game_month == 4 && game_day == 5 && !new_entrant_lists()) return;
  // 12. The holiday reaches its target month.
  if (vacation_active == 1 && game_year >= vacation_until_year && game_month == vacation_until_month) {
    // The holiday test uses the new date: it ends once the year has reached vacation_until_year
    // and the month equals vacation_until_month.
    clear_frame();
    put_text(140, 200, "ルンルン休暇から復帰しました！", color_text(), font16);
    put_text(140, 240, "Hit Any Key", color_text(), font16);
    present_frame();
    // A wait result of 0 quits here, before vacation_active is cleared.
    if (wait_for_press() == 0) {
      game_mode = MODE_QUIT;
      return;
    }
    vacation_active = 0;
  }
  // 13 and 14. Condition, injuries, fatigue; the per-runner logs.
  season_condition_turn();
  // The runner logs read fatigue and condition after season_condition_turn has run this turn.
  if (!runner_logs()) return;
  // Appends that failed during the turn, shown once.
  if (!season_log_failures_report()) {
    // Failed appends collected over the whole turn, event files included, are shown once; a 0 from
    // the key wait quits.
    game_mode = MODE_QUIT;
    return;
  }
  // 15. Per-turn resets.
  event_computed = 0;
  // These marks are cleared only at this point, so a turn that stopped earlier keeps them for its
  // re-entry.
  for (int32_t& v : yosenkoukou_computed) v = 0;
  for (int32_t& v : tikutaikai_computed) v = 0;
  entry_screen_open = 0;
  // train_together_done, set when training together is booked, is cleared so the new turn allows
  // it again.
  train_together_done = 0;
  recruit_done = 0;
  // Cleared here so the next two-event date starts with its first event.
  event_done_this_turn = 0;
  // 16.
  fame_clamp();
  // 17. The yearly save.
  if (game_year >= 2 && game_month == 4 && game_day == 5) {
    // Runs on reaching 4/5 from game_year 2 on, after that date's new-entrant lists; whether to
    // stop is decided by window_gone alone.
    season_routines.save_game();
    if (window_gone()) return;
  }
  // 18 and 19.
  if (vacation_active != 1) game_screen = SCREEN_NEWS;
  // MODE_RUNNING hands control back; during the holiday the screen is left as it was and the
  // splash with its waits is skipped.
  game_mode = MODE_RUNNING;
  if (vacation_active != 1) turn_splash();
}
