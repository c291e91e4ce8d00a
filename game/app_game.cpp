/*
 * Builds and runs one deal of the chosen game type and judges the table after every change. A new
 * game empties the table, rebuilds the rules if a setting asks for it, and creates the cards. It
 * then shuffles them by the deal number, numbers them in deal order and lays out the piles,
 * dealing each pile from a stock that first holds every card. The piles of each kind sit side by
 * side in piles_, and firstIndex_ records where each kind starts. Animated moves register their
 * cards in animating_, and tick() advances them. When the last card lands, or at once without
 * animation, settle() makes the automatic moves until none is left and then reports a win, a game
 * with no moves, or the count of open moves.
 */
#include "app_game.h"

#include <algorithm>

#include "app_card.h"
#include "app_end_game_anim.h"
#include "app_field_walk.h"
#include "app_foundation_pile.h"
#include "app_hints.h"
#include "app_in_hand_pile.h"
#include "app_object_timer.h"
#include "app_random.h"
#include "app_reserve_pile.h"
#include "app_sounds.h"
#include "app_stock_pile.h"
#include "app_tableau_pile.h"
#include "qz_types.h"

namespace {

// resetAutoMoveTime places the animation clock this far behind now. kGameDealStep and
// kGameDealDuration are the step and duration passed to moveCard for a dealt first card.
constexpr uint32_t kAutoMoveLead = 25;
constexpr uint32_t kGameDealStep = 25;
constexpr uint8_t kGameDealDuration = 100;

// Slots of the first-index bytes, in the saved game's order.
int kindSlot(AppPileKind kind) {
  // Any kind outside these six gives -1, and firstIndex() then answers 0 instead of reading
  // outside firstIndex_.
  switch (kind) {
    case kPileStock: return 0;
    case kPileWaste: return 1;
    case kPileFoundation: return 2;
    case kPileTableau: return 3;
    case kPileReserve: return 4;
    case kPileCell: return 5;
    default: return -1;
  }
}

}  // namespace

// The clock is created only in init(), so the methods here check clock_ before using it. The other
// parts exist from construction on.
CAppGame::CAppGame(CQZFObject* owner, CAppGameServices* services) : CQZFObject(owner), services_(services) {
  setKind(kKind, this);
  setName("game");
  sounds_ = std::make_unique<CAppSounds>(this, services);
  definition_ = std::make_unique<CAppGameDefinition>(this);
  state_ = std::make_unique<CAppGameState>(this);
  inHand_ = std::make_unique<CAppInHandPile>(this);
  hints_ = std::make_unique<CAppHints>(this);
}

CAppGame::~CAppGame() = default;

int16_t CAppGame::report(const char* source, int line, int16_t code) {
  // The code goes back to the caller unchanged, so a failing call can read "return report(...)".
  services_->reportError(source, line, code);
  return code;
}

int16_t CAppGame::report(const char* source, int firstLine, const CAppFieldWalk& walk) {
  return walk.ok() ? 0 : report(source, firstLine + walk.done(), walk.status());
}

int16_t CAppGame::init(int32_t type) {
  // Types run from 1 to kGameTypeCount, because type_ - 1 indexes the per-type settings arrays
  // (deal numbers, instructions shown).
  if (type < 1 || type > kGameTypeCount) return report("app_game", 118, QZ_ERR_BAD_STATE);
  type_ = type;
  definition_ = std::make_unique<CAppGameDefinition>(this);
  definition_->setup(type_, false, *services_);
  clock_ = std::make_unique<CObjectTimer>(this, services_);
  clock_->setElapsed(0);
  hints_->attach(definition_->largeCards == 0);
  newGame(false);
  return 0;
}

CAppCardPile* CAppGame::pile(int index) const {
  // Any index outside piles_ gives null, including every index before a deal when piles_ is empty.
  return index >= 0 && index < pileCount() ? piles_[static_cast<size_t>(index)].get() : nullptr;
}

CAppCard* CAppGame::card(int id) const {
  return id >= 0 && id < cardCount() ? cards_[static_cast<size_t>(id)] : nullptr;
}

int CAppGame::firstIndex(AppPileKind kind) const {
  const int slot = kindSlot(kind);
  return slot < 0 ? 0 : firstIndex_[static_cast<size_t>(slot)];
}

