// The list of history files a save records and a load rolls back: the same
// names however the game folder is reached, and only history files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/gamefs.h"
#include "world/history_lengths.h"
#include "world_test_util.h"

namespace fs = std::filesystem;

namespace {

void put(const char* rel, size_t bytes) {
  std::string dir = rel;
  dir.resize(dir.rfind('/'));
  ASSERT_TRUE(game_make_dirs(dir.c_str()));
  std::string data(bytes, 'x');
  game_block b{data.data(), data.size()};
  ASSERT_TRUE(game_append(rel, &b, 1)) << rel;
}

TEST(HistoryList, SameNamesThroughTheFolderOrALinkToIt) {
  temp_game_dir dir;
  // history files
  put("data/kantokukeireki.dat", 113);
  put("data/tenki/tenki.dat", 20);
  put("data/r/u/12.dat", 3);
  put("data/r/k/2/7.dat", 4);
  put("data/kako/nenpyou_koukou5.dat", 5);
  put("data/kako/yosenkoukou/rekidaiyuushou3.dat", 6);
  // not history: other files of data/ and data/kako/, temporary files
  put("data/settei.dat", 7);
  put("data/kako/yosenkoukou/last3.dat", 8);
  put("data/r/u/12.dat.tmp", 9);
  put("save/save.dat", 10);
  // a link to a file counts as that file; a link to a folder is not entered
  fs::create_symlink(fs::path(dir.path()) / "data/r/u/12.dat", fs::path(dir.path()) / "data/r/u/13.dat");
  fs::create_directory_symlink(fs::path(dir.path()) / "data/r", fs::path(dir.path()) / "data/kako/r_link");
  const std::string expected =
      "history\n"
      "5 data/kako/nenpyou_koukou5.dat\n"
      "6 data/kako/yosenkoukou/rekidaiyuushou3.dat\n"
      "113 data/kantokukeireki.dat\n"
      "4 data/r/k/2/7.dat\n"
      "3 data/r/u/12.dat\n"
      "3 data/r/u/13.dat\n"
      "20 data/tenki/tenki.dat\n"
      "end\n";
  // sorted by their bytes
  EXPECT_EQ(history_lengths_text(), expected);

  // the same folder through a symbolic link, and through a path with ".." in it
  const fs::path real = dir.path();
  const fs::path link = real.parent_path() / (real.filename().string() + "-link");
  fs::create_directory_symlink(real, link);
  for (const std::string& root : {link.string(), (real / "data" / "..").string(), link.string() + "/./"}) {
    SCOPED_TRACE(root);
    game_set_root(root);
    EXPECT_EQ(history_lengths_text(), expected);
  }
  game_set_root(real.string());
  fs::remove(link);
}

}  // namespace
