// The New-Year relay's pre-race pages: the head coach's call request, the
// stage orders and, inside the first row of stage 1, the start dash; with the
// runner line they share with the orders check page.
#include <cstdio>

#include "frame/frame.h"
#include "frame/input.h"
#include "frame/runner_list.h"
#include "frame/settings.h"
#include "kit/kit.h"
#include "race_view/race_view.h"
#include "univ_ekiden/newyear.h"
#include "univ_ekiden/relay_view.h"
#include "world/time_model.h"
#include "world/world.h"

namespace {

// Draws the New-Year relay's three pre-race pages for player_univ and lets each edit its tables by
// clicks. The call page toggles call_request, the orders page toggles or prompts the push and hold
// order tables through kLines, and the start-dash page sets the three start-dash flags. Each page
// draws once, then polls its click boxes on every pass, redraws only when something changed, and
// returns true on its confirm choice or false when the window goes or screen_idle fails.
// runner_stat_row reads stage_entrant, so stage_entrant_fill must run before any page is drawn. In
// each word pair, index 1 is shown for a stored 1.
const char* const kRequestWords[2] = {"依頼しない", "依頼する"};
const char* const kOrderWords[2] = {"指示せず", "発動条件→"};
const char* const kGapWords[2] = {"小さい差", "大きい差"};
const char* const kPlaceWords[2] = {"良い順位", "悪い順位"};

// Any value other than 1 shows word 0, so a stray value reads as off.
const char* word(const char* const (&w)[2], int32_t v) { return w[v == 1 ? 1 : 0]; }
const char* letter(int32_t trait) { return rank_letter(ability_rank(trait)); }

// 1 + the runners of other universities on stage s with a strictly smaller best.
int best_rank(int u, int s, const int32_t senshu_univ_rec::*best, int32_t mine) {
  // Ties do not raise the rank: a best of 1800 against others' 1795, 1790 and 1800 gives rank 3.
  int rank = 1;
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& o = senshu_univ_table[i];
    if (o.univ_id != u && relay_entry(o, URACE_EKIDEN01) == s && o.*best < mine) ++rank;
  }
  return rank;
}

// Only the pages with help draw the weather, the team target (stored 0-based, shown + 1) and the
// help and confirm links; the start-dash page passes false and draws its own header.
void draw_common(const char* question, bool with_help) {
  clear_frame();
  put_text(2, 20, question, color_text(), font24);
  put_text(800, 60, "出場選手一覧を見る", color_link(), font16);
  if (with_help) {
    const univ_rec& t = univ_table[player_univ];
    put_text_fmt(2, 60, color_text(), font16, "本日の天候 %s %s", weather_label(weather_class),
                 wind_label(wind_class));
    put_text_fmt(2, 80, color_text(), font16, "%sの選手達が決めたチーム目標順位は%d位です", t.name, t.target_place + 1);
    put_text(943, 2, "補足説明", color_link(), font16);
    put_text(470, 120, "全て確定して進む", color_link(), font16);
    put_text(2, 734, "※各区間の選手名の右の表示は、5千best,1万best,ハーフbestで、括弧内はその区間の走者中の順位です",
             color_text(), font16);
  }
}

bool entry_list_clicked() {
  // The box covers the 出場選手一覧を見る link drawn by draw_common.
  if (click_in_rect(800, 60, 976, 76) != 1) return false;
  ekiden01_kukan_entry_view(1);
  return true;
}

// The number entry of a trigger: place (1..20, stored - 1) or seconds (0..999).
void trigger_entry(int y, bool place, int32_t& value) {
  // Outlines the stage's 60-pixel block in the error colour to mark which stage the prompt edits.
  paint_rect(0, y - 2, 1023, y + 59, color_error(), 0);
  paint_rect(1, y - 1, 1023, y + 58, color_error(), 0);
  paint_rect(200, 70, 800, 130, color_panel(), 1);
  put_text(210, 80,
           place ? "ターゲットの順位を入力してください(1～20)ENTERで確定"
                 : "タイム差を秒数で入力してください(0～999)ENTERで確定",
           color_text(), font16);
  const int v = place ? prompt_number(300, 100, 20, 1, 0) : prompt_number(300, 100, 999, 0, 0);
  // an entry error (min - 1) or a closing window stores nothing
  if (place && v >= 1 && v <= 20) value = v - 1;
  if (!place && v >= 0 && v <= 999) value = v;
}

