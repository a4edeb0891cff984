// What a backend does for the kit: a window (SDL2) or none (headless).
#pragma once

#include <cstdint>

#include "kit/input.h"
#include "kit/internal.h"

namespace kit {

struct KitConfig {
  int width = SCREEN_W, height = SCREEN_H;
  bool windowed = false;
  bool close_button_closes = true;
  bool run_inactive = false;
  bool cursor_shown = true;
  const char* title = "";
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual int start(const KitConfig& cfg) = 0;  // 0 or -1
  virtual void stop() = 0;
  // Applies pending window events to the input state; -1 when the window is gone.
  virtual int pump(InputState& in) = 0;
  // Shows the page (the window rasterises and paces; headless records).
  virtual void present() = 0;
  virtual int64_t now_us() = 0;
  virtual void sleep_ms(int ms) = 0;
  virtual bool virtual_time() const = 0;
  virtual void set_title(const char*) {}
  virtual void set_cursor(bool) {}
  // Typed text through the input method: on only while an entry takes it.
  virtual void text_input(bool /*on*/) {}
  virtual void text_input_at(int /*x*/, int /*y*/) {}
  // Reads the shown picture back (tests); false when not supported.
  virtual bool read_screen(uint32_t* /*dst*/) { return false; }
};

Backend* make_sdl_backend();
Backend* make_headless_backend();
Backend* active_backend();  // null outside kit_start..kit_end

// The entries (entry.cpp): typed input goes to the focused text field.
void entry_route_events();
void entry_shutdown();

}  // namespace kit
