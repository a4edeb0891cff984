// Checks the shipped world data under gamedata/: every file the game reads at
// start-up, at a new game and before a race, read with the game's grammars,
// against the limits the rest of the program relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "frame/shipped_files.h"
#include "frame/text_grammar.h"
#include "kit/gamefs.h"
#include "kit/cp932.h"
#include "text_grammar.h"

using namespace datatest;

namespace {

// Every relative path in these tests is joined onto this root, so the data files are read from the
// source tree named by QV_SOURCE_DIR.
const std::string kGame = std::string(QV_SOURCE_DIR) + "/gamedata/";

// A missing file records a non-fatal failure and returns an empty string, so the calling test
// keeps running and its later checks fail on the empty content.
std::string shipped(const std::string& rel) {
  auto bytes = read_bytes(kGame + rel);
  if (!bytes) {
    ADD_FAILURE() << "missing shipped file " << rel;
    return std::string();
  }
  return *bytes;
}

// Counts newline bytes, so an unterminated last line is not counted: "a\nb" gives 1.
int line_count(const std::string& bytes) { return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')); }

// Keeps only lines that end in '\n', like line_count, and an empty line becomes an empty string:
// "x\n\ny" gives {"x", ""}.
std::vector<std::string> raw_lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      out.push_back(bytes.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// Used only in failure messages, so CP932 names print readably.
std::string show(const std::string& cp932) { return cp932_to_utf8(cp932); }

// Steps two bytes at a time and asks for a two-byte character at each step, so any one-byte
// character fails it; an empty string is false, not vacuously true.
bool all_full_width(const std::string& s) {
  for (size_t i = 0; i < s.size(); i += 2)
    if (cp932_char_len(s.c_str() + i) != 2) return false;
  return !s.empty();
}

// Compares raw bytes, so CP932 tails match byte for byte; a tail longer than the string never
// matches.
bool ends_with(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A name list of exactly `count` lines, every line stored whole.
std::vector<std::string> name_list(const std::string& rel, int count) {
  // The first reader stores at most 12 bytes per name and counts only stored lines, so comparing
  // each stored name with its raw line catches any line the reader would cut.
  std::string bytes = shipped(rel);
  NameList list = parse_name_list(bytes, count);
  EXPECT_EQ(line_count(bytes), count) << rel;
  EXPECT_EQ(list.stored, count) << rel;
  std::vector<std::string> lines = raw_lines(bytes);
  for (size_t i = 0; i < lines.size() && i < list.names.size(); ++i) {
    EXPECT_EQ(list.names[i], lines[i]) << rel << " line " << i + 1 << " is longer than 12 bytes";
    EXPECT_FALSE(lines[i].empty()) << rel << " line " << i + 1 << " is empty";
  }
  // The game's own reader stores the same names.
  std::vector<char> fields(static_cast<size_t>(count) * 13, 0);
  // The game's reader writes NUL-terminated names into 13-byte fields, 12 bytes plus the
  // terminator, into a zeroed buffer; its result must equal count.
  EXPECT_EQ(::parse_name_list(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), fields.data(), 13,
                              count),
            count)
      << rel;
  // Field i starts at byte 13 * i, and reading it as a C string stops at its terminator.
  for (int i = 0; i < count && i < static_cast<int>(list.names.size()); ++i)
    EXPECT_EQ(std::string(fields.data() + 13 * i), list.names[i]) << rel << " line " << i + 1;
  return list.names;
}

// A number table of exactly `count` lines, every line holding a value.
std::vector<int> int_table(const std::string& rel, int count) {
  std::string bytes = shipped(rel);
  EXPECT_EQ(line_count(bytes), count) << rel;
  std::vector<int> out;
  // An empty slot is recorded as a failure and returned as 0, so the result keeps one entry per
  // slot and callers can index it.
  auto slots = parse_int_table(bytes, count);
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_TRUE(slots[i].has_value()) << rel << " line " << i + 1 << " holds no number";
    out.push_back(slots[i].value_or(0));
  }
  // The game's own reader takes the same values.
  std::vector<int32_t> game(static_cast<size_t>(count), 0);
  // The game's reader writes int32 values at a stride of sizeof(int32_t) into a zeroed buffer;
  // both its count and each value must agree with the first reader.
  EXPECT_EQ(parse_number_table_int(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), game.data(),
                                   sizeof(int32_t), count),
            count)
      << rel;
  for (int i = 0; i < count && i < static_cast<int>(out.size()); ++i)
    EXPECT_EQ(game[i], out[i]) << rel << " line " << i + 1;
  return out;
}

// ---------------------------------------------------------------- every text file

TEST(ShippedText, EveryFileIsCp932WithLfLineEnds) {
  int files = 0;
  // Walks every .txt under data/ at any depth; binary .dat records and other files are skipped
  // here.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kGame + "data")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    ++files;
    std::string rel = std::filesystem::relative(entry.path(), kGame).string();
    std::string bytes = shipped(rel);
    // ASSERT ends the test on an empty file, because the back() call below needs at least one
    // byte.
    ASSERT_FALSE(bytes.empty()) << rel;
    EXPECT_EQ(bytes.back(), '\n') << rel << ": last line not ended";
    // Fails when the file starts with the three bytes of a UTF-8 byte-order mark; compare returns
    // 0 only on a match.
    EXPECT_NE(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << rel << ": byte-order mark";
    EXPECT_TRUE(cp932_valid(bytes.data(), bytes.size())) << rel << ": not CP932";
    for (size_t i = 0; i < bytes.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      // The trail byte of a two-byte character is stepped over, so only single bytes are judged. A
      // CR is below 0x20, so a CRLF file stops here; this is what enforces LF-only line ends.
      if (cp932_is_lead(c)) { ++i; continue; }
      if (c == '\n') continue;
      ASSERT_FALSE(c < 0x20 || c == 0x7F) << rel << ": control byte " << int(c) << " at " << i;
    }
    for (const std::string& line : raw_lines(bytes)) EXPECT_FALSE(line.empty()) << rel << ": empty line";
  }
  // A floor on the file count, so a wrong root that finds nothing cannot pass every check
  // vacuously.
  EXPECT_GE(files, 60);
}

// The manifest start-up checks the shipped files against lists every file of
// gamedata/ the game only reads (all but settei/ and dot files) with its size
// and CRC-32 as it is in the tree, in path order.
TEST(ShippedText, ManifestListsEveryFileAsItIs) {
  std::vector<std::string> paths;
  for (const auto& e : std::filesystem::recursive_directory_iterator(kGame)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = std::filesystem::relative(e.path(), kGame).generic_string();
    // rfind(prefix, 0) == 0 is a prefix test. The manifest leaves itself out because its own CRC
    // would change with every write. generic_string gives '/' separators on every platform.
    if (rel.rfind("settei/", 0) == 0 || e.path().filename().string()[0] == '.' || rel == SHIPPED_MANIFEST) continue;
    paths.push_back(rel);
  }
  // Sorting makes the expected text independent of the order of the directory walk, which the
  // filesystem does not fix.
  std::sort(paths.begin(), paths.end());
  std::string want;
  for (const std::string& rel : paths) {
    const std::string bytes = shipped(rel);
    char head[40];
    // Each line is the CRC as eight lower-case hex digits, a space, the size in decimal, a space
    // and the path; 40 bytes holds 8 + 1 + 20 + 1 and the NUL.
    std::snprintf(head, sizeof head, "%08x %zu ", game_crc32(bytes.data(), bytes.size()), bytes.size());
    want += head + rel + "\n";
  }
  EXPECT_NE(std::find(paths.begin(), paths.end(), "mmd/test39000.vmd"), paths.end());  // the figures too
  // The whole text is compared at once, so a failure shows every differing line.
  EXPECT_EQ(shipped(SHIPPED_MANIFEST), want) << "run tools/gen_data/gen_data.py after changing a shipped file";
}

TEST(ShippedText, WindowModeFileSelectsWindow) {
  // The file must be exactly one byte of value 1; any other length fails as well.
  EXPECT_EQ(shipped("settei/windowmode.dat"), std::string(1, '\x01'));
}

// ---------------------------------------------------------------- name and id lists

TEST(NameLists, UniversitiesAreFortyShortDistinctStems) {
  // name_list also fails unless the file has exactly 40 lines, each stored whole.
  auto names = name_list("data/name/name_univ.txt", 40);
  std::set<std::string> seen;
  for (const auto& n : names) {
    EXPECT_TRUE(all_full_width(n) && n.size() <= 12) << show(n);
    EXPECT_FALSE(ends_with(n, "大学")) << show(n);
    EXPECT_TRUE(seen.insert(n).second) << "repeated " << show(n);
  }
}

TEST(NameLists, HighSchoolsAreStemsGroupedByPrefecture) {
  auto names = name_list("data/name/name_koukou.txt", 1741);
  for (const auto& n : names) EXPECT_FALSE(ends_with(n, "高校")) << show(n);
  // a few municipalities by position: the first of Hokkaido, Tokyo's first
  // special ward, the last of Okinawa
  auto ids = int_table("data/name/todoufukenid.txt", 1741);
  EXPECT_EQ(names[0], "札幌");
  EXPECT_EQ(names[1740], "与那国");
  // Prefecture id 12 is Tokyo (names[12] of the prefecture list is 東京都). Ids ascend, so the first
  // school with id 12 is Tokyo's first.
  auto tokyo = std::find(ids.begin(), ids.end(), 12) - ids.begin();
  // Stops the test if no school has id 12, since find would return end and index 1741 is past the
  // list.
  ASSERT_LT(tokyo, 1741);
  EXPECT_EQ(names[static_cast<size_t>(tokyo)], "千代田区");  // 千代田町 in 群馬 shares the stem

  std::vector<int> per_pref(47, 0);
  for (size_t i = 0; i < ids.size(); ++i) {
    // ASSERT, because an id outside 0..46 would index per_pref out of bounds.
    ASSERT_TRUE(ids[i] >= 0 && ids[i] <= 46) << "school " << i << " prefecture " << ids[i];
    if (i > 0) {
      // Non-decreasing ids keep each prefecture's schools in one contiguous block; the colour test
      // below relies on this.
      EXPECT_LE(ids[i - 1], ids[i]) << "school " << i << " out of prefecture order";
    }
    ++per_pref[static_cast<size_t>(ids[i])];
  }
  for (int p = 0; p < 47; ++p) {
    EXPECT_GE(per_pref[p], 10) << "prefecture " << p;
    EXPECT_LE(per_pref[p], 179) << "prefecture " << p << " overflows a relay field";
  }
  // Every school a name of its own: a repeated stem keeps its suffix, or its
  // prefecture where the whole municipality name repeats too.
  std::set<std::string> seen;
  for (const auto& n : names) {
    EXPECT_TRUE(all_full_width(n) && n.size() <= 12) << show(n);
    EXPECT_TRUE(seen.insert(n).second) << "repeated " << show(n);
  }
  // Checks both ways a repeated name is told apart; the next line proves the bare stem 釧路 is not
  // kept beside its suffixed forms.
  for (const char* n : {"釧路市", "釧路町", "池田市", "北海道池田", "福井池田", "府中町", "東京府中", "広島府中"})
    EXPECT_EQ(seen.count(n), 1u) << n;
  EXPECT_EQ(seen.count("釧路"), 0u);
}

// Two colours a player tells apart: hues 20 degrees or more apart (both well
// saturated), or brightness (the largest component) 20% or more apart.
bool colours_distinct(const int32_t a[3], const int32_t b[3]) {
  // Plain RGB to HSV: v is the largest component over 255, saturation is the spread over the
  // largest, and hue in degrees comes from whichever component is largest.
  auto hsv = [](const int32_t c[3], double* h, double* sat, double* v) {
    const int mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
    *v = mx / 255.0;
    *sat = mx == 0 ? 0.0 : (mx - mn) / static_cast<double>(mx);
    const double d = mx - mn;
    if (d == 0) *h = 0;
    else if (mx == c[0]) *h = 60.0 * std::fmod((c[1] - c[2]) / d + 6.0, 6.0);
    else if (mx == c[1]) *h = 60.0 * ((c[2] - c[0]) / d + 2.0);
    else *h = 60.0 * ((c[0] - c[1]) / d + 4.0);
  };
  double ha, sa, va, hb, sb, vb;
  hsv(a, &ha, &sa, &va);
  hsv(b, &hb, &sb, &vb);
  // Brightness decides first: a gap of 0.2, about 51 of 255, is enough whatever the hues. For
  // example, violet 230/255 = 0.902 against 150/255 = 0.588 gives a gap of 0.314, so the pair is
  // distinct.
  if (std::fabs(va - vb) >= 0.2) return true;
  // Takes the shorter way round the hue circle, so 350° and 10° are 20 apart, not 340.
  const double dh = std::fabs(ha - hb), hue_gap = std::min(dh, 360.0 - dh);
  // Both colours need saturation 0.5 or more, so greys, whose hue means nothing, are never told
  // apart by hue. Red (242,36,36) has hue 0, and orange (242,128,36) has hue 26.8° with saturation
  // 0.85, so that pair is distinct.
  return sa >= 0.5 && sb >= 0.5 && hue_gap >= 20.0;
}

TEST(ColoursDistinct, Cases) {
  struct colour_case {
    int32_t a[3], b[3];
    bool distinct;
  } cases[] = {
      {{150, 60, 230}, {160, 55, 235}, false},  // two violets
      {{150, 60, 230}, {90, 40, 150}, true},    // one violet darker
      {{242, 36, 36}, {242, 128, 36}, true},    // red and orange
      {{242, 36, 36}, {242, 60, 36}, false},    // red and a red 6 degrees on
      {{128, 128, 128}, {140, 120, 120}, false},  // greys: no hue to tell
  };
  // Each case is identified in a failure by the two red components.
  for (const colour_case& c : cases) EXPECT_EQ(colours_distinct(c.a, c.b), c.distinct) << c.a[0] << "," << c.b[0];
}

// The uniform colours: six arrays of int32 (R1, G1, B1, R2, G2, B2), one value
// per team, every component 0..255. Any two teams of one field (the 40
// universities; the schools of a region, and so of a prefecture and of a
// region's meet) differ clearly in the upper or the lower colour; teams next to
// each other in a prefecture, and any two universities, in the upper one; no
// team wears one colour above and below.
TEST(ShippedText, UniformColoursOfTheirOwnForEveryTeam) {
  struct colour_file {
    const char* path;
    int teams;
  };
  auto pref = int_table("data/name/todoufukenid.txt", 1741);
  auto region = int_table("data/name/tikuid.txt", 47);
  for (const colour_file& f : {colour_file{"settei/unicolor.dat", 40}, colour_file{"settei/unicolor_koukou.dat", 1741}}) {
    SCOPED_TRACE(f.path);
    const std::string bytes = shipped(f.path);
    // The file is column-major, holding every team's R1, then every G1, and so on, four bytes
    // each; 40 teams make 960 bytes.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(f.teams) * 6 * 4);
    std::vector<std::array<int32_t, 6>> c(static_cast<size_t>(f.teams));
    for (int t = 0; t < f.teams; ++t)
      for (int k = 0; k < 6; ++k) {
        // Component k of team t starts at byte 4 * (k * teams + t); with 40 teams, G1 of team 3 is
        // at 172. memcpy reads the int32 without needing alignment.
        std::memcpy(&c[static_cast<size_t>(t)][static_cast<size_t>(k)], bytes.data() + 4 * (static_cast<size_t>(k) * f.teams + t), 4);
        EXPECT_TRUE(c[static_cast<size_t>(t)][static_cast<size_t>(k)] >= 0 && c[static_cast<size_t>(t)][static_cast<size_t>(k)] <= 255) << t;
      }
    // Only the 40-team file is treated as the universities; any other count means schools.
    const bool schools = f.teams != 40;
    auto upper = [&](int t) { return c[static_cast<size_t>(t)].data(); };
    auto lower = [&](int t) { return c[static_cast<size_t>(t)].data() + 3; };
    // Goes through the school's prefecture, then maps that prefecture to its region with tikuid.
    auto region_of = [&](int t) { return region[static_cast<size_t>(pref[static_cast<size_t>(t)])]; };
    int alike = 0;
    for (int t = 0; t < f.teams; ++t) {
      EXPECT_TRUE(colours_distinct(upper(t), lower(t))) << "team " << t << " upper and lower alike";
      // Relies on the prefecture blocks checked above, so team t − 1 is the previous school of the
      // same prefecture.
      if (schools && t > 0 && pref[static_cast<size_t>(t)] == pref[static_cast<size_t>(t) - 1]) {
        EXPECT_TRUE(colours_distinct(upper(t), upper(t - 1))) << "schools " << t - 1 << " and " << t;
      }
      for (int o = 0; o < t; ++o) {
        // Schools are compared only within one region; universities compare every pair, about 780
        // pairs.
        if (schools && region_of(o) != region_of(t)) continue;
        // Universities must differ in the upper colour; schools pass if either the upper or the
        // lower colour differs.
        const bool told = colours_distinct(upper(o), upper(t)) || (schools && colours_distinct(lower(o), lower(t)));
        // Only the first ten alike pairs are reported, so a bad file cannot flood the log; the
        // count below still fails with the full total.
        if (!told && ++alike <= 10) ADD_FAILURE() << "teams " << o << " and " << t << " of one field alike";
      }
    }
    EXPECT_EQ(alike, 0);
  }
}

TEST(NameLists, PrefecturesInOfficialOrderWithFullNames) {
  auto names = name_list("data/name/name_todoufuken.txt", 47);
  EXPECT_EQ(names[0], "北海道");
  EXPECT_EQ(names[1], "青森県");
  EXPECT_EQ(names[12], "東京都");
  EXPECT_EQ(names[13], "神奈川県");
  EXPECT_EQ(names[25], "京都府");
  EXPECT_EQ(names[26], "大阪府");
  EXPECT_EQ(names[46], "沖縄県");
  std::set<std::string> seen;
  for (const auto& n : names) {
    EXPECT_TRUE(ends_with(n, "都") || ends_with(n, "道") || ends_with(n, "府") || ends_with(n, "県")) << show(n);
    EXPECT_TRUE(seen.insert(n).second) << "repeated " << show(n);
  }
}

TEST(NameLists, ElevenRegionsWithTheirPrefectureCounts) {
  auto names = name_list("data/name/name_tiku.txt", 11);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 11u);
  for (const auto& n : names) EXPECT_FALSE(ends_with(n, "地区")) << show(n);

