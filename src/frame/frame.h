// The program frame: start-up and shutdown, the main loop, the MENU with the
// holiday, the settings and information screens and the uniform colour
// picker. Every screen is a modal loop without arguments that returns after
// changing game_mode or game_screen (world/game_state.h).
#pragma once

#include <cstdint>

#include "kit/kit_3d.h"

// ---- start-up and shutdown --------------------------------------------------------
// The program: brings the kit up, fills the constant tables, reads the name
// lists and settings, shows the title, runs game_main_root and shuts down.
// Returns the exit code: 0, or -1 when the kit cannot start.
int game_start();

constexpr int KOUKOU_RACE_SLOTS = 179;
extern int32_t univ_runner_model[40];
extern int32_t koukou_runner_model[KOUKOU_RACE_SLOTS];
extern int32_t univ_runner_anim[40];
extern int32_t koukou_runner_anim[KOUKOU_RACE_SLOTS];
extern float univ_runner_anim_length[40];
extern float koukou_runner_anim_length[KOUKOU_RACE_SLOTS];
extern kit_matrix start_view_matrix;
extern kit_vec start_light_direction;
extern kit_vec start_light_position;
extern int32_t region_entrant_count[11];  // entrants of each regional high-school meet

// ---- main loop and quit ---------------------------------------------------------
void game_main_root();
void holiday_progress_display();  // one pass of game_screen 999
// The page that ends the holiday early ("ルンルン休暇を中断して復帰しました！"
// until a key), shown by the main loop, the turn's log page and the races:
// the holiday ends and screen_after (>= 0) is the screen to show next. A window
// closed on it ends the game (game_mode MODE_QUIT, false).
bool holiday_interrupt_page(int32_t screen_after);
void quit_screen();

// ---- MENU ---------------------------------------------------------------------------
void draw_menu_screen();
void menu_screen();
// A cleared page with the message at (250, 200) and "Hit Any Key" at (400, 372).
void menu_message_page(const char* message);

// ---- settings screens ------------------------------------------------------------
void overexertion_settings();
void condition_fatigue_settings();
void limit_index_settings();
void provisional_limit_settings();
void injury_settings();
void special_training_settings();
void ai_stage_order_settings();
void chronology_record_settings();
void window_mode_settings();
void team_management_settings();
void growth_type_settings();

// ---- information screens -----------------------------------------------------------
void annual_schedule_view();
void system_differences_view();

// ---- uniform colour picker ----------------------------------------------------------
extern int32_t picker_r, picker_g, picker_b;  // the colour being chosen (kept across uses)
// 1 = "決定" (use picker_r/g/b), 0 = backed out or the program must end.
int uniform_color_picker();

// The standing runner of the school pages, scale 20 under the start-up camera
// and light: a university's own figure at (320, -70, 600), or the high-school
// figure at (340, -110, 590) tinted in the school's colours first. The figure
// is left unrotated at scale 1 again for the race views. Nothing when the
// figure was not loaded.
void school_page_univ_figure_draw(int univ);
void school_page_koukou_figure_draw(int koukou);
