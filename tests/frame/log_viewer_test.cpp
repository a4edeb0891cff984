// The text-line viewers and the change history they show.
#include <algorithm>
#include <cstring>

#include "frame/frame.h"
#include "frame_fixture.h"
#include "kit/cp932.h"
#include "records/change_history.h"
#include "records/text_line_viewer.h"
#include "world/world_tables.h"

using namespace kit_headless;

namespace {

// Builds one zeroed record and copies at most 101 text bytes. A 101-byte text would leave no
// terminating zero.
std::string record(int32_t tag, int32_t month, int32_t day, const char* text) {
  nenpyou_line l;
  std::memset(&l, 0, sizeof l);
  l.tag = tag;
  l.month = month;
  l.day = day;
  std::memcpy(l.text, text, std::strlen(text) < 101 ? std::strlen(text) : 101);
  // Returned as the raw bytes of the struct, which is the form in which the viewers read the data
  // files.
  return std::string(reinterpret_cast<const char*>(&l), sizeof l);
}

std::string numbered_lines(int n) {
  std::string s;
  // Tag -1 records are continuation lines.
  for (int i = 0; i < n; ++i) s += record(-1, 0, 0, ("line" + std::to_string(i)).c_str());
  return s;
}

}  // namespace

// Scroll positions are bounded above by 0 and below by 3-n, so the last line can sit no higher
// than the third row. With n=100 the floor is -97, and with n=1 it is 2. The cases {-500,10,10} →
// -490 and {-500,-2,10} → -7 show that a step up from below the floor is applied as is, while a
// step down is clamped.
TEST(TextLineScroll, KeepsTheLastLineInTheThirdRowAtMost) {
  struct Case {
    int32_t p, step, n, want;
  } cases[] = {
      {0, -300, 100, -97},  {-97, 10, 100, -87}, {-5, 10, 100, 0},    {-95, -10, 100, -97},
      {0, -10, 3, 0},       {0, -10, 1, 2},      {2, 10, 1, 0},       {-500, 10, 10, -490},
      {-500, -2, 10, -7},   {0, 2, 10, 0},       {INT32_MIN, -300, 5, -2}, {INT32_MIN, 300, 5, INT32_MIN + 300},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text_line_scroll(c.p, c.step, c.n), c.want) << c.p << " " << c.step << " " << c.n;
}

using LogViewerTest = FrameTest;

TEST_F(LogViewerTest, CoachCareerScrollsByKeysAndWheelAndKeepsItsPosition) {
  std::string file = record(12, 4, 5, "first entry") + record(-1, 0, 0, "continued") + record(-2, 0, 0, "") +
                     record(12, 4, 25, "late april") + numbered_lines(96) + "frag";  // 100 lines + fragment
  write_file(folder->file("data/kantokukeireki.dat"), file);
  start_kit();
  nenpyouichi_kantokukeireki = 0;
  wait_text("12年4月上旬");
  wait_text("12年4月下旬");
  key_down(DIK_LCONTROL);
  key_down(DIK_END);
  key_up(DIK_END);
  key_up(DIK_LCONTROL);
  // Numbered record i+4 shows "line i", so line95 is record 99.
  wait_text("line95");  // p = -97: lines 97..99 in rows 0..2
  key(DIK_UP);
  wait_text("line85");
  wheel(120);
  wait_text("line83");
  wait_pumps(2);
  click(74, 26);
  coach_career_view();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  // The position left in the global when the viewer closes is what the next visit starts from.
  EXPECT_EQ(nenpyouichi_kantokukeireki, -85);

  const Frame* top = last_frame_with("first entry");
  ASSERT_NE(top, nullptr);
  // Row r is drawn at y 50+24r, and continuation lines are indented to x 150.
  EXPECT_EQ(top->find("12年4月上旬")->y, 50);
  EXPECT_EQ(top->find("continued")->x, 150);
  EXPECT_EQ(top->find("continued")->y, 74);
  EXPECT_EQ(top->find("late april")->y, 50 + 24 * 3);  // the blank record takes a row
  EXPECT_TRUE(top->has("CTRL+Homeで文頭"));
  const Frame* end = nullptr;  // the first page that reached the end
  for (const Frame& f : frames())
    if (!end && f.has("line95")) end = &f;
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->find("line95")->y, 50 + 24 * 2);
  EXPECT_EQ(end->find("line93")->y, 50);
  EXPECT_FALSE(end->has("line92"));
}

