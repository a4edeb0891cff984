// The race routine of the high-school relays, on the prefectural qualifiers:
// every input checked first, then the whole race in 100 m rows, records,
// places, the history files, qualification, logs, fame and chronicles, and the
// live playback of the player's own area (of a national meet: always).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race/race.h"
#include "world/world.h"

namespace {

// The first failed write of the day is reported once.
int32_t g_reported_date = -1;

int32_t today() { return (game_year * 100 + game_month) * 100 + game_day; }

// Progress line (with the holiday lines), shown at most every 100 ms: the 47
// races of a day would otherwise wait for hundreds of display refreshes.
// False when the window went away.
bool progress_text(const char* text) {
  if (!relay_present_due()) return pump_or_quit();
  return relay_progress_page(text);
}

int area_count(const koukou_relay_desc& d) {
  return d.area_kind == KAREA_REGION ? TIKU_COUNT : d.area_kind == KAREA_NATIONAL ? 1 : TODOUFUKEN_COUNT;
}

area_rec& area_of(const koukou_relay_desc& d, int i) {
  return d.area_kind == KAREA_REGION ? tiku_table[i] : todoufuken_table[i];
}

const char* area_name(const koukou_relay_desc& d, int i) {
  return d.area_kind == KAREA_NATIONAL ? d.meet_name : area_of(d, i).name;
}

int32_t& computed_of(const koukou_relay_desc& d, int i) {
  if (d.area_kind == KAREA_NATIONAL) return event_computed;
  return d.area_kind == KAREA_REGION ? tikutaikai_computed[i] : yosenkoukou_computed[i];
}

// The area (prefecture or region; 0 for a national meet) a school lies in; -1
// for an unknown school.
int area_of_school(const koukou_relay_desc& d, int school) {
  if (school < 0 || school >= KOUKOU_COUNT) return -1;
  const int p = koukou_table[school].todoufuken_id;
  if (p < 0 || p >= TODOUFUKEN_COUNT) return -1;
  if (d.area_kind == KAREA_NATIONAL) return 0;
  return d.area_kind == KAREA_REGION ? todoufuken_table[p].tiku_id : p;
}

// A meet text with the area's name first, or, for a national meet, without it.
void area_text(const koukou_relay_desc& d, int p, char* out, int size, const char* fmt, int stage) {
  if (d.area_kind == KAREA_NATIONAL)
    std::snprintf(out, size, fmt, stage);
  else
    std::snprintf(out, size, fmt, area_name(d, p), stage);
}

bool progress(const koukou_relay_desc& d, int p, const char* fmt, int stage) {
  char text[200];
  area_text(d, p, text, sizeof text, fmt, stage);
  return progress_text(text);
}

// The region's (which 0) or the prefecture's (which 1) records of a school.
area_rec* areas_of_school(int school, int which) {
  const int p = koukou_table[school].todoufuken_id;
  if (p < 0 || p >= TODOUFUKEN_COUNT) return nullptr;
  if (which == 1) return &todoufuken_table[p];
  const int t = todoufuken_table[p].tiku_id;
  return t >= 0 && t < TIKU_COUNT ? &tiku_table[t] : nullptr;
}

// A stage record: the flag and the stage's rows in the record splits.
void new_stage_record(senshu_koukou_rec& w, int s, const char* hikaku_path) {
  kukan_shin_flags[s] = 1;
  const char* school = koukou_table[w.koukou_id].name;
  std::memcpy(hikakukiroku.stage_record_rows[s], w.stage_times[w.grade - 1], sizeof(double) * course_rows[s]);
  hikakukiroku.stage_record_years[s] = game_year;
  std::memcpy(hikakukiroku.stage_record_holders[s], w.name, NAME_LEN);
  std::memcpy(hikakukiroku.stage_record_univs[s], school, NAME_LEN);
  hikakukiroku.stage_record_grades[s] = w.grade;
  hikakukiroku_save_path(hikaku_path);
}

// An area's stage record of stage s when t beats it; true then.
bool area_stage_record(area_stage_records_entry& rec, int s, const senshu_koukou_rec& w, int32_t t) {
  if (!(t < rec.time[s])) return false;
  rec.time[s] = t;
  rec.year[s] = game_year;
  std::memcpy(rec.runner[s], w.name, NAME_LEN);
  std::memcpy(rec.school[s], koukou_table[w.koukou_id].name, NAME_LEN);
  rec.grade[s] = w.grade;
  return true;
}

// The stage records of stage s: the meet's (the area's own, or the all-time
// top ten of a national meet beside the winner's region and prefecture), and the
// schools' own, in stage-place order.
void stage_records(const koukou_relay_desc& d, int p, int s, const char* hikaku_path) {
  const int n = koukou_field_schools;
  if (n < 1) return;
  senshu_koukou_rec& w = senshu_koukou_table[koukou_sort_ids[0]];
  const int32_t t = trunc_i32(*koukou_time_slot(w, d.krelay));
  if (d.area_kind == KAREA_NATIONAL) {
    koukou_stage_top10_entry& top = rekidai_koukou.koukou_stage_top10[d.area_entry];
    for (int j = 0; j < n; ++j) {
      senshu_koukou_rec& r = senshu_koukou_table[koukou_sort_ids[j]];
      const int k = relay_top10_insert(top.time[s], top.year[s], top.runner[s], top.school[s], top.grade[s],
                                       trunc_i32(*koukou_time_slot(r, d.krelay)), r.grade, r.name,
                                       koukou_table[r.koukou_id].name);
      if (k == 0) new_stage_record(r, s, hikaku_path);
    }
    for (int which = 0; which < 2; ++which)
      if (area_rec* a = areas_of_school(w.koukou_id, which)) area_stage_record(a->stage_records[d.area_entry], s, w, t);
  } else if (area_stage_record(area_of(d, p).stage_records[d.area_entry], s, w, t)) {
    new_stage_record(w, s, hikaku_path);
  }
  for (int j = 0; j < n; ++j) {
    senshu_koukou_rec& r = senshu_koukou_table[koukou_sort_ids[j]];
    stage_records_entry& own = koukou_table[r.koukou_id].stage_records[d.krelay];
    const int32_t rt = trunc_i32(*koukou_time_slot(r, d.krelay));
    if (rt < own.time[s]) {
      own.time[s] = rt;
      own.year[s] = game_year;
      own.grade[s] = r.grade;
      std::memcpy(own.runner[s], r.name, NAME_LEN);
    }
  }
}

// The day's first area (a national meet's only one) moves every school's
// history of the meet one edition back: a school the day's races do not place
// shows "did not run" for this year's edition.
void shift_history(const koukou_relay_desc& d) {
  for (int i = 0; i < KOUKOU_COUNT; ++i) {
    race_place_history_entry& h = koukou_table[i].race_place_history[d.krelay];
    std::memmove(&h.place[1], &h.place[0], sizeof(int32_t) * (HISTORY_EDITIONS - 1));
    std::memmove(&h.total[1], &h.total[0], sizeof(double) * (HISTORY_EDITIONS - 1));
    h.place[0] = NOT_RUN;
    h.total[0] = NO_RACE_TIME_F;
  }
}

void finishing_order(const koukou_relay_desc& d, int p) {
  const int n = koukou_field_schools;
  if (p == 0) shift_history(d);
  static double keys[RACE_KOUKOU_SLOTS];
  static int32_t slots[RACE_KOUKOU_SLOTS];
  for (int i = 0; i < n; ++i) keys[i] = koukou_table[race_school_list[i]].race_total;
  relay_rank_ids(n, keys, slots, koukou_team_sort_keys);
  for (int i = 0; i < n; ++i) {
    koukou_finish_order[i] = race_school_list[slots[i]];
    koukou_rec& t = koukou_table[koukou_finish_order[i]];
    t.race_place_history[d.krelay].place[0] = i;
    t.race_place_history[d.krelay].total[0] = t.race_total;
  }
}

// A course record entry beaten by the winner's total: true then.
bool course_record(int32_t& time, int32_t& year, char* school, const koukou_rec& W, int32_t t) {
  if (!(t < time)) return false;
  time = t;
  year = game_year;
  std::memcpy(school, W.name, NAME_LEN);
  return true;
}

void meet_record(const koukou_relay_desc& d, int p, const char* hikaku_path) {
  koukou_rec& W = koukou_table[koukou_finish_order[0]];
  const int32_t t = trunc_i32(W.race_total);
  const int e = d.area_entry;
  bool broken;
  if (d.area_kind == KAREA_NATIONAL) {
    koukou_course_record_entry& c = rekidai_koukou.koukou_course_record[e];
    broken = course_record(c.time, c.year, c.school, W, t);
    for (int which = 0; which < 2; ++which)
      if (area_rec* a = areas_of_school(koukou_finish_order[0], which))
        course_record(a->course_records_time[e], a->course_records_year[e], a->course_records_school[e], W, t);
  } else {
    area_rec& a = area_of(d, p);
    broken = course_record(a.course_records_time[e], a.course_records_year[e], a.course_records_school[e], W, t);
  }
  if (!broken) return;
  taikai_shin_flag = 1;
  for (int s = 0; s < race_stage_count; ++s)
    std::memcpy(hikakukiroku.meet_record_rows[s], W.row_times[s], sizeof(double) * course_rows[s]);
  hikakukiroku.meet_record_year = game_year;
  std::memcpy(hikakukiroku.meet_record_univ, W.name, NAME_LEN);
  hikakukiroku_save_path(hikaku_path);
}

void school_totals(const koukou_relay_desc& d) {
  for (int i = 0; i < koukou_field_schools; ++i) {
    koukou_rec& t = koukou_table[koukou_finish_order[i]];
    const int32_t total = trunc_i32(t.race_total);
    if (total < t.best_totals[d.krelay]) {
      t.best_totals[d.krelay] = total;
      t.best_total_years[d.krelay] = game_year;
    }
    ekiden_totals_entry& e = t.ekiden_totals[d.krelay];
    if (i == 0) ++e.wins;
    ++e.appearances;
    e.best_place = std::min(e.best_place, i);
  }
}

// Runner logs; false when the window went away.
bool runner_logs(const koukou_relay_desc& d, int p) {
  int c = 0;
  for (int j = 0; j < koukou_field_runners; ++j) {
    const int id = race_runner_list[j];
    senshu_koukou_rec& s = senshu_koukou_table[id];
    const int32_t e = koukou_entry(s, d.krelay);
    if (e == NOT_RUN) continue;
    if (!(chronology_all_runners == 1 || s.koukou_id == player_koukou)) continue;
    const int32_t t = trunc_i32(*koukou_time_slot(s, d.krelay));
    char result[512], path[64];
    const int32_t place = *koukou_place_slot(s, d.krelay) + 1;
    const int32_t team = koukou_table[s.koukou_id].race_place_history[d.krelay].place[0] + 1;
    if (d.area_kind == KAREA_NATIONAL)
      std::snprintf(result, sizeof result, d.runner_log, e + 1, place, t / 60, t % 60, weather_label(weather_class),
                    wind_label(wind_class), team);
    else
      std::snprintf(result, sizeof result, d.runner_log, area_name(d, p), e + 1, place, t / 60, t % 60,
                    weather_label(weather_class), wind_label(wind_class), team);
    std::snprintf(path, sizeof path, "data/tenki/n_s_koukou%d.dat", id);
    if (!relay_runner_log(path, result, c)) return false;
    ++c;
  }
  return true;
}

void fame(const koukou_relay_desc& d, const int32_t* table) {
  const int n = koukou_field_schools;
  for (int i = 0; i < n && i < d.fame_lines; ++i) add_fame(koukou_table[koukou_finish_order[i]].meisei, table[i]);
  for (int s = 0; s < race_stage_count; ++s)
    for (int j = 0; j < koukou_field_runners; ++j) {
      senshu_koukou_rec& r = senshu_koukou_table[race_runner_list[j]];
      if (koukou_entry(r, d.krelay) == s && *koukou_place_slot(r, d.krelay) == 0) {
        add_fame(koukou_table[r.koukou_id].meisei, d.stage_bonus);
        break;
      }
    }
  if (d.place_bonus != 1) return;
  const int m = std::max(1, n / 10);
  for (int i = 0; i < n; ++i) add_fame(koukou_table[koukou_finish_order[i]].meisei, std::max(0, 10 - i / m));
}

// Who goes on: the prefectural places, or the region's representative (the
// best school not yet qualified; nobody when every school of the field is).
void qualify(const koukou_relay_desc& d, int index) {
  const int n = koukou_field_schools;
  if (d.qualify == KQUALIFY_PREFECTURAL) {
    for (int i = 0; i < n; ++i) {
      koukou_rec& t = koukou_table[koukou_finish_order[i]];
      t.in_ekidenkoukou = i == 0 ? 1 : 0;
      t.in_tikutaikai = i < 6 ? 1 : 0;
    }
    return;
  }
  if (d.qualify == KQUALIFY_TARGETS) {
    for (int s = 0; s < KOUKOU_COUNT; ++s) koukou_table[s].target_place = 7;
    for (int i = 0; i < n && i < 7; ++i) {
      const int r = rand_upto(4);
      koukou_table[koukou_finish_order[i]].target_place = std::max(0, i - 1 - r);
    }
    return;
  }
  if (d.qualify != KQUALIFY_REPRESENTATIVE) return;
  if (index == 0)
    for (int s = 0; s < KOUKOU_COUNT; ++s) koukou_table[s].tiku_representative = 0;
  for (int i = 0; i < n; ++i) {
    koukou_rec& t = koukou_table[koukou_finish_order[i]];
    if (t.in_ekidenkoukou != 0) continue;
    t.in_ekidenkoukou = 1;
    t.tiku_representative = 1;
    return;
  }
}

// A meet that is not run, because it cannot be (a missing course, fame table
// or folder, a field it cannot hold) or because nobody qualified for it,
// leaves none of last year's results standing as this year's: a prefectural
// qualifier qualifies nobody of its prefecture (last year's flags must not send
// last year's schools on; said on the failure's page), a regional meet leaves
// no representative of last year, and the day's first area still does the
// day's work of that area: the history moved one edition back and the day's
// time-loss table cleared.
void qualifier_skipped(const koukou_relay_desc& d, int p) {
  if (p == 0) {
    shift_history(d);
    eikyou_reset_all();
  }
  if (d.qualify == KQUALIFY_PREFECTURAL) {
    for (int s = 0; s < KOUKOU_COUNT; ++s) {
      if (area_of_school(d, s) != p) continue;
      koukou_table[s].in_ekidenkoukou = 0;
      koukou_table[s].in_tikutaikai = 0;
    }
  } else if (d.qualify == KQUALIFY_REPRESENTATIVE) {
    for (int s = 0; s < KOUKOU_COUNT; ++s)
      if (p == 0 || area_of_school(d, s) == p) koukou_table[s].tiku_representative = 0;
  }
}

// The coach-career and school chronicle block of one school, from the summary in memory.
void school_block(const koukou_relay_desc& d, int p, int id, std::vector<nenpyou_line>& out) {
  const koukou_rec& t = koukou_table[id];
  out.push_back(d.area_kind == KAREA_NATIONAL
                    ? relay_line(game_year, d.coach_head, weather_label(weather_class), wind_label(wind_class))
                    : relay_line(game_year, d.coach_head, area_name(d, p), weather_label(weather_class), wind_label(wind_class)));
  if (t.race_place_history[d.krelay].place[0] == NOT_RUN) {
    out.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%s高校は出場できず", t.name));
  } else {
    const int32_t total = trunc_i32(school_gaiyou_total[id]);
    out.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "総合%d位 %s高校 %d時間%02d分%02d秒", school_gaiyou_place[id] + 1,
                             t.name, total / 3600, total % 3600 / 60, total % 60));
    for (int s = 0; s < race_stage_count; ++s) {
      const int32_t st = trunc_i32(school_gaiyou_stage_time[id][s]);
      out.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%d区 通過順位 %d位  個人区間 %d位  %s(%d) %d分%02d秒", s + 1,
                               school_gaiyou_team_position[id][s] + 1, school_gaiyou_stage_place[id][s] + 1,
                               school_gaiyou_runner[id][s], school_gaiyou_grade[id][s], st / 60, st % 60));
    }
  }
  out.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
}

