// The runner screen's page: the common header and lists, the high-school
// layout with the duty controls and the university layout with the training
// target, each with the runner's results by school year. Reads state only.
#include <cstdio>

#include "frame/input.h"
#include "frame/settings.h"
#include "kit/kit.h"
#include "screens/runner_screen.h"
#include "screens/runner_screen_internal.h"
#include "season/growth.h"
#include "world/time_model.h"
#include "world/world_tables.h"

using namespace runner_screen_detail;

namespace {

// Draws the runner screen's page from the game state without changing it. runner_screen_draw
// clears the frame and draws the date, weather and tab header. It then hands off to the
// high-school or the university layout, chosen by runner_screen_tab, and presents the frame. Each
// layout clamps the shown ids through the *_safe helpers and draws the school and runner lists of
// the current pages. It then draws the big card of the shown runner: the shared state, trait and
// memo lines, and the results blocks by school year. The runner orders are public so the
// controller can map a list click to the same ids drawn here.
const char* const kTraitLegend =
    "単は単独走、気は気の強さ、カリはカリスマ性、風は風耐性、暑は暑さ耐性、寒は寒さ耐性、安は安定感、回は回復力";
const char* const kRenameHint = "大きい字の選手名クリックで選手名変更";

// The link colour marks clickable text; the dim colour marks a control that cannot act right now.
int green() { return color_link(); }
int dim() { return color_dim(); }

// An ability value shown as the letter of its rank, as used throughout the trait line.
const char* grade_letter(int32_t value) { return rank_letter(ability_rank(value)); }

// Draws injury, fatigue and condition at fixed spots. The limit-break count is drawn only when
// above zero, at the spot each layout passes (820,60 for high school, 650,180 for university).
// Fatigue at or above kega_threshold is highlighted.
template <typename R>
void draw_state_line(const R& r, int limit_x, int limit_y) {
  if (r.injured != 0) put_text(550, 60, "怪我あり", color_error(), font16);
  else put_text(550, 60, "怪我なし", color_text(), font16);
  put_text_fmt(630, 60, r.fatigue >= kega_threshold ? color_highlight() : color_text(), font16, "疲労%3d", r.fatigue);
  put_text_fmt(710, 60, color_text(), font16, "調子%3d", r.condition);
  if (r.limit_breaks > 0) put_text_fmt(limit_x, limit_y, color_text(), font16, "限界突破回数%2d回", r.limit_breaks);
}

// The eight trait letters, in the order kTraitLegend explains them.
template <typename R>
void draw_trait_line(const R& r) {
  put_text_fmt(710, 40, color_text(), font16, "単%s 気%s カリ%s 風%s 暑%s 寒%s 安%s 回%s", grade_letter(r.solo),
               grade_letter(r.temper), grade_letter(r.charisma), grade_letter(r.wind_res), grade_letter(r.heat_res),
               grade_letter(r.cold_res), grade_letter(r.stability), grade_letter(r.recovery));
}

template <typename R>
void draw_memo(const R& r) {
  put_text(300, 204, "メモ：", green(), font16);
  put_text(348, 204, text_of(r.memo).s, color_text(), font16);
}

// ---- high-school layout ------------------------------------------------------------

void draw_mode_line() {
  // Picks one of four mode messages from the two "do not" flags and the auto flag. When both
  // duties are off the text is plain, since there is nothing to switch; otherwise it is a link.
  const bool no_train = game_flags[GF_NO_TRAIN_TOGETHER] == 1, no_recruit = game_flags[GF_NO_RECRUITING] == 1;
  const bool autom = game_flags[GF_AUTO_MODE] == 1;
  if (no_train && no_recruit) {
    put_text(600, 672, "一緒に練習・熱烈勧誘とも「しない」設定です", color_text(), font16);
    return;
  }
  const char* text;
  // Example: training on, recruiting off and auto on gives 一緒に練習オートモード中.
  if (!no_train && !no_recruit)
    text = autom ? "一緒に練習・熱烈勧誘オートモード中" : "一緒に練習・熱烈勧誘マニュアルモード中";
  else if (no_recruit)
    text = autom ? "一緒に練習オートモード中" : "一緒に練習マニュアルモード中";
  else
    text = autom ? "熱烈勧誘オートモード中" : "熱烈勧誘マニュアルモード中";
  put_text(600, 672, text, green(), font16);
}

void draw_koukou_layout() {
  // A shown id outside the table falls back to runner 0, so the record reference stays valid.
  const int32_t rid = koukou_runner_safe(shown_senshu_koukou);
  senshu_koukou_rec& r = senshu_koukou_table[rid];
  const bool autom = game_flags[GF_AUTO_MODE] == 1;
  if (game_flags[GF_SANDBOX_MODE] == 1) put_text(430, 0, "能力編集", green(), font16);
  // A runner of the player's own school offers 一緒に練習; any other runner offers 熱烈勧誘. The control is
  // green while the duty is still open this turn, or when auto mode does it.
  if (r.koukou_id == player_koukou) {
    put_text(300, 150, "一緒に練習", (train_together_done == 0 || autom) ? green() : dim(), font16);
    put_text_fmt(400, 150, color_text(), font16, "一緒に練習努力数 %d(成長%d回)", r.train_together_count,
                 r.train_together_growth);
  } else {
    put_text(300, 150, "熱烈勧誘", (recruit_done == 0 || autom) ? green() : dim(), font16);
    // For third-year runners the label is drawn again in the dim colour over the green one.
    if (r.grade == 3) put_text(300, 150, "熱烈勧誘", dim(), font16);
    put_text_fmt(380, 150, color_text(), font16, "仲良し度 %d", r.friendship);
  }
  put_text(0, 660, "高校名検索", green(), font16);
  put_text(10, 688, "↑↓キーで選択選手変更", color_text(), font16);
  draw_mode_line();
  // In auto mode, the runner that each enabled duty currently targets is shown, with its id
  // clamped like the shown runner's.
  if (autom && game_flags[GF_NO_TRAIN_TOGETHER] == 0) {
    const senshu_koukou_rec& t = senshu_koukou_table[koukou_runner_safe(game_flags[GF_AUTO_TRAIN_TARGET])];
    put_text_fmt(610, 702, green(), font16, "%s(%d) と一緒に練習中", text_of(t.name).s, t.grade);
  }
  if (autom && game_flags[GF_NO_RECRUITING] == 0) {
    const senshu_koukou_rec& t = senshu_koukou_table[koukou_runner_safe(game_flags[GF_AUTO_RECRUIT_TARGET])];
    put_text_fmt(610, 732, green(), font16, "%s(%d)%s を熱烈勧誘中", text_of(t.name).s, t.grade,
                 text_of(koukou_table[koukou_safe(t.koukou_id)].name).s);
  }
  put_text(0, 104, "前頁", green(), font16);
  put_text(70, 104, "次頁", green(), font16);
  put_text(0, 128, "自分の高校", green(), font16);
  put_text_fmt(5, 152, color_text(), font16, "%d/%d", runner_screen_koukou_page + 1, 88);
  // Twenty schools per page. Slots past KOUKOU_COUNT on the last page are skipped. The shown
  // school is drawn in plain text, the others as links.
  for (int i = 0; i < 20; ++i) {
    const int s = runner_screen_koukou_page * 20 + i;
    if (s < 0 || s >= KOUKOU_COUNT) continue;
    put_text(0, 176 + 24 * i, text_of(koukou_table[s].name).s, s == shown_koukou ? color_text() : green(), font16);
  }
  put_text(830, 330, "練習履歴", color_text(), font16);
  // The last five 一緒に練習 partners; an empty or invalid slot reads データなし.
  for (int k = 0; k < 5; ++k) {
    const int32_t id = train_together_recent[k];
    if (!koukou_runner_ok(id)) {
      put_text(830, 350 + 20 * k, "データなし", color_text(), font16);
      continue;
    }
    const senshu_koukou_rec& t = senshu_koukou_table[id];
    put_text_fmt(830, 350 + 20 * k, green(), font16, "%s(%d)", text_of(t.name).s, t.grade);
  }
  put_text(830, 470, "勧誘履歴", color_text(), font16);
  // The same for the last five recruits, with their school name added.
  for (int k = 0; k < 5; ++k) {
    const int32_t id = recruit_recent[k];
    if (!koukou_runner_ok(id)) {
      put_text(830, 490 + 20 * k, "データなし", color_text(), font16);
      continue;
    }
    const senshu_koukou_rec& t = senshu_koukou_table[id];
    put_text_fmt(830, 490 + 20 * k, green(), font16, "%s(%d) %s", text_of(t.name).s, t.grade,
                 text_of(koukou_table[koukou_safe(t.koukou_id)].name).s);
  }
  int32_t ids[15];
  // The shown school's runners, third years first, at most 15 rows starting at y 128.
  const int n = koukou_runner_order(shown_koukou, ids);
  for (int k = 0; k < n; ++k) {
    const senshu_koukou_rec& t = senshu_koukou_table[ids[k]];
    put_text_fmt(112, 128 + 24 * k, ids[k] == shown_senshu_koukou ? color_text() : green(), font16, "%s(%d)",
                 text_of(t.name).s, t.grade);
  }
  put_text(0, 728, kRenameHint, color_text(), font16);
  put_text(0, 748, kTraitLegend, color_text(), font16);
  put_text_fmt(300, 30, green(), font24, "%s (%d年)", text_of(r.name).s, r.grade);
  put_text(550, 30, text_of(koukou_table[koukou_safe(shown_koukou)].name).s, green(), font24);
  put_text_fmt(710, 20, color_text(), font16, "スピード%s スタミナ%s 登り%s 下り%s", rank_letter(r.speed_rank),
               rank_letter(r.stamina_rank), grade_letter(r.uphill), grade_letter(r.downhill));
  draw_trait_line(r);
  put_text_fmt(300, 60, color_text(), font16, "ID %d", rid);
  draw_state_line(r, 820, 60);
  draw_memo(r);
  // The best times and the results by year come from the shared runner card code.
  draw_koukou_bests(r);
  draw_koukou_results(r);
}

// ---- university layout ------------------------------------------------------------


const char* tokkun_label(int32_t t) {
  static const char* const labels[11] = {
      nullptr,
      "練習目標 特訓：つるつる滑る登り坂",
      "練習目標 特訓：人生は下り坂",
      "練習目標 特訓：ひとり旅",
      "練習目標 特訓：昭和の体罰は逆効果",
      "練習目標 特訓：俺って最高！",
      "練習目標 特訓：外で決死の台風中継",
      "練習目標 特訓：冷房故障中",
      "練習目標 特訓：寒中水泳",
      "練習目標 特訓：瞑想",
      "練習目標 特訓：秘伝液一気飲み",
  };
  // Index 0 and any value outside 1..10 give null, meaning there is no special-training label.
  return (t >= 1 && t <= 10) ? labels[t] : nullptr;
}

void draw_training_line(int32_t uid, const senshu_univ_rec& u) {
  // Runners of other universities only show their target, in plain text, because it cannot be
  // changed from here.
  if (u.univ_id != player_univ) {
    put_text(550, 84, target_label(u.training_target), color_text(), font16);
    return;
  }
  const char* special = tokkun_label(tokkun_type[uid]);
  // With no special training, both the target and the copy-to-team button are links.
  if (tokkun_type[uid] == 0) {
    put_text(760, 84, "全選手この練習にする", green(), font16);
    put_text(550, 84, target_label(u.training_target), green(), font16);
  } else if (special) {
    put_text(550, 84, special, green(), font16);
  } else {
    // A special training outside 1..10 (a damaged save): the cycle's next
    // step brings it back to 5千, so the target is shown meanwhile.
    put_text(550, 84, target_label(u.training_target), green(), font16);
  }
}

struct univ_block {
  const char* heading;
  // The x positions of the columns. A -1 in the stage column means the block has no stage.
  int hx, hy, col[4];  // year, stage (-1 none), place, time
  const char* place_format;
};

// Four rows with the fourth year on top: row 0 is year 4 and reads index 3 of the history arrays.
// Blocks without stages pass NOT_RUN in place of the stage, so that cell stays empty.
void draw_univ_relay_block(const univ_block& b, const univ_race_history_entry& h, bool stage) {
  put_text(b.hx, b.hy, b.heading, color_text(), font16);
  for (int row = 0; row < 4; ++row) {
    const int year = 4 - row, i = year - 1, y = b.hy + 24 + 24 * row;
    put_text_fmt(b.col[0], y, color_text(), font16, "%d年", year);
    draw_result_cells(b.col, y, b.place_format, stage ? h.stage_or_entry[i] : NOT_RUN, h.place[i], h.time[i]);
  }
}

void draw_league_block(const char* heading, int x, const taikousen_entry& e, int time_x) {
  put_text(x, 550, heading, color_text(), font16);
  for (int row = 0; row < 4; ++row) {
    const int year = 4 - row, i = year - 1, y = 574 + 24 * row;
    put_text_fmt(x, y, color_text(), font16, "%d年", year);
    const int32_t v = e.taikousen_result[i];
    // The league result packs division and place. v / 10000 is the division and v % 10000 is the
    // place counted from 0, so 20003 prints 2部 4位.
    if (!not_run(v)) put_text_fmt(x + 30, y, color_text(), font16, "%d部 %d位", v / 10000, v % 10000 + 1);
    draw_time_cell(time_x, y, e.taikousen_time[i], "%02d分%02d秒");
  }
}


void draw_univ_layout() {
  // Clamped to the table, like the high-school runner.
  const int32_t uid = univ_runner_safe(shown_senshu_univ);
  const senshu_univ_rec& u = senshu_univ_table[uid];
  if (game_flags[GF_SANDBOX_MODE] == 1) put_text(430, 0, "能力編集", green(), font16);
  // One of two pairs of hint texts, chosen by GF_NEW_FORMULA_FLAG.
  if (game_flags[GF_NEW_FORMULA_FLAG] == 1) {
    put_text(10, 688, "↑↓キーで選択選手変更、練習目標を左右クリックで練習内容変更", color_text(), font16);
    put_text(10, 708, "(練習目標を特訓にしている間は基本走力は上昇しません)", color_text(), font16);
  } else {
    put_text(10, 688, "↑↓キーで選択選手変更、練習目標を左右クリックで練習内容変更(トラック1万はうまく機能してないかも)",
             color_text(), font16);
    put_text(10, 708, "(練習目標を特訓にしている間は基本走力は上昇しません。限界突破はトラック5千・1万だとしにくいみたい)",
             color_text(), font16);
  }
  put_text_fmt(38, 104, color_text(), font16, "%d/2", runner_screen_univ_page + 1);
  // Two pages of twenty universities. On page 0 only 次頁 is a link; on page 1 only 前頁 is.
  put_text(0, 104, "前頁", runner_screen_univ_page == 0 ? color_text() : green(), font16);
  put_text(70, 104, "次頁", runner_screen_univ_page == 0 ? green() : color_text(), font16);
  for (int i = 0; i < 20; ++i) {
    const int s = runner_screen_univ_page * 20 + i;
    if (s < 0 || s >= UNIV_COUNT) continue;
    put_text(0, 128 + 24 * i, text_of(univ_table[s].name).s, s == shown_univ ? color_text() : green(), font16);
  }
  put_text_fmt(160, 104, color_text(), font16, "%d/2", runner_screen_runner_page + 1);
  put_text(122, 104, "前頁", runner_screen_runner_page == 0 ? color_text() : green(), font16);
  put_text(192, 104, "次頁", runner_screen_runner_page == 0 ? green() : color_text(), font16);
  int32_t ids[40];
  const int n = univ_runner_order(shown_univ, ids);
  // Up to 40 runners are split into pages of twenty. k indexes the order and k - 20 * page is the
  // row on screen. For a team of 25 on page 1, k runs 20..24 and fills rows 0..4.
  for (int k = runner_screen_runner_page * 20; k < n && k < runner_screen_runner_page * 20 + 20; ++k) {
    if (k < 0) continue;
    const senshu_univ_rec& t = senshu_univ_table[ids[k]];
    put_text_fmt(112, 128 + 24 * (k - 20 * runner_screen_runner_page), ids[k] == shown_senshu_univ ? color_text() : green(),
                 font16, "%s(%d)", text_of(t.name).s, t.grade);
  }
  // souryoku_hyoji switches the card from the speed and stamina ranks to the base power rank with
  // the suited distance. The hint line changes along with it.
  if (souryoku_hyoji == 0)
    put_text(0, 728, kRenameHint, color_text(), font16);
  else
    put_text(0, 728,
             "大きい字の選手名クリックで選手名変更　※長距離粘りが低いと適性距離が15km以上でも15km以上のタイムは伸びないかも",
             color_text(), font16);
  put_text(0, 748, kTraitLegend, color_text(), font16);
  put_text_fmt(300, 30, green(), font24, "%s (%d年)", text_of(u.name).s, u.grade);
  put_text(550, 30, text_of(univ_table[univ_safe(shown_univ)].name).s, green(), font24);
  if (souryoku_hyoji == 0) {
    put_text_fmt(710, 20, color_text(), font16, "スピード%s スタミナ%s 登り%s 下り%s", rank_letter(u.speed_rank),
                 rank_letter(u.stamina_rank), grade_letter(u.uphill), grade_letter(u.downhill));
  } else {
    const int32_t a = distance_aptitude_index(u.curve_b);
    // suited_distance_km is read only for an index within 0..250; any other index prints err.
    if (a >= 0 && a <= 250)
      put_text_fmt(710, 20, color_text(), font16, "基本走力%s 適性距離%2dkm 登り%s 下り%s", rank_letter(base_power_rank(uid)),
                   suited_distance_km[a], grade_letter(u.uphill), grade_letter(u.downhill));
    else
      put_text_fmt(710, 20, color_text(), font16, "基本走力%s 適性距離err 登り%s 下り%s", rank_letter(base_power_rank(uid)),
                   grade_letter(u.uphill), grade_letter(u.downhill));
  }
  draw_trait_line(u);
  put_text_fmt(780, 60, color_text(), font16, "長距離粘り%s", grade_letter(u.tenacity));
  put_text_fmt(880, 60, color_text(), font16, "スパート力%s", grade_letter(u.spurt));
  put_text_fmt(300, 60, color_text(), font16, "ID %d (通算ID %d)", uid, u.tsuusan_id);
  draw_state_line(u, 650, 180);
  draw_training_line(uid, u);
  draw_memo(u);
  // The high-school era record gives the school of origin. An id outside the schools shows 不明 and
  // a dim button.
  const int32_t school = senshu_univ_koukou_era_table[uid].koukou_id;
  if (!koukou_ok(school)) {
    put_text(300, 224, "出身高校: 不明", color_text(), font16);
    put_text(550, 224, "高校時代の成績を表示", dim(), font16);
  } else {
    put_text_fmt(300, 224, green(), font16, "出身高校: %s", text_of(koukou_table[school].name).s);
    put_text(550, 224, "高校時代の成績を表示", green(), font16);
  }
  draw_univ_times(u);
  draw_univ_results(u);
}

}  // namespace

