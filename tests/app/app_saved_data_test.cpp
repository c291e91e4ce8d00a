// What a player meets when the data Pellwyn keeps is damaged or cannot be
// written: a player's database damaged in every part of it, and saves that
// fail on the way to the disk. Nothing that could be read is lost, a copy of
// the damaged file is kept aside before anything is written over it, and the
// player is told in the players' alert.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app_installed_fixture.h"
#include "base/byte_order.h"
#include "base/read_check.h"
#include "file_bytes.h"
#include "qz_database_file.h"
#include "qz_file_access.h"
#include "qz_preferences.h"
#include "qz_resource_database.h"
#include "qzf_resource.h"
#include "wince/host/shell.h"
#include "wince/host/window.h"

namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<std::streamsize>(bytes.size()));
}

// The directory entry of a resource, found in the file's bytes.
QZDatabaseEntry entryOf(const std::vector<uint8_t>& file, uint32_t type, uint16_t id) {
  QZDatabaseHeader header;
  std::vector<QZDatabaseEntry> entries;
  EXPECT_EQ(QZParseDatabase(file.data(), file.size(), file.size(), QZDatabaseKind::Resource, header, entries), 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].type == type && entries[i].id == id) {
      QZDatabaseEntry e = entries[i];
      e.extra[0] = static_cast<uint8_t>(i);  // the entry's place in the directory
      return e;
    }
  }
  ADD_FAILURE() << "no such resource";
  return {};
}

constexpr uint32_t kSavedForm = QZFourCC("Afrm");
constexpr uint32_t kSavedGame = CAppUserForm::kSavedGameType;
constexpr int kSavedSlot = 4;

// What the player finds after a start on the damaged file.
enum class Outcome { Kept, Repaired, ProfileLost, PartDropped, SavedGameDropped };

struct Damage {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> apply;
  Outcome outcome;
  bool savedGameKept;
};

void flipBit(std::vector<uint8_t>& file, size_t at) { file[at] ^= 0x10; }

// A bit inside a resource's data, past its checksum.
std::function<void(std::vector<uint8_t>&)> flipInside(uint32_t type, uint16_t id) {
  return [=](std::vector<uint8_t>& f) { flipBit(f, entryOf(f, type, id).offset + 9); };
}

// A bit of a resource's directory entry (type at 0, id at 4, offset at 6).
std::function<void(std::vector<uint8_t>&)> flipEntry(uint32_t type, uint16_t id, size_t at, uint8_t bit = 0x10) {
  return [=](std::vector<uint8_t>& f) { f[QZ_DB_HEADER_SIZE + 10u * entryOf(f, type, id).extra[0] + at] ^= bit; };
}

