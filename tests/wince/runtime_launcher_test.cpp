// The launcher: command-line flags, device profile and root, first-start
// install.
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "runtime_test_util.h"
#include "wince/host/file.h"
#include "wince/host/png_io.h"
#include "wince/host/runtime.h"

namespace {

using namespace runtime_test;

// Each test gets its own fresh folder, and the program body is reset to one returning 0, so no
// body set by an earlier test runs.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testFolder();
    programBody() = [](HINSTANCE) { return 0; };
  }
  std::filesystem::path dir_;
};

// A malformed or missing flag value ends with 2 and --help with 0. Flags that parse but name a
// profile or script that cannot be used end with 1.
TEST_F(Launcher, FlagErrorsAndHelp) {
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"--help"}, 0},
      {{"--bogus"}, 2},
      {{"--zoom", "0"}, 2},
      {{"--zoom", "9"}, 2},
      {{"--zoom", "2x"}, 2},
      {{"--zoom"}, 2},
      {{"--script"}, 2},
      {{"--headless", "--script", ""}, 2},  // no script named is no script to run without
      {{"--root"}, 2},
      {{"--headless", "--profile", "no-such-device"}, 1},
      {{"--headless", "--script", "no-such-script.txt"}, 1},
      {{"--headless", "--script", "."}, 1},  // a folder
      {{"--headless", "--script", "/dev/zero"}, 1},  // endless
  };
  bool ran = false;
  programBody() = [&](HINSTANCE) {
    ran = true;
    return 0;
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Every case also names a root, so no outcome depends on HOME or WINCE_ROOT in the test's
    // environment.
    args.insert(args.end(), {"--root", (dir_ / "root").string()});
    EXPECT_EQ(runProgram(testProgram(), args), c.code) << c.args[0];
  }
  // None of the cases, help included, may reach the program's body.
  EXPECT_FALSE(ran);
}

// The program's own profile sets the screen size unless --profile overrides it;
// smartphone-landscape swaps 240x320 to 320x240.
TEST_F(Launcher, ProfileFromProgramOrFlag) {
  struct Case {
    const char* programProfile;
    std::vector<std::string> extra;
    int width;
    int height;
  } cases[] = {
      {"smartphone", {}, 240, 320},
      {"pocketpc-vga", {}, 480, 640},
      {"pocketpc-qvga", {}, 240, 320},
      {"smartphone", {"--profile", "pocketpc-vga"}, 480, 640},
      {"smartphone", {"--profile", "smartphone-landscape"}, 320, 240},
  };
  for (const Case& c : cases) {
    SIZE seenSize{};
    programBody() = [&](HINSTANCE instance) {
      seenSize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      EXPECT_EQ(instance, wince::programInstance());
      return 7;
    };
    std::vector<std::string> args = {"--headless", "--root", (dir_ / "root").string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // The 7 returned by the body comes back as the launcher's exit status.
    EXPECT_EQ(runProgram(testProgram(c.programProfile), args), 7);  // WinMain's result
    EXPECT_EQ(seenSize.cx, c.width);
    EXPECT_EQ(seenSize.cy, c.height);
  }
}

// WINCE_ROOT supplies the root when no flag is given, and --root wins while the variable is still
// set.
TEST_F(Launcher, DeviceRootFromFlagThenEnvironment) {
  std::filesystem::path seenRoot;
  programBody() = [&](HINSTANCE) {
    seenRoot = wince::deviceRoot();
    return 0;
  };
  setenv("WINCE_ROOT", (dir_ / "from-env").c_str(), 1);
  EXPECT_EQ(runProgram(testProgram(), {"--headless"}), 0);
  EXPECT_EQ(seenRoot, dir_ / "from-env");
  EXPECT_EQ(runProgram(testProgram(), {"--headless", "--root", (dir_ / "from-flag").string()}), 0);
  EXPECT_EQ(seenRoot, dir_ / "from-flag");
  unsetenv("WINCE_ROOT");
  // A root named by the flag is created by the start if it does not exist.
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "from-flag"));
}

