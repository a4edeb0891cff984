// The turn processor: its steps and their order, the event calendar with the
// re-entry of a turn that waits for the player, the stops after a failed
// routine, the holiday, the yearly save, and the files the turn writes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <array>
#include <cstring>
#include <filesystem>

#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "season/season_settings.h"
#include "season/turn.h"
#include "season/turn_logs.h"
#include "turn_fixture.h"
#include "world/world.h"

namespace {

// A text line read back, unpacked.
struct line_read {
  int32_t tag, month, day;
  std::string text;
};
// Splits a file into whole nenpyou_line records. The loop stops once fewer than
// sizeof(nenpyou_line) bytes remain, so a trailing partial record is dropped.
std::vector<line_read> lines_of(const std::string& bytes) {
  std::vector<line_read> out;
  for (size_t at = 0; at + sizeof(nenpyou_line) <= bytes.size(); at += sizeof(nenpyou_line)) {
    nenpyou_line l;
    std::memcpy(&l, bytes.data() + at, sizeof l);
    int32_t tag = l.tag, month = l.month, day = l.day;
    // Text is read up to its first NUL or the full field width, so an unterminated field stays
    // within its record.
    out.push_back({tag, month, day, std::string(l.text, strnlen(l.text, sizeof l.text))});
  }
  return out;
}

// The 20-byte weather records of a file: year, month, day, weather, wind.
std::vector<std::array<int32_t, 5>> tenki_records(const std::string& bytes) {
  // A size that is not a multiple of 20 fails the check, but the whole records are still returned.
  EXPECT_EQ(bytes.size() % 20, 0u);
  std::vector<std::array<int32_t, 5>> out(bytes.size() / 20);
  // Five consecutive int32 values per record, e.g. {1, 12, 5, 4, 2} for year 1, 5 December,
  // weather 4, wind 2.
  for (size_t i = 0; i < out.size(); ++i) std::memcpy(out[i].data(), bytes.data() + 20 * i, 20);
  return out;
}

std::vector<std::string> seq(std::initializer_list<const char*> names) {
  return std::vector<std::string>(names.begin(), names.end());
}

// ---- one ordinary turn --------------------------------------------------------------

TEST_F(SeasonTurn, OrdinaryTurnRunsEveryStep) {
  // 5 December has no calendar event, so no recorder runs and turn_calls stays empty.
  set_date(1, 12, 5);
  weather_class = 4;
  wind_class = 2;
  // Every per-turn flag is set here so the test can see the turn clear each of them.
  event_computed = 1;
  entry_screen_open = 1;
  event_done_this_turn = 1;
  yosenkoukou_computed[5] = 1;
  tikutaikai_computed[10] = 1;
  train_together_done = 1;
  recruit_done = 1;
  // Fame values either side of the clamp at 2147480000. Only values above it change: 2147483000
  // and 2147480001 drop to it, while 2147480000 and 2147479999 stay.
  univ_table[3].meisei = 2147483000;
  univ_table[4].meisei = 2147480000;
  koukou_table[9].meisei = 2147480001;
  koukou_table[10].meisei = 2147479999;
  turn();
  EXPECT_TRUE(turn_calls.empty());
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  EXPECT_EQ(game_month, 12);
  // A turn moves ten days: 5 December becomes 15 December.
  EXPECT_EQ(game_day, 15);
  // The weather record carries the turn just processed.
  EXPECT_EQ(tenki_records(read("data/tenki/tenki.dat")), (std::vector<std::array<int32_t, 5>>{{1, 12, 5, 4, 2}}));
  // Per-runner logs of the player's runners only, dated with the new date:
  // 113-byte records (i32 tag, i32 month, i32 day, 101 bytes of text).
  const std::string univ0_bytes = read("data/tenki/n_s_univ0.dat");
  // Five 113-byte records for the player's university runner 0 and four for high-school runner 0.
  ASSERT_EQ(univ0_bytes.size(), 5u * 113);
  ASSERT_EQ(read("data/tenki/n_s_koukou0.dat").size(), 4u * 113);
  auto i32_at = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, univ0_bytes.data() + at, 4);
    return v;
  };
  // The first record is tagged 1, with the new date's month and day at offsets 4 and 8 and text
  // from offset 12.
  EXPECT_EQ(i32_at(0), 1);
  EXPECT_EQ(i32_at(4), 12);
  EXPECT_EQ(i32_at(8), 15);
  EXPECT_EQ(univ0_bytes.substr(12, std::strlen("東西00大学 ")), "東西00大学 ");
  // Continuation records are tagged -1 and carry the month as well.
  EXPECT_EQ(i32_at(113), -1);
  EXPECT_EQ(i32_at(113 + 4), 12);
  EXPECT_EQ(univ0_bytes.substr(113 + 12, std::strlen("基本走力")), "基本走力");
  // The last record is tagged -2 with empty text, closing the entry.
  EXPECT_EQ(i32_at(4 * 113), -2);
  EXPECT_EQ(univ0_bytes[4 * 113 + 12], '\0');
  auto univ0 = lines_of(univ0_bytes);
  ASSERT_EQ(univ0.size(), 5u);
  EXPECT_EQ(univ0[0].tag, 1);
  EXPECT_EQ(univ0[0].month, 12);
  EXPECT_EQ(univ0[0].day, 15);
  EXPECT_EQ(univ0[1].tag, -1);
  EXPECT_EQ(univ0[4].tag, -2);
  EXPECT_EQ(lines_of(read("data/tenki/n_s_koukou0.dat")).size(), 4u);
  EXPECT_FALSE(exists("data/tenki/n_s_univ1.dat"));
  EXPECT_FALSE(exists("data/tenki/n_s_koukou1.dat"));
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(folder->file("data/tenki"))) files += e.is_regular_file();
  // One weather file, plus 40 logs for the player's university runners and 15 for the player's
  // high-school runners.
  EXPECT_EQ(files, 1 + 40 + 15);
  // Resets and the fame ceiling.
  EXPECT_EQ(event_computed, 0);
  EXPECT_EQ(entry_screen_open, 0);
  EXPECT_EQ(event_done_this_turn, 0);
  EXPECT_EQ(yosenkoukou_computed[5], 0);
  EXPECT_EQ(tikutaikai_computed[10], 0);
  EXPECT_EQ(train_together_done, 0);
  EXPECT_EQ(recruit_done, 0);
  EXPECT_EQ(univ_table[3].meisei, 2147480000);
  EXPECT_EQ(univ_table[4].meisei, 2147480000);
  EXPECT_EQ(koukou_table[9].meisei, 2147480000);
  EXPECT_EQ(koukou_table[10].meisei, 2147479999);
  // The pages: training, the log progress, then the splash of the new date.
  EXPECT_TRUE(kit_headless::saw_text("走り込み中です…"));
  // The trailing number is the count of files written so far, already shown at 0.
  EXPECT_TRUE(kit_headless::saw_text("選手用年表に書き込み中…超絶時間がかかりますm(__)m 0"));
  const kit_headless::Frame& last = kit_headless::frames().back();
  ASSERT_TRUE(last.has("1年12月中旬"));
  // The splash of the new date is drawn at x = 300 in the 24-point font, and the headless clock
  // passes at least 1.5 s.
  EXPECT_EQ(last.find("1年12月中旬")->x, 300);
  EXPECT_EQ(last.find("1年12月中旬")->font_size, 24);
  EXPECT_GE(kit_headless::now_ms(), 1500);
}

