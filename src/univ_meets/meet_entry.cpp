// Entry routines of the university meets and the November qualifier: the
// computer universities' entrants, the player's entry list (the relays' list
// with the meet's entry column, footer and flip) and the confirmation.
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "kit/kit.h"
#include "race/entry_internal.h"
#include "race/race.h"
#include "univ_meets/meets.h"
#include "univ_meets/meets_internal.h"
#include "world/world.h"

using univ_meets_detail::grade_ok;
using univ_meets_detail::is_qualifier;

namespace {

// The entered and not-entered values of the meet's entry field.
int32_t entered_value(const univ_meet_desc& m) { return is_qualifier(m) ? 0 : 1; }
// For track meets the runner's flag holds 1 when entered and 0 when not; for qualifiers the relay
// entry holds 0 when entered and NOT_RUN when not, so every comparison below goes through these
// two helpers rather than fixed numbers.
int32_t not_entered_value(const univ_meet_desc& m) { return is_qualifier(m) ? NOT_RUN : 0; }

// Reads the entry of either kind; a free slot reads as 0 for track meets, while a qualifier's
// value comes straight from relay_entry with no grade check.
int32_t entry_value(const univ_meet_desc& m, const senshu_univ_rec& r) {
  if (is_qualifier(m)) return relay_entry(r, m.race_kind);
  return grade_ok(r) ? r.*m.flag : 0;
}
// A free slot is never written.
void set_entry_value(const univ_meet_desc& m, senshu_univ_rec& r, int32_t v) {
  if (!grade_ok(r)) return;
  if (is_qualifier(m))
    relay_set_entry(r, m.race_kind, v);
  else
    r.*m.flag = v;
}

// only_univ below 0 writes every runner, otherwise only that university's runners; free slots are
// skipped by set_entry_value.
void set_all(const univ_meet_desc& m, int only_univ, int32_t v) {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    if (only_univ < 0 || r.univ_id == only_univ) set_entry_value(m, r, v);
  }
}

// Counts the player's runners holding the entered value; confirm compares this to team_size, and
// the fee race charges it as the cost.
int player_count(const univ_meet_desc& m) {
  int n = 0;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    if (r.univ_id == player_univ && grade_ok(r) && entry_value(m, r) == entered_value(m)) ++n;
  }
  return n;
}

bool player_valid() { return player_univ >= 0 && player_univ < UNIV_COUNT; }
// Either flag makes the player's university run like a computer one: univ_meet_entry skips the
// list, and course_entry_prepare keeps its automatic team.
bool unattended() { return vacation_active == 1 || game_flags[GF_NO_UNIV_COACHING] == 1; }
// A meet without a seed field never seeds; a seeded player skips both the opening panel and the
// list.
bool player_seeded(const univ_meet_desc& m) {
  return m.seed != nullptr && player_valid() && univ_table[player_univ].*m.seed == 1;
}

// ---- the list's member parts ------------------------------------------------------------

void draw_title(const void* ctx) {
  // Qualifiers print their format with the game year plus list_year_offset, so the January road
  // race, with offset 1, shows the following year; track meets pick the title of today's meet day.
  const univ_meet_desc& m = *static_cast<const univ_meet_desc*>(ctx);
  if (is_qualifier(m))
    put_text_fmt(0, 30, color_text(), font16, m.list_title, game_year + m.list_year_offset);
  else
    put_text(0, 30, m.titles[meet_day_of(m)], color_text(), font16);
}

void draw_entry(const void* ctx, int id, int y) {
  const univ_meet_desc& m = *static_cast<const univ_meet_desc*>(ctx);
  // Any value other than the not-entered one shows as entered.
  const bool in = entry_value(m, senshu_univ_table[id]) != not_entered_value(m);
  put_text(2, y, in ? "出場" : "不出場", color_link(), font16);
}

void draw_footer(const void* ctx) {
  const univ_meet_desc& m = *static_cast<const univ_meet_desc*>(ctx);
  const int g = color_text();
  put_text_fmt(10, 670, g, font16, "%d人選択済", player_count(m));
  if (!m.footer_names) return;
  // the entrants in the list's order, five a line; from the 16th on they would
  // fall beyond the right edge
  int n = 0;
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) {
    const senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
    if (r.univ_id != player_univ || !grade_ok(r) || entry_value(m, r) != entered_value(m)) continue;
    const int line = n / 5 < 2 ? n / 5 : 2;
    const int x = 50 + 200 * (n - 5 * line);
    if (x < 1024) put_text_fmt(x, 700 + 25 * line, g, font16, "%s(%d)", r.name, r.grade);
    ++n;
  }
}

