// The two text grammars of the shipped, hand-editable lists: a name list (one
// name a line) and a number table (numbers separated by commas and line ends).
// The parsers work on bytes in memory so that every caller, the tests and the
// fuzzer share them; file helpers read a whole file first.
//
// Name list: a line ends at LF (a CR before it is dropped) or at the end of
// the data; a byte 0xFF counts as the end of the data. Line n goes into slot n;
// a line longer than 12 bytes keeps its first 12 bytes, cut at a character
// boundary. A last line without a LF is kept. A NUL byte ends a line's text.
//
// Number table: fields end at ',', LF or the end of the data (or after 100
// bytes without a separator). Only '0'-'9', '-' and '.' are kept. A field counts
// when it kept a digit; its value is the longest valid number at its start
// (an int saturates at the int32 limits). The last counted field of a line
// gives the line's slot its value; a line without one leaves the slot alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int LIST_NAME_BYTES = 12;  // the name fields hold 12 bytes + NUL

// Writes names into `count` fields of 13 bytes, the first at `first`, the next
// `stride` bytes further on (so a table of records can be filled in place).
// Slots without a line are left as they were. Returns the number of slots stored.
int parse_name_list(const unsigned char* data, size_t size, char* first, size_t stride, int count);

// Fills `count` int32 slots, one per line (a slot's address: first + k * stride
// bytes). `seen[k]`, when given, is set to 1 for each slot that took a value.
// Returns the number of slots that took a value.
int parse_number_table_int(const unsigned char* data, size_t size, int32_t* first, size_t stride, int count,
                           unsigned char* seen = nullptr);
int parse_number_table_double(const unsigned char* data, size_t size, double* first, size_t stride, int count,
                              unsigned char* seen = nullptr);
// One value from the whole data: the last counted field. False when none.
bool parse_number_single_int(const unsigned char* data, size_t size, int32_t* value);

// The conversions of a kept field: the longest valid prefix (atoi / atof
// semantics) with the int saturating instead of overflowing.
int32_t field_to_int(const char* kept);
double field_to_double(const char* kept);