namespace runner_screen_detail {

const char* target_label(int32_t target) {
  // Any target other than the two track values reads as the road target.
  if (target == training_target_track5000) return "練習目標 トラック5千m";
  if (target == training_target_track10000) return "練習目標 トラック1万m";
  return "練習目標 ロード23km";
}

void draw_univ_times(const senshu_univ_rec& u) {
  // The entrance 5000 has no date.
  draw_time_line(300, 84, "入学時5千", u.entrance_5000, nullptr);
  struct line {
    const char* label;
    int x, y;
    int32_t time;
    int date;  // row of record_dates
  };
  // date is the row of record_dates: rows 0..2 hold the dates of the best times, rows 3..5 those
  // of the latest.
  const line lines[6] = {
      {"直近5千", 300, 108, u.latest_5000, 3},   {"直近1万", 300, 132, u.latest_10000, 4},
      {"直近ハーフ", 300, 156, u.latest_half, 5}, {"best5千", 650, 108, u.best_5000, 0},
      {"best1万", 650, 132, u.best_10000, 1},     {"bestハーフ", 650, 156, u.best_half, 2},
  };
  for (const line& l : lines) draw_time_line(l.x, l.y, l.label, l.time, &u.record_dates[l.date]);
}

void draw_univ_results(const senshu_univ_rec& u) {
  // The three relays show stage, place and time. The two qualifiers and the student half have no
  // stage column (-1).
  static const univ_block e10 = {"10月駅伝", 300, 250, {300, 332, 372, 414}, "%2d位"};
  static const univ_block e11 = {"11月駅伝", 559, 250, {559, 591, 631, 673}, "%2d位"};
  static const univ_block e01 = {"正月駅伝", 818, 250, {818, 850, 890, 932}, "%2d位"};
  static const univ_block y11 = {"11月駅伝予選", 300, 400, {300, -1, 372, 430}, "%2d位"};
  static const univ_block y01 = {"正月駅伝予選", 559, 400, {559, -1, 631, 689}, "%2d位"};
  static const univ_block h03 = {"学生ハーフ", 818, 400, {818, -1, 890, 948}, "%2d位"};
  // The last argument is true for the relays only.
  draw_univ_relay_block(e10, u.race_history[URACE_EKIDEN10], true);
  draw_univ_relay_block(e11, u.race_history[URACE_EKIDEN11], true);
  draw_univ_relay_block(e01, u.race_history[URACE_EKIDEN01], true);
  draw_univ_relay_block(y11, u.race_history[URACE_YOSEN11], false);
  draw_univ_relay_block(y01, u.race_history[URACE_YOSEN01], false);
  draw_univ_relay_block(h03, u.race_history[URACE_HALF03], false);
  // The league meets over 5000, 10000 and the half, each with its own time column.
  draw_league_block("対校戦5000", 300, u.taikousen[0], 430);
  draw_league_block("対校戦10000", 559, u.taikousen[1], 689);
  draw_league_block("対校戦ハーフ", 818, u.taikousen[2], 948);
}

}  // namespace runner_screen_detail

