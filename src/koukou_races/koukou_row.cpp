// The race computation of a high-school relay: field lists, race and stage
// set-up, the 100 m row (the relays' shared row with the high-school terms:
// the corrected time model, the late-stage spurt, packs only on long stages)
// and the stage places.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "koukou_races/koukou_relay.h"
#include "race/row_core.h"
#include "world/time_model.h"
#include "world/world.h"

// Set by koukou_build_field: the number of schools in race_school_list and of runners in
// race_runner_list. The entry check, race set-up and stage set-up all take their loop bounds from
// these two.
int32_t koukou_field_schools = 0;
int32_t koukou_field_runners = 0;
// The runners' order within the current row. koukou_stage_setup fills the slots past the stage's
// runners with id 0 and NOT_RUNNING_KEY, and koukou_stage_places reads only the first run_count
// entries.
int32_t koukou_row_order[RACE_SENSHU_KOUKOU_SLOTS];
int32_t team_sort_ids[RACE_KOUKOU_SLOTS];
double cum_point_times[RACE_KOUKOU_SLOTS][MAX_STAGES][MAX_ROWS];
int32_t entry_rank_1500[RACE_KOUKOU_SLOTS][MAX_STAGES];
int32_t entry_rank_5000[RACE_KOUKOU_SLOTS][MAX_STAGES];
int32_t entry_rank_10000[RACE_KOUKOU_SLOTS][MAX_STAGES];
float koukou_runner_anim_time[RACE_KOUKOU_SLOTS];
int32_t koukou_counts[KOUKOU_COUNT];

namespace {

int32_t g_run_ids[RACE_SENSHU_KOUKOU_SLOTS];
int32_t g_rest_ids[RACE_SENSHU_KOUKOU_SLOTS];
relay_row_keyed g_keyed[RACE_SENSHU_KOUKOU_SLOTS];
// The shared row state points at the run and rest id lists and the keyed scratch. Its counts are
// zeroed per stage by koukou_stage_setup, and g_keyed is reused as sort scratch by
// koukou_stage_places.
relay_row_state g_state{g_run_ids, 0, g_rest_ids, 0, g_keyed, 0.0, 0, 0};
// The finishing spurt of every runner over the current stage, per 100 m.
double g_spurt[SENSHU_KOUKOU_COUNT];

// A runner's time over x metres: the quadratic curve a·x²+b·x, then the high-school correction for
// that distance.
double corrected(const senshu_koukou_rec& s, double x) {
  return koukou_time_correct(s.curve_a * x * x + s.curve_b * x, x);
}

// Hooks for relay_row_generic. Runner and team records come from the high-school tables. Most
// other hooks do nothing or pass the time through, so these relays have no weather log, order
// effects, pack starts or rest-row work.
struct koukou_side {
  using runner = senshu_koukou_rec;
  static runner& rec(int id) { return senshu_koukou_table[id]; }
  static double& total(const runner& s) { return koukou_table[s.koukou_id].race_total; }
  static double& team_row(const runner& s, int k, int r) { return koukou_table[s.koukou_id].row_times[k][r]; }
  static int32_t target(const runner& s) { return koukou_table[s.koukou_id].target_place; }
  static const int32_t* entries(runner& s, int kind) { return koukou_history(s, kind).stage; }
  static double* stage_time(runner& s, int kind) { return koukou_history(s, kind).time; }
  static int32_t* order_ids() { return koukou_row_order; }
  static double* order_keys() { return koukou_sort_keys; }
  static void order_tail(int) {}  // filled once per stage: the rows never write past the stage's runners
  static int leader_slots(int P) { return P; }
  static void rest_row(runner&) {}
  static double order_effects(int, int, int, double t) { return t; }
  static void log_weather(runner&, int, int, double, double, double) {}
  // Adds the stage's spurt only in rows past 48/50 of the stage, and sums it into the eikyou
  // record. With n = 30 rows the bound is int(28.8) = 28, so only row 29 gets it; with n = 100,
  // rows 97 to 99 get it.
  static double late_terms(runner&, int id, eikyou_rec& e, int, int r, int n, double t) {
    if (static_cast<int>(48 * n / 50.0) < r) {
      const double x = g_spurt[id];
      t = t + x;
      e.spurt += x;
    }
    return t;
  }
  static void stage_first_row(int) {}
  static void start_pack(int, int) {}
  static bool order_fired(int, int) { return false; }
};

}  // namespace