int CAppGame::kindCount(AppPileKind kind) const {
  switch (kind) {
    // The stock and waste counts come straight from the definition's flags. The other kinds count
    // their specs.
    case kPileStock: return definition_->hasStock;
    case kPileWaste: return definition_->hasWaste;
    case kPileFoundation: return definition_->foundationCount();
    case kPileTableau: return definition_->tableauCount();
    case kPileReserve: return definition_->reserveCount();
    case kPileCell: return definition_->cellCount();
    default: return 0;
  }
}

CAppCardPile* CAppGame::pileOf(AppPileKind kind, int i) const {
  // A kind the game lacks has count 0, so every i returns null here. The kind check below also
  // rejects a pile whose position does not match the kind's slot.
  if (i < 0 || i >= kindCount(kind)) return nullptr;
  CAppCardPile* p = pile(firstIndex(kind) + i);
  return p && p->kind() == kind ? p : nullptr;
}

uint32_t CAppGame::resetAutoMoveTime(bool force) {
  const uint32_t now = services_->now();
  // The signed difference survives the wrap of the millisecond counter. Unless forced, the stamp
  // only moves forward. With now 1000 and the stamp at 900, the stamp becomes 975. With the stamp
  // at 990 (pushed ahead by advanceAnimationClock) it stays, so queued cards keep their later
  // starts.
  if (force || static_cast<int32_t>(now - kAutoMoveLead - autoMoveStamp_) > 0) autoMoveStamp_ = now - kAutoMoveLead;
  return now;
}

uint32_t CAppGame::advanceAnimationClock(uint32_t step) {
  // Each delayed card starts one step after the last. From a stamp of 975, a step of 25 gives
  // 1000, and the next step gives 1025.
  autoMoveStamp_ += step;
  return autoMoveStamp_;
}

void CAppGame::addAnimatingCard(CAppCard* card) {
  // Only a card that moves joins, and only once: a second entry would step
  // it twice a frame, and a resting one would hold the table unjudged.
  if (!card || !card->isMoving() || std::find(animating_.begin(), animating_.end(), card) != animating_.end()) return;
  // The list is capped at kMaxCards entries, so a card past the cap is not stepped by tick().
  if (animating_.size() >= kMaxCards) return;
  animating_.push_back(card);
}

void CAppGame::finishAnimations() {
  // Cards that landed early (a save ends their flights) leave the table to be
  // judged as their landing would: the next frame settles it.
  if (!animating_.empty()) settleRequested_ = 1;
  // Every card is put down where its slide ends, and only then is the list emptied.
  for (CAppCard* card : animating_) card->finishSlide();
  animating_.clear();
}

bool CAppGame::landCards() {
  // With nothing in flight the input goes ahead at once and no settle is forced.
  if (animating_.empty()) return true;
  finishAnimations();
  settle();
  // A win or a game without moves found by this settle stops the input, unless the player chose to
  // keep playing.
  return !endAnimation_ && (!finished_ || keepPlaying_);
}

void CAppGame::showHint() {
  // Hints are searched only on a table with no cards in flight.
  if (landCards()) hints_->showNext();
}

void CAppGame::returnCarriedCards() {
  inHand_->returnCards();
  carriedByTap_ = 0;
}

// Undo is always marked as unused. Help is marked as unused only while neither marking option is
// on.
void CAppGame::setStartFlags() {
  AppGameSettings& s = settings();
  s.noUndo = 1;
  s.noHelp = (option(kOptionMarkAll) || option(kOptionMarkUseful)) ? 0 : 1;
}

void CAppGame::rebuildDefinition() {
  const uint8_t large = definition_->largeCards;
  definition_ = std::make_unique<CAppGameDefinition>(this);
  definition_->setup(type_, false, *services_);
  // The flag stays set when the card size changed, so the next new game rebuilds the definition
  // again.
  if (definition_->largeCards == large) settings().rebuildFlag = 0;
}

void CAppGame::destroyTable() {
  // Every list of raw card and pile pointers is emptied before piles_ and cardStore_ free the
  // objects they point at.
  endAnim_.reset();
  animating_.clear();
  movable_.clear();
  useful_.clear();
  dropTargets_.clear();
  piles_.clear();
  inHand_ = std::make_unique<CAppInHandPile>(this);
  state_ = std::make_unique<CAppGameState>(this);
  cards_.clear();
  cardStore_.clear();
}

