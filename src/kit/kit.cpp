// The kit's operations: life cycle, drawing into the display list, input,
// timing and chance. Backends only move pixels and events.
#include "kit/kit.h"

#include <sys/mman.h>
#include <time.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "kit/backend.h"
#include "kit/cp932.h"
#include "kit/render/display_list.h"
#include "kit/twister.h"

namespace kit {

// The world's tables are static: about 0.9 GB of pages that exist only once
// touched. On a virtual machine the first touch of a 4 KiB page can cost a
// fault of 10 to 15 us, so a new game or a load paid two seconds and more for
// it; in 2 MiB pages the same memory faults 512 times less often. Asked for
// as the program is loaded, before any table is touched; where the system
// offers no such pages nothing changes.
extern "C" char __bss_start[], _end[];
namespace {
const bool g_large_pages_asked = [] {
  constexpr uintptr_t kLarge = uintptr_t{2} << 20;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(__bss_start) + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(_end) & ~(kLarge - 1);
  return to > from && ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
}();

KitConfig g_cfg;
std::unique_ptr<Backend> g_backend;
DisplayList g_dl;
std::unique_ptr<Framebuffer> g_fb;
uint64_t g_raster_generation = ~0ull;
size_t g_raster_count = 0;
InputState g_input;
twister_block g_rng(5489u);
bool g_seed_set = false;
bool g_headless_wanted = false;
std::map<std::string, int> g_shown_images;

Framebuffer& fb() {
  if (!g_fb) g_fb = std::make_unique<Framebuffer>();
  return *g_fb;
}

Cmd& push(Op op, int color) {
  Cmd c{};
  c.op = op;
  c.color = color;
  c.scale_x = c.scale_y = 1.0f;
  g_dl.cmds.push_back(c);
  return g_dl.cmds.back();
}

int push_text(int x, int y, const char* text, int color, int font, float sx, float sy) {
  if (!text) return -1;
  if (font_size_of(font) <= 0) return -1;
  size_t len = std::strlen(text);
  Cmd& c = push(Op::Text, color);
  c.x1 = x;
  c.y1 = y;
  c.handle = font;
  c.scale_x = sx;
  c.scale_y = sy;
  c.text_off = static_cast<uint32_t>(g_dl.text.size());
  c.text_len = static_cast<uint32_t>(len);
  g_dl.text.append(text, len);
  return 0;
}

// printf into the 2048-byte buffer; a longer result is cut at a character boundary.
void format_text(char (&buf)[2048], const char* format, va_list ap) {
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  if (n < 0) {
    buf[0] = '\0';
    return;
  }
  if (static_cast<size_t>(n) >= sizeof buf) buf[cp932_cut_length(buf, sizeof buf - 1)] = '\0';
}

}  // namespace

DisplayList& display_list() { return g_dl; }

void display_list_truncate(size_t count) {
  if (count >= g_dl.cmds.size()) return;
  size_t text_end = 0;
  for (size_t i = 0; i < count; ++i)
    if (g_dl.cmds[i].op == Op::Text) text_end = g_dl.cmds[i].text_off + g_dl.cmds[i].text_len;
  g_dl.cmds.resize(count);
  g_dl.text.resize(text_end);
  if (g_raster_count > count) g_raster_generation = ~0ull;  // rasterise afresh
}

const Framebuffer& render_current() {
  Framebuffer& f = fb();
  if (g_raster_generation != g_dl.generation) {
    raster_commands(g_dl, 0, g_dl.cmds.size(), f);
  } else if (g_raster_count < g_dl.cmds.size()) {
    raster_commands(g_dl, g_raster_count, g_dl.cmds.size(), f);
  }
  g_raster_generation = g_dl.generation;
  g_raster_count = g_dl.cmds.size();
  return f;
}

void dl_line_f(float x1, float y1, float x2, float y2, int color) {
  Cmd& c = push(Op::LineF, color);
  c.f[0] = x1;
  c.f[1] = y1;
  c.f[2] = x2;
  c.f[3] = y2;
}

void dl_model(int cmd) {
  Cmd& c = push(Op::Model, 0);
  c.handle = cmd;
}

InputState& input() { return g_input; }
Backend* active_backend() { return g_backend.get(); }

void kit_use_headless(bool on) { g_headless_wanted = on; }
bool kit_headless_wanted() { return g_headless_wanted; }

}  // namespace kit

using namespace kit;

// ---- window and life cycle -------------------------------------------------

int set_screen_mode(int width, int height, int, int) {
  if (width != SCREEN_W || height != SCREEN_H) return -1;
  g_cfg.width = width;
  g_cfg.height = height;
  return 0;
}

