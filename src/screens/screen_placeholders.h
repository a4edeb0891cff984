// PLACEHOLDERS for the pages the runner screen opens that are not built yet:
// the roster lists, the high-school-era card and the sandbox ability editor.
// Each keeps the contract its caller relies on and is replaced by the real
// routine under the name without the suffix.
#pragma once

#include <cstdint>

// The roster list of shown_koukou: a page that returns on "戻る" (0, 18) or
// when the window goes away. (The university roster's stand-in is the new
// game's univ_roster_view_placeholder.)
void koukou_roster_view_placeholder();
// The high-school-era card of shown_senshu_univ: draws a page with "戻る" at
// (10, 30) and presents it (the caller waits for the click).
void senshu_koukou_card_draw_placeholder();
// The sandbox editors of the shown runner: a page that returns on any key.
void sandbox_edit_koukou_runner_placeholder();
void sandbox_edit_univ_runner_placeholder();
