// Entry routines of the high-school relays: the course, the computer schools'
// stage orders by ranking passes over every runner of the country, and the
// player's entry page.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "frame/runner_list.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "season/growth.h"
#include "race/race.h"
#include "race_view/race_view.h"
#include "world/time_model.h"
#include "world/world.h"

namespace {

// Roster rows on the page; a school's list is cut at this many runners.
constexpr int ROWS = 15;
// Fixed key for third-years whose relay leaves them out; keys sort ascending, so these runners
// rank after every runner with a smaller key.
constexpr double THIRD_YEAR_KEY = 9360001.0;

// An out-of-range school never takes part; a null flag admits every school; otherwise the school's
// member flag must be exactly 1.
bool takes_part(const koukou_relay_desc& d, int school) {
  if (school < 0 || school >= KOUKOU_COUNT) return false;
  return d.flag == nullptr || koukou_table[school].*d.flag == 1;
}

// The player picks the runners only outside a vacation and when GF_NO_KOUKOU_COACHING is not set
// to 1.
bool player_chooses() { return vacation_active != 1 && game_flags[GF_NO_KOUKOU_COACHING] != 1; }

// Key of a runner in a ranking pass over d metres.
double pass_key(const koukou_relay_desc& d, const senshu_koukou_rec& r, double dist) {
  // The checks run in order: excluded third-years first, then runners already counted as
  // qualified, then the injured.
  if (d.third_years_out == 1 && r.grade == 3) return THIRD_YEAR_KEY;
  // Skips a runner of a school in the ekidenkoukou field who already has a yosenkoukou stage for
  // the current grade; grades 1..3 index 0..2.
  if (d.skip_qualified == 1 && r.koukou_id >= 0 && r.koukou_id < KOUKOU_COUNT &&
      koukou_table[r.koukou_id].in_ekidenkoukou == 1 && r.grade >= 1 && r.grade <= 3 &&
      r.yosenkoukou_stage[r.grade - 1] != NOT_RUN)
    return NO_RACE_TIME_F;
  if (r.injured == 1) return NO_RACE_TIME_F;
  // Quadratic in the distance: with curve_a = 0.0001, curve_b = 3 and 5000 m, the key is 2500 +
  // 15000 = 17500.
  return r.curve_a * dist * dist + r.curve_b * dist;
}

void banner(const koukou_relay_desc& d) { entry_opening_panel(d.banner_title); }

// The player's runners in id order (always 15 in a sound world).
int player_runners(int32_t* ids) {
  // ids must hold ROWS entries; a player school with more runners lists only the first 15 by id.
  int n = 0;
  for (int i = 0; i < SENSHU_KOUKOU_COUNT && n < ROWS; ++i)
    if (senshu_koukou_table[i].koukou_id == player_koukou && player_koukou >= 0) ids[n++] = i;
  return n;
}

// The check behind "大会へ進む＞＞": true when every stage has exactly one runner.
bool stage_check(const koukou_relay_desc& d) {
  int32_t ids[ROWS];
  const int n = player_runners(ids);
  // The first stage with no runner or with several shows the count page and fails the check.
  for (int k = 0; k < race_stage_count; ++k) {
    int count = 0;
    for (int j = 0; j < n; ++j)
      if (koukou_entry(senshu_koukou_table[ids[j]], d.krelay) == k) ++count;
    if (count != 1) {
      entry_stage_count_page(k, count);
      koukou_entry_draw(d);
      click_pause();
      return false;
    }
  }
  click_pause();
  return true;
}

// The relay's hooks of the list page.
struct relay_page {
  const koukou_relay_desc* d;
};
void relay_page_draw(const void* c) { koukou_entry_draw(*static_cast<const relay_page*>(c)->d); }
bool relay_page_confirm(const void* c) {
  // With no stages, confirming always succeeds.
  if (race_stage_count < 1) {
    click_pause();
    return true;
  }
  return stage_check(*static_cast<const relay_page*>(c)->d);
}
bool relay_page_step(const void* c, int id, int button) {
  const koukou_relay_desc& d = *static_cast<const relay_page*>(c)->d;
  senshu_koukou_rec& r = senshu_koukou_table[id];
  // Excluded third-years cannot be changed; false also ends the button checks for that row.
  if (d.third_years_out == 1 && r.grade == 3) return false;
  koukou_set_entry(r, d.krelay, entry_stage_step(koukou_entry(r, d.krelay), button));
  return true;
}
// The extra hook handles nothing, so the checks after it still run.
bool no_extra(const void*) { return false; }

}  // namespace

