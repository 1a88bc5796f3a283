// The DIRECTORY dialog: where the product goes, and CenterWindow.
#include "state.h"
#include "resource.h"
#include "text.h"
#include "pathname.h"
#include "install.h"
#include "shell.h"
#include "sizes.h"
#include "message.h"
#include "log.h"
#include "pathname.h"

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
// "\" takes from the current directory: the full root without its "\".
static int32_t DriveOrShare(const char *dir)
{
    int32_t root = RootLength(dir);
    return root > 0 && dir[root - 1] == '\\' ? root - 1 : root;
}

// Appends count characters; false once anything had to be cut.
static bool Put(char *buffer, int32_t size, int32_t *n, const char *text, int32_t count)
{
    int32_t before = *n;
    *n = AppendText(buffer, size, before, text, count);
    return *n == before + count;
}

// Turns the typed text into the full destination path, built in szTarget
// (free while no file is copied). Only a path that fits whole becomes
// szDestDir: a cut one would name a folder the user never named.
bool MakeDestination(const char *typed)
{
    char *full = Globals.szTarget;
    const int32_t size = sizeof Globals.szTarget;
    char current[MAX_PATH];
    int32_t typedLength = TextLength(typed);
    int32_t n = 0;
    full[0] = '\0';
    bool whole;
    if (typedLength >= 2 && typed[1] == ':') {
        whole = Put(full, size, &n, typed, 2);
        if (typed[2] != '\\')
            whole = Put(full, size, &n, "\\", 1) && whole;
        whole = Put(full, size, &n, typed + 2, typedLength - 2) && whole;
    } else if (typed[0] == '\\') {
        CurrentDirectory(current, sizeof current);
        whole = Put(full, size, &n, current, DriveOrShare(current));
        if (n == 2 && full[0] >= 'a' && full[0] <= 'z')
            full[0] = static_cast<char>(full[0] - 'a' + 'A');
        whole = Put(full, size, &n, typed, typedLength) && whole;
    } else {
        CurrentDirectory(current, sizeof current);
        whole = JoinPath(full, size, current, typed);
        n = TextLength(full);
    }
    if (!whole || n >= static_cast<int32_t>(sizeof Globals.szDestDir))
        return false;
    CopyText(Globals.szDestDir, sizeof Globals.szDestDir, full, n);
    return true;
}

// The part of the destination that no folder can have, copied into part
// (an empty part names the whole destination); false when there is none.
static bool FindUnplainPart(char *part, int32_t capacity)
{
    const char *dest = Globals.szDestDir;
    int32_t length = TextLength(dest), partLength = 0;
    int32_t at = DestinationFault(dest, length, &partLength);
    if (at < 0)
        return false;
    if (partLength == 0)
        CopyText(part, capacity, dest, length);
    else
        CopyText(part, capacity, dest + at, partLength);
    return true;
}

// What the dialog proposes: the folder the product is registered in when it
// is there, else <Program Files>\<application> on Windows 95/NT, else the
// script's Répertoire; a proposal too long to be taken is still shown
// whole, for the user to shorten.
static void ProposeDestination(char *buffer, int32_t size)
{
    if (Globals.szRegisteredDir[0] != '\0') {
        CopyText(buffer, size, Globals.szRegisteredDir, TextLength(Globals.szRegisteredDir));
        return;
    }
    if (PlatformId() != VER_PLATFORM_WIN32s &&
        ReadRegistryValue(HKEY_LOCAL_MACHINE, szCurrentVersionKey, "ProgramFilesDir", REG_SZ,
                          buffer, static_cast<DWORD>(size)) == 0) {
        int32_t n = AppendText(buffer, size, TextLength(buffer), "\\", 1);
        AppendText(buffer, size, n, Globals.szApplication, TextLength(Globals.szApplication));
        return;
    }
    CopyText(buffer, size, Globals.szDestDir, TextLength(Globals.szDestDir));
}

