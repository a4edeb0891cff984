// Training together (一緒に練習) with a high-school runner of the player's
// school: the rule that the runner screen applies by hand and auto mode each
// turn. The callers keep their own refusals and messages.
#pragma once

#include <cstdint>

// 25 March, the graduation day: only third-years are trained with, and their
// effort always pays off.
bool train_together_graduation_day();
// Whether the player may train with this runner today: on the graduation day
// only with a third-year.
bool train_together_allowed_today(int32_t grade);

// What a caller shows while an effort pays off; a null member shows nothing.
// Each returns false to stop (the window went away).
struct train_together_show {
  // Before each round of `attempts` growth attempts.
  bool (*round)(int64_t attempts);
  // After attempt `u` (1-based) of `attempts`, with whether it grew the runner.
  bool (*attempt)(int64_t u, int64_t attempts, bool grew);
  // After the last round, before the training is booked.
  bool (*grown)(int32_t koukou_runner, int32_t growths);
};

// This turn's training together with `koukou_runner` (an id of the table whose
// school is in the table). One rand_upto(99) decides whether the effort pays
// off: a draw below 5 does, and a third-year's always does on the graduation
// day. A pay-off runs rounds of growth attempts, the first of
// train_together_count attempts (one when it is 0), each next round twice as
// many, until a round has grown him; each growth re-ranks him and adds one to
// train_together_growth, and the effort count starts again from 0. A miss adds
// one to the effort count. Either way he heads train_together_recent and the
// turn's training is done. Returns the growths (0 for a miss), or -1 when the
// window went away or `show` stopped: the hand-shake with the growth step is
// cleared and nothing is booked.
int32_t train_together_turn(int32_t koukou_runner, const train_together_show& show);
