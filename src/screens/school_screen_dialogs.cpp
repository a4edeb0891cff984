// The school screen's edit dialogs: coach change (with the entry check of
// the player's university and the funds entry), the 名将 bonus, the school's
// name, its uniform colours and the school-name search.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/frame.h"
#include "frame/input.h"
#include "frame/school_search.h"
#include "kit/cp932.h"
#include "kit/kit.h"
#include "screens/runner_screen_internal.h"
#include "screens/school_screen.h"
#include "season/turn_logs.h"
#include "world/unicolor.h"
#include "world/world_tables.h"

using namespace runner_screen_detail;

namespace {

// The career log file that each coach change appends its two lines to.
constexpr const char* kCareerLog = "data/kantokukeireki.dat";



// A cleared page with the lines, then a key or click; false when the window went away.
bool hit_key_page(int x, int y, const char* line, int hit_x, int hit_y, const char* hit) {
  clear_frame();
  put_text(x, y, line, color_text(), font16);
  put_text(hit_x, hit_y, hit, color_text(), font16);
  present_frame();
  // A zero from wait_for_press means the window went away. The page then also sets MODE_QUIT.
  if (wait_for_press() == 0) {
    game_mode = MODE_QUIT;
    return false;
  }
  return true;
}

// "はい" / "いいえ" under a question already drawn: 1 yes, 0 no, -1 window gone.
int ask_yes_no() {
  // Draws both choices over whatever question the caller put on the frame, then polls the two 64
  // by 16 areas until one is clicked.
  put_text(400, 300, "はい", color_link(), font16);
  put_text(400, 500, "いいえ", color_link(), font16);
  present_frame();
  for (;;) {
    if (click_in_rect(400, 300, 464, 316) == 1) return 1;
    if (click_in_rect(400, 500, 464, 516) == 1) return 0;
    if (window_gone() || !screen_idle()) {
      game_mode = MODE_QUIT;
      return -1;
    }
  }
}

// The two lines of a coach change in the career log; a failed write is told
// to the player (the change itself stands).
void career_log_append(const char* text) {
  // The dated text line is followed by a blank-tagged line with the same month and day.
  // season_append receives the byte size of both lines together.
  nenpyou_line lines[2];
  nenpyou_line_set(lines[0], game_year, game_month, game_day, text);
  nenpyou_line_set(lines[1], NENPYOU_TAG_BLANK, game_month, game_day, "");
  if (season_append(kCareerLog, lines, sizeof lines)) return;
  hit_key_page(200, 200, "data/kantokukeireki.datに書き込めませんでした", 200, 240, "Hit Any Key");
}

// A failed settings-file write after a colour change is told to the player.
void colour_file_failed(const char* path) {
  // The path goes into the message. A longer text is cut by snprintf at 128 bytes.
  char line[128];
  std::snprintf(line, sizeof line, "%sに書き込めませんでした", path);
  hit_key_page(200, 200, line, 200, 240, "Hit Any Key");
}

// The runners of the player's university judged by their current grade.
template <typename F>
int count_entered(F entered) {
  // Only runners of the player's university in grades 1 to 4 are counted. The predicate receives
  // the grade as a 0-based index, 0 to 3, into the per-grade entry fields.
  int n = 0;
  for (const senshu_univ_rec& r : senshu_univ_table) {
    if (r.univ_id != player_univ || r.grade < 1 || r.grade > 4) continue;
    if (entered(r, r.grade - 1)) ++n;
  }
  return n;
}

// The first stage (0-based) whose count of runners is not one, or -1.
int first_bad_stage(int kind, int& count) {
  // race_stage_count is clamped to 0 through MAX_STAGES, so a bad value cannot run the loop past
  // the stage arrays.
  const int stages = race_stage_count < 0 ? 0 : race_stage_count > MAX_STAGES ? MAX_STAGES : race_stage_count;
  for (int s = 0; s < stages; ++s) {
    count = count_entered(
        [kind, s](const senshu_univ_rec& r, int g) { return r.race_history[kind].stage_or_entry[g] == s; });
    // Each stage needs exactly one runner. For example, two runners on stage 0 return 0 with count
    // 2, and the message then reads 1区 with 2名.
    if (count != 1) return s;
  }
  return -1;
}

// Always returns false, so the entry checks can return its result directly as "may not leave".
bool entry_message(const char* line200, const char* line300, int pause_ms) {
  clear_frame();
  put_text(200, 100, "他の学校の監督をする前に今の学校のエントリーを完了させてください", color_text(), font16);
  if (line200) put_text(200, 200, line200, color_text(), font16);
  if (line300) put_text(200, 300, line300, color_text(), font16);
  put_text(200, 400, "Hit Any Key", color_text(), font16);
  present_frame();
  if (wait_for_press() == 0) game_mode = MODE_QUIT;
  wait_ms(pause_ms);
  return false;
}

// Returns a pointer into the table itself, so writing through it renames the school in place.
char* shown_name() {
  return school_screen_tab == 0 ? koukou_table[koukou_safe(shown_koukou)].name : univ_table[univ_safe(shown_univ)].name;
}

}  // namespace

