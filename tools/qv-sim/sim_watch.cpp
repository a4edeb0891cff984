#include "sim_watch.h"
#include "sim_watch_koukou.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "sim_json.h"
#include "univ_ekiden/newyear.h"
#include "world/game_state.h"
#include "world/world.h"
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

// One step of the record: the page as a PNG and its texts as a JSON line.
void shoot(const std::string& name) {
  char file[64];
  std::snprintf(file, sizeof file, "%02d_%s.png", ++shot_number, name.c_str());
  const std::string path = wopt->shots + "/" + file;
  const bool saved = save_png(path.c_str());
  const Frame f = page();
  std::string line = "{\"step\":" + std::to_string(shot_number) + ",\"name\":\"" + sim_json_escape(name) +
                     "\",\"png\":\"" + sim_json_escape(saved ? path : "") + "\",\"replay_time\":" +
                     std::to_string(replay_time) + ",\"texts\":[";
  for (size_t i = 0; i < f.texts.size(); ++i) {
    const Text& t = f.texts[i];
    if (i) line += ",";
    line += "{\"x\":" + std::to_string(t.x) + ",\"y\":" + std::to_string(t.y) + ",\"text\":\"" +
            sim_json_escape(t.utf8()) + "\"}";
  }
  line += "]}\n";
  std::fputs(line.c_str(), json);
  std::fflush(json);
}

std::string step_prefix;  // "replay_" while the replay runs the key script

void settle_and_shoot(const char* name) {
  wait_pumps(4);
  std::string n = step_prefix + name;
  call([n] { shoot(n); });
}

void hold_together(std::initializer_list<int> keys) {
  for (int k : keys) key_down(k);
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) key_up(*k);
}

// A pre-race prediction met on the way is a step of the record (before 進む).
void record_prediction_page(const Frame& f) {
  for (const Text& t : f.texts)
    if (t.x == 300 && t.y == 20 && t.text.find("直前順位予想！！") != std::string::npos) return shoot("prediction");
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
    record_prediction_page(f);
    if (f.has("進む(ENTER)＞＞"))
      click(900, 5);
    else if (f.has("(Hit Enter Key)"))  // a coached team's messages
      key(DIK_RETURN);
    else
      key(DIK_SPACE);
  }
  call([arrived, then] { poll_until(arrived, then); });
}

bool is_view(const Frame& f) { return f.has("イベント終了＞＞") && f.has("BackSpaceキーで2D/3D切替"); }
bool is_news(const Frame& f) { return f.has("進む(ENTER)＞＞") && f.has("MENU") && !f.has("ルンルン休暇中"); }

void replay_script();

// From the live view: Enter twice to end the event, the news, then the replay
// (with --replay) or the quit.
void end_event_script() {
  wait_text("イベント終了＞＞");
  key_down(DIK_RETURN);
  wait_pumps(60);
  key_up(DIK_RETURN);
  wait_text("本当にイベントを終了してよろしいですか？");
  settle_and_shoot("end_question");
  key(DIK_RETURN);
  call([] {
    poll = poll_state{};
    poll_until(is_news, [] {
      if (wopt->replay) return replay_script();
      finished = true;
      sim_script_quit();
    });
  });
}

// The course page and back to the view (a text of it).
void course_page(const char* view_text) {
  click(840, 38);  // コース紹介
  wait_text("戻る");
  settle_and_shoot("course");
  click(20, 24);
  wait_text(view_text);
}

void analysis_at_start(const char* view_text);

// The view reached (a text of its header): its start, a while of play, the
// pause and one hour on.
void start_play_pause_hour_on(const char* view_text) {
  settle_and_shoot("start");
  if (wopt->analysis) analysis_at_start(view_text);
  key(DIK_SPACE);  // play
  wait_pumps(90);
  key(DIK_SPACE);  // pause
  settle_and_shoot("running");
  hold_together({DIK_LCONTROL, DIK_RIGHT});
}

