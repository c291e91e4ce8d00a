/*
 * Reads, validates and writes the SOLDB rule-set record. A SolFieldWalk wraps either a ByteReader
 * or a ByteWriter, and the same RuleFields, TableFields and RecordFields descriptions drive both
 * directions, so reader and writer share one field order. SolReadRuleData walks the record and
 * then runs Validator, which checks the header, the cross-table indices, the expression bytecode
 * and the deal counts in that order, stopping at the first fault. Expression checks rely on
 * DepthWalk, which parses the structured bytecode once and returns an upper bound of the stack
 * depth. SolWriteRuleData recomputes the header counts from the tables before writing.
 */
#include "sol_rules.h"

#include <algorithm>
#include <map>
#include <type_traits>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "sol_field_walk.h"

namespace {

// One description of each record type drives reading and writing alike.
bool RuleFields(SolFieldWalk& io, SolCardDef& r) {
  // The order of these fields is the byte order of the record, so reordering them changes the
  // format for reading and writing at once.
  return io.Field(r.kind) && io.Field(r.suit) && io.Field(r.rank);
}
bool RuleFields(SolFieldWalk& io, SolPileDef& r) {
  return io.Field(r.kind) && io.Field(r.x) && io.Field(r.y) && io.Field(r.xMode) && io.Field(r.yMode) && io.Field(r.fan) &&
         io.Field(r.baseKind) && io.Field(r.faceUp) && io.Field(r.active) && io.Field(r.dealCount) &&
         io.Field(r.pickExpr) && io.Field(r.dropExpr) && io.Field(r.tapEvent) && io.Field(r.reserved) &&
         io.Field(r.emptyTapEvent) && io.Field(r.dropEvent) && io.Field(r.fixedAccept) && io.Field(r.enabled) &&
         io.Field(r.orderKey) && io.Field(r.fanLimitMode) && io.Field(r.fanLimit) && io.Field(r.marker1) &&
         io.Field(r.marker2);
}
bool RuleFields(SolFieldWalk& io, SolAction& r) {
  return io.Field(r.kind) && io.Field(r.rangeMode) && io.Field(r.pile) && io.Field(r.start) && io.Field(r.count) &&
         io.Field(r.target) && io.Field(r.targetMode) && io.Field(r.selector) && io.Field(r.targetPos) &&
         io.Field(r.value);
}
// Delegates to SolMoveRuleFields, which the header also declares for the saved game, so both keep
// one move-table layout.
bool RuleFields(SolFieldWalk& io, SolMoveRule& r) { return SolMoveRuleFields(io, r); }
bool RuleFields(SolFieldWalk& io, SolDealSwap& r) {
  return io.Field(r.pile) && io.Field(r.card) && io.Field(r.position);
}
bool RuleFields(SolFieldWalk& io, SolDealPlace& r) {
  return io.Field(r.pile) && io.Field(r.position);
}
// Entries of the event-kind table are single bytes.
bool RuleFields(SolFieldWalk& io, uint8_t& r) {
  return io.Field(r);
}
bool RuleFields(SolFieldWalk& io, SolEventAction& r) {
  return io.Field(r.event) && io.Field(r.action);
}
bool RuleFields(SolFieldWalk& io, SolCondition& r) {
  return io.Field(r.expr) && io.Field(r.pileA) && io.Field(r.pileB);
}
bool RuleFields(SolFieldWalk& io, SolEventCondition& r) {
  return io.Field(r.event) && io.Field(r.condition);
}
bool RuleFields(SolFieldWalk& io, SolCounterDef& r) {
  return io.Field(r.initial) && io.Field(r.followUp);
}
bool RuleFields(SolFieldWalk& io, SolEventLimit& r) {
  return io.Field(r.event) && io.Field(r.counter);
}

// A code of the expression table: its 16-bit length, then its bytes.
bool RuleFields(SolFieldWalk& io, SolBytes& code) {
  // Reading, this initial value is overwritten by the stored length, which then sizes the byte
  // read; writing, it is the code's own size.
  uint16_t n = static_cast<uint16_t>(code.size());
  return io.Field(n) && io.Bytes(code, n);
}

// A table of `count` records. Reading, every record takes at least its
// first field's bytes: a count past the bytes left fails before it sizes
// the table.
template <class T>
bool TableFields(SolFieldWalk& io, uint16_t count, std::vector<T>& table) {
  if (io.Reading()) {
    // Expression codes need at least their 2-byte length, other records at least 1 byte; for
    // example, a count of 300 codes with 500 bytes left fails here without allocating.
    const size_t least = std::is_same_v<T, SolBytes> ? 2 : 1;
    if (least * count > io.Remaining()) return false;
    // Only reading sizes the table from the count; writing walks the table's own size, so the
    // header word must already match it, which SolWriteRuleData arranges.
    table.assign(count, T{});
  }
  for (T& item : table) {
    if (!RuleFields(io, item)) return false;
  }
  return true;
}

// The tables in record order, with the header word that counts each one.
template <class Visit>
bool ForEachTable(SolRuleData& d, Visit&& visit) {
  // Each number is the header word that counts the table; 6 and 7 are kSolCardCount and
  // kSolPileCount.
  return visit(d.cards, 6) && visit(d.piles, 7) && visit(d.actions, 8) && visit(d.moveTable, 9) &&
         visit(d.swaps, 10) && visit(d.flips, 11) && visit(d.locks, 12) && visit(d.marks, 13) &&
         visit(d.eventKinds, 14) && visit(d.eventActions, 15) && visit(d.expressions, 16) &&
         visit(d.conditions, 17) && visit(d.eventConditions, 18) && visit(d.counters, 19) &&
         visit(d.limits, 20);
}

// The whole record in its order, the header's counts sizing the tables;
// false with the part that ran past the end.
bool RecordFields(SolFieldWalk& io, SolRuleData& d, std::string& error) {
  const auto fail = [&](const char* part) {
    error = part;
    return false;
  };
  // All 21 header words come first, because word 5 and words 6 to 20 size everything that follows.
  if (!io.Fields(d.header)) return fail("record shorter than its header");
  if (!io.Text(d.name, kSolNameMax)) return fail("name not terminated within 32 bytes");
  // Header word 5 gives the parameter byte count; the writer sets it from params.size().
  if (!io.Bytes(d.params, d.header[kSolParamCount])) return fail("parameter bytes past the end");
  // The rules text is bounded only by the bytes left, so its terminator must come before the
  // tables.
  if (!io.Text(d.rulesText, io.Remaining())) return fail("rules text not terminated");
  if (!ForEachTable(d, [&](auto& table, int word) { return TableFields(io, d.header[word], table); })) {
    return fail("tables run past the end of the record");
  }
  return true;
}

// Builds messages such as "pile 3: event out of range".
std::string Describe(const char* what, size_t index, const char* fault) {
  return std::string(what) + " " + std::to_string(index) + ": " + fault;
}

// Index checks of every table against the tables it refers to.
class Validator {
 public:
  Validator(const SolRuleData& d, std::string& error) : m_d(d), m_error(error) {}

