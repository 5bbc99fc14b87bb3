// Matrices in the model tests: written row by row, compared within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "model/model_matrix.h"

// A Matrix4x3 from its twelve values, row by row.
inline Matrix4x3 Rows(std::initializer_list<float> v) {
  Matrix4x3 m{};
  auto it = v.begin();
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 4 && it != v.end(); j++) m.m[i][j] = *it++;
  }
  return m;
}

inline void ExpectNear(const Matrix4x3& got, const Matrix4x3& want, float tol,
                       const std::string& what) {
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 4; j++)
      EXPECT_NEAR(got.m[i][j], want.m[i][j], tol) << what << " [" << i << "][" << j << "]";
  }
}
