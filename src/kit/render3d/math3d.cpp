/*
 * Implements the row-vector helpers declared in math3d.h: points transform as v * M, a product
 * applies its left matrix first, and the quaternion helpers build, chain and blend rotations.
 */
#include "kit/render3d/math3d.h"

namespace r3d {

kit_matrix identity() {
  kit_matrix r{};
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}

// Row vector times a, then b: r = a * b, so a point goes through a first.
kit_matrix mul(const kit_matrix& a, const kit_matrix& b) {
  kit_matrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
  return r;
}

kit_matrix translation(V3 t) {
  kit_matrix r = identity();
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

kit_matrix scaling(V3 s) {
  kit_matrix r = identity();
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

// Row-vector rotation by a radians about x; the y and z rotations below use the same layout.
kit_matrix rotation_x(float a) {
  kit_matrix r = identity();
  float c = std::cos(a), s = std::sin(a);
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

kit_matrix rotation_y(float a) {
  kit_matrix r = identity();
  float c = std::cos(a), s = std::sin(a);
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

kit_matrix rotation_z(float a) {
  kit_matrix r = identity();
  float c = std::cos(a), s = std::sin(a);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

// Valid only for a unit quaternion; the default Quat gives the identity.
kit_matrix rotation(Quat q) {
  kit_matrix r = identity();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
  r.m[0][0] = 1 - 2 * (yy + zz);
  r.m[0][1] = 2 * (xy + zw);
  r.m[0][2] = 2 * (xz - yw);
  r.m[1][0] = 2 * (xy - zw);
  r.m[1][1] = 1 - 2 * (xx + zz);
  r.m[1][2] = 2 * (yz + xw);
  r.m[2][0] = 2 * (xz + yw);
  r.m[2][1] = 2 * (yz - xw);
  r.m[2][2] = 1 - 2 * (xx + yy);
  return r;
}

kit_matrix world_matrix(V3 scale, V3 angles, V3 position) {
  kit_matrix m = scaling(scale);
  // Scale first, then X, Y and Z rotations, then translation, since left factors apply first.
  m = mul(m, rotation_x(angles.x));
  m = mul(m, rotation_y(angles.y));
  m = mul(m, rotation_z(angles.z));
  return mul(m, translation(position));
}

kit_matrix look_at_lh(V3 eye, V3 target, V3 up) {
  // Forward z points from eye to target; x = up × z is the right axis in this left-handed frame,
  // and y completes it.
  V3 z = normalize(target - eye);
  V3 x = normalize(cross(up, z));
  V3 y = cross(z, x);
  kit_matrix r = identity();
  r.m[0][0] = x.x, r.m[0][1] = y.x, r.m[0][2] = z.x;
  r.m[1][0] = x.y, r.m[1][1] = y.y, r.m[1][2] = z.y;
  r.m[2][0] = x.z, r.m[2][1] = y.z, r.m[2][2] = z.z;
  // Row 3 moves the eye to the origin: the default eye (512, 384, -665.1) with identity axes gives
  // (-512, -384, 665.1).
  r.m[3][0] = -dot(x, eye);
  r.m[3][1] = -dot(y, eye);
  r.m[3][2] = -dot(z, eye);
  return r;
}

kit_matrix perspective_lh(float fov_y, float aspect, float near_z, float far_z) {
  kit_matrix r{};
  // Cotangent of half the vertical field: 60 degrees gives about 1.732; x is further divided by
  // aspect.
  float ys = 1.0f / std::tan(fov_y * 0.5f);
  r.m[0][0] = ys / aspect;
  r.m[1][1] = ys;
  // After division by w = z, depth maps near to 0 and far to 1; near 10, far 10000 give m22 ≈
  // 1.001 and m32 ≈ -10.01.
  r.m[2][2] = far_z / (far_z - near_z);
  r.m[2][3] = 1;
  r.m[3][2] = -near_z * far_z / (far_z - near_z);
  return r;
}

kit_matrix affine_inverse(const kit_matrix& m) {
  // Inverse of the upper 3x3 by cofactors, then the translation.
  float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
  float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
  float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  kit_matrix r = identity();
  // A singular matrix returns the identity instead of dividing by zero.
  if (det == 0) return r;
  float inv = 1.0f / det;
  r.m[0][0] = A * inv;
  r.m[0][1] = -(b * i - c * h) * inv;
  r.m[0][2] = (b * f - c * e) * inv;
  r.m[1][0] = B * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[1][2] = -(a * f - c * d) * inv;
  r.m[2][0] = C * inv;
  r.m[2][1] = -(a * h - b * g) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  // For row vectors the inverse of [R 0; t 1] is [R^-1 0; -t * R^-1 1], so the translation is
  // moved through the inverted 3x3.
  V3 t = transform_dir(V3{m.m[3][0], m.m[3][1], m.m[3][2]}, r);
  r.m[3][0] = -t.x;
  r.m[3][1] = -t.y;
  r.m[3][2] = -t.z;
  return r;
}

Quat quat_axis_angle(V3 axis, float angle) {
  // The axis is normalised; a zero axis stays zero, leaving only w = cos(angle / 2).
  V3 n = normalize(axis);
  float s = std::sin(angle * 0.5f);
  return Quat{n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f)};
}

Quat quat_mul(Quat a, Quat b) {
  // Rotation a followed by b, in the row-vector order of rotation(): the
  // product b * a of the Hamilton convention.
  return Quat{b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y,
              b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
              b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w,
              b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b makes the blend take the shorter arc.
  if (d < 0) {
    d = -d;
    b = Quat{-b.x, -b.y, -b.z, -b.w};
  }
  float wa, wb;
  // Nearly equal rotations use linear weights, avoiding division by a sin(th) near zero.
  if (d > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float th = std::acos(d);
    float s = std::sin(th);
    wa = std::sin((1 - t) * th) / s;
    wb = std::sin(t * th) / s;
  }
  Quat r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  float l = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  // Renormalised mainly for the linear branch, whose blend comes out shorter than unit length.
  if (l > 0) r = Quat{r.x / l, r.y / l, r.z / l, r.w / l};
  return r;
}

}  // namespace r3d
