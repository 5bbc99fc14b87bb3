// The 3D device on OpenGL: the uniform blocks the shaders read, samplers,
// vertex arrays for buffers and for draws from memory, and the GL states of
// a draw. After each draw GL is left as the 2D layer expects it (it sets
// its own blend, depth, culling, scissor, program and vertex array; the fill
// mode, polygon offset, provoking vertex and active texture unit are put
// back here).

#include <epoxy/gl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cmath>
#include <cstring>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/src/device3d_internal.h"
#include "platform/src/device3d_programs.h"
#include "platform/src/draw2d_internal.h"
#include "platform/src/image_store.h"
#include "platform/src/kit_internal.h"

namespace {

struct GlLight {
  float diffuse[4], specular[4], ambient[4], position[4], direction[4], attenuation[4], spot[4];
};
// The std140 layout of DeviceBlock (every member a vec4 or mat4).
struct GlDeviceBlock {
  float world[16], view[16], proj[16], normalMatrix[16];
  float eye[4];
  float matDiffuse[4], matAmbient[4], matSpecular[4], matEmissive[4], matPower[4];
  float globalAmbient[4];
  GlLight lights[DEVICE_LIGHTS];
  float fogColor[4], fogParams[4];
  float textureFactor[4];
  float alphaTest[4];
  float texRect[DEVICE_STAGES][4];
  float texOpaque[DEVICE_STAGES][4];
};

struct SamplerApplied {
  DeviceSamplerState state;
  bool valid = false;
};

struct LayoutSpec {
  DeviceInputLayout layout;
  int stride = -1;
  unsigned buffer = 0;
};

struct Gl3D {
  bool ready = false;
  GLuint ubo[3] = {0, 0, 0};
  GLuint samplers[DEVICE_STAGES] = {};
  SamplerApplied applied[DEVICE_STAGES];
  GLuint white = 0;
  GLuint vaoBuffers = 0, vaoMemory = 0;
  GLuint streamVbo = 0, streamIbo = 0;
  LayoutSpec specBuffers, specMemory;
  GLuint boundIndex = 0;  // element buffer of vaoBuffers
  // The rows of instanced draws: a buffer texture on its own unit.
  GLuint rowsBuffer = 0, rowsTexture = 0;
  GLint rowsMax = 65536;  // texels a buffer texture may hold
  float anisotropyMax = 1.0f;
  bool hasAnisotropy = false, hasMirrorClamp = false;
};

Gl3D gGl;
GlDeviceBlock gBlock;

void Copy4(float out[4], float a, float b, float c, float d) {
  out[0] = a;
  out[1] = b;
  out[2] = c;
  out[3] = d;
}
void CopyColor(float out[4], ColorF c) { Copy4(out, c.r, c.g, c.b, c.a); }
void CopyArgb(float out[4], uint32_t argb) {
  Copy4(out, ((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
        ((argb >> 24) & 255) / 255.0f);
}

// The matrix that turns normals: the inverse transpose of the world's 3 x 3.
Matrix NormalMatrix(const Matrix& world) {
  Matrix w = world;
  for (int i = 0; i < 3; i++) w.m[3][i] = w.m[i][3] = 0.0f;
  w.m[3][3] = 1.0f;
  Matrix inv = MatrixInverse(w);
  Matrix t{};
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) t.m[i][j] = inv.m[j][i];
  }
  return t;
}

void FillBlock(const DeviceStateBlock& s) {
  std::memcpy(gBlock.world, &s.world.m[0][0], 64);
  std::memcpy(gBlock.view, &s.view.m[0][0], 64);
  std::memcpy(gBlock.proj, &s.projection.m[0][0], 64);
  Matrix n = NormalMatrix(s.world);
  std::memcpy(gBlock.normalMatrix, &n.m[0][0], 64);
  // The eye is where the view matrix puts the origin of its own space.
  const Matrix eye = MatrixInverse(s.view);
  Copy4(gBlock.eye, eye.m[3][0], eye.m[3][1], eye.m[3][2], 1.0f);
  CopyColor(gBlock.matDiffuse, s.material.diffuse);
  CopyColor(gBlock.matAmbient, s.material.ambient);
  CopyColor(gBlock.matSpecular, s.material.specular);
  CopyColor(gBlock.matEmissive, s.material.emissive);
  Copy4(gBlock.matPower, s.material.power, 0, 0, 0);
  CopyColor(gBlock.globalAmbient, s.ambient);
  for (int i = 0; i < DEVICE_LIGHTS; i++) {
    const DeviceLight& l = s.lights[i];
    GlLight& g = gBlock.lights[i];
    CopyColor(g.diffuse, l.diffuse);
    CopyColor(g.specular, l.specular);
    CopyColor(g.ambient, l.ambient);
    Copy4(g.position, l.position.x, l.position.y, l.position.z, l.range);
    Copy4(g.direction, l.direction.x, l.direction.y, l.direction.z, l.falloff);
    Copy4(g.attenuation, l.attenuation0, l.attenuation1, l.attenuation2, 0);
    Copy4(g.spot, std::cos(l.theta * 0.5f), std::cos(l.phi * 0.5f), 0, 0);
  }
  CopyArgb(gBlock.fogColor, 0xFF000000u | s.fogColor);
  const float span = s.fogEnd - s.fogStart;
  Copy4(gBlock.fogParams, s.fogStart, s.fogEnd, s.fogDensity, span != 0.0f ? 1.0f / span : 0.0f);
  CopyArgb(gBlock.textureFactor, s.textureFactor);
  Copy4(gBlock.alphaTest, static_cast<float>(s.alphaFunc), static_cast<float>(s.alphaRef), 0, 0);
  for (int i = 0; i < DEVICE_STAGES; i++) {
    Copy4(gBlock.texRect[i], 1, 1, 0, 0);
    Copy4(gBlock.texOpaque[i], 0, 0, 0, 0);
    ImageView v;
    if (s.stages[i].texture < 0 || !ImageLookup(s.stages[i].texture, &v)) continue;
    const float tw = static_cast<float>(v.tex->w), th = static_cast<float>(v.tex->h);
    Copy4(gBlock.texRect[i], v.w / tw, v.h / th, v.x / tw, v.y / th);
    if (v.tex->ignoreAlpha) gBlock.texOpaque[i][0] = 1.0f;
  }
}

GLenum Cmp(int c) {
  static const GLenum k[9] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                              GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return c >= 1 && c <= 8 ? k[c] : GL_ALWAYS;
}

GLenum BlendFactor(int f) {
  static const GLenum k[11] = {GL_ONE,
                               GL_ZERO,
                               GL_ONE,
                               GL_SRC_COLOR,
                               GL_ONE_MINUS_SRC_COLOR,
                               GL_SRC_ALPHA,
                               GL_ONE_MINUS_SRC_ALPHA,
                               GL_DST_ALPHA,
                               GL_ONE_MINUS_DST_ALPHA,
                               GL_DST_COLOR,
                               GL_ONE_MINUS_DST_COLOR};
  return f >= 1 && f <= 10 ? k[f] : GL_ONE;
}

GLenum BlendOp(int op) {
  static const GLenum k[6] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                              GL_MIN,      GL_MAX};
  return op >= 1 && op <= 5 ? k[op] : GL_FUNC_ADD;
}

