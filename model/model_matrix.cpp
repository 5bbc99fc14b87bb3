#include "model/model_matrix.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

Matrix4x3 Matrix4x3Identity() {
  Matrix4x3 r{};
  for (int i = 0; i < 3; i++) r.m[i][i] = 1.0f;
  return r;
}

Matrix4x3 Matrix4x3FromMatrix(const Matrix& matrix) {
  Matrix4x3 r;
  for (int k = 0; k < 3; k++) {
    for (int j = 0; j < 4; j++) r.m[k][j] = matrix.m[j][k];
  }
  return r;
}

Matrix MatrixFromMatrix4x3(const Matrix4x3& matrix) {
  Matrix r;
  for (int j = 0; j < 4; j++) {
    for (int k = 0; k < 3; k++) r.m[j][k] = matrix.m[k][j];
    r.m[j][3] = j == 3 ? 1.0f : 0.0f;
  }
  return r;
}

Matrix4x3 Matrix4x3Compose(const Matrix4x3& p, const Matrix4x3& l) {
  Matrix4x3 r;
#if defined(__SSE__)
  // Row by row, four columns at once: hundreds of posed models a frame go
  // through here. The sums run in the same order as below, so the results
  // are the same bits (adding -0 changes no number).
  const __m128 l0 = _mm_loadu_ps(l.m[0]), l1 = _mm_loadu_ps(l.m[1]), l2 = _mm_loadu_ps(l.m[2]);
  for (int i = 0; i < 3; i++) {
    __m128 row =
        _mm_add_ps(_mm_mul_ps(_mm_set1_ps(p.m[i][0]), l0), _mm_mul_ps(_mm_set1_ps(p.m[i][1]), l1));
    row = _mm_add_ps(row, _mm_mul_ps(_mm_set1_ps(p.m[i][2]), l2));
    _mm_storeu_ps(r.m[i], _mm_add_ps(row, _mm_set_ps(p.m[i][3], -0.0f, -0.0f, -0.0f)));
  }
#else
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 4; j++) {
      r.m[i][j] = p.m[i][0] * l.m[0][j] + p.m[i][1] * l.m[1][j] + p.m[i][2] * l.m[2][j];
    }
    r.m[i][3] += p.m[i][3];
  }
#endif
  return r;
}

Matrix4x3 Matrix4x3Inverse(const Matrix4x3& matrix) {
  return Matrix4x3FromMatrix(MatrixInverse(MatrixFromMatrix4x3(matrix)));
}

int FrameMatrixFromTRS(Vec3 angles, Vec3 scale, Vec3 translate, Matrix* out, int order) {
  *out = MatrixScale(scale.x, scale.y, scale.z);
  // Axis numbers 0 x, 1 y, 2 z, turned in this sequence.
  static const int kAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
  if (order < 0 || order > 5) return -1;
  for (int k = 0; k < 3; k++) {
    switch (kAxes[order][k]) {
      case 0: *out = MatrixMultiply(*out, MatrixRotateX(angles.x)); break;
      case 1: *out = MatrixMultiply(*out, MatrixRotateY(angles.y)); break;
      default: *out = MatrixMultiply(*out, MatrixRotateZ(angles.z)); break;
    }
  }
  *out = MatrixMultiply(*out, MatrixTranslate(translate.x, translate.y, translate.z));
  return 0;
}
