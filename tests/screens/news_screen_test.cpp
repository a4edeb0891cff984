// The news screen: the page of a date (header, footer, weather line of a race
// day), the page keys, and 進む with the reminders of the turn's duties.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "screens/news.h"
#include "screens_fixture.h"
#include "turn_fixture.h"
#include "univ_replay/last_results.h"
#include "world/game_state.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

std::string tenki_records(std::initializer_list<std::array<int32_t, 5>> records) {
  std::string s;
  for (const auto& r : records) s.append(reinterpret_cast<const char*>(r.data()), 20);
  return s;
}

void write_tenki(const season_temp_folder& folder, const std::string& bytes) {
  FILE* f = std::fopen(folder.file("data/tenki/tenki.dat").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  std::fclose(f);
}

void expect_text_at(const Frame& f, const char* text, int x, int y) {
  const Text* t = f.find(text);
  ASSERT_NE(t, nullptr) << utf8(text) << "\n" << f.dump();
  EXPECT_EQ(t->text, std::string(text)) << t->utf8();
  EXPECT_EQ(t->x, x) << t->utf8();
  EXPECT_EQ(t->y, y) << t->utf8();
}

}  // namespace

using NewsPage = ScreensTest;

TEST_F(NewsPage, DateHeaderFooterAndRaceDayWeather) {
  struct page_case {
    int year, month, day, weather, wind;
    std::string tenki;
    std::vector<const char*> present;  // footer lines from footer_y down, 20 pixels apart
    std::vector<const char*> absent;
    const char* date_line;
    const char* weather_line;  // nullptr: no race-day line
    const char* wind_line;
    int footer_y = 708;
  };
  const page_case cases[] = {
      // Year 1's 5 April carries the two hints above the day's line.
      {1, 4, 5, 2, 4, "", {"このゲームは基本ENTERキーで進められます。", "緑色の文字はクリックすると何かしら反応します。",
        "今日は高校生の1500m記録会が行われます。"}, {}, "1年4月上旬", nullptr, nullptr},
      // From year 2 only the day's line is left.
      {2, 4, 5, 0, 0, "", {"今日は高校生の1500m記録会が行われます。"},
       {"このゲームは基本ENTERキーで進められます。"}, "2年4月上旬", nullptr, nullptr, 748},
      // 5 May: the league introduction in the upper area and a three-line footer.
      {1, 5, 5, 7, -1, "", {"今日は大学の対校戦5000m大会が開かれます。",
        "大学ではこの大会や記録会、学生ハーフでは、1名参加につき費用が1掛かります。(高校は無料)",
        "10月駅伝、11月駅伝予選会、11月駅伝、正月駅伝予選会、正月駅伝では参加費用は掛かりません。"}, {},
       "1年5月上旬", nullptr, nullptr},
      // 15 October shows the weather of 5 October: the first record of that date.
      {3, 10, 15, 1, 1, tenki_records({{3, 9, 25, 1, 1}, {3, 10, 5, 3, 3}, {3, 10, 5, 4, 4}}),
       {"今日は正月駅伝予選会が行われます。"}, {}, "3年10月中旬", "開催日の天候　酷暑", "強風"},
      // 5 January looks up 25 December of the year before.
      {4, 1, 5, 4, 2, tenki_records({{4, 12, 25, 1, 1}, {3, 12, 25, 4, 1}}),
       {"今日は国民的一大イベントである正月駅伝が開催されます！！"}, {}, "4年1月上旬", "開催日の天候　極寒", "弱風"},
      // A race day the log does not hold: no weather line, the rest as usual.
      {2, 11, 15, 0, 0, tenki_records({{1, 11, 5, 2, 2}}), {"今日は大学の市民ハーフマラソン大会が行われます。"},
       {"開催日の天候"}, "2年11月中旬", nullptr, nullptr},
      {1, 12, 25, 0, 0, "", {"今日は全国高校駅伝(年末駅伝)が行われます。"}, {}, "1年12月下旬", nullptr, nullptr},
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(std::string(utf8(c.date_line)));
    game_year = c.year;
    game_month = c.month;
    game_day = c.day;
    weather_class = c.weather;
    wind_class = c.wind;
    write_tenki(*folder, c.tenki);
    fresh_window();
    news_screen();  // no script: the page is drawn once, then the window closes
    const Frame f = page();
    expect_text_at(f, c.date_line, 0, 30);
    const char* weather_names[] = {"適温", "小暑", "中暑", "酷暑", "極寒"};
    const char* wind_names[] = {"無風", "弱風", "中風", "強風", "暴風"};
    const int w = c.weather >= 1 && c.weather <= 4 ? c.weather : 0;
    const int v = c.wind >= 1 && c.wind <= 4 ? c.wind : 0;
    bool header_weather = false, header_wind = false;
    for (const Text& t : f.texts) {
      if (t.x == 128 && t.y == 30 && t.text == weather_names[w]) header_weather = true;
      if (t.x == 180 && t.y == 30 && t.text == wind_names[v]) header_wind = true;
    }
    EXPECT_TRUE(header_weather) << f.dump();
    EXPECT_TRUE(header_wind) << f.dump();
    // The footer: lines at y 708, 728, 748 in the order given, under the rule at y 705.
    for (size_t i = 0; i < c.present.size(); ++i)
      expect_text_at(f, c.present[i], 2, c.footer_y + 20 * static_cast<int>(i));
    EXPECT_GE(f.lines, 1);
    for (const char* a : c.absent) EXPECT_FALSE(f.has(a)) << utf8(a);
    if (c.weather_line) {
      expect_text_at(f, c.weather_line, 0, 120);
      bool wind_ok = false;
      for (const Text& t : f.texts) wind_ok |= t.x == 180 && t.y == 120 && t.text == c.wind_line;
      EXPECT_TRUE(wind_ok) << f.dump();
    }
    // The news label is grey: the screen now shown.
    const Text* news = f.find("ニュース");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->color, pack_color(200, 200, 200));
    EXPECT_EQ(f.find("進む(ENTER)＞＞")->color, pack_color(0, 200, 0));
  }
}

