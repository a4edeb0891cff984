/*
 * Draws the settings screens and changes the settings globals through them. Each page is drawn and
 * presented, then polled in a click loop that ends when screen_idle turns false. A number comes
 * from prompt_number through ask and is stored only when its entry ended with Enter. A screen
 * writes the file of what it changed with settei_write, or window_mode_write for the window byte,
 * once the value is stored; the two value pages write only when left by 戻る. Team management flips
 * game_flags and writes no file.
 */
#include "frame/frame.h"
#include "frame/input.h"
#include "frame/settings.h"
#include "kit/kit.h"
#include "world/game_state.h"

namespace {

// grey draws plain text and green draws link-coloured text for the spots the pages poll with hit.
void grey(int x, int y, const char* text) { put_text(x, y, text, color_text(), font16); }
void green(int x, int y, const char* text) { put_text(x, y, text, color_link(), font16); }
// A click counts only when click_in_rect returns 1.
bool hit(int x1, int y1, int x2, int y2) { return click_in_rect(x1, y1, x2, y2) == 1; }

// A number typed with prompt_number; true only when the entry ended with Enter
// (a closing window or a failed entry stores nothing).
bool ask(int x, int y, int max, int min, bool cancel, int32_t* value) {
  // *value is touched only for ENTRY_ENTERED. prompt_number takes the maximum before the minimum.
  int how = ENTRY_GONE;
  int v = prompt_number(x, y, max, min, cancel ? 1 : 0, &how);
  if (how != ENTRY_ENTERED) return false;
  *value = v;
  return true;
}

void lines(int x, int y0, int step, const char* const* texts, int n) {
  for (int i = 0; i < n; ++i) grey(x, y0 + step * i, texts[i]);
}

// A cleared page with the message at (300, 400) and "Hit Any Key" at (400, 500).
void choice_message(const char* message) {
  clear_frame();
  grey(300, 400, message);
  grey(400, 500, "Hit Any Key");
  present_frame();
  wait_for_press();
}

// ---- number prompts -----------------------------------------------------------------

void one_number_prompt(const char* const* texts, int n, const char* prompt, int32_t* value, int max, int min,
                       int prompt_y, int file) {
  // The prompt line shows the current value at prompt_y, and the entry sits 30 px below it at x
  // 100. A cancelled entry leaves both the global and its file unchanged.
  clear_frame();
  lines(10, 10, 20, texts, n);
  put_text_fmt(10, prompt_y, color_text(), font16, prompt, *value);
  present_frame();
  int32_t v = 0;
  if (!ask(100, prompt_y + 30, max, min, true, &v)) return;
  *value = v;
  settei_write(file);
}

// ---- value pages ----------------------------------------------------------------------

struct value_box {
  const char* format;
  // x..x2 by y..y+16 is the click box, placed over the value line drawn by the page's draw
  // function.
  int x, y, x2;
  int32_t* value;
  // The hint is drawn at (hint_x, hint_y) once the box is clicked, and the number is typed at
  // (prompt_x, prompt_y).
  const char* hint;
  int hint_x, hint_y, prompt_x, prompt_y;
};

// Draws `draw`, then polls "戻る" at (10, 10) and the value boxes; a click on a
// value asks for it (1..100, no cancel). Returns true when left by "戻る",
// false when the window went away.
bool value_page(void (*draw)(), const value_box* boxes, int n) {
  // The outer loop redraws after each entry so the new value shows. Each entry goes straight into
  // its global, and writing the file is left to the caller.
  for (;;) {
    draw();
    present_frame();
    for (;;) {
      if (hit(10, 10, 48, 26)) return true;
      int chosen = -1;
      // When boxes overlap, the first one in array order wins.
      for (int i = 0; i < n && chosen < 0; ++i)
        if (hit(boxes[i].x, boxes[i].y, boxes[i].x2, boxes[i].y + 16)) chosen = i;
      if (chosen >= 0) {
        const value_box& b = boxes[chosen];
        grey(b.hint_x, b.hint_y, b.hint);
        present_frame();
        int32_t v = 0;
        if (ask(b.prompt_x, b.prompt_y, 100, 1, false, &v)) *b.value = v;
        break;  // redraw
      }
      if (!screen_idle()) return false;
    }
  }
}

int32_t* bl(int slot) { return &bl_settei[slot]; }

void draw_overexertion() {
  clear_frame();
  grey(300, 10, "無理した影響調整画面");
  static const char* const head[] = {
      "10だと無理した分と同じだけ無理の蓄積量が増えます", "1だと無理した分の1/10だけ無理の蓄積量が増えます",
      "100だと無理した分の10倍も無理の蓄積量が増えます", "なお、直ちに有効になります。"};
  lines(10, 30, 20, head, 4);
  grey(300, 200, "集団走で無理した分の無理の蓄積調整");
  grey(10, 220, "初期値は 8 で、速いペースの集団走でも無理してついた方がトータルでは若干得するように味付けしました。");
  grey(300, 300, "前半突っ込んだ分の無理の蓄積調整");
  static const char* const front[] = {
      "2区以降でチームの目標順位を下回った位置を走っている場合に発動する前半の突込みによる",
      "無理の蓄積量の調整ができます",
      "初期値は 14 で、前半突っ込むとトータルでは若干損するように味付けしました。"};
  lines(10, 320, 20, front, 3);
  grey(10, 748, "※「前半突っ込んだ分の無理の蓄積調整」の値を大きくすればするほど、1区での出遅れが致命的になってきます");
  green(10, 10, "戻る");
  // These value lines lie under overexertion_settings' click boxes, which span x 10..160 at y 240
  // and 380.
  put_text_fmt(10, 240, color_link(), font16, "現在は %d です", muri_group);
  put_text_fmt(10, 380, color_link(), font16, "現在は %d です", muri_front);
}

void draw_condition_fatigue() {
  clear_frame();
  grey(300, 10, "調子・疲労影響度調整画面");
  static const char* const head[] = {
      "初期設定×A/Bで計算されます。AとBはそれぞれ1～100で設定します。",
      "AをBより大きくするとタイム加算補正が大きくなり、初期設定よりタイムが悪くなります",
      "BをAより大きくするとタイム加算補正が小さくなり、初期設定よりタイムが良くなります",
      "AとBを同じにするとタイム加算補正は初期設定と同じになります", "なお、直ちに有効になります。"};
  lines(10, 30, 20, head, 5);
  green(10, 10, "戻る");
  // The four values lie under condition_fatigue_settings' boxes. A and B of one row share the hint
  // spot at x 500 and the entry at x 670.
  put_text_fmt(10, 200, color_link(), font16, "A(調子)=%d", bl_settei[BL_CONDITION_A]);
  put_text_fmt(300, 200, color_link(), font16, "B(調子)=%d", bl_settei[BL_CONDITION_B]);
  put_text_fmt(10, 250, color_link(), font16, "A(疲労)=%d", bl_settei[BL_FATIGUE_A]);
  put_text_fmt(300, 250, color_link(), font16, "B(疲労)=%d", bl_settei[BL_FATIGUE_B]);
}

}  // namespace