TEST_F(SeasonTurn, MarchSplashStaysLonger) {
  set_date(1, 3, 15);
  turn();
  const kit_headless::Frame& last = kit_headless::frames().back();
  EXPECT_TRUE(last.has("1年3月下旬"));
  EXPECT_TRUE(last.has("今日は卒業記念に高校３年生と一緒に練習すれば…"));
  // A March splash also shows the graduation-day hint for the coming 25 March, and lasts at least
  // 5 s of headless time.
  EXPECT_GE(kit_headless::now_ms(), 5000);
}

// What each step finds when the turnover and the save run: auto mode before
// the turnover, growth and the weather log after it; the save last, after
// the date advance, the new-entrant lists, condition, the runner logs, the
// resets and the fame clamp, and before the splash.
TEST_F(SeasonTurn, StepsRunInTheirOrder) {
  // 25 March of year 2 runs both the school-year turnover and the save, which starts from year 2.
  set_date(2, 3, 25);
  game_flags[GF_AUTO_MODE] = 1;
  game_flags[GF_AUTO_TRAIN_TARGET] = 17410;   // a first-year of the player's school
  game_flags[GF_AUTO_RECRUIT_TARGET] = 17411;  // a first-year of school 1
  vacation_active = 0;
  entry_screen_open = 1;
  univ_table[2].meisei = 2147483000;
  // Enter for any page that waits (a training-together result, a limit break).
  restart_script();
  for (int i = 0; i < 32; ++i) {
    kit_headless::key_down(DIK_RETURN);
    kit_headless::key_up(DIK_RETURN);
  }
  idle();
  int64_t steps_before = 0;
  // Total growth steps before the turn, compared inside the turnover action to show growth has not
  // yet run.
  for (const senshu_univ_rec& r : senshu_univ_table) steps_before += r.growth_steps;
  bool turnover_seen = false, save_seen = false;
  // Actions run inside the recorders, so they check the world at the exact moment each step is
  // reached.
  turn_actions["school_year_turnover"] = [&] {
    turnover_seen = true;
    EXPECT_EQ(train_together_done, 1) << "auto mode first";
    EXPECT_EQ(recruit_done, 1);
    int64_t steps = 0;
    for (const senshu_univ_rec& r : senshu_univ_table) steps += r.growth_steps;
    EXPECT_EQ(steps, steps_before) << "growth after the turnover";
    EXPECT_FALSE(exists("data/tenki/tenki.dat")) << "the weather log after the turnover";
    EXPECT_EQ(game_month, 3);
  };
  turn_actions["save_game"] = [&] {
    save_seen = true;
    EXPECT_EQ(game_year, 2);
    EXPECT_EQ(game_month, 4);
    EXPECT_EQ(game_day, 5);
    auto tenki = tenki_records(read("data/tenki/tenki.dat"));
    ASSERT_EQ(tenki.size(), 1u);
    // The weather record keeps the turn's own date, 25 March, while game_day is already 5 April.
    EXPECT_EQ(tenki[0][1], 3) << "logged before the date advance";
    EXPECT_EQ(tenki[0][2], 25);
    // The new-entrant lists are written after the date advance, dated 5 April.
    EXPECT_EQ(lines_of(read("data/kantokukeireki.dat")).front().day, 5);
    // The log carries the state after growth and condition of this turn.
    nenpyou_line now[5];
    // Rebuilding the entry now and matching it to the file shows the log was written from the same
    // state the save sees.
    univ_runner_log_entry(0, now);
    auto logged = lines_of(read("data/tenki/n_s_univ0.dat"));
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_EQ(logged[0].text, std::string(now[0].text));
    EXPECT_EQ(entry_screen_open, 0) << "resets before the save";
    EXPECT_EQ(train_together_done, 0);
    EXPECT_EQ(univ_table[2].meisei, meisei_ceiling) << "the fame clamp before the save";
    EXPECT_FALSE(kit_headless::saw_text("2年4月上旬")) << "the splash comes last";
  };
  turn();
  EXPECT_TRUE(turnover_seen);
  EXPECT_TRUE(save_seen);
  EXPECT_EQ(turn_calls, seq({"school_year_turnover", "save_game"}));
  EXPECT_TRUE(kit_headless::frames().back().has("2年4月上旬"));
  EXPECT_EQ(game_mode, MODE_RUNNING);
}

