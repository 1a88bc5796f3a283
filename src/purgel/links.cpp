// The product's shortcuts: the links in the user's programs folder (the one
// the installer used), or in one of its immediate subfolders, whose target
// lies inside the installation folder. No other link is touched.
#include "purgel.h"
#include "shell.h"
#include "text.h"
#include "pathrule.h"
#include <shlobj.h>

// Reads a link's target through the shell's own link object.
static bool LinkTarget(const char *linkFile, char *target, int capacity)
{
    IShellLinkA *link = nullptr;
    IPersistFile *file = nullptr;
    WCHAR widePath[MAX_PATH];
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IShellLinkA, reinterpret_cast<void **>(&link));
    if (SUCCEEDED(hr))
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
    if (SUCCEEDED(hr) && MultiByteToWideChar(CP_ACP, 0, linkFile, -1, widePath, MAX_PATH) == 0)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = file->Load(widePath, STGM_READ);
    target[0] = '\0';
    if (SUCCEEDED(hr))
        hr = link->GetPath(target, capacity, nullptr, 0);
    if (file)
        file->Release();
    if (link)
        link->Release();
    return hr == S_OK && target[0] != '\0';
}

// A target as the system resolves it: full path (no "." or ".." part), and
// long names for as much of it as is still there. The product's files have
// gone by now, so the rest keeps the form it was written in.
static bool NormalTarget(const char *target, char *out, int32_t capacity)
{
    char full[MAX_PATH], head[MAX_PATH];
    char *name;
    DWORD n = GetFullPathNameA(target, sizeof full, full, &name);
    if (n == 0 || n >= sizeof full)
        return false;
    int32_t length = static_cast<int32_t>(n);
    for (int32_t cut = length; cut > 0; cut--) {
        if (cut < length && full[cut] != '\\')
            continue;
        CopyText(head, sizeof head, full, cut);
        if (LongForm(head, out, capacity)) {
            int32_t m = TextLength(out);
            return AppendText(out, capacity, m, full + cut, length - cut) == m + length - cut;
        }
    }
    return CopyText(out, capacity, full, length) == length;
}

bool IsOurs(const char *target)
{
    char normal[MAX_PATH];
    if (!NormalTarget(target, normal, sizeof normal))
        return false;
    return IsWithin(normal, Purge.szDir) || IsWithin(normal, Purge.szLongDir) ||
           (Purge.szShortDir[0] != '\0' && IsWithin(normal, Purge.szShortDir)) ||
           (Purge.szFinalDir[0] != '\0' && IsWithin(normal, Purge.szFinalDir));
}

static bool IsLinkName(const char *name)
{
    int32_t n = TextLength(name);
    // The extension compared as a path is: letter case aside.
    return n > 4 && SamePlace(name + n - 4, ".lnk");
}

// Deletes the product's links directly in folder; true when one went.
static bool RemoveLinksIn(const char *folder)
{
    char pattern[MAX_PATH];
    WIN32_FIND_DATAA found;
    HANDLE find = INVALID_HANDLE_VALUE;
    if (JoinPath(pattern, sizeof pattern, folder, "*.lnk"))
        find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool removed = false;
    char folderFinal[MAX_PATH] = "";
    FinalFolderPath(folder, folderFinal, sizeof folderFinal);
    int32_t base = TextLength(folder);
    do {
        char path[MAX_PATH], target[MAX_PATH];
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsLinkName(found.cFileName) ||
            !JoinPath(path, sizeof path, folder, found.cFileName) ||
            !LinkTarget(path, target, sizeof target) || !IsOurs(target))
            continue;
        int result = EraseFile(path, base, folderFinal);
        if (result == ERASE_GONE)
            removed = true;
        else if (result == ERASE_KEPT)
            NoteRemains(path);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return removed;
}

void RemoveLinks()
{
    char programs[MAX_PATH];
    if (ReadRegistryValue(HKEY_CURRENT_USER, szShellFoldersKey, "Programs", REG_SZ, programs,
                          sizeof programs) != 0)
        return;
    // Only a successful initialisation is balanced.
    HRESULT init = CoInitialize(nullptr);
    RemoveLinksIn(programs);
    char programsFinal[MAX_PATH] = "";
    FinalFolderPath(programs, programsFinal, sizeof programsFinal);
    char pattern[MAX_PATH];
    WIN32_FIND_DATAA found;
    HANDLE find = INVALID_HANDLE_VALUE;
    if (JoinPath(pattern, sizeof pattern, programs, "*"))
        find = FindFirstFileA(pattern, &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            char folder[MAX_PATH];
            // A subfolder that is a link is not entered: what it leads to is
            // not the programs folder's.
            bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                            lstrcmpA(found.cFileName, ".") != 0 &&
                            lstrcmpA(found.cFileName, "..") != 0;
            // A subfolder that this left empty goes too; a fuller one stays.
            if (isFolder && JoinPath(folder, sizeof folder, programs, found.cFileName) &&
                RemoveLinksIn(folder))
                EraseFolder(folder, TextLength(programs), programsFinal);
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    if (SUCCEEDED(init))
        CoUninitialize();
}
