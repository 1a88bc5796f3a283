// The list of installed files (a [Fichiers] section, read with the install
// script's own reader), its files and folders, and the product's registry
// entries.
#include "purgel.h"
#include "script.h"
#include "shell.h"
#include "text.h"

static bool IsGone(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

int32_t ReadList()
{
    if (GetFileAttributesA(Purge.szListPath) == INVALID_FILE_ATTRIBUTES &&
        IsGone(GetLastError()))
        return 0;
    // Read whole, now, before anything is deleted: the list names itself.
    if (FileRead(Purge.szCaption, nullptr, Purge.szListPath, &Purge.hList, &Purge.pList) != 0) {
        Purge.hList = nullptr;
        Purge.pList = nullptr;
        return -1;
    }
    if (FindSection(Purge.szCaption, nullptr, Purge.szFilesSection, 1, Purge.pList,
                    &Purge.listStart) != 0) {
        FreeList();
        return -1;
    }
    return 0;
}

void FreeList()
{
    if (Purge.hList) {
        GlobalUnlock(Purge.hList);
        GlobalFree(Purge.hList);
    }
    Purge.hList = nullptr;
    Purge.pList = nullptr;
}

// Steps to the next line of the list that names a file inside the folder,
// by the copy step's rule. "%" lines are passed over (files of the Windows
// directory may serve other programs), and so is a value with a drive, a
// leading "\" or a component that would climb out of the folder. *folders
// is the number of folders between the installation folder and the file.
static bool NextListedFile(int32_t *position, const char **value, int32_t *length,
                           int32_t *folders)
{
    for (;;) {
        int32_t keyLength, valueLength;
        char *pValue;
        int32_t lineLength = ReadScriptLine(Purge.pList + *position, &keyLength, &pValue,
                                            &valueLength);
        if (lineLength == 0)
            return false;
        *position += lineLength;
        if (!LineNamesFile(keyLength, pValue, valueLength) ||
            (valueLength > 0 && pValue[0] == '%'))
            continue;
        int32_t components = CountComponents(pValue, valueLength);
        if (components < 1)
            continue;
        *value = pValue;
        *length = valueLength;
        *folders = components - 1;
        return true;
    }
}

// The installation folder, "\" and the value's first `components`
// components. False when that does not fit: nothing is ever deleted under a
// cut name (and the installer never wrote a file under one either).
static bool ListedPath(char *path, int32_t capacity, const char *value, int32_t length,
                       int32_t components)
{
    int32_t end = 0;
    for (int32_t separators = 0; end < length; end++)
        if ((value[end] == '\\' || value[end] == '/') && ++separators == components)
            break;
    int32_t n = CopyText(path, capacity, Purge.szDir, TextLength(Purge.szDir));
    n = AppendText(path, capacity, n, "\\", 1);
    int32_t start = n;
    n = AppendText(path, capacity, start, value, end);
    for (int32_t i = start; i < n; i++)
        if (path[i] == '/')
            path[i] = '\\';
    return n == start + end;
}

bool DeleteInstalledFile(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES && IsGone(GetLastError()))
        return true;
    // A folder of that name is nothing the installer wrote: it stays.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly)
        SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileA(path) || IsGone(GetLastError()))
        return true;
    // A file that stays keeps its protection.
    if (readOnly)
        SetFileAttributesA(path, attributes);
    return false;
}

void NoteRemains(const char *path)
{
    if (Purge.szRemains[0] == '\0')
        CopyText(Purge.szRemains, sizeof Purge.szRemains, path, TextLength(path));
}

void RemoveFiles()
{
    bool listsItself = false;
    int32_t position = Purge.listStart, length, folders;
    const char *value;
    while (NextListedFile(&position, &value, &length, &folders)) {
        char path[MAX_PATH];
        if (!ListedPath(path, sizeof path, value, length, folders + 1))
            continue;
        if (SameName(path, Purge.szListPath)) {
            listsItself = true;
            continue;
        }
        if (!DeleteInstalledFile(path))
            NoteRemains(path);
    }
    // The list goes last, and only once every other file of it has gone, so
    // that a run that leaves a file behind can be repeated.
    if (listsItself && Purge.szRemains[0] == '\0' && !DeleteInstalledFile(Purge.szListPath))
        NoteRemains(Purge.szListPath);
}

void RemoveFolders()
{
    int32_t deepest = 0, position = Purge.listStart, length, folders;
    const char *value;
    while (NextListedFile(&position, &value, &length, &folders))
        if (folders > deepest)
            deepest = folders;
    // Deepest first; RemoveDirectoryA takes only an empty folder, so a file
    // the user added keeps its folder and every folder above it.
    for (int32_t level = deepest; level >= 1; level--) {
        position = Purge.listStart;
        while (NextListedFile(&position, &value, &length, &folders)) {
            char path[MAX_PATH];
            if (folders >= level && ListedPath(path, sizeof path, value, length, level))
                RemoveDirectoryA(path);
        }
    }
    RemoveDirectoryA(Purge.szDir);
}

void RemoveRegistration()
{
    DeleteRegistryKey(HKEY_LOCAL_MACHINE, szAppPathsKey);
    DeleteRegistryKey(HKEY_LOCAL_MACHINE, szUninstallKey);
}
