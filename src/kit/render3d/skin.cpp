/*
 * Poses a PMX figure from a VMD motion and draws it in software. bind_motion maps bones to tracks
 * by name, and pose_bones turns the sampled keys into one skinning matrix per bone by chaining
 * each bone's local transform onto its parent's global one. draw_figure blends those matrices per
 * vertex and takes the result to world and clip space. It then lights each material's vertices and
 * sends every triangle through near-plane clipping to an edge-function rasteriser with a depth
 * test. Its scratch Workspace is static, so buffers are reused between calls, and two draws must
 * not run at the same time.
 */
#include "kit/render3d/skin.h"

#include <algorithm>
#include <cmath>

#include "kit/internal.h"

namespace r3d {

// Tries every track for every bone; the first matching track wins, so duplicate track names bind
// to the earliest one.
std::vector<int> bind_motion(const Mesh& mesh, const Motion& motion) {
  std::vector<int> out(mesh.bones.size(), -1);
  for (size_t b = 0; b < mesh.bones.size(); ++b) {
    const std::string& name = mesh.bones[b].name;
    for (size_t t = 0; t < motion.tracks.size(); ++t) {
      const std::string& key = motion.tracks[t].bone;
      // A motion file keeps at most 15 bytes of a name.
      bool match = key == name || (name.size() > 15 && key.size() >= 14 && name.compare(0, key.size(), key) == 0);
      // Besides exact equality, a bone name longer than 15 bytes matches a track whose name of 14
      // or more bytes is its prefix; a shorter key matches only exactly.
      if (match) {
        out[b] = static_cast<int>(t);
        break;
      }
    }
  }
  return out;
}

namespace {

// Global (model space) matrix of bone b, computing parents first.
void global_of(const Mesh& mesh, const Motion* motion, const std::vector<int>& binding, float frame,
               size_t b, std::vector<kit_matrix>& global, std::vector<uint8_t>& done) {
  // The done flags memoise each bone, so a parent shared by many children is computed once; the
  // recursion goes as deep as the parent chain.
  if (done[b]) return;
  const Bone& bone = mesh.bones[b];
  V3 move;
  Quat rot;
  // Bones without a bound track keep move and rot as default-constructed and so sit at their rest
  // offset.
  if (motion && b < binding.size() && binding[b] >= 0)
    sample_track(motion->tracks[static_cast<size_t>(binding[b])], frame, move, rot);
  V3 base = bone.position;
  // The rest offset is taken relative to the parent's rest position; a bone at (0,10,0) under a
  // parent at (0,8,0) gets base (0,2,0).
  if (bone.parent >= 0) base = base - mesh.bones[static_cast<size_t>(bone.parent)].position;
  // Row-vector order: mul(A, B) applies A first. The bone therefore rotates about its own origin
  // and is then moved by its offset plus the keyed translation.
  kit_matrix local = mul(rotation(rot), translation(base + move));
  if (bone.parent >= 0) {
    size_t p = static_cast<size_t>(bone.parent);
    global_of(mesh, motion, binding, frame, p, global, done);
    // The parent's global matrix is applied after the local one, which is why the parent must be
    // computed first.
    local = mul(local, global[p]);
  }
  global[b] = local;
  done[b] = 1;
}

}  // namespace

void pose_bones(const Mesh& mesh, const Motion* motion, const std::vector<int>& binding, float frame,
                std::vector<kit_matrix>& out) {
  size_t n = mesh.bones.size();
  // Without a motion every matrix stays the identity, so skinning leaves vertices at their rest
  // positions.
  out.assign(n, identity());
  if (!motion) return;
  std::vector<kit_matrix> global(n);
  std::vector<uint8_t> done(n, 0);
  for (size_t b = 0; b < n; ++b) global_of(mesh, motion, binding, frame, b, global, done);
  // Moves the bone's rest position to the origin and then applies the posed global matrix. With no
  // keys, global is translation(position), so the product is the identity.
  for (size_t b = 0; b < n; ++b) out[b] = mul(translation(mesh.bones[b].position * -1.0f), global[b]);
}

namespace {

struct ClipVert {
  float x, y, z, w;  // clip space
  float r, g, b;
};

struct ScreenVert {
  float x, y, z;
  float r, g, b;
};

inline uint32_t pack(float r, float g, float b) {
  auto c = [](float v) {
    v = v > 0 ? (v < 1 ? v : 1) : 0;  // NaN too becomes 0
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
  };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Whether a zero edge value counts as inside, so a pixel centre on an edge
// shared by two triangles is drawn by exactly one of them.
inline bool owns_edge(float dx, float dy) { return dy < 0 || (dy == 0 && dx > 0); }

// Culling: 0 none, 1 counter-clockwise triangles (back faces), -1 clockwise
// ones (the back faces of a mirrored figure).
void raster_triangle(const ScreenVert& a, const ScreenVert& b0, const ScreenVert& c0, int cull,
                     kit::Framebuffer& fb) {
  // Twice the signed screen area; its sign gives the winding that the culling test checks.
  float area = (b0.x - a.x) * (c0.y - a.y) - (c0.x - a.x) * (b0.y - a.y);
  // Zero, NaN and infinite areas are dropped; a vertex with w = 0 gives infinite coordinates and
  // ends here.
  if (!(area != 0) || !std::isfinite(area)) return;
  if ((cull > 0 && area < 0) || (cull < 0 && area > 0)) return;
  const ScreenVert* b = &b0;
  const ScreenVert* c = &c0;
  // After the swap, area is positive and all three edge values are positive inside the triangle.
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  float minx = std::min({a.x, b->x, c->x}), maxx = std::max({a.x, b->x, c->x});
  float miny = std::min({a.y, b->y, c->y}), maxy = std::max({a.y, b->y, c->y});
  // The bounding box lies wholly off screen.
  if (maxx < 0 || maxy < 0 || minx >= SCREEN_W || miny >= SCREEN_H) return;
  // Clamped while still floats: a far-off vertex must not overflow an int.
  int x0 = static_cast<int>(std::floor(std::max(minx - 0.5f, 0.0f)));
  // Pixel centres sit at integer + 0.5, so the bounds are shifted by half a pixel before rounding
  // outward and clamping to the screen.
  int x1 = static_cast<int>(std::ceil(std::min(maxx - 0.5f, SCREEN_W - 1.0f)));
  int y0 = static_cast<int>(std::floor(std::max(miny - 0.5f, 0.0f)));
  int y1 = static_cast<int>(std::ceil(std::min(maxy - 0.5f, SCREEN_H - 1.0f)));
  if (x0 > x1 || y0 > y1) return;

  // Edge u->v: E(p) = (v.x - u.x) (p.y - u.y) - (v.y - u.y) (p.x - u.x), positive inside.
  const ScreenVert* eu[3] = {b, c, &a};
  const ScreenVert* ev[3] = {c, &a, b};
  float ex[3], ey[3];
  bool own[3];
  for (int k = 0; k < 3; ++k) {
    ex[k] = ev[k]->x - eu[k]->x;
    ey[k] = ev[k]->y - eu[k]->y;
    own[k] = owns_edge(ex[k], ey[k]);
  }
  // Edge values divided by the area become barycentric weights that sum to 1.
  float inv = 1.0f / area;
  for (int y = y0; y <= y1; ++y) {
    float py = static_cast<float>(y) + 0.5f;
    float px0 = static_cast<float>(x0) + 0.5f;
    float w[3];
    // Edge values at the first pixel centre of the row; the inner loop then steps them one pixel
    // at a time.
    for (int k = 0; k < 3; ++k) w[k] = ex[k] * (py - eu[k]->y) - ey[k] * (px0 - eu[k]->x);
    uint32_t* row = fb.px + static_cast<size_t>(y) * SCREEN_W;
    float* drow = fb.depth + static_cast<size_t>(y) * SCREEN_W;
    for (int x = x0; x <= x1; ++x) {
      // A pixel is inside when each edge value is positive or zero on an owned edge, so a shared
      // edge is drawn only once.
      bool inside = (w[0] > 0 || (w[0] == 0 && own[0])) && (w[1] > 0 || (w[1] == 0 && own[1])) &&
                    (w[2] > 0 || (w[2] == 0 && own[2]));
      if (inside) {
        // Edge k is the one opposite vertex k (edge 0 runs b->c), so w[0] weights a, w[1] weights
        // b and w[2] weights c.
        float l0 = w[0] * inv, l1 = w[1] * inv, l2 = w[2] * inv;
        float z = l0 * a.z + l1 * b->z + l2 * c->z;
        // Depth and colour are interpolated linearly in screen space. Depth passes only within
        // 0..1 and when it is smaller than the stored value.
        if (z >= 0 && z <= 1 && z < drow[x]) {
          drow[x] = z;
          row[x] = pack(l0 * a.r + l1 * b->r + l2 * c->r, l0 * a.g + l1 * b->g + l2 * c->g,
                        l0 * a.b + l1 * b->b + l2 * c->b);
        }
      }
      // Moving one pixel right changes p.x by 1, so each edge value changes by -ey.
      for (int k = 0; k < 3; ++k) w[k] -= ey[k];
    }
  }
}

// Perspective divide, then viewport mapping: x from -1..1 to 0..SCREEN_W, and y flipped so that +1
// is the top row.
inline ScreenVert to_screen(const ClipVert& v) {
  float iw = 1.0f / v.w;
  return ScreenVert{(v.x * iw + 1.0f) * (SCREEN_W * 0.5f), (1.0f - v.y * iw) * (SCREEN_H * 0.5f), v.z * iw,
                    v.r, v.g, v.b};
}

ClipVert lerp(const ClipVert& a, const ClipVert& b, float t) {
  return ClipVert{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t,
                  a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clips against the near plane (z >= 0 in clip space) and rasterises the rest.
void draw_clipped(const ClipVert& a, const ClipVert& b, const ClipVert& c, int cull, kit::Framebuffer& fb) {
  // Rejected only when all three vertices are past the far plane; side clipping is left to the
  // rasteriser's bounding box.
  if (a.z > a.w && b.z > b.w && c.z > c.w) return;  // beyond the far plane
  bool ia = a.z >= 0, ib = b.z >= 0, ic = c.z >= 0;
  if (ia && ib && ic) {
    raster_triangle(to_screen(a), to_screen(b), to_screen(c), cull, fb);
    return;
  }
  // All three vertices are behind the near plane.
  if (!ia && !ib && !ic) return;
  const ClipVert* in[3] = {&a, &b, &c};
  ClipVert poly[4];
  int n = 0;
  // Clips against z = 0, which yields at most four vertices: one inside vertex gives a triangle
  // and two give a quad. For example, with only a inside, the polygon is a, then the a-b crossing,
  // then the c-a crossing.
  for (int k = 0; k < 3; ++k) {
    const ClipVert& p = *in[k];
    const ClipVert& q = *in[(k + 1) % 3];
    bool pin = p.z >= 0, qin = q.z >= 0;
    if (pin) poly[n++] = p;
    // Fraction of the way from p to q at which z reaches 0; p.z = 0.2 and q.z = -0.6 give t =
    // 0.25.
    if (pin != qin) poly[n++] = lerp(p, q, p.z / (p.z - q.z));
  }
  ScreenVert s0 = to_screen(poly[0]);
  // The clipped polygon is drawn as a fan from its first vertex.
  for (int k = 1; k + 1 < n; ++k) raster_triangle(s0, to_screen(poly[k]), to_screen(poly[k + 1]), cull, fb);
}

// Per-vertex scratch buffers sized to the largest mesh drawn so far; bones holds the skinning
// matrices.
struct Workspace {
  std::vector<kit_matrix> bones;
  std::vector<ClipVert> clip;
  std::vector<V3> world_pos;
  std::vector<V3> normal;
  std::vector<uint32_t> stamp;  // lit for the material whose stamp it holds
  // Raised once per material, so a stamp from an earlier material never equals the current one
  // until the counter wraps.
  uint32_t next_stamp = 0;
};

}  // namespace

void draw_figure(const DrawJob& job, kit::Framebuffer& fb) {
  static Workspace ws;
  const Mesh& mesh = *job.mesh;
  static const std::vector<int> no_binding;
  pose_bones(mesh, job.motion, job.binding ? *job.binding : no_binding, job.frame, ws.bones);

  size_t nv = mesh.vertices.size();
  ws.world_pos.resize(nv);
  ws.normal.resize(nv);
  ws.clip.resize(nv);
  // Grown entries start at 0, and existing ones keep old stamps that are all smaller than the next
  // stamp.
  ws.stamp.resize(nv, 0);
  kit_matrix view_proj = mul(job.view, job.proj);
  // Normals go through the inverse transpose of the world matrix.
  kit_matrix inv_world = affine_inverse(job.world);
  for (size_t i = 0; i < nv; ++i) {
    const Vertex& v = mesh.vertices[i];
    V3 p{}, n{};
    float wsum = 0;
    for (int k = 0; k < 4; ++k) {
      // Skips unused slots (bone -1) and zero weights.
      if (v.bone[k] < 0 || v.weight[k] == 0) continue;
      const kit_matrix& m = ws.bones[static_cast<size_t>(v.bone[k])];
      p = p + transform_point(v.pos, m) * v.weight[k];
      n = n + transform_dir(v.normal, m) * v.weight[k];
      wsum += v.weight[k];
    }
    // A vertex with no weight stays at rest. Normals are not divided by wsum because they are
    // normalised afterwards.
    if (wsum == 0) {
      p = v.pos;
      n = v.normal;
    } else if (wsum != 1.0f) {
      p = p * (1.0f / wsum);
    }
    V3 wp = transform_point(p, job.world);
    // Summing along the rows of inv_world multiplies the row-vector normal by its transpose, which
    // gives the inverse transpose.
    V3 wn{inv_world.m[0][0] * n.x + inv_world.m[0][1] * n.y + inv_world.m[0][2] * n.z,
          inv_world.m[1][0] * n.x + inv_world.m[1][1] * n.y + inv_world.m[1][2] * n.z,
          inv_world.m[2][0] * n.x + inv_world.m[2][1] * n.y + inv_world.m[2][2] * n.z};
    ws.world_pos[i] = wp;
    ws.normal[i] = normalize(wn);
    const kit_matrix& vp = view_proj;
    // Row-vector transform to homogeneous clip space; the colour is filled in later, when the
    // vertex's material is lit.
    ws.clip[i] = ClipVert{wp.x * vp.m[0][0] + wp.y * vp.m[1][0] + wp.z * vp.m[2][0] + vp.m[3][0],
                          wp.x * vp.m[0][1] + wp.y * vp.m[1][1] + wp.z * vp.m[2][1] + vp.m[3][1],
                          wp.x * vp.m[0][2] + wp.y * vp.m[1][2] + wp.z * vp.m[2][2] + vp.m[3][2],
                          wp.x * vp.m[0][3] + wp.y * vp.m[1][3] + wp.z * vp.m[2][3] + vp.m[3][3],
                          0, 0, 0};
  }

  // light_dir is the direction the light travels, so it is negated to point towards the light.
  V3 to_light = normalize(job.light_dir * -1.0f);
  // A mirroring world or view matrix turns the winding of every triangle.
  auto det3 = [](const kit_matrix& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
           m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
           m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
  };
  // When exactly one of world and view mirrors, the product of their determinants is negative and
  // clockwise triangles are culled instead; proj is not included.
  const int front_cull = det3(job.world) * det3(job.view) < 0 ? -1 : 1;
  size_t first = 0;
  // Materials take consecutive index ranges in order, and shades must hold one entry per material.
  for (size_t m = 0; m < mesh.materials.size(); ++m) {
    const Shade& sh = job.shades[m];
    size_t count = static_cast<size_t>(mesh.materials[m].index_count);
    // Light the vertices of this material once each (a vertex shared by two
    // materials is lit for each of them as it is drawn).
    uint32_t stamp = ++ws.next_stamp;
    // When the counter wraps to 0, all stamps are cleared so that no old stamp can match.
    if (stamp == 0) {
      std::fill(ws.stamp.begin(), ws.stamp.end(), 0);
      stamp = ++ws.next_stamp;
    }
    for (size_t i = first; i < first + count; ++i) {
      uint32_t vi = mesh.indices[i];
      // This vertex was already lit for this material.
      if (ws.stamp[vi] == stamp) continue;
      ws.stamp[vi] = stamp;
      ClipVert& cv = ws.clip[vi];
      const V3& n = ws.normal[vi];
      float ndl = dot(n, to_light);
      float d = ndl > 0 ? ndl : 0;
      float s = 0;
      // Blinn-Phong specular using the half vector between the light and eye directions, computed
      // only on the lit side and when power > 0.
      if (ndl > 0 && sh.power > 0) {
        V3 h = normalize(to_light + normalize(job.eye - ws.world_pos[vi]));
        float ndh = dot(n, h);
        if (ndh > 0) s = std::pow(ndh, sh.power);
      }
      // Colours are left unclamped here; pack clamps them per pixel.
      cv.r = sh.ambient.r + sh.diffuse.r * d + sh.specular.r * s;
      cv.g = sh.ambient.g + sh.diffuse.g * d + sh.specular.g * s;
      cv.b = sh.ambient.b + sh.diffuse.b * d + sh.specular.b * s;
    }
    // i + 2 < first + count skips any trailing indices that do not make a whole triangle.
    for (size_t i = first; i + 2 < first + count; i += 3)
      draw_clipped(ws.clip[mesh.indices[i]], ws.clip[mesh.indices[i + 1]], ws.clip[mesh.indices[i + 2]],
                   sh.double_sided ? 0 : front_cull, fb);
    first += count;
  }
}

}  // namespace r3d
