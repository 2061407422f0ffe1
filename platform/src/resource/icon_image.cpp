// icon_image.cpp - icon and cursor groups and the DIBs of their images. A DIB's header says
// twice the image's height (colour plane and mask stacked); rows are bottom-up, each padded to
// 32 bits; the palette has biClrUsed entries, or 2^bits when that is 0.

#include "resource/icon_image.h"
#include "resource/resource_store.h"

#include <cstdlib>
#include <limits>

namespace qx::resource {
namespace {

constexpr int max_side = 1024;
constexpr int system_size = 32;
constexpr size_t group_header = 6;
constexpr size_t group_entry = 14;

size_t stride(int width, int bits) {
    return ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
}

} // namespace

std::optional<std::vector<IconGroupEntry>> icon_group_parse(std::span<const uint8_t> bytes,
                                                            bool cursor) {
    if (bytes.size() < group_header || read_u16(bytes, 0) != 0 ||
        read_u16(bytes, 2) != (cursor ? 2 : 1))
        return std::nullopt;
    const uint16_t count = read_u16(bytes, 4);
    if (count == 0 || bytes.size() - group_header < group_entry * count)
        return std::nullopt;
    std::vector<IconGroupEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = group_header + group_entry * i;
        IconGroupEntry entry;
        if (cursor) {
            entry.width = read_u16(bytes, at);
            entry.height = read_u16(bytes, at + 2) / 2;
        } else {
            entry.width = bytes[at] == 0 ? 256 : bytes[at];
            entry.height = bytes[at + 1] == 0 ? 256 : bytes[at + 1];
            entry.color_count = bytes[at + 2];
        }
        entry.planes = read_u16(bytes, at + 4);
        entry.bit_count = read_u16(bytes, at + 6);
        entry.bytes = read_u32(bytes, at + 8);
        entry.id = read_u16(bytes, at + 12);
        entries.push_back(entry);
    }
    return entries;
}

size_t icon_group_choose(const std::vector<IconGroupEntry> &entries, int cx, int cy) {
    if (cx <= 0)
        cx = system_size;
    if (cy <= 0)
        cy = system_size;
    size_t best = 0;
    int best_distance = std::numeric_limits<int>::max();
    int best_bits = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int distance = std::abs(entries[i].width - cx) + std::abs(entries[i].height - cy);
        const int bits =
            entries[i].bit_count <= 32 ? entries[i].bit_count * std::max(entries[i].planes, 1) : 0;
        if (distance < best_distance || (distance == best_distance && bits > best_bits)) {
            best = i;
            best_distance = distance;
            best_bits = bits;
        }
    }
    return best;
}

std::optional<IconImage> icon_image_decode(std::span<const uint8_t> bytes, bool cursor) {
    IconImage image;
    if (cursor) {
        if (bytes.size() < 4)
            return std::nullopt;
        image.hotspot = {read_u16(bytes, 0), read_u16(bytes, 2)};
        bytes = bytes.subspan(4);
    }
    if (bytes.size() < 40)
        return std::nullopt;
    const uint32_t header_size = read_u32(bytes, 0);
    const auto width = static_cast<int32_t>(read_u32(bytes, 4));
    const auto double_height = static_cast<int32_t>(read_u32(bytes, 8));
    const uint16_t planes = read_u16(bytes, 12);
    const uint16_t bits = read_u16(bytes, 14);
    const uint32_t compression = read_u32(bytes, 16);
    const uint32_t colors_used = read_u32(bytes, 32);
    if (header_size < 40 || header_size > bytes.size() || planes != 1 || compression != 0)
        return std::nullopt;
    if (width <= 0 || width > max_side || double_height <= 0 || double_height % 2 != 0 ||
        double_height / 2 > max_side)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return std::nullopt;
    const int height = double_height / 2;

    size_t palette_count = 0;
    if (bits <= 8) {
        palette_count = colors_used == 0 ? size_t{1} << bits : colors_used;
        if (palette_count > (size_t{1} << bits))
            return std::nullopt;
    }
    const size_t palette_at = header_size;
    const size_t xor_at = palette_at + palette_count * 4;
    const size_t xor_stride = stride(width, bits);
    const size_t and_stride = stride(width, 1);
    const size_t and_at = xor_at + xor_stride * static_cast<size_t>(height);
    if (and_at > bytes.size() || and_stride * static_cast<size_t>(height) > bytes.size() - and_at)
        return std::nullopt;

    image.width = width;
    image.height = height;
    image.bit_count = bits;
    const auto pixel_count = static_cast<size_t>(width) * static_cast<size_t>(height);
    image.color.assign(pixel_count, 0);
    image.mask.assign(pixel_count, 0);
    bool has_alpha = false;
    for (int row = 0; row < height; ++row) {
        // Bottom-up storage: the first stored row is the image's last.
        const size_t xor_row = xor_at + xor_stride * static_cast<size_t>(height - 1 - row);
        const size_t and_row = and_at + and_stride * static_cast<size_t>(height - 1 - row);
        for (int x = 0; x < width; ++x) {
            const size_t out =
                static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const auto ux = static_cast<size_t>(x);
            uint32_t color = 0;
            if (bits <= 8) {
                const size_t bit = ux * bits;
                const uint8_t byte = bytes[xor_row + bit / 8];
                const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
                const size_t index = (byte >> shift) & ((1u << bits) - 1);
                if (index < palette_count)
                    color = read_u32(bytes, palette_at + index * 4) & 0x00FFFFFF;
            } else if (bits == 24) {
                const size_t at = xor_row + ux * 3;
                color = static_cast<uint32_t>(bytes[at]) |
                        (static_cast<uint32_t>(bytes[at + 1]) << 8) |
                        (static_cast<uint32_t>(bytes[at + 2]) << 16);
            } else {
                color = read_u32(bytes, xor_row + ux * 4);
                has_alpha = has_alpha || (color >> 24) != 0;
            }
            image.color[out] = color;
            image.mask[out] = (bytes[and_row + ux / 8] >> (7 - ux % 8)) & 1;
        }
    }
    for (size_t i = 0; i < pixel_count; ++i) {
        if (!has_alpha)
            image.color[i] =
                (image.color[i] & 0x00FFFFFF) | (image.mask[i] != 0 ? 0u : 0xFF000000u);
    }
    return image;
}

std::optional<IconImage> icon_load(HMODULE module, const NameOrOrdinal &name, bool cursor, int cx,
                                   int cy) {
    const auto group =
        resource_find(module, resource_ordinal(cursor ? type_group_cursor : type_group_icon), name);
    if (!group)
        return std::nullopt;
    const auto entries = icon_group_parse(*group, cursor);
    if (!entries)
        return std::nullopt;
    const IconGroupEntry &chosen = (*entries)[icon_group_choose(*entries, cx, cy)];
    const auto data = resource_find(module, resource_ordinal(cursor ? type_cursor : type_icon),
                                    resource_ordinal(chosen.id));
    if (!data)
        return std::nullopt;
    return icon_image_decode(*data, cursor);
}

} // namespace qx::resource
