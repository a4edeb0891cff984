// The entry list of the university races: internal interface shared by the
// relays and the meets, each of which brings its own member of the list.
#pragma once

#include "race/race.h"

struct entry_sort_label {
  int key, x1, y1, x2, y2;
};
// Click boxes of the 21 sort keys, by key.
const entry_sort_label* entry_sort_labels(int* count);

int entry_pitch();
int entry_row_count();
// Runner shown on a list row (-1: none).
int entry_row_runner(int row);

// What one race's entry list draws and does of its own: the title, the entry
// column, the footer of the 20-row mode and the entry flip. Everything else
// (heads, sort, bands, rows, list controls) is the list's.
struct entry_list_member {
  const void* ctx;                                       // the race's descriptor
  int list_button_x;                                     // x of "40人表示へ" / "20人表示へ"
  // the New-Year relay's AI view and sort: the predicted time of a runner on a
  // stage; nullptr = no AI view
  double (*ai_time)(int runner, int stage);
  bool all_buttons;                                      // "全て出場" and "全て不出場"
  void (*draw_title)(const void* ctx);                   // the title at (0, 30)
  void (*draw_entry)(const void* ctx, int runner, int y);  // the entry cell at (2, y)
  void (*draw_footer)(const void* ctx);                  // 20-row mode only; after the sort
  void (*flip)(const void* ctx, int runner, int button); // entry box pressed (1 left, 2 right)
};

void entry_list_draw(const entry_list_member& m);

enum entry_control_result { ENTRY_CONTROL_NONE, ENTRY_CONTROL_HANDLED, ENTRY_CONTROL_LEFT };
// Tests the list's controls in their order; LEFT when a runner's card was opened.
entry_control_result entry_list_controls(const entry_list_member& m);
