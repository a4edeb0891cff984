// The whole program from game_start in a temporary game folder: start-up order
// and files, the two title pages, failures of the required files, shutdown.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include <filesystem>

#include "frame/frame.h"
#include "frame/name_lists.h"
#include "frame/settings.h"
#include "frame/shipped_files.h"
#include "frame_fixture.h"
#include "records/change_history.h"
#include "world/world_tables.h"

using namespace kit_headless;

using StartupTest = FrameTest;

namespace {

// The start-up message of damaged shipped files, naming `file`, answered with a key.
void answer_shipped_files_report(const char* file) {
  wait_text("ゲームのファイルが見つからないか壊れています");
  wait_text(file);
  wait_pumps(3);
  key(DIK_SPACE);
}

}  // namespace

// Line `n` (1-based) of a text file replaced by `text`.
std::string with_line(const std::string& bytes, int n, const std::string& text) {
  size_t at = 0;
  for (int k = 1; k < n; ++k) at = bytes.find('\n', at) + 1;
  return bytes.substr(0, at) + text + bytes.substr(bytes.find('\n', at));
}

// The first `n` lines of a text file.
std::string first_lines(const std::string& bytes, int n) {
  size_t at = 0;
  for (int k = 0; k < n; ++k) at = bytes.find('\n', at) + 1;
  return bytes.substr(0, at);
}

