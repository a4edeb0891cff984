// The worker lanes: queues of jobs done in order by threads of their own. The
// release lane frees replaced files, the flush lane starts the writeback of a
// day's files, and the parts queue runs the parts of game_in_parts.
#include <algorithm>
#include <condition_variable>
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

void game_background_wait() {
  wait_for(lane(kFlushLane));
  wait_for(lane(kReleaseLane));
}
