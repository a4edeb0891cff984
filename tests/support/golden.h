// Golden files: a test's output compared byte for byte with a committed file.
// With QV_UPDATE_GOLDEN set in the environment (to any value) the file is
// written with the output instead, to be read in `git diff` and committed
// when the change is meant.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "test_support.h"

namespace qvtest {

inline bool rewriting_goldens() { return std::getenv("QV_UPDATE_GOLDEN") != nullptr; }

// Expects `got` to be the bytes of the golden file at `path` (a missing or
// empty file fails); while rewriting, makes them its bytes.
inline void expect_golden(const std::string& path, const std::string& got) {
  if (rewriting_goldens()) {
    write_file(path, got);
    EXPECT_EQ(read_file(path), got) << "golden file " << path << " could not be written";
    std::printf("rewrote golden file %s\n", path.c_str());
    return;
  }
  const std::string want = read_file(path);
  ASSERT_FALSE(want.empty()) << "missing golden file " << path;
  EXPECT_EQ(got, want) << "golden file " << path << " (QV_UPDATE_GOLDEN=1 rewrites it)";
}

}  // namespace qvtest
