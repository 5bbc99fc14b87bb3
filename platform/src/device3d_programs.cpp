// The 3D device's shader programs: a key of everything that shapes a
// program (taken from the states at a draw), the GLSL made for a key, and a
// cache of the programs built so far.

#include "platform/src/device3d_programs.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/kit.h"
#include "platform/src/device3d_shader_source.h"
#include "platform/src/kit_internal.h"

namespace {

// --- the key ------------------------------------------------------------------

enum : uint32_t {
  // Layout of the fixed-pipeline vertex word: five flags in bits 0–4, the fog mode in bits 5–6,
  // then a 2-bit light type per light from bit 7, so light i sits at bit 7 + 2i.
  KEY_LIGHTING = 1u << 0,
  KEY_DIFFUSE_VERTEX = 1u << 1,
  KEY_SPECULAR_VERTEX = 1u << 2,
  KEY_SPECULAR = 1u << 3,
  KEY_NORMALIZE = 1u << 4,
  KEY_FOG_SHIFT = 5,     // 2 bits
  KEY_LIGHTS_SHIFT = 7,  // 2 bits a light
};

// Packs a stage into one integer, most significant first: colour op (5 bits), colour args 1, 2, 0
// (6 bits each), alpha op (5), alpha args 1, 2, 0 (6 each), one bit for writing to the temp
// register, and the texture coordinate set (3 bits). FixedPixel reads the fields back at these
// same widths and offsets, so the two must change together.
uint64_t StageCode(const DeviceStageState& s) {
  uint64_t c = static_cast<uint64_t>(s.colorOp);
  c = c << 6 | static_cast<uint64_t>(s.colorArg1);
  c = c << 6 | static_cast<uint64_t>(s.colorArg2);
  c = c << 6 | static_cast<uint64_t>(s.colorArg0);
  c = c << 5 | static_cast<uint64_t>(s.alphaOp);
  c = c << 6 | static_cast<uint64_t>(s.alphaArg1);
  c = c << 6 | static_cast<uint64_t>(s.alphaArg2);
  c = c << 6 | static_cast<uint64_t>(s.alphaArg0);
  c = c << 1 | (s.result == DEVICE_TA_TEMP ? 1u : 0u);
  c = c << 3 | static_cast<uint64_t>(s.texCoordIndex & 7);
  return c;
}

// Mixes each key field in turn by xor then multiply; only the first stageCount stage codes enter,
// so stages past the count never change the hash.
struct KeyHash {
  size_t operator()(const DeviceProgramKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
      h ^= v;
      h *= 1099511628211ull;
    };
    mix(k.road);
    mix(k.vertex);
    mix(k.pixel);
    mix(k.flags);
    mix(static_cast<uint64_t>(k.stageCount));
    for (int i = 0; i < k.stageCount; i++) mix(k.stages[i]);
    return static_cast<size_t>(h);
  }
};

// --- the digits of the slots -------------------------------------------------------

struct VertexDigits {
  int top, kind, anyLight, normalMap, fog, lights[3], vdiff, vspec, specular;
};
// Reads a vertex slot number as mixed-radix digits, largest place first. Example: 30000 = 24576 +
// 4096 + 2*512 + 2*128 + 32 + 2*8 gives top 1, kind 0, anyLight 1, normalMap 0, fog 2, lights 2,
// 1, 2 and the three low bits 0.
VertexDigits DecodeVertex(int i) {
  VertexDigits d;
  d.top = i / 24576;
  i %= 24576;
  d.kind = i / 8192;
  i %= 8192;
  d.anyLight = i / 4096;
  i %= 4096;
  d.normalMap = i / 2048;
  i %= 2048;
  d.fog = i / 512;
  i %= 512;
  d.lights[0] = i / 128;
  i %= 128;
  d.lights[1] = i / 32;
  i %= 32;
  d.lights[2] = i / 8;
  i %= 8;
  d.vdiff = i / 4;
  d.vspec = i / 2 % 2;
  d.specular = i % 2;
  return d;
}

