// The writers' steps, each open to the fault seam: creating, writing, syncing,
// renaming and removing a file, syncing folders and file systems, holding the
// files a rename replaces for the release lane, and the atomic write of one
// file. The single-file writes, the batch and the commit are made of them.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "kit/gamefs.h"
#include "kit/gamefs_internal.h"

namespace {
std::function<bool(game_fs_op, const std::string&)> g_fault;
}  // namespace

void game_fs_set_fault_hook(std::function<bool(game_fs_op, const std::string& path)> hook) {
  g_fault = std::move(hook);
}

namespace {
std::function<bool(const std::string&)> g_lane_hook;
}  // namespace

void game_fs_set_lane_hook(std::function<bool(const std::string& path)> hook) { g_lane_hook = std::move(hook); }

namespace gamefs_detail {
const std::function<bool(const std::string&)>& lane_hook() { return g_lane_hook; }
}  // namespace gamefs_detail

namespace gamefs_detail {

bool fault(game_fs_op op, const std::string& path) { return g_fault && g_fault(op, path); }

bool fault_hook_set() { return static_cast<bool>(g_fault); }

std::string parent_dir(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool sync_dir(const std::string& dir) {
  if (fault(GAME_FS_SYNC, dir)) return false;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

namespace {
void sync_parent_dir(const std::string& path) { sync_dir(parent_dir(path)); }
}  // namespace

// The steps of the writers, each open to the fault seam.
// A new file, never an existing one opened and cut: a name left over from a
// stop can be a hard link of a live file (a race file and its kept version),
// and cutting it would cut them. A name in the way is unlinked first.
int create_file(const std::string& path) {
  if (fault(GAME_FS_CREATE, path)) return -1;
  return open_new(path);
}

int open_new(const std::string& path) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags, 0644);
  if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), kFlags, 0644);
  return fd;
}

namespace {
// Writes a run of blocks with as few calls as the system allows: a file made
// of thousands of records (a relay's snapshot of its field) is one gathered
// write, not one call per record.
bool write_gathered(int fd, const game_block* blocks, size_t count) {
  constexpr size_t kMaxVectors = 512;
  constexpr size_t kMaxBytes = size_t{1} << 30;
  iovec v[kMaxVectors];
  size_t i = 0, at = 0;  // block i, byte `at` of it
  while (i < count) {
    size_t n = 0, bytes = 0;
    for (size_t k = i; k < count && n < kMaxVectors && bytes < kMaxBytes; ++k) {
      const size_t from = k == i ? at : 0;
      const size_t len = std::min(blocks[k].size - from, kMaxBytes - bytes);
      if (len == 0) continue;
      v[n].iov_base = static_cast<char*>(blocks[k].data) + from;
      v[n].iov_len = len;
      ++n;
      bytes += len;
    }
    if (n == 0) return true;
    ssize_t w = ::writev(fd, v, static_cast<int>(n));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    // step past what was written
    size_t left = static_cast<size_t>(w);
    while (i < count && left >= blocks[i].size - at) {
      left -= blocks[i].size - at;
      ++i;
      at = 0;
    }
    at += left;
  }
  return true;
}
}  // namespace

bool write_blocks(int fd, const std::string& path, const game_block* blocks, size_t count) {
  return write_blocks_or_half(fd, blocks, count, fault(GAME_FS_WRITE, path));
}

bool write_blocks_or_half(int fd, const game_block* blocks, size_t count, bool failing) {
  size_t limit = static_cast<size_t>(-1);
  if (failing) {  // a write that stops half-way
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) total += blocks[i].size;
    limit = total / 2;
  }
  bool hole = false;
  std::vector<game_block> run;  // blocks with data since the last hole
  auto flush = [&] {
    bool ok = run.empty() || write_gathered(fd, run.data(), run.size());
    run.clear();
    return ok;
  };
  for (size_t i = 0; i < count && limit > 0; ++i) {
    size_t n = blocks[i].size < limit ? blocks[i].size : limit;
    if (blocks[i].data == nullptr) {  // zeros: left as a hole
      if (!flush()) return false;
      if (::lseek(fd, static_cast<off_t>(n), SEEK_CUR) < 0) return false;
      hole = true;
    } else {
      run.push_back({blocks[i].data, n});
    }
    limit -= n;
  }
  if (!flush()) return false;
  if (hole) {  // a hole at the end still counts in the file's length
    off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd, end) != 0) return false;
  }
  return !failing;
}

