// The registry's journal: a small change to a large registry is appended
// beside the file, read back at the next start, taken into the file then;
// a record cut short or damaged is left out with what follows it; a failed
// append leaves the journal and the registry as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "registry_journal.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/registry.h"
#include "wince/system.h"
#include "test_scratch.h"

namespace fs = std::filesystem;

namespace {

// A registry large enough for its small changes to go to the journal: a
// saved game of 80 KiB, as after a long game, and a counter beside it.
class RegistryJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testTmp() /
            (std::string("journal_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    ASSERT_TRUE(wince::setDeviceRoot(root_));
    wince::reloadRegistry();
    game_.resize(80 << 10);
    for (size_t i = 0; i < game_.size(); ++i) game_[i] = static_cast<BYTE>(i * 7 + i / 251);
    ASSERT_EQ(Save(0), ERROR_SUCCESS);
    ASSERT_FALSE(fs::exists(wince::registryJournalPath()));  // the first save writes the file whole
  }
  void TearDown() override {
    wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
    wince::reloadRegistry();
  }

  // Move `n`: the game's head and one record more, and the counter, in one
  // commit.
  LONG Save(uint32_t n) {
    game_[n % 64] = static_cast<BYTE>(n);
    game_.insert(game_.end(), 16, static_cast<BYTE>(n));
    wince::RegistryBatch batch;
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, u"Game\\State", 0, nullptr, 0, 0, nullptr, &key, nullptr) != ERROR_SUCCESS) {
      return ERROR_WRITE_FAULT;
    }
    RegSetValueEx(key, u"data", 0, REG_BINARY, game_.data(), static_cast<DWORD>(game_.size()));
    RegSetValueEx(key, u"moves", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n);
    RegCloseKey(key);
    return batch.commit();
  }
  // What a start reads: the moves counter and whether the game matches the
  // one saved at `n` moves.
  static uint32_t Moves() {
    HKEY key = nullptr;
    uint32_t n = 0xFFFFFFFF;
    DWORD size = sizeof n;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Game\\State", 0, 0, &key) == ERROR_SUCCESS) {
      RegQueryValueEx(key, u"moves", nullptr, nullptr, reinterpret_cast<BYTE*>(&n), &size);
      RegCloseKey(key);
    }
    return n;
  }
  static std::vector<BYTE> Game() {
    HKEY key = nullptr;
    std::vector<BYTE> data;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Game\\State", 0, 0, &key) != ERROR_SUCCESS) return data;
    DWORD size = 0;
    RegQueryValueEx(key, u"data", nullptr, nullptr, nullptr, &size);
    data.resize(size);
    RegQueryValueEx(key, u"data", nullptr, nullptr, data.data(), &size);
    RegCloseKey(key);
    return data;
  }
  static std::string FileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  fs::path root_;
  std::vector<BYTE> game_;
};

TEST_F(RegistryJournal, SmallChangesAreAppendedReadBackAndTakenIntoTheFile) {
  const std::string file = FileText(wince::registryFilePath());
  std::vector<std::vector<BYTE>> games = {game_};
  for (uint32_t n = 1; n <= 5; ++n) {
    ASSERT_EQ(Save(n), ERROR_SUCCESS);
    games.push_back(game_);
  }
  // The file is as the first save left it; each move wrote a few hundred
  // bytes.
  EXPECT_EQ(FileText(wince::registryFilePath()), file);
  const uintmax_t journal = fs::file_size(wince::registryJournalPath());
  EXPECT_LT(journal, 5 * 400u);
  // The next start reads every move, and writes the file whole with them.
  wince::reloadRegistry();
  EXPECT_EQ(Moves(), 5u);
  EXPECT_EQ(Game(), games.back());
  EXPECT_FALSE(fs::exists(wince::registryJournalPath()));
  EXPECT_NE(FileText(wince::registryFilePath()), file);
  wince::reloadRegistry();
  EXPECT_EQ(Game(), games.back());
  // A journal that grows to half the file's size goes into the file.
  for (uint32_t n = 6; fs::exists(wince::registryJournalPath()) || n < 8; ++n) {
    ASSERT_LT(n, 2000u);
    ASSERT_EQ(Save(n), ERROR_SUCCESS);
  }
  EXPECT_GT(fs::file_size(wince::registryFilePath()), file.size() + 16 * 100);
}

