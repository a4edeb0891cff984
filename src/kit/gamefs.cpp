#include "kit/gamefs.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <zlib.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

namespace {
std::string g_root;
std::function<bool(game_fs_op, const std::string&)> g_fault;

bool fault(game_fs_op op, const std::string& path) { return g_fault && g_fault(op, path); }

// The open batch: its files waiting as .tmp, by path, with their names for messages.
struct batch_state {
  int depth = 0;
  std::map<std::string, std::string> pending;
  int on_disk = -1;  // whether its files go to a disk (1) or live in memory (0); -1 not yet known
  std::set<std::string> last_failed;  // paths of the files the last batch could not put in place
};
batch_state g_batch;

bool pending(const std::string& path) { return g_batch.depth > 0 && g_batch.pending.count(path) > 0; }
}  // namespace

void game_fs_set_fault_hook(std::function<bool(game_fs_op, const std::string& path)> hook) {
  g_fault = std::move(hook);
}

void game_set_root(const std::string& dir) { g_root = (dir == ".") ? std::string() : dir; }
const std::string& game_root() { return g_root; }

std::string game_path(const char* relative) {
  if (g_root.empty()) return relative;
  return g_root + "/" + relative;
}

namespace {
// Where a file's present content is: its .tmp while a batch holds it.
std::string file_path(const char* relative) {
  std::string path = game_path(relative);
  if (pending(path)) path += ".tmp";
  return path;
}
}  // namespace

FILE* game_fopen(const char* relative, const char* mode) {
  return std::fopen(file_path(relative).c_str(), mode);
}

uint32_t game_crc32(const void* data, size_t size, uint32_t crc) {
  const Bytef* at = static_cast<const Bytef*>(data);
  uLong sum = crc;
  while (size > 0) {  // zlib takes at most 4 GB a call
    const uInt n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    sum = crc32(sum, at, n);
    at += n;
    size -= n;
  }
  return static_cast<uint32_t>(sum);
}

bool game_file_exists(const char* relative) {
  struct stat st;
  return ::stat(file_path(relative).c_str(), &st) == 0;
}

