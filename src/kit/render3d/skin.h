// Posing and skinning of a figure, and the triangle rasteriser.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/render3d/pmx.h"

namespace kit {
struct Framebuffer;
}

namespace r3d {

// Track index of every bone in a motion (-1: the bone has no keys).
std::vector<int> bind_motion(const Mesh& mesh, const Motion& motion);

// Skinning matrices (model space, rest pose to posed) of every bone at `frame`.
// Without a motion (nullptr) every matrix is the identity.
void pose_bones(const Mesh& mesh, const Motion* motion, const std::vector<int>& binding, float frame,
                std::vector<kit_matrix>& out);

// Colours of one material of a drawn figure.
struct Shade {
  kit_fcolor diffuse, specular, ambient;
  float power = 0;
  bool double_sided = false;
};

// Everything one draw needs, fixed when it was recorded.
struct DrawJob {
  const Mesh* mesh = nullptr;
  const Motion* motion = nullptr;
  const std::vector<int>* binding = nullptr;
  float frame = 0;
  kit_matrix world;
  kit_matrix view;
  kit_matrix proj;
  V3 eye;        // camera position in the world
  V3 light_dir;  // direction the light travels
  const Shade* shades = nullptr;  // one per material
};

// Poses, skins, lights and rasterises one figure into the framebuffer with a
// depth test (depth = projected z, 0 near .. 1 far; smaller wins).
void draw_figure(const DrawJob& job, kit::Framebuffer& fb);

// How many figure files are loaded (each parsed once, however many handles share it).
size_t loaded_figure_files();

}  // namespace r3d
