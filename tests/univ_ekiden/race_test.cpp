// Whole races through the race routine: history files byte by byte, the
// chronicle lines, the invariants of the results, the refused inputs, the
// previous-edition loader and the golden results of each relay.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstddef>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "golden.h"
#include "kit/cp932.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "relay_test_util.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// Fixture for whole races. Each test starts the kit fresh and switches off the logs for every
// runner, so only the player's runners get log files. It also sets the mode back to running.
// dir.file maps a game-relative path to the path the test reads back.
class RelayFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    relay_kit_start();
    chronology_all_runners = 0;
    game_mode = MODE_RUNNING;  // an earlier test of the program may have quit
  }
  void TearDown() override { relay_kit_stop(); }

  // Builds the world, enters every university and runs the race routine on holiday.
  void run_race(const univ_relay_desc& d, uint64_t seed, bool build = true) {
    // Passing build = false keeps a world the test has already built and changed, such as the
    // second edition's advanced year or the full-form flag. Any ASSERT that fails inside this void
    // helper returns from run_race only, and the calling test goes on.
    if (build) build_relay_world(seed);
    ASSERT_TRUE(load_course_relay(d));
    place_all_entries(d);
    // The race runs on holiday. event_computed is cleared so that each test can tell whether the
    // routine got through its computation or skipped the race.
    vacation_active = 1;
    event_computed = 0;
    // The generator is reseeded right before the race routine. For a given seed, the race's draws
    // then start from the same point whatever building and entry placement consumed. The golden
    // results depend on this.
    rand_seed(static_cast<uint32_t>(seed));
    univ_ekiden_race(d);
  }
  std::string kako(const univ_relay_desc& d, const char* file) const {
    return dir.file(std::string("data/kako/") + d.stem + "/" + file);
  }
  relay_game_dir dir;
};

// Reads a T at a byte offset through memcpy, so unaligned fields can be read, such as the double
// at offset 17 of the winners list. Precondition: offset + sizeof(T) must lie within bytes.
template <class T>
T at(const std::vector<char>& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// Reads a file as an array of fixed-size chronicle records. Integer division drops any trailing
// partial record. An empty file gives an empty vector, and the memcpy is skipped in that case.
std::vector<nenpyou_line> read_lines(const std::string& path) {
  std::vector<char> b = read_file(path);
  std::vector<nenpyou_line> lines(b.size() / sizeof(nenpyou_line));
  if (!lines.empty()) std::memcpy(lines.data(), b.data(), lines.size() * sizeof(nenpyou_line));
  return lines;
}

// The game's texts are CP932. Comparing their UTF-8 forms lets gtest print readable strings when a
// line differs.
std::string utf8(const char* cp932) { return cp932_to_utf8(cp932); }

// The runner entered on stage s whose place slot is 0, that is, the stage winner. The scan runs in
// id order and returns the first match, or -1 if nobody won the stage.
int winner_of_stage(const univ_relay_desc& d, int s) {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    if (relay_entry(senshu_univ_table[i], d.kind) == s && *relay_place_slot(senshu_univ_table[i], d.kind) == 0) return i;
  return -1;
}

// Results that must hold after any race.
void check_invariants(const univ_relay_desc& d) {
  // places follow the totals; universities not in the race have no place
  std::vector<std::pair<double, int>> ran;
  // For each university, a non-entrant must keep the empty history slot: place -1 and total
  // 360001.0. An entrant's row times must all be finite and positive, and they must add up to its
  // race total.
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& t = univ_table[u];
    const race_place_history_entry& h = t.race_place_history[d.kind];
    // The member pointer d.flag selects the university's entry field for this relay, for example
    // in_ekiden10, which test 830 reads for relay_ekiden10.
    if (t.*d.flag != 1) {
      EXPECT_EQ(h.place[0], -1) << u;
      EXPECT_EQ(h.total[0], 360001.0) << u;
      continue;
    }
    ran.push_back({t.race_total, u});
    double sum = 0;
    for (int k = 0; k < race_stage_count; ++k)
      for (int r = 0; r < course_rows[k]; ++r) {
        const double rt = t.row_times[k][r];
        ASSERT_TRUE(std::isfinite(rt) && rt > 0) << u << " " << k << " " << r;
        sum += rt;
      }
    // The tolerance is relative. A total of 40000 s allows a difference of 0.04 s between the
    // summed rows and the stored total.
    EXPECT_NEAR(sum, t.race_total, 1e-6 * t.race_total);
  }
  // The pairs hold (total, id), so ties sort by id. The expected places therefore put the lower id
  // first when two universities have equal totals.
  std::stable_sort(ran.begin(), ran.end());
  // place[0] is the newest edition's place and is 0-based: the winner has 0.
  for (size_t p = 0; p < ran.size(); ++p) EXPECT_EQ(univ_table[ran[p].second].race_place_history[d.kind].place[0], int(p));
  // stage places follow the stage times, one runner a stage per university
  for (int k = 0; k < race_stage_count; ++k) {
    std::vector<std::pair<double, int>> st;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
      if (relay_entry(senshu_univ_table[i], d.kind) == k) st.push_back({*relay_time_slot(senshu_univ_table[i], d.kind), i});
    // Each stage must have exactly as many entered runners as there are universities that ran, so
    // no stage is left short and none has extras.
    EXPECT_EQ(int(st.size()), int(ran.size())) << k;
    std::stable_sort(st.begin(), st.end());
    for (size_t p = 0; p < st.size(); ++p) EXPECT_EQ(*relay_place_slot(senshu_univ_table[st[p].second], d.kind), int(p));
    // the stage record and its flag agree
    const rekidai_univ_stage_top10_entry& top = rekidai_univ_stage_top10[d.kind];
    // The stage-record flag must be set exactly when the top of the all-time list is this year's
    // and equals the stage winner's time truncated to whole seconds (3725.9 s becomes 3725).
    const bool fell = top.year[k][0] == game_year && top.time[k][0] == trunc_i32(st[0].first);
    EXPECT_EQ(kukan_shin_flags[k], fell ? 1 : 0) << k;
    // The all-time list stays sorted from fastest to slowest over all ten entries.
    for (int j = 0; j + 1 < 10; ++j) EXPECT_LE(top.time[k][j], top.time[k][j + 1]);
  }
  // seeds only for universities that ran, in the seeded places
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& t = univ_table[u];
    const int p = t.race_place_history[d.kind].place[0];
    // Places are 0-based. With seed_places 10, places 0 through 9 earn a seed and place 10 does
    // not.
    const int seeded = (p >= 0 && p < d.seed_places) ? 1 : 0;
    if (d.kind == URACE_EKIDEN11) {
      EXPECT_EQ(t.seed_ekiden11, seeded) << u;
    }
    // Besides its own seed, this relay's result sets in_ekiden10. Seeded universities are thus the
    // ones entered in that relay.
    if (d.kind == URACE_EKIDEN01) {
      EXPECT_EQ(t.seed_ekiden01, seeded) << u;
      EXPECT_EQ(t.in_ekiden10, seeded) << u;
      // The target place has three rules. The winner keeps 0. A university placed 11th or lower,
      // or one that did not run, gets 9. Any other university gets one to five places better than
      // this year's, clipped at 0. For example, p = 3 allows 0..2 and p = 8 allows 3..7.
      if (p == 0) {
        EXPECT_EQ(t.target_place, 0);
      }
      if (p >= 10 || p < 0) {
        EXPECT_EQ(t.target_place, 9);
      }
      if (p >= 1 && p < 10) {  // one to five places better than this year's, at least 1位
        EXPECT_GE(t.target_place, std::max(0, p - 5)) << u;
        EXPECT_LE(t.target_place, p - 1) << u;
      }
    }
  }
}

