// What the code both programs link (message boxes, the log, the script
// reader) knows of the program running it: each program sets it at start.
// The installer's own state (state.h) and Purgel's (purgel.h) are theirs.
#ifndef COMMON_SHARED_H
#define COMMON_SHARED_H

#include <windows.h>
#include <cstdint>

struct SharedState {
    HINSTANCE hInstance;             // whose string table the texts come from
    int32_t quiet;                   // /S: no box is shown, the default button answers
    HANDLE hLog;                     // null when no log is written
};

extern SharedState Shared;

#endif
