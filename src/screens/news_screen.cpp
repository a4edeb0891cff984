// The news screen: the page of the date with its sections, the page keys of
// the two-page dates, and 進む with the reminders of the turn's duties.
#include "frame/input.h"
#include "kit/kit.h"
#include "records/text_line_viewer.h"
#include "screens/hub_extras.h"
#include "screens/news.h"
#include "screens/news_results.h"
#include "season/train_together.h"
#include "univ_replay/last_results.h"
#include "world/world_tables.h"

namespace {

bool koukou_runner_id_ok(int32_t id) { return id >= 0 && id < SENSHU_KOUKOU_COUNT; }

// The sections of the upper area of the date; false when the drawing was abandoned.
bool news_sections() {
  const int32_t m = game_month, d = game_day;
  if (m == 4 && d == 5) return news_new_entrant_rankings();
  if ((m == 5 || m == 8) && d == 5) {
    news_intro_lines();
    return true;
  }
  if (m == 5 && (d == 15 || d == 25)) return news_league_interim();
  if (m == 6 && d == 5) return news_league_final();
  if (m == 6 && d == 25) return news_yosen11_result();
  if (m == 10 && d == 15) return news_univ_relay_results(10);
  if (m == 10 && d == 25) return news_yosen01_result();
  if (m == 11 && d == 5) return news_koukou_relay_results(0);
  if (m == 11 && d == 15) return news_univ_relay_results(11);
  if (m == 12 && d == 5) return news_koukou_relay_results(2);
  if (m == 1 && d == 5) return news_koukou_relay_results(1);
  if (m == 1 && d == 15) return news_univ_relay_results(1);
  if ((m == 1 && d == 25) || m == 2 || (m == 3 && d != 25)) return news_trait_rankings();
  if (m == 3 && d == 25) return news_koukou_relay_results(3);
  return true;
}

// The lowest runner id of a school whose grade lies in lo..hi; -1 when none.
int32_t first_runner_of_school(int32_t school, int32_t lo, int32_t hi) {
  for (int32_t id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    if (r.koukou_id == school && r.grade >= lo && r.grade <= hi) return id;
  }
  return -1;
}

// Shows the first runner of `school` in grades lo..hi; the shown runner stays
// as he was when the school has none.
void show_school(int32_t school, int32_t lo, int32_t hi) {
  shown_koukou = school;
  int32_t id = first_runner_of_school(school, lo, hi);
  if (id >= 0) shown_senshu_koukou = id;
}

void show_runner(int32_t id) {
  if (!koukou_runner_id_ok(id)) return;
  shown_senshu_koukou = id;
  shown_koukou = senshu_koukou_table[id].koukou_id;
}

int32_t first_other_school() { return player_koukou == 0 ? 1 : 0; }

// The school list opens on the page of the school shown, so that the runner
// and his school are on the page the player sees.
void open_runner_screen() {
  runner_screen_tab = 0;
  runner_screen_koukou_page = shown_koukou / 20;
  game_screen = SCREEN_RUNNER;
}

void small_panel(const char* line) {
  const char* lines[1] = {line};
  message_panel(280, 160, 800, 240, 300, 180, 20, lines, 1, 200);
}

void large_panel(const char* l1, const char* l2, const char* l3, const char* l4) {
  paint_rect(200, 350, 1000, 530, color_panel(), 1);
  const char* lines[4] = {l1, l2, l3, l4};
  for (int i = 0; i < 4; ++i)
    if (lines[i]) put_text(210, 360 + 25 * i, lines[i], color_text(), font16);
  put_text(500, 500, "Hit any key or click", color_text(), font16);
  present_frame();
  wait_for_press();
  wait_ms(400);
}

// Reads a page key the way Enter is read: on its release.
bool page_key(int code) { return key_pressed(code) == 1; }

}  // namespace

int news_page_keys(int32_t month, int32_t day) {
  if (month == 1 && day == 15) return 2;
  if ((month == 4 && day == 5) || (month == 10 && (day == 15 || day == 25)) ||
      (month == 11 && (day == 5 || day == 15)) || (month == 12 && day == 5) || (month == 1 && day == 5) ||
      (month == 3 && day == 25))
    return 1;
  return 0;
}

bool news_screen_draw() {
  if (!news_results_prepare()) return false;
  clear_frame();
  const char* part = game_day == 5 ? "上旬" : game_day == 15 ? "中旬" : "下旬";
  put_text_fmt(0, 30, color_text(), font16, "%d年%d月%s", game_year, game_month, part);
  put_text(128, 30, weather_label(weather_class), color_text(), font16);
  put_text(180, 30, wind_label(wind_class), color_text(), font16);
  draw_top_bar(TOP_BAR_NEWS);
  if (!news_sections()) return false;
  news_today_lines();
  present_frame();
  return true;
}

