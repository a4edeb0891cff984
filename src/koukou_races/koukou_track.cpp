// The high-school track meets (1500 m, 5000 m, 10000 m): one family by
// distance. Every rested, healthy runner of the country is entered, the player
// may change his school's entrants; the race is one national order from a
// closed formula; bests, the all-time top ten and the school and area records
// follow; on the all-schools days fame, the coach log and the chronicles.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/input.h"
#include "frame/settings.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_races/koukou_track.h"
#include "race_view/race_view.h"
#include "race/race.h"
#include "world/time_model.h"
#include "world/world.h"

// Ids of up to 15 runners of the player's school who set a personal best at this meet, with -1 in
// the unused slots. Each koukou_track_compute resets it, and the result page's ※PB mark reads it.
int32_t meet_pb_ids[15];

// 5000 m: the all-schools day is month 8, day 5. best_row 0 picks the record_dates row for a new
// best, and each entrant gains 10 fatigue.
const koukou_track_desc koukou_track_5000 = {
    .distance = 5000.0,
    .entry = &senshu_koukou_rec::entry_5000,
    .best = &senshu_koukou_rec::best_5000,
    .best_row = 0,
    .zentai_month = 8,
    .zentai_day = 5,
    .zentai_place = &senshu_koukou_rec::zentai_5000_place,
    .zentai_time = &senshu_koukou_rec::zentai_5000_time,
    .fatigue = 10,
    .track = KTRACK_5000,
    .log_zentai = "高校 全体5000m %d位 %3d分%02d秒 (%s %s)",
    .log_meet = "5000m記録会 %d位 %3d分%02d秒 (%s %s)",
    .fame_path = "data/meisei/zentai5000.txt",
    .fame_fail = "data/meisei/zentai5000.txtの読み込みに失敗",
    .head = "高校 全体5000m  (%s %s)",
    .banner_zentai = "高校　全体5000m",
    .banner_meet = "高校　5000m記録会",
    .title_zentai = "全体5000m",
    .title_meet = "5000m記録会",
    .course = course_info_track5000,
};
// 1500 m: the all-schools day is month 7, day 25; best_row is 1, and each entrant gains 5 fatigue.
const koukou_track_desc koukou_track_1500 = {
    .distance = 1500.0,
    .entry = &senshu_koukou_rec::entry_1500,
    .best = &senshu_koukou_rec::best_1500,
    .best_row = 1,
    .zentai_month = 7,
    .zentai_day = 25,
    .zentai_place = &senshu_koukou_rec::zentai_1500_place,
    .zentai_time = &senshu_koukou_rec::zentai_1500_time,
    .fatigue = 5,
    .track = KTRACK_1500,
    .log_zentai = "高校 全体1500m %d位 %3d分%02d秒 (%s %s)",
    .log_meet = "1500m記録会 %d位 %3d分%02d秒 (%s %s)",
    .fame_path = "data/meisei/zentai1500.txt",
    .fame_fail = "data/meisei/zentai1500.txtの読み込みに失敗",
    .head = "高校 全体1500m  (%s %s)",
    .banner_zentai = "高校　全体1500m",
    .banner_meet = "高校　1500m記録会",
    .title_zentai = "全体1500m",
    .title_meet = "1500m記録会",
    .course = course_info_track1500,
};
// 10000 m: a zentai_month of 0 means this distance never has an all-schools day. The code reads
// its null zentai members and empty strings only on such a day, which never comes.
const koukou_track_desc koukou_track_10000 = {
    .distance = 10000.0,
    .entry = &senshu_koukou_rec::entry_10000,
    .best = &senshu_koukou_rec::best_10000,
    .best_row = 2,
    .zentai_month = 0,
    .zentai_day = 0,
    .zentai_place = nullptr,
    .zentai_time = nullptr,
    .fatigue = 15,
    .track = KTRACK_10000,
    .log_zentai = "",
    .log_meet = "10000m記録会 %d位 %3d分%02d秒 (%s %s)",
    .fame_path = "",
    .fame_fail = "",
    .head = "",
    .banner_zentai = "",
    .banner_meet = "高校　10000m記録会",
    .title_zentai = "",
    .title_meet = "10000m記録会",
    .course = course_info_track10000,
};