// Grades 1 to 3 index the three years of a relay history. Any other grade reads as NOT_RUN, and
// the setters below ignore it or give nullptr.
int32_t koukou_entry(senshu_koukou_rec& r, int krelay) {
  if (r.grade < 1 || r.grade > 3) return NOT_RUN;
  return koukou_history(r, krelay).stage[r.grade - 1];
}
void koukou_set_entry(senshu_koukou_rec& r, int krelay, int32_t stage) {
  if (r.grade < 1 || r.grade > 3) return;
  koukou_history(r, krelay).stage[r.grade - 1] = stage;
}
double* koukou_time_slot(senshu_koukou_rec& r, int krelay) {
  if (r.grade < 1 || r.grade > 3) return nullptr;
  return &koukou_history(r, krelay).time[r.grade - 1];
}
int32_t* koukou_place_slot(senshu_koukou_rec& r, int krelay) {
  if (r.grade < 1 || r.grade > 3) return nullptr;
  return &koukou_history(r, krelay).place[r.grade - 1];
}

namespace {

// The school of every runner as of the day's entry: the 47 or 11 fields of a
// day are found without walking the 26,115 runner records for each of them.
int32_t g_school_of[SENSHU_KOUKOU_COUNT];
// -1 matches no date, so the first field build notes the schools.
int32_t g_school_of_date = -1;

// Packs the date as year·10000 + month·100 + day: year 3, month 4, day 5 gives 30405.
int32_t today() { return (game_year * 100 + game_month) * 100 + game_day; }

}  // namespace

void koukou_note_schools() {
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) g_school_of[i] = senshu_koukou_table[i].koukou_id;
  g_school_of_date = today();
}

// Fills race_school_list in school-id order and race_runner_list in runner-id order, and returns
// the school count. When more schools qualify than RACE_KOUKOU_SLOTS it returns -1, and neither
// the lists nor the two counts are touched.
int koukou_build_field(const koukou_relay_desc& d, int todoufuken, int region) {
  if (g_school_of_date != today()) koukou_note_schools();
  static int32_t in_field[KOUKOU_COUNT];
  int n = 0;
  for (int i = 0; i < KOUKOU_COUNT; ++i) {
    const koukou_rec& k = koukou_table[i];
    bool in;
    if (d.flag == nullptr) {
      in = k.todoufuken_id == todoufuken;
    } else {
      in = k.*d.flag == 1;
      // With a region of 0 or more, a flagged school must also sit in a valid prefecture whose
      // tiku_id is that region.
      if (in && region >= 0)
        in = k.todoufuken_id >= 0 && k.todoufuken_id < TODOUFUKEN_COUNT &&
             todoufuken_table[k.todoufuken_id].tiku_id == region;
    }
    in_field[i] = in ? 1 : 0;
    if (in) ++n;
  }
  if (n > RACE_KOUKOU_SLOTS) return -1;
  int s = 0;
  for (int i = 0; i < KOUKOU_COUNT; ++i)
    if (in_field[i]) race_school_list[s++] = i;
  auto list_runners = [&]() {
    int m = 0;
    for (int i = 0; i < SENSHU_KOUKOU_COUNT && m < RACE_SENSHU_KOUKOU_SLOTS; ++i) {
      const int32_t sc = g_school_of[i];
      if (sc >= 0 && sc < KOUKOU_COUNT && in_field[sc]) race_runner_list[m++] = i;
    }
    return m;
  };
  int m = list_runners();
  // The noted schools still hold: fifteen runners a school, each still of his school
  // (else the world changed since the note, as after loading another game).
  bool stale = m != 15 * n;
  for (int j = 0; j < m && !stale; ++j) stale = senshu_koukou_table[race_runner_list[j]].koukou_id != g_school_of[race_runner_list[j]];
  if (stale) {
    koukou_note_schools();
    m = list_runners();
  }
  koukou_field_schools = n;
  koukou_field_runners = m;
  return n;
}

