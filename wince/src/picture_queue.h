// The pictures of the device screen that a display is to show, one each
// refresh, in the order the program made them, while the program goes on.
// Each picture waiting is kept as the band of rows that differ from the
// picture before it. A picture made while handling newer input replaces
// those still waiting: they show what the input has overtaken (a dragged card
// is drawn where the pointer is, not where it was). Pictures made for one
// input (a card's glide), and those made outside input (a timer's), wait
// their turn; past a bound the newest takes in the next.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace wince::detail {

// Device rows first..last.
struct ScreenRows {
  int first = 0;
  int last = 0;
};

class PictureQueue {
 public:
  // Pictures of a width x height screen, shown at most one every refreshMs;
  // the display starts black.
  PictureQueue(int width, int height, uint64_t refreshMs);

  // The screen as it is now, made after input number `input`, while handling
  // that input when `forInput`. Nothing when it shows what the display will
  // show anyway (or is not of the queue's size); whether a picture was kept.
  bool add(const std::vector<uint16_t>& screen, uint64_t input, bool forInput);

  // Whether add would change what waits: false when the screen shows what
  // the display will show anyway and no newer input overtakes the pictures
  // waiting. It reads only what add alone changes, so the thread that adds
  // may ask it without the lock that guards the queue.
  bool changes(const std::vector<uint16_t>& screen, uint64_t input, bool forInput) const;

  // When a refresh has passed since the last picture shown: the oldest
  // picture waiting becomes the display's, and the rows it changed.
  std::optional<ScreenRows> showDue(uint64_t now);

  // Every picture waiting shown at once; the rows they changed.
  std::optional<ScreenRows> showAll();

  // How long until the next picture is due: 0 when one is due now, none
  // when none waits.
  std::optional<uint64_t> msUntilDue(uint64_t now) const;

  // What the display shows.
  const std::vector<uint16_t>& shown() const { return shown_; }
  size_t waiting() const { return pictures_.size(); }

 private:
  struct Picture {
    uint64_t input = 0;
    int first = 0;
    std::vector<uint16_t> rows;  // rows first.., width pixels each
  };

  std::optional<ScreenRows> changedRows(const std::vector<uint16_t>& base, const std::vector<uint16_t>& screen) const;
  void dropWaiting();
  void keepSpare(Picture& picture);
  void store(Picture& picture, const std::vector<uint16_t>& screen, ScreenRows rows) const;
  size_t storedRows() const;
  ScreenRows show(Picture& picture);

  int width_;
  uint64_t refreshMs_;
  std::vector<uint16_t> shown_;    // what the display shows
  std::vector<uint16_t> last_;     // what it shows once every waiting picture is shown
  uint64_t addedFor_ = 0;          // the input of the newest picture kept
  std::vector<Picture> pictures_;  // oldest first
  std::vector<Picture> spare_;     // shown pictures, their buffers kept for the next
  std::optional<uint64_t> lastShownAt_;
};

}  // namespace wince::detail
