// Draws the race-like scene with the headless kit and saves it as a PNG:
//   race_screenshot <game folder> <output.png>
#include <cstdio>

#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "race_scene.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: race_screenshot <game folder> <output.png>\n");
    return 2;
  }
  game_set_root(argv[1]);
  kit_headless::use();
  set_screen_mode(1024, 768, 16, 60);
  if (kit_start() != 0) return 1;
  camera_clip(50, 10000);
  race_scene::Scene scene;
  if (!race_scene::load(scene)) {
    std::fprintf(stderr, "race_screenshot: the figures under %s/mmd do not load\n", argv[1]);
    kit_end();
    return 1;
  }
  // The lines of a frame use the camera the previous frame set.
  for (int frame = 0; frame < 2; ++frame) {
    clear_frame();
    race_scene::draw(scene, 10, 42, 0);
    present_frame();
  }
  bool ok = kit_headless::save_png(argv[2]);
  kit_end();
  return ok ? 0 : 1;
}
