// le_bytes.h - little-endian fields appended to a byte vector, as the data files store them;
// for the fixtures that build those files.
#pragma once

#include <cstdint>
#include <vector>

inline void AppendU16(std::vector<uint8_t> &out, unsigned value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

inline void AppendU32(std::vector<uint8_t> &out, uint32_t value) {
    AppendU16(out, value & 0xFFFF);
    AppendU16(out, value >> 16);
}
