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
    // Every step names the next one or ends the run: none is the end of a
    // chain that closed no window (the start step's cancel).
    UINT step = UM_START;
    do {
        Globals.nextStep = 0;
        MainWndProc(nullptr, step, 0, 0);
        // Windows of the steps' own (a COM apartment's, while links are
        // made) get their messages between steps; the copy's make none.
        if (step != UM_NEXTFILE && step != UM_COPYBLOCK) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    return static_cast<int>(msg.wParam);
                DispatchMessageA(&msg);
            }
        }
        step = Globals.nextStep;
    } while (step != 0);
    return 0;
}
