// The main message loop: the COPY dialog's messages go first.
#include "state.h"
#include "app.h"
#include "install.h"

int RunMessageLoop()
{
    MSG msg;
    for (;;) {
        // A window-filtered peek also hands back a pending WM_QUIT; passing
        // that to the dialog would lose it and leave GetMessageA waiting.
        while (Globals.hwndCopy && PeekMessageA(&msg, Globals.hwndCopy, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return static_cast<int>(msg.wParam);
            IsDialogMessageA(Globals.hwndCopy, &msg);
        }
        BOOL result = GetMessageA(&msg, nullptr, 0, 0);
        if (result == 0)
            return static_cast<int>(msg.wParam);
        if (result == -1)
            return 1;
        if (Globals.hwndCopy && IsDialogMessageA(Globals.hwndCopy, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

int RunThreadStepLoop()
{
    MSG msg;
    // Every step posts the next one or ends the run: an empty queue is the
    // end of a chain that closed no window (the start step's cancel).
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return static_cast<int>(msg.wParam);
        // A window's message (a COM apartment's, while links are made) goes
        // to its window.
        if (msg.hwnd)
            DispatchMessageA(&msg);
        else
            MainWndProc(nullptr, msg.message, msg.wParam, msg.lParam);
    }
    return 0;
}
