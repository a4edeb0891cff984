// Small vector, quaternion and matrix helpers of the figure renderer.
// Row vectors (v' = v * M), left-handed world, +y up; the translation is row 3.
#pragma once

#include <cmath>

#include "kit/kit_3d.h"

namespace r3d {

struct V3 {
  float x = 0, y = 0, z = 0;
};
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};

inline V3 v3(float x, float y, float z) { return V3{x, y, z}; }
inline V3 v3(kit_vec v) { return V3{v.x, v.y, v.z}; }
inline kit_vec to_kit(V3 v) { return kit_vec{v.x, v.y, v.z}; }
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 normalize(V3 a) {
  float l = length(a);
  return l > 0 ? a * (1.0f / l) : a;
}

kit_matrix identity();
kit_matrix mul(const kit_matrix& a, const kit_matrix& b);  // a then b
kit_matrix translation(V3 t);
kit_matrix scaling(V3 s);
kit_matrix rotation_x(float a);
kit_matrix rotation_y(float a);
kit_matrix rotation_z(float a);
kit_matrix rotation(Quat q);
// Scale x Rotation(X, then Y, then Z) x Translation.
kit_matrix world_matrix(V3 scale, V3 angles, V3 position);
kit_matrix look_at_lh(V3 eye, V3 target, V3 up);
kit_matrix perspective_lh(float fov_y, float aspect, float near_z, float far_z);
// Inverse of an affine matrix (rotation/scale plus translation).
kit_matrix affine_inverse(const kit_matrix& m);

inline V3 transform_point(V3 v, const kit_matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2]};
}
inline V3 transform_dir(V3 v, const kit_matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

Quat quat_axis_angle(V3 axis, float angle);
Quat quat_mul(Quat a, Quat b);  // rotation a, then b
Quat slerp(Quat a, Quat b, float t);

}  // namespace r3d
