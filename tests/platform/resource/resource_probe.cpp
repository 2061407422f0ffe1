/*
 * resource_probe.cpp - a program built with qx_add_program and a .rc script: it finds its own
 * dialog through FindResourceA and exits with 0 when the template is there and whole and the
 * failures set their last-error codes.
 */
#include <windows.h>

#include <cstring>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HRSRC found = FindResourceA(instance, "probe", RT_DIALOG);
    if (found == nullptr)
        return 2;
    const auto *bytes =
        static_cast<const unsigned char *>(LockResource(LoadResource(instance, found)));
    const DWORD size = SizeofResource(nullptr, found);
    if (bytes == nullptr || size < sizeof(DLGTEMPLATE))
        return 3;
    DLGTEMPLATE header;
    std::memcpy(&header, bytes, sizeof header);
    if (header.cdit != 1 || header.cx != 100 || (header.style & 0x00C00000) == 0)
        return 4;
    if (FindResourceA(nullptr, "Missing", RT_DIALOG) != nullptr ||
        GetLastError() != ERROR_RESOURCE_NAME_NOT_FOUND)
        return 5;
    if (FindResourceA(nullptr, "Probe", RT_MENU) != nullptr ||
        GetLastError() != ERROR_RESOURCE_TYPE_NOT_FOUND)
        return 6;
    if (LoadResource(nullptr, nullptr) != nullptr || GetLastError() != ERROR_INVALID_HANDLE)
        return 7;
    return 0;
}
