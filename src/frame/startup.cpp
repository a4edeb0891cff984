#include <cstdio>
#include <string>

#include "frame/frame.h"
#include "frame/input.h"
#include "frame/name_lists.h"
#include "race_tools/stage_net.h"
#include "frame/settings.h"
#include "frame/shipped_files.h"
#include "kit/kit.h"
#include "race_view/race_view.h"
#include "records/change_history.h"
#include "univ_ekiden/newyear.h"
#include "world/save_load.h"
#include "world/unicolor.h"
#include "world/world_tables.h"

int32_t univ_runner_model[40];
int32_t koukou_runner_model[KOUKOU_RACE_SLOTS];
int32_t univ_runner_anim[40];
int32_t koukou_runner_anim[KOUKOU_RACE_SLOTS];
float univ_runner_anim_length[40];
float koukou_runner_anim_length[KOUKOU_RACE_SLOTS];
kit_matrix start_view_matrix;
kit_vec start_light_direction;
kit_vec start_light_position;
int32_t region_entrant_count[11];

namespace {

constexpr float kPi = 3.14159265358979f;

// The regional entrant counts and the letter, weather and wind labels, filled
// once the name lists are read (the suited distances are ready from the
// program's load on).
void fill_start_tables() {
  static const int32_t entrants[11] = {6, 36, 24, 24, 30, 24, 36, 30, 24, 24, 24};
  for (int i = 0; i < 11; ++i) region_entrant_count[i] = entrants[i];
  fill_world_constant_tables();  // suited distances, letters, weather and wind names
}

void no_figures() {
  for (int32_t& m : univ_runner_model) m = -1;
  for (int32_t& m : koukou_runner_model) m = -1;
}

// Turns a figure to face along the course and attaches its running motion.
void prepare_figure(int model, int32_t* anim, float* length) {
  model_rotate_xyz(model, make_vec(0.0f, -kPi / 2, 0.0f));
  *anim = model_anim_attach(model, 0, -1, 0);
  *length = model_anim_length(model, *anim);
}

void load_figures() {
  for (int i = 0; i < 40; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "mmd/test%02d.pmx", i);
    univ_runner_model[i] = model_load(path);
  }
  camera_clip(50.0f, static_cast<float>(1000.0 * camera_distance));
  for (int i = 0; i < 40; ++i) prepare_figure(univ_runner_model[i], &univ_runner_anim[i], &univ_runner_anim_length[i]);
  unicolor_load();
  for (int i = 0; i < 40; ++i) unicolor_tint_univ_model(univ_runner_model[i], i);
  for (int i = 0; i < KOUKOU_RACE_SLOTS; ++i) {
    koukou_runner_model[i] = model_load("mmd/test00.pmx");
    prepare_figure(koukou_runner_model[i], &koukou_runner_anim[i], &koukou_runner_anim_length[i]);
  }
  unicolor_koukou_load();
  for (int i = 0; i < KOUKOU_RACE_SLOTS; ++i) unicolor_tint_koukou_model(koukou_runner_model[i], i);
  start_view_matrix = camera_get_view();
  start_light_direction = light_get_direction();
  start_light_position = light_get_position();
}

void title_page() {
  clear_frame();
  if (show_image_file(0, 0, "title.jpg", 0) == -1) {
    put_text(435, 30, "Quorvantel", color_text(), font40);
    put_text(10, 678,
             "このままでもゲームに支障はありませんが、title.jpgを実行ファイルと同じフォルダに入れると起動時に画像が表示されます。",
             color_text(), font16);
    put_text(462, 708, "Hit Any Key", color_text(), font24);
    put_text(10, 756, "※このゲームに登場する人物・団体は架空のものであり、実在の人物・団体とは一切関係ありません。",
             color_text(), font12);
  } else {
    put_text(420, 698, "　　　　　1", color_black(), font40);
    put_text(10, 0, "※このゲームに登場する人物・団体は架空のものであり、実在の人物・団体とは一切関係ありません。",
             color_black(), font12);
  }
  present_frame();
  wait_for_press();
}

void shutdown() {
  release_handle(font40);
  release_handle(font24);
  release_handle(font12);
  release_handle(font16);
  release_handle(hito_image);
  release_handle(hito16_image);
  for (int32_t m : univ_runner_model)
    if (m >= 0) model_free(m);
  for (int32_t m : koukou_runner_model)
    if (m >= 0) model_free(m);
  no_figures();
  kit_end();
}

}  // namespace

int game_start() {
  set_screen_mode(1024, 768, 16, 60);
  set_window_title("Quorvantel");
  window_mode_read();
  if (window_mode == 1) {
    ChangeWindowMode(1);
    set_close_button_closes(0);
    set_run_inactive(1);
  }
  if (set_kit_log(0) == -1 || kit_start() == -1) return -1;
  set_draw_target(-2);
  set_cursor_shown(1);
  no_figures();

  make_game_folders();
  save_recover();  // a save stopped part-way: completed, or its leftovers removed
  init_stage_time_predictor_weights();
  write_change_history();

  stage_instruction_defaults_fill();
  font40 = CreateFontToHandle(nullptr, 40, 3, -1, -1, -1, 0, -1);
  font24 = CreateFontToHandle(nullptr, 24, -1, -1, -1, -1, 0, -1);
  font12 = CreateFontToHandle(nullptr, 12, -1, -1, -1, -1, 0, -1);
  font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
  hito_image = load_image("gazou/hito.png", 0);
  hito16_image = load_image("gazou/hito16.png", 0);

  // Every shipped file a season needs, named together when any is missing or damaged.
  if (!shipped_files_report()) {
    game_mode = MODE_QUIT;
    shutdown();
    return 0;
  }
  for (name_list_load load : name_list_steps) {
    std::string failure;
    if (load(&failure)) continue;
    clear_frame();
    put_text_fmt(100, 100, color_text(), font16, "%s", failure.c_str());
    present_frame();
    wait_for_press();
    game_mode = MODE_QUIT;
    shutdown();
    return 0;
  }
  // The name parts the school-year turnover names its first-years from: read
  // once here, so that no game starts or goes on without them.
  {
    char message[160];
    if (!read_name_parts(message, sizeof message)) {
      clear_frame();
      put_text_fmt(100, 100, color_text(), font16, "%s", message);
      present_frame();
      wait_for_press();
      game_mode = MODE_QUIT;
      shutdown();
      return 0;
    }
  }

  fill_start_tables();
  load_figures();
  // damaged settings files take their defaults: said once, on one page
  if (!settei_damaged_report(settei_read_all())) {
    game_mode = MODE_QUIT;
    shutdown();
    return 0;
  }
  title_page();

  game_mode = MODE_TITLE;
  vacation_active = 0;
  game_screen = SCREEN_MENU;
  game_main_root();
  shutdown();
  return 0;
}
