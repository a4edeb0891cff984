// The school screen: the top bar and Enter, browsing universities and high
// schools, the rankings of the university page, the race labels by date and
// SHIFT, the coach change with the entry check, the 名将 bonus, renames,
// uniform colours, the school-name search and the ekiden record page.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "frame/frame.h"
#include "kit/gamefs.h"
#include "kit/kit_3d.h"
#include "kit/render/display_list.h"
#include "new_game/new_game.h"
#include "screens/school_screen.h"
#include "screens_fixture.h"
#include "univ_ekiden/relay.h"
#include "world/game_state.h"
#include "world/unicolor.h"
#include "world/world_tables.h"

using namespace kit_headless;

// The season world: university u holds runners u, u + 40, ... (ten a year,
// year 4 first), named 走者%04d; universities 東西%02d; high school s holds
// runners s, s + 1741, ... (15, years 3, 2, 1), named 生徒%05d; schools 南北%04d.

namespace {

const int kGreen = pack_color(0, 200, 0);
const int kGrey = pack_color(200, 200, 200);

void open_school(int tab) {
  game_screen = SCREEN_SCHOOL;
  school_screen_tab = tab;
  school_screen_facilities = 0;
  school_screen_univ_page = school_screen_runner_page = school_screen_koukou_page = 0;
}

// True when the frame holds exactly this text at (x, y) in this colour.
bool text_at(const Frame& f, const char* cp932, int x, int y, int color) {
  for (const Text& t : f.texts)
    if (t.text == cp932 && t.x == x && t.y == y && t.color == color) return true;
  return false;
}

std::string name_of(const char* field) { return std::string(field); }

// The frame drawn by school_screen_draw for the current state.
Frame drawn_page() {
  school_screen_draw();
  return page();
}

}  // namespace

class SchoolScreen : public ScreensTest {
 protected:
  // A previous edition that cannot be read: its message, a key, and the same
  // school page with the game still running.
  void message_then_same_page(const char* message) {
    wait_text(message);
    key(DIK_SPACE);
    wait_pumps(3);
    wait_text("正月駅伝予選");  // the school page again
    int32_t mode_then = -1;
    kit_headless::call([&] { mode_then = game_mode; });
    wait_pumps(5);
    run_screen(school_screen);
    EXPECT_EQ(mode_then, MODE_RUNNING);
    EXPECT_EQ(game_screen, SCREEN_SCHOOL);
  }
};

TEST_F(SchoolScreen, TopBarEnterAndRunnerScreenExit) {
  // Enter with no entry phase open hands over to the news screen.
  open_school(1);
  wait_pumps(3);
  key(DIK_RETURN);
  run_screen(school_screen);
  EXPECT_EQ(game_screen, SCREEN_NEWS);

  // With an event's entry phase open it goes on with the turn instead.
  fresh_window();
  open_school(0);
  entry_screen_open = 1;
  wait_pumps(3);
  key(DIK_RETURN);
  run_screen(school_screen);
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN);
  EXPECT_EQ(game_screen, SCREEN_SCHOOL);
  entry_screen_open = 0;

  // 選手画面 shows the schools of the runners shown on the runner screen.
  fresh_window();
  open_school(1);
  shown_univ = 5;
  shown_koukou = 7;
  shown_senshu_univ = 43;     // university 3
  shown_senshu_koukou = 1743;  // school 2
  wait_pumps(3);
  click_text("選手画面");
  run_screen(school_screen);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  EXPECT_EQ(shown_univ, 3);
  EXPECT_EQ(shown_koukou, 2);
}

TEST_F(SchoolScreen, UniversityListWrapsAndRunnerRowsOpenTheRunnerScreen) {
  open_school(1);
  shown_univ = 0;
  wait_pumps(3);
  key(DIK_UP);
  wait_text("2/2");
  wait_pumps(5);
  key(DIK_DOWN);
  wait_pumps(5);
  run_screen(school_screen);
  EXPECT_EQ(shown_univ, 0);
  EXPECT_EQ(school_screen_univ_page, 0);
  // Up on university 0 showed university 39 on page 2 of the list, grey.
  const Frame* up = first_frame_with("東西39");
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(text_at(*up, "東西39", 0, 128 + 24 * 19, kGrey)) << up->dump();
  EXPECT_TRUE(text_at(*up, "東西38", 0, 128 + 24 * 18, kGreen));
  EXPECT_TRUE(text_at(*up, "ID 39", 300, 60, kGrey));

  // Runner-list page 2, row 3 is the 23rd runner: year 2, third by id.
  fresh_window();
  open_school(1);
  shown_univ = 4;
  wait_pumps(3);
  click(980, 110);  // 次頁 of the runner list
  wait_text("走者0884(2)");
  click(900, 128 + 24 * 2 + 5);
  run_screen(school_screen);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  EXPECT_EQ(runner_screen_tab, 1);
  EXPECT_EQ(shown_senshu_univ, 884);  // 4 + 40 x 22
}

