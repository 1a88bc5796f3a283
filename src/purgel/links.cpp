// The product's shortcuts: the links in the user's programs folder (the one
// the installer used), or in one of its immediate subfolders, whose target
// lies inside the installation folder. No other link is touched.
#include "purgel.h"
#include "shell.h"
#include "text.h"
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

static bool IsOurs(const char *target)
{
    return IsWithin(target, Purge.szDir) || IsWithin(target, Purge.szLongDir);
}

static bool IsLinkName(const char *name)
{
    int32_t n = TextLength(name);
    return n > 4 && SameName(name + n - 4, ".lnk");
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
    do {
        char path[MAX_PATH], target[MAX_PATH];
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsLinkName(found.cFileName) ||
            !JoinPath(path, sizeof path, folder, found.cFileName) ||
            !LinkTarget(path, target, sizeof target) || !IsOurs(target))
            continue;
        if (DeleteInstalledFile(path))
            removed = true;
        else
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
    char pattern[MAX_PATH];
    WIN32_FIND_DATAA found;
    HANDLE find = INVALID_HANDLE_VALUE;
    if (JoinPath(pattern, sizeof pattern, programs, "*"))
        find = FindFirstFileA(pattern, &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            char folder[MAX_PATH];
            bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                            lstrcmpA(found.cFileName, ".") != 0 &&
                            lstrcmpA(found.cFileName, "..") != 0;
            // A subfolder that this left empty goes too; a fuller one stays.
            if (isFolder && JoinPath(folder, sizeof folder, programs, found.cFileName) &&
                RemoveLinksIn(folder))
                RemoveDirectoryA(folder);
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    if (SUCCEEDED(init))
        CoUninitialize();
}
