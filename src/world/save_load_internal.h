// The block tables of the save files and the load's checks, shared by
// save_load.cpp, load_check.cpp, the tests, the benchmark and the fuzz target.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "world/save_load.h"

enum save_block_use : int {
  BLOCK_LIVE = 0,  // a variable written and restored
  BLOCK_KEEP = 1,  // written from the running program, never restored (kit handles, constants)
  BLOCK_ZERO = 2,  // reserved bytes, written as zeros
};

struct save_block_info {
  void* data;  // nullptr for BLOCK_ZERO
  size_t size;
  size_t offset;  // in the file
  save_block_use use;
};

// The blocks of one save file in file order.
std::vector<save_block_info> save_blocks(int file);

enum settei_file_id : int {
  SETTEI_INKARE = 0,
  SETTEI_EKIDEN,
  SETTEI_UNIV,
  SETTEI_KOUKOU,
  SETTEI_SENSHU_UNIV,
  SETTEI_SENSHU_KOUKOU,
  SETTEI_FILE_COUNT
};
const char* settei_file_path(int file);
std::vector<save_block_info> settei_blocks(int file);

// Checks the save files on disk without touching the world: every file present
// (save2 may be missing) with its exact size, and the state values other code
// uses as indexes within their ranges. False with a short description on failure.
bool load_check_files(std::string* problem);
// Checks the index fields (grade, team, area) of every record of the saved
// tables: in the save files before the load touches the world (on_disk), or
// in the tables in memory.
bool load_check_records(std::string* problem, bool on_disk);
// Checks that the saved world is a world, after the range checks: every
// university, school, prefecture and region has a non-empty, valid CP932
// name, and every university and school has runners (a zero-filled file of
// the right size passes the range checks). On disk before the load, or in
// memory.
bool load_check_world(std::string* problem, bool on_disk);
// While one lives, the checks on disk read each table's fields from the save
// files once for all of them (the files must not change meanwhile).
class load_check_pass {
 public:
  load_check_pass();
  ~load_check_pass();
  load_check_pass(const load_check_pass&) = delete;
  load_check_pass& operator=(const load_check_pass&) = delete;
};
// True when save2.dat is there and holds only zeros.
bool load_save2_zero_filled();
// Zeroes every saved table and value, except the few that hold other values
// when the program starts: the world of no game at all.
void world_clear();

// Reads one save file into the world through its block table.
bool load_read_file(int file);
