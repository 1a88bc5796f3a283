// The bitmap loader on generated .BMP files: what loads pixel for pixel,
// what is refused with which box, and the background window around it.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "state.h"
#include "app.h"
#include "install.h"
#include "msgbox.h"

namespace {

// Describes one generated bitmap for MakeBmp, which reads every field. The defaults give a 5 by 3,
// 24-bit, uncompressed file with the 40-byte information header.
struct BmpShape {
    int32_t width = 5, height = 3;      // height < 0: top-down
    uint16_t bitCount = 24;
    uint32_t headerSize = 40;
    uint32_t compression = 0;
    int64_t sizeImage = -1;             // -1: the exact pixel array
    uint32_t colorsUsed = 0;
    // Zero bytes added after the last row. They are counted in the file size but not in the
    // default biSizeImage, so a test can point biSizeImage past the rows and still stay inside the
    // file.
    uint32_t tail = 0;                  // bytes after the rows
};

// The colour a generated bitmap shows at (x, y), y counted from the top.
COLORREF Expected(const BmpShape &s, int x, int y)
{
    // Palette depths: the pixel's index is (x*3 + y*5) mod 2^bitCount, and the colour is the one
    // MakeBmp writes at that palette entry. For example, 1 bit at x=1, y=0 gives index 1, so
    // RGB(37, 91, 254).
    if (s.bitCount <= 8) {
        int i = (x * 3 + y * 5) % (1 << s.bitCount);
        return RGB(i * 37 % 256, i * 91 % 256, 255 - i);
    }
    // Direct colour is computed from the position alone. For example, x=4, y=2 gives RGB(160, 120,
    // 120).
    return RGB(x * 40 % 256, y * 60 % 256, (x + y) * 20 % 256);
}

// Little-endian, as every BMP field is stored. Both helpers write into bytes that must already
// exist in b.
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(std::vector<uint8_t> &b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A complete file: file header, information header, palette, pixels.
std::vector<uint8_t> MakeBmp(const BmpShape &s)
{
    int rows = s.height < 0 ? -s.height : s.height;
    // Each row is padded to a multiple of 4 bytes. For example, 5 pixels at 24 bits is
    // (120+31)/32*4 = 16 bytes, and 7 pixels at 24 bits is 24 bytes.
    uint32_t stride = (static_cast<uint32_t>(s.width) * s.bitCount + 31) / 32 * 4;
    // Only depths up to 8 get a full 2^bitCount-entry table; colorsUsed does not change its
    // length.
    uint32_t palette = s.bitCount <= 8 ? (1u << s.bitCount) : 0;
    // The pixels start after the 14-byte file header, the information header and 4 bytes per
    // palette entry. For an 8-bit file with a 40-byte header that is 14+40+1024 = 1078.
    uint32_t offBits = 14 + s.headerSize + palette * 4;
    // The vector starts zeroed, so row padding, the tail, the reserved palette bytes and the
    // fourth byte of 32-bit pixels stay 0, and the |= below builds on zero bits.
    std::vector<uint8_t> b(offBits + stride * rows + s.tail);
    b[0] = 'B';
    b[1] = 'M';
    // The fields go at their BITMAPFILEHEADER and BITMAPINFOHEADER offsets whatever headerSize
    // says. A spoiled header size therefore leaves these bytes where a 40-byte header would have
    // them.
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, offBits);
    Put32(b, 14, s.headerSize);
    Put32(b, 18, static_cast<uint32_t>(s.width));
    Put32(b, 22, static_cast<uint32_t>(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, s.bitCount);
    Put32(b, 30, s.compression);
    // -1 writes the exact array size; any other value, 0 included, is written as given.
    Put32(b, 34, s.sizeImage < 0 ? stride * rows : static_cast<uint32_t>(s.sizeImage));
    Put32(b, 46, s.colorsUsed);
    for (uint32_t i = 0; i < palette; i++) {
        // Palette entries are stored blue, green, red, reserved, matching the colour Expected
        // computes for index i.
        b[14 + s.headerSize + i * 4 + 0] = static_cast<uint8_t>(255 - i);
        b[14 + s.headerSize + i * 4 + 1] = static_cast<uint8_t>(i * 91 % 256);
        b[14 + s.headerSize + i * 4 + 2] = static_cast<uint8_t>(i * 37 % 256);
    }
    for (int y = 0; y < rows; y++) {
        // A bottom-up file stores the top row last. For a height of 3, y=0 is written at row 2.
        size_t row = offBits + stride * (s.height < 0 ? y : rows - 1 - y);
        for (int x = 0; x < s.width; x++) {
            COLORREF c = Expected(s, x, y);
            if (s.bitCount <= 8) {
                // The same index Expected uses, packed most significant bits first. At 4 bits, x=0
                // lands in the high nibble (shift 4) and x=1 in the low one (shift 0).
                int i = (x * 3 + y * 5) % (1 << s.bitCount);
                int bit = x * s.bitCount;
                b[row + bit / 8] |= static_cast<uint8_t>(i << (8 - s.bitCount - bit % 8));
            } else {
                // 24-bit pixels take 3 bytes and 32-bit pixels take 4, both stored blue, green,
                // red.
                size_t at = row + x * (s.bitCount / 8);
                b[at] = GetBValue(c);
                b[at + 1] = GetGValue(c);
                b[at + 2] = GetRValue(c);
            }
        }
    }
    return b;
}

// A subdirectory of the temporary folder, ending in a backslash. When it already exists, the
// CreateDirectoryA failure is ignored.
std::string TempDir()
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    std::string path = std::string(dir) + "bitmap_test";
    CreateDirectoryA(path.c_str(), nullptr);
    return path + "\\";
}

// CREATE_ALWAYS truncates an earlier file of the same name. The ASSERTs end only this helper, not
// the calling test.
void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    ASSERT_EQ(bytes.size(), written);
}

