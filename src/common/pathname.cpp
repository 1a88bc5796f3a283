// Device names and plain path components, by their bytes alone.
#include "pathname.h"

static char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

static bool SameLetters(const char *text, int32_t length, const char *upper)
{
    int32_t i = 0;
    for (; i < length && upper[i] != '\0'; i++)
        if (Upper(text[i]) != upper[i])
            return false;
    return i == length && upper[i] == '\0';
}

bool IsDeviceName(const char *name, int32_t length)
{
    // The system looks at the name up to its first dot, blanks dropped:
    // "LPT2.TXT" and "CON .txt" are devices as much as "PRN".
    int32_t base = 0;
    while (base < length && name[base] != '.')
        base++;
    while (base > 0 && (name[base - 1] == ' ' || name[base - 1] == '\t'))
        base--;
    static const char *const plain[] = { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
    for (const char *device : plain)
        if (SameLetters(name, base, device))
            return true;
    if (base == 4 && name[3] >= '1' && name[3] <= '9')
        return SameLetters(name, 3, "COM") || SameLetters(name, 3, "LPT");
    return false;
}

static bool IsPlainName(const char *name, int32_t length)
{
    if (length == 0 || name[length - 1] == '.' || name[length - 1] == ' ')
        return false;
    for (int32_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            return false;
    }
    return !IsDeviceName(name, length);
}

int32_t PlainComponents(const char *path, int32_t length)
{
    int32_t count = 0, start = 0;
    for (int32_t i = 0; i <= length; i++) {
        if (i < length && path[i] != '\\' && path[i] != '/')
            continue;
        if (!IsPlainName(path + start, i - start))
            return -1;
        count++;
        start = i + 1;
    }
    return count;
}

unsigned char UpperName(unsigned char byte)
{
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
        return static_cast<unsigned char>(byte - 0x20);
    if (byte == 0x9A || byte == 0x9C || byte == 0x9E)
        return static_cast<unsigned char>(byte - 0x10);
    return byte == 0xFF ? 0x9F : byte;
}