// ---- the event calendar -----------------------------------------------------------

TEST_F(SeasonTurn, CalendarRunsTheEventsOfEachDate) {
  // 25 October runs 47 prefectural qualifiers (0 to 46) and 25 November runs 11 regional races (0
  // to 10), each after its entry.
  std::vector<std::string> yosen = seq({"univ_10000m_entry", "univ_10000m_race", "yosenkoukou_entry"});
  for (int p = 0; p < 47; ++p) yosen.push_back("yosenkoukou_race:" + std::to_string(p));
  std::vector<std::string> tiku = seq({"univ_10000m_entry", "univ_10000m_race", "tikutaikai_entry"});
  for (int t = 0; t < 11; ++t) tiku.push_back("tikutaikai_race:" + std::to_string(t));
  struct {
    int month, day;
    std::vector<std::string> calls;
  } cases[] = {
      {4, 5, seq({"koukou_1500m_entry", "koukou_1500m_race"})},
      {4, 15, seq({"koukou_5000m_entry", "koukou_5000m_race"})},
      {4, 25, seq({"koukou_10000m_entry", "koukou_10000m_race"})},
      {5, 5, seq({"univ_5000m_entry", "univ_5000m_race"})},
      {5, 15, seq({"univ_10000m_entry", "univ_10000m_race"})},
      {5, 25, seq({"univ_half_entry", "univ_half_race"})},
      {6, 5, seq({"koukou_1500m_entry", "koukou_1500m_race"})},
      {6, 15, seq({"yosen11_entry", "yosen11_prediction", "yosen11_race"})},
      {6, 25, seq({"koukou_5000m_entry", "koukou_5000m_race"})},
      {7, 5, seq({"univ_5000m_entry", "univ_5000m_race"})},
      {7, 15, seq({"univ_10000m_entry", "univ_10000m_race"})},
      {7, 25, seq({"univ_half_entry", "univ_half_race", "koukou_1500m_entry", "koukou_1500m_race"})},
      {8, 5, seq({"summer_camp", "koukou_5000m_entry", "koukou_5000m_race"})},
      {8, 15, seq({"univ_half_entry", "univ_half_race"})},
      {8, 25, seq({"univ_10000m_entry", "univ_10000m_race"})},
      {9, 5, seq({"univ_5000m_entry", "univ_5000m_race"})},
      {9, 15, seq({"koukou_10000m_entry", "koukou_10000m_race"})},
      {9, 25, seq({"koukou_5000m_entry", "koukou_5000m_race"})},
      {10, 5, seq({"ekiden10_entry", "ekiden10_prediction", "ekiden10_race"})},
      {10, 15, seq({"yosen01_entry", "yosen01_prediction", "yosen01_race"})},
      {10, 25, yosen},
      {11, 5, seq({"ekiden11_entry", "ekiden11_prediction", "ekiden11_race"})},
      {11, 15, seq({"univ_half_entry", "univ_half_race", "koukou_5000m_entry", "koukou_5000m_race"})},
      {11, 25, tiku},
      {12, 5, {}},
      {12, 15, {}},
      {12, 25, seq({"ekidenkoukou_entry", "ekidenkoukou_race"})},
      {1, 5, seq({"ekiden01_entry", "ekiden_ai_prediction", "ekiden01_race"})},
      {1, 15, seq({"year_end_finances"})},
      {1, 25, {}},
      {2, 5, seq({"koukou_1500m_entry", "koukou_1500m_race"})},
      {2, 15, seq({"koukou_5000m_entry", "koukou_5000m_race"})},
      {2, 25, seq({"koukou_10000m_entry", "koukou_10000m_race"})},
      {3, 5, seq({"half03_entry", "half03_race"})},
      {3, 15, seq({"ekidenima_entry", "ekidenima_race"})},
      {3, 25, seq({"school_year_turnover", "save_game"})},
  };
  // One world is carried through the year in date order, each date in year 2 so that 25 March also
  // saves.
  for (auto& c : cases) {
    turn_calls.clear();
    set_date(2, c.month, c.day);
    turn();
    EXPECT_EQ(turn_calls, c.calls) << c.month << "/" << c.day;
    EXPECT_EQ(game_mode, MODE_RUNNING);
    // A changed day shows the turn reached its date advance rather than stopping to wait.
    EXPECT_NE(game_day, c.day) << "the turn completed";
  }
}

// On holiday the prediction pages are skipped: 5 January runs only the relay's entry and race, and
// no training page or splash is drawn.
TEST_F(SeasonTurn, HolidaySkipsThePredictions) {
  vacation_active = 1;
  vacation_until_year = 9;
  vacation_until_month = 6;
  game_screen = SCREEN_HOLIDAY;
  set_date(2, 1, 5);
  turn();
  EXPECT_EQ(turn_calls, seq({"ekiden01_entry", "ekiden01_race"}));
  EXPECT_EQ(game_screen, SCREEN_HOLIDAY);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_FALSE(kit_headless::saw_text("走り込み中です…"));
  EXPECT_FALSE(kit_headless::saw_text("2年1月中旬")) << "no splash on holiday";
}

