// The list of installed files (a [Fichiers] section, read with the install
// script's own reader), its files and folders, and the product's registry
// entries.
#include "purgel.h"
#include "script.h"
#include "shell.h"
#include "text.h"
#include "pathrule.h"
#include "resource.h"
#include "message.h"
#include "reinstall.h"

// The list is the installer's copy of a script section: a zero byte in it
// would end it early without a word, and the files behind would stay. A
// leading UTF-8 byte-order mark (an editor's) is dropped.
static bool ListIsText()
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(Purge.szListPath, &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    int32_t length = TextLength(Purge.pList);
    if (found.nFileSizeHigh != 0 || static_cast<DWORD>(length) != found.nFileSizeLow)
        return false;
    if (length >= 3 && ComparePrefix(Purge.pList, "\xEF\xBB\xBF", 3) == 0)
        CopyText(Purge.pList, length + 1, Purge.pList + 3, length - 3);
    return true;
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
    if (!ListIsText()) {
        FreeList();
        ShowMessageArg(Purge.hInstance, Purge.szCaption, nullptr, IDS_CANTREAD, Purge.szListPath,
                       MB_ICONERROR);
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
// and puts its path in `path` as the system resolves it (GetFullPathNameA,
// as the installer's CreateFileA did): "AIDE.\GUIDE.TXT", "AIDE\\UN.TXT" and
// "LISEZMOI.TXT " name the files they were written to. "%" lines are passed
// over (files of the Windows directory may serve other programs), and so is
// a value that resolves outside the folder or to a device. *folders is the
// number of folders between the installation folder and the file.
static bool NextListedFile(int32_t *position, char *path, int32_t capacity, int32_t *folders)
{
    int32_t base = TextLength(Purge.szDir);
    for (;;) {
        int32_t keyLength, valueLength;
        char *pValue;
        int32_t lineLength = ReadScriptLine(Purge.pList + *position, &keyLength, &pValue,
                                            &valueLength);
        if (lineLength == 0)
            return false;
        *position += lineLength;
        if (!LineNamesFile(keyLength, pValue, valueLength) ||
            NamesWindowsFile(pValue, valueLength))
            continue;
        char joined[MAX_PATH];
        int32_t n = CopyText(joined, sizeof joined, Purge.szDir, base);
        n = AppendText(joined, sizeof joined, n, "\\", 1);
        if (AppendText(joined, sizeof joined, n, pValue, valueLength) != n + valueLength)
            continue;
        char *name;
        DWORD length = GetFullPathNameA(joined, static_cast<DWORD>(capacity), path, &name);
        if (length == 0 || length >= static_cast<DWORD>(capacity) ||
            static_cast<int32_t>(length) <= base + 1 || path[base] != '\\')
            continue;
        path[base] = '\0';
        bool inside = SamePlace(path, Purge.szDir);
        path[base] = '\\';
        int32_t components =
            PlainComponents(path + base + 1, static_cast<int32_t>(length) - base - 1);
        if (!inside || components < 1)
            continue;
        *folders = components - 1;
        return true;
    }
}

// The first `components` components of a listed file's path below the
// installation folder: one of the folders on its way.
static void CutPath(char *path, int32_t components)
{
    int32_t separators = 0;
    for (int32_t i = TextLength(Purge.szDir); path[i] != '\0'; i++)
        if (path[i] == '\\' && ++separators == components + 1) {
            path[i] = '\0';
            return;
        }
}

// A listed file's new version that waits beside it for a restart goes with
// it: left there, the restart would put it back in a folder no longer ours.
static bool DeleteListed(const char *path)
{
    char replacement[MAX_PATH];
    bool gone = EraseFile(path, TextLength(Purge.szDir), Purge.szFinalDir) != ERASE_KEPT;
    if (ReplacementName(path, replacement, sizeof replacement) > 0 &&
        EraseFile(replacement, TextLength(Purge.szDir), Purge.szFinalDir) == ERASE_KEPT) {
        NoteRemains(replacement);
        gone = false;
    }
    return gone;
}

void NoteRemains(const char *path)
{
    if (Purge.szRemains[0] == '\0')
        CopyText(Purge.szRemains, sizeof Purge.szRemains, path, TextLength(path));
}

void RemoveFiles()
{
    bool listsItself = false;
    int32_t position = Purge.listStart, folders;
    char path[MAX_PATH];
    while (NextListedFile(&position, path, sizeof path, &folders)) {
        if (SamePlace(path, Purge.szListPath)) {
            listsItself = true;
            continue;
        }
        if (!DeleteListed(path))
            NoteRemains(path);
    }
    // The list goes last, and only once every other file of it has gone, so
    // that a run that leaves a file behind can be repeated.
    if (listsItself && Purge.szRemains[0] == '\0' && !DeleteListed(Purge.szListPath))
        NoteRemains(Purge.szListPath);
}

void RemoveFolders()
{
    int32_t deepest = 0, position = Purge.listStart, folders;
    char path[MAX_PATH];
    while (NextListedFile(&position, path, sizeof path, &folders))
        if (folders > deepest)
            deepest = folders;
    // Deepest first; RemoveDirectoryA takes only an empty folder, so a file
    // the user added keeps its folder and every folder above it.
    for (int32_t level = deepest; level >= 1; level--) {
        position = Purge.listStart;
        while (NextListedFile(&position, path, sizeof path, &folders)) {
            if (folders < level)
                continue;
            CutPath(path, level);
            EraseFolder(path, TextLength(Purge.szDir), Purge.szFinalDir);
        }
    }
    // A folder that is a link (the product moved elsewhere) is the user's.
    if (!IsLinkedFolder(Purge.szDir))
        EraseFolder(Purge.szDir, TextLength(Purge.szDir), Purge.szFinalDir);
}

void RemoveRegistration()
{
    DeleteRegistryKey(HKEY_LOCAL_MACHINE, szAppPathsKey);
    DeleteRegistryKey(HKEY_LOCAL_MACHINE, szUninstallKey);
}
