// pseudo_random.cpp - the C runtime's generator: state * 214013 + 2531011, bits 16-30 out.

#include "pseudo_random.h"

#include <cstdint>

namespace {
uint32_t state = 1;
}

void SeedRandom(unsigned seed) {
    state = seed;
}

unsigned NextRandom() {
    state = state * 214013U + 2531011U;
    return (state >> 16) & 0x7FFF;
}
