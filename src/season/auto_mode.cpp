/*
 * Carries out the turn's automatic duties on two runners whose ids sit in game_flags: training
 * together with a runner of the player's own high school, and courting a runner of another school.
 * auto_mode_duties runs the training first, stops if the window went away, and then courts. Each
 * duty runs only while its done flag is 0 and its disabling flag is not 1. Training is handed to
 * train_together_turn with pay_off_message as the callback that reports growth.
 */
#include "season/auto_mode.h"

#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "kit/cp932.h"
#include "kit/kit.h"
#include "season/season_pages.h"
#include "season/season_settings.h"
#include "season/train_together.h"
#include "world/world_tables.h"

namespace {

// Shifts the five ids one place toward the end, dropping the oldest, so recent[0] holds the
// newest.
void push_recent(int32_t (&recent)[5], int32_t id) {
  for (int i = 4; i > 0; --i) recent[i] = recent[i - 1];
  recent[0] = id;
}

// Goes through a local copy whose last byte is forced to NUL, so a field that fills all NAME_LEN
// bytes still gives cp932_copy a terminated string.
void name_copy(char (&out)[NAME_LEN], const char* field) {
  char tmp[NAME_LEN];
  std::memcpy(tmp, field, NAME_LEN);
  tmp[NAME_LEN - 1] = '\0';
  cp932_copy(out, NAME_LEN, tmp);
}

bool valid_runner(int32_t id) { return id >= 0 && id < SENSHU_KOUKOU_COUNT; }

// The message of a pay-off; none during the holiday. A lost window quits.
bool pay_off_message(int32_t id, int32_t grown) {
  // During the holiday it reports success without showing anything.
  if (vacation_active == 1) return true;
  const senshu_koukou_rec& r = senshu_koukou_table[id];
  char name[NAME_LEN];
  name_copy(name, r.name);
  char line[200];
  std::snprintf(line, sizeof line, "一緒に練習している %s(%d) が %d回 成長しました!", name, r.grade, grown);
  if (season_panel_message(line, nullptr)) return true;
  game_mode = MODE_QUIT;
  return false;
}

void train_together() {
  const int32_t id = game_flags[GF_AUTO_TRAIN_TARGET];
  if (!valid_runner(id)) return;  // an id outside the table is ignored; the duty stays open
  const senshu_koukou_rec& r = senshu_koukou_table[id];
  // Growth needs a school; without one the attempts could never pay off.
  if (r.koukou_id != player_koukou || r.koukou_id < 0 || r.koukou_id >= KOUKOU_COUNT) return;
  train_together_turn(id, {nullptr, nullptr, pay_off_message});
}

void court() {
  const int32_t id = game_flags[GF_AUTO_RECRUIT_TARGET];
  if (!valid_runner(id)) return;
  senshu_koukou_rec& r = senshu_koukou_table[id];
  // Courting skips runners above grade 2 and runners already at the player's school.
  if (r.grade > 2 || r.koukou_id == player_koukou) return;
  int draw = rand_upto(99);
  // A draw of 0 in 0..99 (1 in 100) gives a gain of 20..30, e.g. 7 drawn gives 27; every other
  // draw gives 0..2.
  int gain = draw == 0 ? rand_upto(10) + 20 : rand_upto(2);
  // Only the rare large gain is announced, and never during the holiday.
  if (gain > 19 && vacation_active != 1) {
    char school[NAME_LEN] = {};
    // The school name stays empty when the runner's school id is outside the table.
    if (r.koukou_id >= 0 && r.koukou_id < KOUKOU_COUNT) name_copy(school, koukou_table[r.koukou_id].name);
    char name[NAME_LEN];
    name_copy(name, r.name);
    char line1[200], line2[64];
    std::snprintf(line1, sizeof line1, "熱烈勧誘している%s高校 %s(%d) との仲良し度が", school, name, r.grade);
    std::snprintf(line2, sizeof line2, "%d 上昇しました！", gain);
    if (!season_panel_message(line1, line2)) {
      game_mode = MODE_QUIT;
      return;
    }
  }
  // The runner is recorded and friendship raised even for a gain of 0; recruit_done then keeps
  // courting from running again.
  push_recent(recruit_recent, id);
  r.friendship += gain;
  if (r.friendship > 100) r.friendship = 100;
  recruit_done = 1;
}

}  // namespace

void auto_mode_duties() {
  if (game_flags[GF_NO_TRAIN_TOGETHER] != 1 && train_together_done == 0) train_together();
  if (window_gone()) return;
  if (game_flags[GF_NO_RECRUITING] != 1 && recruit_done == 0) court();
}
