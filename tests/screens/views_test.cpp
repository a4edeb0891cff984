// The MENU's graduates browser and weather history, and the high-school card
// of a university runner, run headless over files written by the tests.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/settings.h"
#include "kit/gamefs.h"
#include "kit/keys.h"
#include "screens/runner_screen.h"
#include "screens/views.h"
#include "screens_fixture.h"
#include "season/school_year.h"
#include "world/game_state.h"
#include "world/time_model.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

// Colours the screens are checked against: grey for plain labels, green for those that can be
// clicked, dim for the high-school label of a graduate without a school, red for a read failure.
const int kGrey = pack_color(200, 200, 200), kGreen = pack_color(0, 200, 0), kDim = pack_color(100, 100, 100);
const int kRed = pack_color(255, 0, 0);

// Returns the first text at exactly (x, y), whatever it says; the tests use it for font sizes and
// to check that a cell is empty (nullptr).
const Text* text_at(const Frame& f, int x, int y) {
  for (const Text& t : f.texts)
    if (t.x == x && t.y == y) return &t;
  return nullptr;
}

// Expects exactly `text` at (x, y) in `color`.
void expect_text(const Frame& f, int x, int y, const char* text, int color) {
  const Text* t = nullptr;
  // Keeps the last text that matches. The selected graduate's name is drawn green and then again
  // in grey at the same spot, so taking the latest match is what lets the grey check find the grey
  // draw.
  for (const Text& c : f.texts)
    if (c.x == x && c.y == y && c.text == text) t = &c;
  ASSERT_NE(t, nullptr) << utf8(text) << " at " << x << "," << y << "\n" << f.dump();
  EXPECT_EQ(t->color, color) << utf8(text);
}

