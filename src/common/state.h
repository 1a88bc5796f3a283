// The installer-wide state record and the private step messages.
#ifndef COMMON_STATE_H
#define COMMON_STATE_H

#include <windows.h>
#include <cstdint>
#include "buffers.h"
#include "shared.h"

// Install steps, posted by the main window to itself (wParam and lParam 0).
enum : UINT {
    UM_START     = WM_USER,
    UM_NEXTFILE  = WM_USER + 1,
    UM_COPYBLOCK = WM_USER + 2,
    UM_ENDCOPY   = WM_USER + 3,
    UM_SHORTCUTS = WM_USER + 4,
    UM_NEXTITEM  = WM_USER + 5,
    UM_REGISTER  = WM_USER + 6,
    UM_REPORT    = WM_USER + 7,
};

enum { COPY_BLOCK = 8192, COPY_BULK = 1024 * 1024 };

// Everything that outlives one message lives here. Zero-filled at start;
// text fields hold at most sizeof - 1 characters of the ANSI code page.
struct InstallState {
    // System, windows and drawing
    OSVERSIONINFOA osVersion;        // only dwPlatformId is used: 0 = Win32s
    HINSTANCE hInstance;
    HWND hwndMain;
    HWND hwndCopy;                   // COPY dialog while files are copied
    HBITMAP hbmBackground;
    int32_t clientWidth, clientHeight;
    HBRUSH hbrBar, hbrGap;           // progress bar blue and light grey

    // Strings from the string table
    char szClassName[NAME_BUFFER];
    char szDirPrompt[TEXT_BUFFER];
    char szSizeFormat[TEXT_BUFFER];
    char szProgman[NAME_BUFFER];
    char szFilesSection[NAME_BUFFER];
    char szGroupSection[NAME_BUFFER];
    char szInstallSection[NAME_BUFFER];
    char szApplicationKey[NAME_BUFFER];
    char szBitmapKey[NAME_BUFFER];
    char szTitleKey[NAME_BUFFER];
    char szDirectoryKey[NAME_BUFFER];
    char szGroupKey[NAME_BUFFER];

    // Settings of the [Install] section
    char szBitmapFile[TEXT_BUFFER];
    char szApplication[TEXT_BUFFER];
    char szTitle[TEXT_BUFFER];
    char szDestDir[TEXT_BUFFER];
    char szGroupFile[TEXT_BUFFER];

    // Paths
    char szModulePath[PATH_BUFFER];          // installer, then script, then source paths
    int32_t driveLength, dirLength, extOffset;
    char szBitmapPath[TEXT_BUFFER];
    char szTarget[PATH_BUFFER];
    char szStartFolder[TEXT_BUFFER];

    // Script cursor
    HGLOBAL hScript;
    char *pScript;
    int32_t scriptPos;
    int32_t lineLength;              // 0 right after a section was found
    int32_t keyLength;
    char *pValue;                    // null when the line has no value
    int32_t valueLength;
    char szKey[TEXT_BUFFER];
    char szValue[TEXT_BUFFER];

    // Copying
    HANDLE hSource;
    HANDLE hDest;
    DWORD bytesRead;
    char copyBuffer[COPY_BLOCK];     // also the dialogs' scratch for texts
    int32_t fileSize, fileDone;
    int32_t totalSize, totalDone;
    int32_t errorCount;
    int32_t cancelled;
    // The last target directory CreatePathDirs made whole for a file that
    // could then be created; empty when none (see OpenDestTarget).
    char szMadeDir[PATH_BUFFER];
    // The last target folder found free of links below the folder installed
    // into; that folder (the destination or the Windows directory) and its
    // final path where the system names one (see target.cpp).
    char szCheckedDir[PATH_BUFFER];
    char szBaseDir[PATH_BUFFER];
    char szBaseFinal[PATH_BUFFER];

    // COPY dialog controls, looked up once per dialog, and the percentage
    // each text reads (-1: none), so that the same text is not set again.
    HWND hwndFileText, hwndFilePct, hwndTotalPct, hwndFileBar, hwndTotalBar;
    int32_t filePctShown, totalPctShown;

    // Program Manager conversation
    int32_t awaitingInitAck;
    HWND hwndProgman;
    HGLOBAL hDdeCommands;
    char *pDdeCommands;

    // Unattended run (/S), the log, the exit code
    // (/S itself, the log: Shared, shared.h)
    char szGivenDest[PATH_BUFFER];           // /D=, empty when not given
    char szLogPath[PATH_BUFFER];             // /LOG=, empty when not given
    int32_t destSize;                // pre-scan total of the files under the destination
    int32_t exitCode;
    // The unattended copy's block of COPY_BULK bytes, locked for the whole
    // copy (no dialog waits between blocks); null: 8 KB blocks as usual.
    HGLOBAL hBulk;
    char *pBulk;
    // The next step of a run without a window (0: none, the run ends).
    UINT nextStep;
    // The pre-scan took the sources' lengths from their names alone.
    int32_t scannedByName;

    // Reinstallation: the product's registered folder when it exists (else
    // empty) and its registered version, read before the DIRECTORY dialog.
    char szRegisteredDir[260];
    char szRegisteredVersion[64];
    // The file being copied replaces one: it is written under szReplacement
    // (empty for a new file) and takes szTarget's name once whole.
    char szReplacement[260];
    // Files whose replacement waits for the restart, one line each, for the
    // box after the closing message; how many there are.
    char szRestartFiles[2048];
    int32_t restartCount;
};

extern InstallState Globals;

// Posts the next install step to the main window; steps carry no parameters.
// Without a window the step loop takes it from nextStep: a thread message
// would cost a trip to the system's message queue for every file and block.
inline void PostStep(HWND hwnd, UINT step)
{
    if (hwnd)
        PostMessageA(hwnd, step, 0, 0);
    else
        Globals.nextStep = step;
}

// dwPlatformId of the running system: 0 means Win32s.
inline DWORD PlatformId() { return Globals.osVersion.dwPlatformId; }

#endif
