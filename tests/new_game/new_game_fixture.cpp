/*
 * Support for the new-game tests: reading shipped gamedata from the source tree, seeding old
 * history files, the NewGameRun fixture, script fragments for the title and hint screens, and one
 * large check of the world a new game leaves behind. Each run goes through restart, which resets
 * the headless kit, the guard, the random seed and the whole world to a program start, then opens
 * a fresh folder on the title MENU. A test then scripts its clicks and keys, calls
 * write_old_history, and ends with run_program, which runs the real loop and checks that the guard
 * held and every scripted step was used. expect_new_game_world then runs the runner, start-table,
 * facility, seed, record, date and file checks in turn, finishing with the chronicle lines.
 */
#include "new_game_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "frame/frame.h"
#include "frame/text_grammar.h"
#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "new_game/new_game.h"
#include "season/season_settings.h"
#include "univ_ekiden/relay.h"
#include "world/save_load.h"
#include "world/world_tables.h"

namespace fs = std::filesystem;
using namespace kit_headless;

// Returns zero-based line n of a shipped text file by reading it n + 1 times with getline; n = 0
// gives the first line. A trailing CR is dropped so CRLF files compare equal to the text the
// program shows.
std::string shipped_line(const char* relative, int n) {
  std::istringstream in(read_file((fs::path(QV_SOURCE_DIR) / "gamedata" / relative).string()));
  std::string line;
  for (int k = 0; k <= n; ++k) std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The vector starts as n zeros and is filled by the same number-table parser the game uses, so the
// checks compare against exactly what the parser reads from the shipped file.
std::vector<int32_t> shipped_start_table(const char* relative, int n) {
  std::string s = read_file((fs::path(QV_SOURCE_DIR) / "gamedata" / relative).string());
  std::vector<int32_t> v(static_cast<size_t>(n), 0);
  parse_number_table_int(reinterpret_cast<const unsigned char*>(s.data()), s.size(), v.data(), 4, n);
  return v;
}

// The tests compare the history files byte for byte with this string after a run, to tell whether
// the new game rewrote them or left them alone.
const std::string kOldHistory(113, 'x');
const char* const kOldHistoryFiles[5] = {"data/kantokukeireki.dat", "data/tenki/n_s_univ7.dat",
                                         "data/kako/nenpyou_koukou3.dat", "data/kako/ekiden01/rekidaiyuushou.dat",
                                         "data/kako/ekiden10/hikakukiroku_last.dat"};

// Tests call this after scripting the run but before run_program, so the files exist when the
// program starts; expect_new_game_world then expects several of them emptied or reset.
void write_old_history(const new_game_folder& folder) {
  for (const char* f : kOldHistoryFiles) write_file(folder.file(f), kOldHistory);
}

void NewGameRun::SetUp() {
  use();
  restart();
}

// Also called between cases inside one test, so it must bring back everything a previous run
// changed: the folder, the kit state, the guard, the seed and the world.
void NewGameRun::restart() {
  folder.reset();
  reset();
  // The first guard argument is passed through unexplained; a tripped guard is reported by
  // run_program.
  set_guard(30000, 3600000);  // an hour of virtual time: a run that never ends fails
  record_frames(64);
  // A fixed seed makes every drawn world, and so every expected value derived from it, repeat from
  // run to run.
  rand_seed(20261212);
  // Every run starts from the world of a program start, whatever an earlier
  // test of this process left (the school the high-school page opens on, the
  // list states).
  reset_to_program_start();
  folder = std::make_unique<new_game_folder>();
  // run_program starts the real loop here, so every script begins with the title's Hit Any Key.
  game_mode = MODE_TITLE;
  game_screen = SCREEN_MENU;
}

void NewGameRun::TearDown() {
  // The headless kit is switched off before the folder goes away.
  use(false);
  folder.reset();
}

// game_start must return 0; a tripped guard prints the guard message and the last recorded page,
// and steps_left of 0 means the program consumed every scripted step.
void NewGameRun::run_program() {
  EXPECT_EQ(game_start(), 0);
  EXPECT_FALSE(guard_tripped()) << guard_message() << "\nlast page:\n"
                                << (frames().empty() ? std::string() : frames().back().dump());
  EXPECT_EQ(steps_left(), 0u);
}

// Title to the easy-or-thorny question, going through the confirmation with 本当にスタート.
void script_to_start_kind() {
  wait_text("Hit Any Key");
  key(DIK_SPACE);
  click_text("新規スタート");
  wait_text("それでも新規スタートしますか？");
  click_text("本当にスタート");
  wait_text("楽ちんスタートにしますか、いばらの道スタートにしますか？");
}

// Waits through the hint about the MENU setting and dismisses it, ending once the news screen's
// top bar is drawn.
void script_hint_to_news() {
  wait_text("MENU画面の「監督するしない設定」で、高校の監督だけや大学の監督だけにすることも可能です。");
  wait_text("Hit any key or click");
  key(DIK_SPACE);
  wait_text("進む(ENTER)＞＞");  // the top bar of the news screen
}

namespace {

// A chronicle line with its packed fields copied out.
struct line {
  // The tag, month and day are copied out of the packed record so the checks can compare them as
  // plain values.
  int32_t tag, month, day;
  std::string text;
};

// A size that is not a whole number of records is reported, and the loop stops at the last whole
// record. strnlen keeps text that fills its field from running on past it.
std::vector<line> read_lines(const std::string& path) {
  std::string bytes = read_file(path);
  EXPECT_EQ(bytes.size() % sizeof(nenpyou_line), 0u) << path;
  std::vector<line> out;
  for (size_t at = 0; at + sizeof(nenpyou_line) <= bytes.size(); at += sizeof(nenpyou_line)) {
    nenpyou_line raw;
    std::memcpy(&raw, bytes.data() + at, sizeof raw);
    out.push_back({raw.tag, raw.month, raw.day, std::string(raw.text, strnlen(raw.text, sizeof raw.text))});
  }
  return out;
}

std::string name_of(const char* field) { return std::string(field, strnlen(field, NAME_LEN)); }

std::string minutes_seconds(double t) {
  int m = static_cast<int>(t / 60);
  int s = static_cast<int>(t) - 60 * m;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2d分%02d秒　", m, s);
  return buf;
}

// The first-year lines of a school and of a university, fastest first (ties by id).
std::vector<std::string> koukou_first_years(int school) {
  // Collects the school's grade-1 runners in id order; stable_sort keeps that order for equal
  // times, which is the tie rule the chronicle lines are expected to follow.
  std::vector<int> ids;
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i)
    if (senshu_koukou_table[i].grade == 1 && senshu_koukou_table[i].koukou_id == school) ids.push_back(i);
  std::stable_sort(ids.begin(), ids.end(), [](int a, int b) {
    return senshu_koukou_table[a].entrance_1500 < senshu_koukou_table[b].entrance_1500;
  });
  std::vector<std::string> out;
  for (int i : ids)
    out.push_back(minutes_seconds(senshu_koukou_table[i].entrance_1500) + name_of(senshu_koukou_table[i].name));
  return out;
}

std::vector<std::string> univ_first_years(int univ) {
  std::vector<int> ids;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    if (senshu_univ_table[i].grade == 1 && senshu_univ_table[i].univ_id == univ) ids.push_back(i);
  std::stable_sort(ids.begin(), ids.end(), [](int a, int b) {
    return senshu_univ_table[a].entrance_5000 < senshu_univ_table[b].entrance_5000;
  });
  std::vector<std::string> out;
  for (int i : ids) {
    // Every university first-year is expected to have no high-school era record, which is why each
    // line ends with 出身高校不明.
    EXPECT_EQ(senshu_univ_koukou_era_table[i].koukou_id, -1) << i;
    out.push_back(minutes_seconds(senshu_univ_table[i].entrance_5000) + name_of(senshu_univ_table[i].name) +
                  " 出身高校不明");
  }
  return out;
}

void expect_runners() {
  int univ_count[UNIV_COUNT][5] = {};
  // Tenacity ranges indexed by grade 1 to 4; index 0 is unused.
  static const int lo[5] = {0, 1, 20, 50, 60}, hi[5] = {0, 40, 59, 99, 99};
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    ASSERT_TRUE(r.univ_id >= 0 && r.univ_id < UNIV_COUNT && r.grade >= 1 && r.grade <= 4) << i;
    ++univ_count[r.univ_id][r.grade];
    size_t len = strnlen(r.name, NAME_LEN);
    ASSERT_TRUE(len > 0 && len <= 12 && cp932_valid(r.name, len)) << i;
    ASSERT_EQ(r.tsuusan_id, i);
    // Runners are laid out in blocks of 400 by grade: ids 0 to 399 are grade 4, 400 to 799 grade
    // 3, and so on.
    ASSERT_EQ(r.grade, 4 - i / 400) << i;
    if (r.grade > 1) {
      // Older runners keep university i % UNIV_COUNT; only first-years may have been placed
      // elsewhere, though each university must still get ten per grade.
      ASSERT_EQ(r.univ_id, i % UNIV_COUNT) << i;  // only first-years are drawn
    }
    ASSERT_TRUE(r.tenacity >= lo[r.grade] && r.tenacity <= hi[r.grade]) << i << " " << r.tenacity;
  }
  for (int u = 0; u < UNIV_COUNT; ++u)
    for (int g = 1; g <= 4; ++g) ASSERT_EQ(univ_count[u][g], 10) << u << " grade " << g;
  EXPECT_EQ(next_tsuusan_id, SENSHU_UNIV_COUNT);

  // Spurt by the rank of the entrance 5000 m time, ties by id.
  std::vector<int> order(SENSHU_UNIV_COUNT);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [](int a, int b) {
    return senshu_univ_table[a].entrance_5000 < senshu_univ_table[b].entrance_5000;
  });
  // The k-th fastest entrance 5000 m time must carry spurt_rank_table[k], ties again broken by id
  // through stable_sort.
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) ASSERT_EQ(senshu_univ_table[order[k]].spurt, spurt_rank_table[k]) << k;

  // Static, so it is cleared by hand on each call; grade = 3 - i / 8705 puts id 8705 in grade 2,
  // and each school must get five runners per grade.
  static int koukou_count[KOUKOU_COUNT][4];
  std::memset(koukou_count, 0, sizeof koukou_count);
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    const senshu_koukou_rec& r = senshu_koukou_table[i];
    ASSERT_TRUE(r.koukou_id >= 0 && r.koukou_id < KOUKOU_COUNT && r.grade >= 1 && r.grade <= 3) << i;
    ++koukou_count[r.koukou_id][r.grade];
    ASSERT_EQ(r.grade, 3 - i / 8705) << i;
    if (r.grade > 1) {
      ASSERT_EQ(r.koukou_id, i % KOUKOU_COUNT) << i;
    }
    size_t len = strnlen(r.name, NAME_LEN);
    ASSERT_TRUE(len > 0 && len <= 12 && cp932_valid(r.name, len)) << i;
  }
  for (int s = 0; s < KOUKOU_COUNT; ++s)
    for (int g = 1; g <= 3; ++g) ASSERT_EQ(koukou_count[s][g], 5) << s << " grade " << g;
}

