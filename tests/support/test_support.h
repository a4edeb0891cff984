// Scratch folders and game folders for the tests, and whole-file helpers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qvtest {

// A new folder in memory-backed storage where there is one (/dev/shm), else
// in the temporary folder ($QV_BENCH_DIR instead when set), named after `prefix`. It goes with everything in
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

// The seeded generator of the test worlds (splitmix64): tests that build a
// world with it leave the game's random source alone.
struct split_rng {
  uint64_t s;
  uint64_t next() {
    s += 0x9E3779B97F4A7C15ull;
    uint64_t x = s;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }
  int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
  double real(double lo, double hi) { return lo + (hi - lo) * ((next() >> 11) * (1.0 / 9007199254740992.0)); }
};

// Family and given names the test worlds combine.
inline const char* const FAMILY_NAMES[10] = {"佐藤", "鈴木", "高橋", "田中", "伊藤",
                                             "渡辺", "山本", "中村", "小林", "加藤"};
inline const char* const GIVEN_NAMES[10] = {"太郎", "健太", "翔", "大輔", "拓海", "蓮", "悠斗", "陸", "颯太", "亮"};

// The wind and heat terms of a relay runner's row time, transcribed plainly
// for the engine tests: weather or wind class `cls`, the runner's resistance.
inline double ref_wind(int cls, int32_t res) {
  double w = 100 - res;
  if (cls == 1) return w * 0.00005;
  if (cls == 2) return w * 0.00015 + 0.005;
  if (cls == 3) return w * 0.0003 + 0.015;
  if (cls == 4) return w * 0.0005 + 0.03;
  return 0;
}
inline double ref_heat(int cls, int32_t res) {
  double h = 100 - res;
  if (cls == 1) return h * 0.00005;
  if (cls == 2) return h * 0.00015 + 0.005;
  if (cls == 3) return h * 0.0003 + 0.015;
  return 0;
}

// Scripts the answer to the message `text` (CP932): a key once it is on the
// page, then idle pumps so that the program goes on.
void answer_with_a_key(const char* text);

std::string read_file(const std::string& host_path);  // "" when missing
void write_file(const std::string& host_path, const std::string& bytes);  // makes the folders
long long file_size(const std::string& host_path);  // -1 when missing

// The entrant lotteries as documented, draw by draw: before each of `draws`
// draws every team still below `cap` weighs weight[t], the others 0; r =
// rand_upto(sum - 1) and the first team whose running sum of weights passes r
// takes the entrant. The team of each draw, -1 when the weights sum to 0.
std::vector<int> replay_capped_lottery(const std::vector<int64_t>& weight, int draws, int cap);

}  // namespace qvtest
