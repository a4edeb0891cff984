/*
 * Writes the season's chronicle files: each turn's weather record, a per-runner entry each turn,
 * and, on the new-entrant date, every school's and university's first-year list plus the coach
 * career entry. Every append goes through season_append, which records a failure instead of
 * stopping; season_note_failed_file keeps the count and the first failed path, and
 * season_log_failures_report shows them once and resets the count. Entries are built as
 * nenpyou_line records whose first line carries the year as its tag, followed by lines tagged -1
 * or as continuations and ending in a blank line.
 */
#include "season/turn_logs.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <numeric>

#include <sys/types.h>
#include <unistd.h>

#include "frame/input.h"
#include "frame/school_cells.h"
#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "world/time_model.h"
#include "world/world_tables.h"

// Counts failed appends since the last report; season_log_failures_report sets it back to 0.
int32_t season_log_failures = 0;
namespace {
// Holds the first failed path since the last report, cut to 95 bytes; later failures only raise
// the count.
char g_first_log_failure[96];
}

void season_note_failed_file(const char* path) {
  // The post-increment tests the old count, so only the failure that finds it at 0 stores its
  // path.
  if (season_log_failures++ == 0) std::snprintf(g_first_log_failure, sizeof g_first_log_failure, "%s", path);
}

bool season_append(const char* path, const void* data, size_t size) {
  // a part written before a failure is cut off again, and a part record left
  // by a cut file is cut off first: the file keeps whole records
  game_block b{const_cast<void*>(data), size};
  // The record size is chosen by exact path: only the weather file uses tenki_rec, and every other
  // path is treated as nenpyou_line records.
  const size_t record = std::strcmp(path, "data/tenki/tenki.dat") == 0 ? sizeof(tenki_rec) : sizeof(nenpyou_line);
  if (game_append(path, &b, 1, record)) return true;
  season_note_failed_file(path);
  return false;
}

// Returns true at once when nothing failed. Otherwise it shows the first failed path with the
// count, clears the count before waiting so the next turn starts at 0, and returns false only when
// the key wait returns 0.
bool season_log_failures_report() {
  if (season_log_failures == 0) return true;
  char text[200];
  std::snprintf(text, sizeof text, "%sの書き込みに失敗しました（失敗%d件） Hit Any Key", g_first_log_failure,
                static_cast<int>(season_log_failures));
  season_log_failures = 0;
  clear_frame();
  put_text(100, 300, text, color_text(), font16);
  present_frame();
  return wait_for_press() != 0;
}

bool tenki_log_append() {
  // process_turn calls this before advancing the date, so the record carries the date of the turn
  // being left.
  tenki_rec r{game_year, game_month, game_day, weather_class, wind_class};
  return season_append("data/tenki/tenki.dat", &r, sizeof r);
}

// Integer division truncates, so 905 seconds gives 15 min 5 s.
min_sec split_time(int64_t s) {
  int64_t m = s / 60;
  return {m, s - 60 * m};
}