void write_file(const char* relative, const std::string& bytes) {
  // The character after "data/" chooses the folder: 'r' makes data/r, anything else data/tenki.
  // Only files under these two folders are written to a folder that exists.
  ASSERT_TRUE(game_make_dirs(relative[5] == 'r' ? "data/r" : "data/tenki"));
  FILE* f = game_fopen(relative, "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  ASSERT_EQ(std::fclose(f), 0);
}

// ---- the graduates archive --------------------------------------------------------

// Records are built in static storage, never on the stack.
senshu_univ_rec g_univ;
senshu_koukou_rec g_koukou;

// A graduate named "G<univ>y<year>n<n>", made from university runner `runner`
// and high-school runner `runner`, with his school and growth pattern.
void add_graduate(std::string& archive, int32_t univ, int32_t year, int n, int32_t school, int32_t pattern,
                  void (*edit)(senshu_univ_rec&) = nullptr) {
  // Copies a different table row for each (university, n): university 3, graduate 2 copies runner
  // 3 + 80 = 83.
  const int32_t runner = univ + 40 * n;
  g_univ = senshu_univ_table[runner];
  g_univ.univ_id = univ;
  g_univ.grad_year = year;
  // The name is zeroed before snprintf, so the bytes after its terminator are zero too in the raw
  // record written below.
  std::memset(g_univ.name, 0, sizeof g_univ.name);
  std::snprintf(g_univ.name, sizeof g_univ.name, "G%dy%dn%d", univ, year, n);
  // The edit runs after the name is set and before the record is copied, so it can change any
  // field, the name included.
  if (edit) edit(g_univ);
  g_koukou = senshu_koukou_table[runner];
  g_koukou.koukou_id = school;
  // A record is the raw university record, then the raw high-school record, then the 4-byte
  // pattern. The damage cases treat R_DAT_RECORD as the length of one such record.
  archive.append(reinterpret_cast<const char*>(&g_univ), sizeof g_univ);
  archive.append(reinterpret_cast<const char*>(&g_koukou), sizeof g_koukou);
  archive.append(reinterpret_cast<const char*>(&pattern), sizeof pattern);
}

// Ten graduates of each (university, year) given, interleaved record by record.
std::string interleaved_archive(const std::vector<std::pair<int32_t, int32_t>>& groups) {
  std::string a;
  // n is the outer loop, so groups A and B are written A0, B0, A1, B1, and the browser must skip
  // the records of the other groups. Graduate n gets school 100 + n and pattern n + 3, so graduate
  // 1 has school 101 and pattern 4.
  for (int n = 0; n < 10; ++n)
    for (const auto& g : groups) add_graduate(a, g.first, g.second, n, 100 + n, n + 3);
  return a;
}

std::string name_of(int32_t univ, int32_t year, int n) {
  char s[32];
  std::snprintf(s, sizeof s, "G%dy%dn%d", univ, year, n);
  return s;
}
// For example, "G3y2n0(2年卒)" for the first graduate of university 3 in year 2.
std::string card_title(int32_t univ, int32_t year, int n) { return name_of(univ, year, n) + "(" + std::to_string(year) + "年卒)"; }

// With game_year 4, the graduation-year question offers 2 to 4. The browser keeps its university
// page in runner_screen_univ_page, so that starts at 0.
void open_graduates(int32_t univ, int32_t year, int32_t sel) {
  game_year = 4;
  game_month = 7;
  graduates_univ = univ;
  graduates_year = year;
  graduates_selected = sel;
  runner_screen_univ_page = 0;
}

using GraduatesView = ScreensTest;

TEST_F(GraduatesView, BrowsesUniversitiesYearsAndGraduates) {
  // Two groups of university 3 (years 2 and 3), one of university 4 and one of university 22, ten
  // graduates each.
  write_file(R_DAT, interleaved_archive({{3, 2}, {4, 2}, {3, 3}, {22, 2}}));
  open_graduates(3, 2, 0);
  // wait_text, key and click only queue steps of the headless script; nothing is drawn until
  // run_screen calls the view, which plays the steps in order.
  wait_text(card_title(3, 2, 0).c_str());
  key(DIK_DOWN);
  wait_text(card_title(3, 2, 1).c_str());
  key(DIK_UP);
  wait_text(card_title(3, 2, 0).c_str());
  key(DIK_UP);  // the first wraps to the tenth
  wait_text(card_title(3, 2, 9).c_str());
  key(DIK_DOWN);  // and the tenth to the first
  wait_text(card_title(3, 2, 0).c_str());
  // Rows are 24 pixels apart from y 128, and +8 lands inside row 3; x 115 is in the name column,
  // which starts at 112.
  click(115, 128 + 24 * 3 + 8);  // the fourth name
  wait_text(card_title(3, 2, 3).c_str());
  // x 10 is in the university column at x 0, and row 4 of the first page is university 4.
  click(10, 128 + 24 * 4 + 8);  // university 4 keeps the fourth place
  wait_text(card_title(4, 2, 3).c_str());
  click_text("次年");  // no graduates of university 4 in year 3
  wait_text("3年卒");
  click_text("前年");
  wait_text(card_title(4, 2, 3).c_str());
  click_text("次頁");  // the second half of the universities
  wait_text("2/2");
  // The second page starts at university 20, so its row 2 is university 22.
  click(10, 128 + 24 * 2 + 8);  // university 22
  wait_text(card_title(22, 2, 3).c_str());
  key(DIK_RETURN);
  wait_pumps(3);
  run_screen(graduates_view);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(graduates_univ, 22);
  EXPECT_EQ(graduates_year, 2);
  EXPECT_EQ(graduates_selected, 3);
  // Page 1 is the second page, the one the Next-page click turned to.
  EXPECT_EQ(runner_screen_univ_page, 1);

  // The list holds the university's graduates of the year in archive order,
  // the selected one drawn again in grey; the frame around it.
  const Frame* f = last_frame_with(card_title(3, 2, 1).c_str());
  ASSERT_NE(f, nullptr);
  // Every row, the selected one included, has a green draw of its name.
  for (int n = 0; n < 10; ++n) {
    const Text* t = nullptr;
    for (const Text& c : f->texts)
      if (c.x == 112 && c.y == 128 + 24 * n && c.color == kGreen) t = &c;
    ASSERT_NE(t, nullptr) << n;
    EXPECT_EQ(t->text, name_of(3, 2, n));
  }
  expect_text(*f, 112, 128 + 24, name_of(3, 2, 1).c_str(), kGrey);
  expect_text(*f, 300, 30, card_title(3, 2, 1).c_str(), kGrey);
  // Only the title is checked for its font size, 24.
  EXPECT_EQ(text_at(*f, 300, 30)->font_size, 24);
  expect_text(*f, 550, 30, univ_table[3].name, kGrey);
  expect_text(*f, 890, 0, "戻る(ENTER)＞＞", kGreen);
  expect_text(*f, 0, 104, "前頁", kGrey);
  expect_text(*f, 70, 104, "次頁", kGreen);
  expect_text(*f, 38, 104, "1/2", kGrey);
  expect_text(*f, 0, 128 + 24 * 3, univ_table[3].name, kGrey);
  expect_text(*f, 0, 128 + 24 * 4, univ_table[4].name, kGreen);
  expect_text(*f, 140, 85, "2年卒", kGrey);
  expect_text(*f, 650, 750, "成長タイプ 4", kGrey);  // pattern n + 3 of graduate 1
  // Graduate 1 came from school 101 (100 + n).
  expect_text(*f, 300, 224, "出身高校: 南北0101", kGrey);
  expect_text(*f, 550, 224, "高校時代の成績を表示", kGreen);

  // A year without graduates shows the frame only.
  const Frame* empty = last_frame_with("3年卒");
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->has("(3年卒)"));
  EXPECT_FALSE(empty->has("G4y"));
  EXPECT_FALSE(empty->has("高校時代の成績を表示"));
  EXPECT_TRUE(empty->has("卒業年指定"));
  // The second half lists universities 20..39 and turns the page labels.
  const Frame* second = last_frame_with("2/2");
  ASSERT_NE(second, nullptr);
  expect_text(*second, 0, 128, univ_table[20].name, kGreen);
  expect_text(*second, 0, 104, "前頁", kGreen);
  expect_text(*second, 70, 104, "次頁", kGrey);
}

