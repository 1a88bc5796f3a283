// Opening a file's destination so that nothing outside its folder is
// written: no device, no link or junction between the folder and the file,
// and a file with other names (hard links) replaced, not overwritten.
#include "state.h"
#include "text.h"
#include "pathrule.h"
#include "install.h"
#include "reinstall.h"
#include "log.h"

// Whether a component of target after its first `base` characters names a
// device: that would be written, not a file.
static bool NamesDevice(const char *target, int32_t base)
{
    int32_t length = TextLength(target), start = base;
    for (int32_t i = base; i <= length; i++) {
        if (i < length && target[i] != '\\' && target[i] != '/')
            continue;
        if (i > start && IsDeviceName(target + start, i - start))
            return true;
        start = i + 1;
    }
    return false;
}

// Length of the part of the target's folder (ending at dirEnd) that the
// last walk already found plain, at a folder boundary; `base` when none.
static int32_t CheckedPart(const char *target, int32_t base, int32_t dirEnd)
{
    const char *checked = Globals.szCheckedDir;
    int32_t checkedLength = TextLength(checked);
    int32_t from = base;
    if (checkedLength < base || ComparePrefix(target, checked, base) != 0)
        return base;
    for (int32_t i = base; i <= checkedLength && i <= dirEnd; i++) {
        if ((i == checkedLength || checked[i] == '\\') && (i == dirEnd || target[i] == '\\'))
            from = i;
        if (i == checkedLength || i == dirEnd || target[i] != checked[i])
            break;
    }
    return from;
}

bool TargetAllowed(const char *target, int32_t base)
{
    if (NamesDevice(target, base))
        return false;
    // The folder installed into, for CreateTargetFile: the destination or
    // the Windows directory, whose final path is asked once.
    if (TextLength(Globals.szBaseDir) != base || ComparePrefix(Globals.szBaseDir, target, base) != 0) {
        CopyText(Globals.szBaseDir, sizeof Globals.szBaseDir, target, base);
        Globals.szBaseFinal[0] = '\0';
    }
    int32_t drive, dir, ext;
    SplitPath(target, &drive, &dir, &ext);
    int32_t dirEnd = dir - 1;
    if (dirEnd < base)
        return false;
    // Each folder is walked once while the files of a folder come together:
    // the walk starts below what the last one shares with this folder.
    int32_t from = CheckedPart(target, base, dirEnd);
    if (from == dirEnd && TextLength(Globals.szCheckedDir) == dirEnd)
        return true;
    Globals.szCheckedDir[0] = '\0';
    if (FindLinkedFolder(target, from) != 0)
        return false;
    CopyText(Globals.szCheckedDir, sizeof Globals.szCheckedDir, target, dirEnd);
    return true;
}

// The full path of a name, as CreateFileA resolves it, without a trailing
// backslash (a root's); 0 when it does not fit.
static int32_t FullPath(const char *name, char *out, int32_t capacity)
{
    char *file;
    DWORD n = GetFullPathNameA(name, static_cast<DWORD>(capacity), out, &file);
    if (n == 0 || n >= static_cast<DWORD>(capacity))
        return 0;
    if (out[n - 1] == '\\')
        out[--n] = '\0';
    return static_cast<int32_t>(n);
}

// Where the system names an open file's place (Vista and later): the final
// path of the folder installed into, then the rest of the target's full
// path. A folder swapped for a link since its walk, or a file link, leads
// elsewhere. The folder's own final path is asked once it exists.
static bool OpenedInFolder(HANDLE file, const char *target)
{
    if (!KnowsFinalPaths())
        return true;
    char *final = Globals.szBaseFinal;
    if (final[0] == '\0')
        FinalFolderPath(Globals.szBaseDir, final, sizeof Globals.szBaseFinal);
    char full[MAX_PATH], base[MAX_PATH];
    int32_t n = FullPath(target, full, sizeof full);
    int32_t b = FullPath(Globals.szBaseDir, base, sizeof base);
    if (b == 0 || n <= b || full[b] != '\\')
        return false;
    full[b] = '\0';
    if (!SamePlace(full, base))
        return false;
    return FinalPathIs(file, final, full + b + 1, n - b - 1);
}

