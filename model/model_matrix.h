// The model module's stored matrix and the builders the reader needs.
//
// A Matrix4x3 keeps the three meaningful columns of a 4 x 4 row-vector
// Matrix (platform/draw3d.h) as rows: row k is column k, so coordinate k of
// a transformed point p is m[k][0] p.x + m[k][1] p.y + m[k][2] p.z + m[k][3].
// The fourth column of a model matrix is always (0, 0, 0, 1), so nothing is
// lost, and a point transform reads three contiguous rows.
#pragma once

#include "platform/draw3d.h"

struct Matrix4x3 {
  float m[3][4];
};

Matrix4x3 Matrix4x3Identity();
// Drops the fourth column.
Matrix4x3 Matrix4x3FromMatrix(const Matrix& matrix);
// Restores the fourth column as (0, 0, 0, 1).
Matrix MatrixFromMatrix4x3(const Matrix4x3& matrix);

// P o L: applies L first, then P (L x P in the row-vector form).
Matrix4x3 Matrix4x3Compose(const Matrix4x3& p, const Matrix4x3& l);
// The inverse; a singular matrix gives the identity.
Matrix4x3 Matrix4x3Inverse(const Matrix4x3& matrix);
inline Vec3 Matrix4x3TransformPoint(const Matrix4x3& m, Vec3 p) {
  return Vec3{m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
              m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
              m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
}
// The rotation block alone (no translation).
inline Vec3 Matrix4x3TransformVector(const Matrix4x3& m, Vec3 v) {
  return Vec3{m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z,
              m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
              m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
}

// A frame's local matrix from its stored parts: scale, the three axis
// rotations in the frame's rotation order (0 XYZ, 1 XZY, 2 YZX, 3 YXZ,
// 4 ZXY, 5 ZYX, the first named axis turned first), then translation, in
// the row-vector form. -1 for an order outside 0..5 (out then holds only the
// scale), else 0.
int FrameMatrixFromTRS(Vec3 angles, Vec3 scale, Vec3 translate, Matrix* out, int order);
