/*
 * Advances university and high-school runners by one training turn and recomputes the high
 * schools' standings. A runner's time curve lives in curve_a and curve_b, which growth handles as
 * integers scaled by 1e9 and 1e4. limit_curve of the aptitude and limit_offset gives a floor that
 * curve_a may not pass. Reaching that floor counts a limit hit and may break the limit by lowering
 * limit_offset. The rankings order schools by fame and by the sum of their seven best times at
 * each of three distances.
 */
#include "season/growth.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "frame/input.h"
#include "kit/cp932.h"
#include "kit/kit.h"
#include "season/runner_creation.h"
#include "season/season_pages.h"
#include "season/season_settings.h"
#include "world/team_best_n.h"
#include "world/time_model.h"
#include "world/world_tables.h"

namespace {

// Both truncate toward zero through trunc_i32, e.g. curve_b 0.1600 becomes 1600.
int32_t trunc_e4(double curve_b) { return trunc_i32(curve_b * 1e4); }
int64_t trunc_e9(double curve_a) { return static_cast<int64_t>(trunc_i32(curve_a * 1e9)); }

// Gives the trait a special-training kind raises; any kind outside uphill..recovery gives nullptr,
// so callers check the range first.
int32_t* trained_field(senshu_univ_rec& r, int32_t kind) {
  switch (kind) {
    case tokkun_uphill: return &r.uphill;
    case tokkun_downhill: return &r.downhill;
    case tokkun_solo: return &r.solo;
    case tokkun_temper: return &r.temper;
    case tokkun_charisma: return &r.charisma;
    case tokkun_wind: return &r.wind_res;
    case tokkun_heat: return &r.heat_res;
    case tokkun_cold: return &r.cold_res;
    case tokkun_stability: return &r.stability;
    case tokkun_recovery: return &r.recovery;
    default: return nullptr;
  }
}

// A NUL-terminated copy of a 13-byte name field.
struct name_text {
  char s[NAME_LEN];
  explicit name_text(const char (&field)[NAME_LEN]) {
    char tmp[NAME_LEN];
    std::memcpy(tmp, field, NAME_LEN);
    tmp[NAME_LEN - 1] = '\0';
    cp932_copy(s, NAME_LEN, tmp);
  }
};

// A limit break succeeds 33 times in 100 for the first three breaks and 10 in 100 after that.
bool break_draw(int32_t breaks_so_far) { return rand_upto(99) < (breaks_so_far < 3 ? 33 : 10); }

// Special training: one trait instead of growth. False when the window went
// away during the message (nothing applied).
bool special_training(int id, senshu_univ_rec& r, int32_t kind) {
  // In 67 draws of 100 the turn passes with no change.
  if (rand_upto(99) >= 33) return true;
  int32_t* field = trained_field(r, kind);
  int32_t v = *field;
  int32_t t;
  // A trait already high for the current tokkun_kouka setting (above 79 for one setting, above 59
  // for the other) gains 0 or 1; otherwise it gains 2, 4 or 6.
  bool small = (tokkun_kouka == tokkun_kouka_a && v > 79) || (tokkun_kouka == tokkun_kouka_b && v > 59);
  t = small ? rand_upto(1) : 2 + 2 * rand_upto(2);
  // One draw in 1000 turns the gain into 99, so the cap sets the trait to 99. The message appears
  // only for the player's university outside the holiday.
  if (rand_upto(999) < 1) {
    t = 99;
    if (r.univ_id == player_univ && vacation_active == 0) {
      char full[200];
      std::snprintf(full, sizeof full, "%s(%d)が特訓で開眼しました！！(Hit Enter Key)", name_text(r.name).s,
                    r.grade);
      if (!season_enter_message(100, 300, full)) {
        game_mode = MODE_QUIT;
        return false;
      }
    }
  }
  (void)id;
  *field = static_cast<int32_t>(std::min<int64_t>(99, static_cast<int64_t>(v) + t));
  return true;
}

}  // namespace

// Draws a new aptitude near g, where o is the distance to the aim capped at 49. The road target
// compares g with 1650 and floors o at 1, the 5000 m target aims at 1450 and floors o at 5, and
// any other target aims at itself with o floored at 5.
int32_t aptitude_drift(int32_t g, int32_t target) {
  int32_t diff = target == training_target_track5000 ? g - 1450 : g - target;
  int32_t o = std::min(std::abs(diff), 49);
  if (target == training_target_road23) {
    if (o < 3) o = 1;
    return g < 1650 ? g + 1 + rand_upto(o) : g - rand_upto(o);
  }
  if (o < 6) o = 5;
  // At or below 1525 the aptitude is reset to 1451..1451+o rather than moved from g.
  if (target == training_target_track5000) return g <= 1525 ? 1451 + rand_upto(o) : g - 1 - rand_upto(o);
  // E.g. g 1600 and target 1565 give o 35 and a result of 1565..1600.
  return g < target ? g + 1 + rand_upto(o) : g - rand_upto(o);
}

