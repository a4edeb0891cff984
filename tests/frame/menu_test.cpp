// The MENU: its click boxes, the settings it opens and the files they write,
// the holiday and the inline dialogues, through the real program loop.
#include <cstring>
#include <filesystem>

#include "frame/frame.h"
#include "frame/settings.h"
#include "frame_fixture.h"
#include "world/game_state.h"

using namespace kit_headless;

namespace {

// The program up to the MENU at the title.
void to_title_menu() {
  wait_text("Hit Any Key");
  key(DIK_SPACE);
  wait_text("つづきから始める");
}

}  // namespace

using MenuTest = FrameTest;

TEST_F(MenuTest, EveryItemAnswersAtTheFarCornerOfItsClickBox) {
  // Each box is fixed and most reach beyond their label; a click at the
  // bottom-right corner (x2, y2) must open the item. `answer` is a text of the
  // page the item opens; `back` leaves that page again.
  struct Case {
    const char* item;
    int x2, y2;
    const char* answer;
    void (*back)();
  } cases[] = {
      {"終了", 400, 36, "本当に終了しますか？", [] { click(0, 300); }},
      {"WindowモードONOFF", 400, 416, "フルスクリーンとウィンドウ画面を切り替えます。",
       [] {
         click(0, 372);
         wait_text("ゲーム再起動後にウィンドウ画面に切り替わります。");
         key(DIK_SPACE);
       }},
      {"選手年表記録設定", 694, 416, "選手年表用の記録について", [] { click(0, 200); }},
      {"監督としての実績", 694, 516, "ゲーム開始(再開)前は表示できませんm(__)m", [] { key(DIK_SPACE); }},
      {"監督するしない設定", 694, 566, "ゲーム開始(再開)前は変更できませんm(__)m", [] { key(DIK_SPACE); }},
      {"年間スケジュール", 694, 616, "Hit any key で戻る", [] { key(DIK_SPACE); }},
      {"高校と大学の違い", 694, 666, "高校と大学のシステム上の違いについて", [] { key(DIK_SPACE); }},
      {"特訓効果設定", 928, 116, "特訓の効果を変更します。", [] { click(0, 200); }},
      {"限界直面指数設定", 960, 216, "指数を入力願います", [] { key(DIK_ESCAPE); }},
      {"仮限界点設定", 960, 266, "仮限界点を0～500で入力願います", [] { key(DIK_ESCAPE); }},
      {"怪我しやすさ設定", 960, 316, "1つ目の値を0～1000000で入力願います", [] { key(DIK_ESCAPE); }},
      {"怪我からの復帰率設定", 960, 366, "何％の確率で怪我から復帰させるか", [] { key(DIK_ESCAPE); }},
      {"成長タイプ設定", 960, 416, "成長タイプを編集できます。", [] { click(10, 40); }},
      {"最大交渉成功確率設定", 960, 466, "交渉成功確率の最大値を設定できます。", [] { key(DIK_ESCAPE); }},
      {"調子・疲労影響度調整", 960, 516, "調子・疲労影響度調整画面", [] { click(10, 10); }},
      {"無理した影響設定", 960, 566, "無理した影響調整画面", [] { click(10, 10); }},
      {"正月駅伝区間配置設定", 960, 616, "AI予測タイムの最速の組み合わせで決めるかどうか", [] { key(DIK_ESCAPE); }},
      {"変更履歴表示", 412, 764, "Ver0.63", [] { click(74, 26); }},
      {"新規スタート", 400, 116, "それでも新規スタートしますか？", [] { click(240, 300); }},
  };
  to_title_menu();
  for (const Case& c : cases) {
    click(c.x2, c.y2);
    wait_text(c.answer);
    c.back();
    wait_text("【情報】");
  }
  EXPECT_EQ(run_game(), 0);
  // Every item came back to the MENU (the new game was declined).
  EXPECT_EQ(game_mode, MODE_QUIT);
}

