// Writes of single files and the day's batch: the atomic write (its .tmp left
// for the batch's end while a batch is open), links and copies, appends, cuts,
// syncs and removes, and the batch that syncs and renames a day's files
// together.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/gamefs.h"
#include "kit/gamefs_internal.h"

using namespace gamefs_detail;

namespace {
// The open batch: its files waiting as .tmp, by path, with their names for messages.
struct batch_state {
  int depth = 0;
  std::map<std::string, std::string> pending;
  int on_disk = -1;  // whether its files go to a disk (1) or live in memory (0); -1 not yet known
  std::set<std::string> last_failed;  // paths of the files the last batch could not put in place
};
batch_state g_batch;
}  // namespace

namespace gamefs_detail {
bool pending(const std::string& path) { return g_batch.depth > 0 && g_batch.pending.count(path) > 0; }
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

bool game_copy_file(const char* from, const char* to) {
  std::vector<char> data;
  if (!read_bytes(file_path(from), &data)) return false;
  game_block b{data.data(), data.size()};
  return game_write_atomic(to, &b, 1);
}