// The range 1..99 is the one genkaichokumensisuusettei.dat accepts, so a typed value is not reset
// to its default on the next read.
void limit_index_settings() {
  static const char* const texts[] = {
      "限界に直面するまで成長する選手を多くするか少なくするかの設定です",
      "限界に直面するまで成長する選手が多ければ、その分限界突破をする選手も増えてきます",
      "この指数が大きいほうが限界に直面するまで成長する選手が増えます",
      "1～99の間で設定してください。初期値は33です。",
      "なお、直ちに有効になりますが、新しく入学する選手から反映されます(全チーム)"};
  one_number_prompt(texts, 5, "指数を入力願います(現在は%d)（ESCキーでキャンセル、ENTERで確定）",
                    &genkai_chokumen_sisuu, 99, 1, 200, SETTEI_GENKAI);
}

void provisional_limit_settings() {
  static const char* const texts[] = {
      "選手はある程度まで成長すると仮の限界に直面しますが、その仮の限界の値を調整する設定です",
      "この数値が大きいほど仮の限界点でのタイムが速くなります",
      "ただ、選手は限界を突破することがあるようになっています",
      "0～500の間で設定してください。初期値は0です。",
      "なお、直ちに有効になりますが、新しく入学する選手から反映されます(全チーム)"};
  // The range 0..500 matches karijougensettei.dat, and the entry sits at (100, 230).
  one_number_prompt(texts, 5, "仮限界点を0～500で入力願います(現在は %d です)（ESCキーでキャンセル、ENTERで確定）",
                    &kari_jougen, 500, 0, 200, SETTEI_KARI);
}