// Each relay runs once on a fresh world and its files are read back against the live tables. The
// expected last.dat sizes are for the compact form.
TEST_F(RelayFiles, EachRelayWritesItsFilesByteForByte) {
  struct relay_case {
    const univ_relay_desc* d;
    long long last_size;
  } cases[] = {{&relay_ekiden10, 5562900}, {&relay_ekiden11, 8791860}, {&relay_ekiden01, 13097140}};
  for (const relay_case& c : cases) {
    const univ_relay_desc& d = *c.d;
    SCOPED_TRACE(d.stem);
    // The seed differs by relay through its race code, so the three races do not share draws.
    run_race(d, 100 + d.race_code);
    ASSERT_NE(game_mode, MODE_QUIT);
    EXPECT_EQ(event_computed, 1);
    check_invariants(d);

    // ---- last.dat ----
    std::vector<char> last = read_file(kako(d, "last.dat"));
    ASSERT_EQ((long long)last.size(), c.last_size);
    // The size formula the game uses for the compact form must give the size the file actually
    // has.
    EXPECT_EQ(last_dat_size(d.compact_runners), c.last_size);
    // Header layout as read here: year at 0, stage count at 4, elevations from 8, row counts at
    // 48008, weather at 48088, wind at 48092. Runner records start at 48096.
    EXPECT_EQ(at<int32_t>(last, 0), game_year);
    EXPECT_EQ(at<int32_t>(last, 4), race_stage_count);
    EXPECT_EQ(std::memcmp(last.data() + 8, course_elevation, sizeof course_elevation), 0);
    EXPECT_EQ(std::memcmp(last.data() + 48008, course_rows, sizeof course_rows), 0);
    EXPECT_EQ(at<int32_t>(last, 48088), weather_class);
    EXPECT_EQ(at<int32_t>(last, 48092), wind_class);
    // In the compact form, entered runners are packed in id order. slot counts them, so the n-th
    // entrant by id sits in record n.
    int slot = 0;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      const senshu_univ_rec& s = senshu_univ_table[i];
      if (relay_entry(s, d.kind) == NOT_RUN) continue;
      const size_t off = 48096 + size_t(slot) * sizeof(senshu_univ_rec);
      ASSERT_LT(slot, d.compact_runners);
      EXPECT_EQ(at<int32_t>(last, off + offsetof(senshu_univ_rec, tsuusan_id)), s.tsuusan_id);
      // written before the race's fatigue was added
      EXPECT_EQ(at<int32_t>(last, off + offsetof(senshu_univ_rec, fatigue)), s.fatigue - d.fatigue_added);
      const size_t hist = off + offsetof(senshu_univ_rec, race_history) + d.kind * sizeof(univ_race_history_entry);
      // Within this relay's history entry, the double at 16 + 8 × (grade − 1) must hold this
      // race's stage time. A 3rd-year's time is read at 32.
      EXPECT_EQ(at<double>(last, hist + 16 + 8 * (s.grade - 1)), *relay_time_slot(const_cast<senshu_univ_rec&>(s), d.kind));
      ++slot;
    }
    // Every compact slot is filled, so the count of entrants equals the relay's compact_runners.
    EXPECT_EQ(slot, d.compact_runners);
    // University records follow directly after the compact runner records, one per university in
    // id order.
    const size_t univ_off = 48096 + size_t(d.compact_runners) * sizeof(senshu_univ_rec);
    for (int u = 0; u < UNIV_COUNT; ++u) {
      const size_t off = univ_off + size_t(u) * sizeof(univ_rec);
      EXPECT_EQ(std::memcmp(last.data() + off + offsetof(univ_rec, name), univ_table[u].name, NAME_LEN), 0);
      // Each relay kind's place history takes 1200 bytes inside a university record. Its first int
      // is the newest place.
      EXPECT_EQ(at<int32_t>(last, off + offsetof(univ_rec, race_place_history) + d.kind * 1200),
                univ_table[u].race_place_history[d.kind].place[0]);
    }
    // In a first edition every record falls. The int 84 bytes from the end is the meet-record
    // flag, and the last 80 bytes hold 20 stage flags, set only for stages that were run.
    EXPECT_EQ(at<int32_t>(last, c.last_size - 84), 1);  // first edition: the meet record falls
    for (int k = 0; k < 20; ++k) EXPECT_EQ(at<int32_t>(last, c.last_size - 80 + 4 * k), k < race_stage_count ? 1 : 0);

    // ---- the previous-edition tables hold this race, compact ----
    EXPECT_EQ(last_race_year, game_year);
    // After the race, the previous-edition tables hold this race. The record just past the
    // entrants is blank: grade 0 and entry -1.
    EXPECT_EQ(last_senshu_univ_table[0].tsuusan_id, at<int32_t>(last, 48096));
    EXPECT_EQ(last_senshu_univ_table[d.compact_runners].grade, 0);
    EXPECT_EQ(last_senshu_univ_table[d.compact_runners].race_history[d.kind].stage_or_entry[0], -1);

    // ---- time-loss files ----
    std::vector<char> ek = read_file(kako(d, "eikyou.dat"));
    // eikyou.dat is a raw dump of the whole time-loss table, so it must equal the table byte for
    // byte.
    ASSERT_EQ(ek.size(), 4805160u);
    EXPECT_EQ(std::memcmp(ek.data(), eikyou_table, ek.size()), 0);
    std::vector<char> ek2 = read_file(kako(d, "eikyou2.dat"));
    ASSERT_EQ(ek2.size(), 1253520u);
    EXPECT_EQ(std::memcmp(ek2.data(), eikyou2_table, ek2.size()), 0);
    int w0 = winner_of_stage(d, 0);
    ASSERT_GE(w0, 0);
    // Records have a 184-byte stride and are indexed by runner id. The first stage's winner must
    // have his own id, stage 0 and his stage time.
    const eikyou_rec& e = *reinterpret_cast<const eikyou_rec*>(ek.data() + size_t(w0) * 184);
    EXPECT_EQ(e.runner, w0);
    EXPECT_EQ(e.kukan, 0);
    EXPECT_DOUBLE_EQ(e.run_time, *relay_time_slot(senshu_univ_table[w0], d.kind));
    // A record at this index belongs to no runner and must keep -1 as both runner and stage.
    const eikyou_rec& idle = *reinterpret_cast<const eikyou_rec*>(ek.data() + 26114 * 184);
    EXPECT_EQ(idle.runner, -1);
    EXPECT_EQ(idle.kukan, -1);

    // ---- comparison records: the file has this race's records, the start copy had none ----
    std::vector<char> hk = read_file(kako(d, "hikakukiroku.dat"));
    std::vector<char> hk_last = read_file(kako(d, "hikakukiroku_last.dat"));
    ASSERT_EQ(hk.size(), 96697u);
    ASSERT_EQ(hk_last.size(), 96697u);
    // The start copy is taken before the race. Its first stage-record year at 48000 is 0, and the
    // live table has been put back to that copy after the files were written.
    EXPECT_EQ(at<int32_t>(hk_last, 48000), 0);
    EXPECT_EQ(std::memcmp(&hikakukiroku, hk_last.data(), 96697), 0) << "the live copy is the start copy again";
    // Layout as read for stage k: the year at 48000 + 4k, then 13-byte names of the holder from
    // 48080 and of his university from 48340, and the grade at 48600 + 4k. The record's row times
    // are 2400 bytes a stage from 0, which must equal the winner's row times for his grade.
    for (int k = 0; k < race_stage_count; ++k) {
      const int w = winner_of_stage(d, k);
      const senshu_univ_rec& s = senshu_univ_table[w];
      EXPECT_EQ(at<int32_t>(hk, 48000 + 4 * k), game_year);
      EXPECT_EQ(std::memcmp(hk.data() + 48080 + 13 * k, s.name, NAME_LEN), 0);
      EXPECT_EQ(std::memcmp(hk.data() + 48340 + 13 * k, univ_table[s.univ_id].name, NAME_LEN), 0);
      EXPECT_EQ(at<int32_t>(hk, 48600 + 4 * k), s.grade);
      EXPECT_EQ(std::memcmp(hk.data() + 2400 * k, s.stage_times[s.grade - 1], 8 * course_rows[k]), 0);
    }
    // W is the overall winner. His last-stage row times sit at 48680 + 2400 per earlier stage, the
    // meet-record year at 96680 and his university's name at 96684.
    const univ_rec& W = univ_table[univ_finish_order[0]];
    EXPECT_EQ(at<int32_t>(hk, 96680), game_year);
    EXPECT_EQ(std::memcmp(hk.data() + 96684, W.name, NAME_LEN), 0);
    EXPECT_EQ(std::memcmp(hk.data() + 48680 + 2400 * (race_stage_count - 1), W.row_times[race_stage_count - 1],
                          8 * course_rows[race_stage_count - 1]),
              0);

    // ---- winners list ----
    std::vector<char> win = read_file(kako(d, "rekidaiyuushou.dat"));
    // Each edition adds 25 bytes to the winners list: the year, the name from 4, and the total as
    // a double at offset 17. Test 778 sees 50 after a second edition.
    ASSERT_EQ(win.size(), 25u);
    EXPECT_EQ(at<int32_t>(win, 0), game_year);
    EXPECT_EQ(std::memcmp(win.data() + 4, W.name, NAME_LEN), 0);
    EXPECT_EQ(at<double>(win, 17), W.race_place_history[d.kind].total[0]);

    // ---- chronicle lines ----
    std::vector<nenpyou_line> ek_lines = read_lines(dir.file("data/kako/nenpyou_ekiden.dat"));
    // The chronicle is made of whole 113-byte lines. The race's block is the last 2 + teams +
    // stages lines: a heading, one line per team, one line per stage and a closing line tagged -2.
    ASSERT_EQ(file_size(dir.file("data/kako/nenpyou_ekiden.dat")) % 113, 0);
    ASSERT_GE(ek_lines.size(), size_t(2 + d.teams + race_stage_count));
    const nenpyou_line* first = &ek_lines[ek_lines.size() - (2 + d.teams + race_stage_count)];
    char heading[101];
    std::snprintf(heading, sizeof heading, d.heading, weather_names[weather_class], wind_names[wind_class]);
    EXPECT_EQ(int32_t(first[0].tag), game_year);
    EXPECT_EQ(int32_t(first[0].month), game_month);
    EXPECT_STREQ(first[0].text, heading);
    const int32_t wt = trunc_i32(W.race_total);
    char line1[101];
    // As a first edition, the winner's line carries the meet-record mark. The second team's line
    // must not carry it.
    std::snprintf(line1, sizeof line1, "総合%2d位 %s大学 %d時間%02d分%02d秒 ※大会新", 1, W.name, wt / 3600,
                  (wt % 3600) / 60, wt % 60);
    EXPECT_EQ(int32_t(first[1].tag), -1);
    EXPECT_EQ(utf8(first[1].text), utf8(line1));
    EXPECT_EQ(std::string(first[2].text).find("※大会新"), std::string::npos);
    // The first stage line comes right after the team lines. It names the stage-1 winner and
    // carries the stage-record mark.
    const nenpyou_line& stage1 = first[1 + d.teams];
    EXPECT_NE(std::string(stage1.text).find(" 1区区間賞 "), std::string::npos) << utf8(stage1.text);
    EXPECT_NE(std::string(stage1.text).find("※区間新"), std::string::npos);
    EXPECT_EQ(int32_t(first[1 + d.teams + race_stage_count].tag), -2);

    // coach career of the player's university (he runs every relay here)
    std::vector<nenpyou_line> career = read_lines(dir.file("data/kantokukeireki.dat"));
    // The player's career block has a heading, the total line, two half lines for relays with
    // half_lines, one line per stage and a closing line. That gives 3 + extra + stages lines.
    const int extra = d.half_lines ? 2 : 0;
    const size_t entry = 3 + extra + race_stage_count;
    ASSERT_GE(career.size(), entry);
    const nenpyou_line* ce = &career[career.size() - entry];
    EXPECT_STREQ(ce[0].text, heading);
    EXPECT_NE(std::string(ce[1].text).find("総合"), std::string::npos);
    if (d.half_lines) {
      EXPECT_EQ(std::string(ce[2].text).rfind("前半区間 ", 0), 0u) << utf8(ce[2].text);
    }
    EXPECT_EQ(std::string(ce[2 + extra].text).rfind("1区 通過順位 ", 0), 0u) << utf8(ce[2 + extra].text);
    EXPECT_EQ(int32_t(ce[entry - 1].tag), -2);
    {
      // the player's place over stages first..last among the 40 (no-time start for those not in the race)
      auto place_over = [&](int first_stage, int last_stage, double* sum) {
        std::vector<std::pair<double, int>> sums;
        for (int u = 0; u < UNIV_COUNT; ++u) {
          double s = univ_table[u].*d.flag == 1 ? 0.0 : 360001.0;
          for (int k = first_stage; k <= last_stage; ++k)
            for (int r = 0; r < course_rows[k]; ++r) s += univ_table[u].row_times[k][r];
          sums.push_back({s, u});
        }
        std::stable_sort(sums.begin(), sums.end());
        for (int p = 0; p < UNIV_COUNT; ++p)
          if (sums[p].second == player_univ) {
            *sum = sums[p].first;
            return p;
          }
        return -1;
      };
      char want[101];
      double sum = 0;
      const int team_place = univ_table[player_univ].race_place_history[d.kind].place[0];
      const int32_t tt = trunc_i32(univ_table[player_univ].race_place_history[d.kind].total[0]);
      // Hours, minutes and seconds come from the truncated total. For example, 39725 s prints as
      // 11時間02分05秒.
      std::snprintf(want, sizeof want, "総合%d位 %s大学 %d時間%02d分%02d秒", team_place + 1, univ_table[player_univ].name,
                    tt / 3600, (tt % 3600) / 60, tt % 60);
      EXPECT_EQ(utf8(ce[1].text), utf8(want));
      if (d.half_lines) {
        const char* fmt[2] = {"前半区間 %d位  %d時間%02d分%02d秒", "後半区間 %d位  %d時間%02d分%02d秒"};
        for (int h = 0; h < 2; ++h) {
          // The halves are stages 0..4 and 5..9, each ranked as if only those stages had been run.
          const int q = place_over(5 * h, 5 * h + 4, &sum);
          const int32_t hs = trunc_i32(sum);
          std::snprintf(want, sizeof want, fmt[h], q + 1, hs / 3600, (hs % 3600) / 60, hs % 60);
          EXPECT_EQ(utf8(ce[2 + h].text), utf8(want));
        }
      }
      for (int k = 0; k < race_stage_count; ++k) {
        // The player's runner on stage k is the first id of his university entered there. His line
        // gives the passing place over stages 0..k, the stage place, his name and grade, and his
        // time in minutes and seconds.
        int runner = -1;
        for (int i = 0; i < SENSHU_UNIV_COUNT && runner < 0; ++i)
          if (senshu_univ_table[i].univ_id == player_univ && relay_entry(senshu_univ_table[i], d.kind) == k) runner = i;
        ASSERT_GE(runner, 0);
        senshu_univ_rec& s = senshu_univ_table[runner];
        const int32_t st = trunc_i32(*relay_time_slot(s, d.kind));
        std::snprintf(want, sizeof want, "%d区 通過順位 %d位  個人区間 %d位  %s(%d) %d分%02d秒", k + 1,
                      place_over(0, k, &sum) + 1, *relay_place_slot(s, d.kind) + 1, s.name, s.grade, st / 60, st % 60);
        EXPECT_EQ(utf8(ce[2 + extra + k].text), utf8(want)) << k;
        EXPECT_EQ(int32_t(ce[2 + extra + k].tag), -1);
        // his own log line
        std::vector<nenpyou_line> rl = read_lines(dir.file("data/tenki/n_s_univ" + std::to_string(runner) + ".dat"));
        ASSERT_GE(rl.size(), 4u);
        std::snprintf(want, sizeof want, d.runner_line, k + 1, *relay_place_slot(s, d.kind) + 1, st / 60, st % 60,
                      weather_names[weather_class], wind_names[wind_class], team_place + 1);
        EXPECT_EQ(utf8(rl[rl.size() - 3].text), utf8(want)) << k;
        EXPECT_EQ(int32_t(rl[rl.size() - 3].month), game_month);
        EXPECT_EQ(int32_t(rl[rl.size() - 3].day), game_day);
      }
    }
    // a university that did not run
    for (int u = 0; u < UNIV_COUNT; ++u) {
      if (univ_table[u].*d.flag == 1) continue;
      char path[64];
      std::snprintf(path, sizeof path, "data/kako/nenpyou_univ%d.dat", u);
      std::vector<nenpyou_line> ul = read_lines(dir.file(path));
      ASSERT_GE(ul.size(), 3u);
      char no[101];
      std::snprintf(no, sizeof no, "%s大学は出場できず", univ_table[u].name);
      EXPECT_STREQ(ul[ul.size() - 2].text, no);
      break;
    }
    // runner logs: only the player's runners (the setting is off)
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      if (relay_entry(senshu_univ_table[i], d.kind) == NOT_RUN) continue;
      char path[64];
      std::snprintf(path, sizeof path, "data/tenki/n_s_univ%d.dat", i);
      if (senshu_univ_table[i].univ_id == player_univ) {
        std::vector<nenpyou_line> rl = read_lines(dir.file(path));
        ASSERT_GE(rl.size(), 4u);
        const nenpyou_line* l = &rl[rl.size() - 4];
        EXPECT_EQ(int32_t(l[0].tag), -1);
        EXPECT_EQ(std::strlen(l[0].text), 86u);
        EXPECT_EQ(int32_t(l[3].tag), -2);
        EXPECT_NE(std::string(l[1].text).find("チームは"), std::string::npos);
      } else {
        EXPECT_FALSE(fs::exists(dir.file(path))) << path;
      }
    }
  }
}

