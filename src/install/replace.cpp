// A file that replaces another takes its name only once it is whole: at
// once when the old one is free, else at the next restart; and the box
// that asks for that restart.
#include "state.h"
#include "resource.h"
#include "text.h"
#include "message.h"
#include "pathrule.h"
#include "install.h"
#include "log.h"
#include <restartmanager.h>

// Another program holds the old file: it cannot go while that one runs.
static bool HeldElsewhere(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// NT renames over the old file in one step. Windows 95 has no such call:
// the old file goes first, so only the moment between the two leaves the
// name empty, and the new file is still there under its own.
static bool ReplaceNow(const char *target, const char *replacement)
{
    if (PlatformId() == VER_PLATFORM_WIN32_NT)
        return MoveFileExA(replacement, target,
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!DeleteFileA(target) && GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;
    return MoveFileA(replacement, target) != FALSE;
}

// Windows 95 reads WININIT.INI's [rename] before anything can hold a file,
// in real mode: short names, "old=new".
static bool ReplaceAtRestart95(const char *target, const char *replacement)
{
    char oldShort[MAX_PATH], newShort[MAX_PATH], wininit[MAX_PATH];
    DWORD a = GetShortPathNameA(target, oldShort, sizeof oldShort);
    DWORD b = GetShortPathNameA(replacement, newShort, sizeof newShort);
    UINT w = GetWindowsDirectoryA(wininit, sizeof wininit);
    if (a == 0 || a >= sizeof oldShort || b == 0 || b >= sizeof newShort || w == 0 ||
        w >= sizeof wininit)
        return false;
    int32_t n = static_cast<int32_t>(w);
    if (wininit[n - 1] != '\\')
        n = AppendText(wininit, sizeof wininit, n, "\\", 1);
    if (AppendText(wininit, sizeof wininit, n, "WININIT.INI", 11) != n + 11)
        return false;
    return WritePrivateProfileStringA("rename", oldShort, newShort, wininit) != FALSE;
}

static bool ReplaceAtRestart(const char *target, const char *replacement)
{
    if (PlatformId() == VER_PLATFORM_WIN32_NT)
        return MoveFileExA(replacement, target,
                           MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != FALSE;
    return ReplaceAtRestart95(target, replacement);
}

typedef DWORD(WINAPI *RmStartSessionFn)(DWORD *, DWORD, WCHAR *);
typedef DWORD(WINAPI *RmRegisterResourcesFn)(DWORD, UINT, LPCWSTR *, UINT, RM_UNIQUE_PROCESS *,
                                             UINT, LPCWSTR *);
typedef DWORD(WINAPI *RmGetListFn)(DWORD, UINT *, UINT *, RM_PROCESS_INFO *, DWORD *);
typedef DWORD(WINAPI *RmEndSessionFn)(DWORD);

// Vista and later: the programs that hold a file, by the Restart Manager,
// joined with ", " into names; 0 when the system cannot say.
static int32_t HolderNames(const char *target, char *names, int32_t capacity)
{
    names[0] = '\0';
    if (PlatformId() != VER_PLATFORM_WIN32_NT || Globals.osVersion.dwMajorVersion < 6)
        return 0;
    HMODULE dll = SystemLibrary("rstrtmgr.dll");
    if (!dll)
        return 0;
    auto start = reinterpret_cast<RmStartSessionFn>(GetProcAddress(dll, "RmStartSession"));
    auto add = reinterpret_cast<RmRegisterResourcesFn>(GetProcAddress(dll, "RmRegisterResources"));
    auto list = reinterpret_cast<RmGetListFn>(GetProcAddress(dll, "RmGetList"));
    auto end = reinterpret_cast<RmEndSessionFn>(GetProcAddress(dll, "RmEndSession"));
    WCHAR wide[MAX_PATH], key[CCH_RM_SESSION_KEY + 1] = {};
    DWORD session;
    int32_t length = 0;
    if (start && add && list && end &&
        MultiByteToWideChar(CP_ACP, 0, target, -1, wide, MAX_PATH) > 0 &&
        start(&session, 0, key) == ERROR_SUCCESS) {
        LPCWSTR files[1] = { wide };
        RM_PROCESS_INFO found[4];
        UINT needed = 0, count = 4;
        DWORD reasons = 0;
        if (add(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
            DWORD result = list(session, &needed, &count, found, &reasons);
            if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
                count = 0;
            for (UINT i = 0; i < count && i < 4; i++) {
                char name[CCH_RM_MAX_APP_NAME + 1];
                if (WideCharToMultiByte(CP_ACP, 0, found[i].strAppName, -1, name, sizeof name,
                                        nullptr, nullptr) <= 1)
                    continue;
                if (length > 0)
                    length = AppendText(names, capacity, length, ", ", 2);
                length = AppendText(names, capacity, length, name, TextLength(name));
            }
        }
        end(session);
    }
    FreeLibrary(dll);
    return length;
}

// One line of the restart box: the file, and who holds it where known.
static void NoteRestart(const char *target, const char *holders)
{
    char *list = Globals.szRestartFiles;
    const int32_t size = sizeof Globals.szRestartFiles;
    char line[MAX_PATH + 300];
    int32_t n = CopyText(line, sizeof line, target, TextLength(target));
    if (holders[0] != '\0') {
        char format[64] = "", held[300];
        LoadStringA(Globals.hInstance, IDS_HELDBY, format, sizeof format);
        FormatText(held, sizeof held, format, holders);
        n = AppendText(line, sizeof line, n, held, TextLength(held));
    }
    // The box names what fits; the log names every file.
    int32_t at = TextLength(list);
    int32_t needed = (at > 0 ? 1 : 0) + n;
    if (at + needed < size) {
        if (at > 0)
            at = AppendText(list, size, at, "\n", 1);
        AppendText(list, size, at, line, n);
    }
    Globals.restartCount++;
}

bool ReplaceTarget()
{
    const char *target = Globals.szTarget;
    char *replacement = Globals.szReplacement;
    bool done = true;
    if (ReplaceNow(target, replacement)) {
        LogLine(IDS_LOG_REPLACED, target, static_cast<long>(Globals.fileDone));
    } else if (!HeldElsewhere(GetLastError())) {
        done = false;
    } else if (ReplaceAtRestart(target, replacement)) {
        // The new file waits beside the old one; it counts as installed.
        char holders[256];
        LogLine(IDS_LOG_DEFERRED, target, static_cast<long>(Globals.fileDone), replacement);
        if (HolderNames(target, holders, sizeof holders) > 0)
            LogLine(IDS_LOG_HELDBY, target, holders);
        NoteRestart(target, holders);
    } else {
        LogLine(IDS_LOG_NODEFER, target, static_cast<long>(GetLastError()));
        done = false;
    }
    // The new file goes unless it is all there is (the old one gone on
    // Windows 95 and the rename refused): a later run removes it then.
    if (!done && GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES)
        DeleteFileA(replacement);
    replacement[0] = '\0';
    return done;
}

void AbandonReplacement()
{
    // Made by this run with the right to delete it through its handle where
    // the system has that: no name is followed again.
    bool gone = CanSetByHandle() && DisposeOf(Globals.hDest);
    CloseHandle(Globals.hSource);
    CloseHandle(Globals.hDest);
    Globals.hSource = INVALID_HANDLE_VALUE;
    Globals.hDest = INVALID_HANDLE_VALUE;
    if (!gone)
        DeleteFileA(Globals.szReplacement);
    Globals.szReplacement[0] = '\0';
}

void ShowRestartBox()
{
    if (Globals.restartCount == 0)
        return;
    char format[256] = "";
    LoadStringA(Globals.hInstance, IDS_RESTART, format, sizeof format);
    char text[sizeof format + sizeof Globals.szApplication + sizeof Globals.szRestartFiles];
    FormatText(text, sizeof text, format, Globals.szApplication, Globals.szRestartFiles);
    ShowText(Globals.szTitle, Globals.hwndMain, text, MB_ICONWARNING);
}
