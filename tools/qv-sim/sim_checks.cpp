/*
 * Validates a simulated world and its game folder, each check returning one formatted line for the
 * first broken rule or an empty string when all hold, so callers only test for emptiness.
 * sim_check_world walks the calendar, team tables, the high-school qualifier and meet results, the
 * league and qualifier flags, then the runner tables with team sizes. sim_check_files judges the
 * sizes of a listed folder by path, and sim_check_world_and_files runs the world check first and
 * the files only if it passed. sim_check_koukou_bests keeps its state in the caller's vector,
 * comparing each call with the previous one and then overwriting it.
 */
#include "sim_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "kit/cp932.h"
#include "season/turn.h"
#include "season/turn_logs.h"
#include "univ_ekiden/relay.h"
#include "univ_meets/meets.h"
#include "world/game_state.h"
#include "world/records.h"
#include "world/save_load.h"
#include "world/time_model.h"
#include "world/world_tables.h"

namespace {

// vsnprintf truncates at the 512-byte buffer, so a returned line is at most 511 characters however
// long the arguments are.
std::string fail(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  return line;
}


// Hex-dumps a fixed-width name field, stopping at the first zero byte or after `bytes` bytes, so a
// field with no terminator is still read within bounds. Bytes 0x41 0x42 0x00 give "4142"; a field
// starting with zero gives "(empty)".
std::string printable(const char* field, size_t bytes) {
  std::string out;
  for (size_t i = 0; i < bytes && field[i]; ++i) {
    char hex[8];
    // The unsigned char cast keeps bytes above 0x7f from being sign-extended, which would print as
    // "ffffff82" instead of "82".
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(field[i]));
    out += hex;
  }
  return out.empty() ? "(empty)" : out;
}

// A time in seconds: a finite number, not negative.
bool time_ok(double t) { return std::isfinite(t) && t >= 0; }

