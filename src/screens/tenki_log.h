// The lookup in the weather log "data/tenki/tenki.dat": one record per
// processed turn of five int32 (year, month, day, weather, wind).
#pragma once

#include <cstdint>
#include <cstdio>

enum tenki_find_end { TENKI_FOUND, TENKI_ABSENT, TENKI_DAMAGED, TENKI_GONE };

// Reads `f` from where it stands to the first record of the date, left in
// rec. A cut last record or a failed read ends the search as damage. `keep_going`
// is asked after every record that does not match (false: the window went away).
tenki_find_end tenki_log_find(FILE* f, int32_t year, int32_t month, int32_t day, int32_t rec[5],
                              bool (*keep_going)());
