// First values of a runner record: a new university runner, a new high-school
// runner, and the enrolment of a graduating high-school runner into a
// university place. None of them sets the runner's identity (running id,
// name, school, grade) except the enrolment, which takes the name. And what
// the new game and the school-year turnover share to give the first-years
// their names and schools: the name join and the entrant allotment.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/records.h"

// The limit curve of aptitude b: trunc(0.0333 b b - 114.25 b + offset), b b exact.
int64_t limit_curve(int64_t b, double offset);

void senshu_univ_init(int univ_runner);
void senshu_koukou_init(int koukou_runner);
void senshu_univ_from_koukou(int univ_runner, int koukou_runner);

// ---- names and the entrant allotment ------------------------------------------------
// Joins a family and a given name part into a runner's name: family, one
// space, given, cut at a character boundary within 12 bytes, NUL-padded.
void join_runner_name(char (&name)[NAME_LEN], const char* family, const char* given);

// The high-school entrant lottery's work arrays.
extern int32_t recruit_koukou_meisei[KOUKOU_COUNT];
extern int32_t koukou_allot_count[KOUKOU_COUNT];
extern int32_t koukou_allot_weight[KOUKOU_COUNT];
extern int32_t koukou_entrant_count[KOUKOU_COUNT];

// One lottery draw among n teams: weight[t] >= 0, open[t] != 0 where the team
// still has a free place (a closed team must have weight 0). Draws in
// proportion to the weights; when every open weight is 0, uniformly among the
// open teams. Returns the team, or -1 when no team is open.
int entrant_allot_draw(const int64_t* weight, const unsigned char* open, int n, int64_t total);

// Uniform 0..max for a max that may pass the int range (0 for max <= 0);
// like rand_upto it always takes an output of the generator.
int64_t lottery_draw_upto(int64_t max);

// The allotment checks: false (and the message) when a count is wrong (400
// university first-years, ten each; 8705 high-school first-years, five each).
bool univ_entrant_allot_check(char* message, size_t message_size);
bool koukou_entrant_allot_check(char* message, size_t message_size);
