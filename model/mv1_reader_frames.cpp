// The MV1 reader's frames (with their vertex data and the tree check),
// textures, materials, lights and skin bones.

#include <cmath>
#include <cstdio>

#include "model/mv1_reader.h"
#include "model/mv1_reader_internal.h"
#include "platform/kit.h"

namespace {

using namespace mv1;

// Reads one change-bit descriptor of a frame: its word index, own mask, word count and an optional
// list of masks. The list's image offset becomes a pointer into templ, the header's template array
// for that kind of bits.
bool Descriptor(Mv1Read& r, uint32_t rec, uint32_t wordField, uint32_t masksField,
                uint32_t maskField, uint32_t countField, uint32_t templateField,
                const uint32_t* templ, int templSize, int words, ChangeBitDescriptor* out) {
  out->wordIndex = static_cast<int>(r.U32(rec + wordField));
  out->ownMask = r.U32(rec + maskField);
  uint32_t count = r.U32(rec + countField);
  uint32_t at = masksField ? r.U32(rec + masksField) : 0;
  uint32_t templAt = r.Header(templateField);
  if (!r.ok) return false;
  // The word index must lie inside the area of words computed by the caller.
  if (out->wordIndex < 0 || out->wordIndex >= words)
    return r.Fail("change-bit word outside the area");
  out->wordCount = static_cast<int>(count);
  out->masks = nullptr;
  // No mask offset, or no mask field at all, leaves masks null and the word count unchecked.
  if (at == 0) return true;
  // The offset is rounded down to whole words: templAt + 10 gives rel 8, so masks start at templ +
  // 2. The count must fit between the word index and the area's end, and the masks must end within
  // templSize, counted in bytes here.
  uint64_t rel = (uint64_t{at} - templAt) & ~uint64_t{3};
  if (at < templAt || count == 0 || count > static_cast<uint32_t>(words - out->wordIndex) ||
      rel + uint64_t{count} * 4 > static_cast<uint64_t>(templSize)) {
    return r.Fail("change-bit masks outside the template");
  }
  out->masks = templ + rel / 4;
  return true;
}

// Decodes one frame's vertex stream in the order positions, weights, normals. Each position shares
// a positionStride-byte record with its weights in the positions pool, which counts bytes; normals
// come from their own pool.
bool FrameVertices(Mv1Read& r, ModelFrame* f, uint32_t rec) {
  uint16_t flags = r.U16(rec + frame::kVertexFlags);
  Mv1Stream s = r.StreamAt(r.U32(rec + frame::kVertexData));
  if (!r.ok) return false;
  uint64_t stride = f->positionStride;
  f->positions = r.positions.Take(stride * f->positionCount);
  f->normals = r.normals.Take(f->normalCount);
  if ((f->positions == nullptr && f->positionCount > 0) ||
      (f->normals == nullptr && f->normalCount > 0)) {
    return r.Fail("header total differs from the records");
  }
  // Six floats give a base and a range for each axis; a word of 0 yields the base and a word equal
  // to kPackedSteps yields base plus range.
  if (flags & frame::kPackedPositions) {
    double box[6];
    for (double& b : box) b = s.F32();
    for (int i = 0; i < f->positionCount && s.ok; i++) {
      Vec3* p = ModelFramePosition(*f, i);
      float* c = &p->x;
      for (int k = 0; k < 3; k++)
        c[k] = static_cast<float>(s.U16() * box[2 * k + 1] / frame::kPackedSteps + box[2 * k]);
    }
  } else {
    for (int i = 0; i < f->positionCount && s.ok; i++) {
      Vec3* p = ModelFramePosition(*f, i);
      p->x = s.F32();
      p->y = s.F32();
      p->z = s.F32();
    }
  }
  if (!(flags & frame::kNoWeights)) {
    bool wideBones = flags & frame::kWideBones, wideWeights = flags & frame::kWideWeights;
    uint32_t end = wideBones ? 0xFFFF : 0xFF;
    for (int i = 0; i < f->positionCount && s.ok; i++) {
      ModelWeight* w = ModelFrameWeights(*f, i);
      for (int k = 0; k < f->weightsPerVertex; k++) {
        uint32_t bone = wideBones ? s.U16() : s.U8();
        // The end marker ends this vertex's weights, so slots after it are not written.
        if (bone == end) {
          w[k].bone = -1;
          break;
        }
        // Bone numbers index the frame's bone-use list, not the model's skin bones.
        if (bone >= static_cast<uint32_t>(f->boneUseCount))
          return r.Fail("weight bone outside its frame's bones");
        w[k].bone = static_cast<int32_t>(bone);
        w[k].weight = wideWeights ? static_cast<float>(s.U16() / 65535.0)
                                  : static_cast<float>(s.U8() / 255.0);
      }
    }
  }
  // Format 1 divides a signed byte by 127 (0x81 is -127, giving -1.0), format 2 divides a signed
  // 16-bit word by 32767, format 3 reads floats, and any other format reads no normals.
  switch (flags & frame::kNormalFormatMask) {
    case 1:
      for (int i = 0; i < f->normalCount && s.ok; i++) {
        float* n = &f->normals[i].normal.x;
        for (int k = 0; k < 3; k++) n[k] = static_cast<float>(static_cast<int8_t>(s.U8()) / 127.0);
      }
      break;
    case 2:
      for (int i = 0; i < f->normalCount && s.ok; i++) {
        float* n = &f->normals[i].normal.x;
        for (int k = 0; k < 3; k++)
          n[k] = static_cast<float>(static_cast<int16_t>(s.U16()) / 32767.0);
      }
      break;
    case 3:
      for (int i = 0; i < f->normalCount && s.ok; i++) {
        float* n = &f->normals[i].normal.x;
        for (int k = 0; k < 3; k++) n[k] = s.F32();
      }
      break;
    default: break;
  }
  // Any read above that ran past the body fails the whole frame here.
  return r.Check(s, "vertex data outside the body");
}

// The links every frame must have, given the parents: children in file
// order, top frames likewise.
bool FrameTree(Mv1Read& r, const std::vector<int>& links) {
  ModelBase* base = r.base;
  int n = base->frameCount;
  // The depth and the child and sibling lists rebuilt from the parents alone, to compare with the
  // file's links.
  std::vector<int> depth(n), first(n, -1), last(n, -1), prev(n, -1), next(n, -1);
  int topFirst = -1, topLast = -1, topCount = 0;
  for (int i = 0; i < n; i++) {
    int p = links[5 * i];
    // A parent must come earlier in file order, which also refuses a frame as its own parent and
    // makes depth[p] already known.
    if (p >= i) return r.Fail("frame parent after its child");
    // Top frames have depth 1, so a chain of MODEL_FRAME_DEPTH_MAX frames is the longest accepted.
    depth[i] = p < 0 ? 1 : depth[p] + 1;
    if (depth[i] > MODEL_FRAME_DEPTH_MAX) return r.Fail("frame tree too deep");
    // References let one path append to the top list or to the parent's child list.
    int& listFirst = p < 0 ? topFirst : first[p];
    int& listLast = p < 0 ? topLast : last[p];
    prev[i] = listLast;
    if (listLast >= 0) next[listLast] = i;
    if (listFirst < 0) listFirst = i;
    listLast = i;
    if (p < 0) topCount++;
  }
  for (int i = 0; i < n; i++) {
    const int* l = &links[5 * i];
    // Example: frame 0 at the top and frames 1 and 2 under it must give frame 0 first child 1 and
    // last child 2, frame 1 next sibling 2, and frame 2 previous sibling 1.
    if (l[1] != first[i] || l[2] != last[i] || l[3] != prev[i] || l[4] != next[i]) {
      return r.Fail("frame links disagree with the parents");
    }
  }
  int fileTopFirst =
      r.Ref(r.frames, frame::kIndex, r.Header(header::kFirstTopFrame), true, "top frame");
  int fileTopLast =
      r.Ref(r.frames, frame::kIndex, r.Header(header::kLastTopFrame), true, "top frame");
  if (!r.ok) return false;
  // The header's top-frame count and both ends must match the rebuilt top list.
  if (static_cast<int>(r.Header(header::kTopFrameCount)) != topCount || fileTopFirst != topFirst ||
      fileTopLast != topLast) {
    return r.Fail("top frames disagree with the parents");
  }
  // Maps -1 to null so unlinked ends become null pointers.
  auto at = [&](int i) { return i < 0 ? nullptr : &base->frames[i]; };
  for (int i = 0; i < n; i++) {
    ModelFrame* f = &base->frames[i];
    f->parent = at(links[5 * i]);
    f->firstChild = at(first[i]);
    f->lastChild = at(last[i]);
    f->prevSibling = at(prev[i]);
    f->nextSibling = at(next[i]);
  }
  base->topFrameCount = topCount;
  base->firstTopFrame = at(topFirst);
  base->lastTopFrame = at(topLast);
  return true;
}

}  // namespace

