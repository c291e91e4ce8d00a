/*
 * Keeps the options in the registry and builds the paths used by every kind of stored data.
 * ForEachField lists each option member with its value name, registry type and byte size, and both
 * Load and Save walk that one list, so an entry added there is read and written alike. Load starts
 * from the defaults, writes all of them when it had to create the prefs key, keeps the default for
 * any value that is missing or of the wrong size, and repairs out-of-range values afterwards.
 * Every write runs inside a SolRegBatch.
 */
#include "sol_options.h"

#include <cstring>

#include "sol_platform.h"
#include "sol_utils.h"

namespace {

const WCHAR kRoot[] = u"SOFTWARE\\Norvex Software\\Tessivar\\";

// Any other kind adds no suffix.
const WCHAR* KindName(SolRegKind kind) {
  switch (kind) {
    case SolRegKind::Prefs:
      return u"\\prefs";
    case SolRegKind::GameState:
      return u"\\gameState";
    case SolRegKind::Statistics:
      return u"\\statistics";
    case SolRegKind::BestScores:
      return u"\\bestScores";
  }
  return u"";
}

// `data` points into the options object that is being read or written.
struct Field {
  const WCHAR* name;
  DWORD type;
  DWORD size;
  void* data;
};

// The values in registry order with their types and sizes.
template <class Options, class Visit>
void ForEachField(Options& o, Visit&& visit) {
  // The const_cast lets the const Save use the same list; Save only reads through `data`.
  auto* self = const_cast<SolOptions*>(&o);
  const Field fields[] = {
      {u"timedGame", kSolRegBinary, 1, &self->timedGame},
      {u"timeLimit", kSolRegDword, 4, &self->timeLimit},
      {u"suitsNumber", kSolRegDword, 4, &self->suitsNumber},
#if !CARROWIN_SPIDER
      {u"gameType", kSolRegDword, 4, &self->gameType},
#endif
      {u"animation", kSolRegBinary, 1, &self->animation},
      {u"playMode", kSolRegBinary, 1, &self->playMode},
      {u"bgColor", kSolRegDword, 4, &self->bgColor},
      {u"softkeyMenu", kSolRegBinary, 1, &self->softkeyMenu},
      {u"cardBack", kSolRegDword, 4, &self->cardBack},
      {u"showTimer", kSolRegBinary, 1, &self->showTimer},
      {u"curGameNumber", kSolRegDword, 4, &self->curGameNumber},
      {u"lastEnteredName", kSolRegNone, 2 * SolOptions::kNameUnits, self->lastEnteredName},
  };
  for (const Field& f : fields) visit(f);
}

// Exactly the four limits the options dialog offers.
bool ValidTimeLimit(uint32_t minutes) { return minutes == 1 || minutes == 3 || minutes == 5 || minutes == 10; }

}  // namespace

CeString SolRegistryPath(const WCHAR* gameName, SolRegKind kind, const char* variantName) {
  CeString path(kRoot);
  path += gameName;
  path += KindName(kind);
  // Prefs are per program and ignore any variant name; the other kinds end in "\" plus the widened
  // variant name.
  if (kind != SolRegKind::Prefs && variantName) {
    CeString variant;
    WidenText(variantName, variant);
    path += u"\\";
    path += variant;
  }
  return path;
}

bool SolWriteRecord(const WCHAR* gameName, SolRegKind kind, const char* variantName, const void* data, DWORD size) {
  SolRegBatch batch;
  SolRegKey key;
  const CeString path = SolRegistryPath(gameName, kind, variantName);
  const bool set = key.Create(path.GetString(), nullptr) && key.Set(u"data", kSolRegDword, data, size);
  // Commit runs even when the key or value failed, and the result needs both to hold.
  return batch.Commit() && set;
}

bool SolOptions::Load(const WCHAR* gameName) {
  const SolOptions defaults;
  *this = defaults;
  SolRegBatch batch;
  SolRegKey key;
  bool created = false;
  const CeString path = SolRegistryPath(gameName, SolRegKind::Prefs);
  if (!key.Create(path.GetString(), &created)) return false;
  // A new key gets only the defaults written; the result says whether that write reached the
  // device.
  if (created) return Save(gameName) && batch.Commit();
  ForEachField(*this, [&](const Field& f) {
    DWORD size = f.size;
    // Only a value of exactly the field's size is taken; anything else would
    // leave part of the field stale.
    if (key.Query(f.name, nullptr, f.data, &size) && size == f.size) return;
    const auto* base = reinterpret_cast<const uint8_t*>(&defaults);
    // Copies the default's bytes from the same offset in `defaults` as the field has in this
    // object; a 4-byte field at offset 8, for example, takes defaults' bytes 8 through 11.
    std::memcpy(f.data, base + (static_cast<uint8_t*>(f.data) - reinterpret_cast<uint8_t*>(this)), f.size);
  });
  // Forces a terminator in case the stored name filled the whole buffer.
  lastEnteredName[kNameUnits - 1] = 0;
  if (!ValidTimeLimit(timeLimit)) timeLimit = defaults.timeLimit;
  // Only card backs 0 through 3 are kept, and only play modes 0 through 3.
  if (cardBack > 3) cardBack = defaults.cardBack;
  if (playMode > 3) playMode = defaults.playMode;
  return true;
}

bool SolOptions::Save(const WCHAR* gameName) const {
  SolRegBatch batch;
  SolRegKey key;
  const CeString path = SolRegistryPath(gameName, SolRegKind::Prefs);
  bool held = key.Create(path.GetString(), nullptr);
  // `held` is tested after each Set, so every value is still written after one fails.
  if (held) ForEachField(*this, [&](const Field& f) { held = key.Set(f.name, f.type, f.data, f.size) && held; });
  return batch.Commit() && held;
}

uint16_t SolOptions::RuleSetId() {
  // Any suit count other than 1 or 2 is repaired to 4, in every build.
  if (suitsNumber != 1 && suitsNumber != 2) suitsNumber = 4;
#if CARROWIN_SPIDER
  // 1 suit gives 3901 and 2 suits give 3902; 4 suits give 3900.
  return static_cast<uint16_t>(kSolFirstRuleSetId + (suitsNumber == 1 ? 1 : suitsNumber == 2 ? 2 : 0));
#else
  // Game types 0 through 3 give 3900 through 3903; a larger one is repaired to 2, giving 3902.
  if (gameType > 3) gameType = 2;
  return static_cast<uint16_t>(kSolFirstRuleSetId + gameType);
#endif
}
