// The stage-entry page (E) and the passing-order page (R) of the relay
// views: one page each for every family, over a relay_view_source.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frame/input.h"
#include "frame/runner_list.h"
#include "frame/settings.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race_view/race_view.h"
#include "world/time_model.h"
#include "world/world.h"

// Stage shown on the stage-entry page. It keeps its value between openings, and page_loop resets
// it to 0 when it lies outside the current race's stages.
int32_t kukan_entry_stage = 0;
// Sort column of the stage-entry page: 0 sorts by team index, and 1 to 3 sort by best_exact[0] to
// best_exact[2]. It is set only by entry_sort_clicks.
int32_t kukan_entry_sort = 0;
// Stage shown on the passing-order page. page_loop checks its range on the same terms as
// kukan_entry_stage.
int32_t passing_order_stage = 0;
// Zero-based page of the stage-entry list. It is reset to 0 whenever the sort column changes.
int32_t kukan_entry_page = 0;
// Zero-based page of the passing-order lists, shared by the team list and the runner list.
int32_t passing_order_page = 0;

// Zero-based index of the last page. For example, page_size 10 and n 25 give (25-1)/10 = 2, which
// is three pages. An unpaged source or an empty list gives 0.
int view_last_page(const relay_view_source& s, int n) { return s.page_size > 0 && n > 0 ? (n - 1) / s.page_size : 0; }

namespace {

// Sort keys of the runner slots (the pages sort runner slots by them).
double g_runner_keys[VIEW_RUNNER_SLOTS];

// Plain text colour used for values on both pages.
int grey() { return pack_color(200, 200, 200); }
// Colour of the clickable or sortable headings.
int green() { return pack_color(0, 200, 0); }
int red() { return pack_color(255, 0, 0); }

// Row count of stage k clamped into 0..MAX_ROWS, so loops over row arrays stay inside their bounds
// even for a zero, negative or oversized entry.
int rows_of(const relay_view_source& s, int k) { return s.rows[k] > 0 ? std::min<int>(s.rows[k], MAX_ROWS) : 0; }
// Letter for a trait value, taken through its ability rank.
const char* letter(int32_t trait) { return rank_letter(ability_rank(trait)); }

// Teams still counted by relay_view_in_race. This is the row total behind paging, the page label
// and the passing-order rank rows.
int teams_in_race(const relay_view_source& s) {
  int n = 0;
  for (int u = 0; u < s.team_count; ++u) n += relay_view_in_race(s, u) ? 1 : 0;
  return n;
}

// The first row and the end of the rows shown on page `page` of n rows.
void page_rows(const relay_view_source& s, int page, int n, int* first, int* end) {
  *first = s.page_size > 0 ? s.page_size * page : 0;
  *end = s.page_size > 0 ? std::min(n, *first + s.page_size) : n;
}

// page_label is a format string that receives the current page and the page total, both 1-based.
// For example, page 0 of 25 rows at 10 per page passes 1 and 3.
void draw_page_label(const relay_view_source& s, int page, int n) {
  if (s.page_label) put_text_fmt(380, 80, grey(), font16, s.page_label, page + 1, view_last_page(s, n) + 1);
}

// The key loop of both pages: 戻る or the page's key closes it, a paged
// source's Up and Down step through the pages and the arrows through the
// stages (all ends wrap), `extra` handles the rest; the page is drawn anew
// only after a change. A stage or page beyond this race opens the first.
void page_loop(const relay_view_source& s, int close_key, int32_t& stage, int32_t& page,
               void (*draw)(const relay_view_source&), bool (*extra)()) {
  // A stage out of range, for example one kept from a race with more stages, falls back to the
  // first stage.
  if (stage > s.stage_count - 1 || stage < 0) stage = 0;
  // Computed once per opening. The team count used here must match the row count the draw
  // functions page over, or Up and Down would reach empty or unreachable pages.
  const int last_page = view_last_page(s, teams_in_race(s));
  // A page left over from another race or team count falls back to the first page.
  if (page > last_page || page < 0) page = 0;
  // The first frame is drawn before any input. Later frames are drawn only on a change.
  draw(s);
  for (;;) {
    // A quit or a lost window ends the view without drawing again.
    if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) return;
    // This rectangle covers the 戻る label that both draw functions put at (2,30).
    if (click_in_rect(0, 30, 64, 46) == 1) return;
    if (key_pressed(close_key) == 1) return;
    bool changed = false;
    // Unpaged sources ignore Up and Down, because every row is already on screen.
    if (s.page_size > 0) {
      if (key_pressed(DIK_UP) == 1) {
        // Up from the first page wraps to the last. For example, with last_page 2, page 0 becomes
        // 2.
        page = page <= 0 ? last_page : page - 1;
        changed = true;
      }
      if (key_pressed(DIK_DOWN) == 1) {
        page = page >= last_page ? 0 : page + 1;
        changed = true;
      }
    }
    if (key_pressed(DIK_LEFT) == 1) {
      // With stage_count 0 or less, std::max keeps the stage at 0 instead of going negative.
      stage = stage <= 0 ? std::max(0, s.stage_count - 1) : stage - 1;
      changed = true;
    }
    if (key_pressed(DIK_RIGHT) == 1) {
      // Right from the last stage wraps to the first. A stage_count of 0 also leaves the stage at
      // 0.
      stage = stage >= s.stage_count - 1 ? 0 : stage + 1;
      changed = true;
    }
    // `extra` may change the page state itself. Its true return only asks for a redraw.
    if (extra && extra()) changed = true;
    // No drawing is done once the window is gone, even when input changed the state.
    if (changed && game_mode != MODE_WINDOW_GONE) draw(s);
    sleep_ms(1);
    // A -1 from pump_messages is taken as the application closing, so the loop records MODE_QUIT
    // for its callers.
    if (pump_messages() == -1) {
      game_mode = MODE_QUIT;
      return;
    }
  }
}

