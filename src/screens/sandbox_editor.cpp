// The sandbox ability editors (能力編集): the shown runner's hidden model
// values as plain numbers, his state and abilities, each green number typed
// anew, with the curve coefficients, the limit offset, the theoretical times
// and the rank classes kept consistent with what was typed.
#include <algorithm>
#include <cstdint>

#include "frame/input.h"
#include "frame/school_cells.h"
#include "frame/settings.h"
#include "kit/kit.h"
#include "screens/hub_extras.h"
#include "screens/runner_screen_internal.h"
#include "season/runner_creation.h"
#include "world/time_model.h"
#include "world/world_tables.h"

using runner_screen_detail::field_text;
using runner_screen_detail::text_of;

namespace {


// Runs the sandbox editors for the shown high-school or university runner. Each editor draws its
// page, then loops polling clicks on the green numbers, asks for a new value in a panel and stores
// it. The base power and the aptitude are not stored fields: they are derived from the curve
// coefficients curve_a and curve_b against a limit curve. The setters therefore rewrite the
// coefficients and the limit offset, then refresh the university theory times or the high-school
// rank classes. Any change, or a cancelled prompt, redraws the page; otherwise screen_idle paces
// the loop and ends it when it returns false.
field_text<NAME_LEN> univ_name(int32_t u) { return text_of(univ_name_field(u)); }
field_text<NAME_LEN> koukou_name(int32_t k) { return text_of(koukou_name_field(k)); }

// Local clamps: an id outside the table edits runner 0.
int32_t univ_runner_safe(int32_t id) { return (id >= 0 && id < SENSHU_UNIV_COUNT) ? id : 0; }
int32_t koukou_runner_safe(int32_t id) { return (id >= 0 && id < SENSHU_KOUKOU_COUNT) ? id : 0; }

// The floors of the limit curve: the university's and the high school's
// (1000 higher).
constexpr double kUnivFloor = 98470.0;
constexpr double kKoukouFloor = 98470.0 + 1000.0;

// curve_b scaled by 10000 and truncated. For example, 0.155 gives 1550, which the page shows as
// aptitude 100 after the 1450 offset.
int32_t aptitude_of(double curve_b) { return trunc_i32(curve_b * 10000.0); }
// curve_a in units of 1e-9, truncated to 32 bits.
int64_t curve_value_of(double curve_a) { return trunc_i32(curve_a * 1e9); }

// 基本走力 typed as v: the curve value is set to v above the floor and the
// limit offset is pulled to it, never above the cap.
void set_base_power(double& curve_a, double curve_b, double& limit_offset, int32_t v, double floor, double cap) {
  const int64_t t = aptitude_of(curve_b);
  const int64_t u = limit_curve(t, floor);
  // The offset is the typed value plus the floor curve at aptitude t, minus a quadratic term in t,
  // plus a linear one; min keeps it at or below cap. curve_a becomes v + u in 1e-9 units, so
  // reading the base power back gives v again, up to truncation.
  const double lifted = static_cast<double>(v + u) - 0.0333 * static_cast<double>(t * t) + 114.25 * static_cast<double>(t);
  limit_offset = std::min(lifted, cap);
  curve_a = static_cast<double>(v + u) * 1e-9;
}

// 距離適性 typed as v: the curve moves along the limit curve to aptitude v + 1450,
// so the distance to the limit is kept.
void set_aptitude(double& curve_a, double& curve_b, double limit_offset, int32_t v) {
  const int64_t t = aptitude_of(curve_b);
  const int64_t o = curve_value_of(curve_a);
  // Example: a typed 100 gives t2 = 1550 and curve_b = 0.155. curve_a gains the rise of the limit
  // curve from t to t2 at the unchanged offset.
  const int64_t t2 = static_cast<int64_t>(v) + 1450;
  curve_b = static_cast<double>(t2) * 1e-4;
  curve_a = static_cast<double>(limit_curve(t2, limit_offset) - limit_curve(t, limit_offset) + o) * 1e-9;
}

// ---- number entry ---------------------------------------------------------------------

enum ask_result { ASK_CANCELLED, ASK_ENTERED, ASK_GONE };

// Paints a panel over the page and reads a number in min..max. A closed window sets MODE_QUIT.
// Esc, any other ending, or the value max + 1 counts as cancelled and leaves value unchanged.
ask_result ask_number(const char* question, int max, int min, int& value) {
  paint_rect(200, 350, 1000, 530, color_panel(), 1);
  put_text(210, 360, question, color_text(), font16);
  int how = ENTRY_TYPING;
  const int v = prompt_number(300, 390, max, min, 1, &how);
  if (how == ENTRY_GONE) {
    game_mode = MODE_QUIT;
    return ASK_GONE;
  }
  if (how != ENTRY_ENTERED || v == max + 1) return ASK_CANCELLED;
  value = v;
  // The Enter that ended the entry must not act on the page the editor returns to.
  return wait_enter_up() ? ASK_ENTERED : ASK_GONE;
}

struct ability_row {
  const char* name;
  const char* question;
};

// The row order matches the field order of univ_ability, so one index picks both the label and the
// field.
const ability_row kUnivAbilities[12] = {
    {"長距離粘り", "長距離粘り の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"スパート力", "スパート力 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"登り", "登り適正 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"下り", "下り適正 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"単独走", "単独走 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"気の強さ", "気の強さ の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"カリスマ", "カリスマ の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"風耐性", "風耐性 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"暑さ耐性", "暑さ耐性 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"寒さ耐性", "寒さ耐性 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"安定感", "安定感 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
    {"回復力", "回復力 の数値を1～99の間で入力してください(ENTERで確定、ESCでキャンセル)"},
};
// The high-school rows are the university rows from 登り on.
constexpr int kKoukouFirstAbility = 2;

// Pointers into r by row; an index outside 0..11 gives null.
int32_t* univ_ability(senshu_univ_rec& r, int i) {
  int32_t* const fields[12] = {&r.tenacity, &r.spurt,    &r.uphill,   &r.downhill, &r.solo,      &r.temper,
                               &r.charisma, &r.wind_res, &r.heat_res, &r.cold_res, &r.stability, &r.recovery};
  return (i >= 0 && i < 12) ? fields[i] : nullptr;
}

// The same for the ten high-school fields, which start at 登り.
int32_t* koukou_ability(senshu_koukou_rec& r, int i) {
  int32_t* const fields[10] = {&r.uphill,   &r.downhill, &r.solo,     &r.temper,    &r.charisma,
                               &r.wind_res, &r.heat_res, &r.cold_res, &r.stability, &r.recovery};
  return (i >= 0 && i < 10) ? fields[i] : nullptr;
}

// ---- the pages ----------------------------------------------------------------------------

void draw_time(int x, int y, const char* label, int32_t t) {
  // t is in seconds: 845 prints 14分05秒.
  put_text_fmt(x, y, color_text(), font16, "%s %3d分%02d秒", label, t / 60, t % 60);
}

// The lines both editors share: the header, the state, the model values and counters.
template <typename Rec>
void draw_common(const Rec& r, const char* school, int64_t base_power) {
  const int grey = color_text(), green = color_link();
  put_text(10, 10, "戻る", green, font16);
  put_text(200, 10, "緑色の文字をクリックで選手の能力を編集できます", grey, font16);
  put_text_fmt(10, 50, grey, font16, "%s (%d年)", text_of(r.name).s, r.grade);
  put_text_fmt(300, 50, grey, font16, "%s", school);
  put_text(300, 100, "怪我", grey, font16);
  put_text(350, 100, r.injured == 1 ? "あり" : "なし", green, font16);
  put_text(500, 100, "疲労", grey, font16);
  put_text_fmt(550, 100, green, font16, "%3d", r.fatigue);
  put_text(700, 100, "調子", grey, font16);
  put_text_fmt(750, 100, green, font16, "%3d", r.condition);
  put_text(10, 150, "基本走力", grey, font16);
  put_text_fmt(130, 150, green, font16, "%lld", static_cast<long long>(base_power));
  put_text(10, 200, "距離適性", grey, font16);
  // 距離適性 is the aptitude less 1450, and 成長力 is 1680 less growth_base. These are the inverse of how
  // typed values are stored.
  put_text_fmt(130, 200, green, font16, "%d", aptitude_of(r.curve_b) - 1450);
  put_text(10, 250, "成長力", grey, font16);
  put_text_fmt(130, 250, green, font16, "%d", 1680 - r.growth_base);
  put_text(300, 150, "スピード", grey, font16);
  put_text(380, 150, rank_letter(r.speed_rank), grey, font16);
  put_text(500, 150, "スタミナ", grey, font16);
  put_text(580, 150, rank_letter(r.stamina_rank), grey, font16);
  put_text(300, 200, "実力変化回数", grey, font16);
  put_text_fmt(430, 200, grey, font16, "%d回", r.growth_steps);
  put_text(300, 225, "限界直面回数", grey, font16);
  put_text_fmt(430, 225, grey, font16, "%d回", r.limit_hits);
  put_text(300, 250, "限界突破回数", grey, font16);
  put_text_fmt(430, 250, grey, font16, "%d回", r.limit_breaks);
  put_text(0, 650, "※基本走力は小さいほうがタイムが良くなります。0付近が仮限界点です(仮限界点が初期設定の場合)。", grey,
           font16);
  put_text(0, 670, "※理論値とは天候や疲労、調子などの影響を受けない計算の素のタイムのことです。", grey, font16);
  put_text(0, 690, "※距離適性は小さいほうが短距離向き、大きいほうが長距離向きです。", grey, font16);
  put_text(0, 730, "※成長力は大きいほうが実力変化1回あたりのタイムの伸び幅が大きくなります。0～130の間が多いです。",
           grey, font16);
  put_text(0, 750, "※実力変化の機会は全ての選手平等です。", grey, font16);
}

void draw_ability_row(int y, const char* name, int32_t value) {
  put_text(10, y, name, color_text(), font16);
  put_text(110, y, rank_letter(ability_rank(value)), color_text(), font16);
  put_text_fmt(130, y, color_link(), font16, "%3d", value);
}

void univ_editor_draw(int32_t id) {
  senshu_univ_rec& r = senshu_univ_table[id];
  clear_frame();
  draw_common(r, univ_name(r.univ_id).s, sandbox_univ_base_power(id));
  const int grey = color_text();
  put_text(10, 100, "成長パターン", grey, font16);
  put_text_fmt(130, 100, color_link(), font16, "%3d", seichou_pattern[id]);
  put_text_fmt(300, 170, grey, font16, "基本走力%s", rank_letter(base_power_rank(id)));
  const int64_t index = static_cast<int64_t>(aptitude_of(r.curve_b)) - 1450;
  // The suited distance is shown only when the index falls within the table's 0..250.
  if (index >= 0 && index <= 250) put_text_fmt(500, 170, grey, font16, "適性距離%2dkm", suited_distance_km[index]);
  draw_time(700, 150, "理論値5000", r.theory_times[0]);
  draw_time(700, 200, "理論値10000", r.theory_times[1]);
  draw_time(700, 250, "理論値ハーフ", r.theory_times[2]);
  put_text(650, 300, "※この理論値には長距離粘りとスパート力の", grey, font16);
  put_text(650, 320, "　影響も含んでいます", grey, font16);
  // Rows 30 pixels apart from y 290, matching the click rectangles in sandbox_edit_univ_runner.
  for (int i = 0; i < 12; ++i) draw_ability_row(290 + 30 * i, kUnivAbilities[i].name, *univ_ability(r, i));
  put_text(0, 710, "　なお、練習目標が5千だと0～5、1万だと115±5、23kmだと200±1の範囲を目標に動いていきます。", grey,
           font16);
  present_frame();
}

void koukou_editor_draw(int32_t id) {
  senshu_koukou_rec& r = senshu_koukou_table[id];
  clear_frame();
  draw_common(r, koukou_name(r.koukou_id).s, sandbox_koukou_base_power(id));
  // The high-school theory times are computed from the model each time the page is drawn, not
  // stored.
  const double distances[3] = {1500.0, 5000.0, 10000.0};
  const char* labels[3] = {"理論値1500", "理論値5000", "理論値10000"};
  for (int k = 0; k < 3; ++k)
    draw_time(700, 150 + 50 * k, labels[k], trunc_i32(koukou_model_time(id, distances[k])));
  for (int i = 0; i < 10; ++i)
    draw_ability_row(350 + 30 * i, kUnivAbilities[kKoukouFirstAbility + i].name, *koukou_ability(r, i));
  present_frame();
}

// ---- the state rows both editors share ----------------------------------------------------
// Each returns false when the window went away.

template <typename Rec>
bool state_clicks(Rec& r, bool& changed) {
  int v = 0;
  // A typed growth v is stored as 1680 - v, so 100 gives growth_base 1580.
  if (click_in_rect(130, 250, 210, 266) == 1) {
    ask_result a = ask_number("成長力 の数値を0～1500の間で入力してください(ENTERで確定、ESCでキャンセル)", 1500, 0, v);
    if (a == ASK_GONE) return false;
    if (a == ASK_ENTERED) r.growth_base = 1680 - v;
    // changed is set even on a cancel, because the prompt panel covered the page and it must be
    // redrawn.
    changed = true;
  }
  if (click_in_rect(350, 100, 398, 116) == 1) {
    // 0 becomes 1; 1 or any higher value becomes 0.
    r.injured = r.injured + 1 > 1 ? 0 : r.injured + 1;
    changed = true;
  }
  if (click_in_rect(550, 100, 598, 116) == 1) {
    ask_result a = ask_number("疲労 を0～99の間で入力してください(ENTERで確定、ESCでキャンセル)", 99, 0, v);
    if (a == ASK_GONE) return false;
    if (a == ASK_ENTERED) r.fatigue = v;
    changed = true;
  }
  if (click_in_rect(750, 100, 798, 116) == 1) {
    ask_result a = ask_number("調子 を1～100の間で入力してください(ENTERで確定、ESCでキャンセル)", 100, 1, v);
    if (a == ASK_GONE) return false;
    if (a == ASK_ENTERED) r.condition = v;
    changed = true;
  }
  return true;
}

const char kBasePowerQuestion[] = "基本走力 の数値を-5千～5万の間で入力してください(ENTERで確定、ESCでキャンセル)";
const char kAptitudeQuestion[] = "距離適性 の数値を0～249の間で入力してください(ENTERで確定、ESCでキャンセル)";

void koukou_ranks_update(int32_t id) {
  // Both rank classes are recomputed from the model after a curve change.
  senshu_koukou_table[id].speed_rank = senshu_koukou_1500_rank(id);
  senshu_koukou_table[id].stamina_rank = senshu_koukou_10000_rank(id);
}

}  // namespace

// ---- the stores -------------------------------------------------------------------------

int64_t sandbox_univ_base_power(int32_t id) {
  const senshu_univ_rec& r = senshu_univ_table[univ_runner_safe(id)];
  // The runner's curve value minus the floor's limit curve at his own aptitude; as the page's note
  // says, smaller is faster.
  return curve_value_of(r.curve_a) - limit_curve(aptitude_of(r.curve_b), kUnivFloor);
}

int64_t sandbox_koukou_base_power(int32_t id) {
  const senshu_koukou_rec& r = senshu_koukou_table[koukou_runner_safe(id)];
  return curve_value_of(r.curve_a) - limit_curve(aptitude_of(r.curve_b), kKoukouFloor);
}

void sandbox_set_univ_base_power(int32_t id, int32_t v) {
  id = univ_runner_safe(id);
  senshu_univ_rec& r = senshu_univ_table[id];
  // The offset is capped at the floor less kari_jougen. The theory times are redone because the
  // curve moved.
  set_base_power(r.curve_a, r.curve_b, r.limit_offset, v, kUnivFloor, kUnivFloor - kari_jougen);
  senshu_univ_theory_update(id);
}

void sandbox_set_univ_aptitude(int32_t id, int32_t v) {
  id = univ_runner_safe(id);
  senshu_univ_rec& r = senshu_univ_table[id];
  set_aptitude(r.curve_a, r.curve_b, r.limit_offset, v);
  senshu_univ_theory_update(id);
}

void sandbox_set_koukou_base_power(int32_t id, int32_t v) {
  id = koukou_runner_safe(id);
  senshu_koukou_rec& r = senshu_koukou_table[id];
  set_base_power(r.curve_a, r.curve_b, r.limit_offset, v, kKoukouFloor, kKoukouFloor - kari_jougen);
  // High-school runners keep no theory times, so the rank classes are refreshed instead.
  koukou_ranks_update(id);
}

void sandbox_set_koukou_aptitude(int32_t id, int32_t v) {
  id = koukou_runner_safe(id);
  senshu_koukou_rec& r = senshu_koukou_table[id];
  set_aptitude(r.curve_a, r.curve_b, r.limit_offset, v);
  koukou_ranks_update(id);
}

void sandbox_input_univ_ability(int32_t id, int32_t index) {
  int32_t* field = univ_ability(senshu_univ_table[univ_runner_safe(id)], index);
  if (!field) return;
  int v = 0;
  // Only an entered value is stored. A window that went away is left for the caller's window_gone
  // check.
  if (ask_number(kUnivAbilities[index].question, 99, 1, v) == ASK_ENTERED) *field = v;
}

void sandbox_input_koukou_ability(int32_t id, int32_t index) {
  int32_t* field = koukou_ability(senshu_koukou_table[koukou_runner_safe(id)], index);
  if (!field) return;
  int v = 0;
  if (ask_number(kUnivAbilities[kKoukouFirstAbility + index].question, 99, 1, v) == ASK_ENTERED) *field = v;
}

// ---- the editors --------------------------------------------------------------------------

namespace {

// The base power and aptitude fields of either editor: a click asks for the
// value and stores it through the editor's setter. False when the window went
// away.
bool curve_clicks(int32_t id, void (*set_power)(int32_t, int32_t), void (*set_aptitude)(int32_t, int32_t),
                  bool& changed) {
  int v = 0;
  // The hit boxes of the base power and aptitude numbers that draw_common draws.
  if (click_in_rect(130, 150, 210, 166) == 1) {
    const ask_result a = ask_number(kBasePowerQuestion, 50000, -5000, v);
    if (a == ASK_GONE) return false;
    if (a == ASK_ENTERED) set_power(id, v);
    changed = true;
  }
  if (click_in_rect(130, 200, 210, 216) == 1) {
    const ask_result a = ask_number(kAptitudeQuestion, 249, 0, v);
    if (a == ASK_GONE) return false;
    if (a == ASK_ENTERED) set_aptitude(id, v);
    changed = true;
  }
  return true;
}

}  // namespace

void sandbox_edit_univ_runner() {
  const int32_t id = univ_runner_safe(shown_senshu_univ);
  senshu_univ_rec& r = senshu_univ_table[id];
  univ_editor_draw(id);
  for (;;) {
    // Either the back button or a closed window ends the editor.
    if (window_gone()) return;
    if (click_in_rect(10, 10, 58, 26) == 1) return;
    bool changed = false;
    if (!curve_clicks(id, sandbox_set_univ_base_power, sandbox_set_univ_aptitude, changed)) return;
    if (!state_clicks(r, changed)) return;
    if (click_in_rect(130, 100, 178, 116) == 1) {
      int v = 0;
      ask_result a =
          ask_number("成長パターン を0～19の間で入力してください(ENTERで確定、ESCでキャンセル)", 19, 0, v);
      if (a == ASK_GONE) return;
      if (a == ASK_ENTERED) seichou_pattern[id] = v;
      changed = true;
    }
    for (int i = 0; i < 12; ++i) {
      if (click_in_rect(130, 290 + 30 * i, 178, 306 + 30 * i) == 1) {
        sandbox_input_univ_ability(id, i);
        if (window_gone()) return;
        // The university theory times include 長距離粘り and スパート力, so they are recomputed after every
        // ability prompt, even a cancelled one.
        senshu_univ_theory_update(id);
        changed = true;
      }
    }
    // A change redraws the page and polls again at once; only an idle pass goes through
    // screen_idle.
    if (changed) {
      univ_editor_draw(id);
      continue;
    }
    if (!screen_idle()) return;
  }
}

void sandbox_edit_koukou_runner() {
  const int32_t id = koukou_runner_safe(shown_senshu_koukou);
  senshu_koukou_rec& r = senshu_koukou_table[id];
  koukou_editor_draw(id);
  for (;;) {
    if (window_gone()) return;
    if (click_in_rect(10, 10, 58, 26) == 1) return;
    bool changed = false;
    if (!curve_clicks(id, sandbox_set_koukou_base_power, sandbox_set_koukou_aptitude, changed)) return;
    if (!state_clicks(r, changed)) return;
    // No recompute is needed here, because the high-school page computes its times when it draws.
    for (int i = 0; i < 10; ++i) {
      if (click_in_rect(130, 350 + 30 * i, 178, 366 + 30 * i) == 1) {
        sandbox_input_koukou_ability(id, i);
        if (window_gone()) return;
        changed = true;
      }
    }
    if (changed) {
      koukou_editor_draw(id);
      continue;
    }
    if (!screen_idle()) return;
  }
}
