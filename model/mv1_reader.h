// The MV1 reader: a whole model file image in memory into a new ModelBase.
//
// A model file may be damaged in any way: the reader refuses it rather than
// trust it. Every offset and record must lie inside the decoded body, every
// chain must be exactly as long as its count with each record's index word
// equal to its place, every count and total must match what the records
// hold, names must end inside the name table, the frame tree must be a tree
// (parents first, links as the parents say, no deeper than
// MODEL_FRAME_DEPTH_MAX), owners' runs of meshes, lists, anims and shapes
// must hold exactly their own records, and every vertex, index, bone,
// texture, frame and shape number must be in range. A refused file leaves
// nothing allocated.
#pragma once

#include <cstddef>

#include "model/model_base.h"

enum : int {
  // The deepest frame tree read (the runtime walks trees with fixed stacks).
  MODEL_FRAME_DEPTH_MAX = 256,
};
// The largest body a file may unpack to.
constexpr size_t kModelBodyMax = size_t{256} << 20;

// What the load road hands a reader.
struct ModelLoadRecord {
  const void* image;
  size_t imageSize;
  const char* path;      // as passed to the load
  const char* fileName;  // without folder and extension
  const char* folder;    // absolute; null for an image from memory
};

// A new base handle, or -1: silently for an image that is not MV1, with a
// log line for a damaged file or a failed allocation or texture. The base
// is complete but for its device buffers.
int ModelFileRead(const ModelLoadRecord& load);

// The name of the check that refused the last image ("" after a read that
// succeeded), for tests and for the log.
const char* ModelFileReadLastError();

// Local, world and inverse world matrices of every frame from its parts;
// parents come before children.
void ModelBaseFrameMatrices(ModelBase* base);
