// No window: scripted input, a virtual clock and a page recorder.
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#include "kit/backend.h"
#include "kit/cp932.h"
#include "kit/headless.h"
#include "kit/render/display_list.h"

namespace kit {
void kit_use_headless(bool on);
}

namespace kit_headless {
namespace {

enum class StepKind { KeyDown, KeyUp, Move, Down, Up, ClickText, Wheel, Char, Focus, Close, WaitPumps, WaitText, Call };

struct Step {
  StepKind kind;
  int a = 0, b = 0, c = 0;
  std::string text;
  std::function<void()> fn;
};

struct State {
  std::deque<Step> script;
  std::deque<Frame> frames;
  size_t keep = 64;
  uint64_t presents = 0;
  uint64_t pumps = 0;
  int64_t clock_us = 0;
  uint64_t waiting = 0;
  uint64_t max_waiting = 2000000;
  int64_t max_virtual_ms = 0;
  bool tripped = false;
  std::string trip_message;
};

State& st() {
  static State s;
  return s;
}

void push(Step s) { st().script.push_back(std::move(s)); }

// Builds the Text record for one text command. The width is `text_advance` at the font size times
// the horizontal scale, and the height is the size times the vertical scale. A font size of 0 or
// less is measured as 16, so with `scale_y` 1.5 the height is 24.
Text make_text(const kit::DisplayList& dl, const kit::Cmd& c) {
  Text t;
  t.x = c.x1;
  t.y = c.y1;
  t.color = c.color;
  t.font_size = kit::font_size_of(c.handle);
  t.text = dl.text_of(c);
  int size = t.font_size > 0 ? t.font_size : 16;
  t.w = static_cast<int>(kit::text_advance(t.text.c_str(), t.text.size(), size) * c.scale_x);
  t.h = static_cast<int>(size * c.scale_y);
  return t;
}

// Frame `index` is the present count at the time of the snapshot. Taken from `present()` after the
// increment, the first recorded frame is 1; `page()` between presents repeats the last count.
// Texts and rects are kept whole, while lines (both ops), ellipses, images and models are only
// counted.
Frame snapshot() {
  const kit::DisplayList& dl = kit::display_list();
  Frame f;
  f.index = st().presents;
  f.time_ms = st().clock_us / 1000;
  for (const kit::Cmd& c : dl.cmds) {
    switch (c.op) {
      case kit::Op::Text:
        f.texts.push_back(make_text(dl, c));
        break;
      case kit::Op::Rect:
        f.rects.push_back(Rect{c.x1, c.y1, c.x2, c.y2, c.color, c.fill});
        break;
      case kit::Op::Line:
      case kit::Op::LineF:
        ++f.lines;
        break;
      case kit::Op::Ellipse:
        ++f.ellipses;
        break;
      case kit::Op::Image:
        ++f.images;
        break;
      case kit::Op::Model:
        ++f.models;
        break;
    }
  }
  return f;
}

// Finds a text on the current page without building a whole frame.
bool find_on_page(const std::string& want, int* cx, int* cy) {
  // An exact text match wins and stops the scan. Otherwise the first command whose text contains
  // `want` is kept, so an exact "Start" later on the page beats an earlier "Restart". The click
  // point is the centre of the measured box.
  const kit::DisplayList& dl = kit::display_list();
  const kit::Cmd* hit = nullptr;
  for (const kit::Cmd& c : dl.cmds) {
    if (c.op != kit::Op::Text) continue;
    if (c.text_len == want.size() && dl.text.compare(c.text_off, c.text_len, want) == 0) {
      hit = &c;
      break;
    }
    // `!hit` keeps the first substring hit while the loop goes on looking for an exact one.
    if (!hit && std::string_view(dl.text.data() + c.text_off, c.text_len).find(want) != std::string_view::npos)
      hit = &c;
  }
  if (!hit) return false;
  Text t = make_text(dl, *hit);
  *cx = t.x + t.w / 2;
  *cy = t.y + t.h / 2;
  return true;
}

// Only the first reason is kept; later trips leave the message alone.
void trip(const std::string& why) {
  if (!st().tripped) {
    st().tripped = true;
    st().trip_message = why;
  }
}

class HeadlessBackend : public kit::Backend {
 public:
  int start(const kit::KitConfig&) override { return 0; }
  void stop() override {}
  bool virtual_time() const override { return true; }
  int64_t now_us() override { return st().clock_us; }
  void sleep_ms(int ms) override { advance(int64_t(ms) * 1000); }

