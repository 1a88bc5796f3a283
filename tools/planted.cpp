// Test tool: a DLL that must never be loaded. Copied under the name of a
// DLL that a program loads and planted beside it; if the system ever loads
// it, it leaves C:\planted\<its own file name> behind.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(instance, path, sizeof path);
    const char *name = path;
    for (DWORD i = 0; i < n; i++)
        if (path[i] == '\\')
            name = path + i + 1;
    char marker[MAX_PATH];
    CreateDirectoryA("C:\\planted", nullptr);
    wsprintfA(marker, "C:\\planted\\%s", name);
    HANDLE file = CreateFileA(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return TRUE;
}