void senshu_univ_growth(int id) {
  if (id < 0 || id >= SENSHU_UNIV_COUNT) return;
  senshu_univ_rec& r = senshu_univ_table[id];
  // A free place (grade 0) or a runner without a university has nothing to train.
  if (r.grade < 1 || r.grade > 4 || r.univ_id < 0 || r.univ_id >= UNIV_COUNT) return;
  // A special training replaces the whole turn, including the trait gains at the end.
  int32_t kind = tokkun_type[id];
  if (kind >= tokkun_uphill && kind <= tokkun_recovery) {
    special_training(id, r, kind);
    return;
  }
  const univ_rec& team = univ_table[r.univ_id];
  const bool new_formula = game_flags[GF_NEW_FORMULA_FLAG] == 1;
  int64_t F = 0;
  // F sums the growth effect of every facility owned by the runner's university.
  for (const facility_kind& f : facility_table)
    if (f.owned[r.univ_id] == 1) F += f.ikusei_kouka;
  int64_t a = trunc_e9(r.curve_a);
  int32_t g = trunc_e4(r.curve_b);

  // In 940 turns of 1000 only the aptitude drifts; the headroom of curve_a above the old limit is
  // re-added on top of the new aptitude's limit.
  if (rand_upto(999) >= 60) {
    int64_t headroom = a - limit_curve(g, r.limit_offset);
    int32_t m = aptitude_drift(g, r.training_target);
    r.curve_a = static_cast<double>(limit_curve(m, r.limit_offset) + headroom) * 1e-9;
    r.curve_b = m * 1e-4;
  } else {
    int64_t I = team.ikuseiryoku, M = team.meishou_bonus;
    int pattern = seichou_pattern[id];
    // A pattern outside 0..19 counts as pattern 0; grade 1..4 picks its power.
    if (pattern < 0 || pattern >= 20) pattern = 0;
    int64_t P = seichou_power[pattern][r.grade - 1];
    // A lower growth_base gives a larger G: growth_base 1600 gives 80.
    int64_t G = 1680 - static_cast<int64_t>(r.growth_base);
    int64_t gain;
    if (new_formula) {
      // New formula: gain = 0.2·(M+I+G+F+X)·P/100 with X in 0..M+I+G+F; e.g. a sum of 500, X 250
      // and P 100 give 150.
      int64_t X = rand_upto(static_cast<int>(std::clamp<int64_t>(I + M + G + F, INT32_MIN, INT32_MAX)));
      int64_t base = static_cast<int64_t>(0.2 * static_cast<double>(M + I + X + G + F));
      gain = base * P / 100;
    } else {
      // Old formula: S is a tenth of I+M+F, and gain = (S+X)·P/100 with X in 0..S.
      int64_t S = static_cast<int64_t>(0.1 * static_cast<double>(I + M + F));
      int64_t X = rand_upto(static_cast<int>(std::clamp<int64_t>(S, INT32_MIN, INT32_MAX)));
      gain = (X + S) * P / 100;
    }
    // From year 2 on, fourth-years gain 66/57 times as much.
    if (r.grade == 4 && game_year >= 2) gain = gain * 66 / 57;
    a -= gain;
    // The floor is taken at the current aptitude in the new formula and at growth_base in the old
    // one.
    int64_t E = new_formula ? limit_curve(g, r.limit_offset) : limit_curve(r.growth_base, r.limit_offset);
    bool hit = a < E;
    // A gain that would pass the floor lands 0..10 above it and counts as a hit.
    if (hit) a = E + rand_upto(10);
    int64_t headroom = a - E;
    int32_t m;
    // The old formula moves the aptitude up 1..50 below training_target and down 1..50 at or above
    // it, with no cap at the distance.
    if (new_formula)
      m = aptitude_drift(g, r.training_target);
    else
      m = g < r.training_target ? g + 1 + rand_upto(49) : g - 1 - rand_upto(49);
    int64_t cm = limit_curve(m, r.limit_offset);
    if (new_formula) {
      r.curve_a = static_cast<double>(cm + headroom) * 1e-9;
    } else {
      // Old formula: headroom is rescaled from the span E..2850 to the span cm..2850, e.g. E 2000,
      // cm 2100 and headroom 100 give 100/850·750 = 88. A zero span keeps the headroom unchanged.
      double span = 2850.0 - static_cast<double>(E);
      int64_t scaled = span != 0.0 ? static_cast<int64_t>(static_cast<double>(headroom) / span *
                                                          (2850.0 - static_cast<double>(cm)))
                                   : headroom;
      r.curve_a = static_cast<double>(cm + scaled) * 1e-9;
    }
    r.growth_steps += 1;
    r.curve_b = m * 1e-4;
    if (hit) {
      r.limit_hits += 1;
      // The message comes before the break is applied; when the window is lost, game_mode is set
      // to quit and the break is not recorded.
      if (break_draw(r.limit_breaks)) {
        if (r.univ_id == player_univ && new_game_setup == 0 && vacation_active == 0) {
          char text[200];
          std::snprintf(text, sizeof text, "%s大学の%s(%d)が走力の限界を突破(%d回目)しました！！(Hit Enter Key)",
                        name_text(team.name).s, name_text(r.name).s, r.grade, r.limit_breaks + 1);
          if (!season_enter_message(10, 300, text)) {
            game_mode = MODE_QUIT;
            return;
          }
        }
        r.limit_breaks += 1;
        // Lowering limit_offset by 25..99 lowers the floor and leaves room for later growth.
        r.limit_offset -= 25 + rand_upto(75);
        int64_t b = trunc_e4(r.curve_b);
        int64_t V = limit_curve(b, 98470.0);
        // If curve_a has reached the limit curve at the fixed offset 98470, it is set 1..10 below
        // it.
        if (trunc_e9(r.curve_a) >= V) r.curve_a = static_cast<double>(V - 1 - rand_upto(9)) * 1e-9;
      }
    }
  }

  // These trait gains run on every turn without special training, whether or not the runner grew.
  // Road training adds solo 10 times in 100 and tenacity 30 times in 100, and tenacity above 92
  // rises only in 3 of 100 of those.
  if (r.training_target == training_target_road23) {
    if (rand_upto(99) < 10) r.solo += 1;
    if (rand_upto(99) < 30) {
      if (r.tenacity < 93)
        r.tenacity += 1;
      else if (rand_upto(99) < 3)
        r.tenacity += 1;
    }
  }
  // Solo and tenacity are capped at 99 whatever the target.
  r.solo = std::min(r.solo, 99);
  r.tenacity = std::min(r.tenacity, 99);
  if (r.training_target == training_target_track5000) {
    if (rand_upto(99) < 3) {
      if (r.spurt < 93)
        r.spurt += 1;
      else if (rand_upto(99) < 3)
        r.spurt += 1;
    }
    r.spurt = std::min(r.spurt, 99);
  }
}

