// The runner screen's loop: top bar, tabs, browsing, the training targets of
// the player's university runners, rename and memo, the school-name search,
// and the high-school duties 一緒に練習 and 熱烈勧誘 in manual and auto mode.
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "frame/school_search.h"
#include "kit/cp932.h"
#include "kit/kit.h"
#include "records/text_line_viewer.h"
#include "screens/hub_extras.h"
#include "screens/roster.h"
#include "screens/runner_screen.h"
#include "screens/runner_screen_internal.h"
#include "screens/views.h"
#include "season/season_settings.h"
#include "season/train_together.h"
#include "world/world_tables.h"

using namespace runner_screen_detail;

namespace {


// The message panel of the duties: one line, then a key or click.
bool duty_message(const char* line) {
  // Paints over the current frame instead of clearing it, so the screen stays visible around the
  // panel. On a failed message pump it sets game_mode to quit and returns false, and every caller
  // passes that false up so the screen can end.
  paint_rect(280, 170, 800, 240, color_panel(), 1);
  put_text(300, 180, line, color_text(), font16);
  put_text(300, 200, "Hit any key or click", color_text(), font16);
  present_frame();
  wait_for_press();
  wait_ms(400);
  if (pump_messages() == -1) {
    game_mode = MODE_QUIT;
    return false;
  }
  return true;
}

// A progress line in the same panel, shown for one second.
bool duty_progress(const char* line) {
  // The same panel without a key wait: the line stays for one second, then the pump is checked as
  // in duty_message.
  paint_rect(280, 170, 800, 240, color_panel(), 1);
  put_text(300, 180, line, color_text(), font16);
  present_frame();
  wait_ms(1000);
  if (pump_messages() == -1) {
    game_mode = MODE_QUIT;
    return false;
  }
  return true;
}

// Moves the five ids down one slot, dropping the oldest, and puts id first. For example
// {7,3,9,1,4} with id 12 becomes {12,7,3,9,1}. Nothing removes an id that is already there, so the
// same runner can appear twice.
void push_recent(int32_t (&recent)[5], int32_t id) {
  for (int i = 4; i > 0; --i) recent[i] = recent[i - 1];
  recent[0] = id;
}

// Returns the lowest id of a runner in grades 1..3 at the school, or -1; callers then keep the
// runner already shown.
int32_t lowest_koukou_runner(int32_t school) {
  for (int32_t id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    if (r.koukou_id == school && r.grade >= 1 && r.grade <= 3) return id;
  }
  return -1;
}

// Works like lowest_koukou_runner, but university runners count in grades 1..4.
int32_t lowest_univ_runner(int32_t univ) {
  for (int32_t id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    const senshu_univ_rec& r = senshu_univ_table[id];
    if (r.univ_id == univ && r.grade >= 1 && r.grade <= 4) return id;
  }
  return -1;
}

// Shows a high-school runner chosen elsewhere (auto targets, histories).
void show_koukou_runner(int32_t id) {
  // The id is not range-checked here. Each caller in this file tests it with koukou_runner_ok
  // first.
  shown_senshu_koukou = id;
  shown_koukou = senshu_koukou_table[id].koukou_id;
}

// ---- rename and memo -------------------------------------------------------------

// Edits `field` (size bytes with its NUL) of a runner called `name`. False when
// the window went away.
bool edit_text(char* field, int size, const char* name, bool memo) {
  // current holds MEMO_LEN + 1 bytes and memcpy copies size bytes, so size must not exceed that.
  // The byte at size - 1 is then forced to NUL, so a field filled to the brim still presets as a
  // string.
  const int max_bytes = size - 1;
  int handle = text_field_new(max_bytes, 1, 0, 0, 0, 0);
  char current[MEMO_LEN + 1];
  std::memcpy(current, field, static_cast<size_t>(size));
  current[size - 1] = '\0';
  text_field_focus(handle);
  text_field_preset(current, handle);
  int status = 0;
  for (;;) {
    clear_frame();
    put_text_fmt(300, 150, color_text(), font16, memo ? "%sのメモ" : "%sの名前変更", name);
    put_text(300, 180,
             memo ? "全角40文字以内で入力してください（ESCでキャンセル、ENTERで確定）"
                  : "全角6文字以内で入力してください（ESCでキャンセル、ENTERで確定）",
             color_text(), font16);
    // Status -1 means the window went away, 1 confirms the text and 2 cancels (ESC). The handle is
    // freed on every path out.
    status = text_field_status(handle);
    if (status == -1) {
      text_field_free(handle);
      game_mode = MODE_QUIT;
      return false;
    }
    if (status == 1 || status == 2) break;
    ime_mode_draw(640, 480);
    text_field_draw(280, 417, handle, 1);
    present_frame();
    if (pump_messages() == -1) {
      text_field_free(handle);
      game_mode = MODE_QUIT;
      return false;
    }
  }
  if (status == 1) {
    // typed is zero-filled and its last byte forced to NUL, so a read that fills the buffer still
    // ends as a string.
    char typed[512] = {};
    text_field_read(typed, handle);
    typed[sizeof typed - 1] = '\0';
    // Cut at a character boundary within the field, NUL-padded.
    cp932_copy(field, static_cast<size_t>(size), typed);
  }
  text_field_free(handle);
  if (pump_messages() == -1) {
    game_mode = MODE_QUIT;
    return false;
  }
  clear_frame();
  put_text(300, 180, "少々お待ちください…", color_text(), font16);
  present_frame();
  wait_ms(1000);
  // An Enter still held from the entry must not reach the screen as 進む.
  return wait_enter_up();
}

// ---- search ---------------------------------------------------------------------------

// Returns true when the screen must return (a runner was found, or the window went away).
bool school_search() {
  // A negative prompt result means the window went away, so the screen returns. Other results
  // without typed text keep the screen. Runners are scanned in id order, and the first runner in
  // grades 1..3 whose school name contains search_text is shown. The school list page is school id
  // / 20.
  const int typed = koukou_search_prompt(true);
  if (typed != 1) return typed < 0;
  for (int32_t id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    if (!koukou_ok(r.koukou_id) || r.grade < 1 || r.grade > 3) continue;
    if (!cp932_contains(koukou_table[r.koukou_id].name, NAME_LEN - 1, search_text)) continue;
    shown_senshu_koukou = id;
    runner_screen_tab = 0;
    shown_koukou = r.koukou_id;
    runner_screen_koukou_page = r.koukou_id / 20;
    game_screen = SCREEN_RUNNER;
    return true;
  }
  return false;
}


// In auto mode the duty button only records a target. An own-school runner becomes the
// train-together target. Another school's runner becomes the recruit target only in grade 1 or 2.
// news_advance later checks both targets before the turn proceeds.
bool auto_target_button(int32_t id) {
  const senshu_koukou_rec& r = senshu_koukou_table[id];
  char line[128];
  if (r.koukou_id == player_koukou) {
    game_flags[GF_AUTO_TRAIN_TARGET] = id;
    std::snprintf(line, sizeof line, "一緒に練習する選手を %s(%d) に変更しました", text_of(r.name).s, r.grade);
    return duty_message(line);
  }
  if (r.grade >= 3 || r.grade <= 0) return duty_message("2年生以下にしか熱烈勧誘できませんm(__)m");
  game_flags[GF_AUTO_RECRUIT_TARGET] = id;
  std::snprintf(line, sizeof line, "熱烈勧誘する選手を %s(%d) に変更しました", text_of(r.name).s, r.grade);
  return duty_message(line);
}

// ---- Up and Down --------------------------------------------------------------------

void step_runner(int direction, int& list_position) {
  // The university list has 40 positions that wrap (39 down to 0, 0 up to 39) whatever the team's
  // size. The position is first set to the shown runner's place when he is found. A step past the
  // last runner moves list_position but keeps the shown runner. Positions 20 and above select
  // runner page 1.
  if (runner_screen_tab == 1) {
    int32_t ids[40];
    const int n = univ_runner_order(shown_univ, ids);
    int p = list_position;
    for (int k = 0; k < n; ++k)
      if (ids[k] == shown_senshu_univ) p = k;
    if (direction < 0) p = p <= 0 ? 39 : p - 1;
    else p = p >= 39 ? 0 : p + 1;
    list_position = p;
    if (p < n) {
      shown_senshu_univ = ids[p];
      runner_screen_runner_page = p >= 20 ? 1 : 0;
    }
  } else {
    // The high-school list clamps at 0 and 14 instead of wrapping.
    int32_t ids[15];
    const int n = koukou_runner_order(shown_koukou, ids);
    int p = list_position;
    for (int k = 0; k < n; ++k)
      if (ids[k] == shown_senshu_koukou) p = k;
    if (direction < 0) p = p <= 0 ? 0 : p - 1;
    else p = p >= 14 ? 14 : p + 1;
    list_position = p;
    if (p < n) shown_senshu_koukou = ids[p];
  }
  click_pause();
}

// ---- the tab tests -------------------------------------------------------------------
// Each returns true when the screen must return to game_main_root.

bool koukou_tab_pass(int& list_position) {
  // r is a reference into the table, so the rename and memo edits below write straight into the
  // runner's record.
  const int32_t rid = koukou_runner_safe(shown_senshu_koukou);
  senshu_koukou_rec& r = senshu_koukou_table[rid];
  const bool autom = game_flags[GF_AUTO_MODE] == 1;
  if (click_in_rect(0, 660, 80, 676) == 1 && school_search()) return true;
  // The result is ignored here. A failed key wait inside auto_mode_switch sets game_mode to quit,
  // and runner_screen returns on that at the top of its next pass.
  if (click_in_rect(600, 672, 1023, 688) == 1) auto_mode_switch();
  // The target jumps work only in auto mode and only for valid ids. Returning true lets the screen
  // be entered again with that runner shown.
  if (autom && click_in_rect(610, 702, 1023, 718) == 1 && koukou_runner_ok(game_flags[GF_AUTO_TRAIN_TARGET])) {
    show_koukou_runner(game_flags[GF_AUTO_TRAIN_TARGET]);
    runner_screen_tab = 0;
    click_pause();
    return true;
  }
  if (autom && click_in_rect(610, 732, 1023, 748) == 1 && koukou_runner_ok(game_flags[GF_AUTO_RECRUIT_TARGET])) {
    show_koukou_runner(game_flags[GF_AUTO_RECRUIT_TARGET]);
    runner_screen_tab = 0;
    click_pause();
    return true;
  }
  // History rows are 20 pixels apart: train-together from y 350, recruit from y 490, each checked
  // only where the stored id is a valid runner.
  for (int k = 0; k < 5; ++k) {
    if (koukou_runner_ok(train_together_recent[k]) && click_in_rect(830, 350 + 20 * k, 926, 366 + 20 * k) == 1) {
      show_koukou_runner(train_together_recent[k]);
      click_pause();
      return true;
    }
  }
  for (int k = 0; k < 5; ++k) {
    if (koukou_runner_ok(recruit_recent[k]) && click_in_rect(830, 490 + 20 * k, 1023, 506 + 20 * k) == 1) {
      show_koukou_runner(recruit_recent[k]);
      click_pause();
      return true;
    }
  }
  // The duty button: in auto mode it sets a target; in manual mode it trains with an own-school
  // runner or courts another school's runner. A false result from any of these means the window
  // went away.
  if (click_in_rect(300, 150, 380, 166) == 1) {
    bool ok;
    if (autom) ok = auto_target_button(rid);
    else if (r.koukou_id == player_koukou) ok = train_together_manual(rid);
    else ok = recruit_manual(rid);
    if (!ok) return true;
  }
  if (click_in_rect(0, 70, 160, 86) == 1) {
    koukou_roster_view();
    return true;
  }
  // Jumps to the player's school, its list page and its lowest-id runner, keeping the shown runner
  // when the school has none.
  if (click_in_rect(0, 128, 80, 144) == 1) {
    shown_koukou = player_koukou;
    runner_screen_koukou_page = koukou_safe(player_koukou) / 20;
    int32_t id = lowest_koukou_runner(player_koukou);
    if (id >= 0) shown_senshu_koukou = id;
  }
  if (click_in_rect(550, 30, 694, 54) == 1) {
    click_pause();
    game_screen = SCREEN_SCHOOL;
    return true;
  }
  if (click_in_rect(300, 30, 492, 54) == 1 && !edit_text(r.name, NAME_LEN, text_of(r.name).s, false)) return true;
  if (click_in_rect(300, 204, 348, 220) == 1 && !edit_text(r.memo, MEMO_LEN, text_of(r.name).s, true)) return true;
  if (key_held(DIK_UP) == 1) step_runner(-1, list_position);
  if (key_held(DIK_DOWN) == 1) step_runner(1, list_position);
  // School pages wrap between 0 and 87, twenty schools a page. These arrows test
  // mouse_down_in_rect rather than a click, unlike the university page arrows.
  if (mouse_down_in_rect(0, 104, 32, 120) == 1) {
    runner_screen_koukou_page = runner_screen_koukou_page <= 0 ? 87 : runner_screen_koukou_page - 1;
    click_pause();
  }
  if (mouse_down_in_rect(70, 104, 102, 120) == 1) {
    runner_screen_koukou_page = runner_screen_koukou_page >= 87 ? 0 : runner_screen_koukou_page + 1;
    click_pause();
  }
  // Twenty school rows, 24 pixels apart from y 176. A row past KOUKOU_COUNT is ignored, and the
  // scan stops at the first hit row either way.
  for (int i = 0; i < 20; ++i) {
    if (click_in_rect(0, 176 + 24 * i, 96, 192 + 24 * i) == 1) {
      const int s = runner_screen_koukou_page * 20 + i;
      if (s >= 0 && s < KOUKOU_COUNT) {
        shown_koukou = s;
        int32_t id = lowest_koukou_runner(s);
        if (id >= 0) shown_senshu_koukou = id;
        click_pause();
      }
      break;
    }
  }
  // list_position follows the clicked row even when that row has no runner; the shown runner
  // changes only for a filled row.
  for (int n = 0; n < 15; ++n) {
    if (click_in_rect(112, 128 + 24 * n, 256, 144 + 24 * n) == 1) {
      list_position = n;
      int32_t ids[15];
      if (n < koukou_runner_order(shown_koukou, ids)) shown_senshu_koukou = ids[n];
      click_pause();
      break;
    }
  }
  return false;
}

bool univ_tab_pass(int& list_position) {
  const int32_t uid = univ_runner_safe(shown_senshu_univ);
  senshu_univ_rec& u = senshu_univ_table[uid];
  // The school recorded for this runner in senshu_univ_koukou_era_table; both links below need it
  // to be a valid school.
  const int32_t era_school = senshu_univ_koukou_era_table[uid].koukou_id;
  if (click_in_rect(300, 224, 524, 240) == 1 && koukou_ok(era_school)) {
    shown_koukou = era_school;
    game_screen = SCREEN_SCHOOL;
    school_screen_tab = 0;
    return true;
  }
  if (click_in_rect(550, 224, 742, 240) == 1 && koukou_ok(era_school)) {
    // Shows the card and waits for its back button or a quit. A failed pump ends the whole screen.
    senshu_koukou_card_draw();
    for (;;) {
      if (click_in_rect(10, 30, 90, 46) == 1 || game_mode == MODE_QUIT) break;
      sleep_ms(1);
      if (pump_messages() == -1) {
        game_mode = MODE_QUIT;
        return true;
      }
    }
  }
  if (click_in_rect(0, 70, 160, 86) == 1) {
    univ_roster_view();
    return true;
  }
  if (click_in_rect(550, 30, 694, 54) == 1) {
    click_pause();
    game_screen = SCREEN_SCHOOL;
    return true;
  }
  const bool own = u.univ_id == player_univ;
  // The copy button works only on the player's runners and only while this runner's tokkun_type is
  // 0.
  if (own && tokkun_type[uid] == 0 && click_in_rect(760, 84, 936, 100) == 1) {
    training_copy_to_team(uid);
    clear_frame();
    put_text(400, 400, "所属選手全て同じ練習にしました(Hit Any Key)", color_text(), font16);
    present_frame();
    wait_for_press();
    click_pause();
  }
  if (own) {
    // A result of 1 steps the training forward and 2 steps it back; each step passes through
    // click_pause.
    if (mouse_down_in_rect(550, 84, 726, 100) == 1) {
      click_pause();
      training_cycle_forward(u.training_target, tokkun_type[uid]);
    }
    if (mouse_down_in_rect(550, 84, 726, 100) == 2) {
      click_pause();
      training_cycle_back(u.training_target, tokkun_type[uid]);
    }
  }
  if (click_in_rect(300, 30, 492, 54) == 1 && !edit_text(u.name, NAME_LEN, text_of(u.name).s, false)) return true;
  if (click_in_rect(300, 204, 348, 220) == 1 && !edit_text(u.memo, MEMO_LEN, text_of(u.name).s, true)) return true;
  if (key_held(DIK_UP) == 1) step_runner(-1, list_position);
  if (key_held(DIK_DOWN) == 1) step_runner(1, list_position);
  // University list pages stop at 0 and 1 with no wrap, unlike the school pages.
  if (click_in_rect(0, 104, 32, 120) == 1 && runner_screen_univ_page > 0) {
    --runner_screen_univ_page;
    click_pause();
  }
  if (click_in_rect(70, 104, 102, 120) == 1 && runner_screen_univ_page < 1) {
    ++runner_screen_univ_page;
    click_pause();
  }
  // Unlike the school rows, a university row pauses even when its index is past UNIV_COUNT.
  for (int i = 0; i < 20; ++i) {
    if (click_in_rect(0, 128 + 24 * i, 96, 144 + 24 * i) == 1) {
      const int s = runner_screen_univ_page * 20 + i;
      if (s >= 0 && s < UNIV_COUNT) {
        shown_univ = s;
        int32_t id = lowest_univ_runner(s);
        if (id >= 0) shown_senshu_univ = id;
      }
      click_pause();
      break;
    }
  }
  // Runner pages 0 and 1 hold twenty rows each, covering the 40 list positions.
  if (click_in_rect(122, 104, 154, 120) == 1 && runner_screen_runner_page > 0) {
    --runner_screen_runner_page;
    click_pause();
  }
  if (click_in_rect(192, 104, 224, 120) == 1 && runner_screen_runner_page < 1) {
    ++runner_screen_runner_page;
    click_pause();
  }
  // k combines page and row, for example page 1, row 3 gives position 23. The runner changes only
  // when k is below the team's count.
  for (int n = 0; n < 20; ++n) {
    if (click_in_rect(112, 128 + 24 * n, 256, 144 + 24 * n) == 1) {
      const int k = runner_screen_runner_page * 20 + n;
      list_position = k;
      int32_t ids[40];
      if (k < univ_runner_order(shown_univ, ids)) shown_senshu_univ = ids[k];
      click_pause();
      break;
    }
  }
  return false;
}

}  // namespace

