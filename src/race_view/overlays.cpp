// The lists, panels and overlays of the 3D page of the relay view:
// the place list in its three modes, the side panel (stage list or lap
// times), the gap and record lines and the runner panel of the followed team.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/runner_list.h"
#include "kit/kit.h"
#include "race_view/race_view.h"
#include "world/time_model.h"
#include "world/world.h"

// These three tables are filled by draw_place_list in its fixed-point modes.
int32_t fixed_point_pass_order[VIEW_TEAM_SLOTS];
double runner_fixed_point_time[VIEW_RUNNER_SLOTS];
int32_t fixed_point_runner_order[VIEW_RUNNER_SLOTS];

namespace {

int grey() { return pack_color(200, 200, 200); }
int dark_green() { return pack_color(0, 50, 0); }

// A negative row count counts as 0, and counts above MAX_ROWS are capped.
int rows_of(const relay_view_source& s, int k) { return s.rows[k] > 0 ? std::min<int>(s.rows[k], MAX_ROWS) : 0; }

int rows_before(const relay_view_source& s, int k) {
  int n = 0;
  for (int i = 0; i < k && i < s.stage_count; ++i) n += rows_of(s, i);
  return n;
}

}  // namespace

// Distances are metres from the course start, 100 m per row, and the first stage whose end lies
// beyond the distance is returned. With stages of 215 and 200 rows, 21500 m falls in stage 1 at 0
// m into it. Past the course the result is -1 with 0 m.
int view_stage_at(const relay_view_source& s, double distance, double* into) {
  int before = 0;
  for (int k = 0; k < s.stage_count; ++k) {
    const int end = (before + rows_of(s, k)) * 100;
    if (end > distance) {
      *into = distance - before * 100.0;
      return k;
    }
    before += rows_of(s, k);
  }
  *into = 0.0;
  return -1;
}

