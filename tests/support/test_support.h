// Scratch folders and game folders for the tests, and whole-file helpers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qvtest {

// A new folder in memory-backed storage where there is one (/dev/shm), else
// in the temporary folder, named after `prefix`. It goes with everything in
// it, folders a test left read-only included.
class temp_dir {
 public:
  explicit temp_dir(const char* prefix);
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// A scratch folder that is the game folder while it lives, holding copies of
// the listed files and folders of gamedata/ (relative paths) and, with
// `figures`, links to the shipped runner figures and images.
class game_dir : public temp_dir {
 public:
  explicit game_dir(const char* prefix, std::initializer_list<const char*> shipped = {}, bool figures = false);
  ~game_dir();
};

// Queues the headless script of a new game from the title MENU's 新規スタート:
// the easy start with the choices as offered (university 0, school 0, salary
// 0), up to the news screen.
void script_easy_new_game();

std::string read_file(const std::string& host_path);  // "" when missing
void write_file(const std::string& host_path, const std::string& bytes);  // makes the folders
long long file_size(const std::string& host_path);  // -1 when missing

// The entrant lotteries as documented, draw by draw: before each of `draws`
// draws every team still below `cap` weighs weight[t], the others 0; r =
// rand_upto(sum - 1) and the first team whose running sum of weights passes r
// takes the entrant. The team of each draw, -1 when the weights sum to 0.
std::vector<int> replay_capped_lottery(const std::vector<int64_t>& weight, int draws, int cap);

}  // namespace qvtest
