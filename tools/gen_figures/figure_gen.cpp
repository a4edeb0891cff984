// The runner figures and their running motion.
#include "figure_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace figgen {
namespace {

using r3d::V3;
using r3d::v3;

// A float approximation of π, used for all angles in this file.
constexpr float kPi = 3.14159265358979f;

// The order is shared with kBoneNames and with the skeleton and tail tables in make_figure; every
// parent there has a lower index than its child.
enum BoneId {
  ROOT, CENTER, LOWER, UPPER, NECK, HEAD,
  L_ARM, L_ELBOW, L_WRIST, R_ARM, R_ELBOW, R_WRIST,
  L_LEG, L_KNEE, L_ANKLE, R_LEG, R_KNEE, R_ANKLE,
  BONE_COUNT
};

// Names as motion files spell them (CP932).
const char* const kBoneNames[BONE_COUNT] = {
    "全ての親", "センター", "下半身", "上半身", "首", "頭",
    "左腕", "左ひじ", "左手首", "右腕", "右ひじ", "右手首",
    "左足", "左ひざ", "左足首", "右足", "右ひざ", "右足首"};

// Also the order of the materials list and of the index runs written at the end of make_figure.
enum MaterialId { SKIN, SINGLET, SHORTS, HAIR, SHOES, MATERIAL_COUNT };

// Two bones blended (w0 on b0), or one bone.
struct Weight {
  int b0;
  // A value of −1 means no second bone, and so does w0 = 1: the vertex is then bound to b0 alone.
  int b1 = -1;
  float w0 = 1;
};
Weight one(int b) { return Weight{b, -1, 1}; }
// An even split between two bones, used on the rings where one limb segment meets the next.
Weight half(int a, int b) { return Weight{a, b, 0.5f}; }

// Accumulates the mesh. Vertices go straight into mesh, while triangles are kept in one list per
// material and joined only at the end; `material` chooses the list that new triangles join.
struct Builder {
  r3d::Mesh mesh;
  std::vector<uint32_t> faces[MATERIAL_COUNT];
  int material = SKIN;

  // The normal is stored normalised. Only a valid second bone with w0 below 1 makes a two-bone
  // vertex, weighted w0 and 1 − w0; otherwise the vertex keeps the default single-bone setup.
  // Returns the new vertex's index.
  uint32_t vertex(V3 p, V3 n, Weight w) {
    r3d::Vertex v;
    v.pos = p;
    v.normal = r3d::normalize(n);
    v.bone[0] = w.b0;
    if (w.b1 >= 0 && w.w0 < 1) {
      v.weight_type = 1;
      v.bone[1] = w.b1;
      v.weight[0] = w.w0;
      v.weight[1] = 1 - w.w0;
    }
    mesh.vertices.push_back(v);
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
  }

  // A triangle facing the way its vertex normals point (clockwise as seen
  // from the front, the renderer's front face).
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    const auto& vs = mesh.vertices;
    V3 fn = r3d::cross(vs[b].pos - vs[a].pos, vs[c].pos - vs[a].pos);
    // Triangles of near-zero area are skipped, so coincident corners add no faces.
    if (r3d::length(fn) < 1e-9f) return;
    V3 avg = vs[a].normal + vs[b].normal + vs[c].normal;
    // If the face normal points away from the summed vertex normals, swapping two corners reverses
    // the winding so the face points outward.
    if (r3d::dot(fn, avg) < 0) std::swap(b, c);
    faces[material].insert(faces[material].end(), {a, b, c});
  }
  // Split along the a–c diagonal; both halves keep the a, b, c, d winding.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
};

// A cross-section of a tube: an ellipse at fraction t along the axis, with its own radii and bone
// weights. A tube can therefore narrow, and hand over from one bone to the next, along its length.
struct Ring {
  float t;       // 0 at the start point, 1 at the end point
  float ru, rv;  // radii across (u: sideways, v: front-back)
  Weight w;
};