// Every kind of shipped file, missing, empty, cut, out of range or changed
// in a way that still reads: start-up names each one in a single message,
// then goes on.
TEST_F(StartupTest, DamagedShippedFilesAreNamedTogetherBeforeTheMenu) {
  struct damage_case {
    const char* file;
    enum { MISSING, EMPTY, HALF, CHANGE } how;
    std::string (*change)(const std::string& bytes);  // CHANGE: the damaged bytes
    const char* what;  // the end of the line that names it
  } cases[] = {
      {"data/name/name_koukou.txt", damage_case::HALF, nullptr, "/1741行)"},
      {"data/name/todoufukenid.txt", damage_case::HALF, nullptr, "/1741行)"},
      {"data/name/name_tiku.txt", damage_case::EMPTY, nullptr, "(空です)"},
      {"data/name/name_ato.dat", damage_case::MISSING, nullptr, "(ありません)"},
      {"data/meisei/shokiti_koukou.txt", damage_case::HALF, nullptr, "/1741行)"},
      {"data/meisei/ekiden10.txt", damage_case::MISSING, nullptr, "(ありません)"},
      {"data/meisei/ekidenima.txt", damage_case::HALF, nullptr, "/150行)"},
      {"data/kukansuu/ekiden11/kukansuu.txt", damage_case::EMPTY, nullptr, "(空です)"},
      {"data/hyoukousa/ekiden01/03.txt", damage_case::EMPTY, nullptr, "(空です)"},
      {"data/hyoukousa/ekiden10/04.txt", damage_case::HALF, nullptr, "(最後の行が途中で切れています)"},
      {"gazou/hito16.png", damage_case::MISSING, nullptr, "(ありません)"},
      {"gazou/hito.png", damage_case::HALF, nullptr, "(壊れています)"},  // the kit cannot read it
      {"mmd/test12000.vmd", damage_case::HALF, nullptr, "(壊れています)"},
      {"mmd/test07.pmx", damage_case::EMPTY, nullptr, "(空です)"},
      // files that still read, told by the manifest
      {"data/hyoukousa/ekiden10/02.txt", damage_case::CHANGE, [](const std::string& b) { return first_lines(b, 10); },
       "(配布時と内容が違います)"},  // cut to fewer whole rows: a shorter stage
      {"data/meisei/ekiden01.txt", damage_case::CHANGE, [](const std::string& b) { return with_line(b, 1, "10"); },
       "(配布時と内容が違います)"},  // the winner's 1000 cut in half
      {"data/name/tikuid.txt", damage_case::CHANGE,
       [](const std::string& b) { return b.substr(0, b.size() - 2) + "\n"; },  // the last id cut
       "(配布時と内容が違います)"},
      {"mmd/test03.pmx", damage_case::CHANGE,
       [](const std::string& b) { return b.substr(0, b.size() - 1) + char(b.back() ^ 1); },  // the kit still reads it
       "(配布時と内容が違います)"},
      // values out of range, names that are no text, a stage count past 20
      {"data/meisei/tikutaikai.txt", damage_case::CHANGE, [](const std::string& b) { return with_line(b, 3, "-5"); },
       "(3行目の値-5が範囲外です: 0～10000、直すまでこの大会は行いません)"},
      {"data/meisei/half03.txt", damage_case::CHANGE,
       [](const std::string& b) { return with_line(first_lines(b, 5), 2, "20000"); },  // short as well: the race refuses it
       "(2行目の値20000が範囲外です: 0～10000、直すまでこの大会は行いません)"},
      {"data/ikuseiryoku/shokiti_koukou.txt", damage_case::CHANGE,
       [](const std::string& b) { return with_line(b, 10, "99999999"); }, "(10行目の値99999999が範囲外です: 0～1000)"},
      {"data/meisei/shokiti.txt", damage_case::CHANGE, [](const std::string& b) { return with_line(b, 40, "100001"); },
       "(40行目の値100001が範囲外です: 0～100000)"},
      {"data/name/name_mae.dat", damage_case::CHANGE,
       [](const std::string& b) { return b.substr(0, 13 * 4) + std::string(13, '\xff') + b.substr(13 * 5); },
       "(5件目の名前が空か壊れています)"},
      {"data/name/name_univ.txt", damage_case::CHANGE,
       [](const std::string& b) { return b.substr(0, b.size() - 2); },  // cut inside the last name's last character
       "(40行目の名前が空か壊れています)"},
      {"data/kukansuu/ekidenkoukou/kukansuu.txt", damage_case::CHANGE, [](const std::string&) { return std::string("99\n"); },
       "(区間数99が範囲外です: 1～20)"},  // named as such, not as 13 missing slope files
  };
  // the figures and images are links to the shipped ones: the folder gets copies to damage
  for (const char* linked : {"gazou", "mmd"}) {
    const std::string at = folder->file(linked);
    const std::string target = std::filesystem::read_symlink(at).string();
    std::filesystem::remove(at);
    std::filesystem::copy(target, at, std::filesystem::copy_options::recursive);
  }
  EXPECT_TRUE(shipped_files_check().empty());
  for (const damage_case& c : cases) {
    const std::string path = folder->file(c.file);
    if (c.how == damage_case::MISSING) {
      std::filesystem::remove(path);
    } else {
      std::string bytes = read_file(path);
      if (c.how == damage_case::EMPTY) bytes.clear();
      else if (c.how == damage_case::HALF) bytes.resize(bytes.size() / 2 + 1);
      else bytes = c.change(bytes);
      write_file(path, bytes);
    }
  }
  const std::vector<std::string> lines = shipped_files_check();
  EXPECT_EQ(lines.size(), std::size(cases));  // each file once
  for (const damage_case& c : cases) {
    auto named = [&](const std::string& l) {
      const std::string what = c.what;
      return l.rfind(std::string(c.file) + "　", 0) == 0 && l.size() >= what.size() &&
             l.compare(l.size() - what.size(), what.size(), what) == 0;
    };
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), named)) << c.file;
  }

  // start-up shows them in one message before anything else, then goes on
  answer_shipped_files_report("mmd/test07.pmx");
  wait_text("data/name/name_univ.txtの40行目の名前が空か壊れています");  // the first list start-up cannot do without
  key_down(DIK_RETURN);
  EXPECT_EQ(run_game(), 0);
  const Frame* report = last_frame_with("ゲームのファイルが見つからないか壊れています");
  ASSERT_NE(report, nullptr);
  for (const damage_case& c : cases) EXPECT_NE(report->find(c.file), nullptr) << c.file;
}

