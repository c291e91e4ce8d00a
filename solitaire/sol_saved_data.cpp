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

}  // namespace

void SolMainWnd::TellSavedData() {
  const auto tell = [&](const CeString& text) {
    Paused([&] {
      return ::MessageBox(m_hWnd, text.GetString(), LoadText(kAppTitleId).GetString(), MB_OK | MB_ICONWARNING);
    });
  };
  uint32_t dropped = 0;
  std::u16string copy;
  bool unread = false;
  if (SolTakeRegistryDamage(dropped, copy, unread)) {
    CeString text;
    if (unread && copy.empty()) {
      text = LoadText(kUnreadText);
    } else if (unread) {
      text.Format(LoadText(kUnreadCopiedText).GetString(), copy.c_str());
    } else if (copy.empty()) {
      text.Format(LoadText(kDamagedText).GetString(), dropped);
    } else {
      text.Format(LoadText(kDamagedCopiedText).GetString(), dropped, copy.c_str());
    }
    tell(text);
  }
  if (!m_unsavedToTell) return;
  m_unsavedToTell = false;
  tell(LoadText(kNotSavedText));
}

void SolMainWnd::Saved(bool held) {
  if (held || m_unsavedToTell) return;
  m_unsavedToTell = true;
  ::PostMessage(m_hWnd, kSolMsgTellSavedData, 0, 0);
}

bool SolMainWnd::QuitUnsaved() {
  m_unsavedToTell = false;
  return Paused([&] {
           return ::MessageBox(m_hWnd, LoadText(kQuitUnsavedText).GetString(), LoadText(kAppTitleId).GetString(),
                               MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
         }) == IDYES;
}
