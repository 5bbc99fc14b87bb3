// The MV1 writer: lays out the records of a model description and fills
// them (see mv1_writer_notes.md for its choices).

#include "model/mv1_writer.h"

#include <cstring>

#include "archive/lz.h"
#include "model/mv1_format.h"
#include "model/mv1_writer_internal.h"

namespace {

using namespace mv1;

// Rounds v up to a multiple of a: AlignUp(13, 4) is 16, and 16 stays 16.
uint32_t AlignUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

// Record offsets of one kind, chained through +4 in their order.
void ChainRecords(Mv1ImageBuilder& img, const std::vector<uint32_t>& records) {
  // Writes each record's next-link field with the following record's offset. The last record gets
  // 0, which is also what At gives for "no record".
  for (size_t i = 0; i < records.size(); i++)
    img.Put32(records[i] + kNext, i + 1 < records.size() ? records[i + 1] : 0);
}

// Index -1 maps to offset 0, the value used throughout for "none". Other indices are
// bounds-checked by at(), which throws on a bad index.
uint32_t At(const std::vector<uint32_t>& records, int i) { return i < 0 ? 0 : records.at(i); }

// Builds the uncompressed image in passes. It checks ordering, lays out the change-bit templates
// and reserves every fixed-size record so all offsets are known. It then fills frames, materials,
// textures, lights, meshes with their lists, skin bones, animations, shapes and physics. Last it
// appends the name table and writes the header counts and totals. Each record and data offset is
// also stored in L for the caller.
std::string Build(const Mv1ModelDesc& model, const Mv1WriteOptions& o, Mv1Layout* L) {
  Mv1ImageBuilder img;
  // Takes the header's room first so that records follow it. The header fields are written last,
  // once every total is known.
  img.Reserve(header::kEnd - kBodyStart);
  Mv1NameTable names;
  const size_t F = model.frames.size();
  for (size_t i = 0; i < F; i++) {
    // A frame's parent must have a lower index, which also rules out a frame being its own parent
    // and any cycle.
    if (model.frames[i].parent >= static_cast<int>(i))
      Mv1WriteError("a frame's parent comes after it");
  }
  // Meshes, skin bones and shapes must be sorted by frame. Each frame then owns one contiguous
  // run, described by a first record and a count.
  for (size_t i = 1; i < model.meshes.size(); i++) {
    if (model.meshes[i].frame < model.meshes[i - 1].frame)
      Mv1WriteError("meshes out of frame order");
  }
  for (size_t i = 1; i < model.skinBones.size(); i++) {
    if (model.skinBones[i].frame < model.skinBones[i - 1].frame)
      Mv1WriteError("skin bones out of frame order");
  }
  for (size_t i = 1; i < model.shapes.size(); i++) {
    if (model.shapes[i].frame < model.shapes[i - 1].frame)
      Mv1WriteError("shapes out of frame order");
  }
  // Strides may be larger than the record sizes but never smaller, since records are placed at
  // multiples of them.
  if (o.animStride < anim::kSize || o.shapeVertexStride < shape_mesh::kVertexSize)
    Mv1WriteError("stride");

  // Change-bit templates: each frame's masks, in file order.
  Mv1ChangeBits bits = Mv1NumberChangeBits(model);
  std::vector<uint32_t> drawRun(F), matrixRun(F);
  Mv1Bytes drawTemplate, matrixTemplate;
  for (size_t i = 0; i < F; i++) {
    // drawRun and matrixRun hold each frame's byte offset within its template. This offset is
    // later added to the template's image offset.
    drawRun[i] = static_cast<uint32_t>(drawTemplate.s.size());
    for (uint32_t m : Mv1Masks(bits.drawBit[i], bits.drawEnd[i])) drawTemplate.U32(m);
    matrixRun[i] = static_cast<uint32_t>(matrixTemplate.s.size());
    for (uint32_t m : Mv1Masks(bits.matrixBit[i], bits.matrixEnd[i])) matrixTemplate.U32(m);
  }
  // Templates are appended only when frames exist; otherwise their header offsets stay 0.
  L->drawTemplate = F ? img.Append(drawTemplate.s) : 0;
  L->matrixTemplate = F ? img.Append(matrixTemplate.s) : 0;

  // Room for every fixed-size record first, so references can be written at once.
  auto reserveAll = [&](size_t count, uint32_t size, std::vector<uint32_t>* out) {
    // Every record of a kind is reserved before any is filled, then chained in index order.
    for (size_t i = 0; i < count; i++) out->push_back(img.Reserve(size));
    ChainRecords(img, *out);
  };
  reserveAll(F, frame::kSize, &L->frames);
  reserveAll(model.materials.size(), material::kSize, &L->materials);
  // Texture and animation-set records are padded to a multiple of 4 bytes.
  reserveAll(model.textures.size(), AlignUp(texture::kSize, 4), &L->textures);
  reserveAll(model.lights.size(), light::kSize, &L->lights);
  reserveAll(model.meshes.size(), mesh::kSize, &L->meshes);
  // Lists, key sets, animations, bone frame references and bone uses are counted first, because
  // each kind is reserved below as one block.
  size_t listCount = 0, keySetCount = 0, animCount = 0, refCount = 0, boneUseCount = 0;
  for (const Mv1MeshDesc& m : model.meshes) listCount += m.lists.size();
  for (const Mv1AnimSetDesc& s : model.animSets) {
    animCount += s.anims.size();
    for (const Mv1AnimDesc& a : s.anims) keySetCount += a.keySets.size();
  }
  for (const Mv1SkinBoneDesc& b : model.skinBones) refCount += b.frameRefs.size();
  for (const Mv1FrameDesc& f : model.frames) boneUseCount += f.boneUse.size();
  reserveAll(listCount, triangle_list::kSize, &L->lists);
  // Skin bones, key sets and animations each form one contiguous block of records at a fixed
  // stride. Of these, only skin bones are chained.
  uint32_t bones = img.Reserve(model.skinBones.size() * skin_bone::kSize);
  for (size_t i = 0; i < model.skinBones.size(); i++)
    L->skinBones.push_back(bones + static_cast<uint32_t>(i) * skin_bone::kSize);
  ChainRecords(img, L->skinBones);
  L->boneFrameRefs = refCount ? img.Reserve(refCount * skin_bone::kFrameRefSize) : 0;
  L->boneUseList = boneUseCount ? img.Reserve(boneUseCount * 4) : 0;
  uint32_t keySets = img.Reserve(keySetCount * key_set::kSize);
  for (size_t i = 0; i < keySetCount; i++)
    L->keySets.push_back(keySets + static_cast<uint32_t>(i) * key_set::kSize);
  // Animation records are spaced by o.animStride, which the header also records, so the stride may
  // exceed anim::kSize.
  uint32_t anims = img.Reserve(animCount * o.animStride);
  for (size_t i = 0; i < animCount; i++)
    L->anims.push_back(anims + static_cast<uint32_t>(i) * o.animStride);
  reserveAll(model.animSets.size(), AlignUp(anim_set::kSize, 4), &L->animSets);

  // hasShape marks every mesh that any shape refers to. firstShape and shapeCount give each frame
  // its run of shapes, which works because shapes are sorted by frame.
  std::vector<int> hasShape(model.meshes.size(), 0);
  std::vector<int> shapeCount(F, 0), firstShape(F, -1);
  size_t shapeMeshCount = 0;
  for (size_t s = 0; s < model.shapes.size(); s++) {
    const Mv1ShapeDesc& shape = model.shapes[s];
    if (firstShape.at(shape.frame) < 0) firstShape[shape.frame] = static_cast<int>(s);
    shapeCount[shape.frame]++;
    for (const Mv1ShapeMeshDesc& sm : shape.meshes) hasShape.at(sm.mesh) = 1;
    shapeMeshCount += shape.meshes.size();
  }
  // The shape section and its records exist only when there are shapes. Otherwise L->shapeSection
  // stays 0, and the header stores that 0.
  if (!model.shapes.empty()) {
    L->shapeSection = img.Reserve(shape_section::kSize);
    reserveAll(model.shapes.size(), shape_frame::kSize, &L->shapeFrames);
    reserveAll(shapeMeshCount, shape_mesh::kSize, &L->shapeMeshes);
  }
  L->frameShapeRefs.assign(F, 0);
  for (size_t i = 0; i < F; i++) {
    if (shapeCount[i] == 0) continue;
    // Each frame with shapes gets a small reference record holding its shape count and the offset
    // of its first shape frame. Other frames keep 0.
    L->frameShapeRefs[i] = img.Reserve(shape_frame::kRefSize);
    img.Put32(L->frameShapeRefs[i], shapeCount[i]);
    img.Put32(L->frameShapeRefs[i] + 4, L->shapeFrames.at(firstShape[i]));
  }
  // Physics records are reserved only when model.physics is set.
  if (model.physics) {
    L->physicsSection = img.Reserve(physics::kSectionSize);
    reserveAll(model.bodies.size(), physics::kBodySize, &L->bodies);
    reserveAll(model.joints.size(), physics::kJointSize, &L->joints);
  }

  // Frames: links from the parents, children in file order.
  std::vector<int> first(F, -1), last(F, -1), prev(F, -1), next(F, -1);
  int topFirst = -1, topLast = -1, topCount = 0;
  // One sweep appends each frame to its parent's child list, or to the top-level list when its
  // parent is negative. For example, frame 0 at top level and frames 1 and 2 under it give
  // first[0] = 1, last[0] = 2, next[1] = 2 and prev[2] = 1.
  for (size_t i = 0; i < F; i++) {
    int p = model.frames[i].parent;
    int& lf = p < 0 ? topFirst : first[p];
    int& ll = p < 0 ? topLast : last[p];
    prev[i] = ll;
    if (ll >= 0) next[ll] = static_cast<int>(i);
    if (lf < 0) lf = static_cast<int>(i);
    ll = static_cast<int>(i);
    if (p < 0) topCount++;
  }
  std::vector<int> frameMeshCount(F, 0), frameFirstMesh(F, -1), frameBoneCount(F, 0),
      frameFirstBone(F, -1);
  // Because meshes are sorted by frame, the first mesh seen for a frame plus its count describe
  // its run. Skin bones follow the same rule.
  for (size_t m = 0; m < model.meshes.size(); m++) {
    int f = model.meshes[m].frame;
    if (frameFirstMesh.at(f) < 0) frameFirstMesh[f] = static_cast<int>(m);
    frameMeshCount[f]++;
  }
  for (size_t b = 0; b < model.skinBones.size(); b++) {
    int f = model.skinBones[b].frame;
    if (frameFirstBone.at(f) < 0) frameFirstBone[f] = static_cast<int>(b);
    frameBoneCount[f]++;
  }
  // positionBytes and normalTotal collect header totals over all frames with positions.
  uint64_t positionBytes = 0, normalTotal = 0;
  uint32_t boneUseAt = 0;
  for (size_t i = 0; i < F; i++) {
    const Mv1FrameDesc& f = model.frames[i];
    uint32_t rec = L->frames[i];
    img.Put32(rec + frame::kName, names.Add(f.name));
    img.Put32(rec + frame::kIndex, static_cast<uint32_t>(i));
    // Word and mask come from the frame's change bit: bit 37 gives word 1 and mask 1 << 5 = 32.
    // The word count is the number of template masks in the frame's bit range.
    img.Put32(rec + frame::kDrawWord, bits.drawBit[i] / 32);
    img.Put32(rec + frame::kDrawMasks, L->drawTemplate + drawRun[i]);
    img.Put32(rec + frame::kDrawMask, 1u << (bits.drawBit[i] % 32));
    img.Put32(rec + frame::kDrawWordCount,
              static_cast<uint32_t>(Mv1Masks(bits.drawBit[i], bits.drawEnd[i]).size()));
    img.Put32(rec + frame::kMatrixWord, bits.matrixBit[i] / 32);
    img.Put32(rec + frame::kMatrixMasks, L->matrixTemplate + matrixRun[i]);
    img.Put32(rec + frame::kMatrixMask, 1u << (bits.matrixBit[i] % 32));
    img.Put32(rec + frame::kMatrixWordCount,
              static_cast<uint32_t>(Mv1Masks(bits.matrixBit[i], bits.matrixEnd[i]).size()));
    img.Put32(rec + frame::kParent, At(L->frames, f.parent));
    img.Put32(rec + frame::kFirstChild, At(L->frames, first[i]));
    img.Put32(rec + frame::kLastChild, At(L->frames, last[i]));
    img.Put32(rec + frame::kPrevSibling, At(L->frames, prev[i]));
    img.Put32(rec + frame::kNextSibling, At(L->frames, next[i]));
    img.PutV3(rec + frame::kTranslate, f.translate);
    img.PutV3(rec + frame::kScale, f.scale);
    img.PutV3(rec + frame::kRotation, f.rotation);
    img.Put32(rec + frame::kRotationOrder, static_cast<uint32_t>(f.rotationOrder));
    for (int k = 0; k < 4; k++) img.PutF(rec + frame::kQuaternion + 4 * k, f.quaternion[k]);
    img.Put32(rec + frame::kFlags, f.flags);
    img.Put32(rec + frame::kNoCulling, f.noCulling);
    img.Put32(rec + frame::kMeshCount, frameMeshCount[i]);
    img.Put32(rec + frame::kFirstMesh, At(L->meshes, frameFirstMesh[i]));
    img.Put32(rec + frame::kSkinBoneCount, frameBoneCount[i]);
    img.Put32(rec + frame::kFirstSkinBone, At(L->skinBones, frameFirstBone[i]));
    img.Put32(rec + frame::kBoneUseCount, static_cast<uint32_t>(f.boneUse.size()));
    // Bone-use entries of all frames share one block, with boneUseAt as a running entry index.
    // Each entry holds a skin bone record's offset.
    img.Put32(rec + frame::kBoneUse, f.boneUse.empty() ? 0 : L->boneUseList + 4 * boneUseAt);
    for (int b : f.boneUse) img.Put32(L->boneUseList + 4 * boneUseAt++, L->skinBones.at(b));
    img.Put32(rec + frame::kLight, At(L->lights, f.light));
    img.Put16(rec + frame::kWeightsPerVertex, static_cast<uint32_t>(f.weightsPerVertex));
    img.Put32(rec + frame::kNormalsFromTriangles, f.normalsFromTriangles ? 1 : 0);
    img.Put32(rec + frame::kShapeRef, L->frameShapeRefs[i]);
    uint32_t data = 0;
    // Frames without positions keep data 0 and write no vertex flags or counts.
    if (!f.positions.empty()) {
      uint16_t flags;
      std::string bytes = Mv1FrameVertexData(f, o, &flags);
      img.Put16(rec + frame::kVertexFlags, flags);
      img.Put32(rec + frame::kPositionCount, static_cast<uint32_t>(f.positions.size()));
      img.Put32(rec + frame::kNormalCount, static_cast<uint32_t>(f.normals.size()));
      data = img.Append(bytes);
      img.Put32(rec + frame::kVertexData, data);
      // Each position adds 12 bytes plus 8 per weight, so 100 positions with 2 weights add 2800.
      positionBytes += f.positions.size() * (12 + 8 * static_cast<uint64_t>(f.weightsPerVertex));
      normalTotal += f.normals.size();
    }
    L->frameVertexData.push_back(data);
  }
  // The top-level frames form their own sibling chain, anchored in the header.
  img.Put32(header::kTopFrameCount, topCount);
  img.Put32(header::kFirstTopFrame, At(L->frames, topFirst));
  img.Put32(header::kLastTopFrame, At(L->frames, topLast));

  // Materials and their shading records.
  for (size_t i = 0; i < model.materials.size(); i++) {
    const Mv1MaterialDesc& m = model.materials[i];
    uint32_t rec = L->materials[i];
    img.Put32(rec + material::kName, names.Add(m.name));
    img.Put32(rec + material::kIndex, static_cast<uint32_t>(i));
    img.PutColour(rec + material::kDiffuse, m.diffuse);
    img.PutColour(rec + material::kAmbient, m.ambient);
    img.PutColour(rec + material::kSpecular, m.specular);
    img.PutColour(rec + material::kEmissive, m.emissive);
    img.PutF(rec + material::kPower, m.power);
    const std::vector<Mv1LayerDesc>* lists[3] = {&m.diffuseLayers, &m.specularLayers,
                                                 &m.normalLayers};
    const uint32_t at[3] = {material::kDiffuseLayers, material::kSpecularLayers,
                            material::kNormalLayers};
    // Diffuse, specular and normal layers each take a count word followed by up to 8 entries at
    // kLayerSize steps. Each entry holds a texture word and a blend-kind word.
    for (int k = 0; k < 3; k++) {
      if (lists[k]->size() > 8) Mv1WriteError("more than 8 layers");
      img.Put32(rec + at[k], static_cast<uint32_t>(lists[k]->size()));
      for (size_t j = 0; j < lists[k]->size(); j++) {
        uint32_t layer = rec + at[k] + 4 + static_cast<uint32_t>(j) * material::kLayerSize;
        img.Put32(layer, (*lists[k])[j].texture);
        img.Put32(layer + 4, (*lists[k])[j].blendKind);
      }
    }
    img.Put32(rec + material::kBlendMode, m.blendMode);
    img.Put32(rec + material::kBlendParam, m.blendParam);
    uint32_t shading = 0;
    // The shading record is reserved only for materials that have shading. It holds a kind word,
    // five words, a colour at offset 24 and the sixth word at offset 40.
    if (m.shading) {
      shading = img.Reserve(material::kShadingSize);
      img.Put32(shading, m.shadeKind);
      for (int k = 0; k < 5; k++) img.Put32(shading + 4 + 4 * k, m.shadeWords[k]);
      img.PutColour(shading + 24, m.shadeColour);
      img.Put32(shading + 40, m.shadeWords[5]);
    }
    img.Put32(rec + material::kShading, shading);
    L->shadings.push_back(shading);
  }
  for (size_t i = 0; i < model.textures.size(); i++) {
    const Mv1TextureDesc& t = model.textures[i];
    uint32_t rec = L->textures[i];
    img.Put32(rec + texture::kName, names.Add(t.name));
    img.Put32(rec + texture::kIndex, static_cast<uint32_t>(i));
    img.Put32(rec + texture::kColourPath, names.Add(t.colourPath));
    img.Put32(rec + texture::kAlphaPath, names.Add(t.alphaPath));
    img.Put32(rec + texture::kBumpMap, t.bumpMap);
    img.PutF(rec + texture::kBumpScale, t.bumpScale);
    img.Put32(rec + texture::kAddressU, t.addressU);
    img.Put32(rec + texture::kAddressV, t.addressV);
    img.Put32(rec + texture::kFilterMode, t.filterMode);
    img.Put8(rec + texture::kFlags, t.flags);
  }
  for (size_t i = 0; i < model.lights.size(); i++) {
    const Mv1LightDesc& l = model.lights[i];
    uint32_t rec = L->lights[i];
    img.Put32(rec + light::kName, names.Add(l.name));
    img.Put32(rec + light::kIndex, static_cast<uint32_t>(i));
    for (int k = 0; k < 2; k++) img.Put32(rec + light::kWords + 4 * k, l.words[k]);
    for (int k = 0; k < 3; k++) img.PutColour(rec + light::kColours + 16 * k, l.colours[k]);
    for (int k = 0; k < 7; k++) img.Put32(rec + light::kMoreWords + 4 * k, l.moreWords[k]);
  }

  // Meshes with their lists.
  uint64_t meshVertexBytes = 0, meshVertices = 0, triangleTotal = 0, listVertexTotal = 0,
           indexTotal = 0;
  // kindVertices and freeBytes feed the header. shapeKind and shapeFreeBytes are the same sums
  // restricted to meshes with shapes.
  uint64_t kindVertices[3] = {0, 0, 0}, freeBytes = 0;
  uint64_t shapeMeshVertices = 0, shapeKind[3] = {0, 0, 0}, shapeFreeBytes = 0;
  size_t list = 0;
  for (size_t i = 0; i < model.meshes.size(); i++) {
    const Mv1MeshDesc& m = model.meshes[i];
    uint32_t rec = L->meshes[i];
    img.Put32(rec + mesh::kIndex, static_cast<uint32_t>(i));
    img.Put32(rec + mesh::kFrame, L->frames.at(m.frame));
    img.Put32(rec + mesh::kMaterial, L->materials.at(m.material));
    // Each mesh has exactly one change bit, so its word count is always 1.
    img.Put32(rec + mesh::kDrawWord, bits.meshBit[i] / 32);
    img.Put32(rec + mesh::kDrawMask, 1u << (bits.meshBit[i] % 32));
    img.Put32(rec + mesh::kDrawWordCount, 1);
    img.Put32(rec + mesh::kUseVertexDiffuse, m.useVertexDiffuse);
    img.Put32(rec + mesh::kUseVertexSpecular, m.useVertexSpecular);
    img.Put8(rec + mesh::kVertexAlphaTranslucent, m.vertexAlphaTranslucent);
    img.Put8(rec + mesh::kHasShape, hasShape[i]);
    img.Put32(rec + mesh::kTriangleListCount, static_cast<uint32_t>(m.lists.size()));
    // Lists were reserved in mesh order, so the running counter list indexes this mesh's first
    // list record.
    img.Put32(rec + mesh::kFirstTriangleList, m.lists.empty() ? 0 : L->lists.at(list));
    img.Put8(rec + mesh::kVisible, m.visible);
    img.Put8(rec + mesh::kCullMode, m.cullMode);
    img.Put8(rec + mesh::kUvSetCount, m.uvSetCount);
    img.Put8(rec + mesh::kUvComponents, m.uvComponents);
    uint32_t flags = 0, data = 0;
    // Meshes without vertices keep flags and data at 0, and Mv1ReadMeshes then skips their vertex
    // data.
    if (!m.vertices.empty()) {
      std::string bytes = Mv1MeshVertexData(m, o, &flags);
      data = img.Append(bytes);
    }
    img.Put32(rec + mesh::kVertexFlags, flags);
    img.Put32(rec + mesh::kVertexCount, static_cast<uint32_t>(m.vertices.size()));
    img.Put32(rec + mesh::kVertexData, data);
    L->meshVertexData.push_back(data);
    // This is the same stride Mv1ReadMeshes uses: 20 bytes plus 4 per UV component per set.
    uint64_t stride = 20 + 4 * static_cast<uint64_t>(m.uvSetCount) * m.uvComponents;
    meshVertexBytes += stride * m.vertices.size();
    meshVertices += m.vertices.size();
    if (hasShape[i]) shapeMeshVertices += m.vertices.size();
    uint32_t triangles = 0;
    for (size_t k = 0; k < m.lists.size(); k++, list++) {
      const Mv1TriangleListDesc& l = m.lists[k];
      uint32_t lrec = L->lists[list];
      // Kinds 0 to 2 are counted as vertices per kind. Kind 3, the free-bone list, is counted in
      // bytes.
      if (l.kind < 0 || l.kind > 3) Mv1WriteError("list kind");
      uint16_t lflags;
      std::string bytes = Mv1ListData(l, o, &lflags);
      uint32_t ldata = img.Append(bytes);
      L->listData.push_back(ldata);
      img.Put32(lrec + triangle_list::kIndex, static_cast<uint32_t>(list));
      img.Put32(lrec + triangle_list::kMesh, rec);
      img.Put16(lrec + triangle_list::kKind, l.kind);
      img.Put16(lrec + triangle_list::kFlags, lflags);
      img.Put16(lrec + triangle_list::kVertexCount, static_cast<uint32_t>(l.vertices.size()));
      img.Put16(lrec + triangle_list::kIndexCount, static_cast<uint32_t>(l.indices.size()));
      img.Put32(lrec + triangle_list::kData, ldata);
      // The triangle count is each list's index count divided by 3, which Mv1ReadMeshTriangles
      // checks against the mesh's total.
      triangles += static_cast<uint32_t>(l.indices.size() / 3);
      listVertexTotal += l.vertices.size();
      indexTotal += l.indices.size();
      if (l.kind == 3) {
        // Free-bone bytes follow the reader's stride rule: 3 bones per vertex give AlignUp(56, 16)
        // = 64 bytes per vertex.
        uint64_t b = l.vertices.size() * AlignUp(32 + 8 * l.maxBonesPerVertex, 16);
        freeBytes += b;
        if (hasShape[i]) shapeFreeBytes += b;
      } else {
        kindVertices[l.kind] += l.vertices.size();
        // Meshes with shapes also add into the shape totals, which Mv1ReadCrossChecks compares
        // with the shape section.
        if (hasShape[i]) shapeKind[l.kind] += l.vertices.size();
      }
    }
    img.Put32(rec + mesh::kTriangleCount, triangles);
    triangleTotal += triangles;
  }
  // Without the per-vertex bits the file counts mesh vertex records 4 bytes short.
  if (!model.meshes.empty() && !o.filterBits) meshVertexBytes -= 4 * meshVertices;

  // Skin bones and their frame references.
  uint32_t refAt = 0;
  for (size_t i = 0; i < model.skinBones.size(); i++) {
    const Mv1SkinBoneDesc& b = model.skinBones[i];
    uint32_t rec = L->skinBones[i];
    img.Put32(rec + skin_bone::kIndex, static_cast<uint32_t>(i));
    // The first three rows of the 4x4 matrix are stored row by row as 12 floats.
    for (int k = 0; k < 12; k++)
      img.PutF(rec + skin_bone::kMatrix + 4 * k, b.matrix.m[k / 4][k % 4]);
    img.Put32(rec + skin_bone::kTranslateOnly, b.translateOnly);
    img.Put32(rec + skin_bone::kFrameRefCount, static_cast<uint32_t>(b.frameRefs.size()));
    // Frame references of all bones share one block of 8-byte pairs, with refAt as a running pair
    // index.
    img.Put32(rec + skin_bone::kFrameRefs, b.frameRefs.empty() ? 0 : L->boneFrameRefs + 8 * refAt);
    for (const auto& ref : b.frameRefs) {
      img.Put32(L->boneFrameRefs + 8 * refAt, ref[0]);
      img.Put32(L->boneFrameRefs + 8 * refAt + 4, ref[1]);
      refAt++;
    }
  }

  // Animations: sets, their anims, the anims' key sets.
  uint64_t keyBytes = 0;
  size_t anim = 0, keySet = 0;
  for (size_t s = 0; s < model.animSets.size(); s++) {
    const Mv1AnimSetDesc& set = model.animSets[s];
    uint32_t rec = L->animSets[s];
    img.Put32(rec + anim_set::kName, names.Add(set.name));
    img.Put32(rec + anim_set::kIndex, static_cast<uint32_t>(s));
    img.PutF(rec + anim_set::kTotalTime, set.totalTime);
    img.Put32(rec + anim_set::kAnimCount, static_cast<uint32_t>(set.anims.size()));
    img.Put32(rec + anim_set::kFirstAnim, set.anims.empty() ? 0 : L->anims.at(anim));
    // Flag bit 0 marks additive sets and bit 1 marks matrix blending.
    img.Put8(rec + anim_set::kFlags, (set.additive ? 1 : 0) | (set.matrixBlend ? 2 : 0));
    for (const Mv1AnimDesc& a : set.anims) {
      uint32_t arec = L->anims[anim];
      // The frame is stored as a plain index, so it is range-checked here against the frame count.
      if (a.frame < 0 || a.frame >= static_cast<int>(F)) Mv1WriteError("anim frame");
      img.Put32(arec + anim::kIndex, static_cast<uint32_t>(anim));
      img.Put32(arec + anim::kAnimSet, rec);
      img.Put32(arec + anim::kFrameIndex, a.frame);
      img.Put32(arec + anim::kKeySetCount, static_cast<uint32_t>(a.keySets.size()));
      img.Put32(arec + anim::kFirstKeySet, a.keySets.empty() ? 0 : L->keySets.at(keySet));
      for (const Mv1KeySetDesc& k : a.keySets) {
        uint32_t krec = L->keySets[keySet++];
        uint8_t tf, vf;
        uint32_t stored;
        // Mv1KeyData encodes the keys and reports the time flags, value flags and stored byte
        // count. The byte counts are summed into the header's key data size.
        std::string bytes = Mv1KeyData(k, &tf, &vf, &stored);
        uint32_t kdata = img.Append(bytes);
        L->keyData.push_back(kdata);
        img.Put8(krec + key_set::kKeyType, k.keyType);
        img.Put8(krec + key_set::kTarget, k.target);
        img.Put8(krec + key_set::kTimeFlags, tf);
        img.Put8(krec + key_set::kValueFlags, vf);
        img.Put32(krec + key_set::kData, kdata);
        keyBytes += stored;
      }
      anim++;
    }
  }

  // Shapes: frames' shapes in order, each with its run of shape meshes.
  uint64_t shapeVertices = 0;
  size_t shapeMesh = 0;
  for (size_t s = 0; s < model.shapes.size(); s++) {
    const Mv1ShapeDesc& shape = model.shapes[s];
    uint32_t rec = L->shapeFrames[s];
    img.Put32(rec + shape_frame::kName, names.Add(shape.name));
    img.Put32(rec + shape_frame::kIndex, static_cast<uint32_t>(s));
    img.Put32(rec + shape_frame::kFrame, L->frames.at(shape.frame));
    img.Put32(rec + shape_frame::kMeshCount, static_cast<uint32_t>(shape.meshes.size()));
    img.Put32(rec + shape_frame::kFirstMesh,
              shape.meshes.empty() ? 0 : L->shapeMeshes.at(shapeMesh));
    for (const Mv1ShapeMeshDesc& sm : shape.meshes) {
      uint32_t mrec = L->shapeMeshes[shapeMesh];
      img.Put32(mrec + shape_mesh::kIndex, static_cast<uint32_t>(shapeMesh));
      img.Put32(mrec + shape_mesh::kMesh, L->meshes.at(sm.mesh));
      img.Put32(mrec + shape_mesh::kVertexCount, static_cast<uint32_t>(sm.vertices.size()));
      uint32_t data = 0;
      if (!sm.vertices.empty()) {
        // Shape vertices sit at o.shapeVertexStride spacing. The first 28 bytes hold an index word
        // and two vectors; bytes beyond them are not written here.
        data = img.Reserve(sm.vertices.size() * o.shapeVertexStride);
        for (size_t k = 0; k < sm.vertices.size(); k++) {
          uint32_t at = data + static_cast<uint32_t>(k) * o.shapeVertexStride;
          img.Put32(at, static_cast<uint32_t>(sm.vertices[k].vertex) * 24);
          img.PutV3(at + 4, sm.vertices[k].position);
          img.PutV3(at + 16, sm.vertices[k].normal);
        }
      }
      img.Put32(mrec + shape_mesh::kVertexData, data);
      L->shapeVertexData.push_back(data);
      shapeVertices += sm.vertices.size();
      shapeMesh++;
    }
  }
  // The section's totals are the sums over meshes flagged hasShape. Mv1ReadCrossChecks refuses an
  // image where they differ.
  if (L->shapeSection) {
    uint32_t sec = L->shapeSection;
    img.Put32(sec + shape_section::kFrameCount, static_cast<uint32_t>(model.shapes.size()));
    img.Put32(sec + shape_section::kFirstFrame, At(L->shapeFrames, 0));
    img.Put32(sec + shape_section::kMeshCount, static_cast<uint32_t>(shapeMeshCount));
    img.Put32(sec + shape_section::kFirstMesh, shapeMeshCount ? L->shapeMeshes[0] : 0);
    img.Put32(sec + shape_section::kVertexTotal, static_cast<uint32_t>(shapeVertices));
    img.Put32(sec + shape_section::kMeshVertexTotal, static_cast<uint32_t>(shapeMeshVertices));
    img.Put32(sec + shape_section::kVertexStride, o.shapeVertexStride);
    img.Put32(sec + shape_section::kListVertices32, static_cast<uint32_t>(shapeKind[0]));
    img.Put32(sec + shape_section::kListVertices48, static_cast<uint32_t>(shapeKind[1]));
    img.Put32(sec + shape_section::kListVertices64, static_cast<uint32_t>(shapeKind[2]));
    img.Put32(sec + shape_section::kListVertexBytesFree, static_cast<uint32_t>(shapeFreeBytes));
  }
  if (model.physics) {
    uint32_t sec = L->physicsSection;
    img.Put32(sec + physics::kMode, model.physicsMode);
    img.Put32(sec + physics::kBodyCount, static_cast<uint32_t>(model.bodies.size()));
    img.Put32(sec + physics::kFirstBody, L->bodies.empty() ? 0 : L->bodies[0]);
    img.Put32(sec + physics::kJointCount, static_cast<uint32_t>(model.joints.size()));
    img.Put32(sec + physics::kFirstJoint, L->joints.empty() ? 0 : L->joints[0]);
    // Body and joint words are copied as given. Only frame references and joint body indices are
    // turned into record offsets.
    for (size_t i = 0; i < model.bodies.size(); i++) {
      uint32_t rec = L->bodies[i];
      img.Put32(rec + physics::kName, names.Add(model.bodies[i].name));
      img.Put32(rec + physics::kIndex, static_cast<uint32_t>(i));
      img.Put32(rec + physics::kBodyFrame, L->frames.at(model.bodies[i].frame));
      for (int k = 0; k < 19; k++)
        img.Put32(rec + physics::kBodyWords + 4 * k, model.bodies[i].words[k]);
    }
    for (size_t i = 0; i < model.joints.size(); i++) {
      uint32_t rec = L->joints[i];
      img.Put32(rec + physics::kName, names.Add(model.joints[i].name));
      img.Put32(rec + physics::kIndex, static_cast<uint32_t>(i));
      for (int k = 0; k < 2; k++)
        img.Put32(rec + physics::kJointBodies + 4 * k, L->bodies.at(model.joints[i].bodies[k]));
      for (int k = 0; k < 24; k++)
        img.Put32(rec + physics::kJointWords + 4 * k, model.joints[i].words[k]);
    }
  }

  // The name table is appended last, after every name has been added to it.
  L->nameTable = img.Append(names.bytes);
  // Every header field is 32 bits. h raises an error for any total that does not fit rather than
  // truncating it.
  auto h = [&](uint32_t at, uint64_t v) {
    if (v > 0xFFFFFFFFu) Mv1WriteError("total too large");
    img.Put32(at, static_cast<uint32_t>(v));
  };
  h(header::kFileFlags, model.fileFlags);
  h(header::kDrawBitsSize, drawTemplate.s.size());
  h(header::kMatrixBitsSize, matrixTemplate.s.size());
  h(header::kDrawBitsTemplate, L->drawTemplate);
  h(header::kMatrixBitsTemplate, L->matrixTemplate);
  h(header::kFrameCount, F);
  // First-record fields pass -1 for empty kinds, so At writes 0 for them.
  h(header::kFirstFrame, At(L->frames, F ? 0 : -1));
  h(header::kBoneUseCount, boneUseCount);
  h(header::kBoneUseList, L->boneUseList);
  h(header::kMaterialCount, model.materials.size());
  h(header::kFirstMaterial, At(L->materials, model.materials.empty() ? -1 : 0));
  h(header::kTextureCount, model.textures.size());
  h(header::kFirstTexture, At(L->textures, model.textures.empty() ? -1 : 0));
  h(header::kMeshCount, model.meshes.size());
  h(header::kFirstMesh, At(L->meshes, model.meshes.empty() ? -1 : 0));
  h(header::kLightCount, model.lights.size());
  h(header::kFirstLight, At(L->lights, model.lights.empty() ? -1 : 0));
  h(header::kSkinBoneCount, model.skinBones.size());
  h(header::kFirstSkinBone, At(L->skinBones, model.skinBones.empty() ? -1 : 0));
  h(header::kBoneFrameRefCount, refCount);
  h(header::kBoneFrameRefs, L->boneFrameRefs);
  h(header::kTriangleListCount, listCount);
  h(header::kFirstTriangleList, At(L->lists, listCount ? 0 : -1));
  h(header::kListVertices32, kindVertices[0]);
  h(header::kListVertices48, kindVertices[1]);
  h(header::kListVertices64, kindVertices[2]);
  h(header::kListVertexBytesFree, freeBytes);
  h(header::kPositionBytes, positionBytes);
  h(header::kNormalCount, normalTotal);
  h(header::kMeshVertexBytes, meshVertexBytes);
  h(header::kTriangleCount, triangleTotal);
  h(header::kListVertexCount, listVertexTotal);
  h(header::kTriangleIndexCount, indexTotal);
  h(header::kNameTableSize, names.bytes.size());
  h(header::kNameTable, L->nameTable);
  h(header::kKeyDataSize, keyBytes);
  h(header::kKeySetCount, keySetCount);
  h(header::kKeySetStride, key_set::kSize);
  h(header::kFirstKeySet, keySetCount ? L->keySets[0] : 0);
  h(header::kAnimCount, animCount);
  h(header::kAnimStride, o.animStride);
  h(header::kFirstAnim, animCount ? L->anims[0] : 0);
  h(header::kAnimSetCount, model.animSets.size());
  h(header::kFirstAnimSet, At(L->animSets, model.animSets.empty() ? -1 : 0));
  h(header::kShapeSection, L->shapeSection);
  h(header::kPhysicsSection, L->physicsSection);
  return img.bytes;
}

}  // namespace

