// The school screen's loop: top bar, tabs, browsing every university and
// high school, the roster, chronology and previous-edition pages of the
// shown school, the runner rows into the runner screen, the auto mode of the
// player's high school and the edit dialogs.
#include <cstdint>
#include <cstdio>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "koukou_views/koukou_history.h"
#include "records/text_line_viewer.h"
#include "screens/roster.h"
#include "screens/runner_screen.h"
#include "screens/runner_screen_internal.h"
#include "screens/school_screen.h"
#include "season/growth.h"
#include "season/school_year.h"
#include "univ_ekiden/relay.h"
#include "univ_replay/last_results.h"
#include "world/world_tables.h"

using namespace runner_screen_detail;

namespace {


bool shift_held() { return key_held(DIK_LSHIFT) == 1 || key_held(DIK_RSHIFT) == 1; }

void redraw_and_pause() {
  school_screen_draw();
  click_pause();
}

// True from the 15th of (month) of (year) on.
bool from_15th(int32_t year, int32_t month) {
  // Compares the game date field by field, so the year decides first, then the month, then the
  // day. With year 1 and month 10, the date 1/10/14 gives false, 1/10/15 gives true, and 2/1/1
  // gives true because the year is already later.
  if (game_year != year) return game_year > year;
  if (game_month != month) return game_month > month;
  return game_day >= 15;
}

// ---- university race labels ------------------------------------------------------------

// Before a race's first edition its previous-edition file does not exist yet:
// that is said as the high-school labels say it, with the key prompt. False
// when the page was shown (the window may have gone while it waited).
bool previous_edition_exists(int32_t code) {
  // Only these five race codes have a previous-edition folder to check. Any other code counts as
  // existing and goes straight to the loader.
  const char* stem = code == 1 ? "ekiden01" : code == 10 ? "ekiden10" : code == 11 ? "ekiden11"
                     : code == 101 ? "yosen01" : code == 111 ? "yosen11" : nullptr;
  if (!stem) return true;
  char path[48];
  std::snprintf(path, sizeof path, "data/kako/%s/last.dat", stem);
  if (game_file_exists(path)) return true;
  clear_frame();
  put_text(400, 300, "データがありません", color_text(), font16);
  put_text(400, 500, "Hit Any Key", color_text(), font16);
  present_frame();
  // A zero from wait_for_press ends the game. Either way the caller gets false and skips the
  // loader.
  if (wait_for_press() == 0) game_mode = MODE_QUIT;
  return false;
}

// A previous edition that cannot be read is reported by the loader; the page
// then stays as it was and the game goes on.
void univ_summary(int32_t code) {
  // The && chain keeps this order. The file check runs first, the loader only when the file is
  // there, and the view only when the load worked and the window is still open. The page is
  // repainted in every case.
  if (previous_edition_exists(code) && load_last_race_univ(code) && !window_gone())
    univ_last_summary_view(shown_univ, code);
  redraw_and_pause();
}

void univ_overall(int32_t code) {
  if (previous_edition_exists(code) && load_last_race_univ(code) && !window_gone()) {
    // Code 1 has a results view with its own loop. The other codes are drawn here and held until
    // the back button is clicked or screen_idle reports the loop must stop.
    if (code == 1) {
      univ_last_results_view(1);
    } else {
      univ_last_results_draw(code);
      screen_entry_handshake();
      while (!window_gone() && !back_button_clicked())
        if (!screen_idle()) break;
    }
  }
  redraw_and_pause();
}

// One clickable race name in the row between y 112 and 128. Only relay entries use the overall
// page and its date gate.
struct univ_race_label {
  int x1, x2;
  int32_t code;
  bool relay;
  int32_t from_year, from_month;  // the overall page opens from the 15th of this month
};
// The three relay codes are 10, 11 and 1. They open their overall page from the 15th of month 10
// of year 1, month 11 of year 1, and month 1 of year 2. Codes 111 and 101 offer only the summary.
const univ_race_label kUnivLabels[5] = {
    {150, 246, 10, true, 1, 10}, {300, 396, 111, false, 0, 0}, {450, 546, 11, true, 1, 11},
    {600, 680, 101, false, 0, 0}, {750, 846, 1, true, 2, 1},
};

void univ_race_labels() {
  for (const univ_race_label& l : kUnivLabels) {
    // The press value 1 and any other nonzero value lead to different pages. Shift splits each of
    // them again.
    const int press = mouse_down_in_rect(l.x1, 112, l.x2, 128);
    if (press == 0) continue;
    const bool shift = shift_held();
    // A non-relay label reacts only to press 1, with or without shift. Its other presses are
    // ignored.
    if (!l.relay) {
      if (press == 1) univ_summary(l.code);
    } else if (press == 1 && !shift) {
      univ_summary(l.code);
    } else if (press == 1) {
      // Before the gate date, a shifted press 1 does nothing and leaves no redraw.
      if (from_15th(l.from_year, l.from_month)) univ_overall(l.code);
    } else if (!shift) {
      univ_school_records_view(l.code);
      redraw_and_pause();
    } else {
      univ_ekiden_record_page(l.code);
      redraw_and_pause();
    }
    // Scanning the later labels stops once the window is gone, so no page opens on a closed
    // window.
    if (window_gone()) return;
  }
}

// ---- high-school race labels -----------------------------------------------------------

void koukou_race_labels() {
  static const int kX[4] = {150, 300, 450, 600};
  // Maps the four label columns to race kinds. The second and third columns are crossed, so the x
  // order is kinds 0, 2, 1, 3.
  static const int32_t kKind[4] = {0, 2, 1, 3};
  for (int c = 0; c < 4; ++c) {
    const int press = mouse_down_in_rect(kX[c], 112, kX[c] + 96, 128);
    if (press == 0) continue;
    const bool shift = shift_held();
    const int32_t kind = kKind[c];
    // Four pages: shift with press 1 gives last results, shift with another press gives meet
    // records, press 1 alone gives the summary, and any other press gives school records.
    if (shift && press == 1) koukou_last_results_view(shown_koukou, kind);
    else if (shift) koukou_meet_records_view(kind);
    else if (press == 1) koukou_last_summary_view(shown_koukou, kind);
    else koukou_school_records_view(kind);
    redraw_and_pause();
    if (window_gone()) return;
  }
}

// ---- auto mode ---------------------------------------------------------------------------

// Opens the runner screen on an auto-mode target (ignored when the saved id
// is not a runner).
bool open_auto_target(int32_t id) {
  // A saved target that is not a valid runner returns false. The caller then goes on with the rest
  // of its pass instead of leaving the screen.
  if (!koukou_runner_ok(id)) return false;
  shown_senshu_koukou = id;
  runner_screen_tab = 0;
  game_screen = SCREEN_RUNNER;
  // The shown school follows the runner only when the runner's school id passes koukou_ok.
  if (koukou_ok(senshu_koukou_table[id].koukou_id)) shown_koukou = senshu_koukou_table[id].koukou_id;
  click_pause();
  return true;
}

int32_t lowest_koukou_runner(int32_t school) {
  // Gives the lowest table id among the school's runners in grades 1 to 3, or -1 when the school
  // has none.
  for (int32_t id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    if (r.koukou_id == school && r.grade >= 1 && r.grade <= 3) return id;
  }
  return -1;
}

// ---- the views' own items; each returns true when the screen must return ------------

bool univ_view_pass() {
  if (click_in_rect(190, 70, 286, 86) == 1) {
    // Toggles the facilities display: 1 becomes 0, and 0 or any other value becomes 1.
    school_screen_facilities = 1 - (school_screen_facilities == 1 ? 1 : 0);
    redraw_and_pause();
  }
  // The left button changes the upper uniform colour and the right button the lower one.
  if (click_in_rect(300, 688, 492, 704) == 1) uniform_color_change(true);
  if (click_in_rect(500, 688, 692, 704) == 1) uniform_color_change(false);
  if (window_gone()) return true;
  if (click_in_rect(0, 70, 160, 86) == 1) {
    univ_roster_view();
    // The roster can pick a runner and switch game_screen. The pass then reports that the screen
    // must return.
    if (game_screen == SCREEN_RUNNER || window_gone()) return true;
    redraw_and_pause();
  }
  if (click_in_rect(300, 30, 492, 54) == 1) {
    school_rename();
    if (window_gone()) return true;
  }
  // While facilities are shown, the race labels do not react.
  if (school_screen_facilities != 1) {
    univ_race_labels();
    if (window_gone()) return true;
  }
  if (key_pressed(DIK_UP) == 1) {
    // Wraps at both ends. The 20-row page follows the school: ids 0 to 19 are page 0 and later ids
    // page 1, so stepping up from 0 lands on the last university and page 1.
    shown_univ = shown_univ <= 0 ? UNIV_COUNT - 1 : shown_univ - 1;
    school_screen_univ_page = shown_univ > 19 ? 1 : 0;
    redraw_and_pause();
  }
  if (key_pressed(DIK_DOWN) == 1) {
    shown_univ = shown_univ >= UNIV_COUNT - 1 ? 0 : shown_univ + 1;
    school_screen_univ_page = shown_univ > 19 ? 1 : 0;
    redraw_and_pause();
  }
  // University pages stay within 0 and 1 without wrapping, unlike the high-school pages.
  if (click_in_rect(0, 104, 32, 120) == 1 && school_screen_univ_page > 0) {
    --school_screen_univ_page;
    redraw_and_pause();
  }
  if (click_in_rect(70, 104, 102, 120) == 1 && school_screen_univ_page < 1) {
    ++school_screen_univ_page;
    redraw_and_pause();
  }
  for (int i = 0; i < 20; ++i) {
    // Rows are 24 pixels apart from y 128. Row i on page p is university i + 20p, and an id past
    // UNIV_COUNT is ignored but still redraws.
    if (click_in_rect(0, 128 + 24 * i, 96, 144 + 24 * i) == 1) {
      const int s = i + 20 * school_screen_univ_page;
      if (s >= 0 && s < UNIV_COUNT) shown_univ = s;
      redraw_and_pause();
      break;
    }
  }
  if (click_in_rect(900, 104, 932, 120) == 1 && school_screen_runner_page > 0) {
    --school_screen_runner_page;
    redraw_and_pause();
  }
  if (click_in_rect(970, 104, 1002, 120) == 1 && school_screen_runner_page < 1) {
    ++school_screen_runner_page;
    redraw_and_pause();
  }
  for (int i = 0; i < 20; ++i) {
    if (click_in_rect(890, 128 + 24 * i, 1034, 144 + 24 * i) == 1) {
      const int k = i + 20 * school_screen_runner_page;
      int32_t ids[40];
      // univ_runner_order fills ids with the shown university's runners in display order and
      // returns their count. A row past that count leaves shown_senshu_univ as it was, but the
      // runner screen still opens.
      if (k >= 0 && k < univ_runner_order(univ_safe(shown_univ), ids)) shown_senshu_univ = ids[k];
      game_screen = SCREEN_RUNNER;
      // Tab 1 is the same value the university tab button sets for the runner screen.
      runner_screen_tab = 1;
      click_pause();
      return true;
    }
  }
  return false;
}

bool koukou_view_pass() {
  const bool own = shown_koukou == player_koukou;
  // The auto-mode switch and its target rows are offered only for the player's own high school.
  if (own && click_in_rect(600, 550, 1023, 566) == 1) {
    auto_mode_switch();
    school_screen_draw();
  }
  if (window_gone()) return true;
  if (own && game_flags[GF_AUTO_MODE] == 1) {
    // The targets are runner ids saved in game_flags. An invalid one does not leave the screen, so
    // the rest of the pass still runs.
    if (click_in_rect(610, 580, 1023, 596) == 1 && open_auto_target(game_flags[GF_AUTO_TRAIN_TARGET])) return true;
    if (click_in_rect(610, 610, 1023, 626) == 1 && open_auto_target(game_flags[GF_AUTO_RECRUIT_TARGET])) return true;
  }
  if (click_in_rect(300, 708, 428, 724) == 1) uniform_color_change(true);
  if (click_in_rect(500, 708, 628, 724) == 1) uniform_color_change(false);
  if (click_in_rect(0, 660, 80, 676) == 1) koukou_name_search();
  if (window_gone()) return true;
  koukou_race_labels();
  if (window_gone()) return true;
  if (click_in_rect(150, 600, 358, 616) == 1) {
    koukou_rankings_update();
    redraw_and_pause();
  }
  if (click_in_rect(0, 70, 160, 86) == 1) {
    koukou_roster_view();
    if (game_screen == SCREEN_RUNNER || window_gone()) return true;
    school_screen_draw();
  }
  // Jumps to the player's high school and the page holding it. For example, id 45 gives page 2. It
  // also selects that school's first runner in grades 1 to 3, if it has one.
  if (click_in_rect(0, 128, 80, 144) == 1) {
    shown_koukou = player_koukou;
    school_screen_koukou_page = koukou_safe(player_koukou) / 20;
    const int32_t id = lowest_koukou_runner(player_koukou);
    if (id >= 0) shown_senshu_koukou = id;
    redraw_and_pause();
  }
  if (key_pressed(DIK_UP) == 1) {
    // Wraps like the university list. The page is recomputed as id / 20, so the list keeps showing
    // the selected school.
    shown_koukou = shown_koukou <= 0 ? KOUKOU_COUNT - 1 : shown_koukou - 1;
    school_screen_koukou_page = shown_koukou / 20;
    redraw_and_pause();
  }
  if (key_pressed(DIK_DOWN) == 1) {
    shown_koukou = shown_koukou >= KOUKOU_COUNT - 1 ? 0 : shown_koukou + 1;
    school_screen_koukou_page = shown_koukou / 20;
    redraw_and_pause();
  }
  if (mouse_down_in_rect(0, 104, 32, 120) == 1) {
    // High-school pages wrap between 0 and 87, which are the 88 pages of 20 that the page clamp in
    // school_screen allows.
    school_screen_koukou_page = school_screen_koukou_page <= 0 ? 87 : school_screen_koukou_page - 1;
    redraw_and_pause();
  }
  if (mouse_down_in_rect(70, 104, 102, 120) == 1) {
    school_screen_koukou_page = school_screen_koukou_page >= 87 ? 0 : school_screen_koukou_page + 1;
    redraw_and_pause();
  }
  for (int i = 0; i < 20; ++i) {
    // High-school rows start at y 176, lower than the university rows. A row past KOUKOU_COUNT is
    // ignored without a redraw.
    if (click_in_rect(0, 176 + 24 * i, 96, 192 + 24 * i) == 1) {
      const int id = i + 20 * school_screen_koukou_page;
      if (id >= 0 && id < KOUKOU_COUNT) {
        shown_koukou = id;
        redraw_and_pause();
      }
      break;
    }
  }
  for (int i = 0; i < 15; ++i) {
    if (click_in_rect(890, 128 + 24 * i, 1034, 144 + 24 * i) == 1) {
      int32_t ids[15];
      // The roster lists at most 15 runners. A row past the returned count keeps the previous
      // shown_senshu_koukou but still opens the runner screen on tab 0.
      if (i < koukou_runner_order(koukou_safe(shown_koukou), ids)) shown_senshu_koukou = ids[i];
      game_screen = SCREEN_RUNNER;
      runner_screen_tab = 0;
      click_pause();
      return true;
    }
  }
  if (click_in_rect(300, 30, 492, 54) == 1) {
    school_rename();
    if (window_gone()) return true;
  }
  return false;
}

}  // namespace

