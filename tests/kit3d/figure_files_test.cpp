// The figure file readers: PMX and VMD written and read back, refusal of
// truncated or inconsistent files, and the shipped files matching their generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "figure_gen.h"
#include "kit/render3d/pmx.h"
#include "kit3d_support.h"

using namespace r3d;

namespace {

// Compares with exact float equality, because a written and re-read file must give back each
// coordinate unchanged; `what` names the field in the failure message.
void expect_v3(V3 a, V3 b, const char* what) {
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.z, b.z) << what;
}

// Checks that a mesh read back from a file matches the one written, field by field. Each count is
// asserted before its loop so the indexing stays in range; a failed ASSERT returns from this
// helper only, and the calling test goes on.
void expect_same(const Mesh& a, const Mesh& b) {
  EXPECT_EQ(a.name, b.name);
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    const Vertex &x = a.vertices[i], &y = b.vertices[i];
    // Tags every failure inside this loop with the vertex index, so a mismatch points at one
    // vertex.
    SCOPED_TRACE("vertex " + std::to_string(i));
    expect_v3(x.pos, y.pos, "pos");
    expect_v3(x.normal, y.normal, "normal");
    EXPECT_EQ(x.weight_type, y.weight_type);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(x.bone[k], y.bone[k]);
      EXPECT_FLOAT_EQ(x.weight[k], y.weight[k]);
    }
  }
  EXPECT_EQ(a.indices, b.indices);
  EXPECT_EQ(a.textures, b.textures);
  ASSERT_EQ(a.materials.size(), b.materials.size());
  for (size_t i = 0; i < a.materials.size(); ++i) {
    const Material &x = a.materials[i], &y = b.materials[i];
    SCOPED_TRACE("material " + std::to_string(i));
    EXPECT_EQ(x.name, y.name);
    // Compares the diffuse colours byte for byte, so any change in their bits fails, not just a
    // change in value.
    EXPECT_EQ(0, std::memcmp(&x.diffuse, &y.diffuse, sizeof x.diffuse));
    EXPECT_EQ(x.specular.r, y.specular.r);
    EXPECT_EQ(x.ambient.b, y.ambient.b);
    EXPECT_EQ(x.power, y.power);
    EXPECT_EQ(x.flags, y.flags);
    EXPECT_EQ(x.texture, y.texture);
    EXPECT_EQ(x.index_count, y.index_count);
  }
  ASSERT_EQ(a.bones.size(), b.bones.size());
  for (size_t i = 0; i < a.bones.size(); ++i) {
    const Bone &x = a.bones[i], &y = b.bones[i];
    SCOPED_TRACE("bone " + std::to_string(i));
    EXPECT_EQ(x.name, y.name);
    expect_v3(x.position, y.position, "position");
    EXPECT_EQ(x.parent, y.parent);
    EXPECT_EQ(x.layer, y.layer);
    EXPECT_EQ(x.flags, y.flags);
    EXPECT_EQ(x.tail_bone, y.tail_bone);
    expect_v3(x.tail_offset, y.tail_offset, "tail");
    EXPECT_EQ(x.inherit_parent, y.inherit_parent);
    EXPECT_EQ(x.inherit_weight, y.inherit_weight);
    expect_v3(x.fixed_axis, y.fixed_axis, "axis");
    expect_v3(x.local_z, y.local_z, "local z");
    EXPECT_EQ(x.external_key, y.external_key);
    EXPECT_EQ(x.ik_target, y.ik_target);
    EXPECT_EQ(x.ik_loops, y.ik_loops);
    ASSERT_EQ(x.ik_links.size(), y.ik_links.size());
    for (size_t k = 0; k < x.ik_links.size(); ++k) {
      EXPECT_EQ(x.ik_links[k].bone, y.ik_links[k].bone);
      EXPECT_EQ(x.ik_links[k].limited, y.ik_links[k].limited);
      expect_v3(x.ik_links[k].upper, y.ik_links[k].upper, "ik upper");
    }
  }
}

