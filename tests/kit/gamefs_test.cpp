#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/cp932.h"
#include "kit/gamefs.h"
#include "test_support.h"

namespace {

// An empty scratch game folder.
struct TempGame : qvtest::game_dir {
  TempGame() : game_dir("qv_fs") {}
};

std::string read_all(const char* rel) {
  FILE* f = game_fopen(rel, "rb");
  if (!f) return "<missing>";
  std::string s;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

}  // namespace

TEST(GameFolder, AtomicWriteReplacesWholeOrNotAtAll) {
  TempGame g;
  ASSERT_TRUE(game_make_dirs("save/sub"));
  char a[] = "hello ", b[] = "world";
  game_block blocks[] = {{a, 6}, {b, 5}};
  ASSERT_TRUE(game_write_atomic("save/save.dat", blocks, 2));
  EXPECT_EQ(read_all("save/save.dat"), "hello world");
  EXPECT_FALSE(game_file_exists("save/save.dat.tmp"));

  // The temporary name is blocked: the write fails and the old file stays.
  ASSERT_TRUE(game_make_dirs("save/save.dat.tmp"));
  char c[] = "broken";
  game_block other{c, 6};
  EXPECT_FALSE(game_write_atomic("save/save.dat", &other, 1));
  EXPECT_EQ(read_all("save/save.dat"), "hello world");
  EXPECT_FALSE(game_write_atomic("no/such/dir/x.dat", &other, 1));

  // A .tmp left behind as a second name of the file and of its kept copy: the
  // write starts a new file, and the kept copy keeps its bytes (also in a
  // day's batch).
  for (bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "in a batch" : "alone");
    char saved[] = "saved", fresh[] = "new race";
    game_block old_version{saved, 5}, new_version{fresh, 8};
    ASSERT_TRUE(game_write_atomic("race.dat", &old_version, 1));
    game_remove("kept.dat");
    ASSERT_EQ(::link(game_path("race.dat").c_str(), game_path("kept.dat").c_str()), 0);
    ASSERT_EQ(::link(game_path("race.dat").c_str(), game_path("race.dat.tmp").c_str()), 0);
    if (batched) game_batch_begin();
    EXPECT_TRUE(game_write_atomic("race.dat", &new_version, 1));
    if (batched) {
      EXPECT_TRUE(game_batch_end());
    }
    EXPECT_EQ(read_all("race.dat"), "new race");
    EXPECT_EQ(read_all("kept.dat"), "saved");
    EXPECT_FALSE(game_file_exists("race.dat.tmp"));
  }
}

TEST(GameFolder, ZeroBlocksAreHolesThatReadBackAsZeros) {
  TempGame g;
  char a[] = "ab", b[] = "cd";
  // a zero block between data, and one at the end (the file still has its full size)
  game_block blocks[] = {{a, 2}, {nullptr, 1 << 20}, {b, 2}, {nullptr, 3}};
  ASSERT_TRUE(game_write_atomic("holes.dat", blocks, 4));
  const std::string got = read_all("holes.dat");
  ASSERT_EQ(got.size(), 2u + (1u << 20) + 2u + 3u);
  EXPECT_EQ(got.substr(0, 2), "ab");
  EXPECT_EQ(got.substr(2, 1 << 20), std::string(1 << 20, '\0'));
  EXPECT_EQ(got.substr(2 + (1 << 20), 2), "cd");
  EXPECT_EQ(got.substr(got.size() - 3), std::string(3, '\0'));
  // rewriting a longer file leaves no old bytes behind
  game_block shorter[] = {{a, 2}, {nullptr, 4}};
  ASSERT_TRUE(game_write_atomic("holes.dat", shorter, 2));
  EXPECT_EQ(read_all("holes.dat"), std::string("ab") + std::string(4, '\0'));
}

