// The full-screen window's own housekeeping: loading the background bitmap
// at creation, tiling it on every paint, releasing it and ending the loop.
#include "state.h"
#include "resource.h"
#include "text.h"
#include "message.h"
#include "install.h"
#include "bmpcheck.h"
#include "app.h"

// What GetBitmap holds while it reads: the second and third pieces of the
// file, each in a movable block one byte longer than what is read into it.
struct BitmapPieces {
    HGLOBAL hInfo;
    uint8_t *pInfo;
    HGLOBAL hBits;
    uint8_t *pBits;
};

static bool ReadPiece(HANDLE file, void *buffer, int32_t length)
{
    DWORD got = 0;
    return ReadFile(file, buffer, static_cast<DWORD>(length), &got, nullptr) &&
           got == static_cast<DWORD>(length);
}

static bool TakeBlock(int32_t length, HGLOBAL *block, uint8_t **locked, UINT *failure)
{
    *block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(length) + 1);
    if (!*block) {
        *failure = IDS_CANTALLOC;
        return false;
    }
    *locked = static_cast<uint8_t *>(GlobalLock(*block));
    if (!*locked) {
        *failure = IDS_CANTLOCK;
        return false;
    }
    return true;
}

static void ReleasePieces(BitmapPieces *pieces)
{
    if (pieces->pInfo)
        GlobalUnlock(pieces->hInfo);
    if (pieces->pBits)
        GlobalUnlock(pieces->hBits);
    if (pieces->hInfo)
        GlobalFree(pieces->hInfo);
    if (pieces->hBits)
        GlobalFree(pieces->hBits);
    *pieces = BitmapPieces{};
}

// The three reads: file header, information header with its colour table,
// pixels. Every size is checked against the file before it is used, and a
// file whose headers do not hold together is reported as unreadable.
// Returns 0 or the string id of the failure.
static UINT ReadPieces(HANDLE file, BitmapPieces *pieces, BmpLayout *layout)
{
    uint8_t header[BMP_FILE_HEADER];
    if (!ReadPiece(file, header, sizeof header) ||
        !CheckFileHeader(header, GetFileLength(file), layout))
        return IDS_CANTREAD;

    UINT failure = 0;
    if (!TakeBlock(layout->infoLength, &pieces->hInfo, &pieces->pInfo, &failure))
        return failure;
    if (!ReadPiece(file, pieces->pInfo, layout->infoLength) ||
        !CheckInfoHeader(pieces->pInfo, layout))
        return IDS_CANTREAD;

    if (!TakeBlock(layout->bitsLength, &pieces->hBits, &pieces->pBits, &failure))
        return failure;
    if (!ReadPiece(file, pieces->pBits, layout->bitsLength))
        return IDS_CANTREAD;
    return 0;
}

HBITMAP GetBitmap(HINSTANCE instance, const char *caption, HWND owner,
                  const char *path, HDC dc, int32_t *width, int32_t *height)
{
    if (!path || path[0] == '\0')
        return nullptr;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowMessageArg(instance, caption, owner, IDS_CANTOPEN, path, MB_ICONERROR);
        return nullptr;
    }

    BitmapPieces pieces = {};
    BmpLayout layout = {};
    HBITMAP bitmap = nullptr;
    UINT failure = ReadPieces(file, &pieces, &layout);
    if (failure == 0) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        if (width)
            *width = layout.width;
        if (height)
            *height = layout.height;
        // Completes a biSizeImage of 0, so the system sees the size it reads.
        auto *info = reinterpret_cast<BITMAPINFO *>(pieces.pInfo);
        info->bmiHeader.biSizeImage = static_cast<DWORD>(layout.bitsLength);
        bitmap = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, pieces.pBits, info,
                                DIB_RGB_COLORS);
        if (!bitmap)
            failure = IDS_CANTBITMAP;
    }

    // Memory goes back before the box; the file is closed after it.
    ReleasePieces(&pieces);
    if (failure != 0) {
        bool memory = failure == IDS_CANTALLOC || failure == IDS_CANTLOCK;
        ShowMessageArg(instance, caption, owner, failure, memory ? "GetBitmap" : path,
                       failure == IDS_CANTBITMAP ? MB_ICONINFORMATION : MB_ICONERROR);
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return bitmap;
}

