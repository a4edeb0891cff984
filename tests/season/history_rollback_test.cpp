// History and the save: turns played past a save and then dropped (the program
// stopped without saving) leave nothing behind once the save is loaded again,
// and replaying them writes the same bytes as a run that never stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "season/turn.h"
#include "season/turn_logs.h"
#include "world/records.h"
#include "turn_fixture.h"
#include "world/history_lengths.h"
#include "world/race_files_kept.h"
#include "world/save_load.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// Every history file of the game folder with its bytes.
std::map<std::string, std::string> history(const std::string& root) {
  std::map<std::string, std::string> m;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), root).generic_string();
    if (is_history_file(rel)) m[rel] = read_file(e.path().string());
  }
  return m;
}

std::map<std::string, size_t> lengths(const std::map<std::string, std::string>& h) {
  std::map<std::string, size_t> m;
  for (const auto& [path, bytes] : h) m[path] = bytes.size();
  return m;
}

TEST_F(SeasonTurn, TurnsPastTheSaveAreCutAwayAtLoadAndReplayTheSame) {
  // from mid-March over 5 April: the weather log, the coach career, every
  // school's and university's chronology, the player's runners' logs
  set_date(2, 2, 25);
  turn();  // some history before the save
  game_mode = MODE_PROCESS_TURN;
  idle();
  ASSERT_TRUE(save_game());
  const auto at_save = history(folder->path());
  ASSERT_FALSE(at_save.empty());

  auto play = [&] {
    rand_seed(4242);
    for (int i = 0; i < 3; ++i) turn();
    EXPECT_EQ(season_log_failures, 0);
    return history(folder->path());
  };
  const auto never_stopped = play();
  ASSERT_EQ(game_month, 4);
  ASSERT_GT(never_stopped.size(), at_save.size());  // new files on 5 April
  ASSERT_NE(lengths(never_stopped), lengths(at_save));

  // stopped without saving: the load puts every history file back
  idle();
  load_game();
  ASSERT_EQ(load_failed, 0);
  EXPECT_EQ(lengths(history(folder->path())), lengths(at_save));
  EXPECT_EQ(history(folder->path()), at_save);
  EXPECT_EQ(game_month, 3);

  const auto replayed = play();
  EXPECT_TRUE(replayed == never_stopped);
}

// The 25 March turnover rewrites the logs of the slots it gives to new
// runners, which no cut-back can undo: stopped without saving after it (year
// 1 has no yearly save), the load puts back what the save held of them, also
// after a second run past the same save; the next save drops what was kept.
TEST_F(SeasonTurn, LogsRewrittenByTheTurnoverComeBackWithTheSave) {
  for (const char* part : {"data/name/name_mae.dat", "data/name/name_ato.dat"}) {
    fs::create_directories(fs::path(folder->file(part)).parent_path());
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "gamedata" / part, folder->file(part));
  }
  game_make_dirs("data/r");
  season_routines.school_year_turnover = school_year_turnover;
  vacation_active = 1;  // no recruiting pages
  vacation_until_year = 99;
  vacation_until_month = 12;
  set_date(1, 3, 5);
  turn();
  turn();  // logs with lines in them before the save
  ASSERT_EQ(game_day, 25);
  game_mode = MODE_PROCESS_TURN;
  idle();
  ASSERT_TRUE(save_game());
  const auto at_save = history(folder->path());

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    turn();  // the turnover
    ASSERT_EQ(game_month, 4);
    int rewritten = 0;
    for (const auto& [rel, bytes] : history(folder->path())) {
      auto it = at_save.find(rel);
      if (it != at_save.end() && bytes.compare(0, it->second.size(), it->second) != 0) ++rewritten;
    }
    ASSERT_GT(rewritten, 0) << "the turnover rewrites the logs of graduates' slots";
    idle();
    load_game();
    ASSERT_EQ(load_failed, 0);
    EXPECT_TRUE(history(folder->path()) == at_save);
    EXPECT_EQ(game_month, 3);
  }
  EXPECT_TRUE(exists(HISTORY_KEPT_DAT));
  game_mode = MODE_PROCESS_TURN;
  ASSERT_TRUE(save_game());
  EXPECT_FALSE(exists(HISTORY_KEPT_DAT));
}

// Every race file and leftover temporary file under data/kako with its bytes.
std::map<std::string, std::string> race_tree_bytes(const std::string& root) {
  std::map<std::string, std::string> m;
  if (!fs::exists(root + "/data/kako")) return m;
  for (const auto& e : fs::recursive_directory_iterator(root + "/data/kako")) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), root).generic_string();
    if (!is_history_file(rel)) m[rel] = read_file(e.path().string());
  }
  return m;
}

