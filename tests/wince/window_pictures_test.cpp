// What the desktop window sends to the display, picture by picture, counted
// rather than timed: the window's thread runs on the virtual clock, so a
// picture falls due only when the test moves the clock a refresh on, however
// slowly the machine runs. SDL's display-less driver writes every picture it
// is sent to a file (SDL_VIDEO_DUMMY_SAVE_FRAMES), which the tests read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "../common/wait_until.h"
#include "backend.h"
#include "device_screen.h"
#include "runtime_test_util.h"
#include "screen_fit.h"
#include "wince/host/clock.h"
#include "wince/host/system.h"
#include "wince/host/window.h"
#include "wince/shell.h"

namespace {

using namespace runtime_test;

constexpr uint64_t kPicturesRefresh = 100;  // longer than a display refresh
constexpr int kPicturesCard = 8;                   // a card is kPicturesCard x kPicturesCard device pixels
constexpr POINT kPicturesHome{100, 150};           // where the dragged card lies
constexpr POINT kPicturesFoundation{200, 10};      // where it comes to rest when let go
constexpr POINT kPicturesStock{10, 280};           // the tapped card glides from here
constexpr POINT kPicturesWaste{60, 280};           // to here
constexpr int kPicturesGlideSteps = 4;

// The program under test: a table of two cards drawn into a back buffer and
// copied to its window whole after every change, as the programs draw. A
// drag carries the red card and lets it come to rest on the foundation; a
// tap on the stock glides the blue card to the waste, one copy a step,
// while the tap is handled.
struct PicturesTable {
  POINT red = kPicturesHome;
  POINT blue = kPicturesStock;
  bool tapped = false;
  HWND window = nullptr;
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;

  void open(HWND hwnd) {
    window = hwnd;
    memory = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(240, 320, 1, 16, nullptr);
    old = SelectObject(memory, bitmap);
  }
  void close() {
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  void fill(int x, int y, int w, int h, COLORREF colour) {
    const RECT r{x, y, x + w, y + h};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(memory, &r, brush);
    DeleteObject(brush);
  }
  void draw() {
    fill(0, 0, 240, 320, RGB(255, 255, 255));
    fill(red.x, red.y, kPicturesCard, kPicturesCard, RGB(255, 0, 0));
    fill(blue.x, blue.y, kPicturesCard, kPicturesCard, RGB(0, 0, 255));
    HDC dc = GetDC(window);
    BitBlt(dc, 0, 0, 240, 320, memory, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
  }
  void stylus(UINT msg, POINT at) {
    if (msg == WM_LBUTTONDOWN) tapped = at.x < kPicturesStock.x + kPicturesCard && at.y >= kPicturesStock.y;
    if (tapped) {
      if (msg != WM_LBUTTONUP) return;
      for (int step = 1; step <= kPicturesGlideSteps; ++step) {
        blue.x = kPicturesStock.x + (kPicturesWaste.x - kPicturesStock.x) * step / kPicturesGlideSteps;
        draw();
      }
      return;
    }
    red = msg == WM_LBUTTONUP ? kPicturesFoundation : at;
    draw();
  }
};

PicturesTable& picturesTable() {
  static PicturesTable t;
  return t;
}

LRESULT CALLBACK picturesTableProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) {
    picturesTable().stylus(msg, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool liesAt(const std::optional<POINT>& found, POINT at) { return found && found->x == at.x && found->y == at.y; }

// One picture the display was sent: the window's pixels.
struct SentPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }

  // The device pixel where the first pixel of `colour` shows (top to bottom,
  // left to right), or none.
  std::optional<POINT> find(uint32_t colour) const {
    const wince::detail::ScreenFit fit = wince::detail::fitScreen(240, 320, width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (at(x, y) == colour) return wince::detail::devicePixelAt(fit, 240, 320, x, y);
      }
    }
    return std::nullopt;
  }
  // Whether it shows the whole table as the program drew it, fitted to the
  // window: each card where it lies, the table white, the border black.
  bool showsTable(POINT red, POINT blue) const {
    const wince::detail::ScreenFit fit = wince::detail::fitScreen(240, 320, width, height);
    const bool border = fit.x == 0 || at(0, height / 2) == 0;
    return liesAt(find(0xFF0000), red) && liesAt(find(0x0000FF), blue) &&
           at(fit.x + fit.width / 2, fit.y + fit.height * 3 / 4) == 0xFFFFFF && border;
  }
};

// SDL's allocations handed out again as soon as they are freed, the most
// recent first for a request of the same size, as a C library's allocator
// commonly does: a window surface made anew after a resize then keeps the
// address of the one before (the sanitizers' allocator never reuses one
// soon). Blocks allocated before it was installed go back to SDL's own
// functions.
class RecycledSdlAllocations {
 public:
  RecycledSdlAllocations() {
    SDL_GetMemoryFunctions(&state().malloc, &state().calloc, &state().realloc, &state().free);
    SDL_SetMemoryFunctions(allocate, zeroed, resize, release);
  }
  ~RecycledSdlAllocations() {
    SDL_SetMemoryFunctions(state().malloc, state().calloc, state().realloc, state().free);
    std::lock_guard<std::mutex> lock(state().mutex);
    for (auto& [size, blocks] : state().freed) {
      for (void* p : blocks) std::free(p);
    }
    state().freed.clear();
    state().sizes.clear();
  }