// Whether the file can be opened with no sharing: false while someone holds it.
bool NobodyHolds(const std::string &path)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(f);
    return true;
}

// Looks, while each box is up, at whether the loaded file is still open.
// Installed after the answerer, so it sees each box before it is answered.
struct OpenDuringBox {
    static inline std::string path;
    // Only the first box is recorded, so a test expecting exactly one entry also catches a second
    // box being looked at.
    static inline std::vector<bool> held;
    HHOOK hook;
    explicit OpenDuringBox(const std::string &watched)
    {
        path = watched;
        held.clear();
        // A CBT hook on this thread only. HCBT_ACTIVATE comes as each window is about to be
        // activated, and "#32770" is the dialog class of message boxes.
        hook = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~OpenDuringBox() { UnhookWindowsHookEx(hook); }
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        char name[16] = "";
        if (code == HCBT_ACTIVATE &&
            GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name) &&
            strcmp(name, "#32770") == 0 && held.size() == 0)
            held.push_back(!NobodyHolds(path));
        // Passing the call on keeps the answerer's hook working, which must still close the box.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

// Requests a 32-bit top-down copy (negative height), so pixels[y*width + x] is row y from the top,
// laid out as 0x00RRGGBB.
std::vector<uint32_t> Pixels(HBITMAP bitmap, int width, int height)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(width * height);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, height, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// COLORREF keeps red in the low byte while DIB pixels keep blue there. For example, RGB(160, 120,
// 120) becomes 0xA07878.
uint32_t AsDib(COLORREF c)
{
    return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

// Each test gets the temporary folder, a screen DC and Globals.hInstance, all undone in TearDown.
// Load uses the caption "Install" and no owner window.
class BitmapLoad : public ::testing::Test {
protected:
    std::string dir = TempDir();
    HDC screen = nullptr;
    void SetUp() override
    {
        Globals.hInstance = GetModuleHandleA(nullptr);
        screen = GetDC(nullptr);
    }
    void TearDown() override
    {
        ReleaseDC(nullptr, screen);
        Globals.hInstance = nullptr;
    }
    HBITMAP Load(const std::string &path, int32_t *w = nullptr, int32_t *h = nullptr)
    {
        return GetBitmap(Globals.hInstance, "Install", nullptr, path.c_str(), screen, w, h);
    }
};

} // namespace

TEST_F(BitmapLoad, CommonDepthsBothOrientationsLoadPixelForPixel)
{
    // Five depths in both orientations at the default 5 by 3 give ten shapes.
    std::vector<BmpShape> shapes;
    for (uint16_t depth : {1, 4, 8, 24, 32})
        for (int32_t height : {3, -3}) {
            BmpShape s;
            s.bitCount = depth;
            s.height = height;
            shapes.push_back(s);
        }
    // Seven 24-bit pixels need 21 bytes, padded to 24, so the loader must find 72 bytes from the
    // dimensions alone.
    BmpShape noSize;                   // biSizeImage 0: computed from the dimensions
    noSize.sizeImage = 0;
    noSize.width = 7;
    BmpShape v5;                       // the header that current writers use
    v5.headerSize = 124;
    v5.bitCount = 32;
    v5.height = -4;
    BmpShape padded;                   // biSizeImage beyond the rows is read too
    // One 16-byte stride times 3 rows, plus the 2 tail bytes, so biSizeImage ends exactly at the
    // end of the file.
    padded.sizeImage = 16 * 3 + 2;
    padded.tail = 2;
    shapes.insert(shapes.end(), {noSize, v5, padded});

    // Set up before any load, so a box from any of the shapes would be counted at the end.
    MessageBoxAnswerer boxes;
    for (const BmpShape &s : shapes) {
        SCOPED_TRACE(testing::Message() << s.bitCount << " bits, " << s.width << " x "
                                        << s.height << ", header " << s.headerSize);
        std::string path = dir + "depth.bmp";
        WriteBytes(path, MakeBmp(s));
        int32_t width = 0, height = 0;
        HBITMAP bitmap = Load(path, &width, &height);
        ASSERT_NE(nullptr, bitmap);
        EXPECT_EQ(s.width, width);
        // The height comes back signed, as in the header: -3 for a top-down file.
        EXPECT_EQ(s.height, height);
        int rows = s.height < 0 ? -s.height : s.height;
        std::vector<uint32_t> pixels = Pixels(bitmap, s.width, rows);
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < s.width; x++)
                ASSERT_EQ(AsDib(Expected(s, x, y)), pixels[y * s.width + x] & 0xFFFFFF)
                    << "at " << x << "," << y;
        DeleteObject(bitmap);
        // Unless the loader closed the file, the next WriteBytes, opened without sharing, would
        // fail.
        EXPECT_TRUE(NobodyHolds(path));
    }
    EXPECT_EQ(0u, boxes.Seen().size());
}

