// Entry point: start-up (state, script, main window), the
// message loop and the clean-up.
#include "state.h"
#include "resource.h"
#include "text.h"
#include "message.h"
#include "script.h"
#include "app.h"
#include "install.h"
#include "log.h"
#include "pathrule.h"

typedef BOOL(WINAPI *Ctl3dProc)(HINSTANCE);

static void LoadStrings()
{
    static const struct { UINT id; char *field; int size; } strings[] = {
        { IDS_CLASSNAME, Globals.szClassName, sizeof Globals.szClassName },
        { IDS_DIRPROMPT, Globals.szDirPrompt, sizeof Globals.szDirPrompt },
        { IDS_SIZEFORMAT, Globals.szSizeFormat, sizeof Globals.szSizeFormat },
        { IDS_PROGMAN, Globals.szProgman, sizeof Globals.szProgman },
        { IDS_FILESSECTION, Globals.szFilesSection, sizeof Globals.szFilesSection },
        { IDS_GROUPSECTION, Globals.szGroupSection, sizeof Globals.szGroupSection },
        { IDS_INSTALLSECTION, Globals.szInstallSection, sizeof Globals.szInstallSection },
        { IDS_BITMAPKEY, Globals.szBitmapKey, sizeof Globals.szBitmapKey },
        { IDS_APPLICATIONKEY, Globals.szApplicationKey, sizeof Globals.szApplicationKey },
        { IDS_TITLEKEY, Globals.szTitleKey, sizeof Globals.szTitleKey },
        { IDS_DIRECTORYKEY, Globals.szDirectoryKey, sizeof Globals.szDirectoryKey },
        { IDS_GROUPKEY, Globals.szGroupKey, sizeof Globals.szGroupKey },
    };
    for (const auto &s : strings)
        LoadStringA(Globals.hInstance, s.id, s.field, s.size);
}

// Registered only when a window is made: even unregistering a class sets
// up the desktop that an unattended run does without.
static ATOM mainClass;

static void RegisterMainClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = Globals.hInstance;
    wc.hIcon = LoadIconA(Globals.hInstance, Globals.szClassName);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = Globals.szClassName;
    mainClass = RegisterClassA(&wc);
}

static void CallCtl3d(HMODULE library, const char *name)
{
    Ctl3dProc proc = reinterpret_cast<Ctl3dProc>(GetProcAddress(library, name));
    if (proc)
        proc(Globals.hInstance);
}

// The 3-D controls library is optional: loaded from the system directory
// only, with the system's own "file not found" box suppressed.
static HMODULE LoadCtl3d()
{
    UINT oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    HMODULE library = SystemLibrary("ctl3d32.dll");
    SetErrorMode(oldMode);
    if (reinterpret_cast<UINT_PTR>(library) < 32)
        return nullptr;
    CallCtl3d(library, "Ctl3dRegister");
    CallCtl3d(library, "Ctl3dAutoSubclass");
    return library;
}

// The script lies beside the installer: its path with the extension replaced
// by ".INF", or with ".INF" appended to a name that has no extension.
// Returns false when the path does not fit: a cut path would name another file.
static bool MakeScriptPath()
{
    DWORD length = GetModuleFileNameA(Globals.hInstance, Globals.szModulePath,
                                      sizeof Globals.szModulePath);
    SplitPath(Globals.szModulePath, &Globals.driveLength, &Globals.dirLength, &Globals.extOffset);
    int32_t at = Globals.extOffset;
    if (at == 0)
        at = TextLength(Globals.szModulePath);
    return length > 0 && length < sizeof Globals.szModulePath &&
           AppendText(Globals.szModulePath, sizeof Globals.szModulePath, at, ".INF", 4) == at + 4;
}

// The [Install] setting the current line gives; each is a TEXT_BUFFER.
static char *SettingFor()
{
    const char *const names[INSTALL_KEY_COUNT] = {
        Globals.szBitmapKey, Globals.szApplicationKey, Globals.szTitleKey,
        Globals.szDirectoryKey, Globals.szGroupKey,
    };
    char *const fields[INSTALL_KEY_COUNT] = {
        Globals.szBitmapFile, Globals.szApplication, Globals.szTitle,
        Globals.szDestDir, Globals.szGroupFile,
    };
    int32_t key = MatchInstallKey(Globals.pScript + Globals.scriptPos, names);
    return key < 0 ? nullptr : fields[key];
}