struct PixelDigits {
  int lit, specMap, normalMap, vdiff, vspec, specular;
};
// Each digit is taken by dividing by its place value and keeping the low bit; the places between
// 216 and 4 are not read here.
PixelDigits DecodePixel(int i) {
  PixelDigits d;
  d.lit = i / 1728 % 2;
  d.specMap = i / 864 % 2;
  d.normalMap = i / 216 % 2;
  d.vdiff = i / 4 % 2;
  d.vspec = i / 2 % 2;
  d.specular = i % 2;
  return d;
}

// The pixel slot that goes with a vertex slot when only that one was chosen.
int PixelForVertex(int vs) {
  // Outline slots (top 2) take pixel slot 0; otherwise the top, normal map and three low bits are
  // carried to their pixel places, so vertex slot 30000 maps to pixel slot 1728.
  VertexDigits d = DecodeVertex(vs);
  if (d.top == 2) return 0;
  return d.top * 1728 + d.normalMap * 216 + d.vdiff * 4 + d.vspec * 2 + d.specular;
}

// --- GLSL ---------------------------------------------------------------------------

void Define(std::string* s, const char* name, int value) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "#define %s %d\n", name, value);
  *s += buf;
}

// Builds the GLSL function that sums the enabled lights into the lit diffuse colour c0 and
// specular c1. Type 1 calls LightPoint, 2 LightSpot, 3 LightDirectional; 0 or any other value
// emits no call, so that light is left out.
std::string LightColours(const int types[3]) {
  std::string s =
      "void LightColours(vec3 P, vec3 N, vec4 dsrc, vec4 ssrc, out vec4 c0, out vec4 c1) {\n"
      "  Lit lit = Lit(vec3(0.0), vec3(0.0), vec3(0.0));\n"
      "  vec3 V = Unit(uEye.xyz - P);\n";
  static const char* kFunctions[4] = {nullptr, "LightPoint", "LightSpot", "LightDirectional"};
  for (int i = 0; i < 3; i++) {
    if (types[i] <= 0 || types[i] > 3) continue;
    char buf[96];
    std::snprintf(buf, sizeof buf, "  %s(uLights[%d], P, N, V, lit);\n", kFunctions[types[i]], i);
    s += buf;
  }
  // c0 keeps the diffuse source's alpha; its colour is emissive plus material ambient times all
  // ambient, plus lit diffuse, clamped to [0,1]. c1 carries the specular with alpha 0.
  s +=
      "  c0 = vec4(clamp(uMatEmissive.rgb + uMatAmbient.rgb * (uGlobalAmbient.rgb + lit.amb) + dsrc.rgb * "
      "lit.dif, 0.0, 1.0), dsrc.a);\n"
      "  c1 = vec4(clamp(ssrc.rgb * lit.spc, 0.0, 1.0), 0.0);\n"
      "}\n";
  return s;
}

// A Unit() for pixel programs (the vertex programs have theirs).
constexpr const char* kPixelUnit =
    "vec3 Unit(vec3 n) { float l = length(n); return l > 0.0 ? n / l : n; }\n";

// Concatenation by appending (GCC 12 warns wrongly about prepending).
template <typename... T>
std::string Cat(const T&... parts) {
  std::string s;
  ((s += parts), ...);
  return s;
}

std::string Arg(int a) {
  std::string v;
  // The low four bits pick the source; any other value reads the temp register. Alpha replicate is
  // applied before complement, so both flags give (vec4(1.0) - vec4(x.a)).
  switch (a & 0xF) {
    case DEVICE_TA_DIFFUSE: v = "vDiffuse"; break;
    case DEVICE_TA_CURRENT: v = "cur"; break;
    case DEVICE_TA_TEXTURE: v = "tex"; break;
    case DEVICE_TA_TFACTOR: v = "uTextureFactor"; break;
    case DEVICE_TA_SPECULAR: v = "vSpecular"; break;
    default: v = "tmp"; break;
  }
  if (a & DEVICE_TA_ALPHAREPLICATE) v = Cat("vec4(", v, ".a)");
  if (a & DEVICE_TA_COMPLEMENT) v = Cat("(vec4(1.0) - ", v, ")");
  return v;
}

