// The result sections of the news page: the three university relays (one
// implementation over their descriptors), the inter-college league and the
// two qualifiers.
#include "screens/news_results.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "race_tools/result_summary.h"
#include "screens/news.h"
#include "univ_ekiden/relay.h"
#include "univ_meets/meets.h"
#include "univ_replay/last_results.h"
#include "world/game_state.h"
#include "world/world_tables.h"

namespace {

// ---- shared pieces -----------------------------------------------------------------------


// A 13-byte name field as text, whatever its last byte holds.
std::string nm(const char* field) { return std::string(field, strnlen(field, NAME_LEN - 1)); }

bool univ_ok(int32_t u) { return u >= 0 && u < UNIV_COUNT; }

// Team totals: hours, minutes and seconds of t, the fraction dropped.
void team_hms(double t, int& h, int& m, int& s) {
  // The fraction is dropped at each step. For example, 39845.6 gives h 11, then 245.6 / 60 gives m
  // 4, then 5.6 gives s 5, so 11:04:05.
  h = static_cast<int>(t / 3600);
  m = static_cast<int>((t - 3600.0 * h) / 60);
  s = static_cast<int>(t - 3600.0 * h - 60.0 * m);
}

// The lowest university id whose newest place of the race kind is p; -1 when none.
int32_t univ_at_place(int kind, int32_t p) {
  // Places are zero-based, with 0 for the winner. When two universities share a place, the lower
  // id wins.
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (univ_table[u].race_place_history[kind].place[0] == p) return u;
  return -1;
}

int32_t flag(int slot) { return game_flags[slot]; }

// ---- the university relays ----------------------------------------------------------------

enum relay_view : int { VIEW_OVERVIEW = 0, VIEW_HALVES = 1, VIEW_OWN = 2 };

// One university relay. Results appear on the 15th of month and the weather is that of the 5th.
// crown_x positions the crown heading. hint_x positions the toggle hint at y 668.
struct news_relay {
  const univ_relay_desc* relay;  // stem, race kind, teams listed (its teams), stages, seed places
  int month;                     // race day: the 5th of this month
  const char* plain;             // "10月駅伝は%s"
  const char* streak;            // "10月駅伝は%s %d連覇達成！！"
  const char* crown;             // double or triple crown heading; nullptr for none
  int crown_x;
  const char* seed_text;         // nullptr: no seed line
  const char* hint;
  int hint_x;
};

// October has neither a crown heading nor a seed line. Only the January relay has three views.
const news_relay g_news_relays[] = {
    {&relay_ekiden10, 10, "10月駅伝は%s", "10月駅伝は%s %d連覇達成！！", nullptr, 0, nullptr,
     "↑↓で全体表示とあなたの大学の結果表示を切替", 100},
    {&relay_ekiden11, 11, "11月駅伝は%s", "11月駅伝は%s %d連覇達成！！", "11月駅伝も%s　10月駅伝との2冠達成！！", 50,
     "上位8チームには来年のシード権が与えられました。", "↑↓で全体表示とあなたの大学の結果表示を切替", 100},
    {&relay_ekiden01, 1, "正月駅伝は%s", "正月駅伝は%s %d連覇達成！！", "正月駅伝も%s　今年度駅伝3冠達成！！！！", 0,
     "上位10チームには来年のシード権と10月駅伝の出場権が与えられました。",
     "↑↓で区間賞も含めた概要表示と前後半別成績と自分の学校の成績表示の切替", 2},
};

// nullptr for a race code not in g_news_relays. Callers then draw nothing and return true.
const news_relay* news_relay_of(int32_t code) {
  for (const news_relay& r : g_news_relays)
    if (r.relay->race_code == code) return &r;
  return nullptr;
}

// The January relay uses ekiden01_result_view: 1 is halves, 2 is own, and any other value is the
// overview. The other relays switch only between overview and own, by result_page2.
relay_view view_of(const news_relay& r) {
  if (r.relay->race_code == relay_ekiden01.race_code) {
    if (ekiden01_result_view == 1) return VIEW_HALVES;
    return ekiden01_result_view == 2 ? VIEW_OWN : VIEW_OVERVIEW;
  }
  return game_flags[GF_RESULT_PAGE2] == 1 ? VIEW_OWN : VIEW_OVERVIEW;
}

// What the own university's page read in this visit: the race code of the
// loaded file, or the code of the file that could not be read.
int32_t g_visit_loaded = 0;
// Together with g_visit_loaded, this keeps a failed or finished load from being retried on every
// frame of one visit. Both are reset by news_results_visit_begin.
int32_t g_visit_failed = 0;

// Crown headings go at crown_x, a streak at x 200, and a plain win at x 300. Nothing is drawn when
// the race has no winner.
void draw_heading(const news_relay& r) {
  const news_heading h = news_relay_heading(r.relay->race_code);
  if (h.kind == NEWS_HEADING_NONE) return;
  const std::string name = nm(univ_table[h.winner].name);
  switch (h.kind) {
    case NEWS_HEADING_DOUBLE:
    case NEWS_HEADING_TRIPLE: put_text_fmt(r.crown_x, 60, color_text(), font40, r.crown, name.c_str()); break;
    case NEWS_HEADING_STREAK: put_text_fmt(200, 60, color_text(), font40, r.streak, name.c_str(), h.streak); break;
    default: put_text_fmt(300, 60, color_text(), font40, r.plain, name.c_str()); break;
  }
}

// One row per place, indexed from zero, for the relay's team count. A place held by no university
// leaves an empty row. With fame, each row shows meisei_points for that place, and only the winner
// can carry 大会新.
void draw_final_order(const news_relay& r, bool fame) {
  const int kind = r.relay->kind;
  for (int j = 0; j < r.relay->teams; ++j) {
    const int32_t u = univ_at_place(kind, j);
    if (u < 0) continue;
    int h, m, s;
    team_hms(univ_table[u].race_place_history[kind].total[0], h, m, s);
    const std::string name = nm(univ_table[u].name);
    const int y = 150 + 24 * j;
    if (!fame)
      put_text_fmt(2, y, color_text(), font16, "%2d位 %s %2d時間%02d分%02d秒", j + 1, name.c_str(), h, m, s);
    else if (j == 0 && taikai_shin_flag == 1)
      put_text_fmt(2, y, color_text(), font16, "%2d位　%s　%2d時間%02d分%02d秒 +%d名声 ※大会新", j + 1, name.c_str(), h, m, s,
                   meisei_points[j]);
    else
      put_text_fmt(2, y, color_text(), font16, "%2d位　%s　%2d時間%02d分%02d秒 +%d名声", j + 1, name.c_str(), h, m, s,
                   meisei_points[j]);
  }
}

// For each stage, the prize goes to the first runner whose entry is that stage with stage place 0.
// Every prize shows the same meisei_points[7].
void draw_stage_prizes(const news_relay& r) {
  put_text(600, 130, "区間賞", color_text(), font16);
  const int kind = r.relay->kind;
  for (int k = 0; k < r.relay->stages; ++k) {
    for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
      senshu_univ_rec& runner = senshu_univ_table[id];
      if (relay_entry(runner, kind) != k || *relay_place_slot(runner, kind) != 0) continue;
      const int t = static_cast<int>(*relay_time_slot(runner, kind));
      const std::string name = nm(runner.name);
      const std::string univ = univ_ok(runner.univ_id) ? nm(univ_table[runner.univ_id].name) : std::string();
      const char* format = kukan_shin_flags[k] == 1 ? "%2d区　%s(%d)%s　%02d分%02d秒 +%d名声 ※区間新"
                                                     : "%2d区　%s(%d)%s　%02d分%02d秒 +%d名声";
      put_text_fmt(500, 150 + 24 * k, color_text(), font16, format, k + 1, name.c_str(), runner.grade, univ.c_str(), t / 60,
                   t % 60, meisei_points[7]);
      break;
    }
  }
}