// Returns the uncompressed image, or an empty string if Build throws a std::exception, whose
// message is copied into error when one is given. The layout is reset before building and again on
// failure, so callers see either complete offsets or an empty layout. A null layout uses a local
// one.
std::string Mv1WriteImage(const Mv1ModelDesc& model, const Mv1WriteOptions& options,
                          Mv1Layout* layout, std::string* error) {
  Mv1Layout scratch;
  Mv1Layout* L = layout ? layout : &scratch;
  *L = Mv1Layout{};
  try {
    return Build(model, options, L);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    *L = Mv1Layout{};
    return std::string();
  }
}

std::string Mv1PackImage(const std::string& image) {
  // Keeps the first kBodyStart bytes uncompressed and LZ-encodes the rest. The result is empty
  // when the image is shorter than kBodyStart or the encoder returns nothing.
  if (image.size() < kBodyStart) return std::string();
  std::vector<uint8_t> block = LzEncode(reinterpret_cast<const uint8_t*>(image.data()) + kBodyStart,
                                        image.size() - kBodyStart);
  if (block.empty()) return std::string();
  return image.substr(0, kBodyStart) + std::string(block.begin(), block.end());
}

// The error text is dropped. An empty image is returned as it is rather than packed.
std::string Mv1Write(const Mv1ModelDesc& model, const Mv1WriteOptions& options) {
  std::string error;
  std::string image = Mv1WriteImage(model, options, nullptr, &error);
  return image.empty() ? image : Mv1PackImage(image);
}