namespace {

int stage_at(const relay_view_source& s, double distance, double* into) { return view_stage_at(s, distance, into); }

// Seconds of a team over every row of the stages before k and the first `rows` rows of k.
double team_time_to(const relay_view_source& s, int team, int k, int rows) {
  double t = 0.0;
  for (int i = 0; i < k; ++i)
    for (int r = 0; r < rows_of(s, i); ++r) t += s.teams[team].row_times[i][r];
  for (int r = 0; r < rows && r < MAX_ROWS; ++r) t += s.teams[team].row_times[k][r];
  return t;
}

// Seconds of a runner over the first `rows` rows of his stage.
double runner_time_to(const view_runner& r, int rows) {
  double t = 0.0;
  // A runner without row times has time 0.
  if (!r.rows) return t;
  for (int i = 0; i < rows && i < MAX_ROWS; ++i) t += r.rows[i];
  return t;
}

// Sort keys of the runner slots (the lists sort runner slots by them).
double g_runner_keys[VIEW_RUNNER_SLOTS];

int teams_in_race(const relay_view_source& s) {
  int n = 0;
  for (int u = 0; u < s.team_count; ++u) n += relay_view_in_race(s, u) ? 1 : 0;
  return n;
}

// The rearmost team in the race in the current order, -1 when none.
int rearmost_team(const relay_view_source& s) {
  const view_slots& v = *s.slots;
  int last = -1;
  const int32_t* order = v.order;
  for (int p = 0; p < s.team_count; ++p)
    if (relay_view_in_race(s, order[p])) last = order[p];
  return last;
}

void best_times_line(int x, int y, const view_runner& r) {
  // each best as mmss-rank; a best he never ran leaves only its dash
  char line[64] = "";
  for (int i = 0; i < 3; ++i) {
    char t[16], part[32] = "-";
    // When time_text fails the part stays "-". The rank is stored from 0, so 1 is added for
    // display.
    if (roster_detail::time_text(t, r.best[i], "%d%02d")) std::snprintf(part, sizeof part, "%s-%d", t, r.best_rank[i] + 1);
    std::snprintf(line + std::strlen(line), sizeof line - std::strlen(line), i ? " %s" : "%s", part);
  }
  put_text(x, y, line, grey(), font16);
}

// Seconds cut toward zero, written with its sign and minutes as the record lines do.
void record_delta(double delta, char* out, int size) {
  // Seconds are cut toward zero: -75.8 becomes "-1分15秒", 42.3 becomes "+42秒", and 0 becomes "+0秒".
  const long long d = static_cast<long long>(std::trunc(delta));
  const long long a = d < 0 ? -d : d;
  if (a / 60 >= 1)
    std::snprintf(out, size, "%s%lld分%lld秒", d < 0 ? "-" : "+", a / 60, a % 60);
  else
    std::snprintf(out, size, "%s%lld秒", d < 0 ? "-" : "+", a % 60);
}

void runner_panel(const relay_view_source& s, int f) {
  const view_slots& v = *s.slots;
  const int x0 = camera_facing == 0 ? 0 : 783;
  const int k = s.stage_count, st = v.stage_now[f];
  const int j = relay_view_runner(s, f, st);
  if (j < 0) return;  // nobody entered on the stage: nothing to describe
  const view_runner& r = s.runners[j];
  // The panel starts at 40 px per stage below y 200, where the stage list's last line ends.
  const int y = 40 * k + 200;
  paint_rect(x0, y, x0 + 240, y + 80, dark_green(), 1);
  put_text_fmt(x0 + 2, y, grey(), font16, "走者=%d区 %s(%d)", st + 1, r.name, r.grade);
  for (int i = 0; i < 3; ++i)
    if (r.card[i]) put_text(x0 + 2, y + 20 + 20 * i, r.card[i], grey(), font16);
  paint_rect(x0, y + 80, x0 + 240, y + 160, dark_green(), 1);
  best_times_line(x0 + 2, y + 80, r);
  put_text(x0 + 2, y + 100, "※未走破選手は距離ごとの", grey(), font16);
  put_text(x0 + 2, y + 120, "　持ちタイムと同じ区間の", grey(), font16);
  put_text(x0 + 2, y + 140, "　出場選手中の順位を表示", grey(), font16);
}

void stage_list(const relay_view_source& s, int f) {
  const view_slots& v = *s.slots;
  const int a = camera_facing == 0 ? 0 : 783;
  const int n = s.stage_count;
  const int rear = rearmost_team(s);
  // The stages every in-race team has finished: while some teams still run, those before the
  // rearmost team's stage (rear on index 3 gives 2); once all have finished, every stage.
  const int last_done = *v.finished_count < teams_in_race(s) ? (rear >= 0 ? v.stage_now[rear] - 1 : -1) : n - 1;
  // totals after each stage, by the computed race: running sums in row order
  static double totals[VIEW_TEAM_SLOTS][MAX_STAGES];
  for (int u = 0; u < s.team_count; ++u) {
    double t = 0.0;
    for (int k = 0; k < n; ++k) {
      for (int r = 0; r < rows_of(s, k); ++r) t += s.teams[u].row_times[k][r];
      totals[u][k] = relay_view_in_race(s, u) ? t : NO_RACE_TIME_F;
    }
  }
  auto overall = [&](int k) {
    int place = 1;
    for (int u = 0; u < s.team_count; ++u) place += totals[u][k] < totals[f][k] ? 1 : 0;
    return place;
  };
  paint_rect(a, 158, a + 240, 40 * n + 220, dark_green(), 1);
  put_text_fmt(a + 2, 160, grey(), font16, "%s", s.teams[f].name);
  for (int k = 0; k < n; ++k) {
    const int y = 40 * k;
    paint_line(a, y + 178, a + 240, y + 178, pack_color(100, 100, 100), 1);
    const int j = relay_view_runner(s, f, k);
    if (j < 0) {
      put_text_fmt(a + 2, y + 180, grey(), font16, "%2d区", k + 1);
    } else {
      const view_runner& r = s.runners[j];
      put_text_fmt(a + 2, y + 180, grey(), font16, "%2d区 %s(%d)", k + 1, r.name, r.grade);
      const int secs = static_cast<int>(r.time);
      // A stage all teams have finished shows the stage place. One only f has finished shows "？"
      // for the place. The current stage, when the rearmost team is on it too, shows the
      // individual place at the rearmost team's point. Otherwise the current stage shows "？", and
      // later stages show the runner's best times.
      if (k <= last_done) {
        put_text_fmt(a + 2, y + 200, grey(), font16, "区間%d位 %d分%02d秒 総合%d位", r.place + 1,
                     secs / 60, secs % 60, overall(k));
      } else if (v.finished[f] == 1 || v.stage_now[f] - 1 >= k) {
        put_text_fmt(a + 2, y + 200, grey(), font16, "区間？位 %d分%02d秒 総合%d位", secs / 60, secs % 60, overall(k));
      } else if (k == v.stage_now[f] && rear >= 0 && k == v.stage_now[rear]) {
        double m = 0.0;
        if (stage_at(s, v.distance[rear], &m) < 0) m = 0.0;
        // Rows are the whole 100 m rows the rearmost team is into the stage, and each team's
        // runner is timed over the same rows.
        const int rows = static_cast<int>(m / 100.0);
        double mine = NO_RACE_TIME_F;
        static double times[VIEW_TEAM_SLOTS];
        for (int u = 0; u < s.team_count; ++u) {
          const int ju = relay_view_in_race(s, u) ? relay_view_runner(s, u, k) : -1;
          times[u] = ju < 0 ? NO_RACE_TIME_F : runner_time_to(s.runners[ju], rows);
          if (u == f) mine = times[u];
        }
        int place = 1;
        for (int u = 0; u < s.team_count; ++u) place += u != f && times[u] < mine ? 1 : 0;
        // m = 10750 gives km 10 and rows 107, so the point prints as "10.7km".
        const int km = static_cast<int>(m / 1000.0);
        put_text_fmt(a + 2, y + 200, grey(), font16, "個人%d位(全員通過%d.%dkm地点)", place, km,
                     static_cast<int>(m / 100.0) - 10 * km);
      } else if (k == v.stage_now[f]) {
        put_text(a + 2, y + 200, "個人？位(最後尾未到達区間)", grey(), font16);
      } else {
        best_times_line(a + 2, y + 200, r);
      }
    }
    if (k == v.stage_now[f]) {
      paint_rect(a, y + 178, a + 240, y + 220, pack_color(255, 0, 0), 0);
      paint_rect(a - 1, y + 177, a + 241, y + 219, pack_color(255, 0, 0), 0);
    }
  }
  if (v.finished[f] == 1) {
    const int t = static_cast<int>(s.teams[f].total);
    put_text_fmt(a + 2, 40 * n + 200, grey(), font16, "総合%d位 %d時間%02d分%02d秒", s.teams[f].final_place + 1, t / 3600,
                 (t % 3600) / 60, t % 60);
  } else if (v.stage_now[f] >= 0) {
    runner_panel(s, f);
  }
}

void lap_panel(const relay_view_source& s, int f) {
  const view_slots& v = *s.slots;
  const int x0 = camera_facing == 0 ? 0 : 888, x1 = x0 + 135;
  paint_rect(x0, 158, x1, 180, dark_green(), 1);
  int stage = -1, whole_km = 0;
  bool last_line = false;
  // A finished team shows its last stage in full, with a last line for a partial final km; for
  // example, 215 rows give 21 km lines plus "21~last" over rows 210..214.
  if (v.finished[f] == 1) {
    stage = s.stage_count - 1;
    if (stage < 0) return;
    whole_km = rows_of(s, stage) / 10;
    last_line = rows_of(s, stage) % 10 != 0;
  } else {
    double m = 0.0;
    const int k = stage_at(s, v.distance[f], &m);
    const int rows = static_cast<int>(m / 100.0);
    if (k < 0) return;
    // At least 1 km into a stage shows its whole km so far. In the first km of a later stage the
    // previous stage is shown instead, and in the first km of the race nothing is shown.
    if (rows >= 10) {
      stage = k;
      whole_km = rows / 10;
    } else if (k > 0) {
      stage = k - 1;
      whole_km = rows_of(s, stage) / 10;
      last_line = rows_of(s, stage) % 10 != 0;
    } else {
      return;
    }
  }
  put_text_fmt(x0 + 2, 160, grey(), font16, "%s %d区", s.teams[f].name, stage + 1);
  const double* t = s.teams[f].row_times[stage];
  int y = 180;
  for (int km = 0; km < whole_km; ++km, y += 20) {
    double sum = 0.0;
    // One km is ten 100 m rows.
    for (int r = 10 * km; r < 10 * km + 10; ++r) sum += t[r];
    const int secs = static_cast<int>(sum);
    paint_rect(x0, y, x1, y + 20, dark_green(), 1);
    put_text_fmt(x0 + 2, y, grey(), font16, "%2d~%2dkm %d分%02d秒", km, km + 1, secs / 60, secs % 60);
  }
  if (last_line) {
    double sum = 0.0;
    for (int r = 10 * whole_km; r < rows_of(s, stage); ++r) sum += t[r];
    const int secs = static_cast<int>(sum);
    paint_rect(x0, y, x1, y + 20, dark_green(), 1);
    put_text_fmt(x0 + 2, y, grey(), font16, "%2d~last %d分%02d秒", whole_km, secs / 60, secs % 60);
  }
}

}  // namespace

