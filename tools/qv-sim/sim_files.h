// The game folder of a simulated run, seen from outside the game: preparing
// it, listing its files, checksums, the sequential-write reference and the
// process's own counters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The mark that tells a folder made by qv-sim; a folder holding anything
// else is never emptied.
constexpr const char* SIM_MARK_FILE = ".qv-sim";
// The sequential-write reference's copy and its temporary name (never part of a listing).
constexpr const char* SIM_SEQ_FILE = ".qv-sim-seq";
constexpr const char* SIM_SEQ_TMP = ".qv-sim-seq.tmp";

// Makes `dir` a fresh game folder holding a copy of the shipped `gamedata`
// folder. `dir` may be missing, empty or a previous qv-sim folder (emptied
// first); anything else is refused. False with the reason in `error`.
bool sim_prepare_folder(const std::string& dir, const std::string& gamedata, std::string& error);

struct sim_file {
  std::string path;  // relative to the folder, '/'-separated
  uint64_t size = 0;
  uint64_t inode = 0;
  int64_t mtime_ns = 0;
};
// Every regular file under `dir` sorted by path, without qv-sim's own files.
std::vector<sim_file> sim_list_files(const std::string& dir);
// Files of `after` that are new or differ from `before` in size, time or inode.
int sim_changed_files(const std::vector<sim_file>& before, const std::vector<sim_file>& after);

// "crc32 size path" lines of every file, sorted by path: two folders hold the
// same bytes exactly when their lists are equal.
std::string sim_checksum_list(const std::string& dir);

// Seconds to write `bytes` bytes in large blocks to a temporary file in `dir`,
// flush it to disk and rename it over the previous copy (made untimed when
// there is none yet). Negative on failure.
double sim_sequential_write_seconds(const std::string& dir, uint64_t bytes);
// Seconds to write `bytes` bytes in large blocks to a new file in `dir` and
// flush it to disk; the file is then removed (untimed), so that nothing of it
// stays to weigh on what is measured next. Negative on failure.
double sim_plain_write_seconds(const std::string& dir, uint64_t bytes);
// Removes the reference's copy.
void sim_sequential_write_clear(const std::string& dir);

// Process counters.
double sim_wall_seconds();
double sim_cpu_seconds();
int64_t sim_bytes_written();  // wchar of /proc/self/io; -1 when unavailable
int64_t sim_peak_rss_kb();