GLint Address(int a) {
  switch (a) {
    case DEVICE_ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case DEVICE_ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case DEVICE_ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case DEVICE_ADDRESS_MIRRORONCE:
      return gGl.hasMirrorClamp ? GL_MIRROR_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
  }
}

void ApplySampler(int i, const DeviceSamplerState& s) {
  SamplerApplied& a = gGl.applied[i];
  if (a.valid && std::memcmp(&a.state, &s, sizeof s) == 0) return;
  GLuint g = gGl.samplers[i];
  glSamplerParameteri(g, GL_TEXTURE_WRAP_S, Address(s.address[0]));
  glSamplerParameteri(g, GL_TEXTURE_WRAP_T, Address(s.address[1]));
  glSamplerParameteri(g, GL_TEXTURE_WRAP_R, Address(s.address[2]));
  const bool linearMin = s.minFilter != DEVICE_FILTER_POINT;
  GLint minF = linearMin ? GL_LINEAR : GL_NEAREST;
  if (s.mipFilter == DEVICE_FILTER_POINT)
    minF = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (s.mipFilter == DEVICE_FILTER_LINEAR)
    minF = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  glSamplerParameteri(g, GL_TEXTURE_MIN_FILTER, minF);
  glSamplerParameteri(g, GL_TEXTURE_MAG_FILTER,
                      s.magFilter == DEVICE_FILTER_POINT ? GL_NEAREST : GL_LINEAR);
  if (gGl.hasAnisotropy) {
    float n = s.minFilter == DEVICE_FILTER_ANISOTROPIC ? static_cast<float>(s.anisotropy) : 1.0f;
    if (n > gGl.anisotropyMax) n = gGl.anisotropyMax;
    glSamplerParameterf(g, GL_TEXTURE_MAX_ANISOTROPY_EXT, n);
  }
  a.state = s;
  a.valid = true;
}