 private:
  struct State {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
    std::mutex mutex;
    std::unordered_map<void*, size_t> sizes;     // the blocks handed out
    std::map<size_t, std::vector<void*>> freed;  // by size, the newest last
  };
  static State& state() {
    static State s;
    return s;
  }
  static void* allocate(size_t size) {
    std::lock_guard<std::mutex> lock(state().mutex);
    std::vector<void*>& same = state().freed[size];
    void* p = nullptr;
    if (same.empty()) {
      p = std::malloc(std::max<size_t>(size, 1));
    } else {
      p = same.back();
      same.pop_back();
    }
    state().sizes[p] = size;
    return p;
  }
  static void* zeroed(size_t count, size_t size) {
    void* p = allocate(count * size);
    std::memset(p, 0, count * size);
    return p;
  }
  static void release(void* p) {
    if (p == nullptr) return;
    std::unique_lock<std::mutex> lock(state().mutex);
    const auto it = state().sizes.find(p);
    if (it == state().sizes.end()) {
      lock.unlock();
      state().free(p);
      return;
    }
    state().freed[it->second].push_back(p);
    state().sizes.erase(it);
  }
  static void* resize(void* p, size_t size) {
    if (p == nullptr) return allocate(size);
    size_t had = 0;
    {
      std::lock_guard<std::mutex> lock(state().mutex);
      const auto it = state().sizes.find(p);
      if (it == state().sizes.end()) return state().realloc(p, size);
      had = it->second;
    }
    void* q = allocate(size);
    std::memcpy(q, p, std::min(had, size));
    release(p);
    return q;
  }
};

// The voluntary context switches of one of this process's threads: how many
// times it went to sleep.
long threadSleeps(const std::string& thread) {
  std::ifstream status("/proc/self/task/" + thread + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  }
  return -1;
}

std::set<std::string> processThreads() {
  std::set<std::string> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    ids.insert(entry.path().filename().string());
  }
  return ids;
}

class WindowPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testFolder();
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
    wince::resetWindowing();
    wince::useVirtualClock(1000);
    ASSERT_TRUE(wince::selectDeviceProfile("smartphone"));
    wince::detail::resizeDeviceScreen(240, 320);
    const std::set<std::string> before = processThreads();
    std::string error;
    auto backend = wince::detail::makeSdlBackend({"test"}, 2, {}, &error);
    ASSERT_NE(backend, nullptr) << error;
    for (const std::string& id : processThreads()) {
      if (!before.count(id)) presenter_ = id;
    }
    backend_ = backend.get();
    wince::detail::installBackend(std::move(backend));
    picturesTable() = PicturesTable{};
    HWND hwnd = makeMainWindow(wince::programInstance(), picturesTableProc);
    SHFullScreen(hwnd, SHFS_HIDETASKBAR);
    picturesTable().open(hwnd);
    // The window's first pictures and the redraws its first events ask for;
    // then the table, a refresh later: once that is shown, every picture
    // asked for before it has been sent.
    feed({});
    wince::advanceClock(kPicturesRefresh);
    picturesTable().draw();
    feed({});
    ASSERT_TRUE(test_wait::waitUntil([&] { return !pictures().empty() && pictures().back().showsTable(kPicturesHome, kPicturesStock); }));
    sent_ = pictures().size();
  }

  void TearDown() override {
    picturesTable().close();
    wince::resetWindowing();
    wince::detail::installBackend(nullptr);
    wince::useRealClock();
    unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
    unsetenv("SDL_VIDEODRIVER");
    std::filesystem::current_path(cwd_);
  }

  // Queues desktop events, lets the back end take them and the program handle them.
  void feed(std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    backend_->pollEvents();
    wince::dispatchPending();
  }

  // The stylus on device pixel `at`, in the window's pixels at zoom 2.
  static SDL_Event mouse(Uint32 type, POINT at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = at.x * 2 + 1;
      e.motion.y = at.y * 2 + 1;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = at.x * 2 + 1;
      e.button.y = at.y * 2 + 1;
    }
    return e;
  }

  static SDL_Window* window() {
    for (Uint32 id = 1; id < 1000; ++id) {
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
  }

  // Every picture the display was sent so far, in order (a picture is read
  // once its file is whole).
  // A picture file written whole: its header gives its size only once the
  // last row is in.
  static bool written(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[6] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const uintmax_t size = header[2] | header[3] << 8 | header[4] << 16 | static_cast<uintmax_t>(header[5]) << 24;
    std::error_code error;
    return size != 0 && size == std::filesystem::file_size(file, error) && !error;
  }

  const std::vector<SentPicture>& pictures() {
    std::map<int, std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("SDL_window", 0) == 0) files[std::atoi(name.c_str() + name.find('-') + 1)] = entry.path();
    }
    auto file = files.begin();
    std::advance(file, std::min(read_.size(), files.size()));
    for (; file != files.end(); ++file) {
      if (!written(file->second)) break;
      SDL_Surface* bmp = SDL_LoadBMP(file->second.c_str());
      if (bmp == nullptr) break;
      SDL_Surface* rgb = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_RGB888, 0);
      SDL_FreeSurface(bmp);
      SentPicture p{rgb->w, rgb->h, std::vector<uint32_t>(static_cast<size_t>(rgb->w) * rgb->h)};
      for (int y = 0; y < rgb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) p.rgb[static_cast<size_t>(y) * rgb->w + x] = row[x] & 0xFFFFFF;
      }
      SDL_FreeSurface(rgb);
      read_.push_back(std::move(p));
    }
    return read_;
  }

  // The window resized, and its surface, as the desktop would: with the
  // window's thread kept off the display meanwhile.
  void resize(int width, int height) {
    const auto display = backend_->holdDisplay();
    SDL_SetWindowSize(window(), width, height);
  }
  SDL_Surface* surface() {
    const auto display = backend_->holdDisplay();
    return SDL_GetWindowSurface(window());
  }

  // The next picture sent after the `sent_` counted so far.
  const SentPicture& nextPicture() {
    const size_t want = ++sent_;
    EXPECT_TRUE(test_wait::waitUntil([&] { return pictures().size() >= want; })) << "no picture " << want;
    static const SentPicture kNone;
    return pictures().size() >= want ? pictures()[want - 1] : kNone;
  }

  std::filesystem::path folder_;
  std::filesystem::path cwd_;
  wince::detail::Backend* backend_ = nullptr;
  std::string presenter_;  // the window's thread
  std::vector<SentPicture> read_;
  size_t sent_ = 0;
};

