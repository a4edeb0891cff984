// The ranking sections of the news page: the new entrants of 5 April and the
// trait rankings ("関係者に聞いてわかった") of 25 January to 15 March.
#include <algorithm>
#include <cstdint>

#include "frame/input.h"
#include "frame/school_cells.h"
#include "kit/kit.h"
#include "screens/hub_extras.h"
#include "screens/runner_screen_internal.h"
#include "world/world_tables.h"

using runner_screen_detail::field_text;
using runner_screen_detail::text_of;

namespace {


// Stable ascending order of ids 0..n-1 by key (ties: lower id first).
void sort_ids_by_key(int32_t* ids, const double* keys, int n) {
  // Ids are reset to 0..n-1 before sorting, so earlier contents of ids do not matter. Equal keys
  // keep ascending id order.
  for (int i = 0; i < n; ++i) ids[i] = i;
  std::stable_sort(ids, ids + n, [keys](int32_t a, int32_t b) { return keys[a] < keys[b]; });
}

field_text<NAME_LEN> univ_name(int32_t u) { return text_of(univ_name_field(u)); }
field_text<NAME_LEN> koukou_name(int32_t k) { return text_of(koukou_name_field(k)); }

// The former high school of a university runner, or nullptr when none is recorded.
const koukou_rec* former_school(int32_t id) {
  // koukou_id is range-checked, so a negative or too-large id counts as no recorded school.
  const int32_t k = senshu_univ_koukou_era_table[id].koukou_id;
  return (k >= 0 && k < KOUKOU_COUNT) ? &koukou_table[k] : nullptr;
}

// The new entrants in ranking order: university runners by entrance_5000,
// high-school runners by entrance_1500; everybody else behind them.
void sort_new_entrants() {
  // Fills the shared univ_sort_* and koukou_sort_* arrays. news_trait_order also writes
  // univ_sort_*, so the order holds only until the next of these calls.
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    const senshu_univ_rec& r = senshu_univ_table[id];
    univ_sort_keys[id] = r.grade == 1 ? static_cast<double>(r.entrance_5000) : NO_RACE_TIME_F;
  }
  sort_ids_by_key(univ_sort_ids, univ_sort_keys, SENSHU_UNIV_COUNT);
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    koukou_sort_keys[id] = r.grade == 1 ? r.entrance_1500 : NO_RACE_TIME_F;
  }
  sort_ids_by_key(koukou_sort_ids, koukou_sort_keys, SENSHU_KOUKOU_COUNT);
}

// Takes fractional seconds. For example, 245.7 gives m = 4 and 245 - 240 = 5, printed as " 4分05秒".
void koukou_time(int x, int y, double t) {
  const int m = static_cast<int>(t / 60.0);
  put_text_fmt(x, y, color_text(), font16, "%2d分%02d秒", m, static_cast<int>(t) - 60 * m);
}

// Whole seconds. For example, 875 gives "14分35秒".
void univ_time(int x, int y, int32_t t) { put_text_fmt(x, y, color_text(), font16, "%2d分%02d秒", t / 60, t % 60); }

// The university top ten go in the right column (x 480 and up), the high-school top ten in the
// left. Each list stops at the first runner who is not a first-year, since sorting put all
// first-years ahead.
void entrants_page0() {
  const int grey = color_text();
  put_text(600, 60, "大学新入生5000ｍランキング", grey, font16);
  // Only new entrants rank: with fewer than ten the list is shorter.
  for (int k = 0; k < 10 && k < SENSHU_UNIV_COUNT; ++k) {
    const int32_t id = univ_sort_ids[k];
    const senshu_univ_rec& r = senshu_univ_table[id];
    if (r.grade != 1) break;
    const int y = 100 + 24 * k;
    put_text_fmt(480, y, grey, font16, "%2d位", k + 1);
    univ_time(530, y, r.entrance_5000);
    put_text(630, y, text_of(r.name).s, grey, font16);
    const field_text<NAME_LEN> un = univ_name(r.univ_id);
    if (const koukou_rec* s = former_school(id))
      put_text_fmt(780, y, grey, font16, "%s→%s", text_of(s->name).s, un.s);
    else
      put_text_fmt(780, y, grey, font16, "出身高校不明→%s", un.s);
  }
  // A 1 px vertical rule at x 464 separating the two columns.
  paint_rect(464, 60, 465, 330, color_dim(), 1);
  put_text(50, 60, "高校新入生1500ｍランキング", grey, font16);
  for (int k = 0; k < 10; ++k) {
    const int32_t id = koukou_sort_ids[k];
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    if (r.grade != 1) break;
    const int y = 100 + 24 * k;
    put_text_fmt(10, y, grey, font16, "%2d位", k + 1);
    koukou_time(60, y, r.entrance_1500);
    put_text(160, y, text_of(r.name).s, grey, font16);
    put_text(310, y, koukou_name(r.koukou_id).s, grey, font16);
  }
}

