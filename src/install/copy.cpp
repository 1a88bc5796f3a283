// The file copy step: one [Fichiers] line per UM_NEXTFILE, one block per
// UM_COPYBLOCK, with the COPY dialog told of every file and every block.
#include "state.h"
#include "resource.h"
#include "text.h"
#include "message.h"
#include "script.h"
#include "install.h"
#include "log.h"

static void Notify(WPARAM id)
{
    if (Globals.hwndCopy)
        SendMessageA(Globals.hwndCopy, WM_COMMAND, id, 0);
}

static void Report(HWND hwnd, UINT id, const char *path, UINT type)
{
    ShowMessageArg(Globals.hInstance, Globals.szClassName, hwnd, id, path, type);
}

static void CloseFiles()
{
    CloseHandle(Globals.hSource);
    CloseHandle(Globals.hDest);
    Globals.hSource = INVALID_HANDLE_VALUE;
    Globals.hDest = INVALID_HANDLE_VALUE;
}

// Counters are signed 32-bit: a file that grows past 2 GiB while it is
// copied stops them at the top instead of wrapping.
static void AddCount(int32_t *counter, DWORD count)
{
    if (*counter > INT32_MAX - static_cast<int32_t>(count))
        *counter = INT32_MAX;
    else
        *counter += static_cast<int32_t>(count);
}

static HANDLE CreateDestination()
{
    return CreateTargetFile(Globals.szTarget);
}

// A "%" file goes to the Windows directory; no directories are made for it.
static HANDLE OpenWindowsTarget()
{
    char *target = Globals.szTarget;
    const int32_t size = sizeof Globals.szTarget;
    UINT length = GetWindowsDirectoryA(target, size);
    if (length == 0 || length >= static_cast<UINT>(size)) {
        // No directory to name: the box names the file.
        CopyText(target, size, Globals.szValue, TextLength(Globals.szValue));
        return INVALID_HANDLE_VALUE;
    }
    int32_t n = static_cast<int32_t>(length);
    if (target[n - 1] != '\\')
        n = AppendText(target, size, n, "\\", 1);
    if (!PutValue(target, size, n) || !TargetAllowed(target, n - 1))
        return INVALID_HANDLE_VALUE;
    // A file of the Windows directory has always had exactly one second
    // try before its box: one that Windows or another program holds for an
    // instant may be free by then. A destination file gets none.
    HANDLE file = CreateDestination();
    if (file == INVALID_HANDLE_VALUE)
        file = CreateDestination();
    return file;
}

// Length of the target's directory with its last backslash; 0 when the
// directory is not one a file made in it vouches for: "X:\" and then
// names only. With an empty, "." or ".." part (also ". " and the like) the
// text passes through directories that are not the file's own parents.
static int32_t PlainDirLength(const char *target)
{
    int32_t drive, dir, ext;
    SplitPath(target, &drive, &dir, &ext);
    if (drive != 2 || dir < 3 || target[2] != '\\')
        return 0;
    bool named = false;
    for (int32_t i = 3; i < dir; i++) {
        if (target[i] == '\\') {
            if (!named)
                return 0;
            named = false;
        } else if (target[i] != '.' && target[i] != ' ') {
            named = true;
        }
    }
    return dir;
}

