#include "world/history_lengths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "kit/gamefs.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kHead = "history";
constexpr const char* kEnd = "end";

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Every history file now present, relative to the game folder.
std::vector<std::string> history_files() {
  std::vector<std::string> out;
  const char* trees[] = {"data/tenki", "data/r", "data/kako", "data"};
  for (const char* tree : trees) {
    std::error_code ec;
    fs::path root = game_path(tree);
    if (!fs::is_directory(root, ec)) continue;
    auto visit = [&](const fs::directory_entry& e) {
      std::error_code ec2;
      if (!e.is_regular_file(ec2)) return;
      std::string rel = std::string(tree) + "/" + fs::relative(e.path(), root, ec2).generic_string();
      if (!ec2 && is_history_file(rel)) out.push_back(rel);
    };
    if (std::string(tree) == "data") {  // the career file only, at the top of data/
      for (const fs::directory_entry& e : fs::directory_iterator(root, ec)) visit(e);
    } else {
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(root, ec)) visit(e);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

bool is_history_file(const std::string& rel) {
  if (rel == "data/kantokukeireki.dat") return true;
  if (rel.find("..") != std::string::npos || rel.find('\n') != std::string::npos) return false;
  if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".tmp") == 0) return false;
  if (starts_with(rel, "data/tenki/") || starts_with(rel, "data/r/")) return true;
  if (!starts_with(rel, "data/kako/")) return false;
  std::string name = rel.substr(rel.rfind('/') + 1);
  return starts_with(name, "nenpyou_") || starts_with(name, "rekidaiyuushou");
}

std::string history_lengths_text() {
  std::string text = std::string(kHead) + "\n";
  for (const std::string& rel : history_files()) {
    long long n = game_file_size(rel.c_str());
    if (n < 0) continue;
    text += std::to_string(n) + " " + rel + "\n";
  }
  return text + kEnd + "\n";
}

bool history_cut_back() {
  std::string text;
  {
    FILE* f = game_fopen(HISTORY_LENGTHS_DAT, "rb");
    if (!f) return true;  // an older save: history stays as it is
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  // parse everything before cutting anything
  std::map<std::string, long long> recorded;
  size_t pos = 0;
  bool head = false, end = false;
  while (pos < text.size() && !end) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) return false;
    std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (!head) {
      if (line != kHead) return false;
      head = true;
      continue;
    }
    if (line == kEnd) {
      end = true;
      break;
    }
    char* after = nullptr;
    long long len = std::strtoll(line.c_str(), &after, 10);
    if (after == line.c_str() || *after != ' ' || len < 0) return false;
    std::string rel(after + 1);
    if (!is_history_file(rel)) return false;
    recorded[rel] = len;
  }
  if (!end) return false;

  bool ok = true;
  for (const std::string& rel : history_files()) {
    auto it = recorded.find(rel);
    if (it == recorded.end()) {
      if (!game_remove(rel.c_str())) ok = false;  // written after the save
    } else if (game_file_size(rel.c_str()) > it->second) {
      if (!game_truncate(rel.c_str(), it->second)) ok = false;
    }
  }
  return ok;
}
