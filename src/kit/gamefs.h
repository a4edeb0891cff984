// The game folder. Every path of the game is relative to it; it is the working
// directory of the program unless a test points it elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

void game_set_root(const std::string& dir);  // "" or "." = the working directory
const std::string& game_root();
std::string game_path(const char* relative);

FILE* game_fopen(const char* relative, const char* mode);
bool game_file_exists(const char* relative);
long long game_file_size(const char* relative);  // -1 when missing
bool game_make_dirs(const char* relative_dir);   // like mkdir -p
bool game_remove(const char* relative);

// The regular files under a folder of the game (and under its subfolders when
// `recursive`; links to folders are not entered), each as its path relative to
// the game folder, by the names' text, with its size. One directory read and
// one look-up of a single name per entry: tens of thousands of history files
// are listed without resolving a path. Unsorted; empty when the folder is
// missing.
struct game_tree_file {
  std::string path;
  long long size;
};
std::vector<game_tree_file> game_list_files(const char* relative_dir, bool recursive);
// The same, of the files whose path `wanted` accepts (the others are not looked
// up); without `sizes`, a file the folder names as regular is not looked up
// either, and its size is given as 0.
std::vector<game_tree_file> game_list_files(const char* relative_dir, bool recursive,
                                            const std::function<bool(const std::string& path)>& wanted, bool sizes);

// Runs `slice(from, to)` over 0..n in parts side by side (one a core, two to eight), for work
// that is mostly waiting on system calls (a call costs a virtual machine a
// few microseconds however little it does); below `min_part` items a part,
// or with no thread to be had, in this thread. True when every part was.
bool game_in_parts(int n, int min_part, const std::function<bool(int from, int to)>& slice);

// Work the game need not wait for (releasing the blocks of replaced files, on
// a disk a second or more): done in order, on one thread of its own. Whoever
// must see the folder settled (a listing of it, a test's clean-up) waits.
void game_background(std::function<void()> job);
void game_background_wait();

// One piece of a file image: `size` bytes at `data`.
struct game_block {
  void* data;
  size_t size;
};

// Writes the blocks in order to `relative`.tmp (a block whose data is nullptr
// stands for that many zero bytes, left as a hole), checks every write, flushes
// them to disk and renames the result over `relative`. On any failure the old
// file is untouched, the temporary one removed, and false returned.
bool game_write_atomic(const char* relative, const game_block* blocks, size_t count);
// Called by game_write_atomic with the file's relative path before it writes
// the new version, while the old one is still in place (the game keeps the
// saved version of a file there). When it returns false the write fails and
// the old file stays. nullptr for none.
void game_set_replacing_hook(bool (*hook)(const char* relative));
// As game_write_atomic, but in place when it returns even while a batch is
// open, and without the replacing hook: for what must be on disk before the
// batch's files replace theirs.
bool game_write_atomic_now(const char* relative, const game_block* blocks, size_t count);
// Gives the file `from` a second name `to` (a hard link; a copy where no link
// can be made). An existing `to` is never overwritten: false then, and on any
// failure (no `to` left).
bool game_link_or_copy(const char* from, const char* to);
// Renames `from` over `to`, a step open to the fault seam as the writers'
// renames are; false when it fails.
bool game_rename(const char* from, const char* to);
// Appends a whole file to `out` (a std::string or a vector of bytes); false
// when it cannot be opened or read.
template <class Bytes>
bool game_read_whole(const char* relative, Bytes* out) {
  FILE* f = game_fopen(relative, "rb");
  if (!f) return false;
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}
// The CRC-32 (as zlib and PNG compute it) of `size` bytes, continuing `crc`
// (0 for the first piece).
uint32_t game_crc32(const void* data, size_t size, uint32_t crc = 0);
// Reads the blocks in order from a file whose size must equal their total.
// False (and nothing read) when the file is missing or of another size.
bool game_read_exact(const char* relative, const game_block* blocks, size_t count);
// Copies a file through a temporary name; false on any failure.
bool game_copy_file(const char* from, const char* to);

// Appends the blocks to `relative` (created when missing). A file that is not
// a whole number of `record`-byte records (cut or damaged) is first cut back
// to its last whole record; a failure part-way cuts the file back to its
// length before the call, so it only ever grows by whole appends. False on
// any failure.
bool game_append(const char* relative, const game_block* blocks, size_t count, size_t record = 1);
// Cuts a file back to `length` bytes; false when that fails.
bool game_truncate(const char* relative, long long length);
// Flushes a file's data to disk; false when that fails.
bool game_sync(const char* relative);

// Reads small fields scattered over a large file, mostly in increasing order.
// Bytes already in the page cache are read as they are; others are read with a
// large window from there on, which serves the next fields: four bytes per
// record from the disk made it fetch the file in small requests, each costing
// a virtual machine far more than its bytes (a check of a save's fields from
// the disk took over 3 s, the whole file 0.9 s), while a window for every field
// made the same check of a cached file five times slower.
class game_field_reader {
 public:
  explicit game_field_reader(const char* relative);
  ~game_field_reader();
  game_field_reader(const game_field_reader&) = delete;
  game_field_reader& operator=(const game_field_reader&) = delete;
  bool ok() const { return fd_ >= 0; }
  // `n` bytes at `offset`; false when the file ends before them or cannot be read.
  bool read_at(void* dst, size_t n, size_t offset);

