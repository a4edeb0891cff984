/*
 * Drives recorded walks through the 前回大会 menu. sim_review plays the run turn by turn until the
 * latest menu date among the requested kinds, records the high-school news pages on their dates,
 * then walks one entry per requested kind. sim_script_visit_last_races walks the university
 * entries the same way. Both queue steps into the shared plan_state through sim_last_race_step.
 * run_plan/next_step run those steps in order and hand over to a one-shot `then`. turn_poll
 * re-queues itself through call and reacts to new frames (present_count) or to a page that stays
 * unchanged too long.
 */
#include "sim_review.h"
#include "sim_watch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "frame/frame.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "sim_records.h"
#include "world/game_state.h"
#include "world/world.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

constexpr int kSettlePumps = 6;
constexpr uint64_t kWaitingPumps = 3000;  // the same page this long: it waits for a key
constexpr int kMaxAnswers = 600;          // pages answered on the way before giving up

// ---- the recorded steps ------------------------------------------------------------------

struct plan_state {
  // State of the step chain: `plan` holds the queued steps, `at` the next one to run, `pages` the
  // recorded pictures and `then` what follows the plan.
  std::string shots;
  FILE* out = nullptr;
  int pages = 0;
  std::vector<std::function<void()>> plan;
  size_t at = 0;
  std::function<void()> then;
} g;

// `then` is copied and cleared before being called, so it may queue a new plan and call run_plan
// again without overwriting the function that is still running.
void next_step() {
  if (g.at < g.plan.size()) {
    g.plan[g.at++]();
    return;
  }
  g.plan.clear();
  g.at = 0;
  if (g.then) {
    auto then = g.then;
    g.then = nullptr;
    then();
  }
}

void shoot(const std::string& name) { sim_record_page(g.shots, g.out, ++g.pages, name); }

// Starts queued steps, then `then`.
void run_plan(std::function<void()> then) {
  // Starts the first step at once, not through a script call.
  g.then = std::move(then);
  g.at = 0;
  next_step();
}

// Keys go down in order and come up in reverse, e.g. Ctrl down, Right down, Right up, Ctrl up, so
// the game sees one chord.
void hold_together(std::initializer_list<int> keys) {
  for (int k : keys) key_down(k);
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) key_up(*k);
}

// ---- the review -------------------------------------------------------------------------

bool finished = false;

// open_date uses today()'s scale: 11105 is year 1, 11/05, and 20325 is year 2, 3/25.
struct review_kind {
  const char* kind;
  const char* label;
  int open_date;  // yyyymmdd with the game year: the menu's date
  bool area;      // prefecture (yosenkoukou) or region (tikutaikai) picker
};
const review_kind kKinds[4] = {{"yosenkoukou", "前回高校駅伝都道府県予選", 11105, true},
                               {"tikutaikai", "前回高校駅伝地区大会", 11205, true},
                               {"ekidenkoukou", "前回全国高校駅伝", 20105, false},
                               {"ekidenima", "前回春の高校居間駅伝", 20325, false}};

struct review_item {
  const review_kind* kind;
  int area;
};

// Reads comma-separated kind[:area] entries such as "yosenkoukou:3,ekidenkoukou". Area kinds need
// an area below the prefecture or region count; other kinds refuse a colon. An empty part is an
// unknown entry. On failure `why` holds the reason, and an empty list fails too.
bool parse_list(const std::string& list, std::vector<review_item>& items, std::string& why) {
  std::stringstream ss(list);
  std::string part;
  while (std::getline(ss, part, ',')) {
    const size_t colon = part.find(':');
    const std::string name = part.substr(0, colon);
    const review_kind* k = nullptr;
    for (const review_kind& c : kKinds)
      if (name == c.kind) k = &c;
    if (!k) {
      why = "unknown entry " + part;
      return false;
    }
    int area = -1;
    if (k->area) {
      const int limit = name == "yosenkoukou" ? TODOUFUKEN_COUNT : TIKU_COUNT;
      char* end = nullptr;
      const long v = colon == std::string::npos ? -1 : std::strtol(part.c_str() + colon + 1, &end, 10);
      if (colon == std::string::npos || *end != '\0' || v < 0 || v >= limit) {
        why = part + " needs an area 0.." + std::to_string(limit - 1);
        return false;
      }
      area = static_cast<int>(v);
    } else if (colon != std::string::npos) {
      why = part + " takes no area";
      return false;
    }
    items.push_back({k, area});
  }
  if (items.empty()) why = "an empty list";
  return !items.empty();
}

