/*
 * Builds the inside of a JSON string literal byte by byte; only control bytes, '"' and '\' change.
 */
#include "sim_json.h"

#include <cstdio>

std::string sim_json_escape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (c < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", c);
      out += u;
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += static_cast<char>(c);
  }
  return out;
}