TEST_F(SeasonTurn, TwoEventDateReentersWithoutRepeatingTheFirstEvent) {
  set_date(1, 7, 25);
  int half_calls = 0, koukou_calls = 0;
  turn_actions["univ_half_entry"] = [&] {
    // Only the first call sends the player away, so the re-entry can pass this entry.
    if (++half_calls == 1) game_mode = MODE_RUNNING;  // the player left for the runner screen
  };
  turn_actions["koukou_1500m_entry"] = [&] {
    if (++koukou_calls == 1) game_mode = MODE_RUNNING;
  };
  turn();
  // The turn stops after the first entry and keeps its date.
  EXPECT_EQ(turn_calls, seq({"univ_half_entry"}));
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(game_day, 25) << "the turn waits on its date";
  turn_calls.clear();
  turn();
  // The first event re-enters with its entry open and races. The second event then starts without
  // "(open)" and is itself sent away.
  EXPECT_EQ(turn_calls, seq({"univ_half_entry(open)", "univ_half_race", "koukou_1500m_entry"}))
      << "entries kept; the second event starts clean";
  // Records that the first event is finished, so the third call goes straight to the second event.
  EXPECT_EQ(event_done_this_turn, 1);
  EXPECT_EQ(game_day, 25);
  turn_calls.clear();
  turn();
  EXPECT_EQ(turn_calls, seq({"koukou_1500m_entry(open)", "koukou_1500m_race"}));
  EXPECT_EQ(game_month, 8);
  EXPECT_EQ(game_day, 5);
  // Cleared with the date advance to 5 August.
  EXPECT_EQ(event_done_this_turn, 0);
  EXPECT_EQ(game_mode, MODE_RUNNING);
}

TEST_F(SeasonTurn, PredictionBackReopensTheEntry) {
  set_date(1, 10, 5);
  int n = 0;
  turn_actions["ekiden10_prediction"] = [&] {
    if (++n == 1) game_mode = MODE_RUNNING;
  };
  turn();
  EXPECT_EQ(turn_calls, seq({"ekiden10_entry", "ekiden10_prediction"}));
  turn_calls.clear();
  turn();
  // Backing out of the prediction leaves the entry open, so the next turn re-runs entry,
  // prediction and race.
  EXPECT_EQ(turn_calls, seq({"ekiden10_entry(open)", "ekiden10_prediction", "ekiden10_race"}));
  EXPECT_EQ(game_day, 15);
}

// The October relay's real forecast page: its back label keeps the date and
// the event; the next turn runs the entry, the forecast and the race.
TEST_F(SeasonTurn, PredictionPageBackKeepsTheDateAndTheEvent) {
  set_date(1, 10, 5);
  // The action draws the real forecast page, so the scripted click lands on its labels.
  turn_actions["ekiden10_prediction"] = [] { ekiden10_prediction(); };
  // The script is queued before turn(), so turn() keeps it instead of queuing an idle one.
  kit_headless::wait_text("10月駅伝直前順位予想！！");
  kit_headless::click_text("＜＜戻る");
  turn();
  EXPECT_EQ(turn_calls, seq({"ekiden10_entry", "ekiden10_prediction"}));
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(game_month, 10);
  EXPECT_EQ(game_day, 5);
  turn_calls.clear();
  kit_headless::wait_text("10月駅伝直前順位予想！！");
  kit_headless::click_text("進む(ENTER)＞＞");
  // Going forward on the forecast completes the event and moves the date to 15 October.
  turn();
  EXPECT_EQ(turn_calls, seq({"ekiden10_entry(open)", "ekiden10_prediction", "ekiden10_race"}));
  EXPECT_EQ(game_day, 15);
  EXPECT_FALSE(kit_headless::guard_tripped());
}

// Each healthy participant costs one per camp day. University 7 has two runners at 30 days, so 500
// − 2 × 30 = 440. University 8's only participant is injured, so it stays at 500.
TEST_F(SeasonTurn, CampGrowthCostsOnePerDayForHealthyParticipants) {
  set_date(1, 8, 5);
  for (senshu_univ_rec& r : senshu_univ_table) r.camp_flag = 0;
  univ_table[7].camp_days = 30;
  univ_table[7].funds = 500;
  univ_table[8].camp_days = 40;
  univ_table[8].funds = 500;
  senshu_univ_table[7].camp_flag = 1;    // university 7
  senshu_univ_table[47].camp_flag = 1;   // university 7
  senshu_univ_table[8].camp_flag = 1;    // university 8, injured
  senshu_univ_table[8].injured = 1;
  senshu_univ_table[48].camp_flag = 0;
  turn();
  EXPECT_EQ(univ_table[7].funds, 440);
  EXPECT_EQ(univ_table[8].funds, 500);
  // Left for another screen: no camp growth, and the turn waits.
  set_date(1, 8, 5);
  // Leaving the camp routine stops the turn before camp growth, so the funds stay at 440.
  turn_actions["summer_camp"] = [] { game_mode = MODE_RUNNING; };
  turn_calls.clear();
  turn();
  EXPECT_EQ(univ_table[7].funds, 440);
  EXPECT_EQ(turn_calls, seq({"summer_camp"}));
}