// Options of the running review, set by sim_review; koukou_page_script reads vtr, and walk_menu
// reads shots.
const review_options* ropt = nullptr;

// From the 前回大会 menu: the entry's label, its picker answered, its page.
void open_entry(const sim_last_race_entry& e) {
  // For area entries the picker's prompt is awaited and the area's cell is clicked 10 right and 5
  // below its corner. Every entry ends once its page text shows.
  click_text(e.label.c_str());
  if (e.area >= 0) {
    wait_text("クリックしてください");
    click(e.picker_x + 10, e.picker_y + 5);
  }
  wait_text(e.page_text.c_str());
}

// The replay's key script, from its first picture: it ends standing on the
// edition's page (opened a second time).
void vtr_script(const sim_last_race_entry& e) {
  const std::string n = e.name;
  const std::string back = e.page_text;
  const std::string replay = "EでEntries,Rで順位表示";
  auto to_replay = [replay] { wait_text(replay.c_str()); };
  // An empty name marks an unrecorded step: it only moves between recorded states.
  sim_last_race_step(n + "_vtr_start", [] {});
  sim_last_race_step("", [] { key(DIK_SPACE); });
  sim_last_race_step(n + "_vtr_hour", [] { hold_together({DIK_LCONTROL, DIK_RIGHT}); });
  sim_last_race_step(n + "_vtr_lap_times", [] { click(10, 145); });
  sim_last_race_step(n + "_vtr_near", [] { key(DIK_0); });
  sim_last_race_step("", [] { key(DIK_0); });
  sim_last_race_step(n + "_vtr_camera_ring", [] {
    for (int i = 0; i < 3; ++i) key(DIK_2);
  });
  sim_last_race_step("", [] { key(DIK_T); });
  sim_last_race_step(n + "_vtr_fixed_point", [] {
    key(DIK_9);
    wait_text("表示したい定点が存在する区間を入力してください(例:2区なら2)");
    type("3\r");
    wait_text("表示したい定点を100m単位で入力してください（例:10.7km地点なら107）");
    type("50\r");
    wait_text("カメラ＝定点");
  });
  sim_last_race_step(n + "_vtr_fixed_point_runners", [] { key(DIK_5); });
  sim_last_race_step("", [] {
    key(DIK_5);
    key(DIK_7);
  });
  sim_last_race_step(n + "_vtr_entry_page", [] {
    key(DIK_E);
    wait_text("区間エントリー");
  });
  sim_last_race_step(n + "_vtr_entry_page_down", [] { key(DIK_DOWN); });
  sim_last_race_step("", [to_replay] {
    key(DIK_E);
    to_replay();
  });
  sim_last_race_step(n + "_vtr_passing_order", [] {
    key(DIK_R);
    wait_text("チーム通過順位・個人区間順位");
  });
  sim_last_race_step("", [to_replay] {
    key(DIK_R);
    to_replay();
  });
  sim_last_race_step(n + "_vtr_finish", [] {
    // Ctrl+Shift+Right (+4,200 s a pass) until the last school's total lies behind
    double last = 0.0;
    // Only slots below both koukou_last_schools and RACE_KOUKOU_SLOTS count, and totals at or
    // above NO_RACE_TIME_F are ignored.
    for (int k = 0; k < koukou_last_schools && k < RACE_KOUKOU_SLOTS; ++k)
      for (const race_place_history_entry& h : race_koukou_table[k].race_place_history)
        if (h.total[0] < NO_RACE_TIME_F) last = std::max(last, h.total[0]);
    // For example, last 8000 s and replay_time 0 give (8002/4200 = 1)+1 = 2 passes; max keeps at
    // least one pass.
    const int passes = std::max(1, static_cast<int>((last + 2.0 - replay_time) / 4200.0) + 1);
    for (int i = 0; i < passes; ++i) {
      hold_together({DIK_LCONTROL, DIK_LSHIFT, DIK_RIGHT});
      wait_pumps(2);
    }
  });
  // Return leaves the replay back to the edition's page.
  sim_last_race_step(n + "_vtr_left", [back] {
    key(DIK_RETURN);
    wait_text(back.c_str());
  });
  // Reopening the replay from the page is recorded as the resumed state.
  sim_last_race_step(n + "_vtr_resumed", [to_replay] {
    click(605, 5);
    to_replay();
  });
  sim_last_race_step("", [back] {
    key(DIK_RETURN);
    wait_text(back.c_str());
  });
  // the page left and the same edition opened again: a fresh replay
  sim_last_race_step("", [] {
    click(220, 5);  // " 戻る "
    wait_text("大学駅伝年表");
  });
  sim_last_race_step("", [e] { open_entry(e); });
  // After leaving the page and reopening the edition, the start prompt must show again.
  sim_last_race_step(n + "_vtr_restarted", [] {
    click(605, 5);
    wait_text("SPACEキーでスタート");
  });
  sim_last_race_step("", [back] {
    key(DIK_RETURN);
    wait_text(back.c_str());
  });
}

