// The summer camp of 5 August: every university camps 40 days with the camp
// facility, else 30, with all its runners; the player chooses his days and
// his participants on a roster page within his funds. The turn applies the
// camp (camp_growth) once this entry routine has returned normally.
#include <algorithm>
#include <cstdio>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "season/school_year.h"
#include "world/time_model.h"
#include "world/world_tables.h"


namespace {

// The roster of the player's university in the camp list's order.
int32_t camp_rows[SENSHU_PER_UNIV];
int camp_row_count = 0;

// Sort keys of the camp list's column headers (a subset of the roster
// screen's): 0 grade (seniors first), 1 5000 m, 2 10000 m, 3 half.
struct camp_column {
  const char* label;
  int x;
  int key;
};
constexpr camp_column kColumns[] = {{"学年", 210, 0}, {"5000m", 260, 1}, {"10000m", 350, 2}, {"ハーフ", 440, 3}};

int32_t shown_time(const senshu_univ_rec& r, int column) {
  const bool latest = best_or_latest == 1;
  switch (column) {
    case 1: return latest ? r.latest_5000 : r.best_5000;
    case 2: return latest ? r.latest_10000 : r.best_10000;
    default: return latest ? r.latest_half : r.best_half;
  }
}

void build_rows() {
  camp_row_count = 0;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (senshu_univ_table[id].univ_id == player_univ && senshu_univ_table[id].grade >= 1 &&
        camp_row_count < SENSHU_PER_UNIV)
      camp_rows[camp_row_count++] = id;
  const int key = std::clamp(roster_sort_key, 0, 3);
  std::stable_sort(camp_rows, camp_rows + camp_row_count, [key](int32_t a, int32_t b) {
    const senshu_univ_rec &ra = senshu_univ_table[a], &rb = senshu_univ_table[b];
    if (key == 0) return ra.grade > rb.grade;
    return shown_time(ra, key) < shown_time(rb, key);
  });
}

int rows_shown() { return roster_twenty_rows == 1 ? 20 : 40; }
int row_y(int i) { return roster_twenty_rows == 1 ? 50 + 30 * i : 50 + 18 * i; }
int first_row() { return roster_twenty_rows == 1 ? 20 * std::clamp(roster_page, 0, 1) : 0; }

int participants() {
  int c = 0;
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.univ_id == player_univ && r.grade >= 1 && r.camp_flag == 1) ++c;
  return c;
}

bool injured_participant() {
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.univ_id == player_univ && r.grade >= 1 && r.camp_flag == 1 && r.injured != 0) return true;
  return false;
}

void set_all(int32_t flag) {
  for (senshu_univ_rec& r : senshu_univ_table)
    if (r.univ_id == player_univ) r.camp_flag = flag;
}

// Asks the player's days; false when the window went away.
bool ask_days(const char* format) {
  univ_rec& t = univ_table[player_univ];
  const int max = facility_table[FACILITY_GASSHUKUJO].owned[player_univ] == 1 ? 40 : 30;
  clear_frame();
  put_text_fmt(0, 200, color_text(), font16, format, max);
  put_text(0, 230, "後ほど参加者を決定しますが、人数×日数分の費用が必要です。", color_text(), font16);
  put_text_fmt(0, 260, color_text(), font16, "現在の資金残高は %d です。", t.funds);
  present_frame();
  int how = ENTRY_TYPING;
  const int days = prompt_number(100, 290, max, 0, 0, &how);
  if (how != ENTRY_ENTERED || !school_year_enter_up()) {
    game_mode = MODE_QUIT;
    return false;
  }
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
  if (injured_participant()) return any_key_page("怪我をしている選手は参加できません。", 0, nullptr) ? CONFIRM_BACK : CONFIRM_GONE;
  const int64_t c = participants();
  const int64_t cost = c * t.camp_days;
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
    if (click_in_rect(400, 400, 528, 416) == 1)
      return ask_days("夏合宿の日数を決めてください（0～%d）") ? CONFIRM_BACK : CONFIRM_GONE;
    if (!screen_idle()) return CONFIRM_GONE;
  }
}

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
    shown_univ = senshu_univ_table[std::clamp(shown_senshu_univ, 0, SENSHU_UNIV_COUNT - 1)].univ_id;
    shown_koukou = senshu_koukou_table[std::clamp(shown_senshu_koukou, 0, SENSHU_KOUKOU_COUNT - 1)].koukou_id;
  }
  game_screen = screen;
  game_mode = MODE_RUNNING;
}

}  // namespace