const Damage kDamages[] = {
    {"nothing", [](std::vector<uint8_t>&) {}, Outcome::Kept, true},
    {"a bit of the profile record's type", flipEntry(kSavedForm, 0, 3), Outcome::ProfileLost, true},
    {"a bit of the profile record's offset", flipEntry(kSavedForm, 0, 9, 0x04), Outcome::ProfileLost, true},
    {"zeros over bytes 72-96", [](std::vector<uint8_t>& f) { std::fill(f.begin() + 72, f.begin() + 96, 0); },
     Outcome::ProfileLost, false},
    {"a bit inside the profile record", flipInside(kSavedForm, 0), Outcome::ProfileLost, true},
    {"bytes appended to the file", [](std::vector<uint8_t>& f) { f.insert(f.end(), {1, 2, 3, 4, 5}); },
     Outcome::Repaired, true},
    {"a bit of the database name", [](std::vector<uint8_t>& f) { flipBit(f, 0); }, Outcome::Repaired, true},
    {"a bit of the creator", [](std::vector<uint8_t>& f) { flipBit(f, 66); }, Outcome::Repaired, true},
    {"a bit of the type", [](std::vector<uint8_t>& f) { flipBit(f, 60); }, Outcome::Repaired, true},
    {"a bit of the record count", [](std::vector<uint8_t>& f) { f[77] ^= 0x01; }, Outcome::Repaired, true},
    {"the top bit of the record count", [](std::vector<uint8_t>& f) { f[76] ^= 0x80; }, Outcome::Repaired, true},
    {"the title form's id made the profile's", flipEntry(kSavedForm, 1, 5, 0x01), Outcome::Repaired, true},
    {"the header cut short", [](std::vector<uint8_t>& f) { f.resize(60); }, Outcome::ProfileLost, false},
    {"the directory cut short", [](std::vector<uint8_t>& f) { f.resize(QZ_DB_HEADER_SIZE + 15); },
     Outcome::ProfileLost, false},
    {"an offset past the end", [](std::vector<uint8_t>& f) { f[QZ_DB_HEADER_SIZE + 6] = 0x7F; },
     Outcome::PartDropped, true},
    {"a bit of the first entry's offset", [](std::vector<uint8_t>& f) { f[QZ_DB_HEADER_SIZE + 9] ^= 0x08; },
     Outcome::PartDropped, true},
    {"garbage throughout", [](std::vector<uint8_t>& f) { for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint8_t>(i * 37 + 11); },
     Outcome::ProfileLost, false},
    {"a bit inside the saved game", flipInside(kSavedGame, kSavedSlot), Outcome::SavedGameDropped, false},
    {"a bit of the saved game's length", [](std::vector<uint8_t>& f) { flipBit(f, entryOf(f, kSavedGame, kSavedSlot).offset + 5); },
     Outcome::SavedGameDropped, false},
    {"a bit of the saved game's type", flipEntry(kSavedGame, kSavedSlot, 3), Outcome::PartDropped, false},
    {"a bit inside the title form's record", flipInside(kSavedForm, 1), Outcome::PartDropped, true},
    {"a stray byte after the directory", [](std::vector<uint8_t>& f) {
       const size_t at = QZ_DB_HEADER_SIZE + 10u * base::loadBE16(f.data() + 76) + QZ_DB_GAP_SIZE;
       f.insert(f.begin() + static_cast<std::ptrdiff_t>(at), 0);
       for (size_t e = QZ_DB_HEADER_SIZE + 6; e < at - QZ_DB_GAP_SIZE; e += 10) {
         base::storeBE32(f.data() + e, base::loadBE32(f.data() + e) + 1);
       }
     },
     Outcome::Repaired, true},
};

class AppSavedDataTest : public InstalledAppTest {
 protected:
  fs::path database() const { return scratchFolder() / "Ann-QZSUser.pdb"; }
  fs::path copy(int n) const { return database().string() + ".damaged." + std::to_string(n); }

  // Ann with 12 games played, trophy 0 and a saved game of type 5, saved by the stop.
  void makeAnn() {
    startWithPlayer();
    CAppUserForm* profile = app_->getUserForm();
    ASSERT_NE(profile, nullptr);
    profile->profile().statistics[0].games = 12;
    profile->profile().trophies[0] = 1;
    {
      StubForm game;  // the form that borrows the graphics goes before the stop
      game.bytes[2] = 0x5A;
      game.setOwner(app_->getFormHandler());
      ASSERT_EQ(game.open(kAppFormGame, 0), 0);
      ASSERT_EQ(profile->storeSavedGame(kSavedSlot, game), 0);
    }
    stop();
  }
  void startAgain() {
    app_ = std::make_unique<InstalledApplication>();
    ASSERT_EQ(app_->init(), 0) << app_->getLastErrorReport();
    frames(1);
  }
  // The text of the players' alert, empty when none is open.
  std::u16string alertText() const {
    const CQZFForm* alert = app_->getFormHandler()->findForm(kAppFormUserAlert);
    const char16_t* text = alert && !alert->isClosed() ? alert->getGadgetText(20) : nullptr;
    return text ? text : u"";
  }
  static std::u16string stringOf(uint16_t id) { return CQZFResourceManager::getStringText(id); }
  // Stops the program, answering each message box it shows; their texts.
  std::vector<std::u16string> toldAtStop() {
    std::vector<wince::ModalKind> modals;
    wince::setModalHook([&modals](HWND window, wince::ModalKind kind) {
      modals.push_back(kind);
      wince::endModalLoop(window, IDOK);
    });
    const size_t before = wince::messageBoxLog().size();
    app_->shutdown();
    app_.reset();
    wince::setModalHook(nullptr);
    std::vector<std::u16string> texts;
    for (size_t i = before; i < wince::messageBoxLog().size(); ++i) {
      EXPECT_EQ(modals.at(i - before), wince::ModalKind::MessageBox);
      EXPECT_EQ(wince::messageBoxLog()[i].answer, IDOK);
      texts.push_back(wince::messageBoxLog()[i].text);
    }
    EXPECT_EQ(modals.size(), texts.size());
    return texts;
  }
  static std::u16string told(uint16_t text, const std::u16string& tail) {
    std::u16string t = stringOf(text);
    for (size_t at; (at = t.find(u"#a")) != std::u16string::npos;) t.replace(at, 2, u"Ann");
    return t + u" " + tail;
  }
};