void CAppGame::newGame(bool resetStartFlags) {
  // Sound and background change before anything is torn down. The rest of the sequence must keep
  // its order: destroy, rules, cards, shuffle, ids, deal.
  services_->playSound(4007, 8, 0, 48, 30);
  services_->chooseBackground();
  keepPlaying_ = 0;
  if (resetStartFlags) setStartFlags();
  destroyTable();
  resetAutoMoveTime(true);
  if (settings().rebuildFlag) rebuildDefinition();
  // The deal number is read per type (type_ - 1) and then handed to shuffle().
  dealNumber_ = settings().dealNumber[type_ - 1];
  endAnimation_ = 0;
  finished_ = 0;
  // Fresh hints, so the hint count recorded at a win starts again at zero.
  hints_ = std::make_unique<CAppHints>(this);
  hints_->attach(definition_->largeCards == 0);
  if (clock_) clock_->setElapsed(0);
  createCards();
  shuffle();
  numberCards();
  layOutAndDeal();
}

void CAppGame::createCards() {
  static constexpr int32_t kFourSuits[4] = {1, 2, 0, 3};
  static constexpr int32_t kTwoSuits[4] = {1, 2, 1, 2};
  // With one suit every card gets suit 1. With two suits the four copies of a rank take suits 1,
  // 2, 1, 2. Otherwise they take 1, 2, 0, 3. Each deck adds 13 × 4 = 52 cards, and three decks
  // give 156, which is kMaxCards.
  const int32_t* suits = definition_->suitCount == 1 ? nullptr : definition_->suitCount == 2 ? kTwoSuits : kFourSuits;
  const bool large = definition_->largeCards != 0;
  for (int deck = 0; deck < definition_->deckCount; ++deck) {
    for (uint8_t rank = 1; rank <= 13; ++rank) {
      for (int k = 0; k < 4; ++k) {
        auto card = std::make_unique<CAppCard>(this);
        card->setup(suits ? suits[k] : 1, rank, large);
        // cards_ holds the order that shuffle() and the ids use, and cardStore_ owns the objects.
        cards_.push_back(card.get());
        cardStore_.push_back(std::move(card));
      }
    }
  }
}

void CAppGame::shuffle() { shuffleDeal<CAppCard*>(dealNumber_, cards_); }

void CAppGame::numberCards() {
  // A card's id is its place after the shuffle, so card(id) finds it by index.
  for (size_t i = 0; i < cards_.size(); ++i) cards_[i]->setId(static_cast<uint8_t>(i));
}

void CAppGame::placePiles(CAppStockPile& stock) {
  const CAppGameDefinition& d = *definition_;
  const bool large = d.largeCards != 0;
  // adopt gives each pile its position in piles_ as its index and returns the stored pile, so the
  // caller can still deal into it after ownership has moved.
  const auto adopt = [&](std::unique_ptr<CAppCardPile> p, int32_t x, int32_t y) -> CAppCardPile& {
    p->setIndex(static_cast<uint8_t>(piles_.size()));
    p->place(x, y, large);
    piles_.push_back(std::move(p));
    return *piles_.back();
  };
  if (d.hasWaste) {
    firstIndex_[kindSlot(kPileWaste)] = static_cast<uint8_t>(piles_.size());
    auto waste = std::make_unique<CAppWastePile>(this);
    waste->setRules(d.waste);
    adopt(std::move(waste), d.waste.x, d.waste.y);
  }
  // Each kind's start is recorded before its first pile is added. With a waste, 4 foundations and
  // 7 tableaux, the waste is pile 0, the foundations are 1–4, the tableaux 5–11, and a stock would
  // become 12.
  firstIndex_[kindSlot(kPileFoundation)] = static_cast<uint8_t>(piles_.size());
  for (const FoundationSpec& spec : d.foundations) {
    auto f = std::make_unique<CAppFoundationPile>(this);
    f->setRules(spec);
    auto& pile = static_cast<CAppFoundationPile&>(adopt(std::move(f), spec.x, spec.y));
    pile.takeSeedCard(stock);
  }
  firstIndex_[kindSlot(kPileTableau)] = static_cast<uint8_t>(piles_.size());
  for (const TableauSpec& spec : d.tableaux) {
    auto t = std::make_unique<CAppTableauPile>(this);
    t->setRules(spec);
    auto& pile = static_cast<CAppTableauPile&>(adopt(std::move(t), spec.x, spec.y));
    pile.deal(spec.dealCount, stock);
  }
  firstIndex_[kindSlot(kPileReserve)] = static_cast<uint8_t>(piles_.size());
  for (const ReserveSpec& spec : d.reserves) {
    auto r = std::make_unique<CAppReservePile>(this);
    r->setRules(spec);
    auto& pile = static_cast<CAppReservePile&>(adopt(std::move(r), spec.x, spec.y));
    pile.deal(stock);
  }
  firstIndex_[kindSlot(kPileCell)] = static_cast<uint8_t>(piles_.size());
  // Cells get only a place: no rules and no cards are dealt to them.
  for (const CellSpec& spec : d.cells) adopt(std::make_unique<CAppCellPile>(this), spec.x, spec.y);
}