// A press of `button` held over a few passes at (x, y).
void press_at(int x, int y, int button) {
  mouse_move(x, y);
  mouse_down(button);
  wait_pumps(3);
  mouse_up(button);
}

// --analysis at view time 0: the stage nobody has finished yet, then back.
void analysis_at_start(const char* view_text) {
  key(DIK_B);
  wait_text("分析画面は全員が走り終わった区間でないと表示できません");
  settle_and_shoot("analysis_unavailable");
  key(DIK_B);
  wait_text(view_text);
}

// --analysis after the finish: the table of the last stage, scrolled to its
// end, the speed graph of row 0 alone and against row 1, the legend; then the
// rank graph of the followed team; back on the view (a text of its header).
void analysis_after_finish(const char* view_text) {
  key(DIK_B);
  wait_text("左スクロール");
  settle_and_shoot("analysis");
  key(DIK_LEFT);
  settle_and_shoot("analysis_last_stage");
  for (int i = 0; i < 8; ++i) click(360, 75);  // 左スクロール
  settle_and_shoot("analysis_scrolled");
  press_at(300, 155, MOUSE_LEFT);
  wait_text("スピード推移グラフ");
  settle_and_shoot("speed_graph");
  click(10, 10);  // 戻る
  wait_text("左スクロール");
  press_at(300, 180, MOUSE_RIGHT);
  wait_text("比較選手 ");
  settle_and_shoot("speed_graph_compare");
  click(10, 10);
  wait_text("左スクロール");
  click(20, 55);  // 用語説明
  wait_text("タイム分析画面の用語説明");
  settle_and_shoot("legend");
  click(20, 15);  // 戻る
  wait_text("左スクロール");
  key(DIK_B);
  wait_text(view_text);
  key(DIK_G);
  wait_text("戻る(Gキー)");
  settle_and_shoot("rank_graph");
  key(DIK_G);
  wait_text(view_text);
}

// The 3D steps of a relay view after the hour on: the lap times, the near
// camera, the other facing, the next target, the top-down camera, the fixed
// point 5.0 km into the stage typed (e.g. "2\r") with its two lists.
void view_3d_steps(const char* fixed_stage) {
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
  key(DIK_9);  // the fixed point
  type(fixed_stage);
  type("50\r");
  settle_and_shoot("3d_fixed_point");
  key(DIK_5);  // the runners' order at the fixed point
  settle_and_shoot("3d_fixed_point_runners");
  key(DIK_5);
  key(DIK_7);
}

// The fixed key script over a relay view whose header shows `view_text` (its
// end label), up to the course page and back.
void view_key_steps(const char* view_text) {
  start_play_pause_hour_on(view_text);
  view_3d_steps("2\r");  // 2区 5.0km
  key(DIK_E);  // the stage entries
  wait_text("区間エントリー");
  settle_and_shoot("entry_page");
  key(DIK_RIGHT);
  wait_pumps(4);  // the next stage (the page opens on the stage it showed last)
  settle_and_shoot("entry_page_next");
  key(DIK_E);
  wait_text(view_text);
  key(DIK_R);  // the passing order
  wait_text("チーム通過順位");
  settle_and_shoot("passing_order");
  key(DIK_LEFT);
  wait_pumps(4);
  settle_and_shoot("passing_order_previous");
  // back on the stage it opened on, where the next opening (the replay's) starts:
  // a stage the last team has reached, with its lists
  key(DIK_RIGHT);
  wait_pumps(4);
  key(DIK_R);
  wait_text(view_text);
  key(DIK_BACK);  // the course strip
  settle_and_shoot("strip");
  hold_together({DIK_LCONTROL, DIK_RIGHT});
  settle_and_shoot("strip_later");
  hold_together({DIK_LCONTROL, DIK_LSHIFT, DIK_RIGHT});
  hold_together({DIK_LCONTROL, DIK_LSHIFT, DIK_RIGHT});
  settle_and_shoot("strip_finish");
  key(DIK_BACK);
  settle_and_shoot("3d_finish");
  if (wopt->analysis) analysis_after_finish(view_text);
  // the strip once every team is home (eight hours on): the finished teams at
  // the goal with their places and totals, the strip at the course end
  key(DIK_BACK);
  for (int i = 0; i < 8; ++i) hold_together({DIK_LCONTROL, DIK_RIGHT});
  settle_and_shoot("strip_after_finish");
  key(DIK_BACK);
  course_page(view_text);
}

