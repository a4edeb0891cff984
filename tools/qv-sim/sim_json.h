// The JSON text qv-sim prints: one escaper for every string it writes into a
// JSON line (page texts, step names, file paths, message pages).
#pragma once

#include <string>

// `s` as the inside of a JSON string literal: '"' and '\' get a backslash,
// every byte below 0x20 becomes \u00XX (lower-case hex), every other byte
// (UTF-8 text included) is copied as it is.
std::string sim_json_escape(const std::string& s);
