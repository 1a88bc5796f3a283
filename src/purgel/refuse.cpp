// The refusals, all checked before anything is touched: the folder's form,
// its existence, the system's own folders and the product's registration.
#include "purgel.h"
#include "purgel_res.h"
#include "shell.h"
#include "text.h"
#include "pathrule.h"

// Where the system names no final path (NT 4, 2000, XP), an open folder's
// volume and file index still tell that two names, such as another drive
// letter for the same folder, are one folder. Windows 95 opens no folder.
static bool ByIdentity()
{
    return Purge.osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT && !KnowsFinalPaths();
}

static bool IdentityOf(const char *folder, BY_HANDLE_FILE_INFORMATION *info)
{
    HANDLE handle = CreateFileA(folder, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool known = GetFileInformationByHandle(handle, info);
    CloseHandle(handle);
    return known;
}

static bool SameIdentity(const BY_HANDLE_FILE_INFORMATION &a, const char *folder)
{
    BY_HANDLE_FILE_INFORMATION b;
    return IdentityOf(folder, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// Cuts a full path to its parent; false at a root.
static bool ToParent(char *path)
{
    int32_t i = TextLength(path) - 1;
    while (i > 0 && path[i] != '\\')
        i--;
    if (i <= 2)
        return false;
    path[i] = '\0';
    return true;
}

// Whether dir is, by identity, folder or one of its ancestors (with
// `parents`, whether their parents are the same folder).
static bool SameByIdentity(const char *dir, const char *folder, bool parents)
{
    char dirPath[MAX_PATH], path[MAX_PATH];
    BY_HANDLE_FILE_INFORMATION own;
    CopyText(dirPath, sizeof dirPath, dir, TextLength(dir));
    if (CopyText(path, sizeof path, folder, TextLength(folder)) != TextLength(folder) ||
        (parents && (!ToParent(dirPath) || !ToParent(path))) || !IdentityOf(dirPath, &own))
        return false;
    do {
        if (SameIdentity(own, path))
            return true;
    } while (!parents && ToParent(path));
    return false;
}

// Whether a folder of the system lies within dir, that is whether dir is
// that folder or one of its ancestors; by its name as given, by its long
// name and by identity, so that no other form hides it.
static bool Covers(const char *dir, const char *folder)
{
    char longFolder[MAX_PATH];
    if (folder[0] == '\0')
        return false;
    return IsWithin(folder, dir) ||
           (LongForm(folder, longFolder, sizeof longFolder) && IsWithin(longFolder, dir)) ||
           (ByIdentity() && SameByIdentity(dir, folder, false));
}

// Every folder named in a "Shell Folders" key: the programs folder, the
// desktop, the documents and all the others the shell keeps there.
static bool CoversShellFolder(const char *dir, HKEY root)
{
    bool covered = false;
    HKEY key;
    if (OpenKeyPath(root, szShellFoldersKey, KEY_QUERY_VALUE, &key) == 0) {
        for (DWORD index = 0; !covered; index++) {
            char name[256];
            char folder[1024];
            DWORD nameSize = sizeof name;
            DWORD size = sizeof folder - 1;
            DWORD type = 0;
            LONG result = RegEnumValueA(key, index, name, &nameSize, nullptr, &type,
                                        reinterpret_cast<BYTE *>(folder), &size);
            if (result == ERROR_NO_MORE_ITEMS)
                break;
            if (result != ERROR_SUCCESS || type != REG_SZ)
                continue;
            folder[size] = '\0';
            covered = Covers(dir, folder);
        }
    }
    ReleaseKeyChain();
    return covered;
}

static bool CoversEnvironmentFolder(const char *dir, const char *name, bool besideToo)
{
    char folder[MAX_PATH], longFolder[MAX_PATH];
    DWORD n = GetEnvironmentVariableA(name, folder, sizeof folder);
    if (n == 0 || n >= sizeof folder)
        return false;
    if (Covers(dir, folder))
        return true;
    // Any user's profile lies beside the current one.
    return besideToo && (SameParent(dir, folder) ||
                         (LongForm(folder, longFolder, sizeof longFolder) &&
                          SameParent(dir, longFolder)) ||
                         (ByIdentity() && SameByIdentity(dir, folder, true)));
}

bool IsSystemFolder(const char *dir)
{
    char folder[MAX_PATH];
    UINT n = GetWindowsDirectoryA(folder, sizeof folder);
    if (n > 0 && n < sizeof folder && Covers(dir, folder))
        return true;
    n = GetSystemDirectoryA(folder, sizeof folder);
    if (n > 0 && n < sizeof folder && Covers(dir, folder))
        return true;
    static const char *const programFolders[] = { "ProgramFilesDir", "CommonFilesDir" };
    for (const char *name : programFolders) {
        if (ReadRegistryValue(HKEY_LOCAL_MACHINE, szCurrentVersionKey, name, REG_SZ, folder,
                              sizeof folder) == 0 &&
            Covers(dir, folder))
            return true;
    }
    return CoversShellFolder(dir, HKEY_CURRENT_USER) ||
           CoversShellFolder(dir, HKEY_LOCAL_MACHINE) ||
           CoversEnvironmentFolder(dir, "ALLUSERSPROFILE", false) ||
           CoversEnvironmentFolder(dir, "USERPROFILE", true);
}

bool IsRegistered(const char *dir)
{
    // Nothing is registered on Win32s: the installer writes no entry there.
    if (Purge.osVersion.dwPlatformId == VER_PLATFORM_WIN32s)
        return false;
    char command[1024];
    char registered[MAX_PATH];
    return ReadRegistryValue(HKEY_LOCAL_MACHINE, szUninstallKey, "UninstallString", REG_SZ,
                             command, sizeof command) == 0 &&
           TakeFolder(command, registered, sizeof registered) == FOLDER_OK &&
           SamePlace(dir, registered);
}

// The folder's name with its own short name behind its parent's long one:
// how a shortcut's short-form target reads once the folder has gone.
static void ShortFolderName()
{
    char shortPath[MAX_PATH];
    DWORD n = GetShortPathNameA(Purge.szLongDir, shortPath, sizeof shortPath);
    if (n == 0 || n >= sizeof shortPath)
        return;
    int32_t drive, longParent, shortParent, ext;
    SplitPath(Purge.szLongDir, &drive, &longParent, &ext);
    SplitPath(shortPath, &drive, &shortParent, &ext);
    int32_t m = CopyText(Purge.szShortDir, sizeof Purge.szShortDir, Purge.szLongDir, longParent);
    AppendText(Purge.szShortDir, sizeof Purge.szShortDir, m, shortPath + shortParent,
               TextLength(shortPath + shortParent));
}

UINT CheckDestination()
{
    UINT refusal = CheckForm(Purge.szDir);
    if (refusal != 0)
        return refusal;
    // The list's path must fit as well: nothing is read under a cut name.
    if (!JoinPath(Purge.szListPath, sizeof Purge.szListPath, Purge.szDir, Purge.szListName))
        return IDS_BADNAME;
    DWORD attributes = GetFileAttributesA(Purge.szDir);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !LongForm(Purge.szDir, Purge.szLongDir, sizeof Purge.szLongDir))
        return IDS_NODIR;
    if (IsSystemFolder(Purge.szDir) || IsSystemFolder(Purge.szLongDir))
        return IDS_SYSTEMDIR;
    // The folder may be a link to where the product was moved. Every refusal
    // holds for where it really lies too, so that another drive letter or a
    // link cannot get round them; where the system cannot say, it is refused.
    if (!KnowsFinalPaths()) {
        if (IsLinkedFolder(Purge.szDir))
            return IDS_LINKDIR;
    } else if (FinalFolderPath(Purge.szDir, Purge.szFinalDir, sizeof Purge.szFinalDir) == 0) {
        return IDS_NODIR;
    } else {
        refusal = CheckForm(Purge.szFinalDir);
        if (refusal != 0)
            return refusal;
        if (IsSystemFolder(Purge.szFinalDir))
            return IDS_SYSTEMDIR;
    }
    ShortFolderName();
    if (!IsRegistered(Purge.szDir))
        return IDS_UNREGISTERED;
    return 0;
}
