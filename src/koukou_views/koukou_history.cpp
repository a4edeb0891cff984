// The high-school ekiden history pages, one family over the relay descriptors:
// the kind picks the record group of the school, the area (prefecture, region
// or none), the area's record entry, the history files and the 7 or 6 stage
// rows; the texts below are the only thing each meet has of its own.
#include "koukou_views/koukou_history.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "world/world.h"

namespace {

enum history_area : int { AREA_NONE, AREA_TODOUFUKEN, AREA_TIKU };

// What each meet has of its own, by koukou_ekiden_kind.
struct history_kind {
  const koukou_relay_desc* relay;
  history_area area;
  const char* meet;         // the meet's name (%s: the area's name)
  const char* summary;      // page 2 title: year, meet, school
  int summary_x;
  const char* top10;        // all-time stage page title (%d: stage); nullptr: none
  int32_t first_edition;    // the first date (yyyymmdd with year 0 = game_year) with data
};
const history_kind kKinds[4] = {
    {&koukou_relay_yosenkoukou, AREA_TODOUFUKEN, "高校駅伝%s予選", "%d年%s  %s 結果概要", 200, nullptr, 11105},
    {&koukou_relay_ekidenkoukou, AREA_NONE, "全国高校駅伝", "%d年%s　%s 結果概要", 300, "年末駅伝　%d区歴代10傑",
     20105},
    {&koukou_relay_tikutaikai, AREA_TIKU, "高校駅伝%s地区大会", "%d年%s  %s 結果概要", 200, nullptr, 11205},
    {&koukou_relay_ekidenima, AREA_NONE, "居間駅伝", "%d年春の高校%s　%s 結果概要", 200, "居間駅伝　%d区歴代10傑",
     20316},
};

// ---- small pieces --------------------------------------------------------------------


const history_kind* kind_of(int32_t kind) { return kind >= 0 && kind < 4 ? &kKinds[kind] : nullptr; }

int32_t school_safe(int32_t id) { return id >= 0 && id < KOUKOU_COUNT ? id : 0; }
int32_t todoufuken_of(int32_t school) {
  const int32_t p = koukou_table[school_safe(school)].todoufuken_id;
  return p >= 0 && p < TODOUFUKEN_COUNT ? p : 0;
}
int32_t tiku_of_todoufuken(int32_t p) {
  const int32_t t = todoufuken_table[p].tiku_id;
  return t >= 0 && t < TIKU_COUNT ? t : 0;
}

// A NUL-terminated copy of a name field (a full field without its NUL is cut
// at its last byte: files and saves are not trusted to end their names).
struct name_text {
  char s[NAME_LEN];
  explicit name_text(const char (&f)[NAME_LEN]) {
    std::memcpy(s, f, NAME_LEN);
    s[NAME_LEN - 1] = '\0';
  }
};

// A stored time in seconds cut to whole seconds (a damaged value shows 0).
int whole_seconds(double t) {
  if (!(t > INT_MIN && t < INT_MAX)) return 0;
  return static_cast<int>(t);
}
// A 0-based place shown 1-based (wrapping, never overflowing, on a damaged value).
int one_based(int32_t p) { return static_cast<int32_t>(static_cast<uint32_t>(p) + 1u); }

void put_hms(int x, int y, const char* format, int t, int color = color_text()) {
  put_text_fmt(x, y, color, font16, format, t / 3600, (t % 3600) / 60, t % 60);
}

// The area of the school for the kind: its record and the index of its files.
struct school_area {
  const area_rec* rec;  // nullptr for the national and spring meets
  int32_t index;        // prefecture or region; 0 without an area
};
school_area area_of(const history_kind& k, int32_t school) {
  const int32_t p = todoufuken_of(school);
  if (k.area == AREA_TODOUFUKEN) return {&todoufuken_table[p], p};
  if (k.area == AREA_TIKU) {
    const int32_t t = tiku_of_todoufuken(p);
    return {&tiku_table[t], t};
  }
  return {nullptr, 0};
}

// Does school s belong to the area's field?
bool in_area(const history_kind& k, int32_t index, int32_t s) {
  if (k.area == AREA_NONE) return true;
  const int32_t p = koukou_table[s].todoufuken_id;
  if (p < 0 || p >= TODOUFUKEN_COUNT) return false;
  return k.area == AREA_TODOUFUKEN ? p == index : todoufuken_table[p].tiku_id == index;
}

struct meet_name {
  char s[64];
};
meet_name meet_name_of(const history_kind& k, const school_area& a) {
  meet_name m;
  std::snprintf(m.s, sizeof m.s, k.meet, a.rec ? name_text(a.rec->name).s : "");
  return m;
}

void page_start() {
  clear_frame();
  draw_back_button();
}

// A cleared page with the message and "Hit Any Key" (drawn, not yet waited on).
void message_page_draw(const char* message) {
  clear_frame();
  put_text(400, 300, message, color_text(), font16);
  put_text(400, 500, "Hit Any Key", color_text(), font16);
  present_frame();
}
void wait_any_press() {
  if (wait_for_press() == 0) game_mode = MODE_QUIT;
}
void message_page(const char* message) {
  message_page_draw(message);
  wait_any_press();
}
const char* const kNoData = "データがありません";

// Values read from the history files, checked before they are drawn: a file
// cut or overwritten at the right size must not show grades like 536870915.
bool year_ok(int32_t y) { return y >= 1 && y <= game_year; }
bool grade_ok(int32_t g) { return g >= 1 && g <= 3; }
bool place_ok(int32_t p) { return p >= 0 && p < KOUKOU_COUNT; }
bool time_ok(double t) { return std::isfinite(t) && t >= 0.0 && t < 360000.0; }

// The history file of the kind (file: one of the relay's file patterns).
struct file_path {
  char s[128];
};
file_path history_file(const history_kind& k, const char* file, int32_t index) {
  file_path p;
  koukou_history_path(*k.relay, file, index, p.s, sizeof p.s);
  return p;
}

// "データがありません", and the file named when the edition it keeps has run
// (path nullptr: nothing was ever written).
void no_data_draw(const char* path) {
  clear_frame();
  put_text(400, 300, kNoData, color_text(), font16);
  if (path) put_text_fmt(400, 330, color_text(), font16, "%sが見つからないか壊れています", path);
  put_text(400, 500, "Hit Any Key", color_text(), font16);
  present_frame();
}

// One note under a page whose rows failed their checks.
void left_out_note(int x, int y, const char* path, int rows) {
  if (rows > 0)
    put_text_fmt(x, y, color_text(), font16, "※%sの%d行は値が壊れているため表示していません", path, rows);
}

// The page is drawn; until 戻る is clicked or the window goes.
void modal_page_loop() {
  screen_entry_handshake();
  while (!window_gone()) {
    if (back_button_clicked()) return;
    if (!screen_idle()) return;
  }
}

// A page of the shown school as a modal page (the school's and the meet's records).
void shown_school_page(void (*draw)(int32_t koukou, int32_t kind), int32_t kind) {
  draw(shown_koukou, kind);
  modal_page_loop();
}

// One record row of pages 1 and 4.
struct record_row {
  int32_t time, year;
  const char (*runner)[NAME_LEN];
  const char (*school)[NAME_LEN];  // nullptr on the school's own page
  int32_t grade;
};
void draw_record_row(int k, const record_row& r) {
  const int y = 140 + 30 * (k - 1), grey = color_text();
  put_text_fmt(100, y, grey, font16, "%2d区", k);
  if (record_never_set(r.year, r.time)) return;  // no record on this stage yet: an empty row
  put_text_fmt(150, y, grey, font16, "%2d年", r.year);
  put_text_fmt(250, y, grey, font16, "%s(%d)", name_text(*r.runner).s, r.grade);
  if (r.school) put_text(400, y, name_text(*r.school).s, grey, font16);
  put_hms(r.school ? 550 : 450, y, "%d時間%02d分%02d秒", r.time);
}

// Whether the stage top-ten table holds this meet's edition (read at the
// opening of the results view).
bool g_top10_read = false;
file_path g_top10_path{};
bool g_top10_ran = false;  // the edition the table keeps has run: a missing table is named

void stage_top10_draw(int stage) {
  page_start();
  const int grey = color_text();
  put_text_fmt(300, 50, grey, font16, "%d区上位10人", stage + 1);
  if (!g_top10_read) {
    put_text(500, 150, kNoData, grey, font16);
    if (g_top10_ran) put_text_fmt(500, 180, grey, font16, "%sが見つからないか壊れています", g_top10_path.s);
  }
  // Places nobody held in the edition are left empty by the writer.
  int left_out = 0;
  for (int k = 1; g_top10_read && k <= 10; ++k) {
    if (kukan_top10_name[stage][k - 1][0] == '\0') continue;
    if (!grade_ok(kukan_top10_grade[stage][k - 1]) || !time_ok(kukan_top10_time[stage][k - 1])) {
      ++left_out;
      continue;
    }
    const int t = whole_seconds(kukan_top10_time[stage][k - 1]);
    put_text_fmt(500, 150 + 24 * (k - 1), grey, font16, "%2d位　%s(%d)%s　%02d分%02d秒", k,
                 name_text(kukan_top10_name[stage][k - 1]).s, kukan_top10_grade[stage][k - 1],
                 name_text(kukan_top10_school[stage][k - 1]).s, t / 60, t % 60);
  }
  left_out_note(300, 700, g_top10_path.s, left_out);
  present_frame();
}

// Before the first edition of the meet in this game.
bool before_first_edition(const history_kind& k) {
  return (game_year * 100 + game_month) * 100 + game_day < k.first_edition;
}

}  // namespace

