// Picture files written at host paths: the sample-data generator and the
// tests make their pictures with these. PNG (RGBA) is in script_driver.h.
#pragma once

#include <cstdint>

// A BMP of w x h ARGB pixels (top row first). bits 24 or 32 write true
// colour (32 keeps alpha); bits 8 writes a palette of the distinct colours
// (at most 256, else false), bottom-up as BMP readers expect.
bool BmpWriteFile(const char* hostPath, int w, int h, const uint32_t* argb, int bits);

// A palette PNG: indices (w x h bytes) into a palette of count ARGB colours;
// colours whose alpha is below 255 go to a transparency chunk.
bool PngWritePaletteFile(const char* hostPath, int w, int h, const uint8_t* indices,
                         const uint32_t* palette, int count);

// A baseline JPEG of w x h pixels (alpha is dropped), quality 1..100.
bool JpegWriteFile(const char* hostPath, int w, int h, const uint32_t* argb, int quality);

// A 32-bit TGA (alpha kept), bottom-up, raw or run-length coded.
bool TgaWriteFile(const char* hostPath, int w, int h, const uint32_t* argb, bool rle);

// A DDS of one level: fourCc null writes uncompressed A8R8G8B8; "DXT1"
// (alpha below 128 becomes transparent) and "DXT5" compress with a simple
// end-point fit per 4 x 4 block.
bool DdsWriteFile(const char* hostPath, int w, int h, const uint32_t* argb, const char* fourCc);