  auto region = int_table("data/name/tikuid.txt", 47);
  std::vector<int> count(11, 0);
  for (int p = 0; p < 47; ++p) {
    ASSERT_TRUE(region[p] >= 0 && region[p] <= 10) << "prefecture " << p << " region " << region[p];
    ++count[static_cast<size_t>(region[p])];
  }
  // The counts sum to 47, one entry per prefecture.
  EXPECT_EQ(count, (std::vector<int>{1, 6, 4, 4, 5, 4, 6, 5, 4, 4, 4}));
  EXPECT_EQ(region[0], 0);  // Hokkaido alone in region 0
}

// ---------------------------------------------------------------- runner name parts

std::vector<std::string> name_records(const std::string& rel) {
  std::string bytes = shipped(rel);
  // The file is a run of fixed 13-byte records; a size that is not a multiple of 13 leaves
  // trailing bytes that are never read.
  EXPECT_EQ(bytes.size() % 13, 0u) << rel;
  std::vector<std::string> out;
  for (size_t k = 0; k + 13 <= bytes.size(); k += 13) {
    const char* rec = bytes.data() + k;
    // strnlen never reads past the record; a record with no NUL gives 13 and fails the next check.
    size_t len = strnlen(rec, 13);
    EXPECT_LE(len, 12u) << rel << " record " << k / 13 << " not NUL-terminated";
    // Every byte after the name must be zero, so no stray bytes hide in the padding.
    for (size_t i = len; i < 13; ++i) EXPECT_EQ(rec[i], '\0') << rel << " record " << k / 13 << " padding";
    // Keeps at most 12 bytes, so a bad record still gives a usable string.
    out.emplace_back(rec, std::min<size_t>(len, 12));
  }
  return out;
}

