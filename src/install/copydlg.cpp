// The COPY dialog: current file, file and overall bars, "Annuler".
#include "state.h"
#include "resource.h"
#include "install.h"

// Percentages shown never go past this: its text fits the eight bytes of a
// percentage buffer with room to spare, and past 100 a bar is full anyway.
enum { PERCENT_LIMIT = 999 };

// a * b / c truncated, for a, b >= 0, c > 0 and a result that fits: the
// system's MulDiv rounds, and a 64-bit division would bring the runtime's
// division routines.
static int32_t MulDivDown(int32_t a, int32_t b, int32_t c)
{
    int32_t p = MulDiv(a, b, c);
    if (static_cast<int64_t>(p) * c > static_cast<int64_t>(a) * b)
        p--;
    return p;
}

// done * 100 / size, truncated, without overflow for counts beyond 21 MB;
// 0 when size is 0 (or not a length at all).
static int32_t Percent(int32_t done, int32_t size)
{
    if (size <= 0 || done <= 0)
        return 0;
    if (done / size >= (PERCENT_LIMIT + 1) / 100)
        return PERCENT_LIMIT;
    int32_t p = MulDivDown(done, 100, size);
    return p > PERCENT_LIMIT ? PERCENT_LIMIT : p;
}

static void DrawBar(HWND control, int32_t percent);

// Sets a percentage text, unless the control already reads it.
static void ShowPercent(HWND control, int32_t *shown, int32_t percent)
{
    if (percent == *shown)
        return;
    char text[8];
    wsprintfA(text, "%ld %%", static_cast<long>(percent));
    SetWindowTextA(control, text);
    *shown = percent;
}

// The controls that notifications change are looked up once per dialog.
// The file percentage starts empty, no percentage at all.
static void OnInitDialog(HWND dialog)
{
    Globals.hwndFileText = GetDlgItem(dialog, IDC_FILE);
    Globals.hwndFilePct = GetDlgItem(dialog, IDC_FILEPCT);
    Globals.hwndTotalPct = GetDlgItem(dialog, IDC_TOTALPCT);
    Globals.hwndFileBar = GetDlgItem(dialog, IDC_FILEBAR);
    Globals.hwndTotalBar = GetDlgItem(dialog, IDC_TOTALBAR);
    Globals.filePctShown = -1;
    Globals.totalPctShown = -1;
    CenterWindow(GetParent(dialog), dialog);
    SetWindowTextA(dialog, Globals.szTitle);
    ShowPercent(Globals.hwndTotalPct, &Globals.totalPctShown, 0);
}

static void OnNewFile()
{
    wsprintfA(Globals.copyBuffer, "%s : %s", Globals.szValue, Globals.szKey);
    SetWindowTextA(Globals.hwndFileText, Globals.copyBuffer);
    ShowPercent(Globals.hwndFilePct, &Globals.filePctShown, 0);
}

// Sent once when a file is open (fileDone 0, right after the new-file
// notification) and after every block written (bytesRead then holds that
// block's count). Most blocks leave the file's percentage where the block
// before left it: nothing is drawn then, and the first notification finds
// "0 %" already written. A bar is drawn whenever it may have moved, even to
// the same columns: one that its control has painted over since is blank,
// and finding that out costs more than the drawing.
static void OnProgress()
{
    int32_t p = Percent(Globals.fileDone, Globals.fileSize);
    if (Globals.fileDone == 0) {
        DrawBar(Globals.hwndFileBar, 0);
    } else if (p != Percent(Globals.fileDone - static_cast<int32_t>(Globals.bytesRead),
                            Globals.fileSize)) {
        DrawBar(Globals.hwndFileBar, p);
        ShowPercent(Globals.hwndFilePct, &Globals.filePctShown, p);
    }
    if (p == 100) {
        int32_t q = Percent(Globals.totalDone, Globals.totalSize);
        DrawBar(Globals.hwndTotalBar, q);
        ShowPercent(Globals.hwndTotalPct, &Globals.totalPctShown, q);
    }
}

static INT_PTR OnCommand(WORD id)
{
    switch (id) {
    case IDC_FILE:
        OnNewFile();
        return TRUE;
    case IDC_FILEPCT:
        OnProgress();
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
        OnInitDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam));
    default:
        return FALSE;
    }
}

// Paints the bar straight into the control: blue up to the percentage, one
// black column, up to three grey ones, white for the rest. Not repeated on
// WM_PAINT; the next notification paints it again.
static void DrawBar(HWND control, int32_t percent)
{
    RECT rc;
    if (!control || !GetClientRect(control, &rc))
        return;
    int32_t width = rc.right;
    int32_t height = rc.bottom;
    if (width <= 0 || height <= 0)
        return;
    // Past 100 % the bar is full, never wider than its control.
    int32_t w = percent >= 100 ? width : MulDivDown(percent, width, 100);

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

void DrawProgressBar(HWND dialog, int id, WORD percent)
{
    DrawBar(GetDlgItem(dialog, static_cast<WORD>(id)), percent);
}