// A tube along a -> b through the rings, with optional flat caps.
void tube(Builder& g, V3 a, V3 b, const std::vector<Ring>& rings, int sides, bool cap_start, bool cap_end) {
  // Builds a frame u, v across the axis d. The helper axis switches to x when d runs nearly along
  // z, where a cross product with z would vanish.
  V3 d = r3d::normalize(b - a);
  V3 ref = std::fabs(d.z) > 0.9f ? v3(1, 0, 0) : v3(0, 0, 1);
  V3 u = r3d::normalize(r3d::cross(ref, d));
  // Turning u towards +x puts the sideways radius and each ring's first vertex on the same side
  // for every tube.
  if (r3d::dot(u, v3(1, 0, 0)) < 0) u = u * -1.0f;
  V3 v = r3d::normalize(r3d::cross(d, u));
  std::vector<std::vector<uint32_t>> ids;
  for (const Ring& r : rings) {
    V3 c = a + (b - a) * r.t;
    std::vector<uint32_t> row;
    for (int s = 0; s < sides; ++s) {
      float th = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
      float cs = std::cos(th), sn = std::sin(th);
      V3 p = c + u * (cs * r.ru) + v * (sn * r.rv);
      // Dividing by the radii, instead of multiplying, gives the ellipse's outward normal: for ru
      // 2 and rv 1 at 45°, the normal leans twice as far towards v as towards u.
      V3 n = u * (cs / r.ru) + v * (sn / r.rv);
      row.push_back(g.vertex(p, n, r.w));
    }
    ids.push_back(row);
  }
  // Consecutive rings are joined face by face, and s1 wraps the last side back to side 0; this
  // works because every ring has the same `sides` vertices.
  for (size_t k = 0; k + 1 < ids.size(); ++k)
    for (int s = 0; s < sides; ++s) {
      int s1 = (s + 1) % sides;
      g.quad(ids[k][static_cast<size_t>(s)], ids[k][static_cast<size_t>(s1)], ids[k + 1][static_cast<size_t>(s1)],
             ids[k + 1][static_cast<size_t>(s)]);
    }
  // Caps get their own vertices carrying the cap normal, so the rim is shaded flat and does not
  // share the sides' normals; the centre is pushed out along the normal by bulge.
  auto cap = [&](const Ring& r, V3 normal, float bulge) {
    V3 c = a + (b - a) * r.t;
    uint32_t centre = g.vertex(c + normal * bulge, normal, r.w);
    std::vector<uint32_t> rim;
    for (int s = 0; s < sides; ++s) {
      float th = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
      rim.push_back(g.vertex(c + u * (std::cos(th) * r.ru) + v * (std::sin(th) * r.rv), normal, r.w));
    }
    for (int s = 0; s < sides; ++s)
      g.tri(centre, rim[static_cast<size_t>(s)], rim[static_cast<size_t>((s + 1) % sides)]);
  };
  // The start cap faces back along the axis and stays flat. The end cap bulges by a quarter of its
  // smaller radius, e.g. 0.25 for the singlet's last ring of 1.75 by 1.0.
  if (cap_start) cap(rings.front(), d * -1.0f, 0.0f);
  if (cap_end) cap(rings.back(), d, 0.25f * std::min(rings.back().ru, rings.back().rv));
}

