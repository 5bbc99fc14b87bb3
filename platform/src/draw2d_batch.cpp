// The 2D batch: draws that share a texture and state collect in one vertex
// list and reach the GPU in one draw call. Also the draw state setters and
// the colour helpers.

#include <epoxy/gl.h>

#include <cstdio>
#include <vector>

#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/src/draw2d_internal.h"
#include "platform/src/draw2d_shaders.h"
#include "platform/src/image_store.h"
#include "platform/src/kit_internal.h"

namespace {

// Everything that must match for two draws to share one draw call: texture, additive blending,
// filter, the clip already clamped to the target, and the target. Any difference makes Draw2DAdd
// send the pending vertices first.
struct BatchKey {
  unsigned tex = 0;
  bool additive = false;
  int filter = 0;
  int clip[4] = {0, 0, 0, 0};
  int target = DRAW_TARGET_BACK;

  // Compares every field, including all four clip edges; a field added to the key must also be
  // compared here, or draws that differ in it would merge into one batch drawn with one state.
  bool operator==(const BatchKey& o) const {
    return tex == o.tex && additive == o.additive && filter == o.filter && clip[0] == o.clip[0] &&
           clip[1] == o.clip[1] && clip[2] == o.clip[2] && clip[3] == o.clip[3] &&
           target == o.target;
  }
};

// GL objects made by Graphics2DStartInternal and deleted by Graphics2DEndInternal; a zero program
// tells Flush and Add that 2D drawing is not set up.
struct Gl2D {
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
  // The index buffer only grows, doubling from 4096 quads, and every smaller batch reuses it.
  size_t iboQuads = 0;          // quads the index pattern covers
  GLuint samplers[2] = {0, 0};  // nearest, bilinear
  // Set at every flush to the target's size in pixels.
  GLint targetSizeLoc = -1;
  size_t vboBytes = 0;
};

// gKey describes the vertices now in gVerts and matters only while gVerts is not empty; gVerts
// holds four corners per quad; gStats counts until DrawStatsReset.
Gl2D gGl;
Draw2DState gState;
BatchKey gKey;
std::vector<Vertex2D> gVerts;
DrawStats gStats;

// A compile error is only logged; the shader name is returned either way, and the caller attaches
// and links it regardless.
GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    LogWrite(log);
  }
  return s;
}

// The size of a draw target: the screen, or a render-target image.
bool TargetSize(int target, int* w, int* h, ImageView* view) {
  if (target == DRAW_TARGET_BACK) {
    *w = Kit().width;
    *h = Kit().height;
    return true;
  }
  // An image target must exist and must have been made as a render target; otherwise callers drop
  // the draw or refuse the target.
  if (!ImageLookup(target, view) || !view->tex->renderTarget) return false;
  *w = view->w;
  *h = view->h;
  return true;
}

void SetBlend(bool additive, bool toImage) {
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // The back buffer's alpha stays as cleared (opaque), so copies of the
  // screen are opaque; an image target keeps coverage in its alpha.
  if (additive) {
    // Additive: the colour adds source times alpha, and the target's alpha is kept.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else if (toImage) {
    // Into an image, alpha builds up as src + dst x (1 - src), so a half-covered pixel drawn twice
    // reaches three quarters.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  }
}

}  // namespace

Draw2DState& Draw2D() { return gState; }

// Defaults, then a clip covering the whole screen.
void Draw2DResetState() {
  gState = Draw2DState{};
  gState.clip[2] = Kit().width;
  gState.clip[3] = Kit().height;
}