// ---- stops after a failed routine ---------------------------------------------------

TEST_F(SeasonTurn, FailedRoutineStopsTheTurnWithoutSaving) {
  struct {
    int year, month, day;
    const char* failing;
    int32_t mode;
    std::vector<std::string> calls;
  } cases[] = {
      {2, 10, 5, "ekiden10_race", MODE_QUIT, seq({"ekiden10_entry", "ekiden10_prediction", "ekiden10_race"})},
      {2, 10, 25, "yosenkoukou_race:0", MODE_QUIT,
       seq({"univ_10000m_entry", "univ_10000m_race", "yosenkoukou_entry", "yosenkoukou_race:0"})},
      {2, 3, 25, "school_year_turnover", MODE_QUIT, seq({"school_year_turnover"})},
      {2, 1, 15, "year_end_finances", MODE_WINDOW_GONE, seq({"year_end_finances"})},
      {2, 8, 5, "summer_camp", MODE_QUIT, seq({"summer_camp"})},
      {2, 4, 5, "koukou_1500m_entry", MODE_WINDOW_GONE, seq({"koukou_1500m_entry"})},
      {2, 6, 15, "yosen11_prediction", MODE_QUIT, seq({"yosen11_entry", "yosen11_prediction"})},
      // The first event of a two-event date: the second one never starts.
      {2, 7, 25, "univ_half_race", MODE_WINDOW_GONE, seq({"univ_half_entry", "univ_half_race"})},
      {2, 11, 25, "tikutaikai_race:3", MODE_QUIT,
       seq({"univ_10000m_entry", "univ_10000m_race", "tikutaikai_entry", "tikutaikai_race:0", "tikutaikai_race:1",
            "tikutaikai_race:2", "tikutaikai_race:3"})},
  };
  for (auto& c : cases) {
    turn_calls.clear();
    turn_actions.clear();
    // Copied into a local so the lambda captures the mode by value.
    int32_t mode = c.mode;
    turn_actions[c.failing] = [mode] { game_mode = mode; };
    set_date(c.year, c.month, c.day);
    // Cleared by hand, since a stopped turn leaves these flags as they were at the stop.
    entry_screen_open = event_computed = event_done_this_turn = 0;
    game_mode = MODE_PROCESS_TURN;
    // process_turn is called directly, without the idle script turn() would queue.
    process_turn();
    EXPECT_EQ(turn_calls, c.calls) << c.failing;
    // The turn leaves the failing routine's mode for the main loop and keeps its date.
    EXPECT_EQ(game_mode, c.mode) << c.failing << ": the mode is left for the main loop";
    EXPECT_EQ(game_month, c.month) << c.failing;
    EXPECT_EQ(game_day, c.day) << c.failing;
  }
  // The weather log is written after the event phase, so no stopped turn created it.
  EXPECT_FALSE(exists("data/tenki/tenki.dat")) << "no failed turn went past its event phase";
}

// ---- the yearly save ------------------------------------------------------------------

TEST_F(SeasonTurn, SaveOnTheNewSchoolYearFromYearTwo) {
  // In year 1 the turnover runs but no save follows.
  set_date(1, 3, 25);
  turn();
  EXPECT_EQ(turn_calls, seq({"school_year_turnover"}));
  EXPECT_EQ(game_month, 4);
  EXPECT_EQ(game_day, 5);
  EXPECT_TRUE(exists("data/kantokukeireki.dat"));
  // New-entrant archives appear per school and university, including school 1740 and university
  // 39.
  EXPECT_TRUE(exists("data/kako/nenpyou_koukou1740.dat"));
  EXPECT_TRUE(exists("data/kako/nenpyou_univ39.dat"));
  turn_calls.clear();
  set_date(2, 3, 25);
  turn();
  EXPECT_EQ(turn_calls, seq({"school_year_turnover", "save_game"}));
  EXPECT_EQ(game_year, 2);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  // Other turns of year 2 do not save.
  turn_calls.clear();
  // The turn after the save (5 April, year 2) runs only its events.
  turn();
  EXPECT_EQ(turn_calls, seq({"koukou_1500m_entry", "koukou_1500m_race"}));
}

// ---- the holiday ------------------------------------------------------------------------

TEST_F(SeasonTurn, HolidayRunsUnattendedUntilItsTargetMonth) {
  // From 15 November with December as the target: the next turn lands on 25 November and the
  // holiday stays on.
  vacation_active = 1;
  vacation_until_year = 1;
  vacation_until_month = 12;
  game_screen = SCREEN_HOLIDAY;
  set_date(1, 11, 15);
  turn();
  EXPECT_EQ(vacation_active, 1);
  EXPECT_EQ(game_screen, SCREEN_HOLIDAY);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_TRUE(kit_headless::saw_text("1年12月までルンルン休暇中(ESCキーで中断)"));
  press_a_key_soon();  // ends the "back from the holiday" message
  turn();                     // 25 November -> 5 December: the target month
  EXPECT_EQ(vacation_active, 0);
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  EXPECT_TRUE(kit_headless::saw_text("ルンルン休暇から復帰しました！"));
  EXPECT_TRUE(kit_headless::frames().back().has("1年12月上旬"));
}

// The target year 1 is already past, yet the holiday only ends when the month matches: 25 May
// keeps it on and 5 June ends it.
TEST_F(SeasonTurn, HolidayTargetMonthOfALaterYear) {
  vacation_active = 1;
  vacation_until_year = 1;
  vacation_until_month = 6;
  game_screen = SCREEN_HOLIDAY;
  set_date(2, 5, 15);
  turn();
  EXPECT_EQ(vacation_active, 1) << "25 May is not the target month";
  press_a_key_soon();
  turn();
  EXPECT_EQ(game_month, 6);
  EXPECT_EQ(vacation_active, 0);
}

