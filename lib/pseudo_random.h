// pseudo_random.h - the library's pseudo-random generator: the classic C runtime's linear
// congruential generator, so a seed gives the same sequence on every host.
#pragma once

// Starts the sequence anew from seed.
void SeedRandom(unsigned seed);

// The next value of the sequence, 0 to 32767.
unsigned NextRandom();
