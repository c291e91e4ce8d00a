// Per-frame drawing at 240x320 and 480x640 and DCT decoding, each with a
// reference measured in the same run.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <immintrin.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "imgpack_blob.h"
#include "imgpack_jpeg.h"
#include "qz_blob.h"
#include "qz_dct.h"
#include "qz_fill.h"
#include "qz_plane.h"
#include "qz_screen.h"

namespace {

// Cards are laid out 13 to a row, so the 52 faces fill four rows, with i / 13 running from 0 to 3.
constexpr int kCards = 52;

// A 36 x 48 card face with rounded corners and a pattern of its own.
imgpack::BlobImage cardFace(int index) {
  imgpack::BlobImage b;
  b.id = static_cast<int16_t>(index);
  b.width = 36;
  b.height = 48;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 36; ++x) {
      // cx and cy measure how far a pixel lies outside the inner box that starts 3 pixels in from
      // each edge. A pixel is opaque when cx² + cy² ≤ 9, which rounds each corner with radius 3.
      // For example, (0,0) gives 3² + 3² = 18 and is transparent, (1,2) gives 2² + 1² = 5 and is
      // opaque, and (0,10) gives 9 and stays opaque.
      const int cx = x < 3 ? 3 - x : (x > 32 ? x - 32 : 0), cy = y < 3 ? 3 - y : (y > 44 ? y - 44 : 0);
      b.opaque.push_back(cx * cx + cy * cy <= 9 ? 1 : 0);
      // The ink threshold runs from 3 to 6 out of 23 as index % 4 varies, so the ink density
      // differs between faces. The index * 5 term shifts the stripes so no two neighbouring faces
      // share a pattern.
      const bool ink = ((x * 7 + y * 3 + index * 5) % 23) < 3 + index % 4;
      // Non-ink pixels step down by y / 12, which gives four bands of 12 rows with offsets 0 to 3.
      b.pixels.push_back(ink ? static_cast<uint16_t>((index % 2) ? 0xD800 : 0x0000) : static_cast<uint16_t>(0xFFDF - (y / 12)));
    }
  }
  return b;
}

// The graphics layer with a back buffer of the given size and one full set
// of card faces loaded.
struct Scene {
  // The order matters: the blob set is built and the reader is registered before QZStartGraphics,
  // and plane 1 is filled with the background gradient before drawing returns to the screen. The
  // reader captures this, so the Scene must stay where it is until the destructor calls
  // QZStopGraphics.
  explicit Scene(int width, int height) : w(width), h(height) {
    QZSetGraphicsConfig(QZGraphicsConfig{32, 1400, 130, 0});
    std::vector<imgpack::BlobImage> cards;
    for (int i = 0; i < kCards; ++i) cards.push_back(cardFace(i));
    // The packed bytes land in set, and any message lands in error.
    imgpack::buildBlobSet(cards, imgpack::BlobStorage::PalettePacked, &set, &error);
    // The reader ignores its arguments and answers every request with the whole packed set,
    // returning 0.
    QZSetGraphicsResourceReader([this](uint32_t, int, std::vector<uint8_t>* out) -> int16_t {
      *out = set;
      return 0;
    });
    QZStartGraphics(nullptr);
    QZCreateScreenPlane(w, h);
    QZLoadBlobSet(1, 0);
    // Plane 1, the size of the screen, keeps the gradient background that BM_FullFrame copies back
    // each frame with QZDrawPlane(1).
    QZCreatePlane(1, w, h, false);
    QZDrawToPlane(1);
    QZFillGradient16BPP(0, 0, w, h, 0x0320, 0x0100, 0, 256);
    QZDrawToScreen();
  }
  ~Scene() { QZStopGraphics(); }
  // Cards laid out over the whole screen, as a game's tableau.
  void drawCards(int flags, int level, int xOffset = 0) const {
    for (int i = 0; i < kCards; ++i) {
      // Columns sit w / 13 apart and rows h / 5 apart, 4 pixels down. At 240x320 the step is 18
      // pixels, so the 36-pixel cards overlap by half, and the rows start at y = 4, 68, 132 and
      // 196. At 480x640 the step is 36, so the cards abut.
      QZDrawBlob(i, xOffset + (i % 13) * (w / 13), (i / 13) * (h / 5) + 4, flags, level);
    }
  }
  int w, h;
  std::vector<uint8_t> set;
  std::string error;
};

