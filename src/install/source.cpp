// A [Fichiers] line's source: whether the line names a file, where that
// file goes, its opening beside the installer and its length.
#include "state.h"
#include "text.h"
#include "script.h"
#include "pathname.h"
#include "install.h"

// Puts the line's value after the first `length` characters of path.
// Returns false when it does not fit: the cut path is left for a message to
// name, but no file is ever read or written under it.
bool PutValue(char *path, int32_t capacity, int32_t length)
{
    return AppendText(path, capacity, length, Globals.pValue, Globals.valueLength) ==
           length + Globals.valueLength;
}

bool LineNamesFile()
{
    return LineNamesFile(Globals.keyLength, Globals.pValue, Globals.valueLength);
}

HANDLE OpenSourceFile()
{
    if (!PutValue(Globals.szModulePath, sizeof Globals.szModulePath, Globals.dirLength))
        return INVALID_HANDLE_VALUE;
    return CreateFileA(Globals.szModulePath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

FileTarget TakeFileTarget()
{
    if (!NamesWindowsFile(Globals.pValue, Globals.valueLength))
        return TARGET_DEST;
    // Win32s passes over the Windows directory's files.
    if (PlatformId() == VER_PLATFORM_WIN32s)
        return TARGET_NONE;
    Globals.pValue++;
    Globals.valueLength--;
    return TARGET_WINDOWS;
}

// Returns the length of an open file, its position unchanged; -1 when the
// length does not fit a signed 32-bit count (2 GiB or more) or cannot be had.
// The high words are asked for so that such a file is seen, not wrapped.
int32_t GetFileLength(HANDLE file)
{
    LONG savedHigh = 0, endHigh = 0;
    SetLastError(NO_ERROR);
    DWORD saved = SetFilePointer(file, 0, &savedHigh, FILE_CURRENT);
    if (saved == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return -1;
    DWORD end = SetFilePointer(file, 0, &endHigh, FILE_END);
    if (end == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return -1;
    SetFilePointer(file, static_cast<LONG>(saved), &savedHigh, FILE_BEGIN);
    if (endHigh != 0 || end > static_cast<DWORD>(INT32_MAX))
        return -1;
    return static_cast<int32_t>(end);
}