TEST_F(BitmapLoad, SignatureIsNotLookedAt)
{
    std::vector<uint8_t> bytes = MakeBmp(BmpShape{});
    bytes[0] = 'X';
    bytes[1] = 'Y';
    WriteBytes(dir + "nosig.bmp", bytes);
    MessageBoxAnswerer boxes;
    HBITMAP bitmap = Load(dir + "nosig.bmp");
    EXPECT_NE(nullptr, bitmap);
    DeleteObject(bitmap);
    EXPECT_EQ(0u, boxes.Seen().size());
}

TEST_F(BitmapLoad, EmptyPathYieldsNothingAndSaysNothing)
{
    MessageBoxAnswerer boxes;
    EXPECT_EQ(nullptr, Load(""));
    EXPECT_EQ(0u, boxes.Seen().size());
}

TEST_F(BitmapLoad, MissingFileShowsTheOpenFailureWithItsPath)
{
    std::string path = dir + "absent.bmp";
    DeleteFileA(path.c_str());
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
    MessageBoxAnswerer boxes;
    // A caption and owner of the test's own choosing, so the checks below can trace both into the
    // box.
    EXPECT_EQ(nullptr, GetBitmap(Globals.hInstance, "Cap", owner, path.c_str(), screen,
                                 nullptr, nullptr));
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ("Ne peut ouvrir \"" + path + "\" !", boxes.Seen()[0].text);
    EXPECT_EQ("Cap", boxes.Seen()[0].caption);
    EXPECT_EQ(BoxIcon::Error, boxes.Seen()[0].icon);
    EXPECT_EQ(std::vector<int>{IDOK}, boxes.Seen()[0].buttons);
    EXPECT_EQ(owner, boxes.Seen()[0].owner);
    DestroyWindow(owner);
}

