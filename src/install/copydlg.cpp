// The COPY dialog: current file, file and overall bars, "Annuler".
#include "state.h"
#include "resource.h"
#include "install.h"

// Percentages shown never go past this: its text fits the eight bytes of a
// percentage buffer with room to spare, and past 100 a bar is full anyway.
enum { PERCENT_LIMIT = 999 };

// done * 100 / size, truncated, computed wide so that counts beyond 21 MB
// do not overflow; 0 when size is 0 (or not a length at all).
static int32_t Percent(int32_t done, int32_t size)
{
    if (size <= 0 || done <= 0)
        return 0;
    int64_t p = static_cast<int64_t>(done) * 100 / size;
    return p > PERCENT_LIMIT ? PERCENT_LIMIT : static_cast<int32_t>(p);
}

static void ShowPercent(HWND dialog, int id, int32_t percent)
{
    char text[8];
    wsprintfA(text, "%ld %%", static_cast<long>(percent));
    SetDlgItemTextA(dialog, id, text);
}

static void OnNewFile(HWND dialog)
{
    wsprintfA(Globals.copyBuffer, "%s : %s", Globals.szValue, Globals.szKey);
    SetDlgItemTextA(dialog, IDC_FILE, Globals.copyBuffer);
    SetDlgItemTextA(dialog, IDC_FILEPCT, "0 %");
}

// Sent once when a file is open (fileDone 0, right after the new-file
// notification) and after every block written (bytesRead then holds that
// block's count). Work that would show the user nothing new is left out:
// most blocks leave the file's percentage where the block before left it,
// and the first notification finds "0 %" already written.
static void OnProgress(HWND dialog)
{
    int32_t p = Percent(Globals.fileDone, Globals.fileSize);
    if (Globals.fileDone == 0) {
        DrawProgressBar(dialog, IDC_FILEBAR, 0);
    } else if (p != Percent(Globals.fileDone - static_cast<int32_t>(Globals.bytesRead),
                            Globals.fileSize)) {
        DrawProgressBar(dialog, IDC_FILEBAR, static_cast<WORD>(p));
        ShowPercent(dialog, IDC_FILEPCT, p);
    }
    if (p == 100) {
        int32_t q = Percent(Globals.totalDone, Globals.totalSize);
        DrawProgressBar(dialog, IDC_TOTALBAR, static_cast<WORD>(q));
        ShowPercent(dialog, IDC_TOTALPCT, q);
    }
}

static INT_PTR OnCommand(HWND dialog, WORD id)
{
    switch (id) {
    case IDC_FILE:
        OnNewFile(dialog);
        return TRUE;
    case IDC_FILEPCT:
        OnProgress(dialog);
        return TRUE;
    case IDC_STOP:
        Globals.cancelled = 1;
        return TRUE;
    default:
        // IDCANCEL too: Esc and the close box do nothing.
        return FALSE;
    }
}

INT_PTR CALLBACK CopyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(GetParent(dialog), dialog);
        SetWindowTextA(dialog, Globals.szTitle);
        SetDlgItemTextA(dialog, IDC_TOTALPCT, "0 %");
        return TRUE;
    case WM_COMMAND:
        return OnCommand(dialog, LOWORD(wParam));
    default:
        return FALSE;
    }
}

// Paints the bar straight into the control: blue up to the percentage, one
// black column, up to three grey ones, white for the rest. Not repeated on
// WM_PAINT; the next notification paints it again.
void DrawProgressBar(HWND dialog, int id, WORD percent)
{
    HWND control = GetDlgItem(dialog, static_cast<WORD>(id));
    RECT rc;
    if (!control || !GetClientRect(control, &rc))
        return;
    int32_t width = rc.right;
    int32_t height = rc.bottom;
    if (width <= 0 || height <= 0)
        return;
    // Past 100 % the bar is full, never wider than its control.
    int32_t w = static_cast<int32_t>(static_cast<int64_t>(percent) * width / 100);
    if (w > width)
        w = width;

    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, Globals.hbrBar);
    if (w > 0)
        PatBlt(dc, 0, 0, w, height, PATCOPY);
    if (w < width)
        PatBlt(dc, w, 0, 1, height, BLACKNESS);
    SelectObject(dc, Globals.hbrGap);
    if (w + 1 < width)
        PatBlt(dc, w + 1, 0, w + 4 < width ? 3 : width - w - 1, height, PATCOPY);
    if (w + 4 < width)
        PatBlt(dc, w + 4, 0, width - w - 4, height, WHITENESS);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
}
