// The standing runner of the school pages (the choice pages of a new game and
// the school screen).
#include "frame/frame.h"
#include "kit/kit_3d.h"
#include "world/unicolor.h"
#include "world/world_tables.h"

namespace {

// Draws `model` at `at` under the start screen's view and light, unrotated and at 20 times its
// size. Afterwards it leaves the model turned -π/2 about y at scale 1.
void school_page_figure_draw(int model, kit_vec at) {
  constexpr float kPi = 3.14159265358979f;
  camera_set_view(start_view_matrix);
  light_set_direction(start_light_direction);
  light_set_position(start_light_position);
  model_place(model, at);
  model_rotate_xyz(model, make_vec(0, 0, 0));
  model_scale(model, make_vec(20, 20, 20));
  model_draw(model);
  model_rotate_xyz(model, make_vec(0, -kPi / 2, 0));
  model_scale(model, make_vec(1, 1, 1));
}

}  // namespace

// Draws nothing for an id outside the table or for a university whose runner model is negative.
void school_page_univ_figure_draw(int univ) {
  if (univ < 0 || univ >= UNIV_COUNT || univ_runner_model[univ] < 0) return;
  school_page_figure_draw(univ_runner_model[univ], make_vec(320, -70, 600));
}

// Every high school uses runner model 0, tinted for `koukou` just before it is drawn; a negative
// model draws nothing.
void school_page_koukou_figure_draw(int koukou) {
  const int model = koukou_runner_model[0];
  if (model < 0) return;
  unicolor_tint_koukou_model(model, koukou);
  school_page_figure_draw(model, make_vec(340, -110, 590));
}
