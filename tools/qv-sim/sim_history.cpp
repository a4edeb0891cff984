#include "sim_history.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "world/world.h"

using namespace kit_headless;

namespace {

int g_pages = 0;
constexpr uint64_t kPageWait = 200000;  // pumps a page may take to come

// What the player sees of a meet: its label's column on the school screen and
// the date of its edition in the calendar (the first edition in game year
// first_year).
struct meet {
  const koukou_relay_desc* d;
  int kind, label_x, month, day, first_year;
};
const meet kMeets[4] = {{&koukou_relay_yosenkoukou, 0, 150, 10, 25, 1},
                        {&koukou_relay_tikutaikai, 2, 300, 11, 25, 1},
                        {&koukou_relay_ekidenkoukou, 1, 450, 12, 25, 1},
                        {&koukou_relay_ekidenima, 3, 600, 3, 15, 2}};

// One page opened from a label: the texts it may show (the first one the page
// itself, the others message pages) and the one that must come.
struct page_visit {
  int x, button;
  bool shift;
  std::vector<std::string> texts;
  size_t expected;
  int stage_pages;  // stage top tens opened from it
};
std::vector<page_visit> g_visits;
std::function<void()> g_then;

std::string shown(const Frame& f) {
  std::string out;
  for (const Text& t : f.texts) out += (out.empty() ? "" : " / ") + t.utf8();
  return out;
}

[[noreturn]] void broken(const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "qv-sim: history pages of the player's high school at %d/%d/%d: %s\n", game_year, game_month,
               game_day, what.c_str());
  std::fflush(stderr);
  std::_Exit(3);
}

// Holds the script until `which` finds the page it waits for (checked at every
// pump), then hands over the index it returned.
void await(std::function<int(const Frame&)> which, std::function<void(int)> next, const std::string& what,
           uint64_t since = 0) {
  call([which, next, what, since] {
    const Frame f = page();
    const int i = which(f);
    if (i >= 0) {
      next(i);
      return;
    }
    const uint64_t start = since ? since : pump_count();
    if (pump_count() - start > kPageWait) broken("waited for " + what + "; the page shows: " + shown(f));
    await(which, next, what, start);
  });
}
void await_texts(const std::vector<std::string>& texts, std::function<void(int)> next) {
  await(
      [texts](const Frame& f) {
        for (size_t i = 0; i < texts.size(); ++i)
          if (f.has(texts[i].c_str())) return static_cast<int>(i);
        return -1;
      },
      next, cp932_to_utf8(texts[0]));
}

void opened(const Frame& f) {
  ++g_pages;
  for (const Text& t : f.texts)
    if (t.text.find("準備中") != std::string::npos) broken("a stand-in page: " + shown(f));
}

template <typename... A>
std::string cp932_fmt(const char* format, A... args) {
  char b[256];
  std::snprintf(b, sizeof b, format, args...);
  return b;
}

const char* const kHome = "自分の高校";  // on the school screen's high-school page
void visit(size_t v);
void back_home(size_t v) {
  await_texts({kHome}, [v](int) { visit(v + 1); });
}

void stage_page(size_t v, int i) {
  if (i == g_visits[v].stage_pages) {
    click(10, 24);
    back_home(v);
    return;
  }
  click(700, 150 + 24 * i + 8);  // the stage winner's line
  await_texts({cp932_fmt("%d区上位10人", i + 1)}, [v, i](int) {
    opened(page());
    click(10, 24);
    await_texts({g_visits[v].texts[0]}, [v, i](int) { stage_page(v, i + 1); });
  });
}

void visit(size_t v) {
  if (v == g_visits.size()) {
    g_then();
    return;
  }
  const page_visit& p = g_visits[v];
  if (p.shift) key_down(DIK_LSHIFT);
  click(p.x + 10, 118, p.button);
  if (p.shift) key_up(DIK_LSHIFT);
  await_texts(p.texts, [v](int seen) {
    const page_visit& p = g_visits[v];
    opened(page());
    if (static_cast<size_t>(seen) != p.expected)
      broken("expected " + cp932_to_utf8(p.texts[p.expected]) + ", the page shows: " + shown(page()));
    if (seen != 0) {
      key(DIK_SPACE);
      back_home(v);
    } else if (p.stage_pages > 0) {
      stage_page(v, 0);
    } else {
      click(10, 24);
      back_home(v);
    }
  });
}

