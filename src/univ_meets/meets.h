// The university meets: the closed-formula track meets and flat half
// marathons with the inter-college league, and the November qualifier. One
// implementation driven by a descriptor; the routine names the turn calls are
// thin entry points (season/event_routines.h).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "world/records.h"

// ---- the family descriptor -----------------------------------------------------------
enum meet_day : int { MEET_DAY_LEAGUE = 0, MEET_DAY_RESORT = 1, MEET_DAY_OTHER = 2 };

struct univ_meet_desc {
  int track;                            // UTRACK_5000 / 10000 / HALF: times, records, league block
  int32_t senshu_univ_rec::*flag;       // entry flag (1 = entered); nullptr: the qualifier's race entry
  int race_kind;                        // race_history kind of the qualifier (-1 for the meets)
  double curve_d, base_d;               // distance of the curve and of the base term (0: none)
  double tenacity_per_point;            // extra seconds a point of tenacity below 99
  double spurt_per_point;               // seconds a point of spurt (negative: faster)
  int fatigue_step[3];                  // by meet_day
  int league_month, league_day;         // 0: no league day
  int resort_month, resort_day;         // 0: no resort day
  int auto_fatigue[3];                  // automatic entry: fatigue limit by meet_day
  int32_t auto_target;                  // training target of the league day's automatic entry
  int auto_latest_first;                // 1: the open meet takes runners whose latest of this
                                        // distance is the oldest of the three
  const char* titles[3];                // list and result titles by meet_day
  const char* panel_titles[3];          // opening panel by meet_day
  const char* log_lines[3];             // runner log line by meet_day
  const char* league_heading;           // "大学 対校戦%d部5000m  (%s %s)"
  void (*course_page)();                // "コース紹介"
  void (*result_draw)();                // the result page
  // Entries on a predicted time (the qualifiers and the student half: flag nullptr).
  int team_size;                        // exact entrants of a university; 0: any number, with the fee
  int32_t univ_rec::*seed;              // its seeded universities are exempt (nullptr: no seeds)
  int32_t univ_rec::*in_race;           // 1 = the university runs (nullptr: not kept)
  int predict_tenacity;                 // 1: the tenacity term in the prediction
  int auto_max;                         // computer entrants of a university without a team size
  const char* road_stem;                // course the entry loads (nullptr: none)
  const char* list_title;               // "%d年11月駅伝の予選" with game_year + list_year_offset
  int list_year_offset;
  int footer_names;                     // 1: the footer names the entrants
  const char* count_refusal;            // the wrong team size
  const char* fee_refusal;              // funds short of the fee: funds, count
};
extern const univ_meet_desc meet_5000;
extern const univ_meet_desc meet_10000;
extern const univ_meet_desc meet_half;
extern const univ_meet_desc meet_yosen11;
// The entries of the two road races (their races are the road race family).
extern const univ_meet_desc entry_yosen01;
extern const univ_meet_desc entry_half03;

// Ids of the player's runners with a new personal best in the race just run, in
// id order, -1 in the empty slots.
extern int32_t new_best_list[40];

// ---- per-grade fields ---------------------------------------------------------------
// The league result and time of event `track` at the runner's grade; nullptr for
// a free slot (grade 0), which is never written.
int32_t* taikousen_result_slot(senshu_univ_rec& r, int track);
double* taikousen_time_slot(senshu_univ_rec& r, int track);
// The league result at the grade; -1 for a free slot.
int32_t taikousen_result_of(const senshu_univ_rec& r, int track);

// ---- the computation (the race routine, the tests and the benchmark) ---------------------
meet_day meet_day_of(const univ_meet_desc& m);
// True when the runner is entered in the meet.
bool meet_entered(const univ_meet_desc& m, const senshu_univ_rec& r);
// The race time of one runner (writes his base_speed).
double meet_time_of(const univ_meet_desc& m, senshu_univ_rec& r);
// The predicted time an entry on a predicted time ranks a runner by (the
// qualifiers and the student half); an injured runner gets NO_RACE_TIME_F.
double meet_entry_predicted_key(const univ_meet_desc& m, const senshu_univ_rec& r);
// Times of every entrant and the ranking of all 1600 in univ_sort_ids /
// univ_sort_keys (360001 for the others); returns the entrant count.
int meet_times_and_ranking(const univ_meet_desc& m);

