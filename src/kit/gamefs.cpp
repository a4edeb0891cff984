// The game folder's paths and what reads it: the root and a file's path (its
// .tmp while a batch holds it), the queries of a single file, folder listings,
// the reader of scattered fields and the exact read of a file image.
#include "kit/gamefs.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "kit/gamefs_internal.h"

using namespace gamefs_detail;

namespace {
std::string g_root;
}  // namespace

void game_set_root(const std::string& dir) { g_root = (dir == ".") ? std::string() : dir; }
const std::string& game_root() { return g_root; }

std::string game_path(const char* relative) {
  if (g_root.empty()) return relative;
  return g_root + "/" + relative;
}

namespace gamefs_detail {
// Where a file's present content is: its .tmp while a batch holds it.
std::string file_path(const char* relative) {
  std::string path = game_path(relative);
  if (pending(path)) path += ".tmp";
  return path;
}
}  // namespace gamefs_detail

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

}  // namespace

std::vector<game_tree_file> game_list_files(const char* relative_dir, bool recursive,
                                            const std::function<bool(const std::string& path)>& wanted, bool sizes) {
  std::vector<game_tree_file> out;
  drain_writer_lanes();  // the folder as the writes given so far leave it
  int fd = ::open(game_path(relative_dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) list_folder(fd, relative_dir, {recursive, wanted, sizes}, &out);
  return out;
}

std::vector<game_tree_file> game_list_files(const char* relative_dir, bool recursive) {
  return game_list_files(relative_dir, recursive, {}, true);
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

}  // namespace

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
