// Several files replaced as one: the commit that writes each file's .tmp,
// syncs them, writes the commit record and renames them into place, and the
// recovery that completes or undoes a commit a stop interrupted.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "kit/gamefs.h"
#include "kit/gamefs_internal.h"

using namespace gamefs_detail;

namespace {

constexpr const char* kRecordHead = "commit";
constexpr const char* kRecordEnd = "end";

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

game_commit::~game_commit() { abandon(); }

namespace {

// Writes `relative`.tmp and leaves it open: its descriptor, or -1 (the .tmp
// removed) on any failure.
// The files go through the page cache and are synced together at the commit.
// They were once written around the cache (direct writes), against the cost
// of fresh cache pages on a virtual machine; measured again on a disk of such
// a machine, the save took 1.7 to 2.2 s that way and 0.95 to 1.03 s through
// the cache, against 1.05 to 1.6 s for a plain write and sync of its bytes.
// Synced in commit(), all at the end: starting each file's writeback here
// (sync_file_range) blocked the writer and cost more than it saved.
int write_tmp(const char* relative, const game_block* blocks, size_t count) {
  drop_cached(game_path(relative));  // the pages of the version it replaces first (nothing to give in memory)
  std::string tmp = game_path(relative) + ".tmp";
  int fd = create_file(tmp);
  if (fd >= 0 && write_blocks(fd, tmp, blocks, count)) return fd;
  if (fd >= 0) ::close(fd);
  remove_file(tmp);
  return -1;
}

}  // namespace

bool game_commit::add(const char* relative, const game_block* blocks, size_t count) {
  game_lanes_drain();  // no race-day write of the game's still under way beside the commit
  const int fd = write_tmp(relative, blocks, count);
  if (fd < 0) {
    failed_ = relative;
    return false;
  }
  files_.push_back(relative);
  fds_.push_back(fd);
  return true;
}

// Side by side, a save's files are written in about the time of the largest
// (a save of 0.85 GB, 0.49 GB of it one file): the copying into the file
// pages, most of a write's time, goes on in each file at once.
bool game_commit::add_all(const std::vector<file>& files) {
  game_lanes_drain();
  if (fault_hook_set()) {
    for (const file& f : files)
      if (!add(f.relative, f.blocks, f.count)) return false;
    return true;
  }
  // each part of game_in_parts takes the next file of the list, largest first,
  // until none is left
  std::vector<size_t> order(files.size());
  std::vector<size_t> bytes(files.size(), 0);
  for (size_t i = 0; i < files.size(); ++i) {
    order[i] = i;
    for (size_t b = 0; b < files[i].count; ++b) bytes[i] += files[i].blocks[b].size;
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bytes[a] > bytes[b]; });
  std::vector<int> fds(files.size(), -1);
  std::atomic<size_t> next{0};
  game_in_parts(static_cast<int>(files.size()), 1, [&](int, int) {
    for (size_t k = next++; k < order.size(); k = next++) {
      const file& f = files[order[k]];
      fds[order[k]] = write_tmp(f.relative, f.blocks, f.count);
    }
    return true;
  });
  bool all = true;
  for (size_t i = 0; i < files.size(); ++i) {
    if (fds[i] >= 0) {
      files_.push_back(files[i].relative);
      fds_.push_back(fds[i]);
    } else if (all) {
      failed_ = files[i].relative;
      all = false;
    }
  }
  return all;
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
