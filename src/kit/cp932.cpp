/*
 * Converts text between CP932 and UTF-8 and checks CP932 byte strings. A table of every 2-byte
 * code is built once through iconv on first use and shared by decoding and validation. Single
 * bytes decode directly: ASCII, plus the 0xA1–0xDF range to U+FF61 onward. UTF-8 goes to CP932
 * through iconv one character at a time. Character boundaries come from `cp932_char_len` and
 * `cp932_is_lead`.
 */
#include "kit/cp932.h"

#include <iconv.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Unicode for every 2-byte code (lead << 8 | trail); 0 where the pair is not a character.
std::vector<uint16_t> g_double;
std::once_flag g_once;

// Each pair is converted alone after a state reset. Only pairs that yield exactly one code point
// (4 of the 8 output bytes used) within U+FFFF are stored. If iconv cannot open CP932, the table
// stays zero, so every pair decodes to U+FFFD and fails validation.
void build_table() {
  g_double.assign(65536, 0);
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == (iconv_t)-1) return;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!cp932_is_lead(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      char out[8];
      char* ip = in;
      char* op = out;
      size_t il = 2, ol = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &ip, &il, &op, &ol) != (size_t)-1 && il == 0 && ol == 4) {
        uint32_t u;
        std::memcpy(&u, out, 4);
        if (u < 0x10000) g_double[(lead << 8) | trail] = static_cast<uint16_t>(u);
      }
    }
  }
  iconv_close(cd);
}

const std::vector<uint16_t>& table() {
  std::call_once(g_once, build_table);
  return g_double;
}

// Standard UTF-8 encoding; U+3042 becomes E3 81 82.
void append_utf8(std::string& out, uint32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

// Never splits a character: "ab" followed by a 2-byte character, with `max_bytes` 3, gives 2.
size_t cp932_cut_length(const char* s, size_t max_bytes) {
  size_t i = 0;
  while (s[i] != '\0') {
    size_t n = static_cast<size_t>(cp932_char_len(s + i));
    if (i + n > max_bytes) break;
    i += n;
  }
  return i;
}

void cp932_copy(char* dst, size_t dst_size, const char* src) {
  if (dst_size == 0) return;
  // The cut leaves room for the NUL; the rest of `dst` is zero-filled, and `memmove` allows
  // overlapping buffers.
  size_t n = cp932_cut_length(src, dst_size - 1);
  std::memmove(dst, src, n);
  std::memset(dst + n, 0, dst_size - n);
}

uint32_t cp932_decode(const char* s, int* len) {
  unsigned char c = static_cast<unsigned char>(s[0]);
  int n = cp932_char_len(s);
  if (len) *len = n;
  if (n == 2) {
    uint16_t u = table()[(c << 8) | static_cast<unsigned char>(s[1])];
    return u ? u : 0xFFFD;
  }
  if (c < 0x80) return c;
  // 0xA1 gives U+FF61, 0xDF gives U+FF9F.
  if (c >= 0xA1 && c <= 0xDF) return 0xFF61 + (c - 0xA1);
  return 0xFFFD;
}

std::string cp932_to_utf8(const std::string& cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  const char* s = cp932.c_str();
  size_t i = 0;
  while (i < cp932.size()) {
    int n = 1;
    // An embedded NUL becomes U+0000 and advances one byte instead of going through the decoder.
    uint32_t u = (s[i] == '\0') ? 0 : cp932_decode(s + i, &n);
    append_utf8(out, u);
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string utf8_to_cp932(const std::string& utf8) {
  std::string out;
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == (iconv_t)-1) return out;
  // Convert one UTF-8 character at a time so an unmappable one is dropped alone.
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // A character cut off at the end of the input stops the conversion.
    if (i + n > utf8.size()) break;
    char in[4];
    std::memcpy(in, utf8.data() + i, n);
    char buf[8];
    char* ip = in;
    char* op = buf;
    size_t il = n, ol = sizeof buf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) != (size_t)-1 && il == 0) out.append(buf, sizeof buf - ol);
    i += n;
  }
  iconv_close(cd);
  return out;
}

// Fails on a lead byte without a trail, on a pair the table does not hold, and on single bytes
// 0x80, 0xA0 and 0xFD–0xFF.
bool cp932_valid(const char* s, size_t len) {
  size_t i = 0;
  while (i < len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (cp932_is_lead(c)) {
      if (i + 1 >= len) return false;
      if (table()[(c << 8) | static_cast<unsigned char>(s[i + 1])] == 0) return false;
      i += 2;
    } else {
      if (c == 0x80 || c == 0xA0 || c >= 0xFD) return false;
      ++i;
    }
  }
  return true;
}

// The field must be non-empty and hold a NUL within `bytes`; a 13-byte field with 13 non-NUL bytes
// fails.
bool cp932_name_ok(const char* field, size_t bytes) {
  const size_t len = strnlen(field, bytes);
  return len > 0 && len < bytes && cp932_valid(field, len);
}

bool cp932_contains(const char* text, size_t len, const char* part) {
  const size_t n = std::strlen(part);
  const size_t end = strnlen(text, len);
  // Steps by character, so a match never starts on a trail byte.
  for (size_t i = 0; i + n <= end; i += static_cast<size_t>(cp932_char_len(text + i)))
    if (std::memcmp(text + i, part, n) == 0) return true;
  return false;
}