// The record steps every university race runs on its entrants in finishing
// order (ids[0..n), times[0..n) in seconds): latest and best times with their
// dates and the stability draw (in id order), new_best_list, the all-time top
// ten, the all-time freshman record and the universities' records of `track`.
void univ_record_steps(int track, const int32_t* ids, const double* times, int n);

// Appends a block of lines for the player's university to the coach career and
// one for each university to its chronicle, pumping after each university
// file; false when the window went away (game_mode 1).
bool univ_chronicle_blocks(const std::function<void(int, std::vector<nenpyou_line>&)>& block);

// The four log lines of each runner with entered(r) whose log is written (in
// id order, with the progress page): banner, result_line(r), banner, blank;
// false when the window went away.
bool univ_runner_logs(const std::function<bool(const senshu_univ_rec&)>& entered, const char* banner,
                      const std::function<nenpyou_line(const senshu_univ_rec&)>& result_line);
// 43 "★" (the qualifiers) or 47 "*".
const char* log_banner(bool stars);
// A qualifier's chronicles: the relay chronicle (heading, the first `places`
// universities), then the coach career and every university's block (its place
// and runners in the individual order of univ_sort_ids, or its exemption);
// false when the window went away.
bool qualifier_chronicles(int kind, const char* heading, int places);
void qualifier_univ_block(int kind, const char* heading, int u, std::vector<nenpyou_line>& lines);
// The result loop: `draw` every pass until "イベント終了＞＞" or Enter; Up and
// Down turn result_page2; with a course page, its label at (800, 30) opens it.
void meet_result_loop(void (*draw)(), void (*course_page)());

// ---- the inter-college league ----------------------------------------------------------
// True when the league slots hold four divisions of ten.
bool league_divisions_valid();
// Division places and times of the entrants (finishing order in univ_sort_ids).
void league_division_places(const univ_meet_desc& m, int entrants);
// Points and fame (reset first on the season's first event).
void league_points(const univ_meet_desc& m, int entrants, bool first_event);
// The event's chronicles; false when the window went away (game_mode 1).
bool league_chronicles(const univ_meet_desc& m, int entrants);
// The end of the season: standings with draws, fame, hand-over, re-division,
// years, wins, bests and the season's chronicles; false when the window went away.
bool league_season_end();

// ---- the routines behind the entry points -------------------------------------------------
void univ_meet_race(const univ_meet_desc& m);
void univ_meet_entry(const univ_meet_desc& m);
// The qualifier's entry check at race start: every university in the race has
// exactly eight entrants and nobody else is entered; else a message in msg.
bool yosen11_check_entries(char* msg, int msg_size);

// The fee confirmation of the player's entry: count entrants at 1 each. An
// empty entry is always accepted; otherwise true and the fee paid when the
// funds cover it, else the refusal page (refusal_fmt with the funds and the
// count) and false.
bool entry_fee_confirmation(int count, const char* refusal_fmt);

// The result pages.
void univ_5000m_result_draw();
void univ_10000m_result_draw();
void univ_half_result_draw();
void yosen11_result_draw();
// The body of the November qualifier's result page (by result_page2: the
// universities' places, or the player's runners) over a pair of tables, the
// live ones or a previous edition's; `pb` marks a runner with "※PB".
void yosen11_result_body(const univ_rec* teams, const senshu_univ_rec* runners,
                         bool (*pb)(int id, const senshu_univ_rec& r));

// The entry lists.
void univ_5000m_entry_draw();
void univ_10000m_entry_draw();
void univ_half_entry_draw();
void yosen11_entry_draw();

// The course loader of the road races ("yosen01", "half03"): the relays'
// loader with the road races' messages; a course without a stage is refused.
// On failure: the message, game_mode 1, false.
bool road_course_load(const char* stem);

// Course pages (the track meets' are the view's: race_view/race_view.h).
void course_info_half_meet();
void course_info_yosen11();
// The course tables of the road races, of the loaded course and of the previous
// edition loaded, each with the race's line under the header; the page and its
// back wait, or the page alone (presented).
void course_info_yosen01();
void course_info_yosen01_draw();
void course_info_half03();
void course_info_half03_draw();
void course_info_last_yosen01();
void course_info_last_yosen01_draw();
void course_info_last_half03();
void course_info_last_half03_draw();

// The entry routines and lists of the road races.
void yosen01_entry_draw();
void half03_entry_draw();

// True when every university of the league slots starting at `division_slot`
// (GF_TAIKOUSEN_DIVISION or GF_TAIKOUSEN_LAST_DIVISION) is in a division 1..4
// and every division holds ten.
bool league_divisions_complete(int division_slot);
