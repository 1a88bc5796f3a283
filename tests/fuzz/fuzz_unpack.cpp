// libFuzzer target: the payload's LZMA decoder on hostile streams. The
// input: 5 bytes of properties, 3 of the unpacked size (up to 16 MiB), one
// of chunk size, then the stream, fed in pieces of that size into output
// blocks of another. The decoder must never write past what it is given,
// never stall, and say DONE only for exactly the sizes the header gives.
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "unpack.h"

static void Require(bool holds)
{
    if (!holds)
        abort();
}

static void *Take(size_t size)
{
    return malloc(size);
}

static void Give(void *block)
{
    free(block);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    PayloadHeader header = {};
    for (int i = 0; i < PAYLOAD_PROPS_SIZE; i++)
        header.props[i] = data[i];
    uint32_t dictionary = data[1] | data[2] << 8 | data[3] << 16 | static_cast<uint32_t>(data[4]) << 24;
    // What the header reader lets through; less, to keep runs fast.
    if (dictionary > (1u << 20))
        return 0;
    header.unpackedSize = data[5] | data[6] << 8 | data[7] << 16;
    size_t chunk = 1 + data[8] % 64, outChunk = 1 + (data[8] / 64) * 97;
    header.packedSize = size - 9;
    static const UnpackMemory memory = { Take, Give };
    UnpackStatus status;
    Unpacker *unpacker = UnpackStart(&header, &memory, &status);
    if (!unpacker)
        return 0;
    std::vector<uint8_t> out(outChunk);
    const uint8_t *in = data + 9;
    size_t inLeft = size - 9;
    uint64_t produced = 0;
    int idle = 0;
    do {
        size_t inLength = inLeft < chunk ? inLeft : chunk, outLength = out.size();
        status = UnpackRun(unpacker, in, &inLength, out.data(), &outLength);
        Require(inLength <= (inLeft < chunk ? inLeft : chunk) && outLength <= out.size());
        in += inLength;
        inLeft -= inLength;
        produced += outLength;
        Require(produced <= header.unpackedSize);
        idle = inLength == 0 && outLength == 0 ? idle + 1 : 0;
        Require(idle < 3);
    } while (status == UNPACK_MORE);
    UnpackEnd(unpacker);
    if (status == UNPACK_DONE)
        Require(produced == header.unpackedSize && inLeft == 0);
    return 0;
}
