// The school-year turnover: the invariants of a whole turnover, the fame
// bump, the affiliation, entrant abilities, and the stops that leave the
// turn unsaved.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "frame/name_lists.h"
#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "school_year_fixture.h"
#include "season/event_routines.h"
#include "season/runner_creation.h"
#include "season/school_year.h"
#include "season/season_settings.h"
#include "season/turn.h"
#include "world/history_lengths.h"
#include "world/time_model.h"
#include "world/world.h"

namespace {

std::string log_bytes(int id) { return "log of high-school runner " + std::to_string(id) + "\n"; }

// Bests with many ties, so that the id order of equal times matters.
void tie_bests() {
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) senshu_koukou_table[id].best_5000 = 820.0 + (id * 7919 % 600);
}

// The graduates that should enrol: the 400 fastest 3rd-years, ties by id.
std::vector<int> expected_enrolled() {
  std::vector<int> ids;
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id)
    if (senshu_koukou_table[id].grade == 3) ids.push_back(id);
  std::stable_sort(ids.begin(), ids.end(), [](int a, int b) {
    return senshu_koukou_table[a].best_5000 < senshu_koukou_table[b].best_5000;
  });
  ids.resize(400);
  return ids;
}

// The log of a graduating university runner, whose slot the turnover gives
// to an entrant.
constexpr const char* kGraduateLog = "data/tenki/n_s_univ0.dat";

// A save that recorded that log: the turnover keeps its saved part first.
void keep_a_saved_log() {
  ASSERT_EQ(senshu_univ_table[0].grade, 4);
  const std::string log = "a line of the graduate's log\n";
  const std::string lengths = "history\n" + std::to_string(log.size()) + " " + kGraduateLog + "\nend\n";
  game_block b[] = {{const_cast<char*>(log.data()), log.size()}, {const_cast<char*>(lengths.data()), lengths.size()}};
  ASSERT_TRUE(game_make_dirs("data/tenki") && game_make_dirs("save"));
  ASSERT_TRUE(game_write_atomic(kGraduateLog, &b[0], 1));
  ASSERT_TRUE(game_write_atomic(HISTORY_LENGTHS_DAT, &b[1], 1));
}

}  // namespace

