// lesson_font.h - the fonts the lesson programs draw their text in: the attributes of the
// fixed-pitch system font, with the face and height a lesson asks for.
#pragma once

#include <windows.h>

#include <initializer_list>

// A font with the attributes of SYSTEM_FIXED_FONT but face (the system font's own when null) and
// height, and half the height as its width. Null when it cannot be made; the caller deletes it.
HFONT CreateLessonFont(LPCSTR face, int height);

// Deletes each font that is not null and sets it to null.
void DeleteLessonFonts(std::initializer_list<HFONT *> fonts);
