// gdi_bench.cpp - the GDI workloads (gdi_bench_work.c) timed against qxwin. The same
// workloads run under Wine with gdi_bench_compare.sh, which reports qxwin's time as a ratio.
#include "gdi_bench_work.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void run_work(benchmark::State &state, int work) {
    if (!gdi_work_setup(work)) {
        state.SkipWithError("setup failed");
        return;
    }
    for (auto _ : state)
        gdi_work_run(work);
    gdi_work_teardown(work);
}

void BM_BitBlt_SRCCOPY_640x442(benchmark::State &state) {
    run_work(state, GDI_WORK_BITBLT_SRCCOPY);
}
void BM_BitBlt_B8074A_640x442(benchmark::State &state) {
    run_work(state, GDI_WORK_BITBLT_STENCIL);
}
void BM_StretchDIBits_4bpp_640x442(benchmark::State &state) {
    run_work(state, GDI_WORK_DIB_4BPP);
}
void BM_TextOutA_Big5_20x20(benchmark::State &state) {
    run_work(state, GDI_WORK_TEXT_GRID);
}

BENCHMARK(BM_BitBlt_SRCCOPY_640x442);
BENCHMARK(BM_BitBlt_B8074A_640x442);
BENCHMARK(BM_StretchDIBits_4bpp_640x442);
BENCHMARK(BM_TextOutA_Big5_20x20);

} // namespace