// One channel group (".rgb" or ".a") of a stage operation.
std::string Op(int op, const std::string& a1, const std::string& a2, const std::string& a0,
               const char* ch) {
  std::string x1 = a1 + ch, x2 = a2 + ch, x0 = a0 + ch;
  // ch is ".rgb" or ".a"; its second character tells the alpha group apart.
  const bool alpha = ch[1] == 'a';
  switch (op) {
    case DEVICE_TOP_SELECTARG2: return x2;
    case DEVICE_TOP_MODULATE: return Cat(x1, " * ", x2);
    case DEVICE_TOP_MODULATE2X: return Cat(x1, " * ", x2, " * 2.0");
    case DEVICE_TOP_MODULATE4X: return Cat(x1, " * ", x2, " * 4.0");
    case DEVICE_TOP_ADD: return Cat(x1, " + ", x2);
    case DEVICE_TOP_ADDSIGNED: return Cat(x1, " + ", x2, " - 0.5");
    case DEVICE_TOP_ADDSIGNED2X: return Cat("(", x1, " + ", x2, " - 0.5) * 2.0");
    case DEVICE_TOP_SUBTRACT: return Cat(x1, " - ", x2);
    case DEVICE_TOP_ADDSMOOTH: return Cat(x1, " + ", x2, " - ", x1, " * ", x2);
    case DEVICE_TOP_BLENDDIFFUSEALPHA: return Cat("mix(", x2, ", ", x1, ", vDiffuse.a)");
    case DEVICE_TOP_BLENDTEXTUREALPHA: return Cat("mix(", x2, ", ", x1, ", tex.a)");
    case DEVICE_TOP_BLENDFACTORALPHA: return Cat("mix(", x2, ", ", x1, ", uTextureFactor.a)");
    case DEVICE_TOP_BLENDTEXTUREALPHAPM: return Cat(x1, " + ", x2, " * (1.0 - tex.a)");
    case DEVICE_TOP_BLENDCURRENTALPHA: return Cat("mix(", x2, ", ", x1, ", cur.a)");
    // The four mixed operations below combine one argument's alpha with colours; for the alpha
    // group they just pass arg1's alpha through.
    case DEVICE_TOP_MODULATEALPHA_ADDCOLOR: return alpha ? x1 : Cat(x1, " + ", a1, ".a * ", x2);
    case DEVICE_TOP_MODULATECOLOR_ADDALPHA: return alpha ? x1 : Cat(x1, " * ", x2, " + ", a1, ".a");
    case DEVICE_TOP_MODULATEINVALPHA_ADDCOLOR:
      return alpha ? x1 : Cat("(1.0 - ", a1, ".a) * ", x2, " + ", x1);
    case DEVICE_TOP_MODULATEINVCOLOR_ADDALPHA:
      return alpha ? x1 : Cat("(vec3(1.0) - ", x1, ") * ", x2, " + ", a1, ".a");
    // Dot3 reads the full .rgb of both arguments, expanded from [0,1] to [-1,1]; the scalar result
    // is broadcast to vec3 for the colour group and used as is for alpha.
    case DEVICE_TOP_DOTPRODUCT3: {
      const std::string d =
          Cat("clamp(dot(", a1, ".rgb * 2.0 - 1.0, ", a2, ".rgb * 2.0 - 1.0), 0.0, 1.0)");
      return alpha ? d : Cat("vec3(", d, ")");
    }
    case DEVICE_TOP_MULTIPLYADD: return Cat(x0, " + ", x1, " * ", x2);
    case DEVICE_TOP_LERP: return Cat("mix(", x2, ", ", x1, ", ", x0, ")");
    default: return x1;  // SELECTARG1, and the operations this device does not carry out
  }
}

