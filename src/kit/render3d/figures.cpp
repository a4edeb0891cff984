// The kit's 3D operations: figure instances, camera, light, projection and
// the 3D lines. Draws are recorded with everything they need and rasterised
// when the display list is (kit3d_raster_model).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/internal.h"
#include "kit/render3d/pmx.h"
#include "kit/render3d/skin.h"

using namespace r3d;

namespace {

// Keeps the kit's 3D state in one lazily built State: a cache of parsed figure files held by weak
// pointers, figure instances addressed by integer handles, the camera view and projection, and the
// light. Instance setters only change fields. model_draw culls an instance against the view
// volume, then copies everything the rasteriser needs into a Recorded entry whose index goes into
// the display list. kit3d_raster_model later fills the job's pointers from that entry and draws
// it, so camera or colour changes made after a draw leave it as recorded. kit3d_frame_cleared
// drops the recorded draws, and kit3d_reset returns every part of State to its defaults.
constexpr float kFovY = 3.14159265358979f / 3.0f;  // 60 degrees
constexpr float kAspect = 4.0f / 3.0f;
// Near and far distances along view-space z; camera_clip replaces them and the projection
// together.
constexpr float kDefaultNear = 10.0f;
constexpr float kDefaultFar = 10000.0f;
// Limbs of a posed figure may reach beyond the rest pose's bounding sphere.
constexpr float kPoseMargin = 1.5f;

// One figure file: the mesh, and its motions as they are attached.
struct Figure {
  // Also the figure's key in the cache and the stem from which motion file names are built.
  std::string path;
  Mesh mesh;
  std::map<std::string, std::shared_ptr<Motion>> motions;  // by motion file; null: missing
  // Per motion file, the bone mapping bind_motion made for this figure's mesh; an entry exists
  // only for motions that loaded.
  std::map<std::string, std::vector<int>> bindings;
};

struct Instance {
  std::shared_ptr<Figure> figure;
  V3 position;
  // Radians, applied about X, then Y, then Z by world_matrix.
  V3 angles;
  V3 scale{1, 1, 1};
  std::string anim;  // the attached motion file, "" none
  float time = 0;
  // Per-instance copies of the figure's material colours, one per material in the same order; the
  // material setters change only these.
  std::vector<Shade> shades;
};

// A draw snapshot whose shared pointers keep the figure and motion alive after the instance is
// freed or the cache reset, until the frame's draws are cleared.
struct Recorded {
  std::shared_ptr<Figure> figure;
  std::shared_ptr<Motion> motion;
  // Points into the figure's bindings map, whose nodes stay in place while the figure lives.
  const std::vector<int>* binding = nullptr;
  DrawJob job;
  std::vector<Shade> shades;
};

struct State {
  // Weak pointers, so a figure file is released once no instance or recorded draw holds it, and a
  // later load of that path parses it again.
  std::map<std::string, std::weak_ptr<Figure>> cache;
  // Indexed by handle; freeing leaves a null slot for model_load to reuse.
  std::vector<std::unique_ptr<Instance>> models;
  std::vector<Recorded> draws;
  kit_matrix view;
  float near_z = kDefaultNear, far_z = kDefaultFar;
  kit_matrix proj;
  V3 light_dir;
  V3 light_pos;
};

// With a 60 degree vertical field and 4:3 aspect, an eye 665.1 units from the z = 0 plane sees
// about 665.1 * tan 30° ≈ 384 units above and below its line of sight and 512 to each side, so x
// 0..1024 and y 0..768 of that plane fill the view.
kit_matrix default_view() { return look_at_lh(V3{512, 384, -665.1f}, V3{512, 384, 0}, V3{0, 1, 0}); }

State& st() {
  // Built on first use, so every entry point starts from the default camera and light.
  static State s = [] {
    State init;
    init.view = default_view();
    init.proj = perspective_lh(kFovY, kAspect, init.near_z, init.far_z);
    init.light_dir = normalize(V3{1, -1, 1});
    return init;
  }();
  return s;
}

Instance* inst(int h) {
  State& s = st();
  // Negative, past-the-end and freed handles all give null, which callers turn into -1.
  if (h < 0 || static_cast<size_t>(h) >= s.models.size()) return nullptr;
  return s.models[static_cast<size_t>(h)].get();
}

V3 view_point(V3 p) { return transform_point(p, st().view); }

// Screen position and depth of a point in view space (in front of the camera).
kit_vec project_view(V3 v) {
  const kit_matrix& p = st().proj;
  // The projection's w column is (0, 0, 1, 0), so w is view-space z; callers must pass z > 0.
  float w = v.z;
  float x = v.x * p.m[0][0] / w;
  float y = v.y * p.m[1][1] / w;
  // Depth runs from 0 at the near plane to 1 at the far one: with near 10 and far 10000, z = 10
  // gives 0.
  float z = (v.z * p.m[2][2] + p.m[3][2]) / w;
  // Normalised x and y in -1..1 map to pixels with y flipped, since view +y is up and screen y
  // grows downward.
  return kit_vec{(x + 1.0f) * (SCREEN_W * 0.5f), (1.0f - y) * (SCREEN_H * 0.5f), z};
}

// Whether a sphere in view space lies wholly outside the view volume.
bool sphere_outside(V3 c, float r) {
  const State& s = st();
  if (c.z + r < s.near_z || c.z - r > s.far_z) return true;
  float xs = s.proj.m[0][0], ys = s.proj.m[1][1];
  // Lengths of the side plane normals (xs, 0, -1) and (0, ys, -1), so the tests below compare true
  // distances with r.
  float nx = std::sqrt(xs * xs + 1), ny = std::sqrt(ys * ys + 1);
  // A point is inside when |xs * x| <= z; a signed distance past the right or left plane greater
  // than r puts the whole sphere outside.
  if ((xs * c.x - c.z) / nx > r || (-xs * c.x - c.z) / nx > r) return true;
  if ((ys * c.y - c.z) / ny > r || (-ys * c.y - c.z) / ny > r) return true;
  return false;
}

std::string motion_path(const std::string& model_path, int index) {
  std::string stem = model_path;
  size_t dot = stem.find_last_of('.');
  size_t slash = stem.find_last_of("/\\");
  // The extension is cut only when its dot follows the last slash, so a dot in a directory name
  // stays.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.resize(dot);
  char suffix[16];
  // Index 5 of "data/fig.pmx" gives "data/fig005.vmd".
  std::snprintf(suffix, sizeof suffix, "%03d.vmd", index);
  return stem + suffix;
}

}  // namespace