// Record sizes the file checks divide by; the static_asserts stop the build if a struct layout
// changes, rather than letting every file check fail at run time.
constexpr size_t LINE = sizeof(nenpyou_line);
// One graduate record is a university runner record, a high-school runner record and one int32_t
// laid end to end.
constexpr size_t R_DAT_RECORD = sizeof(senshu_univ_rec) + sizeof(senshu_koukou_rec) + sizeof(int32_t);
static_assert(LINE == 113);
static_assert(R_DAT_RECORD == 72540);

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool ends_with(const std::string& s, const char* suffix) {
  // The size guard keeps the compare offset from underflowing when the suffix is longer than the
  // string.
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Files made of 113-byte chronicle lines.
bool is_line_file(const std::string& p) {
  // Matched first by exact path, then by folder prefix plus the .dat suffix; any other file is not
  // judged as lines.
  if (p == "data/kantokukeireki.dat" || p == "data/henkourireki.dat") return true;
  if (ends_with(p, ".dat") && (starts_with(p, "data/tenki/n_s_univ") || starts_with(p, "data/tenki/n_s_koukou")))
    return true;
  return starts_with(p, "data/kako/nenpyou_") && ends_with(p, ".dat");
}

// Checks one university runner in a fixed order and returns at the first failure: ranges of grade
// and ids, name encoding, curve coefficients, modelled times, stored times, histories, stage rows
// and the two ratings. Running ids must lie below next_tsuusan_id; their uniqueness is checked by
// the caller.
std::string check_univ_runner(int id) {
  const senshu_univ_rec& r = senshu_univ_table[id];
  if (r.grade < 1 || r.grade > 4) return fail("university runner %d: grade %d outside 1..4", id, r.grade);
  if (r.univ_id < 0 || r.univ_id >= UNIV_COUNT)
    return fail("university runner %d: university id %d outside 0..%d", id, r.univ_id, UNIV_COUNT - 1);
  if (r.tsuusan_id < 0 || r.tsuusan_id >= next_tsuusan_id)
    return fail("university runner %d: running id %d outside 0..%d", id, r.tsuusan_id, next_tsuusan_id - 1);
  if (!cp932_name_ok(r.name, NAME_LEN))
    return fail("university runner %d: name is not valid CP932 text (%s)", id, printable(r.name, NAME_LEN).c_str());
  // Tested before univ_theory_time so a NaN coefficient is reported as such, not as a bad modelled
  // time.
  if (!std::isfinite(r.curve_a) || !std::isfinite(r.curve_b))
    return fail("university runner %d: time curve not finite (a %g, b %g)", id, r.curve_a, r.curve_b);
  static const double distances[] = {1500, 5000, 10000, 21097.5, 42195};
  for (double d : distances) {
    double t = univ_theory_time(id, d);
    // The negated form also rejects NaN, which a plain `t <= 0` test would let through.
    if (!(std::isfinite(t) && t > 0)) return fail("university runner %d: time over %g m is %g", id, d, t);
  }
  // Stored theoretical and best times are integers and must be strictly positive, whereas time_ok
  // below accepts zero in the histories.
  for (int k = 0; k < 5; ++k)
    if (r.theory_times[k] <= 0)
      return fail("university runner %d: theoretical time %d is %d", id, k, r.theory_times[k]);
  const int32_t bests[] = {r.best_5000, r.best_10000, r.best_half, r.latest_5000, r.latest_10000, r.latest_half};
  for (int k = 0; k < 6; ++k)
    if (bests[k] <= 0) return fail("university runner %d: best/latest time %d is %d", id, k, bests[k]);
  // History arrays are indexed by year in school 0..3; the messages print g + 1 so they read as
  // the grade.
  for (int kind = 0; kind < URACE_KINDS; ++kind)
    for (int g = 0; g < 4; ++g)
      if (!time_ok(r.race_history[kind].time[g]))
        return fail("university runner %d: race %d time of year %d is %g", id, kind, g + 1,
                    r.race_history[kind].time[g]);
  // The same finite, non-negative rule for the three league kinds, year by year.
  for (int kind = 0; kind < 3; ++kind)
    for (int g = 0; g < 4; ++g)
      if (!time_ok(r.taikousen[kind].taikousen_time[g]))
        return fail("university runner %d: league time %d of year %d is %g", id, kind, g + 1,
                    r.taikousen[kind].taikousen_time[g]);
  // Every stage row of every year is judged, including rows that are zero.
  for (int g = 0; g < 4; ++g)
    for (int row = 0; row < MAX_ROWS; ++row)
      if (!time_ok(r.stage_times[g][row]))
        return fail("university runner %d: stage row %d of year %d is %g", id, row, g + 1, r.stage_times[g][row]);
  if (r.tenacity < 1 || r.tenacity > 99 || r.spurt < 1 || r.spurt > 99)
    return fail("university runner %d: tenacity %d / spurt %d outside 1..99", id, r.tenacity, r.spurt);
  return "";
}

// Same pattern as the university check, with grades 1..3, three modelled distances and
// double-valued bests, so the bests are tested for being finite as well as positive.
std::string check_koukou_runner(int id) {
  const senshu_koukou_rec& r = senshu_koukou_table[id];
  if (r.grade < 1 || r.grade > 3) return fail("high-school runner %d: grade %d outside 1..3", id, r.grade);
  if (r.koukou_id < 0 || r.koukou_id >= KOUKOU_COUNT)
    return fail("high-school runner %d: school id %d outside 0..%d", id, r.koukou_id, KOUKOU_COUNT - 1);
  if (!cp932_name_ok(r.name, NAME_LEN))
    return fail("high-school runner %d: name is not valid CP932 text (%s)", id, printable(r.name, NAME_LEN).c_str());
  if (!std::isfinite(r.curve_a) || !std::isfinite(r.curve_b))
    return fail("high-school runner %d: time curve not finite (a %g, b %g)", id, r.curve_a, r.curve_b);
  static const double distances[] = {1500, 5000, 10000};
  for (double d : distances) {
    double t = koukou_model_time(id, d);
    if (!(std::isfinite(t) && t > 0)) return fail("high-school runner %d: time over %g m is %g", id, d, t);
  }
  const double bests[] = {r.entrance_1500, r.best_1500, r.best_5000, r.best_10000};
  for (int k = 0; k < 4; ++k)
    if (!(std::isfinite(bests[k]) && bests[k] > 0))
      return fail("high-school runner %d: best time %d is %g", id, k, bests[k]);
  for (int relay = 0; relay < KRELAY_KINDS; ++relay) {
    // koukou_history takes a non-const reference, so the const_cast is needed to call it through
    // this const view.
    koukou_relay_history h = koukou_history(const_cast<senshu_koukou_rec&>(r), relay);
    for (int g = 0; g < 3; ++g)
      if (!time_ok(h.time[g]))
        return fail("high-school runner %d: relay %d time of year %d is %g", id, relay, g + 1, h.time[g]);
  }
  for (int g = 0; g < 3; ++g)
    if (!time_ok(r.zentai_5000_time[g]) || !time_ok(r.zentai_1500_time[g]))
      return fail("high-school runner %d: meet time of year %d is %g / %g", id, g + 1, r.zentai_5000_time[g],
                  r.zentai_1500_time[g]);
  for (int g = 0; g < 3; ++g)
    for (int row = 0; row < MAX_ROWS; ++row)
      if (!time_ok(r.stage_times[g][row]))
        return fail("high-school runner %d: stage row %d of year %d is %g", id, row, g + 1, r.stage_times[g][row]);
  return "";
}

// Serves both team kinds because it touches only race_place_history; `kinds` sets how many race
// kinds are scanned and every edition's total must pass time_ok.
template <typename Team>
std::string check_history(const char* what, int id, const Team& t, int kinds) {
  for (int kind = 0; kind < kinds; ++kind)
    for (int e = 0; e < HISTORY_EDITIONS; ++e)
      if (!time_ok(t.race_place_history[kind].total[e]))
        return fail("%s %d: race %d total of edition %d is %g", what, id, kind, e, t.race_place_history[kind].total[e]);
  return "";
}

// The last prefectural qualifiers: in every prefecture that ran, the places
// are a permutation ordered by total, every total finite and positive, the
// winner goes to the national meet and the first six to the regional meet.
// A qualifier that could not run this year (a damaged course, say) sends
// nobody on: a prefecture none of whose schools holds either flag skipped
// its meet, and the places its schools hold are an earlier year's.
std::string check_koukou_qualifiers() {
  // Static arrays sized by prefecture count, reset at each call; by_place is reset to -1 below
  // instead, since 0 is a valid school index.
  static int32_t count[TODOUFUKEN_COUNT], six[TODOUFUKEN_COUNT], ran[TODOUFUKEN_COUNT], flagged[TODOUFUKEN_COUNT];
  static int32_t by_place[TODOUFUKEN_COUNT][RACE_KOUKOU_SLOTS];
  std::memset(count, 0, sizeof count);
  std::memset(six, 0, sizeof six);
  std::memset(ran, 0, sizeof ran);
  std::memset(flagged, 0, sizeof flagged);
  // First pass: schools per prefecture and how many of them hold either flag, which decides
  // whether the prefecture ran.
  for (int k = 0; k < KOUKOU_COUNT; ++k) {
    const koukou_rec& t = koukou_table[k];
    ++count[t.todoufuken_id];
    flagged[t.todoufuken_id] += t.in_ekidenkoukou == 1 || t.in_tikutaikai == 1;
  }
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p)
    for (int i = 0; i < RACE_KOUKOU_SLOTS; ++i) by_place[p][i] = -1;
  for (int k = 0; k < KOUKOU_COUNT; ++k) {
    const koukou_rec& t = koukou_table[k];
    const int p = t.todoufuken_id;
    const int32_t place = t.race_place_history[KRELAY_YOSENKOUKOU].place[0];
    // Only the latest edition (index 0) is judged; a school with no place, or in a prefecture
    // where no school is flagged, is skipped.
    if (place == NOT_RUN || flagged[p] == 0) continue;
    const double total = t.race_place_history[KRELAY_YOSENKOUKOU].total[0];
    // A place must be below both the prefecture's school count and the slot table size; by_place
    // catches a second school claiming the same place.
    if (place < 0 || place >= count[p] || place >= RACE_KOUKOU_SLOTS || by_place[p][place] >= 0)
      return fail("prefectural qualifier %d: place %d of school %d is out of range or taken twice", p, place, k);
    if (!std::isfinite(total) || total <= 0) return fail("prefectural qualifier %d: school %d total %g", p, k, total);
    by_place[p][place] = k;
    ++ran[p];
    if (place == 0 && t.in_ekidenkoukou != 1) return fail("prefectural qualifier %d: winner %d not qualified", p, k);
    // The regional flag must match the place exactly: places 0..5 need it set, place 6 onward need
    // it clear. Place 5 with in_tikutaikai 0 fails, as does place 6 with it set.
    if ((place < 6) != (t.in_tikutaikai == 1))
      return fail("prefectural qualifier %d: school %d in place %d has the regional flag %d", p, k, place + 1,
                  t.in_tikutaikai);
    six[p] += t.in_tikutaikai;
  }
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p) {
    if (ran[p] == 0) continue;
    // Once any school of a prefecture placed, all of them must have; a partly placed field fails.
    if (ran[p] != count[p]) return fail("prefectural qualifier %d: %d of %d schools placed", p, ran[p], count[p]);
    // The expected regional count is capped by the school count: a prefecture of four schools
    // sends all four.
    if (six[p] != std::min(6, count[p])) return fail("prefectural qualifier %d: %d regional qualifiers", p, six[p]);
    // Walks consecutive places; equal totals pass, only a larger total ahead of a smaller one
    // fails.
    for (int i = 1; i < ran[p]; ++i) {
      const double a = koukou_table[by_place[p][i - 1]].race_place_history[KRELAY_YOSENKOUKOU].total[0];
      const double b = koukou_table[by_place[p][i]].race_place_history[KRELAY_YOSENKOUKOU].total[0];
      if (a > b) return fail("prefectural qualifier %d: place %d is ahead of a faster total", p, i);
    }
  }
  return "";
}

