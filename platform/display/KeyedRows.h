#pragma once
// Copying a row of pixels except those equal to the colour key, for keyed blits whose source's
// opaque stretches are not known (a blit within one surface). Rows are byte arrays without alignment; the 16-
// and 32-bit loops work eight or four pixels at a time with SSE2 where the processor has it (every x86-64 one
// does).

#include <cstdint>

namespace kax {

void copyRowKeyed16(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint16_t key);
void copyRowKeyed24(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key);
void copyRowKeyed32(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key);

} // namespace kax