void CAppGame::layOutAndDeal() {
  busy_ = 1;
  // Kinds the game lacks keep a start of 0.
  firstIndex_.fill(0);
  lastDropped_ = nullptr;
  freshDeal_ = 1;
  const CAppGameDefinition& d = *definition_;
  auto stock = std::make_unique<CAppStockPile>(this);
  stock->place(d.stock.x, d.stock.y, d.largeCards != 0);
  stock->setRules(d.stock);
  // The stock holds every card before placePiles, because each other pile is dealt from it.
  stock->fill(cards_);
  placePiles(*stock);
  // The stock is added last, and only when the rules have one. Otherwise the stock object is
  // dropped when this method returns.
  if (d.hasStock) {
    firstIndex_[kindSlot(kPileStock)] = static_cast<uint8_t>(piles_.size());
    stock->setIndex(static_cast<uint8_t>(piles_.size()));
    piles_.push_back(std::move(stock));
  }
  inHand_ = std::make_unique<CAppInHandPile>(this);
  inHand_->setStyle(d.largeCards != 0);
  state_ = std::make_unique<CAppGameState>(this);
  // The focus starts on the grid's top-left pile, or on pile 0 when that cell names no pile.
  focusPile_ = d.cursorGrid[0][0] == CAppGameDefinition::kNoPile ? 0 : d.cursorGrid[0][0];
  locateFocusInGrid();
  if (CAppCardPile* s = firstPile(kPileStock)) dealSpecialFirstCard(*s);
  finishDeal();
}

void CAppGame::dealSpecialFirstCard(CAppCardPile& stock) {
  // Only Golf and Canfield, and Four Corners with its setting, deal the special first card.
  const bool firstCard = type_ == kGameGolf || type_ == kGameCanfield ||
                         (type_ == kGameFourCorners && settings().fourCornersFirstCardBase);
  CAppCardPile* first = firstPile(kPileFoundation);
  if (!firstCard || !first || stock.empty()) return;
  CAppCard* card = stock.removeTopCard();
  // Every foundation takes the rank of the stock's top card as its base. A 7 on top makes all of
  // them build from 7.
  for (int i = 0; i < kindCount(kPileFoundation); ++i) {
    auto* f = static_cast<CAppFoundationPile*>(pileOf(kPileFoundation, i));
    FoundationSpec spec = f->rules();
    spec.baseRank = card->rank();
    f->setRules(spec);
  }
  moveCard(card, *first, option(kOptionAnimate) != 0, kGameDealStep, kGameDealDuration);
  card->turnFaceUp();
}

void CAppGame::finishDeal() {
  // In keyboard mode the focused pile shows its selection from the start.
  if (CAppCardPile* p = focusedPile(); p && keyboardMode_) p->setSelected(focusSelected_ != 0);
  // Animated, the deal settles in tick() once the flights land, and the start forms wait for that.
  // Unanimated, it settles here.
  if (option(kOptionAnimate)) {
    dealPending_ = 1;
    startFormsDue_ = 1;
  } else {
    settleRequested_ = 1;
    settle();
  }
  services_->resetIdleCounter();
  busy_ = 0;
}

