// The new game from the title MENU through the real program loop: the easy
// start with its choice pages, the thorny start with its lists, and the ways
// out that must leave the old game's history alone.
#include <cstring>

#include "frame/frame.h"
#include "kit/cp932.h"
#include "new_game/new_game.h"
#include "new_game_fixture.h"
#include "season/season_settings.h"
#include "world/unicolor.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

std::string name_of(const char* field) { return std::string(field, strnlen(field, NAME_LEN)); }

// First school in id order whose shipped name holds `text` at a character boundary.
int expected_school(const std::string& text) {
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    std::string name = shipped_line("data/name/name_koukou.txt", s);
    for (size_t i = 0; i + text.size() <= name.size(); i += cp932_char_len(name.c_str() + i))
      if (name.compare(i, text.size(), text) == 0) return s;
  }
  return -1;
}

}  // namespace

TEST_F(NewGameRun, EasyStartWithEditedUniversityReachesTheNewsScreen) {
  const std::string school_text = shipped_line("data/name/name_koukou.txt", 1000);
  const int school = expected_school(school_text);
  ASSERT_GE(school, 0);
  script_to_start_kind();
  click_text("楽ちんスタート");
  wait_text("Quorvantelモードにしますか、通常モードにしますか？");
  click_text("Quorvantelモード");
  wait_text("駅伝界の頂点を目指してもよいですし、");
  key(DIK_SPACE);
  wait_text("この大学で決定");
  key(DIK_UP);  // wraps to the last university and its page
  wait_text("ID 39");
  wait_text("2/2");
  key(DIK_DOWN);
  wait_text("ID 0");
  // University 3 gives up its New-Year seed: the decision is refused.
  click(10, 128 + 24 * 3 + 5);
  wait_text("正月駅伝シードなしに変更する");
  click(610, 185);
  wait_text("正月駅伝シードありに変更する");
  click(900, 5);
  wait_text("正月駅伝のシード校数が 9 校になってしまっています　10校にしてください");
  key(DIK_SPACE);
  wait_text("この大学で決定");
  // University 15 takes it, is renamed and recoloured, and is chosen.
  click(10, 128 + 24 * 15 + 5);
  wait_text("正月駅伝シードありに変更する");
  click(610, 185);
  wait_text("正月駅伝シードなしに変更する");
  click(310, 40);
  wait_text("全角6文字以内で入力してください（ESCでキャンセル、ENTERで確定）");
  type("\b\b\b\b\b\b\b\b\b\b\b\b");
  type("流星大\r");
  wait_text("この大学で決定");
  wait_text("流星大");
  click(310, 692);
  wait_text("現在の選択色");
  click(1010, 5);  // r 0, g 100, b 150
  wait_text("現在の選択色 R=0 G=100 B=150");
  click_text("決定");
  wait_text("この大学で決定");
  click(900, 5);
  wait_text("あなたが監督をする大学は流星大でよろしいですか？");
  click(210, 305);  // いいえ: the page again
  wait_text("この大学で決定");
  click(900, 5);
  wait_text("あなたが監督をする大学は流星大でよろしいですか？");
  click(60, 305);
  // The high school: found by name.
  wait_text("この高校で決定");
  key(DIK_DOWN);
  wait_text("ID 1");
  click(10, 665);
  wait_text("検索する高校名を全角6文字以内で入力してください(ENTERで確定、ESCでキャンセル)");
  type((school_text + "\r").c_str());  // the search goes on once this Enter is released
  wait_text(("ID " + std::to_string(school)).c_str());
  click(900, 5);
  wait_text("あなたが監督をする高校は");
  click(60, 305);
  wait_text("監督(あなた)の年収(万円)を決めてください。（-5000～1000000）※1000000は百億円です。");
  type("300\r");
  script_hint_to_news();
  write_old_history(*folder);
  run_program();

  EXPECT_EQ(player_univ, 15);
  EXPECT_EQ(player_koukou, school);
  EXPECT_EQ(name_of(univ_table[15].name), "流星大");
  EXPECT_EQ(univ_table[15].seed_ekiden01, 1);
  EXPECT_EQ(univ_table[15].in_ekiden10, 1);
  EXPECT_EQ(univ_table[3].seed_ekiden01, 0);
  EXPECT_EQ(univ_table[3].in_ekiden10, 0);
  EXPECT_EQ(univ_table[15].coach_salary, 300);
  EXPECT_EQ(game_flags[GF_SANDBOX_MODE], 1);
  EXPECT_EQ(unicolor[UC_R1][15], 0);
  EXPECT_EQ(unicolor[UC_G1][15], 100);
  EXPECT_EQ(unicolor[UC_B1][15], 150);
  std::string colours = read_file(folder->file("settei/unicolor.dat"));
  ASSERT_EQ(colours.size(), 960u);
  int32_t g1, g1_other;
  std::memcpy(&g1, colours.data() + 160 + 4 * 15, 4);
  std::memcpy(&g1_other, colours.data() + 160 + 4 * 14, 4);
  EXPECT_EQ(g1, 100);
  EXPECT_EQ(g1_other, 255);  // the other universities keep the default green
  // Every runner of the other universities had his pre-season.
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.grade == 4) {
      ASSERT_GT(r.growth_steps, 0);
    }
  expect_new_game_world(*folder, false);
}

