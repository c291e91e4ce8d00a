// The saved game: the live game as one blob, and its checked reader.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "base/byte_order.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "sol_field_walk.h"
#include "sol_options.h"
#include "sol_platform.h"
#include "sol_rules.h"
#include "sol_ruleset.h"

namespace {

// Fixed part of the blob: variant, game number, t, seconds, finished, m.
constexpr size_t kFixedBytes = 17;
// Larger than any real game (104 cards, 19 piles and a long history).
constexpr DWORD kBlobMax = 16u << 20;
// Starts that may stop while they read and show a saved game before it is
// thrown away.
constexpr uint8_t kGuardTries = 2;

// A move record lies in memory as it is stored (its fields in order, no gap),
// so on a little-endian machine a history, the longest part of a saved
// game, is copied as it stands.
constexpr bool kRecordsAsStored =
    std::endian::native == std::endian::little && sizeof(SolMoveRecord) == 16 && offsetof(SolMoveRecord, kind) == 0 &&
    sizeof(SolMoveRecord::kind) == 4 && offsetof(SolMoveRecord, stepStart) == 4 && offsetof(SolMoveRecord, reserved) == 5 &&
    offsetof(SolMoveRecord, number) == 6 && offsetof(SolMoveRecord, value) == 8 && offsetof(SolMoveRecord, toPile) == 10 &&
    offsetof(SolMoveRecord, toPos) == 12 && offsetof(SolMoveRecord, reserved2) == 14;

// Field lists shared by the writer and the reader.
bool SaveFields(SolFieldWalk& io, SolCardState& s) {
  return io.Field(s.faceUp) && io.Field(s.pick) && io.Field(s.accept) && io.Field(s.reserved) && io.Field(s.pile) &&
         io.Field(s.position);
}
bool SaveFields(SolFieldWalk& io, SolPileState& s) {
  return io.Field(s.x) && io.Field(s.y) && io.Field(s.fan) && io.Field(s.active) && io.Field(s.reserved) && io.Field(s.count) &&
         io.Field(s.dropExpr) && io.Field(s.pickExpr) && io.Field(s.fixedAccept) && io.Field(s.enabled) &&
         io.Fields(s.reserved2) && io.Field(s.marker1) &&
         io.Field(s.marker2);
}
bool SaveFields(SolFieldWalk& io, SolMoveRule& r) { return SolMoveRuleFields(io, r); }
bool SaveFields(SolFieldWalk& io, SolCounter& c) { return io.Field(c.value) && io.Field(c.followUp); }
bool SaveFields(SolFieldWalk& io, SolMoveRecord& r) {
  return io.Field(r.kind) && io.Field(r.stepStart) && io.Field(r.reserved) && io.Field(r.number) && io.Field(r.value) &&
         io.Field(r.toPile) && io.Field(r.toPos) && io.Fields(r.reserved2);
}

// A table, each entry written from a copy (the walk takes its fields by
// reference), or read in place.
template <class T>
void WriteAll(SolFieldWalk& io, std::span<const T> table) {
  for (T entry : table) SaveFields(io, entry);
}
template <class T>
void WriteAll(SolFieldWalk& io, const std::vector<T>& table) {
  WriteAll(io, std::span<const T>(table));
}
template <class T>
bool ReadAll(SolFieldWalk& io, std::vector<T>& table) {
  for (T& entry : table) {
    if (!SaveFields(io, entry)) return false;
  }
  return true;
}

// A stored counter as play leaves it: the follow-up of its rule, and a value
// between 0 and the initial one (play only takes from it or sets it back).
bool CounterFits(const uint8_t* at, const SolCounterDef& def) {
  const int16_t value = static_cast<int16_t>(base::loadLE16(at));
  return base::loadLE16(at + 2) == def.followUp && (def.initial < 0 || (value >= 0 && value <= def.initial));
}

// Builds of the Klondike sets with a double tap to a foundation saved 24
// counters more than the sets have (three for the waste and each column),
// and ran 56 more actions: for each of those piles s = 1-8, two counter
// resets and an arming one, then the plays of its top card to the
// foundations 9-12.
constexpr size_t kTapCounters = 24;
constexpr size_t kTapActionsPerPile = 7;
constexpr size_t kTapResets = 3;
constexpr uint16_t kFirstFoundation = 9;
// What such a counter held: initial value 1, no follow-up.
constexpr SolCounterDef kTapCounter{1, 0};

// Whether the rest of the blob, from just after t, holds k counters that fit
// their rules (those past the rule set's own as the tap counters) and then
// m history records as the size says: 4t + 4k + 9 + 16m bytes, m stored
// just before the records.
bool HoldsCounters(const base::ByteReader& r, size_t t, size_t k, const std::vector<SolCounterDef>& defs) {
  const size_t rest = r.remaining(), head = 4 * t + 4 * k + 9;
  const uint8_t* at = r.data() + r.position();
  if (rest < head || rest - head != 16ull * base::loadLE32(at + head - 4)) return false;
  for (size_t i = 0; i < k; ++i) {
    if (!CounterFits(at + 4 * t + 4 * i, i < defs.size() ? defs[i] : kTapCounter)) return false;
  }
  return true;
}

// How many counters the blob holds: the rule set's n, or n + 24 when a
// build with the double tap saved it; SIZE_MAX when no layout fits.
size_t StoredCounters(const base::ByteReader& r, size_t t, const std::vector<SolCounterDef>& defs) {
  for (size_t k : {defs.size(), defs.size() + kTapCounters}) {
    if (HoldsCounters(r, t, k, defs)) return k;
  }
  return SIZE_MAX;
}

// A double-tap build's history on the rule set's own tables: the records of
// the tap counters and of their resets go (a step they opened opens at the
// next record kept), and each play to a foundation becomes a player move
// from pile s to foundation f whose positions PlaceTapPlays fills in (-1
// until then). False when an action number is none of those builds'.
bool DropTapRecords(std::vector<SolMoveRecord>& history, size_t counters, size_t actions, size_t piles) {
  std::vector<SolMoveRecord> kept;
  bool opens = false;
  for (SolMoveRecord rec : history) {
    opens = opens || rec.stepStart;
    if (rec.kind == kSolRecCounter && rec.number >= counters) continue;
    if (rec.kind == kSolRecAction && rec.number >= actions) {
      const size_t j = rec.number - actions, kind = j % kTapActionsPerPile;
      if (kind < kTapResets) continue;
      const size_t from = j / kTapActionsPerPile + 1, to = kFirstFoundation + kind - kTapResets;
      if (to >= piles) return false;
      rec = {kSolRecMove, 0, 0, static_cast<uint16_t>(from), -1, static_cast<int16_t>(to), -1, {}};
    }
    rec.stepStart = opens ? 1 : 0;
    opens = false;
    kept.push_back(rec);
  }
  history = std::move(kept);
  return true;
}

}  // namespace

