// A one-file distribution read back: where its payload is, whether its
// bytes are those that were packed, and mkdist check of such a file.
#include "onefile.h"
#include "checkverb.h"
#include "codepage.h"
#include "files.h"
#include "packhost.h"
#include "sha256.h"
#include "unpack.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

const char *Refusal(PayloadStatus status)
{
    // Each message follows "error: " after the file's path in check's output. Any status not
    // listed gets the general message.
    switch (status) {
    case PAYLOAD_NOT_PE: return "it does not start with a 32-bit Windows program";
    case PAYLOAD_NONE: return "no payload follows the program";
    case PAYLOAD_TRUNCATED: return "it is truncated: the payload ends past the file";
    case PAYLOAD_BAD_HEADER: return "the payload's header is damaged";
    case PAYLOAD_BAD_HASH: return "it is damaged: its bytes are not those that were packed";
    case PAYLOAD_BAD_TABLE: return "the payload's file table is damaged";
    case PAYLOAD_BAD_NAME: return "a file name of the payload is not a plain relative path";
    case PAYLOAD_DUPLICATE: return "the payload names one file twice, or a file where a folder is";
    default: return "the payload is damaged";
    }
}

std::string Digest(const std::string &bytes, size_t from, size_t count)
{
    Sha256 hash;
    Sha256Start(&hash);
    // from + count must lie within bytes; the digest covers exactly that span.
    Sha256Add(&hash, bytes.data() + from, count);
    uint8_t digest[PAYLOAD_HASH_SIZE];
    Sha256Finish(&hash, digest);
    return std::string(reinterpret_cast<const char *>(digest), sizeof digest);
}

PayloadStatus Locate(const std::string &file, uint64_t *start, PayloadHeader *header)
{
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(file.data());
    // Only the first PAYLOAD_PE_HEADERS bytes, or the whole file if it is shorter, are given to
    // PayloadStart to find where the payload begins.
    PayloadStatus status =
        PayloadStart(bytes, std::min<size_t>(file.size(), PAYLOAD_PE_HEADERS), start);
    if (status != PAYLOAD_OK)
        return status;
    // A start past the end means the file was cut short.
    if (*start > file.size())
        return PAYLOAD_TRUNCATED;
    status = PayloadReadHeader(bytes + *start, file.size() - *start, header);
    if (status != PAYLOAD_OK)
        return status;
    // The stored digest sits right after the hashed bytes and must equal their SHA-256; otherwise
    // the bytes differ from those that were packed.
    size_t hashed = static_cast<size_t>(PayloadHashedSize(header));
    if (Digest(file, static_cast<size_t>(*start), hashed) !=
        file.substr(static_cast<size_t>(*start) + hashed, PAYLOAD_HASH_SIZE))
        return PAYLOAD_BAD_HASH;
    return PAYLOAD_OK;
}

bool LooksPacked(const std::string &path)
{
    HostEntry entry;
    std::string bytes;
    // Links are followed. Only a regular file of at least 2 bytes qualifies, and "MZ" is the
    // signature DOS and Windows programs start with.
    if (!Inspect(path, true, &entry) || entry.kind != FileFacts::FILE || entry.size < 2)
        return false;
    return ReadWholeFile(path, &bytes) && bytes.compare(0, 2, "MZ") == 0;
}

static void *Take(size_t size)
{
    // malloc and free, adapted to the decoder's allocation interface.
    return malloc(size);
}

static void Give(void *block)
{
    free(block);
}

// Decodes the whole stream into contents, by the stub's own decoder.
static bool Decode(const std::string &file, uint64_t streamAt, const PayloadHeader &header,
                   std::string *contents)
{
    static const UnpackMemory memory = { Take, Give };
    UnpackStatus status;
    Unpacker *unpacker = UnpackStart(&header, &memory, &status);
    if (!unpacker)
        return false;
    // The output is sized once from the header, so the decoder writes straight into contents.
    contents->resize(static_cast<size_t>(header.unpackedSize));
    const uint8_t *in = reinterpret_cast<const uint8_t *>(file.data()) + streamAt;
    size_t inLeft = static_cast<size_t>(header.packedSize), outAt = 0;
    do {
        // Input and output are handed over in slices of at most 64 KiB. UnpackRun sets inLength
        // and outLength to the amounts it used and made, and these advance both positions.
        size_t inLength = std::min<size_t>(inLeft, 1 << 16);
        size_t outLength = std::min<size_t>(contents->size() - outAt, 1 << 16);
        status = UnpackRun(unpacker, in, &inLength, reinterpret_cast<uint8_t *>(&(*contents)[0]) +
                                                        outAt, &outLength);
        in += inLength;
        inLeft -= inLength;
        outAt += outLength;
    } while (status == UNPACK_MORE);
    UnpackEnd(unpacker);
    return status == UNPACK_DONE;
}