// An ellipsoid (or the part of it whose quads `keep` accepts, tested at the
// quad's centre relative to the ellipsoid's centre).
void ellipsoid(Builder& g, V3 c, V3 r, int lat, int lon, Weight w,
               const std::function<bool(V3)>& keep = nullptr) {
  // Holds lat + 1 rows of lon vertices. The first and last rows repeat one pole point lon times,
  // with the normal forced straight up or down.
  std::vector<std::vector<uint32_t>> ids(static_cast<size_t>(lat + 1));
  auto point = [&](int i, int j) {
    float phi = kPi * static_cast<float>(i) / static_cast<float>(lat);  // 0 at the top
    float th = 2 * kPi * static_cast<float>(j) / static_cast<float>(lon);
    return v3(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
  };
  for (int i = 0; i <= lat; ++i)
    for (int j = 0; j < lon; ++j) {
      V3 s = point(i, j);
      V3 p = c + v3(s.x * r.x, s.y * r.y, s.z * r.z);
      V3 n = v3(s.x / r.x, s.y / r.y, s.z / r.z);
      if (i == 0) n = v3(0, 1, 0);
      if (i == lat) n = v3(0, -1, 0);
      ids[static_cast<size_t>(i)].push_back(g.vertex(p, n, w));
    }
  for (int i = 0; i < lat; ++i)
    for (int j = 0; j < lon; ++j) {
      int j1 = (j + 1) % lon;
      // The middle of the cell's diagonal corners, taken on the unit sphere before scaling.
      V3 m = (point(i, j) + point(i + 1, j1)) * 0.5f;
      if (keep && !keep(v3(m.x * r.x, m.y * r.y, m.z * r.z))) continue;
      uint32_t a = ids[static_cast<size_t>(i)][static_cast<size_t>(j)];
      uint32_t b = ids[static_cast<size_t>(i)][static_cast<size_t>(j1)];
      uint32_t cc = ids[static_cast<size_t>(i + 1)][static_cast<size_t>(j1)];
      uint32_t d = ids[static_cast<size_t>(i + 1)][static_cast<size_t>(j)];
      // In the top row a and b are the same pole point, so the single triangle a, cc, d covers the
      // cell; in the bottom row cc and d coincide, and a, b, d is used.
      if (i == 0)
        g.tri(a, cc, d);
      else if (i == lat - 1)
        g.tri(a, b, d);
      else
        g.quad(a, b, cc, d);
    }
}

// A box with flat faces, narrower at the top by `taper`.
void box(Builder& g, V3 lo, V3 hi, float taper, Weight w) {
  // Top corners (y = 1) move in by taper on x and at low z, but only by half the taper at high z.
  auto corner = [&](int x, int y, int z) {
    float inset = y ? taper : 0;
    return v3(x ? hi.x - inset : lo.x + inset, y ? hi.y : lo.y, z ? hi.z - inset * 0.5f : lo.z + inset);
  };
  const int faces[6][4][3] = {
      {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
      {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}},
      {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}}, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}};
  for (const auto& f : faces) {
    V3 p[4];
    for (int k = 0; k < 4; ++k) p[k] = corner(f[k][0], f[k][1], f[k][2]);
    // The normal comes from the first two edges and is flipped if it points towards the box
    // centre. Each face gets four vertices of its own, so the edges stay sharp.
    V3 n = r3d::normalize(r3d::cross(p[1] - p[0], p[2] - p[0]));
    V3 mid = (p[0] + p[2]) * 0.5f;
    if (r3d::dot(n, mid - (lo + hi) * 0.5f) < 0) n = n * -1.0f;
    uint32_t id[4];
    for (int k = 0; k < 4; ++k) id[k] = g.vertex(p[k], n, w);
    g.quad(id[0], id[1], id[2], id[3]);
  }
}

// Small deterministic variation per figure: a value in [0, 1).
float vary(int index, int salt) {
  // Hashes index and salt into a repeatable value. h % 1000 gives 0 to 0.999, so vary × 3 floors
  // to 0..2 and vary × 4 to 0..3, always valid indices into the colour tables.
  uint32_t h = static_cast<uint32_t>(index) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h % 1000u) / 1000.0f;
}

// Diffuse and ambient are the base colour scaled by their parts, specular is a grey of
// specular_part, and every alpha is 1.
r3d::Material material(const char* name, kit_fcolor base, float diffuse_part, float ambient_part,
                       float specular_part, float power) {
  r3d::Material m;
  m.name = name;
  m.diffuse = kit_fcolor{base.r * diffuse_part, base.g * diffuse_part, base.b * diffuse_part, 1};
  m.ambient = kit_fcolor{base.r * ambient_part, base.g * ambient_part, base.b * ambient_part, 1};
  m.specular = kit_fcolor{specular_part, specular_part, specular_part, 1};
  m.power = power;
  return m;
}

}  // namespace