void Graphics2DStartInternal() {
  Draw2DResetState();
  gGl = Gl2D{};
  // Texture unit 0 is fixed in uTexture once here; the flush binds its texture to GL_TEXTURE0 to
  // match.
  GLuint vs = Compile(GL_VERTEX_SHADER, kDraw2DVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kDraw2DFragmentShader);
  gGl.program = glCreateProgram();
  glAttachShader(gGl.program, vs);
  glAttachShader(gGl.program, fs);
  glLinkProgram(gGl.program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  glUseProgram(gGl.program);
  glUniform1i(glGetUniformLocation(gGl.program, "uTexture"), 0);
  gGl.targetSizeLoc = glGetUniformLocation(gGl.program, "uTargetSize");
  glUseProgram(0);

  glGenVertexArrays(1, &gGl.vao);
  glGenBuffers(1, &gGl.vbo);
  glGenBuffers(1, &gGl.ibo);
  glBindVertexArray(gGl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gGl.vbo);
  const GLsizei stride = sizeof(Vertex2D);
  // Attributes 0 to 4 follow the Vertex2D fields by offset, so a change to Vertex2D must keep
  // these offsets and the shader's inputs in step.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex2D, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex2D, u)));
  glEnableVertexAttribArray(2);
  // Colour comes as four normalised bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex2D, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex2D, trans)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex2D, area)));
  glBindVertexArray(0);

  // Index 0 is nearest and index 1 bilinear, picked by gKey.filter; both clamp at the edges so
  // sampling never wraps to the far side.
  glGenSamplers(2, gGl.samplers);
  for (int i = 0; i < 2; i++) {
    GLint f = i ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(gGl.samplers[i], GL_TEXTURE_MIN_FILTER, f);
    glSamplerParameteri(gGl.samplers[i], GL_TEXTURE_MAG_FILTER, f);
    glSamplerParameteri(gGl.samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(gGl.samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  gVerts.clear();
  // Room for 4096 quads up front, so common frames do not reallocate.
  gVerts.reserve(4 * 4096);
}

// Images and atlas pages give up their textures before the program and buffers go; clearing gGl
// makes later Add and Flush calls do nothing.
void Graphics2DEndInternal() {
  gVerts.clear();
  ImageStoreReleaseGl();
  AtlasReleaseGl();
  if (gGl.program) glDeleteProgram(gGl.program);
  if (gGl.vbo) glDeleteBuffers(1, &gGl.vbo);
  if (gGl.ibo) glDeleteBuffers(1, &gGl.ibo);
  if (gGl.vao) glDeleteVertexArrays(1, &gGl.vao);
  if (gGl.samplers[0]) glDeleteSamplers(2, gGl.samplers);
  gGl = Gl2D{};
}

void Graphics2DFlushInternal() {
  // Any pending 3D batch is sent before this 2D one.
  Draw3DBatchFlushInternal();
  if (gVerts.empty()) return;
  // Without GL the vertices are thrown away, so they cannot pile up.
  if (!Kit().hasGl || !gGl.program) {
    gVerts.clear();
    return;
  }
  int tw = 0, th = 0;
  ImageView view;
  GLuint fbo = KitBackBufferFbo();
  bool toImage = gKey.target != DRAW_TARGET_BACK;
  // If the image target is gone by now, the batch is dropped.
  if (!TargetSize(gKey.target, &tw, &th, &view)) {
    gVerts.clear();
    return;
  }
  if (toImage) {
    fbo = ImageTextureFbo(view.tex);
    view.tex->gpuNewer = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, tw, th);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  SetBlend(gKey.additive, toImage);
  // A batch whose every corner is opaque and ignores the texture's alpha
  // blends to its own colour (and an alpha of one, as the target holds):
  // the same pixels without reading the target, which a software renderer
  // pays for at every pixel.
  bool opaque = !gKey.additive;
  // One vertex with alpha 200, or with trans above zero, keeps blending on for the whole batch.
  for (size_t i = 0; opaque && i < gVerts.size(); i++)
    opaque = gVerts[i].a == 255 && gVerts[i].trans <= 0.0f;
  if (opaque) glDisable(GL_BLEND);
  glEnable(GL_SCISSOR_TEST);
  // glScissor takes a corner, a width and a height, while clip holds edges: clip (10, 20, 110, 70)
  // gives width 100 and height 50.
  glScissor(gKey.clip[0], gKey.clip[1], gKey.clip[2] - gKey.clip[0], gKey.clip[3] - gKey.clip[1]);
  glUseProgram(gGl.program);
  glUniform2f(gGl.targetSizeLoc, static_cast<float>(tw), static_cast<float>(th));
  glBindVertexArray(gGl.vao);
  const size_t quads = gVerts.size() / 4;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gGl.ibo);
  // Example: a first batch of 5000 quads starts n at 4096 and doubles it to 8192, giving 49152
  // indices; later batches of up to 8192 quads reuse them.
  if (quads > gGl.iboQuads) {
    // Every batch is quads: four corners each, two triangles of one pattern.
    size_t n = gGl.iboQuads ? gGl.iboQuads : 4096;
    while (n < quads) n *= 2;
    std::vector<uint32_t> idx(n * 6);
    for (size_t q = 0; q < n; q++) {
      const uint32_t b = static_cast<uint32_t>(q * 4);
      // Both triangles share the diagonal from corner 0 to corner 2, so a quad's corners must go
      // around it in order.
      const uint32_t corners[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(corners, corners + 6, &idx[q * 6]);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                 GL_STATIC_DRAW);
    gGl.iboQuads = n;
  }
  glBindBuffer(GL_ARRAY_BUFFER, gGl.vbo);
  size_t bytes = gVerts.size() * sizeof(Vertex2D);
  // A fresh store each time, so the driver need not wait for the last draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), gVerts.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gKey.tex);
  glBindSampler(0, gGl.samplers[gKey.filter ? 1 : 0]);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  gStats.drawCalls++;
  gStats.vertices += static_cast<int64_t>(gVerts.size());
  // Sampler, vertex array, program, scissor and blending are undone, and the screen's framebuffer
  // and viewport come back, so GL code outside the batch starts from plain state.
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  if (toImage) glBindFramebuffer(GL_FRAMEBUFFER, KitBackBufferFbo());
  glViewport(0, 0, Kit().width, Kit().height);
  gVerts.clear();
}

// Returns room for quads x 4 vertices at the end of the batch, for the caller to fill before the
// next Add, since a later resize can move the vector; returns null with nothing added when there
// is no GL, the count is not positive, the target is gone or the clip is empty.
Vertex2D* Draw2DAdd(unsigned glTexture, int quads) {
  if (!Kit().hasGl || !gGl.program || quads <= 0) return nullptr;
  Draw3DBatchFlushInternal();
  BatchKey key;
  key.tex = glTexture;
  key.additive = gState.blendMode == BLEND_ADD;
  key.filter = gState.filter;
  key.target = gState.target;
  int tw = 0, th = 0;
  ImageView view;
  if (!TargetSize(key.target, &tw, &th, &view)) return nullptr;
  // The clip, inside the target.
  key.clip[0] = gState.clip[0] > 0 ? gState.clip[0] : 0;
  key.clip[1] = gState.clip[1] > 0 ? gState.clip[1] : 0;
  key.clip[2] = gState.clip[2] < tw ? gState.clip[2] : tw;
  key.clip[3] = gState.clip[3] < th ? gState.clip[3] : th;
  if (key.clip[2] <= key.clip[0] || key.clip[3] <= key.clip[1]) return nullptr;
  // A different key sends the old batch before gKey is replaced.
  if (!gVerts.empty() && !(key == gKey)) Graphics2DFlushInternal();
  gKey = key;
  size_t at = gVerts.size();
  gVerts.resize(at + static_cast<size_t>(quads) * 4);
  return &gVerts[at];
}

void Draw2DColor(unsigned rgb, uint8_t out[4]) {
  // Each channel is scaled by tint/255 with the fraction dropped: red 200 with tint 128 gives 200
  // x 128 / 255 = 100.
  out[0] = static_cast<uint8_t>(((rgb >> 16) & 255) * gState.tint[0] / 255);
  out[1] = static_cast<uint8_t>(((rgb >> 8) & 255) * gState.tint[1] / 255);
  out[2] = static_cast<uint8_t>((rgb & 255) * gState.tint[2] / 255);
  // With no blending the alpha is always 255, whatever blendParam holds.
  out[3] = static_cast<uint8_t>(gState.blendMode == BLEND_NONE ? 255 : gState.blendParam);
}

void Draw2DQuad(unsigned glTexture, const float x[4], const float y[4], const float u[4],
                const float v[4], const uint8_t color[4], float trans, const float area[4]) {
  Vertex2D* p = Draw2DAdd(glTexture, 1);
  if (!p) return;
  for (int c = 0; c < 4; c++) {
    p[c] = Vertex2D{x[c],     y[c],     u[c],     v[c],  color[0],
                    color[1], color[2], color[3], trans, {area[0], area[1], area[2], area[3]}};
  }
}

void Draw2DSolidQuad(const float x[4], const float y[4], const uint8_t color[4]) {
  // Every corner samples the centre of the white block, and the area shrinks to that one point, so
  // clamping keeps the sample white.
  const float u = AtlasWhiteU(), v = AtlasWhiteV();
  const float us[4] = {u, u, u, u}, vs[4] = {v, v, v, v};
  const float area[4] = {u, v, u, v};
  Draw2DQuad(AtlasTexture(0), x, y, us, vs, color, 0.0f, area);
}

void Draw2DSolidRim(float l, float t, float r, float b, const uint8_t color[4]) {
  const float u = AtlasWhiteU(), v = AtlasWhiteV();
  const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
  const float us[4] = {u, u, u, u}, vs[4] = {v, v, v, v};
  const float area[4] = {l, t, r, b};
  // Unlike the solid quad, area carries the rectangle in target pixels and trans is -1; a trans at
  // or below zero still lets an opaque batch skip blending.
  Draw2DQuad(AtlasTexture(0), xs, ys, us, vs, color, -1.0f, area);
}

void Draw2DSolidTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                         const uint8_t color[4]) {
  // A quad whose last corner repeats the third: its second triangle is empty.
  const float xs[4] = {x1, x2, x3, x3}, ys[4] = {y1, y2, y3, y3};
  Draw2DSolidQuad(xs, ys, color);
}

DrawStats DrawStatsGet() { return gStats; }
void DrawStatsReset() { gStats = DrawStats{}; }

// --- colours -------------------------------------------------------------------------

unsigned int ColorToScreen(int r, int g, int b) {
  // Alpha is forced to 255 and each channel keeps only its low 8 bits, so 256 wraps to 0 instead
  // of clamping: (255, 128, 0) gives 0xFFFF8000.
  return 0xFF000000u | (static_cast<unsigned>(r & 255) << 16) |
         (static_cast<unsigned>(g & 255) << 8) | static_cast<unsigned>(b & 255);
}
unsigned int ColorToVertex(int r, int g, int b, int a) {
  // The same packing with alpha in the top byte: (255, 0, 0, 128) gives 0x80FF0000.
  return (static_cast<unsigned>(a & 255) << 24) | (static_cast<unsigned>(r & 255) << 16) |
         (static_cast<unsigned>(g & 255) << 8) | static_cast<unsigned>(b & 255);
}
ColorF ColorMakeFloat(float r, float g, float b, float a) { return ColorF{r, g, b, a}; }

// --- draw state ------------------------------------------------------------------------

namespace {
int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
}  // namespace

int DrawSetBlend(int mode, int param) {
  // An unknown mode returns -1 and leaves the state as it was; param is clamped, so 300 becomes
  // 255.
  if (mode != BLEND_NONE && mode != BLEND_ALPHA && mode != BLEND_ADD) return -1;
  gState.blendMode = mode;
  gState.blendParam = Clamp255(param);
  return 0;
}

int DrawSetTint(int r, int g, int b) {
  gState.tint[0] = Clamp255(r);
  gState.tint[1] = Clamp255(g);
  gState.tint[2] = Clamp255(b);
  return 0;
}

int DrawSetClip(int x1, int y1, int x2, int y2) {
  // Stored as given, neither clamped nor ordered; Draw2DAdd clamps it to the target and skips
  // draws when it is empty.
  gState.clip[0] = x1;
  gState.clip[1] = y1;
  gState.clip[2] = x2;
  gState.clip[3] = y2;
  return 0;
}

int DrawSetFilter(int mode) {
  // 0 picks nearest sampling and 1 bilinear; any other value returns -1.
  if (mode != 0 && mode != 1) return -1;
  gState.filter = mode;
  return 0;
}

int DrawSetTarget(int target) {
  int w = 0, h = 0;
  ImageView view;
  // The target is checked before anything changes, so a refused target leaves the batch and the
  // state alone.
  if (!TargetSize(target, &w, &h, &view)) return -1;
  // Pending draws go to the old target before the switch.
  Graphics2DFlushInternal();
  gState.target = target;
  // A new target starts with all of it drawable.
  gState.clip[0] = gState.clip[1] = 0;
  gState.clip[2] = w;
  gState.clip[3] = h;
  return 0;
}
