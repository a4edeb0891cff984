// The weather history (過去天候確認): the weather and wind of one turn of an
// earlier date, looked up in the weather log "data/tenki/tenki.dat" (one
// 20-byte record per processed turn). Changes no game data.
#include <cstdint>
#include <cstdio>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "screens/tenki_log.h"
#include "screens/views.h"
#include "world/game_state.h"

namespace {

constexpr const char* kTenkiDat = "data/tenki/tenki.dat";


bool messages_pumped() { return pump_messages() != -1; }

struct asked_date {
  int32_t year = 0, month = 0, day = 0;
};

// Looks the date up and draws the page. False when the window went away
// during the search (game_mode is then 1).
bool tenki_search_page(const asked_date& d) {
  FILE* f = game_fopen(kTenkiDat, "rb");
  clear_frame();
  put_text(240, 372, "走り込み中です…", color_text(), font16);
  present_frame();
  bool found = false, damaged = false;
  int32_t rec[5] = {0, 0, 0, 0, 0};
  if (f) {
    // A missing log holds no date; a cut last record or a failed read ends
    // the search and is named on the page unless the date was found first.
    const tenki_find_end end = tenki_log_find(f, d.year, d.month, d.day, rec, messages_pumped);
    std::fclose(f);
    if (end == TENKI_GONE) {
      game_mode = MODE_QUIT;
      return false;
    }
    found = end == TENKI_FOUND;
    damaged = end == TENKI_DAMAGED;
  }
  clear_frame();
  put_text(122, 65, "日にち指定", color_link(), font16);
  put_text(890, 0, "戻る(ENTER)＞＞", color_link(), font16);
  if (found) {
    put_text_fmt(0, 30, color_text(), font16, "%d年%d月%d日", rec[0], rec[1], rec[2]);
    put_text(128, 30, weather_label(rec[3]), color_text(), font16);
    put_text(180, 30, wind_label(rec[4]), color_text(), font16);
  } else if (damaged) {
    put_text_fmt(0, 30, color_error(), font16, "%sの読み込みに失敗", kTenkiDat);
  }
  present_frame();
  screen_entry_handshake();
  return true;
}

enum ask_end { ASK_ENTERED, ASK_CANCELLED, ASK_GONE };

ask_end ask(const char* question, int max, int min, int* value) {
  clear_frame();
  put_text(100, 200, question, color_text(), font16);
  present_frame();
  int how = ENTRY_GONE;
  const int v = prompt_number(100, 230, max, min, 1, &how);
  if (how == ENTRY_CANCELLED) return ASK_CANCELLED;
  if (how != ENTRY_ENTERED) {
    game_mode = MODE_QUIT;
    return ASK_GONE;
  }
  *value = v;
  return ASK_ENTERED;
}

// The three questions; each answer takes effect at once, an Escape keeps the
// rest. False when the window went away.
bool ask_date(asked_date& d) {
  char question[160];
  std::snprintf(question, sizeof question,
                "何年（1～%d）の天候を表示しますか？（ESCキーでキャンセル、ENTERで確定）", game_year);
  int v = 0;
  ask_end e = ask(question, game_year, 1, &v);
  if (e != ASK_ENTERED) return e != ASK_GONE;
  d.year = v;
  e = ask("何月（1～12）の天候を表示しますか？（ESCキーでキャンセル、ENTERで確定）", 12, 1, &v);
  if (e != ASK_ENTERED) return e != ASK_GONE;
  d.month = v;
  for (;;) {
    e = ask("何日（5か15か25の）天候を表示しますか？（ESCキーでキャンセル、ENTERで確定）", 25, 5, &v);
    if (e != ASK_ENTERED) return e != ASK_GONE;
    if (v == 5 || v == 15 || v == 25) break;
  }
  wait_ms(300);
  d.day = v;
  return true;
}

}  // namespace

void tenki_history_view() {
  asked_date d;
  if (!tenki_search_page(d)) return;
  for (;;) {
    if (window_gone()) return;
    if (click_in_rect(890, 0, 1023, 16) == 1) {
      click_pause();
      return;
    }
    if (key_pressed(DIK_RETURN) == 1) {
      click_pause();
      return;
    }
    if (window_gone()) return;
    if (click_in_rect(122, 65, 218, 81) == 1) {
      if (!ask_date(d)) return;
      if (!tenki_search_page(d)) return;
      continue;
    }
    if (!screen_idle()) return;
  }
}