// Reads every frame record, collecting five links per frame as indexes, then checks the whole tree
// once every link is known.
bool Mv1ReadFrames(Mv1Read& r) {
  ModelBase* base = r.base;
  // Each area has floor(n / 32) + 1 words: 40 frames and 20 meshes give 92 / 32 = 2 draw words,
  // and 40 frames give 2 matrix words.
  int drawWords = (base->frameCount + base->meshCount + 32) / 32;
  int matrixWords = (base->frameCount + 32) / 32;
  std::vector<int> links(5 * static_cast<size_t>(base->frameCount));
  uint32_t boneUseAt = r.Header(header::kBoneUseList), firstBone = r.Header(header::kFirstSkinBone);
  for (int i = 0; i < base->frameCount; i++) {
    uint32_t rec = r.frames[i];
    ModelFrame* f = &base->frames[i];
    f->base = base;
    f->index = i;
    f->name = r.Name(r.U32(rec + frame::kName));
    if (!Descriptor(r, rec, frame::kDrawWord, frame::kDrawMasks, frame::kDrawMask,
                    frame::kDrawWordCount, header::kDrawBitsTemplate, base->drawBitsTemplate,
                    base->drawBitsSize, drawWords, &f->drawBits) ||
        !Descriptor(r, rec, frame::kMatrixWord, frame::kMatrixMasks, frame::kMatrixMask,
                    frame::kMatrixWordCount, header::kMatrixBitsTemplate, base->matrixBitsTemplate,
                    base->matrixBitsSize, matrixWords, &f->matrixBits)) {
      return false;
    }
    f->matrixBitsExtra[0] = r.U32(rec + frame::kMatrixExtra);
    f->matrixBitsExtra[1] = r.U32(rec + frame::kMatrixExtra + 4);
    for (int k = 0; k < 5; k++) {
      // The five links are parent, first child, last child, previous and next sibling, in the
      // order FrameTree reads them; a zero link becomes -1.
      links[5 * i + k] =
          r.Ref(r.frames, frame::kIndex, r.U32(rec + frame::kParent + 4 * k), true, "frame link");
    }
    f->translate = r.V3(rec + frame::kTranslate);
    f->scale = r.V3(rec + frame::kScale);
    f->rotation = r.V3(rec + frame::kRotation);
    f->rotationOrder = static_cast<int>(r.U32(rec + frame::kRotationOrder));
    // Rotation orders 0 to 5 are accepted.
    if (f->rotationOrder < 0 || f->rotationOrder > 5) return r.Fail("rotation order");
    for (int k = 0; k < 4; k++) f->quaternion[k] = r.F32(rec + frame::kQuaternion + 4 * k);
    f->frameFlags = r.U32(rec + frame::kFlags);
    f->ignoreParentMatrix = (f->frameFlags & 2) ? 1 : 0;
    f->noCulling = static_cast<int>(r.U32(rec + frame::kNoCulling));
    f->keptWords[0] = r.U32(rec + frame::kKeptWords);
    f->keptWords[1] = r.U32(rec + frame::kKeptWords + 4);

    f->meshCount = static_cast<int>(r.U32(rec + frame::kMeshCount));
    int firstMesh = r.Run(r.meshes, mesh::kIndex, r.U32(rec + frame::kFirstMesh), f->meshCount,
                          "frame mesh run");
    f->firstMesh = firstMesh < 0 ? nullptr : &base->meshes[firstMesh];

    f->skinBoneCount = static_cast<int>(r.U32(rec + frame::kSkinBoneCount));
    // Skin bones are a fixed-stride array from the header's first skin bone, so the frame's offset
    // becomes an index by Span.
    int bone = r.Span(r.U32(rec + frame::kFirstSkinBone), firstBone, skin_bone::kSize,
                      f->skinBoneCount, base->skinBoneCount, "frame skin bone run");
    f->firstSkinBone = bone < 0 ? nullptr : &base->skinBones[bone];
    f->boneUseCount = static_cast<int>(r.U32(rec + frame::kBoneUseCount));
    // The bone-use list is made of 4-byte entries starting at the header's list offset.
    int use = r.Span(r.U32(rec + frame::kBoneUse), boneUseAt, 4, f->boneUseCount,
                     base->boneUseCount, "frame bone-use run");
    f->boneUse = use < 0 ? nullptr : &base->boneUseList[use];
    if (!r.ok) return false;
    // The pointer is set now, while the light records themselves are read by the
    // materials-and-lights part.
    int light = r.Ref(r.lights, light::kIndex, r.U32(rec + frame::kLight), true, "frame light");
    f->light = light < 0 ? nullptr : &base->lights[light];
    f->weightsPerVertex = r.U16(rec + frame::kWeightsPerVertex);
    f->keptWord = r.U32(rec + frame::kKeptWord);
    f->normalsFromTriangles = r.U32(rec + frame::kNormalsFromTriangles) ? 1 : 0;
    uint32_t positions = r.U32(rec + frame::kPositionCount),
             normals = r.U32(rec + frame::kNormalCount);
    // Counts must fit an int before they are stored.
    if (positions > 0x7FFFFFFF || normals > 0x7FFFFFFF)
      return r.Fail("header total differs from the records");
    // Example: 4 weights per vertex give 12 + 32 = 44 bytes, and the positions pool then gives 44
    // × count bytes.
    f->positionStride = 12 + 8 * f->weightsPerVertex;
    // A frame without positions reads no vertex data at all, normals included.
    if (positions > 0) {
      f->positionCount = static_cast<int>(positions);
      f->normalCount = static_cast<int>(normals);
      if (!FrameVertices(r, f, rec)) return false;
    }
    uint32_t shapeRef = r.U32(rec + frame::kShapeRef);
    if (shapeRef != 0) {
      // The shape reference points at two words: the shape count, then the offset of the first
      // shape frame.
      uint32_t count = r.U32(shapeRef), first = r.U32(uint64_t{shapeRef} + 4);
      int at = r.Run(r.shapeFrames, shape_frame::kIndex, first, count, "frame shape run");
      // A failed Run leaves r.ok false and is caught just below.
      if (count > 0 && at >= 0) {
        f->shapeCount = static_cast<int>(count);
        f->shapes = &base->shapeFrames[at];
      }
    }
    if (!r.ok) return false;
  }
  return FrameTree(r, links);
}

