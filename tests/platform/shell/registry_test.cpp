// The registry: values kept across processes, the store file's text, Windows' results for each
// misuse, registry name rules, and a damaged store set aside.

#include "shell_fixture.h"

#include <windows.h>

#include <cstring>

namespace {

const std::string probe = QX_REGISTRY_PROBE;
constexpr const char *uninstall_key =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QXTUT";

class RegistryTest : public ShellFixture {
  protected:
    static LONG set_string(HKEY key, const char *name, const char *text) {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text),
                              static_cast<DWORD>(std::strlen(text) + 1));
    }

    // The value's bytes, or "error N".
    static std::string query(HKEY key, const char *name, DWORD *type = nullptr) {
        BYTE buffer[512];
        DWORD size = sizeof buffer;
        const LONG status = RegQueryValueExA(key, name, nullptr, type, buffer, &size);
        if (status != ERROR_SUCCESS)
            return "error " + std::to_string(status);
        return {reinterpret_cast<const char *>(buffer), size};
    }

    static std::string hex(std::string_view bytes) {
        std::string out;
        char pair[3];
        for (const char c : bytes) {
            std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
            out += pair;
        }
        return out;
    }
};

TEST_F(RegistryTest, ValuesPersistForAFreshProcessAndBack) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, uninstall_key, &key), ERROR_SUCCESS);
    ASSERT_EQ(set_string(key, "DisplayName", "穹鍵輸入法教學"), ERROR_SUCCESS);
    // Bytes that the file format has to escape, and every byte value.
    std::string every;
    for (int i = 0; i < 256; ++i)
        every += static_cast<char>(i);
    ASSERT_EQ(RegSetValueExA(key, "Bytes %\"\\", 0, REG_BINARY,
                             reinterpret_cast<const BYTE *>(every.data()), 256),
              ERROR_SUCCESS);
    const DWORD number = 0x01020304;
    ASSERT_EQ(RegSetValueExA(key, "", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number), 4),
              ERROR_SUCCESS);
    // A name and text that have no exact UTF-8 form (a lone lead byte, a byte 0x80).
    ASSERT_EQ(set_string(key, "odd\x80", "\xA4\n\x7F%41"), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    struct Case {
        const char *name;
        std::string expected;
    } cases[] = {
        {"DisplayName", "1 " + hex(std::string("穹鍵輸入法教學") + '\0')},
        {"displayname", "1 " + hex(std::string("穹鍵輸入法教學") + '\0')},
        {"Bytes %\"\\", "3 " + hex(every)},
        {"", "4 04030201"},
        {"odd\x80", "1 " + hex(std::string("\xA4\n\x7F%41") + '\0')},
        {"Missing", "error 2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run({probe, "get", uninstall_key, c.name}), c.expected + "\n") << c.name;

    EXPECT_EQ(run({probe, "set", "SOFTWARE\\Other", "Back", "從另一個程序"}), "ok\n");
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "software\\OTHER", &key), ERROR_SUCCESS);
    EXPECT_EQ(query(key, "back"), std::string("從另一個程序") + '\0');
    RegCloseKey(key);
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
    // Each process reads, changes and writes back the whole store; without the lock most of
    // these values would be overwritten by a sibling's copy.
    constexpr int writers = 12;
    std::vector<pid_t> children;
    for (int i = 0; i < writers; ++i) {
        const std::string name = "Writer" + std::to_string(i);
        std::vector<char *> argv{
            const_cast<char *>(probe.c_str()),    const_cast<char *>("set"),
            const_cast<char *>("SOFTWARE\\Race"), const_cast<char *>(name.c_str()),
            const_cast<char *>(name.c_str()),     nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, probe.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Race", &key), ERROR_SUCCESS);
    for (int i = 0; i < writers; ++i) {
        const std::string name = "Writer" + std::to_string(i);
        EXPECT_EQ(query(key, name.c_str()), name + '\0');
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, StoreFileIsReadableText) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, uninstall_key, &key), ERROR_SUCCESS);
    ASSERT_EQ(set_string(key, "DisplayName", "穹鍵 \"教學\" 100%"), ERROR_SUCCESS);
    ASSERT_EQ(set_string(key, "UninstallString", "/home/u/QXTUT/uninstall.sh"), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\許功蓋\\Empty", &key), ERROR_SUCCESS);
    RegCloseKey(key);

    EXPECT_EQ(read(registry_file()),
              utf8(u8"qxwin registry 1\n"
                   u8"; Keys as [path], values as \"name\"=sz:\"text\" | dword:hhhhhhhh | "
                   u8"hex(type):hh,hh\n"
                   u8"[HKEY_LOCAL_MACHINE\\HARDWARE]\n"
                   u8"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes]\n"
                   u8"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                   u8"Uninstall\\QXTUT]\n"
                   u8"\"DisplayName\"=sz:\"穹鍵 %22教學%22 100%25\"\n"
                   u8"\"UninstallString\"=sz:\"/home/u/QXTUT/uninstall.sh\"\n"
                   u8"[HKEY_LOCAL_MACHINE\\SYSTEM]\n"
                   u8"[HKEY_CURRENT_USER\\Software\\許功蓋\\Empty]\n"));
}

