// Registry key paths walked one component at a time, and the paths of the
// product's App Paths and Uninstall entries (written by the installer,
// register.cpp; deleted by the uninstaller).
#include <new>
#include "text.h"
#include "shell.h"

namespace {
struct KeyNode {
    HKEY key;
    KeyNode *next;
};
struct KeyChain {
    KeyNode *first;
    KeyNode *last;
};
KeyChain chain;
}

const char szCurrentVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";
const char szAppPathsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Morvane.exe";
const char szUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Morvane";
const char szShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

void ReleaseKeyChain()
{
    KeyNode *node = chain.first;
    while (node) {
        KeyNode *next = node->next;
        if (node->key)
            RegCloseKey(node->key);
        delete node;
        node = next;
    }
    chain.first = chain.last = nullptr;
}

static void AddNode(HKEY key)
{
    KeyNode *node = new KeyNode{ key, nullptr };
    if (chain.last)
        chain.last->next = node;
    else
        chain.first = node;
    chain.last = node;
}

// Opens (or creates) every component of path below root. Every key opened
// stays in the chain, for the caller to release.
static int32_t WalkKeyPath(HKEY root, const char *path, REGSAM access, HKEY *key,
                           bool create)
{
    try {
        AddNode(root);
        const char *cursor = path;
        while (*cursor != '\0') {
            char component[261];
            NextField(cursor, component, sizeof component, '\\');
            HKEY parent = chain.last->key;
            AddNode(nullptr);
            LONG result;
            if (create)
                result = RegCreateKeyExA(parent, component, 0, const_cast<char *>(""), 0,
                                         access, nullptr, &chain.last->key, nullptr);
            else
                result = RegOpenKeyExA(parent, component, 0, access, &chain.last->key);
            if (result != ERROR_SUCCESS) {
                chain.last->key = nullptr;
                return result;
            }
        }
        *key = chain.last->key;
        return 0;
    } catch (...) {
        ReleaseKeyChain();
        return -1;
    }
}

int32_t OpenKeyPath(HKEY root, const char *path, REGSAM access, HKEY *key)
{
    return WalkKeyPath(root, path, access, key, false);
}

int32_t CreateKeyPath(HKEY root, const char *path, REGSAM access, HKEY *key)
{
    return WalkKeyPath(root, path, access, key, true);
}

int32_t ReadRegistryValue(HKEY root, const char *path, const char *name,
                          DWORD type, char *buffer, DWORD size)
{
    HKEY key;
    int32_t result = OpenKeyPath(root, path, KEY_QUERY_VALUE, &key);
    if (result == 0) {
        // Read aside first: the caller's buffer changes only when a whole,
        // terminated text fits in it.
        char value[1024];
        DWORD count = size < sizeof value ? size : sizeof value;
        result = RegQueryValueExA(key, name, nullptr, &type,
                                  reinterpret_cast<BYTE *>(value), &count);
        if (result == ERROR_SUCCESS) {
            if (count > 0 && value[count - 1] == '\0')
                count--;
            if (count + 1 > size || count + 1 > sizeof value)
                result = ERROR_MORE_DATA;
            else
                CopyText(buffer, static_cast<int32_t>(size), value, static_cast<int32_t>(count));
        }
    }
    ReleaseKeyChain();
    return result;
}

int32_t WriteRegistryValue(HKEY root, const char *path, const char *name,
                           DWORD type, const void *data, DWORD size)
{
    HKEY key;
    int32_t result = CreateKeyPath(root, path, KEY_SET_VALUE, &key);
    if (result == 0)
        result = RegSetValueExA(key, name, 0, type, static_cast<const BYTE *>(data), size);
    ReleaseKeyChain();
    return result;
}

int32_t DeleteRegistryKey(HKEY root, const char *path)
{
    // The parent is opened through the chain; the last component is the key
    // that goes. A path too long for the buffer is never cut to another key.
    char parent[260];
    int32_t last = TextLength(path);
    while (last > 0 && path[last - 1] != '\\')
        last--;
    if (last == 0 || last - 1 >= static_cast<int32_t>(sizeof parent))
        return ERROR_INVALID_PARAMETER;
    CopyText(parent, sizeof parent, path, last - 1);
    HKEY key;
    int32_t result = OpenKeyPath(root, parent, KEY_WRITE, &key);
    if (result == 0)
        result = RegDeleteKeyA(key, path + last);
    ReleaseKeyChain();
    return result;
}
