// The school screen's page: the common frame, the university view (facility
// page or race-history page) and the high-school view. Reads state only,
// apart from the shared ranking scratch the university rankings fill.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "frame/frame.h"
#include "frame/input.h"
#include "frame/school_cells.h"
#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "screens/runner_screen.h"
#include "screens/runner_screen_internal.h"
#include "screens/school_screen.h"
#include "season/school_year.h"
#include "world/team_best_n.h"
#include "world/time_model.h"
#include "world/unicolor.h"
#include "world/world_tables.h"

using namespace runner_screen_detail;

namespace {

int green() { return color_link(); }

// Views below draw a label in this link color when it is not the current choice and in color_text
// when it is, so tabs, page buttons and list entries show the selection by losing the link color.
int flag(int slot) { return (slot >= 0 && slot < GAME_FLAG_COUNT) ? game_flags[slot] : 0; }

// ---- common frame --------------------------------------------------------------------

void draw_frame() {
  // Turns fall on days 5, 15 and 25; 5 maps to early month, 15 to mid month, and every other
  // value, 25 included, to late month.
  const char* part = game_day == 5 ? "上旬" : game_day == 15 ? "中旬" : "下旬";
  put_text_fmt(0, 30, color_text(), font16, "%d年%d月%s", game_year, game_month, part);
  put_text(128, 30, weather_label(weather_class), color_text(), font16);
  put_text(180, 30, wind_label(wind_class), color_text(), font16);
  draw_top_bar(TOP_BAR_SCHOOL);
  // Tab 0 is the high-school view and tab 1 the university view; school_screen_draw picks the view
  // from the same value.
  put_text(0, 50, "高校", school_screen_tab == 0 ? color_text() : green(), font16);
  put_text(40, 50, "大学", school_screen_tab == 1 ? color_text() : green(), font16);
  put_text(0, 70, "所属選手タイム一覧", green(), font16);
}


// ---- university view ---------------------------------------------------------------

void draw_facility_page(int u) {
  const univ_rec& r = univ_table[u];
  school_page_univ_figure_draw(u);
  put_text(300, 688, "上のユニフォーム色変更", green(), font16);
  put_text(500, 688, "下のユニフォーム色変更", green(), font16);
  put_text(500, 668, "大きい字の大学名クリックで大学名変更", color_text(), font16);
  put_text(190, 70, "戦歴表示へ", green(), font16);
  put_text(0, 688, "施設の更新は1月中旬に行います。", color_text(), font16);
  put_text_fmt(380, 60, color_text(), font16, "資金残高 %d", r.funds);
  // Only the player's own university shows the personal income and the two request totals; any
  // other university shows just its coach's salary.
  if (u == player_univ) {
    put_text_fmt(760, 60, color_text(), font16, "あなたの年収 %d", r.coach_salary);
    put_text_fmt(760, 80, color_text(), font16, "あなたの生涯年収 %+d", game_flags[GF_LIFETIME_INCOME]);
    put_text_fmt(600, 100, color_text(), font16, "理事会おねだり総額 %d", game_flags[GF_RIJIKAI_ONEDARI_TOTAL]);
    put_text_fmt(600, 120, color_text(), font16, "ОＢ会おねだり総額 %d", game_flags[GF_OBKAI_ONEDARI_TOTAL]);
  } else {
    put_text_fmt(760, 60, color_text(), font16, "監督の年収 %d", r.coach_salary);
  }
  // The first facility in the range 0..3 that u owns is named with its remaining years; a negative
  // result means none is owned.
  const int dorm = facility_first_owned(0, 3, u);
  if (dorm >= 0)
    put_text_fmt(150, 112, color_text(), font16, "%s(使用可能年数あと%d年)", text_of(facility_table[dorm].name).s,
                 facility_years_left(dorm, u));
  else
    put_text(150, 112, "寮なし", color_text(), font16);
  const int scheme = facility_first_owned(4, 6, u);
  if (scheme >= 0)
    put_text_fmt(150, 142, color_text(), font16, "%s(あと%d年)", text_of(facility_table[scheme].name).s,
                 facility_years_left(scheme, u));
  else
    put_text(150, 142, "スポーツ特待制度なし", color_text(), font16);
  // Each row from 7 to 11 keeps a fixed line whether owned or not, so row 9 always lands at y =
  // 172 + 30 * 2 = 232 and unowned rows leave gaps.
  for (int row = 7; row <= 11; ++row)
    if (facility_table[row].owned[u] == 1)
      put_text_fmt(150, 172 + 30 * (row - 7), color_text(), font16, "%s(あと%d年)", text_of(facility_table[row].name).s,
                   facility_years_left(row, u));
}

// The time field of a runner by the order of the average lines.
int32_t top10_field(const senshu_univ_rec& r, int field) {
  // Fields come in pairs per distance, even for best and odd for latest, which lets
  // draw_average_line ask for field and field + 1; any value above 4 reads the latest
  // half-marathon time.
  switch (field) {
    case 0: return r.best_5000;
    case 1: return r.latest_5000;
    case 2: return r.best_10000;
    case 3: return r.latest_10000;
    case 4: return r.best_half;
    default: return r.latest_half;
  }
}

// t is in seconds; 845 prints as 14分05秒 (845 / 60 = 14, 845 % 60 = 5).
void print_time(int x, int y, int32_t t) { put_text_fmt(x, y, color_text(), font16, "%2d分%02d秒", t / 60, t % 60); }

void draw_team_record(int y, const char* label, const univ_team_record& t) {
  draw_record_line(y, label, t.time, text_of(t.runner).s, t.grade, t.year, t.month, t.day);
}

void draw_freshman_record(int y, const char* label, const univ_freshman_record& t) {
  // A first-year record always shows grade 1, because the freshman record holds no grade of its
  // own.
  draw_record_line(y, label, t.time, text_of(t.runner).s, 1, t.year, t.month, t.day);
}

// An average and its rank, or nothing when the ten runners include one without a time.
void draw_top10_cells(int time_x, int rank_x, int y, const univ_top10_result& r) {
  if (!r.complete) return;
  print_time(time_x, y, r.average);
  // rank is a 0-based position in univ_finish_order, so the top university shows (1位).
  put_text_fmt(rank_x, y, color_text(), font16, "(%d位)", r.rank + 1);
}

void draw_average_line(int y, const char* best_label, int best_field, const char* latest_label, int latest_x,
                       int u) {
  // best_field must be even: 2 averages best_10000 here and 3 averages latest_10000 for the same
  // university.
  const univ_top10_result best = univ_top10_average(best_field, u);
  const univ_top10_result latest = univ_top10_average(best_field + 1, u);
  put_text(150, y, best_label, color_text(), font16);
  draw_top10_cells(370, 440, y, best);
  put_text(latest_x, y, latest_label, color_text(), font16);
  draw_top10_cells(760, 830, y, latest);
}

void draw_history_page(int u) {
  const univ_rec& r = univ_table[u];
  put_text(190, 70, "施設表示へ", green(), font16);
  put_text(0, 688,
           "緑の「10月駅伝」などを左クリで前回の結果概要、右クリで学内記録、SHIFT+左で全体概要、SHIFT+右で大会記録・区間記録",
           color_text(), font16);
  // Fills the dim band behind the two league rows at y 630 and 650.
  paint_rect(1, 627, 950, 670, color_dim(), 0);
  // Inter-college league.
  put_text_fmt(4, 630, color_text(), font16, "1部優勝回数 %d回", flag(GF_TAIKOUSEN_WINS + u));
  // The best result is stored as division * 10000 + place, so 20003 prints as division 2, place 3.
  const int32_t best = flag(GF_TAIKOUSEN_BEST + u);
  // Before the first league meet there is no best and no last result (division 0).
  if (best > 0)
    put_text_fmt(4, 650, color_text(), font16, "過去最高 %d部 %d位", best / 10000, best % 10000);
  else
    put_text(4, 650, "過去最高", color_text(), font16);
  put_text_fmt(230, 630, color_text(), font16, "現在 対校戦 %d部所属", flag(GF_TAIKOUSEN_DIVISION + u));
  if (flag(GF_TAIKOUSEN_LAST_DIVISION + u) > 0)
    put_text_fmt(230, 650, color_text(), font16, "前回 %d部 %d位 %d点", flag(GF_TAIKOUSEN_LAST_DIVISION + u),
                 flag(GF_TAIKOUSEN_LAST_PLACE + u), flag(GF_TAIKOUSEN_LAST_POINTS + u));
  else
    put_text(230, 650, "前回", color_text(), font16);
  // The four division-years counters sit in a 2-by-2 grid; each division's counters start 100
  // slots apart, so division 3 of university 5 reads GF_TAIKOUSEN_DIVISION_YEARS + 205.
  static const int kYearsX[4] = {530, 750, 530, 750}, kYearsY[4] = {630, 630, 650, 650};
  for (int d = 1; d <= 4; ++d)
    put_text_fmt(kYearsX[d - 1], kYearsY[d - 1], color_text(), font16, "%d部通算所属年数 %d年", d,
                 flag(GF_TAIKOUSEN_DIVISION_YEARS + 100 * (d - 1) + u));
  // Fame, coaching power, bonus, target, seeds.
  put_text_fmt(380, 60, color_text(), font16, "名声 %d(%d位)", r.meisei, univ_fame_rank(u) + 1);
  // Coaching power is the coach bonus plus ikuseiryoku plus the ikusei_kouka of every facility u
  // owns, summed in 64 bits.
  int64_t power = static_cast<int64_t>(r.meishou_bonus) + r.ikuseiryoku;
  for (const facility_kind& f : facility_table)
    if (f.owned[u] == 1) power += f.ikusei_kouka;
  put_text_fmt(420, 84, color_text(), font16, "育成力 %lld", static_cast<long long>(power));
  put_text_fmt(510, 84, green(), font16, "名将=%+d", r.meishou_bonus);
  put_text_fmt(300, 84, color_text(), font16, "目標順位 %d位", r.target_place + 1);
  if (r.seed_ekiden01 == 1) put_text(600, 60, "正月駅伝シード(10月駅伝出場権もあり)", color_text(), font16);
  if (r.seed_ekiden11 == 1) put_text(600, 84, "11月駅伝シード", color_text(), font16);
  // Race columns: x, label, place-history block, totals block (-1: none).
  struct column {
    int x;
    const char* label;
    int history, totals;
  };
  // The two qualifier columns have totals -1, so only their place history is drawn; the three
  // ekiden columns draw totals and history, with their totals block equal to their history block.
  static const column kColumns[5] = {
      {150, "10月駅伝", URACE_EKIDEN10, URACE_EKIDEN10},
      {300, "11月駅伝予選", URACE_YOSEN11, -1},
      {450, "11月駅伝", URACE_EKIDEN11, URACE_EKIDEN11},
      {600, "正月駅伝予選", URACE_YOSEN01, -1},
      {750, "正月駅伝", URACE_EKIDEN01, URACE_EKIDEN01},
  };
  for (const column& c : kColumns) {
    put_text(c.x, 112, c.label, green(), font16);
    if (c.totals >= 0) draw_relay_totals(c.x, r.ekiden_totals[c.totals], true);
    draw_history_lines(c.x, r.race_place_history[c.history]);
  }
  // School records and the top-ten averages.
  draw_team_record(350, "5000m校内記録", r.team_records[UTRACK_5000]);
  draw_freshman_record(380, "5000m1年生記録", r.freshman_records[UTRACK_5000]);
  // Fields 0, 2 and 4 pick best 5000 m, best 10000 m and best half; the half line starts its
  // latest label at 535 instead of 540.
  draw_average_line(410, "5000mbest上位10名平均", 0, "5000m直近上位10名平均", 540, u);
  draw_team_record(440, "1万m校内記録", r.team_records[UTRACK_10000]);
  draw_freshman_record(470, "1万m1年生記録", r.freshman_records[UTRACK_10000]);
  draw_average_line(500, "1万mbest上位10名平均", 2, "1万m直近上位10名平均", 540, u);
  draw_team_record(530, "ハーフ校内記録", r.team_records[UTRACK_HALF]);
  draw_freshman_record(560, "ハーフ1年生記録", r.freshman_records[UTRACK_HALF]);
  draw_average_line(590, "ハーフbest上位10名平均", 4, "ハーフ直近上位10名平均", 535, u);
}

void draw_univ_view() {
  const int u = univ_safe(shown_univ);
  const univ_rec& r = univ_table[u];
  put_text(943, 30, "年表表示", green(), font16);
  if (u == player_univ) {
    put_text_fmt(300, 30, green(), font24,
                 game_flags[GF_EASY_START] == 1 ? "%s(あなたが監督する大学)" : "%s(いばらの道からのあなたが監督する大学)",
                 text_of(r.name).s);
  } else {
    put_text(300, 30, text_of(r.name).s, green(), font24);
    put_text(480, 30, "この学校の監督になる", green(), font16);
  }
  put_text_fmt(300, 60, color_text(), font16, "ID %d", u);
  put_text(300, 708, "↑↓キーで選択大学変更", color_text(), font16);
  // The university list.
  const int up = school_screen_univ_page;
  // The list has two pages of 20; the previous-page button is drawn in text color on page 0 and
  // the next-page button on page 1.
  put_text_fmt(38, 104, color_text(), font16, "%d/2", up + 1);
  put_text(0, 104, "前頁", up == 0 ? color_text() : green(), font16);
  put_text(70, 104, "次頁", up == 0 ? green() : color_text(), font16);
  for (int i = 0; i < 20; ++i) {
    const int s = 20 * up + i;
    // Slots past UNIV_COUNT are skipped, so a short last page leaves its lower rows blank.
    if (s < 0 || s >= UNIV_COUNT) continue;
    put_text(0, 128 + 24 * i, text_of(univ_table[s].name).s, s == u ? color_text() : green(), font16);
  }
  // The runner list.
  const int p = school_screen_runner_page;
  put_text_fmt(938, 104, color_text(), font16, "%d/2", p + 1);
  put_text(900, 104, "前頁", p == 0 ? color_text() : green(), font16);
  put_text(970, 104, "次頁", p == 0 ? green() : color_text(), font16);
  int32_t ids[40];
  const int n = univ_runner_order(u, ids);
  // Only the slice for page p is drawn: with n = 27 and p = 1, k runs 20..26 onto rows 0..6;
  // max(0, …) keeps a negative page from starting below index 0.
  for (int k = std::max(0, 20 * p); k < n && k < 20 * p + 20; ++k) {
    const senshu_univ_rec& t = senshu_univ_table[ids[k]];
    put_text_fmt(890, 128 + 24 * (k - 20 * p), green(), font16, "%s(%d)", text_of(t.name).s, t.grade);
  }
  // A value of 1 shows the facility page; any other value shows the race-history page.
  if (school_screen_facilities == 1) draw_facility_page(u);
  else draw_history_page(u);
}

// ---- high-school view ----------------------------------------------------------------

void draw_koukou_view() {
  const int s = koukou_safe(shown_koukou);
  const koukou_rec& k = koukou_table[s];
  school_page_koukou_figure_draw(s);
  put_text(943, 30, "年表表示", green(), font16);
  put_text(300, 708, "上のユニ色変更", green(), font16);
  put_text(500, 708, "下のユニ色変更", green(), font16);
  const bool own = s == player_koukou;
  if (own) {
    put_text_fmt(300, 30, green(), font24,
                 game_flags[GF_EASY_START] == 1 ? "%s(あなたが監督する高校)" : "%s(いばらの道からのあなたが監督する高校)",
                 text_of(k.name).s);
  } else {
    put_text(300, 30, text_of(k.name).s, green(), font24);
    put_text(480, 30, "この学校の監督になる", green(), font16);
  }
  put_text_fmt(300, 60, color_text(), font16, "ID %d", s);
  put_text(0, 660, "高校名検索", green(), font16);
  put_text(300, 748, "↑↓キーで選択高校変更", color_text(), font16);
  if (own) {
    // The two auto-mode targets come from game flags, passed through koukou_runner_safe before
    // indexing senshu_koukou_table.
    const bool autom = game_flags[GF_AUTO_MODE] == 1;
    put_text(600, 550, autom ? "一緒に練習・熱烈勧誘オートモード中" : "一緒に練習・熱烈勧誘マニュアルモード中", green(),
             font16);
    if (autom) {
      const senshu_koukou_rec& t = senshu_koukou_table[koukou_runner_safe(game_flags[GF_AUTO_TRAIN_TARGET])];
      put_text_fmt(610, 580, green(), font16, "%s(%d) と一緒に練習中", text_of(t.name).s, t.grade);
      const senshu_koukou_rec& c = senshu_koukou_table[koukou_runner_safe(game_flags[GF_AUTO_RECRUIT_TARGET])];
      // The recruit target line also names that runner's own high school through
      // koukou_safe(c.koukou_id).
      put_text_fmt(610, 610, green(), font16, "%s(%d)%s を熱烈勧誘中", text_of(c.name).s, c.grade,
                   text_of(koukou_table[koukou_safe(c.koukou_id)].name).s);
    }
  }
  put_text(0, 104, "前頁", green(), font16);
  put_text(70, 104, "次頁", green(), font16);
  put_text(0, 128, "自分の高校", green(), font16);
  const int page = school_screen_koukou_page;
  // Twenty schools per page; ids at or past KOUKOU_COUNT are skipped, so the last page may be
  // short.
  put_text_fmt(5, 152, color_text(), font16, "%d/%d", page + 1, 88);
  for (int i = 0; i < 20; ++i) {
    const int id = 20 * page + i;
    if (id < 0 || id >= KOUKOU_COUNT) continue;
    put_text(0, 176 + 24 * i, text_of(koukou_table[id].name).s, id == s ? color_text() : green(), font16);
  }
  // The high-school roster has no paging: every one of the n runners koukou_runner_order returns
  // is drawn in a single column.
  int32_t ids[15];
  const int n = koukou_runner_order(s, ids);
  for (int i = 0; i < n; ++i) {
    const senshu_koukou_rec& t = senshu_koukou_table[ids[i]];
    put_text_fmt(890, 128 + 24 * i, green(), font16, "%s(%d)", text_of(t.name).s, t.grade);
  }
  put_text(150, 600, "名声順位・TOP7順位再計算", green(), font16);
  put_text(0, 728,
           "緑の「年末駅伝予選」「年末駅伝」を左クリック前回結果概要、右クリック校内記録、SHIFT+左で全体概要、SHIFT+右で大会記録",
           color_text(), font16);
  put_text_fmt(380, 60, color_text(), font16, "名声 %d(全国%d位 都道府県内%d位)", k.meisei, k.meisei_rank_national + 1,
               k.meisei_rank_todoufuken + 1);
  // Unlike the university view, no facility terms are added to coaching power here.
  put_text_fmt(420, 84, color_text(), font16, "育成力 %lld",
               static_cast<long long>(static_cast<int64_t>(k.meishou_bonus) + k.ikuseiryoku));
  put_text_fmt(510, 84, green(), font16, "名将=%+d", k.meishou_bonus);
  put_text_fmt(300, 84, color_text(), font16, "目標順位 %d位", k.target_place + 1);
  // Ekiden columns.
  char region[40];
  // The regional meet's label is built per school and truncated to fit 40 bytes.
  std::snprintf(region, sizeof region, "%s大会", koukou_region_name(s));
  struct column {
    int x;
    const char* label;
    int block;
    bool appearances;
  };
  // Not static, unlike the university kColumns, because one label points into the local region
  // buffer, which changes with s.
  const column columns[4] = {
      {150, "年末駅伝予選", KRELAY_YOSENKOUKOU, false},
      {300, region, KRELAY_TIKUTAIKAI, true},
      {450, "年末駅伝", KRELAY_EKIDENKOUKOU, true},
      {600, "居間駅伝", KRELAY_EKIDENIMA, true},
  };
  for (const column& c : columns) {
    put_text(c.x, 112, c.label, green(), font16);
    draw_relay_totals(c.x, k.ekiden_totals[c.block], c.appearances);
    draw_history_lines(c.x, k.race_place_history[c.block]);
  }
  draw_koukou_records(k);
}

}  // namespace

