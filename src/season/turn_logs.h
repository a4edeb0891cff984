// The written trace of a turn: the weather log, the yearly new-entrant lists
// of the coach career and the school chronologies, and the per-runner logs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/records.h"

#pragma pack(push, 1)
// One record of "data/tenki/tenki.dat".
struct tenki_rec {
  int32_t year, month, day, weather, wind;
};
#pragma pack(pop)
static_assert(sizeof(tenki_rec) == 20);

// Appends `size` bytes to a file of the game folder (created when missing).
// Every step is checked; false (and the failure counted) when the file could
// not be opened or written completely.
bool season_append(const char* path, const void* data, size_t size);
// Counts a file that could not be written, like a failed append.
void season_note_failed_file(const char* path);
// Files whose append failed since the counter was last reset.
extern int32_t season_log_failures;
// Shows the failed appends since the last report, if any, in one message
// naming the first file (also during the holiday), waits for a key and
// resets the counter. False when the window is gone.
bool season_log_failures_report();

// The weather record of the current date.
bool tenki_log_append();

// The log entry of a runner as of the current date: 5 lines for a university
// runner, 4 for a high-school runner; returns the count.
int univ_runner_log_entry(int univ_runner, nenpyou_line (&lines)[5]);
int koukou_runner_log_entry(int koukou_runner, nenpyou_line (&lines)[4]);
// Paths of a runner's log.
void univ_runner_log_path(int univ_runner, char (&path)[64]);
void koukou_runner_log_path(int koukou_runner, char (&path)[64]);

// "%d分%02d秒"-style minutes and seconds of a time in whole seconds.
struct min_sec {
  int64_t min, sec;
};
min_sec split_time(int64_t seconds);

// The new-entrant lists of 5 April: the coach career, then every school's and
// every university's chronology, running the message pump after each school
// or university file. False when the pump found the window gone (game_mode
// is then 1).
bool new_entrant_lists();
