// PNG files for the build-time tools: the whole file read (tool_file.h), its
// chunks checked against its length (base/png_chunks.h) and its picture size
// against the largest picture the runtime takes (base/image_limits.h) before
// anything is decoded, then decoded to 8-bit pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// How decoded pixels are laid out: three bytes (red, green, blue) with any
// transparency blended over white, or four with alpha last.
enum class PngLayout { RgbOverWhite, Rgba };

struct PngPixels {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> bytes;  // rows top to bottom, no padding
};

// False with `error` saying what is wrong with the bytes.
bool decodePng(const std::vector<uint8_t>& file, PngLayout layout, PngPixels& out, std::string& error);
// False with `error` naming the file and what is wrong with it.
bool readPngFile(const std::filesystem::path& path, PngLayout layout, PngPixels& out, std::string& error);

}  // namespace tools
