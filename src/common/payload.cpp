// The one-file payload's header and file table: parsed and judged before
// anything is decoded or written, and serialised by mkdist.
#include "payload.h"

#include "pathname.h"

// The eight bytes that open every payload header: PayloadReadHeader answers PAYLOAD_NONE on any
// mismatch, and PayloadWriteHeader copies them.
static const uint8_t kMagic[8] = { 'M', 'V', 'P', 'A', 'C', 'K', '1', 0 };

static uint32_t Get16(const uint8_t *p)
{
    // Little-endian whatever the host's byte order: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

static uint32_t Get32(const uint8_t *p)
{
    return Get16(p) | Get16(p + 2) << 16;
}

static uint64_t Get64(const uint8_t *p)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 would be
    // undefined.
    return Get32(p) | static_cast<uint64_t>(Get32(p + 4)) << 32;
}

// Writes the low `bytes` bytes of value, least significant first, as Get16/32/64 read them back:
// Put(p, 0x0102, 2) writes 0x02 then 0x01.
static void Put(uint8_t *p, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

PayloadStatus PayloadStart(const uint8_t *image, size_t length, uint64_t *start)
{
    if (length < 0x40 || image[0] != 'M' || image[1] != 'Z')
        return PAYLOAD_NOT_PE;
    // Held in 64 bits, so pe + 26 cannot wrap however large the stored offset is.
    uint64_t pe = Get32(image + 0x3C);
    // Signature, file header and the optional header's magic.
    if (pe + 24 + 2 > length || Get32(image + pe) != 0x00004550 ||
        Get16(image + pe + 4) != 0x014C || Get16(image + pe + 24) != 0x010B)
        return PAYLOAD_NOT_PE;
    uint32_t sections = Get16(image + pe + 6);
    // The section table follows the 24 bytes of signature and file header, plus the optional
    // header's size, read at pe + 20.
    uint64_t table = pe + 24 + Get16(image + pe + 20);
    // At most 65535 sections of 40 bytes each, so the product cannot wrap in 64 bits.
    if (sections == 0 || table + 40ull * sections > length)
        return PAYLOAD_NOT_PE;
    // Starts at the section table's end and keeps the largest raw end, so headers alone still give
    // a start. Sections ending at 0x400 and 0x1A00 give 0x1A00.
    uint64_t end = table + 40ull * sections;
    for (uint32_t i = 0; i < sections; i++) {
        const uint8_t *section = image + table + 40 * i;
        uint64_t rawSize = Get32(section + 16), rawOffset = Get32(section + 20);
        // A section without raw data adds no bytes. A 32-bit offset plus a 32-bit size stays below
        // 2^33, so the sum never wraps.
        if (rawSize != 0 && rawOffset + rawSize > end)
            end = rawOffset + rawSize;
    }
    *start = end;
    return PAYLOAD_OK;
}

PayloadStatus PayloadReadHeader(const uint8_t *bytes, uint64_t available, PayloadHeader *header)
{
    // Checks each byte against available before reading it, so a file that ends inside the magic
    // reads as no payload, not as a truncated one.
    for (size_t i = 0; i < sizeof kMagic; i++)
        if (i >= available || bytes[i] != kMagic[i])
            return PAYLOAD_NONE;
    if (available < PAYLOAD_HEADER_SIZE)
        return PAYLOAD_TRUNCATED;
    header->fileCount = Get32(bytes + 12);
    header->tableSize = Get32(bytes + 16);
    header->unpackedSize = Get64(bytes + 24);
    header->packedSize = Get64(bytes + 32);
    for (int i = 0; i < PAYLOAD_PROPS_SIZE; i++)
        header->props[i] = bytes[40 + i];
    // The dictionary size is props[1..4] (bytes 41 to 44), read after the props were copied.
    uint32_t dictionary = Get32(bytes + 41);
    // Bytes 20 to 23 and 45 to 47 must be zero, as PayloadWriteHeader leaves them.
    bool reservedClear = Get32(bytes + 20) == 0 && bytes[45] == 0 && bytes[46] == 0 &&
                         bytes[47] == 0;
    // Widened so that the table bounds below multiply without wrapping. Each entry takes from 31
    // to 289 bytes, so 3 files need a tableSize from 93 to 867. Sizes below 2^62 keep later sums
    // within 64 bits.
    uint64_t count = header->fileCount;
    // lc, lp, pb as one byte: (pb * 5 + lp) * 9 + lc, each within its range.
    if (Get32(bytes + 8) != PAYLOAD_HEADER_SIZE || !reservedClear || count == 0 ||
        count > PAYLOAD_MAX_FILES || header->props[0] >= 9 * 5 * 5 || dictionary < 4096 ||
        dictionary > PAYLOAD_MAX_DICTIONARY ||
        header->tableSize < count * (PAYLOAD_ENTRY_FIXED + 1) ||
        header->tableSize > count * (PAYLOAD_ENTRY_FIXED + PAYLOAD_MAX_NAME) ||
        header->unpackedSize >> 62 != 0 || header->packedSize < 5 ||
        header->packedSize >> 62 != 0)
        return PAYLOAD_BAD_HEADER;
    // 48 plus a table under 2^32 plus a stream under 2^62 plus 32 cannot wrap. This one comparison
    // proves that table, stream and hash all lie within available.
    if (PayloadHashedSize(header) + PAYLOAD_HASH_SIZE > available)
        return PAYLOAD_TRUNCATED;
    return PAYLOAD_OK;
}

uint64_t PayloadHashedSize(const PayloadHeader *header)
{
    return PAYLOAD_HEADER_SIZE + static_cast<uint64_t>(header->tableSize) + header->packedSize;
}

bool PayloadNextEntry(const uint8_t *table, uint32_t tableSize, uint32_t *offset,
                      PayloadEntry *entry)
{
    uint64_t at = *offset;
    if (at + 2 > tableSize)
        return false;
    uint32_t nameLength = Get16(table + at);
    // The whole entry must fit before any field is read: a 5-byte name at offset 0 needs a
    // tableSize of at least 35.
    if (nameLength == 0 || nameLength > PAYLOAD_MAX_NAME ||
        at + PAYLOAD_ENTRY_FIXED + nameLength > tableSize)
        return false;
    const uint8_t *p = table + at + 2;
    entry->name = reinterpret_cast<const char *>(p);
    entry->nameLength = nameLength;
    p += nameLength;
    entry->size = Get64(p);
    entry->writeTime = Get64(p + 8);
    entry->accessTime = Get64(p + 16);
    entry->attributes = Get32(p + 24);
    *offset = static_cast<uint32_t>(at + PAYLOAD_ENTRY_FIXED + nameLength);
    return true;
}

// Code page 1252's letters as the file system compares them; "\" below
// every other byte, so that "AIDE\X" sorts right after "AIDE".
static uint32_t Key(uint8_t c)
{
    // Key returns 1 for a backslash, below every letter and digit, so a folder's own name and the
    // names beneath it sort next to each other.
    return c == '\\' ? 1 : UpperName(c);
}

// The name of the entry at offset (already walked, so within the table).
static const uint8_t *NameAt(const uint8_t *table, uint32_t offset, uint32_t *length)
{
    *length = Get16(table + offset);
    // No bounds check here: the only offsets passed in are those PayloadCheckTable's walk
    // recorded, each one already proven inside the table.
    return table + offset + 2;
}

// Orders names by Key, a shorter one before those it begins.
static int CompareNames(const uint8_t *table, uint32_t first, uint32_t second)
{
    uint32_t firstLength, secondLength;
    const uint8_t *a = NameAt(table, first, &firstLength);
    const uint8_t *b = NameAt(table, second, &secondLength);
    for (uint32_t i = 0; i < firstLength && i < secondLength; i++) {
        uint32_t ka = Key(a[i]), kb = Key(b[i]);
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    // When one name begins the other, the shorter comes first: "AIDE" sorts before "AIDE\X".
    return firstLength == secondLength ? 0 : firstLength < secondLength ? -1 : 1;
}

static void SiftDown(const uint8_t *table, uint32_t *heap, uint32_t root, uint32_t count)
{
    for (;;) {
        uint32_t child = 2 * root + 1;
        if (child >= count)
            return;
        if (child + 1 < count && CompareNames(table, heap[child], heap[child + 1]) < 0)
            child++;
        if (CompareNames(table, heap[root], heap[child]) >= 0)
            return;
        uint32_t swap = heap[root];
        heap[root] = heap[child];
        heap[child] = swap;
        root = child;
    }
}

// Heap sort: no memory beyond the caller's, and no deep recursion on a
// hostile table.
static void SortNames(const uint8_t *table, uint32_t *offsets, uint32_t count)
{
    // Builds a max-heap from the last parent down to the root. i runs from count/2 to 1 and
    // SiftDown gets i - 1, so the unsigned index never drops below zero.
    for (uint32_t i = count / 2; i > 0; i--)
        SiftDown(table, offsets, i - 1, count);
    // Each pass swaps the largest name to the end and shrinks the heap, which leaves the offsets
    // in ascending order.
    for (uint32_t end = count; end > 1; end--) {
        uint32_t swap = offsets[0];
        offsets[0] = offsets[end - 1];
        offsets[end - 1] = swap;
        SiftDown(table, offsets, 0, end - 1);
    }
}

// Whether next, sorted right after name, is the same name or lies below it
// as a folder.
static bool Clashes(const uint8_t *table, uint32_t name, uint32_t next)
{
    uint32_t length, nextLength;
    const uint8_t *a = NameAt(table, name, &length);
    const uint8_t *b = NameAt(table, next, &nextLength);
    // "DOC" clashes with "DOC" and with "DOC\A.TXT", but not with "DOCS". Sorting puts such names
    // next to each other, so comparing neighbours is enough.
    if (nextLength < length || (nextLength > length && b[length] != '\\'))
        return false;
    for (uint32_t i = 0; i < length; i++)
        if (Key(a[i]) != Key(b[i]))
            return false;
    return true;
}

static bool PlainRelativeName(const char *name, uint32_t length)
{
    // "\" alone separates: one spelling per name, so that duplicates show.
    for (uint32_t i = 0; i < length; i++)
        if (name[i] == '/')
            return false;
    // A name is taken only when PlainComponents returns a positive count.
    return PlainComponents(name, static_cast<int32_t>(length)) > 0;
}

PayloadStatus PayloadCheckTable(const uint8_t *table, const PayloadHeader *header,
                                uint32_t *scratch)
{
    uint32_t offset = 0;
    uint64_t total = 0;
    for (uint32_t i = 0; i < header->fileCount; i++) {
        // Records where each entry starts, for the sort below; scratch must hold fileCount values.
        scratch[i] = offset;
        PayloadEntry entry;
        if (!PayloadNextEntry(table, header->tableSize, &offset, &entry))
            return PAYLOAD_BAD_TABLE;
        if (!PlainRelativeName(entry.name, entry.nameLength))
            return PAYLOAD_BAD_NAME;
        // Compared with what is left rather than added up, so total never exceeds unpackedSize and
        // never overflows.
        if (entry.size > header->unpackedSize - total || (entry.attributes & ~PAYLOAD_ATTRIBUTES))
            return PAYLOAD_BAD_TABLE;
        total += entry.size;
    }
    // Rejects bytes left after the last entry, and sizes that fall short of the stream's size.
    if (offset != header->tableSize || total != header->unpackedSize)
        return PAYLOAD_BAD_TABLE;
    // The sort runs only after the walk, so NameAt sees offsets that were checked.
    SortNames(table, scratch, header->fileCount);
    for (uint32_t i = 0; i + 1 < header->fileCount; i++)
        if (Clashes(table, scratch[i], scratch[i + 1]))
            return PAYLOAD_DUPLICATE;
    return PAYLOAD_OK;
}

void PayloadWriteHeader(const PayloadHeader *header, uint8_t *out)
{
    // Clears everything first, so the reserved bytes PayloadReadHeader requires to be zero are
    // zero.
    for (int i = 0; i < PAYLOAD_HEADER_SIZE; i++)
        out[i] = 0;
    for (size_t i = 0; i < sizeof kMagic; i++)
        out[i] = kMagic[i];
    Put(out + 8, PAYLOAD_HEADER_SIZE, 4);
    Put(out + 12, header->fileCount, 4);
    Put(out + 16, header->tableSize, 4);
    Put(out + 24, header->unpackedSize, 8);
    Put(out + 32, header->packedSize, 8);
    for (int i = 0; i < PAYLOAD_PROPS_SIZE; i++)
        out[40 + i] = header->props[i];
}

size_t PayloadWriteEntry(const PayloadEntry *entry, uint8_t *out, size_t room)
{
    if (entry->nameLength == 0 || entry->nameLength > PAYLOAD_MAX_NAME)
        return 0;
    size_t needed = PAYLOAD_ENTRY_FIXED + entry->nameLength;
    // Returns the size even when room is too small, so a caller can pass room 0 to learn how much
    // to allocate.
    if (room < needed)
        return needed;
    Put(out, entry->nameLength, 2);
    for (uint32_t i = 0; i < entry->nameLength; i++)
        out[2 + i] = static_cast<uint8_t>(entry->name[i]);
    uint8_t *p = out + 2 + entry->nameLength;
    Put(p, entry->size, 8);
    Put(p + 8, entry->writeTime, 8);
    Put(p + 16, entry->accessTime, 8);
    Put(p + 24, entry->attributes, 4);
    return needed;
}

uint32_t PayloadDictionary(uint64_t size)
{
    // Tries 64 KiB, 96 KiB, 128 KiB, 192 KiB and so on, stopping below 16 MiB. Size 100000 exceeds
    // 65536 and 98304, so it gets 131072; size 0 gets 65536.
    for (uint32_t power = 1u << 16; power < PAYLOAD_MAX_DICTIONARY; power <<= 1) {
        if (size <= power)
            return power;
        if (size <= power + power / 2)
            return power + power / 2;
    }
    return PAYLOAD_MAX_DICTIONARY;
}
