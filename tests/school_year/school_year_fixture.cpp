/*
 * SetUp starts a headless kit on a 1024x768 screen, opens three font handles, and copies the two
 * shipped name-part files into a fresh temporary game folder before building the season world from
 * seed 4321. TearDown restores the season routines, the settings and kakutoku_max, then drops the
 * folder and ends the kit. The read and write helpers take paths relative to that folder.
 */
#include "school_year_fixture.h"

#include <filesystem>
#include <fstream>

#include "frame/settings.h"
#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "season/season_settings.h"
#include "season/turn.h"
#include "world/world.h"

namespace fs = std::filesystem;

void SchoolYear::SetUp() {
  kit_headless::use();
  kit_headless::reset();
  kit_headless::set_guard(3000000, 0);
  kit_headless::record_frames(64);
  set_screen_mode(1024, 768, 16, 60);
  ASSERT_EQ(kit_start(), 0);
  font12 = CreateFontToHandle(nullptr, 12, -1, -1, -1, -1, 0, -1);
  font16 = CreateFontToHandle(nullptr, 16, -1, -1, -1, -1, 0, -1);
  font24 = CreateFontToHandle(nullptr, 24, -1, -1, -1, -1, 0, -1);
  folder = std::make_unique<season_temp_folder>();
  game_make_dirs("data/r");
  game_make_dirs("data/name");
  for (const char* part : {"data/name/name_mae.dat", "data/name/name_ato.dat"})
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "gamedata" / part, folder->file(part));
  season_world_build(4321);
  shown_senshu_univ = 0;
  shown_senshu_koukou = 0;
  // Starting equal to the current fame means the fame bump sees no growth until a test changes one
  // of them.
  player_univ_meisei_last = univ_table[player_univ].meisei;
  idle();
}

void SchoolYear::TearDown() {
  season_routines_reset();
  season_settings_defaults();
  kakutoku_max = 25;
  folder.reset();
  kit_end();
  kit_headless::use(false);
}

void SchoolYear::idle() { kit_headless::wait_pumps(1000000000); }

void SchoolYear::restart_script() {
  kit_headless::reset();
  // Same guard values as SetUp, so a restarted script runs under the same limit.
  kit_headless::set_guard(3000000, 0);
}

void SchoolYear::write(const char* relative, const std::string& bytes) const {
  // Binary mode, truncating any existing file, so the bytes land exactly as given.
  std::ofstream out(folder->file(relative), std::ios::binary);
  out << bytes;
}

long long SchoolYear::size(const char* relative) const { return game_file_size(relative); }

std::string page_dump() { return kit_headless::page().dump(); }