// Left: value + 1, above the entered value back to the other; right the other way.
void flip(const void* ctx, int id, int button) {
  const univ_meet_desc& m = *static_cast<const univ_meet_desc*>(ctx);
  senshu_univ_rec& r = senshu_univ_table[id];
  // The two values are adjacent, so lo and hi span them. For a track meet lo = 0 and hi = 1: a
  // left press on 1 makes 2, which wraps back to 0.
  const int32_t lo = not_entered_value(m) < entered_value(m) ? not_entered_value(m) : entered_value(m);
  const int32_t hi = lo + 1;
  int32_t v = entry_value(m, r);
  if (button == 1) {
    v += 1;
    if (v > hi) v = lo;
  } else {
    v -= 1;
    if (v < lo) v = hi;
  }
  set_entry_value(m, r, v);
}

entry_list_member member_of(const univ_meet_desc& m) {
  // The member is rebuilt around the descriptor's address, so each callback above gets the same
  // meet back through ctx.
  return {&m, 435, nullptr, true, draw_title, draw_entry, draw_footer, flip};
}

void redraw(const univ_meet_desc& m) {
  entry_list_draw(member_of(m));
  click_pause();
}

// ---- the computer's entrants ---------------------------------------------------------------

int days_since(const int32_t (&date)[3]) {
  // Approximates days with 365-day years and 30-day months; a date two months and three days back
  // gives 63.
  return (game_year - date[0]) * 365 + (game_month - date[1]) * 30 + (game_day - date[2]);
}

bool auto_rule(const univ_meet_desc& m, meet_day day, const senshu_univ_rec& r) {
  if (!grade_ok(r) || r.injured == 1 || r.fatigue > m.auto_fatigue[day]) return false;
  // On the league day only runners whose training target equals auto_target qualify, whatever
  // their record dates.
  if (day == MEET_DAY_LEAGUE) return r.training_target == m.auto_target;
  // With latest-first set, a runner is entered only when no other track's latest race is older
  // than this track's, so the distance run longest ago gets the entry.
  if (day == MEET_DAY_OTHER && m.auto_latest_first == 1) {
    const int own = days_since(r.record_dates[3 + m.track]);
    for (int t = 0; t < 3; ++t)
      if (t != m.track && own < days_since(r.record_dates[3 + t])) return false;
  }
  return true;
}

void meet_prepare(const univ_meet_desc& m) {
  const meet_day day = meet_day_of(m);
  // Every entry is cleared first, then each runner passing auto_rule is entered, the player's
  // included. Each computer university pays 1 per entrant here, while the player pays later
  // through entry_fee_confirmation.
  set_all(m, -1, 0);
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    if (!auto_rule(m, day, r)) continue;
    r.*m.flag = 1;
    if (r.univ_id != player_univ && r.univ_id >= 0 && r.univ_id < UNIV_COUNT) univ_table[r.univ_id].funds -= 1;
  }
  // If the player's university has less than 1 in funds, it loses all its automatic entries.
  if (player_valid() && univ_table[player_univ].funds < 1) set_all(m, player_univ, 0);
}

// The entries on a predicted time: every runner ranked, each university
// taking its fastest (a team) or its rested first- to third-years (the fee race).
void course_entry_prepare(const univ_meet_desc& m) {
  // Everyone starts as not running, so only the runners picked below end up entered.
  set_all(m, -1, NOT_RUN);
  static double keys[SENSHU_UNIV_COUNT];
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) keys[i] = meet_entry_predicted_key(m, senshu_univ_table[i]);
  relay_rank_ids(SENSHU_UNIV_COUNT, keys, univ_sort_ids, univ_sort_keys);
  static int given[UNIV_COUNT];
  for (int u = 0; u < UNIV_COUNT; ++u) {
    // Seeded universities are marked out of the race and get no team entrants; a meet without an
    // in_race field lets every university take part.
    if (m.in_race) univ_table[u].*m.in_race = (m.seed && univ_table[u].*m.seed == 1) ? 0 : 1;
    given[u] = 0;
  }
  // one walk of the ranking serves every university
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) {
    senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
    const int u = r.univ_id;
    if (!grade_ok(r) || u < 0 || u >= UNIV_COUNT) continue;
    // Team mode takes each university's first team_size runners in the ranking. The fee race takes
    // up to auto_max uninjured first- to third-years within the fatigue limit and charges each
    // computer university 1 per runner.
    if (m.team_size > 0) {
      if ((m.in_race && univ_table[u].*m.in_race != 1) || given[u] >= m.team_size) continue;
    } else {
      if (given[u] >= m.auto_max || r.grade > 3 || r.injured == 1 || r.fatigue > m.auto_fatigue[MEET_DAY_OTHER])
        continue;
      if (u != player_univ) univ_table[u].funds -= 1;
    }
    set_entry_value(m, r, 0);
    ++given[u];
  }
  if (!player_valid()) return;
  // In team mode the player's automatic team stays only when unattended, and otherwise the player
  // picks. In the fee race the team is dropped when funds are below 1.
  if (m.team_size > 0 ? !unattended() : univ_table[player_univ].funds < 1) set_all(m, player_univ, NOT_RUN);
}

void opening_panel(const univ_meet_desc& m) { entry_opening_panel(m.panel_titles[meet_day_of(m)]); }

