// The result summary of one university in a relay, over any edition's tables.
#include "race_tools/result_summary.h"

#include <algorithm>
#include <cstring>

#include "frame/input.h"
#include "kit/kit.h"
#include "univ_ekiden/relay.h"
#include "world/game_state.h"
#include "world/world_tables.h"

namespace {

// Added to the start time of every university whose participation flag is not 1, so that any such
// university ranks behind every participant from the start onward.
constexpr double ABSENT_START = 360001.0;  // a university outside the relay starts this far behind
// The stage key of a slot that did not run the stage being ranked, so any slot that ran it is
// placed ahead of it.
constexpr double NO_STAGE_KEY = 360001.0;  // a slot that did not run the stage

// Ties a univ_race_code (10, 11 or 1) to its race kind, its participation flag and its title
// format, which takes the year and the university's name.
struct summary_kind {
  int code;
  int kind;
  int32_t univ_rec::*flag;
  const char* title;
};
const summary_kind g_kinds[] = {
    {10, URACE_EKIDEN10, &univ_rec::in_ekiden10, "%d年10月駅伝　%s 結果概要"},
    {11, URACE_EKIDEN11, &univ_rec::in_ekiden11, "%d年11月駅伝　%s 結果概要"},
    {1, URACE_EKIDEN01, &univ_rec::in_ekiden01, "%d年正月駅伝　%s 結果概要"},
};

// Returns the table entry whose code matches, or nullptr for any other code; both compute and draw
// give up on nullptr.
const summary_kind* kind_of(int code) {
  for (const summary_kind& k : g_kinds)
    if (k.code == code) return &k;
  return nullptr;
}

// 0-based position of `self` when the keys are ranked ascending, equal keys
// keeping the lower index first (what a stable sort gives).
template <typename Key>
int32_t stable_position(const Key* keys, int n, int self) {
  // Counts the keys that sort before self. For keys {5, 3, 5} and self 2, key 3 is smaller and
  // index 0 holds an equal key at a lower index, so the position is 2. Each call scans all n keys.
  int32_t pos = 0;
  for (int i = 0; i < n; ++i)
    if (keys[i] < keys[self] || (keys[i] == keys[self] && i < self)) ++pos;
  return pos;
}

// Scratch of one computation: cumulative team times and the slots' stage keys.
double g_team_cum[UNIV_COUNT];
// Per slot: its summed time on the stage it ran (0 when it ran none) and that stage, or NOT_RUN.
double g_slot_time[SENSHU_UNIV_COUNT];
int32_t g_slot_stage[SENSHU_UNIV_COUNT];
// Rebuilt for each stage: a slot's time if it ran that stage, else NO_STAGE_KEY.
double g_stage_keys[SENSHU_UNIV_COUNT];

// Truncates to whole seconds, with zero or negative times shown as 0:00:00; 3725.9 gives 1 h, 2
// min, 5 s.
void split_time(double t, int& h, int& m, int& s) {
  const long long whole = t > 0 ? static_cast<long long>(t) : 0;
  h = static_cast<int>(whole / 3600);
  m = static_cast<int>(whole % 3600 / 60);
  s = static_cast<int>(whole % 60);
}

}  // namespace

// Bundles the loaded previous edition's globals into a source that the summary can read.
relay_summary_source last_edition_summary_source() {
  return {last_race_year, last_race_stage_count, last_course_rows, last_univ_table, last_senshu_univ_table};
}

