// The New-Year relay's pre-race AI forecast: the predicted team order and
// stage winners from the stage-time network, and the wide stage page with the
// standings after every stage.
#include <cstdint>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race_tools/ai_forecast.h"
#include "race_tools/stage_net.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

// Starts on the overview and keeps its value between calls, so a reopened forecast comes back on
// the page last shown.
int32_t ai_prediction_page = 0;
// The stage page starts with block 0 at x 10. The arrow keys move it in steps of kBlockWidth, kept
// between kFirstBlockX and kLastBlockX.
int32_t ai_prediction_scroll_x = 10;

namespace {

// Horizontal pitch of the ten stage blocks. Each block draws about 870 pixels wide, which leaves a
// gap before the next.
constexpr int kBlockWidth = 906;
constexpr int kFirstBlockX = 10;
// This scroll value puts the tenth block, stage index 9, at x 10: -8144 + 906 * 9 = 10.
constexpr int kLastBlockX = kFirstBlockX - kBlockWidth * 9;  // -8144
// Set on every non-participating university after summing, so the ascending ranking puts them
// behind teams with smaller summed times.
constexpr double kAbsentTotal = 3600001.0;

// Shared by both pages. It holds each runner's predicted time on his stage, or NO_RACE_TIME_F when
// he runs no stage (overview) or not the stage in hand (stage page).
double runner_keys[SENSHU_UNIV_COUNT];
// The summed predicted time of each university. On the stage page it grows stage by stage, so
// while a block draws it holds the standings after that stage.
double team_totals[UNIV_COUNT];

// The stage index this runner is entered on in this year's New-Year relay, or NOT_RUN.
int stage_of(int id) { return relay_entry(senshu_univ_table[id], URACE_EKIDEN01); }


// Counts the universities flagged for the New-Year relay; this is the number of ranked rows drawn.
int participants() {
  int n = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) n += univ_table[u].in_ekiden01 == 1 ? 1 : 0;
  return n;
}

// Shows whole seconds as hours, minutes and seconds. For example, 39845.7 truncates to 39845,
// which shows as 11 h 04 min 05 s.
void put_hms(int x, int y, const char* fmt, double seconds) {
  const int32_t t = trunc_i32(seconds);
  put_text_fmt(x, y, color_text(), font16, fmt, t / 3600, t % 3600 / 60, t % 60);
}

// Predicts every entered runner's time on his own stage and sums the times per university. It then
// ranks the teams and draws the overall order, each stage's fastest runner and the page links.
void draw_overview() {
  for (int u = 0; u < UNIV_COUNT; ++u) team_totals[u] = 0.0;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    const int s = stage_of(id);
    runner_keys[id] = NO_RACE_TIME_F;
    if (s == NOT_RUN) continue;
    runner_keys[id] = ai_predict_stage_time(id, s);
    const int u = senshu_univ_table[id].univ_id;
    // A runner whose university id is outside the table keeps his key but adds to no team.
    if (u >= 0 && u < UNIV_COUNT) team_totals[u] += runner_keys[id];
  }
  // Applied after the summing, so a non-participant's runners never leave its total below
  // kAbsentTotal.
  for (int u = 0; u < UNIV_COUNT; ++u)
    if (univ_table[u].in_ekiden01 != 1) team_totals[u] = kAbsentTotal;
  const int n = participants();
  // Fills univ_finish_order with university ids by ascending total, and only the first n of them
  // are drawn.
  relay_rank_ids(UNIV_COUNT, team_totals, univ_finish_order, univ_team_sort_keys);

  const int g = color_text();
  clear_frame();
  put_text_fmt(300, 20, g, font24, "正月駅伝直前AI順位予想！！　　%s %s", weather_label(weather_class), wind_label(wind_class));
  put_text(2, 60, "機械学習したAIが算出した順位予想です", g, font16);
  put_text(2, 100, "総合順位予想", g, font16);
  for (int k = 0; k < n; ++k) {
    const int u = univ_finish_order[k];
    put_text_fmt(2, 120 + 20 * k, g, font16, "%2d位 %s", k + 1, univ_table[u].name);
    put_hms(160, 120 + 20 * k, "%d時間%02d分%02d秒", team_totals[u]);
  }
  put_text(400, 100, "区間賞予想", g, font16);
  // Only stages below both the course's stage count and MAX_STAGES get a line.
  for (int s = 0; s < race_stage_count && s < MAX_STAGES; ++s) {
    int winner = -1;
    // Because best starts at NO_RACE_TIME_F, a runner must be strictly faster to win. On equal
    // times the lower id stays, since the scan runs upward.
    double best = NO_RACE_TIME_F;
    for (int id = 0; id < SENSHU_UNIV_COUNT; ++id)
      if (stage_of(id) == s && runner_keys[id] < best) {
        best = runner_keys[id];
        winner = id;
      }
    if (winner < 0) continue;  // nobody runs the stage: the line stays empty
    const senshu_univ_rec& r = senshu_univ_table[winner];
    const int y = 120 + 20 * s;
    // Falls back to university 0 for the name when the winner's university id is out of range.
    const int u = r.univ_id >= 0 && r.univ_id < UNIV_COUNT ? r.univ_id : 0;
    put_text_fmt(400, y, g, font16, "%2d区 %s(%d) %s", s + 1, r.name, r.grade, univ_table[u].name);
    // Minutes are not wrapped into hours here, so 3725 s shows as 62分05秒.
    const int32_t t = trunc_i32(ai_predict_stage_time(winner, s));
    put_text_fmt(700, y, g, font16, "%2d分%02d秒", t / 60, t % 60);
  }
  put_text(450, 450, "区間別順位推移表示へ", color_link(), font16);
  put_text(0, 0, "＜＜戻る", color_link(), font16);
  put_text(890, 0, "進む(ENTER)＞＞", color_link(), font16);
  put_text(0, 672, "※正月駅伝だけは、走る区間、天候、各選手の能力と走破タイムをAIに機械学習させてみました", g, font16);
  put_text(0, 692, "　ただ、作者がポンコツなので、AIもポンコツであまりあたらないかもしれません", g, font16);
  put_text(0, 712, "　例えば、チームの目標順位を下回った位置を走っている場合の前半突っ込みに伴うタイムロスも考慮できてないと思われます",
           g, font16);
  put_text(0, 752, "　このゲームでの駅伝のタイム計算が気になる方は駅伝レース中にBキーを押してみてね！", g, font16);
  present_frame();
}