// Draws a rule below the seed places. For example, with 10 seeds y = 386: place 10 is at 366 and
// place 11 at 390. With 8 seeds the rule is at 338.
void draw_seed_line(const news_relay& r) {
  if (!r.seed_text) return;
  const int y = 146 + 24 * r.relay->seed_places;
  paint_line(0, y, 400, y, color_dim(), 1);
  put_text(2, 650, r.seed_text, color_text(), font16);
}

// Overwrites the shared univ_team_sort_keys and univ_finish_order. The sort lambda reads the
// global keys, so each half must be filled and drawn before the next call. At most 20 rows are
// shown. Totals are truncated to whole seconds before team_hms.
void draw_half(const char* title, int x, int first_stage, int last_stage) {
  put_text(x, 130, title, color_text(), font16);
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_team_sort_keys[u] = news_half_course_key(u, first_stage, last_stage);
    univ_finish_order[u] = u;
  }
  std::stable_sort(univ_finish_order, univ_finish_order + UNIV_COUNT,
                   [](int32_t a, int32_t b) { return univ_team_sort_keys[a] < univ_team_sort_keys[b]; });
  for (int k = 0; k < 20; ++k) {
    const int32_t u = univ_finish_order[k];
    if (univ_team_sort_keys[u] >= NOT_RUNNING_KEY) break;  // the universities that did not run are not listed
    int h, m, s;
    team_hms(static_cast<int>(univ_team_sort_keys[u]), h, m, s);
    put_text_fmt(x, 150 + 24 * k, color_text(), font16, "%2d位 %s %2d時間%02d分%02d秒", k + 1, nm(univ_table[u].name).c_str(),
                 h, m, s);
  }
}

