// Start-up's size pre-scan: the total that the DIRECTORY dialog states and
// the free-space check compares, with a box for each file that is missing.
#include "state.h"
#include "resource.h"
#include "message.h"
#include "script.h"
#include "install.h"
#include "sizes.h"

// Adds up the listed files' lengths; one box per file that cannot be opened.
void PrescanFiles()
{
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
        // A source path that does not fit is reported like a missing file.
        Globals.hSource = OpenSourceFile();
        if (Globals.hSource == INVALID_HANDLE_VALUE) {
            ShowMessageArg(Globals.hInstance, Globals.szClassName, nullptr, IDS_CANTOPEN,
                           Globals.szModulePath, MB_ICONINFORMATION);
            Globals.errorCount++;
            continue;
        }
        // Sizes are signed 32-bit counts: a file of 2 GiB or more has no length
        // here (the copy step reports it), and a total beyond 2 GiB stays at the top.
        int32_t length = GetFileLength(Globals.hSource);
        Globals.totalSize = AddToTotal(Globals.totalSize, length);
        // What the destination's volume must hold: the free-space check.
        if (!toWindows)
            Globals.destSize = AddToTotal(Globals.destSize, length);
        CloseHandle(Globals.hSource);
    }
}