TEST_F(LogViewerTest, MissingOrEmptyFileShowsTheMessageAndKeepsThePosition) {
  start_kit();
  // With no file to show, the stored position must stay untouched.
  nenpyouichi_inkare = -4;
  wait_text("データが見つかりません。Hit Any Key");
  key(DIK_SPACE);
  intercollege_chronology_view();
  EXPECT_FALSE(guard_tripped());
  EXPECT_EQ(nenpyouichi_inkare, -4);

  reset();
  // An empty file gets the same message as a missing one.
  write_file(folder->file("data/kako/nenpyou_ekiden.dat"), "");
  wait_text("データが見つかりません。Hit Any Key");
  key(DIK_SPACE);
  ekiden_chronology_view(1);
  EXPECT_FALSE(guard_tripped());
}

TEST_F(LogViewerTest, ChangeHistoryShowsVersionTagsWithoutKeyHints) {
  std::string bytes;
  {
    std::vector<nenpyou_line> r = change_history_records();
    bytes.assign(reinterpret_cast<const char*>(r.data()), r.size() * sizeof(nenpyou_line));
  }
  write_file(folder->file("data/henkourireki.dat"), bytes);
  start_kit();
  nenpyouichi_henkourireki = 0;
  wait_text("Ver0.63");
  // The right Control key works like the left one.
  key_down(DIK_RCONTROL);
  key_down(DIK_END);
  key_up(DIK_END);
  wait_text("Ver0.01");
  key_down(DIK_HOME);
  key_up(DIK_HOME);
  key_up(DIK_RCONTROL);
  wait_text("Ver0.63");
  wait_pumps(2);
  click(10, 10);
  change_history_view();
  EXPECT_FALSE(guard_tripped()) << guard_message();
  EXPECT_EQ(nenpyouichi_henkourireki, 0);
  const Frame* f = last_frame_with("Ver0.01");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->find("Ver0.01")->y, 50 + 24 * 2);
  // x 890 is where key hints would be drawn.
  for (const Text& t : f->texts) EXPECT_NE(t.x, 890) << t.utf8();  // no key hints at the bottom
  EXPECT_EQ(f->find("変更履歴　")->x, 60);
}

namespace {
// The fields of a packed record, copied out (they are not aligned).
struct fields {
  int32_t tag, major, minor;
  std::string text;
};
std::vector<fields> history_fields() {
  std::vector<fields> out;
  for (const nenpyou_line& l : change_history_records()) {
    fields f;
    std::memcpy(&f.tag, &l.tag, 4);
    // In these records the month and day fields hold the major and minor version.
    std::memcpy(&f.major, &l.month, 4);
    std::memcpy(&f.minor, &l.day, 4);
    // All 101 bytes are copied, padding included, so the zero fill can be checked.
    f.text.assign(l.text, sizeof l.text);
    out.push_back(f);
  }
  return out;
}
}  // namespace

