/*
 * Reads the game's CP932 text tables: name lists of one name a line, and number tables of one
 * value a line, where a byte 0xFF or the data's end stops the reading. Number tables go through
 * read_field, which keeps only digits, '-' and '.' from each field ended by a comma, a line end or
 * its length, and walk_table, which maps each line to one slot. parse_table records which slots
 * got a value, so callers can tell a short table from a filled one; numbers are converted by the
 * saturating field_to_int or by strtod.
 */
#include "frame/text_grammar.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char kEndByte = 0xFF;  // never part of Shift-JIS text: read as the end
constexpr int kFieldBytes = 100;

// Shift-JIS lead bytes; cut_at_boundary takes the byte after one as its trail, whatever its value.
bool is_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The longest prefix of len bytes that fits `limit` without splitting a
// 2-byte character (a lead byte at the very end counts as one byte).
size_t cut_at_boundary(const unsigned char* s, size_t len, size_t limit) {
  size_t pos = 0;
  while (pos < len) {
    size_t cl = (is_lead(s[pos]) && pos + 1 < len) ? 2 : 1;
    if (pos + cl > limit) break;
    pos += cl;
  }
  return pos;
}

enum class field_end { comma, line, data_end, cut };

// Reads one field from data[*i]: the kept bytes go to buf (NUL-terminated),
// `digit` tells whether one of them was a digit.
field_end read_field(const unsigned char* data, size_t size, size_t* i, char (&buf)[kFieldBytes + 1], bool* digit) {
  size_t kept = 0;
  int seen = 0;
  *digit = false;
  field_end end = field_end::data_end;
  for (;;) {
    // The 0xFF byte is not consumed, so every later call also stops here and returns data_end.
    if (*i >= size || data[*i] == kEndByte) break;
    unsigned char c = data[(*i)++];
    if (c == ',') {
      end = field_end::comma;
      break;
    }
    if (c == '\n') {
      end = field_end::line;
      break;
    }
    if (is_digit(c)) *digit = true;
    // Only these bytes are kept, so '\r', spaces and text around a number drop out: " 1 2\r" keeps
    // "12".
    if (is_digit(c) || c == '-' || c == '.') buf[kept++] = static_cast<char>(c);
    // After 100 bytes the field is cut and the rest of the line is read as further fields of the
    // same slot; kept never passes 100, so buf's NUL fits.
    if (++seen == kFieldBytes) {
      end = field_end::cut;
      break;
    }
  }
  buf[kept] = '\0';
  return end;
}

// Shared walk of a table, one slot per line; `store(slot, kept)` takes a
// counted field.
template <class Store>
void walk_table(const unsigned char* data, size_t size, int count, Store store) {
  size_t i = 0;
  int slot = 0;
  char buf[kFieldBytes + 1];
  while (slot < count) {
    bool digit = false;
    field_end end = read_field(data, size, &i, buf, &digit);
    // Each field with a digit is stored to the slot, so on a line "3,7" the 7 overwrites the 3; a
    // line with no digit leaves its slot unstored.
    if (digit) store(slot, buf);
    if (end == field_end::line) ++slot;
    else if (end == field_end::data_end) break;
  }
}

}  // namespace

int32_t field_to_int(const char* kept) {
  const char* p = kept;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  int64_t v = 0;
  constexpr int64_t cap = int64_t(INT32_MAX) + 1;
  // Stops at the first non-digit, so "1.5" and "1-2" both give 1.
  while (is_digit(static_cast<unsigned char>(*p))) {
    v = v * 10 + (*p - '0');
    // Clamping at 2^31 keeps v from overflowing on long digit runs and lets "-2147483648" come out
    // exact; "99999999999" gives INT32_MAX.
    if (v > cap) v = cap;
    ++p;
  }
  if (negative) return static_cast<int32_t>(-v);  // -cap is INT32_MIN
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v);
}

double field_to_double(const char* kept) { return std::strtod(kept, nullptr); }

int parse_name_list(const unsigned char* data, size_t size, char* first, size_t stride, int count) {
  size_t i = 0;
  int slot = 0;
  while (slot < count) {
    if (i >= size || data[i] == kEndByte) break;
    size_t start = i;
    while (i < size && data[i] != '\n' && data[i] != kEndByte) ++i;
    size_t end = i;
    bool line_feed = i < size && data[i] == '\n';
    if (line_feed) ++i;
    // A CRLF line loses its '\r'; an empty line still fills a slot, with an empty name.
    if (end > start && data[end - 1] == '\r') --end;
    // A NUL byte ends the text (the field is NUL-padded; nothing after it is kept).
    const void* nul = std::memchr(data + start, 0, end - start);
    if (nul) end = static_cast<size_t>(static_cast<const unsigned char*>(nul) - data);
    size_t len = cut_at_boundary(data + start, end - start, LIST_NAME_BYTES);
    char* field = first + static_cast<size_t>(slot) * stride;
    // Clears LIST_NAME_BYTES+1 bytes, so stride must be at least that.
    std::memset(field, 0, LIST_NAME_BYTES + 1);
    std::memcpy(field, data + start, len);
    ++slot;
    // A last line without a line feed still counts; a line feed at the very end starts no further
    // slot.
    if (!line_feed) break;
  }
  return slot;
}

namespace {

template <class T, class Convert>
int parse_table(const unsigned char* data, size_t size, T* first, size_t stride, int count, unsigned char* seen,
                Convert convert) {
  if (count <= 0) return 0;
  std::vector<unsigned char> took(static_cast<size_t>(count), 0);
  walk_table(data, size, count, [&](int slot, const char* kept) {
    auto* dst = reinterpret_cast<T*>(reinterpret_cast<char*>(first) + static_cast<size_t>(slot) * stride);
    *dst = convert(kept);
    took[static_cast<size_t>(slot)] = 1;
  });
  int stored = 0;
  for (int k = 0; k < count; ++k) {
    stored += took[static_cast<size_t>(k)];
    if (seen) seen[k] = took[static_cast<size_t>(k)];
  }
  // The count is of stored slots, not lines read: count lines with one blank among them return
  // count-1.
  return stored;
}

}  // namespace

int parse_number_table_int(const unsigned char* data, size_t size, int32_t* first, size_t stride, int count,
                           unsigned char* seen) {
  return parse_table(data, size, first, stride, count, seen, field_to_int);
}

int parse_number_table_double(const unsigned char* data, size_t size, double* first, size_t stride, int count,
                              unsigned char* seen) {
  return parse_table(data, size, first, stride, count, seen, field_to_double);
}

bool parse_number_single_int(const unsigned char* data, size_t size, int32_t* value) {
  size_t i = 0;
  bool any = false;
  char buf[kFieldBytes + 1];
  for (;;) {
    bool digit = false;
    field_end end = read_field(data, size, &i, buf, &digit);
    if (digit) {
      *value = field_to_int(buf);
      any = true;
    }
    // Reads on past commas and lines to the end, so the last field with a digit wins; false when
    // no field has one, and *value is then untouched.
    if (end == field_end::data_end) break;
  }
  return any;
}
