// A reinstallation: the folder and version the product is registered with,
// and the two questions that keep one whole copy (no second folder, no
// older version) unless the user says otherwise.
#include "state.h"
#include "resource.h"
#include "text.h"
#include "message.h"
#include "pathrule.h"
#include "reinstall.h"
#include "install.h"
#include "shell.h"
#include "log.h"
#include "version.h"

// Win32s registers nothing: the fields stay empty there.
void ReadRegistration()
{
    Globals.szRegisteredDir[0] = '\0';
    Globals.szRegisteredVersion[0] = '\0';
    if (PlatformId() == VER_PLATFORM_WIN32s)
        return;
    char location[MAX_PATH] = "", uninstall[MAX_PATH + 32] = "", folder[MAX_PATH];
    ReadRegistryValue(HKEY_LOCAL_MACHINE, szUninstallKey, "InstallLocation", REG_SZ, location,
                      sizeof location);
    ReadRegistryValue(HKEY_LOCAL_MACHINE, szUninstallKey, "UninstallString", REG_SZ, uninstall,
                      sizeof uninstall);
    ReadRegistryValue(HKEY_LOCAL_MACHINE, szUninstallKey, "DisplayVersion", REG_SZ,
                      Globals.szRegisteredVersion, sizeof Globals.szRegisteredVersion);
    // The values are anyone's with the rights to write them: a folder is
    // taken only as a whole full path, and only as the proposal.
    RegisteredFolder(location, uninstall, folder, sizeof Globals.szRegisteredDir);
    if (folder[0] == '\0' && Globals.szRegisteredVersion[0] == '\0')
        return;
    DWORD attributes = folder[0] != '\0' ? GetFileAttributesA(folder) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CopyText(Globals.szRegisteredDir, sizeof Globals.szRegisteredDir, folder,
                 TextLength(folder));
        LogLine(IDS_LOG_FOUND, folder, Globals.szRegisteredVersion);
    } else {
        LogLine(IDS_LOG_FOUNDGONE, folder, Globals.szRegisteredVersion);
    }
}

// Both as the system resolves them, a trailing "\" aside.
bool IsRegisteredFolder(const char *dir)
{
    if (Globals.szRegisteredDir[0] == '\0')
        return true;
    char a[MAX_PATH], b[MAX_PATH];
    char *name;
    DWORD an = GetFullPathNameA(dir, sizeof a, a, &name);
    DWORD bn = GetFullPathNameA(Globals.szRegisteredDir, sizeof b, b, &name);
    if (an == 0 || an >= sizeof a || bn == 0 || bn >= sizeof b)
        return false;
    if (an > 3 && a[an - 1] == '\\')
        a[an - 1] = '\0';
    if (bn > 3 && b[bn - 1] == '\\')
        b[bn - 1] = '\0';
    return SamePlace(a, b);
}

// A Oui/Non question with "Non" first in line: under /S, "Non" is taken.
static bool Ask(HWND owner, const char *text)
{
    return ShowText(Globals.szClassName, owner, text,
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// Asked only where the registered folder is still there: an entry whose
// folder is gone holds no version to lose.
bool AcceptOlderVersion(HWND owner)
{
    if (Globals.szRegisteredDir[0] == '\0' ||
        CompareVersions(Globals.szRegisteredVersion, MORVANE_VERSION_TEXT) != 1)
        return true;
    char format[256] = "";
    LoadStringA(Globals.hInstance, IDS_OLDERVERSION, format, sizeof format);
    char text[sizeof format + 2 * sizeof Globals.szRegisteredVersion + sizeof Globals.szApplication];
    FormatText(text, sizeof text, format, Globals.szRegisteredVersion, Globals.szApplication,
               MORVANE_VERSION_TEXT);
    return Ask(owner, text);
}

bool AcceptSecondCopy(HWND owner)
{
    if (IsRegisteredFolder(Globals.szDestDir))
        return true;
    char format[256] = "";
    LoadStringA(Globals.hInstance, IDS_SECONDCOPY, format, sizeof format);
    char text[sizeof format + sizeof Globals.szApplication + 2 * sizeof Globals.szRegisteredDir +
              sizeof Globals.szDestDir];
    FormatText(text, sizeof text, format, Globals.szApplication, Globals.szRegisteredDir,
               Globals.szDestDir, Globals.szRegisteredDir);
    return Ask(owner, text);
}
