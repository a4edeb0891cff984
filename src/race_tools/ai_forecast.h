// The New-Year relay's pre-race AI forecast (正月駅伝直前AI順位予想).
#pragma once

#include <cstdint>

// The page shown (0 overview, 1 stage page) and the x of the first stage
// block of the stage page; both kept for the life of the program.
extern int32_t ai_prediction_page;
extern int32_t ai_prediction_scroll_x;

// Shown by the turn between the New-Year entry and the race. Leaves game_mode
// unchanged to go on with the race; 10 after "＜＜戻る" (back to the entry);
// 1 when the window went away.
void ekiden_ai_prediction();