// A kill may cut the journal anywhere: the next start reads every record
// that is whole and nothing after it. A damaged record, or a journal that
// follows another file, counts for nothing.
TEST_F(RegistryJournal, ARecordCutShortOrDamagedIsLeftOutWithWhatFollows) {
  std::vector<std::vector<BYTE>> games = {game_};
  std::vector<size_t> ends;  // where each move's record ends
  for (uint32_t n = 1; n <= 3; ++n) {
    ASSERT_EQ(Save(n), ERROR_SUCCESS);
    games.push_back(game_);
    ends.push_back(fs::file_size(wince::registryJournalPath()));
  }
  const std::string file = FileText(wince::registryFilePath());
  const std::string journal = FileText(wince::registryJournalPath());
  const auto startWith = [&](const std::string& fileText, const std::string& journalText) {
    WriteText(wince::registryFilePath(), fileText);
    WriteText(wince::registryJournalPath(), journalText);
    wince::reloadRegistry();
  };
  // Every byte near the end of a record, every 29th elsewhere.
  std::vector<size_t> cuts;
  for (size_t cut = 0; cut <= journal.size(); ++cut) {
    const bool nearEnd = std::any_of(ends.begin(), ends.end(), [&](size_t end) { return cut + 6 >= end && cut <= end + 6; });
    if (nearEnd || cut % 29 == 0) cuts.push_back(cut);
  }
  for (const size_t cut : cuts) {
    SCOPED_TRACE(cut);
    startWith(file, journal.substr(0, cut));
    // (A record whose last line lost only its line end is whole.)
    uint32_t whole = 0;
    while (whole < ends.size() && ends[whole] <= cut + 1) ++whole;
    ASSERT_EQ(Moves(), whole);
    ASSERT_EQ(Game(), games[whole]);
    ASSERT_FALSE(fs::exists(wince::registryJournalPath()));
    // A record cut short is the save in progress: no damage, nothing told.
    ASSERT_FALSE(wince::takeRegistryDamage(nullptr));
  }
}

