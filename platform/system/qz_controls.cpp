/*
 * Keeps a 256-entry table from key codes to control numbers and a 256-entry state per key, and
 * each poll turns them into a bit mask of the controls held. init must run first: it stores the
 * callback, marks keys already down, then loadMap builds the defaults (through the callback or the
 * built-ins) and overlays the stored preference block if it passes its checks. Between polls,
 * key-down messages latch keys through noteKeyDown. shutdown closes input and writes the table
 * back. Phone twin lookups read two system registry tables to find a key's keypad counterpart.
 */
#include "qz_controls.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "qz_display.h"
#include "qz_lifecycle.h"
#include "qz_preferences.h"
#include "wince/registry.h"
#include "wince/shell.h"
#include "wince/system.h"
#include "wince/window.h"

namespace {

constexpr int kReturn = 13;
constexpr int kReturnTwin = 134;

// Bit 15 of the async key state is set while the key is physically down.
bool isDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// Keys the poll leaves alone: mouse buttons, the soft keys and the others
// the system reports through messages only.
bool isPolled(int vk) { return vk > 4 && vk != 33 && vk != 91 && vk != 112 && vk != 113 && vk != kReturnTwin; }

uint16_t deviceFamilyCode() { return QZGetDeviceType(); }
bool isPocketPc(uint16_t type) { return type >= 768 && type <= 1023; }
bool isSmartphone(uint16_t type) { return type >= 1024 && type <= 1279; }

// Returns -1 when the key cannot be opened or the value is absent or not a string, so callers can
// tell "no entry" from a parsed 0. The size passed leaves the last, zeroed character free, so the
// text stays terminated.
int readTwin(const char16_t* key, const char16_t* name) {
  HKEY handle;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, 0, &handle) != ERROR_SUCCESS) return -1;
  char16_t text[64] = {};
  DWORD size = sizeof text - sizeof(char16_t);
  DWORD type = 0;
  const bool found = RegQueryValueEx(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
                     type == REG_SZ;
  RegCloseKey(handle);
  return found ? QZWindowsControlsManager::parseTwinValue(text) : -1;
}

const char16_t kPhoneDigits[] = u"Software\\Microsoft\\Shell\\PhoneKeyMatch\\PhoneDigits";
const char16_t kKeyboardMappings[] = u"Security\\Phone\\PhoneKeyMatch\\KeyboardMappings";

}  // namespace

int16_t QZControlsManager::init(const QZApplicationConfig*, QZKeyMapCallback callback) {
  callback_ = callback;
  buttonCount_ = static_cast<int16_t>(countButtons());
  return 0;
}

// The base init runs first because loadMap calls defaultMap, which needs the callback already
// stored.
int16_t QZWindowsControlsManager::init(const QZApplicationConfig* settings, QZKeyMapCallback callback) {
  QZControlsManager::init(settings, callback);
  std::memset(map_, QZ_NO_CONTROL, sizeof map_);
  std::memset(states_, kQZKeyUp, sizeof states_);
  // A key already down at start (codes 5 to 255, skipping 33) is marked held, so it acts only
  // after a release and a fresh press.
  for (int vk = 5; vk < 256; ++vk) {
    if (vk != 33 && isDown(vk)) states_[vk] = kQZKeyHeldAtStart;
  }
  current_ = previous_ = 0;
  loadMap();
  return 0;
}

int16_t QZWindowsControlsManager::shutdown() {
  closeInput(0);
  return saveMap();
}

int QZWindowsControlsManager::countButtons() { return isSmartphone(deviceFamilyCode()) ? 5 : 4; }

void QZWindowsControlsManager::fillBuiltInDefaults() {
  map_[37] = 2;
  map_[39] = 3;
  map_[40] = 1;
  map_[38] = 0;
  map_[kReturn] = 8;
  const uint16_t type = deviceFamilyCode();
  if (isPocketPc(type)) {
    // On Pocket PC type codes, the four consecutive key codes from 193 carry the button controls 4
    // to 7.
    for (int i = 0; i < 4; ++i) map_[193 + i] = static_cast<uint8_t>(4 + i);
  } else if (isSmartphone(type)) {
    const struct {
      char key;
      uint8_t control;
    } keypad[] = {{'1', 4}, {'3', 5}, {'7', 6}, {'9', 7}, {'4', 2}, {'6', 3}, {'8', 1}, {'2', 0}, {'5', 8}};
    for (const auto& k : keypad) map_[static_cast<uint8_t>(k.key)] = k.control;
  }
}

