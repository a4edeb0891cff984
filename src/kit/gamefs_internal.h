// What the files behind kit/gamefs.h share: a file's present path, the fault
// seam, the open batch's files, the writers' steps and the worker lanes.
// Nothing outside src/kit includes this file.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kit/gamefs.h"

namespace gamefs_detail {

// ---- paths (gamefs.cpp) ------------------------------------------------------------
std::string file_path(const char* relative);

// ---- the open batch (gamefs_write.cpp) -----------------------------------------------
// Whether the open batch holds the file at `path` (a full path) as its .tmp.
bool pending(const std::string& path);

// ---- the writers' steps (gamefs_steps.cpp) -------------------------------------------
// Whether the test's fault hook fails this step.
bool fault(game_fs_op op, const std::string& path);
// Whether a test has a fault hook in place.
bool fault_hook_set();
std::string parent_dir(const std::string& path);
bool sync_dir(const std::string& dir);
int create_file(const std::string& path);
bool write_blocks(int fd, const std::string& path, const game_block* blocks, size_t count);
bool sync_file(int fd, const std::string& path);

// The files a run of renames replaced, held open until the release lane
// closes them (see gamefs_steps.cpp).
struct replaced_files {
  std::vector<int> fds;
  // Holds the file at `path`, if there is one, before it is replaced.
  void hold(const std::string& path);
  // Hands the held files to the release lane.
  void release();
  ~replaced_files();
};

bool rename_file(const std::string& from, const std::string& to, replaced_files* replaced = nullptr);
bool remove_file(const std::string& path);
bool sync_devices(const std::set<std::string>& dirs);
bool write_atomic_path(const std::string& path, const game_block* blocks, size_t count);

// ---- the lanes (gamefs_lanes.cpp) ----------------------------------------------------
// A queue of jobs done in order by threads of its own.
struct job_queue;
job_queue& lane(int k);
// The release lane, the flush lane and the queue of game_in_parts.
constexpr int kReleaseLane = 0, kFlushLane = 1, kPartsQueue = 2;
// Gives `job` to the lane (done here when no thread can be had).
void run_in(job_queue& w, std::function<void()> job);
// Waits until the lane has done every job given to it.
void wait_for(job_queue& w);

}  // namespace gamefs_detail
