// First-start install: the program's folder and registry values, as an
// installer would have set them.
#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "wince/host/file.h"
#include "wince/host/text.h"
#include "wince/registry.h"
#include "wince/system.h"
#include "wince/text.h"

namespace fs = std::filesystem;

namespace {

// Creates the device folder and every missing folder above it.
bool createFolders(const std::u16string& devicePath) {
  std::u16string sofar;
  for (size_t i = 0; i <= devicePath.size(); ++i) {
    if (i < devicePath.size() && devicePath[i] != u'\\' && devicePath[i] != u'/') continue;
    sofar = devicePath.substr(0, i);
    if (sofar.empty() || sofar.back() == u'\\' || sofar.back() == u'/') continue;
    DWORD attributes = GetFileAttributes(sofar.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && !CreateDirectory(sofar.c_str(), nullptr)) return false;
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  }
  return true;
}

// Whether the two files hold the same bytes (a file that cannot be read
// holds none).
bool sameContents(const fs::path& a, const fs::path& b) {
  std::error_code error;
  const auto size = fs::file_size(a, error);
  if (error || fs::file_size(b, error) != size || error) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  constexpr size_t kBlock = 64 * 1024;
  std::vector<char> ba(kBlock), bb(kBlock);
  while (fa && fb) {
    fa.read(ba.data(), kBlock);
    fb.read(bb.data(), kBlock);
    if (fa.gcount() != fb.gcount() || !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) return false;
  }
  return fa.eof() && fb.eof();
}

bool reads(wince::InstalledFileCheck check, const fs::path& file) { return !check || check(file.c_str()); }

// Copies the build's data into the install folder, file by file: each one
// missing there or holding other bytes than the build's (older or newer,
// damaged or stale). One that cannot be put back while it fails the check is
// named in damaged.
bool copyData(const fs::path& from, const std::u16string& to, wince::InstalledFileCheck check, fs::path& damaged) {
  std::error_code error;
  for (fs::directory_iterator it(from, error), end; it != end; it.increment(error)) {
    if (error) return false;
    std::u16string target = to + u"\\" + wince::utf8ToWide(it->path().filename().string());
    const fs::path installed = wince::hostPath(target.c_str());
    if (it->is_directory(error)) {
      if (!createFolders(target) || !copyData(it->path(), target, check, damaged)) return false;
      continue;
    }
    if (!sameContents(it->path(), installed) && !wince::copyFileAtomically(it->path(), installed)) {
      if (!reads(check, installed) && fs::exists(installed, error)) damaged = installed;
      return false;
    }
  }
  return !error;
}

// The first installed file that fails the check; empty for none.
fs::path firstDamaged(const fs::path& folder, wince::InstalledFileCheck check) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; check && !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && !reads(check, it->path())) return it->path();
  }
  return {};
}

bool isFolder(const std::u16string& devicePath) {
  const DWORD attributes = GetFileAttributes(devicePath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A stored REG_SZ value as text (without its terminator); false for another type.
bool storedString(HKEY key, const WCHAR* name, std::u16string& out) {
  DWORD type = 0, size = 0;
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return false;
  std::u16string text(size / sizeof(WCHAR) + 1, u'\0');
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS) {
    return false;
  }
  text.resize(std::min(text.size(), static_cast<size_t>(size / sizeof(WCHAR))));
  while (!text.empty() && text.back() == 0) text.pop_back();
  out = std::move(text);
  return true;
}

// A value that names a folder (the installer's names one) which does not
// exist, while the installer's folder does: a damaged value, whose files are
// where the installer put them.
bool namesLostFolder(const std::u16string& stored, const std::u16string& installers) {
  const bool folderValue = !installers.empty() && (installers[0] == u'\\' || installers[0] == u'/');
  return folderValue && stored != installers && !isFolder(stored) && isFolder(installers);
}

std::vector<wince::InstallRepair>& repairs() {
  static std::vector<wince::InstallRepair> list;
  return list;
}

}  // namespace

namespace wince {

bool installProgram(const fs::path& hostDataFolder, const WCHAR* installDir, const WCHAR* registryKey,
                    const InstallValue* values, size_t valueCount, InstalledFileCheck check, fs::path* damaged) {
  std::u16string folder = installDir ? installDir : u"";
  if (!createFolders(folder)) return false;
  std::error_code error;
  fs::path bad;
  const bool copied = hostDataFolder.empty() || !fs::is_directory(hostDataFolder, error) ||
                      copyData(hostDataFolder, folder, check, bad);
  if (copied) bad = firstDamaged(hostPath(folder.c_str()), check);
  if (damaged) *damaged = bad;
  if (!copied || !bad.empty()) return false;
  if (valueCount == 0) return true;
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, registryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  bool ok = true;
  for (size_t i = 0; ok && i < valueCount; ++i) {
    std::u16string stored;
    const bool present = RegQueryValueEx(key, values[i].name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    if (present && !(storedString(key, values[i].name, stored) && namesLostFolder(stored, values[i].data))) continue;
    const std::u16string data = values[i].data;
    ok = RegSetValueEx(key, values[i].name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
    if (ok && present) repairs().push_back({values[i].name, stored, data});
  }
  RegCloseKey(key);
  return ok;
}

std::vector<InstallRepair> takeInstallRepairs() { return std::exchange(repairs(), {}); }

}  // namespace wince
