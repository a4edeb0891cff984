// Course files: the stage count and one slope file per stage, read with the
// number grammar of the shipped number files, into the course arrays.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "frame/shipped_files.h"
#include "frame/text_grammar.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "race/race.h"
#include "world/world.h"

namespace {

enum field_end { END_COMMA, END_LINE, END_FILE, END_CUT };

constexpr int FIELD_MAX = 100;

// One field: up to 100 characters read, of which the digits, '-' and '.' are kept.
field_end read_field(FILE* f, char (&text)[FIELD_MAX + 1], bool* has_digit) {
  int kept = 0, count = 0;
  *has_digit = false;
  for (;;) {
    int c = std::fgetc(f);
    if (c == EOF || c == 0xFF) {
      text[kept] = '\0';
      return END_FILE;
    }
    if (c == ',') {
      text[kept] = '\0';
      return END_COMMA;
    }
    if (c == '\n') {
      text[kept] = '\0';
      return END_LINE;
    }
    ++count;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
      text[kept++] = static_cast<char>(c);
      if (c >= '0' && c <= '9') *has_digit = true;
    }
    if (count >= FIELD_MAX) {
      text[kept] = '\0';
      return END_CUT;
    }
  }
}

// The message of a course that cannot be used, once a turn for each course.
void fail_page(const char* stem, const char* text, int n) {
  char shown[256];
  std::snprintf(shown, sizeof shown, text, n);
  if (race_failure_told(std::string(stem) + "\n" + shown)) return;
  clear_frame();
  put_text(100, 100, shown, pack_color(200, 200, 200), font16);
  if (race_skip_note) put_text(100, 130, race_skip_note, pack_color(200, 200, 200), font16);
  present_frame();
  if (wait_for_press() == 0) game_mode = MODE_QUIT;  // otherwise the caller skips its race
}