TEST_F(SchoolYear, TurnoverInvariants) {
  vacation_active = 1;  // as on the holiday: no pages, no recruiting
  game_year = 3;
  game_month = 3;
  game_day = 25;
  tie_bests();
  const std::vector<int> enrolled = expected_enrolled();
  // Every graduate has a log of his own; the archive holds an older record.
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id)
    if (senshu_koukou_table[id].grade == 3) {
      const std::string path = "data/tenki/n_s_koukou" + std::to_string(id) + ".dat";
      write(path.c_str(), log_bytes(id));
    }
  write("data/r/r.dat", std::string(R_DAT_RECORD, 'x'));
  std::fill(nenpyouichi_senshu_univ, nenpyouichi_senshu_univ + SENSHU_UNIV_COUNT, 7);
  std::fill(nenpyouichi_senshu_koukou, nenpyouichi_senshu_koukou + SENSHU_KOUKOU_COUNT, 7);
  std::vector<int32_t> graduating_tsuusan;
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.grade == 4) graduating_tsuusan.push_back(r.tsuusan_id);
  const int32_t first_new_tsuusan = next_tsuusan_id;
  // The runners on the runner screen graduate this year.
  ASSERT_EQ(senshu_univ_table[shown_senshu_univ].grade, 4);
  ASSERT_EQ(senshu_koukou_table[shown_senshu_koukou].grade, 3);
  const int32_t shown_team = senshu_univ_table[shown_senshu_univ].univ_id;
  const int32_t shown_school = senshu_koukou_table[shown_senshu_koukou].koukou_id;

  school_year_turnover();
  ASSERT_EQ(game_mode, MODE_PROCESS_TURN) << page_dump();
  EXPECT_EQ(turnover_file_failures, 0);

  // They give way to the lowest-id senior of the same university and school.
  int senior = -1, school_senior = -1;
  for (int id = SENSHU_UNIV_COUNT - 1; id >= 0; --id)
    if (senshu_univ_table[id].univ_id == shown_team && senshu_univ_table[id].grade == 4) senior = id;
  for (int id = SENSHU_KOUKOU_COUNT - 1; id >= 0; --id)
    if (senshu_koukou_table[id].koukou_id == shown_school && senshu_koukou_table[id].grade == 3) school_senior = id;
  EXPECT_EQ(shown_senshu_univ, senior);
  EXPECT_EQ(shown_senshu_koukou, school_senior);

  // 10 first-years per university, 5 per school.
  int per_univ[UNIV_COUNT] = {}, per_school[KOUKOU_COUNT] = {};
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.grade == 1) ++per_univ[r.univ_id];
  for (const senshu_koukou_rec& r : senshu_koukou_table)
    if (r.grade == 1) ++per_school[r.koukou_id];
  for (int u = 0; u < UNIV_COUNT; ++u) EXPECT_EQ(per_univ[u], 10) << u;
  for (int s = 0; s < KOUKOU_COUNT; ++s) ASSERT_EQ(per_school[s], 5) << s;

  // The entrants are exactly the 400 fastest graduates, in place-id order.
  std::vector<int> got;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (senshu_univ_table[id].grade == 1) got.push_back(senshu_univ_koukou_era_table[id].self_id);
  EXPECT_EQ(got, enrolled);

  // The allotment fields name exactly those 400, with their place and university.
  std::set<int> enrolled_set(enrolled.begin(), enrolled.end());
  int allotted = 0;
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) {
    const senshu_koukou_rec& r = senshu_koukou_table[h];
    if (!enrolled_set.count(h)) {
      EXPECT_EQ(r.allotted_univ, -1) << h;
      EXPECT_EQ(r.allotted_slot, -1) << h;
      continue;
    }
    ++allotted;
    ASSERT_GE(r.allotted_slot, 0);
    EXPECT_EQ(senshu_univ_koukou_era_table[r.allotted_slot].self_id, h);
    EXPECT_EQ(r.allotted_univ, senshu_univ_table[r.allotted_slot].univ_id);
  }
  EXPECT_EQ(allotted, 400);

  // The archive grew by the 400 graduates, in id order, stamped with the year.
  ASSERT_EQ(size("data/r/r.dat"), static_cast<long long>(401 * R_DAT_RECORD));
  const std::string archive = read("data/r/r.dat");
  for (int k = 0; k < 400; ++k) {
    senshu_univ_rec rec;
    std::memcpy(&rec, archive.data() + (k + 1) * R_DAT_RECORD, sizeof rec);
    EXPECT_EQ(rec.grade, 4);
    EXPECT_EQ(rec.grad_year, 3);
    EXPECT_EQ(rec.tsuusan_id, graduating_tsuusan[k]);
  }

  // New running ids, new logs, viewer positions back at the top.
  int32_t expect_tsuusan = first_new_tsuusan;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    const senshu_univ_rec& r = senshu_univ_table[id];
    if (r.grade != 1) {
      EXPECT_EQ(nenpyouichi_senshu_univ[id], 7);
      continue;
    }
    EXPECT_EQ(r.tsuusan_id, expect_tsuusan++);
    EXPECT_EQ(nenpyouichi_senshu_univ[id], 0);
    const std::string path = "data/tenki/n_s_univ" + std::to_string(id) + ".dat";
    EXPECT_EQ(read(path.c_str()), log_bytes(senshu_univ_koukou_era_table[id].self_id)) << id;
  }
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    if (senshu_koukou_table[id].grade != 1) {
      ASSERT_EQ(nenpyouichi_senshu_koukou[id], 7);
      continue;
    }
    ASSERT_EQ(nenpyouichi_senshu_koukou[id], 0);
    const std::string path = "data/tenki/n_s_koukou" + std::to_string(id) + ".dat";
    ASSERT_EQ(size(path.c_str()), 0) << id;
  }

  // The first-years carry names drawn from the name parts, cut within 12 bytes.
  for (const senshu_koukou_rec& r : senshu_koukou_table) {
    if (r.grade != 1) continue;
    ASSERT_EQ(r.name[NAME_LEN - 1], '\0');
    ASSERT_NE(std::strchr(r.name, ' '), nullptr);
  }
}

