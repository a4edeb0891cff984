/*
 * Manages the simulator's game folder and measures its run. sim_prepare_folder makes or empties a
 * folder carrying the simulator's marker and copies the shipped data into it; sim_list_files
 * snapshots each regular file with size, inode and nanosecond modification time, sorted by path;
 * sim_changed_files and sim_checksum_list compare or fingerprint such snapshots. The write timers
 * time a patterned file written with fsync, using helper file names that listings leave out. The
 * rest read the monotonic and CPU clocks, bytes written from /proc/self/io and peak resident
 * memory.
 */
#include "sim_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// The marker and the two timing files belong to the simulator, so listings leave them out and they
// never count as game files.
bool own_file(const std::string& rel) { return rel == SIM_MARK_FILE || rel == SIM_SEQ_FILE || rel == SIM_SEQ_TMP; }

}  // namespace

bool sim_prepare_folder(const std::string& dir, const std::string& gamedata, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(fs::path(gamedata) / "data" / "name", ec)) {
    error = "no shipped game data in " + gamedata + " (data/name is missing)";
    return false;
  }
  if (fs::exists(dir, ec)) {
    if (!fs::is_directory(dir, ec)) {
      error = dir + " exists and is not a folder";
      return false;
    }
    bool empty = fs::directory_iterator(dir, ec) == fs::directory_iterator();
    if (ec) {
      error = "cannot read " + dir + ": " + ec.message();
      return false;
    }
    if (!empty) {
      // A non-empty folder is wiped only when it carries the marker this function writes, so a
      // folder the simulator did not make is left alone.
      if (!fs::is_regular_file(fs::path(dir) / SIM_MARK_FILE, ec)) {
        error = dir + " holds files that qv-sim did not make; choose an empty or new folder";
        return false;
      }
      for (const auto& entry : fs::directory_iterator(dir, ec)) {
        fs::remove_all(entry.path(), ec);
        if (ec) {
          error = "cannot empty " + dir + ": " + ec.message();
          return false;
        }
      }
    }
  } else if (!fs::create_directories(dir, ec)) {
    error = "cannot create " + dir + ": " + ec.message();
    return false;
  }
  {
    // The marker is written before the copy, so a folder left half-filled by a failed copy can
    // still be emptied by a later run.
    std::ofstream mark(fs::path(dir) / SIM_MARK_FILE);
    mark << "game folder made by qv-sim; qv-sim may empty it\n";
    if (!mark) {
      error = "cannot write in " + dir;
      return false;
    }
  }
  for (const auto& entry : fs::directory_iterator(gamedata, ec)) {
    fs::copy(entry.path(), fs::path(dir) / entry.path().filename(), fs::copy_options::recursive, ec);
    if (ec) {
      error = "cannot copy " + entry.path().string() + " into " + dir + ": " + ec.message();
      return false;
    }
  }
  // A failure to open gamedata gives an empty loop with ec set, which is caught here.
  if (ec) {
    error = "cannot read " + gamedata + ": " + ec.message();
    return false;
  }
  return true;
}

std::vector<sim_file> sim_list_files(const std::string& dir) {
  std::vector<sim_file> files;
  std::error_code ec;
  fs::path root(dir);
  // increment(ec) instead of ++ makes an unreadable entry end the walk through the loop condition
  // rather than throw.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string rel = it->path().lexically_relative(root).generic_string();
    if (own_file(rel)) continue;
    struct stat st;
    // stat supplies the inode and nanosecond mtime; a file removed since the walk saw it is
    // skipped.
    if (::stat(it->path().c_str(), &st) != 0) continue;
    sim_file f;
    f.path = std::move(rel);
    f.size = static_cast<uint64_t>(st.st_size);
    f.inode = static_cast<uint64_t>(st.st_ino);
    f.mtime_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    files.push_back(std::move(f));
  }
  std::sort(files.begin(), files.end(), [](const sim_file& a, const sim_file& b) { return a.path < b.path; });
  return files;
}

// Counts files of `after` that are new or differ in size, mtime or inode; files only in `before`
// are not counted.
int sim_changed_files(const std::vector<sim_file>& before, const std::vector<sim_file>& after) {
  std::unordered_map<std::string, const sim_file*> old;
  old.reserve(before.size());
  for (const sim_file& f : before) old.emplace(f.path, &f);
  int changed = 0;
  for (const sim_file& f : after) {
    auto it = old.find(f.path);
    if (it == old.end() || it->second->size != f.size || it->second->mtime_ns != f.mtime_ns ||
        it->second->inode != f.inode)
      ++changed;
  }
  return changed;
}

