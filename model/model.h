// Models as game code sees them: instance handles.
//
// ModelFileLoad reads an MV1 file into shared model data and returns the
// first instance on it; ModelDuplicate makes a further instance on the same
// data without reading the file again; the data lives as long as one of its
// instances does. Game code keeps one loaded instance per model number and
// duplicates it for every unit, squad, fort and object.
//
// Every operation takes the instance handle first and checks it (module
// started, instance handle, live and current), and checks any material,
// texture or frame index against the model's count. On a failed check it
// changes nothing, reports nothing and returns its failure value: -1 (int
// results), -1.0 (float), null (texts), the point (0, 0, 0) (positions) or
// the identity matrix (matrices).
//
// Setters compare the new value with the stored one bit for bit and change
// nothing when it is equal, so setting the same world matrix before every
// draw costs nothing; what changed is recomputed at the next draw or frame
// query.
//
// The module is started with ModelSystemInit and ended with ModelSystemTerm
// (model/model_handle.h), which deletes everything left.
#pragma once

#include "model/model_handle.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"

// --- instances ----------------------------------------------------------------------

// A path relative to the working folder (or absolute), read through the file
// layer; the model's textures are found relative to its folder. The new
// instance, or -1 (a missing, unreadable or damaged file, or one that is
// not MV1).
int ModelFileLoad(const char* path);
// A new instance on the same model, with every setting at its default. -1
// when no instance can be made.
int ModelDuplicate(int handle);
// Deletes the instance; the model's data goes with its last instance. 0, or -1.
int ModelDelete(int handle);
// The handle of the shared model data, or -1.
int ModelGetBase(int handle);

// The world matrix (row vectors, translation in the fourth row) the
// instance is drawn with; the identity returns it to its own placement.
// 0, or -1.
int ModelSetMatrix(int handle, const Matrix& matrix);
// Colour scales (r, g, b, a) of the whole instance. 0, or -1.
int ModelSetDiffuseScale(int handle, ColorF scale);
int ModelSetAmbientScale(int handle, ColorF scale);
int ModelSetEmissiveScale(int handle, ColorF scale);
// Opacity of the whole instance, kept within 0..1 (not a number: 0). 0, or -1.
int ModelSetOpacity(int handle, float opacity);
// The stored opacity, or -1.0.
float ModelGetOpacity(int handle);
// Depth test and depth write flags of the instance's draw (1 at first),
// stored as given. 0, or -1.
int ModelSetDepthTest(int handle, int flag);
int ModelSetDepthWrite(int handle, int flag);

// Draws the instance with the kit's camera, lights and fog, its own world
// matrix, colour scales, opacity, materials and depth flags. Frames whose
// boxes lie outside the view are left out; within the instance opaque
// meshes are drawn before semi-transparent ones (no depth sorting). The
// game sets the world matrix before every draw. 0 (also for an instance
// made invisible), or -1.
int ModelDraw(int handle);
// Draws the instances as ModelDraw draws each of them, but mesh by mesh
// across the instances of one model: every opaque mesh in model order, each
// for all the instances that show it, then the semi-transparent ones the
// same way, so that instances alike in their settings share each mesh's
// states. An instance of another model than the first valid one is drawn
// on its own afterwards (ModelDraw); bad and invisible handles are skipped.
// 0, or -1 for a null list or a negative count.
int ModelDrawGroup(const int* handles, int count);
// Many draws of models that share images and states (effects, signs):
// ModelDrawBatched takes the instance as ModelDraw would draw it now (its
// world matrix, colour scales, opacity, materials, bound images and depth
// flags, lit by the kit's lights as they stand) and keeps its meshes placed
// and lit on the processor; ModelBatchFlush draws what was kept with one
// device draw for all meshes that share a texture, blending, culling, fill
// and depth states: opaque groups first, then semi-transparent ones, each
// kind in the order its groups were first kept (within a group, in the
// order kept). Fog, alpha test and the camera are those at the flush.
// Bound images must stay alive until the flush; draws made meanwhile land
// under what is kept. An instance with a mesh the batch cannot take (toon
// shading, normal or specular maps, blend mode 11) flushes what is kept and
// is drawn at once with ModelDraw. 0, or -1 (ModelDraw's failures).
int ModelDrawBatched(int handle);
// 0 (also with nothing kept).
int ModelBatchFlush();
// Many instances of a few models at their own places and poses (tanks,
// squads): ModelDrawInstanced keeps the instance as ModelDraw would draw it
// now (its frames' world matrices and bone poses, colour scales, opacity,
// materials, bound images and depth flags, the kit's lighting switch, lights
// and fog kinds as they stand) and ModelInstancedFlush draws what was kept:
// the opaque meshes of every model, then the semi-transparent ones, model
// by model in the order they were first kept, mesh by mesh, each mesh's
// triangle lists with one device draw for all the copies of a run that
// share their states (copies in the order kept). The lights' values and
// the camera are those at the flush. Instances must stay alive until the
// flush; draws made meanwhile land under what is kept. An instance with a
// mesh the instanced draw cannot take (shapes, toon shading, normal or
// specular maps, a list drawn on the processor) is drawn at once with
// ModelDraw. 0, or -1 (ModelDraw's failures).
int ModelDrawInstanced(int handle);
// 0 (also with nothing kept).
int ModelInstancedFlush();
// 1 when the mesh is drawn in the semi-transparent pass, 0 when in the
// opaque one, -1 for a bad handle or mesh index. The judgement is kept
// until a colour, opacity or material change; binding another image to a
// texture does not change it.
int ModelMeshIsTranslucent(int handle, int mesh);