TEST(SchoolRankings, TopTenAverageAndRanksKeepTheLowerIdOnTies) {
  static univ_rec saved_univ[UNIV_COUNT];
  std::memcpy(saved_univ, univ_table, sizeof saved_univ);
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    senshu_univ_table[id].univ_id = id % UNIV_COUNT;
    senshu_univ_table[id].best_5000 = 900 + id % UNIV_COUNT;  // university u: ten times of 900 + u
  }
  // University 7 gets ten fast runners but also a free slot with no time:
  // free slots take part with the value they hold.
  for (int k = 0; k < 10; ++k) senshu_univ_table[7 + 40 * k].best_5000 = 800 + k;
  senshu_univ_table[7 + 40 * 10].best_5000 = NO_BEST_TIME;
  // University 3 ties with university 2 on the ten-runner sum.
  for (int k = 0; k < 40; ++k) senshu_univ_table[3 + 40 * k].best_5000 = 902;
  struct tcase {
    int32_t univ, average, rank;
  };
  const tcase cases[] = {{7, 804, 0}, {0, 900, 1}, {2, 902, 3}, {3, 902, 4}, {39, 939, 39}};
  for (const tcase& c : cases) {
    const univ_top10_result r = univ_top10_average(0, c.univ);
    EXPECT_EQ(r.average, c.average) << c.univ;
    EXPECT_EQ(r.rank, c.rank) << c.univ;
  }
  // Fame: equal fame ranks the lower id first.
  for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].meisei = 1000 - u;
  univ_table[9].meisei = univ_table[4].meisei;
  EXPECT_EQ(univ_fame_rank(4), 4);
  EXPECT_EQ(univ_fame_rank(9), 5);
  EXPECT_EQ(univ_fame_rank(0), 0);
  std::memcpy(univ_table, saved_univ, sizeof saved_univ);
}

TEST_F(SchoolScreen, UniversityPagesShowHistoryRecordsAndFacilities) {
  open_school(1);
  shown_univ = 2;
  univ_rec& r = univ_table[2];
  for (int k = 0; k < 5; ++k) r.race_place_history[URACE_YOSEN11].place[k] = -1;
  r.race_place_history[URACE_EKIDEN10].place[0] = 4;
  r.ekiden_totals[URACE_EKIDEN10] = {3, 12, 0};
  r.team_records[UTRACK_HALF] = {3725, 2, 11, 15, "記録者", {}, 3};
  r.seed_ekiden11 = 1;
  game_flags[GF_TAIKOUSEN_BEST + 2] = 20003;
  Frame f = drawn_page();
  EXPECT_TRUE(text_at(f, "11月駅伝予選", 300, 112, kGreen)) << f.dump();
  EXPECT_TRUE(text_at(f, " 1回前", 300, 200, kGrey));  // never ran: the label without a place
  for (const Text& t : f.texts) EXPECT_FALSE(t.x == 364 && t.y == 200) << t.utf8();
  EXPECT_TRUE(text_at(f, " 5位", 214, 200, kGrey));
  EXPECT_TRUE(text_at(f, "優勝回数 3回", 150, 132, kGrey));
  EXPECT_TRUE(text_at(f, "最高順位 1位", 150, 152, kGrey));
  EXPECT_TRUE(text_at(f, "62分05秒", 400, 530, kGrey));  // a half time keeps its minutes above 60
  EXPECT_TRUE(text_at(f, "記録者(3)", 500, 530, kGrey));
  EXPECT_TRUE(text_at(f, "過去最高 2部 3位", 4, 650, kGrey));
  EXPECT_TRUE(text_at(f, "11月駅伝シード", 600, 84, kGrey));
  EXPECT_TRUE(text_at(f, "名将=+2", 510, 84, kGreen));
  EXPECT_TRUE(f.has("ハーフ直近上位10名平均"));
  EXPECT_EQ(f.find("ハーフ直近上位10名平均")->x, 535);
  EXPECT_TRUE(text_at(f, "この学校の監督になる", 480, 30, kGreen));

  // Facility page: no dormitory, rows 7 and 9 owned (one past its term).
  school_screen_facilities = 1;
  std::strcpy(facility_table[7].name, "栄養士");
  std::strcpy(facility_table[9].name, "スカウト");
  facility_table[7].owned[2] = 1;
  facility_table[7].bought_year[2] = 0;
  facility_table[7].yuukou_nensuu = 3;
  facility_table[9].owned[2] = 1;
  facility_table[9].bought_year[2] = -3;
  facility_table[9].yuukou_nensuu = 2;
  r.coach_salary = 321;
  f = drawn_page();
  EXPECT_TRUE(text_at(f, "寮なし", 150, 112, kGrey)) << f.dump();
  EXPECT_TRUE(text_at(f, "栄養士(あと2年)", 150, 172, kGrey));
  EXPECT_TRUE(text_at(f, "スカウト(あと-2年)", 150, 232, kGrey));
  for (const Text& t : f.texts) EXPECT_FALSE(t.x == 150 && t.y == 202) << t.utf8();
  EXPECT_TRUE(text_at(f, "監督の年収 321", 760, 60, kGrey));
  EXPECT_FALSE(f.has("あなたの年収"));
  EXPECT_FALSE(f.has("11月駅伝予選"));  // the race labels belong to the history page
}

