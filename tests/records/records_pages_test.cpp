// The records screen's pages over a hand-made world: golden text dumps of
// every page, the orders of the current and average pages, the winners
// pages and their files, the rankings and the stage top ten.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "golden.h"
#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "records/records_screen.h"
#include "screens_fixture.h"
#include "world/game_state.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

const int kGreen = pack_color(0, 200, 0);

// The tables the pages read, set by hand: runner times from the id, a few
// all-time entries, place histories and totals, fame.
void hand_made_world() {
  rekidai_reset();
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    senshu_univ_rec &r = senshu_univ_table[id];
    r.best_5000 = 820 + (id * 37) % 200;
    r.best_10000 = 1700 + (id * 53) % 300;
    r.best_half = 3700 + (id * 71) % 400;
    r.latest_5000 = r.best_5000 + 5;
    r.latest_10000 = r.best_10000 + 7;
    r.latest_half = r.best_half + 11;
    for (int k = 0; k < 6; ++k) {
      r.record_dates[k][0] = 1;
      r.record_dates[k][1] = 4 + k;
      r.record_dates[k][2] = 5;
    }
  }
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    senshu_koukou_rec &r = senshu_koukou_table[id];
    r.best_1500 = 230.0 + (id * 13) % 90 + 0.25;
    r.best_5000 = 850.0 + (id * 29) % 400 + 0.5;
    r.best_10000 = 1800.0 + (id * 31) % 600 + 0.75;
    for (int k = 0; k < 3; ++k) {
      r.record_dates[k][0] = 1;
      r.record_dates[k][1] = 5 + k;
      r.record_dates[k][2] = 15;
    }
  }
  // All-time tables: the first three places of each filled.
  for (int t = 0; t < 3; ++t) {
    for (int k = 0; k < 3; ++k) {
      rekidai_univ_top10[t].time[k] = 800 + 600 * t + 10 * k;
      rekidai_univ_top10[t].year[k] = 1;
      rekidai_univ_top10[t].month[k] = 6;
      rekidai_univ_top10[t].day[k] = 15;
      rekidai_univ_top10[t].grade[k] = k + 1;
      copy_name(rekidai_univ_top10[t].runner[k], "記録者");
      copy_name(rekidai_univ_top10[t].univ[k], "東西01");
      koukou_track_top10 h = rekidai_koukou_track(rekidai_koukou, t);
      h.time[k] = 800.9 + 10 * k;
      h.year[k] = 1;
      h.month[k] = 7;
      h.day[k] = 25;
      h.grade[k] = 3;
      copy_name(h.runner[k], "高校記録者");
      copy_name(h.school[k], "南北0001");
    }
    rekidai_univ_freshman[t].time = 830 + 600 * t;
    rekidai_univ_freshman[t].year = 1;
    rekidai_univ_freshman[t].month = 9;
    rekidai_univ_freshman[t].day = 25;
    copy_name(rekidai_univ_freshman[t].runner, "新人");
    copy_name(rekidai_univ_freshman[t].univ, "東西02");
    // Relay records: stage 0 of each relay filled.
    rekidai_univ_stage_top10[t].time[0][0] = 3600;
    rekidai_univ_stage_top10[t].time[0][1] = 3610;
    rekidai_univ_stage_top10[t].year[0][0] = 2;
    rekidai_univ_stage_top10[t].grade[0][0] = 4;
    copy_name(rekidai_univ_stage_top10[t].runner[0][0], "区間王");
    copy_name(rekidai_univ_stage_top10[t].univ[0][0], "東西03");
    rekidai_univ_course_records[t].time = 39000 + t;
    rekidai_univ_course_records[t].year = 2;
    copy_name(rekidai_univ_course_records[t].univ, "東西03");
  }
  for (int r = 0; r < 2; ++r) {
    rekidai_koukou.koukou_stage_top10[r].time[1][0] = 1400 + r;
    rekidai_koukou.koukou_stage_top10[r].year[1][0] = 1;
    rekidai_koukou.koukou_stage_top10[r].grade[1][0] = 2;
    copy_name(rekidai_koukou.koukou_stage_top10[r].runner[1][0], "高校区間王");
    copy_name(rekidai_koukou.koukou_stage_top10[r].school[1][0], "南北0005");
    rekidai_koukou.koukou_course_record[r].time = 7300 + r;
    rekidai_koukou.koukou_course_record[r].year = 1;
    copy_name(rekidai_koukou.koukou_course_record[r].school, "南北0005");
  }
  // Histories: three editions run; university 7 won the most recent of every
  // relay, 8 the two before; school 9 likewise.
  for (int u = 0; u < UNIV_COUNT; ++u)
    for (int b = 0; b < UNIV_PLACE_HISTORY_KINDS; ++b)
      for (int e = 0; e < HISTORY_EDITIONS; ++e) {
        univ_table[u].race_place_history[b].place[e] = e < 3 ? u % 39 + 1 : -1;
        univ_table[u].race_place_history[b].total[e] = NO_RACE_TIME_F;
      }
  for (int k = 0; k < KOUKOU_COUNT; ++k)
    for (int b = 0; b < KRELAY_KINDS; ++b)
      for (int e = 0; e < HISTORY_EDITIONS; ++e) {
        koukou_table[k].race_place_history[b].place[e] = -1;
        koukou_table[k].race_place_history[b].total[e] = NO_RACE_TIME_F;
      }
  for (int b = 0; b < 3; ++b) {
    univ_table[7].race_place_history[b].place[0] = 0;
    univ_table[7].race_place_history[b].total[0] = 39100.0 + b;
    for (int e = 1; e < 3; ++e) {
      univ_table[8].race_place_history[b].place[e] = 0;
      univ_table[8].race_place_history[b].total[e] = 39200.0 + e;
    }
  }
  for (int b = 0; b < 2; ++b) {
    koukou_table[9].race_place_history[b].place[0] = 0;
    koukou_table[9].race_place_history[b].total[0] = 7400.0 + b;
  }
  for (int u = 0; u < UNIV_COUNT; ++u)
    for (int b = 0; b < UNIV_RELAYS; ++b) {
      univ_table[u].ekiden_totals[b].wins = (u * 7 + b) % 5;
      univ_table[u].ekiden_totals[b].appearances = (u * 3 + b) % 9;
    }
  for (int k = 0; k < KOUKOU_COUNT; ++k)
    for (int b = 0; b < KRELAY_KINDS; ++b) {
      koukou_table[k].ekiden_totals[b].wins = (k * 5 + b) % 4;
      koukou_table[k].ekiden_totals[b].appearances = (k * 11 + b) % 13;
    }
  records_page = 0;
  records_grade_filter = records_grade_filter_univ = 0;
}

