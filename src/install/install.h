// The install sequence: main window procedure, its two dialogs, the copy step.
#ifndef INSTALL_INSTALL_H
#define INSTALL_INSTALL_H

#include <windows.h>
#include <cstdint>

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Closing chain: each does its own work, then the next link's.
LRESULT OnRegister(HWND hwnd);
LRESULT OnReport(HWND hwnd);

// DIRECTORY dialog
INT_PTR CALLBACK DirectoryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void CenterWindow(HWND parent, HWND dialog);
// Turns the text typed in the dialog into the full path in szDestDir.
void MakeDestination(const char *typed);

// COPY dialog
INT_PTR CALLBACK CopyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void DrawProgressBar(HWND dialog, int id, WORD percent);

// Copy step
void OnNextFile(HWND hwnd);
void OnCopyBlock(HWND hwnd);
int32_t GetFileLength(HANDLE file);
// The current [Fichiers] line names a file: blank and comment lines, a lone
// "=" and text without "=" (no value to read) do not.
bool LineNamesFile();
// Opens the current line's source (its value after the installer's directory)
// for reading; a path that does not fit is never opened under a cut name.
HANDLE OpenSourceFile();
int32_t CreatePathDirs(const char *caption, HWND owner, char *path);

// Destinations (target.cpp). Whether target may be written: no device and
// no link or junction between its first `base` characters (the folder
// installed into) and the file. Then, for the target just allowed, its
// creation or the opening of the file there, in that folder only; a file
// with other names is replaced.
bool TargetAllowed(const char *target, int32_t base);
HANDLE CreateTargetFile(const char *target);

#endif
