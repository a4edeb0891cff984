// PLACEHOLDERS for the result sections of the news page (see news_results.h).
#include "frame/input.h"
#include "kit/kit.h"
#include "screens/news.h"
#include "screens/news_results.h"
#include "world/game_state.h"

namespace {

void pending_note(const char* what) {
  put_text_fmt(300, 300, color_text(), font16, "%s（この表示は準備中です）", what);
}

}  // namespace

bool news_univ_relay_results_placeholder(int32_t univ_race_code) {
  int32_t month = univ_race_code == 10 ? 10 : univ_race_code == 11 ? 11 : 1;
  if (!race_day_weather_line(game_year, month, 5)) return false;
  pending_note(univ_race_code == 10 ? "10月駅伝の結果" : univ_race_code == 11 ? "11月駅伝の結果" : "正月駅伝の結果");
  return true;
}

bool news_league_interim_placeholder() {
  pending_note("大学対校戦途中経過");
  return true;
}

bool news_league_final_placeholder() {
  pending_note("大学対校戦総合成績");
  return true;
}

bool news_yosen11_result_placeholder() {
  pending_note("11月駅伝予選会の結果");
  return true;
}

bool news_yosen01_result_placeholder() {
  if (!race_day_weather_line(game_year, 10, 15)) return false;
  pending_note("正月駅伝予選会の結果");
  return true;
}

bool news_koukou_relay_results_placeholder(int32_t koukou_ekiden_kind) {
  bool ok = true;
  switch (koukou_ekiden_kind) {
    case 0:
      ok = race_day_weather_line(game_year, 10, 25);
      if (ok) pending_note("高校駅伝都道府県予選の結果");
      break;
    case 1:
      ok = race_day_weather_line(game_year - 1, 12, 25);
      if (ok) pending_note("全国高校駅伝の結果");
      break;
    case 2:
      ok = race_day_weather_line(game_year, 11, 25);
      if (ok) pending_note("高校駅伝地区大会の結果");
      break;
    default:
      ok = race_day_weather_line(game_year, 3, 15);
      if (ok) pending_note("春の高校居間駅伝の結果");
      break;
  }
  return ok;
}