namespace {

// A NUL-terminated copy of a 13-byte name field, cut at a character boundary.
struct name_text {
  char s[NAME_LEN];
  // The field is copied and its last byte forced to NUL first, since the field itself need not be
  // terminated; cp932_copy then fills s within NAME_LEN bytes.
  explicit name_text(const char* field) {
    char tmp[NAME_LEN];
    std::memcpy(tmp, field, NAME_LEN);
    tmp[NAME_LEN - 1] = '\0';
    cp932_copy(s, NAME_LEN, tmp);
  }
};

// Turns a raw ability value into its rank letter by way of ability_rank.
const char* letter(int32_t value) { return rank_letter(ability_rank(value)); }

// NaN and infinity become 0 instead of being cast, since converting them to an integer is
// undefined; finite values are truncated, so 935.7 gives 935.
int64_t whole_seconds(double t) { return std::isfinite(t) ? static_cast<int64_t>(t) : 0; }

// Text longer than the 511 characters the buffer holds is cut before it is stored with the given
// tag and date; the format attribute lets the compiler check the arguments against the format.
__attribute__((format(printf, 5, 6))) void line_fmt(nenpyou_line& line, int32_t tag, int32_t month, int32_t day,
                                                    const char* format, ...) {
  char text[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  nenpyou_line_set(line, tag, month, day, text);
}

name_text univ_name(int u) { return name_text(univ_name_field(u)); }
name_text koukou_name(int k) { return name_text(koukou_name_field(k)); }

// The ten trait letters shared by both runner kinds: 登り 下り 単 気 カリ 風 暑 寒 安 回.
template <class Rec>
void trait_letters(const Rec& r, const char* (&out)[10]) {
  // The order of v fixes the order of the letters in both runner kinds' trait lines.
  const int32_t v[10] = {r.uphill, r.downhill, r.solo,     r.temper,    r.charisma,
                         r.wind_res, r.heat_res, r.cold_res, r.stability, r.recovery};
  for (int i = 0; i < 10; ++i) out[i] = letter(v[i]);
}

// Indexed by tokkun_type; the caller only indexes 1 to 10, so the empty slot 0 is never printed.
const char* const kTokkunNames[11] = {"",
                                      "つるつる滑る登り坂",
                                      "人生は下り坂",
                                      "ひとり旅",
                                      "昭和の体罰は逆効果",
                                      "俺って最高！",
                                      "外で決死の台風中継",
                                      "冷房故障中",
                                      "寒中水泳",
                                      "瞑想",
                                      "秘伝液一気飲み"};

}  // namespace

void univ_runner_log_path(int id, char (&path)[64]) { std::snprintf(path, sizeof path, "data/tenki/n_s_univ%d.dat", id); }
void koukou_runner_log_path(int id, char (&path)[64]) {
  std::snprintf(path, sizeof path, "data/tenki/n_s_koukou%d.dat", id);
}

// Builds five lines: a header tagged with the year, three detail lines tagged -1, and a blank one.
// The header shows an injury, or else fatigue, condition and the training, where a tokkun_type of
// 1 to 10 names the special training in place of training_target.
int univ_runner_log_entry(int id, nenpyou_line (&lines)[5]) {
  const senshu_univ_rec& r = senshu_univ_table[id];
  const int32_t mo = game_month, dy = game_day;
  const name_text name = univ_name(r.univ_id);
  const char* school = name.s;
  if (r.injured != 0) {
    line_fmt(lines[0], game_year, mo, dy, "%s大学 %d年生    【怪我あり】", school, r.grade);
  } else {
    int32_t t = tokkun_type[id];
    if (t >= 1 && t <= 10) {
      line_fmt(lines[0], game_year, mo, dy, "%s大学 %d年生  疲労%3d  調子%3d  練習目標 特訓：%s", school, r.grade,
               r.fatigue, r.condition, kTokkunNames[t]);
    } else {
      // Only 1500 and 1565 have their own text; any other value prints ロード23km.
      const char* target = r.training_target == 1500   ? "トラック5千m"
                           : r.training_target == 1565 ? "トラック1万m"
                                                       : "ロード23km";
      line_fmt(lines[0], game_year, mo, dy, "%s大学 %d年生  疲労%3d  調子%3d  練習目標 %s", school, r.grade,
               r.fatigue, r.condition, target);
    }
  }
  const char* tl[10];
  trait_letters(r, tl);
  const char* power = rank_letter(base_power_rank(id));
  // Indexes 0 to 250 are looked up in suited_distance_km; any other index prints err instead of
  // reading the table.
  int32_t index = distance_aptitude_index(r.curve_b);
  if (index >= 0 && index <= 250)
    line_fmt(lines[1], -1, mo, dy, "基本走力%s 適性距離%2dkm 登り%s 下り%s 単%s 気%s カリ%s 風%s 暑%s 寒%s 安%s 回%s",
             power, suited_distance_km[index], tl[0], tl[1], tl[2], tl[3], tl[4], tl[5], tl[6], tl[7], tl[8], tl[9]);
  else
    line_fmt(lines[1], -1, mo, dy, "基本走力%s 適性距離err 登り%s 下り%s 単%s 気%s カリ%s 風%s 暑%s 寒%s 安%s 回%s",
             power, tl[0], tl[1], tl[2], tl[3], tl[4], tl[5], tl[6], tl[7], tl[8], tl[9]);
  // The limit-break count appears only when it is above 0.
  if (r.limit_breaks > 0)
    line_fmt(lines[2], -1, mo, dy, "長距離粘り%s  スパート力%s  限界突破回数%2d回", letter(r.tenacity),
             letter(r.spurt), r.limit_breaks);
  else
    line_fmt(lines[2], -1, mo, dy, "長距離粘り%s  スパート力%s", letter(r.tenacity), letter(r.spurt));
  min_sec a = split_time(r.best_5000), b = split_time(r.best_10000), c = split_time(r.best_half);
  line_fmt(lines[3], -1, mo, dy, "best5千%3lld分%02lld秒  best1万%3lld分%02lld秒  bestハーフ%3lld分%02lld秒",
           static_cast<long long>(a.min), static_cast<long long>(a.sec), static_cast<long long>(b.min),
           static_cast<long long>(b.sec), static_cast<long long>(c.min), static_cast<long long>(c.sec));
  nenpyou_line_set(lines[4], NENPYOU_TAG_BLANK, mo, dy, "");
  return 5;
}

// Four lines tagged like the university entry, but the limit-break count joins the header, and the
// bests pass through whole_seconds, so a non-finite best prints as 0 min 00 s.
int koukou_runner_log_entry(int id, nenpyou_line (&lines)[4]) {
  const senshu_koukou_rec& r = senshu_koukou_table[id];
  const int32_t mo = game_month, dy = game_day;
  const name_text name = koukou_name(r.koukou_id);
  const char* school = name.s;
  if (r.injured != 0)
    line_fmt(lines[0], game_year, mo, dy, "%s高校 %d年生    【怪我あり】", school, r.grade);
  else if (r.limit_breaks > 0)
    line_fmt(lines[0], game_year, mo, dy, "%s高校 %d年生    疲労%3d  調子%3d  限界突破回数%2d回", school, r.grade,
             r.fatigue, r.condition, r.limit_breaks);
  else
    line_fmt(lines[0], game_year, mo, dy, "%s高校 %d年生    疲労%3d  調子%3d", school, r.grade, r.fatigue,
             r.condition);
  const char* tl[10];
  trait_letters(r, tl);
  // School runners print their stored speed and stamina ranks, which train_together_turn refreshes
  // after a growth, where university runners print a base power.
  line_fmt(lines[1], -1, mo, dy, "スピード%s スタミナ%s 登り%s 下り%s 単%s 気%s カリ%s 風%s 暑%s 寒%s 安%s 回%s",
           rank_letter(r.speed_rank), rank_letter(r.stamina_rank), tl[0], tl[1], tl[2], tl[3], tl[4], tl[5], tl[6],
           tl[7], tl[8], tl[9]);
  min_sec a = split_time(whole_seconds(r.best_1500)), b = split_time(whole_seconds(r.best_5000)),
          c = split_time(whole_seconds(r.best_10000));
  line_fmt(lines[2], -1, mo, dy, "best1500%3lld分%02lld秒  best5千%3lld分%02lld秒  best1万%3lld分%02lld秒",
           static_cast<long long>(a.min), static_cast<long long>(a.sec), static_cast<long long>(b.min),
           static_cast<long long>(b.sec), static_cast<long long>(c.min), static_cast<long long>(c.sec));
  nenpyou_line_set(lines[3], NENPYOU_TAG_BLANK, mo, dy, "");
  return 4;
}

// ---- new-entrant lists --------------------------------------------------------

namespace {

// Lines of one chronicle entry being built (a school has 5 first-years, a
// university 10; the coach career both lists).
constexpr int kMaxEntryLines = SENSHU_KOUKOU_COUNT + SENSHU_UNIV_COUNT + 4;
// Holds up to kMaxEntryLines lines and drops any further add without notice; the buffer is reused,
// so count must be set to 0 before each new entry.
struct line_buffer {
  nenpyou_line lines[kMaxEntryLines];
  int count = 0;
  void add(int32_t tag, const char* text) {
    if (count < kMaxEntryLines) nenpyou_line_set(lines[count++], tag, game_month, game_day, text);
  }
  // Writes all collected lines in one append, so a failure counts once per file.
  bool append_to(const char* path) { return season_append(path, lines, sizeof(nenpyou_line) * count); }
};

void koukou_entrant_text(int h, char (&out)[160]) {
  const senshu_koukou_rec& r = senshu_koukou_table[h];
  min_sec t = split_time(whole_seconds(r.entrance_1500));
  std::snprintf(out, sizeof out, "%2lld分%02lld秒　%s", static_cast<long long>(t.min), static_cast<long long>(t.sec),
                name_text(r.name).s);
}

void univ_entrant_text(int u, char (&out)[160]) {
  const senshu_univ_rec& r = senshu_univ_table[u];
  min_sec t = split_time(r.entrance_5000);
  int k = senshu_univ_koukou_era_table[u].koukou_id;
  // A school id outside the table prints 出身高校不明 in place of the school name.
  if (k >= 0 && k < KOUKOU_COUNT)
    std::snprintf(out, sizeof out, "%2lld分%02lld秒　%s %s", static_cast<long long>(t.min),
                  static_cast<long long>(t.sec), name_text(r.name).s, name_text(koukou_table[k].name).s);
  else
    std::snprintf(out, sizeof out, "%2lld分%02lld秒　%s 出身高校不明", static_cast<long long>(t.min),
                  static_cast<long long>(t.sec), name_text(r.name).s);
}

// First-years of each school / university in entrance order, as chains
// through the runner ids (-1 ends a chain).
int32_t koukou_first_head[KOUKOU_COUNT], koukou_first_tail[KOUKOU_COUNT];
// Heads and tails are indexed by team, next by runner id.
int32_t koukou_first_next[SENSHU_KOUKOU_COUNT];
int32_t univ_first_head[UNIV_COUNT], univ_first_tail[UNIV_COUNT];
int32_t univ_first_next[SENSHU_UNIV_COUNT];

// Only heads need resetting before a build: next is written for each id as it is added, and tail
// is read only once that team's head has been set in the same build.
void chain_add(int32_t* head, int32_t* tail, int32_t* next, int team, int32_t id) {
  next[id] = -1;
  if (head[team] < 0)
    head[team] = id;
  else
    next[tail[team]] = id;
  tail[team] = id;
}

void add_koukou_entrants(line_buffer& buf, int s, char (&text)[160]) {
  // Walks the chain from its head until -1, so entrants come out in the order they were added.
  for (int32_t h = koukou_first_head[s]; h >= 0; h = koukou_first_next[h]) {
    koukou_entrant_text(h, text);
    buf.add(NENPYOU_TAG_CONTINUATION, text);
  }
}
void add_univ_entrants(line_buffer& buf, int u, char (&text)[160]) {
  for (int32_t id = univ_first_head[u]; id >= 0; id = univ_first_next[id]) {
    univ_entrant_text(id, text);
    buf.add(NENPYOU_TAG_CONTINUATION, text);
  }
}

}  // namespace

// Sorts all university and school runners by key, first-years by entrance time and the rest by
// NO_RACE_TIME_F, then builds each team's first-year chain in that order. It writes the coach
// career entry, then one entry per school and per university. Returns false only when the message
// pump reports -1, after setting the quit mode; failed appends are left to the failure report.
bool new_entrant_lists() {
  for (int u = 0; u < SENSHU_UNIV_COUNT; ++u) {
    const senshu_univ_rec& r = senshu_univ_table[u];
    univ_sort_ids[u] = u;
    univ_sort_keys[u] = r.grade == 1 ? static_cast<double>(r.entrance_5000) : NO_RACE_TIME_F;
  }
  static double key_by_id[SENSHU_KOUKOU_COUNT];
  {
    // univ_sort_keys is indexed by runner id here but is rewritten in sorted order below, so the
    // sort reads this copy; static storage lets the captureless lambda reach it.
    static double ukeys[SENSHU_UNIV_COUNT];
    std::memcpy(ukeys, univ_sort_keys, sizeof ukeys);
    // stable_sort keeps runners with equal keys in id order.
    std::stable_sort(univ_sort_ids, univ_sort_ids + SENSHU_UNIV_COUNT,
                     [](int32_t x, int32_t y) { return ukeys[x] < ukeys[y]; });
    // Afterwards univ_sort_keys[k] is the key of univ_sort_ids[k]; the school pass below ends the
    // same way through key_by_id.
    for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) univ_sort_keys[k] = ukeys[univ_sort_ids[k]];
  }
  for (int h = 0; h < SENSHU_KOUKOU_COUNT; ++h) {
    const senshu_koukou_rec& r = senshu_koukou_table[h];
    koukou_sort_ids[h] = h;
    key_by_id[h] = r.grade == 1 ? r.entrance_1500 : NO_RACE_TIME_F;
  }
  std::stable_sort(koukou_sort_ids, koukou_sort_ids + SENSHU_KOUKOU_COUNT,
                   [](int32_t x, int32_t y) { return key_by_id[x] < key_by_id[y]; });
  for (int k = 0; k < SENSHU_KOUKOU_COUNT; ++k) koukou_sort_keys[k] = key_by_id[koukou_sort_ids[k]];