// Reads each texture's fields, then lets the runtime hook load it. A nonzero hook result logs the
// texture's name and refuses the whole file.
bool Mv1ReadTextures(Mv1Read& r) {
  ModelBase* base = r.base;
  const ModelRuntimeHooks& hooks = ModelRuntimeHooksGet();
  for (int i = 0; i < base->textureCount; i++) {
    uint32_t rec = r.textures[i];
    ModelTexture* t = &base->textures[i];
    t->name = r.Name(r.U32(rec + texture::kName));
    // Both paths may be absent (offset 0).
    t->colourPath = r.Name(r.U32(rec + texture::kColourPath), true);
    t->alphaPath = r.Name(r.U32(rec + texture::kAlphaPath), true);
    t->bumpMap = static_cast<int>(r.U32(rec + texture::kBumpMap));
    t->bumpScale = r.F32(rec + texture::kBumpScale);
    t->addressU = static_cast<int>(r.U32(rec + texture::kAddressU));
    t->addressV = static_cast<int>(r.U32(rec + texture::kAddressV));
    t->filterMode = static_cast<int>(r.U32(rec + texture::kFilterMode));
    uint8_t flags = r.U8(rec + texture::kFlags);
    t->flipVertical = flags & 1;
    t->zeroAlphaAsOpaque = (flags >> 1) & 1;
    t->graph = -1;
    if (!r.ok) return false;
    if (hooks.textureLoad != nullptr && hooks.textureLoad(base, i, base->folder) != 0) {
      char line[400];
      std::snprintf(line, sizeof line,
                    "ModelFileLoad Error : テクスチャ %s の読み込みに失敗しました\n", t->name);
      LogWrite(line);
      return r.Fail("texture failed to load");
    }
  }
  return true;
}

