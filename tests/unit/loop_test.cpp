// The main message loop and the COPY dialog's priority in it.
#include <gtest/gtest.h>
#include "state.h"
#include "app.h"

namespace {
// If the loop ever drops a WM_QUIT, this timer posts a second one with
// another code, so the test fails on the code instead of hanging.
void CALLBACK PostSecondQuit(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    PostQuitMessage(99);
}
}

TEST(MessageLoop, QuitTakenByTheDialogPeekEndsTheLoop)
{
    HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    Globals.hwndCopy = dialog;
    PostMessageA(dialog, WM_NULL, 0, 0);
    PostQuitMessage(7);
    UINT_PTR timer = SetTimer(nullptr, 0, 2000, PostSecondQuit);
    EXPECT_EQ(7, RunMessageLoop());
    KillTimer(nullptr, timer);
    Globals.hwndCopy = nullptr;
    DestroyWindow(dialog);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ;
}

TEST(MessageLoop, QuitWithoutTheDialogEndsTheLoopWithItsCode)
{
    Globals.hwndCopy = nullptr;
    PostQuitMessage(3);
    UINT_PTR timer = SetTimer(nullptr, 0, 2000, PostSecondQuit);
    EXPECT_EQ(3, RunMessageLoop());
    KillTimer(nullptr, timer);
}