// The high-school ekiden chronicle of a national meet: title, the first places,
// the stage winners, a blank line.
void chronicle(const koukou_relay_desc& d) {
  std::vector<nenpyou_line> lines;
  lines.push_back(relay_line(game_year, d.chronicle_title, weather_label(weather_class), wind_label(wind_class)));
  for (int place = 0; place < d.chronicle_places; ++place)
    for (int id = 0; id < KOUKOU_COUNT; ++id) {
      const koukou_rec& t = koukou_table[id];
      if (t.race_place_history[d.krelay].place[0] != place) continue;
      const int32_t total = trunc_i32(t.race_place_history[d.krelay].total[0]);
      lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "総合%2d位 %s高校 %d時間%02d分%02d秒%s", place + 1, t.name,
                                 total / 3600, total % 3600 / 60, total % 60,
                                 place == 0 && taikai_shin_flag == 1 ? " ※大会新" : ""));
      break;
    }
  for (int s = 0; s < race_stage_count; ++s)
    for (int j = 0; j < koukou_field_runners; ++j) {
      senshu_koukou_rec& r = senshu_koukou_table[race_runner_list[j]];
      if (koukou_entry(r, d.krelay) != s || *koukou_place_slot(r, d.krelay) != 0) continue;
      const int32_t t = trunc_i32(*koukou_time_slot(r, d.krelay));
      lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%2d区区間賞 %s(%d) %s %2d分%02d秒%s", s + 1, r.name, r.grade,
                                 koukou_table[r.koukou_id].name, t / 60, t % 60,
                                 kukan_shin_flags[s] == 1 ? " ※区間新" : ""));
      break;
    }
  lines.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
  append_nenpyou_lines("data/kako/nenpyou_ekiden_koukou.dat", lines);
}

}  // namespace

