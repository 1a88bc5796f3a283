// Device names and plain path components, by their bytes alone.
#include "pathname.h"

// ASCII-only folding: bytes outside a to z, including any above 0x7F, come back unchanged.
static char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True only when the first length bytes match the upper-case word and both end together: "CO" and
// "CONX" do not match "CON".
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
    // base stops at the first dot, or at length when there is none: "LPT2.TXT" gives 4.
    while (base < length && name[base] != '.')
        base++;
    while (base > 0 && (name[base - 1] == ' ' || name[base - 1] == '\t'))
        base--;
    static const char *const plain[] = { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
    for (const char *device : plain)
        if (SameLetters(name, base, device))
            return true;
    // Only a fourth letter from 1 to 9 makes a port: "COM0" and "COM10" are not devices, while
    // "com3.log" has base 4 and matches.
    if (base == 4 && name[3] >= '1' && name[3] <= '9')
        return SameLetters(name, 3, "COM") || SameLetters(name, 3, "LPT");
    return false;
}

NameFault NameFaultOf(const char *name, int32_t length, int32_t *at)
{
    if (length == 0)
        return NAME_EMPTY;
    // Checked before the character scan, since a dot is no bad character and ".." would otherwise
    // come out plain.
    if ((length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.'))
        return NAME_DOTS;
    for (int32_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool control = c < 0x20;
        if (control || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|') {
            if (at)
                *at = i;
            return control ? NAME_CONTROL : NAME_CHARACTER;
        }
    }
    // Reached only once every byte passed, and before the trailing checks, so "CON." reports
    // NAME_DEVICE rather than NAME_TRAILING_DOT.
    if (IsDeviceName(name, length))
        return NAME_DEVICE;
    if (name[length - 1] == '.')
        return NAME_TRAILING_DOT;
    if (name[length - 1] == ' ')
        return NAME_TRAILING_BLANK;
    return NAME_PLAIN;
}

int32_t KeptLength(const char *part, int32_t length, bool last)
{
    // ".." is returned whole, as trimming would leave nothing; "FIN. " as a last part keeps 3.
    if (!last || NameFaultOf(part, length) == NAME_DOTS)
        return length;
    while (length > 0 && (part[length - 1] == '.' || part[length - 1] == ' '))
        length--;
    return length;
}

// The components of path up to length when each passes: -1 otherwise.
template <typename Passes>
static int32_t Components(const char *path, int32_t length, Passes passes)
{
    int32_t count = 0, start = 0;
    // Running to i == length checks the last part without a trailing separator, so an empty path
    // is one empty part and fails NAME_EMPTY; a doubled separator fails the same way.
    for (int32_t i = 0; i <= length; i++) {
        if (i < length && path[i] != '\\' && path[i] != '/')
            continue;
        if (!passes(NameFaultOf(path + start, i - start), path + start, i - start))
            return -1;
        count++;
        start = i + 1;
    }
    return count;
}

int32_t PlainComponents(const char *path, int32_t length)
{
    return Components(path, length,
                      [](NameFault fault, const char *, int32_t) { return fault == NAME_PLAIN; });
}

int32_t CountComponents(const char *text, int32_t length)
{
    // Without this, Components would report the single empty part as -1.
    if (length == 0)
        return 0;
    return Components(text, length, [](NameFault fault, const char *name, int32_t n) {
        // A device name passes only when Windows would keep it whole: "CON" counts, "CON." does
        // not.
        return fault == NAME_PLAIN || (fault == NAME_DEVICE && KeptLength(name, n, true) == n);
    });
}

static bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int32_t RootLength(const char *path)
{
    // The backslash is required: "C:" and "C:DIR" give 0.
    if (IsLetter(path[0]) && path[1] == ':' && path[2] == '\\')
        return 3;
    if (path[0] != '\\' || path[1] != '\\')
        return 0;
    // The server's name and the share's, neither empty.
    int32_t i = 2;
    for (int32_t part = 0; part < 2; part++) {
        int32_t start = i;
        while (path[i] != '\0' && path[i] != '\\')
            i++;
        // The server must be followed by a separator; the share may end the path: "\\\\SRV\\SH"
        // gives 8, "\\\\SRV\\SH\\X" gives 9.
        if (i == start || (part == 0 && path[i] != '\\'))
            return 0;
        if (path[i] == '\\')
            i++;
    }
    return i;
}

int32_t DestinationFault(const char *dest, int32_t length, int32_t *partLength)
{
    int32_t start = RootLength(dest);
    // At most one trailing separator goes, and never one inside the root, so "C:\\" stays a bare
    // root.
    if (length > start && (dest[length - 1] == '\\' || dest[length - 1] == '/'))
        length--;
    // A bare root never enters the loop. For "C:\\A\\CON\\B", "A" passes, then 5 is returned with
    // *partLength 3.
    for (int32_t i = start; i <= length && start < length; i++) {
        if (i < length && dest[i] != '\\' && dest[i] != '/')
            continue;
        if (NameFaultOf(dest + start, i - start) != NAME_PLAIN) {
            *partLength = i - start;
            return start;
        }
        start = i + 1;
    }
    return -1;
}

unsigned char UpperName(unsigned char byte)
{
    // Bytes 0xE0 to 0xFE except 0xF7 drop by 0x20: 0xE9 becomes 0xC9.
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
        return static_cast<unsigned char>(byte - 0x20);
    // Three bytes drop by 0x10 and 0xFF maps to 0x9F; all other bytes, upper case included, stay.
    if (byte == 0x9A || byte == 0x9C || byte == 0x9E)
        return static_cast<unsigned char>(byte - 0x10);
    return byte == 0xFF ? 0x9F : byte;
}