void expect_start_tables() {
  std::vector<int32_t> um = shipped_start_table("data/meisei/shokiti.txt", UNIV_COUNT);
  std::vector<int32_t> ui = shipped_start_table("data/ikuseiryoku/shokiti.txt", UNIV_COUNT);
  std::vector<int32_t> km = shipped_start_table("data/meisei/shokiti_koukou.txt", KOUKOU_COUNT);
  std::vector<int32_t> ki = shipped_start_table("data/ikuseiryoku/shokiti_koukou.txt", KOUKOU_COUNT);
  for (int u = 0; u < UNIV_COUNT; ++u) {
    EXPECT_EQ(univ_table[u].meisei, um[u]) << u;
    EXPECT_EQ(univ_table[u].ikuseiryoku, ui[u]) << u;
    // The university target place is always expected to be 9 and the high-school one 7, whatever
    // the shipped tables hold.
    EXPECT_EQ(univ_table[u].target_place, 9);
  }
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    ASSERT_EQ(koukou_table[s].meisei, km[s]) << s;
    ASSERT_EQ(koukou_table[s].ikuseiryoku, ki[s]) << s;
    ASSERT_EQ(koukou_table[s].target_place, 7);
  }
}

// Facilities and money as the world set-up drew them: an ordinary dormitory
// (or the luxury one), a scheme and the three staff rows for every university
// but a thorny player's; the budget from the rows owned.
void expect_facilities_and_budgets(bool thorny) {
  EXPECT_STREQ(facility_table[0].name, "かなりエコな木造の寮");
  EXPECT_STREQ(facility_table[11].name, "合宿所");
  EXPECT_EQ(facility_table[3].nen_ijihi, 12000);
  EXPECT_EQ(facility_table[9].scout_kouka, 2);
  EXPECT_EQ(facility_table[10].yuukou_nensuu, 20);
  // Rows from 12 up must hold no values at all and be owned by no university.
  for (int row = 12; row < FACILITY_ROWS; ++row) {
    const facility_kind& f = facility_table[row];
    ASSERT_EQ(f.ikusei_kouka | f.scout_kouka | f.hirou_kaifuku_kouka | f.hanbai_kakaku | f.nen_ijihi |
                  f.yuukou_nensuu,
              0)
        << row;
    for (int u = 0; u < UNIV_COUNT; ++u) ASSERT_EQ(f.owned[u], 0) << row;
  }
  int luxury = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& r = univ_table[u];
    auto has = [u](int row) { return facility_table[row].owned[u] == 1; };
    auto bought = [u](int row) { return facility_table[row].bought_year[u]; };
    // A thorny player's university owns no facility and gets the fixed 1000 funds and 3500 yearly
    // grants instead of the sums below.
    if (thorny && u == player_univ) {
      for (int row = 0; row < FACILITY_ROWS; ++row) EXPECT_FALSE(has(row)) << row;
      EXPECT_EQ(r.funds, 1000);
      EXPECT_EQ(r.rijikai_left, 1000);
      EXPECT_EQ(r.obkai_left, 1000);
      EXPECT_EQ(r.rijikai_yearly, 3500);
      EXPECT_EQ(r.obkai_yearly, 3500);
      continue;
    }
    // Every other university has exactly one dormitory of rows 0 to 3 and one scheme of rows 4 to
    // 6.
    int dorms = has(0) + has(1) + has(2) + has(3);
    EXPECT_EQ(dorms, 1) << u;
    EXPECT_EQ(has(4) + has(5) + has(6), 1) << u;
    for (int row = 0; row <= 2; ++row)
      if (has(row)) {
        // A drawn dormitory was bought no earlier than 3 - yuukou_nensuu, so at least three of its
        // usable years remain.
        EXPECT_TRUE(bought(row) <= 0 && bought(row) >= 3 - facility_table[row].yuukou_nensuu) << u;
      }
    for (int row = 4; row <= 9; ++row)
      if (row >= 7 || has(row)) {
        EXPECT_TRUE(has(row) && bought(row) == 1) << u << " row " << row;
      }
    if (has(10)) {
      EXPECT_TRUE(bought(10) <= 0 && bought(10) >= -17) << u;
    }
    if (has(11)) {
      EXPECT_TRUE(bought(11) <= 0 && bought(11) >= -27) << u;
    }
    EXPECT_EQ(bought(3), 0) << u;
    // h is half the yearly value of the rows owned; the luxury dormitory took
    // the place of the drawn one, so its university is checked by the sums.
    int h = r.rijikai_left - 1000;
    int rest = 5000 * has(5) + 11000 * has(6) + 600 * has(10) + 1200 * has(11);
    if (has(3)) {
      ++luxury;
      // The replaced dormitory's share is 0 for row 0 and 1000 for row 1 or 2, so the sum may
      // differ by either.
      EXPECT_TRUE(2 * h - rest == 0 || 2 * h - rest == 1000) << u;  // the lost dormitory's share
    } else {
      EXPECT_EQ(2 * h, 1000 * has(1) + 1000 * has(2) + rest) << u;
    }
    EXPECT_EQ(r.obkai_left, r.rijikai_left) << u;
    int bonus = !thorny && has(3) ? 6000 : 0;  // the easy start's luxury dormitory
    EXPECT_EQ(r.rijikai_yearly, h + 4000 + bonus) << u;
    EXPECT_EQ(r.obkai_yearly, h + 4000 + bonus) << u;
    if (thorny) {
      EXPECT_EQ(r.funds, 2 * h + 2000) << u;
    } else {  // the decision on the university page sets every university's funds
      // Same rows as above plus 12000 for the luxury dormitory: rows 1 and 5 give funds of 2000 +
      // 1000 + 5000 = 8000.
      EXPECT_EQ(r.funds, 2000 + 1000 * has(1) + 1000 * has(2) + 12000 * has(3) + 5000 * has(5) + 11000 * has(6) +
                             600 * has(10) + 1200 * has(11))
          << u;
    }
    if (u != player_univ) {
      EXPECT_EQ(r.coach_salary, 700) << u;
    }
  }
  // Exactly one university in the whole world owns the luxury dormitory.
  EXPECT_EQ(luxury, 1);
  if (thorny) {
    EXPECT_EQ(facility_table[3].owned[player_univ], 0);
  }
}

