// The rank transition graph of one team, the speed transition graph of one
// runner over a stage and the legend page of the time analysis: each page is
// laid out as data, then drawn once, then waits for its back label.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race/race.h"
#include "race_tools/analysis_internal.h"
#include "race_tools/time_analysis.h"
#include "world/world.h"

namespace {

int grey() { return pack_color(200, 200, 200); }
int dim() { return pack_color(100, 100, 100); }
int green() { return pack_color(0, 200, 0); }
int blue() { return pack_color(0, 100, 255); }
int red() { return pack_color(255, 0, 0); }

// The format attribute lets GCC or Clang check each call's format string against its arguments, so
// a wrong specifier in a label is caught at compile time.
void text(graph_page& p, int x, int y, int color, int font, const char* fmt, ...) __attribute__((format(printf, 6, 7)));
// Formats into a 256-byte buffer, and vsnprintf cuts longer output short rather than overflowing.
// The page entry then keeps its own std::string made from the buffer.
void text(graph_page& p, int x, int y, int color, int font, const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  p.texts.push_back({x, y, color, font, buf});
}

// Defaults to a thin line. draw_graph_page thickens only at 3 or more, so a thickness of 2 draws
// the same as 1.
void line(graph_page& p, int x1, int y1, int x2, int y2, int color, int thickness = 1) {
  p.lines.push_back({x1, y1, x2, y2, color, thickness});
}

// A pixel coordinate truncated toward zero; far-off values are held where the
// conversion stays defined (they are off the page either way).
int pixel(double v) { return static_cast<int>(std::clamp(v, -100000.0, 100000.0)); }

// Waits on a drawn page until the box (0, 5)-(50, 21) is clicked with the left
// button or, with close_key, that key is pressed and released.
void wait_graph_back(int close_key) {
  // Four things end the wait: the window going away, a left click in the back box, the close key
  // when one is given, or a false screen_idle.
  while (!window_gone()) {
    if (click_in_rect(0, 5, 50, 21) == 1) return;
    if (close_key != 0 && key_pressed(close_key) == 1) return;
    if (!screen_idle()) return;
  }
}

// ---- the course of a graph ---------------------------------------------------------------
struct graph_course {
  int stages;
  // Points at one row count per stage, indexed by stage.
  const int32_t* rows;
};
// Edition 1 takes the previous race's stage count and rows; any other edition takes the live ones.
// The count is clamped to 0..MAX_STAGES so that stage loops stay inside the per-stage arrays.
graph_course course_of(int edition) {
  if (edition == 1) return {std::clamp<int>(last_race_stage_count, 0, MAX_STAGES), last_course_rows};
  return {std::clamp<int>(race_stage_count, 0, MAX_STAGES), course_rows};
}
// Clamping to 0..MAX_ROWS keeps a damaged row count from indexing past a stage's MAX_ROWS entries
// in the time and place tables.
int rows_of(const graph_course& c, int k) { return std::clamp<int>(c.rows[k], 0, MAX_ROWS); }

// ---- the runner records of the speed graph ---------------------------------------------------
struct graph_runner {
  // When found is false, times and packs stay null. Callers must check found before reading any
  // row.
  bool found = false;
  char name[NAME_LEN] = {};
  int grade = 0;
  const char* team = "";
  const double* times = nullptr;  // seconds of each row of the stage
  const int32_t* packs = nullptr;  // pack state of each row
};

// For a university relay, the runner's eikyou record gives the team, and relay_view_runner maps
// that team and the current stage to a slot in the chosen edition's records. For a high school,
// the previous edition searches last_race_runner_list and takes the first slot holding the id; the
// live edition indexes senshu_koukou_table by id.
graph_runner find_runner(int id, int kind, int edition, int race_code) {
  graph_runner g;
  const int k = analysis_stage;
  if (id < 0 || id >= EIKYOU_RECORDS || k < 0 || k >= MAX_STAGES) return g;
  const eikyou_rec& e = eikyou_table[id];
  if (kind == ANALYSIS_UNIV) {
    const univ_relay_desc* d = analysis_univ_relay(race_code);
    if (!d || id >= SENSHU_UNIV_COUNT) return g;
    const senshu_univ_rec* records = nullptr;
    const relay_view_source s = analysis_univ_source(*d, edition, &records);
    const int slot = relay_view_runner(s, e.team, k);
    if (slot < 0 || slot >= s.runner_count) return g;
    const senshu_univ_rec& r = records[slot];
    // The grade picks a row of the per-grade stage_times and pack_states arrays through grade - 1,
    // so any grade outside 1..4 is refused.
    if (r.grade < 1 || r.grade > 4) return g;
    g.found = true;
    analysis_name_text(r.name, g.name);
    g.grade = r.grade;
    // The team name falls back to empty when univ_id does not index the edition's team list.
    g.team = r.univ_id >= 0 && r.univ_id < s.team_count ? s.teams[r.univ_id].name : "";
    g.times = r.stage_times[r.grade - 1];
    g.packs = r.pack_states[r.grade - 1];
    return g;
  }
  const senshu_koukou_rec* r = nullptr;
  if (edition == 1) {
    for (int slot = 0; slot < RACE_SENSHU_KOUKOU_SLOTS && !r; ++slot)
      if (last_race_runner_list[slot] == id) r = &race_senshu_koukou_table[slot];
  } else if (id < SENSHU_KOUKOU_COUNT) {
    r = &senshu_koukou_table[id];
  }
  if (!r || r->grade < 1 || r->grade > 3) return g;
  g.found = true;
  // For a high school, the name and grade come from the eikyou record, while the times come from
  // the runner record.
  analysis_name_text(e.name, g.name);
  g.grade = e.grade;
  g.team = e.team >= 0 && e.team < KOUKOU_COUNT ? koukou_table[e.team].name : "";
  g.times = r->stage_times[r->grade - 1];
  g.packs = r->pack_states[r->grade - 1];
  return g;
}

// Rejects NaN, infinity, zero and negative times, so 100 / t is always a finite positive speed.
bool usable(double t) { return std::isfinite(t) && t > 0.0; }

}  // namespace