// Writes a race file (its folder made first) as a race day does.
bool put_race_file(const char* rel, const std::string& bytes) {
  const std::string dir = std::string(rel).substr(0, std::string(rel).rfind('/'));
  game_block b{const_cast<char*>(bytes.data()), bytes.size()};
  return game_make_dirs(dir.c_str()) && game_write_atomic(rel, &b, 1);
}

// A file of the game folder as the game reads it (during a day, the day's version).
std::string game_read(const char* rel) {
  std::string bytes;
  return game_read_whole(rel, &bytes) ? bytes : "<missing>";
}

}  // namespace

// Race files (previous editions, top tens, comparison records) are replaced
// whole by each race day, as one batch: stopped without saving after a race,
// the load puts back every one as the save had it and removes those the save
// never had, also after a second run past the same save; the next save keeps
// its own.
TEST_F(SeasonTurn, RaceFilesComeBackWithTheSave) {
  auto put = put_race_file;
  const char* last = "data/kako/ekiden10/last.dat";
  const char* top = "data/kako/yosenkoukou/top10_3.dat";
  const char* added = "data/kako/ekiden11/last.dat";
  ASSERT_TRUE(put(last, "edition at the save"));
  ASSERT_TRUE(put(top, "top ten at the save"));
  idle();
  ASSERT_TRUE(save_game());
  const auto saved = race_tree_bytes(folder->path());
  ASSERT_EQ(saved.size(), 2u);

  std::string read_back;  // the day's first edition, read back before it is written again
  auto race = [&](const std::string& tag) {
    game_batch_begin();
    put(last, "edition of " + tag);
    read_back = game_read(last);
    put(top, "top ten of " + tag);
    put(added, "first edition of " + tag);
    put(last, "edition of " + tag + ", written again");
    game_batch_end();
  };
  auto load_as_saved = [&](const std::string& when) {
    idle();
    load_game();
    ASSERT_EQ(load_failed, 0) << when;
    EXPECT_EQ(race_tree_bytes(folder->path()), saved) << when;
  };
  std::vector<game_fs_op> steps;
  game_fs_set_fault_hook([&](game_fs_op op, const std::string&) {
    steps.push_back(op);
    return false;
  });
  race("a dropped run");
  game_fs_set_fault_hook(nullptr);
  EXPECT_EQ(read_back, "edition of a dropped run");
  EXPECT_EQ(read(last), "edition of a dropped run, written again");
  EXPECT_EQ(read(top), "top ten of a dropped run");
  load_as_saved("a dropped run");
  race("a second dropped run");
  load_as_saved("a second dropped run");
  {
    // Each race file is now its kept version again (put back by the load):
    // a later load gives it no new name, so that a disk that takes no new
    // name then (full) does not stop the roll-back.
    game_fs_set_fault_hook([](game_fs_op op, const std::string& path) {
      return op == GAME_FS_CREATE && path.find("/data/kako/") != std::string::npos;
    });
    std::string failed;
    EXPECT_TRUE(race_files_roll_back(&failed)) << failed;
    game_fs_set_fault_hook(nullptr);
    EXPECT_EQ(race_tree_bytes(folder->path()), saved);
  }

  // The program stopped at each step of a race day that changes the folder
  // (that step and every later one failing, nothing cleaned up): the load
  // leaves every race file as saved and no temporary file behind; then the
  // same day played again and dropped as well. Also with the day's writes
  // slow on their lanes, each lane stopping half-way through any write it
  // starts after the stop.
  for (bool slow_lanes : {false, true})
    for (size_t k = 0; k < steps.size(); ++k) {
      if (steps[k] == GAME_FS_SYNC) continue;  // the folder as at the step before
      SCOPED_TRACE(std::string(slow_lanes ? "slow lanes, " : "") + "stopped at step " + std::to_string(k));
      fs::remove_all(folder->file(RACE_KEPT_DIR));  // nothing kept yet, as just after the save
      size_t index = 0;
      std::atomic<bool> stopped{false};
      game_fs_set_fault_hook([&](game_fs_op, const std::string&) {
        if (index++ >= k) stopped = true;
        return stopped.load();
      });
      if (slow_lanes)
        game_fs_set_lane_hook([&](const std::string&) {
          std::this_thread::sleep_for(std::chrono::milliseconds(3));
          return stopped.load();
        });
      race("a stopped run");
      game_fs_set_fault_hook(nullptr);
      game_fs_set_lane_hook(nullptr);
      load_as_saved("after the stop");
      race("the day again");
      load_as_saved("after the day again");
    }

  race("a kept run");
  idle();
  ASSERT_TRUE(save_game());
  EXPECT_FALSE(fs::exists(folder->file(RACE_KEPT_DIR)));
  // the dropped versions are deleted in the background, and nothing else goes
  game_background_wait();
  EXPECT_FALSE(fs::exists(folder->file("save/race_kept_old")));
  EXPECT_EQ(read(top), "top ten of a kept run");
  race("the next dropped run");
  // a deletion the end of the program cut short is finished by the next load
  ASSERT_TRUE(put("save/race_kept_old/1-1/data%kako%ekiden10%last.dat", "an old edition"));
  idle();
  load_game();
  ASSERT_EQ(load_failed, 0);
  EXPECT_EQ(read(last), "edition of a kept run, written again");
  EXPECT_EQ(read(added), "first edition of a kept run");
  game_background_wait();
  EXPECT_FALSE(fs::exists(folder->file("save/race_kept_old")));
}