// Escape pressed on the log writer's page ends the holiday during that turn. The A key answers the
// message that follows.
TEST_F(SeasonTurn, EscapeOnTheLogPageEndsTheHoliday) {
  vacation_active = 1;
  vacation_until_year = 5;
  vacation_until_month = 6;
  game_screen = SCREEN_HOLIDAY;
  set_date(1, 12, 5);
  kit_headless::key_down(DIK_ESCAPE);  // held from the first page of the log writer
  kit_headless::key_up(DIK_ESCAPE);
  kit_headless::key(DIK_A);
  idle();
  turn();
  EXPECT_TRUE(kit_headless::saw_text("ルンルン休暇を中断して復帰しました！"));
  EXPECT_EQ(vacation_active, 0);
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  // The logs not yet written when Escape came are still written.
  EXPECT_EQ(lines_of(read("data/tenki/n_s_koukou0.dat")).size(), 4u) << "the remaining logs are written";
  EXPECT_TRUE(kit_headless::frames().back().has("1年12月中旬"));
}

TEST_F(SeasonTurn, WindowGoneOnTheLogPageEndsTheTurn) {
  set_date(2, 3, 25);
  // With the window closed while the logs are written, the turn quits after advancing the date and
  // before any save.
  kit_headless::close_window();
  turn();
  EXPECT_EQ(game_mode, MODE_QUIT);
  EXPECT_EQ(game_month, 4) << "the date has advanced";
  EXPECT_EQ(turn_calls, seq({"school_year_turnover"})) << "no save after the window is gone";
}

// ---- growth rules of the turn --------------------------------------------------------------

TEST_F(SeasonTurn, WhoGrowsInWhichTurn) {
  struct snapshot {
    double a, b;
  };
  // A runner's growth is judged by a change in either curve value.
  auto univ_snap = [](int id) { return snapshot{senshu_univ_table[id].curve_a, senshu_univ_table[id].curve_b}; };
  auto koukou_snap = [](int id) { return snapshot{senshu_koukou_table[id].curve_a, senshu_koukou_table[id].curve_b}; };
  auto same = [](snapshot x, snapshot y) { return x.a == y.a && x.b == y.b; };
  // February: 4th-years (ids 0..399) and 3rd-year high-school runners (ids 0..8704) rest.
  senshu_univ_table[500].injured = 1;
  senshu_univ_table[500].fatigue = 1000;
  kega_kaifuku = 0;
  std::vector<snapshot> u(SENSHU_UNIV_COUNT), k(SENSHU_KOUKOU_COUNT);
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) u[i] = univ_snap(i);
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) k[i] = koukou_snap(i);
  set_date(1, 2, 5);
  turn();
  int univ3_changed = 0, koukou2_changed = 0;
  // University ids 0–399 are fourth-years, who rest in February.
  for (int i = 0; i < 400; ++i) ASSERT_TRUE(same(u[i], univ_snap(i))) << i;
  for (int i = 400; i < 800; ++i) univ3_changed += !same(u[i], univ_snap(i));
  EXPECT_TRUE(same(u[500], univ_snap(500))) << "injured runners do not grow";
  for (int i = 0; i < 8705; ++i) ASSERT_TRUE(same(k[i], koukou_snap(i))) << i;
  for (int i = 8705; i < 17410; ++i) koukou2_changed += !same(k[i], koukou_snap(i));
  // More than 300 changes out of 400 leaves room for runners who do not grow on this turn.
  EXPECT_GT(univ3_changed, 300);
  EXPECT_GT(koukou2_changed, 300);
  // 25 December: 3rd-year high-school runners rest, 4th-year university runners grow.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) u[i] = univ_snap(i);
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) k[i] = koukou_snap(i);
  // On 25 December the university fourth-years grow while high-school third-years still rest.
  set_date(1, 12, 25);
  turn();
  int univ4_changed = 0;
  for (int i = 0; i < 400; ++i) univ4_changed += !same(u[i], univ_snap(i));
  EXPECT_GT(univ4_changed, 300);
  for (int i = 0; i < 8705; ++i) ASSERT_TRUE(same(k[i], koukou_snap(i))) << i;
}

TEST_F(SeasonTurn, ComputerTrainingTargets) {
  auto& own = senshu_univ_table[0];   // the player's university
  auto& other = senshu_univ_table[1];
  for (senshu_univ_rec* r : {&own, &other}) {
    r->spurt = 85;
    r->tenacity = 20;
    r->training_target = 1650;
  }
  set_date(1, 4, 5);
  turn();
  EXPECT_EQ(own.training_target, 1650) << "the player's runners keep their targets";
  // Spurt 85 is at least 80, so the computer's runner goes from 1650 to 1500.
  EXPECT_EQ(other.training_target, 1500);
  own.training_target = 1650;
  vacation_active = 1;
  vacation_until_year = 9;
  vacation_until_month = 1;
  set_date(1, 3, 5);
  turn();
  // On holiday even the player's runner is set by the computer: 5 March, spurt 85, gives 1500.
  EXPECT_EQ(own.training_target, 1500) << "on holiday the computer sets them too";
  vacation_active = 0;
  // 5 August: seeded universities keep the track, the others go on the road.
  univ_table[1].seed_ekiden01 = 1;
  other.spurt = 95;
  senshu_univ_table[2].spurt = 95;
  set_date(1, 8, 5);
  turn();
  EXPECT_EQ(other.training_target, 1500);
  EXPECT_EQ(senshu_univ_table[2].training_target, 1650);
  // 5 October: the seeded November-relay teams with tenacity 90 go on the road, the rest of them 1万m.
  univ_table[1].in_ekiden11 = 1;
  other.tenacity = 50;
  set_date(1, 10, 5);
  turn();
  // Seeded and in the November relay, but tenacity 50 is below 90, so the target is 1565.
  EXPECT_EQ(other.training_target, 1565);
  EXPECT_EQ(senshu_univ_table[2].training_target, 1650);
}