// The files written under scratch, with their times; parts made as needed.
static bool Unfold(const std::string &scratch, const std::string &table,
                   const PayloadHeader &header, const std::string &contents,
                   std::vector<std::string> *made)
{
    uint32_t offset = 0;
    uint64_t at = 0;
    PayloadEntry entry;
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(table.data());
    while (PayloadNextEntry(bytes, header.tableSize, &offset, &entry)) {
        // Table names are in code page 1252, with "\" between folders.
        std::string name = Cp1252ToUtf8(std::string(entry.name, entry.nameLength)), host = scratch;
        size_t begin = 0;
        // Each folder part is made if absent: "A\B\c.txt" makes scratch/A and then scratch/A/B
        // before c.txt is written. Only folders made here are recorded.
        for (size_t slash; (slash = name.find('\\', begin)) != std::string::npos;
             begin = slash + 1) {
            host = JoinHost(host, name.substr(begin, slash - begin));
            HostEntry there;
            if (!Inspect(host, false, &there)) {
                if (!MakeFolder(host))
                    return false;
                made->push_back(host);
            }
        }
        host = JoinHost(host, name.substr(begin));
        // Host ticks: FILETIME on Windows, nanoseconds since 1970 on Linux.
        HostTime time;
#ifdef _WIN32
        time.ticks = static_cast<int64_t>(entry.writeTime);
#else
        time.ticks = (static_cast<int64_t>(entry.writeTime) - 116444736000000000ll) * 100;
#endif
        // A file's bytes are the next entry.size bytes of contents, because files follow one
        // another in table order. at tracks where the next file starts.
        if (!WriteMade(host, contents.substr(static_cast<size_t>(at),
                                             static_cast<size_t>(entry.size)), time))
            return false;
        // made lists paths in the order they were made, so removing them in reverse empties each
        // folder before it goes.
        made->push_back(host);
        at += entry.size;
    }
    return true;
}

int RunCheckPacked(const std::string &path, const std::string &medium)
{
    std::string file;
    if (!ReadWholeFile(path, &file)) {
        Print(stderr, "mkdist: cannot read %s: %s\n", path.c_str(), strerror(errno));
        return EXIT_USAGE;
    }
    uint64_t start = 0;
    PayloadHeader header;
    PayloadStatus status = Locate(file, &start, &header);
    std::string table;
    if (status == PAYLOAD_OK) {
        // The table follows the header, and the compressed stream follows the table.
        table = file.substr(static_cast<size_t>(start) + PAYLOAD_HEADER_SIZE, header.tableSize);
        // PayloadCheckTable gets one uint32_t of work space per file.
        std::vector<uint32_t> scratch(header.fileCount);
        status = PayloadCheckTable(reinterpret_cast<const uint8_t *>(table.data()), &header,
                                   scratch.data());
    }
    if (status != PAYLOAD_OK) {
        // Faults in the file itself go to stdout with EXIT_ERRORS. Failures of the host, such as
        // reading the file or making folders, go to stderr with EXIT_USAGE.
        Print(stdout, "%s: error: %s\n", path.c_str(), Refusal(status));
        return EXIT_ERRORS;
    }
    std::string contents;
    if (!Decode(file, start + PAYLOAD_HEADER_SIZE + header.tableSize, header, &contents)) {
        Print(stdout, "%s: error: the compressed files are damaged\n", path.c_str());
        return EXIT_ERRORS;
    }
    Print(stdout, "%s: %s files, %s bytes, stub %s bytes\n", path.c_str(),
          std::to_string(header.fileCount).c_str(), std::to_string(header.unpackedSize).c_str(),
          std::to_string(start).c_str());
    // The distribution inside, checked as a folder in a scratch copy.
    std::string scratch;
    // This tries path.check0 through path.check99. MakeFolder fails on a name that exists, so the
    // first free name is taken.
    for (int i = 0; scratch.empty() && i < 100; i++)
        if (MakeFolder(path + ".check" + std::to_string(i)))
            scratch = path + ".check" + std::to_string(i);
    if (scratch.empty()) {
        Print(stderr, "mkdist: cannot make a scratch folder beside %s: %s\n", path.c_str(),
              strerror(errno));
        return EXIT_USAGE;
    }
    std::vector<std::string> made;
    int result = EXIT_USAGE;
    if (Unfold(scratch, table, header, contents, &made))
        result = RunCheck(scratch, medium);
    else
        Print(stderr, "mkdist: cannot unpack into %s: %s\n", scratch.c_str(), strerror(errno));
    // Removing in reverse takes files and inner folders before their parents. When RemoveFile
    // fails, the entry is removed as a folder.
    for (size_t i = made.size(); i > 0; i--)
        if (!RemoveFile(made[i - 1]))
            RemoveFolder(made[i - 1]);
    // scratch is removed last, once everything in it is gone.
    RemoveFolder(scratch);
    return result;
}