int start_fatigue(const relay_view_source& s, const view_runner& r) {
  return r.fatigue - s.fatigue_to_subtract;
}

void draw_record_and_gap_lines(const relay_view_source& s, int f) {
  const view_slots& v = *s.slots;
  // Record and gap lines need the chase camera and a followed team.
  if (fixed_point_camera != 0 || f < 0) return;
  // record lines
  const int from_year = s.records_from_year;
  // Record lines appear only while the team is still running and from records_from_year on.
  if (s.records && v.finished[f] == 0 && s.year >= from_year) {
    double d = 0.0;
    int st = stage_at(s, v.distance[f], &d);
    // Past the course the stage falls back to 0 with 0 rows.
    if (st < 0) st = 0;
    const int r = static_cast<int>(d / 100.0);
    const hikakukiroku_rec& rec = *s.records;
    char delta[48];
    // A meet record year of 0 means there is no meet record line.
    if (rec.meet_record_year != 0) {
      double team = 0.0, meet = 0.0;
      // The team and the meet record are summed over the same rows, so a negative difference means
      // the team is ahead of the record.
      for (int k = 0; k < st; ++k)
        for (int i = 0; i < rows_of(s, k); ++i) {
          team += s.teams[f].row_times[k][i];
          meet += rec.meet_record_rows[k][i];
        }
      for (int i = 0; i < r && i < MAX_ROWS; ++i) {
        team += s.teams[f].row_times[st][i];
        meet += rec.meet_record_rows[st][i];
      }
      record_delta(team - meet, delta, sizeof delta);
      put_text_fmt(0, 100, grey(), font16, "%s=%sと大会記録(%d年に記録 %s)との差", delta, s.teams[f].name,
                   rec.meet_record_year, rec.meet_record_univ);
    }
    const int j = relay_view_runner(s, f, st);
    if (j >= 0 && rec.stage_record_years[st] != 0) {
      const view_runner& runner = s.runners[j];
      double record = 0.0;
      for (int i = 0; i < r && i < MAX_ROWS; ++i) record += rec.stage_record_rows[st][i];
      record_delta(runner_time_to(runner, r) - record, delta, sizeof delta);
      // A runner whose team slot is out of range is named with the followed team.
      const int u = runner.team >= 0 && runner.team < s.team_count ? runner.team : f;
      put_text_fmt(0, 120, grey(), font16, "%s=%s(%d)%sと区間記録(%d年に記録 %s(%d)%s)との差", delta, runner.name,
                   runner.grade, s.teams[u].name, rec.stage_record_years[st], rec.stage_record_holders[st],
                   rec.stage_record_grades[st], rec.stage_record_univs[st]);
    }
  }
  // gap lines
  const int n = teams_in_race(s);
  // The camera's rank is used when set, otherwise the followed team's current place.
  const int p = camera_rank != -1 ? camera_rank : v.place_now[f];
  if (p < 0 || p >= n) return;
  const int32_t* o = v.order;
  // A position counts only when it is in range and its team is in the race and not yet finished.
  auto running = [&](int pos) {
    return pos >= 0 && pos < n && relay_view_in_race(s, o[pos]) && v.finished[o[pos]] == 0;
  };
  // The gap is the metres the position ahead has run beyond the one behind, cut to whole metres.
  auto gap = [&](int a, int b) { return static_cast<int>(v.distance[o[a]] - v.distance[o[b]]); };
  if (p > 0 && running(p - 1) && running(p)) put_text_fmt_default(400, 75, grey(), "前%dm", gap(p - 1, p));
  if (p < n - 1 && running(p) && running(p + 1)) put_text_fmt_default(500, 75, grey(), "後%dm", gap(p, p + 1));
  if (running(0) && running(p)) put_text_fmt_default(600, 75, grey(), "トップから%dm", gap(0, p));
  const int seed = s.seed_places;
  // With seed=10, place index 3 is compared with position 10, shown as "11位から". Place index 12 is
  // compared with position 9, shown as "10位から". The two cases never both apply.
  if (seed > 0) {
    if (p <= seed - 1 && running(seed) && running(p))
      put_text_fmt_default(770, 75, grey(), "%d位から%dm", seed + 1, gap(seed, p));
    if (p >= seed && running(seed - 1) && running(p))
      put_text_fmt_default(770, 75, grey(), "%d位から%dm", seed, gap(seed - 1, p));
  }
}