namespace {

// A runner is entered only when the distance's entry flag is exactly 1.
bool entered(const koukou_track_desc& t, const senshu_koukou_rec& r) { return r.*t.entry == 1; }

// Floors a settings divisor at 1, so a setting of 0 or below divides by 1.
int32_t factor_divisor(int32_t b) { return b >= 1 ? b : 1; }

// Gives an empty name for an id outside the school table, such as -1.
const char* school_name(int id) { return id >= 0 && id < KOUKOU_COUNT ? koukou_table[id].name : ""; }

// A track record slot (school or area) when the time beats it.
template <class Rec>
bool beat(Rec& rec, const senshu_koukou_rec& r, double t) {
  // Returns whether the time took the record, as relay_record_beat reports it.
  return relay_record_beat(rec, t, r.name, r.grade);
}

// The school lines of the all-schools day: its runners among the first 100.
void school_block(const koukou_track_desc& t, int school, std::vector<nenpyou_line>& out) {
  // Builds one school's chronicle block. It starts with a header carrying year, weather and wind,
  // then adds a line for each of the school's entrants among the first 100 national places. Times
  // are cut to whole seconds, so 905.7 s shows as 15分05秒. A fallback line is added if there are
  // none, and the block ends with a blank line.
  out.push_back(relay_line(game_year, t.head, weather_label(weather_class), wind_label(wind_class)));
  bool any = false;
  for (int p = 0; p < 100 && p < SENSHU_KOUKOU_COUNT; ++p) {
    senshu_koukou_rec& r = senshu_koukou_table[koukou_sort_ids[p]];
    if (r.koukou_id != school || !entered(t, r) || r.grade < 1 || r.grade > 3) continue;
    if ((r.*t.zentai_place)[r.grade - 1] < 0) continue;
    const int32_t s = trunc_i32((r.*t.zentai_time)[r.grade - 1]);
    out.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%d位 %s高校 %s(%d) %d分%02d秒", p + 1, school_name(school), r.name,
                             r.grade, s / 60, s % 60));
    any = true;
  }
  if (!any) out.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%s高校は100位以内なし", school_name(school)));
  out.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
}

// The fame table of the all-schools day, read before anything is written.
int32_t g_fame[KOUKOU_COUNT];

// Fame, coach log and chronicles of the all-schools day; false when the program must end.
bool all_schools_day(const koukou_track_desc& t) {
  const int32_t* fame = g_fame;
  // only entrants hold a place: a runner past the entrants gets nothing
  for (int p = 0; p < KOUKOU_COUNT; ++p) {
    senshu_koukou_rec& r = senshu_koukou_table[koukou_sort_ids[p]];
    if (!entered(t, r) || r.koukou_id < 0 || r.koukou_id >= KOUKOU_COUNT) break;
    add_fame(koukou_table[r.koukou_id].meisei, fame[p]);
  }
  return relay_chronicle_blocks(player_koukou, KOUKOU_COUNT, "data/kako/nenpyou_koukou%d.dat",
                                [&t](int s, std::vector<nenpyou_line>& out) { school_block(t, s, out); });
}

}  // namespace

// Only a distance with a nonzero zentai_month has an all-schools day, and only on that month and
// day.
bool koukou_track_all_schools_day(const koukou_track_desc& t) {
  return t.zentai_month != 0 && game_month == t.zentai_month && game_day == t.zentai_day;
}

