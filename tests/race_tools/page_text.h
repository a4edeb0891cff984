// Small helpers of the race-tool page tests: a name field from text, and the
// text a page drew at one place.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "kit/headless.h"
#include "world/records.h"

inline void name_to(char* field, const std::string& text) {
  std::memset(field, 0, NAME_LEN);
  std::memcpy(field, text.data(), std::min<size_t>(text.size(), NAME_LEN - 1));
}

// The text drawn at (x, y) on the page, "" when none.
inline std::string text_at(const kit_headless::Frame& f, int x, int y) {
  for (const kit_headless::Text& t : f.texts)
    if (t.x == x && t.y == y) return t.text;
  return "";
}
