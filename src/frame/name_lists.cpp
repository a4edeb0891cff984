#include "frame/name_lists.h"

#include <cstdio>
#include <cstring>

#include "frame/text_grammar.h"
#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "world/world_tables.h"

int32_t schools_per_todoufuken[47];
name_parts_table name_parts;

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

// ---- the name parts ----------------------------------------------------------------

namespace {

// True when a record's text ends inside it: a record whose 13 bytes hold no
// NUL fills its field (a name of 13 bytes, or a file whose records have
// shifted) and gives no name.
bool name_part_ended(const char* r) { return std::memchr(r, 0, NAME_PART_BYTES) != nullptr; }

// Ends a record's text at its NUL; a first byte of a character left without
// its second one goes with it. The name's length.
size_t end_name_part(char* r) {
  size_t len = strnlen(r, NAME_PART_BYTES - 1), keep = 0;
  while (keep < len) {
    size_t n = cp932_is_lead(static_cast<unsigned char>(r[keep])) ? 2 : 1;
    if (keep + n > len) break;
    keep += n;
  }
  std::memset(r + keep, 0, NAME_PART_BYTES - keep);
  return keep;
}

bool read_name_part_file(const char* path, char (*records)[NAME_PART_BYTES], int count, char* message,
                     size_t message_size) {
  std::string bytes;
  if (!read_game_file(path, &bytes) || bytes.size() < static_cast<size_t>(count) * NAME_PART_BYTES) {
    std::snprintf(message, message_size, "%sの読み込みに失敗", path);
    return false;
  }
  for (int k = 0; k < count; ++k) {
    char* r = records[k];
    std::memcpy(r, bytes.data() + static_cast<size_t>(k) * NAME_PART_BYTES, NAME_PART_BYTES);
    if (!name_part_ended(r)) {
      std::snprintf(message, message_size, "%sが壊れています(%d件目が13バイトの欄を埋めています)", path, k + 1);
      return false;
    }
    const size_t len = end_name_part(r);
    if (len == 0) {
      // a zero-filled or damaged file would name runners with nothing
      std::snprintf(message, message_size, "%sが壊れています(%d件目が空)", path, k + 1);
      return false;
    }
    if (!cp932_valid(r, len)) {  // bytes that are no characters (0xFF, a cut character)
      std::snprintf(message, message_size, "%sが壊れています(%d件目の文字が不正)", path, k + 1);
      return false;
    }
  }
  return true;
}

bool parts_ready = false;

}  // namespace

bool read_name_parts(char* message, size_t message_size) {
  parts_ready = read_name_part_file(NAME_MAE_DAT, name_parts.mae, NAME_MAE_RECORDS, message, message_size) &&
                read_name_part_file(NAME_ATO_DAT, name_parts.ato, NAME_ATO_RECORDS, message, message_size);
  return parts_ready;
}

bool name_parts_ready() { return parts_ready; }

int first_bad_name_part(const std::string& bytes, int count) {
  for (int k = 0; k < count && static_cast<size_t>(k + 1) * NAME_PART_BYTES <= bytes.size(); ++k) {
    char r[NAME_PART_BYTES];
    std::memcpy(r, bytes.data() + static_cast<size_t>(k) * NAME_PART_BYTES, NAME_PART_BYTES);
    if (!name_part_ended(r)) return k;
    const size_t len = end_name_part(r);
    if (len == 0 || !cp932_valid(r, len)) return k;
  }
  return -1;
}
