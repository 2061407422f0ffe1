/*
 * gdi_bench_wine.c - the GDI workloads timed on a Windows implementation (built with
 * mingw-w64, run under Wine by gdi_bench_compare.sh): one line per workload, its name and the
 * mean nanoseconds of one iteration.
 */
#include "gdi_bench_work.h"

#include <stdio.h>

int main(void) {
    LARGE_INTEGER frequency, start, end;
    int work;
    QueryPerformanceFrequency(&frequency);
    for (work = 0; work < GDI_WORK_COUNT; ++work) {
        long iterations = 0;
        double seconds = 0;
        if (!gdi_work_setup(work)) {
            fprintf(stderr, "%s: setup failed\n", gdi_work_names[work]);
            return 1;
        }
        gdi_work_run(work); /* warm caches, as the benchmark library does */
        QueryPerformanceCounter(&start);
        while (seconds < 0.5) {
            gdi_work_run(work);
            ++iterations;
            QueryPerformanceCounter(&end);
            seconds = (double)(end.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
        }
        gdi_work_teardown(work);
        printf("%s %.0f\n", gdi_work_names[work], seconds * 1e9 / (double)iterations);
    }
    return 0;
}