struct Attr {
  int location, size;
  GLenum type;
  bool integer;
  int offset;
};

// The attributes of a layout; returns how many.
int LayoutAttributes(const DeviceInputLayout& l, Attr out[16]) {
  int n = 0;
  out[n++] = {0, 3, GL_FLOAT, false, 0};
  if (l.format) {
    int at = 12;
    if (l.format & DEVICE_FVF_NORMAL) out[n++] = {1, 3, GL_FLOAT, false, at}, at += 12;
    if (l.format & DEVICE_FVF_DIFFUSE)
      out[n++] = {2, GL_BGRA, GL_UNSIGNED_BYTE, false, at}, at += 4;
    if (l.format & DEVICE_FVF_SPECULAR)
      out[n++] = {3, GL_BGRA, GL_UNSIGNED_BYTE, false, at}, at += 4;
    const int sets = static_cast<int>((l.format >> 8) & 15),
              comps = static_cast<int>((l.format >> 12) & 7);
    for (int i = 0; i < sets; i++, at += comps * 4) {
      if (i < 8) out[n++] = {4 + i, comps, GL_FLOAT, false, at};
    }
    return n;
  }
  // The model layouts of VertexDeclSelect.
  const int nm = l.declNormalMap;
  int at = 12;
  if (l.declKind == 1) {
    out[n++] = {8, 4, GL_UNSIGNED_BYTE, true, 12};
    out[n++] = {10, 4, GL_FLOAT, false, 16};
    at = 32;
  } else if (l.declKind == 2) {
    out[n++] = {8, 4, GL_UNSIGNED_BYTE, true, 12};
    out[n++] = {9, 4, GL_UNSIGNED_BYTE, true, 16};
    out[n++] = {10, 4, GL_FLOAT, false, 20};
    out[n++] = {11, 4, GL_FLOAT, false, 36};
    at = 52;
  }
  if (nm) {
    out[n++] = {12, 3, GL_FLOAT, false, at};
    out[n++] = {13, 3, GL_FLOAT, false, at + 12};
    at += 24;
  }
  out[n++] = {1, 3, GL_FLOAT, false, at};
  out[n++] = {2, GL_BGRA, GL_UNSIGNED_BYTE, false, at + 12};
  out[n++] = {3, GL_BGRA, GL_UNSIGNED_BYTE, false, at + 16};
  if (l.declUvSets > 0) out[n++] = {4, 4, GL_FLOAT, false, at + 20};
  return n;
}

// Points the bound vertex array at `buffer` in the layout (when it is not already).
void SpecifyLayout(LayoutSpec* bound, const DeviceInputLayout& l, int stride, GLuint buffer) {
  if (bound->layout == l && bound->stride == stride && bound->buffer == buffer) return;
  for (int i = 0; i < 16; i++) glDisableVertexAttribArray(static_cast<GLuint>(i));
  Attr attrs[16];
  int n = LayoutAttributes(l, attrs);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (int i = 0; i < n; i++) {
    const Attr& a = attrs[i];
    if (a.offset + 4 > stride) continue;  // beyond the vertex: left at its default
    const GLuint loc = static_cast<GLuint>(a.location);
    const void* off = reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offset));
    glEnableVertexAttribArray(loc);
    if (a.integer) {
      glVertexAttribIPointer(loc, a.size, a.type, stride, off);
    } else {
      glVertexAttribPointer(loc, a.size, a.type, a.type == GL_UNSIGNED_BYTE, stride, off);
    }
  }
  bound->layout = l;
  bound->stride = stride;
  bound->buffer = buffer;
}

