// The university relays' member of the entry list: title, entry cell, the
// footer of the 20-row mode and the stage flip.
#include <cstdio>

#include "frame/input.h"
#include "kit/kit.h"
#include "race/entry_internal.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

namespace {

// ---- the relay's own parts of the list ----------------------------------------------------

void relay_title(const void* ctx) {
  const univ_relay_desc& d = *static_cast<const univ_relay_desc*>(ctx);
  put_text_fmt(0, 30, color_text(), font16, d.list_title, game_year);
}

void relay_entry_cell(const void* ctx, int id, int y) {
  const univ_relay_desc& d = *static_cast<const univ_relay_desc*>(ctx);
  const int32_t e = relay_entry(senshu_univ_table[id], d.kind);
  if (e == NOT_RUN)
    put_text(2, y, "不出場", color_link(), font16);
  else
    put_text_fmt(2, y, color_link(), font16, "%2d区", e + 1);
}

// The runner of each stage, "複数選択中" over a stage with more than one.
void relay_footer(const void* ctx) {
  const univ_relay_desc& d = *static_cast<const univ_relay_desc*>(ctx);
  const int grey = color_text();
  for (int j = 0; j < d.stages; ++j) {
    const int lx = j < 5 ? 10 + 200 * j : 10 + 200 * (j - 5);
    const int ly = j < 5 ? 700 : 740;
    put_text_fmt(lx, ly, grey, font16, "%d区", j + 1);
    int found = 0;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      const senshu_univ_rec& r = senshu_univ_table[i];
      if (r.univ_id != player_univ || relay_entry(r, d.kind) != j) continue;
      if (found == 0) {
        put_text_fmt(lx + 40, ly, grey, font16, "%s(%d)", r.name, r.grade);
      } else {
        paint_rect(lx + 40, ly, lx + 235, ly + 16, color_black(), 1);
        put_text(lx + 40, ly, "複数選択中", grey, font16);
      }
      ++found;
    }
  }
}

// Left: the next stage, after the last "不出場"; right: the other way round.
void relay_flip(const void* ctx, int id, int button) {
  const univ_relay_desc& d = *static_cast<const univ_relay_desc*>(ctx);
  senshu_univ_rec& r = senshu_univ_table[id];
  relay_set_entry(r, d.kind, entry_stage_step(relay_entry(r, d.kind), button));
}

}  // namespace

entry_list_member relay_list_member(const univ_relay_desc& d) {
  return {&d, d.list_button_x, d.kind == URACE_EKIDEN01 ? ai_predict_stage_time : nullptr, false, relay_title, relay_entry_cell, relay_footer, relay_flip};
}

void univ_entry_list_draw(const univ_relay_desc& d) { entry_list_draw(relay_list_member(d)); }

void ekiden10_entry_draw() { univ_entry_list_draw(relay_ekiden10); }
void ekiden11_entry_draw() { univ_entry_list_draw(relay_ekiden11); }
void ekiden01_entry_draw() { univ_entry_list_draw(relay_ekiden01); }
