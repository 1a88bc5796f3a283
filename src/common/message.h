// Message boxes with texts from the installer's string table.
#ifndef COMMON_MESSAGE_H
#define COMMON_MESSAGE_H

#include <windows.h>

// Shows string id as it stands.
void ShowMessage(HINSTANCE instance, const char *caption, HWND owner, UINT id,
                 UINT type);

// Formats string id with one argument and shows it; returns the button
// pressed. A "%s" text takes the argument as a text of at most 259
// characters (null counts as empty); other texts never read through it.
int ShowMessageArg(HINSTANCE instance, const char *caption, HWND owner, UINT id,
                   const void *argument, UINT type);

// Shows a text already made; both functions above end here. Under /S no box
// is shown and the default button is the answer; with a log, the text and
// the answer are logged.
int ShowText(const char *caption, HWND owner, const char *text, UINT type);

#endif
