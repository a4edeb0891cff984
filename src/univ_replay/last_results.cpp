// The previous-edition pages of the university races that the school screen
// opens: summary of one university, result list, relay record book.
#include "univ_replay/last_results.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "race/race.h"
#include "race_tools/result_summary.h"
#include "world/game_state.h"
#include "world/world_tables.h"

// The New-Year list's page, read only when the code is 1; newyear_page_key flips it between 0 and
// 1, and any other relay's list always draws page 0.
int32_t ekiden01_result_view = 0;

namespace {

// One row per univ_race_code: the race kind indexes the per-kind history blocks, and the
// relay-only layout fields stay zero or null for the qualifiers.
struct race_code_kind {
  int32_t code;
  int kind;                 // URACE_*: race_history and race_place_history block
  int list_rows;            // rows of the result list (relays)
  int book_rows;            // rows of the record book (relays)
  const char* list_title;   // "%d年10月駅伝 結果概要" (relays)
  const char* book_title;   // "10月駅伝　%sの大学記録" (relays)
};
const race_code_kind g_codes[] = {
    {10, URACE_EKIDEN10, 10, 6, "%d年10月駅伝 結果概要", "10月駅伝　%sの大学記録"},
    {11, URACE_EKIDEN11, 15, 8, "%d年11月駅伝 結果概要", "11月駅伝　%sの大学記録"},
    {1, URACE_EKIDEN01, 20, 10, "%d年正月駅伝 結果概要", "正月駅伝　%sの大学記録"},
    {101, URACE_YOSEN01, 0, 0, nullptr, nullptr},
    {111, URACE_YOSEN11, 0, 0, nullptr, nullptr},
};

// Linear search over the five rows; an unknown code gives nullptr, which every page checks before
// drawing anything but the back button.
const race_code_kind* code_kind(int32_t code) {
  for (const race_code_kind& c : g_codes)
    if (c.code == code) return &c;
  return nullptr;
}
// The list title is what separates relays from qualifiers, so a null row and codes 101 and 111 all
// read as not relays.
bool is_relay(const race_code_kind* k) { return k && k->list_title; }

// A 13-byte name field as text, whatever its last byte holds.
struct bounded_name {
  char s[NAME_LEN];
  explicit bounded_name(const char* field) {
    // Copies one byte fewer than the field and then forces the terminator, so a field with no NUL
    // still prints as bounded text; a name filling every byte loses its last one.
    std::memcpy(s, field, NAME_LEN - 1);
    s[NAME_LEN - 1] = '\0';
  }
};

// Whole seconds of a time, the fraction dropped; nothing outside 0..100 h
// reaches an int conversion.
int whole_seconds(double t) {
  // The negated test also sends NaN, zero and negatives to 0.
  if (!(t > 0)) return 0;
  // Clamping before the cast keeps huge values in int range; 3725.9 becomes 3725.
  return static_cast<int>(std::min(t, 360000000.0));
}
void hms(double t, int& h, int& m, int& s) {
  const int w = whole_seconds(t);
  // Worked example: 3725 s gives h = 1, m = (3725 - 3600) / 60 = 2, s = 3725 - 3600 - 120 = 5.
  h = w / 3600;
  m = (w - 3600 * h) / 60;
  s = w - 3600 * h - 60 * m;
}

bool univ_ok(int32_t u) { return u >= 0 && u < UNIV_COUNT; }
int grey() { return color_text(); }

// The race kind's entry of a previous-edition runner at his grade; -1 for a free slot.
const univ_race_history_entry* edition_entry(const senshu_univ_rec& r, int kind, int& g) {
  // Only grades 1..4 have a per-grade column; g is set only when an entry is returned, so callers
  // must not read it after nullptr.
  if (r.grade < 1 || r.grade > 4) return nullptr;
  g = r.grade - 1;
  return &r.race_history[kind];
}

// ---- 10.110: the result summary of one university ------------------------------------------

struct qualifier_entrant {
  int32_t slot;
  int32_t place;
};

void draw_qualifier_summary(int32_t u, const race_code_kind& k) {
  const bounded_name name(univ_table[u].name);
  // Code 101 selects the New-Year wording, the top-ten total and up to 12 rows; every other
  // qualifier gets the eight-runner wording and 8 rows.
  const bool newyear = k.code == 101;
  if (newyear)
    put_text_fmt(200, 50, grey(), font16, "%d年に行われた%d年正月駅伝予選　%s 結果概要", last_race_year,
                 last_race_year + 1, name.s);
  else
    put_text_fmt(200, 50, grey(), font16, "%d年11月駅伝予選　%s 結果概要", last_race_year, name.s);
  // Places are stored 0-based and printed +1; the time is the team total in seconds.
  const race_place_history_entry& ph = last_univ_table[u].race_place_history[k.kind];
  int h, m, s;
  hms(ph.total[0], h, m, s);
  put_text_fmt(200, 80, grey(), font16, newyear ? "上位10人合計%2d位 %d時間%02d分%02d秒" : "8人合計%2d位 %d時間%02d分%02d秒",
               ph.place[0] + 1, h, m, s);
  // the university's entrants by their place, equal places in slot order
  static qualifier_entrant entrants[SENSHU_UNIV_COUNT];
  // n restarts at 0 each call, so the static array is refilled every draw.
  int n = 0;
  for (int slot = 0; slot < SENSHU_UNIV_COUNT; ++slot) {
    const senshu_univ_rec& r = last_senshu_univ_table[slot];
    int g;
    const univ_race_history_entry* e = edition_entry(r, k.kind, g);
    if (e && e->stage_or_entry[g] == 0 && r.univ_id == u) entrants[n++] = {slot, e->place[g]};
  }
  // The array was filled in rising slot order, so stable_sort leaves equal places in slot order.
  std::stable_sort(entrants, entrants + n,
                   [](const qualifier_entrant& a, const qualifier_entrant& b) { return a.place < b.place; });
  // With 15 New-Year entrants only the first 12 are drawn, at y = 140 up to 470.
  const int shown = std::min(n, newyear ? 12 : 8);
  for (int i = 0; i < shown; ++i) {
    const senshu_univ_rec& r = last_senshu_univ_table[entrants[i].slot];
    const int y = 140 + 30 * i;
    put_text_fmt(200, y, grey(), font16, "%3d位", entrants[i].place + 1);
    put_text_fmt(300, y, grey(), font16, "%s(%d)", bounded_name(r.name).s, r.grade);
    // grade - 1 is a valid index here because every entrant passed edition_entry's 1..4 check.
    hms(r.race_history[k.kind].time[r.grade - 1], h, m, s);
    put_text_fmt(500, y, grey(), font16, "%d時間%02d分%02d秒", h, m, s);
  }
}

void draw_summary_page(int32_t u, int32_t code) {
  // The frame and back button come first, so an unknown code or university still yields a page
  // holding only the back button.
  clear_frame();
  draw_back_button();
  const race_code_kind* k = code_kind(code);
  if (!k || !univ_ok(u)) return;
  if (is_relay(k)) {
    static relay_summary summary;
    // Nothing beyond the heading row is drawn when the summary cannot be computed.
    if (relay_summary_compute(last_edition_summary_source(), u, code, summary))
      relay_summary_draw(summary, bounded_name(univ_table[u].name).s, code, -120);
  } else {
    draw_qualifier_summary(u, *k);
  }
}

// ---- 10.112: the result list ------------------------------------------------------------------

// The lowest university id holding each place of the race kind (-1: nobody).
void place_holders(int kind, int32_t* holder, int rows) {
  std::fill(holder, holder + rows, -1);
  // Walking ids downward lets a lower id overwrite a higher one: if universities 7 and 3 both hold
  // place 0, holder[0] ends as 3. Places outside 0..rows-1 are ignored.
  for (int u = UNIV_COUNT - 1; u >= 0; --u) {
    const int32_t p = last_univ_table[u].race_place_history[kind].place[0];
    if (p >= 0 && p < rows) holder[p] = u;
  }
}

void draw_places(const race_code_kind& k, int rows, bool plain) {
  int32_t holder[UNIV_COUNT];
  // holder has UNIV_COUNT cells, so rows is capped to that before filling it.
  rows = std::min(rows, UNIV_COUNT);
  place_holders(k.kind, holder, rows);
  for (int p = 0; p < rows; ++p) {
    const int32_t u = holder[p];
    if (u < 0) continue;
    int h, m, s;
    hms(last_univ_table[u].race_place_history[k.kind].total[0], h, m, s);
    const bounded_name name(last_univ_table[u].name);
    // The plain form has no record mark and is used beside the half rankings; the 大会新 mark goes
    // only on first place, when last_taikai_shin_flag is 1.
    const char* format = plain ? "%2d位 %s %2d時間%02d分%02d秒"
                         : p == 0 && last_taikai_shin_flag == 1 ? "%2d位　%s　%2d時間%02d分%02d秒 ※大会新"
                                                                : "%2d位　%s　%2d時間%02d分%02d秒";
    put_text_fmt(2, 150 + 24 * p, grey(), font16, format, p + 1, name.s, h, m, s);
  }
}

void draw_stage_winners(const race_code_kind& k) {
  put_text(600, 130, "区間賞", grey(), font16);
  // Clamped so that stage indices read from the table cannot pass the winner array.
  const int stages = std::clamp(last_race_stage_count, 0, MAX_STAGES);
  int32_t winner[MAX_STAGES];
  std::fill(winner, winner + MAX_STAGES, -1);
  // Only place-0 entries count, indexed by their stage; walking slots downward leaves the lowest
  // slot when two share a stage.
  for (int slot = SENSHU_UNIV_COUNT - 1; slot >= 0; --slot) {
    int g;
    const univ_race_history_entry* e = edition_entry(last_senshu_univ_table[slot], k.kind, g);
    if (!e || e->place[g] != 0) continue;
    const int32_t j = e->stage_or_entry[g];
    if (j >= 0 && j < stages) winner[j] = slot;
  }
  for (int j = 0; j < stages; ++j) {
    if (winner[j] < 0) continue;
    const senshu_univ_rec& r = last_senshu_univ_table[winner[j]];
    // The time is shown as minutes and seconds with no hours, so 3725 s prints as 62分05秒.
    const int t = whole_seconds(r.race_history[k.kind].time[r.grade - 1]);
    // An out-of-range university id shows an empty team name.
    const bounded_name team(univ_ok(r.univ_id) ? last_univ_table[r.univ_id].name : "");
    const char* format = last_kukan_shin_flags[j] == 1 ? "%2d区　%s(%d)%s　%02d分%02d秒 ※区間新" : "%2d区　%s(%d)%s　%02d分%02d秒";
    put_text_fmt(500, 150 + 24 * j, grey(), font16, format, j + 1, bounded_name(r.name).s, r.grade, team.s, t / 60,
                 t % 60);
  }
}

// One half of the New-Year relay (stages first..last, 0-based), ranked into the
// shared team scratch; a university that did not run sorts last and shows 0.
void draw_half(const char* title, int x, int first, int last) {
  put_text(x, 130, title, grey(), font16);
  static double keys[UNIV_COUNT];
  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& t = last_univ_table[u];
    // A university with no New-Year place gets the sentinel key so it ranks after every runner.
    if (t.race_place_history[URACE_EKIDEN01].place[0] < 0) {
      keys[u] = NOT_RUNNING_KEY;
      continue;
    }
    double sum = 0.0;
    for (int st = first; st <= last; ++st) {
      // The row count per stage is clamped to the row_times bounds before summing.
      const int rows = std::clamp(last_course_rows[st], 0, MAX_ROWS);
      for (int r = 0; r < rows; ++r) sum += t.row_times[st][r];
    }
    keys[u] = sum;
  }
  // Ranks into the globals univ_finish_order and univ_team_sort_keys, which the loop below reads
  // in rank order.
  relay_rank_ids(UNIV_COUNT, keys, univ_finish_order, univ_team_sort_keys);
  for (int i = 0; i < 20; ++i) {
    const int32_t u = univ_finish_order[i];
    // Sentinel keys are printed as 0時間00分00秒 rather than the sentinel value.
    const double shown = univ_team_sort_keys[i] >= NOT_RUNNING_KEY ? 0.0 : univ_team_sort_keys[i];
    int h, m, s;
    hms(shown, h, m, s);
    put_text_fmt(x, 150 + 24 * i, grey(), font16, "%2d位 %s %2d時間%02d分%02d秒", i + 1,
                 bounded_name(last_univ_table[u].name).s, h, m, s);
  }
}

