// scene_compare - one scene as the native build draws it and as the Windows build draws it under
// Wine, compared pixel by pixel outside the scene's text.
//
//   scene_compare NAME NATIVE NATIVE_TEXTLESS WINE [--diff OUT.png] [--min-share PERCENT]
//
// NATIVE_TEXTLESS is the native scene drawn again with QX_TEXT=hidden: the pixels where it
// differs from NATIVE are the glyphs and text backgrounds. They are gathered into line boxes
// (pixels up to 12 columns and 3 rows apart belong together; each box is widened by 3 and
// heightened by 2 pixels), which the two renderers fill with their own fonts; everything
// outside those boxes is compared. Prints the share of identical pixels outside text and every
// region that differs (its box, its size, and whether it borders a text box), and writes the
// difference picture: identical pixels dimmed, text boxes tinted blue, differences red.
// Exit status: 0, or 1 when the share is below --min-share or an image cannot be read.

#include "image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <numeric>
#include <string>
#include <vector>

namespace {

using qxtool::Image;

struct Box {
    int left, top, right, bottom; // right and bottom excluded
    long pixels = 0;
};

// Disjoint sets over pixel indices.
struct Sets {
    std::vector<int> parent;
    explicit Sets(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(int a, int b) { parent[find(a)] = find(b); }
};

// Groups the marked pixels: two marked pixels at most dx columns and dy rows apart belong to
// the same group. Returns each group's bounding box and pixel count.
std::vector<Box> group(const std::vector<bool> &marked, int width, int height, int dx, int dy) {
    Sets sets(marked.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = y * width + x;
            if (!marked[i])
                continue;
            // Neighbours before this pixel in scan order are enough: the relation is symmetric.
            for (int ny = std::max(0, y - dy); ny <= y; ++ny)
                for (int nx = std::max(0, x - dx); nx <= std::min(width - 1, x + dx); ++nx) {
                    if (ny == y && nx >= x)
                        break;
                    if (marked[ny * width + nx])
                        sets.join(i, ny * width + nx);
                }
        }
    std::vector<int> slot(marked.size(), -1);
    std::vector<Box> boxes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = y * width + x;
            if (!marked[i])
                continue;
            const int root = sets.find(i);
            if (slot[root] < 0) {
                slot[root] = static_cast<int>(boxes.size());
                boxes.push_back({x, y, x + 1, y + 1});
            }
            Box &b = boxes[slot[root]];
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x + 1);
            b.bottom = std::max(b.bottom, y + 1);
            ++b.pixels;
        }
    return boxes;
}

bool touches(const Box &a, const Box &b, int margin) {
    return a.left < b.right + margin && b.left < a.right + margin && a.top < b.bottom + margin &&
           b.top < a.bottom + margin;
}

uint32_t dim(uint32_t p) {
    const auto fade = [](uint32_t c) { return 160 + c * 95 / 255; };
    return fade(p >> 16 & 0xFF) << 16 | fade(p >> 8 & 0xFF) << 8 | fade(p & 0xFF);
}

int compare(int argc, char **argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: scene_compare NAME NATIVE NATIVE_TEXTLESS WINE "
                             "[--diff OUT.png] [--min-share PERCENT]\n");
        return 2;
    }
    const std::string name = argv[1];
    std::string diffPath;
    double minShare = 0;
    for (int i = 5; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--diff")
            diffPath = argv[i + 1];
        else if (option == "--min-share")
            minShare = std::atof(argv[i + 1]);
    }
    const Image native = qxtool::read_image(argv[2]);
    const Image textless = qxtool::read_image(argv[3]);
    const Image wine = qxtool::read_image(argv[4]);
    const int w = native.width, h = native.height;
    if (textless.width != w || textless.height != h || wine.width != w || wine.height != h) {
        std::fprintf(stderr, "scene %s: the pictures differ in size (%dx%d, %dx%d, %dx%d)\n",
                     name.c_str(), w, h, textless.width, textless.height, wine.width, wine.height);
        return 1;
    }
    const size_t n = static_cast<size_t>(w) * h;

    std::vector<bool> glyph(n);
    for (size_t i = 0; i < n; ++i)
        glyph[i] = native.pixels[i] != textless.pixels[i];
    std::vector<Box> text = group(glyph, w, h, 12, 3);
    std::vector<bool> inText(n);
    for (Box &b : text) {
        b.left = std::max(0, b.left - 3);
        b.right = std::min(w, b.right + 3);
        b.top = std::max(0, b.top - 2);
        b.bottom = std::min(h, b.bottom + 2);
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                inText[static_cast<size_t>(y) * w + x] = true;
    }

    long outside = 0, same = 0;
    std::vector<bool> differs(n);
    for (size_t i = 0; i < n; ++i) {
        if (inText[i])
            continue;
        ++outside;
        if (native.pixels[i] == wine.pixels[i])
            ++same;
        else
            differs[i] = true;
    }
    const double share =
        outside > 0 ? 100.0 * static_cast<double>(same) / static_cast<double>(outside) : 100.0;
    std::printf("scene %s: %ld of %ld pixels outside text identical (%.3f %%); text: %zu boxes, "
                "%ld pixels\n",
                name.c_str(), same, outside, share, text.size(), static_cast<long>(n) - outside);
    for (const Box &d : group(differs, w, h, 2, 2)) {
        const bool bordering =
            std::any_of(text.begin(), text.end(), [&](const Box &t) { return touches(d, t, 1); });
        std::printf("  differs: %d,%d-%d,%d (%dx%d), %ld pixels%s\n", d.left, d.top, d.right,
                    d.bottom, d.right - d.left, d.bottom - d.top, d.pixels,
                    bordering ? ", bordering text" : "");
    }

    if (!diffPath.empty()) {
        Image picture(w, h);
        for (size_t i = 0; i < n; ++i)
            picture.pixels[i] = differs[i]  ? 0xFF0000
                                : inText[i] ? (dim(native.pixels[i]) & 0xB0B0FF)
                                            : dim(native.pixels[i]);
        qxtool::write_image(diffPath, picture);
    }
    return share + 1e-9 >= minShare ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    try {
        return compare(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "scene_compare: %s\n", e.what());
        return 1;
    }
}
