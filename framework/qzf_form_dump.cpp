/*
 * Builds a read-only text dump of the form stack for a headless state report. QZFDescribeForms
 * walks the handler's forms from the bottom to the top, listing every id and, separately, the ids
 * marked closed. It then looks only at the top form: its focused gadget, its unfinished menus
 * through openMenus, and each gadget's value and text. The helpers above it only format values:
 * quoted escapes text, and gadgetName joins the form id, the gadget id and the gadget name. Lines
 * are appended to the caller's string.
 */
#include "qzf_form_dump.h"

#include "base/utf8.h"
#include "qzf_form.h"
#include "qzf_form_handler.h"
#include "qzf_gadget.h"
#include "qzf_gadget_handler.h"
#include "qzf_menu.h"
#include "qzf_menu_description.h"
#include "qzf_menu_handler.h"

namespace {

std::string quoted(const char16_t* text) {
  // A null text prints the bare word none without quotes, so it stays distinct from an empty text,
  // which prints as two quotes.
  if (!text) return "none";
  std::string out = "\"";
  for (const char c : base::utf16ToUtf8(text)) {
    if (c == '\n') {
      out += "\\n";
    } else {
      // Quotes and backslashes get a backslash in front, so a\b prints as "a\\b".
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
  }
  return out + "\"";
}

std::string gadgetName(const CQZFForm& form, const CQZFGadget& gadget) {
  // The id goes through uint16_t, so a negative id prints unsigned: -1 prints as 65535.
  return std::to_string(form.getFormId()) + ":" + std::to_string(static_cast<uint16_t>(gadget.getId())) + ":" +
         gadget.getName();
}

const char* menuKindName(uint8_t kind) {
  switch (kind) {
    case kQZFMenuKindQuick: return "quick";
    case kQZFMenuKindBar: return "bar";
    case kQZFMenuKindPopup: return "popup";
    default: return "unknown";
  }
}

// The menus open on a form, root first, those finished left out.
std::string openMenus(const CQZFForm* form) {
  const CQZFMenuHandler* menus = form ? form->getMenuHandler() : nullptr;
  std::string out;
  for (int i = 0; menus && i < menus->getMenuCount(); ++i) {
    const CQZFMenu* menu = menus->getMenu(i);
    if (menu->isFinished()) continue;
    out += (out.empty() ? "" : " ") + std::to_string(menu->getId()) + ":" + menuKindName(menu->getMenuKind());
  }
  return out;
}

}  // namespace

void QZFDescribeForms(const CQZFFormHandler* handler, std::string& out) {
  // A null handler counts as no forms: forms= and menus= stay empty, focus=none, and no gadget
  // lines follow.
  const int count = handler ? handler->getFormCount() : 0;
  std::string forms, closed;
  for (int i = 0; i < count; ++i) {
    const CQZFForm* form = handler->getForm(i);
    // Index 0 is the bottom, so ids run bottom to top, e.g. forms=3 7 12.
    forms += (i ? " " : "") + std::to_string(form->getFormId());
    // Closed but still on the stack until the next frame removes it.
    if (form->isClosed()) closed += (closed.empty() ? "" : " ") + std::to_string(form->getFormId());
  }
  out += "forms=" + forms + "\n";
  if (!closed.empty()) out += "forms_closed=" + closed + "\n";
  // Focus, menus and gadgets all come from this top form alone, even when it is marked closed.
  const CQZFForm* top = count ? handler->getForm(count - 1) : nullptr;
  const CQZFGadgetHandler* gadgets = top ? top->getGadgetHandler() : nullptr;
  // focus=none when there is no top form, no gadget handler, or find gives back no gadget.
  const CQZFGadget* focused = gadgets ? gadgets->find(gadgets->getFocusedId()) : nullptr;
  out += "focus=" + (focused ? gadgetName(*top, *focused) : std::string("none")) + "\n";
  out += "menus=" + openMenus(top) + "\n";
  for (int i = 0; gadgets && i < gadgets->getCount(); ++i) {
    const CQZFGadget* g = gadgets->at(i);
    out += "gadget=" + gadgetName(*top, *g) + " value=" + std::to_string(g->getValue()) +
           " text=" + quoted(g->getText()) + "\n";
  }
}
