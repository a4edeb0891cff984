#include "world/history_lengths.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <system_error>

#include "kit/gamefs.h"


namespace {

constexpr const char* kHead = "history";
constexpr const char* kEnd = "end";

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<game_tree_file> history_files_now() {
  std::vector<game_tree_file> out;
  const std::pair<const char*, bool> trees[] = {
      {"data/tenki", true}, {"data/r", true}, {"data/kako", true}, {"data", false}};  // data/: the career file only
  // no look-up of the race files beside the chronicles; while a day's batch is
  // open each file is measured below instead, as its new version where the
  // batch holds one
  const bool batch = game_batch_open();
  for (const auto& [tree, recursive] : trees)
    for (game_tree_file& f : game_list_files(tree, recursive, is_history_file, !batch)) out.push_back(std::move(f));
  if (batch)
    for (game_tree_file& f : out) f.size = game_file_size(f.path.c_str());
  std::sort(out.begin(), out.end(), [](const game_tree_file& a, const game_tree_file& b) { return a.path < b.path; });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const game_tree_file& a, const game_tree_file& b) { return a.path == b.path; }),
            out.end());
  return out;
}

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
  for (const game_tree_file& f : history_files_now()) {
    if (f.size < 0) continue;
    text += std::to_string(f.size) + " " + f.path + "\n";
  }
  return text + kEnd + "\n";
}

namespace {

constexpr const char* kKeptHead = "kept";

uint64_t stamp_of(const std::string& text) {  // FNV-1a
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The lengths file's text into path -> length; false when it is damaged.
bool parse_lengths(const std::string& text, std::map<std::string, long long>* recorded) {
  size_t pos = 0;
  bool head = false;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) return false;
    std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (!head) {
      if (line != kHead) return false;
      head = true;
      continue;
    }
    if (line == kEnd) return true;
    char* after = nullptr;
    long long len = std::strtoll(line.c_str(), &after, 10);
    if (after == line.c_str() || *after != ' ' || len < 0) return false;
    std::string rel(after + 1);
    if (!is_history_file(rel)) return false;
    (*recorded)[rel] = len;
  }
  return false;
}

std::string kept_head(uint64_t stamp) {
  char head[64];
  std::snprintf(head, sizeof head, "%s %016llx\n", kKeptHead, static_cast<unsigned long long>(stamp));
  return head;
}

// The kept parts of the save stamped `stamp`, one at a time: a head line
// "kept <stamp>", then per file a line "<length> <path>" and that many bytes.
// A file of another save, or a damaged one, holds nothing; reading stops at
// the first damaged or cut entry.
class kept_reader {
 public:
  explicit kept_reader(uint64_t stamp) : f_(game_fopen(HISTORY_KEPT_DAT, "rb")) {
    if (!f_) return;
    const std::string head = kept_head(stamp);
    std::string got(head.size(), '\0');
    if (std::fread(got.data(), 1, got.size(), f_) != got.size() || got != head) close();
  }
  ~kept_reader() { close(); }
  kept_reader(const kept_reader&) = delete;
  kept_reader& operator=(const kept_reader&) = delete;
  // The next entry's path, and its bytes when `bytes` is given; false at the end.
  bool next(std::string* rel, std::string* bytes) {
    if (!f_) return false;
    char line[1100];
    if (!std::fgets(line, sizeof line, f_)) return stop();
    size_t n = std::strlen(line);
    if (n == 0 || line[n - 1] != '\n') return stop();
    line[n - 1] = '\0';
    char* after = nullptr;
    long long len = std::strtoll(line, &after, 10);
    if (after == line || *after != ' ' || len < 0 || !is_history_file(after + 1)) return stop();
    *rel = after + 1;
    const long at = std::ftell(f_);
    if (at < 0 || len > size() - at) return stop();  // past the end: cut or damaged
    if (bytes) {
      bytes->resize(static_cast<size_t>(len));
      if (len > 0 && std::fread(bytes->data(), 1, bytes->size(), f_) != bytes->size()) return stop();
    } else if (std::fseek(f_, static_cast<long>(len), SEEK_CUR) != 0) {
      return stop();
    }
    return true;
  }

 private:
  long long size() {
    if (size_ < 0) size_ = game_file_size(HISTORY_KEPT_DAT);
    return size_;
  }
  bool stop() {
    close();
    return false;
  }
  void close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
  }
  FILE* f_;
  long long size_ = -1;
};

