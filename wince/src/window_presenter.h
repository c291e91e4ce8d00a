// Shows the device screen in the desktop window on a thread of its own: the
// program's thread hands over pictures (PictureQueue) and goes on at once;
// this thread shows one each refresh, when it is due, however busy the
// program is, drawing only the window rows that changed (ScreenScaler) and
// sending only those to the desktop.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "picture_queue.h"
#include "screen_scaler.h"

namespace wince::detail {

class WindowPresenter {
 public:
  // Shows pictures of a width x height screen in `window`, one every
  // refreshMs at most. `lost` is set when the display goes away (nothing is
  // drawn after that); `shown` is called, the display held, after each
  // picture sent to the desktop (it may have read the program's desktop
  // events on the way).
  WindowPresenter(SDL_Window* window, int width, int height, uint64_t refreshMs, const std::atomic<bool>* lost,
                  std::function<void()> shown);
  ~WindowPresenter();

  // The screen as it is now, made after input number `input`, while handling
  // it when `forInput` (PictureQueue::add). Called by one thread only.
  void add(const std::vector<uint16_t>& screen, uint64_t input, bool forInput);
  // The window is drawn anew (its size changed, or it was uncovered).
  void redrawAll();
  // Every picture shown, then the window's pixels as 8-bit RGB.
  bool capture(std::vector<uint8_t>* rgb, int* width, int* height, std::string* error);
  // Held by the program's thread while it talks to the display (reads its
  // events, asks things of the window): the display's connection serves one
  // thread at a time, and a lost one breaks under two.
  std::unique_lock<std::mutex> holdDisplay() { return std::unique_lock<std::mutex>(drawing_); }

 private:
  void run();
  void drawAll();
  void draw(ScreenRows rows);
  void layout(SDL_Surface* surface);
  bool laidOutFor(const SDL_Surface* surface) const;
  PixelTarget target(SDL_Surface* surface);
  void unstage(SDL_Surface* surface, WindowRows rows);

  SDL_Window* window_;
  int width_;
  int height_;
  const std::atomic<bool>* lost_;
  std::function<void()> shown_;

  // Held while the window's pixels are drawn or read, while the picture the
  // display shows changes (the drawing reads it), and while anything else
  // talks to the display (holdDisplay).
  std::mutex drawing_;
  ScreenScaler scaler_;
  const SDL_Surface* laidOut_ = nullptr;
  int laidOutWidth_ = 0;
  int laidOutHeight_ = 0;
  bool staged_ = false;  // the surface's pixels are not 32-bit: drawn through staging_
  std::vector<uint8_t> staging_;

  // Held while pictures are handed over and taken.
  std::mutex mutex_;
  std::condition_variable changed_;
  PictureQueue pictures_;
  bool redraw_ = true;
  bool stop_ = false;
  int clockListener_ = -1;
  std::thread thread_;
};

}  // namespace wince::detail