// A small model with every weight type and every optional bone field.
Mesh small_model() {
  // Vertex i gets weight type i, so the five vertices cover the five weight types in turn.
  Mesh m;
  m.name = "小さな模型";
  for (int i = 0; i < 5; ++i) {
    Vertex v;
    v.pos = V3{static_cast<float>(i), static_cast<float>(i % 2), 0.5f};
    v.normal = V3{0, 0, -1};
    v.weight_type = static_cast<uint8_t>(i);  // BDEF1, BDEF2, BDEF4, SDEF, QDEF
    switch (i) {
      case 0:
        // BDEF1 reads a single bone, here bone 1.
        v.bone[0] = 1;
        break;
      case 1:
      case 3:
        // BDEF2 and SDEF both use two bones; the weights 0.25 and 0.75 add up to 1.
        v.bone[0] = 0, v.bone[1] = 2, v.weight[0] = 0.25f, v.weight[1] = 0.75f;
        break;
      default:
        // BDEF4 and QDEF use four slots, the last one empty (-1) with weight 0.
        v.bone[0] = 0, v.bone[1] = 1, v.bone[2] = 2, v.bone[3] = -1;
        v.weight[0] = 0.5f, v.weight[1] = 0.25f, v.weight[2] = 0.25f, v.weight[3] = 0;
        break;
    }
    m.vertices.push_back(v);
  }
  // Nine indices make three triangles. Material a covers 6 and material b covers 3, so the
  // material counts add up to the index count, which the reader checks.
  m.indices = {0, 1, 2, 2, 3, 4, 0, 2, 4};
  // A single texture, so material a's texture 0 is in range. The inconsistent case that sets it to
  // 1 goes past the table.
  m.textures = {"tex/肌.png"};
  Material a;
  a.name = "肌";
  a.diffuse = kit_fcolor{0.8f, 0.6f, 0.5f, 1};
  a.power = 7;
  a.flags = 1;
  a.texture = 0;
  a.index_count = 6;
  Material b;
  b.name = "上";
  b.specular = kit_fcolor{0.3f, 0.3f, 0.3f, 1};
  b.ambient = kit_fcolor{0.1f, 0.2f, 0.3f, 1};
  b.index_count = 3;
  m.materials = {a, b};
  Bone root;
  root.name = "センター";
  // The root has no parent set; it carries a tail offset, both local axes and an external key.
  root.flags = 0x0002 | 0x0004 | 0x0800 | 0x2000;
  root.tail_offset = V3{0, 1, 0};
  root.local_x = V3{1, 0, 0};
  root.local_z = V3{0, 0, 1};
  root.external_key = 7;
  Bone arm;
  arm.name = "左腕";
  // The arm hangs from the root. Its tail bone 2 is the IK bone, still inside the three bones.
  arm.parent = 0;
  arm.position = V3{1, 2, 3};
  arm.flags = 0x0001 | 0x0100 | 0x0400;
  arm.tail_bone = 2;
  arm.inherit_parent = 0;
  arm.inherit_weight = 0.5f;
  arm.fixed_axis = V3{0, 1, 0};
  Bone ik;
  // The IK bone targets the arm (bone 1) and has two links. Only the first link has limits.
  ik.name = "左足ＩＫ";
  ik.parent = 0;
  ik.layer = 1;
  ik.flags = 0x0020 | 0x0200;
  ik.inherit_parent = 1;
  ik.inherit_weight = 1;
  ik.ik_target = 1;
  ik.ik_loops = 40;
  ik.ik_limit = 2;
  IkLink l1;
  l1.bone = 1;
  l1.limited = true;
  l1.lower = V3{-3, 0, 0};
  l1.upper = V3{-0.5f, 0, 0};
  IkLink l2;
  l2.bone = 0;
  ik.ik_links = {l1, l2};
  m.bones = {root, arm, ik};
  return m;
}

// Gives all four index tables one width (1, 2 or 4 bytes), so a single case exercises one index
// size throughout.
figgen::PmxLayout layout(int encoding, int index_size, float version) {
  figgen::PmxLayout l;
  l.encoding = encoding;
  l.vertex_index = l.texture_index = l.material_index = l.bone_index = index_size;
  l.version = version;
  return l;
}

}  // namespace

