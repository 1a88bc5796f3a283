// Helpers that several unit tests share: scratch folders on disk and a
// window that keeps the mouse capture while message boxes come and go.
#ifndef TESTS_SCRATCH_H
#define TESTS_SCRATCH_H

#include <windows.h>
#include <string>
#include <vector>

// Deletes a folder with everything below it, read-only files included.
void RemoveTree(const std::string &dir);

// A top-level popup whose messages go to `inner`, except WM_CANCELMODE: a
// message box disabling the window would take the capture away, so that only
// the code under test may release it. Each WM_CANCELMODE records whether the
// window still held the capture then (CapturedAtBox, one entry per box).
HWND CreateCaptureKeepingWindow(WNDPROC inner);
std::vector<bool> &CapturedAtBox();

#endif
