// The stage time analysis of the relays (university and high school, live and
// previous edition), the speed and rank transition graphs and the legend page.
// Every relay view and replay opens them with B (analysis) and G (rank graph).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- the analysis state: plain ints kept for the run, shared by every table ----------
constexpr int ANALYSIS_ROWS = 20;
extern int32_t analysis_stage;        // stage shown, 0-based
extern int32_t analysis_sort_column;  // 0..19 (university numbering; 19 reads as 18 in a high-school table)
extern int32_t analysis_scroll_x;     // 0, -200, ... -1600
extern int32_t analysis_page;         // page of a high-school table, 0-based
extern int32_t analysis_row_runner[ANALYSIS_ROWS];  // runner id of each row drawn last, -1 = empty
extern int32_t graph_main_runner;     // the speed graph's main runner (the last left press)

// kind arguments of the graphs
constexpr int ANALYSIS_KOUKOU = 0;
constexpr int ANALYSIS_UNIV = 1;

// ---- the tables ---------------------------------------------------------------------------
// University relays by univ_race_code (1, 10, 11): the live race, or the previous
// edition loaded for a replay (load_last_race_univ). Modal; game_mode may change.
void univ_time_analysis_view(int univ_race_code);
void univ_replay_time_analysis_view(int univ_race_code);
// High-school relays by koukou_ekiden_kind (0 prefectural with the prefecture,
// 1 national, 2 regional with the region, 3 spring): live, or the previous
// edition loaded by koukou_read_last_dat. Modal.
void koukou_time_analysis_view(int koukou_ekiden_kind, int index);
void koukou_replay_time_analysis_view(int koukou_ekiden_kind, int index);
// One frame of a table over the time-loss records in memory (table or the
// unavailable page), presented; fills analysis_row_runner.
void univ_time_analysis_draw(int univ_race_code);
void univ_replay_time_analysis_draw(int univ_race_code);
void koukou_time_analysis_draw(int koukou_ekiden_kind, int index);
void koukou_replay_time_analysis_draw(int koukou_ekiden_kind, int index);

// The time-loss files of a race read into eikyou_table (and, for a university
// relay, eikyou2_table): the whole file, checked over the records the table can
// show, before anything is copied. False (tables unchanged) when the file is
// missing, of another size or damaged. edition 1 checks against the previous
// edition's teams.
bool analysis_load_univ(int univ_race_code, int edition);
bool analysis_load_koukou(int koukou_ekiden_kind, int index, int edition);

// ---- the legend ---------------------------------------------------------------------------
void time_analysis_help();

// ---- the graphs ---------------------------------------------------------------------------
// One page of a graph as data: lines (a thickness of 3 is the segment and its
// four copies shifted by one pixel) and texts.
struct graph_line {
  int x1, y1, x2, y2;
  int color;
  int thickness;  // 1 or 3
};
struct graph_text {
  int x, y;
  int color;
  int font;  // font16 or font24
  std::string text;  // CP932
};
struct graph_page {
  std::vector<graph_line> lines;
  std::vector<graph_text> texts;
};

// Speed of one runner over every 100 m row of analysis_stage (the main runner
// is graph_main_runner's id; kind ANALYSIS_UNIV / ANALYSIS_KOUKOU; edition 0
// live, 1 previous; race code univ_race_code or koukou_ekiden_kind; compare
// runner or -1). Modal.
void speed_transition_graph(int main_runner, int kind, int edition, int race_code, int compare_runner);
void speed_transition_layout(int main_runner, int kind, int edition, int race_code, int compare_runner,
                             graph_page& out);

// Place of one team at every 100 m point up to `distance` metres (the whole race
// at or beyond the course's length): team = university id (kind ANALYSIS_UNIV)
// or high-school race slot (ANALYSIS_KOUKOU); edition 0 live, 1 previous. Modal;
// a team outside the race's slots opens no page.
void rank_transition_graph(int team, int kind, int edition, double distance);
// False (page empty) for a refused team.
bool rank_transition_layout(int team, int kind, int edition, double distance, graph_page& out);

// Draws a graph page on a cleared frame (not presented).
void draw_graph_page(const graph_page& page);
