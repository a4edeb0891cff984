// The worker lanes: queues of jobs done in order by threads of their own. The
// release lane frees replaced files, the flush lane starts the writeback of a
// day's files, the writer lanes write a day's files, and the parts queue runs
// the parts of game_in_parts.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "kit/gamefs.h"
#include "kit/gamefs_internal.h"

using namespace gamefs_detail;

namespace {
thread_local bool t_part_worker = false;  // a thread of the parts' queue
}  // namespace

namespace gamefs_detail {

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

void wait_until(job_queue& w, const std::atomic<bool>& done) {
  if (done.load(std::memory_order_acquire)) return;
  std::unique_lock<std::mutex> lock(w.m);
  w.cv.wait(lock, [&] { return done.load(std::memory_order_acquire); });
}

// ---- the writer lanes ------------------------------------------------------------------

namespace {
constexpr int kMostWriterLanes = 8;
int g_writer_lanes = [] {
  const char* v = std::getenv("QV_WRITE_LANES");
  return v && *v ? std::clamp(std::atoi(v), 0, kMostWriterLanes) : 4;
}();

// The bytes the lanes' copies hold, with the copies kept for reuse (a fresh
// buffer of a snapshot's size costs a page fault per page first touched).
struct copy_store {
  std::mutex m;
  std::condition_variable cv;  // a copy given back
  size_t held = 0;             // the capacity of every buffer, in use or kept
  size_t in_use = 0;           // buffers in use
  std::vector<lane_buffer> kept;
};
copy_store& copies() {
  static copy_store* c = new copy_store;
  return *c;
}
// Copies under this size are not kept: an allocation costs less than a search.
constexpr size_t kKeptFrom = size_t{1} << 16;
std::atomic<size_t> g_copy_bound{kLaneCopyBytes};  // kLaneCopyBytes unless a test set another
}  // namespace

int writer_lanes() { return g_writer_lanes; }

job_queue& writer_lane(int k) {
  static job_queue* lanes = new job_queue[kMostWriterLanes];
  return lanes[k];
}

lane_buffer take_buffer(size_t n) {
  copy_store& c = copies();
  std::unique_lock<std::mutex> lock(c.m);
  const size_t bound = g_copy_bound.load(std::memory_order_relaxed);
  for (;;) {
    if (n >= kKeptFrom) {  // the smallest kept buffer that holds n bytes
      auto best = c.kept.end();
      for (auto it = c.kept.begin(); it != c.kept.end(); ++it)
        if (it->capacity >= n && (best == c.kept.end() || it->capacity < best->capacity)) best = it;
      if (best != c.kept.end()) {
        lane_buffer b = std::move(*best);
        c.kept.erase(best);
        ++c.in_use;
        return b;
      }
    }
    // room for a new one, the kept ones given up first, largest first
    std::sort(c.kept.begin(), c.kept.end(),
              [](const lane_buffer& a, const lane_buffer& b) { return a.capacity < b.capacity; });
    while (c.held + n > bound && !c.kept.empty()) {
      c.held -= c.kept.back().capacity;
      c.kept.pop_back();
    }
    // past the bound the producer waits for a write to finish (a file larger
    // than the bound alone is still taken)
    if (c.held + n <= bound || c.in_use == 0) break;
    c.cv.wait(lock);
  }
  c.held += n;
  ++c.in_use;
  lock.unlock();
  lane_buffer b;
  b.data.reset(new char[n > 0 ? n : 1]);
  b.capacity = n;
  return b;
}

void give_back(lane_buffer b) {
  copy_store& c = copies();
  std::lock_guard<std::mutex> lock(c.m);
  --c.in_use;
  if (b.capacity >= kKeptFrom) c.kept.push_back(std::move(b));
  else c.held -= b.capacity;
  c.cv.notify_all();
}

void drain_writer_lanes() {
  for (int k = 0; k < kMostWriterLanes; ++k) wait_for(writer_lane(k));
}

}  // namespace gamefs_detail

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

void game_background(std::function<void()> job) { run_in(lane(kReleaseLane), std::move(job)); }

void game_set_write_lanes(int n) {
  drain_writer_lanes();
  g_writer_lanes = std::clamp(n, 0, kMostWriterLanes);
}

void game_lanes_drain() { drain_writer_lanes(); }

void game_set_lane_copy_bytes(size_t bytes) {
  drain_writer_lanes();
  g_copy_bound.store(bytes > 0 ? bytes : kLaneCopyBytes, std::memory_order_relaxed);
}

void game_background_wait() {
  drain_writer_lanes();
  wait_for(lane(kFlushLane));
  wait_for(lane(kReleaseLane));
}
