// The history pages as a player reaches them: from the school screen's
// high-school page and the recruiting school card, every meet label with
// either button, with and without Shift; and a window closed on any page.
#include <cstdio>
#include <functional>
#include <string>

#include "history_fixture.h"
#include "kit/kit.h"
#include "koukou_views/koukou_history.h"
#include "screens/school_screen.h"
#include "season/school_year.h"
#include "world/world.h"

using namespace kit_headless;

namespace {

const char* const kFolder[4] = {"yosenkoukou", "ekidenkoukou", "tikutaikai", "ekidenima"};

// School 3 (prefecture 3, region 3) ran every meet's last edition; the files of
// all four meets are there.
void school_3_ran_everything() {
  for (race_place_history_entry& h : koukou_table[3].race_place_history) h.place[0] = 0;
  const std::string meet[4] = {"last_gaiyou_todoufukengoto3.dat", "last_gaiyou_zenkoku.dat",
                               "last_gaiyou_tikugoto3.dat", "last_gaiyou_zenkoku.dat"};
  const std::string top[4] = {"last_kukantop10_kengoto3.dat", "last_kukantop10_zenkoku.dat",
                              "last_kukantop10_tikugoto3.dat", "last_kukantop10_zenkoku.dat"};
  for (int kind = 0; kind < 4; ++kind) {
    const std::string folder = std::string("data/kako/") + kFolder[kind] + "/";
    school_result r;
    r.stages = kind == 3 ? 6 : 7;
    put(folder + "last_gaiyou_koukougoto3.dat", school_result_file(r).b);
    put(folder + meet[kind], meet_summary_file(2, {{3, 0}}).b);
    put(folder + top[kind], top10_file(2, 10).b);
  }
}

struct label_case {
  const char* label;
  int x;  // the label's column on the school screen and the card
  const char* summary;
  const char* records;
  const char* results;
  const char* meet_records;
};
const label_case kLabels[4] = {
    {"年末駅伝予選", 150, "2年高校駅伝県03予選  高校0003 結果概要", "高校駅伝県03予選　高校0003の高校記録",
     "2年高校駅伝県03予選 結果概要", "高校駅伝県03予選　記録"},
    {"地区03大会", 300, "2年高校駅伝地区03地区大会  高校0003 結果概要", "高校駅伝地区03地区大会　高校0003の高校記録",
     "2年高校駅伝地区03地区大会 結果概要", "高校駅伝地区03地区大会　記録"},
    {"年末駅伝", 450, "2年全国高校駅伝　高校0003 結果概要", "全国高校駅伝　高校0003の高校記録",
     "2年全国高校駅伝 結果概要", "全国高校駅伝　記録"},
    {"居間駅伝", 600, "2年春の高校居間駅伝　高校0003 結果概要", "居間駅伝　高校0003の高校記録",
     "2年居間駅伝 結果概要", "居間駅伝　記録"},
};

// Presses on the label (by its box at y 112) with the button, Shift held or not.
void press_label(int x, int button, bool shift) {
  if (shift) key_down(DIK_LSHIFT);
  click(x + 10, 118, button);
  if (shift) key_up(DIK_LSHIFT);
}

using KoukouHistoryScreens = HistoryTest;

}  // namespace

TEST_F(KoukouHistoryScreens, EveryPageOpensFromTheSchoolScreenAndBackReturns) {
  school_3_ran_everything();
  shown_koukou = 3;
  game_screen = SCREEN_SCHOOL;
  school_screen_tab = 0;
  school_screen_facilities = 0;
  school_screen_koukou_page = 0;
  const char* home = "1500m校内記録";  // on the school screen's high-school page
  wait_text(home);
  for (const label_case& l : kLabels) {
    press_label(l.x, MOUSE_LEFT, false);
    wait_text(l.summary);
    click(10, 24);
    wait_text(home);
    press_label(l.x, MOUSE_RIGHT, false);
    wait_text(l.records);
    click(10, 24);
    wait_text(home);
    press_label(l.x, MOUSE_LEFT, true);
    wait_text(l.results);
    click(700, 150 + 8);  // the first stage winner's line
    wait_text("1区上位10人");
    click(10, 24);
    wait_text(l.results);
    click(10, 24);
    wait_text(home);
    press_label(l.x, MOUSE_RIGHT, true);
    wait_text(l.meet_records);
    click(10, 24);
    wait_text(home);
  }
  run(school_screen);
  for (const label_case& l : kLabels) {
    for (const char* title : {l.summary, l.records, l.results, l.meet_records})
      EXPECT_TRUE(saw_text(title)) << title;
  }
  EXPECT_FALSE(saw_text("準備中"));
  EXPECT_FALSE(saw_text("データがありません"));
}

TEST_F(KoukouHistoryScreens, TheRecruitingSchoolCardOpensThePagesToo) {
  school_3_ran_everything();
  shown_koukou = 3;
  wait_text("名声順位・TOP7順位再計算");
  const struct {
    int label, button;
    bool shift;
    const char* title;
  } steps[] = {{0, MOUSE_LEFT, false, kLabels[0].summary},
               {1, MOUSE_RIGHT, false, kLabels[1].records},
               {2, MOUSE_LEFT, true, kLabels[2].results},
               {3, MOUSE_RIGHT, true, kLabels[3].meet_records}};
  for (const auto& s : steps) {
    press_label(kLabels[s.label].x, s.button, s.shift);
    wait_text(s.title);
    click(10, 24);
    wait_text("名声順位・TOP7順位再計算");
  }
  click(20, 36);  // the card's 戻る
  run(univ_recruit_koukou_card_view);
  for (const auto& s : steps) EXPECT_TRUE(saw_text(s.title)) << s.title;
  EXPECT_FALSE(saw_text("準備中"));
}

TEST_F(KoukouHistoryScreens, AClosedWindowEndsEveryLoop) {
  school_3_ran_everything();
  shown_koukou = 3;
  koukou_table[50].race_place_history[KRELAY_EKIDENKOUKOU].place[0] = NOT_RUN;
  struct close_case {
    const char* name;
    std::function<void()> view;
    const char* wait;  // the page the window closes on
    bool sub_page;     // open the first stage's top ten first
  } cases[] = {
      {"school records", [] { koukou_school_records_view(1); }, "の高校記録", false},
      {"meet records", [] { koukou_meet_records_view(2); }, "記録", false},
      {"summary", [] { koukou_last_summary_view(3, 0); }, "結果概要", false},
      {"not run", [] { koukou_last_summary_view(50, 1); }, "前回大会は出場していません", false},
      {"no data", [] { koukou_last_summary_view(3, 9); }, "データがありません", false},
      {"results", [] { koukou_last_results_view(3, 3); }, "結果概要", false},
      {"stage top ten", [] { koukou_last_results_view(3, 2); }, "結果概要", true},
      {"all-time top ten", [] { koukou_kukan_top10_view(1, 0); }, "歴代10傑", false},
  };
  for (const close_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_window();
    wait_text(c.wait);
    if (c.sub_page) {
      click(700, 158);
      wait_text("1区上位10人");
    }
    close_window();
    c.view();
    EXPECT_TRUE(game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) << game_mode;
    EXPECT_EQ(steps_left(), 0u);
    EXPECT_FALSE(guard_tripped()) << guard_message();
  }
}
