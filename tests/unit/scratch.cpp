// Scratch folders and the capture-keeping window shared by the unit tests.
#include "scratch.h"

void RemoveTree(const std::string &dir)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = dir + "\\" + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(dir.c_str());
}

std::vector<bool> &CapturedAtBox()
{
    static std::vector<bool> captured;
    return captured;
}

// The inner procedure travels in the creation parameters and is kept in the
// window's user data from WM_NCCREATE on; earlier messages need no handler.
static LRESULT CALLBACK KeepCaptureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto create = reinterpret_cast<CREATESTRUCTA *>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (message == WM_CANCELMODE) {
        CapturedAtBox().push_back(GetCapture() == hwnd);
        return 0;
    }
    auto inner = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return inner ? CallWindowProcA(inner, hwnd, message, wParam, lParam)
                 : DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CreateCaptureKeepingWindow(WNDPROC inner)
{
    static const char className[] = "TestKeepCapture";
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = KeepCaptureProc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    RegisterClassA(&wc);   // fails harmlessly once the class exists
    CapturedAtBox().clear();
    return CreateWindowA(className, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance,
                         reinterpret_cast<void *>(inner));
}