// The confirmation: true when the entry is final.
bool confirm(const univ_meet_desc& m) {
  const int count = player_count(m);
  // Team races accept exactly team_size entrants and show the current count on refusal. Any
  // refusal repaints the list so the entry loop goes on.
  if (m.team_size > 0) {
    if (count == m.team_size) {
      wait_ms(200);
      return true;
    }
    clear_frame();
    put_text(200, 200, m.count_refusal, color_text(), font16);
    put_text_fmt(200, 300, color_text(), font16, "現在%d名の選手が選択されています", count);
    put_text(200, 400, "Hit Any Key", color_text(), font16);
    present_frame();
    wait_for_press();
    redraw(m);
    return false;
  }
  if (entry_fee_confirmation(count, m.fee_refusal)) return true;
  redraw(m);
  return false;
}

}  // namespace

double meet_entry_predicted_key(const univ_meet_desc& m, const senshu_univ_rec& r) {
  // Same formula as meet_time_of without the penalty fraction; an injured runner gets
  // NO_RACE_TIME_F instead of a time. The spurt coefficient is negative, so more spurt lowers the
  // key.
  if (r.injured == 1) return NO_RACE_TIME_F;
  const double d = m.curve_d;
  double t = distance_base_time(d) + r.curve_a * d * d + r.curve_b * d;
  if (m.predict_tenacity) t += (99 - r.tenacity) * 1.8665819387755103;
  return t + r.spurt * (-0.32653061224489793);
}

bool entry_fee_confirmation(int count, const char* refusal_fmt) {
  int32_t& funds = univ_table[player_univ].funds;
  // An empty entry costs nothing and is always accepted: with funds below 0 the
  // meet could otherwise never be left.
  if (count == 0 || funds >= count) {
    // For example, funds of 5 with 3 entrants leave 2; funds of 2 with 3 entrants are refused, and
    // refusal_fmt shows both numbers.
    funds -= count;
    wait_ms(200);
    return true;
  }
  clear_frame();
  put_text(200, 200, "資金残高不足です。", color_text(), font16);
  put_text_fmt(200, 300, color_text(), font16, refusal_fmt, funds, count);
  put_text(200, 400, "Hit Any Key", color_text(), font16);
  present_frame();
  wait_for_press();
  return false;
}

void univ_meet_entry(const univ_meet_desc& m) {
  const bool qual = is_qualifier(m);
  // Preparation runs once per opening of the screen. If the road course fails to load,
  // entry_screen_open stays 0 and the next call tries again.
  if (entry_screen_open == 0) {
    if (!unattended() && !player_seeded(m)) opening_panel(m);
    if (m.road_stem && !road_course_load(m.road_stem)) return;
    if (qual)
      course_entry_prepare(m);
    else
      meet_prepare(m);
    entry_screen_open = 1;
  }
  // Unattended, invalid or seeded players keep the prepared entries without seeing the list.
  if (unattended() || !player_valid() || player_seeded(m)) return;

  const entry_list_member list = member_of(m);
  entry_list_draw(list);
  screen_entry_handshake();
  for (;;) {
    if (game_mode == MODE_QUIT) return;
    if (entry_top_bar_left()) return;
    const bool confirm_pressed = entry_confirm_requested();
    if (game_mode == MODE_WINDOW_GONE) return;
    if (confirm_pressed && confirm(m)) return;
    // The two top-left areas enter or withdraw all of the player's runners, and the area at x
    // 600–680 shows the meet's course page; each action is followed by a repaint.
    if (click_in_rect(0, 17, 60, 29) == 1) {
      set_all(m, player_univ, entered_value(m));
      redraw(m);
    } else if (click_in_rect(70, 17, 130, 29) == 1) {
      set_all(m, player_univ, not_entered_value(m));
      redraw(m);
    } else if (click_in_rect(600, 0, 680, 16) == 1) {
      m.course_page();
      redraw(m);
    } else if (entry_list_controls(list) == ENTRY_CONTROL_LEFT) {
      return;
    }
    // The loop also ends, with entries as they stand, whenever screen_idle returns false.
    if (!screen_idle()) return;
  }
}

// Each meet's entry and draw routines only bind its descriptor.
void univ_5000m_entry() { univ_meet_entry(meet_5000); }
void univ_10000m_entry() { univ_meet_entry(meet_10000); }
void univ_half_entry() { univ_meet_entry(meet_half); }
void yosen11_entry() { univ_meet_entry(meet_yosen11); }
void yosen01_entry() { univ_meet_entry(entry_yosen01); }
void half03_entry() { univ_meet_entry(entry_half03); }

void univ_5000m_entry_draw() { entry_list_draw(member_of(meet_5000)); }
void univ_10000m_entry_draw() { entry_list_draw(member_of(meet_10000)); }
void univ_half_entry_draw() { entry_list_draw(member_of(meet_half)); }
void yosen11_entry_draw() { entry_list_draw(member_of(meet_yosen11)); }
void yosen01_entry_draw() { entry_list_draw(member_of(entry_yosen01)); }
void half03_entry_draw() { entry_list_draw(member_of(entry_half03)); }
