// libFuzzer target for the settings files: the input (after a first byte that
// picks the file) read as that settings file. No crash, no read past the
// input; what was read writes back as a file of the exact size, which reads
// back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/name_lists.h"
#include "frame/settings.h"
#include "kit/gamefs.h"
#include "world_test_util.h"

namespace {
temp_game_dir* g_dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = new temp_game_dir();
  game_make_dirs("settei");
  std::atexit([] { delete g_dir; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int file = data[0] % SETTEI_FILE_COUNT;
  FILE* f = game_fopen(settei_path(file), "wb");
  if (!f) std::abort();
  if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  settei_read(file);
  if (!settei_write(file)) std::abort();
  std::string first, second;
  if (!read_game_file(settei_path(file), &first)) std::abort();
  if (first.size() != static_cast<size_t>(settei_size(file))) std::abort();
  settei_read(file);
  if (!settei_write(file) || !read_game_file(settei_path(file), &second) || first != second) std::abort();
  return 0;
}