// The script of a high-school previous-edition page.
void koukou_page_script(const sim_last_race_entry& e) {
  // close_sub queues an unrecorded step that dismisses a message with Space or clicks 戻る, then
  // waits for the edition's page.
  const std::string n = e.name;
  const std::string back = e.page_text;
  auto close_sub = [back] {
    sim_last_race_step("", [back] {
      if (page().has("Hit Any Key")) key(DIK_SPACE);
      else click(10, 24);
      wait_text(back.c_str());
    });
  };
  sim_last_race_step(n + "_page", [] {});
  sim_last_race_step(n + "_right", [] { key(DIK_RIGHT); });
  sim_last_race_step(n + "_shift_right", [] { hold_together({DIK_LSHIFT, DIK_RIGHT}); });
  sim_last_race_step(n + "_ctrl_right", [] { hold_together({DIK_LCONTROL, DIK_RIGHT}); });
  sim_last_race_step(n + "_down", [] { key(DIK_DOWN); });
  sim_last_race_step(n + "_runners", [] { click(112, 175); });
  sim_last_race_step(n + "_span", [] { click(212, 175); });
  sim_last_race_step(n + "_span_set", [] {
    // The start row is min(10, rows-1) and the end row max(min(50, rows), start+1), so the end
    // always lies past the start. For example, 30 rows give 10 and 30, 80 rows give 10 and 50, and
    // 1 row gives 0 and 1.
    const int rows = std::clamp<int>(last_course_rows[std::clamp<int>(last_view_stage, 0, MAX_STAGES - 1)], 1, MAX_ROWS);
    click(320, 175);
    wait_text("始点を100m単位で入力してください（例:10.7km地点なら107）");
    type((std::to_string(std::min(10, rows - 1)) + "\r").c_str());
    wait_text("終点を100m単位で入力してください（例:15.0km地点なら150）");
    type((std::to_string(std::max(std::min(50, rows), std::min(10, rows - 1) + 1)) + "\r").c_str());
    wait_text("表示定点変更");
  });
  sim_last_race_step(n + "_schools", [] { click(12, 175); });
  sim_last_race_step(n + "_summary", [] {
    click(110, 205);
    wait_pumps(20);
  });
  close_sub();
  sim_last_race_step(n + "_results", [] {
    click(405, 5);
    wait_pumps(20);
  });
  close_sub();
  sim_last_race_step(n + "_course", [] {
    click(805, 35);
    wait_text("区間　合計");
  });
  close_sub();
  sim_last_race_step(n + "_vtr", [] {
    click(605, 5);
    wait_text("SPACEキーでスタート");
  });
  // With vtr the replay script follows; otherwise Return leaves the replay at once.
  if (ropt && ropt->vtr) {
    vtr_script(e);
    return;
  }
  sim_last_race_step("", [back] {
    key(DIK_RETURN);
    wait_text(back.c_str());
  });
}

