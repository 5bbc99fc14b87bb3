// What the animation runtime and the model draw add to the runtime, in the
// form they take while neither exists: no operation attaches an animation
// yet (attachCount stays 0, the attachment block is never made) and the
// runtime makes no device objects (textures are images in memory, geometry
// stays in the base's processor-side lists). Each function below is
// replaced by the real one when its part arrives; callers already call
// them where the real ones belong.

#include "model/model_runtime.h"

void ModelAnimEvaluateAll(ModelInstance* instance) { instance->animEvaluated = 1; }

bool AnimFrameLocalMatrix(ModelInstance*, InstanceFrame*, bool, Matrix4x3*) { return false; }

void ModelAnimReleaseAll(ModelInstance* instance) {
  instance->attachCount = 0;
  instance->attachCapacity = 0;
  instance->attachments = nullptr;
  instance->blendEntries = nullptr;
}

void ModelBaseBuffers(ModelBase*) {}
void ModelBaseBuffersFree(ModelBase*) {}
void InstanceBuffers(ModelInstance*) {}
void InstanceBuffersFree(ModelInstance*) {}
void ModelDrawSystemTerm() {}
