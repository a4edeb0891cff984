// libFuzzer target for the image reader (PNG and JPEG): the input written as a
// file of a scratch game folder and loaded. No crash, no read past the input;
// a loaded image has as many pixels as its size says.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/gamefs.h"
#include "kit/render/display_list.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/qv_fuzz_images_XXXXXX";
  if (!::mkdtemp(dir)) std::abort();
  game_set_root(dir);
  static std::string root = dir;
  std::atexit([] {
    game_remove("img");
    ::rmdir(root.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = game_fopen("img", "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const int h = kit::image_load("img");
  if (h == -1) return 0;
  const kit::Image* img = kit::image_get(h);
  if (!img || img->w <= 0 || img->h <= 0 ||
      img->argb.size() != static_cast<size_t>(img->w) * static_cast<size_t>(img->h))
    std::abort();
  kit::image_release(h);
  return 0;
}