static void ReadInstallSettings()
{
    int32_t length;
    while ((length = ReadScriptLine(Globals.pScript + Globals.scriptPos, &Globals.keyLength,
                                    &Globals.pValue, &Globals.valueLength)) != 0) {
        if (char *field = SettingFor())
            CopyText(field, TEXT_BUFFER, Globals.pValue ? Globals.pValue : "",
                     Globals.valueLength);
        Globals.scriptPos += length;
    }
}

static void CleanUp(HMODULE ctl3d)
{
    DeleteObject(Globals.hbrBar);
    DeleteObject(Globals.hbrGap);
    if (mainClass)
        UnregisterClassA(Globals.szClassName, Globals.hInstance);
    if (ctl3d) {
        CallCtl3d(ctl3d, "Ctl3dUnregister");
        FreeLibrary(ctl3d);
    }
    GlobalUnlock(Globals.hScript);
    GlobalFree(Globals.hScript);
}

static HWND CreateMainWindow()
{
    return CreateWindowExA(0, Globals.szClassName, Globals.szClassName,
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                           nullptr, Globals.hInstance, nullptr);
}

// Reads the script and its two sections; false after the message that
// says why (the run then never started).
static bool ReadScript(bool pathOk)
{
    if (!pathOk) {
        ShowMessageArg(Globals.hInstance, Globals.szClassName, nullptr, IDS_CANTOPEN,
                       Globals.szModulePath, MB_ICONERROR);
        return false;
    }
    if (FileRead(Globals.szClassName, nullptr, Globals.szModulePath, &Globals.hScript,
                 &Globals.pScript) != 0)
        return false;
    if (FindSection(Globals.szClassName, nullptr, Globals.szInstallSection, 1,
                    Globals.pScript, &Globals.scriptPos) != 0)
        return false;
    ReadInstallSettings();
    return FindSection(Globals.szClassName, nullptr, Globals.szFilesSection, 1,
                       Globals.pScript, &Globals.scriptPos) == 0;
}

// The installation proper: the main window (none under /S but on Win32s,
// where it is never shown) and the step chain; returns the exit code.
static int RunInstallation()
{
    PrescanFiles();
    Globals.hbrBar = CreateSolidBrush(RGB(0, 0, 255));
    Globals.hbrGap = CreateSolidBrush(RGB(192, 192, 192));
    // A run that ends without its closing message was abandoned (Annuler,
    // the main window closed) unless a step says otherwise.
    Globals.exitCode = EXIT_ABANDONED;
    // Unattended, the steps need no window: the first window class or window
    // of a process has the system set up its desktop, which can take longer
    // than copying the files. Win32s keeps the window that Program Manager's
    // DDE conversation needs.
    if (Shared.quiet && PlatformId() != VER_PLATFORM_WIN32s) {
        RunThreadStepLoop();
        return Globals.exitCode;
    }
    RegisterMainClass();
    Globals.hwndMain = CreateMainWindow();
    if (!Globals.hwndMain)
        return EXIT_NOT_STARTED;
    SetWindowTextA(Globals.hwndMain, Globals.szTitle);
    if (!Shared.quiet)
        ShowWindow(Globals.hwndMain, SW_SHOW);
    PostMessageA(Globals.hwndMain, UM_START, 0, 0);
    RunMessageLoop();
    return Globals.exitCode;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR args, int)
{
    Globals.osVersion.dwOSVersionInfoSize = sizeof Globals.osVersion;
    GetVersionExA(&Globals.osVersion);
    Globals.hInstance = instance;
    Shared.hInstance = instance;
    LoadStrings();

    // A wrong command line reads no script: nothing is to be installed.
    bool argsOk = TakeCommandLine(args);
    // The 3-D controls only change how dialogs look: none is shown under /S.
    HMODULE ctl3d = Shared.quiet ? nullptr : LoadCtl3d();
    bool pathOk = MakeScriptPath();
    StartLog(args);
    int exitCode = EXIT_NOT_STARTED;
    bool started = argsOk && ReadScript(pathOk);
    if (!argsOk)
        ShowUsage();
    else if (started)
        exitCode = RunInstallation();
    LogLine(IDS_LOG_END, exitCode);
    CloseLog();
    // A script that cannot be read, or lacks [Install] or [Fichiers], ends
    // the process at once, as it always has: nothing is released, the 3-D
    // controls library included (the process's end unloads it).
    if (argsOk && !started)
        return exitCode;
    CleanUp(ctl3d);
    return exitCode;
}