TEST_F(SchoolScreen, HighSchoolListPagesAndRows) {
  open_school(0);
  shown_koukou = 0;
  wait_pumps(3);
  key(DIK_UP);  // school 0 -> 1740 on page 88
  wait_text("88/88");
  wait_pumps(5);
  click(80, 110);  // 次頁 on the last page -> page 1
  wait_text("1/88");
  wait_pumps(5);
  click(10, 110);  // 前頁 on page 1 -> page 88
  wait_text("88/88");
  wait_pumps(5);
  click(10, 176 + 5);  // the one school of page 88
  wait_pumps(5);
  click(900, 128 + 24 * 5 + 5);  // the sixth runner: year 2, first by id
  run_screen(school_screen);
  EXPECT_EQ(shown_koukou, 1740);
  EXPECT_EQ(school_screen_koukou_page, 87);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  EXPECT_EQ(runner_screen_tab, 0);
  EXPECT_EQ(shown_senshu_koukou, 1740 + 1741 * 5);
  const Frame* last = last_frame_with("88/88");
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(text_at(*last, "南北1740", 0, 176, kGrey)) << last->dump();
  for (const Text& t : last->texts) EXPECT_FALSE(t.x == 0 && t.y == 200) << t.utf8();
  // The qualifier column has no appearances line; the others have one.
  bool at150 = false, at450 = false;
  for (const Text& t : last->texts) {
    at150 |= t.x == 150 && t.y == 172;
    at450 |= t.x == 450 && t.y == 172 && t.text.rfind("出場回数", 0) == 0;
  }
  EXPECT_FALSE(at150);
  EXPECT_TRUE(at450);
}

