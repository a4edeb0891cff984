// The game folder. Every path of the game is relative to it; it is the working
// directory of the program unless a test points it elsewhere.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

void game_set_root(const std::string& dir);  // "" or "." = the working directory
const std::string& game_root();
std::string game_path(const char* relative);

FILE* game_fopen(const char* relative, const char* mode);
bool game_file_exists(const char* relative);
long long game_file_size(const char* relative);  // -1 when missing
bool game_make_dirs(const char* relative_dir);   // like mkdir -p
bool game_remove(const char* relative);

// One piece of a file image: `size` bytes at `data`.
struct game_block {
  void* data;
  size_t size;
};

// Writes the blocks in order to `relative`.tmp (a block whose data is nullptr
// stands for that many zero bytes, left as a hole), checks every write, flushes
// them to disk and renames the result over `relative`. On any failure the old
// file is untouched, the temporary one removed, and false returned.
bool game_write_atomic(const char* relative, const game_block* blocks, size_t count);
// Reads the blocks in order from a file whose size must equal their total.
// False (and nothing read) when the file is missing or of another size.
bool game_read_exact(const char* relative, const game_block* blocks, size_t count);
// Copies a file through a temporary name; false on any failure.
bool game_copy_file(const char* from, const char* to);