// ---- drawing -----------------------------------------------------------------------------
void draw_graph_page(const graph_page& page) {
  clear_frame();
  for (const graph_line& l : page.lines) {
    paint_line(l.x1, l.y1, l.x2, l.y2, l.color);
    // A thick line is the segment plus four copies shifted one pixel left, right, up and down.
    // Texts are drawn after all lines, so they sit on top.
    if (l.thickness < 3) continue;
    paint_line(l.x1 - 1, l.y1, l.x2 - 1, l.y2, l.color);
    paint_line(l.x1 + 1, l.y1, l.x2 + 1, l.y2, l.color);
    paint_line(l.x1, l.y1 - 1, l.x2, l.y2 - 1, l.color);
    paint_line(l.x1, l.y1 + 1, l.x2, l.y2 + 1, l.color);
  }
  for (const graph_text& t : page.texts) put_text(t.x, t.y, t.text.c_str(), t.color, t.font);
}

// ---- the rank transition graph -------------------------------------------------------------
bool rank_transition_layout(int team, int kind, int edition, double distance, graph_page& out) {
  // The page is reset first, so a refused team returns with an empty page.
  out = graph_page{};
  const bool univ = kind == ANALYSIS_UNIV;
  if (team < 0 || team >= (univ ? UNIV_COUNT : RACE_KOUKOU_SLOTS)) return false;
  const char* name;
  if (univ) {
    name = (edition == 1 ? last_univ_table : univ_table)[team].name;
  } else if (edition == 1) {
    name = race_koukou_table[team].name;
  } else {
    // A live high-school slot maps to a school id through race_school_list. An id outside
    // koukou_table refuses the team.
    const int id = race_school_list[team];
    if (id < 0 || id >= KOUKOU_COUNT) return false;
    name = koukou_table[id].name;
  }
  char team_name[NAME_LEN];
  analysis_name_text(name, team_name);

  // the points up to the distance
  const graph_course c = course_of(edition);
  // rank_transition_table holds MAX_STAGES × MAX_ROWS places per team, stage-major. The places are
  // 0-based, since every label adds 1.
  const int32_t* places = rank_transition_table + team * MAX_STAGES * MAX_ROWS;
  // The buffer is static, which keeps it off the stack. n cannot exceed its size because both
  // loops are clamped by course_of and rows_of.
  static int32_t point_place[MAX_STAGES * MAX_ROWS];
  int stage_end_point[MAX_STAGES];  // point of each completed stage's last row, -1 none
  std::fill(stage_end_point, stage_end_point + MAX_STAGES, -1);
  int n = 0;
  double run = 0.0;
  bool stopped = false;
  for (int k = 0; k < c.stages && !stopped; ++k) {
    const int rows = rows_of(c, k);
    for (int r = 0; r < rows; ++r) {
      // Each row adds 100 m, and a row is kept only while the running total stays within distance.
      // For example, a distance of 250 keeps the rows at 100 and 200 and stops at 300, giving n =
      // 2.
      run += 100.0;
      if (run > distance) {
        stopped = true;
        break;
      }
      point_place[n++] = places[k * MAX_ROWS + r];
    }
    // Records the point count up to and including a stage's last row, but only for stages that are
    // fully covered. A partly run stage keeps -1 and gets no divider.
    if (!stopped && rows > 0) stage_end_point[k] = n;
  }

  text(out, 0, 5, green(), font16, "戻る(Gキー)");
  text(out, 100, 748, grey(), font16, "※100mごとの観測結果なので瞬間的な順位変動は捉えきれてない可能性があります");
  text(out, 100, 20, grey(), font24, univ ? "順位推移グラフ　%s大学" : "順位推移グラフ　%s高校", team_name);
  if (n == 0) return true;  // nothing observed yet: no places, no curve

  int best = point_place[0], worst = point_place[0];
  for (int i = 0; i < n; ++i) {
    best = std::min(best, point_place[i]);
    worst = std::max(worst, point_place[i]);
  }
  const int current = point_place[n - 1];
  // The n points share 900 px starting at x = 100, and point k sits at 100 + k·m. With n = 45, m =
  // 20 and the last point lands at x = 1000.
  const double m = 900.0 / n;
  const double spread = static_cast<double>(worst) - best;
  // The place range is spread over 600 px, with the best place at the top (y = 100). For example,
  // best 2 and worst 8 give s = 100, so place 5 sits at y = 400. A team that never changed place
  // gets s = 0, and curve_y then draws it flat at y = 400.
  const double s = spread < 0.01 ? 0.0 : 600.0 / spread;
  auto x_of = [&](int k) { return pixel(100.0 + k * m); };
  auto y_of = [&](int p) { return pixel(100.0 + (static_cast<double>(p) - best) * s); };
  auto curve_y = [&](int p) { return s < 0.0001 ? 400 : y_of(p); };

  text(out, 100, 50, grey(), font24, "現在順位 %d位　最高順位 %d位  最低順位 %d位", current + 1, best + 1, worst + 1);
  text(out, 2, 92, grey(), font16, "%d位", best + 1);
  text(out, 2, 692, grey(), font16, "%d位", worst + 1);
  line(out, 100, 700, x_of(n), 700, grey());
  line(out, 100, 100, 100, 700, grey());
  for (int k = 0; k < c.stages; ++k) {
    const int K = stage_end_point[k];
    // Skips stages that were not completed (-1).
    if (K < 1) continue;
    line(out, x_of(K), 100, x_of(K), 700, dim());
    text(out, x_of(K) - 8, 718, grey(), font16, "%d区", k + 1);
  }
  // Grid lines run every 5 places, from the 5th to the 175th, and only those strictly inside
  // 101..699 are drawn. With s = 0 every line maps to y = 100 and is skipped. Labels go on every
  // line when the spread is under 30; otherwise only every 10th place is labelled.
  for (int place = 5; place <= 175; place += 5) {
    const int y = y_of(place - 1);
    if (y < 101 || y > 699) continue;
    line(out, 100, y, x_of(n), y, dim());
    if (spread < 30 || place % 10 == 0) text(out, 50, y - 8, grey(), font16, "%d位", place);
  }
  // Joins consecutive points with thick segments, so a single point draws no curve.
  for (int k = 2; k <= n; ++k)
    line(out, x_of(k - 1), curve_y(point_place[k - 2]), x_of(k), curve_y(point_place[k - 1]), green(), 3);
  return true;
}

