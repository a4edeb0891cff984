// The New-Year relay's AI stage placement: the stage keys from the stage-time
// network and the exact search for the stage order with the smallest predicted
// total, shared by the player's AI stage assignment and the computer
// universities' AI placement.
//
// An order is a sequence of the stages; evaluating it lets each stage in turn
// take the first free runner of the university in its own key order, and sums
// the keys in that sequence. The search returns exactly what trying every
// order in lexicographic order and keeping only strict improvements gives.
#pragma once

#include <cstdint>

#include "world/records.h"

constexpr int AI_MAX_STAGES = 10;
constexpr long long AI_PROGRESS_STEP = 100000;

// Per stage, the key of every runner (360001: not of the university placed,
// injured or a free slot) and the ids in ascending key order (ties by id).
extern double ai_stage_times[AI_MAX_STAGES][SENSHU_UNIV_COUNT];
extern int32_t ai_stage_order[AI_MAX_STAGES][SENSHU_UNIV_COUNT];
// The stage a runner takes in the order being applied, -1 = none.
extern int32_t ai_runner_stage[SENSHU_UNIV_COUNT];

// Fills the keys and the key orders of stages 0..stages-1 for university univ
// from the network, pumping messages after each stage; false (game_mode 1)
// when the window went away.
bool ai_stage_keys(int univ, int stages);

struct ai_order_result {
  int order[AI_MAX_STAGES];  // the stages in the sequence they pick their runners
  double total;
  long long covered;  // orders covered: evaluated or left out by a bound
};
// Called each time the count of orders covered passes a multiple of
// AI_PROGRESS_STEP (with that multiple); false stops the search.
using ai_progress_fn = bool (*)(long long count, void* ctx);

// The best order of the stages 0..stages-1 (stages <= 10) for university univ
// over the keys already filled; false when the progress routine stopped it.
bool ai_best_order(int univ, int stages, ai_order_result& out, ai_progress_fn progress, void* ctx);

// Applies an order: each stage in turn takes the first free runner of the
// university (ai_runner_stage), whose New-Year stage entry is set to it.
void ai_apply_order(int univ, int stages, const int* order);

// The whole AI placement of one university: keys, the university's entries
// cleared, the search and the applied order. page(count) draws the progress
// page (count 0 before the search); false (game_mode 1) when the window went
// away. order_out receives the order applied.
bool ai_search_placement(int univ, void (*page)(long long count, void* ctx), void* ctx, int* order_out);

// Pumps the window's messages; false (game_mode 1) when the window went away.
bool ai_pump_ok();

// The computer universities' AI placement in the New-Year entry, with its
// progress pages: university univ, the count-th to be placed so.
bool ekiden01_ai_placement(int univ, int count);

// The player's stage assignment screen of the New-Year entry.
void ai_stage_assignment_screen();