TEST_F(RegistryTest, NamesIgnoreAsciiCaseOnlyOutsideDoubleByteCharacters) {
    HKEY key = nullptr;
    HKEY other = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\QxTut\\許", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // 許 ends in 0x5C: one key name, not a separator.
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "SOFTWARE\\qxtut\\許", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\QxTut\\\xB3", &key), ERROR_FILE_NOT_FOUND);

    // 0xA4 0x41 and 0xA4 0x61 are two characters, not one letter in two cases.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\\xA4\x41", &key), ERROR_SUCCESS);
    ASSERT_EQ(set_string(key, "v", "A"), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\\xA4\x61", &other), ERROR_SUCCESS);
    EXPECT_EQ(query(other, "v"), "error 2");
    EXPECT_EQ(query(key, "V"), std::string("A") + '\0');
    RegCloseKey(key);
    RegCloseKey(other);

    // The first spelling of a name is kept; a value set again under another case keeps it too.
    const std::string text = read(registry_file());
    EXPECT_NE(text.find(utf8(u8"[HKEY_CURRENT_USER\\Software\\QxTut\\許]")), std::string::npos);

    // HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, ".qxt", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "Software\\Classes\\.QXT", &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, WindowsResultsForEachFailure) {
    HKEY key = nullptr;
    HKEY parent = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Parent\\Child", &key), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Parent", &parent), ERROR_SUCCESS);
    HKEY read_only = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Parent", 0, KEY_READ, &read_only),
              ERROR_SUCCESS);
    const HKEY bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234567));
    HKEY out = reinterpret_cast<HKEY>(static_cast<uintptr_t>(1));
    BYTE buffer[4];
    DWORD size = 0;
    DWORD disposition = 0;

    struct Case {
        const char *what;
        LONG result;
        LONG expected;
    } cases[] = {
        {"open a missing key", RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Nothing", &out),
         ERROR_FILE_NOT_FOUND},
        {"open through a bad handle", RegOpenKeyA(bogus, "x", &out), ERROR_INVALID_HANDLE},
        {"open without a result", RegOpenKeyA(HKEY_CURRENT_USER, "Software", nullptr),
         ERROR_INVALID_PARAMETER},
        {"create through a bad handle", RegCreateKeyA(bogus, "x", &out), ERROR_INVALID_HANDLE},
        {"create with a leading separator", RegCreateKeyA(HKEY_CURRENT_USER, "\\Software\\x", &out),
         ERROR_BAD_PATHNAME},
        {"create directly under HKEY_LOCAL_MACHINE",
         RegCreateKeyA(HKEY_LOCAL_MACHINE, "Mine", &out), ERROR_ACCESS_DENIED},
        {"create a volatile key",
         RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\V", 0, nullptr, REG_OPTION_VOLATILE,
                         KEY_ALL_ACCESS, nullptr, &out, &disposition),
         ERROR_INVALID_PARAMETER},
        {"set through a bad handle", set_string(bogus, "v", "x"), ERROR_INVALID_HANDLE},
        {"set without data", RegSetValueExA(parent, "v", 0, REG_SZ, nullptr, 4), ERROR_NOACCESS},
        {"set through a read-only handle", set_string(read_only, "v", "x"), ERROR_ACCESS_DENIED},
        {"query a missing value", RegQueryValueExA(parent, "none", nullptr, nullptr, buffer, &size),
         ERROR_FILE_NOT_FOUND},
        {"query with data but no size",
         RegQueryValueExA(parent, "", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER},
        {"query through a bad handle",
         RegQueryValueExA(bogus, "", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE},
        {"delete a key that has subkeys", RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Parent"),
         ERROR_ACCESS_DENIED},
        {"delete a missing key", RegDeleteKeyA(parent, "Nothing"), ERROR_FILE_NOT_FOUND},
        {"delete with no name", RegDeleteKeyA(parent, nullptr), ERROR_INVALID_PARAMETER},
        {"delete a root's key", RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE"), ERROR_ACCESS_DENIED},
        {"delete a missing value", RegDeleteValueA(parent, "none"), ERROR_FILE_NOT_FOUND},
        {"delete a value through a read-only handle", RegDeleteValueA(read_only, "none"),
         ERROR_ACCESS_DENIED},
        {"close a bad handle", RegCloseKey(bogus), ERROR_INVALID_HANDLE},
        {"close a predefined key", RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(out, nullptr) << "a failed open or create leaves no handle";

    // A key deleted under an open handle.
    ASSERT_EQ(RegDeleteKeyA(parent, "Child"), ERROR_SUCCESS);
    EXPECT_EQ(set_string(key, "v", "x"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    // Now without subkeys, the parent goes, through its own handle.
    EXPECT_EQ(RegDeleteKeyA(parent, ""), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Parent", &out), ERROR_FILE_NOT_FOUND);
    RegCloseKey(parent);
    RegCloseKey(read_only);
}

TEST_F(RegistryTest, QuerySizesAndStringTermination) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Sizes", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    HKEY again = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Sizes", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(again);

    ASSERT_EQ(RegSetValueExA(key, "NoNul", 0, REG_SZ, reinterpret_cast<const BYTE *>("abc"), 3),
              ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "NoNul", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 3u);
    char buffer[8] = "xxxxxxx";
    size = 2;
    EXPECT_EQ(
        RegQueryValueExA(key, "NoNul", nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    size = 3;
    EXPECT_EQ(
        RegQueryValueExA(key, "NoNul", nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer, 4), "abcx") << "no room: no NUL added";
    size = sizeof buffer;
    EXPECT_EQ(
        RegQueryValueExA(key, "NoNul", nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer, 4), std::string("abc") + '\0');
    EXPECT_EQ(size, 3u);

    // Set again: replaced, not duplicated; deleted: gone.
    ASSERT_EQ(set_string(key, "nonul", "longer"), ERROR_SUCCESS);
    EXPECT_EQ(query(key, "NoNul"), std::string("longer") + '\0');
    EXPECT_EQ(RegDeleteValueA(key, "NONUL"), ERROR_SUCCESS);
    EXPECT_EQ(query(key, "NoNul"), "error 2");
    RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedStoreIsSetAsideOnceAndReplacedOnWrite) {
    const std::string damaged =
        "qxwin registry 1\n[HKEY_CURRENT_USER\\Software\\A]\n\"v\"=sz:\"x\n";
    write(registry_file(), damaged);

    HKEY key = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\A", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\A", &key), ERROR_FILE_NOT_FOUND);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, "qxwin: the registry store " + registry_file().string() +
                            " is damaged (line 3: a string value not in double quotes); it was "
                            "kept as " +
                            registry_file().string() + ".bad and the registry starts empty\n");
    EXPECT_EQ(read(registry_file().string() + ".bad"), damaged);
    EXPECT_FALSE(std::filesystem::exists(registry_file()));

    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\B", &key), ERROR_SUCCESS);
    ASSERT_EQ(set_string(key, "v", "y"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(run({probe, "get", "..\\nothing", "v"}), "error 2\n");
    EXPECT_NE(read(registry_file()).find("[HKEY_CURRENT_USER\\Software\\B]\n\"v\"=sz:\"y\"\n"),
              std::string::npos);
    EXPECT_EQ(read(registry_file().string() + ".bad"), damaged) << "the damaged file is kept";
}

} // namespace
