// The GLSL of the 3D device: one vertex and one pixel program for the
// fixed road (states and texture stages decide), one pair for the shader
// slots (the slot's digits decide), both specialised by #defines and by
// generated pieces (the light calls and the stage combiner). Lighting is
// the fixed-function pipeline's: emissive + ambient + per-light diffuse, and
// specular highlights kept apart until after the texture.
#pragma once

// Placed after the #version line and the #defines of a program.
inline constexpr const char* kDevice3DCommon = R"(
struct LightData {
  vec4 diffuse;
  vec4 specular;
  vec4 ambient;
  vec4 position;     // w: range
  vec4 direction;    // where the light goes; w: spot falloff
  vec4 attenuation;  // a0, a1, a2
  vec4 spot;         // cos(theta / 2), cos(phi / 2)
};
layout(std140) uniform DeviceBlock {
  mat4 uWorld;
  mat4 uView;
  mat4 uProj;
  mat4 uNormalMatrix;
  vec4 uEye;
  vec4 uMatDiffuse;
  vec4 uMatAmbient;
  vec4 uMatSpecular;
  vec4 uMatEmissive;
  vec4 uMatPower;
  vec4 uGlobalAmbient;
  LightData uLights[3];
  vec4 uFogColor;
  vec4 uFogParams;  // start, end, density, 1 / (end - start)
  vec4 uTextureFactor;
  vec4 uAlphaTest;  // comparison, reference 0..255
  vec4 uTexRect[8];  // scale u, v, offset u, v of the stage's image in its texture
  vec4 uTexOpaque[8];
};
#if COLOUR_FLAT
#define COLOUR_QUALIFIER flat
#else
#define COLOUR_QUALIFIER
#endif
)";

// Lighting, for whichever stage lights (vertex, or pixel with a normal map);
// LightColours itself is generated with the program's light calls.
inline constexpr const char* kDevice3DLighting = R"(
struct Lit {
  vec3 amb;
  vec3 dif;
  vec3 spc;
};
void Accumulate(LightData L, vec3 toLight, float att, vec3 N, vec3 V, inout Lit lit) {
  lit.amb += L.ambient.rgb * att;
  float ndl = dot(N, toLight);
  if (ndl > 0.0) {
    lit.dif += L.diffuse.rgb * (ndl * att);
#if SPECULAR
    float nh = dot(N, normalize(V + toLight));
    if (nh > 0.0) lit.spc += L.specular.rgb * (pow(nh, uMatPower.x) * att);
#endif
  }
}
float Attenuation(LightData L, float r) {
  float d = L.attenuation.x + L.attenuation.y * r + L.attenuation.z * r * r;
  return d > 0.0 ? 1.0 / d : 1.0;
}
void LightDirectional(LightData L, vec3 P, vec3 N, vec3 V, inout Lit lit) {
  Accumulate(L, -normalize(L.direction.xyz), 1.0, N, V, lit);
}
void LightPoint(LightData L, vec3 P, vec3 N, vec3 V, inout Lit lit) {
  vec3 d = L.position.xyz - P;
  float r = length(d);
  if (r > L.position.w) return;
  Accumulate(L, r > 0.0 ? d / r : vec3(0.0), Attenuation(L, r), N, V, lit);
}
void LightSpot(LightData L, vec3 P, vec3 N, vec3 V, inout Lit lit) {
  vec3 d = L.position.xyz - P;
  float r = length(d);
  if (r > L.position.w || r <= 0.0) return;
  vec3 u = d / r;
  float c = dot(-u, normalize(L.direction.xyz));
  float s = 1.0;
  if (c <= L.spot.y) return;
  if (c <= L.spot.x) s = pow((c - L.spot.y) / max(L.spot.x - L.spot.y, 1e-6), max(L.direction.w, 1e-6));
  Accumulate(L, u, Attenuation(L, r) * s, N, V, lit);
}
)";

// The end of every pixel program: clamp, alpha test, fog.
inline constexpr const char* kDevice3DFinish = R"(
out vec4 fragColor;
in float vFogDist;
vec4 SampleStage(sampler2D s, int i, vec4 uv) {
  vec4 t = texture(s, uv.xy * uTexRect[i].xy + uTexRect[i].zw);
  t.a = mix(t.a, 1.0, uTexOpaque[i].x);
  return t;
}
void Finish(vec4 c) {
  c = clamp(c, 0.0, 1.0);
  int f = int(uAlphaTest.x);
  float a = floor(c.a * 255.0 + 0.5), ref = uAlphaTest.y;
  bool pass = f == 8 || (f == 2 && a < ref) || (f == 3 && a == ref) || (f == 4 && a <= ref) ||
              (f == 5 && a > ref) || (f == 6 && a != ref) || (f == 7 && a >= ref);
  if (!pass) discard;
#if FOG_MODE == 3
  float fog = clamp((uFogParams.y - vFogDist) * uFogParams.w, 0.0, 1.0);
#elif FOG_MODE == 2
  float fd = max(vFogDist, 0.0) * uFogParams.z;
  float fog = exp(-fd * fd);
#elif FOG_MODE == 1
  float fog = exp(-max(vFogDist, 0.0) * uFogParams.z);
#endif
#if FOG_MODE
  c.rgb = mix(uFogColor.rgb, c.rgb, fog);
#endif
  fragColor = c;
}
)";