void ai_stage_order_settings() {
  clear_frame();
  grey(10, 10, "正月駅伝のコンピュータの学校の区間配置をAI予測タイムの最速の組み合わせで決めるかどうかです");
  grey(10, 30, "何％の確率でAI予測タイムの最速の組み合わせの区間配置にするか入力してください");
  grey(10, 70, "それ以外は今までどおりの前半重視の配置をしてきます。");
  grey(10, 90, "具体的には、基本走力、適性距離、長距離粘り、スパート力からタイムを算出し、");
  grey(10, 110, "上位10人の中から登り下りの能力で5区と6区を決めた後、");
  grey(10, 130, "2区→1区→3区→9区→4区→7区→8区→10区の順で決めてます。");
  grey(10, 170, "初期値は20です。");
  put_text_fmt(10, 300, color_text(), font16,
               "値を0～100で入力願います(現在は %d です)（ESCキーでキャンセル、ENTERで確定）", ai_kakuritu01);
  present_frame();
  int32_t v = 0;
  // The range 0..100 matches AIkakuritu01.dat; a cancel leaves ai_kakuritu01 as it was.
  if (!ask(100, 330, 100, 0, true, &v)) return;
  ai_kakuritu01 = v;
  settei_write(SETTEI_AI);
}

// The two values are asked one after the other, and each is written as soon as it is stored, so
// cancelling the second keeps the first.
void injury_settings() {
  // Redraws the whole page for each prompt, with both current values at y 130.
  auto draw = [](const char* prompt, int32_t current) {
    clear_frame();
    static const char* const texts[] = {
        "選手の怪我のしやすさを設定しますが、毎ターン(年36回)怪我をするかどうか判断しています。",
        "2つの値を設定しますが、1つ目は疲労の値がいくつ以上になったら怪我の判断に入るのかの値で、",
        "2つ目は乱数で0からXの間で値を決定し、その乱数で決定した値と疲労の値を比較し、",
        "乱数で決定した値の方が小さければ怪我をするという判断の際のXの値です。xは大きいほうが怪我をしにくくなります。",
        "なお、直ちに有効になります(全チーム)",
        "初期値は1つ目の値は50、2つ目の値は500です。"};
    lines(10, 10, 20, texts, 6);
    put_text_fmt(10, 130, color_text(), font16, "現在の1つ目の値は %d 、2つ目の値は %d です。", kega_threshold,
                 kega_range);
    put_text_fmt(10, 200, color_text(), font16, prompt, current);
    present_frame();
  };
  draw("1つ目の値を0～1000000で入力願います(現在は %d です)（ESCキーでキャンセル、ENTERで確定）", kega_threshold);
  int32_t v = 0;
  if (!ask(100, 230, 1000000, 0, true, &v)) return;
  kega_threshold = v;
  settei_write(SETTEI_KEGA);
  draw("2つ目の値を0～1000000で入力願います(現在は %d です)（ESCキーでキャンセル、ENTERで確定）", kega_range);
  if (!ask(100, 230, 1000000, 0, true, &v)) return;
  kega_range = v;
  settei_write(SETTEI_KEGA);
}

void overexertion_settings() {
  const value_box boxes[] = {
      {"", 10, 240, 160, &muri_group, "1～100で入力＞＞", 10, 260, 180, 260},
      {"", 10, 380, 160, &muri_front, "1～100で入力＞＞", 10, 400, 180, 400},
  };
  // Only a page left by 戻る writes murisettei.dat and recomputes the factors. If the window goes
  // away, the edited globals stay in memory unwritten and the factors keep their earlier values.
  if (!value_page(draw_overexertion, boxes, 2)) return;
  settei_write(SETTEI_MURI);
  muri_factors_update();
}