int16_t QZWindowsControlsManager::defaultMap() {
  std::memset(map_, QZ_NO_CONTROL, sizeof map_);
  // Only a result of 2 (no callback, or a callback that declines) adds the built-ins; any other
  // result keeps just what the callback assigned.
  if (QZControlsManager::defaultMap() != 2) return 0;
  fillBuiltInDefaults();
  return 0;
}

int16_t QZWindowsControlsManager::loadMap() {
  // The defaults are built first, so a failed read or a rejected block still leaves a usable map.
  defaultMap();
  uint8_t stored[256];
  if (QZReadPreferences(QZ_KEY_MAP_PREFERENCES_ID, true, stored, sizeof stored) != QZ_OK) return QZ_ERR_GENERAL;
  // Each key holds a control (0-8) or none (255); the codes 0-4, which no
  // key sends, hold none.
  for (uint32_t key = 0; key < sizeof stored; ++key) {
    // For example, a block that maps key 2 to control 0, or any key to control 9, is rejected as a
    // whole and reported as damaged.
    if (stored[key] != QZ_NO_CONTROL && (key <= 4 || stored[key] > QZ_CONTROL_ACTION)) {
      QZNotePreferencesDamage(QZ_KEY_MAP_PREFERENCES_ID, true);
      return QZ_ERR_GENERAL;
    }
  }
  std::memcpy(map_, stored, sizeof map_);
  return 0;
}

int16_t QZWindowsControlsManager::saveMap() {
  return QZWritePreferences(QZ_KEY_MAP_PREFERENCES_ID, true, map_, sizeof map_) == QZ_OK ? 0 : QZ_ERR_GENERAL;
}

void QZWindowsControlsManager::poll() {
  for (int vk = 0; vk < 256; ++vk) {
    if (!isPolled(vk)) continue;
    // The return key also counts as down while its twin code is down, since the twin itself is
    // never polled.
    const bool down = isDown(vk) || (vk == kReturn && isDown(kReturnTwin));
    uint8_t& s = states_[vk];
    // A held-at-start key clears only on release. A latched Pressed state is not overwritten here,
    // so a press and release between polls still counts for this poll.
    if (s == kQZKeyHeldAtStart) {
      if (!down) s = kQZKeyUp;
    } else if (s != kQZKeyPressed) {
      s = down ? kQZKeyDown : kQZKeyUp;
    }
  }
  uint32_t mask = 0;
  for (int vk = 0; vk < 256; ++vk) {
    const uint8_t s = states_[vk];
    // Each key in a counted state sets the bit of its control, so several keys on one control give
    // the same bit; entries of 32 or more, including none, add nothing.
    if ((s == 1 || s == kQZKeyPressed || s == kQZKeyDown) && map_[vk] < 32) mask |= 1u << map_[vk];
  }
  setMasks(mask);
  // Latched presses drop to Down, so on the next poll the real key state decides.
  for (uint8_t& s : states_) {
    if (s == kQZKeyPressed) s = kQZKeyDown;
  }
}

void QZWindowsControlsManager::noteKeyDown(int virtualKey, uint32_t, int down) {
  // Only messages with down equal to 1 latch, and only for the four button codes and return; every
  // other key relies on the poll alone.
  if (down != 1) return;
  if ((virtualKey >= 193 && virtualKey <= 196) || virtualKey == kReturn) states_[virtualKey] = kQZKeyPressed;
}

void QZWindowsControlsManager::resetKeyStates() { std::memset(states_, kQZKeyUp, sizeof states_); }

