// Free space on the destination's volume, asked once the destination is
// chosen and before the first file is written.
#include "state.h"
#include "text.h"
#include "pathname.h"
#include "log.h"
#include "install.h"

typedef BOOL(WINAPI *DiskFreeExProc)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER,
                                     PULARGE_INTEGER);

// The nearest folder of the destination that exists (the destination
// itself usually does not yet), with a final backslash; its root when none.
static bool NearestFolder(char *folder, int32_t size)
{
    int32_t root = RootLength(Globals.szDestDir);
    if (root == 0)
        return false;
    int32_t n = CopyText(folder, size, Globals.szDestDir, TextLength(Globals.szDestDir));
    while (n > root) {
        DWORD attributes = GetFileAttributesA(folder);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            break;
        while (n > root && folder[n - 1] != '\\')
            n--;
        while (n > root && folder[n - 1] == '\\')
            n--;
        folder[n] = '\0';
    }
    if (n > 0 && folder[n - 1] != '\\')
        n = AppendText(folder, size, n, "\\", 1);
    return folder[n - 1] == '\\';
}

// GetDiskFreeSpaceExA where the system has it (Win32s and the first
// Windows 95 do not); otherwise the root's clusters, whose figures stop at
// 2 GiB.
static bool FreeBytes(const char *folder, unsigned long long *freeBytes)
{
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    DiskFreeExProc ex = kernel ? reinterpret_cast<DiskFreeExProc>(
                                     GetProcAddress(kernel, "GetDiskFreeSpaceExA"))
                               : nullptr;
    if (ex) {
        ULARGE_INTEGER available, total, totalFree;
        if (!ex(folder, &available, &total, &totalFree))
            return false;
        *freeBytes = available.QuadPart;
        return true;
    }
    char root[MAX_PATH];
    CopyText(root, sizeof root, folder, RootLength(folder));
    DWORD sectors, bytes, freeClusters, clusters;
    if (!GetDiskFreeSpaceA(root, &sectors, &bytes, &freeClusters, &clusters))
        return false;
    unsigned long long figure = static_cast<unsigned long long>(sectors) * bytes * freeClusters;
    *freeBytes = figure > 0x7FFFFFFFull ? 0x7FFFFFFFull : figure;
    return true;
}

SpaceCheck CheckFreeSpace(unsigned long long *freeBytes)
{
    char folder[MAX_PATH];
    char needed[24], left[24];
    KoText(static_cast<unsigned long long>(Globals.destSize), true, needed, sizeof needed);
    if (!NearestFolder(folder, sizeof folder) || !FreeBytes(folder, freeBytes)) {
        LogLine(IDS_LOG_NOSPACEINFO, needed, Globals.szDestDir);
        return SPACE_UNKNOWN;
    }
    KoText(*freeBytes, false, left, sizeof left);
    LogLine(IDS_LOG_SPACE, needed, left, folder);
    return static_cast<unsigned long long>(Globals.destSize) > *freeBytes ? SPACE_SHORT
                                                                          : SPACE_ENOUGH;
}