TEST(NameParts, EveryFamilyAndGivenPairFitsTheNameField) {
  auto family = name_records("data/name/name_mae.dat");
  auto given = name_records("data/name/name_ato.dat");
  EXPECT_GE(family.size(), 2000u);
  EXPECT_GE(given.size(), 2232u);
  size_t longest_family = 0, longest_given = 0;
  // Repeats are checked within each list only; the same name may appear as both a family and a
  // given name.
  for (auto* list : {&family, &given}) {
    std::set<std::string> seen;
    for (const auto& n : *list) {
      EXPECT_TRUE(all_full_width(n)) << show(n);
      EXPECT_TRUE(cp932_valid(n.data(), n.size())) << show(n);
      EXPECT_TRUE(seen.insert(n).second) << "repeated " << show(n);
    }
  }
  for (const auto& n : family) longest_family = std::max(longest_family, n.size());
  for (const auto& n : given) longest_given = std::max(longest_given, n.size());
  // "family given" is cut at 12 bytes by the game: no pair may reach the cut
  EXPECT_LE(longest_family + 1 + longest_given, 12u);
  EXPECT_EQ(family[0], "佐藤");
}

// ---------------------------------------------------------------- start tables

TEST(StartTables, UniversityFameFallsWithIdAndSeedsAreStrongest) {
  auto fame = int_table("data/meisei/shokiti.txt", 40);
  auto power = int_table("data/ikuseiryoku/shokiti.txt", 40);
  for (int u = 0; u < 40; ++u) {
    EXPECT_GE(fame[u], 1) << "university " << u;
    EXPECT_TRUE(power[u] >= 100 && power[u] <= 999) << "university " << u << " power " << power[u];
    if (u > 0) {
      // Strictly falling values, so university 0 has the most fame and no two share a value.
      EXPECT_LT(fame[u], fame[u - 1]) << "university " << u;
    }
  }
}

