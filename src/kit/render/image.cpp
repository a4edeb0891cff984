// Images: PNG (with alpha) through libpng, JPEG through libjpeg.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "kit/gamefs.h"
#include "kit/render/display_list.h"

namespace kit {

namespace {

// Loaded images, indexed by handle minus IMAGE_HANDLE_BASE. A released slot holds null and is
// reused by the next image_load, so the handles of other images stay unchanged.
std::vector<std::unique_ptr<Image>> g_images;

// Appends the whole file to `out` in 64 KiB chunks without clearing it first. Returns false if the
// file cannot be opened or a read error occurs; `out` may then hold part of the file.
bool read_file(const char* path, std::vector<unsigned char>& out) {
  FILE* f = game_fopen(path, "rb");
  if (!f) return false;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Uses libpng's simplified API. Images with a zero side or a side over 8192 are refused, so the
// buffer of w*h words stays at most 256 MiB.
bool decode_png(const std::vector<unsigned char>& data, Image& img) {
  png_image pi;
  std::memset(&pi, 0, sizeof pi);
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&pi, data.data(), data.size())) return false;
  pi.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  if (pi.width == 0 || pi.height == 0 || pi.width > 8192 || pi.height > 8192) {
    png_image_free(&pi);
    return false;
  }
  img.w = static_cast<int>(pi.width);
  img.h = static_cast<int>(pi.height);
  img.argb.assign(size_t(img.w) * img.h, 0);
  // The row stride of 0 lets libpng derive it from the width, which matches the tightly packed w*h
  // buffer.
  if (!png_image_finish_read(&pi, nullptr, img.argb.data(), 0, nullptr)) {
    png_image_free(&pi);
    return false;
  }
  return true;
}

// `mgr` comes first so that `cinfo->err`, which points at it, can be cast back to the whole
// JpegError in jpeg_fail.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg's error_exit must not return. Jumping to the setjmp in decode_jpeg replaces the default
// exit with a false result.
void jpeg_fail(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

bool decode_jpeg(const std::vector<unsigned char>& data, Image& img) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_fail;
  std::vector<unsigned char> row;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Asking for RGB makes libjpeg hand every image, grey ones included, back as 3 bytes per pixel,
  // matching the w*3 row buffer.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width == 0 || cinfo.output_width > 8192 || cinfo.output_height > 8192) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  img.w = static_cast<int>(cinfo.output_width);
  img.h = static_cast<int>(cinfo.output_height);
  img.argb.assign(size_t(img.w) * img.h, 0);
  row.resize(size_t(img.w) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    int y = static_cast<int>(cinfo.output_scanline);
    unsigned char* rp = row.data();
    jpeg_read_scanlines(&cinfo, &rp, 1);
    // Packs each pixel as fully opaque, e.g. bytes 0x12, 0x34, 0x56 become 0xFF123456.
    for (int x = 0; x < img.w; ++x)
      img.argb[size_t(y) * img.w + x] =
          0xFF000000u | (uint32_t(rp[3 * x]) << 16) | (uint32_t(rp[3 * x + 1]) << 8) | rp[3 * x + 2];
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

// Picks the decoder by signature: the 8-byte PNG signature or the JPEG start bytes 0xFF 0xD8. Any
// other file, or one under 8 bytes, gives -1.
int image_load(const char* path) {
  std::vector<unsigned char> data;
  if (!read_file(path, data) || data.size() < 8) return -1;
  auto img = std::make_unique<Image>();
  static const unsigned char png_sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  bool ok = std::memcmp(data.data(), png_sig, 8) == 0 ? decode_png(data, *img)
            : (data[0] == 0xFF && data[1] == 0xD8) ? decode_jpeg(data, *img)
                                                   : false;
  if (!ok) return -1;
  // Takes the first free slot. For example, after 0x20000 and 0x20001 are loaded and 0x20000 is
  // released, the next load returns 0x20000 again.
  for (size_t i = 0; i < g_images.size(); ++i)
    if (!g_images[i]) {
      g_images[i] = std::move(img);
      return IMAGE_HANDLE_BASE + static_cast<int>(i);
    }
  g_images.push_back(std::move(img));
  return IMAGE_HANDLE_BASE + static_cast<int>(g_images.size()) - 1;
}

// Returns false for a handle outside the table or already released, so a second release changes
// nothing.
bool image_release(int handle) {
  int i = handle - IMAGE_HANDLE_BASE;
  if (i < 0 || i >= static_cast<int>(g_images.size()) || !g_images[size_t(i)]) return false;
  g_images[size_t(i)].reset();
  return true;
}

// Also returns null for a released slot, since the empty unique_ptr yields null.
const Image* image_get(int handle) {
  int i = handle - IMAGE_HANDLE_BASE;
  if (i < 0 || i >= static_cast<int>(g_images.size())) return nullptr;
  return g_images[size_t(i)].get();
}

// After this, every handle handed out earlier resolves to null in image_get.
void images_shutdown() { g_images.clear(); }

// Clips per pixel to the screen. Without `transparent`, every pixel is copied opaque. With it,
// alpha 0 leaves the target and partial alpha blends with truncation: red 255 at alpha 128 over
// black gives 255*128/255 = 128. The target's top byte is always written as 0.
void raster_image(Framebuffer& fb, int x, int y, const Image& img, bool mirrored, bool transparent) {
  for (int iy = 0; iy < img.h; ++iy) {
    int py = y + iy;
    if (py < 0 || py >= SCREEN_H) continue;
    for (int ix = 0; ix < img.w; ++ix) {
      int px = x + ix;
      if (px < 0 || px >= SCREEN_W) continue;
      uint32_t s = img.argb[size_t(iy) * img.w + (mirrored ? img.w - 1 - ix : ix)];
      unsigned a = transparent ? (s >> 24) : 255;
      uint32_t& d = fb.px[py * SCREEN_W + px];
      if (a >= 255) {
        d = s & 0xFFFFFFu;
      } else if (a > 0) {
        uint32_t r = ((s >> 16) & 255) * a + ((d >> 16) & 255) * (255 - a);
        uint32_t g = ((s >> 8) & 255) * a + ((d >> 8) & 255) * (255 - a);
        uint32_t b = (s & 255) * a + (d & 255) * (255 - a);
        d = ((r / 255) << 16) | ((g / 255) << 8) | (b / 255);
      }
    }
  }
}

// Framebuffer words carry no alpha, so every pixel is forced opaque before encoding.
bool write_png(const char* path, const uint32_t* px, int w, int h) {
  std::vector<uint32_t> rgba(size_t(w) * h);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = px[i] | 0xFF000000u;
  png_image pi;
  std::memset(&pi, 0, sizeof pi);
  pi.version = PNG_IMAGE_VERSION;
  pi.width = static_cast<png_uint_32>(w);
  pi.height = static_cast<png_uint_32>(h);
  pi.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&pi, path, 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace kit
