#pragma once
// Copying a row of pixels except those equal to the colour key: for narrow keyed blits such as
// figures and glyphs, where walking opaque stretches costs more than blending whole rows, and for
// blits within one surface. Rows are byte arrays without alignment. The 16- and 32-bit rows blend
// whole vectors without branching, with AVX2 where the processor has it and SSE2 otherwise (every
// x86-64 processor has that); the results are the same bit for bit.

#include <cstdint>

namespace kax {

void copyRowKeyed16(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint16_t key);
void copyRowKeyed24(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key);
void copyRowKeyed32(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key);

// The vector widths the rows can be blended with: 16 bytes always, 32 where the processor has AVX2.
// Tests use it to check each width the processor has.
enum class KeyedRowVectors { Sse2, Avx2 };
bool keyedRowVectorsAvailable(KeyedRowVectors vectors);
// Chooses the width, for tests; the fastest available is chosen at start. False when unavailable.
bool useKeyedRowVectors(KeyedRowVectors vectors);

} // namespace kax
