// The school-year turnover of 25 March: the player's high school gains fame
// from his university's, the 4th-years and 3rd-years graduate (the university
// graduates into the archive), everyone moves up a year, the 400 fastest
// graduates enrol at universities drawn by a fame lottery (10 each), the
// recruiting events run, the entrants get their growth power, tenacity and
// spurt, 8705 new first-years are drawn to the schools (5 each) and named,
// and every new runner's log starts afresh (a university entrant's from his
// high-school log).
//
// The name parts come from start-up (read once; they never change). Before
// anything changes the grades are checked and the saved parts of the logs to
// be rewritten kept; a failure there (a missing name part, a full disk) is
// reported and the turn goes back to the MENU with the world as it was, so
// the game can still be saved. The allotment checks after the draws cannot
// fail on a world that passed the grade check; should one fail, it is
// reported and the turn goes back to the MENU as well, never quitting unsaved.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/input.h"
#include "frame/name_lists.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "season/runner_creation.h"
#include "season/school_year.h"
#include "season/season_pages.h"
#include "season/season_settings.h"
#include "season/turn.h"
#include "world/history_lengths.h"
#include "world/time_model.h"
#include "world/world_tables.h"

int32_t recruit_univ_meisei[UNIV_COUNT];
int32_t entrant_base_power[SENSHU_UNIV_COUNT];
int32_t limit_chance_flag[SENSHU_UNIV_COUNT];
int32_t saved_shown_univ;
int32_t saved_shown_koukou;
int32_t turnover_file_failures;
int32_t turnover_stopped;

namespace {

constexpr int UNIV_ENTRANTS = 400;
constexpr int KOUKOU_ENTRANTS = 8705;

char first_failed_file[96];

void note_file_failure(const char* path) {
  if (turnover_file_failures++ == 0) std::snprintf(first_failed_file, sizeof first_failed_file, "%s", path);
}

// A failed check: the message, a key, and back to the MENU (the holiday
// ends there), the turn not advanced.
void stop_with_message(const char* message) {
  clear_frame();
  put_text(0, 150, message, color_text(), font16);
  put_text(0, 180, "年度替わりを中断してMENUに戻ります", color_text(), font16);
  present_frame();
  if (wait_for_press() == 0) {
    game_mode = MODE_QUIT;
    return;
  }
  turnover_stopped = 1;
  vacation_active = 0;
  game_screen = SCREEN_MENU;
  game_mode = MODE_RUNNING;
}

// Every university grade 1..4 holds 400 runners and every high-school grade
// 1..3 holds 8705: the draws below rely on it.
bool grades_check(char* message, size_t message_size) {
  int univ[5] = {}, koukou[4] = {};
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.grade >= 1 && r.grade <= 4) ++univ[r.grade];
  for (const senshu_koukou_rec& r : senshu_koukou_table)
    if (r.grade >= 1 && r.grade <= 3) ++koukou[r.grade];
  for (int g = 1; g <= 4; ++g)
    if (univ[g] != UNIV_ENTRANTS) {
      std::snprintf(message, message_size, "大学%d年生が%d人です(%d人のはず) Hit Any Key", g, univ[g], UNIV_ENTRANTS);
      return false;
    }
  for (int g = 1; g <= 3; ++g)
    if (koukou[g] != KOUKOU_ENTRANTS) {
      std::snprintf(message, message_size, "高校%d年生が%d人です(%d人のはず) Hit Any Key", g, koukou[g],
                    KOUKOU_ENTRANTS);
      return false;
    }
  return true;
}

bool pump_ok() {
  if (pump_messages() == -1) {
    game_mode = MODE_QUIT;
    return false;
  }
  return true;
}

// Stable ascending order of the university runners by key (ties by id).
void sort_univ(const double* key_by_id) {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) univ_sort_ids[i] = i;
  std::stable_sort(univ_sort_ids, univ_sort_ids + SENSHU_UNIV_COUNT,
                   [key_by_id](int32_t a, int32_t b) { return key_by_id[a] < key_by_id[b]; });
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) univ_sort_keys[k] = key_by_id[univ_sort_ids[k]];
}

