/*
 * A gadget that shows one image, whose id is kept as the gadget's value, with QZ_NO_ID meaning no
 * image. layout sizes the box to the image unless a fixed width or height was given. draw centres
 * the image in the box, or frames the box when the image is missing. Setting the value re-lays the
 * gadget, and serialise stores the id as a 32-bit value.
 */
#include "qzf_gadget_graphic.h"

#include "app_field_walk.h"
#include "qzf_form_description.h"
#include "qzf_gadget_parts.h"
#include "qzf_graphics.h"

namespace {
constexpr const char* kGraphicSource = "qzf_gadget_graphic";
}

CQZFGadgetGraphic::CQZFGadgetGraphic() {
  setName("gdtGrphc");
  // The base setValue is called so that no layout runs before init.
  CQZFGadget::setValue(QZ_NO_ID);
}

int16_t CQZFGadgetGraphic::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  const auto* part = initAs<QZFGraphicPart>(d, kGraphicSource, &status);
  if (!part) return status;
  boxWidth_ = part->width;
  boxHeight_ = part->height;
  level_ = part->level;
  CQZFGadget::setValue(part->image);
  layout();
  return 0;
}

void CQZFGadgetGraphic::layout() {
  CQZFGadget::layout();
  const uint16_t image = static_cast<uint16_t>(getValue());
  int w = rect_.w, h = rect_.h;
  if (image != QZ_NO_ID) {
    // -1 for either size takes that size from the image; with no image the box keeps its current
    // size.
    w = boxWidth_ == -1 ? blobWidth(image) : boxWidth_;
    h = boxHeight_ == -1 ? blobHeight(image) : boxHeight_;
  }
  placeBox(w, h);
  invalidate();
}

void CQZFGadgetGraphic::draw(const QZRect& rect, int level) {
  CQZFGraphics* g = getGraphics();
  const uint16_t image = static_cast<uint16_t>(getValue());
  if (!g || image == QZ_NO_ID || !isDirty()) return;
  if (!hasBlob(image)) {
    // An image that is not there leaves its box framed.
    if (rect.w > 0 && rect.h > 0) g->drawFrameRectangle(rect, 1, level, focusColour_);
    return;
  }
  // The image is centred: a box 40 wide and an image 30 wide put it 5 in.
  const int x = rect.x + (rect.w - blobWidth(image)) / 2;
  const int y = rect.y + (rect.h - blobHeight(image)) / 2;
  g->drawBlob(image, x, y, 0, combineLevel(level, level_));
}

void CQZFGadgetGraphic::setValue(int32_t blobId) {
  // Invalidating both before and after layout redraws the box at its old size and at its new one.
  invalidate();
  CQZFGadget::setValue(static_cast<uint16_t>(blobId));
  layout();
  invalidate();
}

int16_t CQZFGadgetGraphic::serialise(SerialiseStream& stream) {
  uint32_t value = static_cast<uint32_t>(getValue());
  CAppFieldWalk walk(stream);
  if (!walk.u32(value).ok()) return report(kGraphicSource, {90}, walk);
  if (walk.reading()) setValue(static_cast<int32_t>(value));
  return 0;
}