// Every directory of the path is made before the file, as CreatePathDirs
// does; but once a file could be created in a directory that it made
// without a box, the next file of that directory is created first: if that
// works, the directory and so all its parents exist, and CreatePathDirs
// would have found each of them there. If it fails (the directory may have
// been removed since), the file is done like any other.
static HANDLE OpenDestTarget(HWND hwnd)
{
    char *target = Globals.szTarget;
    const int32_t size = sizeof Globals.szTarget;
    int32_t n = CopyText(target, size, Globals.szDestDir, TextLength(Globals.szDestDir));
    n = AppendText(target, size, n, "\\", 1);
    if (!PutValue(target, size, n) || !TargetAllowed(target, n - 1))
        return INVALID_HANDLE_VALUE;
    int32_t dir = PlainDirLength(target);
    if (dir > 0 && TextLength(Globals.szMadeDir) == dir &&
        ComparePrefix(target, Globals.szMadeDir, dir) == 0) {
        HANDLE file = CreateDestination();
        if (file != INVALID_HANDLE_VALUE)
            return file;
    }
    Globals.szMadeDir[0] = '\0';
    int32_t made = CreatePathDirs(Globals.szClassName, hwnd, target);
    HANDLE file = CreateDestination();
    if (made == 0 && dir > 0 && file != INVALID_HANDLE_VALUE)
        CopyText(Globals.szMadeDir, sizeof Globals.szMadeDir, target, dir);
    return file;
}

// Opens the source of the current line and takes its length; false when
// the file is passed over (counted, and reported when start-up has not).
static bool OpenSource(HWND hwnd)
{
    // An overlong source path fails like a missing file, which start-up has
    // reported: counted, no box. A file that start-up found by its name
    // alone, and that is there but cannot be opened, has its box now.
    Globals.hSource = OpenSourceFile();
    if (Globals.hSource == INVALID_HANDLE_VALUE) {
        Globals.errorCount++;
        if (Globals.scannedByName) {
            DWORD attributes = GetFileAttributesA(Globals.szModulePath);
            if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
                Report(hwnd, IDS_CANTOPEN, Globals.szModulePath, MB_ICONINFORMATION);
        }
        LogMessage(IDS_CANTOPEN, Globals.szModulePath);
        return false;
    }
    // A length of 2 GiB or more does not fit the counters: such a file is
    // reported unreadable before any destination is made for it.
    Globals.fileSize = GetFileLength(Globals.hSource);
    if (Globals.fileSize < 0) {
        CloseHandle(Globals.hSource);
        Globals.hSource = INVALID_HANDLE_VALUE;
        Globals.errorCount++;
        Report(hwnd, IDS_CANTREAD, Globals.szModulePath, MB_ICONERROR);
        return false;
    }
    return true;
}

void OnNextFile(HWND hwnd)
{
    Globals.scriptPos += Globals.lineLength;
    Globals.lineLength = ReadScriptLine(Globals.pScript + Globals.scriptPos, &Globals.keyLength,
                                        &Globals.pValue, &Globals.valueLength);
    if (Globals.lineLength == 0) {
        PostStep(hwnd, UM_ENDCOPY);
        return;
    }
    if (!LineNamesFile()) {
        PostStep(hwnd, UM_NEXTFILE);
        return;
    }
    FileTarget where = TakeFileTarget();
    if (where == TARGET_NONE) {
        PostStep(hwnd, UM_NEXTFILE);
        return;
    }
    bool toWindows = where == TARGET_WINDOWS;
    CopyText(Globals.szKey, sizeof Globals.szKey, Globals.pScript + Globals.scriptPos,
             Globals.keyLength);
    CopyText(Globals.szValue, sizeof Globals.szValue, Globals.pValue, Globals.valueLength);
    Notify(IDC_FILE);

    if (!OpenSource(hwnd)) {
        PostStep(hwnd, UM_NEXTFILE);
        return;
    }
    Globals.hDest = toWindows ? OpenWindowsTarget() : OpenDestTarget(hwnd);
    if (Globals.hDest == INVALID_HANDLE_VALUE) {
        CloseHandle(Globals.hSource);
        Globals.hSource = INVALID_HANDLE_VALUE;
        Globals.errorCount++;
        int answer = ShowMessageArg(Globals.hInstance, Globals.szClassName, hwnd, IDS_CANTOPEN,
                                    Globals.szTarget, MB_OKCANCEL | MB_ICONERROR);
        PostStep(hwnd, answer == IDCANCEL ? UM_REPORT : UM_NEXTFILE);
        return;
    }
    Globals.fileDone = 0;
    Notify(IDC_FILEPCT);
    PostStep(hwnd, UM_COPYBLOCK);
}