// Each file below is refused before its sizes are used: one read-failure box
// with the path, shown while the file is still open, and the file closed
// after it.
TEST_F(BitmapLoad, HeadersThatDoNotHoldTogetherAreUnreadable)
{
    struct Case {
        const char *what;
        BmpShape shape;
        void (*spoil)(std::vector<uint8_t> &);
    };
    // Copies a shape with the given biSizeImage. Spoil functions run on MakeBmp's bytes, and
    // nullptr means the shape alone is bad.
    auto size = [](BmpShape s, int64_t sizeImage) { s.sizeImage = sizeImage; return s; };
    BmpShape eight;
    eight.bitCount = 8;
    // Worked sizes: the default file is 14+40+48 = 102 bytes, so a 124-byte header overruns it. A
    // 24-bit width of 0x10000 gives 196608-byte rows, times 65536 rows, well past 2^31. Width
    // 0x4000 at 32 bits times 65536 rows is 2^32 bytes, which is 0 in 32 bits.
    const Case cases[] = {
        { "bfOffBits inside the information header", {}, [](std::vector<uint8_t> &b) { Put32(b, 10, 30); } },
        { "bfOffBits below the file header", {}, [](std::vector<uint8_t> &b) { Put32(b, 10, 4); } },
        { "bfOffBits past the end", {}, [](std::vector<uint8_t> &b) { Put32(b, 10, static_cast<uint32_t>(b.size() + 1)); } },
        { "bfOffBits negative", {}, [](std::vector<uint8_t> &b) { Put32(b, 10, 0xFFFFFFF0u); } },
        { "core header size", {}, [](std::vector<uint8_t> &b) { Put32(b, 14, 12); } },
        { "unknown header size", {}, [](std::vector<uint8_t> &b) { Put32(b, 14, 64); } },
        { "header longer than the file", {}, [](std::vector<uint8_t> &b) { Put32(b, 14, 124); } },
        { "colour table cut by bfOffBits", eight, [](std::vector<uint8_t> &b) { Put32(b, 10, 54 + 100); } },
        { "more colours than the depth has", eight, [](std::vector<uint8_t> &b) { Put32(b, 46, 257); } },
        { "run-length compression", eight, [](std::vector<uint8_t> &b) { Put32(b, 30, 1); } },
        { "unknown compression", {}, [](std::vector<uint8_t> &b) { Put32(b, 30, 7); } },
        { "bit fields on 24 bits", {}, [](std::vector<uint8_t> &b) { Put32(b, 30, 3); } },
        { "depth 2", {}, [](std::vector<uint8_t> &b) { Put16(b, 28, 2); } },
        { "depth 0", {}, [](std::vector<uint8_t> &b) { Put16(b, 28, 0); } },
        { "two planes", {}, [](std::vector<uint8_t> &b) { Put16(b, 26, 2); } },
        { "width 0", {}, [](std::vector<uint8_t> &b) { Put32(b, 18, 0); } },
        { "negative width", {}, [](std::vector<uint8_t> &b) { Put32(b, 18, 0xFFFFFFFBu); } },
        { "height 0", {}, [](std::vector<uint8_t> &b) { Put32(b, 22, 0); } },
        { "most negative height", {}, [](std::vector<uint8_t> &b) { Put32(b, 22, 0x80000000u); } },
        { "biSizeImage below the rows", size({}, 44), nullptr },
        { "biSizeImage past the end", size({}, 5000), nullptr },
        { "biSizeImage 0 with rows past the end", size({}, 0), [](std::vector<uint8_t> &b) { Put32(b, 22, 4); } },
        { "pixel array beyond 2^31 bytes", size({}, 48), [](std::vector<uint8_t> &b) { Put32(b, 18, 0x10000); Put32(b, 22, 0x10000); } },
        { "row size overflowing", size({}, 48), [](std::vector<uint8_t> &b) { Put32(b, 18, 0x7FFFFFFF); Put16(b, 28, 32); } },
        { "pixel count wrapping to 0 in 32 bits", size({}, 48), [](std::vector<uint8_t> &b) { Put32(b, 18, 0x4000); Put32(b, 22, 0x10000); Put16(b, 28, 32); } },
    };
    std::string path = dir + "bad.bmp";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = MakeBmp(c.shape);
        if (c.spoil)
            c.spoil(bytes);
        WriteBytes(path, bytes);
        MessageBoxAnswerer boxes;
        OpenDuringBox watch(path);
        // A refused file must leave the width out-parameter as it was.
        int32_t width = 99;
        EXPECT_EQ(nullptr, Load(path, &width));
        ASSERT_EQ(1u, boxes.Seen().size());
        EXPECT_EQ("Ne peut lire \"" + path + "\" !", boxes.Seen()[0].text);
        EXPECT_EQ("Install", boxes.Seen()[0].caption);
        EXPECT_EQ(BoxIcon::Error, boxes.Seen()[0].icon);
        // The file was still open when the box came up; NobodyHolds then shows it closed
        // afterwards.
        EXPECT_EQ(std::vector<bool>{true}, OpenDuringBox::held);
        EXPECT_TRUE(NobodyHolds(path));
        EXPECT_EQ(99, width);
    }
}