void meishou_panel() {
  paint_rect(300, 150, 900, 350, color_panel(), 1);
  static const char* const kLines[9] = {
      "補正値を-50～800の間で入力願います。",
      "参考までに、これまでは以下のような名将設定となっていました",
      "クズ       -10",
      "普通         0",
      "少し名将   +10",
      "かなり名将 +20",
      "ズバリ名将 +30",
      "ENTERで確定、ESCでキャンセル",
      "＞＞",
  };
  for (int i = 0; i < 9; ++i) put_text(310, 160 + 20 * i, kLines[i], color_text(), font16);
  present_frame();
  int how = ENTRY_GONE;
  // The accepted range is -50 to 800, as the first line of the panel says.
  const int v = prompt_number(350, 320, 800, -50, 1, &how);
  if (how == ENTRY_GONE) {
    game_mode = MODE_QUIT;
    return;
  }
  // Any end other than a confirmed entry counts as a cancel and only repaints.
  if (how != ENTRY_ENTERED) {
    school_screen_draw();
    return;
  }
  // The bonus is stored only after the Enter key is released. If that wait fails, the function
  // returns with nothing stored.
  if (!wait_enter_up()) return;
  if (school_screen_tab == 0) koukou_table[koukou_safe(shown_koukou)].meishou_bonus = v;
  else univ_table[univ_safe(shown_univ)].meishou_bonus = v;
  school_screen_draw();
}

void coach_change_koukou() {
  // While the entry screen is open, the high-school coach cannot change at all.
  if (entry_screen_open == 1) {
    if (!hit_key_page(250, 200, "高校の場合はエントリー画面の時は監督交代できません", 400, 372,
                      "Hit Any Key or click"))
      return;
    wait_ms(300);
    school_screen_draw();
    return;
  }
  // Both ids are clamped before they index the name table and before the new one becomes
  // player_koukou.
  const int32_t old_school = koukou_safe(player_koukou), new_school = koukou_safe(shown_koukou);
  clear_frame();
  put_text_fmt(210, 100, color_text(), font16, "%s高校の監督を辞めて%s高校の監督になりますか？",
               text_of(koukou_table[old_school].name).s, text_of(koukou_table[new_school].name).s);
  const int answer = ask_yes_no();
  if (answer < 0) return;
  if (answer == 1) {
    char text[160];
    std::snprintf(text, sizeof text, "%s高校の監督を辞任し、%s高校の監督に就任しました",
                  text_of(koukou_table[old_school].name).s, text_of(koukou_table[new_school].name).s);
    player_koukou = new_school;
    career_log_append(text);
  }
  if (!window_gone()) school_screen_draw();
}