// ---- the turns to the review date ----------------------------------------------------------

struct turn_poll_state {
  // seen_presents and pumps_at_present mark the last new frame. answers counts pages answered on a
  // quiet screen. last_date is the date whose news was handled. ending_view keeps one live view
  // from being ended twice. target is the latest open_date requested.
  uint64_t seen_presents = 0;
  uint64_t pumps_at_present = 0;
  int answers = 0;
  int last_date = 0;
  bool ending_view = false;
  int target = 0;
} poll;

// Year 1, November 5 gives 11105, the scale of review_kind::open_date.
int today() { return (game_year * 100 + game_month) * 100 + game_day; }
// The holiday banner excludes news screens shown during the holiday.
bool is_news(const Frame& f) { return f.has("進む(ENTER)＞＞") && f.has("MENU") && !f.has("ルンルン休暇中"); }
// A live view of either family (the high-school view offers no strip switch).
bool is_view(const Frame& f) { return f.has("イベント終了＞＞") && f.has("経過時間："); }
// These are the month-days of kKinds' four open dates.
bool koukou_news_date() {
  const int md = game_month * 100 + game_day;
  return md == 1105 || md == 1205 || md == 105 || md == 325;
}

void turn_poll();
void walk_menu();

// Dumps the page and closes the window; finished stays false, so sim_review reports an early end.
void stuck(const char* what) {
  std::fprintf(stderr, "qv-sim: %s at %d/%d/%d:\n%s", what, game_year, game_month, game_day, page().dump().c_str());
  close_window();
}

// A news screen of a new date: its high-school pages recorded, then the next
// turn or the walk.
void news_arrived() {
  // Set first, so later frames of the same news are not taken as new news.
  poll.last_date = today();
  if (koukou_news_date()) {
    char base[32];
    std::snprintf(base, sizeof base, "news_%02d%02d", game_month, game_day);
    const std::string b = base;
    // If the results are on their second page, Up first puts them on the first page before
    // recording.
    sim_last_race_step("", [] {
      if (game_flags[GF_RESULT_PAGE2] == 1) key(DIK_UP);
    });
    sim_last_race_step(b + "_1", [] {});
    sim_last_race_step(b + "_2", [] { key(DIK_DOWN); });
    sim_last_race_step("", [] { key(DIK_UP); });
  }
  // Runs after any news steps. At or past the target date the menu walk starts; otherwise 進む is
  // clicked and polling restarts from fresh counters.
  run_plan([] {
    if (today() >= poll.target) {
      walk_menu();
      return;
    }
    click(900, 5);  // 進む
    poll.seen_presents = present_count();
    poll.pumps_at_present = pump_count();
    call(turn_poll);
  });
}

// A new frame is checked for news of a new date or a live view. With no new frame for more than
// kWaitingPumps pumps, the page is answered by its text. Past kMaxAnswers answers, stuck returns
// without re-queuing, so polling stops.
void turn_poll() {
  const uint64_t presents = present_count(), pumps = pump_count();
  if (presents != poll.seen_presents) {
    poll.seen_presents = presents;
    poll.pumps_at_present = pumps;
    const Frame f = page();
    if (is_news(f) && today() != poll.last_date) {
      news_arrived();
      return;
    }
    if (!is_view(f)) {
      poll.ending_view = false;
    } else if (!poll.ending_view) {  // a live view on the way: ended without pictures
      poll.ending_view = true;
      // Return is held for 60 pumps and then the end is confirmed. ending_view stays set until a
      // frame without a view shows, so later frames of the same view send no second Return.
      key_down(DIK_RETURN);
      wait_pumps(60);
      key_up(DIK_RETURN);
      wait_text("本当にイベントを終了してよろしいですか？");
      key(DIK_RETURN);
    }
  } else if (pumps - poll.pumps_at_present > kWaitingPumps) {
    const Frame f = page();
    if (++poll.answers > kMaxAnswers) return stuck("the review is stuck");
    poll.pumps_at_present = pumps;
    if (f.has("ルンルン休暇から復帰しました！")) key(DIK_SPACE);
    else if (f.has("大会へ進む＞＞")) key(DIK_RETURN);
    else if ((f.has("進む(ENTER)＞＞") && !is_news(f)) || f.has("イベント終了＞＞")) click(900, 5);
    else if (f.has("Hit Enter Key") || f.has("本当にイベントを終了してよろしいですか？")) key(DIK_RETURN);
    else key(DIK_SPACE);
  }
  call(turn_poll);
}

