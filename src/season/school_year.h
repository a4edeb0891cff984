// The school year: the turnover of 25 March with graduates, enrolment,
// entrant lotteries, both recruiting events and the new runners' logs; the
// year-end finances of 15 January with the finance screen; the summer camp of
// 5 August. The three entry points the turn calls are declared in
// event_routines.h (school_year_turnover, year_end_finances, summer_camp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/records.h"

// ---- the turnover ------------------------------------------------------------------

// Graduates archive: one record per graduating university runner.
constexpr const char* R_DAT = "data/r/r.dat";
constexpr size_t R_DAT_RECORD = sizeof(senshu_univ_rec) + sizeof(senshu_koukou_rec) + sizeof(int32_t);
static_assert(R_DAT_RECORD == 72540);

// Working values of the turnover.
extern int32_t recruit_univ_meisei[UNIV_COUNT];
extern int32_t entrant_base_power[SENSHU_UNIV_COUNT];
extern int32_t limit_chance_flag[SENSHU_UNIV_COUNT];
extern int32_t saved_shown_univ;
extern int32_t saved_shown_koukou;
// Files of the last turnover that could not be written (the archive, the log
// resets and copies); the first one is named on a single message page.
extern int32_t turnover_file_failures;
// 1 when the last turnover stopped on a failed check: the player is back at
// the MENU, the date not advanced, and the game can be saved.
extern int32_t turnover_stopped;

// The pieces of the turnover, in their order (exposed for tests).
// Fame bump of the player's high school; false when the window went away.
bool turnover_fame_bump();
// Appends the 4th-years to the graduates archive; false when it failed.
bool turnover_archive_graduates();
// Enrolment of the 400 fastest graduates and the university lottery.
void turnover_univ_entrants();
// Growth power, limit draws, top entrants, tenacity and spurt of the entrants.
void turnover_entrant_abilities();
// New high-school first-years and their school lottery.
void turnover_koukou_entrants();
// Names of the new first-years from the name parts.
void turnover_koukou_names();
// Restarts the logs of every new runner; false when the window went away.
bool turnover_runner_logs();

// ---- recruiting ----------------------------------------------------------------------

// Shared state of both recruiting events and the offers page.
extern int32_t recruit_sort_key;
extern int32_t recruit_page;
extern int32_t recruit_talks_max;
extern int32_t recruit_talks_used;
extern int32_t recruit_talk_count[SENSHU_KOUKOU_COUNT];
extern int32_t recruit_won[SENSHU_KOUKOU_COUNT];
extern int32_t recruit_row_runner[20];
extern int32_t recruit_row_school[20];
extern int32_t recruit_shift_school;
extern int32_t offer_list[8705];
constexpr int RECRUIT_LIST_COUNT = 8705;
constexpr int RECRUIT_PAGES = 436;

// The negotiation chance: success when draw(own + other - 1) >= other.
// `certain` marks a runner nobody drew (100 % whatever the fames).
struct recruit_chance {
  int64_t own, other;
  bool certain;
  int percent() const;  // own x 100 / (own + other); 0 when the total is 0
  bool draw() const;    // never succeeds with a total of 0
};
// The university chance of graduate h (in_list: the list's view, where a
// runner allotted to the player's university shows 100 %).
recruit_chance univ_recruit_chance(int koukou_runner, bool in_list);
// The high-school chance of first-year h.
recruit_chance koukou_recruit_chance(int koukou_runner, bool in_list);

// Builds koukou_sort_ids for the university list from recruit_sort_key.
void univ_recruit_build_list();
void koukou_recruit_build_list();

// The university recruiting event (graduates); false when game_mode became 1.
bool univ_recruit_event();
void univ_recruit_draw();
// The offers page after a won negotiation.
void univ_recruit_offers_draw();
// Gives up offer c for won runner w (the exchange and the replacement draw).
void univ_recruit_exchange(int given_up, int won);
// The runner card and the school card.
void univ_recruit_senshu_card_draw();
void univ_recruit_senshu_card_view();
void univ_recruit_koukou_card_draw();
void univ_recruit_koukou_card_view();

// The high-school recruiting event (new first-years); false when game_mode became 1.
bool koukou_recruit_event();
void koukou_recruit_negotiation();
void koukou_recruit_cancel_offer();

// After a number or text entry ended with Enter: until that Enter is
// released. False (game_mode 1) when the window went away.
bool school_year_enter_up();

// ---- year-end finances ----------------------------------------------------------------

void finance_screen_draw();
// The finance screen's loop (after its first drawing), until 進む or Enter.
void finance_screen();
void facility_buy_screen(int row);
void facility_dispose_screen(int row);
// Remaining years of a facility row for a university (<= 0: expired):
// bought_year + yuukou_nensuu - game_year, held within int32_t.
int32_t facility_years_left(int row, int univ);
// The first of facility rows first..last that the university owns; -1 when none.
int facility_first_owned(int first, int last, int univ);
// The 三冠 count: consecutive editions from the latest in which u won all three.
int triple_crown_count(int univ);

// ---- summer camp -----------------------------------------------------------------------

// Shared state of the university roster lists.
void summer_camp_roster_draw();
