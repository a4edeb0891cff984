// The shipped runner figures, their running motion and the runner sprites,
// built from code, and the PMX/VMD writers they are saved with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/render3d/pmx.h"

namespace figgen {

constexpr int kFigureCount = 40;
constexpr int kMotionLength = 84;  // frames of one running stride (left and right step)

// How a PMX file is laid out; the figures use the defaults.
struct PmxLayout {
  int encoding = 0;  // 0 UTF-16LE, 1 UTF-8
  int vertex_index = 2, texture_index = 1, material_index = 1, bone_index = 1;
  float version = 2.0f;
};

// Writes a PMX image: header, vertices (with the weight type each vertex
// names), faces, textures, materials, bones, and empty morph, frame, rigid
// body and joint tables. Texts of the mesh are CP932.
std::vector<uint8_t> write_pmx(const r3d::Mesh& mesh, const PmxLayout& layout = {});
// Writes a VMD image with the bone keys of every track (CP932 names).
std::vector<uint8_t> write_vmd(const r3d::Motion& motion, const std::string& model_name);

// Figure i (0..39): its build, hair and shoes vary with i.
r3d::Mesh make_figure(int index);
// The looping in-place running motion (the key at kMotionLength repeats frame 0).
r3d::Motion make_running_motion();

// A runner facing left on a transparent background: size x size RGBA pixels.
std::vector<uint8_t> make_sprite(int size);

}  // namespace figgen
