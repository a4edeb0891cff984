// The 3D scene of the race views over a team table by slot: figures on a
// straight flat road, the light, the road lines and stage ends, the three
// cameras, the figure labels, the caption block and the animation clocks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit/kit.h"
#include "kit/kit_3d.h"
#include "race_view/race_view.h"
#include "world/world.h"

// Figure positions by slot, rewritten on every draw_race_scene call. Slots not in the race are
// left at 0.
float scene_figure_x[RACE_KOUKOU_SLOTS];
float scene_figure_z[RACE_KOUKOU_SLOTS];

namespace {

int grey() { return pack_color(200, 200, 200); }

// A slot counts only when it is inside the table and in_race is exactly 1.
bool slot_in_race(const scene_teams& s, int slot) { return slot >= 0 && slot < s.count && s.in_race[slot] == 1; }

// Rows before stage k, and the course's rows.
int rows_before(const int32_t* rows, int k) {
  int n = 0;
  // Non-positive row entries add nothing. With k equal to the stage count, the result is the
  // course's total rows.
  for (int i = 0; i < k; ++i) n += rows[i] > 0 ? rows[i] : 0;
  return n;
}

}  // namespace

// Metres are truncated toward zero to one decimal. For example, -12.37 gives -123 and prints
// "-12.3". -0.05 truncates to 0 and prints "0.0" with no sign.
void altitude_text(double metres, char* out, int size) {
  const long long t = static_cast<long long>(std::trunc(10.0 * metres));
  const long long a = std::llabs(t);
  std::snprintf(out, size, "%s%lld.%lld", t < 0 ? "-" : "", a / 10, a % 10);
}

