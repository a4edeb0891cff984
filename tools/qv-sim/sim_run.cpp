#include "sim_run.h"
#include "sim_records.h"
#include "sim_review.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/runner_list.h"
#include "frame/shipped_files.h"
#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "race/entry_internal.h"
#include "race/race.h"
#include "season/turn.h"
#include "sim_checks.h"
#include "sim_files.h"
#include "sim_history.h"
#include "sim_json.h"
#include "sim_univ_history.h"
#include "univ_ekiden/relay.h"
#include "univ_meets/meets.h"
#include "world/game_state.h"
#include "world/time_model.h"
#include "world/world.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

constexpr int kMaxHolidayYears = 50;  // the holiday prompt's range

// Where a measured span starts.
struct mark {
  double wall = 0, cpu = 0;
  int64_t written = 0;
  int turn_index = 0;
};

struct totals {
  int years = 0, turns = 0;
  double wall = 0, cpu = 0, seq_wall = 0;
  int64_t written = 0;
  int64_t files = 0;
  int messages = 0;
  // each year's time over a sequential write of its bytes measured right after
  // it in the same folder; their median is the run's figure, since one
  // reference write alone can run into fresh memory and vary threefold
  std::vector<double> year_ratios;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

const sim_options* opt = nullptr;
FILE* json = nullptr;
mark since;
std::vector<sim_file> listing;
totals sum;
bool (*real_save_game)() = nullptr;
int messages_this_year = 0;     // message pages answered during the holiday
sim_koukou_bests koukou_bests;  // the high-school bests at the last check

int turn_index() { return (game_year * 12 + (game_month - 1)) * 3 + game_day / 10; }

mark now() {
  mark m;
  m.wall = sim_wall_seconds();
  m.cpu = sim_cpu_seconds();
  m.written = sim_bytes_written();
  m.turn_index = turn_index();
  return m;
}

// A broken invariant ends the run with status 3, naming it and the date.
[[noreturn]] void stop_broken(const char* when, const std::string& broken) {
  std::fflush(json);
  std::fprintf(stderr, "qv-sim: invariant broken %s (%d/%d/%d): %s\n", when, game_year, game_month, game_day,
               broken.c_str());
  std::fflush(stderr);
  std::_Exit(3);
}

// The turns the budgets name, timed from one change of the date to the next
// (a turn runs its date's events, then moves the date on): 25 October (the
// prefectural relays), 25 November and 25 March (the turnover; the yearly
// save that ends its turn is timed on its own). Each keeps the bytes it wrote,
// so that it can be set beside a plain write of as many.
struct named_turn {
  double s = 0;
  int64_t bytes = 0;
};
struct turn_clock {
  int month = 0, day = 0;
  double start = 0;
  int64_t written = 0;
  named_turn oct25, nov25, mar25, save;
} tclock;

// Bytes written from one reading of the counter to another (0 when either is missing).
int64_t written_between(int64_t from, int64_t to) { return from >= 0 && to >= 0 ? to - from : 0; }

void clock_turns() {
  if (game_month == tclock.month && game_day == tclock.day) return;
  const double t = sim_wall_seconds();
  const int64_t w = sim_bytes_written();
  named_turn* slot = tclock.month == 10 && tclock.day == 25   ? &tclock.oct25
                     : tclock.month == 11 && tclock.day == 25 ? &tclock.nov25
                     : tclock.month == 3 && tclock.day == 25  ? &tclock.mar25
                                                              : nullptr;
  if (slot && tclock.start > 0) *slot = {t - tclock.start, written_between(tclock.written, w)};
  tclock.month = game_month;
  tclock.day = game_day;
  tclock.start = t;
  tclock.written = w;
}

// A named turn's time over a plain write and sync of as many bytes to a new
// file, taken now in the game's folder ("ratio" 0 when either is missing).
struct day_figure {
  double ref_s = 0, ratio = 0;
};
day_figure against_plain_write(const named_turn& turn) {
  day_figure f;
  if (turn.bytes <= 0) return f;
  f.ref_s = sim_plain_write_seconds(".", static_cast<uint64_t>(turn.bytes));
  if (f.ref_s > 0) f.ratio = turn.s / f.ref_s;
  return f;
}

// Starts a measured span: the holiday begins with the next turn.
void start_span() {
  game_background_wait();  // the folder as the game leaves it
  listing = sim_list_files(".");
  // the bests as the span starts (before the first year, or since the last)
  std::string broken = sim_check_koukou_bests(koukou_bests);
  if (!broken.empty()) stop_broken("as the holiday starts", broken);
  since = now();
}

// The turn processor saves the game at the end of every school year (the
// turn whose new date is 5 April): the year is measured and checked there.
bool save_and_close_year() {
  clock_turns();
  const double save_start = sim_wall_seconds();
  bool saved = real_save_game();
  mark end = now();
  tclock.save = {end.wall - save_start, written_between(tclock.written, end.written)};
  int year = game_year - 1;
  int turns = end.turn_index - since.turn_index;
  double wall = end.wall - since.wall, cpu = end.cpu - since.cpu;
  int64_t written = end.written >= 0 && since.written >= 0 ? end.written - since.written : -1;

  game_background_wait();
  std::vector<sim_file> after = sim_list_files(".");
  int files = sim_changed_files(listing, after);
  listing = std::move(after);
  std::string broken = sim_check_world_and_files(listing, true);
  if (broken.empty()) broken = sim_check_koukou_bests(koukou_bests);
  if (broken.empty() && !saved) broken = "the yearly save failed";
  if (!broken.empty()) stop_broken(("after school year " + std::to_string(year)).c_str(), broken);

  double seq = written > 0 ? sim_sequential_write_seconds(".", static_cast<uint64_t>(written)) : 0;
  const day_figure oct = against_plain_write(tclock.oct25);
  const day_figure nov = against_plain_write(tclock.nov25);
  const named_turn march{tclock.mar25.s + tclock.save.s, tclock.mar25.bytes + tclock.save.bytes};
  const day_figure mar = against_plain_write(march);
  std::fprintf(json,
               "{\"year\":%d,\"turns\":%d,\"wall_s\":%.3f,\"cpu_s\":%.3f,\"bytes_written\":%" PRId64
               ",\"files_written\":%d,\"peak_rss_kb\":%" PRId64
               ",\"seq_write_s\":%.3f,\"ratio_to_seq\":%.2f,\"turn_10_25_s\":%.3f,\"turn_11_25_s\":%.3f"
               ",\"turn_3_25_s\":%.3f,\"save_s\":%.3f,\"messages\":%d",
               year, turns, wall, cpu, written, files, sim_peak_rss_kb(), seq, seq > 0 ? wall / seq : 0.0,
               tclock.oct25.s, tclock.nov25.s, tclock.mar25.s, tclock.save.s, messages_this_year);
  // each named day beside a plain write and sync of its own bytes
  std::fprintf(json,
               ",\"turn_10_25_bytes\":%" PRId64 ",\"turn_10_25_plain_s\":%.3f,\"turn_10_25_ratio\":%.2f"
               ",\"turn_11_25_bytes\":%" PRId64 ",\"turn_11_25_plain_s\":%.3f,\"turn_11_25_ratio\":%.2f"
               ",\"turn_3_25_save_bytes\":%" PRId64 ",\"turn_3_25_save_plain_s\":%.3f,\"turn_3_25_save_ratio\":%.2f}\n",
               tclock.oct25.bytes, oct.ref_s, oct.ratio, tclock.nov25.bytes, nov.ref_s, nov.ratio, march.bytes,
               mar.ref_s, mar.ratio);
  std::fflush(json);
  ++sum.years;
  sum.turns += turns;
  sum.wall += wall;
  sum.cpu += cpu;
  sum.written += std::max<int64_t>(written, 0);
  sum.files += files;
  sum.seq_wall += std::max(seq, 0.0);
  if (seq > 0) sum.year_ratios.push_back(wall / seq);
  sum.messages += messages_this_year;
  messages_this_year = 0;
  since = now();  // the next year starts here, after the tool's own work
  tclock.start = since.wall;
  tclock.written = since.written;
  return saved;
}

// ---- the script -------------------------------------------------------------------

// The start-up check of the shipped files shows its page before the title when
// the folder lacks or holds a damaged file: its texts go to standard error and
// a key answers it, as any message page.
void script_shipped_files_page() {
  const std::vector<std::string> lines = shipped_files_check();
  if (lines.empty()) return;
  std::fprintf(stderr, "qv-sim: the start-up check of the shipped files reports:\n");
  for (const std::string& line : lines) std::fprintf(stderr, "  %s\n", cp932_to_utf8(line).c_str());
  wait_text("ゲームのファイルが見つからないか壊れています");
  key(DIK_SPACE);
}

void script_title() {
  script_shipped_files_page();
  wait_text("Hit Any Key");
  key(DIK_SPACE);
  wait_text("新規スタート");
}

void script_all_runner_logs() {
  click_text("選手年表記録設定");
  wait_text("自分の学校の選手だけ記録する");
  click_text("全選手記録する");
  wait_text("全選手記録する になりました。");
  key(DIK_SPACE);
  wait_text("新規スタート");
}

void script_salary_and_hint() {
  wait_text("監督(あなた)の年収(万円)を決めてください。");
  type("0\r");  // the volunteer coach the page suggests
  wait_text("Hit any key or click");
  key(DIK_SPACE);
}

void script_easy_start() {
  click_text("楽ちんスタート");
  wait_text("Quorvantelモードにしますか、通常モードにしますか？");
  click_text("通常モード");
  wait_text("駅伝界の頂点を目指してもよいですし、");
  key(DIK_SPACE);
  wait_text("この大学で決定");
  click(10, 128 + 5);  // the first university of the list
  wait_text("この大学で決定");
  click_text("この大学で決定");
  wait_text("あなたが監督をする大学は");
  click_text("はい");
  wait_text("この高校で決定");
  click(10, 176 + 5);  // the first school of the list's first page
  wait_text("この高校で決定");
  click_text("この高校で決定");
  wait_text("あなたが監督をする高校は");
  click_text("はい");
  script_salary_and_hint();
}

void script_thorny_start() {
  click_text("いばらの道スタート");
  wait_text("最低の状態から駅伝界の頂点を目指してもよいですし、");
  key(DIK_SPACE);
  wait_text("※このゲームでは全国の市町村名を高校名としています");
  click(10, 176 + 5);  // the first school of the list's first page
  wait_text("あなたが監督をする高校は");
  click_text("はい");
  wait_text("次にあなたが監督をする大学をクリックしてください");
  click(410, 30 + 5);  // the first university
  wait_text("あなたが監督をする大学は");
  click_text("はい");
  script_salary_and_hint();
}

void script_new_game() {
  click_text("新規スタート");
  wait_text("それでも新規スタートしますか？");
  click_text("本当にスタート");
  wait_text("楽ちんスタートにしますか、いばらの道スタートにしますか？");
  if (opt->thorny) script_thorny_start();
  else script_easy_start();
}

// From a top-bar screen to the MENU of the running game.
void script_to_menu() {
  wait_text("進む(ENTER)＞＞");
  click_text("MENU");
  wait_text("ルンルン休暇");
}

std::string page_text(const Frame& f) {
  std::string out;
  for (const Text& t : f.texts) {
    if (!out.empty()) out += " / ";
    out += t.utf8();
  }
  return out;
}

// The script cannot go on: it says why and on which page, and closes the
// window; the run then ends with status 2 whatever the program returns.
std::string stuck_on;  // the page the script gave up on ("" while it goes on)

void give_up(const char* why, const std::string& shown) {
  std::fprintf(stderr, "qv-sim: %s at %d/%d/%d; the page shows: %s\n", why, game_year, game_month, game_day,
               shown.c_str());
  stuck_on = shown.empty() ? std::string("(an empty page)") : shown;
  close_window();
}

// ---- back to a top-bar page --------------------------------------------------------
// A holiday that ends on the date of a meet or relay (reached, or stopped with
// Escape inside a turn) goes on with that event: its opening panel (the summer
// camp's days prompt, answered with the longest camp the holiday would hold),
// then its entry page, which has no "進む(ENTER)＞＞". A player who wants the
// MENU answers the panel and takes the entry page's MENU link; the entry stays
// open (the holiday is refused until it is done), and 今のゲームに戻る gives
// the news page. A game loaded with an entry open comes back to the news page,
// and its 進む opens the entry page again: a player who wants to play on
// confirms the entry as it stands (大会へ進む＞＞) and answers the pages of the
// race until the news page is back. An entry the event refuses as it stands is
// made as the holiday's entry makes it for the player's team (the computer's
// stage order of a relay, the computer's team of a qualifier, the usual
// New-Year placement from the AI page), or with nobody entered for a meet that
// takes any number. The New-Year relay's pages before and at its start are
// answered as the holiday leaves them: no calls and no orders (全て確定して進む),
// the first runner's dash his own (選手に任せる). The summer camp is held as
// the holiday holds it: every runner who may go (全て参加, the injured taken
// off again), or nobody when the funds do not cover it.
// The walk acts on a page once it has stood still a while (the game waits on
// it), and gives up, naming the page, when pages keep coming without an end.

constexpr uint64_t kSettledPumps = 3000;  // a page unchanged this long waits for the player
constexpr int kMaxWalkActions = 200;

struct walk_state {
  bool through_entry = false;  // play the open entry's event, not leave it
  bool refused = false;        // the entry as it stood was refused once
  bool filled = false;         // the entry made as the holiday's and confirmed
  bool placing = false;        // the New-Year usual placement asked for on the AI page
  bool camp_made = false;      // the camp's participants set as the holiday's
  std::vector<int32_t> want;   // the holiday's entry of the player's runners, by runner id
  std::string entry;           // the entry page these belong to (a date may hold two events)
  std::function<void()> then;
  std::string shown;
  uint64_t shown_since = 0;
  uint64_t seen_presents = 0;
  int actions = 0;
} walk;

bool on_news_page(const Frame& f) {
  return f.has("進む(ENTER)＞＞") && f.has("MENU") && !f.has("ルンルン休暇中") && game_mode == MODE_RUNNING;
}

bool walk_done(const Frame& f) {
  if (!on_news_page(f)) return false;
  return !walk.through_entry || entry_screen_open == 0;
}

bool ends_with(const std::string& text, const char* tail) {
  const size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// The title of an entry page (the text at (0, 30)), or "".
std::string entry_title(const Frame& f) {
  for (const Text& t : f.texts)
    if (t.x == 0 && t.y == 30) return t.text;
  return "";
}

// The high-school relay whose entry page is shown, by the page's title.
const koukou_relay_desc* koukou_relay_shown(const Frame& f) {
  if (!f.has("高校の出場選手選択画面です")) return nullptr;
  const std::string title = entry_title(f);
  if (title == "全国高校") return &koukou_relay_ekidenkoukou;
  if (title == "居間駅伝") return &koukou_relay_ekidenima;
  if (ends_with(title, "予選")) return &koukou_relay_yosenkoukou;
  if (ends_with(title, "大会")) return &koukou_relay_tikutaikai;
  return nullptr;
}

// The university relay or qualifier whose entry page is shown, by the title.
const univ_relay_desc* univ_relay_shown(const Frame& f) {
  const std::string title = entry_title(f);
  if (ends_with(title, "年10月駅伝")) return &relay_ekiden10;
  if (ends_with(title, "年11月駅伝")) return &relay_ekiden11;
  if (ends_with(title, "年正月駅伝")) return &relay_ekiden01;
  return nullptr;
}
const univ_meet_desc* univ_qualifier_shown(const Frame& f) {
  const std::string title = entry_title(f);
  if (ends_with(title, "年11月駅伝の予選")) return &meet_yosen11;
  if (ends_with(title, "年正月駅伝の予選")) return &entry_yosen01;
  return nullptr;
}

bool camp_page_shown(const Frame& f) { return f.has("全て参加") && f.has("全て不参加") && f.has("大会へ進む＞＞"); }

// The player's school's entry of a high-school relay made as the holiday makes
// it (the computer's order): one runner's cell stepped a stage on, as a
// player's click; false when every runner stands where that order puts him.
bool koukou_entry_fill_step(const koukou_relay_desc& d) {
  int32_t ids[15], stages[15];
  const int n = koukou_entry_computer_choice(d, player_koukou, ids, stages);
  for (int k = 0; k < 15; ++k) {
    for (int j = 0; j < n; ++j) {
      if (ids[j] != list_row_ids[k] || koukou_entry(senshu_koukou_table[ids[j]], d.krelay) == stages[j]) continue;
      click(20, 50 + 30 * k + 8);  // the row's stage cell, one stage on
      return true;
    }
  }
  return false;
}

bool player_runner(int id) {
  const senshu_univ_rec& r = senshu_univ_table[id];
  return r.univ_id == player_univ && r.grade >= 1 && r.grade <= 4;
}

// The October or November relay's stages of the player's runners as the
// holiday's entry gives them (the computer's placement), worked out on the
// tables and then put back as they were: by runner id, NOT_RUN for the others.
std::vector<int32_t> univ_relay_holiday_entry(const univ_relay_desc& d) {
  static int32_t ids[SENSHU_UNIV_COUNT];
  static double keys[SENSHU_UNIV_COUNT];
  std::copy(std::begin(univ_sort_ids), std::end(univ_sort_ids), ids);
  std::copy(std::begin(univ_sort_keys), std::end(univ_sort_keys), keys);
  std::vector<int32_t> was(SENSHU_UNIV_COUNT, NOT_RUN), want(SENSHU_UNIV_COUNT, NOT_RUN);
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    if (!player_runner(id)) continue;
    was[static_cast<size_t>(id)] = relay_entry(senshu_univ_table[id], d.kind);
    relay_set_entry(senshu_univ_table[id], d.kind, NOT_RUN);
  }
  univ_entry_computer_placement(d, player_univ);
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    if (!player_runner(id)) continue;
    want[static_cast<size_t>(id)] = relay_entry(senshu_univ_table[id], d.kind);
    relay_set_entry(senshu_univ_table[id], d.kind, was[static_cast<size_t>(id)]);
  }
  std::copy(ids, ids + SENSHU_UNIV_COUNT, univ_sort_ids);
  std::copy(keys, keys + SENSHU_UNIV_COUNT, univ_sort_keys);
  return want;
}

