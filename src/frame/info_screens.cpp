/*
 * Two read-only information pages, each drawn once from a constant table and closed by any press.
 * annual_schedule_view lists the 36 turns of a year with the high-school and university events of
 * each, and system_differences_view prints headed paragraphs at fixed heights.
 */
#include "frame/frame.h"
#include "frame/input.h"
#include "kit/kit.h"
#include "world/game_state.h"

namespace {

// An empty string marks a turn with no event on that side, and nothing is drawn for it.
struct schedule_row {
  const char* turn;
  const char* koukou;
  const char* univ;
};

// Twelve months of three turns each, from April to March, one row per turn in draw order.
const schedule_row kSchedule[36] = {
    {"4月上旬", "1500m記録会", ""},
    {"4月中旬", "5000m記録会", ""},
    {"4月下旬", "10000m記録会", ""},
    {"5月上旬", "", "対校戦5000m"},
    {"5月中旬", "", "対校戦10000m"},
    {"5月下旬", "", "対校戦ハーフ"},
    {"6月上旬", "1500m記録会", ""},
    {"6月中旬", "", "11月駅伝予選会"},
    {"6月下旬", "5000m記録会", ""},
    {"7月上旬", "", "5000m記録会"},
    {"7月中旬", "", "10000m記録会"},
    {"7月下旬", "全国高校体育大会1500m", "市民ハーフ"},
    {"8月上旬", "全国高校体育大会5000m", "夏合宿"},
    {"8月中旬", "", "避暑地ハーフ"},
    {"8月下旬", "", "避暑地10000m"},
    {"9月上旬", "", "避暑地5000m"},
    {"9月中旬", "10000m記録会", ""},
    {"9月下旬", "5000m記録会", ""},
    {"10月上旬", "", "10月駅伝"},
    {"10月中旬", "", "正月駅伝予選会"},
    {"10月下旬", "全国高校駅伝都道府県予選", "10000m記録会"},
    {"11月上旬", "", "11月駅伝"},
    {"11月中旬", "5000m記録会", "市民ハーフ"},
    {"11月下旬", "高校駅伝地区大会", "10000m記録会"},
    {"12月上旬", "", ""},
    {"12月中旬", "", ""},
    {"12月下旬", "全国高校駅伝(年末駅伝)", ""},
    {"1月上旬", "", "正月駅伝"},
    {"1月中旬", "※高校は施設の管理は不要", "施設更新(スカウト雇うなども)"},
    {"1月下旬", "", ""},
    {"2月上旬", "1500m記録会", ""},
    {"2月中旬", "5000m記録会", ""},
    {"2月下旬", "10000m記録会", ""},
    {"3月上旬", "", "学生ハーフ"},
    {"3月中旬", "春の高校居間駅伝", ""},
    {"3月下旬", "選手獲得イベント", "選手獲得イベント"},
};

// y is the absolute line height; head lines are drawn at x 300, the others at x 0.
struct difference_line {
  int y;
  bool head;
  const char* text;
};

const difference_line kDifferences[] = {
    {70, true, "☆ 練習"},
    {90, false, "高校の練習は1ターンについて1人だけ手動で選んで「一緒に練習」をします。成長機会が優遇されます。"},
    {110, false, "なお、「一緒に練習」をしない選手も自動で成長します。また、大学のような距離の設定はできません。"},
    {130, false, "大学の練習は各選手トラック5千・1万、ロード23km、各特訓の中から選んで設定し、それに基づき自動で練習します。"},
    {160, true, "☆ スカウト"},
    {180, false, "中学生へのスカウト活動には「熱烈勧誘」はありません。"},
    {200, false, "高校生へのスカウト活動は、他の高校の選手に1ターンに1人だけ「熱烈勧誘」することで行います。"},
    {220, false, "「熱烈勧誘」すると仲良し度が上がり、3月下旬の新入生獲得イベントに好影響を与えます。"},
    {240, false, "また、自分の高校の選手は自分の大学に優先的に入学させることができます。"},
    {270, true, "☆ 資金や施設"},
    {290, false, "高校では資金や施設の心配は不要です(システムがありません)"},
    {310, false, "大学では資金繰りや施設、スタッフとの契約の必要があり、施設・スタッフ契約更新は1月中旬に行います。"},
    {340, true, "☆ スピードとスタミナのランク付け"},
    {360, false, "高校のスピードは1500m、スタミナは10000mを走ったとした場合の理論値からランク付けしています"},
    {380, false, "このランク付けの結果、高校生の場合はスピードスタミナ両方ともがSランクになることもあるようです。"},
    {400, false, "大学のスピードは1500m、スタミナは42195mを走ったとした場合の理論値からランク付けしています"},
    {420, false, "このランク付けの結果、大学生の場合はスピードスタミナ両方ともがSやAになることはないようです。"},
    {440, false, "トラック5000mの練習をしているとスピードに偏りますし、ロード23kmだとスタミナに偏ります。"},
    {460, false, "なお、高校生のタイムは、大学生と同じ計算方法でタイムを算出した後に高校生ぽくなるよう補正しています。"},
};

}  // namespace

void annual_schedule_view() {
  int grey = color_text();
  clear_frame();
  // The current date appears only once a game is running.
  if (game_mode >= MODE_RUNNING) {
    // game_day 5 picks the first-third label, 15 the middle one, and any other day the last.
    const char* format = game_day == 5 ? "現在%d年%d月上旬" : game_day == 15 ? "現在%d年%d月中旬" : "現在%d年%d月下旬";
    put_text_fmt(300, 0, grey, font16, format, game_year, game_month);
  }
  put_text(760, 0, "Hit any key で戻る", grey, font16);
  // Shades every other 20-pixel band. 45 + 20 * 35 = 745 is the last band start below 765, so the
  // 36 bands line up with the 36 schedule rows.
  for (int i = 0; 45 + 20 * i < 765; ++i)
    if (i % 2 == 0) paint_rect(0, 45 + 20 * i, 1023, 65 + 20 * i, color_panel(), 1);
  put_text(150, 25, "高校", grey, font16);
  put_text(600, 25, "大学", grey, font16);
  for (int i = 0; i < 36; ++i) {
    int y = 45 + 20 * i;
    put_text(10, y, kSchedule[i].turn, grey, font16);
    if (*kSchedule[i].koukou) put_text(150, y, kSchedule[i].koukou, grey, font16);
    if (*kSchedule[i].univ) put_text(600, y, kSchedule[i].univ, grey, font16);
  }
  present_frame();
  wait_for_press();
  // A 300 ms pause follows the press before the caller continues.
  wait_ms(300);
}

void system_differences_view() {
  int grey = color_text();
  // Fills the whole page with the panel colour instead of clearing it.
  paint_rect(0, 0, 1023, 768, color_panel(), 1);
  put_text(300, 10, "高校と大学のシステム上の違いについて", grey, font16);
  for (const difference_line& l : kDifferences) put_text(l.head ? 300 : 0, l.y, l.text, grey, font16);
  put_text(400, 748, "Hit any key or Click", grey, font16);
  present_frame();
  wait_for_press();
}