int QZWindowsControlsManager::defaultKey(int standardKey) {
  static const uint8_t keys[] = {38, 40, 193, 194, 195, 196, 13, 37, 39};
  // Standard keys outside 0-8 give 255, the same byte as the no-control value.
  return standardKey >= 0 && standardKey < 9 ? keys[standardKey] : 255;
}

void QZWindowsControlsManager::assign(int control, int virtualKey, bool exclusive) {
  if (virtualKey < 0 || virtualKey > 255) return;
  if (exclusive) {
    // With exclusive set, every key carrying this control is cleared first, so afterwards only
    // this key carries it.
    for (uint8_t& entry : map_) {
      if (entry == control) entry = QZ_NO_CONTROL;
    }
  }
  map_[virtualKey] = static_cast<uint8_t>(control);
}

void QZWindowsControlsManager::assignWithTwin(int virtualKey, int control) {
  if (virtualKey < 0 || virtualKey > 255) return;
  // When twins are on, the keypad twin gets the same control; a twin of 0 or one outside 1-255 is
  // skipped.
  if (phoneTwins_) {
    const int twin = phoneTwin(virtualKey);
    if (twin > 0 && twin < 256) map_[twin] = static_cast<uint8_t>(control);
  }
  map_[virtualKey] = static_cast<uint8_t>(control);
}

int QZWindowsControlsManager::firstKey(int control) {
  for (int vk = 0; vk < 256; ++vk) {
    if (map_[vk] == control) return vk;
  }
  // Keys are scanned upward, so the lowest matching code wins; 0 means no key has the control.
  return 0;
}

int QZWindowsControlsManager::keysOf(int control, int maximum, uint8_t* out) {
  int n = 0;
  // Keys are scanned in code order and the scan stops at maximum, so out needs room for maximum
  // bytes; the count written is returned.
  for (int vk = 0; vk < 256 && n < maximum; ++vk) {
    if (map_[vk] == control) out[n++] = static_cast<uint8_t>(vk);
  }
  return n;
}

int QZWindowsControlsManager::keyState(int virtualKey) {
  return virtualKey >= 0 && virtualKey < 256 ? states_[virtualKey] : 0;
}

void QZWindowsControlsManager::openInput() { GXOpenInput(); }

int QZWindowsControlsManager::closeInput(int value) {
  GXCloseInput();
  return value;
}

int QZWindowsControlsManager::parseTwinValue(const char16_t* text) {
  const char16_t* p = text;
  // Example: "0x31,rest" skips the prefix, reads 3 and then 1 to give 49, stops at the comma, and
  // returns 49. Both "" and "0x" read no digits and return 0.
  if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) p += 2;
  int value = 0, digits = 0;
  for (; *p && *p != u','; ++p, ++digits) {
    const char16_t c = *p;
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return 0;
    // The check runs before each step and gives up once the value passes 0xFFFF, so the result
    // never exceeds 0xFFFFF.
    if (value > 0xFFFF) return 0;
    value = value * 16 + d;
  }
  return digits ? value : 0;
}

int QZWindowsControlsManager::phoneTwin(int virtualKey) {
  int twin = 0;
  const char16_t character[2] = {static_cast<char16_t>(virtualKey), 0};
  // The key's own character is the value name looked up under the phone-digits table.
  if (const int v = readTwin(kPhoneDigits, character); v >= 0) twin = v;
  char name[3];
  std::snprintf(name, sizeof name, "%02x", virtualKey & 0xFF);
  const char16_t code[3] = {static_cast<char16_t>(name[0]), static_cast<char16_t>(name[1]), 0};
  // The key's low byte as two lower-case hex digits (key 65 gives "41") names the value in the
  // keyboard-mapping table; when present, it overrides the first result.
  if (const int v = readTwin(kKeyboardMappings, code); v >= 0) twin = v;
  return twin;
}

int QZWindowsControlsManager::hasPhoneKeyMatch() {
  // Returns 1 as soon as either table can be opened, and 0 when neither can.
  for (const char16_t* key : {kPhoneDigits, kKeyboardMappings}) {
    HKEY handle;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, 0, &handle) == ERROR_SUCCESS) {
      RegCloseKey(handle);
      return 1;
    }
  }
  return 0;
}
