// The race tools' pages, each computed, drawn and rasterised as the window
// would show it, over a seeded world of full-sized fields:
// - BM_Prediction/<member>: the pre-race prediction of each of the eight
//   members (the New-Year qualifier: 30 universities, 360 entrants among the
//   1,600 runners; the spring high-school relay: 150 schools, 2,250 runners);
// - BM_LastSummary: one university's summary of a New-Year relay edition
//   (10 stages of 200 rows, 20 universities, 200 entrants);
// - BM_LastResults: the New-Year result list's page of the half rankings.
// - BM_AnalysisOpen: the New-Year relay's time analysis opened (its two
//   time-loss files, 6 MB, read from a game folder in memory and checked, the
//   stage's runners sorted, the first page drawn);
// - BM_AnalysisRedraw/univ and /spring: one redraw of the table (the spring
//   high-school relay: 150 schools, 2,250 listed runners);
// - BM_RankGraphNewYear: the rank graph over the whole New-Year course (2,176
//   points); BM_SpeedGraph: a speed graph of 232 rows with a comparison.
// Budgets, on one core: each prediction under 100 ms; the summary and the
// result list under 8 ms each; opening the analysis under 20 ms; a redraw and
// each graph under 8 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "kit/headless.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race_kit.h"
#include "race_tools/prediction.h"
#include "race_tools/time_analysis.h"
#include "race_view/race_view.h"
#include "screens/news.h"
#include "univ_replay/last_results.h"
#include "test_support.h"
#include "univ_ekiden/relay.h"
#include "world/game_state.h"
#include "world/world_tables.h"

namespace {

struct univ_field {
  int kind;
  int32_t univ_rec::*flag;
  int teams, stages, per_team, rows;
};
// Teams, stages (1: everyone on stage 0), entrants per team, rows of a stage.
const univ_field g_univ_fields[] = {
    {URACE_EKIDEN10, &univ_rec::in_ekiden10, 10, 6, 6, 100},
    {URACE_EKIDEN11, &univ_rec::in_ekiden11, 15, 8, 8, 120},
    {URACE_YOSEN11, &univ_rec::in_yosen11, 32, 1, 8, 100},
    {URACE_YOSEN01, &univ_rec::in_yosen01, 30, 1, 12, 211},
};

struct koukou_field {
  int krelay, schools, stages, area;
};
const koukou_field g_koukou_fields[] = {
    {KRELAY_YOSENKOUKOU, 120, 7, 12},
    {KRELAY_TIKUTAIKAI, 150, 7, 3},
    {KRELAY_EKIDENKOUKOU, 58, 7, 0},
    {KRELAY_EKIDENIMA, 150, 6, 0},
};

void name_of(char* field, const char* prefix, int n) { std::snprintf(field, NAME_LEN, "%s%d", prefix, n); }

struct tools_bench {
  tools_bench() {
    qvtest::race_kit_start(0, 2000000000);
    kit_headless::record_frames(0);
    qvtest::split_rng rng{42};
    for (int u = 0; u < UNIV_COUNT; ++u) name_of(univ_table[u].name, "大学", u);
    for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
      senshu_univ_rec& r = senshu_univ_table[id];
      r.univ_id = id / SENSHU_PER_UNIV;
      r.grade = 1 + id % 4;
      r.curve_a = rng.real(0.0, 1e-6);
      r.curve_b = rng.real(2.8, 3.3);
      name_of(r.name, "選手", id);
      for (auto& h : r.race_history)
        for (int32_t& e : h.stage_or_entry) e = NOT_RUN;
    }
    for (const univ_field& f : g_univ_fields)
      for (int u = 0; u < UNIV_COUNT; ++u) {
        univ_table[u].*f.flag = u < f.teams ? 1 : 0;
        for (int k = 0; k < f.per_team && u < f.teams; ++k) {
          senshu_univ_rec& r = senshu_univ_table[u * SENSHU_PER_UNIV + k];
          r.race_history[f.kind].stage_or_entry[r.grade - 1] = f.stages == 1 ? 0 : k;
        }
      }
    for (int i = 0; i < KOUKOU_COUNT; ++i) name_of(koukou_table[i].name, "高校", i);
    for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
      senshu_koukou_rec& r = senshu_koukou_table[id];
      r.koukou_id = id % KOUKOU_COUNT;
      r.grade = 1 + id % 3;
      r.curve_a = rng.real(0.0, 1e-6);
      r.curve_b = rng.real(3.0, 3.6);
      name_of(r.name, "高", id);
      for (int k = 0; k < KRELAY_KINDS; ++k)
        for (int g = 0; g < 3; ++g) koukou_history(r, k).stage[g] = NOT_RUN;
    }
    player_koukou = 5;
    name_of(todoufuken_table[12].name, "県", 12);
    name_of(tiku_table[3].name, "地区", 3);
  }
};