// Times every entrant from a closed formula and ranks all runners. It then writes places,
// all-schools-day results, the all-time top ten, and the school, prefecture and region records.
void koukou_track_compute(const koukou_track_desc& t) {
  const double d = t.distance;
  const bool zentai = koukou_track_all_schools_day(t);
  // Each entrant's time, his fatigue and his personal best in one pass in id
  // order (a best draws its stability, in id order); the keys of the national
  // order: entrants by time, then everyone else, ties by id.
  static double keys[SENSHU_KOUKOU_COUNT];
  int pbs = 0;
  for (int32_t& id : meet_pb_ids) id = -1;
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    senshu_koukou_rec& r = senshu_koukou_table[i];
    if (!entered(t, r)) {
      keys[i] = NO_RACE_TIME_F;
      continue;
    }
    // T0 is the corrected time over the distance; T, recomputed from base_speed, equals it.
    const double T0 = koukou_time_correct(r.curve_a * d * d + r.curve_b * d, d);
    r.base_speed = d / T0;
    const double T = d / r.base_speed;
    // G is the fractional slowdown from condition, fatigue, injury (a flat 0.2), wind and heat.
    // With both setting pairs at 1, condition 90, no fatigue, wind class 2 and wind_res 80, G =
    // 0.003 + 0.008 = 0.011, so T = 900 s becomes 909.9 s.
    double G = (100 - r.condition) * 0.0003 * bl_settei[BL_CONDITION_A] / factor_divisor(bl_settei[BL_CONDITION_B]) +
               (r.fatigue * 0.0003 * bl_settei[BL_FATIGUE_A] / factor_divisor(bl_settei[BL_FATIGUE_B]) +
                (r.injured == 1 ? 0.2 : 0.0));
    switch (wind_class) {
      case 1: G += (100 - r.wind_res) * 0.00005; break;
      case 2: G += (100 - r.wind_res) * 0.00015 + 0.005; break;
      case 3: G += (100 - r.wind_res) * 0.0003 + 0.015; break;
      case 4: G += (100 - r.wind_res) * 0.0005 + 0.03; break;
      default: break;
    }
    switch (weather_class) {  // 極寒 adds nothing on the track
      case 1: G += (100 - r.heat_res) * 0.00005; break;
      case 2: G += (100 - r.heat_res) * 0.00015 + 0.005; break;
      case 3: G += (100 - r.heat_res) * 0.0003 + 0.015; break;
      default: break;
    }
    r.meet_time = T * G + T;
    keys[i] = r.meet_time;
    // Fatigue is added after the time is set, so this meet's load slows only later runs.
    r.fatigue += t.fatigue;
    // Only a strictly faster time counts as a new best; an equal time changes nothing.
    if (!(r.*t.best > r.meet_time)) continue;
    r.*t.best = r.meet_time;
    r.record_dates[t.best_row][0] = game_year;
    r.record_dates[t.best_row][1] = game_month;
    r.record_dates[t.best_row][2] = game_day;
    // Stability rises by 3 plus a random amount, capped at 99.
    r.stability = std::min(99, r.stability + 3 + rand_upto(3));
    // Once 15 personal bests of the player's school are stored, any further ones go unmarked.
    if (r.koukou_id == player_koukou && pbs < 15) meet_pb_ids[pbs++] = i;
  }
  relay_rank_ids(SENSHU_KOUKOU_COUNT, keys, koukou_sort_ids, koukou_sort_keys);
  // In national order: places; for the entrants (they come first) the all-time
  // top ten, the school records and the prefectures' and regions' records, each
  // list taking the entrants in this order.
  koukou_track_top10 top = rekidai_koukou_track(rekidai_koukou, t.track);
  // Turns false at the first non-entrant and stays false, so the record lists see only the leading
  // block of entrants. Places are still written for everyone.
  bool entrants = true;
  for (int p = 0; p < SENSHU_KOUKOU_COUNT; ++p) {
    senshu_koukou_rec& r = senshu_koukou_table[koukou_sort_ids[p]];
    const bool in = entered(t, r);
    // On the all-schools day, an entrant of grade 1 to 3 keeps his time and place for that school
    // year.
    if (zentai && in && r.grade >= 1 && r.grade <= 3) {
      (r.*t.zentai_time)[r.grade - 1] = r.meet_time;
      (r.*t.zentai_place)[r.grade - 1] = p;
    }
    r.meet_place = p;
    entrants = entrants && in;
    if (!entrants) continue;
    // Every entrant is offered to the top ten, even one without a valid school, whose school name
    // is then empty.
    relay_top10_insert(top.time, top.year, top.month, top.day, top.runner, top.school, top.grade, r.meet_time, r.grade,
                       r.name, school_name(r.koukou_id));
    if (r.koukou_id < 0 || r.koukou_id >= KOUKOU_COUNT) continue;
    beat(koukou_table[r.koukou_id].team_records[t.track], r, r.meet_time);
    const int pref = koukou_table[r.koukou_id].todoufuken_id;
    if (pref < 0 || pref >= TODOUFUKEN_COUNT) continue;
    area_track_record& a = todoufuken_table[pref].track_records[t.track];
    // An area record also keeps the school's name when the runner takes it.
    if (beat(a, r, r.meet_time)) std::memcpy(a.school, school_name(r.koukou_id), NAME_LEN);
    const int region = todoufuken_table[pref].tiku_id;
    if (region < 0 || region >= TIKU_COUNT) continue;
    area_track_record& b = tiku_table[region].track_records[t.track];
    if (beat(b, r, r.meet_time)) std::memcpy(b.school, school_name(r.koukou_id), NAME_LEN);
  }
}

