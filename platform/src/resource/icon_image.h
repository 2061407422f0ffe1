// icon_image.h - icon and cursor groups (RT_GROUP_ICON, RT_GROUP_CURSOR) and their images
// (RT_ICON, RT_CURSOR) read into 32-bit pixels with a mask, for LoadIconA and LoadCursorA.
#pragma once

#include "resource/resource_text.h"

#include <optional>
#include <span>
#include <vector>

namespace qx::resource {

// One image a group offers.
struct IconGroupEntry {
    int width = 0;
    int height = 0;
    int color_count = 0;
    int planes = 0;
    int bit_count = 0;
    uint32_t bytes = 0;
    uint16_t id = 0; // the RT_ICON / RT_CURSOR ordinal
};

// A decoded image, rows top-down. color is 0xAARRGGBB: the colour plane's pixels with alpha
// from a 32-bit image's own alpha, or 0xFF where the mask is clear and 0 where it is set.
// mask is the AND plane, one byte a pixel: 1 where the screen shows through (or is inverted
// by a non-black colour pixel, as for cursors).
struct IconImage {
    int width = 0;
    int height = 0;
    int bit_count = 0;
    POINT hotspot{0, 0}; // cursors only
    std::vector<uint32_t> color;
    std::vector<uint8_t> mask;
};

// Reads a group directory; nothing when malformed (wrong type, count past the end, no entry).
std::optional<std::vector<IconGroupEntry>> icon_group_parse(std::span<const uint8_t> bytes,
                                                            bool cursor);

// The entry that best fits a request of cx x cy pixels (0 for the system size, 32): the least
// difference in width plus height, then the deepest colour up to 32 bits, then the first.
size_t icon_group_choose(const std::vector<IconGroupEntry> &entries, int cx, int cy);

// Decodes one RT_ICON image (a DIB of 1, 4, 8, 24 or 32 bits with its AND mask) or RT_CURSOR
// image (the same after its hot spot). Nothing when malformed or when the image is PNG, which
// this reader does not decode.
std::optional<IconImage> icon_image_decode(std::span<const uint8_t> bytes, bool cursor);

// A module's icon or cursor by group name, decoded at the best size for cx x cy.
std::optional<IconImage> icon_load(HMODULE module, const NameOrOrdinal &name, bool cursor, int cx,
                                   int cy);

} // namespace qx::resource