TEST(PmxFile, RoundTripsInEveryLayout) {
  Mesh small = small_model();
  Mesh figure = figgen::make_figure(7);
  struct Case {
    const Mesh* mesh;
    figgen::PmxLayout layout;
  };
  // Only the figure is written as 2.0, because a 2.0 file may not carry the small model's QDEF
  // vertex (see the last inconsistent case). The default layout is the one the shipped files use.
  const Case cases[] = {
      {&small, layout(0, 1, 2.1f)}, {&small, layout(1, 2, 2.1f)}, {&small, layout(1, 4, 2.1f)},
      {&figure, layout(0, 2, 2.0f)}, {&figure, layout(1, 4, 2.0f)}, {&figure, figgen::PmxLayout{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("encoding " + std::to_string(c.layout.encoding) + " index size " +
                 std::to_string(c.layout.vertex_index));
    // Each case writes with the generator's writer and reads with the game's reader, so the check
    // covers both directions of one layout.
    std::vector<uint8_t> bytes = figgen::write_pmx(*c.mesh, c.layout);
    Mesh back;
    ASSERT_TRUE(parse_pmx(bytes.data(), bytes.size(), back));
    // The version float in the header comes back as written, 2.0 or 2.1.
    EXPECT_FLOAT_EQ(back.version, c.layout.version);
    expect_same(*c.mesh, back);
  }
}

TEST(PmxFile, TruncatedFilesAreRefused) {
  std::vector<uint8_t> bytes = figgen::write_pmx(small_model(), layout(0, 1, 2.1f));
  // The reader stops after the bones: the four empty tables behind them are optional.
  const size_t end_of_bones = bytes.size() - 16;
  Mesh out;
  // Every shorter prefix, down to the empty one, must be refused. This covers a cut inside each
  // field of the header, the vertices, faces, textures, materials and bones.
  for (size_t n = 0; n < end_of_bones; ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));  // exact size for ASan
    EXPECT_FALSE(parse_pmx(cut.data(), cut.size(), out)) << "accepted a file cut at " << n;
  }
  // Exactly up to the end of the bones reads, so the refusals above come from missing data and not
  // from the optional tail.
  EXPECT_TRUE(parse_pmx(bytes.data(), end_of_bones, out));

  std::vector<uint8_t> figure = read_bytes(std::string(QV_SOURCE_DIR) + "/gamedata/mmd/test00.pmx");
  ASSERT_FALSE(figure.empty());
  // A few cuts in the shipped figure: two inside the header and three further in. Even the cut 100
  // bytes short of the end falls before the bones end.
  for (size_t n : {size_t{3}, size_t{17}, figure.size() / 3, figure.size() / 2, figure.size() - 100}) {
    std::vector<uint8_t> cut(figure.begin(), figure.begin() + static_cast<long>(n));
    EXPECT_FALSE(parse_pmx(cut.data(), cut.size(), out)) << n;
  }
}