// A qualifier's team of the player's university as the holiday's entry picks
// it: his team_size runners of the best predicted times over the meet's
// distance (an injured runner last, ties by id); 0 (entered) for them,
// NOT_RUN for the others, by runner id.
std::vector<int32_t> qualifier_holiday_entry(const univ_meet_desc& m) {
  static double keys[SENSHU_UNIV_COUNT], sorted_keys[SENSHU_UNIV_COUNT];
  static int32_t order[SENSHU_UNIV_COUNT];
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) keys[id] = meet_entry_predicted_key(m, senshu_univ_table[id]);
  relay_rank_ids(SENSHU_UNIV_COUNT, keys, order, sorted_keys);
  std::vector<int32_t> want(SENSHU_UNIV_COUNT, NOT_RUN);
  for (int k = 0, given = 0; k < SENSHU_UNIV_COUNT && given < m.team_size; ++k) {
    if (!player_runner(order[k])) continue;
    want[static_cast<size_t>(order[k])] = 0;
    ++given;
  }
  return want;
}

// The rows of a runner list as the page shows them.
struct shown_rows {
  int (*count)();
  int (*runner)(int r);  // -1: an empty row
  int (*y)(int r);
};
const shown_rows kEntryRows = {entry_row_count, entry_row_runner, [](int r) { return 50 + entry_pitch() * r; }};
const shown_rows kCampRows = {roster_detail::univ_list_rows_on_page, roster_detail::univ_list_row_runner,
                              roster_detail::univ_list_row_y};

