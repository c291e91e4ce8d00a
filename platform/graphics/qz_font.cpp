/*
 * Keeps GDI fonts in numbered slots, plus a 16-deep stack of previously selected fonts, and draws
 * text and lines on the drawing DC. QZStartFont must run first: it allocates the slot table and
 * fills slots 0 to 7 with Tahoma in four heights, each regular then bold. QZSetFont selects a slot
 * and pushes the font it replaced, QZRestoreFont pops it, and QZSwitchFont selects without
 * pushing. Deleting a slot first puts the system font into the DC if that slot's font is selected
 * there.
 */
#include "qz_font.h"

#include <memory>

#include "qz_bitmap.h"
#include "qz_colour.h"
#include "qz_resource_manager.h"
#include "qz_screen.h"
#include "qz_types.h"

namespace {

struct FontState {
  std::unique_ptr<HFONT[]> slots;
  HGDIOBJ stack[16] = {};
  int16_t depth = 0;
};

FontState& fontState() {
  static FontState s;
  return s;
}

HFONT slotFont(int slot) {
  if (!fontState().slots || slot < 0 || slot >= kQZFontSlots) return nullptr;
  return fontState().slots[slot];
}

size_t length(const WCHAR* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

int16_t QZStartFont() {
  QZStopFont();
  fontState().slots.reset(new (std::nothrow) HFONT[kQZFontSlots]());
  if (!fontState().slots) return QZ_ERR_NO_MEMORY;
  fontState().depth = 0;
  static const int kHeights[4] = {14, 18, 28, 36};
  // i/2 picks the height and an odd i makes the font bold: slot 0 is 14 regular, slot 1 is 14
  // bold, and slot 7 is 36 bold.
  for (int i = 0; i < 8; ++i) QZCreateFontSlot(i, u"Tahoma", kHeights[i / 2], i % 2 == 1, false);
  return 0;
}

int16_t QZStopFont() {
  if (!fontState().slots) return 0;
  HDC dc = QZGetDrawDC();
  // A font still selected into a DC must not be deleted, so the stock font goes in before the
  // slots are freed.
  if (dc) SelectObject(dc, GetStockObject(SYSTEM_FONT));
  for (int i = 0; i < kQZFontSlots; ++i) QZDeleteFontSlot(i);
  fontState().slots.reset();
  fontState().depth = 0;
  return 0;
}

int16_t QZDeleteFontSlot(int slot) {
  HFONT font = slotFont(slot);
  if (!font) return 0;
  HDC dc = QZGetDrawDC();
  if (dc && GetCurrentObject(dc, OBJ_FONT) == font) SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  fontState().slots[slot] = nullptr;
  return 0;
}

int16_t QZSetFontSlot(int slot, const LOGFONTW* description) {
  if (!fontState().slots || slot < 0 || slot >= kQZFontSlots) return QZ_ERR_GENERAL;
  QZDeleteFontSlot(slot);
  fontState().slots[slot] = CreateFontIndirect(description);
  return 0;
}

int16_t QZCreateFontSlot(int slot, const WCHAR* faceName, int height, bool bold, bool italic) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = bold ? FW_BOLD : 0;
  font.lfItalic = italic ? 1 : 0;
  // At most LF_FACESIZE-1 characters are copied, and the zeroed LOGFONTW supplies the terminator.
  // A null name leaves the face empty, and weight 0 asks for the default weight.
  for (int i = 0; i < LF_FACESIZE - 1 && faceName && faceName[i]; ++i) font.lfFaceName[i] = faceName[i];
  return QZSetFontSlot(slot, &font);
}

int16_t QZSetFont(int id) {
  // Logical screens wider than 320 use the slot four higher, so id 1 (14 bold) becomes slot 5 (28
  // bold).
  const int slot = QZGetScreenWidth() > 320 ? id + 4 : id;
  HFONT font = slotFont(slot);
  HDC dc = QZGetDrawDC();
  if (!font || !dc) return QZ_ERR_GENERAL;
  HGDIOBJ previous = SelectObject(dc, font);
  if (fontState().depth >= 16) return QZ_ERR_GENERAL;
  fontState().stack[fontState().depth++] = previous;
  return 0;
}

int16_t QZSwitchFont(int id) {
  HFONT font = slotFont(id);
  HDC dc = QZGetDrawDC();
  if (!font || !dc) return QZ_ERR_GENERAL;
  SelectObject(dc, font);
  return 0;
}

int16_t QZRestoreFont() {
  HDC dc = QZGetDrawDC();
  if (fontState().depth > 0 && dc) SelectObject(dc, fontState().stack[--fontState().depth]);
  return 0;
}

int QZGetFontHeight() {
  SIZE size{};
  // The current font's height is measured from the extent of one asterisk.
  GetTextExtentPoint32(QZGetDrawDC(), u"*", 1, &size);
  return size.cy;
}

HFONT QZGetFontSlot(int slot) { return slotFont(slot); }

int16_t QZDrawText(const WCHAR* text, int x, int y, int alignment, int colourIndex) {
  HDC dc = QZGetDrawDC();
  if (!dc || !text) return QZ_ERR_GENERAL;
  const int n = static_cast<int>(length(text));
  SIZE size{};
  GetTextExtentPoint32(dc, text, n, &size);
  const int w = size.cx;
  RECT r{x, y, x + w, y + size.cy};
  UINT align = DT_LEFT;
  // Alignment 1 centres the text on x, 2 ends it at x, and any other value starts it at x.
  // DT_NOCLIP means the rectangle only positions the text.
  if (alignment == 1) {
    r.left = x - w / 2, r.right = x + w / 2, align = DT_CENTER;
  } else if (alignment == 2) {
    r.left = x - w, r.right = x, align = DT_RIGHT;
  }
  // The index is cut to a byte, so it is taken modulo 256.
  const QZColourEntry& c = QZGetColourTable()[static_cast<uint8_t>(colourIndex)];
  SetTextColor(dc, RGB(c.red, c.green, c.blue));
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text, n, &r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | align);
  return 0;
}

int16_t QZCopyStringToBuffer(WCHAR* buffer, int stringId) {
  // 1024 is passed as the capacity, so buffer must hold that many characters.
  QZCopyString(static_cast<uint16_t>(stringId), buffer, 1024);
  return 0;
}

int16_t QZDrawLine(int x0, int y0, int x1, int y1, uint16_t colour) {
  HDC dc = QZGetDrawDC();
  if (!dc) return QZ_ERR_GENERAL;
  HPEN pen = CreatePen(PS_SOLID, 1, QZRGB565ToColorRef(colour));
  HGDIOBJ old = SelectObject(dc, pen);
  const POINT points[2] = {{x0, y0}, {x1, y1}};
  Polyline(dc, points, 2);
  // The old object goes back into the DC before the temporary pen is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
  return 0;
}