// Row pointers into one order kind's [university][stage] tables, so drawing and click handling use
// the same tables: push in kLines[0], hold in kLines[1].
struct order_line {
  const char* label;
  int32_t (*order)[MAX_STAGES];
  int32_t (*place)[MAX_STAGES];
  int32_t (*gap_sec)[MAX_STAGES];
  int32_t (*gap_larger)[MAX_STAGES];
  int32_t (*place_worse)[MAX_STAGES];
};
const order_line kLines[2] = {
    {"前半突込", front_push_order, front_push_place, front_push_gap_sec, front_push_gap_larger, front_push_place_worse},
    {"前半抑え", front_hold_order, front_hold_place, front_hold_gap_sec, front_hold_gap_larger, front_hold_place_worse},
};

void draw_orders_page() {
  const int u = player_univ;
  draw_common("2区以降の選手に指示をするかしないか", true);
  for (int i = 1; i < race_stage_count; ++i) {
    // Each stage from index 1 gets a 60-pixel block: index 3 starts at y 280, with its push line
    // at 300 and its hold line at 320; stage 1 takes no orders.
    const int y = 60 * i + 100;
    runner_stat_row(u, i, y, true, y + 20);
    draw_order_line(u, i, y + 20, true, true);
    draw_order_line(u, i, y + 40, false, true);
    paint_rect(0, y - 2, 1023, y + 59, color_text(), 0);
  }
  present_frame();
}

// Any value other than 1 becomes 1, so the first click on a stray value turns it on.
void toggle(int32_t& v) { v = v == 1 ? 0 : 1; }

}  // namespace

void draw_order_line(int u, int i, int y, bool push, bool links) {
  const order_line& L = kLines[push ? 0 : 1];
  const int g = color_text(), c = links ? color_link() : g;
  put_text(2, y, L.label, g, font16);
  put_text(100, y, word(kOrderWords, L.order[u][i]), c, font16);
  // Without the order, only the label and 指示せず are drawn; the x positions below match the click
  // boxes of orders_page.
  if (L.order[u][i] != 1) return;
  put_text_fmt(200, y, c, font16, "%d位", L.place[u][i] + 1);
  put_text(240, y, "とは", g, font16);
  put_text_fmt(280, y, c, font16, "%3d秒差", L.gap_sec[u][i]);
  put_text(345, y, "より", g, font16);
  put_text(380, y, word(kGapWords, L.gap_larger[u][i]), c, font16);
  put_text_fmt(470, y, g, font16, "かつ　自チームの順位は%d位より", L.place[u][i] + 1);
  put_text(740, y, word(kPlaceWords, L.place_worse[u][i]), c, font16);
  put_text(820, y, "の場合", g, font16);
}

void stage_entrant_fill() {
  for (auto& row : stage_entrant)
    for (int32_t& x : row) x = -1;
  // A runner entered on the same stage as an earlier one in the table replaces it; out-of-range
  // entries or university ids are skipped.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& s = senshu_univ_table[i];
    const int32_t e = relay_entry(s, URACE_EKIDEN01);
    if (e < 0 || e >= MAX_STAGES || s.univ_id < 0 || s.univ_id >= UNIV_COUNT) continue;
    stage_entrant[s.univ_id][e] = i;
  }
}

