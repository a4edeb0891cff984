// The New-Year relay's overlays of the live view: the orders button and the
// head coach's call as the followed runner comes up to it.
#include "frame/input.h"
#include "kit/kit.h"
#include "univ_ekiden/newyear.h"
#include "world/world.h"

// The shout drawn by ekiden01_call_effect.
const char call_shout_text[] = "ここで勝負！";

void ekiden01_orders_button(int camera_facing) {
  // Drawn at one of two x positions; ekiden01_orders_button_clicked accepts a click on either one
  // regardless of facing.
  const int x = camera_facing == 1 ? 888 : 130;
  paint_rect(x, 160, x + 112, 176, color_black(), 1);
  put_text(x, 160, "指示内容確認へ", color_link(), font16);
}

bool ekiden01_orders_button_clicked(int f, int fixed_point_camera) {
  if (fixed_point_camera != 0) return false;
  if (click_in_rect(130, 160, 258, 176) != 1 && click_in_rect(888, 160, 1016, 176) != 1) return false;
  if (f < 0 || f >= UNIV_COUNT || univ_table[f].in_ekiden01 != 1) return false;
  ekiden_orders_view(f);
  return true;
}

int ekiden01_call_effect(int f, int s, int r, int fixed_point_camera) {
  if (fixed_point_camera != 0 || f < 0 || f >= UNIV_COUNT || s < 1 || s >= MAX_STAGES) return 0;
  // Shown from three rows before call_row until the release window ends.
  if (call_request[f][s] != 1 || r < call_row[s] - 3 || r >= call_row[s] + call_release_rows) return 0;
  const int size = call_size[f][s];
  const int red = rand_upto(255), green = rand_upto(255), blue = rand_upto(255);
  paint_ellipse(512, 676, 255, 55, pack_color(red, green, blue), 1);
  paint_ellipse(512, 676, 250, 50, color_black(), 1);
  int z;
  // With call_row 194 and 5 release rows, rows 191–193 show size 12. Rows 194–195 show 30 unless
  // the call is small. Rows 196–198 show 12, 30 or 80 by size.
  if (r < call_row[s])
    z = 12;
  else if (r < call_row[s] + call_release_rows - 3)
    z = size != 0 ? 30 : 12;
  else
    z = size == 0 ? 12 : size == 1 ? 30 : 80;
  put_text_scaled(512 - 3 * z, 676 - z / 2, z / 40.0, z / 40.0, call_shout_text, color_text(), font40);
  return z;
}