void news_advance() {
  const bool no_train = game_flags[GF_NO_TRAIN_TOGETHER] == 1;
  const bool no_recruit = game_flags[GF_NO_RECRUITING] == 1;
  if (game_flags[GF_AUTO_MODE] == 0) {
    if (recruit_done == 0 && !no_recruit) {
      small_panel("他の高校の2年生以下を熱烈勧誘しましょう！");
      if (koukou_runner_id_ok(recruit_recent[0])) show_runner(recruit_recent[0]);
      else show_school(first_other_school(), 1, 2);
      open_runner_screen();
      return;
    }
    if (train_together_done == 0 && !no_train) {
      small_panel("自分の高校の選手と一緒に練習しましょう！");
      if (koukou_runner_id_ok(train_together_recent[0])) show_runner(train_together_recent[0]);
      else show_school(player_koukou, 1, 3);
      open_runner_screen();
      return;
    }
  } else {
    if (!no_train) {
      const int32_t t = game_flags[GF_AUTO_TRAIN_TARGET];
      const senshu_koukou_rec* tr = koukou_runner_id_ok(t) ? &senshu_koukou_table[t] : nullptr;
      if (!tr || tr->koukou_id != player_koukou) {
        large_panel("一緒に練習する選手が他校の選手になってしまっています。", "自分の学校の選手を選択しましょう。",
                    "一緒に練習する選手を変更するには、",
                    "一緒に練習したい選手の選手画面で「一緒に練習」をクリックしてください。");
        show_school(player_koukou, 1, 3);
        open_runner_screen();
        return;
      }
      if (!train_together_allowed_today(tr->grade) && train_together_done == 0) {
        large_panel("今日は卒業記念に3年生と一緒に練習しましょう。", nullptr, "一緒に練習する選手を変更するには、",
                    "一緒に練習したい選手の選手画面で「一緒に練習」をクリックしてください。");
        show_school(player_koukou, 3, 3);
        open_runner_screen();
        return;
      }
    }
    if (!no_recruit) {
      const int32_t r = game_flags[GF_AUTO_RECRUIT_TARGET];
      const senshu_koukou_rec* rr = koukou_runner_id_ok(r) ? &senshu_koukou_table[r] : nullptr;
      const char* first = nullptr;
      // A target that is no runner (outside the table, or a free slot) cannot
      // be courted either; it is shown as a runner of the wrong year.
      if (rr && rr->koukou_id == player_koukou) first = "熱烈勧誘する選手が自分の学校の選手になってしまっています。";
      else if (!rr || rr->grade >= 3 || rr->grade <= 0) first = "熱烈勧誘する選手が3年生になってしまっています。";
      if (first) {
        large_panel(first, "他校の2年生以下の選手を選択しましょう。", "熱烈勧誘する選手を変更するには、",
                    "熱烈勧誘したい選手の選手画面で「熱烈勧誘」をクリックしてください。");
        show_school(first_other_school(), 1, 2);
        open_runner_screen();
        return;
      }
    }
  }
  click_pause();
  game_mode = MODE_PROCESS_TURN;
}

void news_screen() {
  news_results_visit_begin();
  if (!news_screen_draw()) return;
  screen_entry_handshake();
  if (game_mode == MODE_QUIT) return;
  for (;;) {
    if (click_in_rect(730, 0, 794, 16) == 1) {
      coach_career_view();
      click_pause();
      if (!news_screen_draw()) return;
    }
    if (top_bar_exit(TOP_BAR_NEWS)) return;
    if (click_in_rect(890, 0, 1023, 16) == 1) {
      news_advance();
      return;
    }
    if (key_pressed(DIK_RETURN) == 1) {
      news_advance();
      return;
    }
    const int keys = news_page_keys(game_month, game_day);
    if (keys != 0) {
      int step = 0;
      if (page_key(DIK_UP)) step = -1;
      else if (page_key(DIK_DOWN)) step = 1;
      if (step != 0) {
        if (keys == 1) {
          int32_t& page = game_flags[GF_RESULT_PAGE2];
          page += step;
          if (page < 0) page = 1;
          if (page > 1) page = 0;
        } else {
          ekiden01_result_view += step;
          if (ekiden01_result_view < 0) ekiden01_result_view = 2;
          if (ekiden01_result_view > 2) ekiden01_result_view = 0;
        }
        if (!news_screen_draw()) return;
      }
    }
    sleep_ms(1);
    if (pump_messages() == -1) {
      game_mode = MODE_QUIT;
      return;
    }
    if (game_mode == MODE_QUIT) return;
  }
}
