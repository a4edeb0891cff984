// The player's AI stage assignment of the New-Year entry: the network's best
// stage order, or the computer universities' usual placement.
#include "frame/input.h"
#include "frame/settings.h"
#include "kit/kit.h"
#include "race_tools/ai_placement.h"
#include "univ_ekiden/relay.h"
#include "world/world.h"

namespace {

// Draws the choice page: back, the AI search link at (300,100) and the usual placement link at
// (300,500). The loop below hit-tests those same rectangles.
void opening_page() {
  const int g = color_link(), t = color_text();
  clear_frame();
  put_text(0, 0, "＜＜戻る", g, font16);
  put_text(300, 100, "AIに区間配置を任せる", g, font16);
  put_text(50, 130, "正月駅伝だけは、走る区間、天候、各選手の能力と走破タイムをAIに機械学習させてみました", t, font16);
  put_text(50, 150, "3,628,800通りの組み合わせの中で一番合計タイムが速い区間配置をします", t, font16);
  put_text(50, 170, "ただ、作者がポンコツなので、AIもポンコツであまりあたらないかもしれません", t, font16);
  put_text(50, 190, "例えば、チームの目標順位を下回った位置を走っている場合の前半突っ込みに伴うタイムロスも考慮できてないと思われます",
           t, font16);
  put_text(300, 500, "他の学校と同じような区間配置をする", g, font16);
  // Shows 100 - ai_kakuritu01 as the percentage with which computer universities take the usual
  // placement.
  put_text_fmt(50, 530, t, font16, "コンピュータの学校が%d％の確率で選択する区間配置のやり方です", 100 - ai_kakuritu01);
  put_text(50, 550, "基本走力と距離適性と長距離粘りとスパート力だけのタイムを基に、", t, font16);
  put_text(50, 570, "上位10人の中から登り適性が一番良い選手を5区、下り適性が一番良い選手を6区、", t, font16);
  put_text(50, 590, "その後、2区→1区→3区→9区→4区→7区→8区→10区の順で決めてます。", t, font16);
  put_text(50, 610, "ただ、天候や単独走、登り下りなどの能力が全く考慮されていません。(5区の登り適性と6区の下り適性を除く)", t,
           font16);
  present_frame();
}

// Progress page of the search, where count is the number of orders covered out of 10! = 3628800.
void search_progress(long long count, void*) {
  clear_frame();
  put_text(400, 245, "走り込みながら区間配置を検討中……", color_text(), font16);
  put_text_fmt(400, 400, color_text(), font16, "%d/%d", static_cast<int>(count), 3628800);
  present_frame();
}

void run_search() {
  clear_frame();
  put_text(400, 245, "走り込みながら区間配置を検討中…", color_text(), font16);
  present_frame();
  int order[AI_MAX_STAGES];
  // When the search stops early, this returns without the result page. Otherwise order holds the
  // applied sequence in which the stages pick runners.
  if (!ai_search_placement(player_univ, search_progress, nullptr, order)) return;
  if (!ai_pump_ok()) return;
  const int t = color_text();
  clear_frame();
  put_text(100, 200, "区間配置完了しました！", t, font16);
  // Prints that sequence with 1-based stage numbers, 50 pixels apart.
  for (int p = 0; p < AI_MAX_STAGES; ++p) put_text_fmt(100 + 50 * p, 300, t, font16, "%2d区", order[p] + 1);
  put_text(620, 300, "の順で検討する配置が最速になりました", t, font16);
  put_text(400, 500, "Hit Any Key", t, font16);
  present_frame();
  wait_for_press();
}

// Applies the computer universities' usual placement to the player's team, then shows the
// confirmation.
void run_usual() {
  ekiden01_usual_placement_univ(player_univ);
  if (!ai_pump_ok()) return;
  clear_frame();
  put_text(400, 300, "区間配置完了しました！", color_text(), font16);
  put_text(400, 500, "Hit Any Key", color_text(), font16);
  present_frame();
  wait_for_press();
}

}  // namespace

void ai_stage_assignment_screen() {
  // Needs a valid player university, and shows nothing otherwise.
  if (player_univ < 0 || player_univ >= UNIV_COUNT) return;
  opening_page();
  // Back is tested once before the loop and again after each idle step.
  if (click_in_rect(0, 0, 80, 16) == 1) return;
  for (;;) {
    if (click_in_rect(300, 100, 492, 116) == 1) {
      run_search();
      return;
    }
    if (click_in_rect(300, 500, 604, 516) == 1) {
      run_usual();
      return;
    }
    // Leaves whenever screen_idle reports false.
    if (!screen_idle()) return;
    if (click_in_rect(0, 0, 80, 16) == 1) return;
  }
}