TEST_F(GraduatesView, FewerThanTenGraduatesAreListedAndBrowsed) {
  std::string a;
  // Three graduates of university 5 with patterns 0 to 2, and one of university 6 that must stay
  // out of the list.
  for (int n = 0; n < 3; ++n) add_graduate(a, 5, 2, n, 100 + n, n);
  add_graduate(a, 6, 2, 0, 100, 0);
  write_file(R_DAT, a);
  open_graduates(5, 2, 7);  // a selection beyond the three moves to the last
  wait_text(card_title(5, 2, 2).c_str());
  key(DIK_DOWN);  // the third wraps to the first
  wait_text(card_title(5, 2, 0).c_str());
  key(DIK_UP);
  wait_text(card_title(5, 2, 2).c_str());
  click(115, 128 + 24 * 1 + 8);
  wait_text(card_title(5, 2, 1).c_str());
  click(115, 128 + 24 * 5 + 8);  // no sixth graduate: nothing changes
  wait_pumps(5);
  key(DIK_RETURN);
  wait_pumps(3);
  run_screen(graduates_view);
  EXPECT_EQ(graduates_selected, 1);
  EXPECT_EQ(graduates_found(), 3);
  // Fewer than ten graduates found means the page is not full.
  EXPECT_FALSE(graduates_page_full());
  const Frame* f = last_frame_with(card_title(5, 2, 1).c_str());
  ASSERT_NE(f, nullptr);
  expect_text(*f, 112, 128, name_of(5, 2, 0).c_str(), kGreen);
  expect_text(*f, 112, 128 + 24, name_of(5, 2, 1).c_str(), kGrey);
  expect_text(*f, 112, 128 + 48, name_of(5, 2, 2).c_str(), kGreen);
  // Row 3 is empty: only as many rows are drawn as graduates were found.
  EXPECT_EQ(text_at(*f, 112, 128 + 72), nullptr);
  EXPECT_FALSE(f->has("G6y"));
}

