#include "frame/school_cells.h"

#include <cstdio>

#include "frame/input.h"
#include "frame/runner_list.h"
#include "kit/kit.h"
#include "world/game_state.h"
#include "world/time_model.h"
#include "world/world_tables.h"

using roster_detail::koukou_top7_counts_no_time;
using roster_detail::no_time;
using roster_detail::text_of;

namespace {

// A value cell of the records block: the standing runner figure of the school
// page stands behind these lines, so each value gets a black ground of its own
// width and stays legible over the figure (over the page's black it shows nothing).
void put_value(int x, int y, const char* format, auto... args) {
  char text[96];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(text, sizeof text, format, args...);
#pragma GCC diagnostic pop
  paint_rect(x, y, x + text_width(text, font16), y + 16, pack_color(0, 0, 0), 1);
  put_text(x, y, text, color_text(), font16);
}

}  // namespace

namespace {
const school_name_field kNoName = {};
}  // namespace

const school_name_field& univ_name_field(int univ) {
  return univ >= 0 && univ < UNIV_COUNT ? univ_table[univ].name : kNoName;
}

const school_name_field& koukou_name_field(int school) {
  return school >= 0 && school < KOUKOU_COUNT ? koukou_table[school].name : kNoName;
}

const char* koukou_region_name(int school) {
  if (school < 0 || school >= KOUKOU_COUNT) return "";
  const int pref = koukou_table[school].todoufuken_id;
  if (pref < 0 || pref >= TODOUFUKEN_COUNT) return "";
  const int region = todoufuken_table[pref].tiku_id;
  return region >= 0 && region < TIKU_COUNT ? tiku_table[region].name : "";
}

// The five latest editions of a race; an edition the school did not run has
// its label alone.
void draw_history_lines(int x, const race_place_history_entry& h) {
  for (int k = 0; k < 5; ++k) {
    put_text_fmt(x, 200 + 24 * k, color_text(), font16, "%2d回前", k + 1);
    if (h.place[k] >= 0) put_text_fmt(x + 64, 200 + 24 * k, color_text(), font16, "%2d位", h.place[k] + 1);
  }
}

// Wins, best place and (with `appearances`) appearances of a relay; a relay
// never run has no best place yet.
void draw_relay_totals(int x, const ekiden_totals_entry& t, bool appearances) {
  put_text_fmt(x, 132, color_text(), font16, "優勝回数%2d回", t.wins);
  if (t.appearances > 0 && t.best_place >= 0)
    put_text_fmt(x, 152, color_text(), font16, "最高順位%2d位", t.best_place + 1);
  else
    put_text(x, 152, "最高順位", color_text(), font16);
  if (appearances) put_text_fmt(x, 172, color_text(), font16, "出場回数%2d回", t.appearances);
}

// A school record line: the label, then time, holder and date once someone
// has set the record.
void draw_record_line(int y, const char* label, int32_t seconds, const char* runner, int32_t grade,
                      int32_t year, int32_t month, int32_t day) {
  put_text(150, y, label, color_text(), font16);
  if (record_never_set(year, seconds)) return;
  put_value(400, y, "%2d分%02d秒", seconds / 60, seconds % 60);
  put_value(500, y, "%s(%d)", runner, grade);
  put_value(660, y, "%d年%d月%d日記録", year, month, day);
}

namespace {

void draw_koukou_record(int y, const char* label, const koukou_team_record& t) {
  draw_record_line(y, label, no_time(t.time) ? NO_BEST_TIME : trunc_i32(t.time), text_of(t.runner).s, t.grade,
                   t.year, t.month, t.day);
}

// The stored top-seven average and its ranks; nothing but the label while it
// counts a runner without a time (see koukou_top7_counts_no_time).
void draw_koukou_average(int y, const char* label, const koukou_rec& k, int i) {
  put_text(150, y, label, color_text(), font16);
  if (koukou_top7_counts_no_time(k.top7_average[i])) return;
  put_value(370, y, "%2d分%02d秒", k.top7_average[i] / 60, k.top7_average[i] % 60);
  put_value(450, y, "(全国%d位 都道府県内%d位)", k.top7_rank_national[i] + 1, k.top7_rank_todoufuken[i] + 1);
}

}  // namespace

void draw_koukou_records(const koukou_rec& k) {
  draw_koukou_record(350, "1500m校内記録", k.team_records[KTRACK_1500]);
  draw_koukou_average(380, "1500mbest上位7名平均", k, 0);
  draw_koukou_record(410, "5000m校内記録", k.team_records[KTRACK_5000]);
  draw_koukou_average(440, "5000mbest上位7名平均", k, 1);
  draw_koukou_record(470, "10000m校内記録", k.team_records[KTRACK_10000]);
  draw_koukou_average(500, "10000mbest上位7名平均", k, 2);
}
