// Scanning the install script text: sections and key/value lines.
// Free of <windows.h> so that it builds natively for fuzzing.
#ifndef SCRIPT_SCAN_H
#define SCRIPT_SCAN_H

#include <cstdint>

// Places *position behind the first header that names the section.
// Returns 0, or -1 with *position on the text's terminating zero.
int32_t ScanForSection(const char *name, const char *text, int32_t *position);

// Offset just past the line that starts at text + start (its LF, or the
// text's terminating zero for a last line without one).
int32_t NextLine(const char *text, int32_t start);

// Whether the line at `line` is a header naming the section: "[" in the first
// column and the name's bytes after it, exact case; the rest is not compared.
bool HeaderNames(const char *line, const char *name);

// Cuts the line at `line` into key and value. Returns the line's length with
// its terminator, or 0 at the end of the section (a header or the end of the
// text). *pValue is null for a line without "=" and for empty and comment lines.
int32_t ReadScriptLine(char *line, int32_t *keyLength, char **pValue,
                       int32_t *valueLength);

// Whether a [Fichiers] line names a file, from what ReadScriptLine made of
// it: blank and comment lines, text without "=" (no value to read) and a
// lone "=" do not.
inline bool LineNamesFile(int32_t keyLength, const char *pValue, int32_t valueLength)
{
    return pValue != nullptr && (keyLength != 0 || valueLength != 0);
}

// The [Install] keys, in the order a line is compared with them.
enum InstallKey : int32_t {
    KEY_BITMAP, KEY_APPLICATION, KEY_TITLE, KEY_DIRECTORY, KEY_GROUP, INSTALL_KEY_COUNT
};

// Which [Install] key the line at `line` sets: the first of names (given in
// InstallKey order) that the line begins with, exact case; -1 for none.
// Only as many bytes as a name holds are compared, so "TitreX" sets "Titre".
int32_t MatchInstallKey(const char *line, const char *const names[INSTALL_KEY_COUNT]);

#endif