// Draws one frame of the scene for the order in s.order. It returns the slot the camera follows,
// or -1, for draw_scene_caption.
int draw_race_scene(const scene_teams& s, int stage_count, const int32_t* rows, double t) {
  const float cd = static_cast<float>(camera_distance);
  // 1. figure placement: runners less than 1.5 m apart fan out across the road
  for (int i = 0; i < s.count; ++i) scene_figure_x[i] = scene_figure_z[i] = 0.0f;
  float offset = 0.0f;
  for (int k = 0; k < s.count; ++k) {
    const int slot = s.order[k];
    if (!slot_in_race(s, slot)) continue;
    // A team within 1.5 m of the previous entry in the order steps 50 units further across the
    // road, and otherwise starts again at the edge. For example, distances 1000, 999 and 998 m
    // give offsets 0, 50 and 100.
    if (k > 0) offset = s.distance[slot] + 1.5 > s.distance[s.order[k - 1]] ? offset + 50.0f : 0.0f;
    // Metres along the course are scaled by camera_distance into world x.
    scene_figure_x[slot] = static_cast<float>(s.distance[slot] * camera_distance);
    scene_figure_z[slot] = -50.0f - offset;
    model_place(s.models[slot], make_vec(scene_figure_x[slot], 0.0f, scene_figure_z[slot]));
  }
  // 2. animation of the teams still running
  for (int k = 0; k < s.count; ++k) {
    const int slot = s.order[k];
    // Finished teams get no animation seek.
    if (slot_in_race(s, slot) && s.finished[slot] == 0) model_anim_seek(s.models[slot], s.anims[slot], s.anim_time[slot]);
  }
  // 3. light over the first team of the order
  const int first = s.count > 0 ? s.order[0] : -1;
  // With no teams, the light sits over the origin.
  const float lx = first >= 0 ? scene_figure_x[first] : 0.0f, lz = first >= 0 ? scene_figure_z[first] : 0.0f;
  light_set_position(make_vec(lx + 100.0f, 1000.0f, lz));
  light_set_direction(make_vec(-0.3f, -0.58f, 0.58f));
  // 4. road lines, with the camera of the previous frame
  const int dim = pack_color(100, 100, 100);
  // Course length in rows, each row being 100 m.
  const int course_rows_total = rows_before(rows, stage_count);
  const float length = static_cast<float>(course_rows_total * 100.0 * camera_distance);
  // A tick mark at every 100 m on both road edges, at z -500 and z 0.
  for (float d = 0.0f; d < length; d += 100.0f * cd) {
    paint_line_3d(make_vec(d, 0, -500), make_vec(d, 0, -450), dim);
    paint_line_3d(make_vec(d, 0, -50), make_vec(d, 0, 0), dim);
  }
  // The road edges run from before the start to 2500 m past the finish.
  paint_line_3d(make_vec(-5000, 0, -500), make_vec(length + 2500.0f * cd, 0, -500), dim);
  paint_line_3d(make_vec(-5000, 0, 0), make_vec(length + 2500.0f * cd, 0, 0), dim);
  put_text_default(260, 684, "Pキー見下ろしカメラモードONOFF、SPACE一時停止再開", grey());

  // 5. the camera
  int followed = camera_rank != -1 ? (camera_rank >= 0 && camera_rank < s.count ? s.order[camera_rank] : -1) : camera_team;
  // A team out of the race is not followed. The caption then shows nothing for it.
  if (!slot_in_race(s, followed)) followed = -1;
  const float xf = followed >= 0 ? scene_figure_x[followed] : 0.0f;
  const float zf = followed >= 0 ? scene_figure_z[followed] : 0.0f;
  if (topdown_camera == 1) {
    const int blue = pack_color(0, 100, 255);
    int before = 0;
    for (int k = 0; k < stage_count; ++k) {
      for (int r = 0; r < rows[k]; ++r) {
        const kit_vec p = world_to_screen(make_vec(static_cast<float>((before + r) * 100.0 * camera_distance), 0, 0));
        const int sx = static_cast<int>(p.x), sy = static_cast<int>(p.y);
        // Row labels every 100 m are drawn only where their screen x falls between 100 and 924.
        if (sx > 100 && sx < 924)
          put_text_fmt(topdown_direction == 0 ? sx : sx - 100, sy, blue, font16, "%d区%d.%dkm", k + 1, r / 10, r % 10);
      }
      before += rows[k] > 0 ? rows[k] : 0;
    }
    const kit_vec target = make_vec(topdown_pos + xf, 0, -50);
    // The top-down camera sits 150 units before or after its target depending on
    // topdown_direction, raised by topdown_height.
    camera_look_at(make_vec(topdown_direction == 0 ? target.x + 150 : target.x - 150, topdown_height + 50, 50), target);
    put_text_default(260, 704, "WとSで前後、FとVで高度、AとDでカメラ向き、Zで初期位置", grey());
    put_text_fmt(260, 724, grey(), font16, "SHIFT+WS、CTRL+WSで高速前後  (x=%.0f y=%.0f)", topdown_pos / 100.0,
                 topdown_height / 100.0);
  } else if (fixed_point_camera == 1) {
    // The fixed camera looks at the road centre line at fixed_point_distance metres.
    const kit_vec target = make_vec(static_cast<float>(fixed_point_distance * camera_distance), 0, -50);
    camera_look_at(make_vec(camera_facing == 0 ? target.x + 150 : target.x - 150, 50, 50), target);
  } else if (followed >= 0) {
    camera_look_at(make_vec(camera_facing == 0 ? xf + 150 : xf - 150, 50, zf + 100), make_vec(xf, 0, zf));
  }
  // 6. stage ends, the last pair the finish line
  const int yellow = pack_color(255, 255, 0);
  for (int k = 0; k < stage_count; ++k) {
    const float e = static_cast<float>(rows_before(rows, k + 1) * 100.0 * camera_distance);
    paint_line_3d(make_vec(e - 1, 0, 0), make_vec(e - 1, 0, -500), yellow);
    paint_line_3d(make_vec(e + 1, 0, 0), make_vec(e + 1, 0, -500), yellow);
  }
  // 7. figures, the farther along the line of sight first
  const float fs = static_cast<float>(figure_scale);
  for (int i = 0; i < s.count; ++i) {
    // camera_facing chooses whether the order is walked from last to first or from first to last.
    const int slot = s.order[camera_facing == 0 ? s.count - 1 - i : i];
    if (!slot_in_race(s, slot)) continue;
    // The scale is set on every frame before each model draws.
    model_scale(s.models[slot], make_vec(fs, fs, fs));
    model_draw(s.models[slot]);
  }
  // 8. labels
  int stack = 0;
  for (int k = 0; k < s.count; ++k) {
    const int slot = s.order[k];
    if (!slot_in_race(s, slot)) continue;
    const kit_vec pos = model_position(s.models[slot]);
    // Figures outside the view get no label.
    if (point_off_view(pos)) continue;
    const kit_vec p = world_to_screen(pos);
    const int sx = static_cast<int>(p.x), sy = static_cast<int>(p.y);
    // Labels of teams within 1.5 m of the previous entry stack upward 16 pixels apiece, by the
    // same rule as the figure offsets.
    if (k > 0) stack = s.distance[slot] + 1.5 > s.distance[s.order[k - 1]] ? stack + 16 : 0;
    const int place = s.place[slot] + 1;
    const char* team = s.team_name(slot, s.ctx);
    // Small figures get a label beside them, where stacking applies only to running teams. Larger
    // figures get a label above, at sy - 140.
    if (figure_scale < 1.1) {
      if (s.finished[slot])
        put_text_fmt_default(sx + 25, sy, grey(), "%d位でGOAL %s", place, team);
      else
        put_text_fmt_default(sx + 25, sy - stack, grey(), "%d位 %s", place, team);
    } else {
      const char* name = nullptr;
      int grade = 0;
      if (s.finished[slot])
        put_text_fmt_default(sx - 50, sy - 140, grey(), "%d位でGOAL %s", place, team);
      else if (t > 0.1 && s.runner(slot, s.ctx, &name, &grade))
        put_text_fmt_default(sx - 50, sy - 140, grey(), "%d位 %s %s(%d)", place, team, name, grade);
      else
        put_text_fmt_default(sx - 50, sy - 140, grey(), "%d位 %s", place, team);
    }
  }
  return followed;
}