std::vector<review_item> g_items;

// Prefectures 25 and up sit in a second column: area 27 opens at (400,80), and region 3 or
// prefecture 3 at (200,105). Entry names carry the area, e.g. "yosenkoukou_27".
void walk_menu() {
  std::vector<sim_last_race_entry> entries;
  for (const review_item& it : g_items) {
    sim_last_race_entry e;
    e.label = it.kind->label;
    e.area = it.area;
    if (it.area >= 0) {
      const bool prefecture = std::string(it.kind->kind) == "yosenkoukou";
      e.picker_x = prefecture && it.area >= 25 ? 400 : 200;
      e.picker_y = 30 + 25 * (prefecture && it.area >= 25 ? it.area - 25 : it.area);
      e.name = std::string(it.kind->kind) + "_" + std::to_string(it.area);
    } else {
      e.name = it.kind->kind;
    }
    e.page_text = "高校名をクリックで概要表示";
    e.page_script = koukou_page_script;
    entries.push_back(e);
  }
  // Only the walk's end sets finished; that flag is what lets sim_review succeed.
  sim_walk_last_race_menu(entries, ropt->shots, g.out, [] {
    finished = true;
    sim_script_quit();
  });
}

// ---- the university previous editions (--visit-last-races) ----------------------------------

const char* const kUnivPageText = "←→キーで表示地点100mずつ変更、SHIFTキー同時押しで1kmずつ、CTRLキー同時押しで10kmずつ";
const char* const kYosen11Text = "↑↓で全体表示とあなたの大学の結果表示を切替";

// Leaves a sub-page (its 戻る, or a key on a message) and waits for the page.
void univ_close_sub(const char* back) {
  const std::string b = back;
  sim_last_race_step("", [b] {
    if (page().has("Hit Any Key")) key(DIK_SPACE);
    else click(10, 24);
    wait_text(b.c_str());
  });
}

// The span entry of mode 2: from row 10 to row 50 of the stage (fewer rows: inside it).
void univ_span_set() {
  // With 30 rows this enters 10 and 30; with 80 rows it enters 10 and 50.
  const int rows = std::clamp<int>(last_course_rows[std::clamp<int>(last_view_stage, 0, MAX_STAGES - 1)], 1, MAX_ROWS);
  click(320, 175);
  wait_text("始点を100m単位で入力してください（例:10.7km地点なら107）");
  const int from = std::min(10, rows - 1);
  type((std::to_string(from) + "\r").c_str());
  wait_text("終点を100m単位で入力してください（例:15.0km地点なら150）");
  type((std::to_string(std::max(std::min(50, rows), from + 1)) + "\r").c_str());
  wait_text("表示定点変更");
}

// The course page is recorded and then closed back to the university page.
void univ_course(const std::string& n) {
  sim_last_race_step(n + "_course", [] {
    click(805, 35);
    wait_text("区間　合計");
  });
  univ_close_sub(kUnivPageText);
}