void SendUniforms(const DeviceStateBlock& s) {
  // Each upload takes a fresh store: rewriting one that a queued draw still
  // reads would make the driver wait for that draw.
  if (gDeviceUniformsDirty) {
    FillBlock(s);
    glBindBuffer(GL_UNIFORM_BUFFER, gGl.ubo[0]);
    glBufferData(GL_UNIFORM_BUFFER, sizeof gBlock, &gBlock, GL_STREAM_DRAW);
    gDeviceUniformsDirty = false;
  }
  for (int kind = 0; kind < 2; kind++) {
    DeviceConstDirty& d = DeviceConstDirtyRange(kind);
    if (d.lo >= d.hi) continue;
    const int registers = kind == DEVICE_CONST_VERTEX ? DEVICE_VS_REGISTERS : DEVICE_PS_REGISTERS;
    glBindBuffer(GL_UNIFORM_BUFFER, gGl.ubo[1 + kind]);
    glBufferData(GL_UNIFORM_BUFFER, registers * 16, DeviceConstEffective(kind), GL_STREAM_DRAW);
    DeviceStatsMutable().constantUploads++;
    d.lo = d.hi = 0;
  }
  for (unsigned b = 0; b < 3; b++) glBindBufferBase(GL_UNIFORM_BUFFER, b, gGl.ubo[b]);
}

void BindTextures(const DeviceStateBlock& s, int units) {
  for (int i = 0; i < units; i++) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    GLuint name = gGl.white;
    ImageView v;
    if (s.stages[i].texture >= 0 && ImageLookup(s.stages[i].texture, &v))
      name = ImageTextureGl(v.tex);
    glBindTexture(GL_TEXTURE_2D, name);
    ApplySampler(i, s.samplers[i]);
    glBindSampler(static_cast<GLuint>(i), gGl.samplers[i]);
  }
  glActiveTexture(GL_TEXTURE0);
}

// Framebuffer, viewport and scissor of the draw target; false when it cannot be drawn to.
bool BindTarget(const DeviceGlDraw& d, bool* hasDepth, bool* toImage) {
  int w = Kit().width, h = Kit().height;
  GLuint fbo = KitBackBufferFbo();
  *hasDepth = true;
  *toImage = false;
  if (d.target != DRAW_TARGET_BACK) {
    ImageView v;
    if (!ImageLookup(d.target, &v) || !v.tex->renderTarget) return false;
    fbo = ImageTextureFbo(v.tex);
    v.tex->gpuNewer = true;
    w = v.w;
    h = v.h;
    *hasDepth = false;
    *toImage = true;
  }
  const int x0 = d.clip[0] > 0 ? d.clip[0] : 0, y0 = d.clip[1] > 0 ? d.clip[1] : 0;
  const int x1 = d.clip[2] < w ? d.clip[2] : w, y1 = d.clip[3] < h ? d.clip[3] : h;
  if (x1 <= x0 || y1 <= y0) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  return true;
}

void ApplyRaster(const DeviceStateBlock& s, bool hasDepth, bool toImage) {
  if (s.zEnable && hasDepth) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(Cmp(s.zFunc));
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Row 0 of the back buffer is the top of the screen, so what turns
  // counter-clockwise on screen is clockwise to OpenGL: a back face.
  if (s.cullMode == DEVICE_CULL_NONE) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(s.cullMode == DEVICE_CULL_CCW ? GL_BACK : GL_FRONT);
  }
  if (s.blendOn) {
    glEnable(GL_BLEND);
    glBlendEquation(BlendOp(s.blendOp));
    glBlendFunc(BlendFactor(s.blendSource), BlendFactor(s.blendDestination));
  } else {
    glDisable(GL_BLEND);
  }
  // The back buffer's alpha stays opaque, as the 2D layer keeps it.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, toImage ? GL_TRUE : GL_FALSE);
  if (s.depthBias != 0) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(0.0f, static_cast<float>(s.depthBias));
  }
  if (s.fillMode != DEVICE_FILL_SOLID) {
    glPolygonMode(GL_FRONT_AND_BACK, s.fillMode == DEVICE_FILL_POINT ? GL_POINT : GL_LINE);
  }
  if (s.shadeMode == DEVICE_SHADE_FLAT) glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
}

void RestoreRaster(const DeviceStateBlock& s) {
  if (s.depthBias != 0) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_OFFSET_LINE);
  }
  if (s.fillMode != DEVICE_FILL_SOLID) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (s.shadeMode == DEVICE_SHADE_FLAT) glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

