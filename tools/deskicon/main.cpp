// deskicon DESIGN OUTDIR SIZE...: draws a program's desktop icon (design
// "pellwyn" or "carrowin") at each SIZE (16 to 1024 pixels) as
// OUTDIR/SIZExSIZE/apps/DESIGN.png, the icon theme's layout.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "desktop_icons.h"
#include "tool_file.h"
#include "tool_number.h"

namespace {

// Write callback for cairo's PNG stream: it appends each chunk of encoded bytes to the vector
// passed as closure and never reports a failure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The icon as PNG bytes; empty when cairo fails.
std::vector<uint8_t> drawPng(DesktopIcon icon, int size) {
  // A new cairo image surface starts fully transparent, so everything around the tile stays clear
  // in the PNG.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  drawDesktopIcon(cr, icon, size);
  // The context is released before encoding, and the surface keeps the drawn pixels until it is
  // destroyed after the write.
  cairo_destroy(cr);
  std::vector<uint8_t> bytes;
  if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
  cairo_surface_destroy(surface);
  return bytes;
}

}  // namespace

// Exit status is 2 for a bad usage or size, 1 when drawing or writing fails, and 0 otherwise.
// Sizes are handled in order and the first failure stops the run, so files already written for
// earlier sizes stay.
int main(int argc, char** argv) {
  DesktopIcon icon{};
  if (argc < 4 || !desktopIconByName(argv[1], &icon)) {
    std::cerr << "usage: deskicon pellwyn|carrowin OUTDIR SIZE...\n";
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    uint64_t size = 0;
    std::string refused;
    // The 16 to 1024 bounds also keep the later cast of size to int exact.
    if (!tools::parseNumber("the size", argv[i], 16, 1024, size, refused)) {
      std::cerr << "deskicon: " << refused << "\n";
      return 2;
    }
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / (side + "x" + side) / "apps";
    std::error_code ignored;
    // A folder that cannot be made is not reported here; the write into it then fails and reports
    // its own error.
    std::filesystem::create_directories(folder, ignored);
    const std::vector<uint8_t> png = drawPng(icon, static_cast<int>(size));
    std::string error;
    if (png.empty() || !tools::writeWholeFile(folder / (std::string(argv[1]) + ".png"), png, error)) {
      std::cerr << "deskicon: " << (png.empty() ? "cannot draw the icon" : error) << "\n";
      return 1;
    }
  }
  return 0;
}
