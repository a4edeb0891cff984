// History and the save: turns played past a save and then dropped (the program
// stopped without saving) leave nothing behind once the save is loaded again,
// and replaying them writes the same bytes as a run that never stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "kit/gamefs.h"
#include "kit/kit.h"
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

}  // namespace
