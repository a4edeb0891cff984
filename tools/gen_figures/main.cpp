// Writes the shipped runner figures, their running motions and the runner
// sprites into a game folder:
//   gen_figures <game folder>   (normally the repository's gamedata/)
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "figure_gen.h"

namespace {

// Builds every figure and one shared running motion, then writes them with the two sprites under
// the folder given on the command line. It returns 2 on wrong usage and 1 if any file fails. Each
// write is still attempted after a failure, because the results are ANDed together.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The row stride of 0 makes libpng derive it from the width, so rgba must hold size*size*4 bytes.
bool write_png(const std::string& path, const std::vector<uint8_t>& rgba, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_figures <game folder>\n");
    return 2;
  }
  std::string root = argv[1];
  bool ok = true;
  // The VMD image is built once and the same bytes are saved beside every figure.
  std::vector<uint8_t> motion = figgen::write_vmd(figgen::make_running_motion(), "runner");
  for (int i = 0; i < figgen::kFigureCount; ++i) {
    char stem[64];
    // Index 7 gives "/mmd/test07", so the files become test07.pmx and test07000.vmd.
    std::snprintf(stem, sizeof stem, "/mmd/test%02d", i);
    ok &= write_file(root + stem + ".pmx", figgen::write_pmx(figgen::make_figure(i)));
    ok &= write_file(root + stem + "000.vmd", motion);
  }
  ok &= write_png(root + "/gazou/hito.png", figgen::make_sprite(32), 32);
  ok &= write_png(root + "/gazou/hito16.png", figgen::make_sprite(16), 16);
  if (!ok) {
    std::fprintf(stderr, "gen_figures: could not write into %s (do mmd/ and gazou/ exist?)\n", root.c_str());
    return 1;
  }
  return 0;
}
