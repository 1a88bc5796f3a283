// What a [Groupe] line makes: the fields of a Start-menu link and the item
// text of a Program Manager command. Free of <windows.h> so that mkdist
// reads a line exactly as the installer does.
#ifndef SHELL_GROUPLINE_H
#define SHELL_GROUPLINE_H

#include <cstdint>
#include "buffers.h"

// Whether a [Groupe] line, as ReadScriptLine has it, ends the list: an
// empty or comment line, and a lone "=", carry neither name nor value.
inline bool EndsGroupList(int32_t keyLength, int32_t valueLength)
{
    return keyLength == 0 && valueLength == 0;
}

// The fields of one link, from a [Groupe] key and value.
struct LinkFields {
    char target[PATH_BUFFER];
    char linkFile[PATH_BUFFER];
    char description[PATH_BUFFER];
    char iconPath[PATH_BUFFER];
    int32_t iconIndex;
};

// Returns 0, or -1 when the line names no link (an empty key, or a value
// shorter than the two characters that stand before the target).
int32_t ReadLinkFields(const char *destDir, const char *folder, const char *key,
                       const char *value, LinkFields *fields);

// The AddItem argument: the value with every "%" standing for destDir, cut
// to capacity - 1 characters. Returns its length.
int32_t MakeItemText(const char *value, const char *destDir, char *item, int32_t capacity);

#endif