// Clip position from a world point: the projection's depth 0..1 becomes
// OpenGL's -1..1, and y turns over because row 0 of the back buffer is the
// top of the screen.
inline constexpr const char* kDevice3DVertexCommon = R"(
out float vFogDist;
void Place(vec3 P) {
  vec4 vp = uView * vec4(P, 1.0);
  vec4 c = uProj * vp;
  gl_Position = vec4(c.x, -c.y, 2.0 * c.z - c.w, c.w);
  vFogDist = vp.z;
}
vec3 Unit(vec3 n) {
  float l = length(n);
  return l > 0.0 ? n / l : n;
}
)";

// Fixed-road vertex program: the position goes through uWorld, then Place; vertex colours are used
// when the format has them, otherwise white diffuse and black specular. With LIGHTING the
// generated LightColours replaces both colours, taking diffuse and specular from the vertex or the
// material as the source defines choose. Without HAS_NORMAL, N is zero, so Accumulate sees a zero
// dot product and each light adds only its ambient term. All eight texture coordinate sets pass
// through untouched; the pixel side decides which set each stage reads.
inline constexpr const char* kDevice3DFixedVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec4 aTex0;
layout(location = 5) in vec4 aTex1;
layout(location = 6) in vec4 aTex2;
layout(location = 7) in vec4 aTex3;
layout(location = 8) in vec4 aTex4;
layout(location = 9) in vec4 aTex5;
layout(location = 10) in vec4 aTex6;
layout(location = 11) in vec4 aTex7;
COLOUR_QUALIFIER out vec4 vDiffuse;
COLOUR_QUALIFIER out vec4 vSpecular;
out vec4 vTex[8];
void main() {
  vec4 wp = uWorld * vec4(aPos, 1.0);
  Place(wp.xyz);
#if HAS_DIFFUSE
  vec4 vd = aDiffuse;
#else
  vec4 vd = vec4(1.0);
#endif
#if HAS_SPECULAR
  vec4 vs = aSpecular;
#else
  vec4 vs = vec4(0.0);
#endif
#if LIGHTING
#if HAS_NORMAL
  vec3 N = mat3(uNormalMatrix) * aNormal;
#else
  vec3 N = vec3(0.0);
#endif
#if NORMALIZE
  N = Unit(N);
#endif
#if DIFFUSE_VERTEX && HAS_DIFFUSE
  vec4 dsrc = vd;
#else
  vec4 dsrc = uMatDiffuse;
#endif
#if SPECULAR_VERTEX && HAS_SPECULAR
  vec4 ssrc = vs;
#else
  vec4 ssrc = uMatSpecular;
#endif
  LightColours(wp.xyz, N, dsrc, ssrc, vDiffuse, vSpecular);
#else
  vDiffuse = vd;
  vSpecular = vs;
#endif
  vTex[0] = aTex0;
  vTex[1] = aTex1;
  vTex[2] = aTex2;
  vTex[3] = aTex3;
  vTex[4] = aTex4;
  vTex[5] = aTex5;
  vTex[6] = aTex6;
  vTex[7] = aTex7;
}
)";

// Shader road: world rows from the constant registers (skinned or rigid).
inline constexpr const char* kDevice3DSlotVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec4 aTex0;
layout(location = 8) in uvec4 aBones0;
layout(location = 9) in uvec4 aBones1;
layout(location = 10) in vec4 aWeights0;
layout(location = 11) in vec4 aWeights1;
layout(location = 12) in vec3 aTangent;
layout(location = 13) in vec3 aBinormal;
layout(std140) uniform VsConstBlock {
  vec4 C[256];
};
COLOUR_QUALIFIER out vec4 vDiffuse;
COLOUR_QUALIFIER out vec4 vSpecular;
out vec4 vTex0;
#if PIXEL_LIGHTING
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBinormal;
out vec4 vDiffuseSource;
out vec4 vSpecularSource;
#endif
// The world rows from register 94 on: the constants, or for an instanced
// draw the copy's own rows.
#if INSTANCED
uniform samplerBuffer uInstanceRows;
uniform int uInstanceStride;
vec4 Row(int i) { return texelFetch(uInstanceRows, gl_InstanceID * uInstanceStride + i - 94); }
#else
vec4 Row(int i) { return C[i]; }
#endif
void AddBone(uint b, float w, inout vec4 r0, inout vec4 r1, inout vec4 r2) {
  // A bone number is the first of its three registers, counted from 94.
  int i = 94 + min(int(b), 159);
  r0 += w * Row(i);
  r1 += w * Row(i + 1);
  r2 += w * Row(i + 2);
}
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec3 n = aNormal;
#if KIND == 0
  vec4 r0 = Row(94), r1 = Row(95), r2 = Row(96);
