#include "frame/name_lists.h"

#include <cstdio>
#include <cstring>

#include "frame/text_grammar.h"
#include "kit/cp932.h"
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

int first_bad_name(const char* first, size_t stride, int count) {
  for (int k = 0; k < count; ++k)
    if (!cp932_name_ok(first + static_cast<size_t>(k) * stride, stride)) return k;
  return -1;
}

namespace {

const unsigned char* bytes_of(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

bool refuse(std::string* failure, const char* format, const char* path, int a = 0, int b = 0) {
  if (failure) {
    char text[200];
    std::snprintf(text, sizeof text, format, path, a, b);
    *failure = text;
  }
  return false;
}

// Reads a name list into a scratch copy and stores it only when it has a
// line for every slot and every name is whole: a short or damaged list
// changes nothing.
template <class Rec>
bool load_names(const char* path, Rec* table, int count, std::string* failure) {
  std::string bytes;
  if (!read_game_file(path, &bytes)) return refuse(failure, "%s読み込みに失敗", path);
  static char names[KOUKOU_COUNT][NAME_LEN];
  for (int k = 0; k < count; ++k) std::memcpy(names[k], table[k].name, NAME_LEN);
  if (parse_name_list(bytes_of(bytes), bytes.size(), names[0], NAME_LEN, count) < count)
    return refuse(failure, "%s読み込みに失敗", path);
  const int bad = first_bad_name(names[0], NAME_LEN, count);
  if (bad >= 0) return refuse(failure, "%sの%d行目の名前が空か壊れています", path, bad + 1);
  for (int k = 0; k < count; ++k) std::memcpy(table[k].name, names[k], NAME_LEN);
  return true;
}

// Reads an id list into a scratch copy of the ids, checks every id against
// 0..limit-1 and only then stores them, so a bad list changes nothing.
template <class Rec>
bool load_ids(const char* path, Rec* table, int32_t Rec::*field, int count, int limit, std::string* failure) {
  std::string bytes;
  if (!read_game_file(path, &bytes)) return refuse(failure, "%sの読み込みに失敗", path);
  static int32_t ids[KOUKOU_COUNT];
  for (int k = 0; k < count; ++k) ids[k] = table[k].*field;
  if (parse_number_table_int(bytes_of(bytes), bytes.size(), ids, sizeof ids[0], count) < count)
    return refuse(failure, "%sの読み込みに失敗", path);
  for (int k = 0; k < count; ++k)
    if (ids[k] < 0 || ids[k] >= limit) return refuse(failure, "%sの%d行目の番号が範囲外です(%d)", path, k + 1, ids[k]);
  for (int k = 0; k < count; ++k) table[k].*field = ids[k];
  return true;
}

}  // namespace

bool load_univ_names(std::string* failure) {
  return load_names("data/name/name_univ.txt", univ_table, UNIV_COUNT, failure);
}
bool load_koukou_names(std::string* failure) {
  return load_names("data/name/name_koukou.txt", koukou_table, KOUKOU_COUNT, failure);
}
bool load_todoufuken_names(std::string* failure) {
  return load_names("data/name/name_todoufuken.txt", todoufuken_table, TODOUFUKEN_COUNT, failure);
}
bool load_tiku_names(std::string* failure) {
  return load_names("data/name/name_tiku.txt", tiku_table, TIKU_COUNT, failure);
}

bool load_todoufuken_ids(std::string* failure) {
  if (!load_ids("data/name/todoufukenid.txt", koukou_table, &koukou_rec::todoufuken_id, KOUKOU_COUNT,
                TODOUFUKEN_COUNT, failure))
    return false;
  std::memset(schools_per_todoufuken, 0, sizeof schools_per_todoufuken);
  for (int k = 0; k < KOUKOU_COUNT; ++k) ++schools_per_todoufuken[koukou_table[k].todoufuken_id];
  return true;
}

bool load_tiku_ids(std::string* failure) {
  return load_ids("data/name/tikuid.txt", todoufuken_table, &area_rec::tiku_id, TODOUFUKEN_COUNT, TIKU_COUNT,
                  failure);
}

const name_list_load name_list_steps[6] = {load_univ_names,       load_koukou_names, load_todoufuken_ids,
                                           load_todoufuken_names, load_tiku_ids,     load_tiku_names};