// Throughput is the bytes of one pass times the number of passes the framework ran.
void setBytes(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// --- Blob drawing of a full set of card faces ---

void BM_CardsOpaque(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) s.drawCards(0, 256);
  // Each pass counts 52 × 36 × 48 pixels at 2 bytes each, 179,712 bytes. Every full rectangle is
  // counted, transparent corners included.
  setBytes(state, kCards * 36 * 48 * 2);
}
void BM_CardsBlend128(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) s.drawCards(0, 128);
  setBytes(state, kCards * 36 * 48 * 2);
}
void BM_CardsAdditive(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) s.drawCards(kQZBlobAdditive, 256);
  setBytes(state, kCards * 36 * 48 * 2);
}
void BM_CardsFlippedClipped(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // An x offset of -12 pushes the first column partly past the left edge, so the clipped path runs
  // together with both flips.
  for (auto _ : state) s.drawCards(kQZBlobFlipHorizontal | kQZBlobFlipVertical, 256, -12);
  setBytes(state, kCards * 36 * 48 * 2);
}
// Reference: memcpy of the same card rows.
void BM_CardsMemcpyReference(benchmark::State& state) {
  std::vector<uint16_t> dst(static_cast<size_t>(state.range(0)) * state.range(1)), src(36 * 48);
  for (auto _ : state) {
    for (int i = 0; i < kCards; ++i) {
      // Cards go at a fixed 18-pixel by 60-row spacing rather than the Scene layout. Each 72-byte
      // copy is one 36-pixel card row.
      for (int y = 0; y < 48; ++y) std::memcpy(&dst[(static_cast<size_t>(y) + (i / 13) * 60) * state.range(0) + (i % 13) * 18], &src[y * 36], 72);
    }
    // ClobberMemory keeps the compiler from dropping the copies into a buffer that is never read.
    benchmark::ClobberMemory();
  }
  setBytes(state, kCards * 36 * 48 * 2);
}
// Reference for the opaque cards: pixman's plain r5g6b5 SRC copy of the same
// rectangles.
void BM_CardsPixmanSrcReference(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<uint16_t> dst(static_cast<size_t>(w) * h), card(36 * 48, 0xFFDF);
  // pixman takes a uint32_t pointer and a row stride in bytes; w * 2 is a multiple of 4 for both
  // widths used.
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_r5g6b5, w, h, reinterpret_cast<uint32_t*>(dst.data()), w * 2);
  pixman_image_t* c = pixman_image_create_bits(PIXMAN_r5g6b5, 36, 48, reinterpret_cast<uint32_t*>(card.data()), 72);
  for (auto _ : state) {
    for (int i = 0; i < kCards; ++i) {
      pixman_image_composite32(PIXMAN_OP_SRC, c, nullptr, d, 0, 0, 0, 0, (i % 13) * (w / 13), (i / 13) * (h / 5) + 4, 36, 48);
    }
  }
  pixman_image_unref(d);
  pixman_image_unref(c);
  setBytes(state, kCards * 36 * 48 * 2);
}
// Reference for the shaped cards: pixman compositing the same rectangles,
// r5g6b5 OVER with an a8 mask.
void BM_CardsPixmanMaskedReference(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<uint16_t> dst(static_cast<size_t>(w) * h), card(36 * 48, 0xFFDF);
  // An a8 row stride must be a multiple of 4 bytes, so each 36-pixel mask row takes 40 bytes.
  // Every mask byte is 0xFF, so OVER yields the card itself but still goes through the masked
  // path.
  std::vector<uint8_t> alpha(40 * 48, 0xFF);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_r5g6b5, w, h, reinterpret_cast<uint32_t*>(dst.data()), w * 2);
  pixman_image_t* c = pixman_image_create_bits(PIXMAN_r5g6b5, 36, 48, reinterpret_cast<uint32_t*>(card.data()), 72);
  pixman_image_t* m = pixman_image_create_bits(PIXMAN_a8, 36, 48, reinterpret_cast<uint32_t*>(alpha.data()), 40);
  for (auto _ : state) {
    for (int i = 0; i < kCards; ++i) {
      pixman_image_composite32(PIXMAN_OP_OVER, c, m, d, 0, 0, 0, 0, (i % 13) * (w / 13), (i / 13) * (h / 5) + 4, 36, 48);
    }
  }
  pixman_image_unref(d);
  pixman_image_unref(c);
  pixman_image_unref(m);
  setBytes(state, kCards * 36 * 48 * 2);
}

// --- Full-screen fill and gradient ---

