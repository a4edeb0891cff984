/*
 * Carries out one turn of training together with a high-school runner: one draw picks a miss or a
 * pay-off, and a pay-off calls senshu_koukou_growth in doubling rounds until a round grows him.
 * Both outcomes are booked into his record and the recent list. The growth step is signalled
 * through train_together_active and answers in train_together_grew, so both flags are set before
 * each attempt and cleared on every way out, a stop included.
 */
#include "season/train_together.h"

#include "frame/input.h"
#include "kit/kit.h"
#include "season/growth.h"
#include "season/season_settings.h"
#include "world/time_model.h"
#include "world/world_tables.h"

namespace {

void clear_handshake() {
  train_together_active = 0;
  train_together_grew = 0;
}

int32_t stopped() {
  clear_handshake();
  return -1;
}

void book(senshu_koukou_rec& r, int32_t id, bool paid) {
  // A pay-off restarts the effort count; a miss raises it, which lengthens the first round of the
  // next pay-off.
  if (paid) r.train_together_count = 0;
  else r.train_together_count += 1;
  for (int i = 4; i > 0; --i) train_together_recent[i] = train_together_recent[i - 1];
  train_together_recent[0] = id;
  clear_handshake();
  train_together_done = 1;
}

}  // namespace

bool train_together_graduation_day() { return game_month == 3 && game_day == 25; }

bool train_together_allowed_today(int32_t grade) { return !train_together_graduation_day() || grade == 3; }

int32_t train_together_turn(int32_t id, const train_together_show& show) {
  senshu_koukou_rec& r = senshu_koukou_table[id];
  const int draw = rand_upto(99);
  if (!(draw < 5 || (r.grade == 3 && train_together_graduation_day()))) {
    book(r, id, false);
    return 0;
  }
  int64_t n = r.train_together_count > 0 ? r.train_together_count : 1;
  int32_t grown = 0;
  while (grown == 0) {
    if (show.round && !show.round(n)) return stopped();
    for (int64_t u = 1; u <= n; ++u) {
      train_together_active = 1;
      train_together_grew = 0;
      senshu_koukou_growth(id);
      if (window_gone()) return stopped();
      const bool grew = train_together_grew == 1;
      if (grew) {
        ++grown;
        r.speed_rank = senshu_koukou_1500_rank(id);
        r.stamina_rank = senshu_koukou_10000_rank(id);
        r.train_together_growth += 1;
      }
      if (show.attempt && !show.attempt(u, n, grew)) return stopped();
    }
    // Example: an effort count of 3 gives rounds of 3, 6 and 12 attempts until one of them grows
    // him.
    if (grown == 0) n *= 2;
  }
  if (show.grown && !show.grown(id, grown)) return stopped();
  book(r, id, true);
  return grown;
}
