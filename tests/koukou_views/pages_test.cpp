// The history pages drawn over hand-made history files and records: what each
// kind reads and shows, byte for byte, and the files it refuses.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "history_fixture.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_views/koukou_history.h"
#include "world/world.h"

using namespace kit_headless;

namespace {

// Tests refer to each kind by its index here (0 prefectural qualifier, 1 national, 2 regional, 3
// spring). kGroup gives the history group that kind's records sit in, and kStages gives its stage
// count; the spring meet has six.
const char* const kFolder[4] = {"yosenkoukou", "ekidenkoukou", "tikutaikai", "ekidenima"};
const int kGroup[4] = {KRELAY_YOSENKOUKOU, KRELAY_EKIDENKOUKOU, KRELAY_TIKUTAIKAI, KRELAY_EKIDENIMA};
const int kStages[4] = {7, 7, 7, 6};

// A school's own result file sits in its kind's folder and is numbered by the school id.
std::string school_file(int kind, int school) {
  return "data/kako/" + std::string(kFolder[kind]) + "/last_gaiyou_koukougoto" + std::to_string(school) + ".dat";
}
// A file of the field of `school`: by prefecture, by region, or the one of the nation.
std::string field_file(int kind, int school, const char* pref_file, const char* tiku_file, const char* zenkoku_file) {
  // Kind 0 reads its prefecture's file and kind 2 its region's file, while kinds 1 and 3 share one
  // national name in their own folders. School 50 gives prefecture 3, so it reads
  // last_gaiyou_todoufukengoto3.dat for kind 0 and tikugoto3 for kind 2.
  const int p = school % TODOUFUKEN_COUNT;
  const std::string folder = "data/kako/" + std::string(kFolder[kind]) + "/";
  if (kind == 0) return folder + pref_file + std::to_string(p) + ".dat";
  if (kind == 2) return folder + tiku_file + std::to_string(tiku_of(p)) + ".dat";
  return folder + zenkoku_file;
}
std::string meet_file(int kind, int school) {
  return field_file(kind, school, "last_gaiyou_todoufukengoto", "last_gaiyou_tikugoto", "last_gaiyou_zenkoku.dat");
}
std::string top10_file_path(int kind, int school) {
  return field_file(kind, school, "last_kukantop10_kengoto", "last_kukantop10_tikugoto",
                    "last_kukantop10_zenkoku.dat");
}

// The result is cut to 127 bytes by the fixed buffer.
std::string fmt(const char* format, int a) {
  char b[128];
  std::snprintf(b, sizeof b, format, a);
  return b;
}

// Counts texts that contain the fragment; a text that holds it twice still counts once.
int count_with(const Frame& f, const char* cp932) {
  int n = 0;
  for (const Text& t : f.texts) n += t.text.find(cp932) != std::string::npos ? 1 : 0;
  return n;
}

using KoukouHistoryPages = HistoryTest;

}  // namespace

TEST_F(KoukouHistoryPages, SchoolRecordsShowTheKindsOwnGroup) {
  // School 3 (prefecture 3, region 3): each group holds its own figures.
  koukou_rec& k = koukou_table[3];
  // Each group gets figures offset by g: total 7384 + g, which shows as 2:03:04 + g, and stage s
  // gets 900 + 60s + g, which shows as 15 + s minutes and g seconds.
  for (int g = 0; g < KRELAY_KINDS; ++g) {
    k.best_totals[g] = 7384 + g;  // 2:03:04 + g
    k.best_total_years[g] = 10 + g;
    for (int s = 0; s < MAX_STAGES; ++s) {
      k.stage_records[g].time[s] = 900 + 60 * s + g;
      k.stage_records[g].year[s] = 20 + g;
      char n[16];
      std::snprintf(n, sizeof n, "組%d走者%d", g, s + 1);
      copy_name(k.stage_records[g].runner[s], n);
      k.stage_records[g].grade[s] = 1 + s % 3;
    }
  }
  const char* const titles[4] = {"高校駅伝県03予選　高校0003の高校記録", "全国高校駅伝　高校0003の高校記録",
                                 "高校駅伝地区03地区大会　高校0003の高校記録", "居間駅伝　高校0003の高校記録"};
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    // The page must read kGroup[kind], not the kind index, because the two orders differ for kinds
    // 1 and 2.
    const int g = kGroup[kind];
    koukou_school_records_draw(3, kind);
    const Frame f = page();
    EXPECT_TRUE(text_at(f, "戻る", 0, 18, green()));
    EXPECT_TRUE(text_at(f, titles[kind], 200, 50, grey())) << f.dump();
    EXPECT_TRUE(text_at(f, fmt("総合タイム %d年 2時間03分0", 10 + g).append(std::to_string(4 + g)).append("秒").c_str(),
                        200, 80));
    EXPECT_TRUE(text_at(f, "記録年　選手名(学年)　区間走破タイム", 200, 110));
    // Stage rows run 30 pixels apart from y = 140, with labels at x = 100, year at 150, runner at
    // 250 and time at 450.
    for (int s = 0; s < kStages[kind]; ++s) {
      const int y = 140 + 30 * s;
      EXPECT_TRUE(text_at(f, fmt("%2d区", s + 1).c_str(), 100, y));
      EXPECT_TRUE(text_at(f, fmt("%2d年", 20 + g).c_str(), 150, y));
      char runner[32], time[32];
      std::snprintf(runner, sizeof runner, "組%d走者%d(%d)", g, s + 1, 1 + s % 3);
      std::snprintf(time, sizeof time, "0時間%02d分%02d秒", 15 + s, g);
      EXPECT_TRUE(text_at(f, runner, 250, y)) << f.dump();
      EXPECT_TRUE(text_at(f, time, 450, y));
    }
    // Only the seven-stage kinds draw a seventh row, and no kind draws an eighth even though
    // MAX_STAGES entries are filled.
    EXPECT_EQ(f.has(" 7区"), kStages[kind] == 7);
    EXPECT_FALSE(f.has(" 8区"));
  }
}