// ---- page 1: the school's own records -------------------------------------------------------

void koukou_school_records_draw(int32_t koukou, int32_t kind) {
  const history_kind* k = kind_of(kind);
  page_start();
  if (!k) {
    present_frame();
    return;
  }
  const koukou_rec& s = koukou_table[school_safe(koukou)];
  const int g = k->relay->krelay, grey = color_text();
  put_text_fmt(200, 50, grey, font16, "%s　%sの高校記録", meet_name_of(*k, area_of(*k, koukou)).s,
               name_text(s.name).s);
  const int32_t best = s.best_totals[g];
  if (record_never_set(s.best_total_years[g], best))  // the school never ran this meet
    put_text(200, 80, "総合タイム", grey, font16);
  else
    put_text_fmt(200, 80, grey, font16, "総合タイム %d年 %d時間%02d分%02d秒", s.best_total_years[g], best / 3600,
                 (best % 3600) / 60, best % 60);
  put_text(200, 110, "記録年　選手名(学年)　区間走破タイム", grey, font16);
  const stage_records_entry& r = s.stage_records[g];
  for (int i = 0; i < k->relay->stages; ++i)
    draw_record_row(i + 1, {r.time[i], r.year[i], &r.runner[i], nullptr, r.grade[i]});
  present_frame();
}