void draw_results_page(int32_t code) {
  clear_frame();
  draw_back_button();
  const race_code_kind* k = code_kind(code);
  // Qualifier codes and unknown codes get only the back button.
  if (!is_relay(k)) return;
  put_text_fmt(300, 50, grey(), font16, k->list_title, last_race_year);
  const bool newyear = k->code == 1;
  if (newyear) put_text(2, 668, "↑↓で区間賞も含めた概要表示と前半成績・後半成績の表示の切替", grey(), font16);
  // Non-New-Year relays ignore ekiden01_result_view and always draw page 0.
  const int page = newyear ? ekiden01_result_view : 0;
  if (page == 0) {
    draw_places(*k, k->list_rows, false);
    draw_stage_winners(*k);
  } else if (page == 1) {
    // Page 1 always lists 20 places in the plain form, with stages 1..5 at x = 370 and stages
    // 6..10 at x = 700.
    draw_places(*k, 20, true);
    draw_half("前半区間(1～5区)成績", 370, 0, 4);
    draw_half("後半区間(6～10区)成績", 700, 5, 9);
  }
}

// ---- 10.111: the relay record book ------------------------------------------------------------

void draw_records_page(int32_t u, int32_t code) {
  clear_frame();
  draw_back_button();
  const race_code_kind* k = code_kind(code);
  if (!is_relay(k) || !univ_ok(u)) return;
  // Unlike the other pages this reads the current univ_table, not the previous-edition copy.
  const univ_rec& t = univ_table[u];
  const int rel = k->kind;  // the per-relay blocks follow the first three race kinds
  put_text_fmt(300, 50, grey(), font16, k->book_title, bounded_name(t.name).s);
  int h, m, s;
  hms(t.best_totals[rel], h, m, s);
  put_text_fmt(200, 80, grey(), font16, "総合タイム %d年 %d時間%02d分%02d秒", t.best_total_years[rel], h, m, s);
  put_text(200, 110, "記録年　選手名(学年)　区間走破タイム、右は一年生大学記録", grey(), font16);
  const stage_records_entry& rec = t.stage_records[rel];
  const freshman_stage_records_entry& fr = t.freshman_stage_records[rel];
  // The row count comes from the relay's row: 6 for code 10, 8 for code 11 and 10 for code 1.
  for (int i = 0; i < k->book_rows; ++i) {
    const int y = 140 + 30 * i;
    put_text_fmt(100, y, grey(), font16, "%2d区", i + 1);
    put_text_fmt(150, y, grey(), font16, "%2d年", rec.year[i]);
    put_text_fmt(250, y, grey(), font16, "%s(%d)", bounded_name(rec.runner[i]).s, rec.grade[i]);
    hms(rec.time[i], h, m, s);
    put_text_fmt(450, y, grey(), font16, "%d時間%02d分%02d秒", h, m, s);
    put_text_fmt(600, y, grey(), font16, "%2d年", fr.year[i]);
    // The freshman column always prints grade 1.
    put_text_fmt(700, y, grey(), font16, "%s(%d)", bounded_name(fr.runner[i]).s, 1);
    hms(fr.time[i], h, m, s);
    put_text_fmt(900, y, grey(), font16, "%d時間%02d分%02d秒", h, m, s);
  }
}