// The fixed key script over the live view, then the event end.
void view_script() {
  view_reached = true;
  view_key_steps("イベント終了＞＞");
  end_event_script();
}

// ---- the replay of the edition just run (--replay) ----------------------------------------
const char* kReplayEnd = "戻る　　　　＞＞";

// From a top-bar screen: 前回大会, the relay's previous edition, VTR再生.
void open_replay() {
  click_text("前回大会");
  wait_text("大学駅伝年表");
  click_text(wopt->stem == "ekiden10" ? "前回10月駅伝" : wopt->stem == "ekiden11" ? "前回11月駅伝" : "前回正月駅伝");
  wait_text("VTR再生");
  click(605, 5);
  wait_text(kReplayEnd);
}

// Enter: back on the edition's page.
void leave_replay() {
  key(DIK_RETURN);
  wait_text("VTR再生");
}

// The live key script again in the replay (steps replay_*), left with Enter;
// reopened from the same page (replay_reopened), left; the page left and
// opened again: a fresh replay (replay_fresh); then the quit.
void replay_script() {
  step_prefix = "replay_";
  open_replay();
  view_key_steps(kReplayEnd);
  step_prefix.clear();
  leave_replay();
  click(605, 5);
  wait_text(kReplayEnd);
  settle_and_shoot("replay_reopened");
  leave_replay();
  click(220, 5);  // " 戻る "
  wait_text("大学駅伝年表");
  call([] {
    click_text(wopt->stem == "ekiden10" ? "前回10月駅伝" : wopt->stem == "ekiden11" ? "前回11月駅伝" : "前回正月駅伝");
    wait_text("VTR再生");
    click(605, 5);
    wait_text(kReplayEnd);
    settle_and_shoot("replay_fresh");
    leave_replay();
    click(220, 5);
    wait_text("大学駅伝年表");
    call([] {
      finished = true;
      sim_script_quit();
    });
  });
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
  view_reached = true;
  start_play_pause_hour_on("正月予選");
  settle_and_shoot("hour");
  for (int i = 0; i < 4; ++i) hold_together({DIK_RIGHT});
  settle_and_shoot("finishing");
  hold_together({DIK_LCONTROL, DIK_RIGHT});
  settle_and_shoot("finish");
  course_page("正月予選");
  end_event_script();
}


// ---- the New-Year relay coached: orders (--orders) and the AI placement (--ai) -------------

bool is_newyear_entry(const Frame& f) { return f.has("AIに区間配置を任せる") && f.has("大会へ進む＞＞"); }

void stuck(const char* what) {
  std::fprintf(stderr, "qv-sim: %s\n%s", what, page().dump().c_str());
  close_window();
}

// The view time to `t` with the arrow keys (an hour, ten minutes, a minute at a
// time), at most a minute short of it.
void arrows_to(double t) {
  double now = replay_time;
  for (; now + 3600.0 <= t; now += 3600.0) hold_together({DIK_LCONTROL, DIK_RIGHT});
  for (; now + 600.0 <= t; now += 600.0) hold_together({DIK_LSHIFT, DIK_RIGHT});
  for (; now + 60.0 <= t; now += 60.0) hold_together({DIK_RIGHT});
}