namespace {

// Reads a count word, then all MATERIAL_LAYERS_MAX slots of two words each, so the record must
// hold every slot; only the first n textures are range-checked.
bool Layers(Mv1Read& r, uint32_t at, int textureCount, int* count, MaterialLayer* layers) {
  uint32_t n = r.U32(at);
  if (n > MATERIAL_LAYERS_MAX) return r.Fail("more than 8 material layers");
  *count = static_cast<int>(n);
  for (uint32_t k = 0; k < MATERIAL_LAYERS_MAX; k++) {
    uint64_t layer = at + 4 + uint64_t{k} * material::kLayerSize;
    layers[k].texture = static_cast<int32_t>(r.U32(layer));
    layers[k].blendKind = static_cast<int32_t>(r.U32(layer + 4));
    // The unsigned compare also refuses a negative texture.
    if (k < n && static_cast<uint32_t>(layers[k].texture) >= static_cast<uint32_t>(textureCount)) {
      return r.Fail("layer texture outside the textures");
    }
  }
  return r.ok;
}

}  // namespace

bool Mv1ReadMaterialsAndLights(Mv1Read& r) {
  ModelBase* base = r.base;
  for (int i = 0; i < base->materialCount; i++) {
    uint32_t rec = r.materials[i];
    ModelMaterial* m = &base->materials[i];
    m->name = r.Name(r.U32(rec + material::kName));
    m->diffuse = r.Colour(rec + material::kDiffuse);
    m->ambient = r.Colour(rec + material::kAmbient);
    m->specular = r.Colour(rec + material::kSpecular);
    m->emissive = r.Colour(rec + material::kEmissive);
    m->power = r.F32(rec + material::kPower);
    if (!Layers(r, rec + material::kDiffuseLayers, base->textureCount, &m->diffuseLayerCount,
                m->diffuseLayers) ||
        !Layers(r, rec + material::kSpecularLayers, base->textureCount, &m->specularLayerCount,
                m->specularLayers) ||
        !Layers(r, rec + material::kNormalLayers, base->textureCount, &m->normalLayerCount,
                m->normalLayers)) {
      return false;
    }
    for (int k = 0; k < 3; k++) m->keptWords[k] = r.U32(rec + material::kKeptWords + 4 * k);
    m->blendMode = static_cast<int>(r.U32(rec + material::kBlendMode));
    m->blendParam = static_cast<int>(r.U32(rec + material::kBlendParam));
    uint32_t shading = r.U32(rec + material::kShading);
    // Without a shading block the material gets fixed default words and an opaque black colour.
    if (shading == 0) {
      static const int32_t kDefaultWords[6] = {-1, -1, 2, 1, 0, 0};
      m->shadeKind = 0;
      for (int k = 0; k < 6; k++) m->shadeWords[k] = kDefaultWords[k];
      m->shadeColour = ColorF{0, 0, 0, 1};
    } else {
      // The whole block must lie in the body before its words are read.
      if (!r.Has(shading, material::kShadingSize)) return r.Fail("record outside the body");
      m->shadeKind = static_cast<int>(r.U32(shading));
      // Words 0 to 4 come from offsets 4 to 20, the colour from 24 to 40, and word 5 from 40.
      for (int k = 0; k < 5; k++)
        m->shadeWords[k] = static_cast<int32_t>(r.U32(shading + 4 + 4 * k));
      m->shadeWords[5] = static_cast<int32_t>(r.U32(shading + 40));
      m->shadeColour = r.Colour(shading + 24);
    }
    // Ramp words name a texture, or a built-in ramp when negative.
    for (int k = 0; k < 2; k++) {
      // Negative words pass this check.
      if (m->shadeWords[k] >= base->textureCount)
        return r.Fail("ramp texture outside the textures");
    }
    if (!r.ok) return false;
  }
  for (int i = 0; i < base->lightCount; i++) {
    uint32_t rec = r.lights[i];
    ModelLight* l = &base->lights[i];
    l->name = r.Name(r.U32(rec + light::kName));
    l->index = i;
    for (int k = 0; k < 2; k++) l->words[k] = r.U32(rec + light::kWords + 4 * k);
    for (int k = 0; k < 3; k++) l->colours[k] = r.Colour(rec + light::kColours + 16 * k);
    for (int k = 0; k < 7; k++) l->moreWords[k] = r.U32(rec + light::kMoreWords + 4 * k);
  }
  return r.ok;
}

