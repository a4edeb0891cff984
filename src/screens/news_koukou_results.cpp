// The high-school relays in the news: the turn after each of the four relays,
// the field's outcome on the first page and the player's school on the second.
// The summary files are read once per visit of the news page; a file that
// cannot be read gives no rows.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/input.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "koukou_views/koukou_history.h"
#include "screens/news.h"
#include "screens/news_results.h"
#include "world/game_state.h"
#include "world/world_tables.h"

namespace {

// One relay's entry on the news page. The news date is the turn the results appear. The race date,
// with race_year_offset added to game_year, is the day whose weather is shown. For example, the
// national meet is reported on 5 January, so its weather is looked up for 25 December of the year
// before.
struct news_koukou {
  const koukou_relay_desc* relay;
  int news_month, news_day;
  int race_month, race_day, race_year_offset;
  const char* plain;  // national meets: the winner heading
  int plain_x;
  const char* streak;
  int streak_x;
  // Kinds 0 and 2 fill three fields (year, prefecture or region name, school); kinds 1 and 3 fill
  // only year and school, matching the two calls in draw_own.
  const char* own_heading;  // "%d年...  %s 結果概要"
  // The fame note lines at y 648 and 668. A nullptr second line is skipped.
  const char* fame[2];
  // The y of the toggle hint. The prefectural entry uses 688 because both of its fame lines are
  // filled and take 648 and 668.
  int hint_y;
};

// By koukou_ekiden_kind: 0 prefectural, 1 national, 2 regional, 3 spring.
const news_koukou kNews[4] = {
    {&koukou_relay_yosenkoukou, 11, 5, 10, 25, 0, nullptr, 0, nullptr, 0, "%d年高校駅伝%s予選  %s 結果概要",
     {"※各予選1位は100名声、2位50名声、3位30名声、4位22名声、5位19名声、6位16名声、7位13名声、8位10名声を獲得",
      "　さらに上位1/10までの順位だと10名声…10/10だと1名声を獲得、ただし最下位の方の端数の順位の学校は0名声"},
     688},
    {&koukou_relay_ekidenkoukou, 1, 5, 12, 25, -1, "全国高校駅伝は%s", 300, "全国高校駅伝は%s %d連覇達成！！", 200,
     "%d年全国高校駅伝  %s 結果概要",
     {"※1位は1000名声、2位700、3位600、4位500、5位400、6位300、7位200、8位100、9位以下は50～10名声を獲得", nullptr},
     668},
    {&koukou_relay_tikutaikai, 12, 5, 11, 25, 0, nullptr, 0, nullptr, 0, "%d年高校駅伝%s地区大会  %s 結果概要",
     {"※各地区1位は100名声、2位50名声、3位30名声を獲得", nullptr}, 668},
    {&koukou_relay_ekidenima, 3, 25, 3, 15, 0, "春の高校居間駅伝は%s", 200, "春の高校居間駅伝は%s %d連覇達成！！", 100,
     "%d年春の高校居間駅伝  %s 結果概要",
     {"※1位は100名声、2位70、3位60、4位50、5位40、6位30、7位20、8位10名声を獲得", nullptr}, 668},
};

int grey() { return color_text(); }

// Stops at the first NUL or after NAME_LEN - 1 bytes, so a field without a terminator still gives
// a bounded string.
std::string nm(const char* field) { return std::string(field, strnlen(field, NAME_LEN - 1)); }

bool school_ok(int32_t s) { return s >= 0 && s < KOUKOU_COUNT; }
int32_t prefecture_of(int32_t s) {
  const int32_t p = koukou_table[s].todoufuken_id;
  return p >= 0 && p < TODOUFUKEN_COUNT ? p : -1;
}
int32_t region_of(int32_t s) {
  const int32_t p = prefecture_of(s);
  const int32_t t = p >= 0 ? todoufuken_table[p].tiku_id : -1;
  return t >= 0 && t < TIKU_COUNT ? t : -1;
}

// A stored time cut to whole seconds (a damaged value counts 0).
int whole_seconds(double t) { return t > -2e9 && t < 2e9 ? static_cast<int>(t) : 0; }

// Whole seconds split as h:mm:ss. For example, 7384.9 becomes 7384, which prints as " 2時間03分04秒".
void put_team_total(int x, int y, double t) {
  const int s = whole_seconds(t);
  put_text_fmt(x, y, grey(), font16, "%2d時間%02d分%02d秒", s / 3600, s % 3600 / 60, s % 60);
}

// The school's place history for this relay's slot. Index 0 is the edition just run: place 0 there
// is a win, and the streak count reads upward through older editions.
const race_place_history_entry& history_of(int32_t s, const news_koukou& n) {
  return koukou_table[s].race_place_history[n.relay->krelay];
}

bool own_page() { return game_flags[GF_RESULT_PAGE2] == 1; }

// The four news dates differ, so at most one entry matches. kind_out receives its index into
// kNews.
const news_koukou* today_relay(int* kind_out = nullptr) {
  for (int k = 0; k < 4; ++k)
    if (kNews[k].news_month == game_month && kNews[k].news_day == game_day) {
      if (kind_out) *kind_out = k;
      return &kNews[k];
    }
  return nullptr;
}

// False when the player has no valid school, or when its latest place for this relay is NOT_RUN.
bool player_ran(const news_koukou& n) {
  return school_ok(player_koukou) && history_of(player_koukou, n).place[0] != NOT_RUN;
}

// What this visit read: 0 not tried, 1 read, -1 could not be read.
int g_meet_state = 0, g_school_state = 0;
// The edition year given by the school summary loader, shown in the own-page heading. It is zero
// until a read succeeds.
int32_t g_school_year = 0;

// Each prefectural winner (latest place 0) is placed by prefecture id in three columns of 24 px
// rows. Ids 0–19 go at x 10 from y 150, ids 20–39 at x 360 (24*20-330 = 150), and ids 40 and up at
// x 710 (24*40-810 = 150).
void draw_prefecture_winners(const news_koukou& n) {
  put_text(200, 60, "高校駅伝都道府県予選突破47校決定！！", grey(), font40);
  for (int32_t s = 0; s < KOUKOU_COUNT; ++s) {
    if (history_of(s, n).place[0] != 0) continue;
    const int32_t p = prefecture_of(s);
    if (p < 0) continue;
    const int name_x = p < 20 ? 10 : p < 40 ? 360 : 710;
    const int y = p < 20 ? 150 + 24 * p : p < 40 ? 24 * p - 330 : 24 * p - 810;
    put_text(name_x, y, nm(koukou_table[s].name).c_str(), grey(), font16);
    put_team_total(name_x + 120, y, history_of(s, n).total[0]);
  }
}

// One row per region id, showing the region, its representative school and that school's relay
// total.
void draw_region_representatives(const news_koukou& n) {
  put_text(200, 60, "高校駅伝地区大会選考出場11校決定！！", grey(), font40);
  for (int32_t s = 0; s < KOUKOU_COUNT; ++s) {
    if (koukou_table[s].tiku_representative != 1) continue;
    const int32_t r = region_of(s);
    if (r < 0) continue;
    const int y = 150 + 24 * r;
    put_text_fmt(10, y, grey(), font16, "%s地区", nm(tiku_table[r].name).c_str());
    put_text(110, y, nm(koukou_table[s].name).c_str(), grey(), font16);
    put_team_total(230, y, history_of(s, n).total[0]);
  }
}

// The winner heading is drawn whenever a winner exists. Both the top-ten standings and the
// stage-prize column need g_meet_state 1, so an unreadable summary leaves only the heading.
void draw_national(const news_koukou& n, int kind) {
  const news_heading h = news_koukou_heading(kind);
  if (h.kind == NEWS_HEADING_PLAIN)
    put_text_fmt(n.plain_x, 60, grey(), font40, n.plain, nm(koukou_table[h.winner].name).c_str());
  else if (h.kind == NEWS_HEADING_STREAK)
    put_text_fmt(n.streak_x, 60, grey(), font40, n.streak, nm(koukou_table[h.winner].name).c_str(), h.streak);
  if (g_meet_state != 1) return;  // no rows from a file that could not be read
  for (int k = 0; k < 10; ++k)
    for (int32_t s = 0; s < KOUKOU_COUNT; ++s) {
      // meet_gaiyou_place is zero-based: the row for k = 0 is printed as 1位. The 大会新 mark applies
      // only to that row.
      if (meet_gaiyou_place[s] != k) continue;
      const int t = whole_seconds(meet_gaiyou_total[s]);
      put_text_fmt(2, 150 + 24 * k, grey(), font16,
                   k == 0 && meet_gaiyou_taikai_shin == 1 ? "%2d位　%s　%2d時間%02d分%02d秒 ※大会新"
                                                          : "%2d位　%s　%2d時間%02d分%02d秒",
                   k + 1, nm(koukou_table[s].name).c_str(), t / 3600, t % 3600 / 60, t % 60);
      // Only the first school found at each place is listed.
      break;
    }
  put_text(600, 130, "区間賞", grey(), font16);
  for (int k = 0; k < n.relay->stages; ++k) {
    const int t = whole_seconds(kukan_winner_time[k]);
    put_text_fmt(500, 150 + 24 * k, grey(), font16,
                 meet_gaiyou_kukan_shin[k] == 1 ? "%2d区　%s(%d)%s　%02d分%02d秒 ※区間新" : "%2d区　%s(%d)%s　%02d分%02d秒",
                 k + 1, nm(kukan_winner_name[k]).c_str(), kukan_winner_grade[k], nm(kukan_winner_school[k]).c_str(),
                 t / 60, t % 60);
  }
}

// For kind 0 the player's row is shown even without player_ran. For the other kinds a school that
// did not run gets no page. In every case the summary must have been read this visit. The value
// returned by koukou_last_summary_rows is handed to the note drawn at (300, 700).
void draw_own(const news_koukou& n, int kind) {
  if (kind != 0 && !player_ran(n)) return;
  if (g_school_state != 1 || !school_ok(player_koukou)) return;
  const std::string school = nm(koukou_table[player_koukou].name);
  if (kind == 0 || kind == 2) {
    const int32_t p = prefecture_of(player_koukou), r = region_of(player_koukou);
    // The heading names the prefecture for kind 0 and the region for kind 2. An unknown one prints
    // as an empty string.
    const area_rec* a = kind == 0 ? (p >= 0 ? &todoufuken_table[p] : nullptr) : (r >= 0 ? &tiku_table[r] : nullptr);
    put_text_fmt(300, 160, grey(), font16, n.own_heading, g_school_year, a ? nm(a->name).c_str() : "", school.c_str());
  } else {
    put_text_fmt(300, 160, grey(), font16, n.own_heading, g_school_year, school.c_str());
  }
  koukou_last_summary_note(player_koukou, kind, 300, 700, koukou_last_summary_rows(player_koukou, kind, 300, 180));
}

}  // namespace

