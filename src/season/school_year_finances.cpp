// The year end of 15 January: every university's allowances, support by its
// New-Year place, sponsor bonuses and donations, upkeep and salary, renewal or
// loss of expired facilities, the rescue of a deep deficit; then the player's
// statement and the finance screen, where he begs money, changes his salary
// and buys or gives up facilities.
//
// Money is added up in 64 bits and held within the documented bounds, so no
// amount can wrap around.
#include <algorithm>
#include <cstdio>

#include "frame/input.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "season/event_routines.h"
#include "season/school_year.h"
#include "season/season_pages.h"
#include "world/world_tables.h"

namespace {

// The bound on stored funds and on the begging totals, ±2,000,000,000.
constexpr int64_t FUNDS_LIMIT = 2000000000;

// Clamps in 64 bits, then narrows; with the defaults, 3,000,000,000 becomes 2147483647.
int32_t clamp32(int64_t v, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX) {
  return static_cast<int32_t>(std::clamp(v, lo, hi));
}

bool wait_enter() { return season_wait_enter(); }

// Turns a window lost while Enter is held into MODE_QUIT.
bool enter_up() {
  if (school_year_enter_up()) return true;
  game_mode = MODE_QUIT;
  return false;
}

// A "Hit Enter Key" wait: a key or click, then Enter; nothing on holiday.
bool hit_enter_wait() {
  // On holiday the page is left at once, without any wait.
  if (vacation_active == 1) return true;
  if (wait_for_press() == 0) return false;
  return wait_enter();
}

// The big pages of the year end: two lines in font24 and "Hit Enter Key".
bool year_end_page(const char* line1, const char* line2) {
  clear_frame();
  put_text(0, 360, line1, color_text(), font24);
  put_text(0, 400, line2, color_text(), font24);
  put_text(400, 600, "Hit Enter Key", color_text(), font16);
  present_frame();
  return hit_enter_wait();
}

struct statement {
  // december holds the funds before the year end. upkeep and salary are kept positive and negated
  // only when shown.
  int64_t december, board, alumni, other, upkeep, salary;
};

bool gone() {
  game_mode = MODE_QUIT;
  return false;
}

// The year end of university u; false when the window went away.
bool settle(int u, statement& st) {
  univ_rec& t = univ_table[u];
  char line[160];
  // The pools grow by the yearly amounts each year, held within int32_t.
  t.rijikai_left = clamp32(static_cast<int64_t>(t.rijikai_left) + t.rijikai_yearly);
  t.obkai_left = clamp32(static_cast<int64_t>(t.obkai_left) + t.obkai_yearly);
  int64_t funds = t.funds;
  st = {funds, 0, 0, 0, 0, 0};

  const int32_t place = t.race_place_history[URACE_EKIDEN01].place[0];
  const int64_t ry = t.rijikai_yearly, oy = t.obkai_yearly;
  // The latest New-Year place picks the support. For ry 1000 and oy 500, place 0 gives 2000 and
  // 5000, and place 3 gives 1000 and 1000. A negative place falls to the last branch: 200 and 166.
  if (place == 0) {
    st.board = 2 * ry;
    st.alumni = 10 * oy;
  } else if (place >= 1 && place <= 2) {
    st.board = ry;
    st.alumni = 3 * oy;
  } else if (place >= 3 && place <= 4) {
    st.board = ry;
    st.alumni = 2 * oy;
  } else if (place >= 5 && place <= 9) {
    st.board = ry;
    st.alumni = 3 * oy / 2;
  } else if (place >= 10) {
    st.board = ry;
    st.alumni = oy;
  } else {
    st.board = ry / 5;
    st.alumni = oy / 3;
  }
  funds += st.board + st.alumni;

  // 100000 per consecutive crown. The page is shown for every university, not only the player's.
  const int crowns = triple_crown_count(u);
  if (crowns > 0) {
    funds += 100000LL * crowns;
    st.other += 100000LL * crowns;
    std::snprintf(line, sizeof line, "%.12sが", t.name);
    char second[200];
    if (crowns == 1)
      std::snprintf(second, sizeof second, "三冠達成でビッグなスポンサーが付いてビッグなボーナスが入りました！！");
    else
      std::snprintf(second, sizeof second,
                    "%d年連続三冠でさらにビッグなスポンサーが付いてビッグなボーナスが入りました！！", crowns);
    if (!year_end_page(line, second)) return gone();
  }

  struct donation {
    bool due;
    int64_t amount;
    const char* format;
  };
  const ekiden_totals_entry* tot = t.ekiden_totals;
  const int32_t p01 = place, p10 = t.race_place_history[URACE_EKIDEN10].place[0],
                p11 = t.race_place_history[URACE_EKIDEN11].place[0];
  // A donation is due only in the year the win or appearance total is exactly 1 and the latest
  // place agrees: 0 for a win, >= 0 for an appearance. A first New-Year appearance that is also a
  // first win collects both 10000s.
  const donation donations[] = {
      {tot[URACE_EKIDEN10].wins == 1 && p10 == 0, 3000, "%.12sが10月駅伝初優勝でOBも地域も少しざわついています。"},
      {tot[URACE_EKIDEN11].appearances == 1 && p11 >= 0, 3000,
       "%.12sが11月駅伝初出場でOBと地域が少しざわついています。"},
      {tot[URACE_EKIDEN11].wins == 1 && p11 == 0, 3000, "%.12sが11月駅伝初優勝でOBも地域も少しざわついています。"},
      {tot[URACE_EKIDEN01].appearances == 1 && p01 >= 0, 10000, "%.12sが正月駅伝初出場でOBも地域もそりゃ大騒ぎさ！！"},
      {tot[URACE_EKIDEN01].wins == 1 && p01 == 0, 10000, "%.12sが正月駅伝初優勝でOBも地域もそりゃ大騒ぎさ！！"},
  };
  for (const donation& d : donations) {
    if (!d.due) continue;
    funds += d.amount;
    st.other += d.amount;
    // Other universities get the money without a page.
    if (u == player_univ) {
      std::snprintf(line, sizeof line, d.format, t.name);
      if (!year_end_page(line, "多額の寄付金が集まりました！！")) return gone();
    }
  }

  // Upkeep is charged for every owned row, including the expired ones that are renewed or dropped
  // afterwards.
  for (const facility_kind& row : facility_table)
    if (row.owned[u] == 1) st.upkeep += row.nen_ijihi;
  funds -= st.upkeep;

  // The lifetime income adds the salary and is held within bounds slightly narrower than int32_t.
  if (u == player_univ)
    game_flags[GF_LIFETIME_INCOME] =
        clamp32(static_cast<int64_t>(game_flags[GF_LIFETIME_INCOME]) + t.coach_salary, -2147473647, 2146483647);
  st.salary = t.coach_salary;
  funds -= st.salary;

  // Computer universities, and the player on holiday, renew expired facilities at their sale price
  // and cover deficits automatically. Otherwise year_end_finances drops the player's expired rows.
  if (u != player_univ || vacation_active == 1) {
    for (int row = 0; row < FACILITY_ROWS; ++row) {
      facility_kind& f = facility_table[row];
      if (f.owned[u] == 1 && facility_years_left(row, u) <= 0) {
        funds -= f.hanbai_kakaku;
        // Restarts the count, so facility_years_left gives yuukou_nensuu again.
        f.bought_year[u] = game_year;
      }
    }
    // A deficit empties both pools whole. For funds -500 with pools 800 and 200, funds become 500
    // and both pools 0.
    if (funds < 0) {
      funds += static_cast<int64_t>(t.rijikai_left) + t.obkai_left;
      t.rijikai_left = 0;
      t.obkai_left = 0;
    }
    // Only a deficit still below -100000 after the pools is reset to 10000.
    if (funds < -100000) {
      funds = 10000;
      t.funds = 10000;
      std::snprintf(line, sizeof line, "%.12sは長距離部門の財政状況があまりにひどいので、", t.name);
      if (!year_end_page(line, "パーティーを頻繁に開き、キックバックしたお金で補填したようです。")) return gone();
    }
  }
  // Outside the rescue path the player's funds may stay negative; they are only held within
  // ±FUNDS_LIMIT.
  t.funds = clamp32(funds, -FUNDS_LIMIT, FUNDS_LIMIT);
  return true;
}

// Draws the statement without waiting; year_end_finances does the Enter wait.
void statement_page(const statement& st) {
  const univ_rec& t = univ_table[player_univ];
  clear_frame();
  put_text_fmt(300, 0, color_text(), font24, "%.12s長距離部門期末処理", t.name);
  struct row {
    const char* label;
    int y;
    int64_t amount;
  } rows[] = {{"12月末残高", 30, st.december}, {"理事会からの補填", 60, st.board},
              {"OB会からの支援", 90, st.alumni}, {"その他の支援", 120, st.other},
              {"維持費", 150, -st.upkeep},      {"あなたの年収分", 180, -st.salary}};
  for (const row& r : rows) {
    put_text(300, r.y, r.label, color_text(), font24);
    put_text_fmt(500, r.y, color_text(), font24, "%+lld", static_cast<long long>(r.amount));
  }
  put_text(300, 240, "現残高", color_text(), font24);
  // Shows t.funds, which settle has already updated.
  put_text_fmt(500, 240, color_text(), font24, "%d", t.funds);
  put_text(0, 500, "理事会からの補填とOB会からの支援は直近の正月駅伝の成績によって変わってきます。", color_text(), font16);
  put_text(0, 550, "その他の支援は…どえらいことを成し遂げると…", color_text(), font16);
  put_text(400, 600, "Hit Enter Key", color_text(), font16);
  present_frame();
}

// A cleared page with a line, then Enter; false when the window went away.
bool notice(int x, int y, const char* text) {
  clear_frame();
  put_text(x, y, text, color_text(), font16);
  present_frame();
  if (wait_for_press() == 0 || !wait_enter()) return gone();
  return true;
}

// Begging the board (rijikai) or the alumni (obkai).
void beg(int32_t& left, int32_t& total, const char* refusal) {
  univ_rec& t = univ_table[player_univ];
  if (left <= 0) {
    notice(0, 200, refusal);
    return;
  }
  clear_frame();
  put_text_fmt(0, 200, color_text(), font16, "いくらおねだりしますか？。（1～%d）（ESCキーでキャンセル）", left);
  present_frame();
  int how = ENTRY_TYPING;
  const int amount = prompt_number(100, 230, left, 1, 1, &how);
  if (how == ENTRY_GONE) {
    game_mode = MODE_QUIT;
    return;
  }
  if (how != ENTRY_ENTERED || amount < 1 || amount > left || !enter_up()) return;
  // The running total is capped at FUNDS_LIMIT.
  total = clamp32(static_cast<int64_t>(total) + amount, INT32_MIN, FUNDS_LIMIT);
  t.funds = clamp32(static_cast<int64_t>(t.funds) + amount);
  left -= amount;
}

// The salary may be negative. settle then subtracts it, so a salary of -5000 adds 5000 to the
// funds at the year end.
void change_salary() {
  univ_rec& t = univ_table[player_univ];
  clear_frame();
  put_text_fmt(0, 200, color_text(), font16,
               "現在の年収は%d万円ですが、何万円にしますか？。（-5000～1000000）（ESCキーでキャンセル）", t.coach_salary);
  present_frame();
  int how = ENTRY_TYPING;
  const int value = prompt_number(100, 230, 1000000, -5000, 1, &how);
  if (how == ENTRY_GONE) {
    game_mode = MODE_QUIT;
    return;
  }
  if (how != ENTRY_ENTERED || value < -5000 || value > 1000000 || !enter_up()) return;
  t.coach_salary = value;
}

// The shared top of the buy and dispose pages; nothing is presented here. The "戻る" link matches
// the rectangle in card_back_clicked.
void facility_card(int row) {
  const facility_kind& f = facility_table[row];
  clear_frame();
  put_text(0, 0, "戻る", color_link(), font16);
  put_text_fmt(300, 0, color_text(), font16, "%.12sの資金残高 %d", univ_table[player_univ].name,
               univ_table[player_univ].funds);
  put_text(0, 50, f.name, color_text(), font16);
  for (int k = 0; k < 3; ++k) put_text(0, 80 + 20 * k, f.description[k], color_text(), font12);
  put_text_fmt(0, 150, color_text(), font16, "育成効果 %d", f.ikusei_kouka);
  put_text_fmt(0, 180, color_text(), font16, "スカウト効果 %d", f.scout_kouka);
  put_text_fmt(0, 210, color_text(), font16, "疲労回復効果 %d", f.hirou_kaifuku_kouka);
}

bool card_back_clicked() { return click_in_rect(0, 0, 50, 16) == 1; }

void buy_page_draw(int row) {
  const facility_kind& f = facility_table[row];
  facility_card(row);
  put_text_fmt(0, 240, color_text(), font16, "販売価格 %d", f.hanbai_kakaku);
  put_text_fmt(0, 270, color_text(), font16, "年維持費 %d", f.nen_ijihi);
  put_text_fmt(0, 300, color_text(), font16, "有効年数 %d", f.yuukou_nensuu);
  // No buy link is drawn for an owned row, and facility_buy_screen also ignores the click for it.
  if (f.owned[player_univ] == 1) {
    put_text(400, 600, "すでに保有しています。", color_text(), font16);
    put_text(0, 630, "寮や特待生制度は別のを選ぶことで削除されます。", color_text(), font16);
  } else {
    put_text(400, 600, "購入する", color_link(), font16);
  }
  present_frame();
}

}  // namespace