// The file's pages are given back to the system before a new version replaces
// it (its bytes stay on disk; only clean pages go, a dirty one is left to its
// writeback): the new version then takes pages just freed. Fresh pages cost
// far more on a virtual machine that hands free memory back to its host (a
// fault to the host on each first touch): on this machine's disk, with the
// old versions of a year's race files and save left in the cache, the save
// alone took 1.3 s against 0.13 s.
void drop_cached(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

bool sync_file(int fd, const std::string& path) { return !fault(GAME_FS_SYNC, path) && ::fsync(fd) == 0; }

namespace {
// The files a run of renames replaced, held open until the release lane closes
// them. The last close of a replaced file frees its blocks: on a disk mounted
// to discard freed blocks, that waits for the device (0.3-0.5 ms a file here),
// and in memory it returns the file's pages. Some hundred files are held at
// most (a quarter of the descriptors the program may have): past that a
// rename frees the file it replaces itself, so that the holding never takes
// the descriptors the game's own files need.
std::atomic<int> g_held{0};

int held_max() {
  static const int most = [] {
    struct rlimit r;
    const long long limit = ::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur != RLIM_INFINITY
                                ? static_cast<long long>(r.rlim_cur)
                                : 1024;
    return static_cast<int>(std::clamp(limit / 4, 0LL, 256LL));
  }();
  return most;
}
}  // namespace

void replaced_files::hold(const std::string& path) {
  if (g_held.fetch_add(1) >= held_max()) {
    g_held.fetch_sub(1);
    return;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    g_held.fetch_sub(1);
    return;
  }
  fds.push_back(fd);
  if (fds.size() >= 32) release();
}

void replaced_files::release() {
  if (fds.empty()) return;
  game_background([fds = std::move(fds)] {
    for (int fd : fds) ::close(fd);
    g_held.fetch_sub(static_cast<int>(fds.size()));
  });
  fds.clear();
}

replaced_files::~replaced_files() { release(); }

// Renames `from` over `to`; the file replaced, if any, is left to `replaced`
// to free (or to a holder of its own).
bool rename_file(const std::string& from, const std::string& to, replaced_files* replaced) {
  if (fault(GAME_FS_RENAME, to)) return false;
  replaced_files own;
  (replaced ? replaced : &own)->hold(to);
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& path) {
  if (fault(GAME_FS_REMOVE, path)) return false;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Puts on disk what was written to the file systems the folders `dirs` are
// on, in one pass of each (the device's cache flushed once, where a sync of
// each file flushed it each time); false when a pass cannot be made or fails,
// and the caller then syncs each of its files on its own.
bool sync_devices(const std::set<std::string>& dirs) {
  bool all = true;
  std::set<dev_t> devices;
  for (const std::string& d : dirs) {
    int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      all = false;
    } else if (devices.insert(st.st_dev).second && ::syncfs(fd) != 0) {
      all = false;
    }
    if (fd >= 0) ::close(fd);
  }
  return all;
}

// Writes a whole file as `path`.tmp, syncs it and renames it over `path`.
bool write_atomic_path(const std::string& path, const game_block* blocks, size_t count) {
  std::string tmp = path + ".tmp";
  int fd = create_file(tmp);
  if (fd < 0) return false;
  bool ok = write_blocks(fd, tmp, blocks, count);
  if (ok) ok = sync_file(fd, tmp);
  if (::close(fd) != 0) ok = false;
  if (ok) ok = rename_file(tmp, path);
  if (!ok) {
    remove_file(tmp);
    return false;
  }
  sync_parent_dir(path);
  return true;
}

}  // namespace gamefs_detail