TEST_F(MenuTest, TitleAndRunningGameOfferTheirOwnItems) {
  to_title_menu();
  EXPECT_EQ(run_game(), 0);
  const Frame* title = last_frame_with("つづきから始める");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->has("新規スタート"));
  EXPECT_FALSE(title->has("今のゲームに戻る"));
  EXPECT_FALSE(title->has("ルンルン休暇"));
  EXPECT_EQ(title->find("監督としての実績")->color, pack_color(100, 100, 100));
  EXPECT_EQ(title->find("終了")->color, pack_color(0, 200, 0));
  EXPECT_EQ(title->find("Quorvantelバージョン0.63")->y, 748);

  // During a game, from year 2 April on, the graduates item appears.
  struct Case {
    int year, month;
    bool graduates;
  } cases[] = {{1, 12, false}, {2, 3, false}, {2, 4, true}, {3, 1, true}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    start_kit();
    game_mode = MODE_RUNNING;
    game_year = c.year;
    game_month = c.month;
    draw_menu_screen();
    Frame f = page();
    EXPECT_TRUE(f.has("今のゲームに戻る"));
    EXPECT_TRUE(f.has("ルンルン休暇"));
    EXPECT_FALSE(f.has("新規スタート"));
    EXPECT_EQ(f.has("卒業生表示"), c.graduates) << c.year << "/" << c.month;
    EXPECT_EQ(f.find("監督としての実績")->color, pack_color(0, 200, 0));
  }
}

