// The page bodies of the records screen, driven by one table of pages per
// side: all-time and current top tens of runners, best-N team averages,
// relay records, the winners of the last 20 editions and of all editions,
// and the rankings by fame, wins and appearances.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/input.h"
#include "frame/runner_list.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "records/records_screen.h"
#include "world/game_state.h"
#include "world/team_best_n.h"
#include "world/world_tables.h"

namespace {

enum page_kind : int {
  PAGE_NONE,
  PAGE_ALLTIME,          // source: track (univ_track_kind / koukou_track_kind)
  PAGE_CURRENT_BEST,     // source: runner time field
  PAGE_CURRENT_LATEST,   // source: runner time field
  PAGE_RELAY,            // source: univ_race_code or koukou_ekiden_kind
  PAGE_AVERAGE,          // source: runner time field, n runners
  PAGE_WINNERS20,
  PAGE_WINNERS_ALL,
  PAGE_FAME,
  PAGE_WINS,
  PAGE_APPEARANCES,
};

struct page_desc {
  int kind;
  const char* label;
  const char* title;
  int source;
  int n;
  const char* footnote;
  const char* block;  // title of the first-year line of the university all-time pages
};

// Runner time fields. High schools: 0 best_1500, 1 best_5000, 2 best_10000.
// Universities: 0 best_5000, 1 best_10000, 2 best_half, 3 latest_5000,
// 4 latest_10000, 5 latest_half (the order of record_dates).
constexpr const char* kNowGrade = "※学年は今現在の学年です。記録時の学年ではありません。";
constexpr const char* kThenGrade = "※学年は記録時の学年です。";

const page_desc kPages[2][RECORDS_CATEGORIES] = {
    {
        {PAGE_ALLTIME, "歴代1500", "高校歴代1500mトップ10", KTRACK_1500, 0, nullptr, nullptr},
        {PAGE_ALLTIME, "歴代5000", "高校歴代5000mトップ10", KTRACK_5000, 0, nullptr, nullptr},
        {PAGE_ALLTIME, "歴代1万", "高校歴代10000mトップ10", KTRACK_10000, 0, nullptr, nullptr},
        {PAGE_CURRENT_BEST, "現役best1500", "高校現役1500mbestトップ10", 0, 0, kNowGrade, nullptr},
        {PAGE_CURRENT_BEST, "現役best5000", "高校現役5000mbestトップ10", 1, 0, kNowGrade, nullptr},
        {PAGE_CURRENT_BEST, "現役best1万", "高校現役10000mbestトップ10", 2, 0, kNowGrade, nullptr},
        {},
        {},
        {},
        {},
        {},
        {PAGE_RELAY, "年末駅伝", "年末駅伝チーム記録・区間記録", 1, 0, nullptr, nullptr},
        {PAGE_RELAY, "居間駅伝", "居間駅伝チーム記録・区間記録", 3, 0, nullptr, nullptr},
        {},
        {PAGE_AVERAGE, "best平均1500", "高校best上位7人平均1500", 0, 7, nullptr, nullptr},
        {PAGE_AVERAGE, "best平均5000", "高校best上位7人平均5000", 1, 7, nullptr, nullptr},
        {PAGE_AVERAGE, "best平均1万", "高校best上位7人平均1万", 2, 7, nullptr, nullptr},
        {},
        {},
        {},
        {PAGE_WINNERS20, "過去20回優勝校", nullptr, 0, 0, nullptr, nullptr},
        {PAGE_WINNERS_ALL, "歴代全優勝校", nullptr, 0, 0, nullptr, nullptr},
        {PAGE_FAME, "名声ランキング", "名声ランキング", 0, 0, nullptr, nullptr},
        {PAGE_WINS, "優勝回数Ranking", "優勝回数ランキング", 0, 0, nullptr, nullptr},
        {PAGE_APPEARANCES, "出場回数Ranking", "出場回数ランキング", 0, 0, nullptr, nullptr},
    },
    {
        {PAGE_ALLTIME, "歴代5千", "大学歴代5000mトップ10", UTRACK_5000, 0, kThenGrade, "1年生記録5000m"},
        {PAGE_ALLTIME, "歴代1万", "大学歴代10000mトップ10", UTRACK_10000, 0, kThenGrade, "1年生記録10000m"},
        {PAGE_ALLTIME, "歴代ハーフ", "大学歴代ハーフトップ10", UTRACK_HALF, 0, kThenGrade, "1年生記録ハーフ"},
        {PAGE_CURRENT_BEST, "現役best5千", "大学現役5000mbestトップ10", 0, 0, kNowGrade, nullptr},
        {PAGE_CURRENT_BEST, "現役best1万", "大学現役10000mbestトップ10", 1, 0, kNowGrade, nullptr},
        {PAGE_CURRENT_BEST, "現役bestハーフ", "大学現役ハーフbestトップ10", 2, 0, kNowGrade, nullptr},
        {PAGE_CURRENT_LATEST, "現役直近5千", "大学現役5000m直近トップ10", 3, 0, kNowGrade, nullptr},
        {PAGE_CURRENT_LATEST, "現役直近1万", "大学現役10000m直近トップ10", 4, 0, kNowGrade, nullptr},
        {PAGE_CURRENT_LATEST, "現役直近ハーフ", "大学現役ハーフ直近トップ10", 5, 0, kNowGrade, nullptr},
        {},
        {},
        {PAGE_RELAY, "10月駅伝", nullptr, 10, 0, nullptr, nullptr},
        {PAGE_RELAY, "11月駅伝", nullptr, 11, 0, nullptr, nullptr},
        {PAGE_RELAY, "正月駅伝", nullptr, 1, 0, nullptr, nullptr},
        {PAGE_AVERAGE, "best平均5千", "大学best上位10人平均5千", 0, 10, nullptr, nullptr},
        {PAGE_AVERAGE, "best平均1万", "大学best上位10人平均1万", 1, 10, nullptr, nullptr},
        {PAGE_AVERAGE, "best平均ハーフ", "大学best上位10人平均ハーフ", 2, 10, nullptr, nullptr},
        {PAGE_AVERAGE, "直近平均5千", "大学直近上位10人平均5千", 3, 10, nullptr, nullptr},
        {PAGE_AVERAGE, "直近平均1万", "大学直近上位10人平均1万", 4, 10, nullptr, nullptr},
        {PAGE_AVERAGE, "直近平均ハーフ", "大学直近上位10人平均ハーフ", 5, 10, nullptr, nullptr},
        {PAGE_WINNERS20, "過去20回優勝校", nullptr, 1, 0, nullptr, nullptr},
        {PAGE_WINNERS_ALL, "歴代全優勝校", nullptr, 1, 0, nullptr, nullptr},
        {PAGE_FAME, "名声ランキング", "名声ランキング", 1, 0, nullptr, nullptr},
        {PAGE_WINS, "優勝回数Ranking", "優勝回数ランキング", 1, 0, nullptr, nullptr},
        {PAGE_APPEARANCES, "出場回数Ranking", "出場回数ランキング", 1, 0, nullptr, nullptr},
    },
};

int green() { return pack_color(0, 200, 0); }

void print_min_sec(int x, int y, int color, int32_t t) { put_text_fmt(x, y, color, font16, "%2d分%02d秒", t / 60, t % 60); }
void print_total(int x, int y, int32_t t) {
  put_text_fmt(x, y, color_text(), font16, "%d時間%02d分%02d秒", t / 3600, (t % 3600) / 60, t % 60);
}

// ---- runners: one accessor for both tables ------------------------------------------------

struct runner_row {
  int32_t time;
  const char* name;
  int32_t grade;
  int32_t team;  // school or university id, -1 none
  const int32_t* date;
};

constexpr int kKoukouDateOf[3] = {1, 0, 2};  // record_dates order: 5000, 1500, 10000

int runner_count(int side) { return side == 0 ? SENSHU_KOUKOU_COUNT : SENSHU_UNIV_COUNT; }

// The time of field `field` of runner id as seconds (doubles converted once).
double runner_key(int side, int field, int32_t id) {
  if (side == 0) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    const double t = field == 0 ? r.best_1500 : field == 1 ? r.best_5000 : r.best_10000;
    // The stored double itself orders the runners; one that is not a time counts as none.
    return records_seconds(t, -1) < 0 ? NO_BEST_TIME_F : t;
  }
  const senshu_univ_rec& r = senshu_univ_table[id];
  const int32_t v[6] = {r.best_5000, r.best_10000, r.best_half, r.latest_5000, r.latest_10000, r.latest_half};
  return v[field];
}