// One click towards walk.want on the player's runners: the cell of the first
// runner on the page shown whose value (read by `now`) differs is clicked once
// (the left button steps it on); with such runners only on the other page of
// a 20-row list, the page is turned. False when every runner stands as wanted.
bool step_towards_want(const shown_rows& rows, const std::function<int32_t(int id)>& now) {
  bool elsewhere = false;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (player_runner(id) && now(id) != walk.want[static_cast<size_t>(id)]) elsewhere = true;
  if (!elsewhere) return false;
  for (int r = 0; r < rows.count(); ++r) {
    const int id = rows.runner(r);
    if (id < 0 || !player_runner(id) || now(id) == walk.want[static_cast<size_t>(id)]) continue;
    click(20, rows.y(r) + 8);
    return true;
  }
  if (roster_twenty_rows != 1) return false;  // a runner the list does not show
  key(DIK_DOWN);
  return true;
}

// A university race's entry of a runner in its race kind.
std::function<int32_t(int)> entry_in(int race_kind) {
  return [race_kind](int id) { return relay_entry(senshu_univ_table[id], race_kind); };
}
int32_t camp_flag_now(int id) { return senshu_univ_table[id].camp_flag; }

// The camp's days prompt: the longest camp the page offers ("（0～40）").
void answer_camp_days(const Frame& f) {
  const Text* t = f.find("夏合宿の日数を決めてください（0～");
  const std::string tail = "～";
  const size_t at = t ? t->text.find(tail) : std::string::npos;
  const int days = at == std::string::npos ? 0 : std::atoi(t->text.c_str() + at + tail.size());
  std::fprintf(stderr, "qv-sim: the summer camp's days at %d/%d/%d: %d\n", game_year, game_month, game_day, days);
  type((std::to_string(days) + "\r").c_str());
}

