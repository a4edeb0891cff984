#include "frame/shipped_files.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/input.h"
#include "frame/name_lists.h"
#include "frame/text_grammar.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "world/world_tables.h"

namespace {

const unsigned char* bytes_of(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// A digit after the last line end: the file ends inside a row.
bool slope_cut_inside_a_row(const std::string& bytes) {
  for (size_t i = bytes.size(); i-- > 0;) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') return false;
    if (c >= '0' && c <= '9') return bytes.find('\xff') > i;  // 0xFF ends the file before it
  }
  return false;
}

struct checker {
  std::vector<std::string> lines;

  void note(const std::string& path, const char* what) { lines.push_back(path + "　" + what); }
  void short_of(const std::string& path, int found, int needed) {
    char what[64];
    std::snprintf(what, sizeof what, "(%d/%d行)", found, needed);
    note(path, what);
  }
  // The whole file; false (and noted) when it is missing or empty.
  bool read(const std::string& path, std::string* bytes) {
    if (!read_game_file(path.c_str(), bytes)) {
      note(path, "(ありません)");
      return false;
    }
    if (bytes->empty()) {
      note(path, "(空です)");
      return false;
    }
    return true;
  }
  // A file there but not readable by the kit (a damaged picture, figure or
  // motion): the game would go on without it and say nothing.
  void unreadable(const std::string& path) { note(path, "(壊れています)"); }
  void image(const char* path) {
    std::string bytes;
    if (!read(path, &bytes)) return;
    const int handle = load_image(path, 0);
    if (handle == -1) unreadable(path);
    else release_handle(handle);
  }
  // The figure mmd/test%02d.pmx and its running motion mmd/test%02d000.vmd.
  void figure(int i) {
    char pmx[32], vmd[32];
    std::snprintf(pmx, sizeof pmx, "mmd/test%02d.pmx", i);
    std::snprintf(vmd, sizeof vmd, "mmd/test%02d000.vmd", i);
    std::string bytes;
    const bool have_pmx = read(pmx, &bytes), have_vmd = read(vmd, &bytes);
    if (!have_pmx) return;
    const int model = model_load(pmx);
    if (model == -1) {
      unreadable(pmx);
      return;
    }
    if (have_vmd && model_anim_attach(model, 0, -1, 0) == -1) unreadable(vmd);
    model_free(model);
  }
  // The name-part records: enough of them, each a name.
  void name_parts(const char* path, int count) {
    std::string bytes;
    if (!read(path, &bytes)) return;
    char what[64];
    if (bytes.size() < static_cast<size_t>(count) * NAME_PART_BYTES) {
      std::snprintf(what, sizeof what, "(%d/%d件)", static_cast<int>(bytes.size() / NAME_PART_BYTES), count);
      note(path, what);
    } else if (const int bad = first_bad_name_part(bytes, count); bad >= 0) {
      std::snprintf(what, sizeof what, "(%d件目の名前が空か壊れています)", bad + 1);
      note(path, what);
    }
  }
  void names(const char* path, int count) {
    std::string bytes;
    if (!read(path, &bytes)) return;
    static char scratch[KOUKOU_COUNT][NAME_LEN];
    int found = parse_name_list(bytes_of(bytes), bytes.size(), scratch[0], NAME_LEN, count);
    if (found < count) return short_of(path, found, count);
    if (const int bad = first_bad_name(scratch[0], NAME_LEN, count); bad >= 0) {
      char what[64];
      std::snprintf(what, sizeof what, "(%d行目の名前が空か壊れています)", bad + 1);
      note(path, what);
    }
  }
  // One value a line for `count` lines, each in lo..hi; `refused` follows the
  // range of a value out of it (what the game does with such a file). A value
  // out of range is named before a short table: a reader that refuses one
  // refuses the table whatever its length.
  void numbers(const char* path, int count, int32_t lo, int32_t hi, const char* refused = "") {
    std::string bytes;
    if (!read(path, &bytes)) return;
    static int32_t scratch[KOUKOU_COUNT];
    static unsigned char seen[KOUKOU_COUNT];
    int found = parse_number_table_int(bytes_of(bytes), bytes.size(), scratch, sizeof scratch[0], count, seen);
    for (int k = 0; k < count; ++k)
      if (seen[k] && (scratch[k] < lo || scratch[k] > hi)) {
        char what[160];
        std::snprintf(what, sizeof what, "(%d行目の値%dが範囲外です: %d～%d%s)", k + 1, scratch[k], lo, hi, refused);
        return note(path, what);
      }
    if (found < count) return short_of(path, found, count);
  }
  void course(const char* stem) {
    const std::string count_path = std::string("data/kukansuu/") + stem + "/kukansuu.txt";
    std::string bytes;
    if (!read(count_path, &bytes)) return;
    int32_t stages = 0;
    if (!parse_number_single_int(bytes_of(bytes), bytes.size(), &stages)) {
      note(count_path, "(区間数がありません)");
      return;
    }
    if (stages <= 0 || stages > MAX_STAGES) {
      char what[64];
      std::snprintf(what, sizeof what, "(区間数%dが範囲外です: 1～%d)", stages, MAX_STAGES);
      note(count_path, what);
      return;
    }
    for (int k = 1; k <= stages; ++k) {
      char path[96];
      std::snprintf(path, sizeof path, "data/hyoukousa/%s/%02d.txt", stem, k);
      std::string slope;
      if (!read(path, &slope)) continue;
      if (slope.find('\n') == std::string::npos) note(path, "(勾配の行がありません)");
      else if (slope_cut_inside_a_row(slope)) note(path, "(最後の行が途中で切れています)");
    }
  }
};

const char* const kDiffers = "(配布時と内容が違います)";

bool ends_with(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

struct manifest_entry {
  std::string crc_size;  // "crc32 size", as the manifest writes them
  std::string path;
};

// The manifest's lines "crc32 size path"; false when one is damaged.
bool parse_manifest(const std::string& text, std::vector<manifest_entry>* out) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;  // cut inside its last line
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t first = line.find(' '), second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (first != 8 || second == std::string::npos || second == 9 || second + 1 >= line.size()) return false;
    if (line.find_first_not_of("0123456789abcdef") < 8 || line.find_first_not_of("0123456789", 9) != second)
      return false;
    out->push_back({line.substr(0, second), line.substr(second + 1)});
  }
  return !out->empty();
}

