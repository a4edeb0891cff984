// The entry list on which the player puts his university's runners on the
// stages of a university relay: drawing and the list's own controls.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "frame/runner_list.h"
#include "kit/kit.h"
#include "race/entry_internal.h"
#include "world/world.h"

namespace {

// Ten one-character heads whose order matches trait_value's indices. They are drawn as the heads
// of sort keys 11 to 20 and reused for the training cell of a row, where tokkun_type 1..10 picks
// label tokkun_type-1.
constexpr const char* TRAIT_LABELS[10] = {"登", "下", "単", "気", "カ", "風", "暑", "寒", "安", "回"};

// Maps the trait index to its record field in TRAIT_LABELS order. Any index other than 0..8,
// including negative ones, falls to recovery.
int32_t trait_value(const senshu_univ_rec& r, int i) {
  switch (i) {
    case 0: return r.uphill;
    case 1: return r.downhill;
    case 2: return r.solo;
    case 3: return r.temper;
    case 4: return r.charisma;
    case 5: return r.wind_res;
    case 6: return r.heat_res;
    case 7: return r.cold_res;
    case 8: return r.stability;
    default: return r.recovery;
  }
}

// Key of runner id for the current sort. With ai_sort, ai_sort_column 0..9 is a stage passed to
// m.ai_time. That path must only be taken when m.ai_time is set, which the caller ensures by
// passing newyear && ai_sort_active == 1. Without ai_sort, the list's own roster_sort_key applies
// through univ_roster_key(id).
double sort_key(const entry_list_member& m, bool ai_sort, int id) {
  if (ai_sort) {
    // The AI view's two ability columns sort as the list's keys 6 and 7.
    if (ai_sort_column == 16) return roster_detail::univ_roster_key(id, 6);
    if (ai_sort_column == 17) return roster_detail::univ_roster_key(id, 7);
    return m.ai_time(id, ai_sort_column);
  }
  return roster_detail::univ_roster_key(id);
}

// Classes 0..5 index ability_letters; any other value, e.g. -1 or 6, shows "E".
const char* letter(int cls) { return (cls >= 0 && cls < 6) ? ability_letters[cls] : "E"; }

}  // namespace

// The New-Year list's AI view and its sort.
int32_t ai_view = 0;
// 1 while the New-Year list sorts by ai_sort_column instead of roster_sort_key; only honoured for
// a member with ai_time.
int32_t ai_sort_active = 0;
// 0..9 is a stage of the AI prediction; 16 and 17 are the AI view's two ability heads.
int32_t ai_sort_column = 0;


// In 20-row mode the rows are 30 apart (20 rows span 600 px), in 40-row mode 18 apart (720 px).
int entry_pitch() { return roster_twenty_rows == 1 ? 30 : 18; }
int entry_row_count() { return roster_twenty_rows == 1 ? 20 : 40; }
// Reads list_row_ids as filled by the last entry_list_draw, so hits always refer to the list last
// drawn. Example: 20-row mode, page 1, row 3 gives idx 23.
int entry_row_runner(int row) {
  const int idx = roster_twenty_rows == 1 ? row + 20 * roster_page : row;
  return (idx >= 0 && idx < 40) ? list_row_ids[idx] : -1;
}

// Rebuilds a static table on each call and returns a pointer to it. Keys 0..10 come from fixed
// boxes matching their drawn heads. Keys 11..20 are 16-px boxes at 336+20*(k-11), so key 11 spans
// x 336..352 and key 20 spans x 516..532, over the trait heads.
const entry_sort_label* entry_sort_labels(int* count) {
  static entry_sort_label labels[21];
  static const int boxes[21][4] = {
      {580, 30, 664, 46}, {670, 30, 754, 46}, {760, 30, 844, 46}, {850, 30, 874, 46}, {890, 30, 914, 46},
      {235, 30, 283, 46}, {147, 17, 183, 32}, {183, 17, 219, 32}, {536, 30, 572, 46}, {220, 17, 244, 29},
      {260, 17, 284, 29}};
  for (int k = 0; k < 21; ++k) {
    labels[k].key = k;
    if (k <= 10) {
      labels[k].x1 = boxes[k][0];
      labels[k].y1 = boxes[k][1];
      labels[k].x2 = boxes[k][2];
      labels[k].y2 = boxes[k][3];
    } else {
      labels[k].x1 = 336 + 20 * (k - 11);
      labels[k].y1 = 30;
      labels[k].x2 = 352 + 20 * (k - 11);
      labels[k].y2 = 46;
    }
  }
  *count = 21;
  return labels;
}