bool univ_entry_complete() {
  // There is nothing to check when no entry phase is open or university coaching is switched off.
  if (entry_screen_open != 1 || game_flags[GF_NO_UNIV_COACHING] == 1) return true;
  const univ_rec& t = univ_table[univ_safe(player_univ)];
  char line[128];
  auto qualifier = [&line](int kind, int want, const char* head, int pause_ms) {
    // A qualifier entry is a stage_or_entry of 0 for that race. The count must equal want exactly,
    // so both fewer and more runners are refused.
    const int n = count_entered(
        [kind](const senshu_univ_rec& r, int g) { return r.race_history[kind].stage_or_entry[g] == 0; });
    if (n == want) return true;
    std::snprintf(line, sizeof line, "現在%d名の選手が選択されています", n);
    return entry_message(head, line, pause_ms);
  };
  auto relay = [&line](int kind) {
    int count = 0;
    const int s = first_bad_stage(kind, count);
    if (s < 0) return true;
    std::snprintf(line, sizeof line, "%d区の選手が現在%d名選択されています", s + 1, count);
    return entry_message(nullptr, line, 200);
  };
  // Entry days are checked in this order: 6/15 needs 8 qualifier runners unless seeded, 10/5 needs
  // a full relay entry if entered, and 10/15 needs 12 qualifier runners unless seeded. After those
  // come 11/5 and 1/5 for the other two relays. Any other day passes.
  if (game_month == 6 && game_day == 15 && t.seed_ekiden11 != 1)
    return qualifier(URACE_YOSEN11, 8, "出場選手は8名にしてください", 200);
  if (game_month == 10 && game_day == 5 && t.in_ekiden10 == 1) return relay(URACE_EKIDEN10);
  if (game_month == 10 && game_day == 15 && t.seed_ekiden01 != 1)
    return qualifier(URACE_YOSEN01, 12, "出場選手は12名にしてください(タイム上位10名で計算されますが)", 300);
  if (game_month == 11 && game_day == 5 && t.in_ekiden11 == 1) return relay(URACE_EKIDEN11);
  if (game_month == 1 && game_day == 5 && t.in_ekiden01 == 1) return relay(URACE_EKIDEN01);
  return true;
}

void coach_change_univ() {
  if (!univ_entry_complete()) {
    if (!window_gone()) school_screen_draw();
    return;
  }
  const int32_t old_univ = univ_safe(player_univ), new_univ = univ_safe(shown_univ);
  clear_frame();
  put_text_fmt(210, 100, color_text(), font16, "%s大学の監督を辞めて%s大学の監督になりますか？",
               text_of(univ_table[old_univ].name).s, text_of(univ_table[new_univ].name).s);
  const int answer = ask_yes_no();
  if (answer < 0) return;
  if (answer == 0) {
    school_screen_draw();
    return;
  }
  char text[160];
  std::snprintf(text, sizeof text, "%s大学の監督を辞任し、%s大学の監督に就任しました",
                text_of(univ_table[old_univ].name).s, text_of(univ_table[new_univ].name).s);
  player_univ = new_univ;
  career_log_append(text);
  // After a confirmed change, the new university's funds can be set at once.
  if (!window_gone()) funds_prompt();
}

void funds_prompt() {
  // A reference, so the entered value is written straight into the player's university record.
  univ_rec& t = univ_table[univ_safe(player_univ)];
  clear_frame();
  put_text_fmt(210, 100, color_text(), font16, "%s大学の資金残高を変更しますか？　今は %d です", text_of(t.name).s, t.funds);
  const int answer = ask_yes_no();
  if (answer < 0) return;
  if (answer == 0) {
    school_screen_draw();
    return;
  }
  clear_frame();
  put_text_fmt(210, 360, color_text(), font16, "%s大学の資金残高を変更します　今は %d です", text_of(t.name).s, t.funds);
  put_text(210, 380, "-5000～999999999の間で入力願います(ENTERで確定)", color_text(), font16);
  present_frame();
  int how = ENTRY_GONE;
  // The accepted range is -5000 to 999999999, matching the prompt line.
  const int v = prompt_number(210, 410, 999999999, -5000, 0, &how);
  if (how != ENTRY_ENTERED) {
    // Only a window that went away ends an entry without cancel.
    game_mode = MODE_QUIT;
    return;
  }
  // Unlike the 名将 bonus, the funds are stored before the Enter release is awaited.
  t.funds = v;
  if (!wait_enter_up()) return;
  school_screen_draw();
}