// The relay is run twice on the same world. A repeated call within the same turn must leave the
// chronicle and the winners list as they were. The next year's race then appends to both, and its
// start copy must be the first race's records.
TEST_F(RelayFiles, ASecondEditionAppendsAndComparesWithTheFirst) {
  const univ_relay_desc& d = relay_ekiden10;
  run_race(d, 7);
  std::vector<char> first_records = read_file(kako(d, "hikakukiroku.dat"));
  const long long chronicle = file_size(dir.file("data/kako/nenpyou_ekiden.dat"));

  // the same call again in the same turn touches nothing
  auto runners_before = read_file(kako(d, "last.dat"));
  univ_ekiden_race(d);
  EXPECT_EQ(file_size(dir.file("data/kako/nenpyou_ekiden.dat")), chronicle);
  EXPECT_EQ(file_size(kako(d, "rekidaiyuushou.dat")), 25);

  game_year += 1;
  // The world is not rebuilt, so the first edition's results stay as the previous edition.
  run_race(d, 8, false);
  EXPECT_EQ(file_size(kako(d, "rekidaiyuushou.dat")), 50);
  EXPECT_EQ(read_file(kako(d, "hikakukiroku_last.dat")), first_records);
  EXPECT_GT(file_size(dir.file("data/kako/nenpyou_ekiden.dat")), chronicle);
  check_invariants(d);
}