// Redraws the whole frame and, as a side effect, refills list_row_ids, univ_sort_ids and
// univ_sort_keys. The controls and the footer read these afterwards.
void entry_list_draw(const entry_list_member& m) {
  const bool newyear = (m.ai_time != nullptr);
  const bool aiv = newyear && ai_view == 1;
  const int grey = color_text(), green = color_link();
  clear_frame();
  // top bar
  entry_top_bar_draw();
  m.draw_title(m.ctx);
  if (weather_class >= 0 && weather_class < 5) put_text(150, 30, weather_names[weather_class], grey, font16);
  if (wind_class >= 0 && wind_class < 5) put_text(200, 30, wind_names[wind_class], grey, font16);
  if (m.all_buttons) {
    put_text(0, 17, "全て出場", green, font12);
    put_text(70, 17, "全て不出場", green, font12);
  }

  // While the AI sort is active, none of the list's own heads is lit. Grey marks the selected key,
  // green a clickable one.
  const bool sort_lit = !(newyear && ai_sort_active == 1);
  auto sort_color = [&](int key) { return (sort_lit && roster_sort_key == key) ? grey : green; };
  if (newyear) {
    put_text(700, 17, "AIに区間配置を任せる", green, font12);
    put_text(525, 0, aiv ? "能力へ" : "AI予測へ", green, font16);
  }
  if (!aiv) {
    put_text(147, 17, souryoku_hyoji == 0 ? "スピ" : "走力", sort_color(6), font12);
    put_text(183, 17, souryoku_hyoji == 0 ? "スタ" : "距離", sort_color(7), font12);
    put_text(220, 17, "疲労", sort_color(9), font12);
    put_text(260, 17, "調子", sort_color(10), font12);
    put_text(380, 15, "best表示", best_or_latest == 0 ? grey : green, font12);
    put_text(530, 15, "直近表示", best_or_latest == 1 ? grey : green, font12);
    put_text(235, 30, "学年順", sort_color(5), font16);
    for (int i = 0; i < 10; ++i) put_text(336 + 20 * i, 30, TRAIT_LABELS[i], sort_color(11 + i), font16);
    put_text(536, 34, "突破", sort_color(8), font12);
    if (best_or_latest == 0) {
      put_text(580, 30, "bestハーフ順", sort_color(0), font12);
      put_text(670, 30, "best1万順", sort_color(1), font12);
      put_text(760, 30, "best5千順", sort_color(2), font12);
    } else {
      put_text(580, 30, "直近ハーフ順", sort_color(0), font12);
      put_text(670, 30, "直近1万順", sort_color(1), font12);
      put_text(760, 30, "直近5千順", sort_color(2), font12);
    }
    put_text(850, 30, "粘り", sort_color(3), font12);
    put_text(890, 30, "スパ", sort_color(4), font12);
  } else {
    put_text(360, 15, "※AI予測TIME ポンコツかもm(__)m", grey, font12);
    for (int s = 0; s < 10; ++s)
      put_text_fmt(235 + 80 * s, 30, (ai_sort_active == 1 && ai_sort_column == s) ? grey : green, font16, "%2d区", s + 1);
    put_text(147, 17, souryoku_hyoji == 0 ? "スピ" : "走力", (ai_sort_active == 1 && ai_sort_column == 16) ? grey : green,
             font12);
    put_text(183, 17, souryoku_hyoji == 0 ? "スタ" : "距離", (ai_sort_active == 1 && ai_sort_column == 17) ? grey : green,
             font12);
  }

  // the sort: the footer lists its runners in the list's order
  static double keys[SENSHU_UNIV_COUNT];
  // Cleared first so that rows beyond the player's runners read as empty (-1) in entry_row_runner
  // and are ignored by the controls.
  for (int i = 0; i < 40; ++i) list_row_ids[i] = -1;
  // Every runner of the table is keyed; the rows loop keeps the player's university's runners.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) keys[i] = sort_key(m, newyear && ai_sort_active == 1, i);
  relay_rank_ids(SENSHU_UNIV_COUNT, keys, univ_sort_ids, univ_sort_keys);

  // stripes
  const int pitch = entry_pitch(), rows = entry_row_count();
  // Each band runs from 49+pitch*i to 66+pitch*i. At pitch 18 the bands touch; at pitch 30 they
  // leave 12-px gaps. Even rows are filled and every row is outlined.
  for (int i = 0; i < rows; ++i) {
    if (i % 2 == 0) paint_rect(0, 49 + pitch * i, 1023, 66 + pitch * i, color_panel(), 1);
    paint_rect(0, 49 + pitch * i, 1023, 66 + pitch * i, color_dim(), 0);
  }
  // paging
  if (roster_twenty_rows == 1) {
    put_text(m.list_button_x, 0, "40人表示へ", green, font16);
    put_text_fmt(700, 0, grey, font16, "↑↓で頁切替 %d頁目", roster_page + 1);
    // The footer is drawn after relay_rank_ids, so it sees this frame's order.
    m.draw_footer(m.ctx);
  } else {
    put_text(m.list_button_x, 0, "20人表示へ", green, font16);
  }

  // rows
  int k = 0;
  // k counts the player's runners in sorted order and is their index in list_row_ids, up to 40. In
  // 20-row mode on page 1 the first 20 are stored but not drawn, and later ones are shifted up.
  // Example: k 22 becomes row 2 at y 50+30*2 = 110, matching entry_row_runner(2) on page 1.
  for (int i = 0; i < SENSHU_UNIV_COUNT && k < 40; ++i) {
    const int id = univ_sort_ids[i];
    if (senshu_univ_table[id].univ_id != player_univ) continue;
    // Page 0 of the 20-row mode needs only the first 20, so entries 20..39 stay -1.
    if (roster_twenty_rows == 1 && roster_page == 0 && k >= 20) break;
    list_row_ids[k] = id;
    int row = k;
    ++k;
    if (roster_twenty_rows == 1) {
      if (roster_page == 1) {
        if (row < 20) continue;
        row -= 20;
      }
    }
    const int y = 50 + pitch * row;
    const senshu_univ_rec& r = senshu_univ_table[id];
    m.draw_entry(m.ctx, id, y);
    put_text_fmt(70, y, green, font16, "%s(%d)", r.name, r.grade);
    // With souryoku_hyoji 0 the speed and stamina letters are shown. Otherwise the base power
    // letter is shown, plus the suited distance, but only when its index lies in 0..250.
    if (souryoku_hyoji == 0) {
      put_text(202, y, letter(r.speed_rank), grey, font16);
      put_text(212, y, letter(r.stamina_rank), grey, font16);
    } else {
      put_text(190, y, letter(base_power_rank(id)), grey, font16);
      const int idx = distance_aptitude_index(r.curve_b);
      if (idx >= 0 && idx <= 250) put_text_fmt(202, y, grey, font16, "%2d", suited_distance_km[idx]);
    }
    // The AI view marks an injury across the whole row, then shows ten stage predictions. Each is
    // truncated to whole seconds, e.g. 3725.9 becomes 3725 and shows as 62分05秒. The continue skips
    // the ability columns.
    if (aiv) {
      if (r.injured == 1) {
        paint_rect(220, y, 1023, y + 17, color_highlight(), 1);
        put_text(220, y, "怪我", color_error(), font16);
      }
      for (int s = 0; s < 10; ++s) {
        const int32_t t = trunc_i32(m.ai_time(id, s));
        put_text_fmt(235 + 80 * s, y, grey, font16, "%2d分%02d秒", t / 60, t % 60);
      }
      continue;
    }
    put_text_fmt(220, y, grey, font16, "%3d", r.fatigue);
    put_text_fmt(260, y, grey, font16, "%3d", r.condition);
    // Drawn after fatigue and condition, so the highlight and "怪我" cover both cells (x 220..299).
    if (r.injured == 1) {
      paint_rect(220, y, 299, y + 17, color_highlight(), 1);
      put_text(220, y, "怪我", color_error(), font16);
    }
    // Only exact training_target values 1500 and 1565 get their own labels; any other value shows
    // the third.
    if (tokkun_type[id] >= 1 && tokkun_type[id] <= 10)
      put_text(300, y, TRAIT_LABELS[tokkun_type[id] - 1], grey, font16);
    else
      put_text(300, y, r.training_target == 1500 ? "5千" : r.training_target == 1565 ? "1万" : "23k", grey, font16);
    // Letters at 340+20*i sit under the heads drawn at 336+20*i.
    for (int i = 0; i < 10; ++i) put_text(340 + 20 * i, y, letter(ability_rank(trait_value(r, i))), grey, font16);
    put_text_fmt(540, y, grey, font16, "%d", r.limit_breaks);
    // best_or_latest 1 shows the latest times; any other value shows the best.
    const int32_t times[3] = {best_or_latest == 1 ? r.latest_half : r.best_half,
                              best_or_latest == 1 ? r.latest_10000 : r.best_10000,
                              best_or_latest == 1 ? r.latest_5000 : r.best_5000};
    for (int i = 0; i < 3; ++i) roster_detail::draw_time_cell(580 + 90 * i, y, times[i]);
    put_text(858, y, letter(ability_rank(r.tenacity)), grey, font16);
    put_text(898, y, letter(ability_rank(r.spurt)), grey, font16);
  }
  present_frame();
}

