// Names within a folder that Windows does not take for a plain file of that
// folder. Free of <windows.h>: list values come from files.
#ifndef COMMON_PATHNAME_H
#define COMMON_PATHNAME_H

#include <cstdint>

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 (and the console's CONIN$, CONOUT$),
// letter case aside, with or without an extension or trailing blanks: in
// any folder such a name opens the device, not a file.
bool IsDeviceName(const char *name, int32_t length);

// Whether a [Fichiers] value names a file of the Windows directory: it
// starts with "%".
inline bool NamesWindowsFile(const char *value, int32_t length)
{
    return length > 0 && value[0] == '%';
}

// What keeps one name (no separators in it) from being a plain file name.
enum NameFault : int32_t {
    NAME_PLAIN,
    NAME_EMPTY,
    NAME_DOTS,              // "." or ".."
    NAME_CONTROL,           // a control character
    NAME_CHARACTER,         // one of : * ? " < > |
    NAME_DEVICE,
    NAME_TRAILING_DOT,
    NAME_TRAILING_BLANK,
};

// The first fault of name, in the order above; *at (when given) is where
// a bad character stands.
NameFault NameFaultOf(const char *name, int32_t length, int32_t *at = nullptr);

// The length of a path part once Windows has read it: the last part of a
// path loses its trailing dots and blanks ("FIN." opens "FIN"), a folder
// part before a separator keeps them ("AIDE \X" is not "AIDE\X"), and "."
// and ".." stay as they are.
int32_t KeptLength(const char *part, int32_t length, bool last);

// The number of names in a path relative to a folder; 0 for an empty one,
// -1 when it would not name a file inside the folder: a reserved character,
// an empty part (a leading "\"), a part ending in a dot or blank (".", ".."
// and the names Windows would change). "\" and "/" both separate. Device
// names count as names: the path is not yet one that is opened.
int32_t CountComponents(const char *text, int32_t length);

// Length of a full path's root: "X:\", or "\\server\share" (neither name
// empty) and the "\" behind it (the whole path when nothing follows the
// share); 0 for any other path.
int32_t RootLength(const char *path);

// Counts the components of a relative path that the system has already
// resolved (GetFullPathNameA): -1 unless each is a plain name, that is not
// empty, not "." or "..", without a trailing dot or blank, without ":",
// wildcards or control characters, and not a device.
int32_t PlainComponents(const char *path, int32_t length);

// The first part of a destination made by the DIRECTORY dialog, past its
// root ("X:\", or a share taken from the current directory) and one
// trailing separator, that is not such a plain name: its offset, with its
// length in *partLength (0 for an empty part); -1 when every part is plain
// or the destination is a root. The uninstaller refuses a folder with such
// a part, so the installer must not install into one.
int32_t DestinationFault(const char *dest, int32_t length, int32_t *partLength);

// A byte of a code page 1252 name in upper case, as Windows compares names.
unsigned char UpperName(unsigned char byte);

#endif
