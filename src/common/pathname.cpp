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

int32_t UnplainComponent(const char *path, int32_t length, int32_t *partLength)
{
    int32_t start = 0;
    for (int32_t i = 0; i <= length; i++) {
        if (i < length && path[i] != '\\' && path[i] != '/')
            continue;
        if (!IsPlainName(path + start, i - start)) {
            *partLength = i - start;
            return start;
        }
        start = i + 1;
    }
    return -1;
}

int32_t PlainComponents(const char *path, int32_t length)
{
    int32_t partLength;
    if (UnplainComponent(path, length, &partLength) >= 0)
        return -1;
    int32_t count = 1;
    for (int32_t i = 0; i < length; i++)
        if (path[i] == '\\' || path[i] == '/')
            count++;
    return count;
}

int32_t FolderPartsStart(const char *path)
{
    char drive = Upper(path[0]);
    if (drive >= 'A' && drive <= 'Z' && path[1] == ':' && path[2] == '\\')
        return 3;
    return path[0] == '\\' && path[1] == '\\' ? 2 : 0;
}