TEST_F(SchoolYear, EntrantSpurtAndTenacityFollowTheirRanks) {
  vacation_active = 1;
  game_month = 3;
  game_day = 25;
  school_year_turnover();
  ASSERT_EQ(game_mode, MODE_PROCESS_TURN);
  std::vector<int> ids;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (senshu_univ_table[id].grade == 1) ids.push_back(id);
  ASSERT_EQ(ids.size(), 400u);
  auto by_theory = [&](int slot) {
    std::vector<int> v = ids;
    std::stable_sort(v.begin(), v.end(), [slot](int a, int b) {
      return senshu_univ_table[a].theory_times[slot] < senshu_univ_table[b].theory_times[slot];
    });
    return v;
  };
  std::vector<int> sprint = by_theory(3);
  for (int j = 0; j < 400; ++j) EXPECT_EQ(senshu_univ_table[sprint[j]].spurt, std::max(1, 99 - j / 4)) << j;
  std::vector<int> stamina = by_theory(4);
  for (int l = 0; l < 400; ++l) {
    const int32_t t = senshu_univ_table[stamina[l]].tenacity;
    if (l < 40)
      EXPECT_TRUE(t == 40 - l / 10 || (t >= 50 && t <= 89)) << l << " " << t;
    else
      EXPECT_EQ(t, std::max(1, 40 - l / 10)) << l;
  }
  // The levelled growth powers of the flagged entrants never pass 1500.
  for (int id : ids) EXPECT_GE(senshu_univ_table[id].growth_base, 1680 - 1500);
}

namespace {

int64_t trunc64(double v) { return static_cast<int64_t>(v); }
// trunc(0.0333 b b - 114.25 b + offset), b b the integer product.
int64_t curve(int64_t b, double offset) { return trunc64(static_cast<double>(b * b) * 0.0333 - b * 114.25 + offset); }

}  // namespace