TEST_F(KoukouHistoryPages, SchoolRecordsNeverSetAreEmptyRows) {
  // The new game's values of a meet the school never ran: total 360001 in
  // year 0, stages 59940 in year 0; one stage set later, one with a time
  // but no year.
  koukou_rec& k = koukou_table[3];
  const int g = kGroup[1];
  k.best_totals[g] = NO_RACE_TIME;
  k.best_total_years[g] = 0;
  for (int s = 0; s < MAX_STAGES; ++s) {
    k.stage_records[g].time[s] = NO_BEST_TIME;
    k.stage_records[g].year[s] = 0;
    k.stage_records[g].grade[s] = 0;
    k.stage_records[g].runner[s][0] = '\0';
  }
  k.stage_records[g].time[2] = 905;
  k.stage_records[g].year[2] = 2;
  k.stage_records[g].grade[2] = 3;
  copy_name(k.stage_records[g].runner[2], "三区走者");
  k.stage_records[g].time[4] = 1000;  // a time without a year is no record either
  koukou_school_records_draw(3, 1);
  Frame f = page();
  EXPECT_TRUE(text_at(f, "総合タイム", 200, 80)) << f.dump();
  for (int s = 0; s < 7; ++s) EXPECT_TRUE(text_at(f, fmt("%2d区", s + 1).c_str(), 100, 140 + 30 * s));
  // Stage 3 is index 2, so its row sits at 140 + 2 × 30 = 200.
  EXPECT_TRUE(text_at(f, " 2年", 150, 200));
  EXPECT_TRUE(text_at(f, "三区走者(3)", 250, 200));
  EXPECT_TRUE(text_at(f, "0時間15分05秒", 450, 200));
  // Below the header, only the stage labels (x = 100) and the row of the one real record (y = 200)
  // may be drawn, so an unset row shows its label alone, as does the stage with a time but no
  // year.
  for (const Text& t : f.texts) EXPECT_TRUE(t.y < 140 || t.x == 100 || t.y == 200) << t.utf8();
  // A total once set is drawn whole.
  k.best_totals[g] = 7384;
  k.best_total_years[g] = 2;
  koukou_school_records_draw(3, 1);
  EXPECT_TRUE(text_at(page(), "総合タイム 2年 2時間03分04秒", 200, 80));
}

