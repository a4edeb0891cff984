// The new game's world: inputs, facilities, names, start values, runners and
// the entrant lotteries, spurt and tenacity, and the history files.
#include "new_game/new_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "frame/input.h"
#include "frame/name_lists.h"
#include "frame/shipped_files.h"
#include "frame/text_grammar.h"
#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "koukou_races/koukou_relay.h"
#include "records/text_line_viewer.h"
#include "season/runner_creation.h"
#include "univ_ekiden/relay.h"
#include "world/save_load.h"
#include "world/world_tables.h"

// This is filled by new_game_read_inputs and later read by new_game_setup_world, which applies
// only the slots marked as seen.
new_game_inputs new_game_input;

// ---- shipped inputs -------------------------------------------------------------

namespace {

// seen is cleared before anything else, so a failed read leaves no slot marked. values may be
// partly written on failure. message always names the file and the reason; for example, 39 usable
// lines for 40 slots reports "(39/40行)".
bool read_start_table(const char* path, int32_t* values, unsigned char* seen, int count, int32_t max,
                      char* message, size_t message_size) {
  std::string bytes;
  std::memset(seen, 0, static_cast<size_t>(count));
  if (!read_game_file(path, &bytes)) {
    std::snprintf(message, message_size, "%sの読み込みに失敗", path);
    return false;
  }
  // one line per slot: a short table would leave teams without their values
  const int found = parse_number_table_int(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                           values, sizeof(int32_t), count, seen);
  if (found < count) {
    std::snprintf(message, message_size, "%sの行数が足りません(%d/%d行)", path, found, count);
    return false;
  }
  // Every slot must lie in 0..max. The first bad one is reported with its 1-based line number.
  for (int k = 0; k < count; ++k)
    if (values[k] < 0 || values[k] > max) {
      std::snprintf(message, message_size, "%sの%d行目の値が範囲外です(%d、0～%dまで)", path, k + 1, values[k], max);
      return false;
    }
  return true;
}

}  // namespace

// The && chain stops at the first failed read, leaving that read's message. The order is name
// parts, then university fame, university coaching power, high-school fame and high-school
// coaching power.
bool new_game_read_inputs(char* message, size_t message_size) {
  new_game_inputs& in = new_game_input;
  return read_name_parts(message, message_size) &&
         read_start_table("data/meisei/shokiti.txt", in.univ_meisei, in.univ_meisei_seen, UNIV_COUNT,
                          START_MEISEI_MAX, message,
                          message_size) &&
         read_start_table("data/ikuseiryoku/shokiti.txt", in.univ_ikuseiryoku, in.univ_ikuseiryoku_seen,
                          UNIV_COUNT, START_IKUSEIRYOKU_MAX, message, message_size) &&
         read_start_table("data/meisei/shokiti_koukou.txt", in.koukou_meisei, in.koukou_meisei_seen, KOUKOU_COUNT,
                          START_MEISEI_MAX, message, message_size) &&
         read_start_table("data/ikuseiryoku/shokiti_koukou.txt", in.koukou_ikuseiryoku, in.koukou_ikuseiryoku_seen,
                          KOUKOU_COUNT, START_IKUSEIRYOKU_MAX, message, message_size);
}

// ---- facilities -----------------------------------------------------------------

