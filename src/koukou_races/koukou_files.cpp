// History files of the high-school relays: the school summaries, the meet
// summary, the stage top ten, the winners list, the previous edition with the
// snapshot of the field, and their readers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race/race.h"
#include "world/world.h"

// Per-school summary tables, indexed by school id. koukou_write_school_summaries fills them for
// each school of the field, and koukou_read_school_summary fills them for one school. Place and
// total are taken from slot 0 of the school's race_place_history for the relay.
int32_t school_gaiyou_place[KOUKOU_COUNT];
double school_gaiyou_total[KOUKOU_COUNT];
int32_t school_gaiyou_team_position[KOUKOU_COUNT][MAX_STAGES];
char school_gaiyou_runner[KOUKOU_COUNT][MAX_STAGES][NAME_LEN];
int32_t school_gaiyou_grade[KOUKOU_COUNT][MAX_STAGES];
int32_t school_gaiyou_stage_place[KOUKOU_COUNT][MAX_STAGES];
double school_gaiyou_stage_time[KOUKOU_COUNT][MAX_STAGES];
// Running sum of every row time up to the current stage. It is reset for the field's schools at
// the start of each summary write and is used as the sort key for the team position after each
// stage.
double school_cumulative_time[KOUKOU_COUNT];
// Meet summary tables, indexed by school id. Before each meet write, every school is set to
// NOT_RUN and NO_RACE_TIME_F, so schools outside the field keep those markers in the file.
int32_t meet_gaiyou_place[KOUKOU_COUNT];
double meet_gaiyou_total[KOUKOU_COUNT];
// Stage winners, one entry per stage. A stage with no runner at place 0 keeps the entry it held
// before the write.
char kukan_winner_name[MAX_STAGES][NAME_LEN];
int32_t kukan_winner_grade[MAX_STAGES];
char kukan_winner_school[MAX_STAGES][NAME_LEN];
double kukan_winner_time[MAX_STAGES];
int32_t meet_gaiyou_taikai_shin;
int32_t meet_gaiyou_kukan_shin[MAX_STAGES];
// Top ten of each stage, by stage and 0-based place. Only stages below race_stage_count are
// rewritten on each write.
char kukan_top10_name[MAX_STAGES][10][NAME_LEN];
int32_t kukan_top10_grade[MAX_STAGES][10];
char kukan_top10_school[MAX_STAGES][10][NAME_LEN];
double kukan_top10_time[MAX_STAGES][10];

