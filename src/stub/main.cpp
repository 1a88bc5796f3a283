// The one-file program: checks its own payload whole, extracts it into a new
// private folder, runs the installer found there with its own arguments,
// waits for it, removes everything and returns the installer's exit code.
#include "stub.h"
#include "state.h"
#include "text.h"
#include "log.h"
#include "message.h"
#include "switches.h"
#include "install.h"
#include "stub_res.h"

StubState Stub;

typedef BOOL(WINAPI *DllDirectoriesProc)(DWORD);

// Pages straight from the system, zero-filled: a run makes a handful of
// allocations (the decoder's, the file table's), never small ones in bulk.
void *StubAllocate(size_t size)
{
    return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void StubRelease(void *block)
{
    if (block)
        VirtualFree(block, 0, MEM_RELEASE);
}

// Nothing is ever loaded from this program's folder, where a download
// lands beside whatever else was downloaded: only from the system folder,
// and by full path (system.cpp). Systems without the function (Windows 95,
// NT 4) keep the DLLs that the system DLLs need to their own folder.
static void LimitDllSearch()
{
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    auto limit = kernel ? reinterpret_cast<DllDirectoriesProc>(
                              GetProcAddress(kernel, "SetDefaultDllDirectories"))
                        : nullptr;
    if (limit)
        limit(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// The log the installer writes, named after the installer.
static void OpenInstallerLog()
{
    OpenRunLog(Stub.szLogPath, Stub.installer.name,
               static_cast<int32_t>(Stub.installer.nameLength));
}

// The own file's name, for a log opened before the payload names the installer.
static void OpenOwnLog()
{
    int32_t drive, dir, ext;
    SplitPath(Stub.szSelfPath, &drive, &dir, &ext);
    OpenRunLog(Stub.szLogPath, Stub.szSelfPath + dir, TextLength(Stub.szSelfPath + dir));
    LogLine(IDS_LOG_STUB_START, Stub.szSelfPath, Stub.args);
}

static int Finish(int exitCode)
{
    LogLine(IDS_LOG_END, exitCode);
    CloseLog();
    return exitCode;
}

static int Refuse(UINT id, const char *argument)
{
    char caption[32] = "";
    LoadStringA(Globals.hInstance, IDS_STUB_CAPTION, caption, sizeof caption);
    ShowMessageArg(Globals.hInstance, caption, nullptr, id, argument, MB_ICONERROR);
    return STUB_NOT_STARTED;
}

// The installer's free-space rule on the temporary folder's volume: a
// question when someone is there, a refusal under /S.
static bool RoomForFiles()
{
    int32_t n = CopyText(Globals.szDestDir, sizeof Globals.szDestDir, Stub.szFolder,
                         TextLength(Stub.szFolder));
    // The check walks up from the folder to one that exists: without its
    // own name, the temporary folder.
    while (n > 0 && Globals.szDestDir[n - 1] == '\\')
        n--;
    while (n > 0 && Globals.szDestDir[n - 1] != '\\')
        n--;
    Globals.szDestDir[n] = '\0';
    uint64_t size = Stub.header.unpackedSize;
    Globals.destSize = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
    unsigned long long freeBytes = 0;
    if (CheckFreeSpace(&freeBytes) != SPACE_SHORT)
        return true;
    char needed[24], left[24], format[256] = "", caption[32] = "";
    KoText(size, true, needed, sizeof needed);
    KoText(freeBytes, false, left, sizeof left);
    LoadStringA(Globals.hInstance, IDS_STUB_LOWSPACE, format, sizeof format);
    LoadStringA(Globals.hInstance, IDS_STUB_CAPTION, caption, sizeof caption);
    char text[sizeof format + sizeof Globals.szDestDir + sizeof needed + sizeof left];
    wsprintfA(text, format, Globals.szDestDir, needed, left);
    if (ShowText(caption, nullptr, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        return true;
    LogLine(IDS_LOG_STUB_SHORT, Globals.szDestDir);
    return false;
}

// Starts <folder>\<installer> by its full path, the folder as its current
// directory and this program's arguments after its quoted name; waits for
// it and returns its exit code. The log is closed meanwhile: the installer
// opens it for writing, sharing it only for reading.
static int RunInstaller()
{
    char path[MAX_PATH];
    if (!PathOf(Stub.installer.name, Stub.installer.nameLength, path, sizeof path))
        return STUB_NOT_STARTED;
    int32_t argsLength = TextLength(Stub.args);
    int32_t capacity = TextLength(path) + argsLength + 4;
    char *command = static_cast<char *>(StubAllocate(static_cast<size_t>(capacity)));
    if (!command)
        return STUB_NOT_STARTED;
    int32_t n = AppendText(command, capacity, 0, "\"", 1);
    n = AppendText(command, capacity, n, path, TextLength(path));
    n = AppendText(command, capacity, n, "\"", 1);
    if (argsLength > 0) {
        n = AppendText(command, capacity, n, " ", 1);
        AppendText(command, capacity, n, Stub.args, argsLength);
    }
    LogMessage(IDS_LOG_STUB_RUN, path);
    CloseLog();
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(path, command, nullptr, nullptr, FALSE, 0, nullptr,
                                  Stub.szFolder, &startup, &process);
    DWORD error = GetLastError();
    StubRelease(command);
    DWORD exitCode = STUB_NOT_STARTED;
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    OpenInstallerLog();
    if (!started) {
        LogLine(IDS_LOG_STUB_FAILED, path, static_cast<unsigned long>(error));
        Refuse(IDS_STUB_CANTRUN, path);
        return STUB_NOT_STARTED;
    }
    LogLine(IDS_LOG_STUB_CHILD, static_cast<unsigned long>(exitCode));
    return static_cast<int>(exitCode);
}

// From the checked payload to the installer's exit code; everything
// extracted is gone when it returns.
static int Install()
{
    OpenInstallerLog();
    LogLine(IDS_LOG_STUB_START, Stub.szSelfPath, Stub.args);
    char size[24];
    KoText(Stub.header.unpackedSize, true, size, sizeof size);
    LogLine(IDS_LOG_STUB_CHECKED, static_cast<unsigned long>(Stub.header.fileCount), size);
    if (!MakeFolder()) {
        LogLine(IDS_LOG_STUB_FAILED, Stub.szFolder, static_cast<unsigned long>(GetLastError()));
        return Refuse(IDS_STUB_CANTMAKE, Stub.szFolder);
    }
    LogMessage(IDS_LOG_STUB_FOLDER, Stub.szFolder);
    int exitCode = STUB_NO_SPACE;
    if (RoomForFiles()) {
        StartProgress();
        bool extracted = ExtractAll();
        EndProgress();
        if (extracted)
            exitCode = RunInstaller();
        else if (Stub.cancelled)
            exitCode = STUB_ABANDONED;
        else
            exitCode = Refuse(IDS_STUB_CANTMAKE, Stub.szFolder);
    }
    RemoveAll();
    return exitCode;
}

int StubMain()
{
    LimitDllSearch();
    if (!BindUser32())
        return STUB_NOT_STARTED;
    Globals.hInstance = Shared.hInstance = GetModuleHandleA(nullptr);
    Globals.osVersion.dwOSVersionInfoSize = sizeof Globals.osVersion;
    GetVersionExA(&Globals.osVersion);
    Stub.args = AfterProgramName(GetCommandLineA());
    // Only /S and /LOG= matter here; a wrong line is the installer's to refuse.
    char dest[MAX_PATH];
    ReadSwitches(Stub.args, &Shared.quiet, dest, sizeof dest, Stub.szLogPath,
                 sizeof Stub.szLogPath);
    if (PlatformId() == VER_PLATFORM_WIN32s) {
        OpenOwnLog();
        return Finish(Refuse(IDS_STUB_WIN32S, nullptr));
    }
    PayloadStatus status = MapSelf() ? CheckPayload() : PAYLOAD_TRUNCATED;
    if (status != PAYLOAD_OK) {
        OpenOwnLog();
        LogLine(IDS_LOG_STUB_DAMAGED, static_cast<int>(status));
        int32_t drive, dir, ext;
        SplitPath(Stub.szSelfPath, &drive, &dir, &ext);
        UnmapSelf();
        return Finish(Refuse(IDS_STUB_DAMAGED, Stub.szSelfPath + dir));
    }
    int exitCode = Install();
    UnmapSelf();
    return Finish(exitCode);
}