tools_bench& bench_state() {
  static tools_bench b;
  return b;
}

void set_course(int stages, int rows) {
  race_stage_count = stages;
  for (int s = 0; s < MAX_STAGES; ++s) course_rows[s] = s < stages ? rows : 0;
}

// The high-school field of one relay: schools 11 apart, 15 runners each (ids
// school + 1741 k), the first `stages` of them entered one per stage.
void set_koukou_field(const koukou_field& f) {
  koukou_field_schools = f.schools;
  koukou_field_runners = SENSHU_PER_KOUKOU * f.schools;
  for (int i = 0; i < f.schools; ++i) {
    race_school_list[i] = 11 * i;
    for (int k = 0; k < SENSHU_PER_KOUKOU; ++k) {
      const int id = 11 * i + KOUKOU_COUNT * k;
      race_runner_list[SENSHU_PER_KOUKOU * i + k] = id;
      koukou_set_entry(senshu_koukou_table[id], f.krelay, k < f.stages ? k : NOT_RUN);
    }
  }
  set_course(f.stages, 50);
}

void run_prediction(benchmark::State& state, const prediction_member& m, int area) {
  for (auto _ : state) {
    prediction_draw(m, area);
    benchmark::DoNotOptimize(&kit_headless::render());
  }
}

void BM_Prediction(benchmark::State& state, const prediction_member* m, int field) {
  bench_state();
  if (m->univ_kind >= 0) {
    const univ_field& f = g_univ_fields[field];
    set_course(f.stages, f.rows);
    run_prediction(state, *m, 0);
  } else {
    const koukou_field& f = g_koukou_fields[field];
    set_koukou_field(f);
    run_prediction(state, *m, f.area);
  }
}
BENCHMARK_CAPTURE(BM_Prediction, ekiden10, &prediction_ekiden10, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prediction, ekiden11, &prediction_ekiden11, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prediction, yosen11, &prediction_yosen11, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prediction, yosen01, &prediction_yosen01, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prediction, yosenkoukou, &prediction_yosenkoukou, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prediction, tikutaikai, &prediction_tikutaikai, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prediction, ekidenkoukou, &prediction_ekidenkoukou, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prediction, ekidenima, &prediction_ekidenima, 3)->Unit(benchmark::kMillisecond);

// A New-Year edition in the previous-edition tables: 20 universities, ten
// stages of 200 rows, one entrant per stage in slots 0..199.
void set_newyear_edition() {
  static bool done = false;
  if (done) return;
  done = true;
  qvtest::split_rng rng{7};
  last_race_year = 3;
  last_race_stage_count = 10;
  for (int s = 0; s < MAX_STAGES; ++s) last_course_rows[s] = s < 10 ? 200 : 0;
  std::memset(last_senshu_univ_table, 0, sizeof last_senshu_univ_table);
  for (int u = 0; u < UNIV_COUNT; ++u) {
    univ_rec& t = last_univ_table[u];
    name_of(t.name, "大学", u);
    t.in_ekiden01 = u < 20 ? 1 : 0;
    t.race_place_history[URACE_EKIDEN01].place[0] = u < 20 ? u : NOT_RUN;
    t.race_place_history[URACE_EKIDEN01].total[0] = 39000 + 60 * u;
    for (int s = 0; s < 10; ++s)
      for (int r = 0; r < 200; ++r) t.row_times[s][r] = u < 20 ? rng.real(17.0, 19.0) : NO_RACE_TIME_F;
  }
  for (int slot = 0; slot < 200; ++slot) {
    senshu_univ_rec& r = last_senshu_univ_table[slot];
    r.univ_id = slot / 10;
    r.grade = 1 + slot % 4;
    name_of(r.name, "選手", slot);
    for (auto& h : r.race_history)
      for (int g = 0; g < 4; ++g) h.stage_or_entry[g] = h.place[g] = NOT_RUN;
    univ_race_history_entry& h = r.race_history[URACE_EKIDEN01];
    h.stage_or_entry[r.grade - 1] = slot % 10;
    h.place[r.grade - 1] = slot / 10;
    double t = 0;
    for (int row = 0; row < 200; ++row) t += r.stage_times[r.grade - 1][row] = rng.real(17.0, 19.0);
    h.time[r.grade - 1] = t;
  }
}