TEST_F(NewGameRun, ThornyStartStripsThePlayersUniversity) {
  const std::string school_text = shipped_line("data/name/name_koukou.txt", 1234);
  const int school = expected_school(school_text);
  ASSERT_GE(school, 0);
  script_to_start_kind();
  click_text("いばらの道スタート");
  wait_text("最低の状態から駅伝界の頂点を目指してもよいですし、");
  key(DIK_SPACE);
  wait_text("※このゲームでは全国の市町村名を高校名としています");
  click(10, 110);  // 前頁 from the first page wraps to the last
  wait_text("88/88");
  click(10, 665);
  wait_text("検索する高校名を全角6文字以内で入力してください(ENTERで確定、ESCでキャンセル)");
  type((school_text + "\r").c_str());
  char page_line[16];
  std::snprintf(page_line, sizeof page_line, "%d/88", school / 20 + 1);
  wait_text(page_line);
  const int row_y = 176 + 24 * (school % 20) + 5;
  click(10, row_y);
  wait_text("あなたが監督をする高校は");
  click(210, 305);  // いいえ: back to the list
  wait_text(page_line);
  click(10, row_y);
  wait_text("あなたが監督をする高校は");
  click(60, 305);
  wait_text("次にあなたが監督をする大学をクリックしてください(どの大学を選んでも最初はいばらの道です)");
  click(410, 30 + 18 * 4 + 5);
  wait_text("あなたが監督をする大学は");
  click(60, 305);
  wait_text("監督(あなた)の年収(万円)を決めてください。（-5000～1000000）※1000000は百億円です。");
  type("-5000\r");
  script_hint_to_news();
  write_old_history(*folder);
  game_flags[GF_SANDBOX_MODE] = 1;  // left by an earlier game: not offered here
  run_program();

  EXPECT_EQ(player_univ, 4);
  EXPECT_EQ(player_koukou, school);
  EXPECT_EQ(game_flags[GF_SANDBOX_MODE], 0);
  EXPECT_EQ(univ_table[4].coach_salary, -5000);
  // University 4 held both seeds: university 39 takes them.
  EXPECT_EQ(univ_table[4].seed_ekiden01, 0);
  EXPECT_EQ(univ_table[4].seed_ekiden11, 0);
  EXPECT_EQ(univ_table[4].in_ekiden10, 0);
  EXPECT_EQ(univ_table[39].seed_ekiden01, 1);
  EXPECT_EQ(univ_table[39].seed_ekiden11, 1);
  EXPECT_EQ(univ_table[39].in_ekiden10, 1);
  // The player's runners had no pre-season. A growth call gains only now and
  // then: most older runners of the other teams have gained, none of his.
  int older = 0, grown = 0;
  for (const senshu_univ_rec& r : senshu_univ_table)
    if (r.univ_id == 4 || r.grade == 1) {
      ASSERT_EQ(r.growth_steps, 0);
    } else {
      ++older;
      grown += r.growth_steps > 0;
    }
  EXPECT_GT(grown, older * 3 / 4);
  older = grown = 0;
  for (const senshu_koukou_rec& r : senshu_koukou_table)
    if (r.koukou_id == school || r.grade == 1) {
      ASSERT_EQ(r.growth_steps, 0);
    } else {
      ++older;
      grown += r.growth_steps > 0;
    }
  EXPECT_GT(grown, older * 3 / 4);
  expect_new_game_world(*folder, true);
}