void sort_koukou(const double* key_by_id) {
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) koukou_sort_ids[i] = i;
  std::stable_sort(koukou_sort_ids, koukou_sort_ids + SENSHU_KOUKOU_COUNT,
                   [key_by_id](int32_t a, int32_t b) { return key_by_id[a] < key_by_id[b]; });
  for (int k = 0; k < SENSHU_KOUKOU_COUNT; ++k) koukou_sort_keys[k] = key_by_id[koukou_sort_ids[k]];
}

int64_t power_of(const senshu_univ_rec& r) { return static_cast<int64_t>(r.curve_a * 1e9); }
int64_t aptitude_of(const senshu_univ_rec& r) { return static_cast<int64_t>(r.curve_b * 10000.0); }

int32_t clamp_i32(int64_t v, int64_t lo, int64_t hi) { return static_cast<int32_t>(std::clamp(v, lo, hi)); }

// One draw of a lottery whose teams close once they hold `cap` places: the
// team drawn (its count raised), or -1 when none is open.
int lottery_place(int64_t* weight, unsigned char* open, int32_t* count, int n, int cap, int64_t& total) {
  const int t = entrant_allot_draw(weight, open, n, total);
  if (t >= 0 && ++count[t] >= cap) {
    open[t] = 0;
    total -= weight[t];
    weight[t] = 0;
  }
  return t;
}

// Starts a runner log afresh as an empty file; false when it failed. Most
// high-school runners' logs never get a line: one still empty is left alone
// (a look-up instead of an open, a cut and a close each year).
bool empty_log(const char* path) {
  if (game_file_size(path) == 0) return true;
  FILE* f = game_fopen(path, "wb");
  return f && std::fclose(f) == 0;
}

// Starts a runner log afresh as a copy of another, every read and write
// checked; the target is emptied first, so a failed copy never leaves the
// previous holder's log behind. A log is no save: plain writes keep the 400
// copies of the day free of syncs.
bool copy_log(const char* from, const char* to) {
  FILE* out = game_fopen(to, "wb");
  if (!out) return false;
  FILE* in = game_fopen(from, "rb");
  bool ok = in != nullptr;
  static char buffer[1 << 16];
  while (ok) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, in);
    if (n > 0 && std::fwrite(buffer, 1, n, out) != n) ok = false;
    if (n < sizeof buffer) {
      if (std::ferror(in)) ok = false;
      break;
    }
  }
  if (in) std::fclose(in);
  if (std::fclose(out) != 0) ok = false;
  return ok;
}

// What the last save holds of every log the turnover rewrites (those of the
// graduates' slots, which the new runners take) is kept before anything
// changes: a rewrite cannot be cut back, and a load of that save puts these
// back. When they cannot be kept (a full disk) nothing is rewritten: the
// turnover stops with the world as it was. False then, the page shown.
bool keep_saved_logs() {
  std::vector<std::string> rewritten;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (senshu_univ_table[id].grade == 4) rewritten.push_back("data/tenki/n_s_univ" + std::to_string(id) + ".dat");
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id)
    if (senshu_koukou_table[id].grade == 3) rewritten.push_back("data/tenki/n_s_koukou" + std::to_string(id) + ".dat");
  if (history_keep_saved_parts(rewritten)) return true;
  char message[200];
  std::snprintf(message, sizeof message, "%sの書き込みに失敗しました(ディスクの空き容量を確認してください) Hit Any Key",
                HISTORY_KEPT_DAT);
  stop_with_message(message);
  return false;
}

bool univ_check() {
  char message[160];
  if (univ_entrant_allot_check(message, sizeof message)) return true;
  stop_with_message(message);
  return false;
}

bool koukou_check() {
  char message[160];
  if (koukou_entrant_allot_check(message, sizeof message)) return true;
  stop_with_message(message);
  return false;
}

}  // namespace

bool turnover_fame_bump() {
  const int64_t f = univ_table[player_univ].meisei;
  if (game_flags[GF_NOT_AFFILIATED] == 0 && f > player_univ_meisei_last) {
    const int64_t bump = (f - player_univ_meisei_last) / 10 + 1;
    koukou_rec& school = koukou_table[player_koukou];
    school.meisei = clamp_i32(static_cast<int64_t>(school.meisei) + bump, INT32_MIN, meisei_ceiling);
    if (vacation_active != 1) {
      char text[200];
      std::snprintf(text, sizeof text, "%.12s大学の名声が増えたので%.12s高校の名声が %lld 上昇しました(Hit Enter Key)",
                    univ_table[player_univ].name, school.name, static_cast<long long>(bump));
      if (!season_enter_message(100, 300, text)) {
        game_mode = MODE_QUIT;
        player_univ_meisei_last = static_cast<int32_t>(f);
        return false;
      }
    }
  }
  player_univ_meisei_last = static_cast<int32_t>(f);
  return true;
}