// Lists every new entrant of the player's university and school in ranking order, without place
// numbers. row counts only the drawn entries, so there are no gaps.
void entrants_page1() {
  const int grey = color_text();
  put_text_fmt(600, 60, grey, font16, "%s大学新入生", univ_name(player_univ).s);
  int row = 0;
  for (int k = 0; k < SENSHU_UNIV_COUNT; ++k) {
    const int32_t id = univ_sort_ids[k];
    const senshu_univ_rec& r = senshu_univ_table[id];
    // Sorting put every grade-1 runner first, so the first other grade ends the entrants.
    if (r.grade != 1) break;  // the rest are not new entrants
    if (r.univ_id != player_univ) continue;
    const int y = 100 + 24 * row++;
    univ_time(530, y, r.entrance_5000);
    put_text(630, y, text_of(r.name).s, grey, font16);
    if (const koukou_rec* s = former_school(id)) put_text(780, y, text_of(s->name).s, grey, font16);
    else put_text(780, y, "出身高校不明", grey, font16);
  }
  paint_rect(464, 60, 465, 330, color_dim(), 1);
  put_text_fmt(50, 60, grey, font16, "%s高校新入生", koukou_name(player_koukou).s);
  row = 0;
  for (int k = 0; k < SENSHU_KOUKOU_COUNT; ++k) {
    const int32_t id = koukou_sort_ids[k];
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    if (r.grade != 1) break;
    if (r.koukou_id != player_koukou) continue;
    const int y = 100 + 24 * row++;
    koukou_time(60, y, r.entrance_1500);
    put_text(160, y, text_of(r.name).s, grey, font16);
  }
}

// highest_first decides the sort direction. line_count says how many of lines are drawn as the
// explanation.
struct trait_desc {
  bool highest_first;
  int line_count;
  const char* lines[4];
};

// Indexed directly by trait value. The entries follow the dates in news_trait_rankings: temper,
// charisma, wind, heat, cold, solo.
const trait_desc kTraits[6] = {
    {true,
     4,
     {"関係者に聞いてわかった3年生以下ランキングが始まります。初回は気の強い選手たちです。",
      "集団走のペースが遅く感じた場合抜け出そうとしたり、逆にペースが速くても何とか踏みとどまったり、",
      "目標順位を下回った位置で走っていると無理に前半から飛ばそうとしたりします。",
      "集団走の場面ではプラスに働きますが、目標を下回った位置での単独走ではマイナスに働きます。"}},
    {true,
     3,
     {"関係者に聞いてわかった3年生以下ランキング今回はカリスマ性を備えた選手たちです。",
      "集団走の場合、どういったペースになるのかを決める重要な要素のようです。",
      "どうやらカリスマ性が高い選手のペースで集団は走ってしまうようです。", nullptr}},
    {false,
     3,
     {"関係者に聞いてわかった3年生以下ランキング今回は風が苦手な選手たちです。",
      "この世界では風はすべて向かい風になってしまうようです。", "風が強いと本来の力を発揮できない選手たちです。",
      nullptr}},
    {false,
     3,
     {"関係者に聞いてわかった3年生以下ランキング今回は暑さに弱い選手たちです。",
      "気温が小暑以上で関係する能力のようです。", "気温が高いとへろへろになってしまう選手たちです。", nullptr}},
    {false,
     3,
     {"関係者に聞いてわかった3年生以下ランキング今回は寒がりな選手たちです。",
      "気温が極寒で標高700m以上の環境でのみ影響する能力のようです。", "正月駅伝の山に少し関係しそうな能力です。",
      nullptr}},
    {true,
     3,
     {"関係者に聞いてわかった3年生以下ランキング最終回は単独走でも押していけるロード適性です。",
      "駅伝や学生ハーフ、正月駅伝予選会で関係する能力のようです。(トラック競技や市民ハーフ、登り下り5000mでは関係ありません)",
      "集団走の時には関係ありませんが、集団から離れたとき個人の力で本来の力を発揮できるかどうかはこれにかかっています。",
      nullptr}},
};