// Ten New-Year seeds (with the October entry), eight November seeds, ten
// universities a division, the divisions by fame.
void expect_seeds_and_divisions(bool thorny) {
  int s01 = 0, s11 = 0, div[5] = {};
  for (int u = 0; u < UNIV_COUNT; ++u) {
    s01 += univ_table[u].seed_ekiden01;
    s11 += univ_table[u].seed_ekiden11;
    // October entry always goes with the New-Year seed, in both directions.
    EXPECT_EQ(univ_table[u].in_ekiden10, univ_table[u].seed_ekiden01) << u;
    int d = game_flags[GF_TAIKOUSEN_DIVISION + u];
    ASSERT_TRUE(d >= 1 && d <= 4) << u;
    ++div[d];
  }
  EXPECT_EQ(s01, 10);
  EXPECT_EQ(s11, 8);
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(div[d], 10) << d;

  std::vector<int> by_fame(UNIV_COUNT);
  std::iota(by_fame.begin(), by_fame.end(), 0);
  // Most famous first, ties by id; the first ten by fame are division 1, the next ten division 2,
  // and so on.
  std::stable_sort(by_fame.begin(), by_fame.end(),
                   [](int a, int b) { return univ_table[a].meisei > univ_table[b].meisei; });
  int expected[UNIV_COUNT];
  for (int k = 0; k < UNIV_COUNT; ++k) expected[by_fame[k]] = k / 10 + 1;
  // In the thorny start the player is forced into division 4, and the lowest-id university
  // expected in division 4 takes the player's division instead: a player expected in 2 sends that
  // university to 2.
  if (thorny && expected[player_univ] != 4) {
    int first4 = 0;
    while (expected[first4] != 4) ++first4;
    expected[first4] = expected[player_univ];
    expected[player_univ] = 4;
  }
  for (int u = 0; u < UNIV_COUNT; ++u) EXPECT_EQ(game_flags[GF_TAIKOUSEN_DIVISION + u], expected[u]) << u;
}

