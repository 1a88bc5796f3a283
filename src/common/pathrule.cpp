// Where a path really lies. On Vista and later the system names the final
// path of an open handle; before that only each folder's attributes tell a
// junction (Windows 2000, XP) from a folder, and Windows 95 and NT 4 have
// neither links nor the call.
#include "pathrule.h"
#include "text.h"

typedef DWORD(WINAPI *FinalPathFunction)(HANDLE, LPWSTR, DWORD, DWORD);
typedef int(WINAPI *WideToAnsiFunction)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);
typedef BOOL(WINAPI *SetInfoFunction)(HANDLE, int, void *, DWORD);

static bool AtLeastNT(DWORD major)
{
    OSVERSIONINFOA version;
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
           version.dwMajorVersion >= major;
}

// A call of Vista and later, looked up only there so that a system that
// plays an older one takes the older one's checks. Each is looked up once
// per process: the answer never changes, and the installer asks for every
// file it opens.
static FARPROC VistaCall(const char *name)
{
    return AtLeastNT(6) ? GetProcAddress(GetModuleHandleA("KERNEL32.DLL"), name) : nullptr;
}

HMODULE SystemLibrary(const char *name)
{
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, sizeof path);
    // A cut path could name another library: none is loaded then.
    if (length == 0 || length >= sizeof path || !JoinPath(path, sizeof path, path, name))
        return nullptr;
    return LoadLibraryA(path);
}

static FinalPathFunction FinalPathCall()
{
    static const FinalPathFunction call =
        reinterpret_cast<FinalPathFunction>(VistaCall("GetFinalPathNameByHandleW"));
    return call;
}

bool KnowsFinalPaths()
{
    return FinalPathCall() != nullptr;
}

// The number of names of an open file. Vista's GetFileInformationByHandleEx
// answers from the file alone; the older call also asks the volume for its
// serial number, which costs ten times as much under Wine.
DWORD NameCount(HANDLE file)
{
    typedef BOOL(WINAPI * InfoFunction)(HANDLE, int, void *, DWORD);
    struct StandardInfo {
        LARGE_INTEGER allocation, end;
        DWORD links;
        BOOLEAN deletePending, directory;
    };
    static const InfoFunction call =
        reinterpret_cast<InfoFunction>(VistaCall("GetFileInformationByHandleEx"));
    StandardInfo standard;
    if (call)
        return call(file, 1 /* FileStandardInfo */, &standard, sizeof standard) ? standard.links
                                                                               : 0;
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 0;
}

// Vista's SetFileInformationByHandle, which the headers for the older
// systems these programs also run on do not declare.
static SetInfoFunction SetInfoCall()
{
    static const SetInfoFunction call =
        reinterpret_cast<SetInfoFunction>(VistaCall("SetFileInformationByHandle"));
    return call;
}

bool CanSetByHandle()
{
    return SetInfoCall() != nullptr;
}

bool SetByHandle(HANDLE handle, int infoClass, void *info, DWORD size)
{
    SetInfoFunction call = SetInfoCall();
    return call && call(handle, infoClass, info, size);
}

bool DisposeOf(HANDLE handle)
{
    BOOL dispose = TRUE;
    return SetByHandle(handle, 4 /* FileDispositionInfo */, &dispose, sizeof dispose);
}

DWORD OpenItselfFlags()
{
    const DWORD openReparsePoint = 0x00200000;   // FILE_FLAG_OPEN_REPARSE_POINT
    return FILE_FLAG_BACKUP_SEMANTICS | (AtLeastNT(5) ? openReparsePoint : 0);
}

int32_t FinalPathOf(HANDLE handle, char *out, int32_t capacity)
{
    // The wide call: the ANSI one asks the system twice, once for the length.
    // Its converter is looked up with it, as only Vista and later need it.
    FinalPathFunction call = FinalPathCall();
    static const WideToAnsiFunction toAnsi =
        reinterpret_cast<WideToAnsiFunction>(VistaCall("WideCharToMultiByte"));
    WCHAR wide[MAX_PATH + 8];
    char path[MAX_PATH + 8];
    DWORD w = call && toAnsi ? call(handle, wide, MAX_PATH + 8, 0) : 0;
    if (w == 0 || w >= MAX_PATH + 8)
        return 0;
    int n = toAnsi(CP_ACP, 0, wide, static_cast<int>(w), path, sizeof path, nullptr, nullptr);
    if (n <= 0 || n >= static_cast<int>(sizeof path))
        return 0;
    // "\\?\C:\..." or "\\?\UNC\server\share\...".
    const char *start = path;
    int32_t length = static_cast<int32_t>(n);
    if (length > 8 && ComparePrefix(path, "\\\\?\\UNC\\", 8) == 0) {
        out[0] = '\\';
        start = path + 7;
        length -= 7;
        int32_t m = AppendText(out, capacity, 1, start, length);
        return m == length + 1 ? m : 0;
    }
    if (length > 4 && ComparePrefix(path, "\\\\?\\", 4) == 0) {
        start = path + 4;
        length -= 4;
    }
    return CopyText(out, capacity, start, length) == length ? length : 0;
}

int32_t FinalFolderPath(const char *folder, char *out, int32_t capacity)
{
    if (!KnowsFinalPaths())
        return 0;
    HANDLE handle = CreateFileA(folder, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    int32_t n = FinalPathOf(handle, out, capacity);
    CloseHandle(handle);
    return n;
}

bool FinalPathIs(HANDLE file, const char *folderFinal, const char *rest, int32_t restLength)
{
    char expected[MAX_PATH], found[MAX_PATH];
    int32_t n = CopyText(expected, sizeof expected, folderFinal, TextLength(folderFinal));
    if (n == 0)
        return false;
    if (expected[n - 1] != '\\')
        n = AppendText(expected, sizeof expected, n, "\\", 1);
    return AppendText(expected, sizeof expected, n, rest, restLength) == n + restLength &&
           FinalPathOf(file, found, sizeof found) > 0 && SamePlace(found, expected);
}

bool IsLinkedFolder(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int32_t FindLinkedFolder(const char *path, int32_t from)
{
    char prefix[MAX_PATH];
    int32_t length = TextLength(path);
    for (int32_t i = from + 1; i < length; i++) {
        if (path[i] != '\\' && path[i] != '/')
            continue;
        if (CopyText(prefix, sizeof prefix, path, i) != i)
            return i;
        DWORD attributes = GetFileAttributesA(prefix);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return 0;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            return i;
    }
    return 0;
}

int32_t ComparablePath(char *dest, int32_t capacity, const char *text)
{
    int32_t n = CopyText(dest, capacity, text, TextLength(text));
    CharUpperBuffA(dest, static_cast<DWORD>(n));
    for (int32_t i = 0; i < n; i++)
        if (dest[i] == '/')
            dest[i] = '\\';
    if (n > 0 && dest[n - 1] == '\\')
        dest[--n] = '\0';
    return n;
}

bool SamePlace(const char *first, const char *second)
{
    // A path cut to the buffer would compare its beginning only.
    char a[MAX_PATH], b[MAX_PATH];
    if (TextLength(first) >= MAX_PATH || TextLength(second) >= MAX_PATH)
        return false;
    int32_t an = ComparablePath(a, sizeof a, first);
    int32_t bn = ComparablePath(b, sizeof b, second);
    return an == bn && ComparePrefix(a, b, an) == 0;
}
