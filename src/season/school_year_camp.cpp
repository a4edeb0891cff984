// The summer camp of 5 August: every university camps 40 days with the camp
// facility, else 30, with all its runners; the player chooses his days and
// his participants on a roster page within his funds. The turn applies the
// camp (camp_growth) once this entry routine has returned normally.
#include <algorithm>
#include <cstdio>

#include "frame/input.h"
#include "frame/runner_list.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "season/school_year.h"
#include "world/time_model.h"
#include "world/world_tables.h"


namespace {

// Counts the player's runners of grade 1 or above whose camp_flag is 1. This is the head count
// that confirm multiplies by the days to get the cost, and that the twenty-row roster shows as its
// total.
int participants() {
  int c = 0;
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.univ_id == player_univ && r.grade >= 1 && r.camp_flag == 1) ++c;
  return c;
}

// Uses the same filter as participants, so an injured runner outside the head count never blocks
// the camp.
bool injured_participant() {
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.univ_id == player_univ && r.grade >= 1 && r.camp_flag == 1 && r.injured != 0) return true;
  return false;
}

// Unlike participants, this touches every runner of the player's university, whatever the grade.
void set_all(int32_t flag) {
  for (senshu_univ_rec& r : senshu_univ_table)
    if (r.univ_id == player_univ) r.camp_flag = flag;
}

// Asks the player's days; false when the window went away.
bool ask_days(const char* format) {
  univ_rec& t = univ_table[player_univ];
  // The day limit matches the default that summer_camp gives every university: 40 with the camp
  // facility, 30 without.
  const int max = facility_table[FACILITY_GASSHUKUJO].owned[player_univ] == 1 ? 40 : 30;
  clear_frame();
  put_text_fmt(0, 200, color_text(), font16, format, max);
  put_text(0, 230, "後ほど参加者を決定しますが、人数×日数分の費用が必要です。", color_text(), font16);
  put_text_fmt(0, 260, color_text(), font16, "現在の資金残高は %d です。", t.funds);
  present_frame();
  int how = ENTRY_TYPING;
  const int days = prompt_number(100, 290, max, 0, 0, &how);
  // Any ending other than Enter quits and leaves camp_days unchanged. So does the window going
  // away while Enter is still held.
  if (how != ENTRY_ENTERED || !school_year_enter_up()) {
    game_mode = MODE_QUIT;
    return false;
  }
  // Held within 0..max, so an entry of 45 with a limit of 30 is stored as 30.
  t.camp_days = std::clamp(days, 0, max);
  return true;
}

// A cleared page with the lines and "Hit Any Key"; false when the window went away.
bool any_key_page(const char* line1, int x2, const char* line2) {
  clear_frame();
  put_text(200, 200, line1, color_text(), font16);
  if (line2) put_text(x2, 300, line2, color_text(), font16);
  put_text(200, 400, "Hit Any Key", color_text(), font16);
  present_frame();
  if (wait_for_press() == 0) {
    game_mode = MODE_QUIT;
    return false;
  }
  return true;
}

enum confirm_result { CONFIRM_BACK, CONFIRM_ACCEPTED, CONFIRM_GONE };

confirm_result confirm() {
  const univ_rec& t = univ_table[player_univ];
  // Injuries are checked before money. After the notice the player is back on the roster, and the
  // funds are not looked at.
  if (injured_participant()) return any_key_page("怪我をしている選手は参加できません。", 0, nullptr) ? CONFIRM_BACK : CONFIRM_GONE;
  // The count is 64-bit, so the product is computed in 64 bits; for example, 25 participants × 30
  // days costs 750.
  const int64_t c = participants();
  const int64_t cost = c * t.camp_days;
  // Strictly less, so funds exactly equal to the cost are accepted.
  if (t.funds < cost) {
    char line[160];
    std::snprintf(line, sizeof line, "資金残高%dに対して%lld人×%d日=%lldの費用になっています。", t.funds,
                  static_cast<long long>(c), t.camp_days, static_cast<long long>(cost));
    return any_key_page("資金残高不足です。", 0, line) ? CONFIRM_BACK : CONFIRM_GONE;
  }
  clear_frame();
  put_text_fmt(100, 100, color_text(), font16, "%lld人が%d日間の合宿に参加することでよろしいでしょうか？",
               static_cast<long long>(c), t.camp_days);
  put_text(400, 200, "はい(ENTER)", color_link(), font16);
  put_text(400, 400, "いいえ", color_link(), font16);
  present_frame();
  for (;;) {
    if (click_in_rect(400, 200, 496, 216) == 1 || key_pressed(DIK_RETURN) == 1) return CONFIRM_ACCEPTED;
    // "いいえ" asks the days again and then reports BACK, so the roster is redrawn and the new days
    // apply at the next confirm.
    if (click_in_rect(400, 400, 528, 416) == 1)
      return ask_days("夏合宿の日数を決めてください（0～%d）") ? CONFIRM_BACK : CONFIRM_GONE;
    if (!screen_idle()) return CONFIRM_GONE;
  }
}

// The x positions serve both for drawing the top bar and for the label_clicked hit tests in
// summer_camp.
struct bar_label {
  const char* text;
  int x;
  int screen;
};
constexpr bar_label kBar[] = {{"MENU", 0, SCREEN_MENU},           {"選手画面", 50, SCREEN_RUNNER},
                              {"学校画面", 130, SCREEN_SCHOOL},    {"前回大会", 210, SCREEN_LAST_RACE},
                              {"記録画面", 290, SCREEN_RECORDS}};