// With the compact flag off, the file holds every runner's record at his id. The size matches
// last_dat_size for all runners, and the loaded table lines up by id.
TEST_F(RelayFiles, FullFormHoldsEveryRunnerAtHisId) {
  const univ_relay_desc& d = relay_ekiden10;
  // The world is built here with the same seed so that the flag cleared after building is not
  // overwritten by run_race.
  build_relay_world(9);
  game_flags[GF_COMPACT_LAST_DAT] = 0;
  run_race(d, 9, false);
  ASSERT_EQ(file_size(kako(d, "last.dat")), 88439540);
  EXPECT_EQ(last_dat_size(SENSHU_UNIV_COUNT), 88439540);
  for (int i : {0, 777, 1599}) {
    EXPECT_EQ(last_senshu_univ_table[i].tsuusan_id, senshu_univ_table[i].tsuusan_id);
    EXPECT_EQ(relay_entry(last_senshu_univ_table[i], d.kind), relay_entry(senshu_univ_table[i], d.kind));
  }
}

// A race whose input fails at the start is reported and skipped: nothing is
// written and the program goes on.
TEST_F(RelayFiles, MissingFameTableSkipsTheRaceBeforeAnythingIsWritten) {
  const univ_relay_desc& d = relay_ekiden11;
  // With the history directory removed, any file the skipped race wrote would exist afterwards.
  fs::remove_all(dir.file("data/kako"));  // so that any file written shows
  fs::remove(dir.file("data/meisei/ekiden11.txt"));
  game_mode = MODE_RUNNING;
  qvtest::answer_with_a_key("data/meisei/ekiden11.txtの読み込みに失敗");
  run_race(d, 12);
  // A failed input is reported without quitting, and event_computed stays 0.
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(event_computed, 0);
  EXPECT_TRUE(kit_headless::saw_text("data/meisei/ekiden11.txtの読み込みに失敗"));
  EXPECT_FALSE(fs::exists(kako(d, "last.dat")));
  EXPECT_FALSE(fs::exists(kako(d, "hikakukiroku_last.dat")));
  EXPECT_FALSE(fs::exists(dir.file("data/kako/nenpyou_ekiden.dat")));
  EXPECT_FALSE(fs::exists(dir.file("data/kantokukeireki.dat")));
  // The mode is set back for the tests that follow in the same program.
  game_mode = MODE_RUNNING;
}