// The high-school page after its recount: the standing figure covers part of
// the record and average lines, and every value is drawn after it, so no digit
// is cut. With QV_SCHOOL_RECOUNT_PNG set the page is also written there.
TEST_F(SchoolScreen, HighSchoolValuesAreDrawnOverTheFigure) {
  std::filesystem::create_directory_symlink(std::filesystem::path(QV_SOURCE_DIR) / "gamedata" / "mmd",
                                            std::filesystem::path(folder->path()) / "mmd");
  const int figure = model_load("mmd/test00.pmx");
  ASSERT_GE(figure, 0);
  model_rotate_xyz(figure, make_vec(0, -3.14159265f / 2, 0));
  model_anim_attach(figure, 0, -1, 0);
  const int32_t kept_model = koukou_runner_model[0];
  koukou_runner_model[0] = figure;
  start_view_matrix = camera_get_view();
  start_light_direction = light_get_direction();
  start_light_position = light_get_position();
  for (int j = 0; j < 15; ++j) {  // school 0: runners 0, 1741, ...
    senshu_koukou_rec& r = senshu_koukou_table[1741 * j];
    r.best_1500 = 240 + j;
    r.best_5000 = 1080 + j;
    r.best_10000 = 2230 + 2 * j;
  }
  koukou_rec& k = koukou_table[0];
  k.team_records[KTRACK_5000] = {1080.0, 1, 7, 15, "記録者", {}, 3};
  k.team_records[KTRACK_10000] = {2230.0, 1, 9, 25, "記録者", {}, 3};

  open_school(0);
  shown_koukou = 0;
  wait_pumps(3);
  click(160, 605);  // 名声順位・TOP7順位再計算
  wait_text("37分16秒");
  size_t model_at = 0, values_after = 0, values_before = 0, values_grounded = 0;
  call([&] {
    const kit::DisplayList& dl = kit::display_list();
    for (size_t i = 0; i < dl.cmds.size(); ++i) {
      const kit::Cmd& c = dl.cmds[i];
      if (c.op == kit::Op::Model) model_at = i;
      // the times, holders, dates and ranks right of the labels, 5000 m and 10000 m
      const bool value = c.op == kit::Op::Text && c.x1 >= 370 && c.x1 < 890 && c.y1 >= 410 && c.y1 <= 500;
      if (value) ++(model_at == 0 || i < model_at ? values_before : values_after);
      // each on a black ground of its own, so that the figure behind it does
      // not show through the digits
      if (value && i > 0) {
        const kit::Cmd& g = dl.cmds[i - 1];
        if (g.op == kit::Op::Rect && g.fill && g.x1 == c.x1 && g.y1 == c.y1 && g.x2 > g.x1 + 32 &&
            g.y2 == c.y1 + 16 && g.color == pack_color(0, 0, 0))
          ++values_grounded;
      }
    }
    if (const char* out = std::getenv("QV_SCHOOL_RECOUNT_PNG")) {
      EXPECT_TRUE(save_png(out));
    }
  });
  wait_pumps(2);
  click(900, 128 + 5);  // the first runner: leaves the screen
  run_screen(school_screen);
  koukou_runner_model[0] = kept_model;
  model_free(figure);
  EXPECT_GT(model_at, 0u) << "no figure drawn";
  EXPECT_EQ(values_before, 0u);
  EXPECT_EQ(values_after, 10u);  // two records of three cells, two averages of two
  EXPECT_EQ(values_grounded, 10u);
  const Frame* f = last_frame_with("名声順位・TOP7順位再計算");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(text_at(*f, "18分03秒", 370, 440, kGrey)) << f->dump();  // (1080 + ... + 1086) / 7
  EXPECT_TRUE(text_at(*f, "37分10秒", 400, 470, kGrey)) << f->dump();
  EXPECT_TRUE(text_at(*f, "37分16秒", 370, 500, kGrey)) << f->dump();
}

TEST_F(SchoolScreen, UniversityRaceLabelsByDateShiftAndButton) {
  // SHIFT + click on 正月駅伝 on 5 January of year 2: nothing happens.
  open_school(1);
  game_year = 2;
  game_month = 1;
  game_day = 5;
  wait_pumps(3);
  key_down(DIK_LSHIFT);
  click_text("正月駅伝");
  key_up(DIK_LSHIFT);
  wait_pumps(5);
  click_text("11月駅伝予選", MOUSE_RIGHT);  // a qualifier label does nothing on a right click
  wait_pumps(5);
  click_text("10月駅伝", MOUSE_RIGHT);  // the school records of the October ekiden
  wait_text("の大学記録");
  click(10, 24);
  wait_text("正月駅伝");
  wait_pumps(5);
  run_screen(school_screen);
  EXPECT_FALSE(saw_text("の読み込みに失敗"));

  // On the 15th the overall page of the previous edition is read first. Before
  // the first edition (no file yet) the page says so with the key prompt; a
  // damaged file is reported by name once; either way the same page comes
  // back with the game still running.
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    if (damaged) {  // the right size, a stage count of 99
      std::string bytes(static_cast<size_t>(last_dat_size(game_flags[GF_COMPACT_LAST_DAT] == 1 ? 200 : 1600)), '\0');
      const int32_t head[2] = {1, 99};
      std::memcpy(bytes.data(), head, sizeof head);
      qvtest::write_file(folder->file("data/kako/ekiden01/last.dat"), bytes);
    }
    last_race_year = 1234;
    fresh_window();
    open_school(1);
    game_day = 15;
    wait_pumps(3);
    key_down(DIK_LSHIFT);
    click_text("正月駅伝");
    key_up(DIK_LSHIFT);
    if (damaged) {
      message_then_same_page("data/kako/ekiden01/last.datの読み込みに失敗");
    } else {
      message_then_same_page("データがありません");
      EXPECT_TRUE(saw_text("Hit Any Key"));
      EXPECT_FALSE(saw_text("の読み込みに失敗"));
    }
    EXPECT_EQ(last_race_year, 1234);  // the tables as they were
    EXPECT_FALSE(saw_text("正月駅伝 結果概要"));  // no page over tables that were not read
  }

  // A qualifier label opens its summary with or without SHIFT.
  fresh_window();
  open_school(1);
  wait_pumps(3);
  key_down(DIK_RSHIFT);
  click_text("正月駅伝予選");
  key_up(DIK_RSHIFT);
  message_then_same_page("データがありません");
  EXPECT_FALSE(saw_text("の読み込みに失敗"));
}