int univ_fame_rank(int32_t univ) {
  // Orders all universities by meisei into the shared univ_finish_order and copies each one's
  // meisei into univ_team_sort_keys in that order.
  team_order(UNIV_COUNT, univ_finish_order, [](int32_t u) { return univ_table[u].meisei; }, true);
  for (int k = 0; k < UNIV_COUNT; ++k) univ_team_sort_keys[k] = univ_table[univ_finish_order[k]].meisei;
  for (int k = 0; k < UNIV_COUNT; ++k)
    if (univ_finish_order[k] == univ) return k;
  // Reached only when univ is not in the order, so an unknown id ranks as first.
  return 0;
}

univ_top10_result univ_top10_average(int field, int32_t univ) {
  int64_t sum[UNIV_COUNT];
  int32_t counted[UNIV_COUNT];
  // Fills univ_sort_ids and each university's sum of its ten lowest values for the field.
  // univ_sort_keys then receives the field value of each runner in univ_sort_ids order.
  team_best_n_sums(
      SENSHU_UNIV_COUNT, UNIV_COUNT, 10, univ_sort_ids,
      [field](int32_t id) { return top10_field(senshu_univ_table[id], field); },
      [](int32_t id) { return senshu_univ_table[id].univ_id; }, sum, counted);
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) univ_sort_keys[k] = top10_field(senshu_univ_table[univ_sort_ids[k]], field);
  team_order(UNIV_COUNT, univ_finish_order, [&sum](int32_t u) { return sum[u]; });
  // If univ is outside 0..UNIV_COUNT-1, the result keeps its zero values and complete stays false,
  // so draw_top10_cells draws nothing.
  univ_top10_result res{0, 0, false};
  for (int k = 0; k < UNIV_COUNT; ++k) {
    univ_team_sort_keys[k] = static_cast<double>(sum[univ_finish_order[k]]);
    if (univ_finish_order[k] == univ) res.rank = k;
  }
  if (univ >= 0 && univ < UNIV_COUNT) {
    // Integer division truncates: a sum of 8453 seconds averages to 845, shown as 14分05秒.
    res.average = static_cast<int32_t>(sum[univ] / 10);
    // The ten terms are the university's ten lowest values, so they are all
    // times when at least ten of its runners have one.
    int timed = 0;
    for (int32_t id = 0; id < SENSHU_UNIV_COUNT; ++id)
      if (senshu_univ_table[id].univ_id == univ && !no_time(top10_field(senshu_univ_table[id], field))) ++timed;
    res.complete = timed >= 10;
  }
  return res;
}

// The frame is cleared, the common header drawn, then the view chosen by school_screen_tab, and
// the page is presented only once the view is complete.
void school_screen_draw() {
  clear_frame();
  draw_frame();
  if (school_screen_tab == 0) draw_koukou_view();
  else draw_univ_view();
  present_frame();
}

