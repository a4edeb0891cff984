// The road races on a course, the New-Year qualifier (yosen01) and the student
// half marathon (half03): one implementation driven by a descriptor, simulated
// 100 m by 100 m on the relay engine's machinery with the road race's own row.
#pragma once

#include <cstdint>

#include "world/records.h"

struct univ_road_desc {
  const char* stem;          // course stem and history folder
  int kind;                  // race_history kind: URACE_YOSEN01, URACE_HALF03
  int team_scoring;          // 1: the universities' ten leading runners in each row
  int team_size;             // entrants of each university in the race (0: any)
  int compact_slots;         // runner slots of a compact last.dat (-1: always the full form)
  int stars;                 // 1: the log banner is 43 "★", else 47 "*"
  const char* result_line;   // runner log line
  const char* heading;       // chronicle heading "大学 正月駅伝予選  (%s %s)"
  const char* fame_path;     // fame table (nullptr: none)
  const char* fame_fail;
};
extern const univ_road_desc road_yosen01;
extern const univ_road_desc road_half03;

// ---- the computation (the race routine, the tests and the benchmark) ---------------------
// Team set-up of the qualifier: race_total 0 for the universities in it, else
// 360001; every row time 360001.
void road_race_team_setup(const univ_road_desc& d);
// Stage set-up of stage k: work fields, base speeds, the runners of the stage.
void road_race_stage_setup(const univ_road_desc& d, int k);
// A running runner's own time over row r of stage k into his row_time: slope,
// loads, weather (logged), solo, fade repayment, tenacity and spurt; altitude
// is the climb before the row in hundreds of metres.
void road_race_own_row_time(senshu_univ_rec& s, int k, int r, double altitude);
// One 100 m row of stage k: row times, order, packs, draws, commit, and the
// qualifier's scoring of the row.
void road_race_row(const univ_road_desc& d, int k, int r);
// The individual order, places and record steps after stage k.
void road_race_stage_results(const univ_road_desc& d, int k);
// Every stage set-up, row and stage result without display (tests, benchmark).
void road_race_compute_all(const univ_road_desc& d);
// The race start check: every runner entered runs a stage of the course and
// belongs to a university in the race; with a team size, each university in
// the race has exactly that many. False with a message in msg.
bool road_race_check_entries(const univ_road_desc& d, char* msg, int msg_size);

void univ_road_race(const univ_road_desc& d);

// The pages shown after the race.
void half03_result_draw();
// The qualifier's live view at replay_time: the view arrays at time t (positions,
// places, the finished universities), one frame drawn and presented, and the key
// loop that shows the race until the event ends or the program must end.
void yosen01_view_state(double t);
void yosen01_view();
void yosen01_playback();