TEST_F(BitmapLoad, FileCutShortAtEachOfTheThreeReads)
{
    BmpShape eight;
    eight.bitCount = 8;
    std::vector<uint8_t> whole = MakeBmp(eight);
    BmpShape unsized;
    unsized.sizeImage = 0;
    std::vector<uint8_t> wholeUnsized = MakeBmp(unsized);
    // Cut points: 13 of the 14 file-header bytes; 20 of the 40 information-header bytes; 512 of
    // the 1024 palette bytes; one pixel byte short; and with biSizeImage 0, 3 bytes short of the
    // computed array.
    const struct { const char *what; const std::vector<uint8_t> *bytes; size_t keep; } cuts[] = {
        { "empty file", &whole, 0 },
        { "inside the file header", &whole, 13 },
        { "inside the information header", &whole, 14 + 20 },
        { "inside the colour table", &whole, 14 + 40 + 512 },
        { "inside the pixels", &whole, whole.size() - 1 },
        { "inside computed pixels", &wholeUnsized, wholeUnsized.size() - 3 },
    };
    std::string path = dir + "cut.bmp";
    for (const auto &c : cuts) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, std::vector<uint8_t>(c.bytes->begin(), c.bytes->begin() + c.keep));
        MessageBoxAnswerer boxes;
        EXPECT_EQ(nullptr, Load(path));
        ASSERT_EQ(1u, boxes.Seen().size());
        EXPECT_EQ("Ne peut lire \"" + path + "\" !", boxes.Seen()[0].text);
        EXPECT_TRUE(NobodyHolds(path));
    }
}

namespace {

// The main window procedure on a window of its own class, with bitmaps
// written beside the test program (the "installer" here).
class BackgroundWindow : public BitmapLoad {
protected:
    std::string exeDir;
    std::vector<std::string> written;
    HWND window = nullptr;

