// The Program Manager conversation, run through the real main window
// procedure against a DDE server window on the same thread.
#include <gtest/gtest.h>
#include <dde.h>
#include <cstring>
#include <string>
#include <vector>
#include "state.h"
#include "install.h"
#include "shell.h"
#include "resource.h"
#include "msgbox.h"
#include "scratch.h"

namespace {
const UINT SERVER_STALL = WM_USER + 50;  // the server stops answering
const char kTopic[] = "MorvaneShellUnitTopic";

// How the stand-in server behaves, and what it saw.
struct Server {
    HWND hwnd = nullptr;
    HWND client = nullptr;
    bool negative = false;       // acknowledge with fAck clear
    bool silent = false;         // never acknowledge a command
    bool deaf = false;           // never answer the client's terminate
    int endAfter = -1;           // terminate of its own accord after N acks
    int acks = 0;
    int terminatesReceived = 0;
    bool capturedAtTerminate = false;  // the client still held the mouse
    std::vector<std::string> log;
} server;

// Gives up on the stalled server the way the installer's timer does, then
// answers late, as a server that wakes up would.
void StallAndAnswerLate(HWND hwnd, LPARAM lParam)
{
    OnDdeTimeout(server.client);
    HGLOBAL commands = reinterpret_cast<HGLOBAL>(lParam);
    PostMessageA(server.client, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd),
                 PackDDElParam(WM_DDE_ACK, 0x8000, reinterpret_cast<UINT_PTR>(commands)));
    PostMessageA(server.client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hwnd), 0);
}

LRESULT CALLBACK ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND client = reinterpret_cast<HWND>(wParam);
    switch (message) {
    case WM_DDE_INITIATE: {
        char name[32] = "";
        GlobalGetAtomNameA(LOWORD(lParam), name, sizeof name);
        if (client == hwnd || strcmp(name, "Progman") != 0 || HIWORD(lParam) != 0)
            return 0;
        server.client = client;
        SendMessageA(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd),
                     MAKELPARAM(GlobalAddAtomA("Progman"), GlobalAddAtomA(kTopic)));
        return 0;
    }
    case WM_DDE_EXECUTE: {
        HGLOBAL commands = reinterpret_cast<HGLOBAL>(lParam);
        const char *text = static_cast<const char *>(GlobalLock(commands));
        // A command must lie whole inside its block, terminator included.
        if (!text)
            server.log.push_back("(unreadable)");
        else if (strnlen(text, GlobalSize(commands)) == GlobalSize(commands))
            server.log.push_back("(past its block)");
        else
            server.log.push_back(text);
        GlobalUnlock(commands);
        if (server.silent) {
            PostMessageA(hwnd, SERVER_STALL, 0, lParam);
            return 0;
        }
        PostMessageA(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd),
                     PackDDElParam(WM_DDE_ACK, server.negative ? 0 : 0x8000,
                                   reinterpret_cast<UINT_PTR>(commands)));
        if (++server.acks == server.endAfter)
            PostMessageA(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hwnd), 0);
        return 0;
    }
    case WM_DDE_TERMINATE:
        server.terminatesReceived++;
        server.capturedAtTerminate = GetCapture() != nullptr;
        if (server.deaf)
            PostMessageA(hwnd, SERVER_STALL, 0, 0);
        else if (server.terminatesReceived == 1)
            PostMessageA(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hwnd), 0);
        return 0;
    case SERVER_STALL:
        StallAndAnswerLate(hwnd, lParam);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    PostQuitMessage(99);
}

std::string Loaded(UINT id)
{
    char text[512];
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return text;
}

class ProgmanTest : public ::testing::Test {
protected:
    HWND main = nullptr;
    MessageBoxAnswerer boxes;
    std::string script;

    void SetUp() override
    {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA wc = {};
        wc.hInstance = instance;
        wc.lpfnWndProc = ServerProc;
        wc.lpszClassName = "ShellTestProgman";
        RegisterClassA(&wc);
        main = CreateCaptureKeepingWindow(MainWndProc);
        server = Server();

        Globals.hInstance = instance;
        Globals.hwndMain = main;
        Globals.osVersion.dwPlatformId = VER_PLATFORM_WIN32s;
        Globals.errorCount = 0;
        Globals.cancelled = 0;
        strcpy(Globals.szProgman, "Progman");
        strcpy(Globals.szClassName, "Install");
        strcpy(Globals.szTitle, "Installation de Morvane");
        strcpy(Globals.szApplication, "Morvane");
        strcpy(Globals.szGroupFile, "MORVANE.GRP");
        strcpy(Globals.szDestDir, "C:\\PRODUIT");
        strcpy(Globals.szGroupSection, "Groupe");
    }