TEST_F(SchoolScreen, EkidenRecordPageShowsRecordsAndOpensStageTopTen) {
  rekidai_reset();
  rekidai_univ_stage_top10[1].time[5][0] = 1843;
  copy_name(rekidai_univ_stage_top10[1].runner[5][0], "区間王");
  copy_name(rekidai_univ_stage_top10[1].univ[5][0], "東西05");
  rekidai_univ_stage_top10[1].grade[5][0] = 2;
  rekidai_univ_stage_top10[1].year[5][0] = 3;
  open_school(1);
  wait_pumps(3);
  key_down(DIK_LSHIFT);
  click_text("10月駅伝", MOUSE_RIGHT);
  key_up(DIK_LSHIFT);
  wait_text("10月駅伝チーム記録・区間記録、下段は一年生記録");
  click(260, 140 + 30 * 6 + 5);  // below stage 6: no box on the October page
  wait_pumps(5);
  click(260, 140 + 30 * 5 + 5);
  wait_text("10月駅伝　6区歴代10傑");
  click(10, 24);
  wait_text("10月駅伝チーム記録・区間記録、下段は一年生記録");
  wait_pumps(3);
  click(20, 36);  // 戻る
  wait_text("5000m校内記録");
  wait_pumps(5);
  run_screen(school_screen);
  const Frame* top = first_frame_with("10月駅伝　6区歴代10傑");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(text_at(*top, "30分43秒", 250, 140, kGrey));  // stage 6 of the October ekiden
  EXPECT_TRUE(text_at(*top, "区間王(2) 東西05", 350, 140, kGrey));
  const Frame* f = first_frame_with("10月駅伝チーム記録・区間記録、下段は一年生記録");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(text_at(*f, "チーム記録", 200, 100, kGrey)) << f->dump();  // never set: an empty row
  EXPECT_TRUE(text_at(*f, "30分43秒", 250, 290, kGreen));
  EXPECT_TRUE(text_at(*f, "区間王(2) 東西05", 350, 290, kGrey));
  EXPECT_TRUE(text_at(*f, "3年に記録", 700, 290, kGrey));
  EXPECT_TRUE(text_at(*f, " 6区", 200, 440 + 150, kGrey));
  EXPECT_FALSE(f->has(" 7区"));
  int top_ten_pages = 0;
  for (const Frame& fr : frames()) top_ten_pages += fr.has("10月駅伝　6区歴代10傑") ? 1 : 0;
  EXPECT_EQ(top_ten_pages, 1);
}

