// Opening a file's destination so that nothing outside its folder is
// written: no device, no link or junction between the folder and the file,
// and a file with other names (hard links) replaced, not overwritten.
#include "state.h"
#include "text.h"
#include "pathrule.h"
#include "install.h"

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
    Globals.szCheckedFinal[0] = '\0';
    if (FindLinkedFolder(target, from) != 0)
        return false;
    CopyText(Globals.szCheckedDir, sizeof Globals.szCheckedDir, target, dirEnd);
    return true;
}

// Where the system names an open file's place (Vista and later): directly
// in the checked folder, or a file link led elsewhere. The folder's own
// final path is taken once it exists, once per folder.
static bool OpenedInFolder(HANDLE file)
{
    if (!KnowsFinalPaths())
        return true;
    char *final = Globals.szCheckedFinal;
    if (final[0] == '\0')
        FinalFolderPath(Globals.szCheckedDir, final, sizeof Globals.szCheckedFinal);
    int32_t folder = TextLength(final);
    char path[MAX_PATH];
    int32_t n = FinalPathOf(file, path, sizeof path);
    if (folder == 0 || n <= folder + 1 || path[folder] != '\\')
        return false;
    for (int32_t i = folder + 1; i < n; i++)
        if (path[i] == '\\')
            return false;
    path[folder] = '\0';
    return SamePlace(path, final);
}

static HANDLE Create(const char *target, DWORD disposition)
{
    return CreateFileA(target, GENERIC_WRITE, 0, nullptr, disposition, FILE_FLAG_SEQUENTIAL_SCAN,
                       nullptr);
}

static HANDLE Checked(HANDLE file)
{
    if (file != INVALID_HANDLE_VALUE && !OpenedInFolder(file)) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

HANDLE CreateTargetFile(const char *target)
{
    // A new file first: it is made where its name says, as the folders were
    // walked and CREATE_NEW follows no link left at the name. One already
    // there is opened without being cut, so that where it lies and how many
    // names it has are known before anything is written.
    HANDLE file = Create(target, CREATE_NEW);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
        return file;
    file = Checked(Create(target, OPEN_EXISTING));
    if (file != INVALID_HANDLE_VALUE && NameCount(file) > 1) {
        // Its other names keep their content: this name gets a new file.
        CloseHandle(file);
        return DeleteFileA(target) ? Checked(Create(target, CREATE_NEW)) : INVALID_HANDLE_VALUE;
    }
    // Emptied, so that a longer file keeps no old tail.
    if (file != INVALID_HANDLE_VALUE)
        SetEndOfFile(file);
    return file;
}
