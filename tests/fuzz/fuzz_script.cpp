// Fuzzes the script scanner: arbitrary bytes as a script, the section search
// for the installer's names and one taken from the input, and a walk over
// every line with ReadScriptLine, checking what each call reports.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scan.h"

#include "fuzzcheck.h"

static bool Blank(char c) { return c == ' ' || c == '\t'; }

// Offset just past the first header line naming the section, or -1.
static int32_t FirstHeaderEnd(const char *name, const char *text, int32_t length)
{
    size_t n = strlen(name);
    for (int32_t start = 0; start < length;) {
        const char *feed = static_cast<const char *>(memchr(text + start, '\n', length - start));
        int32_t end = feed ? static_cast<int32_t>(feed - text) + 1 : length;
        if (text[start] == '[' && strncmp(text + start + 1, name, n) == 0)
            return end;
        start = end;
    }
    return -1;
}

// Checks one section search against a plain line-by-line search.
static void CheckSearch(const char *name, const char *text, int32_t length)
{
    int32_t position = -12345;
    int32_t result = ScanForSection(name, text, &position);
    int32_t expected = FirstHeaderEnd(name, text, length);
    if (expected < 0) {
        CHECK(result == -1 && position == length);
    } else {
        CHECK(result == 0 && position == expected);
    }
}

// Reads every line from the top, stepping over headers by hand.
static void WalkLines(char *text, int32_t length)
{
    int32_t position = 0;
    while (position < length) {
        char *line = text + position;
        const char *feed = static_cast<const char *>(memchr(line, '\n', length - position));
        int32_t expected = feed ? static_cast<int32_t>(feed - line) + 1 : length - position;
        int32_t contentEnd = feed ? expected - 1 : expected;
        if (feed && contentEnd > 0 && line[contentEnd - 1] == '\r')
            contentEnd--;

        int32_t keyLength = -7, valueLength = -7;
        char *value = reinterpret_cast<char *>(1);
        int32_t got = ReadScriptLine(line, &keyLength, &value, &valueLength);
        if (line[0] == '[') {
            // The end of a section changes nothing.
            CHECK(got == 0 && keyLength == -7 && valueLength == -7);
            CHECK(value == reinterpret_cast<char *>(1));
            position += expected;
            continue;
        }
        CHECK(got == expected);
        CHECK(keyLength >= 0 && keyLength <= contentEnd);
        CHECK(valueLength >= 0);
        const char *equals = static_cast<const char *>(memchr(line, '=', contentEnd));
        if (contentEnd == 0 || line[0] == ';' || !equals) {
            CHECK(value == nullptr && valueLength == 0);
            CHECK(keyLength == ((contentEnd == 0 || line[0] == ';') ? 0 : contentEnd));
        } else {
            int32_t at = static_cast<int32_t>(equals - line);
            CHECK(keyLength <= at);
            CHECK(keyLength == 0 || !Blank(line[keyLength - 1]));
            for (int32_t i = keyLength; i < at; i++)
                CHECK(Blank(line[i]));
            CHECK(value >= line + keyLength && value + valueLength == line + contentEnd);
            CHECK(valueLength == 0 || (!Blank(value[0]) && value[0] != '='));
        }
        position += got;
    }
    CHECK(position == length);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // First byte: length of a section name taken from the bytes after it.
    size_t nameLength = size > 0 ? data[0] % 12 : 0;
    if (nameLength + 1 > size)
        nameLength = 0;
    size_t skip = size > 0 ? 1 + nameLength : 0;

    // Exactly sized copies with one terminating zero: a read past either
    // end is caught by the address sanitizer.
    std::vector<char> name(data + (size > 0 ? 1 : 0), data + skip);
    name.push_back('\0');
    char *text = static_cast<char *>(malloc(size - skip + 1));
    memcpy(text, data + skip, size - skip);
    text[size - skip] = '\0';
    int32_t length = static_cast<int32_t>(strlen(text));

    for (const char *section : {"Install", "Fichiers", "Groupe", ""})
        CheckSearch(section, text, length);
    // A name cut short by a zero byte is still a name (maybe an empty one).
    char *own = static_cast<char *>(malloc(strlen(name.data()) + 1));
    strcpy(own, name.data());
    CheckSearch(own, text, length);
    free(own);

    WalkLines(text, length);
    free(text);
    return 0;
}