TEST_F(SchoolScreen, EntryCheckBeforeLeavingTheUniversity) {
  // The player's university 0: runner 0 + 40 k has grade 4 - k / 10.
  auto clear_entries = [] {
    for (senshu_univ_rec& r : senshu_univ_table)
      for (univ_race_history_entry& h : r.race_history)
        for (int32_t& v : h.stage_or_entry) v = -1;
  };
  auto enter = [](int kind, int count, int value) {
    for (int k = 0; k < count; ++k) {
      senshu_univ_rec& r = senshu_univ_table[40 * k];
      r.race_history[kind].stage_or_entry[r.grade - 1] = value;
    }
  };
  struct ecase {
    int month, day;
    int setup;  // 0 qualifier 11 runners, 1 qualifier 12, 2 stage 3 doubled, 3 stage 1 empty, 4 seeded
    const char* line;  // nullptr: passes
  };
  const ecase cases[] = {
      {10, 15, 0, "現在11名の選手が選択されています"},
      {10, 15, 1, nullptr},
      {10, 15, 4, nullptr},
      {10, 5, 2, "3区の選手が現在2名選択されています"},
      {10, 5, 3, "1区の選手が現在0名選択されています"},
      {6, 15, 0, "現在11名の選手が選択されています"},
      {7, 5, 0, nullptr},
  };
  entry_screen_open = 1;
  race_stage_count = 6;
  for (const ecase& c : cases) {
    fresh_window();
    clear_entries();
    game_month = c.month;
    game_day = c.day;
    univ_rec& t = univ_table[0];
    t.seed_ekiden01 = c.setup == 4 ? 1 : 0;
    t.seed_ekiden11 = 0;
    t.in_ekiden10 = 1;
    const int kind = c.month == 6 ? URACE_YOSEN11 : URACE_YOSEN01;
    if (c.setup == 0) enter(kind, 11, 0);
    if (c.setup == 1) enter(kind, 12, 0);
    if (c.setup == 2 || c.setup == 3) {
      for (int s = 0; s < 6; ++s) {
        senshu_univ_rec& r = senshu_univ_table[40 * s];
        r.race_history[URACE_EKIDEN10].stage_or_entry[r.grade - 1] = s;
      }
      senshu_univ_rec& extra = senshu_univ_table[40 * 7];
      if (c.setup == 2) extra.race_history[URACE_EKIDEN10].stage_or_entry[extra.grade - 1] = 2;
      if (c.setup == 3) senshu_univ_table[0].race_history[URACE_EKIDEN10].stage_or_entry[3] = -1;
    }
    if (c.line) key(DIK_SPACE);
    const bool ok = univ_entry_complete();
    EXPECT_EQ(ok, c.line == nullptr) << c.month << "/" << c.day << " setup " << c.setup;
    if (c.line) {
      EXPECT_TRUE(text_at(page(), c.line, 200, 300, kGrey)) << page().dump();
      EXPECT_TRUE(page().has("他の学校の監督をする前に今の学校のエントリーを完了させてください"));
    }
  }
  // A university not in the October ekiden is not checked on 5 October.
  univ_table[0].in_ekiden10 = 0;
  EXPECT_TRUE(univ_entry_complete());
  entry_screen_open = 0;
}

TEST_F(SchoolScreen, CoachChangeOfUniversityAndHighSchool) {
  const int old_funds = univ_table[3].funds;
  open_school(1);
  shown_univ = 3;
  wait_pumps(3);
  click_text("この学校の監督になる");
  wait_text("東西00大学の監督を辞めて東西03大学の監督になりますか？");
  click_text("はい");
  wait_text("東西03大学の資金残高を変更しますか？　今は 500 です");
  click_text("いいえ");
  wait_text("東西03(いばらの道からのあなたが監督する大学)");
  wait_pumps(5);
  run_screen(school_screen);
  EXPECT_EQ(player_univ, 3);
  EXPECT_EQ(univ_table[3].funds, old_funds);
  // The own university's label is gone, so the same click does nothing more.
  const Frame* own = last_frame_with("東西03(いばらの道からのあなたが監督する大学)");
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->has("この学校の監督になる"));

  // High school: refused while any entry phase is open, then accepted.
  fresh_window();
  open_school(0);
  shown_koukou = 5;
  entry_screen_open = 1;
  wait_pumps(3);
  click_text("この学校の監督になる");
  wait_text("高校の場合はエントリー画面の時は監督交代できません");
  key(DIK_SPACE);
  wait_pumps(20);
  call([] { entry_screen_open = 0; });
  click_text("この学校の監督になる");
  wait_text("南北0000高校の監督を辞めて南北0005高校の監督になりますか？");
  click_text("はい");
  wait_text("南北0005(いばらの道からのあなたが監督する高校)");
  wait_pumps(5);
  run_screen(school_screen);
  EXPECT_EQ(player_koukou, 5);

  // The career log holds one line and one blank line per change.
  const std::string log = read_file(folder->file("data/kantokukeireki.dat"));
  ASSERT_EQ(log.size(), 4u * sizeof(nenpyou_line));
  nenpyou_line lines[4];
  std::memcpy(lines, log.data(), log.size());
  const int32_t tags[4] = {lines[0].tag, lines[1].tag, lines[2].tag, lines[3].tag};  // packed records
  EXPECT_EQ(tags[0], 1);
  EXPECT_EQ(std::string(lines[0].text), "東西00大学の監督を辞任し、東西03大学の監督に就任しました");
  EXPECT_EQ(tags[1], NENPYOU_TAG_BLANK);
  EXPECT_EQ(lines[1].text[0], '\0');
  EXPECT_EQ(std::string(lines[2].text), "南北0000高校の監督を辞任し、南北0005高校の監督に就任しました");
  EXPECT_EQ(tags[3], NENPYOU_TAG_BLANK);
  player_univ = 0;
  player_koukou = 0;
}

