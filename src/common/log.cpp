// The run's log. The file stays open for the whole run; each line is
// written whole, so that a run cut short leaves whole lines behind.
#include <cstdarg>
#include <cstdio>
#include "log.h"
#include "shared.h"
#include "text.h"
#include "pathrule.h"

bool OpenLog(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Appended to, never truncated: earlier runs stay readable.
    SetFilePointer(file, 0, nullptr, FILE_END);
    Shared.hLog = file;
    return true;
}

// Whether an open default log is the file meant: a disk file with one name
// and, where the system names final paths, at the temporary folder's own
// final path (which may be a junction to another drive) under its name. A
// link, a second name of another file or a device planted at the name
// beforehand would have this program write where its planter chose.
static bool IsOwnLog(HANDLE file, const char *folder, const char *name)
{
    if (GetFileType(file) != FILE_TYPE_DISK || NameCount(file) > 1)
        return false;
    if (!KnowsFinalPaths())
        return true;
    char final[MAX_PATH];
    return FinalFolderPath(folder, final, sizeof final) > 0 &&
           FinalPathIs(file, final, name, TextLength(name));
}

bool OpenTempLog(const char *name)
{
    char path[MAX_PATH];
    DWORD length = GetTempPathA(sizeof path, path);
    int32_t nameLength = TextLength(name);
    if (length == 0 || length >= sizeof path || IsDeviceName(name, nameLength))
        return false;
    int32_t n = static_cast<int32_t>(length);
    if (path[n - 1] != '\\')
        n = AppendText(path, sizeof path, n, "\\", 1);
    // A cut name would be another file.
    if (AppendText(path, sizeof path, n, name, nameLength) != n + nameLength)
        return false;
    // A new file first: CREATE_NEW follows no link left at the name.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
        file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    path[n > 3 ? n - 1 : n] = '\0';
    if (!IsOwnLog(file, path, name)) {
        CloseHandle(file);
        return false;
    }
    SetFilePointer(file, 0, nullptr, FILE_END);
    Shared.hLog = file;
    return true;
}

void OpenRunLog(const char *given, const char *name, int32_t nameLength)
{
    if (given[0] != '\0') {
        OpenLog(given);
        return;
    }
    if (!Shared.quiet || nameLength == 0)
        return;
    char file[MAX_PATH];
    int32_t n = CopyText(file, sizeof file, name, nameLength);
    int32_t drive, dir, ext;
    SplitPath(file, &drive, &dir, &ext);
    if (ext > 0)
        n = ext;
    if (AppendText(file, sizeof file, n, ".LOG", 4) == n + 4)
        OpenTempLog(file);
}

void CloseLog()
{
    if (Shared.hLog)
        CloseHandle(Shared.hLog);
    Shared.hLog = nullptr;
}

void LogText(const char *text)
{
    if (!Shared.hLog)
        return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char line[2048];
    int32_t n = FormatText(line, sizeof line, "%04u-%02u-%02u %02u:%02u:%02u ", now.wYear,
                           now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    // The line break is kept free: the text is cut before it, never the break.
    const int32_t room = static_cast<int32_t>(sizeof line) - 2;
    int32_t at = AppendText(line, room, n, text, TextLength(text));
    for (int32_t i = n; i < at; i++)
        if (static_cast<unsigned char>(line[i]) < 0x20)
            line[i] = ' ';
    line[at++] = '\r';
    line[at++] = '\n';
    DWORD written;
    WriteFile(Shared.hLog, line, static_cast<DWORD>(at), &written, nullptr);
}

void LogLine(UINT id, ...)
{
    if (!Shared.hLog)
        return;
    char format[256] = "";
    LoadStringA(Shared.hInstance, id, format, sizeof format);
    char text[1536];
    va_list args;
    va_start(args, id);
    FormatTextList(text, sizeof text, format, args);
    va_end(args);
    LogText(text);
}

void LogMessage(UINT id, const char *argument)
{
    if (!Shared.hLog)
        return;
    char format[256] = "";
    LoadStringA(Shared.hInstance, id, format, sizeof format);
    char text[sizeof format + MAX_PATH];
    FormatText(text, sizeof text, format, argument ? argument : "");
    LogText(text);
}

int32_t FormatTextList(char *text, int32_t capacity, const char *format, va_list args)
{
    if (capacity <= 0)
        return 0;
    // msvcrt's: -1, or capacity - 1 without a terminator, when the text is cut.
    int n = _vsnprintf(text, static_cast<size_t>(capacity - 1), format, args);
    text[capacity - 1] = '\0';
    return n < 0 ? capacity - 1 : n;
}

int32_t FormatText(char *text, int32_t capacity, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t n = FormatTextList(text, capacity, format, args);
    va_end(args);
    return n;
}

void KoText(unsigned long long bytes, bool roundUp, char *text, int capacity)
{
    unsigned long long ko = (bytes >> 10) + (roundUp && (bytes & 1023) != 0 ? 1 : 0);
    // Divided by ten as four 16-bit parts, with 32-bit divisions: a 64-bit
    // one brings the runtime's division routines (1 KB).
    uint32_t parts[4] = {static_cast<uint32_t>(ko >> 48), static_cast<uint32_t>(ko >> 32) & 0xFFFF,
                         static_cast<uint32_t>(ko >> 16) & 0xFFFF, static_cast<uint32_t>(ko) & 0xFFFF};
    char digits[24];
    int n = 0;
    bool more;
    do {
        uint32_t rest = 0;
        more = false;
        for (uint32_t &part : parts) {
            uint32_t current = rest << 16 | part;
            part = current / 10;
            rest = current % 10;
            more = more || part != 0;
        }
        digits[n++] = static_cast<char>('0' + rest);
    } while (more);
    int at = 0;
    while (n > 0 && at < capacity - 1)
        text[at++] = digits[--n];
    if (capacity > 0)
        text[at] = '\0';
}
