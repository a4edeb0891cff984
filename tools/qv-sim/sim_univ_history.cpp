/*
 * Walks the player's university's history pages as one chain of queued steps, each one continued
 * from `call` or `poll_page`. `sim_visit_univ_history` opens the school screen's university tab,
 * picks the player's university and its 戦歴 page. `plan_pages` then lists the pages to visit, and
 * `open_page` walks that list by index: it opens a page, records it with `record_page`, checks it
 * and leaves it, then resumes from the 戦歴 page. All steps share the single `uv` state, and the
 * last step hands over to `uv.then`. Any page that breaks a check ends the process through `fail`
 * with exit 3.
 */
#include "sim_univ_history.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/cp932.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "sim_json.h"
#include "sim_records.h"
#include "world/world.h"

using namespace kit_headless;

namespace {

constexpr uint64_t kPageWait = 200000;  // pumps a page may take to come
constexpr int kSettlePumps = 400;       // past the 200 ms pause after a page closes

const char* const kNotRun = "前回大会は出場していません";
const char* const kHistoryPage = "施設表示へ";  // the 戦歴 page's link to the facilities

// One page opened from a race label: the texts it may show (the page itself,
// the message of a university that did not run), which one must come, and a
// text the page must hold besides.
struct univ_page {
  std::string name;
  int x, button;
  bool shift;
  std::vector<std::string> texts;
  size_t expected;
  std::string must_have;
  bool page_keys;  // the New-Year list: Down, then Up, each recorded
};

// The one instance `uv` is shared by every step. `pages` is never reset, so step numbers keep
// counting across the visits of later years.
struct univ_visit_state {
  std::string shots;
  FILE* out = nullptr;
  std::vector<univ_page> plan;
  int pages = 0;
  std::function<void()> then;
} uv;

std::string texts_of(const Frame& f) {
  std::string out;
  for (const Text& t : f.texts) out += (out.empty() ? "" : " / ") + t.utf8();
  return out;
}

// Flushes stdout first so the JSON lines already written come before the message. `_Exit` skips
// destructors and atexit handlers.
[[noreturn]] void fail(const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "qv-sim: history pages of the player's university at %d/%d/%d: %s\n", game_year, game_month,
               game_day, what.c_str());
  std::fflush(stderr);
  std::_Exit(3);
}

// The result holds at most 255 bytes; `snprintf` cuts anything longer.
template <typename... A>
std::string cp932_printf(const char* format, A... args) {
  char b[256];
  std::snprintf(b, sizeof b, format, args...);
  return b;
}

// The page as SHOTS/univ_yY_NNN_name.png and one JSON line of its texts.
void record_page(const std::string& name) {
  // A page holding 準備中 fails before it is saved, so it gets neither a PNG nor a JSON line.
  const Frame f = page();
  for (const Text& t : f.texts)
    if (t.text.find("準備中") != std::string::npos) fail("a stand-in page: " + texts_of(f));
  char file[128];
  // For example, the third page recorded overall, named summary_10 in year 2, becomes
  // univ_y2_003_summary_10.png.
  std::snprintf(file, sizeof file, "univ_y%d_%03d_%s.png", game_year, ++uv.pages, name.c_str());
  const std::string path = uv.shots + "/" + file;
  // When the save fails, the JSON line is still written with an empty png field.
  const bool saved = save_png(path.c_str());
  std::string line = "{\"step\":" + std::to_string(uv.pages) + ",\"name\":\"" + sim_json_escape(name) +
                     "\",\"png\":\"" + sim_json_escape(saved ? path : "") + "\",\"texts\":[";
  for (size_t i = 0; i < f.texts.size(); ++i)
    line += std::string(i ? "," : "") + "{\"x\":" + std::to_string(f.texts[i].x) + ",\"y\":" +
            std::to_string(f.texts[i].y) + ",\"text\":\"" + sim_json_escape(f.texts[i].utf8()) + "\"}";
  line += "]}\n";
  std::fputs(line.c_str(), uv.out);
  std::fflush(uv.out);
}

