// Matrix helpers of the row-vector convention (p' = p x M).

#include <cmath>
#include <utility>

#include "platform/draw3d.h"

// Builds and applies 4x4 float matrices for row vectors, so a point maps as p' = p x M,
// translation sits in row 3, and a product A x B applies A first and then B. Scale, translate and
// the three rotations start from the identity and set a few cells. The camera view chains a
// translate and three rotations through MatrixMultiply. The inverse works in double precision and
// gives the identity for a singular input. MatrixTransformPoint divides by w, so one call serves
// both affine and projection matrices.
Vec3 Vec3Make(float x, float y, float z) { return Vec3{x, y, z}; }

Matrix MatrixIdentity() {
  Matrix r{};
  for (int i = 0; i < 4; i++) r.m[i][i] = 1.0f;
  return r;
}

// Cell [i][j] is row i of a times column j of b; with row vectors, p x (a x b) applies a first and
// then b.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      float s = 0;
      for (int k = 0; k < 4; k++) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  }
  return r;
}

Matrix MatrixScale(float sx, float sy, float sz) {
  Matrix r = MatrixIdentity();
  r.m[0][0] = sx;
  r.m[1][1] = sy;
  r.m[2][2] = sz;
  return r;
}

// Row 1 becomes (c, s) and row 2 becomes (-s, c), so at angle pi/2 the point (0,1,0) goes to
// (0,0,1).
Matrix MatrixRotateX(float angle) {
  Matrix r = MatrixIdentity();
  float c = std::cos(angle), s = std::sin(angle);
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

// At angle pi/2, (1,0,0) goes to row 0, which is (0,0,-1), and (0,0,1) goes to row 2, which is
// (1,0,0).
Matrix MatrixRotateY(float angle) {
  Matrix r = MatrixIdentity();
  float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

// At angle pi/2, (1,0,0) goes to row 0, which is (0,1,0).
Matrix MatrixRotateZ(float angle) {
  Matrix r = MatrixIdentity();
  float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

// The offset sits in row 3, the row that a point's implied w = 1 multiplies.
Matrix MatrixTranslate(float x, float y, float z) {
  Matrix r = MatrixIdentity();
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix MatrixInverse(const Matrix& src) {
  // Gauss-Jordan with partial pivoting; a singular matrix gives the identity.
  double a[4][8];
  // The source gets the identity appended on its right. Once the row operations turn the left half
  // into the identity, the right half holds the inverse.
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      a[i][j] = src.m[i][j];
      a[i][j + 4] = i == j ? 1.0 : 0.0;
    }
  }
  for (int c = 0; c < 4; c++) {
    // Picks the row at or below the diagonal with the largest magnitude in column c, which keeps
    // the division by the pivot well conditioned.
    int p = c;
    for (int r = c + 1; r < 4; r++) {
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    }
    // With no pivot of at least 1e-12 the matrix counts as singular. For example,
    // MatrixScale(0,1,1) has an all-zero column 0 and returns the identity.
    if (std::fabs(a[p][c]) < 1e-12) return MatrixIdentity();
    if (p != c) {
      for (int j = 0; j < 8; j++) std::swap(a[p][j], a[c][j]);
    }
    // Scales the pivot row so its diagonal is 1, then clears column c from every other row, above
    // as well as below.
    double inv = 1.0 / a[c][c];
    for (int j = 0; j < 8; j++) a[c][j] *= inv;
    for (int r = 0; r < 4; r++) {
      if (r == c) continue;
      double f = a[r][c];
      if (f == 0) continue;
      for (int j = 0; j < 8; j++) a[r][j] -= f * a[c][j];
    }
  }
  Matrix r{};
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) r.m[i][j] = static_cast<float>(a[i][j + 4]);
  }
  return r;
}

// w is column 3 of the homogeneous product. The divide is skipped when w is exactly 1, so affine
// matrices cost no division, and also when w is 0, where the coordinates come back undivided.
Vec3 MatrixTransformPoint(const Matrix& m, Vec3 p) {
  float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
  float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
  float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
  float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
  if (w != 0.0f && w != 1.0f) {
    x /= w;
    y /= w;
    z /= w;
  }
  return Vec3{x, y, z};
}

// Only the upper 3x3 applies, so translation never moves a direction vector.
Vec3 MatrixTransformVector(const Matrix& m, Vec3 v) {
  return Vec3{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
              v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
              v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// m[2][3] = 1 copies view z into w, and z maps to q(z - near), so after the divide near maps to 0
// and far to 1. For example, near 1 and far 11 give q = 1.1, and z = 11 maps to 1.1 * 10 / 11 = 1.
Matrix MatrixPerspective(float fovY, float aspect, float nearZ, float farZ) {
  Matrix r{};
  const float ys = 1.0f / std::tan(fovY * 0.5f);
  const float q = farZ / (farZ - nearZ);
  r.m[0][0] = ys / aspect;
  r.m[1][1] = ys;
  r.m[2][2] = q;
  r.m[2][3] = 1.0f;
  r.m[3][2] = -nearZ * q;
  return r;
}

Matrix MatrixCameraView(Vec3 eye, float v, float h, float t) {
  // The eye's own frame goes to the world by RotZ(t) RotX(v) RotY(h) and the
  // move to the eye; the view undoes that in reverse order.
  Matrix m = MatrixTranslate(-eye.x, -eye.y, -eye.z);
  // Under row vectors the leftmost factor applies first, so the eye's move is undone before
  // RotY(-h), then RotX(-v), then RotZ(-t).
  m = MatrixMultiply(m, MatrixRotateY(-h));
  m = MatrixMultiply(m, MatrixRotateX(-v));
  return MatrixMultiply(m, MatrixRotateZ(-t));
}