// An environment variable set (or unset: null) for the test's time.
class SetEnv {
 public:
  // The prior value is read before set() overwrites it; an absent variable leaves old_ empty.
  SetEnv(const char* name, const char* value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    set(value);
  }
  // An empty old_ restores the variable as unset instead of setting it to an empty string.
  ~SetEnv() { set(old_ ? old_->c_str() : nullptr); }
  // Copying is deleted so that only one object restores the variable, and only once.
  SetEnv(const SetEnv&) = delete;
  SetEnv& operator=(const SetEnv&) = delete;

  void set(const char* value) {
    if (value) {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The per-user root follows an absolute XDG_DATA_HOME only: a relative one
// would give another device in every working folder. Without HOME there is
// none (empty) unless XDG_DATA_HOME gives one.
TEST_F(Launcher, PerUserRootFollowsAnAbsoluteDataHomeOnly) {
  const std::string homeFolder = (dir_ / "home").string();
  // Both variables start unset for the test, and the destructors put back whatever they held
  // before.
  SetEnv home("HOME", nullptr), dataHome("XDG_DATA_HOME", nullptr);
  const std::filesystem::path byHome = dir_ / "home/.local/share/wince/pellwyn";
  const struct {
    const char* home;  // null: unset
    const char* dataHome;
    std::filesystem::path root;
  } cases[] = {
      {homeFolder.c_str(), nullptr, byHome},
      {homeFolder.c_str(), "", byHome},
      {homeFolder.c_str(), "data", byHome},
      {homeFolder.c_str(), "./data", byHome},
      {homeFolder.c_str(), "/srv/data", "/srv/data/wince/pellwyn"},
      {nullptr, nullptr, {}},
      {"", nullptr, {}},
      {"", "data", {}},
      {nullptr, "/srv/data", "/srv/data/wince/pellwyn"},
  };
  for (const auto& c : cases) {
    home.set(c.home);
    dataHome.set(c.dataHome);
    EXPECT_EQ(wince::defaultDeviceRoot("pellwyn"), c.root)
        << (c.home ? c.home : "(unset)") << " " << (c.dataHome ? c.dataHome : "(unset)");
  }
}

// Without HOME (env -i, cron) and without an absolute XDG_DATA_HOME a start
// that names no root is refused, saying why, before anything is written; a
// root given runs. A HOME that cannot hold the root names the folder and why.
TEST_F(Launcher, AStartWithoutAPerUserFolderOrRootIsRefusedSayingWhy) {
  // WINCE_ROOT is cleared too, since it would otherwise give a root and the start would not be
  // refused.
  SetEnv home("HOME", nullptr), dataHome("XDG_DATA_HOME", nullptr), winceRoot("WINCE_ROOT", nullptr);
  bool ran = false;
  programBody() = [&](HINSTANCE) {
    ran = true;
    return 0;
  };
  const wince::Program program = testProgram();
  const struct {
    const char* home;
    const char* said;
  } refusals[] = {
      {nullptr, "wince-test: no device root folder: HOME is not set and XDG_DATA_HOME is not an absolute path; "
                "give one with --root DIR\n"},
      {"", "wince-test: no device root folder:"},
  };
  for (const auto& c : refusals) {
    home.set(c.home);
    testing::internal::CaptureStderr();
    // The refusal is status 1, and stderr is captured to check that the reason is printed.
    EXPECT_EQ(runProgram(program, {"--headless"}), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
  EXPECT_FALSE(ran);
  // The same empty environment runs once a root is given with --root.
  EXPECT_EQ(runProgram(program, {"--headless", "--root", (dir_ / "given").string()}), 0);
  EXPECT_TRUE(ran);

  // A HOME that is a file: the root cannot be made under it.
  ran = false;
  const std::filesystem::path file = writeFile(dir_ / "home-file", "");
  // HOME is set to an existing plain file, so the per-user root beneath it cannot be created.
  home.set(file.c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(runProgram(program, {"--headless"}), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  // The message names the full intended root, ending in the program's name, and then the HOME file
  // that is not a folder.
  EXPECT_NE(said.find("wince-test: cannot use the device root folder " + (file / ".local/share/wince/wince-test").string() +
                      ": " + file.string() + " is not a folder\n"),
            std::string::npos)
      << said;
  EXPECT_FALSE(ran);
}

// The files in the data folder are copied under the device root into the install folder. The
// listed values are written under the registry key before the body runs.
TEST_F(Launcher, FirstStartInstallsDataAndRegistryValues) {
  std::filesystem::create_directories(dir_ / "data");
  writeFile(dir_ / "data" / "cards.pdb", "data");
  std::string dataFolder = (dir_ / "data").string();
  const wince::InstallValue values[] = {{u"InstallDir", u"\\Program Files\\Test"}, {u"SaveDir", u"\\Saves"}};
  wince::Program program = testProgram();
  program.dataFolder = dataFolder.c_str();
  program.installDir = u"\\Program Files\\Test";
  program.registryKey = u"SOFTWARE\\Apps\\Test";
  program.installValues = values;
  program.installValueCount = 2;

  std::u16string installDir;
  WCHAR module[MAX_PATH] = {};
  programBody() = [&](HINSTANCE) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Test", 0, KEY_READ, &key), ERROR_SUCCESS);
    WCHAR buf[128] = {};
    DWORD type = 0;
    // The size is given in bytes, not characters, as the registry query takes it.
    DWORD size = sizeof buf;
    EXPECT_EQ(RegQueryValueEx(key, u"InstallDir", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_SUCCESS);
    installDir = buf;
    RegCloseKey(key);
    GetModuleFileName(nullptr, module, MAX_PATH);
    return 0;
  };
  EXPECT_EQ(runProgram(program, {"--headless", "--root", (dir_ / "root").string()}), 0);
  EXPECT_EQ(installDir, u"\\Program Files\\Test");
  // The module name is the install folder followed by the program's name and .exe.
  EXPECT_EQ(std::u16string(module), u"\\Program Files\\Test\\wince-test.exe");
  EXPECT_EQ(readFile(dir_ / "root" / "Program Files" / "Test" / "cards.pdb"), "data");
}

// A registry file that fails to read twice at the start ends the start
// with status 1 before the program runs, and leaves the file as it was; the
// next start, with the storage sound, reads it.
TEST_F(Launcher, ARegistryThatFailsToReadTwiceEndsTheStart) {
  const std::filesystem::path root = dir_ / "root";
  std::filesystem::create_directories(root);
  const std::string text = "wince-registry 1\nkey \"HKEY_CURRENT_USER\\\\Kept\"\n";
  writeFile(root / "registry.txt", text);
  bool ran = false;
  programBody() = [&](HINSTANCE) {
    ran = true;
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Kept", 0, 0, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    return 0;
  };
  // The fault makes the registry file's read fail on both attempts, so the start gives up with
  // status 1.
  wince::setReadFaultForTest(1, EIO, 2);
  EXPECT_EQ(runProgram(testProgram(), {"--headless", "--root", root.string()}), 1);
  // The fault is cleared before the checks, so readFile below reads normally.
  wince::setReadFaultForTest(0);
  EXPECT_FALSE(ran);
  EXPECT_EQ(readFile(root / "registry.txt"), text);
  // The root still holds only registry.txt, so nothing was written by the failed start.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()), 1);
  // Once: read again, and the program runs.
  wince::setReadFaultForTest(1, EIO);
  // A single failed read is retried, and the start goes on to run the body.
  EXPECT_EQ(runProgram(testProgram(), {"--headless", "--root", root.string()}), 0);
  wince::setReadFaultForTest(0);
  EXPECT_TRUE(ran);
}

TEST_F(Launcher, HeadlessRunWithoutScriptStartsAndEnds) {
  // The message loop is expected to finish with 0, so a headless start without a script does not
  // wait forever for input.
  programBody() = [](HINSTANCE instance) {
    HWND hwnd = makeMainWindow(instance, DefWindowProc);
    EXPECT_NE(hwnd, nullptr);
    return messageLoop();
  };
  EXPECT_EQ(runProgram(testProgram(), {"--headless", "--root", (dir_ / "root").string()}), 0);
}

}  // namespace