runner_row runner_of(int side, int field, int32_t id) {
  if (side == 0) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    return {records_seconds(runner_key(0, field, id), NO_BEST_TIME), r.name, r.grade, r.koukou_id,
            r.record_dates[kKoukouDateOf[field]]};
  }
  const senshu_univ_rec& r = senshu_univ_table[id];
  return {static_cast<int32_t>(runner_key(1, field, id)), r.name, r.grade, r.univ_id, r.record_dates[field]};
}

const char* team_name(int side, int32_t team) {
  if (side == 0) return (team >= 0 && team < KOUKOU_COUNT) ? koukou_table[team].name : "";
  return (team >= 0 && team < UNIV_COUNT) ? univ_table[team].name : "";
}

// One row of a runner top ten at y; the name green when clickable. A time
// never run leaves its cell empty, an entry nobody holds (no name) its place
// alone, and a time without its date (a best that starts from the entrance
// time) no date.
void draw_runner_row(int place, int y, int32_t time, const char* name, int32_t grade, const char* team,
                     const int32_t* date, int name_color) {
  if (place > 0) put_text_fmt(200, y, color_text(), font16, "%2d位", place);
  if (!roster_detail::no_time(time)) print_min_sec(250, y, color_text(), time);
  if (records_name_of(name).s[0] == '\0') return;
  put_text_fmt(350, y, name_color, font16, "%s(%d)", records_name_of(name).s, grade);
  put_text_fmt(510, y, color_text(), font16, "%s", records_name_of(team).s);
  if (date[0] != 0) put_text_fmt(650, y, color_text(), font16, "%d年%d月%d日記録", date[0], date[1], date[2]);
}