int set_window_title(const char* title) {
  static std::string stored;
  stored = title ? title : "";
  g_cfg.title = stored.c_str();
  if (g_backend) g_backend->set_title(g_cfg.title);
  return 0;
}

int ChangeWindowMode(int windowed) {
  g_cfg.windowed = windowed != 0;
  return 0;
}
int set_close_button_closes(int closes) {
  g_cfg.close_button_closes = closes != 0;
  return 0;
}
int set_run_inactive(int run_inactive) {
  g_cfg.run_inactive = run_inactive != 0;
  return 0;
}
int set_cursor_shown(int shown) {
  g_cfg.cursor_shown = shown != 0;
  if (g_backend) g_backend->set_cursor(g_cfg.cursor_shown);
  return 0;
}
int set_kit_log(int) { return 0; }

int kit_start() {
  if (g_backend) return -1;
  const char* env = std::getenv("QV_HEADLESS");
  bool headless = g_headless_wanted || (env && env[0] == '1');
  g_backend.reset(headless ? make_headless_backend() : make_sdl_backend());
  g_input = InputState{};
  g_dl.clear();
  g_raster_generation = ~0ull;
  fonts_init();  // a missing face draws boxes instead of glyphs
  kit3d_reset();
  if (g_backend->start(g_cfg) != 0) {
    g_backend.reset();
    return -1;
  }
  if (!g_seed_set && !headless) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    g_rng.reseed(static_cast<uint32_t>(int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000));
  }
  return 0;
}

int set_draw_target(int) { return 0; }

int kit_end() {
  if (g_backend) {
    g_backend->stop();
    g_backend.reset();
  }
  entry_shutdown();
  images_shutdown();
  g_shown_images.clear();
  fonts_shutdown();
  kit3d_reset();
  g_dl.clear();
  return 0;
}

// ---- frame and 2D drawing ---------------------------------------------------

int clear_frame() {
  g_dl.clear();
  kit3d_frame_cleared();
  return 0;
}

int present_frame() {
  if (!g_backend) return -1;
  g_backend->present();
  return 0;
}