TEST_F(GraduatesView, CardShowsTheRecordAsItStoodAtGraduation) {
  std::string a;
  auto edit0 = [](senshu_univ_rec& u) {
    u.tenacity = 100;  // no tenacity line
    // 845 seconds shows as 14分05秒 (14 × 60 + 5), in both places that print the entrance time.
    u.entrance_5000 = 845;
    u.training_target = 1565;
    // 3801 shows as 63分21秒, dated from record_dates[5] as (4年3月5日).
    u.latest_half = 3801;
    u.record_dates[5][0] = 4;
    u.record_dates[5][1] = 3;
    u.record_dates[5][2] = 5;
    // 821 shows as 13分41秒, dated from record_dates[0] as (3年7月15日).
    u.best_5000 = 821;
    u.record_dates[0][0] = 3;
    u.record_dates[0][1] = 7;
    u.record_dates[0][2] = 15;
    // 3725 shows as 62分05秒.
    u.theory_times[2] = 3725;
    auto& e10 = u.race_history[URACE_EKIDEN10];
    // Year index 3 is year 4: stage 4 prints as " 5区" and place 2 as " 3位", and the time 3725.9
    // loses its fraction to 62分05秒.
    e10.place[3] = 2;
    e10.stage_or_entry[3] = 4;
    e10.time[3] = 3725.9;
    e10.place[0] = -1;  // a year he did not run prints what is stored
    e10.stage_or_entry[0] = -1;
    e10.time[0] = 360001.0;
    // Place 11 of year index 2 shows as 12位 with a time of 63分20秒.
    u.race_history[URACE_HALF03].place[2] = 11;
    u.race_history[URACE_HALF03].time[2] = 3800.0;
    u.taikousen[1].taikousen_result[3] = 20004;
    // 1745.5 shows as 29分05秒, the fraction dropped.
    u.taikousen[1].taikousen_time[3] = 1745.5;
    u.recovery = 77;
    u.downhill = 8;
    u.limit_hits = 6;
    u.solo = 97;
    u.tsuusan_id = 4321;
  };
  auto edit1 = [](senshu_univ_rec& u) {
    u.tenacity = 55;
    u.spurt = 7;
  };
  add_graduate(a, 0, 2, 0, -1, 19, edit0);  // no school recorded
  add_graduate(a, 0, 2, 1, 5, 0, edit1);
  for (int n = 2; n < 10; ++n) add_graduate(a, 0, 2, n, 5, 0);
  write_file(R_DAT, a);
  open_graduates(0, 2, 0);
  wait_pumps(200);  // the search pumps once per record
  // The draw is called directly, after the 200 queued pumps that its search uses up.
  graduates_draw();
  ASSERT_TRUE(graduates_page_full());
  const Frame f = page();
  expect_text(f, 300, 60, "通算ID 4321", kGrey);
  expect_text(f, 300, 84, "入学時5千 14分05秒", kGrey);
  // The entrance time is printed a second time, lower on the card.
  expect_text(f, 120, 610, "入学時14分05秒", kGrey);
  expect_text(f, 550, 84, "練習目標 トラック1万m", kGrey);
  expect_text(f, 300, 156, "直近ハーフ 63分21秒(4年3月5日)", kGrey);
  expect_text(f, 650, 108, "best5千 13分41秒(3年7月15日)", kGrey);
  expect_text(f, 0, 710, "理論値ハーフ 62分05秒", kGrey);
  expect_text(f, 300, 224, "出身高校: 不明", kGrey);
  // With school -1 the high-school label is drawn dim.
  expect_text(f, 550, 224, "高校時代の成績を表示", kDim);
  EXPECT_EQ(text_at(f, 570, 710), nullptr);
  expect_text(f, 300, 250, "10月駅伝", kGrey);
  expect_text(f, 300 + 32, 274, " 5区", kGrey);  // year 4: stage 4, place 2
  expect_text(f, 300 + 72, 274, " 3位", kGrey);
  expect_text(f, 300 + 114, 274, "62分05秒", kGrey);
  expect_text(f, 300, 346, "1年", kGrey);
  for (int x : {300 + 32, 300 + 72, 300 + 114}) EXPECT_EQ(text_at(f, x, 346), nullptr) << x;  // year 1 not run
  expect_text(f, 818 + 72, 448, "12位", kGrey);  // 学生ハーフ, year 3
  expect_text(f, 818 + 130, 448, "63分20秒", kGrey);
  expect_text(f, 559 + 30, 574, "2部 5位", kGrey);  // 対校戦10000, year 4
  expect_text(f, 559 + 130, 574, "29分05秒", kGrey);
  expect_text(f, 250, 730, "回復力77", kGrey);
  expect_text(f, 900, 730, "下り適性 8", kGrey);
  expect_text(f, 170, 750, "限界直面回数 6回", kGrey);
  expect_text(f, 470, 750, "単独走97", kGrey);
  // Pattern 19 fills both places, while pattern 4 on the first page is padded as " 4".
  expect_text(f, 650, 750, "成長タイプ19", kGrey);
  const Text* letters = text_at(f, 710, 40);
  ASSERT_NE(letters, nullptr);
  // Only the start of the letters line is checked.
  EXPECT_EQ(letters->text.rfind("単S ", 0), 0u) << letters->utf8();
  const Text* power = text_at(f, 710, 60);
  ASSERT_NE(power, nullptr);
  char want[64];
  // The expected value is computed with the same functions from the loaded graduate in
  // graduate_view_buf[0], so the check does not rest on fixed numbers.
  const int32_t d = base_power_value(graduate_view_buf[0]);
  std::snprintf(want, sizeof want, "基本走力%s(%d)", rank_letter(base_power_class(d)), d);
  EXPECT_EQ(power->text, want);

  graduates_selected = 1;
  // Each draw searches the archive again, so another 200 pumps are queued.
  wait_pumps(200);
  graduates_draw();
  const Frame g = page();
  expect_text(g, 570, 710, "長距離粘り55　スパート力 7", kGrey);
  expect_text(g, 300, 224, "出身高校: 南北0005", kGrey);
  expect_text(g, 550, 224, "高校時代の成績を表示", kGreen);
}

