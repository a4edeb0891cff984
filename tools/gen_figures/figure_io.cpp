// PMX and VMD writers.
#include <algorithm>
#include <cstring>

#include "figure_gen.h"
#include "kit/cp932.h"

namespace figgen {
namespace {

// Serialises r3d meshes and motions into PMX and VMD byte images. Out appends little-endian
// integers, floats and raw bytes to one growing buffer. text converts CP932 strings to the
// layout's UTF-16LE or UTF-8 and prefixes a 32-bit length. write_pmx and write_vmd walk the mesh
// or motion in the fixed order each format needs. Fields not taken from the mesh are written as
// constants or empty tables, so every section after them still lines up.
struct Out {
  std::vector<uint8_t> b;
  void u8(int v) { b.push_back(static_cast<uint8_t>(v)); }
  void u16(int v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void i32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    // Bytes go least significant first, and casting to unsigned first keeps the shifts defined for
    // negative values, so -1 becomes FF FF FF FF.
    for (int k = 0; k < 4; ++k) u8(static_cast<int>((u >> (8 * k)) & 0xFF));
  }
  void f32(float f) {
    uint32_t u;
    // memcpy copies the float's bit pattern unchanged, so 1.0f is written as 00 00 80 3F.
    std::memcpy(&u, &f, 4);
    i32(static_cast<int32_t>(u));
  }
  void vec3(r3d::V3 v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  void bytes(const void* p, size_t n) {
    const uint8_t* c = static_cast<const uint8_t*>(p);
    b.insert(b.end(), c, c + n);
  }
  // Writes an index in the byte width the header declared, masked to that width. -1 (no bone or
  // texture) becomes FF, FF FF or FF FF FF FF for sizes 1, 2 and 4, and any size other than 1 or 2
  // falls back to four bytes.
  void index(int v, int size) {
    if (size == 1)
      u8(v & 0xFF);
    else if (size == 2)
      u16(v & 0xFFFF);
    else
      i32(v);
  }
};

// Decodes UTF-8 from the lead byte alone, keeping the lead's low bits plus six bits from each
// following byte, and emits each code point as one or two little-endian UTF-16 units.
std::string to_utf16le(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp;
    int len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if (c < 0xE0) {
      cp = c & 0x1F;
      len = 2;
    } else if (c < 0xF0) {
      cp = c & 0x0F;
      len = 3;
    } else {
      cp = c & 0x07;
      len = 4;
    }
    // The bound stops the read at the end of the string when a sequence is cut short.
    for (int k = 1; k < len && i + static_cast<size_t>(k) < utf8.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(len);
    auto unit = [&](uint32_t u) {
      out += static_cast<char>(u & 0xFF);
      out += static_cast<char>(u >> 8);
    };
    // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600 after the
    // subtraction, giving D83D then DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

// Mesh strings are held in CP932, so they pass through UTF-8 first, and the length prefix counts
// bytes rather than characters.
void text(Out& o, const std::string& cp932, int encoding) {
  std::string utf8 = cp932_to_utf8(cp932);
  std::string s = encoding == 0 ? to_utf16le(utf8) : utf8;
  o.i32(static_cast<int32_t>(s.size()));
  o.bytes(s.data(), s.size());
}

}  // namespace

std::vector<uint8_t> write_pmx(const r3d::Mesh& mesh, const PmxLayout& l) {
  Out o;
  o.bytes("PMX ", 4);
  o.f32(l.version);
  // Count of the eight one-byte settings that follow: encoding, extra UV count and the six index
  // sizes.
  o.u8(8);
  o.u8(l.encoding);
  o.u8(0);  // additional UVs
  o.u8(l.vertex_index);
  o.u8(l.texture_index);
  o.u8(l.material_index);
  o.u8(l.bone_index);
  o.u8(1);  // morph index size
  o.u8(1);  // rigid body index size
  text(o, mesh.name, l.encoding);
  // The empty English name and the two comments are each just a zero length.
  text(o, "", l.encoding);
  text(o, "", l.encoding);
  text(o, "", l.encoding);

  o.i32(static_cast<int32_t>(mesh.vertices.size()));
  for (const r3d::Vertex& v : mesh.vertices) {
    o.vec3(v.pos);
    o.vec3(v.normal);
    o.f32(v.uv[0]);
    o.f32(v.uv[1]);
    o.u8(v.weight_type);
    // Weight type 0 has one bone at full weight, and types 1 and 3 have two bones plus the first
    // bone's weight. Any other type has four bones and four weights.
    switch (v.weight_type) {
      case 0:
        o.index(v.bone[0], l.bone_index);
        break;
      case 1:
      case 3:
        o.index(v.bone[0], l.bone_index);
        o.index(v.bone[1], l.bone_index);
        o.f32(v.weight[0]);
        // Type 3 also carries three vectors (C, R0, R1), written as zeros.
        if (v.weight_type == 3)
          for (int k = 0; k < 9; ++k) o.f32(0);  // C, R0, R1
        break;
      default:
        for (int k = 0; k < 4; ++k) o.index(v.bone[k], l.bone_index);
        for (int k = 0; k < 4; ++k) o.f32(v.weight[k]);
        break;
    }
    o.f32(1.0f);  // edge scale
  }

  o.i32(static_cast<int32_t>(mesh.indices.size()));
  for (uint32_t i : mesh.indices) o.index(static_cast<int>(i), l.vertex_index == 4 ? 4 : l.vertex_index);

  o.i32(static_cast<int32_t>(mesh.textures.size()));
  for (const std::string& t : mesh.textures) text(o, t, l.encoding);

  o.i32(static_cast<int32_t>(mesh.materials.size()));
  for (const r3d::Material& m : mesh.materials) {
    text(o, m.name, l.encoding);
    text(o, "", l.encoding);
    o.f32(m.diffuse.r);
    o.f32(m.diffuse.g);
    o.f32(m.diffuse.b);
    o.f32(m.diffuse.a);
    o.f32(m.specular.r);
    o.f32(m.specular.g);
    o.f32(m.specular.b);
    o.f32(m.power);
    o.f32(m.ambient.r);
    o.f32(m.ambient.g);
    o.f32(m.ambient.b);
    o.u8(m.flags);
    for (int k = 0; k < 4; ++k) o.f32(k == 3 ? 1.0f : 0.0f);  // edge colour
    o.f32(0.0f);                                             // edge size
    // m.texture is written at texture_index width, so -1 marks no texture.
    o.index(m.texture, l.texture_index);
    o.index(-1, l.texture_index);  // sphere texture
    o.u8(0);                       // sphere mode
    o.u8(1);                       // shared toon
    o.u8(0);                       // toon 01
    text(o, "", l.encoding);       // memo
    // PMX gives each material the next run of face indices in list order, so these counts split
    // mesh.indices between the materials.
    o.i32(m.index_count);
  }

  o.i32(static_cast<int32_t>(mesh.bones.size()));
  for (const r3d::Bone& b : mesh.bones) {
    text(o, b.name, l.encoding);
    text(o, "", l.encoding);
    o.vec3(b.position);
    o.index(b.parent, l.bone_index);
    o.i32(b.layer);
    o.u16(b.flags);
    // Each flag bit decides whether an optional field follows. 0x0001 picks a tail bone index over
    // an offset, 0x0100/0x0200 add inherit data, 0x0400 a fixed axis, 0x0800 local axes, 0x2000 an
    // external key and 0x0020 an IK block.
    if (b.flags & 0x0001)
      o.index(b.tail_bone, l.bone_index);
    else
      o.vec3(b.tail_offset);
    if (b.flags & (0x0100 | 0x0200)) {
      o.index(b.inherit_parent, l.bone_index);
      o.f32(b.inherit_weight);
    }
    if (b.flags & 0x0400) o.vec3(b.fixed_axis);
    if (b.flags & 0x0800) {
      o.vec3(b.local_x);
      o.vec3(b.local_z);
    }
    if (b.flags & 0x2000) o.i32(b.external_key);
    if (b.flags & 0x0020) {
      o.index(b.ik_target, l.bone_index);
      o.i32(b.ik_loops);
      o.f32(b.ik_limit);
      // The link count comes before the links, and each link carries its limits only when it is
      // limited.
      o.i32(static_cast<int32_t>(b.ik_links.size()));
      for (const r3d::IkLink& k : b.ik_links) {
        o.index(k.bone, l.bone_index);
        o.u8(k.limited ? 1 : 0);
        if (k.limited) {
          o.vec3(k.lower);
          o.vec3(k.upper);
        }
      }
    }
  }
  // Zero counts still close the file with every table a reader expects.
  o.i32(0);  // morphs
  o.i32(0);  // display frames
  o.i32(0);  // rigid bodies
  o.i32(0);  // joints
  return o.b;
}

// Writes the fixed VMD layout: a 30-byte signature, a 20-byte model name, then one 111-byte record
// per bone key, track by track.
std::vector<uint8_t> write_vmd(const r3d::Motion& motion, const std::string& model_name) {
  Out o;
  // The zero-filled array pads the 25-character signature to its 30-byte field.
  char header[30] = {};
  std::memcpy(header, "Vocaloid Motion Data 0002", 25);
  o.bytes(header, 30);
  char name[20] = {};
  // The array starts zeroed, so any of the 20 bytes the copy leaves unfilled stay zero.
  cp932_copy(name, sizeof name, model_name.c_str());
  o.bytes(name, 20);
  int32_t count = 0;
  // The total key count over all tracks must come before the records, so it is summed in a pass of
  // its own.
  for (const r3d::BoneTrack& t : motion.tracks) count += static_cast<int32_t>(t.keys.size());
  o.i32(count);
  for (const r3d::BoneTrack& t : motion.tracks) {
    char bone[15] = {};
    // Bone names go in as raw bytes, cut at 15 or zero-padded when shorter.
    std::memcpy(bone, t.bone.data(), std::min<size_t>(15, t.bone.size()));
    for (const r3d::BoneKey& k : t.keys) {
      o.bytes(bone, 15);
      o.i32(static_cast<int32_t>(k.frame));
      o.vec3(k.pos);
      o.f32(k.rot.x);
      o.f32(k.rot.y);
      o.f32(k.rot.z);
      o.f32(k.rot.w);
      // 64 interpolation bytes: four rows of x, y, z, rotation interleaved.
      uint8_t ip[64] = {};
      // ip[j*4+c] = curve[c][j] puts channel c's four control values in column c of the first 16
      // bytes; for example curve[3][1] lands in ip[7].
      for (int c = 0; c < 4; ++c)
        for (int j = 0; j < 4; ++j) ip[j * 4 + c] = k.curve[c][j];
      // The first row is repeated into the other three rows of the 64-byte block.
      for (int row = 1; row < 4; ++row)
        for (int j = 0; j < 16; ++j) ip[row * 16 + j] = ip[j];
      o.bytes(ip, 64);
    }
  }
  // The empty morph, camera and light sections still need their counts.
  o.i32(0);  // morph keys
  o.i32(0);  // camera keys
  o.i32(0);  // light keys
  return o.b;
}

}  // namespace figgen