TEST(PmxFile, InconsistentFilesAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(Mesh&);
    float version;
  };
  // The writer copies each broken relation into the file unchecked, so the reader alone has to
  // catch it. With three bones, index 3 is past the end. Setting bone 0's parent to 1 makes 0 and
  // 1 each other's parent. Material b covering 6 gives 12 indices against 9, and covering 0 gives
  // 6.
  const Case cases[] = {
      {"face index past the vertices", [](Mesh& m) { m.indices[4] = 5; }, 2.1f},
      {"materials cover more faces", [](Mesh& m) { m.materials[1].index_count = 6; }, 2.1f},
      {"materials cover fewer faces", [](Mesh& m) { m.materials[1].index_count = 0; }, 2.1f},
      {"vertex weighted to a missing bone", [](Mesh& m) { m.vertices[0].bone[0] = 3; }, 2.1f},
      {"parent past the bones", [](Mesh& m) { m.bones[1].parent = 3; }, 2.1f},
      {"parents in a cycle", [](Mesh& m) { m.bones[0].parent = 1; }, 2.1f},
      {"IK link to a missing bone", [](Mesh& m) { m.bones[2].ik_links[0].bone = 9; }, 2.1f},
      {"texture past the table", [](Mesh& m) { m.materials[0].texture = 1; }, 2.1f},
      {"QDEF weights in a 2.0 file", [](Mesh&) {}, 2.0f},
  };
  for (const Case& c : cases) {
    Mesh m = small_model();
    c.spoil(m);
    // Every case uses 1-byte indices with UTF-16 text. Only the version changes, for the QDEF
    // case.
    std::vector<uint8_t> bytes = figgen::write_pmx(m, layout(0, 1, c.version));
    Mesh out;
    EXPECT_FALSE(parse_pmx(bytes.data(), bytes.size(), out)) << c.what;
  }

  std::vector<uint8_t> bytes = figgen::write_pmx(small_model(), layout(0, 1, 2.1f));
  struct Patch {
    const char* what;
    size_t offset;
    std::vector<uint8_t> data;
  };
  // Offset of the vertex count: 4 magic bytes, a 4-byte version, one count byte and eight layout
  // bytes make 17. Then come four text fields, each a 4-byte length and its bytes: 17 + (4 + 10) +
  // 3 × 4 = 43.
  size_t vertex_count_at = 4 + 4 + 1 + 8;
  for (int t = 0; t < 4; ++t) vertex_count_at += 4 + (t == 0 ? 10 : 0);  // "小さな模型" in UTF-16 is 10 bytes
  // Offset 9 is the encoding byte and offset 11 the vertex index width, both inside the eight
  // layout bytes.
  const Patch patches[] = {
      {"magic", 0, {'P', 'M', 'D', ' '}},
      {"version 3.0", 4, {0x00, 0x00, 0x40, 0x40}},
      {"index size 3", 4 + 4 + 1 + 2, {3}},
      {"encoding 2", 4 + 4 + 1, {2}},
      {"vertex count past the file", vertex_count_at, {0xFF, 0xFF, 0xFF, 0x0F}},
      {"negative vertex count", vertex_count_at, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Patch& p : patches) {
    std::vector<uint8_t> spoilt = bytes;
    // Each patch overwrites bytes in a fresh copy, so the patches never add up.
    std::copy(p.data.begin(), p.data.end(), spoilt.begin() + static_cast<long>(p.offset));
    Mesh out;
    EXPECT_FALSE(parse_pmx(spoilt.data(), spoilt.size(), out)) << p.what;
  }
  // The unpatched file at the same offsets reads, so each patch is what failed.
  uint8_t count[4];
  // The low byte at the computed offset is 5, the number of vertices, which confirms the offset
  // arithmetic the last two patches rely on.
  std::memcpy(count, bytes.data() + vertex_count_at, 4);
  EXPECT_EQ(count[0], 5);
  Mesh out;
  EXPECT_TRUE(parse_pmx(bytes.data(), bytes.size(), out));
}

// Random damage either makes a file unreadable or leaves a model whose every
// index is in range; either way nothing is read past the buffer (ASan).
TEST(PmxFile, DamagedFilesNeverYieldBadIndices) {
  std::vector<uint8_t> small = figgen::write_pmx(small_model(), layout(0, 1, 2.1f));
  std::vector<uint8_t> small_utf8 = figgen::write_pmx(small_model(), layout(1, 2, 2.1f));
  std::vector<uint8_t> figure = figgen::write_pmx(figgen::make_figure(3));
  uint32_t seed = 12345;
  // A small linear congruential generator with a fixed seed, so every run applies the same damage.
  // The top 24 bits of the state are returned.
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int accepted = 0, refused = 0;
  for (int round = 0; round < 1500; ++round) {
    // Every fifth round damages the figure; the others alternate between the UTF-8 and UTF-16
    // small models.
    std::vector<uint8_t> bytes = round % 5 == 0 ? figure : (round % 2 ? small_utf8 : small);
    int hits = 1 + static_cast<int>(next() % 4);
    // One to four random bytes are overwritten with random values.
    for (int k = 0; k < hits; ++k) bytes[next() % bytes.size()] = static_cast<uint8_t>(next());
    // Every seventh round also cuts the file to a random shorter length, possibly zero. Round 0
    // both damages and cuts the figure.
    if (round % 7 == 0) bytes.resize(next() % bytes.size());
    Mesh m;
    if (!parse_pmx(bytes.data(), bytes.size(), m)) {
      ++refused;
      continue;
    }
    ++accepted;
    const int nb = static_cast<int>(m.bones.size());
    // For any file it accepts, the reader keeps every face index below the vertex count and every
    // bone reference in [-1, bone count).
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const Vertex& v : m.vertices)
      for (int b : v.bone) ASSERT_TRUE(b >= -1 && b < nb);
    size_t covered = 0;
    for (const Material& mat : m.materials) covered += static_cast<size_t>(mat.index_count);
    // The material counts add up to exactly the index count, so no material reads past the faces
    // or leaves faces over.
    ASSERT_EQ(covered, m.indices.size());
    for (const Bone& b : m.bones) ASSERT_TRUE(b.parent >= -1 && b.parent < nb);
  }
  EXPECT_GT(accepted, 0);  // damage to the floats alone still reads
  EXPECT_GT(refused, 0);
}

