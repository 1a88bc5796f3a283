// SHA-256, for the one-file payload's integrity check. Free of <windows.h>:
// the stub and mkdist share it.
#ifndef COMMON_SHA256_H
#define COMMON_SHA256_H

#include <cstddef>
#include <cstdint>

struct Sha256 {
    uint32_t state[8];
    uint64_t length;               // bytes hashed so far
    uint8_t block[64];
    uint32_t used;                 // bytes waiting in block
};

void Sha256Start(Sha256 *hash);
void Sha256Add(Sha256 *hash, const void *bytes, size_t count);
void Sha256Finish(Sha256 *hash, uint8_t digest[32]);

#endif
