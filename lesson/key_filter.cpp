// key_filter.cpp - plain key presses apart from input-method text.

#include "key_filter.h"

#include "character_numbering.h"

LessonByte FilterLessonByte(BYTE *pendingLead, BYTE b) {
    if (*pendingLead != 0) { // the trail byte of input-method text
        *pendingLead = 0;
        return LessonByte::none;
    }
    if (qxnumbering::IsLeadByte(b)) {
        *pendingLead = b;
        return LessonByte::inputMethod;
    }
    if (b == '\r')
        return LessonByte::enter;
    return b > ' ' && b < 0x7F ? LessonByte::key : LessonByte::none;
}
