/*
 * gdi_bench_work.h - the drawing workloads timed by the GDI benchmarks, written once against
 * the Win32 API: run by Google Benchmark against qxwin, and by gdi_bench_wine.c under Wine.
 */
#ifndef GDI_BENCH_WORK_H
#define GDI_BENCH_WORK_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    GDI_WORK_BITBLT_SRCCOPY, /* 640 x 442 colour to colour */
    GDI_WORK_BITBLT_STENCIL, /* 640 x 442 monochrome mask with 0xB8074A */
    GDI_WORK_DIB_4BPP,       /* StretchDIBits of a 4-bit 640 x 442 image, 1:1 */
    GDI_WORK_TEXT_GRID,      /* 20 x 20 Big5 characters, one TextOutA each */
    GDI_WORK_COUNT
};

extern const char *const gdi_work_names[GDI_WORK_COUNT];

/* Prepares the surfaces of a workload; 0 on failure. */
int gdi_work_setup(int work);
/* One iteration of the workload. */
void gdi_work_run(int work);
void gdi_work_teardown(int work);

#ifdef __cplusplus
}
#endif

#endif