// The copies of an instanced draw, as many at a time as a buffer texture
// holds; each run's rows go to a fresh store (as the uniforms do).
void DrawInstances(const DeviceGlDraw& d, GLuint program, const void* first) {
  const GLint strideAt = glGetUniformLocation(program, "uInstanceStride");
  glUniform1i(strideAt, d.rowsPerInstance);
  glActiveTexture(GL_TEXTURE0 + DEVICE_ROWS_UNIT);
  glBindTexture(GL_TEXTURE_BUFFER, gGl.rowsTexture);
  const int perRun = gGl.rowsMax / d.rowsPerInstance;
  for (int at = 0; at < d.instances; at += perRun) {
    const int n = d.instances - at < perRun ? d.instances - at : perRun;
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(n) * d.rowsPerInstance * 16;
    glBindBuffer(GL_TEXTURE_BUFFER, gGl.rowsBuffer);
    glBufferData(GL_TEXTURE_BUFFER, bytes, d.rows + static_cast<size_t>(at) * d.rowsPerInstance * 4,
                 GL_STREAM_DRAW);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, gGl.rowsBuffer);
    glDrawElementsInstancedBaseVertex(d.mode, d.indexCount, GL_UNSIGNED_SHORT, first, n,
                                      d.baseVertex);
  }
  glActiveTexture(GL_TEXTURE0);
}

// Mesa's software renderer bins a frame's triangles in its own memory, in
// blocks of 64 KiB that it frees once the frame is drawn: some 35 MiB for
// two hundred models of 2,000 triangles. Left to itself the C library gives
// that top of the heap back to the kernel at the present (unless some live
// block happens to sit above it), and the next frame faults every page in
// again, cleared: a third of the main thread's time. So freed memory stays
// with us, up to the largest frame drawn. Setting a threshold turns off the
// library's own rule for large blocks, so the mapping threshold is set to
// where that rule would take it: the driver's copies of our large vertex
// batches keep coming from the heap rather than from fresh mappings.
void KeepFrameMemory() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace

bool DeviceGlReady() { return gGl.ready && Kit().hasGl; }

void DeviceGlForgetBuffers() {
  // A vertex array keeps the buffer objects it was pointed at, even deleted
  // ones whose names come back for new buffers: point them again.
  gGl.specBuffers = LayoutSpec{};
  gGl.specMemory = LayoutSpec{};
  gGl.boundIndex = 0;
  if (DeviceGlReady()) {
    glBindVertexArray(gGl.vaoBuffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
  }
}

void DeviceGlStart() {
  gGl = Gl3D{};
  glGenBuffers(3, gGl.ubo);
  const GLsizeiptr sizes[3] = {sizeof(GlDeviceBlock), DEVICE_VS_REGISTERS * 16,
                               DEVICE_PS_REGISTERS * 16};
  for (int i = 0; i < 3; i++) {
    glBindBuffer(GL_UNIFORM_BUFFER, gGl.ubo[i]);
    glBufferData(GL_UNIFORM_BUFFER, sizes[i], nullptr, GL_DYNAMIC_DRAW);
  }
  glGenSamplers(DEVICE_STAGES, gGl.samplers);
  const uint32_t white = 0xFFFFFFFFu;
  glGenTextures(1, &gGl.white);
  glBindTexture(GL_TEXTURE_2D, gGl.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenVertexArrays(1, &gGl.vaoBuffers);
  glGenVertexArrays(1, &gGl.vaoMemory);
  glGenBuffers(1, &gGl.streamVbo);
  glGenBuffers(1, &gGl.streamIbo);
  glGenBuffers(1, &gGl.rowsBuffer);
  glGenTextures(1, &gGl.rowsTexture);
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &gGl.rowsMax);
  if (gGl.rowsMax < DEVICE_INSTANCE_ROWS_MAX) gGl.rowsMax = DEVICE_INSTANCE_ROWS_MAX;
  glBindVertexArray(gGl.vaoMemory);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gGl.streamIbo);
  glBindVertexArray(0);
  gGl.hasAnisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
  if (gGl.hasAnisotropy) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &gGl.anisotropyMax);
  // Mesa's software renderer filters anisotropically by visiting every texel
  // of a pixel's footprint, with no bound where the footprint stretches: a
  // board seen edge-on or shrunk to a few pixels costs it thousands of
  // texels a pixel, and a battle full of smoke seconds a frame. Our images
  // have one level, where a card's filter takes at most the few bilinear
  // probes the draw allows (two for models) and looks all but the same as
  // one: there the filter is plain bilinear.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer && std::strstr(renderer, "llvmpipe")) {
    gGl.hasAnisotropy = false;
    KeepFrameMemory();
  }
  gGl.hasMirrorClamp =
      epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_texture_mirror_clamp_to_edge");
  gGl.ready = true;
  gDeviceUniformsDirty = true;
  DeviceConstDirtyRange(0) = {0, DEVICE_VS_REGISTERS};
  DeviceConstDirtyRange(1) = {0, DEVICE_PS_REGISTERS};
}

