// The high-school relays of qv-sim's watch mode: the way from the holiday to the
// live view of one of the four meets, and the key script over that view.
#include "sim_watch_koukou.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race_view/race_view.h"
#include "world/world.h"

using namespace kit_headless;

namespace {

struct koukou_stem {
  const char* stem;
  int month;
  const koukou_relay_desc* relay;
  const char* title;  // a part of the view's title at (0, 0) that only this meet has
};
const koukou_stem STEMS[] = {
    {"yosenkoukou", 10, &koukou_relay_yosenkoukou, "予選"},
    {"tikutaikai", 11, &koukou_relay_tikutaikai, "地区大会"},
    {"ekidenkoukou", 12, &koukou_relay_ekidenkoukou, "年全国高校駅伝"},
    {"ekidenima", 3, &koukou_relay_ekidenima, "年春の高校居間駅伝"},
};

const koukou_stem* g_stem = nullptr;
int g_confirms = 0;  // pages confirmed on the way

const koukou_stem* find_stem(const std::string& stem) {
  for (const koukou_stem& s : STEMS)
    if (stem == s.stem) return &s;
  return nullptr;
}

// The text at (0, 0), where the live views put their title.
std::string title_of(const Frame& f) {
  for (const Text& t : f.texts)
    if (t.x == 0 && t.y == 0) return t.text;
  return {};
}

bool is_live_view(const Frame& f) { return f.has("イベント終了＞＞") && f.has("経過時間："); }
bool is_target_view(const Frame& f) {
  if (!is_live_view(f)) return false;
  const std::string title = title_of(f);
  return title.find(g_stem->title) != std::string::npos;  // only the high-school views title at (0, 0)
}
bool is_relay_entry(const Frame& f) { return f.has("大会へ進む＞＞") && f.has("※「不出場」を左右クリックで区間選択"); }
bool is_other_entry(const Frame& f) { return f.has("大会へ進む＞＞") && !is_relay_entry(f); }

// A result page drawn on every pass (a meet's results): its top-right label
// (進む, イベント終了) is clicked here; the news screen's 進む is the poll's.
bool is_result_page(const Frame& f) {
  return (f.has("進む(ENTER)＞＞") && !f.has("MENU")) || (f.has("イベント終了＞＞") && !is_live_view(f));
}

bool worth_a_stop(const Frame& f) { return is_live_view(f) || f.has("大会へ進む＞＞") || is_result_page(f); }

void next_stop();

// Clicks the page's top-right label (大会へ進む, 進む, イベント終了) and looks
// again a little later; a page that stays is clicked again, at most 200 times on the way.
void confirm_page() {
  if (++g_confirms > 200) return watch_stuck("a page on the way to the high-school meet does not go");
  click(900, 5);
  wait_pumps(30);
  call(next_stop);
}

// The relay entry of the player's school: the k-th runner with a stage cell on
// stage k + 1 (k + 1 left clicks on his cell), then 大会へ進む.
void place_and_confirm() {
  std::vector<int> rows;
  for (const Text& t : page().texts)
    if (t.x == 2 && t.y >= 50 && t.text == std::string("不出場")) rows.push_back(t.y);
  const int stages = g_stem->relay->stages;
  if (static_cast<int>(rows.size()) >= stages)  // not placed yet
    for (int k = 0; k < stages; ++k)
      for (int c = 0; c <= k; ++c) {
        click(10, rows[static_cast<size_t>(k)] + 5);
        wait_pumps(4);
      }
  confirm_page();
}

// A live view other than the one watched (a university relay, another
// high-school meet): ended with Enter, confirmed with Enter.
void end_other_view() {
  key_down(DIK_RETURN);
  wait_pumps(60);
  key_up(DIK_RETURN);
  wait_text("本当にイベントを終了してよろしいですか？");
  key(DIK_RETURN);
  call(next_stop);
}

// The seconds after which every school of the field has finished.
double last_finish() {
  double last = 0.0;
  for (int i = 0; i < koukou_field_schools; ++i) {
    const koukou_rec& t = koukou_table[race_school_list[i]];
    double sum = 0.0;
    for (int s = 0; s < race_stage_count; ++s)
      for (int r = 0; r < course_rows[s] && r < MAX_ROWS; ++r) sum += t.row_times[s][r];
    if (sum > last) last = sum;
  }
  return last;
}

void to_the_finish() {
  if (replay_time <= last_finish() + 1.0 && replay_time < 360000.0) {
    watch_hold({DIK_LCONTROL, DIK_LSHIFT, DIK_RIGHT});
    call(to_the_finish);
    return;
  }
  watch_shoot("3d_finish");
  watch_course_page_and_end(g_stem->title);
}

void view_steps();

// The camera from place 1 to the place inside the thickest pack at the view
// time (the most schools running within 15 m of it), then the steps.
void into_a_pack() {
  const relay_view_source s = koukou_live_source(*g_stem->relay, koukou_view_area);
  relay_view_state(s, replay_time, true);
  const view_slots& v = *s.slots;
  int best = 0, most = 0;
  for (int p = 0; p < s.team_count; ++p) {
    if (v.finished[v.order[p]] == 1) continue;
    int near = 0;
    for (int q = 0; q < s.team_count; ++q)
      near += v.finished[v.order[q]] == 0 && std::fabs(v.distance[v.order[q]] - v.distance[v.order[p]]) <= 15.0 ? 1 : 0;
    if (near > most) {
      most = near;
      best = p;
    }
  }
  key(DIK_T);
  for (int p = 0; p < best; ++p) key(DIK_2);
  call(view_steps);
}

// The fixed key script over the high-school view: an hour on, the camera
// inside a pack, then the steps.
void view_script() {
  watch_start_play_pause_hour_on();
  call(into_a_pack);
}

void view_steps() {
  watch_3d_steps("3\r");  // 3区 5.0km
  key(DIK_E);  // the stage entries
  wait_text("区間エントリー");
  watch_shoot("entry_page");
  key(DIK_DOWN);
  wait_pumps(4);
  watch_shoot("entry_page_down");
  key(DIK_RIGHT);
  wait_text("2区(");
  watch_shoot("entry_page_next");
  key(DIK_E);
  wait_text("イベント終了＞＞");
  key(DIK_R);  // the passing order
  wait_text("チーム通過順位");
  watch_shoot("passing_order");
  key(DIK_DOWN);
  wait_pumps(4);
  watch_shoot("passing_order_down");
  key(DIK_LEFT);
  wait_pumps(4);
  watch_shoot("passing_order_previous");
  key(DIK_R);
  wait_text("イベント終了＞＞");
  call(to_the_finish);
}

void at_stop() {
  const Frame f = page();
  if (is_target_view(f)) return view_script();
  if (is_live_view(f)) return end_other_view();
  if (is_relay_entry(f)) return place_and_confirm();
  if (is_other_entry(f) || is_result_page(f)) return confirm_page();  // a track meet's entrants as they stand, results
  next_stop();
}

void next_stop() { watch_poll_until(worth_a_stop, at_stop); }

}  // namespace

bool koukou_watch_stem(const std::string& stem) { return find_stem(stem) != nullptr; }

int koukou_watch_month(const std::string& stem) {
  const koukou_stem* s = find_stem(stem);
  return s ? s->month : 0;
}

void koukou_watch_begin(const std::string& stem) {
  g_stem = find_stem(stem);
  g_confirms = 0;
  if (g_stem) next_stop();
}