void koukou_school_records_view(int32_t kind) { shown_school_page(koukou_school_records_draw, kind); }

// ---- page 2: the school's last result ----------------------------------------------------------

int koukou_last_summary_rows(int32_t koukou, int32_t kind, int x, int y0) {
  const history_kind* k = kind_of(kind);
  if (!k || koukou < 0 || koukou >= KOUKOU_COUNT) return 0;
  const int grey = color_text();
  int left_out = 0;
  if (place_ok(school_gaiyou_place[koukou]) && time_ok(school_gaiyou_total[koukou])) {
    const int total = whole_seconds(school_gaiyou_total[koukou]);
    put_text_fmt(x, y0, grey, font16, "総合%2d位 %d時間%02d分%02d秒", one_based(school_gaiyou_place[koukou]),
                 total / 3600, (total % 3600) / 60, total % 60);
  } else {
    ++left_out;
  }
  put_text(x, y0 + 30, "通過順位　選手名(学年)　区間順位　区間走破タイム", grey, font16);
  for (int i = 0; i < k->relay->stages; ++i) {
    const int y = y0 + 60 + 30 * i;
    if (!place_ok(school_gaiyou_team_position[koukou][i]) || !grade_ok(school_gaiyou_grade[koukou][i]) ||
        !place_ok(school_gaiyou_stage_place[koukou][i]) || !time_ok(school_gaiyou_stage_time[koukou][i])) {
      ++left_out;
      continue;
    }
    put_text_fmt(x, y, grey, font16, "%2d区", i + 1);
    put_text_fmt(x + 50, y, grey, font16, "%2d位", one_based(school_gaiyou_team_position[koukou][i]));
    put_text_fmt(x + 100, y, grey, font16, "%s(%d)", name_text(school_gaiyou_runner[koukou][i]).s,
                 school_gaiyou_grade[koukou][i]);
    put_text_fmt(x + 250, y, grey, font16, "%2d位", one_based(school_gaiyou_stage_place[koukou][i]));
    put_hms(x + 300, y, "%d時間%02d分%02d秒", whole_seconds(school_gaiyou_stage_time[koukou][i]));
  }
  return left_out;
}