// The page is static and reused between calls. A refused team returns before anything is drawn,
// and the G key or the back box closes the page.
void rank_transition_graph(int team, int kind, int edition, double distance) {
  static graph_page page;
  if (!rank_transition_layout(team, kind, edition, distance, page)) return;
  draw_graph_page(page);
  present_frame();
  wait_graph_back(DIK_G);
}

// ---- the speed transition graph --------------------------------------------------------------
void speed_transition_layout(int main_runner, int kind, int edition, int race_code, int compare_runner,
                             graph_page& out) {
  out = graph_page{};
  const graph_course c = course_of(edition);
  const int k = analysis_stage;
  // n is the row count of the shown stage, or 0 when analysis_stage is out of range.
  const int n = k >= 0 && k < MAX_STAGES ? rows_of(c, k) : 0;
  const graph_runner main = find_runner(main_runner, kind, edition, race_code);
  const graph_runner other =
      compare_runner >= 0 ? find_runner(compare_runner, kind, edition, race_code) : graph_runner{};

  text(out, 0, 5, green(), font16, "戻る");
  text(out, 100, 80, blue(), font16, "青色の線→単独走");
  text(out, 270, 80, red(), font16, "赤色の線→集団走");
  text(out, 510, 80, grey(), font16, "太い線→メインの選手  細い線→比較の選手");
  if (other.found) text(out, 102, 100, grey(), font16, "比較選手 %s(%d年) %s", other.name, other.grade, other.team);

  // statistics over the rows with a usable time
  double sum = 0.0, top = 0.0, low = 0.0;
  int counted = 0;
  // Speeds are 100 / t m/s per row. The top and low speeds are seeded by the first usable row.
  for (int r = 0; main.found && r < n; ++r) {
    const double t = main.times[r];
    if (!usable(t)) continue;
    const double v = 100.0 / t;
    top = counted == 0 ? v : std::max(top, v);
    low = counted == 0 ? v : std::min(low, v);
    sum += t;
    ++counted;
  }
  // The mean is the total distance over the total time of the usable rows, not the average of the
  // row speeds. For example, rows of 20 s and 25 s give speeds of 5 and 4, but a mean of 200 / 45
  // ≈ 4.44. With no usable row, all three values are 0.
  const double mean = sum > 0.0 ? counted * 100.0 / sum : 0.0;
  if (main.found) {
    // Each row is 100 m, so n = 213 prints as 21.3 km.
    text(out, 100, 20, grey(), font24, "%d区(%d.%dkm) スピード推移グラフ　%s(%d年) %s ", k + 1, n / 10, n % 10,
         main.name, main.grade, main.team);
  } else {
    text(out, 100, 20, grey(), font24, "%d区(%d.%dkm) スピード推移グラフ", k + 1, n / 10, n % 10);
  }
  text(out, 100, 50, grey(), font24, "平均速度 %.2lfm/s  最大速度 %.2lfm/s  最小速度 %.2lfm/s", mean, top, low);
  // The speed axis runs from 3 m/s at y = 700 to 8 m/s at y = 100, or 120 px per m/s. That puts
  // the grid at y = 580, 460, 340 and 220 for 4 to 7 m/s.
  text(out, 2, 92, grey(), font16, "%.1lfm/s", 8.0);
  text(out, 2, 692, grey(), font16, "%.1lfm/s", 3.0);
  if (n == 0) return;  // no rows: nothing to plot

  const double m = 900.0 / n;
  const int right = pixel(100.0 + n * m);
  line(out, 100, 700, right, 700, grey());
  line(out, 100, 100, 100, 700, grey());
  // A vertical line marks every 10 rows (1 km), and only every 5 km is labelled.
  for (int j = 10; j <= n; j += 10) {
    const int x = pixel(100.0 + j * m);
    line(out, x, 100, x, 700, dim());
    if (j % 50 == 0) text(out, x - 8, 718, grey(), font16, "%dkm", j / 10);
  }
  const int grid_y[4] = {580, 460, 340, 220};
  for (int i = 0; i < 4; ++i) {
    line(out, 100, grid_y[i], right, grid_y[i], dim());
    text(out, 2, grid_y[i] - 8, grey(), font16, "%.1lfm/s", 4.0 + i);
  }
  // A row is plotted at its end, so row 0 sits one step right of the axis.
  auto x_of = [&](int r) { return pixel(100.0 + (r + 1) * m); };
  auto y_of = [&](double t) { return pixel(700.0 - (100.0 / t - 3.0) * 120.0); };
  auto curve = [&](const graph_runner& g, int thickness) {
    // Each segment takes the colour of its starting row's pack state: 0 is blue, anything else is
    // red. A segment is left out when either time is unusable, which leaves a gap. Speeds outside
    // 3 to 8 m/s are drawn beyond the axes.
    for (int r = 1; r < n; ++r) {
      const double a = g.times[r - 1], b = g.times[r];
      if (!usable(a) || !usable(b)) continue;
      line(out, x_of(r - 1), y_of(a), x_of(r), y_of(b), g.packs[r - 1] == 0 ? blue() : red(), thickness);
    }
  };
  // The main runner is drawn thick before the comparison runner is drawn thin.
  if (main.found) curve(main, 3);
  if (other.found) curve(other, 1);
}