bool Mv1ReadSkinBones(Mv1Read& r) {
  ModelBase* base = r.base;
  // Skin bones are a fixed-stride array from the header offset; frame references are entries of
  // kFrameRefSize from refsAt.
  uint32_t first = r.Header(header::kFirstSkinBone), refsAt = r.Header(header::kBoneFrameRefs);
  for (int i = 0; i < base->skinBoneCount; i++) {
    uint64_t rec = first + static_cast<uint64_t>(i) * skin_bone::kSize;
    SkinBone* b = &base->skinBones[i];
    b->word = r.U32(rec + skin_bone::kWord);
    // The 12 floats fill three rows of four: k = 7 goes to m[1][3].
    for (int k = 0; k < 12; k++)
      b->matrix.m[k / 4][k % 4] = r.F32(rec + skin_bone::kMatrix + 4 * k);
    b->translateOnly = static_cast<int>(r.U32(rec + skin_bone::kTranslateOnly));
    b->frameRefCount = static_cast<int>(r.U32(rec + skin_bone::kFrameRefCount));
    int ref = r.Span(r.U32(rec + skin_bone::kFrameRefs), refsAt, skin_bone::kFrameRefSize,
                     b->frameRefCount, base->boneFrameRefCount, "skin bone frame-reference run");
    b->frameRefs = ref < 0 ? nullptr : &base->boneFrameRefs[ref];
    if (!r.ok) return false;
  }
  return r.ok;
}