// The four boxes lie on the heading row (y 125 to 141) over the team heading at x 150 and the
// three best-time headings at x 260, 360 and 460. A click picks that sort column, restarts at page
// 0 so the new order is read from its top, and returns true so page_loop redraws.
bool entry_sort_clicks() {
  static const int boxes[4][2] = {{150, 230}, {260, 340}, {360, 440}, {460, 540}};
  for (int i = 0; i < 4; ++i)
    if (click_in_rect(boxes[i][0], 125, boxes[i][1], 141) == 1) {
      kukan_entry_sort = i;
      kukan_entry_page = 0;
      return true;
    }
  return false;
}

// With fewer than three limit columns, only the 突破 heading is drawn, matching the single
// limit_breaks column of each row.
void limit_headings(const relay_view_source& s) {
  put_text(900, 125, "突破", grey(), font16);
  if (s.entry_limit_columns < 3) return;
  put_text(940, 125, "粘り", grey(), font16);
  put_text(980, 125, "スパ", grey(), font16);
}

// Seconds to hours, minutes and seconds. For example, t = 3725 gives " 1時間02分05秒".
void hms(int t, char* out, int size) { std::snprintf(out, size, "%2d時間%02d分%02d秒", t / 3600, (t % 3600) / 60, t % 60); }

}  // namespace