bool relay_summary_compute(const relay_summary_source& src, int univ, int univ_race_code, relay_summary& out) {
  const summary_kind* k = kind_of(univ_race_code);
  if (!k || univ < 0 || univ >= UNIV_COUNT) return false;
  // Zeroes every field first, so stages beyond stage_count and the name of a stage without a
  // runner read as zero.
  std::memset(&out, 0, sizeof out);
  out.year = src.year;
  out.stage_count = std::clamp(src.stage_count, 0, MAX_STAGES);
  int32_t rows[MAX_STAGES];
  // The row count of each stage bounds the loops over row_times and stage_times below.
  for (int i = 0; i < MAX_STAGES; ++i) rows[i] = std::clamp(src.course_rows[i], 0, MAX_ROWS);

  for (int u = 0; u < UNIV_COUNT; ++u) g_team_cum[u] = src.univs[u].*(k->flag) == 1 ? 0.0 : ABSENT_START;
  // Every slot runs at most one stage: its time is summed once.
  for (int slot = 0; slot < SENSHU_UNIV_COUNT; ++slot) {
    const senshu_univ_rec& r = src.runners[slot];
    const int32_t stage = relay_entry(r, k->kind);
    // A slot entered on a stage at or past the clamped stage count is treated as not running.
    g_slot_stage[slot] = stage >= 0 && stage < out.stage_count ? stage : NOT_RUN;
    g_slot_time[slot] = 0.0;
    if (g_slot_stage[slot] == NOT_RUN) continue;
    // The grade picks the row of stage_times: grade 1 reads row 0.
    for (int row = 0; row < rows[stage]; ++row) g_slot_time[slot] += r.stage_times[r.grade - 1][row];
  }

  // The place at the start, from the start offsets alone. It stands as the result only when
  // stage_count is 0; each stage below overwrites it.
  out.final_place = stable_position(g_team_cum, UNIV_COUNT, univ);
  out.total = g_team_cum[univ];
  for (int i = 0; i < out.stage_count; ++i) {
    for (int u = 0; u < UNIV_COUNT; ++u)
      for (int row = 0; row < rows[i]; ++row) g_team_cum[u] += src.univs[u].row_times[i][row];
    relay_summary_stage& st = out.stages[i];
    st.passing_place = stable_position(g_team_cum, UNIV_COUNT, univ);
    st.runner_slot = NOT_RUN;
    for (int slot = 0; slot < SENSHU_UNIV_COUNT; ++slot) {
      g_stage_keys[slot] = g_slot_stage[slot] == i ? g_slot_time[slot] : NO_STAGE_KEY;
      // Takes the lowest slot of the university on the stage. The key of every slot is still
      // filled in, because stage_place ranks among all slots.
      if (st.runner_slot == NOT_RUN && g_slot_stage[slot] == i && src.runners[slot].univ_id == univ) st.runner_slot = slot;
    }
    if (st.runner_slot != NOT_RUN) {
      const senshu_univ_rec& r = src.runners[st.runner_slot];
      // Copies at most NAME_LEN - 1 bytes and terminates the name.
      std::memcpy(st.name, r.name, NAME_LEN - 1);
      st.name[NAME_LEN - 1] = '\0';
      st.grade = r.grade;
      st.stage_time = g_slot_time[st.runner_slot];
      // Ranked against every slot's key, where slots off the stage hold NO_STAGE_KEY, so this is
      // the runner's place among that stage's runners.
      st.stage_place = stable_position(g_stage_keys, SENSHU_UNIV_COUNT, st.runner_slot);
    }
    // Overwritten on every stage, so after the loop both fields describe the last stage.
    out.final_place = st.passing_place;
    out.total = g_team_cum[univ];
  }
  return true;
}

void relay_summary_draw(const relay_summary& s, const char* univ_name, int univ_race_code, int y_offset) {
  const summary_kind* k = kind_of(univ_race_code);
  if (!k) return;
  const int grey = color_text();
  put_text_fmt(300, 170 + y_offset, grey, font16, k->title, s.year, univ_name);
  int h, m, sec;
  split_time(s.total, h, m, sec);
  // Places are stored 0-based and printed 1-based.
  put_text_fmt(200, 200 + y_offset, grey, font16, "総合%2d位 %d時間%02d分%02d秒", s.final_place + 1, h, m, sec);
  put_text(200, 230 + y_offset, "通過順位　選手名(学年)　区間順位　区間走破タイム", grey, font16);
  for (int i = 0; i < s.stage_count; ++i) {
    const relay_summary_stage& st = s.stages[i];
    // Stage rows sit 30 apart below the header, so the third stage (i = 2) is drawn at y = 320 +
    // y_offset.
    const int y = 260 + 30 * i + y_offset;
    put_text_fmt(200, y, grey, font16, "%2d区", i + 1);
    put_text_fmt(250, y, grey, font16, "%2d位", st.passing_place + 1);
    if (st.runner_slot == NOT_RUN) continue;  // no runner of the university on this stage
    put_text_fmt(300, y, grey, font16, "%s(%d)", st.name, st.grade);
    put_text_fmt(450, y, grey, font16, "%2d位", st.stage_place + 1);
    split_time(st.stage_time, h, m, sec);
    put_text_fmt(500, y, grey, font16, "%d時間%02d分%02d秒", h, m, sec);
  }
}

void ekiden_result_summary(int univ, int univ_race_code) {
  static relay_summary summary;
  // If the code or university is rejected, nothing is drawn and the summary keeps its previous
  // contents.
  if (!relay_summary_compute(last_edition_summary_source(), univ, univ_race_code, summary)) return;
  char name[NAME_LEN];
  // The title uses the university's current name from univ_table, while the times come from the
  // previous edition's tables.
  std::memcpy(name, univ_table[univ].name, NAME_LEN - 1);
  name[NAME_LEN - 1] = '\0';
  relay_summary_draw(summary, name, univ_race_code, 0);
}