std::vector<uint8_t> SolRuleSet::EncodeGame(uint32_t gameNumber, uint32_t elapsed) const {
  if (!HasGame()) return {};
  // Written into a block of the size the counts give: a long history is
  // written field by field without the block growing under it.
  std::vector<uint8_t> blob(kFixedBytes + 8 * m_cards.size() + 32 * m_piles.size() + 4 * m_moveTable.size() +
                            4 * m_counters.size() + 16 * m_history->Count());
  base::ByteWriter w(blob.data(), blob.size());
  SolFieldWalk io(w);
  w.writeLE16(static_cast<uint16_t>(Variant()));
  w.writeLE32(gameNumber);
  WriteAll(io, m_cards);
  WriteAll(io, m_piles);
  w.writeLE16(static_cast<uint16_t>(m_moveTable.size()));
  WriteAll(io, m_moveTable);
  WriteAll(io, m_counters);
  w.writeLE32(elapsed);
  w.writeU8(m_finished);
  w.writeLE32(static_cast<uint32_t>(m_history->Count()));
  const std::span<const SolMoveRecord> history(m_history->Records(), m_history->Count());
  if constexpr (kRecordsAsStored) {
    w.writeBytes(reinterpret_cast<const uint8_t*>(history.data()), history.size_bytes());
  } else {
    WriteAll(io, history);
  }
  if (w.failed() || w.written().size() != blob.size()) blob.clear();
  return blob;
}