// The start tables at the edges of their ranges: the last valid value reads
// (the file is named only as changed), one past it is named as out of range.
TEST_F(StartupTest, StartTablesAreCheckedAtTheEdgesOfTheirRanges) {
  const char* const kCourse = "data/kukansuu/ekidenkoukou/kukansuu.txt";
  struct edge_case {
    const char* file;
    int line;  // 0: the whole file is the value
    const char* value;
    const char* what;  // nullptr: accepted
  } cases[] = {
      {"data/name/todoufukenid.txt", 1741, "47", "(1741行目の値47が範囲外です: 0～46)"},
      {"data/name/todoufukenid.txt", 1, "46", nullptr},
      {"data/name/todoufukenid.txt", 1, "-1", "(1行目の値-1が範囲外です: 0～46)"},
      {"data/name/tikuid.txt", 47, "11", "(47行目の値11が範囲外です: 0～10)"},
      {"data/name/tikuid.txt", 1, "10", nullptr},
      {"data/ikuseiryoku/shokiti.txt", 40, "1001", "(40行目の値1001が範囲外です: 0～1000)"},
      {"data/ikuseiryoku/shokiti.txt", 40, "1000", nullptr},
      {"data/meisei/shokiti_koukou.txt", 1741, "100000", nullptr},
      {"data/meisei/ekiden01.txt", 40, "10001", "(40行目の値10001が範囲外です: 0～10000、直すまでこの大会は行いません)"},
      {"data/meisei/ekiden01.txt", 40, "10000", nullptr},
      {"data/meisei/ekidenima.txt", 1, "-99999999", "(1行目の値-99999999が範囲外です: 0～10000、直すまでこの大会は行いません)"},
      {"data/meisei/zentai1500.txt", 1741, "-1", "(1741行目の値-1が範囲外です: 0～10000、直すまでこの大会は行いません)"},
      {kCourse, 0, "21", "(区間数21が範囲外です: 1～20)"},
      {kCourse, 0, "20", nullptr},
      {kCourse, 0, "0", "(区間数0が範囲外です: 1～20)"},
      {kCourse, 0, "1", nullptr},
  };
  // slope files up to stage 20, so that a count of 20 finds all its stages
  const std::string first_slope = read_file(folder->file("data/hyoukousa/ekidenkoukou/01.txt"));
  for (int k = 8; k <= 20; ++k) {
    char slope[64];
    std::snprintf(slope, sizeof slope, "data/hyoukousa/ekidenkoukou/%02d.txt", k);
    write_file(folder->file(slope), first_slope);
  }
  ASSERT_TRUE(shipped_files_check().empty());
  for (const edge_case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.value);
    const std::string path = folder->file(c.file), shipped = read_file(path);
    write_file(path, c.line == 0 ? std::string(c.value) + "\n" : with_line(shipped, c.line, c.value));
    const std::vector<std::string> lines = shipped_files_check();
    write_file(path, shipped);
    ASSERT_EQ(lines.size(), 1u);
    const std::string what = c.what ? c.what : "(配布時と内容が違います)";
    EXPECT_EQ(lines[0], std::string(c.file) + "　" + what);
  }
  // a family name of 12 bytes and its NUL fills its 13-byte record and reads;
  // 13 bytes without a NUL are named (and so are records shifted by a byte)
  struct part_case {
    int record;  // 1-based
    std::string bytes;
    const char* what;  // nullptr: accepted
  } const parts[] = {
      {2000, std::string("一二三四五六") + '\0', nullptr},
      {2000, "一二三四五六X", "(2000件目の名前が空か壊れています)"},
      {1, "ABCDEFGHIJKLM", "(1件目の名前が空か壊れています)"},
  };
  for (const part_case& c : parts) {
    SCOPED_TRACE(c.record);
    const std::string path = folder->file(NAME_MAE_DAT), shipped = read_file(path);
    write_file(path, std::string(shipped).replace(13 * (c.record - 1), 13, c.bytes));
    const std::vector<std::string> lines = shipped_files_check();
    write_file(path, shipped);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string(NAME_MAE_DAT) + "　" + (c.what ? c.what : "(配布時と内容が違います)"));
  }
}