int pack_color(int r, int g, int b) {
  auto c = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

int paint_rect(int x1, int y1, int x2, int y2, int color, int fill) {
  Cmd& c = push(Op::Rect, color);
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  c.fill = fill ? 1 : 0;
  return 0;
}

int paint_line(int x1, int y1, int x2, int y2, int color, int) {
  Cmd& c = push(Op::Line, color);
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  return 0;
}

int paint_ellipse(int cx, int cy, int rx, int ry, int color, int fill, int) {
  Cmd& c = push(Op::Ellipse, color);
  c.x1 = cx;
  c.y1 = cy;
  c.x2 = rx;
  c.y2 = ry;
  c.fill = fill ? 1 : 0;
  return 0;
}

int load_image(const char* path, int) { return path ? image_load(path) : -1; }

static int push_image(int x, int y, int image, bool mirrored, int transparent) {
  if (!image_get(image)) return -1;
  Cmd& c = push(Op::Image, 0);
  c.x1 = x;
  c.y1 = y;
  c.handle = image;
  c.mirrored = mirrored ? 1 : 0;
  c.transparent = transparent ? 1 : 0;
  return 0;
}

int show_image_file(int x, int y, const char* path, int transparent) {
  if (!path) return -1;
  // A picture shown by path is loaded once and kept until kit_end.
  auto it = g_shown_images.find(path);
  int h = it != g_shown_images.end() ? it->second : load_image(path);
  if (h < 0) return -1;
  g_shown_images[path] = h;
  return push_image(x, y, h, false, transparent);
}

int blit_mirrored(int x, int y, int image, int transparent) { return push_image(x, y, image, true, transparent); }
int blit_image(int x, int y, int image, int transparent) { return push_image(x, y, image, false, transparent); }

int release_handle(int handle) {
  if (font_release(handle) || image_release(handle)) return 0;
  return -1;
}

// ---- fonts and text ---------------------------------------------------------

int CreateFontToHandle(const char*, int size, int thickness, int, int, int, int, int) {
  return font_create(size < 0 ? 16 : size, thickness);
}

int put_text(int x, int y, const char* text, int color, int font, int, int) {
  return push_text(x, y, text, color, font, 1.0f, 1.0f);
}

int put_text_fmt(int x, int y, int color, int font, const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  format_text(buf, format, ap);
  va_end(ap);
  return push_text(x, y, buf, color, font, 1.0f, 1.0f);
}

int put_text_default(int x, int y, const char* text, int color, int) {
  return push_text(x, y, text, color, -1, 1.0f, 1.0f);
}

int put_text_fmt_default(int x, int y, int color, const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  format_text(buf, format, ap);
  va_end(ap);
  return push_text(x, y, buf, color, -1, 1.0f, 1.0f);
}

int put_text_scaled(int x, int y, double scale_x, double scale_y, const char* text, int color, int font, int,
                    int) {
  return push_text(x, y, text, color, font, static_cast<float>(scale_x), static_cast<float>(scale_y));
}

int text_width(const char* text, int font) {
  int size = font_size_of(font);
  if (size <= 0 || !text) return 0;
  return text_advance(text, std::strlen(text), size);
}

int font_size(int font) { return font_size_of(font); }

// ---- messages and input -----------------------------------------------------

int pump_messages() {
  if (!g_backend) return -1;
  g_input.begin_pump();
  int r = g_backend->pump(g_input);
  if (r != 0 || g_input.gone) {
    g_input.gone = true;
    g_input.release_all();
    return -1;
  }
  entry_route_events();
  return 0;
}

int window_is_active() { return g_input.active ? 1 : 0; }
int is_windowed() { return g_cfg.windowed ? 1 : 0; }

int flush_typed_chars() {
  g_input.entry.clear();
  return 0;
}

int key_state(int code) {
  if (code <= 0 || code >= KIT_KEY_COUNT) return 0;
  return g_input.keys[code] ? 1 : 0;
}

int any_input_state(int mask) {
  if (!g_backend || g_input.gone) return 1;
  int result = 0;
  if (mask & 1) {
    for (int i = 1; i < KIT_KEY_COUNT; ++i) {
      if (!g_input.keys[i] || i == DIK_CAPITAL || i == DIK_KANA || i == DIK_KANJI) continue;
      result |= 1;
      break;
    }
  }
  if ((mask & 4) && g_input.mouse_buttons && g_input.mouse_inside && g_input.active) result |= 4;
  return result;
}

namespace {
// What was pressed during the last pump (the input-state mask bits), even if
// it was released again within it.
int pressed_in_last_pump() {
  int result = 0;
  for (int i = 1; i < KIT_KEY_COUNT; ++i)
    if (g_input.pressed_this_pump[i] && i != DIK_CAPITAL && i != DIK_KANA && i != DIK_KANJI) {
      result |= 1;
      break;
    }
  if (g_input.mouse_pressed_this_pump && g_input.mouse_inside && g_input.active) result |= 4;
  return result;
}
}  // namespace

int wait_for_press() {
  // First the keys and buttons held from before are let go; a new press that
  // comes meanwhile counts, a quick tap within one pump as well.
  for (;;) {
    if (pump_messages() != 0) return 0;
    if (int v = pressed_in_last_pump()) return v;
    if (any_input_state(7) == 0) break;
    sleep_ms(1);
  }
  for (;;) {
    if (pump_messages() != 0) return 0;
    int v = any_input_state(7);
    if (v) return v;
    sleep_ms(1);
  }
}

int read_mouse_buttons() { return g_input.mouse_buttons; }

int read_mouse_position(int* x, int* y) {
  if (x) *x = g_input.mouse_x;
  if (y) *y = g_input.mouse_y;
  return 0;
}

int read_wheel_notches(int reset) {
  int n = g_input.wheel_delta / 120;  // truncates toward zero
  if (reset) g_input.wheel_delta -= n * 120;
  return n;
}

// ---- timing and chance ------------------------------------------------------

int wait_ms(int ms) {
  if (!g_backend) return -1;
  if (g_input.gone) return -1;
  if (ms <= 0) return 0;
  if (g_backend->virtual_time()) {
    g_backend->sleep_ms(ms);
    return 0;
  }
  int64_t end = g_backend->now_us() + int64_t(ms) * 1000;
  while (g_backend->now_us() < end - 4000) {
    g_backend->sleep_ms(1);
    if (pump_messages() != 0) return -1;
  }
  while (g_backend->now_us() < end) {
  }
  return 0;
}

int sleep_ms(int ms) {
  if (g_backend && ms > 0) g_backend->sleep_ms(ms);
  return 0;
}

int64_t kit_now_ms() { return g_backend ? g_backend->now_us() / 1000 : 0; }

int rand_upto(int max) {
  // Every call takes one output of the generator, max 0 included, so the
  // sequence of later draws never depends on the ranges asked for.
  uint64_t r = g_rng();
  if (max <= 0) return 0;
  uint64_t v = r * (static_cast<uint64_t>(max) + 1);
  return static_cast<int>(v >> 32);
}

void rand_seed(uint32_t seed) {
  g_rng.reseed(seed);
  g_seed_set = true;
}