TEST_F(AppSavedDataTest, EachDamageKeepsWhatCouldBeReadKeepsACopyAndIsTold) {
  makeAnn();
  const std::vector<uint8_t> good = readFileBytes(database());
  ASSERT_GT(good.size(), 96u);
  const std::u16string copyTold = u"A copy of the damaged file is kept in the same folder, with .damaged.1 added to its name.";
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> damaged = good;
    d.apply(damaged);
    writeBytes(database(), damaged);
    fs::remove(copy(1));
    startAgain();
    // Ann stays the current player, whatever became of her data.
    EXPECT_EQ(app_->getPreferences()->getCurrent(), 0);
    EXPECT_EQ(app_->getPreferences()->getCount(), 1);
    ASSERT_NE(app_->getUserForm(), nullptr);
    const CAppProfile& profile = app_->getUserForm()->profile();
    const bool profileKept = d.outcome != Outcome::ProfileLost;
    // Reading writes nothing over the file.
    EXPECT_EQ(readFileBytes(database()), damaged);
    EXPECT_EQ(profile.statistics[0].games, profileKept ? 12 : 0);
    EXPECT_EQ(profile.trophies[0], profileKept ? 1 : 0);
    EXPECT_EQ(profile.getSavedGameLength(kSavedSlot) != 0, d.savedGameKept);
    switch (d.outcome) {
      case Outcome::Kept:
        EXPECT_EQ(alertText(), u"");
        EXPECT_FALSE(fs::exists(copy(1)));
        break;
      case Outcome::Repaired: EXPECT_EQ(alertText(), told(2038, copyTold)); break;
      case Outcome::ProfileLost: EXPECT_EQ(alertText(), told(2031, copyTold)); break;
      case Outcome::PartDropped: EXPECT_EQ(alertText(), told(2032, copyTold)); break;
      case Outcome::SavedGameDropped: EXPECT_EQ(alertText(), told(2033, copyTold)); break;
    }
    if (d.outcome != Outcome::Kept) {
      EXPECT_EQ(readFileBytes(copy(1)), damaged);
    }
    // The stop saves what was kept (the alert left open is not saved with
    // it): the next start finds it whole and tells nothing again.
    stop();
    startAgain();
    EXPECT_EQ(alertText(), u"");
    EXPECT_EQ(app_->getUserForm()->profile().getSavedGameLength(kSavedSlot) != 0, d.savedGameKept);
    stop();
    EXPECT_EQ(fs::exists(copy(2)), false);
  }
}

// A folder in the place of a player's file: the player stays listed and
// chosen and starts afresh, the folder is set aside whole under the copy's
// name and the player is told, as for a file that does not read.
TEST_F(AppSavedDataTest, AFolderInAPlayersFilesPlaceIsSetAsideAndTold) {
  makeAnn();
  fs::remove(database());
  fs::create_directory(database());
  writeBytes(database() / "inside", {1, 2, 3});
  startAgain();
  EXPECT_EQ(app_->getPreferences()->getCount(), 1);
  EXPECT_EQ(app_->getPreferences()->getCurrent(), 0);
  ASSERT_NE(app_->getUserForm(), nullptr);
  EXPECT_EQ(app_->getUserForm()->profile().statistics[0].games, 0);
  EXPECT_EQ(alertText(),
            told(2031, u"A copy of the damaged file is kept in the same folder, with .damaged.1 added to its name."));
  EXPECT_EQ(readFileBytes(copy(1) / "inside"), (std::vector<uint8_t>{1, 2, 3}));
  stop();
  EXPECT_TRUE(fs::is_regular_file(database()));
}

