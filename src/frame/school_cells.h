// The cells of a school's relay history and school records, drawn alike by the
// school screen and the recruiting page's school card. A value nobody has set
// yet (a relay never run, an edition not run, a record never set, an average
// over runners without a time) keeps its label alone.
#pragma once

#include <cstdint>

#include "world/records.h"

// The name of the region of high school `school`; "" for a school, prefecture
// or region outside the tables.
const char* koukou_region_name(int school);
// The stored name field of university `univ` or high school `school` (13
// bytes, not necessarily ended by a NUL); an all-zero field, an empty name,
// for an id outside the table.
using school_name_field = char[NAME_LEN];
const school_name_field& univ_name_field(int univ);
const school_name_field& koukou_name_field(int school);
// Wins, best place and (with `appearances`) appearances of a relay, at x.
void draw_relay_totals(int x, const ekiden_totals_entry& t, bool appearances);
// The places of the five latest editions of a relay, at x.
void draw_history_lines(int x, const race_place_history_entry& h);
// A school record line at y: the label, then time, holder and date.
void draw_record_line(int y, const char* label, int32_t seconds, const char* runner, int32_t grade,
                      int32_t year, int32_t month, int32_t day);
// A high school's records of 1500 m, 5000 m and 10000 m, each with its
// stored top-seven average and its ranks.
void draw_koukou_records(const koukou_rec& k);