void expect_record_resets() {
  // Samples universities 0, 13, 26 and 39 and every 580th school, checking that a cleared sentinel
  // sits in several record tables.
  for (int u = 0; u < UNIV_COUNT; u += 13) {
    const univ_rec& r = univ_table[u];
    EXPECT_EQ(r.best_totals[0], NO_RACE_TIME);
    EXPECT_EQ(r.ekiden_totals[2].best_place, 98);
    EXPECT_EQ(r.stage_records[1].time[5], NO_BEST_TIME);
    EXPECT_EQ(r.race_place_history[4].place[99], NOT_RUN);
    EXPECT_EQ(r.row_times[19][299], NO_RACE_TIME_F);
  }
  for (int s = 0; s < KOUKOU_COUNT; s += 580) {
    const koukou_rec& k = koukou_table[s];
    EXPECT_EQ(k.ekiden_totals[KRELAY_EKIDENKOUKOU].best_place, 98);
    EXPECT_EQ(k.ekiden_totals[KRELAY_EKIDENIMA].best_place, 998);
    EXPECT_EQ(k.team_records[0].time, NO_BEST_TIME_F);
    EXPECT_EQ(k.in_ekidenkoukou, 0);
  }
  for (const rekidai_univ_freshman_stage_entry& e : rekidai_univ_freshman_stage) {
    EXPECT_EQ(e.time[0], NO_RACE_TIME);
    EXPECT_EQ(e.time[MAX_STAGES - 1], NO_RACE_TIME);
  }
  EXPECT_EQ(rekidai_univ_stage_top10[2].time[MAX_STAGES - 1][9], NO_BEST_TIME);
  EXPECT_EQ(rekidai_univ_course_records[1].time, NO_RACE_TIME);
  EXPECT_EQ(tiku_table[10].area_history_counts[3], 998);
  EXPECT_EQ(todoufuken_table[46].course_records_time[2], NO_RACE_TIME);
  EXPECT_EQ(game_flags[GF_COMPACT_LAST_DAT], 1);
  EXPECT_EQ(game_flags[GF_NEW_FORMULA_FLAG], 1);
}