TEST_F(KoukouHistoryPages, LastSummaryShowsExactlyTheFieldsOfTheSchoolFile) {
  game_year = 9;  // the files below are of years up to 9
  // School 50: prefecture 3, region 3. The national file is read byte by byte.
  put(school_file(1, 50), school_result_file({}).b);
  ASSERT_TRUE(koukou_last_summary_draw(50, 1));
  Frame f = page();
  EXPECT_TRUE(text_at(f, "戻る", 0, 18, green()));
  EXPECT_TRUE(text_at(f, "2年全国高校駅伝　高校0050 結果概要", 300, 50, grey())) << f.dump();
  EXPECT_TRUE(text_at(f, "総合 3位 2時間05分07秒", 200, 80));
  EXPECT_TRUE(text_at(f, "通過順位　選手名(学年)　区間順位　区間走破タイム", 200, 110));
  for (int s = 0; s < 7; ++s) {
    const int y = 140 + 30 * s;
    char runner[32], time[32];
    std::snprintf(runner, sizeof runner, "選手%d(%d)", s + 1, 1 + s % 3);
    // Team position 10 - s is shown as 11 - s位 and stage place s + 4 as s + 5位, so each stored
    // place is shown plus one.
    std::snprintf(time, sizeof time, "0時間15分%02d秒", 5 + s);  // 905.5 + s from offset 516 on
    EXPECT_TRUE(text_at(f, fmt("%2d区", s + 1).c_str(), 200, y));
    EXPECT_TRUE(text_at(f, fmt("%2d位", 11 - s).c_str(), 250, y)) << f.dump();
    EXPECT_TRUE(text_at(f, runner, 300, y));
    EXPECT_TRUE(text_at(f, fmt("%2d位", s + 5).c_str(), 450, y));
    EXPECT_TRUE(text_at(f, time, 500, y));
  }
  EXPECT_FALSE(f.has(" 8区"));
  // Drawing also copies the file's stage times into the school table, and 905.5 keeps its half
  // second there.
  EXPECT_EQ(school_gaiyou_stage_time[50][0], 905.5);

  // The other kinds: their own file, title and rows.
  struct title_case {
    int kind, x;
    const char* title;
  } cases[] = {{0, 200, "4年高校駅伝県03予選  高校0050 結果概要"},
               {2, 200, "4年高校駅伝地区03地区大会  高校0050 結果概要"},
               {3, 200, "4年春の高校居間駅伝　高校0050 結果概要"}};
  // The other kinds use year 4 and their own stage count. The sixth stage row sits at y = 140 + 5
  // × 30 = 290, and the spring meet has no seventh.
  for (const title_case& c : cases) {
    SCOPED_TRACE(c.kind);
    school_result r;
    r.year = 4;
    r.stages = kStages[c.kind];
    put(school_file(c.kind, 50), school_result_file(r).b);
    ASSERT_TRUE(koukou_last_summary_draw(50, c.kind));
    f = page();
    EXPECT_TRUE(text_at(f, c.title, c.x, 50)) << f.dump();
    EXPECT_TRUE(text_at(f, " 6区", 200, 290));
    EXPECT_EQ(f.has(" 7区"), c.kind != 3);
  }
}

TEST_F(KoukouHistoryPages, MissingOrWrongSizedFilesShowNoDataNotYearZero) {
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    // The school is marked as having run (place 4), so the page reaches the file check rather than
    // the did-not-run message.
    koukou_table[50].race_place_history[kGroup[kind]].place[0] = 4;
    // The empty string writes nothing, so the first pass finds no file. The next two are one byte
    // short of and one byte past the 676 the page accepts.
    for (const std::string& content : {std::string(), std::string(675, '\1'), std::string(677, '\1')}) {
      if (!content.empty()) put(school_file(kind, 50), content);
      // The 77 sentinel shows that a refused file writes nothing into the summary table.
      school_gaiyou_place[50] = 77;
      EXPECT_FALSE(koukou_last_summary_draw(50, kind));
      Frame f = page();
      EXPECT_TRUE(text_at(f, "データがありません", 400, 300)) << f.dump();
      EXPECT_TRUE(text_at(f, "Hit Any Key", 400, 500));
      EXPECT_FALSE(f.has("0年")) << f.dump();
      EXPECT_EQ(school_gaiyou_place[50], 77) << "the table is left as it was";
    }
    // Same check for the meet file: absent, then one byte either side of 21,740.
    for (const std::string& content : {std::string(), std::string(21739, '\1'), std::string(21741, '\1')}) {
      if (!content.empty()) put(meet_file(kind, 50), content);
      meet_gaiyou_place[0] = 77;
      EXPECT_FALSE(koukou_last_results_draw(50, kind));
      Frame f = page();
      EXPECT_TRUE(text_at(f, "データがありません", 400, 300)) << f.dump();
      EXPECT_FALSE(f.has("結果概要"));
      EXPECT_EQ(meet_gaiyou_place[0], 77);
    }
  }
  // The summary view waits for a key on the message and goes back.
  wait_text("データがありません");
  key(DIK_SPACE);
  run([] { koukou_last_summary_view(50, 1); });
  EXPECT_EQ(game_mode, MODE_RUNNING);
}

TEST_F(KoukouHistoryPages, SchoolThatDidNotRunTheLastEditionGetsTheMessageOnly) {
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    // The file is present, but the school's place is still NOT_RUN from the world, so only the
    // message may appear.
    put(school_file(kind, 50), school_result_file({}).b);  // even a file left from an earlier edition
    fresh_window();
    wait_text("前回大会は出場していません");
    key(DIK_SPACE);
    run([kind] { koukou_last_summary_view(50, kind); });
    EXPECT_EQ(game_mode, MODE_RUNNING);
    const Frame* f = &frames().back();
    EXPECT_TRUE(text_at(*f, "前回大会は出場していません", 400, 300));
    EXPECT_TRUE(text_at(*f, "Hit Any Key", 400, 500));
    EXPECT_FALSE(saw_text("結果概要"));

    koukou_table[50].race_place_history[kGroup[kind]].place[0] = 0;
    fresh_window();
    wait_text("結果概要");
    // (10, 24) falls on the 戻る text drawn at (0, 18) and leaves the page.
    click(10, 24);
    run([kind] { koukou_last_summary_view(50, kind); });
    EXPECT_EQ(game_mode, MODE_RUNNING);
    EXPECT_FALSE(saw_text("前回大会は出場していません"));
  }
}