// What a start makes of a journal and a file that changed since the journal
// was written: the records that still apply are taken in, the journal is
// kept aside when any is not ("registry.journal.damaged.N"), and the program
// is told how many were lost; line ends and a cut last line end lose
// nothing. 15 moves, one record each.
TEST_F(RegistryJournal, EveryRecordThatStillAppliesIsTakenInAndTheRestKeptAsideAndTold) {
  std::vector<std::vector<BYTE>> games = {game_};
  std::vector<size_t> ends;
  for (uint32_t n = 1; n <= 15; ++n) {
    ASSERT_EQ(Save(n), ERROR_SUCCESS);
    games.push_back(game_);
    ends.push_back(fs::file_size(wince::registryJournalPath()));
  }
  const std::string file = FileText(wince::registryFilePath());
  const std::string journal = FileText(wince::registryJournalPath());
  const size_t third = ends[1];  // where record 3 starts
  const auto crlf = [](const std::string& t) {
    std::string out;
    for (const char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  struct Case {
    const char* change;
    std::function<std::string(const std::string&)> fileText, journalText;
    uint32_t moves;       // taken in
    DWORD lost;           // records told lost
    DWORD droppedLines;   // lines of the file told lost
  };
  const auto same = [](const std::string& t) { return t; };
  const Case cases[] = {
      {"nothing", same, same, 15, 0, 0},
      {"a bit flipped in record 3", same,
       [&](const std::string& t) {
         std::string out = t;
         out[third + 40] ^= 4;
         return out;
       },
       2, 13, 0},
      {"record 8 missing", same,
       [&](const std::string& t) { return t.substr(0, ends[6]) + t.substr(ends[7]); }, 7, 7, 0},
      {"the journal's line ends made CR LF", same, crlf, 15, 0, 0},
      {"the journal's last line end cut", same, [](const std::string& t) { return t.substr(0, t.size() - 1); }, 15, 0,
       0},
      {"the file's line ends made CR LF", crlf, same, 15, 0, 0},
      {"the file's last line end cut", [](const std::string& t) { return t.substr(0, t.size() - 1); }, same, 15, 0, 0},
      {"the file written by another writer",
       [](const std::string& t) { return t + "key \"HKEY_USERS\\\\Other\"\n"; }, same, 0, 15, 0},
      {"a damaged line in the file",
       [](const std::string& t) {
         std::string out = t;
         out.replace(out.find("key \"HKEY_USERS\""), 3, "kez");
         return out;
       },
       same, 0, 15, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    fs::remove_all(root_);
    fs::create_directories(root_);
    const std::string fileText = c.fileText(file), journalText = c.journalText(journal);
    WriteText(wince::registryFilePath(), fileText);
    WriteText(wince::registryJournalPath(), journalText);
    wince::reloadRegistry();
    EXPECT_EQ(Moves(), c.moves);
    EXPECT_EQ(Game(), games[c.moves]);
    wince::RegistryDamage damage;
    ASSERT_EQ(wince::takeRegistryDamage(&damage), c.lost + c.droppedLines > 0);
    EXPECT_EQ(damage.journalLost, c.lost);
    EXPECT_EQ(damage.droppedLines, c.droppedLines);
    const fs::path copy = wince::registryJournalPath().string() + ".damaged.1";
    EXPECT_EQ(damage.journalCopy, c.lost > 0 ? u"\\registry.journal.damaged.1" : u"");
    if (c.lost > 0) EXPECT_EQ(FileText(copy), journalText);
    EXPECT_FALSE(fs::exists(wince::registryJournalPath()));
    // What was taken in is in the file alone now.
    wince::reloadRegistry();
    EXPECT_EQ(Moves(), c.moves);
    EXPECT_FALSE(wince::takeRegistryDamage(nullptr));
  }
}

// A read of the file or of its journal that fails at the start is tried
// again; failing twice, it leaves every file as it is, saves nothing, and
// names the file (the launcher ends the start); the next start with a
// sound storage takes everything in.
TEST_F(RegistryJournal, AFailedReadIsNoDamageAndLeavesEveryFileAsItIs) {
  for (uint32_t n = 1; n <= 4; ++n) ASSERT_EQ(Save(n), ERROR_SUCCESS);
  const std::string file = FileText(wince::registryFilePath());
  const std::string journal = FileText(wince::registryJournalPath());
  const auto filesAsTheyWere = [&] {
    EXPECT_EQ(FileText(wince::registryFilePath()), file);
    EXPECT_EQ(FileText(wince::registryJournalPath()), journal);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_)) ++entries;
    EXPECT_EQ(entries, 2u);  // no copy set aside
  };
  // The start's reads: the file's open and read, the journal's open and read.
  for (const int error : {EIO, EMFILE, ENOMEM}) {
    for (long at = 1; at <= 4; ++at) {
      SCOPED_TRACE(testing::Message() << "step " << at << ", errno " << error);
      WriteText(wince::registryFilePath(), file);
      WriteText(wince::registryJournalPath(), journal);
      // Once: tried again, nothing lost, nothing told.
      wince::setReadFaultForTest(at, error);
      wince::reloadRegistry();
      std::string why;
      EXPECT_TRUE(wince::loadRegistry(&why)) << why;
      EXPECT_EQ(Moves(), 4u);
      EXPECT_FALSE(wince::takeRegistryDamage(nullptr));
      // Twice in a row: the file is named, and nothing is written.
      wince::setReadFaultForTest(at, error, 2);
      WriteText(wince::registryFilePath(), file);
      WriteText(wince::registryJournalPath(), journal);
      wince::reloadRegistry();
      EXPECT_FALSE(wince::loadRegistry(&why));
      EXPECT_NE(why.find(at <= 2 ? "registry.txt" : "registry.journal"), std::string::npos) << why;
      EXPECT_NE(why.find(std::strerror(error)), std::string::npos) << why;
      wince::setReadFaultForTest(0);
      EXPECT_EQ(Save(9), ERROR_WRITE_FAULT);
      wince::compactRegistry();
      filesAsTheyWere();
      wince::reloadRegistry();
      EXPECT_EQ(Moves(), 4u);
      EXPECT_FALSE(wince::takeRegistryDamage(nullptr));
    }
  }
}

// The launcher takes the journal into the file when the program ends.
TEST_F(RegistryJournal, TheJournalIsTakenIntoTheFileAtTheEnd) {
  for (uint32_t n = 1; n <= 3; ++n) ASSERT_EQ(Save(n), ERROR_SUCCESS);
  wince::compactRegistry();
  EXPECT_FALSE(fs::exists(wince::registryJournalPath()));
  wince::reloadRegistry();
  EXPECT_EQ(Moves(), 3u);
  EXPECT_EQ(Game(), game_);
}

// A folder where the journal, or a temporary file, goes is moved aside as
// "<name>.damaged.N", named to the program, and saving goes on: the moves
// saved before and after it are all kept.
TEST_F(RegistryJournal, AFolderWhereAFileGoesIsMovedAsideAndSavingGoesOn) {
  const fs::path journal = wince::registryJournalPath();
  const fs::path places[] = {journal, wince::temporaryFileFor(journal),
                             wince::temporaryFileFor(wince::registryFilePath())};
  for (const fs::path& place : places) {
    SCOPED_TRACE(place.filename());
    wince::reloadRegistry();
    ASSERT_EQ(Save(1), ERROR_SUCCESS);
    wince::compactRegistry();  // the next save starts the journal
    fs::create_directories(place / "inside");
    ASSERT_EQ(Save(2), ERROR_SUCCESS);
    // (The file's temporary is met when the file is written whole.)
    if (place == places[2]) wince::compactRegistry();
    wince::RegistryDamage damage;
    ASSERT_TRUE(wince::takeRegistryDamage(&damage));
    EXPECT_EQ(damage.inTheWay, wince::devicePath(place));
    EXPECT_EQ(damage.movedTo, wince::devicePath(place.string() + ".damaged.1"));
    EXPECT_TRUE(fs::is_directory(place.string() + ".damaged.1/inside"));
    ASSERT_EQ(Save(3), ERROR_SUCCESS);
    // At the next start too.
    wince::compactRegistry();
    fs::create_directories(place / "inside");
    wince::reloadRegistry();
    EXPECT_EQ(Moves(), 3u);
    ASSERT_EQ(Save(4), ERROR_SUCCESS);
    wince::compactRegistry();
    EXPECT_TRUE(fs::is_directory(place.string() + ".damaged.2/inside"));
    EXPECT_FALSE(fs::is_directory(place));
    wince::reloadRegistry();
    EXPECT_EQ(Moves(), 4u);
    EXPECT_EQ(Game(), game_);
    fs::remove_all(place.string() + ".damaged.1");
    fs::remove_all(place.string() + ".damaged.2");
  }
}

TEST_F(RegistryJournal, AFailedAppendLeavesTheJournalAndTheValuesAsTheyWere) {
  ASSERT_EQ(Save(1), ERROR_SUCCESS);
  const std::string journal = FileText(wince::registryJournalPath());
  const std::vector<BYTE> saved = game_;
  for (const wince::AtomicWriteStep step :
       {wince::AtomicWriteStep::Write, wince::AtomicWriteStep::Flush, wince::AtomicWriteStep::Rename}) {
    wince::setAtomicWriteFaultForTest(step, ENOSPC);
    EXPECT_EQ(Save(2), ERROR_WRITE_FAULT);
    wince::setAtomicWriteFaultForTest(step, 0);
    game_ = saved;
    EXPECT_EQ(Moves(), 1u);
    EXPECT_EQ(Game(), saved);
    EXPECT_EQ(FileText(wince::registryJournalPath()), journal);
  }
  ASSERT_EQ(Save(2), ERROR_SUCCESS);
  wince::reloadRegistry();
  EXPECT_EQ(Moves(), 2u);
}

// A change that leaves every value as it was writes nothing, not even the
// journal's first line.
TEST_F(RegistryJournal, AChangeThatLeavesEveryValueAsItWasWritesNothing) {
  const std::string file = FileText(wince::registryFilePath());
  wince::RegistryBatch batch;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Game\\State", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  for (const uint32_t n : {7u, 0u}) {
    RegSetValueEx(key, u"moves", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n);
  }
  RegCloseKey(key);
  EXPECT_EQ(batch.commit(), ERROR_SUCCESS);
  EXPECT_FALSE(fs::exists(wince::registryJournalPath()));
  EXPECT_EQ(FileText(wince::registryFilePath()), file);
}

