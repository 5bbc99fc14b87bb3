// The model draw's inner parts: what ModelDraw (model/model.h) hands to
// each mesh, the two roads a triangle list is drawn on, the outline pass of
// toon materials and the module's default textures.
//
// A list goes to the graphics card (the shader road) when it has device
// buffers and the device serves the shader slots the mesh needs: the slots
// skin with the bone matrices in constant registers 94 on. Otherwise (free
// bones, toon materials, a missing slot or buffer) it is skinned, and for
// toon materials lit, on the processor and drawn from memory through the
// fixed-function texture stages (the processor road).
#pragma once

#include <cstdint>

#include "model/model_instance.h"
#include "platform/device3d.h"

// The stage set-up in force within one mesh draw.
enum class MeshStageRoad { None, Shader, Fixed };

// Everything the mesh draw decided for one mesh, shared by its lists and its
// outline pass.
struct MeshDrawContext {
  InstanceMesh* mesh;
  DeviceDrawState record;  // alpha factor, blending and stages
  int vertexIndex;         // shader slot digits of the mesh (list kind added per list)
  int pixelIndex;
  int specular;      // highlights on
  int toonKind;      // 0, 1 or 2
  int normalMap;     // the material has a normal-map layer
  int blendMode;     // in force (the mesh's, else the material's)
  Material colours;  // the material colours as set on the device (scaled)
  MeshStageRoad road;
  // Set by the processor road for each list whose vertex array it filled in
  // this draw; the outline pass reads those arrays.
  uint8_t* softwareFilled;
};

// --- ModelDraw (model_draw.cpp) ------------------------------------------------------

// The render states that hold for the whole instance: constant banks, the
// kit's pending 2D draws flushed, lights, depth, shading, alpha test, fog,
// anisotropy and fill mode. 0.
int ModelApplyRenderState(ModelInstance* instance);
// Makes the draw mesh list hold at least `meshCount` meshes in each of its
// two halves. 0, or -1 (then empty) when it could not grow.
int DrawListReserve(int meshCount);
// The module's draw flags: whether the device's world matrix is the
// identity that skinned lists on the processor road are drawn with.
bool& ModelDrawWorldIsIdentity();
// Whether the mesh goes in the semi-transparent pass (kept until a change).
int ModelMeshTranslucent(InstanceMesh* mesh);
// Brings the instance's matrices and shapes up to date.
void ModelPrepareInstance(ModelInstance* instance, int handle);
// Sorts the instance's visible meshes into `opaque` and `translucent` (room
// for the model's mesh count each, DrawListReserve); the counts.
void ModelCollectMeshes(ModelInstance* instance, InstanceMesh** opaque, int* opaqueCount,
                        InstanceMesh** translucent, int* translucentCount);
void ModelInstancedSystemTerm();
// Forgets what the instanced draw made for a model's data that is going.
void ModelInstancedBaseGone(ModelBase* base);

// --- one mesh (model_mesh_draw.cpp) ----------------------------------------------------------

// Draws the mesh: its material states, then each of its triangle lists on
// its road (list -1: all of them), then the outline of a toon material.
void ModelMeshDraw(InstanceMesh* mesh, int listIndex);
// Material colours (scaled by the mesh's effective colour scales), culling,
// alpha factor, blending, highlights, colour sources and lighting; adds the
// material's digits to the slot indices.
void MeshMaterialStates(int* vertexIndex, int* pixelIndex, DeviceDrawState* record,
                        InstanceMesh* mesh, int* specular);
// The material's colours times the mesh's effective scales.
Material MeshMaterialColours(const InstanceMesh& mesh);
// Binds the material's textures to their stages and sets the stages for the
// shader road (shader 1) or the fixed-function stages (shader 0).
void MeshStageStates(DeviceDrawState* record, InstanceMesh* mesh, int shader, int specular);
// The image of a material texture slot (a bound image first), -1 for none.
int MeshTextureImage(const ModelInstance& instance, int textureIndex);
// What the material adds to the slot indices (the lighting switch of the
// kit as it stands), and its toon kind (0, 1, 2) and normal-map flag.
void MeshSlotDigits(const InstanceMesh& mesh, int specular, int* vertexIndex, int* pixelIndex);
int MeshToonKind(const InstanceMesh& mesh);
int MeshNormalMap(const InstanceMesh& mesh);
// Whether the list has the device buffers of the shader road.
bool MeshListHasBuffers(const InstanceTriangleList& list);
// Binds a texture slot's image to a stage entry and sets its sampler.
void MeshStageTexture(DeviceDrawState* record, int stage, const ModelInstance& instance,
                      int textureIndex);
