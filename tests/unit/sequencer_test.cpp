// Step transitions of the main window procedure: each step posts exactly
// one next step.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "state.h"
#include "install.h"

namespace {
class SequencerTest : public ::testing::Test {
protected:
    HWND window = nullptr;
    char script[256] = "";

    void SetUp() override
    {
        window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
        Globals.pScript = script;
        Globals.errorCount = 0;
        Globals.cancelled = 0;
        strcpy(Globals.szFilesSection, "Fichiers");
        strcpy(Globals.szGroupSection, "Groupe");
    }
    void TearDown() override
    {
        DestroyWindow(window);
        Globals.pScript = nullptr;
        Globals.hInstance = nullptr;
    }

    // The step messages now queued for the window, in order.
    std::vector<UINT> Posted()
    {
        std::vector<UINT> steps;
        MSG msg;
        while (PeekMessageA(&msg, window, WM_USER, WM_USER + 100, PM_REMOVE))
            steps.push_back(msg.message);
        return steps;
    }
};
}

// A DIRECTORY dialog that cannot be created confirms no destination: nothing
// is copied and the run ends with the error message.
TEST_F(SequencerTest, StartWithoutItsDialogReportsInsteadOfCopying)
{
    Globals.hInstance = GetModuleHandleA("kernel32.dll");
    strcpy(script, "[Fichiers]\nA=A.TXT\n");
    MainWndProc(window, UM_START, 0, 0);
    EXPECT_EQ(std::vector<UINT>{UM_REPORT}, Posted());
    EXPECT_EQ(1, Globals.errorCount);
    EXPECT_EQ(nullptr, Globals.hwndCopy);
}

TEST_F(SequencerTest, EndOfCopyGoesToShortcutsOrToTheReportWhenCancelled)
{
    Globals.hwndCopy = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
    MainWndProc(window, UM_ENDCOPY, 0, 0);
    EXPECT_EQ(nullptr, Globals.hwndCopy);
    EXPECT_EQ(std::vector<UINT>{UM_SHORTCUTS}, Posted());

    Globals.cancelled = 1;
    MainWndProc(window, UM_ENDCOPY, 0, 0);
    EXPECT_EQ(std::vector<UINT>{UM_REPORT}, Posted());
}

TEST_F(SequencerTest, NoGroupSectionMeansNoCaptureAndStraightToRegistration)
{
    strcpy(script, "[Install]\nApplication=X\n[Fichiers]\n");
    Globals.osVersion.dwPlatformId = VER_PLATFORM_WIN32_NT;
    MainWndProc(window, UM_SHORTCUTS, 0, 0);
    EXPECT_EQ(std::vector<UINT>{UM_REGISTER}, Posted());
    EXPECT_EQ(nullptr, GetCapture());
}