TEST_F(NewsPage, IntroductionLinesOfTheSummerCamp) {
  game_month = 8;
  game_day = 5;
  news_screen();
  const Frame f = page();
  expect_text_at(f, "今日から大学の夏合宿が始まります。(高校には夏合宿はありませんm(__)m)", 2, 60);
  expect_text_at(f, "日数×人数分費用が掛かりますが、なるべく参加するとよいでしょう。", 2, 100);
  expect_text_at(f, "今日は全国高校体育大会「全体」5000mも行われます。", 2, 708);
  expect_text_at(f, "「全体」では上位100名の所属高校に名声ポイントが与えられます", 2, 728);
}

TEST_F(NewsPage, PageKeysOfTheTwoPageDatesOnly) {
  // The player's university ran none of the relays: its own pages need no file.
  for (race_place_history_entry& h : univ_table[player_univ].race_place_history) h.place[0] = NOT_RUN;
  // 15 October: Down and Up toggle the second page, each redrawing the page.
  game_month = 10;
  game_day = 15;
  game_flags[GF_RESULT_PAGE2] = 0;
  wait_pumps(3);
  key(DIK_DOWN);
  wait_pumps(3);
  key(DIK_DOWN);
  wait_pumps(3);
  key(DIK_UP);
  wait_pumps(3);
  uint64_t presents = present_count();
  run_screen(news_screen);
  EXPECT_EQ(game_flags[GF_RESULT_PAGE2], 1);  // 0 -> 1 -> 0 -> 1 (Up from 0 wraps to 1)
  EXPECT_EQ(present_count() - presents, 4u);  // the entry page and one per key

  // 15 January: Up and Down cycle the three views of the New-Year relay.
  fresh_window();
  game_month = 1;
  ekiden01_result_view = 0;
  wait_pumps(3);
  key(DIK_UP);
  wait_pumps(3);
  run_screen(news_screen);
  EXPECT_EQ(ekiden01_result_view, 2);
  EXPECT_EQ(game_flags[GF_RESULT_PAGE2], 1);

  // 25 April has no page keys: nothing changes and nothing is drawn again.
  fresh_window();
  game_month = 4;
  game_day = 25;
  wait_pumps(3);
  key(DIK_DOWN);
  wait_pumps(3);
  key(DIK_UP);
  wait_pumps(3);
  presents = present_count();
  run_screen(news_screen);
  EXPECT_EQ(present_count() - presents, 1u);
  EXPECT_EQ(game_flags[GF_RESULT_PAGE2], 1);
  EXPECT_EQ(ekiden01_result_view, 2);
  ekiden01_result_view = 0;
}

// ---- 進む and the reminders --------------------------------------------------------

using NewsAdvance = ScreensTest;