r3d::Mesh make_figure(int index) {
  Builder g;
  // hs spans 0.95 to 1.0499 and ws spans 0.92 to 1.07984; at() scales x and z by ws and y by hs.
  const float hs = 0.95f + 0.1f * vary(index, 1);   // height
  const float ws = 0.92f + 0.16f * vary(index, 2);  // breadth
  const int hair_style = static_cast<int>(vary(index, 3) * 3);
  auto at = [&](float x, float y, float z) { return v3(x * ws, y * hs, z * ws); };

  // Skeleton (rest pose: standing, arms hanging slightly away from the body).
  struct BoneDef {
    int parent;
    V3 pos;
  };
  // Positions are in model space, with ROOT on the ground; CENTER and LOWER share the same point.
  const BoneDef defs[BONE_COUNT] = {
      {-1, at(0, 0, 0)},          {ROOT, at(0, 10.4f, 0)},    {CENTER, at(0, 10.4f, 0)},
      {CENTER, at(0, 10.8f, 0)},  {UPPER, at(0, 16.3f, 0)},   {NECK, at(0, 17.3f, 0)},
      {UPPER, at(2.0f, 15.9f, 0)}, {L_ARM, at(2.3f, 13.2f, 0)}, {L_ELBOW, at(2.45f, 10.8f, 0)},
      {UPPER, at(-2.0f, 15.9f, 0)}, {R_ARM, at(-2.3f, 13.2f, 0)}, {R_ELBOW, at(-2.45f, 10.8f, 0)},
      {LOWER, at(0.95f, 9.9f, 0)}, {L_LEG, at(0.95f, 5.5f, 0)},  {L_KNEE, at(0.95f, 0.9f, 0)},
      {LOWER, at(-0.95f, 9.9f, 0)}, {R_LEG, at(-0.95f, 5.5f, 0)}, {R_KNEE, at(-0.95f, 0.9f, 0)}};
  for (int b = 0; b < BONE_COUNT; ++b) {
    r3d::Bone bone;
    bone.name = kBoneNames[b];
    bone.parent = defs[b].parent;
    bone.position = defs[b].pos;
    bone.flags = 0x0002 | 0x0008 | 0x0010;  // rotatable, visible, operable
    if (b == ROOT || b == CENTER) bone.flags |= 0x0004;  // translatable
    // The tail points at the next bone of a chain, else a short offset.
    static const int kTail[BONE_COUNT] = {-1, -1, -1, NECK, HEAD, -1, L_ELBOW, L_WRIST, -1,
                                          R_ELBOW, R_WRIST, -1, L_KNEE, L_ANKLE, -1, R_KNEE, R_ANKLE, -1};
    if (kTail[b] >= 0) {
      // The 0x0001 bit is set exactly when tail_bone is used instead of tail_offset.
      bone.flags |= 0x0001;
      bone.tail_bone = kTail[b];
    } else {
      // LOWER's tail points down by 1.5; every other bone without a tail bone points up by 0.8.
      bone.tail_offset = b == LOWER ? v3(0, -1.5f, 0) : v3(0, 0.8f, 0);
    }
    g.mesh.bones.push_back(bone);
  }
  auto P = [&](int b) { return defs[b].pos; };

  // Body proportions.
  const float limb = 1.0f / ws;  // keep limbs about the same thickness whatever the breadth

  g.material = SKIN;
  // The head: 8 latitude rows by 10 segments, weighted wholly to HEAD.
  ellipsoid(g, at(0, 18.45f, 0) , v3(1.25f, 1.45f * hs, 1.35f), 8, 10, one(HEAD));
  tube(g, at(0, 16.0f, 0), at(0, 17.7f, 0),
       {{0, 0.5f, 0.5f, half(UPPER, NECK)}, {1, 0.48f, 0.48f, one(NECK)}}, 8, false, false);
  for (int side = 0; side < 2; ++side) {
    int arm = side ? R_ARM : L_ARM, elbow = side ? R_ELBOW : L_ELBOW, wrist = side ? R_WRIST : L_WRIST;
    tube(g, P(arm), P(elbow),
         {{0, 0.52f * limb, 0.52f * limb, half(UPPER, arm)},
          {0.5f, 0.48f * limb, 0.46f * limb, one(arm)},
          {1, 0.4f * limb, 0.4f * limb, half(arm, elbow)}},
         8, false, false);
    tube(g, P(elbow), P(wrist),
         {{0, 0.4f * limb, 0.4f * limb, half(arm, elbow)},
          {0.5f, 0.37f * limb, 0.35f * limb, one(elbow)},
          {1, 0.28f * limb, 0.28f * limb, half(elbow, wrist)}},
         8, false, false);
    // A rounded shoulder where the arm meets the singlet.
    ellipsoid(g, P(arm) + at(side ? 0.1f : -0.1f, 0, 0), v3(0.62f * limb, 0.6f, 0.6f * limb), 5, 8, one(arm));
    // The hand sits 18% of the forearm's length beyond the wrist, continuing along the forearm.
    V3 hand = P(wrist) + (P(wrist) - P(elbow)) * (0.18f);
    ellipsoid(g, hand, v3(0.3f, 0.5f, 0.38f), 4, 6, one(wrist));
    int leg = side ? R_LEG : L_LEG, knee = side ? R_KNEE : L_KNEE, ankle = side ? R_ANKLE : L_ANKLE;
    // The thigh starts inside the shorts' leg, so it never shows through them.
    tube(g, P(leg) + (P(knee) - P(leg)) * 0.12f, P(knee),
         {{0, 0.8f * limb, 0.8f * limb, one(leg)},
          {0.5f, 0.72f * limb, 0.72f * limb, one(leg)},
          {1, 0.55f * limb, 0.55f * limb, half(leg, knee)}},
         8, false, false);
    tube(g, P(knee), P(ankle),
         {{0, 0.55f * limb, 0.55f * limb, half(leg, knee)},
          {0.35f, 0.56f * limb, 0.6f * limb, one(knee)},
          {1, 0.33f * limb, 0.33f * limb, half(knee, ankle)}},
         8, false, false);
  }
  // Eyes, in the hair material.
  g.material = HAIR;
  for (int side = 0; side < 2; ++side) {
    float x = side ? -0.45f : 0.45f;
    ellipsoid(g, at(x, 18.55f, -1.2f) , v3(0.16f, 0.2f, 0.1f), 3, 5, one(HEAD));
  }
  // Hair: a cap over the skull, longer at the back for some styles.
  const float back_length = hair_style == 0 ? -0.1f : (hair_style == 1 ? -0.8f : -1.3f);
  ellipsoid(g, at(0, 18.6f, 0.08f), v3(1.36f, 1.52f * hs, 1.47f), 8, 12, one(HEAD), [&](V3 q) {
    // Negative z is the face side, where the eyes sit at z −1.2.
    if (q.z < -0.6f) return q.y > 0.55f;  // fringe above the eyes
    if (q.z < 0.2f) return q.y > 0.0f;    // sides over the ears
    return q.y > back_length;
  });

  g.material = SINGLET;
  // The singlet hangs over the top of the shorts.
  tube(g, at(0, 10.1f, 0), at(0, 16.3f, 0),
       {{0, 2.0f, 1.3f, half(LOWER, UPPER)},
        {0.3f, 1.66f, 1.04f, one(UPPER)},
        {0.75f, 1.95f, 1.18f, one(UPPER)},
        {1, 1.75f, 1.0f, one(UPPER)}},
       10, false, true);

  g.material = SHORTS;
  tube(g, at(0, 9.2f, 0), at(0, 10.7f, 0),
       {{0, 1.9f, 1.2f, one(LOWER)}, {1, 1.8f, 1.12f, one(LOWER)}}, 10, true, false);
  for (int side = 0; side < 2; ++side) {
    int leg = side ? R_LEG : L_LEG;
    // The shorts' legs run 38% of the way from hip to knee, while the thigh tube starts at 12%,
    // inside them.
    V3 top = P(leg) + at(0, -0.3f, 0);  // low enough to stay under the singlet's hem
    V3 dir = P(side ? R_KNEE : L_KNEE) - P(leg);
    tube(g, top, P(leg) + dir * 0.38f,
         {{0, 1.0f * limb, 1.0f * limb, half(LOWER, leg)}, {1, 0.98f * limb, 0.98f * limb, one(leg)}}, 8, false,
         false);
  }

  g.material = SHOES;
  for (int side = 0; side < 2; ++side) {
    int ankle = side ? R_ANKLE : L_ANKLE;
    V3 a = P(ankle);
    // The shoe runs from y 0 to 1 and from 2.1 ahead of the ankle to 0.65 behind it, with a 0.12
    // taper at the top; its coordinates are not passed through at().
    box(g, v3(a.x - 0.5f, 0, -2.1f), v3(a.x + 0.5f, 1.0f, 0.65f), 0.12f, one(ankle));
  }

  // Materials in their fixed order, then the faces grouped by material.
  float tone = vary(index, 4);
  // tone darkens every skin channel by up to 0.1.
  kit_fcolor skin{0.98f - 0.1f * tone, 0.8f - 0.1f * tone, 0.66f - 0.1f * tone, 1};
  const kit_fcolor hair_colours[3] = {{0.08f, 0.07f, 0.07f, 1}, {0.22f, 0.14f, 0.08f, 1}, {0.35f, 0.22f, 0.12f, 1}};
  kit_fcolor hair = hair_colours[static_cast<int>(vary(index, 5) * 3)];
  const kit_fcolor shoe_colours[4] = {{0.95f, 0.95f, 0.95f, 1}, {0.15f, 0.15f, 0.18f, 1}, {1.0f, 0.45f, 0.1f, 1},
                                      {0.2f, 0.5f, 0.95f, 1}};
  kit_fcolor shoes = shoe_colours[static_cast<int>(vary(index, 6) * 4)];
  // Listed in MaterialId order, which the loop below relies on when it fills index_count.
  g.mesh.materials = {material("肌", skin, 0.6f, 0.4f, 0.08f, 12),
                      material("上", kit_fcolor{0.9f, 0.9f, 0.9f, 1}, 0.5f, 0.25f, 0.9f, 12),
                      material("下", kit_fcolor{0.2f, 0.2f, 0.3f, 1}, 0.5f, 0.25f, 0.2f, 12),
                      material("髪", hair, 0.7f, 0.3f, 0.25f, 20),
                      material("靴", shoes, 0.6f, 0.3f, 0.3f, 16)};
  // Each material's index_count is the size of its run, and the runs are appended in the same
  // order, so material m covers the indices that follow the counts of materials 0..m−1.
  for (int m = 0; m < MATERIAL_COUNT; ++m) {
    g.mesh.materials[static_cast<size_t>(m)].index_count = static_cast<int>(g.faces[m].size());
    g.mesh.indices.insert(g.mesh.indices.end(), g.faces[m].begin(), g.faces[m].end());
  }
  char name[32];
  // Index 7 gives runner07; longer indices still fit the 32-byte buffer.
  std::snprintf(name, sizeof name, "runner%02d", index);
  g.mesh.name = name;
  return g.mesh;
}

