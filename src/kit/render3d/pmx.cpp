/*
 * Parses PMX figure files and VMD motion files from memory into Mesh and Motion, and samples a
 * motion track at a frame. Both parsers read through Reader, which turns any overrun into a
 * lasting failure, and check each count against the bytes left before allocating, so a short or
 * corrupt file makes the parser return false instead of reading past the end. parse_pmx reads
 * sections in file order and cross-checks indices once the later counts are known. parse_vmd
 * groups keys into per-bone tracks sorted by frame, which sample_track's binary search depends on.
 */
#include "kit/render3d/pmx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "kit/cp932.h"
#include "kit/gamefs.h"

namespace r3d {
namespace {

// Bounds-checked little-endian reader: every read fails (and stays failed)
// instead of running past the end.
class Reader {
 public:
  Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool ok() const { return ok_; }
  // Zero once failed, so any count checked against it after a failure is rejected.
  size_t left() const { return ok_ ? n_ - p_ : 0; }
  bool take(void* dst, size_t bytes) {
    // p_ never exceeds n_, so n_ - p_ cannot wrap; a failed read leaves dst untouched and every
    // later read fails too.
    if (!ok_ || bytes > n_ - p_) return ok_ = false;
    if (bytes) std::memcpy(dst, d_ + p_, bytes);
    p_ += bytes;
    return true;
  }
  const uint8_t* span(size_t bytes) {
    if (!ok_ || bytes > n_ - p_) {
      ok_ = false;
      return nullptr;
    }
    const uint8_t* r = d_ + p_;
    p_ += bytes;
    return r;
  }
  // The zeroed buffers make every value read after a failure 0.
  uint8_t u8() {
    uint8_t v = 0;
    take(&v, 1);
    return v;
  }
  int32_t i32() {
    uint8_t b[4] = {};
    take(b, 4);
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  }
  uint16_t u16() {
    uint8_t b[2] = {};
    take(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
  }
  float f32() {
    // Reinterprets the little-endian bits as a float through memcpy.
    uint32_t u = static_cast<uint32_t>(i32());
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  V3 vec3() {
    V3 v;
    v.x = f32();
    v.y = f32();
    v.z = f32();
    return v;
  }
  void fail() { ok_ = false; }

 private:
  const uint8_t* d_;
  size_t n_;
  size_t p_ = 0;
  bool ok_ = true;
};

struct Globals {
  int encoding = 0;  // 0 UTF-16LE, 1 UTF-8
  int extra_uv = 0;
  // Byte widths of each index kind, each 1, 2 or 4, taken from the header.
  int vertex_index = 4, texture_index = 4, material_index = 4, bone_index = 4, morph_index = 4,
      rigid_index = 4;
};

bool valid_index_size(int s) { return s == 1 || s == 2 || s == 4; }

std::string read_text(Reader& r, const Globals& g) {
  int32_t len = r.i32();
  // Checked against the bytes left before anything is copied; a negative length fails the reader.
  if (len < 0 || static_cast<size_t>(len) > r.left()) {
    r.fail();
    return {};
  }
  const uint8_t* p = r.span(static_cast<size_t>(len));
  if (!p) return {};
  if (g.encoding == 0) return utf16le_to_cp932(p, static_cast<size_t>(len));
  return utf8_to_cp932(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(len)));
}

// Signed index of 1, 2 or 4 bytes (bones, textures, materials): -1 = none.
int read_index(Reader& r, int size) {
  switch (size) {
    // Sign-extended, so a 1-byte 0xFF or 2-byte 0xFFFF reads as -1.
    case 1: return static_cast<int8_t>(r.u8());
    case 2: return static_cast<int16_t>(r.u16());
    default: return r.i32();
  }
}

// Vertex indices are unsigned in their 1- and 2-byte forms.
int64_t read_vertex_index(Reader& r, int size) {
  switch (size) {
    // Zero-extended, so 0xFF reads as 255; the 4-byte form is signed, so values above INT32_MAX
    // come out negative and the caller rejects them.
    case 1: return r.u8();
    case 2: return r.u16();
    default: return r.i32();
  }
}

// A count that cannot exceed what is left when every item takes at least
// `min_item` bytes.
bool read_count(Reader& r, size_t min_item, int32_t& n) {
  n = r.i32();
  // With min_item 4 and 100 bytes left, at most 25 items pass.
  if (!r.ok() || n < 0 || static_cast<size_t>(n) > r.left() / min_item) {
    r.fail();
    return false;
  }
  return true;
}

bool bone_ok(int b, int count) { return b >= -1 && b < count; }

void compute_bounds(Mesh& m) {
  // An empty mesh keeps the centre and radius it had after Mesh{}.
  if (m.vertices.empty()) return;
  V3 lo = m.vertices[0].pos, hi = lo;
  for (const Vertex& v : m.vertices) {
    lo = V3{std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y), std::min(lo.z, v.pos.z)};
    hi = V3{std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y), std::max(hi.z, v.pos.z)};
  }
  // The sphere is centred on the middle of the bounding box, with the radius taken to the farthest
  // vertex rather than half the box diagonal.
  m.center = (lo + hi) * 0.5f;
  float r = 0;
  for (const Vertex& v : m.vertices) r = std::max(r, length(v.pos - m.center));
  m.radius = r;
}

}  // namespace