bool turnover_archive_graduates() {
  // one append of every graduate's three parts: a failure part-way leaves the
  // archive as it was, a whole number of records
  std::vector<game_block> blocks;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    if (senshu_univ_table[id].grade != 4) continue;
    blocks.push_back({&senshu_univ_table[id], sizeof(senshu_univ_rec)});
    blocks.push_back({&senshu_univ_koukou_era_table[id], sizeof(senshu_koukou_rec)});
    blocks.push_back({&seichou_pattern[id], sizeof(int32_t)});
  }
  constexpr size_t record = sizeof(senshu_univ_rec) + sizeof(senshu_koukou_rec) + sizeof(int32_t);
  bool ok = game_append(R_DAT, blocks.data(), blocks.size(), record);
  if (!ok) note_file_failure(R_DAT);
  return ok;
}

void turnover_univ_entrants() {
  // Up one year; every free place becomes a 1st-year place.
  static const int32_t shift[5][2] = {{4, 0}, {3, 4}, {2, 3}, {1, 2}, {0, 1}};
  for (const auto& s : shift)
    for (senshu_univ_rec& r : senshu_univ_table)
      if (r.grade == s[0]) r.grade = s[1];
  for (senshu_univ_rec& r : senshu_univ_table)
    if (r.grade == 1) r.tsuusan_id = next_tsuusan_id++;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (senshu_univ_table[id].grade == 1) senshu_univ_init(id);

  // The fastest graduates by best 5000 m take the places in id order.
  static double koukou_key[SENSHU_KOUKOU_COUNT];
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i)
    koukou_key[i] = senshu_koukou_table[i].grade == 3 ? senshu_koukou_table[i].best_5000 : NO_RACE_TIME_F;
  sort_koukou(koukou_key);
  int k = 0;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (senshu_univ_table[id].grade == 1) senshu_univ_from_koukou(id, koukou_sort_ids[k++]);

  // Entrants by entrance time, fastest first.
  static double univ_key[SENSHU_UNIV_COUNT];
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    univ_key[i] = senshu_univ_table[i].grade == 1 ? static_cast<double>(senshu_univ_table[i].entrance_5000)
                                                  : NO_RACE_TIME_F;
  sort_univ(univ_key);

  // Lottery weights: fame plus a share of the highest fame grown by scouting.
  int64_t top = -999;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    recruit_univ_meisei[u] = univ_table[u].meisei;
    top = std::max<int64_t>(top, std::max<int64_t>(0, univ_table[u].meisei));
  }
  int64_t weight[UNIV_COUNT];
  unsigned char open[UNIV_COUNT];
  int32_t count[UNIV_COUNT] = {};
  int64_t total = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    int64_t scout = 0;
    for (const facility_kind& row : facility_table)
      if (row.owned[u] == 1) scout += row.scout_kouka;
    const double share = (0.1 * static_cast<double>(scout) + 1.0) * static_cast<double>(top) / 20.0;
    weight[u] = std::max<int64_t>(0, std::max<int64_t>(0, univ_table[u].meisei) + static_cast<int64_t>(share));
    open[u] = 1;
    total += weight[u];
  }
  for (int n = 0; n < SENSHU_UNIV_COUNT; ++n) {
    senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[n]];
    if (r.grade != 1) continue;
    const int u = lottery_place(weight, open, count, UNIV_COUNT, 10, total);
    if (u >= 0) r.univ_id = u;
  }

  // Graduates of the player's high school join his university, each
  // displacing the slowest outside entrant it drew.
  if (game_flags[GF_NOT_AFFILIATED] == 0) {
    auto from_player_school = [](int p) { return senshu_univ_koukou_era_table[p].koukou_id == player_koukou; };
    for (int a = 0; a < UNIV_ENTRANTS; ++a) {
      const int p = univ_sort_ids[a];
      if (!from_player_school(p) || senshu_univ_table[p].univ_id == player_univ) continue;
      for (int b = UNIV_ENTRANTS - 1; b >= 0; --b) {
        const int q = univ_sort_ids[b];
        if (b == a || from_player_school(q) || senshu_univ_table[q].univ_id != player_univ) continue;
        std::swap(senshu_univ_table[p].univ_id, senshu_univ_table[q].univ_id);
        break;
      }
    }
  }

  // The high-school side of the allotment.
  for (senshu_koukou_rec& h : senshu_koukou_table) h.allotted_univ = h.allotted_slot = -1;
  for (int a = 0; a < UNIV_ENTRANTS; ++a) {
    const int p = univ_sort_ids[a];
    const int h = senshu_univ_koukou_era_table[p].self_id;
    if (h < 0 || h >= SENSHU_KOUKOU_COUNT) continue;
    senshu_koukou_table[h].allotted_univ = senshu_univ_table[p].univ_id;
    senshu_koukou_table[h].allotted_slot = p;
  }
}

