// Loading the install script and finding its sections, with error reports.
#ifndef SCRIPT_SCRIPT_H
#define SCRIPT_SCRIPT_H

#include <windows.h>
#include <cstdint>
#include "scan.h"

// Loads the whole file into a locked, zero-terminated movable block.
// Returns 0, or -1 after its message box (nothing stays allocated).
int32_t FileRead(const char *caption, HWND owner, const char *path,
                 HGLOBAL *outBlock, char **outText);

// ScanForSection, with message 2055 when the section is missing and report
// is non-zero.
int32_t FindSection(const char *caption, HWND owner, const char *name,
                    int report, const char *text, int32_t *position);

#endif
