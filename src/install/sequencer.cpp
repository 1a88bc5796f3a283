// The main window's procedure: the install sequence as a chain of private
// step messages, each handler posting the next one.
#include "state.h"
#include "resource.h"
#include "message.h"
#include "script.h"
#include "app.h"
#include "install.h"
#include "shell.h"
#include <dde.h>

static void TakeBulkBuffer()
{
    Globals.hBulk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, COPY_BULK);
    Globals.pBulk = Globals.hBulk ? static_cast<char *>(GlobalLock(Globals.hBulk)) : nullptr;
}

static void ReleaseBulkBuffer()
{
    if (!Globals.hBulk)
        return;
    GlobalUnlock(Globals.hBulk);
    GlobalFree(Globals.hBulk);
    Globals.hBulk = nullptr;
    Globals.pBulk = nullptr;
}

static void OnStart(HWND hwnd)
{
    // Before the destination: "Non" to an older version writes nothing.
    ReadRegistration();
    if (!AcceptOlderVersion(hwnd)) {
        Globals.exitCode = EXIT_NEWER;
        DestroyWindow(hwnd);
        return;
    }
    INT_PTR result = Shared.quiet ? ChooseQuietDestination()
                                   : DialogBoxParamA(Globals.hInstance, "Directory", hwnd,
                                                     DirectoryDlgProc, 0);
    if (result == IDC_CANCEL) {
        DestroyWindow(hwnd);
        return;
    }
    // A dialog that could not be shown confirmed nothing: copy nothing and
    // tell the user the installation did not run through.
    if (result == -1) {
        Globals.errorCount++;
        PostStep(hwnd, UM_REPORT);
        return;
    }
    if (FindSection(Globals.szClassName, hwnd, Globals.szFilesSection, 1, Globals.pScript,
                    &Globals.scriptPos) != 0) {
        PostStep(hwnd, UM_REPORT);
        Globals.errorCount++;
        return;
    }
    // Unattended, no COPY dialog (nothing may become visible) and larger
    // blocks, when the memory is there.
    if (Shared.quiet)
        TakeBulkBuffer();
    else
        Globals.hwndCopy = CreateDialogParamA(Globals.hInstance, "Copy", hwnd, CopyDlgProc, 0);
    Globals.cancelled = 0;
    Globals.totalDone = 0;
    Globals.lineLength = 0;
    Globals.szMadeDir[0] = '\0';
    Globals.szRestartFiles[0] = '\0';
    Globals.restartCount = 0;
    PostStep(hwnd, UM_NEXTFILE);
}

static void OnEndCopy(HWND hwnd)
{
    DestroyWindow(Globals.hwndCopy);
    Globals.hwndCopy = nullptr;
    ReleaseBulkBuffer();
    PostStep(hwnd, Globals.cancelled ? UM_REPORT : UM_SHORTCUTS);
}

static void OnShortcuts(HWND hwnd)
{
    if (FindSection(Globals.szClassName, hwnd, Globals.szGroupSection, 0, Globals.pScript,
                    &Globals.scriptPos) != 0) {
        PostStep(hwnd, UM_REGISTER);
        return;
    }
    // The capture is held for the whole step; each of its ends releases it.
    SetCapture(hwnd);
    if (PlatformId() == VER_PLATFORM_WIN32s)
        StartProgmanGroup(hwnd);
    else
        MakeStartMenuLinks(hwnd);
}

LRESULT OnRegister(HWND hwnd)
{
    if (PlatformId() != VER_PLATFORM_WIN32s)
        RegisterProduct();
    return OnReport(hwnd);
}

LRESULT OnReport(HWND hwnd)
{
    UINT text;
    Globals.exitCode = EXIT_INSTALLED;
    if (Globals.cancelled) {
        text = IDS_CANCELLED;
        Globals.exitCode = EXIT_ABANDONED;
    } else if (Globals.errorCount != 0) {
        text = IDS_FAILED;
        Globals.exitCode = EXIT_FAILURES;
    } else if (PlatformId() != VER_PLATFORM_WIN32s) {
        text = IDS_DONE_WIN95;
    } else {
        text = IDS_DONE_WIN32S;
    }
    ShowMessageArg(Globals.hInstance, Globals.szTitle, Globals.hwndMain, text,
                   Globals.szApplication, MB_ICONINFORMATION);
    // Replacements wait for a restart even after "Annuler" or a failure.
    ShowRestartBox();
    if (Globals.exitCode == EXIT_INSTALLED && Globals.restartCount != 0)
        Globals.exitCode = EXIT_RESTART;
    return OnDestroy(hwnd);
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(hwnd, message, wParam, lParam);
    case WM_SIZE:
        return OnSize(hwnd, message, wParam, lParam);
    case WM_PAINT:
        return OnPaint(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND:
        return OnEraseBackground(hwnd, message, wParam, lParam);
    case WM_DESTROY:
        return OnDestroy(hwnd);
    case UM_START:
        OnStart(hwnd);
        return 0;
    case UM_NEXTFILE:
        OnNextFile(hwnd);
        return 0;
    case UM_COPYBLOCK:
        OnCopyBlock(hwnd);
        return 0;
    case UM_ENDCOPY:
        OnEndCopy(hwnd);
        return 0;
    case UM_SHORTCUTS:
        OnShortcuts(hwnd);
        return 0;
    case UM_NEXTITEM:
        OnNextItem(hwnd);
        return 0;
    case WM_DDE_ACK:
        return OnDdeAck(hwnd, wParam, lParam);
    case WM_DDE_TERMINATE:
        return OnDdeTerminate(hwnd, wParam, lParam);
    case UM_REGISTER:
        return OnRegister(hwnd);
    case UM_REPORT:
        return OnReport(hwnd);
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
