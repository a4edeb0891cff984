// What every race family uses on race day: the time-loss records, the sort of ids, fame, chronicle lines,
// messages and progress pages, runner logs and chronicle blocks, the plain
// result page.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "frame/frame.h"
#include "frame/input.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "race/race.h"
#include "world/world.h"

// Puts every record back to runner -1 and stage -1 with all time-loss terms at zero. Team, name,
// grade and raw time are left as they were, because eikyou_begin sets them when a runner starts.
void eikyou_reset_all() {
  for (int i = 0; i < EIKYOU_RECORDS; ++i) {
    eikyou_rec& e = eikyou_table[i];
    e.runner = -1;
    e.kukan = -1;
    e.uphill = e.downhill = e.injury = e.fatigue = e.condition = e.wind = e.heat = e.cold = 0.0;
    e.experience = e.solo = e.front_push = e.fade_pack = e.fade_push = e.spurt = e.pack = 0.0;
    e.fade_pack_left = e.fade_push_left = e.run_time = 0.0;
  }
}

// Sets only the identity fields and leaves the loss terms alone, so eikyou_reset_all must have run
// first. The id indexes the table directly, and exactly NAME_LEN bytes are copied from `name`.
void eikyou_begin(int id, int32_t team, int k, const char* name, int32_t grade, double raw_time) {
  eikyou_rec& e = eikyou_table[id];
  e.runner = id;
  e.team = team;
  e.kukan = k;
  std::memcpy(e.name, name, NAME_LEN);
  e.grade = grade;
  e.raw_time = raw_time;
}

namespace {

// The static buffers below are sized to the larger field, so n must never exceed this.
constexpr int RANK_MAX = SENSHU_KOUKOU_COUNT > SENSHU_UNIV_COUNT ? SENSHU_KOUKOU_COUNT : SENSHU_UNIV_COUNT;
// Below this many ids the comparison sort is as quick as the four counting passes.
constexpr int RANK_RADIX_FROM = 4096;

// The order of n keys, none of them NaN, as a stable sort by `<` gives it: a
// least-significant-digit radix sort (stable in every pass) of 64-bit images
// that order as the doubles do, -0.0 and 0.0 alike. Digits of 16 bits; a pass
// whose digit is the same for every key is skipped.
const int32_t* rank_by_radix(int n, const double* keys) {
  // These buffers are static, so the returned pointer points into `ids` and stays valid only until
  // the next call.
  static uint64_t image[2][RANK_MAX];
  static int32_t ids[2][RANK_MAX];
  static uint32_t start[1 << 16];
  for (int i = 0; i < n; ++i) {
    const double k = keys[i] + 0.0;  // -0.0 + 0.0 is 0.0
    uint64_t b;
    std::memcpy(&b, &k, sizeof b);
    // A negative double has all its bits inverted and a non-negative one gets its sign bit set, so
    // unsigned order matches numeric order. For example, -1.0 maps below 0x8000000000000000 (the
    // image of 0.0), and 1.0 maps above it.
    image[0][i] = b >> 63 ? ~b : b | uint64_t{1} << 63;
    ids[0][i] = i;
  }
  int from = 0;
  for (int shift = 0; shift < 64; shift += 16) {
    const uint64_t* src = image[from];
    std::memset(start, 0, sizeof start);
    for (int i = 0; i < n; ++i) ++start[(src[i] >> shift) & 0xffff];
    // When every key shares this digit, the pass would not move anything. `from` stays put and the
    // next 16 bits are tried.
    if (start[(src[0] >> shift) & 0xffff] == static_cast<uint32_t>(n)) continue;
    uint32_t sum = 0;
    // This exclusive prefix sum turns counts into bucket start offsets. For example, counts
    // {2,0,3} become starts {0,2,2}.
    for (uint32_t& c : start) {
      const uint32_t here = c;
      c = sum;
      sum += here;
    }
    uint64_t* dst = image[1 - from];
    const int32_t* src_ids = ids[from];
    int32_t* dst_ids = ids[1 - from];
    for (int i = 0; i < n; ++i) {
      // The post-increment fills each bucket in input order, which keeps each pass stable.
      const uint32_t at = start[(src[i] >> shift) & 0xffff]++;
      dst[at] = src[i];
      dst_ids[at] = src_ids[i];
    }
    from = 1 - from;
  }
  // `from` names whichever buffer the last pass that actually ran wrote into.
  return ids[from];
}

}  // namespace

// Fills ids_out with key indices in ascending key order, with tied keys keeping their original
// index order. keys_out may be null.
void relay_rank_ids(int n, const double* keys, int32_t* ids_out, double* keys_out) {
  static int32_t idx[RANK_MAX];
  const int32_t* order = idx;
  // A NaN key, or fewer than RANK_RADIX_FROM keys, sends the whole list through the comparison
  // sort.
  const bool any_nan = std::any_of(keys, keys + n, [](double k) { return k != k; });
  if (n >= RANK_RADIX_FROM && !any_nan) {
    order = rank_by_radix(n, keys);
  } else {
    std::iota(idx, idx + n, 0);
    std::stable_sort(idx, idx + n, [keys](int32_t a, int32_t b) { return keys[a] < keys[b]; });
  }
  // Both sort paths leave their result in static storage, so the result is copied out before
  // returning.
  for (int i = 0; i < n; ++i) {
    ids_out[i] = order[i];
    if (keys_out) keys_out[i] = keys[order[i]];
  }
}

// ---- stage close ----------------------------------------------------------------------