// The national and spring meets and the all-time top tens, as they hold at
// any date. The national flag and the regional flag are the season's under
// way: the prefectural qualifiers set them, the regional meets add one
// representative a region to the national field; the national places are
// those of the last national meet, whose field the flags named only until
// the next qualifiers. So every school with the national flag won its
// prefecture's last qualifier or is a representative from the regional
// field; a region has at most one representative; the national places are
// distinct and in range, ordered by total, and the targets are drawn from
// them (the first two aim at the win, a place from 8th on at none, 3rd to
// 7th at a place ahead). The spring field is the 150 flagged schools, every
// one placed once the meet ran; every top ten fastest first.
std::string check_koukou_meets() {
  // One national slot per prefecture plus one per region, the prefecture winners and the regional
  // representatives.
  constexpr int kNationalSlots = TODOUFUKEN_COUNT + TIKU_COUNT;
  static int32_t reps_of[TIKU_COUNT], by_place[kNationalSlots];
  std::memset(reps_of, 0, sizeof reps_of);
  for (int32_t& k : by_place) k = -1;
  int spring = 0, spring_placed = 0;
  for (int k = 0; k < KOUKOU_COUNT; ++k) {
    const koukou_rec& t = koukou_table[k];
    const int32_t region = todoufuken_table[t.todoufuken_id].tiku_id;
    if (region < 0 || region >= TIKU_COUNT)
      return fail("prefecture %d: region id %d out of range", t.todoufuken_id, region);
    // A winner is a school in place 0 of the latest prefectural qualifier, without the
    // flagged-prefecture filter check_koukou_qualifiers applies.
    const bool winner = t.race_place_history[KRELAY_YOSENKOUKOU].place[0] == 0;
    if (t.in_ekidenkoukou == 1 && !winner && !(t.tiku_representative == 1 && t.in_tikutaikai == 1))
      return fail("high school %d: national flag without a qualifier win or a regional representation", k);
    // The && short-circuits, so only representatives are counted; a second one in the same region
    // fails.
    if (t.tiku_representative == 1 && ++reps_of[region] > 1)
      return fail("region %d: a second regional representative, school %d", region, k);
    const int32_t place = t.race_place_history[KRELAY_EKIDENKOUKOU].place[0];
    if (place != NOT_RUN) {
      if (place < 0 || place >= kNationalSlots || by_place[place] >= 0)
        return fail("national meet: place %d of school %d is out of range or taken twice", place + 1, k);
      by_place[place] = k;
      // Places 0 and 1 must target 0, places 7 onward must target 7, places 2..6 any earlier
      // place. Place 4 (5th) accepts targets 0..3 but not 4.
      const bool target_ok = place <= 1 ? t.target_place == 0
                             : place >= 7 ? t.target_place == 7
                                          : t.target_place >= 0 && t.target_place < place;
      if (!target_ok) return fail("national meet: place %d has target %d", place + 1, t.target_place);
    }
    spring += t.in_ekidenima == 1;
    spring_placed += t.race_place_history[KRELAY_EKIDENIMA].place[0] != NOT_RUN;
  }
  // National slots can be empty, so `last` holds the previous filled place; the first filled slot
  // has nothing to compare with.
  for (int i = 0, last = -1; i < kNationalSlots; ++i) {
    if (by_place[i] < 0) continue;
    if (last >= 0 && koukou_table[last].race_place_history[KRELAY_EKIDENKOUKOU].total[0] >
                         koukou_table[by_place[i]].race_place_history[KRELAY_EKIDENKOUKOU].total[0])
      return fail("national meet: place %d is ahead of a faster total", i + 1);
    last = by_place[i];
  }
  if (spring_placed > 0 && (spring != 150 || spring_placed != 150))
    return fail("spring meet: %d flagged, %d placed (150 expected)", spring, spring_placed);
  // Each stage of both stage tables must run fastest first; equal neighbouring times pass.
  for (int m = 0; m < 2; ++m)
    for (int s = 0; s < MAX_STAGES; ++s)
      for (int j = 1; j < 10; ++j)
        if (rekidai_koukou.koukou_stage_top10[m].time[s][j - 1] > rekidai_koukou.koukou_stage_top10[m].time[s][j])
          return fail("all-time stage top ten %d, stage %d: entry %d is slower than entry %d", m, s + 1, j, j + 1);
  for (int track = 0; track < 3; ++track) {
    // The three track tables are fetched by index and checked the same way, ten entries
    // non-decreasing.
    koukou_track_top10 top = rekidai_koukou_track(rekidai_koukou, track);
    for (int j = 1; j < 10; ++j)
      if (top.time[j - 1] > top.time[j]) return fail("all-time track top ten %d: entry %d is slower than entry %d", track, j, j + 1);
  }
  return "";
}

}  // namespace

