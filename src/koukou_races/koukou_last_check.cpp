// The checks of a high-school previous-edition file, made on the file itself
// before any table is touched: the course head, the field's lists and the
// index fields of every record are read at their offsets.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "kit/gamefs.h"
#include "koukou_races/koukou_relay.h"
#include "world/world.h"

namespace {

// Offsets of the blocks of the file.
constexpr size_t OFF_YEAR = 0;
constexpr size_t OFF_STAGES = 4;
constexpr size_t OFF_SLOPES = 8;
constexpr size_t OFF_ROWS = OFF_SLOPES + sizeof(double) * MAX_STAGES * MAX_ROWS;
constexpr size_t OFF_RUNNERS = OFF_ROWS + sizeof(int32_t) * MAX_STAGES + 8;
constexpr size_t OFF_SCHOOLS = OFF_RUNNERS + sizeof(senshu_koukou_rec) * RACE_SENSHU_KOUKOU_SLOTS;
constexpr size_t OFF_RUNNER_IDS = OFF_SCHOOLS + sizeof(koukou_rec) * RACE_KOUKOU_SLOTS;
constexpr size_t OFF_SCHOOL_IDS = OFF_RUNNER_IDS + sizeof(int32_t) * RACE_SENSHU_KOUKOU_SLOTS;
static_assert(OFF_ROWS == 48008 && OFF_RUNNERS == 48096 && OFF_SCHOOLS == 50311296);
static_assert(OFF_RUNNER_IDS == 60183504 && OFF_SCHOOL_IDS == 60194244);
static_assert(OFF_SCHOOL_IDS + sizeof(int32_t) * (RACE_KOUKOU_SLOTS + 1 + MAX_STAGES) == KOUKOU_LAST_DAT_SIZE);
static_assert(OFF_YEAR == 0);

// The part of a runner record up to the row logs: every index field the checks read.
constexpr size_t RUNNER_HEAD = offsetof(senshu_koukou_rec, stage_times);

struct file_head {
  int32_t stage_count;
  double slopes[MAX_STAGES][MAX_ROWS];
  int32_t rows[MAX_STAGES];
  int32_t runner_ids[RACE_SENSHU_KOUKOU_SLOTS];
  int32_t school_ids[RACE_KOUKOU_SLOTS];
  int32_t school_slot[KOUKOU_COUNT];
  int32_t stage_runners[RACE_KOUKOU_SLOTS][MAX_STAGES];
  senshu_koukou_rec runner;  // only the head is read
  double row_times[MAX_STAGES][MAX_ROWS];
  char name[NAME_LEN];
};
file_head g;

bool in(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The area (prefecture or region; 0 for a national meet) of a school; -1 when unknown.
int area_of(const koukou_relay_desc& d, int32_t school) {
  const int p = koukou_table[school].todoufuken_id;
  if (!in(p, 0, TODOUFUKEN_COUNT - 1)) return -1;
  if (d.area_kind == KAREA_NATIONAL) return 0;
  return d.area_kind == KAREA_REGION ? todoufuken_table[p].tiku_id : p;
}

int fail(const char* why, const char** reason) {
  *reason = why;
  return -1;
}

}  // namespace

int32_t koukou_last_schools = 0;

int koukou_last_dat_check(const koukou_relay_desc& d, int index, const char* path, const char** reason) {
  *reason = nullptr;
  if (game_file_size(path) != KOUKOU_LAST_DAT_SIZE) return fail("ファイルの大きさが違います", reason);
  game_field_reader f(path);
  auto at = [&](void* dst, size_t n, size_t offset) { return f.ok() && f.read_at(dst, n, offset); };
  if (!at(&g.stage_count, 4, OFF_STAGES) || !at(g.slopes, sizeof g.slopes, OFF_SLOPES) ||
      !at(g.rows, sizeof g.rows, OFF_ROWS) || !at(g.runner_ids, sizeof g.runner_ids, OFF_RUNNER_IDS) ||
      !at(g.school_ids, sizeof g.school_ids, OFF_SCHOOL_IDS))
    return fail("ファイルを読めません", reason);

  // the course
  const int S = g.stage_count;
  if (!in(S, 1, MAX_STAGES)) return fail("区間数が1から20の範囲にありません", reason);
  for (int s = 0; s < MAX_STAGES; ++s) {
    if (!in(g.rows[s], s < S ? 1 : 0, MAX_ROWS)) return fail("区間の距離が範囲外です", reason);
    if (s >= S) continue;
    for (int r = 0; r < g.rows[s]; ++r)
      if (!std::isfinite(g.slopes[s][r])) return fail("コースの勾配が数値ではありません", reason);
  }

  // the lists as the save checks them
  for (int32_t id : g.runner_ids)
    if (!in(id, -1, SENSHU_KOUKOU_COUNT - 1)) return fail("選手の番号が範囲外です", reason);
  for (int32_t id : g.school_ids)
    if (!in(id, -1, KOUKOU_COUNT - 1)) return fail("高校の番号が範囲外です", reason);

  // the field: the leading school slots with a name
  int n = 0;
  for (; n < RACE_KOUKOU_SLOTS; ++n) {
    if (!at(g.name, 1, OFF_SCHOOLS + sizeof(koukou_rec) * n + offsetof(koukou_rec, name)))
      return fail("ファイルを読めません", reason);
    if (g.name[0] == '\0') break;
  }
  if (n == 0) return fail("出場校がありません", reason);
  for (int32_t& s : g.school_slot) s = -1;
  for (int k = 0; k < RACE_KOUKOU_SLOTS; ++k) {
    int32_t p = 0;
    if (!at(&p, 4, OFF_SCHOOLS + sizeof(koukou_rec) * k + offsetof(koukou_rec, todoufuken_id)))
      return fail("ファイルを読めません", reason);
    if (!in(p, 0, TODOUFUKEN_COUNT - 1)) return fail("高校の都道府県が範囲外です", reason);
    if (k >= n) continue;
    const int32_t id = g.school_ids[k];
    if (!in(id, 0, KOUKOU_COUNT - 1)) return fail("出場校の番号が範囲外です", reason);
    if (g.school_slot[id] >= 0) return fail("同じ高校が二度出場しています", reason);
    g.school_slot[id] = k;
    if (area_of(d, id) != index) return fail("ほかの地域の高校が出場しています", reason);
  }

  // the runners: every slot as the save checks it, the field's slots against the field
  std::memset(g.stage_runners, 0, sizeof g.stage_runners);
  for (int i = 0; i < RACE_SENSHU_KOUKOU_SLOTS; ++i) {
    if (!at(&g.runner, RUNNER_HEAD, OFF_RUNNERS + sizeof(senshu_koukou_rec) * i))
      return fail("ファイルを読めません", reason);
    const senshu_koukou_rec& r = g.runner;
    if (i >= 15 * n) {
      if (!in(r.grade, 0, 3) || (r.grade != 0 && !in(r.koukou_id, 0, KOUKOU_COUNT - 1)))
        return fail("出場校以外の選手の記録が壊れています", reason);
      continue;
    }
    if (!in(r.grade, 1, 3)) return fail("選手の学年が範囲外です", reason);
    if (!in(r.koukou_id, 0, KOUKOU_COUNT - 1) || g.school_slot[r.koukou_id] < 0)
      return fail("出場校でない高校の選手がいます", reason);
    const int32_t e = koukou_history(g.runner, d.krelay).stage[r.grade - 1];
    if (!in(e, -1, S - 1)) return fail("選手の出走区間が範囲外です", reason);
    if (e >= 0) ++g.stage_runners[g.school_slot[r.koukou_id]][e];
  }
  for (int k = 0; k < n; ++k)
    for (int s = 0; s < S; ++s)
      if (g.stage_runners[k][s] != 1) return fail("区間の走者がそろっていない高校があります", reason);

  // the row times of the field
  for (int k = 0; k < n; ++k) {
    if (!at(g.row_times, sizeof g.row_times, OFF_SCHOOLS + sizeof(koukou_rec) * k + offsetof(koukou_rec, row_times)))
      return fail("ファイルを読めません", reason);
    for (int s = 0; s < S; ++s)
      for (int r = 0; r < g.rows[s]; ++r)
        if (!std::isfinite(g.row_times[s][r]) || !(g.row_times[s][r] > 0.0))
          return fail("区間のタイムが正しくありません", reason);
  }
  return n;
}
