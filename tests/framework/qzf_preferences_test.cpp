/*
 * Tests how a preferences subclass stores its settings as one block in the preferences database
 * and reads it back. Each subclass lists its fields in serialiseSettings, and the same walk serves
 * to count, save and load them. Each test starts from an emptied scratch folder with the database
 * open. A block that is missing, of another size or altered makes load return -4 and keep the
 * defaults. A failing walk is reported to the owning application.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_serialise_stream.h"
#include "qz_preferences.h"
#include "qz_resource_database.h"
#include "qzf_application.h"
#include "qzf_preferences.h"
#include "test_scratch.h"
#include "wince/file.h"
#include "wince/host/file.h"

namespace {

// Three settings; "extra" adds a fourth, as a newer program version would.
class TestPreferences : public CQZFPreferences {
 public:
  // The fourth setting is walked only when extra_ is set, so the two shapes of this class disagree
  // on the block size.
  explicit TestPreferences(bool extra = false) : CQZFPreferences(nullptr, 0x7072, 1), extra_(extra) {}
  void setDefaults() override {
    volume = 100;
    level = 3;
    flags = 0xAB;
    more = 0;
  }
  // The walk's order fixes the block layout, and each step runs only while the status is still 0,
  // so the first failure is the result.
  QZStatus serialiseSettings(SerialiseStream& s) override {
    QZStatus st = serialiseU16(s, &volume, 1);
    if (st == 0) st = serialiseU32(s, &level, 1);
    if (st == 0) st = serialiseU8(s, &flags, 1);
    if (st == 0 && extra_) st = serialiseU8(s, &more, 1);
    return st;
  }
  uint16_t volume = 0;
  uint32_t level = 0;
  uint8_t flags = 0;
  uint8_t more = 0;

 private:
  bool extra_;
};

class NothingToSave : public CQZFPreferences {
 public:
  NothingToSave() : CQZFPreferences(nullptr, 0x7073, 1) {}
  void setDefaults() override {}
};

class FrameworkPreferencesTest : public ::testing::Test {
 protected:
  // Removing the scratch folder first means no block saved by an earlier test is found.
  void SetUp() override {
    const auto root = scratchFolder();
    std::filesystem::remove_all(root);
    ASSERT_TRUE(wince::setDeviceRoot(root));
    QZSetPreferencesOwner(u"Pellwyn", QZFourCC("QzSo"));
    ASSERT_EQ(QZOpenPreferences(), 0);
  }
  void TearDown() override { QZClosePreferences(); }
};

TEST_F(FrameworkPreferencesTest, SaveAndLoadBack) {
  TestPreferences saved;
  EXPECT_EQ(saved.getKind(), kQZFKindPreferences);
  saved.setDefaults();
  saved.volume = 7;
  saved.level = 0x01020304;
  ASSERT_EQ(saved.save(), 0);
  // 11 bytes: a four-byte head, then the u16, u32 and u8 settings; the optional byte is not
  // written.
  EXPECT_EQ(QZGetPreferencesSize(0x7072, true), 4 + 2 + 4 + 1);
  TestPreferences loaded;
  ASSERT_EQ(loaded.load(), 0);
  EXPECT_EQ(loaded.volume, 7);
  EXPECT_EQ(loaded.level, 0x01020304u);
}

TEST_F(FrameworkPreferencesTest, ABlockOfAnotherSizeKeepsTheDefaults) {
  TestPreferences saved;
  saved.setDefaults();
  saved.volume = 9;
  ASSERT_EQ(saved.save(), 0);
  TestPreferences newer(true);
  // This reader expects 12 bytes against the 11 stored, so the load fails and volume keeps its
  // default of 100.
  EXPECT_EQ(newer.load(), -4);
  EXPECT_EQ(newer.volume, 100);
  TestPreferences absent;
  ASSERT_EQ(QZGetPreferencesDatabase()->removeResource(QZPreferencesType(0x7072, true), 0), 0);
  EXPECT_EQ(absent.load(), -4);
  EXPECT_EQ(absent.level, 3u);
}

TEST_F(FrameworkPreferencesTest, AFlippedByteFailsTheChecksum) {
  TestPreferences saved;
  saved.setDefaults();
  saved.volume = 9;
  ASSERT_EQ(saved.save(), 0);
  uint8_t* block = QZGetPreferencesDatabase()->getResource(QZPreferencesType(0x7072, true), 0);
  // Byte 5 lies inside the stored volume, after the four-byte head, so the block changes but keeps
  // its size.
  block[5] ^= 0x01;
  TestPreferences loaded;
  EXPECT_EQ(loaded.load(), -4);
  EXPECT_EQ(loaded.volume, 100);
}

TEST_F(FrameworkPreferencesTest, NothingToSaveStoresNothing) {
  NothingToSave nothing;
  // No settings are walked here, so save returns -4 and no block is written.
  EXPECT_EQ(nothing.save(), -4);
  EXPECT_EQ(QZGetPreferencesSize(0x7073, true), 0);
}

class ReportingApplication : public CQZFApplication {
 public:
  void reportError(const char* source, int line, int16_t code) override {
    reports.push_back(std::string(source) + ":" + std::to_string(line) + ":" + std::to_string(code));
  }
  std::vector<std::string> reports;
};

// Counting the block fails: the walk itself reports its error.
class FailingCount : public CQZFPreferences {
 public:
  explicit FailingCount(CQZFObject* owner) : CQZFPreferences(owner, 0x7074, 1) {}
  void setDefaults() override {}
  // The -10 from the walk becomes load's own result.
  QZStatus serialiseSettings(SerialiseStream&) override { return -10; }
};

TEST_F(FrameworkPreferencesTest, AFailedCountIsReportedToTheApplication) {
  ReportingApplication app;
  FailingCount prefs(&app);
  EXPECT_EQ(prefs.load(), -10);
  EXPECT_EQ(app.reports, std::vector<std::string>{"qzf_preferences:40:-10"});
}

}  // namespace
