// Kit internals shared by the renderer, the backends and the 3D figures.
// Nothing outside src/kit includes this file (tests may, to reach the pixels).
#pragma once

#include <cstdint>

#include "kit/kit.h"

namespace kit {

// 32-bit XRGB framebuffer plus the depth buffer of the 3D figures.
struct Framebuffer {
  uint32_t px[SCREEN_W * SCREEN_H];
  float depth[SCREEN_W * SCREEN_H];
};

// Display-list entries the 3D code records. Coordinates are screen pixels.
void dl_line_f(float x1, float y1, float x2, float y2, int color);
// A model draw: `cmd` is the 3D code's own index of what it recorded at
// model_draw time; it is rasterised through kit3d_raster_model in list order.
void dl_model(int cmd);

// Rasterises the current display list into a framebuffer and returns it
// (the headless backend does this on request, the window at every present).
const Framebuffer& render_current();

}  // namespace kit

// Implemented by the 3D figures (render3d/).
void kit3d_frame_cleared();                          // clear_frame dropped every recorded draw
void kit3d_raster_model(int cmd, kit::Framebuffer& fb);  // depth-tested into fb
void kit3d_reset();                                  // kit_start and kit_end

namespace kit {
// The picture the backend shows, read back (the window: from the renderer).
bool kit_read_screen(uint32_t* dst);
// The SDL scan-code mapping, for tests.
int dik_from_sdl(int sdl_scancode);
// Whether the window passes keys through the input method now (tests).
bool kit_text_input_active();
}  // namespace kit
