// The relay record body (team record, stage records, first-year records) that
// the records screen and the school screen share, and the stage all-time top
// ten page of the university and high-school relays.
#include <cmath>
#include <cstring>

#include "frame/input.h"
#include "kit/kit.h"
#include "koukou_views/koukou_history.h"
#include "records/records_screen.h"
#include "world/game_state.h"
#include "world/world_tables.h"

int32_t records_seconds(double t, int32_t none) {
  if (!std::isfinite(t) || t < 0.0 || t > static_cast<double>(NO_RACE_TIME)) return none;
  return static_cast<int32_t>(t);
}

records_name records_name_of(const char* field) {
  records_name n{};
  // Stops at the first NUL: a shorter string (an empty name) is never read past.
  for (int i = 0; field && i < NAME_LEN && field[i] != '\0'; ++i) n.s[i] = field[i];
  return n;
}

namespace {

// Index of a university relay in the all-time tables (ekiden01, ekiden10,
// ekiden11) and its stage count; -1 for another code.
int univ_relay_slot(int32_t code) { return code == 1 ? 0 : code == 10 ? 1 : code == 11 ? 2 : -1; }
constexpr int kUnivStages[3] = {10, 6, 8};

struct stage_top10_title {
  int32_t code;
  const char* format;
};
constexpr stage_top10_title kUnivTitles[] = {
    {10, "10月駅伝　%d区歴代10傑"}, {11, "11月駅伝　%d区歴代10傑"}, {1, "正月駅伝　%d区歴代10傑"}};
constexpr stage_top10_title kKoukouTitles[] = {{1, "年末駅伝　%d区歴代10傑"}, {3, "居間駅伝　%d区歴代10傑"}};

const char* title_of(const stage_top10_title* titles, int n, int32_t code) {
  for (int i = 0; i < n; ++i)
    if (titles[i].code == code) return titles[i].format;
  return nullptr;
}

// The stage top-ten page: "戻る", the title and ten rows when the relay and
// stage are known (format != nullptr), then the wait for 戻る.
void stage_top10_page(const char* format, const relay_records_view* v, int32_t stage) {
  clear_frame();
  draw_back_button();
  if (format && v && stage >= 0 && stage < v->stages) {
    const int grey = color_text();
    put_text_fmt(200, 100, grey, font16, format, stage + 1);
    for (int k = 0; k < 10; ++k) {
      const int y = 140 + 30 * k;
      const int32_t t = v->time[stage][k];
      put_text_fmt(200, y, grey, font16, "%2d位", k + 1);
      if (record_never_set(v->year[stage][k], t)) continue;  // a place nobody has run yet: the place alone
      put_text_fmt(250, y, grey, font16, "%02d分%02d秒", t / 60, t % 60);
      put_text_fmt(350, y, grey, font16, "%s(%d) %s", records_name_of(v->runner[stage][k]).s, v->grade[stage][k],
                   records_name_of(v->team[stage][k]).s);
      put_text_fmt(700, y, grey, font16, "%d年に記録", v->year[stage][k]);
    }
  }
  run_back_page();
}

}  // namespace

bool univ_relay_records(int32_t code, relay_records_view& v) {
  const int r = univ_relay_slot(code);
  if (r < 0) return false;
  const rekidai_univ_stage_top10_entry& top = rekidai_univ_stage_top10[r];
  const rekidai_univ_course_record& c = rekidai_univ_course_records[r];
  v = relay_records_view{kUnivStages[r], top.time,  top.year, top.runner, top.univ, top.grade,
                         c.time,         c.year,    c.univ,   &rekidai_univ_freshman_stage[r]};
  return true;
}

bool koukou_relay_records(int32_t kind, relay_records_view& v) {
  if (kind != 1 && kind != 3) return false;
  const int r = kind == 1 ? 0 : 1;
  const koukou_stage_top10_entry& top = rekidai_koukou.koukou_stage_top10[r];
  const koukou_course_record_entry& c = rekidai_koukou.koukou_course_record[r];
  v = relay_records_view{kind == 1 ? 7 : 6, top.time, top.year, top.runner, top.school, top.grade,
                         c.time,            c.year,   c.school, nullptr};
  return true;
}

const char* univ_relay_records_title(int32_t code) {
  switch (code) {
    case 10: return "10月駅伝チーム記録・区間記録、下段は一年生記録";
    case 11: return "11月駅伝チーム記録・区間記録、下段は一年生記録";
    case 1: return "正月駅伝チーム記録・区間記録、下段は一年生記録";
    default: return nullptr;
  }
}

void relay_records_draw(const char* title, const relay_records_view& v) {
  const int green = color_link(), grey = color_text();
  put_text(300, 60, title, grey, font16);
  // A record nobody has set yet is an empty row: the heading or stage number alone.
  const int32_t c = v.course_time;
  if (record_never_set(v.course_year, c)) {
    put_text(200, 100, "チーム記録", grey, font16);
  } else {
    put_text_fmt(200, 100, grey, font16, "チーム記録 %d時間%02d分%02d秒", c / 3600, (c % 3600) / 60, c % 60);
    put_text_fmt(440, 100, grey, font16, "%d年", v.course_year);
    put_text_fmt(500, 100, grey, font16, "%s", records_name_of(v.course_team).s);
  }
  for (int s = 0; s < v.stages; ++s) {
    const int y = 140 + 30 * s;
    const int32_t t = v.time[s][0];
    put_text_fmt(200, y, grey, font16, "%2d区", s + 1);
    if (!record_never_set(v.year[s][0], t)) {
      put_text_fmt(250, y, green, font16, "%02d分%02d秒", t / 60, t % 60);
      put_text_fmt(350, y, grey, font16, "%s(%d) %s", records_name_of(v.runner[s][0]).s, v.grade[s][0],
                   records_name_of(v.team[s][0]).s);
      put_text_fmt(700, y, grey, font16, "%d年に記録", v.year[s][0]);
    }
    if (!v.freshman) continue;
    const rekidai_univ_freshman_stage_entry& f = *v.freshman;
    const int y2 = 440 + 30 * s;
    put_text_fmt(200, y2, grey, font16, "%2d区", s + 1);
    if (record_never_set(f.year[s], f.time[s])) continue;
    put_text_fmt(250, y2, grey, font16, "%02d分%02d秒", f.time[s] / 60, f.time[s] % 60);
    put_text_fmt(350, y2, grey, font16, "%s(%d) %s", records_name_of(f.runner[s]).s, 1,
                 records_name_of(f.univ[s]).s);
    put_text_fmt(700, y2, grey, font16, "%d年に記録", f.year[s]);
  }
}

void univ_kukan_top10_view(int32_t code, int32_t stage) {
  relay_records_view v{};
  const bool known = univ_relay_records(code, v);
  stage_top10_page(title_of(kUnivTitles, 3, code), known ? &v : nullptr, stage);
}

void koukou_kukan_top10_view(int32_t kind, int32_t stage) {
  relay_records_view v{};
  const bool known = koukou_relay_records(kind, v);
  stage_top10_page(title_of(kKoukouTitles, 2, kind), known ? &v : nullptr, stage);
}