namespace {

// Snapshot slots that may hold something other than zeros (the tables are
// saved with the game, so at start-up every slot may).
int g_runner_slots_used = RACE_SENSHU_KOUKOU_SLOTS;
// clear_slots_past uses these counts to limit its zeroing. koukou_read_last_dat sets them back to
// every slot, because a read edition fills all slots.
int g_school_slots_used = RACE_KOUKOU_SLOTS;

// The field's runner of every stage by team slot (-1: none), first in list order.
int32_t g_stage_runner[RACE_KOUKOU_SLOTS][MAX_STAGES];

// First, slot_of maps each school id to its position in race_school_list. Then the runner list is
// walked. A runner is skipped when its entry stage or school id is out of range, or when its
// school is not in the field. For each (position, stage) pair only the first runner is kept: if
// two runners of position 2 both have entry 3, the one earlier in race_runner_list is kept.
void find_stage_runners(const koukou_relay_desc& d) {
  static int32_t slot_of[KOUKOU_COUNT];
  std::fill(slot_of, slot_of + KOUKOU_COUNT, -1);
  // List entries are used as indices without a range check, so they must lie in 0..KOUKOU_COUNT-1.
  // A school listed twice ends up with its later position.
  for (int i = 0; i < koukou_field_schools; ++i) slot_of[race_school_list[i]] = i;
  for (int i = 0; i < RACE_KOUKOU_SLOTS; ++i)
    for (int s = 0; s < MAX_STAGES; ++s) g_stage_runner[i][s] = -1;
  for (int j = 0; j < koukou_field_runners; ++j) {
    const int id = race_runner_list[j];
    senshu_koukou_rec& r = senshu_koukou_table[id];
    const int32_t e = koukou_entry(r, d.krelay);
    if (e < 0 || e >= MAX_STAGES || r.koukou_id < 0 || r.koukou_id >= KOUKOU_COUNT) continue;
    const int slot = slot_of[r.koukou_id];
    if (slot >= 0 && g_stage_runner[slot][e] < 0) g_stage_runner[slot][e] = id;
  }
}

// The first runner in list order with stage s and stage place p; -1 when none.
int runner_with_place(const koukou_relay_desc& d, int s, int p) {
  // The scan is linear over the field. Places are 0-based, so a p of 0 gives the stage winner.
  for (int j = 0; j < koukou_field_runners; ++j) {
    senshu_koukou_rec& r = senshu_koukou_table[race_runner_list[j]];
    if (koukou_entry(r, d.krelay) == s && *koukou_place_slot(r, d.krelay) == p) return race_runner_list[j];
  }
  return -1;
}

// An id out of range gives the all-zero static buffer, so copy_name receives an empty name.
const char* school_name(int koukou_id) {
  static const char empty[NAME_LEN] = {};
  return koukou_id >= 0 && koukou_id < KOUKOU_COUNT ? koukou_table[koukou_id].name : empty;
}

// A failure is reported through relay_write_failed. The false return lets koukou_write_last_dat
// fall back to copying the tables at once.
bool write_blocks(const char* path, const std::vector<game_block>& blocks) {
  if (game_write_atomic(path, blocks.data(), blocks.size())) return true;
  relay_write_failed(path);
  return false;
}

// The block order is the file layout: year, place, total, then the per-stage arrays.
// koukou_read_school_summary reads the same order, so a change to one must be made in the other.
std::vector<game_block> school_blocks(int32_t* year, int32_t* place, int id) {
  return {{year, 4},
          {place, 4},
          {&school_gaiyou_total[id], 8},
          {school_gaiyou_team_position[id], sizeof school_gaiyou_team_position[id]},
          {school_gaiyou_runner[id], sizeof school_gaiyou_runner[id]},
          {school_gaiyou_grade[id], sizeof school_gaiyou_grade[id]},
          {school_gaiyou_stage_place[id], sizeof school_gaiyou_stage_place[id]},
          {school_gaiyou_stage_time[id], sizeof school_gaiyou_stage_time[id]}};
}

// This layout is shared by koukou_write_meet_summary and, through read_through_scratch, by
// koukou_read_meet_summary.
std::vector<game_block> meet_blocks(int32_t* year) {
  return {{year, 4},
          {meet_gaiyou_place, sizeof meet_gaiyou_place},
          {meet_gaiyou_total, sizeof meet_gaiyou_total},
          {kukan_winner_name, sizeof kukan_winner_name},
          {kukan_winner_grade, sizeof kukan_winner_grade},
          {kukan_winner_school, sizeof kukan_winner_school},
          {kukan_winner_time, sizeof kukan_winner_time},
          {&meet_gaiyou_taikai_shin, 4},
          {meet_gaiyou_kukan_shin, sizeof meet_gaiyou_kukan_shin}};
}

// This layout is shared by koukou_write_top10 and koukou_read_top10.
std::vector<game_block> top10_blocks(int32_t* year) {
  return {{year, 4},
          {kukan_top10_name, sizeof kukan_top10_name},
          {kukan_top10_grade, sizeof kukan_top10_grade},
          {kukan_top10_school, sizeof kukan_top10_school},
          {kukan_top10_time, sizeof kukan_top10_time}};
}

}  // namespace

// file is a printf format that takes the index. For example, a format "x%d" with index 12 gives
// "data/kako/<folder>/x12". Both steps truncate to their buffer sizes.
void koukou_history_path(const koukou_relay_desc& d, const char* file, int index, char* out, int size) {
  char name[96];
  std::snprintf(name, sizeof name, file, index);
  std::snprintf(out, size, "data/kako/%s/%s", d.folder, name);
}