// Shipped files the player changed (they still read) are named once and used
// as they are, each file told whichever line of the told list holds it;
// changed again a file is named again, and put back it is forgotten.
TEST_F(StartupTest, ChangedShippedFileIsNamedOnceAndUsed) {
  const std::string slope = "data/hyoukousa/ekiden01/02.txt";
  const std::string fame = "data/meisei/ekiden01.txt";  // after the slope in the manifest
  const std::string shipped = read_file(folder->file(slope));
  write_file(folder->file(slope), first_lines(shipped, 20));
  write_file(folder->file(fame), with_line(read_file(folder->file(fame)), 1, "10"));
  answer_shipped_files_report(slope.c_str());
  wait_text("※このゲームに登場する人物");  // the title page: the game goes on
  EXPECT_EQ(run_game(), 0);
  EXPECT_TRUE(saw_text("配布時と内容が違うファイルはそのまま使います(次からは表示しません)"));
  EXPECT_TRUE(saw_text(fame.c_str()));
  EXPECT_TRUE(shipped_files_check().empty());  // said once
  const std::string told = read_file(folder->file(SHIPPED_TOLD));
  EXPECT_LT(told.find(slope), told.find(fame));
  EXPECT_NE(told.find(fame), std::string::npos);
  EXPECT_EQ(read_file(folder->file(SHIPPED_MANIFEST)), read_file(std::string(QV_SOURCE_DIR) + "/gamedata/" +
                                                                 SHIPPED_MANIFEST));  // never written

  write_file(folder->file(slope), first_lines(shipped, 30));  // another change
  const std::vector<std::string> again = shipped_files_check();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].rfind(slope + "　", 0), 0u);

  write_file(folder->file(slope), shipped);  // put back: forgotten, silently
  TearDown();
  SetUp();
  write_file(folder->file(SHIPPED_TOLD), "00000000 1 " + slope + "\n");
  wait_text("※このゲームに登場する人物");
  EXPECT_EQ(run_game(), 0);
  EXPECT_FALSE(saw_text("ゲームのファイルが見つからないか壊れています"));
  EXPECT_EQ(file_size(folder->file(SHIPPED_TOLD)), -1);
}

// A file of the manifest that is missing where no other check looks (the slopes
// of a course whose stage count is gone) is named once, as missing.
TEST_F(StartupTest, MissingManifestFileIsNamedOnce) {
  const std::string count = "data/kukansuu/ekiden11/kukansuu.txt", slope = "data/hyoukousa/ekiden11/02.txt";
  write_file(folder->file(count), "");
  std::filesystem::remove(folder->file(slope));
  const std::vector<std::string> lines = shipped_files_check();
  EXPECT_EQ(lines, (std::vector<std::string>{count + "　(空です)", slope + "　(ありません)"}));
}

// The name parts the school-year turnover names its first-years from are read
// at start-up: without them no game starts or goes on (a turnover months later
// would otherwise stop the game).
// A record that fills its field without a NUL stops it alike.
TEST_F(StartupTest, MissingOrDamagedNamePartStopsTheStartBeforeTheTitle) {
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing);
    TearDown();
    SetUp();
    const std::string path = folder->file(NAME_MAE_DAT);
    if (missing) std::filesystem::remove(path);
    else write_file(path, read_file(path).replace(13 * 9, 13, "ABCDEFGHIJKLM"));
    answer_shipped_files_report(NAME_MAE_DAT);
    const char* message = missing ? "data/name/name_mae.datの読み込みに失敗"
                                  : "data/name/name_mae.datが壊れています(10件目が13バイトの欄を埋めています)";
    wait_text(message);
    key_down(DIK_RETURN);
    EXPECT_EQ(run_game(), 0);
    EXPECT_EQ(game_mode, MODE_QUIT);
    EXPECT_NE(last_frame_with(message), nullptr);
    EXPECT_EQ(last_frame_with("※このゲームに登場する人物"), nullptr);  // no title page
    EXPECT_EQ(last_frame_with("つづきから始める"), nullptr);
  }
}