// The entrants' growth limits, replayed from the documented draw order over
// 400 crafted entrants: base powers from -300 up in steps of 5 (the first
// twenty below 100), shuffled over the places; the six strongest sit 1000
// above their own limit curve.
TEST_F(SchoolYear, EntrantLimitDrawLevellingAndTopEntrantsReplay) {
  genkai_chokumen_sisuu = 33;
  std::vector<int> entrants;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    senshu_univ_rec& r = senshu_univ_table[id];
    r.grade = id % 4 == 1 ? 1 : 2;
    if (r.grade != 1) continue;
    const int q = static_cast<int>(entrants.size()) * 7 % 400;  // his rank by base power
    entrants.push_back(id);
    r.curve_b = 2000 * 1e-4;
    r.curve_a = static_cast<double>(curve(2000, 99470.0) - 300 + 5 * q) * 1e-9;
    r.limit_offset = q < 6 ? 98470.0 : 99470.0;
    r.growth_base = 1600;
  }
  std::vector<senshu_univ_rec> start(senshu_univ_table, senshu_univ_table + SENSHU_UNIV_COUNT);
  rand_seed(2024);
  turnover_entrant_abilities();

  // The replay. Step 19: base powers and the chance slope.
  struct entrant {
    int id;
    int64_t a, b, base;
    bool flagged = false;
    int32_t growth_base;
    double curve_a;
  };
  std::vector<entrant> e;
  for (int id : entrants) {
    const senshu_univ_rec& r = start[id];
    const int64_t a = trunc64(r.curve_a * 1e9), b = trunc64(r.curve_b * 1e4);
    e.push_back({id, a, b, a - curve(b, 98470.0 + 1000.0), false, r.growth_base, r.curve_a});
  }
  std::stable_sort(e.begin(), e.end(), [](const entrant& x, const entrant& y) { return x.base < y.base; });
  const int64_t base0 = e[0].base, spread = e[394].base - base0;
  ASSERT_GT(spread, 0);
  const double k = (100 - 33) / static_cast<double>(spread);
  rand_seed(2024);
  // Step 20: one draw per entrant, strongest first.
  for (int pos = 0; pos < 400; ++pos) {
    entrant& x = e[pos];
    int64_t chance = 1;
    if (pos <= 394) chance = std::max<int64_t>(std::max<int64_t>(trunc64(100 - (x.base - base0) * k), 33), 1);
    if (rand_upto(99) < chance || x.base < 100) {
      x.flagged = true;
      const int64_t lowered = trunc64((curve(x.b, start[x.id].limit_offset) - x.a + 8145) / 4.5);
      x.growth_base = static_cast<int32_t>(std::min<int64_t>(x.growth_base, lowered));
    }
  }
  // Step 21: levelling from the weakest flagged entrant up.
  int64_t p = 0;
  for (const entrant& x : e)
    if (x.flagged) p = std::max<int64_t>(p, 1680 - x.growth_base);
  for (int pos = 399; pos >= 0; --pos)
    if (e[pos].flagged) e[pos].growth_base = static_cast<int32_t>(1680 - std::min<int64_t>(p++, 1500));
  // Step 22: the top entrants by the plain base power.
  std::stable_sort(e.begin(), e.end(), [](const entrant& x, const entrant& y) {
    return x.a - curve(x.b, 98470.0) < y.a - curve(y.b, 98470.0);
  });
  const int n = rand_upto(3) + 3;
  int near_limit = 0;
  for (int i = 0; i < n; ++i) {
    entrant& x = e[i];
    if (rand_upto(99) < 50) {
      x.curve_a = std::min(x.curve_a, static_cast<double>(curve(x.b, start[x.id].limit_offset) + 10 + rand_upto(10)) * 1e-9);
      ++near_limit;
    } else {
      x.growth_base = static_cast<int32_t>(1680 - std::min<int64_t>(1680 - x.growth_base + 300 - 50 * i, 1500));
    }
  }
  ASSERT_GT(near_limit, 0);
  ASSERT_LT(near_limit, n);  // the seed gives both kinds of top entrant

  int flagged = 0;
  for (const entrant& x : e) {
    const senshu_univ_rec& r = senshu_univ_table[x.id];
    EXPECT_EQ(limit_chance_flag[x.id], x.flagged ? 1 : 0) << x.id << " base " << x.base;
    EXPECT_EQ(r.growth_base, x.growth_base) << x.id << " base " << x.base;
    EXPECT_EQ(r.curve_a, x.curve_a) << x.id << " base " << x.base;
    flagged += x.flagged;
  }
  EXPECT_GT(flagged, 20);   // more than the certain ones below 100
  EXPECT_LT(flagged, 400);  // and not everybody
}

