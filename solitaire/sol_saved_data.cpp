// The main window's word to the player about the saved data: what a damaged
// registry file lost, and saves that failed (the data saved before is kept,
// and the program keeps running).
#include "sol_main_wnd.h"
#include "sol_platform.h"
#include "sol_utils.h"

namespace {

constexpr UINT kAppTitleId = 1;
constexpr UINT kDamagedCopiedText = 3020;
constexpr UINT kDamagedText = 3021;
constexpr UINT kNotSavedText = 3022;
constexpr UINT kQuitUnsavedText = 3023;
constexpr UINT kUnreadCopiedText = 3024;
constexpr UINT kUnreadText = 3025;
constexpr UINT kJournalLostText = 3027;
constexpr UINT kJournalUnreadText = 3028;
constexpr UINT kInTheWayText = 3029;
constexpr UINT kOtherWriterText = 3030;

}  // namespace

// Each text is shown as a warning box through Paused, with the program title as caption. Any
// registry damage comes first, in DamageTexts' order, and the failed-save notice comes last.
void SolMainWnd::TellSavedData() {
  const auto tell = [&](const CeString& text) {
    Paused([&] {
      return ::MessageBox(m_hWnd, text.GetString(), LoadText(kAppTitleId).GetString(), MB_OK | MB_ICONWARNING);
    });
  };
  SolRegistryDamage damage;
  if (SolTakeRegistryDamage(damage)) {
    for (const CeString& text : DamageTexts(damage)) tell(text);
  }
  // The flag is cleared before its box, so the notice appears once for each time Saved arms it.
  // The same holds when several failed saves came before this call.
  if (!m_unsavedToTell) return;
  m_unsavedToTell = false;
  tell(LoadText(kNotSavedText));
}

// Builds at most four texts: an unread file or dropped lines (unread wins, and only one of the two
// is told), the journal, an entry in the way, and another writer. For example, unread false,
// droppedLines 3 and an empty copy give kDamagedText formatted with 3.
std::vector<CeString> SolMainWnd::DamageTexts(const SolRegistryDamage& damage) {
  std::vector<CeString> texts;
  CeString text;
  if (damage.unread) {
    if (damage.copy.empty()) {
      text = LoadText(kUnreadText);
    } else {
      text.Format(LoadText(kUnreadCopiedText).GetString(), damage.copy.c_str());
    }
    texts.push_back(text);
  } else if (damage.droppedLines > 0) {
    if (damage.copy.empty()) {
      text.Format(LoadText(kDamagedText).GetString(), damage.droppedLines);
    } else {
      text.Format(LoadText(kDamagedCopiedText).GetString(), damage.droppedLines, damage.copy.c_str());
    }
    texts.push_back(text);
  }
  // A lost count above zero picks the lost-entries text. Otherwise only a named journal copy
  // reaches here, and it picks the unread text.
  if (damage.journalLost > 0 || !damage.journalCopy.empty()) {
    // When no journal copy was named, "-" fills the copy's slot in the format.
    const std::u16string copy = damage.journalCopy.empty() ? u"-" : damage.journalCopy;
    if (damage.journalLost > 0) {
      text.Format(LoadText(kJournalLostText).GetString(), damage.journalLost, copy.c_str());
    } else {
      text.Format(LoadText(kJournalUnreadText).GetString(), copy.c_str());
    }
    texts.push_back(text);
  }
  if (!damage.inTheWay.empty()) {
    text.Format(LoadText(kInTheWayText).GetString(), damage.inTheWay.c_str(), damage.movedTo.c_str());
    texts.push_back(text);
  }
  if (!damage.otherWriter.empty()) {
    text.Format(LoadText(kOtherWriterText).GetString(), damage.otherWriter.c_str());
    texts.push_back(text);
  }
  return texts;
}

// `held` tells whether the save stored. A held save posts only when registry damage is waiting. A
// failed one arms m_unsavedToTell and posts once until TellSavedData clears it, so three failed
// saves before the message is handled give one post and one box.
void SolMainWnd::Saved(bool held) {
  if (held) {
    // A save that set something aside tells it.
    if (SolRegistryDamageWaiting()) ::PostMessage(m_hWnd, kSolMsgTellSavedData, 0, 0);
    return;
  }
  if (m_unsavedToTell) return;
  m_unsavedToTell = true;
  ::PostMessage(m_hWnd, kSolMsgTellSavedData, 0, 0);
}

// True only when the player answers Yes, and No is the default button. The cleared flag means a
// later TellSavedData shows no separate not-saved box.
bool SolMainWnd::QuitUnsaved() {
  m_unsavedToTell = false;
  return Paused([&] {
           return ::MessageBox(m_hWnd, LoadText(kQuitUnsavedText).GetString(), LoadText(kAppTitleId).GetString(),
                               MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
         }) == IDYES;
}
