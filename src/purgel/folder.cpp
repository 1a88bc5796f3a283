// Folder names: the folder on the command line, the form a folder's name
// must have, long names, and names compared without regard to letter case
// the way Windows compares them.
#include "purgel.h"
#include "purgel_res.h"
#include "text.h"
#include "pathname.h"
#include "pathrule.h"

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

static bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

static int32_t TrimBlanks(const char *text, int32_t length)
{
    while (length > 0 && IsBlank(text[length - 1]))
        length--;
    return length;
}

// The first "/" of the arguments; null when none.
static const char *FirstSlash(const char *commandLine)
{
    const char *p = AfterProgramName(commandLine);
    while (*p != '\0' && *p != '/')
        p++;
    return *p == '/' ? p : nullptr;
}

// After the first "/", "S" then "/" (or "S" alone at the end) is the
// unattended switch: a folder is always a full path, so no folder reads so.
// A shell or a tool that passes its arguments as a list quotes them:
// "/S" and "/C:\..." arrive each in quotes. Returns the "/" of the folder
// (or the end), or null when there is no switch.
static const char *AfterQuiet(const char *slash)
{
    if (slash[1] != 'S' && slash[1] != 's')
        return nullptr;
    const char *p = slash + 2;
    if (*p == '"')
        p++;
    if (*p != '\0' && !IsBlank(*p))
        return nullptr;
    while (IsBlank(*p))
        p++;
    if (p[0] == '"' && p[1] == '/')
        p++;
    return *p == '/' || *p == '\0' ? p : nullptr;
}

// Whether any argument, blank-separated and quoted or not, is /S: then
// nothing may be shown, even when the rest cannot be taken.
static bool HasQuietArgument(const char *commandLine)
{
    const char *p = AfterProgramName(commandLine);
    while (*p != '\0') {
        while (IsBlank(*p))
            p++;
        const char *start = p;
        while (*p != '\0' && !IsBlank(*p))
            p++;
        int32_t length = static_cast<int32_t>(p - start);
        if (length == 4 && start[0] == '"' && start[3] == '"') {
            start++;
            length = 2;
        }
        if (length == 2 && start[0] == '/' && (start[1] == 'S' || start[1] == 's'))
            return true;
    }
    return false;
}

bool IsQuietCommand(const char *commandLine)
{
    const char *slash = FirstSlash(commandLine);
    return (slash && AfterQuiet(slash)) || HasQuietArgument(commandLine);
}

int TakeFolder(const char *commandLine, char *dir, int32_t capacity)
{
    const char *p = FirstSlash(commandLine);
    if (p && AfterQuiet(p))
        p = AfterQuiet(p);
    if (!p || *p == '\0')
        return FOLDER_NONE;

    // The registered command is unquoted, spaces and all; a typed one may
    // be quoted or end with blanks or a backslash.
    const char *begin = p + 1;
    int32_t length = TrimBlanks(begin, TextLength(begin));
    if (length > 0 && begin[0] == '"') {
        begin++;
        length--;
    }
    if (length > 0 && begin[length - 1] == '"')
        length--;
    length = TrimBlanks(begin, length);
    int32_t n = CopyText(dir, capacity, begin, length);
    for (int32_t i = 0; i < n; i++)
        if (dir[i] == '/')
            dir[i] = '\\';
    if (n < length)
        return FOLDER_TOOLONG;
    // One trailing backslash goes, but not the one that makes "C:\" a root.
    if (n > 1 && dir[n - 1] == '\\' && dir[n - 2] != ':')
        dir[--n] = '\0';
    return n > 0 ? FOLDER_OK : FOLDER_NONE;
}

UINT CheckForm(const char *dir)
{
    int32_t length = TextLength(dir);
    bool drive = IsLetter(dir[0]) && dir[1] == ':' && dir[2] == '\\';
    bool unc = dir[0] == '\\' && dir[1] == '\\';
    if (!drive && !unc)
        return IDS_NOTFULL;
    // A UNC path starts with two components of its own, server and share.
    int32_t skip = drive ? 3 : 2;
    int32_t rootComponents = drive ? 0 : 2;
    int32_t count = CountComponents(dir + skip, length - skip);
    if (count < 0)
        return IDS_BADNAME;
    if (count < rootComponents)
        return IDS_NOTFULL;
    if (count == rootComponents)
        return IDS_ROOT;
    return 0;
}

bool IsWithin(const char *path, const char *folder)
{
    char p[MAX_PATH], f[MAX_PATH];
    int32_t pn = ComparablePath(p, sizeof p, path);
    int32_t fn = ComparablePath(f, sizeof f, folder);
    return fn > 0 && pn >= fn && ComparePrefix(p, f, fn) == 0 &&
           (p[fn] == '\0' || p[fn] == '\\');
}

bool SameParent(const char *first, const char *second)
{
    char a[MAX_PATH], b[MAX_PATH];
    ComparablePath(a, sizeof a, first);
    ComparablePath(b, sizeof b, second);
    int32_t drive, aDir, bDir, ext;
    SplitPath(a, &drive, &aDir, &ext);
    SplitPath(b, &drive, &bDir, &ext);
    return aDir > 0 && aDir == bDir && ComparePrefix(a, b, aDir) == 0;
}

bool LongForm(const char *path, char *out, int32_t capacity)
{
    int32_t root = RootLength(path);
    if (root == 0)
        return false;
    for (const char *c = path; *c != '\0'; c++)
        if (*c == '*' || *c == '?')
            return false;
    int32_t n = CopyText(out, capacity, path, root);
    const char *cursor = path + root;
    while (*cursor != '\0') {
        char component[MAX_PATH];
        NextField(cursor, component, sizeof component, '\\');
        if (component[0] == '\0')
            continue;
        if (out[n - 1] != '\\')
            n = AppendText(out, capacity, n, "\\", 1);
        int32_t start = n;
        int32_t length = TextLength(component);
        if (AppendText(out, capacity, start, component, length) != start + length)
            return false;
        // The file system gives each component's long name, whatever form
        // it was written in: "PROGRA~1" comes back as "Program Files".
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA(out, &found);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        FindClose(find);
        length = TextLength(found.cFileName);
        n = AppendText(out, capacity, start, found.cFileName, length);
        if (n != start + length)
            return false;
    }
    return true;
}