void note_answered(const Frame& f) {
  std::fprintf(stderr, "qv-sim: answered a page at %d/%d/%d: %s\n", game_year, game_month, game_day,
               page_text(f).c_str());
}

// The player's entry made as the holiday's: `step` acts once a call and is
// false once the entry stands as made; then 大会へ進む＞＞. An entry so made
// and refused again cannot be mended by the script.
void fill_and_confirm(const Frame& f, const std::function<bool()>& step) {
  if (walk.filled) {
    give_up("the script cannot make an entry the meet accepts", page_text(f));
  } else if (!step()) {
    walk.filled = true;
    click(950, 8);
  }
}

void walk_act(const Frame& f) {
  const koukou_relay_desc* koukou_relay = koukou_relay_shown(f);
  const univ_relay_desc* univ_relay = univ_relay_shown(f);
  const univ_meet_desc* qualifier = univ_qualifier_shown(f);
  const bool entry_page = f.has("大会へ進む＞＞");
  if (entry_page) {
    // the next event of the date starts afresh
    const std::string entry = camp_page_shown(f) ? std::string("camp") : entry_title(f);
    if (entry != walk.entry) {
      walk.entry = entry;
      walk.refused = walk.filled = walk.placing = walk.camp_made = false;
      walk.want.clear();
    }
  }
  if (f.has("次の画面で出場選手を決定してください")) {
    key(DIK_SPACE);
  } else if (f.has("夏合宿の日数を決めてください（0～")) {
    answer_camp_days(f);
  } else if (walk.through_entry && walk.refused && koukou_relay) {
    // a relay needs one runner a stage: the holiday's entry
    fill_and_confirm(f, [koukou_relay] { return koukou_entry_fill_step(*koukou_relay); });
  } else if (walk.through_entry && walk.refused && entry_page && univ_relay == &relay_ekiden01) {
    // the New-Year relay: the usual placement from AIに区間配置を任せる
    fill_and_confirm(f, [] {
      if (walk.placing) return false;
      walk.placing = true;
      click(720, 20);
      return true;
    });
  } else if (walk.through_entry && walk.refused && entry_page && univ_relay) {
    if (walk.want.empty()) walk.want = univ_relay_holiday_entry(*univ_relay);
    fill_and_confirm(f, [univ_relay] { return step_towards_want(kEntryRows, entry_in(univ_relay->kind)); });
  } else if (walk.through_entry && walk.refused && entry_page && qualifier) {
    if (walk.want.empty()) walk.want = qualifier_holiday_entry(*qualifier);
    fill_and_confirm(f, [qualifier] { return step_towards_want(kEntryRows, entry_in(qualifier->race_kind)); });
  } else if (f.has("他の学校と同じような区間配置をする")) {
    click(310, 508);
  } else if (f.has("全て確定して進む")) {
    note_answered(f);
    click(500, 128);  // the New-Year relay's calls and orders: none, as on the holiday
  } else if (f.has("スタート直後に飛び出せ！！") && f.has("選手に任せる")) {
    note_answered(f);
    click(340, 358);  // 選手に任せる: the stage-1 runner's own dash, as on the holiday
  } else if (walk.through_entry && !walk.refused && !walk.camp_made && camp_page_shown(f)) {
    // the holiday's camp: everybody, then the injured (who may not go) off again
    if (walk.want.empty()) {
      walk.want.assign(SENSHU_UNIV_COUNT, 0);
      for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
        walk.want[static_cast<size_t>(id)] = senshu_univ_table[id].injured != 1;
      click(30, 23);  // 全て参加
    } else if (!step_towards_want(kCampRows, camp_flag_now)) {
      walk.camp_made = true;
      click(950, 8);  // 大会へ進む＞＞
    }
  } else if (entry_page) {
    if (!walk.through_entry) {
      click(16, 8);  // MENU
    } else {
      if (walk.refused) click(100, 23);  // 全て不出場 (全て不参加 on the camp page)
      click(950, 8);                      // 大会へ進む＞＞
    }
  } else if (f.has("今のゲームに戻る")) {
    click_text("今のゲームに戻る");
  } else if (walk.through_entry && on_news_page(f)) {
    key(DIK_RETURN);  // 進む: the entry page again
  } else {
    // the entry refused: money, a university meet's runners, a relay's
    // runners of a stage ("1区の選手が現在0名選択されています")
    if (f.has("資金残高不足です。") || f.has("の選手が選択されています") || f.has("名選択されています"))
      walk.refused = true;
    note_answered(f);
    key(DIK_RETURN);  // a refusal, a message page or a result page
  }
}

