// The new game's pieces on their own: name parts and names, the entrant
// lotteries whatever the fames, and the school-name search.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/name_lists.h"
#include "frame/school_search.h"
#include "kit/cp932.h"
#include "new_game/new_game.h"
#include "new_game_fixture.h"
#include "season/runner_creation.h"
#include "season/season_settings.h"
#include "world/world.h"

namespace {

std::string name_of(const char* field) { return std::string(field, strnlen(field, NAME_LEN)); }

TEST(NewGameNames, FamilySpaceGivenCutAtACharacterBoundary) {
  struct join_case {
    const char* family;
    const char* given;
    const char* name;
  };
  const join_case cases[] = {
      {"山田", "太郎", "山田 太郎"},
      {"佐々木", "一二三", "佐々木 一二"},        // 6 + 1 + 6 = 13: the last character goes whole
      {"長谷川", "あ", "長谷川 あ"},               // 6 + 1 + 2 = 9
      {"勅使河原", "健", "勅使河原 健"},           // 8 + 1 + 2 = 11
      {"勅使河原", "健一", "勅使河原 健"},         // 13 bytes: cut before 一
      {"ab", "cdefghijklmn", "ab cdefghijk"},      // single bytes: exactly 12
      {"一二三四五六", "七", "一二三四五六"},      // the space would be byte 13
      {"一二三四五a", "七", "一二三四五a "},       // 11 + space = 12, no room for 七
      {"", "七", " 七"},
  };
  for (const join_case& c : cases) {
    char name[NAME_LEN];
    std::memset(name, 'x', sizeof name);
    join_runner_name(name, c.family, c.given);
    EXPECT_EQ(name_of(name), c.name) << cp932_to_utf8(c.name);
    EXPECT_EQ(name[NAME_LEN - 1], '\0');
    EXPECT_TRUE(cp932_valid(name, strnlen(name, NAME_LEN)));
  }
}

// Name-part records are 13 bytes: a name of 12 bytes and its NUL fill one,
// and a record whose 12th byte starts a character loses that half character.
TEST(NewGameNames, RecordsEndAtTheirThirteenthByte) {
  new_game_folder folder;
  std::string mae, ato;
  const std::string full = "一二三四五六";       // 12 bytes, 13th the NUL
  const std::string split = std::string("一二三四五a") + "\x88";  // a lead byte at byte 12
  for (int k = 0; k < NAME_MAE_RECORDS; ++k) mae += (k % 2 ? full : split) + std::string(1, '\0');
  for (int k = 0; k < NAME_ATO_RECORDS; ++k) ato += std::string("七") + std::string(11, '\0');
  write_file(folder.file("data/name/name_mae.dat"), mae);
  write_file(folder.file("data/name/name_ato.dat"), ato);
  char message[160] = "";
  ASSERT_TRUE(new_game_read_inputs(message, sizeof message)) << message;
  EXPECT_EQ(std::string(name_parts.mae[1]), full);
  EXPECT_EQ(std::string(name_parts.mae[0]), "一二三四五a");
  EXPECT_EQ(std::string(name_parts.ato[7]), "七");

  // a record that is no text is refused, naming the file and the record
  struct bad_case {
    std::string record;
    const char* message;
  } const bad[] = {
      {std::string(12, '\xff') + '\0', "data/name/name_ato.datが壊れています(6件目の文字が不正)"},
      {std::string("\x82\x20") + std::string(11, '\0'), "data/name/name_ato.datが壊れています(6件目の文字が不正)"},
      {std::string(13, '\0'), "data/name/name_ato.datが壊れています(6件目が空)"},
      // no NUL in the record: a name of 13 bytes, or records shifted by a byte
      {"ABCDEFGHIJKLM", "data/name/name_ato.datが壊れています(6件目が13バイトの欄を埋めています)"},
      {"一二三四五六X", "data/name/name_ato.datが壊れています(6件目が13バイトの欄を埋めています)"},
  };
  for (const bad_case& c : bad) {
    std::string damaged = ato;
    damaged.replace(13 * 5, 13, c.record);
    write_file(folder.file("data/name/name_ato.dat"), damaged);
    EXPECT_FALSE(new_game_read_inputs(message, sizeof message));
    EXPECT_EQ(cp932_to_utf8(message), cp932_to_utf8(c.message));
    EXPECT_EQ(first_bad_name_part(damaged, NAME_ATO_RECORDS), 5);
  }
}

// A lottery draw: in proportion to the weights, uniformly among the teams
// with free places when every weight is 0, never a closed team.
TEST(NewGameLottery, DrawsByWeightOrUniformlyAmongOpenTeams) {
  rand_seed(7);
  struct draw_case {
    const char* what;
    std::vector<int64_t> weight;
    std::vector<unsigned char> open;
    std::vector<double> share;  // expected share of draws per team
  };
  const int64_t big = 3000000000LL;  // beyond the int range: sums in 64 bits
  const draw_case cases[] = {
      {"weights", {1, 0, 3}, {1, 1, 1}, {0.25, 0, 0.75}},
      {"all zero: uniform among the open", {0, 0, 0, 0}, {1, 0, 1, 1}, {1 / 3.0, 0, 1 / 3.0, 1 / 3.0}},
      {"weights past 32 bits", {big, 0, big}, {1, 1, 1}, {0.5, 0, 0.5}},
      {"closed teams never", {0, 5, 0}, {1, 0, 1}, {0.5, 0, 0.5}},
  };
  for (const draw_case& c : cases) {
    SCOPED_TRACE(c.what);
    int n = static_cast<int>(c.weight.size());
    int64_t total = 0;
    for (int t = 0; t < n; ++t) total += c.open[t] ? c.weight[t] : 0;
    std::vector<int> hits(c.weight.size(), 0);
    const int draws = 20000;
    for (int k = 0; k < draws; ++k) {
      int t = entrant_allot_draw(c.weight.data(), c.open.data(), n, total);
      ASSERT_TRUE(t >= 0 && t < n);
      ++hits[t];
    }
    for (int t = 0; t < n; ++t) EXPECT_NEAR(hits[t] / double(draws), c.share[t], 0.02) << t;
  }
  const int64_t none[2] = {0, 0};
  const unsigned char closed[2] = {0, 0};
  EXPECT_EQ(entrant_allot_draw(none, closed, 2, 0), -1);
}

// Every first-year's draw takes exactly one output of the generator, a total
// of 1 (a draw of 0..0) and an all-zero lottery included, so the draws after
// the lottery do not shift with the fames.
TEST(NewGameLottery, EachDrawTakesOneOutputWhateverTheTotal) {
  struct cost_case {
    const char* what;
    std::vector<int64_t> weight;
    std::vector<unsigned char> open;
  };
  const cost_case cases[] = {
      {"weights", {3, 0, 5}, {1, 1, 1}},
      {"a total of 1", {0, 1, 0}, {1, 1, 1}},
      {"all zero, one open", {0, 0}, {0, 1}},
      {"all zero, several open", {0, 0, 0}, {1, 1, 1}},
  };
  for (const cost_case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t total = 0;
    for (size_t t = 0; t < c.weight.size(); ++t) total += c.weight[t];
    rand_seed(99);
    rand_upto(0);
    const int expected_next = rand_upto(1000000);
    rand_seed(99);
    int team = entrant_allot_draw(c.weight.data(), c.open.data(), static_cast<int>(c.weight.size()), total);
    ASSERT_GE(team, 0);
    EXPECT_TRUE(c.open[team]);
    EXPECT_EQ(rand_upto(1000000), expected_next);
  }
  // The same for the plain draw: 0..0 still costs one output.
  rand_seed(5);
  rand_upto(0);
  const int expected_next = rand_upto(1000000);
  rand_seed(5);
  EXPECT_EQ(lottery_draw_upto(0), 0);
  EXPECT_EQ(rand_upto(1000000), expected_next);
}

// Every university draws ten first-years and every school five, whatever
// the fames: zero, negative or huge (sums past 32 bits).
TEST(NewGameLottery, EveryTeamGetsItsFirstYearsWhateverTheFames) {
  new_game_folder folder;
  rand_seed(11);
  fill_world_constant_tables();
  settei_set_defaults(SETTEI_SEICHOU);
  genkai_chokumen_sisuu = 33;
  char message[160] = "";
  ASSERT_TRUE(new_game_read_inputs(message, sizeof message)) << message;
  new_game_setup_world();
  struct fame_case {
    const char* what;
    int32_t univ_fame, koukou_fame;  // every team; team 1 gets the negative of it
  };
  const fame_case cases[] = {
      {"all zero", 0, 0},
      {"all negative", -500, -20},
      {"huge", 2000000000, 2000000000},
      {"one negative among positive", 300, 40},
  };
  for (const fame_case& c : cases) {
    SCOPED_TRACE(c.what);
    for (univ_rec& u : univ_table) u.meisei = c.univ_fame;
    for (koukou_rec& k : koukou_table) k.meisei = c.koukou_fame;
    univ_table[1].meisei = -std::abs(c.univ_fame);
    koukou_table[1].meisei = -std::abs(c.koukou_fame);
    ASSERT_TRUE(new_game_univ_runners());
    ASSERT_TRUE(new_game_koukou_runners());
    int univ_first[UNIV_COUNT] = {};
    for (const senshu_univ_rec& r : senshu_univ_table)
      if (r.grade == 1) ++univ_first[r.univ_id];
    for (int u = 0; u < UNIV_COUNT; ++u) ASSERT_EQ(univ_first[u], 10) << u;
    for (int s = 0; s < KOUKOU_COUNT; ++s) ASSERT_EQ(koukou_entrant_count[s], 5) << s;
  }
  // The checks themselves: a university one short is named.
  for (senshu_univ_rec& r : senshu_univ_table)
    if (r.grade == 1 && r.univ_id == 2) {
      r.univ_id = 3;
      break;
    }
  ASSERT_FALSE(univ_entrant_allot_check(message, sizeof message));
  EXPECT_EQ(std::string(message), "新入生の割振りに失敗、" + name_of(univ_table[2].name) + "大学割振り人数9 Hit Any Key");
}

// The university lottery of the new game replayed draw by draw: each weight
// is the fame plus trunc((1 + 0.1 s) M / 20), s the scouting effect of the
// rows owned and M the highest fame; the first-years draw fastest first.
TEST(NewGameLottery, UniversityWeightsReplay) {
  new_game_folder folder;
  fill_world_constant_tables();
  settei_set_defaults(SETTEI_SEICHOU);
  genkai_chokumen_sisuu = 33;
  char message[160] = "";
  ASSERT_TRUE(new_game_read_inputs(message, sizeof message)) << message;
  new_game_setup_world();
  std::memset(facility_table, 0, sizeof facility_table);
  facility_table[7].scout_kouka = 3;
  facility_table[7].owned[0] = facility_table[7].owned[9] = 1;
  facility_table[8].scout_kouka = 5;
  facility_table[8].owned[9] = 1;
  for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].meisei = u == 20 ? 510 : 5 * u;
  // By hand: M = 510, M / 20 = 25.5.
  std::vector<int64_t> weight(UNIV_COUNT);
  for (int u = 0; u < UNIV_COUNT; ++u) weight[u] = 5 * u + 25;
  weight[0] = 0 + 33;   // 1.3 x 25.5 = 33.15
  weight[9] = 45 + 45;  // 1.8 x 25.5 = 45.9
  weight[20] = 510 + 25;
  rand_seed(21);
  ASSERT_TRUE(new_game_univ_runners());
  std::vector<int> got;
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k)
    if (senshu_univ_table[univ_sort_ids[k]].grade == 1) got.push_back(senshu_univ_table[univ_sort_ids[k]].univ_id);
  ASSERT_EQ(got.size(), 400u);
  // The same draws: every runner's creation in id order, then the lottery.
  rand_seed(21);
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) senshu_univ_init(id);
  EXPECT_EQ(got, qvtest::replay_capped_lottery(weight, 400, 10));
}