// The entrants of the meet in national order, from their places: the page's
// own order (the shared sort scratch is refilled by other pages, such as the
// entry list, between the race and a later look at its result). -1 ends it.
static int32_t g_result_order[SENSHU_KOUKOU_COUNT + 1];

// Inverts meet_place. Entrants hold places 0 to count−1 ahead of everyone else, so the list is
// dense. The -1 after it, or the extra slot at the end, stops any reader.
static void result_order(const koukou_track_desc& t) {
  std::fill(g_result_order, g_result_order + SENSHU_KOUKOU_COUNT + 1, -1);
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    const senshu_koukou_rec& r = senshu_koukou_table[i];
    if (entered(t, r) && r.meet_place >= 0 && r.meet_place < SENSHU_KOUKOU_COUNT) g_result_order[r.meet_place] = i;
  }
}

// Page one shows the first eight places. Page two shows the player's school, the first 20 in the
// left column and the rest at x 600; the 23rd sits at y 80 + 24·2 = 128.
void koukou_track_result_draw(const koukou_track_desc& t) {
  const int grey = color_text();
  const bool zentai = koukou_track_all_schools_day(t);
  result_order(t);
  clear_frame();
  put_text(890, 0, "イベント終了＞＞", color_link(), font16);
  put_text(0, 30, zentai ? t.title_zentai : t.title_meet, grey, font16);
  put_text(150, 30, weather_label(weather_class), grey, font16);
  put_text(200, 30, wind_label(wind_class), grey, font16);
  if (game_flags[GF_RESULT_PAGE2] == 0) {
    for (int p = 0; p < 8 && g_result_order[p] >= 0; ++p) {
      senshu_koukou_rec& r = senshu_koukou_table[g_result_order[p]];
      const int y = 80 + 40 * p;
      const int32_t s = trunc_i32(r.meet_time);
      put_text_fmt(10, y, grey, font24, "%2d位", p + 1);
      put_text_fmt(100, y, grey, font24, "%s(%d) %s", r.name, r.grade, school_name(r.koukou_id));
      put_text_fmt(500, y, grey, font24, "%02d分%02d秒", s / 60, s % 60);
    }
  } else {
    put_text_fmt(100, 50, grey, font16, "あなたの高校　%sの選手の結果", school_name(player_koukou));
    int k = 0;
    for (int p = 0; g_result_order[p] >= 0; ++p) {
      senshu_koukou_rec& r = senshu_koukou_table[g_result_order[p]];
      if (r.koukou_id != player_koukou) continue;
      const int x = k < 20 ? 100 : 600, y = 80 + 24 * (k < 20 ? k : k - 20);
      const int32_t s = trunc_i32(r.meet_time);
      put_text_fmt(x, y, grey, font16, "%4d位", r.meet_place + 1);
      put_text_fmt(x + 70, y, grey, font16, "%s(%d)", r.name, r.grade);
      put_text_fmt(x + 200, y, grey, font16, "%02d分%02d秒", s / 60, s % 60);
      if (std::find(meet_pb_ids, meet_pb_ids + 15, g_result_order[p]) != meet_pb_ids + 15)
        put_text(x + 280, y, "※PB", grey, font16);
      ++k;
    }
  }
  if (zentai) put_text(10, 731, "全体上位100名の所属高校には名声ポイントが与えられます(1位100、2位99…100位1)", grey, font16);
  put_text(100, 751, "↑↓で全体上位表示とあなたの高校の結果表示を切替", grey, font16);
  present_frame();
}

