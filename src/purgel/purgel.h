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
// shared layer's record (Shared) has the instance, /S and the log.
struct PurgelState {
    OSVERSIONINFOA osVersion;        // dwPlatformId 0 = Win32s
    HINSTANCE hInstance;
    char szCaption[64];
    char szFilesSection[32];
    char szListName[32];

    char szDir[MAX_PATH];            // the installation folder, "/" made "\"
    char szLongDir[MAX_PATH];        // the same with each component's long name
    char szShortDir[MAX_PATH];       // szLongDir's parent, "\", the folder's short name
    char szFinalDir[MAX_PATH];       // where the folder really lies, on Vista and
                                     // later; empty where the system cannot say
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
// Whether the command line starts with /S: nothing is shown or asked.
bool IsQuietCommand(const char *commandLine);
UINT CheckForm(const char *dir);
bool IsWithin(const char *path, const char *folder);
bool SameParent(const char *first, const char *second);
bool LongForm(const char *path, char *out, int32_t capacity);

// Refusals (refuse.cpp)
bool IsSystemFolder(const char *dir);
bool IsRegistered(const char *dir);
UINT CheckDestination();

// The list, its files and folders, the registration (files.cpp)
int32_t ReadList();
void FreeList();
void NoteRemains(const char *path);
void RemoveFiles();
void RemoveFolders();
void RemoveRegistration();

// Deleting what is ours and only that (erase.cpp). EraseFile deletes the
// file at path unless a folder between its first `base` characters (a
// folder whose final path is baseFinal) and the file is a link, the file is
// a link or a folder, or it lies elsewhere than its name says; then it is
// passed over. Kept: it is still there after the attempt.
enum { ERASE_GONE, ERASE_PASSED, ERASE_KEPT };
bool IsGone(DWORD error);
int EraseFile(const char *path, int32_t base, const char *baseFinal);
// Removes an empty folder on the same terms; never a link.
void EraseFolder(const char *path, int32_t base, const char *baseFinal);

// Shortcuts (links.cpp): whether a shortcut's target lies in the folder,
// in whatever form it was stored.
bool IsOurs(const char *target);
void RemoveLinks();

#endif