size_t r3d::loaded_figure_files() {
  size_t n = 0;
  // Counts cache entries whose figure is still held by an instance or recorded draw; expired
  // entries stay in the map.
  for (const auto& [path, fig] : st().cache) n += fig.expired() ? 0 : 1;
  return n;
}

// ---- kit hooks ----------------------------------------------------------------

void kit3d_frame_cleared() { st().draws.clear(); }

void kit3d_raster_model(int cmd, kit::Framebuffer& fb) {
  State& s = st();
  if (cmd < 0 || static_cast<size_t>(cmd) >= s.draws.size()) return;
  Recorded& r = s.draws[static_cast<size_t>(cmd)];
  // The job's raw pointers are filled only now, from members this record owns, so they stay valid
  // until the draws are cleared.
  r.job.mesh = &r.figure->mesh;
  r.job.motion = r.motion.get();
  r.job.binding = r.binding;
  r.job.shades = r.shades.data();
  draw_figure(r.job, fb);
}

void kit3d_reset() {
  State& s = st();
  s.draws.clear();
  s.models.clear();
  // With draws, instances and cache all cleared, every figure is released and every handle becomes
  // invalid.
  s.cache.clear();
  s.view = default_view();
  s.near_z = kDefaultNear;
  s.far_z = kDefaultFar;
  s.proj = perspective_lh(kFovY, kAspect, s.near_z, s.far_z);
  s.light_dir = normalize(V3{1, -1, 1});
  s.light_pos = V3{};
}

