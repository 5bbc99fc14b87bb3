// JPEG through libjpeg: a source manager that reads the image stream in
// 4096-byte blocks and supplies an end-of-image marker when the data runs
// out, and a writer for fixtures.

// jpeglib.h needs size_t and FILE first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <vector>

#include "platform/image_write.h"
#include "platform/src/image_codec.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "B, G, R, A bytes are read as one ARGB word");

namespace {

constexpr size_t kBlock = 4096;

// Error manager with a jump target. pub must stay first so FailExit can cast cinfo->err back to
// JpegFail.
struct JpegFail {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// Replaces libjpeg's default exit: any fatal error jumps back to the setjmp in DecodeJpeg or
// JpegWriteFile.
void FailExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegFail*>(cinfo->err)->jump, 1);
}
void Quiet(j_common_ptr) {}

// Source manager. pub comes first so the callbacks can cast cinfo->src back. ranOut records that
// the stream ended while the decoder still wanted data.
struct JpegSource {
  jpeg_source_mgr pub;
  ImageStream* in;
  bool ranOut;
  JOCTET block[kBlock];
};

void SourceInit(j_decompress_ptr) {}
void SourceTerm(j_decompress_ptr) {}

boolean SourceFill(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  size_t n = src->in->Read(src->block, kBlock);
  if (n == 0) {
    // Out of data: an end-of-image marker lets the decoder finish cleanly.
    src->block[0] = 0xFF;
    src->block[1] = JPEG_EOI;
    n = 2;
    src->ranOut = true;
  }
  src->pub.next_input_byte = src->block;
  src->pub.bytes_in_buffer = n;
  return TRUE;
}

// Skips across refills: with 100 bytes buffered, a count of 10000 drops those 100, then drops two
// full refills of 4096 (leaving 5804, then 1708), then advances 1708 into the third block. If the
// stream ends, it stops with the made-up end marker still buffered.
void SourceSkip(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  if (count <= 0) return;
  while (static_cast<size_t>(count) > src->pub.bytes_in_buffer) {
    count -= static_cast<long>(src->pub.bytes_in_buffer);
    SourceFill(cinfo);
    if (src->ranOut) return;
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

}  // namespace

bool DecodeJpeg(ImageStream& in, DecodedImage* out) {
  jpeg_decompress_struct cinfo;
  JpegFail err;
  JpegSource src;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = FailExit;
  err.pub.output_message = Quiet;
  src.in = &in;
  src.ranOut = false;
  src.pub.init_source = SourceInit;
  src.pub.fill_input_buffer = SourceFill;
  src.pub.skip_input_data = SourceSkip;
  src.pub.resync_to_restart = jpeg_resync_to_restart;
  src.pub.term_source = SourceTerm;
  src.pub.next_input_byte = nullptr;
  src.pub.bytes_in_buffer = 0;
  jpeg_create_decompress(&cinfo);
  // Errors from every later libjpeg call land here. cinfo is created first so it can always be
  // destroyed.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.src = &src.pub;
  jpeg_read_header(&cinfo, TRUE);
  // A bound on pixel count from the stream size: a 10,000-byte file allows 10,000,000 + 1,048,576
  // = 11,048,576 pixels. A header claiming more is refused before any pixel memory is set up.
  int64_t plausible = in.Size() * 1000 + (int64_t{1} << 20);
  if (!ImageSizeAllowed(cinfo.image_width, cinfo.image_height) ||
      static_cast<int64_t>(cinfo.image_width) * cinfo.image_height > plausible) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // BGRA output is one ARGB word per pixel on this little-endian target. Any other component count
  // is refused below.
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 4) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  ImageOutStart(out, w, h);
  // After ImageOutStart, each scanline is decoded straight into its row of out->argb, at scanline
  // times w.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(&out->argb[static_cast<size_t>(cinfo.output_scanline) * w]);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  // The marker we made up stands only for a missing end marker, not for
  // missing picture data.
  bool whole = !src.ranOut;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return whole;
}

bool JpegWriteFile(const char* hostPath, int w, int h, const uint32_t* argb, int quality) {
  if (!hostPath || !argb || !ImageSizeAllowed(w, h)) return false;
  FILE* f = std::fopen(hostPath, "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  JpegFail err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = FailExit;
  err.pub.output_message = Quiet;
  jpeg_create_compress(&cinfo);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return false;
  }
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRA;
  jpeg_set_defaults(&cinfo);
  // Quality is clamped to 1..100: 0 becomes 1, and 150 becomes 100.
  jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg's row type is non-const, but rows are only read. Each ARGB word goes in as B, G, R,
    // A bytes.
    JSAMPROW row = const_cast<JSAMPROW>(
        reinterpret_cast<const JSAMPLE*>(argb + static_cast<size_t>(cinfo.next_scanline) * w));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The fclose result is returned, so a failure to flush buffered output reports false.
  return std::fclose(f) == 0;
}
