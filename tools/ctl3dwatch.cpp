// Test tool: a stand-in for the 3-D controls library (built as
// ctl3d32.dll) that only writes down what is done with it. Each entry point
// and the library's unloading append one line to the file named by the
// environment variable CTL3D_WATCH: "Ctl3dRegister", "Ctl3dAutoSubclass",
// "Ctl3dUnregister", then "freed" (FreeLibrary) or "process end" (the
// process ended with the library still loaded). Without the variable it
// does nothing.
#include <windows.h>

static void Note(const char *what)
{
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("CTL3D_WATCH", path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return;
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written;
    WriteFile(file, what, lstrlenA(what), &written, nullptr);
    WriteFile(file, "\r\n", 2, &written, nullptr);
    CloseHandle(file);
}

extern "C" {
__declspec(dllexport) BOOL WINAPI Ctl3dRegister(HINSTANCE)
{
    Note("Ctl3dRegister");
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE)
{
    Note("Ctl3dAutoSubclass");
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI Ctl3dUnregister(HINSTANCE)
{
    Note("Ctl3dUnregister");
    return TRUE;
}
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // A null reserved pointer at detach means FreeLibrary, else the end of
    // the process.
    if (reason == DLL_PROCESS_DETACH)
        Note(reserved ? "process end" : "freed");
    return TRUE;
}
