// The save as one commit: a save stopped (the program killed) or failing at
// each write and each rename, then loaded. The world is always the old save or
// the new one, with the history files at that save's lengths; a failed save
// says the old save is kept only when it is.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "world/history_lengths.h"
#include "world/save_load_internal.h"
#include "world/world.h"
#include "world_test_util.h"

namespace fs = std::filesystem;

namespace {

// One marker per file of the save: the generation of the world it was saved from.
int32_t* markers[] = {
    &nenpyouichi_inkare,
    &nenpyouichi_univ[39],
    &nenpyouichi_koukou[1740],
    &nenpyouichi_senshu_univ[0],
    &nenpyouichi_senshu_koukou[26114],
    &player_univ_meisei_last,                         // save5
    &koukou_table[KOUKOU_COUNT - 1].todoufuken_id,     // save4 (a checked field: keep it in range)
    &senshu_koukou_table[SENSHU_KOUKOU_COUNT - 1].grade,  // save3 (the same)
    &seichou_pattern[SENSHU_UNIV_COUNT - 1],          // save2 (the same)
    &next_tsuusan_id,                                 // save
};
// generations stay in range for the checked fields above
int32_t marker_value(int32_t* m, int gen) {
  if (m == &koukou_table[KOUKOU_COUNT - 1].todoufuken_id) return gen % TODOUFUKEN_COUNT;
  if (m == &senshu_koukou_table[SENSHU_KOUKOU_COUNT - 1].grade) return gen % 4;
  if (m == &seichou_pattern[SENSHU_UNIV_COUNT - 1]) return gen % 20;
  return gen;
}
void set_generation(int gen) {
  for (int32_t* m : markers) *m = marker_value(m, gen);
}
// The generation all markers agree on, or -1 for a mixed world.
int loaded_generation(int a, int b) {
  for (int gen : {a, b}) {
    bool all = true;
    for (int32_t* m : markers) all = all && *m == marker_value(m, gen);
    if (all) return gen;
  }
  return -1;
}

std::vector<std::string> leftovers(const std::string& root) {
  std::vector<std::string> v;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string p = e.path().string();
    if (p.size() > 4 && p.compare(p.size() - 4, 4, ".tmp") == 0) v.push_back(p);
    if (e.path().filename() == "commit.dat") v.push_back(p);
  }
  return v;
}

struct step {
  game_fs_op op;
  std::string path;
};

class SaveLoadFilesCommit : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<temp_game_dir>();
    fill_world_pattern(11);
    vacation_active = 0;
    font16 = -1;
    game_make_dirs("data/tenki");
  }
  void TearDown() override {
    game_fs_set_fault_hook(nullptr);
    headless_stop();
    dir_.reset();
  }
  // A save of generation `gen`, one weather record appended before it; the
  // hook fails the steps it names by their index in the save.
  bool save(int gen, std::function<bool(size_t)> failing, std::vector<step>* steps = nullptr) {
    set_generation(gen);
    char rec[20] = {};
    std::memcpy(rec, &gen, 4);
    game_block b{rec, sizeof rec};
    EXPECT_TRUE(game_append("data/tenki/tenki.dat", &b, 1));
    tenki_length_[gen] = game_file_size("data/tenki/tenki.dat");
    size_t index = 0;
    game_fs_set_fault_hook([&](game_fs_op op, const std::string& path) {
      if (steps) steps->push_back({op, path});
      return failing(index++);
    });
    headless_start();
    bool ok = save_game();
    kept_message_ = kit_headless::saw_text("前回のセーブデータは残っています");
    headless_stop();
    game_fs_set_fault_hook(nullptr);
    return ok;
  }
  // Loads into a scrambled world; the generation it holds.
  int load(int old_gen, int new_gen) {
    for (int32_t* m : markers) *m = -7;
    headless_start();
    load_game();
    EXPECT_EQ(load_failed, 0) << kit_headless::frames().back().dump();
    headless_stop();
    return loaded_generation(old_gen, new_gen);
  }

  std::unique_ptr<temp_game_dir> dir_;
  std::map<int, long long> tenki_length_;
  bool kept_message_ = false;
};

TEST_F(SaveLoadFilesCommit, StoppedOrFailingAtEachWriteAndRenameLeavesOldOrNewSave) {
  ASSERT_TRUE(save(1, [](size_t) { return false; }));
  // the steps of a whole save
  std::vector<step> steps;
  ASSERT_TRUE(save(2, [](size_t) { return false; }, &steps));
  size_t record_rename = 0;
  std::vector<size_t> cases;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].op == GAME_FS_WRITE || steps[i].op == GAME_FS_RENAME) cases.push_back(i);
    if (steps[i].op == GAME_FS_RENAME && steps[i].path.find("commit.dat") != std::string::npos) record_rename = i;
  }
  ASSERT_GT(record_rename, 0u);
  // every save and settings file, the history lengths and the race file list
  ASSERT_EQ(cases.size(), 2 * (int{SAVE_FILE_COUNT} + int{SETTEI_FILE_COUNT} + 2) + 2u);

  int on_disk = 2, gen = 2;
  for (bool stop : {true, false}) {
    for (size_t k : cases) {
      SCOPED_TRACE(std::string(stop ? "stopped at " : "failing at ") +
                   (steps[k].op == GAME_FS_WRITE ? "the write of " : "the rename to ") + steps[k].path);
      ++gen;
      // stopped: that step and every later one fail, as if the program had
      // ended there (nothing cleaned up); failing: that step alone
      bool saved = save(gen, [&](size_t i) { return stop ? i >= k : i == k; });
      int loaded = load(on_disk, gen);
      ASSERT_NE(loaded, -1) << "a world mixed from two saves";
      // the save is decided by the commit record
      EXPECT_EQ(loaded, k > record_rename ? gen : on_disk);
      if (!stop) {
        EXPECT_FALSE(saved);
        // "the old save is kept" only when it is
        EXPECT_EQ(kept_message_, loaded == on_disk);
      }
      EXPECT_EQ(game_file_size("data/tenki/tenki.dat"), tenki_length_[loaded]);
      EXPECT_TRUE(leftovers(dir_->path()).empty());
      on_disk = loaded;
    }
  }
}

}  // namespace
