// The race routine of the university relays: checks every input first, then
// computes the whole race in 100 m rows, writes the results, the history files
// and the chronicle lines, and finally plays the race back in the live view.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "univ_ekiden/relay_view.h"
#include "univ_ekiden/relay_files.h"
#include "univ_ekiden/relay_results.h"
#include "world/world.h"

// Every runner with an entry must belong to a university in range whose relay flag is 1 and run a
// stage below race_stage_count. Then each such university needs exactly one runner on each stage.
// The first problem found is written into msg and ends the check. For example, two runners of one
// university on stage 3 leave count 2 at k = 2, and the message names 3区.
bool relay_check_entries(const univ_relay_desc& d, char* msg, int msg_size) {
  int count[UNIV_COUNT][MAX_STAGES] = {};
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& s = senshu_univ_table[i];
    const int32_t e = relay_entry(s, d.kind);
    if (e == NOT_RUN) continue;
    if (s.univ_id < 0 || s.univ_id >= UNIV_COUNT || univ_table[s.univ_id].*d.flag != 1 || e < 0 ||
        e >= race_stage_count) {
      std::snprintf(msg, msg_size, "出場しない選手%sの区間登録が不正です", s.name);
      return false;
    }
    ++count[s.univ_id][e];
  }
  // A university with no runner on a stage fails here as well, with a count of 0.
  for (int u = 0; u < UNIV_COUNT; ++u) {
    if (univ_table[u].*d.flag != 1) continue;
    for (int k = 0; k < race_stage_count; ++k)
      if (count[u][k] != 1) {
        std::snprintf(msg, msg_size, "%s大学の%d区の選手が%d名登録されています", univ_table[u].name, k + 1, count[u][k]);
        return false;
      }
  }
  return true;
}

// Once event_computed is 1 the race is only played back, and nothing is run or written again.
void univ_ekiden_race(const univ_relay_desc& d) {
  if (event_computed == 1) {
    race_playback_loop(*d.playback);
    return;
  }

  // ---- every input before anything is computed or written ----
  if (!load_course_relay(d)) return;
  // Zeroed on every call. The table goes to relay_close_fame, which gives its points by finish
  // place.
  static int32_t fame[UNIV_COUNT];
  std::memset(fame, 0, sizeof fame);
  if (!read_number_table(d.fame_path, fame, UNIV_COUNT)) {
    relay_message_and_skip(d.fame_fail);
    return;
  }
  if (!race_folders_or_skip(d.stem)) return;
  char msg[200];
  if (!relay_check_entries(d, msg, sizeof msg)) {
    relay_message_and_skip(msg);
    return;
  }

  if (d.steps && !d.steps->prerace()) {
    game_mode = MODE_QUIT;
    return;
  }

  // Cleared here so the report at the end covers only the writes of this race.
  relay_write_failures_clear();
  // ---- comparison records and resets ----
  hikakukiroku_load(d);
  // The comparison records are kept in hikakukiroku_last.dat before any row runs. The same file is
  // handed to hikakukiroku_restore after the fame step.
  hikakukiroku_keep(d);
  // Only a stage or meet record of this race sets these flags to 1. The new-record check below and
  // the chronicles read them.
  taikai_shin_flag = 0;
  for (int k = 0; k < MAX_STAGES; ++k) kukan_shin_flags[k] = 0;
  for (float& a : univ_runner_anim_time) a = 0.0f;
  camera_team = -1;
  camera_rank = 0;

  // ---- the rows ----
  relay_race_setup(d);
  for (int k = 0; k < race_stage_count; ++k) {
    relay_stage_setup(d, k);
    for (int r = 0; r < course_rows[k]; ++r) {
      relay_row(d, k, r);
      // A stop returns before any result or history file is written.
      if (d.steps && d.steps->stopped()) return;
      relay_holiday_escape(-1);
    }
    char text[80];
    std::snprintf(text, sizeof text, "%d区の走路を準備中です…  %d", k + 1, course_rows[k]);
    if (!relay_progress_page(text)) return;
    relay_stage_close(d, k);
  }

  // ---- results, files and records ----
  relay_close_histories_and_order(d);
  write_eikyou_files(d);
  relay_close_meet_record(d);
  // the comparison records of a race that has finished, written once
  bool new_record = taikai_shin_flag == 1;
  for (int k = 0; k < race_stage_count; ++k) new_record = new_record || kukan_shin_flags[k] == 1;
  if (new_record) hikakukiroku_save(d);
  relay_close_team_records(d);
  // Passed on so the chronicles read the previous-edition file back only when it was written.
  const bool last_written = write_last_dat(d);
  append_rekidaiyuushou(d);
  relay_close_fatigue(d);
  relay_close_seeds(d);
  relay_close_targets(d);
  if (!relay_close_runner_logs(d)) return;
  relay_close_fame(d, fame);
  hikakukiroku_restore(d);
  if (!relay_close_chronicles(d, last_written)) return;
  {
    const relay_view_source live = relay_live_source(d);
    relay_close_rank_transition(live);
    relay_close_best_time_ranks(live);
  }

  // ---- playback set-up ----
  relay_playback_setup(relay_live_source(d));
  event_computed = 1;

  relay_report_write_failure();
  if (game_mode == MODE_QUIT) return;
  race_playback_loop(*d.playback);
}

void ekiden10_race() { univ_ekiden_race(relay_ekiden10); }
void ekiden11_race() { univ_ekiden_race(relay_ekiden11); }
void ekiden01_race() { univ_ekiden_race(relay_ekiden01); }
