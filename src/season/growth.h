// Growth of the runners, one training turn at a time, and the standings of
// the high schools.
#pragma once

#include <cstdint>

// Special trainings (tokkun_type).
enum tokkun_kind : int32_t {
  tokkun_none = 0,
  tokkun_uphill = 1,
  tokkun_downhill = 2,
  tokkun_solo = 3,
  tokkun_temper = 4,
  tokkun_charisma = 5,
  tokkun_wind = 6,
  tokkun_heat = 7,
  tokkun_cold = 8,
  tokkun_stability = 9,
  tokkun_recovery = 10,
};

// The aptitude a university runner drifts to from g for the training target.
int32_t aptitude_drift(int32_t g, int32_t target);

// One turn of training of one university runner.
void senshu_univ_growth(int univ_runner);
// One growth attempt of one high-school runner.
void senshu_koukou_growth(int koukou_runner);
// Fame ranks and top-seven averages and ranks of every high school.
void koukou_rankings_update();