TEST_F(GraduatesView, PageListsTheGraduatesFoundOrTheDamage) {
  const std::string ten = interleaved_archive({{7, 2}});
  std::string nine;
  for (int n = 0; n < 9; ++n) add_graduate(nine, 7, 2, n, 1, 0);
  struct archive_case {
    const char* what;
    bool present;
    std::string bytes;
    int found;
    bool damaged;
  };
  // A record cut short at the tenth place, or bytes in front that misalign every record, give zero
  // found and a failure line. The nine before the cut are discarded. Trailing bytes after a
  // complete tenth record are never read, so ten are found and no failure is shown.
  const archive_case cases[] = {
      {"no archive", false, "", 0, false},
      {"empty archive", true, "", 0, false},
      {"nine graduates", true, nine, 9, false},
      {"tenth record cut short", true, ten.substr(0, ten.size() - 100), 0, true},
      {"tenth record cut inside its head", true, ten.substr(0, 9 * R_DAT_RECORD + 10), 0, true},
      {"damage after the tenth", true, ten + std::string(50, 'x'), 10, false},
      {"damage before the tenth", true, std::string(30, 'x') + ten, 0, true},
  };
  for (const archive_case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed each time, so the first case has no archive and no case sees the file of the one
    // before.
    game_remove(R_DAT);
    if (c.present) write_file(R_DAT, c.bytes);
    // Selection 4 in every case, so row 4 is grey whenever anything is found.
    open_graduates(7, 2, 4);
    wait_pumps(200);
    graduates_draw();
    EXPECT_EQ(graduates_found(), c.found);
    EXPECT_EQ(graduates_page_full(), c.found == 10);
    const Frame f = page();
    EXPECT_TRUE(f.has("卒業年指定"));
    EXPECT_TRUE(f.has("戻る(ENTER)＞＞"));
    EXPECT_EQ(f.has("(2年卒)"), c.found > 0);
    EXPECT_EQ(f.has("G7y2n0"), c.found > 0);
    EXPECT_EQ(f.has("G7y2n8"), c.found > 8);
    EXPECT_EQ(f.has("高校時代の成績を表示"), c.found > 0);
    if (c.found > 0) {
      // Nine graduates still reach row 4, so it is checked for each case that found any.
      expect_text(f, 112, 128 + 24 * 4, name_of(7, 2, 4).c_str(), kGrey);
    }
    const Text* failure = f.find("data/r/r.datの読み込みに失敗");
    EXPECT_EQ(failure != nullptr, c.damaged);
    if (failure) {
      EXPECT_EQ(failure->color, kRed);
    }
    EXPECT_EQ(game_mode, MODE_RUNNING);
  }
}

TEST_F(GraduatesView, WindowClosedDuringTheSearchEndsTheDrawing) {
  std::string a = interleaved_archive({{1, 2}, {1, 3}, {1, 4}});
  // Thirty other records come first, so the search is still running after the five pumps when the
  // window closes.
  a += interleaved_archive({{6, 2}});  // the graduates wanted come last
  write_file(R_DAT, a);
  open_graduates(6, 2, 0);
  wait_pumps(5);
  close_window();
  // The close reaches the draw during its search; the draw ends without a finished page and sets
  // quit.
  graduates_draw();
  EXPECT_EQ(game_mode, MODE_QUIT);
  EXPECT_FALSE(graduates_page_full());
  EXPECT_FALSE(page().has("卒業年指定")) << "the page was abandoned";
  graduates_view();  // a view opened on a closed window returns at once
  EXPECT_EQ(game_mode, MODE_QUIT);
}