  bool Run() {
    // Header runs first so later checks can rely on non-empty card and pile tables; the first
    // failing check ends the run, so the error names only that fault.
    return Header() && Piles() && Actions() && DealTables() && Events() && Expressions() && Deal();
  }

 private:
  bool Fail(std::string text) {
    m_error = std::move(text);
    return false;
  }
  size_t Cards() const { return m_d.cards.size(); }
  size_t PileCount() const { return m_d.piles.size(); }
  // kSolAnyPile fails here; only PileOrAny accepts it.
  bool Pile(uint16_t p) const { return p < PileCount(); }
  bool PileOrAny(uint16_t p) const { return p == kSolAnyPile || Pile(p); }
  bool Event(uint16_t e) const { return e < m_d.eventKinds.size(); }
  bool Expr(uint16_t x) const { return x < m_d.expressions.size(); }
  // An event field where 0 means "none" even when the set has no events.
  bool EventOrNone(uint16_t e) const { return e == 0 || Event(e); }

  bool Header() {
    // The upper limit is kSolNameMax, 31 characters.
    if (m_d.name.empty() || m_d.name.size() > kSolNameMax) return Fail("the name must have 1 to 31 characters");
    if (m_d.cards.empty() || m_d.piles.empty()) return Fail("a set needs cards and piles");
    for (size_t i = 0; i < m_d.cards.size(); ++i) {
      const SolCardDef& c = m_d.cards[i];
      // Suits must be 1 to 4 and ranks 1 to 13: suit 0 or rank 14 is rejected. The card kind is
      // left to Deal.
      if (c.suit < 1 || c.suit > 4 || c.rank < 1 || c.rank > 13) return Fail(Describe("card", i, "suit or rank out of range"));
    }
    return true;
  }