// Writes a history file back as it was kept: a plain write (a stop part-way
// leaves the kept copy, and the next load writes it again).
bool put_back(const std::string& rel, const std::string& bytes) {
  FILE* f = game_fopen(rel.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

history_cut_plan history_cut_back_plan() {
  history_cut_plan plan;
  plan.have_lengths = game_read_whole(HISTORY_LENGTHS_DAT, &plan.text);
  if (!plan.have_lengths) return plan;  // an older save: history stays as it is
  plan.parsed = parse_lengths(plan.text, &plan.recorded);
  if (plan.parsed) plan.listed = history_files_now();
  return plan;
}

bool history_cut_back(std::vector<std::string>* short_files, const history_cut_plan* ahead) {
  history_cut_plan own;
  if (!ahead) {
    own = history_cut_back_plan();
    ahead = &own;
  }
  const history_cut_plan& plan = *ahead;
  if (!plan.have_lengths) return true;
  if (!plan.parsed) return false;  // damaged: nothing changed
  const std::map<std::string, long long>& recorded = plan.recorded;

  bool ok = true;
  bool put_any = false;
  {
    kept_reader kept(stamp_of(plan.text));
    std::string rel, bytes;
    while (kept.next(&rel, &bytes)) {
      auto it = recorded.find(rel);
      if (it == recorded.end() || static_cast<long long>(bytes.size()) != it->second) continue;
      put_any = true;
      if (!put_back(rel, bytes)) ok = false;
    }
  }
  // a listing made before files were put back is made again
  std::vector<game_tree_file> relisted;
  const std::vector<game_tree_file>* listed = &plan.listed;
  if (put_any) {
    relisted = history_files_now();
    listed = &relisted;
  }
  // The files present and the recorded ones, both in path order, side by side.
  // Files now shorter than the save recorded (cut or deleted) are named: what
  // they lost cannot come back, and appends go on from their last whole record.
  auto file = listed->begin();
  auto rec = recorded.begin();
  while (file != listed->end() || rec != recorded.end()) {
    if (rec == recorded.end() || (file != listed->end() && file->path < rec->first)) {
      if (!game_remove(file->path.c_str())) ok = false;  // written after the save
      ++file;
      continue;
    }
    long long now = -1;  // the file's length after the cut; -1 when it is gone
    if (file != listed->end() && file->path == rec->first) {
      now = file->size;
      if (now > rec->second) {
        if (!game_truncate(file->path.c_str(), rec->second)) ok = false;
        now = game_file_size(file->path.c_str());
      }
      ++file;
    }
    if (short_files && rec->second > 0 && now < rec->second) short_files->push_back(rec->first);
    ++rec;
  }
  return ok;
}

bool history_keep_saved_parts(const std::vector<std::string>& relatives) {
  std::string text;
  if (!game_read_whole(HISTORY_LENGTHS_DAT, &text)) return true;  // no save to go back to
  std::map<std::string, long long> recorded;
  if (!parse_lengths(text, &recorded)) return true;  // a load of that save keeps history as it is
  const uint64_t stamp = stamp_of(text);
  // What is kept for this save already stays; a kept file of another save
  // (or a damaged one) starts afresh.
  std::set<std::string> kept;
  {
    kept_reader r(stamp);
    std::string rel;
    while (r.next(&rel, nullptr)) kept.insert(rel);
  }
  if (kept.empty()) {
    const std::string head = kept_head(stamp);
    game_block b{const_cast<char*>(head.data()), head.size()};
    if (!game_write_atomic(HISTORY_KEPT_DAT, &b, 1)) return false;
  }
  // Appended in pieces of a few MB (a failed append is cut back to whole
  // entries), and on disk before any file is rewritten.
  std::string batch, bytes;
  auto flush = [&] {
    game_block b{batch.data(), batch.size()};
    bool ok = batch.empty() || game_append(HISTORY_KEPT_DAT, &b, 1);
    batch.clear();
    return ok;
  };
  bool added = false;
  for (const std::string& rel : relatives) {
    auto it = recorded.find(rel);
    if (it == recorded.end() || it->second == 0 || !kept.insert(rel).second) continue;
    bytes.clear();
    if (!game_read_whole(rel.c_str(), &bytes) || static_cast<long long>(bytes.size()) < it->second) continue;  // not the saved one
    bytes.resize(static_cast<size_t>(it->second));
    batch += std::to_string(bytes.size()) + " " + rel + "\n";
    batch += bytes;
    added = true;
    if (batch.size() >= (size_t{4} << 20) && !flush()) return false;
  }
  if (!flush()) return false;
  return !added || game_sync(HISTORY_KEPT_DAT);
}
