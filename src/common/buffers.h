// The sizes of the installer's text buffers, in bytes with the terminating
// zero: what fits is what the installer keeps. Free of <windows.h> so that
// mkdist judges lengths against the same figures.
#ifndef COMMON_BUFFERS_H
#define COMMON_BUFFERS_H

#include <cstdint>

enum : int32_t {
    NAME_BUFFER = 32,      // a section or key name from the string table
    TEXT_BUFFER = 128,     // a setting, a line's key or value, the destination,
                           // the bitmap's path, the Start-menu folder
    PATH_BUFFER = 260,     // a source or target path (the system's MAX_PATH)
};

#endif