// The steps run in order: find each school's stage runners, copy place and total, then for each
// stage copy the runner's data, add the stage's row times and rank the field. Last, one file is
// written per school, named by school id.
void koukou_write_school_summaries(const koukou_relay_desc& d) {
  const int n = koukou_field_schools;
  find_stage_runners(d);
  for (int i = 0; i < n; ++i) {
    const int id = race_school_list[i];
    const race_place_history_entry& h = koukou_table[id].race_place_history[d.krelay];
    school_gaiyou_place[id] = h.place[0];
    school_gaiyou_total[id] = h.total[0];
    // The reset must come before the stage loop so that each school's sum starts from zero.
    school_cumulative_time[id] = 0.0;
  }
  // keys is indexed by field position i, the same index that relay_rank_ids returns in
  // team_sort_ids.
  static double keys[RACE_KOUKOU_SLOTS];
  for (int s = 0; s < race_stage_count; ++s) {
    for (int i = 0; i < n; ++i) {
      const int id = race_school_list[i];
      // If no runner was found for this school and stage, that stage's runner, grade, place and
      // time keep their earlier values.
      const int rid = g_stage_runner[i][s];
      if (rid >= 0) {
        senshu_koukou_rec& r = senshu_koukou_table[rid];
        copy_name(school_gaiyou_runner[id][s], r.name);
        school_gaiyou_grade[id][s] = r.grade;
        school_gaiyou_stage_place[id][s] = *koukou_place_slot(r, d.krelay);
        school_gaiyou_stage_time[id][s] = *koukou_time_slot(r, d.krelay);
      }
      const koukou_rec& t = koukou_table[id];
      // The key after stage s is the sum of all rows of stages 0..s. For example, if stage 0's
      // rows add to 900 and stage 1's rows add to 800, the key at s=1 is 1700.
      for (int r = 0; r < course_rows[s]; ++r) school_cumulative_time[id] += t.row_times[s][r];
      keys[i] = school_cumulative_time[id];
    }
    relay_rank_ids(n, keys, team_sort_ids, koukou_team_sort_keys);
    // team_sort_ids[p] is the field position ranked p, so the leader gets position 0 for this
    // stage.
    for (int p = 0; p < n; ++p) school_gaiyou_team_position[race_school_list[team_sort_ids[p]]][s] = p;
  }
  // The year is copied into a local so that the block can point at it.
  int32_t year = game_year;
  for (int i = 0; i < n; ++i) {
    const int id = race_school_list[i];
    char path[128];
    koukou_history_path(d, d.school_file, id, path, sizeof path);
    // A failed write is reported and the loop goes on to the next school.
    write_blocks(path, school_blocks(&year, &school_gaiyou_place[id], id));
  }
}

void koukou_write_meet_summary(const koukou_relay_desc& d, int index) {
  // Every school is cleared first, so a school out of this field does not carry figures from an
  // earlier meet.
  for (int i = 0; i < KOUKOU_COUNT; ++i) {
    meet_gaiyou_place[i] = NOT_RUN;
    meet_gaiyou_total[i] = NO_RACE_TIME_F;
  }
  for (int i = 0; i < koukou_field_schools; ++i) {
    const int id = race_school_list[i];
    const race_place_history_entry& h = koukou_table[id].race_place_history[d.krelay];
    meet_gaiyou_place[id] = h.place[0];
    meet_gaiyou_total[id] = h.total[0];
  }
  for (int s = 0; s < race_stage_count; ++s) {
    const int w = runner_with_place(d, s, 0);
    if (w >= 0) {
      senshu_koukou_rec& r = senshu_koukou_table[w];
      copy_name(kukan_winner_name[s], r.name);
      kukan_winner_grade[s] = r.grade;
      copy_name(kukan_winner_school[s], school_name(r.koukou_id));
      kukan_winner_time[s] = *koukou_time_slot(r, d.krelay);
    }
    // Flags are copied only for the stages that were run. Later stages keep their earlier flags.
    meet_gaiyou_kukan_shin[s] = kukan_shin_flags[s];
  }
  meet_gaiyou_taikai_shin = taikai_shin_flag;
  int32_t year = game_year;
  char path[128];
  koukou_history_path(d, d.meet_file, index, path, sizeof path);
  write_blocks(path, meet_blocks(&year));
}

void koukou_write_top10(const koukou_relay_desc& d, int index) {
  // place slots by stage, found in one walk of the field
  static int32_t holder[MAX_STAGES][10];
  // -1 marks a place that no runner holds yet.
  for (int s = 0; s < MAX_STAGES; ++s)
    for (int p = 0; p < 10; ++p) holder[s][p] = -1;
  for (int j = 0; j < koukou_field_runners; ++j) {
    senshu_koukou_rec& r = senshu_koukou_table[race_runner_list[j]];
    const int32_t s = koukou_entry(r, d.krelay);
    // Entries past race_stage_count are ignored, and so are places outside 0..9. The first runner
    // in list order keeps a place, so with a tie the second runner is dropped and the place after
    // it stays empty.
    if (s < 0 || s >= race_stage_count) continue;
    const int32_t p = *koukou_place_slot(r, d.krelay);
    if (p >= 0 && p < 10 && holder[s][p] < 0) holder[s][p] = race_runner_list[j];
  }
  for (int s = 0; s < race_stage_count; ++s)
    for (int p = 0; p < 10; ++p) {
      const int id = holder[s][p];
      if (id < 0) {  // a place nobody holds in this edition is empty
        std::memset(kukan_top10_name[s][p], 0, NAME_LEN);
        std::memset(kukan_top10_school[s][p], 0, NAME_LEN);
        kukan_top10_grade[s][p] = 0;
        kukan_top10_time[s][p] = NO_RACE_TIME_F;
        continue;
      }
      senshu_koukou_rec& r = senshu_koukou_table[id];
      copy_name(kukan_top10_name[s][p], r.name);
      kukan_top10_grade[s][p] = r.grade;
      copy_name(kukan_top10_school[s][p], school_name(r.koukou_id));
      kukan_top10_time[s][p] = *koukou_time_slot(r, d.krelay);
    }
  int32_t year = game_year;
  char path[128];
  koukou_history_path(d, d.top10_file, index, path, sizeof path);
  write_blocks(path, top10_blocks(&year));
}

