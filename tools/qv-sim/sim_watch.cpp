#include "sim_watch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>

#include "frame/frame.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "world/game_state.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

constexpr uint64_t kWaitingPumps = 3000;  // the same page this long: it waits for a key
constexpr int kMaxAnswers = 400;          // pages answered on the way before giving up

const watch_options* wopt = nullptr;
FILE* json = nullptr;
int shot_number = 0;
bool view_reached = false;
bool finished = false;

struct poll_state {
  uint64_t seen_presents = 0;
  uint64_t pumps_at_present = 0;
  int answers = 0;
} poll;

std::string json_escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// One step of the record: the page as a PNG and its texts as a JSON line.
void shoot(const std::string& name) {
  char file[64];
  std::snprintf(file, sizeof file, "%02d_%s.png", ++shot_number, name.c_str());
  const std::string path = wopt->shots + "/" + file;
  const bool saved = save_png(path.c_str());
  const Frame f = page();
  std::string line = "{\"step\":" + std::to_string(shot_number) + ",\"name\":\"" + json_escape(name) +
                     "\",\"png\":\"" + json_escape(saved ? path : "") + "\",\"replay_time\":" +
                     std::to_string(replay_time) + ",\"texts\":[";
  for (size_t i = 0; i < f.texts.size(); ++i) {
    const Text& t = f.texts[i];
    if (i) line += ",";
    line += "{\"x\":" + std::to_string(t.x) + ",\"y\":" + std::to_string(t.y) + ",\"text\":\"" +
            json_escape(t.utf8()) + "\"}";
  }
  line += "]}\n";
  std::fputs(line.c_str(), json);
  std::fflush(json);
}

void settle_and_shoot(const char* name) {
  wait_pumps(4);
  std::string n = name;
  call([n] { shoot(n); });
}

void hold_together(std::initializer_list<int> keys) {
  for (int k : keys) key_down(k);
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) key_up(*k);
}

// Answers the pages on the way until `arrived` holds for the page shown, then runs `then`.
void poll_until(std::function<bool(const Frame&)> arrived, std::function<void()> then) {
  const uint64_t presents = present_count(), pumps = pump_count();
  if (presents != poll.seen_presents) {
    poll.seen_presents = presents;
    poll.pumps_at_present = pumps;
    const Frame f = page();
    if (arrived(f)) {
      then();
      return;
    }
  } else if (pumps - poll.pumps_at_present > kWaitingPumps) {
    const Frame f = page();
    if (arrived(f)) {
      then();
      return;
    }
    if (++poll.answers > kMaxAnswers) {
      std::fprintf(stderr, "qv-sim: the watch script is stuck on:\n%s", f.dump().c_str());
      close_window();
      return;
    }
    poll.pumps_at_present = pumps;
    if (f.has("進む(ENTER)＞＞"))
      click(900, 5);
    else
      key(DIK_SPACE);
  }
  call([arrived, then] { poll_until(arrived, then); });
}

bool is_view(const Frame& f) { return f.has("イベント終了＞＞") && f.has("BackSpaceキーで2D/3D切替"); }
bool is_news(const Frame& f) { return f.has("進む(ENTER)＞＞") && f.has("MENU") && !f.has("ルンルン休暇中"); }

// The course page and back to the view (a text of it), then the event end
// confirmed and the quit from the next news screen.
void course_page_and_end(const char* view_text) {
  click(840, 38);  // コース紹介
  wait_text("戻る");
  settle_and_shoot("course");
  click(20, 24);
  wait_text(view_text);
  key_down(DIK_RETURN);
  wait_pumps(60);
  key_up(DIK_RETURN);
  wait_text("本当にイベントを終了してよろしいですか？");
  settle_and_shoot("end_question");
  key(DIK_RETURN);
  call([] {
    poll = poll_state{};
    poll_until(is_news, [] {
      finished = true;
      sim_script_quit();
    });
  });
}

// The view reached: its start, a while of play, the pause and one hour on.
void start_play_pause_hour_on() {
  view_reached = true;
  settle_and_shoot("start");
  key(DIK_SPACE);  // play
  wait_pumps(90);
  key(DIK_SPACE);  // pause
  settle_and_shoot("running");
  hold_together({DIK_LCONTROL, DIK_RIGHT});
}