// Event loop whose checks go in a fixed order: quit, top bar, confirm, extra hook, course
// rectangle, header sort, row entry buttons, then name click. Once handled is set, the later
// checks are skipped for that round.
void koukou_list_page(const koukou_list_page_ops& ops) {
  ops.draw(ops.ctx);
  screen_entry_handshake();
  for (;;) {
    if (game_mode == MODE_QUIT) return;
    if (entry_top_bar_left()) return;
    if (entry_confirm_requested() && ops.confirm(ops.ctx)) return;
    bool handled = ops.extra(ops.ctx);
    if (!handled && click_in_rect(600, 0, 680, 16) == 1) {
      ops.course();
      ops.draw(ops.ctx);
      click_pause();
      handled = true;
    }
    // A header click sets the roster sort key and redraws the list in the new order.
    if (const int key = handled ? -1 : roster_detail::koukou_list_head_clicked(); key >= 0) {
      roster_sort_key = key;
      ops.draw(ops.ctx);
      click_pause();
      handled = true;
    }
    // Row k spans y = 50 + 30k to 16 pixels below it; k = 2 gives 110..126.
    for (int k = 0; k < ROWS && !handled; ++k) {
      const int y = 50 + 30 * k;
      const int id = list_row_ids[k];
      if (id < 0 || id >= SENSHU_KOUKOU_COUNT) continue;
      for (int button = 1; button <= 2 && !handled; ++button) {
        if (mouse_down_in_rect(2, y, 50, y + 16) != button) continue;
        // A refused step breaks out of the button loop without setting handled, so the name-click
        // check can still run.
        if (!ops.step(ops.ctx, id, button)) break;
        ops.draw(ops.ctx);
        click_pause();
        handled = true;
      }
    }
    for (int k = 0; k < ROWS && !handled; ++k) {
      const int y = 50 + 30 * k;
      // A click on a name opens that runner's screen and leaves the page.
      if (click_in_rect(70, y, 198, y + 16) != 1 || list_row_ids[k] < 0) continue;
      shown_senshu_koukou = list_row_ids[k];
      click_pause();
      game_screen = SCREEN_RUNNER;
      runner_screen_tab = 0;
      shown_koukou = senshu_koukou_table[shown_senshu_koukou].koukou_id;
      game_mode = MODE_RUNNING;
      return;
    }
    sleep_ms(1);
    if (!pump_or_quit()) return;
  }
}

void koukou_entry_computer_assignment(const koukou_relay_desc& d) {
  // Static array holding one key per runner in the country.
  static double keys[SENSHU_KOUKOU_COUNT];
  koukou_note_schools();
  // Passes run in order, and each fills only runners still at NOT_RUN, so an earlier pass keeps
  // its picks.
  for (int p = 0; p < d.pass_count; ++p) {
    const koukou_entry_pass& pass = d.passes[p];
    for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) keys[i] = pass_key(d, senshu_koukou_table[i], pass.distance);
    relay_rank_ids(SENSHU_KOUKOU_COUNT, keys, koukou_sort_ids, koukou_sort_keys);
    for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
      senshu_koukou_rec& r = senshu_koukou_table[koukou_sort_ids[i]];
      if (r.koukou_id < 0 || r.koukou_id >= KOUKOU_COUNT || r.grade < 1 || r.grade > 3) continue;
      if (koukou_entry(r, d.krelay) != NOT_RUN) continue;
      // koukou_counts carries over between passes. With first_count 3 and stage_count 2, a school
      // that has counted 4 runners gets c = 1, which is pass.stages[1].
      const int c = koukou_counts[r.koukou_id] - pass.first_count;
      if (c < 0 || c >= pass.stage_count) continue;
      if (takes_part(d, r.koukou_id)) koukou_set_entry(r, d.krelay, pass.stages[c]);
      // Counted even when the school does not take part, but only when c fell inside the pass's
      // range.
      ++koukou_counts[r.koukou_id];
    }
    // Pumps events between passes; a quit stops the assignment partway.
    sleep_ms(1);
    if (!pump_or_quit()) return;
  }
}

