// Bounded text operations: every write stays inside the capacity given.
#include "text.h"

// Compares byte by byte with high bytes taken as negative; a count of 0 or less returns 0 without
// reading either text.
int32_t ComparePrefix(const char *first, const char *second, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        signed char a = static_cast<signed char>(first[i]);
        signed char b = static_cast<signed char>(second[i]);
        if (a < b)
            return -1;
        if (a > b)
            return 1;
    }
    return 0;
}

int32_t CopyText(char *dest, int32_t capacity, const char *source, int32_t count)
{
    // With no room even for the terminator nothing is written, so dest may be any pointer here.
    if (capacity < 1)
        return 0;
    return AppendText(dest, capacity, 0, source, count);
}

int32_t AppendText(char *buffer, int32_t capacity, int32_t position,
                   const char *source, int32_t count)
{
    if (position < 0 || position >= capacity)
        return position;
    // Room leaves one byte for the terminator: capacity 8 and position 5 give room 2, so a count
    // of 10 copies 2 bytes, writes the NUL at 7 and returns 7.
    int32_t room = capacity - 1 - position;
    int32_t n = count < room ? count : room;
    // A negative count copies nothing but still terminates at position.
    if (n < 0)
        n = 0;
    for (int32_t i = 0; i < n; i++)
        buffer[position + i] = source[i];
    buffer[position + n] = '\0';
    return position + n;
}

template <typename Char>
static void TakeField(Char *&cursor, char *buffer, int32_t capacity, char separator)
{
    int32_t i = 0;
    while (*cursor != '\0' && *cursor != separator) {
        // Bytes past capacity - 1 are read but dropped, so an overlong field is cut rather than
        // split: "abcdef,x" with capacity 4 gives "abc" and leaves the cursor on "x".
        if (i < capacity - 1)
            buffer[i++] = *cursor;
        cursor++;
    }
    // The loop stopped on the separator or on the terminator; only the
    // separator is stepped over (a NUL separator leaves the cursor on it).
    if (*cursor != '\0')
        cursor++;
    if (capacity > 0)
        buffer[i] = '\0';
}

void NextField(const char *&cursor, char *buffer, int32_t capacity, char separator)
{
    TakeField(cursor, buffer, capacity, separator);
}

void NextField(char *&cursor, char *buffer, int32_t capacity, char separator)
{
    TakeField(cursor, buffer, capacity, separator);
}

void SplitPath(const char *path, int32_t *driveLength, int32_t *dirLength,
               int32_t *extOffset)
{
    int32_t length = TextLength(path);
    // For "C:\dir\a.b.txt" this gives drive 2, dir 7 (just past the last backslash) and ext 10
    // (the last dot).
    int32_t drive = (length >= 2 && path[1] == ':') ? 2 : 0;
    int32_t dir = drive;
    for (int32_t i = drive; i < length; i++)
        if (path[i] == '\\')
            dir = i + 1;
    int32_t ext = 0;
    for (int32_t i = dir; i < length; i++)
        if (path[i] == '.')
            ext = i;
    *driveLength = drive;
    *dirLength = dir;
    *extOffset = ext;
}

bool JoinPath(char *buffer, int32_t capacity, const char *folder, const char *name)
{
    int32_t folderLength = TextLength(folder);
    int32_t nameLength = TextLength(name);
    // "C:\" gets no added backslash, so "C:\" and "b" give "C:\b", while "C:\A" and "b" give
    // "C:\A\b".
    bool separator = folderLength > 0 && folder[folderLength - 1] != '\\';
    int32_t n = CopyText(buffer, capacity, folder, folderLength);
    if (separator)
        n = AppendText(buffer, capacity, n, "\\", 1);
    n = AppendText(buffer, capacity, n, name, nameLength);
    // Any cut by CopyText or AppendText makes n shorter than the sum.
    return n == folderLength + (separator ? 1 : 0) + nameLength;
}

int32_t TextToInt(const char *text)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    // Skips blanks and the control characters 0x09 to 0x0D (tab through carriage return).
    while (*p == ' ' || (*p >= 0x09 && *p <= 0x0D))
        p++;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    // Unsigned arithmetic wraps like the 32-bit two's complement it stands for.
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9')
        value = value * 10u + static_cast<uint32_t>(*p++ - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

int32_t TextLength(const char *text)
{
    int32_t n = 0;
    while (text[n] != '\0')
        n++;
    return n;
}


const char *AfterProgramName(const char *commandLine)
{
    const char *p = commandLine;
    // A quote that is never closed runs to the end, leaving an empty text.
    if (*p == '"') {
        p++;
        while (*p != '\0' && *p != '"')
            p++;
        if (*p == '"')
            p++;
    } else {
        while (*p != '\0' && *p != ' ' && *p != '\t')
            p++;
    }
    while (*p == ' ' || *p == '\t')
        p++;
    return p;
}