// A file that another writer changed while the program ran gets no
// journal, which the next start would not take in: that writer's file is
// kept aside, the program told, and the change written whole.
TEST_F(RegistryJournal, AFileChangedByAnotherWriterIsKeptAsideBeforeTheWholeFileIsWritten) {
  ASSERT_EQ(Save(1), ERROR_SUCCESS);
  std::string other = FileText(wince::registryFilePath());
  other.back() = ' ';
  other += "\n";
  WriteText(wince::registryFilePath(), other);
  ASSERT_EQ(Save(2), ERROR_SUCCESS);
  wince::RegistryDamage damage;
  ASSERT_TRUE(wince::takeRegistryDamage(&damage));
  EXPECT_EQ(damage.otherWriter, u"\\registry.txt.damaged.1");
  EXPECT_EQ(FileText(wince::registryFilePath().string() + ".damaged.1"), other);
  EXPECT_FALSE(fs::exists(wince::registryJournalPath()));
  ASSERT_EQ(Save(3), ERROR_SUCCESS);  // the journal follows the file now
  EXPECT_TRUE(fs::exists(wince::registryJournalPath()));
  wince::reloadRegistry();
  EXPECT_EQ(Moves(), 3u);
  EXPECT_EQ(Game(), game_);
  EXPECT_FALSE(wince::takeRegistryDamage(nullptr));
}