// Flips the mode before showing the notice. A key wait that returns 0 sets game_mode to quit, and
// the function returns false.
bool auto_mode_switch() {
  int32_t& mode = game_flags[GF_AUTO_MODE];
  mode = mode == 0 ? 1 : 0;
  const char* lines[4];
  if (mode == 1) {
    lines[0] = "一緒に練習・熱烈勧誘をオートモードに切り替えました";
    lines[1] = "毎ターン「一緒に練習」「熱烈勧誘」をクリックしなくても自動で勧誘・練習します。";
    lines[2] = "一緒に練習・熱烈勧誘する選手を変更するには、";
  } else {
    lines[0] = "一緒に練習・熱烈勧誘をマニュアルモードに切り替えました";
    lines[1] = "毎ターン「一緒に練習」「熱烈勧誘」をクリックする必要があります。";
    lines[2] = "一緒に練習・熱烈勧誘するには、";
  }
  lines[3] = "練習・勧誘したい選手の選手画面で「一緒に練習」「熱烈勧誘」をクリックしてください。";
  paint_rect(200, 350, 1000, 530, color_panel(), 1);
  for (int i = 0; i < 4; ++i) put_text(210, 360 + 25 * i, lines[i], color_text(), font16);
  put_text(500, 500, "Hit any key or click", color_text(), font16);
  present_frame();
  const bool ok = wait_for_press() != 0;
  if (!ok) game_mode = MODE_QUIT;
  wait_ms(400);
  return ok;
}

