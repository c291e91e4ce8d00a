/*
 * Keeps two whole screens: shown_, what the display shows, and last_, what it will show once every
 * waiting picture is shown. add compares each new screen with last_, keeps only the band of rows
 * that differ, and moves last_ forward. showDue and showAll copy waiting bands into shown_ in
 * order and report the rows they touched. Buffers of shown pictures are reused through spare_.
 * Input numbers tie pictures to the input they answer, and a picture for a newer input drops the
 * ones still waiting.
 */
#include "picture_queue.h"

#include <algorithm>
#include <cstring>

namespace wince::detail {

namespace {

// Bounds on the pictures waiting: a program that copies faster than the
// display shows is at most this many pictures ahead of it, and they hold at
// most this many screens' worth of rows; past that the newest picture takes
// in the next.
constexpr size_t kMostPictures = 64;
constexpr size_t kMostScreens = 2;
// Buffers of shown pictures kept for the next ones (a drag makes and drops
// one a pointer move).
constexpr size_t kSpareBuffers = 4;

}  // namespace

// width_ is kept at least 1 because it divides screen sizes; both screens start zeroed, which is
// the black display.
PictureQueue::PictureQueue(int width, int height, uint64_t refreshMs)
    : width_(std::max(width, 1)),
      refreshMs_(refreshMs),
      shown_(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0)),
      last_(shown_) {}

std::optional<ScreenRows> PictureQueue::changedRows(const std::vector<uint16_t>& base,
                                                    const std::vector<uint16_t>& screen) const {
  // Scans down from the top and up from the bottom for rows that differ; the upward scan needs no
  // bound because row first is known to differ, and nullopt means the screens are identical.
  const int height = static_cast<int>(screen.size()) / width_;
  const size_t rowBytes = static_cast<size_t>(width_) * sizeof(uint16_t);
  auto same = [&](int y) {
    const size_t at = static_cast<size_t>(y) * width_;
    return std::memcmp(base.data() + at, screen.data() + at, rowBytes) == 0;
  };
  int first = 0;
  while (first < height && same(first)) ++first;
  if (first == height) return std::nullopt;
  int last = height - 1;
  while (same(last)) --last;
  return ScreenRows{first, last};
}

void PictureQueue::store(Picture& picture, const std::vector<uint16_t>& screen, ScreenRows rows) const {
  picture.first = rows.first;
  const auto begin = screen.begin() + static_cast<ptrdiff_t>(rows.first) * width_;
  // assign reuses the capacity of a buffer taken from spare_.
  picture.rows.assign(begin, begin + static_cast<ptrdiff_t>(rows.last - rows.first + 1) * width_);
}

size_t PictureQueue::storedRows() const {
  size_t rows = 0;
  for (const Picture& p : pictures_) rows += p.rows.size() / static_cast<size_t>(width_);
  return rows;
}

// The pictures waiting are overtaken: the display will show the screen as
// it is now instead.
void PictureQueue::dropWaiting() {
  for (Picture& p : pictures_) {
    const auto from = shown_.begin() + static_cast<ptrdiff_t>(p.first) * width_;
    // Puts the displayed rows back into last_ over each dropped band, so last_ equals shown_ there
    // and the next comparison is made against what the display really shows.
    std::copy(from, from + static_cast<ptrdiff_t>(p.rows.size()), last_.begin() + (from - shown_.begin()));
    keepSpare(p);
  }
  pictures_.clear();
}

void PictureQueue::keepSpare(Picture& picture) {
  if (spare_.size() < kSpareBuffers) spare_.push_back(std::move(picture));
}

bool PictureQueue::changes(const std::vector<uint16_t>& screen, uint64_t input, bool forInput) const {
  if (screen.empty() || screen.size() != shown_.size()) return false;
  return (forInput && input != addedFor_) || changedRows(last_, screen).has_value();
}

bool PictureQueue::add(const std::vector<uint16_t>& screen, uint64_t input, bool forInput) {
  if (screen.empty() || screen.size() != shown_.size()) return false;
  if (forInput && !pictures_.empty() && pictures_.back().input != input) dropWaiting();
  const std::optional<ScreenRows> rows = changedRows(last_, screen);
  if (!rows) return false;
  const size_t height = screen.size() / static_cast<size_t>(width_);
  const size_t newRows = static_cast<size_t>(rows->last - rows->first + 1);
  // Past either bound the new band is merged into the newest picture: newest rows 10..19 and a
  // change at 15..30 make it hold rows 10..30 of the current screen. With height 320 the row bound
  // is 640. The merged picture keeps its own input, and addedFor_ is left as it was.
  if (!pictures_.empty() && (pictures_.size() >= kMostPictures || storedRows() + newRows > kMostScreens * height)) {
    Picture& newest = pictures_.back();
    const int newestLast = newest.first + static_cast<int>(newest.rows.size()) / width_ - 1;
    store(newest, screen, {std::min(newest.first, rows->first), std::max(newestLast, rows->last)});
  } else {
    Picture picture;
    if (!spare_.empty()) {
      picture = std::move(spare_.back());
      spare_.pop_back();
    }
    picture.input = input;
    addedFor_ = input;
    store(picture, screen, *rows);
    pictures_.push_back(std::move(picture));
  }
  // last_ takes the changed rows on either path, so the next add compares against them.
  const auto begin = screen.begin() + static_cast<ptrdiff_t>(rows->first) * width_;
  std::copy(begin, begin + static_cast<ptrdiff_t>(newRows) * width_,
            last_.begin() + static_cast<ptrdiff_t>(rows->first) * width_);
  return true;
}

ScreenRows PictureQueue::show(Picture& picture) {
  std::copy(picture.rows.begin(), picture.rows.end(), shown_.begin() + static_cast<ptrdiff_t>(picture.first) * width_);
  return {picture.first, picture.first + static_cast<int>(picture.rows.size()) / width_ - 1};
}

// Shows at most one picture per call, the oldest, and only once a refresh has passed; its buffer
// goes to spare_ before it is erased.
std::optional<ScreenRows> PictureQueue::showDue(uint64_t now) {
  const std::optional<uint64_t> due = msUntilDue(now);
  if (!due || *due > 0) return std::nullopt;
  const ScreenRows rows = show(pictures_.front());
  keepSpare(pictures_.front());
  pictures_.erase(pictures_.begin());
  lastShownAt_ = now;
  return rows;
}

std::optional<ScreenRows> PictureQueue::showAll() {
  std::optional<ScreenRows> all;
  for (Picture& p : pictures_) {
    const ScreenRows rows = show(p);
    // Reports the union of the bands, rows between them included: bands 5..9 and 40..42 report
    // 5..42.
    all = all ? ScreenRows{std::min(all->first, rows.first), std::max(all->last, rows.last)} : rows;
    keepSpare(p);
  }
  pictures_.clear();
  return all;
}

std::optional<uint64_t> PictureQueue::msUntilDue(uint64_t now) const {
  if (pictures_.empty()) return std::nullopt;
  // Nothing shown yet counts as due. With the last picture shown at 1000, a refresh of 16 and now
  // at 1010, 6 ms remain.
  if (!lastShownAt_ || now >= *lastShownAt_ + refreshMs_) return 0;
  return *lastShownAt_ + refreshMs_ - now;
}

}  // namespace wince::detail