void turnover_entrant_abilities() {
  static double key[SENSHU_UNIV_COUNT];
  // Base power of each entrant against the common limit curve.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    if (r.grade == 1) {
      entrant_base_power[i] = clamp_i32(power_of(r) - limit_curve(aptitude_of(r), 98470.0 + 1000.0), INT32_MIN,
                                        INT32_MAX);
      key[i] = entrant_base_power[i];
    } else {
      key[i] = NO_RACE_TIME_F;
    }
  }
  sort_univ(key);
  const int64_t base0 = entrant_base_power[univ_sort_ids[0]];
  const int64_t spread = static_cast<int64_t>(entrant_base_power[univ_sort_ids[394]]) - base0;
  const double slope = spread == 0 ? 0.0 : (100.0 - genkai_chokumen_sisuu) / static_cast<double>(spread);

  // The limit-growth draw: certain for the strongest, the index for the 395th.
  std::fill(limit_chance_flag, limit_chance_flag + SENSHU_UNIV_COUNT, 0);
  for (int pos = 0; pos < SENSHU_UNIV_COUNT; ++pos) {
    const int p = univ_sort_ids[pos];
    senshu_univ_rec& r = senshu_univ_table[p];
    if (r.grade != 1) continue;
    int64_t chance = 1;
    if (pos <= 394) {
      chance = static_cast<int64_t>(100.0 - static_cast<double>(entrant_base_power[p] - base0) * slope);
      if (chance < genkai_chokumen_sisuu) chance = genkai_chokumen_sisuu;
      if (chance < 1) chance = 1;
    }
    if (rand_upto(99) < chance || entrant_base_power[p] < 100) {
      limit_chance_flag[p] = 1;
      const int64_t b = aptitude_of(r);
      const int64_t lowered = static_cast<int64_t>(
          static_cast<double>(limit_curve(b, r.limit_offset) - power_of(r) + 8145) / 4.5);
      r.growth_base = clamp_i32(std::min<int64_t>(r.growth_base, lowered), INT32_MIN, INT32_MAX);
    }
  }

  // Growth-power levelling of the flagged entrants.
  int64_t power = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    if (limit_chance_flag[i] == 1) power = std::max<int64_t>(power, 1680 - static_cast<int64_t>(senshu_univ_table[i].growth_base));
  for (int pos = SENSHU_UNIV_COUNT - 1; pos >= 0; --pos) {
    const int p = univ_sort_ids[pos];
    if (limit_chance_flag[p] != 1) continue;
    senshu_univ_table[p].growth_base = static_cast<int32_t>(1680 - std::min<int64_t>(power, 1500));
    ++power;
  }

  // The top entrants: near their limit, or more growth power.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    key[i] = r.grade == 1 ? static_cast<double>(power_of(r) - limit_curve(aptitude_of(r), 98470.0)) : NO_RACE_TIME_F;
  }
  sort_univ(key);
  const int top_count = rand_upto(3) + 3;
  for (int i = 0; i < top_count; ++i) {
    senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[i]];
    if (r.grade != 1) continue;
    if (rand_upto(99) < 50) {
      const int64_t near = limit_curve(aptitude_of(r), r.limit_offset) + 10 + rand_upto(10);
      r.curve_a = std::min(r.curve_a, static_cast<double>(near) * 1e-9);
    } else {
      const int64_t grown = 1680 - static_cast<int64_t>(r.growth_base) + 300 - 50 * i;
      r.growth_base = static_cast<int32_t>(1680 - std::min<int64_t>(grown, 1500));
    }
  }

  // Tenacity by the marathon theory time, spurt by the 1500 m one.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    key[i] = r.grade == 1 ? static_cast<double>(r.theory_times[4]) : NO_RACE_TIME_F;
  }
  sort_univ(key);
  for (int l = 0; l < UNIV_ENTRANTS; ++l) {
    senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[l]];
    if (r.grade != 1) continue;
    int32_t t = 40 - static_cast<int32_t>(l * 0.1);
    if (l < 40 && rand_upto(99) < 50) t = rand_upto(39) + 50;
    r.tenacity = std::clamp<int32_t>(t, 1, 99);
  }
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    key[i] = r.grade == 1 ? static_cast<double>(r.theory_times[3]) : NO_RACE_TIME_F;
  }
  sort_univ(key);
  for (int j = 0; j < UNIV_ENTRANTS; ++j) {
    senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[j]];
    if (r.grade != 1) continue;
    r.spurt = std::clamp<int32_t>(99 - static_cast<int32_t>(j * 0.25), 1, 99);
  }
}

