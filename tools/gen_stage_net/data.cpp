// Samples for the stage-time network: new games made by the real program,
// aged by the season engine, and New-Year relays computed by the real engine
// with random fields, random stage orders, weather, wind and runner states.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gen_stage_net.h"
#include "frame/frame.h"
#include "frame/shipped_files.h"
#include "kit/cp932.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "season/calendar.h"
#include "season/condition.h"
#include "season/turn.h"
#include "test_support.h"
#include "univ_ekiden/newyear.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

using namespace kit_headless;

uint64_t split_rng::next() {
  s += 0x9E3779B97F4A7C15ull;
  uint64_t x = s;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
int split_rng::range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
double split_rng::unit() { return (next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {

// The start-up check of the shipped files shows its page before the title when
// the folder lacks or holds a damaged file: its texts go to standard error and
// a key answers it, as any message page.
void script_shipped_files_page() {
  const std::vector<std::string> lines = shipped_files_check();
  if (lines.empty()) return;
  std::fprintf(stderr, "gen_stage_net: the start-up check of the shipped files reports:\n");
  for (const std::string& line : lines) std::fprintf(stderr, "  %s\n", cp932_to_utf8(line).c_str());
  wait_text("ゲームのファイルが見つからないか壊れています");
  key(DIK_SPACE);
}

bool new_game(uint32_t seed) {
  use();
  reset();
  set_guard(2000000, 0);  // a scripted page that never comes ends the run with its name
  record_frames(0);
  rand_seed(seed);
  game_mode = MODE_TITLE;
  game_screen = SCREEN_MENU;
  script_shipped_files_page();
  wait_text("Hit Any Key");
  key(DIK_SPACE);
  wait_text("新規スタート");
  qvtest::script_easy_new_game();
  game_start();
  if (guard_tripped() || steps_left() != 0 || game_year != 1) {
    std::fprintf(stderr, "gen_stage_net: the new game did not reach the news screen%s%s\n",
                 guard_tripped() ? ": " : "", guard_tripped() ? guard_message().c_str() : "");
    return false;
  }
  // The kit again, for the season's pages: Enter answers any growth message.
  reset();
  record_frames(0);
  set_guard(4000000000ull, 0);
  kit_start();
  font16 = CreateFontToHandle(nullptr, 16, -1);
  font24 = CreateFontToHandle(nullptr, 24, -1);
  return true;
}

// One turn of the season engine without its events: training targets, growth,
// the date with its weather, then condition, injuries and fatigue.
void age_one_turn() {
  reset();
  record_frames(0);
  set_guard(4000000000ull, 0);
  for (int i = 0; i < 64; ++i) {
    key_down(DIK_RETURN);
    key_up(DIK_RETURN);
  }
  wait_pumps(2000000000);
  game_mode = MODE_RUNNING;
  computer_training_targets();
  season_growth_turn();
  advance_date_and_weather();
  season_condition_turn();
}

struct saved_state {
  int32_t injured, fatigue, condition;
};

// One relay with a random field, orders and runner states; appends its samples.
void one_race(split_rng& g, std::vector<stage_sample>& out) {
  static saved_state saved[SENSHU_UNIV_COUNT];
  const univ_relay_desc& d = relay_ekiden01;
  weather_class = g.range(0, 4);
  wind_class = g.range(0, 4);
  int order[UNIV_COUNT];
  for (int u = 0; u < UNIV_COUNT; ++u) order[u] = u;
  for (int u = UNIV_COUNT - 1; u > 0; --u) std::swap(order[u], order[g.range(0, u)]);
  for (int p = 0; p < UNIV_COUNT; ++p) univ_table[order[p]].in_ekiden01 = p < d.teams ? 1 : 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    saved[i] = {r.injured, r.fatigue, r.condition};
    relay_set_entry(r, d.kind, NOT_RUN);
  }
  int entrants[UNIV_COUNT * STAGE_NET_STAGES];
  int n = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    if (univ_table[u].in_ekiden01 != 1) continue;
    int ids[SENSHU_PER_UNIV];
    int m = 0;
    for (int j = 0; j < SENSHU_PER_UNIV; ++j) {
      const int id = u * SENSHU_PER_UNIV + j;
      if (senshu_univ_table[id].grade >= 1 && senshu_univ_table[id].grade <= 4) ids[m++] = id;
    }
    for (int j = m - 1; j > 0; --j) std::swap(ids[j], ids[g.range(0, j)]);
    for (int s = 0; s < STAGE_NET_STAGES && s < m; ++s) {
      senshu_univ_rec& r = senshu_univ_table[ids[s]];
      relay_set_entry(r, d.kind, s);
      // A share of the runners carry an injury, heavy fatigue or a poor
      // condition into the race, so that every input is trained.
      if (g.range(0, 99) < 8) r.injured = 1;
      if (g.range(0, 99) < 20) r.fatigue = g.range(40, 100);
      if (g.range(0, 99) < 20) r.condition = g.range(0, 60);
      entrants[n++] = ids[s];
    }
  }
  const size_t first = out.size();
  for (int j = 0; j < n; ++j) {
    const senshu_univ_rec& r = senshu_univ_table[entrants[j]];
    stage_sample smp{};
    smp.stage = relay_entry(r, d.kind);
    stage_net_inputs(r, smp.stage, weather_class, wind_class, smp.x);
    out.push_back(smp);
  }
  relay_compute_all(d);
  for (int j = 0; j < n; ++j) out[first + j].seconds = eikyou_table[entrants[j]].run_time;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    r.injured = saved[i].injured;
    r.fatigue = saved[i].fatigue;
    r.condition = saved[i].condition;
  }
}

}  // namespace

bool collect_samples(const data_options& opt, std::vector<stage_sample>& out) {
  // Every shipped file, as a player's folder holds them.
  qvtest::game_dir folder("qv_gen_stage_net", {"data", "settei"}, true);
  split_rng g{opt.seed * 0x2545F4914F6CDD1Dull + 1};
  // The races run with every New-Year rule, but no page asks for a decision:
  // the player's university, like the computer's, gives no call or orders and
  // leaves the start dash to its runner.
  ekiden01_page_decider = [](int) { return true; };
  constexpr int kSeasonTurns = 27;  // 5 April to 5 January, the New-Year relay's date
  for (int w = 0; w < opt.worlds; ++w) {
    if (!new_game(opt.seed + 1000u * static_cast<uint32_t>(w))) return false;
    if (!load_course_relay(relay_ekiden01)) {
      std::fprintf(stderr, "gen_stage_net: the New-Year course could not be loaded\n");
      return false;
    }
    int aged = 0;
    for (int b = 1; b <= opt.snapshots; ++b) {
      const int until = kSeasonTurns * b / opt.snapshots;
      for (; aged < until; ++aged) age_one_turn();
      for (int k = 0; k < opt.races; ++k) {
        rand_seed(opt.seed ^ static_cast<uint32_t>(g.next()));
        one_race(g, out);
      }
      std::fprintf(stderr, "gen_stage_net: world %d, %d/%d/%d: %zu samples\n", w + 1, game_year, game_month, game_day,
                   out.size());
    }
    kit_end();
  }
  use(false);
  ekiden01_page_decider = ekiden01_real_pages;
  return true;
}