// Computes once per event. On the all-schools day it first reads the fame table; it then times the
// meet and logs each entrant of the player's school, or every entrant when chronology_all_runners
// is 1. On the all-schools day it then builds the chronicles. A failed read or write returns
// before event_computed is set. Afterwards, unless on holiday or quitting, it shows the result
// until the link or Enter is used.
void koukou_track_race(const koukou_track_desc& t) {
  if (event_computed != 1) {
    std::memset(g_fame, 0, sizeof g_fame);
    // A failed read skips the event before any runner is timed.
    if (koukou_track_all_schools_day(t) && !read_number_table(t.fame_path, g_fame, KOUKOU_COUNT)) {
      relay_message_and_skip(t.fame_fail);
      return;
    }
    clear_frame();
    put_text(240, 372, "走り込み中です…", color_text(), font16);
    present_frame();
    koukou_track_compute(t);
    relay_write_failures_clear();
    int c = 0;
    for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
      senshu_koukou_rec& r = senshu_koukou_table[i];
      if (!entered(t, r) || !(chronology_all_runners == 1 || r.koukou_id == player_koukou)) continue;
      const int32_t s = trunc_i32(r.meet_time);
      char result[200], path[64];
      std::snprintf(result, sizeof result, koukou_track_all_schools_day(t) ? t.log_zentai : t.log_meet, r.meet_place + 1,
                    s / 60, s % 60, weather_label(weather_class), wind_label(wind_class));
      std::snprintf(path, sizeof path, "data/tenki/n_s_koukou%d.dat", i);
      // c, the number of logs written so far, goes to relay_runner_log. A false return ends the
      // event with event_computed unset.
      if (!relay_runner_log(path, result, c, "***********************************************")) return;
      ++c;
    }
    if (koukou_track_all_schools_day(t) && !all_schools_day(t)) return;
    event_computed = 1;
    // a failed log write is shown to a player who is there (a page would stop the holiday)
    if (vacation_active != 1) relay_report_write_failure();
  }
  if (vacation_active == 1 || game_mode == MODE_QUIT) return;
  koukou_track_result_draw(t);
  screen_entry_handshake();
  for (;;) {
    koukou_track_result_draw(t);
    if (game_mode == MODE_QUIT) return;
    // The イベント終了 link in the top right ends the page.
    if (click_in_rect(890, 0, 1023, 16) == 1) {
      click_pause();
      return;
    }
    if (!inactive_guard()) {
      if (key_state(DIK_RETURN) == 1) {
        if (!wait_key_release(DIK_RETURN)) return;
        click_pause();
        return;
      }
      // Up and Down both flip the page: 0 goes to 1 and 1 goes to 0.
      if (key_pressed(DIK_UP) == 1) game_flags[GF_RESULT_PAGE2] = game_flags[GF_RESULT_PAGE2] <= 0 ? 1 : 0;
      if (key_pressed(DIK_DOWN) == 1) game_flags[GF_RESULT_PAGE2] = game_flags[GF_RESULT_PAGE2] >= 1 ? 0 : 1;
    }
    sleep_ms(1);
    if (!pump_or_quit()) return;
  }
}

// ---- entry ------------------------------------------------------------------------------------

