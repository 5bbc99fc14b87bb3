// Placeholder 3D layer: state is kept, nothing is drawn. Replaced by the 3D device.

#include "platform/draw3d.h"
#include "platform/src/kit_internal.h"

int CameraSetNearFar(float, float) { return 0; }
int CameraSetView(float, float, float, float, float, float) { return 0; }
int CameraSetFov(float) { return 0; }
// Both camera matrices come back as identity.
Matrix CameraGetViewMatrix() { return MatrixIdentity(); }
Matrix CameraGetProjectionMatrix() { return MatrixIdentity(); }
// The coordinates pass through unchanged in both directions.
Vec3 WorldToScreen(float x, float y, float z) { return Vec3{x, y, z}; }
Vec3 ScreenToWorld(float x, float y, float depth) { return Vec3{x, y, depth}; }
// Each setter ignores its arguments and returns 0. Nothing is stored, so Kit3D-style readers see
// no change.
int LightingSet(int) { return 0; }
int LightSetDirectional(float, float, float) { return 0; }
int LightSetDirection(float, float, float) { return 0; }
int LightSetPosition(float, float, float) { return 0; }
int LightSetDiffuse(ColorF) { return 0; }
int LightSetSpecular(ColorF) { return 0; }
int LightSetAmbient(ColorF) { return 0; }
int MaterialSet(const Material&) { return 0; }
int MaterialUseVertexDiffuse(int) { return 0; }
int MaterialUseVertexSpecular(int) { return 0; }
int ZBufferSetUse(int) { return 0; }
int ZBufferSetWrite(int) { return 0; }
int DrawSetCulling(int) { return 0; }
// The draw calls return 0 without drawing anything.
int TrianglesDraw3D(const Vertex3D*, int, int, int) { return 0; }
int IndexedTrianglesDraw3D(const Vertex3D*, int, const uint16_t*, int, int, int) { return 0; }
int LineDraw3D(Vec3, Vec3, unsigned int) { return 0; }
int ConeDraw3D(Vec3, Vec3, float, int, unsigned int, unsigned int, int) { return 0; }

// The start and end hooks have nothing to set up or release.
void Draw3DStartInternal() {}
void Draw3DEndInternal() {}
