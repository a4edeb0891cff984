// The two text grammars the game reads its shipped lists and tables with,
// written out here so the shipped files can be checked the way the game will
// read them: a name list (one name a line, stored only when its line feed was
// read) and a number table (fields cut at ',' and line ends, keeping digits,
// '-' and '.', the last counted field of a line giving the line's value).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace datatest {

// Whole file as bytes; empty optional when it cannot be opened.
std::optional<std::string> read_bytes(const std::string& path);

// Name list: the names stored into `slots` slots (13-byte fields, so at most
// 12 bytes each) and how many lines were stored.
struct NameList {
  std::vector<std::string> names;  // `slots` entries, "" where nothing was stored
  int stored = 0;
};
NameList parse_name_list(const std::string& bytes, int slots);

// Number table, one slot per line: the value of every line that held a
// counted field (nullopt where the line held none or the file ended first).
std::vector<std::optional<int>> parse_int_table(const std::string& bytes, int slots);
std::vector<std::optional<double>> parse_double_table(const std::string& bytes, int slots);

// Number table into one value: the last counted field of the whole file.
std::optional<int> parse_single_int(const std::string& bytes);

// A course stage file as the course loader reads it: at most 300 rows, a row
// counted only when its line feed was read.
struct StageRows {
  std::vector<std::optional<double>> slopes;  // one per counted row
};
StageRows parse_stage(const std::string& bytes);

}  // namespace datatest