void expect_first_lines(const new_game_folder& folder) {
  const std::string school = name_of(koukou_table[player_koukou].name);
  const std::string univ = name_of(univ_table[player_univ].name);
  std::vector<std::string> koukou_lines = koukou_first_years(player_koukou);
  std::vector<std::string> univ_lines = univ_first_years(player_univ);
  ASSERT_EQ(koukou_lines.size(), 5u);
  ASSERT_EQ(univ_lines.size(), 10u);

  std::vector<line> career = read_lines(folder.file("data/kantokukeireki.dat"));
  // Takeover line, blank, school heading, five school lines, university heading, ten university
  // lines, blank: 20 records, all dated 5 April.
  ASSERT_EQ(career.size(), 2u + 1 + 5 + 1 + 10 + 1);
  for (const line& l : career) {
    EXPECT_EQ(l.month, 4);
    EXPECT_EQ(l.day, 5);
  }
  EXPECT_EQ(career[0].text, "あなたは" + univ + "大学と" + school + "高校の陸上長距離チームの監督に就任しました");
  EXPECT_EQ(career[0].tag, 1);
  EXPECT_EQ(career[1].tag, NENPYOU_TAG_BLANK);
  EXPECT_EQ(career[2].text, school + "高校新入生1500m持ちタイム");
  EXPECT_EQ(career[2].tag, 1);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(career[3 + k].text, koukou_lines[k]);
  EXPECT_EQ(career[8].text, univ + "大学新入生5000m持ちタイム");
  for (int k = 0; k < 10; ++k) EXPECT_EQ(career[9 + k].text, univ_lines[k]);
  // Records 3 to 18 are continuation lines, including the university heading at 8.
  for (int k = 3; k < 19; ++k) EXPECT_EQ(career[k].tag, NENPYOU_TAG_CONTINUATION) << k;
  EXPECT_EQ(career[19].tag, NENPYOU_TAG_BLANK);
  EXPECT_EQ(career[19].text, "");

  // Every school's and university's chronicle starts with its first-year list.
  char path[64];
  // Each school chronicle holds seven 113-byte records (heading, five runners, blank) and each
  // university chronicle twelve.
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    std::snprintf(path, sizeof path, "data/kako/nenpyou_koukou%d.dat", s);
    ASSERT_EQ(file_size(folder.file(path)), 7 * 113) << s;
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    std::snprintf(path, sizeof path, "data/kako/nenpyou_univ%d.dat", u);
    ASSERT_EQ(file_size(folder.file(path)), 12 * 113) << u;
  }
  std::snprintf(path, sizeof path, "data/kako/nenpyou_koukou%d.dat", player_koukou);
  std::vector<line> mine = read_lines(folder.file(path));
  EXPECT_EQ(mine[0].text, school + "高校新入生1500m持ちタイム");
  EXPECT_EQ(mine[0].tag, 1);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(mine[1 + k].text, koukou_lines[k]);
  EXPECT_EQ(mine[6].tag, NENPYOU_TAG_BLANK);
  std::snprintf(path, sizeof path, "data/kako/nenpyou_univ%d.dat", player_univ);
  mine = read_lines(folder.file(path));
  EXPECT_EQ(mine[0].text, univ + "大学新入生5000m持ちタイム");
  for (int k = 0; k < 10; ++k) EXPECT_EQ(mine[1 + k].text, univ_lines[k]);
}

}  // namespace

