// Entry point of the uninstaller: the folder named on the command line, the
// refusals, the question, the removal in its order and the closing message.
#include "purgel.h"
#include "purgel_res.h"
#include "resource.h"
#include "shared.h"
#include "message.h"
#include "log.h"
#include "version.h"

static void LoadStrings()
{
    static const struct { UINT id; char *field; int size; } strings[] = {
        { IDS_PURGEL, Purge.szCaption, sizeof Purge.szCaption },
        { IDS_FILESSECTION, Purge.szFilesSection, sizeof Purge.szFilesSection },
        { IDS_LISTFILE, Purge.szListName, sizeof Purge.szListName },
    };
    for (const auto &s : strings)
        LoadStringA(Purge.hInstance, s.id, s.field, s.size);
}

static int Show(UINT id, const char *argument, UINT type)
{
    return ShowMessageArg(Purge.hInstance, Purge.szCaption, nullptr, id, argument, type);
}

// "Non" is the default button: an Enter pressed by habit removes nothing.
// Unattended, the question is not put: the command itself asked for the
// removal, so it is logged as answered "Oui".
static bool Confirmed()
{
    UINT id = Purge.pList ? IDS_ASK : IDS_ASK_NOLIST;
    UINT defaultButton = Shared.quiet ? MB_DEFBUTTON1 : MB_DEFBUTTON2;
    return Show(id, Purge.szDir, MB_YESNO | MB_ICONQUESTION | defaultButton) == IDYES;
}

// Files, folders, shortcuts, then the registration, which stays while
// anything of ours does so that the removal can be run again. Without a
// list no file and no folder is touched.
static void Remove()
{
    if (Purge.pList) {
        RemoveFiles();
        RemoveFolders();
    }
    RemoveLinks();
    if (Purge.szRemains[0] == '\0')
        RemoveRegistration();
}

static int Report()
{
    if (Purge.szRemains[0] != '\0') {
        Show(IDS_REMAINS, Purge.szRemains, MB_ICONWARNING);
        return EXIT_REMAINS;
    }
    if (!Purge.pList) {
        Show(IDS_NOLIST, Purge.szDir, MB_ICONWARNING);
        return EXIT_REMAINS;
    }
    // Every file of ours has gone: a folder still there holds only others,
    // unless it is a link to where the product was moved, which stays.
    DWORD attributes = GetFileAttributesA(Purge.szDir);
    UINT id = attributes == INVALID_FILE_ATTRIBUTES           ? IDS_REMOVED
              : (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? IDS_REMOVED_LINK
                                                              : IDS_REMOVED_KEPT;
    Show(id, Purge.szDir, MB_ICONINFORMATION);
    return EXIT_REMOVED;
}

static int Run()
{
    int found = TakeFolder(GetCommandLineA(), Purge.szDir, sizeof Purge.szDir);
    if (found == FOLDER_NONE) {
        ShowMessage(Purge.hInstance, Purge.szCaption, nullptr, IDS_USAGE, MB_ICONINFORMATION);
        // Unattended, a command that names no folder is refused as a
        // wrong folder is: nothing was touched.
        return Shared.quiet ? EXIT_REFUSED : EXIT_USAGE;
    }
    UINT refusal = found == FOLDER_TOOLONG ? IDS_BADNAME : CheckDestination();
    if (refusal != 0) {
        Show(refusal, Purge.szDir, MB_ICONERROR);
        return EXIT_REFUSED;
    }
    // An unreadable list is reported by the reader itself.
    if (ReadList() != 0)
        return EXIT_REFUSED;
    int result = EXIT_DECLINED;
    if (Confirmed()) {
        Remove();
        result = Report();
    }
    FreeList();
    return result;
}

// With /S nothing is shown: what the boxes would have said goes to
// Purgel.LOG in the temporary folder, with the exit code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    Purge.hInstance = instance;
    Shared.hInstance = instance;
    Purge.osVersion.dwOSVersionInfoSize = sizeof Purge.osVersion;
    GetVersionExA(&Purge.osVersion);
    LoadStrings();
    const char *commandLine = GetCommandLineA();
    Shared.quiet = IsQuietCommand(commandLine);
    if (Shared.quiet && OpenTempLog("Purgel.LOG")) {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(instance, path, sizeof path - 1);
        LogLine(IDS_LOG_PURGEL_START, path, MORVANE_VERSION_TEXT, commandLine);
    }
    int result = Run();
    LogLine(IDS_LOG_END, result);
    CloseLog();
    return result;
}
