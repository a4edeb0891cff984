// The fixed news of the calendar: the footer of every date, the explanation
// lines of 5 May and 5 August, and the race-day weather looked up in the
// weather log.
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "screens/news.h"
#include "world/game_state.h"

namespace {

// One date's footer: up to three lines, with nullptr in each slot that stays empty.
struct footer_row {
  int month, day;
  const char* line[3];
};

// Shared by the three summer-camp dates (15 August, 25 August, 5 September) as their second and
// third lines.
const char* const kCampLine2 = "絶好のコンディションで行われ、疲労もほとんど溜まりません。";
const char* const kCampLine3 = "夏合宿の成果を確認するよい機会かもしれません。";
// Used on 25 July as the third line and on 5 August as the second.
const char* const kZentaiFame = "「全体」では上位100名の所属高校に名声ポイントが与えられます";
const char* const kNothingToday = "今日の予定は特にありません。";

// 5 April is handled apart (its hints belong to year 1 only).
const footer_row kFooter[] = {
    {4, 15, {"今日は高校生の5000m記録会が行われます。", nullptr, nullptr}},
    {4, 25, {"今日は高校生の10000m記録会が行われます。", nullptr, nullptr}},
    {5, 5,
     {"今日は大学の対校戦5000m大会が開かれます。",
      "大学ではこの大会や記録会、学生ハーフでは、1名参加につき費用が1掛かります。(高校は無料)",
      "10月駅伝、11月駅伝予選会、11月駅伝、正月駅伝予選会、正月駅伝では参加費用は掛かりません。"}},
    {5, 15, {"今日は大学の対校戦10000m大会が開かれます。", nullptr, nullptr}},
    {5, 25, {"今日は大学の対校戦ハーフマラソン大会が開かれます。", nullptr, nullptr}},
    {6, 5, {"今日は高校生の1500m記録会が行われます。", nullptr, nullptr}},
    {6, 15,
     {"今日は11月駅伝予選会が行われます。",
      "11月駅伝は8校がシードされて出場権を得ていますが、残りの7の枠をかけて32校が争います。",
      "各大学8名の10000mトラックレースの合計タイムで争われます。"}},
    {6, 25, {"今日は高校生の5000m記録会が行われます。", nullptr, nullptr}},
    {7, 5, {"今日は大学の5000m記録会が行われます。", nullptr, nullptr}},
    {7, 15, {"今日は大学の10000m記録会が行われます。", nullptr, nullptr}},
    {7, 25,
     {"今日は大学の市民ハーフマラソン大会が行われます。",
      "今日は全国高校体育大会「全体」1500m、8月初めには全体5000mが行われます。", kZentaiFame}},
    {8, 5, {"今日は全国高校体育大会「全体」5000mも行われます。", kZentaiFame, nullptr}},
    {8, 15, {"今日は大学の避暑地ハ－フマラソン大会が行われます。", kCampLine2, kCampLine3}},
    {8, 25, {"今日は大学の避暑地10000m記録会が行われます。", kCampLine2, kCampLine3}},
    {9, 5, {"今日は大学の避暑地5000m記録会が行われます。", kCampLine2, kCampLine3}},
    {9, 15, {"高校生の10000m記録会が行われます。", nullptr, nullptr}},
    {9, 25, {"今日は高校生の5000m記録会が行われます。", nullptr, nullptr}},
    {10, 5,
     {"今日は10月駅伝が行われます。", "正月駅伝のシード校10校によって、正月駅伝よりも少ない区間、短い距離で争われます。",
      "駅伝シーズンの開幕です！！"}},
    {10, 15,
     {"今日は正月駅伝予選会が行われます。",
      "正月駅伝は10校がシードされて出場権を得ていますが、残りの10の枠をかけて30校が争います。",
      "ハーフマラソンの距離を各大学12名が走破し、上位10名の合計タイムで争われます。"}},
    {10, 25,
     {"今日は大学の10000m記録会が行われます。", "全国高校駅伝の都道府県予選が行われます",
      "各都道府県1位は全国大会出場権、6位までは地区大会出場権を獲得します"}},
    {11, 5,
     {"今日は11月駅伝が行われます。", "シード校8校と6月に行われた予選会を勝ち抜いた7校の合計15校が出場します。",
      "3駅伝のうち二つ目の大会です。上位8校には来年のシード権が与えられます。"}},
    {11, 15,
     {"今日は大学の市民ハーフマラソン大会が行われます。",
      "正月駅伝の出場を決めている大学では、選手の選考に使われることも多いようです。",
      "高校生の5000m記録会も行われます。"}},
    {11, 25,
     {"今日は大学の10000m記録会が行われます。",
      "全国高校駅伝の地区代表選考会が行われます。各地区1位は全国大会出場権を獲得、",
      "1位が既に全国大会出場権を獲得している場合には2位が全国大会出場権を獲得します"}},
    {12, 5, {kNothingToday, nullptr, nullptr}},
    {12, 15, {kNothingToday, nullptr, nullptr}},
    {12, 25, {"今日は全国高校駅伝(年末駅伝)が行われます。", nullptr, nullptr}},
    {1, 5,
     {"今日は国民的一大イベントである正月駅伝が開催されます！！",
      "シード校10校と予選会を勝ち抜いた10校の合わせて20校で正月の頂点を目指します。",
      "3駅伝最後の大会です。上位10校には来年のシード権と10月駅伝の出場権が与えられます。"}},
    {1, 15,
     {"今日は大学の施設の更新日です。(高校は管理不要です)", "次の画面で施設の更新が可能です。",
      "また、新チームの目標順位も決まったようです。学校画面にてご確認ください。"}},
    {1, 25, {kNothingToday, nullptr, nullptr}},
    {2, 5, {"今日は高校生の1500m記録会が行われます。", nullptr, nullptr}},
    {2, 15, {"今日は高校生の5000m記録会が行われます。", nullptr, nullptr}},
    {2, 25, {"今日は高校生の10000m記録会が行われます。", nullptr, nullptr}},
    {3, 5,
     {"今日は大学の学生ハーフマラソン大会が開催されます。", "4年生も出場可能ですが、名声は3年生以下しか得られません。",
      "来季の駅伝シーズンを占う重要な大会です。"}},
    {3, 15, {"今日は春の高校居間駅伝が行われます。1・2年生のみが出場できます。", "名声上位150校が招待されています。", nullptr}},
    {3, 25, {"今日で4年生は卒業です。", "4年間お疲れ様でした。", nullptr}},
};

// Drawn by news_intro_lines on 5 May only, one line every 20 pixels from y 60 down.
const char* const kMayIntro[] = {
    "今日から大学の対校戦が3回連続で行われます。",
    "各種目で8位までに入賞すると所属大学に得点が入ります。",
    "今日は5000mトラックレース、次回は10000mトラックレース、最終日はハーフマラソン大会です。",
    "総合得点で順位が決せられ、上位2チームは昇格、下位2チームは降格します。",
    "1部で総合8位までの大学は名声を得られます。",
    "また、所属部数に関係なく、各種目入賞者の所属大学も名声を獲得します",
};
// The 5 August counterpart of kMayIntro, three lines from y 60.
const char* const kAugustIntro[] = {
    "今日から大学の夏合宿が始まります。(高校には夏合宿はありませんm(__)m)",
    "走力が大きく伸びるチャンスです。",
    "日数×人数分費用が掛かりますが、なるべく参加するとよいでしょう。",
};

// Records of the weather log read at a time; the window is serviced between blocks.
constexpr int kWeatherBlock = 64;

}  // namespace