// Runs the section checks first; an ASSERT failing inside one of them returns from that helper
// only, so the later sections still report.
void expect_new_game_world(const new_game_folder& folder, bool thorny) {
  expect_runners();
  expect_start_tables();
  expect_facilities_and_budgets(thorny);
  expect_seeds_and_divisions(thorny);
  expect_record_resets();

  // Date, weather, state and the shown ids.
  EXPECT_EQ(game_year, 1);
  EXPECT_EQ(game_month, 4);
  EXPECT_EQ(game_day, 5);
  EXPECT_TRUE(weather_class >= 0 && weather_class <= 2);
  EXPECT_TRUE(wind_class >= 0 && wind_class <= 4);
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  EXPECT_EQ(new_game_setup, 0);
  EXPECT_EQ(game_flags[GF_EASY_START], thorny ? 0 : 1);
  EXPECT_EQ(shown_univ, player_univ);
  EXPECT_EQ(shown_koukou, player_koukou);
  // List pages hold 20 rows, so the shown school's page is its id / 20.
  EXPECT_EQ(school_screen_koukou_page, player_koukou / 20);
  EXPECT_EQ(runner_screen_koukou_page, player_koukou / 20);
  EXPECT_EQ(shown_senshu_koukou, new_game_first_koukou_runner(player_koukou));
  EXPECT_EQ(shown_senshu_univ, new_game_first_univ_runner(player_univ));
  // The player's fame is remembered as it stands at the start, so the first comparison later
  // begins from the current value.
  EXPECT_EQ(player_univ_meisei_last, univ_table[player_univ].meisei);

  // The old history is gone, the first lines are there.
  EXPECT_EQ(file_size(folder.file("data/tenki/n_s_univ7.dat")), 0);
  EXPECT_EQ(file_size(folder.file("data/tenki/n_s_koukou26114.dat")), 0);
  EXPECT_EQ(file_size(folder.file("data/kako/ekiden01/rekidaiyuushou.dat")), 0);
  EXPECT_EQ(file_size(folder.file("data/kako/tikutaikai/rekidaiyuushou_tikugoto10.dat")), 0);
  EXPECT_EQ(file_size(folder.file("data/r/r2.dat")), 0);
  // The relays' comparison files hold a record with no times in it.
  for (const char* f : {"data/kako/ekiden01/hikakukiroku.dat", "data/kako/ekiden10/hikakukiroku_last.dat",
                        "data/kako/ekiden11/hikakukiroku.dat"}) {
    std::string bytes = read_file(folder.file(f));
    // Each comparison file holds exactly one record, which is compared byte for byte, padding
    // included, with what hikakukiroku_reset leaves in the global hikakukiroku; that global is
    // overwritten here as a side effect.
    ASSERT_EQ(bytes.size(), sizeof(hikakukiroku_rec)) << f;
    static hikakukiroku_rec cleared;
    std::memcpy(&cleared, bytes.data(), sizeof cleared);
    hikakukiroku_reset();
    EXPECT_EQ(std::memcmp(&cleared, &hikakukiroku, sizeof cleared), 0) << f;
  }
  // Checked last because it reads the player's ids and runners that the earlier sections already
  // confirmed.
  expect_first_lines(folder);
}
