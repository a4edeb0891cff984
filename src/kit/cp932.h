// CP932 (Windows Shift-JIS) helpers shared by the kit and the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A lead byte of a 2-byte character: 0x81-0x9F or 0xE0-0xFC.
inline bool cp932_is_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Length in bytes of the character that starts at s (1 or 2; 1 for a lead byte
// without a trail byte).
inline int cp932_char_len(const char* s) {
  return (cp932_is_lead(static_cast<unsigned char>(s[0])) && s[1] != '\0') ? 2 : 1;
}

// The largest length <= max_bytes (and <= the string's length) that does not
// split a 2-byte character.
size_t cp932_cut_length(const char* s, size_t max_bytes);

// Copies src into dst[dst_size] (dst_size includes the NUL), cut at a character
// boundary, NUL-padding the rest of dst.
void cp932_copy(char* dst, size_t dst_size, const char* src);

// Unicode code point of the character at s (0xFFFD where CP932 has none).
uint32_t cp932_decode(const char* s, int* len);

// Conversions for what a person reads (terminals, test failures) and for text
// typed through the input method.
std::string cp932_to_utf8(const std::string& cp932);
std::string utf8_to_cp932(const std::string& utf8);  // unmappable characters are dropped
// True when every byte sequence of s is a valid CP932 character.
bool cp932_valid(const char* s, size_t len);

// A name field of `bytes` bytes: ended by a NUL within them, not empty, and
// whole CP932 (every lead byte with a trail byte in range).
bool cp932_name_ok(const char* field, size_t bytes);

// True when the first `len` bytes of `text` (or fewer, up to a NUL) hold
// `part` starting on a character boundary: a match that would begin on the
// second byte of a 2-byte character does not count. An empty part matches.
bool cp932_contains(const char* text, size_t len, const char* part);