// The university lottery of the turnover replayed draw by draw: the weight of
// each university is its fame plus trunc((0.1 s + 1) M / 20), s its scouting
// effect and M the highest fame.
TEST_F(SchoolYear, EntrantLotteryWeightsReplay) {
  game_flags[GF_NOT_AFFILIATED] = 1;  // no exchanges after the draw
  std::memset(facility_table, 0, sizeof facility_table);
  facility_table[0].scout_kouka = 7;
  facility_table[0].owned[3] = facility_table[0].owned[4] = 1;
  facility_table[1].scout_kouka = 2;
  facility_table[1].owned[4] = 1;
  facility_table[1].owned[5] = 2;  // only 1 means owned
  for (int u = 0; u < UNIV_COUNT; ++u) univ_table[u].meisei = u == 0 ? 2003 : 10 * u;
  // By hand: M = 2003, M / 20 = 100.15.
  std::vector<int64_t> weight(UNIV_COUNT);
  for (int u = 0; u < UNIV_COUNT; ++u) weight[u] = 10 * u + 100;
  weight[0] = 2003 + 100;
  weight[3] = 30 + 170;  // 1.7 x 100.15 = 170.255
  weight[4] = 40 + 190;  // 1.9 x 100.15 = 190.285
  rand_seed(77);
  turnover_univ_entrants();
  std::vector<int> got;
  for (int k = 0; k < 400; ++k) got.push_back(senshu_univ_table[univ_sort_ids[k]].univ_id);
  for (int u = 0; u < UNIV_COUNT; ++u) EXPECT_EQ(recruit_univ_meisei[u], univ_table[u].meisei);
  // The same draws: each new place's initialisation in id order, then one
  // draw per entrant, fastest first.
  rand_seed(77);
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (senshu_univ_table[id].grade == 1) senshu_univ_init(id);
  EXPECT_EQ(got, qvtest::replay_capped_lottery(weight, 400, 10));
}

// Before the graduates leave: the recent lists drop them, and their stability
// is drawn anew (the first draws of the turnover, in id order) before the
// fastest of them enrol.
TEST_F(SchoolYear, GraduatesLeaveTheRecentListsAndDrawTheirStabilityAnew) {
  vacation_active = 1;
  game_month = 3;
  game_day = 25;
  int third = -1, second = -1;
  for (int h = 0; h < SENSHU_KOUKOU_COUNT && (third < 0 || second < 0); ++h) {
    if (senshu_koukou_table[h].grade == 3 && third < 0) third = h;
    if (senshu_koukou_table[h].grade == 2 && second < 0) second = h;
  }
  const int32_t lists[5] = {third, second, -1, third, second};
  std::copy(lists, lists + 5, train_together_recent);
  std::copy(lists, lists + 5, recruit_recent);
  for (senshu_koukou_rec& r : senshu_koukou_table)
    if (r.grade == 3) r.stability = 0;
  std::vector<int32_t> stability(SENSHU_KOUKOU_COUNT, 0);
  rand_seed(55);
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h)
    if (senshu_koukou_table[h].grade == 3) stability[h] = rand_upto(98) + 1;
  rand_seed(55);
  school_year_turnover();
  ASSERT_EQ(game_mode, MODE_PROCESS_TURN);
  const int32_t kept[5] = {-1, second, -1, -1, second};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(train_together_recent[k], kept[k]) << k;
    EXPECT_EQ(recruit_recent[k], kept[k]) << k;
  }
  int entrants = 0;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    if (senshu_univ_table[id].grade != 1) continue;
    const senshu_koukou_rec& era = senshu_univ_koukou_era_table[id];
    ASSERT_EQ(era.stability, stability[era.self_id]) << id;
    ++entrants;
  }
  EXPECT_EQ(entrants, 400);
}