// ---- logs written by the turn ---------------------------------------------------------------

// Every rule of the computer's training targets at its thresholds: one
// runner of a computer university, his target before and after the date's turn.
TEST_F(SeasonTurn, ComputerTrainingTargetThresholds) {
  struct target_case {
    int month, day;
    int seeded, in_november;  // his university's New-Year seed and November entry
    int spurt, tenacity;
    int before, after;
  } cases[] = {
      {3, 5, 0, 0, 80, 99, 1650, 1500},   // spurt 80 first
      {3, 5, 0, 0, 79, 80, 1500, 1650},   // then tenacity 80
      {4, 5, 0, 0, 79, 79, 1650, 1565},   // else 1万m
      {7, 25, 1, 1, 99, 10, 1500, 1650},  // 25 July: all on the road
      {8, 5, 1, 0, 90, 10, 1650, 1500},   // seeded: spurt 90 on the 5千m
      {8, 5, 1, 0, 89, 99, 1650, 1565},
      {8, 5, 0, 1, 99, 99, 1500, 1650},   // not seeded: the road
      {10, 5, 1, 1, 10, 90, 1500, 1650},  // seeded and in November: tenacity 90 on the road
      {10, 5, 1, 1, 99, 89, 1500, 1565},
      {10, 5, 1, 0, 99, 10, 1500, 1650},  // only seeded
      {10, 5, 0, 1, 99, 10, 1500, 1650},  // only in November
      {11, 5, 1, 1, 99, 10, 1500, 1650},  // 5 November: all on the road
      {3, 15, 0, 0, 99, 99, 1565, 1565},  // other dates change nothing
      {7, 15, 0, 0, 10, 10, 1500, 1500},
      {12, 5, 0, 0, 10, 10, 1500, 1500},
  };
  vacation_active = 0;
  senshu_univ_rec& r = senshu_univ_table[1];
  // Runner 1 must belong to a computer university, since the player's runners keep their targets.
  ASSERT_NE(r.univ_id, player_univ);
  univ_rec& team = univ_table[r.univ_id];
  for (const target_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << "/" << c.month << " spurt " << c.spurt << " tenacity " << c.tenacity);
    game_month = c.month;
    game_day = c.day;
    team.seed_ekiden01 = c.seeded;
    team.in_ekiden11 = c.in_november;
    r.spurt = c.spurt;
    r.tenacity = c.tenacity;
    r.training_target = c.before;
    // Called directly, so only the target rule runs, not the rest of the turn.
    computer_training_targets();
    EXPECT_EQ(r.training_target, c.after);
  }
}

TEST_F(SeasonTurn, FailedLogFileIsSkippedShownOnceAndTheTurnGoesOn) {
  // A folder in place of the log file makes opening it as a file fail.
  ASSERT_EQ(mkdir(folder->file("data/tenki/n_s_univ0.dat").c_str(), 0755), 0);
  // shown during the holiday as well, where the turn draws nothing else
  vacation_active = 1;
  vacation_until_year = 9;
  set_date(1, 12, 5);
  restart_script();
  // The script waits for the failure message, then presses a key to dismiss it.
  kit_headless::wait_text("の書き込みに失敗しました");
  kit_headless::key(DIK_A);
  idle();
  turn();
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_TRUE(kit_headless::saw_text("data/tenki/n_s_univ0.datの書き込みに失敗しました（失敗1件） Hit Any Key"));
  // The failure count is reset to 0 once the message has been shown.
  EXPECT_EQ(season_log_failures, 0);  // shown, then counted afresh
  // Later logs are still written: runner 40 belongs to university 0 and gets its full five
  // records.
  EXPECT_EQ(lines_of(read("data/tenki/n_s_univ40.dat")).size(), 5u);
  EXPECT_EQ(game_day, 15);
}

// A disk that fills up in the middle of an append: the part written is cut
// off again, so the file keeps whole 113-byte records for its readers.
TEST_F(SeasonTurn, ShortLogWriteLeavesWholeRecords) {
  static nenpyou_line lines[5];
  set_date(1, 12, 5);
  ASSERT_EQ(univ_runner_log_entry(0, lines), 5);
  const long long entry = sizeof lines;
  // One whole entry is written first, so the cut-off can be measured against it.
  ASSERT_TRUE(season_append("data/tenki/n_s_univ0.dat", lines, sizeof lines));
  season_log_failures = 0;
  rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // The limit leaves room for only 200 bytes of the second entry.
  small.rlim_cur = static_cast<rlim_t>(entry + 200);  // room for part of the next entry only
  // SIGXFSZ is ignored, so exceeding the limit fails the write instead of killing the test.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = season_append("data/tenki/n_s_univ0.dat", lines, sizeof lines);
  // The limit and the handler are restored before any check, so the appends that follow write
  // freely.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(season_log_failures, 1);
  // The partial 200 bytes were removed, leaving exactly one entry.
  EXPECT_EQ(game_file_size("data/tenki/n_s_univ0.dat"), entry);
  // The file stays appendable afterwards: the next entry lands right after the first.
  ASSERT_TRUE(season_append("data/tenki/n_s_univ0.dat", lines, sizeof lines));
  EXPECT_EQ(game_file_size("data/tenki/n_s_univ0.dat"), 2 * entry);
}