TEST_F(MenuTest, NumberPromptSettingsStoreWhatIsEnteredAndEscapeChangesNothing) {
  struct Case {
    const char* item;
    const char* prompt;
    int file;
    int32_t* global;
    const char* typed;  // out-of-range values first: they are asked again
    int32_t want;
  } cases[] = {
      {"限界直面指数設定", "指数を入力願います", SETTEI_GENKAI, &genkai_chokumen_sisuu, "0\r100\r99\r", 99},
      {"限界直面指数設定", "指数を入力願います", SETTEI_GENKAI, &genkai_chokumen_sisuu, "1\r", 1},
      {"仮限界点設定", "仮限界点を0～500で入力願います", SETTEI_KARI, &kari_jougen, "501\r500\r", 500},
      {"正月駅伝区間配置設定", "AI予測タイムの最速の組み合わせで決めるかどうか", SETTEI_AI, &ai_kakuritu01, "0\r", 0},
      {"怪我からの復帰率設定", "何％の確率で怪我から復帰させるか", SETTEI_KEGAKAIFUKU, &kega_kaifuku, "100\r", 100},
      {"怪我からの復帰率設定", "何％の確率で怪我から復帰させるか", SETTEI_KEGAKAIFUKU, &kega_kaifuku, "0\r", 0},
      {"最大交渉成功確率設定", "交渉成功確率の最大値を設定できます。", SETTEI_KAKUTOKU, &kakutoku_max, "0\r51\r50\r", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    std::string path_rel = settei_path(c.file);
    // A file with 4 extra bytes: any write would rewrite it at 4 bytes.
    std::string marked = i32_bytes({44}) + "mark";
    for (bool escape : {true, false}) {
      TearDown();
      SetUp();
      write_file(folder->file(path_rel.c_str()), marked);
      to_title_menu();
      click_text(c.item);
      wait_text(c.prompt);
      type(escape ? "\x1b" : c.typed);
      wait_text("【情報】");
      EXPECT_EQ(run_game(), 0);
      std::string after = read_file(folder->file(path_rel.c_str()));
      if (escape) {
        EXPECT_EQ(after, marked);
        EXPECT_EQ(*c.global, 44);
      } else {
        EXPECT_EQ(after, i32_bytes({c.want}));
        EXPECT_EQ(*c.global, c.want);
      }
    }
  }
}

TEST_F(MenuTest, InjurySettingsWriteTheFirstValueBeforeTheSecondIsAsked) {
  to_title_menu();
  click_text("怪我しやすさ設定");
  wait_text("1つ目の値を0～1000000で入力願います");
  type("1000001\r70\r");
  wait_text("2つ目の値を0～1000000で入力願います");
  wait_text("現在の1つ目の値は 70 、2つ目の値は 500 です。");
  type("\x1b");
  wait_text("【情報】");
  EXPECT_EQ(run_game(), 0);
  EXPECT_EQ(read_file(folder->file("settei/kegasettei.dat")), i32_bytes({70, 500}));
  EXPECT_EQ(kega_threshold, 70);
  EXPECT_EQ(kega_range, 500);
}

TEST_F(MenuTest, ValuePagesWriteOnLeavingAndRecomputeTheFactors) {
  to_title_menu();
  click_text("無理した影響設定");
  wait_text("無理した影響調整画面");
  click(159, 255);  // the muri_group value box reaches x 160
  wait_text("1～100で入力＞＞");
  type("0\r10\r");
  wait_text("現在は 10 です");
  click_text("前半突っ込んだ分の無理の蓄積調整");  // not a box: nothing happens
  click(12, 382);
  wait_text("1～100で入力＞＞");
  type("20\r");
  wait_text("現在は 20 です");
  click(10, 10);
  wait_text("【情報】");

  click_text("調子・疲労影響度調整");
  wait_text("調子・疲労影響度調整画面");
  click(449, 215);  // B(調子)
  wait_text("Bを1～100で入力＞＞");
  type("\x1b" "101\r7\r");  // no cancel here: Escape does nothing, 101 is asked again
  wait_text("B(調子)=7");
  click(10, 10);
  wait_text("【情報】");
  EXPECT_EQ(run_game(), 0);

  EXPECT_EQ(read_file(folder->file("settei/murisettei.dat")), i32_bytes({10, 20}));
  EXPECT_DOUBLE_EQ(muri_group_factor, 1.0);
  EXPECT_DOUBLE_EQ(muri_front_factor, 2.0);
  std::string bl = read_file(folder->file("settei/blsettei.dat"));
  ASSERT_EQ(bl.size(), 400u);
  EXPECT_EQ(bl.substr(0, 16), i32_bytes({1, 7, 1, 1}));
  EXPECT_EQ(bl.substr(396), i32_bytes({1}));
}

TEST_F(MenuTest, ChoicePagesWriteTheirOneValue) {
  // Reserved ints of blsettei come back as they were read.
  to_title_menu();
  click_text("特訓効果設定");
  wait_text("現在の設定は MAXまでガンガン上がるです。");
  click_text("Bまではガンガン上がる");
  wait_text("Bまではガンガン上がるになりました。");
  key(DIK_SPACE);
  wait_text("【情報】");
  click_text("選手年表記録設定");
  wait_text("現在の設定は 自分の学校の選手だけ記録する です");
  click_text("全選手記録する");
  wait_text("全選手記録する になりました。");
  key(DIK_SPACE);
  wait_text("【情報】");
  click_text("WindowモードONOFF");
  wait_text("フルスクリーンとウィンドウ画面を切り替えます。");
  click_text("フルスクリーン");
  wait_text("ゲーム再起動後にフルスクリーンに切り替わります。");
  key(DIK_SPACE);
  wait_text("【情報】");
  EXPECT_EQ(run_game(), 0);
  EXPECT_EQ(read_file(folder->file("settei/tokkunkoukasettei.dat")), i32_bytes({2}));
  EXPECT_EQ(read_file(folder->file("settei/senshunenpyou.dat")), std::string(1, '\1'));
  EXPECT_EQ(read_file(folder->file("settei/windowmode.dat")), std::string(1, '\0'));
}

TEST_F(MenuTest, BackWithoutChangeRewritesOnlyTheSpecialTrainingFile) {
  write_file(folder->file("settei/tokkunkoukasettei.dat"), i32_bytes({1}) + "mark");
  write_file(folder->file("settei/senshunenpyou.dat"), std::string("\1mark"));
  to_title_menu();
  click_text("特訓効果設定");
  wait_text("現在の設定は Aまではガンガン上がるです。");
  click_text("変更せずに戻る");
  wait_text("【情報】");
  click_text("選手年表記録設定");
  wait_text("現在の設定は 全選手記録する です");
  click_text("変更せずに戻る");
  wait_text("【情報】");
  EXPECT_EQ(run_game(), 0);
  EXPECT_EQ(read_file(folder->file("settei/tokkunkoukasettei.dat")), i32_bytes({1}));
  EXPECT_EQ(read_file(folder->file("settei/senshunenpyou.dat")), std::string("\1mark"));
}

TEST_F(MenuTest, HolidayIsRefusedDuringAnEntryAndArmedOtherwise) {
  start_kit();
  game_mode = MODE_RUNNING;
  game_screen = SCREEN_MENU;
  game_year = 3;
  game_month = 7;
  entry_screen_open = 1;
  vacation_active = 0;
  wait_pumps(1);  // the MENU first waits for everything to be released
  click_text("ルンルン休暇");
  wait_text("エントリー画面の時はルンルン休暇に入れませんm(__)m");
  key(DIK_SPACE);
  menu_screen();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(vacation_active, 0);
  EXPECT_EQ(game_screen, SCREEN_MENU);

  // Team management is refused the same way.
  reset();
  key_up(DIK_SPACE);  // the key that closed the last message
  click_text("監督するしない設定");
  wait_text("エントリー画面の時は変更できませんm(__)m");
  key(DIK_SPACE);
  wait_text("【情報】");
  click_text("ルンルン休暇");
  wait_text("エントリー画面の時はルンルン休暇に入れませんm(__)m");
  key(DIK_SPACE);
  menu_screen();
  EXPECT_FALSE(guard_tripped()) << guard_message();

  // Escape at the month prompt arms nothing.
  entry_screen_open = 0;
  reset();
  key_up(DIK_SPACE);  // the key that closed the last message
  click_text("ルンルン休暇");
  wait_text("何年後（0～50）までスキップしますか？");
  type("2\r");
  wait_text("2年後である5年の何月（1～12）までスキップしますか？");
  type("\x1b");
  menu_screen();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(vacation_active, 0);
  EXPECT_EQ(vacation_until_year, 5);  // kept once typed, but never used
  EXPECT_EQ(game_screen, SCREEN_MENU);

  reset();
  key_up(DIK_ESCAPE);  // the key that cancelled the last prompt
  click_text("ルンルン休暇");
  wait_text("100年プレイで10GB程度ハードディスクの容量を必要とします。");
  type("51\r0\r");
  wait_text("0年後である3年の何月（1～12）までスキップしますか？");
  type("13\r6\r");
  menu_screen();
  EXPECT_FALSE(guard_tripped());
  EXPECT_EQ(vacation_active, 1);
  EXPECT_EQ(vacation_until_year, 3);
  EXPECT_EQ(vacation_until_month, 6);
  EXPECT_EQ(game_screen, SCREEN_HOLIDAY);
}

TEST_F(MenuTest, TeamManagementFlipsItsSwitches) {
  start_kit();
  game_mode = MODE_RUNNING;
  entry_screen_open = 0;
  for (int slot : {GF_NO_UNIV_COACHING, GF_NO_KOUKOU_COACHING, GF_NO_TRAIN_TOGETHER, GF_NO_RECRUITING,
                   GF_NOT_AFFILIATED})
    game_flags[slot] = 0;
  wait_pumps(1);
  click_text("監督するしない設定");
  wait_text("付属高校に");
  click(347, 615);  // 付属高校に: 変更
  wait_pumps(5);
  click(300, 300);  // 高校の監督を: 変更
  wait_pumps(5);
  click(300, 300);  // and back
  wait_pumps(5);
  click(10, 10);
  wait_text("【情報】");
  menu_screen();
  EXPECT_FALSE(guard_tripped());
  EXPECT_EQ(game_flags[GF_NOT_AFFILIATED], 1);
  EXPECT_EQ(game_flags[GF_NO_KOUKOU_COACHING], 0);
  EXPECT_EQ(game_flags[GF_NO_UNIV_COACHING], 0);
}

TEST_F(MenuTest, AnEntryCutShortByTheClosingWindowStoresNothing) {
  // Digits typed but never confirmed: the window goes away during the prompt.
  struct Case {
    void (*screen)();
    int32_t* global;
    int file;
    int x, y;  // a value box to click first, or -1
  } cases[] = {
      {limit_index_settings, &genkai_chokumen_sisuu, SETTEI_GENKAI, -1, -1},
      {injury_settings, &kega_threshold, SETTEI_KEGA, -1, -1},
      {overexertion_settings, &muri_group, SETTEI_MURI, 20, 245},
      {growth_type_settings, &seichou_rate[0], SETTEI_SEICHOU, 161, 151},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    start_kit();
    *c.global = 33;
    game_mode = MODE_TITLE;
    if (c.x >= 0) {
      wait_pumps(1);
      click(c.x, c.y);
    }
    wait_pumps(3);
    type("12");
    c.screen();
    EXPECT_EQ(*c.global, 33) << settei_path(c.file);
    EXPECT_EQ(file_size(folder->file(settei_path(c.file))), -1) << settei_path(c.file);
  }
}

TEST_F(MenuTest, ClicksJustOutsideTheBoxesDoNothing) {
  to_title_menu();
  for (auto [x, y] : {std::pair{401, 28}, {129, 28}, {695, 408}, {961, 208}, {929, 108}, {413, 756},
                      {401, 108}, {400, 37}, {800, 99}})
    click(x, y);
  wait_pumps(5);
  wait_text("【情報】");
  EXPECT_EQ(run_game(), 0);
  for (const Frame& f : frames())
    if (!f.has("Hit Any Key")) {
      EXPECT_TRUE(f.has("【情報】")) << f.dump();
    }
}

TEST_F(MenuTest, ContinueWithoutASaveStaysOnTheMenu) {
  to_title_menu();
  click_text("つづきから始める");
  wait_text("セーブデータが見つかりません");
  key(DIK_SPACE);
  wait_text("新規スタート");
  EXPECT_EQ(run_game(), 0);
  EXPECT_EQ(load_failed, 1);
  const Frame* last = &frames().back();
  EXPECT_TRUE(last->has("つづきから始める"));
}

TEST_F(MenuTest, RunningGameItemsAnswerAtTheFarCornerOfTheirBoxes) {
  // The items offered only during a game. `answer` is a text of the page the
  // item opens, or nullptr when the page belongs to another part of the game:
  // then any page other than the MENU must have been shown.
  struct Case {
    const char* item;
    int x2, y2;
    const char* answer;
  } cases[] = {
      {"今のゲームに戻る", 128, 36, nullptr},
      {"ルンルン休暇", 336, 516, "何年後（0～50）までスキップしますか？"},
      {"卒業生表示", 336, 616, nullptr},
      {"過去天候確認", 336, 716, nullptr},
      {"監督としての実績", 694, 516, "表示準備中です…しばらくお待ちください"},
      {"監督するしない設定", 694, 566, "付属高校に"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    TearDown();  // the window of the last case is gone
    SetUp();
    start_kit();
    game_mode = MODE_RUNNING;
    game_screen = SCREEN_MENU;
    game_year = 3;
    game_month = 7;
    entry_screen_open = 0;
    wait_pumps(1);
    click(c.x2, c.y2);
    wait_pumps(10);
    menu_screen();  // returns when the item leaves the MENU or the script ends
    EXPECT_FALSE(guard_tripped()) << guard_message();
    if (c.x2 == 128) {
      EXPECT_EQ(game_screen, SCREEN_NEWS);
      continue;
    }
    EXPECT_EQ(game_screen, SCREEN_MENU);
    if (c.answer) {
      EXPECT_TRUE(saw_text(c.answer));
    } else {
      bool left = false;
      for (const Frame& f : frames()) left = left || (!f.texts.empty() && !f.has("【情報】"));
      EXPECT_TRUE(left);
    }
  }
}

TEST_F(MenuTest, ScheduleShowsTheTurnOfARunningGameOnly) {
  start_kit();
  struct Case {
    int mode, day;
    const char* date;  // nullptr: no date line
  } cases[] = {{MODE_TITLE, 5, nullptr},
               {MODE_RUNNING, 5, "現在3年7月上旬"},
               {MODE_RUNNING, 15, "現在3年7月中旬"},
               {MODE_RUNNING, 25, "現在3年7月下旬"}};
  for (const Case& c : cases) {
    reset();
    game_mode = c.mode;
    game_year = 3;
    game_month = 7;
    game_day = c.day;
    key(DIK_SPACE);
    annual_schedule_view();
    EXPECT_FALSE(guard_tripped()) << guard_message();
    ASSERT_FALSE(frames().empty());
    const Frame& f = frames().back();
    if (c.date) {
      ASSERT_TRUE(f.has(c.date)) << f.dump();
      EXPECT_EQ(f.find(c.date)->x, 300);
      EXPECT_EQ(f.find(c.date)->y, 0);
    } else {
      EXPECT_FALSE(f.has("現在")) << f.dump();
    }
    // 36 rows from y 45; every even row on a dark-green band.
    int bands = 0;
    for (const Rect& r : f.rects) bands += r.color == pack_color(0, 50, 0) && r.fill;
    EXPECT_EQ(bands, 18);
    EXPECT_EQ(f.find("3月下旬")->y, 45 + 20 * 35);
    // Rows without an event draw nothing in that column.
    for (const char* turn : {"9月中旬", "12月上旬", "12月中旬", "1月下旬"}) {
      int y = f.find(turn)->y;
      for (const Text& t : f.texts) {
        if (t.y != y) continue;
        EXPECT_TRUE(t.x == 10 || (t.x == 150 && std::string(turn) == "9月中旬")) << t.utf8();
      }
    }
  }
}
