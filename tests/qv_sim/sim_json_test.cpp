// The one JSON string escaper of qv-sim's lines: quotes, backslashes and the
// control bytes escaped, every other byte (UTF-8 text included) as it is.
#include <gtest/gtest.h>

#include <string>

#include "sim_json.h"

namespace {

TEST(SimJson, EscapesQuotesBackslashesAndControlBytesOnly) {
  struct escape_case {
    std::string in, out;
  };
  const escape_case cases[] = {
      {"", ""},
      {"plain 123 /{}[]:,", "plain 123 /{}[]:,"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"C:\\dir\\", "C:\\\\dir\\\\"},
      {"a\nb\tc\r", "a\\u000ab\\u0009c\\u000d"},
      {std::string("\0\x01\x1f\x20", 4), "\\u0000\\u0001\\u001f "},
      {"\x7f", "\x7f"},
      {"\xe9\xa7\x85\xe4\xbc\x9d \xe2\x80\x95", "\xe9\xa7\x85\xe4\xbc\x9d \xe2\x80\x95"},  // UTF-8 text
  };
  for (const escape_case& c : cases) EXPECT_EQ(sim_json_escape(c.in), c.out) << c.out;
}

}  // namespace