// The cycle runs track5000, track10000, road23, then tokkun 1 to 10, then back to track5000 with
// tokkun 0. For example tokkun 10 falls to the last branch and resets. With tokkun 0 and a target
// outside the three, nothing changes.
void training_cycle_forward(int32_t& target, int32_t& tokkun) {
  if (tokkun == 0) {
    if (target == training_target_track5000) target = training_target_track10000;
    else if (target == training_target_track10000) target = training_target_road23;
    else if (target == training_target_road23) tokkun = 1;
  } else if (tokkun >= 1 && tokkun <= 9) {
    ++tokkun;
  } else {
    tokkun = 0;
    target = training_target_track5000;
  }
}

// The reverse cycle: track5000 jumps to tokkun 10 and tokkun 1 returns to road23. Any tokkun
// outside 1..10 also resets to road23.
void training_cycle_back(int32_t& target, int32_t& tokkun) {
  if (tokkun == 0) {
    if (target == training_target_track5000) tokkun = 10;
    else if (target == training_target_track10000) target = training_target_track5000;
    else if (target == training_target_road23) target = training_target_track10000;
  } else if (tokkun >= 2 && tokkun <= 10) {
    --tokkun;
  } else {
    tokkun = 0;
    target = training_target_road23;
  }
}

// Every runner of the player's university, the model included, takes the model's target and has
// tokkun_type cleared to 0.
void training_copy_to_team(int32_t model) {
  const int32_t target = senshu_univ_table[model].training_target;
  for (int32_t id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    if (senshu_univ_table[id].univ_id != player_univ) continue;
    tokkun_type[id] = 0;
    senshu_univ_table[id].training_target = target;
  }
}

