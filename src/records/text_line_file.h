// The 113-byte text-line records (nenpyou_line) as the scrolling viewers read
// them: a tag (a year, -1 for a line without a date, -2 for a hidden line), a
// month and a day (or a version's two numbers), then 101 bytes of text.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kTextLineRecord = 113;
constexpr int kTextLinePageRows = 30;

struct text_line_row {
  int32_t row;  // 0 .. kTextLinePageRows - 1 on the page
  int32_t tag, month, day;
  char text[102];  // NUL-terminated (a record without its NUL is cut at the field's end)
};

// Whole records in a file of `size` bytes (a trailing fragment is not shown).
int32_t text_line_count(size_t size);

// The rows of the page at read position p (the line shown on the first row is
// -p; a position past either end shows fewer rows), skipping hidden lines.
// Fills at most kTextLinePageRows rows and returns how many.
int text_line_page(const unsigned char* data, size_t size, int32_t p, text_line_row* out);
