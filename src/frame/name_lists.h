// The six shipped lists of names and ids under "data/name/" that start-up
// reads into the world tables (grammars: text_grammar.h), and the two files of
// name parts the new game and the school-year turnover name runners from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Whole file under the game folder; false when it cannot be opened or read.
bool read_game_file(const char* relative, std::string* bytes);

// Schools of each prefecture, counted from the prefecture ids of the schools.
extern int32_t schools_per_todoufuken[47];

// Each returns false when its file cannot be read, lacks a line for a slot,
// holds a name that is empty or not whole CP932, or, for the id lists, an id
// outside its range (0..46 prefectures, 0..10 regions); a rejected list
// changes nothing. `failure`, when given, then names the file with its folder
// (and the line at fault) in CP932.
bool load_univ_names(std::string* failure = nullptr);
bool load_koukou_names(std::string* failure = nullptr);
bool load_todoufuken_ids(std::string* failure = nullptr);  // then counts schools_per_todoufuken
bool load_todoufuken_names(std::string* failure = nullptr);
bool load_tiku_ids(std::string* failure = nullptr);
bool load_tiku_names(std::string* failure = nullptr);

// The first of `count` name fields (at first + k * stride, NUL-padded within
// `stride` bytes) that is empty or not whole CP932; -1 when all are names.
int first_bad_name(const char* first, size_t stride, int count);

// The lists in start-up order.
using name_list_load = bool (*)(std::string* failure);
extern const name_list_load name_list_steps[6];

// ---- the name parts -----------------------------------------------------------------
// Family names and given names: headerless 13-byte records, each a NUL-ended
// CP932 text of at most 12 bytes (a record without its NUL is refused).
constexpr int NAME_MAE_RECORDS = 2000;
constexpr int NAME_ATO_RECORDS = 2232;
constexpr int NAME_PART_BYTES = 13;
constexpr const char* NAME_MAE_DAT = "data/name/name_mae.dat";
constexpr const char* NAME_ATO_DAT = "data/name/name_ato.dat";
struct name_parts_table {
  char mae[NAME_MAE_RECORDS][NAME_PART_BYTES];  // every 13th byte NUL
  char ato[NAME_ATO_RECORDS][NAME_PART_BYTES];
};
extern name_parts_table name_parts;
// Reads the two name-part files into name_parts (start-up reads them once; the
// new game and the school-year turnover name runners from them). On failure
// returns false and writes the message to show into `message` (naming the
// file). An empty name part (a zero-filled file) is refused.
bool read_name_parts(char* message, size_t message_size);
// True once the name parts were read whole (the last read succeeded).
bool name_parts_ready();
// The first of `count` name-part records at the head of `bytes` that gives no
// name (no NUL in its 13 bytes, empty, or not whole CP932); -1 when every
// one does (a short file is not judged here).
int first_bad_name_part(const std::string& bytes, int count);
