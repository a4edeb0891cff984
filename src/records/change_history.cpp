/*
 * Turns the version entries into the fixed-size records of the history file and writes them as one
 * block. A blank record (kind -2) separates consecutive entries. Each item is wrapped into lines
 * of at most 100 bytes, and only the first line of an entry is kind 0; every later line of that
 * entry, even the first line of another item, is kind -1.
 */
#include "records/change_history.h"

#include <cstring>

#include "kit/cp932.h"
#include "kit/gamefs.h"

namespace {

constexpr size_t kLineBytes = 100;

// Splits an item into lines of at most 100 bytes, each cut where the 100
// bytes end (never inside a 2-byte character).
void wrap_item(const char* item, std::vector<std::string>* lines) {
  const char* p = item;
  // A do-while, so an empty item still yields one empty line before the end of the text is tested.
  do {
    size_t n = cp932_cut_length(p, kLineBytes);
    if (n == 0 && *p) n = 1;  // cannot happen with valid text; never loop forever
    lines->emplace_back(p, n);
    p += n;
  } while (*p);
}

nenpyou_line make_record(int32_t kind, int32_t major, int32_t minor, const std::string& text) {
  nenpyou_line r;
  // Zeroes every byte of the record, so text shorter than the copy is followed by zero bytes and
  // no stale bytes reach the file.
  std::memset(&r, 0, sizeof r);
  r.tag = kind;
  r.month = major;
  r.day = minor;
  // At most 100 bytes are copied and no terminator; the zeroing above supplies the end of shorter
  // text.
  std::memcpy(r.text, text.data(), text.size() < kLineBytes ? text.size() : kLineBytes);
  return r;
}

}  // namespace

std::vector<nenpyou_line> change_history_records() {
  std::vector<nenpyou_line> out;
  const std::vector<change_history_entry>& entries = change_history_entries();
  for (size_t e = 0; e < entries.size(); ++e) {
    const change_history_entry& entry = entries[e];
    if (e > 0) out.push_back(make_record(-2, 0, 0, ""));
    std::vector<std::string> lines;
    for (const char* item : entry.items) wrap_item(item, &lines);
    for (size_t i = 0; i < lines.size(); ++i)
      out.push_back(make_record(i == 0 ? 0 : -1, entry.major, entry.minor, lines[i]));
  }
  return out;
}

bool write_change_history() {
  std::vector<nenpyou_line> records = change_history_records();
  // The whole vector is written as one contiguous block of records.
  game_block block{records.data(), records.size() * sizeof(nenpyou_line)};
  return game_write_atomic(HENKOURIREKI_DAT, &block, 1);
}