void speed_transition_graph(int main_runner, int kind, int edition, int race_code, int compare_runner) {
  static graph_page page;
  speed_transition_layout(main_runner, kind, edition, race_code, compare_runner, page);
  draw_graph_page(page);
  present_frame();
  // No close key is given, so only the back box closes this page.
  wait_graph_back(0);
}

// ---- the legend --------------------------------------------------------------------------------
void time_analysis_help() {
  static const char* const lines[] = {
      "走破タイム　　この区間を完走するのに実際にかかった時間",
      "素タイム　　　基本走力と距離適性から換算した計算の素になるタイム",
      "登り　　　　　登りでのタイム損失分(+はタイムの悪化を表す)",
      "下り　　　　　下りでのタイムの良化分(-はタイムの良化を表す)",
      "怪我　　　　　怪我をしている場合のタイム損失",
      "疲労　　　　　疲労によるタイム損失",
      "調子　　　　　調子によるタイム損失",
      "風　　　　　　風によるタイム損失",
      "暑さ　　　　　暑さによるタイム損失",
      "寒さ　　　　　寒さによるタイム損失",
      "経験　　　　　過去同じ駅伝に出場してた場合の経験によるタイム良化、同じ区間だとさらに良化、回数増えるたびに良化",
      "単独走　　　　単独走の際のタイム損失",
      "前半突込　　　目標順位を下回っている場合に前半から突っ込んだ分のタイム。その分以上の「バテ」が蓄積される",
      "バテ突込　　　前半から突っ込んだ場合に、その無理がたたって終盤でバテた分のタイム",
      "集団走　　　　集団のペース-自分の本来のペース",
      "　　　　　　　遅い集団に付き合っていると+表記、自分本来のペースより速い集団についていっていると-表記になる",
      "　　　　　　　遅い集団の場合は「バテ」の蓄積減少、速い集団の場合は「バテ」の蓄積増加",
      "　　　　　　　ただ、複数回集団走をしている場合、相殺されたりするので、この数字から実態を把握するのは困難かも",
      "バテ集団　　　自分本来のペースより速い集団についていった場合に、その無理がたたって終盤でバテた分のタイム",
      "スパート　　　終盤でスパートした分のタイム",
      "計算test　　　素タイム～を全て足したもの。走破タイムになるはず(多分)",
      "補正値計　　　登り補正～の全ての補正値を合計したもの(補正値計+素タイムが走破タイムになるはず)",
      "※「前半突込」で得したタイムよりも「バテ突込」で損するタイムの方が大きくなるよう処理しています。(前半突っ込む",
      "　とトータルで損する処理)",
      "※「集団走」で速いペースの集団についていっていると「バテ」が蓄積されますが、その蓄積量は速いペースについていっ",
      "　て得した分よりも少ない量が蓄積される処理を行っています。(速い集団についていった方がトータルで得する処理)",
      "※集団走で遅い集団に付き合っていると、「バテ」の蓄積が少し減少(回復)していきます。",
      "※終盤に「バテ」る処理を行っていますが、選手が止まってしまわないようにリミッターを設けています。そのため、蓄積",
      "　されている「バテ」が残ったまま完走することもあり、その場合はその分タイムは得することになります。",
      "※回復やリミッターの関係で、すなわち、展開のあやによっては「前半突っ込むとトータルで損する」ことにはならない場",
      "　合や、速い集団走についていって大幅にタイムを得することもあります。",
  };
  // The legend is drawn straight to the frame, without a graph_page. Its lines are spaced 23 px
  // apart from y = 50.
  clear_frame();
  put_text(10, 10, "戻る", green(), font16);
  put_text(300, 10, "タイム分析画面の用語説明", grey(), font16);
  int y = 50;
  for (const char* l : lines) {
    put_text(2, y, l, grey(), font16);
    y += 23;
  }
  present_frame();
  while (!window_gone()) {
    // The box (10, 10)-(74, 26) covers the back label drawn at (10, 10).
    if (click_in_rect(10, 10, 74, 26) == 1) return;
    if (!screen_idle()) return;
  }
}