TEST(ChangeHistory, RecordsFollowTheEntryStructure) {
  // 307 records of 113 bytes each (three ints plus 101 text bytes) give 34691.
  EXPECT_EQ(change_history_records().size() * sizeof(nenpyou_line), 34691u);
  std::vector<fields> r = history_fields();
  ASSERT_EQ(r.size(), 307u);
  // The number of lines of each entry, from Ver0.63 down to Ver0.01. They sum to 245, which is 63
  // headings and 182 continuations. With 62 blank separators that makes 307 records.
  const int lines[63] = {4, 8, 6, 4, 7, 2, 6, 2, 8, 27, 17, 3, 12, 2, 4, 2, 2, 2, 4, 3, 3, 1,
                         4, 3, 2, 2, 6, 10, 1, 2, 2, 2, 2, 2, 6, 5, 1, 1, 2, 5, 1, 6, 2, 4,
                         4, 4, 2, 5, 3, 2, 1, 2, 1, 1, 4, 2, 2, 2, 1, 4, 3, 1, 1};
  size_t i = 0;
  int headings = 0, continuations = 0, blanks = 0, long_lines = 0;
  for (int v = 0; v < 63; ++v) {
    int minor = 63 - v;
    if (v > 0) {
      ASSERT_LT(i, r.size());
      // Every entry but the first is preceded by one all-zero blank record tagged -2.
      EXPECT_EQ(r[i].tag, -2);
      EXPECT_EQ(r[i].major, 0);
      EXPECT_EQ(r[i].minor, 0);
      EXPECT_EQ(r[i].text, std::string(101, '\0'));
      ++blanks;
      ++i;
    }
    for (int k = 0; k < lines[v]; ++k, ++i) {
      ASSERT_LT(i, r.size());
      EXPECT_EQ(r[i].tag, k == 0 ? 0 : -1) << "Ver0." << minor << " line " << k;
      EXPECT_EQ(r[i].major, 0);
      EXPECT_EQ(r[i].minor, minor);
      // Bounding `strnlen` at 101 and requiring at most 100 means each text keeps a terminating
      // zero.
      size_t len = strnlen(r[i].text.data(), 101);
      EXPECT_LE(len, 100u);
      EXPECT_GT(len, 0u);
      EXPECT_TRUE(cp932_valid(r[i].text.data(), len)) << "Ver0." << minor << " line " << k;
      // Every byte after the text must be zero.
      EXPECT_EQ(r[i].text.find_first_not_of('\0', len), std::string::npos);
      long_lines += len >= 98;
      (k == 0 ? headings : continuations)++;
    }
  }
  EXPECT_EQ(i, r.size());
  EXPECT_EQ(headings, 63);
  EXPECT_EQ(continuations, 182);
  EXPECT_EQ(blanks, 62);
  EXPECT_EQ(long_lines, 100);  // most changes run on over several full lines

  // The lines the history keeps word for word.
  EXPECT_STREQ(r[0].text.c_str(), "正月駅伝の直前順位予想の区間別詳細の画面に各選手の能力も表示するようにした");
  EXPECT_STREQ(r[1].text.c_str(), "MENU画面に「正月駅伝区間配置設定」を設け、正月駅伝のコンピュータの学校の区間配置について、AI予測タイ");
  EXPECT_EQ(std::strlen(r[1].text.c_str()), 100u);
  EXPECT_STREQ(r[2].text.c_str(), "ムの最速の組み合わせで配置する確率を設定できるようにした(初期値は20％)");
  EXPECT_STREQ(r[r.size() - 3].text.c_str(), "記録画面の現役best記録表示において、学年ごとのランキングを表示できるようにした");
  // The entry that introduced this history ends with that line.
  bool found = false;
  // Records the text of the last Ver0.53 line, the one followed by a blank record.
  for (size_t k = 0; k + 1 < r.size(); ++k)
    if (r[k].minor == 53 && r[k + 1].tag == -2)
      found = std::strcmp(r[k].text.c_str(), "MENU画面に「変更履歴表示」リンクを設け、バージョンアップ変更履歴を確認できるようにした") == 0;
  EXPECT_TRUE(found);
  EXPECT_EQ(r.back().tag, 0);
  EXPECT_EQ(r.back().minor, 1);
}

TEST(ChangeHistory, LinesHoldEveryItemWhole) {
  // The lines of an entry, joined, give its items joined: nothing is lost or
  // doubled at a cut, and a line is cut short of 100 bytes only at the end of
  // an item or where a 2-byte character would cross byte 100.
  std::vector<fields> r = history_fields();
  size_t i = 0;
  for (const change_history_entry& e : change_history_entries()) {
    // Skips the blank record that separates entries.
    if (i > 0) ++i;  // the blank record
    std::string items, lines;
    size_t item_end = 0;
    std::vector<size_t> ends;
    for (const char* item : e.items) {
      items += item;
      item_end += std::strlen(item);
      ends.push_back(item_end);
    }
    while (i < r.size() && r[i].tag != -2) {
      std::string line = r[i].text.c_str();
      lines += line;
      // True when the joined lines so far end exactly on an item boundary.
      bool at_item_end = std::find(ends.begin(), ends.end(), lines.size()) != ends.end();
      if (!at_item_end) {
        // Any other line must be at least 99 bytes long: 100, or 99 where a 2-byte character would
        // have crossed byte 100.
        EXPECT_GE(line.size(), 99u) << "Ver0." << e.minor;
      }
      ++i;
    }
    EXPECT_EQ(lines, items) << "Ver0." << e.minor;
  }
  EXPECT_EQ(i, r.size());
}