void senshu_koukou_growth(int id) {
  if (id < 0 || id >= SENSHU_KOUKOU_COUNT) return;
  senshu_koukou_rec& r = senshu_koukou_table[id];
  if (r.koukou_id < 0 || r.koukou_id >= KOUKOU_COUNT) return;
  // A high-school runner grows in 60 attempts of 1000; otherwise nothing changes, not even the
  // aptitude.
  if (rand_upto(999) >= 60) return;
  // Marks that a training-together turn produced growth.
  if (train_together_active == 1) train_together_grew = 1;
  const koukou_rec& school = koukou_table[r.koukou_id];
  int64_t M = school.meishou_bonus, I = school.ikuseiryoku;
  int64_t G = 1680 - static_cast<int64_t>(r.growth_base);
  int64_t X = rand_upto(static_cast<int>(std::clamp<int64_t>(M + I + G, INT32_MIN, INT32_MAX)));
  int64_t gain = static_cast<int64_t>(0.2 * static_cast<double>(M + I + X + G));
  // From year 2 on, third-years gain 36/27 times as much.
  if (r.grade == 3 && game_year >= 2) gain = gain * 36 / 27;
  int64_t a = trunc_e9(r.curve_a) - gain;
  int32_t l = trunc_e4(r.curve_b);
  int64_t E = limit_curve(l, r.limit_offset);
  bool hit = a < E;
  if (hit) a = E + rand_upto(10);
  int64_t headroom = a - E;
  // The aptitude moves up 1..10 below aptitude_target and down 1..10 at or above it.
  if (l < r.aptitude_target)
    l = l + 1 + rand_upto(9);
  else
    l = l - 1 - rand_upto(9);
  r.growth_steps += 1;
  r.curve_b = l * 1e-4;
  // The headroom above the floor is re-added on top of the new aptitude's limit.
  r.curve_a = static_cast<double>(headroom + limit_curve(l, r.limit_offset)) * 1e-9;
  if (!hit) return;
  r.limit_hits += 1;
  if (!break_draw(r.limit_breaks)) return;
  if (r.koukou_id == player_koukou && new_game_setup == 0 && vacation_active == 0) {
    char text[200];
    std::snprintf(text, sizeof text, "%s高校の%s(%d)が走力の限界を突破(%d回目)しました！！(Hit Enter Key)",
                  name_text(school.name).s, name_text(r.name).s, r.grade, r.limit_breaks + 1);
    if (!season_enter_message(10, 300, text)) {
      game_mode = MODE_QUIT;
      return;
    }
  }
  r.limit_breaks += 1;
  r.limit_offset -= 25 + rand_upto(75);
}

