// The file copy step: one [Fichiers] line per UM_NEXTFILE, one block per
// UM_COPYBLOCK.
#include "state.h"
#include "install.h"

void OnNextFile(HWND hwnd)
{
    PostMessageA(hwnd, UM_ENDCOPY, 0, 0);
}

void OnCopyBlock(HWND hwnd)
{
}

int32_t GetFileLength(HANDLE file)
{
    LONG saved = SetFilePointer(file, 0, nullptr, FILE_CURRENT);
    LONG length = SetFilePointer(file, 0, nullptr, FILE_END);
    SetFilePointer(file, saved, nullptr, FILE_BEGIN);
    return length;
}

int32_t CreatePathDirs(const char *caption, HWND owner, char *path)
{
    return 0;
}
