// screenshot.h - writing 0x00RRGGBB pixels (rows top-down) as an image file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qx::backend {

// BMP (24 bits, bottom-up rows) or PNG (8-bit RGB), chosen by the file name's extension
// (.png, anything else BMP). Written under a temporary name and renamed. False on failure.
bool screenshot_write(const std::string &path_utf8, int width, int height,
                      std::span<const uint32_t> pixels);

} // namespace qx::backend