namespace {

// In new_game_facilities, ikusei, scout, hirou, price, upkeep and years become ikusei_kouka,
// scout_kouka, hirou_kaifuku_kouka, hanbai_kakaku, nen_ijihi and yuukou_nensuu.
struct facility_start {
  const char* name;
  const char* lines[3];
  int32_t ikusei, scout, hirou, price, upkeep, years;
};

// The row order is relied on by index elsewhere. Rows 0–3 are the dorms, 4–6 the admission and
// scholarship schemes, 7–9 the staff, 10 the cross-country course and 11 the training camp.
// choice_univ's cycles and both fund formulas use these indices.
const facility_start kFacilities[FACILITY_DEFINED_ROWS] = {
    {"かなりエコな木造の寮",
     {"サステナブルな社会の実現のため、その辺に落ちていた木片を拾い集めて作ってみました。",
      "ところどころ穴も開いていたりして、天然の空調でいつも新鮮な空気を取り込んでいます。",
      "多分、ちょっと寒いです。"},
     10, 0, 0, 1, 36, 100},
    {"まあまあな木造の寮",
     {"木ってあったかい、そんな思いを抱くかもしれません。", "普通に断熱性もあって空調も完備しています。",
      "食事完備です。"},
     10, 1, 0, 5000, 420, 30},
    {"頑丈なRC造の寮",
     {"結構頑丈に作ってみました。", "耐震性も抜群でちょっとしたトレーニングをしてもびくともしません。",
      "遮音性もあるのでプライベートを重視したい部員にもお勧めです。"},
     10, 2, 0, 10000, 450, 40},
    {"高級ホテルな感じの寮",
     {"おかえりなさいませご主人様",
      "贅沢なお食事を先になさいますか、それともラグジュアリーなお風呂を先になさいますか。",
      "至れり尽くせりです。"},
     10, 10, 1, 300000, 12000, 30},
    {"スポーツ推薦制度",
     {"難しい筆記試験はなしでスポーツテストで入学できる制度です。",
      "授業料は免除されませんが、いわゆる受験勉強はしないで済みます。", "特技があるのはいいことです。"},
     0, 1, 0, 0, 1, 1},
    {"特待生奨学金制度",
     {"授業料免除の制度です。", "授業料は免除されますが、勉学を免除されるわけではありません。",
      "スポーツ推薦もついてきます。"},
     0, 2, 0, 0, 4000, 1},
    {"お小遣い支給制度",
     {"健康で文化的な最低限度の生活を営むことを保障するための制度です。",
      "金銭面の不安なく安心してトレーニングに励むことができます。", "スポーツ推薦と特待生制度もついてきます。"},
     0, 3, 0, 0, 9600, 1},
    {"管理栄養士",
     {"長距離を走るための体作りにはバランスの良い食事が必須です。", "貧血も予防することができます。",
      "親御さんも安心ですね。"},
     10, 0, 3, 0, 500, 1},
    {"スポーツトレーナー",
     {"長距離を走るための体作りには適切なアドバイスが必要です。",
      "一人ひとり体づくりに必要なトレーニングメニューを組んでくれます。",
      "恋愛相談にものってくれるかもしれません。"},
     10, 1, 2, 0, 500, 1},
    {"スカウト",
     {"長距離に向いた骨格、大成するための心構えを見抜く能力は誰もが持っているものではありません。",
      "全国を飛び回り我が校に入ってもらうため一生懸命アプローチをかけていきます。",
      "全国の観光名所に詳しくなれるといいですね。"},
     0, 2, 0, 0, 1000, 1},
    {"クロスカントリーコース",
     {"膝への負担が少なく、しかもバランスの良いランニングフォームになるとの評判です。",
      "資金に余裕があれば是非とも整備したいところです。", "もちろん散歩だけでもOKです。"},
     10, 1, 3, 15000, 1000, 20},
    {"合宿所",
     {"夏合宿の日数を伸ばすことができます。", "3食の食事付き、冷暖房完備。",
      "お忍びでの密会にもご利用いただけます。"},
     10, 1, 0, 10000, 1800, 30},
};

// bought_year here is either 1 or zero or below. The negative values are the ones
// bought_year_prompt lets the player edit.
void own(int row, int u, int32_t bought_year) {
  facility_table[row].owned[u] = 1;
  facility_table[row].bought_year[u] = bought_year;
}

}  // namespace

// The listed amounts leave out row 3. h = v/2 rounds down, so an odd v would lose 1 from funds.
// For example, rows 1, 5 and 10 give v = 6600, h = 3300, funds 8600, 4300 left for each body and
// yearly allowances of 7300.
void new_game_budget(int u) {
  auto has = [u](int row) { return facility_table[row].owned[u] == 1; };
  int32_t v = (has(1) ? 1000 : 0) + (has(2) ? 1000 : 0) + (has(5) ? 5000 : 0) + (has(6) ? 11000 : 0) +
              (has(10) ? 600 : 0) + (has(11) ? 1200 : 0);
  int32_t h = v / 2;
  univ_rec& r = univ_table[u];
  r.funds = 2 * h + 2000;
  r.rijikai_left = r.obkai_left = h + 1000;
  r.rijikai_yearly = r.obkai_yearly = h + 4000;
}

