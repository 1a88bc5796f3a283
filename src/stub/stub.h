// The one-file program: its own record and the steps of a run. The fields
// that the shared log and message code read (instance, /S, the log) stay in
// Globals; what only this program needs lives in Stub.
#ifndef STUB_STUB_H
#define STUB_STUB_H

#include <windows.h>
#include <cstdint>
#include "payload.h"

// Exit codes of the installer, passed through; the stub's own refusals use
// the same meanings.
enum {
    STUB_ABANDONED = 2,            // "Annuler" during the extraction
    STUB_NOT_STARTED = 3,          // Win32s, a damaged file, nothing extracted
    STUB_NO_SPACE = 4,             // too little room for the extraction
};

// One extracted file: its handle, held without write or delete sharing
// until the installer has ended; null once closed.
struct StubFile {
    HANDLE handle;
};

struct StubState {
    // This program's own file, mapped whole for reading.
    char szSelfPath[MAX_PATH];
    HANDLE hSelf;
    HANDLE hMapping;
    const uint8_t *pImage;
    uint64_t imageSize;

    // The payload, once checked.
    PayloadHeader header;
    const uint8_t *pTable;
    const uint8_t *pStream;
    PayloadEntry installer;        // the table's first entry

    // The extraction folder, with its final backslash.
    char szFolder[MAX_PATH];
    int32_t folderMade;
    StubFile *files;               // header.fileCount slots
    uint32_t filesMade;            // created so far, in table order

    // The command line after the program's name, passed on as is.
    const char *args;
    char szLogPath[MAX_PATH];      // empty: no log

    // Progress (interactive only)
    HWND hwndProgress;
    DWORD startTick;
    DWORD lastLook;                // when the messages were last looked at
    int32_t shownPercent;          // -1 until the window is shown
    int32_t cancelled;
};

extern StubState Stub;

// system.cpp: USER32's functions bound (false when one is missing:
// nothing can be shown then).
bool BindUser32();

// image.cpp: the own file mapped and its payload checked whole.
bool MapSelf();
PayloadStatus CheckPayload();
void UnmapSelf();

// The extraction folder's access list (NT): full access for SYSTEM and
// Administrators, reading and running for the user, inherited by every
// folder and file made inside, nothing inherited from the temporary folder.
struct FolderSecurity {
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes;
    BYTE acl[512];
    BYTE user[256];
    PSID system, admins;
};

bool MakeFolderSecurity(FolderSecurity *security);
void FreeFolderSecurity(FolderSecurity *security);

// folder.cpp: a system DLL by its full path; the extraction folder, made
// new and private; the file paths inside it; the clean-up.
bool MakeFolder();
bool PathOf(const char *name, uint32_t nameLength, char *path, int32_t capacity);
void RemoveAll();

// extract.cpp: every file of the payload written and held; false when one
// could not be (logged) or when the user pressed "Annuler".
bool ExtractAll();

// progress.cpp: the window shown when the extraction takes a while.
void StartProgress();
void ShowProgress(uint64_t done);
void EndProgress();

// Zero-filled memory from the system.
void *StubAllocate(size_t size);
void StubRelease(void *block);

#endif