void walk_poll() {
  // The page is read only when the game has presented a new one or has stood
  // on it long enough: reading every text of a long list at every pump costs
  // more than the game's own loop.
  const uint64_t presents = present_count(), pumps = pump_count();
  if (presents != walk.seen_presents || pumps - walk.shown_since > kSettledPumps) {
    walk.seen_presents = presents;
    const Frame f = page();
    if (walk_done(f)) {
      std::function<void()> then = std::move(walk.then);
      then();
      return;
    }
    const std::string shown = page_text(f);
    if (shown != walk.shown) {
      walk.shown = shown;
      walk.shown_since = pumps;
    } else if (pumps - walk.shown_since > kSettledPumps) {
      if (++walk.actions > kMaxWalkActions) {
        give_up("no way back to the news page", shown);
        return;
      }
      walk_act(f);
      if (!stuck_on.empty()) return;
      walk.shown_since = pumps;
    }
  }
  call(walk_poll);
}

void walk_to_news(bool through_entry, std::function<void()> then) {
  walk = walk_state{};
  walk.through_entry = through_entry;
  walk.then = std::move(then);
  walk_poll();
}

// ---- the holiday ----------------------------------------------------------------
// While the holiday runs the script is a poll that runs at every message pump:
// it answers the end message, and also any other message page the game
// stops on (a player on holiday would press a key too); those are reported.
// A page that a key does not move on ends the run.

