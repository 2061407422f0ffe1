/*
 * gdi_cases.h - drawing cases written once against the Win32 API: built against qxwin for the
 * tests and with a Windows cross-compiler for the goldens, which a Windows implementation
 * draws.
 */
#ifndef GDI_CASES_H
#define GDI_CASES_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GdiCase {
    char name[48];
    int width;
    int height;
    int text; /* 1: depends on fonts; compared with qxwin's own goldens only */
    void (*draw)(HDC dc, int param);
    int param;
} GdiCase;

/* The cases, in a fixed order. */
int gdi_case_count(void);
const GdiCase *gdi_case(int index);

/* Draws a case onto a new width x height 32-bit bitmap (white at first) and reads it back as
 * top-down 0x00RRGGBB rows into pixels (width * height entries). Returns 0 on failure. */
int gdi_case_render(const GdiCase *c, DWORD *pixels);

#ifdef __cplusplus
}
#endif

#endif