    void SetUp() override
    {
        BitmapLoad::SetUp();
        char module[MAX_PATH];
        GetModuleFileNameA(nullptr, module, sizeof module);
        // Keeps the module path up to and including its last backslash.
        exeDir.assign(module, strrchr(module, '\\') + 1);
        // The tests below expect the boxes to carry this same text as their caption.
        strcpy(Globals.szClassName, "Install");
        WNDCLASSA wc = {};
        wc.lpfnWndProc = MainWndProc;
        wc.hInstance = Globals.hInstance;
        // A system-colour brush is the index plus 1. Unpainted parts must therefore show
        // GetSysColor(COLOR_APPWORKSPACE).
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "BitmapTestMain";
        // Registering again in a later test fails, and the failure is ignored; the first
        // registration has the same procedure and instance.
        RegisterClassA(&wc);
    }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
        MSG quit;
        // Removes a WM_QUIT left by OnDestroy, so it cannot reach a later test's messages.
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            ;
        for (const std::string &f : written)
            DeleteFileA(f.c_str());
        Globals.szBitmapFile[0] = '\0';
        Globals.szBitmapPath[0] = '\0';
        Globals.hbmBackground = nullptr;
        BitmapLoad::TearDown();
    }
    void Beside(const std::string &name, const std::vector<uint8_t> &bytes)
    {
        written.push_back(exeDir + name);
        WriteBytes(written.back(), bytes);
    }
    void Open(const char *bitmapFile, int width = 64, int height = 40)
    {
        // Set before creation, since the tests expect the bitmap to be loaded while the window is
        // being created.
        strcpy(Globals.szBitmapFile, bitmapFile);
        window = CreateWindowExA(0, "BitmapTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                 height, nullptr, nullptr, Globals.hInstance, nullptr);
        ASSERT_NE(nullptr, window);
        // Paints at once, so At reads what WM_PAINT drew.
        UpdateWindow(window);
    }
    // GetPixel returns a COLORREF, directly comparable with Expected without AsDib.
    COLORREF At(int x, int y)
    {
        HDC dc = GetDC(window);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return c;
    }
};

} // namespace

TEST_F(BackgroundWindow, BitmapBesideTheInstallerIsTiledFromTheOrigin)
{
    BmpShape s;
    s.width = 7;
    s.height = 5;
    Beside("bmptile.bmp", MakeBmp(s));
    // Sentinels that loading the background must leave untouched.
    Globals.driveLength = -1;
    Globals.dirLength = -2;
    Globals.extOffset = -3;
    MessageBoxAnswerer boxes;
    Open("bmptile.bmp", 66, 41);
    EXPECT_EQ(0u, boxes.Seen().size());
    ASSERT_NE(nullptr, Globals.hbmBackground);
    EXPECT_EQ(exeDir + "bmptile.bmp", Globals.szBitmapPath);
    // The split that the copy step builds on stays start-up's.
    EXPECT_EQ(-1, Globals.driveLength);
    EXPECT_EQ(-2, Globals.dirLength);
    EXPECT_EQ(-3, Globals.extOffset);
    EXPECT_EQ(66, Globals.clientWidth);
    EXPECT_EQ(41, Globals.clientHeight);
    // With a 7 by 5 tile, the points straddle tile edges (6|7, 4|5) and the partial last tiles: x
    // 65 is column 2 and y 40 is row 0.
    for (int x : {0, 6, 7, 13, 34, 62, 63, 65})
        for (int y : {0, 4, 5, 22, 39, 40})
            ASSERT_EQ(Expected(s, x % 7, y % 5), At(x, y)) << "at " << x << "," << y;

    // A partial repaint keeps the tiles where they were.
    HDC dc = GetDC(window);
    // Blackened outside of painting, so only the invalidated part can change.
    PatBlt(dc, 0, 0, 66, 41, BLACKNESS);
    ReleaseDC(window, dc);
    RECT part = { 16, 8, 40, 30 };
    // No erase here, so every pixel inside must come from tiles aligned to the client origin. The
    // rectangle excludes its right and bottom edges, so (40, 29) stays black.
    InvalidateRect(window, &part, FALSE);
    UpdateWindow(window);
    for (int x : {16, 20, 21, 39})
        for (int y : {8, 9, 10, 29})
            ASSERT_EQ(Expected(s, x % 7, y % 5), At(x, y)) << "at " << x << "," << y;
    EXPECT_EQ(RGB(0, 0, 0), At(15, 8));
    EXPECT_EQ(RGB(0, 0, 0), At(40, 29));
}