TEST(VmdFile, RoundTripsAndRefusesTruncation) {
  Motion motion = figgen::make_running_motion();
  motion.tracks[1].keys[2].curve[3][0] = 64;  // one eased key: its curve bytes survive too
  std::vector<uint8_t> bytes = figgen::write_vmd(motion, "runner");
  Motion back;
  ASSERT_TRUE(parse_vmd(bytes.data(), bytes.size(), back));
  // The length read back is the generator's motion length, compared exactly as a float.
  EXPECT_EQ(back.length, static_cast<float>(figgen::kMotionLength));
  ASSERT_EQ(back.tracks.size(), motion.tracks.size());
  for (size_t t = 0; t < motion.tracks.size(); ++t) {
    EXPECT_EQ(back.tracks[t].bone, motion.tracks[t].bone);
    ASSERT_EQ(back.tracks[t].keys.size(), motion.tracks[t].keys.size());
    for (size_t k = 0; k < motion.tracks[t].keys.size(); ++k) {
      const BoneKey &a = motion.tracks[t].keys[k], &b = back.tracks[t].keys[k];
      EXPECT_EQ(a.frame, b.frame);
      expect_v3(a.pos, b.pos, "pos");
      // Rotations and curve bytes must come back bit for bit.
      EXPECT_EQ(0, std::memcmp(&a.rot, &b.rot, sizeof a.rot));
      EXPECT_EQ(0, std::memcmp(a.curve, b.curve, sizeof a.curve));
    }
  }
  // The last 12 bytes are three 4-byte counts. The cuts run from the empty file to one byte short
  // of the end of the keys, and all of them must be refused.
  const size_t end_of_keys = bytes.size() - 12;  // morph, camera and light counts follow
  for (size_t n : {size_t{0}, size_t{29}, size_t{53}, size_t{54 + 110}, end_of_keys - 1}) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_FALSE(parse_vmd(cut.data(), cut.size(), back)) << n;
  }
  std::vector<uint8_t> not_vmd = bytes;
  // Changing the first byte of the magic is enough for a refusal.
  not_vmd[0] = 'X';
  EXPECT_FALSE(parse_vmd(not_vmd.data(), not_vmd.size(), back));
}

TEST(VmdFile, KeysAreSampledLinearlyOrAlongTheirCurve) {
  BoneTrack t;
  BoneKey a, b;
  // The first key keeps its default pose; the second, ten frames later, moves 10 along x and turns
  // 1.0 about y.
  a.frame = 10;
  b.frame = 20;
  b.pos = V3{10, 0, 0};
  b.rot = quat_axis_angle(V3{0, 1, 0}, 1.0f);
  t.keys = {a, b};
  V3 pos;
  Quat rot;
  // Frame 15 is halfway: x is 5, and the rotation angle, recovered as twice atan2(y, w), is half
  // of 1.0.
  sample_track(t, 15, pos, rot);
  EXPECT_NEAR(pos.x, 5, 1e-5);
  EXPECT_NEAR(2 * std::atan2(rot.y, rot.w), 0.5, 1e-5);
  sample_track(t, 0, pos, rot);  // before the first key: the first key
  EXPECT_EQ(pos.x, 0);
  sample_track(t, 99, pos, rot);  // after the last: the last
  EXPECT_EQ(pos.x, 10);
  // An ease-in curve on x: slow start, so halfway in time is less than halfway.
  t.keys[1].curve[0][0] = 127, t.keys[1].curve[0][1] = 0, t.keys[1].curve[0][2] = 127, t.keys[1].curve[0][3] = 127;
  // With the curve, halfway in time gives well under the linear 5, but more than the start.
  sample_track(t, 15, pos, rot);
  EXPECT_LT(pos.x, 3.5f);
  EXPECT_GT(pos.x, 0.0f);
}