namespace {

// Carries the description to the list page's callbacks through their const void* argument.
struct track_page {
  const koukou_track_desc* t;
};

// A row's cell shows 出場 when the runner is entered, else 不出場.
void track_cell(const void* c, senshu_koukou_rec& r, int y) {
  const koukou_track_desc& t = *static_cast<const koukou_track_desc*>(c);
  put_text(2, y, entered(t, r) ? "出場" : "不出場", color_link(), font16);
}

void track_page_draw(const void* c) { koukou_track_entry_draw(*static_cast<const track_page*>(c)->t); }
bool track_page_confirm(const void*) {
  click_pause();
  return true;
}
// Flips the entry of runner id for this distance and always returns true.
bool track_page_step(const void* c, int id, int) {
  const koukou_track_desc& t = *static_cast<const track_page*>(c)->t;
  senshu_koukou_rec& r = senshu_koukou_table[id];
  r.*t.entry = r.*t.entry == 1 ? 0 : 1;  // either button flips it
  return true;
}
// "全て出場" and "全て不出場": every runner of the player's school.
bool track_page_extra(const void* c) {
  const koukou_track_desc& t = *static_cast<const track_page*>(c)->t;
  // flag stays -1 when neither link was hit, and the function then returns false.
  int flag = -1;
  if (click_in_rect(0, 17, 60, 29) == 1)
    flag = 1;
  else if (click_in_rect(70, 17, 130, 29) == 1)
    flag = 0;
  if (flag < 0) return false;
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i)
    if (senshu_koukou_table[i].koukou_id == player_koukou && player_koukou >= 0) senshu_koukou_table[i].*t.entry = flag;
  koukou_track_entry_draw(t);
  click_pause();
  return true;
}

}  // namespace

// Draws the shared list with the entry cell and the two all-or-none links. It also shows how many
// of the 15 list rows on screen are entered, skipping rows of -1.
void koukou_track_entry_draw(const koukou_track_desc& t) {
  koukou_list_draw(koukou_track_all_schools_day(t) ? t.title_zentai : t.title_meet, track_cell, &t);
  put_text(0, 17, "全て出場", color_link(), font12);
  put_text(70, 17, "全て不出場", color_link(), font12);
  int chosen = 0;
  for (int k = 0; k < 15; ++k)
    if (list_row_ids[k] >= 0) chosen += entered(t, senshu_koukou_table[list_row_ids[k]]);
  put_text_fmt(10, 670, color_text(), font16, "%d人選択済", chosen);
  present_frame();
}

// On first opening, enters every runner with fatigue of 15 or less who is not injured; fatigue 16
// keeps him out. entry_screen_open stops these defaults from being redone, so the player's changes
// survive. On holiday or without coaching, the defaults stand and no page opens.
void koukou_track_entry(const koukou_track_desc& t) {
  const bool chooses = vacation_active != 1 && game_flags[GF_NO_KOUKOU_COACHING] != 1;
  if (entry_screen_open != 1) {
    if (chooses) {
      entry_opening_panel(koukou_track_all_schools_day(t) ? t.banner_zentai : t.banner_meet);
    }
    for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
      senshu_koukou_rec& r = senshu_koukou_table[i];
      r.*t.entry = r.fatigue <= 15 && r.injured != 1 ? 1 : 0;
    }
    entry_screen_open = 1;
  }
  if (!chooses) return;
  const track_page page{&t};
  koukou_list_page({track_page_draw, track_page_confirm, track_page_extra, t.course, track_page_step, &page});
}

// Zero-argument wrappers binding each distance's description.
void koukou_5000m_entry() { koukou_track_entry(koukou_track_5000); }
void koukou_1500m_entry() { koukou_track_entry(koukou_track_1500); }
void koukou_10000m_entry() { koukou_track_entry(koukou_track_10000); }
void koukou_5000m_race() { koukou_track_race(koukou_track_5000); }
void koukou_1500m_race() { koukou_track_race(koukou_track_1500); }
void koukou_10000m_race() { koukou_track_race(koukou_track_10000); }
void koukou_5000m_entry_draw() { koukou_track_entry_draw(koukou_track_5000); }
void koukou_1500m_entry_draw() { koukou_track_entry_draw(koukou_track_1500); }
void koukou_10000m_entry_draw() { koukou_track_entry_draw(koukou_track_10000); }
void koukou_5000m_result_draw() { koukou_track_result_draw(koukou_track_5000); }
void koukou_1500m_result_draw() { koukou_track_result_draw(koukou_track_1500); }
void koukou_10000m_result_draw() { koukou_track_result_draw(koukou_track_10000); }