// The player chosen last without a file: a new player whose first save a
// kill stopped (the choice is saved first). The start makes that player,
// chosen, and tells nothing.
TEST_F(AppSavedDataTest, AChosenPlayerWithoutAFileIsMadeAtTheStart) {
  makeAnn();
  startAgain();
  createPlayer(u"Bob");
  stop();
  const fs::path bob = scratchFolder() / "Bob-QZSUser.pdb";
  ASSERT_TRUE(fs::exists(bob));
  fs::remove(bob);
  startAgain();
  EXPECT_EQ(app_->getPreferences()->getCount(), 2);
  char16_t name[CAppPreferences::kNameUnits] = {};
  ASSERT_TRUE(app_->getPreferences()->getName(app_->getPreferences()->getCurrent(), name));
  EXPECT_EQ(std::u16string(name), u"Bob");
  ASSERT_NE(app_->getUserForm(), nullptr);
  EXPECT_EQ(app_->getUserForm()->profile().statistics[0].games, 0);
  EXPECT_EQ(alertText(), u"");
  EXPECT_TRUE(fs::exists(bob));
  stop();
}

// The storage failing the reads of a file: each read of the file named
// fails with the errno given, the first `times` of them (-1: every one).
struct FailingReads {
  static inline std::string file;
  static inline int error = EIO;
  static inline int times = 0;
  FailingReads(std::string name, int errorNumber, int count) {
    file = std::move(name);
    error = errorNumber;
    times = count;
    base::setReadCheck([](base::ReadStep, const fs::path& path) {
      if (path.filename() != file || times == 0) return true;
      if (times > 0) --times;
      errno = error;
      return false;
    });
  }
  ~FailingReads() { base::setReadCheck(nullptr); }
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;
};

// A read of a player's file that the storage fails is no damage. Failing
// once, it is read again and nothing shows; failing again, the start ends
// (QZ_ERR_READ_FAILED) naming the file and the errno, and the stop sets
// nothing aside and writes nothing, so the next start with a sound storage
// has the player back whole, chosen.
TEST_F(AppSavedDataTest, AFileTheStorageCannotReadEndsTheStartAndLosesNothing) {
  makeAnn();
  const fs::path settings = scratchFolder() / "Pellwyn-Settings.pdb";
  const std::vector<uint8_t> ann = readFileBytes(database()), choice = readFileBytes(settings);
  for (const int error : {EIO, EMFILE, ENOMEM}) {
    SCOPED_TRACE(error);
    {
      const FailingReads once("Ann-QZSUser.pdb", error, 1);
      startAgain();
    }
    EXPECT_EQ(app_->getPreferences()->getCurrent(), 0);
    ASSERT_NE(app_->getUserForm(), nullptr);
    EXPECT_EQ(app_->getUserForm()->profile().statistics[0].games, 12);
    EXPECT_EQ(alertText(), u"");
    stop();

    const uint32_t failures = QZReadFailures();
    {
      const FailingReads always("Ann-QZSUser.pdb", error, -1);
      app_ = std::make_unique<InstalledApplication>();
      EXPECT_EQ(app_->init(), QZ_ERR_READ_FAILED);
      stop();
    }
    EXPECT_GT(QZReadFailures(), failures);
    const QZReadFailure told = QZLastReadFailure();
    EXPECT_NE(told.path.find(u"Ann-QZSUser.pdb"), std::u16string::npos);
    EXPECT_EQ(told.error, error);
    EXPECT_EQ(readFileBytes(database()), ann);
    EXPECT_EQ(readFileBytes(settings), choice);
    EXPECT_FALSE(fs::exists(copy(1)));

    startAgain();
    EXPECT_EQ(app_->getPreferences()->getCurrent(), 0);
    ASSERT_NE(app_->getUserForm(), nullptr);
    EXPECT_EQ(app_->getUserForm()->profile().statistics[0].games, 12);
    EXPECT_NE(app_->getUserForm()->profile().getSavedGameLength(kSavedSlot), 0);
    EXPECT_EQ(alertText(), u"");
    stop();
  }
}

