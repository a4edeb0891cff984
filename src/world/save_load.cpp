// Save and load. Each file is the concatenation of its blocks; one table of
// blocks per file (save_blocks) serves the writer, the reader, the size and
// offset checks and the tests, so the format has a single source.
#include "world/save_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "kit/gamefs.h"
#include "kit/kit.h"
#include "world/history_lengths.h"
#include "world/race_files_kept.h"
#include "world/save_load_internal.h"
#include "world/world_setup.h"
#include "world/world_tables.h"

namespace {

// ---- the block tables ----------------------------------------------------------

struct block_list {
  save_block_info* out;
  size_t max;
  size_t count = 0;
  size_t offset = 0;
  void add(void* data, size_t size, save_block_use use) {
    if (count < max) out[count] = save_block_info{data, size, offset, use};
    ++count;
    offset += size;
  }
  template <class T>
  void live(T& v) {
    add(&v, sizeof v, BLOCK_LIVE);
  }
  template <class T>
  void keep(T& v) {
    add(&v, sizeof v, BLOCK_KEEP);
  }
  void zero(size_t n) { add(nullptr, n, BLOCK_ZERO); }
};

void blocks_save5(block_list& b) {
  b.live(player_univ_meisei_last);
  b.live(race_runner_list);
  b.live(race_school_list);
  b.live(last_race_runner_list);
  b.live(last_race_school_list);
  b.live(player_koukou);
  b.live(runner_screen_tab);
  b.live(school_screen_tab);
  b.live(records_screen_univ);
  b.live(runner_screen_koukou_page);
  b.live(school_screen_koukou_page);
  b.live(shown_koukou);
  b.live(shown_senshu_koukou);
  b.live(event_done_this_turn);
  b.live(yosenkoukou_computed);
  b.live(tikutaikai_computed);
  b.live(train_together_done);
  b.live(recruit_done);
  b.live(train_together_recent);
  b.live(recruit_recent);
  b.live(rekidai_koukou);
  b.live(senshu_univ_koukou_era_table);
  b.live(graduate_view_koukou_buf);
  b.live(graduate_read_koukou_buf);
  b.live(race_senshu_koukou_table);
  b.live(race_koukou_table);
  b.live(todoufuken_table);
  b.live(tiku_table);
}

void blocks_rekidai_univ(block_list& b) {
  for (auto& e : rekidai_univ_freshman) {
    b.live(e.time);
    b.live(e.year);
    b.live(e.month);
    b.live(e.day);
    b.live(e.runner);
    b.live(e.univ);
  }
  for (auto& e : rekidai_univ_freshman_stage) {
    b.live(e.time);
    b.live(e.year);
    b.live(e.runner);
    b.live(e.univ);
  }
  for (auto& e : rekidai_univ_top10) {
    b.live(e.time);
    b.live(e.year);
    b.live(e.month);
    b.live(e.day);
    b.live(e.runner);
    b.live(e.univ);
    b.live(e.grade);
  }
  for (auto& e : rekidai_univ_stage_top10) {
    b.live(e.time);
    b.live(e.year);
    b.live(e.runner);
    b.live(e.univ);
    b.live(e.grade);
  }
  for (auto& e : rekidai_univ_course_records) {
    b.live(e.time);
    b.live(e.year);
    b.live(e.univ);
  }
}

void blocks_save(block_list& b) {
  // state head
  b.keep(window_mode);
  b.zero(3);
  b.zero(4);
  b.live(school_screen_facilities);
  b.keep(ability_letters);
  b.live(taikai_shin_flag);
  b.live(kukan_shin_flags);
  b.live(last_taikai_shin_flag);
  b.live(last_kukan_shin_flags);
  // body
  b.live(facility_table);
  b.zero(8);
  b.zero(8);
  b.live(graduates_univ);
  b.live(graduates_year);
  b.live(graduates_selected);
  b.live(meisei_points);
  b.live(course_altitude);
  b.live(player_univ);
  b.live(list_row_ids);
  b.live(roster_sort_key);
  b.live(best_or_latest);
  b.live(last_view_row_univ);
  b.live(last_view_page_first);
  b.live(last_view_page_last);
  b.live(yosen01_view_filter);
  b.live(yosen01_view_filter_univ);
  b.live(half03_view_filter);
  b.live(half03_view_filter_univ);
  b.live(univ_team_sort_keys);
  b.live(univ_sort_keys);
  b.live(univ_finish_order);
  b.live(game_flags);
  b.live(tokkun_type);
  b.live(univ_row_order);
  b.live(ekiden01_assigned);
  b.live(replay_speed_level);
  b.live(course_px_per_row);
  b.live(km_mark_x);
  b.live(stage_end_x);
  b.live(team_x);
  b.live(replay_time);
  b.live(replay_paused);
  b.live(team_distance);
  b.live(team_place_now);
  b.live(finished_count);
  b.live(team_finished);
  b.live(team_stage_now);
  b.keep(mouse_buttons);
  b.keep(mouse_x);
  b.keep(mouse_y);
  b.keep(font40);
  b.keep(font24);
  b.keep(font16);
  b.keep(font12);
  b.keep(hito_image);
  b.keep(hito16_image);
  b.live(game_mode);
  b.live(game_screen);
  b.live(vacation_active);
  b.live(vacation_until_year);
  b.live(vacation_until_month);
  b.live(records_screen_category);
  b.live(event_computed);
  b.live(entry_screen_open);
  b.live(last_limit_offset);
  b.live(game_year);
  b.live(game_month);
  b.live(game_day);
  b.live(weather_class);
  b.live(wind_class);
  b.live(next_tsuusan_id);
  b.live(shown_senshu_univ);
  b.live(shown_univ);
  b.live(runner_screen_univ_page);
  b.live(runner_screen_runner_page);
  b.live(school_screen_univ_page);
  b.live(school_screen_runner_page);
  b.live(pack_leader_ids);
  b.live(race_stage_count);
  b.live(course_elevation);
  b.live(course_rows);
  b.live(last_race_year);
  b.live(last_race_stage_count);
  b.live(last_course_elevation);
  b.live(last_course_rows);
  b.live(last_race_weather);
  b.live(last_race_wind);
  b.live(last_view_stage);
  b.live(last_view_row);
  b.live(last_view_page_team);
  b.live(last_view_page_runner);
  b.live(last_view_univ);
  b.live(last_view_page_span);
  b.live(last_view_mode);
  b.live(last_view_span_from);
  b.live(last_view_span_to);
  blocks_rekidai_univ(b);
  b.live(senshu_univ_table);
  b.live(last_senshu_univ_table);
  b.live(graduate_view_buf);
  b.live(graduate_read_buf);
  b.live(univ_table);
  b.live(last_univ_table);
}

// The six scroll-position files, in the order the save writes them.
struct settei_file {
  const char* path;
};
constexpr settei_file kSetteiFiles[SETTEI_FILE_COUNT] = {
    {"settei/nenpyouichi_inkare.dat"},       {"settei/nenpyouichi_ekiden.dat"},
    {"settei/nenpyouichi_univ.dat"},         {"settei/nenpyouichi_koukou.dat"},
    {"settei/nenpyouichi_senshu_univ.dat"},  {"settei/nenpyouichi_senshu_koukou.dat"},
};

void blocks_settei(int file, block_list& b) {
  switch (file) {
    case SETTEI_INKARE: b.live(nenpyouichi_inkare); break;
    case SETTEI_EKIDEN:
      b.live(nenpyouichi_ekiden);
      b.live(nenpyouichi_ekiden_koukou);
      break;
    case SETTEI_UNIV: b.live(nenpyouichi_univ); break;
    case SETTEI_KOUKOU: b.live(nenpyouichi_koukou); break;
    case SETTEI_SENSHU_UNIV: b.live(nenpyouichi_senshu_univ); break;
    default: b.live(nenpyouichi_senshu_koukou); break;
  }
}

constexpr const char* kSavePaths[SAVE_FILE_COUNT] = {"save/save5.dat", "save/save4.dat", "save/save3.dat",
                                                     "save/save2.dat", "save/save.dat"};
constexpr size_t kSaveSizes[SAVE_FILE_COUNT] = {90627490, 96019632, 488872800, 6400, 177671001};

void build(int file, block_list& b) {
  switch (file) {
    case SAVE_FILE_SAVE5: blocks_save5(b); break;
    case SAVE_FILE_SAVE4: b.live(koukou_table); break;
    case SAVE_FILE_SAVE3: b.live(senshu_koukou_table); break;
    case SAVE_FILE_SAVE2: b.live(seichou_pattern); break;
    default: blocks_save(b); break;
  }
}

// The buffers zero blocks are written from and blocks not restored are read
// into, grown to the largest such block of the lists given.
std::vector<char> g_zeros, g_discard;

void size_spare(const std::vector<save_block_info>& blocks) {
  for (const save_block_info& b : blocks)
    if (b.use != BLOCK_LIVE && b.size > g_zeros.size()) {
      g_zeros.assign(b.size, 0);
      g_discard.resize(b.size);
    }
}

// A file's blocks as game_block entries for writing (zero blocks from a
// zero buffer) or for reading (blocks not restored go to a discard buffer).
// Entries made earlier stay valid only while the buffers need not grow.
std::vector<game_block> io_blocks(const std::vector<save_block_info>& blocks, bool reading) {
  size_spare(blocks);
  std::vector<game_block> io;
  io.reserve(blocks.size());
  for (const save_block_info& b : blocks) {
    void* p = b.data;
    if (b.use == BLOCK_ZERO) p = reading ? g_discard.data() : g_zeros.data();
    else if (b.use == BLOCK_KEEP && reading) p = g_discard.data();
    io.push_back(game_block{p, b.size});
  }
  return io;
}

std::vector<save_block_info> list_blocks(int file, bool settei) {
  block_list probe{nullptr, 0};
  if (settei) blocks_settei(file, probe);
  else build(file, probe);
  std::vector<save_block_info> v(probe.count);
  block_list b{v.data(), v.size()};
  if (settei) blocks_settei(file, b);
  else build(file, b);
  return v;
}

// ---- the files of one save ---------------------------------------------------------

constexpr const char* kCommitRecord = "save/commit.dat";

// Every file of a save, the scroll positions and the history lengths included.
std::vector<std::string> all_save_paths() {
  std::vector<std::string> v;
  for (int f = 0; f < SETTEI_FILE_COUNT; ++f) v.push_back(settei_file_path(f));
  v.push_back(HISTORY_LENGTHS_DAT);
  v.push_back(RACE_FILES_DAT);
  for (int f = 0; f < SAVE_FILE_COUNT; ++f) v.push_back(save_file_path(f));
  return v;
}

// The names and area ids read from the shipped lists at start-up, kept while
// a load reads over them.
struct start_fields {
  char univ_names[UNIV_COUNT][NAME_LEN];
  char koukou_names[KOUKOU_COUNT][NAME_LEN];
  int32_t koukou_areas[KOUKOU_COUNT];
  char todoufuken_names[TODOUFUKEN_COUNT][NAME_LEN];
  int32_t todoufuken_areas[TODOUFUKEN_COUNT];
  char tiku_names[TIKU_COUNT][NAME_LEN];

