// The one-file distribution: a stub program's PE image followed by a payload
// (header, file table, one raw LZMA stream of every file's bytes, SHA-256 of
// all that). Free of <windows.h> and of the C++ library's containers: the
// stub links it and mkdist writes with it. Every byte it reads is hostile.
#ifndef COMMON_PAYLOAD_H
#define COMMON_PAYLOAD_H

#include <cstddef>
#include <cstdint>

enum {
    PAYLOAD_HEADER_SIZE = 48,
    PAYLOAD_HASH_SIZE = 32,
    PAYLOAD_MAX_FILES = 65535,
    PAYLOAD_MAX_NAME = 259,
    // A name's length, size, two times and attributes around its bytes.
    PAYLOAD_ENTRY_FIXED = 2 + 8 + 8 + 8 + 4,
    PAYLOAD_PROPS_SIZE = 5,
};

// The stub allocates the decoder's dictionary: no payload may ask for more.
static const uint32_t PAYLOAD_MAX_DICTIONARY = 16u << 20;
// The attributes kept from the medium: READONLY, HIDDEN, SYSTEM, ARCHIVE.
static const uint32_t PAYLOAD_ATTRIBUTES = 0x01 | 0x02 | 0x04 | 0x20;

struct PayloadHeader {
    uint32_t fileCount;
    uint32_t tableSize;
    uint64_t unpackedSize;         // the stream's decoded size
    uint64_t packedSize;           // the stream's bytes
    uint8_t props[PAYLOAD_PROPS_SIZE];
};

// One file of the table. name points into the table's bytes and is not
// terminated; it is the name on the medium, code page 1252, "\" between
// folders. Times are FILETIMEs.
struct PayloadEntry {
    const char *name;
    uint32_t nameLength;
    uint64_t size;
    uint64_t writeTime;
    uint64_t accessTime;
    uint32_t attributes;
};

enum PayloadStatus {
    PAYLOAD_OK = 0,
    PAYLOAD_NOT_PE,                // no PE image, or one that ends past the file
    PAYLOAD_NONE,                  // no payload magic where the image ends
    PAYLOAD_TRUNCATED,             // the file ends before the payload does
    PAYLOAD_BAD_HEADER,            // header fields out of range
    PAYLOAD_BAD_HASH,              // the bytes are not those that were packed
    PAYLOAD_BAD_TABLE,             // an entry runs past the table, or sizes do not add up
    PAYLOAD_BAD_NAME,              // a name that is not a plain relative path
    PAYLOAD_DUPLICATE,             // two names for one file, or a file where a folder is
};

// Where the payload starts: the end of the image's last section (raw
// offset + raw size), from the PE headers at the start of image, never from
// the end of the file, so that a signature appended later changes nothing.
// length: how many bytes of the file image holds (at least the headers).
// PAYLOAD_NOT_PE when the headers are not a 32-bit PE's or end past length.
// *start may lie past the file's end: the caller compares it with the size.
PayloadStatus PayloadStart(const uint8_t *image, size_t length, uint64_t *start);

// How many bytes of a file PayloadStart needs to see: the headers lie in
// its first 4 KiB in any image a linker makes; a larger one is refused.
enum { PAYLOAD_PE_HEADERS = 4096 };

// Reads and judges the 48-byte header (bytes: at least the first
// min(available, 48) of it). available: the file's bytes from the
// header's first byte to the file's end (a signature may follow the
// payload). On PAYLOAD_OK the table, stream and hash all lie within them.
PayloadStatus PayloadReadHeader(const uint8_t *bytes, uint64_t available, PayloadHeader *header);

// How many bytes the hash covers: header, table and stream.
uint64_t PayloadHashedSize(const PayloadHeader *header);

// Judges the whole table (header->tableSize bytes): every entry within it,
// every name a plain relative path, no name twice (letter case aside), no
// file at the place of another's folder, sizes adding up to the unpacked
// size. scratch: room for header->fileCount values, the caller's memory.
// Call it once the hash has been found right.
PayloadStatus PayloadCheckTable(const uint8_t *table, const PayloadHeader *header,
                                uint32_t *scratch);

// Walks the table: the entry at *offset, then *offset moves past it. false
// at the table's end or on an entry that runs past it. A table that
// PayloadCheckTable passed gives exactly header->fileCount entries.
bool PayloadNextEntry(const uint8_t *table, uint32_t tableSize, uint32_t *offset,
                      PayloadEntry *entry);

// The writer's side (mkdist). The header's 48 bytes.
void PayloadWriteHeader(const PayloadHeader *header, uint8_t *out);
// One entry's bytes: PAYLOAD_ENTRY_FIXED + nameLength, written at out when
// room allows; returns the count needed, 0 for a name out of range.
size_t PayloadWriteEntry(const PayloadEntry *entry, uint8_t *out, size_t room);

// The LZMA dictionary the writer uses for a stream of size bytes: the
// smallest size the format can say that holds it all, from 64 KiB to
// PAYLOAD_MAX_DICTIONARY. The stub allocates it; more would buy nothing.
uint32_t PayloadDictionary(uint64_t size);

#endif
