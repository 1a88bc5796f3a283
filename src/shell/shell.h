// Shell and system integration: Program Manager, Start menu, registry.
#ifndef SHELL_SHELL_H
#define SHELL_SHELL_H

#include <windows.h>
#include <cstdint>
#include "groupline.h"

// Key paths of the product's registry entries and of the values it reads.
extern const char szCurrentVersionKey[];   // HKLM: ProgramFilesDir
extern const char szAppPathsKey[];         // HKLM: App Paths\Morvane.exe
extern const char szUninstallKey[];        // HKLM: Uninstall\Morvane
extern const char szShellFoldersKey[];     // HKCU and HKLM: Programs, Desktop...

// Registry key paths ("A\B\C" below a predefined root).
int32_t OpenKeyPath(HKEY root, const char *path, REGSAM access, HKEY *key);
int32_t CreateKeyPath(HKEY root, const char *path, REGSAM access, HKEY *key);
void ReleaseKeyChain();
int32_t ReadRegistryValue(HKEY root, const char *path, const char *name,
                          DWORD type, char *buffer, DWORD size);
int32_t WriteRegistryValue(HKEY root, const char *path, const char *name,
                           DWORD type, const void *data, DWORD size);
// Deletes the last key of path (a key without subkeys); 0 or an error code.
int32_t DeleteRegistryKey(HKEY root, const char *path);
void RegisterProduct();

// Start-menu folder and links (Windows 95/NT branch of UM_SHORTCUTS).
void MakeStartMenuLinks(HWND hwnd);
int32_t CreateShellLink(const char *target, const char *linkFile,
                        const char *description, const char *iconPath,
                        int32_t iconIndex);

// Program Manager conversation (Win32s branch of UM_SHORTCUTS).
void StartProgmanGroup(HWND hwnd);
LRESULT OnDdeAck(HWND hwnd, WPARAM wParam, LPARAM lParam);
void OnNextItem(HWND hwnd);
LRESULT OnDdeTerminate(HWND hwnd, WPARAM wParam, LPARAM lParam);
// Ends a conversation whose server stopped answering (the wait's timer).
void OnDdeTimeout(HWND hwnd);

#endif