// The fixed pipeline's pixel program. cur starts as the vertex diffuse colour, so with zero stages
// that colour goes to Finish unchanged; each stage samples its texture into tex, computes clamped
// colour and alpha from its code, and writes cur or tmp as its result bit says.
std::string FixedPixel(const DeviceProgramKey& k) {
  std::string s = kPixelUnit;
  s +=
      "COLOUR_QUALIFIER in vec4 vDiffuse;\nCOLOUR_QUALIFIER in vec4 vSpecular;\nin vec4 vTex[8];\n";
  for (int i = 0; i < k.stageCount; i++)
    s += Cat("uniform sampler2D uTex", std::to_string(i), ";\n");
  s += "void main() {\n  vec4 cur = vDiffuse;\n  vec4 tmp = vec4(0.0);\n  vec4 tex;\n";
  for (int i = 0; i < k.stageCount; i++) {
    const uint64_t c = k.stages[i];
    const int texCoord = static_cast<int>(c & 7);
    const bool toTemp = (c >> 3) & 1;
    // These shifts and masks undo StageCode: texcoord in bits 0–2, the result bit at 3, then alpha
    // args 0, 2, 1, alpha op, colour args 0, 2, 1 and colour op going upward.
    const int aa0 = static_cast<int>(c >> 4 & 63), aa2 = static_cast<int>(c >> 10 & 63);
    const int aa1 = static_cast<int>(c >> 16 & 63), aop = static_cast<int>(c >> 22 & 31);
    const int ca0 = static_cast<int>(c >> 27 & 63), ca2 = static_cast<int>(c >> 33 & 63);
    const int ca1 = static_cast<int>(c >> 39 & 63), cop = static_cast<int>(c >> 45 & 31);
    const std::string n = std::to_string(i);
    s += Cat("  tex = SampleStage(uTex", n, ", ", n, ", vTex[", std::to_string(texCoord), "]);\n");
    const std::string rgb = Op(cop, Arg(ca1), Arg(ca2), Arg(ca0), ".rgb");
    // A disabled alpha operation under an enabled colour one keeps the alpha.
    const std::string a =
        aop == DEVICE_TOP_DISABLE ? "cur.a" : Op(aop, Arg(aa1), Arg(aa2), Arg(aa0), ".a");
    s += Cat("  {\n    vec3 rgb = clamp(", rgb, ", 0.0, 1.0);\n    float a = clamp(", a,
             ", 0.0, 1.0);\n");
    s += toTemp ? "    tmp = vec4(rgb, a);\n  }\n" : "    cur = vec4(rgb, a);\n  }\n";
  }
  // Specular is added after every stage, past their clamps, and only when the vertex word has the
  // specular flag.
  if (k.vertex & KEY_SPECULAR) s += "  cur.rgb += vSpecular.rgb;\n";
  s += "  Finish(cur);\n}\n";
  return s;
}

struct Sources {
  std::string vertex, pixel;
};