// A card dragged by a hand on a mouse: the window takes the moves faster
// than the display shows them. When the card is let go, the next picture
// sent shows it at rest, not where an earlier move had put it; a tapped
// card's glide shows each of its steps, one a refresh.
TEST_F(WindowPictures, ALetGoCardRestsInTheNextPictureAndAGlideShowsEachStep) {
  feed({mouse(SDL_MOUSEBUTTONDOWN, kPicturesHome)});
  for (int step = 1; step <= 5; ++step) feed({mouse(SDL_MOUSEMOTION, {kPicturesHome.x + 10 * step, kPicturesHome.y - 10 * step})});
  feed({mouse(SDL_MOUSEBUTTONUP, {180, 40})});
  EXPECT_EQ(pictures().size(), sent_);  // the clock stood still: nothing was due
  wince::advanceClock(kPicturesRefresh);
  EXPECT_TRUE(nextPicture().showsTable(kPicturesFoundation, kPicturesStock));

  feed({mouse(SDL_MOUSEBUTTONDOWN, kPicturesStock), mouse(SDL_MOUSEBUTTONUP, kPicturesStock)});
  for (int step = 1; step <= kPicturesGlideSteps; ++step) {
    SCOPED_TRACE(step);
    wince::advanceClock(kPicturesRefresh);
    EXPECT_TRUE(nextPicture().showsTable(kPicturesFoundation, {kPicturesStock.x + (kPicturesWaste.x - kPicturesStock.x) * step / kPicturesGlideSteps, kPicturesStock.y}));
  }
  // Nothing else waited: the next picture is the next one drawn.
  wince::advanceClock(kPicturesRefresh);
  picturesTable().red = kPicturesHome;
  picturesTable().draw();
  EXPECT_TRUE(nextPicture().showsTable(kPicturesHome, kPicturesWaste));
}

// A window made larger is drawn anew, whole and fitted to its size, without
// any input after the resize.
TEST_F(WindowPictures, AResizedWindowIsDrawnAnewWithNoInput) {
  resize(1000, 1000);
  feed({});
  const SentPicture& p = nextPicture();
  EXPECT_EQ(p.width, 1000);
  EXPECT_TRUE(p.showsTable(kPicturesHome, kPicturesStock));
}

// An uncovered window is sent to the display again, whole.
TEST_F(WindowPictures, AnExposedWindowIsSentAgain) {
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(window());
  feed({exposed});
  EXPECT_TRUE(nextPicture().showsTable(kPicturesHome, kPicturesStock));
}

// A picture that falls due after a resize, before the program has read the
// desktop's word of it, is drawn fitted to the new size, also into a window
// surface that was made anew at the old one's address.
TEST_F(WindowPictures, APictureAfterAResizeIsFittedToItWhereverTheSurfaceLies) {
  const RecycledSdlAllocations recycled;
  // A surface allocated while they are recycled, which the window's thread
  // has drawn into.
  resize(700, 900);
  feed({});
  ASSERT_TRUE(nextPicture().showsTable(kPicturesHome, kPicturesStock));
  SDL_Surface* before = surface();
  resize(1000, 1000);
  ASSERT_EQ(surface(), before) << "the surface made anew did not keep its address";
  wince::advanceClock(kPicturesRefresh);
  picturesTable().blue = kPicturesWaste;
  picturesTable().draw();
  const SentPicture& p = nextPicture();
  EXPECT_EQ(p.width, 1000);
  EXPECT_TRUE(p.showsTable(kPicturesHome, kPicturesWaste));
}

// A program that copies an unchanged screen to its window (a frame at rest)
// hands the window's thread nothing and does not wake it.
TEST_F(WindowPictures, AnUnchangedScreenDoesNotWakeTheWindowsThread) {
  ASSERT_FALSE(presenter_.empty());
  const long before = threadSleeps(presenter_);
  for (int frame = 0; frame < 200; ++frame) picturesTable().draw();
  EXPECT_LT(threadSleeps(presenter_) - before, 10);
  // A change still wakes it.
  wince::advanceClock(kPicturesRefresh);
  picturesTable().blue = kPicturesWaste;
  picturesTable().draw();
  EXPECT_TRUE(nextPicture().showsTable(kPicturesHome, kPicturesWaste));
}

}  // namespace
