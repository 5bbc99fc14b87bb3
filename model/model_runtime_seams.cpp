// What the model draw adds to the runtime, in the form it takes while it
// does not exist: the runtime makes no device objects (textures are images
// in memory, geometry stays in the base's processor-side lists). Each
// function below is replaced by the real one when the draw arrives;
// callers already call them where the real ones belong. (The animation's
// entry points live in model_anim_attach.cpp and model_anim_eval.cpp.)

#include "model/model_runtime.h"

void ModelBaseBuffers(ModelBase*) {}
void ModelBaseBuffersFree(ModelBase*) {}
void InstanceBuffers(ModelInstance*) {}
void InstanceBuffersFree(ModelInstance*) {}
void ModelDrawSystemTerm() {}
