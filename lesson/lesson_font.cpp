// lesson_font.cpp - the lesson programs' fonts.

#include "lesson_font.h"

#include <cstring>

HFONT CreateLessonFont(LPCSTR face, int height) {
    LOGFONTA font{};
    GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof font, &font);
    if (face != nullptr) {
        std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
    font.lfHeight = height;
    font.lfWidth = height / 2;
    return CreateFontIndirectA(&font);
}

void DeleteLessonFonts(std::initializer_list<HFONT *> fonts) {
    for (HFONT *font : fonts) {
        if (*font != nullptr)
            DeleteObject(*font);
        *font = nullptr;
    }
}