  start_fields() {
    for (int i = 0; i < UNIV_COUNT; ++i) std::memcpy(univ_names[i], univ_table[i].name, NAME_LEN);
    for (int i = 0; i < KOUKOU_COUNT; ++i) {
      std::memcpy(koukou_names[i], koukou_table[i].name, NAME_LEN);
      koukou_areas[i] = koukou_table[i].todoufuken_id;
    }
    for (int i = 0; i < TODOUFUKEN_COUNT; ++i) {
      std::memcpy(todoufuken_names[i], todoufuken_table[i].name, NAME_LEN);
      todoufuken_areas[i] = todoufuken_table[i].tiku_id;
    }
    for (int i = 0; i < TIKU_COUNT; ++i) std::memcpy(tiku_names[i], tiku_table[i].name, NAME_LEN);
  }
  void restore() const {
    for (int i = 0; i < UNIV_COUNT; ++i) std::memcpy(univ_table[i].name, univ_names[i], NAME_LEN);
    for (int i = 0; i < KOUKOU_COUNT; ++i) {
      std::memcpy(koukou_table[i].name, koukou_names[i], NAME_LEN);
      koukou_table[i].todoufuken_id = koukou_areas[i];
    }
    for (int i = 0; i < TODOUFUKEN_COUNT; ++i) {
      std::memcpy(todoufuken_table[i].name, todoufuken_names[i], NAME_LEN);
      todoufuken_table[i].tiku_id = todoufuken_areas[i];
    }
    for (int i = 0; i < TIKU_COUNT; ++i) std::memcpy(tiku_table[i].name, tiku_names[i], NAME_LEN);
  }
};

// ---- screens --------------------------------------------------------------------

void show_line(const char* text) {
  clear_frame();
  put_text(240, 372, text, pack_color(200, 200, 200), font16);
  present_frame();
}

void show_message_and_wait(const char* text) {
  show_line(text);
  wait_for_press();
}

// One page naming the history files shorter than the save recorded them, each
// with its length and the one recorded, and the file of the save that
// recorded them (a damaged record of a length reads as a file cut short).
void show_short_history(const std::vector<std::string>& files, const std::map<std::string, long long>& recorded) {
  clear_frame();
  put_text(40, 20, "履歴ファイルがセーブ時より短くなっています(削除されたか壊れています)", pack_color(200, 200, 200), font16);
  put_text(40, 40, "失われた部分は戻せません。続きは最後の完全な記録から書き足します", pack_color(200, 200, 200), font16);
  char about[160];
  std::snprintf(about, sizeof about, "(今のバイト数/%sに記録されたセーブ時のバイト数。記録の側が壊れていることもあります)",
                HISTORY_LENGTHS_DAT);
  put_text(40, 60, about, pack_color(200, 200, 200), font16);
  constexpr size_t kShown = 30;
  int y = 90;
  for (size_t i = 0; i < files.size() && i < kShown; ++i, y += 20) {
    const auto it = recorded.find(files[i]);
    char line[400];
    std::snprintf(line, sizeof line, "%s　(%lld/%lldバイト)", files[i].c_str(),
                  std::max(0LL, game_file_size(files[i].c_str())), it == recorded.end() ? 0LL : it->second);
    put_text(40, y, line, pack_color(200, 200, 200), font16);
  }
  if (files.size() > kShown) {
    char more[64];
    std::snprintf(more, sizeof more, "ほか%d件", static_cast<int>(files.size() - kShown));
    put_text(40, y, more, pack_color(200, 200, 200), font16);
    y += 20;
  }
  put_text(40, y + 20, "Hit any key", pack_color(200, 200, 200), font16);
  present_frame();
  wait_for_press();
}

}  // namespace