void leave_for(int screen) {
  if (screen == SCREEN_RUNNER) {
    // Both ids are clamped into their tables before indexing, so an out-of-range shown index still
    // picks an existing runner.
    shown_univ = senshu_univ_table[std::clamp(shown_senshu_univ, 0, SENSHU_UNIV_COUNT - 1)].univ_id;
    shown_koukou = senshu_koukou_table[std::clamp(shown_senshu_koukou, 0, SENSHU_KOUKOU_COUNT - 1)].koukou_id;
  }
  game_screen = screen;
  game_mode = MODE_RUNNING;
}

}  // namespace

void summer_camp_roster_draw() {
  clear_frame();
  roster_detail::univ_list_draw(player_univ);
  for (const bar_label& b : kBar) put_text(b.x, 0, b.text, color_link(), font16);
  put_text(890, 0, "大会へ進む＞＞", color_link(), font16);
  put_text(0, 17, "全て参加", color_link(), font12);
  put_text(70, 17, "全て不参加", color_link(), font12);
  int drawn_in = 0;
  for (int r = 0; r < roster_detail::univ_list_rows_on_page(); ++r) {
    const int32_t id = roster_detail::univ_list_row_runner(r);
    if (id < 0) continue;
    const bool in = senshu_univ_table[id].camp_flag == 1;
    // Counts only the rows on the current page.
    drawn_in += in;
    put_text(2, roster_detail::univ_list_row_y(r), in ? "参加" : "不参加", color_link(), font16);
  }
  // The twenty-row layout shows the count over the whole roster; the other layout shows only this
  // page's count.
  if (roster_twenty_rows == 1)
    put_text_fmt(10, 670, color_text(), font16, "%d人選択済", participants());
  else
    put_text_fmt(0, 30, color_text(), font16, "夏合宿参加申込%d人", drawn_in);
  present_frame();
}

void summer_camp() {
  // When the player does not choose, every university camps its default days with all of its
  // runners.
  const bool player_chooses = vacation_active != 1 && game_flags[GF_NO_UNIV_COACHING] == 0;
  // Once entry_screen_open is 1, a later entry skips the defaults, the days question and the flag
  // reset. Choices made before leaving for another screen therefore persist.
  if (entry_screen_open == 0) {
    for (int u = 0; u < UNIV_COUNT; ++u)
      univ_table[u].camp_days = facility_table[FACILITY_GASSHUKUJO].owned[u] == 1 ? 40 : 30;
    // Returns before entry_screen_open is set, so the next entry starts over.
    if (player_chooses && !ask_days("大学の夏合宿の日数を決めてください（0～%d）")) return;
    // Every runner of every university is flagged first; the player's runners are then cleared, so
    // he opts them in one by one.
    for (senshu_univ_rec& r : senshu_univ_table) r.camp_flag = 1;
    if (player_chooses) set_all(0);
    entry_screen_open = 1;
  }
  if (!player_chooses) return;

  summer_camp_roster_draw();
  screen_entry_handshake();
  for (;;) {
    if (game_mode == MODE_QUIT) return;
    bool redraw = false;
    for (const bar_label& b : kBar)
      if (label_clicked(b.x, 0, b.text) == 1) {
        click_pause();
        leave_for(b.screen);
        return;
      }
    if (click_in_rect(890, 0, 1023, 16) == 1 || key_pressed(DIK_RETURN) == 1) {
      const confirm_result c = confirm();
      // Both an accepted camp and a lost window end the routine; only BACK stays on the roster.
      if (c == CONFIRM_ACCEPTED) return;
      if (c == CONFIRM_GONE) return;
      redraw = true;
    } else if (click_in_rect(0, 17, 60, 29) == 1) {
      set_all(1);
      redraw = true;
    } else if (click_in_rect(70, 17, 130, 29) == 1) {
      set_all(0);
      redraw = true;
    } else if (roster_detail::univ_list_controls(summer_camp_roster_draw)) {
      // redrawn and paused by the list
    } else {
      // Toggles in the left column react to the button being held down. The loop stops after the
      // first row it toggles.
      for (int r = 0; r < roster_detail::univ_list_rows_on_page() && !redraw; ++r) {
        const int32_t id = roster_detail::univ_list_row_runner(r);
        const int y = roster_detail::univ_list_row_y(r);
        if (id >= 0 && mouse_down_in_rect(2, y, 50, y + 16) != 0) {
          int32_t& flag = senshu_univ_table[id].camp_flag;
          flag = flag == 1 ? 0 : 1;
          redraw = true;
        }
      }
      // Runs only when nothing was toggled. It opens the runner screen at tab 1 for that runner
      // and leaves entry_screen_open set.
      for (int r = 0; r < roster_detail::univ_list_rows_on_page() && !redraw; ++r) {
        const int32_t id = roster_detail::univ_list_row_runner(r);
        const int y = roster_detail::univ_list_row_y(r);
        if (id >= 0 && click_in_rect(70, y, 198, y + 16) == 1) {
          shown_senshu_univ = id;
          shown_univ = senshu_univ_table[id].univ_id;
          runner_screen_tab = 1;
          game_screen = SCREEN_RUNNER;
          game_mode = MODE_RUNNING;
          return;
        }
      }
    }
    if (redraw) {
      summer_camp_roster_draw();
      click_pause();
    }
    if (!screen_idle()) return;
  }
}
