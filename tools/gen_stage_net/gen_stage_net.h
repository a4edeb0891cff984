// The trainer of the stage-time network: samples from races of the real
// engine, and a plain single-threaded Adam fit of the 35-256-1 network.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race_tools/stage_net.h"

struct stage_sample {
  double x[STAGE_NET_INPUTS];
  double seconds;  // run_time of the runner's stage
  int stage;
};

struct data_options {
  uint32_t seed = 0;
  int worlds = 0;       // new games, each aged by the season engine
  int snapshots = 0;    // race batches per world, evenly over its first season
  int races = 0;        // races per batch
};

// A small deterministic generator (splitmix64) for the trainer's own choices.
struct split_rng {
  uint64_t s;
  uint64_t next();
  int range(int lo, int hi);  // lo..hi inclusive
  double unit();               // [0, 1)
};

// Builds the worlds and runs the races; false (and a message on stderr) when
// the game folder or a new game could not be made.
bool collect_samples(const data_options& opt, std::vector<stage_sample>& out);

struct train_options {
  uint32_t seed = 0;
  int epochs = 0;
  int batch = 0;
  double rate = 0;
};

struct held_out_error {
  double mae[STAGE_NET_STAGES], rmse[STAGE_NET_STAGES];
  int count[STAGE_NET_STAGES];
  double mae_all, rmse_all;
  int count_all;
};

// Fits weights (9473, the game's layout) to the training samples.
void train_network(const train_options& opt, const std::vector<stage_sample>& train, double* weights);
held_out_error measure(const double* weights, const std::vector<stage_sample>& held);
