// Figure files: the PMX 2.0/2.1 model reader (header to bones; morphs and
// physics are not needed) and the VMD motion reader (bone keys only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/render3d/math3d.h"

namespace r3d {

struct Vertex {
  V3 pos;
  V3 normal;
  float uv[2] = {0, 0};
  int bone[4] = {0, -1, -1, -1};  // -1: unused
  float weight[4] = {1, 0, 0, 0};
  uint8_t weight_type = 0;  // 0 BDEF1, 1 BDEF2, 2 BDEF4, 3 SDEF, 4 QDEF
};

struct Material {
  std::string name;  // CP932
  kit_fcolor diffuse{1, 1, 1, 1};
  kit_fcolor specular{0, 0, 0, 1};  // rgb used; a unused
  float power = 0;
  kit_fcolor ambient{0, 0, 0, 1};  // rgb used
  uint8_t flags = 0;               // bit 0: double-sided
  int texture = -1;
  int index_count = 0;
};

struct IkLink {
  int bone = -1;
  bool limited = false;
  V3 lower, upper;
};

struct Bone {
  std::string name;  // CP932, as a motion file names it
  V3 position;       // rest position in model space
  int parent = -1;
  int layer = 0;
  uint16_t flags = 0;
  int tail_bone = -1;
  V3 tail_offset;
  int inherit_parent = -1;
  float inherit_weight = 0;
  V3 fixed_axis;
  V3 local_x, local_z;
  int external_key = 0;
  int ik_target = -1;
  int ik_loops = 0;
  float ik_limit = 0;
  std::vector<IkLink> ik_links;
};

struct Mesh {
  float version = 2.0f;
  std::string name;  // CP932
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  std::vector<std::string> textures;
  std::vector<Material> materials;
  std::vector<Bone> bones;
  // Bounding sphere of the rest pose, in model space.
  V3 center;
  float radius = 0;
};

// Parses a PMX image. False (and `out` unspecified) on a truncated or
// inconsistent file: bad magic or version, an index out of range, materials
// that do not cover the faces, a count larger than the bytes left.
bool parse_pmx(const uint8_t* data, size_t size, Mesh& out);

struct BoneKey {
  float frame = 0;
  V3 pos;
  Quat rot;
  uint8_t curve[4][4] = {{20, 20, 107, 107}, {20, 20, 107, 107}, {20, 20, 107, 107}, {20, 20, 107, 107}};  // x, y, z, rotation: x1 y1 x2 y2
};

struct BoneTrack {
  std::string bone;  // CP932
  std::vector<BoneKey> keys;  // sorted by frame
};

struct Motion {
  std::vector<BoneTrack> tracks;
  float length = 0;  // the last key frame
};

// Parses a VMD image (bone keys; the rest is ignored). False when truncated.
bool parse_vmd(const uint8_t* data, size_t size, Motion& out);

// Position and rotation of one track at `frame` (clamped to its keys).
void sample_track(const BoneTrack& track, float frame, V3& pos, Quat& rot);

// UTF-16LE to CP932 (unmappable characters dropped).
std::string utf16le_to_cp932(const uint8_t* p, size_t bytes);

bool read_whole_file(const char* game_relative_path, std::vector<uint8_t>& out);

}  // namespace r3d
