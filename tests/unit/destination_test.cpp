// The destination typed in the DIRECTORY dialog, completed into a full path.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "state.h"
#include "install.h"
#include "resource.h"

namespace {
// Runs MakeDestination with the current directory set to dir.
std::string Destination(const char *typed, const char *dir = "C:\\windows")
{
    char saved[MAX_PATH];
    GetCurrentDirectoryA(sizeof saved, saved);
    // A failed change of directory is reported with its name, and the call still runs against
    // whatever directory is current.
    EXPECT_TRUE(SetCurrentDirectoryA(dir)) << dir;
    // Every byte but the last is set to 'G', so a refused destination reads back as the untouched
    // fill: the 127 'G' expected below are this fill.
    std::memset(Globals.szDestDir, 'G', sizeof Globals.szDestDir - 1);
    Globals.szDestDir[sizeof Globals.szDestDir - 1] = '\0';
    MakeDestination(typed);
    // Restores the directory saved above so that later tests and the process do not inherit the
    // one set for this call.
    SetCurrentDirectoryA(saved);
    return Globals.szDestDir;
}
}

TEST(Destination, DriveQualifiedFormsGetTheirBackslash)
{
    EXPECT_EQ("D:\\", Destination("D:"));
    EXPECT_EQ("D:\\APP", Destination("D:APP"));
    EXPECT_EQ("D:\\APP", Destination("D:\\APP"));
    // A path that already has its drive and backslash is kept as typed, case, blanks, ".." and a
    // trailing slash included.
    EXPECT_EQ("d:\\a b\\..\\c/", Destination("d:\\a b\\..\\c/"));
}

TEST(Destination, RootedFormsTakeTheCurrentDrive)
{
    EXPECT_EQ("C:\\APP", Destination("\\APP"));
    // Only the drive is put in front: the doubled backslash stays and is not read as a share.
    EXPECT_EQ("C:\\\\APP", Destination("\\\\APP"));
    EXPECT_EQ("C:\\", Destination("\\"));
}

TEST(Destination, RelativeFormsHangBelowTheCurrentDirectory)
{
    EXPECT_EQ("C:\\windows\\APP", Destination("APP"));
    // An empty entry yields the current directory itself, ending in a backslash.
    EXPECT_EQ("C:\\windows\\", Destination(""));
    // When the current directory is a root that already ends in a backslash, no second one is
    // added: "C:\" plus "APP" gives "C:\APP".
    EXPECT_EQ("C:\\APP", Destination("APP", "C:\\"));
}

// A destination is taken whole or not at all: 127 characters fit, 128 and a
// text too long even for the scratch path do not, and leave it unchanged.
TEST(Destination, LongResultsAreRefusedNeverCut)
{
    // 3 + 124 = 127 characters, the longest destination the buffer of 128 bytes takes whole.
    std::string fits = "D:\\" + std::string(124, 'x');
    EXPECT_EQ(fits, Destination(fits.c_str()));
    // 125 gives 128 characters, one too many; 300 gives 303, longer even than the 259 that
    // szTarget keeps.
    for (size_t length : { 125u, 300u }) {
        std::string typed = "D:\\" + std::string(length, 'x');
        std::string result = Destination(typed.c_str());
        EXPECT_EQ(std::string(127, 'G'), result) << length;
        // szTarget holds the typed text cut to 259 characters, so for 300 only the first 259 of
        // the 303 remain.
        EXPECT_EQ(typed.substr(0, 259), std::string(Globals.szTarget)) << length;
    }
}

// A current directory longer than the destination can hold is still read
// whole; the joined path is refused like any other, never mixed with old text.
TEST(Destination, LongCurrentDirectoryNeverLeavesStaleText)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string dir = std::string(temp) + "morvane-" + std::string(60, 'd');
    CreateDirectoryA(dir.c_str(), nullptr);
    // The temporary path, plus "morvane-" and 60 'd', plus a backslash and 80 'e', is already more
    // than 127 characters before "\APP" is added.
    dir += "\\" + std::string(80, 'e');
    // An existing directory left by an earlier run is accepted as well.
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    std::string result = Destination("APP", dir.c_str());
    EXPECT_EQ(std::string(127, 'G'), result);
    // The whole current directory was read into szTarget and joined with "APP", even though the
    // joined path was refused.
    EXPECT_EQ(dir + "\\APP", std::string(Globals.szTarget));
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
    // The parent spans x 100 to 500 and the dialog is 100 wide: 100 + (400 - 100) / 2 = 250; the
    // top is 50 + (300 - 60) / 2 = 170.
    EXPECT_EQ(250, r.left);
    EXPECT_EQ(170, r.top);
    EXPECT_EQ(100, r.right - r.left);

    // Larger than the screen: the right and bottom edges win.
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // 40 pixels wider and 20 taller than the screen.
    MoveWindow(dialog, 0, 0, cx + 40, cy + 20, FALSE);
    CenterWindow(parent, dialog);
    GetWindowRect(dialog, &r);
    // Left = cx - (cx + 40) = -40, so the right edge lies on the screen's right edge; the top
    // works out the same way to -20.
    EXPECT_EQ(-40, r.left);
    EXPECT_EQ(-20, r.top);
    DestroyWindow(dialog);
    DestroyWindow(parent);
}

