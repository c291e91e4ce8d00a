// The play screen's keypad focus walked with the arrows, as a player does
// with one-touch play off (the focus may then rest on every pile).
#pragma once

#include "app_card_pile.h"
#include "app_form_game.h"
#include "app_game.h"
#include "qzf_events.h"

namespace keypad_walk {

inline void press(CAppGameForm& form, int32_t code) { form.onKey(QZFKeyEvent::key(code)); }

// Whether the focus's row of the cursor grid holds the pile.
inline bool rowHolds(const CAppGame& game, int pile) {
  const CAppGameDefinition& d = game.definition();
  for (int c = 0; c < d.gridColumns; ++c) {
    if (d.cursorGrid[game.cursorRow()][c] == pile) return true;
  }
  return false;
}

// Walks the focus to the card at depth of the pile (any card when depth is
// -1): along the row that holds the pile, else a row down, then up or down
// inside the pile. False when it does not get there.
inline bool focusOn(CAppGameForm& form, int pile, int depth) {
  const CAppGame& game = *form.game();
  for (int i = 0; i < 200; ++i) {
    if (form.cursorPile() == pile) {
      const CAppCardPile* p = game.pile(pile);
      const int at = p->selectedCard() ? p->depthOf(p->selectedCard()) : 0;
      if (depth < 0 || at == depth) return true;
      press(form, at < depth ? kQZFKeyUp : kQZFKeyDown);
    } else {
      press(form, form.cursorPile() >= 0 && rowHolds(game, pile) ? kQZFKeyRight : kQZFKeyDown);
    }
  }
  return false;
}

}  // namespace keypad_walk
