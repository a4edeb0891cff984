// Writes of single files and the day's batch: the atomic write (its .tmp left
// for the batch's end while a batch is open), links and copies, appends, cuts,
// syncs and removes, and the batch that syncs and renames a day's files
// together.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/gamefs.h"
#include "kit/gamefs_internal.h"

using namespace gamefs_detail;

namespace {
// A file handed to a writer lane: its bytes (a copy the lane owns), where they
// go, and how the write ended.
struct lane_write {
  std::string path;  // the file the batch replaces
  std::string out;   // the file written: its .tmp, or a second temporary name for a rewrite
  bool again = false;  // a rewrite: `out` is renamed over the .tmp once written
  bool flush = false;  // a disk: the old version's pages given back first, the writeback started once written
  int lane = 0;
  std::vector<game_block> blocks;  // into `copy`; holes as they were given
  lane_buffer copy;
  std::function<bool(const std::string&)> hook;
  std::shared_ptr<lane_write> before;  // the file's earlier write of the batch, while not yet seen done
  std::atomic<bool> done{false};
  bool ok = false;  // set before `done`
};

// A file of the open batch: its name for messages and its last write still on
// a lane (none once seen done: the .tmp holds the batch's version).
struct pending_file {
  std::string relative;
  std::shared_ptr<lane_write> job;
};

// A write a lane could not make, as seen by the game: the file, and the
// temporary file it left.
struct lane_failure {
  std::string path, relative, leftover;
};

// The open batch: its files waiting as .tmp, by path, with their names for messages.
struct batch_state {
  int depth = 0;
  std::map<std::string, pending_file> pending;
  std::vector<lane_failure> lane_failed;
  int on_disk = -1;  // whether its files go to a disk (1) or live in memory (0); -1 not yet known
  std::set<std::string> last_failed;  // paths of the files the last batch could not put in place
};
batch_state g_batch;

// Waits for the file's writes on the lanes. A write a lane could not make is
// noted (named at the batch's end); the file's last version that was made
// stands, the one before the batch's writes if none was. Gives the next entry.
std::map<std::string, pending_file>::iterator settle(std::map<std::string, pending_file>::iterator it) {
  std::vector<std::shared_ptr<lane_write>> chain;  // newest first
  for (std::shared_ptr<lane_write> j = it->second.job; j; j = j->before) chain.push_back(j);
  if (chain.empty()) return std::next(it);
  it->second.job = nullptr;
  bool made = chain.back()->again;  // a version of the batch before these
  for (auto j = chain.rbegin(); j != chain.rend(); ++j) {
    wait_until(writer_lane((*j)->lane), (*j)->done);
    if ((*j)->ok) made = true;
    else g_batch.lane_failed.push_back({it->first, it->second.relative, (*j)->out});
    (*j)->before = nullptr;
  }
  return made ? std::next(it) : g_batch.pending.erase(it);
}

// Starting the writeback can wait for the disk's queue, hence the flush lane:
// a writer lane that waited there would hold up the next files, and with them
// the game once the copies reach their bound.
void flush_early(int fd) {
  const int early = ::dup(fd);
  if (early < 0) return;
  run_in(lane(kFlushLane), [early] {
    ::sync_file_range(early, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(early);
  });
}

void run_lane_write(lane_write& j) {
  const bool stop = j.hook && j.hook(j.out);
  if (j.flush) drop_cached(j.path);
  const int fd = open_new(j.out);
  bool ok = fd >= 0 && write_blocks_or_half(fd, j.blocks.data(), j.blocks.size(), stop);
  if (ok && j.flush) flush_early(fd);
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok && j.again) ok = ::rename(j.out.c_str(), (j.path + ".tmp").c_str()) == 0;
  // a failed write is left as it stands: the batch's end removes it
  j.blocks.clear();
  give_back(std::move(j.copy));
  j.hook = nullptr;
  j.ok = ok;
  j.done.store(true, std::memory_order_release);
}
}  // namespace

namespace gamefs_detail {
bool pending(const std::string& path) {
  if (g_batch.depth == 0) return false;
  auto it = g_batch.pending.find(path);
  if (it == g_batch.pending.end()) return false;
  settle(it);
  return g_batch.pending.count(path) > 0;
}
}  // namespace gamefs_detail