namespace {

// Formats the number of rounds and shows it through duty_message, passing on its quit result.
bool round_message(int64_t n) {
  char line[128];
  std::snprintf(line, sizeof line, "実を結ばせるため %lld回特訓します！", static_cast<long long>(n));
  return duty_message(line);
}

// Formats the progress line, with the success text only when grew is set, and shows it for a
// second through duty_progress.
bool attempt_progress(int64_t u, int64_t n, bool grew) {
  char line[128];
  if (grew)
    std::snprintf(line, sizeof line, "%lld/%lld 練習の効果があったようです！", static_cast<long long>(u),
                  static_cast<long long>(n));
  else
    std::snprintf(line, sizeof line, "%lld/%lld", static_cast<long long>(u), static_cast<long long>(n));
  return duty_progress(line);
}

}  // namespace

// Allowed once per turn through train_together_done and only for grades
// train_together_allowed_today accepts. A negative count from train_together_turn is taken as the
// window going away. The function returns false only on a quit.
bool train_together_manual(int32_t id) {
  const senshu_koukou_rec& r = senshu_koukou_table[id];
  if (train_together_done != 0) return duty_message("1ターンに1回、1人しか一緒に練習できませんm(__)m");
  if (!train_together_allowed_today(r.grade))
    return duty_message("卒業記念に3年生と一緒に練習しましょう！");
  const int32_t grown = train_together_turn(id, {round_message, attempt_progress, nullptr});
  if (grown < 0) {
    game_mode = MODE_QUIT;
    return false;
  }
  if (grown == 0) return duty_message("今回は効果がなかったですが、地道な努力が実を結びます");
  char line[128];
  std::snprintf(line, sizeof line, "%d回成長しました！！", grown);
  return duty_message(line);
}