// Any value that is not one of the first five traits reads solo. Callers pass only values that
// trait_ok accepts.
int32_t trait_value(const senshu_univ_rec& r, int32_t trait) {
  switch (trait) {
    case NEWS_TRAIT_TEMPER: return r.temper;
    case NEWS_TRAIT_CHARISMA: return r.charisma;
    case NEWS_TRAIT_WIND: return r.wind_res;
    case NEWS_TRAIT_HEAT: return r.heat_res;
    case NEWS_TRAIT_COLD: return r.cold_res;
    default: return r.solo;
  }
}

bool trait_ok(int32_t trait) { return trait >= NEWS_TRAIT_TEMPER && trait <= NEWS_TRAIT_SOLO; }

}  // namespace

// Sorts again on every draw, so the order always reflects the current tables. It always returns
// true.
bool news_new_entrant_rankings() {
  sort_new_entrants();
  if (game_flags[GF_RESULT_PAGE2] == 1) entrants_page1();
  else entrants_page0();
  put_text(400, 600, "今年も楽しみな新入生が入ってきました。", color_text(), font16);
  put_text(100, 650, "↑↓で全体表示とあなたの学校の結果表示を切替", color_text(), font16);
  return true;
}

// Returns 0 without sorting for an unknown trait. Otherwise it returns the number of runners in
// years 1..3.
int news_trait_order(int32_t trait) {
  if (!trait_ok(trait)) return 0;
  const bool highest = kTraits[trait].highest_first;
  // Keys ascending; the highest-first traits rank on the negated value. Runners
  // outside years 1..3 (the 4th-years and free places) sort behind everybody.
  int count = 0;
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    const senshu_univ_rec& r = senshu_univ_table[id];
    const bool ranked = r.grade >= 1 && r.grade <= 3;
    const double v = trait_value(r, trait);
    // For example, on a highest-first trait, values 9 and 7 become keys -9 and -7, so the 9 ranks
    // first. Unranked runners get key 1e9.
    univ_sort_keys[id] = ranked ? (highest ? -v : v) : 1e9;
    if (ranked) ++count;
  }
  sort_ids_by_key(univ_sort_ids, univ_sort_keys, SENSHU_UNIV_COUNT);
  return count;
}

// Shows at most ten rows and never more than the ranked count. The trait's explanation lines go at
// the top left, 20 px apart.
void news_trait_ranking(int32_t trait) {
  if (!trait_ok(trait)) return;
  const int n = news_trait_order(trait);
  for (int k = 0; k < 10 && k < n; ++k) {
    const senshu_univ_rec& r = senshu_univ_table[univ_sort_ids[k]];
    put_text_fmt(400, 150 + 24 * k, color_text(), font16, "%2d位 %s(%d) %s", k + 1, text_of(r.name).s, r.grade,
                 univ_name(r.univ_id).s);
  }
  const trait_desc& d = kTraits[trait];
  for (int i = 0; i < d.line_count; ++i) put_text(2, 60 + 20 * i, d.lines[i], color_text(), font16);
}

// The six trait dates run from 25 January to 15 March. Any other date draws nothing. It always
// returns true.
bool news_trait_rankings() {
  const int32_t m = game_month, d = game_day;
  int32_t trait = -1;
  if (m == 1 && d == 25) trait = NEWS_TRAIT_TEMPER;
  else if (m == 2 && d == 5) trait = NEWS_TRAIT_CHARISMA;
  else if (m == 2 && d == 15) trait = NEWS_TRAIT_WIND;
  else if (m == 2 && d == 25) trait = NEWS_TRAIT_HEAT;
  else if (m == 3 && d == 5) trait = NEWS_TRAIT_COLD;
  else if (m == 3 && d == 15) trait = NEWS_TRAIT_SOLO;
  if (trait >= 0) news_trait_ranking(trait);
  return true;
}
