// The platform layer. Every picture, key, mouse read, wait, typed name or number
// and random number of the game goes through these free functions. The game
// never includes anything from the window system; the kit draws into its own
// 1024 x 768 framebuffer and either shows it in a window (SDL2) or keeps it for
// tests and the season runner (headless backend, see headless.h).
//
// Texts are NUL-terminated CP932 (Windows Shift-JIS) byte strings.
#pragma once

#include <cstdint>

#include "kit/keys.h"
#include "kit/kit_3d.h"

constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;

// ---- window and life cycle -------------------------------------------------
int set_screen_mode(int width, int height, int color_bits, int refresh_rate);
int set_window_title(const char* title);
int ChangeWindowMode(int windowed);
int set_close_button_closes(int closes);
int set_run_inactive(int run_inactive);
int set_cursor_shown(int shown);
int set_kit_log(int on);
int kit_start();
int set_draw_target(int target);  // -2: the back buffer (the only target)
int kit_end();

// ---- frame and 2D drawing ---------------------------------------------------
int clear_frame();
int present_frame();
int pack_color(int r, int g, int b);
int paint_rect(int x1, int y1, int x2, int y2, int color, int fill);  // right/bottom edge excluded
int paint_line(int x1, int y1, int x2, int y2, int color, int thickness = 1);
int paint_ellipse(int cx, int cy, int rx, int ry, int color, int fill, int thickness = 1);
int load_image(const char* path, int not_used = 0);
int show_image_file(int x, int y, const char* path, int transparent = 0);
int blit_mirrored(int x, int y, int image, int transparent);
int blit_image(int x, int y, int image, int transparent);
int release_handle(int handle);

// ---- fonts and text ---------------------------------------------------------
int CreateFontToHandle(const char* face, int size, int thickness, int font_type = -1,
                       int char_set = -1, int edge_size = -1, int italic = 0, int handle = -1);
int put_text(int x, int y, const char* text, int color, int font, int edge_color = 0,
             int vertical = 0);
int put_text_fmt(int x, int y, int color, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int put_text_default(int x, int y, const char* text, int color, int edge_color = 0);
int put_text_fmt_default(int x, int y, int color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int put_text_scaled(int x, int y, double scale_x, double scale_y, const char* text, int color,
                    int font, int edge_color = 0, int vertical = 0);
// Advance of a text in pixels: the font size per 2-byte character, half of it per 1-byte one.
int text_width(const char* text, int font);
int font_size(int font);  // size of a font handle (the default font: 16); -1 for a bad handle

// ---- messages and input -----------------------------------------------------
int pump_messages();  // 0 keep running, -1 the window is gone
int window_is_active();
int is_windowed();
int flush_typed_chars();
int key_state(int code);
int any_input_state(int mask);
int wait_for_press();
int read_mouse_buttons();
int read_mouse_position(int* x, int* y);
int read_wheel_notches(int reset);

// ---- text and number entry --------------------------------------------------
// How a modal entry ended.
enum kit_entry_end { ENTRY_TYPING = 0, ENTRY_ENTERED = 1, ENTRY_CANCELLED = 2, ENTRY_GONE = -1 };

// Returns the number on Enter, max + 1 on Escape (when cancelling is allowed),
// min - 1 on failure or when the window went away (never the half-typed number).
// `how`, when given, receives the kit_entry_end.
int prompt_number(int x, int y, int max, int min, int cancel_allowed, int* how = nullptr);
// 1 entered (text in buffer), 2 cancelled, -1 failure or window gone; only 1 stores.
int prompt_text(int x, int y, int max_bytes, char* buffer, int cancel_allowed);

int text_field_new(int max_bytes, int cancel_allowed, int single_byte_only = 0,
                   int digits_only = 0, int double_byte_only = 0, int new_lines = 0);
int text_field_focus(int field);
int text_field_preset(const char* text, int field);
int text_field_status(int field);  // 0 typing, 1 Enter, 2 Escape, -1 bad handle or window gone
int text_field_draw(int x, int y, int field, int with_candidates = 1);
int ime_mode_draw(int x, int y);
int text_field_read(char* buffer, int field);
int text_field_free(int field);

// ---- timing and chance ------------------------------------------------------
int wait_ms(int ms);
int sleep_ms(int ms);               // the 1 ms sleep of every loop (virtual when headless)
int64_t kit_now_ms();               // the kit's clock (virtual when headless)
int rand_upto(int max);             // uniform 0..max; max <= 0 gives 0; every call takes one draw
void rand_seed(uint32_t seed);      // tests and the season runner seed explicitly
