// libFuzzer target for the figure readers: a PMX model and a VMD motion from
// arbitrary bytes (the first byte picks which), then every track sampled. No
// crash, no read past the input, and a motion's tracks hold keys in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kit/render3d/pmx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t* body = data + 1;
  const size_t n = size - 1;
  if (data[0] & 1) {
    r3d::Mesh mesh;
    if (parse_pmx(body, n, mesh)) {
      for (uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) std::abort();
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
