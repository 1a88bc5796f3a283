// The window that says the installation is being prepared: made hidden when
// the extraction starts, shown only once it has lasted half a second, with a
// bar and "Annuler". Never made under /S.
#include "stub.h"
#include "state.h"
#include "stub_res.h"

enum { SHOW_AFTER_MS = 500, LOOK_EVERY_MS = 50 };

static INT_PTR CALLBACK ProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        // Esc and the close box do nothing, as in the installer's own
        // progress dialog: only the button stops.
        if (LOWORD(wParam) == IDC_STUB_STOP)
            Stub.cancelled = 1;
        return TRUE;
    default:
        return FALSE;
    }
}

void StartProgress()
{
    if (Shared.quiet)
        return;
    Stub.startTick = GetTickCount();
    Stub.shownPercent = -1;
    Stub.hwndProgress = CreateDialogParamA(Globals.hInstance, MAKEINTRESOURCEA(IDD_STUB_PROGRESS),
                                           nullptr, ProgressDlgProc, 0);
}

// The selection colour up to the share done, the window colour after it:
// system brushes, so that the program needs no GDI32 of its own.
static void DrawBar(int32_t percent)
{
    HWND bar = GetDlgItem(Stub.hwndProgress, IDC_STUB_BAR);
    RECT rc;
    if (!bar || !GetClientRect(bar, &rc))
        return;
    RECT done = rc;
    done.right = rc.right * percent / 100;
    rc.left = done.right;
    HDC dc = GetDC(bar);
    FillRect(dc, &done, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    FillRect(dc, &rc, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    ReleaseDC(bar, dc);
}

void ShowProgress(uint64_t done)
{
    // Called per file and per piece decoded; the messages are looked at a
    // few times a second, which keeps the window alive and costs nothing.
    DWORD now = GetTickCount();
    if (!Stub.hwndProgress || now - Stub.lastLook < LOOK_EVERY_MS)
        return;
    Stub.lastLook = now;
    // No text is typed here: the dialog manager's keys are all it takes.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageA(Stub.hwndProgress, &msg))
            DispatchMessageA(&msg);
    if (Stub.shownPercent < 0) {
        if (now - Stub.startTick < SHOW_AFTER_MS)
            return;
        ShowWindow(Stub.hwndProgress, SW_SHOW);
    }
    // In Ko: 32-bit arithmetic holds it up to 40 GB.
    uint32_t whole = static_cast<uint32_t>(Stub.header.unpackedSize >> 10);
    uint32_t part = static_cast<uint32_t>(done >> 10);
    int32_t percent = whole ? static_cast<int32_t>(part * 100 / whole) : 100;
    if (percent > 100)
        percent = 100;
    if (percent != Stub.shownPercent) {
        DrawBar(percent);
        Stub.shownPercent = percent;
    }
}

void EndProgress()
{
    if (Stub.hwndProgress)
        DestroyWindow(Stub.hwndProgress);
    Stub.hwndProgress = nullptr;
}
