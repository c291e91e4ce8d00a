/*
 * Turns the 8-byte statistics record into fields and back through one field list used in both
 * directions, and keeps the record in the registry. AddGame loads, counts one game and saves
 * inside a registry batch.
 */
#include "sol_statistics.h"

#include <algorithm>
#include <limits>

#include "sol_field_walk.h"
#include "sol_options.h"
#include "sol_platform.h"

namespace {

// One field list serves both reading and writing, so its order is the stored layout.
bool StatisticsFields(SolFieldWalk& io, SolStatistics& s) { return io.Field(s.played) && io.Field(s.won) && io.Field(s.seconds); }

}  // namespace

bool SolStatistics::Decode(const uint8_t* bytes, size_t size) {
  *this = SolStatistics{};
  // A record of any other size, such as the 9 bytes Load has room for, is refused and leaves
  // zeros.
  if (size != kRecordSize) return false;
  base::ByteReader r(bytes, size);
  SolFieldWalk io(r);
  StatisticsFields(io, *this);
  won = std::min(won, played);
  return true;
}

void SolStatistics::Encode(uint8_t out[kRecordSize]) const {
  // The field walk takes its fields by non-const reference, so a const object is written from a
  // copy.
  SolStatistics copy = *this;
  base::ByteWriter w(out, kRecordSize);
  SolFieldWalk io(w);
  StatisticsFields(io, copy);
}

void SolStatistics::Add(bool gameWon, uint32_t gameSeconds) {
  if (played < kCounterMax) ++played;
  if (gameWon && won < played) ++won;
  // Time saturates: with seconds 4294967290 and a 100-second game, room is 5 and seconds ends at
  // the greatest value.
  const uint32_t room = std::numeric_limits<uint32_t>::max() - seconds;
  seconds += std::min(room, gameSeconds);
}

CeString SolStatistics::WinRate() const {
  // Computed in unsigned 32 bits: won 1 of 3 played gives 100 / 3 = 33.
  const uint32_t rate = played ? static_cast<uint32_t>(won) * 100 / played : 0;
  CeString text;
  text.Format(u"%u%%", rate);
  return text;
}

CeString SolStatistics::FormatTime(uint32_t s) {
  CeString text;
  text.Format(u"%u:%02u", s / 60, s % 60);
  return text;
}

SolStatistics SolStatistics::Load(const WCHAR* gameName, const char* variant, bool* held) {
  SolStatistics stats;
  SolRegKey key;
  const CeString path = SolRegistryPath(gameName, SolRegKind::Statistics, variant);
  const bool opened = key.Create(path.GetString(), nullptr);
  if (held) *held = opened;
  if (!opened) return stats;
  // One spare byte lets a value longer than a record be read and then refused by Decode. A failed
  // query keeps zeros.
  uint8_t bytes[kRecordSize + 1] = {};
  DWORD size = sizeof bytes;
  if (key.Query(u"data", nullptr, bytes, &size)) stats.Decode(bytes, size);
  return stats;
}

bool SolStatistics::Save(const WCHAR* gameName, const char* variant) const {
  uint8_t bytes[kRecordSize];
  Encode(bytes);
  return SolWriteRecord(gameName, SolRegKind::Statistics, variant, bytes, kRecordSize);
}

bool SolStatistics::AddGame(const WCHAR* gameName, const char* variant, bool gameWon, uint32_t gameSeconds) {
  SolRegBatch batch;
  SolStatistics stats = Load(gameName, variant);
  stats.Add(gameWon, gameSeconds);
  // True only when both the save and the batch commit held, and Commit is skipped once Save fails.
  return stats.Save(gameName, variant) && batch.Commit();
}

// Clearing stores a zero record rather than deleting the key.
bool SolStatistics::Clear(const WCHAR* gameName, const char* variant) { return SolStatistics{}.Save(gameName, variant); }