std::string sim_check_world() {
  // Turns fall on the 5th, 15th and 25th of a month; any other day fails.
  if (game_year < 1 || game_month < 1 || game_month > 12 || (game_day != 5 && game_day != 15 && game_day != 25))
    return fail("calendar: date %d/%d/%d is not a turn date", game_year, game_month, game_day);
  if (player_univ < 0 || player_univ >= UNIV_COUNT) return fail("player university %d out of range", player_univ);
  if (player_koukou < 0 || player_koukou >= KOUKOU_COUNT) return fail("player school %d out of range", player_koukou);

  for (int u = 0; u < UNIV_COUNT; ++u) {
    const univ_rec& t = univ_table[u];
    if (!cp932_name_ok(t.name, NAME_LEN))
      return fail("university %d: name is not valid CP932 text (%s)", u, printable(t.name, NAME_LEN).c_str());
    // Fame is bounded only from above here.
    if (t.meisei > meisei_ceiling) return fail("university %d: fame %d above the ceiling", u, t.meisei);
    std::string e = check_history("university", u, t, UNIV_PLACE_HISTORY_KINDS);
    if (!e.empty()) return e;
  }
  for (int k = 0; k < KOUKOU_COUNT; ++k) {
    const koukou_rec& t = koukou_table[k];
    if (!cp932_name_ok(t.name, NAME_LEN))
      return fail("high school %d: name is not valid CP932 text (%s)", k, printable(t.name, NAME_LEN).c_str());
    if (t.todoufuken_id < 0 || t.todoufuken_id >= TODOUFUKEN_COUNT)
      return fail("high school %d: prefecture id %d out of range", k, t.todoufuken_id);
    if (t.meisei > meisei_ceiling) return fail("high school %d: fame %d above the ceiling", k, t.meisei);
    std::string e = check_history("high school", k, t, KRELAY_KINDS);
    if (!e.empty()) return e;
  }
  {
    std::string e = check_koukou_qualifiers();
    if (e.empty()) e = check_koukou_meets();
    if (!e.empty()) return e;
  }
  for (int p = 0; p < TODOUFUKEN_COUNT; ++p)
    if (!cp932_name_ok(todoufuken_table[p].name, NAME_LEN)) return fail("prefecture %d: name is not valid CP932 text", p);
  for (int t = 0; t < TIKU_COUNT; ++t)
    if (!cp932_name_ok(tiku_table[t].name, NAME_LEN)) return fail("region %d: name is not valid CP932 text", t);

  // the league: four divisions of ten
  if (!league_divisions_valid()) return fail("league: the divisions are not four of ten universities");
  // the November qualifier: its first seven and the universities seeded then
  // (no place) run the November ekiden, nobody else
  // (the same for the New-Year qualifier's first ten); before a game's first
  // qualifier of the kind (nobody has a place) only the new game's seeds run,
  // so the flags are not judged by the places then
  bool qualifier_ran[URACE_KINDS] = {};
  // A qualifier kind counts as run once any university holds a place in it.
  for (int u = 0; u < UNIV_COUNT; ++u)
    for (const int kind : {URACE_YOSEN11, URACE_YOSEN01})
      if (univ_table[u].race_place_history[kind].place[0] != NOT_RUN) qualifier_ran[kind] = true;
  for (int u = 0; u < UNIV_COUNT; ++u) {
    struct qualifier {
      int kind, places;
      int32_t in;
      const char* what;
    } const qs[2] = {{URACE_YOSEN11, 7, univ_table[u].in_ekiden11, "in_ekiden11"},
                     {URACE_YOSEN01, 10, univ_table[u].in_ekiden01, "in_ekiden01"}};
    for (const qualifier& q : qs) {
      if (!qualifier_ran[q.kind]) continue;
      const int32_t place = univ_table[u].race_place_history[q.kind].place[0];
      // A university belongs in the ekiden when it finished inside the qualifying places or has no
      // place (a seed). For the November qualifier place 6 wants 1, place 7 wants 0, NOT_RUN wants
      // 1.
      const int32_t want = (place >= 0 && place < q.places) || place == NOT_RUN ? 1 : 0;
      if (q.in != want) return fail("university %d: %s %d after qualifier place %d", u, q.what, q.in, place);
    }
  }

  // Counts indexed [university][grade]; grade 0 stays unused.
  static int univ_count[UNIV_COUNT][5];
  std::memset(univ_count, 0, sizeof univ_count);
  std::unordered_set<int32_t> running_ids;
  // Reserving twice the runner count keeps the set from rehashing while every runner is inserted.
  running_ids.reserve(SENSHU_UNIV_COUNT * 2);
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    std::string e = check_univ_runner(id);
    if (!e.empty()) return e;
    const senshu_univ_rec& r = senshu_univ_table[id];
    if (!running_ids.insert(r.tsuusan_id).second)
      return fail("university runner %d: running id %d used twice", id, r.tsuusan_id);
    // The indices are in range because check_univ_runner already rejected a bad grade or
    // university id for this runner.
    ++univ_count[r.univ_id][r.grade];
  }
  // Every university needs exactly ten runners in each of years 1..4.
  for (int u = 0; u < UNIV_COUNT; ++u)
    for (int g = 1; g <= 4; ++g)
      if (univ_count[u][g] != 10)
        return fail("team size: university %d has %d runners in year %d (10 expected)", u, univ_count[u][g], g);

  static int koukou_count[KOUKOU_COUNT][4];
  std::memset(koukou_count, 0, sizeof koukou_count);
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    std::string e = check_koukou_runner(id);
    if (!e.empty()) return e;
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    // As above, check_koukou_runner has already bounded grade and school id, and each school needs
    // five runners per year.
    ++koukou_count[r.koukou_id][r.grade];
  }
  for (int k = 0; k < KOUKOU_COUNT; ++k)
    for (int g = 1; g <= 3; ++g)
      if (koukou_count[k][g] != 5)
        return fail("team size: high school %d has %d runners in year %d (5 expected)", k, koukou_count[k][g], g);

  // The high-school-era table is indexed by university runner id; a koukou_id of -1 is accepted
  // and skips the name check.
  for (int id = 0; id < SENSHU_UNIV_COUNT; ++id) {
    const senshu_koukou_rec& era = senshu_univ_koukou_era_table[id];
    if (era.koukou_id < -1 || era.koukou_id >= KOUKOU_COUNT)
      return fail("university runner %d: high-school era school id %d out of range", id, era.koukou_id);
    if (era.koukou_id >= 0 && !cp932_name_ok(era.name, NAME_LEN))
      return fail("university runner %d: high-school era name is not valid CP932 text (%s)", id,
                  printable(era.name, NAME_LEN).c_str());
  }
  return "";
}

