// The playback loop of the live views and the key routines every live view
// shares: view time, speed and pause, the camera targets, the step and
// fixed-point entries and the event-end confirmation.
#include <algorithm>
#include <cstdio>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race_view/last_race_page.h"
#include "race_view/race_view.h"
#include "world/world.h"

namespace {


// Light grey used only for the view-time help line at the foot of the page.
int grey() { return pack_color(200, 200, 200); }

bool shift_held() { return key_held(DIK_LSHIFT) == 1 || key_held(DIK_RSHIFT) == 1; }
bool ctrl_held() { return key_held(DIK_LCONTROL) == 1 || key_held(DIK_RCONTROL) == 1; }

// Both keys are read so that each release is taken.
bool either_pressed(int a, int b) {
  const int x = key_pressed(a), y = key_pressed(b);
  return x == 1 || y == 1;
}

// Any non-zero value becomes 0, so a flag that holds something other than 0 or 1 becomes 0 on its
// first toggle.
void toggle(int32_t& v) { v = v == 0 ? 1 : 0; }

// Clamps the new view time to 0 .. limit, then waits 200 ms, so a held arrow key moves time about
// once per 200 ms. Example: time 30 s moved by -60 gives 0, not -30.
void move_time(double by, double limit) {
  replay_time = std::clamp(replay_time + by, 0.0, limit);
  wait_ms(200);
}

// Waits for Enter pressed and released; false when the window is gone.
bool wait_enter_press() {
  for (;;) {
    if (key_pressed(DIK_RETURN) == 1) return true;
    sleep_ms(1);
    if (!pump_or_quit()) return false;
  }
}

// A number prompt under two grey lines; false = cancelled (Escape or an entry
// error), and game_mode 1 when the window went away.
bool ask_number(const char* line1, const char* line2, int range_max, int max, int min, int* answer) {
  clear_frame();
  put_text(200, 150, line1, color_text(), font16);
  put_text_fmt(200, 170, color_text(), font16, line2, range_max);
  int how = ENTRY_TYPING;
  const int v = prompt_number(200, 200, max, min, 1, &how);
  if (how == ENTRY_GONE) game_mode = MODE_QUIT;
  if (how != ENTRY_ENTERED || v < min || v > max) return false;
  *answer = v;
  return true;
}

// Counts the team slots that relay_view_in_race accepts. The camera cycles use this as the number
// of places.
int running_count(const relay_view_source& s) {
  int n = 0;
  for (int u = 0; u < s.team_count; ++u) n += relay_view_in_race(s, u) ? 1 : 0;
  return n;
}

// The next running id above (dir +1) or below (dir -1) `from`; -1 none, -2 window gone.
int next_running(const relay_view_source& s, int from, int dir) {
  for (int u = from + dir; u >= 0 && u < s.team_count; u += dir) {
    if (!pump_or_quit()) return -2;
    if (relay_view_in_race(s, u)) return u;
  }
  return -1;
}

}  // namespace

// ---- the view-time keys ------------------------------------------------------------------
void race_time_arrow_keys(double limit) {
  // Right is tested before Left. Shift and Ctrl together make two clamped moves with a 200 ms wait
  // each: 600 s and then 3600 s, 4200 s in all.
  for (int dir : {+1, -1}) {
    if (key_held(dir > 0 ? DIK_RIGHT : DIK_LEFT) != 1) continue;
    const bool shift = shift_held(), ctrl = ctrl_held();
    if (!shift && !ctrl) move_time(60.0 * dir, limit);
    if (shift) move_time(600.0 * dir, limit);
    if (ctrl) move_time(3600.0 * dir, limit);
  }
}

void race_speed_pause_keys() {
  if (key_held(DIK_UP) == 1) {
    // The speed level is kept within -9 .. 9, one step per 200 ms while the key is held.
    replay_speed_level = std::min(replay_speed_level + 1, 9);
    wait_ms(200);
  }
  if (key_held(DIK_DOWN) == 1) {
    replay_speed_level = std::max(replay_speed_level - 1, -9);
    wait_ms(200);
  }
  if (key_held(DIK_SPACE) == 1) {
    toggle(replay_paused);
    wait_ms(200);
  }
}

void race_time_advance(double step, double limit) {
  if (replay_paused != 0) return;
  // The factor 1 + 0.1 x level runs from 0.1 at -9 to 1.9 at 9, so time never runs backwards.
  // Example: step 0.1 s at level 5 adds 0.15 s per pass. Only the upper end is clamped.
  replay_time = std::min(replay_time + step * (1.0 + 0.1 * replay_speed_level), limit);
}

