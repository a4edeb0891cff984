#include "world/race_files_kept.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "kit/gamefs.h"
#include "world/history_lengths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kHead = "race";
constexpr const char* kEnd = "end";
constexpr const char* kTree = "data/kako";

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

uint64_t stamp_of(const std::string& text) {  // FNV-1a
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string hex(uint64_t v) {
  char s[24];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
  return s;
}

// The kept version's name: the path with its folders joined by '%'.
std::string kept_name(const std::string& rel) {
  std::string name = rel;
  std::replace(name.begin(), name.end(), '/', '%');
  return std::string(RACE_KEPT_DIR) + "/" + name;
}

std::string stamp_path() { return std::string(RACE_KEPT_DIR) + "/stamp"; }

// Kept versions no save needs any more go under RACE_TRASH_DIR by one rename
// and are deleted there in the background: on a disk, unlinking a year's old
// snapshots took one to four seconds at each save. Nothing reads that folder;
// a deletion cut short by the end of the program is finished by the next load.
constexpr const char* RACE_TRASH_DIR = "save/race_kept_old";

// Deletes `dir` in the background, then the trash folder when that leaves it empty.
void delete_later(const std::string& dir) {
  game_background([dir, trash = game_path(RACE_TRASH_DIR)] {
    std::error_code ec;
    fs::remove_all(dir, ec);
    ::rmdir(trash.c_str());
  });
}

void discard_kept() {
  if (!game_file_exists(RACE_KEPT_DIR)) return;
  static unsigned serial = 0;
  char name[64];
  std::snprintf(name, sizeof name, "/%ld-%u", static_cast<long>(::getpid()), ++serial);
  const std::string to = game_path(RACE_TRASH_DIR) + name;
  if (game_make_dirs(RACE_TRASH_DIR) && std::rename(game_path(RACE_KEPT_DIR).c_str(), to.c_str()) == 0) {
    delete_later(to);
    return;
  }
  std::error_code ec;
  fs::remove_all(game_path(RACE_KEPT_DIR), ec);
}

// The list's text into its paths; false when it is damaged.
bool parse_list(const std::string& text, std::set<std::string>* paths) {
  size_t pos = 0;
  bool head = false;
  while (pos < text.size()) {
    const size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) return false;
    const std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (!head) {
      if (!starts_with(line, kHead)) return false;
      head = true;
      continue;
    }
    if (line == kEnd) return pos == text.size();
    if (!is_race_file(line)) return false;
    paths->insert(line);
  }
  return false;
}

// The save's list as last read, known by the file's path, size and time, and
// what has been seen of its kept versions since: a race file is looked up once
// while the list stands, not at each of its writes.
struct saved_list {
  bool present = false;
  std::string key;
  std::set<std::string> paths;
  std::string stamp;
  bool stamp_in_place = false;  // the kept folder holds this list's stamp (seen or written)
  std::set<std::string> kept;   // files of the list whose saved version is kept
};
saved_list g_list;

std::string list_key() {
  const std::string path = game_path(RACE_FILES_DAT);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return path + " none";
  return path + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ino);
}

saved_list& current_list() {
  const std::string key = list_key();
  if (key == g_list.key) return g_list;
  g_list = saved_list{};
  g_list.key = key;
  std::string text;
  if (game_read_whole(RACE_FILES_DAT, &text) && parse_list(text, &g_list.paths)) {
    g_list.present = true;
    g_list.stamp = hex(stamp_of(text));
  } else {
    g_list.paths.clear();
  }
  return g_list;
}

bool kept_for(const std::string& stamp) {
  std::string got;
  return game_read_whole(stamp_path().c_str(), &got) && got == stamp + "\n";
}

bool ends_with_tmp(const std::string& s) { return s.size() > 4 && s.compare(s.size() - 4, 4, ".tmp") == 0; }

// The file at a path of the game folder, by its device and inode; false when missing.
bool identity(const std::string& rel, dev_t* dev, ino_t* ino) {
  struct stat st {};
  if (::stat(game_path(rel.c_str()).c_str(), &st) != 0) return false;
  *dev = st.st_dev;
  *ino = st.st_ino;
  return true;
}