TEST_F(GraduatesView, HighSchoolCardOfTheSelectedGraduate) {
  std::string a;
  add_graduate(a, 0, 2, 0, 47 + 5, 0);  // school 52, prefecture 5
  add_graduate(a, 0, 2, 1, -1, 0);
  for (int n = 2; n < 10; ++n) add_graduate(a, 0, 2, n, 5, 0);
  write_file(R_DAT, a);
  // Prefecture 5 is put in district 2, named 近畿, so "近畿地区大会" marks the high-school card on screen.
  todoufuken_table[5].tiku_id = 2;
  std::snprintf(tiku_table[2].name, sizeof tiku_table[2].name, "%s", "近畿");
  open_graduates(0, 2, 0);
  wait_text("G0y2n0(2年卒)");
  click_text("高校時代の成績を表示");
  wait_text("近畿地区大会");
  click(20, 38);  // the card's 戻る
  wait_text("G0y2n0(2年卒)");
  key(DIK_DOWN);  // a graduate without a school: the dim label does nothing
  wait_text("G0y2n1(2年卒)");
  // This click hits the dim label drawn at (550, 224).
  click(600, 230);
  wait_pumps(20);
  key(DIK_RETURN);
  wait_pumps(3);
  run_screen(graduates_view);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  int cards = 0;
  // Counts every kept frame showing the card; the card is drawn once, so any second opening would
  // raise the count.
  for (const Frame& f : frames()) cards += f.has("近畿地区大会") ? 1 : 0;
  EXPECT_EQ(cards, 1) << "only the graduate with a school opens his card";
  const Frame* card = last_frame_with("近畿地区大会");
  ASSERT_NE(card, nullptr);
  const senshu_koukou_rec& k = senshu_koukou_table[0];  // the record the graduate took along
  expect_text(*card, 10, 30, "戻る", kGreen);
  expect_text(*card, 300, 30, k.name, kGrey);
  // The school name comes from the school id stored in the archive (52).
  expect_text(*card, 550, 30, koukou_table[52].name, kGrey);
  EXPECT_EQ(text_at(*card, 550, 30)->font_size, 24);
  expect_text(*card, 300, 400, "近畿地区大会", kGrey);
  EXPECT_FALSE(card->has("戻る(ENTER)＞＞"));
  EXPECT_FALSE(card->has("G0y2n0"));
}

TEST_F(GraduatesView, GraduationYearQuestion) {
  // Without an archive the search reads nothing, so only the typed Enter's
  // own release stands between the answer and the page's Enter.
  open_graduates(5, 2, 0);
  wait_text("卒業年指定");
  click_text("前年");  // nothing below year 2
  wait_pumps(5);
  click_text("卒業年指定");
  wait_text("何年（2～4）卒業の選手を表示しますか？（ESCキーでキャンセル、ENTERで確定）");
  type("9\r");  // out of range: asked again
  type("3\r");
  wait_text("3年卒");
  click_text("次年");  // the browser is still open after the answer's Enter
  wait_text("4年卒");
  click_text("卒業年指定");
  wait_text("何年（2～4）");
  type("\x1b");  // Escape leaves the browser at once
  wait_pumps(5);
  run_screen(graduates_view);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(graduates_year, 4);
  // Year 2 is the lowest, so Previous year never shows year 1.
  EXPECT_FALSE(last_frame_with("1年卒"));
  // The last kept frame is the question itself, so Escape leaves without drawing again.
  EXPECT_TRUE(frames().back().has("何年（2～4）")) << "nothing drawn after the Escape";
}

// ---- the weather history ----------------------------------------------------------

std::string tenki_log(const std::vector<std::vector<int32_t>>& records) {
  // Takes 20 bytes, five int32 values, from each vector: year, month and day, then the two values
  // that choose the weather and wind words.
  std::string s;
  for (const auto& r : records) s.append(reinterpret_cast<const char*>(r.data()), 20);
  return s;
}

// The month and day may be nullptr when an Escape typed at an earlier question ends the asking.
void ask_tenki(const char* year, const char* month, const char* day) {
  click_text("日にち指定");
  type(year);
  if (month) type(month);
  if (day) type(day);
}

using TenkiHistoryView = ScreensTest;