bool school_year_enter_up() {
  // Keeps the screen serviced until Enter is released; false when screen_idle reports the window
  // gone.
  while (key_held(DIK_RETURN) != 0)
    if (!screen_idle()) return false;
  return true;
}

int32_t facility_years_left(int row, int univ) {
  const facility_kind& f = facility_table[row];
  // For a facility bought in year 3, valid 5 years, in year 9: 3 + 5 - 9 = -1, so it has expired.
  return clamp32(static_cast<int64_t>(f.bought_year[univ]) + f.yuukou_nensuu - game_year);
}

int facility_first_owned(int first, int last, int univ) {
  for (int row = first; row <= last; ++row)
    if (facility_table[row].owned[univ] == 1) return row;
  return -1;
}

int triple_crown_count(int u) {
  const univ_rec& t = univ_table[u];
  int k = 0;
  // Index 0 is the latest edition. Counting stops at the first edition in which any of the three
  // places is not 0, or after HISTORY_EDITIONS editions.
  while (k < HISTORY_EDITIONS && t.race_place_history[URACE_EKIDEN01].place[k] == 0 &&
         t.race_place_history[URACE_EKIDEN10].place[k] == 0 && t.race_place_history[URACE_EKIDEN11].place[k] == 0)
    ++k;
  return k;
}