// ---- the stage-entry page ---------------------------------------------------------------------
void kukan_entry_draw(const relay_view_source& s) {
  // Only runners entered on this stage are listed.
  const int k = kukan_entry_stage;
  // Runner indices of the stage, later reordered by sort key. It is static so that it stays off
  // the stack.
  static int32_t ids[VIEW_RUNNER_SLOTS];
  int n = 0;
  for (int i = 0; i < s.runner_count; ++i) {
    const view_runner& r = s.runners[i];
    if (r.stage != k) continue;
    // The key is stored by runner index i, not by position in ids, because the sort comparator
    // looks keys up by the ids' values.
    g_runner_keys[i] = kukan_entry_sort == 0 ? r.team : r.best_exact[kukan_entry_sort - 1];
    ids[n++] = i;
  }
  // Ascending sort, so the lowest team index or the fastest best time comes first. stable_sort
  // keeps runner-table order among equal keys.
  std::stable_sort(ids, ids + n, [](int a, int b) { return g_runner_keys[a] < g_runner_keys[b]; });
  clear_frame();
  const int teams = teams_in_race(s);
  int first = 0, end = 0;
  // On a paged source, the row total is capped at the number of teams in the race, so it agrees
  // with page_loop's last page and the page label. Runners beyond that count are never reached.
  page_rows(s, kukan_entry_page, s.page_size > 0 ? std::min(n, teams) : n, &first, &end);
  for (int line = 0; line < end - first; ++line) {
    const int j = ids[first + line];
    const view_runner& r = s.runners[j];
    const int y = 150 + 25 * line;
    // Every other line gets a dark green band, counted from the top of the page.
    if (line % 2 == 0) paint_rect(0, y - 2, 1023, y + 18, pack_color(0, 50, 0), 1);
    // Two outlines one pixel apart frame the player's team with a two-pixel border. A player_team
    // below 0 marks no row.
    if (s.player_team >= 0 && r.team == s.player_team) {
      paint_rect(0, y - 2, 1023, y + 18, red(), 0);
      paint_rect(0, y - 3, 1023, y + 19, red(), 0);
    }
    put_text_fmt(2, y, grey(), font16, "%s(%d)", r.name, r.grade);
    if (r.team >= 0 && r.team < s.team_count) put_text_fmt(150, y, grey(), font16, "%s", s.teams[r.team].name);
    for (int b = 0; b < 3; ++b) roster_detail::draw_time_cell(260 + 100 * b, y, r.best[b], "%2d分%02d秒");
    // Speed and stamina ranks are shown unless the power display is on and the source allows
    // switching to it.
    if (souryoku_hyoji == 0 || !s.entry_power_switch) {
      put_text(560, y, rank_letter(r.speed_rank), grey(), font16);
      put_text(580, y, rank_letter(r.stamina_rank), grey(), font16);
    } else {
      // curve_b is scaled to an index into suited_distance_km. For example, curve_b 0.1500 gives
      // about 1500 - 1450 = 50. Outside 0..250, both columns stay blank.
      const int b = static_cast<int>(std::trunc(r.curve_b * 10000.0)) - 1450;
      if (b >= 0 && b <= 250) {
        put_text(560, y, rank_letter(r.base_power), grey(), font16);
        put_text_fmt(570, y, grey(), font16, "%2d", suited_distance_km[b]);
      }
    }
    // Ten trait letters, one under each heading drawn at 596 + 20*i.
    for (int t = 0; t < 10; ++t) put_text(600 + 20 * t, y, letter(r.traits[t]), grey(), font16);
    put_text_fmt(820, y, grey(), font16, "%3d", start_fatigue(s, r));
    put_text_fmt(860, y, grey(), font16, "%3d", r.condition);
    put_text_fmt(900, y, grey(), font16, "%3d", r.limit_breaks);
    if (s.entry_limit_columns >= 3) {
      put_text(952, y, letter(r.traits[VT_TENACITY]), grey(), font16);
      put_text(992, y, letter(r.traits[VT_SPURT]), grey(), font16);
    }
    // In this mode the limit headings are drawn once per listed runner, so an empty page shows
    // none.
    if (!s.entry_headings_always) limit_headings(s);  // with each listed runner
  }
  if (s.entry_headings_always) limit_headings(s);
  // rows counts 100 m rows, so it is printed in tenths of a kilometre. For example, 213 prints
  // "21.3km".
  const int rows = k >= 0 && k < s.stage_count ? s.rows[k] : 0;
  put_text_fmt(300, 2, grey(), font24, "%d区(%d.%dkm)区間エントリー", k + 1, rows / 10, rows % 10);
  put_text(2, 125, "氏名(学年)", grey(), font16);
  put_text(150, 125, s.team_heading, green(), font16);
  for (int b = 0; b < 3; ++b) put_text(260 + 100 * b, 125, s.best_headings[b], green(), font16);
  // The active sort column's heading is redrawn in grey over its green copy. Column 0 is at x 150,
  // and column c at 160 + 100*c (260, 360, 460), matching the click boxes.
  if (s.entry_sort_mark) {
    const int c = std::clamp<int>(kukan_entry_sort, 0, 3);
    put_text(c == 0 ? 150 : 160 + 100 * c, 125, c == 0 ? s.team_heading : s.best_headings[c - 1], grey(), font16);
  }
  // Uses the team count, the same total as the capped row count of the list.
  draw_page_label(s, kukan_entry_page, teams);
  // Each of the four heading cells takes two consecutive bytes of this string as its character.
  const char* two = souryoku_hyoji == 0 || !s.entry_power_switch ? "ススピタ" : "走距力離";  // top left, top right, bottom left, bottom right
  const int hx[4] = {556, 576, 556, 576}, hy[4] = {109, 109, 125, 125};
  for (int i = 0; i < 4; ++i) {
    char c[3] = {two[2 * i], two[2 * i + 1], 0};
    put_text(hx[i], hy[i], c, grey(), font16);
  }
  // One-character headings for the ten trait columns, in the order of traits[0..9].
  static const char* const heads[] = {"登", "下", "単", "気", "カ", "風", "暑", "寒", "安", "回"};
  for (int i = 0; i < 10; ++i) put_text(596 + 20 * i, 125, heads[i], grey(), font16);
  put_text(820, 125, "疲労", grey(), font16);
  put_text(860, 125, "調子", grey(), font16);
  put_text(0, 728, s.entry_help, grey(), font16);
  put_text(0, 748,
           "※単は単独走、気は気の強さ、カリはカリスマ性、風は風耐性、暑は暑さ耐性、寒は寒さ耐性、安は安定感、回は回復力",
           grey(), font16);
  // The clickable back label that page_loop's click rectangle covers.
  put_text(2, 30, "戻る", green(), font16);
  present_frame();
}

