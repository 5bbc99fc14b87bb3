// Model textures: which files are read, how colour and alpha combine, the
// white picture for missing files, sizes, flips, height maps, and pictures
// that fail the load.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "model/model_texture.h"
#include "platform/image_decode.h"
#include "tests/model/model_runtime_env.h"

namespace {

// Helpers that build the smallest model description a texture test needs; each test writes it as
// model/m.mv1, loads it, and reads the texture back from the model's base.
class ModelTextures : public ModelRuntimeTest {
 protected:
  // A model of one frame and one texture, written as model/m.mv1.
  static Mv1ModelDesc OneTexture(const Mv1TextureDesc& texture) {
    // One named frame and no meshes: the texture is the model's only one, so every test finds it
    // as textures[0].
    Mv1ModelDesc model;
    model.frames.resize(1);
    model.frames[0].name = "frame";
    model.textures.push_back(texture);
    return model;
  }
  // Only the colour path, alpha path, bump-map switch and flags vary; the name "t" and the other
  // numbers stay fixed. In the cases below bumpMap 1 reads the colour picture as a height map,
  // flag 1 flips it top to bottom and flag 2 reads an all-zero alpha as opaque.
  static Mv1TextureDesc Texture(const char* colour, const char* alpha, int bumpMap = 0,
                                uint8_t flags = 0) {
    return Mv1TextureDesc{"t", colour, alpha, bumpMap, 1.0f, 1, 1, 2, flags};
  }
};

// Builds a picture row by row: each entry fills one whole row of w pixels, so Rows(2, {red, blue})
// gives {red, red, blue, blue}, a 2x2 picture with red on top.
std::vector<uint32_t> Rows(int w, const std::vector<uint32_t>& rowColours) {
  std::vector<uint32_t> px;
  for (uint32_t c : rowColours) px.insert(px.end(), static_cast<size_t>(w), c);
  return px;
}

// Each case writes its own pictures, loads a model naming them, and checks the resulting image's
// pixels and size, the texture's recorded size and its semi-transparent flag.
TEST_F(ModelTextures, ColourAndAlphaCombineIntoOneImage) {
  struct Picture {
    const char* hostPath;
    int w, h;
    std::vector<uint32_t> pixels;
  };
  struct Case {
    const char* what;
    std::vector<Picture> files;
    Mv1TextureDesc texture;
    int w, h;
    std::vector<uint32_t> pixels;
    // Expected semiTransparent; a named alpha file sets it to 1 even when that file is missing and
    // the pixels stay opaque red.
    int semi;
  };
  // The alpha file's grey level becomes the alpha, so a grey40 mask over red gives 0x40FF0000.
  const uint32_t red = 0xFFFF0000, grey40 = 0xFF404040;
  // Worked numbers: 100x60 rounds up to 128x64; a flat 0x808080 height map becomes 0x007F7FFF; a
  // missing colour file becomes the 8x8 white substitute; "tex\\c.png" finds model/tex/c_a.png
  // beside it; "sub\\far.png" falls back to far.png in the working folder.
  const Case cases[] = {
      {"a missing colour file", {}, Texture("gone.png", ""), 8, 8, Filled(8, 8, 0xFFFFFFFF), 0},
      {"an opaque colour file",
       {{"model/c.png", 2, 2, Filled(2, 2, red)}},
       Texture("c.png", ""),
       2,
       2,
       Filled(2, 2, red),
       0},
      {"a colour file with one see-through pixel",
       {{"model/c.png", 2, 1, {red, 0x40FF0000}}},
       Texture("c.png", ""),
       2,
       1,
       {red, 0x40FF0000},
       1},
      {"a named alpha file",
       {{"model/c.png", 2, 2, Filled(2, 2, red)}, {"model/mask.png", 2, 2, Filled(2, 2, grey40)}},
       Texture("c.png", "mask.png"),
       2,
       2,
       Filled(2, 2, 0x40FF0000),
       1},
      {"an alpha file found beside the colour file",
       {{"model/tex/c.png", 2, 2, Filled(2, 2, red)},
        {"model/tex/c_a.png", 2, 2, Filled(2, 2, grey40)}},
       Texture("tex\\c.png", ""),
       2,
       2,
       Filled(2, 2, 0x40FF0000),
       1},
      {"only an alpha file: white at its size",
       {{"model/mask.png", 4, 2, Filled(8, 1, grey40)}},
       Texture("", "mask.png"),
       4,
       2,
       Filled(4, 2, 0x40FFFFFF),
       1},
      {"a named alpha file that is missing",
       {{"model/c.png", 2, 2, Filled(2, 2, red)}},
       Texture("c.png", "gone.png"),
       8,
       8,
       Filled(8, 8, red),
       1},
      {"a smaller alpha picture is stretched to the colour",
       {{"model/c.png", 4, 4, Filled(4, 4, red)}, {"model/mask.png", 2, 2, Filled(2, 2, grey40)}},
       Texture("c.png", "mask.png"),
       4,
       4,
       Filled(4, 4, 0x40FF0000),
       1},
      {"a smaller colour picture is stretched to the alpha",
       {{"model/c.png", 2, 2, Filled(2, 2, red)}, {"model/mask.png", 4, 4, Filled(4, 4, grey40)}},
       Texture("c.png", "mask.png"),
       4,
       4,
       Filled(4, 4, 0x40FF0000),
       1},
      {"sizes rise to powers of two",
       {{"model/c.png", 100, 60, Filled(100, 60, red)}},
       Texture("c.png", ""),
       128,
       64,
       Filled(128, 64, red),
       0},
      {"a flipped picture",
       {{"model/c.png", 2, 2, Rows(2, {red, 0xFF0000FF})}},
       Texture("c.png", "", 0, 1),
       2,
       2,
       Rows(2, {0xFF0000FF, red}),
       0},
      {"a flat height map is the normal (0, 0, 1)",
       {{"model/h.png", 2, 2, Filled(2, 2, 0xFF808080)}},
       Texture("h.png", "", 1),
       2,
       2,
       Filled(2, 2, 0x007F7FFF),
       1},
      {"an all-zero alpha read as opaque",
       {{"model/c.png", 2, 2, Filled(2, 2, 0x00FF0000)}},
       Texture("c.png", "", 0, 2),
       2,
       2,
       Filled(2, 2, red),
       0},
      {"an all-zero alpha kept",
       {{"model/c.png", 2, 2, Filled(2, 2, 0x00FF0000)}},
       Texture("c.png", ""),
       2,
       2,
       Filled(2, 2, 0x00FF0000),
       1},
      {"the bare name in the working folder",
       {{"far.png", 2, 2, Filled(2, 2, red)}},
       Texture("sub\\far.png", ""),
       2,
       2,
       Filled(2, 2, red),
       0},
      {"no picture named at all", {}, Texture("", ""), 8, 8, Filled(8, 8, 0xFFFFFFFF), 0},
  };
  for (const Case& c : cases) {
    TempGameDir fresh;  // nothing of an earlier case lies around
    for (const Picture& p : c.files) {
      fresh.Write(p.hostPath, "");
      ASSERT_TRUE(
          PngWriteFile((fresh.path() + "/" + p.hostPath).c_str(), p.w, p.h, p.pixels.data()))
          << c.what;
    }
    // Texture paths in the model are looked up from the model's own folder, so "c.png" here means
    // model/c.png.
    fresh.Write("model/m.mv1", Mv1Write(OneTexture(c.texture)));
    int h = ModelFileLoad("model\\m.mv1");
    ASSERT_NE(h, -1) << c.what;
    // Textures belong to the base the instance was made from, not to the instance handle.
    const ModelTexture& t = ModelBaseGet(ModelGetBase(h))->textures[0];
    int w = 0, hh = 0;
    // ImagePixels also reports the image's size, which must agree with both the case and the
    // texture's own width and height.
    EXPECT_EQ(ImagePixels(t.graph, &w, &hh), c.pixels) << c.what;
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(hh, c.h) << c.what;
    EXPECT_EQ(t.width, c.w) << c.what;
    EXPECT_EQ(t.height, c.h) << c.what;
    EXPECT_EQ(t.semiTransparent, c.semi) << c.what;
    // Each case deletes its model so no base is left when the next case or the test's end checks
    // the count.
    ModelDelete(h);
  }
}

// The raw bytes of both files stay on the texture, so ModelTextureRestore can rebuild the image
// without reading the files again.
TEST_F(ModelTextures, TheFileImagesStayForMakingTheImageAgain) {
  WritePicture("model/c.png", 2, 2, Filled(2, 2, 0xFF00FF00));
  WritePicture("model/c_a.png", 2, 2, Filled(2, 2, 0xFF808080));
  // No alpha file is named, so c_a.png is found beside c.png by the naming rule.
  int h = Load(OneTexture(Texture("c.png", "")));
  ASSERT_NE(h, -1);
  ModelTexture& t = ModelBaseGet(ModelGetBase(h))->textures[0];
  EXPECT_EQ(std::string(static_cast<const char*>(t.colourFileImage), t.colourFileSize),
            dir_.Read("model/c.png"));
  EXPECT_EQ(std::string(static_cast<const char*>(t.alphaFileImage), t.alphaFileSize),
            dir_.Read("model/c_a.png"));
  // A restore may keep the same image handle or make a new one; either way the pixels must match,
  // and a replaced handle must hold no image.
  std::vector<uint32_t> before = ImagePixels(t.graph);
  int oldGraph = t.graph;
  ASSERT_EQ(ModelTextureRestore(), 0);
  EXPECT_EQ(ImagePixels(t.graph), before);
  EXPECT_TRUE(t.graph == oldGraph || ImagePixels(oldGraph).empty())
      << "an image made anew replaces the old";
  int graph = t.graph;
  EXPECT_EQ(ModelDelete(h), 0);
  EXPECT_TRUE(ImagePixels(graph).empty()) << "the image goes with the base";
  // With the module ended a restore reports -1; the module is started again so the test's teardown
  // finds it running.
  ModelSystemTerm();
  EXPECT_EQ(ModelTextureRestore(), -1);
  ModelSystemInit();
}

TEST_F(ModelTextures, AMissingFileIsTheWhiteSubstitute) {
  int h = Load(OneTexture(Texture("gone.png", "")));
  ASSERT_NE(h, -1) << "a missing texture never fails a load";
  const ModelTexture& t = ModelBaseGet(ModelGetBase(h))->textures[0];
  size_t size = 0;
  // The substitute is an 84-byte encoded picture that decodes to 8x8 white; a missing file's
  // texture holds those same bytes as its file image.
  const uint8_t* substitute = ModelTextureSubstitute(&size);
  EXPECT_EQ(size, 84u);
  ASSERT_EQ(t.colourFileSize, 84);
  EXPECT_EQ(std::memcmp(t.colourFileImage, substitute, size), 0);
  EXPECT_EQ(t.alphaFileImage, nullptr) << "gone_a.png is not there either";
  DecodedImage white;
  ASSERT_TRUE(ImageDecodeMemory(substitute, size, &white));
  EXPECT_EQ(white.w, 8);
  EXPECT_EQ(white.h, 8);
  EXPECT_EQ(white.argb, Filled(8, 8, 0xFFFFFFFF));
}

// A file that exists but does not decode fails the whole load, unlike a missing file, and leaves
// no instance or base behind; the empty string writes an empty file.
TEST_F(ModelTextures, APictureThatDoesNotDecodeFailsTheLoad) {
  for (const char* bytes : {"not a picture at all", "\x89PNG\r\n\x1a\n damaged", ""}) {
    dir_.Write("model/c.png", bytes);
    EXPECT_EQ(Load(OneTexture(Texture("c.png", ""))), -1) << bytes;
    EXPECT_EQ(ModelInstanceHandleCount(), 0);
    EXPECT_EQ(ModelBaseHandleCount(), 0);
  }
  // An alpha file found by the naming rule is held to the same rule as the colour file.
  WritePicture("model/c.png", 2, 2, Filled(2, 2, 0xFFFFFFFF));
  dir_.Write("model/c_a.png", "damaged alpha");
  EXPECT_EQ(Load(OneTexture(Texture("c.png", ""))), -1) << "a found alpha picture must decode too";
}

// "_a" goes before the last dot of the file name only; a dot inside a folder name such as "dir.x"
// is no extension, and a name without a dot gets "_a" at its end.
TEST(ModelTexturePaths, TheAlphaFileNameGoesBeforeTheExtension) {
  struct Case {
    const char* colour;
    const char* alpha;
  } cases[] = {
      {"a.bmp", "a_a.bmp"}, {"tex\\a.b.png", "tex\\a.b_a.png"}, {"dir.x\\tex", "dir.x\\tex_a"},
      {"noext", "noext_a"}, {"/abs.d/t.tga", "/abs.d/t_a.tga"}, {"c:t.png", "c:t_a.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextureAlphaPathOf(c.colour), c.alpha) << c.colour;
}

// Three pixels wide rounds up to four, so the picture is stretched across one more pixel.
TEST_F(ModelTextures, StretchingKeepsTheEndColoursAndMixesBetween) {
  WritePicture("model/c.png", 3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
  int h = Load(OneTexture(Texture("c.png", "")));
  ASSERT_NE(h, -1);
  std::vector<uint32_t> px = ImagePixels(ModelBaseGet(ModelGetBase(h))->textures[0].graph);
  ASSERT_EQ(px.size(), 4u);
  EXPECT_EQ(px[0], 0xFFFF0000u);
  EXPECT_EQ(px[3], 0xFF0000FFu);
  // The second pixel lies between red and green, the third between green and blue.
  EXPECT_EQ(px[1] & 0xFF, 0u);
  EXPECT_GT((px[1] >> 16) & 0xFF, 0u);
  EXPECT_GT((px[1] >> 8) & 0xFF, 0u);
  EXPECT_EQ((px[2] >> 16) & 0xFF, 0u);
  EXPECT_GT(px[2] & 0xFF, 0u);
}

// ModelTextureImageMake itself refuses colour and alpha of different sizes, so stretching to one
// size must come before it.
TEST(ModelTextureImage, ColourAndAlphaMustHaveOneSize) {
  DecodedImage colour, mask;
  colour.w = 3;
  colour.h = 1;
  colour.argb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  mask.w = 2;
  mask.h = 1;
  mask.argb = {0xFF000000, 0xFFFFFFFF};
  int semi = -1;
  EXPECT_EQ(ModelTextureImageMake(colour, &mask, &semi), -1);
  DecodedImage empty;
  // An empty colour picture is refused as well.
  EXPECT_EQ(ModelTextureImageMake(empty, nullptr, &semi), -1);
}

}  // namespace