bool player_ran(const news_relay& r) {
  return univ_ok(player_univ) && univ_table[player_univ].race_place_history[r.relay->kind].place[0] != NOT_RUN;
}

// ---- the league ------------------------------------------------------------------------------

struct division_block {
  int x, y;
};
// Top-left corners of divisions 1–4 in a 2×2 grid.
const division_block g_blocks[4] = {{10, 120}, {510, 120}, {10, 390}, {510, 390}};

const char* const LEAGUE_POINTS_NOTE = "各種目1位を8点、2位を7点、3位は6…8位1点で計算しています";

// ---- the qualifiers ---------------------------------------------------------------------------

void draw_team_total(int x, int y, double t) {
  int h, m, s;
  team_hms(t, h, m, s);
  put_text_fmt(x, y, color_text(), font16, "%2d時間%02d分%02d秒", h, m, s);
}

const char* const YOSEN01_HINT = "↑↓で全体表示とあなたの大学の結果表示を切替";

// Ranks every runner over the whole field by qualifier time, so the place shown is the runner's
// position overall. Runners count when their entry slot for the current grade is 0. ※PB marks a
// best half marathon dated 15 October of this year, the qualifier day read at 855.
void draw_yosen01_runners() {
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    const senshu_univ_rec& r = senshu_univ_table[id];
    const univ_race_history_entry& h = r.race_history[URACE_YOSEN01];
    const bool ran = r.grade >= 1 && r.grade <= 4 && h.stage_or_entry[r.grade - 1] == 0;
    univ_sort_ids[id] = id;
    univ_sort_keys[id] = ran ? h.time[r.grade - 1] : NO_RACE_TIME_F;
  }
  std::stable_sort(univ_sort_ids, univ_sort_ids + SENSHU_UNIV_COUNT,
                   [](int32_t a, int32_t b) { return univ_sort_keys[a] < univ_sort_keys[b]; });
  const std::string own = univ_ok(player_univ) ? nm(univ_table[player_univ].name) : std::string();
  put_text_fmt(510, 50, color_text(), font16, "あなたの大学　%sの選手の結果", own.c_str());
  int row = 0;
  for (int m = 0; m < SENSHU_UNIV_COUNT; ++m) {
    const senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[m]];
    if (r.univ_id != player_univ || r.grade < 1 || r.grade > 4) continue;
    if (r.race_history[URACE_YOSEN01].stage_or_entry[r.grade - 1] != 0) continue;
    const int y = 80 + 24 * row++;
    const int t = static_cast<int>(r.race_history[URACE_YOSEN01].time[r.grade - 1]);
    put_text_fmt(510, y, color_text(), font16, "%4d位", m + 1);
    put_text_fmt(580, y, color_text(), font16, "%s(%d)", nm(r.name).c_str(), r.grade);
    put_text_fmt(710, y, color_text(), font16, "%02d分%02d秒", t / 60, t % 60);
    const int32_t* best = r.record_dates[2];  // date of the best half marathon
    if (best[0] == game_year && best[1] == 10 && best[2] == 15) put_text(790, y, "※PB", color_text(), font16);
  }
}

}  // namespace