void BM_LastSummary(benchmark::State& state) {
  bench_state();
  set_newyear_edition();
  for (auto _ : state) {
    univ_last_summary_draw(7, 1);
    benchmark::DoNotOptimize(&kit_headless::render());
  }
}
BENCHMARK(BM_LastSummary)->Unit(benchmark::kMillisecond);

void BM_LastResults(benchmark::State& state) {
  bench_state();
  set_newyear_edition();
  ekiden01_result_view = 1;
  for (auto _ : state) {
    univ_last_results_draw(1);
    benchmark::DoNotOptimize(&kit_headless::render());
  }
}
BENCHMARK(BM_LastResults)->Unit(benchmark::kMillisecond);

// ---- the time analysis and the transition graphs ----------------------------------------------

constexpr int32_t NEWYEAR_ROWS[10] = {213, 232, 214, 209, 208, 206, 213, 229, 232, 220};  // 2,176

void random_terms(eikyou_rec& e, qvtest::split_rng& rng) {
  e.raw_time = rng.real(3000.0, 4000.0);
  for (double* t : {&e.uphill, &e.downhill, &e.injury, &e.fatigue, &e.condition, &e.wind, &e.heat, &e.cold,
                    &e.experience, &e.solo, &e.front_push, &e.fade_pack, &e.fade_push, &e.spurt, &e.pack})
    *t = rng.real(-30.0, 30.0);
  e.run_time = e.raw_time + rng.real(-100.0, 100.0);
}

// The New-Year relay (20 universities, 10 stages) with its time-loss files in
// a game folder in memory, its whole-course places of university 3 and the
// records of two runners of stage 2.
struct analysis_bench {
  qvtest::game_dir dir{"qv_bench_analysis"};
  analysis_bench() {
    bench_state();
    qvtest::split_rng rng{7};
    race_stage_count = 10;
    for (int k = 0; k < MAX_STAGES; ++k) course_rows[k] = k < 10 ? NEWYEAR_ROWS[k] : 0;
    for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].in_ekiden01 = u < 20 ? 1 : 0;
    player_univ = 3;
    for (eikyou_rec& e : eikyou_table) e = eikyou_rec{-1, 0, -1};
    std::memset(eikyou2_table, 0, sizeof eikyou2_table);
    for (int u = 0; u < 20; ++u)
      for (int k = 0; k < 10; ++k) {
        const int id = u * SENSHU_PER_UNIV + k;
        eikyou_rec& e = eikyou_table[id];
        e.runner = id;
        e.team = u;
        e.kukan = k;
        name_of(e.name, "選手", id);
        e.grade = 1 + k % 4;
        random_terms(e, rng);
        eikyou2_table[id].tenacity_loss = rng.real(0.0, 20.0);
        senshu_univ_rec& r = senshu_univ_table[id];
        r.race_history[URACE_EKIDEN01].stage_or_entry[r.grade - 1] = k;
        for (int row = 0; row < MAX_ROWS; ++row) {
          r.stage_times[r.grade - 1][row] = rng.real(16.0, 20.0);
          r.pack_states[r.grade - 1][row] = row / 20 % 2;
        }
      }
    qvtest::write_file(dir.file("data/kako/ekiden01/eikyou.dat"),
                       std::string(reinterpret_cast<const char*>(eikyou_table), sizeof eikyou_table));
    qvtest::write_file(dir.file("data/kako/ekiden01/eikyou2.dat"),
                       std::string(reinterpret_cast<const char*>(eikyou2_table), sizeof eikyou2_table));
    // university 3's place at every point: a walk over places 1..20 that moves
    // one place at a time, as places do from one 100 m to the next
    int place = 10;
    for (int p = 0; p < MAX_STAGES * MAX_ROWS; ++p) {
      if (rng.range(0, 9) == 0) place = std::clamp(place + (rng.range(0, 1) == 0 ? -1 : 1), 0, 19);
      rank_transition_table[3 * MAX_STAGES * MAX_ROWS + p] = place;
    }
    view_3d = 1;
    finished_count = 20;
  }
};