// The year of the meet's last edition by the calendar; 0 before the first.
int last_edition(const meet& m) {
  const bool this_year = game_month * 100 + game_day >= m.month * 100 + m.day;
  const int y = this_year ? game_year : game_year - 1;
  return y >= m.first_year ? y : 0;
}

// The year of the last winner the meet's winners file holds (0: none).
int last_winner_year(const meet& m, int index) {
  char path[128];
  koukou_history_path(*m.d, m.d->winners_file, index, path, sizeof path);
  const long long size = game_file_size(path);
  if (size < 25) return 0;
  FILE* f = game_fopen(path, "rb");
  int32_t year = 0;
  if (!f) return 0;
  if (std::fseek(f, static_cast<long>(size / 25 * 25 - 25), SEEK_SET) != 0 || std::fread(&year, 4, 1, f) != 1) year = 0;
  std::fclose(f);
  return year;
}

// The pages of one meet for the player's school.
void plan_meet(const meet& m) {
  const koukou_rec& s = koukou_table[player_koukou];
  const int p = s.todoufuken_id, t = todoufuken_table[p].tiku_id;
  const int index = m.kind == 0 ? p : m.kind == 2 ? t : 0;
  char name[64];
  if (m.kind == 0) std::snprintf(name, sizeof name, "高校駅伝%s予選", todoufuken_table[p].name);
  else if (m.kind == 2) std::snprintf(name, sizeof name, "高校駅伝%s地区大会", tiku_table[t].name);
  else std::snprintf(name, sizeof name, "%s", m.kind == 1 ? "全国高校駅伝" : "居間駅伝");
  const int year = last_edition(m);
  const bool ran = year > 0 && last_winner_year(m, index) == year;
  const std::string summary =
      m.kind == 3 ? cp932_fmt("%d年春の高校%s　%s 結果概要", year, name, s.name)
                  : cp932_fmt(m.kind == 1 ? "%d年%s　%s 結果概要" : "%d年%s  %s 結果概要", year, name, s.name);
  const std::string not_run = "前回大会は出場していません", no_data = "データがありません";
  const bool took_part = s.race_place_history[m.d->krelay].place[0] != NOT_RUN;
  g_visits.push_back({m.label_x, MOUSE_LEFT, false, {summary, not_run, no_data}, took_part ? 0u : 1u, 0});
  g_visits.push_back({m.label_x, MOUSE_RIGHT, false, {cp932_fmt("%s　%sの高校記録", name, s.name)}, 0, 0});
  g_visits.push_back({m.label_x, MOUSE_LEFT, true, {cp932_fmt("%d年%s 結果概要", year, name), no_data},
                      ran ? 0u : 1u, ran ? m.d->stages : 0});
  g_visits.push_back({m.label_x, MOUSE_RIGHT, true, {cp932_fmt("%s　記録", name)}, 0, 0});
}

}  // namespace

void sim_visit_history(std::function<void()> then) {
  g_then = std::move(then);
  g_visits.clear();
  wait_text("進む(ENTER)＞＞");
  click_text("学校画面");
  // the high-school tab, then the player's own school
  await([](const Frame& f) {
    for (const Text& t : f.texts)
      if (t.x == 0 && t.y == 50 && t.text == "高校") return 0;
    return -1;
  },
        [](int) {
          click(10, 58);
          await_texts({kHome}, [](int) {
            click_text(kHome);
            await([](const Frame& f) { return shown_koukou == player_koukou && f.has(kHome) ? 0 : -1; },
                  [](int) {
                    for (const meet& m : kMeets) plan_meet(m);
                    visit(0);
                  },
                  "the player's high school on the school screen");
          });
        },
        "the school screen");
}

int sim_history_pages_visited() { return g_pages; }