// Checks the entries against the field built last and writes the first problem into msg, returning
// false. Problems are: no schools; an entered runner outside a flagged meet's schools; a field
// runner whose stage lies outside 0 to race_stage_count−1; or a school without exactly one runner
// per stage. Two runners on stage 3 give the message with 3 and 2.
bool koukou_check_field_entries(const koukou_relay_desc& d, char* msg, int msg_size) {
  static int32_t slot_of[KOUKOU_COUNT];
  static int32_t count[RACE_KOUKOU_SLOTS][MAX_STAGES];
  const int n = koukou_field_schools;
  if (n < 1) {
    std::snprintf(msg, msg_size, "出場校がありません");
    return false;
  }
  // slot_of maps a school id to its field slot; -1 marks schools outside the field.
  std::fill(slot_of, slot_of + KOUKOU_COUNT, -1);
  for (int i = 0; i < n; ++i) slot_of[race_school_list[i]] = i;
  std::memset(count, 0, sizeof count);
  auto bad = [&](const senshu_koukou_rec& s) {
    std::snprintf(msg, msg_size, "出場しない選手%sの区間登録が不正です", s.name);
    return false;
  };
  // A meet of every school: only the field's runners race here (the other areas
  // race on their own). A meet of flagged schools: nobody outside it is entered.
  if (d.flag != nullptr)
    for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
      senshu_koukou_rec& s = senshu_koukou_table[i];
      if (koukou_entry(s, d.krelay) == NOT_RUN) continue;
      if (s.koukou_id < 0 || s.koukou_id >= KOUKOU_COUNT || koukou_table[s.koukou_id].*d.flag != 1) return bad(s);
    }
  for (int j = 0; j < koukou_field_runners; ++j) {
    senshu_koukou_rec& s = senshu_koukou_table[race_runner_list[j]];
    const int32_t e = koukou_entry(s, d.krelay);
    if (e == NOT_RUN) continue;
    const int slot = s.koukou_id >= 0 && s.koukou_id < KOUKOU_COUNT ? slot_of[s.koukou_id] : -1;
    if (slot < 0 || e < 0 || e >= race_stage_count) return bad(s);
    ++count[slot][e];
  }
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < race_stage_count; ++k)
      if (count[i][k] != 1) {
        std::snprintf(msg, msg_size, "%s高校の%d区の選手が%d名登録されています", koukou_table[race_school_list[i]].name,
                      k + 1, count[i][k]);
        return false;
      }
  return true;
}

// Clears every field school's total and all MAX_STAGES × MAX_ROWS row times, and the runners'
// breakaway, dropped and leader flags. It then calls eikyou_begin for each entered runner with his
// corrected time over his stage (course_rows rows of 100 m, so 30 rows is 3000 m). It must come
// before the first koukou_stage_setup.
void koukou_race_setup(const koukou_relay_desc& d, bool reset_eikyou) {
  const int n = koukou_field_schools;
  const int N = koukou_field_runners;
  for (int i = 0; i < n; ++i) {
    koukou_rec& t = koukou_table[race_school_list[i]];
    t.race_total = 0.0;
    for (int k = 0; k < MAX_STAGES; ++k)
      for (int r = 0; r < MAX_ROWS; ++r) t.row_times[k][r] = NO_RACE_TIME_F;
  }
  for (int j = 0; j < N; ++j) {
    senshu_koukou_rec& s = senshu_koukou_table[race_runner_list[j]];
    s.breakaway = 0;
    s.dropped = 0;
    s.pack_leader = 0;
  }
  if (reset_eikyou) eikyou_reset_all();
  for (int k = 0; k < race_stage_count; ++k) {
    const double dist = course_rows[k] * 100.0;
    for (int j = 0; j < N; ++j) {
      const int id = race_runner_list[j];
      senshu_koukou_rec& s = senshu_koukou_table[id];
      if (koukou_entry(s, d.krelay) != k) continue;
      eikyou_begin(id, s.koukou_id, k, s.name, s.grade, corrected(s, dist));
    }
  }
  relay_row_state_reset(g_state);
}