std::string utf16le_to_cp932(const uint8_t* p, size_t bytes) {
  std::string utf8;
  // A trailing odd byte is dropped.
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    uint32_t c = p[i] | p[i + 1] << 8;
    // A high surrogate followed by a low one combines: 0xD800, 0xDC00 gives 0x10000; an unpaired
    // surrogate is encoded as it stands.
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes) {
      uint32_t lo = p[i + 2] | p[i + 3] << 8;
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      }
    }
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | c >> 6);
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | c >> 12);
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | c >> 18);
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8_to_cp932(utf8);
}

bool parse_pmx(const uint8_t* data, size_t size, Mesh& out) {
  // Reset first, so a failed parse never leaves data from an earlier mesh.
  out = Mesh{};
  Reader r(data, size);
  const uint8_t* magic = r.span(4);
  if (!magic || std::memcmp(magic, "PMX ", 4) != 0) return false;
  out.version = r.f32();
  // Exact float comparison against the two versions accepted.
  if (!r.ok() || !(out.version == 2.0f || out.version == 2.1f)) return false;
  int nglobals = r.u8();
  // At least the eight global bytes used below; up to 255 fit in gl, and the ones past eight are
  // ignored.
  if (!r.ok() || nglobals < 8) return false;
  uint8_t gl[256] = {};
  if (!r.take(gl, static_cast<size_t>(nglobals))) return false;
  Globals g;
  g.encoding = gl[0];
  g.extra_uv = gl[1];
  g.vertex_index = gl[2];
  g.texture_index = gl[3];
  g.material_index = gl[4];
  g.bone_index = gl[5];
  g.morph_index = gl[6];
  g.rigid_index = gl[7];
  if (g.encoding > 1 || g.extra_uv > 4) return false;
  for (int s : {g.vertex_index, g.texture_index, g.material_index, g.bone_index, g.morph_index, g.rigid_index})
    if (!valid_index_size(s)) return false;

  out.name = read_text(r, g);
  read_text(r, g);  // English name
  read_text(r, g);  // comments
  read_text(r, g);
  if (!r.ok()) return false;

  // Vertices. Bone indices are checked once the bone count is known.
  int32_t nv;
  // Smallest vertex: eight floats of position, normal and UV, the weight-type byte, one bone index
  // and the edge float; with 2-byte bone indices that is 39 bytes.
  const size_t min_vertex = 4 * 8 + 1 + static_cast<size_t>(g.bone_index) + 4;
  if (!read_count(r, min_vertex, nv)) return false;
  out.vertices.resize(static_cast<size_t>(nv));
  for (Vertex& v : out.vertices) {
    v.pos = r.vec3();
    v.normal = r.vec3();
    v.uv[0] = r.f32();
    v.uv[1] = r.f32();
    // Each extra UV set is four floats, skipped.
    for (int k = 0; k < g.extra_uv; ++k) r.span(16);
    v.weight_type = r.u8();
    switch (v.weight_type) {
      case 0:  // BDEF1
        v.bone[0] = read_index(r, g.bone_index);
        v.weight[0] = 1;
        break;
      case 1:  // BDEF2
      case 3:  // SDEF, drawn as BDEF2
        v.bone[0] = read_index(r, g.bone_index);
        v.bone[1] = read_index(r, g.bone_index);
        v.weight[0] = r.f32();
        // BDEF2 stores one weight; the second bone gets the remainder.
        v.weight[1] = 1 - v.weight[0];
        if (v.weight_type == 3) r.span(36);  // C, R0, R1
        break;
      case 2:  // BDEF4
      case 4:  // QDEF (2.1), drawn as BDEF4
        // QDEF is accepted only in version 2.1 files.
        if (v.weight_type == 4 && out.version < 2.1f) return false;
        for (int k = 0; k < 4; ++k) v.bone[k] = read_index(r, g.bone_index);
        for (int k = 0; k < 4; ++k) v.weight[k] = r.f32();
        break;
      default:
        return false;
    }
    r.f32();  // edge scale
    if (!r.ok()) return false;
    // Non-finite weights reject the file; bone ranges are checked after the bone section.
    for (float& w : v.weight)
      if (!std::isfinite(w)) return false;
  }

  int32_t ni;
  // A triangle list: the count must be a multiple of 3 and each index must name an existing
  // vertex.
  if (!read_count(r, static_cast<size_t>(g.vertex_index), ni) || ni % 3 != 0) return false;
  out.indices.resize(static_cast<size_t>(ni));
  for (uint32_t& idx : out.indices) {
    int64_t v = read_vertex_index(r, g.vertex_index);
    if (!r.ok() || v < 0 || v >= nv) return false;
    idx = static_cast<uint32_t>(v);
  }

  int32_t nt;
  // Each texture path takes at least its 4-byte length field.
  if (!read_count(r, 4, nt)) return false;
  out.textures.resize(static_cast<size_t>(nt));
  for (std::string& t : out.textures) t = read_text(r, g);
  if (!r.ok()) return false;

  int32_t nm;
  // Lower bound on a material record's size, so the count cannot outrun the data.
  if (!read_count(r, 8 + 16 + 12 + 4 + 12 + 1 + 16 + 4, nm)) return false;
  out.materials.resize(static_cast<size_t>(nm));
  int64_t covered = 0;
  for (Material& m : out.materials) {
    m.name = read_text(r, g);
    read_text(r, g);
    m.diffuse = kit_fcolor{r.f32(), r.f32(), r.f32(), r.f32()};
    m.specular = kit_fcolor{r.f32(), r.f32(), r.f32(), 1};
    m.power = r.f32();
    m.ambient = kit_fcolor{r.f32(), r.f32(), r.f32(), 1};
    m.flags = r.u8();
    r.span(16 + 4);  // edge colour and size
    m.texture = read_index(r, g.texture_index);
    int sphere = read_index(r, g.texture_index);
    r.u8();  // sphere mode
    int shared_toon = r.u8();
    // A nonzero shared-toon byte is followed by a one-byte toon number instead of a texture index,
    // which is not range-checked against the textures.
    int toon = shared_toon ? r.u8() : read_index(r, g.texture_index);
    read_text(r, g);  // memo
    m.index_count = r.i32();
    if (!r.ok()) return false;
    if (m.texture < -1 || m.texture >= nt || sphere < -1 || sphere >= nt) return false;
    if (!shared_toon && (toon < -1 || toon >= nt)) return false;
    if (m.index_count < 0 || m.index_count % 3 != 0) return false;
    covered += m.index_count;
  }
  // The materials' index counts must add up to exactly the total index count.
  if (covered != ni) return false;

  int32_t nb;
  // Smallest bone: two text lengths, position, parent index, layer and flags.
  if (!read_count(r, 8 + 12 + static_cast<size_t>(g.bone_index) + 4 + 2, nb)) return false;
  out.bones.resize(static_cast<size_t>(nb));
  for (Bone& b : out.bones) {
    b.name = read_text(r, g);
    read_text(r, g);
    b.position = r.vec3();
    b.parent = read_index(r, g.bone_index);
    b.layer = r.i32();
    b.flags = r.u16();
    if (b.flags & 0x0001)
      b.tail_bone = read_index(r, g.bone_index);
    else
      b.tail_offset = r.vec3();
    // Flags 0x0100 and 0x0200 each bring the inherit parent and weight; 0x0400 brings a fixed
    // axis, 0x0800 a local frame, 0x2000 an external key and 0x0020 IK data.
    if (b.flags & (0x0100 | 0x0200)) {
      b.inherit_parent = read_index(r, g.bone_index);
      b.inherit_weight = r.f32();
    }
    if (b.flags & 0x0400) b.fixed_axis = r.vec3();
    if (b.flags & 0x0800) {
      b.local_x = r.vec3();
      b.local_z = r.vec3();
    }
    if (b.flags & 0x2000) b.external_key = r.i32();
    if (b.flags & 0x0020) {
      b.ik_target = read_index(r, g.bone_index);
      b.ik_loops = r.i32();
      b.ik_limit = r.f32();
      int32_t nl;
      if (!read_count(r, static_cast<size_t>(g.bone_index) + 1, nl)) return false;
      b.ik_links.resize(static_cast<size_t>(nl));
      for (IkLink& l : b.ik_links) {
        l.bone = read_index(r, g.bone_index);
        l.limited = r.u8() != 0;
        if (l.limited) {
          l.lower = r.vec3();
          l.upper = r.vec3();
        }
        // IK link bones are checked as each is read; this bone's other references wait until it is
        // complete.
        if (!bone_ok(l.bone, nb)) return false;
      }
    }
    if (!r.ok()) return false;
    // Each reference may be -1 or any bone below the count, including bones later in the list.
    if (!bone_ok(b.parent, nb) || !bone_ok(b.tail_bone, nb) || !bone_ok(b.inherit_parent, nb) ||
        !bone_ok(b.ik_target, nb))
      return false;
  }
  // A parent must not lead back to its child.
  for (int i = 0; i < nb; ++i) {
    // Walks up from each bone; returning to it, or taking more steps than there are bones, means a
    // cycle. Parents 1, 2, 0 for bones 0, 1, 2 lead back to bone 0 and fail.
    int p = out.bones[static_cast<size_t>(i)].parent;
    for (int steps = 0; p != -1; ++steps) {
      if (p == i || steps > nb) return false;
      p = out.bones[static_cast<size_t>(p)].parent;
    }
  }
  for (Vertex& v : out.vertices) {
    for (int k = 0; k < 4; ++k) {
      if (v.bone[k] < -1 || v.bone[k] >= nb) return false;
      // Slots with bone -1 get weight 0 so they carry no influence.
      if (v.bone[k] == -1) v.weight[k] = 0;
    }
    // A BDEF1 vertex needs a real bone.
    if (v.bone[0] < 0 && v.weight_type == 0) return false;
  }
  compute_bounds(out);
  return true;
}