std::string sim_check_world_and_files(const std::vector<sim_file>& files, bool expect_save) {
  std::string broken = sim_check_world();
  // The files are checked only when the world passed, so at most one message is returned.
  return broken.empty() ? sim_check_files(files, expect_save) : broken;
}

// Judges each listed file by its path, then with expect_save looks up every save slot by path and
// compares its exact size.
std::string sim_check_files(const std::vector<sim_file>& files, bool expect_save) {
  for (const sim_file& f : files) {
    if (is_line_file(f.path) && f.size % LINE != 0)
      return fail("file %s: %llu bytes is not a whole number of %zu-byte lines", f.path.c_str(),
                  static_cast<unsigned long long>(f.size), LINE);
    if (f.path == "data/tenki/tenki.dat" && f.size % sizeof(tenki_rec) != 0)
      return fail("file %s: %llu bytes is not a whole number of %zu-byte weather records", f.path.c_str(),
                  static_cast<unsigned long long>(f.size), sizeof(tenki_rec));
    if (f.path == "data/r/r.dat" && f.size % R_DAT_RECORD != 0)
      return fail("file %s: %llu bytes is not a whole number of %zu-byte graduate records", f.path.c_str(),
                  static_cast<unsigned long long>(f.size), R_DAT_RECORD);
    // previous editions of the qualifiers and the student half: compact (when the
    // game keeps them so) or full
    const int compact = f.path == "data/kako/yosen11/last.dat"   ? 256
                        : f.path == "data/kako/yosen01/last.dat" ? 360
                        : f.path == "data/kako/half03/last.dat"  ? 0
                                                                 : -1;
    const long long size = static_cast<long long>(f.size);
    // `compact` is the runner count of a compact copy, 0 for a race that has no compact form, -1
    // for any other file. A copy sized for SENSHU_UNIV_COUNT runners passes; yosen11/last.dat also
    // passes at last_dat_size(256) while GF_COMPACT_LAST_DAT is 1.
    if (compact >= 0 && size != last_dat_size(SENSHU_UNIV_COUNT) &&
        !(compact > 0 && game_flags[GF_COMPACT_LAST_DAT] == 1 && size == last_dat_size(compact)))
      return fail("file %s: %llu bytes is not a previous-edition size of its race", f.path.c_str(),
                  static_cast<unsigned long long>(f.size));
    if (starts_with(f.path, "save/") && ends_with(f.path, ".tmp"))
      return fail("file %s: a temporary save file was left behind", f.path.c_str());
  }
  if (expect_save) {
    for (int k = 0; k < SAVE_FILE_COUNT; ++k) {
      std::string path = save_file_path(k);
      const sim_file* found = nullptr;
      // Linear search through the list for each save slot.
      for (const sim_file& f : files)
        if (f.path == path) found = &f;
      if (!found) return fail("save file %s is missing", path.c_str());
      if (found->size != save_file_size(k))
        return fail("save file %s: %llu bytes, %zu expected", path.c_str(),
                    static_cast<unsigned long long>(found->size), save_file_size(k));
    }
  }
  return "";
}