 private:
  size_t read_some(char* p, size_t n, size_t offset) const;
  int fd_;
  std::vector<char> window_;
  size_t window_at_ = 0, window_len_ = 0;
  bool nowait_ = true;  // false on a file system without cache-only reads
};

// ---- several files replaced as one ------------------------------------------------
// Each file is written once as `relative`.tmp; commit() then syncs them all
// (each folder once), writes the commit record (itself atomically)
// listing them, renames every .tmp into place and removes the record. A stop at
// any point leaves either the old files, or a record that game_commit_recover
// completes. The old files' blocks are released off the caller's path.
class game_commit {
 public:
  explicit game_commit(const char* record_relative) : record_(record_relative) {}
  ~game_commit();
  game_commit(const game_commit&) = delete;
  game_commit& operator=(const game_commit&) = delete;

  // Writes `relative`.tmp; false (the .tmp removed) on any failure.
  bool add(const char* relative, const game_block* blocks, size_t count);
  // One file of add_all.
  struct file {
    const char* relative;
    const game_block* blocks;
    size_t count;
  };
  // Writes every file's .tmp as add() does, side by side on the worker lanes
  // (the largest first), and returns when all are written: the bytes the
  // blocks point to are read until then and must not change meanwhile. The
  // files join the commit in the order given. False when any failed:
  // failed_file() names the first of that order to fail, as add() one after
  // another would have; its .tmp is removed, and abandon() removes the
  // others. While the fault seam has a hook, the files are written one after
  // another in this thread, in the order given, up to the first failure, so
  // that a test meets the steps in that order, on one thread.
  bool add_all(const std::vector<file>& files);
  // Outcome of commit().
  enum result : int {
    COMMITTED = 0,     // every file in place
    NOT_COMMITTED,     // nothing replaced: the old files are in place, the .tmp files removed
    PENDING,           // the record is written but a rename failed: recovery completes it
  };
  result commit();
  size_t file_count() const { return files_.size(); }
  // Removes every .tmp written so far (nothing committed).
  void abandon();
  // The file whose step failed, for messages.
  const std::string& failed_file() const { return failed_; }

 private:
  std::string record_;
  std::vector<std::string> files_;
  std::vector<int> fds_;
  std::string failed_;
};

// At start-up and before a load: a commit record with its .tmp files is
// completed (roll forward); .tmp files of `files` without a record are removed
// (roll back). False when a record could not be completed (it stays).
bool game_commit_recover(const char* record_relative, const std::vector<std::string>& files);

// ---- a day's files synced together -----------------------------------------------
// A turn writes thousands of small files; each on disk before the next is
// written costs two syncs apiece. Between game_batch_begin() and
// game_batch_end() each game_write_atomic writes `relative`.tmp and leaves it
// there (a rewrite replaces that .tmp); every reader, append, size and remove
// of that file here works on its .tmp meanwhile. game_batch_end() syncs the
// .tmp files together, renames each over its file and syncs each folder once.
// Each file stays all-or-nothing: a stop at any point leaves it old or new.
// Calls nest; only the outermost end writes.
void game_batch_begin();
// The files whose sync or rename failed (left as they were before the batch)
// are added to `failed`; false when there are any.
// Every file of the batch written on the writer lanes (see below) is done
// before it is synced; one a lane could not write is left as it was before
// the batch and named in `failed` as well.
bool game_batch_end(std::vector<std::string>* failed = nullptr);
bool game_batch_open();
// Whether the last batch to end could not put this file in place (it was left
// as it was before the batch), until the next batch ends.
bool game_batch_lost(const char* relative);

// ---- the writer lanes ------------------------------------------------------------
// While a batch is open, game_write_atomic copies the file's bytes and hands the
// copy to a writer lane (a thread of its own), which writes the .tmp; it
// returns as soon as the copy is made. A file's writes stay in the order given
// (one lane each); a read, size, append, cut or removal of a file of the batch
// first waits for that file's writes; the batch's end, a listing and
// game_lanes_drain() wait for them all. The copies hold a bounded number of
// bytes; past it the writer waits for a lane. The number of lanes comes from
// QV_WRITE_LANES (0 to 8, default 4; 0 writes each file in the caller).
void game_set_write_lanes(int n);  // between batches
// The bound on the bytes of the copies (128 MB; 0 puts it back), between
// batches: a test sets a small one to see a write wait for a lane.
void game_set_lane_copy_bytes(size_t bytes);
void game_lanes_drain();

// ---- fault seam ------------------------------------------------------------------
// Tests stand in for a failing disk or a stopped program: the hook is asked
// before each step of the writers above and fails the step when it returns true
// (a failed write writes half of its bytes first).
enum game_fs_op : int { GAME_FS_CREATE, GAME_FS_WRITE, GAME_FS_SYNC, GAME_FS_RENAME, GAME_FS_REMOVE, GAME_FS_TRUNCATE };
void game_fs_set_fault_hook(std::function<bool(game_fs_op, const std::string& path)> hook);
// Asked on a writer lane before it writes `path` (a .tmp), with the hook in
// place when the write was handed over: it may take its time (a slow disk),
// and when it returns true the write stops half-way and is left as it stands
// (a lane that failed, or a program stopped mid-write); the file is then not
// put in place. The fault hook above is only ever asked on the game's thread.
void game_fs_set_lane_hook(std::function<bool(const std::string& path)> hook);