// A winners file of the given records, packed 25 bytes each.
std::string winners_bytes(const std::vector<rekidaiyuushou_rec> &recs) {
  std::string bytes;
  for (const rekidaiyuushou_rec &r : recs) bytes.append(reinterpret_cast<const char *>(&r), sizeof r);
  return bytes;
}
rekidaiyuushou_rec winner(int32_t year, const char *name, double total) {
  rekidaiyuushou_rec r{};
  r.year = year;
  std::strncpy(r.winner, name, NAME_LEN);
  r.total = total;
  return r;
}

// The body of one page, drawn on a cleared frame.
Frame body(int side, int category) {
  clear_frame();
  records_page_body(side, category);
  return page();
}

// Every text of a frame with its position and colour (G green, g grey).
std::string dump(const Frame &f) {
  std::string out;
  char head[48];
  for (const Text &t : f.texts) {
    std::snprintf(head, sizeof head, "%d,%d,%c ", t.x, t.y, t.color == kGreen ? 'G' : 'g');
    out += head + t.utf8() + "\n";
  }
  return out;
}

bool has_at(const Frame &f, const char *cp932, int x, int y) {
  for (const Text &t : f.texts)
    if (t.text == cp932 && t.x == x && t.y == y) return true;
  return false;
}

// Texts (CP932) of the frame in a column (one x), top to bottom.
std::vector<std::string> column(const Frame &f, int x) {
  std::vector<std::string> v;
  for (const Text &t : f.texts)
    if (t.x == x && t.y >= 100) v.push_back(t.text);
  return v;
}

class RecordsPages : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    hand_made_world();
    wait_pumps(100000);  // the winners pages pump between records: the window
                         // stays open
  }
  void write_winners(const char *relay, const std::string &bytes) {
    qvtest::write_file(folder->file(std::string("data/kako/") + relay + "/rekidaiyuushou.dat"), bytes);
  }
};

}  // namespace

TEST_F(RecordsPages, EveryPageMatchesItsGoldenDump) {
  game_year = 3;
  game_month = 4;
  game_day = 5;
  write_winners("ekidenkoukou", winners_bytes({winner(1, "南北0009", 7400.0), winner(2, "南北0010", 7390.5)}));
  write_winners("ekidenima", winners_bytes({winner(2, "南北0011", 7500.0)}));
  write_winners("ekiden10", winners_bytes({winner(1, "東西07", 39100.0)}));
  write_winners("ekiden11", winners_bytes({winner(1, "東西08", 39201.0)}));
  write_winners("ekiden01", winners_bytes({winner(2, "東西07", 39102.0)}));
  std::string all;
  for (int side = 0; side < 2; ++side)
    for (int c = 0; c < RECORDS_CATEGORIES; ++c) {
      char head[32];
      std::snprintf(head, sizeof head, "== side %d category %d\n", side, c);
      all += head + dump(body(side, c));
    }
  qvtest::expect_golden(std::string(QV_SOURCE_DIR) + "/tests/records/golden_pages.txt", all);
}