// What a record holds, change by change: keys made and deleted, values
// set, grown, cut and deleted, names of any case and of any unit.
TEST(RegistryJournalRecord, EveryChangeReplaysOntoTheTreeBefore) {
  using wince::detail::RegistryKey;
  using wince::detail::RegistryTree;
  using wince::detail::RegistryValue;
  const auto value = [](std::u16string name, DWORD type, std::vector<BYTE> data) {
    return RegistryValue{std::move(name), type, std::move(data)};
  };
  RegistryTree before;
  RegistryKey& soft = before.roots[1].children[u"soft"];
  soft.name = u"Soft";
  soft.values[u"a"] = value(u"A", REG_BINARY, std::vector<BYTE>(300, 1));
  soft.values[u"gone"] = value(u"Gone", REG_DWORD, {1, 2, 3, 4});
  RegistryKey& old = soft.children[u"old"];
  old.name = u"Old";
  old.keyClass = u"appData";
  const std::vector<std::function<void(RegistryTree&)>> changes = {
      [](RegistryTree& t) { t.roots[1].children[u"soft"].values[u"a"].data[150] = 9; },
      [](RegistryTree& t) { t.roots[1].children[u"soft"].values[u"a"].data.resize(500, 7); },
      [](RegistryTree& t) { t.roots[1].children[u"soft"].values[u"a"].data.resize(10); },
      [](RegistryTree& t) { t.roots[1].children[u"soft"].values[u"a"].type = REG_NONE; },
      [](RegistryTree& t) { t.roots[1].children[u"soft"].values.erase(u"gone"); },
      [](RegistryTree& t) { t.roots[1].children[u"soft"].children.erase(u"old"); },
      [&](RegistryTree& t) {
        RegistryKey& made = t.roots[2].children[u"new \\ \xD800 key"];
        made.name = u"New \\ \xD800 Key";
        made.keyClass = u"c";
        made.values[u""] = value(u"", REG_SZ, {});
      },
      [](RegistryTree& t) { t.roots[1].children[u"soft"].children[u"old"].name = u"OLD"; },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    RegistryTree after = before;
    changes[i](after);
    const std::optional<std::string> record = wince::detail::journalRecord(before, after, SIZE_MAX, 1);
    ASSERT_TRUE(record && !record->empty());
    RegistryTree replayed = before;
    ASSERT_EQ(wince::detail::replayJournal(wince::detail::journalHeader("file") + *record, "file", "", replayed).applied,
              1u);
    EXPECT_EQ(wince::detail::writeRegistryText(replayed), wince::detail::writeRegistryText(after));
    // A record past its limit is not made.
    EXPECT_FALSE(wince::detail::journalRecord(before, after, record->size() / 2, 1));
  }
  EXPECT_EQ(wince::detail::journalRecord(before, before, 0, 1), std::string());
}