TEST_F(TenkiHistoryView, AsksADateAndShowsItsWeatherAndWind) {
  write_file("data/tenki/tenki.dat", tenki_log({{1, 4, 5, 2, 4},
                                                {2, 4, 15, 3, 3},
                                                {2, 4, 15, 1, 1},  // the same date again: the first counts
                                                {2, 5, 5, 7, -1}}));
  // Year 3 is the current year for the question's range.
  game_year = 3;
  wait_text("日にち指定");
  ask_tenki("2\r", "4\r", "15\r");
  wait_text("2年4月15日");
  ask_tenki("2\r", "5\r", "10\r");  // not a turn day: asked again
  wait_text("何日（5か15か25の）");
  type("5\r");
  wait_text("2年5月5日");
  ask_tenki("1\r", "\x1b", nullptr);  // Escape at the month: year 1 with month 5, day 5
  wait_text("日にち指定");
  ask_tenki("1\r", "4\r", "10\r");
  type("\x1b");  // Escape at the day: year 1, month 4 and the day asked before
  wait_text("1年4月5日");
  key(DIK_RETURN);
  wait_pumps(3);
  run_screen(tenki_history_view);
  EXPECT_EQ(game_mode, MODE_RUNNING);

  const auto& all = frames();
  // The first page with the date button is the opening page, before any date is asked.
  const Frame* opening = nullptr;
  for (const Frame& f : all)
    if (f.has("日にち指定")) {
      opening = &f;
      break;
    }
  ASSERT_NE(opening, nullptr);
  // Only the date button and the back label are drawn before a date is chosen.
  EXPECT_EQ(opening->texts.size(), 2u) << opening->dump();
  expect_text(*opening, 122, 65, "日にち指定", kGreen);
  expect_text(*opening, 890, 0, "戻る(ENTER)＞＞", kGreen);

  const Frame* first = last_frame_with("2年4月15日");
  ASSERT_NE(first, nullptr);
  expect_text(*first, 0, 30, "2年4月15日", kGrey);
  expect_text(*first, 128, 30, "酷暑", kGrey);
  expect_text(*first, 180, 30, "強風", kGrey);
  const Frame* odd = last_frame_with("2年5月5日");
  ASSERT_NE(odd, nullptr);
  expect_text(*odd, 128, 30, "適温", kGrey);
  expect_text(*odd, 180, 30, "無風", kGrey);
  const Frame* kept = last_frame_with("1年4月5日");
  ASSERT_NE(kept, nullptr);
  expect_text(*kept, 128, 30, "中暑", kGrey);
  expect_text(*kept, 180, 30, "暴風", kGrey);
  // The page of 1年5月5日 (not in the log) has no date line.
  bool bare_after_escape = false;
  bool past_month_escape = false;
  // Finds the first page with the date button after the 2年5月5日 page, which is the page left after
  // the month Escape.
  for (const Frame& f : all) {
    if (f.has("2年5月5日")) past_month_escape = true;
    else if (past_month_escape && f.has("日にち指定")) {
      bare_after_escape = f.texts.size() == 2;
      break;
    }
  }
  EXPECT_TRUE(bare_after_escape);
}

TEST_F(TenkiHistoryView, MissingOrShortLogs) {
  struct log_case {
    const char* what;
    bool present;
    std::string bytes;
    const char* shown;  // nullptr: no date line
    bool failure;       // the log is named as unreadable
  };
  const log_case cases[] = {
      {"no log", false, "", nullptr, false},
      {"found before a cut record", true, tenki_log({{1, 6, 5, 0, 2}}) + std::string("\x01\x00\x00\x00\x06\x00", 6),
       "1年6月5日", false},
      {"only a cut record", true, std::string("\x01\x00\x00\x00\x06\x00\x00\x00\x05", 9), nullptr, true},
      {"not found before a cut record", true, tenki_log({{1, 5, 25, 0, 2}}) + std::string(3, '\x01'), nullptr, true},
  };
  for (const log_case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window gives each case its own script and kept frames, so last_frame_with sees only
    // this case.
    fresh_window();
    game_remove("data/tenki/tenki.dat");
    if (c.present) write_file("data/tenki/tenki.dat", c.bytes);
    game_year = 2;
    wait_text("日にち指定");
    ask_tenki("1\r", "6\r", "5\r");
      wait_text("日にち指定");
    key(DIK_RETURN);
    wait_pumps(3);
    run_screen(tenki_history_view);
    EXPECT_EQ(game_mode, MODE_RUNNING);
    const Frame* last = last_frame_with("日にち指定");
    ASSERT_NE(last, nullptr);
    if (c.shown) {
      expect_text(*last, 0, 30, c.shown, kGrey);
      // The found record's wind value is shown as 中風.
      expect_text(*last, 180, 30, "中風", kGrey);
    } else if (c.failure) {
      expect_text(*last, 0, 30, "data/tenki/tenki.datの読み込みに失敗", kRed);
      // Three texts: the failure line, the date button and the back label.
      EXPECT_EQ(last->texts.size(), 3u) << last->dump();
    } else {
      EXPECT_EQ(last->texts.size(), 2u) << last->dump();
    }
  }
}

// ---- the high-school card of the runner screen ------------------------------------

using KoukouCard = ScreensTest;