TEST_F(RecordsPages, CurrentBestOrdersTiesByIdAndFiltersByGrade) {
  // Three university runners share the best 5000 m time: ids in order.
  for (int id : {905, 12, 410}) senshu_univ_table[id].best_5000 = 700;
  senshu_univ_table[3].best_5000 = 699;
  senshu_univ_table[3].grade = 0;      // a free slot never ranks
  senshu_univ_table[12].univ_id = 99;  // a damaged university id shows no name
  Frame f = body(1, 3);
  EXPECT_TRUE(has_at(f, "", 510, 100));
  std::vector<std::string> names = column(f, 350);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "走者0012(4)");
  EXPECT_EQ(names[1], "走者0410(3)");
  EXPECT_EQ(names[2], "走者0905(2)");
  EXPECT_EQ(records_row_runner_ids[0], 12);
  EXPECT_EQ(records_row_runner_ids[2], 905);

  // Grade 1 only: other grades are keyed 360001, so even the 59940 runners
  // of grade 1 come before them.
  records_grade_filter_univ = 1;
  for (int id = 1200; id < SENSHU_UNIV_COUNT; ++id) senshu_univ_table[id].best_5000 = NO_BEST_TIME;
  f = body(1, 3);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(senshu_univ_table[records_row_runner_ids[k]].grade, 1);
    EXPECT_EQ(records_row_runner_ids[k], 1200 + k);
  }
  EXPECT_FALSE(f.has("999分")) << "a runner without a time has an empty time cell";
  EXPECT_TRUE(has_at(f, "走者1200(1)", 350, 100));

  // The current-latest pages ignore the filter and leave the row ids alone.
  records_grade_filter_univ = 2;
  f = body(1, 6);
  EXPECT_EQ(records_row_runner_ids[0], 1200);
  for (const Text &t : f.texts) {
    if (t.x == 350) {
      EXPECT_NE(t.color, kGreen);
    }
  }
}

TEST_F(RecordsPages, AveragesCountTheBestNAndShowNoTimeTeamsLast) {
  // University 5: all ten lowest 10000 m bests are the no-time value.
  for (int id = 5; id < SENSHU_UNIV_COUNT; id += UNIV_COUNT) senshu_univ_table[id].best_10000 = NO_BEST_TIME;
  Frame f = body(1, 15);
  EXPECT_TRUE(has_at(f, "40位", 600, 670));
  EXPECT_TRUE(has_at(f, "東西05", 650, 670));
  for (const Text &t : f.texts) EXPECT_FALSE(t.x == 780 && t.y == 670) << "no average: " << t.utf8();
  EXPECT_FALSE(f.has("999分"));
  // High schools: the sums of seven doubles / 7, cut to whole seconds.
  f = body(0, 14);
  EXPECT_EQ(column(f, 200).size(), 20u);
  EXPECT_EQ(column(f, 600).size(), 20u);
}

TEST_F(RecordsPages, WinnersOfTheLastTwentyAfterThreeEditions) {
  Frame f = body(1, 20);
  EXPECT_TRUE(has_at(f, " 1回前", 180, 100));
  EXPECT_TRUE(has_at(f, "東西07", 234, 100));
  EXPECT_TRUE(has_at(f, "10時間51分41秒", 340, 100));
  EXPECT_TRUE(has_at(f, "10時間53分21秒", 340, 130));
  EXPECT_TRUE(has_at(f, "東西08", 234, 130));
  EXPECT_TRUE(has_at(f, "東西08", 234, 160));
  // Rows 4..20 are bare in every column.
  for (int x : {234, 514, 794}) EXPECT_EQ(column(f, x).size(), 3u);
  EXPECT_TRUE(has_at(f, "20回前", 740, 670));
}