void turnover_koukou_entrants() {
  static const int32_t shift[4][2] = {{3, 0}, {2, 3}, {1, 2}, {0, 1}};
  for (const auto& s : shift)
    for (senshu_koukou_rec& r : senshu_koukou_table)
      if (r.grade == s[0]) r.grade = s[1];
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id)
    if (senshu_koukou_table[id].grade == 1) senshu_koukou_init(id);

  static double key[SENSHU_KOUKOU_COUNT];
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i)
    key[i] = senshu_koukou_table[i].grade == 1 ? senshu_koukou_table[i].entrance_1500 : NO_RACE_TIME_F;
  sort_koukou(key);

  // The school lottery: fame alone, 5 a school.
  static int64_t weight[KOUKOU_COUNT];
  static unsigned char open[KOUKOU_COUNT];
  int64_t total = 0;
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    recruit_koukou_meisei[s] = koukou_table[s].meisei;
    koukou_allot_count[s] = 0;
    weight[s] = std::max<int64_t>(0, recruit_koukou_meisei[s]);
    koukou_allot_weight[s] = static_cast<int32_t>(weight[s]);
    open[s] = 1;
    total += weight[s];
  }
  for (int n = 0; n < SENSHU_KOUKOU_COUNT; ++n) {
    senshu_koukou_rec& r = senshu_koukou_table[koukou_sort_ids[n]];
    if (r.grade != 1) continue;
    const int s = lottery_place(weight, open, koukou_allot_count, KOUKOU_COUNT, 5, total);
    if (s < 0) continue;
    r.koukou_id = s;
    if (!open[s]) koukou_allot_weight[s] = 0;
  }
}

void turnover_koukou_names() {
  const name_parts_table& in = name_parts;
  for (senshu_koukou_rec& r : senshu_koukou_table) {
    if (r.grade != 1) continue;
    const char* family = in.mae[rand_upto(NAME_MAE_RECORDS - 1)];
    const char* given = in.ato[rand_upto(NAME_ATO_RECORDS - 1)];
    join_runner_name(r.name, family, given);
  }
}

bool turnover_runner_logs() {
  clear_frame();
  put_text(350, 668, "新入生の選手年表ファイル初期化中…", color_text(), font16);
  present_frame();
  if (!pump_ok()) return false;
  char path[64], from[64];
  // The university logs first: a graduate's high-school log lives under the
  // id that a new first-year takes over below.
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    if (senshu_univ_table[id].grade != 1) continue;
    std::snprintf(path, sizeof path, "data/tenki/n_s_univ%d.dat", id);
    const senshu_koukou_rec& era = senshu_univ_koukou_era_table[id];
    bool ok;
    if (era.koukou_id != -1 && era.self_id >= 0 && era.self_id < SENSHU_KOUKOU_COUNT) {
      std::snprintf(from, sizeof from, "data/tenki/n_s_koukou%d.dat", era.self_id);
      ok = game_file_exists(from) ? copy_log(from, path) : empty_log(path);
      if (!ok) note_file_failure(path);
      if (!pump_ok()) return false;
    } else {
      ok = empty_log(path);
      if (!ok) note_file_failure(path);
    }
    nenpyouichi_senshu_univ[id] = 0;
  }
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    if (senshu_koukou_table[id].grade != 1) continue;
    std::snprintf(path, sizeof path, "data/tenki/n_s_koukou%d.dat", id);
    if (!empty_log(path)) note_file_failure(path);
    if (!pump_ok()) return false;
    nenpyouichi_senshu_koukou[id] = 0;
  }
  return true;
}