// ---- pure pieces ----------------------------------------------------------------------------

news_heading news_relay_heading(int32_t code) {
  // A double needs a November winner who also won October. A triple needs a January winner who won
  // both October and November. Otherwise the plain and streak rules match news_koukou_heading.
  news_heading h{NEWS_HEADING_NONE, -1, 0};
  const news_relay* r = news_relay_of(code);
  if (!r) return h;
  h.winner = univ_at_place(r->relay->kind, 0);
  if (h.winner < 0) return h;
  const univ_rec& w = univ_table[h.winner];
  const bool won_october = w.race_place_history[URACE_EKIDEN10].place[0] == 0;
  const bool won_november = w.race_place_history[URACE_EKIDEN11].place[0] == 0;
  if (code == relay_ekiden11.race_code && won_october) h.kind = NEWS_HEADING_DOUBLE;
  else if (code == relay_ekiden01.race_code && won_october && won_november) h.kind = NEWS_HEADING_TRIPLE;
  else if (w.race_place_history[r->relay->kind].place[1] != 0) h.kind = NEWS_HEADING_PLAIN;
  else {
    h.kind = NEWS_HEADING_STREAK;
    while (h.streak < HISTORY_EDITIONS && w.race_place_history[r->relay->kind].place[h.streak] == 0) ++h.streak;
  }
  return h;
}

// NOT_RUNNING_KEY for a bad id or a negative latest January place. Otherwise it sums row_times
// over the stage range, with stages clamped to 0..MAX_STAGES-1 and rows to 0..MAX_ROWS. For
// example, stages 0–4 add up the first five stages' row times.
double news_half_course_key(int32_t univ, int first_stage, int last_stage) {
  if (!univ_ok(univ) || univ_table[univ].race_place_history[URACE_EKIDEN01].place[0] < 0) return NOT_RUNNING_KEY;
  double key = 0.0;
  for (int s = std::max(first_stage, 0); s <= last_stage && s < MAX_STAGES; ++s) {
    const int rows = std::clamp(course_rows[s], 0, MAX_ROWS);
    for (int r = 0; r < rows; ++r) key += univ_table[univ].row_times[s][r];
  }
  return key;
}

// ids and places need room for UNIV_COUNT entries. The stable sort by points, highest first, keeps
// lower ids first on ties. Tied points share a place, so 30, 28, 28, 25 give places 1, 2, 2, 4.
int league_interim_standing(int d, int32_t* ids, int32_t* places) {
  int n = 0;
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (flag(GF_TAIKOUSEN_DIVISION + u) == d) ids[n++] = u;
  std::stable_sort(ids, ids + n, [](int32_t a, int32_t b) {
    return flag(GF_TAIKOUSEN_POINTS + a) > flag(GF_TAIKOUSEN_POINTS + b);
  });
  for (int k = 0; k < n; ++k)
    places[k] = k > 0 && flag(GF_TAIKOUSEN_POINTS + ids[k]) == flag(GF_TAIKOUSEN_POINTS + ids[k - 1]) ? places[k - 1]
                                                                                                      : k + 1;
  return n;
}

