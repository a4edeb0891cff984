// Runner figures, camera and light. Left-handed world, +y up.
#pragma once

struct kit_vec {
  float x, y, z;
};
struct kit_matrix {
  float m[4][4];
};
struct kit_fcolor {
  float r, g, b, a;
};

inline kit_vec make_vec(float x, float y, float z) { return kit_vec{x, y, z}; }

int model_load(const char* path);
int model_free(int model);
int model_draw(int model);
int model_place(int model, kit_vec position);
kit_vec model_position(int model);
int model_rotate_xyz(int model, kit_vec angles);
int model_scale(int model, kit_vec scale);
int model_anim_attach(int model, int anim_index, int source_model, int flags);
float model_anim_length(int model, int attach_index);
int model_anim_seek(int model, int attach_index, float time);
int model_diffuse(int model, int material, kit_fcolor color);
int model_specular(int model, int material, kit_fcolor color);
int model_ambient(int model, int material, kit_fcolor color);
// The colours a material was last given (diffuse, specular, ambient); -1 for no such material.
int model_material(int model, int material, kit_fcolor* diffuse, kit_fcolor* specular, kit_fcolor* ambient);
kit_fcolor float_color(float r, float g, float b, float a);

int camera_look_at(kit_vec eye, kit_vec target);
int camera_clip(float near_distance, float far_distance);
int camera_set_view(const kit_matrix& view);
kit_matrix camera_get_view();
int point_off_view(kit_vec point);
kit_vec world_to_screen(kit_vec point);  // x, y pixels, z depth 0..1; behind the camera: (-1e6, -1e6)
int paint_line_3d(kit_vec a, kit_vec b, int color);

int light_set_direction(kit_vec direction);
int light_set_position(kit_vec position);
kit_vec light_get_direction();
kit_vec light_get_position();
