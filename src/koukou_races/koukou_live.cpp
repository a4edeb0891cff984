// The live view of a high-school relay, its side of the race routine: the
// view tables of the field (rank transition, entry ranks), the playback state
// and the figures' colours before the playback, and the rebuild of an area's
// field when its race is shown again after other areas were computed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/frame.h"
#include "frame/input.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race/race.h"
#include "race_view/race_view.h"
#include "world/time_model.h"
#include "world/unicolor.h"
#include "world/world.h"

namespace {
const koukou_rec& live_school(int i) { return koukou_table[race_school_list[i]]; }
senshu_koukou_rec& live_runner(int j) { return senshu_koukou_table[race_runner_list[j]]; }
}  // namespace

koukou_view_source koukou_live_view_source(const koukou_relay_desc& d) {
  return {koukou_field_schools, koukou_field_runners, race_stage_count, course_rows, race_school_list,
          live_school, live_runner, d.krelay, race_runner_list};
}

void koukou_view_tables(const koukou_relay_desc& d) { koukou_view_tables(koukou_live_view_source(d)); }

int koukou_field_slot(int school) {
  if (school < 0) return -1;
  for (int i = 0; i < koukou_field_schools && i < RACE_KOUKOU_SLOTS; ++i)
    if (race_school_list[i] == school) return i;
  return -1;
}

void koukou_playback_setup() {
  race_playback_setup(koukou_field_slot(player_koukou));
}

void koukou_tint_field(const int32_t* school_ids, int n) {
  for (int i = 0; i < n && i < RACE_KOUKOU_SLOTS; ++i)
    if (koukou_runner_model[i] >= 0) unicolor_tint_koukou_model(koukou_runner_model[i], school_ids[i]);
}

bool koukou_rebuild_area(const koukou_relay_desc& d, int p) {
  if (!load_course_limited(d.course, d.count_fail, d.slope_fail, d.echo_fail, d.stages, KOUKOU_STAGE_MAX_ROWS))
    return false;
  const int n = d.area_kind == KAREA_REGION ? koukou_build_field(d, -1, p) : koukou_build_field(d, p, -1);
  if (n < 1) return false;
  char path[128];
  koukou_history_path(d, d.hikaku_last_file, p, path, sizeof path);
  hikakukiroku_load_path(path);  // the records as they stood before the race; none when missing
  koukou_view_tables(d);
  return true;
}

void koukou_best_cell(double best, char* out, int size) {
  const long long t = static_cast<long long>(std::trunc(best));
  std::snprintf(out, size, "%2lld分%02lld秒", t / 60, t % 60);
}

void koukou_runner_card(const senshu_koukou_rec& r, int fatigue_to_subtract, koukou_card_text& out) {
  auto letter = [](int32_t trait) { return rank_letter(ability_rank(trait)); };
  if (r.injured == 1)
    std::snprintf(out.state, sizeof out.state, "怪我有 疲労%d 調子%d", r.fatigue, r.condition);
  else
    std::snprintf(out.state, sizeof out.state, "疲労%d 調子%d 突破%d", r.fatigue - fatigue_to_subtract, r.condition,
                  r.limit_breaks);
  std::snprintf(out.running, sizeof out.running, "スピ%s スタ%s 登%s 下%s 単%s", rank_letter(r.speed_rank),
                rank_letter(r.stamina_rank), letter(r.uphill), letter(r.downhill), letter(r.solo));
  std::snprintf(out.character, sizeof out.character, "気%s カリ%s 風%s 暑%s 寒%s", letter(r.temper), letter(r.charisma),
                letter(r.wind_res), letter(r.heat_res), letter(r.cold_res));
}

// ---- the live source -------------------------------------------------------------------------

relay_view_source koukou_live_source(const koukou_relay_desc& d, int area) {
  relay_view_source s = koukou_field_view_source(koukou_live_view_source(d), d, KVIEW_LIVE, d.view_title, area,
                                                 d.fatigue_added);  // the race has added its fatigue
  s.elevation = course_elevation;
  s.year = game_year;
  s.month = game_month;
  s.weather = weather_class;
  s.wind = wind_class;
  s.records = &hikakukiroku;
  s.records_from_year = 2;
  return s;
}
