// Test robot: runs the real installer (or the uninstaller) and plays its
// user from outside, writing down everything the program shows.
//
// Usage
//   robot.exe [options] INSTALLER.EXE PLAN.TXT TRANSCRIPT.TXT
//     -version win31|win95|nt40|win10 set HKCU\Software\Wine\AppDefaults\<exe name>
//                                value Version before the start
//     -cwd DIR                   the installer's current directory (default:
//                                the installer's own directory)
//     -timeout SECONDS           bound of every wait (default 30)
//     -regdel KEY                delete KEY (HKLM\... or HKCU\..., with its
//                                subkeys) before the start; repeatable
//     -cmdline TEXT              the program's whole command line, as is
//                                (default: the program's quoted path alone),
//                                so that a registered command such as
//                                C:\windows\Purgel.exe /C:\Program Files\X
//                                reaches it exactly as written
//     -clock FILE                write to FILE, one line per plan action,
//                                when its window was found and when the
//                                action was done: "found|done <action's
//                                first word> <ms since the start>", and
//                                "exit <ms>" (for the benchmark; no test
//                                looks at times)
//     -windows none              the program must show nothing: every top-level
//                                window of its process that becomes visible
//                                (seen by polling and by the system's show
//                                events, so a short-lived one too) is
//                                written "visible <event>", the program is
//                                killed and the robot fails; the plan is
//                                then empty
//     -shots DIR                 save a screenshot DIR\NN-<kind>.bmp of the
//                                screen each time a dialog or box is met
//                                and, once the main window is known, its
//                                client area in screen coordinates in
//                                DIR\NN-<kind>.txt: "client L T R B"
// (The reg and times verbs live in robotreg.cpp and robottimes.cpp.)
//   robot.exe reg KEY VALUE [KEY VALUE ...]
//     one line per pair: "<type> <byte count> <hex bytes>" or "absent";
//     VALUE "@" (or "") is the key's default value
//   robot.exe times FILE1 [FILE2]
//     one line per time (creation, access, write): the FILETIME in hex, or,
//     with two files, "equal" / "differ <t1> <t2>"
//
// The plan: one action per line; blank lines and lines starting with "#"
// are skipped. Each action waits (bounded) for the next window of the kind
// it names, among the visible top-level windows of the installer's process:
//   box OK|Cancel|Yes|No    a message box: record it, press the button
//   dir keep                the DIRECTORY dialog: record it, press "&Installer"
//   dir type TEXT           put TEXT (rest of the line, may be empty) in the
//                           edit box, press "&Installer"
//   dir enter|cancel|esc|close
//                           Enter key / "&Annuler" / Esc key / close box
//   copy wait               the COPY dialog: record caption and fixed texts
//   copy cancel [SUBSTRING PCT]
//                           press "Annuler" (at once, or once the file text
//                           contains SUBSTRING and the file percentage reads
//                           at least PCT); the installer's thread is held
//                           while the texts are read and the press is posted,
//                           so what is recorded is what the press acted on
//   copy at SUBSTRING PCT   the same moment, recorded (and shot) without a press
//   copy enter|esc|close    Enter key / Esc key / close box to the COPY dialog
//   copy gone               wait until the COPY dialog has gone
//   copy texts              record the COPY dialog's file text and both
//                           percentages as they stand, whatever else is
//                           shown (it may stay open behind a box)
//   main close              the main window's close box (meant for a moment
//                           when no modal dialog or box is open)
// An action written with a leading "?" (such as "?copy wait") is optional:
// it is passed over when a blocking window of another kind, or the end of
// the process, comes first (for "copy cancel" and "copy at": when the
// dialog goes before the moment comes).
// After the last action the robot waits for the process to end.
//
// The transcript: one event per line, texts as the installer's ANSI bytes
// (control characters written as <0D> etc.):
//   main "<title>"                      the main window, when first visible
//   box "<caption>" <icon> <buttons>: <text>
//        icon: info|error|warning|question|none|? (read from the screen by
//        matching the box's icon against the system icons)
//        buttons: the visible ones among OK Cancel Abort Retry Ignore Yes No,
//        run together (OK, OKCancel)
//   dir "<caption>" prompt="<text>" edit="<text>" size="<text>"
//   copy "<caption>" label="<text>" button="<text>"
//   copy cancel file="<text>"
//   copy at file="<text>"
//   copy file="<text>" filepct="<text>" totalpct="<text>"
//   exit <code>
// A window that does not fit the plan gives "unexpected <event>", a wait
// that runs out "timeout <action>", a process that ends early "missing
// <action>" (after its "exit <code>"); the installer is then killed and the
// robot exits with 1.
// Message boxes and the DIRECTORY dialog are blocking: one that appears
// while another action (or the end) is awaited is unexpected. The COPY
// dialog is modeless and may come and go unrecorded.
#include <windows.h>
#include <tlhelp32.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "resource.h"
#include "robot.h"