// Polls at every pump until `found` gives an index for the page shown, then
// hands it over; past kPageWait pumps the run ends naming `what`.
void poll_page(std::function<int(const Frame&)> found, std::function<void(int)> next, std::string what,
               uint64_t since = 0) {
  // Each failed check queues the next one and passes on the pump count of the first check. The
  // timeout therefore counts from the first attempt: a first check at pump 1000 fails only once
  // the count passes 201000.
  call([found, next, what, since] {
    const Frame f = page();
    const int i = found(f);
    if (i >= 0) return next(i);
    const uint64_t start = since ? since : pump_count();
    if (pump_count() - start > kPageWait) fail("waited for " + what + "; the page shows: " + texts_of(f));
    poll_page(found, next, what, start);
  });
}

// The index of the first listed text on the page wins. Failing that, a 準備中 or load-failure text
// returns `texts.size()`, which can never equal a plan's `expected` and so fails in `open_page`.
// Otherwise it returns -1, which keeps polling.
int first_of(const Frame& f, const std::vector<std::string>& texts) {
  for (size_t i = 0; i < texts.size(); ++i)
    if (f.has(texts[i].c_str())) return static_cast<int>(i);
  for (const Text& t : f.texts)
    if (t.text.find("準備中") != std::string::npos || t.text.find("の読み込みに失敗") != std::string::npos)
      return static_cast<int>(texts.size());
  return -1;
}

void open_page(size_t i);

// Only after the 戦歴 page shows its 施設表示へ link again and has settled is the next plan entry opened.
void back_to_history(size_t i) {
  poll_page([](const Frame& f) { return f.has(kHistoryPage) ? 0 : -1; },
            [i](int) {
              wait_pumps(kSettlePumps);
              call([i] { open_page(i + 1); });
            },
            "the university's history page");
}

void leave(size_t i, bool message) {
  // A non-zero index means the "did not run" message, which is dismissed with Space; real pages
  // use the 戻る click.
  if (message) key(DIK_SPACE);
  else click(10, 24);  // 戻る
  back_to_history(i);
}

// Down, then Up on the New-Year list, each page recorded.
void page_keys(size_t i) {
  // Each key gets 40 pumps before its page is recorded; leaving comes only after both records.
  key(DIK_DOWN);
  wait_pumps(40);
  call([i] {
    record_page(uv.plan[i].name + "_down");
    key(DIK_UP);
    wait_pumps(40);
    call([i] {
      record_page(uv.plan[i].name + "_up");
      leave(i, false);
    });
  });
}

void open_page(size_t i) {
  // Past the last entry, control goes to the caller's continuation.
  if (i == uv.plan.size()) return uv.then();
  const univ_page& p = uv.plan[i];
  // Shift is held only around the click, which Shift + left needs to open a relay's result list.
  if (p.shift) key_down(DIK_LSHIFT);
  click(p.x + 10, 118, p.button);
  if (p.shift) key_up(DIK_LSHIFT);
  poll_page([i](const Frame& f) { return first_of(f, uv.plan[i].texts); },
            [i](int seen) {
              const univ_page& p = uv.plan[i];
              // The page is recorded before the checks, so a wrong page is still saved for
              // inspection.
              record_page(p.name);
              const Frame f = page();
              if (static_cast<size_t>(seen) != p.expected)
                fail("expected " + cp932_to_utf8(p.texts[p.expected]) + ", the page shows: " + texts_of(f));
              // `must_have` is checked only on the page itself, never on the not-run message.
              if (seen == 0 && !p.must_have.empty() && !f.has(p.must_have.c_str()))
                fail("no " + cp932_to_utf8(p.must_have) + " on the page: " + texts_of(f));
              if (seen == 0 && p.page_keys) page_keys(i);
              else leave(i, seen != 0);
            },
            p.name);
}

// True from the 15th of (month) of (year) on: when the school screen opens a relay's list.
bool list_open(int year, int month) {
  // Compares the year, then the month, then the day. With (2, 1), year 2 month 1 day 14 gives
  // false, day 15 gives true, and any date in year 3 gives true.
  if (game_year != year) return game_year > year;
  if (game_month != month) return game_month > month;
  return game_day >= 15;
}

