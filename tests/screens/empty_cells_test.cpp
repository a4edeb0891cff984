// Values nobody has set yet (no time, a race not run, no date, a record never
// set, an average over runners without a time) draw empty cells on the runner
// screen, its high-school card, the school screen, the recruiting page's
// cards and rows and the university entry lists; the labels and headings
// stay. Each table is drawn twice: with a runner or school as a new game
// leaves it, and with real values, which are drawn in full.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/settings.h"
#include "screens/runner_screen.h"
#include "screens/school_screen.h"
#include "screens/views.h"
#include "screens_fixture.h"
#include "season/runner_creation.h"
#include "season/school_year.h"
#include "univ_ekiden/relay.h"
#include "univ_meets/meets.h"
#include "world/game_state.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

// What (x, y) holds: `fresh` for the new-game values, `real` for the real
// ones; nullptr where nothing may be drawn.
struct cell {
  int x, y;
  const char* fresh;
  const char* real;
};

void expect_cells(const Frame& f, const cell* cells, size_t n, bool real) {
  for (size_t i = 0; i < n; ++i) {
    const cell& c = cells[i];
    const char* want = real ? c.real : c.fresh;
    std::string got;
    int found = 0;
    for (const Text& t : f.texts)
      if (t.x == c.x && t.y == c.y) {
        ++found;
        got = t.utf8();
        if (want) {
          EXPECT_EQ(t.text, want) << c.x << "," << c.y << ": " << got;
        }
      }
    EXPECT_EQ(found, want ? 1 : 0) << c.x << "," << c.y << (real ? " real" : " new game") << ": " << got;
  }
}

template <size_t N>
void expect_cells(const Frame& f, const cell (&cells)[N], bool real) {
  expect_cells(f, cells, N, real);
}

// The first text of the frame that shows a value which is no result: the
// no-time marks of bests and race times (59940 s, 360001 s), a date never
// set, the stage or place of a race not run ("0区", "0位"); "" for none.
std::string no_value_mark(const Frame& f) {
  // The texts and marks are CP932, where a digit is never a trail byte.
  for (const Text& t : f.texts) {
    const std::string& s = t.text;
    for (const char* m : {"999分", "6000分", "0年0月0日"})
      if (s.find(m) != std::string::npos) return t.utf8();
    for (const char* m : {"0区", "0位"})
      for (size_t p = s.find(m); p != std::string::npos; p = s.find(m, p + 1))
        if (p == 0 || !std::isdigit(static_cast<unsigned char>(s[p - 1]))) return t.utf8();
  }
  return "";
}

// A university runner as a new game creates him, with a fixed entrance time.
void fresh_univ_runner(int32_t id) {
  senshu_univ_init(id);
  senshu_univ_rec& u = senshu_univ_table[id];
  u.entrance_5000 = u.best_5000 = u.latest_5000 = 872;  // 14:32, dates still 0
}

void real_univ_runner(int32_t id) {
  senshu_univ_rec& u = senshu_univ_table[id];
  const int32_t dates[6][3] = {{1, 7, 15}, {2, 11, 15}, {2, 3, 5}, {2, 5, 5}, {2, 11, 15}, {2, 3, 5}};
  std::memcpy(u.record_dates, dates, sizeof dates);
  u.best_5000 = 821;
  u.latest_5000 = 850;
  u.best_10000 = u.latest_10000 = 1745;
  u.best_half = u.latest_half = 3801;
  univ_race_history_entry& e10 = u.race_history[URACE_EKIDEN10];
  e10.place[0] = 2;
  e10.time[0] = 3725.6;
  e10.stage_or_entry[0] = 4;
  univ_race_history_entry& y11 = u.race_history[URACE_YOSEN11];
  y11.place[0] = 11;
  y11.time[0] = 3800.0;
  y11.stage_or_entry[0] = 0;
  u.taikousen[1].taikousen_result[0] = 20004;
  u.taikousen[1].taikousen_time[0] = 1745.0;
}

void fresh_koukou_runner(int32_t id) {
  senshu_koukou_init(id);
  senshu_koukou_rec& r = senshu_koukou_table[id];
  r.entrance_1500 = r.best_1500 = 262.4;  // 4:22, date still 0
}

void real_koukou_runner(int32_t id) {
  senshu_koukou_rec& r = senshu_koukou_table[id];
  const int32_t dates[3][3] = {{1, 9, 5}, {1, 8, 25}, {1, 11, 15}};
  std::memcpy(r.record_dates, dates, sizeof dates);
  r.best_1500 = 241.0;
  r.best_5000 = 890.5;
  r.best_10000 = 1799.0;
  r.yosenkoukou_place[0] = 0;
  r.yosenkoukou_stage[0] = 0;
  r.yosenkoukou_time[0] = 1830.4;
  r.zentai_5000_place[0] = 1234;
  r.zentai_5000_time[0] = 898.0;
}

}  // namespace