void alltime_page(int side, const page_desc& p) {
  put_text(300, 60, p.title, color_text(), font16);
  if (side == 0) {
    const koukou_track_top10 t = rekidai_koukou_track(rekidai_koukou, p.source);
    for (int k = 0; k < 10; ++k) {
      const int32_t date[3] = {t.year[k], t.month[k], t.day[k]};
      draw_runner_row(k + 1, 100 + 30 * k, records_seconds(t.time[k], NO_BEST_TIME), t.runner[k], t.grade[k],
                      t.school[k], date, color_text());
    }
    return;
  }
  const rekidai_univ_top10_entry& t = rekidai_univ_top10[p.source];
  for (int k = 0; k < 10; ++k) {
    const int32_t date[3] = {t.year[k], t.month[k], t.day[k]};
    draw_runner_row(k + 1, 100 + 30 * k, t.time[k], t.runner[k], t.grade[k], t.univ[k], date, color_text());
  }
  const rekidai_univ_freshman_entry& f = rekidai_univ_freshman[p.source];
  put_text(300, 500, p.block, color_text(), font16);
  const int32_t date[3] = {f.year, f.month, f.day};
  draw_runner_row(0, 530, f.time, f.runner, 1, f.univ, date, color_text());
}

// Current top tens: every runner in the table now (free slots excluded),
// keyed by the field, or 360001 when the grade filter excludes him.
void current_page(int side, const page_desc& p, bool best) {
  put_text(300, 60, p.title, color_text(), font16);
  const int n = runner_count(side);
  int32_t* ids = side == 0 ? koukou_sort_ids : univ_sort_ids;
  double* keys = side == 0 ? koukou_sort_keys : univ_sort_keys;
  const int filter = !best ? 0 : side == 0 ? records_grade_filter : records_grade_filter_univ;
  int count = 0;
  for (int id = 0; id < n; ++id) {
    const int32_t grade = side == 0 ? senshu_koukou_table[id].grade : senshu_univ_table[id].grade;
    if (grade == 0) continue;
    ids[count] = id;
    keys[count] = (filter == 0 || grade == filter) ? runner_key(side, p.source, id) : NO_RACE_TIME_F;
    ++count;
  }
  // Sort positions, then carry ids and keys along (ties keep the lower id).
  static int32_t pos[SENSHU_KOUKOU_COUNT];
  team_order(count, pos, [keys](int32_t i) { return keys[i]; });
  static int32_t sorted_ids[SENSHU_KOUKOU_COUNT];
  static double sorted_keys[SENSHU_KOUKOU_COUNT];
  for (int k = 0; k < count; ++k) {
    sorted_ids[k] = ids[pos[k]];
    sorted_keys[k] = keys[pos[k]];
  }
  for (int k = 0; k < count; ++k) {
    ids[k] = sorted_ids[k];
    keys[k] = sorted_keys[k];
  }
  if (best)
    for (int k = 0; k < 10; ++k) records_row_runner_ids[k] = -1;
  for (int k = 0; k < 10 && k < count; ++k) {
    const runner_row r = runner_of(side, p.source, ids[k]);
    draw_runner_row(k + 1, 100 + 30 * k, r.time, r.name, r.grade, team_name(side, r.team), r.date,
                    best ? green() : color_text());
    if (best) records_row_runner_ids[k] = ids[k];
  }
}