// ---- table access ---------------------------------------------------------------------

std::vector<save_block_info> save_blocks(int file) { return list_blocks(file, false); }
std::vector<save_block_info> settei_blocks(int file) { return list_blocks(file, true); }
const char* settei_file_path(int file) { return kSetteiFiles[file].path; }

const char* save_file_path(int file) { return kSavePaths[file]; }
size_t save_file_size(int file) { return kSaveSizes[file]; }

size_t save_block_offset(int file, const void* variable) {
  for (const save_block_info& b : save_blocks(file))
    if (b.data == variable) return b.offset;
  return static_cast<size_t>(-1);
}

// ---- save -----------------------------------------------------------------------------

bool save_recover() {
  // the turnover's keep step stopped part-way leaves its temporary file
  game_remove((std::string(HISTORY_KEPT_DAT) + ".tmp").c_str());
  return game_commit_recover(kCommitRecord, all_save_paths());
}

bool save_game() {
  if (vacation_active != 1) show_line("走り込み中です…　長時間かかる可能性があります");
  if (pump_messages() == -1) {
    game_mode = MODE_QUIT;
    save_failed = 1;
    return false;
  }
  game_flags[GF_NENPYOUICHI_KANTOKUKEIREKI_SAVED] = nenpyouichi_kantokukeireki;
  race_tables_settle();  // save5 holds the work copies of the last relay's field
  game_make_dirs("settei");
  game_make_dirs("save");

  // An earlier save that could not be completed is completed first: new .tmp
  // files must never meet an old commit record.
  const char* failed = nullptr;
  if (!save_recover()) failed = kCommitRecord;

  // Every file, in commit order: the scroll positions, the history lengths,
  // the list of race files, then save5, save4, save3, save2 and save; each
  // written once as .tmp, side by side, straight from the tables (nothing
  // changes them until the writes are done).
  game_commit commit(kCommitRecord);
  bool complete = false;
  bool gone = false;
  if (!failed) {
    std::vector<std::vector<save_block_info>> lists;
    std::vector<const char*> paths;
    for (int f = 0; f < SETTEI_FILE_COUNT; ++f) {
      lists.push_back(settei_blocks(f));
      paths.push_back(settei_file_path(f));
    }
    const std::string lengths = history_lengths_text();
    const std::string races = race_files_text(lengths);
    for (int f = 0; f < SAVE_FILE_COUNT; ++f) {
      lists.push_back(save_blocks(f));
      paths.push_back(save_file_path(f));
    }
    for (const auto& l : lists) size_spare(l);  // no buffer moves under an entry made
    std::vector<std::vector<game_block>> io;
    for (const auto& l : lists) io.push_back(io_blocks(l, false));
    game_block texts[] = {{const_cast<char*>(lengths.data()), lengths.size()},
                          {const_cast<char*>(races.data()), races.size()}};
    std::vector<game_commit::file> files;
    for (int f = 0; f < SETTEI_FILE_COUNT; ++f) files.push_back({paths[f], io[f].data(), io[f].size()});
    files.push_back({HISTORY_LENGTHS_DAT, &texts[0], 1});
    files.push_back({RACE_FILES_DAT, &texts[1], 1});
    for (int f = SETTEI_FILE_COUNT; f < static_cast<int>(io.size()); ++f)
      files.push_back({paths[f], io[f].data(), io[f].size()});
    if (!commit.add_all(files)) failed = "save";  // the file is commit.failed_file()
    // The window is asked after each save file's turn, as when they were
    // written one after another: closed before the last one's, the save is
    // not complete and the old one stays; closed after it, the complete save
    // is put in place like any other, and the game then ends.
    int asked = 0;
    for (; !failed && !gone && asked < SAVE_FILE_COUNT; ++asked) gone = pump_messages() == -1;
    complete = !failed && asked == SAVE_FILE_COUNT && commit.file_count() == all_save_paths().size();
  }
  if (gone) game_mode = MODE_QUIT;
  game_commit::result r = game_commit::NOT_COMMITTED;
  if (complete) {
    r = commit.commit();
  } else {
    commit.abandon();
  }
  if (gone && !complete) {  // closed before the save was complete
    save_failed = 1;
    return false;
  }
  if (r == game_commit::COMMITTED) {
    game_remove(HISTORY_KEPT_DAT);  // kept for the save just replaced
    race_files_saved();
    save_failed = 0;
    return true;
  }
  save_failed = 1;
  if (gone) return false;
  char text[256];
  const char* what = !commit.failed_file().empty() ? commit.failed_file().c_str() : failed ? failed : "save";
  if (r == game_commit::PENDING || failed == kCommitRecord) {
    // a save is decided but not all of it is in place; the next start or
    // load completes it
    std::snprintf(text, sizeof text, "セーブデータの書き換えに失敗しました(%s) Hit any key", what);
  } else {
    std::snprintf(text, sizeof text, "セーブに失敗しました(%s)　前回のセーブデータは残っています Hit any key", what);
  }
  show_message_and_wait(text);
  return false;
}