// The blending of a draw-blend mode into the record (modes without a
// blending of their own draw unblended; mode 14 only where allowed).
void MeshBlendStates(DeviceDrawState* record, int mode, bool allowReplace);
// The alpha factor: opaque white with alpha = parameter x opacity.
uint32_t MeshAlphaFactor(const InstanceMesh& mesh);
// The parameter and mode in force: the mesh's unless -1, else the material's.
int MeshBlendMode(const InstanceMesh& mesh);
int MeshBlendParam(const InstanceMesh& mesh);

// The shader road of a list: true when it has device buffers and the slots
// of the indices (the list kind added to the vertex index) are served, which
// then are selected with the list's vertex declaration.
bool ShaderRoadSelect(const InstanceTriangleList& list, int vertexIndex, int pixelIndex,
                      int normalMap);
// Its vertex stream and index buffer, each set only when the device holds another.
void ShaderRoadStream(const InstanceTriangleList& list);
// Its world rows from register 94: the frame's world matrix (rigid lists)
// or the list's bone matrices in its bone order, three registers each.
void ShaderRoadConstants(const InstanceTriangleList& list);

// --- default textures (model_mesh_draw.cpp) --------------------------------------------------

// The 8 x 8 white texture of materials without a diffuse texture; made
// whenever its handle is not valid.
int DefaultWhiteTexture();
// The ramp of a negative ramp word: -1 four grey bands, -2 a grey gradient
// with alpha 0; made whenever its handle is not valid. -1 for other values.
int DefaultModelTexture(int ramp);
// Draws the -2 ramp again into the module's handle of it (after a device loss).
void DefaultRampRedraw(int image);
// Makes the default textures again after a device loss.
void DefaultTexturesRestore();

// --- processor road and outlines (model_software_draw.cpp, model_outline_draw.cpp) -----------

// Draws one list from memory: fixed stages, shaders off, world matrix,
// positions and normals (skinned per draw), toon lighting, the draw.
void SoftwareListDraw(MeshDrawContext* context, InstanceTriangleList* list);
// The list's processor-side vertex array (records of the fixed-function
// format: position, normal, two colours, UV sets as (u, v, 1, 1) and two
// further sets). 1 when it exists or was made, 0 when it could not be.
int SoftwareVertexArray(TriangleList* list);
// Bytes of one record of the list's vertex array, and its format.
int SoftwareVertexStride(const TriangleList& list);
uint32_t SoftwareVertexFormat(const TriangleList& list);
// Writes the positions and normals the list is drawn with into its vertex
// array: skinned by the bone matrices (kinds 1 to 3), or the instance's
// morphed positions (rigid lists with shapes).
void SoftwareListPositions(const InstanceTriangleList& list);
// Lights the vertex array of a toon material on the processor: colours and
// ramp coordinates (sets 1 and 2). matrix: the frame's world matrix of a
// rigid list, null for skinned lists (already in world space).
void SoftwareToonLighting(const InstanceTriangleList& list, const Material& colours,
                          int renormalise, const Matrix* matrix);
// The fixed-function ramp stages of a toon material after stage 0; the
// number of stages in use after them.
int ToonFixedStages(DeviceDrawState* record, const InstanceMesh& mesh, int stage);
// The identity world matrix for skinned lists, or the frame's for rigid ones.
void SoftwareWorldMatrix(InstanceFrame* frame, bool skinned);
// Turns the device's shaders off for a draw from memory.
void SoftwareShadersOff();

// The outline pass of a toon material, after all its lists.
void OutlinePass(MeshDrawContext* context);
int OutlineVertexArray(TriangleList* list);
void OutlineMaterialStates(DeviceDrawState* record, InstanceMesh* mesh, float width);
void OutlineStageStates(DeviceDrawState* record, InstanceMesh* mesh, int shader);
// The extra stage that multiplies the alpha by the alpha factor (mode 11:
// blends the colour toward white instead), when the factor is below 255.
int AlphaFactorStage(DeviceDrawState* record, int stage, int blendMode);
