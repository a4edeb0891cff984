// Save and load of the one save slot: five files under "save/" with the world
// tables as raw images in a fixed block order, and six chronicle scroll
// position files under "settei/".
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the whole game as one commit: every file (with the lengths of the
// history files) is first written to a temporary name; only when all of them
// are on disk is the commit record written and are they renamed over the old
// save. A failure before the record (a full disk, an unwritable folder, the
// window closed meanwhile) keeps the previous save intact; a stop after it is
// completed by save_recover. Returns true on success;
// on failure sets save_failed, shows a message (when the window is still
// there) and returns false.
bool save_game();

// Completes a save that was stopped after it was decided (its commit record
// written) and removes the temporary files of one stopped before. Run at
// start-up; load_game and save_game run it first. False when a decided save
// could not be completed (it is completed on a later try).
bool save_recover();

// Reads the save back. Sets load_failed to 1 and leaves the world untouched
// when a file is missing, of the wrong size or holds values out of range
// (checked on disk before anything is read);
// otherwise loads every saved table and value (not the kit handles, the mouse
// state, window_mode or ability_letters), cuts the history files back to
// their lengths at the save, applies the load repairs and sets load_failed to 0.
void load_game();

// ---- building blocks, exposed for tests and tools---------------------------------
enum save_file_id : int {
  SAVE_FILE_SAVE5 = 0,
  SAVE_FILE_SAVE4,
  SAVE_FILE_SAVE3,
  SAVE_FILE_SAVE2,
  SAVE_FILE_SAVE,
  SAVE_FILE_COUNT
};
const char* save_file_path(int file);
size_t save_file_size(int file);  // exact size in bytes of a complete file

// Byte offset in its file of a saved variable (the address of its first byte),
// or (size_t)-1 when the variable is not a block of that file.
size_t save_block_offset(int file, const void* variable);

// The three repairs that load_game applies after reading, in order.
void load_repair_spare_f64();
void load_repair_spurt_tenacity();
void load_repair_taikousen_divisions();

// Spurt values by rank of entrance 5000 m time (rank 0 = fastest), used by the
// new game and by the load repair.
extern const int32_t spurt_rank_table[1600];