TEST_F(StartupTest, FirstRunWritesEverySettingsFileWithItsDefaults) {
  wait_text("Hit Any Key");  // the title page
  EXPECT_EQ(run_game(), 0);
  EXPECT_EQ(game_mode, MODE_QUIT);

  struct Want {
    const char* path;
    std::string bytes;
  };
  std::string bl(400, '\0');
  for (int i = 0; i < 100; ++i) std::memcpy(&bl[size_t(i) * 4], i32_bytes({1}).data(), 4);
  std::string seichou = i32_bytes({50, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  seichou += i32_bytes({100, 100, 100, 100, 310, 30, 30, 30, 30, 310, 30, 30, 30, 30, 310, 30, 30, 30, 30, 310,
                        170, 170, 30, 30, 30, 170, 170, 30, 30, 30, 170, 170, 170, 30, 170, 30, 170, 30, 30, 170,
                        30, 170, 30, 170});
  for (int p = 11; p < 20; ++p) seichou += i32_bytes({100, 100, 100, 100});
  const Want wants[] = {
      {"settei/murisettei.dat", i32_bytes({8, 14})},
      {"settei/blsettei.dat", bl},
      {"settei/AIkakuritu01.dat", i32_bytes({20})},
      {"settei/senshunenpyou.dat", std::string(1, '\0')},
      {"settei/tokkunkoukasettei.dat", i32_bytes({0})},
      {"settei/souryokuhyojisettei.dat", i32_bytes({1})},
      {"settei/kakutokumaxsettei.dat", i32_bytes({25})},
      {"settei/meishousettei.dat", i32_bytes({0})},
      {"settei/genkaichokumensisuusettei.dat", i32_bytes({33})},
      {"settei/karijougensettei.dat", i32_bytes({0})},
      {"settei/kegasettei.dat", i32_bytes({50, 500})},
      {"settei/kegakaifukusettei.dat", i32_bytes({6})},
      {"settei/seichouryokusettei.dat", seichou},
  };
  for (const Want& w : wants) EXPECT_EQ(read_file(folder->file(w.path)), w.bytes) << w.path;
  EXPECT_EQ(file_size(folder->file("settei/unicolor.dat")), 960);
  EXPECT_EQ(file_size(folder->file("settei/unicolor_koukou.dat")), 41784);
  EXPECT_EQ(unicolor[UC_G1][0], 255);
  EXPECT_EQ(unicolor_koukou[UC_B2][1740], 180);
  EXPECT_EQ(file_size(folder->file("data/henkourireki.dat")), 34691);
  EXPECT_DOUBLE_EQ(muri_group_factor, 0.8);
  EXPECT_DOUBLE_EQ(muri_front_factor, 1.4);

  // The folders the game writes into exist from the first start.
  for (const char* dir : {"save", "data/tenki", "data/r", "data/kako/ekiden01", "data/kako/ekidenima",
                          "data/kako/yosenkoukou", "data/kako/half03"})
    EXPECT_TRUE(std::filesystem::is_directory(folder->file(dir))) << dir;

  // The shipped lists are in the tables.
  EXPECT_STREQ(univ_table[0].name, "蒼嶺");
  int schools = 0;
  for (int32_t n : schools_per_todoufuken) schools += n;
  EXPECT_EQ(schools, KOUKOU_COUNT);
  EXPECT_EQ(region_entrant_count[1], 36);
}

// Damaged settings files (short, or a value outside its range) take their
// defaults: one page names them before the title, and they are written back as
// used, so the next start says nothing.
TEST_F(StartupTest, DamagedSettingsAreSaidOnceOnOnePage) {
  std::filesystem::create_directories(folder->file("settei"));
  write_file(folder->file("settei/murisettei.dat"), i32_bytes({50}));          // 4 of 8 bytes
  write_file(folder->file("settei/kakutokumaxsettei.dat"), i32_bytes({0}));    // below 1
  write_file(folder->file("settei/kegasettei.dat"), i32_bytes({70, 400}));     // whole: not named
  write_file(folder->file("settei/meishousettei.dat"), i32_bytes({801}));      // above 800
  wait_text("設定ファイルが壊れていたため、次の設定を初期値に戻しました");
  wait_pumps(3);
  key(DIK_SPACE);
  wait_text("※このゲームに登場する人物");
  EXPECT_EQ(run_game(), 0);
  const Frame* page = last_frame_with("設定ファイルが壊れていたため、次の設定を初期値に戻しました");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->has("settei/murisettei.dat"));
  EXPECT_TRUE(page->has("settei/kakutokumaxsettei.dat"));
  EXPECT_TRUE(page->has("settei/meishousettei.dat"));
  EXPECT_FALSE(page->has("settei/kegasettei.dat"));
  EXPECT_EQ(read_file(folder->file("settei/murisettei.dat")), i32_bytes({50, 14}));  // the good field kept
  EXPECT_EQ(read_file(folder->file("settei/meishousettei.dat")), i32_bytes({0}));
  EXPECT_EQ(read_file(folder->file("settei/kakutokumaxsettei.dat")), i32_bytes({25}));
  EXPECT_EQ(read_file(folder->file("settei/kegasettei.dat")), i32_bytes({70, 400}));

  const std::string kept = read_file(folder->file("settei/murisettei.dat"));
  TearDown();
  SetUp();
  std::filesystem::create_directories(folder->file("settei"));
  write_file(folder->file("settei/murisettei.dat"), kept);
  wait_text("※このゲームに登場する人物");
  EXPECT_EQ(run_game(), 0);
  EXPECT_EQ(last_frame_with("設定ファイルが壊れていたため"), nullptr);
}

TEST_F(StartupTest, TextTitlePageWithoutThePicture) {
  wait_text("Hit Any Key");
  EXPECT_EQ(run_game(), 0);
  const Frame* f = last_frame_with("title.jpgを実行ファイルと同じフォルダに入れると");
  ASSERT_NE(f, nullptr);
  const Text* title = f->find("Quorvantel");
  EXPECT_EQ(title->x, 435);
  EXPECT_EQ(title->y, 30);
  EXPECT_EQ(title->font_size, 40);
  EXPECT_EQ(title->color, pack_color(200, 200, 200));
  const Text* hit = f->find("Hit Any Key");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->x, 462);
  EXPECT_EQ(hit->font_size, 24);
  const Text* notice = f->find("※このゲームに登場する人物・団体は架空のもの");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->y, 756);
  EXPECT_EQ(notice->font_size, 12);
  EXPECT_NE(f->find("title.jpgを実行ファイルと同じフォルダに入れると"), nullptr);
  EXPECT_EQ(f->images, 0);
}