namespace {

// The message text of a system message box.
const int ID_MSGTEXT = 0xFFFF;

enum Kind { K_NONE, K_MAIN, K_BOX, K_DIR, K_COPY };

struct Robot {
    PROCESS_INFORMATION pi = {};
    FILE *out = nullptr;
    FILE *clock = nullptr;
    LARGE_INTEGER started = {};
    DWORD timeoutMs = 30000;
    HWND main = nullptr;
    HWND copy = nullptr;
    std::string shots;
    int shotCount = 0;
    bool failed = false;
    bool optional = false;           // the action being played may be passed over
    bool noWindows = false;          // -windows none
    std::vector<HWND> shown;         // windows the show events reported
};
Robot R;

void Emit(const std::string &line)
{
    fputs(line.c_str(), R.out);
    fputc('\n', R.out);
    fflush(R.out);
}

// One line of the -clock file, if any.
void Clock(const std::string &what)
{
    if (!R.clock)
        return;
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    fprintf(R.clock, "%s %.1f\n", what.c_str(),
            (now.QuadPart - R.started.QuadPart) * 1000.0 / frequency.QuadPart);
    fflush(R.clock);
}

std::string Escape(const std::string &text)
{
    std::string result;
    for (unsigned char c : text) {
        if (c < 0x20) {
            char hex[8];
            snprintf(hex, sizeof hex, "<%02X>", c);
            result += hex;
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

std::string Quote(const std::string &text)
{
    return "\"" + Escape(text) + "\"";
}

std::string ClassOf(HWND hwnd)
{
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// Statics and captions are read from the window manager's copy of the text,
// which needs nothing of the installer's thread; an edit box keeps its text
// itself and must be asked.
std::string TextOf(HWND hwnd)
{
    if (!hwnd)
        return "";
    char text[1024] = "";
    if (lstrcmpiA(ClassOf(hwnd).c_str(), "Edit") == 0) {
        DWORD_PTR ignored;
        SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 5000, &ignored);
    } else {
        GetWindowTextA(hwnd, text, sizeof text);
    }
    return text;
}

std::string ItemText(HWND dialog, int id)
{
    return TextOf(GetDlgItem(dialog, id));
}

bool Running()
{
    return WaitForSingleObject(R.pi.hProcess, 0) == WAIT_TIMEOUT;
}

Kind KindOf(HWND hwnd)
{
    if (ClassOf(hwnd) != "#32770")
        return K_MAIN;
    if (GetDlgItem(hwnd, IDC_STOP))
        return K_COPY;
    HWND edit = GetDlgItem(hwnd, IDC_DIRECTORY);
    if (edit && lstrcmpiA(ClassOf(edit).c_str(), "Edit") == 0)
        return K_DIR;
    if (GetDlgItem(hwnd, ID_MSGTEXT) && (GetDlgItem(hwnd, IDOK) || GetDlgItem(hwnd, IDCANCEL) ||
                                         GetDlgItem(hwnd, IDYES) || GetDlgItem(hwnd, IDNO)))
        return K_BOX;
    return K_NONE;
}

// The program started and the processes it started (the installer that a
// one-file program runs): the user sees them as one.
std::vector<DWORD> OwnProcesses()
{
    std::vector<DWORD> pids{ R.pi.dwProcessId };
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return pids;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ParentProcessID == R.pi.dwProcessId)
            pids.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return pids;
}

bool OwnProcess(DWORD pid, const std::vector<DWORD> &pids)
{
    for (DWORD p : pids)
        if (p == pid)
            return true;
    return false;
}

struct Collect {
    std::vector<DWORD> pids;
    std::vector<HWND> list;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param)
{
    Collect *collect = reinterpret_cast<Collect *>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (IsWindowVisible(hwnd) && OwnProcess(pid, collect->pids))
        collect->list.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> Windows()
{
    Collect collect;
    collect.pids = OwnProcesses();
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&collect));
    return collect.list;
}

void SaveScreen(const char *kind)
{
    if (R.shots.empty())
        return;
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO *>(&info),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    GdiFlush();
    DWORD stride = ((w * 3 + 3) & ~3), size = stride * h;
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%02d-%s.bmp", R.shots.c_str(), ++R.shotCount, kind);
    if (FILE *f = fopen(path, "wb")) {
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + size;
        fwrite(&file, sizeof file, 1, f);
        fwrite(&info, sizeof info, 1, f);
        fwrite(bits, size, 1, f);
        fclose(f);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    RECT client;
    if (R.main && GetClientRect(R.main, &client)) {
        MapWindowPoints(R.main, nullptr, reinterpret_cast<POINT *>(&client), 2);
        snprintf(path, sizeof path, "%s\\%02d-%s.txt", R.shots.c_str(), R.shotCount, kind);
        if (FILE *f = fopen(path, "w")) {
            fprintf(f, "client %ld %ld %ld %ld\n", client.left, client.top, client.right,
                    client.bottom);
            fclose(f);
        }
    }
}

// Lets the installer finish painting what it has just shown.
void Settle(HWND hwnd)
{
    DWORD_PTR ignored;
    SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    Sleep(50);
}

// Paints w x h 32-bit pixels with paint(memory DC, screen DC, bits), in a
// top-down DIB section compatible with the screen, and returns them.
template <typename Paint>
std::vector<DWORD> PaintPixels(int w, int h, Paint paint)
{
    std::vector<DWORD> pixels(static_cast<size_t>(w) * h);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    paint(memory, screen, static_cast<DWORD *>(bits));
    GdiFlush();
    memcpy(pixels.data(), bits, pixels.size() * 4);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Captures a window's rectangle from the screen into 32-bit pixels.
std::vector<DWORD> Capture(const RECT &r)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    return PaintPixels(w, h, [&](HDC memory, HDC screen, DWORD *) {
        BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    });
}

// Draws a system icon over a given background the way a static shows it.
std::vector<DWORD> Render(LPCSTR id, int w, int h, DWORD background)
{
    return PaintPixels(w, h, [&](HDC memory, HDC, DWORD *bits) {
        for (size_t i = 0; i < static_cast<size_t>(w) * h; i++)
            bits[i] = background;
        DrawIconEx(memory, 0, 0, LoadIconA(nullptr, id), w, h, 0, nullptr, DI_NORMAL);
    });
}

HWND IconStatic(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if (lstrcmpiA(ClassOf(child).c_str(), "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
            return IsWindowVisible(child) ? child : nullptr;
    }
    return nullptr;
}

// The box's icon is known only by its pixels: the handle belongs to the
// other process. The best match among the system icons wins, provided it
// matches nearly every pixel.
std::string IconKind(HWND box)
{
    HWND icon = IconStatic(box);
    if (!icon)
        return "none";
    RECT r;
    GetWindowRect(icon, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return "none";
    static const struct { LPCSTR id; const char *name; } icons[] = {
        { IDI_ASTERISK, "info" }, { IDI_HAND, "error" },
        { IDI_EXCLAMATION, "warning" }, { IDI_QUESTION, "question" },
    };
    for (int attempt = 0; attempt < 100; attempt++) {
        std::vector<DWORD> shown = Capture(r);
        DWORD background = shown[0] & 0xFFFFFF;
        size_t best = shown.size() + 1;
        const char *bestName = "?";
        for (const auto &candidate : icons) {
            std::vector<DWORD> drawn = Render(candidate.id, w, h, background);
            size_t differ = 0;
            for (size_t i = 0; i < shown.size(); i++)
                differ += ((shown[i] ^ drawn[i]) & 0xFFFFFF) != 0;
            if (differ < best) {
                best = differ;
                bestName = candidate.name;
            }
        }
        if (best * 20 < shown.size())
            return bestName;
        Sleep(50);
    }
    return "?";
}

std::string Buttons(HWND box)
{
    static const char *names[] = { "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No" };
    std::string result;
    for (int id = IDOK; id <= IDNO; id++) {
        HWND button = GetDlgItem(box, id);
        if (button && IsWindowVisible(button))
            result += names[id - IDOK];
    }
    return result;
}

std::string DescribeBox(HWND box)
{
    return "box " + Quote(TextOf(box)) + " " + IconKind(box) + " " + Buttons(box) + ": " +
           Escape(ItemText(box, ID_MSGTEXT));
}

std::string DescribeDir(HWND dialog)
{
    return "dir " + Quote(TextOf(dialog)) + " prompt=" + Quote(ItemText(dialog, IDC_PROMPT)) +
           " edit=" + Quote(ItemText(dialog, IDC_DIRECTORY)) +
           " size=" + Quote(ItemText(dialog, IDC_SIZE));
}

std::string DescribeCopy(HWND dialog)
{
    std::string label;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if (GetDlgCtrlID(child) == 0xFFFF && (style & SS_TYPEMASK) == SS_CENTER)
            label = TextOf(child);
    }
    return "copy " + Quote(TextOf(dialog)) + " label=" + Quote(label) +
           " button=" + Quote(ItemText(dialog, IDC_STOP));
}

std::string Describe(HWND hwnd)
{
    switch (KindOf(hwnd)) {
    case K_BOX: return DescribeBox(hwnd);
    case K_DIR: return DescribeDir(hwnd);
    case K_COPY: return DescribeCopy(hwnd);
    case K_MAIN: return "main " + Quote(TextOf(hwnd));
    default: return "window " + Quote(TextOf(hwnd)) + " class " + Quote(ClassOf(hwnd));
    }
}

void Press(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A key goes to the control that has the focus, where the dialog manager
// of the installer's loop picks it up.
void Key(HWND dialog, UINT vk)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    HWND target = dialog;
    if (GetGUIThreadInfo(R.pi.dwThreadId, &info) && info.hwndFocus)
        target = info.hwndFocus;
    UINT scan = MapVirtualKeyA(vk, 0);
    PostMessageA(target, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageA(target, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
}

void Close(HWND dialog)
{
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Records the main window the first time it is seen.
void NoteMain(const std::vector<HWND> &list)
{
    if (R.main)
        return;
    for (HWND hwnd : list) {
        if (KindOf(hwnd) == K_MAIN) {
            R.main = hwnd;
            Emit("main " + Quote(TextOf(hwnd)));
            return;
        }
    }
}

void Fail(const std::string &line)
{
    Emit(line);
    R.failed = true;
}

enum Wait { W_FOUND, W_UNEXPECTED, W_EXITED, W_TIMEOUT, W_SKIPPED };

// Waits for a window of the wanted kind. A blocking window of another kind
// is unexpected (or ends an optional wait); the COPY dialog never is.
Wait WaitFor(Kind wanted, bool optional, HWND *found)
{
    DWORD start = GetTickCount();
    for (;;) {
        std::vector<HWND> list = Windows();
        NoteMain(list);
        for (HWND hwnd : list) {
            Kind kind = KindOf(hwnd);
            if (kind == K_MAIN || kind == K_NONE)
                continue;
            if (kind == wanted) {
                *found = hwnd;
                return W_FOUND;
            }
            if (kind == K_COPY)
                continue;
            if (optional)
                return W_SKIPPED;
            Settle(hwnd);
            // The DIRECTORY dialog that a box's answer closes may still be
            // seen a moment after the box: what has gone blocks nothing.
            if (!IsWindow(hwnd) || !IsWindowVisible(hwnd))
                continue;
            Fail("unexpected " + Describe(hwnd));
            return W_UNEXPECTED;
        }
        if (!Running())
            return optional ? W_SKIPPED : W_EXITED;
        if (GetTickCount() - start > R.timeoutMs)
            return W_TIMEOUT;
        Sleep(wanted == K_COPY ? 1 : 10);
    }
}

// After a press, the window must go before the next action looks around.
bool WaitGone(HWND hwnd)
{
    DWORD start = GetTickCount();
    while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
        if (!Running())
            return true;
        if (GetTickCount() - start > R.timeoutMs)
            return false;
        Sleep(5);
    }
    return true;
}

// After a press in the DIRECTORY dialog: the dialog goes, or a box comes
// (a destination too long, too little space) with the dialog left open.
bool WaitGoneOrBox(HWND dialog)
{
    DWORD start = GetTickCount();
    while (IsWindow(dialog) && IsWindowVisible(dialog)) {
        if (!Running())
            return true;
        for (HWND hwnd : Windows())
            if (KindOf(hwnd) == K_BOX)
                return true;
        if (GetTickCount() - start > R.timeoutMs)
            return false;
        Sleep(5);
    }
    return true;
}

std::string Rest(const std::string &line, size_t words)
{
    size_t at = 0;
    for (size_t i = 0; i < words; i++) {
        at = line.find(' ', at);
        if (at == std::string::npos)
            return "";
        at++;
    }
    return line.substr(at);
}

std::vector<std::string> Words(const std::string &line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos)
            end = line.size();
        if (end > at)
            words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

bool DoBox(HWND box, const std::string &arg)
{
    static const struct { const char *name; int id; } buttons[] = {
        { "OK", IDOK }, { "Cancel", IDCANCEL }, { "Yes", IDYES }, { "No", IDNO },
    };
    int id = 0;
    for (const auto &b : buttons)
        if (arg == b.name)
            id = b.id;
    if (id == 0)
        return false;
    SaveScreen("box");
    Emit(DescribeBox(box));
    Press(box, id);
    return true;
}

bool DoDir(HWND dialog, const std::string &arg, const std::string &line)
{
    Settle(dialog);
    SaveScreen("dir");
    Emit(DescribeDir(dialog));
    if (arg == "keep" || arg == "enter") {
        if (arg == "keep")
            Press(dialog, IDC_INSTALL);
        else
            Key(dialog, VK_RETURN);
    } else if (arg == "type") {
        std::string text = Rest(line, 2);
        DWORD_PTR ignored;
        SendMessageTimeoutA(GetDlgItem(dialog, IDC_DIRECTORY), WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                            &ignored);
        Press(dialog, IDC_INSTALL);
    } else if (arg == "cancel") {
        Press(dialog, IDC_CANCEL);
    } else if (arg == "esc") {
        Key(dialog, VK_ESCAPE);
    } else if (arg == "close") {
        Close(dialog);
    } else {
        return false;
    }
    return true;
}

int PercentOf(const std::string &text)
{
    return atoi(text.c_str());
}

// Waits until the file text and percentage meet the condition, then holds
// the installer's thread while it reads them again and posts the press.
// Without a press ("copy at"), the moment is only recorded, and a shot is
// taken once the installer has had a moment to put its bars on the screen.
bool WhenFile(HWND dialog, const std::string &substring, int percent, bool press)
{
    const std::string action = press ? "copy cancel" : "copy at";
    DWORD start = GetTickCount();
    for (;;) {
        if (!IsWindow(dialog) || !Running()) {
            if (R.optional)
                return true;
            Fail("missing " + action);
            return false;
        }
        std::string file = ItemText(dialog, IDC_FILE);
        if (file.find(substring) != std::string::npos &&
            PercentOf(ItemText(dialog, IDC_FILEPCT)) >= percent) {
            // A new file's name shows a moment before its "0 %" replaces
            // the last file's percentage: the texts are read again a little
            // later, the thread held, so that passing state is never taken.
            Sleep(20);
            SuspendThread(R.pi.hThread);
            file = ItemText(dialog, IDC_FILE);
            bool still = file.find(substring) != std::string::npos &&
                         PercentOf(ItemText(dialog, IDC_FILEPCT)) >= percent;
            if (still) {
                if (press)
                    Press(dialog, IDC_STOP);
                SaveScreen("copy");
            }
            ResumeThread(R.pi.hThread);
            if (still) {
                Emit(action + " file=" + Quote(file));
                return true;
            }
        }
        if (GetTickCount() - start > R.timeoutMs) {
            Fail("timeout " + action);
            return false;
        }
        Sleep(1);
    }
}

bool DoCopy(HWND dialog, const std::string &line)
{
    std::vector<std::string> words = Words(line);
    const std::string arg = words.size() > 1 ? words[1] : "";
    if (arg == "wait") {
        Emit(DescribeCopy(dialog));
        if (!R.shots.empty()) {
            // Paint what is pending (nothing more: the bars are drawn
            // outside WM_PAINT and must not be erased), give the installer
            // a moment to put it on the screen, then hold it for the shot.
            RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            Sleep(20);
            SuspendThread(R.pi.hThread);
            if (IsWindow(dialog) && IsWindowVisible(dialog))
                SaveScreen("copy");
            ResumeThread(R.pi.hThread);
        }
    } else if (arg == "cancel" || arg == "at") {
        std::string substring;
        int percent = 0;
        if (words.size() >= 4) {
            substring = Rest(line, 2);
            substring = substring.substr(0, substring.rfind(' '));
            percent = atoi(words.back().c_str());
        }
        return WhenFile(dialog, substring, percent, arg == "cancel");
    } else if (arg == "enter") {
        Key(dialog, VK_RETURN);
    } else if (arg == "esc") {
        Key(dialog, VK_ESCAPE);
    } else if (arg == "close") {
        Close(dialog);
    } else if (arg == "gone") {
        if (!WaitGone(dialog)) {
            Fail("timeout copy gone");
            return false;
        }
    } else {
        return false;
    }
    return true;
}

bool MayWait(DWORD start, const std::string &action, bool exitFirst);

// The COPY dialog's changing texts, read with the installer's thread held.
// Boxes are no obstacle here: the dialog may stand behind one.
bool CopyTexts()
{
    DWORD start = GetTickCount();
    for (;;) {
        std::vector<HWND> list = Windows();
        NoteMain(list);
        for (HWND hwnd : list) {
            if (KindOf(hwnd) != K_COPY)
                continue;
            R.copy = hwnd;
            SuspendThread(R.pi.hThread);
            std::string line = "copy file=" + Quote(ItemText(hwnd, IDC_FILE)) +
                               " filepct=" + Quote(ItemText(hwnd, IDC_FILEPCT)) +
                               " totalpct=" + Quote(ItemText(hwnd, IDC_TOTALPCT));
            ResumeThread(R.pi.hThread);
            Emit(line);
            return true;
        }
        if (!MayWait(start, "copy texts", false))
            return false;
        Sleep(1);
    }
}

void Kill()
{
    if (Running()) {
        TerminateProcess(R.pi.hProcess, 99);
        WaitForSingleObject(R.pi.hProcess, 5000);
    }
}

void EmitExit()
{
    DWORD code = 0;
    GetExitCodeProcess(R.pi.hProcess, &code);
    Emit("exit " + std::to_string(code));
}

// Whether a wait for action may go on; false after its failure once the
// program has ended (its exit written first when asked) or the bound has
// passed since start.
bool MayWait(DWORD start, const std::string &action, bool exitFirst)
{
    if (!Running()) {
        if (exitFirst)
            EmitExit();
        Fail("missing " + action);
        return false;
    }
    if (GetTickCount() - start > R.timeoutMs) {
        Fail("timeout " + action);
        return false;
    }
    return true;
}

// The close box of the main window, once it has been seen.
bool CloseMain()
{
    DWORD start = GetTickCount();
    while (!R.main) {
        NoteMain(Windows());
        if (R.main)
            break;
        if (!MayWait(start, "main close", true))
            return false;
        Sleep(5);
    }
    Close(R.main);
    return true;
}

// One plan line; false ends the run.
bool Step(const std::string &planLine)
{
    bool optional = planLine[0] == '?';
    R.optional = optional;
    const std::string line = optional ? planLine.substr(1) : planLine;
    std::vector<std::string> words = Words(line);
    if (words.empty()) {
        Fail("bad plan line: " + planLine);
        return false;
    }
    if (words[0] == "copy" && words.size() == 2 && words[1] == "texts")
        return CopyTexts();
    Kind kind;
    if (words[0] == "box")
        kind = K_BOX;
    else if (words[0] == "dir")
        kind = K_DIR;
    else if (words[0] == "copy")
        kind = K_COPY;
    else {
        Fail("bad plan line: " + line);
        return false;
    }
    HWND hwnd = nullptr;
    if (kind == K_COPY && R.copy && IsWindow(R.copy) && IsWindowVisible(R.copy)) {
        hwnd = R.copy;
    } else {
        switch (WaitFor(kind, optional, &hwnd)) {
        case W_FOUND:
            break;
        case W_SKIPPED:
            return true;
        case W_UNEXPECTED:
            return false;
        case W_EXITED:
            EmitExit();
            Fail("missing " + line);
            return false;
        case W_TIMEOUT:
            Fail("timeout " + line);
            return false;
        }
    }
    Clock("found " + words[0]);
    const std::string arg = words.size() > 1 ? words[1] : "";
    bool done;
    switch (kind) {
    case K_BOX:
        Settle(hwnd);
        done = DoBox(hwnd, arg);
        break;
    case K_DIR:
        done = DoDir(hwnd, arg, line);
        break;
    default:
        R.copy = hwnd;
        done = DoCopy(hwnd, line);
        return done;
    }
    if (!done) {
        Fail("bad plan line: " + line);
        return false;
    }
    Clock("done " + words[0]);
    // The DIRECTORY dialog may stay, behind a box that refuses the text.
    if (!(kind == K_DIR ? WaitGoneOrBox(hwnd) : WaitGone(hwnd))) {
        Fail("timeout closing " + line);
        return false;
    }
    return true;
}

// After the plan: nothing blocking may appear before the process ends.
void WaitExit()
{
    DWORD start = GetTickCount();
    while (Running()) {
        std::vector<HWND> list = Windows();
        NoteMain(list);
        for (HWND hwnd : list) {
            Kind kind = KindOf(hwnd);
            if (kind == K_BOX || kind == K_DIR) {
                Settle(hwnd);
                Fail("unexpected " + Describe(hwnd));
                return;
            }
        }
        if (GetTickCount() - start > R.timeoutMs) {
            Fail("timeout exit");
            return;
        }
        Sleep(10);
    }
    EmitExit();
}

void CALLBACK OnShowEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG, DWORD, DWORD)
{
    DWORD pid = 0;
    if (object == OBJID_WINDOW && hwnd && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) &&
        GetWindowThreadProcessId(hwnd, &pid) && OwnProcess(pid, OwnProcesses()))
        R.shown.push_back(hwnd);
}

// -windows none: until the program ends, any visible top-level window of
// its process fails the run. The show events catch a window that comes and
// goes between two looks; the polling, one that was shown before the hook.
void WatchNoWindows()
{
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr,
                                         OnShowEvent, 0, 0,
                                         WINEVENT_OUTOFCONTEXT);
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        std::vector<HWND> list = Windows();
        list.insert(list.end(), R.shown.begin(), R.shown.end());
        R.shown.clear();
        if (!list.empty()) {
            HWND hwnd = list.front();
            Fail("visible " + (IsWindow(hwnd) ? Describe(hwnd) : std::string("window (gone)")));
            break;
        }
        if (!Running()) {
            EmitExit();
            break;
        }
        if (GetTickCount() - start > R.timeoutMs) {
            Fail("timeout exit");
            break;
        }
        Sleep(1);
    }
    if (hook)
        UnhookWinEvent(hook);
}

bool SetVersion(const std::string &exe, const std::string &version)
{
    std::string name = exe.substr(exe.find_last_of("\\/") + 1);
    HKEY key;
    std::string path = "Software\\Wine\\AppDefaults\\" + name;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExA(key, "Version", 0, REG_SZ,
                                 reinterpret_cast<const BYTE *>(version.c_str()),
                                 static_cast<DWORD>(version.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

std::vector<std::string> ReadPlan(const char *path)
{
    std::vector<std::string> plan;
    FILE *f = fopen(path, "rb");
    if (!f)
        return plan;
    char buffer[2048];
    while (fgets(buffer, sizeof buffer, f)) {
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        plan.push_back(line);
    }
    fclose(f);
    return plan;
}

} // namespace

int Usage()
{
    fprintf(stderr, "usage: robot.exe [-version V] [-cwd DIR] [-timeout S] [-regdel KEY]..."
                    " [-cmdline TEXT] [-shots DIR] [-clock FILE] [-windows none]\n"
                    "                 INSTALLER PLAN TRANSCRIPT\n"
                    "       robot.exe reg KEY VALUE [KEY VALUE...]\n"
                    "       robot.exe times FILE1 [FILE2]\n");
    return 2;
}

namespace {

int Run(int argc, char **argv)
{
    std::string version, cwd, commandText;
    std::vector<std::string> regdel;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        std::string option = argv[i];
        if (option == "-version")
            version = argv[i + 1];
        else if (option == "-cwd")
            cwd = argv[i + 1];
        else if (option == "-timeout")
            R.timeoutMs = static_cast<DWORD>(atoi(argv[i + 1])) * 1000;
        else if (option == "-regdel")
            regdel.push_back(argv[i + 1]);
        else if (option == "-shots")
            R.shots = argv[i + 1];
        else if (option == "-cmdline")
            commandText = argv[i + 1];
        else if (option == "-clock")
            R.clock = fopen(argv[i + 1], "w");
        else if (option == "-windows" && std::string(argv[i + 1]) == "none")
            R.noWindows = true;
        else
            return Usage();
    }
    if (argc - i != 3)
        return Usage();
    const char *installer = argv[i];
    std::vector<std::string> plan = ReadPlan(argv[i + 1]);
    R.out = fopen(argv[i + 2], "wb");
    if (!R.out) {
        fprintf(stderr, "robot: cannot write %s\n", argv[i + 2]);
        return 2;
    }
    for (const std::string &key : regdel) {
        std::string rest;
        if (HKEY root = RegistryRoot(key, &rest))
            DeleteTree(root, rest);
    }
    if (!version.empty() && !SetVersion(installer, version)) {
        fprintf(stderr, "robot: cannot set the version of %s\n", installer);
        return 2;
    }
    char full[MAX_PATH];
    GetFullPathNameA(installer, sizeof full, full, nullptr);
    if (cwd.empty()) {
        cwd = full;
        cwd = cwd.substr(0, cwd.find_last_of('\\'));
    }
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    QueryPerformanceCounter(&R.started);
    if (commandText.empty())
        commandText = "\"" + std::string(full) + "\"";
    // CreateProcessA may write into the command line it is given.
    std::vector<char> commandLine(commandText.begin(), commandText.end());
    commandLine.push_back('\0');
    if (!CreateProcessA(full, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd.c_str(),
                        &si, &R.pi)) {
        Fail("cannot start " + std::string(full) + " (error " +
             std::to_string(GetLastError()) + ")");
        fclose(R.out);
        return 1;
    }
    bool ok = !R.noWindows;
    if (R.noWindows)
        WatchNoWindows();
    for (size_t p = 0; ok && p < plan.size(); p++) {
        const std::string &line = plan[p];
        if (!(line == "main close" ? CloseMain() : Step(line)))
            ok = false;
    }
    if (ok)
        WaitExit();
    Clock("exit");
    Kill();
    fclose(R.out);
    if (R.clock)
        fclose(R.clock);
    CloseHandle(R.pi.hThread);
    CloseHandle(R.pi.hProcess);
    return R.failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && strcmp(argv[1], "reg") == 0)
        return QueryValues(argc, argv);
    if (argc >= 2 && strcmp(argv[1], "times") == 0)
        return CompareTimes(argc, argv);
    return Run(argc, argv);
}