TEST_F(KoukouHistoryPages, ResultsWaitForTheFirstEditionOfEachMeet) {
  struct date_case {
    int kind, year, month, day;
    bool data;
  } cases[] = {
      {0, 1, 10, 25, false}, {0, 1, 11, 5, true},  {2, 1, 11, 25, false}, {2, 1, 12, 5, true},
      {1, 1, 12, 25, false}, {1, 2, 1, 5, true},   {3, 1, 12, 25, false}, {3, 2, 2, 25, false},
      {3, 2, 3, 15, false},  {3, 2, 3, 25, true},  {3, 3, 1, 5, true},    {0, 2, 4, 5, true},
  };
  // Every kind reads a year-1 file with school 50 first. Each pair of cases brackets the earliest
  // date on which that kind's results appear: after 5 November of year 1 for kind 0, 5 December
  // for kind 2, 5 January of year 2 for kind 1, and between 15 and 25 March of year 2 for kind 3.
  for (int kind = 0; kind < 4; ++kind) put(meet_file(kind, 50), meet_summary_file(1, {{50, 0}}).b);
  for (const date_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.year << "/" << c.month << "/" << c.day);
    game_year = c.year;
    game_month = c.month;
    game_day = c.day;
    fresh_window();
    // Space dismisses the no-data message when one is shown, and the click then leaves the page
    // either way.
    wait_pumps(3);
    key(DIK_SPACE);
    wait_pumps(3);
    click(10, 24);
    run([&c] { koukou_last_results_view(50, c.kind); });
    EXPECT_EQ(saw_text("データがありません"), !c.data);
    EXPECT_EQ(saw_text("1年"), c.data);
  }
}

TEST_F(KoukouHistoryPages, ResultsShowExactlyTheMeetFileAndOnlyTheSchoolsField) {
  game_year = 9;  // the files below are of years up to 9
  // School 3: prefecture 3, region 3 (prefectures 3, 13, 23, 33, 43; school
  // 1000 is in prefecture 13). The file
  // places schools of other areas too; only the school's field is listed.
  const auto places = {std::pair<int32_t, int32_t>{3, 0}, {50, 1}, {4, 2}, {97, 2}, {13, 3}, {1000, 4}};
  struct field_case {
    int kind;
    const char* title;
    std::vector<std::string> lines;  // places 1.. in order; "" = empty
  } cases[] = {
      {0, "6年高校駅伝県03予選 結果概要", {"高校0003", "高校0050", "高校0097"}},
      {2, "6年高校駅伝地区03地区大会 結果概要", {"高校0003", "高校0050", "高校0097", "高校0013", "高校1000"}},
      {1, "6年全国高校駅伝 結果概要", {"高校0003", "高校0050", "高校0004", "高校0013", "高校1000"}},
      {3, "6年居間駅伝 結果概要", {"高校0003", "高校0050", "高校0004", "高校0013", "高校1000"}},
  };
  for (const field_case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Only the national file carries the meet-record flag, so " ※大会新" follows the first line on
    // that page alone.
    file_image m = meet_summary_file(6, places, c.kind == 1 ? 1 : 0);
    // The stage-record flags follow the meet flag at 21660 + 4s, so index 2 marks the 3区 line.
    m.i32(21660 + 4 * 2, 1);  // stage 3 fell
    put(meet_file(c.kind, 3), m.b);
    ASSERT_TRUE(koukou_last_results_draw(3, c.kind));
    const Frame f = page();
    EXPECT_TRUE(text_at(f, "戻る", 0, 18, green()));
    EXPECT_TRUE(text_at(f, c.title, 300, 50)) << f.dump();
    for (int p = 0; p < 10; ++p) {
      const int y = 150 + 24 * p;
      // Lines past the field's schools draw nothing at x = 2 on their row.
      if (p >= static_cast<int>(c.lines.size())) {
        EXPECT_FALSE(text_at(f, fmt("%2d位", p + 1).c_str(), 2, y));
        for (const Text& t : f.texts) EXPECT_FALSE(t.x == 2 && t.y == y) << t.utf8();
        continue;
      }
      // the place's total: 2:00:05 plus its place in minutes
      char line[96];
      // A total of 7200 + 60p + 5.9 is cut to whole seconds, so line p + 1 reads 2時間p分05秒.
      std::snprintf(line, sizeof line, "%2d位　%s　 2時間%02d分05秒%s", p + 1, c.lines[p].c_str(), p,
                    p == 0 && c.kind == 1 ? " ※大会新" : "");
      EXPECT_TRUE(text_at(f, line, 2, y, grey())) << line << "\n" << f.dump();
    }
    EXPECT_TRUE(text_at(f, "区間賞", 600, 130));
    for (int s = 0; s < kStages[c.kind]; ++s) {
      char line[96];
      // A winner's time of 900 + s + 0.75 shows as 15分s秒 with the fraction dropped.
      std::snprintf(line, sizeof line, "%2d区　勝者%d(%d)学校%d　15分%02d秒%s", s + 1, s + 1, 1 + s % 3, s + 1, s,
                    s == 2 ? " ※区間新" : "");
      EXPECT_TRUE(text_at(f, line, 500, 150 + 24 * s, green())) << line << "\n" << f.dump();
    }
    EXPECT_EQ(count_with(f, "区　勝者"), kStages[c.kind]);
    EXPECT_EQ(count_with(f, "※区間新"), 1);
  }
}