constexpr uint64_t kWaitingPumps = 30000;  // the same page this long: the game waits for a key

struct holiday_poll_state {
  int chunks_left = 0;  // holidays still to arm after this one
  uint64_t seen_presents = 0;
  uint64_t pumps_at_present = 0;
  bool answered = false;  // a key was pressed on the page now shown
} holiday;

void script_next_holiday_or_quit();
bool turns_played();
bool escape_pressed = false;
// A continued run asked for turns: Escape ends the holiday once they are played.
bool holiday_turns_done() {
  if (escape_pressed || vacation_active != 1 || !turns_played()) return false;
  escape_pressed = true;
  return true;
}

// After a holiday: the history pages when asked, then the next holiday or the end.
void after_school_history() {
  if (opt->univ_history_shots.empty()) script_next_holiday_or_quit();
  else sim_visit_univ_history(opt->univ_history_shots, json, script_next_holiday_or_quit);
}
void after_holiday() {
  if (opt->visit_history) sim_visit_history(after_school_history);
  else script_next_holiday_or_quit();
}

void holiday_poll() {
  clock_turns();
  uint64_t presents = present_count();
  uint64_t pumps = pump_count();
  if (presents != holiday.seen_presents) {
    holiday.seen_presents = presents;
    holiday.pumps_at_present = pumps;
    holiday.answered = false;
    Frame f = page();
    if (f.has("ルンルン休暇から復帰しました！") || f.has("ルンルン休暇を中断して復帰しました！")) {
      if (escape_pressed) key_up(DIK_ESCAPE);
      key(DIK_SPACE);
      call([] { walk_to_news(false, after_holiday); });
      return;
    }
    if (vacation_active != 1 && f.has("進む(ENTER)＞＞")) {  // ended without the message being seen
      after_holiday();
      return;
    }
  } else if (pumps - holiday.pumps_at_present > kWaitingPumps) {
    std::string shown = page_text(page());
    if (holiday.answered) {
      give_up("the game stopped on a page that no key moves on", shown);
      return;
    }
    std::fprintf(stderr, "qv-sim: answered a message at %d/%d/%d during the holiday: %s\n", game_year, game_month,
                 game_day, shown.c_str());
    ++messages_this_year;
    holiday.answered = true;
    holiday.pumps_at_present = pumps;
    key(DIK_SPACE);
  }
  if (holiday_turns_done()) key_down(DIK_ESCAPE);  // held until the holiday page sees it
  call(holiday_poll);
}

bool menu_shown = false;  // the script already stands on the MENU

// The New-Year placement setting (the chance of the AI placement) from the MENU.
void script_ai_placement(int percent) {
  script_to_menu();
  click_text("正月駅伝区間配置設定");
  wait_text("値を0～100で入力願います");
  type((std::to_string(percent) + "\r").c_str());
  wait_text("ルンルン休暇");
  menu_shown = true;
}

void script_holiday(int years) {
  if (!menu_shown) script_to_menu();
  menu_shown = false;
  click_text("ルンルン休暇");
  wait_text("何年後（0～50）までスキップしますか？");
  type((std::to_string(years) + "\r").c_str());
  wait_text("の何月（1～12）までスキップしますか？");
  type("4\r");  // April: the school year starts on 5 April
  call([] {
    start_span();
    holiday.seen_presents = present_count();
    holiday.pumps_at_present = pump_count();
    holiday.answered = false;
    holiday_poll();
  });
}

