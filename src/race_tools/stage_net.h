// The stage-time predictor of the New-Year relay: a 35-256-1 network with
// rectified hidden units, evaluated in one fixed order so that every build
// gives the same bits (this file's unit is compiled with -ffp-contract=off).
// The weights are trained by tools/gen_stage_net on races of the real engine
// and committed as stage_net_weights.inc (docs/stage_net.md).
#pragma once

#include <cstdint>

#include "world/records.h"

constexpr int STAGE_NET_INPUTS = 35;
constexpr int STAGE_NET_HIDDEN = 256;
constexpr int STAGE_NET_W2 = STAGE_NET_INPUTS * STAGE_NET_HIDDEN;  // 8960
constexpr int STAGE_NET_B1 = STAGE_NET_W2 + STAGE_NET_HIDDEN;      // 9216
constexpr int STAGE_NET_B2 = STAGE_NET_B1 + STAGE_NET_HIDDEN;      // 9472
constexpr int STAGE_NET_SIZE = STAGE_NET_B2 + 1;                   // 9473
constexpr int STAGE_NET_STAGES = 10;

// W1 (unit i, input k at 35 i + k), W2, b1, b2; filled once at start-up.
extern double stage_net_weights[STAGE_NET_SIZE];
// Working storage of the last evaluation (no caller reads it).
extern double stage_net_input[STAGE_NET_INPUTS];
extern double stage_net_hidden[STAGE_NET_HIDDEN];
extern double stage_net_output;

// The committed values, in index order.
extern const double stage_net_committed[STAGE_NET_SIZE];

// Copies the committed values into stage_net_weights.
void init_stage_time_predictor_weights();

// The 35 inputs of runner r on a 0-based stage under the given weather and
// wind; a stage, weather or wind out of range sets none of its one-hot inputs.
void stage_net_inputs(const senshu_univ_rec& r, int stage, int weather, int wind, double* x);
// The raw output y of a weight set for inputs x (the time is 3000 y + 3000);
// hidden (256) receives the activations when not null.
double stage_net_eval(const double* weights, const double* x, double* hidden);

// Predicted seconds of runner 0..1599 on a 0-based stage under the current
// weather and wind (any runner: callers filter). Not rounded, not clamped.
double ai_predict_stage_time(int runner, int stage);
