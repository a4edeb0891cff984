// The headless twin of the window: a virtual clock, scripted input and a
// recorder of every presented page. Tests and the season runner call
// kit_headless::use() before kit_start().
//
// Texts given to and returned by this interface are CP932 like the game's own
// (string literals of code compiled with -fexec-charset=CP932); Text::utf8()
// gives a readable copy for messages.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kit { struct Framebuffer; }

namespace kit_headless {

void use(bool on = true);  // the next kit_start opens no window
void reset();              // empties the script and the recorder, clock back to 0, guard re-armed

// ---- the script: one step is applied at each pump_messages ----
void key(int code);  // press, then release at the next pump
void key_down(int code);
void key_up(int code);
void mouse_move(int x, int y);
void mouse_down(int button);  // MOUSE_LEFT, MOUSE_RIGHT
void mouse_up(int button);
void click(int x, int y, int button = 1);
// Waits until the text is on the page, then presses at its centre and releases.
void click_text(const char* cp932, int button = 1);
void wheel(int delta);  // 120 per notch, positive away from the user
// Types characters one per step; "\r" is Enter, "\x1b" Escape, "\b" Backspace.
void type(const char* cp932);
void focus(bool active);
void close_window();
void wait_pumps(int n);
void wait_text(const char* cp932);  // holds the script until the text is on the page
// Runs `fn` when the script reaches this step (a tool measuring between
// scripted actions, or adding the next steps: they queue behind the steps
// already there); the game sees no input from it.
void call(std::function<void()> fn);
size_t steps_left();

// The guard: a script step that waits longer than `max_waiting_pumps` pumps,
// or a run past `max_virtual_ms` of virtual time (0 = no limit), closes the
// window so every loop unwinds, and guard_tripped() tells the test.
void set_guard(uint64_t max_waiting_pumps, int64_t max_virtual_ms);
bool guard_tripped();
const std::string& guard_message();

// ---- the recorder ----
struct Text {
  int x, y, w, h;
  int color;  // pack_color value
  int font_size;
  std::string text;  // CP932
  std::string utf8() const;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
struct Rect {
  int x1, y1, x2, y2, color, fill;
};
struct Frame {
  uint64_t index = 0;
  int64_t time_ms = 0;
  std::vector<Text> texts;
  std::vector<Rect> rects;
  int lines = 0, ellipses = 0, images = 0, models = 0;
  const Text* find(const char* cp932) const;  // exact text first, else the first containing it
  bool has(const char* cp932) const { return find(cp932) != nullptr; }
  std::string dump() const;  // every text as UTF-8, one a line
};

void record_frames(size_t keep);   // how many presented frames to keep (0: none; default 64)
const std::deque<Frame>& frames();  // oldest first
Frame page();                       // what is drawn now (presented or not)
bool saw_text(const char* cp932);   // in any kept frame
uint64_t present_count();
uint64_t pump_count();
int64_t now_ms();

const kit::Framebuffer& render();  // rasterise the current page
uint32_t pixel(int x, int y);      // 0x00RRGGBB of the rasterised page
bool save_png(const char* host_path);

}  // namespace kit_headless