TEST_F(NewGameRun, DecliningOrClosingBeforeTheChoicesKeepsTheOldHistory) {
  // Declined: the world is untouched and the MENU comes back.
  univ_table[0].meisei = 4321;
  senshu_univ_table[0].grade = 0;
  wait_text("Hit Any Key");
  key(DIK_SPACE);
  click_text("新規スタート");
  wait_text("それでも新規スタートしますか？");
  click_text("やっぱりスタートしない");
  wait_text("つづきから始める");
  close_window();
  write_old_history(*folder);
  run_program();
  EXPECT_EQ(univ_table[0].meisei, 4321);
  EXPECT_EQ(senshu_univ_table[0].grade, 0);
  EXPECT_EQ(game_mode, MODE_QUIT);

  // Started, the sandbox question answered, and the window closed on the
  // university page: the program ends and the old history is still there.
  restart();
  game_flags[GF_SANDBOX_MODE] = 1;
  script_to_start_kind();
  click_text("楽ちんスタート");
  wait_text("Quorvantelモードにしますか、通常モードにしますか？");
  click_text("通常モード");
  wait_text("Hit Any Key");
  key(DIK_SPACE);
  wait_text("この大学で決定");
  close_window();
  write_old_history(*folder);
  run_program();
  EXPECT_EQ(game_mode, MODE_QUIT);
  EXPECT_EQ(game_flags[GF_SANDBOX_MODE], 0);
  EXPECT_EQ(new_game_setup, 0);
  for (const char* f : kOldHistoryFiles) EXPECT_EQ(read_file(folder->file(f)), kOldHistory) << f;
  EXPECT_EQ(file_size(folder->file("data/kako/nenpyou_univ0.dat")), -1);
}

// A shipped input that is missing or too short is refused with a message
// naming it before the world or any history file is touched.
TEST_F(NewGameRun, BadShippedInputsAreRefusedBeforeAnythingChanges) {
  struct refusal {
    const char* file;
    size_t keep_bytes;  // the file is cut to this length; SIZE_MAX removes it
  };
  const refusal cases[] = {
      {"data/name/name_mae.dat", 1999 * 13},
      {"data/name/name_ato.dat", 2232 * 13 - 1},
      {"data/meisei/shokiti.txt", SIZE_MAX},
      {"data/ikuseiryoku/shokiti_koukou.txt", SIZE_MAX},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.file);
    restart();
    std::string path = folder->file(c.file);
    if (c.keep_bytes == SIZE_MAX) {
      std::remove(path.c_str());
    } else {
      write_file(path, read_file(path).substr(0, c.keep_bytes));
    }
    write_old_history(*folder);
    univ_table[0].meisei = 4321;
    senshu_univ_table[0].grade = 0;
    koukou_table[5].meisei = 77;
    const std::string message = std::string(c.file) + "の読み込みに失敗";
    wait_text("ゲームのファイルが見つからないか壊れています");  // named at start-up already
    wait_text(c.file);
    wait_pumps(3);
    key(DIK_SPACE);
    wait_text("Quorvantel");  // the title page
    wait_text("Hit Any Key");
    key(DIK_SPACE);
    click_text("新規スタート");
    wait_text("それでも新規スタートしますか？");
    click_text("本当にスタート");
    wait_text(message.c_str());
    key(DIK_SPACE);
    run_program();
    EXPECT_EQ(game_mode, MODE_QUIT);
    EXPECT_EQ(univ_table[0].meisei, 4321);
    EXPECT_EQ(senshu_univ_table[0].grade, 0);
    EXPECT_EQ(koukou_table[5].meisei, 77);
    for (const char* f : kOldHistoryFiles) EXPECT_EQ(read_file(folder->file(f)), kOldHistory) << f;
  }
}
