// Loading the install script and finding its sections.
#include "script.h"
#include "shared.h"
#include "message.h"
#include "resource.h"

int32_t FileRead(const char *caption, HWND owner, const char *path,
                 HGLOBAL *outBlock, char **outText)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowMessageArg(Shared.hInstance, caption, owner, IDS_CANTOPEN, path, MB_ICONERROR);
        return -1;
    }
    // A script is small; a length that does not fit the signed count (or a
    // failed size query) is a read failure, never a short allocation.
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    bool sizeOk = size != INVALID_FILE_SIZE && high == 0 && size < 0x7FFFFFFFu;

    // The extra zero-filled byte becomes the text's terminating zero, since only size bytes are
    // read into the block; an empty file gives a one-byte block holding just that zero.
    HGLOBAL block = sizeOk ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 1) : nullptr;
    if (sizeOk && !block) {
        ShowMessageArg(Shared.hInstance, caption, owner, IDS_CANTALLOC, "FileRead", MB_ICONERROR);
        CloseHandle(file);
        return -1;
    }
    // When the size check failed, block and text stay null, so the read below is skipped and the
    // failure is reported as a read error.
    char *text = block ? static_cast<char *>(GlobalLock(block)) : nullptr;
    if (block && !text) {
        GlobalFree(block);
        ShowMessageArg(Shared.hInstance, caption, owner, IDS_CANTLOCK, "FileRead", MB_ICONERROR);
        CloseHandle(file);
        return -1;
    }
    DWORD read = 0;
    // A short read counts as a failure as well; on success the block stays locked and the caller
    // owns it.
    if (text && ReadFile(file, text, size, &read, nullptr) && read == size) {
        CloseHandle(file);
        *outBlock = block;
        *outText = text;
        return 0;
    }
    // The block is still locked here, so it is unlocked before it is freed.
    if (block) {
        GlobalUnlock(block);
        GlobalFree(block);
    }
    ShowMessageArg(Shared.hInstance, caption, owner, IDS_CANTREAD, path, MB_ICONERROR);
    CloseHandle(file);
    return -1;
}

int32_t FindSection(const char *caption, HWND owner, const char *name,
                    int report, const char *text, int32_t *position)
{
    // On failure *position is still set, on the text's terminating zero.
    if (ScanForSection(name, text, position) == 0)
        return 0;
    if (report)
        ShowMessageArg(Shared.hInstance, caption, owner, IDS_NOSECTION, name,
                       MB_ICONINFORMATION);
    return -1;
}
