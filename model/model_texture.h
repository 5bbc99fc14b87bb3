// Model textures: the colour and alpha picture files a model names, read
// relative to the model's folder through the file layer (so from archives
// too), decoded, brought to power-of-two sizes, combined and kept as one
// image handle. The pixels stay in memory with the handle; the file images
// stay with the texture record so that the image can be made again.
//
// A missing file is no failure: a white 8 x 8 picture takes its place. Only
// a picture that cannot be decoded (or a failed allocation) fails the
// texture, and with it the model's load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/model_base.h"
#include "platform/image_decode.h"

// The white picture that stands in for a missing texture file (a TGA file
// image of 84 bytes).
const uint8_t* ModelTextureSubstitute(size_t* size);

// The largest side a model texture keeps: half of the largest texture a
// graphics device of the game's kind takes.
constexpr int kModelTextureSideMax = 4096;

// What ModelTextureLoad makes; the file images are malloc'd and belong to
// the caller (null when there was no such file).
struct ModelTextureImages {
  void* colourFile;
  int colourFileSize;
  void* alphaFile;
  int alphaFileSize;
  int graph;            // image handle, -1 none
  int semiTransparent;  // 1: an alpha image, or colour pixels that are not all opaque
};

// Loads one texture: the colour picture (or the white substitute), the alpha
// picture (named, or found beside the colour picture as NAME_a.EXT), then
// decodes and combines them into one image handle. The paths are relative
// to folder (null: the working folder) unless absolute. 0, or -1 with every
// output cleared and nothing left allocated.
int ModelTextureLoad(ModelTextureImages* out, const char* colourPath, const char* alphaPath,
                     const char* folder, int bumpMap, float bumpScale, int flipVertical,
                     int zeroAlphaAsOpaque);

// Reads a picture file whole: the path, else its bare file name in the
// working folder. malloc'd; 0, or -1 (silently) when neither opens.
int TextureFileRead(const std::string& fullPath, void** image, int* size);

// The colour path with "_a" put before its extension (appended without one).
std::string TextureAlphaPathOf(const std::string& colourPath);

// The pictures of a texture, decoded and processed: a height map turned into
// a normal map, sizes raised to powers of two (capped), flipped upside down,
// and the two pictures brought to one size. Without a colour file the
// colour is white at the alpha picture's size. False when a picture does
// not decode.
bool ModelTextureDecode(DecodedImage* colour, DecodedImage* alpha, bool* hasAlphaImage,
                        const void* colourFile, int colourFileSize, const void* alphaFile,
                        int alphaFileSize, int bumpMap, float bumpScale, int flipVertical,
                        int zeroAlphaAsOpaque);

// The image of decoded pictures: the colour pixels with, when there is an
// alpha picture, its blue channel (alpha masks are grey) as their alpha.
// -1 when no image can be made.
int ModelTextureImageMake(const DecodedImage& colour, const DecodedImage* alpha,
                          int* semiTransparent);

// Deletes a texture's image and marks it as none.
void ModelTextureImageDelete(int* graph);

// The texture-load step of the MV1 reader: loads texture `index` of the base
// from the paths the reader filled in. 0, or -1 (which fails the read).
int ModelTextureLoadForBase(ModelBase* base, int index, const char* folder);

// Makes every model texture's image again from its file images (after the
// graphics device was made anew). A texture that no longer decodes keeps
// its image. 0, or -1 when the module is not started.
int ModelTextureRestore();