// ---- load -----------------------------------------------------------------------------

bool load_read_file(int file) {
  std::vector<save_block_info> blocks = save_blocks(file);
  std::vector<game_block> io = io_blocks(blocks, true);
  return game_read_exact(save_file_path(file), io.data(), io.size());
}

void load_game() {
  show_line("走り込み中です… 長時間かかる可能性があります");
  if (pump_messages() == -1) {
    game_mode = MODE_QUIT;
    load_failed = 1;
    return;
  }
  load_failed = 0;

  // A save stopped part-way is completed or undone before anything is read.
  if (!save_recover()) {
    show_message_and_wait("セーブデータを読み込めません(save/commit.dat) Hit any key");
    load_failed = 1;
    return;
  }
  if (!game_file_exists(save_file_path(SAVE_FILE_SAVE5))) {
    char text[160];
    std::snprintf(text, sizeof text, "セーブデータが見つかりません(%s) Hit any key", save_file_path(SAVE_FILE_SAVE5));
    show_message_and_wait(text);
    load_failed = 1;
    return;
  }
  // The history and race files are listed, and the history lengths of the
  // save read, while the save is checked and read (nothing changes them
  // before the cut-back and the roll-back below use them).
  std::future<history_cut_plan> history_plan;
  std::future<race_tree> race_listing;
  try {
    history_plan = std::async(std::launch::async, history_cut_back_plan);
    race_listing = std::async(std::launch::async, race_tree_now);
  } catch (const std::system_error&) {  // no thread to be had: each lists for itself
  }
  std::string problem;
  bool checked;
  {
    load_check_pass pass;
    checked = load_check_files(&problem) && load_check_records(&problem, true) && load_check_world(&problem, true);
  }
  if (!checked) {
    char text[320];
    std::snprintf(text, sizeof text, "セーブデータを読み込めません(%s) Hit any key", problem.c_str());
    show_message_and_wait(text);
    load_failed = 1;
    return;
  }

  // The files are complete and their values in range: read them in place.
  // Messages are pumped between files; a closed window ends the game after
  // the load has finished, so the world is never left half loaded.
  start_fields start;
  bool gone = false;
  bool ok = true;
  race_tables_fill_due = nullptr;  // save5 brings its own work copies
  const int order[] = {SAVE_FILE_SAVE5, SAVE_FILE_SAVE4, SAVE_FILE_SAVE3};
  for (int f : order) {
    ok = ok && load_read_file(f);
    if (pump_messages() == -1) gone = true;
  }
  const bool have_save2 = game_file_exists(save_file_path(SAVE_FILE_SAVE2));
  const bool save2_zeros = have_save2 && load_save2_zero_filled();
  if (ok && have_save2) ok = load_read_file(SAVE_FILE_SAVE2);
  if (!have_save2) std::memset(seichou_pattern, 0, sizeof seichou_pattern);
  ok = ok && load_read_file(SAVE_FILE_SAVE);
  if (!ok || !load_check_records(&problem, false) || !load_check_world(&problem, false)) {
    // The files changed or could not be read after they were checked: the
    // world is put back to that of a program start, no game.
    world_clear();
    start.restore();
    load_failed = 1;
    game_mode = MODE_TITLE;
    char text[320];
    std::snprintf(text, sizeof text, "セーブデータを読み込めません(%s) Hit any key",
                  ok ? problem.c_str() : "read error");
    show_message_and_wait(text);
    return;
  }
  // (made here when no thread could: its recorded lengths name the short files)
  const history_cut_plan planned = history_plan.valid() ? history_plan.get() : history_cut_back_plan();
  const history_cut_plan* plan = &planned;
  race_tree race_listed = race_listing.valid() ? race_listing.get() : race_tree_now();
  // History written after this save (a stop without saving) is cut away.
  std::vector<std::string> short_history;
  if (!history_cut_back(&short_history, plan))
    show_message_and_wait("履歴ファイルを元に戻せませんでした(save/history.dat) Hit any key");
  if (!short_history.empty()) show_short_history(short_history, planned.recorded);
  // Temporary files a stopped race day left beside the race files go (one may
  // be a second name of a race file: a later write must never meet it), then
  // the race files replaced after this save go back to the saved versions.
  // A leftover that cannot be removed is in no one's way: a write through
  // that name starts a new file.
  if (!game_batch_open())
    for (const std::string& rel : race_listed.leftovers) game_remove(rel.c_str());
  {
    std::string failed_race;
    if (!race_files_roll_back(&failed_race, &race_listed.files)) {
      char text[320];
      std::snprintf(text, sizeof text, "レースのファイルを元に戻せませんでした(%s) Hit any key", failed_race.c_str());
      show_message_and_wait(text);
    }
  }

  if (!have_save2) {  // every runner now has growth pattern 0; keep that in the save
    game_block b{seichou_pattern, sizeof seichou_pattern};
    game_write_atomic(save_file_path(SAVE_FILE_SAVE2), &b, 1);
  }
  {  // patterns outside 0..19 (a damaged save2.dat) would pick no growth row: 0, said once
    constexpr int32_t kGrowthPatterns = 20;
    int out_of_range = 0;
    for (int32_t& p : seichou_pattern)
      if (p < 0 || p >= kGrowthPatterns) p = 0, ++out_of_range;
    if (out_of_range > 0) {
      game_block b{seichou_pattern, sizeof seichou_pattern};
      game_write_atomic(save_file_path(SAVE_FILE_SAVE2), &b, 1);
      char text[200];
      std::snprintf(text, sizeof text, "%sの成長パターンが範囲外(0～19以外)の選手%d人を成長パターン0として読み込みました Hit any key",
                    save_file_path(SAVE_FILE_SAVE2), out_of_range);
      show_message_and_wait(text);
    }
  }
  if (!have_save2 || save2_zeros) {  // an older save: accepted, and said once
    char text[200];
    std::snprintf(text, sizeof text, "%sが%sため、全選手の成長パターンを0として読み込みました Hit any key",
                  save_file_path(SAVE_FILE_SAVE2), have_save2 ? "空(すべて0)の" : "ない");
    show_message_and_wait(text);
  }

  load_repair_spare_f64();
  load_repair_spurt_tenacity();
  load_repair_taikousen_divisions();

  game_flags[GF_MEISHOU_BONUS_KOUKOU] = 0;
  {
    int32_t v = 0;
    game_block b{&v, sizeof v};
    if (game_read_exact("settei/meishousettei.dat", &b, 1)) {
      if (v >= -50 && v <= 800) game_flags[GF_MEISHOU_BONUS_KOUKOU] = v;  // else 0, as start-up takes it
    } else if (!game_file_exists("settei/meishousettei.dat")) {
      v = 0;
      game_make_dirs("settei");
      game_write_atomic("settei/meishousettei.dat", &b, 1);
    }
  }
  nenpyouichi_kantokukeireki = game_flags[GF_NENPYOUICHI_KANTOKUKEIREKI_SAVED];

  std::string damaged_settei;  // there but not readable: its positions start from 0, said once
  for (int f = 0; f < SETTEI_FILE_COUNT; ++f) {
    std::vector<save_block_info> blocks = settei_blocks(f);
    std::vector<game_block> io = io_blocks(blocks, true);
    if (!game_read_exact(settei_file_path(f), io.data(), io.size())) {
      for (const save_block_info& b : blocks) std::memset(b.data, 0, b.size);
      if (game_file_exists(settei_file_path(f))) damaged_settei += std::string(" ") + settei_file_path(f);
    }
  }
  if (!damaged_settei.empty()) {
    char text[600];
    std::snprintf(text, sizeof text, "年表の表示位置のファイルが壊れていたため、初期値で読み込みました(%s) Hit any key",
                  damaged_settei.c_str() + 1);
    show_message_and_wait(text);
  }
  if (gone) game_mode = MODE_QUIT;
}

void world_clear() {
  race_tables_fill_due = nullptr;
  for (int f = 0; f < SAVE_FILE_COUNT; ++f)
    for (const save_block_info& b : save_blocks(f))
      if (b.use == BLOCK_LIVE) std::memset(b.data, 0, b.size);
  // The saved values that are not zero when the program starts.
  course_px_per_row = 5;
  school_screen_facilities = 1;
  school_screen_tab = 1;
  roster_sort_key = 5;
  graduates_year = 2;
}

// ---- repairs ------------------------------------------------------------------------

void load_repair_spare_f64() {
  for (senshu_univ_rec& r : senshu_univ_table)
    if (r.tenacity > 99) std::memset(r.spare_f64, 0, sizeof r.spare_f64);
}

void load_repair_spurt_tenacity() {
  if (senshu_univ_table[0].tenacity <= 99) return;
  new_game_spurt_tenacity();
}

void load_repair_taikousen_divisions() {
  if (game_flags[GF_TAIKOUSEN_DIVISION + 0] != 0) return;
  new_game_divisions();
}