void race_time_keys(double step, double limit) {
  race_time_arrow_keys(limit);
  race_speed_pause_keys();
  race_time_advance(step, limit);
}

int event_end_confirm() {
  clear_frame();
  put_text(100, 100, "本当にイベントを終了してよろしいですか？", color_text(), font16);
  put_text(400, 200, "はい(ENTER)", color_link(), font16);
  put_text(400, 400, "いいえ", color_link(), font16);
  present_frame();
  for (;;) {
    // Enter counts as yes as well as a click on "はい". The rectangles cover the two labels drawn
    // above.
    if (click_in_rect(400, 200, 496, 216) == 1 || key_pressed(DIK_RETURN) == 1) return 1;
    if (click_in_rect(400, 400, 528, 416) == 1) return 0;
    sleep_ms(1);
    if (!pump_or_quit()) return -1;
  }
}

void race_clock_text(double t, char* out, int size) {
  // Each field is truncated. Example: t = 3725.4 gives h 1, m 2 (125.4 / 60) and sec 5 (5.4),
  // shown as 01時間02分05秒.
  const int h = static_cast<int>(t / 3600.0);
  const int m = static_cast<int>((t - 3600.0 * h) / 60.0);
  const int sec = static_cast<int>(t - 3600.0 * h - 60.0 * m);
  std::snprintf(out, size, "経過時間：%02d時間%02d分%02d秒", h, m, sec);
}

void draw_space_to_start() {
  // Drawn only while paused before any time has run, that is at the very start of playback.
  if (replay_paused != 1 || replay_time >= 0.00001) return;
  paint_rect(300, 300, 700, 340, pack_color(0, 0, 0), 1);
  put_text(300, 300, "SPACEキーでスタート", pack_color(255, 255, 0), font40);
}

void draw_view_time_help() {
  put_text(10, 751,
           "スペースキーで一時停止/再開、←→キーで経過時間1分ずつ変更、SHIFTキー同時押しで10分、CTRLキー同時押しで1時間",
           grey(), font16);
}


// ---- camera targets ---------------------------------------------------------------------
void camera_next_target(const relay_view_source& s) {
  // The cycle runs: places 0 .. n-1, then the running team ids in ascending order, then back to
  // place 0. When no team runs (n = 0), every branch ends at place 0.
  const int n = running_count(s);
  // While following a team, this moves to the next running id above it; past the last one it wraps
  // to place 0.
  if (camera_rank == -1) {
    const int u = next_running(s, camera_team, +1);
    if (u == -2) return;
    if (u >= 0) {
      camera_team = u;
    } else {
      camera_team = -1;
      camera_rank = 0;
    }
  } else if (camera_rank >= n - 1) {
    const int u = next_running(s, -1, +1);
    if (u == -2) return;
    camera_rank = u >= 0 ? -1 : 0;
    camera_team = u;
  } else {
    ++camera_rank;
  }
}

void camera_previous_target(const relay_view_source& s) {
  const int n = running_count(s);
  // No running team leaves nothing to step through, so the camera goes back to place 0.
  if (n == 0) {
    camera_rank = 0;
    camera_team = -1;
    return;
  }
  if (camera_rank == -1) {
    const int u = next_running(s, camera_team, -1);
    if (u == -2) return;
    if (u >= 0) {
      camera_team = u;
    } else {
      camera_team = -1;
      camera_rank = n - 1;
    }
  } else if (camera_rank <= 0) {
    // Searching down from team_count finds the highest running id. From place 0 the reverse cycle
    // therefore enters the team ids at their top.
    const int u = next_running(s, s.team_count, -1);
    if (u == -2) return;
    camera_rank = u >= 0 ? -1 : n - 1;
    camera_team = u;
  } else {
    --camera_rank;
  }
}

// ---- entries ---------------------------------------------------------------------------------
bool replay_step_entry() {
  int v = 0;
  // The entry 1..1000 becomes a step of 0.01..10 s; for example, 10 gives 0.1 s. Escape returns
  // true, so playback goes on, unless the window is gone.
  if (!ask_number("何秒単位で再生するかを0.01秒を1として入力してください（例:0.1秒なら10、1秒なら100）",
                  "1から%dまでの範囲で入力願います(ESCでキャンセル)", 1000, 1000, 1, &v))
    return !window_gone();
  replay_step = v * 0.01;
  // The new value takes effect only after Enter is pressed.
  return wait_enter_press();
}