TEST_F(RecordsPages, AllTimeWinnersPagesAndDateGates) {
  write_winners("ekidenkoukou", winners_bytes({winner(21, "全国21", 7400.0), winner(4, "全国4", 7400.0)}));
  write_winners("ekidenima", winners_bytes({winner(21, "春21", 7500.0), winner(5, "春5", 7500.0)}));
  game_year = 22;
  game_month = 4;
  game_day = 5;
  Frame p0 = body(0, 21);
  EXPECT_TRUE(p0.has("1頁目(↑↓でページ変更)"));
  EXPECT_FALSE(p0.has("全国21"));
  EXPECT_TRUE(has_at(p0, "春21", 530, 100));  // school year 20
  EXPECT_TRUE(has_at(p0, "全国4", 250, 100));
  EXPECT_TRUE(has_at(p0, "春5", 530, 130));  // school year 4, its column's second row
  records_page = 1;
  Frame p1 = body(0, 21);
  EXPECT_TRUE(has_at(p1, "全国21", 250, 100));
  EXPECT_TRUE(has_at(p1, "21年度", 180, 100));
  EXPECT_FALSE(p1.has("春21"));
  records_page = 0;

  struct gate {
    int side, year, month, day;
    bool open;
  };
  const gate gates[] = {{0, 2, 3, 15, false}, {0, 2, 3, 25, true}, {0, 1, 12, 25, false}, {0, 3, 1, 5, true},
                        {1, 2, 1, 5, false},  {1, 2, 1, 15, true}, {1, 2, 2, 5, true}};
  write_winners("ekiden10", winners_bytes({winner(1, "東西07", 39100.0)}));
  write_winners("ekidenkoukou", winners_bytes({winner(1, "全国4", 7400.0)}));  // no later than the gates' years
  for (const gate &g : gates) {
    game_year = g.year;
    game_month = g.month;
    game_day = g.day;
    Frame f = body(g.side, 21);
    EXPECT_EQ(f.has(g.side == 0 ? "全国4" : "東西07"), g.open)
        << g.side << " " << g.year << "/" << g.month << "/" << g.day;
  }
}

TEST_F(RecordsPages, WinnersFileBytesShowExactlyTheirFields) {
  game_year = 5;
  // Record 1: a 13-byte name without NUL and a total at offset 17; record 2 a
  // name with format characters.
  std::string bytes(25, '\0');
  const int32_t year = 3;
  std::memcpy(&bytes[0], &year, 4);
  std::memcpy(&bytes[4], "ABCDEFGHIJKLM", 13);
  const double total = 3723.9;
  std::memcpy(&bytes[17], &total, 8);
  std::string second = bytes;
  std::memcpy(&second[4], "%s%n\0", 5);
  write_winners("ekiden11", bytes + second);
  Frame f = body(1, 21);
  EXPECT_TRUE(has_at(f, "ABCDEFGHIJKLM", 530, 100));
  EXPECT_TRUE(has_at(f, "1時間02分03秒", 636, 100));
  EXPECT_TRUE(has_at(f, "%s%n", 530, 130));
  EXPECT_EQ(column(f, 530).size(), 2u);
  EXPECT_FALSE(f.has("ekiden11/rekidaiyuushou.dat")) << dump(f);
}

TEST_F(RecordsPages, DamagedWinnersRecordsAreLeftOutWithOneNoteNamingTheFile) {
  game_year = 5;
  const std::string good = winners_bytes({winner(2, "良2", 3700.0)});
  const std::string twenty_one = [] {  // the page's twenty years, one written twice
    std::vector<rekidaiyuushou_rec> v;
    for (int y = 1; y <= 5; ++y) v.push_back(winner(y, "年", 3700.0));
    for (int k = 0; k < 16; ++k) v.push_back(winner(3, "再", 3700.0));
    return winners_bytes(v);
  }();
  struct damage {
    const char *what;
    std::string bytes;  // "" with missing: the file deleted
    bool missing;
    size_t shown;
    const char *note;  // nullptr: no note
  } cases[] = {
      {"sound", good, false, 1, nullptr},
      {"missing", "", true, 0, "※data/kako/ekiden11/rekidaiyuushou.datが見つかりません"},
      {"NaN total", good + winners_bytes({winner(3, "NaN", std::nan(""))}), false, 1,
       "※data/kako/ekiden11/rekidaiyuushou.datは壊れています(1件を表示していません)"},
      {"year after the game year", good + winners_bytes({winner(6, "先", 3700.0), winner(536870915, "大", 3700.0)}),
       false, 1, "※data/kako/ekiden11/rekidaiyuushou.datは壊れています(2件を表示していません)"},
      {"year zero and a negative total", winners_bytes({winner(0, "零", 3700.0), winner(2, "負", -5.0)}) + good,
       false, 1, "※data/kako/ekiden11/rekidaiyuushou.datは壊れています(2件を表示していません)"},
      {"cut inside a record", good + std::string(24, 'x'), false, 1,
       "※data/kako/ekiden11/rekidaiyuushou.datは壊れています(0件を表示していません、末尾が途中で切れています)"},
      {"more records than the page's years", twenty_one, false, 20,
       "※data/kako/ekiden11/rekidaiyuushou.datは壊れています(1件を表示していません)"},
  };
  for (const damage &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.missing) game_remove("data/kako/ekiden11/rekidaiyuushou.dat");
    else write_winners("ekiden11", c.bytes);
    const Frame f = body(1, 21);
    EXPECT_EQ(column(f, 530).size(), c.shown) << dump(f);
    int notes = 0;
    for (const Text &t : f.texts) {
      if (t.text.find("ekiden11/rekidaiyuushou.dat") == std::string::npos) continue;
      ++notes;
      EXPECT_TRUE(t.x == 180 && t.y >= 706 && c.note && t.text == c.note) << dump(f);
    }
    EXPECT_EQ(notes, c.note ? 1 : 0) << dump(f);
  }
}

