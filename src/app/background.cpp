// The full-screen window's own housekeeping: background and end of the loop.
#include "state.h"
#include "app.h"

LRESULT OnCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT OnSize(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Globals.clientWidth = LOWORD(lParam);
    Globals.clientHeight = HIWORD(lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT OnEraseBackground(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT OnDestroy(HWND hwnd)
{
    // The closing chain ends here without destroying the window; the handle
    // is cleared so that a later real destruction does not delete it again.
    if (Globals.hbmBackground) {
        DeleteObject(Globals.hbmBackground);
        Globals.hbmBackground = nullptr;
    }
    PostQuitMessage(0);
    return 0;
}

HBITMAP GetBitmap(HINSTANCE instance, const char *caption, HWND owner,
                  const char *path, HDC dc, int32_t *width, int32_t *height)
{
    return nullptr;
}