r3d::Motion make_running_motion() {
  r3d::Motion motion;
  // One key every 4 frames.
  const int step = 4;
  auto deg = [](float d) { return d * kPi / 180.0f; };
  auto rx = [&](float d) { return r3d::quat_axis_angle(v3(1, 0, 0), deg(d)); };
  auto ry = [&](float d) { return r3d::quat_axis_angle(v3(0, 1, 0), deg(d)); };
  auto rz = [&](float d) { return r3d::quat_axis_angle(v3(0, 0, 1), deg(d)); };

  // Phase 0: the left leg passes under the body on its way forward.
  // Positive rotation about X swings a hanging limb forward (towards -z).
  auto pose = [&](int bone, float ph, V3& pos, r3d::Quat& rot) {
    float s = std::sin(ph), c = std::cos(ph);
    pos = V3{};
    rot = r3d::Quat{};
    auto leg = [&](float sgn_s, float sgn_c, r3d::Quat& thigh, r3d::Quat& knee, r3d::Quat& ankle) {
      // The right leg passes −1, −1, which negates both sin and cos; this equals the pose half a
      // cycle later, so the two legs move in opposite phase.
      float sw = sgn_s * s, rec = sgn_c * c;  // swing forward, recovering (moving forward)
      thigh = rx(10 + 32 * sw);
      // Knee bend is 18° when rec is 0, up to 103° at rec = 1 while recovering, and 18 + 28·rec²
      // when rec is negative, which is 46° at rec = −1.
      float bend = 18 + 85 * std::pow(std::max(0.0f, rec), 1.5f) + 28 * rec * rec * (rec < 0 ? 1.0f : 0.0f);
      knee = rx(-bend);
      // The ankle angle is 8·sw while sw is positive and 18·sw while it is negative, reaching −18°
      // at sw = −1.
      ankle = rx(8 * sw - 10 * std::max(0.0f, -sw));
    };
    r3d::Quat thigh, knee, ankle;
    switch (bone) {
      case CENTER:
        // Bobs twice per cycle, between 0.06 and 0.30.
        pos = v3(0, 0.18f - 0.12f * std::cos(2 * (ph - 0.3f)), 0);  // lowest at mid-stance
        break;
      case LOWER:
        rot = ry(-6 * s);
        break;
      case UPPER:
        rot = r3d::quat_mul(ry(7 * s), rx(-9));
        break;
      case HEAD:
        rot = rx(6);
        break;
      case L_ARM:
        // Each arm swings against the leg on its own side: the left arm takes −32·s while the left
        // thigh takes +32·s. rz adds a fixed 8° turn, mirrored between the sides.
        rot = r3d::quat_mul(rz(-8), rx(-32 * s));
        break;
      case R_ARM:
        rot = r3d::quat_mul(rz(8), rx(32 * s));
        break;
      case L_ELBOW:
        // The elbows stay bent about 80°, varying by ±12° with the arm swing.
        rot = rx(80 + 12 * s);
        break;
      case R_ELBOW:
        rot = rx(80 - 12 * s);
        break;
      case L_LEG:
      case L_KNEE:
      case L_ANKLE:
        leg(1, 1, thigh, knee, ankle);
        rot = bone == L_LEG ? thigh : (bone == L_KNEE ? knee : ankle);
        break;
      case R_LEG:
      case R_KNEE:
      case R_ANKLE:
        leg(-1, -1, thigh, knee, ankle);
        rot = bone == R_LEG ? thigh : (bone == R_KNEE ? knee : ankle);
        break;
      default:
        break;
    }
  };
  // ROOT, NECK and the wrists get no track, so they keep their rest pose.
  const int keyed[] = {CENTER, LOWER, UPPER, HEAD, L_ARM, L_ELBOW, R_ARM, R_ELBOW,
                       L_LEG, L_KNEE, L_ANKLE, R_LEG, R_KNEE, R_ANKLE};
  for (int bone : keyed) {
    r3d::BoneTrack track;
    track.bone = kBoneNames[bone];
    // Keys fall at 0, 4, 8, … below kMotionLength, and the phase covers one full cycle over the
    // motion.
    for (int f = 0; f < kMotionLength; f += step) {
      r3d::BoneKey k;
      k.frame = static_cast<float>(f);
      pose(bone, 2 * kPi * static_cast<float>(f) / kMotionLength, k.pos, k.rot);
      track.keys.push_back(k);
    }
    r3d::BoneKey last = track.keys.front();  // the loop closes exactly
    last.frame = kMotionLength;
    track.keys.push_back(last);
    motion.tracks.push_back(track);
  }
  motion.length = kMotionLength;
  return motion;
}

