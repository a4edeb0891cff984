// The result sections of the news page: what the events of the previous
// turn left behind, drawn into the news page on the dates that follow them.
// Each returns false when the drawing must be abandoned (the window went
// away: game_mode is then 1).
//
// PLACEHOLDERS: the result sections are not built yet. Each stand-in draws
// the race day's weather (where the section has one) and a note; the real
// section replaces it under the name without the suffix.
#pragma once

#include <cstdint>

// University relays: univ_race_code 10 (15 October), 11 (15 November), 1 (15 January).
bool news_univ_relay_results_placeholder(int32_t univ_race_code);
// Inter-college league: interim standings (15, 25 May) and final standings (5 June).
bool news_league_interim_placeholder();
bool news_league_final_placeholder();
// Qualifiers: November (25 June), New-Year (25 October).
bool news_yosen11_result_placeholder();
bool news_yosen01_result_placeholder();
// High-school relays by koukou_ekiden_kind: 0 yosenkoukou (5 November),
// 1 ekidenkoukou (5 January), 2 tikutaikai (5 December), 3 ekidenima (25 March).
bool news_koukou_relay_results_placeholder(int32_t koukou_ekiden_kind);
