// The on-screen keyboard: KeyBoard.dat and Hand.dat at attach (and their broken forms), the
// keyboard picture with and without hands, the key pair and its pressed copy, and ShowPic.

#include "lib_fixture.h"
#include "picture_canvas.h"

#include <string>

namespace {

using qxtest::Attached;
using qxtest::Canvas;
using qxtest::DataFolder;
using qxtest::HandImage;
using qxtest::KeyboardImage;

constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kLabel = RGB(0, 128, 128);
constexpr COLORREF kHand = RGB(255, 128, 64);
constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF FromRgb(uint32_t rgb) {
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

struct Rect {
    int x, y, w, h;
    bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Where the font may have drawn a printed label.
Rect LabelArea(const qxtest::KeyImageKey &k) {
    return {k.x + 5, k.y + 3, 8, 16};
}
bool Printed(uint8_t label) {
    return label >= 0x21 && label <= 0xA0;
}

// The keyboard picture as the files describe it; nullopt-like -1 inside a printed label.
LONG ModelPixel(const KeyboardImage &kb, int x, int y) {
    LONG colour = static_cast<LONG>(kGrey);
    for (const auto &k : kb.keys) {
        if (Rect{k.x, k.y, k.w, k.h}.Holds(x, y))
            colour = static_cast<LONG>(
                FromRgb(kb.colours[KeyboardImage::Pixel(k.image, x - k.x, y - k.y)]));
        if (Printed(k.label) && LabelArea(k).Holds(x, y))
            colour = -1;
    }
    return colour;
}

bool HandInk(const qxtest::HandImageEntry &e, int x, int y) {
    return Rect{e.x, e.y, e.w, e.h}.Holds(x, y) &&
           e.ink[static_cast<size_t>((y - e.y) * e.w + (x - e.x))] != 0;
}

// Reads a bitmap's pixels through a memory DC.
class BitmapReader {
  public:
    explicit BitmapReader(HBITMAP bitmap)
        : dc_(CreateCompatibleDC(nullptr)), old_(SelectObject(dc_, bitmap)) {}
    ~BitmapReader() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

  private:
    HDC dc_;
    HGDIOBJ old_;
};

class OnScreenKeyboard : public ::testing::Test {
  protected:
    void Attach() {
        qxtest::WriteResidentData(folder_);
        folder_.Write("KeyBoard.dat", keyboard_.Bytes());
        if (writeHands_)
            folder_.Write("Hand.dat", hands_.Bytes());
        else
            std::filesystem::remove("Hand.dat");
        lib_ = std::make_unique<Attached>();
    }
    void TearDown() override {
        for (PicRecord &r : pair_)
            if (r.bitmap != nullptr)
                DeleteObject(r.bitmap);
        lib_.reset();
    }
    // The keyboard as ShowKeyboard draws it, on a white canvas a little larger.
    std::unique_ptr<Canvas> Shown(int hands) const {
        auto canvas = std::make_unique<Canvas>(100, 50);
        EXPECT_EQ(ShowKeyboard(canvas->dc(), hands), 1);
        return canvas;
    }

    DataFolder folder_;
    KeyboardImage keyboard_;
    HandImage hands_;
    bool writeHands_ = true;
    std::unique_ptr<Attached> lib_;
    PicRecord pair_[2]{};
};

TEST_F(OnScreenKeyboard, PictureIsComposedFromTheKeyImagesWithTheirLabels) {
    Attach();
    ASSERT_TRUE(lib_->ok());
    EXPECT_EQ(GetKeyboardSize(), static_cast<DWORD>(MAKELONG(90, 40)));
    const auto canvas = Shown(0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const LONG model =
                x < 90 && y < 40 ? ModelPixel(keyboard_, x, y) : static_cast<LONG>(kWhite);
            if (model >= 0) {
                ASSERT_EQ(canvas->At(x, y), static_cast<COLORREF>(model)) << x << "," << y;
            }
        }
    for (const auto &k : keyboard_.keys) {
        const Rect a = LabelArea(k);
        const int ink = canvas->Count(kLabel, a.x, a.y, a.x + a.w, a.y + a.h);
        if (Printed(k.label))
            EXPECT_GT(ink, 0) << "label " << int{k.label};
        else
            EXPECT_EQ(ink, 0) << "label " << int{k.label};
    }
}

TEST_F(OnScreenKeyboard, HandsAtRestAreOrangeStencils) {
    Attach();
    ASSERT_TRUE(lib_->ok());
    const auto bare = Shown(0);
    const auto withHands = Shown(1);
    const auto &left = hands_.entries[4];
    const auto &right = hands_.entries[5];
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool ink = HandInk(left, x, y) || HandInk(right, x, y);
            ASSERT_EQ(withHands->At(x, y), ink ? kHand : bare->At(x, y)) << x << "," << y;
        }
}

TEST_F(OnScreenKeyboard, KeyPairWithoutHandsSinksTheKeyByTwoPixels) {
    Attach();
    ASSERT_TRUE(lib_->ok());
    const auto board = Shown(0);
    const auto &q = keyboard_.keys[0]; // 4, 12, 20 x 20
    const DWORD corner = SetKey(board->dc(), pair_, 'q', 0, 0, 0);
    EXPECT_EQ(LOWORD(corner), q.w / 2 - 2);
    EXPECT_EQ(HIWORD(corner), q.h / 2);
    for (const PicRecord &r : pair_) {
        EXPECT_EQ(r.x, q.x);
        EXPECT_EQ(r.y, q.y - 2);
        EXPECT_EQ(r.w, q.w);
        EXPECT_EQ(r.h, q.h + 2);
        ASSERT_NE(r.bitmap, nullptr);
    }
    const BitmapReader normal(pair_[0].bitmap);
    const BitmapReader pressed(pair_[1].bitmap);
    for (int j = 0; j < pair_[0].h; ++j)
        for (int i = 0; i < pair_[0].w; ++i) {
            const COLORREF original = board->At(pair_[0].x + i, pair_[0].y + j);
            ASSERT_EQ(normal.At(i, j), original) << i << "," << j;
            // Rows 2 .. h - 1 of the key's place show the rows two above them.
            const bool sunk = j >= 2 && j < 2 + q.h - 2;
            const COLORREF expected =
                sunk ? board->At(pair_[0].x + i, pair_[0].y + j - 2) : original;
            ASSERT_EQ(pressed.At(i, j), expected) << i << "," << j;
        }

    // The overlay's corner; a second call reuses both bitmaps.
    const HBITMAP first[2] = {pair_[0].bitmap, pair_[1].bitmap};
    const DWORD overlay = SetKey(board->dc(), pair_, 0, 10, 8, 0); // label 0: the first key
    EXPECT_EQ(LOWORD(overlay), 3);
    EXPECT_EQ(HIWORD(overlay), 6);
    EXPECT_EQ(pair_[0].bitmap, first[0]);
    EXPECT_EQ(pair_[1].bitmap, first[1]);
}

TEST_F(OnScreenKeyboard, KeysAreFoundByEveryLabelTheyCarry) {
    keyboard_.keys[3].label = 0xA1; // not printed, still found
    Attach();
    ASSERT_TRUE(lib_->ok());
    Canvas canvas(10, 10);
    struct Case {
        DWORD label;
        int key; // -1: none
    } cases[] = {{'q', 0}, {0x4120, 1}, {' ', 1}, {'p', 2}, {0xA1, 3}, {'x', -1}, {'Q', -1}};
    for (const Case &c : cases) {
        PicRecord pair[2]{};
        const DWORD result = SetKey(canvas.dc(), pair, c.label, 0, 0, 0);
        if (c.key < 0) {
            EXPECT_EQ(result, 0u) << c.label;
            EXPECT_EQ(pair[0].bitmap, nullptr) << c.label;
            EXPECT_EQ(pair[0].x, 0) << c.label;
        } else {
            const auto &k = keyboard_.keys[static_cast<size_t>(c.key)];
            EXPECT_EQ(pair[0].x, k.x) << c.label;
            EXPECT_EQ(pair[0].y, k.y - 2) << c.label;
            EXPECT_EQ(pair[0].w, k.w) << c.label;
        }
        for (PicRecord &r : pair)
            if (r.bitmap != nullptr)
                DeleteObject(r.bitmap);
    }
}

// A key of the left third: the pressed picture shows its reaching hand and the right hand at
// rest, the normal one both resting hands; a key of the right third the other way round.
TEST_F(OnScreenKeyboard, KeyPairWithHandsFollowsTheLeftThirdRule) {
    Attach();
    ASSERT_TRUE(lib_->ok());
    const auto board = Shown(0);
    struct Case {
        char label;
        size_t key;
        size_t rest;  // the reaching hand's own resting entry
        size_t other; // the other hand at rest
        Rect area;
    } cases[] = {{'q', 0, 4, 5, {2, 10, 22, 28}}, {'p', 2, 5, 4, {60, 10, 24, 28}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SetKey(board->dc(), pair_, static_cast<DWORD>(c.label), 0, 0, 1);
        EXPECT_EQ(pair_[0].x, c.area.x);
        EXPECT_EQ(pair_[0].y, c.area.y);
        EXPECT_EQ(pair_[0].w, c.area.w);
        EXPECT_EQ(pair_[0].h, c.area.h);
        const auto &k = keyboard_.keys[c.key];
        const auto &reach = hands_.entries[c.key];
        const auto &rest = hands_.entries[c.rest];
        const auto &other = hands_.entries[c.other];
        const BitmapReader normal(pair_[0].bitmap);
        const BitmapReader pressed(pair_[1].bitmap);
        for (int j = 0; j < c.area.h; ++j)
            for (int i = 0; i < c.area.w; ++i) {
                const int x = c.area.x + i;
                const int y = c.area.y + j;
                const bool restInk = HandInk(rest, x, y) || HandInk(other, x, y);
                ASSERT_EQ(normal.At(i, j), restInk ? kHand : board->At(x, y)) << x << "," << y;
                const bool sunk = Rect{k.x, k.y, k.w, k.h - 2}.Holds(x, y);
                const COLORREF under = board->At(x, sunk ? y - 2 : y);
                const bool pressedInk = HandInk(reach, x, y) || HandInk(other, x, y);
                ASSERT_EQ(pressed.At(i, j), pressedInk ? kHand : under) << x << "," << y;
            }
    }
}

TEST_F(OnScreenKeyboard, AreaLargerThanThePairIsCut) {
    Attach();
    ASSERT_TRUE(lib_->ok());
    Canvas canvas(10, 10);
    const DWORD corner = SetKey(canvas.dc(), pair_, 'p', 700, 500, 1);
    EXPECT_EQ(pair_[0].w, 301);
    EXPECT_EQ(pair_[0].h, 151);
    EXPECT_EQ(pair_[1].w, 301);
    BITMAP info{};
    ASSERT_NE(GetObjectA(pair_[1].bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 301);
    EXPECT_EQ(info.bmHeight, 151);
    EXPECT_EQ(LOWORD(corner), 0); // the overlay is the area's left edge
    // Drawing the cut record touches nothing beyond 301 x 151.
    Canvas big(400, 200);
    ASSERT_EQ(ShowPic(big.dc(), &pair_[0], pair_[0].x, pair_[0].y, -1), 1);
    EXPECT_EQ(big.Count(kWhite, 301, 0, 400, 200), 99 * 200);
    EXPECT_EQ(big.Count(kWhite, 0, 151, 400, 200), 400 * 49);
}

TEST_F(OnScreenKeyboard, ShowPicCopiesOrStencils) {
    DataFolder folder; // no keyboard needed
    Canvas source(6, 4);
    source.Paint([](int x, int y) { return RGB(10 * x, 20 * y, 7); });
    HBITMAP colour = CreateCompatibleBitmap(source.dc(), 6, 4);
    {
        HDC memory = CreateCompatibleDC(source.dc());
        HGDIOBJ old = SelectObject(memory, colour);
        BitBlt(memory, 0, 0, 6, 4, source.dc(), 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    Canvas target(20, 20);
    target.Checker(RGB(1, 2, 3), RGB(200, 100, 50));
    const auto before = target.Pixels();
    // w and h larger than the bitmap: only the bitmap's 6 x 4 pixels are drawn.
    const PicRecord opaque{8, 9, 10, 10, colour};
    ASSERT_EQ(ShowPic(target.dc(), &opaque, 3, 4, -1), 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 11 && y >= 5 && y < 9;
            ASSERT_EQ(target.At(x, y), inside ? RGB(10 * (x - 5), 20 * (y - 5), 7)
                                              : before[static_cast<size_t>(y * 20 + x)])
                << x << "," << y;
        }

    // A monochrome stencil: its 0 bits paint, its 1 bits leave the surface as it was.
    const BYTE rows[4] = {0x5A, 0, 0x0F, 0}; // rows padded to 16 bits
    HBITMAP mono = CreateBitmap(8, 2, 1, 1, rows);
    target.Checker(RGB(1, 2, 3), RGB(200, 100, 50));
    const auto checker = target.Pixels();
    const PicRecord stencil{0, 0, 8, 2, mono};
    ASSERT_EQ(ShowPic(target.dc(), &stencil, 0, 0, RGB(0, 255, 0)), 1);
    const uint8_t bits[2] = {0x5A, 0x0F};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool zero = (bits[y] & (0x80 >> x)) == 0;
            ASSERT_EQ(target.At(x, y),
                      zero ? RGB(0, 255, 0) : checker[static_cast<size_t>(y * 20 + x)])
                << x << "," << y;
        }
    const PicRecord none{0, 0, 4, 4, nullptr};
    EXPECT_EQ(ShowPic(target.dc(), &none, 0, 0, -1), 0);
    DeleteObject(mono);
    DeleteObject(colour);
}

// Every broken KeyBoard.dat fails the attach, and no keyboard stays loaded.
TEST_F(OnScreenKeyboard, BrokenKeyboardFailsTheAttach) {
    struct Case {
        const char *what;
        void (*breakIt)(KeyboardImage &);
    } cases[] = {
        {"image used before it is introduced", [](KeyboardImage &k) { k.keys[2].image = 2; }},
        {"more images than I", [](KeyboardImage &k) { k.imageCount = 2; }},
        {"pool too small", [](KeyboardImage &k) { k.pool = 20 * 12 * 2 + 1; }},
        {"file ends inside the images", [](KeyboardImage &k) { k.cut = 1; }},
        {"header not 40 bytes", [](KeyboardImage &k) { k.headerSize = 12; }},
        {"8 bits a pixel", [](KeyboardImage &k) { k.bitCount = 8; }},
        {"key table not whole records", [](KeyboardImage &k) { k.tableBytes = 35; }},
        {"no keys", [](KeyboardImage &k) { k.tableBytes = 0; }},
        {"key of width 0", [](KeyboardImage &k) { k.keys[1].w = 0; }},
        {"shared image at another size", [](KeyboardImage &k) { k.keys[1].h = 21; }},
        {"negative height", [](KeyboardImage &k) { k.keys[0].h = -20; }},
        {"picture of width 0", [](KeyboardImage &k) { k.width = 0; }},
        {"only the size", [](KeyboardImage &k) { k.cut = k.Bytes().size() - 4; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KeyboardImage broken;
        c.breakIt(broken);
        DataFolder folder;
        qxtest::WriteResidentData(folder);
        folder.Write("KeyBoard.dat", broken.Bytes());
        Attached lib;
        EXPECT_FALSE(lib.ok());
        EXPECT_EQ(GetKeyboardSize(), 0u);
        RootInfo info{};
        EXPECT_EQ(GetRootInfo(0x40A4, &info), 0); // the root table was never read
        Canvas canvas(4, 4);
        EXPECT_EQ(ShowKeyboard(canvas.dc(), 1), 0);
        PicRecord pair[2]{};
        EXPECT_EQ(SetKey(canvas.dc(), pair, 'q', 0, 0, 1), 0u);
        EXPECT_EQ(pair[0].bitmap, nullptr);
    }
}

// A broken Hand.dat loses only the entries it breaks; the attach succeeds.
TEST_F(OnScreenKeyboard, BrokenHandsLoseOnlyWhatTheyBreak) {
    struct Case {
        const char *what;
        void (*breakIt)(HandImage &);
        bool left, right; // resting hands still shown
    } cases[] = {
        {"left rest's bytes short of its size", [](HandImage &h) { h.entries[4].bytes = 31; },
         false, true},
        {"left rest of width 0",
         [](HandImage &h) {
             h.entries[4].w = 0;
             h.entries[4].bytes = 32;
         },
         false, true},
        {"file ends inside the right rest", [](HandImage &h) { h.cut = 3; }, true, false},
        {"table for fewer keys", [](HandImage &h) { h.entries.erase(h.entries.begin()); }, false,
         false},
        {"table shorter than its entries", [](HandImage &h) { h.tableBytes = 50; }, false, false},
        {"empty file", [](HandImage &h) { h.cut = h.Bytes().size(); }, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        hands_ = HandImage{};
        c.breakIt(hands_);
        lib_.reset();
        Attach();
        ASSERT_TRUE(lib_->ok());
        const auto bare = Shown(0);
        const auto withHands = Shown(1);
        EXPECT_EQ(withHands->At(10, 33), c.left ? kHand : bare->At(10, 33));
        EXPECT_EQ(withHands->At(70, 33), c.right ? kHand : bare->At(70, 33));
        // Without both resting hands a key pair is made as without hands.
        PicRecord pair[2]{};
        SetKey(bare->dc(), pair, 'q', 0, 0, 1);
        if (c.left && c.right)
            EXPECT_EQ(pair[0].h, 28);
        else
            EXPECT_EQ(pair[0].h, 22);
        for (PicRecord &r : pair)
            DeleteObject(r.bitmap);
    }
}

TEST_F(OnScreenKeyboard, MissingHandsMeanAKeyboardWithoutHands) {
    writeHands_ = false;
    Attach();
    ASSERT_TRUE(lib_->ok());
    const auto bare = Shown(0);
    const auto withHands = Shown(1);
    EXPECT_EQ(bare->Pixels(), withHands->Pixels());
    SetKey(bare->dc(), pair_, 'p', 0, 0, 1);
    EXPECT_EQ(pair_[0].x, 64);
    EXPECT_EQ(pair_[0].h, 22);
}

// The default data pack's files, made by qxkbd, load and draw.
TEST_F(OnScreenKeyboard, DefaultPackLoads) {
    const std::filesystem::path pack = QX_PACKAGE_DIR;
    if (!std::filesystem::exists(pack / "KeyBoard.dat"))
        GTEST_SKIP() << "no default pack built";
    qxtest::WriteResidentData(folder_);
    std::filesystem::copy_file(pack / "KeyBoard.dat", "KeyBoard.dat",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(pack / "Hand.dat", "Hand.dat",
                               std::filesystem::copy_options::overwrite_existing);
    Attached lib;
    ASSERT_TRUE(lib.ok());
    const DWORD size = GetKeyboardSize();
    ASSERT_GT(LOWORD(size), 0);
    Canvas canvas(LOWORD(size), HIWORD(size));
    EXPECT_EQ(ShowKeyboard(canvas.dc(), 1), 1);
    EXPECT_GT(canvas.Count(kHand), 0);
    PicRecord pair[2]{};
    EXPECT_NE(SetKey(canvas.dc(), pair, 'A', 0, 0, 1), 0u);
    EXPECT_GT(pair[0].w, 0);
    for (PicRecord &r : pair)
        DeleteObject(r.bitmap);
}

} // namespace