void relay_page(int side, const page_desc& p) {
  relay_records_view v{};
  if (side == 0 ? koukou_relay_records(p.source, v) : univ_relay_records(p.source, v))
    relay_records_draw(side == 0 ? p.title : univ_relay_records_title(p.source), v);
}

// Best-N team averages: the shared best-N sums over the runners (free slots
// excluded), teams ordered by sum, the first 40 in two columns.
void average_page(int side, const page_desc& p) {
  put_text(300, 60, p.title, color_text(), font16);
  const int teams = side == 0 ? KOUKOU_COUNT : UNIV_COUNT;
  static double sums[KOUKOU_COUNT];
  static int32_t taken[KOUKOU_COUNT];
  static int32_t order[KOUKOU_COUNT];
  // Keys and teams read once per runner: the sort then touches two arrays,
  // not the runner records.
  static double keys[SENSHU_KOUKOU_COUNT];
  static int32_t team_of[SENSHU_KOUKOU_COUNT];
  const int runners = runner_count(side);
  for (int id = 0; id < runners; ++id) {
    keys[id] = runner_key(side, p.source, id);
    const int32_t grade = side == 0 ? senshu_koukou_table[id].grade : senshu_univ_table[id].grade;
    team_of[id] = grade == 0 ? -1 : side == 0 ? senshu_koukou_table[id].koukou_id : senshu_univ_table[id].univ_id;
  }
  int32_t* ids = side == 0 ? koukou_sort_ids : univ_sort_ids;
  team_best_n_sums(
      runners, teams, p.n, ids, [](int32_t id) { return keys[id]; }, [](int32_t id) { return team_of[id]; }, sums,
      taken);
  team_order(teams, order, [](int32_t t) { return sums[t]; });
  for (int k = 0; k < 40 && k < teams; ++k) {
    const int t = order[k];
    const int32_t avg = side == 0 ? static_cast<int32_t>(sums[t] / 7.0)
                                  : static_cast<int32_t>(static_cast<int64_t>(sums[t]) / 10);
    const int x = k < 20 ? 200 : 600, y = 100 + 30 * (k % 20);
    put_text_fmt(x, y, color_text(), font16, "%2d位", k + 1);
    put_text_fmt(x + 50, y, color_text(), font16, "%s", records_name_of(team_name(side, t)).s);
    // an average that counts a runner without a time (he adds the no-time mark
    // to the sum), or over fewer runners than it takes, is no time at all
    if (taken[t] == p.n && !roster_detail::no_time(sums[t])) print_min_sec(x + 180, y, color_text(), avg);
  }
}

// ---- relays of a side: place histories, totals and winners files ----------------------------

struct relay_column {
  const char* heading;
  int univ_block;  // race_place_history / ekiden_totals block
  const char* file;
  int year_shift;  // school year = year - shift
};
const relay_column kKoukouRelays[2] = {
    {"年末駅伝優勝校", KRELAY_EKIDENKOUKOU, "data/kako/ekidenkoukou/rekidaiyuushou.dat", 0},
    {"居間駅伝優勝校", KRELAY_EKIDENIMA, "data/kako/ekidenima/rekidaiyuushou.dat", 1},
};
const relay_column kUnivRelays[3] = {
    {"10月駅伝優勝校", URACE_EKIDEN10, "data/kako/ekiden10/rekidaiyuushou.dat", 0},
    {"11月駅伝優勝校", URACE_EKIDEN11, "data/kako/ekiden11/rekidaiyuushou.dat", 0},
    {"正月駅伝優勝校", URACE_EKIDEN01, "data/kako/ekiden01/rekidaiyuushou.dat", 1},
};

