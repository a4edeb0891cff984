// The stage-time predictor network: inputs, evaluation and the committed weights.
#include "race_tools/stage_net.h"

#include <cstring>

#include "world/world.h"

// The weights that ai_predict_stage_time evaluates; they hold zeros until
// init_stage_time_predictor_weights copies the committed values in.
double stage_net_weights[STAGE_NET_SIZE];
double stage_net_input[STAGE_NET_INPUTS];
double stage_net_hidden[STAGE_NET_HIDDEN];
double stage_net_output;

// Filled from the included table in index order, which gives the layout W1, W2, b1, b2.
const double stage_net_committed[STAGE_NET_SIZE] = {
#include "race_tools/stage_net_weights.inc"
};

void init_stage_time_predictor_weights() {
  std::memcpy(stage_net_weights, stage_net_committed, sizeof stage_net_weights);
}

void stage_net_inputs(const senshu_univ_rec& r, int stage, int weather, int wind, double* x) {
  for (int k = 0; k < STAGE_NET_INPUTS; ++k) x[k] = 0.0;
  // Layout: stage one-hot in 0..9, weather in 10..14, wind in 15..19. For stage 2, weather 1 and
  // wind 4, inputs 2, 11 and 19 are set to 1.
  if (stage >= 0 && stage < 10) x[stage] = 1.0;
  if (weather >= 0 && weather < 5) x[10 + weather] = 1.0;
  if (wind >= 0 && wind < 5) x[15 + wind] = 1.0;
  // The aptitude b and the base power P as the base-power class forms them:
  // b^2 is a 32-bit product (wrapping like the original's int arithmetic).
  const int32_t b = trunc_i32(r.curve_b * 10000.0);
  const int32_t b2 = static_cast<int32_t>(static_cast<uint32_t>(b) * static_cast<uint32_t>(b));
  const double q = static_cast<double>(b2) * 0.0333 - static_cast<double>(b) * 114.25 + 98470.0;
  // Both terms are 32-bit values; their difference is taken in 64 bits, which can hold any such
  // difference.
  const int64_t p = static_cast<int64_t>(trunc_i32(r.curve_a * 1000000000.0)) - trunc_i32(q);
  x[20] = (static_cast<double>(p) + 1000.0) / 3000.0;
  // For example, an aptitude b of 1700 gives input 1.0 and 1450 gives 0.
  x[21] = (static_cast<double>(b) - 1450.0) / 250.0;
  x[22] = r.injured;
  x[23] = r.fatigue / 100.0;
  x[24] = r.condition / 100.0;
  // the traits 1..99 from input 25 on, each a hundredth
  static constexpr int32_t senshu_univ_rec::*traits[] = {
      &senshu_univ_rec::tenacity, &senshu_univ_rec::spurt,    &senshu_univ_rec::uphill,   &senshu_univ_rec::downhill,
      &senshu_univ_rec::solo,     &senshu_univ_rec::temper,   &senshu_univ_rec::charisma, &senshu_univ_rec::wind_res,
      &senshu_univ_rec::heat_res, &senshu_univ_rec::cold_res};
  for (int j = 0; j < 10; ++j) x[25 + j] = r.*traits[j] / 100.0;
}

double stage_net_eval(const double* w, const double* x, double* hidden) {
  double y = 0.0;
  for (int i = 0; i < STAGE_NET_HIDDEN; ++i) {
    // Hidden unit i reads weights 35 i through 35 i + 34.
    const double* row = w + STAGE_NET_INPUTS * i;
    double s = 0.0;
    for (int k = 0; k < STAGE_NET_INPUTS; ++k) s += row[k] * x[k];
    s += w[STAGE_NET_B1 + i];
    // A negative pre-activation contributes nothing to the output.
    const double h = s > 0.0 ? s : 0.0;
    if (hidden) hidden[i] = h;
    y += w[STAGE_NET_W2 + i] * h;
  }
  return y + w[STAGE_NET_B2];
}

double ai_predict_stage_time(int runner, int stage) {
  // An out-of-range runner returns at once and leaves the working storage of the last evaluation
  // unchanged.
  if (runner < 0 || runner >= SENSHU_UNIV_COUNT) return NO_RACE_TIME_F;
  stage_net_inputs(senshu_univ_table[runner], stage, weather_class, wind_class, stage_net_input);
  stage_net_output = stage_net_eval(stage_net_weights, stage_net_input, stage_net_hidden);
  // Maps the raw output to seconds: an output of 0.5 gives 4500 s.
  return 3000.0 * stage_net_output + 3000.0;
}