// All three slots are cleared first, so a date that is neither 5 April nor in kFooter (10 April,
// say) comes back with three nullptrs and shows no footer.
void news_today_texts(int32_t year, int32_t month, int32_t day, const char* (&lines)[3]) {
  lines[0] = lines[1] = lines[2] = nullptr;
  // In year 1 all three slots are filled; from year 2 on only the third is, so the race line stays
  // in the bottom slot either way.
  if (month == 4 && day == 5) {
    if (year == 1) {
      lines[0] = "このゲームは基本ENTERキーで進められます。";
      lines[1] = "緑色の文字はクリックすると何かしら反応します。";
    }
    lines[2] = "今日は高校生の1500m記録会が行われます。";
    return;
  }
  // A linear scan of kFooter; the first row with the same month and day is copied whole, its
  // nullptrs included.
  for (const footer_row& row : kFooter) {
    if (row.month == month && row.day == day) {
      for (int i = 0; i < 3; ++i) lines[i] = row.line[i];
      return;
    }
  }
}

// A dim rule at y 705, then each non-null line at y 708, 728 or 748 by its slot, so an empty slot
// leaves a gap.
void news_today_lines() {
  paint_line(0, 705, 1024, 705, color_dim(), 1);
  const char* lines[3];
  news_today_texts(game_year, game_month, game_day, lines);
  for (int i = 0; i < 3; ++i)
    if (lines[i]) put_text(2, 708 + 20 * i, lines[i], color_text(), font16);
}

// Only 5 May and 5 August set lines; on any other date count stays 0 and nothing is drawn.
void news_intro_lines() {
  const char* const* lines = nullptr;
  int count = 0;
  if (game_month == 5 && game_day == 5) {
    lines = kMayIntro;
    count = static_cast<int>(sizeof kMayIntro / sizeof kMayIntro[0]);
  } else if (game_month == 8 && game_day == 5) {
    lines = kAugustIntro;
    count = static_cast<int>(sizeof kAugustIntro / sizeof kAugustIntro[0]);
  }
  for (int i = 0; i < count; ++i) put_text(2, 60 + 20 * i, lines[i], color_text(), font16);
}

// Each log record is five int32 values (year, month, day, weather, wind), 20 bytes. Returns false
// only when the window went away during the scan, after setting MODE_QUIT; a missing log or a
// missing date still returns true.
bool race_day_weather_line(int32_t year, int32_t month, int32_t day) {
  FILE* f = game_fopen("data/tenki/tenki.dat", "rb");
  if (!f) return true;  // no log: the page goes on without the line
  int32_t block[kWeatherBlock][5];
  bool found = false;
  int32_t weather = 0, wind = 0;
  for (;;) {
    // fread counts whole 20-byte records only, so a partial record at the end of the log is never
    // looked at.
    size_t n = std::fread(block, 20, kWeatherBlock, f);
    // The scan stops at the first record with the date; any later duplicate is ignored.
    for (size_t i = 0; i < n && !found; ++i) {
      if (block[i][0] == year && block[i][1] == month && block[i][2] == day) {
        found = true;
        weather = block[i][3];
        wind = block[i][4];
      }
    }
    // A short block marks the end of the log or a read error: a 100-record log is read as 64
    // records, then 36, and the loop ends.
    if (found || n < static_cast<size_t>(kWeatherBlock)) break;
    // Messages are serviced only between full blocks, before the next read.
    if (pump_messages() == -1) {
      std::fclose(f);
      game_mode = MODE_QUIT;
      return false;
    }
  }
  std::fclose(f);
  // No record for the date: nothing is drawn on the page.
  if (!found) return true;
  put_text_fmt(0, 120, color_text(), font16, "開催日の天候　%s", weather_label(weather));
  put_text(180, 120, wind_label(wind), color_text(), font16);
  return true;
}