TEST_F(KoukouHistoryPages, StageTopTenListsThePlacesThatHoldARunner) {
  game_year = 9;  // the files below are of years up to 9
  // School 0 is in prefecture 0, the whole of region 0, whose regional field is
  // six schools; school 1 is in region 1.
  struct top_case {
    int kind, school, filled, stage;
  } cases[] = {{2, 0, 6, 2}, {2, 1, 10, 0}, {0, 0, 10, 6}, {1, 0, 10, 1}, {3, 0, 3, 5}};
  for (const top_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " school " << c.school);
    koukou_table[c.school].race_place_history[kGroup[c.kind]].place[0] = 0;
    put(meet_file(c.kind, c.school), meet_summary_file(8, {{c.school, 0}}).b);
    put(top10_file_path(c.kind, c.school), top10_file(8, c.filled).b);
    fresh_window();
    const std::string top_title = fmt("%d区上位10人", c.stage + 1);
    wait_text("区間賞");
    // Each 区間賞 line sits 24 pixels apart from y = 150; the click lands 8 pixels into the stage's
    // line.
    click(700, 150 + 24 * c.stage + 8);
    wait_text(top_title.c_str());
    // the meet file changes while the sub-page is shown: 戻る reads it again
    call([&] { put(meet_file(c.kind, c.school), meet_summary_file(9, {{c.school, 0}}).b); });
    click(10, 24);
    // The first 戻る returns to the results, which must show the rewritten year 9; the second 戻る
    // leaves the view.
    wait_text("9年");
    click(10, 24);
    run([&c] { koukou_last_results_view(c.school, c.kind); });
    EXPECT_EQ(game_mode, MODE_RUNNING);
    const Frame* f = nullptr;
    // The last frame that holds the title is the top-ten page.
    for (const Frame& fr : frames())
      if (fr.has(top_title.c_str())) f = &fr;
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(text_at(*f, top_title.c_str(), 300, 50));
    EXPECT_TRUE(text_at(*f, "戻る", 0, 18, green()));
    for (int p = 0; p < 10; ++p) {
      char line[96];
      // Place p of stage s has time 1000 + 10s + p, so stage 3 place 1 (s = 2, p = 0) reads
      // 17分00秒.
      std::snprintf(line, sizeof line, "%2d位　走者%d%d(%d)校%d%d　%02d分%02d秒", p + 1, c.stage + 1, p + 1, 1 + p % 3,
                    c.stage + 1, p + 1, (1000 + 10 * c.stage + p) / 60, (1000 + 10 * c.stage + p) % 60);
      EXPECT_EQ(text_at(*f, line, 500, 150 + 24 * p), p < c.filled) << line << "\n" << f->dump();
    }
    EXPECT_EQ(count_with(*f, "位　"), c.filled);
    // The year-8 file shown before the rewrite was drawn at least once.
    EXPECT_TRUE(saw_text("8年"));
  }
}

TEST_F(KoukouHistoryPages, StageBoxesFollowTheStageCount) {
  game_year = 9;  // the files below are of years up to 9
  // The spring meet has six stages: the seventh line's box opens nothing.
  put(meet_file(3, 0), meet_summary_file(8, {{0, 0}}).b);
  put(top10_file_path(3, 0), top10_file(8, 10).b);
  wait_text("区間賞");
  // The seventh line's box is at 150 + 24 × 6 + 8 = 302.
  click(700, 150 + 24 * 6 + 8);
  wait_pumps(5);
  click(10, 24);
  run([] { koukou_last_results_view(0, 3); });
  EXPECT_FALSE(saw_text("7区上位10人"));
  EXPECT_EQ(game_mode, MODE_RUNNING);

  // A missing stage top-ten file shows no other meet's runners.
  fresh_window();
  std::remove(dir->file(top10_file_path(3, 0)).c_str());
  // A name left in the top-ten table from another meet: with its file removed, the page must show
  // no data rather than this stale entry.
  copy_name(kukan_top10_name[0][0], "他大会");
  wait_text("区間賞");
  click(700, 158);
  wait_text("1区上位10人");
  click(10, 24);
  wait_text("区間賞");
  click(10, 24);
  run([] { koukou_last_results_view(0, 3); });
  const Frame* f = nullptr;
  for (const Frame& fr : frames())
    if (fr.has("1区上位10人")) f = &fr;
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->has("他大会"));
  EXPECT_TRUE(f->has("データがありません"));
}