// f is the slot returned by draw_race_scene. The fixed camera's caption ignores it.
void draw_scene_caption(const scene_teams& s, int f, int stage_count, const int32_t* rows,
                        const double (*elevation)[MAX_ROWS]) {
  char alt[32];
  if (fixed_point_camera == 1) {
    put_text_fmt_default(10, 55, grey(), "カメラ＝定点（%d区%d.%dkm地点）", fixed_point_stage + 1, fixed_point_row / 10,
                         fixed_point_row % 10);
    // The altitude at the fixed point sums the row elevation values of every earlier stage and of
    // the rows before the point, then scales the sum by 100 for altitude_text.
    double a = 0.0;
    for (int k = 0; k < fixed_point_stage && k < stage_count; ++k)
      for (int r = 0; r < rows[k] && r < MAX_ROWS; ++r) a += elevation[k][r];
    const int fs = fixed_point_stage;
    const bool stage_ok = fs >= 0 && fs < stage_count;
    for (int r = 0; stage_ok && r < fixed_point_row && r < MAX_ROWS; ++r) a += elevation[fs][r];
    altitude_text(100.0 * a, alt, sizeof alt);
    // the gradient of the row beginning at the point; at the stage's end, of its last row
    const int row = stage_ok ? std::min(fixed_point_row, std::min(rows[fs], MAX_ROWS) - 1) : -1;
    const double climb = row >= 0 ? elevation[fs][row] * 100.0 : 0.0;
    put_text_fmt(500, 55, grey(), font16, "標高%sm(%+.1f)", alt, climb);
    return;
  }
  if (f < 0) return;  // the followed team is not in the race: nothing to say
  const char* team = s.team_name(f, s.ctx);
  // The rank camera names the rank first, and the team camera names its slot id.
  if (camera_rank != -1)
    put_text_fmt_default(10, 55, grey(), "カメラ＝%d位(%s)", s.place[f] + 1, team);
  else
    put_text_fmt_default(10, 55, grey(), "カメラ＝id%d %s(%d位)", camera_team, team, s.place[f] + 1);
  // A finished team has no position, altitude or speed to show.
  if (s.finished[f]) return;
  const double dist = s.distance[f];
  int st = -1;
  int before = 0;
  // The stage is the first one whose end metre lies beyond the distance. A distance at or past the
  // course end leaves st at -1 and ends the caption.
  for (int k = 0; k < stage_count; ++k) {
    const int end = (before + (rows[k] > 0 ? rows[k] : 0)) * 100;
    if (end > dist) {
      st = k;
      break;
    }
    before += rows[k] > 0 ? rows[k] : 0;
  }
  if (st < 0) return;
  // Metres into the stage, printed with the stage length in the same tenths-of-a-kilometre form.
  // For example, 1230 m of a 50-row stage prints "1.2km/5.0km".
  const double d = dist - before * 100.0;
  const int km = static_cast<int>(d / 1000.0);
  put_text_fmt_default(300, 55, grey(), "%d区 %d.%dkm/%d.%dkm", st + 1, km, static_cast<int>(d / 100.0 - 10.0 * km),
                       rows[st] / 10, rows[st] % 10);
  altitude_text(s.altitude[f], alt, sizeof alt);
  put_text_fmt(500, 55, grey(), font16, "標高%sm(%+.2lf)", alt, s.row_climb[f]);
  // Speed is shown only once the team has left the start. The row time's 100 m over its seconds
  // gives the speed, for example 20 s as "5.000m/s".
  if (dist > 0.1) {
    const int row = static_cast<int>(d / 100.0);
    const double rt = row < MAX_ROWS ? s.row_time(f, st, row, s.ctx) : 0.0;
    if (rt > 0.0) put_text_fmt(0, 80, grey(), font16, "%.3lfm/s", 100.0 / rt);
  }
}

// Each call advances every slot's clock by 2, unless the replay is paused. A clock that reaches
// its animation length wraps to 0.
void advance_scene_clocks(const scene_teams& s) {
  if (replay_paused != 0) return;
  for (int i = 0; i < s.count; ++i) {
    s.anim_time[i] += 2.0f;
    if (s.anim_length[i] <= s.anim_time[i]) s.anim_time[i] = 0.0f;
  }
}
