// The orders check page and the help pages of the New-Year relay's orders.

#include "frame/input.h"
#include "kit/kit.h"
#include "univ_ekiden/newyear.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

namespace {

// Waits for a left click on "戻る" at (2, 2).
void wait_back() {
  // Returns on a click on the back link. A vanished window or a failed screen_idle also returns,
  // with game_mode set to MODE_QUIT.
  for (;;) {
    if (click_in_rect(2, 2, 50, 18) == 1) return;
    if (game_mode == MODE_WINDOW_GONE) {
      game_mode = MODE_QUIT;
      return;
    }
    if (!screen_idle()) {
      game_mode = MODE_QUIT;
      return;
    }
  }
}

void page_start() {
  clear_frame();
  // The same rectangle that wait_back tests for a click.
  put_text(2, 2, "戻る", color_link(), font16);
}

// One order line of stage i at y; outcome: the stage is over for the university.
void order_line(int u, int i, int y, bool push, bool over) {
  draw_order_line(u, i, y, push, false);
  // An outcome is added only when this order was given and the stage is over for the university.
  if ((push ? front_push_order[u][i] : front_hold_order[u][i]) != 1) return;
  if (!over) return;
  // A hold counts as fired only when the push did not fire, matching order_effects, where the push
  // alone acts.
  const bool fired = push ? front_push_fired[u][i] == 1 : front_hold_fired[u][i] == 1 && front_push_fired[u][i] != 1;
  if (push) paint_rect(920, y, 1020, y + 16, color_black(), 1);
  const int g = color_text();
  if (fired) {
    put_text(880, y, "→発動した", g, font16);
    // The success column shows the wave draw for a push and the recovery draw for a hold.
    const int32_t ok = push ? front_push_wave[u][i] : front_hold_recover[u][i];
    put_text(965, y, ok == 1 ? "→成功" : "→失敗", g, font16);
  } else {
    put_text(880, y, "→発動せず", g, font16);
  }
}

}  // namespace

void ekiden_orders_view(int u) {
  if (u < 0 || u >= UNIV_COUNT) return;
  const int g = color_text();
  page_start();
  const univ_rec& t = univ_table[u];
  put_text_fmt(400, 0, g, font16, "%sの指示内容一覧", t.name);
  // target_place_in_race is 0-based, so 1 is added to show the place.
  put_text_fmt(200, 20, g, font16, "%sの選手達が決めたチーム目標順位は%d位です", t.name, target_place_in_race[u] + 1);
  const int first = stage_entrant[u][0];
  if (first >= 0 && first < SENSHU_UNIV_COUNT) {
    const senshu_univ_rec& r = senshu_univ_table[first];
    // Stage 1 is over once the team has moved past stage 0 or has finished.
    const bool over = team_stage_now[u] > 0 || team_finished[u] == 1;
    const char* trance = start_dash_trance[u] == 1 ? "→ 陶酔状態に入った" : "→ 陶酔状態には入らず";
    const char* line;
    const char* outcome = nullptr;
    // An ordered dash shows the trance outcome once the stage is over, and a forbidden dash shows
    // no outcome. Without an order, the line says "none" before the stage ends; after it, the line
    // says whether the runner dashed on their own.
    if (start_dash_ordered[u] == 1) {
      line = "1区 %s(%d)　「スタート直後に飛び出せ」の指示あり";
      if (over) outcome = trance;
    } else if (start_dash_forbidden[u] == 1) {
      line = "1区 %s(%d)　「スタート直後は飛び出すな」の指示あり";
    } else if (!over) {
      line = "1区 %s(%d)　指示なし";
    } else if (start_dash_on[u] == 1) {
      line = "1区 %s(%d)　指示なしで選手の判断で飛び出した";
      outcome = trance;
    } else {
      line = "1区 %s(%d)　指示なしで飛び出さなかった";
    }
    put_text_fmt(2, 100, g, font16, line, r.name, r.grade);
    if (outcome) put_text(600, 100, outcome, g, font16);
  }
  for (int i = 1; i < race_stage_count && i < MAX_STAGES; ++i) {
    // Each stage takes a 60-pixel band: stage 1 starts at 160, below the stage-1 line at 100. Its
    // frame runs from y-2 to y+59.
    const int y = 60 * i + 100;
    runner_stat_row(u, i, y, true, y + 20);
    // A negative entrant means no runner is placed, so no order lines are drawn.
    if (stage_entrant[u][i] >= 0) {
      const bool over = team_stage_now[u] > i || team_finished[u] == 1;
      order_line(u, i, y + 20, true, over);
      order_line(u, i, y + 40, false, over);
    }
    paint_rect(0, y - 2, 1023, y + 59, g, 0);
  }
  present_frame();
  wait_back();
}

