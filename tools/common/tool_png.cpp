/*
 * Turns PNG bytes into 8-bit pixels with libpng's simplified png_image API, after checking the
 * signature, the chunk layout and the picture size in that order. readPngFile loads the file whole
 * and then decodes it. It puts the path in front of decode errors only, because read errors
 * already name the file.
 */
#include "tool_png.h"

#include <png.h>

#include "base/image_limits.h"
#include "base/png_chunks.h"
#include "tool_file.h"

namespace tools {

bool decodePng(const std::vector<uint8_t>& file, PngLayout layout, PngPixels& out, std::string& error) {
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  // Chunks are checked before libpng parses anything, and a non-empty problem string is the
  // refusal.
  if (error = base::pngChunkProblem(file.data(), file.size()); !error.empty()) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    error = image.message;
    return false;
  }
  if (error = base::imageSizeProblem(image.width, image.height); !error.empty()) {
    png_image_free(&image);
    return false;
  }
  // The output format is chosen only after the header read, and PNG_IMAGE_SIZE depends on it. With
  // row stride 0 in the finish call, rows are packed at 3 or 4 bytes per pixel.
  image.format = layout == PngLayout::Rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  out.bytes.assign(PNG_IMAGE_SIZE(image), 0);
  // libpng uses this background only when it drops alpha for the RGB layout, so transparent parts
  // come out white.
  const png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, out.bytes.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  // Width and height are set only on success; on failure out.bytes may already hold a zeroed
  // buffer.
  out.width = image.width;
  out.height = image.height;
  return true;
}

bool readPngFile(const std::filesystem::path& path, PngLayout layout, PngPixels& out, std::string& error) {
  std::vector<uint8_t> file;
  if (!readWholeFile(path, file, error)) return false;
  if (decodePng(file, layout, out, error)) return true;
  error = path.string() + ": " + error;
  return false;
}

}  // namespace tools
