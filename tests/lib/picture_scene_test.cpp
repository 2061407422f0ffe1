// The test scene (shapes, fonts, text with root characters through a ShowFont painter, an
// embedded 4-bit BMP, a BMP file, a sub-picture and a picture file) drawn by DrawDat into a
// 640 x 442 bitmap with the pinned font set and compared with its golden hash; the golden
// picture itself is picture_scene_golden.png beside this file. A mismatch leaves the picture as
// a PPM file in the temporary folder for inspection.

#include "lib_fixture.h"
#include "picture_canvas.h"
#include "picture_scene.h"

#include <cstdio>
#include <fstream>

namespace {

using qxtest::Attached;
using qxtest::Canvas;
using qxtest::DataFolder;

// FNV-1a over the 0x00BBGGRR value of every pixel, rows top to bottom.
constexpr uint64_t kSceneHash = 0x73b067f16bf53dbb;

DWORD CALLBACK FontPainter(HDC dc, int x, int y, DWORD ch, COLORREF colour) {
    ShowFont(dc, x, y, ch, static_cast<LONG>(colour));
    return GetFontSize();
}

uint64_t Hash(const std::vector<COLORREF> &pixels) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (COLORREF pixel : pixels)
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= pixel >> shift & 0xFF;
            hash *= 0x100000001B3ULL;
        }
    return hash;
}

void WritePpm(const std::filesystem::path &path, const Canvas &canvas) {
    std::ofstream out(path, std::ios::binary);
    out << "P6 " << canvas.width() << ' ' << canvas.height() << " 255\n";
    for (COLORREF pixel : canvas.Pixels()) {
        const char rgb[3] = {static_cast<char>(GetRValue(pixel)),
                             static_cast<char>(GetGValue(pixel)),
                             static_cast<char>(GetBValue(pixel))};
        out.write(rgb, 3);
    }
}

TEST(PictureScene, DrawsAsItsGolden) {
    setenv("QX_FONTS", "unifont", 1); // the pinned font set: pixels independent of the host
    DataFolder folder;
    qxtest::WriteResidentData(folder);
    folder.Write("qxglyf.dat", qxtest::SceneGlyphSheet().Bytes());
    qxtest::WriteScene();
    Attached lib;
    ASSERT_TRUE(lib.ok());
    HGLOBAL scene = LoadDat("scene.dat");
    ASSERT_NE(scene, nullptr);
    Canvas canvas(640, 442);
    EXPECT_EQ(DrawDat(canvas.dc(), scene, FontPainter), 1);
    GlobalFree(scene);

    const uint64_t hash = Hash(canvas.Pixels());
    if (hash != kSceneHash) {
        const auto path = std::filesystem::temp_directory_path() / "picture_scene_actual.ppm";
        WritePpm(path, canvas);
        ADD_FAILURE() << "scene hash 0x" << std::hex << hash << ", picture in " << path;
    }
    unsetenv("QX_FONTS");
}

} // namespace