long long game_file_size(const char* relative) {
  struct stat st;
  if (::stat(file_path(relative).c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool game_make_dirs(const char* relative_dir) {
  std::string path = game_path(relative_dir);
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool game_remove(const char* relative) {
  std::string path = game_path(relative);
  if (pending(path)) {  // the day's version and the old file both go
    bool ok = ::unlink((path + ".tmp").c_str()) == 0;
    g_batch.pending.erase(path);
    return (::unlink(path.c_str()) == 0 || errno == ENOENT) && ok;
  }
  return ::unlink(path.c_str()) == 0;
}

namespace {

// What a listing gives: the files under subfolders too, only the files whose
// path `wanted` accepts (every file when it is empty; the others are not looked
// up), and their sizes, or without them no look-up of a file the folder names
// as regular.
struct list_request {
  bool recursive;
  const std::function<bool(const std::string& path)>& wanted;
  bool sizes;
};

// Lists the folder open as `fd` (closed here) into `out` under the prefix `rel`:
// the names first, then their sizes (a look-up each, in parts side by side for
// a large folder), in the order the folder gives them.
void list_folder(int fd, const std::string& rel, const list_request& how, std::vector<game_tree_file>* out) {
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return;
  }
  struct entry {
    std::string name;
    unsigned char type;
    long long size = -1;  // -1: not a regular file
  };
  std::vector<entry> entries;
  while (const dirent* e = ::readdir(d)) {
    const char* name = e->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
      struct stat ls;
      if (::fstatat(::dirfd(d), name, &ls, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISDIR(ls.st_mode) ? DT_DIR : S_ISLNK(ls.st_mode) ? DT_LNK : S_ISREG(ls.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR ? !how.recursive : how.wanted && !how.wanted(rel + "/" + name)) continue;
    entries.push_back({name, type});
  }
  // a regular file, or a link to one: its size as a look-up through the link gives it
  const int dir_fd = ::dirfd(d);
  game_in_parts(static_cast<int>(entries.size()), 2048, [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      entry& e = entries[static_cast<size_t>(i)];
      if (e.type == DT_DIR) continue;
      struct stat st;
      if (e.type == DT_REG && !how.sizes) e.size = 0;
      else if (::fstatat(dir_fd, e.name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)) e.size = static_cast<long long>(st.st_size);
    }
    return true;
  });
  for (const entry& e : entries) {
    if (e.type == DT_DIR) {
      int sub = ::openat(dir_fd, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (sub >= 0) list_folder(sub, rel + "/" + e.name, how, out);
    } else if (e.size >= 0) {
      out->push_back({rel + "/" + e.name, e.size});
    }
  }
  ::closedir(d);
}

thread_local bool t_part_worker = false;  // a thread of the parts' queue

// Jobs done in the order given by threads of their own, started as first
// needed (making a thread costs a virtual machine 0.1-0.2 ms) and kept.
// Created at first use and never destroyed, so a job still running when the
// program ends meets no destroyed state.
struct job_queue {
  std::mutex m;
  std::condition_variable cv;  // a job given, or one done
  std::deque<std::function<void()>> jobs;
  int running = 0;  // jobs being done
  int threads = 0;

  // Does the next job; the lock is held before and after.
  void run_next(std::unique_lock<std::mutex>& lock) {
    std::function<void()> job = std::move(jobs.front());
    jobs.pop_front();
    ++running;
    lock.unlock();
    job();
    lock.lock();
    --running;
    cv.notify_all();
  }
  // Up to `n` threads, as many as can be had; how many there are. With the lock held.
  int grow(int n, bool parts) {
    while (threads < n) {
      try {
        std::thread([this, parts] {
          t_part_worker = parts;
          std::unique_lock<std::mutex> lock(m);
          for (;;) {
            cv.wait(lock, [&] { return !jobs.empty(); });
            run_next(lock);
          }
        }).detach();
        ++threads;
      } catch (const std::system_error&) {  // no more threads to be had
        break;
      }
    }
    return threads;
  }
};

// Two lanes of one thread each: one releases and deletes, one flushes a day's
// files to disk, so that a day never waits behind the deletion of a year's
// old files. The third queue does the parts of game_in_parts.
job_queue& lane(int k) {
  static job_queue* lanes = new job_queue[3];
  return lanes[k];
}
constexpr int kReleaseLane = 0, kFlushLane = 1, kPartsQueue = 2;

void run_in(job_queue& w, std::function<void()> job) {
  std::unique_lock<std::mutex> lock(w.m);
  if (w.grow(1, false) == 0) {  // no thread to be had: done here
    lock.unlock();
    job();
    return;
  }
  w.jobs.push_back(std::move(job));
  w.cv.notify_all();
}

void wait_for(job_queue& w) {
  std::unique_lock<std::mutex> lock(w.m);
  w.cv.wait(lock, [&] { return w.jobs.empty() && w.running == 0; });
}

}  // namespace

bool game_in_parts(int n, int min_part, const std::function<bool(int from, int to)>& slice) {
  constexpr int kMaxParts = 8;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  const int parts = std::clamp(n / std::max(min_part, 1), 1, std::clamp(cores, 2, kMaxParts));
  if (parts == 1 || t_part_worker) return slice(0, n);  // a part's own work is not split again
  job_queue& q = lane(kPartsQueue);
  std::unique_lock<std::mutex> lock(q.m);
  if (q.grow(parts - 1, true) == 0) {
    lock.unlock();
    return slice(0, n);
  }
  auto bound = [&](int k) { return static_cast<int>(static_cast<long long>(n) * k / parts); };
  char ok[kMaxParts] = {};
  int left = parts - 1;  // parts given to the queue and not yet done
  for (int k = 1; k < parts; ++k)
    q.jobs.push_back([&, k] {
      ok[k] = slice(bound(k), bound(k + 1));
      std::lock_guard<std::mutex> g(q.m);
      --left;
    });
  q.cv.notify_all();
  lock.unlock();
  bool all = slice(0, bound(1));
  // while parts are waiting, this thread takes them on too
  lock.lock();
  while (left > 0) {
    if (q.jobs.empty()) q.cv.wait(lock, [&] { return left == 0 || !q.jobs.empty(); });
    else q.run_next(lock);
  }
  lock.unlock();
  for (int k = 1; k < parts; ++k) all = all && ok[k];
  return all;
}

std::vector<game_tree_file> game_list_files(const char* relative_dir, bool recursive,
                                            const std::function<bool(const std::string& path)>& wanted, bool sizes) {
  std::vector<game_tree_file> out;
  int fd = ::open(game_path(relative_dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) list_folder(fd, relative_dir, {recursive, wanted, sizes}, &out);
  return out;
}

std::vector<game_tree_file> game_list_files(const char* relative_dir, bool recursive) {
  return game_list_files(relative_dir, recursive, {}, true);
}

void game_background(std::function<void()> job) { run_in(lane(kReleaseLane), std::move(job)); }

void game_background_wait() {
  wait_for(lane(kFlushLane));
  wait_for(lane(kReleaseLane));
}

namespace {

bool pread_all(int fd, char* p, size_t n, size_t at) {
  while (n > 0) {
    ssize_t r = ::pread(fd, p, n, static_cast<off_t>(at));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return false;
    p += r;
    at += static_cast<size_t>(r);
    n -= static_cast<size_t>(r);
  }
  return true;
}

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

void sync_parent_dir(const std::string& path) { sync_dir(parent_dir(path)); }

// The steps of the writers, each open to the fault seam.
// A new file, never an existing one opened and cut: a name left over from a
// stop can be a hard link of a live file (a race file and its kept version),
// and cutting it would cut them. A name in the way is unlinked first.
int create_file(const std::string& path) {
  if (fault(GAME_FS_CREATE, path)) return -1;
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags, 0644);
  if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), kFlags, 0644);
  return fd;
}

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

bool write_blocks(int fd, const std::string& path, const game_block* blocks, size_t count) {
  size_t limit = static_cast<size_t>(-1);
  bool failing = fault(GAME_FS_WRITE, path);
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

bool sync_file(int fd, const std::string& path) { return !fault(GAME_FS_SYNC, path) && ::fsync(fd) == 0; }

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

struct replaced_files {
  std::vector<int> fds;
  // Holds the file at `path`, if there is one, before it is replaced.
  void hold(const std::string& path) {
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
  // Hands the held files to the release lane.
  void release() {
    if (fds.empty()) return;
    game_background([fds = std::move(fds)] {
      for (int fd : fds) ::close(fd);
      g_held.fetch_sub(static_cast<int>(fds.size()));
    });
    fds.clear();
  }
  ~replaced_files() { release(); }
};

// Renames `from` over `to`; the file replaced, if any, is left to `replaced`
// to free (or to a holder of its own).
bool rename_file(const std::string& from, const std::string& to, replaced_files* replaced = nullptr) {
  if (fault(GAME_FS_RENAME, to)) return false;
  replaced_files own;
  (replaced ? replaced : &own)->hold(to);
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& path) {
  if (fault(GAME_FS_REMOVE, path)) return false;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// A whole file's bytes; false when it cannot be opened or read.
bool read_bytes(const std::string& path, std::vector<char>* data) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      ok = r == 0;
      break;
    }
    data->insert(data->end(), buf, buf + r);
  }
  ::close(in);
  return ok;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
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

constexpr const char* kRecordHead = "commit";
constexpr const char* kRecordEnd = "end";

}  // namespace

namespace {

bool (*g_replacing_hook)(const char* relative) = nullptr;

// A file of the open batch: written as `path`.tmp and left there; a rewrite
// goes through a second temporary name, so that a failure keeps the earlier
// version of the batch.
// On a disk, a file of the batch starts on its way there as soon as it is
// written (writeback started on the flush lane, no sync and no journal commit
// of its own) while the day goes on: the day's one sync at its end then finds
// the files mostly written. Starting it can wait for the disk's queue, hence
// the lane. An error of that writeback is still reported by the day's sync,
// which is the first to look. In memory there is nothing to start.
void flush_early(int fd) {
  if (g_batch.on_disk < 0) {
    struct statfs fs;
    g_batch.on_disk = ::fstatfs(fd, &fs) == 0 && fs.f_type != TMPFS_MAGIC && fs.f_type != RAMFS_MAGIC;
  }
  if (!g_batch.on_disk) return;
  const int early = ::dup(fd);
  if (early < 0) return;
  run_in(lane(kFlushLane), [early] {
    ::sync_file_range(early, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(early);
  });
}

bool write_batched(const std::string& path, const std::string& relative, const game_block* blocks, size_t count) {
  const std::string tmp = path + ".tmp";
  const bool again = pending(path);
  const std::string out = again ? tmp + ".tmp" : tmp;
  int fd = create_file(out);
  if (fd < 0) return false;
  bool ok = write_blocks(fd, out, blocks, count);
  if (ok) flush_early(fd);
  if (::close(fd) != 0) ok = false;
  if (ok && again) ok = rename_file(out, tmp);
  if (!ok) {
    remove_file(out);
    return false;
  }
  g_batch.pending.emplace(path, relative);
  return true;
}

}  // namespace

void game_set_replacing_hook(bool (*hook)(const char* relative)) { g_replacing_hook = hook; }

bool game_write_atomic(const char* relative, const game_block* blocks, size_t count) {
  // the old version is still in place; it stays when it cannot be kept
  if (g_replacing_hook && !g_replacing_hook(relative)) return false;
  if (g_batch.depth > 0) return write_batched(game_path(relative), relative, blocks, count);
  return write_atomic_path(game_path(relative), blocks, count);
}

bool game_write_atomic_now(const char* relative, const game_block* blocks, size_t count) {
  return write_atomic_path(game_path(relative), blocks, count);
}

bool game_link_or_copy(const char* from, const char* to) {
  const std::string src = game_path(from), dst = game_path(to);
  if (fault(GAME_FS_CREATE, dst)) return false;
  if (::link(src.c_str(), dst.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  std::vector<char> data;
  const int out = read_bytes(src, &data) ? create_file(dst) : -1;
  if (out < 0) return false;
  game_block b{data.data(), data.size()};
  bool ok = write_blocks(out, dst, &b, 1);
  if (::close(out) != 0) ok = false;
  if (!ok) remove_file(dst);
  return ok;
}

void game_batch_begin() { ++g_batch.depth; }

bool game_batch_open() { return g_batch.depth > 0; }

bool game_batch_end(std::vector<std::string>* failed) {
  if (g_batch.depth == 0 || --g_batch.depth > 0) return true;
  std::map<std::string, std::string> files;
  files.swap(g_batch.pending);
  g_batch.on_disk = -1;
  wait_for(lane(kFlushLane));  // every early start made
  // Every .tmp on disk in one pass of each file system the files are on: a
  // sync of each file on its own waited for the disk each time (a thousand
  // small files took seconds, one pass a tenth of a second). Where that pass
  // fails, each file is synced on its own, so that only a failing one is lost.
  std::vector<const std::pair<const std::string, std::string>*> ready;
  std::set<std::string> dirs, not_in_place;
  for (const auto& f : files) {
    if (fault(GAME_FS_SYNC, f.first + ".tmp")) {
      remove_file(f.first + ".tmp");
      not_in_place.insert(f.first);
      if (failed) failed->push_back(f.second);
      continue;
    }
    ready.push_back(&f);
    dirs.insert(parent_dir(f.first));
  }
  const bool each = !sync_devices(dirs);
  bool all = ready.size() == files.size();
  dirs.clear();
  replaced_files replaced;
  for (const auto* f : ready) {
    const std::string& path = f->first;
    const std::string tmp = path + ".tmp";
    bool ok = true;
    if (each) {
      int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
      ok = fd >= 0 && ::fsync(fd) == 0;
      if (fd >= 0 && ::close(fd) != 0) ok = false;
    }
    if (ok) ok = rename_file(tmp, path, &replaced);
    if (ok) {
      dirs.insert(parent_dir(path));
      continue;
    }
    remove_file(tmp);
    all = false;
    not_in_place.insert(path);
    if (failed) failed->push_back(f->second);
  }
  for (const std::string& d : dirs) sync_dir(d);
  g_batch.last_failed.swap(not_in_place);
  return all;
}

bool game_batch_lost(const char* relative) { return g_batch.last_failed.count(game_path(relative)) > 0; }

bool game_append(const char* relative, const game_block* blocks, size_t count, size_t record) {
  std::string path = file_path(relative);
  if (fault(GAME_FS_CREATE, path)) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  off_t start = ::lseek(fd, 0, SEEK_END);
  if (start > 0 && record > 1 && start % static_cast<off_t>(record) != 0) {
    // a part record at the end: the next one starts at a record boundary
    start -= start % static_cast<off_t>(record);
    if (fault(GAME_FS_TRUNCATE, path) || ::ftruncate(fd, start) != 0 || ::lseek(fd, start, SEEK_SET) != start) {
      ::close(fd);
      return false;
    }
  }
  bool ok = start >= 0 && write_blocks(fd, path, blocks, count);
  if (!ok && start >= 0 && !fault(GAME_FS_TRUNCATE, path)) {
    int cut = ::ftruncate(fd, start);
    (void)cut;  // nothing more to be done when even that fails
  }
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool game_sync(const char* relative) {
  std::string path = file_path(relative);
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = sync_file(fd, path);
  return ::close(fd) == 0 && ok;
}

bool game_truncate(const char* relative, long long length) {
  std::string path = file_path(relative);
  return !fault(GAME_FS_TRUNCATE, path) && ::truncate(path.c_str(), static_cast<off_t>(length)) == 0;
}

// ---- scattered fields ------------------------------------------------------------

namespace {
constexpr size_t kFieldWindow = size_t{4} << 20;
}

game_field_reader::game_field_reader(const char* relative) : fd_(::open(file_path(relative).c_str(), O_RDONLY | O_CLOEXEC)) {}

game_field_reader::~game_field_reader() {
  if (fd_ >= 0) ::close(fd_);
}

size_t game_field_reader::read_some(char* p, size_t n, size_t offset) const {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd_, p + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

bool game_field_reader::read_at(void* dst, size_t n, size_t offset) {
  if (fd_ < 0) return false;
  char* out = static_cast<char*>(dst);
  if (n > kFieldWindow / 2) return read_some(out, n, offset) == n;
  if (window_len_ == 0 || offset < window_at_ || offset + n > window_at_ + window_len_) {
    if (!nowait_) return read_some(out, n, offset) == n;
    iovec io{dst, n};
    ssize_t r = ::preadv2(fd_, &io, 1, static_cast<off_t>(offset), RWF_NOWAIT);
    if (r == static_cast<ssize_t>(n)) return true;
    if (r < 0 && errno != EAGAIN) {  // tmpfs, for one, is all cache and has no such read
      nowait_ = false;
      return read_some(out, n, offset) == n;
    }
    window_.resize(kFieldWindow);
    window_at_ = offset - offset % 4096;
    window_len_ = read_some(window_.data(), kFieldWindow, window_at_);
    if (offset + n > window_at_ + window_len_) return false;
  }
  std::memcpy(out, window_.data() + (offset - window_at_), n);
  return true;
}

// ---- several files as one --------------------------------------------------------

game_commit::~game_commit() { abandon(); }

// The files go through the page cache and are synced together at the commit.
// They were once written around the cache (direct writes), against the cost
// of fresh cache pages on a virtual machine; measured again on a disk of such
// a machine, the save took 1.7 to 2.2 s that way and 0.95 to 1.03 s through
// the cache, against 1.05 to 1.6 s for a plain write and sync of its bytes.
bool game_commit::add(const char* relative, const game_block* blocks, size_t count) {
  std::string tmp = game_path(relative) + ".tmp";
  int fd = create_file(tmp);
  bool ok = fd >= 0 && write_blocks(fd, tmp, blocks, count);
  if (ok) {
    // Synced in commit(), all at the end: starting each file's writeback here
    // (sync_file_range) blocked the writer and cost more than it saved.
    files_.push_back(relative);
    fds_.push_back(fd);
    return true;
  }
  if (fd >= 0) ::close(fd);
  remove_file(tmp);
  failed_ = relative;
  return false;
}

void game_commit::abandon() {
  for (int fd : fds_)
    if (fd >= 0) ::close(fd);
  fds_.clear();
  for (const std::string& f : files_) remove_file(game_path(f.c_str()) + ".tmp");
  files_.clear();
}

game_commit::result game_commit::commit() {
  // every .tmp on disk in one pass of each file system (or, where that fails,
  // each file on its own), then each folder once
  std::set<std::string> dirs;
  for (const std::string& f : files_) dirs.insert(parent_dir(game_path(f.c_str())));
  bool ok = true;
  for (size_t i = 0; ok && i < files_.size(); ++i)
    if (fault(GAME_FS_SYNC, game_path(files_[i].c_str()) + ".tmp")) {
      ok = false;
      failed_ = files_[i];
    }
  const bool each = ok && !sync_devices(dirs);
  for (size_t i = 0; i < fds_.size(); ++i) {
    if (ok && each && ::fsync(fds_[i]) != 0) {
      ok = false;
      failed_ = files_[i];
    }
    if (::close(fds_[i]) != 0 && ok) {
      ok = false;
      failed_ = files_[i];
    }
    fds_[i] = -1;
  }
  fds_.clear();
  for (const std::string& d : dirs)
    if (ok && !sync_dir(d)) {
      ok = false;
      failed_ = d;
    }
  // the record: from here on the new files are the save
  std::string text = std::string(kRecordHead) + "\n";
  for (const std::string& f : files_) text += f + "\n";
  text += std::string(kRecordEnd) + "\n";
  game_block rb{text.data(), text.size()};
  if (ok && !write_atomic_path(game_path(record_.c_str()), &rb, 1)) {
    ok = false;
    failed_ = record_;
  }
  if (!ok) {
    abandon();
    return NOT_COMMITTED;
  }
  replaced_files old;  // closed in the background: a year's old save takes a good part of a second to free
  bool renamed = true;
  for (const std::string& f : files_) {
    std::string path = game_path(f.c_str());
    if (!rename_file(path + ".tmp", path, &old) && renamed) {
      renamed = false;
      failed_ = f;
    }
  }
  old.release();
  for (const std::string& d : dirs) sync_dir(d);
  files_.clear();
  if (!renamed) return PENDING;
  remove_file(game_path(record_.c_str()));
  return COMMITTED;
}

bool game_commit_recover(const char* record_relative, const std::vector<std::string>& files) {
  std::string record = game_path(record_relative);
  if (exists(record)) {
    // the record names only files of the list, between its head and end lines
    std::vector<std::string> listed;
    bool valid = false;
    if (FILE* f = std::fopen(record.c_str(), "rb")) {
      char line[1024];
      bool head = false;
      while (std::fgets(line, sizeof line, f)) {
        std::string s(line);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        if (!head) {
          head = s == kRecordHead;
          if (!head) break;
        } else if (s == kRecordEnd) {
          valid = true;
          break;
        } else {
          bool known = false;
          for (const std::string& k : files) known = known || k == s;
          if (!known) break;
          listed.push_back(s);
        }
      }
      std::fclose(f);
    }
    if (valid) {
      bool ok = true;
      std::set<std::string> dirs;
      for (const std::string& l : listed) {
        std::string path = game_path(l.c_str());
        dirs.insert(parent_dir(path));
        if (exists(path + ".tmp") && !rename_file(path + ".tmp", path)) ok = false;
      }
      for (const std::string& d : dirs) sync_dir(d);
      if (!ok) return false;
    }
    if (!remove_file(record)) return false;
  }
  // leftovers that cannot be removed are in no one's way: a later write of
  // that .tmp fails on its own
  for (const std::string& f : files) {
    std::string tmp = game_path(f.c_str()) + ".tmp";
    if (exists(tmp)) remove_file(tmp);
  }
  std::string record_tmp = record + ".tmp";
  if (exists(record_tmp)) remove_file(record_tmp);
  return true;
}

bool game_read_exact(const char* relative, const game_block* blocks, size_t count) {
  std::string path = file_path(relative);
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += blocks[i].size;
  bool ok = ::fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) == total;
  // In pieces of at most 16 MiB, read side by side: copying from the page
  // cache is the most of it, and one core copies a save's files at a third of
  // the speed several do.
  struct piece {
    char* p;
    size_t n, at;
  };
  std::vector<piece> pieces;
  constexpr size_t kPiece = 16u << 20;
  for (size_t i = 0, at = 0; ok && i < count; at += blocks[i].size, ++i)
    for (size_t done = 0; done < blocks[i].size; done += kPiece)
      pieces.push_back({static_cast<char*>(blocks[i].data) + done, std::min(kPiece, blocks[i].size - done), at + done});
  ok = ok && game_in_parts(static_cast<int>(pieces.size()), 4, [&](int from, int to) {
    for (int k = from; k < to; ++k) {
      const piece& c = pieces[static_cast<size_t>(k)];
      if (!pread_all(fd, c.p, c.n, c.at)) return false;
    }
    return true;
  });
  ::close(fd);
  return ok;
}

bool game_copy_file(const char* from, const char* to) {
  std::vector<char> data;
  if (!read_bytes(file_path(from), &data)) return false;
  game_block b{data.data(), data.size()};
  return game_write_atomic(to, &b, 1);
}
