// The main message loop: the COPY dialog's messages go first.
#include "state.h"
#include "app.h"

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
