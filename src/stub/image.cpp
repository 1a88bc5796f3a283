// The program's own file: mapped whole for reading, with writing shared
// with no one, so that the bytes checked are the bytes later decoded; then
// the payload found from the PE headers and judged whole before anything
// is written.
#include "stub.h"
#include "state.h"
#include "sha256.h"

bool MapSelf()
{
    DWORD length = GetModuleFileNameA(nullptr, Stub.szSelfPath, sizeof Stub.szSelfPath);
    if (length == 0 || length >= sizeof Stub.szSelfPath)
        return false;
    Stub.hSelf = CreateFileA(Stub.szSelfPath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (Stub.hSelf == INVALID_HANDLE_VALUE) {
        Stub.hSelf = nullptr;
        return false;
    }
    DWORD high = 0;
    DWORD low = GetFileSize(Stub.hSelf, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return false;
    Stub.imageSize = (static_cast<uint64_t>(high) << 32) | low;
    // A view of more than the address space can hold is no download of ours.
    if (high != 0 || Stub.imageSize == 0)
        return false;
    Stub.hMapping = CreateFileMappingA(Stub.hSelf, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!Stub.hMapping)
        return false;
    Stub.pImage = static_cast<const uint8_t *>(MapViewOfFile(Stub.hMapping, FILE_MAP_READ, 0, 0, 0));
    return Stub.pImage != nullptr;
}

void UnmapSelf()
{
    if (Stub.pImage)
        UnmapViewOfFile(Stub.pImage);
    if (Stub.hMapping)
        CloseHandle(Stub.hMapping);
    if (Stub.hSelf)
        CloseHandle(Stub.hSelf);
    Stub.pImage = nullptr;
    Stub.hMapping = nullptr;
    Stub.hSelf = nullptr;
}

// SHA-256 of the hashed bytes against the 32 that follow them.
static bool HashMatches(const uint8_t *bytes, uint64_t count)
{
    Sha256 hash;
    Sha256Start(&hash);
    // In pieces: size_t is 32 bits here and the count is 64.
    for (uint64_t at = 0; at < count;) {
        uint64_t piece = count - at < (1u << 20) ? count - at : (1u << 20);
        Sha256Add(&hash, bytes + at, static_cast<size_t>(piece));
        at += piece;
    }
    uint8_t digest[PAYLOAD_HASH_SIZE];
    Sha256Finish(&hash, digest);
    uint8_t differ = 0;
    for (int i = 0; i < PAYLOAD_HASH_SIZE; i++)
        differ |= static_cast<uint8_t>(digest[i] ^ bytes[count + i]);
    return differ == 0;
}

PayloadStatus CheckPayload()
{
    uint64_t start = 0;
    size_t seen = PAYLOAD_PE_HEADERS;
    if (Stub.imageSize < seen)
        seen = static_cast<size_t>(Stub.imageSize);
    PayloadStatus status = PayloadStart(Stub.pImage, seen, &start);
    if (status != PAYLOAD_OK)
        return status;
    if (start >= Stub.imageSize)
        return PAYLOAD_TRUNCATED;
    const uint8_t *payload = Stub.pImage + start;
    status = PayloadReadHeader(payload, Stub.imageSize - start, &Stub.header);
    if (status != PAYLOAD_OK)
        return status;
    if (!HashMatches(payload, PayloadHashedSize(&Stub.header)))
        return PAYLOAD_BAD_HASH;
    Stub.pTable = payload + PAYLOAD_HEADER_SIZE;
    Stub.pStream = Stub.pTable + Stub.header.tableSize;
    uint32_t *scratch = static_cast<uint32_t *>(
        StubAllocate(static_cast<size_t>(Stub.header.fileCount) * sizeof(uint32_t)));
    if (!scratch)
        return PAYLOAD_BAD_TABLE;
    status = PayloadCheckTable(Stub.pTable, &Stub.header, scratch);
    StubRelease(scratch);
    if (status != PAYLOAD_OK)
        return status;
    // The first entry is the installer that the stub starts.
    uint32_t offset = 0;
    if (!PayloadNextEntry(Stub.pTable, Stub.header.tableSize, &offset, &Stub.installer))
        return PAYLOAD_BAD_TABLE;
    // It is started from the folder's top: a name with a folder is not it.
    for (uint32_t i = 0; i < Stub.installer.nameLength; i++)
        if (Stub.installer.name[i] == '\\')
            return PAYLOAD_BAD_TABLE;
    return PAYLOAD_OK;
}
