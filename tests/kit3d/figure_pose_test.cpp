// The shipped figures as the game relies on them, and their running motion:
// it loops (pose at the length = pose at 0) and stays in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/render3d/pmx.h"
#include "kit/render3d/skin.h"
#include "kit3d_support.h"

using namespace r3d;

namespace {

struct Loaded {
  Mesh mesh;
  Motion motion;
  std::vector<int> binding;
};

Loaded load_shipped(int i) {
  Loaded l;
  char name[64];
  std::snprintf(name, sizeof name, "%s/gamedata/mmd/test%02d", QV_SOURCE_DIR, i);
  std::vector<uint8_t> pmx = read_bytes(std::string(name) + ".pmx");
  std::vector<uint8_t> vmd = read_bytes(std::string(name) + "000.vmd");
  EXPECT_TRUE(parse_pmx(pmx.data(), pmx.size(), l.mesh)) << name;
  EXPECT_TRUE(parse_vmd(vmd.data(), vmd.size(), l.motion)) << name;
  l.binding = bind_motion(l.mesh, l.motion);
  return l;
}

// Posed model-space positions of every vertex.
std::vector<V3> posed(const Loaded& l, float frame) {
  std::vector<kit_matrix> bones;
  pose_bones(l.mesh, &l.motion, l.binding, frame, bones);
  std::vector<V3> out;
  for (const Vertex& v : l.mesh.vertices) {
    V3 p{};
    for (int k = 0; k < 4; ++k)
      if (v.bone[k] >= 0) p = p + transform_point(v.pos, bones[static_cast<size_t>(v.bone[k])]) * v.weight[k];
    out.push_back(p);
  }
  return out;
}

}  // namespace

TEST(ShippedFigures, AreLowPolyRunnersWithTheUniformMaterials) {
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("figure " + std::to_string(i));
    Loaded l = load_shipped(i);
    const Mesh& m = l.mesh;
    EXPECT_LE(m.indices.size() / 3, 1500u);
    EXPECT_GE(m.bones.size(), 15u);
    EXPECT_LE(m.bones.size(), 20u);
    ASSERT_GE(m.materials.size(), 4u);
    EXPECT_TRUE(m.textures.empty());
    for (const Vertex& v : m.vertices) EXPECT_LE(v.weight_type, 1) << "BDEF1 or BDEF2 only";
    // Feet at the origin, about 20 units tall.
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex& v : m.vertices) lo = std::min(lo, v.pos.y), hi = std::max(hi, v.pos.y);
    EXPECT_NEAR(lo, 0, 0.05);
    EXPECT_NEAR(hi, 20, 1.5);
    // Facing -z: the shoes' toes point forward.
    auto centroid_z = [&](size_t material) {
      size_t first = 0;
      for (size_t k = 0; k < material; ++k) first += static_cast<size_t>(m.materials[k].index_count);
      double z = 0;
      for (size_t k = first; k < first + static_cast<size_t>(m.materials[material].index_count); ++k)
        z += m.vertices[m.indices[k]].pos.z;
      return z / m.materials[material].index_count;
    };
    EXPECT_LT(centroid_z(4), 0.0);
    // Every bone the motion keys is a bone of the figure.
    size_t bound = 0;
    for (int b : l.binding) bound += b >= 0;
    EXPECT_EQ(bound, l.motion.tracks.size());
  }
}

TEST(RunningMotion, LoopsInPlaceWithAStride) {
  Loaded l = load_shipped(0);
  ASSERT_EQ(l.motion.length, 84.0f);
  std::vector<V3> start = posed(l, 0), end = posed(l, l.motion.length);
  ASSERT_EQ(start.size(), end.size());
  for (size_t i = 0; i < start.size(); ++i) {
    EXPECT_NEAR(start[i].x, end[i].x, 1e-4);
    EXPECT_NEAR(start[i].y, end[i].y, 1e-4);
    EXPECT_NEAR(start[i].z, end[i].z, 1e-4);
  }
  // Steps of 2 frames as the views advance it: in place (the body's centre
  // stays over the origin), feet reaching the ground, legs really moving.
  float lowest = 1e9f, highest_foot = -1e9f, spread = 0;
  for (float t = 0; t < l.motion.length; t += 2) {
    std::vector<V3> p = posed(l, t);
    V3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const V3& v : p) {
      lo = V3{std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = V3{std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    EXPECT_LT(std::fabs((lo.x + hi.x) / 2), 1.0f) << t;
    EXPECT_LT(std::fabs((lo.z + hi.z) / 2), 2.5f) << t;
    lowest = std::min(lowest, lo.y);
    highest_foot = std::max(highest_foot, lo.y);
    spread = std::max(spread, hi.z - lo.z);
  }
  EXPECT_NEAR(lowest, 0, 0.3);  // a foot touches the ground in every stride
  EXPECT_LT(highest_foot, 2.0f);
  EXPECT_GT(spread, 8.0f);  // the stride: front foot to back foot
  // Halfway through the stride the pose differs from the start.
  std::vector<V3> half = posed(l, 42);
  float moved = 0;
  for (size_t i = 0; i < half.size(); ++i) moved = std::max(moved, length(half[i] - start[i]));
  EXPECT_GT(moved, 3.0f);
}
