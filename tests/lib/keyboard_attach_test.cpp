// The attach as a whole: its steps in order, stopping at the first failure without rolling back,
// and a detach that copes with every partial load and releases every memory block and GDI object
// the attach made. The library's calls to the kernel's block functions and GDI's creating and
// deleting functions reach the counting definitions below first (this program exports them, so
// the dynamic linker binds libqxshare's references to them), and they forward to qxwin.

#include "lib_fixture.h"
#include "picture_canvas.h"

#include <dlfcn.h>

#include <set>

namespace {

// Live handles made through the counted calls, and how many of each kind were ever made.
struct Ledger {
    std::set<void *> blocks;
    std::set<void *> objects;
    unsigned blocksMade = 0;
    unsigned bitmapsMade = 0;
    bool counting = false;
};
Ledger &Books() {
    static Ledger ledger;
    return ledger;
}

template <typename F> F Next(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void *Made(std::set<void *> &set, void *handle) {
    if (handle != nullptr && Books().counting)
        set.insert(handle);
    return handle;
}

} // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    static const auto next = Next<HGLOBAL (*)(UINT, SIZE_T)>("GlobalAlloc");
    HGLOBAL block = next(flags, bytes);
    if (block != nullptr && Books().counting)
        ++Books().blocksMade;
    return Made(Books().blocks, block);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
    static const auto next = Next<HGLOBAL (*)(HGLOBAL, SIZE_T, UINT)>("GlobalReAlloc");
    HGLOBAL moved = next(block, bytes, flags);
    if (moved != nullptr && moved != block && Books().blocks.erase(block) != 0)
        Books().blocks.insert(moved);
    return moved;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL block) {
    static const auto next = Next<HGLOBAL (*)(HGLOBAL)>("GlobalFree");
    HGLOBAL result = next(block);
    if (result == nullptr)
        Books().blocks.erase(block);
    return result;
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits, const void *data) {
    static const auto next = Next<HBITMAP (*)(int, int, UINT, UINT, const void *)>("CreateBitmap");
    HBITMAP bitmap = next(width, height, planes, bits, data);
    if (bitmap != nullptr && Books().counting)
        ++Books().bitmapsMade;
    return static_cast<HBITMAP>(Made(Books().objects, bitmap));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
    static const auto next = Next<HBITMAP (*)(HDC, int, int)>("CreateCompatibleBitmap");
    HBITMAP bitmap = next(dc, width, height);
    if (bitmap != nullptr && Books().counting)
        ++Books().bitmapsMade;
    return static_cast<HBITMAP>(Made(Books().objects, bitmap));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    static const auto next = Next<HBRUSH (*)(COLORREF)>("CreateSolidBrush");
    return static_cast<HBRUSH>(Made(Books().objects, next(colour)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
    static const auto next = Next<HPEN (*)(int, int, COLORREF)>("CreatePen");
    return static_cast<HPEN>(Made(Books().objects, next(style, width, colour)));
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA *description) {
    static const auto next = Next<HFONT (*)(const LOGFONTA *)>("CreateFontIndirectA");
    return static_cast<HFONT>(Made(Books().objects, next(description)));
}

HDC WINAPI CreateCompatibleDC(HDC dc) {
    static const auto next = Next<HDC (*)(HDC)>("CreateCompatibleDC");
    return static_cast<HDC>(Made(Books().objects, next(dc)));
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
    static const auto next = Next<BOOL (*)(HGDIOBJ)>("DeleteObject");
    const BOOL deleted = next(object);
    if (deleted)
        Books().objects.erase(object);
    return deleted;
}

BOOL WINAPI DeleteDC(HDC dc) {
    static const auto next = Next<BOOL (*)(HDC)>("DeleteDC");
    const BOOL deleted = next(dc);
    if (deleted)
        Books().objects.erase(dc);
    return deleted;
}

} // extern "C"

namespace {

using qxtest::Attached;
using qxtest::DataFolder;

// What the library holds after an attach, seen through its exports.
struct Loaded {
    bool comment, keyboard, hands, table, font;
    bool operator==(const Loaded &) const = default;
};

Loaded Probe() {
    char remark[80] = "x";
    Comment(remark, 0);
    RootInfo info{};
    qxtest::Canvas canvas(100, 50);
    ShowKeyboard(canvas.dc(), 1);
    return Loaded{remark[0] != '\0', GetKeyboardSize() != 0, canvas.Count(RGB(255, 128, 64)) > 0,
                  GetRootInfo(0x40A4, &info) == 1, GetFontSize() != 0};
}

std::ostream &operator<<(std::ostream &out, const Loaded &l) {
    return out << "comment " << l.comment << " keyboard " << l.keyboard << " hands " << l.hands
               << " table " << l.table << " font " << l.font;
}

// Runs an attach and detach in the folder, counting what they make and release.
struct AttachRun {
    bool ok = false;
    Loaded loaded{};
    unsigned blocksMade = 0, bitmapsMade = 0;
    size_t blocksLeft = 0, objectsLeft = 0;
};

AttachRun AttachAndDetach() {
    AttachRun run;
    Ledger &books = Books();
    books = Ledger{};
    books.counting = true;
    run.ok = DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr) != FALSE;
    books.counting = false;
    run.blocksMade = books.blocksMade;
    run.bitmapsMade = books.bitmapsMade;
    run.loaded = Probe();
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    run.blocksLeft = books.blocks.size();
    run.objectsLeft = books.objects.size();
    return run;
}

struct Missing {
    const char *file;
    bool ok;
    Loaded loaded;
};

// Each resident file missing in turn: the attach stops at its step, what came before stays.
const Missing kMissing[] = {
    {nullptr, true, {true, true, true, true, true}},
    {"Comment", false, {false, false, false, false, false}},
    {"KeyBoard.dat", false, {true, false, false, false, false}},
    {"Hand.dat", true, {true, true, false, true, true}},
    {"qx.tab", false, {true, true, true, false, false}}, // qxglyf.dat is never read
    {"qxglyf.dat", false, {true, true, true, true, false}},
};

TEST(LibraryAttach, EachFileMissingInTurnStopsAtItsStepAndDetachReleasesAll) {
    for (const Missing &m : kMissing) {
        SCOPED_TRACE(m.file != nullptr ? m.file : "none missing");
        DataFolder folder;
        qxtest::WriteResidentData(folder);
        if (m.file != nullptr)
            std::filesystem::remove(m.file);
        const AttachRun run = AttachAndDetach();
        EXPECT_EQ(run.ok, m.ok);
        EXPECT_EQ(run.loaded, m.loaded);
        EXPECT_EQ(run.blocksLeft, 0u);
        EXPECT_EQ(run.objectsLeft, 0u);
        EXPECT_EQ(Probe(), (Loaded{false, false, false, false, false})); // nothing after detach
    }
}

TEST(LibraryAttach, CountingSeesWhatTheAttachMakes) {
    DataFolder folder;
    qxtest::WriteResidentData(folder);
    const AttachRun run = AttachAndDetach();
    ASSERT_TRUE(run.ok);
    // The keyboard picture, six hand pictures, the glyph sheet's two images; the comment store,
    // the key table, the hand table and the root table among the blocks.
    EXPECT_GE(run.bitmapsMade, 9u);
    EXPECT_GE(run.blocksMade, 4u);
}

// Broken files release what their loaders made on the way, whether the attach fails (a broken
// keyboard) or goes on (broken hands).
TEST(LibraryAttach, BrokenKeyboardAndHandsLeaveNothingBehind) {
    struct Case {
        const char *what;
        std::vector<uint8_t> keyboard, hands;
        bool ok;
    };
    qxtest::KeyboardImage pool;
    pool.pool = 300;
    qxtest::KeyboardImage cut;
    cut.cut = 7;
    qxtest::KeyboardImage order;
    order.keys[3].image = 3;
    qxtest::HandImage shortHand;
    shortHand.cut = 40;
    qxtest::HandImage badEntry;
    badEntry.entries[1].bytes = 5;
    const Case cases[] = {
        {"pool too small", pool.Bytes(), qxtest::HandImage{}.Bytes(), false},
        {"images cut short", cut.Bytes(), qxtest::HandImage{}.Bytes(), false},
        {"image out of order", order.Bytes(), qxtest::HandImage{}.Bytes(), false},
        {"hands cut short", qxtest::KeyboardImage{}.Bytes(), shortHand.Bytes(), true},
        {"hand entry too small", qxtest::KeyboardImage{}.Bytes(), badEntry.Bytes(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder folder;
        qxtest::WriteResidentData(folder);
        folder.Write("KeyBoard.dat", c.keyboard);
        folder.Write("Hand.dat", c.hands);
        const AttachRun run = AttachAndDetach();
        EXPECT_EQ(run.ok, c.ok);
        EXPECT_EQ(run.blocksLeft, 0u);
        EXPECT_EQ(run.objectsLeft, 0u);
    }
}

} // namespace
