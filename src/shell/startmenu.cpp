// Start-menu folder and shell links (Windows 95/NT).
#include "state.h"
#include "shell.h"

void MakeStartMenuLinks(HWND hwnd)
{
    ReleaseCapture();
    PostMessageA(hwnd, UM_REGISTER, 0, 0);
}

int32_t CreateShellLink(const char *target, const char *linkFile,
                        const char *description, const char *iconPath,
                        int32_t iconIndex)
{
    return -1;
}