// ---- the quit ---------------------------------------------------------------------
// The quit saves the game before the program ends, pumping messages as it
// goes: the script stays alive (an idle poll at every pump) until the game
// has left its loop, so the window is not taken for closed and the save runs
// as a player's does. A save that keeps the game going (a failed save) does
// not hold the run for ever.

constexpr uint64_t kQuitPumps = 5000000;
uint64_t quit_clicked_at = 0;

void stay_until_the_program_returns() {
  if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) return;
  if (pump_count() - quit_clicked_at > kQuitPumps) {
    std::fprintf(stderr, "qv-sim: the game did not end after the quit (%d/%d/%d)\n", game_year, game_month, game_day);
    return;
  }
  call(stay_until_the_program_returns);
}

void script_quit() {
  script_to_menu();
  click_text("終了");
  wait_text("本当に終了しますか？");
  click_text("本当に終了");
  call([] {
    quit_clicked_at = pump_count();
    stay_until_the_program_returns();
  });
}

void script_next_holiday_or_quit() {
  if (holiday.chunks_left > 0) {
    // one school year at a time when its history pages are visited after it
    int years = std::min(holiday.chunks_left, opt->visit_history ? 1 : kMaxHolidayYears);
    holiday.chunks_left -= years;
    script_holiday(years);
  } else if (!opt->visit_records.empty() || !opt->visit_last_races.empty()) {
    auto last_races = [] {
      if (opt->visit_last_races.empty()) script_quit();
      else sim_script_visit_last_races(opt->visit_last_races, json, [] { script_quit(); });
    };
    if (opt->visit_records.empty()) last_races();
    else sim_script_visit_records(opt->visit_records, json, last_races);
  } else {
    script_quit();
  }
}

// ---- a continued game ------------------------------------------------------------
// The script starts on the title and answers every page the game waits on
// (a page that stays the same this many pumps), printing each but the title,
// until the MENU; it then loads the save (つづきから始める) and answers and
// prints the pages up to the loaded game's first page.

struct continue_poll_state {
  uint64_t seen_presents = 0;
  uint64_t pumps_at_present = 0;
  int answered_in_a_row = 0;
  bool loading = false;  // つづきから始める clicked
  int turn_at_load = 0;
} cont;

bool continue_loaded = false;

void print_message(const Frame& f) {
  std::fprintf(json, "{\"message\":\"%s\",\"date\":\"%d/%d/%d\"}\n", sim_json_escape(page_text(f)).c_str(),
               game_year, game_month, game_day);
  std::fflush(json);
  ++sum.messages;
}

void continue_play_on();

void continue_poll() {
  const uint64_t presents = present_count(), pumps = pump_count();
  if (presents != cont.seen_presents) {
    cont.seen_presents = presents;
    cont.pumps_at_present = pumps;
    cont.answered_in_a_row = 0;
    const Frame f = page();
    const bool menu = f.has("つづきから始める") && f.has("新規スタート");
    if (!cont.loading && menu) {
      cont.loading = true;
      load_failed = 0;
      click_text("つづきから始める");
      call([] {
        cont.seen_presents = present_count();
        cont.pumps_at_present = pump_count();
        continue_poll();
      });
      return;
    }
    if (cont.loading && f.has("進む(ENTER)＞＞") && game_mode >= MODE_RUNNING) {
      continue_loaded = true;
      std::fprintf(json, "{\"loaded\":true,\"date\":\"%d/%d/%d\"}\n", game_year, game_month, game_day);
      std::fflush(json);
      continue_play_on();
      return;
    }
    if (cont.loading && menu && load_failed == 1 && game_mode < MODE_RUNNING) {
      std::fprintf(json, "{\"loaded\":false}\n");
      std::fflush(json);
      click_text("終了");
      wait_text("本当に終了しますか？");
      click_text("本当に終了");
      return;
    }
  } else if (pumps - cont.pumps_at_present > kWaitingPumps) {
    const Frame f = page();
    if (cont.answered_in_a_row >= 3) {
      give_up("the game stopped on a page that no key moves on", page_text(f));
      return;
    }
    if (!f.has("※このゲームに登場する人物")) print_message(f);  // the title page is no message
    ++cont.answered_in_a_row;
    cont.pumps_at_present = pumps;
    key(DIK_SPACE);
  }
  call(continue_poll);
}

void continue_play_rest();

void continue_play_on() {
  cont.turn_at_load = turn_index();
  if (entry_screen_open == 1) {
    std::fprintf(stderr, "qv-sim: the game was saved with an entry page open (%d/%d/%d): playing its event\n",
                 game_year, game_month, game_day);
    walk_to_news(true, continue_play_rest);
    return;
  }
  continue_play_rest();
}

void continue_play_rest() {
  if (opt->turns > 0 && turns_played()) {
    holiday.chunks_left = 0;
    script_next_holiday_or_quit();
    return;
  }
  if (opt->turns > 0) {
    // a holiday long enough, stopped with Escape once the turns are played
    holiday.chunks_left = 0;
    script_holiday(std::min(kMaxHolidayYears, opt->turns / 36 + 1));
    return;
  }
  holiday.chunks_left = opt->years;
  script_next_holiday_or_quit();
}

