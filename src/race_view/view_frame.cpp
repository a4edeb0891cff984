// The relay view of every family: one frame of the race at replay_time over a
// relay_view_source, on the course strip or on the 3D page.
#include <cstdio>
#include <cstring>

#include "frame/frame.h"
#include "kit/kit.h"
#include "race_view/race_view.h"
#include "world/world.h"

namespace {

int grey() { return pack_color(200, 200, 200); }

void draw_header(const relay_view_source& s) {
  const int green = pack_color(0, 200, 0);
  put_text(890, 0, s.end_label, green, font16);
  put_text(550, 30, "EでEntries,Rで順位表示", grey(), font16);
  put_text(800, 30, "コース紹介", green, font16);
  put_text_fmt(s.title_x, s.title_y, grey(), font16, s.title, s.year, s.month);
  put_text(150, 30, weather_label(s.weather), grey(), font16);
  put_text(200, 30, wind_label(s.wind), grey(), font16);
  draw_view_time_help();
  if (s.strip_toggle) put_text(770, 50, "BackSpaceキーで2D/3D切替", grey(), font16);
  char clock[64];
  race_clock_text(replay_time, clock, sizeof clock);
  put_text(300, 30, clock, grey(), font16);
  // The pause or speed line sits at y 100 in the 3D view and at y 65 on the strip.
  const int y = view_3d == 1 ? 100 : 65;
  if (replay_paused == 1)
    put_text(500, y, "一時停止中(SPACEキーで再開)", pack_color(255, 255, 0), font16);
  else
    put_text_fmt(500, y, grey(), font16, "↑↓で再生速度調整(%+d)", replay_speed_level);
}

void draw_help_block() {
  static const char* const lines[] = {
      "8と2でカメラターゲット変更、4と6でカメラ向き変更", "7で定点追従切替、9で定点位置設定、Qで大きな速度調整",
      "0で拡大縮小、5で定点表示時個人順総合順表示切替",   "Tで1位追従、Yで自分の学校追従、Gで順位推移グラフ",
      "Eキー出場選手、Rキー途中経過、Bキー分析画面"};
  // Five lines, 20 pixels apart, from y 584 to y 664.
  for (int i = 0; i < 5; ++i) put_text_default(260, 584 + 20 * i, lines[i], grey());
}

// Scene callbacks over the source.
const char* scene_team_name(int slot, const void* ctx) {
  return static_cast<const relay_view_source*>(ctx)->teams[slot].name;
}
// Gives the runner of the team's current stage. It returns false when relay_view_runner yields a
// negative id, which includes every team whose stage_now is -1 (not on the course).
bool scene_runner(int slot, const void* ctx, const char** name, int* grade) {
  const relay_view_source& s = *static_cast<const relay_view_source*>(ctx);
  const int r = relay_view_runner(s, slot, s.slots->stage_now[slot]);
  if (r < 0) return false;
  *name = s.runners[r].name;
  *grade = s.runners[r].grade;
  return true;
}
double scene_row_time(int slot, int stage, int row, const void* ctx) {
  return static_cast<const relay_view_source*>(ctx)->teams[slot].row_times[stage][row];
}

// 0/1 in-race flags rebuilt by relay_scene each 3D frame. They live at file scope because the
// returned scene keeps a pointer to them.
int32_t g_in_race[VIEW_TEAM_SLOTS];

// The scene borrows pointers into the slots and the source and keeps &s as its context. The source
// must therefore outlive every use of the scene, including advance_scene_clocks later in the same
// frame.
scene_teams relay_scene(const relay_view_source& s) {
  const view_slots& v = *s.slots;
  for (int u = 0; u < s.team_count; ++u) g_in_race[u] = relay_view_in_race(s, u) ? 1 : 0;
  scene_teams t{};
  t.count = s.team_count;
  t.order = v.order;
  t.distance = v.distance;
  t.in_race = g_in_race;
  t.place = v.place_now;
  t.finished = v.finished;
  t.models = s.models;
  t.anims = s.anims;
  t.anim_length = s.anim_length;
  t.anim_time = s.anim_time;
  t.altitude = v.altitude;
  t.row_climb = v.row_climb;
  t.team_name = scene_team_name;
  t.runner = scene_runner;
  t.row_time = scene_row_time;
  t.ctx = &s;
  return t;
}

void draw_strip(const relay_view_source& s) {
  // Static because each band keeps a pointer into labels. Every slot is reset with strip_team{},
  // so a team out of the race is left all zero.
  static strip_team bands[VIEW_TEAM_SLOTS];
  static char labels[VIEW_TEAM_SLOTS][NAME_LEN + 16];
  const view_slots& v = *s.slots;
  for (int u = 0; u < s.team_count; ++u) {
    strip_team& b = bands[u];
    b = strip_team{};
    b.in_race = relay_view_in_race(s, u) ? 1 : 0;
    if (!b.in_race) continue;
    b.x = v.x[u];
    b.finished = v.finished[u];
    // A finished team shows its final place, and a running one its live place.
    b.place = v.finished[u] ? s.teams[u].final_place : v.place_now[u];
    b.total = s.teams[u].total;
    b.name = s.teams[u].name;
    const int r = relay_view_runner(s, u, v.stage_now[u]);
    if (r >= 0) {
      const char* runner = s.runners[r].name;
      std::snprintf(labels[u], sizeof labels[u], "%.*s(%d)", NAME_LEN, runner, s.runners[r].grade);
      b.label = labels[u];
      // Label width is 8 pixels per name byte plus 32, so a 6-byte name gives 80 pixels of black
      // box to the left of the figure.
      b.label_width = 8 * static_cast<int>(strnlen(runner, NAME_LEN)) + 32;
    }
  }
  draw_course_strip(strip_relay, bands, s.team_count, s.stage_count, s.rows, replay_time);
}

}  // namespace

int relay_view_followed(const relay_view_source& s) {
  // camera_rank other than -1 follows the team at that place in the order, and a rank outside the
  // team count gives -1. Otherwise camera_team is followed. Either way, only a team in the race is
  // returned.
  const int f = camera_rank != -1 ? (camera_rank >= 0 && camera_rank < s.team_count ? s.slots->order[camera_rank] : -1)
                                  : camera_team;
  return relay_view_in_race(s, f) ? f : -1;
}

void relay_view_frame(const relay_view_source& s) {
  // Without the strip toggle the 3D view is forced on.
  if (!s.strip_toggle) view_3d = 1;
  clear_frame();
  draw_header(s);
  // State is recomputed before any drawing. The 3D flag also moves finished teams past the course
  // end and reorders them.
  relay_view_state(s, replay_time, view_3d == 1);
  scene_teams scene{};
  if (view_3d == 1) {
    scene = relay_scene(s);
    // f, the followed team the scene returns, drives the caption and every panel after it.
    const int f = draw_race_scene(scene, s.stage_count, s.rows, replay_time);
    draw_scene_caption(scene, f, s.stage_count, s.rows, s.elevation);
    draw_record_and_gap_lines(s, f);
    draw_help_block();
    draw_place_list(s);
    draw_side_panel(s, f);
    if (s.overlays) s.overlays(s, f);
  } else {
    draw_strip(s);
  }
  draw_space_to_start();
  // Clocks advance only in 3D, after the scene has been drawn; on the strip the scene stays
  // zero-initialised.
  if (view_3d == 1) advance_scene_clocks(scene);
  present_frame();
}