std::string sim_check_koukou_bests(sim_koukou_bests& last) {
  static const char* const distances[3] = {"1500", "5000", "10000"};
  std::string broken;
  // Comparison happens only when `last` already holds one entry per runner slot, so the first call
  // with an empty vector just records.
  const bool compare = last.size() == static_cast<size_t>(SENSHU_KOUKOU_COUNT);
  last.resize(SENSHU_KOUKOU_COUNT);
  for (int id = 0; id < SENSHU_KOUKOU_COUNT; ++id) {
    const senshu_koukou_rec& r = senshu_koukou_table[id];
    sim_koukou_best& was = last[id];
    const double now[3] = {r.best_1500, r.best_5000, r.best_10000};
    // A slot holds the same runner when school and all NAME_LEN name bytes match and the grade
    // stayed or rose by one. A grade-1 runner now in grade 2 whose 5000 m best went from 895.0 to
    // 900.0 fails.
    const bool same = compare && was.koukou_id == r.koukou_id && (r.grade == was.grade || r.grade == was.grade + 1) &&
                      std::memcmp(was.name, r.name, NAME_LEN) == 0;
    // Only the first failure message is kept; later slots are still compared and skipped once
    // `broken` is set.
    for (int k = 0; k < 3 && same && broken.empty(); ++k)
      if (now[k] > was.best[k])
        broken = fail("high-school runner %d (year %d, was year %d): %s m best got worse, %.2f s after %.2f s", id,
                      r.grade, was.grade, distances[k], now[k], was.best[k]);
    // Every slot is overwritten even after a failure, so the next call compares with this call's
    // runners.
    was.koukou_id = r.koukou_id;
    was.grade = r.grade;
    std::memcpy(was.name, r.name, NAME_LEN);
    for (int k = 0; k < 3; ++k) was.best[k] = now[k];
  }
  return broken;
}
