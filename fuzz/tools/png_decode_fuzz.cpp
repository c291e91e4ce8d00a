// The tools' PNG reader on any bytes: pixels of the size it says, or an error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tool_png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  for (const tools::PngLayout layout : {tools::PngLayout::RgbOverWhite, tools::PngLayout::Rgba}) {
    tools::PngPixels pixels;
    std::string error;
    if (!tools::decodePng(file, layout, pixels, error)) continue;
    const size_t channels = layout == tools::PngLayout::Rgba ? 4 : 3;
    if (pixels.bytes.size() != size_t{pixels.width} * pixels.height * channels) std::abort();
  }
  return 0;
}