void koukou_relay_race(const koukou_relay_desc& d, int p) {
  if (p < 0 || p >= area_count(d)) return;
  const bool own_area = area_of_school(d, player_koukou) == p;
  const bool shown = own_area || d.area_kind == KAREA_NATIONAL;  // the race played back off the holiday
  if (computed_of(d, p) == 1) {
    // the tables hold the last area computed: area p's field and records again
    if (shown && vacation_active != 1 && koukou_rebuild_area(d, p)) koukou_play_race(d, p);
    return;
  }

  // ---- every input before anything is written ----
  const auto skipped = [&d, p] {
    qualifier_skipped(d, p);
    race_skip_note = nullptr;
  };
  struct note_off {  // the note is only for the checks below, on every way out
    ~note_off() { race_skip_note = nullptr; }
  } note_guard;
  if (d.qualify == KQUALIFY_PREFECTURAL)
    race_skip_note = "この予選は行わず、この県の高校は今年の地区大会と全国高校駅伝に出場しません";
  if (!load_course_limited(d.course, d.count_fail, d.slope_fail, d.echo_fail, d.stages, KOUKOU_STAGE_MAX_ROWS))
    return skipped();
  static int32_t fame_table[RACE_KOUKOU_SLOTS];
  std::memset(fame_table, 0, sizeof fame_table);
  if (!read_number_table(d.fame_path, fame_table, d.fame_lines)) {
    relay_message_and_skip(d.fame_fail);
    return skipped();
  }
  if (!race_folders_or_skip(d.folder)) return skipped();
  const int n = d.area_kind == KAREA_REGION ? koukou_build_field(d, -1, p) : koukou_build_field(d, p, -1);
  char msg[200];
  if (n < 0) {
    std::snprintf(msg, sizeof msg, "%sの出場校が%d校を超えています", area_name(d, p), RACE_KOUKOU_SLOTS);
    relay_message_and_skip(msg);
    return skipped();
  }
  if (n == 0) {  // nobody qualified for this area's meet: nothing to race
    qualifier_skipped(d, p);
    computed_of(d, p) = 1;
    return;
  }
  if (!koukou_check_field_entries(d, msg, sizeof msg)) {
    relay_message_and_skip(msg);
    return skipped();
  }
  race_skip_note = nullptr;

  if (p == 0) relay_write_failures_clear();
  char hikaku[128], hikaku_last[128], path[128];
  koukou_history_path(d, d.hikaku_file, p, hikaku, sizeof hikaku);
  koukou_history_path(d, d.hikaku_last_file, p, hikaku_last, sizeof hikaku_last);
  hikakukiroku_load_path(hikaku);
  hikakukiroku_keep_path(hikaku_last);
  taikai_shin_flag = 0;
  for (int k = 0; k < MAX_STAGES; ++k) kukan_shin_flags[k] = 0;
  for (float& a : koukou_runner_anim_time) a = 0.0f;

  if (own_area && vacation_active != 1 && d.prediction) d.prediction(p);
  if (game_mode == MODE_QUIT) return;

  // ---- the rows ----
  koukou_race_setup(d, p == 0);
  for (int k = 0; k < race_stage_count; ++k) {
    koukou_stage_setup(d, k);
    for (int r = 0; r < course_rows[k]; ++r) {
      koukou_row(d, k, r);
      relay_holiday_escape(-1);
    }
    if (!progress(d, p, d.stage_progress, k + 1)) return;
    koukou_stage_places(d, k);
    stage_records(d, p, k, hikaku);
  }

  // ---- places, records and the history files ----
  finishing_order(d, p);
  koukou_history_path(d, d.eikyou_file, p, path, sizeof path);
  write_eikyou_path(path);
  meet_record(d, p, hikaku);
  school_totals(d);
  if (!progress(d, p, d.summary_progress, 0)) return;
  koukou_write_school_summaries(d);
  if (!progress(d, p, d.summary_progress, 0)) return;
  koukou_write_meet_summary(d, p);
  if (!progress(d, p, d.summary_progress, 0)) return;
  koukou_write_top10(d, p);
  if (!progress(d, p, d.summary_progress, 0)) return;
  koukou_append_winner(d, p);
  if (!progress(d, p, d.vtr_progress, 0)) return;
  koukou_write_last_dat(d, p);
  if (!pump_or_quit()) return;

  // ---- after the snapshot: fatigue, qualification, logs, fame ----
  for (int j = 0; j < koukou_field_runners; ++j) {
    senshu_koukou_rec& r = senshu_koukou_table[race_runner_list[j]];
    if (koukou_entry(r, d.krelay) != NOT_RUN) r.fatigue += d.fatigue_added;
  }
  qualify(d, p);
  if (!runner_logs(d, p)) return;
  fame(d, fame_table);
  hikakukiroku_restore_path(hikaku_last);
  if (d.chronicle_places > 0) chronicle(d);

  // ---- coach career and school chronicles ----
  std::vector<nenpyou_line> lines;
  if (own_area && player_koukou >= 0) {
    school_block(d, p, player_koukou, lines);
    append_nenpyou_lines("data/kantokukeireki.dat", lines);
  }
  for (int id = 0; id < KOUKOU_COUNT; ++id) {
    if (area_of_school(d, id) != p) continue;  // every school of the area, in the field or not
    lines.clear();
    school_block(d, p, id, lines);
    std::snprintf(path, sizeof path, "data/kako/nenpyou_koukou%d.dat", id);
    append_nenpyou_lines(path, lines);
  }
  if (!pump_or_quit()) return;
  if (own_area || (shown && vacation_active != 1)) koukou_view_tables(d);

  koukou_playback_setup();
  computed_of(d, p) = 1;

  if (relay_first_write_failure()[0] != '\0' && g_reported_date != today()) {
    g_reported_date = today();
    relay_report_write_failure();
  }
  if (game_mode == MODE_QUIT) return;
  if (shown && vacation_active != 1) koukou_play_race(d, p);
}

void yosenkoukou_race(int todoufuken) { koukou_relay_race(koukou_relay_yosenkoukou, todoufuken); }
void tikutaikai_race(int tiku) { koukou_relay_race(koukou_relay_tikutaikai, tiku); }
void ekidenkoukou_race() { koukou_relay_race(koukou_relay_ekidenkoukou, 0); }
void ekidenima_race() { koukou_relay_race(koukou_relay_ekidenima, 0); }