// ---- school rankings ------------------------------------------------------------

namespace {

// Per-school work of the ranking.
int32_t taken[KOUKOU_COUNT];
double sums[KOUKOU_COUNT];
double sorted_keys[SENSHU_KOUKOU_COUNT];

}  // namespace

// The frame shown first stays on screen while the whole ranking is computed.
void koukou_rankings_update() {
  clear_frame();
  put_text(240, 372, "計算しながら走り込み中です…", color_text(), font16);
  present_frame();

  int32_t* order = koukou_finish_order;
  team_order(KOUKOU_COUNT, order, [](int32_t x) { return koukou_table[x].meisei; }, true);
  for (int k = 0; k < KOUKOU_COUNT; ++k) koukou_team_sort_keys[k] = koukou_table[order[k]].meisei;
  {
    int32_t seen[TODOUFUKEN_COUNT] = {};
    for (int k = 0; k < KOUKOU_COUNT; ++k) {
      koukou_rec& s = koukou_table[order[k]];
      s.meisei_rank_national = k;
      int p = s.todoufuken_id;
      if (p >= 0 && p < TODOUFUKEN_COUNT)
        s.meisei_rank_todoufuken = seen[p]++;
      else
        s.meisei_rank_todoufuken = 0;
    }
  }

  // Distances 0, 1 and 2 read best_1500, best_5000 and best_10000. team_best_n_sums sums up to
  // seven keys per school and reports in taken how many it used.
  for (int dist = 0; dist < 3; ++dist) {
    for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) {
      const senshu_koukou_rec& r = senshu_koukou_table[h];
      double t = dist == 0 ? r.best_1500 : dist == 1 ? r.best_5000 : r.best_10000;
      // No time (59940, or 360001 from a race not run, or nonsense) counts as 59940.
      if (!(t < NO_BEST_TIME_F)) t = NO_BEST_TIME_F;
      koukou_sort_keys[h] = t;
    }
    team_best_n_sums(
        SENSHU_KOUKOU_COUNT, KOUKOU_COUNT, 7, koukou_sort_ids, [](int32_t h) { return koukou_sort_keys[h]; },
        [](int32_t h) { return senshu_koukou_table[h].koukou_id; }, sums, taken);
    // The keys follow their ids into sorted order.
    for (int k = 0; k < SENSHU_KOUKOU_COUNT; ++k) sorted_keys[k] = koukou_sort_keys[koukou_sort_ids[k]];
    // Copied back so that koukou_sort_keys lines up with koukou_sort_ids in sorted order.
    std::memcpy(koukou_sort_keys, sorted_keys, sizeof sorted_keys);

    // A school with fewer than seven runners counts the missing ones as runners without a time.
    for (int s = 0; s < KOUKOU_COUNT; ++s) {
      // E.g. a school with five timed runners gets two NO_BEST_TIME_F added, so every sum covers
      // seven.
      for (int32_t n = taken[s]; n < 7; ++n) sums[s] += NO_BEST_TIME_F;
    }
    team_order(KOUKOU_COUNT, order, [](int32_t x) { return sums[x]; });
    for (int k = 0; k < KOUKOU_COUNT; ++k) koukou_team_sort_keys[k] = sums[order[k]];
    int32_t seen[TODOUFUKEN_COUNT] = {};
    for (int k = 0; k < KOUKOU_COUNT; ++k) {
      koukou_rec& s = koukou_table[order[k]];
      s.top7_rank_national[dist] = k;
      int p = s.todoufuken_id;
      s.top7_rank_todoufuken[dist] = (p >= 0 && p < TODOUFUKEN_COUNT) ? seen[p]++ : 0;
    }
    // The padding makes dividing by seven correct for every school.
    for (int s = 0; s < KOUKOU_COUNT; ++s) koukou_table[s].top7_average[dist] = trunc_i32(sums[s] / 7.0);
  }
}