// A save stopped between its commit and the dropping of the versions kept for
// the save before it leaves that folder and its stamp behind: they are never
// put back, neither by a load of the new save nor after a race day past it.
TEST_F(SeasonTurn, RaceFilesKeptForAnotherSaveAreNeverPutBack) {
  const char* last = "data/kako/ekiden10/last.dat";
  auto race = [&](const std::string& edition) {
    tenki_rec weather{};  // the day's turn adds to the history: the next save's list has another stamp
    game_block w{&weather, sizeof weather};
    ASSERT_TRUE(game_append("data/tenki/tenki.dat", &w, 1, sizeof weather));
    game_batch_begin();
    ASSERT_TRUE(put_race_file(last, edition));
    ASSERT_TRUE(game_batch_end());
  };
  ASSERT_TRUE(game_make_dirs("data/tenki"));
  ASSERT_TRUE(put_race_file(last, "edition at the first save"));
  idle();
  ASSERT_TRUE(save_game());
  race("edition of the first day");  // the first save's edition kept
  const std::string left = folder->file("left_kept");
  fs::copy(folder->file(RACE_KEPT_DIR), left, fs::copy_options::recursive);
  idle();
  ASSERT_TRUE(save_game());
  game_background_wait();
  ASSERT_FALSE(fs::exists(folder->file(RACE_KEPT_DIR)));
  fs::rename(left, folder->file(RACE_KEPT_DIR));  // as the stop left it

  idle();
  load_game();
  ASSERT_EQ(load_failed, 0);
  EXPECT_EQ(read(last), "edition of the first day");
  race("edition of the second day");
  idle();
  load_game();
  ASSERT_EQ(load_failed, 0);
  EXPECT_EQ(read(last), "edition of the first day");
}

// A put-back whose rename is refused (on an overlay file system a file copied
// up and a second name linked to it give two inode numbers, and a rename of
// one name onto the other fails with ESTALE) is done when the file holds the
// saved bytes already: the load says nothing and leaves no temporary name.
// Where the bytes differ, the file is named as for any failure, and a later
// load puts it back.
TEST_F(SeasonTurn, PutBackRenameRefusedOverTheSavedBytesIsDone) {
  const std::string last = "data/kako/ekiden10/last.dat";
  const char* top = "data/kako/yosenkoukou/top10_3.dat";
  ASSERT_TRUE(put_race_file(last.c_str(), "edition at the save"));
  ASSERT_TRUE(put_race_file(top, "top ten at the save"));
  idle();
  ASSERT_TRUE(save_game());
  const auto saved = race_tree_bytes(folder->path());
  const std::string message = "レースのファイルを元に戻せませんでした(" + last + ")";
  struct day {
    const char* what;
    std::string edition;  // of `last`
    bool named;
  };
  for (const day& d : {day{"the day wrote the saved bytes again", "edition at the save", false},
                       day{"the day wrote another edition", "edition of the day", true}}) {
    SCOPED_TRACE(d.what);
    game_batch_begin();
    ASSERT_TRUE(put_race_file(last.c_str(), d.edition));
    ASSERT_TRUE(put_race_file(top, "top ten of the day"));
    ASSERT_TRUE(game_batch_end());
    int refused = 0;
    game_fs_set_fault_hook([&](game_fs_op op, const std::string& path) {
      if (op != GAME_FS_RENAME || path.size() < last.size() + 1 ||
          path.compare(path.size() - last.size() - 1, std::string::npos, "/" + last) != 0)
        return false;
      ++refused;
      errno = ESTALE;
      return true;
    });
    restart_script();  // a message shown is answered with a key
    kit_headless::wait_text(message.c_str());
    kit_headless::wait_pumps(3);
    kit_headless::key(DIK_SPACE);
    idle();
    load_game();
    game_fs_set_fault_hook(nullptr);
    ASSERT_EQ(load_failed, 0);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(kit_headless::saw_text(message.c_str()), d.named);
    auto expected = saved;  // no temporary name left beside them either
    if (d.named) expected[last] = d.edition;
    EXPECT_EQ(race_tree_bytes(folder->path()), expected);
    restart_script();
    idle();
    load_game();
    ASSERT_EQ(load_failed, 0);
    EXPECT_EQ(race_tree_bytes(folder->path()), saved);
  }
}

