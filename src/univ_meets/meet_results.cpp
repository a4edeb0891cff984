// The result pages of the university meets: view 0 the whole field (the first
// eight, the four league divisions, or the qualifier's universities), view 1
// the player's runners; result_page2 chooses the view.
#include <utility>

#include "frame/input.h"
#include "kit/kit.h"
#include "race/race.h"
#include "univ_meets/meets.h"
#include "world/world.h"

namespace {


void frame_of(const char* title, const char* footer) {
  const int g = color_text();
  clear_frame();
  put_text(890, 0, "イベント終了＞＞", color_link(), font16);
  put_text(0, 30, title, g, font16);
  put_text(150, 30, weather_label(weather_class), g, font16);
  put_text(200, 30, wind_label(wind_class), g, font16);
  put_text(100, 751, footer, g, font16);
}

// Scans all 40 slots of new_best_list; the empty slots hold -1, so they never match a runner
// index, which is 0 or more.
bool in_new_bests(int id) {
  for (int32_t v : new_best_list)
    if (v == id) return true;
  return false;
}

// The division the event was run in (the half marathon's page comes after the
// season's end has re-divided the universities).
int event_division(const univ_meet_desc& m, int u) {
  // Reads game_flags at the slot base plus the university index. The half marathon reads the
  // last-division slots, and the track meets read the current ones.
  return game_flags[(m.track == UTRACK_HALF ? GF_TAIKOUSEN_LAST_DIVISION : GF_TAIKOUSEN_DIVISION) + u];
}

// The league table is drawn when the event's results are there: on its day,
// with the four divisions the event ran in.
bool league_view(const univ_meet_desc& m) {
  // Both conditions must hold: the meet is on its league day, and every university of the matching
  // slot block sits in a division 1..4 of ten. Otherwise page 0 falls back to the first eight.
  return meet_day_of(m) == MEET_DAY_LEAGUE &&
         league_divisions_complete(m.track == UTRACK_HALF ? GF_TAIKOUSEN_LAST_DIVISION : GF_TAIKOUSEN_DIVISION);
}

void draw_divisions(const univ_meet_desc& m) {
  const int g = color_text();
  // Four quadrants: divisions 1 and 2 on the top row, divisions 3 and 4 below, each eight rows of
  // 20 pixels.
  static const int origin[4][2] = {{10, 100}, {510, 100}, {10, 370}, {510, 370}};
  for (int d = 1; d <= 4; ++d) {
    const int x0 = origin[d - 1][0], y0 = origin[d - 1][1];
    put_text_fmt(x0, y0 - 20, g, font16, "対校戦%d部", d);
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      const senshu_univ_rec& r = senshu_univ_table[i];
      if (!meet_entered(m, r) || event_division(m, r.univ_id) != d) continue;
      // The league result holds the division times 10000 plus the 0-based place. A runner third in
      // division 2 holds 20002, so p = 2, and he is drawn at y0 + 40 as "3位". A free slot (-1)
      // gives a negative p and is skipped, as is any place past eighth.
      const int p = taikousen_result_of(r, m.track) - d * 10000;
      if (p < 0 || p > 7) continue;
      const int y = y0 + 20 * p;
      const int32_t t = trunc_i32(r.meet_time);
      put_text_fmt(x0, y, g, font16, "%2d位", p + 1);
      put_text_fmt(x0 + 40, y, g, font16, "%s(%d) %s", r.name, r.grade, univ_table[r.univ_id].name);
      put_text_fmt(x0 + 300, y, g, font16, "%02d分%02d秒", t / 60, t % 60);
      // The thousandths come from the fractional part truncated: a time of 845.1237 s shows
      // "14分05秒" and, in the small font, "123".
      put_text_fmt(x0 + 374, y, g, font12, "%03d", trunc_i32((r.meet_time - static_cast<double>(trunc_i32(r.meet_time))) * 1000));
    }
  }
  put_text(100, 711, "※各部8位までの入賞者の所属大学は名声を獲得(1位8名声…8位1名声)", g, font16);
}

void draw_first_eight(const univ_meet_desc& m) {
  const int g = color_text();
  int rows = 0;
  // For each place 0..7, only the first entrant found with it is drawn (break). Rows counts drawn
  // lines only, so a place nobody holds leaves no gap.
  for (int p = 0; p < 8; ++p) {
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      const senshu_univ_rec& r = senshu_univ_table[i];
      if (!meet_entered(m, r) || r.meet_place != p) continue;
      const int y = 80 + 40 * rows++;
      const int32_t t = trunc_i32(r.meet_time);
      put_text_fmt(10, y, g, font24, "%2d位", p + 1);
      put_text_fmt(100, y, g, font24, "%s(%d) %s", r.name, r.grade, univ_table[r.univ_id].name);
      put_text_fmt(500, y, g, font24, "%02d分%02d秒", t / 60, t % 60);
      break;
    }
  }
}