// Line k of a start table belongs to team k: its last number counts, a line
// without one and the teams past a short file's end keep the value they had.
TEST(NewGameStartTables, LineKGivesTeamKItsValueAndAShortTableIsRefused) {
  new_game_folder folder;
  for (univ_rec& u : univ_table) u.meisei = 777;
  char message[160] = "";
  // a line without a number leaves a team without its value: refused, naming the file
  std::string table = "12,34\r\n-5\nno number here\n";
  for (int u = 3; u < 40; ++u) table += std::to_string(100 + u) + "\n";
  write_file(folder.file("data/meisei/shokiti.txt"), table);
  EXPECT_FALSE(new_game_read_inputs(message, sizeof message));
  EXPECT_STREQ(message, "data/meisei/shokiti.txtの行数が足りません(39/40行)");

  // every value in its range: fame 0..100000, coaching power 0..1000
  struct range_case {
    const char* file;
    int line;
    const char* value;
    const char* message;
  } const ranges[] = {
      {"data/meisei/shokiti.txt", 2, "-5", "data/meisei/shokiti.txtの2行目の値が範囲外です(-5、0～100000まで)"},
      {"data/meisei/shokiti_koukou.txt", 1741, "99999999",
       "data/meisei/shokiti_koukou.txtの1741行目の値が範囲外です(99999999、0～100000まで)"},
      {"data/ikuseiryoku/shokiti.txt", 7, "1001", "data/ikuseiryoku/shokiti.txtの7行目の値が範囲外です(1001、0～1000まで)"},
  };
  for (const range_case& c : ranges) {
    const std::string shipped = read_file(std::string(QV_SOURCE_DIR) + "/gamedata/" + c.file);
    std::string lines;
    size_t at = 0;
    for (int k = 1; at < shipped.size(); ++k) {
      const size_t end = shipped.find('\n', at);
      lines += (k == c.line ? std::string(c.value) : shipped.substr(at, end - at)) + "\n";
      at = end + 1;
    }
    write_file(folder.file(c.file), lines);
    EXPECT_FALSE(new_game_read_inputs(message, sizeof message)) << c.file;
    EXPECT_EQ(cp932_to_utf8(message), cp932_to_utf8(c.message));
    write_file(folder.file(c.file), shipped);
  }

  table = "12,34\r\n0\n";
  for (int u = 2; u < 40; ++u) table += std::to_string(100 + u) + "\n";
  write_file(folder.file("data/meisei/shokiti.txt"), table);
  rand_seed(1);
  ASSERT_TRUE(new_game_read_inputs(message, sizeof message)) << message;
  new_game_setup_world();
  const std::vector<int32_t> power = shipped_start_table("data/ikuseiryoku/shokiti.txt", UNIV_COUNT);
  struct fame_case {
    int univ;
    int32_t meisei;
  };
  const fame_case cases[] = {{0, 34}, {1, 0}, {2, 102}, {34, 134}, {39, 139}};
  for (const fame_case& c : cases) {
    EXPECT_EQ(univ_table[c.univ].meisei, c.meisei) << c.univ;
    EXPECT_EQ(univ_table[c.univ].ikuseiryoku, power[c.univ]) << c.univ;
  }
}

// The search matches whole characters only: "Z" is also the second byte of
// 校, so a byte search would stop at the first "…学校…" name.
TEST(NewGameSearch, SchoolNamesMatchOnCharacterBoundaries) {
  char name[32];
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    std::snprintf(name, sizeof name, "学校%04d", s);
    cp932_copy(koukou_table[s].name, NAME_LEN, name);
  }
  cp932_copy(koukou_table[1200].name, NAME_LEN, "Zの丘");
  cp932_copy(koukou_table[1300].name, NAME_LEN, "北Zの丘");
  struct search_case {
    const char* text;
    int school;
  };
  const search_case cases[] = {
      {"Z", 1200}, {"の丘", 1200}, {"北Z", 1300}, {"学校0017", 17}, {"校0", 0}, {"w", -1}, {"南", -1}, {"", -1},
  };
  for (const search_case& c : cases) EXPECT_EQ(koukou_name_search(c.text), c.school) << cp932_to_utf8(c.text);
}

}  // namespace
