// When Pellwyn saves while it is played, so that a kill (a pulled battery, a
// crash) loses at most the move in progress: after every change of the game
// on the play screen (a move, an undo or redo, a deal, the end of a game),
// once its cards have come to rest; after the player's input to any other
// form (the settings, the game chosen on the title screen, the players); and
// at once when the device goes to sleep. Each file is written only when its
// bytes changed, so a save that changes nothing writes nothing.
#pragma once

#include <cstdint>

class CAppApplication;
class CAppGame;

class CAppSavePoints {
 public:
  explicit CAppSavePoints(CAppApplication& application) : app_(application) {}

  // Input reached the forms: unless it went to the play screen, whose
  // changes the table shows, a save is due.
  void noteInput();
  // At the end of every frame: saves when a save is due or the table
  // changed, and the game is at rest (else it stays due).
  void atFrameEnd();
  // The device goes to sleep: everything is saved now.
  void saveNow();

  // A table, to tell whether a game changed: its type and deal, its end, the
  // move history, and every card on every pile face up or down.
  static uint64_t fingerprint(const CAppGame* game);

 private:
  CAppApplication& app_;
  bool due_ = false;
  bool known_ = false;
  uint64_t table_ = 0;
};
