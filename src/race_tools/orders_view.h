// The New-Year relay's orders check page (指示内容一覧) of one university and
// the two help pages of the pre-race pages. Modal: each draws once and returns
// when its "戻る" is clicked (or the window goes: game_mode 1).
#pragma once

void ekiden_orders_view(int univ);
void ekiden_orders_help();
void head_coach_call_help();
