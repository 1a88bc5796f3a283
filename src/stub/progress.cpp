// The window that says the installation is being prepared: made hidden when
// the extraction starts, shown only once it has lasted half a second, with a
// bar and "Annuler". Never made under /S.
#include "stub.h"
#include "state.h"
#include "stub_res.h"

enum { SHOW_AFTER_MS = 500 };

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
    if (Globals.quiet)
        return;
    Stub.startTick = GetTickCount();
    Stub.shownPercent = -1;
    Stub.hbrBar = CreateSolidBrush(RGB(0, 0, 255));
    Stub.hwndProgress = CreateDialogParamA(Globals.hInstance, MAKEINTRESOURCEA(IDD_STUB_PROGRESS),
                                           nullptr, ProgressDlgProc, 0);
}

// Blue up to the share done, white after it.
static void DrawBar(int32_t percent)
{
    HWND bar = GetDlgItem(Stub.hwndProgress, IDC_STUB_BAR);
    RECT rc;
    if (!bar || !GetClientRect(bar, &rc))
        return;
    int32_t w = static_cast<int32_t>(static_cast<int64_t>(rc.right) * percent / 100);
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, Stub.hbrBar);
    PatBlt(dc, 0, 0, w, rc.bottom, PATCOPY);
    PatBlt(dc, w, 0, rc.right - w, rc.bottom, WHITENESS);
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
}

void ShowProgress(uint64_t done)
{
    if (!Stub.hwndProgress)
        return;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageA(Stub.hwndProgress, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    if (!IsWindowVisible(Stub.hwndProgress)) {
        if (GetTickCount() - Stub.startTick < SHOW_AFTER_MS)
            return;
        ShowWindow(Stub.hwndProgress, SW_SHOW);
        UpdateWindow(Stub.hwndProgress);
    }
    uint64_t total = Stub.header.unpackedSize;
    int32_t percent = total ? static_cast<int32_t>(done * 100 / total) : 100;
    if (percent > 100)
        percent = 100;
    // The first drawing comes after the control has painted itself blank.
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
    if (Stub.hbrBar)
        DeleteObject(Stub.hbrBar);
    Stub.hbrBar = nullptr;
}
