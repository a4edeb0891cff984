// A race-like 3D scene as the relay views draw it: 40 figures in their
// uniform colours running on a straight road of 3D lines, a follow camera and
// the race light. Used for the documentation screenshot and the benchmark.
#pragma once

#include <cmath>
#include <cstdio>

#include "kit/kit.h"

namespace race_scene {

constexpr int kRunners = 40;

// The start-up colouring of one figure: upper and lower uniform colours.
inline void tint(int model, int r1, int g1, int b1, int r2, int g2, int b2) {
  const int rgb[2][3] = {{r1, g1, b1}, {r2, g2, b2}};
  for (int m = 0; m < 2; ++m) {
    float r = static_cast<float>(rgb[m][0]) / 255.1f, g = static_cast<float>(rgb[m][1]) / 255.1f,
          b = static_cast<float>(rgb[m][2]) / 255.1f;
    model_diffuse(model, m + 1, float_color(r * 0.5f, g * 0.5f, b * 0.5f, 1.0f));
    model_specular(model, m + 1, float_color(r, g, b, 1.0f));
    model_ambient(model, m + 1, float_color(r * 0.25f, g * 0.25f, b * 0.25f, 1.0f));
  }
}

struct Scene {
  int model[kRunners];
  float anim_length[kRunners];
  float anim_time[kRunners];
  float distance[kRunners];  // metres from the start
};

// Loads "mmd/test%02d.pmx" for every runner as start-up does, and spreads the
// runners over the first kilometres of the course in small groups.
inline bool load(Scene& s) {
  for (int i = 0; i < kRunners; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "mmd/test%02d.pmx", i);
    s.model[i] = model_load(path);
    if (s.model[i] < 0) return false;
    model_rotate_xyz(s.model[i], make_vec(0, -3.14159265f / 2, 0));
    if (model_anim_attach(s.model[i], 0, -1, 0) != 0) return false;
    s.anim_length[i] = model_anim_length(s.model[i], 0);
    s.anim_time[i] = static_cast<float>((i * 14) % 84);
    // Colours that change from team to team around the colour wheel.
    float h = static_cast<float>(i) / kRunners * 6.2831853f;
    int r = static_cast<int>(127 + 120 * std::cos(h)), g = static_cast<int>(127 + 120 * std::cos(h - 2.094f)),
        b = static_cast<int>(127 + 120 * std::cos(h + 2.094f));
    tint(s.model[i], r, g, b, 255 - r, 255 - g, 255 - b);
    // Groups of one to four runners a few metres apart.
    s.distance[i] = 2000.0f - static_cast<float>(i) * 1.7f - static_cast<float>((i / 3) % 4) * 3.1f;
  }
  return true;
}

// Records one frame of the scene; `course_ticks` road positions (two 3D lines
// each) plus the two road edges. The follow camera looks at runner `follow`
// from ahead (facing 0, looking back towards the start) or from behind (1).
// Zoomed in, a metre is 30 scene units instead of 10 and the figures are
// drawn three times as large, as the views do.
inline void draw(Scene& s, int follow, int course_ticks, int facing, bool zoomed = false) {
  const float scale = zoomed ? 30.0f : 10.0f;  // scene units per metre
  const float figure_scale = zoomed ? 3.0f : 1.0f;
  float x[kRunners], z[kRunners];
  float offset = 0;
  for (int i = 0; i < kRunners; ++i) {
    if (i > 0) offset = s.distance[i] + 1.5f > s.distance[i - 1] ? offset + 50 : 0;
    x[i] = s.distance[i] * scale;
    z[i] = -50 - offset;
    model_place(s.model[i], make_vec(x[i], 0, z[i]));
    model_anim_seek(s.model[i], 0, s.anim_time[i]);
  }
  light_set_position(make_vec(x[0] + 100, 1000, z[0]));
  light_set_direction(make_vec(-0.3f, -0.58f, 0.58f));
  int grey = pack_color(100, 100, 100);
  float length = static_cast<float>(course_ticks) * 100 * scale;
  for (int t = 0; t < course_ticks; ++t) {
    float d = static_cast<float>(t) * 100 * scale;
    paint_line_3d(make_vec(d, 0, -500), make_vec(d, 0, -450), grey);
    paint_line_3d(make_vec(d, 0, -50), make_vec(d, 0, 0), grey);
  }
  paint_line_3d(make_vec(-5000, 0, -500), make_vec(length + 2500 * scale, 0, -500), grey);
  paint_line_3d(make_vec(-5000, 0, 0), make_vec(length + 2500 * scale, 0, 0), grey);
  int yellow = pack_color(255, 255, 0);
  float stage_end = 2004 * scale;
  paint_line_3d(make_vec(stage_end - 1, 0, 0), make_vec(stage_end - 1, 0, -500), yellow);
  paint_line_3d(make_vec(stage_end + 1, 0, 0), make_vec(stage_end + 1, 0, -500), yellow);
  float eye_x = facing == 0 ? x[follow] + 150 : x[follow] - 150;
  camera_look_at(make_vec(eye_x, 50, z[follow] + 100), make_vec(x[follow], 0, z[follow]));
  // Figures farther along the line of sight first.
  for (int k = 0; k < kRunners; ++k) {
    int i = facing == 0 ? kRunners - 1 - k : k;
    model_scale(s.model[i], make_vec(figure_scale, figure_scale, figure_scale));
    model_draw(s.model[i]);
  }
  for (int i = 0; i < kRunners; ++i) {
    s.anim_time[i] += 2.0f;
    if (s.anim_length[i] <= s.anim_time[i]) s.anim_time[i] = 0;
  }
}

}  // namespace race_scene