analysis_bench& analysis_state() {
  static analysis_bench b;
  return b;
}

void BM_AnalysisOpen(benchmark::State& state) {
  analysis_state();
  analysis_stage = 1;
  analysis_sort_column = 1;
  for (auto _ : state) {
    if (!analysis_load_univ(1, 0)) state.SkipWithError("the time-loss files were refused");
    univ_time_analysis_draw(1);
    benchmark::DoNotOptimize(&kit_headless::render());
  }
}
BENCHMARK(BM_AnalysisOpen)->Unit(benchmark::kMillisecond);

void BM_AnalysisRedraw(benchmark::State& state, bool spring) {
  analysis_state();
  analysis_load_univ(1, 0);
  analysis_stage = 1;
  analysis_sort_column = 19;
  if (spring) {  // the spring relay's 2,250 listed runners, one a school on each of its six stages
    set_koukou_field(g_koukou_fields[3]);
    qvtest::split_rng rng{9};
    for (int i = 0; i < koukou_field_runners; ++i) {
      eikyou_rec& e = eikyou_table[race_runner_list[i]];
      e.kukan = i % SENSHU_PER_KOUKOU < 6 ? i % SENSHU_PER_KOUKOU : -1;
      e.team = race_school_list[i / SENSHU_PER_KOUKOU];
      name_of(e.name, "高", race_runner_list[i]);
      e.grade = 2;
      random_terms(e, rng);
    }
    *view_slots_wide.finished_count = koukou_field_schools;
    analysis_page = 3;
  }
  for (auto _ : state) {
    if (spring)
      koukou_time_analysis_draw(3, 0);
    else
      univ_time_analysis_draw(1);
    benchmark::DoNotOptimize(&kit_headless::render());
  }
}
BENCHMARK_CAPTURE(BM_AnalysisRedraw, univ, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnalysisRedraw, spring, true)->Unit(benchmark::kMillisecond);

void BM_RankGraphNewYear(benchmark::State& state) {
  analysis_state();
  race_stage_count = 10;
  for (int k = 0; k < 10; ++k) course_rows[k] = NEWYEAR_ROWS[k];
  static graph_page page;
  for (auto _ : state) {
    rank_transition_layout(3, ANALYSIS_UNIV, 0, 1e9, page);
    draw_graph_page(page);
    benchmark::DoNotOptimize(&kit_headless::render());
  }
  state.counters["lines"] = static_cast<double>(page.lines.size());
}
BENCHMARK(BM_RankGraphNewYear)->Unit(benchmark::kMillisecond);

void BM_SpeedGraph(benchmark::State& state) {
  analysis_state();
  race_stage_count = 10;
  for (int k = 0; k < 10; ++k) course_rows[k] = NEWYEAR_ROWS[k];
  analysis_load_univ(1, 0);
  analysis_stage = 1;
  static graph_page page;
  for (auto _ : state) {
    speed_transition_layout(3 * SENSHU_PER_UNIV + 1, ANALYSIS_UNIV, 0, 1, 4 * SENSHU_PER_UNIV + 1, page);
    draw_graph_page(page);
    benchmark::DoNotOptimize(&kit_headless::render());
  }
  state.counters["lines"] = static_cast<double>(page.lines.size());
}
BENCHMARK(BM_SpeedGraph)->Unit(benchmark::kMillisecond);

}  // namespace