using EmptyCells = ScreensTest;

TEST_F(EmptyCells, RunnerScreenUniversityTab) {
  const cell cells[] = {
      {300, 84, "入学時5千 14分32秒", "入学時5千 14分32秒"},
      {300, 108, "直近5千 14分32秒", "直近5千 14分10秒(2年5月5日)"},  // the entrance time has no date
      {300, 132, "直近1万", "直近1万 29分05秒(2年11月15日)"},
      {300, 156, "直近ハーフ", "直近ハーフ 63分21秒(2年3月5日)"},
      {650, 108, "best5千 14分32秒", "best5千 13分41秒(1年7月15日)"},
      {650, 132, "best1万", "best1万 29分05秒(2年11月15日)"},
      {650, 156, "bestハーフ", "bestハーフ 63分21秒(2年3月5日)"},
      // 10月駅伝, year 1 (the last row): stage, place, time.
      {300, 250, "10月駅伝", "10月駅伝"},
      {300, 346, "1年", "1年"},
      {332, 346, nullptr, " 5区"},
      {372, 346, nullptr, " 3位"},
      {414, 346, nullptr, "62分05秒"},
      {818, 346, "1年", "1年"},  // 正月駅伝 never run in either
      {850, 346, nullptr, nullptr},
      {890, 346, nullptr, nullptr},
      {932, 346, nullptr, nullptr},
      // 11月駅伝予選, year 1: place and time.
      {300, 496, "1年", "1年"},
      {372, 496, nullptr, "12位"},
      {430, 496, nullptr, "63分20秒"},
      // 対校戦10000, year 1: division and place, time.
      {559, 646, "1年", "1年"},
      {589, 646, nullptr, "2部 5位"},
      {689, 646, nullptr, "29分05秒"},
  };
  show_univ_runner(0);
  fresh_univ_runner(0);
  runner_screen_draw();
  expect_cells(page(), cells, false);
  real_univ_runner(0);
  runner_screen_draw();
  expect_cells(page(), cells, true);
}

TEST_F(EmptyCells, RunnerScreenHighSchoolTabAndCard) {
  const cell cells[] = {
      {300, 84, "入学時1500  4分22秒", "入学時1500  4分22秒"},
      {300, 108, "best1500  4分22秒", "best1500  4分01秒(1年8月25日)"},
      {650, 108, "best5千", "best5千 14分50秒(1年9月5日)"},
      {650, 132, "best1万", "best1万 29分59秒(1年11月15日)"},
      // 年末駅伝予選, year 1 (the last row).
      {300, 250, "年末駅伝予選", "年末駅伝予選"},
      {300, 322, "1年", "1年"},
      {332, 322, nullptr, " 1区"},
      {372, 322, nullptr, "  1位"},
      {430, 322, nullptr, "30分30秒"},
      // 全体5000, year 1.
      {559, 622, "1年", "1年"},
      {615, 622, nullptr, " 1235位"},
      {689, 622, nullptr, "14分58秒"},
  };
  show_koukou_runner(0);
  fresh_koukou_runner(0);
  runner_screen_draw();
  expect_cells(page(), cells, false);
  real_koukou_runner(0);
  runner_screen_draw();
  expect_cells(page(), cells, true);

  // The high-school card of a university runner shows the same blocks.
  senshu_univ_koukou_era_table[1560] = senshu_koukou_table[0];
  fresh_koukou_runner(0);
  senshu_univ_koukou_era_table[1520] = senshu_koukou_table[0];
  shown_senshu_univ = 1520;
  senshu_koukou_card_draw();
  expect_cells(page(), cells, false);
  shown_senshu_univ = 1560;
  senshu_koukou_card_draw();
  expect_cells(page(), cells, true);

  // So does the recruiting page's card of a graduating runner.
  shown_senshu_koukou = 0;
  univ_recruit_senshu_card_draw();
  expect_cells(page(), cells, false);
  EXPECT_EQ(no_value_mark(page()), "");
  real_koukou_runner(0);
  univ_recruit_senshu_card_draw();
  expect_cells(page(), cells, true);
}

// The recruiting page's rows of graduates: 5000 m, 1500 m and 10000 m bests.
TEST_F(EmptyCells, RecruitingGraduateRows) {
  int32_t h = 0;
  while (senshu_koukou_table[h].grade != 3) ++h;
  fresh_koukou_runner(h);
  senshu_koukou_table[h].grade = 3;
  senshu_koukou_table[h].best_1500 = 200.0;  // the fastest: the first row
  recruit_sort_key = -1;
  recruit_page = 0;
  const cell cells[] = {
      {220, 150, nullptr, "14分10秒"},
      {310, 150, "3分20秒", "3分20秒"},
      {390, 150, nullptr, "29分59秒"},
  };
  univ_recruit_draw();
  ASSERT_EQ(recruit_row_runner[0], h);
  expect_cells(page(), cells, false);
  EXPECT_EQ(no_value_mark(page()), "");
  senshu_koukou_table[h].best_5000 = 850.5;
  senshu_koukou_table[h].best_10000 = 1799.0;
  univ_recruit_draw();
  expect_cells(page(), cells, true);
}