// E closes the page, and clicks on the heading row change the sort.
void kukan_entry_view(const relay_view_source& s) {
  page_loop(s, DIK_E, kukan_entry_stage, kukan_entry_page, kukan_entry_draw, entry_sort_clicks);
}

// ---- the passing-order page --------------------------------------------------------------------
void passing_order_draw(const relay_view_source& s) {
  // Stage shown. The race state comes from the shared slots.
  const int k = passing_order_stage;
  const view_slots& v = *s.slots;
  // Teams in the race. This is the row count of both lists and of paging.
  const int n = teams_in_race(s);
  int first = 0, end = 0;
  page_rows(s, passing_order_page, n, &first, &end);
  // the rearmost team still running; none once every team has finished
  int rear = -1;
  // When every team has finished, rear stays -1 and the page reports the end of the stage.
  if (*v.finished_count < n) {
    // Outside the 3D view, the index counts back past the finished teams. For example, 20 teams
    // with 5 finished give index 14. In the 3D view, index n-1 is taken whatever the finished
    // count.
    const int pos = view_3d == 1 ? n - 1 : n - *v.finished_count - 1;
    if (pos >= 0 && pos < s.team_count) rear = v.order[pos];
  }
  enum { END_OF_STAGE, ALL_PASSED, NOT_ENTERED } which = END_OF_STAGE;
  // The rear team past stage k leaves END_OF_STAGE, where the whole stage is run. On stage k it
  // gives ALL_PASSED at its current point. Before stage k it gives NOT_ENTERED.
  if (rear >= 0 && v.stage_now[rear] <= k) which = v.stage_now[rear] == k ? ALL_PASSED : NOT_ENTERED;
  // p is the number of stage rows counted in the times, which is the whole stage unless the rear
  // team is inside it.
  int p = k >= 0 && k < s.stage_count ? rows_of(s, k) : 0;
  double d = 0.0;
  if (which == ALL_PASSED) {
    int before = 0;
    for (int i = 0; i < s.stage_count; ++i) {
      // Finds the stage holding the rear team's distance and its metres into that stage. For
      // example, stage rows 50 and 60 with a distance of 6230 m give d = 1230 and p = 12 rows
      // fully passed.
      if (v.distance[rear] < (before + rows_of(s, i)) * 100.0) {
        d = v.distance[rear] - before * 100.0;
        break;
      }
      before += rows_of(s, i);
    }
    p = static_cast<int>(d / 100.0);
  }
  clear_frame();
  // the headings of both lists stand in every state, the stage ahead included
  put_text(50, 125, s.team_list_heading, grey(), font16);
  put_text(160, 125, "走破タイム", grey(), font16);
  put_text(550, 125, "氏名(学年)", grey(), font16);
  put_text(700, 125, s.team_heading, grey(), font16);
  put_text(810, 125, "走破タイム", grey(), font16);
  put_text(0, 748, s.passing_help, grey(), font16);
  draw_page_label(s, passing_order_page, n);
  const int rows = k >= 0 && k < s.stage_count ? s.rows[k] : 0;
  if (which == ALL_PASSED) {
    // The point in tenths of a kilometre. For example, d 1230 gives km 1 and 12 - 10 = 2, printed
    // "1.2km".
    const int km = static_cast<int>(d / 1000.0);
    put_text_fmt(2, 2, grey(), font24, "%d区(%d.%dkm) %d.%dkm地点(最後尾通過の地点)　チーム通過順位・個人区間順位", k + 1,
                 rows / 10, rows % 10, km, static_cast<int>(d / 100.0) - 10 * km);
  } else {
    put_text_fmt(2, 2, grey(), font24, "%d区(%d.%dkm)終了時点　チーム通過順位・個人区間順位", k + 1, rows / 10,
                 rows % 10);
  }
  if (which == NOT_ENTERED) {
    put_text(2, 150, "まだ最後尾がたどり着いていない区間です", grey(), font16);
  } else {
    // runners of the stage
    static int32_t ids[VIEW_RUNNER_SLOTS];
    static double team_value[VIEW_TEAM_SLOTS];
    int count = 0;
    if (which == ALL_PASSED) {
      // Teams in the race start at zero and collect their stage runner's row times. The others
      // hold NO_RACE_TIME_F.
      for (int u = 0; u < s.team_count; ++u) team_value[u] = relay_view_in_race(s, u) ? 0.0 : NO_RACE_TIME_F;
      for (int i = 0; i < s.runner_count; ++i) {
        const view_runner& r = s.runners[i];
        if (r.stage != k || r.team < 0 || r.team >= s.team_count) continue;
        // Only the first p rows count, so each team's value is its runner's time up to the rear
        // team's point.
        for (int row = 0; row < p; ++row) team_value[r.team] += r.rows[row];
        ids[count++] = i;
      }
      // Keys are stored by runner index for the comparator, so runners sort by their team's time
      // at the point.
      for (int i = 0; i < count; ++i) g_runner_keys[ids[i]] = team_value[s.runners[ids[i]].team];
      std::stable_sort(ids, ids + count, [](int a, int b) { return g_runner_keys[a] < g_runner_keys[b]; });
    } else {
      // After the whole stage, the rank rows are filled from each runner's stage place. A place
      // with no runner stays -1, and its row shows only the rank number.
      for (int q = 0; q < n; ++q) {
        ids[q] = -1;
        for (int i = 0; i < s.runner_count && ids[q] < 0; ++i) {
          const view_runner& r = s.runners[i];
          if (r.stage == k && r.place == q) ids[q] = i;
        }
      }
      count = n;
    }
    for (int i = first; i < end; ++i) {
      const int y = 148 + 25 * (i - first);
      if ((i - first) % 2 == 0) paint_rect(0, y, 1023, y + 20, pack_color(0, 50, 0), 1);
      put_text_fmt(502, y + 2, grey(), font16, "%2d位", i + 1);
      // Rows beyond the listed runners show their rank number only.
      const int j = i < count ? ids[i] : -1;
      if (j < 0) continue;
      const view_runner& r = s.runners[j];
      if (s.player_team >= 0 && r.team == s.player_team) {
        paint_rect(500, y, 1023, y + 20, red(), 0);
        paint_rect(500, y - 1, 1023, y + 21, red(), 0);
      }
      put_text_fmt(550, y + 2, grey(), font16, "%s(%d)", r.name, r.grade);
      if (r.team >= 0 && r.team < s.team_count) put_text_fmt(700, y + 2, grey(), font16, "%s", s.teams[r.team].name);
      // Time at the point for ALL_PASSED, otherwise the runner's stage time. It is shown as
      // minutes and seconds, for example 754 as "12分34秒".
      const int t = static_cast<int>(which == ALL_PASSED ? team_value[r.team] : r.time);
      put_text_fmt(810, y + 2, grey(), font16, "%2d分%02d秒", t / 60, t % 60);
    }
    // record lines, where the records exist
    char text[64];
    const hikakukiroku_rec* rec = s.records;
    // Record lines are shown from the second year on, when a record table is present and the stage
    // is valid.
    if (rec && s.year >= 2 && k >= 0 && k < s.stage_count) {
      // A record year of 0 marks a missing meet record.
      if (rec->meet_record_year != 0) {
        double at = 0.0, total = 0.0;
        for (int i = 0; i < s.stage_count; ++i)
          for (int r = 0; r < rows_of(s, i); ++r) {
            total += rec->meet_record_rows[i][r];
            // `at` sums the record's rows up to the same point the page shows: every row of the
            // earlier stages and the first p rows of stage k. `total` sums the whole course.
            if (i < k || (i == k && r < p)) at += rec->meet_record_rows[i][r];
          }
        put_text_fmt(0, 60, grey(), font16, "大会記録 %s(%d年に記録)", rec->meet_record_univ, rec->meet_record_year);
        put_text(50, 80, "記録タイム", grey(), font16);
        hms(static_cast<int>(total), text, sizeof text);
        put_text(160, 80, text, grey(), font16);
        put_text(50, 100, "この地点", grey(), font16);
        hms(static_cast<int>(at), text, sizeof text);
        put_text(160, 100, text, grey(), font16);
      }
      // A record year of 0 marks a missing stage record for stage k.
      if (rec->stage_record_years[k] != 0) {
        double at = 0.0, total = 0.0;
        for (int r = 0; r < rows_of(s, k); ++r) {
          total += rec->stage_record_rows[k][r];
          if (r < p) at += rec->stage_record_rows[k][r];
        }
        put_text_fmt(550, 60, grey(), font16, "区間記録 %s(%d)%s(%d年に記録)", rec->stage_record_holders[k],
                     rec->stage_record_grades[k], rec->stage_record_univs[k], rec->stage_record_years[k]);
        put_text(700, 80, "記録タイム", grey(), font16);
        put_text_fmt(810, 80, grey(), font16, "%02d分%02d秒", static_cast<int>(total) / 60, static_cast<int>(total) % 60);
        put_text(700, 100, "この地点", grey(), font16);
        put_text_fmt(810, 100, grey(), font16, "%02d分%02d秒", static_cast<int>(at) / 60, static_cast<int>(at) % 60);
      }
    }
    // teams by their time at the point
    static int32_t order[VIEW_TEAM_SLOTS];
    static double keys[VIEW_TEAM_SLOTS];
    // Each team's key is its total over every row of the earlier stages plus the first p rows of
    // stage k. Teams out of the race keep NO_RACE_TIME_F.
    for (int u = 0; u < s.team_count; ++u) {
      order[u] = u;
      keys[u] = NO_RACE_TIME_F;
      if (!relay_view_in_race(s, u) || k < 0 || k >= s.stage_count) continue;
      double t = 0.0;
      for (int i = 0; i < k; ++i)
        for (int r = 0; r < rows_of(s, i); ++r) t += s.teams[u].row_times[i][r];
      for (int r = 0; r < p; ++r) t += s.teams[u].row_times[k][r];
      keys[u] = t;
    }
    // Ascending by time at the point. Ties keep slot order.
    std::stable_sort(order, order + s.team_count, [](int a, int b) { return keys[a] < keys[b]; });
    // Pages through the same rows first..end as the runner list, so the team ranks and the runner
    // places line up.
    for (int i = first; i < end; ++i) {
      const int y = 148 + 25 * (i - first), u = order[i];
      if (s.player_team >= 0 && u == s.player_team) {
        paint_rect(0, y, 300, y + 20, red(), 0);
        paint_rect(0, y - 1, 300, y + 21, red(), 0);
      }
      put_text_fmt(2, y + 2, grey(), font16, "%2d位", i + 1);
      put_text_fmt(50, y + 2, grey(), font16, "%s", s.teams[u].name);
      hms(static_cast<int>(keys[u]), text, sizeof text);
      put_text(160, y + 2, text, grey(), font16);
    }
  }
  put_text(2, 30, "戻る", green(), font16);
  present_frame();
}

// R closes the page. It has no extra input.
void passing_order_view(const relay_view_source& s) {
  page_loop(s, DIK_R, passing_order_stage, passing_order_page, passing_order_draw, nullptr);
}