TEST_F(RelayFiles, IncompleteEntriesAreRefusedAtTheStartAndTheRaceSkipped) {
  fs::remove_all(dir.file("data/kako"));  // so that any file written shows
  const univ_relay_desc& d = relay_ekiden10;
  build_relay_world(13);
  ASSERT_TRUE(load_course_relay(d));
  place_all_entries(d);
  // one university loses its stage-3 runner
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    if (univ_table[senshu_univ_table[i].univ_id].in_ekiden10 == 1 && relay_entry(senshu_univ_table[i], d.kind) == 2) {
      relay_set_entry(senshu_univ_table[i], d.kind, NOT_RUN);
      break;
    }
  vacation_active = 1;
  game_mode = MODE_RUNNING;
  qvtest::answer_with_a_key("3区の選手が0名");
  univ_ekiden_race(d);
  EXPECT_EQ(game_mode, MODE_RUNNING);
  EXPECT_EQ(event_computed, 0);
  // The start copy is missing too, so the refusal happens before the race's first write.
  EXPECT_FALSE(fs::exists(kako(d, "hikakukiroku_last.dat")));
  bool named = false;
  for (const auto& f : kit_headless::frames())
    for (const auto& t : f.texts)
      if (t.text.find("3区の選手が0名") != std::string::npos) named = true;
  EXPECT_TRUE(named);
  game_mode = MODE_RUNNING;
}

TEST_F(RelayFiles, AFailedWriteIsReportedOnce) {
  const univ_relay_desc& d = relay_ekiden10;
  // Directories in place of these three files make their writes fail. Exactly one failure page
  // must appear, naming eikyou.dat.
  fs::create_directories(kako(d, "eikyou.dat"));
  fs::create_directories(kako(d, "rekidaiyuushou.dat"));
  fs::create_directories(kako(d, "last.dat"));
  kit_headless::reset();
  for (int i = 0; i < 400; ++i) kit_headless::key(DIK_SPACE);  // ends the message page
  run_race(d, 14);
  int pages = 0;
  for (const auto& f : kit_headless::frames())
    for (const auto& t : f.texts)
      if (t.text.find("書き込みに失敗") != std::string::npos) {
        ++pages;
        EXPECT_NE(t.text.find("eikyou.dat"), std::string::npos) << t.utf8();
      }
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(event_computed, 1);
  EXPECT_NE(game_mode, MODE_QUIT);  // no second report from the previous-edition loader
  EXPECT_FALSE(kit_headless::saw_text("last.datの読み込みに失敗"));
  // the passing lines still come from this race
  std::vector<nenpyou_line> career = read_lines(dir.file("data/kantokukeireki.dat"));
  ASSERT_GE(career.size(), 9u);
  EXPECT_EQ(std::string(career[2].text).rfind("1区 通過順位 ", 0), 0u) << cp932_to_utf8(career[2].text);
  EXPECT_EQ(file_size(kako(d, "eikyou2.dat")), 1253520);  // the others are still written
}