void BM_FillScreen(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // Level 256 here is set against level 128 in BM_FillScreenBlend; the colour and rectangle are
  // otherwise the same.
  for (auto _ : state) QZLLFill16BPP(0, 0, s.w, s.h, 0x1234, 0, 256);
  // At 240x320 this is 240 × 320 × 2 = 153,600 bytes a pass.
  setBytes(state, static_cast<size_t>(s.w) * s.h * 2);
}
void BM_FillScreenBlend(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) QZLLFill16BPP(0, 0, s.w, s.h, 0x1234, 0, 128);
  setBytes(state, static_cast<size_t>(s.w) * s.h * 2);
}
void BM_GradientScreen(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) QZFillGradient16BPP(0, 0, s.w, s.h, 0xF800, 0x001F, 0, 256);
  setBytes(state, static_cast<size_t>(s.w) * s.h * 2);
}
void BM_ScreenMemcpyReference(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0)) * state.range(1);
  std::vector<uint16_t> a(n, 1), b(n);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), n * 2);
    benchmark::ClobberMemory();
  }
  setBytes(state, n * 2);
}
// The store speed of the machine for the same bytes: 64 bytes a step in two
// 32-byte stores, the widest this processor has.
__attribute__((target("avx2"))) void storeScreen(uint16_t* d, size_t bytes) {
  // The fill value is the same one BM_FillScreen and BM_FillPixmanReference write.
  const __m256i v = _mm256_set1_epi16(0x1234);
  auto* p = reinterpret_cast<char*>(d);
  for (size_t i = 0; i + 64 <= bytes; i += 64) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 32), v);
  }
}
void BM_StoreReference(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0)) * state.range(1);
  std::vector<uint16_t> dst(n);
  for (auto _ : state) {
    storeScreen(dst.data(), n * 2);
    benchmark::ClobberMemory();
  }
  setBytes(state, n * 2);
}
void BM_FillPixmanReference(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<uint16_t> dst(static_cast<size_t>(w) * h);
  for (auto _ : state) {
    // pixman_fill takes its stride in 32-bit words, so w / 2 words holds one 16-bit row of w
    // pixels; this needs w to be even.
    pixman_fill(reinterpret_cast<uint32_t*>(dst.data()), w / 2, 16, 0, 0, w, h, 0x1234);
    benchmark::ClobberMemory();
  }
  setBytes(state, static_cast<size_t>(w) * h * 2);
}

// --- Scaled screen update: 240x320 doubled to 480x640 ---

void BM_ScalePlane(benchmark::State& state) {
  std::vector<uint16_t> src(240 * 320, 7), dst(480 * 640);
  for (auto _ : state) {
    // The destination stride is 480 pixels, the width of the doubled screen.
    QZScalePlane(src.data(), 240, 320, dst.data(), 480, 4096, 0, 0, 479, 639);
    benchmark::ClobberMemory();
  }
  setBytes(state, dst.size() * 2);
}
void BM_ScalePixmanReference(benchmark::State& state) {
  std::vector<uint16_t> src(240 * 320, 7), dst(480 * 640);
  // The stride of 480 bytes is 240 pixels of 2 bytes each.
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_r5g6b5, 240, 320, reinterpret_cast<uint32_t*>(src.data()), 480);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_r5g6b5, 480, 640, reinterpret_cast<uint32_t*>(dst.data()), 960);
  pixman_transform_t t;
  // A pixman transform maps destination coordinates to source coordinates, so a 0.5 scale makes
  // each 2x2 block of the destination read one source pixel.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(s, &t);
  // Nearest filtering makes the scale a plain pixel doubling with no blending between pixels.
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, 480, 640);
  pixman_image_unref(s);
  pixman_image_unref(d);
  setBytes(state, dst.size() * 2);
}

// --- A whole frame at 480x640: background, a full tableau of cards, a toolbar ---

void BM_FullFrame(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    // Each frame restores the background from plane 1, draws the tableau, and then draws the
    // bottom 40 rows at level 200. No byte count is set, so only time per frame is reported.
    QZDrawPlane(1);
    s.drawCards(0, 256);
    QZFillGradient16BPP(0, s.h - 40, s.w, s.h, 0x4208, 0x0000, 0, 200);
  }
}

// --- DCT decoding of a 480x640 picture ---