// Stops the holiday of a continued run once its turns are played.
bool turns_played() { return opt->continue_game && opt->turns > 0 && turn_index() - cont.turn_at_load >= opt->turns; }

std::string last_page() {
  const auto& frames = kit_headless::frames();
  return frames.empty() ? std::string("(nothing presented)") : frames.back().dump();
}

}  // namespace

void sim_script_start(const sim_options& options) {
  opt = &options;
  script_title();
  if (options.all_runner_logs) script_all_runner_logs();
  script_new_game();
  menu_shown = false;
  if (options.ai_placement >= 0) script_ai_placement(options.ai_placement);
}

void sim_script_to_menu() { script_to_menu(); }
void sim_script_quit() { script_quit(); }

int sim_run(const sim_options& options, FILE* out) {
  opt = &options;
  json = out;
  sum = totals{};
  double run_start = sim_wall_seconds();

  use();
  reset();
  record_frames(4);
  set_guard(2000000, 0);  // a scripted page that never comes (the holiday poll never waits)
  rand_seed(options.seed);
  real_save_game = season_routines.save_game;
  season_routines.save_game = save_and_close_year;

  stuck_on.clear();
  if (options.continue_game) {
    cont = continue_poll_state{};
    continue_loaded = false;
    escape_pressed = false;
    call(continue_poll);
  } else {
    sim_script_start(options);
    holiday.chunks_left = options.years;
    script_next_holiday_or_quit();
  }

  int rc = game_start();
  season_routines.save_game = real_save_game;

  // a load the game refused ends the run as asked; a script that gave up does not
  const bool refused = options.continue_game && !continue_loaded && stuck_on.empty();
  const bool by_turns = options.continue_game && options.turns > 0;
  const int played = by_turns ? (continue_loaded ? turn_index() - cont.turn_at_load : 0) : sum.years;
  const int asked = by_turns ? options.turns : options.years;
  const bool all_played = refused || played >= asked;
  if (!stuck_on.empty() || rc != 0 || guard_tripped() || steps_left() != 0 || !all_played) {
    std::fprintf(stderr,
                 "qv-sim: the run stopped after %d of %d %s (program exit %d, %zu script steps left)%s%s\n"
                 "last page:\n%s",
                 played, asked, by_turns ? "turns" : "school years", rc, steps_left(),
                 guard_tripped() ? ": " : "", guard_tripped() ? guard_message().c_str() : "", last_page().c_str());
    if (!stuck_on.empty()) std::fprintf(stderr, "qv-sim: stopped on the page: %s\n", stuck_on.c_str());
    return 2;
  }
  sim_sequential_write_clear(".");
  game_background_wait();
  std::vector<sim_file> files = sim_list_files(".");
  // A refused load leaves no world to judge (the tables are the start-up's,
  // not the save's) and writes nothing: its fault is on the message page.
  if (!refused) {
    const std::string broken = sim_check_world_and_files(files, true);
    if (!broken.empty()) {
      std::fprintf(stderr, "qv-sim: invariant broken after quitting (%d/%d/%d): %s\n", game_year, game_month,
                   game_day, broken.c_str());
      return 3;
    }
  }
  uint64_t folder_bytes = 0;
  for (const sim_file& f : files) folder_bytes += f.size;
  double years_per_s = sum.wall > 0 ? sum.years / sum.wall : 0;
  const std::string univ_pages = options.univ_history_shots.empty()
                                     ? ""
                                     : ",\"univ_history_pages\":" + std::to_string(sim_univ_history_pages_visited());
  const std::string history_pages =
      univ_pages + (options.visit_history ? ",\"history_pages\":" + std::to_string(sim_history_pages_visited()) : "") +
      (options.visit_last_races.empty() ? "" : ",\"last_race_pages\":" + std::to_string(sim_last_race_pages()));
  std::fprintf(out,
               "{\"total\":true,\"years\":%d,\"turns\":%d,\"wall_s\":%.3f,\"cpu_s\":%.3f,\"bytes_written\":%" PRId64
               ",\"files_written\":%" PRId64 ",\"peak_rss_kb\":%" PRId64
               ",\"seq_write_s\":%.3f,\"ratio_to_seq\":%.2f,\"years_per_s\":%.4f,\"bytes_per_year\":%" PRId64
               ",\"folder_bytes\":%" PRIu64 ",\"folder_files\":%zu,\"messages\":%d,\"run_wall_s\":%.3f%s}\n",
               sum.years, sum.turns, sum.wall, sum.cpu, sum.written, sum.files, sim_peak_rss_kb(), sum.seq_wall,
               median(sum.year_ratios), years_per_s,
               sum.years > 0 ? sum.written / sum.years : int64_t(0), folder_bytes, files.size(),
               sum.messages, sim_wall_seconds() - run_start, history_pages.c_str());
  if (!options.visit_records.empty()) std::fprintf(out, "{\"records_pages\":%d}\n", sim_records_pages_visited());
  std::fflush(out);
  return 0;
}