// The view time when the player's runner on 2区 nears the end of his call.
double call_view_time() {
  const univ_rec& t = univ_table[player_univ];
  double s = 0.0;
  for (int r = 0; r < course_rows[0]; ++r) s += t.row_times[0][r];
  for (int r = 0; r <= call_row[1] + 3 && r < course_rows[1]; ++r) s += t.row_times[1][r];
  return s;
}

// The live view after the pre-race pages: the start, the call on 2区 (with
// --orders), the finish, the player's orders check page, the event end.
void newyear_view_script() {
  view_reached = true;
  settle_and_shoot("start");
  call([] {
    if (wopt->orders) {
      arrows_to(call_view_time());
      settle_and_shoot("call_effect");
    }
    for (int i = 0; i < 11; ++i) hold_together({DIK_LCONTROL, DIK_LSHIFT, DIK_RIGHT});
    settle_and_shoot("finish");
    click(140, 165);  // 指示内容確認へ
    wait_text("の指示内容一覧");
    settle_and_shoot("orders_check");
    click(10, 8);
    end_event_script();
  });
}

// The pre-race pages: with --orders the call on 2区, 前半突込 on 10区 and
// 前半抑え on 9区, and the start dash; with --ai each page as it stands and the
// start dash left to the runner.
void newyear_prerace_pages() {
  wait_text("各区間の終盤に総監督の声掛けを依頼するかしないか");
  if (wopt->orders) click(10, 60 * 1 + 124);  // 2区: 依頼する
  settle_and_shoot("call_page");
  click(480, 125);  // 全て確定して進む
  wait_text("2区以降の選手に指示をするかしないか");
  if (wopt->orders) {
    click(110, 60 * 9 + 125);  // 10区 前半突込
    wait_pumps(4);
    click(110, 60 * 8 + 145);  // 9区 前半抑え
  }
  settle_and_shoot("orders_page");
  click(480, 125);
  wait_text("1区の選手にスタート直後に飛び出すよう指示をするかしないか");
  settle_and_shoot("start_dash_page");
  click(310, wopt->orders ? 255 : 355);  // 飛び出せ, or 選手に任せる
  call([] {
    poll = poll_state{};
    poll_until(is_view, newyear_view_script);
  });
}

// The AI forecast before the pages: its stage view, one stage on, back, on.
void newyear_forecast_script() {
  wait_text("正月駅伝直前AI順位予想！！");
  settle_and_shoot("forecast");
  click(460, 455);  // 区間別順位推移表示へ
  wait_text("正月駅伝直前AI順位予想区間別詳細");
  settle_and_shoot("forecast_stages");
  key(DIK_RIGHT);
  settle_and_shoot("forecast_stages_next");
  click(10, 6);  // 総合順位予想に戻る
  wait_text("区間別順位推移表示へ");
  click(900, 5);  // 進む
  call(newyear_prerace_pages);
}

// --orders on the entry list: everyone starts at 不出場; the k-th runner not
// injured goes to stage k + 1 by k + 1 left clicks on his stage cell.
void newyear_orders_entry() {
  const Frame f = page();
  std::vector<int> rows, injured;
  for (const Text& t : f.texts) {
    if (t.x == 2 && t.text == std::string("不出場") && t.y >= 50) rows.push_back(t.y);
    if (t.text == std::string("怪我")) injured.push_back(t.y);
  }
  // the injured stay out
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [&](int y) { return std::find(injured.begin(), injured.end(), y) != injured.end(); }),
             rows.end());
  std::sort(rows.begin(), rows.end());
  if (rows.size() < 10) return stuck("the entry list has fewer than ten runners");
  for (int k = 0; k < 10; ++k)
    for (int c = 0; c <= k; ++c) {
      click(10, rows[static_cast<size_t>(k)] + 5);
      wait_pumps(4);
    }
  settle_and_shoot("entry_placed");
  click(900, 5);  // 大会へ進む
  call(newyear_forecast_script);
}