// Parents come before children, so a parent's world matrix is ready before any child composes with
// it.
void ModelBaseFrameMatrices(ModelBase* base) {
  for (int i = 0; i < base->frameCount; i++) {
    ModelFrame* f = &base->frames[i];
    // With no rotation and unit scale the local matrix is built directly: kind 0 for identity,
    // kind 1 when only a translation is present.
    bool turned = f->rotation.x != 0.0f || f->rotation.y != 0.0f || f->rotation.z != 0.0f ||
                  f->scale.x != 1.0f || f->scale.y != 1.0f || f->scale.z != 1.0f;
    if (turned) {
      Matrix local;
      FrameMatrixFromTRS(f->rotation, f->scale, f->translate, &local, f->rotationOrder);
      // Kind 2 marks a full matrix built from rotation, scale and translation.
      f->localKind = 2;
      f->localMatrix = Matrix4x3FromMatrix(local);
    } else {
      f->localMatrix = Matrix4x3Identity();
      f->localKind = 0;
      if (f->translate.x != 0.0f || f->translate.y != 0.0f || f->translate.z != 0.0f) {
        f->localKind = 1;
        // The translation goes in column 3 of the identity.
        f->localMatrix.m[0][3] = f->translate.x;
        f->localMatrix.m[1][3] = f->translate.y;
        f->localMatrix.m[2][3] = f->translate.z;
      }
    }
    f->worldMatrix =
        f->parent ? Matrix4x3Compose(f->parent->worldMatrix, f->localMatrix) : f->localMatrix;
    // The inverse is computed for every frame, whatever its kind.
    f->inverseWorldMatrix = Matrix4x3Inverse(f->worldMatrix);
  }
}
