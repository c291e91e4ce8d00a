/*
 * Thin wrappers over the OS calls that sol_platform.h declares. Every registry call works under
 * HKEY_CURRENT_USER, and SolRegKey keeps only a handle, closing any earlier one before it opens
 * another.
 */
#include "sol_platform.h"

#include <cstdlib>

#include "wince/clock.h"
#include "wince/registry.h"
#include "wince/resource.h"
#include "wince/system.h"

uint32_t SolTickCount() { return GetTickCount(); }

void SolSeedRandom(uint32_t seed) { std::srand(seed); }

int SolRandom() { return std::rand(); }

// `size` is reset first, so it stays 0 whenever no data comes back.
const uint8_t* SolFindResource(uint16_t id, const WCHAR* type, size_t& size) {
  size = 0;
  HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(id), type);
  if (!found) return nullptr;
  const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
  if (data) size = SizeofResource(nullptr, found);
  return data;
}

bool SolTakeRegistryDamage(SolRegistryDamage& out) {
  wince::RegistryDamage damage;
  // `out` is left untouched when nothing is waiting.
  if (!wince::takeRegistryDamage(&damage)) return false;
  out = {damage.droppedLines, damage.copy,      damage.unread,  damage.journalLost,
         damage.journalCopy,  damage.inTheWay, damage.movedTo, damage.otherWriter};
  return true;
}

bool SolRegistryDamageWaiting() { return wince::registryDamageWaiting(); }

bool SolRegKey::Create(const WCHAR* path, bool* created) {
  Close();
  // A writable buffer, because RegCreateKeyEx takes the class name as non-const.
  WCHAR keyClass[] = u"appData";
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, keyClass, 0, 0, nullptr, &key, &disposition) != ERROR_SUCCESS) {
    return false;
  }
  m_key = key;
  // `created` is set only on success, and true only when the key did not exist before.
  if (created) *created = disposition == REG_CREATED_NEW_KEY;
  return true;
}

bool SolRegKey::Open(const WCHAR* path) {
  Close();
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, 0, &key) != ERROR_SUCCESS) return false;
  m_key = key;
  return true;
}

void SolRegKey::Close() {
  if (m_key) RegCloseKey(static_cast<HKEY>(m_key));
  m_key = nullptr;
}

bool SolRegKey::Query(const WCHAR* name, DWORD* type, void* data, DWORD* size) const {
  // Fails at once without an open key; otherwise it fails whenever RegQueryValueEx does.
  return m_key && RegQueryValueEx(static_cast<HKEY>(m_key), name, nullptr, type, static_cast<LPBYTE>(data), size) == ERROR_SUCCESS;
}

bool SolRegKey::Set(const WCHAR* name, DWORD type, const void* data, DWORD size) {
  return m_key &&
         RegSetValueEx(static_cast<HKEY>(m_key), name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool SolRegKey::Delete(const WCHAR* path) { return RegDeleteKey(HKEY_CURRENT_USER, path) == ERROR_SUCCESS; }