bool parse_vmd(const uint8_t* data, size_t size, Motion& out) {
  out = Motion{};
  Reader r(data, size);
  // The 30-byte signature field; which of the two known signatures it holds sets the skipped name
  // length, 20 or 10 bytes.
  const uint8_t* header = r.span(30);
  if (!header) return false;
  size_t name_len;
  if (std::memcmp(header, "Vocaloid Motion Data 0002", 25) == 0)
    name_len = 20;
  else if (std::memcmp(header, "Vocaloid Motion Data file", 25) == 0)
    name_len = 10;
  else
    return false;
  if (!r.span(name_len)) return false;
  int32_t n = r.i32();
  // Each bone key is 111 bytes: 15 name, 4 frame, 12 position, 16 rotation, 64 interpolation.
  if (!r.ok() || n < 0 || static_cast<size_t>(n) > r.left() / 111) return false;
  std::unordered_map<std::string, size_t> track_of;  // bone name -> index in out.tracks
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* name = r.span(15);
    if (!name) return false;
    // The name ends at its first zero byte or after 15 bytes.
    size_t len = 0;
    while (len < 15 && name[len] != 0) ++len;
    BoneKey k;
    // Read as unsigned so large frame numbers do not turn negative.
    k.frame = static_cast<float>(static_cast<uint32_t>(r.i32()));
    k.pos = r.vec3();
    k.rot.x = r.f32();
    k.rot.y = r.f32();
    k.rot.z = r.f32();
    k.rot.w = r.f32();
    const uint8_t* ip = r.span(64);
    if (!ip) return false;
    // Control value j of curve c sits at byte j * 4 + c of the table; values are clamped to 127,
    // the range ease divides by.
    for (int c = 0; c < 4; ++c)
      for (int j = 0; j < 4; ++j) k.curve[c][j] = std::min<uint8_t>(ip[j * 4 + c], 127);
    std::string bone(reinterpret_cast<const char*>(name), len);
    // Tracks appear in first-seen bone order; track_of maps each name to its track.
    auto [it, added] = track_of.try_emplace(bone, out.tracks.size());
    if (added) out.tracks.push_back(BoneTrack{bone, {}});
    out.tracks[it->second].keys.push_back(k);
    // The motion's length is its highest key frame, 0 when there are no keys.
    out.length = std::max(out.length, k.frame);
  }
  // Stable, so keys on the same frame keep file order; sample_track needs each track sorted.
  for (BoneTrack& t : out.tracks)
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const BoneKey& a, const BoneKey& b) { return a.frame < b.frame; });
  return true;
}