void CAppGame::replayDeal() {
  busy_ = 1;
  keepPlaying_ = 0;
  services_->playSound(4030, 8, 0, 256, 30);
  setStartFlags();
  // The labels are set on the foundations of the deal being replaced, before piles_ is cleared
  // below.
  if (type_ == kGameCanfield || type_ == kGameFourCorners) {
    for (int i = 0; i < kindCount(kPileFoundation); ++i) {
      static_cast<CAppFoundationPile*>(pileOf(kPileFoundation, i))->setLabelShown(true);
    }
  }
  // The same cards in the same order, on a table built afresh from the rules.
  const int32_t large = definition_->largeCards;
  std::vector<CAppCard*> order = cards_;
  // Each card is reset with the card size of the current rules, before any rebuild. The order of
  // cards_ and the ids stay as dealt, with no reshuffle.
  for (CAppCard* c : order) c->setup(c->suit(), c->rank(), large != 0);
  endAnim_.reset();
  animating_.clear();
  movable_.clear();
  useful_.clear();
  dropTargets_.clear();
  piles_.clear();
  resetAutoMoveTime(true);
  if (settings().rebuildFlag) {
    definition_ = std::make_unique<CAppGameDefinition>(this);
    definition_->setup(type_, false, *services_);
    settings().rebuildFlag = 0;
  }
  endAnimation_ = 0;
  finished_ = 0;
  if (clock_) clock_->setElapsed(0);
  layOutAndDeal();
  // The history is cleared after the new layout, so the replay starts with nothing to undo.
  state_->clear();
}

void CAppGame::settle() {
  // Nothing is judged while cards are carried, and settleRequested_ stays set until a settle runs.
  if (!settleRequested_ || inHand_->count() > 0) return;
  resetAutoMoveTime(true);
  clearPlayableMarks();
  markDropTargets(false);
  dropTargets_.clear();
  autoMoving_ = 1;
  // The short-circuit runs an automatic move only in a pass that turned no top card. The loop ends
  // when a pass does neither.
  while (autoTurnTableauTops() || autoMoveStep()) {
  }
  // Moves made while a fresh deal settles are cleared from the history. freshDeal_ is cleared only
  // once a settle gets past the deferred case.
  if (freshDeal_) state_->clear();
  // While cards fly or are carried, the judgement waits for a later settle.
  if (!animating_.empty() || inHand_->count() > 0) {
    evaluationDeferred_ = 1;
  } else {
    evaluationDeferred_ = 0;
    if (isWon()) {
      if (!endAnimation_) onWon();
    } else {
      movesFound_ = findMoves();
      // The no-moves report comes once: finished_ or keepPlaying_ blocks it.
      if (movesFound_ == 0 && !keepPlaying_ && !finished_) onNoMoves();
    }
    freshDeal_ = 0;
  }
  autoMoving_ = 0;
  showPlayableMarks(true);
  settleRequested_ = 0;
  reselectFocus();
}

bool CAppGame::allFoundationsFull() const {
  for (int i = 0; i < kindCount(kPileFoundation); ++i) {
    if (!static_cast<CAppFoundationPile*>(pileOf(kPileFoundation, i))->isFull()) return false;
  }
  return true;
}

bool CAppGame::isWon() const {
  if (inHand_->count() > 0) return false;
  // Pyramid wins by a full first foundation when that setting is on, and otherwise by empty
  // reserves.
  if (type_ == kGamePyramid) {
    if (settings().pyramidWinByFoundation) {
      const auto* f = static_cast<CAppFoundationPile*>(firstPile(kPileFoundation));
      return f && f->count() >= f->rules().capacity;
    }
    for (int i = 0; i < kindCount(kPileReserve); ++i) {
      if (!pileOf(kPileReserve, i)->empty()) return false;
    }
    return true;
  }
  if (type_ == kGameGolf) {
    for (int i = 0; i < kindCount(kPileTableau); ++i) {
      if (!pileOf(kPileTableau, i)->empty()) return false;
    }
    return true;
  }
  // Any game with foundations wins only when all of them are full. The Clock check below runs only
  // in a game without foundations.
  if (kindCount(kPileFoundation) > 0) return allFoundationsFull();
  if (type_ == kGameClock) {
    for (int i = 0; i < kindCount(kPileReserve); ++i) {
      const CAppCardPile* r = pileOf(kPileReserve, i);
      // A Clock pile needs exactly four cards with its top one face up.
      if (r->count() != 4 || !r->topCard()->isFaceUp()) return false;
    }
  }
  for (int i = 0; i < kindCount(kPileTableau); ++i) {
    if (!static_cast<CAppTableauPile*>(pileOf(kPileTableau, i))->isComplete()) return false;
  }
  // Idiot also needs its stock gone or empty.
  if (type_ == kGameIdiot) {
    const CAppCardPile* stock = firstPile(kPileStock);
    return !stock || stock->empty();
  }
  return true;
}