TEST_F(KoukouHistoryPages, MeetRecordsOfTheAreaOrTheNation) {
  // `step` lets one helper fill a per-stage array (step 1) or the first place of each stage in a
  // table of ten places per stage (step 10, index 10s). Stage s gets time 900 + 60s + tag, which
  // shows as 15 + s minutes and tag seconds, and year 30 + tag.
  auto fill_stage = [](int32_t* time, int32_t* year, char (*runner)[NAME_LEN], char (*school)[NAME_LEN],
                       int32_t* grade, int s, int tag, int step) {
    time[s * step] = 900 + 60 * s + tag;
    year[s * step] = 30 + tag;
    char n[32];
    std::snprintf(n, sizeof n, "記%d者%d", tag, s + 1);
    copy_name(runner[s * step], n);
    std::snprintf(n, sizeof n, "記%d校%d", tag, s + 1);
    copy_name(school[s * step], n);
    grade[s * step] = 1 + s % 3;
  };
  // Every entry of every area and both national tables hold their own figures
  // (tag = 10 * area entry + ...); the page must show entry 2 of the area.
  for (int e = 0; e < 3; ++e) {
    area_rec& p = todoufuken_table[3];
    area_rec& t = tiku_table[3];
    p.course_records_time[e] = 7384 + e;
    p.course_records_year[e] = 40 + e;
    copy_name(p.course_records_school[e], e == 2 ? "県記録校" : "違う");
    t.course_records_time[e] = 7384 + 10 + e;
    t.course_records_year[e] = 50 + e;
    copy_name(t.course_records_school[e], e == 2 ? "地区記録校" : "違う");
    for (int s = 0; s < MAX_STAGES; ++s) {
      area_stage_records_entry& a = p.stage_records[e];
      fill_stage(a.time, a.year, a.runner, a.school, a.grade, s, e, 1);
      area_stage_records_entry& b = t.stage_records[e];
      fill_stage(b.time, b.year, b.runner, b.school, b.grade, s, 10 + e, 1);
    }
  }
  for (int n = 0; n < 2; ++n) {
    // The course record takes a time of 7404 + n and a year of 60 + n; the school name is copied
    // in next.
    rekidai_koukou.koukou_course_record[n] = {7384 + 20 + n, 60 + n, {}, {}};
    copy_name(rekidai_koukou.koukou_course_record[n].school, n == 0 ? "全国記録校" : "居間記録校");
    koukou_stage_top10_entry& r = rekidai_koukou.koukou_stage_top10[n];
    for (int s = 0; s < MAX_STAGES; ++s) {
      fill_stage(&r.time[0][0], &r.year[0][0], &r.runner[0][0], &r.school[0][0], &r.grade[0][0], s, 20 + n, 10);
      r.time[s][1] = 1;  // place 2 is not the record
    }
  }
  struct records_case {
    int kind;
    const char* title;
    const char* total;
    int tag;
  } cases[] = {{0, "高校駅伝県03予選　記録", "総合タイム 42年 県記録校 2時間03分06秒", 2},
               {2, "高校駅伝地区03地区大会　記録", "総合タイム 52年 地区記録校 2時間03分16秒", 12},
               {1, "全国高校駅伝　記録", "総合タイム 60年 全国記録校 2時間03分24秒", 20},
               {3, "居間駅伝　記録", "総合タイム 61年 居間記録校 2時間03分25秒", 21}};
  for (const records_case& c : cases) {
    SCOPED_TRACE(c.kind);
    koukou_meet_records_draw(3, c.kind);
    const Frame f = page();
    EXPECT_TRUE(text_at(f, "戻る", 0, 18, green()));
    EXPECT_TRUE(text_at(f, c.title, 200, 50)) << f.dump();
    EXPECT_TRUE(text_at(f, c.total, 200, 80));
    EXPECT_TRUE(text_at(f, "記録年　選手名(学年)　所属高校　区間走破タイム", 200, 110));
    for (int s = 0; s < kStages[c.kind]; ++s) {
      const int y = 140 + 30 * s;
      char runner[32], school[32], time[32];
      std::snprintf(runner, sizeof runner, "記%d者%d(%d)", c.tag, s + 1, 1 + s % 3);
      std::snprintf(school, sizeof school, "記%d校%d", c.tag, s + 1);
      std::snprintf(time, sizeof time, "0時間%02d分%02d秒", 15 + s, c.tag);
      EXPECT_TRUE(text_at(f, fmt("%2d区", s + 1).c_str(), 100, y));
      EXPECT_TRUE(text_at(f, fmt("%2d年", 30 + c.tag).c_str(), 150, y));
      EXPECT_TRUE(text_at(f, runner, 250, y)) << f.dump();
      EXPECT_TRUE(text_at(f, school, 400, y));
      EXPECT_TRUE(text_at(f, time, 550, y));
    }
    EXPECT_EQ(f.has(" 7区"), c.kind != 3);
    // the national and spring pages are the same for every school
    koukou_meet_records_draw(1001, c.kind);  // prefecture 14, region 4
    const Frame other = page();
    EXPECT_EQ(other.dump() == f.dump(), c.kind == 1 || c.kind == 3);
  }
}