void koukou_last_summary_note(int32_t koukou, int32_t kind, int x, int y, int rows) {
  const history_kind* k = kind_of(kind);
  if (!k || koukou < 0 || koukou >= KOUKOU_COUNT) return;
  left_out_note(x, y, history_file(*k, k->relay->school_file, koukou).s, rows);
}

bool koukou_last_summary_draw(int32_t koukou, int32_t kind) {
  const history_kind* k = kind_of(kind);
  int32_t year = 0;
  if (!k || koukou < 0 || koukou >= KOUKOU_COUNT) {
    no_data_draw(nullptr);
    return false;
  }
  if (!koukou_read_school_summary(*k->relay, koukou, &year) || !year_ok(year)) {
    // The school ran the last edition: its file was written and has gone or been damaged.
    const bool ran = koukou_table[koukou].race_place_history[k->relay->krelay].place[0] != NOT_RUN;
    no_data_draw(ran ? history_file(*k, k->relay->school_file, koukou).s : nullptr);
    return false;
  }
  const int grey = color_text();
  page_start();
  put_text_fmt(k->summary_x, 50, grey, font16, k->summary, year, meet_name_of(*k, area_of(*k, koukou)).s,
               name_text(koukou_table[koukou].name).s);
  koukou_last_summary_note(koukou, kind, 200, 700, koukou_last_summary_rows(koukou, kind, 200, 80));
  present_frame();
  return true;
}

void koukou_last_summary_view(int32_t koukou, int32_t kind) {
  const history_kind* k = kind_of(kind);
  if (k && koukou >= 0 && koukou < KOUKOU_COUNT &&
      koukou_table[koukou].race_place_history[k->relay->krelay].place[0] == NOT_RUN) {
    message_page("前回大会は出場していません");
    return;
  }
  if (!koukou_last_summary_draw(koukou, kind)) {
    wait_any_press();
    return;
  }
  modal_page_loop();
}

// ---- page 3: the overall result of the last edition --------------------------------------------

bool koukou_last_results_draw(int32_t koukou, int32_t kind) {
  const history_kind* k = kind_of(kind);
  const school_area a = k ? area_of(*k, koukou) : school_area{nullptr, 0};
  int32_t year = 0;
  if (!k) {
    no_data_draw(nullptr);
    return false;
  }
  const file_path path = history_file(*k, k->relay->meet_file, a.index);
  if (!koukou_read_meet_summary(*k->relay, a.index, &year) || !year_ok(year)) {
    no_data_draw(before_first_edition(*k) ? nullptr : path.s);
    return false;
  }
  int left_out = 0;
  const int grey = color_text(), green = color_link();
  page_start();
  put_text_fmt(300, 50, grey, font16, "%d年%s 結果概要", year, meet_name_of(*k, a).s);
  // Places 1..10 of the field: the first school in id order holding each.
  int32_t holder[10];
  for (int32_t& h : holder) h = -1;
  for (int32_t s = 0; s < KOUKOU_COUNT; ++s) {
    const int32_t p = meet_gaiyou_place[s];
    if (p >= 0 && p < 10 && holder[p] < 0 && in_area(*k, a.index, s)) holder[p] = s;
  }
  for (int p = 0; p < 10; ++p) {
    const int32_t s = holder[p];
    if (s < 0) continue;
    if (!time_ok(meet_gaiyou_total[s])) {
      ++left_out;
      continue;
    }
    const int t = whole_seconds(meet_gaiyou_total[s]);
    put_text_fmt(2, 150 + 24 * p, grey, font16,
                 p == 0 && meet_gaiyou_taikai_shin == 1 ? "%2d位　%s　%2d時間%02d分%02d秒 ※大会新"
                                                        : "%2d位　%s　%2d時間%02d分%02d秒",
                 p + 1, name_text(koukou_table[s].name).s, t / 3600, (t % 3600) / 60, t % 60);
  }
  put_text(600, 130, "区間賞", grey, font16);
  for (int i = 0; i < k->relay->stages; ++i) {
    if (!grade_ok(kukan_winner_grade[i]) || !time_ok(kukan_winner_time[i])) {
      ++left_out;
      continue;
    }
    const int t = whole_seconds(kukan_winner_time[i]);
    put_text_fmt(500, 150 + 24 * i, green, font16,
                 meet_gaiyou_kukan_shin[i] == 1 ? "%2d区　%s(%d)%s　%02d分%02d秒 ※区間新"
                                                : "%2d区　%s(%d)%s　%02d分%02d秒",
                 i + 1, name_text(kukan_winner_name[i]).s, kukan_winner_grade[i],
                 name_text(kukan_winner_school[i]).s, t / 60, t % 60);
  }
  left_out_note(2, 700, path.s, left_out);
  present_frame();
  return true;
}

