// The replays of the high-school previous editions: the loaded edition as the
// views' source, and the four members' entry points over the live view.
#include "koukou_replay/koukou_replay.h"

#include <cstdio>
#include <cstring>

#include "world/world.h"

namespace {

// The replay's title as a header format with the year: "%d年高校駅伝<area>予選",
// "%d年高校駅伝<area>地区大会", "%d年全国高校駅伝", "%d年春の高校居間駅伝".
const char* replay_title(const koukou_relay_desc& d, int index) {
  static char title[96];
  const area_rec* areas = d.area_kind == KAREA_PREFECTURE ? todoufuken_table
                          : d.area_kind == KAREA_REGION   ? tiku_table
                                                          : nullptr;
  const int count = d.area_kind == KAREA_PREFECTURE ? TODOUFUKEN_COUNT : TIKU_COUNT;
  if (!areas) return d.koukou_ekiden_kind == 3 ? "%d年春の高校居間駅伝" : "%d年全国高校駅伝";
  // the area's name goes into the format: a '%' in it is written twice
  char name[2 * NAME_LEN + 1] = "";
  if (index >= 0 && index < count) {
    int o = 0;
    for (int i = 0; i < NAME_LEN && areas[index].name[i] != '\0'; ++i) {
      if (areas[index].name[i] == '%') name[o++] = '%';
      name[o++] = areas[index].name[i];
    }
    name[o] = '\0';
  }
  std::snprintf(title, sizeof title, "%%d年高校駅伝%s%s", name,
                d.area_kind == KAREA_PREFECTURE ? "予選" : "地区大会");
  return title;
}

}  // namespace

relay_view_source koukou_last_source(const koukou_relay_desc& d, int index) {
  const koukou_view_source field = koukou_last_view_source(d);
  relay_view_source s = koukou_field_view_source(field, d, KVIEW_LAST);
  s.elevation = last_course_elevation;
  s.year = last_race_year;
  s.month = 0;
  s.weather = last_race_weather;
  s.wind = last_race_wind;
  s.title = replay_title(d, index);
  s.end_label = "イベント終了＞＞";
  s.records = nullptr;        // no comparison records with a previous edition
  s.fatigue_to_subtract = 0;  // the file holds the fatigue before the race added any
  return s;
}