news_heading news_koukou_heading(int32_t kind) {
  // NONE with winner -1 for a bad kind or when no school has latest place 0. Otherwise the winner
  // is the lowest school id with latest place 0.
  news_heading h{NEWS_HEADING_NONE, -1, 0};
  if (kind < 0 || kind > 3) return h;
  for (int32_t s = 0; s < KOUKOU_COUNT && h.winner < 0; ++s)
    if (history_of(s, kNews[kind]).place[0] == 0) h.winner = s;
  if (h.winner < 0) return h;
  const race_place_history_entry& w = history_of(h.winner, kNews[kind]);
  // PLAIN when the winner did not also win the edition before.
  if (w.place[1] != 0) {
    h.kind = NEWS_HEADING_PLAIN;
    return h;
  }
  h.kind = NEWS_HEADING_STREAK;
  while (h.streak < HISTORY_EDITIONS && w.place[h.streak] == 0) ++h.streak;
  return h;
}

// Called by news_results_visit_begin. After this reset, the next prepare reads the summary files
// again.
void news_koukou_results_visit_begin() {
  g_meet_state = 0;
  g_school_state = 0;
  g_school_year = 0;
}

// Reads at most one file per page per visit; the states stop repeat reads on later frames. The
// overview reads a meet summary only for kinds 1 and 3. The own page reads the school summary, and
// for kind 0 it does so without checking player_ran.
void news_koukou_results_prepare() {
  int kind = 0;
  const news_koukou* n = today_relay(&kind);
  if (!n) return;
  if (!own_page()) {
    // A meet nobody won this year was not run (a skipped or empty field): its
    // summary file is last year's, and gives no rows.
    if ((kind == 1 || kind == 3) && g_meet_state == 0)
      g_meet_state = news_koukou_heading(kind).winner >= 0 && koukou_read_meet_summary(*n->relay, 0) ? 1 : -1;
    return;
  }
  if (g_school_state != 0 || !school_ok(player_koukou) || (kind != 0 && !player_ran(*n))) return;
  int32_t year = 0;
  // On failure the state becomes -1 and g_school_year stays 0, so draw_own draws nothing.
  g_school_state = koukou_read_school_summary(*n->relay, player_koukou, &year) ? 1 : -1;
  if (g_school_state == 1) g_school_year = year;
}

bool news_koukou_relay_results(int32_t kind) {
  if (kind < 0 || kind > 3) return true;
  const news_koukou& n = kNews[kind];
  // A false result means the window went away while the weather log was read. It is passed up
  // without drawing the rest.
  if (!race_day_weather_line(game_year + n.race_year_offset, n.race_month, n.race_day)) return false;
  // own_page selects the player's school page for every kind. Otherwise the layout depends on the
  // kind.
  if (own_page())
    draw_own(n, kind);
  else if (kind == 0)
    draw_prefecture_winners(n);
  else if (kind == 2)
    draw_region_representatives(n);
  else
    draw_national(n, kind);
  put_text(0, 648, n.fame[0], grey(), font16);
  if (n.fame[1]) put_text(0, 668, n.fame[1], grey(), font16);
  put_text(100, n.hint_y, "↑↓で全体表示とあなたの高校の結果表示を切替", grey(), font16);
  return true;
}