  // Every present moves the virtual clock by 16667 us, one 60 Hz frame. The count and the clock
  // advance even when recording is off (`keep` 0); only the snapshot is skipped.
  void present() override {
    State& s = st();
    ++s.presents;
    advance(16667);
    if (s.keep == 0) return;
    s.frames.push_back(snapshot());
    while (s.frames.size() > s.keep) s.frames.pop_front();
  }

  // Applies at most one script step per pump. A step that is not done stays at the front and is
  // retried on the next pump. Returns -1 when the input is gone, a guard has tripped or the script
  // is empty.
  int pump(kit::InputState& in) override {
    State& s = st();
    ++s.pumps;
    if (in.gone || s.tripped) return -1;
    if (s.script.empty()) return -1;  // the script ran out: the window closes
    Step& step = s.script.front();
    bool done = true;
    switch (step.kind) {
      case StepKind::KeyDown:
        in.key_down(step.a);
        break;
      case StepKind::KeyUp:
        in.key_up(step.a);
        break;
      case StepKind::Move:
        in.mouse_x = step.a;
        in.mouse_y = step.b;
        break;
      case StepKind::Down:
        in.mouse_down(step.a);
        break;
      case StepKind::Up:
        in.mouse_up(step.a);
        break;
      case StepKind::ClickText: {
        int x, y;
        // ClickText waits until the text is on the page, then moves there and presses; the release
        // is the separate Up step that `click_text` queues after it.
        done = find_on_page(step.text, &x, &y);
        if (done) {
          in.mouse_x = x;
          in.mouse_y = y;
          in.mouse_down(step.a);
        }
        break;
      }
      case StepKind::Wheel:
        in.wheel(step.a);
        break;
      case StepKind::Char:
        in.typed(step.text);
        break;
      case StepKind::Focus:
        in.active = step.a != 0;
        break;
      case StepKind::Close:
        in.gone = true;
        break;
      case StepKind::WaitPumps:
        // Counts down in place: `wait_pumps(3)` completes on its third pump, and 0 or a negative
        // count completes on the first.
        done = --step.a <= 0;
        break;
      case StepKind::WaitText: {
        int x, y;
        done = find_on_page(step.text, &x, &y);
        break;
      }
      case StepKind::Call:
        if (step.fn) step.fn();
        break;
    }
    // `waiting` restarts at every completed step, so `max_waiting` bounds the wait of a single
    // step, not the length of the script.
    if (done) {
      s.script.pop_front();
      s.waiting = 0;
    } else if (++s.waiting > s.max_waiting) {
      trip("script step waited too long for: " + cp932_to_utf8(step.text));
      in.gone = true;
    }
    return in.gone ? -1 : 0;
  }