// ---- the sections ----------------------------------------------------------------------------

void news_results_visit_begin() {
  // Resets both the high-school reads and the university relay load markers, so a new visit reads
  // its files again.
  news_koukou_results_visit_begin();
  g_visit_loaded = 0;
  g_visit_failed = 0;
}

// Relay results appear only on the 15th, and only the own view of a relay the player ran needs a
// file. A failed load returns false only when it left game_mode at MODE_QUIT.
bool news_results_prepare() {
  news_koukou_results_prepare();
  if (game_day != 15) return true;
  const news_relay* r = nullptr;
  for (const news_relay& c : g_news_relays)
    if (c.month == game_month) r = &c;
  if (!r || view_of(*r) != VIEW_OWN || !player_ran(*r)) return true;
  const int32_t code = r->relay->race_code;
  if (g_visit_loaded == code || g_visit_failed == code) return true;
  // The loader shows its own message on a file it cannot read and leaves
  // the tables as they were; the page goes on without the file.
  if (!load_last_race_univ(code)) {
    g_visit_failed = code;
    return game_mode != MODE_QUIT;
  }
  g_visit_loaded = code;
  return true;
}

// The weather shown is that of the race day, the 5th of the relay's month. The own view draws the
// summary only when this visit's load succeeded.
bool news_univ_relay_results(int32_t code) {
  const news_relay* r = news_relay_of(code);
  if (!r) return true;
  if (!race_day_weather_line(game_year, r->month, 5)) return false;
  switch (view_of(*r)) {
    case VIEW_OWN:
      if (player_ran(*r) && g_visit_loaded == code) ekiden_result_summary(player_univ, code);
      break;
    case VIEW_HALVES:
      draw_heading(*r);
      draw_final_order(*r, false);
      draw_half("前半区間(1～5区)成績", 370, 0, 4);
      draw_half("後半区間(6～10区)成績", 700, 5, 9);
      break;
    default:
      draw_heading(*r);
      draw_final_order(*r, true);
      draw_seed_line(*r);
      draw_stage_prizes(*r);
      break;
  }
  put_text(r->hint_x, 668, r->hint, color_text(), font16);
  return true;
}

// Rows are 20 px apart inside each division block. The computed places are written back to the
// flags on every draw.
bool news_league_interim() {
  if (!league_divisions_complete(GF_TAIKOUSEN_DIVISION)) return true;
  put_text(300, 60, "大学対校戦途中経過", color_text(), font16);
  int32_t ids[UNIV_COUNT], places[UNIV_COUNT];
  for (int d = 1; d <= 4; ++d) {
    const division_block& b = g_blocks[d - 1];
    put_text_fmt(b.x, b.y - 20, color_text(), font16, "対校戦%d部", d);
    const int n = league_interim_standing(d, ids, places);
    for (int k = 0; k < n; ++k) {
      const int32_t u = ids[k];
      game_flags[GF_TAIKOUSEN_PLACE + u] = places[k];  // saved with the game
      const int y = b.y + 20 * k;
      put_text_fmt(b.x, y, color_text(), font16, "%2d位", places[k]);
      put_text(b.x + 40, y, nm(univ_table[u].name).c_str(), color_text(), font16);
      put_text_fmt(b.x + 160, y, color_text(), font16, "%2d点", flag(GF_TAIKOUSEN_POINTS + u));
    }
  }
  put_text(2, 645, LEAGUE_POINTS_NOTE, color_text(), font16);
  return true;
}