TEST_F(NewsAdvance, RemindersAndSwitches) {
  // The season world: school s holds runners s, s + 1741, ..., 15 of them;
  // ids below 8705 are in year 3, then year 2, from 17410 year 1. The player's
  // school is 0, so school 1 is the first other school.
  struct advance_case {
    const char* name;
    int auto_mode, no_recruiting, no_train_together, recruit_done, train_done;
    int auto_train, auto_recruit, recent_recruit, month, day;
    bool click;              // 進む by its label instead of Enter
    const char* panel;       // nullptr: no panel
    bool turn;               // game_mode 55
    int shown, shown_school;  // the runner screen's runner and school when no turn
  };
  const advance_case cases[] = {
      {"manual, nothing done: recruiting first", 0, 0, 0, 0, 0, 0, 0, -1, 4, 5, false,
       "他の高校の2年生以下を熱烈勧誘しましょう！", false, 8706, 1},
      {"manual, last courted runner shown again", 0, 0, 0, 0, 0, 0, 0, 3484, 4, 5, true,
       "他の高校の2年生以下を熱烈勧誘しましょう！", false, 3484, 2},
      {"manual, recruiting done: training", 0, 0, 0, 1, 0, 0, 0, -1, 4, 5, false,
       "自分の高校の選手と一緒に練習しましょう！", false, 0, 0},
      {"manual, recruiting switched off: training", 0, 1, 0, 0, 0, 0, 0, -1, 4, 5, false,
       "自分の高校の選手と一緒に練習しましょう！", false, 0, 0},
      {"manual, both switched off: the turn", 0, 1, 1, 0, 0, 0, 0, -1, 4, 5, false, nullptr, true, -1, -1},
      {"manual, both done: the turn", 0, 0, 0, 1, 1, 0, 0, -1, 4, 5, true, nullptr, true, -1, -1},
      {"auto, valid targets: the turn", 1, 0, 0, 0, 0, 1741, 8706, -1, 4, 5, false, nullptr, true, -1, -1},
      {"auto, training partner of another school", 1, 0, 0, 0, 0, 1, 8706, -1, 4, 5, false,
       "一緒に練習する選手が他校の選手になってしまっています。", false, 0, 0},
      {"auto, courting a runner of the own school", 1, 0, 0, 0, 0, 1741, 1741, -1, 4, 5, false,
       "熱烈勧誘する選手が自分の学校の選手になってしまっています。", false, 8706, 1},
      {"auto, courting a third-year", 1, 0, 0, 0, 0, 1741, 1, -1, 4, 5, false,
       "熱烈勧誘する選手が3年生になってしまっています。", false, 8706, 1},
      {"auto, 25 March with a second-year partner", 1, 0, 0, 0, 0, 8705, 8706, -1, 3, 25, false,
       "今日は卒業記念に3年生と一緒に練習しましょう。", false, 0, 0},
      {"auto, 25 March, training done", 1, 0, 0, 0, 1, 8705, 8706, -1, 3, 25, false, nullptr, true, -1, -1},
      {"auto, both switched off, targets of no use", 1, 1, 1, 0, 0, 1, 1741, -1, 3, 25, false, nullptr, true, -1, -1},
  };
  for (const advance_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_window();
    game_screen = SCREEN_NEWS;
    game_month = c.month;
    game_day = c.day;
    game_flags[GF_AUTO_MODE] = c.auto_mode;
    game_flags[GF_NO_RECRUITING] = c.no_recruiting;
    game_flags[GF_NO_TRAIN_TOGETHER] = c.no_train_together;
    game_flags[GF_AUTO_TRAIN_TARGET] = c.auto_train;
    game_flags[GF_AUTO_RECRUIT_TARGET] = c.auto_recruit;
    recruit_done = static_cast<uint8_t>(c.recruit_done);
    train_together_done = static_cast<uint8_t>(c.train_done);
    recruit_recent[0] = c.recent_recruit;
    train_together_recent[0] = -1;
    runner_screen_tab = 1;
    runner_screen_koukou_page = 30;  // the list left on another page
    shown_senshu_koukou = 999;
    shown_koukou = 999 % 1741;
    wait_pumps(2);
    if (c.click) click_text("進む(ENTER)＞＞");
    else key(DIK_RETURN);
    if (c.panel) {
      wait_text(c.panel);
      key(DIK_SPACE);
    }
    wait_pumps(2);
    run_screen(news_screen);
    if (c.turn) {
      EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
      EXPECT_EQ(game_screen, SCREEN_NEWS);
      EXPECT_FALSE(saw_text("Hit any key or click"));
      EXPECT_EQ(shown_senshu_koukou, 999);
    } else {
      EXPECT_NE(game_mode, MODE_PROCESS_TURN);
      EXPECT_EQ(game_screen, SCREEN_RUNNER);
      EXPECT_EQ(runner_screen_tab, 0);
      EXPECT_EQ(shown_senshu_koukou, c.shown);
      EXPECT_EQ(shown_koukou, c.shown_school);
      EXPECT_EQ(runner_screen_koukou_page, c.shown_school / 20);  // the list shows the runner's school
      EXPECT_TRUE(saw_text(c.panel));
    }
  }
}