// A file stopped before its end: a new one stays as it is, as it always
// has; the new file of a replacement goes, and the old one stays whole.
static void DropFile()
{
    if (Globals.szReplacement[0] != '\0')
        AbandonReplacement();
    else
        CloseFiles();
}

static void FinishFile(HWND hwnd)
{
    FILETIME created, accessed, written;
    if (GetFileTime(Globals.hSource, &created, &accessed, &written))
        SetFileTime(Globals.hDest, &created, &accessed, &written);
    if (Globals.szReplacement[0] == '\0') {
        CloseFiles();
        LogLine(IDS_LOG_COPIED, Globals.szTarget, static_cast<long>(Globals.fileDone));
        return;
    }
    // On the disk before it takes the old name, so that a crash cannot
    // leave that name on a file whose data was never written.
    FlushFileBuffers(Globals.hDest);
    CloseFiles();
    if (!ReplaceTarget()) {
        Globals.errorCount++;
        Report(hwnd, IDS_CANTWRITE, Globals.szTarget, MB_ICONERROR);
    }
}

void OnCopyBlock(HWND hwnd)
{
    if (Globals.cancelled) {
        DropFile();
        Globals.errorCount++;
        PostStep(hwnd, UM_ENDCOPY);
        return;
    }
    // Unattended, no dialog waits for the blocks: larger ones, fewer steps.
    char *buffer = Globals.pBulk ? Globals.pBulk : Globals.copyBuffer;
    const DWORD size = Globals.pBulk ? static_cast<DWORD>(COPY_BULK) : sizeof Globals.copyBuffer;
    if (!ReadFile(Globals.hSource, buffer, size, &Globals.bytesRead, nullptr)) {
        DropFile();
        Globals.errorCount++;
        Report(hwnd, IDS_CANTREAD, Globals.szModulePath, MB_ICONERROR);
        PostStep(hwnd, UM_NEXTFILE);
        return;
    }
    if (Globals.bytesRead > 0) {
        // A write that takes fewer bytes than it was given (a full disk) is
        // a failure: taken as a short last block it would end the file early.
        DWORD count = Globals.bytesRead;
        if (!WriteFile(Globals.hDest, buffer, count, &Globals.bytesRead, nullptr) ||
            Globals.bytesRead != count) {
            DropFile();
            Globals.errorCount++;
            Report(hwnd, IDS_CANTWRITE, Globals.szTarget, MB_ICONERROR);
            PostStep(hwnd, UM_NEXTFILE);
            return;
        }
        AddCount(&Globals.fileDone, count);
        AddCount(&Globals.totalDone, count);
        Notify(IDC_FILEPCT);
    }
    if (Globals.bytesRead == size) {
        PostStep(hwnd, UM_COPYBLOCK);
        return;
    }
    FinishFile(hwnd);
    PostStep(hwnd, UM_NEXTFILE);
}

// Makes each directory named in path before its last backslash, skipping a
// drive root. The path is cut at each backslash in turn and restored.
// Returns 0, or -1 after the box for the first directory that cannot be made.
int32_t CreatePathDirs(const char *caption, HWND owner, char *path)
{
    int32_t n = TextLength(path);
    for (int32_t i = 3; i < n; i++) {
        if (path[i] != '\\')
            continue;
        path[i] = '\0';
        if (!CreateDirectoryA(path, nullptr)) {
            DWORD error = GetLastError();
            if (error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) {
                ShowMessageArg(Globals.hInstance, caption, owner, IDS_CANTCREATE, path,
                               MB_ICONERROR);
                path[i] = '\\';
                return -1;
            }
        } else {
            LogLine(IDS_LOG_DIRMADE, path);
        }
        path[i] = '\\';
    }
    return 0;
}