namespace {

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

bool (*g_replacing_hook)(const char* relative) = nullptr;

// On a disk, the version a file of the batch replaces first gives back its
// cached pages (see drop_cached), and the file starts on its way to the disk
// as soon as it is written (writeback started, no sync and no journal commit
// of its own) while the day goes on: the day's one sync at its end then finds
// the files mostly written. An error of that writeback is still reported by
// the day's sync, which is the first to look. In memory there is nothing to
// give back or start.
bool batch_on_disk(const std::string& path) {
  if (g_batch.on_disk < 0) {
    struct statfs fs;
    g_batch.on_disk = ::statfs(parent_dir(path).c_str(), &fs) == 0 && fs.f_type != TMPFS_MAGIC &&
                      fs.f_type != RAMFS_MAGIC;
  }
  return g_batch.on_disk == 1;
}

// A file of the open batch: written as `path`.tmp and left there; a rewrite
// goes through a second temporary name, so that a failure keeps the earlier
// version of the batch. The fault seam is asked here, in the game's order; a
// write it fails is made here as it fails, the others on a writer lane when
// there are lanes.
bool write_batched(const std::string& path, const std::string& relative, const game_block* blocks, size_t count) {
  auto it = g_batch.pending.find(path);
  const bool again = it != g_batch.pending.end();
  const std::string tmp = path + ".tmp";
  const std::string out = again ? tmp + ".tmp" : tmp;
  if (fault(GAME_FS_CREATE, out)) return false;
  const bool half = fault(GAME_FS_WRITE, out);
  const bool unrenamed = !half && again && fault(GAME_FS_RENAME, tmp);
  const bool flush = batch_on_disk(path);
  const int lanes = writer_lanes();
  if (lanes > 0 && !half && !unrenamed) {
    auto j = std::make_shared<lane_write>();
    j->path = path;
    j->out = out;
    j->again = again;
    j->flush = flush;
    j->lane = static_cast<int>(std::hash<std::string>{}(path) % static_cast<size_t>(lanes));
    j->hook = lane_hook();
    if (again) j->before = it->second.job;
    size_t bytes = 0;
    for (size_t i = 0; i < count; ++i)
      if (blocks[i].data) bytes += blocks[i].size;
    j->copy = take_buffer(bytes);
    j->blocks.reserve(count);
    char* at = j->copy.data.get();
    for (size_t i = 0; i < count; ++i) {
      if (!blocks[i].data) {
        j->blocks.push_back(blocks[i]);
        continue;
      }
      std::memcpy(at, blocks[i].data, blocks[i].size);
      j->blocks.push_back({at, blocks[i].size});
      at += blocks[i].size;
    }
    run_in(writer_lane(j->lane), [j] { run_lane_write(*j); });
    if (again) it->second.job = std::move(j);
    else g_batch.pending.emplace(path, pending_file{relative, std::move(j)});
    return true;
  }
  if (again) settle(it);  // its earlier write done first
  if (flush) drop_cached(path);
  const int fd = open_new(out);
  if (fd < 0) return false;
  bool ok = write_blocks_or_half(fd, blocks, count, half);
  if (ok && flush) flush_early(fd);
  if (::close(fd) != 0) ok = false;
  if (ok && again) ok = !unrenamed && ::rename(out.c_str(), tmp.c_str()) == 0;
  if (!ok) {
    remove_file(out);
    return false;
  }
  g_batch.pending[path] = pending_file{relative, nullptr};
  return true;
}

}  // namespace

bool game_remove(const char* relative) {
  std::string path = game_path(relative);
  if (pending(path)) {  // the day's version and the old file both go
    bool ok = ::unlink((path + ".tmp").c_str()) == 0;
    g_batch.pending.erase(path);
    return (::unlink(path.c_str()) == 0 || errno == ENOENT) && ok;
  }
  return ::unlink(path.c_str()) == 0;
}

void game_set_replacing_hook(bool (*hook)(const char* relative)) { g_replacing_hook = hook; }

bool game_write_atomic(const char* relative, const game_block* blocks, size_t count) {
  // the old version is still in place; it stays when it cannot be kept
  if (g_replacing_hook && !g_replacing_hook(relative)) return false;
  if (g_batch.depth > 0) return write_batched(game_path(relative), relative, blocks, count);
  return write_atomic_path(game_path(relative), blocks, count);
}

bool game_write_atomic_now(const char* relative, const game_block* blocks, size_t count) {
  const std::string path = game_path(relative);
  pending(path);  // nothing of the batch still writing beside it
  return write_atomic_path(path, blocks, count);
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

bool game_rename(const char* from, const char* to) { return rename_file(game_path(from), game_path(to)); }

void game_batch_begin() { ++g_batch.depth; }

bool game_batch_open() { return g_batch.depth > 0; }

bool game_batch_end(std::vector<std::string>* failed) {
  if (g_batch.depth == 0 || --g_batch.depth > 0) return true;
  drain_writer_lanes();
  for (auto it = g_batch.pending.begin(); it != g_batch.pending.end();) it = settle(it);
  std::map<std::string, pending_file> files;
  files.swap(g_batch.pending);
  std::vector<lane_failure> lane_failed;
  lane_failed.swap(g_batch.lane_failed);
  g_batch.on_disk = -1;
  wait_for(lane(kFlushLane));  // every early start made
  std::set<std::string> dirs, not_in_place;
  // Writes the lanes could not make: each file named once, its leftover
  // removed, and the file not put in place unless an earlier or later version
  // of the batch stands.
  std::sort(lane_failed.begin(), lane_failed.end(),
            [](const lane_failure& a, const lane_failure& b) { return a.path < b.path; });
  for (size_t i = 0; i < lane_failed.size(); ++i) {
    const lane_failure& f = lane_failed[i];
    const bool stands = files.count(f.path) > 0;
    if (!(stands && f.leftover == f.path + ".tmp")) remove_file(f.leftover);
    if (i > 0 && lane_failed[i - 1].path == f.path) continue;
    if (!stands) not_in_place.insert(f.path);
    if (failed) failed->push_back(f.relative);
  }
  // Every .tmp on disk in one pass of each file system the files are on: a
  // sync of each file on its own waited for the disk each time (a thousand
  // small files took seconds, one pass a tenth of a second). Where that pass
  // fails, each file is synced on its own, so that only a failing one is lost.
  std::vector<const std::pair<const std::string, pending_file>*> ready;
  for (const auto& f : files) {
    if (fault(GAME_FS_SYNC, f.first + ".tmp")) {
      remove_file(f.first + ".tmp");
      not_in_place.insert(f.first);
      if (failed) failed->push_back(f.second.relative);
      continue;
    }
    ready.push_back(&f);
    dirs.insert(parent_dir(f.first));
  }
  const bool each = !sync_devices(dirs);
  bool all = ready.size() == files.size() && lane_failed.empty();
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
    if (failed) failed->push_back(f->second.relative);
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

bool game_copy_file(const char* from, const char* to) {
  std::vector<char> data;
  if (!read_bytes(file_path(from), &data)) return false;
  game_block b{data.data(), data.size()};
  return game_write_atomic(to, &b, 1);
}