// Where the system can say where a file lies, it may also be asked to
// delete one through its handle: a new file made elsewhere than meant goes.
// A file already there is opened for writing alone, as it always was.
static HANDLE Create(const char *target, DWORD disposition)
{
    bool made = disposition == CREATE_NEW;
    DWORD access = GENERIC_WRITE | (made && CanSetByHandle() ? DELETE : 0);
    return CreateFileA(target, access, 0, nullptr, disposition, FILE_FLAG_SEQUENTIAL_SCAN,
                       nullptr);
}

// The opened file if it lies where meant; else closed, and deleted if this
// made it.
static HANDLE Checked(HANDLE file, const char *target, bool made)
{
    if (file != INVALID_HANDLE_VALUE && !OpenedInFolder(file, target)) {
        if (made)
            DisposeOf(file);
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// The file already at the target, opened to be looked at only (so that a
// program holding it does not stop the look): it must lie where its name
// says and be a writable file. The new file takes its name by a rename,
// which replaces this name alone: other names (hard links) keep their data.
static bool OldFileReplaceable(const char *target)
{
    HANDLE file = Checked(CreateFileA(target, FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr),
                          target, false);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool plain = GetFileInformationByHandle(file, &info) &&
                 !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
    CloseHandle(file);
    if (!plain)
        SetLastError(ERROR_ACCESS_DENIED);
    return plain;
}

// A new file of an earlier run that ended during its copy (a crash, a power
// cut) is known by its name and deleted, on the same terms as a target:
// where it lies, a file of one name, nothing else.
static void RemoveLeftover(const char *name)
{
    DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return;
    DWORD access = DELETE | FILE_READ_ATTRIBUTES;
    HANDLE file = Checked(CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, OpenItselfFlags(), nullptr),
                          name, false);
    if (file == INVALID_HANDLE_VALUE)
        return;
    bool gone = false;
    if (NameCount(file) == 1) {
        if (CanSetByHandle()) {
            gone = DisposeOf(file);
            CloseHandle(file);
        } else {
            CloseHandle(file);
            gone = DeleteFileA(name) != FALSE;
        }
    } else {
        CloseHandle(file);
    }
    if (gone)
        LogLine(IDS_LOG_LEFTOVER, name);
}

// A file already there is not touched until its replacement is whole: the
// new one is written beside it under the replacement name (see ReplaceTarget).
// Same folder, same name up to the first dot: the device and link rules
// give both names the same answer, and the new file is checked like any.
static HANDLE CreateReplacement(const char *target)
{
    char *name = Globals.szReplacement;
    if (ReplacementName(target, name, sizeof Globals.szReplacement) == 0) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    if (OldFileReplaceable(target)) {
        RemoveLeftover(name);
        file = Checked(Create(name, CREATE_NEW), name, true);
    }
    if (file == INVALID_HANDLE_VALUE)
        name[0] = '\0';
    return file;
}

// Win32s keeps the old way: the file there is emptied and written over.
static HANDLE OverwriteExisting(const char *target)
{
    HANDLE file = Checked(Create(target, OPEN_EXISTING), target, false);
    if (file != INVALID_HANDLE_VALUE && NameCount(file) > 1) {
        // Its other names keep their content: this name gets a new file.
        CloseHandle(file);
        return DeleteFileA(target) ? Checked(Create(target, CREATE_NEW), target, true)
                                   : INVALID_HANDLE_VALUE;
    }
    // Emptied, so that a longer file keeps no old tail.
    if (file != INVALID_HANDLE_VALUE)
        SetEndOfFile(file);
    return file;
}

HANDLE CreateTargetFile(const char *target)
{
    // A new file first: CREATE_NEW follows no link left at the name, and a
    // folder swapped for a link since its walk shows in the new file's
    // place. A file already there is replaced whole, or not at all.
    Globals.szReplacement[0] = '\0';
    HANDLE file = Create(target, CREATE_NEW);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
        return Checked(file, target, true);
    return PlatformId() == VER_PLATFORM_WIN32s ? OverwriteExisting(target)
                                               : CreateReplacement(target);
}