// Builds the bitmap's path from the installer's whole path into whole (which
// holds any directory and any file name) and copies it to szBitmapPath only
// when it fits there: a cut path could name another file. The split is kept
// in locals, since the copy step builds its source paths on start-up's.
static bool MakeBitmapPath(char *whole, int32_t capacity)
{
    char module[260];
    DWORD length = GetModuleFileNameA(Globals.hInstance, module, sizeof module);
    if (length >= sizeof module)
        length = 0;
    module[length] = '\0';
    int32_t driveLength, dirLength, extOffset;
    SplitPath(module, &driveLength, &dirLength, &extOffset);
    int32_t used = CopyText(whole, capacity, module, dirLength);
    used = AppendText(whole, capacity, used, Globals.szBitmapFile,
                      TextLength(Globals.szBitmapFile));
    Globals.szBitmapPath[0] = '\0';
    if (length == 0 || used >= static_cast<int32_t>(sizeof Globals.szBitmapPath))
        return false;
    CopyText(Globals.szBitmapPath, sizeof Globals.szBitmapPath, whole, used);
    return true;
}

static void LoadBackground(HWND hwnd)
{
    char whole[sizeof Globals.szModulePath + sizeof Globals.szBitmapFile];
    if (!MakeBitmapPath(whole, sizeof whole)) {
        ShowMessageArg(Globals.hInstance, Globals.szClassName, hwnd, IDS_CANTOPEN, whole,
                       MB_ICONERROR);
        return;
    }
    HDC dc = GetDC(hwnd);
    Globals.hbmBackground = GetBitmap(Globals.hInstance, Globals.szClassName, hwnd,
                                      Globals.szBitmapPath, dc, nullptr, nullptr);
    ReleaseDC(hwnd, dc);
}

LRESULT OnCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Globals.szBitmapFile[0] != '\0')
        LoadBackground(hwnd);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT OnSize(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Globals.clientWidth = LOWORD(lParam);
    Globals.clientHeight = HIWORD(lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Tiles from the client area's origin, column by column, each column from
// the top down. Tiles wholly outside the region to paint are skipped: the
// paint context would clip them away, and a small bitmap on a large screen
// makes hundreds of thousands of them.
static void TileBitmap(HDC dc, const RECT &paint, HDC source, int32_t width, int32_t height)
{
    int64_t right = paint.right < Globals.clientWidth ? paint.right : Globals.clientWidth;
    int64_t bottom = paint.bottom < Globals.clientHeight ? paint.bottom : Globals.clientHeight;
    int64_t left = paint.left > 0 ? paint.left / width * width : 0;
    int64_t top = paint.top > 0 ? paint.top / height * height : 0;
    for (int64_t x = left; x < right; x += width)
        for (int64_t y = top; y < bottom; y += height)
            BitBlt(dc, static_cast<int>(x), static_cast<int>(y), width, height, source, 0, 0,
                   SRCCOPY);
}

LRESULT OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Globals.hbmBackground)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ replaced = SelectObject(source, Globals.hbmBackground);
    BITMAP bm = {};
    GetObjectA(Globals.hbmBackground, sizeof bm, &bm);
    // A bitmap without area cannot be stepped over; the erase was skipped
    // for it, so the class background is painted instead.
    if (bm.bmWidth >= 1 && bm.bmHeight >= 1)
        TileBitmap(dc, ps.rcPaint, source, bm.bmWidth, bm.bmHeight);
    else
        FillRect(dc, &ps.rcPaint,
                 reinterpret_cast<HBRUSH>(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND)));
    SelectObject(source, replaced);
    DeleteDC(source);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT OnEraseBackground(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Globals.hbmBackground)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return 0;
}

LRESULT OnDestroy(HWND hwnd)
{
    // The closing chain ends here without destroying the window; the handle
    // is cleared so that a later real destruction does not delete it again.
    if (Globals.hbmBackground) {
        DeleteObject(Globals.hbmBackground);
        Globals.hbmBackground = nullptr;
    }
    PostQuitMessage(0);
    return 0;
}