// ---- figures ------------------------------------------------------------------

int model_load(const char* path) {
  if (!path) return -1;
  State& s = st();
  // operator[] inserts an empty weak entry on a miss; lock() gives null for it and for an expired
  // figure, so both cases reparse.
  std::shared_ptr<Figure> fig = s.cache[path].lock();
  if (!fig) {
    std::vector<uint8_t> bytes;
    auto loaded = std::make_shared<Figure>();
    if (!read_whole_file(path, bytes) || !parse_pmx(bytes.data(), bytes.size(), loaded->mesh)) {
      // Removes the entry the lookup inserted and keeps no partial figure.
      s.cache.erase(path);
      return -1;
    }
    loaded->path = path;
    fig = loaded;
    s.cache[path] = fig;
  }
  auto in = std::make_unique<Instance>();
  in->figure = fig;
  for (const Material& m : fig->mesh.materials)
    in->shades.push_back(Shade{m.diffuse, m.specular, m.ambient, m.power, (m.flags & 1) != 0});
  // Handles are the lowest free slots, so the same order of loads gives the same handles.
  for (size_t i = 0; i < s.models.size(); ++i) {
    if (!s.models[i]) {
      s.models[i] = std::move(in);
      return static_cast<int>(i);
    }
  }
  // No free slot: the handle is the new end of the list.
  s.models.push_back(std::move(in));
  return static_cast<int>(s.models.size() - 1);
}

int model_free(int model) {
  // An already freed or unknown handle returns -1.
  if (!inst(model)) return -1;
  // Recorded draws keep their own reference to the figure.
  st().models[static_cast<size_t>(model)].reset();
  return 0;
}

int model_draw(int model) {
  Instance* in = inst(model);
  if (!in) return -1;
  State& s = st();
  const Mesh& mesh = in->figure->mesh;
  kit_matrix world = world_matrix(in->scale, in->angles, in->position);
  // A figure without triangles records nothing but still reports success.
  if (mesh.indices.empty()) return 0;
  // The largest absolute axis scale bounds how far scaling stretches the sphere: radius 10 with
  // scale (2, 1, -3) culls with 10 * 3 * 1.5 = 45.
  float scale = std::max({std::fabs(in->scale.x), std::fabs(in->scale.y), std::fabs(in->scale.z)});
  V3 center = view_point(transform_point(mesh.center, world));
  if (sphere_outside(center, mesh.radius * scale * kPoseMargin)) return 0;

  Recorded r;
  r.figure = in->figure;
  if (!in->anim.empty()) {
    // anim is set only after a motion loaded, so these lookups find entries model_anim_attach
    // stored.
    r.motion = in->figure->motions[in->anim];
    r.binding = &in->figure->bindings[in->anim];
  }
  r.shades = in->shades;
  r.job.frame = in->time;
  r.job.world = world;
  r.job.view = s.view;
  r.job.proj = s.proj;
  kit_matrix inv_view = affine_inverse(s.view);
  // Row 3 of the inverse view is the eye's world position.
  r.job.eye = V3{inv_view.m[3][0], inv_view.m[3][1], inv_view.m[3][2]};
  r.job.light_dir = normalize(s.light_dir);
  s.draws.push_back(std::move(r));
  // The display list gets this record's index, valid until kit3d_frame_cleared empties draws.
  kit::dl_model(static_cast<int>(s.draws.size() - 1));
  return 0;
}

int model_place(int model, kit_vec position) {
  Instance* in = inst(model);
  if (!in) return -1;
  in->position = v3(position);
  return 0;
}

kit_vec model_position(int model) {
  Instance* in = inst(model);
  return in ? to_kit(in->position) : kit_vec{0, 0, 0};
}

int model_rotate_xyz(int model, kit_vec angles) {
  Instance* in = inst(model);
  if (!in) return -1;
  in->angles = v3(angles);
  return 0;
}

int model_scale(int model, kit_vec scale) {
  Instance* in = inst(model);
  if (!in) return -1;
  in->scale = v3(scale);
  return 0;
}

