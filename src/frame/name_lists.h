// The six shipped lists of names and ids under "data/name/" that start-up
// reads into the world tables (grammars: text_grammar.h).
#pragma once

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
