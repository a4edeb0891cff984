// The previous-edition page over a family's descriptor: display point, course
// header, the three lists with their pages, the span entry and the loop.
#include "race_view/last_race_page.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "world/world.h"

// The page's 戻る sets this back to 0 unless the descriptor's keep_replay is set.
int32_t replay_prepared = 0;

namespace {

int green() { return pack_color(0, 200, 0); }
int red() { return pack_color(255, 0, 0); }

int stage_count() { return std::clamp<int>(last_race_stage_count, 0, MAX_STAGES); }
// A stage outside 0..stage_count()-1 has 0 rows, so loops over its rows do nothing.
int rows_of(int s) { return s >= 0 && s < stage_count() ? std::clamp<int>(last_course_rows[s], 0, MAX_ROWS) : 0; }

// Whole seconds of a time (a value out of range counts 0).
long long whole(double t) {
  // The negated range test also sends NaN to 0.
  if (!(t > -1e15 && t < 1e15)) return 0;
  return static_cast<long long>(t);
}

// A modes value of 0 opens every mode; otherwise bit m must be set.
bool mode_open(const last_race_page_desc& d, int m) { return d.modes == 0 || (d.modes >> m & 1u) != 0; }

// The team slot mode 1 shows alone, -1 for every team.
int chosen(const last_race_page_desc& d) { return d.chosen_team && last_view_mode == 1 ? d.chosen_team() : -1; }

// Returns a reference so the Up/Down handling changes the saved page of the list on show. While
// one team is chosen, last_view_univ serves as its page.
int32_t& page_of_mode(const last_race_page_desc& d) {
  if (chosen(d) >= 0) return last_view_univ;
  return last_view_mode == 1 ? last_view_page_runner : last_view_mode == 2 ? last_view_page_span : last_view_page_team;
}

// Pages of the current list: fixed for a family that gives them, else by N.
int pages_of_mode(const last_race_page_desc& d) {
  // The one-team list has a fixed 160 pages, the size of the first/last tables that
  // last_race_team_pages fills.
  if (chosen(d) >= 0) return 160;
  if (last_view_mode == 0 && d.team_pages > 0) return d.team_pages;
  if (last_view_mode != 0 && d.runner_pages > 0) return d.runner_pages;
  // Without fixed counts the pages come from N: 23 teams give 3 pages.
  return last_race_page_count(d.teams);
}

// Scratch of one drawing: the list's slots in order with their times.
int32_t g_order[RACE_SENSHU_KOUKOU_SLOTS > SENSHU_UNIV_COUNT ? RACE_SENSHU_KOUKOU_SLOTS : SENSHU_UNIV_COUNT];
double g_time[RACE_SENSHU_KOUKOU_SLOTS > SENSHU_UNIV_COUNT ? RACE_SENSHU_KOUKOU_SLOTS : SENSHU_UNIV_COUNT];
constexpr int SCRATCH = static_cast<int>(sizeof g_order / sizeof g_order[0]);

// The team times at the display point, ordered (equal times keep slot order).
int team_list(const last_race_page_desc& d) {
  // Team slots beyond the scratch size are left out of the list.
  const int n = std::min(d.teams, SCRATCH);
  const int s = last_view_stage, r = last_view_row;
  for (int k = 0; k < n; ++k) {
    double t = 0.0;
    // The time is every row of the earlier stages plus the first r rows of stage s, so at row 0 it
    // is the total through the previous stage.
    for (int ss = 0; ss < s; ++ss)
      for (int rr = 0; rr < rows_of(ss); ++rr) t += d.team_row_time(k, ss, rr);
    for (int rr = 0; rr < r; ++rr) t += d.team_row_time(k, s, rr);
    g_time[k] = t;
    g_order[k] = k;
  }
  // stable_sort keeps equal times in slot order, so ties always rank the lower slot first.
  std::stable_sort(g_order, g_order + n, [](int32_t a, int32_t b) { return g_time[a] < g_time[b]; });
  return n;
}

// The runners of the display stage with their times over the rows of the mode.
int runner_list(const last_race_page_desc& d) {
  const int s = last_view_stage;
  const int from = last_view_mode == 2 ? last_view_span_from : 0;
  // Mode 2 sums the chosen span from..to; modes 0 and 1 sum from the stage start up to the display
  // row.
  const int to = last_view_mode == 2 ? last_view_span_to : last_view_row;
  int m = 0;
  for (int i = 0; i < d.runners && i < SCRATCH; ++i) {
    if (d.runner_stage(i) != s) continue;
    double t = 0.0;
    for (int rr = from; rr < to; ++rr) t += d.runner_row_time(i, rr);
    // g_time is indexed by runner slot, while g_order packs only the matching slots. The
    // comparator therefore looks up times through the slot.
    g_time[i] = t;
    g_order[m++] = i;
  }
  std::stable_sort(g_order, g_order + m, [](int32_t a, int32_t b) { return g_time[a] < g_time[b]; });
  return m;
}

void put_time(int y, double t) {
  const long long w = whole(t);
  // 3725.4 s splits into 1 h, 2 min and 5 s.
  const long long h = w / 3600, m = (w - 3600 * h) / 60, sec = w - 3600 * h - 60 * m;
  put_text_fmt(590, y, color_text(), font24, "%2lld時間%02lld分%02lld秒", h, m, sec);
  // The milliseconds are the whole milliseconds minus the whole seconds: 3725.4 gives 3725400 -
  // 3725000 = 400, shown as ".400".
  put_text_fmt(772, y, color_text(), font16, ".%03lld", whole(t * 1000.0) - w * 1000);
}

constexpr int GAP_X = 476;  // the gap column beside a runner column

void put_gap(int x, int y, double t, double before) {
  // The gap is cut to whole seconds: 75.9 gives 75, which prints as "+1分15秒". Under a minute only
  // the seconds are shown.
  const long long d = whole(t - before);
  const long long m = d / 60, sec = d - 60 * m;
  if (m == 0)
    put_text_fmt(x, y, color_text(), font24, "%+02lld秒", sec);
  else
    put_text_fmt(x, y, color_text(), font24, "%+lld分%02lld秒", m, sec);
}

void frame_row(int y) {
  // Two outlines one pixel apart make a 2-pixel frame around the player's row.
  paint_rect(0, y - 2, 1023, y + 26, red(), 0);
  paint_rect(0, y - 3, 1023, y + 27, red(), 0);
}

void course_header() {
  const int s = last_view_stage, r = last_view_row, R = rows_of(s);
  if (last_view_mode == 2) {
    const int from = last_view_span_from, to = last_view_span_to;
    // A span of 107..150 prints as "10.7km地点～15.0km地点 距離4.3km".
    put_text_fmt(250, 30, color_text(), font24, "%2d区 %2d.%dkm地点～%2d.%dkm地点 距離%d.%dkm", s + 1, from / 10, from % 10,
                 to / 10, to % 10, (to - from) / 10, (to - from) % 10);
    return;
  }
  // The height sums the elevation entries of every row before the point and is shown ×100 as
  // metres. The gradient is the row just before the point, ×100, with one decimal.
  double altitude = 0.0;
  for (int ss = 0; ss < s; ++ss)
    for (int rr = 0; rr < rows_of(ss); ++rr) altitude += last_course_elevation[ss][rr];
  for (int rr = 0; rr < r; ++rr) altitude += last_course_elevation[s][rr];
  const double gradient = r >= 1 ? 100.0 * last_course_elevation[s][r - 1] : 0.0;
  put_text_fmt(250, 30, color_text(), font24, "%2d区 %2d.%dkm地点(%2d.%dkm)   標高%dm(%+.1f)", s + 1, r / 10, r % 10, R / 10,
               R % 10, static_cast<int>(whole(100.0 * altitude)), gradient);
}

void put_tags(const last_race_page_desc& d, int runner, int y) {
  // Tags describe the row just passed, so the start of a stage shows none.
  if (last_view_row < 1) return;
  int pack = 0;
  bool breakaway = false, dropped = false;
  d.runner_row_tags(runner, last_view_row - 1, &pack, &breakaway, &dropped);
  if (pack > 0) put_text_fmt(0, y + 4, color_text(), font16, "%d集", pack);
  if (breakaway) put_text(0, y + 4, "出", color_text(), font16);
  if (dropped) put_text(0, y + 4, "落", color_text(), font16);
}

void put_page_number(int page) { put_text_fmt(900, 170, color_text(), font16, "%d頁目", page + 1); }

void draw_teams(const last_race_page_desc& d) {
  const int n = team_list(d);
  // Empty rows keep -1 so the loop's name clicks skip them.
  for (int i = 0; i < 10; ++i) d.row_ids[i] = -1;
  const int page = last_view_page_team, s = last_view_stage;
  if (d.page_number_always) put_page_number(page);
  // Page p shows list positions 10p..10p+9; for example, page 2 shows positions 20 to 29.
  for (int j = 10 * page; j < n && j < 10 * page + 10; ++j) {
    const int i = j - 10 * page, y = 200 + 48 * i, k = g_order[j];
    if (d.team_is_player && d.team_is_player(k)) frame_row(y);
    put_text_fmt(40, y, color_text(), font24, "%2d位", j + 1);
    put_text(100, y, d.team_name(k), d.summary ? green() : color_text(), font24);
    if (d.summary) d.row_ids[i] = d.team_id(k);
    // Only the team's first runner found on the display stage is shown.
    for (int x = 0; !d.no_team_runners && x < d.runners && x < SCRATCH; ++x) {
      if (d.runner_team(x) != k || d.runner_stage(x) != s) continue;
      put_text_fmt(270, y, color_text(), font24, "%s(%d)", d.runner_name(x), d.runner_grade(x));
      put_tags(d, x, y);
      break;
    }
    // Every row after first place shows its gap to the team one position ahead, even across a page
    // boundary: position 10 is compared with position 9.
    if (j >= 1) put_gap(d.team_gap_x > 0 ? d.team_gap_x : GAP_X, y, g_time[k], g_time[g_order[j - 1]]);
    put_time(y, g_time[k]);
    // Inside the loop the page number appears only when the page has a row, unless
    // page_number_always prints it beforehand.
    if (!d.page_number_always) put_page_number(page);
  }
}

void draw_runner_row(const last_race_page_desc& d, int j, int y) {
  const int x = g_order[j];
  const int team = d.runner_team(x);
  // A runner without a team gets no frame and no team name.
  if (team >= 0 && d.team_is_player && d.team_is_player(team)) frame_row(y);
  put_text_fmt(40, y, color_text(), font24, "%2d位", j + 1);
  put_text_fmt(112, y, color_text(), font24, "%s(%d)", d.runner_name(x), d.runner_grade(x));
  if (team >= 0) put_text(306, y, d.team_name(team), color_text(), font24);
  if (j >= 1) put_gap(GAP_X, y, g_time[x], g_time[g_order[j - 1]]);
  put_time(y, g_time[x]);
  if (d.runner_tags && last_view_mode == 1) put_tags(d, x, y);
}

int g_chosen_team = -1;
const last_race_page_desc* g_shown = nullptr;
// last_race_team_pages takes a plain function pointer, which cannot capture d, so the team and
// descriptor are passed through these two globals, set just before the call.
bool of_chosen_team(int j) { return g_shown->runner_team(g_order[j]) == g_chosen_team; }

void draw_runners(const last_race_page_desc& d) {
  const int m = runner_list(d);
  const int page = page_of_mode(d);
  if (d.page_number_always) put_page_number(page);
  if (chosen(d) >= 0) {
    // the runners of one team: the page's stretch of the whole list, the
    // other teams' runners skipped, the rows one after the other
    g_chosen_team = chosen(d);
    g_shown = &d;
    last_race_team_pages(m, of_chosen_team);
    // A page outside 0..159 gives first = last = -1, so nothing is drawn.
    const int first = page >= 0 && page < 160 ? last_view_page_first[page] : -1;
    const int last = page >= 0 && page < 160 ? last_view_page_last[page] : -1;
    int y = 200;
    // Rows are packed 48 px apart, but the rank shown is the runner's position j+1 in the whole
    // list.
    for (int j = first; j >= 0 && j <= last && j < m; ++j) {
      if (!of_chosen_team(j)) continue;
      draw_runner_row(d, j, y);
      y += 48;
    }
    return;
  }
  // Without a runner_limit the list draws at most N positions.
  const int limit = d.runner_limit > 0 ? d.runner_limit : d.teams;
  for (int j = 10 * page; j < m && j < limit && j < 10 * page + 10; ++j) {
    draw_runner_row(d, j, 200 + 48 * (j - 10 * page));
    if (!d.page_number_always) put_page_number(page);
  }
}

// The span entry: two questions; Escape or a failed entry at either keeps the span.
void span_entry() {
  const int R = rows_of(last_view_stage);
  clear_frame();
  put_text(200, 150, "始点を100m単位で入力してください（例:10.7km地点なら107）", color_text(), font16);
  put_text_fmt(200, 170, color_text(), font16, "0から%dまでの範囲で入力願います(ESCでキャンセル)", R - 1);
  int how = 0;
  // The start is asked in 0..R-1 and the end in start+1..R, which keeps from < to <= R, the same
  // rule last_race_page_enter checks.
  const int a = prompt_number(200, 200, R - 1, 0, 1, &how);
  // Escape, a failed entry or an out-of-range value returns before anything is stored, so the old
  // span stays.
  if (how != ENTRY_ENTERED || a < 0 || a > R - 1) return;
  clear_frame();
  put_text(200, 150, "終点を100m単位で入力してください（例:15.0km地点なら150）", color_text(), font16);
  put_text_fmt(200, 170, color_text(), font16, "%dから%dまでの範囲で入力願います(ESCでキャンセル)", a + 1, R);
  const int b = prompt_number(200, 200, R, a + 1, 1, &how);
  if (how != ENTRY_ENTERED || b < a + 1 || b > R) return;
  last_view_span_from = a;
  last_view_span_to = b;
}

// No key counts as held while inactive_guard() is true.
bool held(int code) { return !inactive_guard() && key_state(code) != 0; }

}  // namespace

