// The program's few calls into the handheld OS, kept in one place: the tick
// count, random numbers, its own resources and the registry under
// HKEY_CURRENT_USER.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "wince/registry.h"
#include "wince/types.h"

uint32_t SolTickCount();
// Seconds on the same steady clock: the game clock and double taps.
inline uint32_t SolSeconds() { return SolTickCount() / 1000; }

// The C runtime's random generator, the program's one source of random
// numbers. Seeded from SolTickCount, it repeats itself in headless runs,
// whose clock is virtual.
void SolSeedRandom(uint32_t seed);
int SolRandom();

// The data of resource `id` of a custom type ("SOLDB") in the program's own
// module; null and size 0 when there is none.
const uint8_t* SolFindResource(uint16_t id, const WCHAR* type, size_t& size);

enum SolRegType : DWORD { kSolRegNone = 0, kSolRegBinary = 3, kSolRegDword = 4 };

// What the registry lost or set aside, to tell the player once.
struct SolRegistryDamage {
  // The file: lines left out, the device path of the copy kept aside (empty
  // when none could be made); unread when nothing of it could be read (it
  // is the copy, set aside whole).
  uint32_t droppedLines = 0;
  std::u16string copy;
  bool unread = false;
  // Its journal: saved changes not taken in, and where it is kept.
  uint32_t journalLost = 0;
  std::u16string journalCopy;
  // Something that was no file where one is kept, and where it went.
  std::u16string inTheWay, movedTo;
  // Another writer's file, kept before the program's own was written.
  std::u16string otherWriter;
};
// True once after something is to be told, with what; SolRegistryDamageWaiting
// says whether something is, without taking it.
bool SolTakeRegistryDamage(SolRegistryDamage& damage);
bool SolRegistryDamageWaiting();

// Registry changes saved together: from its construction to Commit (or its
// end), every change waits, and then all of them reach the device in one
// write, or none. Commit says whether they did; batches nest, and only the
// outermost one writes.
class SolRegBatch {
 public:
  bool Commit() { return m_batch.commit() == 0; }

 private:
  wince::RegistryBatch m_batch;
};

// One open registry key under HKEY_CURRENT_USER, closed by the destructor.
class SolRegKey {
 public:
  SolRegKey() = default;
  ~SolRegKey() { Close(); }
  SolRegKey(const SolRegKey&) = delete;
  SolRegKey& operator=(const SolRegKey&) = delete;

  // Opens the key, creating it (class "appData") when missing. A creation
  // or Set that fails (a full or failing device) leaves the old data as it
  // was and gives false.
  bool Create(const WCHAR* path, bool* created);
  // Opens an existing key.
  bool Open(const WCHAR* path);
  void Close();
  // Reads a value into `data`; false when it is missing or does not fit.
  // `size` is the buffer size on entry and the value's size on return.
  bool Query(const WCHAR* name, DWORD* type, void* data, DWORD* size) const;
  bool Set(const WCHAR* name, DWORD type, const void* data, DWORD size);
  // Deletes a key with everything below it.
  static bool Delete(const WCHAR* path);

 private:
  void* m_key = nullptr;
};
