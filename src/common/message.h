// Message boxes with texts from the installer's string table.
#ifndef INSTALL_MESSAGE_H
#define INSTALL_MESSAGE_H

#include <windows.h>

// Shows string id as it stands.
void ShowMessage(HINSTANCE instance, const char *caption, HWND owner, UINT id,
                 UINT type);

// Formats string id with one argument (a text for every "%s" string) and
// shows it; returns the button pressed.
int ShowMessageArg(HINSTANCE instance, const char *caption, HWND owner, UINT id,
                   const void *argument, UINT type);

#endif
