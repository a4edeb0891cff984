// Placeholder for the 3D figures until the figure renderer lands: every
// operation keeps its state but draws nothing and loads no model.
#include <cmath>

#include "kit/internal.h"

namespace {
// View matrix that camera_set_view stores and camera_get_view returns unchanged; it is
// value-initialised, so it holds all zeros until the first set.
kit_matrix g_view{};
// Starting light direction, a unit vector because each component has magnitude 1/sqrt(3); y is
// negative and x and z are positive.
kit_vec g_light_dir{0.57735f, -0.57735f, 0.57735f};
kit_vec g_light_pos{0, 0, 0};
}  // namespace

void kit3d_frame_cleared() {}
void kit3d_raster_model(int, kit::Framebuffer&) {}
void kit3d_reset() {}

// Model calls load nothing, so every handle-based model call fails with -1 and queries give zero
// values.
int model_load(const char*) { return -1; }
int model_free(int) { return -1; }
int model_draw(int) { return -1; }
int model_place(int, kit_vec) { return -1; }
kit_vec model_position(int) { return kit_vec{0, 0, 0}; }
int model_rotate_xyz(int, kit_vec) { return -1; }
int model_scale(int, kit_vec) { return -1; }
int model_anim_attach(int, int, int, int) { return -1; }
float model_anim_length(int, int) { return 0; }
int model_anim_seek(int, int, float) { return -1; }
int model_diffuse(int, int, kit_fcolor) { return -1; }
int model_specular(int, int, kit_fcolor) { return -1; }
int model_ambient(int, int, kit_fcolor) { return -1; }
kit_fcolor float_color(float r, float g, float b, float a) { return kit_fcolor{r, g, b, a}; }
int camera_look_at(kit_vec, kit_vec) { return 0; }
int camera_clip(float, float) { return 0; }
int camera_set_view(const kit_matrix& v) {
  g_view = v;
  return 0;
}
kit_matrix camera_get_view() { return g_view; }
// Every point counts as off view (1), and world_to_screen returns a position far outside the
// screen, so nothing projected here ever lands on it.
int point_off_view(kit_vec) { return 1; }
kit_vec world_to_screen(kit_vec) { return kit_vec{-1e6f, -1e6f, 0}; }
int paint_line_3d(kit_vec, kit_vec, int) { return 0; }
// The light setters keep the vector exactly as given, without normalising it, and the matching
// getters return it.
int light_set_direction(kit_vec d) {
  g_light_dir = d;
  return 0;
}
int light_set_position(kit_vec p) {
  g_light_pos = p;
  return 0;
}
kit_vec light_get_direction() { return g_light_dir; }
kit_vec light_get_position() { return g_light_pos; }