TEST_F(RelayFiles, AStartCopyThatCouldNotBeKeptIsNotReplacedByAnOldFile) {
  const univ_relay_desc& d = relay_ekiden10;
  // An earlier race's start copy, marked by year 777, is kept first. A directory at the temporary
  // path then stops this race from writing its own copy.
  fs::create_directories(kako(d, ""));
  hikakukiroku_reset();
  hikakukiroku.meet_record_year = 777;  // the copy an earlier race kept
  ASSERT_TRUE(hikakukiroku_keep(d));
  fs::create_directories(kako(d, "hikakukiroku_last.dat.tmp"));  // this race's copy cannot be written
  kit_headless::reset();
  for (int i = 0; i < 400; ++i) kit_headless::key(DIK_SPACE);  // ends the message page
  run_race(d, 18);
  EXPECT_EQ(event_computed, 1);
  EXPECT_TRUE(kit_headless::saw_text("hikakukiroku_last.datの書き込みに失敗"));
  // the live copy holds the records as they stood at this race's start: none
  EXPECT_EQ(hikakukiroku.meet_record_year, 0);
  EXPECT_EQ(hikakukiroku.stage_record_years[0], 0);
}

TEST_F(RelayFiles, EscapeEndsTheHolidayAndTheLiveViewFollows) {
  kit_headless::reset();
  kit_headless::record_frames(4000);
  // Escape is held while the stages are computed. It ends the holiday and the live view opens
  // instead.
  kit_headless::key_down(DIK_ESCAPE);  // held while the first stages are computed
  kit_headless::wait_text("ルンルン休暇を中断して復帰しました！");
  kit_headless::key_up(DIK_ESCAPE);
  kit_headless::key(DIK_SPACE);
  script_end_event();
  run_race(relay_ekiden10, 15);
  EXPECT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(vacation_active, 0);
  EXPECT_EQ(event_computed, 1);
  EXPECT_NE(game_mode, MODE_QUIT);
  // the live view follows, paused at the start
  const kit_headless::Frame* view = nullptr;
  for (const auto& f : kit_headless::frames())
    if (f.has("イベント終了＞＞")) view = &f;
  ASSERT_NE(view, nullptr);
  // The last frame showing the end button is the view paused at the start, with zero elapsed time.
  EXPECT_TRUE(view->has("SPACEキーでスタート")) << view->dump();
  EXPECT_TRUE(view->has("経過時間：00時間00分00秒"));
  // the holiday lines were drawn only while it lasted
  int holiday_pages = 0;
  for (const auto& f : kit_headless::frames())
    if (f.has("ルンルン休暇中(ESCキーで中断)")) ++holiday_pages;
  EXPECT_GE(holiday_pages, 1);
  // Holiday pages must stop once Escape is seen, so there are fewer of them than stages.
  EXPECT_LT(holiday_pages, race_stage_count);
}

TEST_F(RelayFiles, EscapeDuringTheRunnerLogsEndsTheHolidayOnTheNewsScreen) {
  // With logs for every runner switched on, the slow log-writing page appears, and Escape is
  // pressed during it.
  chronology_all_runners = 1;
  game_screen = SCREEN_MENU;
  kit_headless::reset();
  kit_headless::record_frames(400);
  kit_headless::wait_text("選手用年表に書き込み中…超絶時間がかかりますm(__)m 0");
  kit_headless::key_down(DIK_ESCAPE);
  kit_headless::wait_text("ルンルン休暇を中断して復帰しました！");
  kit_headless::key_up(DIK_ESCAPE);
  kit_headless::key(DIK_SPACE);
  script_end_event();
  run_race(relay_ekiden01, 17);
  EXPECT_FALSE(kit_headless::guard_tripped()) << kit_headless::guard_message();
  EXPECT_EQ(vacation_active, 0);
  EXPECT_EQ(game_screen, SCREEN_NEWS);
  EXPECT_EQ(event_computed, 1);
  // every runner's log is still written
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i)
    if (relay_entry(senshu_univ_table[i], URACE_EKIDEN01) != NOT_RUN) {
      // Every entrant's log is still complete after the holiday ends: four 113-byte lines.
      EXPECT_EQ(file_size(dir.file("data/tenki/n_s_univ" + std::to_string(i) + ".dat")), 4 * 113) << i;
    }
  chronology_all_runners = 0;
}

// The compact file has a fixed record count. When fewer runners are entered, the records after
// them must be written as zero bytes.
TEST_F(RelayFiles, CompactFileKeepsItsSizeWhenFewerRunnersAreEntered) {
  const univ_relay_desc& d = relay_ekiden10;
  build_relay_world(16);
  ASSERT_TRUE(load_course_relay(d));
  place_all_entries(d);
  // one university fewer: 54 runners entered for 60 records
  int dropped = -1;
  for (int u = 0; u < UNIV_COUNT && dropped < 0; ++u)
    if (univ_table[u].in_ekiden10 == 1 && u != player_univ) dropped = u;
  // The university's runners are taken as ids dropped × 40 up to 40 more, so its 6 entrants are
  // among them.
  for (int i = dropped * 40; i < dropped * 40 + 40; ++i) relay_set_entry(senshu_univ_table[i], d.kind, NOT_RUN);
  fs::create_directories(dir.file("data/kako/ekiden10"));
  // Marker bytes in the last runner's name would show if stale data were copied into the blank
  // records.
  std::memset(&senshu_univ_table[1599].name, 0x7F, 4);  // bytes that must not leak into the blank records
  ASSERT_TRUE(write_last_dat(d));
  std::vector<char> last = read_file(kako(d, "last.dat"));
  ASSERT_EQ(last.size(), 5562900u);
  const size_t blank = 48096 + size_t(54) * sizeof(senshu_univ_rec);
  EXPECT_TRUE(std::all_of(last.begin() + blank, last.begin() + blank + 6 * sizeof(senshu_univ_rec),
                          [](char c) { return c == 0; }));
  // Reading back, slot 53 is the last entrant. Slot 54 is blank, so its entry, stage and place all
  // read as not run.
  load_last_race_univ(d.race_code);
  ASSERT_NE(game_mode, MODE_QUIT);
  EXPECT_NE(last_senshu_univ_table[53].grade, 0);
  EXPECT_EQ(relay_entry(last_senshu_univ_table[54], d.kind), NOT_RUN);
  EXPECT_EQ(last_senshu_univ_table[54].race_history[d.kind].stage_or_entry[0], NOT_RUN);
  EXPECT_EQ(last_senshu_univ_table[54].race_history[d.kind].place[0], NOT_RUN);
}

