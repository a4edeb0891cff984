// The stage time analysis: one table over an analysis source (the race's
// time-loss records, the runners that may make rows, the teams and the view
// state at the time reached), which the university and high-school relays,
// live and previous edition, open with thin entry points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race/race.h"
#include "race_tools/analysis_internal.h"
#include "race_tools/time_analysis.h"
#include "univ_ekiden/relay.h"
#include "univ_ekiden/relay_view.h"
#include "world/world.h"

// View state kept across openings: stage, sort column, horizontal scroll and page. run_table
// brings them back into range on each open.
int32_t analysis_stage = 0;
int32_t analysis_sort_column = 0;
int32_t analysis_scroll_x = 0;
int32_t analysis_page = 0;
// The runner id drawn on each visible row, -1 for an empty row; it is rebuilt on every draw and
// read when a row is clicked.
int32_t analysis_row_runner[ANALYSIS_ROWS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Set by a left click on a row's time; a right click then compares against it.
int32_t graph_main_runner = 0;

// ---- shared with the graphs ---------------------------------------------------------------
const univ_relay_desc* analysis_univ_relay(int univ_race_code) {
  // Maps univ_race_code 1, 10 and 11 to their relay descriptors; any other code gives nullptr,
  // which makes the source invalid.
  switch (univ_race_code) {
    case 1: return &relay_ekiden01;
    case 10: return &relay_ekiden10;
    case 11: return &relay_ekiden11;
    default: return nullptr;
  }
}

// Edition 1 reads the previous edition's view and runner tables, any other edition the live ones.
// runners is optional.
relay_view_source analysis_univ_source(const univ_relay_desc& d, int edition, const senshu_univ_rec** runners) {
  if (runners) *runners = edition == 1 ? last_senshu_univ_table : senshu_univ_table;
  return edition == 1 ? relay_last_source(d) : relay_live_source(d);
}

void analysis_name_text(const char* field, char (&out)[NAME_LEN]) {
  // Copies at most NAME_LEN - 1 bytes without splitting a two-byte character. A lead byte in the
  // last allowed position is dropped together with its pair, and the rest of out is zero-filled,
  // so out is always terminated.
  const size_t n = strnlen(field, NAME_LEN - 1);
  size_t cut = 0;
  while (cut < n) {
    const unsigned char c = static_cast<unsigned char>(field[cut]);
    // A byte in either range counts as the first byte of a two-byte character.
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    const size_t w = lead ? 2 : 1;
    if (cut + w > n) break;
    cut += w;
  }
  std::memcpy(out, field, cut);
  std::memset(out + cut, 0, NAME_LEN - cut);
}

namespace {

// The sort key of a runner that was not on the stage.
constexpr double NOT_ON_STAGE = 360001.0;
constexpr double TERM_LIMIT = 360000.0;  // seconds a time-loss term may hold
// The larger of the two runner counts, so that the static sort buffers fit both kinds of table.
constexpr int MAX_ENTRIES = RACE_SENSHU_KOUKOU_SLOTS > SENSHU_UNIV_COUNT ? RACE_SENSHU_KOUKOU_SLOTS : SENSHU_UNIV_COUNT;

int grey() { return pack_color(200, 200, 200); }
int green() { return pack_color(0, 200, 0); }

// ---- the analysis source ----------------------------------------------------------------------
struct analysis_source {
  int kind = ANALYSIS_UNIV;  // ANALYSIS_UNIV or ANALYSIS_KOUKOU
  int edition = 0;           // 0 live, 1 previous
  int code = 0;              // univ_race_code or koukou_ekiden_kind
  int index = 0;             // prefecture or region of a high-school meet
  bool valid = false;        // a race the tables know
  int entries = 0;           // runners that may make rows
  // University sources leave this null and use ids 0 through entries - 1; high-school sources
  // point into the runner list of the edition.
  const int32_t* list = nullptr;  // their ids; nullptr: ids 0..entries-1
  int teams = 0;             // teams in the race (P or N)
  relay_view_source view{};  // university: teams by id, course, view state
  const int32_t* schools = nullptr;  // high school: school id of each slot
  int player_team = -1;      // university id or school id
  int stage_count = 0;
  const int32_t* rows = nullptr;
  const view_slots* slots = nullptr;
  // Chooses the position in the view's order that stage_available reads as the rear team.
  bool three_d = true;       // the view's order has the finished teams first
  bool tenacity = true;      // 長距粘り column (university)
  bool paged = false;        // 20 rows a page (high school)
};

const koukou_relay_desc* koukou_relay_of(int kind) {
  for (const koukou_relay_desc* d : {&koukou_relay_yosenkoukou, &koukou_relay_ekidenkoukou, &koukou_relay_tikutaikai,
                                     &koukou_relay_ekidenima})
    if (d->koukou_ekiden_kind == kind) return d;
  return nullptr;
}

// Only kinds 0 and 2 check index, against the prefecture and region counts; any other kind accepts
// any index.
bool koukou_index_ok(int kind, int index) {
  if (kind == 0) return index >= 0 && index < TODOUFUKEN_COUNT;
  if (kind == 2) return index >= 0 && index < TIKU_COUNT;
  return true;
}

analysis_source univ_source(int code, int edition) {
  analysis_source a;
  a.kind = ANALYSIS_UNIV;
  a.edition = edition;
  a.code = code;
  const univ_relay_desc* d = analysis_univ_relay(code);
  if (!d) return a;
  a.valid = true;
  a.view = analysis_univ_source(*d, edition, nullptr);
  a.entries = SENSHU_UNIV_COUNT;
  // teams counts only the universities whose in_race is 1, while entries spans every runner slot.
  for (int u = 0; u < a.view.team_count; ++u) a.teams += a.view.teams[u].in_race == 1 ? 1 : 0;
  a.player_team = a.view.player_team;
  a.stage_count = a.view.stage_count;
  a.rows = a.view.rows;
  a.slots = a.view.slots;
  // Taken from the global view_3d when the source is built, so a redraw picks up any change to it.
  a.three_d = view_3d == 1;
  return a;
}

analysis_source koukou_source(int kind, int index, int edition) {
  analysis_source a;
  a.kind = ANALYSIS_KOUKOU;
  a.edition = edition;
  a.code = kind;
  a.index = index;
  if (!koukou_relay_of(kind) || !koukou_index_ok(kind, index)) return a;
  a.valid = true;
  // The school count of the edition, clamped to the field's slots; up to 15 runner entries are
  // read for each school, capped at the slot count.
  a.teams = std::clamp<int>(edition == 1 ? koukou_last_schools : koukou_field_schools, 0, RACE_KOUKOU_SLOTS);
  a.entries = std::min(a.teams * 15, RACE_SENSHU_KOUKOU_SLOTS);
  a.list = edition == 1 ? last_race_runner_list : race_runner_list;
  a.schools = edition == 1 ? last_race_school_list : race_school_list;
  a.player_team = player_koukou;
  a.stage_count = std::clamp<int>(edition == 1 ? last_race_stage_count : race_stage_count, 0, MAX_STAGES);
  a.rows = edition == 1 ? last_course_rows : course_rows;
  // High-school sources always use the wide view slots and are always read as having finished
  // teams first.
  a.slots = &view_slots_wide;
  a.three_d = true;
  // The high-school table has no tenacity column, is paged by 20 rows and never reads eikyou2.
  a.tenacity = false;
  a.paged = true;
  return a;
}

int entry_id(const analysis_source& a, int i) { return a.list ? a.list[i] : i; }
// Ids outside the time-loss table are skipped wherever entries are scanned.
bool id_ok(int id) { return id >= 0 && id < EIKYOU_RECORDS; }

bool team_in_race(const analysis_source& a, int team) {
  if (a.kind == ANALYSIS_UNIV) return team >= 0 && team < a.view.team_count && a.view.teams[team].in_race == 1;
  // A high-school team counts as in the race only if it is one of the first teams school slots.
  for (int i = 0; i < a.teams; ++i)
    if (a.schools[i] == team) return true;
  return false;
}

const char* team_name(const analysis_source& a, int team) {
  if (a.kind == ANALYSIS_UNIV) return team >= 0 && team < a.view.team_count ? a.view.teams[team].name : "";
  return team >= 0 && team < KOUKOU_COUNT ? koukou_table[team].name : "";
}

// 0-based index of the last page. For 45 teams, (45 - 1) / 20 = 2, so the footer shows 3 pages.
int last_page(const analysis_source& a) { return a.teams > 0 ? (a.teams - 1) / ANALYSIS_ROWS : 0; }

// ---- the columns ---------------------------------------------------------------------------------
double eikyou_rec::*const TERMS[15] = {
    &eikyou_rec::uphill,     &eikyou_rec::downhill, &eikyou_rec::injury,    &eikyou_rec::fatigue,
    &eikyou_rec::condition,  &eikyou_rec::wind,     &eikyou_rec::heat,      &eikyou_rec::cold,
    &eikyou_rec::experience, &eikyou_rec::solo,     &eikyou_rec::front_push, &eikyou_rec::fade_push,
    &eikyou_rec::pack,       &eikyou_rec::fade_pack, &eikyou_rec::spurt};

// Without the tenacity column the term counts as 0 in sums and keys.
double tenacity_of(const analysis_source& a, int id) { return a.tenacity ? eikyou2_table[id].tenacity_loss : 0.0; }

// The correction sum, added in one fixed order.
double correction_sum(const analysis_source& a, int id) {
  const eikyou_rec& e = eikyou_table[id];
  return e.uphill + e.downhill + e.injury + e.fatigue + e.condition + e.wind + e.heat + e.cold + e.experience +
         e.solo + e.front_push + e.fade_pack + e.fade_push + e.spurt + e.pack + tenacity_of(a, id);
}

// The column a sort number names in this table: a high-school table has no
// 長距粘り, so its 補正値計 is 18 and a 19 left from a university table reads as 18.
int effective_sort(const analysis_source& a) {
  const int c = analysis_sort_column;
  if (!a.tenacity && c >= 18) return 18;
  return c;
}

// Sort numbers: 0 or below is the team id, 1 run time, 2 raw time, 3 to 17 the fifteen TERMS in
// order, 18 tenacity in a university table, and anything else the correction sum.
double column_value(const analysis_source& a, int id, int col) {
  const eikyou_rec& e = eikyou_table[id];
  if (col <= 0) return e.team;
  if (col == 1) return e.run_time;
  if (col == 2) return e.raw_time;
  if (col <= 17) return e.*TERMS[col - 3];
  if (col == 18 && a.tenacity) return tenacity_of(a, id);
  return correction_sum(a, id);
}

// The scrolling columns: sort number (-1: 計算test) and position.
struct scroll_column {
  const char* head;
  int x;
  int sort;
};
constexpr scroll_column UNIV_COLUMNS[] = {
    {"素time", 360, 2},    {"登り", 460, 3},      {"下り", 560, 4},      {"怪我", 660, 5},      {"疲労", 760, 6},
    {"調子", 860, 7},      {"風", 960, 8},        {"暑さ", 1060, 9},     {"寒さ", 1160, 10},    {"経験", 1260, 11},
    {"単独走", 1360, 12},  {"前半突込", 1460, 13}, {"バテ突込", 1560, 14}, {"集団走", 1660, 15}, {"バテ集団", 1760, 16},
    {"スパート", 1860, 17}, {"長距粘り", 1960, 18}, {"計算test", 2060, -1}, {"補正値計", 2160, 19}};
constexpr scroll_column KOUKOU_COLUMNS[] = {
    {"素time", 360, 2},    {"登り", 460, 3},      {"下り", 560, 4},      {"怪我", 660, 5},      {"疲労", 760, 6},
    {"調子", 860, 7},      {"風", 960, 8},        {"暑さ", 1060, 9},     {"寒さ", 1160, 10},    {"経験", 1260, 11},
    {"単独走", 1360, 12},  {"前半突込", 1460, 13}, {"バテ突込", 1560, 14}, {"集団走", 1660, 15}, {"バテ集団", 1760, 16},
    {"スパート", 1860, 17}, {"計算test", 1960, -1}, {"補正値計", 2060, 18}};

struct column_set {
  const scroll_column* columns;
  int count;
};
// The tenacity flag alone picks the column layout, so the headers, drawn cells and header clicks
// use the same list.
column_set columns_of(const analysis_source& a) {
  if (a.tenacity) return {UNIV_COLUMNS, static_cast<int>(std::size(UNIV_COLUMNS))};
  return {KOUKOU_COLUMNS, static_cast<int>(std::size(KOUKOU_COLUMNS))};
}

// A scrolling column is drawn, and its header clicked, only from x 360 on.
bool column_shown(const scroll_column& c) { return c.x + analysis_scroll_x >= 360; }

void time_cell(char* out, int size, double v) {
  // Truncates toward zero: 754.9 s becomes "12分34秒".
  const int t = static_cast<int>(v);
  std::snprintf(out, size, "%2d分%02d秒", t / 60, t % 60);
}
// Always signed and truncated: -3.7 becomes "-3秒" and 0 becomes "+0秒".
void term_cell(char* out, int size, double v) { std::snprintf(out, size, "%+d秒", static_cast<int>(v)); }

// ---- the time-loss files ---------------------------------------------------------------------
eikyou_rec g_scratch[EIKYOU_RECORDS];
eikyou2_rec g_scratch2[EIKYOU_RECORDS];

// Rejects NaN, infinities and any magnitude over 360000 seconds.
bool term_ok(double v) { return std::isfinite(v) && std::fabs(v) <= TERM_LIMIT; }

bool record_ok(const analysis_source& a, const eikyou_rec& e) {
  // The stage must be -1 or within the source's stage count; a record outside that range fails the
  // whole load.
  if (e.kukan < -1 || e.kukan >= a.stage_count) return false;
  if (e.kukan < 0) return true;  // never shown
  // A record on a shown stage must name a team of this race and have bounded times and terms;
  // tenacity is checked separately.
  if (!team_in_race(a, e.team)) return false;
  if (!term_ok(e.raw_time) || !term_ok(e.run_time)) return false;
  for (double eikyou_rec::*t : TERMS)
    if (!term_ok(e.*t)) return false;
  return true;
}

bool univ_paths(int code, char* one, char* two, int size) {
  const univ_relay_desc* d = analysis_univ_relay(code);
  if (!d) return false;
  std::snprintf(one, size, "data/kako/%s/eikyou.dat", d->stem);
  std::snprintf(two, size, "data/kako/%s/eikyou2.dat", d->stem);
  return true;
}

// Reads, checks and only then copies the source's time-loss files.
bool load_files(const analysis_source& a) {
  if (!a.valid) return false;
  char path[128], path2[128];
  if (a.kind == ANALYSIS_UNIV) {
    if (!univ_paths(a.code, path, path2, sizeof path)) return false;
  } else {
    // Reached only when the source is valid, so the descriptor lookup is not null here.
    koukou_history_path(*koukou_relay_of(a.code), koukou_relay_of(a.code)->eikyou_file, a.index, path, sizeof path);
  }
  const game_block one{g_scratch, sizeof g_scratch};
  // Reads the whole record table into scratch. A failed read or check returns before any copy, so
  // the live tables keep their previous contents.
  if (!game_read_exact(path, &one, 1)) return false;
  // Only the records of this source's entries are checked; other ids may hold anything.
  for (int i = 0; i < a.entries; ++i) {
    const int id = entry_id(a, i);
    if (id_ok(id) && !record_ok(a, g_scratch[id])) return false;
  }
  bool second = false;
  // The tenacity file is optional: if it is missing, or any bounded term of a runner on a shown
  // stage fails, every tenacity loss reads as zero.
  if (a.tenacity) {
    const game_block two{g_scratch2, sizeof g_scratch2};
    second = game_read_exact(path2, &two, 1);
    for (int i = 0; second && i < a.entries; ++i) {
      const int id = entry_id(a, i);
      if (id_ok(id) && g_scratch[id].kukan >= 0 && !term_ok(g_scratch2[id].tenacity_loss)) second = false;
    }
  }
  std::memcpy(eikyou_table, g_scratch, sizeof eikyou_table);
  if (second) {
    std::memcpy(eikyou2_table, g_scratch2, sizeof eikyou2_table);
  } else {
    // For high-school sources this branch always runs, because second stays false.
    std::memset(eikyou2_table, 0, sizeof eikyou2_table);
  }
  return true;
}

// ---- one frame -----------------------------------------------------------------------------------
bool stage_available(const analysis_source& a, int k) {
  const view_slots& v = *a.slots;
  const int finished = *v.finished_count;
  // A stage is complete once every team has finished, or once the rear team's current stage is
  // past k. For 20 teams with 5 finished and three_d false, the rear team is at order position 14.
  if (finished >= a.teams) return true;
  const int pos = a.three_d ? a.teams - 1 : a.teams - finished - 1;
  // A position or team outside the view's capacity makes the stage unavailable instead of being
  // read.
  if (pos < 0 || pos >= v.capacity) return false;
  const int rear = v.order[pos];
  return rear >= 0 && rear < v.capacity && v.stage_now[rear] > k;
}

// The runners of the stage in the table's order (ascending key, ties in entry order).
int sorted_stage_runners(const analysis_source& a, int k, int32_t* out) {
  // Static buffers of MAX_ENTRIES hold any source's entries, since entries never exceeds that
  // count.
  static int32_t ids[MAX_ENTRIES];
  static double keys[MAX_ENTRIES];
  static int32_t order[MAX_ENTRIES];
  const int col = effective_sort(a);
  int n = 0;
  for (int i = 0; i < a.entries; ++i) {
    const int id = entry_id(a, i);
    // Rows are the entries whose recorded stage equals k.
    if (!id_ok(id) || eikyou_table[id].kukan != k) continue;
    ids[n] = id;
    keys[n] = column_value(a, id, col);
    ++n;
  }
  // order receives positions into ids, which are then mapped back to runner ids.
  relay_rank_ids(n, keys, order, nullptr);
  for (int i = 0; i < n; ++i) out[i] = ids[order[i]];
  return n;
}

void draw_title(const analysis_source& a, int k) {
  // A stage's distance is given in tenths of a kilometre: 215 prints as 21.5km.
  const int rows = k >= 0 && k < MAX_STAGES ? a.rows[k] : 0;
  put_text_fmt(300, 2, grey(), font24, "%d区(%d.%dkm) タイム分析", k + 1, rows / 10, rows % 10);
}

void draw_unavailable(const analysis_source& a, int k) {
  clear_frame();
  draw_title(a, k);
  put_text(2, 10, "戻る", green(), font16);
  put_text(0, 751, a.paged ? "←→で表示区間切り替えBキーで戻る" : "←→で表示区間切り替え、Bキーで戻る", grey(), font16);
  put_text(2, 150, "分析画面は全員が走り終わった区間でないと表示できません", grey(), font16);
  present_frame();
}

void draw_row(const analysis_source& a, int i, int id) {
  const int y = 150 + 25 * i;
  const eikyou_rec& e = eikyou_table[id];
  // Even rows get the panel background; a row of the player's team also gets two red rectangles
  // one pixel apart.
  if (i % 2 == 0) paint_rect(0, y - 2, 1023, y + 18, color_panel(), 1);
  if (e.team == a.player_team) {
    paint_rect(0, y - 2, 1023, y + 18, pack_color(255, 0, 0), 0);
    paint_rect(0, y - 3, 1023, y + 19, pack_color(255, 0, 0), 0);
  }
  char name[NAME_LEN], cell[64];
  analysis_name_text(e.name, name);
  put_text_fmt(2, y, grey(), font16, "%s(%d)", name, e.grade);
  char team[NAME_LEN];
  analysis_name_text(team_name(a, e.team), team);
  put_text(150, y, team, grey(), font16);
  time_cell(cell, sizeof cell, e.run_time);
  put_text(260, y, cell, green(), font16);
  const column_set cs = columns_of(a);
  for (int c = 0; c < cs.count; ++c) {
    const scroll_column& col = cs.columns[c];
    if (!column_shown(col)) continue;
    const int sort = col.sort;
    // The 計算test cell shows the raw time plus the correction sum, in the same format as a time.
    if (sort < 0) {
      time_cell(cell, sizeof cell, e.raw_time + correction_sum(a, id));
    } else if (sort == 2) {
      time_cell(cell, sizeof cell, e.raw_time);
    } else {
      term_cell(cell, sizeof cell, column_value(a, id, sort));
    }
    put_text(col.x + analysis_scroll_x, y, cell, grey(), font16);
  }
}

// Draws the table page, or the unavailable page (false).
bool draw_table(const analysis_source& a) {
  const int k = analysis_stage;
  // The row map is cleared first, so that on the unavailable page no row click finds a runner.
  std::fill(analysis_row_runner, analysis_row_runner + ANALYSIS_ROWS, -1);
  if (!stage_available(a, k)) {
    draw_unavailable(a, k);
    return false;
  }
  static int32_t sorted[MAX_ENTRIES];
  const int n = sorted_stage_runners(a, k, sorted);
  clear_frame();
  // Only the paged table limits rows by page, and its rows stop at the team count; an unpaged
  // table shows its first 20 runners.
  const int first = a.paged ? ANALYSIS_ROWS * analysis_page : 0;
  const int end = a.paged ? std::min(n, a.teams) : n;
  for (int i = 0; i < ANALYSIS_ROWS && first + i < end; ++i) {
    analysis_row_runner[i] = sorted[first + i];
    draw_row(a, i, sorted[first + i]);
  }
  draw_title(a, k);
  const int sort = effective_sort(a);
  // The header of the current sort column is drawn grey and every other sortable header green.
  auto head_color = [&](int s) { return s == sort ? grey() : green(); };
  put_text(2, 125, "氏名(学年)", grey(), font16);
  put_text(150, 125, a.kind == ANALYSIS_UNIV ? "所属大学" : "所属高校", head_color(0), font16);
  put_text(260, 125, "走破time", head_color(1), font16);
  const column_set cs = columns_of(a);
  for (int c = 0; c < cs.count; ++c) {
    const scroll_column& col = cs.columns[c];
    // 計算test is always grey, because it has no sort number.
    if (column_shown(col)) put_text(col.x + analysis_scroll_x, 125, col.head, col.sort < 0 ? grey() : head_color(col.sort), font16);
  }
  put_text(2, 10, "戻る", green(), font16);
  put_text(2, 50, "用語説明", green(), font16);
  put_text(350, 70, "左スクロール", green(), font16);
  put_text(900, 70, "右スクロール", green(), font16);
  put_text(0, 711, "マイナス表記→タイムが良くなる、プラス表記→タイムが悪くなる、各選手の走破タイムをクリックでグラフ表示",
           grey(), font16);
  put_text(0, 731, "グラフは左クリックで表示をするメインの選手、右クリックで比較用の選手", grey(), font16);
  if (a.paged) {
    put_text_fmt(500, 651, grey(), font16, "%d/%d頁", analysis_page + 1, last_page(a) + 1);
    put_text(0, 751, "←→で表示区間切り替え、、↑↓でページ切替、Bキーで戻る", grey(), font16);
  } else {
    put_text(0, 751, "←→で表示区間切り替え、Bキーで戻る", grey(), font16);
  }
  present_frame();
  return true;
}

// The main runner may head a comparison: one of this table's runners, on the stage shown.
bool main_runner_on_stage(const analysis_source& a) {
  const int m = graph_main_runner;
  // Accepts a runner only if it ran the shown stage and is one of this source's entries, so a
  // comparison always pairs runners of the same stage.
  if (!id_ok(m) || eikyou_table[m].kukan != analysis_stage) return false;
  for (int i = 0; i < a.entries; ++i)
    if (entry_id(a, i) == m) return true;
  return false;
}

analysis_source source_of(int kind, int edition, int code, int index) {
  return kind == ANALYSIS_UNIV ? univ_source(code, edition) : koukou_source(code, index, edition);
}

void draw_frame(int kind, int edition, int code, int index) {
  const analysis_source a = source_of(kind, edition, code, index);
  if (!a.valid) return;
  draw_table(a);
}

// Wraps in both directions: with 5 stages, stepping -1 from 0 gives 4. A count of 0 is treated as
// 1, so the stage stays 0.
void step_stage(const analysis_source& a, int by) {
  const int n = std::max(a.stage_count, 1);
  analysis_stage = ((analysis_stage + by) % n + n) % n;
}

// The modal table: load, clamp the kept state, draw, then the input loop.
void run_table(int kind, int edition, int code, int index) {
  // Built once to load and clamp the state; redraw rebuilds it, so live view changes such as teams
  // finishing are seen on the next draw.
  analysis_source a = source_of(kind, edition, code, index);
  if (!load_files(a)) {
    clear_frame();
    put_text(240, 372, "データが見つかりません。Hit Any Key", grey(), font16);
    present_frame();
    wait_for_press();
    return;
  }
  // Stale state from another race or edition is reset before the first draw.
  if (analysis_stage > a.stage_count - 1 || analysis_stage < 0) analysis_stage = 0;
  if (analysis_page > last_page(a) || analysis_page < 0) analysis_page = 0;
  // Rounds toward zero to a multiple of 200 inside -1600..0: -350 becomes -200.
  analysis_scroll_x = std::clamp(analysis_scroll_x / 200 * 200, -1600, 0);
  bool table = false;
  auto redraw = [&] {
    a = source_of(kind, edition, code, index);
    table = draw_table(a);
  };
  redraw();
  // Input is checked in a fixed order, and each handled input redraws and starts the next pass, so
  // one pass acts on at most one input. B or 戻る leaves from either page.
  while (!window_gone()) {
    if (key_pressed(DIK_B) == 1) return;
    if (click_in_rect(2, 10, 82, 26) == 1) return;
    bool handled = false;
    // Row clicks are read only while the table is shown, and only on rows that hold a runner.
    for (int i = 0; table && i < ANALYSIS_ROWS && !handled; ++i) {
      const int y = 150 + 25 * i;
      const int runner = analysis_row_runner[i];
      if (runner < 0) continue;
      const int press = mouse_down_in_rect(260, y, 340, y + 16);
      // A left press makes the row's runner the main runner and opens its graph alone (comparison
      // -1).
      if (press == 1) {
        graph_main_runner = runner;
        speed_transition_graph(runner, kind, edition, code, -1);
        handled = true;
      } else if (press == 2) {
        // A right press compares the row against the main runner if the main runner ran the shown
        // stage; otherwise it shows a prompt and waits for a key.
        if (main_runner_on_stage(a)) {
          speed_transition_graph(graph_main_runner, kind, edition, code, runner);
        } else {
          clear_frame();
          put_text(100, 372, "まずはグラフのメインの選手を左クリックで選択してください。Hit Any Key", grey(), font16);
          present_frame();
          wait_for_press();
          wait_ms(200);
        }
        handled = true;
      }
    }
    if (handled) {
      // The graph or the prompt drew over the page, so the table is drawn again unless the window
      // has closed.
      if (window_gone()) return;
      redraw();
      continue;
    }
    if (table) {
      if (click_in_rect(2, 50, 82, 66) == 1) {
        time_analysis_help();
        if (window_gone()) return;
        redraw();
        continue;
      }
      if (click_in_rect(350, 70, 462, 86) == 1) {
        analysis_scroll_x = std::max(analysis_scroll_x - 200, -1600);
        redraw();
        continue;
      }
      if (click_in_rect(900, 70, 1012, 86) == 1) {
        analysis_scroll_x = std::min(analysis_scroll_x + 200, 0);
        redraw();
        continue;
      }
      // Pages wrap: up from the first page goes to the last page, and down from the last goes to
      // the first.
      if (a.paged && key_pressed(DIK_UP) == 1) {
        analysis_page = analysis_page == 0 ? last_page(a) : analysis_page - 1;
        redraw();
        continue;
      }
      if (a.paged && key_pressed(DIK_DOWN) == 1) {
        analysis_page = analysis_page >= last_page(a) ? 0 : analysis_page + 1;
        redraw();
        continue;
      }
    }
    if (key_pressed(DIK_LEFT) == 1) {
      step_stage(a, -1);
      redraw();
      continue;
    }
    if (key_pressed(DIK_RIGHT) == 1) {
      step_stage(a, +1);
      redraw();
      continue;
    }
    if (table) {
      int chosen = -1;
      // Clicking the team header sorts by team id (0) and the time header by run time (1); only
      // visible scrolling columns with a sort number can be chosen.
      if (click_in_rect(150, 125, 230, 141) == 1) chosen = 0;
      if (chosen < 0 && click_in_rect(260, 125, 340, 141) == 1) chosen = 1;
      const column_set cs = columns_of(a);
      for (int c = 0; c < cs.count && chosen < 0; ++c) {
        const scroll_column& col = cs.columns[c];
        if (col.sort < 0 || !column_shown(col)) continue;
        const int x = col.x + analysis_scroll_x;
        if (click_in_rect(x, 125, x + 80, 141) == 1) chosen = col.sort;
      }
      if (chosen >= 0) {
        analysis_sort_column = chosen;
        // A new sort sends a paged table back to its first page.
        if (a.paged) analysis_page = 0;
        redraw();
        continue;
      }
    }
    // Leaves the table when screen_idle returns false.
    if (!screen_idle()) return;
  }
}

}  // namespace

// ---- the entry points ------------------------------------------------------------------------
bool analysis_load_univ(int univ_race_code, int edition) { return load_files(univ_source(univ_race_code, edition)); }
// Loads the time-loss tables only, without drawing or checking stage availability.
bool analysis_load_koukou(int koukou_ekiden_kind, int index, int edition) {
  return load_files(koukou_source(koukou_ekiden_kind, index, edition));
}

// The live and previous-edition views differ only in the edition they pass: 0 or 1.
void univ_time_analysis_view(int univ_race_code) { run_table(ANALYSIS_UNIV, 0, univ_race_code, 0); }
void univ_replay_time_analysis_view(int univ_race_code) { run_table(ANALYSIS_UNIV, 1, univ_race_code, 0); }
void koukou_time_analysis_view(int kind, int index) { run_table(ANALYSIS_KOUKOU, 0, kind, index); }
void koukou_replay_time_analysis_view(int kind, int index) { run_table(ANALYSIS_KOUKOU, 1, kind, index); }

// Draws one frame from the tables already loaded and the kept view state, without loading or
// handling input; an invalid source draws nothing.
void univ_time_analysis_draw(int univ_race_code) { draw_frame(ANALYSIS_UNIV, 0, univ_race_code, 0); }
void univ_replay_time_analysis_draw(int univ_race_code) { draw_frame(ANALYSIS_UNIV, 1, univ_race_code, 0); }
void koukou_time_analysis_draw(int kind, int index) { draw_frame(ANALYSIS_KOUKOU, 0, kind, index); }
void koukou_replay_time_analysis_draw(int kind, int index) { draw_frame(ANALYSIS_KOUKOU, 1, kind, index); }
