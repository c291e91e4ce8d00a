/*
 * Reads a PNG as RGBA and packs each pixel into 16-bit 5-6-5 colour with a separate opacity flag,
 * where alpha 128 and up counts as opaque; writePng goes back to 8-bit RGB with the dropped low
 * bits zero and no alpha.
 */
#include "imgpack_png.h"

#include <png.h>

#include "tool_png.h"

namespace imgpack {

bool readPng(const std::string& path, Image* out, std::string* error) {
  tools::PngPixels png;
  if (!tools::readPngFile(path, tools::PngLayout::Rgba, png, *error)) return false;
  out->width = static_cast<int>(png.width);
  out->height = static_cast<int>(png.height);
  out->pixels.resize(static_cast<size_t>(out->width) * out->height);
  out->opaque.resize(out->pixels.size());
  for (size_t k = 0; k < out->pixels.size(); ++k) {
    const uint8_t* p = &png.bytes[4 * k];
    // Keeps the top 5, 6 and 5 bits: (255, 128, 0) gives 0xF800 | 0x400 = 0xFC00.
    out->pixels[k] = static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
    out->opaque[k] = p[3] >= 128 ? 1 : 0;
  }
  return true;
}

bool writePng(const std::string& path, const Image& image, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(image.pixels.size() * 3);
  for (size_t k = 0; k < image.pixels.size(); ++k) {
    const uint16_t c = image.pixels[k];
    // 0xFC00 comes back as (248, 128, 0).
    rgb[3 * k] = static_cast<uint8_t>((c >> 11) << 3);
    rgb[3 * k + 1] = static_cast<uint8_t>(((c >> 5) & 0x3F) << 2);
    rgb[3 * k + 2] = static_cast<uint8_t>((c & 0x1F) << 3);
  }
  if (!png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    *error = path + ": " + png.message;
    return false;
  }
  return true;
}

}  // namespace imgpack
