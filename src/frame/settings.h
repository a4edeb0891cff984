// The settings files under "settei/": one small raw little-endian file per
// setting or settings screen, read into plain globals at start-up (a missing
// file is created with its defaults) and rewritten by the settings screens.
// The game reads the globals, never the files, while it runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- the globals ------------------------------------------------------------
extern int32_t muri_group;  // 1..100
extern int32_t muri_front;  // 1..100
extern double muri_group_factor;  // muri_group x 0.1, recomputed on leaving the editor
extern double muri_front_factor;
extern int32_t bl_settei[100];  // [0..3] the factors below, [4..99] reserved
enum bl_settei_slot : int { BL_CONDITION_A = 0, BL_CONDITION_B = 1, BL_FATIGUE_A = 2, BL_FATIGUE_B = 3 };
extern int32_t ai_kakuritu01;            // % 0..100
extern uint8_t chronology_all_runners;   // 0 the player's runners, 1 every runner
extern int32_t tokkun_kouka;             // 0 MAX, 1 A, 2 B
extern int32_t souryoku_hyoji;           // 0 speed/stamina lines, otherwise base power/suited distance
extern int32_t kakutoku_max;             // % 1..50
// meishou_bonus_koukou (-50..800) lives in game_flags[GF_MEISHOU_BONUS_KOUKOU].
extern int32_t genkai_chokumen_sisuu;    // % 1..99
extern int32_t kari_jougen;              // 0..500
extern int32_t kega_threshold;           // 0..1000000
extern int32_t kega_range;               // 0..1000000
extern int32_t kega_kaifuku;             // % 0..100
constexpr int GROWTH_PATTERNS = 20;
extern int32_t seichou_rate[GROWTH_PATTERNS];       // %, totalling 100
extern int32_t seichou_power[GROWTH_PATTERNS][4];   // 1..397, each pattern totalling 400

// ---- the files --------------------------------------------------------------
enum settei_file : int {
  SETTEI_MURI = 0,
  SETTEI_BL,
  SETTEI_AI,
  SETTEI_SENSHUNENPYOU,
  SETTEI_TOKKUN,
  SETTEI_SOURYOKU,
  SETTEI_KAKUTOKU,
  SETTEI_MEISHOU,
  SETTEI_GENKAI,
  SETTEI_KARI,
  SETTEI_KEGA,
  SETTEI_KEGAKAIFUKU,
  SETTEI_SEICHOU,
  SETTEI_FILE_COUNT  // in start-up read order
};
const char* settei_path(int file);
int settei_size(int file);  // bytes of the file

// Sets the file's globals to their built-in defaults.
void settei_set_defaults(int file);
// Reads the file into its globals. A missing file is created with the
// defaults. A short file, or a field outside the range its editor allows,
// gives that field its default (in memory only). Returns true when the file
// was there. `damaged`, when given, is set when the file was there but is not
// whole: shorter than its layout, or with a field outside its range.
bool settei_read(int file, bool* damaged = nullptr);
// Rewrites the file from the globals (temporary file, then rename). On failure
// the globals keep their values and false is returned.
bool settei_write(int file);
// Start-up: every file in order, then the two overexertion factors. Returns
// the paths of the damaged files (fields that took their defaults).
std::vector<std::string> settei_read_all();
// One page naming the damaged settings files (now at their defaults), a key,
// then the files are written back as used: said once. Nothing when none.
// False when the window went away on the page.
bool settei_damaged_report(const std::vector<std::string>& paths);
void muri_factors_update();

// "settei/windowmode.dat", one byte (window_mode, world/game_state.h): 1 runs
// in a window, 0 full screen. Read before the kit starts: reads the byte into
// window_mode; when the file is missing, reports it on stderr, creates it
// with 1 (windowed) and uses 1. Another byte runs full screen and is named
// with the damaged settings (settei_read_all), then written back as 0.
constexpr const char* WINDOW_MODE_DAT = "settei/windowmode.dat";
void window_mode_read();
bool window_mode_write();

// The folders the game writes into, created at start-up.
bool make_game_folders();