void school_rename() {
  const bool univ = school_screen_tab != 0;
  char* name = shown_name();
  char current[NAME_LEN];
  // The current name is copied, so the heading keeps showing the old name while the typed text
  // changes.
  cp932_copy(current, sizeof current, name);
  // With no free text field, the rename does nothing.
  const int field = text_field_new(12, 1, 0, 0, 0, 0);
  if (field < 0) return;
  text_field_focus(field);
  text_field_preset(current, field);
  int status = 0;
  for (;;) {
    clear_frame();
    put_text_fmt(300, 150, color_text(), font16, "%sの名前変更", current);
    put_text(300, 180, "全角6文字以内で入力してください（ESCでキャンセル、ENTERで確定）", color_text(), font16);
    put_text(0, 708,
             univ ? "※新たに新規ゲームスタートさせても大学名の変更を保持させたい場合には、"
                  : "※新たに新規ゲームスタートさせても高校名の変更を保持させたい場合には、",
             color_text(), font16);
    put_text(0, 728,
             univ ? "　data>nameフォルダの中のname_univ.txtを弄る必要があります。"
                  : "　data>nameフォルダの中のname_koukou.txtを弄る必要があります。",
             color_text(), font16);
    put_text(0, 748, "　ただし、自己責任でお願いします。", color_text(), font16);
    // Status -1 means the window went away. Status 1 confirms with ENTER, status 2 cancels with
    // ESC, and any other status keeps the field on screen.
    status = text_field_status(field);
    if (status == -1) {
      text_field_free(field);
      game_mode = MODE_QUIT;
      return;
    }
    if (status == 1 || status == 2) break;
    ime_mode_draw(640, 480);
    text_field_draw(280, 417, field, 1);
    present_frame();
    if (pump_messages() == -1) {
      text_field_free(field);
      game_mode = MODE_QUIT;
      return;
    }
  }
  if (status == 1) {
    char typed[512] = {};
    text_field_read(typed, field);
    // The read text is cut to the buffer, then copied into the table name with NAME_LEN as its
    // limit.
    typed[sizeof typed - 1] = '\0';
    cp932_copy(name, NAME_LEN, typed);
  }
  text_field_free(field);
  clear_frame();
  put_text(300, 180, "少々お待ちください…", color_text(), font16);
  present_frame();
  wait_ms(1000);
  // The Enter that ended the entry must not reach the screen as 進む.
  if (!wait_enter_up()) return;
  school_screen_draw();
  wait_ms(200);
}

void uniform_color_change(bool upper) {
  if (uniform_color_picker() == 1) {
    // The three colour channels are stored as consecutive index slots from the base slot, red,
    // green, then blue.
    const int base = upper ? UC_R1 : UC_R2;
    if (school_screen_tab != 0) {
      const int u = univ_safe(shown_univ);
      unicolor[base][u] = picker_r;
      unicolor[base + 1][u] = picker_g;
      unicolor[base + 2][u] = picker_b;
      // A university's runner model is re-tinted only when it has one loaded. A model index below
      // 0 is skipped.
      if (univ_runner_model[u] >= 0) unicolor_tint_univ_model(univ_runner_model[u], u);
      // The new colour stays in memory even when saving the file fails. The failure is only
      // reported.
      if (!unicolor_save()) colour_file_failed(UNICOLOR_DAT);
    } else {
      const int s = koukou_safe(shown_koukou);
      unicolor_koukou[base][s] = picker_r;
      unicolor_koukou[base + 1][s] = picker_g;
      unicolor_koukou[base + 2][s] = picker_b;
      if (!unicolor_koukou_save()) colour_file_failed(UNICOLOR_KOUKOU_DAT);
    }
  }
  if (window_gone()) return;
  school_screen_draw();
  wait_ms(200);
}

void koukou_name_search() {
  // A negative result means the window went away, so the function returns without a redraw. Zero
  // means nothing was searched, so it only repaints.
  const int typed = koukou_search_prompt(true);
  if (typed < 0) return;
  if (typed == 0) {
    school_screen_draw();
    return;
  }
  for (int32_t id = 0; id < KOUKOU_COUNT; ++id) {
    // The first school by id whose name contains search_text is shown, with its page and its
    // lowest-id runner in grades 1 to 3. A search with no match only repaints.
    if (!cp932_contains(koukou_table[id].name, NAME_LEN - 1, search_text)) continue;
    shown_koukou = id;
    school_screen_koukou_page = id / 20;
    for (int32_t r = 0; r < SENSHU_KOUKOU_COUNT; ++r) {
      const senshu_koukou_rec& k = senshu_koukou_table[r];
      if (k.koukou_id == id && k.grade >= 1 && k.grade <= 3) {
        shown_senshu_koukou = r;
        break;
      }
    }
    break;
  }
  school_screen_draw();
}
