// The previous-races menu (前回大会): the previous edition of each race kind
// that keeps a last.dat, from the turn its first edition has been run, the
// three chronicles, and the pickers of the high-school qualifiers' areas.
#include <cstdio>

#include "frame/input.h"
#include "kit/kit.h"
#include "koukou_replay/koukou_last_race.h"
#include "records/text_line_viewer.h"
#include "screens/hub_extras.h"
#include "screens/news.h"
#include "season/event_routines.h"
#include "univ_replay/last_race_univ.h"
#include "world/world_tables.h"

// Also defined (weakly) by the recruiting event that opens the menu.
int32_t scouting_return = 0;

namespace {

enum race_entry_kind : int { ENTRY_PLAIN = 0, ENTRY_PREFECTURE, ENTRY_REGION };

struct race_entry {
  const char* text;
  int y;
  int year, month, day;  // available from this turn on
  int x2;                // right edge of the click box
  race_entry_kind kind;
  void (*open)();
};

const race_entry kEntries[10] = {
    {"前回学生ハーフ", 80, 2, 3, 15, 528, ENTRY_PLAIN, half03_last_race},
    {"前回10月駅伝", 170, 1, 10, 15, 528, ENTRY_PLAIN, ekiden10_last_race},
    {"前回11月駅伝予選", 200, 1, 6, 25, 528, ENTRY_PLAIN, yosen11_last_race},
    {"前回11月駅伝", 230, 1, 11, 15, 528, ENTRY_PLAIN, ekiden11_last_race},
    {"前回正月駅伝予選", 260, 1, 10, 25, 528, ENTRY_PLAIN, yosen01_last_race},
    {"前回正月駅伝", 290, 2, 1, 15, 528, ENTRY_PLAIN, ekiden01_last_race},
    {"前回高校駅伝都道府県予選", 350, 1, 11, 5, 608, ENTRY_PREFECTURE, nullptr},
    {"前回高校駅伝地区大会", 380, 1, 12, 5, 608, ENTRY_REGION, nullptr},
    {"前回全国高校駅伝", 410, 2, 1, 5, 528, ENTRY_PLAIN, ekidenkoukou_last_race},
    {"前回春の高校居間駅伝", 440, 2, 3, 25, 528, ENTRY_PLAIN, ekidenima_last_race},
};

bool date_reached(int year, int month, int day) {
  if (game_year != year) return game_year > year;
  if (game_month != month) return game_month > month;
  return game_day >= day;
}

// A NUL-terminated copy of an area name.
struct area_name {
  char s[NAME_LEN];
  explicit area_name(const area_rec& a) {
    for (int i = 0; i < NAME_LEN; ++i) s[i] = a.name[i];
    s[NAME_LEN - 1] = '\0';
  }
};

// The picker of one area: names at x / y as `place` gives them, a 128 x 16
// box each. Returns the area clicked, or -1 when the window went away.
int area_picker(const char* heading, const area_rec* areas, int count, void (*place)(int, int&, int&)) {
  clear_frame();
  put_text(0, 0, heading, color_text(), font16);
  for (int a = 0; a < count; ++a) {
    int x, y;
    place(a, x, y);
    put_text_fmt(x, y, color_link(), font16, "%s", area_name(areas[a]).s);
  }
  present_frame();
  for (;;) {
    for (int a = 0; a < count; ++a) {
      int x, y;
      place(a, x, y);
      if (click_in_rect(x, y, x + 128, y + 16) == 1) return a;
    }
    if (window_gone()) return -1;
    if (!screen_idle()) return -1;
  }
}

void prefecture_place(int p, int& x, int& y) {
  x = p < 25 ? 200 : 400;
  y = 30 + 25 * (p < 25 ? p : p - 25);
}

void region_place(int r, int& x, int& y) {
  x = 200;
  y = 30 + 25 * r;
}

// Opens race entry i (available); false when the window went away in a picker.
bool open_entry(int i) {
  const race_entry& e = kEntries[i];
  if (e.kind == ENTRY_PREFECTURE) {
    int p = area_picker("表示したい都道府県名をクリックしてください", todoufuken_table, TODOUFUKEN_COUNT,
                        prefecture_place);
    if (p < 0) return false;
    yosenkoukou_last_race(p);
  } else if (e.kind == ENTRY_REGION) {
    int r = area_picker("表示したい地区大会名をクリックしてください", tiku_table, TIKU_COUNT, region_place);
    if (r < 0) return false;
    tikutaikai_last_race(r);
  } else {
    e.open();
  }
  click_pause();
  return true;
}

}  // namespace

// ---- the menu --------------------------------------------------------------------------

bool last_race_entry_available(int i) {
  if (i < 0 || i >= 10) return false;
  return date_reached(kEntries[i].year, kEntries[i].month, kEntries[i].day);
}

void last_race_menu_draw() {
  clear_frame();
  const char* part = game_day == 5 ? "上旬" : game_day == 15 ? "中旬" : "下旬";
  put_text_fmt(0, 30, color_text(), font16, "%d年%d月%s", game_year, game_month, part);
  put_text(128, 30, weather_label(weather_class), color_text(), font16);
  put_text(180, 30, wind_label(wind_class), color_text(), font16);
  if (scouting_return == 1) put_text(0, 0, "選手獲得画面に戻る", color_link(), font16);
  else draw_top_bar(TOP_BAR_LAST_RACE);
  for (int i = 0; i < 10; ++i)
    put_text(400, kEntries[i].y, kEntries[i].text, last_race_entry_available(i) ? color_link() : color_text(), font16);
  put_text(800, 170, "大学駅伝年表", color_link(), font16);
  put_text(800, 410, "高校駅伝年表", color_link(), font16);
  put_text(800, 600, "大学対校戦年表", color_link(), font16);
  present_frame();
}

void last_race_menu() {
  last_race_menu_draw();
  screen_entry_handshake();
  for (;;) {
    last_race_menu_draw();
    if (window_gone()) return;
    if (click_in_rect(800, 410, 912, 426) == 1) ekiden_chronology_view(0);
    if (click_in_rect(800, 170, 912, 186) == 1) ekiden_chronology_view(1);
    if (click_in_rect(800, 600, 928, 616) == 1) intercollege_chronology_view();
    for (int i = 0; i < 10; ++i) {
      if (!last_race_entry_available(i)) continue;
      const race_entry& e = kEntries[i];
      if (click_in_rect(400, e.y, e.x2, e.y + 16) == 1 && !open_entry(i)) return;
    }
    if (scouting_return == 1) {
      if (click_in_rect(0, 0, 160, 16) == 1) return;
    } else {
      if (click_in_rect(730, 0, 794, 16) == 1) {
        coach_career_view();
        click_pause();
      }
      if (top_bar_exit(TOP_BAR_LAST_RACE)) return;
      if (window_gone()) return;
    }
    if (!screen_idle()) return;
  }
}