  bool Piles() {
    for (size_t i = 0; i < PileCount(); ++i) {
      const SolPileDef& p = m_d.piles[i];
      // Every pile needs valid pick and drop expressions, so a set with piles cannot have an empty
      // expression table.
      if (!Expr(p.pickExpr) || !Expr(p.dropExpr)) return Fail(Describe("pile", i, "pick or drop expression out of range"));
      if (!EventOrNone(p.tapEvent) || !EventOrNone(p.emptyTapEvent) || !EventOrNone(p.dropEvent)) {
        return Fail(Describe("pile", i, "event out of range"));
      }
    }
    return true;
  }

  bool Actions() {
    for (size_t i = 0; i < m_d.actions.size(); ++i) {
      const SolAction& a = m_d.actions[i];
      // Each kind checks only the indices it uses; a win action has none, and any kind outside 0
      // to 6 fails.
      switch (a.kind) {
        case kSolActMove:
          if (!Pile(a.pile) || !Pile(a.target)) return Fail(Describe("action", i, "pile out of range"));
          break;
        case kSolActPileField:
          if (!Pile(a.pile)) return Fail(Describe("action", i, "pile out of range"));
          // The value is an expression index only for the drop and pick expression selectors;
          // other selectors' values are not checked.
          if ((a.selector == kSolFieldDropExpr || a.selector == kSolFieldPickExpr) && !Expr(a.value)) {
            return Fail(Describe("action", i, "expression out of range"));
          }
          break;
        case kSolActCardFlag:
          if (!Pile(a.pile)) return Fail(Describe("action", i, "pile out of range"));
          break;
        case kSolActForbid:
        case kSolActAllow:
          // Forbid and allow accept kSolAnyPile on either side, as the move table does.
          if (!PileOrAny(a.pile) || !PileOrAny(a.target)) return Fail(Describe("action", i, "pile out of range"));
          break;
        case kSolActWin:
          break;
        case kSolActResetCounter:
          // For a counter reset, the pile field holds the counter index.
          if (a.pile >= m_d.counters.size()) return Fail(Describe("action", i, "counter out of range"));
          break;
        default:
          return Fail(Describe("action", i, "unknown kind"));
      }
    }
    return true;
  }

  bool DealTables() {
    for (const SolMoveRule& m : m_d.moveTable) {
      if (!PileOrAny(m.from) || !PileOrAny(m.to)) return Fail("move table: pile out of range");
    }
    for (const SolDealSwap& s : m_d.swaps) {
      // The swap's card must be a card index; its position is not checked.
      if (!Pile(s.pile) || s.card >= Cards()) return Fail("deal swap: pile or card out of range");
    }
    // Flips, locks and marks share the SolDealPlace layout, so one loop checks all three tables.
    for (const auto* table : {&m_d.flips, &m_d.locks, &m_d.marks}) {
      for (const SolDealPlace& p : *table) {
        if (!Pile(p.pile)) return Fail("deal flip, lock or mark: pile out of range");
      }
    }
    return true;
  }

  bool Events() {
    for (size_t i = 0; i < m_d.eventKinds.size(); ++i) {
      // Only kinds 0 to 3, automatic through opening, are known.
      if (m_d.eventKinds[i] > kSolEventOpening) return Fail(Describe("event", i, "unknown kind"));
    }
    for (const SolEventAction& l : m_d.eventActions) {
      if (!Event(l.event) || l.action >= m_d.actions.size()) return Fail("event action: index out of range");
    }
    for (size_t i = 0; i < m_d.conditions.size(); ++i) {
      const SolCondition& c = m_d.conditions[i];
      // pileA must be a real pile, while pileB may be kSolAnyPile.
      if (!Expr(c.expr) || !Pile(c.pileA) || !PileOrAny(c.pileB)) {
        return Fail(Describe("condition", i, "index out of range"));
      }
    }
    for (const SolEventCondition& l : m_d.eventConditions) {
      if (!Event(l.event) || l.condition >= m_d.conditions.size()) return Fail("event condition: index out of range");
    }
    for (const SolCounterDef& c : m_d.counters) {
      if (!EventOrNone(c.followUp)) return Fail("counter: follow-up event out of range");
    }
    for (const SolEventLimit& l : m_d.limits) {
      if (!Event(l.event) || l.counter >= m_d.counters.size()) return Fail("event limit: index out of range");
    }
    return true;
  }