int model_anim_attach(int model, int anim_index, int source_model, int flags) {
  Instance* in = inst(model);
  // Indices 0..999 match the three-digit suffix built by motion_path.
  if (!in || anim_index < 0 || anim_index > 999) return -1;
  // A negative source uses the instance's own figure file name.
  Instance* src = source_model < 0 ? in : inst(source_model);
  if (!src) return -1;
  Figure& fig = *in->figure;
  // A motion borrowed from another figure's file is bound to this figure's bones.
  std::string key = motion_path(src->figure->path, anim_index);
  // Each figure caches by file name, success or failure, so a file is read at most once per
  // figure.
  if (!fig.motions.count(key)) {
    std::vector<uint8_t> bytes;
    auto motion = std::make_shared<Motion>();
    if (read_whole_file(key.c_str(), bytes) && parse_vmd(bytes.data(), bytes.size(), *motion)) {
      // Bound to this figure's bones even when the file comes from the source figure.
      fig.bindings[key] = bind_motion(fig.mesh, *motion);
      fig.motions[key] = motion;
    } else {
      // A null entry marks a missing or unparsable file, so later attaches fail at once without
      // rereading it.
      fig.motions[key] = nullptr;
    }
  }
  if (!fig.motions[key]) return -1;
  in->anim = key;
  // Attaching, even the same motion again, restarts it at frame 0.
  in->time = 0;
  return 0;
}

float model_anim_length(int model, int attach_index) {
  Instance* in = inst(model);
  // Only attachment 0 exists; the length is the motion's highest key frame.
  if (!in || attach_index != 0 || in->anim.empty()) return -1;
  return in->figure->motions[in->anim]->length;
}

int model_anim_seek(int model, int attach_index, float time) {
  Instance* in = inst(model);
  if (!in || attach_index != 0 || in->anim.empty()) return -1;
  in->time = time;
  return 0;
}

namespace {
// The pointer to member picks which colour of the instance's Shade to overwrite; the figure's own
// materials stay unchanged.
int set_material(int model, int material, kit_fcolor color, kit_fcolor Shade::*field) {
  Instance* in = inst(model);
  if (!in || material < 0 || static_cast<size_t>(material) >= in->shades.size()) return -1;
  in->shades[static_cast<size_t>(material)].*field = color;
  return 0;
}
}  // namespace

int model_diffuse(int model, int material, kit_fcolor color) {
  return set_material(model, material, color, &Shade::diffuse);
}
int model_specular(int model, int material, kit_fcolor color) {
  return set_material(model, material, color, &Shade::specular);
}
int model_ambient(int model, int material, kit_fcolor color) {
  return set_material(model, material, color, &Shade::ambient);
}

int model_material(int model, int material, kit_fcolor* diffuse, kit_fcolor* specular, kit_fcolor* ambient) {
  Instance* in = inst(model);
  if (!in || material < 0 || static_cast<size_t>(material) >= in->shades.size()) return -1;
  const Shade& s = in->shades[static_cast<size_t>(material)];
  if (diffuse) *diffuse = s.diffuse;
  if (specular) *specular = s.specular;
  if (ambient) *ambient = s.ambient;
  return 0;
}

kit_fcolor float_color(float r, float g, float b, float a) { return kit_fcolor{r, g, b, a}; }

// ---- camera and projection ------------------------------------------------------

int camera_look_at(kit_vec eye, kit_vec target) {
  V3 e = v3(eye), t = v3(target);
  V3 dir = t - e;
  // Eye equal to target gives no direction and leaves the view unchanged.
  if (length(dir) == 0) return -1;
  // Looking straight up or down: +y cannot be the up vector, take +z.
  V3 up{0, 1, 0};
  // Looking along (0, -5, 0) normalises to (0, -1, 0), whose cross with +y is zero, so +z is used
  // instead.
  if (length(cross(up, normalize(dir))) < 1e-6f) up = V3{0, 0, 1};
  st().view = look_at_lh(e, t, up);
  return 0;
}

