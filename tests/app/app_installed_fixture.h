// The application on a device that holds all of Pellwyn's built data as the
// first start installs it: every database (each a resource source, so forms,
// strings, pictures, fonts and sounds are the real ones) and the title song
// in the folder InstallDir names. Every form is of its own class.
#pragma once

#include <filesystem>
#include <memory>

#include "app_fixture.h"
#include "qz_resource_manager.h"
#include "qzf_helpers.h"
#include "wince/registry.h"
#include "wince/system.h"

class InstalledApplication : public TestApplication {
 public:
  int16_t registerClasses() override { return CAppApplication::registerClasses(); }
};

class InstalledAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Graphics with the program's own room for blobs, sets and planes.
    QZStopGraphics();
    QZSetGraphicsConfig(QZGraphicsConfig{10, 1400, 130, 0});
    ASSERT_EQ(QZStartGraphics(nullptr), 0);
    install();
    ASSERT_EQ(CQZResourceManager::instance().addSourceDatabases(QZFourCC("QzSo"), QZ_TYPE_ARES), 0);
    // The display's pictures, as the start-up picks them.
    ASSERT_EQ(CQZResourceManager::instance().setModeAndLanguage(displayMode_, 1033), QZ_OK);
    QZFSetLanguage(1033);
  }
  void TearDown() override {
    stop();
    CQZResourceManager::instance().reset();
    QZFSetLanguage(1033);
    AppTest::TearDown();
  }
  // Turns the display to landscape (320 x 240); called before SetUp.
  void useLandscape() {
    displayWidth_ = 320;
    displayHeight_ = 240;
    displayMode_ = 'E';
  }
  // Starts the application and makes a first player, who lands on the title screen.
  void startWithPlayer() {
    app_ = std::make_unique<InstalledApplication>();
    ASSERT_EQ(app_->init(), 0) << app_->getLastErrorReport();
    createPlayer(u"Ann");
  }
  // The language of the strings (and of the forms opened from now on).
  static void setLanguage(uint16_t language) {
    QZFSetLanguage(language);
    CQZResourceManager& resources = CQZResourceManager::instance();
    EXPECT_EQ(resources.setModeAndLanguage(resources.graphicsMode(), language), QZ_OK);
  }

  // The display letter whose pictures are used: 'D' portrait, 'E' landscape.
  uint16_t displayMode_ = 'D';

 private:
  // The databases in the device root, the song in "\install" (InstallDir).
  static void install() {
    const std::filesystem::path built = std::filesystem::path(PELLWYN_BINARY_DIR) / "data" / "pellwyn" / "install";
    const std::filesystem::path root = scratchFolder();
    std::filesystem::create_directories(root / "install");
    for (const auto& entry : std::filesystem::directory_iterator(built)) {
      const bool database = entry.path().extension() == ".pdb";
      std::filesystem::copy_file(entry.path(), (database ? root : root / "install") / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Pellwyn", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    const char16_t folder[] = u"\\install";
    EXPECT_EQ(RegSetValueEx(key, u"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
};