TEST_F(SchoolYear, GraduatesOfThePlayersSchoolJoinHisUniversity) {
  vacation_active = 1;
  player_univ = 5;
  player_koukou = 12;
  // Three of the player's school's graduates are among the fastest.
  int made = 0;
  for (int id = 0; id < SENSHU_KOUKOU_COUNT && made < 3; ++id)
    if (senshu_koukou_table[id].grade == 3 && senshu_koukou_table[id].koukou_id == player_koukou) {
      senshu_koukou_table[id].best_5000 = 700.0 + made++;
    }
  ASSERT_EQ(made, 3);
  school_year_turnover();
  ASSERT_EQ(game_mode, MODE_PROCESS_TURN);
  int from_school = 0, at_player = 0;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    const senshu_univ_rec& r = senshu_univ_table[id];
    if (r.grade != 1) continue;
    if (r.univ_id == player_univ) ++at_player;
    if (senshu_univ_koukou_era_table[id].koukou_id == player_koukou) {
      ++from_school;
      EXPECT_EQ(r.univ_id, player_univ);
    }
  }
  EXPECT_EQ(from_school, 3);
  EXPECT_EQ(at_player, 10);

  // Not affiliated: nobody is moved.
  game_flags[GF_NOT_AFFILIATED] = 1;
  game_mode = MODE_PROCESS_TURN;
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id)
    if (senshu_koukou_table[id].grade == 3 && senshu_koukou_table[id].koukou_id == player_koukou)
      senshu_koukou_table[id].best_5000 = 700.0;
  rand_seed(99);
  school_year_turnover();
  ASSERT_EQ(game_mode, MODE_PROCESS_TURN);
  int elsewhere = 0;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
    if (senshu_univ_table[id].grade == 1 && senshu_univ_koukou_era_table[id].koukou_id == player_koukou &&
        senshu_univ_table[id].univ_id != player_univ)
      ++elsewhere;
  EXPECT_GT(elsewhere, 0);  // with 40 universities, 5 entrants all drawn to one is unlikely
}

TEST_F(SchoolYear, FameBump) {
  vacation_active = 1;
  struct row {
    int64_t last, now;
    int32_t school_before;
    int not_affiliated;
    int32_t school_after;
  } rows[] = {
      {1000, 1000, 500, 0, 500},                            // no growth: no bump
      {1000, 1001, 500, 0, 501},                            // 1..9 give 1
      {1000, 1009, 500, 0, 501},
      {1000, 1010, 500, 0, 502},                            // 10..19 give 2
      {1000, 900, 500, 0, 500},                             // a loss gives nothing
      {1000, 2000, 500, 1, 500},                            // not affiliated: nothing
      {0, 2147480000, 2147470000, 0, meisei_ceiling},       // clamped after the addition
  };
  for (const row& c : rows) {
    player_univ_meisei_last = static_cast<int32_t>(c.last);
    univ_table[player_univ].meisei = static_cast<int32_t>(c.now);
    koukou_table[player_koukou].meisei = c.school_before;
    game_flags[GF_NOT_AFFILIATED] = c.not_affiliated;
    EXPECT_TRUE(turnover_fame_bump());
    EXPECT_EQ(koukou_table[player_koukou].meisei, c.school_after) << c.last << " " << c.now;
    EXPECT_EQ(player_univ_meisei_last, c.now);
  }
}

TEST_F(SchoolYear, FameBumpMessageWaitsForEnter) {
  player_univ_meisei_last = 100;
  univ_table[player_univ].meisei = 125;
  koukou_table[player_koukou].meisei = 10;
  restart_script();
  kit_headless::wait_text("上昇しました(Hit Enter Key)");
  kit_headless::key(DIK_A);
  kit_headless::wait_pumps(3);
  kit_headless::key(DIK_RETURN);
  idle();
  EXPECT_TRUE(turnover_fame_bump());
  EXPECT_EQ(koukou_table[player_koukou].meisei, 13);
  EXPECT_TRUE(kit_headless::saw_text("東西00大学の名声が増えたので南北0000高校の名声が 3 上昇しました(Hit Enter Key)"));
}