bool SolRuleSet::DecodeGame(const uint8_t* blob, size_t size, uint32_t& gameNumber, uint32_t* elapsed) {
  ResetGame();
  if (!Loaded() || !blob) return false;
  const size_t c = CardCount(), p = PileCount(), n = m_rules.counters.size();
  base::ByteReader r(blob, size);
  SolFieldWalk io(r);
  const uint16_t variant = r.readLE16();
  const uint32_t number = r.readLE32();
  if (r.failed() || static_cast<int16_t>(variant) != Variant()) return false;
  AllocateGame();
  auto fail = [this] {
    ResetGame();
    return false;
  };
  if (!ReadAll(io, m_cards) || !ReadAll(io, m_piles)) return fail();
  const uint16_t t = r.readLE16();
  if (r.failed()) return fail();
  // The whole size must be exactly what the counts imply.
  const size_t stored = StoredCounters(r, t, m_rules.counters);
  if (stored == SIZE_MAX) return fail();
  m_moveTable.resize(t);
  m_counters.resize(n);
  ReadAll(io, m_moveTable);
  ReadAll(io, m_counters);
  r.skip(4 * (stored - n));  // the double tap's counters
  const uint32_t seconds = r.readLE32();
  m_finished = r.readU8();
  const uint32_t records = r.readLE32();
  if (r.failed() || r.remaining() / 16 != records || r.remaining() % 16 != 0 ||
      size != kFixedBytes + 8 * c + 32 * p + 4u * t + 4 * stored + 16ull * records) {
    return fail();
  }
  std::vector<SolMoveRecord> history(records);
  ReadAll(io, history);

  // Card states must form a permutation of the places of the piles.
  std::vector<int> seen(p, 0);
  std::vector<std::vector<uint8_t>> taken(p);
  for (size_t i = 0; i < p; ++i) {
    const SolPileState& s = m_piles[i];
    if (s.count < 0 || static_cast<size_t>(s.count) > c || s.dropExpr >= m_rules.expressions.size() ||
        s.pickExpr >= m_rules.expressions.size()) {
      return fail();
    }
    taken[i].assign(static_cast<size_t>(s.count), 0);
  }
  for (const SolCardState& s : m_cards) {
    if (s.pile >= p || s.position < 0 || s.position >= m_piles[s.pile].count || taken[s.pile][static_cast<size_t>(s.position)]) {
      return fail();
    }
    taken[s.pile][static_cast<size_t>(s.position)] = 1;
    ++seen[s.pile];
  }
  for (size_t i = 0; i < p; ++i) {
    if (seen[i] != m_piles[i].count) return fail();
  }
  for (const SolMoveRule& m : m_moveTable) {
    if ((m.from != kSolAnyPile && m.from >= p) || (m.to != kSolAnyPile && m.to >= p)) return fail();
  }
  if (m_finished > 1) return fail();
  for (const SolMoveRecord& rec : history) {
    bool ok = false;
    switch (rec.kind) {
      case kSolRecMove:
        ok = rec.number < p && rec.toPile >= 0 && static_cast<size_t>(rec.toPile) < p;
        break;
      case kSolRecAction:
        ok = rec.number < m_rules.actions.size() + (stored > n ? 8 * kTapActionsPerPile : 0);
        break;
      case kSolRecAccept:
        ok = rec.number < c;
        break;
      case kSolRecCounter:
        ok = rec.number < stored;
        break;
      default:
        break;
    }
    if (!ok) return fail();
  }
  if (stored > n && (!DropTapRecords(history, n, m_rules.actions.size(), p) || !PlaceTapPlays(history))) return fail();
  for (const SolMoveRecord& rec : history) m_history->Append(rec);
  gameNumber = number;
  if (elapsed) *elapsed = seconds;
  Invalidate();
  return true;
}

// The game is taken back record by record from its end on a copy of the
// history; each play to a foundation met on the way lies on top of its
// foundation, which gives its positions. The game is then put back as read.
bool SolRuleSet::PlaceTapPlays(std::vector<SolMoveRecord>& history) {
  const std::vector<SolCardState> cards = m_cards;
  const std::vector<SolPileState> piles = m_piles;
  const std::vector<SolCounter> counters = m_counters;
  const std::vector<SolMoveRule> table = m_moveTable;
  const uint8_t finished = m_finished;
  const int32_t score = m_score;
  for (const SolMoveRecord& rec : history) m_history->Append(rec);
  bool placed = true;
  for (size_t i = history.size(); placed && i-- > 0;) {
    SolMoveRecord& rec = history[i];
    if (rec.kind == kSolRecMove && rec.toPos < 0) {
      rec.toPos = static_cast<int16_t>(m_piles[static_cast<size_t>(rec.toPile)].count - 1);
      rec.value = m_piles[rec.number].count;
      placed = rec.toPos >= 0;
      m_history->RemoveAt(i);
      m_history->Append(rec);
    }
    SolMoveRecord undone;
    UndoRecord(undone);
  }
  while (m_history->Count() > 0) m_history->RemoveAt(m_history->Count() - 1);
  m_cards = cards;
  m_piles = piles;
  m_counters = counters;
  m_moveTable = table;
  m_finished = finished;
  m_score = score;
  return placed;
}

