// The kit's camera: eye and angles, near and far planes, field of view; the
// view and projection it hands to the device, and the screen projection of
// points both ways.

#include <cmath>

#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/kit.h"
#include "platform/src/device3d_internal.h"
#include "platform/src/kit_internal.h"

namespace {

constexpr float kPi = 3.14159265358979f;

struct Camera {
  Vec3 eye{0, 0, 0};
  float v = 0, h = 0, t = 0;
  float nearZ = 20.0f, farZ = 6000.0f;
  float fov = kPi / 3.0f;
  Matrix view = MatrixIdentity();
  Matrix projection = MatrixIdentity();
  Matrix viewProjection = MatrixIdentity();
  Matrix inverseViewProjection = MatrixIdentity();
};

float Aspect() {
  const KitCore& k = Kit();
  return k.height > 0 ? static_cast<float>(k.width) / static_cast<float>(k.height) : 4.0f / 3.0f;
}

void Compute(Camera* c) {
  c->view = MatrixCameraView(c->eye, c->v, c->h, c->t);
  c->projection = MatrixPerspective(c->fov, Aspect(), c->nearZ, c->farZ);
  c->viewProjection = MatrixMultiply(c->view, c->projection);
  c->inverseViewProjection = MatrixInverse(c->viewProjection);
}

Camera FreshCamera() {
  Camera c;
  Compute(&c);
  return c;
}

// The device gets these matrices at KitStart (CameraStateReset).
Camera gCamera = FreshCamera();

void Rebuild() {
  Compute(&gCamera);
  DeviceKitScope scope;
  DeviceSetViewMatrix(gCamera.view);
  DeviceSetProjectionMatrix(gCamera.projection);
}

// A point in clip coordinates (x, y, z, w) of the current matrices.
void Clip(Vec3 p, float out[4]) {
  const Matrix& m = gCamera.viewProjection;
  for (int j = 0; j < 4; j++)
    out[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
}

}  // namespace

void CameraStateReset() {
  gCamera = Camera{};
  Rebuild();
}

int CameraSetNearFar(float nearZ, float farZ) {
  DeviceRecordAdd("CameraSetNearFar", {nearZ, farZ});
  if (!(nearZ > 0.0f) || !(farZ > nearZ)) return -1;
  gCamera.nearZ = nearZ;
  gCamera.farZ = farZ;
  Rebuild();
  return 0;
}

int CameraSetView(float x, float y, float z, float v, float h, float t) {
  DeviceRecordAdd("CameraSetView", {x, y, z, v, h, t});
  gCamera.eye = Vec3{x, y, z};
  gCamera.v = v;
  gCamera.h = h;
  gCamera.t = t;
  Rebuild();
  return 0;
}

int CameraSetFov(float fov) {
  DeviceRecordAdd("CameraSetFov", {fov});
  if (!(fov > 0.0f) || !(fov < kPi)) return -1;
  gCamera.fov = fov;
  Rebuild();
  return 0;
}

Matrix CameraGetViewMatrix() { return gCamera.view; }
Matrix CameraGetProjectionMatrix() { return gCamera.projection; }

constexpr float kScreenReach = 1e7f;

Vec3 WorldToScreen(float x, float y, float z) {
  float c[4];
  Clip(Vec3{x, y, z}, c);
  // On the eye's own plane nothing can be projected; such a point counts as
  // far behind.
  if (!(std::fabs(c[3]) >= 1e-12f)) return Vec3{0.0f, 0.0f, 1e9f};
  const float ix = c[0] / c[3], iy = c[1] / c[3], iz = c[2] / c[3];
  const KitCore& k = Kit();
  // Points close to the eye's plane land far off the screen; callers turn
  // the position into pixels, so it stays where an int holds it.
  const auto keep = [](float v) {
    if (!(v >= -kScreenReach)) return -kScreenReach;  // also a point no matrix could place
    return v > kScreenReach ? kScreenReach : v;
  };
  return Vec3{keep((ix + 1.0f) * 0.5f * static_cast<float>(k.width)),
              keep((1.0f - iy) * 0.5f * static_cast<float>(k.height)), iz};
}

Vec3 ScreenToWorld(float x, float y, float depth) {
  const KitCore& k = Kit();
  const float ix = x / static_cast<float>(k.width) * 2.0f - 1.0f;
  const float iy = 1.0f - y / static_cast<float>(k.height) * 2.0f;
  return MatrixTransformPoint(gCamera.inverseViewProjection, Vec3{ix, iy, depth});
}

int BoxOutsideView(const Vec3 corners[8]) {
  // Bits of the sides each corner lies beyond; a side all eight share hides the box.
  unsigned all = 0x3F;
  for (int i = 0; i < 8; i++) {
    float c[4];
    Clip(corners[i], c);
    unsigned out = 0;
    if (c[0] < -c[3]) out |= 1;
    if (c[0] > c[3]) out |= 2;
    if (c[1] < -c[3]) out |= 4;
    if (c[1] > c[3]) out |= 8;
    if (c[2] < 0.0f) out |= 16;
    if (c[2] > c[3]) out |= 32;
    all &= out;
    if (!all) return 0;
  }
  return 1;
}