void univ_relay_script(const sim_last_race_entry& e) {
  const std::string n = e.name;
  sim_last_race_step(n + "_page", [] {});
  // Five single Right presses, each recorded on its own.
  for (int i = 1; i <= 5; ++i) sim_last_race_step(n + "_right" + std::to_string(i), [] { key(DIK_RIGHT); });
  sim_last_race_step(n + "_shift_right", [] { hold_together({DIK_LSHIFT, DIK_RIGHT}); });
  sim_last_race_step(n + "_ctrl_right", [] { hold_together({DIK_LCONTROL, DIK_RIGHT}); });
  sim_last_race_step(n + "_runners", [] { click(112, 175); });
  sim_last_race_step(n + "_span", [] { click(212, 175); });
  sim_last_race_step(n + "_span_set", univ_span_set);
  sim_last_race_step(n + "_univs", [] { click(12, 175); });
  sim_last_race_step(n + "_down", [] { key(DIK_DOWN); });
  sim_last_race_step(n + "_up", [] { key(DIK_UP); });
  sim_last_race_step(n + "_summary", [] {
    click(110, 205);
    wait_pumps(20);
  });
  univ_close_sub(kUnivPageText);
  sim_last_race_step(n + "_results", [] {
    click(405, 5);
    wait_pumps(20);
  });
  // Only ekiden01's results page gets an extra recorded Down.
  if (n == "ekiden01") sim_last_race_step(n + "_results_down", [] { key(DIK_DOWN); });
  univ_close_sub(kUnivPageText);
  univ_course(n);
  // The replay opens with the 戻る prompt, and Return goes back to the edition's page.
  sim_last_race_step(n + "_vtr", [] {
    click(605, 5);
    wait_text("戻る　　　　＞＞");
  });
  sim_last_race_step(n + "_vtr_enter", [] {
    key(DIK_RETURN);
    wait_text(kUnivPageText);
  });
}

// An unrecorded runners click comes between the span and the choice. One university is then picked
// at (410,105), and all of them at (410,65).
void univ_yosen01_script(const sim_last_race_entry& e) {
  const std::string n = e.name;
  sim_last_race_step(n + "_page", [] {});
  sim_last_race_step(n + "_univs", [] { click(12, 175); });
  sim_last_race_step(n + "_runners", [] { click(112, 175); });
  sim_last_race_step(n + "_span", [] { click(212, 175); });
  sim_last_race_step("", [] { click(112, 175); });
  sim_last_race_step(n + "_choice", [] {
    click(320, 175);
    wait_text("表示する大学を選択してください");
  });
  sim_last_race_step(n + "_one_univ", [] {
    click(410, 105);
    wait_text(kUnivPageText);
  });
  sim_last_race_step("", [] {
    click(320, 175);
    wait_text("表示する大学を選択してください");
  });
  sim_last_race_step(n + "_all_univs", [] {
    click(410, 65);
    wait_text(kUnivPageText);
  });
  univ_course(n);
}

void univ_half03_script(const sim_last_race_entry& e) {
  const std::string n = e.name;
  sim_last_race_step(n + "_page", [] {});
  sim_last_race_step(n + "_runners", [] { click(112, 175); });
  sim_last_race_step(n + "_span", [] { click(212, 175); });
  univ_course(n);
}

// This entry's page text differs, and only Down and Up are recorded on it.
void univ_yosen11_script(const sim_last_race_entry& e) {
  const std::string n = e.name;
  sim_last_race_step(n + "_page", [] {});
  sim_last_race_step(n + "_down", [] { key(DIK_DOWN); });
  sim_last_race_step(n + "_up", [] { key(DIK_UP); });
}

}  // namespace