bool SolRuleSet::SaveGame(const WCHAR* gameName, uint32_t gameNumber, uint32_t elapsed) const {
  if (!HasGame()) return true;
  const CeString path = SolRegistryPath(gameName, SolRegKind::GameState, Name().c_str());
  // The key and its three values reach the device in one write: never a
  // key without its game, nor a blob beside the size of another. A value as
  // it is already is not written.
  SolRegBatch batch;
  SolRegKey key;
  if (!key.Create(path.GetString(), nullptr)) return false;
  const std::vector<uint8_t> blob = EncodeGame(gameNumber, elapsed);
  const DWORD size = static_cast<DWORD>(blob.size());
  const uint8_t failed = 0;
  const bool set = key.Set(u"data", kSolRegBinary, blob.data(), size) && key.Set(u"size", kSolRegDword, &size, sizeof size) &&
                   key.Set(u"failed", kSolRegBinary, &failed, 1);
  key.Close();
  return batch.Commit() && set;
}

void SolRuleSet::ForgetGame(const WCHAR* gameName) const {
  const CeString path = SolRegistryPath(gameName, SolRegKind::GameState, Name().c_str());
  SolRegKey key;
  if (key.Open(path.GetString())) {
    key.Close();
    SolRegKey::Delete(path.GetString());
  }
}

bool SolRuleSet::LoadGame(const WCHAR* gameName, uint32_t& gameNumber, SolRefusal* refused, uint32_t* elapsed) {
  ResetGame();
  if (refused) *refused = SolRefusal::None;
  const CeString path = SolRegistryPath(gameName, SolRegKind::GameState, Name().c_str());
  SolRegKey key;
  if (!key.Open(path.GetString())) return false;
  auto discard = [&](SolRefusal why) {
    if (refused) *refused = why;
    key.Close();
    SolRegKey::Delete(path.GetString());
    return false;
  };
  // A key without a game (left by an older build) holds nothing to lose.
  DWORD stored = 0;
  if (!key.Query(u"data", nullptr, nullptr, &stored)) return discard(SolRefusal::None);
  // The crash guard counts the starts that began to read and show this game
  // and never got as far as ConfirmRestored. One such start may have been
  // killed (a pulled battery, a closed session) with nothing wrong in the
  // game, which is tried once more; a game that stopped the program twice in
  // a row is thrown away.
  uint8_t failed = 0;
  DWORD size = 1;
  if (!key.Query(u"failed", nullptr, &failed, &size) || size != 1) failed = 0;
  if (failed >= kGuardTries) return discard(SolRefusal::Stopped);
  // The guard is on disk before the blob is parsed.
  ++failed;
  m_guardHeld = key.Set(u"failed", kSolRegBinary, &failed, 1);
  // The blob's own length counts, not "size": older builds wrote "size"
  // after the blob, so a kill between the two left an older size (or none)
  // beside a whole blob, whose counts are checked against its length.
  if (stored > kBlobMax) return discard(SolRefusal::Unreadable);
  std::vector<uint8_t> blob(stored);
  size = stored;
  if (!key.Query(u"data", nullptr, blob.data(), &size) || size != stored) return discard(SolRefusal::Unreadable);
  if (!DecodeGame(blob.data(), blob.size(), gameNumber, elapsed)) return discard(SolRefusal::Unreadable);
  return true;
}

bool SolRuleSet::ConfirmRestored(const WCHAR* gameName) const {
  SolRegKey key;
  if (!key.Open(SolRegistryPath(gameName, SolRegKind::GameState, Name().c_str()).GetString())) return m_guardHeld;
  const uint8_t failed = 0;
  return key.Set(u"failed", kSolRegBinary, &failed, 1) && m_guardHeld;
}
