// The runner time model: a runner's time over a distance from his two curve
// coefficients plus shared correction terms, and the grading of times and
// abilities into rank classes 0..5 (S..E, letters in ability_letters).
// Every function is pure except the recomputation passes at the end.
#pragma once

#include <cstdint>

#include "world/records.h"

// ---- correction terms ---------------------------------------------------------
double distance_base_time(double d);                 // distance-only base term
double tenacity_penalty(double d, int univ_runner);  // >= 0: loss beyond 15 km
double spurt_bonus(double d, int univ_runner);       // <= 0: gain; d is ignored
double spurt_step_factor();                          // -4.0, per row of the last 800 m
double koukou_time_correct(double a, double b);      // corrected high-school time

// The same terms from the values themselves (the functions above read the record).
double tenacity_penalty_for(double d, int32_t tenacity);
double spurt_bonus_for(int32_t spurt);

// ---- standard combinations -----------------------------------------------------
double raw_curve_time(const senshu_univ_rec& r, double d);
double raw_curve_time(const senshu_koukou_rec& r, double d);
double univ_theory_time(int univ_runner, double d);
double koukou_model_time(int koukou_runner, double d);
int32_t base_power_value(const senshu_univ_rec& r);  // 基本走力: smaller is faster
int32_t base_power_value(int univ_runner);
// 適性距離 in km, or -1 when the aptitude index is outside 0..250.
int32_t suited_distance(const senshu_univ_rec& r);
int32_t suited_distance(int univ_runner);
// trunc(curve_b x 10000) - 1450: the distance-aptitude index (距離適性).
int32_t distance_aptitude_index(double curve_b);

// Conversion toward zero to a 32-bit int, saturating outside its range (NaN gives 0).
int32_t trunc_i32(double v);

// ---- grading ----------------------------------------------------------------
// Class ladders on the integer value shown (strict less-than cut-offs).
int univ_speed_class(int32_t t1500);        // theory 1500 m seconds
int univ_stamina_class(int32_t t42195);     // theory marathon seconds
int koukou_1500_class(int32_t t);           // corrected 1500 m seconds
int koukou_10000_class(int32_t t);          // corrected 10000 m seconds
int base_power_class(int32_t d);            // base_power_value

int ability_rank(int32_t value);  // a trait 1..99: S from 97 ... E below 20
int senshu_univ_speed_rank(int univ_runner);
int senshu_univ_stamina_rank(int univ_runner);
int senshu_koukou_1500_rank(int koukou_runner);
int senshu_koukou_10000_rank(int koukou_runner);
int senshu_koukou_speed_rank_univ(int koukou_runner);    // raw 1500 m on the university scale
int senshu_koukou_stamina_rank_univ(int koukou_runner);  // raw 42195 m on the university scale
int base_power_rank(int univ_runner);
int base_power_rank_last_race(int univ_runner);  // on last_senshu_univ_table

// Letter of a class ("S".."E"); "E" for anything outside 0..5.
const char* rank_letter(int rank_class);

// ---- recomputation passes ---------------------------------------------------
// theory_times, then speed_rank and stamina_rank, of one university runner.
void senshu_univ_theory_update(int univ_runner);
// The same for all 1600 (free slots included).
void senshu_univ_theory_update_all();
// speed_rank and stamina_rank of every high-school runner on the high-school scale.
void senshu_koukou_rank_update_all();
// speed_rank and stamina_rank of one high-school runner on the university scale
// (the graduating runners before the university recruiting event).
void senshu_koukou_rank_update_univ_scale(int koukou_runner);
