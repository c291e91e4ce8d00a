/*
 * Decides when the game is saved during play. noteInput marks a save due when input goes to any
 * form but the game screen. atFrameEnd compares a hash of the game's table with the one last
 * saved, and saves when a save is due or the table changed, but only once the game is at rest.
 * saveNow saves at once and records the table the save left. due_, known_ and table_ carry this
 * state from frame to frame.
 */
#include "app_save_points.h"

#include "app_application.h"
#include "app_card.h"
#include "app_card_pile.h"
#include "app_form_ids.h"
#include "app_game.h"
#include "app_game_flow.h"
#include "app_game_state.h"
#include "qzf_form_handler.h"

namespace {

// FNV-1a over 64-bit words.
struct SavePointsHash {
  uint64_t value = 0xCBF29CE484222325ull;
  SavePointsHash& add(uint64_t word) {
    value = (value ^ word) * 0x100000001B3ull;
    return *this;
  }
};

}  // namespace

void CAppSavePoints::noteInput() {
  const CQZFFormHandler* handler = app_.getFormHandler();
  // With no form handler, input counts as going to another form.
  if (!handler || handler->getTopFormId() != kAppFormGame) due_ = true;
}

uint64_t CAppSavePoints::fingerprint(const CAppGame* game) {
  if (!game) return 0;
  SavePointsHash h;
  const CAppGameState& state = game->state();
  h.add(static_cast<uint64_t>(game->type())).add(game->dealNumber());
  h.add(game->isFinished()).add(game->keepsPlaying()).add(game->isEndAnimationRunning());
  h.add(state.undoSize()).add(state.undoCount()).add(state.redoSize());
  for (int i = 0; i < game->pileCount(); ++i) {
    const CAppCardPile& pile = *game->pile(i);
    // Each pile's count is hashed before its cards, so moving a card to the next pile changes the
    // hash even when the run of cards reads the same.
    h.add(static_cast<uint64_t>(pile.count()));
    for (int k = 0; k < pile.count(); ++k) {
      const CAppCard& card = *pile.cardFromBottom(k);
      // The card id goes in the upper bits and face-up in bit 0: card 5 face up adds 11, face down
      // 10.
      h.add(static_cast<uint64_t>(card.id()) << 1 | (card.isFaceUp() ? 1u : 0u));
    }
  }
  return h.value;
}

void CAppSavePoints::atFrameEnd() {
  const CAppGame* game = AppGameFlow::playGame(app_);
  const uint64_t table = fingerprint(game);
  // The table the start found (or restored) is saved already.
  if (!known_) table_ = table;
  known_ = true;
  if (!due_ && table == table_) return;
  // While cards move, a due save or change waits; the check repeats next frame.
  if (game && !game->isAtRest()) return;
  saveNow();
}

void CAppSavePoints::saveNow() {
  due_ = false;
  app_.saveAll();
  // What the save wrote (a save ends the flights of a game not at rest).
  table_ = fingerprint(AppGameFlow::playGame(app_));
  known_ = true;
}