// Writes a stage's echo file, unless it already holds that text: a course is
// read for every race run on it (48 times on the day of the prefectural
// relays), and a file cut and written again each time costs the disk its
// blocks freed and allocated anew.
void write_echo(const char* path, const std::string& text) {
  std::string now;
  if (game_read_whole(path, &now) && now == text) return;
  FILE* f = game_fopen(path, "wb");
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace

// A second line for the failure pages of a race about to be skipped (what the
// skip leaves undone); set by the caller for the time of its checks.
const char* race_skip_note = nullptr;

bool race_failure_told(const std::string& key) {
  static std::set<std::string> told;
  static uint64_t serial = 0;
  if (serial != turn_serial) {
    told.clear();
    serial = turn_serial;
  }
  return !told.insert(key).second;
}

bool read_number_table(const char* relative, int32_t* out, int max_lines) {
  std::vector<unsigned char> data;
  if (!game_read_whole(relative, &data)) return false;
  if (max_lines <= 0) return true;
  std::vector<int32_t> values(static_cast<size_t>(max_lines));
  std::vector<unsigned char> seen(static_cast<size_t>(max_lines));
  parse_number_table_int(data.data(), data.size(), values.data(), sizeof(int32_t), max_lines, seen.data());
  for (int k = 0; k < max_lines; ++k)
    if (seen[k] && (values[k] < 0 || values[k] > FAME_POINTS_MAX)) return false;
  for (int k = 0; k < max_lines; ++k)
    if (seen[k]) out[k] = values[k];
  return true;
}

bool load_course(const char* stem, const char* count_fail, const char* slope_fail, const char* echo_fail) {
  (void)echo_fail;  // the echo files are best effort: a failure to write one is not reported
  char path[128], msg[200];
  std::snprintf(path, sizeof path, "data/kukansuu/%s/kukansuu.txt", stem);
  std::vector<unsigned char> data;
  if (!game_read_whole(path, &data)) {
    fail_page(stem, count_fail, 0);
    return false;
  }
  int32_t count = 0;
  if (!parse_number_single_int(data.data(), data.size(), &count)) {
    std::snprintf(msg, sizeof msg, "%sに区間数がありません", path);
    fail_page(stem, msg, 0);
    return false;
  }
  if (count <= 0 || count > MAX_STAGES) {
    std::snprintf(msg, sizeof msg, "%sの区間数が不正です(%d)", path, count);
    fail_page(stem, msg, 0);
    return false;
  }

  // Every stage is read into scratch arrays; the course arrays change only
  // once the whole course has been read.
  static double elevation[MAX_STAGES][MAX_ROWS];
  int32_t stage_rows[MAX_STAGES];
  for (int k = 0; k < count; ++k) {
    for (int r = 0; r < MAX_ROWS; ++r) elevation[k][r] = course_elevation[k][r];  // rows without a value keep theirs
    std::snprintf(path, sizeof path, "data/hyoukousa/%s/%02d.txt", stem, k + 1);
    FILE* in = game_fopen(path, "rb");
    if (!in) {
      fail_page(stem, slope_fail, k + 1);
      return false;
    }
    std::string echo;  // what was read, as the stage's echo file shows it
    char text[FIELD_MAX + 1];
    bool digit = false;
    int r = 0, rows = 0;
    bool bad = false, cut = false, line_has_value = false;
    int bad_row = 0;
    while (rows < MAX_ROWS) {
      field_end e = read_field(in, text, &digit);
      if (digit) line_has_value = true;
      if (digit) {
        double v = field_to_double(text);
        if (!(std::fabs(v) <= COURSE_SLOPE_LIMIT)) {
          bad = true;
          bad_row = r + 1;
          break;
        }
        elevation[k][r] = v;
        char shown[128];
        const int n = std::snprintf(shown, sizeof shown, "kukanbangou=%d gyousuu=%d %.10lf", k, r, v);
        if (n > 0) echo.append(shown, std::min(static_cast<size_t>(n), sizeof shown - 1));
      }
      if (e == END_COMMA) {
        echo += ',';
      } else if (e == END_LINE) {
        echo += '\n';
        ++r;
        ++rows;
        line_has_value = false;
      } else if (e == END_FILE) {
        // a slope after the last line end: the file was cut inside a row (every
        // row ends with its line end), so its length cannot be trusted
        cut = line_has_value;
        break;
      }
    }
    std::fclose(in);
    char echo_path[128];
    std::snprintf(echo_path, sizeof echo_path, "data/hyoukousa/%s/test%02d.txt", stem, k + 1);
    write_echo(echo_path, echo);
    if (bad) {
      std::snprintf(msg, sizeof msg, "%sの%d行目の勾配が範囲外です", path, bad_row);
      fail_page(stem, msg, 0);
      return false;
    }
    if (cut) {
      std::snprintf(msg, sizeof msg, "%sの%d行目が途中で切れています", path, rows + 1);
      fail_page(stem, msg, 0);
      return false;
    }
    if (rows == 0) {  // a stage of no length would be run in no time
      std::snprintf(msg, sizeof msg, "%sに勾配の行がありません", path);
      fail_page(stem, msg, 0);
      return false;
    }
    stage_rows[k] = rows;
  }
  race_stage_count = count;
  for (int k = 0; k < count; ++k) {
    for (int r = 0; r < MAX_ROWS; ++r) course_elevation[k][r] = elevation[k][r];
    course_rows[k] = stage_rows[k];
  }
  return true;
}

bool load_course_limited(const char* stem, const char* count_fail, const char* slope_fail, const char* echo_fail,
                         int stages, int max_rows) {
  if (!load_course(stem, count_fail, slope_fail, echo_fail)) return false;
  char msg[160];
  if (race_stage_count != stages) {
    std::snprintf(msg, sizeof msg, "data/kukansuu/%s/kukansuu.txtの区間数が不正です(%d)", stem, race_stage_count);
    fail_page(stem, msg, 0);
    return false;
  }
  for (int k = 0; k < race_stage_count; ++k)
    if (course_rows[k] < 1 || course_rows[k] > max_rows) {
      std::snprintf(msg, sizeof msg, "data/hyoukousa/%s/%02d.txtの行数が不正です(%d)", stem, k + 1, course_rows[k]);
      fail_page(stem, msg, 0);
      return false;
    }
  return true;
}
