// The robot's registry side: key paths as reg.exe writes them, the -regdel
// option's deletion, and the reg verb that prints values byte for byte.
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "robot.h"

// Splits at the first backslash: "HKCU\Software\X" gives HKEY_CURRENT_USER and "Software\X", and a
// bare "HKLM" leaves rest empty. *rest is set even when the root is unknown and null comes back.
HKEY RegistryRoot(const std::string &path, std::string *rest)
{
    size_t slash = path.find('\\');
    std::string root = path.substr(0, slash);
    *rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    if (root == "HKLM" || root == "HKEY_LOCAL_MACHINE")
        return HKEY_LOCAL_MACHINE;
    if (root == "HKCU" || root == "HKEY_CURRENT_USER")
        return HKEY_CURRENT_USER;
    if (root == "HKCR" || root == "HKEY_CLASSES_ROOT")
        return HKEY_CLASSES_ROOT;
    if (root == "HKU" || root == "HKEY_USERS")
        return HKEY_USERS;
    return nullptr;
}

void DeleteTree(HKEY parent, const std::string &name)
{
    HKEY key;
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    char child[256];
    // Index 0 is read on each pass because the recursive call removes that subkey, so the next one
    // moves down to index 0.
    while (RegEnumKeyA(key, 0, child, sizeof child) == ERROR_SUCCESS)
        DeleteTree(key, child);
    // The handle is closed before the delete, which runs only once the subkeys are gone.
    RegCloseKey(key);
    RegDeleteKeyA(parent, name.c_str());
}

int QueryValues(int argc, char **argv)
{
    // Arguments after the verb come in KEY VALUE pairs, so argc is 4, 6, 8 and so on.
    if (argc < 4 || argc % 2 != 0)
        return Usage();
    // Indexed by type number: REG_NONE is 0, up to REG_MULTI_SZ at 7.
    static const char *types[] = { "REG_NONE", "REG_SZ", "REG_EXPAND_SZ", "REG_BINARY",
                                   "REG_DWORD", "REG_DWORD_BIG_ENDIAN", "REG_LINK",
                                   "REG_MULTI_SZ" };
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string path;
        HKEY root = RegistryRoot(argv[i], &path);
        std::string value = argv[i + 1];
        // "@" names the key's default, unnamed value.
        if (value == "@")
            value.clear();
        HKEY key;
        if (!root || RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
            puts("absent");
            continue;
        }
        DWORD type = 0, size = 0;
        std::vector<BYTE> data;
        // The first call only learns the size. The extra byte keeps the buffer non-empty for a
        // zero-length value.
        LONG result = RegQueryValueExA(key, value.c_str(), nullptr, &type, nullptr, &size);
        if (result == ERROR_SUCCESS) {
            data.resize(size + 1);
            result = RegQueryValueExA(key, value.c_str(), nullptr, &type, data.data(), &size);
        }
        RegCloseKey(key);
        if (result != ERROR_SUCCESS) {
            puts("absent");
            continue;
        }
        // Other types print as decimal, such as 11. A four-byte REG_DWORD of 1 prints "REG_DWORD 4
        // 01000000".
        std::string line = type < 8 ? types[type] : std::to_string(type);
        line += " " + std::to_string(size) + " ";
        for (DWORD b = 0; b < size; b++) {
            char hex[4];
            snprintf(hex, sizeof hex, "%02X", data[b]);
            line += hex;
        }
        puts(line.c_str());
    }
    return 0;
}