void finance_screen_draw() {
  const univ_rec& t = univ_table[player_univ];
  clear_frame();
  put_text(890, 0, "進む(ENTER)＞＞", color_link(), font16);
  put_text_fmt(0, 30, color_text(), font16, "%.12sの資金残高 %d", t.name, t.funds);
  put_text(500, 30, "理事会におねだりをする", color_link(), font16);
  put_text(750, 30, "OB会におねだりをする", color_link(), font16);
  for (int i = 0; i < FACILITY_DEFINED_ROWS; ++i) {
    const facility_kind& f = facility_table[i];
    // The row y of 100 + 30 i is repeated in the hit rectangles of finance_screen.
    const int y = 100 + 30 * i;
    put_text_fmt(0, y, color_link(), font16, "%s(価格%d 年維持費%d)", f.name, f.hanbai_kakaku, f.nen_ijihi);
    if (f.owned[player_univ] == 1) {
      put_text_fmt(500, y, color_text(), font16, "保有中(あと%d年)", facility_years_left(i, player_univ));
      put_text(700, y, "手放す", color_link(), font16);
    }
  }
  put_text(0, 500, "年収変更", color_link(), font16);
  present_frame();
}

void facility_buy_screen(int row) {
  if (row < 0 || row >= FACILITY_DEFINED_ROWS) return;
  facility_kind& f = facility_table[row];
  univ_rec& t = univ_table[player_univ];
  buy_page_draw(row);
  screen_entry_handshake();
  for (;;) {
    if (game_mode == MODE_QUIT) return;
    if (card_back_clicked()) {
      click_pause();
      return;
    }
    // A purchase needs the row not owned and funds of at least the sale price.
    if (click_in_rect(400, 600, 480, 616) == 1 && f.owned[player_univ] != 1) {
      if (t.funds < f.hanbai_kakaku) {
        clear_frame();
        put_text(200, 200, "資金残高不足です。", color_text(), font16);
        put_text_fmt(200, 300, color_text(), font16, "資金残高%dに対して%d必要です。", t.funds, f.hanbai_kakaku);
        put_text(200, 400, "Hit Enter Key", color_text(), font16);
        present_frame();
        if (wait_for_press() == 0 || !wait_enter()) game_mode = MODE_QUIT;
        return;
      }
      // One dormitory and one admission scheme at a time; nothing refunded.
      auto drop_group = [](int first, int last) {
        for (int r = first; r <= last; ++r) facility_table[r].owned[player_univ] = 0;
      };
      if (row >= FACILITY_RYOU_FIRST && row <= FACILITY_RYOU_LAST) drop_group(FACILITY_RYOU_FIRST, FACILITY_RYOU_LAST);
      if (row >= FACILITY_SCHEME_FIRST && row <= FACILITY_SCHEME_LAST)
        drop_group(FACILITY_SCHEME_FIRST, FACILITY_SCHEME_LAST);
      f.owned[player_univ] = 1;
      // Restarts the years left at yuukou_nensuu.
      f.bought_year[player_univ] = game_year;
      t.funds = clamp32(static_cast<int64_t>(t.funds) - f.hanbai_kakaku);
      click_pause();
      return;
    }
    if (!screen_idle()) return;
  }
}

