// The game field's pointer input: tapping mode (select, then tap the target
// pile; a quick second tap on the selected card runs its pile's tap event)
// and drag-and-drop mode (press, drag more than 3 pixels, release over the
// target; a press and release on one card runs its pile's tap event), and
// the blinking hint.
#include <cstdlib>

#include "sol_game_field.h"
#include "sol_platform.h"

namespace {

// Movement must exceed 3 pixels on either axis before a drag starts; exactly 3 does not.
constexpr int kDragThreshold = 3;
// A second tap on the selected card counts only when SolSeconds has advanced by less than 2.
constexpr uint32_t kDoubleTapSeconds = 2;
// Each blinking position takes 4 passes (shown, cleared, shown, cleared), one per timer tick.
constexpr int kBlinkPasses = 4;
constexpr UINT kBlinkTimer = 1;
constexpr UINT kBlinkMs = 200;

}  // namespace

int SolGameField::HitTest(POINT pt, uint16_t& pile, uint16_t& card, RECT* rect) const {
  // Piles out of range and empty piles whose baseKind is 1 cannot be hit; the outputs are written
  // only on a hit, and a miss returns -1.
  const int i = m_targets.HitTest(pt, [this](uint16_t p) {
    return p < m_metrics.piles.size() && (!m_metrics.piles[p].cards.empty() || m_metrics.piles[p].baseKind != 1);
  });
  if (i < 0) return -1;
  const SolTarget& t = m_targets.At(i);
  pile = t.pile;
  card = t.card;
  if (rect) *rect = t.rect;
  return i;
}

void SolGameField::OnLButtonDown(UINT, POINT pt, bool& handled) {
  // Any press ends a running hint first; points outside m_client are left unhandled.
  StopBlink();
  if (pt.x < m_client.left || pt.y < m_client.top || pt.x >= m_client.right || pt.y >= m_client.bottom) return;
  if (m_playMode == kSolTapping) {
    handled = Tap(pt);
  } else if (m_playMode == kSolDragDrop) {
    // Cleared first so a press that hits nothing leaves no pile pressed.
    m_pressedPile = m_pressedCard = kSolNone;
    handled = Press(pt);
  }
  // Only a handled press marks the button down, so OnLButtonUp ignores releases whose press was
  // not taken.
  if (handled) m_buttonDown = true;
}

void SolGameField::OnMouseMove(UINT, POINT pt, bool&) {
  if (m_buttonDown && m_playMode == kSolDragDrop) DragTo(pt);
}

void SolGameField::OnLButtonUp(UINT, POINT pt, bool& handled) {
  if (!m_buttonDown) return;
  if (m_playMode == kSolTapping) handled = true;
  if (m_playMode == kSolDragDrop) handled = Release(pt);
  if (GetCapture() == m_hWnd) ReleaseCapture();
  if (handled) m_buttonDown = false;
}

bool SolGameField::Tap(POINT pt) {
  uint16_t pile = kSolNone;
  uint16_t card = kSolNone;
  if (HitTest(pt, pile, card) < 0) {
    ClearSelection();
    Redraw();
    return false;
  }
  SolViewCommandList commands;
  bool moved = false;
  // Without a selection a pickable card is selected and the time noted; anything else, such as a
  // pile's base or a card that cannot be picked, runs the pile's tap.
  if (m_selectedPile == kSolNone) {
    if (card != kSolNone) m_pickedCard = static_cast<uint16_t>(CardAt(pile, card));
    if (card != kSolNone && CanPickCard(m_pickedCard)) {
      Select(pile, card);
      Redraw();
      m_selectionTime = SolSeconds();
      return true;
    }
    moved = TapPile(pile, commands);
  } else if (pile == m_selectedPile) {
    // A timely second tap on the selected card runs its pile's tap and keeps the selection when
    // nothing moved; another card of the pile, or a late tap, drops the selection.
    if (card == m_selectedCard && SolSeconds() - m_selectionTime < kDoubleTapSeconds) {
      moved = TapPile(pile, commands);
      if (!moved) return true;
    } else {
      ClearSelection();
      Redraw();
      return true;
    }
  } else {
    // A refused move keeps the selection.
    if (!TryMove(m_pickedCard, pile, commands)) return true;
    const int from = m_selectedPile;
    const int start = m_selectedCard;
    // The run reaches from the selected card to its pile's end and lands after the target's last
    // card: card 4 of 7 moves 3 cards to position 5 of a 5-card pile.
    const int count = static_cast<int>(m_metrics.piles[from].cards.size()) - start;
    const int at = static_cast<int>(m_metrics.piles[pile].cards.size());
    ClearSelection();
    MoveCards(from, start, count, pile, at);
    ApplyViewCommands(commands);
    FinishMove();
    return true;
  }
  if (moved) {
    ClearSelection();
    ApplyViewCommands(commands);
    FinishMove();
  }
  return true;
}