// ---- the list's controls ----------------------------------------------------------------

namespace {

// Every handled control redraws at once so the changed state is on screen before click_pause.
void redraw_pause(const entry_list_member& m) {
  entry_list_draw(m);
  click_pause();
}

// key must be 0..20. A hit selects the list's key and, in the New-Year list, turns the AI sort
// off, since sort_key prefers it while active.
bool sort_label(const entry_list_member& m, int key) {
  int n = 0;
  const entry_sort_label* l = entry_sort_labels(&n);
  if (click_in_rect(l[key].x1, l[key].y1, l[key].x2, l[key].y2) != 1) return false;
  roster_sort_key = key;
  if ((m.ai_time != nullptr)) ai_sort_active = 0;
  redraw_pause(m);
  return true;
}

// The boxes lie over the "best表示" and "直近表示" labels; switching also ends the AI sort in the
// New-Year list.
bool best_latest(const entry_list_member& m) {
  if (click_in_rect(380, 15, 444, 30) == 1) {
    best_or_latest = 0;
    if ((m.ai_time != nullptr)) ai_sort_active = 0;
    redraw_pause(m);
    return true;
  }
  if (click_in_rect(530, 15, 594, 30) == 1) {
    best_or_latest = 1;
    if ((m.ai_time != nullptr)) ai_sort_active = 0;
    redraw_pause(m);
    return true;
  }
  return false;
}

}  // namespace

