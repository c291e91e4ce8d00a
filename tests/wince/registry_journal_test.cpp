// The registry's journal: a small change to a large registry is appended
// beside the file, read back at the next start, taken into the file then;
// a record cut short or damaged is left out with what follows it; a failed
// append leaves the journal and the registry as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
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
    uint32_t whole = 0;
    while (whole < ends.size() && ends[whole] <= cut) ++whole;
    ASSERT_EQ(Moves(), whole);
    ASSERT_EQ(Game(), games[whole]);
    ASSERT_FALSE(fs::exists(wince::registryJournalPath()));
  }
  // One byte of the second record changed: the first move stays.
  std::string damaged = journal;
  damaged[ends[0] + 10] ^= 1;
  startWith(file, damaged);
  EXPECT_EQ(Moves(), 1u);
  // The file written again after the journal began: the journal is stale.
  wince::reloadRegistry();
  std::string other = file;
  other.back() = ' ';
  other += "\n";
  startWith(other, journal);
  EXPECT_EQ(Moves(), 0u);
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

// A file that another writer changed since this process wrote it gets no
// journal, which would follow that writer's file: the change fails as a
// failed write does, and the other writer's file stays as it is.
TEST_F(RegistryJournal, AFileChangedByAnotherWriterGetsNoJournal) {
  std::string other = FileText(wince::registryFilePath());
  other.back() = ' ';
  other += "\n";
  WriteText(wince::registryFilePath(), other);
  EXPECT_EQ(Save(1), ERROR_WRITE_FAULT);
  EXPECT_FALSE(fs::exists(wince::registryJournalPath()));
  EXPECT_EQ(FileText(wince::registryFilePath()), other);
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
    const std::optional<std::string> record = wince::detail::journalRecord(before, after, SIZE_MAX);
    ASSERT_TRUE(record && !record->empty());
    RegistryTree replayed = before;
    ASSERT_EQ(wince::detail::replayJournal(wince::detail::journalHeader("file") + *record, "file", replayed), 1u);
    EXPECT_EQ(wince::detail::writeRegistryText(replayed), wince::detail::writeRegistryText(after));
    // A record past its limit is not made.
    EXPECT_FALSE(wince::detail::journalRecord(before, after, record->size() / 2));
  }
  EXPECT_EQ(wince::detail::journalRecord(before, before, 0), std::string());
}

// A record whose key names a root past the four is damage: it is left out
// with what follows it, as a damaged record is.
TEST(RegistryJournalRecord, ARootPastTheFourIsDamage) {
  wince::detail::RegistryTree before;
  wince::detail::RegistryTree after;
  after.roots[3].values[u"v"] = wince::detail::RegistryValue{u"V", REG_DWORD, {1, 2, 3, 4}};
  const std::optional<std::string> record = wince::detail::journalRecord(before, after, SIZE_MAX);
  ASSERT_TRUE(record && record->starts_with("k 3 ")) << record.value_or("");
  for (const char root : {'3', '4'}) {
    SCOPED_TRACE(root);
    std::string lines = record->substr(0, record->find("commit "));
    lines[2] = root;
    // The record's hash is the one a journal's first line gives the same text.
    const std::string header = wince::detail::journalHeader(lines);
    const std::string journal = wince::detail::journalHeader("file") + lines + "commit " +
                                std::to_string(lines.size()) + header.substr(header.rfind(' '));
    wince::detail::RegistryTree replayed = before;
    EXPECT_EQ(wince::detail::replayJournal(journal, "file", replayed), root == '3' ? 1u : 0u);
  }
}

}  // namespace
