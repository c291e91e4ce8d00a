/*
 * Draws a small picture of a game's opening layout inside a rectangle whose place and size come
 * from value entries read through CAppPlayServices. init must run first: it finds the application
 * and profile and creates the services. Without them value() yields 0 and setGameType builds no
 * definition. setGameType rebuilds a CAppGameDefinition for the type and marks the area for
 * redrawing. draw picks up a changed game type from the settings, then paints only while the area
 * is dirty, turning each pile's layout coordinates into pixels offset by the area's origin.
 */
#include "app_game_preview.h"

#include <new>

#include "app_application.h"
#include "app_form_user.h"
#include "app_game_definition.h"
#include "app_game_settings.h"
#include "app_play_services.h"
#include "app_settings.h"
#include "app_value_tables.h"
#include "qzf_graphics.h"

namespace {

// Face-up rules of the definition's piles.
constexpr int kAllUp = 0, kLastUp = 2, kEvenUp = 3;
// Reserve layouts: fanned down by 3, or stacked.
constexpr int kFanned = 1, kStacked = 4;
// Pixels between successive cards of a fanned reserve; a stacked reserve draws every card at the
// same place.
constexpr int kReserveStep = 3;
// Yukon shows the last five cards of a column.
constexpr int kYukonFaceUp = 5;

uint16_t faceUpColour() { return CQZFGraphics::makeColour(240, 230, 250); }
uint16_t faceDownColour() { return CQZFGraphics::makeColour(70, 70, 70); }

}  // namespace

CAppGamePreview::CAppGamePreview(CQZFObject* owner) : CQZFObject(owner) {}
CAppGamePreview::~CAppGamePreview() = default;

int16_t CAppGamePreview::init(int32_t gameType) {
  app_ = findOwner<CAppApplication>();
  CAppUserForm* profile = app_ ? app_->getUserForm() : nullptr;
  if (!profile) return CQZFApplication::report(this, "app_game_preview", __LINE__, QZ_ERR_BAD_STATE);
  // nothrow new yields null on failure, which the next line reports as out of memory.
  services_.reset(new (std::nothrow) CAppPlayServices(*app_, *profile));
  if (!services_) return CQZFApplication::report(this, "app_game_preview", __LINE__, QZ_ERR_NO_MEMORY);
  setGameType(gameType);
  return 0;
}

int CAppGamePreview::value(int entry) const { return services_ ? services_->value(entry) : 0; }

QZRect CAppGamePreview::area() const {
  return {static_cast<int16_t>(value(kAppValuePreviewX)), static_cast<int16_t>(value(kAppValuePreviewY)),
          static_cast<int16_t>(value(kValuePreviewAreaWidth)), static_cast<int16_t>(value(kValuePreviewAreaHeight))};
}

void CAppGamePreview::setGameType(int32_t gameType) {
  type_ = gameType;
  // The old definition is dropped first, so with no services none is left and draw paints nothing.
  definition_.reset();
  if (!services_) return;
  // The services' settings are refreshed before the new definition is set up from them.
  services_->pullSettings();
  definition_.reset(new (std::nothrow) CAppGameDefinition(this));
  // A definition is set up only for types 1 to kAppGameTypes.
  if (definition_ && gameType >= 1 && gameType <= kAppGameTypes) definition_->setup(gameType, true, *services_);
  invalidate();
}

void CAppGamePreview::invalidate() const {
  if (CQZFGraphics* graphics = app_ ? app_->getGraphics() : nullptr) graphics->invalidateRectangle(area());
}

bool CAppGamePreview::isDirty() const {
  const CQZFGraphics* graphics = app_ ? app_->getGraphics() : nullptr;
  return graphics && graphics->isRectangleDirty(area());
}

void CAppGamePreview::drawCard(bool faceUp, int x, int y) const {
  CQZFGraphics* graphics = app_->getGraphics();
  const int w = value(kValuePreviewCardWidth), h = value(kValuePreviewCardHeight);
  graphics->fillRect(x, y, w, h, 0, CQZFGraphics::kOpaque, faceUp ? faceUpColour() : faceDownColour());
  graphics->drawFrame(x, y, w, h, 1, CQZFGraphics::kOpaque, 0);
}

void CAppGamePreview::drawEmptyPile(int x, int y) const {
  app_->getGraphics()->drawFrame(x, y, value(kValuePreviewCardWidth), value(kValuePreviewCardHeight), 1, CQZFGraphics::kOpaque,
                                 faceUpColour());
}

// Face-up test for card i of n dealt cards. With kLastUp and n = 4, only i = 3 is up; with
// kEvenUp, i = 0 and 2 are up; any unknown rule draws face down.
bool CAppGamePreview::isFaceUp(int rule, int i, int n) const {
  switch (rule) {
    case kAllUp: return true;
    case kLastUp: return i == n - 1;
    case kEvenUp: return i % 2 == 0;
    default: return false;
  }
}

// Stock, waste, foundations, tableau, reserves, cells, in that order.
void CAppGamePreview::draw() {
  CAppSettings* settings = app_ ? app_->getSettings() : nullptr;
  // The flag is cleared after the rebuild, so one settings change rebuilds the definition once.
  if (settings && settings->settingsChanged) {
    setGameType(static_cast<int32_t>(settings->currentGameType));
    settings->settingsChanged = 0;
  }
  // Only a dirty area is painted; setGameType and invalidate mark it.
  if (!definition_ || !app_->getGraphics() || !isDirty()) return;
  const CAppGameDefinition& d = *definition_;
  const QZRect origin = area();
  const auto x = [&](int32_t layout) { return origin.x + services_->toPixelX(layout); };
  const auto y = [&](int32_t layout) { return origin.y + services_->toPixelY(layout); };
  if (d.hasStock) drawCard(d.stock.stockFaceUp != 0, x(d.stock.x), y(d.stock.y));
  if (d.hasWaste) drawEmptyPile(x(d.waste.x), y(d.waste.y));
  for (const FoundationSpec& f : d.foundations) {
    // A foundation that starts with a seed rank shows a face-up card; the others show an empty
    // outline.
    if (f.seedRank != 0) drawCard(true, x(f.x), y(f.y));
    else drawEmptyPile(x(f.x), y(f.y));
  }
  const int step = value(kAppValuePreviewStep);
  for (const TableauSpec& t : d.tableaux) {
    const int n = t.dealCount;
    // A column dealt no cards still shows its place as an outline.
    if (n == 0) drawEmptyPile(x(t.x), y(t.y));
    for (int i = 0; i < n; ++i) {
      // Yukon with last-up dealing also turns up the last five cards. For n = 7, the test i > 1
      // makes cards 2 to 6 face up.
      const bool yukonUp = type_ == kGameYukon && t.dealFaceMode == kLastUp && i > n - 1 - kYukonFaceUp;
      drawCard(isFaceUp(t.dealFaceMode, i, n) || yukonUp, x(t.x), y(t.y) + i * step);
    }
  }
  for (const ReserveSpec& r : d.reserves) {
    // Reserves with any other fan mode are not drawn.
    if (r.fanMode != kFanned && r.fanMode != kStacked) continue;
    for (int i = 0; i < r.dealCount; ++i) {
      drawCard(isFaceUp(r.dealFaceMode, i, r.dealCount), x(r.x),
               y(r.y) + (r.fanMode == kFanned ? kReserveStep * i : 0));
    }
  }
  for (const CellSpec& c : d.cells) drawEmptyPile(x(c.x), y(c.y));
}