void sim_script_visit_last_races(const std::string& shots, FILE* out, std::function<void()> then) {
  ::mkdir(shots.c_str(), 0755);
  struct univ_entry {
    const char* label;
    const char* name;
    const char* text;
    void (*script)(const sim_last_race_entry&);
  };
  const univ_entry kUniv[] = {
      {"前回10月駅伝", "ekiden10", kUnivPageText, univ_relay_script},
      {"前回11月駅伝", "ekiden11", kUnivPageText, univ_relay_script},
      {"前回正月駅伝", "ekiden01", kUnivPageText, univ_relay_script},
      {"前回正月駅伝予選", "yosen01", kUnivPageText, univ_yosen01_script},
      {"前回学生ハーフ", "half03", kUnivPageText, univ_half03_script},
      {"前回11月駅伝予選", "yosen11", kYosen11Text, univ_yosen11_script},
  };
  std::vector<sim_last_race_entry> entries;
  for (const univ_entry& u : kUniv) {
    sim_last_race_entry e;
    e.label = u.label;
    e.name = u.name;
    e.page_text = u.text;
    e.page_script = u.script;
    entries.push_back(e);
  }
  // Reset so sim_last_race_pages counts this visit only; run_plan resets `at`.
  g.pages = 0;
  // Waits for a news screen before queuing, since the walk starts from its 前回大会 button.
  wait_text("進む(ENTER)＞＞");
  sim_walk_last_race_menu(entries, shots, out, std::move(then));
}

int sim_last_race_pages() { return g.pages; }

// An empty name performs and waits but records nothing. A named step's picture is taken in a
// script call after kSettlePumps pumps.
void sim_last_race_step(const std::string& name, std::function<void()> act) {
  g.plan.push_back([name, act] {
    act();
    wait_pumps(kSettlePumps);
    call([name] {
      if (!name.empty()) shoot(name);
      next_step();
    });
  });
}

// Clearing the plan drops any queued steps. The walk opens the menu, then for each entry opens it,
// runs its page script and returns with 戻る to the menu.
void sim_walk_last_race_menu(const std::vector<sim_last_race_entry>& entries, const std::string& shots, FILE* out,
                             std::function<void()> then) {
  g.shots = shots;
  g.out = out;
  g.plan.clear();
  sim_last_race_step("", [] {
    click_text("前回大会");
    wait_text("大学駅伝年表");
  });
  for (const sim_last_race_entry& e : entries) {
    sim_last_race_step("", [e] { open_entry(e); });
    // The page script queues its steps now, at planning time, between the open and the return.
    e.page_script(e);
    sim_last_race_step("", [] {
      click(220, 5);  // " 戻る "
      wait_text("大学駅伝年表");
    });
  }
  run_plan(std::move(then));
}

// Only checks the list; the parsed items are dropped.
bool sim_review_parse(const std::string& list, std::string& why) {
  std::vector<review_item> items;
  return parse_list(list, items, why);
}

// Resets every shared state, so a review starts clean. A bad list returns 64. Success needs
// game_start to return 0, the walk to finish and no guard trip; otherwise it returns 2. On success
// the picture count goes to `out` as one JSON line.
int sim_review(const review_options& options, FILE* out) {
  ropt = &options;
  finished = false;
  g = plan_state{};
  g.shots = options.shots;
  g.out = out;
  poll = turn_poll_state{};
  g_items.clear();
  std::string why;
  if (!parse_list(options.list, g_items, why)) {
    std::fprintf(stderr, "qv-sim: --review: %s\n", why.c_str());
    return 64;
  }
  // For example, "yosenkoukou:3,ekidenkoukou" gives target 20105, so turns run until year 2, 1/05.
  for (const review_item& it : g_items) poll.target = std::max(poll.target, it.kind->open_date);
  ::mkdir(options.shots.c_str(), 0755);

  sim_watch_start(options.sim, false, 0, 11);  // to 5 November of year 1
  // The first poll starts from the counters at that moment, so frames already shown are not taken
  // as new.
  call([] {
    poll.seen_presents = present_count();
    poll.pumps_at_present = pump_count();
    turn_poll();
  });

  const int rc = game_start();
  if (rc != 0 || !finished || guard_tripped()) {
    std::fprintf(stderr, "qv-sim: the review ended early (exit %d, %d pictures, %zu script steps left)%s%s\n", rc,
                 g.pages, steps_left(), guard_tripped() ? ": " : "", guard_tripped() ? guard_message().c_str() : "");
    return 2;
  }
  std::fprintf(out, "{\"review_pages\":%d}\n", g.pages);
  return 0;
}
