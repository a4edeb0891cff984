// Fuzzes load_game over a complete save whose files the input truncates,
// lengthens, removes or overwrites. Whatever the files hold, the load must
// not crash and must leave the world either as it was (refused before
// reading), empty (refused after reading) or completely loaded with every
// checked value in range.
//
// Input: a list of edits, each 8 bytes: op, file, region, length, offset (u32),
// followed by `length` bytes of data for an overwrite.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/gamefs.h"
#include "kit/kit.h"
#include "world/save_load_internal.h"
#include "world/world.h"
#include "world_test_util.h"

namespace {

temp_game_dir* g_dir;
std::string g_pristine;  // a copy of the intact save files

// Ends the run on a finding; the game folder (two full saves in memory-backed
// storage) is removed first, since an abort skips the exit handlers.
[[noreturn]] void fail() {
  delete g_dir;
  g_dir = nullptr;
  std::abort();
}

std::string live_path(int f) { return g_dir->file(save_file_path(f)); }
std::string pristine_path(int f) { return g_pristine + "/" + std::to_string(f); }

void copy_range(const std::string& from, const std::string& to, off_t offset, size_t n) {
  int in = ::open(from.c_str(), O_RDONLY);
  int out = ::open(to.c_str(), O_WRONLY);
  std::vector<char> buf(1 << 20);
  while (in >= 0 && out >= 0 && n > 0) {
    ssize_t r = ::pread(in, buf.data(), n < buf.size() ? n : buf.size(), offset);
    if (r <= 0 || ::pwrite(out, buf.data(), static_cast<size_t>(r), offset) != r) break;
    offset += r;
    n -= static_cast<size_t>(r);
  }
  if (in >= 0) ::close(in);
  if (out >= 0) ::close(out);
}

// Puts every file back as it was saved.
struct undo_entry {
  int file;
  bool removed;
  off_t offset;
  size_t length;
};
std::vector<undo_entry> g_undo;

void restore_files() {
  for (auto it = g_undo.rbegin(); it != g_undo.rend(); ++it) {
    std::string p = live_path(it->file);
    if (it->removed) {
      std::filesystem::rename(p + ".away", p);
      continue;
    }
    if (::truncate(p.c_str(), static_cast<off_t>(save_file_size(it->file))) != 0) fail();
    copy_range(pristine_path(it->file), p, it->offset, it->length);
  }
  g_undo.clear();
}

// The index fields the checks look at, as offsets in their files.
size_t pick_offset(int file, uint8_t region, uint32_t raw) {
  size_t size = save_file_size(file);
  switch (region % 4) {
    case 0:  // the staged state values
      if (file == SAVE_FILE_SAVE) return raw % 296305;
      if (file == SAVE_FILE_SAVE5) return raw % 39986;
      return raw % size;
    case 1:  // the team and year fields of a record
      if (file == SAVE_FILE_SAVE) return 296305 + (raw % 3200) * sizeof(senshu_univ_rec) + 20 + (raw >> 24) % 12;
      if (file == SAVE_FILE_SAVE3) return (raw % SENSHU_KOUKOU_COUNT) * sizeof(senshu_koukou_rec) + 56 + (raw >> 24) % 12;
      if (file == SAVE_FILE_SAVE4) return (raw % KOUKOU_COUNT) * sizeof(koukou_rec) + 48;
      if (file == SAVE_FILE_SAVE5) return 90333314 + (raw % TODOUFUKEN_COUNT) * sizeof(area_rec) + 40;
      return raw % size;
    default:
      return raw % size;
  }
}

void apply_edits(const uint8_t* data, size_t size) {
  size_t i = 0;
  for (int edits = 0; edits < 4 && i + 8 <= size; ++edits) {
    uint8_t op = data[i] % 5, region = data[i + 2], length = data[i + 3] % 16;
    int file = data[i + 1] % SAVE_FILE_COUNT;
    uint32_t raw;
    std::memcpy(&raw, data + i + 4, 4);
    i += 8;
    std::string p = live_path(file);
    if (!std::filesystem::exists(p)) continue;
    size_t full = save_file_size(file);
    if (op == 0) {  // remove
      std::filesystem::rename(p, p + ".away");
      g_undo.push_back({file, true, 0, 0});
    } else if (op == 1) {  // shorten
      size_t keep = raw % full;
      if (::truncate(p.c_str(), static_cast<off_t>(keep)) != 0) fail();
      g_undo.push_back({file, false, static_cast<off_t>(keep), full - keep});
    } else if (op == 2) {  // lengthen
      if (::truncate(p.c_str(), static_cast<off_t>(full + 1 + raw % 64)) != 0) fail();
      g_undo.push_back({file, false, static_cast<off_t>(full), 0});
    } else {  // overwrite
      size_t at = pick_offset(file, region, raw);
      size_t n = length;
      if (i + n > size) n = size - i;
      if (at + n > full) n = full - at;
      int fd = ::open(p.c_str(), O_WRONLY);
      if (fd < 0 || ::pwrite(fd, data + i, n, static_cast<off_t>(at)) != static_cast<ssize_t>(n)) fail();
      ::close(fd);
      g_undo.push_back({file, false, static_cast<off_t>(at), n});
      i += n;
    }
  }
}

// First and last byte of every restored block (but the few values that an
// emptied world sets to their program-start values, not to zero).
std::vector<unsigned char*> spots() {
  const void* start_values[] = {&course_px_per_row, &school_screen_facilities, &school_screen_tab,
                                &roster_sort_key, &graduates_year};
  std::vector<unsigned char*> v;
  for (int f = 0; f < SAVE_FILE_COUNT; ++f)
    for (const save_block_info& b : save_blocks(f))
      if (b.use == BLOCK_LIVE &&
          std::find(std::begin(start_values), std::end(start_values), b.data) == std::end(start_values)) {
        v.push_back(static_cast<unsigned char*>(b.data));
        if (b.size > 1) v.push_back(static_cast<unsigned char*>(b.data) + b.size - 1);
      }
  return v;
}

bool in(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

void check_loaded_world() {
  std::string problem;
  if (!load_check_records(&problem, false)) {
    std::fprintf(stderr, "loaded a world with a bad record: %s\n", problem.c_str());
    fail();
  }
  if (!in(player_univ, 0, UNIV_COUNT - 1) || !in(player_koukou, 0, KOUKOU_COUNT - 1) ||
      !in(game_month, 1, 12) || !in(race_stage_count, 0, MAX_STAGES) || !in(weather_class, 0, 4) ||
      !in(shown_senshu_koukou, 0, SENSHU_KOUKOU_COUNT - 1)) {
    std::fprintf(stderr, "loaded a world with a state value out of range\n");
    fail();
  }
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (!in(game_flags[GF_TAIKOUSEN_DIVISION + u], 1, 4)) fail();  // 0 is repaired on load
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = new temp_game_dir();
  fill_world_pattern(3);
  font16 = -1;
  headless_start(100);
  if (!save_game()) fail();
  headless_stop();
  g_pristine = g_dir->path() + "/pristine";
  std::filesystem::create_directories(g_pristine);
  for (int f = 0; f < SAVE_FILE_COUNT; ++f) std::filesystem::copy_file(live_path(f), pristine_path(f));
  std::atexit([] { delete g_dir; g_dir = nullptr; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  apply_edits(data, size);
  std::vector<unsigned char*> where = spots();
  std::vector<unsigned char> flipped(where.size());
  for (size_t k = 0; k < where.size(); ++k) flipped[k] = *where[k] ^= 0xFF;

  headless_start(20);  // the failure message waits for a key: the window then closes
  load_game();
  headless_stop();

  if (load_failed == 0) {
    check_loaded_world();
  } else {
    size_t untouched = 0;
    for (size_t k = 0; k < where.size(); ++k) untouched += *where[k] == flipped[k];
    if (untouched != where.size()) {
      std::fprintf(stderr, "a refused load left the world partly loaded (%zu of %zu untouched)\n", untouched,
                   where.size());
      fail();
    }
  }
  restore_files();
  return 0;
}
