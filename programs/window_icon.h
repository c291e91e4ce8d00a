// The program's desktop icon, built into the executable from data/desktop's
// pictures (wince_program's ICON in programs/CMakeLists.txt): a PNG file's
// bytes.
#pragma once

#include <cstddef>

extern const unsigned char kWindowIcon[];
extern const size_t kWindowIconSize;