// The first school of the field with place 0 is appended to the winners list. If no school has
// place 0, nothing is written.
void koukou_append_winner(const koukou_relay_desc& d, int index) {
  for (int i = 0; i < koukou_field_schools; ++i) {
    const koukou_rec& t = koukou_table[race_school_list[i]];
    if (t.race_place_history[d.krelay].place[0] != 0) continue;
    char path[128];
    koukou_history_path(d, d.winners_file, index, path, sizeof path);
    append_winner_path(path, t.name, t.race_place_history[d.krelay].total[0]);
    return;
  }
}

namespace {

// The snapshot the work copies are to be filled from: path and field size.
char g_fill_path[128];
// These are set only after a successful koukou_write_last_dat and are read by fill_from_snapshot.
int g_fill_schools = 0, g_fill_runners = 0;

// The work copies hold the field's records, and zeros in the slots up to the
// last one an earlier race used.
void clear_slots_past(int n, int N) {
  // Only the slots from N up to the previous used count are zeroed, so the cost follows the size
  // of the previous field. For example, with 600 runner slots used before and N of 450, slots
  // 450..599 are zeroed. The new counts are then recorded.
  if (g_runner_slots_used > N)
    std::memset(&race_senshu_koukou_table[N], 0, sizeof(senshu_koukou_rec) * (g_runner_slots_used - N));
  if (g_school_slots_used > n) std::memset(&race_koukou_table[n], 0, sizeof(koukou_rec) * (g_school_slots_used - n));
  g_runner_slots_used = N;
  g_school_slots_used = n;
}

// Records are copied in list order, so work slot k holds runner race_runner_list[k]. The same
// holds for schools.
void copy_field_now() {
  const int n = koukou_field_schools;
  const int N = koukou_field_runners;
  for (int k = 0; k < N; ++k) race_senshu_koukou_table[k] = senshu_koukou_table[race_runner_list[k]];
  for (int i = 0; i < n; ++i) race_koukou_table[i] = koukou_table[race_school_list[i]];
  clear_slots_past(n, N);
}

// The day's last snapshot read back into the work copies: one field read
// instead of a copy of every field of the day.
void fill_from_snapshot() {
  const int n = g_fill_schools;
  const int N = g_fill_runners;
  // These offsets follow koukou_write_last_dat: the runner records come after the header, and the
  // school records come after every runner slot, because the padding block fills the unused slots.
  const size_t runners_at = LAST_DAT_HEADER_BYTES;
  const size_t schools_at = runners_at + sizeof(senshu_koukou_rec) * RACE_SENSHU_KOUKOU_SLOTS;
  game_field_reader f(g_fill_path);
  // On any failure copy_field_now rewrites slots 0..N-1 and 0..n-1 and then clears the slots past
  // them.
  if (game_batch_lost(g_fill_path) || !f.ok() || !f.read_at(race_senshu_koukou_table, sizeof(senshu_koukou_rec) * N, runners_at) ||
      !f.read_at(race_koukou_table, sizeof(koukou_rec) * n, schools_at)) {
    // the day could not put the file in place, or it went away or cannot be
    // read: the world's tables are the nearest thing to it
    copy_field_now();
    return;
  }
  clear_slots_past(n, N);
}

}  // namespace