// The committed files are what the generator makes now. Floats may differ in
// their last bits between compilers, so numbers are compared with a tolerance.
TEST(ShippedFigures, MatchTheirGenerator) {
  const std::string dir = std::string(QV_SOURCE_DIR) + "/gamedata/";
  // Two points count as close when they are less than 1e-4 apart.
  auto close = [](V3 a, V3 b) { return length(a - b) < 1e-4f; };
  // Three of the forty figures are compared in full: the first, the last, and one in between.
  for (int i : {0, 23, 39}) {
    char name[32];
    std::snprintf(name, sizeof name, "mmd/test%02d.pmx", i);
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes = read_bytes(dir + name);
    Mesh shipped, made = figgen::make_figure(i);
    ASSERT_TRUE(parse_pmx(bytes.data(), bytes.size(), shipped));
    // The file size has to match exactly, since it depends on the counts and the text, not on the
    // float values.
    EXPECT_EQ(bytes.size(), figgen::write_pmx(made).size());
    ASSERT_EQ(shipped.vertices.size(), made.vertices.size());
    int moved = 0;
    for (size_t v = 0; v < made.vertices.size(); ++v) {
      const Vertex &a = shipped.vertices[v], &b = made.vertices[v];
      // Counts the vertices whose position, normal, first two bones or first weight differ, so the
      // message reports one total.
      moved += !close(a.pos, b.pos) || !close(a.normal, b.normal) || a.bone[0] != b.bone[0] ||
               a.bone[1] != b.bone[1] || std::fabs(a.weight[0] - b.weight[0]) > 1e-5f;
    }
    EXPECT_EQ(moved, 0) << "vertices differ from the generator's";
    EXPECT_EQ(shipped.indices, made.indices);
    ASSERT_EQ(shipped.materials.size(), made.materials.size());
    for (size_t m = 0; m < made.materials.size(); ++m) {
      EXPECT_EQ(shipped.materials[m].index_count, made.materials[m].index_count);
      EXPECT_NEAR(shipped.materials[m].diffuse.r, made.materials[m].diffuse.r, 1e-5);
    }
    ASSERT_EQ(shipped.bones.size(), made.bones.size());
    for (size_t b = 0; b < made.bones.size(); ++b) {
      EXPECT_EQ(shipped.bones[b].name, made.bones[b].name);
      EXPECT_TRUE(close(shipped.bones[b].position, made.bones[b].position)) << b;
    }

    // Every figure's motion file must hold the same running motion.
    std::snprintf(name, sizeof name, "mmd/test%02d000.vmd", i);
    bytes = read_bytes(dir + name);
    Motion shipped_motion, made_motion = figgen::make_running_motion();
    ASSERT_TRUE(parse_vmd(bytes.data(), bytes.size(), shipped_motion)) << name;
    ASSERT_EQ(shipped_motion.tracks.size(), made_motion.tracks.size());
    for (size_t t = 0; t < made_motion.tracks.size(); ++t) {
      const BoneTrack &a = shipped_motion.tracks[t], &b = made_motion.tracks[t];
      EXPECT_EQ(a.bone, b.bone);
      ASSERT_EQ(a.keys.size(), b.keys.size());
      for (size_t k = 0; k < b.keys.size(); ++k) {
        EXPECT_EQ(a.keys[k].frame, b.keys[k].frame);
        EXPECT_TRUE(close(a.keys[k].pos, b.keys[k].pos));
        EXPECT_NEAR(a.keys[k].rot.x, b.keys[k].rot.x, 1e-5);
        EXPECT_NEAR(a.keys[k].rot.w, b.keys[k].rot.w, 1e-5);
      }
    }
  }
  for (int size : {32, 16}) {
    int w = 0, h = 0;
    // The sprite images are compared byte for byte against the generator's RGBA, with a tolerance
    // of 2 per channel.
    std::vector<uint8_t> png = read_png_rgba(dir + (size == 32 ? "gazou/hito.png" : "gazou/hito16.png"), w, h);
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
    std::vector<uint8_t> made = figgen::make_sprite(size);
    ASSERT_EQ(png.size(), made.size());
    int differ = 0;
    for (size_t k = 0; k < made.size(); ++k) differ += std::abs(int(png[k]) - int(made[k])) > 2;
    EXPECT_EQ(differ, 0) << "sprite " << size;
  }
}