int relay_count(int side) { return side == 0 ? 2 : 3; }
const relay_column& relay_of(int side, int c) { return side == 0 ? kKoukouRelays[c] : kUnivRelays[c]; }
const race_place_history_entry& history_of(int side, int team, int block) {
  return side == 0 ? koukou_table[team].race_place_history[block] : univ_table[team].race_place_history[block];
}
const ekiden_totals_entry& totals_of(int side, int team, int block) {
  return side == 0 ? koukou_table[team].ekiden_totals[block] : univ_table[team].ekiden_totals[block];
}

void winners20_page(int side) {
  const int teams = side == 0 ? KOUKOU_COUNT : UNIV_COUNT;
  for (int c = 0; c < relay_count(side); ++c) {
    const int x = 180 + 280 * c;
    const relay_column& rc = relay_of(side, c);
    put_text(x, 60, rc.heading, color_text(), font16);
    for (int k = 1; k <= 20; ++k) {
      const int y = 100 + 30 * (k - 1);
      put_text_fmt(x, y, color_text(), font16, "%2d回前", k);
      for (int t = 0; t < teams; ++t) {
        const race_place_history_entry& h = history_of(side, t, rc.univ_block);
        if (h.place[k - 1] != 0) continue;
        put_text_fmt(x + 54, y, color_text(), font16, "%s", records_name_of(team_name(side, t)).s);
        print_total(x + 160, y, records_seconds(h.total[k - 1], NO_RACE_TIME));
      }
    }
  }
}

// True from the date on which the side's winners files are read.
bool winners_files_open(int side) {
  const int month = side == 0 ? 3 : 1, day = side == 0 ? 25 : 15;
  return game_year >= 3 || (game_year == 2 && (game_month > month || (game_month == month && game_day >= day)));
}

void winners_all_page(int side) {
  put_text_fmt(460, 30, color_text(), font16, "%d頁目(↑↓でページ変更)", records_page + 1);
  static const int kNameX[3] = {250, 530, 794};
  for (int c = 0; c < relay_count(side); ++c) put_text(kNameX[c], 60, relay_of(side, c).heading, color_text(), font16);
  if (!winners_files_open(side)) return;
  const int64_t first = 20LL * records_page;
  int note_y = 706;  // one note per damaged or missing file under the columns
  for (int c = 0; c < relay_count(side); ++c) {
    const relay_column& rc = relay_of(side, c);
    std::FILE* f = game_fopen(rc.file, "rb");
    if (!f) {  // the file is written from the first edition on: a missing one is named
      put_text_fmt(180, note_y, color_text(), font16, "※%sが見つかりません", rc.file);
      note_y += 20;
      continue;
    }
    int y = 100, left_out = 0;
    bool fragment = false;
    unsigned char rec[sizeof(rekidaiyuushou_rec)];
    for (;;) {
      const size_t got = std::fread(rec, 1, sizeof rec, f);
      if (got != sizeof rec) {
        fragment = got != 0;
        break;
      }
      rekidaiyuushou_rec r;
      std::memcpy(&r.year, rec, 4);
      std::memcpy(r.winner, rec + 4, NAME_LEN);
      std::memcpy(&r.total, rec + 17, 8);
      const int64_t school_year = static_cast<int64_t>(r.year) - rc.year_shift;
      // A year after the game's, or a total that is no time, is a damaged record.
      const bool sound = r.year >= 1 && r.year <= game_year && std::isfinite(r.total) && r.total >= 0.0 &&
                         r.total < 360000.0;
      if (!sound) {
        ++left_out;
      } else if (school_year > first && school_year <= first + 20) {
        if (y >= 700) {  // more records than the page's years: some year is written twice
          ++left_out;
        } else {
          put_text_fmt(kNameX[c], y, color_text(), font16, "%s", records_name_of(r.winner).s);
          print_total(kNameX[c] + 106, y, records_seconds(r.total, NO_RACE_TIME));
          if (c == 0) put_text_fmt(180, y, color_text(), font16, "%d年度", r.year);
          y += 30;
        }
      }
      if (pump_messages() != 0) {
        game_mode = MODE_QUIT;
        std::fclose(f);
        return;
      }
    }
    std::fclose(f);
    if (left_out > 0 || fragment) {
      put_text_fmt(180, note_y, color_text(), font16, "※%sは壊れています(%d件を表示していません%s)", rc.file,
                   left_out, fragment ? "、末尾が途中で切れています" : "");
      note_y += 20;
    }
  }
}