void draw_place_list(const relay_view_source& s) {
  const view_slots& v = *s.slots;
  const int x = camera_facing == 0 ? 880 : 0;
  const int fs = fixed_point_stage;
  // The fixed point in metres from the course start; a negative row counts as 0.
  const double r_metres = (rows_before(s, fs) + (fixed_point_row > 0 ? fixed_point_row : 0)) * 100.0;
  int line = 0;
  if (fixed_point_camera == 0) {
    put_text_default(x, 300, "現在順位", grey());
    for (int p = 0; p < s.team_count; ++p) {
      const int u = v.order[p];
      if (!relay_view_in_race(s, u)) continue;
      ++line;
      put_text_fmt_default(x, 300 + 20 * line, grey(), "%2d位 %s", line, s.teams[u].name);
    }
  } else if (fixed_point_order == 1) {
    const int xi = camera_facing == 0 ? 720 : 0;
    put_text_default(xi, 300, "定点個人順位", grey());
    // the runners of the fixed stage by their time to the point, then every other runner in slot order
    int count = 0;
    // Runners of the fixed stage get their time to the fixed row; at row 0 every time is 0, so
    // slot order decides.
    for (int i = 0; i < s.runner_count; ++i) {
      runner_fixed_point_time[i] = 0.0;
      if (s.runners[i].stage != fs) continue;
      if (fixed_point_row > 0) runner_fixed_point_time[i] = runner_time_to(s.runners[i], fixed_point_row);
      g_runner_keys[i] = runner_fixed_point_time[i];
      fixed_point_runner_order[count++] = i;
    }
    std::stable_sort(fixed_point_runner_order, fixed_point_runner_order + count,
                     [](int a, int b) { return g_runner_keys[a] < g_runner_keys[b]; });
    const int stage_runners = count;
    // Runners of other stages are added after the stage's runners in slot order, but only the
    // first stage_runners entries are drawn.
    for (int i = 0; i < s.runner_count; ++i)
      if (s.runners[i].stage != fs) {
        g_runner_keys[i] = NO_RACE_TIME_F;
        fixed_point_runner_order[count++] = i;
      }
    for (int i = 0; i < stage_runners; ++i) {
      const view_runner& r = s.runners[fixed_point_runner_order[i]];
      // A runner is listed only once his team's distance has passed the point, and the line
      // numbers count listed runners only.
      if (r.team < 0 || r.team >= s.team_count || v.distance[r.team] <= r_metres) continue;
      ++line;
      put_text_fmt_default(xi, 300 + 20 * line, grey(), "%2d位 %s(%d)%s", line, r.name, r.grade,
                           s.teams[r.team].name);
    }
  } else {
    put_text_default(x, 300, "定点通過順位", grey());
    const int rows = fixed_point_row > 0 ? fixed_point_row : 0;
    // These keys are kept apart from g_runner_keys and the current-order data.
    static double keys[VIEW_TEAM_SLOTS];  // the frame's current-order keys stay as they are
    for (int u = 0; u < s.team_count; ++u) {
      fixed_point_pass_order[u] = u;
      keys[u] = relay_view_in_race(s, u) && fs >= 0 && fs < s.stage_count ? team_time_to(s, u, fs, rows) : NO_RACE_TIME_F;
    }
    std::stable_sort(fixed_point_pass_order, fixed_point_pass_order + s.team_count,
                     [](int a, int b) { return keys[a] < keys[b]; });
    for (int p = 0; p < s.team_count; ++p) {
      const int u = fixed_point_pass_order[p];
      // A team appears only after passing the fixed point, numbered among the teams shown.
      if (!relay_view_in_race(s, u) || v.distance[u] <= r_metres) continue;
      ++line;
      put_text_fmt_default(x, 300 + 20 * line, grey(), "%2d位 %s", line, s.teams[u].name);
    }
  }
}

void draw_side_panel(const relay_view_source& s, int f) {
  // The label names the panel the toggle switches to, not the panel on show.
  put_text(camera_facing == 0 ? 2 : 888, 140, side_panel_toggle == 0 ? "LapTime表示へ" : "区間順位表示へ",
           pack_color(0, 200, 0), font16);
  if (fixed_point_camera != 0 || f < 0) return;
  if (side_panel_toggle == 0)
    stage_list(s, f);
  else
    lap_panel(s, f);
}

