// Test stand-in for the Program Manager: a hidden top-level DDE server that
// answers the initiate for "Progman" on any topic and logs every command.
//
// Usage: progman.exe LOGFILE [--nack] [--no-ack] [--no-terminate]
//                            [--end-after N] [--idle SECONDS]
//   LOGFILE         created empty once the server window exists (a test waits
//                   for it before starting the client); then one line per
//                   WM_DDE_EXECUTE, the command text exactly as received.
//   --nack          acknowledge every command negatively
//   --no-ack        never acknowledge a command
//   --no-terminate  never answer the client's WM_DDE_TERMINATE
//   --end-after N   after acknowledging N commands, end the conversation
//                   of its own accord (a WM_DDE_TERMINATE not asked for);
//                   a command that crosses it is neither logged nor answered
//   --idle SECONDS  give up after that long without a DDE message (60)
// It exits by itself: when the client's WM_DDE_TERMINATE arrives (code 0),
// after its own --end-after terminate (code 0), or when idle (code 3).
#include <windows.h>
#include <dde.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
HANDLE logFile = INVALID_HANDLE_VALUE;
bool negative = false;
bool noAck = false;
bool noTerminate = false;
long endAfter = -1;
long acknowledged = 0;
bool ended = false;  // our own terminate is posted: nothing more is taken
UINT idleMs = 60000;
int exitCode = 0;
const UINT IDLE_TIMER = 1;

void LogCommand(const char *text)
{
    DWORD written;
    WriteFile(logFile, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
    WriteFile(logFile, "\n", 1, &written, nullptr);
}

bool IsProgman(ATOM atom)
{
    if (atom == 0)
        return true;
    char name[64];
    if (GlobalGetAtomNameA(atom, name, sizeof name) == 0)
        return false;
    return lstrcmpiA(name, "Progman") == 0;
}

void OnExecute(HWND hwnd, HWND client, HGLOBAL commands)
{
    const char *text = static_cast<const char *>(GlobalLock(commands));
    LogCommand(text ? text : "");
    if (text)
        GlobalUnlock(commands);
    if (noAck)
        return;
    // The command block stays the client's: it comes back inside the ack.
    LPARAM ack = PackDDElParam(WM_DDE_ACK, negative ? 0 : 0x8000,
                               reinterpret_cast<UINT_PTR>(commands));
    if (!PostMessageA(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd), ack))
        FreeDDElParam(WM_DDE_ACK, ack);
    acknowledged++;
    if (endAfter >= 0 && acknowledged >= endAfter) {
        PostMessageA(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hwnd), 0);
        ended = true;
        PostQuitMessage(0);
    }
}

LRESULT CALLBACK ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND client = reinterpret_cast<HWND>(wParam);
    switch (message) {
    case WM_DDE_INITIATE:
        if (client == hwnd || !IsProgman(LOWORD(lParam)))
            return 0;
        SetTimer(hwnd, IDLE_TIMER, idleMs, nullptr);
        SendMessageA(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd),
                     MAKELPARAM(GlobalAddAtomA("Progman"), GlobalAddAtomA("Progman")));
        return 0;
    case WM_DDE_EXECUTE:
        // A command that crossed our own terminate is not carried out.
        if (ended)
            return 0;
        SetTimer(hwnd, IDLE_TIMER, idleMs, nullptr);
        OnExecute(hwnd, client, reinterpret_cast<HGLOBAL>(lParam));
        return 0;
    case WM_DDE_TERMINATE:
        if (!noTerminate && !ended)
            PostMessageA(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hwnd), 0);
        PostQuitMessage(0);
        return 0;
    case WM_TIMER:
        exitCode = 3;
        PostQuitMessage(3);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: progman.exe LOGFILE [--nack] [--no-ack] [--no-terminate]"
                        " [--end-after N] [--idle SECONDS]\n");
        return 2;
    }
    for (int i = 2; i < argc; i++) {
        if (strcmp(argv[i], "--nack") == 0)
            negative = true;
        else if (strcmp(argv[i], "--no-ack") == 0)
            noAck = true;
        else if (strcmp(argv[i], "--no-terminate") == 0)
            noTerminate = true;
        else if (strcmp(argv[i], "--end-after") == 0 && i + 1 < argc)
            endAfter = strtol(argv[++i], nullptr, 10);
        else if (strcmp(argv[i], "--idle") == 0 && i + 1 < argc)
            idleMs = static_cast<UINT>(strtol(argv[++i], nullptr, 10)) * 1000u;
        else {
            fprintf(stderr, "progman.exe: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ServerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MorvaneProgmanStandIn";
    RegisterClassA(&wc);
    // A hidden top-level window: message-only windows miss the broadcast.
    HWND hwnd = CreateWindowA(wc.lpszClassName, "Progman stand-in", WS_OVERLAPPED, 0, 0, 10,
                              10, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd) {
        fprintf(stderr, "progman.exe: no window\n");
        return 2;
    }
    logFile = CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (logFile == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "progman.exe: cannot create %s\n", argv[1]);
        return 2;
    }
    SetTimer(hwnd, IDLE_TIMER, idleMs, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    CloseHandle(logFile);
    DestroyWindow(hwnd);
    return exitCode;
}
