#include "window_presenter.h"

#include <chrono>
#include <utility>

#include "screen_fit.h"
#include "wince/clock.h"
#include "wince/host/clock.h"

namespace wince::detail {

namespace {

// The border around the screen where the window's shape differs from it
// (0xRRGGBB).
constexpr uint32_t kBorder = 0x000000;

}  // namespace

WindowPresenter::WindowPresenter(SDL_Window* window, int width, int height, uint64_t refreshMs,
                                 const std::atomic<bool>* lost, std::function<void()> shown)
    : window_(window),
      width_(width),
      height_(height),
      lost_(lost),
      shown_(std::move(shown)),
      pictures_(width, height, refreshMs) {
  // On the virtual clock (tests) a picture falls due when the clock moves.
  clockListener_ = addClockListener([this] {
    { std::lock_guard<std::mutex> lock(mutex_); }
    changed_.notify_all();
  });
  thread_ = std::thread([this] {
    run();
    // What SDL kept for this thread (it is not one of SDL's own).
    SDL_TLSCleanup();
  });
}

WindowPresenter::~WindowPresenter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
  removeClockListener(clockListener_);
}

// The program's thread neither waits for this thread's lock nor wakes it
// when the screen shows what the window will show anyway; it wakes it only
// for a picture that nothing waits before (the thread already waits for the
// due time of those waiting).
void WindowPresenter::add(const std::vector<uint16_t>& screen, uint64_t input, bool forInput) {
  if (!pictures_.changes(screen, input, forInput)) return;
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool waited = pictures_.waiting() > 0;
    first = pictures_.add(screen, input, forInput) && !waited;
  }
  if (first) changed_.notify_all();
}

void WindowPresenter::redrawAll() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    redraw_ = true;
  }
  changed_.notify_all();
}

void WindowPresenter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (lost_->load()) {
      changed_.wait(lock, [this] { return stop_; });
      return;
    }
    const std::optional<uint64_t> due = pictures_.msUntilDue(clockNowMs());
    if (!redraw_ && (!due || *due > 0)) {
      // Woken by a picture, a redraw, the end, or the virtual clock moving.
      if (due && !virtualClockActive()) {
        changed_.wait_for(lock, std::chrono::milliseconds(*due));
      } else {
        changed_.wait(lock);
      }
      continue;
    }
    lock.unlock();
    {
      std::lock_guard<std::mutex> drawing(drawing_);
      bool all = false;
      std::optional<ScreenRows> rows;
      {
        std::lock_guard<std::mutex> again(mutex_);
        all = std::exchange(redraw_, false);
        rows = pictures_.showDue(clockNowMs());
      }
      if (!lost_->load()) {
        if (all) {
          drawAll();
        } else if (rows) {
          draw(*rows);
        }
      }
      if (shown_) shown_();
    }
    lock.lock();
  }
}

bool WindowPresenter::capture(std::vector<uint8_t>* rgb, int* width, int* height, std::string* error) {
  std::lock_guard<std::mutex> drawing(drawing_);
  std::optional<ScreenRows> rows;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rows = pictures_.showAll();
  }
  SDL_Surface* surface = lost_->load() ? nullptr : SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    if (error) *error = lost_->load() ? "the display is gone" : SDL_GetError();
    return false;
  }
  if (!laidOutFor(surface)) {
    drawAll();
  } else if (rows) {
    draw(*rows);
  }
  rgb->resize(static_cast<size_t>(surface->w) * surface->h * 3);
  if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_RGB24, rgb->data(), surface->w * 3) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  *width = surface->w;
  *height = surface->h;
  return true;
}

bool WindowPresenter::laidOutFor(const SDL_Surface* surface) const {
  return surface == laidOut_ && surface->w == laidOutWidth_ && surface->h == laidOutHeight_;
}

void WindowPresenter::layout(SDL_Surface* surface) {
  const SDL_PixelFormat* f = surface->format;
  staged_ = f->BytesPerPixel != 4 || f->Rloss != 0 || f->Gloss != 0 || f->Bloss != 0;
  const PixelFormat32 format = staged_ ? PixelFormat32{} : PixelFormat32{f->Rshift, f->Gshift, f->Bshift, f->Amask};
  scaler_.layout(fitScreen(width_, height_, surface->w, surface->h), width_, height_, surface->w, surface->h, format);
  laidOut_ = surface;
  laidOutWidth_ = surface->w;
  laidOutHeight_ = surface->h;
}

// The window's pixels to draw into: the surface's own when they are 32-bit
// with 8 bits a channel, else a 32-bit copy converted after drawing.
PixelTarget WindowPresenter::target(SDL_Surface* surface) {
  if (!staged_) return {static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
  staging_.resize(static_cast<size_t>(surface->w) * surface->h * 4);
  return {staging_.data(), surface->w * 4, surface->w, surface->h};
}

// Window rows drawn into the staging copy go on to the surface.
void WindowPresenter::unstage(SDL_Surface* surface, WindowRows rows) {
  if (!staged_ || rows.count <= 0) return;
  SDL_ConvertPixels(surface->w, rows.count, SDL_PIXELFORMAT_RGB888,
                    staging_.data() + static_cast<size_t>(rows.top) * surface->w * 4, surface->w * 4,
                    surface->format->format, static_cast<uint8_t*>(surface->pixels) + rows.top * surface->pitch,
                    surface->pitch);
}

// The whole window anew: the picture where it now stands and the border
// round it.
void WindowPresenter::drawAll() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  layout(surface);
  const PixelTarget out = target(surface);
  scaler_.border(out, kBorder);
  scaler_.draw(pictures_.shown().data(), 0, height_ - 1, out);
  unstage(surface, {0, surface->h});
  SDL_UpdateWindowSurface(window_);
}

// Only the window rows that show the device rows that changed are drawn and
// sent to the desktop.
void WindowPresenter::draw(ScreenRows rows) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (!laidOutFor(surface)) {
    drawAll();
    return;
  }
  const WindowRows drawn = scaler_.draw(pictures_.shown().data(), rows.first, rows.last, target(surface));
  if (drawn.count <= 0) return;
  unstage(surface, drawn);
  const SDL_Rect band{0, drawn.top, surface->w, drawn.count};
  SDL_UpdateWindowSurfaceRects(window_, &band, 1);
}

}  // namespace wince::detail