bool SolGameField::Press(POINT pt) {
  uint16_t pile = kSolNone;
  uint16_t card = kSolNone;
  if (HitTest(pt, pile, card, &m_hitRect) < 0) return false;
  m_pressedPile = pile;
  m_pressedCard = card;
  if (card != kSolNone) m_pickedCard = static_cast<uint16_t>(CardAt(pile, card));
  // Capture keeps the moves and the release coming when the stylus leaves the window.
  if (::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
  m_dragging = false;
  m_press = pt;
  return true;
}

void SolGameField::StartDrag(POINT pt) {
  POINT offset{};
  SolPileView& v = m_metrics.piles[m_pressedPile];
  const int count = static_cast<int>(v.cards.size()) - m_pressedCard;
  m_dragImage = ComposeRunImage(m_pressedPile, m_pressedCard, count, m_backDc, offset);
  // Without an image no drag starts, and DragTo tries again on the next move.
  if (!m_dragImage) return;
  // The run leaves its pile while it is dragged.
  m_savedCount = static_cast<uint16_t>(v.cards.size());
  // The back buffer is repainted without the run and the cards are put back, so the buffer shows
  // the pile without the run while the pile data keeps it.
  std::vector<SolCardView> run(v.cards.begin() + m_pressedCard, v.cards.end());
  v.cards.resize(m_pressedCard);
  m_dirty = true;
  Paint(false);
  if (m_options && m_options->showTimer) DrawClock(m_backDc);
  v.cards.insert(v.cards.end(), run.begin(), run.end());
  // The image's origin: the hit card's corner less the offset ComposeRunImage returned.
  m_dragPos = {m_hitRect.left - offset.x, m_hitRect.top - offset.y};
  // The offset is taken from the press, so the run stays where the stylus
  // took it instead of jumping by the distance that started the drag.
  m_dragOffset = {m_dragPos.x - m_press.x, m_dragPos.y - m_press.y};
  m_dragPos = {pt.x + m_dragOffset.x, pt.y + m_dragOffset.y};
  m_saveUnder = std::make_unique<SolCardImage>();
  // Without a save buffer the drag is dropped, and the press can still end as a tap.
  if (!m_saveUnder->Make(m_backDc, m_dragImage->Width(), m_dragImage->Height())) {
    FreeDrag();
    return;
  }
  m_saveUnder->SaveFrom(m_backDc, m_dragPos);
  m_dragImage->Draw(m_backDc, m_dragPos.x, m_dragPos.y);
  CopyToScreen();
  m_dragging = true;
}

void SolGameField::DragTo(POINT pt) {
  if (!m_dragging) {
    const bool far = std::abs(pt.x - m_press.x) > kDragThreshold || std::abs(pt.y - m_press.y) > kDragThreshold;
    if (far && m_pressedPile != kSolNone && m_pressedCard != kSolNone && CanPickCard(m_pickedCard)) StartDrag(pt);
    return;
  }
  const POINT to{pt.x + m_dragOffset.x, pt.y + m_dragOffset.y};
  if (to.x == m_dragPos.x && to.y == m_dragPos.y) return;
  // The old spot is restored before the new one is saved; otherwise the saved background would
  // hold part of the image.
  m_saveUnder->RestoreTo(m_backDc, m_dragPos);
  m_dragPos = to;
  m_saveUnder->SaveFrom(m_backDc, m_dragPos);
  m_dragImage->Draw(m_backDc, m_dragPos.x, m_dragPos.y);
  CopyToScreen();
}

void SolGameField::FreeDrag() {
  m_dragImage.reset();
  m_saveUnder.reset();
  m_dragging = false;
}

bool SolGameField::Release(POINT pt) {
  if (GetCapture() == m_hWnd) ReleaseCapture();
  SolViewCommandList commands;
  bool moved = false;
  if (m_dragging) {
    // The target is the pile under the centre of the dragged image, not under the stylus: an image
    // at (54,100) with 40 by 56 cards gives (74,128).
    const POINT centre{m_dragPos.x + m_metrics.cardWidth / 2, m_dragPos.y + m_metrics.cardHeight / 2};
    uint16_t pile = kSolNone;
    uint16_t card = kSolNone;
    // Dropping on the pile the run came from does nothing.
    if (HitTest(centre, pile, card) >= 0 && pile != m_pressedPile && TryMove(m_pickedCard, pile, commands)) {
      MoveRunToPile(m_pressedPile, m_pressedCard, pile);
      moved = true;
    }
    FreeDrag();
    Redraw();
    if (moved) ApplyViewCommands(commands);
  } else {
    uint16_t pile = kSolNone;
    uint16_t card = kSolNone;
    // A press and release on the same target without a drag counts as a tap.
    if (HitTest(pt, pile, card) >= 0 && pile == m_pressedPile && card == m_pressedCard) {
      moved = TapPile(pile, commands);
      if (moved) ApplyViewCommands(commands);
    }
  }
  if (moved) FinishMove();
  return true;
}

void SolGameField::AddBlink(int pile, int position) {
  for (int pass = 0; pass < kBlinkPasses; ++pass) {
    // Even passes select the position and odd ones select nothing, so it flashes twice.
    m_blink.emplace_back(pass % 2 == 0 ? pile : static_cast<int>(kSolNone),
                         pass % 2 == 0 ? position : static_cast<int>(kSolNone));
  }
}

void SolGameField::ShowMove(uint16_t card, uint16_t pile) {
  StopBlink();
  if (pile >= m_metrics.piles.size()) return;
  const auto topOf = [this](int p) {
    const int n = static_cast<int>(m_metrics.piles[p].cards.size());
    return n > 0 ? n - 1 : static_cast<int>(kSolNone);
  };
  m_blink.clear();
  // Every place holding the card blinks first, then the target pile's top card, or its base when
  // it is empty.
  if (card != kSolNone) {
    for (size_t p = 0; p < m_metrics.piles.size(); ++p) {
      const auto& cards = m_metrics.piles[p].cards;
      for (size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].card == card) AddBlink(static_cast<int>(p), static_cast<int>(i));
      }
    }
  }
  AddBlink(pile, topOf(pile));
  m_blinkPass = 0;
  // The first pass shows at once; with one source there are 8 passes, ending on the 8th tick,
  // about 1.6 seconds later.
  ShowBlinkPass();
  ::SetTimer(m_hWnd, kBlinkTimer, kBlinkMs, nullptr);
}

