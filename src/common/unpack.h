// Decoding the payload's LZMA stream in pieces, with the rule that it gives
// exactly the unpacked size from exactly the packed size. Free of
// <windows.h> in its interface: the stub and mkdist check both use it, and
// it is fuzzed on hostile streams.
#ifndef COMMON_UNPACK_H
#define COMMON_UNPACK_H

#include <cstddef>
#include <cstdint>

#include "payload.h"

// The caller's memory: the stub takes it from the process heap.
struct UnpackMemory {
    void *(*allocate)(size_t size);
    void (*release)(void *block);
};

enum UnpackStatus {
    UNPACK_MORE = 0,               // give more input or take the output
    UNPACK_DONE,                   // every byte decoded, every input byte used
    UNPACK_DAMAGED,                // the stream is not what the header says
    UNPACK_NO_MEMORY,
};

struct Unpacker;

// Starts a decoder for header's stream (properties, both sizes); nullptr
// when the properties are bad or memory is short (*status says which).
Unpacker *UnpackStart(const PayloadHeader *header, const UnpackMemory *memory,
                      UnpackStatus *status);

// Decodes from *inLength bytes at in into at most *outLength bytes at out;
// both counts come back as the bytes taken and given. Feed only the stream's
// bytes (header->packedSize in all). DONE only when the last byte has come
// out and the input is used up; DAMAGED on bad data, a stream that ends
// early or would give more than the unpacked size.
UnpackStatus UnpackRun(Unpacker *unpacker, const uint8_t *in, size_t *inLength, uint8_t *out,
                       size_t *outLength);

void UnpackEnd(Unpacker *unpacker);

#endif