void new_game_facilities() {
  // Every row is cleared first, including any beyond FACILITY_DEFINED_ROWS, so rows without
  // defaults stay unowned with zero effects.
  for (facility_kind& f : facility_table) {
    std::memset(f.owned, 0, sizeof f.owned);
    std::memset(f.bought_year, 0, sizeof f.bought_year);
    f.ikusei_kouka = f.scout_kouka = f.hirou_kaifuku_kouka = f.hanbai_kakaku = f.nen_ijihi = 0;
    f.yuukou_nensuu = 0;
  }
  for (int row = 0; row < FACILITY_DEFINED_ROWS; ++row) {
    const facility_start& s = kFacilities[row];
    facility_kind& f = facility_table[row];
    cp932_copy(f.name, sizeof f.name, s.name);
    for (int k = 0; k < 3; ++k) cp932_copy(f.description[k], sizeof f.description[k], s.lines[k]);
    f.ikusei_kouka = s.ikusei;
    f.scout_kouka = s.scout;
    f.hirou_kaifuku_kouka = s.hirou;
    f.hanbai_kakaku = s.price;
    f.nen_ijihi = s.upkeep;
    f.yuukou_nensuu = s.years;
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    // The dorm row comes from rand_upto(2). Its bought year is the negated draw of rand_upto(years
    // − 3); for row 1 (30 years) that is rand_upto(27), the same floor of −27 that
    // bought_year_prompt offers.
    int d = rand_upto(2);
    own(d, u, -rand_upto(facility_table[d].yuukou_nensuu - 3));
    // One scheme row is chosen at random at bought year 1, and the three staff rows are always
    // owned.
    own(FACILITY_SCHEME_FIRST + rand_upto(2), u, 1);
    own(FACILITY_KANRI_EIYOUSHI, u, 1);
    own(FACILITY_SPORTS_TRAINER, u, 1);
    own(FACILITY_SCOUT, u, 1);
    // The course and the camp are each owned only when the draw falls below 30. Their bought years
    // use the bounds 17 and 27, which are the years − 3 of 20 and 30.
    if (rand_upto(99) < 30) own(FACILITY_CROSSCOUNTRY_COURSE, u, -rand_upto(17));
    if (rand_upto(99) < 30) own(FACILITY_GASSHUKUJO, u, -rand_upto(27));
    univ_table[u].coach_salary = 700;
  }
  // Budgets run only after every university's rows are final, since new_game_budget reads owned.
  for (int u = 0; u < UNIV_COUNT; ++u) new_game_budget(u);
}

// ---- world set-up ---------------------------------------------------------------