bool fixed_point_entry(int stage_count, const int32_t* rows) {
  int stage = 0, row = 0;
  // With no stages there is nothing to choose, so the camera is left as it was.
  if (stage_count < 1) return true;
  if (!ask_number("表示したい定点が存在する区間を入力してください(例:2区なら2)",
                  "1から%dまでの範囲で入力願います(ESCでキャンセル)", stage_count, stage_count, 1, &stage))
    return !window_gone();
  const int s = stage - 1;
  // A negative row count for the stage allows only row 0.
  const int max_row = std::max(0, rows[s]);
  if (!ask_number("表示したい定点を100m単位で入力してください（例:10.7km地点なら107）",
                  "0から%dまでの範囲で入力願います(ESCでキャンセル)", max_row, max_row, 0, &row))
    return !window_gone();
  int before = 0;
  // Only positive row counts of the earlier stages add to the distance. Example: rows {213, 230},
  // stage 2, row 107 gives (213 + 107) x 100 = 32000 m.
  for (int k = 0; k < s; ++k) before += rows[k] > 0 ? rows[k] : 0;
  fixed_point_stage = s;
  fixed_point_row = row;
  fixed_point_distance = (before + row) * 100.0;
  fixed_point_camera = 1;
  return wait_enter_press();
}

// ---- set-up -------------------------------------------------------------------------------
void race_playback_setup(int player_slot) {
  replay_time = 0.0;
  replay_paused = 1;
  fixed_point_stage = 0;
  fixed_point_row = 0;
  fixed_point_distance = 0.0;
  fixed_point_camera = 0;
  topdown_camera = 0;
  topdown_pos = 0.0f;
  topdown_height = 2500.0f;
  topdown_side = 0;
  // The player's slot is followed as a team (rank -1); without one, the camera follows place 1
  // (rank 0). topdown_direction and side_panel_toggle keep their values.
  camera_team = player_slot >= 0 ? player_slot : -1;
  camera_rank = player_slot >= 0 ? -1 : 0;
}

void relay_playback_setup(const relay_view_source& s) {
  race_playback_setup(relay_view_in_race(s, s.player_team) ? s.player_team : -1);
}