// History files shorter than the save recorded (cut inside a record, or
// deleted) are named on one page at load; the next turn's appends start at
// their last whole record, so every later line stays aligned.
TEST_F(SeasonTurn, HistoryCutMidRecordIsNamedAndAppendsStayWhole) {
  set_date(2, 2, 15);
  turn();
  turn();
  game_mode = MODE_PROCESS_TURN;
  idle();
  ASSERT_TRUE(save_game());
  const auto at_save = history(folder->path());
  // a log of lines the next turn appends to, learnt from a run then dropped
  rand_seed(99);
  turn();
  std::string chronicle;
  for (const auto& [rel, bytes] : history(folder->path())) {
    auto it = at_save.find(rel);
    if (it != at_save.end() && rel != "data/tenki/tenki.dat" && bytes.size() > it->second.size() &&
        it->second.size() >= 2 * sizeof(nenpyou_line))
      chronicle = rel;
  }
  ASSERT_FALSE(chronicle.empty());
  idle();
  load_game();
  ASSERT_EQ(load_failed, 0);
  ASSERT_TRUE(history(folder->path()) == at_save);
  const std::string weather = "data/tenki/tenki.dat";
  ASSERT_GE(at_save.at(weather).size(), 2 * sizeof(tenki_rec));
  fs::resize_file(folder->file(chronicle.c_str()), at_save.at(chronicle).size() - sizeof(nenpyou_line) - 50);
  fs::resize_file(folder->file(weather.c_str()), at_save.at(weather).size() - 7);

  restart_script();
  kit_headless::wait_text("履歴ファイルがセーブ時より短くなっています");
  kit_headless::key(DIK_SPACE);
  idle();
  load_game();
  ASSERT_EQ(load_failed, 0);
  EXPECT_TRUE(kit_headless::saw_text("履歴ファイルがセーブ時より短くなっています"));
  EXPECT_TRUE(kit_headless::saw_text(chronicle.c_str()));
  // each named with its length now and the one the save recorded, and the file
  // that recorded it (its record may be what is damaged)
  EXPECT_TRUE(kit_headless::saw_text((weather + "　(" + std::to_string(at_save.at(weather).size() - 7) + "/" +
                                      std::to_string(at_save.at(weather).size()) + "バイト)")
                                         .c_str()));
  EXPECT_TRUE(kit_headless::saw_text("save/history.datに記録されたセーブ時のバイト数"));

  game_mode = MODE_PROCESS_TURN;
  rand_seed(99);
  turn();
  const auto after = history(folder->path());
  const size_t weather_size = after.at(weather).size();
  EXPECT_EQ(weather_size % sizeof(tenki_rec), 0u);
  EXPECT_GT(weather_size, at_save.at(weather).size() - 7);
  // the chronicle's surviving whole lines stand, and any new ones follow them
  const std::string& now = after.at(chronicle);
  EXPECT_EQ(now.size() % sizeof(nenpyou_line), 0u);
  const size_t whole = (at_save.at(chronicle).size() - sizeof(nenpyou_line) - 50) / sizeof(nenpyou_line) *
                       sizeof(nenpyou_line);
  EXPECT_EQ(now.compare(0, whole, at_save.at(chronicle), 0, whole), 0);
  for (const auto& [rel, bytes] : after) {
    if (rel.find("nenpyou_") != std::string::npos || rel.find("n_s_") != std::string::npos) {
      EXPECT_EQ(bytes.size() % sizeof(nenpyou_line), 0u) << rel;
    }
  }
}
