#include "frame/name_lists.h"

#include <cstdio>
#include <cstring>

#include "frame/text_grammar.h"
#include "kit/gamefs.h"
#include "world/world_tables.h"

int32_t schools_per_todoufuken[47];

bool read_game_file(const char* relative, std::string* bytes) {
  FILE* f = game_fopen(relative, "rb");
  if (!f) return false;
  bytes->clear();
  char chunk[8192];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

namespace {

const unsigned char* bytes_of(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Reads a name list into a scratch copy and stores it only when it has a
// line for every slot: a short list changes nothing.
template <class Rec>
bool load_names(const char* path, Rec* table, int count) {
  std::string bytes;
  if (!read_game_file(path, &bytes)) return false;
  static char names[KOUKOU_COUNT][NAME_LEN];
  for (int k = 0; k < count; ++k) std::memcpy(names[k], table[k].name, NAME_LEN);
  if (parse_name_list(bytes_of(bytes), bytes.size(), names[0], NAME_LEN, count) < count) return false;
  for (int k = 0; k < count; ++k) std::memcpy(table[k].name, names[k], NAME_LEN);
  return true;
}

// Reads an id list into a scratch copy of the ids, checks every id against
// 0..limit-1 and only then stores them, so a bad list changes nothing.
template <class Rec>
bool load_ids(const char* path, Rec* table, int32_t Rec::*field, int count, int limit) {
  std::string bytes;
  if (!read_game_file(path, &bytes)) return false;
  static int32_t ids[KOUKOU_COUNT];
  for (int k = 0; k < count; ++k) ids[k] = table[k].*field;
  if (parse_number_table_int(bytes_of(bytes), bytes.size(), ids, sizeof ids[0], count) < count) return false;
  for (int k = 0; k < count; ++k)
    if (ids[k] < 0 || ids[k] >= limit) return false;
  for (int k = 0; k < count; ++k) table[k].*field = ids[k];
  return true;
}

}  // namespace

bool load_univ_names() { return load_names("data/name/name_univ.txt", univ_table, UNIV_COUNT); }
bool load_koukou_names() { return load_names("data/name/name_koukou.txt", koukou_table, KOUKOU_COUNT); }
bool load_todoufuken_names() {
  return load_names("data/name/name_todoufuken.txt", todoufuken_table, TODOUFUKEN_COUNT);
}
bool load_tiku_names() { return load_names("data/name/name_tiku.txt", tiku_table, TIKU_COUNT); }

bool load_todoufuken_ids() {
  if (!load_ids("data/name/todoufukenid.txt", koukou_table, &koukou_rec::todoufuken_id, KOUKOU_COUNT,
                TODOUFUKEN_COUNT))
    return false;
  std::memset(schools_per_todoufuken, 0, sizeof schools_per_todoufuken);
  for (int k = 0; k < KOUKOU_COUNT; ++k) ++schools_per_todoufuken[koukou_table[k].todoufuken_id];
  return true;
}

bool load_tiku_ids() {
  return load_ids("data/name/tikuid.txt", todoufuken_table, &area_rec::tiku_id, TODOUFUKEN_COUNT, TIKU_COUNT);
}

const name_list_step name_list_steps[6] = {
    {load_univ_names, "name_univ.txt読み込みに失敗"},
    {load_koukou_names, "name_koukou.txt読み込みに失敗"},
    {load_todoufuken_ids, "todoufukenid.txtの読み込みに失敗"},
    {load_todoufuken_names, "name_todoufuken.txt読み込みに失敗"},
    {load_tiku_ids, "tikuid.txtの読み込みに失敗"},
    {load_tiku_names, "name_tiku.txt読み込みに失敗"},
};
