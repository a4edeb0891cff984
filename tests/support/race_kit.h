// The headless kit as the race tests start it: a fresh kit keeping the last 64
// frames, a script guard of `guard` steps, `pumps` idle script steps queued,
// and the four fonts the race pages draw with. Header-only: the fuzz builds
// link test_support.cpp without the kit.
#pragma once

#include <cstdint>

#include "kit/headless.h"
#include "kit/kit.h"
#include "world/game_state.h"

namespace qvtest {

inline void race_kit_start(int pumps, uint64_t guard) {
  kit_end();
  kit_headless::use(true);
  kit_start();
  kit_headless::reset();
  kit_headless::record_frames(64);
  kit_headless::set_guard(guard, 0);
  if (pumps > 0) kit_headless::wait_pumps(pumps);
  font12 = CreateFontToHandle(nullptr, 12, -1);
  font16 = CreateFontToHandle(nullptr, 16, -1);
  font24 = CreateFontToHandle(nullptr, 24, -1);
  font40 = CreateFontToHandle(nullptr, 40, 3);
}

inline void race_kit_stop() {
  kit_end();
  kit_headless::use(false);
}

}  // namespace qvtest
