/*
 * Keeps the settings globals and moves them to and from their files under settei/. A
 * function-local table gives each file id its path and its pieces, runs of 1- or 4-byte values
 * with an optional range and a default, stored back to back. Reading, writing, defaults and the
 * size all walk those pieces in the same order, so the order of the pieces is the file's layout.
 * The growth file reads and takes its defaults by its own rules, because its values must reach
 * fixed totals. settei_read_all collects the damaged files, and settei_damaged_report shows them
 * and writes them back.
 */
#include "frame/settings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/input.h"
#include "frame/name_lists.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "world/game_state.h"

// These starting values match the pieces' defaults in desc, and the initializer at the end of the
// file sets them again, file by file.
int32_t muri_group = 8;
int32_t muri_front = 14;
double muri_group_factor = 0.8;
double muri_front_factor = 1.4;
int32_t bl_settei[100];
int32_t ai_kakuritu01 = 20;
uint8_t chronology_all_runners = 0;
int32_t tokkun_kouka = 0;
int32_t souryoku_hyoji = 1;
int32_t kakutoku_max = 25;
int32_t genkai_chokumen_sisuu = 33;
int32_t kari_jougen = 0;
int32_t kega_threshold = 50;
int32_t kega_range = 500;
int32_t kega_kaifuku = 6;
int32_t seichou_rate[GROWTH_PATTERNS];
int32_t seichou_power[GROWTH_PATTERNS][4];

