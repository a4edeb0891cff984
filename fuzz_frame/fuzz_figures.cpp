// libFuzzer target for the figure readers: a PMX model and a VMD motion from
// arbitrary bytes (the first byte picks which), then every track sampled, and
// a model that loads posed with the shipped motion, skinned and drawn into a
// framebuffer as the game draws a figure. No crash, no read past the input or
// past the framebuffer, and a motion's tracks hold keys in order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kit/internal.h"
#include "kit/render3d/pmx.h"
#include "kit/render3d/skin.h"

namespace {

// The shipped motion, read once (an empty motion when it cannot be read).
const r3d::Motion& shipped_motion() {
  static const r3d::Motion motion = [] {
    r3d::Motion m;
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(QV_SOURCE_DIR "/gamedata/mmd/test00000.vmd", "rb")) {
      uint8_t buf[65536];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
      std::fclose(f);
    }
    if (!r3d::parse_vmd(bytes.data(), bytes.size(), m)) m = r3d::Motion{};
    return m;
  }();
  return motion;
}

// Poses and draws the model where the game's default camera sees it, at the
// rest pose and half-way through the motion.
void draw(const r3d::Mesh& mesh) {
  static std::unique_ptr<kit::Framebuffer> fb(new kit::Framebuffer);
  const r3d::Motion& motion = shipped_motion();
  const std::vector<int> binding = r3d::bind_motion(mesh, motion);
  if (binding.size() != mesh.bones.size()) std::abort();
  for (int b : binding)
    if (b < -1 || b >= static_cast<int>(motion.tracks.size())) std::abort();
  std::vector<r3d::Shade> shades;
  for (const r3d::Material& m : mesh.materials)
    shades.push_back(r3d::Shade{m.diffuse, m.specular, m.ambient, m.power, (m.flags & 1) != 0});
  r3d::DrawJob job;
  job.mesh = &mesh;
  job.binding = &binding;
  job.world = r3d::world_matrix(r3d::V3{10, 10, 10}, r3d::V3{0, 0.5f, 0}, r3d::V3{512, 300, 0});
  job.view = r3d::look_at_lh(r3d::V3{512, 384, -665.1f}, r3d::V3{512, 384, 0}, r3d::V3{0, 1, 0});
  job.proj = r3d::perspective_lh(3.14159265f / 3.0f, 4.0f / 3.0f, 10.0f, 10000.0f);
  job.eye = r3d::V3{512, 384, -665.1f};
  job.light_dir = r3d::normalize(r3d::V3{1, -1, 1});
  job.shades = shades.data();
  r3d::draw_figure(job, *fb);
  job.motion = &motion;
  job.frame = motion.length / 2;
  r3d::draw_figure(job, *fb);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t* body = data + 1;
  const size_t n = size - 1;
  if (data[0] & 1) {
    r3d::Mesh mesh;
    if (parse_pmx(body, n, mesh)) {
      for (uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) std::abort();
      draw(mesh);
    }
  } else {
    r3d::Motion motion;
    if (parse_vmd(body, n, motion)) {
      for (const r3d::BoneTrack& t : motion.tracks) {
        if (t.keys.empty()) std::abort();
        for (size_t k = 1; k < t.keys.size(); ++k)
          if (t.keys[k].frame < t.keys[k - 1].frame) std::abort();
        r3d::V3 pos;
        r3d::Quat rot;
        sample_track(t, motion.length / 2, pos, rot);
      }
    }
  }
  return 0;
}