TEST_F(StartupTest, PictureTitlePageAndAnyKeyGoesToTheMenu) {
  std::string jpg = read_file(std::string(QV_FIXTURES) + "/frame/title.jpg");
  ASSERT_FALSE(jpg.empty());
  write_file(folder->file("title.jpg"), jpg);
  wait_text("　　　　　1");
  key(DIK_SPACE);
  wait_text("つづきから始める");
  EXPECT_EQ(run_game(), 0);
  const Frame* f = last_frame_with("　　　　　1");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->images, 1);
  EXPECT_FALSE(f->has("Hit Any Key"));
  const Text* caption = f->find("　　　　　1");
  EXPECT_EQ(caption->x, 420);
  EXPECT_EQ(caption->y, 698);
  EXPECT_EQ(caption->color, 0);
  const Text* notice = f->find("※このゲームに登場する人物");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->x, 10);
  EXPECT_EQ(notice->y, 0);
}

TEST_F(StartupTest, MissingWindowModeFileIsCreatedAndTheProgramGoesOn) {
  std::remove(folder->file("settei/windowmode.dat").c_str());
  ChangeWindowMode(0);  // the kit's setting outlives a run: start from full screen
  int windowed = -1;
  call([&] { windowed = is_windowed(); });
  wait_text("Hit Any Key");
  EXPECT_EQ(run_game(), 0);
  EXPECT_EQ(read_file(folder->file("settei/windowmode.dat")), std::string(1, '\1'));
  EXPECT_EQ(window_mode, 1);
  EXPECT_EQ(windowed, 1);
}

// Only 1 runs in a window; a byte other than 0 and 1 also runs full screen,
// is named once with the damaged settings and written back as 0.
TEST_F(StartupTest, WindowModeByteOtherThanOneRunsFullScreen) {
  for (char byte : {'\0', '\2'}) {
    SCOPED_TRACE(int(byte));
    TearDown();
    SetUp();
    write_file(folder->file("settei/windowmode.dat"), std::string(1, byte));
    ChangeWindowMode(0);
    int windowed = -1;
    call([&] { windowed = is_windowed(); });
    if (byte != '\0') {
      wait_text("設定ファイルが壊れていたため、次の設定を初期値に戻しました");
      wait_text("settei/windowmode.dat");
      wait_pumps(3);
      key(DIK_SPACE);
    }
    wait_text("※このゲームに登場する人物");
    EXPECT_EQ(run_game(), 0);
    EXPECT_EQ(windowed, 0);
    EXPECT_EQ(window_mode, 0);
    EXPECT_EQ(read_file(folder->file("settei/windowmode.dat")), std::string(1, '\0'));
    EXPECT_EQ(saw_text("設定ファイルが壊れていたため"), byte != '\0');
  }
}