// The fixed key script over the live view.
void view_script() {
  start_play_pause_hour_on();
  settle_and_shoot("3d_follow");
  click(10, 145);  // the lap times
  settle_and_shoot("3d_lap_times");
  click(10, 145);
  key(DIK_0);  // near camera
  settle_and_shoot("3d_near");
  key(DIK_0);
  key(DIK_6);  // the other facing
  settle_and_shoot("3d_facing");
  key(DIK_6);
  key(DIK_2);  // next camera target
  settle_and_shoot("3d_camera_next");
  key(DIK_T);
  key(DIK_P);  // top-down camera
  wait_pumps(2);
  settle_and_shoot("3d_topdown");
  key(DIK_P);
  key(DIK_9);  // fixed point at 2区 5.0km
  type("2\r");
  type("50\r");
  settle_and_shoot("3d_fixed_point");
  key(DIK_5);  // the runners' order at the fixed point
  settle_and_shoot("3d_fixed_point_runners");
  key(DIK_5);
  key(DIK_7);
  key(DIK_E);  // the stage entries
  wait_text("区間エントリー");
  settle_and_shoot("entry_page");
  key(DIK_RIGHT);
  wait_text("2区(");
  settle_and_shoot("entry_page_next");
  key(DIK_E);
  wait_text("イベント終了＞＞");
  key(DIK_R);  // the passing order
  wait_text("チーム通過順位");
  settle_and_shoot("passing_order");
  key(DIK_LEFT);
  wait_pumps(4);
  settle_and_shoot("passing_order_previous");
  key(DIK_R);
  wait_text("イベント終了＞＞");
  key(DIK_BACK);  // the course strip
  settle_and_shoot("strip");
  hold_together({DIK_LCONTROL, DIK_RIGHT});
  settle_and_shoot("strip_later");
  hold_together({DIK_LCONTROL, DIK_LSHIFT, DIK_RIGHT});
  hold_together({DIK_LCONTROL, DIK_LSHIFT, DIK_RIGHT});
  settle_and_shoot("strip_finish");
  key(DIK_BACK);
  settle_and_shoot("3d_finish");
  course_page_and_end("イベント終了＞＞");
}

// ---- the New-Year qualifier (15 October, after the October relay) ----
bool is_qualifier_view(const Frame& f) { return f.has("イベント終了＞＞") && f.has("正月予選"); }

// The qualifier's view; the October relay's view on the way is ended (once).
bool qualifier_arrived(const Frame& f) {
  static bool ending_relay = false;
  if (is_qualifier_view(f)) return true;
  if (!is_view(f)) {
    ending_relay = false;
  } else if (!ending_relay) {
    ending_relay = true;
    key_down(DIK_RETURN);
    wait_pumps(60);
    key_up(DIK_RETURN);
    wait_text("本当にイベントを終了してよろしいですか？");
    key(DIK_RETURN);
  }
  return false;
}

void qualifier_script() {
  start_play_pause_hour_on();
  settle_and_shoot("hour");
  for (int i = 0; i < 4; ++i) hold_together({DIK_RIGHT});
  settle_and_shoot("finishing");
  hold_together({DIK_LCONTROL, DIK_RIGHT});
  settle_and_shoot("finish");
  course_page_and_end("正月予選");
}

int relay_month(const std::string& stem) { return stem == "ekiden10" || stem == "yosen01" ? 10 : stem == "ekiden11" ? 11 : 1; }

}  // namespace

int sim_watch(const watch_options& options, FILE* out) {
  wopt = &options;
  json = out;
  shot_number = 0;
  view_reached = finished = false;
  poll = poll_state{};
  ::mkdir(options.shots.c_str(), 0755);

  use();
  reset();
  record_frames(4);
  set_guard(2000000, 0);
  rand_seed(options.sim.seed);

  sim_script_start(options.sim);
  // the player coaches no university (the relay's entries are the computer's),
  // and neither trains with nor courts high-school runners, the duties that
  // would stop every 進む
  sim_script_to_menu();
  click_text("監督するしない設定");
  wait_text("大学の監督を");
  for (int y : {200, 400, 500}) {  // 大学の監督を, 一緒に練習を, 熱烈勧誘を
    click(310, y + 5);
    wait_pumps(4);
  }
  click(20, 14);  // 戻る
  wait_text("ルンルン休暇");
  // the holiday to the relay's month
  const int month = relay_month(options.stem);
  // the game starts in April of year 1; a January relay is at the earliest in year 2
  const int years = std::max(options.year, month < 4 ? 2 : 1) - 1;
  click_text("ルンルン休暇");
  wait_text("何年後（0～50）までスキップしますか？");
  type((std::to_string(years) + "\r").c_str());
  wait_text("の何月（1～12）までスキップしますか？");
  type((std::to_string(month) + "\r").c_str());
  if (options.stem == "yosen01")
    call([] { poll_until(qualifier_arrived, qualifier_script); });
  else
    call([] { poll_until(is_view, view_script); });

  const int rc = game_start();
  if (rc != 0 || !view_reached || !finished || guard_tripped()) {
    std::fprintf(stderr, "qv-sim: the watch ended early (exit %d, view %s, %zu script steps left)%s%s\n", rc,
                 view_reached ? "reached" : "not reached", steps_left(), guard_tripped() ? ": " : "",
                 guard_tripped() ? guard_message().c_str() : "");
    return 2;
  }
  return 0;
}