static BOOL OnInitDirectory(HWND dialog)
{
    CenterWindow(GetParent(dialog), dialog);
    SetWindowTextA(dialog, Globals.szTitle);
    SendDlgItemMessageA(dialog, IDC_DIRECTORY, EM_LIMITTEXT, 260, 0);
    wsprintfA(Globals.copyBuffer, Globals.szDirPrompt, Globals.szApplication);
    SetDlgItemTextA(dialog, IDC_PROMPT, Globals.copyBuffer);
    char proposed[MAX_PATH];
    if (Globals.szGivenDest[0] != '\0')
        CopyText(proposed, sizeof proposed, Globals.szGivenDest, TextLength(Globals.szGivenDest));
    else
        ProposeDestination(proposed, sizeof proposed);
    SetDlgItemTextA(dialog, IDC_DIRECTORY, proposed);
    wsprintfA(Globals.copyBuffer, Globals.szSizeFormat,
              static_cast<long>(TotalInKo(Globals.totalSize)));
    SetDlgItemTextA(dialog, IDC_SIZE, Globals.copyBuffer);
    return TRUE;
}

// "Oui" to go on although the files may not fit; "Non" (the default)
// leaves the dialog open.
static bool AcceptLowSpace(HWND dialog, unsigned long long freeBytes)
{
    char needed[24], left[24], format[256] = "";
    KoText(static_cast<unsigned long long>(Globals.destSize), true, needed, sizeof needed);
    KoText(freeBytes, false, left, sizeof left);
    LoadStringA(Globals.hInstance, IDS_LOWSPACE, format, sizeof format);
    char text[sizeof format + sizeof Globals.szDestDir + sizeof needed + sizeof left];
    FormatText(text, sizeof text, format, Globals.szDestDir, needed, left);
    return ShowText(Globals.szClassName, dialog, text,
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// "&Installer": the typed text must make a whole destination, and the files
// should fit on its volume; otherwise the dialog stays, the text as typed.
static void OnInstall(HWND dialog)
{
    char typed[260];
    GetDlgItemTextA(dialog, IDC_DIRECTORY, typed, sizeof typed);
    if (!MakeDestination(typed)) {
        ShowMessageArg(Globals.hInstance, Globals.szClassName, dialog, IDS_TOOLONG,
                       Globals.szTarget, MB_ICONERROR);
        return;
    }
    char part[MAX_PATH];
    if (FindUnplainPart(part, sizeof part)) {
        ShowMessageArg(Globals.hInstance, Globals.szClassName, dialog, IDS_BADPART, part,
                       MB_ICONERROR);
        return;
    }
    LogLine(IDS_LOG_DEST, Globals.szDestDir);
    if (!AcceptSecondCopy(dialog))
        return;
    unsigned long long freeBytes = 0;
    if (CheckFreeSpace(&freeBytes) == SPACE_SHORT && !AcceptLowSpace(dialog, freeBytes))
        return;
    EndDialog(dialog, IDC_INSTALL);
}

static BOOL OnDirectoryCommand(HWND dialog, WORD id)
{
    switch (id) {
    case IDCANCEL:
    case IDC_CANCEL:
        EndDialog(dialog, IDC_CANCEL);
        return TRUE;
    case IDC_INSTALL:
        OnInstall(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR ChooseQuietDestination()
{
    char proposed[MAX_PATH];
    const char *typed = Globals.szGivenDest;
    if (typed[0] == '\0') {
        ProposeDestination(proposed, sizeof proposed);
        typed = proposed;
    }
    if (!MakeDestination(typed)) {
        LogMessage(IDS_TOOLONG, Globals.szTarget);
        Globals.exitCode = EXIT_NOT_STARTED;
        return IDC_CANCEL;
    }
    char part[MAX_PATH];
    if (FindUnplainPart(part, sizeof part)) {
        LogMessage(IDS_BADPART, part);
        Globals.exitCode = EXIT_NOT_STARTED;
        return IDC_CANCEL;
    }
    LogLine(IDS_LOG_DEST, Globals.szDestDir);
    // Nobody is there to say that a second copy is meant: none is made.
    if (!AcceptSecondCopy(nullptr)) {
        Globals.exitCode = EXIT_NOT_STARTED;
        return IDC_CANCEL;
    }
    unsigned long long freeBytes = 0;
    if (CheckFreeSpace(&freeBytes) == SPACE_SHORT) {
        LogLine(IDS_LOG_SHORT, Globals.szDestDir);
        Globals.exitCode = EXIT_NO_SPACE;
        return IDC_CANCEL;
    }
    return IDC_INSTALL;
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