std::string sim_checksum_list(const std::string& dir) {
  std::string out;
  std::vector<unsigned char> buf(1 << 20);
  for (const sim_file& f : sim_list_files(dir)) {
    // CRC-32 computed in 1 MiB reads; an unreadable file is listed with its size from the listing
    // instead of a checksum.
    uLong crc = crc32(0L, Z_NULL, 0);
    int fd = ::open((fs::path(dir) / f.path).c_str(), O_RDONLY);
    uint64_t total = 0;
    bool ok = fd >= 0;
    while (ok) {
      ssize_t n = ::read(fd, buf.data(), buf.size());
      if (n < 0) ok = false;
      if (n <= 0) break;
      crc = crc32(crc, buf.data(), static_cast<uInt>(n));
      total += static_cast<uint64_t>(n);
    }
    if (fd >= 0) ::close(fd);
    char line[64];
    if (ok) std::snprintf(line, sizeof line, "%08lx %12" PRIu64 " ", static_cast<unsigned long>(crc), total);
    else std::snprintf(line, sizeof line, "unreadable %12" PRIu64 " ", f.size);
    out += line;
    out += f.path;
    out += '\n';
  }
  return out;
}

namespace {

// Writes `bytes` of a fixed pattern to a new file `path` and syncs it.
bool write_pattern(const std::string& path, uint64_t bytes) {
  std::vector<char> block(1 << 20);
  // The block is filled once and reused for every write.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + 7);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  // A short write only lowers `left`; a zero or failed write stops the loop.
  for (uint64_t left = bytes; ok && left > 0;) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
    ssize_t w = ::write(fd, block.data(), n);
    if (w <= 0) ok = false;
    else left -= static_cast<uint64_t>(w);
  }
  // fsync makes the measured time include reaching storage, not only the page cache.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  return ok;
}

}  // namespace

double sim_sequential_write_seconds(const std::string& dir, uint64_t bytes) {
  // The game rewrites its files over their previous copies: the reference
  // does the same (write, sync, rename over the old copy, whose blocks are
  // then released). The first year has no copy yet: one is made untimed.
  const std::string copy = (fs::path(dir) / SIM_SEQ_FILE).string();
  const std::string tmp = (fs::path(dir) / SIM_SEQ_TMP).string();
  struct stat st;
  // The untimed copy is made only when stat fails, as before the first timed write.
  if (::stat(copy.c_str(), &st) != 0 && !write_pattern(copy, bytes)) return -1;
  double start = sim_wall_seconds();
  // The timed span covers write, sync and the rename over the old copy; on failure the temporary
  // file is removed.
  bool ok = write_pattern(tmp, bytes) && ::rename(tmp.c_str(), copy.c_str()) == 0;
  double seconds = sim_wall_seconds() - start;
  if (!ok) ::unlink(tmp.c_str());
  return ok ? seconds : -1;
}

// Times writing a fresh file with no rename, then removes it.
double sim_plain_write_seconds(const std::string& dir, uint64_t bytes) {
  const std::string tmp = (fs::path(dir) / SIM_SEQ_TMP).string();
  double start = sim_wall_seconds();
  bool ok = write_pattern(tmp, bytes);
  double seconds = sim_wall_seconds() - start;
  ::unlink(tmp.c_str());
  return ok ? seconds : -1;
}

void sim_sequential_write_clear(const std::string& dir) {
  ::unlink((fs::path(dir) / SIM_SEQ_FILE).c_str());
  ::unlink((fs::path(dir) / SIM_SEQ_TMP).c_str());
}

double sim_wall_seconds() {
  timespec ts;
  // The monotonic clock is unaffected by wall-clock changes, so differences of two readings are
  // real elapsed time.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double sim_cpu_seconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

int64_t sim_bytes_written() {
  FILE* f = std::fopen("/proc/self/io", "r");
  if (!f) return -1;
  char line[128];
  int64_t value = -1;
  while (std::fgets(line, sizeof line, f)) {
    long long v;
    // wchar counts bytes the process passed to write calls, whether or not they reached the disk;
    // -1 means the line was not found.
    if (std::sscanf(line, "wchar: %lld", &v) == 1) {
      value = v;
      break;
    }
  }
  std::fclose(f);
  return value;
}

int64_t sim_peak_rss_kb() {
  rusage ru;
  if (getrusage(RUSAGE_SELF, &ru) != 0) return -1;
  // On Linux ru_maxrss is reported in kilobytes.
  return ru.ru_maxrss;
}