 private:
  // The limit is checked after the step, in whole milliseconds; `max_virtual_ms` 0 turns it off.
  // Marking the kit's input gone makes the next pump return -1.
  void advance(int64_t us) {
    State& s = st();
    s.clock_us += us;
    if (s.max_virtual_ms > 0 && s.clock_us / 1000 > s.max_virtual_ms) {
      trip("virtual time limit reached");
      kit::input().gone = true;
    }
  }
};

}  // namespace

void use(bool on) { kit::kit_use_headless(on); }

// Clears the script, the recorded frames, the counters, the clock and the trip, and puts the guard
// limits back to their defaults, but keeps the recording depth.
void reset() {
  State& s = st();
  size_t keep = s.keep;
  s = State{};
  s.keep = keep;
}

void key_down(int code) { push(Step{StepKind::KeyDown, code}); }
void key_up(int code) { push(Step{StepKind::KeyUp, code}); }
// Two steps, so the press and the release land on two successive pumps.
void key(int code) {
  key_down(code);
  key_up(code);
}
void mouse_move(int x, int y) { push(Step{StepKind::Move, x, y}); }
void mouse_down(int button) { push(Step{StepKind::Down, button}); }
void mouse_up(int button) { push(Step{StepKind::Up, button}); }
// Three steps over three pumps: move, press, release.
void click(int x, int y, int button) {
  push(Step{StepKind::Move, x, y});
  push(Step{StepKind::Down, button});
  push(Step{StepKind::Up, button});
}
void click_text(const char* cp932, int button) {
  push(Step{StepKind::ClickText, button, 0, 0, cp932});
  push(Step{StepKind::Up, button});
}
void wheel(int delta) { push(Step{StepKind::Wheel, delta}); }
// Walks the string by CP932 character, so a 2-byte character goes into one Char step whole. CR and
// LF each become a Return press, so "\r\n" gives two of them.
void type(const char* cp932) {
  const char* p = cp932;
  while (*p) {
    if (*p == '\r' || *p == '\n') key(DIK_RETURN);
    else if (*p == '\x1b') key(1);
    else if (*p == '\b') key(14);
    else push(Step{StepKind::Char, 0, 0, 0, std::string(p, static_cast<size_t>(cp932_char_len(p)))});
    p += cp932_char_len(p);
  }
}
void focus(bool active) { push(Step{StepKind::Focus, active ? 1 : 0}); }
void close_window() { push(Step{StepKind::Close}); }
void wait_pumps(int n) { push(Step{StepKind::WaitPumps, n}); }
void wait_text(const char* cp932) { push(Step{StepKind::WaitText, 0, 0, 0, cp932}); }
void call(std::function<void()> fn) {
  Step s{StepKind::Call};
  s.fn = std::move(fn);
  push(std::move(s));
}
size_t steps_left() { return st().script.size(); }

// A step trips once its wait count exceeds `max_waiting_pumps`; a `max_virtual_ms` of 0 disables
// the time limit.
void set_guard(uint64_t max_waiting_pumps, int64_t max_virtual_ms) {
  st().max_waiting = max_waiting_pumps;
  st().max_virtual_ms = max_virtual_ms;
}
bool guard_tripped() { return st().tripped; }
const std::string& guard_message() { return st().trip_message; }

std::string Text::utf8() const { return cp932_to_utf8(text); }

// An exact match is preferred over the first text that merely contains the wanted string.
const Text* Frame::find(const char* cp932) const {
  std::string want(cp932);
  for (const Text& t : texts)
    if (t.text == want) return &t;
  for (const Text& t : texts)
    if (t.text.find(want) != std::string::npos) return &t;
  return nullptr;
}

// One line per text, "(x,y) text", with the text converted to UTF-8.
std::string Frame::dump() const {
  std::string out;
  for (const Text& t : texts) {
    out += '(';
    out += std::to_string(t.x);
    out += ',';
    out += std::to_string(t.y);
    out += ") ";
    out += t.utf8();
    out += '\n';
  }
  return out;
}

// Trims the oldest frames at once; `keep` 0 stops recording and drops every held frame.
void record_frames(size_t keep) {
  st().keep = keep;
  while (st().frames.size() > keep) st().frames.pop_front();
}
const std::deque<Frame>& frames() { return st().frames; }
Frame page() { return snapshot(); }
// Searches only the frames still held, so a page pushed out by `record_frames` is not found.
bool saw_text(const char* cp932) {
  for (const Frame& f : st().frames)
    if (f.has(cp932)) return true;
  return false;
}
uint64_t present_count() { return st().presents; }
uint64_t pump_count() { return st().pumps; }
int64_t now_ms() { return st().clock_us / 1000; }

const kit::Framebuffer& render() { return kit::render_current(); }
// Outside the screen the result is 0.
uint32_t pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= SCREEN_W || y >= SCREEN_H) return 0;
  return kit::render_current().px[y * SCREEN_W + x];
}
bool save_png(const char* host_path) {
  return kit::write_png(host_path, kit::render_current().px, SCREEN_W, SCREEN_H);
}

}  // namespace kit_headless

namespace kit {
Backend* make_headless_backend() { return new kit_headless::HeadlessBackend(); }
}  // namespace kit
