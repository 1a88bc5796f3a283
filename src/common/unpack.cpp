// The payload's LZMA stream decoded in pieces by the SDK's decoder, held to
// the sizes the header gives.
#include "unpack.h"

#include "LzmaDec.h"

struct Unpacker {
    ISzAlloc alloc;                // first: the decoder hands it back to us
    const UnpackMemory *memory;
    CLzmaDec decoder;
    uint64_t inLeft, outLeft;
};

static void *Allocate(void *alloc, size_t size)
{
    return reinterpret_cast<Unpacker *>(alloc)->memory->allocate(size);
}

static void Release(void *alloc, void *block)
{
    if (block)
        reinterpret_cast<Unpacker *>(alloc)->memory->release(block);
}

Unpacker *UnpackStart(const PayloadHeader *header, const UnpackMemory *memory,
                      UnpackStatus *status)
{
    Unpacker *unpacker = static_cast<Unpacker *>(memory->allocate(sizeof(Unpacker)));
    *status = UNPACK_NO_MEMORY;
    if (!unpacker)
        return nullptr;
    unpacker->alloc.Alloc = Allocate;
    unpacker->alloc.Free = Release;
    unpacker->memory = memory;
    unpacker->inLeft = header->packedSize;
    unpacker->outLeft = header->unpackedSize;
    LzmaDec_Construct(&unpacker->decoder);
    SRes result = LzmaDec_Allocate(&unpacker->decoder, header->props, PAYLOAD_PROPS_SIZE,
                                   &unpacker->alloc);
    if (result != SZ_OK) {
        *status = result == SZ_ERROR_MEM ? UNPACK_NO_MEMORY : UNPACK_DAMAGED;
        memory->release(unpacker);
        return nullptr;
    }
    LzmaDec_Init(&unpacker->decoder);
    *status = UNPACK_MORE;
    return unpacker;
}

UnpackStatus UnpackRun(Unpacker *unpacker, const uint8_t *in, size_t *inLength, uint8_t *out,
                       size_t *outLength)
{
    SizeT inTake = *inLength, outRoom = *outLength;
    if (inTake > unpacker->inLeft)
        inTake = static_cast<SizeT>(unpacker->inLeft);
    if (outRoom > unpacker->outLeft)
        outRoom = static_cast<SizeT>(unpacker->outLeft);
    ELzmaStatus state;
    SRes result = LzmaDec_DecodeToBuf(&unpacker->decoder, out, &outRoom, in, &inTake,
                                      LZMA_FINISH_ANY, &state);
    *inLength = inTake;
    *outLength = outRoom;
    unpacker->inLeft -= inTake;
    unpacker->outLeft -= outRoom;
    if (result != SZ_OK || state == LZMA_STATUS_FINISHED_WITH_MARK)
        return UNPACK_DAMAGED;
    if (unpacker->outLeft == 0) {
        // The encoder's flush leaves the range coder at zero with every
        // byte read; anything else is not the stream that was packed.
        if (state == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK)
            return unpacker->inLeft == 0 ? UNPACK_DONE : UNPACK_DAMAGED;
        // Only the coder's first bytes are read with no byte to give.
        return state == LZMA_STATUS_NEEDS_MORE_INPUT && unpacker->inLeft > 0 ? UNPACK_MORE
                                                                              : UNPACK_DAMAGED;
    }
    if (unpacker->inLeft == 0 && state == LZMA_STATUS_NEEDS_MORE_INPUT)
        return UNPACK_DAMAGED;
    return UNPACK_MORE;
}

void UnpackEnd(Unpacker *unpacker)
{
    if (!unpacker)
        return;
    LzmaDec_Free(&unpacker->decoder, &unpacker->alloc);
    unpacker->memory->release(unpacker);
}
