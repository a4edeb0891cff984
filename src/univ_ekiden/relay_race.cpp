// The race routine of the university relays: checks every input first, then
// computes the whole race in 100 m rows, writes the results, the history files
// and the chronicle lines, and finally shows the result.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "univ_ekiden/relay.h"
#include "univ_ekiden/relay_files.h"
#include "univ_ekiden/relay_results.h"
#include "world/world.h"

namespace {

// The result page shown until the live view exists: the finishing order; Enter
// or "進む(ENTER)＞＞" ends the event.
void result_page_placeholder(const univ_relay_desc& d) {
  auto draw = [&]() {
    clear_frame();
    put_text(890, 0, "進む(ENTER)＞＞", color_link(), font16);
    put_text_fmt(0, 30, color_text(), font16, d.list_title, game_year);
    put_text_fmt(150, 30, color_text(), font16, "%s %s", weather_names[weather_class < 0 || weather_class > 4 ? 0 : weather_class],
                 wind_names[wind_class < 0 || wind_class > 4 ? 0 : wind_class]);
    put_text(300, 30, "結果", color_text(), font16);
    int row = 0;
    for (int p = 0; p < UNIV_COUNT; ++p) {
      const univ_rec& t = univ_table[univ_finish_order[p]];
      const race_place_history_entry& h = t.race_place_history[d.kind];
      if (h.place[0] == NOT_RUN) continue;
      const int32_t s = trunc_i32(h.total[0]);
      put_text_fmt(40, 60 + 20 * row, color_text(), font16, "%2d位 %s大学 %d時間%02d分%02d秒%s", h.place[0] + 1, t.name,
                   s / 3600, (s % 3600) / 60, s % 60, (row == 0 && taikai_shin_flag == 1) ? " ※大会新" : "");
      ++row;
    }
    present_frame();
  };
  relay_result_page([](const void* c) { (*static_cast<const decltype(draw)*>(c))(); }, &draw);
}

}  // namespace

void relay_message_and_quit(const char* text) {
  clear_frame();
  put_text_fmt(100, 100, color_text(), font16, "%s", text);
  present_frame();
  wait_for_press();
  game_mode = MODE_QUIT;
}

void relay_report_write_failure() {
  if (relay_first_write_failure()[0] == '\0') return;
  char fail[200];
  std::snprintf(fail, sizeof fail, "%sの書き込みに失敗しました(ディスクの空き容量を確認してください)", relay_first_write_failure());
  clear_frame();
  put_text(100, 100, fail, color_error(), font16);
  put_text(100, 140, "Hit Any Key", color_text(), font16);
  present_frame();
  wait_for_press();
}

void relay_result_page(void (*draw)(const void*), const void* ctx) {
  draw(ctx);
  screen_entry_handshake();
  for (;;) {
    if (game_mode == MODE_QUIT || game_mode == MODE_WINDOW_GONE) return;
    draw(ctx);
    if (click_in_rect(890, 0, 1023, 16) == 1 || key_pressed(DIK_RETURN) == 1) {
      click_pause();
      return;
    }
    if (!screen_idle()) return;
  }
}

bool relay_check_entries(const univ_relay_desc& d, char* msg, int msg_size) {
  int count[UNIV_COUNT][MAX_STAGES] = {};
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& s = senshu_univ_table[i];
    const int32_t e = relay_entry(s, d.kind);
    if (e == NOT_RUN) continue;
    if (s.univ_id < 0 || s.univ_id >= UNIV_COUNT || univ_table[s.univ_id].*d.flag != 1 || e < 0 ||
        e >= race_stage_count) {
      std::snprintf(msg, msg_size, "出場しない選手%sの区間登録が不正です", s.name);
      return false;
    }
    ++count[s.univ_id][e];
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    if (univ_table[u].*d.flag != 1) continue;
    for (int k = 0; k < race_stage_count; ++k)
      if (count[u][k] != 1) {
        std::snprintf(msg, msg_size, "%s大学の%d区の選手が%d名登録されています", univ_table[u].name, k + 1, count[u][k]);
        return false;
      }
  }
  return true;
}

void univ_ekiden_race(const univ_relay_desc& d) {
  if (event_computed == 1) {
    if (vacation_active != 1) result_page_placeholder(d);
    return;
  }

  // ---- every input before anything is computed or written ----
  if (!load_course_relay(d)) return;
  static int32_t fame[UNIV_COUNT];
  std::memset(fame, 0, sizeof fame);
  if (!read_number_table(d.fame_path, fame, UNIV_COUNT)) {
    relay_message_and_quit(d.fame_fail);
    return;
  }
  const std::string dir = std::string("data/kako/") + d.stem;
  for (const char* folder : {dir.c_str(), "data/kako", "data/tenki"}) {
    if (!game_make_dirs(folder)) {
      char msg[160];
      std::snprintf(msg, sizeof msg, "%sフォルダを作成できません", folder);
      relay_message_and_quit(msg);
      return;
    }
  }
  char msg[200];
  if (!relay_check_entries(d, msg, sizeof msg)) {
    relay_message_and_quit(msg);
    return;
  }

  if (d.kind == URACE_EKIDEN01 && !ekiden01_prerace_pages_placeholder()) return;

  relay_write_failures_clear();
  // ---- comparison records and resets ----
  hikakukiroku_load(d);
  hikakukiroku_keep(d);
  taikai_shin_flag = 0;
  for (int k = 0; k < MAX_STAGES; ++k) kukan_shin_flags[k] = 0;

  // ---- the rows ----
  relay_race_setup(d);
  for (int k = 0; k < race_stage_count; ++k) {
    relay_stage_setup(d, k);
    for (int r = 0; r < course_rows[k]; ++r) {
      if (d.kind == URACE_EKIDEN01 && k == 0 && r == 0 && !ekiden01_start_dash_page_placeholder()) return;
      relay_row(d, k, r);
      relay_holiday_escape(-1);
    }
    clear_frame();
    put_text_fmt(300, 200, color_text(), font16, "%d区の走路を準備中です…  %d", k + 1, course_rows[k]);
    if (vacation_active == 1) {
      put_text_fmt(300, 400, color_text(), font16, "%d年%d月までルンルン休暇中(ESCキーで中断)", vacation_until_year,
                   vacation_until_month);
      put_text_fmt(300, 440, color_text(), font16, "現在%d年%d月", game_year, game_month);
    }
    present_frame();
    if (pump_messages() == -1) {
      game_mode = MODE_QUIT;
      return;
    }
    relay_stage_close(d, k);
  }

  // ---- results, files and records ----
  relay_close_histories_and_order(d);
  write_eikyou_files(d);
  relay_close_meet_record(d);
  relay_close_team_records(d);
  const bool last_written = write_last_dat(d);
  append_rekidaiyuushou(d);
  relay_close_fatigue(d);
  relay_close_seeds(d);
  relay_close_targets(d);
  if (!relay_close_runner_logs(d)) return;
  relay_close_fame(d, fame);
  hikakukiroku_restore(d);
  if (!relay_close_chronicles(d, last_written)) return;
  relay_close_rank_transition(d);
  relay_close_best_time_ranks(d);

  // ---- playback set-up ----
  replay_time = 0.0;
  replay_paused = 1;
  event_computed = 1;

  relay_report_write_failure();
  if (game_mode == MODE_QUIT) return;
  if (vacation_active == 1) return;
  result_page_placeholder(d);
}

void ekiden10_race() { univ_ekiden_race(relay_ekiden10); }
void ekiden11_race() { univ_ekiden_race(relay_ekiden11); }
void ekiden01_race() { univ_ekiden_race(relay_ekiden01); }
