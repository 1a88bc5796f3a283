// Scanning the install script: lines end at LF (a CR before it belongs to
// the terminator); the text ends at its first zero byte.
#include "scan.h"
#include "text.h"

// Finds the end of the line at text + start: *contentEnd is where the
// terminator begins; returns the offset just past the terminator.
static int32_t LineEnd(const char *text, int32_t start, int32_t *contentEnd)
{
    int32_t i = start;
    while (text[i] != '\0' && text[i] != '\n')
        i++;
    if (text[i] == '\0') {
        *contentEnd = i;
        return i;
    }
    *contentEnd = (i > start && text[i - 1] == '\r') ? i - 1 : i;
    return i + 1;
}

int32_t NextLine(const char *text, int32_t start)
{
    int32_t contentEnd;
    return LineEnd(text, start, &contentEnd);
}

bool HeaderNames(const char *line, const char *name)
{
    if (line[0] != '[')
        return false;
    // A zero byte of the text never equals a byte of the name, so the
    // comparison stops at the text's end at the latest.
    const char *p = line + 1;
    int32_t i = 0;
    while (name[i] != '\0' && p[i] == name[i])
        i++;
    return name[i] == '\0';
}

int32_t ScanForSection(const char *name, const char *text, int32_t *position)
{
    int32_t pos = 0;
    while (text[pos] != '\0') {
        // A header's "[" is never a terminator, so the line is not empty.
        bool found = HeaderNames(text + pos, name);
        pos = NextLine(text, pos);
        if (found) {
            *position = pos;
            return 0;
        }
    }
    *position = pos;
    return -1;
}

int32_t ReadScriptLine(char *line, int32_t *keyLength, char **pValue,
                       int32_t *valueLength)
{
    if (line[0] == '\0' || line[0] == '[')
        return 0;
    int32_t contentEnd;
    int32_t length = LineEnd(line, 0, &contentEnd);
    *keyLength = 0;
    *pValue = nullptr;
    *valueLength = 0;
    if (contentEnd == 0 || line[0] == ';')
        return length;

    int32_t equals = 0;
    while (equals < contentEnd && line[equals] != '=')
        equals++;
    if (equals == contentEnd) {
        *keyLength = contentEnd;
        return length;
    }
    int32_t key = equals;
    while (key > 0 && (line[key - 1] == ' ' || line[key - 1] == '\t'))
        key--;
    int32_t value = key;
    while (value < contentEnd &&
           (line[value] == ' ' || line[value] == '\t' || line[value] == '='))
        value++;
    *keyLength = key;
    *pValue = line + value;
    *valueLength = contentEnd - value;
    return length;
}

int32_t MatchInstallKey(const char *line, const char *const names[INSTALL_KEY_COUNT])
{
    // A line shorter than a name differs at its end (its terminator).
    for (int32_t key = 0; key < INSTALL_KEY_COUNT; key++)
        if (ComparePrefix(line, names[key], TextLength(names[key])) == 0)
            return key;
    return -1;
}