bool recruit_manual(int32_t id) {
  senshu_koukou_rec& r = senshu_koukou_table[id];
  if (recruit_done != 0) return duty_message("1ターンに1回、1人しか熱烈勧誘できませんm(__)m");
  if (r.grade >= 3 || r.grade <= 0) return duty_message("2年生以下にしか熱烈勧誘できませんm(__)m");
  // When rand_upto(99) gives 0, g is 20 plus rand_upto(10); otherwise it is rand_upto(2). Any g of
  // 3 or more gets the last line.
  const int32_t g = rand_upto(99) == 0 ? rand_upto(10) + 20 : rand_upto(2);
  const char* line = g == 0   ? "今回はあまり話を聞いていないようでした"
                     : g == 1 ? "ある程度興味を持ってくれたようです"
                     : g == 2 ? "熱心に話を聞いてくれました！"
                              : "とても仲良くなれました！！！";
  // The runner enters the recruit history before his friendship is raised. Friendship is capped at
  // 100, and recruit_done blocks a second courting in the same turn.
  push_recent(recruit_recent, id);
  r.friendship += g;
  if (r.friendship > 100) r.friendship = 100;
  recruit_done = 1;
  return duty_message(line);
}

void runner_screen() {
  // list_position is local, so it starts at 0 on each entry to the screen.
  int list_position = 0;
  runner_screen_draw();
  screen_entry_handshake();
  for (;;) {
    // The screen is redrawn on every pass, so changes made by the tab passes show on the next
    // loop.
    runner_screen_draw();
    if (game_mode == MODE_QUIT) return;
    if (click_in_rect(730, 0, 794, 16) == 1) {
      coach_career_view();
      click_pause();
    }
    if (top_bar_exit(TOP_BAR_RUNNER)) return;
    if (game_flags[GF_SANDBOX_MODE] == 1 && click_in_rect(430, 0, 510, 16) == 1) {
      if (runner_screen_tab == 0) sandbox_edit_koukou_runner();
      else sandbox_edit_univ_runner();
    }
    // Both tab buttons set the school screen's tab as well, so the school screen opens on the same
    // kind of school.
    if (click_in_rect(0, 50, 32, 66) == 1) {
      runner_screen_tab = 0;
      school_screen_tab = 0;
    }
    if (click_in_rect(40, 50, 72, 66) == 1) {
      runner_screen_tab = 1;
      school_screen_tab = 1;
    }
    if (click_in_rect(930, 180, 1010, 196) == 1) {
      if (runner_screen_tab == 0) runner_chronology_view(koukou_runner_safe(shown_senshu_koukou), 0);
      else runner_chronology_view(univ_runner_safe(shown_senshu_univ), 1);
    }
    // Only the active tab's pass runs. A true result returns control to game_main_root.
    if (runner_screen_tab == 0 && koukou_tab_pass(list_position)) return;
    if (runner_screen_tab == 1 && univ_tab_pass(list_position)) return;
    sleep_ms(1);
    if (pump_messages() == -1) {
      game_mode = MODE_QUIT;
      return;
    }
  }
}