TEST_F(SchoolScreen, FundsEntryAfterAUniversityChangeIsStored) {
  open_school(1);
  shown_univ = 6;
  wait_pumps(3);
  click_text("この学校の監督になる");
  wait_text("はい");
  click_text("はい");
  wait_text("東西06大学の資金残高を変更しますか？　今は 500 です");
  click_text("はい");
  wait_text("-5000～999999999の間で入力願います(ENTERで確定)");
  type("-6000\r");  // outside the range: asked again
  type("\x1b");     // no cancel here
  type("-5000\r");
  wait_text("東西06(いばらの道からのあなたが監督する大学)");
  wait_pumps(5);
  run_screen(school_screen);
  EXPECT_EQ(player_univ, 6);
  EXPECT_EQ(univ_table[6].funds, -5000);
  EXPECT_EQ(game_screen, SCREEN_SCHOOL);  // the Enter of the entry did not play the turn
  player_univ = 0;
}

TEST_F(SchoolScreen, MeishouBonusEntry) {
  open_school(0);
  shown_koukou = 4;
  koukou_table[4].meishou_bonus = 7;
  wait_pumps(3);
  click_text("名将=+7");
  wait_text("補正値を-50～800の間で入力願います。");
  type("\x1b");
  wait_text("名将=+7");
  wait_pumps(5);
  click_text("名将=+7");
  wait_text("補正値を-50～800の間で入力願います。");
  type("801\r");  // asked again
  type("800\r");
  wait_text("名将=+800");
  wait_pumps(5);
  click_text("名将=+800");
  wait_text("補正値を-50～800の間で入力願います。");
  type("-50\r");
  wait_text("名将=-50");
  wait_pumps(5);
  run_screen(school_screen);
  EXPECT_EQ(koukou_table[4].meishou_bonus, -50);
  EXPECT_EQ(game_screen, SCREEN_SCHOOL);
  const Frame* panel = first_frame_with("補正値を-50～800の間で入力願います。");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(text_at(*panel, "ズバリ名将 +30", 310, 280, kGrey));
}

TEST_F(SchoolScreen, RenameEnterStoresEscapeKeeps) {
  open_school(1);
  shown_univ = 8;
  wait_pumps(3);
  click(310, 40);  // the large name
  wait_text("東西08の名前変更");
  type("\b\b新大学名\r");
  wait_text("新大学名");
  wait_pumps(5);
  click(310, 40);
  wait_text("東西新大学名の名前変更");
  type("XY\x1b");
  wait_text("東西新大学名");
  wait_pumps(5);
  run_screen(school_screen);
  EXPECT_EQ(name_of(univ_table[8].name), "東西新大学名");
  const Frame* entry = first_frame_with("東西08の名前変更");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(text_at(*entry, "　data>nameフォルダの中のname_univ.txtを弄る必要があります。", 0, 728, kGrey));
  int waits = 0;
  for (const Frame& f : frames()) waits += f.has("少々お待ちください…") ? 1 : 0;
  EXPECT_EQ(waits, 2);
}

TEST_F(SchoolScreen, SchoolNameSearchMatchesWholeCharacters) {
  copy_name(koukou_table[30].name, "青森山田");
  copy_name(koukou_table[50].name, "山田");
  open_school(0);
  shown_koukou = 0;
  wait_pumps(3);
  click_text("高校名検索");
  wait_text("検索する高校名を全角6文字以内で入力してください(ENTERで確定、ESCでキャンセル)");
  type("山田\r");
  wait_text("ID 30");
  wait_pumps(5);
  click_text("高校名検索");
  wait_text("検索する高校名を全角6文字以内で入力してください(ENTERで確定、ESCでキャンセル)");
  type("無い名前\r");
  wait_pumps(10);
  run_screen(school_screen);
  EXPECT_EQ(shown_koukou, 30);
  EXPECT_EQ(school_screen_koukou_page, 1);
  EXPECT_EQ(shown_senshu_koukou, 30);
  EXPECT_EQ(game_screen, SCREEN_SCHOOL);

  // A text that starts on the second byte of a character is not found.
  copy_name(koukou_table[30].name, "南北0030");
  copy_name(koukou_table[50].name, "南北0050");
  copy_name(koukou_table[70].name, "アイ");  // 0x83 0x41 0x83 0x43: "A" is the trail byte of ア
  fresh_window();
  open_school(0);
  shown_koukou = 0;
  wait_pumps(3);
  click_text("高校名検索");
  wait_text("検索する高校名を全角6文字以内で入力してください(ENTERで確定、ESCでキャンセル)");
  type("A\r");
  wait_pumps(10);
  run_screen(school_screen);
  EXPECT_EQ(shown_koukou, 0);
}