// Whether two files of the game folder hold the same bytes; false when either
// cannot be read.
bool same_bytes(const std::string& a, const std::string& b) {
  const long long size = game_file_size(a.c_str());
  if (size < 0 || size != game_file_size(b.c_str())) return false;
  FILE* fa = game_fopen(a.c_str(), "rb");
  FILE* fb = game_fopen(b.c_str(), "rb");
  bool same = fa && fb;
  std::vector<char> xa(same ? size_t{1} << 16 : 0), xb(xa.size());
  while (same) {
    const size_t n = std::fread(xa.data(), 1, xa.size(), fa);
    same = std::fread(xb.data(), 1, xb.size(), fb) == n && std::memcmp(xa.data(), xb.data(), n) == 0;
    if (n < xa.size()) {  // the end of both (of one size), or a failed read
      same = same && !std::ferror(fa) && !std::ferror(fb);
      break;
    }
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

}  // namespace

race_tree race_tree_now() {
  race_tree out;
  // names only: no look-up of the history files beside them, nor of the race files
  auto wanted = [](const std::string& rel) { return ends_with_tmp(rel) || is_race_file(rel); };
  for (game_tree_file& f : game_list_files(kTree, true, wanted, false))
    (ends_with_tmp(f.path) ? out.leftovers : out.files).push_back(std::move(f.path));
  std::sort(out.files.begin(), out.files.end());
  std::sort(out.leftovers.begin(), out.leftovers.end());
  return out;
}

std::vector<std::string> race_files_now() { return race_tree_now().files; }

bool is_race_file(const std::string& rel) {
  if (!starts_with(rel, "data/kako/")) return false;
  if (rel.find("..") != std::string::npos || rel.find('\n') != std::string::npos || rel.find('%') != std::string::npos)
    return false;
  if (ends_with_tmp(rel)) return false;
  return !is_history_file(rel);
}

std::string race_files_text(const std::string& history_lengths) {
  std::string text = std::string(kHead) + " " + hex(stamp_of(history_lengths)) + "\n";
  for (const std::string& rel : race_files_now()) text += rel + "\n";
  return text + kEnd + "\n";
}

void race_files_saved() {
  discard_kept();
  g_list = saved_list{};
}

bool race_file_replacing(const char* relative) {
  const std::string rel = relative;
  if (!is_race_file(rel)) return true;
  saved_list& list = current_list();
  if (!list.present || list.paths.count(rel) == 0) return true;  // no save, or a file the save never had
  if (list.kept.count(rel) > 0) return true;
  if (!list.stamp_in_place) {
    if (!kept_for(list.stamp)) {
      // kept versions of another save (a stop after a commit): start afresh,
      // the stamp in place before any file of a day's batch is
      discard_kept();
      if (!game_make_dirs(RACE_KEPT_DIR)) return false;
      const std::string stamp = list.stamp + "\n";
      game_block b{const_cast<char*>(stamp.data()), stamp.size()};
      if (!game_write_atomic_now(stamp_path().c_str(), &b, 1)) return false;
    }
    list.stamp_in_place = true;
  }
  const std::string kept = kept_name(rel);
  dev_t dev;
  ino_t ino;
  if (identity(kept, &dev, &ino)) {  // kept already
    list.kept.insert(rel);
    return true;
  }
  if (!identity(rel, &dev, &ino)) return true;  // gone since the save: nothing of it to keep
  if (!game_link_or_copy(rel.c_str(), kept.c_str())) return false;
  list.kept.insert(rel);
  return true;
}

bool race_files_roll_back(std::string* failed, const std::vector<std::string>* listed) {
  g_list = saved_list{};
  if (game_file_exists(RACE_TRASH_DIR)) delete_later(game_path(RACE_TRASH_DIR));
  const saved_list& list = current_list();
  if (!list.present) {
    if (!game_file_exists(RACE_FILES_DAT)) return true;  // an older save: race files stay as they are
    *failed = RACE_FILES_DAT;
    return false;
  }
  bool ok = true;
  auto fail = [&](const std::string& rel) {
    if (ok) *failed = rel;
    ok = false;
  };
  if (kept_for(list.stamp)) {
    // put back through a temporary name; the kept version stays for a later load
    for (const std::string& rel : list.paths) {
      const std::string kept = kept_name(rel);
      dev_t kept_dev, dev;
      ino_t kept_ino, ino;
      if (!identity(kept, &kept_dev, &kept_ino)) continue;
      // the kept version itself (kept, then never replaced; or put back by an
      // earlier load): a rename onto it would leave the temporary name behind
      if (identity(rel, &dev, &ino) && dev == kept_dev && ino == kept_ino) continue;
      const std::string tmp = rel + ".tmp";
      const std::string dir = rel.substr(0, rel.rfind('/'));
      game_remove(tmp.c_str());
      if (!game_make_dirs(dir.c_str()) || !game_link_or_copy(kept.c_str(), tmp.c_str())) {
        game_remove(tmp.c_str());
        fail(rel);
        continue;
      }
      // A rename that fails where the file holds the kept version's bytes
      // already has nothing left to do: on an overlay file system a file
      // copied up and a name linked to it in the upper layer give two inode
      // numbers, and a rename of one name onto the other fails (ESTALE).
      const bool put_back = game_rename(tmp.c_str(), rel.c_str()) || same_bytes(rel, kept);
      game_remove(tmp.c_str());  // left by a refused rename, or by one that found one file under both names
      if (!put_back) fail(rel);
    }
  }
  std::vector<std::string> own;
  if (!listed) {
    own = race_files_now();
    listed = &own;
  }
  for (const std::string& rel : *listed)
    if (list.paths.count(rel) == 0 && !game_remove(rel.c_str())) fail(rel);
  return ok;
}

namespace {
// Installed when the program is loaded: every atomic write of a race file
// passes through it.
const bool g_installed = [] {
  game_set_replacing_hook(race_file_replacing);
  return true;
}();
}  // namespace