TEST_F(SeasonTurn, AllRunnersChronologyWritesEveryLog) {
  chronology_all_runners = 1;
  set_date(1, 12, 5);
  turn();
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(folder->file("data/tenki"))) files += e.is_regular_file();
  // One weather file plus one log for every university and high-school runner.
  EXPECT_EQ(files, 1 + SENSHU_UNIV_COUNT + SENSHU_KOUKOU_COUNT);
  // Progress is shown every 100 files, so 27700 appears and 27701 does not.
  EXPECT_TRUE(kit_headless::saw_text("選手用年表に書き込み中…超絶時間がかかりますm(__)m 27700"));
  EXPECT_FALSE(kit_headless::saw_text("選手用年表に書き込み中…超絶時間がかかりますm(__)m 27701"))
      << "presented only every 100 files";
}

TEST_F(SeasonTurn, NewEntrantListsInEntranceOrder) {
  set_date(2, 4, 5);
  // School 0's first-years are ids 17410 + 1741 i; two share a time.
  const int k0 = 17410;
  // Sorted on whole seconds: 280.2 and 280.7 both read 4:40 and keep id order ("一番", then "二番"),
  // followed by 299.0, 300.9 and 310.0.
  const double times[5] = {300.9, 280.2, 280.7, 310.0, 299.0};
  for (int i = 0; i < 5; ++i) senshu_koukou_table[k0 + 1741 * i].entrance_1500 = times[i];
  copy_name(senshu_koukou_table[k0 + 1741].name, "一番");
  copy_name(senshu_koukou_table[k0 + 1741 * 2].name, "二番");
  // School 1740 has no first-years this year.
  for (int i = 0; i < 5; ++i) senshu_koukou_table[17410 + 1740 + 1741 * i].grade = 2;
  // University 0's first-years are ids 1200 + 40 i.
  for (int i = 0; i < 10; ++i) senshu_univ_table[1200 + 40 * i].entrance_5000 = 900 - i;
  // Ids 1560 and 1520 have times 891 and 892 (i = 9 and 8), listed as 14分51秒 and 14分52秒. Hometown
  // 5 prints "南北0005", while -1 prints "出身高校不明".
  senshu_univ_koukou_era_table[1560].koukou_id = 5;
  senshu_univ_koukou_era_table[1520].koukou_id = -1;
  idle();
  ASSERT_TRUE(new_entrant_lists());
  auto career = lines_of(read("data/kantokukeireki.dat"));
  // One heading, five high-school lines, another heading, ten university lines, and one closing
  // record.
  ASSERT_EQ(career.size(), 1u + 5 + 1 + 10 + 1);
  EXPECT_EQ(career[0].tag, 2);
  EXPECT_EQ(career[0].month, 4);
  EXPECT_EQ(career[0].day, 5);
  EXPECT_EQ(career[0].text, "南北0000高校新入生1500m持ちタイム");
  EXPECT_EQ(career[1].text, " 4分40秒　一番") << "equal whole seconds keep id order";
  EXPECT_EQ(career[2].text, " 4分40秒　二番");
  EXPECT_EQ(career[1].tag, -1);
  EXPECT_EQ(career[6].text, "東西00大学新入生5000m持ちタイム");
  EXPECT_EQ(career[6].tag, -1);
  EXPECT_EQ(career[7].text, "14分51秒　走者1560 南北0005");
  EXPECT_EQ(career[8].text, "14分52秒　走者1520 出身高校不明");
  EXPECT_EQ(career[17].tag, -2);
  EXPECT_EQ(career[17].text, "");
  auto empty = lines_of(read("data/kako/nenpyou_koukou1740.dat"));
  // A school with no first-years still gets its heading and a closing record.
  ASSERT_EQ(empty.size(), 2u);
  EXPECT_EQ(empty[0].text, "南北1740高校新入生1500m持ちタイム");
  EXPECT_EQ(empty[1].tag, -2);
  // Archive sizes: 1 + 10 + 1 records for university 0 and 1 + 5 + 1 for school 0.
  EXPECT_EQ(lines_of(read("data/kako/nenpyou_univ0.dat")).size(), 12u);
  EXPECT_EQ(lines_of(read("data/kako/nenpyou_koukou0.dat")).size(), 7u);
}

TEST_F(SeasonTurn, SameSeedSameFiles) {
  auto run = [&]() {
    season_world_build(99);
    install_turn_recorders();
    set_date(1, 3, 15);
    for (int i = 0; i < 3; ++i) turn();
    std::map<std::string, std::string> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder->path()))
      if (e.is_regular_file()) files[e.path().string()] = read_file(e.path().string());
    return files;
  };
  auto first = run();
  // The data files are removed and their folders recreated, so the second run starts from the same
  // empty folders.
  std::filesystem::remove_all(folder->file("data"));
  game_make_dirs("data/tenki");
  game_make_dirs("data/kako");
  auto second = run();
  EXPECT_EQ(first.size(), second.size());
  // Over 1800 files guards against a comparison passing with almost nothing written.
  EXPECT_GT(first.size(), 1800u);
  EXPECT_TRUE(first == second);
}

}  // namespace