// Repeats the country-wide assignment for one school, with count taking the place of
// koukou_counts.
int koukou_entry_computer_choice(const koukou_relay_desc& d, int school, int32_t* ids, int32_t* stages) {
  int n = 0;
  for (int i = 0; i < SENSHU_KOUKOU_COUNT && n < ROWS; ++i) {
    const senshu_koukou_rec& r = senshu_koukou_table[i];
    if (r.koukou_id != school || school < 0 || r.grade < 1 || r.grade > 3) continue;
    ids[n] = i;
    stages[n++] = NOT_RUN;
  }
  // each pass ranks the school's runners as the country-wide ranking orders
  // them: by key, ties in id order
  int order[ROWS];
  double keys[ROWS];
  int count = 0;
  for (int p = 0; p < d.pass_count; ++p) {
    const koukou_entry_pass& pass = d.passes[p];
    for (int j = 0; j < n; ++j) {
      order[j] = j;
      keys[j] = pass_key(d, senshu_koukou_table[ids[j]], pass.distance);
    }
    std::stable_sort(order, order + n, [&keys](int a, int b) { return keys[a] < keys[b]; });
    for (int k = 0; k < n; ++k) {
      const int j = order[k];
      if (stages[j] != NOT_RUN) continue;
      const int c = count - pass.first_count;
      // As in the country-wide pass, the count advances only when c falls in range.
      if (c < 0 || c >= pass.stage_count) continue;
      if (takes_part(d, school)) stages[j] = pass.stages[c];
      ++count;
    }
  }
  return n;
}

void koukou_ekiden_entry(const koukou_relay_desc& d) {
  // Preparation runs once per entry screen; later calls with entry_screen_open at 1 go straight to
  // the page.
  if (entry_screen_open != 1) {
    if (d.krelay == KRELAY_EKIDENIMA) {
      koukou_rankings_update();
      // A school joins ekidenima when its national rank is under 150.
      for (int i = 0; i < KOUKOU_COUNT; ++i) koukou_table[i].in_ekidenima = koukou_table[i].meisei_rank_national < 150;
    }
    if (player_chooses() && takes_part(d, player_koukou)) banner(d);
    clear_frame();
    put_text(140, 20, d.entry_progress, color_text(), font16);
    present_frame();
    // If the course fails to load, entry_screen_open stays unset, so the next call tries again.
    if (!load_course_limited(d.course, d.count_fail, d.slope_fail, d.echo_fail, d.stages, KOUKOU_STAGE_MAX_ROWS))
      return;
    // Entries and per-school counts are reset before the computer assignment.
    for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) koukou_set_entry(senshu_koukou_table[i], d.krelay, NOT_RUN);
    std::memset(koukou_counts, 0, sizeof koukou_counts);
    sleep_ms(1);
    if (!pump_or_quit()) return;
    koukou_entry_computer_assignment(d);
    if (game_mode == MODE_QUIT) return;
    // The player's runners lose their computer picks, so the page starts with every one of them at
    // NOT_RUN.
    if (player_chooses())
      for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i)
        if (senshu_koukou_table[i].koukou_id == player_koukou && player_koukou >= 0)
          koukou_set_entry(senshu_koukou_table[i], d.krelay, NOT_RUN);
    entry_screen_open = 1;
  }
  if (!player_chooses() || !takes_part(d, player_koukou)) return;
  const relay_page page{&d};
  // The page object lives on the stack for the whole call, which the hooks rely on through ctx.
  koukou_list_page({relay_page_draw, relay_page_confirm, no_extra, course_info_ekiden, relay_page_step, &page});
}

void yosenkoukou_entry() { koukou_ekiden_entry(koukou_relay_yosenkoukou); }
void tikutaikai_entry() { koukou_ekiden_entry(koukou_relay_tikutaikai); }
void ekidenkoukou_entry() { koukou_ekiden_entry(koukou_relay_ekidenkoukou); }
void ekidenima_entry() { koukou_ekiden_entry(koukou_relay_ekidenima); }

// ---- the entry page -------------------------------------------------------------------------

