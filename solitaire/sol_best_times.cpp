/*
 * Keeps ten best times in memory, sorted fastest first with empty entries at the end, and moves
 * them to and from a fixed-size byte record. Decode and Encode walk the entries in the same order
 * through one field helper, so reading and writing share one layout. Load and Save move that
 * record through the registry.
 */
#include "sol_best_times.h"

#include "sol_field_walk.h"
#include "sol_options.h"
#include "sol_platform.h"

namespace {

// One routine serves both directions: the walker reads into, or writes from, one entry's name and
// then its seconds.
bool BestTimeFields(SolFieldWalk& io, SolBestTime& t) { return io.Fields(t.name) && io.Field(t.seconds); }

}  // namespace

bool SolBestTimes::Decode(const uint8_t* bytes, size_t size) {
  m_entries = {};
  if (size != kRecordSize) return false;
  base::ByteReader r(bytes, size);
  SolFieldWalk io(r);
  for (SolBestTime& t : m_entries) {
    BestTimeFields(io, t);
    // Forces a terminator into the last unit, so a stored name of 16 nonzero units still ends
    // inside the array.
    t.name[15] = 0;
  }
  return true;
}

void SolBestTimes::Encode(uint8_t out[kRecordSize]) const {
  base::ByteWriter w(out, kRecordSize);
  SolFieldWalk io(w);
  for (SolBestTime t : m_entries) BestTimeFields(io, t);
}

bool SolBestTimes::Qualifies(uint32_t seconds) const {
  const uint32_t last = m_entries[kEntries - 1].seconds;
  return last == 0 || last > seconds;
}

void SolBestTimes::Insert(const WCHAR* name, uint32_t seconds) {
  if (seconds == 0) seconds = 1;
  if (!Qualifies(seconds)) return;
  size_t at = 0;
  while (at < kEntries && m_entries[at].seconds != 0 && m_entries[at].seconds <= seconds) ++at;
  for (size_t i = kEntries - 1; i > at; --i) m_entries[i] = m_entries[i - 1];
  SolBestTime entry;
  // Copies at most 15 units and leaves the last one zero from the fresh entry; a null name gives
  // an empty one.
  for (size_t u = 0; u + 1 < 16 && name && name[u]; ++u) entry.name[u] = name[u];
  entry.seconds = seconds;
  m_entries[at] = entry;
}

bool SolBestTimes::Load(const WCHAR* gameName, const char* variant) {
  m_entries = {};
  SolRegBatch batch;
  SolRegKey key;
  bool created = false;
  const CeString path = SolRegistryPath(gameName, SolRegKind::BestScores, variant);
  if (!key.Create(path.GetString(), &created)) return false;
  // The spare byte lets a stored value one byte too long still be read, so Decode sees its size
  // and refuses it.
  uint8_t bytes[kRecordSize + 1] = {};
  DWORD size = sizeof bytes;
  // A newly created key, a failed read and a record of the wrong size all lead to writing an empty
  // record.
  if (created || !key.Query(u"data", nullptr, bytes, &size) || !Decode(bytes, size)) {
    m_entries = {};
    uint8_t zeros[kRecordSize] = {};
    return key.Set(u"data", kSolRegDword, zeros, kRecordSize) && batch.Commit();
  }
  return true;
}

bool SolBestTimes::Save(const WCHAR* gameName, const char* variant) const {
  uint8_t bytes[kRecordSize];
  Encode(bytes);
  return SolWriteRecord(gameName, SolRegKind::BestScores, variant, bytes, kRecordSize);
}