// The settings file the storage cannot read: the settings database opens
// with QZ_ERR_READ_FAILED, nothing is set aside and nothing written over it.
TEST_F(AppSavedDataTest, ASettingsFileTheStorageCannotReadIsNeitherSetAsideNorWritten) {
  makeAnn();
  const fs::path settings = scratchFolder() / "Pellwyn-Settings.pdb";
  const std::vector<uint8_t> choice = readFileBytes(settings);
  QZClosePreferences();
  {
    const FailingReads always("Pellwyn-Settings.pdb", EIO, -1);
    EXPECT_EQ(QZOpenPreferences(), QZ_ERR_READ_FAILED);
  }
  EXPECT_NE(QZSavePreferencesFile(), QZ_OK);
  QZClosePreferences();
  EXPECT_EQ(readFileBytes(settings), choice);
  EXPECT_FALSE(fs::exists(settings.string() + ".damaged.1"));
  openPreferences();
  startAgain();
  EXPECT_EQ(app_->getPreferences()->getCurrent(), 0);
  EXPECT_EQ(alertText(), u"");
}

// Every bit of the header and of the directory of a real player's file,
// flipped one at a time: the profile and the saved game come back unless the
// flip hit their own entry, and reading leaves the damaged file as it is.
TEST_F(AppSavedDataTest, AFlippedBitOfHeaderOrDirectoryLosesAtMostTheRecordItHit) {
  makeAnn();
  startAgain();
  const std::vector<uint8_t> good = readFileBytes(database());
  const std::vector<uint8_t> savedGame(app_->getUserForm()->profile().getSavedGame(kSavedSlot),
                                       app_->getUserForm()->profile().getSavedGame(kSavedSlot) +
                                           app_->getUserForm()->profile().getSavedGameLength(kSavedSlot));
  ASSERT_FALSE(savedGame.empty());
  const size_t profileEntry = entryOf(good, kSavedForm, 0).extra[0];
  const size_t gameEntry = entryOf(good, kSavedGame, kSavedSlot).extra[0];
  const size_t directoryEnd = QZ_DB_HEADER_SIZE + 10u * base::loadBE16(good.data() + 76);
  CQZFFormHandler& handler = *app_->getFormHandler();
  for (size_t bit = 0; bit < directoryEnd * 8; ++bit) {
    const size_t at = bit / 8;
    SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit % 8));
    std::vector<uint8_t> damaged = good;
    damaged[at] ^= static_cast<uint8_t>(1u << (bit % 8));
    writeBytes(database(), damaged);
    handler.closeAllForms();
    handler.tick();
    app_->setSettings(nullptr);
    ASSERT_TRUE(app_->users().restorePlayer(0));
    const CAppProfile& profile = app_->getUserForm()->profile();
    const size_t hit = at < QZ_DB_HEADER_SIZE ? SIZE_MAX : (at - QZ_DB_HEADER_SIZE) / 10;
    if (hit != profileEntry) {
      EXPECT_EQ(profile.statistics[0].games, 12);
      EXPECT_EQ(profile.trophies[0], 1);
    }
    if (hit != gameEntry) {
      ASSERT_EQ(profile.getSavedGameLength(kSavedSlot), savedGame.size());
      EXPECT_TRUE(std::equal(savedGame.begin(), savedGame.end(), profile.getSavedGame(kSavedSlot)));
    }
    EXPECT_EQ(readFileBytes(database()), damaged);
    for (int n = 1; fs::remove(copy(n)); ++n) {
    }
  }
}

// A start reads the player's file and writes nothing; a stop that has
// nothing new to save leaves the file as it is.
TEST_F(AppSavedDataTest, AFileIsWrittenOnlyWhenSomethingChanged) {
  makeAnn();
  const fs::path link = scratchFolder() / "link";
  fs::create_hard_link(database(), link);
  startAgain();
  EXPECT_TRUE(fs::equivalent(database(), link));
  app_->getUserForm()->profile().statistics[0].games = 13;
  stop();
  EXPECT_FALSE(fs::equivalent(database(), link));
  fs::remove(link);
  fs::create_hard_link(database(), link);
  startAgain();
  stop();
  EXPECT_TRUE(fs::equivalent(database(), link));
}