  bool Expressions() {
    for (size_t i = 0; i < m_d.expressions.size(); ++i) {
      const SolBytes& code = m_d.expressions[i];
      std::string why;
      if (!SolCheckExpression(code.data(), code.size(), why)) return Fail(Describe("expression", i, why.c_str()));
      // SolCheckExpression already bounded the depth with no card entries; this pass repeats it
      // with the real card count. With 52 cards, each loop counts 53 passes.
      if (SolExpressionDepthBound(code.data(), code.size(), static_cast<int>(Cards())) > kSolStackMax) {
        return Fail(Describe("expression", i, "stack depth not bounded by 500"));
      }
    }
    return true;
  }

  // The deal counts add up to the card count, with enough cards of each kind.
  bool Deal() {
    std::map<int, long> need;
    std::map<int, long> have;
    long total = 0;
    for (const SolPileDef& p : m_d.piles) {
      // Pile kinds are matched against card kinds: two kind-1 piles dealing 10 and 14 cards need
      // 24 kind-1 cards, and the total over all piles must equal the card count, for example 52.
      need[p.kind] += p.dealCount;
      total += p.dealCount;
    }
    for (const SolCardDef& c : m_d.cards) ++have[c.kind];
    if (total != static_cast<long>(Cards())) return Fail("deal counts do not add up to the card count");
    for (const auto& [kind, n] : need) {
      // have[kind] yields 0 for a kind with no cards, so any positive need of that kind fails.
      if (n > have[kind]) return Fail("not enough cards of kind " + std::to_string(kind) + " for the deal");
    }
    return true;
  }

  const SolRuleData& m_d;
  std::string& m_error;
};

// Stack-depth bound over the structured code: an upper bound of the depth
// reached, with every loop that grows the stack run once per card-list entry
// (plus the terminator).
class DepthWalk {
 public:
  DepthWalk(const uint8_t* code, size_t size, int maxCards) : m_code(code), m_size(size), m_iterations(maxCards + 1) {}

  int Run() {
    int peak = 0;
    int depth = 0;
    // Block returns true only after leaving its loop; a PUSH whose operand bytes run past the end
    // leaves m_pos beyond m_size, and the equality test catches it.
    if (!Block(depth, peak, 0, false) || m_pos != m_size) return -1;
    return peak;
  }

 private:
  // Net stack change per opcode as counted for the bound; RESTORE counts as a full save slot less
  // one, 199 values. Opcodes not listed count 0.
  static int Effect(uint8_t op) {
    switch (op) {
      case kOpPush:
      case kOpSuit:
      case kOpRank:
      case kOpDup:
        return 1;
      case kOpAdd:
      case kOpSub:
      case kOpMul:
      case kOpDiv:
      case kOpDrop:
      case kOpIf:
      case kOpSavePair:
      case kOpSaveRun:
        return -1;
      case kOpRestore:
        return kSolSlotMax - 1;
      default:
        return 0;
    }
  }

  // Walks until the end or a closing opcode of the enclosing construct; the
  // closing opcode is left for the caller. `depth` is the bound on entry and
  // on exit, `peak` the highest bound seen.
  bool Block(int& depth, int& peak, int loops, bool inIf) {
    while (m_pos < m_size) {
      const uint8_t op = m_code[m_pos];
      // A closing opcode is not consumed; it is accepted only where it can close something, and
      // the caller then checks which closer it is.
      if (op == kOpEndIf || op == kOpElse) return inIf;
      if (op == kOpLoopEnd) return loops > 0;
      // BREAK outside any loop makes the code malformed.
      if (op == kOpBreak && loops == 0) return false;
      // PUSH spans 3 bytes (opcode, value, closing byte), so its operands are never read as
      // opcodes.
      m_pos += op == kOpPush ? 3 : 1;
      if (op == kOpIf) {
        if (!IfBlock(depth, peak, loops)) return false;
      } else if (op == kOpLoop) {
        if (!LoopBlock(depth, peak, loops)) return false;
      } else {
        // The depth is floored at 0, so a pop with nothing counted cannot lower the bound below
        // empty.
        depth = std::max(0, depth + Effect(op));
        peak = std::max(peak, depth);
      }
    }
    return true;
  }

