// Start-up's size pre-scan: the total that the DIRECTORY dialog states and
// the free-space check compares, with a box for each file that is missing.
#include "state.h"
#include "resource.h"
#include "message.h"
#include "script.h"
#include "install.h"
#include "sizes.h"

typedef BOOL(WINAPI *AttributesFunction)(LPCSTR, GET_FILEEX_INFO_LEVELS, void *);

// Unattended, where the system has the call (NT 4, Windows 98 and later),
// a source's length comes from its attributes: opening every file twice
// costs more than the copy under Wine. A file that is there but cannot be
// opened then has its box when the copy comes to it.
static AttributesFunction QuietAttributesCall()
{
    return Shared.quiet ? reinterpret_cast<AttributesFunction>(GetProcAddress(
                              GetModuleHandleA("KERNEL32.DLL"), "GetFileAttributesExA"))
                        : nullptr;
}

// The length of the current line's source (-1: none that fits a count),
// or false when the source is not there to be opened.
static bool ScanSource(AttributesFunction attributes, int32_t *length)
{
    if (attributes) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!PutValue(Globals.szModulePath, sizeof Globals.szModulePath, Globals.dirLength) ||
            !attributes(Globals.szModulePath, GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
        *length = data.nFileSizeHigh != 0 || data.nFileSizeLow > static_cast<DWORD>(INT32_MAX)
                      ? -1
                      : static_cast<int32_t>(data.nFileSizeLow);
        return true;
    }
    // A source path that does not fit is reported like a missing file.
    Globals.hSource = OpenSourceFile();
    if (Globals.hSource == INVALID_HANDLE_VALUE)
        return false;
    *length = GetFileLength(Globals.hSource);
    CloseHandle(Globals.hSource);
    return true;
}

// Adds up the listed files' lengths; one box per file that cannot be opened.
void PrescanFiles()
{
    AttributesFunction attributes = QuietAttributesCall();
    Globals.scannedByName = attributes != nullptr;
    Globals.errorCount = 0;
    Globals.totalSize = 0;
    Globals.destSize = 0;
    int32_t lineLength;
    while ((lineLength = ReadScriptLine(Globals.pScript + Globals.scriptPos, &Globals.keyLength,
                                        &Globals.pValue, &Globals.valueLength)) != 0) {
        Globals.scriptPos += lineLength;
        if (!LineNamesFile())
            continue;
        FileTarget where = TakeFileTarget();
        if (where == TARGET_NONE)
            continue;
        bool toWindows = where == TARGET_WINDOWS;
        int32_t length;
        if (!ScanSource(attributes, &length)) {
            ShowMessageArg(Globals.hInstance, Globals.szClassName, nullptr, IDS_CANTOPEN,
                           Globals.szModulePath, MB_ICONINFORMATION);
            Globals.errorCount++;
            continue;
        }
        // Sizes are signed 32-bit counts: a file of 2 GiB or more has no length
        // here (the copy step reports it), and a total beyond 2 GiB stays at the top.
        Globals.totalSize = AddToTotal(Globals.totalSize, length);
        // What the destination's volume must hold: the free-space check.
        if (!toWindows)
            Globals.destSize = AddToTotal(Globals.destSize, length);
    }
}