// A failed check inside the turnover never quits unsaved: the page names the
// fault, the player is back at the MENU with the world and the date as they
// were, and the game can be saved.
TEST_F(SchoolYear, FailedChecksStopTheTurnoverAndGoBackToTheMenu) {
  struct failure_case {
    const char* name;
    void (*damage)(season_temp_folder&);
    const char* told;
  };
  static const failure_case kCases[] = {
      {"stray free university place",
       [](season_temp_folder&) { senshu_univ_table[500].grade = 0; }, "399人です(400人のはず)"},
      {"missing name part",
       [](season_temp_folder& f) {
         std::remove(f.file("data/name/name_ato.dat").c_str());
         char message[160];
         EXPECT_FALSE(read_name_parts(message, sizeof message));
       },
       "data/name/name_ato.datの読み込みに失敗"},
      // the saved parts of the logs the turnover rewrites cannot be kept (a
      // full disk): at the kept file's start, or at the parts themselves
      {"saved logs not kept",
       [](season_temp_folder&) {
         keep_a_saved_log();
         game_fs_set_fault_hook([](game_fs_op op, const std::string& path) {
           return op == GAME_FS_CREATE && path.find(HISTORY_KEPT_DAT) != std::string::npos;
         });
       },
       "save/history_kept.datの書き込みに失敗しました"},
      {"saved logs cut short",
       [](season_temp_folder&) {
         keep_a_saved_log();
         game_fs_set_fault_hook([](game_fs_op op, const std::string& path) {
           return op == GAME_FS_WRITE && path == game_path(HISTORY_KEPT_DAT);
         });
       },
       "save/history_kept.datの書き込みに失敗しました"},
  };
  for (const failure_case& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.damage(*folder);
    int univ_grades[5] = {};
    for (const senshu_univ_rec& r : senshu_univ_table) univ_grades[std::clamp(r.grade, 0, 4)]++;
    const int32_t tsuusan_before = next_tsuusan_id;
    const long long archive_before = size(R_DAT);
    const std::string log_before = read(kGraduateLog);
    vacation_active = 1;
    game_year = 2;
    game_month = 3;
    game_day = 25;
    static int saves;
    saves = 0;
    season_routines.save_game = [] {
      ++saves;
      return true;
    };
    restart_script();
    kit_headless::wait_text("MENUに戻ります");
    kit_headless::key(DIK_A);
    idle();
    game_mode = MODE_PROCESS_TURN;
    process_turn();
    game_fs_set_fault_hook(nullptr);
    EXPECT_EQ(game_mode, MODE_RUNNING);
    EXPECT_EQ(game_screen, SCREEN_MENU);
    EXPECT_EQ(vacation_active, 0);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(kit_headless::saw_text(c.told)) << page_dump();
    // Nothing changed: no one moved up, no new first-years, the date stands.
    int after[5] = {};
    for (const senshu_univ_rec& r : senshu_univ_table) after[std::clamp(r.grade, 0, 4)]++;
    for (int g = 0; g < 5; ++g) EXPECT_EQ(after[g], univ_grades[g]) << g;
    EXPECT_EQ(next_tsuusan_id, tsuusan_before);
    EXPECT_EQ(size(R_DAT), archive_before);
    EXPECT_EQ(read(kGraduateLog), log_before);
    EXPECT_EQ(game_month, 3);
    EXPECT_EQ(game_day, 25);
  }
  TearDown();
  SetUp();
  char message[160];
  EXPECT_TRUE(read_name_parts(message, sizeof message));
}

// A name part file of the right size but zero-filled is refused, naming it.
TEST_F(SchoolYear, ZeroFilledNamePartsAreRefused) {
  write("data/name/name_mae.dat", std::string(static_cast<size_t>(NAME_MAE_RECORDS) * NAME_PART_BYTES, '\0'));
  char message[160];
  EXPECT_FALSE(read_name_parts(message, sizeof message));
  EXPECT_FALSE(name_parts_ready());
  EXPECT_NE(std::string(message).find("data/name/name_mae.dat"), std::string::npos);
}