namespace {

// The key's Bezier curve from (0,0) over (x1,y1), (x2,y2) to (1,1), each
// control value 0..127: the eased fraction for the linear fraction t.
float ease(const uint8_t c[4], float t) {
  if (c[0] == c[1] && c[2] == c[3]) return t;  // control points on the diagonal: linear
  float x1 = c[0] / 127.0f, y1 = c[1] / 127.0f, x2 = c[2] / 127.0f, y2 = c[3] / 127.0f;
  float lo = 0, hi = 1, s = t;
  // Bisects the curve parameter s until x(s) ≈ t; 20 halvings give about one millionth of
  // precision, and y(s) is the eased value.
  for (int i = 0; i < 20; ++i) {
    s = (lo + hi) * 0.5f;
    float u = 1 - s;
    float x = 3 * u * u * s * x1 + 3 * u * s * s * x2 + s * s * s;
    if (x < t)
      lo = s;
    else
      hi = s;
  }
  float u = 1 - s;
  return 3 * u * u * s * y1 + 3 * u * s * s * y2 + s * s * s;
}

}  // namespace

void sample_track(const BoneTrack& track, float frame, V3& pos, Quat& rot) {
  const std::vector<BoneKey>& k = track.keys;
  if (k.empty()) {
    pos = V3{};
    rot = Quat{};
    return;
  }
  // Frames before the first or after the last key hold that key's pose.
  if (frame <= k.front().frame) {
    pos = k.front().pos;
    rot = k.front().rot;
    return;
  }
  if (frame >= k.back().frame) {
    pos = k.back().pos;
    rot = k.back().rot;
    return;
  }
  // First key after frame; the clamps above ensure it is neither the first key nor the end, so a
  // exists and b.frame > a.frame.
  auto it = std::upper_bound(k.begin(), k.end(), frame,
                             [](float f, const BoneKey& key) { return f < key.frame; });
  const BoneKey& b = *it;
  const BoneKey& a = *(it - 1);
  // Keys at frames 0 and 10 sampled at frame 4 give t = 0.4 before easing.
  float t = (frame - a.frame) / (b.frame - a.frame);
  // The curves of the later key shape the way from the earlier one to it.
  float tx = ease(b.curve[0], t), ty = ease(b.curve[1], t), tz = ease(b.curve[2], t);
  pos = V3{a.pos.x + (b.pos.x - a.pos.x) * tx, a.pos.y + (b.pos.y - a.pos.y) * ty,
           a.pos.z + (b.pos.z - a.pos.z) * tz};
  // The position axes ease by curves 0, 1 and 2 and the rotation by curve 3.
  rot = slerp(a.rot, b.rot, ease(b.curve[3], t));
}

bool read_whole_file(const char* path, std::vector<uint8_t>& out) {
  // Cleared so a reused buffer starts empty before game_read_whole fills it.
  out.clear();
  return game_read_whole(path, &out);
}

}  // namespace r3d