void plan_pages() {
  const univ_rec& u = univ_table[player_univ];
  char name[NAME_LEN];
  // Copies at most `NAME_LEN`-1 bytes and terminates the copy itself, so the table's name needs no
  // terminator.
  std::memcpy(name, u.name, NAME_LEN - 1);
  name[NAME_LEN - 1] = '\0';
  struct label {
    int x, code, kind;
    const char* race;   // as the headings name it
    const char* total;  // the summary's place line
    bool relay;
    int first_year, first_month;
  };
  // `x` is where the label is clicked, `code` names the files and `kind` indexes
  // `race_place_history`. The first year and month are read only for relays.
  const label labels[5] = {
      {150, 10, URACE_EKIDEN10, "10月駅伝", "総合%2d位", true, 1, 10},
      {300, 111, URACE_YOSEN11, "11月駅伝予選", "8人合計%2d位", false, 0, 0},
      {450, 11, URACE_EKIDEN11, "11月駅伝", "総合%2d位", true, 1, 11},
      {600, 101, URACE_YOSEN01, "正月駅伝予選", "上位10人合計%2d位", false, 0, 0},
      {750, 1, URACE_EKIDEN01, "正月駅伝", "総合%2d位", true, 2, 1},
  };
  uv.plan.clear();
  for (const label& l : labels) {
    // `place[0]` is the previous edition. `NOT_RUN` makes the message the expected text. Places
    // are zero-based: place 0 prints as 総合 1位 through `%2d`.
    const int32_t place = u.race_place_history[l.kind].place[0];
    const std::string code = std::to_string(l.code);
    uv.plan.push_back({"summary_" + code, l.x, MOUSE_LEFT, false,
                       {cp932_printf("%s　%s 結果概要", l.race, name), kNotRun}, place == NOT_RUN ? 1u : 0u,
                       cp932_printf(l.total, place + 1), false});
    if (!l.relay) continue;
    // The result list is added only from the date its page opens. Only the New-Year list (code 1)
    // also walks Down and Up.
    if (list_open(l.first_year, l.first_month))
      uv.plan.push_back({"results_" + code, l.x, MOUSE_LEFT, true, {cp932_printf("%s 結果概要", l.race)}, 0, "",
                         l.code == 1});
    // The record book, opened by a right click, is planned for every relay whatever the date.
    uv.plan.push_back(
        {"records_" + code, l.x, MOUSE_RIGHT, false, {cp932_printf("%s　%sの大学記録", l.race, name)}, 0, "", false});
  }
}

}  // namespace

void sim_visit_univ_history(const std::string& shots, FILE* out, std::function<void()> then) {
  ::mkdir(shots.c_str(), 0777);
  uv.shots = shots;
  uv.out = out;
  uv.then = std::move(then);
  click(45, 55);  // the university tab
  poll_page([](const Frame& f) { return f.has("↑↓キーで選択大学変更") ? 0 : -1; },
            [](int) {
              wait_pumps(kSettlePumps);
              // Universities are listed 20 to a page. For `player_univ` 23 the run clicks 次頁 and
              // then row 3, at y = 128 + 72 + 8 = 208.
              if (player_univ >= 20) {
                click(80, 110);  // 次頁
                wait_pumps(kSettlePumps);
              }
              click(10, 128 + 24 * (player_univ % 20) + 8);
              poll_page(
                  [](const Frame& f) { return shown_univ == player_univ && f.has("あなたが監督する大学") ? 0 : -1; },
                  [](int) {
                    wait_pumps(kSettlePumps);
                    call([] {
                      // Clicks 戦歴表示へ only when it is shown; otherwise it waits for the 戦歴 page's
                      // own link.
                      if (page().has("戦歴表示へ")) click(200, 78);
                      poll_page([](const Frame& f) { return f.has(kHistoryPage) ? 0 : -1; },
                                [](int) {
                                  plan_pages();
                                  wait_pumps(kSettlePumps);
                                  call([] { open_page(0); });
                                },
                                "the history page of the player's university");
                    });
                  },
                  "the player's university on the school screen");
            },
            "the university tab of the school screen");
}

// The total over every visit, since `uv.pages` is never reset.
int sim_univ_history_pages_visited() { return uv.pages; }