// Makes the vertex and pixel GLSL for a key. Road 0 builds the fixed pipeline from the vertex
// format and the flag word; any other road reads the key's vertex and pixel words as slot numbers.
// The defines are placed ahead of the shared source text, as the preprocessor only sees defines
// that come first.
Sources Generate(const DeviceProgramKey& k) {
  Sources out;
  std::string head = "#version 330 core\n";
  Define(&head, "COLOUR_FLAT", (k.flags & DEVICE_PROGRAM_FLAT) ? 1 : 0);
  std::string vdefs, pdefs;
  int types[3] = {0, 0, 0};
  int fog = 0;
  if (k.road == 0) {
    const uint32_t fvf = k.input;
    const uint32_t v = k.vertex;
    // Unpacks the light types and fog mode written by DeviceProgramKeyFor; with the example word
    // 419, light 0 is type 3 and the fog mode is 1.
    for (int i = 0; i < 3; i++) types[i] = static_cast<int>(v >> (KEY_LIGHTS_SHIFT + 2 * i) & 3);
    fog = static_cast<int>(v >> KEY_FOG_SHIFT & 3);
    Define(&vdefs, "HAS_NORMAL", (fvf & DEVICE_FVF_NORMAL) ? 1 : 0);
    Define(&vdefs, "HAS_DIFFUSE", (fvf & DEVICE_FVF_DIFFUSE) ? 1 : 0);
    Define(&vdefs, "HAS_SPECULAR", (fvf & DEVICE_FVF_SPECULAR) ? 1 : 0);
    Define(&vdefs, "LIGHTING", (v & KEY_LIGHTING) ? 1 : 0);
    Define(&vdefs, "DIFFUSE_VERTEX", (v & KEY_DIFFUSE_VERTEX) ? 1 : 0);
    Define(&vdefs, "SPECULAR_VERTEX", (v & KEY_SPECULAR_VERTEX) ? 1 : 0);
    Define(&vdefs, "SPECULAR", (v & KEY_SPECULAR) ? 1 : 0);
    Define(&vdefs, "NORMALIZE", (v & KEY_NORMALIZE) ? 1 : 0);
    Define(&pdefs, "FOG_MODE", fog);
    out.vertex = head + vdefs + kDevice3DCommon + kDevice3DVertexCommon + kDevice3DLighting +
                 LightColours(types) + kDevice3DFixedVertex;
    out.pixel = head + pdefs + kDevice3DCommon + kDevice3DFinish + FixedPixel(k);
    return out;
  }
  const VertexDigits vd = DecodeVertex(static_cast<int>(k.vertex));
  const PixelDigits pd = DecodePixel(static_cast<int>(k.pixel));
  // Light calls are generated only for lit slots (top 1); other slots pass all-zero types, so
  // LightColours emits no light.
  for (int i = 0; i < 3; i++) types[i] = vd.top == 1 ? vd.lights[i] : 0;
  // Per-pixel lighting needs a lit vertex slot and the normal map digit set in both the vertex and
  // the pixel slot.
  const int pixelLighting = vd.top == 1 && vd.normalMap && pd.normalMap;
  Define(&vdefs, "OUTLINE", vd.top == 2);
  Define(&vdefs, "INSTANCED", (k.flags & DEVICE_PROGRAM_INSTANCED) ? 1 : 0);
  Define(&vdefs, "LIT", vd.top == 1);
  Define(&vdefs, "KIND", vd.kind);
  // Outline slots never take vertex colours; unlit slots (top 0) always do.
  Define(&vdefs, "VERTEX_DIFFUSE", vd.top != 2 && (vd.vdiff || vd.top == 0));
  Define(&vdefs, "VERTEX_SPECULAR", vd.top != 2 && (vd.vspec || vd.top == 0));
  Define(&vdefs, "SPECULAR", vd.specular);
  Define(&vdefs, "PIXEL_LIGHTING", pixelLighting);
  Define(&pdefs, "FOG_MODE", vd.fog);
  Define(&pdefs, "PIXEL_LIGHTING", pixelLighting);
  Define(&pdefs, "SPECULAR", pd.specular);
  Define(&pdefs, "SPECULAR_MAP", pd.specMap);
  Define(&pdefs, "PIXEL_SPECULAR", pd.specular);
  out.vertex = head + vdefs + kDevice3DCommon + kDevice3DVertexCommon + kDevice3DLighting +
               LightColours(types) + kDevice3DSlotVertex;
  // The pixel program also carries its own Unit and the lighting text, as the LightColours it
  // includes calls Unit.
  out.pixel = head + pdefs + kDevice3DCommon + kDevice3DFinish + kPixelUnit + kDevice3DLighting +
              LightColours(types) + kDevice3DSlotPixel;
  return out;
}

// --- GL programs ------------------------------------------------------------------------

struct Entry {
  // failed marks a key whose build returned 0, so DeviceProgramGet does not retry it on every
  // draw.
  unsigned program = 0;
  bool failed = false;
};
// One entry per key requested so far; emptied only by DeviceProgramsRelease.
std::unordered_map<DeviceProgramKey, Entry, KeyHash> gPrograms;

// The shader name is returned even when compiling fails; only *ok is cleared, and Build decides
// after linking. The log is cut at 2048 bytes.
unsigned CompileStage(GLenum kind, const std::string& source, bool* ok) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint status = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &status);
  if (!status) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    LogWrite("3D shader does not compile:\n");
    LogWrite(log);
    *ok = false;
  }
  return s;
}

unsigned Build(const DeviceProgramKey& k) {
  Sources src = Generate(k);
  bool ok = true;
  // Both stages share one ok flag, so either one failing makes Build delete the program and return
  // 0.
  GLuint vs = CompileStage(GL_VERTEX_SHADER, src.vertex, &ok);
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, src.pixel, &ok);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting after the link only flags the shaders; they are freed with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &linked);
  if (!ok || !linked) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    LogWrite("3D shader does not link:\n");
    LogWrite(log);
    glDeleteProgram(p);
    return 0;
  }
  // Binds the three uniform blocks to binding points 0, 1, 2 in this order; a block the program
  // lacks is skipped.
  const char* blocks[3] = {"DeviceBlock", "VsConstBlock", "PsConstBlock"};
  for (unsigned b = 0; b < 3; b++) {
    GLuint i = glGetUniformBlockIndex(p, blocks[b]);
    if (i != GL_INVALID_INDEX) glUniformBlockBinding(p, i, b);
  }
  // The program must be in use to set sampler uniforms, and it is still bound when Build returns.
  // Sampler uTexN reads texture unit N.
  glUseProgram(p);
  for (int t = 0; t < DEVICE_STAGES; t++) {
    GLint loc = glGetUniformLocation(p, Cat("uTex", std::to_string(t)).c_str());
    if (loc >= 0) glUniform1i(loc, t);
  }
  const GLint rows = glGetUniformLocation(p, "uInstanceRows");
  if (rows >= 0) glUniform1i(rows, DEVICE_ROWS_UNIT);
  return p;
}

}  // namespace

