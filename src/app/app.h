// Start-up, message loop and the background window's own housekeeping.
#ifndef APP_APP_H
#define APP_APP_H

#include <windows.h>
#include <cstdint>

// Main message loop: hands the COPY dialog's messages to it first.
// Returns the WM_QUIT's wParam.
int RunMessageLoop();
// The unattended run's loop when it has no window: the steps, from UM_START
// on, go to MainWndProc. Returns the WM_QUIT's wParam, or 0 once a step
// has posted no next one.
int RunThreadStepLoop();

// Background window handlers, called from MainWndProc.
LRESULT OnCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnSize(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnEraseBackground(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnDestroy(HWND hwnd);

// Loads a .BMP file as a bitmap compatible with dc; NULL after its message.
HBITMAP GetBitmap(HINSTANCE instance, const char *caption, HWND owner,
                  const char *path, HDC dc, int32_t *width, int32_t *height);

// The command line (command.cpp): false when it is wrong. StartLog opens
// the log that it asks for and writes the run's first line.
bool TakeCommandLine(const char *args);
void StartLog(const char *args);
void ShowUsage();

#endif