TEST(StartTables, SchoolsHaveFameAndPrefecturesHaveClearFavourites) {
  auto fame = int_table("data/meisei/shokiti_koukou.txt", 1741);
  auto power = int_table("data/ikuseiryoku/shokiti_koukou.txt", 1741);
  auto ids = int_table("data/name/todoufukenid.txt", 1741);
  std::vector<std::vector<int>> by_pref(47);
  for (int s = 0; s < 1741; ++s) {
    EXPECT_GE(fame[s], 1) << "school " << s;
    EXPECT_TRUE(power[s] >= 100 && power[s] <= 999) << "school " << s << " power " << power[s];
    // Ids out of range are skipped here; their range is checked in the school-name test.
    if (ids[s] >= 0 && ids[s] < 47) by_pref[static_cast<size_t>(ids[s])].push_back(fame[s]);
  }
  for (int p = 0; p < 47; ++p) {
    auto f = by_pref[static_cast<size_t>(p)];
    ASSERT_GE(f.size(), 3u);
    // Reverse iterators sort in descending order, so f[0] is the best-known school.
    std::sort(f.rbegin(), f.rend());
    int median = f[f.size() / 2];
    // An integer form of f[0] ≥ 1.3 × f[1]; for example, f[1] = 100 needs f[0] ≥ 130.
    EXPECT_GE(f[0] * 10, f[1] * 13) << "prefecture " << p << ": no clear favourite";
    // The median is the middle of the descending list; the ASSERT above ensures f[2] exists.
    EXPECT_GE(f[2], 5 * median) << "prefecture " << p << ": top three not above the field";
  }
}

