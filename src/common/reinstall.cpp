// The registered folder, version order and replacement names, by their
// bytes alone.
#include "reinstall.h"
#include "text.h"
#include "pathname.h"

const char szReplacementSuffix[] = ".~nv";

int32_t RegisteredFolder(const char *location, const char *uninstall, char *out,
                         int32_t capacity)
{
    if (capacity < 1)
        return 0;
    out[0] = '\0';
    const char *folder = location;
    if (folder == nullptr || folder[0] == '\0') {
        folder = uninstall;
        while (folder != nullptr && *folder != '\0' && *folder != '/')
            folder++;
        if (folder == nullptr || *folder == '\0')
            return 0;
        folder++;
    }
    int32_t root = RootLength(folder);
    if (root == 0)
        return 0;
    int32_t length = TextLength(folder);
    for (int32_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(folder[i]);
        if (c < 0x20 || c == '/' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|' || (c == ':' && i != 1))
            return 0;
    }
    while (length > root && folder[length - 1] == '\\')
        length--;
    // A root alone is no product's folder.
    if (length <= root || length >= capacity)
        return 0;
    return CopyText(out, capacity, folder, length);
}

// One part of a version: its digits without leading zeros, from *cursor to
// the next dot or the end; false when it has no digits or another character.
static bool NextPart(const char *&cursor, const char *&digits, int32_t &count)
{
    const char *start = cursor;
    while (*cursor >= '0' && *cursor <= '9')
        cursor++;
    if (cursor == start || (*cursor != '.' && *cursor != '\0'))
        return false;
    digits = start;
    while (digits < cursor - 1 && *digits == '0')
        digits++;
    count = static_cast<int32_t>(cursor - digits);
    if (*cursor == '.') {
        cursor++;
        if (*cursor == '\0')
            return false;
    }
    return true;
}

// Compared as digit strings, so that no part is too long to count.
int32_t CompareVersions(const char *first, const char *second)
{
    if (first == nullptr || second == nullptr || first[0] == '\0' || second[0] == '\0')
        return VERSION_UNKNOWN;
    static const char zero[] = "0";
    int32_t order = 0;
    while (*first != '\0' || *second != '\0') {
        const char *a = zero, *b = zero;
        int32_t an = 1, bn = 1;
        if (*first != '\0' && !NextPart(first, a, an))
            return VERSION_UNKNOWN;
        if (*second != '\0' && !NextPart(second, b, bn))
            return VERSION_UNKNOWN;
        if (order != 0)
            continue;
        if (an != bn)
            order = an < bn ? -1 : 1;
        else
            for (int32_t i = 0; i < an && order == 0; i++)
                if (a[i] != b[i])
                    order = a[i] < b[i] ? -1 : 1;
    }
    return order;
}

int32_t ReplacementName(const char *target, char *out, int32_t capacity)
{
    int32_t length = TextLength(target);
    int32_t suffix = static_cast<int32_t>(sizeof szReplacementSuffix) - 1;
    if (capacity < 1 || length == 0 || length + suffix >= capacity) {
        if (capacity >= 1)
            out[0] = '\0';
        return 0;
    }
    int32_t n = CopyText(out, capacity, target, length);
    return AppendText(out, capacity, n, szReplacementSuffix, suffix);
}
