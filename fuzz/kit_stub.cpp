// The few kit operations the world code calls, without a window, for the fuzz
// build (the kit itself is compiled for CP932 text, which clang cannot do):
// drawing does nothing, messages pump, a wait for a key returns at once.
#include <cstdint>

#include "frame/input.h"
#include "kit/headless.h"
#include "kit/kit.h"

int kit_start() { return 0; }
int kit_end() { return 0; }
int clear_frame() { return 0; }
int present_frame() { return 0; }
int pack_color(int r, int g, int b) { return (r << 16) | (g << 8) | b; }
int color_text() { return pack_color(200, 200, 200); }
int color_error() { return pack_color(255, 0, 0); }
int put_text(int, int, const char*, int, int, int, int) { return 0; }
int put_text_fmt(int, int, int, int, const char*, ...) { return 0; }
int pump_messages() { return 0; }
int wait_for_press() { return 1; }

namespace {
uint32_t g_state = 1;
}
void rand_seed(uint32_t seed) { g_state = seed ? seed : 1; }
int rand_upto(int max) {
  g_state ^= g_state << 13;
  g_state ^= g_state >> 17;
  g_state ^= g_state << 5;
  return max <= 0 ? 0 : static_cast<int>((static_cast<uint64_t>(g_state) * (max + 1ull)) >> 32);
}

int model_diffuse(int, int, kit_fcolor) { return 0; }
int model_specular(int, int, kit_fcolor) { return 0; }
int model_ambient(int, int, kit_fcolor) { return 0; }
kit_fcolor float_color(float r, float g, float b, float a) { return kit_fcolor{r, g, b, a}; }

namespace kit_headless {
void use(bool) {}
void reset() {}
void record_frames(size_t) {}
void wait_pumps(int) {}
// The scripted new game of the test helpers is never run by a fuzzer.
void key(int) {}
void click(int, int, int) {}
void click_text(const char*, int) {}
void type(const char*) {}
void wait_text(const char*) {}
void set_guard(uint64_t, int64_t) {}
}  // namespace kit_headless