    void TearDown() override
    {
        if (server.hwnd)
            DestroyWindow(server.hwnd);
        // Destroying the main window ends a message loop once more: that
        // WM_QUIT is not for the tests that follow.
        DestroyWindow(main);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        Globals.pScript = nullptr;
        Globals.hwndMain = nullptr;
    }

    void StartServer()
    {
        server.hwnd = CreateWindowA("ShellTestProgman", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, server.hwnd);
    }

    // Runs the shortcut step and the rest of the sequence until the closing
    // chain ends the loop; then hands on whatever was still queued, so that
    // late answers are seen too. Returns the loop's exit code.
    WPARAM Run(const std::string &text)
    {
        script = text;
        Globals.pScript = &script[0];
        Globals.scriptPos = 0;
        PostMessageA(main, UM_SHORTCUTS, 0, 0);
        UINT_PTR watchdog = SetTimer(nullptr, 0, 30000, Watchdog);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        WPARAM code = msg.wParam;
        MSG late;
        while (PeekMessageA(&late, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&late);
        KillTimer(nullptr, watchdog);
        EXPECT_EQ(nullptr, GetCapture());
        EXPECT_EQ(nullptr, Globals.hDdeCommands);
        EXPECT_EQ(nullptr, Globals.hwndProgman);
        return code;
    }

    // The texts of the boxes shown, each an error or information box owned
    // by the main window, opened after the step let go of the mouse.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const BoxRecord &box : boxes.Seen()) {
            texts.push_back(box.text);
            EXPECT_EQ(main, box.owner) << box.text;
        }
        EXPECT_EQ(std::vector<bool>(texts.size(), false), CapturedAtBox());
        return texts;
    }
};

const char kItems[] =
    "[Install]\nApplication=Morvane\n"
    "[Groupe]\r\n"
    "Morvane=%\\MORVANE.EXE,Morvane\r\n"
    "Lisez=notepad.exe %\\LISEZ.TXT %\r\n"
    "NoValue\r\n"
    "Empty=\r\n"
    "Un=x\r\n"
    "; the list ends here\r\n"
    "After=%\\AFTER.EXE\r\n"
    "[Fichiers]\r\n";
}

TEST_F(ProgmanTest, CreatesTheGroupThenOneItemPerLineUntilAComment)
{
    StartServer();
    EXPECT_EQ(0u, Run(kItems));
    std::vector<std::string> expected = {
        "[CreateGroup(Morvane,MORVANE.GRP)]",
        "[AddItem(C:\\PRODUIT\\MORVANE.EXE,Morvane)]",
        "[AddItem(notepad.exe C:\\PRODUIT\\LISEZ.TXT C:\\PRODUIT)]",
        "[AddItem(x)]",
    };
    EXPECT_EQ(expected, server.log);
    EXPECT_EQ(1, server.terminatesReceived);
    EXPECT_FALSE(server.capturedAtTerminate);
    EXPECT_EQ(std::vector<std::string>{Loaded(IDS_DONE_WIN32S)}, Texts());
    EXPECT_EQ(0, Globals.errorCount);
    // The initiate's acknowledgement atoms are given back.
    EXPECT_EQ(0, GlobalFindAtomA(kTopic));
}

