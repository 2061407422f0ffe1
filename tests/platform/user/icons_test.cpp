// icons_test.cpp - LoadIconA and LoadCursorA: stock ones for a null instance, the program's own
// resources by name or number, one shared handle per resource, and a clear failure otherwise.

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
