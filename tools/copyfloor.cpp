// Benchmark helper: the installer's copy with nothing of its own on top.
// The same message shape: a main window posting itself one step at a time,
// one 8192-byte block per posted message, a modeless dialog whose messages
// the loop takes first with a window-filtered peek, and a WM_COMMAND sent
// to that dialog for each new file, once both files are open and after
// every block. No texts, bars, directory making, file lengths or file
// times: what it takes is the floor of that design under a given Windows.
//
// Usage: copyfloor.exe SOURCE_DIR DEST_DIR
// The destination's directories are made once, while the source tree is
// listed, before the copy starts. Prints "<files> files, <bytes> bytes,
// <ms> ms", the time from the windows' creation to the end of the loop;
// exits 1 if any file could not be copied.
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "benchtree.h"

namespace {

enum : UINT { UM_NEXTFILE = WM_USER + 1, UM_COPYBLOCK = WM_USER + 2, UM_ENDCOPY = WM_USER + 3 };
enum { BLOCK = 8192, NOTE_FILE = 256, NOTE_PROGRESS = 260 };

std::vector<CopyPair> pairs;
size_t next;
HWND dialog;
HANDLE source = INVALID_HANDLE_VALUE, target = INVALID_HANDLE_VALUE;
char buffer[BLOCK];
long long files, bytes;
bool failed;

void Note(WPARAM id)
{
    SendMessageA(dialog, WM_COMMAND, id, 0);
}

void CloseBoth()
{
    CloseHandle(source);
    CloseHandle(target);
    source = target = INVALID_HANDLE_VALUE;
}

void NextFile(HWND hwnd)
{
    if (next == pairs.size()) {
        PostMessageA(hwnd, UM_ENDCOPY, 0, 0);
        return;
    }
    const CopyPair &pair = pairs[next++];
    Note(NOTE_FILE);
    source = CreateFileA(pair.source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    target = CreateFileA(pair.target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (source == INVALID_HANDLE_VALUE || target == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "copyfloor: cannot open %s or %s\n", pair.source.c_str(),
                pair.target.c_str());
        failed = true;
        CloseBoth();
        PostMessageA(hwnd, UM_NEXTFILE, 0, 0);
        return;
    }
    Note(NOTE_PROGRESS);
    PostMessageA(hwnd, UM_COPYBLOCK, 0, 0);
}

void CopyBlock(HWND hwnd)
{
    DWORD read = 0, written = 0;
    if (!ReadFile(source, buffer, BLOCK, &read, nullptr) ||
        (read > 0 && (!WriteFile(target, buffer, read, &written, nullptr) || written != read))) {
        fprintf(stderr, "copyfloor: a block failed (error %lu)\n", GetLastError());
        failed = true;
        CloseBoth();
        PostMessageA(hwnd, UM_NEXTFILE, 0, 0);
        return;
    }
    if (read > 0) {
        bytes += read;
        Note(NOTE_PROGRESS);
    }
    if (read == BLOCK) {
        PostMessageA(hwnd, UM_COPYBLOCK, 0, 0);
        return;
    }
    CloseBoth();
    files++;
    PostMessageA(hwnd, UM_NEXTFILE, 0, 0);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_NEXTFILE:
        NextFile(hwnd);
        return 0;
    case UM_COPYBLOCK:
        CopyBlock(hwnd);
        return 0;
    case UM_ENDCOPY:
        DestroyWindow(dialog);
        dialog = nullptr;
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

INT_PTR CALLBACK DialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG || message == WM_COMMAND;
}

// A dialog of the COPY dialog's size and style, without controls.
struct Template {
    DLGTEMPLATE head;
    WORD menu, windowClass, title;
};

int Loop()
{
    MSG msg;
    for (;;) {
        while (dialog && PeekMessageA(&msg, dialog, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return static_cast<int>(msg.wParam);
            IsDialogMessageA(dialog, &msg);
        }
        BOOL result = GetMessageA(&msg, nullptr, 0, 0);
        if (result == 0)
            return static_cast<int>(msg.wParam);
        if (result == -1)
            return 1;
        if (dialog && IsDialogMessageA(dialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: copyfloor.exe SOURCE_DIR DEST_DIR\n");
        return 2;
    }
    failed = !ListTree(argv[1], argv[2], pairs);
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceCounter(&start);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "CopyFloor";
    RegisterClassA(&wc);
    HWND main = CreateWindowExA(0, "CopyFloor", "CopyFloor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
    ShowWindow(main, SW_SHOW);
    Template t = {};
    t.head.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.head.x = 18;
    t.head.y = 18;
    t.head.cx = 209;
    t.head.cy = 144;
    dialog = CreateDialogIndirectParamA(instance, &t.head, main, DialogProc, 0);
    if (!main || !dialog) {
        fprintf(stderr, "copyfloor: cannot create the windows\n");
        return 1;
    }
    PostMessageA(main, UM_NEXTFILE, 0, 0);
    Loop();
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    printf("%lld files, %lld bytes, %.1f ms\n", files, bytes,
           (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
    return failed || files != static_cast<long long>(pairs.size()) ? 1 : 0;
}
