// key_filter.h - the bytes of WM_CHAR for a lesson that reads plain key presses rather than
// input-method text (keys, split). Text an input method commits arrives as a Big5 lead byte and
// its trail byte; neither is an answer, and the lesson says that an input method is on.
#pragma once

#include <windows.h>

enum class LessonByte {
    key,         // a printable ASCII character: an answer
    enter,       // Enter: another run, once one has finished
    inputMethod, // the lead byte of input-method text
    none,        // its trail byte, or any other control byte
};

// What byte b is; pendingLead keeps the lead byte of input-method text until its trail byte has
// come (0 when none is due).
LessonByte FilterLessonByte(BYTE *pendingLead, BYTE b);
