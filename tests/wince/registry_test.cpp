// The registry: values and keys, persistence after every change, atomic
// writes, and a damaged file.
#include "wince/registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "registry_store.h"
#include "wince/file.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/host/text.h"
#include "wince/system.h"
#include "wince/text.h"
#include "test_scratch.h"

namespace fs = std::filesystem;

namespace {

// Fixture that gives each test its own device root, named after the test and emptied in SetUp, so
// registry files and damaged copies from one test never reach another; setDeviceRoot must succeed
// before any Reg* call.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // For the test ValuesSurviveAReload the root becomes
    // testTmp()/"registry_ValuesSurviveAReload".
    root_ = testTmp() /
            (std::string("registry_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first means a run that stopped halfway leaves no registry file behind to be loaded
    // by the next run of the same test.
    fs::remove_all(root_);
    ASSERT_TRUE(wince::setDeviceRoot(root_));
  }

  // Opens or makes a key with full access and no disposition; a failure is only a non-fatal
  // expectation, so the caller then carries on with a null handle.
  HKEY create(HKEY parent, const WCHAR* path) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
    return k;
  }

  // Uses the two-call pattern: a null data pointer first measures the size, then a buffer of that
  // size is filled. If the value cannot be found it returns the one-byte {0xEE} instead of an
  // empty vector, so a missing value never equals any expected data, including the empty default
  // value.
  static std::vector<BYTE> query(HKEY k, const WCHAR* name, DWORD* type = nullptr) {
    DWORD size = 0;
    if (RegQueryValueEx(k, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return {0xEE};
    std::vector<BYTE> data(size);
    EXPECT_EQ(RegQueryValueEx(k, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
    return data;
  }

  // Reads the whole file in binary mode, so tests compare the bytes on disk exactly, CR and LF
  // included.
  static std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path root_;
};

// Copies n bytes of any object as they lie in memory, so the expected data of a number is exactly
// what RegSetValueEx was handed.
std::vector<BYTE> bytes(const void* p, size_t n) {
  auto* b = static_cast<const BYTE*>(p);
  return std::vector<BYTE>(b, b + n);
}

// Writes values of many shapes, rereads the file and checks that each one comes back with the same
// bytes and type.
TEST_F(RegistryTest, ValuesSurviveAReload) {
  struct Value {
    HKEY root;
    const WCHAR* key;
    const WCHAR* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // The text holds a backslash, quotes, a newline and non-ASCII characters, which the file format
  // must carry through intact; sizeof counts the terminating zero as well.
  const WCHAR text[] = u"\\Program Files\\Pellwyn \"q\"\n\u00e9\u20ac";
  // Two code units and no terminator: REG_SZ data has to come back exactly as given, with nothing
  // appended.
  const WCHAR unterminated[] = {u'a', u'b'};
  const DWORD number = 0x1234ABCD;
  const uint64_t wide = 0x1122334455667788ull;
  // The table also covers an 8-byte REG_DWORD, an empty default value (name ""), the unknown type
  // 77 and a control character inside a value name.
  const Value values[] = {
      {HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Pellwyn", u"InstallDir", REG_SZ, bytes(text, sizeof text)},
      {HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Pellwyn", u"Unterminated", REG_SZ,
       bytes(unterminated, sizeof unterminated)},
      {HKEY_CURRENT_USER, u"SOFTWARE\\Game\\prefs", u"Count", REG_DWORD, bytes(&number, 4)},
      {HKEY_CURRENT_USER, u"SOFTWARE\\Game\\prefs", u"Wide", REG_DWORD, bytes(&wide, 8)},  // more than 4 bytes
      {HKEY_CURRENT_USER, u"SOFTWARE\\Game\\gameState\\Klondike", u"State", REG_BINARY, {0, 1, 0xFF, 0, 10}},
      {HKEY_CURRENT_USER, u"SOFTWARE\\Game\\gameState\\Klondike", u"", REG_BINARY, {}},  // default value, empty
      {HKEY_CURRENT_USER, u"SOFTWARE\\Game", u"Control\x01Name", 77, {1}},
  };
  for (const Value& v : values) {
    HKEY k = create(v.root, v.key);
    EXPECT_EQ(RegSetValueEx(k, v.name, 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size())), ERROR_SUCCESS);
    RegCloseKey(k);
  }
  // reloadRegistry rebuilds the registry from the file, so every match after this point proves the
  // value reached the disk.
  wince::reloadRegistry();
  for (const Value& v : values) {
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyEx(v.root, v.key, 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(query(k, v.name, &type), v.data);
    EXPECT_EQ(type, v.type);
    RegCloseKey(k);
  }
  // After successful saves, no temporary file is left next to the registry file.
  EXPECT_FALSE(fs::exists(wince::registryFilePath().string() + ".tmp"));
}

// Checks that key and value names match regardless of case and that enumeration is sorted, also
// regardless of case, while still returning the spelling that was stored.
TEST_F(RegistryTest, NamesIgnoreCaseAndEnumerateInOrder) {
  HKEY k = create(HKEY_CURRENT_USER, u"Software\\Game");
  RegCloseKey(create(k, u"zeta"));
  RegCloseKey(create(k, u"Alpha"));
  RegCloseKey(create(k, u"beta"));
  for (const WCHAR* name : {u"Zed", u"apple", u"Mid"}) {
    const DWORD v = 1;
    RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  }
  HKEY again = nullptr;
  // Every component of this path differs in case from the one that was created, and the open still
  // succeeds.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\GAME\\ALPHA", 0, KEY_READ, &again), ERROR_SUCCESS);
  RegCloseKey(again);
  // Value lookup also ignores case; 4 is the size of the DWORD.
  EXPECT_EQ(query(k, u"APPLE").size(), 4u);

  std::vector<std::u16string> keys, values;
  WCHAR name[16];
  DWORD size = 16;
  // The comma expression resets size to the buffer capacity of 16 characters before each call,
  // because each successful call overwrites it with the length of the name. Without the reset, a
  // short name would shrink the buffer reported for the next index.
  for (DWORD i = 0; (size = 16, RegEnumKeyEx(k, i, name, &size, nullptr, nullptr, nullptr, nullptr)) == ERROR_SUCCESS;
       ++i) {
    // On success, size is the length in characters without the terminator.
    EXPECT_EQ(size, wcslen(name));
    keys.push_back(name);
  }
  for (DWORD i = 0; (size = 16, RegEnumValue(k, i, name, &size, nullptr, nullptr, nullptr, nullptr)) == ERROR_SUCCESS;
       ++i) {
    values.push_back(name);
  }
  // The keys were made in the order zeta, Alpha, beta, so this proves they are sorted.
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"Alpha", u"beta", u"zeta"}));
  // Ordinal order would give "Mid", "Zed", "apple"; the expected order shows that case is ignored
  // when sorting.
  EXPECT_EQ(values, (std::vector<std::u16string>{u"apple", u"Mid", u"Zed"}));
  // Three characters cannot hold "Alpha" plus its terminator, so index 0 reports ERROR_MORE_DATA.
  size = 3;
  EXPECT_EQ(RegEnumKeyEx(k, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // Index 3 equals the number of subkeys, so enumeration reports the end.
  EXPECT_EQ(RegEnumKeyEx(k, 3, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(k);
}

// Covers size queries, buffers that are too small, missing names and deletion by a name spelled in
// another case.
TEST_F(RegistryTest, QueryMeasuresAndRefusesSmallBuffers) {
  HKEY k = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Pellwyn");
  const WCHAR text[] = u"SaveDir";
  ASSERT_EQ(RegSetValueEx(k, u"SaveDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
  DWORD size = 0;
  DWORD type = 0;
  // A null data pointer with a size pointer only measures: 8 UTF-16 units including the
  // terminator, which is 16 bytes.
  EXPECT_EQ(RegQueryValueEx(k, u"SaveDir", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof text);
  BYTE small[4] = {9, 9, 9, 9};
  size = sizeof small;
  // A 4-byte buffer is refused with ERROR_MORE_DATA. size is set to the 16 bytes needed, and
  // small[0] staying 9 shows that nothing was partly copied.
  EXPECT_EQ(RegQueryValueEx(k, u"SaveDir", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(small[0], 9);
  // A longer name is not matched by its prefix.
  EXPECT_EQ(RegQueryValueEx(k, u"SaveDir0", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // A data buffer with no size pointer is rejected, since the call would not know the buffer
  // length.
  EXPECT_EQ(RegQueryValueEx(k, u"SaveDir", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
  // Deletion ignores case; a second delete of the same name then reports it missing.
  EXPECT_EQ(RegDeleteValue(k, u"savedir"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(k, u"savedir"), ERROR_FILE_NOT_FOUND);
  HKEY missing = nullptr;
  // A key that was never created cannot be opened; opening never creates keys.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Shell\\PhoneKeyMatch\\PhoneDigits", 0, KEY_READ,
                         &missing),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
}

// Deleting a key removes its whole subtree, handles to keys that were deleted stop working, and a
// handle that has been closed is refused.
TEST_F(RegistryTest, DeletingAKeyTakesItsTreeAndStaleHandlesFail) {
  HKEY game = create(HKEY_CURRENT_USER, u"SOFTWARE\\Game");
  // A path with two components also creates the intermediate key "statistics".
  HKEY deep = create(game, u"statistics\\Klondike");
  DWORD disposition = 0;
  HKEY again = nullptr;
  // A second create of that intermediate key finds it and reports REG_OPENED_EXISTING_KEY.
  ASSERT_EQ(RegCreateKeyEx(game, u"statistics", 0, nullptr, 0, 0, nullptr, &again, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  // The delete succeeds even though "statistics" still holds the subkey Klondike.
  EXPECT_EQ(RegDeleteKey(game, u"statistics"), ERROR_SUCCESS);
  const DWORD v = 1;
  // deep points into the subtree that was deleted; writing through it fails with ERROR_KEY_DELETED
  // instead of bringing the key back.
  EXPECT_EQ(RegSetValueEx(deep, u"x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_KEY_DELETED);
  EXPECT_EQ(RegOpenKeyEx(game, u"statistics", 0, 0, &again), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(game, u"statistics"), ERROR_FILE_NOT_FOUND);
  // An empty subkey name would name the key itself, and it is refused.
  EXPECT_EQ(RegDeleteKey(game, u""), ERROR_INVALID_PARAMETER);
  // Closing a handle to a deleted key still succeeds, but only once; afterwards the handle is
  // invalid for both closing and querying.
  EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(deep), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueEx(deep, u"x", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
  RegCloseKey(game);
  // After a reload the deletion is still in force, which shows it was saved.
  wince::reloadRegistry();
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\Game", 0, 0, &k), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\Game\\statistics", 0, 0, &k), ERROR_FILE_NOT_FOUND);
}

// Every change is saved as soon as it is made: the file is read straight after the set and
// straight after the delete.
TEST_F(RegistryTest, EveryChangeIsOnDiskAtOnce) {
  HKEY k = create(HKEY_CURRENT_USER, u"SOFTWARE\\Game");
  const DWORD v = 42;
  ASSERT_EQ(RegSetValueEx(k, u"Answer", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  std::string text = fileText(wince::registryFilePath());
  // 42 is written in the file as eight hex digits, 0x0000002a.
  EXPECT_NE(text.find("value \"Answer\" dword 0x0000002a"), std::string::npos) << text;
  ASSERT_EQ(RegDeleteValue(k, u"Answer"), ERROR_SUCCESS);
  // After the delete, the name appears nowhere in the file.
  EXPECT_EQ(fileText(wince::registryFilePath()).find("Answer"), std::string::npos);
  RegCloseKey(k);
}

// A save whose final rename fails makes the call fail, undoes the change in memory and leaves the
// file as it was.
TEST_F(RegistryTest, AFailedWriteKeepsTheOldFileAndUndoesTheChange) {
  HKEY k = create(HKEY_CURRENT_USER, u"SOFTWARE\\Game");
  const DWORD v = 1;
  ASSERT_EQ(RegSetValueEx(k, u"Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  std::string before = fileText(wince::registryFilePath());
  // The fault stays armed across calls: both the set and the delete below fail under it.
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Rename, EIO);
  EXPECT_EQ(RegSetValueEx(k, u"Lost", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_WRITE_FAULT);
  EXPECT_EQ(RegQueryValueEx(k, u"Lost", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  // Deletion is undone in the same way: "Kept" remains readable, with its 4 bytes.
  EXPECT_EQ(RegDeleteValue(k, u"Kept"), ERROR_WRITE_FAULT);
  EXPECT_EQ(query(k, u"Kept").size(), 4u);
  EXPECT_EQ(fileText(wince::registryFilePath()), before);
  // Passing 0 as the error turns fault injection off, so later saves in the process are not
  // affected.
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
  RegCloseKey(k);
}

// Calls that change nothing must not try to save at all, so they succeed even while every write
// fails.
TEST_F(RegistryTest, AWriteThatChangesNothingLeavesTheFileAlone) {
  HKEY k = create(HKEY_CURRENT_USER, u"SOFTWARE\\Game");
  const DWORD v = 7;
  const BYTE none = 0;
  ASSERT_EQ(RegSetValueEx(k, u"Same", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  // An empty REG_NONE default value: the no-change check must also hold for zero-length data.
  ASSERT_EQ(RegSetValueEx(k, u"", 0, REG_NONE, &none, 0), ERROR_SUCCESS);
  const std::string before = fileText(wince::registryFilePath());
  // With every write failing, only a change can fail.
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, EIO);
  // Same name, type and data as before, so no save is attempted and the call succeeds under the
  // fault.
  EXPECT_EQ(RegSetValueEx(k, u"Same", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(k, u"", 0, REG_NONE, &none, 0), ERROR_SUCCESS);
  HKEY again = nullptr;
  DWORD disposition = 0;
  // Opening an existing key through RegCreateKeyEx is not a change either.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\Game", 0, nullptr, 0, 0, nullptr, &again, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(again);
  const DWORD other = 8;
  // Each of the following is a real change and has to save: different data, a different spelling
  // of the name, a different type, and a new value.
  EXPECT_EQ(RegSetValueEx(k, u"Same", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&other), 4), ERROR_WRITE_FAULT);
  // Only the case differs, yet this fails: the stored spelling of a name is part of what is saved.
  EXPECT_EQ(RegSetValueEx(k, u"SAME", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_WRITE_FAULT);
  EXPECT_EQ(RegSetValueEx(k, u"Same", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&v), 4), ERROR_WRITE_FAULT);
  EXPECT_EQ(RegSetValueEx(k, u"New", 0, REG_NONE, &none, 0), ERROR_WRITE_FAULT);
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
  // Every failed change left the file exactly as it was.
  EXPECT_EQ(fileText(wince::registryFilePath()), before);
  RegCloseKey(k);
}

// A program's registry as a game keeps it: options, a saved game and
// statistics, each value named "key/value".
class DamagedRegistryTest : public RegistryTest {
 protected:
  // One sample value, stored under HKEY_CURRENT_USER\SOFTWARE\Game\<key>.
  struct Stored {
    const WCHAR* key;
    const WCHAR* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // Built once and shared by every helper, so all of them see the same values in the same order.
  static const std::vector<Stored>& stored() {
    static const std::vector<Stored> values = {
        {u"prefs", u"playMode", REG_BINARY, {1}},
        {u"prefs", u"timeLimit", REG_DWORD, {3, 0, 0, 0}},
        {u"prefs", u"name", REG_SZ, {'A', 0, 'n', 0, 'n', 0, 0, 0}},
        {u"gameState", u"data", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8}},
        {u"gameState", u"size", REG_DWORD, {8, 0, 0, 0}},
        {u"statistics", u"data", REG_BINARY, {10, 0, 0, 0}},
    };
    return values;
  }
  // Names a value for the expected sets, for example "prefs/playMode".
  static std::string label(const Stored& v) {
    return wince::wideToUtf8(std::u16string(v.key) + u"/" + v.name);
  }

  // Stores every value; the file's text.
  std::string writeSample() {
    for (const Stored& v : stored()) {
      // Every key is given the class "appData", which classesLost later looks for; the array is
      // not const because RegCreateKeyEx takes a non-const class pointer.
      WCHAR keyClass[] = u"appData";
      HKEY k = nullptr;
      EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, (std::u16string(u"SOFTWARE\\Game\\") + v.key).c_str(), 0,
                               keyClass, 0, 0, nullptr, &k, nullptr),
                ERROR_SUCCESS);
      EXPECT_EQ(RegSetValueEx(k, v.name, 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size())), ERROR_SUCCESS);
      RegCloseKey(k);
    }
    // Because each change is saved at once, the file read after the last set holds the whole
    // sample.
    return fileText(wince::registryFilePath());
  }

  // The labels of the values that read back as stored.
  static std::set<std::string> kept() {
    std::set<std::string> out;
    for (const Stored& v : stored()) {
      HKEY k = nullptr;
      if (RegOpenKeyEx(HKEY_CURRENT_USER, (std::u16string(u"SOFTWARE\\Game\\") + v.key).c_str(), 0, 0, &k) !=
          ERROR_SUCCESS) {
        continue;
      }
      DWORD type = 0;
      if (query(k, v.name, &type) == v.data && type == v.type) out.insert(label(v));
      RegCloseKey(k);
    }
    return out;
  }
  // The keys of the stored values whose class is not "appData".
  static std::set<std::string> classesLost() {
    std::set<std::string> out;
    HKEY game = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\Game", 0, 0, &game) != ERROR_SUCCESS) return out;
    for (const Stored& v : stored()) {
      WCHAR name[64], keyClass[64];
      for (DWORD i = 0;; ++i) {
        DWORD nameSize = 64, classSize = 64;
        // Any error, including the end of the enumeration, stops the scan.
        if (RegEnumKeyEx(game, i, name, &nameSize, nullptr, keyClass, &classSize, nullptr) != ERROR_SUCCESS) break;
        if (std::u16string(name) == v.key && std::u16string(keyClass) != u"appData") {
          out.insert(wince::wideToUtf8(v.key));
        }
      }
    }
    RegCloseKey(game);
    return out;
  }
  // The expected kept set: the label of every stored value not listed in lost.
  static std::set<std::string> allBut(std::set<std::string> lost) {
    std::set<std::string> out;
    for (const Stored& v : stored()) {
      if (!lost.count(label(v))) out.insert(label(v));
    }
    return out;
  }

  // The temporary stream is flushed and closed at the end of the statement, before the registry
  // reads the file.
  void writeFile(const std::string& text) { std::ofstream(wince::registryFilePath(), std::ios::binary) << text; }
  // Copy n is the registry file's path followed by ".damaged." and n, for example ".damaged.1".
  fs::path copyName(int n) const { return wince::registryFilePath().string() + ".damaged." + std::to_string(n); }
};

// Replaces only the first occurrence. A pattern that is not found is reported as a failure and the
// text is returned unchanged, so a case cannot quietly test the sound file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Each case damages the sound file in one way, then checks which values survive, how many lines
// were reported dropped, which key classes were lost, and the copy that was kept aside.
TEST_F(DamagedRegistryTest, EverySoundLineIsKeptAndOnlyTheDamagedOnesAreLeftOut) {
  struct Case {
    const char* damage;
    std::function<std::string(const std::string&)> apply;
    std::set<std::string> lost;
    DWORD dropped;  // 0: nothing was left out
    std::set<std::string> classLost = {};  // keys whose class "appData" is gone
  };
  // In the file a backslash inside quotes is written doubled, so each "\\\\" in these C++ literals
  // stands for two backslashes on disk.
  const std::string keyLine = "key \"HKEY_CURRENT_USER\\\\SOFTWARE\\\\Game\\\\gameState\"";
  const std::string prefsKey = "key \"HKEY_CURRENT_USER\\\\SOFTWARE\\\\Game\\\\prefs\"";
  const std::string statisticsKey = "key \"HKEY_CURRENT_USER\\\\SOFTWARE\\\\Game\\\\statistics\"";
  const std::string name = "value \"name\" sz \"Ann\"\n";
  // As the file writes them, REG_BINARY values show their type as the number 3, followed by "hex",
  // a byte count, a colon and two digits per byte.
  const std::string playMode = "value \"playMode\" 3 hex 1:01\n";
  const std::string timeLimit = "value \"timeLimit\" dword 0x00000003\n";
  const Case cases[] = {
      {"the last line end cut off", [](const std::string& t) { return t.substr(0, t.size() - 1); }, {}, 0},
      {"a bad hex digit", [](const std::string& t) { return replaced(t, "hex 8:0102", "hex 8:01x2"); },
       {"gameState/data"}, 1},
      {"a bad second digit of a byte", [](const std::string& t) { return replaced(t, "hex 8:0102", "hex 8:010g"); },
       {"gameState/data"}, 1},
      {"a digit outside ASCII", [](const std::string& t) { return replaced(t, "hex 8:0102", "hex 8:01\xe9" "2"); },
       {"gameState/data"}, 1},
      {"cut inside a line", [](const std::string& t) { return t.substr(0, t.find("hex 4:0a000000") + 13); },
       {"statistics/data"}, 1},
      {"cut inside the hex digits between two bytes",
       [](const std::string& t) { return t.substr(0, t.find("hex 8:0102030405060708") + 14); },
       {"gameState/data", "gameState/size", "prefs/playMode", "prefs/timeLimit", "prefs/name", "statistics/data"}, 1},
      {"more hex digits than the line says", [](const std::string& t) { return replaced(t, "hex 8:01", "hex 8:ff01"); },
       {"gameState/data"}, 1},
      {"a byte count that is no number", [](const std::string& t) { return replaced(t, "hex 8:", "hex 8x:"); },
       {"gameState/data"}, 1},
      {"a value of an earlier version, without its byte count",
       [](const std::string& t) { return replaced(t, "hex 8:", "hex:"); }, {}, 0},
      {"CR LF line ends",
       [](const std::string& t) {
         // Replaces every LF with CR LF; nothing is lost and nothing dropped, so a CR before the
         // line end is accepted.
         std::string out;
         for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return out;
       },
       {}, 0},
      {"a key line written twice",
       [&](const std::string& t) {
         // The prefs key line appears twice in a row, and the repeat costs nothing.
         const std::string line = prefsKey + " class \"appData\"\n";
         return replaced(t, line, line + line);
       },
       {}, 0},
      {"a value line written twice",
       [](const std::string& t) { return replaced(t, "0x00000008\n", "0x00000008\nvalue \"size\" dword 0x00000008\n"); },
       {}, 0},
      // The value before the key line could be either key's: in doubt.
      {"a key line swapped with its first value",
       [&](const std::string& t) {
         // The "name" line now sits straight after gameState's last value, where it could belong
         // to either key, so only that line is dropped.
         const std::string line = prefsKey + " class \"appData\"\n";
         return replaced(t, line + name, name + line);
       },
       {"prefs/name"}, 1},
      {"two values of a key swapped",
       [&](const std::string& t) { return replaced(t, playMode + timeLimit, timeLimit + playMode); }, {}, 0},
      // A swapped value at a key's end named as the next key's first one
      // would not rise among that key's values: the two swapped.
      {"two values of a key swapped, the last named as the next key's first",
       [](const std::string& t) {
         // gameState's lines become size, then data renamed "name". prefs/name is still intact and
         // no line is dropped; only gameState/data is lost, because its line now carries another
         // name.
         const std::string data = "value \"data\" 3 hex 8:0102030405060708\n";
         const std::string size = "value \"size\" dword 0x00000008\n";
         return replaced(t, data + size, size + replaced(data, "\"data\"", "\"name\""));
       },
       {"gameState/data"}, 0},
      // And a swapped value at a key's start named as the last key's last one.
      {"two values of a key swapped, the first named as the last key's last",
       [&](const std::string& t) {
         // prefs now starts with a "size" line holding playMode's data, followed by "name". Again
         // no line is dropped; only prefs/playMode goes missing under its own name.
         return replaced(t, name + playMode, replaced(playMode, "\"playMode\"", "\"size\"") + name);
       },
       {"prefs/playMode"}, 0},
      // The moved line alone is out of place; the later copy is the key's.
      {"a value line moved after the next one, and written again there",
       [&](const std::string& t) {
         // prefs becomes name, timeLimit 3, playMode, timeLimit 9. The first timeLimit line is out
         // of place and dropped, and the later one keeps 9, so prefs/timeLimit no longer matches
         // its stored 3.
         return replaced(t, playMode + timeLimit, timeLimit + playMode + replaced(timeLimit, "3", "9"));
       },
       {"prefs/timeLimit"}, 1},
      // A line left out far before the swap costs it nothing.
      {"an unknown record, and two values of a key swapped",
       [&](const std::string& t) {
         // An unknown line is inserted before the first "key" text. It is the one line dropped,
         // and the swap further on is still tolerated.
         return replaced(replaced(t, playMode + timeLimit, timeLimit + playMode), "key", "what is this\nkey");
       },
       {}, 1},
      {"a value line moved before its key's first value",
       [&](const std::string& t) { return replaced(replaced(t, timeLimit, ""), name, timeLimit + name); },
       {"prefs/timeLimit"}, 1},
      {"a lone surrogate in the first value's name",
       [&](const std::string& t) { return replaced(t, "\"name\"", "\"\\uD800ame\""); }, {"prefs/name"}, 1},
      // Its value is kept under the name as it reads, which nothing asks for.
      {"a lone surrogate in a later value's name",
       [&](const std::string& t) { return replaced(t, "\"playMode\"", "\"\\uD800layMode\""); },
       {"prefs/playMode"}, 0},
      {"a second type word", [&](const std::string& t) { return replaced(t, "dword 0x00000003", "dword dword 0x00000003"); },
       {"prefs/timeLimit"}, 1},
      {"a key line moved to the end",
       [&](const std::string& t) {
         // The prefs values stay behind gameState's, after a fall from "size" to "name", and go to
         // the key line found at the end; only that key line, out of order, is counted as dropped.
         const std::string line = prefsKey + " class \"appData\"\n";
         return replaced(t, line, "") + line;
       },
       {}, 1},
      {"a key line moved to the start",
       [&](const std::string& t) {
         // The prefs key line now comes right after the header. Its values still reach it, and one
         // line is counted as dropped.
         const std::string line = prefsKey + " class \"appData\"\n";
         return replaced(replaced(t, line, ""), "wince-registry 1\n", "wince-registry 1\n" + line);
       },
       {}, 1},
      {"two key lines moved to the end",
       [&](const std::string& t) {
         // With two key lines at the end, the four values left behind cannot be matched to either
         // key: 2 key lines plus 3 prefs values plus 1 statistics value gives 6 dropped.
         const std::string line = prefsKey + " class \"appData\"\n";
         const std::string stats = statisticsKey + " class \"appData\"\n";
         return replaced(replaced(t, line, ""), stats, "") + line + stats;
       },
       {"prefs/playMode", "prefs/timeLimit", "prefs/name", "statistics/data"}, 6},
      // A key line that moved away from after a key with two falls in that
      // key's names: a key line is missing there as well.
      {"a key line moved to the end and two of its values swapped",
       [&](const std::string& t) {
         // 1 out-of-place key line plus the 3 prefs values gives 4 dropped lines.
         const std::string line = prefsKey + " class \"appData\"\n";
         return replaced(replaced(t, line, ""), playMode + timeLimit, timeLimit + playMode) + line;
       },
       {"prefs/playMode", "prefs/timeLimit", "prefs/name"}, 4},
      // Its name sorts after the last key: out of place, it costs that key
      // nothing.
      {"a bit flipped in the name of a key line without values",
       [](const std::string& t) {
         // The key line "SOFTWARE", which has no values, is renamed "SOGTWARE" and so sorts after
         // every other key; only that one line is dropped.
         return replaced(t, "key \"HKEY_CURRENT_USER\\\\SOFTWARE\" class", "key \"HKEY_CURRENT_USER\\\\SOGTWARE\" class");
       },
       {}, 1},
      {"a bit flipped in a key path",
       [&](const std::string& t) { return replaced(t, keyLine, replaced(keyLine, "USER", "USEZ")); },
       {"gameState/data", "gameState/size"}, 3},
      {"a key class without its closing quote",
       [&](const std::string& t) { return replaced(t, keyLine + " class \"appData\"", keyLine + " class \"appData"); },
       {}, 1, {"gameState"}},
      {"a key line written twice, its class damaged in the first",
       [&](const std::string& t) {
         // The first copy of the line has an unterminated class and is dropped. The sound copy
         // after it keeps the class, so classLost stays empty.
         const std::string line = keyLine + " class \"appData\"";
         return replaced(t, line, keyLine + " class \"appData\n" + line);
       },
       {}, 1},
      {"a bit flipped in the header", [](const std::string& t) { return replaced(t, "wince-registry", "wince-regisUry"); },
       {}, 1},
      {"a value name without its closing quote",
       [](const std::string& t) { return replaced(t, "\"name\" sz", "\"name sz"); }, {"prefs/name"}, 1},
      {"zeros over the end of one line and the start of the next",
       [](const std::string& t) {
         // The 12 zeros cover `"Ann"` and its newline (6 bytes) and the first 6 bytes of the
         // playMode line. With the newline gone the two become one line, so two values are lost
         // but only 1 line is dropped.
         std::string out = t;
         const auto at = static_cast<long>(out.find("\"Ann\""));
         std::fill(out.begin() + at, out.begin() + at + 12, '\0');
         return out;
       },
       {"prefs/name", "prefs/playMode"}, 1},
      {"a dword of too few digits", [](const std::string& t) { return replaced(t, "0x00000003", "0x0003"); },
       {"prefs/timeLimit"}, 1},
      {"a control character in text", [](const std::string& t) { return replaced(t, "\"Ann\"", "\"A\x01n\""); },
       {"prefs/name"}, 1},
      {"malformed UTF-8 in text", [](const std::string& t) { return replaced(t, "\"Ann\"", "\"A\xffn\""); },
       {"prefs/name"}, 1},
      {"a type number out of range",
       [](const std::string& t) { return replaced(t, "\"playMode\" 3 hex", "\"playMode\" 99999999999 hex"); },
       {"prefs/playMode"}, 1},
      {"a value listed twice",
       [](const std::string& t) {
         // "SIZE" equals "size" when case is ignored; the later listing is dropped and the first
         // keeps its stored DWORD.
         return replaced(t, "0x00000008", "0x00000008\nvalue \"SIZE\" 3 hex:ff");
       },
       {}, 1},
      {"a key listed twice, with a value",
       [](const std::string& t) {
         // A second statistics key line with its own value is appended; both of those lines are
         // dropped and the original data is kept.
         return t + "key \"HKEY_CURRENT_USER\\\\SOFTWARE\\\\Game\\\\statistics\" class \"appData\"\nvalue \"data\" 3 hex:ff\n";
       },
       {}, 2},
      {"an unknown record", [](const std::string& t) { return replaced(t, "key", "what is this\nkey"); }, {}, 1},
      // The values after it follow the last key's: they are in doubt, and
      // that key keeps its own.
      {"a key line damaged beyond reading",
       [&](const std::string& t) { return replaced(t, prefsKey, "kez" + prefsKey.substr(3)); },
       {"prefs/playMode", "prefs/timeLimit", "prefs/name"}, 4},
      {"a value before any key",
       [](const std::string& t) { return replaced(t, "key", "value \"stray\" sz \"x\"\nkey"); }, {}, 1},
      // Every key keeps its place; no value line tells its key any more.
      {"the lines sorted",
       [](const std::string& t) {
         // Splitting at each '\n' relies on the text ending with one. After sorting, every key
         // line comes before every value line, so none of the six values can be tied to a key, and
         // all six are dropped.
         std::vector<std::string> lines;
         for (size_t at = 0; at < t.size();) {
           const size_t end = t.find('\n', at);
           lines.push_back(t.substr(at, end - at + 1));
           at = end + 1;
         }
         std::sort(lines.begin(), lines.end());
         std::string out;
         for (const std::string& line : lines) out += line;
         return out;
       },
       {"prefs/playMode", "prefs/timeLimit", "prefs/name", "gameState/data", "gameState/size", "statistics/data"}, 6},
      {"the whole file garbage", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); },
       {"prefs/playMode", "prefs/timeLimit", "prefs/name", "gameState/data", "gameState/size", "statistics/data"}, 3},
      {"an empty file", [](const std::string&) { return std::string(); },
       {"prefs/playMode", "prefs/timeLimit", "prefs/name", "gameState/data", "gameState/size", "statistics/data"}, 1},
  };
  // The sound text is made once; each case then starts from an empty root, so copies and files
  // from earlier cases do not count.
  const std::string sound = writeSample();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // Clearing the root for each case makes copy number 1 the expected name every time.
    fs::remove_all(root_);
    ASSERT_TRUE(wince::setDeviceRoot(root_));
    const std::string damaged = c.apply(sound);
    writeFile(damaged);
    wince::reloadRegistry();
    EXPECT_EQ(kept(), allBut(c.lost));
    EXPECT_EQ(classesLost(), c.classLost);
    wince::RegistryDamage damage;
    // A report exists exactly when at least one line was dropped, and taking it consumes it.
    ASSERT_EQ(wince::takeRegistryDamage(&damage), c.dropped != 0);
    EXPECT_FALSE(wince::takeRegistryDamage(&damage));  // told once
    // Damage that drops nothing does not cause a copy to be kept aside.
    if (c.dropped == 0) {
      EXPECT_FALSE(fs::exists(copyName(1)));
      continue;
    }
    EXPECT_EQ(damage.droppedLines, c.dropped);
    // The damaged file is kept aside as it was, and the registry file now
    // holds what was kept.
    EXPECT_EQ(damage.copy, u"\\registry.txt.damaged.1");
    EXPECT_EQ(fileText(copyName(1)), damaged);
    // After the repair, a second reload finds nothing to drop and the same values, so the
    // rewritten file is sound.
    wince::reloadRegistry();
    EXPECT_FALSE(wince::takeRegistryDamage(nullptr));
    EXPECT_EQ(kept(), allBut(c.lost));
  }
}

// 5 << 20 is 5,242,880 bytes, and this value is accepted, so kMaxValueBytes is at least that
// large; one byte over the limit is refused before anything is stored.
TEST_F(DamagedRegistryTest, LargeValuesReadBackAndTooLargeOnesAreRefused) {
  HKEY k = create(HKEY_CURRENT_USER, u"SOFTWARE\\Game\\big");
  std::vector<BYTE> big(5u << 20);
  // The pattern i * 7, cut to a byte, makes any shifted or missing byte show up in the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<BYTE>(i * 7);
  ASSERT_EQ(RegSetValueEx(k, u"big", 0, REG_BINARY, big.data(), static_cast<DWORD>(big.size())), ERROR_SUCCESS);
  const std::vector<BYTE> over(wince::detail::kMaxValueBytes + 1);
  EXPECT_EQ(RegSetValueEx(k, u"over", 0, REG_BINARY, over.data(), static_cast<DWORD>(over.size())),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(k);
  wince::reloadRegistry();
  // The key already exists, so create just opens it again.
  k = create(HKEY_CURRENT_USER, u"SOFTWARE\\Game\\big");
  EXPECT_TRUE(query(k, u"big") == big);
  EXPECT_FALSE(wince::takeRegistryDamage(nullptr));
  RegCloseKey(k);
  // A file holding a value larger than that: its line is left out and told.
  std::string text = fileText(wince::registryFilePath());
  // The inserted line goes right after the "big" line, so it falls under the same key, and its
  // byte count matches its digits; only the size limit can make it fail.
  const size_t end = text.find('\n', text.find("value \"big\""));
  text.insert(end + 1, "value \"over\" 3 hex " + std::to_string(over.size()) + ":" + std::string(2 * over.size(), '0') +
                           "\n");
  writeFile(text);
  wince::reloadRegistry();
  k = create(HKEY_CURRENT_USER, u"SOFTWARE\\Game\\big");
  EXPECT_TRUE(query(k, u"big") == big);
  // The sentinel shows that "over" was not loaded.
  EXPECT_EQ(query(k, u"over"), std::vector<BYTE>{0xEE});
  wince::RegistryDamage damage;
  ASSERT_TRUE(wince::takeRegistryDamage(&damage));
  EXPECT_EQ(damage.droppedLines, 1u);
  RegCloseKey(k);
}

// Copies kept aside take numbers 1, 2, and so on. The copy named ".damaged" with no number is
// never touched.
TEST_F(DamagedRegistryTest, CopiesAsideAreNumberedAndNeverReplaced) {
  const std::string sound = writeSample();
  const std::string oldCopy = "an older copy under the name used before";
  std::ofstream(wince::registryFilePath().string() + ".damaged") << oldCopy;
  for (int n = 1; n <= 2; ++n) {
    // Each round appends a different unknown line, so the two damaged texts differ.
    const std::string damaged = sound + "damage " + std::to_string(n) + "\n";
    writeFile(damaged);
    wince::reloadRegistry();
    wince::RegistryDamage damage;
    ASSERT_TRUE(wince::takeRegistryDamage(&damage));
    EXPECT_EQ(damage.copy, u"\\registry.txt.damaged." + wince::utf8ToWide(std::to_string(n)));
    // The second damaged text gets number 2 because copy 1 already exists with other contents.
    EXPECT_EQ(fileText(copyName(n)), damaged);
  }
  // Copy 1 still holds the first damaged text; it was not replaced.
  EXPECT_EQ(fileText(copyName(1)), sound + "damage 1\n");
  EXPECT_EQ(fileText(wince::registryFilePath().string() + ".damaged"), oldCopy);
  // The trailing unknown lines cost no value.
  EXPECT_EQ(kept(), allBut({}));
}

// Restarting on the same damaged file keeps reporting copy 1 and never makes a second copy of
// identical contents.
TEST_F(DamagedRegistryTest, StartsKilledAfterTheCopyKeepOneCopy) {
  const std::string damaged = writeSample() + "damage\n";
  // Each start finds the same damaged file, as a start killed before the
  // file was written again leaves it.
  for (int start = 0; start < 3; ++start) {
    writeFile(damaged);
    wince::reloadRegistry();
    wince::RegistryDamage damage;
    ASSERT_TRUE(wince::takeRegistryDamage(&damage));
    EXPECT_EQ(damage.copy, u"\\registry.txt.damaged.1");
  }
  EXPECT_EQ(fileText(copyName(1)), damaged);
  EXPECT_FALSE(fs::exists(copyName(2)));
}

// While writes fail, a damaged file must neither be replaced nor have its copy written; once
// writes work again, the copy is written before the change is saved.
TEST_F(DamagedRegistryTest, NothingIsWrittenOverADamagedFileUntilItsCopyIsKept) {
  const std::string damaged = replaced(writeSample(), "hex 8:0102", "hex 8:01x2");
  writeFile(damaged);
  wince::reloadRegistry();
  // The fault is armed after the reload, and the empty copy path below shows that no copy was kept
  // while writes fail.
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, ENOSPC);
  EXPECT_EQ(kept(), allBut({"gameState/data"}));
  wince::RegistryDamage damage;
  ASSERT_TRUE(wince::takeRegistryDamage(&damage));
  EXPECT_EQ(damage.copy, u"");
  HKEY k = create(HKEY_CURRENT_USER, u"SOFTWARE\\Game\\prefs");
  const DWORD v = 5;
  // Saving would overwrite the damaged file before its copy exists, so the change is refused and
  // the file stays byte for byte as it was.
  EXPECT_EQ(RegSetValueEx(k, u"timeLimit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_WRITE_FAULT);
  EXPECT_EQ(fileText(wince::registryFilePath()), damaged);
  EXPECT_FALSE(fs::exists(copyName(1)));
  // Once there is room the copy is made first, then the change is saved.
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
  // The same change now succeeds, and copy 1 holds the damaged text.
  EXPECT_EQ(RegSetValueEx(k, u"timeLimit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  EXPECT_EQ(fileText(copyName(1)), damaged);
  RegCloseKey(k);
  wince::reloadRegistry();
  EXPECT_FALSE(wince::takeRegistryDamage(nullptr));
  // timeLimit is now 5 rather than the stored 3, so it is listed as lost along with gameState/data
  // from the original damage.
  EXPECT_EQ(kept(), allBut({"gameState/data", "prefs/timeLimit"}));
}

// Three steps times two errors gives six failing saves; each one must leave the old file, undo the
// change and remove its temporary file.
TEST_F(RegistryTest, EveryFailingStepOfASaveKeepsTheOldFileAndUndoesTheChange) {
  HKEY k = create(HKEY_CURRENT_USER, u"SOFTWARE\\Game");
  const DWORD v = 1;
  ASSERT_EQ(RegSetValueEx(k, u"Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  const std::string before = fileText(wince::registryFilePath());
  for (auto step : {wince::AtomicWriteStep::Write, wince::AtomicWriteStep::Flush, wince::AtomicWriteStep::Rename}) {
    for (int error : {ENOSPC, EIO}) {
      wince::setAtomicWriteFaultForTest(step, error);
      EXPECT_EQ(RegSetValueEx(k, u"Lost", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_WRITE_FAULT);
      EXPECT_EQ(RegQueryValueEx(k, u"Lost", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
      EXPECT_EQ(fileText(wince::registryFilePath()), before);
      EXPECT_FALSE(fs::exists(wince::temporaryFileFor(wince::registryFilePath())));
    }
  }
  // Once injection is off, a save succeeds, so the failures left nothing that blocks later saves.
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
  EXPECT_EQ(RegSetValueEx(k, u"Saved", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  RegCloseKey(k);
}

// Writes a tree to text and reads it back: nothing may be dropped, and writing the result again
// must give identical text.
TEST(RegistryStoreTest, WrittenTextReadsBackTheSameTree) {
  wince::detail::RegistryTree tree;
  // The child map is keyed by a folded form ("software") while name keeps the stored spelling
  // ("SOFTWARE"); values follow the same pattern, with key "a" and name "A".
  auto& key = tree.roots[2].children[u"software"];
  key.name = u"SOFTWARE";
  key.keyClass = u"appData";
  key.values[u"a"] = {u"A", REG_SZ, {'x', 0, 0, 0}};
  // A lone surrogate in a value name must survive both writing and reading.
  key.values[u"lone\xd800"] = {u"lone\xd800", REG_MULTI_SZ, {1, 2, 3}};
  std::string text = wince::detail::writeRegistryText(tree);
  wince::detail::RegistryTree back;
  ASSERT_TRUE(wince::detail::readRegistryText(text, back).empty()) << text;
  EXPECT_EQ(wince::detail::writeRegistryText(back), text);
  EXPECT_EQ(back.roots[2].children[u"software"].values[u"lone\xd800"].name, u"lone\xd800");
}

// A key line moved away from after a key leaves its values there, after a
// fall in the names; a name equal to the one before it is such a fall.
TEST(RegistryStoreTest, TheValuesAKeyLineMovedAwayFromAreItsOwn) {
  const std::string text =
      "wince-registry 1\n"
      "key \"HKEY_CURRENT_USER\"\n"
      "key \"HKEY_CURRENT_USER\\\\A\"\n"
      "value \"a\" sz \"1\"\n"
      "value \"m\" sz \"2\"\n"
      "value \"m\" sz \"3\"\n"
      "value \"z\" sz \"4\"\n"
      "key \"HKEY_CURRENT_USER\\\\C\"\n"
      "key \"HKEY_CURRENT_USER\\\\D\"\n"
      "key \"HKEY_CURRENT_USER\\\\B\"\n";
  wince::detail::RegistryTree tree;
  const std::vector<wince::detail::RegistryDrop> dropped = wince::detail::readRegistryText(text, tree);
  ASSERT_EQ(dropped.size(), 1u);
  // B sorts before C and D, so its key line, the tenth line of the text, is the one out of place.
  // Counting here starts at 1.
  EXPECT_EQ(dropped[0].line, 10u);  // the key line out of place
  // The keys that hold a value of that name.
  const auto owners = [&](const char16_t* value) {
    std::string out;
    for (const auto& [name, key] : tree.roots[1].children) out += key.values.count(value) ? wince::wideToUtf8(key.name) : "";
    return out;
  };
  // A keeps "a" and the first "m"; the second "m" repeats the name before it, which counts as a
  // fall, so it and "z" go to B, giving "AB" for m.
  EXPECT_EQ(owners(u"a"), "A");
  EXPECT_EQ(owners(u"m"), "AB");
  EXPECT_EQ(owners(u"z"), "B");
}

// A text value reads up to the most data a value holds, terminator
// included, and no further.
TEST(RegistryStoreTest, TextValuesReadUpToTheLargestValue) {
  // units UTF-16 characters plus a terminator take exactly kMaxValueBytes bytes.
  const size_t units = wince::detail::kMaxValueBytes / 2 - 1;  // and the terminator
  const std::string text = "wince-registry 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"fits\" sz \"" +
                           std::string(units, 'x') + "\"\nvalue \"over\" sz \"" + std::string(units + 1, 'x') + "\"\n";
  wince::detail::RegistryTree tree;
  const std::vector<wince::detail::RegistryDrop> dropped = wince::detail::readRegistryText(text, tree);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].line, 4u);
  // In this text roots[1] is the HKEY_CURRENT_USER root, where both values were written.
  ASSERT_EQ(tree.roots[1].values.count(u"fits"), 1u);
  // The data read back includes the terminator and fills the limit exactly.
  EXPECT_EQ(tree.roots[1].values[u"fits"].data.size(), wince::detail::kMaxValueBytes);
}

}  // namespace
