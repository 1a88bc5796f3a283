// The uninstaller's state record and its operations: the folder named on the
// command line, the refusals, the files of the list, the shortcuts.
#ifndef PURGEL_PURGEL_H
#define PURGEL_PURGEL_H

#include <windows.h>
#include <cstdint>
#include "text.h"

// Exit codes, for whoever started the removal.
enum {
    EXIT_REMOVED = 0,     // nothing of the product remains
    EXIT_REMAINS = 1,     // something does: a file in use, or no list
    EXIT_USAGE = 2,       // no folder on the command line
    EXIT_REFUSED = 3,     // a folder that is not removed; nothing touched
    EXIT_DECLINED = 4,    // the user answered "Non"; nothing touched
};

// Everything the removal keeps between its steps. Zero-filled at start; the
// installer's record (Globals) is used only for hInstance, through which the
// shared script reader loads its messages.
struct PurgelState {
    OSVERSIONINFOA osVersion;        // dwPlatformId 0 = Win32s
    HINSTANCE hInstance;
    char szCaption[64];
    char szFilesSection[32];
    char szListName[32];

    char szDir[MAX_PATH];            // the installation folder, "/" made "\"
    char szLongDir[MAX_PATH];        // the same with each component's long name
    char szListPath[MAX_PATH];       // szDir\PURGEL.LST

    // The list, read whole before anything is deleted; null without a list.
    HGLOBAL hList;
    char *pList;
    int32_t listStart;               // first line of its [Fichiers] section

    char szRemains[MAX_PATH];        // the first file of ours that stayed
};

extern PurgelState Purge;

// What TakeFolder found on a command line.
enum { FOLDER_OK, FOLDER_NONE, FOLDER_TOOLONG };

// Folder names (folder.cpp)
int TakeFolder(const char *commandLine, char *dir, int32_t capacity);
UINT CheckForm(const char *dir);
bool IsWithin(const char *path, const char *folder);
bool SameName(const char *first, const char *second);
bool SameParent(const char *first, const char *second);
bool LongForm(const char *path, char *out, int32_t capacity);

// Refusals (refuse.cpp)
bool IsSystemFolder(const char *dir);
bool IsRegistered(const char *dir);
UINT CheckDestination();

// The list, its files and folders, the registration (files.cpp)
int32_t ReadList();
void FreeList();
bool DeleteInstalledFile(const char *path);
void NoteRemains(const char *path);
void RemoveFiles();
void RemoveFolders();
void RemoveRegistration();

// Shortcuts (links.cpp)
void RemoveLinks();

#endif
