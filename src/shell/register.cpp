// The product's registration by the installer: its App Paths entry and
// its Uninstall entry, each value logged.
#include "state.h"
#include "text.h"
#include "shell.h"
#include "log.h"
#include "version.h"

// Writes one value of the product's and logs it, shown as text.
static void WriteProductValue(const char *path, const char *name, DWORD type,
                              const void *data, DWORD size, const char *shown)
{
    int32_t result = WriteRegistryValue(HKEY_LOCAL_MACHINE, path, name, type, data, size);
    const char *logged = name ? name : "@";
    if (result == 0)
        LogLine(IDS_LOG_REG, path, logged, shown);
    else
        LogLine(IDS_LOG_NOREG, path, logged, static_cast<long>(result));
}

// A text value with its terminating zero.
static void WriteProductText(const char *name, const char *text)
{
    WriteProductValue(szUninstallKey, name, REG_SZ, text,
                      static_cast<DWORD>(TextLength(text) + 1), text);
}

static void WriteProductNumber(const char *name, DWORD number)
{
    char shown[16];
    wsprintfA(shown, "%lu", static_cast<unsigned long>(number));
    WriteProductValue(szUninstallKey, name, REG_DWORD, &number, sizeof number, shown);
}

// The Windows directory followed by text; empty when it does not fit.
static int32_t InWindowsDirectory(char *buffer, int32_t size, const char *text)
{
    UINT length = GetWindowsDirectoryA(buffer, static_cast<UINT>(size));
    int32_t n = length < static_cast<UINT>(size) ? static_cast<int32_t>(length) : 0;
    buffer[n] = '\0';
    return AppendText(buffer, size, n, text, TextLength(text));
}

// What deployment tools and the system's list of programs read, after the
// two values that the uninstaller itself relies on.
static void RegisterDetails()
{
    char buffer[MAX_PATH + 8];
    WriteProductText("DisplayVersion", MORVANE_VERSION_TEXT);
    WriteProductText("InstallLocation", Globals.szDestDir);
    InWindowsDirectory(buffer, sizeof buffer, "\\Purgel.exe,0");
    WriteProductText("DisplayIcon", buffer);
    WriteProductNumber("EstimatedSize",
                       static_cast<DWORD>((static_cast<int64_t>(Globals.totalDone) + 1023) / 1024));
    int32_t n = InWindowsDirectory(buffer, sizeof buffer, "\\Purgel.exe /S /");
    AppendText(buffer, sizeof buffer, n, Globals.szDestDir, TextLength(Globals.szDestDir));
    WriteProductText("QuietUninstallString", buffer);
    WriteProductNumber("NoModify", 1);
    WriteProductNumber("NoRepair", 1);
    SYSTEMTIME today;
    GetLocalTime(&today);
    wsprintfA(buffer, "%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
    WriteProductText("InstallDate", buffer);
}

// Results are not looked at: a failed registration is not an install error.
void RegisterProduct()
{
    // These three values are written without their terminating zero, as
    // the installer always wrote them (the scenarios check the bytes): the
    // size is the text's length, not the length plus one that
    // WriteProductText gives the later values. Readers add the zero.
    static const char szProgram[] = "\\Morvane.exe";
    static const char szName[] = "Morvane";
    char buffer[PATH_BUFFER];
    int32_t n = CopyText(buffer, sizeof buffer, Globals.szDestDir, TextLength(Globals.szDestDir));
    n = AppendText(buffer, sizeof buffer, n, szProgram, sizeof szProgram - 1);
    WriteProductValue(szAppPathsKey, nullptr, REG_SZ, buffer, n, buffer);

    WriteProductValue(szUninstallKey, "DisplayName", REG_SZ, szName, sizeof szName - 1, szName);

    n = InWindowsDirectory(buffer, sizeof buffer, "\\Purgel.exe /");
    n = AppendText(buffer, sizeof buffer, n, Globals.szDestDir, TextLength(Globals.szDestDir));
    WriteProductValue(szUninstallKey, "UninstallString", REG_SZ, buffer, n, buffer);
    RegisterDetails();
}