void runner_stat_row(int u, int s, int y, bool with_stage, int tenacity_y) {
  // An out-of-range u or s is treated as no runner; the stage label is still drawn so the row is
  // not blank.
  const int id = u >= 0 && u < UNIV_COUNT && s >= 0 && s < MAX_STAGES ? stage_entrant[u][s] : -1;
  if (id < 0 || id >= SENSHU_UNIV_COUNT) {
    if (with_stage) put_text_fmt(2, y, color_text(), font16, "%2d区", s + 1);
    return;
  }
  const senshu_univ_rec& r = senshu_univ_table[id];
  const int grey = color_text();
  if (with_stage) put_text_fmt(2, y, grey, font16, "%2d区 %s(%d)", s + 1, r.name, r.grade);
  const int32_t senshu_univ_rec::*bests[3] = {&senshu_univ_rec::best_5000, &senshu_univ_rec::best_10000,
                                             &senshu_univ_rec::best_half};
  for (int b = 0; b < 3; ++b) {
    // A best nobody has run leaves its cell empty, rank and all.
    const int32_t t = r.*bests[b];
    char time[32];
    if (roster_detail::time_text(time, t, "%d分%02d秒"))
      put_text_fmt(200 + 140 * b, y, grey, font16, "%s(%d位)", time, best_rank(u, s, bests[b], t));
  }
  if (souryoku_hyoji == 1) {
    put_text_fmt(620, y, grey, font16, "走力%s", rank_letter(base_power_rank(id)));
    // The scaled curve_b picks the suited-distance row: a curve_b near 0.155 gives a k near 100,
    // and outside 0..250 the table is not read.
    const int k = static_cast<int>(r.curve_b * 10000) - 1450;
    if (k >= 0 && k <= 250)
      put_text_fmt(670, y, grey, font16, "距%d", suited_distance_km[k]);
    else
      put_text(670, y, "距err", grey, font16);
  } else {
    put_text_fmt(620, y, grey, font16, "スピ%s", rank_letter(r.speed_rank));
    put_text_fmt(670, y, grey, font16, "スタ%s", rank_letter(r.stamina_rank));
  }
  put_text_fmt(720, y, grey, font16, "疲%d", r.fatigue);
  put_text_fmt(755, y, grey, font16, "調%d", r.condition);
  const struct {
    int x;
    const char* fmt;
    int32_t v;
  } traits[6] = {{800, "登%s", r.uphill}, {830, "下%s", r.downhill}, {860, "単%s", r.solo},
                 {890, "気%s", r.temper}, {920, "カ%s", r.charisma}, {950, "風%s", r.wind_res}};
  for (const auto& tr : traits) put_text_fmt(tr.x, y, grey, font16, tr.fmt, letter(tr.v));
  if (with_stage) {
    // Heat resistance is shown for weather classes 1 to 3; cold resistance only for class 4, and
    // only on stage indices 4 and 5.
    if (weather_class >= 1 && weather_class <= 3)
      put_text_fmt(980, y, grey, font16, "暑%s", letter(r.heat_res));
    else if (weather_class == 4 && (s == 4 || s == 5))
      put_text_fmt(980, y, grey, font16, "寒%s", letter(r.cold_res));
  }
  // The pages pass the push line's y, so these letters share that line, to the right of the
  // trigger text, which ends before x 920.
  put_text_fmt(920, tenacity_y, grey, font16, "粘%s スパ%s", letter(r.tenacity), letter(r.spurt));
}

bool call_request_page() {
  const int u = player_univ;
  auto draw = [u] {
    draw_common("各区間の終盤に総監督の声掛けを依頼するかしないか", true);
    for (int i = 1; i < race_stage_count; ++i) {
      runner_stat_row(u, i, 60 * i + 100, true, 60 * i + 120);
      put_text(2, 60 * i + 120, word(kRequestWords, call_request[u][i]), color_link(), font16);
      paint_rect(0, 60 * i + 98, 1023, 60 * i + 159, color_text(), 0);
    }
    present_frame();
  };
  draw();
  for (;;) {
    // All boxes are tested on each pass, and the page is redrawn once at the end if any of them
    // changed something.
    bool redraw = false;
    for (int i = 1; i < race_stage_count; ++i)
      if (click_in_rect(2, 60 * i + 120, 82, 60 * i + 136) == 1) {
        toggle(call_request[u][i]);
        redraw = true;
      }
    if (click_in_rect(943, 2, 1023, 18) == 1) {
      head_coach_call_help();
      redraw = true;
    }
    if (entry_list_clicked()) redraw = true;
    // Confirm returns true unless the window went during this pass.
    if (click_in_rect(470, 120, 614, 136) == 1) return !window_gone();
    if (window_gone()) return false;
    if (redraw) draw();
    if (!screen_idle()) return false;
  }
}

bool orders_page() {
  const int u = player_univ;
  draw_orders_page();
  for (;;) {
    bool redraw = false;
    for (int i = 1; i < race_stage_count; ++i) {
      const int y = 60 * i + 100;
      for (int l = 0; l < 2; ++l) {
        const order_line& L = kLines[l];
        const int yl = y + 20 + 20 * l;
        if (click_in_rect(100, yl, 180, yl + 16) == 1) {
          toggle(L.order[u][i]);
          redraw = true;
        }
        if (click_in_rect(200, yl, 232, yl + 16) == 1) {
          trigger_entry(y, true, L.place[u][i]);
          redraw = true;
        }
        if (click_in_rect(280, yl, 328, yl + 16) == 1) {
          trigger_entry(y, false, L.gap_sec[u][i]);
          redraw = true;
        }
        if (click_in_rect(380, yl, 444, yl + 16) == 1) {
          toggle(L.gap_larger[u][i]);
          redraw = true;
        }
        if (click_in_rect(740, yl, 804, yl + 16) == 1) {
          toggle(L.place_worse[u][i]);
          redraw = true;
        }
        // Tested after each line, because trigger_entry's prompt can be running when the window
        // closes.
        if (window_gone()) return false;
      }
    }
    if (click_in_rect(943, 2, 1023, 18) == 1) {
      ekiden_orders_help();
      redraw = true;
    }
    if (entry_list_clicked()) redraw = true;
    if (click_in_rect(470, 120, 614, 136) == 1) return !window_gone();
    if (window_gone()) return false;
    if (redraw) draw_orders_page();
    if (!screen_idle()) return false;
  }
}

