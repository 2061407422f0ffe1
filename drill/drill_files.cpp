/*
 * drill_files.cpp - screen positions and boxes of the configuration, the settings file, the hint
 * table and the position file.
 */

#include "drill_files.h"

#include "learner.h"
#include "qxhost.h"
#include "qxshare.h"

#include <cstring>
#include <string>

namespace {

constexpr UINT kSettingsSize = 84;
constexpr UINT kMaxHintRecords = 16384;
constexpr char kDefaultPracticeFile[] = "W2000.TXT";
constexpr char kSettingsFile[] = "QXDRL.REC";

// A number as atoi reads it: white space, a sign, digits up to the first other character.
LONG ReadNumber(LPCSTR text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9' && value <= 0x7FFFFFFFLL; ++text)
        value = value * 10 + (*text - '0');
    if (value > 0x7FFFFFFFLL)
        value = 0x7FFFFFFFLL;
    return static_cast<LONG>(negative ? -value : value);
}

// Reads count numbers: the first from the start, each further one from just after the next
// comma, searched from the start of the field just read.
BOOL ReadNumbers(LPCSTR text, LONG *numbers, int count) {
    if (text == nullptr || *text == '\0')
        return FALSE;
    LPCSTR field = text;
    numbers[0] = ReadNumber(field);
    for (int i = 1; i < count; ++i) {
        LPCSTR comma = std::strchr(field, ',');
        if (comma == nullptr || comma[1] == '\0')
            return FALSE;
        field = comma + 1;
        numbers[i] = ReadNumber(field);
    }
    return TRUE;
}

WORD U16(const BYTE *bytes) {
    return static_cast<WORD>(bytes[0] | bytes[1] << 8);
}

void PutU16(BYTE *bytes, WORD value) {
    bytes[0] = LOBYTE(value);
    bytes[1] = HIBYTE(value);
}

// A file read whole into a block of its length plus header bytes in front; null on failure.
HGLOBAL ReadWholeFile(LPCSTR path, UINT header, UINT maxBytes, UINT *length) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return nullptr;
    const LONG fileLength = FileLen(file);
    UINT bytes = fileLength > 0 ? static_cast<UINT>(fileLength) : 0;
    if (bytes > maxBytes)
        bytes = maxBytes;
    // At least one byte, so an empty file still gives a block that locks.
    const SIZE_T size = SIZE_T{header} + bytes > 0 ? SIZE_T{header} + bytes : 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto *data = block != nullptr ? static_cast<BYTE *>(GlobalLock(block)) : nullptr;
    if (data == nullptr) {
        if (block != nullptr)
            GlobalFree(block);
        _lclose(file);
        return nullptr;
    }
    const UINT read = bytes == 0 ? 0 : _lread(file, data + header, bytes);
    _lclose(file);
    GlobalUnlock(block);
    if (read != bytes) {
        GlobalFree(block);
        return nullptr;
    }
    *length = bytes;
    return block;
}

} // namespace

BOOL ParseScreenPosition(LPCSTR text, POINT *point) {
    LONG numbers[2];
    if (!ReadNumbers(text, numbers, 2))
        return FALSE;
    point->x = numbers[0];
    point->y = numbers[1];
    return TRUE;
}

BOOL ParseScreenBox(LPCSTR text, RECT *box) {
    LONG numbers[4];
    if (!ReadNumbers(text, numbers, 4))
        return FALSE;
    box->left = numbers[0];
    box->top = numbers[1];
    box->right = numbers[2];
    box->bottom = numbers[3];
    return TRUE;
}

void ReadSettingsFile(LPCSTR path, DrillSettings *settings) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        std::strcpy(settings->practiceFile, kDefaultPracticeFile);
        settings->startPosition = 1;
        settings->timeLimit = 10;
        return;
    }
    BYTE bytes[kSettingsSize] = {};
    const UINT read = _lread(file, bytes, kSettingsSize);
    _lclose(file);
    if (read == static_cast<UINT>(HFILE_ERROR))
        std::memset(bytes, 0, sizeof bytes);
    std::memcpy(settings->practiceFile, bytes, sizeof settings->practiceFile);
    settings->practiceFile[sizeof settings->practiceFile - 1] = '\0'; // 80 bytes without a NUL
    settings->startPosition = U16(bytes + 80);
    settings->timeLimit = U16(bytes + 82);
}

BOOL WriteSettingsFile(LPCSTR path, const DrillSettings *settings) {
    BYTE bytes[kSettingsSize] = {};
    std::memcpy(bytes, settings->practiceFile, sizeof settings->practiceFile);
    PutU16(bytes + 80, settings->startPosition);
    PutU16(bytes + 82, settings->timeLimit);

    char temporary[MAX_PATH + 8];
    if (std::strlen(path) + 5 > MAX_PATH)
        return FALSE;
    std::strcpy(temporary, path);
    std::strcat(temporary, ".new");
    // Made afresh, so that nothing planted at the temporary name is written through.
    DeleteFileA(temporary);
    const HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    const BOOL put = WriteFile(file, bytes, kSettingsSize, &written, nullptr);
    const bool closed = CloseHandle(file) != FALSE;
    if (!put || written != kSettingsSize || !closed ||
        !MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary);
        return FALSE;
    }
    return TRUE;
}

namespace {

// The learner's own settings file; empty when the learner has no data folder.
std::string DrillSettingsPath() {
    const std::string folder = LearnerDataFolder();
    return folder.empty() ? folder : folder + QX_PATH_SEPARATOR_TEXT + kSettingsFile;
}

} // namespace

void ReadDrillSettings(DrillSettings *settings) {
    const std::string own = DrillSettingsPath();
    const HFILE file = own.empty() ? HFILE_ERROR : _lopen(own.c_str(), OF_READ);
    if (file != HFILE_ERROR) {
        _lclose(file);
        ReadSettingsFile(own.c_str(), settings);
    } else {
        ReadSettingsFile(kSettingsFile, settings);
    }
}

BOOL WriteDrillSettings(const DrillSettings *settings) {
    const std::string own = DrillSettingsPath();
    return !own.empty() && LearnerMakeDataFolder() && WriteSettingsFile(own.c_str(), settings);
}

HGLOBAL LoadHintTable(LPCSTR path) {
    UINT length = 0;
    HGLOBAL table = ReadWholeFile(path, 2, kMaxHintRecords * 4, &length);
    if (table == nullptr)
        return nullptr;
    auto *bytes = static_cast<BYTE *>(GlobalLock(table));
    PutU16(bytes, static_cast<WORD>(length / 4));
    GlobalUnlock(table);
    return table;
}

HGLOBAL LoadPositionFile(LPCSTR path) {
    UINT length = 0;
    return ReadWholeFile(path, 0, 0x7FFFFFFF, &length);
}
