// PLACEHOLDER for the high-school relay results of the news page (see news_results.h).
#include "frame/input.h"
#include "kit/kit.h"
#include "screens/news.h"
#include "screens/news_results.h"
#include "world/game_state.h"

namespace {

// Draws the note at a fixed spot on a frame the caller has already started, so it lands under the
// weather line drawn just before it.
void pending_note(const char* what) {
  put_text_fmt(300, 300, color_text(), font16, "%s（この表示は準備中です）", what);
}

}  // namespace

// Keeps the page shape for each meet: the race-day weather line of the meet's date, then a note in
// place of the results. Any kind other than 0, 1 or 2 takes the kind 3 branch. Kind 1 uses 25
// December of game_year - 1, since its page is shown in January. When the weather line fails, the
// note is skipped and false is returned.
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