TEST_F(KoukouHistoryPages, AllTimeStageTopTenOfTheNationalAndSpringMeets) {
  for (int n = 0; n < 2; ++n)
    for (int p = 0; p < 10; ++p) {
      koukou_stage_top10_entry& r = rekidai_koukou.koukou_stage_top10[n];
      // Index 4 is stage 5; table n holds place p at 1800 + 10n + p, so the spring meet's first
      // place reads 30分10秒.
      r.time[4][p] = 1800 + 10 * n + p;
      r.year[4][p] = 70 + p;
      char s[16];
      std::snprintf(s, sizeof s, "歴%d者%d", n, p + 1);
      copy_name(r.runner[4][p], s);
      std::snprintf(s, sizeof s, "歴%d校%d", n, p + 1);
      copy_name(r.school[4][p], s);
      r.grade[4][p] = 1 + p % 3;
    }
  struct top_case {
    int kind;
    const char* title;
    int n;
  } cases[] = {{1, "年末駅伝　5区歴代10傑", 0}, {3, "居間駅伝　5区歴代10傑", 1}, {0, nullptr, 0}, {2, nullptr, 0}};
  for (const top_case& c : cases) {
    SCOPED_TRACE(c.kind);
    fresh_window();
    wait_text("戻る");
    click(10, 24);
    run([&c] { koukou_kukan_top10_view(c.kind, 4); });
    EXPECT_EQ(game_mode, MODE_RUNNING);
    const Frame& f = frames().front();
    EXPECT_TRUE(text_at(f, "戻る", 0, 18, green()));
    // The prefectural and regional kinds have no all-time list, so their first frame holds only
    // 戻る.
    if (!c.title) {
      EXPECT_EQ(f.texts.size(), 1u) << f.dump();
      continue;
    }
    EXPECT_TRUE(text_at(f, c.title, 200, 100)) << f.dump();
    for (int p = 0; p < 10; ++p) {
      const int y = 140 + 30 * p, t = 1800 + 10 * c.n + p;
      char time[32], who[48];
      std::snprintf(time, sizeof time, "%02d分%02d秒", t / 60, t % 60);
      std::snprintf(who, sizeof who, "歴%d者%d(%d) 歴%d校%d", c.n, p + 1, 1 + p % 3, c.n, p + 1);
      EXPECT_TRUE(text_at(f, fmt("%2d位", p + 1).c_str(), 200, y));
      EXPECT_TRUE(text_at(f, time, 250, y));
      EXPECT_TRUE(text_at(f, who, 350, y)) << f.dump();
      EXPECT_TRUE(text_at(f, fmt("%d年に記録", 70 + p).c_str(), 700, y));
    }
  }
}