namespace {

// Every stage slot gets the no-best-time sentinel with an empty runner name.
void reset_stage_records(stage_records_entry& e) {
  for (int s = 0; s < MAX_STAGES; ++s) {
    e.time[s] = NO_BEST_TIME;
    e.year[s] = 0;
    e.grade[s] = 0;
    std::memset(e.runner[s], 0, NAME_LEN);
  }
}

void reset_place_history(race_place_history_entry& e) {
  for (int k = 0; k < HISTORY_EDITIONS; ++k) {
    e.place[k] = NOT_RUN;
    e.total[k] = NO_RACE_TIME_F;
  }
}

void reset_row_times(double (&rows)[MAX_STAGES][MAX_ROWS]) {
  for (auto& stage : rows)
    for (double& t : stage) t = NO_RACE_TIME_F;
}

// This clears one university's race history and records, then sets the starting seeds.
void reset_univ(int u) {
  univ_rec& r = univ_table[u];
  for (race_place_history_entry& e : r.race_place_history) reset_place_history(e);
  for (int k = 0; k < UNIV_RELAYS; ++k) {
    r.ekiden_totals[k] = {0, 0, 98};
    r.best_totals[k] = NO_RACE_TIME;
    r.best_total_years[k] = 0;
    reset_stage_records(r.stage_records[k]);
    freshman_stage_records_entry& f = r.freshman_stage_records[k];
    for (int s = 0; s < MAX_STAGES; ++s) {
      f.time[s] = FRESHMAN_STAGE_NO_TIME;
      f.year[s] = 0;
      std::memset(f.runner[s], 0, NAME_LEN);
    }
  }
  for (int k = 0; k < 3; ++k) {
    std::memset(&r.team_records[k], 0, sizeof r.team_records[k]);
    r.team_records[k].time = NO_BEST_TIME;
    std::memset(&r.freshman_records[k], 0, sizeof r.freshman_records[k]);
    r.freshman_records[k].time = NO_BEST_TIME;
  }
  reset_row_times(r.row_times);
  // Ids 0–9 get the January seed and October entry, and the eight listed ids get the November
  // seed. These are the 10 and 8 counts decision_valid requires before play can start.
  static const int seed11[8] = {0, 1, 2, 4, 7, 9, 12, 23};
  r.in_ekiden10 = r.seed_ekiden01 = u < 10 ? 1 : 0;
  r.seed_ekiden11 = std::find(seed11, seed11 + 8, u) != seed11 + 8 ? 1 : 0;
}

void reset_koukou(koukou_rec& r) {
  r.in_ekidenkoukou = r.in_ekidenima = r.in_tikutaikai = r.tiku_representative = 0;
  for (int k = 0; k < KRELAY_KINDS; ++k) {
    reset_place_history(r.race_place_history[k]);
    r.ekiden_totals[k] = {0, 0, k == KRELAY_EKIDENKOUKOU ? 98 : 998};
    r.best_totals[k] = NO_RACE_TIME;
    r.best_total_years[k] = 0;
    reset_stage_records(r.stage_records[k]);
  }
  for (koukou_team_record& t : r.team_records) {
    std::memset(&t, 0, sizeof t);
    t.time = NO_BEST_TIME_F;
  }
  reset_row_times(r.row_times);
}

void reset_area(area_rec& a) {
  std::memset(a.area_history_names, 0, sizeof a.area_history_names);
  for (int k = 0; k < HISTORY_EDITIONS; ++k) {
    a.area_history_places[k] = NOT_RUN;
    a.area_history_totals[k] = NO_RACE_TIME_F;
  }
  // The memcpy copies sizeof counts bytes, so area_history_counts must hold at least four int32_t.
  static const int32_t counts[4] = {0, 98, 0, 998};
  std::memcpy(a.area_history_counts, counts, sizeof counts);
  for (int k = 0; k < 3; ++k) {
    a.course_records_time[k] = NO_RACE_TIME;
    a.course_records_year[k] = 0;
    std::memset(a.course_records_school[k], 0, NAME_LEN);
    area_stage_records_entry& e = a.stage_records[k];
    for (int s = 0; s < MAX_STAGES; ++s) {
      e.time[s] = NO_BEST_TIME;
      e.year[s] = 0;
      e.grade[s] = 0;
      std::memset(e.runner[s], 0, NAME_LEN);
      std::memset(e.school[s], 0, NAME_LEN);
    }
    std::memset(&a.track_records[k], 0, sizeof a.track_records[k]);
    a.track_records[k].time = NO_BEST_TIME_F;
  }
}

}  // namespace