// Draws the block of stage s at x offset X. It shows the team standings after s and, for each
// university, its runner on s with his place among all runners, his time, rank letters, fatigue
// and condition.
void draw_stage_block(int s, int X, int n, const int32_t* place_of, const int* runner_of) {
  const int g = color_text();
  put_text_fmt(X + 2, 60, g, font16, "%2d区(%d.%dkm)終了時点予想", s + 1, course_rows[s] / 10, course_rows[s] % 10);
  static const struct {
    int dx;
    const char* text;
  } heads[] = {{565, "走"}, {581, "距"}, {606, "登"}, {626, "下"}, {646, "単"}, {666, "気"}, {686, "カ"},
               {706, "風"}, {726, "暑"}, {746, "寒"}, {766, "粘"}, {786, "ス"}, {806, "疲"}, {831, "調子"}};
  for (const auto& h : heads) put_text(X + h.dx, 100, h.text, g, font16);
  // Only the first block frames the charisma column (カ at dx 686), which the note under that block
  // explains.
  if (s == 0) paint_rect(X + 685, 97, X + 705, 522, color_highlight(), 0);
  for (int k = 0; k < n; ++k) {
    const int u = univ_finish_order[k];
    const int y = 120 + 20 * k;
    put_text_fmt(X + 2, y, g, font16, "%2d位 %s", k + 1, univ_table[u].name);
    put_hms(X + 160, y, "%2d時間%02d分%02d秒", team_totals[u]);
    const int id = runner_of[u];
    if (id >= 0) {  // a university without a runner on the stage shows empty runner cells
      const senshu_univ_rec& r = senshu_univ_table[id];
      put_text_fmt(X + 300, y, g, font16, "%s(%d年)", r.name, r.grade);
      put_text_fmt(X + 450, y, g, font16, "%2d位", place_of[id]);
      const int32_t t = trunc_i32(runner_keys[id]);
      put_text_fmt(X + 490, y, g, font16, "%02d分%02d秒", t / 60, t % 60);
      put_text(X + 570, y, rank_letter(base_power_rank(id)), g, font16);
      const int32_t v = distance_aptitude_index(r.curve_b);
      // suited_distance_km is read only for an index from 0 to 250.
      if (v >= 0 && v <= 250) put_text_fmt(X + 580, y, g, font16, "%2d", suited_distance_km[v]);
      const int32_t traits[] = {r.uphill, r.downhill, r.solo,    r.temper,   r.charisma,
                                r.wind_res, r.heat_res, r.cold_res, r.tenacity, r.spurt};
      for (int j = 0; j < 10; ++j) put_text(X + 610 + 20 * j, y, rank_letter(ability_rank(traits[j])), g, font16);
      put_text_fmt(X + 810, y, g, font16, "%2d", r.fatigue);
      put_text_fmt(X + 835, y, g, font16, "%3d", r.condition);
    }
    // Frames the player's university row in the error colour.
    if (u == player_univ) paint_rect(X, 118 + 20 * k, X + 865, 138 + 20 * k, color_error(), 0);
  }
  // The note sits below the rows; with n = 20 it is drawn at y 580.
  if (s == 0)
    put_text(X + 2, 20 * (n + 9), "※集団走の場合、その集団の中でカリスマの一番高い選手がその集団のペースを作ります", g,
             font16);
}