// A record whose key names a root past the four is damage: it is left out
// with what follows it, as a damaged record is.
TEST(RegistryJournalRecord, ARootPastTheFourIsDamage) {
  wince::detail::RegistryTree before;
  wince::detail::RegistryTree after;
  after.roots[3].values[u"v"] = wince::detail::RegistryValue{u"V", REG_DWORD, {1, 2, 3, 4}};
  const std::optional<std::string> record = wince::detail::journalRecord(before, after, SIZE_MAX, 1);
  ASSERT_TRUE(record && record->starts_with("k 3 ")) << record.value_or("");
  for (const char root : {'3', '4'}) {
    SCOPED_TRACE(root);
    std::string lines = record->substr(0, record->find("commit "));
    lines[2] = root;
    const std::string journal = wince::detail::journalHeader("file") + wince::detail::sealRecord(lines, 1);
    wince::detail::RegistryTree replayed = before;
    EXPECT_EQ(wince::detail::replayJournal(journal, "file", "", replayed).applied, root == '3' ? 1u : 0u);
  }
}

// A piece that runs past its value's end (or starts past it) is damage:
// its record is not taken in, and nothing is written outside the value.
TEST(RegistryJournalRecord, APiecePastItsValuesEndIsDamage) {
  wince::detail::RegistryTree before;
  before.roots[1].values[u"v"] = wince::detail::RegistryValue{u"V", REG_BINARY, {1, 2, 3, 4}};
  for (const char* piece : {"0:0102030405", "2:aabbcc", "4:aa", "5:aa", "3:aa"}) {
    SCOPED_TRACE(piece);
    const std::string lines = std::string("k 1 - -\nv 0056 3 4 ") + piece + "\n";
    const std::string journal = wince::detail::journalHeader("file") + wince::detail::sealRecord(lines, 1);
    wince::detail::RegistryTree replayed = before;
    const bool fits = std::string(piece) == "3:aa";
    EXPECT_EQ(wince::detail::replayJournal(journal, "file", "", replayed).applied, fits ? 1u : 0u);
    const std::vector<BYTE> expected = fits ? std::vector<BYTE>{1, 2, 3, 0xaa} : std::vector<BYTE>{1, 2, 3, 4};
    EXPECT_EQ(replayed.roots[1].values[u"v"].data, expected);
  }
}

}  // namespace
