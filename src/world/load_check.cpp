// The checks of a save. Before the load touches the world: every file's size,
// the state values at the head of save.dat and save5.dat, staged in a buffer,
// and the grade, team and area fields of every record, read on disk. After the
// files are read, the same fields again in the loaded tables.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstddef>
#include <memory>
#include <vector>

#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "world/save_load_internal.h"
#include "world/world_tables.h"

namespace {

struct checker {
  std::string* problem;
  bool fail(const char* file, const char* what) {
    if (problem) {
      char text[200];
      std::snprintf(text, sizeof text, "%s: %s", file, what);
      *problem = text;
    }
    return false;
  }
};

// The head of a file (every block before `first_table`) staged in memory, with
// lookups of saved values by the variable they belong to.
struct staged_head {
  std::vector<save_block_info> blocks;
  std::vector<char> bytes;

  bool load(int file, const void* first_table) {
    blocks = save_blocks(file);
    size_t end = 0;
    for (const save_block_info& b : blocks)
      if (b.data == first_table) end = b.offset;
    bytes.resize(end);
    game_field_reader f(save_file_path(file));
    return f.ok() && f.read_at(bytes.data(), end, 0);
  }
  // The saved int32 at element `index` of a variable.
  int32_t i32(const void* variable, size_t index = 0) const {
    for (const save_block_info& b : blocks) {
      if (b.data != variable) continue;
      int32_t v = 0;
      if (b.offset + (index + 1) * 4 <= bytes.size()) std::memcpy(&v, &bytes[b.offset + index * 4], 4);
      return v;
    }
    return 0;
  }
};

bool in(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool all_in(const staged_head& h, const void* array, size_t n, int32_t lo, int32_t hi) {
  for (size_t i = 0; i < n; ++i)
    if (!in(h.i32(array, i), lo, hi)) return false;
  return true;
}


}  // namespace

bool load_check_files(std::string* problem) {
  checker c{problem};
  for (int f = 0; f < SAVE_FILE_COUNT; ++f) {
    long long size = game_file_size(save_file_path(f));
    if (f == SAVE_FILE_SAVE2 && size == -1) continue;  // recreated with zeros
    if (size == -1) return c.fail(save_file_path(f), "missing");
    if (size != static_cast<long long>(save_file_size(f))) return c.fail(save_file_path(f), "wrong size");
  }

  // save.dat: calendar, the player's university and the shown university runner,
  // course sizes, list rows and league divisions.
  const char* path = save_file_path(SAVE_FILE_SAVE);
  staged_head h;
  if (!h.load(SAVE_FILE_SAVE, senshu_univ_table)) return c.fail(path, "unreadable");
  if (h.i32(&game_year) < 1) return c.fail(path, "game_year");
  if (!in(h.i32(&game_month), 1, 12)) return c.fail(path, "game_month");
  int32_t day = h.i32(&game_day);
  if (day != 5 && day != 15 && day != 25) return c.fail(path, "game_day");
  if (!in(h.i32(&weather_class), 0, 4)) return c.fail(path, "weather_class");
  if (!in(h.i32(&wind_class), 0, 4)) return c.fail(path, "wind_class");
  if (!in(h.i32(&player_univ), 0, UNIV_COUNT - 1)) return c.fail(path, "player_univ");
  if (!in(h.i32(&shown_univ), 0, UNIV_COUNT - 1)) return c.fail(path, "shown_univ");
  if (!in(h.i32(&shown_senshu_univ), 0, SENSHU_UNIV_COUNT - 1)) return c.fail(path, "shown_senshu_univ");
  if (h.i32(&next_tsuusan_id) < 0) return c.fail(path, "next_tsuusan_id");
  // list pages and rows that the screens turn into team and runner indexes
  const int32_t* pages[] = {&runner_screen_univ_page, &runner_screen_runner_page, &school_screen_univ_page,
                            &school_screen_runner_page};
  for (const int32_t* page : pages)
    if (!in(h.i32(page), 0, 1)) return c.fail(path, "list page");
  if (!in(h.i32(&graduates_univ), 0, UNIV_COUNT - 1)) return c.fail(path, "graduates_univ");
  if (!in(h.i32(&graduates_selected), 0, 9)) return c.fail(path, "graduates_selected");
  if (!in(h.i32(&race_stage_count), 0, MAX_STAGES)) return c.fail(path, "race_stage_count");
  if (!in(h.i32(&last_race_stage_count), 0, MAX_STAGES)) return c.fail(path, "last_race_stage_count");
  if (!all_in(h, course_rows, MAX_STAGES, 0, MAX_ROWS)) return c.fail(path, "course_rows");
  if (!all_in(h, last_course_rows, MAX_STAGES, 0, MAX_ROWS)) return c.fail(path, "last_course_rows");
  // the high-school roster shares the list rows and stores high-school runner ids there
  if (!all_in(h, list_row_ids, 40, -1, SENSHU_KOUKOU_COUNT - 1)) return c.fail(path, "list_row_ids");
  if (!all_in(h, last_view_row_univ, 40, -1, UNIV_COUNT - 1)) return c.fail(path, "last_view_row_univ");
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (!in(h.i32(game_flags, GF_TAIKOUSEN_DIVISION + u), 0, 4)) return c.fail(path, "taikousen_division");

  // save5.dat: the player's school, shown school and runner, list pages, race lists.
  const char* path5 = save_file_path(SAVE_FILE_SAVE5);
  staged_head h5;
  if (!h5.load(SAVE_FILE_SAVE5, senshu_univ_koukou_era_table)) return c.fail(path5, "unreadable");
  if (!in(h5.i32(&player_koukou), 0, KOUKOU_COUNT - 1)) return c.fail(path5, "player_koukou");
  if (!in(h5.i32(&shown_koukou), 0, KOUKOU_COUNT - 1)) return c.fail(path5, "shown_koukou");
  if (!in(h5.i32(&shown_senshu_koukou), 0, SENSHU_KOUKOU_COUNT - 1)) return c.fail(path5, "shown_senshu_koukou");
  if (!in(h5.i32(&runner_screen_koukou_page), 0, 87)) return c.fail(path5, "runner_screen_koukou_page");
  if (!in(h5.i32(&school_screen_koukou_page), 0, 87)) return c.fail(path5, "school_screen_koukou_page");
  const int32_t runner_max = SENSHU_KOUKOU_COUNT - 1, school_max = KOUKOU_COUNT - 1;
  if (!all_in(h5, race_runner_list, RACE_SENSHU_KOUKOU_SLOTS, -1, runner_max) ||
      !all_in(h5, last_race_runner_list, RACE_SENSHU_KOUKOU_SLOTS, -1, runner_max))
    return c.fail(path5, "race runner list");
  if (!all_in(h5, race_school_list, RACE_KOUKOU_SLOTS, -1, school_max) ||
      !all_in(h5, last_race_school_list, RACE_KOUKOU_SLOTS, -1, school_max))
    return c.fail(path5, "race school list");
  if (!all_in(h5, train_together_recent, 5, -1, runner_max) || !all_in(h5, recruit_recent, 5, -1, runner_max))
    return c.fail(path5, "recent runners");

  return true;
}

namespace {

// The tables the checks read in the save files, each with the bytes of its
// records that they read: from its first checked field to the end of its last.
struct checked_table {
  int file;
  const void* table;
  size_t rec_size;
  int count;
  size_t lo, hi;
};

const std::vector<checked_table>& checked_tables() {
  static const std::vector<checked_table> tables = [] {
    constexpr size_t ug = offsetof(senshu_univ_rec, grade), un_r = offsetof(senshu_univ_rec, name);
    constexpr size_t kg = offsetof(senshu_koukou_rec, grade), kn_r = offsetof(senshu_koukou_rec, name);
    constexpr size_t kt = offsetof(senshu_koukou_rec, koukou_id);
    constexpr size_t sa = offsetof(koukou_rec, todoufuken_id), sn = offsetof(koukou_rec, name);
    constexpr size_t aa = offsetof(area_rec, tiku_id), an = offsetof(area_rec, name);
    constexpr size_t un = offsetof(univ_rec, name);
    static_assert(un_r < offsetof(senshu_univ_rec, univ_id) && offsetof(senshu_univ_rec, univ_id) < ug);
    static_assert(kn_r < kt && kt < kg);
    // from an int32 field `a` and a field `b` of `b_size` bytes, in either order
    auto span = [](int file, const void* table, size_t rec_size, int count, size_t a, size_t b, size_t b_size) {
      return checked_table{file, table, rec_size, count, std::min(a, b), std::max(a + 4, b + b_size)};
    };
    return std::vector<checked_table>{
        // runners: from the name to the grade, the team between them
        span(SAVE_FILE_SAVE3, senshu_koukou_table, sizeof(senshu_koukou_rec), SENSHU_KOUKOU_COUNT, kg, kn_r, NAME_LEN),
        span(SAVE_FILE_SAVE, senshu_univ_table, sizeof(senshu_univ_rec), SENSHU_UNIV_COUNT, ug, un_r, NAME_LEN),
        span(SAVE_FILE_SAVE, last_senshu_univ_table, sizeof(senshu_univ_rec), SENSHU_UNIV_COUNT, ug, un_r, NAME_LEN),
        span(SAVE_FILE_SAVE5, senshu_univ_koukou_era_table, sizeof(senshu_koukou_rec), SENSHU_UNIV_COUNT, kg, kn_r,
             NAME_LEN),
        span(SAVE_FILE_SAVE5, race_senshu_koukou_table, sizeof(senshu_koukou_rec), RACE_SENSHU_KOUKOU_SLOTS, kg, kt, 4),
        span(SAVE_FILE_SAVE5, race_koukou_table, sizeof(koukou_rec), RACE_KOUKOU_SLOTS, sa, sa, 4),
        span(SAVE_FILE_SAVE4, koukou_table, sizeof(koukou_rec), KOUKOU_COUNT, sa, sn, NAME_LEN),
        span(SAVE_FILE_SAVE5, todoufuken_table, sizeof(area_rec), TODOUFUKEN_COUNT, aa, an, NAME_LEN),
        span(SAVE_FILE_SAVE5, tiku_table, sizeof(area_rec), TIKU_COUNT, an, an, NAME_LEN),
        span(SAVE_FILE_SAVE, univ_table, sizeof(univ_rec), UNIV_COUNT, un, un, NAME_LEN),
    };
  }();
  return tables;
}

// The checked bytes of every record of one table, gathered from its file.
struct gathered {
  const checked_table* use;
  bool ok;
  std::vector<char> bytes;
};

// Gathers the tables in one pass of parts side by side over all their
// records, one read per record: a read costs a virtual machine a few
// microseconds however small, and table by table each would wait for its
// slowest part.
std::vector<std::shared_ptr<const gathered>> gather(const std::vector<const checked_table*>& uses) {
  std::vector<std::shared_ptr<gathered>> made;
  std::vector<size_t> base;  // each table's offset in its file
  std::vector<int> first;    // each table's first record in the whole
  int total = 0;
  for (const checked_table* u : uses) {
    made.push_back(std::make_shared<gathered>(gathered{u, true, {}}));
    made.back()->bytes.resize(static_cast<size_t>(u->count) * (u->hi - u->lo));
    base.push_back(save_block_offset(u->file, u->table));
    first.push_back(total);
    total += u->count;
  }
  std::unique_ptr<std::atomic<bool>[]> failed(new std::atomic<bool>[uses.size()]());
  game_in_parts(total, 1024, [&](int from, int to) {
    std::unique_ptr<game_field_reader> readers[SAVE_FILE_COUNT];
    size_t k = static_cast<size_t>(std::upper_bound(first.begin(), first.end(), from) - first.begin()) - 1;
    for (int at = from; at < to; ++at) {
      while (k + 1 < uses.size() && at >= first[k + 1]) ++k;
      const checked_table& u = *uses[k];
      if (failed[k]) continue;
      std::unique_ptr<game_field_reader>& r = readers[u.file];
      if (!r) r = std::make_unique<game_field_reader>(save_file_path(u.file));
      const size_t i = static_cast<size_t>(at - first[k]), span = u.hi - u.lo;
      if (!r->read_at(made[k]->bytes.data() + i * span, span, base[k] + i * u.rec_size + u.lo)) failed[k] = true;
    }
    return true;
  });
  std::vector<std::shared_ptr<const gathered>> out;
  for (size_t k = 0; k < uses.size(); ++k) {
    made[k]->ok = !failed[k];
    out.push_back(made[k]);
  }
  return out;
}

// Every checked table, gathered once while a load_check_pass lives.
std::vector<std::shared_ptr<const gathered>>* g_pass = nullptr;

// The checked bytes of one table: the pass's, or gathered now.
std::shared_ptr<const gathered> gathered_table(int file, const void* table) {
  if (g_pass)
    for (const std::shared_ptr<const gathered>& g : *g_pass)
      if (g->use->file == file && g->use->table == table) return g;
  for (const checked_table& u : checked_tables())
    if (u.file == file && u.table == table) return gather({&u})[0];
  return nullptr;
}

// The fields of the records of one saved table that a check reads, from the
// table in memory or from the bytes gathered from its place in the save file.
class record_fields {
 public:
  record_fields(int file, const void* table, size_t rec_size, bool on_disk)
      : table_(static_cast<const char*>(table)), rec_size_(rec_size), on_disk_(on_disk) {
    if (on_disk) gathered_ = gathered_table(file, table);
  }
  // The int32 at `field` of record `i`; false when the file cannot be read.
  bool get(int i, size_t field, int32_t* v) const { return bytes(i, field, v, 4); }
  // `n` bytes at `field` of record `i`.
  bool bytes(int i, size_t field, void* v, size_t n) const {
    if (!on_disk_) {
      std::memcpy(v, table_ + static_cast<size_t>(i) * rec_size_ + field, n);
      return true;
    }
    if (!gathered_ || !gathered_->ok) return false;
    const checked_table& u = *gathered_->use;
    if (field < u.lo || field + n > u.hi) return false;  // not among the checked bytes
    std::memcpy(v, gathered_->bytes.data() + static_cast<size_t>(i) * (u.hi - u.lo) + (field - u.lo), n);
    return true;
  }