// new_game_input must already be filled and name_parts loaded. Facilities are set before the
// runners, and the fame overrides are applied before reset_univ, which does not touch fame or
// coaching power.
void new_game_setup_world() {
  const new_game_inputs& in = new_game_input;
  race_tables_fill_due = nullptr;  // the old game's relay snapshot is not this world's
  // Viewer positions, lifetime totals, recent lists.
  std::fill(nenpyouichi_senshu_univ, nenpyouichi_senshu_univ + SENSHU_UNIV_COUNT, 0);
  std::fill(nenpyouichi_senshu_koukou, nenpyouichi_senshu_koukou + SENSHU_KOUKOU_COUNT, 0);
  std::fill(nenpyouichi_univ, nenpyouichi_univ + UNIV_COUNT, 0);
  std::fill(nenpyouichi_koukou, nenpyouichi_koukou + KOUKOU_COUNT, 0);
  nenpyouichi_ekiden = nenpyouichi_ekiden_koukou = nenpyouichi_inkare = 0;
  nenpyouichi_henkourireki = 0;
  game_flags[GF_LIFETIME_INCOME] = 0;
  game_flags[GF_RIJIKAI_ONEDARI_TOTAL] = 0;
  game_flags[GF_OBKAI_ONEDARI_TOTAL] = 0;
  std::fill(train_together_recent, train_together_recent + 5, -1);
  std::fill(recruit_recent, recruit_recent + 5, -1);

  new_game_facilities();

  // Names, grades, schools and running ids.
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    // Each name part is drawn from its list with rand_upto(count − 1).
    const char* family = name_parts.mae[rand_upto(NAME_MAE_RECORDS - 1)];
    const char* given = name_parts.ato[rand_upto(NAME_ATO_RECORDS - 1)];
    join_runner_name(senshu_univ_table[i].name, family, given);
  }
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    const char* family = name_parts.mae[rand_upto(NAME_MAE_RECORDS - 1)];
    const char* given = name_parts.ato[rand_upto(NAME_ATO_RECORDS - 1)];
    join_runner_name(senshu_koukou_table[i].name, family, given);
  }
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    senshu_univ_rec& r = senshu_univ_table[i];
    // Ids run in blocks of 400 per grade: 0–399 are grade 4, 400–799 grade 3, and so on.
    // Universities are dealt round-robin, so i and i + UNIV_COUNT share a university.
    r.grade = 4 - i / 400;
    r.univ_id = i % UNIV_COUNT;
    r.tsuusan_id = i;
  }
  // New university runners created later get ids from SENSHU_UNIV_COUNT upward, after the initial
  // ones.
  next_tsuusan_id = SENSHU_UNIV_COUNT;
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    senshu_koukou_rec& r = senshu_koukou_table[i];
    // High-school grades come in blocks of 8705 ids, from grade 3 downward, and schools are dealt
    // round-robin.
    r.grade = 3 - i / 8705;
    r.koukou_id = i % KOUKOU_COUNT;
  }
  for (univ_rec& u : univ_table) u.target_place = 9;
  for (koukou_rec& k : koukou_table) k.target_place = 7;

  // Fame and coaching power from the start tables.
  for (int u = 0; u < UNIV_COUNT; ++u) {
    // Only slots marked as seen override. Any other slot keeps the value already in the table.
    if (in.univ_meisei_seen[u]) univ_table[u].meisei = in.univ_meisei[u];
    if (in.univ_ikuseiryoku_seen[u]) univ_table[u].ikuseiryoku = in.univ_ikuseiryoku[u];
  }
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    if (in.koukou_meisei_seen[s]) koukou_table[s].meisei = in.koukou_meisei[s];
    if (in.koukou_ikuseiryoku_seen[s]) koukou_table[s].ikuseiryoku = in.koukou_ikuseiryoku[s];
  }

  // Records, seeds and version flags.
  for (int u = 0; u < UNIV_COUNT; ++u) reset_univ(u);
  for (koukou_rec& k : koukou_table) reset_koukou(k);
  for (area_rec& a : todoufuken_table) reset_area(a);
  for (area_rec& a : tiku_table) reset_area(a);
  rekidai_reset();
  game_flags[GF_COMPACT_LAST_DAT] = 1;
  game_flags[GF_NEW_FORMULA_FLAG] = 1;
}

// ---- lotteries ------------------------------------------------------------------