// Only the first control hit is handled per call, in the order tested here.
entry_control_result entry_list_controls(const entry_list_member& m) {
  const bool newyear = (m.ai_time != nullptr);
  if (newyear) {
    if (click_in_rect(525, 0, 589, 16) == 1) {
      // Toggling the view leaves ai_sort_active as it was, so an AI sort stays in force after
      // switching back to abilities.
      ai_view = ai_view == 1 ? 0 : 1;
      redraw_pause(m);
      return ENTRY_CONTROL_HANDLED;
    }
    // These two boxes are the same as sort keys 6 and 7. In the AI view they pick AI columns 16
    // and 17 (sorted through roster keys 6 and 7 by sort_key); otherwise they pick keys 6 and 7
    // directly. That is why the order below leaves 6 and 7 out.
    for (int which = 0; which < 2; ++which) {
      const int x = which == 0 ? 147 : 183;
      if (click_in_rect(x, 17, x + 36, 32) == 1) {
        if (ai_view == 1) {
          ai_sort_column = which == 0 ? 16 : 17;
          ai_sort_active = 1;
        } else {
          roster_sort_key = which == 0 ? 6 : 7;
          ai_sort_active = 0;
        }
        redraw_pause(m);
        return ENTRY_CONTROL_HANDLED;
      }
    }
    // Each stage head's box spans 235+80*s to 285+80*s, under the "%2d区" heads.
    if (ai_view == 1) {
      for (int s = 0; s < 10; ++s)
        if (click_in_rect(235 + 80 * s, 30, 285 + 80 * s, 46) == 1) {
          ai_sort_column = s;
          ai_sort_active = 1;
          redraw_pause(m);
          return ENTRY_CONTROL_HANDLED;
        }
    } else {
      if (best_latest(m)) return ENTRY_CONTROL_HANDLED;
      static const int order[] = {5, 0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
      for (int key : order)
        if (sort_label(m, key)) return ENTRY_CONTROL_HANDLED;
    }
  } else {
    if (best_latest(m)) return ENTRY_CONTROL_HANDLED;
    // Without an AI view, all 21 keys are tested, 6 and 7 first.
    static const int order[] = {6, 7, 5, 0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (int key : order)
      if (sort_label(m, key)) return ENTRY_CONTROL_HANDLED;
  }

  // Entry boxes are tested before names. mouse_down_in_rect's nonzero value is the button passed
  // on to flip.
  const int pitch = entry_pitch(), rows = entry_row_count();
  for (int row = 0; row < rows; ++row) {
    const int y = 50 + pitch * row;
    const int b = mouse_down_in_rect(2, y, 50, y + 16);
    if (b == 0) continue;
    const int id = entry_row_runner(row);
    if (id < 0) continue;  // an empty row does nothing
    m.flip(m.ctx, id, b);
    redraw_pause(m);
    return ENTRY_CONTROL_HANDLED;
  }
  // A name click opens the runner screen on tab 1 with the runner's university shown. LEFT tells
  // the caller the entry page has been left.
  for (int row = 0; row < rows; ++row) {
    const int y = 50 + pitch * row;
    if (click_in_rect(70, y, 198, y + 16) != 1) continue;
    const int id = entry_row_runner(row);
    if (id < 0) continue;
    shown_senshu_univ = id;
    wait_ms(200);
    game_screen = SCREEN_RUNNER;
    runner_screen_tab = 1;
    shown_univ = senshu_univ_table[id].univ_id;
    game_mode = MODE_RUNNING;
    return ENTRY_CONTROL_LEFT;
  }
  // The toggle keeps roster_page; the 40-row mode simply ignores it.
  if (click_in_rect(m.list_button_x, 0, m.list_button_x + 96, 16) == 1) {
    roster_twenty_rows = roster_twenty_rows == 1 ? 0 : 1;
    redraw_pause(m);
    return ENTRY_CONTROL_HANDLED;
  }
  // Both keys wrap between pages 0 and 1: up from 0 gives -1, which becomes 1.
  if (roster_twenty_rows == 1) {
    if (key_pressed(DIK_UP) == 1) {
      roster_page -= 1;
      if (roster_page < 0) roster_page = 1;
      redraw_pause(m);
      return ENTRY_CONTROL_HANDLED;
    }
    if (key_pressed(DIK_DOWN) == 1) {
      roster_page += 1;
      if (roster_page > 1) roster_page = 0;
      redraw_pause(m);
      return ENTRY_CONTROL_HANDLED;
    }
  }
  return ENTRY_CONTROL_NONE;
}
