/*
 * Scratch folders, game folders built on them, scripted answers to the game's screens, host file
 * helpers and a replay of a capped weighted lottery. A game_dir copies shipped data into its
 * temp_dir and makes that folder the game root; on destruction it gives up the root first, then
 * the temp_dir base waits for the game's background work and removes the folder.
 */
#include "test_support.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "kit/gamefs.h"
#include "kit/kit.h"
#include "kit/headless.h"
#include "kit/keys.h"

namespace fs = std::filesystem;

namespace qvtest {

temp_dir::temp_dir(const char* prefix) {
  // $QV_BENCH_DIR: the benchmarks' folders on a disk of one's choice
  const char* chosen = std::getenv("QV_BENCH_DIR");
  // A non-empty QV_BENCH_DIR wins, then /dev/shm if it is a directory, then the system temp
  // folder.
  const fs::path base = chosen && *chosen                  ? fs::path(chosen)
                        : fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                       : fs::temp_directory_path();
  const std::string tmpl = (base / (std::string(prefix) + "_XXXXXX")).string();
  // mkdtemp replaces the XXXXXX in place, so it needs a writable, NUL-ended copy of the template.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("cannot make a scratch folder under " + base.string());
  path_ = buf.data();
}

temp_dir::~temp_dir() {
  game_background_wait();  // nothing of the game still deleting in here
  std::error_code ec;
  // Directories are made writable and searchable again before removal, so folders left without
  // those permissions can still be emptied.
  for (auto& e : fs::recursive_directory_iterator(path_, ec))
    if (e.is_directory(ec)) ::chmod(e.path().c_str(), 0755);
  ::chmod(path_.c_str(), 0755);
  fs::remove_all(path_, ec);
}

game_dir::game_dir(const char* prefix, std::initializer_list<const char*> shipped, bool figures) : temp_dir(prefix) {
  const fs::path src = fs::path(QV_SOURCE_DIR) / "gamedata";
  // Each shipped path is copied with its parent folders; the figure folders below are linked
  // rather than copied.
  for (const char* rel : shipped) {
    const fs::path to = fs::path(path()) / rel;
    fs::create_directories(to.parent_path());
    fs::copy(src / rel, to, fs::copy_options::recursive);
  }
  if (figures) {
    fs::create_directory_symlink(src / "mmd", fs::path(path()) / "mmd");
    fs::create_directory_symlink(src / "gazou", fs::path(path()) / "gazou");
  }
  game_set_root(path());
}

// Only while the game still works in this folder: a game_dir replaced by
// another (built before this one goes) leaves the new one in place, not the
// working directory, which may be the source tree.
game_dir::~game_dir() {
  if (game_root() == path()) game_set_root("");
}

void script_easy_new_game() {
  using namespace kit_headless;
  click_text("新規スタート");
  wait_text("それでも新規スタートしますか？");
  click_text("本当にスタート");
  wait_text("楽ちんスタートにしますか、いばらの道スタートにしますか？");
  click_text("楽ちんスタート");
  wait_text("Quorvantelモードにしますか、通常モードにしますか？");
  click_text("通常モード");
  wait_text("駅伝界の頂点を目指してもよいですし、");
  key(DIK_SPACE);
  wait_text("この大学で決定");
  click(900, 5);
  wait_text("あなたが監督をする大学は");
  click(60, 305);
  wait_text("この高校で決定");
  click(900, 5);
  wait_text("あなたが監督をする高校は");
  click(60, 305);
  wait_text("監督(あなた)の年収(万円)を決めてください。");
  type("0\r");
  wait_text("Hit any key or click");
  key(DIK_SPACE);
  wait_text("進む(ENTER)＞＞");
}

void answer_with_a_key(const char* text) {
  pump_messages();  // lets go of the key of an earlier answer
  // Each answer starts from a reset kit with a fresh guard, then waits 3 pumps after the text
  // shows before pressing Space.
  kit_headless::reset();
  kit_headless::set_guard(200000, 0);
  kit_headless::wait_text(text);
  kit_headless::wait_pumps(3);
  kit_headless::key(DIK_SPACE);
  kit_headless::wait_pumps(1000);
}

std::string read_file(const std::string& host_path) {
  // A missing or unreadable file gives an empty string, which expect_golden treats as missing.
  std::ifstream in(host_path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& host_path, const std::string& bytes) {
  fs::create_directories(fs::path(host_path).parent_path());
  std::ofstream out(host_path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

long long file_size(const std::string& host_path) {
  std::error_code ec;
  const auto n = fs::file_size(host_path, ec);
  // -1 when the size cannot be read, as for a missing file.
  return ec ? -1 : static_cast<long long>(n);
}

std::vector<int> replay_capped_lottery(const std::vector<int64_t>& weight, int draws, int cap) {
  std::vector<int> count(weight.size(), 0), team_of_draw;
  for (int d = 0; d < draws; ++d) {
    int64_t sum = 0;
    // Only teams still under cap count, so a team drawn cap times drops out of later draws.
    for (size_t t = 0; t < weight.size(); ++t) sum += count[t] < cap ? weight[t] : 0;
    int team = -1;
    if (sum > 0) {
      const int64_t r = rand_upto(static_cast<int>(sum - 1));
      int64_t running = 0;
      for (size_t t = 0; t < weight.size() && team < 0; ++t) {
        running += count[t] < cap ? weight[t] : 0;
        // The first team whose running sum exceeds r wins: weights {3, 1} with r = 2 give team 0,
        // with r = 3 team 1.
        if (r < running) team = static_cast<int>(t);
      }
      ++count[static_cast<size_t>(team)];
    }
    // A draw with every team capped, or all weights zero, records -1.
    team_of_draw.push_back(team);
  }
  return team_of_draw;
}

}  // namespace qvtest