namespace {

// A square image at ss times the output resolution in each direction, with one float plane per
// channel; every plane starts at 0, which is fully transparent.
struct Canvas {
  int size, ss;  // pixels, supersampling factor
  std::vector<float> r, g, b, a;  // supersampled
  Canvas(int s, int k) : size(s), ss(k), r(n()), g(n()), b(n()), a(n()) {}
  size_t n() const { return static_cast<size_t>(size * ss) * static_cast<size_t>(size * ss); }
  // Paints a capsule from (x0, y0) to (x1, y1) of radius rad; coordinates in a 32-unit square.
  void capsule(float x0, float y0, float x1, float y1, float rad, float cr, float cg, float cb) {
    int w = size * ss;
    float unit = static_cast<float>(w) / 32.0f;
    for (int y = 0; y < w; ++y)
      for (int x = 0; x < w; ++x) {
        float px = (static_cast<float>(x) + 0.5f) / unit, py = (static_cast<float>(y) + 0.5f) / unit;
        float dx = x1 - x0, dy = y1 - y0;
        float len2 = dx * dx + dy * dy;
        float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0;
        float ex = px - (x0 + dx * t), ey = py - (y0 + dy * t);
        if (ex * ex + ey * ey <= rad * rad) {
          size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
          r[i] = cr, g[i] = cg, b[i] = cb, a[i] = 1;
        }
      }
  }
};

}  // namespace