// Draws the stored final places, 1..10. The promotion rule sits under place 2 (y + 38) in
// divisions 2–4. The relegation rule sits under place 8 (y + 158) in divisions 1–3.
bool news_league_final() {
  if (!league_divisions_complete(GF_TAIKOUSEN_LAST_DIVISION)) return true;
  put_text(300, 60, "大学対校戦総合成績発表！！", color_text(), font16);
  for (int d = 1; d <= 4; ++d) {
    const division_block& b = g_blocks[d - 1];
    if (d >= 2) paint_line(b.x, b.y + 38, b.x + 200, b.y + 38, color_dim(), 1);    // promotion
    if (d <= 3) paint_line(b.x, b.y + 158, b.x + 200, b.y + 158, color_dim(), 1);  // relegation
    put_text_fmt(b.x, b.y - 20, color_text(), font16, "対校戦%d部", d);
    for (int u = 0; u < UNIV_COUNT; ++u) {
      if (flag(GF_TAIKOUSEN_LAST_DIVISION + u) != d) continue;
      const int32_t p = flag(GF_TAIKOUSEN_LAST_PLACE + u);
      if (p < 1 || p > 10) continue;  // a place outside the block is not drawn
      const int y = b.y + 20 * (p - 1);
      put_text_fmt(b.x, y, color_text(), font16, "%2d位", p);
      put_text(b.x + 40, y, nm(univ_table[u].name).c_str(), color_text(), font16);
      put_text_fmt(b.x + 160, y, color_text(), font16, "%2d点", flag(GF_TAIKOUSEN_LAST_POINTS + u));
    }
  }
  put_text(2, 625, "上位2チームは昇格、下位2チームは降格です", color_text(), font16);
  put_text(2, 645, LEAGUE_POINTS_NOTE, color_text(), font16);
  put_text(2, 665, "同点の場合は抽選で順位を決定しました　　　1部所属の8位までの学校のみ名声を得られます", color_text(), font16);
  put_text(2, 685, "1部1位の学校は150名声、2位は100、3位は80、4位は50、5位は40、6位は30、7位は20、8位は10名声を獲得",
           color_text(), font16);
  return true;
}

bool news_yosen11_result() {
  put_text(300, 60, "11月駅伝予選突破7校決定！！", color_text(), font40);
  // Places 0–6 are the seven qualifiers. Place 7 is the next in line, shown as 次点.
  for (int p = 0; p <= 7; ++p) {
    const int32_t u = univ_at_place(URACE_YOSEN11, p);
    if (u < 0) continue;
    const int y = 150 + 24 * p;
    put_text_fmt(200, y, color_text(), font16, p < 7 ? "通過 %2d位　%s" : "次点 %2d位　%s", p + 1, nm(univ_table[u].name).c_str());
    draw_team_total(450, y, univ_table[u].race_place_history[URACE_YOSEN11].total[0]);
  }
  return true;
}

// The overview lists places 1–10 as qualifiers in the left column and places 11–30 in the right.
// The second page shows the player's runners.
bool news_yosen01_result() {
  if (!race_day_weather_line(game_year, 10, 15)) return false;
  if (game_flags[GF_RESULT_PAGE2] == 1) {
    draw_yosen01_runners();
  } else {
    put_text(200, 60, "正月駅伝予選会突破10校決定！！", color_text(), font40);
    for (int p = 0; p < 30; ++p) {
      const int32_t u = univ_at_place(URACE_YOSEN01, p);
      if (u < 0) continue;
      const std::string name = nm(univ_table[u].name);
      const double total = univ_table[u].race_place_history[URACE_YOSEN01].total[0];
      if (p < 10) {
        put_text_fmt(10, 150 + 24 * p, color_text(), font16, "通過 %2d位　%s", p + 1, name.c_str());
        draw_team_total(260, 150 + 24 * p, total);
      } else {
        put_text_fmt(510, 150 + 24 * (p - 10), color_text(), font16, "%2d位　%s", p + 1, name.c_str());
        draw_team_total(720, 150 + 24 * (p - 10), total);
      }
    }
  }
  put_text(100, 668, YOSEN01_HINT, color_text(), font16);
  return true;
}
