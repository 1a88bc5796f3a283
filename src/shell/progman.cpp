// The Program Manager group, over DDE (Win32s).
#include "state.h"
#include "shell.h"
#include "install.h"

void StartProgmanGroup(HWND hwnd)
{
    ReleaseCapture();
    PostMessageA(hwnd, UM_REGISTER, 0, 0);
}

LRESULT OnDdeAck(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    return 0;
}

void OnNextItem(HWND hwnd)
{
}

LRESULT OnDdeTerminate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (Globals.hDdeCommands) {
        GlobalFree(Globals.hDdeCommands);
        Globals.hDdeCommands = nullptr;
    }
    Globals.hwndProgman = nullptr;
    return OnRegister(hwnd);
}
