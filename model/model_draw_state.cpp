// Change bits and the draw state: setting and clearing the bits of an
// element and everything below it, the colour-scale and opacity setters,
// and carrying visibility, scales and opacity down the frame tree.

#include <cstring>

#include "model/model_runtime.h"

namespace {

// The four colour scales of a draw state, in record order.
float* Scales(ModelDrawState& s, int k) {
  switch (k) {
    case 0: return s.diffuseScale;
    case 1: return s.ambientScale;
    case 2: return s.specularScale;
    default: return s.emissiveScale;
  }
}
const float* Scales(const ModelDrawState& s, int k) {
  return Scales(const_cast<ModelDrawState&>(s), k);
}

bool AllOne(const float* v) { return v[0] == 1.0f && v[1] == 1.0f && v[2] == 1.0f && v[3] == 1.0f; }

int SetScale(ModelDrawState* state, int which, const ChangeBitHandle* bits, ColorF scale) {
  const float v[4] = {scale.r, scale.g, scale.b, scale.a};
  float* stored = Scales(*state, which);
  if (std::memcmp(stored, v, sizeof v) == 0) return 0;
  std::memcpy(stored, v, sizeof v);
  if (!AllOne(v)) {
    state->anyScale = 1;
  } else {
    bool othersOne = true;
    for (int k = 0; k < 4; k++) othersOne = othersOne && AllOne(Scales(*state, k));
    if (othersOne) state->anyScale = 0;
  }
  if (bits != nullptr) ChangeBitsSet(*bits);
  return 1;
}

// The effective state of a frame or mesh from its holder's effective state Q
// and its own state S.
void Combine(ModelDrawState* effective, const ModelDrawState& q, const ModelDrawState& s) {
  if (q.anyScale) {
    for (int k = 0; k < 4; k++) {
      float* e = Scales(*effective, k);
      const float *qs = Scales(q, k), *ss = Scales(s, k);
      for (int c = 0; c < 4; c++) e[c] = s.anyScale ? ss[c] * qs[c] : qs[c];
    }
    effective->anyScale = 1;
  } else {
    // Scales are read only while anyScale is set: stale values may stay.
    if (s.anyScale) {
      for (int k = 0; k < 4; k++)
        std::memcpy(Scales(*effective, k), Scales(s, k), 4 * sizeof(float));
    }
    effective->anyScale = s.anyScale;
  }
  effective->opacity = s.opacity * q.opacity;
  effective->visible = s.visible && q.visible ? 1 : 0;
}

void CombineMesh(InstanceMesh* m) {
  Combine(&m->effectiveDrawState, m->frame->effectiveDrawState, m->drawState);
  m->translucentValid = 0;
}

// Depth first from start, its following siblings too when asked. Parents
// are done before their children, so each frame combines with its parent's
// new state.
void Walk(InstanceFrame* start, bool withSiblings) {
  struct Pending {
    InstanceFrame* frame;
    bool withSiblings;
  };
  // Pending pairs are at most one sibling per level plus a child, and frame
  // trees are no deeper than the reader allows, far below this.
  constexpr int kStackMax = 1024;
  Pending stack[kStackMax];
  int n = 0;
  stack[n++] = Pending{start, withSiblings};
  while (n > 0) {
    Pending p = stack[--n];
    InstanceFrame* f = p.frame;
    const ModelDrawState& q =
        f->parent != nullptr ? f->parent->effectiveDrawState : f->instance->drawState;
    Combine(&f->effectiveDrawState, q, f->drawState);
    for (int k = 0; k < f->baseFrame->meshCount; k++) CombineMesh(&f->firstMesh[k]);
    if (p.withSiblings && f->nextSibling != nullptr && n < kStackMax)
      stack[n++] = Pending{f->nextSibling, true};
    if (f->firstChild != nullptr && n < kStackMax) stack[n++] = Pending{f->firstChild, true};
  }
}

}  // namespace

bool ChangeBitIsSet(const ChangeBitHandle& bits) {
  return (bits.word[0] & bits.descriptor->ownMask) != 0;
}

void ChangeBitsSet(const ChangeBitHandle& bits) {
  const ChangeBitDescriptor& d = *bits.descriptor;
  if (bits.word[0] & d.ownMask) return;
  if (d.masks == nullptr) {
    bits.word[0] |= d.ownMask;
    return;
  }
  for (int i = 0; i < d.wordCount; i++) bits.word[i] |= d.masks[i];
}

void ChangeBitsClear(const ChangeBitHandle& bits) {
  const ChangeBitDescriptor& d = *bits.descriptor;
  if (d.masks == nullptr) {
    bits.word[0] &= ~d.ownMask;
    return;
  }
  for (int i = 0; i < d.wordCount; i++) bits.word[i] &= ~d.masks[i];
}

int DrawStateSetDiffuseScale(ModelDrawState* state, const ChangeBitHandle* bits, ColorF scale) {
  return SetScale(state, 0, bits, scale);
}
int DrawStateSetAmbientScale(ModelDrawState* state, const ChangeBitHandle* bits, ColorF scale) {
  return SetScale(state, 1, bits, scale);
}
int DrawStateSetEmissiveScale(ModelDrawState* state, const ChangeBitHandle* bits, ColorF scale) {
  return SetScale(state, 3, bits, scale);
}

int DrawStateSetOpacity(ModelDrawState* state, const ChangeBitHandle* bits, float opacity) {
  if (std::memcmp(&state->opacity, &opacity, sizeof opacity) == 0) return 0;
  state->opacity = opacity;
  if (bits != nullptr) ChangeBitsSet(*bits);
  return 1;
}

void ModelDrawStatePropagate(InstanceFrame* frame, InstanceMesh* mesh) {
  if (frame == nullptr) {
    if (mesh == nullptr) return;
    frame = mesh->frame;
  }
  if (ChangeBitIsSet(FrameDrawBits(*frame))) {
    ModelInstance* in = frame->instance;
    if (InstanceBitIsSet(in->drawBits)) {
      std::memset(in->drawBits, 0, static_cast<size_t>(in->drawBitsSize));
      // Every top frame, whether or not the file chains it to the others.
      for (int i = 0; i < in->topFrameCount; i++) Walk(in->topFrames[i], false);
      return;
    }
    // The highest dirty ancestor and everything below it.
    InstanceFrame* top = frame;
    while (top->parent != nullptr && ChangeBitIsSet(FrameDrawBits(*top->parent))) top = top->parent;
    ChangeBitsClear(FrameDrawBits(*top));
    Walk(top, false);
  } else if (mesh != nullptr) {
    CombineMesh(mesh);
    mesh->drawBitsWord[0] &= ~mesh->baseMesh->drawBits.ownMask;
  }
}
