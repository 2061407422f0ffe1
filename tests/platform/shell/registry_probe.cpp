// A separate process for the registry tests: reads or writes one value under HKEY_LOCAL_MACHINE
// through a fresh libqxwin, so the tests see what the store kept on disk.
//   registry_probe get SUBKEY NAME        prints "type bytes-in-hex" or "error N"
//   registry_probe set SUBKEY NAME TEXT   stores TEXT as REG_SZ, prints "ok" or "error N"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char **argv) {
    if (argc < 4)
        return 2;
    HKEY key = nullptr;
    const bool set = std::strcmp(argv[1], "set") == 0 && argc == 5;
    LONG status = set ? RegCreateKeyA(HKEY_LOCAL_MACHINE, argv[2], &key)
                      : RegOpenKeyA(HKEY_LOCAL_MACHINE, argv[2], &key);
    if (status == ERROR_SUCCESS && set) {
        status = RegSetValueExA(key, argv[3], 0, REG_SZ, reinterpret_cast<const BYTE *>(argv[4]),
                                static_cast<DWORD>(std::strlen(argv[4]) + 1));
        if (status == ERROR_SUCCESS)
            std::printf("ok\n");
    } else if (status == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD size = 0;
        status = RegQueryValueExA(key, argv[3], nullptr, &type, nullptr, &size);
        std::vector<BYTE> data(size);
        if (status == ERROR_SUCCESS)
            status = RegQueryValueExA(key, argv[3], nullptr, &type, data.data(), &size);
        if (status == ERROR_SUCCESS) {
            std::printf("%u ", static_cast<unsigned>(type));
            for (DWORD i = 0; i < size; ++i)
                std::printf("%02x", data[i]);
            std::printf("\n");
        }
    }
    if (status != ERROR_SUCCESS)
        std::printf("error %ld\n", static_cast<long>(status));
    if (key != nullptr)
        RegCloseKey(key);
    return 0;
}
