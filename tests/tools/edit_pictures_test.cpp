// Every button picture the editors set up is in the sample game folder, at
// the size their layouts leave for it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The file stem after "editbtn_", and the width and height in pixels the picture must have.
struct Picture {
  const char* name;
  int w, h;
};

// Bars carry labels; the rest sit on 20 x 20, 40 x 20 and 40 x 40 grids.
constexpr Picture kPictures[] = {
    {"shortbar", 80, 20},
    {"normalbar", 160, 20},
    {"longbar", 240, 20},
    {"longlongbar", 320, 20},
    {"up", 20, 20},
    {"down", 20, 20},
    {"left", 20, 20},
    {"right", 20, 20},
    {"leftturn", 20, 20},
    {"rightturn", 20, 20},
    {"big", 20, 20},
    {"small", 20, 20},
    {"0", 20, 20},
    {"1", 20, 20},
    {"2", 20, 20},
    {"3", 20, 20},
    {"4", 20, 20},
    {"5", 20, 20},
    {"6", 20, 20},
    {"7", 20, 20},
    {"8", 20, 20},
    {"9", 20, 20},
    {"save", 40, 20},
    {"load", 40, 20},
    {"end", 40, 20},
    {"insert", 40, 20},
    {"del", 40, 20},
    {"reset", 40, 20},
    {"quit", 40, 20},
    {"btnvoid", 40, 20},
    {"turn", 40, 20},
    {"fc_move", 40, 20},
    {"fc_side", 40, 20},
    {"fc_yset", 40, 20},
    {"fc_left", 40, 20},
    {"fc_right", 40, 20},
    {"xmaxdec", 40, 20},
    {"xmaxinc", 40, 20},
    {"ymaxdec", 40, 20},
    {"ymaxinc", 40, 20},
    {"zmaxdec", 40, 20},
    {"zmaxinc", 40, 20},
    {"mode_mapsize", 40, 40},
    {"mode_block", 40, 40},
    {"mode_stnum", 40, 40},
    {"mode_keepout", 40, 40},
    {"mode_unit", 40, 40},
    {"mode_fort", 40, 40},
    {"mode_object", 40, 40},
    {"mode_player", 40, 40},
    {"ef_exclamation", 40, 40},
    {"ef_question", 40, 40},
    {"ef_anger", 40, 40},
    {"ef_sweat", 40, 40},
    {"ef_irritate", 40, 40},
    {"ef_tremble", 40, 40},
    {"ef_falldown", 40, 40},
};

// Little-endian signed 32-bit value at byte offset at; the top byte is widened to uint32_t before
// the 24-bit shift, so setting bit 31 cannot overflow an int.
int32_t Le32(const std::string& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                              static_cast<uint8_t>(b[at + 2]) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

TEST(EditPictures, EveryEditorButtonHasItsPicture) {
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(p.name);
    // Reads from the sample game folder in the source tree, not from a temporary folder.
    std::ifstream in(std::string(GAMEDATA_DIR) + "/edit/editbtn_" + p.name + ".bmp",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes hold the 14-byte file header and the 40-byte info header, so offsets 18 (width) and
    // 22 (height) are in range.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Le32(bytes, 18), p.w);
    // A negative height marks a top-down bitmap, so either row order passes.
    EXPECT_EQ(std::abs(Le32(bytes, 22)), p.h);
  }
}

}  // namespace