void condition_fatigue_settings() {
  const value_box boxes[] = {
      {"", 10, 200, 160, bl(BL_CONDITION_A), "Aを1～100で入力＞＞", 500, 200, 670, 200},
      {"", 300, 200, 450, bl(BL_CONDITION_B), "Bを1～100で入力＞＞", 500, 200, 670, 200},
      {"", 10, 250, 160, bl(BL_FATIGUE_A), "Aを1～100で入力＞＞", 500, 250, 670, 250},
      {"", 300, 250, 450, bl(BL_FATIGUE_B), "Bを1～100で入力＞＞", 500, 250, 670, 250},
  };
  // Only a page left by 戻る writes blsettei.dat; the four slots already hold whatever was entered.
  if (!value_page(draw_condition_fatigue, boxes, 4)) return;
  settei_write(SETTEI_BL);
}

// ---- choice pages -----------------------------------------------------------------------

void special_training_settings() {
  static const char* const current[] = {"現在の設定は MAXまでガンガン上がるです。", "現在の設定は Aまではガンガン上がるです。",
                                        "現在の設定は Bまではガンガン上がるです。"};
  static const char* const options[] = {"MAXまでガンガン上がる", "Aまではガンガン上がる", "Bまではガンガン上がる"};
  static const char* const done[] = {"MAXまでガンガン上がるになりました。", "Aまではガンガン上がるになりました。",
                                     "Bまではガンガン上がるになりました。"};
  clear_frame();
  grey(10, 10, "特訓の効果を変更します。");
  grey(10, 40, "なお、直ちに有効になります。");
  // The current-setting line appears only for a value of 0..2.
  if (tokkun_kouka >= 0 && tokkun_kouka <= 2) grey(10, 100, current[tokkun_kouka]);
  green(10, 200, "変更せずに戻る");
  for (int i = 0; i < 3; ++i) green(10, 300 + 100 * i, options[i]);
  present_frame();
  screen_entry_handshake();
  for (;;) {
    if (hit(0, 200, 300, 216)) break;
    int chosen = -1;
    for (int i = 0; i < 3 && chosen < 0; ++i)
      if (hit(0, 300 + 100 * i, 300, 316 + 100 * i)) chosen = i;
    if (chosen >= 0) {
      tokkun_kouka = chosen;
      choice_message(done[chosen]);
      break;
    }
    if (!screen_idle()) return;
  }
  // Leaving by either 変更せずに戻る or a choice waits 200 ms and writes tokkunkoukasettei.dat, changed
  // or not. A window that goes away returns without writing.
  wait_ms(200);
  settei_write(SETTEI_TOKKUN);
}

void chronology_record_settings() {
  clear_frame();
  grey(10, 10, "選手画面から飛べる選手年表用の記録について、自分の学校の選手だけか、全選手にするか、を選べます");
  grey(10, 30, "全選手を記録すると超絶時間がかかるようになると思われますのでご注意ください");
  grey(10, 50, "なお、直ちに有効になります。");
  if (chronology_all_runners == 0) grey(10, 100, "現在の設定は 自分の学校の選手だけ記録する です");
  else if (chronology_all_runners == 1) grey(10, 100, "現在の設定は 全選手記録する です");
  green(10, 200, "変更せずに戻る");
  green(10, 400, "自分の学校の選手だけ記録する");
  green(10, 600, "全選手記録する");
  present_frame();
  for (;;) {
    // Leaving without a change writes nothing, unlike the special-training page.
    if (hit(0, 200, 300, 216)) {
      wait_ms(200);
      return;
    }
    // 0 records only the player's runners and 1 records every runner, matching
    // chronology_all_runners.
    int chosen = hit(0, 400, 300, 416) ? 0 : hit(0, 600, 300, 616) ? 1 : -1;
    if (chosen >= 0) {
      chronology_all_runners = static_cast<uint8_t>(chosen);
      choice_message(chosen == 0 ? "自分の学校の選手だけ記録する になりました。" : "全選手記録する になりました。");
      wait_ms(200);
      settei_write(SETTEI_SENSHUNENPYOU);
      return;
    }
    if (!screen_idle()) return;
  }
}