void DeviceGlEnd() {
  if (!gGl.ready) return;
  DeviceProgramsRelease();
  DeviceBuffersReleaseGl();
  glDeleteBuffers(3, gGl.ubo);
  glDeleteSamplers(DEVICE_STAGES, gGl.samplers);
  glDeleteTextures(1, &gGl.white);
  glDeleteVertexArrays(1, &gGl.vaoBuffers);
  glDeleteVertexArrays(1, &gGl.vaoMemory);
  glDeleteBuffers(1, &gGl.streamVbo);
  glDeleteBuffers(1, &gGl.streamIbo);
  glDeleteBuffers(1, &gGl.rowsBuffer);
  glDeleteTextures(1, &gGl.rowsTexture);
  gGl = Gl3D{};
}

void DeviceGlSubmit(const DeviceGlDraw& d) {
  if (!DeviceGlReady() || d.indexCount <= 0) return;
  const DeviceStateBlock& s = DeviceState();
  DeviceProgramKey key = DeviceProgramKeyFor(s, d.layout);
  if (d.instances > 0) key.flags |= DEVICE_PROGRAM_INSTANCED;
  GLuint program = DeviceProgramGet(key);
  if (!program) return;
  bool hasDepth = false, toImage = false;
  if (!BindTarget(d, &hasDepth, &toImage)) return;
  // Vertex data first: sending a buffer binds the copy target, nothing else.
  GLuint vbo = 0, ibo = 0;
  if (d.vertexBuffer > 0) {
    DeviceBuffer* vb = DeviceBufferFind(d.vertexBuffer, false);
    DeviceBuffer* ib = d.arrays ? nullptr : DeviceBufferFind(d.indexBuffer, true);
    if (!vb || (!d.arrays && !ib)) return;
    vbo = DeviceBufferGl(vb);
    if (ib) ibo = DeviceBufferGl(ib);
  }
  glUseProgram(program);
  SendUniforms(s);
  BindTextures(s, key.stageCount);
  ApplyRaster(s, hasDepth, toImage);
  if (d.vertexBuffer > 0 && d.arrays) {
    glBindVertexArray(gGl.vaoBuffers);
    SpecifyLayout(&gGl.specBuffers, d.layout, d.stride, vbo);
    glDrawArrays(d.mode, d.baseVertex, d.indexCount);
  } else if (d.vertexBuffer > 0) {
    glBindVertexArray(gGl.vaoBuffers);
    SpecifyLayout(&gGl.specBuffers, d.layout, d.stride, vbo);
    if (gGl.boundIndex != ibo) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
      gGl.boundIndex = ibo;
    }
    const void* first = reinterpret_cast<const void*>(static_cast<uintptr_t>(d.firstIndex) * 2);
    if (d.instances > 0) {
      DrawInstances(d, program, first);
    } else {
      glDrawElementsBaseVertex(d.mode, d.indexCount, GL_UNSIGNED_SHORT, first, d.baseVertex);
    }
  } else {
    glBindVertexArray(gGl.vaoMemory);
    glBindBuffer(GL_ARRAY_BUFFER, gGl.streamVbo);
    // A fresh store each time, so the driver need not wait for the last draw.
    glBufferData(GL_ARRAY_BUFFER, d.memoryBytes, d.memory, GL_STREAM_DRAW);
    SpecifyLayout(&gGl.specMemory, d.layout, d.stride, gGl.streamVbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indexCount) * 4, d.indices,
                 GL_STREAM_DRAW);
    glDrawElements(d.mode, d.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  DeviceStatsMutable().drawCalls++;
  glBindVertexArray(0);
  RestoreRaster(s);
  if (toImage) glBindFramebuffer(GL_FRAMEBUFFER, KitBackBufferFbo());
  glViewport(0, 0, Kit().width, Kit().height);
}