// The block holds the longest command the fields allow: nothing is cut.
TEST_F(ProgmanTest, LongestCommandsAreSentWhole)
{
    std::string application(127, 'A'), groupFile(127, 'G');
    strcpy(Globals.szApplication, application.c_str());
    strcpy(Globals.szGroupFile, groupFile.c_str());
    std::string value(127, 'V');
    StartServer();
    Run("[Groupe]\nItem=" + value + "\nLong=" + std::string(13, '%') + "\n");
    ASSERT_EQ(3u, server.log.size());
    EXPECT_EQ("[CreateGroup(" + application + "," + groupFile + ")]", server.log[0]);
    EXPECT_EQ("[AddItem(" + value + ")]", server.log[1]);
    // The item text itself holds at most 127 characters.
    std::string expanded;
    for (int i = 0; i < 13; i++)
        expanded += "C:\\PRODUIT";
    EXPECT_EQ("[AddItem(" + expanded.substr(0, 127) + ")]", server.log[2]);
    EXPECT_EQ(std::vector<std::string>{Loaded(IDS_DONE_WIN32S)}, Texts());
}

TEST_F(ProgmanTest, EmptyGroupFileAndNoItemsStillCreateTheGroup)
{
    Globals.szGroupFile[0] = '\0';
    StartServer();
    Run("[Groupe]\n[Fichiers]\nA=B\n");
    EXPECT_EQ(std::vector<std::string>{"[CreateGroup(Morvane,)]"}, server.log);
    EXPECT_EQ(std::vector<std::string>{Loaded(IDS_DONE_WIN32S)}, Texts());
}

TEST_F(ProgmanTest, RefusedCommandsMoveOnAndAreNotCounted)
{
    server.negative = true;
    StartServer();
    Run(kItems);
    EXPECT_EQ(4u, server.log.size());
    EXPECT_EQ(std::vector<std::string>{Loaded(IDS_DONE_WIN32S)}, Texts());
    EXPECT_EQ(0, Globals.errorCount);
}

TEST_F(ProgmanTest, NoServerIsReportedWithTheTitleThenTheSequenceGoesOn)
{
    EXPECT_EQ(0u, Run(kItems));
    std::vector<std::string> expected = { Loaded(IDS_NOPROGMAN), Loaded(IDS_FAILED) };
    EXPECT_EQ(expected, Texts());
    ASSERT_EQ(2u, boxes.Seen().size());
    EXPECT_EQ("Installation de Morvane", boxes.Seen()[0].caption);
    EXPECT_EQ(BoxIcon::Error, boxes.Seen()[0].icon);
    EXPECT_EQ(BoxIcon::Information, boxes.Seen()[1].icon);
    EXPECT_EQ(1, Globals.errorCount);
}

// A server that stops acknowledging is given up once; its late answers
// neither send the next item nor run the end of the sequence again.
TEST_F(ProgmanTest, SilentServerIsAbandonedOnceAndLateAnswersAreDropped)
{
    server.silent = true;
    StartServer();
    EXPECT_EQ(0u, Run(kItems));
    EXPECT_EQ(std::vector<std::string>{"[CreateGroup(Morvane,MORVANE.GRP)]"}, server.log);
    std::vector<std::string> expected = { Loaded(IDS_NOPROGMAN), Loaded(IDS_FAILED) };
    EXPECT_EQ(expected, Texts());
    EXPECT_EQ("Installation de Morvane", boxes.Seen()[0].caption);
    EXPECT_EQ(BoxIcon::Error, boxes.Seen()[0].icon);
    EXPECT_EQ(1, Globals.errorCount);
    EXPECT_EQ(1, server.terminatesReceived);
}

TEST_F(ProgmanTest, ServerThatNeverAnswersTheTerminateIsAbandonedOnce)
{
    server.deaf = true;
    StartServer();
    EXPECT_EQ(0u, Run(kItems));
    EXPECT_EQ(4u, server.log.size());
    std::vector<std::string> expected = { Loaded(IDS_NOPROGMAN), Loaded(IDS_FAILED) };
    EXPECT_EQ(expected, Texts());
    EXPECT_EQ(1, Globals.errorCount);
}

// A terminate the server sends of its own accord ends the step; the item
// request already queued then has nothing to send.
TEST_F(ProgmanTest, ServerEndingOnItsOwnEndsTheStepOnce)
{
    server.endAfter = 1;
    StartServer();
    EXPECT_EQ(0u, Run(kItems));
    EXPECT_EQ(std::vector<std::string>{"[CreateGroup(Morvane,MORVANE.GRP)]"}, server.log);
    EXPECT_EQ(std::vector<std::string>{Loaded(IDS_DONE_WIN32S)}, Texts());
    EXPECT_EQ(0, server.terminatesReceived);
}
