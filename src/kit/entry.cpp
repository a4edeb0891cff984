// Number and text entry drawn by the kit over the current page.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/cp932.h"
#include "kit/kit.h"
#include "kit/render/display_list.h"

namespace kit {
namespace {

// Handles are indices into g_fields, and field() turns any handle outside 0..255, or one naming a
// dead slot, into nullptr.
constexpr int kMaxFields = 256;

// status is 0 while typing, 1 after Enter and 2 after Escape (only when cancel is set). max_bytes
// counts bytes, so a 2-byte character uses two.
struct Field {
  bool alive = false;
  int max_bytes = 0;
  bool cancel = true;
  bool single_only = false, digits_only = false, double_only = false;
  std::string text;
  int status = 0;
};

// The pool is never resized. A freed slot is reset to a default Field, and text_field_new hands
// out the lowest slot that is not alive.
std::vector<Field> g_fields(kMaxFields);
int g_focus = -1;
bool g_modal = false;  // a number or text prompt is open

Field* field(int h) {
  if (h < 0 || h >= kMaxFields || !g_fields[size_t(h)].alive) return nullptr;
  return &g_fields[size_t(h)];
}

// The input method takes the keys only while a prompt or a focused field is typing.
void update_text_input() {
  Backend* b = active_backend();
  if (!b) return;
  bool typing = g_modal;
  if (g_focus >= 0 && g_focus < kMaxFields) {
    const Field& f = g_fields[size_t(g_focus)];
    typing = typing || (f.alive && f.status == 0);
  }
  b->text_input(typing);
}

// Removes the last character (never half of a 2-byte one).
void erase_last(std::string& s) {
  // The walk starts from the front because a trail byte can look like a lead byte. For example,
  // with 'a' then a 2-byte character: i goes 0, 1, 3, last ends at 1, and the string is cut to 1
  // byte.
  size_t i = 0, last = 0;
  while (i < s.size()) {
    last = i;
    i += static_cast<size_t>(cp932_char_len(s.c_str() + i));
  }
  s.resize(s.empty() ? 0 : last);
}

bool accepts(const Field& f, const std::string& ch) {
  if (ch.empty()) return false;
  // With a 4-byte limit and 3 bytes typed, a 2-byte character (5 in all) is refused whole.
  if (f.text.size() + ch.size() > static_cast<size_t>(f.max_bytes)) return false;  // never split the limit
  unsigned char c = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1 && c < 0x20) return false;
  if (f.single_only && ch.size() != 1) return false;
  if (f.double_only && ch.size() != 2) return false;
  // '-' is accepted at any position; prompt_number's parse rejects a misplaced one and asks again.
  if (f.digits_only && !(ch.size() == 1 && ((c >= '0' && c <= '9') || c == '-'))) return false;
  return true;
}

// Applies queued entry events to a field; returns when it ended or the queue is empty.
void feed(Field& f) {
  InputState& in = input();
  // The loop stops at the event that ends the field, so later events stay queued.
  while (!in.entry.empty() && f.status == 0) {
    EntryEvent ev = std::move(in.entry.front());
    in.entry.pop_front();
    if (ev.key == DIK_RETURN || ev.key == DIK_NUMPADENTER) {
      f.status = 1;
    } else if (ev.key == DIK_ESCAPE) {
      // Escape on a field that cannot be cancelled is consumed and does nothing.
      if (f.cancel) f.status = 2;
    } else if (ev.key == DIK_BACK) {
      erase_last(f.text);
    } else if (ev.key == 0 && accepts(f, ev.bytes)) {
      f.text += ev.bytes;
    }
  }
}

void draw_field_text(int x, int y, const std::string& text, const std::string& composing, bool cursor) {
  int white = pack_color(255, 255, 255);
  int w = text_width(text.c_str(), -1);
  int cw = text_width(composing.c_str(), -1);
  // The box grows with the text and the composition; the 12 spare pixels hold the 2-pixel cursor.
  paint_rect(x - 2, y - 2, x + w + cw + 12, y + 18, pack_color(0, 0, 0), 1);
  paint_rect(x - 2, y - 2, x + w + cw + 12, y + 18, pack_color(120, 120, 120), 0);
  put_text_default(x, y, text.c_str(), white);
  if (!composing.empty()) {
    put_text_default(x + w, y, composing.c_str(), pack_color(255, 255, 0));
    paint_line(x + w, y + 16, x + w + cw, y + 16, pack_color(255, 255, 0));
  }
  if (cursor) paint_rect(x + w + cw, y, x + w + cw + 2, y + 16, white, 1);
}

// One modal entry on a temporary field: 1 Enter, 2 Escape, -1 window gone.
int run_modal(int x, int y, Field& f) {
  DisplayList& dl = display_list();
  // Each frame cuts the display list back to this mark, so the page drawn before the prompt stays
  // and the prompt leaves no commands behind.
  size_t mark = dl.cmds.size();
  flush_typed_chars();
  g_modal = true;
  update_text_input();
  if (Backend* b = active_backend()) b->text_input_at(x, y + 18);
  int result = -1;
  for (;;) {
    display_list_truncate(mark);
    draw_field_text(x, y, f.text, input().composition, true);
    present_frame();
    // A nonzero pump ends the prompt with result still -1.
    if (pump_messages() != 0) break;
    feed(f);
    if (f.status != 0) {
      result = f.status;
      break;
    }
    sleep_ms(1);
  }
  display_list_truncate(mark);
  g_modal = false;
  update_text_input();
  return result;
}

}  // namespace