namespace {

// The game always quits after the message, whatever key ends the wait.
void show_failure(const char* message) {
  clear_frame();
  put_text(0, 150, message, color_text(), font16);
  present_frame();
  wait_for_press();
  game_mode = MODE_QUIT;
}

// Stable ascending order of the university runners by key (by id).
void sort_univ_runners(const double* key_by_id) {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) univ_sort_ids[i] = i;
  std::stable_sort(univ_sort_ids, univ_sort_ids + SENSHU_UNIV_COUNT,
                   [key_by_id](int32_t a, int32_t b) { return key_by_id[a] < key_by_id[b]; });
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) univ_sort_keys[k] = key_by_id[univ_sort_ids[k]];
}

// A negative fame counts as 0 in every lottery weight.
int64_t fame_or_zero(int32_t m) { return m < 0 ? 0 : m; }

}  // namespace

// All runners are re-initialised first. Only freshmen get a real key, their 5000 m entrance time;
// the rest get NO_RACE_TIME_F and are skipped in the lottery.
bool new_game_univ_runners() {
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) senshu_univ_init(i);
  static double key[SENSHU_UNIV_COUNT];
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    const senshu_univ_rec& r = senshu_univ_table[i];
    key[i] = r.grade == 1 ? static_cast<double>(r.entrance_5000) : NO_RACE_TIME_F;
  }
  sort_univ_runners(key);

  // fame_or_zero is never negative, so with any universities top ends at the highest non-negative
  // fame.
  int64_t top = -999;
  for (const univ_rec& u : univ_table) top = std::max<int64_t>(top, fame_or_zero(u.meisei));
  int64_t f[UNIV_COUNT], w[UNIV_COUNT];
  unsigned char open[UNIV_COUNT];
  int count[UNIV_COUNT] = {};
  int64_t total = 0;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    int sk = 0;
    for (const facility_kind& row : facility_table)
      if (row.owned[u] == 1) sk += row.scout_kouka;
    // The bonus grows with the summed scout_kouka of owned rows. For example, top 2000 and scout
    // total 3 give 1.3·2000/20 = 130, so a university with fame 500 weighs 630.
    double bonus = (1.0 + 0.1 * sk) * static_cast<double>(top) / 20.0;
    f[u] = std::max<int64_t>(0, fame_or_zero(univ_table[u].meisei) + static_cast<int64_t>(bonus));
    w[u] = f[u];
    open[u] = 1;
    total += w[u];
  }
  // Freshmen are drawn in sorted order. Once a university takes its tenth it closes and its weight
  // leaves the total. A negative draw leaves that runner's univ_id as it was.
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) {
    senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
    if (r.grade != 1) continue;
    int u = entrant_allot_draw(w, open, UNIV_COUNT, total);
    if (u < 0) continue;
    r.univ_id = u;
    if (++count[u] >= 10) {
      open[u] = 0;
      total -= w[u];
      w[u] = 0;
    }
  }
  char message[160];
  if (!univ_entrant_allot_check(message, sizeof message)) {
    show_failure(message);
    return false;
  }
  return true;
}