// Matching positions fill pages of ten; for example, matches at 3, 8 and 15 all go on page 0 with
// first 3. The count stops at 1600, which is 160 pages of ten.
void last_race_team_pages(int n, bool (*of_team)(int position)) {
  for (int p = 0; p < 160; ++p) last_view_page_first[p] = last_view_page_last[p] = -1;
  int count = 0;
  for (int j = 0; j < n && count < 1600; ++j) {
    if (!of_team(j)) continue;
    const int p = count / 10;
    if (count % 10 == 0) last_view_page_first[p] = j;
    last_view_page_last[p] = j;
    ++count;
  }
}

// 10 teams give 1 page and 11 give 2; zero or fewer teams still give 1 page.
int last_race_page_count(int teams) { return teams < 1 ? 1 : (teams - 1) / 10 + 1; }

// Paging wraps: with pages 0..2, Down from 2 goes to 0 and Up from 0 goes to 2.
int last_race_page_step(int page, int teams, bool down) {
  const int last = last_race_page_count(teams) - 1;
  if (down) return page < last ? page + 1 : 0;
  return page > 0 ? page - 1 : last;
}

void last_race_point_move(int step, bool forward) {
  int& s = last_view_stage;
  int& r = last_view_row;
  const int S = stage_count(), R = rows_of(s);
  const int before = s;
  if (step == 1) {
    if (forward) {
      // Row R is the stage's end point; only a further step moves on to row 0 of the next stage.
      if (r < R) ++r;
      else if (s + 1 < S) ++s, r = 0;
    } else {
      if (r > 0) --r;
      else if (s > 0) --s, r = rows_of(s);
    }
  } else if (forward) {
    // A long step first stops at the stage end. With R=215 and r=210, a 1 km step goes to 215, and
    // the next one goes to the next stage.
    if (r + step < R) r += step;
    else if (r != R) r = R;
    else if (s + 1 < S) ++s, r = 0;
  } else {
    // A row equal to the step leaves the stage: r=10 with a 1 km step goes to the previous stage's
    // end, not to row 0. Only on the first stage does it clamp to 0.
    if (r > step) r -= step;
    else if (s > 0) --s, r = rows_of(s);
    else r = 0;
  }
  // The old span may not fit the new stage's rows, so it is reset.
  if (s != before) {
    last_view_span_from = 0;
    last_view_span_to = 1;
  }
}

