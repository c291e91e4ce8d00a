/*
 * Loads three image sets for the loading screen and draws its progress picture: a background fill,
 * a picture, a bar frame and a bar clipped to the loaded fraction. loadImages must run first, as
 * it finds the application's graphics and keeps them; drawProgress does nothing until every set is
 * loaded. releaseImages, also run by the destructor, releases only the sets loadImages counted and
 * drops the graphics.
 */
#include "app_load_screen.h"

#include <span>

#include "app_value_tables.h"
#include "qzf_application.h"
#include "qzf_graphics.h"

namespace {

constexpr int kLoadSets[] = {5, 7, 6};
constexpr uint16_t kBar = 236;
constexpr uint16_t kPicture = 238;
constexpr uint16_t kBarFrame = 239;

}  // namespace

CAppLoadScreen::~CAppLoadScreen() { releaseImages(); }

// No work counts as done: a total of 0 gives 100, and 3 of 4 gives 75.
int CAppLoadScreen::getPercent() const { return getTotal() == 0 ? 100 : getCurrent() * 100 / getTotal(); }

int16_t CAppLoadScreen::loadImages(int) {
  auto* app = findOwner<CQZFApplication>();
  CQZFGraphics* graphics = app ? app->getGraphics() : nullptr;
  if (!graphics) return CQZFApplication::report(this, "app_load_screen", __LINE__, QZ_ERR_BAD_STATE);
  setGraphics(graphics);
  for (int set : kLoadSets) {
    if (const int16_t r = graphics->loadBlobSet(set, 0); r < 0) return r;
    // Counted one by one, so a failure partway leaves only the sets already loaded for
    // releaseImages.
    ++loadedSets_;
  }
  return 0;
}

void CAppLoadScreen::releaseImages() {
  CQZFGraphics* graphics = getGraphics();
  for (int i = 0; graphics && i < loadedSets_; ++i) graphics->releaseBlobSet(kLoadSets[i]);
  loadedSets_ = 0;
  setGraphics(nullptr);
}

bool CAppLoadScreen::imagesLoaded() const {
  const CQZFGraphics* g = getGraphics();
  if (!g) return false;
  for (int set : kLoadSets) {
    if (!g->isBlobSetLoaded(set)) return false;
  }
  return true;
}

void CAppLoadScreen::drawProgress() {
  if (!imagesLoaded()) return;
  CQZFGraphics* g = getGraphics();
  auto* app = findOwner<CQZFApplication>();
  const std::span<const int16_t> t = app ? app->getCurrentValueTable() : std::span<const int16_t>();
  // Only the screen-width entry is checked against the table's size before the table is read.
  if (t.size() <= kAppValueScreenWidth) return;
  g->drawToScreen();
  g->fillRect(0, 0, t[kAppValueScreenWidth], t[kAppValueScreenHeight], 0, CQZFGraphics::kOpaque,
              CQZFGraphics::makeColour(30, 62, 31));
  g->drawBlob(kPicture, t[kAppValueLoadPictureX], t[kAppValueLoadPictureY], 0, CQZFGraphics::kOpaque);
  g->drawBlob(kBarFrame, t[kAppValueLoadBarFrameX], t[kAppValueLoadBarFrameY], 0, CQZFGraphics::kOpaque);
  g->flush();
  // The clip is as wide as the loaded fraction of the bar: 50 percent of 200 shows 100 of the
  // bar's pixels.
  g->setClipRect(t[kAppValueProgressX], t[kAppValueProgressY], getPercent() * t[kAppValueProgressWidth] / 100,
                 t[kAppValueProgressHeight]);
  g->drawBlob(kBar, t[kAppValueProgressX], t[kAppValueProgressY], 0, CQZFGraphics::kOpaque);
  g->flush();
  g->clearClipRect();
  g->updateScreen(nullptr);
}