void koukou_last_results_view(int32_t koukou, int32_t kind) {
  const history_kind* k = kind_of(kind);
  if (!k || before_first_edition(*k)) {
    message_page(kNoData);
    return;
  }
  int32_t top10_year = 0;
  const int32_t index = area_of(*k, koukou).index;
  g_top10_path = history_file(*k, k->relay->top10_file, index);
  g_top10_ran = true;  // past the first edition: the meet wrote its table
  g_top10_read = koukou_read_top10(*k->relay, index, &top10_year) && year_ok(top10_year);
  if (!koukou_last_results_draw(koukou, kind)) {
    wait_any_press();
    return;
  }
  screen_entry_handshake();
  for (;;) {
    if (window_gone() || back_button_clicked()) return;
    for (int i = 0; i < k->relay->stages; ++i) {
      if (click_in_rect(500, 150 + 24 * i, 1023, 166 + 24 * i) != 1) continue;
      stage_top10_draw(i);
      for (;;) {
        if (window_gone()) return;
        if (back_button_clicked()) break;
        if (!screen_idle()) return;
      }
      if (!koukou_last_results_draw(koukou, kind)) {  // the file went meanwhile
        wait_any_press();
        return;
      }
      break;
    }
    if (!screen_idle()) return;
  }
}

// ---- page 4: the meet records ------------------------------------------------------------

void koukou_meet_records_draw(int32_t koukou, int32_t kind) {
  const history_kind* k = kind_of(kind);
  page_start();
  if (!k) {
    present_frame();
    return;
  }
  const school_area a = area_of(*k, koukou);
  const int e = k->relay->area_entry, grey = color_text();
  put_text_fmt(200, 50, grey, font16, "%s　記録", meet_name_of(*k, a).s);
  int32_t time, year;
  const char(*school)[NAME_LEN];
  if (a.rec) {
    time = a.rec->course_records_time[e];
    year = a.rec->course_records_year[e];
    school = &a.rec->course_records_school[e];
  } else {  // the national and spring meets keep theirs in the all-time records
    const koukou_course_record_entry& c = rekidai_koukou.koukou_course_record[e];
    time = c.time;
    year = c.year;
    school = &c.school;
  }
  if (record_never_set(year, time))
    put_text(200, 80, "総合タイム", grey, font16);
  else
    put_text_fmt(200, 80, grey, font16, "総合タイム %d年 %s %d時間%02d分%02d秒", year, name_text(*school).s,
                 time / 3600, (time % 3600) / 60, time % 60);
  put_text(200, 110, "記録年　選手名(学年)　所属高校　区間走破タイム", grey, font16);
  for (int i = 0; i < k->relay->stages; ++i) {
    if (a.rec) {
      const area_stage_records_entry& r = a.rec->stage_records[e];
      draw_record_row(i + 1, {r.time[i], r.year[i], &r.runner[i], &r.school[i], r.grade[i]});
    } else {
      const koukou_stage_top10_entry& r = rekidai_koukou.koukou_stage_top10[e];
      draw_record_row(i + 1, {r.time[i][0], r.year[i][0], &r.runner[i][0], &r.school[i][0], r.grade[i][0]});
    }
  }
  present_frame();
}

void koukou_meet_records_view(int32_t kind) { shown_school_page(koukou_meet_records_draw, kind); }

// The all-time top ten of one stage is the records screen's stage top-ten
// page (koukou_kukan_top10_view, src/records/relay_records.cpp).