namespace {
struct DialogTexts {
    std::string caption, prompt, edit, size;
};

// Creates the DIRECTORY dialog modeless over a stand-in main window and
// reads back what WM_INITDIALOG put in it.
DialogTexts InitDirectoryDialog(DWORD platform, int32_t totalSize)
{
    Globals.hInstance = GetModuleHandleA(nullptr);
    // The prompt and size texts come from this module's string table, so the dialog shows the same
    // French texts as the installer.
    LoadStringA(Globals.hInstance, IDS_DIRPROMPT, Globals.szDirPrompt, sizeof Globals.szDirPrompt);
    LoadStringA(Globals.hInstance, IDS_SIZEFORMAT, Globals.szSizeFormat, sizeof Globals.szSizeFormat);
    // The platform decides the proposal in the edit box: NT proposes ProgramFilesDir plus the
    // application name, Win32s keeps szDestDir.
    Globals.osVersion.dwPlatformId = platform;
    Globals.totalSize = totalSize;
    strcpy(Globals.szApplication, "Morvane");
    strcpy(Globals.szTitle, "Titre");
    strcpy(Globals.szDestDir, "C:\\DEFAUT");
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                  nullptr, nullptr);
    // Modeless, so WM_INITDIALOG runs and the call returns without entering a modal loop.
    HWND dialog = CreateDialogParamA(Globals.hInstance, "Directory", parent, DirectoryDlgProc, 0);
    EXPECT_NE(nullptr, dialog);
    DialogTexts t;
    char text[300];
    GetWindowTextA(dialog, text, sizeof text);
    t.caption = text;
    GetDlgItemTextA(dialog, IDC_PROMPT, text, sizeof text);
    t.prompt = text;
    GetDlgItemTextA(dialog, IDC_DIRECTORY, text, sizeof text);
    t.edit = text;
    GetDlgItemTextA(dialog, IDC_SIZE, text, sizeof text);
    t.size = text;
    DestroyWindow(dialog);
    DestroyWindow(parent);
    return t;
}
}

TEST(DirectoryDialog, ShowsPromptProposalAndSizeRoundedUp)
{
    // 1025 bytes are one byte over 1 Ko, so the size shown rounds up to 2.
    DialogTexts t = InitDirectoryDialog(VER_PLATFORM_WIN32_NT, 1025);
    EXPECT_EQ("Titre", t.caption);
    EXPECT_EQ("Installer Morvane dans le r\xe9pertoire:", t.prompt);
    EXPECT_EQ("Cette installation requiert 2 Ko.", t.size);

    char programFiles[128] = "";
    HKEY key;
    DWORD size = sizeof programFiles;
    // The proposal is checked against the same registry value the dialog is expected to read, so
    // the expected text follows the test machine.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0,
                      KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        RegQueryValueExA(key, "ProgramFilesDir", nullptr, nullptr,
                         reinterpret_cast<BYTE *>(programFiles), &size);
        RegCloseKey(key);
    }
    ASSERT_NE('\0', programFiles[0]);
    EXPECT_EQ(std::string(programFiles) + "\\Morvane", t.edit);
}

TEST(DirectoryDialog, Win32sKeepsTheScriptDirectory)
{
    EXPECT_EQ("C:\\DEFAUT", InitDirectoryDialog(VER_PLATFORM_WIN32s, 0).edit);
}

TEST(DirectoryDialog, SizeIsKilobytesRoundedUpWithoutOverflow)
{
    const struct { int32_t bytes; const char *text; } cases[] = {
        { 0, "0" }, { 1, "1" }, { 1024, "1" }, { 1025, "2" }, { 2048, "2" },
        { INT32_MAX, "2097152" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::string("Cette installation requiert ") + c.text + " Ko.",
                  InitDirectoryDialog(VER_PLATFORM_WIN32s, c.bytes).size)
            << c.bytes;
}