TEST_F(SchoolScreen, UniformColourDecidedIsStoredAndWrittenCancelledChangesNothing) {
  unicolor_set_defaults();
  unicolor_koukou_set_defaults();
  open_school(0);
  shown_koukou = 9;
  picker_r = 10;
  picker_g = 20;
  picker_b = 30;
  wait_pumps(3);
  click_text("下のユニ色変更");
  wait_text("決定");
  click_text("決定");
  wait_text("下のユニ色変更");
  wait_pumps(5);
  click_text("上のユニ色変更");
  wait_text("変更せずに戻る");
  click_text("変更せずに戻る");
  wait_text("上のユニ色変更");
  wait_pumps(5);
  run_screen(school_screen);
  EXPECT_EQ(unicolor_koukou[UC_R2][9], 10);
  EXPECT_EQ(unicolor_koukou[UC_G2][9], 20);
  EXPECT_EQ(unicolor_koukou[UC_B2][9], 30);
  EXPECT_NE(unicolor_koukou[UC_R1][9], 10);
  const std::string file = read_file(folder->file("settei/unicolor_koukou.dat"));
  ASSERT_EQ(file.size(), 41784u);
  int32_t g2 = 0;
  std::memcpy(&g2, file.data() + 4 * (KOUKOU_COUNT * UC_G2 + 9), 4);
  EXPECT_EQ(g2, 20);
}

TEST_F(SchoolScreen, AutoModeSwitchOfTheOwnHighSchool) {
  open_school(0);
  shown_koukou = 0;
  game_flags[GF_AUTO_MODE] = 0;
  game_flags[GF_AUTO_TRAIN_TARGET] = 1741;
  game_flags[GF_AUTO_RECRUIT_TARGET] = 17412;  // school 2, year 1
  wait_pumps(3);
  click_text("一緒に練習・熱烈勧誘マニュアルモード中");
  wait_text("一緒に練習・熱烈勧誘をオートモードに切り替えました");
  key(DIK_SPACE);
  wait_text("生徒17412(1)南北0002 を熱烈勧誘中");
  click_text("生徒17412(1)南北0002 を熱烈勧誘中");
  run_screen(school_screen);
  EXPECT_EQ(game_flags[GF_AUTO_MODE], 1);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  EXPECT_EQ(shown_senshu_koukou, 17412);
  EXPECT_EQ(shown_koukou, 2);
  const Frame* f = last_frame_with("一緒に練習・熱烈勧誘オートモード中");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(text_at(*f, "生徒01741(3) と一緒に練習中", 610, 580, kGreen)) << f->dump();
  game_flags[GF_AUTO_MODE] = 0;
}

TEST_F(SchoolScreen, RunnerChosenInTheRosterGoesStraightToTheRunnerScreen) {
  open_school(1);
  shown_univ = 0;
  wait_pumps(3);
  click_text("所属選手タイム一覧");
  wait_text("best表示");
  click_text("走者0040(4)");
  run_screen(school_screen);
  EXPECT_EQ(game_screen, SCREEN_RUNNER);
  EXPECT_EQ(shown_senshu_univ, 40);
  // The school page was not drawn again on the way out.
  ASSERT_FALSE(frames().empty());
  EXPECT_FALSE(frames().back().has("5000m校内記録"));
}

TEST_F(SchoolScreen, CareerLogThatCannotBeWrittenIsReported) {
  ASSERT_TRUE(game_make_dirs("data/kantokukeireki.dat"));  // a folder in the file's place
  open_school(0);
  shown_koukou = 8;
  wait_pumps(3);
  click_text("この学校の監督になる");
  wait_text("はい");
  click_text("はい");
  wait_text("data/kantokukeireki.datに書き込めませんでした");
  key(DIK_SPACE);
  wait_text("南北0008(いばらの道からのあなたが監督する高校)");
  wait_pumps(5);
  run_screen(school_screen);
  EXPECT_EQ(player_koukou, 8);  // the change stands; only its log line is missing
  player_koukou = 0;
}