  bool IfBlock(int& depth, int& peak, int loops) {
    // IF pops its condition before either branch runs.
    depth = std::max(0, depth - 1);
    int thenDepth = depth;
    // The then-branch stops at ELSE or ENDIF; running out of bytes instead fails.
    if (!Block(thenDepth, peak, loops, true) || m_pos >= m_size) return false;
    int elseDepth = depth;
    if (m_code[m_pos] == kOpElse) {
      ++m_pos;
      if (!Block(elseDepth, peak, loops, true) || m_pos >= m_size) return false;
    }
    if (m_code[m_pos] != kOpEndIf) return false;
    ++m_pos;
    // The larger branch result wins: if the then-branch goes from 3 to 5 and there is no ELSE (so
    // 3), the bound is 5.
    depth = std::max(thenDepth, elseDepth);
    return true;
  }

  bool LoopBlock(int& depth, int& peak, int loops) {
    int bodyDepth = depth;
    int bodyPeak = depth;
    if (!Block(bodyDepth, bodyPeak, loops + 1, false) || m_pos >= m_size || m_code[m_pos] != kOpLoopEnd) return false;
    ++m_pos;
    // growth is the net rise per pass: a body going from 4 to 6 with a peak of 7 and 53 passes
    // gives 7 + 2 × 53 = 113.
    const long growth = std::max(0, bodyDepth - depth);
    const long loopPeak = bodyPeak + growth * m_iterations;
    // The cap of 2^20 keeps the int cast in range and still lies far above kSolStackMax, so such
    // code fails validation.
    const int bounded = static_cast<int>(std::min<long>(loopPeak, 1 << 20));
    peak = std::max(peak, bounded);
    depth = bounded;  // a BREAK may leave from the highest point
    return true;
  }

  const uint8_t* m_code;
  size_t m_size;
  int m_iterations;
  size_t m_pos = 0;
};

}  // namespace

bool SolCheckExpression(const uint8_t* code, size_t size, std::string& error) {
  for (size_t p = 0; p < size;) {
    const uint8_t op = code[p];
    // Opcode 0 and anything above kOpLast fail wherever they appear outside PUSH operands.
    if (op == kOpEnd || op > kOpLast) {
      error = "opcode " + std::to_string(op) + " at byte " + std::to_string(p);
      return false;
    }
    if (op == kOpPush) {
      // PUSH needs a value byte and a closing byte equal to kOpPush; p + 2 >= size means the
      // closing byte is missing.
      if (p + 2 >= size || code[p + 2] != kOpPush) {
        error = "incomplete PUSH at byte " + std::to_string(p);
        return false;
      }
      p += 3;
    } else {
      ++p;
    }
  }
  // With maxCards 0 only the structure matters here; -1 marks malformed code.
  if (SolExpressionDepthBound(code, size, 0) < 0) {
    error = "unbalanced IF/ELSE/ENDIF or LOOP/LOOP-END, or BREAK outside a loop";
    return false;
  }
  return true;
}

int SolExpressionDepthBound(const uint8_t* code, size_t size, int maxCards) {
  return DepthWalk(code, size, maxCards).Run();
}

bool SolMoveRuleFields(SolFieldWalk& io, SolMoveRule& rule) { return io.Field(rule.from) && io.Field(rule.to); }

bool SolValidateRuleData(const SolRuleData& data, std::string& error) {
  return Validator(data, error).Run();
}

bool SolReadRuleData(const uint8_t* bytes, size_t size, SolRuleData& out, std::string& error, size_t* consumed) {
  // The output is reset first, so fields of an earlier record never survive a read.
  out = SolRuleData{};
  if (!bytes) {
    error = "no rule-set data";
    return false;
  }
  base::ByteReader r(bytes, size);
  SolFieldWalk io(r);
  if (!RecordFields(io, out, error)) return false;
  // consumed is set after the walk but before validation, so it is filled even when validation
  // then fails.
  if (consumed) *consumed = r.position();
  return SolValidateRuleData(out, error);
}

SolBytes SolWriteRuleData(const SolRuleData& data) {
  // Works on a copy so the caller's header words stay untouched while the counts are rewritten.
  SolRuleData d = data;
  d.header[kSolParamCount] = static_cast<uint16_t>(d.params.size());
  // The visitor always returns true, so every table's header word is set.
  ForEachTable(d, [&](auto& table, int word) {
    d.header[word] = static_cast<uint16_t>(table.size());
    return true;
  });
  base::ByteWriter w;
  SolFieldWalk io(w);
  std::string unused;
  // Writing has no end to run past, so the error text and the result are not used.
  RecordFields(io, d, unused);
  return w.take();
}