// The entry list of every university relay and meet: the best or latest half
// marathon and 10000 m nobody has run yet leave their cells empty, the 5000 m
// from the entrance stands.
TEST_F(EmptyCells, UniversityEntryLists) {
  struct list {
    const char* name;
    void (*draw)();
  };
  const list lists[] = {
      {"ekiden10", [] { univ_entry_list_draw(relay_ekiden10); }},
      {"ekiden11", [] { univ_entry_list_draw(relay_ekiden11); }},
      {"ekiden01", [] { univ_entry_list_draw(relay_ekiden01); }},
      {"5000m", univ_5000m_entry_draw},
      {"10000m", univ_10000m_entry_draw},
      {"half", univ_half_entry_draw},
      {"yosen11", yosen11_entry_draw},
      {"yosen01", yosen01_entry_draw},
      {"half03", half03_entry_draw},
  };
  player_univ = 0;
  roster_sort_key = 5;
  roster_twenty_rows = 0;
  // The league's half marathon in late May, over the runners as a new game made
  // them; with QV_ENTRY_MAY_PNG set the page is also written there as a picture.
  game_month = 5;
  game_day = 25;
  best_or_latest = 0;
  univ_half_entry_draw();
  EXPECT_EQ(no_value_mark(page()), "");
  if (const char* out = std::getenv("QV_ENTRY_MAY_PNG")) {
    EXPECT_TRUE(save_png(out));
  }
  for (int32_t id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (senshu_univ_table[id].univ_id == 0) fresh_univ_runner(id);
  for (const list& l : lists)
    for (int latest = 0; latest <= 1; ++latest) {
      SCOPED_TRACE(testing::Message() << l.name << " latest " << latest);
      best_or_latest = latest;
      l.draw();
      ASSERT_GE(list_row_ids[39], 0);
      cell cells[40 * 3];
      for (int r = 0; r < 40; ++r) {
        const int y = 50 + 18 * r;
        cells[3 * r] = {580, y, nullptr, nullptr};
        cells[3 * r + 1] = {670, y, nullptr, nullptr};
        cells[3 * r + 2] = {760, y, " 14分32秒", nullptr};
      }
      expect_cells(page(), cells, false);
      EXPECT_EQ(no_value_mark(page()), "");
    }
  // A runner with times shows them all.
  best_or_latest = 0;
  univ_5000m_entry_draw();
  const int32_t id = list_row_ids[7];
  real_univ_runner(id);
  const cell cells[] = {
      {580, 50 + 18 * 7, nullptr, " 63分21秒"},
      {670, 50 + 18 * 7, nullptr, " 29分05秒"},
      {760, 50 + 18 * 7, nullptr, " 13分41秒"},
  };
  for (const list& l : lists) {
    SCOPED_TRACE(l.name);
    l.draw();
    ASSERT_EQ(list_row_ids[7], id);
    expect_cells(page(), cells, true);
  }
}

TEST_F(EmptyCells, SchoolScreenUniversityHistoryPage) {
  const int u = 2;
  const cell cells[] = {
      {150, 132, "優勝回数 0回", "優勝回数 3回"},
      {150, 152, "最高順位", "最高順位 1位"},
      {150, 172, "出場回数 0回", "出場回数12回"},
      {150, 200, " 1回前", " 1回前"},
      {214, 200, nullptr, " 5位"},
      {300, 200, " 1回前", " 1回前"},  // 11月駅伝予選: not run in either
      {364, 200, nullptr, nullptr},
      {150, 440, "1万m校内記録", "1万m校内記録"},
      {400, 440, nullptr, "28分19秒"},
      {500, 440, nullptr, "記録者(3)"},
      {660, 440, nullptr, "2年11月15日記録"},
      {150, 470, "1万m1年生記録", "1万m1年生記録"},
      {400, 470, nullptr, "29分01秒"},
      {500, 470, nullptr, "新人(1)"},
      // Nine runners with a 10000 m are one short of ten: no average, no rank.
      {150, 500, "1万mbest上位10名平均", "1万mbest上位10名平均"},
      {370, 500, nullptr, "28分20秒"},
      {440, 500, nullptr, "(1位)"},
      {4, 650, "過去最高", "過去最高 2部 3位"},
      {230, 650, "前回", "前回 3部 5位 40点"},
  };
  game_screen = SCREEN_SCHOOL;
  school_screen_tab = 1;
  school_screen_facilities = 0;
  shown_univ = u;
  univ_rec& r = univ_table[u];
  // As a new game leaves it.
  r.ekiden_totals[URACE_EKIDEN10] = {0, 0, 98};
  for (race_place_history_entry& h : r.race_place_history)
    for (int32_t& p : h.place) p = NOT_RUN;
  for (int k = 0; k < 3; ++k) {
    r.team_records[k] = univ_team_record{NO_BEST_TIME, 0, 0, 0, {}, {}, 0};
    r.freshman_records[k] = univ_freshman_record{NO_BEST_TIME, 0, 0, 0, {}, {}};
  }
  game_flags[GF_TAIKOUSEN_BEST + u] = 0;
  game_flags[GF_TAIKOUSEN_LAST_DIVISION + u] = 0;
  int timed = 0;
  for (int32_t id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    senshu_univ_rec& s = senshu_univ_table[id];
    s.best_10000 = s.univ_id != u ? 1800 : timed++ < 9 ? 1700 : NO_BEST_TIME;
  }
  school_screen_draw();
  expect_cells(page(), cells, false);

  r.ekiden_totals[URACE_EKIDEN10] = {3, 12, 0};
  r.race_place_history[URACE_EKIDEN10].place[0] = 4;
  r.team_records[UTRACK_10000] = {1699, 2, 11, 15, "記録者", {}, 3};
  r.freshman_records[UTRACK_10000] = {1741, 1, 10, 5, "新人", {}};
  game_flags[GF_TAIKOUSEN_BEST + u] = 20003;
  game_flags[GF_TAIKOUSEN_LAST_DIVISION + u] = 3;
  game_flags[GF_TAIKOUSEN_LAST_PLACE + u] = 5;
  game_flags[GF_TAIKOUSEN_LAST_POINTS + u] = 40;
  for (int32_t id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (senshu_univ_table[id].univ_id == u) senshu_univ_table[id].best_10000 = 1700;
  school_screen_draw();
  expect_cells(page(), cells, true);
}

TEST_F(EmptyCells, SchoolScreenHighSchoolView) {
  const int s = 5;
  const cell cells[] = {
      {150, 152, "最高順位", "最高順位 3位"},
      {150, 200, " 1回前", " 1回前"},
      {214, 200, nullptr, " 3位"},
      {150, 410, "5000m校内記録", "5000m校内記録"},
      {400, 410, nullptr, "14分10秒"},
      {500, 410, nullptr, "記録者(2)"},
      {660, 410, nullptr, "1年9月5日記録"},
      // 5000 m: every runner without a time; 10000 m: four of the seven without one.
      {150, 440, "5000mbest上位7名平均", "5000mbest上位7名平均"},
      {370, 440, nullptr, "14分50秒"},
      {450, 440, nullptr, "(全国3位 都道府県内1位)"},
      {150, 500, "10000mbest上位7名平均", "10000mbest上位7名平均"},
      {370, 500, nullptr, "30分00秒"},
      {450, 500, nullptr, "(全国8位 都道府県内2位)"},
  };
  game_screen = SCREEN_SCHOOL;
  school_screen_tab = 0;
  shown_koukou = s;
  koukou_rec& k = koukou_table[s];
  k.ekiden_totals[KRELAY_YOSENKOUKOU] = {0, 0, 998};
  for (int32_t& p : k.race_place_history[KRELAY_YOSENKOUKOU].place) p = NOT_RUN;
  for (koukou_team_record& t : k.team_records) t = koukou_team_record{NO_BEST_TIME_F, 0, 0, 0, {}, {}, 0};
  k.top7_average[1] = NO_BEST_TIME;
  k.top7_rank_national[1] = 1086;
  k.top7_rank_todoufuken[1] = 0;
  k.top7_average[2] = (3 * 1800 + 4 * NO_BEST_TIME) / 7;
  k.top7_rank_national[2] = 40;
  k.top7_rank_todoufuken[2] = 3;
  school_screen_draw();
  expect_cells(page(), cells, false);
  univ_recruit_koukou_card_draw();  // the recruiting page's card of the school draws the same cells
  expect_cells(page(), cells, false);

  k.ekiden_totals[KRELAY_YOSENKOUKOU] = {0, 2, 2};
  k.race_place_history[KRELAY_YOSENKOUKOU].place[0] = 2;
  k.team_records[KTRACK_5000] = {850.7, 1, 9, 5, "記録者", {}, 2};
  k.top7_average[1] = 890;
  k.top7_rank_national[1] = 2;
  k.top7_average[2] = 1800;
  k.top7_rank_national[2] = 7;
  k.top7_rank_todoufuken[2] = 1;
  school_screen_draw();
  expect_cells(page(), cells, true);
  univ_recruit_koukou_card_draw();
  expect_cells(page(), cells, true);
}