void entry_route_events() {
  Field* f = field(g_focus);
  // Only a focused field that is still typing takes events. When it ends, the input method is
  // updated at once.
  if (f && f->status == 0) {
    feed(*f);
    if (f->status != 0) update_text_input();
  }
}

void entry_shutdown() {
  for (Field& f : g_fields) f = Field{};
  g_focus = -1;
  g_modal = false;
}

}  // namespace kit

using namespace kit;

int prompt_number(int x, int y, int max, int min, int cancel_allowed, int* how) {
  char a[16], b[16];
  std::snprintf(a, sizeof a, "%d", max);
  std::snprintf(b, sizeof b, "%d", min);
  // The limit is the longer decimal text of max or min, plus one. For example, max 100 and min -5
  // give "100" and "-5", so 3+1 = 4 bytes.
  int limit = static_cast<int>(std::max(std::strlen(a), std::strlen(b))) + 1;
  Field f;
  f.alive = true;
  f.max_bytes = limit;
  f.cancel = cancel_allowed != 0;
  f.digits_only = true;
  auto end = [&](int outcome, int value) {
    if (how) *how = outcome;
    return value;
  };
  // Cancelling returns max+1 and a lost window returns min-1. Both lie outside the range, so a
  // caller without `how` can still tell them apart.
  if (!active_backend()) return end(ENTRY_GONE, min - 1);
  for (;;) {
    int r = run_modal(x, y, f);
    if (r == 2) return end(ENTRY_CANCELLED, max + 1);
    if (r != 1) return end(ENTRY_GONE, min - 1);
    char* stop = nullptr;
    // stop must reach the NUL, so text that is only "-" or has trailing characters is refused.
    long v = f.text.empty() ? 0 : std::strtol(f.text.c_str(), &stop, 10);
    if (!f.text.empty() && stop && *stop == '\0' && v >= min && v <= max) return end(ENTRY_ENTERED, int(v));
    // A refused number clears the field and opens another modal round.
    f.text.clear();  // out of range or not a number: ask again
    f.status = 0;
  }
}

int prompt_text(int x, int y, int max_bytes, char* buffer, int cancel_allowed) {
  if (!buffer || max_bytes <= 0 || !active_backend()) return -1;
  Field f;
  f.alive = true;
  f.max_bytes = max_bytes;
  f.cancel = cancel_allowed != 0;
  int r = run_modal(x, y, f);
  if (r == 1) {
    // buffer must hold max_bytes+1 bytes for the text and its NUL.
    std::memcpy(buffer, f.text.c_str(), f.text.size() + 1);
    return 1;
  }
  return r == 2 ? 2 : -1;
}

int text_field_new(int max_bytes, int cancel_allowed, int single_byte_only, int digits_only, int double_byte_only,
                   int) {
  if (max_bytes <= 0) return -1;
  for (int i = 0; i < kMaxFields; ++i) {
    Field& f = g_fields[size_t(i)];
    if (f.alive) continue;
    f = Field{};
    f.alive = true;
    f.max_bytes = max_bytes;
    f.cancel = cancel_allowed != 0;
    f.single_only = single_byte_only != 0;
    f.digits_only = digits_only != 0;
    f.double_only = double_byte_only != 0;
    return i;
  }
  return -1;
}

int text_field_focus(int h) {
  if (!field(h)) return -1;
  g_focus = h;
  flush_typed_chars();
  update_text_input();
  return 0;
}

int text_field_preset(const char* text, int h) {
  Field* f = field(h);
  if (!f || !text) return -1;
  // The preset is cut at a character boundary within max_bytes; status is left as it is.
  f->text.assign(text, cp932_cut_length(text, static_cast<size_t>(f->max_bytes)));
  return 0;
}

int text_field_status(int h) {
  Field* f = field(h);
  if (!f) return -1;
  // Once input().gone is set, every live field reports -1.
  if (input().gone) return -1;
  return f->status;
}

int text_field_draw(int x, int y, int h, int) {
  Field* f = field(h);
  if (!f) return -1;
  // Only the focused field shows the composition, and it shows the cursor only while still typing.
  draw_field_text(x, y, f->text, g_focus == h ? input().composition : std::string(), g_focus == h && f->status == 0);
  if (g_focus == h)
    if (Backend* b = active_backend()) b->text_input_at(x, y + 18);  // the candidate list below the field
  return 0;
}

int ime_mode_draw(int x, int y) {
  // The mode shown depends only on whether a composition is in progress.
  const char* mode = input().composition.empty() ? "入力モード：直接入力" : "入力モード：日本語変換中";
  put_text_default(x, y, mode, pack_color(200, 200, 200));
  return 0;
}

int text_field_read(char* buffer, int h) {
  Field* f = field(h);
  if (!f || !buffer) return -1;
  // buffer needs the text's length plus one byte.
  std::memcpy(buffer, f->text.c_str(), f->text.size() + 1);
  return 0;
}

int text_field_free(int h) {
  Field* f = field(h);
  if (!f) return -1;
  *f = Field{};
  // Freeing the focused field leaves no focus.
  if (g_focus == h) g_focus = -1;
  update_text_input();
  return 0;
}