int camera_clip(float near_distance, float far_distance) {
  // The negated tests also reject NaN; near must be positive and far beyond it.
  if (!(near_distance > 0) || !(far_distance > near_distance)) return -1;
  State& s = st();
  s.near_z = near_distance;
  s.far_z = far_distance;
  s.proj = perspective_lh(kFovY, kAspect, near_distance, far_distance);
  return 0;
}

int camera_set_view(const kit_matrix& view) {
  st().view = view;
  return 0;
}

kit_matrix camera_get_view() { return st().view; }

int point_off_view(kit_vec point) {
  const State& s = st();
  V3 v = view_point(v3(point));
  // Negated so a NaN depth counts as off view; with the side test below this matches
  // sphere_outside at zero radius.
  if (!(v.z >= s.near_z && v.z <= s.far_z)) return 1;
  if (std::fabs(v.x * s.proj.m[0][0]) > v.z || std::fabs(v.y * s.proj.m[1][1]) > v.z) return 1;
  return 0;
}

kit_vec world_to_screen(kit_vec point) {
  V3 v = view_point(v3(point));
  // Points at or behind the eye have no projection and get a far off-screen sentinel with depth 0.
  if (!(v.z > 0)) return kit_vec{-1e6f, -1e6f, 0};
  return project_view(v);
}

int paint_line_3d(kit_vec a, kit_vec b, int color) {
  const State& s = st();
  V3 p = view_point(v3(a)), q = view_point(v3(b));
  // Clip to the near and far planes.
  float t0 = 0, t1 = 1;
  float dz = q.z - p.z;
  auto clip = [&](float num, float den) {  // keeps num + den * t >= 0
    if (den == 0) return num >= 0;
    // Where num + den * t reaches zero: a positive den raises the lower bound on t, a negative one
    // lowers the upper bound.
    float t = -num / den;
    if (den > 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    return t0 <= t1;
  };
  // Keeps near <= z <= far: with near 10, p.z = 5 and q.z = 25, the first call gives t0 = 0.25,
  // moving the start to z = 10. A line wholly outside draws nothing yet returns 0.
  if (!clip(p.z - s.near_z, dz) || !clip(s.far_z - p.z, -dz)) return 0;
  V3 d = q - p;
  V3 pa = p + d * t0, pb = p + d * t1;
  kit_vec sa = project_view(pa), sb = project_view(pb);
  if (!std::isfinite(sa.x) || !std::isfinite(sa.y) || !std::isfinite(sb.x) || !std::isfinite(sb.y)) return 0;
  // Clip to a band around the screen so the 2D line never sees huge numbers.
  const float lo_x = -16, hi_x = SCREEN_W + 16, lo_y = -16, hi_y = SCREEN_H + 16;
  float u0 = 0, u1 = 1;
  float dx = sb.x - sa.x, dy = sb.y - sa.y;
  auto clip2 = [&](float num, float den) {
    if (den == 0) return num >= 0;
    float t = -num / den;
    if (den > 0)
      u0 = std::max(u0, t);
    else
      u1 = std::min(u1, t);
    return u0 <= u1;
  };
  // The same parametric clip, in screen space, against the four sides of the band.
  if (!clip2(sa.x - lo_x, dx) || !clip2(hi_x - sa.x, -dx) || !clip2(sa.y - lo_y, dy) || !clip2(hi_y - sa.y, -dy))
    return 0;
  kit::dl_line_f(sa.x + dx * u0, sa.y + dy * u0, sa.x + dx * u1, sa.y + dy * u1, color);
  return 0;
}

// ---- light ------------------------------------------------------------------------

int light_set_direction(kit_vec direction) {
  // Stored as given; model_draw normalises it when recording.
  st().light_dir = v3(direction);
  return 0;
}

int light_set_position(kit_vec position) {
  st().light_pos = v3(position);
  return 0;
}

kit_vec light_get_direction() { return to_kit(st().light_dir); }
kit_vec light_get_position() { return to_kit(st().light_pos); }