// ---------------------------------------------------------------- fame by place

struct FameCase {
  const char* file;
  int lines;
  int paid_places;  // places that must earn fame (the field of the race)
};

TEST(FameTables, OneFallingValuePerPlace) {
  const FameCase cases[] = {
      {"ekiden10", 40, 10},     {"ekiden11", 40, 15},     {"ekiden01", 40, 20},
      {"half03", 40, 8},        {"yosenkoukou", 10, 10},  {"tikutaikai", 6, 6},
      {"ekidenkoukou", 58, 58}, {"ekidenima", 150, 150},  {"zentai5000", 1741, 100},
      {"zentai1500", 1741, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto v = int_table(std::string("data/meisei/") + c.file + ".txt", c.lines);
    for (int i = 0; i < c.lines; ++i) {
      EXPECT_GE(v[i], 0) << "place " << i + 1;
      if (i > 0) {
        EXPECT_LE(v[i], v[i - 1]) << "place " << i + 1;
      }
      // Places after the paid ones may pay 0; ekiden10 has 40 lines, but only the first 10 must be
      // positive.
      if (i < c.paid_places) {
        EXPECT_GT(v[i], 0) << "place " << i + 1;
      }
    }
  }
}

TEST(FameTables, TrackDaysPayHundredDownToOne) {
  for (const char* file : {"data/meisei/zentai5000.txt", "data/meisei/zentai1500.txt"}) {
    auto v = int_table(file, 1741);
    // Place i + 1 pays 100 − i: place 1 pays 100, place 100 pays 1, and place 101 onward pays 0.
    for (int i = 0; i < 1741; ++i) EXPECT_EQ(v[i], i < 100 ? 100 - i : 0) << file << " line " << i + 1;
  }
}

// ---------------------------------------------------------------- courses

struct Course {
  std::string stem;
  std::vector<std::vector<double>> stages;  // slope per 100 m row
  // Sums slope × 100 m over every row of stages 0 through stage, measured from 0 at the start; a
  // slope of 0.01 adds 1 m per row.
  double altitude_after(size_t stage) const {  // metres at the end of stage (0-based)
    double a = 0;
    for (size_t k = 0; k <= stage; ++k)
      for (double s : stages[k]) a += s * 100.0;
    return a;
  }
};

Course load_course(const std::string& stem) {
  Course c{stem, {}};
  // A missing or unreadable count records a failure and loads no stages.
  auto count = parse_single_int(shipped("data/kukansuu/" + stem + "/kukansuu.txt"));
  EXPECT_TRUE(count.has_value()) << stem;
  // Reads at most 20 stages, named 01.txt, 02.txt and so on.
  for (int k = 1; k <= count.value_or(0) && k <= 20; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.txt", k);
    std::string bytes = shipped("data/hyoukousa/" + stem + "/" + name);
    StageRows rows = parse_stage(bytes);
    // parse_stage keeps at most 300 rows, so comparing with the newline count catches a longer
    // file.
    EXPECT_EQ(static_cast<int>(rows.slopes.size()), line_count(bytes)) << stem << " stage " << k << " beyond 300 rows";
    std::vector<double> slopes;
    for (size_t r = 0; r < rows.slopes.size(); ++r) {
      // A row without a number fails and is kept as 0, so the row count stays right.
      EXPECT_TRUE(rows.slopes[r].has_value()) << stem << " stage " << k << " row " << r + 1;
      slopes.push_back(rows.slopes[r].value_or(0.0));
    }
    c.stages.push_back(slopes);
  }
  return c;
}

struct CourseCase {
  const char* stem;
  std::vector<int> rows;  // expected 100 m rows of each stage
  int tolerance;          // rows either way
  int max_rows;           // longest stage the race model handles well
};

TEST(Courses, StageCountsLengthsAndSlopes) {
  const CourseCase cases[] = {
      {"ekiden10", {80, 58, 85, 63, 63, 102}, 3, 300},
      {"ekiden11", {95, 111, 119, 118, 124, 128, 176, 197}, 10, 300},
      {"ekiden01", {213, 231, 214, 210, 210, 210, 213, 214, 231, 230}, 10, 300},
      {"yosen01", {211}, 0, 300},
      {"half03", {211}, 0, 300},
      {"ekidenkoukou", {100, 30, 81, 81, 30, 50, 50}, 0, 105},
      {"ekidenima", {80, 80, 80, 80, 52, 52}, 3, 105},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    Course course = load_course(c.stem);
    // An ASSERT inside the loop ends the whole test, so the cases after a wrong stage count go
    // unchecked.
    ASSERT_EQ(course.stages.size(), c.rows.size());
    for (size_t k = 0; k < c.rows.size(); ++k) {
      int rows = static_cast<int>(course.stages[k].size());
      // A tolerance of 0 demands the exact row count.
      EXPECT_NEAR(rows, c.rows[k], c.tolerance) << "stage " << k + 1;
      EXPECT_GE(rows, 1);
      EXPECT_LE(rows, c.max_rows) << "stage " << k + 1;
      for (size_t r = 0; r < course.stages[k].size(); ++r)
        EXPECT_LE(std::abs(course.stages[k][r]), 0.10) << "stage " << k + 1 << " row " << r + 1;
    }
  }
}

TEST(Courses, NovemberRelayLongLastStages) {
  Course c = load_course("ekiden11");
  ASSERT_EQ(c.stages.size(), 8u);
  size_t total = 0;
  for (size_t k = 0; k < 8; ++k) {
    size_t rows = c.stages[k].size();
    total += rows;
    if (k < 6) {
      // Rows are 100 m, so 95 to 130 rows means stages of 9.5 to 13 km.
      EXPECT_TRUE(rows >= 95 && rows <= 130) << "stage " << k + 1 << ": " << rows;
    } else {
      EXPECT_GT(rows, 160u) << "stage " << k + 1;
    }
  }
  // 1070 ± 30 rows is about 107 km in all.
  EXPECT_NEAR(static_cast<double>(total), 1070.0, 30.0);
}

TEST(Courses, NewYearRelayClimbsToTheLakeAndComesDown) {
  Course c = load_course("ekiden01");
  ASSERT_EQ(c.stages.size(), 10u);
  size_t total = 0;
  for (const auto& s : c.stages) total += s.size();
  // 2170 ± 30 rows is about 217 km.
  EXPECT_NEAR(static_cast<double>(total), 2170.0, 30.0);

  double top_before = 0, a = 0;
  for (size_t k = 0; k < 4; ++k)
    for (double s : c.stages[k]) top_before = std::max(top_before, a += s * 100.0);
  EXPECT_LT(top_before, 200.0) << "the first four stages run near the sea";

  // altitude_after(3) is the end of stage 4, which is where stage 5 starts.
  double start5 = c.altitude_after(3), end5 = c.altitude_after(4), end6 = c.altitude_after(5);
  EXPECT_LT(start5, 100.0);
  EXPECT_GT(end5, 700.0) << "stage 5 ends on the mountain";
  double peak = end5;
  // Restarts a at the start of stage 5, so peak tracks the highest point within stage 5.
  a = start5;
  for (double s : c.stages[4]) peak = std::max(peak, a += s * 100.0);
  EXPECT_GT(peak, 800.0);
  EXPECT_LT(end6, start5 + 50.0) << "stage 6 comes back down";
  EXPECT_LT(std::abs(c.altitude_after(9)), 50.0) << "the race ends where it started";
}

TEST(Courses, HalfMarathonsRunOnFlatLoops) {
  for (const char* stem : {"yosen01", "half03"}) {
    Course c = load_course(stem);
    ASSERT_EQ(c.stages.size(), 1u) << stem;
    // lo and hi start at 0, so the measured spread always includes the start height.
    double a = 0, lo = 0, hi = 0;
    for (double s : c.stages[0]) {
      // At most 2 m of rise or fall per 100 m row.
      EXPECT_LE(std::abs(s), 0.02) << stem;
      a += s * 100.0;
      lo = std::min(lo, a);
      hi = std::max(hi, a);
    }
    EXPECT_LT(hi - lo, 20.0) << stem;
  }
}

// ---------------------------------------------------------------- the readers above

TEST(Grammars, NameListStoresOnlyTerminatedLinesOfTwelveBytes) {
  // "abcdefghijkl" is exactly 12 bytes and is kept; "last" has no newline and is not stored;
  // unfilled entries of the five are empty.
  NameList a = parse_name_list("abcdefghijkl\nxy\nlast", 5);
  EXPECT_EQ(a.stored, 2);
  EXPECT_EQ(a.names[0], "abcdefghijkl");
  EXPECT_EQ(a.names[1], "xy");
  EXPECT_EQ(a.names[2], "");
  // An empty line is stored and counted, which is why name_list checks for empty lines separately;
  // reading stops once count lines are stored.
  NameList b = parse_name_list("\nq\n", 1);
  EXPECT_EQ(b.stored, 1);
  EXPECT_EQ(b.names[0], "");
}

TEST(Grammars, NumberTableKeepsTheLastCountedFieldOfALine) {
  // Lines in order: "12,13" keeps the last field, 13; " 7 " gives 7; the empty line gives none;
  // "x-3" gives −3; "3-" gives 3; 120 spaces then 5 gives 5; the seventh slot has no line at all.
  auto v = parse_int_table("12,13\n 7 \n\nx-3\n3-\n" + std::string(120, ' ') + "5\n", 7);
  EXPECT_EQ(v[0], 13);
  EXPECT_EQ(v[1], 7);
  EXPECT_FALSE(v[2].has_value());
  EXPECT_EQ(v[3], -3);
  EXPECT_EQ(v[4], 3);
  EXPECT_EQ(v[5], 5);
  EXPECT_FALSE(v[6].has_value());
  // The single-number reader also keeps the last field of its line.
  EXPECT_EQ(parse_single_int("3,8\n"), 8);
  StageRows rows = parse_stage("0.01\n-0.02");
  ASSERT_EQ(rows.slopes.size(), 1u);  // an unterminated last line is not a row
  EXPECT_DOUBLE_EQ(*rows.slopes[0], 0.01);
}

}  // namespace
