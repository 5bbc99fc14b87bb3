// The load road: model paths, loads of plain and archived files, and files
// that must not load.

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/archive_key.h"
#include "archive/archive_layer.h"
#include "archive/archive_writer.h"
#include "model/model_load.h"
#include "tests/model/model_expect.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_runtime_env.h"

namespace {

namespace fs = std::filesystem;

// Adds archive state to the runtime fixture; archived_ is set only at the end of ArchiveFolder, so
// TearDown undoes the archive settings only for a test whose archive was fully set up.
class ModelLoad : public ModelRuntimeTest {
 protected:
  void TearDown() override {
    // Undone in the reverse order of ArchiveFolder: file access goes back first, then the path
    // layer ends, then key and extension are cleared, all before the base fixture tears down.
    if (archived_) {
      FileAccessSet(nullptr);
      ArchivePathLayerEnd();
      ArchiveSetKey(nullptr);
      ArchiveSetExtension(nullptr);
    }
    ModelRuntimeTest::TearDown();
  }
  // Packs a folder of the game folder into FOLDER.vrx, removes the folder
  // and reads through the archive layer from then on.
  void ArchiveFolder(const std::string& folder) {
    // The steps run in order: the folder becomes a tree, the tree is built with the default key,
    // and the image is written as FOLDER.vrx. An ASSERT failing here only returns from this
    // helper, and archived_ then stays false.
    std::vector<ArchiveTreeEntry> tree;
    std::string error;
    ASSERT_TRUE(ArchiveTreeFromFolder(dir_.path() + "/" + folder, &tree, &error)) << error;
    ArchiveBuildOptions options;
    options.key = kArchiveDefaultKey;
    std::vector<uint8_t> image;
    ASSERT_TRUE(ArchiveBuild(tree, options, &image, &error)) << error;
    dir_.Write(folder + ".vrx", std::string(image.begin(), image.end()));
    // With the folder gone, a later load can only succeed by reading through the archive.
    fs::remove_all(dir_.path() + "/" + folder);
    // Extension and key are set before the layer starts, and file access is switched only once the
    // start returns 0.
    ArchiveSetExtension("vrx");
    ArchiveSetKey(kArchiveDefaultKey);
    ASSERT_EQ(ArchivePathLayerStart(), 0);
    FileAccessSet(&ArchivePathTable());
    archived_ = true;
  }
  bool archived_ = false;
};

// Fills a zeroed 256-byte buffer from the file access's getDir, so every expected absolute path
// below starts from the same working folder the loader sees.
std::string WorkingFolderText() {
  char buffer[256] = {};
  FileAccess().getDir(buffer);
  return buffer;
}

// The name drops only the last extension ("m.y.mv1" gives "m.y"), and a dot in a folder name is
// left alone. Relative folders join the working folder with backslashes, with "." removed and ".."
// climbing one level ("a\\.\\b\\..\\c" gives cwd\a\c). An absolute path keeps its form.
TEST_F(ModelLoad, PathsSplitIntoTheFileNameAndTheAbsoluteFolder) {
  const std::string cwd = WorkingFolderText();
  const std::string parent = fs::path(dir_.path()).parent_path().string();
  struct Case {
    const char* path;
    std::string name, folder;
  } cases[] = {
      {"battle\\vehicle\\0001\\0001.mv1", "0001", cwd + "\\battle\\vehicle\\0001"},
      {"a.mv1", "a", cwd},
      {"noext", "noext", cwd},
      {"dir/sub.x/m.y.mv1", "m.y", cwd + "\\dir\\sub.x"},
      {"a\\.\\b\\..\\c\\m.mv1", "m", cwd + "\\a\\c"},
      {"..\\up\\m.mv1", "m", parent + "/up"},
      {"/abs/dir/m.mv1", "m", "/abs/dir"},
      {"/m.mv1", "m", "/"},
      // The second byte of ソ is a backslash: it does not cut the path.
      {"ソ\\m.mv1", "m", cwd + "\\ソ"},
      {"ソ.mv1", "ソ", cwd},
  };
  for (const Case& c : cases) {
    std::string name, folder;
    ModelPathSplit(c.path, &name, &folder);
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(folder, c.folder) << c.path;
  }
}

// ModelDataPath cuts the working folder and its separator from a path below it and turns the
// rest's slashes into backslashes. Paths elsewhere, relative paths and the working folder itself
// come back unchanged.
TEST_F(ModelLoad, PathsBelowTheWorkingFolderOpenByTheirRelativeForm) {
  const std::string cwd = WorkingFolderText();
  struct Case {
    std::string full, open;
  } cases[] = {
      {cwd + "\\battle\\vehicle\\tex.png", "battle\\vehicle\\tex.png"},
      {cwd + "/x/y.png", "x\\y.png"},
      {"/elsewhere/y.png", "/elsewhere/y.png"},
      {cwd, cwd},
      {"rel\\y.png", "rel\\y.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(ModelDataPath(c.full), c.open) << c.full;
  EXPECT_EQ(ModelFullPathBuild("tex\\a.png", (cwd + "\\m/").c_str()), cwd + "\\m\\tex\\a.png");
  // The relative folder "m\\n" is taken from the working folder, and ".." climbs out of n, giving
  // cwd\m\a.png.
  EXPECT_EQ(ModelFullPathBuild("..\\a.png", "m\\n"), cwd + "\\m\\a.png") << "a relative folder";
  EXPECT_EQ(ModelFullPathBuild("/abs/a.png", "m"), "/abs/a.png");
}

// Records compared field by field with the description, the texture images
// pixel by pixel: what a base holds does not depend on where it came from.
struct LoadedTexture {
  // A semi of -1 is never a read flag, so a texture left unread stands out.
  int w = 0, h = 0, semi = -1;
  std::vector<uint32_t> pixels;
};
// Copies out each texture's pixels, size and semi-transparent flag, so that two bases compare by
// content and not by their graph handles.
std::vector<LoadedTexture> Textures(const ModelBase& base) {
  std::vector<LoadedTexture> out;
  for (int i = 0; i < base.textureCount; i++) {
    LoadedTexture t;
    t.pixels = ImagePixels(base.textures[i].graph, &t.w, &t.h);
    t.semi = base.textures[i].semiTransparent;
    out.push_back(t);
  }
  return out;
}

TEST_F(ModelLoad, APlainAndAnArchivedLoadGiveEqualBases) {
  const Mv1ModelDesc desc = FixtureTexturedCube();
  WriteModel(desc, "battle/vehicle/0001/0001.mv1");
  // paint_a.png is the alpha mask of paint.png; its grey 0x80 becomes the alpha of the red colour.
  WritePicture("battle/vehicle/0001/tex/paint.png", 4, 4, Filled(4, 4, 0xFFFF0000));
  WritePicture("battle/vehicle/0001/tex/paint_a.png", 2, 2, Filled(2, 2, 0xFF808080));
  WritePicture("battle/vehicle/0001/shine.bmp", 2, 2, Filled(2, 2, 0xFF0000FF));

  int plain = ModelFileLoad("battle\\vehicle\\0001\\0001.mv1");
  ASSERT_NE(plain, -1);
  const ModelBase& plainBase = *ModelBaseGet(ModelGetBase(plain));
  ExpectModelMatches(desc, Mv1WriteOptions{}, plainBase, 1);
  std::vector<LoadedTexture> plainTextures = Textures(plainBase);
  ASSERT_EQ(plainTextures.size(), 2u);
  EXPECT_EQ(plainTextures[0].pixels, Filled(4, 4, 0x80FF0000)) << "colour with the mask's alpha";
  EXPECT_EQ(plainTextures[0].semi, 1);
  // The second texture is a height map: a flat one is the normal (0, 0, 1).
  EXPECT_EQ(plainTextures[1].pixels, Filled(2, 2, 0x007F7FFF));

  // From here the same path can only be served by the archive.
  ArchiveFolder("battle");
  ASSERT_FALSE(fs::exists(dir_.path() + "/battle"));
  int archived = ModelFileLoad("battle\\vehicle\\0001\\0001.mv1");
  ASSERT_NE(archived, -1);
  // A second load of the same path builds a new base rather than sharing the first.
  EXPECT_NE(ModelGetBase(archived), ModelGetBase(plain)) << "every load reads the file again";
  const ModelBase& archivedBase = *ModelBaseGet(ModelGetBase(archived));
  ExpectModelMatches(desc, Mv1WriteOptions{}, archivedBase, 1);
  std::vector<LoadedTexture> archivedTextures = Textures(archivedBase);
  ASSERT_EQ(archivedTextures.size(), plainTextures.size());
  for (size_t i = 0; i < plainTextures.size(); i++) {
    EXPECT_EQ(archivedTextures[i].w, plainTextures[i].w) << i;
    EXPECT_EQ(archivedTextures[i].h, plainTextures[i].h) << i;
    EXPECT_EQ(archivedTextures[i].semi, plainTextures[i].semi) << i;
    EXPECT_EQ(archivedTextures[i].pixels, plainTextures[i].pixels) << i;
  }
  EXPECT_STREQ(archivedBase.folder, plainBase.folder);
  EXPECT_STREQ(archivedBase.folder, (WorkingFolderText() + "\\battle\\vehicle\\0001/").c_str());
  EXPECT_STREQ(archivedBase.fileName, "0001");
  EXPECT_STREQ(archivedBase.filePath, "battle\\vehicle\\0001\\0001.mv1");
  // Deleting both instances frees both bases; none is left.
  EXPECT_EQ(ModelDelete(archived), 0);
  EXPECT_EQ(ModelDelete(plain), 0);
  EXPECT_EQ(ModelBaseHandleCount(), 0);
}

TEST_F(ModelLoad, APathWithoutFoldersLoadsFromTheWorkingFolderWithItsTextures) {
  WriteModel(FixtureTexturedCube(), "cube.mv1");
  WritePicture("tex/paint.png", 2, 2, Filled(2, 2, 0xFF00FF00));
  int h = ModelFileLoad("cube.mv1");
  ASSERT_NE(h, -1);
  const ModelBase& base = *ModelBaseGet(ModelGetBase(h));
  EXPECT_STREQ(base.folder, (WorkingFolderText() + "/").c_str());
  EXPECT_STREQ(base.fileName, "cube");
  // No paint_a.png: the named alpha file is missing and the white 8 x 8
  // picture takes its place, so the colour is brought to its size.
  EXPECT_EQ(ImagePixels(base.textures[0].graph), Filled(8, 8, 0xFF00FF00));
}

// Each case removes m.mv1 first, so no earlier case's file is read, and checks that a failed load
// leaves neither an instance nor a base handle behind. The damaged body keeps its first 40 bytes
// and flips every seventh byte after them with 0x5A.
TEST_F(ModelLoad, FilesThatAreNotModelsLeaveNoHandle) {
  std::string good = Mv1Write(FixtureTwoBoneArm());
  std::string damaged = good;
  for (size_t i = 40; i < damaged.size(); i += 7) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
  struct Case {
    const char* what;
    const char* hostPath;  // null: no file
    std::string bytes;
  } cases[] = {
      {"missing file", nullptr, ""},
      {"text file", "m.mv1", "blockmax 3\r\nblock 1 1 1\r\n"},
      {"empty file", "m.mv1", ""},
      {"only the magic", "m.mv1", "MV11"},
      {"cut in half", "m.mv1", good.substr(0, good.size() / 2)},
      {"damaged body", "m.mv1", damaged},
  };
  for (const Case& c : cases) {
    fs::remove(dir_.path() + "/m.mv1");
    if (c.hostPath) dir_.Write(c.hostPath, c.bytes);
    EXPECT_EQ(ModelFileLoad("m.mv1"), -1) << c.what;
    EXPECT_EQ(ModelInstanceHandleCount(), 0) << c.what;
    EXPECT_EQ(ModelBaseHandleCount(), 0) << c.what;
  }
  EXPECT_EQ(ModelFileLoad(nullptr), -1);
  // After the module stops, a good file fails to load; once restarted, the same file loads, so
  // that failure comes from the stopped module alone.
  ModelSystemTerm();
  dir_.Write("m.mv1", good);
  EXPECT_EQ(ModelFileLoad("m.mv1"), -1) << "a stopped module";
  ModelSystemInit();
  EXPECT_NE(ModelFileLoad("m.mv1"), -1) << "the same file loads in a started module";
}

}  // namespace