// --ai on the entry list: AIに区間配置を任せる, its search, back on the list.
void newyear_ai_entry() {
  click(720, 20);
  wait_text("3,628,800通りの組み合わせの中で一番合計タイムが速い区間配置をします");
  settle_and_shoot("ai_assignment");
  click(310, 105);
  wait_text("の順で検討する配置が最速になりました");
  settle_and_shoot("ai_done");
  key(DIK_SPACE);
  wait_text("大会へ進む＞＞");
  settle_and_shoot("entry_ai_placed");
  click(900, 5);
  call(newyear_forecast_script);
}

void newyear_entry_script() {
  view_reached = false;
  if (is_view(page())) return stuck("the player's university does not run in the New-Year relay");
  settle_and_shoot("entry");
  call(wopt->orders ? newyear_orders_entry : newyear_ai_entry);
}

int relay_month(const std::string& stem) {
  if (koukou_watch_stem(stem)) return koukou_watch_month(stem);
  return stem == "ekiden10" || stem == "yosen01" ? 10 : stem == "ekiden11" ? 11 : 1;
}

}  // namespace

void sim_watch_start(const sim_options& sim, bool coach_university, int years, int month) {
  use();
  reset();
  record_frames(4);
  set_guard(2000000, 0);
  rand_seed(sim.seed);

  sim_script_start(sim);
  // the player coaches no university (unless asked: the relay's entries are
  // then the computer's), and neither trains with nor courts high-school
  // runners, the duties that would stop every 進む
  sim_script_to_menu();
  click_text("監督するしない設定");
  wait_text("大学の監督を");
  for (int y : {200, 400, 500}) {  // 大学の監督を, 一緒に練習を, 熱烈勧誘を
    if (y == 200 && coach_university) continue;
    click(310, y + 5);
    wait_pumps(4);
  }
  click(20, 14);  // 戻る
  wait_text("ルンルン休暇");
  click_text("ルンルン休暇");
  wait_text("何年後（0～50）までスキップしますか？");
  type((std::to_string(years) + "\r").c_str());
  wait_text("の何月（1～12）までスキップしますか？");
  type((std::to_string(month) + "\r").c_str());
}

// ---- the steps the high-school stems share (sim_watch_koukou.h) ----
void watch_shoot(const char* name) { settle_and_shoot(name); }
void watch_poll_until(std::function<bool(const Frame&)> arrived, std::function<void()> then) {
  poll = poll_state{};
  poll_until(std::move(arrived), std::move(then));
}
void watch_start_play_pause_hour_on() {
  view_reached = true;
  start_play_pause_hour_on("イベント終了＞＞");
}
void watch_3d_steps(const char* fixed_stage) { view_3d_steps(fixed_stage); }
void watch_hold(std::initializer_list<int> keys) { hold_together(keys); }
void watch_course_page_and_end(const char* view_text) {
  course_page(view_text);
  end_event_script();
}
void watch_stuck(const char* what) { stuck(what); }

int sim_watch(const watch_options& options, FILE* out) {
  wopt = &options;
  json = out;
  shot_number = 0;
  view_reached = finished = false;
  step_prefix.clear();
  poll = poll_state{};
  ::mkdir(options.shots.c_str(), 0755);

  const bool coached = options.orders || options.ai;
  // the holiday to the relay's month
  const int month = relay_month(options.stem);
  // the game starts in April of year 1; a January relay is at the earliest in year 2
  const int years = std::max(options.year, month < 4 ? 2 : 1) - 1;
  sim_watch_start(options.sim, coached, years, month);
  if (koukou_watch_stem(options.stem))
    call([] { koukou_watch_begin(wopt->stem); });
  else if (options.stem == "yosen01")
    call([] { poll_until(qualifier_arrived, qualifier_script); });
  else if (coached)
    call([] { poll_until([](const Frame& f) { return is_newyear_entry(f) || is_view(f); }, newyear_entry_script); });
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
