/*
 * Exercises CQZResourceManager, which answers type-and-id lookups by searching its sources:
 * resource databases written to the install folder, and the executable's registered resource
 * table. Each test writes databases with writeDatabase or registers ExecutableResources, then adds
 * sources. addSourceDatabases returns 0 once it finds databases and -1 when none exist. Handles
 * from getResource and getString belong to the caller, who must call release and then delete them,
 * as fetch does. Further tests cover id maps that redirect an id by mode and language, mode lists
 * merged across sources, the sample hooks run on a mode change, caching across reloads, text
 * decoding and the raw parsers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "database_fixture.h"
#include "base/byte_order.h"
#include "qz_database_file.h"
#include "qz_resource_manager.h"
#include "wince/host/file.h"
#include "wince/host/resource.h"
#include "wince/resource.h"

namespace {

// Type code under which every form-like test resource is stored, in the databases and in the
// executable table alike.
constexpr uint32_t kForm = QZFourCC("aFRM");

using ResourceTexts = std::map<std::pair<uint32_t, uint16_t>, std::string>;

// A resource table standing in for the executable's: strings 7, 8 and a
// 1100-character string 9 in block 1, an 'aFRM' named "0" and an 'aFRM' 5.
class ExecutableResources {
 public:
  // Builds one string block of 16 slots. Each slot is a little-endian 16-bit length followed by
  // that many little-endian UTF-16 units, with no terminator, so string n of block 1 sits at the
  // n-th length prefix.
  ExecutableResources() {
    // The array has sixteen slots but only ten initialisers, so slots 10 to 15 stay empty and
    // getString(10) later finds nothing. String 9 has 1100 units, more than the 1023 that the
    // manager keeps.
    const std::u16string strings[16] = {u"", u"", u"", u"", u"", u"", u"", u"exe 7", u"exe 8",
                                        std::u16string(1100, u'L')};
    for (const std::u16string& text : strings) {
      // The length prefix is written low byte first: a length of 5 gives 05 00, and 1100 gives 4C
      // 04.
      block_.push_back(static_cast<uint8_t>(text.size()));
      block_.push_back(static_cast<uint8_t>(text.size() >> 8));
      for (char16_t c : text) {
        block_.push_back(static_cast<uint8_t>(c));
        block_.push_back(static_cast<uint8_t>(c >> 8));
      }
    }
    // block_.data() is taken only after the block is complete, because any later push_back could
    // move the bytes this entry points to. The entry has a numeric type, no name and id 1.
    entries_[0] = {nullptr, 6, nullptr, 1, block_.data(), static_cast<DWORD>(block_.size())};
    // An 'aFRM' resource whose name is the text "0"; the executable source answers kForm id 0 with
    // it.
    entries_[1] = {u"aFRM", 0, u"0", 0, reinterpret_cast<const BYTE*>("zero"), 4};
    entries_[2] = {u"aFRM", 0, nullptr, 5, reinterpret_cast<const BYTE*>("five!"), 5};
    table_ = {entries_, 3};
    // The registered table points into this object's members, so the object must outlive every
    // lookup made through it; the destructor unregisters the table.
    wince::registerResourceTable(&table_);
  }
  ~ExecutableResources() { wince::unregisterResourceTable(&table_); }

 private:
  std::vector<uint8_t> block_;
  // The entries point into block_ and into string literals, and table_ points at entries_.
  wince::ResourceEntry entries_[3];
  wince::ResourceTable table_{};
};

// Builds an id-map resource. A 6-byte header holds a big-endian count at offset 2 and an entry
// size at offset 4. Each entry then takes entrySize bytes, with mode, type, language, source id
// and target id at offsets 0, 2, 6, 8 and 10, all big-endian. Fields are written up to byte 12, so
// a non-empty list needs an entrySize of at least 12; larger sizes leave zero padding. count is
// written as given, so it may disagree with the list.
std::string idMap(int16_t count, uint16_t entrySize, const std::vector<std::array<uint32_t, 5>>& entries) {
  std::string out(6, '\0');
  auto* p = reinterpret_cast<uint8_t*>(out.data());
  base::storeBE16(p + 2, static_cast<uint16_t>(count));
  base::storeBE16(p + 4, entrySize);
  for (const auto& e : entries) {
    std::string entry(entrySize, '\0');
    auto* q = reinterpret_cast<uint8_t*>(entry.data());
    base::storeBE16(q, static_cast<uint16_t>(e[0]));
    base::storeBE32(q + 2, e[1]);
    base::storeBE16(q + 6, static_cast<uint16_t>(e[2]));
    base::storeBE16(q + 8, static_cast<uint16_t>(e[3]));
    base::storeBE16(q + 10, static_cast<uint16_t>(e[4]));
    out += entry;
  }
  return out;
}

// Builds a mode list: one 10-byte record per mode, with the mode big-endian in the first two bytes
// and the rest zero. There is no header or count.
std::string modeList(std::initializer_list<uint16_t> modes) {
  std::string out;
  for (uint16_t m : modes) {
    std::string entry(10, '\0');
    base::storeBE16(reinterpret_cast<uint8_t*>(entry.data()), m);
    out += entry;
  }
  return out;
}

class ResourceManagerTest : public DatabaseTest {
 protected:
  // Writes a resource database named storedName to path. The items follow the map's order, sorted
  // by type and then id, and point into the map's strings, which outlive the QZBuildDatabase call.
  // The ASSERT returns only from this helper, not from the test.
  void writeDatabase(const std::filesystem::path& path, const char16_t* storedName, const ResourceTexts& resources) {
    QZDatabaseHeader header;
    QZStoreDatabaseName(storedName, header.name);
    header.attributes = QZ_DB_ATTRIBUTES_RESOURCE;
    header.type = QZ_TYPE_ARES;
    header.creator = kCreator;
    std::vector<QZDatabaseItem> items;
    for (const auto& [key, bytes] : resources) {
      QZDatabaseItem item;
      item.type = key.first;
      item.id = key.second;
      item.data = reinterpret_cast<const uint8_t*>(bytes.data());
      item.size = static_cast<uint32_t>(bytes.size());
      items.push_back(item);
    }
    std::vector<uint8_t> out;
    ASSERT_TRUE(QZBuildDatabase(header, QZDatabaseKind::Resource, items, out));
    writeFile(path, out);
  }
  // Returns the resource's bytes, or "(none)" when no source has it. The copy is taken before
  // release, because release can clear the handle's data, as ExecutableSource checks.
  std::string fetch(uint32_t type, uint16_t id) {
    QZResourceHandle* h = manager_.getResource(type, id);
    if (h == nullptr) return "(none)";
    std::string out(reinterpret_cast<const char*>(h->getData()), h->size);
    h->release();
    delete h;
    return out;
  }
  CQZResourceManager manager_;
};

TEST_F(ResourceManagerTest, NewestSourceFirstThenTheExecutable) {
  writeDatabase(installPath("A"), u"A", {{{kForm, 1}, "formA"}, {{QZ_TYPE_ASTR, 7}, "from A"}, {{kForm, 2}, "onlyA"}});
  writeDatabase(installPath("B"), u"B", {{{kForm, 1}, "formB"}});
  ExecutableResources exe;
  manager_.addSource(std::make_unique<CQZResourceSourceEXE>());
  ASSERT_EQ(manager_.addSourceDatabases(kCreator, QZ_TYPE_ARES), 0);
  // Both databases hold id 1, and B's copy wins over A's.
  EXPECT_EQ(fetch(kForm, 1), "formB");
  // Only A has id 2, so the search falls through B to A.
  EXPECT_EQ(fetch(kForm, 2), "onlyA");
  EXPECT_EQ(fetch(kForm, 3), "(none)");

  char16_t buffer[16];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  // String 7 exists in A and in the executable table, and the database answers first.
  QZResourceHandle* s = manager_.getString(7);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::u16string(s->getText()), u"from A");
  EXPECT_EQ(s->getTextLength(), 6);
  // copyText takes the buffer size in units, terminator included. A size of 1 writes only the
  // terminator, returns 0 and leaves buffer[1] untouched.
  EXPECT_EQ(s->copyText(1, buffer), 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], u'#');
  buffer[0] = u'#';
  // A size of 0 writes nothing at all.
  EXPECT_EQ(s->copyText(0, buffer), 0);
  EXPECT_EQ(buffer[0], u'#');
  // A size of 5 copies four units plus the terminator and returns the four copied.
  EXPECT_EQ(s->copyText(5, buffer), 4);
  EXPECT_EQ(std::u16string(buffer), u"from");
  s->release();
  delete s;
  // String 8 exists only in the executable, the last source searched.
  s = manager_.getString(8);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::u16string(s->getText()), u"exe 8");
  s->release();
  delete s;
}

TEST_F(ResourceManagerTest, ExecutableSource) {
  ExecutableResources exe;
  manager_.addSource(std::make_unique<CQZResourceSourceEXE>());
  // The resource named "0" answers id 0.
  EXPECT_EQ(fetch(kForm, 0), "zero");
  EXPECT_EQ(fetch(kForm, 5), "five!");
  EXPECT_EQ(fetch(kForm, 6), "(none)");
  QZResourceHandle* s = manager_.getString(9);
  ASSERT_NE(s, nullptr);
  // The 1100-unit string is cut to 1023 units plus a terminator, and 1024 units of two bytes give
  // 2048.
  EXPECT_EQ(s->size, 2048u);
  EXPECT_EQ(s->getTextLength(), 1023);
  s->release();
  EXPECT_EQ(s->data, nullptr);
  delete s;
  // Slot 10 is empty in the block, and an empty executable string counts as missing.
  EXPECT_EQ(manager_.getString(10), nullptr);
}

TEST_F(ResourceManagerTest, NoDatabaseFoundIsAnError) {
  // No database with this creator and type is installed, so no source is added and the call fails.
  EXPECT_EQ(manager_.addSourceDatabases(kCreator, QZ_TYPE_ARES), -1);
}

TEST_F(ResourceManagerTest, IdMapFollowsModeAndLanguage) {
  writeDatabase(installPath("A"), u"A",
                {{{kForm, 1000}, "plain"},
                 {{kForm, 1100}, "french"},
                 {{kForm, 2000}, "two thousand"},
                 {{QZ_TYPE_ARIL, 1}, idMap(2, 12, {{0, kForm, 1036, 1000, 1100}, {0, kForm, 0, 2000, 2100}})}});
  ASSERT_EQ(manager_.addSourceDatabases(kCreator, QZ_TYPE_ARES), 0);
  EXPECT_EQ(fetch(kForm, 1000), "plain");
  // The entry with language 0 applies at the default setting, so 2000 maps to 2100.
  EXPECT_EQ(manager_.findMappedId(kForm, 2000), 2100);
  EXPECT_EQ(fetch(kForm, 2000), "two thousand");  // the mapped id exists nowhere
  // Mode 0 with language 1036 selects the first entry, so 1000 now reads 1100's data.
  manager_.setModeAndLanguage(0, 1036);
  EXPECT_EQ(fetch(kForm, 1000), "french");
  // No entry names 1033, so 1000 reads its own data again.
  manager_.setModeAndLanguage(0, 1033);
  EXPECT_EQ(fetch(kForm, 1000), "plain");
}

TEST_F(ResourceManagerTest, OlderSourceMappingWins) {
  writeDatabase(installPath("A"), u"A", {{{QZ_TYPE_ARIL, 1}, idMap(1, 12, {{0, kForm, 0, 5, 50}})}});
  writeDatabase(installPath("B"), u"B", {{{QZ_TYPE_ARIL, 1}, idMap(1, 16, {{0, kForm, 0, 5, 60}})}});
  ASSERT_EQ(manager_.addSourceDatabases(kCreator, QZ_TYPE_ARES), 0);
  // A's map sends 5 to 50 and B's sends it to 60; the earlier database's entry is kept.
  EXPECT_EQ(manager_.findMappedId(kForm, 5), 50);
  // Rebuilding the maps from the same sources gives the same answer.
  manager_.reloadMaps();
  EXPECT_EQ(manager_.findMappedId(kForm, 5), 50);
}

TEST_F(ResourceManagerTest, ModeListAndSampleHooks) {
  // A's list has three trailing bytes, shorter than one record, which the parser skips.
  writeDatabase(installPath("A"), u"A", {{{QZ_TYPE_AGML, 0}, modeList({2, 7}) + "xyz"}});
  writeDatabase(installPath("B"), u"B", {{{QZ_TYPE_AGML, 0}, modeList({7, 9})}});
  ASSERT_EQ(manager_.addSourceDatabases(kCreator, QZ_TYPE_ARES), 0);
  // Modes from both lists are merged: 2 and 7 from A, 7 and 9 from B.
  EXPECT_TRUE(manager_.hasGraphicsMode(2));
  EXPECT_TRUE(manager_.hasGraphicsMode(9));
  EXPECT_FALSE(manager_.hasGraphicsMode(3));
  // Static because the hooks are captureless lambdas, which can reach a static but not a local.
  static std::string calls;
  calls.clear();
  manager_.setSampleHooks([] { calls += "unload "; }, [] { calls += "load"; });
  // A mode change runs the unload hook first, then the load hook.
  manager_.setModeAndLanguage(2, 1033);
  EXPECT_EQ(calls, "unload load");
  EXPECT_TRUE(manager_.hasGraphicsMode(7));
  // Clearing the maps also drops the merged mode list.
  manager_.clearMaps();
  EXPECT_FALSE(manager_.hasGraphicsMode(7));
}

TEST_F(ResourceManagerTest, MisnamedDatabaseIsFoundButAnswersNothing) {
  // The file is named Files, but the database inside it is named Stored. addSourceDatabases still
  // finds it, yet lookups answer nothing.
  writeDatabase(installPath("Files"), u"Stored", {{{kForm, 1}, "x"}});
  ASSERT_EQ(manager_.addSourceDatabases(kCreator, QZ_TYPE_ARES), 0);
  EXPECT_EQ(fetch(kForm, 1), "(none)");
}

TEST_F(ResourceManagerTest, ReleasedDataStaysCachedAndLiveHandlesSurviveReloads) {
  writeDatabase(installPath("A"), u"A", {{{kForm, 1}, "first"}});
  ASSERT_EQ(manager_.addSourceDatabases(kCreator, QZ_TYPE_ARES), 0);
  EXPECT_EQ(fetch(kForm, 1), "first");
  // Rewriting A does not change the answer, because the released resource's bytes stay cached.
  writeDatabase(installPath("A"), u"A", {{{kForm, 1}, "again"}});
  EXPECT_EQ(fetch(kForm, 1), "first");

  QZResourceHandle* held = nullptr;
  // QZLockResource goes to the program's single instance, not to manager_.
  const uint8_t* data = QZLockResource(held, kForm, 1);
  ASSERT_EQ(data, nullptr);  // the program's manager has no sources here
  held = manager_.getResource(kForm, 1);
  ASSERT_NE(held, nullptr);
  // The mode change asks for a reload while held is still live; the held bytes must stay readable
  // until it is released.
  manager_.setModeAndLanguage(1, 1033);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(held->getData()), 5), "first");
  held->release();
  delete held;
  EXPECT_EQ(fetch(kForm, 1), "again");  // the put-off unload ran at the last release
}

TEST_F(ResourceManagerTest, TextIsReadWithinTheResource) {
  std::string wide;
  // Widens "Hi!" to UTF-16 little-endian by following each byte with a zero.
  for (char c : std::string("Hi!")) wide += std::string{c, '\0'};
  // ASTR 1 has no terminator, so its text runs to the end of the resource. ASTR 2 is single-byte
  // text: 0x80, 0x93 and 0x94 become the euro sign and curly quotes, and the text stops at the
  // embedded zero. TSTR 3 ends with a lone byte, half a unit, which is dropped. ASTR 4 is empty.
  writeDatabase(installPath("A"), u"A",
                {{{QZ_TYPE_ASTR, 1}, "no terminator"},
                 {{QZ_TYPE_ASTR, 2}, std::string("\x80 \x93q\x94\0tail", 10)},
                 {{QZ_TYPE_TSTR, 3}, wide + "Z"},
                 {{QZ_TYPE_ASTR, 4}, ""}});
  ASSERT_EQ(manager_.addSourceDatabases(kCreator, QZ_TYPE_ARES), 0);
  const std::pair<uint16_t, std::u16string> cases[] = {
      {1, u"no terminator"}, {2, u"\u20AC \u201Cq\u201D"}, {3, u"Hi!"}, {4, u""}};
  for (const auto& [id, text] : cases) {
    // All four ids give a handle, the empty one included, unlike an empty executable string.
    QZResourceHandle* h = manager_.getString(id);
    ASSERT_NE(h, nullptr) << id;
    EXPECT_EQ(std::u16string(h->getText()), text) << id;
    EXPECT_EQ(h->getTextLength(), text.size()) << id;
    h->release();
    delete h;
  }
}

TEST(ResourceParsers, IdMapChecksCountAndEntrySize) {
  // Two entries, with modes 0 and 3.
  const std::vector<std::array<uint32_t, 5>> two = {{0, kForm, 0, 1, 2}, {3, kForm, 0, 4, 5}};
  struct Case {
    const char* what;
    std::string bytes;
    size_t expected;
  };
  // Expected counts with mode 3 selected. A negative count or an entry size below 12 gives
  // nothing. A count past the data stops at the bytes present. A cut-off second entry is dropped.
  // A header shorter than 6 bytes gives nothing.
  const Case cases[] = {
      {"both entries", idMap(2, 12, two), 2},
      {"negative count", idMap(-2, 12, two), 0},
      {"entry size below 12", idMap(2, 11, {}) + std::string(40, '\1'), 0},
      {"count past the data", idMap(9, 12, two), 2},
      {"half an entry", idMap(2, 12, two).substr(0, 6 + 12 + 5), 1},
      {"header only", std::string(4, '\0'), 0},
  };
  for (const Case& c : cases) {
    const auto* p = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(QZParseIdMap(p, static_cast<uint32_t>(c.bytes.size()), 3, 0).size(), c.expected) << c.what;
  }
  const std::string map = idMap(2, 12, two);
  // With mode 1 only the mode-0 entry is kept, so mode-0 entries apply in every mode.
  EXPECT_EQ(QZParseIdMap(reinterpret_cast<const uint8_t*>(map.data()), static_cast<uint32_t>(map.size()), 1, 0).size(), 1u);
  // Nine trailing bytes, less than one 10-byte record, are ignored.
  const std::string modes = modeList({4, 5}) + "123456789";
  EXPECT_EQ(QZParseModeList(reinterpret_cast<const uint8_t*>(modes.data()), static_cast<uint32_t>(modes.size())),
            (std::vector<uint16_t>{4, 5}));
}

// The data the build makes, installed as the runtime's first start does.
TEST_F(ResourceManagerTest, ShippedDataListsTheDisplayModes) {
  setFolder(u"InstallDir", nullptr);
  const wince::InstallValue value{u"InstallDir", u"\\Program Files\\Pellwyn"};
  // Copies the build's shipped data into the device's install folder and writes the install key
  // with InstallDir.
  ASSERT_TRUE(wince::installProgram(std::filesystem::path(PELLWYN_BINARY_DIR) / "data/pellwyn/install",
                                    u"\\Program Files\\Pellwyn", u"SOFTWARE\\Apps\\Pellwyn", &value, 1));
  // The shipped databases are found under this creator, and their mode list includes 68 and 69.
  ASSERT_EQ(manager_.addSourceDatabases(QZFourCC("QzSo"), QZ_TYPE_ARES), 0);
  EXPECT_TRUE(manager_.hasGraphicsMode(68));
  EXPECT_TRUE(manager_.hasGraphicsMode(69));
}

TEST(ResourceHolders, LockCopyAndUnlockOnTheProgramsManager) {
  ExecutableResources exe;
  // The process-wide manager, which QZLockResource and the other free functions use.
  CQZResourceManager& manager = CQZResourceManager::instance();
  manager.addSource(std::make_unique<CQZResourceSourceEXE>());
  QZResourceHandle* holder = nullptr;
  // holder receives the handle, and the same holder is then passed to the string calls.
  ASSERT_NE(QZLockResource(holder, QZFourCC("aFRM"), 5), nullptr);
  EXPECT_EQ(std::u16string(QZLockString(holder, 7)), u"exe 7");
  EXPECT_EQ(QZGetStringLength(holder, 8), 5);
  // A missing string has length 0, and after these calls holder is null.
  EXPECT_EQ(QZGetStringLength(holder, 99), 0);
  EXPECT_EQ(holder, nullptr);
  char16_t buffer[4];
  // Four units hold three characters and the terminator, so "exe 7" is cut to "exe" and the call
  // returns 1; a missing id returns 0.
  EXPECT_EQ(QZCopyString(7, buffer, 4), 1);
  EXPECT_EQ(std::u16string(buffer), u"exe");
  EXPECT_EQ(QZCopyString(99, buffer, 4), 0);
  QZLockString(holder, 8);
  // Unlocking releases the handle and sets holder to null.
  QZUnlockResource(holder);
  EXPECT_EQ(holder, nullptr);
  // The instance outlives the test, so its sources are reset before exe unregisters the table.
  manager.reset();
}

}  // namespace
