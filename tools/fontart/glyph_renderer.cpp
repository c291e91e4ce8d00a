/*
 * Draws one character of a FreeType face as a monochrome glyph in a cell of the recipe's line
 * height, with an optional one-pixel outline, and returns it as a coloured Canvas. open must
 * succeed before render. It keeps the font file's bytes in Face, because FreeType reads glyphs
 * from that buffer for the face's whole life, and it sets the pixel size. render builds an ink
 * mask, adds a fitted mark when the character is drawn from its base letter, then paints the
 * outline and the ink over it.
 */
#include "glyph_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

#include "accent_marks.h"
#include "tool_file.h"

// The destructor body frees the face before the library, and only then is the member file
// destroyed, so the bytes outlive both handles.
struct GlyphRenderer::Face {
  std::vector<uint8_t> file;  // the face reads its glyphs from here
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

Rgb rgbOf(unsigned v) { return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }

// Ink of the rendered bitmap placed in a cell: 1 where the glyph has ink.
std::vector<uint8_t> placeInk(const FT_GlyphSlot slot, int width, int height, int left, int top) {
  // The mask is width x height, with 1 only where the glyph has ink.
  std::vector<uint8_t> ink(static_cast<size_t>(width * height), 0);
  const FT_Bitmap& bm = slot->bitmap;
  for (unsigned y = 0; y < bm.rows; ++y) {
    for (unsigned x = 0; x < bm.width; ++x) {
      // A mono bitmap stores one bit per pixel, most significant bit first, with rows pitch bytes
      // apart; bits that land outside the cell are dropped.
      const unsigned char byte = bm.buffer[static_cast<int>(y) * bm.pitch + static_cast<int>(x / 8)];
      if (!(byte & (0x80 >> (x % 8)))) continue;
      const int cx = left + static_cast<int>(x), cy = top + static_cast<int>(y);
      if (cx >= 0 && cy >= 0 && cx < width && cy < height) ink[static_cast<size_t>(cy * width + cx)] = 1;
    }
  }
  return ink;
}

}  // namespace

GlyphRenderer::GlyphRenderer() : face_(std::make_unique<Face>()) {}
GlyphRenderer::~GlyphRenderer() = default;

bool GlyphRenderer::open(const std::string& path, const FontRecipe& recipe, std::string& error) {
  recipe_ = recipe;
  if (!tools::readWholeFile(path, face_->file, error)) return false;
  if (FT_Init_FreeType(&face_->library) != 0 ||
      FT_New_Memory_Face(face_->library, face_->file.data(), static_cast<FT_Long>(face_->file.size()), 0,
                         &face_->face) != 0 ||
      FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(recipe.pixelSize)) != 0) {
    error = "cannot open the font " + path;
    return false;
  }
  return true;
}

std::unique_ptr<Canvas> GlyphRenderer::render(char32_t character) {
  FT_Face face = face_->face;
  // A letter with a mark above is its base letter with a fitted mark, when
  // the font has the base.
  const AccentedLetter* accented = accentedLetter(character);
  // When the font lacks the base letter, the accented character is looked up as itself.
  if (accented && FT_Get_Char_Index(face, accented->base) == 0) accented = nullptr;
  const FT_UInt index = FT_Get_Char_Index(face, accented ? accented->base : character);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
    // Returns nullptr when the font has no glyph for the character or FreeType cannot load or
    // render it.
    return nullptr;
  }
  const FT_GlyphSlot slot = face->glyph;
  const int pad = recipe_.outlined ? 1 : 0;
  // The cell starts at whichever is further left, the pen origin or the bitmap's left edge.
  const int left = std::min(0, static_cast<int>(slot->bitmap_left));
  const int inkRight = slot->bitmap_left + static_cast<int>(slot->bitmap.width);
  // advance.x is 26.6 fixed point, so adding 32 and shifting by 6 rounds to whole pixels; for
  // example 480 gives (480+32)>>6 = 8.
  const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
  // The width is the larger of the advance less one column and the ink's extent, at least 1, plus
  // the pad on both sides. For example, advance 7, bitmap_left 1 and bitmap width 5 give max(1, 6,
  // 6) = 6, or 8 when outlined.
  int width = std::max({1, advance - 1, inkRight - left}) + 2 * pad;
  const int height = recipe_.lineHeight + 2 * pad;
  std::vector<uint8_t> ink =
      placeInk(slot, width, height, slot->bitmap_left - left + pad, recipe_.baseline - slot->bitmap_top + pad);
  if (accented) {
    const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    addMark(ink, width, height, bold ? accented->mark->bold : accented->mark->regular, pad);
  }
  auto canvas = std::make_unique<Canvas>(width, height);
  // Any pixel with ink in itself or one of its eight neighbours gets the outline colour. The ink
  // pass below then overwrites the inked pixels, which leaves a one-pixel ring.
  for (int y = 0; y < height && recipe_.outlined; ++y) {
    for (int x = 0; x < width; ++x) {
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < width && ny < height && ink[static_cast<size_t>(ny * width + nx)];
        }
      }
      if (near) canvas->setPixel(x, y, rgbOf(recipe_.outline));
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (ink[static_cast<size_t>(y * width + x)]) canvas->setPixel(x, y, rgbOf(recipe_.colour));
    }
  }
  return canvas;
}