// Up and Down of the New-Year list, acting on release; true when the page changed.
bool newyear_page_key() {
  if (inactive_guard()) return false;
  for (int key : {DIK_UP, DIK_DOWN}) {
    // Only the first held key of Up, then Down, is handled per call.
    if (key_held(key) != 1) continue;
    // If waiting for the release fails, the page is left unchanged and nothing is redrawn.
    if (!wait_key_release(key)) return false;
    // With two pages both keys wrap: Up from 0 goes to 1, Down from 1 goes to 0.
    if (key == DIK_UP) ekiden01_result_view = ekiden01_result_view - 1 < 0 ? 1 : ekiden01_result_view - 1;
    else ekiden01_result_view = ekiden01_result_view + 1 > 1 ? 0 : ekiden01_result_view + 1;
    return true;
  }
  return false;
}

}  // namespace

void univ_last_summary_view(int32_t univ, int32_t code) {
  const race_code_kind* k = code_kind(code);
  // The not-run test reads the current univ_table's place, not the previous-edition table that the
  // summary itself draws from.
  if (k && univ_ok(univ) && univ_table[univ].race_place_history[k->kind].place[0] == NOT_RUN) {
    clear_frame();
    put_text(400, 300, "前回大会は出場していません", grey(), font16);
    put_text(400, 500, "Hit Any Key", grey(), font16);
    present_frame();
    // After any key the view returns without drawing the summary page.
    wait_for_press();
    return;
  }
  draw_summary_page(univ, code);
  run_back_page();
}

void univ_last_summary_draw(int32_t univ, int32_t code) {
  draw_summary_page(univ, code);
  present_frame();
}

void univ_last_results_draw(int32_t code) {
  draw_results_page(code);
  present_frame();
}

void univ_last_results_view(int32_t code) {
  univ_last_results_draw(code);
  // The handshake follows the first presented frame, before the input loop starts.
  screen_entry_handshake();
  for (;;) {
    if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) return;
    if (back_button_clicked()) return;
    // Only the New-Year list reacts to Up and Down, and it redraws only when the page really
    // changed.
    if (code == 1 && newyear_page_key()) univ_last_results_draw(code);
    // The loop also ends whenever screen_idle reports false.
    if (!screen_idle()) return;
  }
}

void univ_school_records_draw(int32_t univ, int32_t code) {
  draw_records_page(univ, code);
  present_frame();
}

void univ_school_records_view(int32_t code) {
  // The university is always shown_univ; the draw variant takes it as a parameter instead.
  draw_records_page(shown_univ, code);
  run_back_page();
}