namespace {

bool window_mode_damaged = false;  // a byte other than 0 and 1: said with the other settings

// Pattern 0 takes 50 % and patterns 1..10 take 5 % each, so 50 + 10 × 5 = 100, the total
// read_seichou demands; patterns 11..19 take 0.
constexpr int32_t kDefaultRate[GROWTH_PATTERNS] = {50, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Each row totals 400, as read_seichou demands: 100 × 4, 310 + 3 × 30, or 170 + 170 + 30 + 30.
// Patterns 11..19 have no row here, and default_power_row gives them 100 each.
constexpr int32_t kDefaultPower[11][4] = {
    {100, 100, 100, 100}, {310, 30, 30, 30},  {30, 310, 30, 30},  {30, 30, 310, 30},
    {30, 30, 30, 310},    {170, 170, 30, 30}, {30, 170, 170, 30}, {30, 30, 170, 170},
    {170, 30, 170, 30},   {170, 30, 30, 170}, {30, 170, 30, 170},
};

void default_power_row(int p) {
  for (int y = 0; y < 4; ++y) seichou_power[p][y] = p < 11 ? kDefaultPower[p][y] : 100;
}

// One run of same-sized values of a file: `count` values of `bytes` (1 or 4)
// at `data`, each in lo..hi (when ranged) or else `def`.
struct piece {
  void* data;
  int bytes;
  int count;
  bool ranged;
  // lo..hi is checked only when ranged is set; def is what a missing or out-of-range value
  // becomes.
  int32_t lo, hi, def;
};

struct settei_desc {
  const char* path;
  std::vector<piece> pieces;
};

// file must be 0..SETTEI_FILE_COUNT-1, in settei_file order. For example, blsettei.dat is 4 ranged
// values and then 96 unranged ones (400 bytes), and senshunenpyou.dat is a single byte.
const settei_desc& desc(int file) {
  static const settei_desc table[SETTEI_FILE_COUNT] = {
      {"settei/murisettei.dat", {{&muri_group, 4, 1, true, 1, 100, 8}, {&muri_front, 4, 1, true, 1, 100, 14}}},
      {"settei/blsettei.dat", {{&bl_settei[0], 4, 4, true, 1, 100, 1}, {&bl_settei[4], 4, 96, false, 0, 0, 1}}},
      {"settei/AIkakuritu01.dat", {{&ai_kakuritu01, 4, 1, true, 0, 100, 20}}},
      {"settei/senshunenpyou.dat", {{&chronology_all_runners, 1, 1, true, 0, 1, 0}}},
      {"settei/tokkunkoukasettei.dat", {{&tokkun_kouka, 4, 1, true, 0, 2, 0}}},
      {"settei/souryokuhyojisettei.dat", {{&souryoku_hyoji, 4, 1, false, 0, 0, 1}}},
      {"settei/kakutokumaxsettei.dat", {{&kakutoku_max, 4, 1, true, 1, 50, 25}}},
      {"settei/meishousettei.dat", {{&game_flags[GF_MEISHOU_BONUS_KOUKOU], 4, 1, true, -50, 800, 0}}},
      {"settei/genkaichokumensisuusettei.dat", {{&genkai_chokumen_sisuu, 4, 1, true, 1, 99, 33}}},
      {"settei/karijougensettei.dat", {{&kari_jougen, 4, 1, true, 0, 500, 0}}},
      {"settei/kegasettei.dat",
       {{&kega_threshold, 4, 1, true, 0, 1000000, 50}, {&kega_range, 4, 1, true, 0, 1000000, 500}}},
      {"settei/kegakaifukusettei.dat", {{&kega_kaifuku, 4, 1, true, 0, 100, 6}}},
      {"settei/seichouryokusettei.dat", {{seichou_rate, 4, GROWTH_PATTERNS, false, 0, 0, 0},
                                         {seichou_power, 4, GROWTH_PATTERNS * 4, false, 0, 0, 0}}},
  };
  return table[file];
}

// A 1-byte piece holds uint8_t values, so get gives 0..255 and put keeps only the low byte of v.
int32_t get(const piece& p, int k) {
  if (p.bytes == 1) return static_cast<const uint8_t*>(p.data)[k];
  return static_cast<const int32_t*>(p.data)[k];
}
void put(const piece& p, int k, int32_t v) {
  if (p.bytes == 1) static_cast<uint8_t*>(p.data)[k] = static_cast<uint8_t>(v);
  else static_cast<int32_t*>(p.data)[k] = v;
}

// The growth file: the rates as a whole (each 0..100, totalling 100) and each
// pattern's four powers (each 1..397, totalling 400) take the defaults when
// they are short or break their rule.
bool read_seichou(const std::string& bytes) {
  bool whole = true;
  // Gives the index-th 4-byte value, or false when the file ends before its last byte; for
  // example, index 99 needs 400 bytes.
  auto value = [&](size_t index, int32_t* v) {
    if ((index + 1) * 4 > bytes.size()) return false;
    std::memcpy(v, bytes.data() + index * 4, 4);
    return true;
  };
  int32_t rates[GROWTH_PATTERNS];
  bool rates_ok = true;
  int64_t total = 0;
  // The rates are taken as a set: one missing or out-of-range rate, or a total other than 100,
  // sends all twenty back to their defaults.
  for (int p = 0; p < GROWTH_PATTERNS; ++p) {
    if (!value(size_t(p), &rates[p]) || rates[p] < 0 || rates[p] > 100) rates_ok = false;
    else total += rates[p];
  }
  if (rates_ok && total == 100) std::memcpy(seichou_rate, rates, sizeof rates);
  else std::memcpy(seichou_rate, kDefaultRate, sizeof seichou_rate), whole = false;
  for (int p = 0; p < GROWTH_PATTERNS; ++p) {
    int32_t row[4];
    bool ok = true;
    int64_t sum = 0;
    for (int y = 0; y < 4; ++y) {
      // Pattern p's power y sits at value 20 + 4p + y; for example, pattern 2's second power is
      // value 29, bytes 116..119. Each row falls back on its own. 397 is the most one power can
      // reach when the other three are at least 1 and all four total 400.
      if (!value(size_t(GROWTH_PATTERNS + p * 4 + y), &row[y]) || row[y] < 1 || row[y] > 397) ok = false;
      else sum += row[y];
    }
    if (ok && sum == 400) std::memcpy(seichou_power[p], row, sizeof row);
    else default_power_row(p), whole = false;
  }
  return whole;
}

}  // namespace

const char* settei_path(int file) { return desc(file).path; }

// The size is bytes × count summed over the pieces: murisettei.dat is 2 × 4 = 8, and
// seichouryokusettei.dat is (20 + 80) × 4 = 400.
int settei_size(int file) {
  int n = 0;
  for (const piece& p : desc(file).pieces) n += p.bytes * p.count;
  return n;
}

// The growth file takes a path of its own, because its pieces' default of 0 would leave the rates
// totalling 0 and the powers below 1.
void settei_set_defaults(int file) {
  if (file == SETTEI_SEICHOU) {
    std::memcpy(seichou_rate, kDefaultRate, sizeof seichou_rate);
    for (int p = 0; p < GROWTH_PATTERNS; ++p) default_power_row(p);
    return;
  }
  for (const piece& p : desc(file).pieces)
    for (int k = 0; k < p.count; ++k) put(p, k, p.def);
}

// Each value is copied into 4 bytes and only its first `bytes` are kept, so a 1-byte piece writes
// its uint8_t value and the file comes out settei_size bytes long.
bool settei_write(int file) {
  std::vector<unsigned char> bytes;
  for (const piece& p : desc(file).pieces)
    for (int k = 0; k < p.count; ++k) {
      int32_t v = get(p, k);
      unsigned char b[4];
      std::memcpy(b, &v, 4);  // little-endian host (checked by the world records)
      bytes.insert(bytes.end(), b, b + p.bytes);
    }
  game_block block{bytes.data(), bytes.size()};
  return game_write_atomic(settei_path(file), &block, 1);
}

// A missing file takes its defaults and is written out, with the write's result unused. It returns
// false and is not marked damaged.
bool settei_read(int file, bool* damaged) {
  if (damaged) *damaged = false;
  std::string bytes;
  if (!read_game_file(settei_path(file), &bytes)) {
    settei_set_defaults(file);
    settei_write(file);
    return false;
  }
  if (file == SETTEI_SEICHOU) {
    const bool whole = read_seichou(bytes);
    if (damaged) *damaged = !whole;
    return true;
  }
  // a longer file loses nothing: its fields are all there
  if (damaged && bytes.size() < static_cast<size_t>(settei_size(file))) *damaged = true;
  // offset moves past every value, read or not, so a short file leaves each later value at its
  // default. A 1-byte field reads as 0..255: a byte of 2 in senshunenpyou.dat is outside 0..1, so
  // it becomes 0 and marks the file damaged. An unranged piece takes any stored value.
  size_t offset = 0;
  for (const piece& p : desc(file).pieces) {
    for (int k = 0; k < p.count; ++k, offset += size_t(p.bytes)) {
      int32_t v = p.def;
      if (offset + size_t(p.bytes) <= bytes.size()) {
        int32_t read = 0;
        if (p.bytes == 1) read = static_cast<unsigned char>(bytes[offset]);
        else std::memcpy(&read, bytes.data() + offset, 4);
        if (!p.ranged || (read >= p.lo && read <= p.hi)) v = read;
        else if (damaged) *damaged = true;
      }
      put(p, k, v);
    }
  }
  return true;
}

// The values 8 and 14 give 0.8 and 1.4, the factors' starting values.
void muri_factors_update() {
  muri_group_factor = muri_group * 0.1;
  muri_front_factor = muri_front * 0.1;
}

// A file that was missing is created by settei_read and is not listed; only a file that was there
// but not whole is listed. The window byte appears only if window_mode_read flagged it earlier.
std::vector<std::string> settei_read_all() {
  std::vector<std::string> damaged_files;
  if (window_mode_damaged) damaged_files.push_back(WINDOW_MODE_DAT);
  for (int f = 0; f < SETTEI_FILE_COUNT; ++f) {
    if (f == SETTEI_MEISHOU) game_flags[GF_MEISHOU_BONUS_KOUKOU] = 0;
    bool damaged = false;
    settei_read(f, &damaged);
    if (damaged) damaged_files.push_back(settei_path(f));
    if (f == SETTEI_MURI) muri_factors_update();
  }
  return damaged_files;
}

bool settei_damaged_report(const std::vector<std::string>& paths) {
  if (paths.empty()) return true;
  clear_frame();
  put_text(40, 20, "設定ファイルが壊れていたため、次の設定を初期値に戻しました", color_text(), font16);
  int y = 50;
  for (const std::string& p : paths) {
    put_text(40, y, p.c_str(), color_text(), font16);
    y += 20;
  }
  put_text(40, y + 20, "Hit Any Key", color_text(), font16);
  present_frame();
  // A zero from wait_for_press means the window went away; the files are written back either way.
  const bool answered = wait_for_press() != 0;
  // written back as now used, so that the next start says nothing again
  for (int f = 0; f < SETTEI_FILE_COUNT; ++f)
    for (const std::string& p : paths)
      if (p == settei_path(f)) settei_write(f);
  for (const std::string& p : paths)
    if (p == WINDOW_MODE_DAT && window_mode > 1) {  // any byte but 1 runs full screen: 0
      window_mode = 0;
      if (window_mode_write()) window_mode_damaged = false;
    }
  return answered;
}

// Only the first byte counts.
void window_mode_read() {
  std::string bytes;
  window_mode_damaged = false;
  if (read_game_file(WINDOW_MODE_DAT, &bytes) && !bytes.empty()) {
    window_mode = static_cast<uint8_t>(bytes[0]);
    window_mode_damaged = window_mode > 1;
    return;
  }
  std::fprintf(stderr, "quorvantel: settei/windowmode.dat is missing or empty; creating it (window mode)\n");
  window_mode = 1;
  // The settei folder is made first so the new file has somewhere to go. The write's result is not
  // checked, and window_mode stays 1 either way.
  game_make_dirs("settei");
  window_mode_write();
}

bool window_mode_write() {
  uint8_t b = window_mode;
  game_block block{&b, 1};
  return game_write_atomic(WINDOW_MODE_DAT, &block, 1);
}

bool make_game_folders() {
  static const char* const dirs[] = {
      "settei", "save", "data", "data/tenki", "data/r", "data/kako",
      "data/kako/ekiden01", "data/kako/ekiden10", "data/kako/ekiden11", "data/kako/yosen01",
      "data/kako/yosen11", "data/kako/half03", "data/kako/yosenkoukou", "data/kako/tikutaikai",
      "data/kako/ekidenkoukou", "data/kako/ekidenima",
  };
  bool ok = true;
  // game_make_dirs comes first in the && so every folder is tried even after one has failed; ok
  // ends false if any of them failed.
  for (const char* d : dirs) ok = game_make_dirs(d) && ok;
  return ok;
}

namespace {
// The globals hold their defaults from program start.
const bool g_settings_defaults = [] {
  for (int f = 0; f < SETTEI_FILE_COUNT; ++f)
    if (f != SETTEI_MEISHOU) settei_set_defaults(f);
  return true;
}();
}  // namespace
