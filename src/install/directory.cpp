// The DIRECTORY dialog: where the product goes, and CenterWindow.
#include "state.h"
#include "resource.h"
#include "text.h"
#include "install.h"
#include "shell.h"
#include "sizes.h"

void CenterWindow(HWND parent, HWND dialog)
{
    RECT p, d;
    GetWindowRect(parent, &p);
    GetWindowRect(dialog, &d);
    int w = d.right - d.left;
    int h = d.bottom - d.top;
    int x = p.left + (p.right - p.left - w) / 2;
    int y = p.top + (p.bottom - p.top - h) / 2;
    if (x <= 0)
        x = 0;
    if (GetSystemMetrics(SM_CXSCREEN) < x + w)
        x = GetSystemMetrics(SM_CXSCREEN) - w;
    if (y <= 0)
        y = 0;
    if (GetSystemMetrics(SM_CYSCREEN) < y + h)
        y = GetSystemMetrics(SM_CYSCREEN) - h;
    MoveWindow(dialog, x, y, w, h, TRUE);
}

// The current directory, or an empty text when it cannot be read whole:
// a cut or stale directory must never become part of the destination.
static int32_t CurrentDirectory(char *buffer, DWORD size)
{
    DWORD length = GetCurrentDirectoryA(size, buffer);
    if (length == 0 || length >= size) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int32_t>(length);
}

// Length of the root ("X:" or "\\server\share") that a path beginning with
// "\" takes from the current directory; 0 when it has none.
static int32_t RootLength(const char *dir)
{
    if (dir[0] != '\0' && dir[1] == ':')
        return 2;
    if (dir[0] == '\\' && dir[1] == '\\') {
        int32_t i = 2, parts = 0;
        while (dir[i] != '\0') {
            if (dir[i] == '\\' && ++parts == 2)
                break;
            i++;
        }
        return i;
    }
    return 0;
}

// Turns the typed text into the full destination path in szDestDir.
void MakeDestination(const char *typed)
{
    char *dest = Globals.szDestDir;
    const int32_t size = sizeof Globals.szDestDir;
    char current[MAX_PATH];
    int32_t typedLength = TextLength(typed);
    int32_t n;
    if (typedLength >= 2 && typed[1] == ':') {
        n = CopyText(dest, size, typed, 2);
        if (typed[2] != '\\')
            n = AppendText(dest, size, n, "\\", 1);
        AppendText(dest, size, n, typed + 2, typedLength - 2);
    } else if (typed[0] == '\\') {
        CurrentDirectory(current, sizeof current);
        n = CopyText(dest, size, current, RootLength(current));
        if (n == 2 && dest[0] >= 'a' && dest[0] <= 'z')
            dest[0] = static_cast<char>(dest[0] - 'a' + 'A');
        AppendText(dest, size, n, typed, typedLength);
    } else {
        CurrentDirectory(current, sizeof current);
        JoinPath(dest, size, current, typed);
    }
}

static BOOL OnInitDirectory(HWND dialog)
{
    CenterWindow(GetParent(dialog), dialog);
    SetWindowTextA(dialog, Globals.szTitle);
    SendDlgItemMessageA(dialog, IDC_DIRECTORY, EM_LIMITTEXT, 260, 0);
    wsprintfA(Globals.copyBuffer, Globals.szDirPrompt, Globals.szApplication);
    SetDlgItemTextA(dialog, IDC_PROMPT, Globals.copyBuffer);
    if (PlatformId() != VER_PLATFORM_WIN32s &&
        ReadRegistryValue(HKEY_LOCAL_MACHINE, szCurrentVersionKey, "ProgramFilesDir", REG_SZ,
                          Globals.szDestDir, sizeof Globals.szDestDir) == 0) {
        int32_t n = AppendText(Globals.szDestDir, sizeof Globals.szDestDir,
                               TextLength(Globals.szDestDir), "\\", 1);
        AppendText(Globals.szDestDir, sizeof Globals.szDestDir, n, Globals.szApplication,
                   TextLength(Globals.szApplication));
    }
    SetDlgItemTextA(dialog, IDC_DIRECTORY, Globals.szDestDir);
    wsprintfA(Globals.copyBuffer, Globals.szSizeFormat,
              static_cast<long>(TotalInKo(Globals.totalSize)));
    SetDlgItemTextA(dialog, IDC_SIZE, Globals.copyBuffer);
    return TRUE;
}

static BOOL OnDirectoryCommand(HWND dialog, WORD id)
{
    switch (id) {
    case IDCANCEL:
    case IDC_CANCEL:
        EndDialog(dialog, IDC_CANCEL);
        return TRUE;
    case IDC_INSTALL: {
        char typed[260];
        GetDlgItemTextA(dialog, IDC_DIRECTORY, typed, sizeof typed);
        MakeDestination(typed);
        EndDialog(dialog, IDC_INSTALL);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK DirectoryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDirectory(dialog);
    case WM_COMMAND:
        return OnDirectoryCommand(dialog, LOWORD(wParam));
    default:
        return FALSE;
    }
}
