// The replays of the university relays' previous editions: rows of the
// playback loop over relay_last_source, and the relays' entry points.
#include "univ_replay/relay_replay.h"

#include "race_tools/time_analysis.h"
#include "univ_ekiden/relay_view.h"

namespace {

// G of a replay: the graph of the previous edition.
void replay_rank_graph(int team, double distance) { rank_transition_graph(team, ANALYSIS_UNIV, 1, distance); }

}  // namespace

// The rows differ from the live ones in the source, the pages over it, the
// end without a question, the set-up once per visit of the edition's page,
// Z, and the previous edition's analysis, graph and course page.
const playback_relay replay_ekiden10 = {
    .race_code = 10, .view = ekiden10_replay, .source = [] { return relay_last_source(relay_ekiden10); },
    .entry_page = ekiden10_replay_kukan_entry_view, .passing_page = ekiden10_replay_passing_order_view,
    .confirm_end = 0, .orders_click = nullptr, .analysis = univ_replay_time_analysis_view,
    .rank_graph = replay_rank_graph, .course_page = course_info_last_ekiden, .setup = relay_playback_setup,
    .z_resets_side = 1, .graph_course_when_finished = 0, .facing_keys_each = 0};
const playback_relay replay_ekiden11 = {
    .race_code = 11, .view = ekiden11_replay, .source = [] { return relay_last_source(relay_ekiden11); },
    .entry_page = ekiden11_replay_kukan_entry_view, .passing_page = ekiden11_replay_passing_order_view,
    .confirm_end = 0, .orders_click = nullptr, .analysis = univ_replay_time_analysis_view,
    .rank_graph = replay_rank_graph, .course_page = course_info_last_ekiden, .setup = relay_playback_setup,
    .z_resets_side = 1, .graph_course_when_finished = 0, .facing_keys_each = 0};
const playback_relay replay_ekiden01 = {
    .race_code = 1, .view = ekiden01_replay, .source = [] { return relay_last_source(relay_ekiden01); },
    .entry_page = ekiden01_replay_kukan_entry_view, .passing_page = ekiden01_replay_passing_order_view,
    .confirm_end = 0, .orders_click = nullptr, .analysis = univ_replay_time_analysis_view,
    .rank_graph = replay_rank_graph, .course_page = course_info_last_ekiden, .setup = relay_playback_setup,
    .z_resets_side = 1, .graph_course_when_finished = 0, .facing_keys_each = 0};

void ekiden10_replay_setup() { race_playback_loop(replay_ekiden10); }
void ekiden11_replay_setup() { race_playback_loop(replay_ekiden11); }
void ekiden01_replay_setup() { race_playback_loop(replay_ekiden01); }

void ekiden10_replay() { relay_view_frame(relay_last_source(relay_ekiden10)); }
void ekiden11_replay() { relay_view_frame(relay_last_source(relay_ekiden11)); }
void ekiden01_replay() { relay_view_frame(relay_last_source(relay_ekiden01)); }

void ekiden10_replay_kukan_entry_view() { kukan_entry_view(relay_last_source(relay_ekiden10)); }
void ekiden10_replay_kukan_entry_draw() { kukan_entry_draw(relay_last_source(relay_ekiden10)); }
void ekiden10_replay_passing_order_view() { passing_order_view(relay_last_source(relay_ekiden10)); }
void ekiden10_replay_passing_order_draw() { passing_order_draw(relay_last_source(relay_ekiden10)); }
void ekiden11_replay_kukan_entry_view() { kukan_entry_view(relay_last_source(relay_ekiden11)); }
void ekiden11_replay_kukan_entry_draw() { kukan_entry_draw(relay_last_source(relay_ekiden11)); }
void ekiden11_replay_passing_order_view() { passing_order_view(relay_last_source(relay_ekiden11)); }
void ekiden11_replay_passing_order_draw() { passing_order_draw(relay_last_source(relay_ekiden11)); }
void ekiden01_replay_kukan_entry_view() { kukan_entry_view(relay_last_source(relay_ekiden01)); }
void ekiden01_replay_kukan_entry_draw() { kukan_entry_draw(relay_last_source(relay_ekiden01)); }
void ekiden01_replay_passing_order_view() { passing_order_view(relay_last_source(relay_ekiden01)); }
void ekiden01_replay_passing_order_draw() { passing_order_draw(relay_last_source(relay_ekiden01)); }
