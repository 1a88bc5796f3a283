// The installer's command line.
#include "switches.h"
#include "text.h"

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

static char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether text begins with name (upper case), letter case aside.
static bool Starts(const char *text, const char *name)
{
    for (; *name != '\0'; text++, name++)
        if (Upper(*text) != *name)
            return false;
    return true;
}

// Takes a value of length characters; false when it is empty or does not
// fit (a cut path would name another folder or file).
static bool TakeValue(char *out, int32_t capacity, const char *value, int32_t length)
{
    if (length <= 0 || length >= capacity)
        return false;
    CopyText(out, capacity, value, length);
    return true;
}

// /D=: the rest of the line without its trailing blanks; a pair of quotes
// around it goes, as a path never holds one.
static bool TakeDest(const char *value, char *dest, int32_t capacity)
{
    int32_t length = TextLength(value);
    while (length > 0 && IsBlank(value[length - 1]))
        length--;
    if (length >= 2 && value[0] == '"' && value[length - 1] == '"') {
        value++;
        length -= 2;
    }
    return TakeValue(dest, capacity, value, length);
}

// /LOG=: up to the next blank, or between quotes. Returns the position
// after it, or null when it is malformed.
static const char *TakeLog(const char *value, char *log, int32_t capacity)
{
    const char *end = value;
    if (*value == '"') {
        value++;
        end = value;
        while (*end != '\0' && *end != '"')
            end++;
        if (*end != '"' || (end[1] != '\0' && !IsBlank(end[1])))
            return nullptr;
        if (!TakeValue(log, capacity, value, static_cast<int32_t>(end - value)))
            return nullptr;
        return end + 1;
    }
    while (*end != '\0' && !IsBlank(*end))
        end++;
    if (!TakeValue(log, capacity, value, static_cast<int32_t>(end - value)))
        return nullptr;
    return end;
}

int32_t ReadSwitches(const char *args, int32_t *quiet, char *dest, int32_t destCapacity,
                     char *log, int32_t logCapacity)
{
    *quiet = 0;
    dest[0] = '\0';
    log[0] = '\0';
    int32_t result = 0;
    const char *p = args ? args : "";
    for (;;) {
        while (IsBlank(*p))
            p++;
        if (*p == '\0')
            return result;
        if (Starts(p, "/S") && (p[2] == '\0' || IsBlank(p[2]))) {
            *quiet = 1;
            p += 2;
            continue;
        }
        if (Starts(p, "/D=")) {
            if (!TakeDest(p + 3, dest, destCapacity))
                result = -1;
            return result;
        }
        const char *next = Starts(p, "/LOG=") ? TakeLog(p + 5, log, logCapacity) : nullptr;
        if (next) {
            p = next;
            continue;
        }
        // Anything else is refused; the rest is still read for a /S.
        result = -1;
        while (*p != '\0' && !IsBlank(*p))
            p++;
    }
}
