// The install sequence: main window procedure, its two dialogs, the copy step.
#ifndef INSTALL_INSTALL_H
#define INSTALL_INSTALL_H

#include <windows.h>
#include <cstdint>

// Exit codes of Install.exe, for whoever started it.
enum {
    EXIT_INSTALLED = 0,    // nothing failed
    EXIT_FAILURES = 1,     // installed, with failures
    EXIT_ABANDONED = 2,    // Annuler, or the main window closed
    EXIT_NOT_STARTED = 3,  // no script, a wrong command line, a refused destination
    EXIT_NO_SPACE = 4,     // unattended, the destination's volume too small
    EXIT_NEWER = 5,        // a newer version is installed; nothing written
    EXIT_RESTART = 3010,   // installed, a restart finishes the replacements
};

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Closing chain: each does its own work, then the next link's.
LRESULT OnRegister(HWND hwnd);
LRESULT OnReport(HWND hwnd);

// DIRECTORY dialog
INT_PTR CALLBACK DirectoryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void CenterWindow(HWND parent, HWND dialog);
// Turns the text typed in the dialog into the full path in szDestDir;
// false, szDestDir unchanged, when it would not fit whole (the full path,
// cut at 259 characters, is then in szTarget for the message).
bool MakeDestination(const char *typed);
// The destination under /S, without the dialog: /D= or the dialog's
// proposal, under the same rules. IDC_INSTALL, or IDC_CANCEL with the exit
// code set (refused, or too little space).
INT_PTR ChooseQuietDestination();

// Free space (space.cpp): the destination's volume against the pre-scan's
// total of the files that go under it; both are logged.
enum SpaceCheck { SPACE_ENOUGH, SPACE_SHORT, SPACE_UNKNOWN };
SpaceCheck CheckFreeSpace(unsigned long long *freeBytes);

// COPY dialog
INT_PTR CALLBACK CopyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void DrawProgressBar(HWND dialog, int id, WORD percent);

// Copy step
void OnNextFile(HWND hwnd);
void OnCopyBlock(HWND hwnd);
int32_t CreatePathDirs(const char *caption, HWND owner, char *path);

// Sources (source.cpp)
int32_t GetFileLength(HANDLE file);
// The current [Fichiers] line names a file: blank and comment lines, a lone
// "=" and text without "=" (no value to read) do not.
bool LineNamesFile();
// Where the current line's file goes: a "%" value into the Windows
// directory (the "%" then taken off the value), none on Win32s.
enum FileTarget { TARGET_DEST, TARGET_WINDOWS, TARGET_NONE };
FileTarget TakeFileTarget();
// Puts the current line's value after the first `length` characters of
// path; false when it does not fit (the cut path is left for a message to
// name, but no file is ever read or written under it).
bool PutValue(char *path, int32_t capacity, int32_t length);
// Opens the current line's source (its value after the installer's directory)
// for reading; a path that does not fit is never opened under a cut name.
HANDLE OpenSourceFile();

// Start-up's total of the listed files' lengths (prescan.cpp); one box per
// file that cannot be opened.
void PrescanFiles();

// Destinations (target.cpp). Whether target may be written: no device and
// no link or junction between its first `base` characters (the folder
// installed into) and the file. Then, for the target just allowed, its
// creation or the opening of the file there, in that folder only; a file
// with other names is replaced.
bool TargetAllowed(const char *target, int32_t base);
HANDLE CreateTargetFile(const char *target);

// Reinstallation (reinstall.cpp). The registered folder and version, read
// and logged; whether a folder is the registered one (true when there is
// none). The questions, asked (or, under /S, logged with their default
// "Non"): true to go on.
void ReadRegistration();
bool IsRegisteredFolder(const char *dir);
bool AcceptOlderVersion(HWND owner);
bool AcceptSecondCopy(HWND owner);
// The new file of a replacement (in szReplacement) takes szTarget's name,
// now or at the next restart; false when neither could be done (the new
// file is then gone). Abandoning removes the new file. The restart box,
// after the closing message, when replacements wait.
bool ReplaceTarget();
void AbandonReplacement();
void ShowRestartBox();

#endif