void CAppGame::onWon() {
  endAnim_ = std::make_unique<CAppEndGameAnim>(this);
  // A draw below 6 of random(10) picks end style 2, and anything else picks style 1.
  endAnim_->start(services_->random(10) < 6 ? 2 : 1);
  endAnimation_ = 1;
  finished_ = 1;
  if (clock_) clock_->stop();
  // The result is recorded with the elapsed time, the hints shown and the undos. The saved game is
  // then discarded and the deal number advanced.
  services_->recordGameResult(type_, 1, clock_ ? clock_->getElapsed() : 0, hints_->hintsShown(), state_->undoCount());
  services_->discardSavedGame(type_ - 1);
  services_->advanceDealNumber(type_ - 1);
  if (services_->topFormId() == kFormPlayScreen) services_->playSound(4008, 8, 0, 16, 128);
}

bool CAppGame::isEndAnimationDone() const { return !endAnim_ || endAnim_->isDone(); }

void CAppGame::stopEndAnimation() {
  if (endAnim_) endAnim_->stop();
}

void CAppGame::onNoMoves() {
  finished_ = 1;
  if (clock_) clock_->stop();
  services_->playSound(4009, 8, 0, 24, 30);
  services_->openForm(kFormGameOver, 0);
}

void CAppGame::undoUntilMovesAvailable() {
  finished_ = 0;
  if (clock_) clock_->start();
  while (state_->undoSize() > 0) {
    const size_t before = state_->undoSize();
    state_->undo();
    // The undo stops at the first state with a move, or when the history runs out.
    if (findMoves() > 0) break;
    // An undo that takes nothing back would loop for ever.
    if (state_->undoSize() >= before) break;
  }
  settleRequested_ = 1;
  settle();
}

void CAppGame::showStartForms() {
  // The forms follow a deal only once.
  if (!startFormsDue_) return;
  startFormsDue_ = 0;
  AppGameSettings& s = settings();
  // A pending tutorial comes first, and the type's instructions otherwise appear only the first
  // time.
  if (s.tutorialPending) {
    services_->openForm(kFormTutorial, 1);
    s.tutorialPending = 0;
    setStartFlags();
  } else if (!s.instructionsShown[type_ - 1]) {
    services_->openForm(kFormInstructions, type_);
    s.instructionsShown[type_ - 1] = 1;
    setStartFlags();
  }
}

void CAppGame::finishDealAnimation() {
  // This does not settle by itself. finishAnimations requests it when cards were flying, and the
  // next tick settles.
  finishAnimations();
  if (dealPending_) {
    dealPending_ = 0;
    showStartForms();
  }
  resetAutoMoveTime(true);
}

void CAppGame::tick() {
  // While the end animation runs, it takes every tick and nothing else is updated.
  if (endAnimation_) {
    if (endAnim_) endAnim_->tick();
    return;
  }
  hints_->tick();
  // A deal whose flights a save ended is still pending: it ends on this tick.
  if (animating_.empty() && !dealPending_) {
    // settle() does nothing unless a settle was requested.
    settle();
    return;
  }
  services_->resetIdleCounter();
  // Landed cards are dropped by building a new list, because erasing while looping would skip
  // cards.
  std::vector<CAppCard*> still;
  for (CAppCard* card : animating_) {
    if (card->update()) still.push_back(card);
  }
  animating_.swap(still);
  if (!animating_.empty()) return;
  if (dealPending_) {
    dealPending_ = 0;
    showStartForms();
  }
  // The last card has landed: the start forms come first, then the table settles.
  settleRequested_ = 1;
  settle();
}
