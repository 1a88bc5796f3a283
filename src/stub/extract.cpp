// The payload's files written into the extraction folder as the stream is
// decoded. Each file is created new, written, then held open for reading
// only, denying writing and deleting to everyone, until the installer ends.
#include "stub.h"
#include "state.h"
#include "log.h"
#include "unpack.h"
#include "text.h"
#include "pathrule.h"

enum { OUTPUT_PIECE = 256 * 1024, INPUT_PIECE = 256 * 1024 };

// The file being written and where the table walk stands.
struct Cursor {
    uint32_t offset;
    PayloadEntry entry;
    HANDLE file;                   // null past the last file
    uint64_t left;                 // bytes the file still needs
    uint64_t done;                 // bytes written, all files
    char path[MAX_PATH];
};

static void LogFailure(const char *path)
{
    LogLine(IDS_LOG_STUB_FAILED, path, static_cast<unsigned long>(GetLastError()));
}

// The folders of a name below the extraction folder. They inherit its
// access list; one already there was made for an earlier file. Files come
// folder by folder: the last file's folder is not asked for again.
static bool MakeParents(Cursor *c)
{
    static char made[MAX_PATH];
    char folder[MAX_PATH];
    uint32_t last = c->entry.nameLength;
    while (last > 0 && c->entry.name[last - 1] != '\\')
        last--;
    if (last == 0 || !PathOf(c->entry.name, last, folder, sizeof folder))
        return last == 0;
    if (TextLength(made) == TextLength(folder) &&
        ComparePrefix(made, folder, TextLength(folder)) == 0)
        return true;
    for (uint32_t length = 1; length < last; length++) {
        if (c->entry.name[length] != '\\')
            continue;
        if (!PathOf(c->entry.name, length, folder, sizeof folder))
            return false;
        if (!CreateDirectoryA(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            LogFailure(folder);
            return false;
        }
    }
    PathOf(c->entry.name, last, made, sizeof made);
    return true;
}

static bool OpenEntry(Cursor *c)
{
    if (!PathOf(c->entry.name, c->entry.nameLength, c->path, sizeof c->path) || !MakeParents(c))
        return false;
    DWORD attributes = c->entry.attributes & PAYLOAD_ATTRIBUTES;
    c->file = CreateFileA(c->path, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (c->file == INVALID_HANDLE_VALUE) {
        c->file = nullptr;
        LogFailure(c->path);
        return false;
    }
    c->left = c->entry.size;
    return true;
}

// Which file a handle is: its volume and its index there.
struct FileIdentity {
    DWORD volume, indexHigh, indexLow;
};

// On NT the index alone, from the file system: GetFileInformationByHandle
// also asks the volume for its serial number, which costs Wine more than
// writing the file. Both handles are opened by one path in the folder this
// run made, without following a link at its end: one volume holds both.
static bool IdentityOf(HANDLE file, FileIdentity *id)
{
    typedef LONG(WINAPI * QueryFunction)(HANDLE, ULONG_PTR *, void *, ULONG, int);
    static const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    static const QueryFunction query =
        ntdll ? reinterpret_cast<QueryFunction>(GetProcAddress(ntdll, "NtQueryInformationFile"))
              : nullptr;
    if (query) {
        ULONG_PTR status[2];
        LARGE_INTEGER index;
        if (query(file, status, &index, sizeof index, 6 /* FileInternalInformation */) < 0)
            return false;
        id->volume = 0;
        id->indexHigh = static_cast<DWORD>(index.HighPart);
        id->indexLow = index.LowPart;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return false;
    id->volume = info.dwVolumeSerialNumber;
    id->indexHigh = info.nFileIndexHigh;
    id->indexLow = info.nFileIndexLow;
    return true;
}

static bool SameFile(const FileIdentity &a, const FileIdentity &b)
{
    return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

// The written file's times, then the writing handle swapped for one that
// only reads, as the installer must be able to open and run the file. The
// file found under the name must be the one just written.
static bool HoldEntry(Cursor *c)
{
    FILETIME write, access;
    write.dwLowDateTime = static_cast<DWORD>(c->entry.writeTime);
    write.dwHighDateTime = static_cast<DWORD>(c->entry.writeTime >> 32);
    access.dwLowDateTime = static_cast<DWORD>(c->entry.accessTime);
    access.dwHighDateTime = static_cast<DWORD>(c->entry.accessTime >> 32);
    FileIdentity written, held;
    bool ok = SetFileTime(c->file, nullptr, &access, &write) && IdentityOf(c->file, &written);
    CloseHandle(c->file);
    c->file = nullptr;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (ok)
        file = CreateFileA(c->path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           OpenItselfFlags(), nullptr);
    // Counted as made from here on: the clean-up deletes it, whatever follows.
    Stub.files[Stub.filesMade++].handle = file == INVALID_HANDLE_VALUE ? nullptr : file;
    if (file == INVALID_HANDLE_VALUE || !IdentityOf(file, &held) ||
        !SameFile(written, held)) {
        LogFailure(c->path);
        return false;
    }
    return true;
}

// The next file that takes bytes; empty files on the way are made and held.
static bool NextFile(Cursor *c)
{
    while (PayloadNextEntry(Stub.pTable, Stub.header.tableSize, &c->offset, &c->entry)) {
        if (!OpenEntry(c))
            return false;
        if (c->left > 0)
            return true;
        if (!HoldEntry(c))
            return false;
    }
    return true;
}

// A decoded piece to the files it belongs to, in table order.
static bool WritePiece(Cursor *c, const uint8_t *bytes, size_t count)
{
    while (count > 0) {
        if (!c->file)
            return false;
        DWORD take = static_cast<DWORD>(c->left < count ? c->left : count);
        DWORD written = 0;
        if (!WriteFile(c->file, bytes, take, &written, nullptr) || written != take) {
            LogFailure(c->path);
            return false;
        }
        bytes += take;
        count -= take;
        c->left -= take;
        c->done += take;
        if (c->left == 0 && (!HoldEntry(c) || !NextFile(c)))
            return false;
        // Per file too: many small files take long with few pieces decoded.
        ShowProgress(c->done);
        if (Stub.cancelled)
            return false;
    }
    return true;
}

// The file that was being written when the run stopped: never held, gone.
static void DropPartial(Cursor *c)
{
    if (!c->file)
        return;
    CloseHandle(c->file);
    c->file = nullptr;
    SetFileAttributesA(c->path, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(c->path);
}

static bool Decode(Unpacker *unpacker, uint8_t *output, Cursor *c)
{
    const uint8_t *in = Stub.pStream;
    uint64_t inLeft = Stub.header.packedSize;
    for (;;) {
        size_t inLength = INPUT_PIECE;
        if (inLeft < inLength)
            inLength = static_cast<size_t>(inLeft);
        size_t outLength = OUTPUT_PIECE;
        UnpackStatus status = UnpackRun(unpacker, in, &inLength, output, &outLength);
        in += inLength;
        inLeft -= inLength;
        if (status == UNPACK_DAMAGED || status == UNPACK_NO_MEMORY)
            return false;
        if (!WritePiece(c, output, outLength))
            return false;
        ShowProgress(c->done);
        if (Stub.cancelled)
            return false;
        if (status == UNPACK_DONE)
            return !c->file;
        // Neither input taken nor output given: the stream is stuck.
        if (inLength == 0 && outLength == 0)
            return false;
    }
}

bool ExtractAll()
{
    Stub.files = static_cast<StubFile *>(
        StubAllocate(static_cast<size_t>(Stub.header.fileCount) * sizeof(StubFile)));
    uint8_t *output = static_cast<uint8_t *>(StubAllocate(OUTPUT_PIECE));
    UnpackMemory memory = { StubAllocate, StubRelease };
    UnpackStatus status = UNPACK_NO_MEMORY;
    Unpacker *unpacker = Stub.files && output ? UnpackStart(&Stub.header, &memory, &status)
                                              : nullptr;
    Cursor c = {};
    bool ok = unpacker && NextFile(&c) && Decode(unpacker, output, &c);
    DropPartial(&c);
    if (unpacker)
        UnpackEnd(unpacker);
    StubRelease(output);
    return ok;
}