void add_fame(int32_t& meisei, int32_t points) {
  // The sum is widened to 64 bits so it cannot wrap; the result is then held between INT32_MIN and
  // meisei_ceiling.
  const int64_t sum = static_cast<int64_t>(meisei) + points;
  meisei = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, meisei_ceiling));
}

// ---- chronicles, messages and pages --------------------------------------------------------

nenpyou_line relay_line(int32_t tag, const char* fmt, ...) {
  // Text beyond 511 bytes is cut off. The line is stamped with the current game month and day.
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  nenpyou_line l;
  nenpyou_line_set(l, tag, game_month, game_day, buf);
  return l;
}

void relay_message_and_skip(const char* text) {
  // Nothing is shown when race_failure_told returns true.
  if (race_failure_told(text)) return;
  clear_frame();
  put_text_fmt(100, 100, color_text(), font16, "%s", text);
  if (race_skip_note) put_text(100, 130, race_skip_note, color_text(), font16);
  present_frame();
  // A zero from wait_for_press ends the game.
  if (wait_for_press() == 0) game_mode = MODE_QUIT;
}

bool race_folders_or_skip(const char* stem) {
  char dir[64];
  // With a null stem, the first folder is plain data/kako. Folders are made in order, and the
  // first one that fails shows its message and returns false.
  std::snprintf(dir, sizeof dir, "data/kako/%s", stem ? stem : "");
  for (const char* folder : {stem ? dir : "data/kako", "data/kako", "data/tenki"}) {
    if (!game_make_dirs(folder)) {
      char msg[160];
      std::snprintf(msg, sizeof msg, "%sフォルダを作成できません", folder);
      relay_message_and_skip(msg);
      return false;
    }
  }
  return true;
}

bool pump_or_quit() {
  if (pump_messages() == -1) {
    game_mode = MODE_QUIT;
    return false;
  }
  return true;
}

// Polls every millisecond until the key is up. A lost window sets MODE_WINDOW_GONE, not MODE_QUIT.
bool wait_key_release(int code) {
  while (key_state(code) != 0) {
    if (pump_messages() == -1) {
      game_mode = MODE_WINDOW_GONE;
      return false;
    }
    sleep_ms(1);
  }
  return true;
}

void relay_holiday_escape(int32_t screen_after) {
  if (vacation_active == 1 && key_held(DIK_ESCAPE)) holiday_interrupt_page(screen_after);
}

bool relay_present_due() {
  // Starting at INT64_MIN / 2 makes the first call true without overflowing now - last. After
  // that, true comes at most once per 100 ms, and a clock that steps back also returns true.
  static int64_t last = INT64_MIN / 2;
  const int64_t now = kit_now_ms();
  if (now >= last && now - last < 100) return false;
  last = now;
  return true;
}

bool relay_progress_page(const char* text) {
  clear_frame();
  put_text(300, 200, text, color_text(), font16);
  if (vacation_active == 1) {
    put_text_fmt(300, 400, color_text(), font16, "%d年%d月までルンルン休暇中(ESCキーで中断)", vacation_until_year,
                 vacation_until_month);
    put_text_fmt(300, 440, color_text(), font16, "現在%d年%d月", game_year, game_month);
  }
  present_frame();
  return pump_or_quit();
}

// The player's block is built and appended to the coach history first, then every team's block
// goes to its own file. The player's block is therefore built twice. A quit stops the loop, and
// the remaining teams are not written.
bool relay_chronicle_blocks(int player, int count, const char* path_fmt,
                            const std::function<void(int, std::vector<nenpyou_line>&)>& block) {
  std::vector<nenpyou_line> lines;
  if (player >= 0 && player < count) {
    block(player, lines);
    append_nenpyou_lines("data/kantokukeireki.dat", lines);
  }
  for (int t = 0; t < count; ++t) {
    lines.clear();
    block(t, lines);
    char path[64];
    std::snprintf(path, sizeof path, path_fmt, t);
    append_nenpyou_lines(path, lines);
    if (!pump_or_quit()) return false;
  }
  return true;
}

bool relay_runner_log(const char* path, const char* result, int count, const char* rule) {
  // The star rule is built once, on the first call; the static buffer's last byte stays zero as
  // its terminator.
  static char stars[43 * 2 + 1];
  if (stars[0] == '\0')
    for (int i = 0; i < 43; ++i) std::memcpy(stars + 2 * i, "★", 2);
  if (rule == nullptr) rule = stars;
  std::vector<nenpyou_line> lines;
  lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%s", rule));
  lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%s", result));
  lines.push_back(relay_line(NENPYOU_TAG_CONTINUATION, "%s", rule));
  lines.push_back(relay_line(NENPYOU_TAG_BLANK, "%s", ""));
  append_nenpyou_lines(path, lines);

  clear_frame();
  put_text_fmt(400, 700, color_text(), font16, "選手用年表に書き込み中…超絶時間がかかりますm(__)m %d", count);
  if (vacation_active == 1) {
    put_text_fmt(140, 200, color_text(), font16, "%d年%d月までルンルン休暇中(ESCキーで中断)", vacation_until_year,
                 vacation_until_month);
    relay_holiday_escape(SCREEN_NEWS);
  }
  put_text_fmt(140, 240, color_text(), font16, "現在%d年%d月%d日", game_year, game_month, game_day);
  // Only every 100th count presents and pumps, and it presents at most once per 100 ms. Other
  // counts draw without showing anything and return true.
  if (count % 100 == 0) {
    if (relay_present_due()) present_frame();
    return pump_or_quit();
  }
  return true;
}
