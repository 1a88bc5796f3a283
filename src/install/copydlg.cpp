// The COPY dialog: current file, file and overall bars, "Annuler".
#include "state.h"
#include "resource.h"
#include "install.h"

INT_PTR CALLBACK CopyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(GetParent(dialog), dialog);
        SetWindowTextA(dialog, Globals.szTitle);
        SetDlgItemTextA(dialog, IDC_TOTALPCT, "0 %");
        return TRUE;
    default:
        return FALSE;
    }
}

void DrawProgressBar(HWND dialog, int id, WORD percent)
{
}