// The page has no back link: it is left only by a choice or by the window going away. The byte is
// written after the key, and the change shows only after a restart because window_mode is read
// before the kit starts.
void window_mode_settings() {
  clear_frame();
  grey(10, 10, "フルスクリーンとウィンドウ画面を切り替えます。");
  grey(10, 40, "なお、ゲーム再起動後に有効になります。");
  green(0, 300, "フルスクリーン");
  green(0, 372, "ウィンドウ画面");
  present_frame();
  screen_entry_handshake();
  for (;;) {
    int chosen = hit(0, 300, 160, 316) ? 0 : hit(0, 372, 160, 388) ? 1 : -1;
    if (chosen >= 0) {
      window_mode = static_cast<uint8_t>(chosen);
      clear_frame();
      grey(300, 400, chosen == 0 ? "ゲーム再起動後にフルスクリーンに切り替わります。"
                                 : "ゲーム再起動後にウィンドウ画面に切り替わります。");
      grey(400, 500, "Hit Any Key");
      present_frame();
      wait_for_press();
      wait_ms(200);
      window_mode_write();
      return;
    }
    if (!screen_idle()) return;
  }
}

// ---- team management ---------------------------------------------------------------------

void team_management_settings() {
  // Each row names the game_flags slot it toggles; a 1 in that slot means しない.
  struct row {
    const char* label;
    int slot;
  };
  static const row rows[5] = {{"大学の監督を", GF_NO_UNIV_COACHING},
                              {"高校の監督を", GF_NO_KOUKOU_COACHING},
                              {"一緒に練習を", GF_NO_TRAIN_TOGETHER},
                              {"熱烈勧誘を", GF_NO_RECRUITING},
                              {"付属高校に", GF_NOT_AFFILIATED}};
  for (;;) {
    clear_frame();
    green(10, 10, "戻る");
    static const char* const texts[] = {
        "高校や大学のチーム運営を自分でするかどうかの設定や、",
        "「一緒に練習」「熱烈勧誘」をするかしないかの設定を行えます。",
        "自分の高校を自分の大学の付属にするかしないかの設定もできます(初期設定は「する」です)。",
        "付属高校にすると優秀な選手は自動的に自分の大学に入学します。",
        "また、自分の大学の名声が増えると、自分の高校の名声も少し増えます。",
        "高校の監督・一緒に練習・熱烈勧誘・付属高校をすべて「しない」にすると、大学だけをコンピュータと同じ条件で率いることになります。"};
    lines(10, 50, 20, texts, 6);
    for (int i = 0; i < 5; ++i) {
      int y = 200 + 100 * i;
      // A flag of 1 shows しない bright and する dim; any other value shows する bright.
      bool off = game_flags[rows[i].slot] == 1;
      grey(10, y, rows[i].label);
      put_text(150, y, "する", off ? color_dim() : color_text(), font16);
      put_text(200, y, "しない", off ? color_text() : color_dim(), font16);
      green(300, y, "変更");
    }
    grey(0, 680, "※監督を「しない」にしても、施設更新や選手獲得イベントは行っていただきます。");
    grey(0, 700, "※一緒に練習や熱烈勧誘を「しない」と、「する」通常の場合に比べて不利になり、");
    grey(0, 720, "　コンピュータが運営する他の学校と同じ条件になります。");
    grey(0, 740, "　(もともとコンピュータの学校は一緒に練習や熱烈勧誘をしない)");
    present_frame();
    screen_entry_handshake();
    int flipped = -1;
    while (flipped < 0) {
      // 戻る leaves at once; after a flip, control returns to the top of the loop, which redraws
      // every row.
      if (hit(10, 10, 58, 26)) return;
      for (int i = 0; i < 5 && flipped < 0; ++i)
        if (hit(300, 200 + 100 * i, 348, 216 + 100 * i)) flipped = i;
      if (flipped < 0 && !screen_idle()) return;
    }
    int32_t& flag = game_flags[rows[flipped].slot];
    // 0 becomes 1 and 1 becomes 0, and any other value also becomes 0 (2 gives 3, which is above
    // 1, so 0; -1 gives 0). Only game_flags changes; no settings file is written here.
    flag = flag + 1 > 1 ? 0 : flag + 1;
  }
}