std::vector<uint8_t> make_sprite(int size) {
  // 4 × 4 samples per output pixel.
  Canvas c(size, 4);
  // A runner in mid-stride, heading left; drawn back to front.
  const float skin[3] = {0.96f, 0.78f, 0.62f}, skin_back[3] = {0.82f, 0.64f, 0.5f};
  const float top[3] = {0.93f, 0.93f, 0.96f}, shorts[3] = {0.15f, 0.2f, 0.5f}, hair[3] = {0.1f, 0.08f, 0.08f};
  const float shoe[3] = {0.95f, 0.35f, 0.1f};
  // Far arm and leg.
  c.capsule(17.5f, 11.5f, 21.0f, 15.5f, 1.2f, skin_back[0], skin_back[1], skin_back[2]);
  c.capsule(21.0f, 15.5f, 19.5f, 18.5f, 1.1f, skin_back[0], skin_back[1], skin_back[2]);
  c.capsule(16.5f, 18.5f, 20.5f, 23.0f, 1.6f, skin_back[0], skin_back[1], skin_back[2]);
  c.capsule(20.5f, 23.0f, 25.0f, 25.5f, 1.3f, skin_back[0], skin_back[1], skin_back[2]);
  c.capsule(25.0f, 25.5f, 26.5f, 24.0f, 1.2f, shoe[0], shoe[1], shoe[2]);
  // Body.
  c.capsule(16.0f, 10.5f, 16.8f, 18.0f, 3.0f, top[0], top[1], top[2]);
  c.capsule(16.6f, 18.0f, 16.8f, 19.5f, 3.0f, shorts[0], shorts[1], shorts[2]);
  // Near leg, stepping forward.
  c.capsule(15.8f, 20.0f, 11.5f, 23.5f, 1.7f, skin[0], skin[1], skin[2]);
  c.capsule(11.5f, 23.5f, 12.0f, 28.5f, 1.4f, skin[0], skin[1], skin[2]);
  c.capsule(10.2f, 29.6f, 12.6f, 29.6f, 1.3f, shoe[0], shoe[1], shoe[2]);
  c.capsule(15.8f, 19.0f, 13.5f, 21.0f, 2.2f, shorts[0], shorts[1], shorts[2]);
  // Near arm, swinging back.
  c.capsule(15.0f, 11.5f, 12.0f, 15.5f, 1.2f, skin[0], skin[1], skin[2]);
  c.capsule(12.0f, 15.5f, 9.5f, 13.0f, 1.1f, skin[0], skin[1], skin[2]);
  // Head and hair.
  c.capsule(14.5f, 6.0f, 14.5f, 6.0f, 3.2f, skin[0], skin[1], skin[2]);
  c.capsule(15.8f, 4.6f, 17.0f, 5.8f, 2.6f, hair[0], hair[1], hair[2]);
  c.capsule(12.2f, 6.0f, 12.2f, 6.0f, 0.45f, hair[0], hair[1], hair[2]);  // eye

  // The output is RGBA, 4 bytes per pixel, row by row, and starts as all zero.
  std::vector<uint8_t> out(static_cast<size_t>(size * size) * 4);
  int w = size * c.ss;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < c.ss; ++sy)
        for (int sx = 0; sx < c.ss; ++sx) {
          size_t i = static_cast<size_t>(y * c.ss + sy) * static_cast<size_t>(w) + static_cast<size_t>(x * c.ss + sx);
          // Colour is summed weighted by alpha and later divided by the alpha sum, so uncovered
          // samples do not darken the edges. Alpha is the covered fraction: 8 of 16 samples gives
          // lround(0.5 × 255) = 128.
          r += c.r[i] * c.a[i], g += c.g[i] * c.a[i], b += c.b[i] * c.a[i], a += c.a[i];
        }
      size_t o = static_cast<size_t>(y * size + x) * 4;
      // A pixel with no covered sample keeps colour 0 along with alpha 0.
      if (a > 0) {
        out[o] = static_cast<uint8_t>(std::lround(r / a * 255));
        out[o + 1] = static_cast<uint8_t>(std::lround(g / a * 255));
        out[o + 2] = static_cast<uint8_t>(std::lround(b / a * 255));
      }
      out[o + 3] = static_cast<uint8_t>(std::lround(a / static_cast<float>(c.ss * c.ss) * 255));
    }
  return out;
}

}  // namespace figgen