void koukou_list_draw(const char* title, void (*cell)(const void*, senshu_koukou_rec&, int y), const void* ctx) {
  using namespace roster_detail;
  const int grey = color_text();
  clear_frame();
  // An empty school name is shown when player_koukou is out of range.
  const char* school = player_koukou >= 0 && player_koukou < KOUKOU_COUNT ? koukou_table[player_koukou].name : "";
  put_text_fmt(10, 550, grey, font24, "%s高校の出場選手選択画面です", school);
  entry_top_bar_draw();
  put_text(0, 30, title, grey, font16);
      put_text(150, 30, weather_label(weather_class), grey, font16);
  put_text(200, 30, wind_label(wind_class), grey, font16);
  koukou_list_heads_draw();

  int32_t ids[ROWS];
  const int n = player_runners(ids);
  // Sorts the player's runners by roster key; list_row_ids then maps each screen row to a runner
  // id for the click checks.
  for (int j = 0; j < n; ++j) {
    koukou_sort_ids[j] = ids[j];
    koukou_sort_keys[j] = koukou_roster_key(ids[j]);
  }
  sort_ids_by_keys(koukou_sort_ids, koukou_sort_keys, n);
  draw_row_bands(ROWS, 30);
  // Rows without a runner keep -1, so clicks on them are ignored.
  for (int k = 0; k < ROWS; ++k) list_row_ids[k] = -1;
  for (int i = 0; i < n; ++i) {
    const int id = koukou_sort_ids[i];
    const int y = 50 + 30 * i;
    cell(ctx, senshu_koukou_table[id], y);
    draw_koukou_row(id, y);
    list_row_ids[i] = id;
  }
}

namespace {

void relay_cell(const void* c, senshu_koukou_rec& r, int y) {
  const koukou_relay_desc& d = *static_cast<const koukou_relay_desc*>(c);
  // Excluded third-years get no entry cell.
  if (d.third_years_out == 1 && r.grade == 3) return;
  const int32_t e = koukou_entry(r, d.krelay);
  if (e == NOT_RUN)
    put_text(2, y, "不出場", color_link(), font16);
  else
    put_text_fmt(2, y, color_link(), font16, "%2d区", e + 1);
}

}  // namespace

void koukou_entry_draw(const koukou_relay_desc& d) {
  const int grey = color_text();
  // pref is -1 for an invalid school, and p stays null, which leaves the title's place name empty.
  const int pref = player_koukou >= 0 && player_koukou < KOUKOU_COUNT ? koukou_table[player_koukou].todoufuken_id : -1;
  const area_rec* p = pref >= 0 && pref < TODOUFUKEN_COUNT ? &todoufuken_table[pref] : nullptr;
  char title[64];
  switch (d.krelay) {
    case KRELAY_YOSENKOUKOU: std::snprintf(title, sizeof title, "%s予選", p ? p->name : ""); break;
    case KRELAY_TIKUTAIKAI:
      std::snprintf(title, sizeof title, "%s大会",
                    p && p->tiku_id >= 0 && p->tiku_id < TIKU_COUNT ? tiku_table[p->tiku_id].name : "");
      break;
    case KRELAY_EKIDENKOUKOU: std::snprintf(title, sizeof title, "全国高校"); break;
    default: std::snprintf(title, sizeof title, "居間駅伝"); break;
  }
  koukou_list_draw(title, relay_cell, &d);
  put_text(10, 660, "※「不出場」を左右クリックで区間選択", grey, font16);
  int32_t ids[ROWS];
  const int n = player_runners(ids);
  for (int k = 0; k < d.stages; ++k) {
    // Five stages per line: stage k = 7 is drawn at x 410 on the y = 740 line.
    const int x = 10 + 200 * (k % 5), y = k < 5 ? 700 : 740;
    put_text_fmt(x, y, grey, font16, "%d区", k + 1);
    int found = 0;
    for (int j = 0; j < n; ++j) {
      senshu_koukou_rec& r = senshu_koukou_table[ids[j]];
      if (koukou_entry(r, d.krelay) != k) continue;
      // The first runner on a stage is named; each further one covers that name with a black box
      // and a multiple-selection label.
      if (found++ == 0) {
        put_text_fmt(x + 40, y, grey, font16, "%s(%d)", r.name, r.grade);
      } else {
        paint_rect(x + 40, y, x + 235, y + 16, pack_color(0, 0, 0), 1);
        put_text(x + 40, y, "複数選択中", grey, font16);
      }
    }
  }
  present_frame();
}

// Each wrapper draws the page of its own relay.
void yosenkoukou_entry_draw() { koukou_entry_draw(koukou_relay_yosenkoukou); }
void tikutaikai_entry_draw() { koukou_entry_draw(koukou_relay_tikutaikai); }
void ekidenkoukou_entry_draw() { koukou_entry_draw(koukou_relay_ekidenkoukou); }
void ekidenima_entry_draw() { koukou_entry_draw(koukou_relay_ekidenima); }
