#include "kit/gamefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {
std::string g_root;
}

void game_set_root(const std::string& dir) { g_root = (dir == ".") ? std::string() : dir; }
const std::string& game_root() { return g_root; }

std::string game_path(const char* relative) {
  if (g_root.empty()) return relative;
  return g_root + "/" + relative;
}

FILE* game_fopen(const char* relative, const char* mode) {
  return std::fopen(game_path(relative).c_str(), mode);
}

bool game_file_exists(const char* relative) {
  struct stat st;
  return ::stat(game_path(relative).c_str(), &st) == 0;
}

long long game_file_size(const char* relative) {
  struct stat st;
  if (::stat(game_path(relative).c_str(), &st) != 0) return -1;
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

bool game_remove(const char* relative) { return ::unlink(game_path(relative).c_str()) == 0; }

namespace {

bool write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n > (1u << 30) ? (1u << 30) : n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool read_all(int fd, char* p, size_t n) {
  while (n > 0) {
    ssize_t r = ::read(fd, p, n > (1u << 30) ? (1u << 30) : n);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

void sync_parent_dir(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

bool game_write_atomic(const char* relative, const game_block* blocks, size_t count) {
  std::string path = game_path(relative);
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  off_t total = 0;
  for (size_t i = 0; ok && i < count; ++i) {
    if (blocks[i].data == nullptr)  // zeros: left as a hole
      ok = ::lseek(fd, static_cast<off_t>(blocks[i].size), SEEK_CUR) >= 0;
    else
      ok = write_all(fd, static_cast<const char*>(blocks[i].data), blocks[i].size);
    total += static_cast<off_t>(blocks[i].size);
  }
  if (ok) ok = ::ftruncate(fd, total) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  sync_parent_dir(path);
  return true;
}

bool game_read_exact(const char* relative, const game_block* blocks, size_t count) {
  std::string path = game_path(relative);
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += blocks[i].size;
  bool ok = ::fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) == total;
  for (size_t i = 0; ok && i < count; ++i)
    ok = read_all(fd, static_cast<char*>(blocks[i].data), blocks[i].size);
  ::close(fd);
  return ok;
}

bool game_copy_file(const char* from, const char* to) {
  int in = ::open(game_path(from).c_str(), O_RDONLY);
  if (in < 0) return false;
  std::vector<char> data;
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (r == 0) break;
    data.insert(data.end(), buf, buf + r);
  }
  ::close(in);
  if (!ok) return false;
  game_block b{data.data(), data.size()};
  return game_write_atomic(to, &b, 1);
}
