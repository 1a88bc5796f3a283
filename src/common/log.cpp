// The run's log. The file stays open for the whole run; each line is
// written whole, so that a run cut short leaves whole lines behind.
#include <cstdarg>
#include <cstdio>
#include "log.h"
#include "state.h"
#include "text.h"

bool OpenLog(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Appended to, never truncated: earlier runs stay readable.
    SetFilePointer(file, 0, nullptr, FILE_END);
    Globals.hLog = file;
    return true;
}

bool OpenTempLog(const char *name)
{
    char path[MAX_PATH];
    DWORD length = GetTempPathA(sizeof path, path);
    if (length == 0 || length >= sizeof path)
        return false;
    int32_t n = static_cast<int32_t>(length);
    if (path[n - 1] != '\\')
        n = AppendText(path, sizeof path, n, "\\", 1);
    int32_t nameLength = TextLength(name);
    // A cut name would be another file.
    if (AppendText(path, sizeof path, n, name, nameLength) != n + nameLength)
        return false;
    return OpenLog(path);
}

void CloseLog()
{
    if (Globals.hLog)
        CloseHandle(Globals.hLog);
    Globals.hLog = nullptr;
}

void LogText(const char *text)
{
    if (!Globals.hLog)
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
    WriteFile(Globals.hLog, line, static_cast<DWORD>(at), &written, nullptr);
}

void LogLine(UINT id, ...)
{
    if (!Globals.hLog)
        return;
    char format[256] = "";
    LoadStringA(Globals.hInstance, id, format, sizeof format);
    char text[1536];
    va_list args;
    va_start(args, id);
    FormatTextList(text, sizeof text, format, args);
    va_end(args);
    LogText(text);
}

void LogMessage(UINT id, const char *argument)
{
    if (!Globals.hLog)
        return;
    char format[256] = "";
    LoadStringA(Globals.hInstance, id, format, sizeof format);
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
    unsigned long long ko = bytes / 1024 + (roundUp && bytes % 1024 != 0 ? 1 : 0);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + ko % 10);
        ko /= 10;
    } while (ko != 0);
    int at = 0;
    while (n > 0 && at < capacity - 1)
        text[at++] = digits[--n];
    if (capacity > 0)
        text[at] = '\0';
}