TEST_F(RelayFiles, ComparisonRecordsOfAnotherRaceAreNotCarriedOver) {
  // The records are filled with 0x5A, so anything carried over from a load that should fail would
  // show.
  std::memset(&hikakukiroku, 0x5A, sizeof hikakukiroku);
  fs::remove(dir.file("data/kako/ekiden11/hikakukiroku.dat"));
  fs::remove(dir.file("data/kako/ekiden10/hikakukiroku.dat"));
  // turn_serial starts a new turn. The missing-file message is said at most once a turn.
  ++turn_serial;
  const char* said = "data/kako/ekiden11/hikakukiroku.datを読み込めないため、区間記録・大会記録なしで行います";
  qvtest::answer_with_a_key(said);
  hikakukiroku_load(relay_ekiden11);  // no file: said, once a turn
  EXPECT_TRUE(kit_headless::saw_text(said));
  EXPECT_NE(game_mode, MODE_QUIT);
  const uint64_t pages = kit_headless::present_count();
  // A second loss in the same turn must not draw another page, so present_count is unchanged.
  hikakukiroku_load(relay_ekiden10);  // the same day's next loss is not said again
  EXPECT_EQ(kit_headless::present_count(), pages);
  EXPECT_NE(game_mode, MODE_QUIT);
  // a file of the right size holding what no record holds (zero-filled) is not used either
  {
    std::ofstream f(dir.file("data/kako/ekiden10/hikakukiroku.dat"), std::ios::binary);
    f << std::string(sizeof(hikakukiroku_rec), '\0');
  }
  ++turn_serial;
  const char* zeros = "data/kako/ekiden10/hikakukiroku.datを読み込めないため、区間記録・大会記録なしで行います";
  qvtest::answer_with_a_key(zeros);
  // A right-sized but zero-filled file is refused like a missing one. The live records are reset
  // to the empty state, where 360001.0 marks no stage record.
  EXPECT_FALSE(hikakukiroku_load_path("data/kako/ekiden10/hikakukiroku.dat"));
  EXPECT_TRUE(kit_headless::saw_text(zeros));
  EXPECT_EQ(hikakukiroku.stage_record_rows[0][0], 360001.0);
  EXPECT_EQ(hikakukiroku.meet_record_year, 0);
  EXPECT_EQ(hikakukiroku.stage_record_years[3], 0);
  EXPECT_EQ(hikakukiroku.stage_record_holders[3][0], '\0');
  EXPECT_EQ(hikakukiroku.stage_record_rows[0][0], 360001.0);
  // a new game writes the empty files of all three relays
  ASSERT_TRUE(univ_relay_reset_comparison_files());
  for (const char* stem : {"ekiden01", "ekiden10", "ekiden11"})
    for (const char* f : {"hikakukiroku.dat", "hikakukiroku_last.dat"}) {
      std::vector<char> b = read_file(dir.file(std::string("data/kako/") + stem + "/" + f));
      ASSERT_EQ(b.size(), 96697u);
      EXPECT_EQ(std::memcmp(b.data(), &hikakukiroku, b.size()), 0);
    }
}

// The row count written for each of the six stages in the test files.
constexpr int32_t kRows = 100;

