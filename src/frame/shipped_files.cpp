#include "frame/shipped_files.h"

#include <cstdio>
#include <string>

#include "frame/input.h"
#include "frame/name_lists.h"
#include "frame/text_grammar.h"
#include "kit/gamefs.h"
#include "kit/kit.h"
#include "new_game/new_game.h"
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
  void records(const char* path, int count, size_t size) {
    std::string bytes;
    if (!read(path, &bytes)) return;
    if (bytes.size() < static_cast<size_t>(count) * size) {
      char what[64];
      std::snprintf(what, sizeof what, "(%d/%d件)", static_cast<int>(bytes.size() / size), count);
      note(path, what);
    }
  }
  void names(const char* path, int count) {
    std::string bytes;
    if (!read(path, &bytes)) return;
    static char scratch[KOUKOU_COUNT][NAME_LEN];
    int found = parse_name_list(bytes_of(bytes), bytes.size(), scratch[0], NAME_LEN, count);
    if (found < count) short_of(path, found, count);
  }
  void numbers(const char* path, int count) {
    std::string bytes;
    if (!read(path, &bytes)) return;
    static int32_t scratch[KOUKOU_COUNT];
    int found = parse_number_table_int(bytes_of(bytes), bytes.size(), scratch, sizeof scratch[0], count);
    if (found < count) short_of(path, found, count);
  }
  void course(const char* stem) {
    const std::string count_path = std::string("data/kukansuu/") + stem + "/kukansuu.txt";
    std::string bytes;
    if (!read(count_path, &bytes)) return;
    int32_t stages = 0;
    if (!parse_number_single_int(bytes_of(bytes), bytes.size(), &stages) || stages <= 0) {
      note(count_path, "(区間数がありません)");
      return;
    }
    for (int k = 1; k <= stages && k <= MAX_STAGES; ++k) {
      char path[96];
      std::snprintf(path, sizeof path, "data/hyoukousa/%s/%02d.txt", stem, k);
      std::string slope;
      if (!read(path, &slope)) continue;
      if (slope.find('\n') == std::string::npos) note(path, "(勾配の行がありません)");
      else if (slope_cut_inside_a_row(slope)) note(path, "(最後の行が途中で切れています)");
    }
  }
};

}  // namespace

std::vector<std::string> shipped_files_check() {
  checker c;
  c.names("data/name/name_univ.txt", UNIV_COUNT);
  c.names("data/name/name_koukou.txt", KOUKOU_COUNT);
  c.names("data/name/name_todoufuken.txt", TODOUFUKEN_COUNT);
  c.names("data/name/name_tiku.txt", TIKU_COUNT);
  c.numbers("data/name/todoufukenid.txt", KOUKOU_COUNT);
  c.numbers("data/name/tikuid.txt", TODOUFUKEN_COUNT);
  c.records(NAME_MAE_DAT, NAME_MAE_RECORDS, NAME_PART_BYTES);
  c.records(NAME_ATO_DAT, NAME_ATO_RECORDS, NAME_PART_BYTES);
  c.numbers("data/meisei/shokiti.txt", UNIV_COUNT);
  c.numbers("data/ikuseiryoku/shokiti.txt", UNIV_COUNT);
  c.numbers("data/meisei/shokiti_koukou.txt", KOUKOU_COUNT);
  c.numbers("data/ikuseiryoku/shokiti_koukou.txt", KOUKOU_COUNT);
  // the fame tables: one value a place (a short or zero-filled table gives no fame)
  static const struct {
    const char* stem;
    int places;
  } kFame[] = {{"ekiden01", 40},     {"ekiden10", 40},    {"ekiden11", 40},          {"ekidenima", 150},
               {"ekidenkoukou", 58}, {"half03", 40},      {"tikutaikai", 6},         {"yosenkoukou", 10},
               {"zentai1500", KOUKOU_COUNT}, {"zentai5000", KOUKOU_COUNT}};
  for (const auto& fame : kFame) c.numbers((std::string("data/meisei/") + fame.stem + ".txt").c_str(), fame.places);
  for (const char* stem : {"ekiden01", "ekiden10", "ekiden11", "ekidenima", "ekidenkoukou", "half03", "yosen01"})
    c.course(stem);
  c.image("gazou/hito.png");
  c.image("gazou/hito16.png");
  for (int i = 0; i < 40; ++i) c.figure(i);
  return c.lines;
}

bool shipped_files_report() {
  const std::vector<std::string> lines = shipped_files_check();
  if (lines.empty()) return true;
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
  put_text(40, y + 20, "Hit Any Key", color_text(), font16);
  present_frame();
  return wait_for_press() != 0;
}
