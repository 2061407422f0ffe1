// icons_test.cpp - LoadIconA and LoadCursorA: stock ones for a null instance, the program's own
// resources by name or number, one shared handle per resource, and a clear failure otherwise;
// the class data, icon included, read and changed through a window.

#include "user_fixture.h"

using namespace qxtest;

namespace {

// The program's module handle, as WinMain receives it.
HINSTANCE program() {
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
}

} // namespace

TEST_F(UserTest, IconsAndCursorsComeFromTheSystemOrTheProgram) {
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);

    HICON icon = LoadIconA(program(), "icon");
    ASSERT_NE(icon, nullptr) << "names match without regard to case";
    EXPECT_EQ(LoadIconA(program(), "ICON"), icon) << "one shared handle per resource";
    EXPECT_NE(LoadCursorA(program(), "IDC_HAND1"), nullptr);

    struct Case {
        HINSTANCE instance;
        LPCSTR name;
        bool cursor;
    };
    const Case missing[] = {
        {program(), MAKEINTRESOURCEA(102), true}, // the menu classes' cursor number
        {program(), "NOSUCH", false},
        {program(), "ICON", true}, // an icon is not a cursor
        {nullptr, "ICON", false},  // a null instance holds only the system's
    };
    for (const Case &c : missing) {
        SetLastError(0);
        const HICON got =
            c.cursor ? LoadCursorA(c.instance, c.name) : LoadIconA(c.instance, c.name);
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
}

namespace {

LRESULT CALLBACK other_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}

} // namespace

TEST_F(UserTest, ClassDataIsReadAndChangedThroughAnyWindowOfTheClass) {
    const HICON icon = LoadIconA(program(), "ICON");
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = recording_proc;
    wc.cbClsExtra = 16;
    wc.cbWndExtra = 8;
    wc.hInstance = program();
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "ClassData";
    const ATOM atom = RegisterClassA(&wc);
    ASSERT_NE(atom, 0);
    const auto make = [] {
        return CreateWindowExA(0, "ClassData", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                               program(), nullptr);
    };
    const HWND first = make();
    const HWND second = make();
    ASSERT_NE(second, nullptr);
    const auto as_value = [](auto handle) { return reinterpret_cast<ULONG_PTR>(handle); };

    const struct {
        int index;
        ULONG_PTR registered;
    } values[] = {
        {GCL_STYLE, CS_DBLCLKS},
        {GCLP_WNDPROC, as_value(&recording_proc)},
        {GCL_CBCLSEXTRA, 16},
        {GCL_CBWNDEXTRA, 8},
        {GCLP_HMODULE, as_value(program())},
        {GCLP_HICON, as_value(wc.hIcon)},
        {GCLP_HCURSOR, as_value(wc.hCursor)},
        {GCLP_HBRBACKGROUND, as_value(wc.hbrBackground)},
        {GCW_ATOM, atom},
        {0, 0}, // the extra bytes start as zeros
        {8, 0},
    };
    for (const auto &v : values)
        EXPECT_EQ(GetClassLongPtrA(first, v.index), v.registered) << v.index;

    // A change made through one window is the class's: every window of it sees it.
    EXPECT_EQ(SetClassLongPtrA(first, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon)),
              as_value(wc.hIcon));
    EXPECT_EQ(GetClassLongPtrA(second, GCLP_HICON), as_value(icon));
    WNDCLASSA info{};
    ASSERT_TRUE(GetClassInfoA(program(), "ClassData", &info));
    EXPECT_EQ(info.hIcon, icon);
    EXPECT_EQ(SetClassLongPtrA(second, 8, 0x1234), 0u);
    EXPECT_EQ(GetClassLongPtrA(first, 8), 0x1234u);

    // A new procedure and size of window bytes are for windows made afterwards.
    EXPECT_EQ(SetClassLongPtrA(first, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&other_proc)),
              as_value(&recording_proc));
    EXPECT_EQ(SetClassLongPtrA(first, GCL_CBWNDEXTRA, 16), 8u);
    const HWND later = make();
    EXPECT_EQ(GetWindowLongPtrA(first, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&recording_proc));
    EXPECT_EQ(GetWindowLongPtrA(later, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&other_proc));
    EXPECT_EQ(SetWindowLongPtrA(later, 8, 7), 0);
    EXPECT_EQ(GetWindowLongPtrA(later, 8), 7);

    const struct {
        HWND window;
        int index;
        DWORD error;
    } refused[] = {
        {first, 9, ERROR_INVALID_INDEX}, // a value would run past the 16 extra bytes
        {first, -100, ERROR_INVALID_INDEX},
        {first, GCW_ATOM, ERROR_INVALID_INDEX}, // read only
        {reinterpret_cast<HWND>(0x7777), GCLP_HICON, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const auto &r : refused) {
        SetLastError(0);
        EXPECT_EQ(SetClassLongPtrA(r.window, r.index, 1), 0u) << r.index;
        EXPECT_EQ(GetLastError(), r.error) << r.index;
    }
    EXPECT_EQ(GetClassLongPtrA(first, GCW_ATOM), atom);
    EXPECT_EQ(GetClassLongPtrA(reinterpret_cast<HWND>(0x7777), GCLP_HICON), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    for (HWND h : {first, second, later})
        DestroyWindow(h);
}
