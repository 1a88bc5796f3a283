// libFuzzer target: the one-file payload's header and file-table reader on
// hostile bytes (the hash aside: a fuzzer cannot forge one, an attacker
// can). The table is copied into a block of exactly its size, so that a
// read past it shows as a heap overflow; whatever the reader accepts must
// hold the promises the stub relies on, and must write back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "pathname.h"
#include "payload.h"

static void Require(bool holds)
{
    if (!holds)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    uint64_t start = 0;
    if (PayloadStart(data, size < PAYLOAD_PE_HEADERS ? size : PAYLOAD_PE_HEADERS, &start) ==
        PAYLOAD_OK)
        Require(start >= 0x40);
    PayloadHeader header;
    if (PayloadReadHeader(data, size, &header) != PAYLOAD_OK)
        return 0;
    Require(PayloadHashedSize(&header) + PAYLOAD_HASH_SIZE <= size);
    std::vector<uint8_t> table(data + PAYLOAD_HEADER_SIZE,
                               data + PAYLOAD_HEADER_SIZE + header.tableSize);
    std::vector<uint32_t> scratch(header.fileCount);
    if (PayloadCheckTable(table.data(), &header, scratch.data()) != PAYLOAD_OK)
        return 0;

    uint8_t head[PAYLOAD_HEADER_SIZE];
    PayloadWriteHeader(&header, head);
    Require(memcmp(head, data, sizeof head) == 0);
    std::vector<PayloadEntry> entries;
    uint32_t offset = 0;
    uint64_t total = 0;
    PayloadEntry entry;
    std::vector<uint8_t> again;
    while (PayloadNextEntry(table.data(), header.tableSize, &offset, &entry)) {
        Require(entry.nameLength >= 1 && entry.nameLength <= PAYLOAD_MAX_NAME);
        Require(entry.name[0] != '\\' && entry.name[entry.nameLength - 1] != '\\');
        Require(memchr(entry.name, ':', entry.nameLength) == nullptr);
        Require(PlainComponents(entry.name, static_cast<int32_t>(entry.nameLength)) > 0);
        total += entry.size;
        uint8_t bytes[PAYLOAD_ENTRY_FIXED + PAYLOAD_MAX_NAME];
        size_t n = PayloadWriteEntry(&entry, bytes, sizeof bytes);
        again.insert(again.end(), bytes, bytes + n);
        entries.push_back(entry);
    }
    Require(entries.size() == header.fileCount && offset == header.tableSize);
    Require(total == header.unpackedSize);
    Require(again == table);
    // No two names alike, letter case aside, by plain comparison on small
    // tables.
    for (size_t i = 0; i < entries.size() && entries.size() <= 64; i++)
        for (size_t j = i + 1; j < entries.size(); j++) {
            bool same = entries[i].nameLength == entries[j].nameLength;
            for (uint32_t k = 0; same && k < entries[i].nameLength; k++)
                same = UpperName(static_cast<uint8_t>(entries[i].name[k])) ==
                       UpperName(static_cast<uint8_t>(entries[j].name[k]));
            Require(!same);
        }
    return 0;
}