TEST_F(AppSavedDataTest, ACopyNeverOverwritesAnOlderOne) {
  makeAnn();
  std::vector<uint8_t> damaged = readFileBytes(database());
  flipInside(kSavedGame, kSavedSlot)(damaged);
  writeBytes(database(), damaged);
  writeBytes(copy(1), {1, 2, 3});
  startAgain();
  EXPECT_NE(alertText().find(u" .damaged.2 "), std::u16string::npos);
  EXPECT_EQ(readFileBytes(copy(1)), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(readFileBytes(copy(2)), damaged);
}

TEST_F(AppSavedDataTest, AnotherPlayersDamageIsToldWhenThatPlayerIsChosen) {
  makeAnn();
  startAgain();
  createPlayer(u"Bob");
  stop();
  std::vector<uint8_t> damaged = readFileBytes(database());
  flipInside(kSavedForm, 0)(damaged);
  writeBytes(database(), damaged);
  startAgain();
  EXPECT_EQ(alertText(), u"");
  app_->users().requestLoadUser(0, kAppFormTitle);
  frames(2);
  EXPECT_EQ(app_->getPreferences()->getCurrent(), 0);
  EXPECT_EQ(alertText(), told(2031, u"A copy of the damaged file is kept in the same folder, with .damaged.1 added to its name."));
  EXPECT_EQ(readFileBytes(copy(1)), damaged);
}

// The settings database damaged as a whole, in its header or in one block:
// the players' alert names what went back to its defaults (or that nothing
// did) and where the copy of the damaged file is; the player whose choice
// the damage lost is the only one there is.
TEST_F(AppSavedDataTest, DamagedSettingsAreToldInThePlayersAlert) {
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
    uint16_t text;
    uint16_t lost;  // what #c names, 0 for nothing
  } kSettingsDamages[] = {
      {"garbage throughout",
       [](std::vector<uint8_t>& f) { for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint8_t>(i * 37 + 11); },
       2034, 2044},
      {"cut short inside the header", [](std::vector<uint8_t>& f) { f.resize(50); }, 2045, 0},
      {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, 2045, 0},
      {"a bit inside the application's block", flipInside(QZPreferencesType(0x7072, true), 0), 2034, 2040},
      {"a bit of the header's type", [](std::vector<uint8_t>& f) { flipBit(f, 60); }, 2039, 0},
  };
  makeAnn();
  const fs::path settings = scratchFolder() / "Pellwyn-Settings.pdb";
  const std::vector<uint8_t> good = readFileBytes(settings);
  for (const auto& d : kSettingsDamages) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> damaged = good;
    d.apply(damaged);
    QZClosePreferences();
    writeBytes(settings, damaged);
    fs::remove(settings.string() + ".damaged.1");
    openPreferences();
    startAgain();
    std::u16string expected = stringOf(d.text) + u" " + stringOf(2035);
    expected.replace(expected.find(u"#b"), 2, u".damaged.1");
    if (d.lost != 0) expected.replace(expected.find(u"#c"), 2, stringOf(d.lost));
    EXPECT_EQ(alertText(), expected);
    EXPECT_EQ(readFileBytes(settings.string() + ".damaged.1"), damaged);
    EXPECT_EQ(app_->getPreferences()->getCurrent(), 0);
    ASSERT_NE(app_->getUserForm(), nullptr);
    EXPECT_EQ(app_->getUserForm()->profile().statistics[0].games, 12);
    stop();
    writeBytes(settings, good);
  }
}

// With the choice of player lost, the player whose file was written last
// is the one who played last.
TEST_F(AppSavedDataTest, ALostChoiceOfPlayerFallsOnTheNewestFile) {
  makeAnn();
  startAgain();
  createPlayer(u"Bob");
  stop();
  const fs::path settings = scratchFolder() / "Pellwyn-Settings.pdb";
  const fs::path bob = scratchFolder() / "Bob-QZSUser.pdb";
  for (const bool bobNewer : {true, false}) {
    SCOPED_TRACE(bobNewer ? "Bob's file newer" : "Ann's file newer");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(bobNewer ? bob : database(), now);
    fs::last_write_time(bobNewer ? database() : bob, now - std::chrono::hours(1));
    QZClosePreferences();
    fs::remove(settings);
    openPreferences();
    startAgain();
    ASSERT_EQ(app_->getPreferences()->getCount(), 2);
    char16_t name[CAppPreferences::kNameUnits] = {};
    ASSERT_TRUE(app_->getPreferences()->getName(app_->getPreferences()->getCurrent(), name));
    EXPECT_EQ(std::u16string(name), bobNewer ? u"Bob" : u"Ann");
    stop();
  }
}

