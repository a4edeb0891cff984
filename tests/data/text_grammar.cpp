/*
 * Parses the two text grammars from an in-memory byte string, with `read_bytes` loading a whole
 * file into that string first. `Reader` yields one byte at a time and reports both the end of the
 * string and a 0xFF byte as `kEnd`. `read_field` splits the stream at ',', line feed or end, keeps
 * only digits, '-' and '.', and stops a field after 100 bytes. `walk_table` turns those fields
 * into one slot per line for the int and double tables. `parse_name_list` reads raw lines of up to
 * 12 bytes into slots.
 */
#include "text_grammar.h"

#include <cstdio>
#include <cstdlib>

namespace datatest {

namespace {

// Negative, so it can never equal a byte value, which `get` always returns as 0..255.
constexpr int kEnd = -1;

// Byte reader: 0xFF reads as the end of the file, as with a C getc loop that
// stores into a char.
struct Reader {
  // Holds a reference only, so the string must outlive the reader.
  const std::string& s;
  size_t pos = 0;
  int get() {
    if (pos >= s.size()) return kEnd;
    // The cast to unsigned char makes bytes above 0x7F come out as 128..255 rather than negative
    // values before the 0xFF test.
    unsigned char c = static_cast<unsigned char>(s[pos++]);
    return c == 0xFF ? kEnd : c;
  }
};

enum class FieldEnd { Comma, LineFeed, EndOfFile, Cut };

struct Field {
  std::string kept;
  bool has_digit = false;
  FieldEnd end = FieldEnd::EndOfFile;
};

// One field: at most 100 bytes read before it ends without a separator.
Field read_field(Reader& r) {
  Field f;
  // Every byte read counts toward the 100, including dropped ones. After 100 bytes with no
  // separator the field ends as Cut and the separator is not consumed, so the next call continues
  // on the same line. A 150-byte line therefore gives a Cut field and then a field holding the
  // last 50 bytes, ended by LineFeed.
  for (int n = 0; n < 100; ++n) {
    int c = r.get();
    if (c == kEnd) { f.end = FieldEnd::EndOfFile; return f; }
    if (c == ',') { f.end = FieldEnd::Comma; return f; }
    if (c == '\n') { f.end = FieldEnd::LineFeed; return f; }
    // Only digits set `has_digit`, so a field of only '-' or '.' is kept but never counted.
    if (c >= '0' && c <= '9') { f.kept += static_cast<char>(c); f.has_digit = true; }
    else if (c == '-' || c == '.') f.kept += static_cast<char>(c);
  }
  f.end = FieldEnd::Cut;
  return f;
}

// Walks the table line by line; `store(slot, text)` for every counted field.
template <typename Store>
void walk_table(const std::string& bytes, int slots, Store store) {
  Reader r{bytes};
  int slot = 0;
  while (slot < slots) {
    Field f = read_field(r);
    // Counted fields of one line all store into the same slot, so the last one wins: "1,2\n"
    // stores 1 and then 2 into slot 0.
    if (f.has_digit) store(slot, f.kept);
    // Comma and Cut stay on the slot. A last line without a line feed still stores before the loop
    // ends.
    if (f.end == FieldEnd::LineFeed) ++slot;
    else if (f.end == FieldEnd::EndOfFile) break;
  }
}

}  // namespace

std::optional<std::string> read_bytes(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

NameList parse_name_list(const std::string& bytes, int slots) {
  NameList out;
  out.names.assign(static_cast<size_t>(slots), std::string());
  Reader r{bytes};
  // The slot advances only when a line feed is read. After 12 bytes the next byte is read: a line
  // feed stores the 12 bytes, and any other byte is dropped and the slot starts over.
  // "ABCDEFGHIJKLMNOPQRST\n" stores "NOPQRST", with M dropped.
  for (int slot = 0; slot < slots;) {
    std::string buf;
    int c;
    for (;;) {
      c = r.get();
      if (c == kEnd || c == '\n') break;
      buf += static_cast<char>(c);
      if (buf.size() == 12) { c = r.get(); break; }
    }
    if (c == '\n') {
      out.names[static_cast<size_t>(slot)] = buf.substr(0, 12);
      ++out.stored;
      ++slot;
    } else if (c == kEnd) {
      // A last line with no line feed is never stored.
      break;
    }
    // a line longer than 12 bytes starts the same slot again
  }
  return out;
}

std::vector<std::optional<int>> parse_int_table(const std::string& bytes, int slots) {
  std::vector<std::optional<int>> out(static_cast<size_t>(slots));
  // `atoi` stops at the first character that cannot continue the number, so "1.5" gives 1 and
  // "1-2" gives 1.
  walk_table(bytes, slots, [&](int slot, const std::string& t) { out[static_cast<size_t>(slot)] = std::atoi(t.c_str()); });
  return out;
}

std::vector<std::optional<double>> parse_double_table(const std::string& bytes, int slots) {
  std::vector<std::optional<double>> out(static_cast<size_t>(slots));
  walk_table(bytes, slots, [&](int slot, const std::string& t) { out[static_cast<size_t>(slot)] = std::atof(t.c_str()); });
  return out;
}

std::optional<int> parse_single_int(const std::string& bytes) {
  std::optional<int> value;
  Reader r{bytes};
  for (;;) {
    Field f = read_field(r);
    // Overwritten by every counted field of every line, so the result is the last one in the file.
    if (f.has_digit) value = std::atoi(f.kept.c_str());
    if (f.end == FieldEnd::EndOfFile) break;
  }
  return value;
}

StageRows parse_stage(const std::string& bytes) {
  StageRows out;
  Reader r{bytes};
  std::optional<double> line_value;
  // Stops once 300 rows have been pushed, even if more lines follow.
  while (out.slopes.size() < 300) {
    Field f = read_field(r);
    if (f.has_digit) line_value = std::atof(f.kept.c_str());
    // Each line pushes the last counted field it held, or nullopt when it held none. The reset
    // keeps one line's value from leaking into the next. A last line without a line feed is
    // dropped.
    if (f.end == FieldEnd::LineFeed) {
      out.slopes.push_back(line_value);
      line_value.reset();
    } else if (f.end == FieldEnd::EndOfFile) {
      break;
    }
  }
  return out;
}

}  // namespace datatest
