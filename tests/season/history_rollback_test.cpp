// History and the save: turns played past a save and then dropped (the program
// stopped without saving) leave nothing behind once the save is loaded again,
// and replaying them writes the same bytes as a run that never stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "kit/gamefs.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "season/turn.h"
#include "season/turn_logs.h"
#include "turn_fixture.h"
#include "world/history_lengths.h"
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

}  // namespace
