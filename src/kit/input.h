// The input state both backends feed: key levels, mouse, wheel, focus, and
// the ordered queue of typed characters and entry keys that the number and
// text entries consume.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "kit/keys.h"

namespace kit {

struct EntryEvent {
  int key = 0;        // a scan code (Enter, Escape, Backspace, arrows...) or 0 for a character
  std::string bytes;  // the CP932 bytes of one typed character
};

struct InputState {
  uint8_t keys[KIT_KEY_COUNT] = {};
  // A key pressed and released within one pump stays down until the next
  // pump, so a level test never misses a quick tap.
  uint8_t pressed_this_pump[KIT_KEY_COUNT] = {};
  uint8_t release_pending[KIT_KEY_COUNT] = {};
  int mouse_buttons = 0;
  // Buttons get the same rule as keys: a click within one pump is still seen.
  int mouse_pressed_this_pump = 0;
  int mouse_release_pending = 0;
  int mouse_x = 0, mouse_y = 0;
  bool mouse_inside = true;
  int wheel_delta = 0;  // 120 per notch, positive away from the user
  bool active = true;
  bool gone = false;
  std::deque<EntryEvent> entry;
  std::string composition;  // text being composed in the input method

  void begin_pump() {
    for (int i = 0; i < KIT_KEY_COUNT; ++i) {
      if (release_pending[i]) keys[i] = 0;
      release_pending[i] = 0;
      pressed_this_pump[i] = 0;
    }
    mouse_buttons &= ~mouse_release_pending;
    mouse_release_pending = 0;
    mouse_pressed_this_pump = 0;
  }
  void mouse_down(int bits) {
    mouse_buttons |= bits;
    mouse_pressed_this_pump |= bits;
    mouse_release_pending &= ~bits;
  }
  void mouse_up(int bits) {
    mouse_release_pending |= bits & mouse_pressed_this_pump;
    mouse_buttons &= ~(bits & ~mouse_pressed_this_pump);
  }
  // Nothing reads the queue while no entry is open; keep only its newest part.
  static constexpr size_t kEntryQueueMax = 512;
  void queue(EntryEvent ev) {
    if (entry.size() >= kEntryQueueMax) entry.pop_front();
    entry.push_back(std::move(ev));
  }
  void key_down(int code) {
    if (code <= 0 || code >= KIT_KEY_COUNT) return;
    if (!keys[code]) queue(EntryEvent{code, {}});
    keys[code] = 1;
    pressed_this_pump[code] = 1;
    release_pending[code] = 0;
  }
  void key_up(int code) {
    if (code <= 0 || code >= KIT_KEY_COUNT) return;
    if (pressed_this_pump[code]) release_pending[code] = 1;
    else keys[code] = 0;
  }
  void typed(const std::string& cp932_char) { queue(EntryEvent{0, cp932_char}); }
  void wheel(int delta) {
    // A turn in the other direction drops what was left over.
    if ((delta > 0 && wheel_delta < 0) || (delta < 0 && wheel_delta > 0)) wheel_delta = 0;
    wheel_delta += delta;
  }
  void release_all() {
    for (int i = 0; i < KIT_KEY_COUNT; ++i) keys[i] = release_pending[i] = pressed_this_pump[i] = 0;
    mouse_buttons = mouse_pressed_this_pump = mouse_release_pending = 0;
  }
};

InputState& input();

}  // namespace kit
