/*
 * Helpers for the 3D figure tests: a figure's two materials are coloured from 0..255 triples, and
 * golden pictures move between PNG files and 0x00RRGGBB pixel arrays through libpng's simplified
 * API. Reading goes from the file to RGBA bytes and then to packed pixels; writing unpacks the
 * pixels to RGB bytes.
 */
#include "kit3d_support.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>

void tint_figure(int model, const int upper[3], const int lower[3]) {
  // Material 1 takes the upper colour and material 2 the lower. Each channel is divided by 255.1,
  // so 255 gives about 0.9996; specular gets all of it, diffuse half and ambient a quarter, e.g.
  // 220 gives 0.86, 0.43 and 0.22.
  const int* rgb[2] = {upper, lower};
  for (int m = 0; m < 2; ++m) {
    float r = static_cast<float>(rgb[m][0]) / 255.1f, g = static_cast<float>(rgb[m][1]) / 255.1f,
          b = static_cast<float>(rgb[m][2]) / 255.1f;
    model_diffuse(model, m + 1, float_color(r * 0.5f, g * 0.5f, b * 0.5f, 1.0f));
    model_specular(model, m + 1, float_color(r, g, b, 1.0f));
    model_ambient(model, m + 1, float_color(r * 0.25f, g * 0.25f, b * 0.25f, 1.0f));
  }
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened yields an empty vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> read_png_rgba(const std::string& path, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE uses the header's size and the format just set, so the format must be set
  // first; row stride 0 packs the rows tightly.
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  // w and h are written only on success; on failure they keep the caller's values.
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return rgba;
}

std::vector<uint32_t> read_png_rgb(const std::string& path, int& w, int& h) {
  std::vector<uint8_t> rgba = read_png_rgba(path, w, h);
  // A failed read gives no bytes and so no pixels.
  std::vector<uint32_t> px(rgba.size() / 4);
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = static_cast<uint32_t>(rgba[i * 4]) << 16 | static_cast<uint32_t>(rgba[i * 4 + 1]) << 8 | rgba[i * 4 + 2];
  return px;
}

bool write_png_rgb(const std::string& path, const uint32_t* px, int w, int h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
    // The top byte of each pixel is dropped.
    rgb[i * 3] = static_cast<uint8_t>(px[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(px[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(px[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}
