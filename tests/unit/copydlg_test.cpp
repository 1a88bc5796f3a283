// The real COPY dialog: its texts after each notification, its buttons and
// keys, and the bars read back pixel by pixel from the controls.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "state.h"
#include "resource.h"
#include "install.h"

namespace {

const COLORREF Blue = RGB(0, 0, 255), Black = RGB(0, 0, 0), Grey = RGB(192, 192, 192),
               White = RGB(255, 255, 255);

class CopyDialog : public ::testing::Test {
protected:
    HWND main = nullptr, dialog = nullptr;

    void SetUp() override
    {
        Globals = InstallState{};
        Globals.hInstance = GetModuleHandleA(nullptr);
        lstrcpyA(Globals.szTitle, "Morvane 2.0");
        Globals.hbrBar = CreateSolidBrush(Blue);
        Globals.hbrGap = CreateSolidBrush(Grey);
        main = CreateWindowExA(0, "STATIC", "main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                               nullptr, nullptr, nullptr, nullptr);
        dialog = CreateDialogParamA(Globals.hInstance, "Copy", main, CopyDlgProc, 0);
        ASSERT_NE(dialog, nullptr);
        Globals.hwndCopy = dialog;
        UpdateWindow(dialog);
    }

    void TearDown() override
    {
        DestroyWindow(dialog);
        DestroyWindow(main);
        DeleteObject(Globals.hbrBar);
        DeleteObject(Globals.hbrGap);
        Globals = InstallState{};
    }

    std::string Text(int id)
    {
        char text[300];
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }

    // One progress notification as the copy step sends it: `written` bytes
    // more of the file have just been written.
    void Progress(int32_t written)
    {
        Globals.bytesRead = static_cast<DWORD>(written);
        Globals.fileDone += written;
        Globals.totalDone += written;
        SendMessageA(dialog, WM_COMMAND, IDC_FILEPCT, 0);
    }

    void StartFile(int32_t size)
    {
        Globals.fileSize = size;
        Globals.fileDone = 0;
        SendMessageA(dialog, WM_COMMAND, IDC_FILE, 0);
        Progress(0);
    }

    int BarWidth(int id)
    {
        RECT rc;
        GetClientRect(GetDlgItem(dialog, id), &rc);
        return rc.right;
    }

    // The colours the bar must show at `percent`, column by column.
    static COLORREF Expected(int column, int percent, int width)
    {
        int w = static_cast<int>(static_cast<int64_t>(percent) * width / 100);
        if (w > width)
            w = width;
        if (column < w)
            return Blue;
        if (column == w)
            return Black;
        if (column <= w + 3)
            return Grey;
        return White;
    }

    // Reads every column of the control's client area on three rows.
    void ExpectBar(int id, int percent, int line)
    {
        HWND control = GetDlgItem(dialog, id);
        RECT rc;
        GetClientRect(control, &rc);
        HDC dc = GetDC(control);
        int mismatches = 0;
        for (int y : { 0, static_cast<int>(rc.bottom / 2), static_cast<int>(rc.bottom - 1) })
            for (int x = 0; x < rc.right; x++) {
                COLORREF got = GetPixel(dc, x, y), want = Expected(x, percent, rc.right);
                if (got != want && mismatches++ < 5)
                    ADD_FAILURE_AT(__FILE__, line)
                        << "bar " << id << " at " << percent << " %, width " << rc.right
                        << ": pixel (" << x << ", " << y << ") is " << std::hex << got
                        << ", not " << want;
            }
        ReleaseDC(control, dc);
    }
};

TEST_F(CopyDialog, StartsWithTitleAndOverallZero)
{
    char caption[128];
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Morvane 2.0");
    EXPECT_EQ(Text(IDC_TOTALPCT), "0 %");
    EXPECT_EQ(Text(IDC_FILEPCT), "");
    EXPECT_EQ(Text(IDC_FILE), "");
    EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_F(CopyDialog, NewFileShowsNameAndKeyAndResetsTheFilePercentage)
{
    Globals.totalSize = 1000;
    StartFile(100);
    Progress(100);
    EXPECT_EQ(Text(IDC_FILEPCT), "100 %");
    ExpectBar(IDC_FILEBAR, 100, __LINE__);

    lstrcpyA(Globals.szValue, "sub\\LIRE.TXT");
    lstrcpyA(Globals.szKey, "Notes de version");
    SendMessageA(dialog, WM_COMMAND, IDC_FILE, 0);
    EXPECT_EQ(Text(IDC_FILE), "sub\\LIRE.TXT : Notes de version");
    EXPECT_EQ(Text(IDC_FILEPCT), "0 %");
    ExpectBar(IDC_FILEBAR, 100, __LINE__);   // the old file's bar until the next progress
    Globals.fileSize = 50;
    Globals.fileDone = 0;
    Progress(0);
    ExpectBar(IDC_FILEBAR, 0, __LINE__);
}

// File percentage after every block; overall only when a file reaches
// exactly 100 %. Counts beyond 21 MB would overflow a 32-bit product.
TEST_F(CopyDialog, PercentagesOfLargeCountsAndTheirEdges)
{
    Globals.totalSize = 80000000;
    StartFile(30000000);
    EXPECT_EQ(Text(IDC_FILEPCT), "0 %");
    Progress(15000000);
    EXPECT_EQ(Text(IDC_FILEPCT), "50 %");
    EXPECT_EQ(Text(IDC_TOTALPCT), "0 %");
    Progress(14999999);
    EXPECT_EQ(Text(IDC_FILEPCT), "99 %");
    EXPECT_EQ(Text(IDC_TOTALPCT), "0 %");
    Progress(1);
    EXPECT_EQ(Text(IDC_FILEPCT), "100 %");
    EXPECT_EQ(Text(IDC_TOTALPCT), "37 %");
    ExpectBar(IDC_TOTALBAR, 37, __LINE__);

    // An empty file stays at 0 % and leaves the overall display alone.
    StartFile(0);
    EXPECT_EQ(Text(IDC_FILEPCT), "0 %");
    EXPECT_EQ(Text(IDC_TOTALPCT), "37 %");

    // Files longer than measured at start-up take the overall past 100 %.
    Globals.totalSize = 1000;
    StartFile(INT32_MAX - 30000000);
    Progress(INT32_MAX - 30000000);
    EXPECT_EQ(Text(IDC_FILEPCT), "100 %");
    EXPECT_EQ(Text(IDC_TOTALPCT), "999 %");
    ExpectBar(IDC_TOTALBAR, 100, __LINE__);

    Globals.totalSize = 0;
    Globals.totalDone = 0;
    StartFile(10);
    Progress(10);
    EXPECT_EQ(Text(IDC_TOTALPCT), "0 %");
}

// A long file in 8192-byte blocks: the display follows the blocks even
// though most of them leave the percentage where it was.
TEST_F(CopyDialog, FollowsAFileBlockByBlock)
{
    const int32_t blocks = 300;
    Globals.totalSize = blocks * COPY_BLOCK;
    StartFile(blocks * COPY_BLOCK);
    for (int i = 1; i <= blocks; i++) {
        Progress(COPY_BLOCK);
        if (i == 101) {
            EXPECT_EQ(Text(IDC_FILEPCT), "33 %");
            ExpectBar(IDC_FILEBAR, 33, __LINE__);
        }
    }
    EXPECT_EQ(Text(IDC_FILEPCT), "100 %");
    ExpectBar(IDC_FILEBAR, 100, __LINE__);
    EXPECT_EQ(Text(IDC_TOTALPCT), "100 %");
}

// A second COPY dialog in one process starts afresh, whatever the first
// one's texts read (here "0 %" in both).
TEST_F(CopyDialog, ASecondDialogStartsAfresh)
{
    Globals.totalSize = 1000;
    StartFile(0);
    DestroyWindow(dialog);
    dialog = Globals.hwndCopy = CreateDialogParamA(Globals.hInstance, "Copy", main, CopyDlgProc, 0);
    EXPECT_EQ(Text(IDC_TOTALPCT), "0 %");
    StartFile(10);
    EXPECT_EQ(Text(IDC_FILEPCT), "0 %");
    Progress(10);
    EXPECT_EQ(Text(IDC_TOTALPCT), "1 %");
}

TEST_F(CopyDialog, BarColumnsReadBack)
{
    EXPECT_GT(BarWidth(IDC_FILEBAR), 100);
    for (int percent : { 0, 1, 37, 99, 100 }) {
        DrawProgressBar(dialog, IDC_FILEBAR, static_cast<WORD>(percent));
        ExpectBar(IDC_FILEBAR, percent, __LINE__);
    }
}

// Past 100 % a bar is full and stays inside its control: the border and
// the dialog just beside it are untouched.
TEST_F(CopyDialog, BarNeverReachesOutsideItsControl)
{
    HWND control = GetDlgItem(dialog, IDC_TOTALBAR);
    RECT rc;
    GetWindowRect(control, &rc);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&rc), 2);
    HDC dc = GetDC(dialog);
    const int y = (rc.top + rc.bottom) / 2;
    COLORREF border = GetPixel(dc, rc.right - 1, y), beside = GetPixel(dc, rc.right, y);
    for (int percent : { 101, 999, 65535 }) {
        DrawProgressBar(dialog, IDC_TOTALBAR, static_cast<WORD>(percent));
        ExpectBar(IDC_TOTALBAR, 100, __LINE__);
        EXPECT_EQ(GetPixel(dc, rc.right - 1, y), border);
        EXPECT_EQ(GetPixel(dc, rc.right, y), beside);
    }
    EXPECT_NE(border, Blue);
    ReleaseDC(dialog, dc);
}

// Bars only a few pixels wide: the grey run is cut short, the black column
// falls off the end at 100 %.
TEST_F(CopyDialog, NarrowBars)
{
    HWND control = GetDlgItem(dialog, IDC_FILEBAR);
    RECT window, client;
    GetWindowRect(control, &window);
    GetClientRect(control, &client);
    const int frame = (window.right - window.left) - client.right;
    for (int width : { 1, 3, 5 }) {
        SetWindowPos(control, nullptr, 0, 0, width + frame, window.bottom - window.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_EQ(BarWidth(IDC_FILEBAR), width);
        for (int percent : { 0, 34, 50, 100 }) {
            DrawProgressBar(dialog, IDC_FILEBAR, static_cast<WORD>(percent));
            ExpectBar(IDC_FILEBAR, percent, __LINE__);
        }
    }
}

TEST_F(CopyDialog, AnnulerAndEnterCancelEscAndCloseDoNot)
{
    HWND stop = GetDlgItem(dialog, IDC_STOP);
    MSG key = { stop, WM_KEYDOWN, VK_ESCAPE, 0, 0, {} };
    IsDialogMessageA(dialog, &key);
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(Globals.cancelled, 0);
    EXPECT_TRUE(IsWindow(dialog));

    key.wParam = VK_RETURN;
    IsDialogMessageA(dialog, &key);
    EXPECT_EQ(Globals.cancelled, 1);

    Globals.cancelled = 0;
    SendMessageA(stop, BM_CLICK, 0, 0);
    EXPECT_EQ(Globals.cancelled, 1);
    EXPECT_TRUE(IsWindow(dialog));
}

} // namespace
