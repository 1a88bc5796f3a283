// The destination typed in the DIRECTORY dialog, completed into a full path.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "state.h"
#include "install.h"

namespace {
// Runs MakeDestination with the current directory set to dir.
std::string Destination(const char *typed, const char *dir = "C:\\windows")
{
    char saved[MAX_PATH];
    GetCurrentDirectoryA(sizeof saved, saved);
    EXPECT_TRUE(SetCurrentDirectoryA(dir)) << dir;
    std::memset(Globals.szDestDir, 'G', sizeof Globals.szDestDir - 1);
    Globals.szDestDir[sizeof Globals.szDestDir - 1] = '\0';
    MakeDestination(typed);
    SetCurrentDirectoryA(saved);
    return Globals.szDestDir;
}
}

TEST(Destination, DriveQualifiedFormsGetTheirBackslash)
{
    EXPECT_EQ("D:\\", Destination("D:"));
    EXPECT_EQ("D:\\APP", Destination("D:APP"));
    EXPECT_EQ("D:\\APP", Destination("D:\\APP"));
    EXPECT_EQ("d:\\a b\\..\\c/", Destination("d:\\a b\\..\\c/"));
}

TEST(Destination, RootedFormsTakeTheCurrentDrive)
{
    EXPECT_EQ("C:\\APP", Destination("\\APP"));
    EXPECT_EQ("C:\\\\APP", Destination("\\\\APP"));
    EXPECT_EQ("C:\\", Destination("\\"));
}

TEST(Destination, RelativeFormsHangBelowTheCurrentDirectory)
{
    EXPECT_EQ("C:\\windows\\APP", Destination("APP"));
    EXPECT_EQ("C:\\windows\\", Destination(""));
    EXPECT_EQ("C:\\APP", Destination("APP", "C:\\"));
}

TEST(Destination, LongResultsAreCutAt127Characters)
{
    std::string typed = "D:\\" + std::string(250, 'x');
    std::string result = Destination(typed.c_str());
    EXPECT_EQ(127u, result.size());
    EXPECT_EQ(typed.substr(0, 127), result);
}

// A current directory longer than the destination can hold is still read
// whole; the joined path is cut like any other, never mixed with old text.
TEST(Destination, LongCurrentDirectoryNeverLeavesStaleText)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string dir = std::string(temp) + "morvane-" + std::string(60, 'd');
    CreateDirectoryA(dir.c_str(), nullptr);
    dir += "\\" + std::string(80, 'e');
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    std::string result = Destination("APP", dir.c_str());
    EXPECT_EQ((dir + "\\APP").substr(0, 127), result);
    EXPECT_EQ(std::string::npos, result.find('G'));
    RemoveDirectoryA(dir.c_str());
}

TEST(CenterWindowTest, CentresOnTheParentAndKeepsOnScreen)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 100, 50, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 60, nullptr, nullptr,
                                  nullptr, nullptr);
    CenterWindow(parent, dialog);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(250, r.left);
    EXPECT_EQ(170, r.top);
    EXPECT_EQ(100, r.right - r.left);

    // Larger than the screen: the right and bottom edges win.
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    MoveWindow(dialog, 0, 0, cx + 40, cy + 20, FALSE);
    CenterWindow(parent, dialog);
    GetWindowRect(dialog, &r);
    EXPECT_EQ(-40, r.left);
    EXPECT_EQ(-20, r.top);
    DestroyWindow(dialog);
    DestroyWindow(parent);
}