 private:
  const char* table_;
  size_t rec_size_;
  bool on_disk_;
  std::shared_ptr<const gathered> gathered_;
};

}  // namespace

load_check_pass::load_check_pass() {
  std::vector<const checked_table*> uses;
  for (const checked_table& u : checked_tables()) uses.push_back(&u);
  delete g_pass;
  g_pass = new std::vector<std::shared_ptr<const gathered>>(gather(uses));
}

load_check_pass::~load_check_pass() {
  delete g_pass;
  g_pass = nullptr;
}

namespace {

// Every record of a table with `grade` in 0..grade_max and, in use (grade not
// 0), `team` in team_min..team_max; with grade_field -1 only the team field.
bool records_ok(const record_fields& r, int n, long grade_field, int32_t grade_max, size_t team_field,
                int32_t team_min, int32_t team_max) {
  for (int i = 0; i < n; ++i) {
    int32_t grade = 1, team = 0;
    if (grade_field >= 0) {
      if (!r.get(i, static_cast<size_t>(grade_field), &grade) || !in(grade, 0, grade_max)) return false;
      if (grade == 0) continue;
    }
    if (!r.get(i, team_field, &team) || !in(team, team_min, team_max)) return false;
  }
  return true;
}

}  // namespace

bool load_check_records(std::string* problem, bool on_disk) {
  checker c{problem};
  const long univ_grade = offsetof(senshu_univ_rec, grade), koukou_grade = offsetof(senshu_koukou_rec, grade);
  const size_t univ_team = offsetof(senshu_univ_rec, univ_id), koukou_team = offsetof(senshu_koukou_rec, koukou_id);
  auto univ_runners_ok = [&](const senshu_univ_rec* t) {
    record_fields r(SAVE_FILE_SAVE, t, sizeof *t, on_disk);
    return records_ok(r, SENSHU_UNIV_COUNT, univ_grade, 4, univ_team, 0, UNIV_COUNT - 1);
  };
  auto koukou_runners_ok = [&](int file, const senshu_koukou_rec* t, int n, int32_t grade_max, int32_t id_min) {
    record_fields r(file, t, sizeof *t, on_disk);
    return records_ok(r, n, koukou_grade, grade_max, koukou_team, id_min, KOUKOU_COUNT - 1);
  };
  auto schools_ok = [&](int file, const koukou_rec* t, int n) {
    record_fields r(file, t, sizeof *t, on_disk);
    return records_ok(r, n, -1, 0, offsetof(koukou_rec, todoufuken_id), 0, TODOUFUKEN_COUNT - 1);
  };
  const char* save = save_file_path(SAVE_FILE_SAVE);
  const char* save5 = save_file_path(SAVE_FILE_SAVE5);
  if (!univ_runners_ok(senshu_univ_table) || !univ_runners_ok(last_senshu_univ_table))
    return c.fail(save, "university runner record");
  if (!koukou_runners_ok(SAVE_FILE_SAVE5, senshu_univ_koukou_era_table, SENSHU_UNIV_COUNT, INT32_MAX, -1))
    return c.fail(save5, "high-school record of a university runner");
  if (!koukou_runners_ok(SAVE_FILE_SAVE5, race_senshu_koukou_table, RACE_SENSHU_KOUKOU_SLOTS, 3, 0))
    return c.fail(save5, "relay runner record");
  if (!schools_ok(SAVE_FILE_SAVE5, race_koukou_table, RACE_KOUKOU_SLOTS)) return c.fail(save5, "relay school record");
  {
    record_fields r(SAVE_FILE_SAVE5, todoufuken_table, sizeof(area_rec), on_disk);
    if (!records_ok(r, TODOUFUKEN_COUNT, -1, 0, offsetof(area_rec, tiku_id), 0, TIKU_COUNT - 1))
      return c.fail(save5, "prefecture record");
  }
  if (!schools_ok(SAVE_FILE_SAVE4, koukou_table, KOUKOU_COUNT))
    return c.fail(save_file_path(SAVE_FILE_SAVE4), "school record");
  if (!koukou_runners_ok(SAVE_FILE_SAVE3, senshu_koukou_table, SENSHU_KOUKOU_COUNT, 3, 0))
    return c.fail(save_file_path(SAVE_FILE_SAVE3), "high-school runner record");
  return true;
}

namespace {

// A name field: NUL-terminated within its bytes, not empty, whole CP932.
bool name_ok(const record_fields& r, int i, size_t field) {
  char name[NAME_LEN];
  if (!r.bytes(i, field, name, NAME_LEN)) return false;
  return cp932_name_ok(name, NAME_LEN);
}

// The name of every runner in use (grade not 0, a team) ends inside its field
// and is CP932 text: a name of 13 bytes without its NUL would run on into the
// bytes after it. The first runner whose name does not; -1 when none.
int first_unended_runner_name(const record_fields& r, int n, size_t grade_field, size_t team_field,
                              size_t name_field) {
  for (int i = 0; i < n; ++i) {
    int32_t grade = 0, team = -1;
    char name[NAME_LEN];
    if (!r.get(i, grade_field, &grade) || !r.get(i, team_field, &team)) return i;
    if (grade == 0 || team < 0) continue;
    if (!r.bytes(i, name_field, name, NAME_LEN)) return i;
    const size_t len = strnlen(name, NAME_LEN);
    if (len == NAME_LEN || !cp932_valid(name, len)) return i;
  }
  return -1;
}

// Every runner in use (grade not 0) counted to his team; false when a team
// has none.
bool every_team_has_runners(const record_fields& r, int n, size_t grade_field, size_t team_field, int teams) {
  std::vector<int> count(static_cast<size_t>(teams), 0);
  for (int i = 0; i < n; ++i) {
    int32_t grade = 0, team = -1;
    if (!r.get(i, grade_field, &grade) || !r.get(i, team_field, &team)) return false;
    if (grade != 0 && team >= 0 && team < teams) ++count[static_cast<size_t>(team)];
  }
  for (int c : count)
    if (c == 0) return false;
  return true;
}

}  // namespace

bool load_check_world(std::string* problem, bool on_disk) {
  checker c{problem};
  char what[160];
  struct named_table {
    int file;
    const void* table;
    size_t rec_size;
    size_t name_field;
    int count;
    const char* label;
  };
  const named_table names[] = {
      {SAVE_FILE_SAVE, univ_table, sizeof(univ_rec), offsetof(univ_rec, name), UNIV_COUNT, "university"},
      {SAVE_FILE_SAVE4, koukou_table, sizeof(koukou_rec), offsetof(koukou_rec, name), KOUKOU_COUNT, "high school"},
      {SAVE_FILE_SAVE5, todoufuken_table, sizeof(area_rec), offsetof(area_rec, name), TODOUFUKEN_COUNT, "prefecture"},
      {SAVE_FILE_SAVE5, tiku_table, sizeof(area_rec), offsetof(area_rec, name), TIKU_COUNT, "region"},
  };
  for (const named_table& t : names) {
    record_fields r(t.file, t.table, t.rec_size, on_disk);
    for (int i = 0; i < t.count; ++i)
      if (!name_ok(r, i, t.name_field)) {
        std::snprintf(what, sizeof what, "%s %d has no valid name", t.label, i);
        return c.fail(save_file_path(t.file), what);
      }
  }
  struct runner_table {
    int file;
    const void* table;
    size_t rec_size, grade_field, team_field, name_field;
    int count;
    const char* label;
  };
  const runner_table runners[] = {
      {SAVE_FILE_SAVE, senshu_univ_table, sizeof(senshu_univ_rec), offsetof(senshu_univ_rec, grade),
       offsetof(senshu_univ_rec, univ_id), offsetof(senshu_univ_rec, name), SENSHU_UNIV_COUNT, "university runner"},
      {SAVE_FILE_SAVE, last_senshu_univ_table, sizeof(senshu_univ_rec), offsetof(senshu_univ_rec, grade),
       offsetof(senshu_univ_rec, univ_id), offsetof(senshu_univ_rec, name), SENSHU_UNIV_COUNT,
       "last year's university runner"},
      {SAVE_FILE_SAVE3, senshu_koukou_table, sizeof(senshu_koukou_rec), offsetof(senshu_koukou_rec, grade),
       offsetof(senshu_koukou_rec, koukou_id), offsetof(senshu_koukou_rec, name), SENSHU_KOUKOU_COUNT,
       "high-school runner"},
      {SAVE_FILE_SAVE5, senshu_univ_koukou_era_table, sizeof(senshu_koukou_rec), offsetof(senshu_koukou_rec, grade),
       offsetof(senshu_koukou_rec, koukou_id), offsetof(senshu_koukou_rec, name), SENSHU_UNIV_COUNT,
       "high-school record of university runner"},
  };
  for (const runner_table& t : runners) {
    record_fields r(t.file, t.table, t.rec_size, on_disk);
    const int bad = first_unended_runner_name(r, t.count, t.grade_field, t.team_field, t.name_field);
    if (bad >= 0) {
      std::snprintf(what, sizeof what, "%s %d has a name that fills its field or is no text", t.label, bad);
      return c.fail(save_file_path(t.file), what);
    }
  }
  {
    record_fields r(SAVE_FILE_SAVE, senshu_univ_table, sizeof(senshu_univ_rec), on_disk);
    if (!every_team_has_runners(r, SENSHU_UNIV_COUNT, offsetof(senshu_univ_rec, grade),
                                offsetof(senshu_univ_rec, univ_id), UNIV_COUNT))
      return c.fail(save_file_path(SAVE_FILE_SAVE), "a university without runners");
  }
  {
    record_fields r(SAVE_FILE_SAVE3, senshu_koukou_table, sizeof(senshu_koukou_rec), on_disk);
    if (!every_team_has_runners(r, SENSHU_KOUKOU_COUNT, offsetof(senshu_koukou_rec, grade),
                                offsetof(senshu_koukou_rec, koukou_id), KOUKOU_COUNT))
      return c.fail(save_file_path(SAVE_FILE_SAVE3), "a high school without runners");
  }
  return true;
}

bool load_save2_zero_filled() {
  game_field_reader f(save_file_path(SAVE_FILE_SAVE2));
  if (!f.ok()) return false;
  static char chunk[1 << 16];
  const size_t size = save_file_size(SAVE_FILE_SAVE2);
  for (size_t at = 0; at < size; at += sizeof chunk) {
    const size_t n = std::min(sizeof chunk, size - at);
    if (!f.read_at(chunk, n, at)) return false;
    for (size_t i = 0; i < n; ++i)
      if (chunk[i] != 0) return false;
  }
  return true;
}