// The player's entrants in finishing order (by their place in the race, so
// the page does not depend on the sort scratch), from column x0 and then x1.
template <class Place, class Time, class Pb>
void draw_own(const univ_meet_desc& m, const senshu_univ_rec* runners, int x0, int x1, Place place, Time time, Pb pb) {
  const int g = color_text();
  int32_t ids[SENSHU_PER_UNIV];
  double keys[SENSHU_PER_UNIV];
  int count = 0;
  // The count cap keeps ids and keys inside their SENSHU_PER_UNIV slots, even if more of the
  // player's runners are entered.
  for (int i = 0; i < SENSHU_UNIV_COUNT && count < SENSHU_PER_UNIV; ++i) {
    const senshu_univ_rec& r = runners[i];
    if (r.univ_id != player_univ || !meet_entered(m, r)) continue;
    ids[count] = i;
    keys[count++] = place(r);
  }
  // Equal keys never swap, so runners with the same place stay in id order.
  for (int a = 1; a < count; ++a)  // insertion sort of at most 40, stable
    for (int b = a; b > 0 && keys[b - 1] > keys[b]; --b) {
      std::swap(keys[b - 1], keys[b]);
      std::swap(ids[b - 1], ids[b]);
    }
  for (int n = 0; n < count; ++n) {
    const senshu_univ_rec& r = runners[ids[n]];
    // The first 20 go down column x0; from the 21st the rows restart in column x1. For example, n
    // = 23 is drawn at x1, y = 80 + 24 * 3 = 152.
    const int x = n < 20 ? x0 : x1;
    const int y = 80 + 24 * (n < 20 ? n : n - 20);
    const int32_t t = trunc_i32(time(r));
    // The keys are 0-based places, so the shown place adds one.
    put_text_fmt(x, y, g, font16, "%4d位", static_cast<int>(keys[n]) + 1);
    put_text_fmt(x + 70, y, g, font16, "%s(%d)", r.name, r.grade);
    put_text_fmt(x + 200, y, g, font16, "%02d分%02d秒", t / 60, t % 60);
    if (pb(ids[n], r)) put_text(x + 280, y, "※PB", g, font16);
  }
}

// Gives an empty name when player_univ is outside the university table.
const char* player_name() { return (player_univ >= 0 && player_univ < UNIV_COUNT) ? univ_table[player_univ].name : ""; }

void track_result_draw(const univ_meet_desc& m) {
  const int g = color_text();
  frame_of(m.titles[meet_day_of(m)], "↑↓で全体上位表示とあなたの大学の結果表示を切替");
  const bool league = league_view(m);
  // Value 0 draws the whole field; any other value draws the player's runners.
  if (game_flags[GF_RESULT_PAGE2] == 0) {
    if (league)
      draw_divisions(m);
    else
      draw_first_eight(m);
  } else {
    // With no valid player university d is 0. It is both printed in the heading and subtracted in
    // the place key below.
    const int d = (player_univ >= 0 && player_univ < UNIV_COUNT) ? event_division(m, player_univ) : 0;
    if (league)
      put_text_fmt(100, 50, g, font16, "あなたの大学　%sの選手の結果(対校戦%d部)", player_name(), d);
    else
      put_text_fmt(100, 50, g, font16, "あなたの大学　%sの選手の結果", player_name());
    // In the league view the key is the place within the division (the result minus d * 10000);
    // otherwise it is the meet place.
    draw_own(
        m, senshu_univ_table, 100, 600,
        [&](const senshu_univ_rec& r) { return league ? taikousen_result_of(r, m.track) - d * 10000 : r.meet_place; },
        [](const senshu_univ_rec& r) { return r.meet_time; }, [](int id, const senshu_univ_rec&) { return in_new_bests(id); });
  }
  present_frame();
}

}  // namespace

// Each entry point binds its meet descriptor to the shared page.
void univ_5000m_result_draw() { track_result_draw(meet_5000); }
void univ_10000m_result_draw() { track_result_draw(meet_10000); }
void univ_half_result_draw() { track_result_draw(meet_half); }

void yosen11_result_body(const univ_rec* teams, const senshu_univ_rec* runners,
                         bool (*pb)(int id, const senshu_univ_rec& r)) {
  const int g = color_text();
  if (game_flags[GF_RESULT_PAGE2] == 0) {
    put_text(350, 50, "11月駅伝予選結果表示（上位7校通過）", g, font16);
    // For each of the 32 places, the first university whose newest qualifier place equals it is
    // drawn. The first seven are marked as passing.
    for (int i = 0; i < 32; ++i)
      for (int u = 0; u < UNIV_COUNT; ++u) {
        const race_place_history_entry& h = teams[u].race_place_history[URACE_YOSEN11];
        if (h.place[0] != i) continue;
        const int y = 80 + 20 * i;
        const int32_t t = trunc_i32(h.total[0]);
        if (i < 7) put_text(200, y, "通過", g, font16);
        put_text_fmt(250, y, g, font16, "%2d位", i + 1);
        put_text(300, y, teams[u].name, g, font16);
        // The team total is shown in hours, minutes and seconds: 10925 s shows as "3時間02分05秒".
        put_text_fmt(420, y, g, font16, "%d時間%02d分%02d秒", t / 3600, (t % 3600) / 60, t % 60);
        break;
      }
  } else if (game_flags[GF_RESULT_PAGE2] == 1) {
    const bool own = player_univ >= 0 && player_univ < UNIV_COUNT;
    put_text_fmt(100, 50, g, font16, "あなたの大学　%sの選手の結果", own ? teams[player_univ].name : "");
    // Place and time are read at the runner's grade - 1, so the entrants must have a grade of
    // 1..4.
    draw_own(
        meet_yosen11, runners, 0, 510,
        [](const senshu_univ_rec& r) { return r.race_history[URACE_YOSEN11].place[r.grade - 1]; },
        [](const senshu_univ_rec& r) { return r.race_history[URACE_YOSEN11].time[r.grade - 1]; }, pb);
  }
}

void yosen11_result_draw() {
  frame_of("11月駅伝予選", "↑↓で全体表示とあなたの大学の結果表示を切替");
  // Draws the live tables and marks personal bests from new_best_list.
  yosen11_result_body(univ_table, senshu_univ_table, [](int id, const senshu_univ_rec&) { return in_new_bests(id); });
  present_frame();
}