TEST_F(KoukouCard, RunnerScreenOpensAndClosesTheHighSchoolCard) {
  show_univ_runner(0);
  // The high-school record a university runner carries, which the card reads; it is filled in
  // below.
  senshu_koukou_rec& k = senshu_univ_koukou_era_table[0];
  k = senshu_koukou_table[3];
  k.koukou_id = 3;  // prefecture 3
  todoufuken_table[3].tiku_id = 4;
  std::snprintf(tiku_table[4].name, sizeof tiku_table[4].name, "%s", "東海");
  std::snprintf(k.memo, sizeof k.memo, "%s", "速い");
  // 262.7 shows as 4分22秒 and the best 241.2 as 4分01秒, with the seconds padded to two digits.
  k.entrance_1500 = 262.7;
  k.best_1500 = 241.2;
  k.record_dates[1][0] = 1;
  k.record_dates[1][1] = 8;
  k.record_dates[1][2] = 25;
  k.best_5000 = 59940.0;  // none yet
  for (int32_t& v : k.record_dates[0]) v = 0;
  // 1799.9 shows as 29分59秒, the fraction dropped.
  k.best_10000 = 1799.9;
  k.record_dates[2][0] = 2;
  k.record_dates[2][1] = 11;
  k.record_dates[2][2] = 15;
  // Place 0 and stage 0 print as "  1位" and " 1区", and index 2 is shown as year 3. The time 1830.4
  // shows as 30分30秒.
  k.yosenkoukou_place[2] = 0;
  k.yosenkoukou_stage[2] = 0;
  k.yosenkoukou_time[2] = 1830.4;
  k.ekidenkoukou_place[0] = -1;
  k.ekidenkoukou_stage[0] = -1;
  k.ekidenkoukou_time[0] = 360001.0;
  // 1234 prints as " 1235位", and 245.0 as "04分05秒", with the minutes padded on this line.
  k.zentai_1500_place[1] = 1234;
  k.zentai_1500_time[1] = 245.0;
  // 41 shows as " 42位" in year 3.
  k.ekidenima_place[2] = 41;
  wait_text("高校時代の成績を表示");
  click_text("高校時代の成績を表示");
  wait_text("東海地区大会");
  click(88, 44);  // the corner of the card's 戻る box
  // The card's back button returns to the runner screen, whose header is waited for before the
  // script ends.
  wait_text("ID 0 (通算ID");
  wait_pumps(5);
  run_screen(runner_screen);

  const Frame* card = last_frame_with("東海地区大会");
  ASSERT_NE(card, nullptr);
  expect_text(*card, 10, 30, "戻る", kGreen);
  expect_text(*card, 300, 30, k.name, kGrey);
  EXPECT_EQ(text_at(*card, 300, 30)->font_size, 24);
  expect_text(*card, 550, 30, koukou_table[3].name, kGrey);
  expect_text(*card, 300, 204, "メモ：", kGrey);
  expect_text(*card, 348, 204, "速い", kGrey);
  expect_text(*card, 300, 84, "入学時1500  4分22秒", kGrey);
  expect_text(*card, 300, 108, "best1500  4分01秒(1年8月25日)", kGrey);
  expect_text(*card, 650, 108, "best5千", kGrey);  // no 5000 m yet: the label alone
  expect_text(*card, 650, 132, "best1万 29分59秒(2年11月15日)", kGrey);
  expect_text(*card, 300, 250, "年末駅伝予選", kGrey);
  expect_text(*card, 300, 274, "3年", kGrey);
  expect_text(*card, 332, 274, " 1区", kGrey);
  expect_text(*card, 372, 274, "  1位", kGrey);
  expect_text(*card, 430, 274, "30分30秒", kGrey);
  expect_text(*card, 559, 322, "1年", kGrey);  // 年末駅伝, year 1 not run: the row's cells empty
  for (int x : {591, 631, 673}) EXPECT_EQ(text_at(*card, x, 322), nullptr) << x;
  expect_text(*card, 631, 424, " 42位", kGrey);  // 居間駅伝, year 3
  expect_text(*card, 356, 598, " 1235位", kGrey);  // 全体1500, year 2
  expect_text(*card, 430, 598, "04分05秒", kGrey);
  expect_text(*card, 559, 550, "全体5000", kGrey);
  EXPECT_FALSE(card->has("MENU"));
  EXPECT_FALSE(card->has("練習目標"));
  // Back on the runner screen afterwards.
  EXPECT_TRUE(frames().back().has("ID 0 (通算ID"));
}

}  // namespace
