// The entry list and the entry screens of the university relays: internal interface.
#pragma once

#include "univ_ekiden/relay.h"

struct entry_sort_label {
  int key, x1, y1, x2, y2;
};
// Click boxes of the 21 sort keys, by key.
const entry_sort_label* entry_sort_labels(int* count);

int entry_pitch();
int entry_row_count();
// Runner shown on a list row (-1: none).
int entry_row_runner(int row);

void univ_entry_list_draw(const univ_relay_desc& d);

enum entry_control_result { ENTRY_CONTROL_NONE, ENTRY_CONTROL_HANDLED, ENTRY_CONTROL_LEFT };
// Tests the list's controls in their order; LEFT when a runner's card was opened.
entry_control_result entry_list_controls(const univ_relay_desc& d);

// The check behind "大会へ進む＞＞": true when every stage has exactly one runner.
bool entry_validation(const univ_relay_desc& d);
