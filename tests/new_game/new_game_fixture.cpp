#include "new_game_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/frame.h"
#include "frame/text_grammar.h"
#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "season/season_settings.h"
#include "world/new_game.h"
#include "world/world_tables.h"

namespace fs = std::filesystem;
using namespace kit_headless;

new_game_folder::new_game_folder() {
  std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
  std::string templ = base + "/qv_newgame_XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp");
  path_ = buf.data();
  fs::path src = fs::path(QV_SOURCE_DIR) / "gamedata";
  fs::create_directories(path_ + "/data");
  for (const char* d : {"data/name", "data/meisei", "data/ikuseiryoku"})
    fs::copy(src / d, path_ + "/" + d, fs::copy_options::recursive);
  fs::create_directories(path_ + "/settei");
  fs::copy_file(src / "settei/windowmode.dat", path_ + "/settei/windowmode.dat");
  game_set_root(path_);
}

new_game_folder::~new_game_folder() {
  game_set_root("");
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string ng_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void ng_write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

long long ng_size(const std::string& path) {
  std::error_code ec;
  auto n = fs::file_size(path, ec);
  return ec ? -1 : static_cast<long long>(n);
}

std::string shipped_line(const char* relative, int n) {
  std::istringstream in(ng_read((fs::path(QV_SOURCE_DIR) / "gamedata" / relative).string()));
  std::string line;
  for (int k = 0; k <= n; ++k) std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void NewGameRun::SetUp() {
  use();
  reset();
  set_guard(30000, 0);
  record_frames(64);
  rand_seed(20261212);
  folder = std::make_unique<new_game_folder>();
  game_mode = MODE_TITLE;
  game_screen = SCREEN_MENU;
}

void NewGameRun::TearDown() {
  use(false);
  folder.reset();
}

void NewGameRun::run_program() {
  EXPECT_EQ(game_start(), 0);
  EXPECT_FALSE(guard_tripped()) << guard_message() << "\nlast page:\n"
                                << (frames().empty() ? std::string() : frames().back().dump());
  EXPECT_EQ(steps_left(), 0u);
}

void script_to_start_kind() {
  wait_text("Hit Any Key");
  key(DIK_SPACE);
  click_text("新規スタート");
  wait_text("それでも新規スタートしますか？");
  click_text("本当にスタート");
  wait_text("楽ちんスタートにしますか、いばらの道スタートにしますか？");
}

void expect_new_game_world(const new_game_folder& folder) {
  // Runners: 40 a university and 10 a grade there, 15 a school and 5 a grade.
  int univ_count[UNIV_COUNT][5] = {};
  for (const senshu_univ_rec& r : senshu_univ_table) {
    ASSERT_TRUE(r.univ_id >= 0 && r.univ_id < UNIV_COUNT && r.grade >= 1 && r.grade <= 4);
    ++univ_count[r.univ_id][r.grade];
    size_t len = strnlen(r.name, NAME_LEN);
    ASSERT_LE(len, 12u);
    ASSERT_TRUE(len > 0 && cp932_valid(r.name, len)) << cp932_to_utf8(std::string(r.name, len));
    ASSERT_TRUE(r.spurt >= 1 && r.spurt <= 99);
    static const int lo[5] = {0, 1, 20, 50, 60}, hi[5] = {0, 40, 59, 99, 99};
    ASSERT_TRUE(r.tenacity >= lo[r.grade] && r.tenacity <= hi[r.grade]) << r.grade << " " << r.tenacity;
  }
  for (int u = 0; u < UNIV_COUNT; ++u)
    for (int g = 1; g <= 4; ++g) ASSERT_EQ(univ_count[u][g], 10) << u << " grade " << g;
  static int koukou_count[KOUKOU_COUNT][4];
  std::memset(koukou_count, 0, sizeof koukou_count);
  for (const senshu_koukou_rec& r : senshu_koukou_table) {
    ASSERT_TRUE(r.koukou_id >= 0 && r.koukou_id < KOUKOU_COUNT && r.grade >= 1 && r.grade <= 3);
    ++koukou_count[r.koukou_id][r.grade];
    size_t len = strnlen(r.name, NAME_LEN);
    ASSERT_LE(len, 12u);
    ASSERT_TRUE(len > 0 && cp932_valid(r.name, len));
  }
  for (int s = 0; s < KOUKOU_COUNT; ++s)
    for (int g = 1; g <= 3; ++g) ASSERT_EQ(koukou_count[s][g], 5) << s << " grade " << g;

  // Fame and coaching power from the start tables.
  std::string um = ng_read(folder.file("data/meisei/shokiti.txt"));
  std::string ui = ng_read(folder.file("data/ikuseiryoku/shokiti.txt"));
  std::string km = ng_read(folder.file("data/meisei/shokiti_koukou.txt"));
  std::string ki = ng_read(folder.file("data/ikuseiryoku/shokiti_koukou.txt"));
  static int32_t v1[KOUKOU_COUNT], v2[KOUKOU_COUNT];
  auto parse = [](const std::string& s, int32_t* v, int n) {
    parse_number_table_int(reinterpret_cast<const unsigned char*>(s.data()), s.size(), v, 4, n);
  };
  parse(ui, v2, UNIV_COUNT);
  for (int u = 0; u < UNIV_COUNT; ++u) EXPECT_EQ(univ_table[u].ikuseiryoku, v2[u]) << u;
  parse(um, v1, UNIV_COUNT);
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (u != shown_univ) {
      EXPECT_EQ(univ_table[u].meisei, v1[u]) << u;  // the shown one may be edited
    }
  parse(km, v1, KOUKOU_COUNT);
  parse(ki, v2, KOUKOU_COUNT);
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    EXPECT_EQ(koukou_table[s].ikuseiryoku, v2[s]) << s;
    if (s != player_koukou) {
      ASSERT_EQ(koukou_table[s].meisei, v1[s]) << s;
    }
    ASSERT_EQ(koukou_table[s].target_place, 7);
    ASSERT_EQ(koukou_table[s].ekiden_totals[KRELAY_EKIDENIMA].best_place, 998);
  }

  // Facilities: one of the ordinary dormitories or the luxury one, one scheme,
  // the three staff rows; the luxury dormitory at exactly one university.
  int luxury = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& r = univ_table[u];
    EXPECT_EQ(r.target_place, 9);
    if (u == player_univ && game_flags[GF_EASY_START] == 0) continue;
    int dorms = 0, schemes = 0;
    for (int row = 0; row <= 3; ++row) dorms += facility_table[row].owned[u];
    for (int row = 4; row <= 6; ++row) schemes += facility_table[row].owned[u];
    luxury += facility_table[3].owned[u];
    EXPECT_EQ(dorms, 1) << u;
    EXPECT_EQ(schemes, 1) << u;
    for (int row = 7; row <= 9; ++row) EXPECT_EQ(facility_table[row].owned[u], 1) << u;
    EXPECT_GE(r.rijikai_yearly, 4000);
    EXPECT_EQ(r.rijikai_yearly, r.obkai_yearly);
    if (u != player_univ) {
      EXPECT_EQ(r.coach_salary, 700);
    }
  }
  EXPECT_EQ(luxury, 1);
  EXPECT_EQ(facility_table[11].yuukou_nensuu, 30);
  EXPECT_EQ(facility_table[3].nen_ijihi, 12000);

  // Seeds and divisions: ten New-Year seeds, eight November seeds, ten a division.
  int s01 = 0, s11 = 0, div[5] = {};
  for (int u = 0; u < UNIV_COUNT; ++u) {
    s01 += univ_table[u].seed_ekiden01;
    s11 += univ_table[u].seed_ekiden11;
    EXPECT_EQ(univ_table[u].in_ekiden10, univ_table[u].seed_ekiden01) << u;
    int d = game_flags[GF_TAIKOUSEN_DIVISION + u];
    ASSERT_TRUE(d >= 1 && d <= 4);
    ++div[d];
  }
  EXPECT_EQ(s01, 10);
  EXPECT_EQ(s11, 8);
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(div[d], 10) << d;

  // Date, state and the first chronicle lines.
  EXPECT_EQ(game_year, 1);
  EXPECT_EQ(game_month, 4);
  EXPECT_EQ(game_day, 5);
  EXPECT_EQ(new_game_setup, 0);
  EXPECT_EQ(game_flags[GF_COMPACT_LAST_DAT], 1);
  EXPECT_EQ(game_flags[GF_NEW_FORMULA_FLAG], 1);
  EXPECT_EQ(next_tsuusan_id, 1600);
  std::string career = ng_read(folder.file("data/kantokukeireki.dat"));
  ASSERT_EQ(career.size() % sizeof(nenpyou_line), 0u);
  size_t lines = career.size() / sizeof(nenpyou_line);
  // appointment, blank, school heading, 5 first-years, university heading, 10, blank
  ASSERT_EQ(lines, 2u + 1 + 5 + 1 + 10 + 1);
  // The records are packed: copy each field out before comparing.
  struct line {
    int32_t tag, month, day;
    std::string text;
  };
  auto at = [&career](size_t k) {
    nenpyou_line raw;
    std::memcpy(&raw, career.data() + k * sizeof raw, sizeof raw);
    return line{raw.tag, raw.month, raw.day, std::string(raw.text, strnlen(raw.text, sizeof raw.text))};
  };
  char first[200];
  std::snprintf(first, sizeof first, "あなたは%.12s大学と%.12s高校の陸上長距離チームの監督に就任しました",
                univ_table[player_univ].name, koukou_table[player_koukou].name);
  EXPECT_EQ(at(0).text, first);
  EXPECT_EQ(at(0).tag, 1);
  EXPECT_EQ(at(0).month, 4);
  EXPECT_EQ(at(0).day, 5);
  EXPECT_EQ(at(1).tag, NENPYOU_TAG_BLANK);
  EXPECT_EQ(at(2).tag, 1);
  EXPECT_EQ(at(3).tag, NENPYOU_TAG_CONTINUATION);
  EXPECT_NE(at(9).text.find("出身高校不明"), std::string::npos);
  EXPECT_EQ(at(lines - 1).tag, NENPYOU_TAG_BLANK);
  EXPECT_EQ(ng_size(folder.file("data/kako/nenpyou_koukou1740.dat")), 7 * 113);
  EXPECT_EQ(ng_size(folder.file("data/kako/nenpyou_univ39.dat")), 12 * 113);
  EXPECT_EQ(ng_size(folder.file("data/tenki/n_s_koukou26114.dat")), 0);
  EXPECT_EQ(ng_size(folder.file("data/kako/tikutaikai/rekidaiyuushou_tikugoto10.dat")), 0);
  EXPECT_GT(ng_size(folder.file("data/kako/ekiden01/hikakukiroku.dat")), 0);
}