// This mirrors the university lottery, except weights are fame only and each school closes at
// five. The shared recruit_koukou_meisei, koukou_allot_count and koukou_allot_weight are kept in
// step with the local weights.
bool new_game_koukou_runners() {
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) senshu_koukou_init(i);
  std::fill(recruit_koukou_meisei, recruit_koukou_meisei + KOUKOU_COUNT, 0);
  std::fill(koukou_allot_count, koukou_allot_count + KOUKOU_COUNT, 0);
  std::fill(koukou_allot_weight, koukou_allot_weight + KOUKOU_COUNT, 0);
  std::fill(koukou_entrant_count, koukou_entrant_count + KOUKOU_COUNT, 0);
  static double key[SENSHU_KOUKOU_COUNT];
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    const senshu_koukou_rec& r = senshu_koukou_table[i];
    koukou_sort_ids[i] = i;
    key[i] = r.grade == 1 ? r.entrance_1500 : NO_RACE_TIME_F;
  }
  std::stable_sort(koukou_sort_ids, koukou_sort_ids + SENSHU_KOUKOU_COUNT,
                   [](int32_t a, int32_t b) { return key[a] < key[b]; });
  for (int k = 0; k < SENSHU_KOUKOU_COUNT; ++k) koukou_sort_keys[k] = key[koukou_sort_ids[k]];

  // Static storage keeps these KOUKOU_COUNT-sized arrays off the stack. They are fully rewritten
  // below on every call.
  static int64_t w[KOUKOU_COUNT];
  static unsigned char open[KOUKOU_COUNT];
  int64_t total = 0;
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    recruit_koukou_meisei[s] = koukou_table[s].meisei;
    w[s] = fame_or_zero(recruit_koukou_meisei[s]);
    koukou_allot_weight[s] = static_cast<int32_t>(w[s]);
    open[s] = 1;
    total += w[s];
  }
  // Freshmen are drawn by ascending 1500 m entrance time. A full school's global weight is zeroed
  // along with the local one.
  for (int k = 0; k < SENSHU_KOUKOU_COUNT; ++k) {
    senshu_koukou_rec& r = senshu_koukou_table[koukou_sort_ids[k]];
    if (r.grade != 1) continue;
    int s = entrant_allot_draw(w, open, KOUKOU_COUNT, total);
    if (s < 0) continue;
    r.koukou_id = s;
    if (++koukou_allot_count[s] >= 5) {
      open[s] = 0;
      total -= w[s];
      w[s] = 0;
      koukou_allot_weight[s] = 0;
    }
  }
  char message[160];
  if (!koukou_entrant_allot_check(message, sizeof message)) {
    show_failure(message);
    return false;
  }
  return true;
}


// ---- history files ----------------------------------------------------------------

int new_game_truncate_history() {
  // Each file is emptied by opening it for writing and closing it at once. A failure to open or
  // close adds one and the run continues. Each relay comparison reset that returns false also adds
  // one, so 0 means everything succeeded.
  int failed = 0;
  auto empty = [&failed](const char* path) {
    FILE* f = game_fopen(path, "wb");
    if (!f || std::fclose(f) != 0) ++failed;
  };
  char path[96];
  empty("data/kako/nenpyou_inkare.dat");
  empty("data/kako/nenpyou_ekiden_koukou.dat");
  empty("data/kako/nenpyou_ekiden.dat");
  // There is one history file per university and per high school, and one weather file per runner,
  // each keyed by its index.
  for (int u = 0; u < UNIV_COUNT; ++u) {
    std::snprintf(path, sizeof path, "data/kako/nenpyou_univ%d.dat", u);
    empty(path);
  }
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    std::snprintf(path, sizeof path, "data/kako/nenpyou_koukou%d.dat", s);
    empty(path);
  }
  for (int i = 0; i < SENSHU_UNIV_COUNT; ++i) {
    std::snprintf(path, sizeof path, "data/tenki/n_s_univ%d.dat", i);
    empty(path);
  }
  for (int i = 0; i < SENSHU_KOUKOU_COUNT; ++i) {
    std::snprintf(path, sizeof path, "data/tenki/n_s_koukou%d.dat", i);
    empty(path);
  }
  empty("data/kantokukeireki.dat");
  empty("data/r/r.dat");
  empty("data/tenki/tenki.dat");
  empty("data/kako/ekiden01/rekidaiyuushou.dat");
  empty("data/kako/ekiden11/rekidaiyuushou.dat");
  empty("data/kako/ekiden10/rekidaiyuushou.dat");
  empty("data/r/r2.dat");
  // The yearly winner lists are kept per prefecture and per district.
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) {
    std::snprintf(path, sizeof path, "data/kako/yosenkoukou/rekidaiyuushou_todoufukengoto%d.dat", p);
    empty(path);
  }
  for (int t = 0; t < TIKU_COUNT; ++t) {
    std::snprintf(path, sizeof path, "data/kako/tikutaikai/rekidaiyuushou_tikugoto%d.dat", t);
    empty(path);
  }
  empty("data/kako/ekidenkoukou/rekidaiyuushou.dat");
  empty("data/kako/ekidenima/rekidaiyuushou.dat");
  // The relay comparison resets run last, after every plain file has been emptied.
  if (!univ_relay_reset_comparison_files()) ++failed;
  if (!koukou_relay_reset_comparison_files()) ++failed;
  return failed;
}