void school_year_turnover() {
  turnover_file_failures = 0;
  turnover_stopped = 0;
  first_failed_file[0] = '\0';
  // The name parts (read at start-up) and the grades, before anything changes.
  char message[160];
  if ((!name_parts_ready() && !read_name_parts(message, sizeof message)) ||
      !grades_check(message, sizeof message)) {
    stop_with_message(message);
    return;
  }
  // The grades checked, the graduates are the last grade of each side.
  if (!keep_saved_logs() || !pump_ok()) return;
  // 1.
  saved_shown_univ = senshu_univ_table[std::clamp(shown_senshu_univ, 0, SENSHU_UNIV_COUNT - 1)].univ_id;
  saved_shown_koukou = senshu_koukou_table[std::clamp(shown_senshu_koukou, 0, SENSHU_KOUKOU_COUNT - 1)].koukou_id;
  // 2.
  if (!turnover_fame_bump()) return;
  // 3. Recent lists lose the runners who graduate.
  for (int32_t* list : {train_together_recent, recruit_recent})
    for (int k = 0; k < 5; ++k)
      if (list[k] >= 0 && list[k] < SENSHU_KOUKOU_COUNT && senshu_koukou_table[list[k]].grade == 3) list[k] = -1;
  // 4.
  for (senshu_univ_rec& r : senshu_univ_table)
    if (r.grade == 4) r.grad_year = game_year;
  for (senshu_koukou_rec& r : senshu_koukou_table)
    if (r.grade == 3) r.grad_year = game_year;
  // 5.
  turnover_archive_graduates();
  // 6. Stability is drawn anew for the graduates.
  for (senshu_koukou_rec& r : senshu_koukou_table)
    if (r.grade == 3) r.stability = rand_upto(98) + 1;
  // 7 to 17.
  turnover_univ_entrants();
  if (!univ_check()) return;
  // 18.
  if (vacation_active != 1) {
    if (!univ_recruit_event()) {
      game_mode = MODE_QUIT;
      return;
    }
    if (!univ_check()) return;
  }
  // 19 to 24.
  turnover_entrant_abilities();
  // 25 to 29.
  turnover_koukou_entrants();
  if (!koukou_check()) return;
  // 30.
  turnover_koukou_names();
  // 31.
  if (vacation_active != 1) {
    senshu_koukou_rank_update_all();
    if (!koukou_recruit_event()) {
      game_mode = MODE_QUIT;
      return;
    }
    if (!koukou_check()) return;
  }
  // 32. A shown runner who graduated gives way to a senior of his team.
  if (shown_senshu_univ >= 0 && shown_senshu_univ < SENSHU_UNIV_COUNT &&
      senshu_univ_table[shown_senshu_univ].grade == 1) {
    for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
      if (senshu_univ_table[id].univ_id == saved_shown_univ && senshu_univ_table[id].grade == 4) {
        shown_senshu_univ = id;
        break;
      }
  }
  if (shown_senshu_koukou >= 0 && shown_senshu_koukou < SENSHU_KOUKOU_COUNT &&
      senshu_koukou_table[shown_senshu_koukou].grade == 1) {
    for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id)
      if (senshu_koukou_table[id].koukou_id == saved_shown_koukou && senshu_koukou_table[id].grade == 3) {
        shown_senshu_koukou = id;
        break;
      }
  }
  // 33 to 35.
  if (!turnover_runner_logs()) return;
  // Files that could not be written are named once, on a holiday too (a
  // year's graduates not archived is worth a stop); the turn goes on.
  if (turnover_file_failures > 0) {
    char text[200];
    std::snprintf(text, sizeof text, "%sの書き込みに失敗しました（失敗%d件） Hit Any Key", first_failed_file,
                  turnover_file_failures);
    clear_frame();
    put_text(0, 150, text, color_error(), font16);
    present_frame();
    if (wait_for_press() == 0) game_mode = MODE_QUIT;
  }
}