// The layout is: header, the field's runner records, padding up to RACE_SENSHU_KOUKOU_SLOTS, the
// school records, padding up to RACE_KOUKOU_SLOTS, both full lists, and the flags. The padding
// keeps every later block at a fixed offset whatever the field size.
void koukou_write_last_dat(const koukou_relay_desc& d, int index) {
  const int n = koukou_field_schools;
  const int N = koukou_field_runners;
  // The field's records go to the file from where they are, one gathered write.
  std::vector<game_block> b;
  b.reserve(N + n + 16);
  append_last_dat_header(b);
  for (int k = 0; k < N; ++k) b.push_back({&senshu_koukou_table[race_runner_list[k]], sizeof(senshu_koukou_rec)});
  if (N < RACE_SENSHU_KOUKOU_SLOTS) b.push_back({nullptr, sizeof(senshu_koukou_rec) * (RACE_SENSHU_KOUKOU_SLOTS - N)});
  for (int i = 0; i < n; ++i) b.push_back({&koukou_table[race_school_list[i]], sizeof(koukou_rec)});
  if (n < RACE_KOUKOU_SLOTS) b.push_back({nullptr, sizeof(koukou_rec) * (RACE_KOUKOU_SLOTS - n)});
  b.push_back({race_runner_list, sizeof(int32_t) * RACE_SENSHU_KOUKOU_SLOTS});
  b.push_back({race_school_list, sizeof(int32_t) * RACE_KOUKOU_SLOTS});
  b.push_back({&taikai_shin_flag, 4});
  b.push_back({kukan_shin_flags, sizeof kukan_shin_flags});
  // The path is kept in g_fill_path because the deferred fill reads it back later.
  koukou_history_path(d, d.last_file, index, g_fill_path, sizeof g_fill_path);
  if (!write_blocks(g_fill_path, b)) {
    // The pending fill is cancelled so that no later fill reads a path that was not written.
    race_tables_fill_due = nullptr;
    copy_field_now();  // nothing to read back: the copies are taken now
    return;
  }
  // Another relay of the day writes over the copies again: they are filled
  // once, when the day ends or a save needs them.
  g_fill_schools = n;
  g_fill_runners = N;
  // The fill is deferred. Whoever calls race_tables_fill_due reads this snapshot, so only the last
  // relay of the day is read.
  race_tables_fill_due = fill_from_snapshot;
}

// ---- readers ---------------------------------------------------------------------------

bool koukou_read_school_summary(const koukou_relay_desc& d, int school, int32_t* year_out) {
  // Out-of-range school ids are refused before any read. The file is read into static buffers and
  // copied only on a full read, so a missing or short file leaves the tables unchanged. The block
  // order matches school_blocks.
  if (school < 0 || school >= KOUKOU_COUNT) return false;
  static int32_t place_buf;
  static double total_buf;
  static int32_t pos_buf[MAX_STAGES];
  static char runner_buf[MAX_STAGES][NAME_LEN];
  static int32_t grade_buf[MAX_STAGES], stage_place_buf[MAX_STAGES];
  static double time_buf[MAX_STAGES];
  int32_t year = 0;
  const game_block b[] = {{&year, 4},           {&place_buf, 4},       {&total_buf, 8},
                          {pos_buf, sizeof pos_buf}, {runner_buf, sizeof runner_buf}, {grade_buf, sizeof grade_buf},
                          {stage_place_buf, sizeof stage_place_buf}, {time_buf, sizeof time_buf}};
  char path[128];
  koukou_history_path(d, d.school_file, school, path, sizeof path);
  if (!game_read_exact(path, b, sizeof b / sizeof b[0])) return false;
  school_gaiyou_place[school] = place_buf;
  school_gaiyou_total[school] = total_buf;
  std::memcpy(school_gaiyou_team_position[school], pos_buf, sizeof pos_buf);
  std::memcpy(school_gaiyou_runner[school], runner_buf, sizeof runner_buf);
  std::memcpy(school_gaiyou_grade[school], grade_buf, sizeof grade_buf);
  std::memcpy(school_gaiyou_stage_place[school], stage_place_buf, sizeof stage_place_buf);
  std::memcpy(school_gaiyou_stage_time[school], time_buf, sizeof time_buf);
  // year_out may be null.
  if (year_out) *year_out = year;
  return true;
}

namespace {

// Reads a file whose blocks are the given tables through a scratch image, so that
// a short or missing file leaves the tables as they were.
bool read_through_scratch(const char* path, const std::vector<game_block>& tables) {
  // The file's size must equal the sum of the table sizes. One exact read fills the scratch image,
  // and the image is then split into the tables in block order.
  size_t total = 0;
  for (const game_block& t : tables) total += t.size;
  std::vector<char> scratch(total);
  const game_block whole{scratch.data(), total};
  if (!game_read_exact(path, &whole, 1)) return false;
  size_t at = 0;
  for (const game_block& t : tables) {
    std::memcpy(t.data, scratch.data() + at, t.size);
    at += t.size;
  }
  return true;
}

}  // namespace

