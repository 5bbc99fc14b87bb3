// 3D drawing: camera, light, material, depth, culling, fog, triangles and
// lines, and the matrix helpers of the row-vector convention.
//
// The world is left-handed: x right, y up, z forward. Points are row vectors
// (p x M). The screen is the 800 x 600 back buffer, y down, depth 0 at the
// near plane and 1 at the far plane. Faces that are clockwise on screen are
// the front faces.
//
// These calls keep the kit's 3D state; the draws below (and the model draw)
// send it to the device of platform/device3d.h. All of it works without a
// drawing context, where nothing is drawn.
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
// A left-handed perspective projection: fovY the vertical field of view in
// radians, depth 0 at nearZ and 1 at farZ.
Matrix MatrixPerspective(float fovY, float aspect, float nearZ, float farZ);
// The view matrix of an eye at `eye` turned by v, h and t as CameraSetView.
Matrix MatrixCameraView(Vec3 eye, float v, float h, float t);

// --- camera -------------------------------------------------------------------

// Near and far clipping distances (the game sets 20 and 6000). -1 unless
// 0 < near < far.
int CameraSetNearFar(float nearZ, float farZ);
// Eye at (x, y, z) looking along (sin h cos v, -sin v, cos h cos v): a
// positive v looks down, h turns toward +x; t turns the view about its axis
// (a positive t rolls the eye counter-clockwise, so the picture turns
// clockwise on screen). The view's up is +y tilted with v.
int CameraSetView(float x, float y, float z, float v, float h, float t);
// Vertical field of view in radians, 60 degrees (pi / 3) until changed, over
// the screen's 4 : 3. -1 outside (0, pi).
int CameraSetFov(float fov);
Matrix CameraGetViewMatrix();
Matrix CameraGetProjectionMatrix();
// Screen point (x, y) and depth of a world point with the current matrices:
// depth 0 on the near plane, 1 on the far plane, above 1 behind the eye.
// x and y stay within +-10,000,000 (a point near the eye's plane lands far
// off the screen), so they always convert to int.
Vec3 WorldToScreen(float x, float y, float z);
// World point at screen (x, y), depth 0 (near plane) .. 1 (far plane).
Vec3 ScreenToWorld(float x, float y, float depth);
// 1 when all eight points lie beyond one and the same side of the view
// volume (so a box with these corners cannot be seen), else 0.
int BoxOutsideView(const Vec3 corners[8]);

// --- light and material ---------------------------------------------------------

// Lit colour = emissive + ambient x the light's ambient + diffuse x the
// light's diffuse x (normal . direction toward the light); specular
// highlights (specular x the light's specular x (normal . half vector) ^
// power) are added after the texture. Normals are used as given, not
// scaled to unit length. Off: the vertices' diffuse colour as it is.
// On at start.
int LightingSet(int on);
int LightingGet();
// The one light: directional, turned on, along (x, y, z) (where the light goes).
int LightSetDirectional(float x, float y, float z);
int LightSetDirection(float x, float y, float z);
// Kept for the light types that have a position; a directional light has none.
int LightSetPosition(float x, float y, float z);
int LightSetDiffuse(ColorF c);
int LightSetSpecular(ColorF c);
int LightSetAmbient(ColorF c);
int LightSetEnable(int on);

struct Material {
  ColorF diffuse, ambient, specular, emissive;
  float power;
};
int MaterialSet(const Material& m);
// 1: the vertices' diffuse (specular) colour takes the material's place.
int MaterialUseVertexDiffuse(int on);
int MaterialUseVertexSpecular(int on);

// --- fog ------------------------------------------------------------------------------

enum : int { FOG_OFF = 0, FOG_EXP = 1, FOG_EXP2 = 2, FOG_LINEAR = 3 };
// Fog over the distance along the view: linear from `start` (none) to `end`
// (all fog colour), or exponential with `density`. Off at start.
int FogSetMode(int mode);
int FogSetColor(int r, int g, int b);
int FogSetRange(float start, float end);
int FogSetDensity(float density);

// --- depth, culling and alpha test -----------------------------------------------------

// Both off at start.
int ZBufferSetUse(int on);
int ZBufferSetWrite(int on);
// 0 off, 1 culls counter-clockwise faces (as seen on screen), 2 clockwise
// ones. Off at start.
int DrawSetCulling(int mode);
// 3D pixels whose alpha (0..255) fails the comparison (DEVICE_CMP_* of
// platform/device3d.h) against ref are dropped, so they write no depth
// either. Greater than 0 at start: fully transparent pixels are dropped.
int DrawSetAlphaTest(int cmp, int ref);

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
// Triangles in world coordinates with the kit's 3D state, the 2D layer's
// blend mode and tint (graphics.h: DrawSetBlend, DrawSetTint), filter and
// clip, into the current draw target. The image (IMAGE_NONE: none) is
// sampled at (u, v), repeating beyond 0..1, and multiplies the vertex
// colour; trans 1 lets its alpha count. The blend's alpha multiplies the
// vertices' alpha (mode 0 draws opaque unless trans). -1 for a bad image or count.
int TrianglesDraw3D(const Vertex3D* vertices, int triangleCount, int image, int trans);
int IndexedTrianglesDraw3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices,
                           int triangleCount, int image, int trans);
// TrianglesDraw3D with its vertices taken from a vertex buffer of the device
// (platform/device3d.h) that holds Vertex3D records: triangleCount
// triangles from vertex firstVertex on. One draw however many triangles, and
// nothing copied, so a large mesh built once (the battle's terrain) costs
// the same each frame as one face. -1 for a bad buffer, range, image or count.
int TrianglesDraw3DBuffer(int vertexBuffer, int firstVertex, int triangleCount, int image,
                          int trans);
// A line of one colour (as ColorToScreen), never lit, with the depth states
// and the 2D blend and tint in force.
int LineDraw3D(Vec3 a, Vec3 b, unsigned int color);
// A cone with its tip at `top` and its round base of `radius` at `bottom`,
// `divisions` (at least 3) pieces around, lit with the colours as diffuse
// and specular vertex colours; fill 0 draws its edges as lines. The faces
// are clockwise from outside, so culling counter-clockwise faces keeps them.
int ConeDraw3D(Vec3 top, Vec3 bottom, float radius, int divisions, unsigned int diffuse,
               unsigned int specular, int fill);