void SolGameField::ShowBlinkPass() {
  const auto [pile, position] = m_blink[m_blinkPass];
  Select(pile, position);
  Redraw();
}

void SolGameField::OnTimer(UINT id, bool& handled) {
  if (id != kBlinkTimer) return;
  handled = true;
  // One pass a tick; after the last the blink stops and the keyboard modes mark the pickable
  // targets again.
  if (++m_blinkPass < m_blink.size()) {
    ShowBlinkPass();
    return;
  }
  StopBlink();
  Redraw();
  if (m_playMode == kSolKeyboardCW || m_playMode == kSolKeyboardPW) MarkForPicking();
}

void SolGameField::StopBlink() {
  // With no blink running there is nothing to stop, so the selection survives ordinary presses.
  if (m_blink.empty()) return;
  ::KillTimer(m_hWnd, kBlinkTimer);
  m_blink.clear();
  m_blinkPass = 0;
  ClearSelection();
}

void SolGameField::MarkForPicking() {
  m_keyMarks = KeyMarks::Picking;
  ApplyKeyMarks();
}

bool SolGameField::MarkForDrop(uint16_t card) {
  m_keyMarks = KeyMarks::Drop;
  m_dropCard = card;
  return ApplyKeyMarks();
}

void SolGameField::ClearMarks() {
  m_keyMarks = KeyMarks::None;
  ApplyKeyMarks();
}

bool SolGameField::ApplyKeyMarks() {
  if (m_keyMarks == KeyMarks::None) {
    m_targets.SetAllMarks(false);
    return false;
  }
  bool any = false;
  for (size_t i = 0; i < m_targets.Count(); ++i) {
    const SolTarget& t = m_targets.At(i);
    const int card = CardAt(t.pile, t.card);
    // A target is a pile's top when it is the base (kSolNone) or the last card, such as card 4 in
    // a 5-card pile.
    const bool top = t.card == kSolNone || static_cast<size_t>(t.card) + 1 == m_metrics.piles[t.pile].cards.size();
    bool mark = false;
    if (m_keyMarks == KeyMarks::Picking) {
      // Picking marks pickable cards and the top of any pile that can be tapped.
      mark = (card >= 0 && CanPickCard(static_cast<uint16_t>(card))) || (top && CanTapPile(t.pile));
      any = any || mark;
    } else {
      // Drop marks only the tops that can take m_dropCard.
      const bool ok = top && CanMoveCardTo(m_dropCard, t.pile);
      // The picked card stays a stop: a second Enter on it plays it.
      mark = ok || card == m_dropCard;
      // The picked card's own mark does not count, so the result tells whether any real target
      // exists.
      any = any || ok;
    }
    m_targets.SetMark(i, mark);
  }
  return any;
}

void SolGameField::KeepKeyMarks() {
  ApplyKeyMarks();
  // The cursor is kept only while marks are shown.
  if (m_keyMarks != KeyMarks::None) m_targets.KeepCursor();
}
