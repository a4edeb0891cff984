// What the files behind kit/gamefs.h share: a file's present path, the fault
// seam, the open batch's files, the writers' steps and the worker lanes.
// Nothing outside src/kit includes this file.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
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
// The hook a writer lane asks before a write (see game_fs_set_lane_hook).
const std::function<bool(const std::string&)>& lane_hook();
std::string parent_dir(const std::string& path);
bool sync_dir(const std::string& dir);
int create_file(const std::string& path);
// The same steps with the fault seam already asked (on a writer lane): a new
// file, and the blocks written whole or, when `half`, half of them and false.
int open_new(const std::string& path);
bool write_blocks(int fd, const std::string& path, const game_block* blocks, size_t count);
bool write_blocks_or_half(int fd, const game_block* blocks, size_t count, bool half);
bool sync_file(int fd, const std::string& path);
// Gives back the cached pages of the file at `path`, about to be replaced.
void drop_cached(const std::string& path);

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
// Waits until a job given to the lane sets `done` (it is set before the job returns).
void wait_until(job_queue& w, const std::atomic<bool>& done);

// The writer lanes: a day's files are written on them while the game goes on.
// How many (0: each file written by the caller); a file's writes all go to one
// lane, so that they are done in the order given.
int writer_lanes();
job_queue& writer_lane(int k);
void drain_writer_lanes();
// The bytes of a file handed to a lane: a copy the lane owns until its write is
// done. The copies hold at most this many bytes together (a single larger
// file is still taken alone); past that the producer waits for a write to end.
constexpr size_t kLaneCopyBytes = size_t{128} << 20;
struct lane_buffer {
  std::unique_ptr<char[]> data;
  size_t capacity = 0;
};
lane_buffer take_buffer(size_t n);
void give_back(lane_buffer b);

}  // namespace gamefs_detail