TEST_F(RecordsPages, RankingsDescendingWithIdsOnTies) {
  for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].meisei = u % 2 ? 500 : 900;
  Frame f = body(1, 22);
  std::vector<std::string> names = column(f, 230);
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names[0], "東西00");
  EXPECT_EQ(names[1], "東西02");
  EXPECT_EQ(column(f, 730).front(), "東西01");
  EXPECT_EQ(column(f, 730).back(), "東西39");
  // High-school wins of 年末駅伝: key (5k) % 4, so 3 wins for k = 3, 7, 11...
  f = body(0, 23);
  names = column(f, 230);
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names[0], "南北0003");
  EXPECT_EQ(names[1], "南北0007");
  EXPECT_TRUE(has_at(f, "3", 350, 100));
}

TEST_F(RecordsPages, RelayRecordsEmptyTablesAndFirstYearLine) {
  rekidai_reset();
  Frame f = body(1, 13);
  // Records nobody has set are empty rows: the heading and stage numbers alone.
  EXPECT_TRUE(has_at(f, "チーム記録", 200, 100));
  EXPECT_TRUE(has_at(f, " 1区", 200, 140));
  EXPECT_TRUE(has_at(f, "10区", 200, 410));
  EXPECT_TRUE(has_at(f, " 1区", 200, 440));
  for (const Text &t : f.texts) EXPECT_TRUE(t.x <= 200 || t.y < 100) << t.utf8();
  // A stage record and a first-year record once set are drawn whole; their
  // neighbours stay empty.
  rekidai_univ_stage_top10[0].time[2][0] = 1800;
  rekidai_univ_stage_top10[0].year[2][0] = 1;
  rekidai_univ_freshman_stage[0].time[4] = 1900;
  rekidai_univ_freshman_stage[0].year[4] = 1;
  f = body(1, 13);
  EXPECT_TRUE(has_at(f, "30分00秒", 250, 200));
  EXPECT_TRUE(has_at(f, "1年に記録", 700, 200));
  EXPECT_TRUE(has_at(f, "31分40秒", 250, 560));
  EXPECT_TRUE(has_at(f, "1年に記録", 700, 560));
  for (const Text &t : f.texts)
    EXPECT_TRUE(t.x <= 200 || t.y < 100 || t.y == 200 || t.y == 560) << t.utf8();
  // The high-school relays have no first-year rows.
  f = body(0, 11);
  EXPECT_TRUE(has_at(f, " 7区", 200, 320));
  EXPECT_FALSE(has_at(f, " 1区", 200, 440));
  // All-time runner page: the empty entry keeps its place alone, and the
  // first-year line has no place.
  f = body(1, 0);
  EXPECT_TRUE(has_at(f, " 1位", 200, 100));
  for (const Text &t : f.texts) EXPECT_FALSE(t.y == 100 && t.x > 200) << "an empty entry draws " << t.utf8();
  EXPECT_TRUE(has_at(f, "1年生記録5000m", 300, 500));
  for (const Text &t : f.texts) EXPECT_FALSE(t.y == 530) << "the first-year line nobody holds draws " << t.utf8();
  rekidai_univ_freshman[0] = {841, 2, 7, 15, "一年生", "東西03"};
  f = body(1, 0);
  EXPECT_TRUE(has_at(f, "14分01秒", 250, 530));
  EXPECT_TRUE(has_at(f, "一年生(1)", 350, 530));
  EXPECT_TRUE(has_at(f, "2年7月15日記録", 650, 530));
  for (const Text &t : f.texts) EXPECT_FALSE(t.y == 530 && t.x == 200);
}