// Makes the key for the states in force. A vertex shader slot of 0 or more selects road 1 with a
// fixed stageCount of 3; otherwise the key holds the vertex format, the flag word and one code per
// active stage. Flat shading sets its flag on both roads.
DeviceProgramKey DeviceProgramKeyFor(const DeviceStateBlock& s, const DeviceInputLayout& layout) {
  DeviceProgramKey k;
  if (s.shadeMode == DEVICE_SHADE_FLAT) k.flags |= DEVICE_PROGRAM_FLAT;
  if (s.vertexShader >= 0) {
    k.road = 1;
    k.vertex = static_cast<uint32_t>(s.vertexShader);
    k.pixel =
        static_cast<uint32_t>(s.pixelShader >= 0 ? s.pixelShader : PixelForVertex(s.vertexShader));
    k.stageCount = 3;
    return k;
  }
  k.input = layout.format;
  uint32_t v = 0;
  // Light types enter only while lighting is on; specular and fog are keyed either way. Example:
  // lighting on, diffuse from the vertex, specular from elsewhere, light 0 on with type 3, fog
  // mode 1 gives 1 + 2 + 32 + 384 = 419.
  if (s.lighting) {
    v |= KEY_LIGHTING;
    if (s.diffuseSource == DEVICE_SOURCE_VERTEX) v |= KEY_DIFFUSE_VERTEX;
    if (s.specularSource == DEVICE_SOURCE_VERTEX) v |= KEY_SPECULAR_VERTEX;
    if (s.normalizeNormals) v |= KEY_NORMALIZE;
    for (int i = 0; i < DEVICE_LIGHTS; i++) {
      const uint32_t t = s.lightOn[i] ? static_cast<uint32_t>(s.lights[i].type) : 0u;
      v |= t << (KEY_LIGHTS_SHIFT + 2 * i);
    }
  }
  if (s.specular) v |= KEY_SPECULAR;
  v |= static_cast<uint32_t>(s.fogMode) << KEY_FOG_SHIFT;
  k.vertex = v;
  // Stages up to the first whose colour operation is off; a disabled first
  // stage passes the diffuse colour through.
  for (int i = 0; i < DEVICE_STAGES && s.stages[i].colorOp != DEVICE_TOP_DISABLE; i++) {
    k.stages[i] = StageCode(s.stages[i]);
    // stageCount ends as the index of the first disabled stage, or DEVICE_STAGES when none is;
    // enabled stages after a disabled one are left out.
    k.stageCount = i + 1;
  }
  return k;
}

unsigned DeviceProgramGet(const DeviceProgramKey& key) {
  // operator[] inserts an empty entry for a new key, so a key is built on its first request; the
  // build count rises on failure too, and a failed key keeps returning 0.
  Entry& e = gPrograms[key];
  if (!e.program && !e.failed) {
    e.program = Build(key);
    e.failed = e.program == 0;
    DeviceStatsMutable().programs++;
  }
  return e.program;
}

std::string DeviceProgramSource(const DeviceProgramKey& key, bool pixel) {
  // Regenerates the text without any GL call, so it works for any key with or without a context.
  Sources s = Generate(key);
  return pixel ? s.pixel : s.vertex;
}

void DeviceProgramsRelease() {
  for (auto& [k, e] : gPrograms) {
    // Without a context the names are only dropped, not deleted; clearing the map also forgets
    // failed keys, so they are built again on their next request.
    if (e.program && Kit().hasGl) glDeleteProgram(e.program);
  }
  gPrograms.clear();
}