TEST_F(StartupTest, MissingOrRejectedListShowsItsMessageAndEndsCleanly) {
  struct Case {
    const char* file;
    std::string replace;  // empty: remove the file
    const char* message;
  } cases[] = {
      {"data/name/name_univ.txt", "", "data/name/name_univ.txt読み込みに失敗"},
      {"data/name/name_tiku.txt", "", "data/name/name_tiku.txt読み込みに失敗"},
      {"data/name/todoufukenid.txt", "0\n47\n", "data/name/todoufukenid.txtの読み込みに失敗"},
      {"data/name/tikuid.txt", "-1\n", "data/name/tikuid.txtの読み込みに失敗"},
      // whole lists with one bad line
      {"data/name/todoufukenid.txt", with_line(read_file(std::string(QV_SOURCE_DIR) + "/gamedata/data/name/todoufukenid.txt"), 100, "47"),
       "data/name/todoufukenid.txtの100行目の番号が範囲外です(47)"},
      {"data/name/name_tiku.txt", "北海道\n東北\n\x82\x20\n四国\n" + std::string(7, '\n') + "x\n",
       "data/name/name_tiku.txtの3行目の名前が空か壊れています"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    if (c.replace.empty()) std::remove(folder->file(c.file).c_str());
    else write_file(folder->file(c.file), c.replace);
    todoufuken_table[0].tiku_id = 5;
    koukou_table[0].todoufuken_id = 9;
    region_entrant_count[1] = 0;
    weather_names[0][0] = '\0';
    answer_shipped_files_report(c.file);
    wait_text(c.message);
    key_down(DIK_RETURN);
    EXPECT_EQ(run_game(), 0);
    EXPECT_EQ(game_mode, MODE_QUIT);
    const Frame* f = last_frame_with(c.message);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->find(c.message)->x, 100);
    EXPECT_EQ(f->find(c.message)->y, 100);
    // Start-up order: the folders and the change history come before the
    // lists; the label tables, the colours, the settings and the title page
    // after them.
    EXPECT_EQ(region_entrant_count[1], 0);
    EXPECT_EQ(weather_names[0][0], '\0');
    EXPECT_EQ(file_size(folder->file("data/henkourireki.dat")), 34691);
    EXPECT_TRUE(std::filesystem::is_directory(folder->file("data/kako/tikutaikai")));
    EXPECT_FALSE(saw_text("Quorvantel"));
    EXPECT_EQ(file_size(folder->file("settei/unicolor.dat")), -1);
    EXPECT_EQ(file_size(folder->file("settei/murisettei.dat")), -1);
    // A rejected id list stores none of its ids.
    if (!std::strstr(c.file, "name_tiku")) {
      EXPECT_EQ(todoufuken_table[0].tiku_id, 5);
    }
    if (std::strstr(c.file, "todoufukenid")) {
      EXPECT_EQ(koukou_table[0].todoufuken_id, 9);
    }
  }
}

TEST_F(StartupTest, LaterListFailureKeepsTheListsReadBefore) {
  std::remove(folder->file("data/name/name_tiku.txt").c_str());
  univ_table[0].name[0] = '\0';
  answer_shipped_files_report("data/name/name_tiku.txt");
  wait_text("name_tiku.txt読み込みに失敗");
  key_down(DIK_RETURN);
  EXPECT_EQ(run_game(), 0);
  EXPECT_STREQ(univ_table[0].name, "蒼嶺");
  EXPECT_NE(todoufuken_table[0].name[0], '\0');
}

TEST_F(StartupTest, WithTheFiguresStartUpLoadsAndColoursThemAndShutsDown) {
  wait_text("Hit Any Key");
  EXPECT_EQ(run_game(), 0);
  EXPECT_GT(univ_runner_anim_length[0], 0.0f);
  EXPECT_GT(koukou_runner_anim_length[178], 0.0f);
}
