// The six shipped lists of names and ids under "data/name/" that start-up
// reads into the world tables (grammars: text_grammar.h).
#pragma once

#include <cstdint>
#include <string>

// Whole file under the game folder; false when it cannot be opened or read.
bool read_game_file(const char* relative, std::string* bytes);

// Schools of each prefecture, counted from the prefecture ids of the schools.
extern int32_t schools_per_todoufuken[47];

// Each returns false when its file cannot be read or, for the id lists, holds
// an id outside its range (0..46 prefectures, 0..10 regions); a rejected id
// list changes nothing.
bool load_univ_names();
bool load_koukou_names();
bool load_todoufuken_ids();  // then counts schools_per_todoufuken
bool load_todoufuken_names();
bool load_tiku_ids();
bool load_tiku_names();

// The lists in start-up order, with the failure line each one shows.
struct name_list_step {
  bool (*load)();
  const char* failure;  // CP932
};
extern const name_list_step name_list_steps[6];