// Recomputes all ten stages on every draw even when their blocks are off screen. Totals only
// accumulate stage by stage, so block s needs stages 0 to s-1 summed first.
void draw_stage_page() {
  // Static storage. For the stage in hand it holds each runner's place among all runners, and
  // every id is rewritten for each stage.
  static int32_t place_of[SENSHU_UNIV_COUNT];
  for (int u = 0; u < UNIV_COUNT; ++u) team_totals[u] = univ_table[u].in_ekiden01 == 1 ? 0.0 : kAbsentTotal;
  const int n = participants();
  clear_frame();
  put_text_fmt(300, 2, color_text(), font16, "正月駅伝直前AI順位予想区間別詳細　%s %s", weather_label(weather_class), wind_label(wind_class));
  // Shades every other row across the page, starting with the first.
  for (int k = 0; k < n; k += 2) paint_rect(0, 118 + 20 * k, 1023, 138 + 20 * k, color_panel(), 1);
  // Always ten blocks, matching the scroll limits, whatever race_stage_count holds.
  for (int s = 0; s < 10; ++s) {
    const int X = ai_prediction_scroll_x + kBlockWidth * s;
    paint_rect(X - 3, 57, X + 867, 123 + 20 * n, pack_color(0, 100, 255), 0);
  }
  for (int s = 0; s < 10; ++s) {
    for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
      runner_keys[id] = NO_RACE_TIME_F;
      if (stage_of(id) != s) continue;
      runner_keys[id] = ai_predict_stage_time(id, s);
      const int u = senshu_univ_table[id].univ_id;
      if (u >= 0 && u < UNIV_COUNT) team_totals[u] += runner_keys[id];
    }
    relay_rank_ids(UNIV_COUNT, team_totals, univ_finish_order, univ_team_sort_keys);
    // Ranks all runners by this stage's key. Runners not on the stage share NO_RACE_TIME_F, so an
    // entered runner's place_of is his place on the stage.
    relay_rank_ids(SENSHU_UNIV_COUNT, runner_keys, univ_sort_ids, univ_sort_keys);
    int runner_of[UNIV_COUNT];
    for (int u = 0; u < UNIV_COUNT; ++u) runner_of[u] = -1;
    for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
      const int id = univ_sort_ids[i];
      place_of[id] = i + 1;
      const int u = senshu_univ_table[id].univ_id;
      // Walking in ranked order, the first runner a university has on stage s, its fastest there,
      // is the one shown.
      if (stage_of(id) == s && u >= 0 && u < UNIV_COUNT && runner_of[u] < 0) runner_of[u] = id;
    }
    const int X = ai_prediction_scroll_x + kBlockWidth * s;
    // A block wholly off the page draws nothing anyone could see.
    if (X + 870 >= 0 && X - 3 < 1024) draw_stage_block(s, X, n, place_of, runner_of);
  }
  put_text(2, 2, "総合順位予想に戻る", color_link(), font16);
  put_text(400, 704, "←→(左右矢印キー)で表示区間変更", color_text(), font16);
  present_frame();
}

void draw_page() {
  if (ai_prediction_page == 1) draw_stage_page();
  else draw_overview();
}

}  // namespace

// Modal loop. It draws the current page, then polls clicks and keys, and redraws only when the
// page or the scroll changes.
void ekiden_ai_prediction() {
  draw_page();
  for (;;) {
    if (ai_prediction_page == 0) {
      // The back link on the overview sets game_mode to MODE_RUNNING before leaving.
      if (click_in_rect(0, 0, 80, 16) == 1) {
        game_mode = MODE_RUNNING;
        return;
      }
      if (click_in_rect(450, 450, 642, 466) == 1) {
        ai_prediction_page = 1;
        draw_page();
      }
    } else {
      if (click_in_rect(2, 2, 194, 18) == 1) {
        ai_prediction_page = 0;
        draw_page();
      } else if (key_pressed(DIK_LEFT) == 1) {
        // Left moves the blocks rightward. Any value above 0 snaps to kFirstBlockX, so 10 + 906 =
        // 916 becomes 10.
        ai_prediction_scroll_x += kBlockWidth;
        if (ai_prediction_scroll_x > 0) ai_prediction_scroll_x = kFirstBlockX;
        draw_page();
      } else if (key_pressed(DIK_RIGHT) == 1) {
        ai_prediction_scroll_x -= kBlockWidth;
        // Right moves the blocks leftward. The 10 of slack lets -8144 stand, and anything below
        // -8154 snaps to kLastBlockX: -8144 - 906 = -9050 becomes -8144.
        if (ai_prediction_scroll_x < kLastBlockX - 10) ai_prediction_scroll_x = kLastBlockX;
        draw_page();
      }
    }
    // Moving forward by the link or by Enter works only from the overview, and game_mode is left
    // as it is.
    if (ai_prediction_page == 0) {
      if (click_in_rect(890, 0, 1023, 16) == 1) return;
      if (key_pressed(DIK_RETURN) == 1) return;
    }
    // Leaves whenever screen_idle reports false.
    if (!screen_idle()) return;
  }
}