// Sets each field runner's base speed for stage k, splits the field into run and rest lists, and
// zeroes the runners' stage times. It then works out each runner's spurt: his pace per 100 m over
// the first eighth less his pace over the whole stage. For 3000 m, 60 s over 375 m and 540 s over
// 3000 m give 16 − 18 = −2 s per 100 m.
void koukou_stage_setup(const koukou_relay_desc& d, int k) {
  const double dist = course_rows[k] * 100.0;
  const double eighth = dist / 8;
  const int N = koukou_field_runners;
  g_state.run_count = 0;
  g_state.rest_count = 0;
  for (int j = 0; j < N; ++j) {
    const int id = race_runner_list[j];
    senshu_koukou_rec& s = senshu_koukou_table[id];
    const double whole = corrected(s, dist);
    s.base_speed = dist / whole;
    s.stage_elapsed = 0.0;
    s.pack_id = 0;
    s.breakaway = 0;
    s.dropped = 0;
    s.fade_debt = 0.0;
    s.running = koukou_entry(s, d.krelay) == k ? 1 : 0;
    if (s.running == 1) {
      *koukou_time_slot(s, d.krelay) = 0.0;
      g_spurt[id] = 100 * corrected(s, eighth) / eighth - 100 * whole / dist;
      g_run_ids[g_state.run_count++] = id;
    } else {
      g_rest_ids[g_state.rest_count++] = id;
    }
  }
  // The row order past the stage's runners: no runner, the not-running key.
  for (int j = g_state.run_count; j < N; ++j) {
    koukou_row_order[j] = 0;
    koukou_sort_keys[j] = NOT_RUNNING_KEY;
  }
}

// Runs one row of stage k through the shared relay row with koukou_side's hooks. It reads the run
// list and the spurts that koukou_stage_setup filled for the same stage.
void koukou_row(const koukou_relay_desc& d, int k, int r) {
  // stage 1 window 7 s; packs only on stages over 3 km; strain repaid until 5 rows from the end
  const relay_row_rules rules{d.krelay, 7.0, 30, 0, 5};
  relay_row_generic<koukou_side>(rules, g_state, k, r);
}

// Places of stage k's runners by stage time, 0 for the fastest. The stable sort keeps the row
// order among equal times, and koukou_sort_ids ends in place order.
void koukou_stage_places(const koukou_relay_desc& d, int k) {
  (void)k;
  const int P = g_state.run_count;
  for (int j = 0; j < P; ++j) {
    koukou_sort_ids[j] = koukou_row_order[j];
    g_keyed[j].id = koukou_row_order[j];
    g_keyed[j].key = *koukou_time_slot(senshu_koukou_table[koukou_row_order[j]], d.krelay);
  }
  std::stable_sort(g_keyed, g_keyed + P,
                   [](const relay_row_keyed& a, const relay_row_keyed& b) { return a.key < b.key; });
  for (int j = 0; j < P; ++j) {
    koukou_sort_ids[j] = g_keyed[j].id;
    *koukou_place_slot(senshu_koukou_table[g_keyed[j].id], d.krelay) = j;
  }
}

// Runs the whole relay in the order the parts need: race set-up once, then for each stage its
// set-up, every one of its course_rows[k] rows, and its places. koukou_build_field must have run
// first.
void koukou_compute_all(const koukou_relay_desc& d, bool reset_eikyou) {
  koukou_race_setup(d, reset_eikyou);
  for (int k = 0; k < race_stage_count; ++k) {
    koukou_stage_setup(d, k);
    for (int r = 0; r < course_rows[k]; ++r) koukou_row(d, k, r);
    koukou_stage_places(d, k);
  }
}