void last_race_page_enter() {
  if (last_view_stage < 0 || last_view_stage >= stage_count() || last_view_row < 0 ||
      last_view_row > rows_of(last_view_stage)) {
    last_view_stage = 0;
    last_view_row = 0;
  }
  if (last_view_span_from < 0 || last_view_span_from >= last_view_span_to ||
      last_view_span_to > rows_of(last_view_stage)) {
    last_view_span_from = 0;
    last_view_span_to = 1;
  }
  if (last_view_mode < 0 || last_view_mode > 2) last_view_mode = 0;
  // Every list starts again at its first page on each entry.
  last_view_page_team = last_view_page_runner = last_view_page_span = 0;
  if (last_view_univ < 0 || last_view_univ > 159) last_view_univ = 0;
}

void last_race_page_draw(const last_race_page_desc& d) {
  clear_frame();
  char title[128];
  d.title(title, sizeof title);
  put_text(0, d.title_y, title, color_text(), font16);
  put_text(210, 0, " 戻る ", green(), font16);
  if (d.results) put_text(400, 0, "全体概要表示", green(), font16);
  if (d.replay) put_text(600, 0, "VTR再生", green(), font16);
  put_text(128, 30, weather_label(last_race_weather), color_text(), font16);
  put_text(180, 30, wind_label(last_race_wind), color_text(), font16);
  course_header();
  put_text(800, 30, "コース紹介", green(), font16);
  // The label index is the mode number, and mode 0's label comes from the family.
  const char* labels[3] = {d.team_order_label, "個人順表示", "定点間個人"};
  for (int m = 0; m < 3; ++m)
    if (mode_open(d, m)) put_text(10 + 100 * m, 170, labels[m], m == last_view_mode ? color_text() : green(), font16);
  if (last_view_mode == 2) put_text(310, 170, "表示定点変更", green(), font16);
  // This label shares its place with 表示定点変更, but the two belong to different modes and never show
  // together.
  if (last_view_mode == 1 && d.choose_team) put_text(310, 170, d.choose_label, green(), font16);
  // The ids are cleared on each draw, so rows from an earlier mode or page cannot be clicked.
  for (int i = 0; i < 10; ++i) d.row_ids[i] = -1;
  if (!mode_open(d, last_view_mode)) {
    // a mode this page has not: no list until one is chosen
  } else if (last_view_mode == 0) {
    draw_teams(d);
    if (d.click_hint) put_text(10, 719, d.click_hint, color_text(), font16);
  } else {
    draw_runners(d);
  }
  put_text(10, 735, "↑↓キーでページ切り替え", color_text(), font16);
  put_text(10, 751, "←→キーで表示地点100mずつ変更、SHIFTキー同時押しで1kmずつ、CTRLキー同時押しで10kmずつ", color_text(),
           font16);
  present_frame();
}

