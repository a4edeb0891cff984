// The uniform colour files: defaults when missing or of the wrong length,
// whole-file rewrites that keep every other team's colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "world/world.h"
#include "world_test_util.h"

namespace {

// Reads a file as 32-bit ints. The vector is sized to the file length in whole ints and then cut
// to what fread returned; if the file cannot be opened, the sized vector stays zero-filled.
std::vector<int32_t> read_ints(const std::string& path) {
  std::vector<int32_t> v(static_cast<size_t>(file_size(path) / 4));
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) {
    size_t n = std::fread(v.data(), 4, v.size(), f);
    v.resize(n);
    std::fclose(f);
  }
  return v;
}

// Both loads report false when their file is missing, and both write the defaults. 960 bytes are
// 240 ints, six blocks of 40 in the order noted below; 41784 bytes are 10446 ints, six blocks of
// 1741.
TEST(Unicolor, MissingFilesAreWrittenWithTheDefaults) {
  temp_game_dir dir;
  game_make_dirs("settei");
  EXPECT_FALSE(unicolor_load());
  EXPECT_FALSE(unicolor_koukou_load());
  ASSERT_EQ(file_size(dir.file(UNICOLOR_DAT)), 960);
  ASSERT_EQ(file_size(dir.file(UNICOLOR_KOUKOU_DAT)), 41784);
  std::vector<int32_t> u = read_ints(dir.file(UNICOLOR_DAT));
  for (int i = 0; i < 240; ++i) {
    int block = i / 40;  // R1 G1 B1 R2 G2 B2
    // Only blocks 1 and 4, the G1 and G2 components, default to 255.
    EXPECT_EQ(u[i], (block == 1 || block == 4) ? 255 : 0) << i;
  }
  std::vector<int32_t> k = read_ints(dir.file(UNICOLOR_KOUKOU_DAT));
  for (size_t i = 0; i < k.size(); ++i) {
    int block = static_cast<int>(i / 1741);
    // For high schools, blocks 2 and 5, the B1 and B2 components, default to 180 and the rest to
    // 0.
    ASSERT_EQ(k[i], (block == 2 || block == 5) ? 180 : 0) << i;
  }
}

TEST(Unicolor, WrongLengthFallsBackAndIsRewritten) {
  temp_game_dir dir;
  game_make_dirs("settei");
  FILE* f = std::fopen(dir.file(UNICOLOR_DAT).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // 239 ints is one short of the expected 240, giving a 956-byte file.
  std::vector<int32_t> shorter(239, 7);
  std::fwrite(shorter.data(), 4, shorter.size(), f);
  std::fclose(f);
  // Filling memory with 0x11 bytes shows whether the defaults really replace the table.
  std::memset(unicolor, 0x11, sizeof unicolor);
  font16 = -1;  // the kit's default font
  // The notice waits for a key, so it runs inside a headless session whose drawn text can be
  // checked.
  headless_start();
  EXPECT_FALSE(unicolor_load());
  // named once before it is replaced
  EXPECT_TRUE(kit_headless::saw_text("settei/unicolor.datが壊れていたため初期の色に戻します Hit Any Key"));
  headless_stop();
  EXPECT_EQ(unicolor[UC_R1][39], 0);
  EXPECT_EQ(unicolor[UC_G2][0], 255);
  EXPECT_EQ(file_size(dir.file(UNICOLOR_DAT)), 960);
}

TEST(Unicolor, ChangesRewriteTheWholeFile) {
  temp_game_dir dir;
  game_make_dirs("settei");
  unicolor_set_defaults();
  unicolor[UC_R1][3] = 200;
  unicolor[UC_B2][3] = 10;
  ASSERT_TRUE(unicolor_save());
  unicolor[UC_R1][3] = 0;
  // The load replaces the whole table from the file, so this unsaved change goes back to the
  // default 0.
  unicolor[UC_R2][17] = 99;  // changed in memory only
  EXPECT_TRUE(unicolor_load());
  EXPECT_EQ(unicolor[UC_R1][3], 200);
  EXPECT_EQ(unicolor[UC_B2][3], 10);
  EXPECT_EQ(unicolor[UC_R2][17], 0);
  EXPECT_EQ(unicolor[UC_G1][17], 255);

  unicolor_koukou_set_defaults();
  unicolor_koukou[UC_G1][1740] = 123;
  ASSERT_TRUE(unicolor_koukou_save());
  std::memset(unicolor_koukou, 0, sizeof unicolor_koukou);
  EXPECT_TRUE(unicolor_koukou_load());
  EXPECT_EQ(unicolor_koukou[UC_G1][1740], 123);
  EXPECT_EQ(unicolor_koukou[UC_B1][0], 180);
}

TEST(Unicolor, UnwritableFileKeepsTheColours) {
  temp_game_dir dir;  // no settei folder yet: the save creates it
  unicolor_set_defaults();
  unicolor[UC_G1][0] = 1;
  EXPECT_TRUE(unicolor_save());
  // A folder under the temporary file's name makes the second save fail. The file on disk keeps
  // the first save's value, while memory keeps the new one.
  ASSERT_TRUE(game_make_dirs("settei/unicolor.dat.tmp"));  // the temporary name is taken
  unicolor[UC_G1][0] = 2;
  EXPECT_FALSE(unicolor_save());
  EXPECT_EQ(unicolor[UC_G1][0], 2);
  EXPECT_TRUE(unicolor_load());
  EXPECT_EQ(unicolor[UC_G1][0], 1);
}

}  // namespace

namespace {

TEST(Unicolor, MaterialColoursDivideBy255Point1) {
  // Components are divided by 255.1, not 255, so full intensity gives about 0.9996 specular and
  // 0.4998 diffuse, just under 0.5. Ambient is a quarter of that scale, and alpha is 1.
  unicolor_shade full = unicolor_material(255, 0, 180);
  EXPECT_FLOAT_EQ(full.diffuse.r, 255.0f / 255.1f * 0.5f);
  EXPECT_LT(full.diffuse.r, 0.5f);
  EXPECT_NEAR(full.diffuse.r, 0.4998f, 1e-4);
  EXPECT_FLOAT_EQ(full.specular.r, 255.0f / 255.1f);
  EXPECT_FLOAT_EQ(full.ambient.r, 255.0f / 255.1f * 0.25f);
  EXPECT_FLOAT_EQ(full.diffuse.g, 0.0f);
  EXPECT_FLOAT_EQ(full.specular.b, 180.0f / 255.1f);
  EXPECT_FLOAT_EQ(full.ambient.a, 1.0f);
  // out-of-range components (a damaged colour file) are clamped
  unicolor_shade odd = unicolor_material(-5, 300, 0);
  EXPECT_FLOAT_EQ(odd.specular.r, 0.0f);
  EXPECT_FLOAT_EQ(odd.specular.g, 255.0f / 255.1f);
}

}  // namespace