TEST(GameFolder, ExactReadRefusesFilesOfAnotherSize) {
  TempGame g;
  char data[11] = "0123456789";
  game_block w{data, 10};
  ASSERT_TRUE(game_write_atomic("f.dat", &w, 1));
  char x[4] = {}, y[6] = {};
  game_block r[] = {{x, 4}, {y, 6}};
  ASSERT_TRUE(game_read_exact("f.dat", r, 2));
  EXPECT_EQ(std::string(y, 6), "456789");
  char z[12] = {};
  game_block longer{z, 11};
  EXPECT_FALSE(game_read_exact("f.dat", &longer, 1));
  EXPECT_FALSE(game_read_exact("missing.dat", &longer, 1));
  EXPECT_EQ(game_file_size("f.dat"), 10);
  EXPECT_EQ(game_file_size("missing.dat"), -1);
  EXPECT_TRUE(game_copy_file("f.dat", "g.dat"));
  EXPECT_EQ(read_all("g.dat"), "0123456789");
  EXPECT_FALSE(game_copy_file("missing.dat", "h.dat"));
  EXPECT_FALSE(game_file_exists("h.dat"));
}

TEST(Cp932, CutsNeverSplitACharacter) {
  struct Case {
    const char* s;
    size_t max;
    size_t cut;
  } cases[] = {
      {"abc", 12, 3},
      {"佐藤 一郎", 12, 9},
      {"長谷川 健太郎", 12, 11},  // 6 + 1 + 4 = 11, the last character would need 13
      {"ｱｲｳ", 2, 2},             // half-width katakana are 1 byte
      {"駅伝", 3, 2},
      {"駅伝", 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(cp932_cut_length(c.s, c.max), c.cut) << cp932_to_utf8(c.s);
  char field[13];
  std::memset(field, 'x', sizeof field);
  cp932_copy(field, sizeof field, "長谷川 健太郎");
  EXPECT_STREQ(field, "長谷川 健太");
  EXPECT_EQ(field[12], '\0');
  EXPECT_EQ(cp932_to_utf8("高校駅伝"), "\xE9\xAB\x98\xE6\xA0\xA1\xE9\xA7\x85\xE4\xBC\x9D");
  EXPECT_EQ(utf8_to_cp932("\xE9\xA7\x85\xE4\xBC\x9D"), std::string("駅伝"));
  EXPECT_TRUE(cp932_valid("～①", 4));
  EXPECT_FALSE(cp932_valid("\x82", 1));
}

TEST(Cp932, SearchMatchesWholeCharactersOnly) {
  struct Case {
    const char* text;
    size_t len;
    const char* part;
    bool found;
  } cases[] = {
      {"純A", 12, "ア", false},  // the second byte of 純 and the A spell ア
      {"純ア", 12, "ア", true},
      {"A純", 12, "純", true},
      {"ｱｲｳ", 12, "ｲｳ", true},  // 1-byte katakana step one byte at a time
      {"駅伝", 2, "伝", false},   // beyond the length
      {"駅伝", 12, "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cp932_contains(c.text, c.len, c.part), c.found) << cp932_to_utf8(c.text) << " / " << cp932_to_utf8(c.part);
}

// The commit record decides: with it, every listed .tmp is put in place (roll
// forward); without it, or with a record naming a file outside the list, the
// .tmp files are removed (roll back) and nothing is renamed.
TEST(GameFolder, CommitRecoveryRollsForwardOnlyWithAValidRecord) {
  TempGame g;
  ASSERT_TRUE(game_make_dirs("save"));
  const std::vector<std::string> files = {"save/a.dat", "save/b.dat"};
  auto put = [](const char* rel, const char* text) {
    game_block b{const_cast<char*>(text), std::strlen(text)};
    ASSERT_TRUE(game_write_atomic(rel, &b, 1));
  };
  struct recovery_case {
    const char* record;  // nullptr: none
    bool rolled_forward;
  } cases[] = {
      {nullptr, false},
      {"commit\nsave/a.dat\nsave/b.dat\nend\n", true},
      {"commit\nsave/a.dat\nsave/b.dat\n", false},              // no end line
      {"commit\nsave/a.dat\n../../etc/x\nend\n", false},       // a file outside the list
  };
  for (const recovery_case& c : cases) {
    SCOPED_TRACE(c.record ? c.record : "no record");
    put("save/a.dat", "old a");
    put("save/b.dat", "old b");
    put("save/a.dat.tmp", "new a");
    put("save/b.dat.tmp", "new b");
    if (c.record) put("save/commit.dat", c.record);
    EXPECT_TRUE(game_commit_recover("save/commit.dat", files));
    EXPECT_EQ(read_all("save/a.dat"), c.rolled_forward ? "new a" : "old a");
    EXPECT_EQ(read_all("save/b.dat"), c.rolled_forward ? "new b" : "old b");
    EXPECT_FALSE(game_file_exists("save/a.dat.tmp"));
    EXPECT_FALSE(game_file_exists("save/b.dat.tmp"));
    EXPECT_FALSE(game_file_exists("save/commit.dat"));
  }
}

// An append that fails part-way is cut back: the file only grows by whole appends.
TEST(GameFolder, FailedAppendIsCutBack) {
  TempGame g;
  char rec[] = "0123456789";
  game_block b{rec, 10};
  ASSERT_TRUE(game_append("log.dat", &b, 1));
  game_fs_set_fault_hook([](game_fs_op op, const std::string&) { return op == GAME_FS_WRITE; });
  EXPECT_FALSE(game_append("log.dat", &b, 1));
  game_fs_set_fault_hook(nullptr);
  EXPECT_EQ(read_all("log.dat"), "0123456789");
}

namespace {

// A scratch game folder on the disk (the temporary folder), where writes and
// reads meet the page cache as the player's game folder does.
struct DiskGame {
  std::string path;
  DiskGame() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qv_disk_XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) path = buf.data();
    game_set_root(path);
  }
  ~DiskGame() {
    game_set_root("");
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// A scratch game folder in memory or on the disk.
struct EitherGame {
  std::unique_ptr<TempGame> memory;
  std::unique_ptr<DiskGame> disk;
  explicit EitherGame(bool on_disk) {
    if (on_disk) disk = std::make_unique<DiskGame>();
    else memory = std::make_unique<TempGame>();
  }
};

std::vector<char> random_bytes(size_t n, uint64_t seed) {
  qvtest::split_rng rng{seed};
  std::vector<char> v(n);
  for (char& c : v) c = static_cast<char>(rng.next());
  return v;
}

// Drops a file's cached pages, so that the next read comes from the disk.
void drop_cached(const char* rel) {
  int fd = ::open(game_path(rel).c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

}  // namespace

// Large files of a commit, in memory and on the disk: unaligned blocks, a zero
// block, a length that is not a whole number of sectors and one that is, all
// read back byte for byte; a write failing half-way still leaves the old file
// alone.
TEST(GameFolder, LargeCommitFilesReadBackExactlyInMemoryAndOnDisk) {
  const std::vector<char> data = random_bytes((size_t{9} << 20) + 1234, 7);
  const size_t cut = (size_t{3} << 20) + 17, zeros = 5000;
  std::string odd(data.begin(), data.begin() + cut);
  odd.append(zeros, '\0');
  odd.append(data.begin() + cut, data.end());
  const std::string whole(data.begin(), data.begin() + (size_t{8} << 20));
  for (bool disk : {false, true}) {
    SCOPED_TRACE(disk ? "disk" : "memory");
    EitherGame game(disk);
    ASSERT_TRUE(game_make_dirs("save"));
    {
      game_commit c("save/commit.dat");
      game_block odd_blocks[] = {{const_cast<char*>(data.data()), cut},
                                 {nullptr, zeros},
                                 {const_cast<char*>(data.data()) + cut, data.size() - cut}};
      game_block whole_block{const_cast<char*>(whole.data()), whole.size()};
      char small[] = "small";
      game_block small_block{small, 5};
      ASSERT_TRUE(c.add("save/odd.dat", odd_blocks, 3));
      ASSERT_TRUE(c.add("save/whole.dat", &whole_block, 1));
      ASSERT_TRUE(c.add("save/small.dat", &small_block, 1));
      ASSERT_EQ(c.commit(), game_commit::COMMITTED);
    }
    EXPECT_TRUE(read_all("save/odd.dat") == odd);
    EXPECT_EQ(game_file_size("save/odd.dat"), static_cast<long long>(odd.size()));
    EXPECT_TRUE(read_all("save/whole.dat") == whole);
    EXPECT_EQ(read_all("save/small.dat"), "small");

    game_fs_set_fault_hook([](game_fs_op op, const std::string&) { return op == GAME_FS_WRITE; });
    {
      game_commit c("save/commit.dat");
      game_block b{const_cast<char*>(data.data()), data.size()};
      EXPECT_FALSE(c.add("save/whole.dat", &b, 1));
      EXPECT_FALSE(game_file_exists("save/whole.dat.tmp"));
    }
    game_fs_set_fault_hook(nullptr);
    EXPECT_TRUE(read_all("save/whole.dat") == whole);
  }
}

// Files added together are written side by side but join the commit in the
// order given: the record lists them so, a failure names the first of that
// order to fail (not the first to be written, largest first), and under the
// fault seam they are written one after another in that order, stopping at
// the first failure.
TEST(GameFolder, FilesAddedTogetherKeepTheirOrder) {
  TempGame g;
  ASSERT_TRUE(game_make_dirs("save"));
  const std::vector<char> big = random_bytes(size_t{3} << 20, 5);
  char small[] = "small";
  std::vector<game_block> blocks = {{small, 5}, {const_cast<char*>(big.data()), big.size() / 2},
                                    {const_cast<char*>(big.data()), big.size()}, {small, 2}};
  const char* names[] = {"save/a.dat", "save/b.dat", "save/c.dat", "save/d.dat"};
  auto files = [&] {
    std::vector<game_commit::file> v;
    for (size_t i = 0; i < 4; ++i) v.push_back({names[i], &blocks[i], 1});
    return v;
  };
  auto tmps = [&] {
    std::string s;
    for (const char* n : names) s += game_file_exists((std::string(n) + ".tmp").c_str()) ? "1" : "0";
    return s;
  };
  {
    SCOPED_TRACE("a rename in the way leaves the record, in the order given");
    ASSERT_TRUE(game_make_dirs("save/d.dat/in_the_way"));
    game_commit c("save/commit.dat");
    ASSERT_TRUE(c.add_all(files()));
    EXPECT_EQ(c.commit(), game_commit::PENDING);
    EXPECT_EQ(c.failed_file(), "save/d.dat");
    EXPECT_EQ(read_all("save/commit.dat"), "commit\nsave/a.dat\nsave/b.dat\nsave/c.dat\nsave/d.dat\nend\n");
    EXPECT_EQ(read_all("save/a.dat"), "small");
    EXPECT_EQ(read_all("save/c.dat"), std::string(big.begin(), big.end()));
    EXPECT_EQ(read_all("save/b.dat"), std::string(big.begin(), big.begin() + big.size() / 2));
    std::filesystem::remove_all(g.path() + "/save/d.dat");
    ASSERT_TRUE(game_commit_recover("save/commit.dat", {names, names + 4}));
    EXPECT_EQ(read_all("save/d.dat"), "sm");
  }
  {
    SCOPED_TRACE("two files that cannot be made: the first of the order is named");
    ASSERT_TRUE(game_make_dirs("save/b.dat.tmp/x"));
    ASSERT_TRUE(game_make_dirs("save/c.dat.tmp/x"));
    game_commit c("save/commit.dat");
    EXPECT_FALSE(c.add_all(files()));
    EXPECT_EQ(c.failed_file(), "save/b.dat");
    EXPECT_EQ(tmps(), "1111");  // a and d written, b and c still the folders in the way
    c.abandon();
    std::filesystem::remove_all(g.path() + "/save/b.dat.tmp");
    std::filesystem::remove_all(g.path() + "/save/c.dat.tmp");
    EXPECT_EQ(tmps(), "0000");
    EXPECT_EQ(read_all("save/a.dat"), "small");
  }
  {
    SCOPED_TRACE("under the fault seam: in order, up to the first failure");
    std::vector<std::string> steps;
    game_fs_set_fault_hook([&](game_fs_op op, const std::string& path) {
      steps.push_back(std::to_string(op) + path.substr(path.rfind('/') + 1));
      return op == GAME_FS_WRITE && path.find("/c.dat") != std::string::npos;
    });
    game_commit c("save/commit.dat");
    EXPECT_FALSE(c.add_all(files()));
    game_fs_set_fault_hook(nullptr);
    EXPECT_EQ(c.failed_file(), "save/c.dat");
    const std::string create = std::to_string(GAME_FS_CREATE), write = std::to_string(GAME_FS_WRITE),
                      remove = std::to_string(GAME_FS_REMOVE);
    EXPECT_EQ(steps, (std::vector<std::string>{create + "a.dat.tmp", write + "a.dat.tmp", create + "b.dat.tmp",
                                               write + "b.dat.tmp", create + "c.dat.tmp", write + "c.dat.tmp",
                                               remove + "c.dat.tmp"}));
    EXPECT_EQ(tmps(), "1100");
  }
  EXPECT_EQ(tmps(), "0000");  // the commit's end removes what it wrote
  EXPECT_EQ(read_all("save/d.dat"), "sm");
}

// Fields read from a file on the disk whose pages are not cached (the window),
// cached (read as they are) and in memory-backed storage (plain reads) give
// the file's bytes: scattered in increasing order, across a window's end, back
// before the window, larger than half a window, and not past the end.
TEST(GameFolder, FieldReaderGivesTheFileBytesCachedOrNot) {
  const std::vector<char> data = random_bytes((size_t{10} << 20) + 6, 11);
  enum mode { COLD_DISK, CACHED_DISK, MEMORY };
  for (mode m : {COLD_DISK, CACHED_DISK, MEMORY}) {
    SCOPED_TRACE(m);
    std::unique_ptr<TempGame> memory;
    std::unique_ptr<DiskGame> on_disk;
    if (m == MEMORY) memory = std::make_unique<TempGame>();
    else on_disk = std::make_unique<DiskGame>();
    game_block b{const_cast<char*>(data.data()), data.size()};
    ASSERT_TRUE(game_write_atomic("big.dat", &b, 1));
    if (m == COLD_DISK) drop_cached("big.dat");
    if (m == CACHED_DISK) read_all("big.dat");

    game_field_reader r("big.dat");
    ASSERT_TRUE(r.ok());
    auto expect_field = [&](size_t offset, size_t n) {
      std::vector<char> got(n);
      ASSERT_TRUE(r.read_at(got.data(), n, offset)) << offset;
      EXPECT_EQ(std::memcmp(got.data(), data.data() + offset, n), 0) << offset;
    };
    for (size_t off = 8; off + 4 <= data.size(); off += 18700) expect_field(off, 4);
    expect_field((size_t{4} << 20) - 2, 4);  // across the end of a window read from 0
    expect_field(data.size() - 4, 4);
    expect_field(100, 8);                       // back before the window
    expect_field(1234567, size_t{3} << 20);     // larger than half a window
    char past[4];
    EXPECT_FALSE(r.read_at(past, 4, data.size() - 2));
    EXPECT_FALSE(r.read_at(past, 4, data.size() + 4096));
  }
  game_field_reader missing("no/such/file.dat");
  char v[4];
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(missing.read_at(v, 4, 0));
}

// Work split in parts side by side covers every item once, in as many parts
// as the size allows, and fails when any part fails.
TEST(GameFolder, WorkInPartsCoversEveryItemOnce) {
  struct part_case {
    int n, min_part;
  };
  for (const part_case& c : std::vector<part_case>{{0, 1}, {1, 1}, {7, 100}, {5000, 256}, {100003, 1024}}) {
    SCOPED_TRACE(c.n);
    std::vector<std::atomic<int>> seen(static_cast<size_t>(c.n));
    EXPECT_TRUE(game_in_parts(c.n, c.min_part, [&](int from, int to) {
      for (int i = from; i < to; ++i) seen[static_cast<size_t>(i)]++;
      return true;
    }));
    for (int i = 0; i < c.n; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)].load(), 1) << i;
    // a part that fails fails the whole, whichever part it is
    for (int bad : {0, c.n / 2, c.n - 1}) {
      if (c.n == 0) break;
      EXPECT_FALSE(game_in_parts(c.n, c.min_part, [&](int from, int to) { return !(from <= bad && bad < to); }));
    }
  }
}

// A read in pieces side by side gives the file's bytes into blocks of every
// size, pieces and blocks not lining up; a file of another size reads nothing.
TEST(GameFolder, ExactReadOfALargeFileInPieces) {
  const std::vector<char> data = random_bytes((size_t{70} << 20) + 77, 5);
  for (bool disk : {false, true}) {
    SCOPED_TRACE(disk ? "disk" : "memory");
    EitherGame game(disk);
    game_block whole{const_cast<char*>(data.data()), data.size()};
    ASSERT_TRUE(game_write_atomic("big.dat", &whole, 1));
    const size_t sizes[] = {3, (size_t{17} << 20) + 5, 4096, (size_t{40} << 20) - 1};
    std::vector<char> got(data.size(), 0);
    std::vector<game_block> blocks;
    size_t at = 0;
    for (size_t s : sizes) {
      blocks.push_back({got.data() + at, s});
      at += s;
    }
    blocks.push_back({got.data() + at, data.size() - at});
    ASSERT_TRUE(game_read_exact("big.dat", blocks.data(), blocks.size()));
    EXPECT_TRUE(got == data);
    blocks.back().size -= 1;  // one byte short of the file
    EXPECT_FALSE(game_read_exact("big.dat", blocks.data(), blocks.size()));
  }
}

// A folder large enough to be measured in parts lists every regular file
// once with its size, a link to one as the file, its subfolder when asked,
// and no link that leads nowhere.
TEST(GameFolder, ListingOfALargeFolder) {
  TempGame g;
  ASSERT_TRUE(game_make_dirs("big/sub"));
  std::map<std::string, long long> want;
  for (int i = 0; i < 5000; ++i) {
    const std::string rel = "big/f" + std::to_string(i) + ".dat";
    std::string bytes(static_cast<size_t>(i % 37), 'x');
    game_block b{bytes.data(), bytes.size()};
    ASSERT_TRUE(game_write_atomic(rel.c_str(), &b, 1));
    want[rel] = i % 37;
  }
  char abc[] = "abc";
  game_block b{abc, 3};
  ASSERT_TRUE(game_write_atomic("big/sub/inner.dat", &b, 1));
  ASSERT_EQ(::symlink("f5.dat", game_path("big/link.dat").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere.dat", game_path("big/dangling.dat").c_str()), 0);
  want["big/link.dat"] = 5;
  std::map<std::string, long long> flat;
  for (const game_tree_file& f : game_list_files("big", false)) EXPECT_TRUE(flat.emplace(f.path, f.size).second);
  EXPECT_TRUE(flat == want);
  want["big/sub/inner.dat"] = 3;
  std::map<std::string, long long> deep;
  for (const game_tree_file& f : game_list_files("big", true)) EXPECT_TRUE(deep.emplace(f.path, f.size).second);
  EXPECT_TRUE(deep == want);
  // only the files asked for; and by name alone, with no sizes
  auto sevens = [](const std::string& path) {
    return path.find('7') != std::string::npos || path.find("link") != std::string::npos ||
           path.find("dangling") != std::string::npos;
  };
  for (bool sizes : {true, false}) {
    SCOPED_TRACE(sizes ? "with sizes" : "names only");
    std::map<std::string, long long> some, expected;
    for (const auto& [path, size] : want)
      if (sevens(path)) expected[path] = sizes || path == "big/link.dat" ? size : 0;  // a link is looked up
    for (const game_tree_file& f : game_list_files("big", true, sevens, sizes))
      EXPECT_TRUE(some.emplace(f.path, f.size).second);
    EXPECT_TRUE(some == expected);
    EXPECT_EQ(some.count("big/link.dat"), 1u);
  }
}

namespace {
int open_descriptors() {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) n += e.is_symlink() ? 1 : 0;
  return n;
}
}  // namespace

// The files that writes replace are freed in the background: more of them
// than are ever held at once, in a day's batch and one by one, in memory and
// on the disk. Every file then holds its new bytes, and once the background
// work is done no descriptor of an old file is left open.
TEST(GameFolder, ReplacedFilesAreAllReleased) {
  for (bool disk : {false, true}) {
    SCOPED_TRACE(disk ? "on disk" : "in memory");
    EitherGame game(disk);
    ASSERT_TRUE(game_make_dirs("day"));
    auto write_all = [](char version) {
      for (int i = 0; i < 300; ++i) {
        const std::string rel = "day/f" + std::to_string(i) + ".dat";
        std::string bytes(5000, version);
        game_block b{bytes.data(), bytes.size()};
        if (!game_write_atomic(rel.c_str(), &b, 1)) return false;
      }
      return true;
    };
    ASSERT_TRUE(write_all('a'));
    game_background_wait();
    const int before = open_descriptors();
    ASSERT_TRUE(write_all('b'));  // one by one
    game_batch_begin();
    ASSERT_TRUE(write_all('c'));
    ASSERT_TRUE(write_all('d'));  // written twice in the day
    ASSERT_TRUE(game_batch_end(nullptr));
    game_background_wait();
    EXPECT_EQ(open_descriptors(), before);
    for (int i = 0; i < 300; i += 37) {
      const std::string rel = "day/f" + std::to_string(i) + ".dat";
      EXPECT_EQ(read_all(rel.c_str()), std::string(5000, 'd'));
    }
    EXPECT_FALSE(game_file_exists("day/f0.dat.tmp"));
  }
}

// A day's writes on slow writer lanes: the caller's bytes may change as soon as
// a write returns, a read of a file of the day sees its last version (and a
// write after that read is the day's version), a write a
// lane cannot make leaves the file as it was (or as the day's earlier version
// of it) and is named once at the day's end, and nothing temporary is left.
TEST(GameFolder, WritesOnSlowLanesStayInOrderAndNameTheirFailures) {
  struct lost_write {
    const char* file;
    int version;  // the write of the day that the lane fails (0: none, -1: each)
    const char* after;  // what the file holds after the day
  };
  const lost_write cases[] = {
      {"d/f3.dat", 0, "3c"},
      {"d/f5.dat", 1, "5c"},  // its rewrite is made: the day's last version
      {"d/f7.dat", 3, "7b"},  // the day's earlier version stands
      {"d/f9.dat", 2, "9c"},  // the middle one: the last still made
      {"d/f4.dat", -1, "4old"},  // none made: the file stays as before the day
      {"d/f1.dat", 3, "1b"},  // read back after its second version: that one stands
  };
  for (int lanes : {1, 4}) {
    for (const lost_write& c : cases) {
      SCOPED_TRACE(std::to_string(lanes) + " lanes, " + c.file + " version " + std::to_string(c.version));
      TempGame g;
      game_set_write_lanes(lanes);
      ASSERT_TRUE(game_make_dirs("d"));
      auto name = [](int i) { return "d/f" + std::to_string(i) + ".dat"; };
      for (int i = 0; i < 12; ++i) {
        std::string old = std::to_string(i) + "old";
        game_block b{old.data(), old.size()};
        ASSERT_TRUE(game_write_atomic(name(i).c_str(), &b, 1));
      }
      std::atomic<int> asked{0};
      std::mutex m;
      std::map<std::string, int> seen;  // writes of each .tmp a lane made
      game_fs_set_lane_hook([&](const std::string& path) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++asked;
        std::lock_guard<std::mutex> lock(m);
        const std::string file = path.substr(path.find("/d/") + 1, path.find(".dat") + 4 - path.find("/d/") - 1);
        return file == c.file && (c.version < 0 || ++seen[file] == c.version);
      });
      game_batch_begin();
      std::string bytes;
      for (char version : {'a', 'b', 'c'}) {
        for (int i = 0; i < 12; ++i) {
          bytes = std::to_string(i) + version;
          game_block b{bytes.data(), bytes.size()};
          if (version != 'c' || i % 2 == 1) {
            ASSERT_TRUE(game_write_atomic(name(i).c_str(), &b, 1));
          }
          bytes.assign(bytes.size(), '#');  // the caller's buffer changes at once
        }
        if (version == 'b') {  // each waits for its writes; f1 is written again after
          EXPECT_EQ(read_all("d/f0.dat"), "0b");
          EXPECT_EQ(read_all("d/f1.dat"), "1b");
        }
      }
      std::vector<std::string> failed;
      EXPECT_EQ(game_batch_end(&failed), c.version == 0);
      game_fs_set_lane_hook(nullptr);
      EXPECT_EQ(asked.load(), 12 * 2 + 6);
      if (c.version == 0) EXPECT_TRUE(failed.empty());
      else EXPECT_EQ(failed, std::vector<std::string>{c.file});
      EXPECT_EQ(game_batch_lost(c.file), c.version < 0);
      for (int i = 0; i < 12; ++i) {
        const std::string want = name(i) == c.file ? c.after : std::to_string(i) + (i % 2 ? 'c' : 'b');
        EXPECT_EQ(read_all(name(i).c_str()), want) << name(i);
      }
      game_background_wait();
      for (const auto& e : std::filesystem::directory_iterator(game_path("d")))
        EXPECT_EQ(e.path().extension(), ".dat") << e.path();
      game_set_write_lanes(4);
    }
  }
}

// The copies on the lanes hold a bounded number of bytes: a write that would
// pass the bound waits until a lane has finished one, and writes within it
// return at once.
TEST(GameFolder, LaneCopiesPastTheirBoundWaitForALane) {
  TempGame g;
  ASSERT_TRUE(game_make_dirs("d"));
  game_set_write_lanes(4);
  game_set_lane_copy_bytes(1000);
  std::atomic<bool> released{false};
  game_fs_set_lane_hook([&](const std::string& path) {
    if (path.find("/a.dat") != std::string::npos)  // held on its lane (at most 5 s)
      for (int i = 0; i < 500 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return false;
  });
  auto write = [](const char* rel, size_t n, char c) {
    std::string bytes(n, c);
    game_block b{bytes.data(), bytes.size()};
    return game_write_atomic(rel, &b, 1);
  };
  game_batch_begin();
  ASSERT_TRUE(write("d/a.dat", 600, 'a'));
  ASSERT_TRUE(write("d/c.dat", 300, 'c'));  // 900 bytes held: within the bound
  EXPECT_FALSE(released.load());
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    released = true;
  });
  ASSERT_TRUE(write("d/b.dat", 600, 'b'));  // 1,500: waits for a's write
  EXPECT_TRUE(released.load());
  release.join();
  EXPECT_TRUE(game_batch_end());
  game_fs_set_lane_hook(nullptr);
  game_set_lane_copy_bytes(0);
  EXPECT_EQ(read_all("d/a.dat"), std::string(600, 'a'));
  EXPECT_EQ(read_all("d/b.dat"), std::string(600, 'b'));
  EXPECT_EQ(read_all("d/c.dat"), std::string(300, 'c'));
}

// A commit's first step waits for the day's writes still on the lanes, whether
// its files are added one by one or together.
TEST(GameFolder, CommitWaitsForTheWritesOnTheLanes) {
  for (bool together : {false, true}) {
    SCOPED_TRACE(together ? "add_all" : "add");
    TempGame g;
    ASSERT_TRUE(game_make_dirs("d"));
    ASSERT_TRUE(game_make_dirs("save"));
    game_set_write_lanes(4);
    game_fs_set_lane_hook([](const std::string&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      return false;
    });
    char day[] = "the day's", save[] = "the save's";
    game_block d{day, sizeof day - 1}, s{save, sizeof save - 1};
    game_batch_begin();
    ASSERT_TRUE(game_write_atomic("d/x.dat", &d, 1));
    game_commit c("save/commit.dat");
    if (together) ASSERT_TRUE(c.add_all({{"save/a.dat", &s, 1}}));
    else ASSERT_TRUE(c.add("save/a.dat", &s, 1));
    // the lane's write made (looked at past the batch, which would wait for it)
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(g.path() + "/d/x.dat.tmp", ec), sizeof day - 1);
    EXPECT_EQ(c.commit(), game_commit::COMMITTED);
    EXPECT_TRUE(game_batch_end());
    game_fs_set_lane_hook(nullptr);
    EXPECT_EQ(read_all("save/a.dat"), "the save's");
    EXPECT_EQ(read_all("d/x.dat"), "the day's");
  }
}