void school_screen() {
  // Ids from a damaged save are brought back into the tables before use.
  shown_univ = univ_safe(shown_univ);
  shown_koukou = koukou_safe(shown_koukou);
  // Pages outside 0 to 1, or 0 to 87 for high schools, go back to 0 before the first draw.
  // Otherwise the row arithmetic would index past the tables.
  if (school_screen_univ_page < 0 || school_screen_univ_page > 1) school_screen_univ_page = 0;
  if (school_screen_runner_page < 0 || school_screen_runner_page > 1) school_screen_runner_page = 0;
  if (school_screen_koukou_page < 0 || school_screen_koukou_page > 87) school_screen_koukou_page = 0;
  school_screen_draw();
  screen_entry_handshake();
  for (;;) {
    // Every exit through a closed window passes here or through the quit checks after a view pass,
    // so game_mode is set to quit before returning.
    if (window_gone()) {
      game_mode = MODE_QUIT;
      return;
    }
    // Read before the tab buttons, so the chronology opened this iteration matches the tab that
    // was drawn.
    const bool univ_view = school_screen_tab != 0;
    if (click_in_rect(943, 30, 1023, 46) == 1) {
      if (univ_view) univ_chronology_view();
      else koukou_chronology_view();
      redraw_and_pause();
    }
    if (click_in_rect(730, 0, 794, 16) == 1) {
      coach_career_view();
      redraw_and_pause();
    }
    // top_bar_exit reports that another screen was chosen from the top bar.
    if (top_bar_exit(TOP_BAR_SCHOOL)) return;
    if (click_in_rect(0, 50, 32, 66) == 1) {
      runner_screen_tab = 0;
      school_screen_tab = 0;
      school_screen_draw();
    }
    if (click_in_rect(40, 50, 72, 66) == 1) {
      runner_screen_tab = 1;
      school_screen_tab = 1;
      school_screen_draw();
    }
    // On the university tab with facilities shown, the 名将 button area does not react.
    if ((school_screen_tab == 0 || school_screen_facilities != 1) && click_in_rect(510, 84, 606, 100) == 1)
      meishou_panel();
    if (click_in_rect(480, 30, 656, 46) == 1) {
      // A coach change is offered only for a school that is not already the player's, on whichever
      // tab is shown.
      if (school_screen_tab == 0 && shown_koukou != player_koukou) coach_change_koukou();
      else if (school_screen_tab != 0 && shown_univ != player_univ) coach_change_univ();
    }
    // A dialog that lost the window goes back to the loop top, which sets MODE_QUIT and returns.
    if (window_gone()) continue;
    if (school_screen_tab != 0) {
      // True means the runner screen was chosen or the window went away. Only the latter needs
      // MODE_QUIT.
      if (univ_view_pass()) {
        if (window_gone()) game_mode = MODE_QUIT;
        return;
      }
    } else if (koukou_view_pass()) {
      if (window_gone()) game_mode = MODE_QUIT;
      return;
    }
    // screen_idle returning false ends the screen without changing game_mode here.
    if (!screen_idle()) return;
  }
}