TEST_F(SchoolYear, UnwritableArchiveIsReportedOnceAndTheTurnoverGoesOn) {
  vacation_active = 1;
  std::filesystem::remove_all(folder->file("data/r"));
  // Place 0 frees up for the fastest graduate, whose log cannot be copied
  // there: a folder stands in the way.
  ASSERT_EQ(senshu_univ_table[0].grade, 4);
  const int fastest = expected_enrolled()[0];
  write(("data/tenki/n_s_koukou" + std::to_string(fastest) + ".dat").c_str(), log_bytes(fastest));
  std::filesystem::create_directories(folder->file("data/tenki/n_s_univ0.dat"));
  // on a holiday too, the page waits for a key
  restart_script();
  kit_headless::wait_text("の書き込みに失敗しました");
  kit_headless::key(DIK_A);
  idle();
  game_mode = MODE_PROCESS_TURN;
  school_year_turnover();
  EXPECT_EQ(game_mode, MODE_PROCESS_TURN) << page_dump() << kit_headless::guard_message();
  EXPECT_EQ(turnover_file_failures, 2);  // the archive and that one log, each once
  EXPECT_TRUE(kit_headless::saw_text("data/r/r.datの書き込みに失敗しました（失敗2件） Hit Any Key"));
  EXPECT_EQ(senshu_univ_koukou_era_table[0].self_id, fastest);
  int first_years = 0;
  for (const senshu_koukou_rec& r : senshu_koukou_table) first_years += r.grade == 1;
  EXPECT_EQ(first_years, 8705);
}

TEST_F(SchoolYear, ArchiveAppendFailingHalfWayLeavesWholeRecords) {
  write("data/r/r.dat", std::string(R_DAT_RECORD, 'x'));
  const long long before = size("data/r/r.dat");
  // the disk gives out half-way through the graduates
  game_fs_set_fault_hook([](game_fs_op op, const std::string& path) {
    return op == GAME_FS_WRITE && path.find("data/r/r.dat") != std::string::npos;
  });
  const bool ok = turnover_archive_graduates();
  game_fs_set_fault_hook(nullptr);
  EXPECT_FALSE(ok);
  EXPECT_EQ(size("data/r/r.dat"), before);
  ASSERT_TRUE(turnover_archive_graduates());
  EXPECT_EQ(size("data/r/r.dat") % static_cast<long long>(R_DAT_RECORD), 0);
  EXPECT_GT(size("data/r/r.dat"), before);
}

TEST_F(SchoolYear, SchoolDayTurnoverRunsBothRecruitingEvents) {
  vacation_active = 0;
  restart_script();
  kit_headless::wait_text("来月大学に入学する選手を獲得する最終チャンスが巡ってきました。");
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("まだ交渉回数が残っていますが本当にスカウトを終了してよろしいですか？");
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("来月高校に入学する選手を獲得する最終チャンスが巡ってきました。");
  kit_headless::key(DIK_RETURN);
  kit_headless::wait_text("まだ交渉回数が残っていますが本当にスカウトを終了してよろしいですか？");
  kit_headless::key(DIK_RETURN);
  idle();
  school_year_turnover();
  ASSERT_EQ(game_mode, MODE_PROCESS_TURN) << page_dump();
  EXPECT_EQ(recruit_sort_key, -1);  // the high-school event's own order
  // The graduates were shown on the university scale, the first-years are back on theirs.
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; id += 97)
    EXPECT_EQ(senshu_koukou_table[id].speed_rank, senshu_koukou_1500_rank(id));
  int per_univ[UNIV_COUNT] = {};
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.grade == 1) ++per_univ[r.univ_id];
  for (int u = 0; u < UNIV_COUNT; ++u) EXPECT_EQ(per_univ[u], 10);
}

TEST_F(SchoolYear, FirstYearNamesAreCutOnACharacterBoundary) {
  // A 10-byte family name, a space and a full-width given name would pass 12
  // bytes in the middle of a character.
  for (auto& part : name_parts.mae) cp932_copy(part, NAME_PART_BYTES, "ＡＢＣＤＥ");
  for (auto& part : name_parts.ato) cp932_copy(part, NAME_PART_BYTES, "ＧＨ");
  for (senshu_koukou_rec& r : senshu_koukou_table) std::memset(r.name, 'x', NAME_LEN);
  turnover_koukou_names();
  for (const senshu_koukou_rec& r : senshu_koukou_table) {
    if (r.grade != 1) {
      ASSERT_EQ(r.name[0], 'x');
      continue;
    }
    ASSERT_STREQ(r.name, "ＡＢＣＤＥ ");
    ASSERT_EQ(r.name[11], '\0');
  }
}
