// The command line taken into the state, the log opened with its first
// line, and the usage shown when the command line is wrong.
#include "state.h"
#include "resource.h"
#include "text.h"
#include "message.h"
#include "log.h"
#include "app.h"
#include "switches.h"
#include "version.h"

bool TakeCommandLine(const char *args)
{
    return ReadSwitches(args, &Shared.quiet, Globals.szGivenDest, sizeof Globals.szGivenDest,
                        Globals.szLogPath, sizeof Globals.szLogPath) == 0;
}

// The installer's full path; returns where its file name starts.
static int32_t ModuleName(char *path, int32_t size)
{
    DWORD length = GetModuleFileNameA(Globals.hInstance, path, static_cast<DWORD>(size));
    if (length == 0 || length >= static_cast<DWORD>(size)) {
        path[0] = '\0';
        return 0;
    }
    int32_t drive, dir, ext;
    SplitPath(path, &drive, &dir, &ext);
    return dir;
}

void StartLog(const char *args)
{
    char path[MAX_PATH];
    int32_t nameAt = ModuleName(path, sizeof path);
    OpenRunLog(Globals.szLogPath, path + nameAt, TextLength(path + nameAt));
    static const UINT platforms[] = { IDS_LOG_WIN32S, IDS_LOG_WIN95, IDS_LOG_WINNT };
    DWORD id = PlatformId();
    char platform[32] = "";
    LoadStringA(Globals.hInstance, platforms[id < 3 ? id : 2], platform, sizeof platform);
    LogLine(IDS_LOG_START, path, Globals.szModulePath, platform,
            static_cast<unsigned long>(Globals.osVersion.dwMajorVersion),
            static_cast<unsigned long>(Globals.osVersion.dwMinorVersion), MORVANE_VERSION_TEXT,
            args ? args : "");
}

void ShowUsage()
{
    char path[MAX_PATH];
    int32_t nameAt = ModuleName(path, sizeof path);
    ShowMessageArg(Globals.hInstance, Globals.szClassName, nullptr, IDS_SWITCHES, path + nameAt,
                   MB_ICONINFORMATION);
}