// --- materials and textures (index 0 .. count - 1) ---------------------------------

// The model's material count, or -1.
int ModelMaterialCount(int handle);
// The instance's own copy of a material's colours. 0, or -1.
int ModelMaterialSetDiffuse(int handle, int index, ColorF colour);
int ModelMaterialSetSpecular(int handle, int index, ColorF colour);
int ModelMaterialSetEmissive(int handle, int index, ColorF colour);
int ModelMaterialSetAmbient(int handle, int index, ColorF colour);
// The material's draw-blend mode (0 opaque, 1 alpha, 2 additive) and its
// parameter 0..255, stored as given. 0, or -1.
int ModelMaterialSetBlendMode(int handle, int index, int mode);
int ModelMaterialSetBlendParam(int handle, int index, int param);
// Draws texture `index` of the instance with an image of the caller's
// (which must stay alive while bound), or with the model's own again for
// -1; semiTransparent tells whether the image has see-through pixels. 0, or -1.
int ModelTextureSetGraph(int handle, int index, int image, int semiTransparent);

// --- frames (index 0 .. count - 1) ----------------------------------------------------

// The model's frame count, or -1.
int ModelFrameCount(int handle);
// The frame's name (Shift-JIS, owned by the model), or null.
const char* ModelFrameName(int handle, int index);
// The frame's world position, or (0, 0, 0).
Vec3 ModelFramePosition(int handle, int index);
// The frame's local matrix (its user matrix while one is set), or the identity.
Matrix ModelFrameLocalMatrix(int handle, int index);
// Gives the frame a local matrix of the caller's in place of its own and of
// any animation, and drops it again. 0, or -1.
int ModelFrameSetUserMatrix(int handle, int index, const Matrix& matrix);
int ModelFrameClearUserMatrix(int handle, int index);

// --- animations -----------------------------------------------------------------------
//
// An instance plays the animations of a model through numbered slots. A
// slot's time runs in the animation's own units and stays within 0 .. its
// total time: it never wraps (callers loop). Its blend rate weighs it
// against the other slots that move the same frames; a frame moved by one
// slot alone shows that slot in full whatever its rate, and a rate of 0
// leaves the slot out. Changes are worked out at the next draw or frame query.

// The model's animation count, or -1.
int ModelAnimCount(int handle);
// The name of animation `index` (Shift-JIS, owned by the model), or null.
const char* ModelAnimName(int handle, int index);
// Attaches animation `index` of the instance's own model (source -1) or of
// the model of instance `source`, whose frames are paired with the
// instance's by their place in the frame tree, or by name when nameMatch is
// non-zero (own models always pair by place). The slot's number (the lowest
// free one; it stays valid until detached), starting at time 0 with rate 1;
// or -1.
int ModelAnimAttach(int handle, int index, int source, int nameMatch);
// Frees the slot. 0 (also for a slot already free), or -1 for a bad handle
// or a slot number the instance never had.
int ModelAnimDetach(int handle, int slot);
// The slot's time, kept within 0 .. the total time (not a number: the
// total). 0, or -1 for a bad handle or slot.
int ModelAnimSetTime(int handle, int slot, float time);
// The total time of the slot's animation, or -1.0.
float ModelAnimTotalTime(int handle, int slot);
// The slot's blend rate for every frame it moves. 0, or -1.
int ModelAnimSetBlend(int handle, int slot, float rate);