// Rankings: teams by a key descending, ties by id; columns of 20 rows.
void ranking_column(int side, int first, int count, int x, int name_x, int key_x, int kind, int block) {
  static int32_t order[KOUKOU_COUNT];
  const int teams = side == 0 ? KOUKOU_COUNT : UNIV_COUNT;
  team_order(
      teams, order,
      [side, kind, block](int32_t t) -> int32_t {
        if (kind == PAGE_FAME) return side == 0 ? koukou_table[t].meisei : univ_table[t].meisei;
        const ekiden_totals_entry& e = totals_of(side, t, block);
        return kind == PAGE_WINS ? e.wins : e.appearances;
      },
      true);
  for (int i = 0; i < count && first + i < teams; ++i) {
    const int t = order[first + i];
    const int y = 100 + 30 * i;
    int32_t key;
    if (kind == PAGE_FAME) key = side == 0 ? koukou_table[t].meisei : univ_table[t].meisei;
    else key = kind == PAGE_WINS ? totals_of(side, t, block).wins : totals_of(side, t, block).appearances;
    put_text_fmt(x, y, color_text(), font16, "%2d位", first + i + 1);
    put_text_fmt(name_x, y, color_text(), font16, "%s", records_name_of(team_name(side, t)).s);
    put_text_fmt(key_x, y, color_text(), font16, "%d", key);
  }
}

void ranking_page(int side, const page_desc& p) {
  if (p.kind == PAGE_FAME) {
    put_text(250, 60, p.title, color_text(), font16);
    ranking_column(side, 0, 20, 180, 230, 350, PAGE_FAME, 0);
    if (side == 1) ranking_column(side, 20, 20, 680, 730, 850, PAGE_FAME, 0);
    return;
  }
  put_text(490, 60, p.title, color_text(), font16);
  static const char* const kKoukouHeads[2] = {"全国高校駅伝", "居間駅伝"};
  static const char* const kUnivHeads[3] = {"10月駅伝", "11月駅伝", "正月駅伝"};
  for (int c = 0; c < relay_count(side); ++c) {
    const int x = 180 + 310 * c;
    put_text(x, 80, side == 0 ? kKoukouHeads[c] : kUnivHeads[c], color_text(), font16);
    ranking_column(side, 0, 20, x, x + 50, x + 170, p.kind, relay_of(side, c).univ_block);
  }
}

}  // namespace

const char* records_category_label(int side, int category) {
  if (side < 0 || side > 1 || category < 0 || category >= RECORDS_CATEGORIES) return nullptr;
  return kPages[side][category].label;
}

void records_page_body(int side, int category) {
  if (side < 0 || side > 1 || category < 0 || category >= RECORDS_CATEGORIES) return;
  const page_desc& p = kPages[side][category];
  switch (p.kind) {
    case PAGE_ALLTIME: alltime_page(side, p); break;
    case PAGE_CURRENT_BEST: current_page(side, p, true); break;
    case PAGE_CURRENT_LATEST: current_page(side, p, false); break;
    case PAGE_RELAY: relay_page(side, p); break;
    case PAGE_AVERAGE: average_page(side, p); break;
    case PAGE_WINNERS20: winners20_page(side); break;
    case PAGE_WINNERS_ALL: winners_all_page(side); break;
    case PAGE_FAME:
    case PAGE_WINS:
    case PAGE_APPEARANCES: ranking_page(side, p); break;
    default: return;
  }
  if (p.footnote) put_text(300, 751, p.footnote, color_text(), font16);
}