bool koukou_read_meet_summary(const koukou_relay_desc& d, int index, int32_t* year_out) {
  int32_t year = 0;
  char path[128];
  koukou_history_path(d, d.meet_file, index, path, sizeof path);
  // The tables change only when the whole file was read. year_out may be null.
  if (!read_through_scratch(path, meet_blocks(&year))) return false;
  if (year_out) *year_out = year;
  return true;
}

bool koukou_read_top10(const koukou_relay_desc& d, int index, int32_t* year_out) {
  int32_t year = 0;
  char path[128];
  koukou_history_path(d, d.top10_file, index, path, sizeof path);
  // The tables change only when the whole file was read. year_out may be null.
  if (!read_through_scratch(path, top10_blocks(&year))) return false;
  if (year_out) *year_out = year;
  return true;
}

bool koukou_read_last_dat(const koukou_relay_desc& d, int index) {
  char path[128];
  koukou_history_path(d, d.last_file, index, path, sizeof path);
  const char* reason = nullptr;
  // The file is checked before any table is touched. A missing file gives -1 and no reason, so
  // only the path is shown.
  const int n = game_file_exists(path) ? koukou_last_dat_check(d, index, path, &reason) : -1;
  if (n > 0) {
    static int32_t head[2], weather[2];
    static int32_t tail[1 + MAX_STAGES];
    // These blocks must follow the file's layout. The head holds the year and the stage count, and
    // the tail holds the meet flag followed by the stage flags.
    const std::vector<game_block> tables = {
        {head, 8},
        {last_course_elevation, sizeof last_course_elevation},
        {last_course_rows, sizeof last_course_rows},
        {weather, 8},
        {race_senshu_koukou_table, sizeof race_senshu_koukou_table},
        {race_koukou_table, sizeof race_koukou_table},
        {last_race_runner_list, sizeof last_race_runner_list},
        {last_race_school_list, sizeof last_race_school_list},
        {tail, sizeof tail}};
    if (game_read_exact(path, tables.data(), tables.size())) {
      last_race_year = head[0];
      last_race_stage_count = head[1];
      last_race_weather = weather[0];
      last_race_wind = weather[1];
      last_taikai_shin_flag = tail[0];
      std::memcpy(last_kukan_shin_flags, tail + 1, sizeof last_kukan_shin_flags);
      koukou_last_schools = n;
      // The read edition fills every slot, so the pending fill is cancelled and the used counts
      // are set back to all slots.
      race_tables_fill_due = nullptr;  // the edition read replaces the copies
      g_runner_slots_used = RACE_SENSHU_KOUKOU_SLOTS;
      g_school_slots_used = RACE_KOUKOU_SLOTS;
      return true;
    }
  }
  // On failure a message is shown, and the function waits for a press before it returns false.
  clear_frame();
  put_text_fmt(100, 100, color_text(), font16, "%sの読み込みに失敗", path);
  if (reason) put_text_fmt(100, 120, color_text(), font16, "%s（何も変更していません）", reason);
  present_frame();
  wait_for_press();
  return false;
}

// hikakukiroku is reset once, and that image is written to both comparison files of every area of
// the four relays. If a relay's directory cannot be made, that relay is skipped. The function
// carries on after any failure and returns false if any step failed.
bool koukou_relay_reset_comparison_files() {
  bool ok = true;
  hikakukiroku_reset();
  game_block b{&hikakukiroku, sizeof hikakukiroku};
  struct area_set {
    const koukou_relay_desc* d;
    int count;
  } sets[] = {{&koukou_relay_yosenkoukou, TODOUFUKEN_COUNT},
              {&koukou_relay_tikutaikai, TIKU_COUNT},
              {&koukou_relay_ekidenkoukou, 1},
              {&koukou_relay_ekidenima, 1}};
  for (const area_set& a : sets) {
    char dir[64];
    std::snprintf(dir, sizeof dir, "data/kako/%s", a.d->folder);
    if (!game_make_dirs(dir)) {
      ok = false;
      continue;
    }
    for (int i = 0; i < a.count; ++i)
      for (const char* file : {a.d->hikaku_file, a.d->hikaku_last_file}) {
        char path[128];
        koukou_history_path(*a.d, file, i, path, sizeof path);
        if (!game_write_atomic(path, &b, 1)) ok = false;
      }
  }
  return ok;
}