  std::fill(koukou_first_head, koukou_first_head + KOUKOU_COUNT, -1);
  std::fill(univ_first_head, univ_first_head + UNIV_COUNT, -1);
  // Walking ids in sorted order and appending at the tail leaves each chain in ascending key
  // order.
  for (int k = 0; k < SENSHU_KOUKOU_COUNT; ++k) {
    int h = koukou_sort_ids[k];
    const senshu_koukou_rec& r = senshu_koukou_table[h];
    // Only first-years with a valid school id join, so the sorted place of any other runner has no
    // effect here.
    if (r.grade != 1 || r.koukou_id < 0 || r.koukou_id >= KOUKOU_COUNT) continue;
    chain_add(koukou_first_head, koukou_first_tail, koukou_first_next, r.koukou_id, h);
  }
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) {
    int u = univ_sort_ids[k];
    const senshu_univ_rec& r = senshu_univ_table[u];
    if (r.grade != 1 || r.univ_id < 0 || r.univ_id >= UNIV_COUNT) continue;
    chain_add(univ_first_head, univ_first_tail, univ_first_next, r.univ_id, u);
  }

  char text[160];
  static line_buffer buf;
  // The coach career.
  buf.count = 0;
  // The header is written even when player_koukou is out of range; the entrant lines are then left
  // out.
  std::snprintf(text, sizeof text, "%s高校新入生1500m持ちタイム", koukou_name(player_koukou).s);
  buf.add(game_year, text);
  if (player_koukou >= 0 && player_koukou < KOUKOU_COUNT) add_koukou_entrants(buf, player_koukou, text);
  std::snprintf(text, sizeof text, "%s大学新入生5000m持ちタイム", univ_name(player_univ).s);
  buf.add(NENPYOU_TAG_CONTINUATION, text);
  if (player_univ >= 0 && player_univ < UNIV_COUNT) add_univ_entrants(buf, player_univ, text);
  buf.add(NENPYOU_TAG_BLANK, "");
  buf.append_to("data/kantokukeireki.dat");

  char path[64];
  // Every school and every university gets an entry, which holds only its header and blank line
  // when it has no first-years; messages are pumped after each file.
  for (int s = 0; s < KOUKOU_COUNT; ++s) {
    buf.count = 0;
    std::snprintf(text, sizeof text, "%s高校新入生1500m持ちタイム", koukou_name(s).s);
    buf.add(game_year, text);
    add_koukou_entrants(buf, s, text);
    buf.add(NENPYOU_TAG_BLANK, "");
    std::snprintf(path, sizeof path, "data/kako/nenpyou_koukou%d.dat", s);
    buf.append_to(path);
    if (pump_messages() == -1) {
      game_mode = MODE_QUIT;
      return false;
    }
  }
  for (int u = 0; u < UNIV_COUNT; ++u) {
    buf.count = 0;
    std::snprintf(text, sizeof text, "%s大学新入生5000m持ちタイム", univ_name(u).s);
    buf.add(game_year, text);
    add_univ_entrants(buf, u, text);
    buf.add(NENPYOU_TAG_BLANK, "");
    std::snprintf(path, sizeof path, "data/kako/nenpyou_univ%d.dat", u);
    buf.append_to(path);
    if (pump_messages() == -1) {
      game_mode = MODE_QUIT;
      return false;
    }
  }
  return true;
}
