// Writers of sound files, for tests and for the generators of the sample
// data: nothing outside platform/ includes the codecs.
#pragma once

#include <cstdint>
#include <string>

// A RIFF WAVE file of PCM samples at `bits` 8 or 16 (16-bit input samples,
// interleaved; 8 bits keeps the high byte). Channels 1 or 2.
bool WavEncode(const int16_t* samples, int frames, int channels, int rate, int bits,
               std::string* out);
bool WavWriteFile(const char* hostPath, const int16_t* samples, int frames, int channels, int rate,
                  int bits);

// An Ogg Vorbis file at a quality of -0.1 .. 1.0 (libvorbisenc's VBR
// scale). The same input always gives the same bytes.
bool OggVorbisEncode(const int16_t* samples, int frames, int channels, int rate, float quality,
                     std::string* out);
bool OggVorbisWriteFile(const char* hostPath, const int16_t* samples, int frames, int channels,
                        int rate, float quality);