TEST_F(RelayFiles, PreviousEditionLoaderRefusesAWrongFileAndTheGameGoesOn) {
  // The previous-edition tables are set to recognizable values, so any refused load that copied
  // even part of the file would show.
  std::memset(last_univ_table, 0x11, sizeof last_univ_table);
  last_race_year = 1234;
  fs::create_directories(dir.file("data/kako/ekiden11"));
  // Writes a zero-filled last.dat of the given size, with year 3 and 6 stages in the header, and
  // lets damage change it first.
  auto write = [&](size_t size, std::function<void(std::vector<char>&)> damage) {
    std::vector<char> bytes(size, 0);
    const int32_t head[2] = {3, 6};
    std::memcpy(bytes.data(), head, sizeof head);
    damage(bytes);
    std::ofstream f(dir.file("data/kako/ekiden11/last.dat"), std::ios::binary);
    f.write(bytes.data(), bytes.size());
  };
  // compact is the ekiden11 compact size seen in the first test. In that form, 120 runner records
  // precede the university records.
  const size_t compact = 8791860, full = static_cast<size_t>(last_dat_size(SENSHU_UNIV_COUNT));
  const size_t runners = 48096, univs = runners + 120 * sizeof(senshu_univ_rec);
  struct refused {
    const char* what;
    int compact_form;
    size_t size;
    std::function<void(std::vector<char>&)> damage;
  };
  // Returns a function that copies v at offset at. The type of v sets the width, so int32_t writes
  // 4 bytes and a double writes 8.
  auto put = [](size_t at, auto v) {
    return [at, v](std::vector<char>& b) { std::memcpy(b.data() + at, &v, sizeof v); };
  };
  // the first runner of the file a 2nd-year of university 0, one field of his record set
  const size_t history = offsetof(senshu_univ_rec, race_history) + URACE_EKIDEN11 * sizeof(univ_race_history_entry);
  // Damage for a case: the file's first runner becomes a 2nd-year, and one field of his record is
  // set.
  auto entrant = [&](size_t field, auto v) {
    return [=](std::vector<char>& b) {
      put(runners + offsetof(senshu_univ_rec, grade), int32_t{2})(b);
      put(runners + field, v)(b);
    };
  };
  const refused cases[] = {
      {"one byte short", 1, compact - 1, [](std::vector<char>&) {}},
      {"compact size while the game keeps full files", 0, compact, [](std::vector<char>&) {}},
      {"stage count 99", 1, compact, put(4, int32_t{99})},
      {"stage count 0", 1, compact, put(4, int32_t{0})},
      {"year 0", 1, compact, put(0, int32_t{0})},
      {"301 rows", 1, compact, put(48008 + 4 * 2, int32_t{301})},
      {"weather 7", 1, compact, put(48088, int32_t{7})},
      {"elevation not a number", 1, compact, put(8 + 8 * 5, std::nan(""))},
      {"runner of university 40", 1, compact,
       [&](std::vector<char>& b) {
         put(runners + offsetof(senshu_univ_rec, grade), int32_t{2})(b);
         put(runners + offsetof(senshu_univ_rec, univ_id), int32_t{40})(b);
       }},
      {"full form, runner grade 9", 0, full, put(runners + 1599 * sizeof(senshu_univ_rec) + offsetof(senshu_univ_rec, grade), int32_t{9})},
      {"infinite team time", 1, compact, put(univs + offsetof(univ_rec, race_total), HUGE_VAL)},
      // what the previous-edition pages sum, sort and print of an entrant (2nd year, stage 0)
      {"entrant's stage time not a number", 1, compact, entrant(offsetof(senshu_univ_rec, stage_times) + 8 * (MAX_ROWS + 5), std::nan(""))},
      {"entrant's race time infinite", 1, compact, entrant(history + offsetof(univ_race_history_entry, time) + 8, HUGE_VAL)},
      {"entrant's race time negative", 1, compact, entrant(history + offsetof(univ_race_history_entry, time) + 8, -1.0)},
      {"entrant on stage 25", 1, compact, entrant(history + offsetof(univ_race_history_entry, stage_or_entry) + 4, int32_t{25})},
      {"entrant's place 5000", 1, compact, entrant(history + offsetof(univ_race_history_entry, place) + 4, int32_t{5000})},
  };
  // The last runner's record is saved to prove that no refused file is partly copied into the
  // table.
  std::vector<char> runner_before(sizeof(senshu_univ_rec));
  std::memcpy(runner_before.data(), &last_senshu_univ_table[1599], runner_before.size());
  for (const refused& c : cases) {
    SCOPED_TRACE(c.what);
    game_flags[GF_COMPACT_LAST_DAT] = c.compact_form;
    write(c.size, [&](std::vector<char>& b) {
      // Every case gets six valid row counts, so only its own damage makes the file wrong.
      for (int s = 0; s < 6; ++s) std::memcpy(b.data() + 48008 + 4 * s, &kRows, 4);
      c.damage(b);
    });
    game_mode = MODE_RUNNING;
    EXPECT_FALSE(load_last_race_univ(11));
    EXPECT_EQ(game_mode, MODE_RUNNING);  // reported, and the game goes on
    EXPECT_TRUE(kit_headless::saw_text("data/kako/ekiden11/last.datの読み込みに失敗"));
    EXPECT_EQ(last_race_year, 1234);
    EXPECT_EQ(last_univ_table[0].name[0], 0x11);
    EXPECT_EQ(std::memcmp(runner_before.data(), &last_senshu_univ_table[1599], runner_before.size()), 0);
  }
  // an undamaged file loads
  game_flags[GF_COMPACT_LAST_DAT] = 1;
  // The valid file has an entrant of stage 5, the last of six, with place 119, time 360001 and 3.5
  // s rows. It also has a 2nd-year whose entry and place are -1, meaning he did not run.
  write(compact, [&](std::vector<char>& b) {
    for (int s = 0; s < 6; ++s) std::memcpy(b.data() + 48008 + 4 * s, &kRows, 4);
    // an entrant of the last stage with his times, and a 2nd-year who did not run
    entrant(history + offsetof(univ_race_history_entry, stage_or_entry) + 4, int32_t{5})(b);
    put(runners + history + offsetof(univ_race_history_entry, place) + 4, int32_t{119})(b);
    put(runners + history + offsetof(univ_race_history_entry, time) + 8, 360001.0)(b);
    for (int r = 0; r < kRows; ++r) put(runners + offsetof(senshu_univ_rec, stage_times) + 8 * (MAX_ROWS + r), 3.5)(b);
    const size_t second = runners + sizeof(senshu_univ_rec);
    put(second + offsetof(senshu_univ_rec, grade), int32_t{2})(b);
    put(second + history + offsetof(univ_race_history_entry, stage_or_entry) + 4, int32_t{-1})(b);
    put(second + history + offsetof(univ_race_history_entry, place) + 4, int32_t{-1})(b);
  });
  EXPECT_TRUE(load_last_race_univ(11));
  EXPECT_EQ(last_senshu_univ_table[0].race_history[URACE_EKIDEN11].stage_or_entry[1], 5);
  // The header's year and stage count are taken over only when the whole file is accepted.
  EXPECT_EQ(last_race_year, 3);
  EXPECT_EQ(last_race_stage_count, 6);
  // an unknown race code: nothing read
  EXPECT_FALSE(load_last_race_univ(99));
  EXPECT_EQ(game_mode, MODE_RUNNING);
}

// ---- golden results ------------------------------------------------------------------

class RelayGolden : public RelayFiles {};

// Lists entrants in finish order, then each stage's runners in id order. %.17g prints doubles so
// that they read back exactly, making any change in the results visible.
std::string result_text(const univ_relay_desc& d) {
  std::ostringstream o;
  char buf[160];
  for (int p = 0; p < UNIV_COUNT; ++p) {
    const int u = univ_finish_order[p];
    const univ_rec& t = univ_table[u];
    if (t.*d.flag != 1) continue;
    std::snprintf(buf, sizeof buf, "place %d univ %d total %.17g\n", p + 1, u, t.race_total);
    o << buf;
  }
  for (int k = 0; k < race_stage_count; ++k)
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      senshu_univ_rec& s = senshu_univ_table[i];
      if (relay_entry(s, d.kind) != k) continue;
      std::snprintf(buf, sizeof buf, "stage %d univ %d runner %d place %d time %.17g\n", k + 1, s.univ_id, i,
                    *relay_place_slot(s, d.kind) + 1, *relay_time_slot(s, d.kind));
      o << buf;
    }
  return o.str();
}

// Seed 42 for each relay, compared with the committed fixture file for its stem.
TEST_F(RelayGolden, SeededRacesGiveTheCommittedResults) {
  for (const univ_relay_desc* d : {&relay_ekiden10, &relay_ekiden11, &relay_ekiden01}) {
    SCOPED_TRACE(d->stem);
    run_race(*d, 42);
    ASSERT_EQ(event_computed, 1);
    const std::string got = result_text(*d);
    qvtest::expect_golden(std::string(QV_FIXTURES) + "/univ_ekiden/golden_" + d->stem + ".txt", got);
  }
}

}  // namespace