// The whole round: 進む reminds of the duties one after the other, each done on
// the runner screen it opens; the third 進む plays the turn and the news of
// the next date follows.
TEST_F(NewsAdvance, DutiesOnTheRunnerScreenThenTheTurn) {
  const char* today = "今日は高校生の1500m記録会が行われます。";
  wait_text(today);
  key(DIK_RETURN);
  wait_text("他の高校の2年生以下を熱烈勧誘しましょう！");
  key(DIK_SPACE);
  wait_text("仲良し度");  // the runner screen, on a runner of another school
  click_text("熱烈勧誘");
  wait_text("Hit any key or click");
  key(DIK_SPACE);
  wait_pumps(3);
  key(DIK_RETURN);  // 進む on the runner screen opens the news
  wait_text(today);
  key(DIK_RETURN);
  wait_text("自分の高校の選手と一緒に練習しましょう！");
  key(DIK_SPACE);
  wait_text("一緒に練習努力数");
  click_text("一緒に練習");
  wait_text("今回は効果がなかったですが、地道な努力が実を結びます");
  key(DIK_SPACE);
  wait_pumps(3);
  key(DIK_RETURN);
  wait_text(today);
  key(DIK_RETURN);  // both duties done: the turn
  wait_text("今日は高校生の5000m記録会が行われます。");
  wait_pumps(3);
  game_screen = SCREEN_NEWS;
  run_main();

  EXPECT_EQ(game_year, 1);
  EXPECT_EQ(game_month, 4);
  EXPECT_EQ(game_day, 15);
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  // The duties were done on the runner screen, and the new turn cleared them.
  EXPECT_EQ(recruit_recent[0], 8706);
  EXPECT_EQ(train_together_recent[0], 0);
  EXPECT_EQ(senshu_koukou_table[0].train_together_count, 1);
  const int32_t f = senshu_koukou_table[8706].friendship;
  EXPECT_TRUE((f >= 0 && f <= 2) || (f >= 20 && f <= 30)) << f;
  EXPECT_EQ(recruit_done, 0);
  EXPECT_EQ(train_together_done, 0);
  // The turn ran once, with the events of 5 April.
  EXPECT_EQ(std::count(turn_calls.begin(), turn_calls.end(), "koukou_1500m_race"), 1) << ::testing::PrintToString(turn_calls);
  // The recruiting reminder opened the page on school 1's first second-year.
  const Frame* runner = last_frame_with("仲良し度");
  ASSERT_NE(runner, nullptr);
  const Text* name = runner->find("生徒08706 (2年)");
  ASSERT_NE(name, nullptr) << runner->dump();
  EXPECT_EQ(name->x, 300);
  EXPECT_EQ(name->y, 30);
  EXPECT_EQ(name->font_size, 24);
}

// Enter acts on its release, and the news of the next date waits for a fresh
// press: a key held down across the turn plays one turn only.
TEST_F(NewsAdvance, HeldEnterPlaysOneTurn) {
  game_flags[GF_NO_RECRUITING] = 1;
  game_flags[GF_NO_TRAIN_TOGETHER] = 1;
  wait_text("今日は高校生の1500m記録会が行われます。");
  key_down(DIK_RETURN);
  wait_pumps(100);
  key_up(DIK_RETURN);
  wait_text("今日は高校生の5000m記録会が行われます。");
  key_down(DIK_RETURN);  // held on the new page: nothing until it is let go
  wait_pumps(100);
  run_main();
  EXPECT_EQ(game_month, 4);
  EXPECT_EQ(game_day, 15);
  EXPECT_EQ(std::count(turn_calls.begin(), turn_calls.end(), "koukou_1500m_race"), 1);
  EXPECT_EQ(std::count(turn_calls.begin(), turn_calls.end(), "koukou_5000m_race"), 0)
      << ::testing::PrintToString(turn_calls);
}