std::string crc_size_of(const std::string& bytes) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x %zu", game_crc32(bytes.data(), bytes.size()), bytes.size());
  return text;
}

bool named(const std::vector<std::string>& lines, const std::string& path) {
  const std::string head = path + "　";  // as checker::note writes it
  for (const std::string& l : lines)
    if (l.rfind(head, 0) == 0) return true;
  return false;
}

struct findings {
  std::vector<std::string> lines;
  std::string differing;  // "crc32 size path" of every file that differs from the manifest now
  bool told_before = false;  // a file of those told exists
  std::string told;           // its text
};

// The shipped files against the manifest: a file whose size or CRC differs
// is named once; the files told are kept in SHIPPED_TOLD with the bytes they
// had, so that the same edit is not named again, and another one is.
void check_manifest(checker& c, findings* f) {
  std::string text;
  if (!c.read(SHIPPED_MANIFEST, &text)) return;
  std::vector<manifest_entry> entries;
  if (!parse_manifest(text, &entries)) return c.note(SHIPPED_MANIFEST, "(壊れています)");
  f->told_before = read_game_file(SHIPPED_TOLD, &f->told);
  const std::vector<std::string> named_before = c.lines;
  std::vector<std::string> untold;
  for (const manifest_entry& e : entries) {
    std::string bytes;
    if (!read_game_file(e.path.c_str(), &bytes)) {
      if (!named(c.lines, e.path)) c.note(e.path, "(ありません)");
      continue;
    }
    const std::string now = crc_size_of(bytes);
    if (now == e.crc_size) continue;
    const std::string line = now + " " + e.path + "\n";
    f->differing += line;
    if (named(named_before, e.path)) continue;  // damaged: said as such
    const bool told = f->told.compare(0, line.size(), line) == 0 || f->told.find("\n" + line) != std::string::npos;
    if (!told) untold.push_back(e.path);
  }
  for (const std::string& path : untold) c.note(path, kDiffers);
}