void facility_dispose_screen(int row) {
  if (row < 0 || row >= FACILITY_DEFINED_ROWS) return;
  facility_kind& f = facility_table[row];
  facility_card(row);
  put_text_fmt(0, 270, color_text(), font16, "年維持費 %d", f.nen_ijihi);
  put_text_fmt(0, 300, color_text(), font16, "残年数 %d", facility_years_left(row, player_univ));
  put_text(200, 400, "全く資金は戻ってきませんが、それでもよいですか？", color_text(), font16);
  put_text(400, 600, "手放す", color_link(), font16);
  present_frame();
  screen_entry_handshake();
  for (;;) {
    if (game_mode == MODE_QUIT) return;
    if (card_back_clicked()) {
      click_pause();
      return;
    }
    if (click_in_rect(400, 600, 480, 616) == 1) {
      // Only ownership is cleared; bought_year stays and no money comes back.
      f.owned[player_univ] = 0;
      click_pause();
      return;
    }
    if (!screen_idle()) return;
  }
}

void finance_screen() {
  univ_rec& t = univ_table[player_univ];
  finance_screen_draw();
  screen_entry_handshake();
  for (;;) {
    if (game_mode == MODE_QUIT) return;
    if (click_in_rect(890, 0, 1023, 16) == 1 || key_pressed(DIK_RETURN) == 1) {
      click_pause();
      return;
    }
    bool acted = false;
    if (click_in_rect(500, 30, 692, 46) == 1) {
      beg(t.rijikai_left, game_flags[GF_RIJIKAI_ONEDARI_TOTAL], "理事会は資金繰りが厳しいとのことです。Hit Enter Key");
      acted = true;
    } else if (click_in_rect(750, 30, 942, 46) == 1) {
      beg(t.obkai_left, game_flags[GF_OBKAI_ONEDARI_TOTAL], "OB会は資金繰りが厳しいとのことです。Hit Enter Key");
      acted = true;
    } else if (click_in_rect(0, 500, 80, 516) == 1) {
      change_salary();
      acted = true;
    } else {
      // Buy rows span x 0..480 and dispose links x 700..796, so one click can match only one kind.
      // Buying is checked first.
      for (int i = 0; i < FACILITY_DEFINED_ROWS && !acted; ++i)
        if (click_in_rect(0, 100 + 30 * i, 480, 116 + 30 * i) == 1) {
          facility_buy_screen(i);
          acted = true;
        }
      for (int i = 0; i < FACILITY_DEFINED_ROWS && !acted; ++i)
        if (facility_table[i].owned[player_univ] == 1 && click_in_rect(700, 100 + 30 * i, 796, 116 + 30 * i) == 1) {
          facility_dispose_screen(i);
          acted = true;
        }
    }
    if (acted) {
      // A sub-screen may have lost the window; otherwise the page is redrawn to show the new funds
      // and ownership.
      if (game_mode == MODE_QUIT) return;
      finance_screen_draw();
      click_pause();
    }
    if (!screen_idle()) return;
  }
}

void year_end_finances() {
  statement player_statement{};
  // Settles the universities in index order and stops at the first lost window, leaving the later
  // ones unsettled.
  for (int u = 0; u < UNIV_COUNT; ++u) {
    statement st{};
    if (!settle(u, st)) return;
    if (u == player_univ) player_statement = st;
  }
  // Off holiday, the player's expired rows are dropped rather than renewed, after settle has
  // charged their upkeep.
  if (vacation_active != 1) {
    for (int row = 0; row < FACILITY_ROWS; ++row)
      if (facility_table[row].owned[player_univ] == 1 && facility_years_left(row, player_univ) <= 0)
        facility_table[row].owned[player_univ] = 0;
  }
  statement_page(player_statement);
  // On holiday the statement is replaced by a waiting line with no wait, and the finance screen is
  // skipped.
  if (vacation_active == 1) {
    clear_frame();
    put_text(400, 600, "走り込み中…", color_text(), font16);
    present_frame();
    return;
  }
  if (!wait_enter()) {
    game_mode = MODE_QUIT;
    return;
  }
  finance_screen();
}