void ekiden_orders_help() {
  const int g = color_text();
  page_start();
  // The fades show the cost of 60 s of push, truncated to whole seconds. The hold rate is given
  // per km as ten 100 m rows.
  const int wave_fade = static_cast<int>(60 * WAVE_FADE), no_wave_fade = static_cast<int>(60 * NO_WAVE_FADE);
  const double hold_per_km = HOLD_ROW_TIME * 10;
  put_text(2, 20, "※発動条件判断は前の区間終了時点の確定チーム順位・確定チームタイムをもとにします", g, font16);
  put_text(2, 40, "　現実ではタスキをもらった時点ではわからないはずなのですが、ご了承ください", g, font16);
  put_text(2, 60, "※どちらかの指示が発動すれば、目標順位を下回っている場合の前半突込みは回避されます", g, font16);
  put_text(2, 80, "※両方の発動条件を満たす場合には前半突込のみ発動します", g, font16);
  put_text(2, 100, "※前半突込は突っ込んでいる間(区間の前半部分)は集団走に加わらなくなります", g, font16);
  put_text(2, 120, "※前半抑えは区間の全てで集団走に加わらなくなります", g, font16);
  put_text_fmt(2, 140, g, font16, "※前半突込は%d％の確率で波に乗り、後半のバテが少なくなります", WAVE_PERCENT);
  put_text_fmt(2, 160, g, font16, "　60秒突っ込んだとしたら%d秒程度のバテで済みます", wave_fade);
  put_text_fmt(2, 180, g, font16, "　波に乗れなかった場合、60秒突っ込んだとしたら%d秒程度のバテになります", no_wave_fade);
  put_text_fmt(2, 200, g, font16, "※前半抑えは区間の前半部分において、ペースを普段より約%.2lf秒/km落とします", hold_per_km);
  put_text_fmt(2, 220, g, font16, "　%d％の確率で無難にこなし、区間距離残り1/3で落としたペースの分を取り戻します",
               RECOVER_PERCENT);
  put_text_fmt(2, 240, g, font16, "　%d％の確率で抑えていたペースにハマってしまい、後半もペースを上げられません",
               100 - RECOVER_PERCENT);
  put_text(2, 260, "※前半抑えのタイム分析画面上の表わし方は、前半抑えた分は「前半突込」の項目にプラスとして算入します", g,
           font16);
  put_text(2, 280, "　後半上げた分は「バテ突込」の項目にマイナスに、後半も上げられなかった分はプラスとして算入します", g,
           font16);
  put_text(2, 300, "※結局のところ、どう活用すればよいかですが、正直作者自身も整理しきれていないです", g, font16);
  put_text(2, 320,
           "　前半突込はギャンブル的な要素が強いので、たとえば、10区でシードラインからある程度以上差をつけられているときかな",
           g, font16);
  put_text(2, 340,
           "　前半抑えは、集団走に区間を通じて加わらないので、基本走力も単独走の能力も高い選手に向いているかもしれません",
           g, font16);
  put_text(2, 360,
           "　また、チームの目標順位を下回っている位置での前半突込みを防ぐことを目的に前半抑えを使用してもよいかもしれません",
           g, font16);
  put_text(2, 380, "　いずれにしましても皆様でいろいろ試していただければと思います", g, font16);
  present_frame();
  wait_back();
}

void head_coach_call_help() {
  const int g = color_text();
  page_start();
  static const char* const lines[11] = {
      "※区間の終盤で総監督が声を掛けてくれると分かっているので、選手は区間の中盤で力を貯めておきます",
      "　その貯めた分を総監督が見ているところでラストスパートとして解放するような感じです",
      "※効果には大中小の三種類ありランダムで選ばれ、トータルでのタイム損得は、",
      "　大だと少しタイム得、中だとプラマイゼロ位、小だと少しタイム損になります",
      "※タイム分析画面上では、スパートに備えて貯めた分は「前半突込」にプラスとして算入します",
      "　ラストスパートとして解放する分は「スパート」に算入します",
      "※平均するとトータルではプラマイゼロ位になればと作っていますが、",
      "　中盤で力を貯めるときに集団走から離脱してしまうと思われるので、",
      "　せっかく頑張って速い集団についていた場合にはトータルで少し損してしまうかなとも思います",
      "　結局のところエンタメ要素が強くてあまり戦略・戦術的な意味合いはないかと思います",
      "　(作者が想像できていないような何かしらのメリットが隠れている可能性もありますが)",
  };
  // One line every 20 pixels, starting below the back link.
  for (int i = 0; i < 11; ++i) put_text(2, 20 + 20 * i, lines[i], g, font16);
  present_frame();
  wait_back();
}