void race_playback_loop(const playback_relay& p) {
  // While vacation_active is 1, no playback is shown at all.
  if (vacation_active == 1) return;
  // Since replay_prepared stays 1 afterwards, a replay reopened from its page keeps its time and
  // cameras.
  if (p.setup && replay_prepared == 0) {
    p.setup(p.source());
    replay_prepared = 1;
  }
  p.view();
  p.view();
  while (!window_gone()) {
    const relay_view_source s = p.source();
    // 1. the event end
    if (click_in_rect(890, 0, 1023, 16) == 1 || key_pressed(DIK_RETURN) == 1) {
      if (!p.confirm_end) {
        wait_ms(200);
        return;
      }
      const int r = event_end_confirm();
      if (r != 0) return;
    }
    // 2. the orders check page of the followed team
    if (p.orders_click) p.orders_click(relay_view_followed(s), fixed_point_camera);
    // 3. the side panel
    {
      // Both panel labels are read before they are combined. A click on either label switches the
      // side panel.
      const int a = click_in_rect(0, 140, 128, 156), b = click_in_rect(888, 140, 1016, 156);
      if (a == 1 || b == 1) toggle(side_panel_toggle);
    }
    // 4-9. the top-down camera
    if (key_pressed(DIK_P) == 1) toggle(topdown_camera);
    if (either_pressed(DIK_A, DIK_D)) toggle(topdown_direction);
    if (key_pressed(DIK_Z) == 1 && topdown_camera == 1) {
      topdown_pos = 0.0f;
      topdown_height = 2500.0f;
      if (p.z_resets_side) topdown_side = 0;
    }
    if (topdown_camera == 1) {
      for (int key : {DIK_W, DIK_S}) {
        if (key_held(key) != 1) continue;
        const bool shift = shift_held(), ctrl = ctrl_held();
        // Shift and Ctrl held together move nothing.
        if (shift && ctrl) continue;
        const float step = ctrl ? 10000.0f : shift ? 1000.0f : 100.0f;
        // W moves on when topdown_direction is 1, and S moves on when it is 0. Example: direction
        // 0 with Shift and W held gives a position 1000 lower.
        const bool on = (key == DIK_W) == (topdown_direction == 1);
        topdown_pos += on ? step : -step;
        wait_ms(50);
      }
      if (key_held(DIK_F) == 1) {
        // The height moves in steps of 100 within 0 .. 9500.
        topdown_height = std::min(topdown_height + 100.0f, 9500.0f);
        wait_ms(50);
      }
      if (key_held(DIK_V) == 1) {
        topdown_height = std::max(topdown_height - 100.0f, 0.0f);
        wait_ms(50);
      }
    }
    // 10. the rank graph of the followed team
    if (key_pressed(DIK_G) == 1 && fixed_point_camera == 0) {
      const int f = relay_view_followed(s);
      if (f >= 0) {
        // a finished team on the strip has distance 0 (and on the 3D page its
        // spot past the finish, where the row asks for the whole course): the
        // graph gets the whole course
        const bool whole = s.slots->finished[f] == 1 && (view_3d != 1 || p.graph_course_when_finished);
        const double d = whole ? relay_view_course_metres(s) : s.slots->distance[f];
        p.rank_graph(f, d);
      }
      wait_ms(200);
    }
    // 11. the time analysis
    if (key_pressed(DIK_B) == 1) {
      p.analysis(p.race_code);
      wait_ms(200);
    }
    // 12-13. follow place 1 or the player's team
    if (key_pressed(DIK_T) == 1) {
      fixed_point_camera = 0;
      camera_rank = 0;
      camera_team = -1;
    }
    if (key_pressed(DIK_Y) == 1) {
      // the player's team when it runs, else slot 0 when it runs, else place 1
      fixed_point_camera = 0;
      const int slot = relay_view_in_race(s, s.player_team) ? s.player_team : relay_view_in_race(s, 0) ? 0 : -1;
      camera_rank = slot >= 0 ? -1 : 0;
      camera_team = slot;
    }
    // 14-16. the pages
    if (key_pressed(DIK_R) == 1) {
      p.passing_page();
      wait_ms(200);
    }
    if (key_pressed(DIK_E) == 1) {
      p.entry_page();
      wait_ms(200);
    }
    if (click_in_rect(800, 30, 896, 46) == 1) {
      p.course_page();
      wait_ms(200);
    }
    // When a page above has left the window gone, the pass ends here before any further key is
    // read.
    if (window_gone()) return;
    // 17-18. 2D / 3D and the view time
    if (s.strip_toggle && key_pressed(DIK_BACK) == 1) toggle(view_3d);
    // The default limit of 360000 s applies here, as it does to the advance below.
    race_time_arrow_keys();
    // 19-25. the 3D camera digits
    if (either_pressed(DIK_5, DIK_NUMPAD5) && view_3d == 1) toggle(fixed_point_order);
    // fixed_point_entry is false only when the window is gone, so Escape in its prompts keeps
    // playback running.
    if (either_pressed(DIK_9, DIK_NUMPAD9) && view_3d == 1 && !fixed_point_entry(s.stage_count, s.rows)) return;
    if (either_pressed(DIK_7, DIK_NUMPAD7) && view_3d == 1) toggle(fixed_point_camera);
    if (either_pressed(DIK_0, DIK_NUMPAD0) && view_3d == 1) {
      // A distance of 10 means the near view: it switches to 30 with figures at scale 3, and back
      // again to 10 at scale 1.
      const bool near = camera_distance < 11.0;
      camera_distance = near ? 30.0 : 10.0;
      figure_scale = near ? 3.0 : 1.0;
    }
    // Stepping through camera targets is ignored while the camera stands at the fixed point.
    if (either_pressed(DIK_8, DIK_NUMPAD8) && view_3d == 1 && fixed_point_camera != 1) camera_previous_target(s);
    if (either_pressed(DIK_2, DIK_NUMPAD2) && view_3d == 1 && fixed_point_camera != 1) camera_next_target(s);
    if (window_gone()) return;
    // 4 and 6: the camera turned round by each of them, or once by either
    {
      const bool four = either_pressed(DIK_4, DIK_NUMPAD4), six = either_pressed(DIK_6, DIK_NUMPAD6);
      // As a sum, 4 and 6 pressed in one pass give two toggles and leave the facing as it was.
      const int turns = p.facing_keys_each ? four + six : four || six ? 1 : 0;
      if (view_3d == 1)
        for (int i = 0; i < turns; ++i) toggle(camera_facing);
    }
    // 26-30. speed, pause, step and the advance
    race_speed_pause_keys();
    // Q opens the step entry; it returns false only when the window is gone.
    if (key_held(DIK_Q) == 1 && !replay_step_entry()) return;
    race_time_advance(replay_step);
    // 31.
    sleep_ms(1);
    if (!pump_or_quit()) return;
    // Each pass ends by drawing one frame at the time it has just advanced to.
    p.view();
  }
}