// Saves that fail on the way to the disk: the player hears of it, the
// program goes on, and the file holds what was saved before.
TEST_F(AppSavedDataTest, AFailedSaveIsToldAndKeepsTheOldFile) {
  struct Fault {
    wince::AtomicWriteStep step;
    int error;
  };
  const Fault kFaults[] = {{wince::AtomicWriteStep::Write, ENOSPC},
                           {wince::AtomicWriteStep::Flush, EIO},
                           {wince::AtomicWriteStep::Rename, EIO}};
  makeAnn();
  startAgain();
  const auto failingSave = [this](const Fault& f) {
    wince::setAtomicWriteFaultForTest(f.step, f.error);
    EXPECT_FALSE(app_->saveAll());
    wince::setAtomicWriteFaultForTest(f.step, 0);
    frames(1);
  };
  uint16_t games = 40;
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(static_cast<int>(f.step));
    const std::vector<uint8_t> before = readFileBytes(database());
    app_->getUserForm()->profile().statistics[0].games = ++games;
    failingSave(f);
    EXPECT_EQ(alertText(), stringOf(2037));
    EXPECT_EQ(readFileBytes(database()), before);
    app_->getFormHandler()->closeForm(kAppFormUserAlert);
    frames(1);
    // Saves go on after every move: while they fail, the player is told once.
    failingSave(f);
    EXPECT_EQ(alertText(), u"");
    EXPECT_EQ(readFileBytes(database()), before);
    // A save that holds ends the failure: the next one is told again.
    EXPECT_TRUE(app_->saveAll());
    EXPECT_NE(readFileBytes(database()), before);
    frames(1);
    EXPECT_EQ(alertText(), u"");
  }
}

// A game whose state cannot be written is not kept: the player is told, and
// the game kept before stays as it was.
TEST_F(AppSavedDataTest, AGameThatCannotBeKeptIsTold) {
  class UnwritableForm : public StubForm {
   public:
    int16_t serialise(SerialiseStream& stream) override {
      return stream.mode == SERIALISE_COUNT ? StubForm::serialise(stream) : QZ_ERR_OVERRUN;
    }
  };
  makeAnn();
  startAgain();
  CAppUserForm* profile = app_->getUserForm();
  const std::vector<uint8_t> kept(profile->profile().getSavedGame(kSavedSlot),
                                  profile->profile().getSavedGame(kSavedSlot) +
                                      profile->profile().getSavedGameLength(kSavedSlot));
  UnwritableForm game;
  game.setOwner(app_->getFormHandler());
  ASSERT_EQ(game.open(kAppFormGame, 0), 0);
  EXPECT_LT(profile->storeSavedGame(kSavedSlot, game), 0);
  frames(1);
  EXPECT_EQ(alertText(), stringOf(2037));
  ASSERT_EQ(profile->profile().getSavedGameLength(kSavedSlot), kept.size());
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), profile->profile().getSavedGame(kSavedSlot)));
}

// A save that fails while the program stops is told in a message box (the
// players' alert has no next frame to show in); the old file stays.
TEST_F(AppSavedDataTest, ASaveThatFailsAtTheStopIsToldInAMessageBox) {
  makeAnn();
  startAgain();
  const std::vector<uint8_t> saved = readFileBytes(database());
  app_->getUserForm()->profile().statistics[0].games = 40;
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, ENOSPC);
  EXPECT_EQ(toldAtStop(), std::vector<std::u16string>{stringOf(2037)});
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
  EXPECT_EQ(readFileBytes(database()), saved);
}

// The player list's block that finds no room in the settings database is a
// failed save too, though the file itself is written.
TEST_F(AppSavedDataTest, APlayerListThatCannotBeStoredAtTheStopIsTold) {
  makeAnn();
  startAgain();
  CQZResourceDatabase* settings = QZGetPreferencesDatabase();
  ASSERT_EQ(settings->removeResource(QZPreferencesType(CAppPreferences::kPreferencesId, true), 0), QZ_OK);
  const uint8_t filler = 0;
  for (uint16_t id = 0; settings->addResource(QZFourCC("fill"), id, 1, &filler) == QZ_OK; ++id) {
  }
  EXPECT_EQ(toldAtStop(), std::vector<std::u16string>{stringOf(2037)});
}

}  // namespace