bool start_dash_page() {
  const int u = player_univ;
  auto draw = [u] {
    draw_common("1区の選手にスタート直後に飛び出すよう指示をするかしないか", false);
    // With no stage-1 runner (-1), the name line and the stat row are left out, but the target
    // place and the three choices still show.
    const int id = stage_entrant[u][0];
    const univ_rec& t = univ_table[u];
    if (id >= 0) {
      const senshu_univ_rec& r = senshu_univ_table[id];
      put_text_fmt(2, 60, color_text(), font16, "%sの1区の走者＝%s(%d)　　本日の天候 %s %s", t.name, r.name, r.grade,
                   weather_label(weather_class), wind_label(wind_class));
    }
    put_text_fmt(2, 100, color_text(), font16, "%sの選手達が決めたチーム目標順位は%d位です", t.name, t.target_place + 1);
    runner_stat_row(u, 0, 80, false, 100);
    put_text(300, 250, "スタート直後に飛び出せ！！", color_link(), font16);
    put_text(300, 300, "スタート直後は飛び出さない", color_link(), font16);
    put_text(300, 350, "選手に任せる", color_link(), font16);
    const int g = color_text();
    put_text_fmt(2, 500, g, font16, "スタート直後に飛び出すと、%d％の確率で陶酔状態に陥り後半のバテが小さめになります",
                 TRANCE_PERCENT);
    put_text(2, 520, "後半のバテが小さめになったとしても、トータルでは若干タイムを得する程度です", g, font16);
    put_text(2, 540, "陶酔状態になれなかった場合、トータルでは大きくタイム損をします", g, font16);
    put_text(2, 560, "選手に任せた場合には、かなり低い確率でしか飛び出しません(コンピュータのチームと同じ)", g, font16);
    put_text(2, 580, "その場合、気の強い選手の方が高い確率で飛び出します", g, font16);
    put_text(2, 620, "集団走のペースが自分本来の単独走のペースよりも遅かった場合には、", g, font16);
    put_text_fmt(2, 640, g, font16, "スタート直後に飛び出して、%d％の確率を引き当てれば、結果的には成功となるのかなと",
                 TRANCE_PERCENT);
    put_text(2, 660, "ただ、集団走のペースがどうなるかは今の時点ではわからないので、結構なギャンブルかなとも思います", g,
             font16);
    put_text(2, 700, "集団走のペースを作るのは集団の中でカリスマが一番高い選手です", g, font16);
    put_text(2, 740, "飛び出すのが1校だけなら単独走になるので、飛び出すなら単独走の能力がかなり重要になりそう", g, font16);
    present_frame();
  };
  draw();
  // The list link is tested once before the loop, then at the end of each pass.
  if (entry_list_clicked()) draw();
  for (;;) {
    if (click_in_rect(300, 250, 620, 266) == 1) {
      // Ordering the dash sets start_dash_on at once and forbidding clears it; leaving it to the
      // runner clears only the two order flags and leaves start_dash_on as it is.
      start_dash_ordered[u] = 1;
      start_dash_forbidden[u] = 0;
      start_dash_on[u] = 1;
      return !window_gone();
    }
    if (click_in_rect(300, 300, 620, 316) == 1) {
      start_dash_ordered[u] = 0;
      start_dash_forbidden[u] = 1;
      start_dash_on[u] = 0;
      return !window_gone();
    }
    if (click_in_rect(300, 350, 620, 366) == 1) {
      start_dash_ordered[u] = 0;
      start_dash_forbidden[u] = 0;
      return !window_gone();
    }
    if (window_gone()) return false;
    if (!screen_idle()) return false;
    if (entry_list_clicked()) draw();
  }
}

bool ekiden01_real_pages(int page) {
  // Any page number other than the call and orders pages runs the start-dash page.
  switch (page) {
    case EKIDEN01_CALL_PAGE: return call_request_page();
    case EKIDEN01_ORDERS_PAGE: return orders_page();
    default: return start_dash_page();
  }
}