struct Photo {
  Photo() {
    // The scratch files live in their own temporary directory, which is removed once the JPEG has
    // been read.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pellwyn_bench_graphics";
    std::filesystem::create_directories(dir);
    const std::string ppm = (dir / "photo.ppm").string(), jpg = (dir / "photo.jpg").string();
    {
      std::ofstream out(ppm, std::ios::binary);
      // The binary PPM header gives width 480, height 640 and a maximum sample of 255, followed by
      // 3 bytes per pixel.
      out << "P6\n480 640\n255\n";
      for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 480; ++x) {
          const double d = std::hypot(x - 240.0, y - 200.0);
          // Red ramps from 0 at x = 0 to 255 at x = 479. Green forms sine rings around (240, 200)
          // between 28 and 228. Blue is a checkerboard of 13x11 cells alternating 220 and 40.
          out.put(static_cast<char>(x * 255 / 479));
          out.put(static_cast<char>(128 + 100 * std::sin(d / 9.0)));
          out.put(static_cast<char>(((x / 13 + y / 11) % 2) ? 220 : 40));
        }
      }
    }
    // The external cjpeg program encodes a baseline JPEG with 2x2 chroma subsampling. If it is
    // missing or fails, jpeg stays empty and no payload is built.
    if (std::system(("cjpeg -baseline -quality 75 -sample 2x2 -outfile " + jpg + " " + ppm).c_str()) == 0) {
      std::ifstream in(jpg, std::ios::binary);
      jpeg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(dir);
    if (jpeg.empty()) return;
    std::string error;
    // The JPEG is converted into the payload that QZDctDecoder reads; the error text is not
    // checked.
    imgpack::jpegToDct(jpeg, 75, &payload, &error);
  }
  std::vector<uint8_t> jpeg;
  imgpack::DctPayload payload;
};

// A function-local static builds the picture once, on the first call, before any timed loop. Both
// DCT benchmarks then decode the same bytes.
const Photo& photo() {
  static const Photo p;
  return p;
}

void BM_DctDecode(benchmark::State& state) {
  const Photo& p = photo();
  std::vector<uint16_t> pixels(480 * 640);
  for (auto _ : state) {
    // A fresh decoder each pass puts header parsing and setup inside the timing, as the libjpeg
    // reference does.
    QZDctDecoder decoder;
    decoder.readHeader(p.payload.bytes.data(), p.payload.bytes.size());
    // The output stride is 480 pixels.
    decoder.decode(pixels.data(), 480);
    benchmark::ClobberMemory();
  }
  setBytes(state, pixels.size() * 2);
}

// libjpeg-turbo as installed, with its SIMD (its default); run the program
// with JSIMD_FORCENONE=1 for its scalar path.
void BM_DctLibjpegReference(benchmark::State& state) {
  const Photo& p = photo();
  std::vector<uint16_t> pixels(480 * 640);
  for (auto _ : state) {
    // The decompressor is created and destroyed within each pass, so its setup is timed just like
    // ours.
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    // The standard error manager ends the program on a fatal error instead of returning.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, p.jpeg.data(), static_cast<unsigned long>(p.jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    // These settings must come after jpeg_read_header, which resets the decompression parameters
    // to their defaults. Fast integer IDCT, plain upsampling, RGB565 output and no dithering bring
    // it close to the work the project's decoder does.
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.out_color_space = JCS_RGB565;
    cinfo.dither_mode = JDITHER_NONE;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      // Each call writes one scanline into the row at output_scanline × 480 pixels, which is 960
      // bytes of RGB565.
      JSAMPROW row = reinterpret_cast<JSAMPROW>(&pixels[static_cast<size_t>(cinfo.output_scanline) * 480]);
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
  }
  setBytes(state, pixels.size() * 2);
}

// SIZES registers each benchmark twice, with range(0) as the width and range(1) as the height.
#define SIZES ->Args({240, 320})->Args({480, 640})
BENCHMARK(BM_CardsOpaque) SIZES;
BENCHMARK(BM_CardsBlend128) SIZES;
BENCHMARK(BM_CardsAdditive) SIZES;
BENCHMARK(BM_CardsFlippedClipped) SIZES;
BENCHMARK(BM_CardsMemcpyReference) SIZES;
BENCHMARK(BM_CardsPixmanSrcReference) SIZES;
BENCHMARK(BM_CardsPixmanMaskedReference) SIZES;
BENCHMARK(BM_FillScreen) SIZES;
BENCHMARK(BM_FillScreenBlend) SIZES;
BENCHMARK(BM_GradientScreen) SIZES;
BENCHMARK(BM_ScreenMemcpyReference) SIZES;
BENCHMARK(BM_FillPixmanReference) SIZES;
BENCHMARK(BM_StoreReference) SIZES;
// Scaling and DCT decoding use fixed sizes, so they take no arguments.
BENCHMARK(BM_ScalePlane);
BENCHMARK(BM_ScalePixmanReference);
BENCHMARK(BM_FullFrame) SIZES;
BENCHMARK(BM_DctDecode);
BENCHMARK(BM_DctLibjpegReference);

}  // namespace