findings check_all() {
  findings f;
  checker c;
  c.names("data/name/name_univ.txt", UNIV_COUNT);
  c.names("data/name/name_koukou.txt", KOUKOU_COUNT);
  c.names("data/name/name_todoufuken.txt", TODOUFUKEN_COUNT);
  c.names("data/name/name_tiku.txt", TIKU_COUNT);
  c.numbers("data/name/todoufukenid.txt", KOUKOU_COUNT, 0, TODOUFUKEN_COUNT - 1);
  c.numbers("data/name/tikuid.txt", TODOUFUKEN_COUNT, 0, TIKU_COUNT - 1);
  c.name_parts(NAME_MAE_DAT, NAME_MAE_RECORDS);
  c.name_parts(NAME_ATO_DAT, NAME_ATO_RECORDS);
  c.numbers("data/meisei/shokiti.txt", UNIV_COUNT, 0, START_MEISEI_MAX);
  c.numbers("data/ikuseiryoku/shokiti.txt", UNIV_COUNT, 0, START_IKUSEIRYOKU_MAX);
  c.numbers("data/meisei/shokiti_koukou.txt", KOUKOU_COUNT, 0, START_MEISEI_MAX);
  c.numbers("data/ikuseiryoku/shokiti_koukou.txt", KOUKOU_COUNT, 0, START_IKUSEIRYOKU_MAX);
  // the fame tables: one value a place (a short or zero-filled table gives no fame)
  static const struct {
    const char* stem;
    int places;
  } kFame[] = {{"ekiden01", 40},     {"ekiden10", 40},    {"ekiden11", 40},          {"ekidenima", 150},
               {"ekidenkoukou", 58}, {"half03", 40},      {"tikutaikai", 6},         {"yosenkoukou", 10},
               {"zentai1500", KOUKOU_COUNT}, {"zentai5000", KOUKOU_COUNT}};
  for (const auto& fame : kFame)
    c.numbers((std::string("data/meisei/") + fame.stem + ".txt").c_str(), fame.places, 0, FAME_POINTS_MAX,
              "、直すまでこの大会は行いません");
  for (const char* stem : {"ekiden01", "ekiden10", "ekiden11", "ekidenima", "ekidenkoukou", "half03", "yosen01"})
    c.course(stem);
  c.image("gazou/hito.png");
  c.image("gazou/hito16.png");
  for (int i = 0; i < 40; ++i) c.figure(i);
  check_manifest(c, &f);
  f.lines = std::move(c.lines);
  return f;
}

// The files told now are kept (only when that changes: nothing is written
// while every file is as shipped).
void keep_told(const findings& f) {
  if (f.differing == f.told && (f.told_before || f.differing.empty())) return;
  if (f.differing.empty()) {
    game_remove(SHIPPED_TOLD);
    return;
  }
  game_make_dirs("settei");
  game_block block{const_cast<char*>(f.differing.data()), f.differing.size()};
  game_write_atomic(SHIPPED_TOLD, &block, 1);
}

}  // namespace

std::vector<std::string> shipped_files_check() { return check_all().lines; }

bool shipped_files_report() {
  const findings f = check_all();
  const std::vector<std::string>& lines = f.lines;
  if (lines.empty()) {
    keep_told(f);
    return true;
  }
  clear_frame();
  put_text(40, 20, "ゲームのファイルが見つからないか壊れています", color_text(), font16);
  constexpr int kShown = 32;
  int y = 50;
  for (size_t i = 0; i < lines.size() && i < kShown; ++i, y += 20)
    put_text(40, y, lines[i].c_str(), color_text(), font16);
  if (lines.size() > kShown) {
    char more[64];
    std::snprintf(more, sizeof more, "ほか%d件", static_cast<int>(lines.size() - kShown));
    put_text(40, y, more, color_text(), font16);
    y += 20;
  }
  for (const std::string& l : lines)
    if (ends_with(l, kDiffers)) {
      put_text(40, y + 20, "配布時と内容が違うファイルはそのまま使います(次からは表示しません)", color_text(), font16);
      y += 20;
      break;
    }
  put_text(40, y + 20, "Hit Any Key", color_text(), font16);
  present_frame();
  const bool answered = wait_for_press() != 0;
  keep_told(f);
  return answered;
}