TEST_F(KoukouHistoryPages, DamagedFilesOfARunEditionAreNamedAndBadRowsLeftOut) {
  // 5 January of year 3: the national meet of year 2 has run and school 50 ran it.
  koukou_table[50].race_place_history[KRELAY_EKIDENKOUKOU].place[0] = 2;
  const std::string school = school_file(1, 50), meet = meet_file(1, 50);
  struct damage {
    const char* what;
    bool meet_page;  // the meet summary page, or the school's own
    std::function<void(file_image&)> harm;
    int cut;            // bytes cut off the end (-1: the file deleted)
    int left_out;       // rows left out of a drawn page; -1: the page is the message naming the file
    const char* gone;   // a text the page must not show
  };
  // Each case harms a sound file, or cuts bytes off its end, or deletes it. left_out is the count
  // of rows the page must drop and name in its note; -1 means the page is replaced by a message
  // naming the file. The grade 536870915 sits on stage 2, the NaN removes the total row and the -7
  // the 4区 row, and 1e300 is stage 7's time.
  const damage cases[] = {
      {"school file deleted", false, nullptr, -1, -1, "結果概要"},
      {"school file cut short", false, nullptr, 1, -1, "結果概要"},
      {"school file of a year after the game's", false, [](file_image& f) { f.i32(0, 4); }, 0, -1, "4年"},
      {"a grade like 536870915", false, [](file_image& f) { f.i32(356 + 4, 536870915); }, 0, 1, "536870915"},
      {"a NaN total and a negative stage place", false,
       [](file_image& f) {
         f.f64(8, std::nan(""));
         f.i32(436 + 4 * 3, -7);
       },
       0, 2, "総合"},
      {"a stage time of 1e300", false, [](file_image& f) { f.f64(516 + 8 * 6, 1e300); }, 0, 1, " 7区"},
      {"meet file deleted", true, nullptr, -1, -1, "結果概要"},
      {"meet file cut short", true, nullptr, 100, -1, "結果概要"},
      {"meet file of a year after the game's", true, [](file_image& f) { f.i32(0, 2000000000); }, 0, -1, "2000000000"},
      {"a stage winner of grade 0", true, [](file_image& f) { f.i32(21156 + 4 * 2, 0); }, 0, 1, "勝者3"},
      {"a winning total of -inf", true, [](file_image& f) { f.f64(6968 + 8 * 50, -INFINITY); }, 0, 1, "高校0050"},
  };
  for (const damage& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& path = c.meet_page ? meet : school;
    file_image f = c.meet_page ? meet_summary_file(2, {{50, 0}, {3, 1}}) : school_result_file({});
    if (c.harm) c.harm(f);
    if (c.cut < 0) std::remove(dir->file(path).c_str());
    else put(path, f.b.substr(0, f.b.size() - c.cut));
    const bool drawn = c.meet_page ? koukou_last_results_draw(50, 1) : koukou_last_summary_draw(50, 1);
    const Frame p = page();
    // A page is drawn only when some rows survive; the note sits at y = 700 (x = 2 for the meet
    // page, 200 for the school page) and appears exactly once.
    EXPECT_EQ(drawn, c.left_out >= 0) << p.dump();
    EXPECT_FALSE(p.has(c.gone)) << p.dump();
    if (c.left_out < 0) {
      EXPECT_TRUE(text_at(p, "データがありません", 400, 300)) << p.dump();
      EXPECT_TRUE(text_at(p, (path + "が見つからないか壊れています").c_str(), 400, 330)) << p.dump();
    } else {
      const std::string note = "※" + path + "の" + std::to_string(c.left_out) + "行は値が壊れているため表示していません";
      EXPECT_TRUE(text_at(p, note.c_str(), c.meet_page ? 2 : 200, 700)) << p.dump();
      EXPECT_EQ(count_with(p, "壊れている"), 1);
    }
  }
  // A sound file draws no note; a school that did not run, or a meet before its
  // first edition, names no file.
  put(school, school_result_file({}).b);
  ASSERT_TRUE(koukou_last_summary_draw(50, 1));
  EXPECT_EQ(count_with(page(), "壊れ"), 0);
  std::remove(dir->file(school).c_str());
  koukou_table[50].race_place_history[KRELAY_EKIDENKOUKOU].place[0] = NOT_RUN;
  EXPECT_FALSE(koukou_last_summary_draw(50, 1));
  EXPECT_EQ(count_with(page(), "壊れ"), 0);
  std::remove(dir->file(meet).c_str());
  game_year = 1;
  EXPECT_FALSE(koukou_last_results_draw(50, 1));
  EXPECT_EQ(count_with(page(), "壊れ"), 0);
}

TEST_F(KoukouHistoryPages, StageTopTenLeavesOutDamagedRowsAndNamesAMissingFile) {
  koukou_table[0].race_place_history[KRELAY_EKIDENKOUKOU].place[0] = 0;
  put(meet_file(1, 0), meet_summary_file(2, {{0, 0}}).b);
  file_image t = top10_file(2, 10);
  // Entry 3 is stage 1, place 4. Its grade 9 removes that one line, which leaves nine runners and
  // a note naming the file.
  t.i32(2604 + 4 * 3, 9);  // stage 1, place 4: grade 9
  const std::string path = top10_file_path(1, 0);
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing);
    if (missing) std::remove(dir->file(path).c_str());
    else put(path, t.b);
    fresh_window();
    wait_text("区間賞");
    click(700, 158);
    wait_text("1区上位10人");
    click(10, 24);
    wait_text("区間賞");
    click(10, 24);
    run([] { koukou_last_results_view(0, 1); });
    const Frame* f = nullptr;
    for (const Frame& fr : frames())
      if (fr.has("1区上位10人")) f = &fr;
    ASSERT_NE(f, nullptr);
    if (missing) {
      // With the file gone, the top-ten page names it at (500, 180) instead of listing runners.
      EXPECT_TRUE(text_at(*f, (path + "が見つからないか壊れています").c_str(), 500, 180)) << f->dump();
    } else {
      EXPECT_EQ(count_with(*f, "位　走者"), 9) << f->dump();
      EXPECT_FALSE(f->has(" 4位　"));
      EXPECT_TRUE(text_at(*f, ("※" + path + "の1行は値が壊れているため表示していません").c_str(), 300, 700))
          << f->dump();
    }
  }
}
