// Deleting a file or a folder of the product's own, and nothing else: never
// through a link or junction, never a link itself, never another name of a
// file kept elsewhere, and every deletion checked on the disk afterwards.
#include "purgel.h"
#include "pathrule.h"
#include "text.h"

// FileBasicInfo of SetFileInformationByHandle (Vista), which the headers for
// the older systems this program also runs on do not declare.
enum { INFO_BASIC = 0 };
struct BasicInfo {
    LARGE_INTEGER creation, access, write, change;
    DWORD attributes;
};

bool IsGone(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

static int Verified(const char *path)
{
    return GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES && IsGone(GetLastError())
               ? ERASE_GONE
               : ERASE_KEPT;
}

// Whether an open item lies where its name says: at the base folder's final
// path followed by the rest of its name. Always so where the system cannot
// tell; never where it can but the base's final path is unknown.
static bool LiesAt(HANDLE handle, const char *path, int32_t base, const char *baseFinal)
{
    if (!KnowsFinalPaths())
        return true;
    char expected[MAX_PATH], final[MAX_PATH];
    int32_t n = CopyText(expected, sizeof expected, baseFinal, TextLength(baseFinal));
    int32_t rest = TextLength(path) - base;
    if (n == 0 || AppendText(expected, sizeof expected, n, path + base, rest) != n + rest)
        return false;
    return FinalPathOf(handle, final, sizeof final) > 0 && SamePlace(final, expected);
}

static bool SetAttributes(HANDLE handle, DWORD attributes)
{
    BasicInfo info = {};   // zero times: left as they are
    info.attributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    return SetByHandle(handle, INFO_BASIC, &info, sizeof info);
}

// Vista and later: the checked handle itself is deleted, so that a folder
// swapped for a link since the checks cannot redirect the deletion.
static bool DeleteThrough(HANDLE handle, DWORD attributes, bool unprotect)
{
    if (unprotect)
        SetAttributes(handle, attributes & ~FILE_ATTRIBUTE_READONLY);
    bool deleted = DisposeOf(handle);
    // A file that stays keeps its protection.
    if (!deleted && unprotect)
        SetAttributes(handle, attributes);
    return deleted;
}

static bool DeleteByName(const char *path, DWORD attributes, bool unprotect)
{
    if (unprotect)
        SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    bool deleted = DeleteFileA(path) || IsGone(GetLastError());
    if (!deleted && unprotect)
        SetFileAttributesA(path, attributes);
    return deleted;
}

int EraseFile(const char *path, int32_t base, const char *baseFinal)
{
    if (FindLinkedFolder(path, base) != 0)
        return ERASE_PASSED;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return IsGone(GetLastError()) ? ERASE_GONE : ERASE_KEPT;
    // A folder or a link of that name is nothing the installer wrote.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return ERASE_PASSED;
    bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Windows 95 has no links of any kind and cannot open a file for its
    // deletion: the name is all there is.
    if (Purge.osVersion.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        DeleteByName(path, attributes, readOnly);
        return Verified(path);
    }
    HANDLE handle = CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, OpenItselfFlags(), nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return IsGone(GetLastError()) ? ERASE_GONE : ERASE_KEPT;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) {
        CloseHandle(handle);
        return ERASE_KEPT;
    }
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        !LiesAt(handle, path, base, baseFinal)) {
        CloseHandle(handle);
        return ERASE_PASSED;
    }
    // The read-only attribute of a file with other names is theirs too:
    // it is not cleared, and if it stops the deletion the file remains.
    attributes = info.dwFileAttributes;
    bool unprotect = (attributes & FILE_ATTRIBUTE_READONLY) && info.nNumberOfLinks <= 1;
    if (CanSetByHandle()) {
        DeleteThrough(handle, attributes, unprotect);
        CloseHandle(handle);
    } else {
        CloseHandle(handle);
        DeleteByName(path, attributes, unprotect);
    }
    // A deletion reported done is not taken on trust: the name must be gone.
    return Verified(path);
}

void EraseFolder(const char *path, int32_t base, const char *baseFinal)
{
    if (FindLinkedFolder(path, base) != 0 || IsLinkedFolder(path))
        return;
    if (!CanSetByHandle()) {
        RemoveDirectoryA(path);
        return;
    }
    HANDLE handle = CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, OpenItselfFlags(), nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION info;
    // Only an empty folder goes: the system refuses the others.
    if (GetFileInformationByHandle(handle, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        LiesAt(handle, path, base, baseFinal))
        DisposeOf(handle);
    CloseHandle(handle);
}
