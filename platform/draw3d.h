// 3D drawing: camera, light, material, depth, culling, triangles and lines,
// and the matrix helpers of the row-vector convention.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

struct Vec3 {
  float x, y, z;
};

// 4 x 4 floats, row vectors: a point p maps to p x M; translation in m[3].
struct Matrix {
  float m[4][4];
};

Vec3 Vec3Make(float x, float y, float z);

Matrix MatrixIdentity();
// A x B: A is applied first.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
Matrix MatrixScale(float sx, float sy, float sz);
// Rows (1, 0, 0), (0, cos, sin), (0, -sin, cos).
Matrix MatrixRotateX(float angle);
Matrix MatrixRotateY(float angle);
Matrix MatrixRotateZ(float angle);
Matrix MatrixTranslate(float x, float y, float z);
Matrix MatrixInverse(const Matrix& m);
Vec3 MatrixTransformPoint(const Matrix& m, Vec3 p);
Vec3 MatrixTransformVector(const Matrix& m, Vec3 v);

// --- camera -------------------------------------------------------------------

int CameraSetNearFar(float nearZ, float farZ);
// Eye at (x, y, z) looking along (sin h cos v, -sin v, cos h cos v): a
// positive v looks down; t turns the view about its axis.
int CameraSetView(float x, float y, float z, float v, float h, float t);
// Vertical field of view in radians.
int CameraSetFov(float fov);
Matrix CameraGetViewMatrix();
Matrix CameraGetProjectionMatrix();
// Screen point (x, y) and depth 0..1 of a world point with the current matrices.
Vec3 WorldToScreen(float x, float y, float z);
// World point at screen (x, y), depth 0 (near plane) .. 1 (far plane).
Vec3 ScreenToWorld(float x, float y, float depth);

// --- light and material ---------------------------------------------------------

int LightingSet(int on);
int LightSetDirectional(float x, float y, float z);
int LightSetDirection(float x, float y, float z);
int LightSetPosition(float x, float y, float z);
int LightSetDiffuse(ColorF c);
int LightSetSpecular(ColorF c);
int LightSetAmbient(ColorF c);

struct Material {
  ColorF diffuse, ambient, specular, emissive;
  float power;
};
int MaterialSet(const Material& m);
int MaterialUseVertexDiffuse(int on);
int MaterialUseVertexSpecular(int on);

// --- depth and culling ---------------------------------------------------------------

int ZBufferSetUse(int on);
int ZBufferSetWrite(int on);
// 0 off, 1 culls counter-clockwise faces.
int DrawSetCulling(int mode);

// --- primitives -------------------------------------------------------------------

// The kit's 48-byte vertex.
struct Vertex3D {
  Vec3 pos;
  Vec3 norm;
  uint8_t dif[4];  // b, g, r, a
  uint8_t spc[4];  // b, g, r, a
  float u, v;
  float su, sv;
};
static_assert(sizeof(Vertex3D) == 48, "the kit's vertex is 48 bytes");

enum : int { IMAGE_NONE = -5 };
// image IMAGE_NONE draws untextured.
int TrianglesDraw3D(const Vertex3D* vertices, int triangleCount, int image, int trans);
int IndexedTrianglesDraw3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices, int triangleCount,
                           int image, int trans);
int LineDraw3D(Vec3 a, Vec3 b, unsigned int color);
int ConeDraw3D(Vec3 top, Vec3 bottom, float radius, int divisions, unsigned int diffuse, unsigned int specular,
               int fill);