void summer_camp_roster_draw() {
  build_rows();
  clear_frame();
  for (const bar_label& b : kBar) put_text(b.x, 0, b.text, color_link(), font16);
  put_text(890, 0, "大会へ進む＞＞", color_link(), font16);
  put_text(435, 0, roster_twenty_rows == 1 ? "40人表示へ" : "20人表示へ", color_link(), font16);
  put_text(0, 17, "全て参加", color_link(), font12);
  put_text(70, 17, "全て不参加", color_link(), font12);
  put_text(600, 17, "best表示", best_or_latest == 0 ? color_text() : color_link(), font12);
  put_text(680, 17, "直近表示", best_or_latest == 1 ? color_text() : color_link(), font12);
  for (const camp_column& c : kColumns)
    put_text(c.x, 34, c.label, roster_sort_key == c.key ? color_text() : color_link(), font12);
  std::fill(list_row_ids, list_row_ids + 40, -1);
  int drawn_in = 0;
  const int first = first_row();
  for (int i = 0; i < rows_shown() && first + i < camp_row_count; ++i) {
    const int id = camp_rows[first + i];
    const senshu_univ_rec& r = senshu_univ_table[id];
    const int y = row_y(i);
    list_row_ids[i] = id;
    if (r.camp_flag == 1) ++drawn_in;
    put_text(2, y, r.camp_flag == 1 ? "参加" : "不参加", color_link(), font16);
    put_text(70, y, r.name, color_link(), font16);
    put_text_fmt(210, y, color_text(), font16, "%d年", r.grade);
    for (int col = 1; col <= 3; ++col) {
      const int32_t t = shown_time(r, col);
      put_text_fmt(kColumns[col].x, y, color_text(), font16, "%d分%02d秒", t / 60, t % 60);
    }
    put_text_fmt(540, y, color_text(), font16, "%s%s", rank_letter(r.speed_rank), rank_letter(r.stamina_rank));
    if (r.injured != 0) put_text(580, y, "怪我", color_error(), font16);
    put_text_fmt(630, y, color_text(), font16, "疲労%3d", r.fatigue);
  }
  if (roster_twenty_rows == 1) {
    put_text_fmt(600, 670, color_text(), font16, "↑↓で頁切替 %d頁目", roster_page + 1);
    put_text_fmt(10, 670, color_text(), font16, "%d人選択済", participants());
  } else {
    put_text_fmt(0, 30, color_text(), font16, "夏合宿参加申込%d人", drawn_in);
  }
  present_frame();
}

void summer_camp() {
  const bool player_chooses = vacation_active != 1 && game_flags[GF_NO_UNIV_COACHING] == 0;
  if (entry_screen_open == 0) {
    for (int u = 0; u < UNIV_COUNT; ++u)
      univ_table[u].camp_days = facility_table[FACILITY_GASSHUKUJO].owned[u] == 1 ? 40 : 30;
    if (player_chooses && !ask_days("大学の夏合宿の日数を決めてください（0～%d）")) return;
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
      if (c == CONFIRM_ACCEPTED) return;
      if (c == CONFIRM_GONE) return;
      redraw = true;
    } else if (click_in_rect(0, 17, 60, 29) == 1) {
      set_all(1);
      redraw = true;
    } else if (click_in_rect(70, 17, 130, 29) == 1) {
      set_all(0);
      redraw = true;
    } else if (click_in_rect(600, 17, 648, 29) == 1) {
      best_or_latest = 0;
      redraw = true;
    } else if (click_in_rect(680, 17, 728, 29) == 1) {
      best_or_latest = 1;
      redraw = true;
    } else if (click_in_rect(435, 0, 531, 16) == 1) {
      roster_twenty_rows = roster_twenty_rows == 1 ? 0 : 1;
      redraw = true;
    } else if (roster_twenty_rows == 1 && (key_pressed(DIK_UP) == 1 || key_pressed(DIK_DOWN) == 1)) {
      roster_page = roster_page == 0 ? 1 : 0;
      redraw = true;
    } else {
      for (const camp_column& c : kColumns)
        if (click_in_rect(c.x, 34, c.x + text_width(c.label, font12), 46) == 1) {
          roster_sort_key = c.key;
          redraw = true;
        }
      for (int i = 0; i < rows_shown() && !redraw; ++i) {
        if (list_row_ids[i] < 0) continue;
        if (mouse_down_in_rect(2, row_y(i), 50, row_y(i) + 16) != 0) {
          int32_t& flag = senshu_univ_table[list_row_ids[i]].camp_flag;
          flag = flag == 1 ? 0 : 1;
          redraw = true;
        }
      }
      for (int i = 0; i < rows_shown() && !redraw; ++i) {
        if (list_row_ids[i] < 0) continue;
        if (click_in_rect(70, row_y(i), 198, row_y(i) + 16) == 1) {
          shown_senshu_univ = list_row_ids[i];
          shown_univ = senshu_univ_table[list_row_ids[i]].univ_id;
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
