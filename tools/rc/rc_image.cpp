/*
 * Turns a bitmap file into a packed device-independent bitmap: the bytes that follow a BMP file
 * header. A file ending in .bmp, in any letter case, is checked and has its 14-byte file header
 * cut off. Any other file is decoded as PNG and re-encoded by dibFromRgb as 24-bit rows. An empty
 * result means failure, with the reason in *error.
 */
#include "rc_image.h"

#include <cstring>
#include <utility>

#include "rc_bytes.h"
#include "tool_file.h"
#include "tool_png.h"

namespace rc {

namespace {

std::vector<uint8_t> dibFromRgb(const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height) {
  // Each row is padded to a multiple of 4 bytes. For example, width 5 gives 15 bytes of pixels and
  // a stride of 16.
  const uint32_t stride = (width * 3 + 3) & ~3u;
  Bytes out;
  out.dword(40);
  out.dword(width);
  out.dword(height);  // positive: bottom-up
  out.word(1);
  out.word(24);
  out.dword(0);  // BI_RGB
  out.dword(stride * height);
  out.dword(3780);  // 96 dpi in pixels per metre
  out.dword(3780);
  out.dword(0);
  out.dword(0);
  // Rows go out last to first because the positive height in the header marks the image as
  // bottom-up. Within a row, each pixel is written in blue, green, red order.
  for (uint32_t row = height; row-- > 0;) {
    const uint8_t* src = rgb.data() + static_cast<size_t>(row) * width * 3;
    for (uint32_t x = 0; x < width; ++x) {
      out.byte(src[x * 3 + 2]);
      out.byte(src[x * 3 + 1]);
      out.byte(src[x * 3]);
    }
    for (uint32_t pad = width * 3; pad < stride; ++pad) out.byte(0);
  }
  return std::move(out.data());
}

std::vector<uint8_t> fromPng(const std::filesystem::path& file, std::string* error) {
  tools::PngPixels png;
  if (!tools::readPngFile(file, tools::PngLayout::RgbOverWhite, png, *error)) return {};
  return dibFromRgb(png.bytes, png.width, png.height);
}

std::vector<uint8_t> fromBmp(const std::filesystem::path& file, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!tools::readWholeFile(file, bytes, *error)) return {};
  if (bytes.size() < 14 + 40 || bytes[0] != 'B' || bytes[1] != 'M') {
    *error = file.string() + ": not a BMP file";
    return {};
  }
  return std::vector<uint8_t>(bytes.begin() + 14, bytes.end());
}

}  // namespace

std::vector<uint8_t> loadBitmapAsDib(const std::filesystem::path& file, std::string* error) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".bmp") return fromBmp(file, error);
  return fromPng(file, error);
}

}  // namespace rc
