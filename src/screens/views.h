// Read-only views of the MENU and the runner screen: the graduates browser
// (卒業生表示) over the graduates archive, the weather history (過去天候確認)
// over the weather log, and the high-school card of a university runner's
// high-school years.
#pragma once

#include <cstdint>

// ---- graduates browser --------------------------------------------------------
// The browser loop: until "戻る(ENTER)＞＞", Enter, Escape at the year question
// or the window going away. Selection state: graduates_univ, graduates_year,
// graduates_selected and the runner screen's university-list half.
void graduates_view();
// Searches "data/r/r.dat" for the first ten graduates of graduates_univ in
// graduates_year and draws the whole page (the list of those found and the
// card of the selected one; the frame alone when none were found, with a
// message when the archive is damaged). Sets
// game_mode 1 when the window went away meanwhile.
void graduates_draw();
// Growth patterns of the graduates found by the last search (archive order).
extern int32_t graduates_pattern[10];
// True when the last search found ten graduates.
bool graduates_page_full();
// The graduates the last search found (0..10; 0 for a damaged archive): the first ones of
// graduate_view_buf / graduate_view_koukou_buf, listed on the page.
int graduates_found();

// ---- weather history ----------------------------------------------------------
// Asks a date and shows that turn's weather and wind from "data/tenki/tenki.dat";
// returns on "戻る(ENTER)＞＞", Enter or when the window goes away.
void tenki_history_view();

// ---- high-school card -----------------------------------------------------------
// Each clears the frame, draws the card with "戻る" at (10, 30) and presents it
// once; the caller keeps it up until that label, box (10, 30)-(90, 46), is clicked.
// The high-school record of shown_senshu_univ (senshu_univ_koukou_era_table).
void senshu_koukou_card_draw();
// The high-school record of the graduate selected in the graduates browser.
void graduate_koukou_card_draw();
