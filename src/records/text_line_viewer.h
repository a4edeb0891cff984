// The scrolling viewers of the 113-byte text-line files (nenpyou_line): the
// coach career, the per-runner logs, the school chronologies, the relay and
// inter-college chronologies and the change history. Each keeps its read
// position in its own variable; nothing else changes.
#pragma once

#include <cstdint>

void coach_career_view();
void runner_chronology_view(int32_t runner_id, int32_t side);  // side 0 high school, 1 university
void univ_chronology_view();    // shown_univ
void koukou_chronology_view();  // shown_koukou
void ekiden_chronology_view(int32_t side);  // 0 high-school relays, 1 university relays
void intercollege_chronology_view();
void change_history_view();

// Read position of the change history (for the run only; a new game sets 0).
extern int32_t nenpyouichi_henkourireki;

// ---- the shared viewer, exposed for tests ----
struct text_line_viewer_desc {
  const char* path;    // game-relative
  const char* title;   // already formatted, CP932
  int title_x;         // 100, or 60 for the change history
  bool version_tags;   // "Ver%d.%02d" tags and no key hints
  int32_t* position;   // the member's read position
};
void text_line_viewer(const text_line_viewer_desc& d);
// The scrolling step: new position after adding `step` to p in a file of n
// lines (kept within 3 - n .. 0 in the direction of the step).
int32_t text_line_scroll(int32_t p, int32_t step, int32_t n);