TEST_F(BackgroundWindow, MissingBitmapIsReportedOnceAndTheWindowComesAnyway)
{
    MessageBoxAnswerer boxes;
    Open("absent.bmp");
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ("Ne peut ouvrir \"" + exeDir + "absent.bmp\" !", boxes.Seen()[0].text);
    EXPECT_EQ("Install", boxes.Seen()[0].caption);
    EXPECT_EQ(BoxIcon::Error, boxes.Seen()[0].icon);
    EXPECT_EQ(window, boxes.Seen()[0].owner);
    EXPECT_EQ(nullptr, Globals.hbmBackground);
    EXPECT_EQ(GetSysColor(COLOR_APPWORKSPACE), At(10, 10));
}

TEST_F(BackgroundWindow, NoBitmapKeyOpensNothing)
{
    MessageBoxAnswerer boxes;
    Open("");
    EXPECT_EQ(0u, boxes.Seen().size());
    EXPECT_EQ(nullptr, Globals.hbmBackground);
    EXPECT_STREQ("", Globals.szBitmapPath);
    EXPECT_EQ(GetSysColor(COLOR_APPWORKSPACE), At(10, 10));
}

// Directory and name together beyond 127 characters: the whole path is
// reported as not openable, and the file its first 127 characters name (a
// valid bitmap here) is left alone.
TEST_F(BackgroundWindow, OverlongPathIsReportedWholeAndItsCutFormNeverOpened)
{
    // exeDir plus name is 140 n-free characters plus ".bmp", 144 in all, while the file written is
    // named by the first 127 characters of that path. This needs exeDir to be shorter than 127.
    std::string name(140 - exeDir.size(), 'n');
    name += ".bmp";
    Beside(name.substr(0, 127 - exeDir.size()), MakeBmp(BmpShape{}));
    MessageBoxAnswerer boxes;
    Open(name.c_str());
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ("Ne peut ouvrir \"" + exeDir + name + "\" !", boxes.Seen()[0].text);
    EXPECT_EQ(nullptr, Globals.hbmBackground);
}

// A bitmap handle without area (here one already deleted) cannot be stepped
// over: the paint ends and shows the class background.
TEST_F(BackgroundWindow, BitmapWithoutAreaNeitherHangsNorLeavesGarbage)
{
    Open("");
    // Deleted at once, so the handle stands for no bitmap.
    HBITMAP gone = CreateCompatibleBitmap(screen, 4, 4);
    DeleteObject(gone);
    Globals.hbmBackground = gone;
    HDC dc = GetDC(window);
    PatBlt(dc, 0, 0, 64, 40, BLACKNESS);
    ReleaseDC(window, dc);
    // This time with erase, so the class brush shows wherever the paint leaves off.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(GetSysColor(COLOR_APPWORKSPACE), At(10, 10));
    // Cleared before TearDown destroys the window, so destruction never gets the dead handle.
    Globals.hbmBackground = nullptr;
}

// The closing chain deletes the bitmap and quits without destroying the
// window; the real destruction later deletes nothing twice.
TEST_F(BackgroundWindow, DestroyReleasesTheBitmapOnceAndQuits)
{
    Open("");
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    Globals.hbmBackground = bitmap;
    // OnDestroy returns 0, the bitmap no longer exists, the global is cleared, and WM_QUIT with
    // exit code 0 is posted.
    EXPECT_EQ(0, OnDestroy(window));
    BITMAP bm;
    EXPECT_EQ(0, GetObjectA(bitmap, sizeof bm, &bm));
    EXPECT_EQ(nullptr, Globals.hbmBackground);
    MSG quit;
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, quit.wParam);

    // Made after the first bitmap was freed, so it may reuse that handle value; it must outlive
    // the real destruction.
    HBITMAP other = CreateCompatibleBitmap(screen, 4, 4);
    DestroyWindow(window);
    // Cleared so TearDown does not destroy the window a second time.
    window = nullptr;
    EXPECT_NE(0, GetObjectA(other, sizeof bm, &bm));
    DeleteObject(other);
}