#else
  vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0);
  AddBone(aBones0.x, aWeights0.x, r0, r1, r2);
  AddBone(aBones0.y, aWeights0.y, r0, r1, r2);
  AddBone(aBones0.z, aWeights0.z, r0, r1, r2);
  AddBone(aBones0.w, aWeights0.w, r0, r1, r2);
#if KIND == 2
  AddBone(aBones1.x, aWeights1.x, r0, r1, r2);
  AddBone(aBones1.y, aWeights1.y, r0, r1, r2);
  AddBone(aBones1.z, aWeights1.z, r0, r1, r2);
  AddBone(aBones1.w, aWeights1.w, r0, r1, r2);
#endif
#endif
#if OUTLINE && KIND == 0
  p.xyz += C[42].x * n;
#endif
  vec3 P = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
  vec3 N = vec3(dot(r0.xyz, n), dot(r1.xyz, n), dot(r2.xyz, n));
#if OUTLINE && KIND != 0
  P += C[42].x * N;
#endif
  Place(P);
  vTex0 = vec4(dot(C[88], aTex0), dot(C[89], aTex0), 0.0, 1.0);
#if VERTEX_DIFFUSE
  vec4 dsrc = aDiffuse;
#else
  vec4 dsrc = uMatDiffuse;
#endif
#if VERTEX_SPECULAR
  vec4 ssrc = aSpecular;
#elif LIT
  vec4 ssrc = uMatSpecular;
#else
  vec4 ssrc = vec4(0.0);
#endif
#if OUTLINE
  vDiffuse = uMatDiffuse;
  vSpecular = vec4(0.0);
#elif LIT
  N = Unit(N);
#if PIXEL_LIGHTING
  vWorldPos = P;
  vNormal = N;
  vTangent = vec3(dot(r0.xyz, aTangent), dot(r1.xyz, aTangent), dot(r2.xyz, aTangent));
  vBinormal = vec3(dot(r0.xyz, aBinormal), dot(r1.xyz, aBinormal), dot(r2.xyz, aBinormal));
  vDiffuseSource = dsrc;
  vSpecularSource = ssrc;
  vDiffuse = dsrc;
  vSpecular = vec4(0.0);
#else
  LightColours(P, N, dsrc, ssrc, vDiffuse, vSpecular);
#endif
#else
  vDiffuse = dsrc;
  vSpecular = ssrc;
#endif
}
)";

// Shader-road pixel program: stage 0 gives the base colour. With PIXEL_LIGHTING, stage 1 is a
// tangent-space normal map remapped from 0..1 to -1..1 (a texel of 0.5, 0.5, 1 gives 0, 0, 1, the
// unbent normal), and LightColours runs per pixel, replacing the vertex's diffuse and specular.
// SPECULAR_MAP scales specular by stage 2's colour. Specular is added after texturing only under
// PIXEL_SPECULAR. The product with uTextureFactor then goes to Finish for clamping, alpha test and
// fog.
inline constexpr const char* kDevice3DSlotPixel = R"(
COLOUR_QUALIFIER in vec4 vDiffuse;
COLOUR_QUALIFIER in vec4 vSpecular;
in vec4 vTex0;
#if PIXEL_LIGHTING
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBinormal;
in vec4 vDiffuseSource;
in vec4 vSpecularSource;
#endif
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform sampler2D uTex2;
void main() {
  vec4 base = SampleStage(uTex0, 0, vTex0);
  vec4 d = vDiffuse;
  vec3 s = vSpecular.rgb;
#if PIXEL_LIGHTING
  vec3 tn = SampleStage(uTex1, 1, vTex0).rgb * 2.0 - 1.0;
  vec3 N = Unit(Unit(vTangent) * tn.x + Unit(vBinormal) * tn.y + Unit(vNormal) * tn.z);
  vec4 c1;
  LightColours(vWorldPos, N, vDiffuseSource, vSpecularSource, d, c1);
  s = c1.rgb;
#endif
#if SPECULAR_MAP
  s *= SampleStage(uTex2, 2, vTex0).rgb;
#endif
  vec4 c = vec4(base.rgb * d.rgb, base.a * d.a);
#if PIXEL_SPECULAR
  c.rgb += s;
#endif
  Finish(c * uTextureFactor);
}
)";