// Makes four passes over the table, one per year from 4 down to 1, so the runners of each year
// stay in id order. It stops at 40 ids. Runners whose grade is not 1..4 are left out.
int univ_runner_order(int32_t univ, int32_t (&ids)[40]) {
  int n = 0;
  for (int32_t g = 4; g >= 1; --g)
    for (int32_t id = 0; id < SENSHU_UNIV_COUNT && n < 40; ++id) {
      const senshu_univ_rec& r = senshu_univ_table[id];
      if (r.univ_id == univ && r.grade == g) ids[n++] = id;
    }
  return n;
}

int koukou_runner_order(int32_t school, int32_t (&ids)[15]) {
  // One pass over the table collects the school's runners by id; the year
  // order is made from that short list.
  int32_t found[15];
  int m = 0;
  for (int32_t id = 0; id < SENSHU_KOUKOU_COUNT && m < 15; ++id) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    // Grades outside 1..3 are skipped here, so each collected runner lands exactly once in the
    // passes below and n ends equal to m.
    if (r.koukou_id == school && r.grade >= 1 && r.grade <= 3) found[m++] = id;
  }
  int n = 0;
  for (int32_t g = 3; g >= 1; --g)
    for (int i = 0; i < m; ++i)
      if (senshu_koukou_table[found[i]].grade == g) ids[n++] = found[i];
  return n;
}

void runner_screen_draw() {
  clear_frame();
  // game_day 5 is 上旬, 15 is 中旬, and any other day is 下旬.
  const char* part = game_day == 5 ? "上旬" : game_day == 15 ? "中旬" : "下旬";
  put_text_fmt(0, 30, color_text(), font16, "%d年%d月%s", game_year, game_month, part);
  put_text(128, 30, weather_label(weather_class), color_text(), font16);
  put_text(180, 30, wind_label(wind_class), color_text(), font16);
  draw_top_bar(TOP_BAR_RUNNER);
  // Both tab labels are drawn as links, then the active one is drawn over them in plain colour.
  put_text(0, 50, "高校", green(), font16);
  put_text(40, 50, "大学", green(), font16);
  if (runner_screen_tab == 0) put_text(0, 50, "高校", color_text(), font16);
  if (runner_screen_tab == 1) put_text(40, 50, "大学", color_text(), font16);
  put_text(0, 70, "所属選手タイム一覧", green(), font16);
  put_text(930, 180, "年表表示", green(), font16);
  // A tab value other than 0 or 1 leaves the page body empty.
  if (runner_screen_tab == 0) draw_koukou_layout();
  else if (runner_screen_tab == 1) draw_univ_layout();
  present_frame();
}