void last_race_page_loop(const last_race_page_desc& d) {
  auto quit = []() { return game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE; };
  // After any handled input the page is redrawn, then click_pause() runs.
  auto handled = [&]() {
    last_race_page_draw(d);
    click_pause();
  };
  last_race_page_draw(d);
  screen_entry_handshake();
  while (!quit()) {
    if (click_in_rect(210, 0, 274, 16) == 1) {
      if (!d.keep_replay) replay_prepared = 0;
      return;
    }
    if (d.replay && click_in_rect(600, 0, 728, 16) == 1) {
      d.replay();
      if (quit()) return;
      handled();
    }
    if (click_in_rect(800, 30, 896, 46) == 1) {
      d.course();
      if (quit()) return;
      handled();
    }
    if (d.results && click_in_rect(400, 0, 528, 16) == 1) {
      d.results();
      if (quit()) return;
      handled();
    }
    // Name clicks work only in mode 0, over the name column (x 100..244) of a row holding an id.
    // Only one click is taken per pass.
    for (int i = 0; i < 10; ++i) {
      if (last_view_mode != 0 || d.row_ids[i] == -1 || !d.summary) continue;
      if (click_in_rect(100, 200 + 48 * i, 244, 224 + 48 * i) == 1) {
        d.summary(d.row_ids[i]);
        if (quit()) return;
        handled();
        break;
      }
    }
    const bool shift = held(DIK_LSHIFT) || held(DIK_RSHIFT);
    const bool ctrl = held(DIK_LCONTROL) || held(DIK_RCONTROL);
    const bool right = held(DIK_RIGHT), left = held(DIK_LEFT);
    // A plain arrow moves 100 m, Shift moves 1 km and Ctrl moves 10 km.
    struct move {
      bool when;
      int step;
      bool forward;
    } moves[] = {{right && !shift && !ctrl, 1, true}, {left && !shift && !ctrl, 1, false},
                 {shift && right, 10, true},          {shift && left, 10, false},
                 {ctrl && right, 100, true},          {ctrl && left, 100, false}};
    for (const move& m : moves)
      if (m.when) {
        last_race_point_move(m.step, m.forward);
        handled();
      }
    for (bool down : {false, true}) {
      if (!held(down ? DIK_DOWN : DIK_UP)) continue;
      int32_t& page = page_of_mode(d);
      const int pages = pages_of_mode(d);
      // With fixed page counts, or one team chosen, Up/Down clamp at the ends; otherwise they wrap
      // over the pages of N.
      const bool fixed = chosen(d) >= 0 || (last_view_mode == 0 ? d.team_pages : d.runner_pages) > 0;
      if (!fixed) page = last_race_page_step(page, d.teams, down);
      else page = std::clamp(page + (down ? 1 : -1), 0, pages - 1);
      handled();
    }
    for (int m = 0; m < 3; ++m)
      if (mode_open(d, m) && click_in_rect(10 + 100 * m, 170, 90 + 100 * m, 186) == 1) {
        last_view_mode = m;
        handled();
      }
    if (last_view_mode == 1 && d.choose_team && click_in_rect(310, 170, 406, 186) == 1) {
      d.choose_team();
      if (quit()) return;
      handled();
    }
    // The mode-1 team choice and the mode-2 span entry use the same button area, and the mode
    // picks which one runs.
    if (last_view_mode == 2 && click_in_rect(310, 170, 406, 186) == 1) {
      span_entry();
      if (quit()) return;
      handled();
    }
    // The loop ends as soon as screen_idle() reports false.
    if (!screen_idle()) return;
  }
}
