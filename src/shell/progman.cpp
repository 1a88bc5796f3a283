// The Program Manager group, over DDE (Win32s): one command outstanding at
// a time, paced by the server's acknowledgements, every wait bounded.
#include "state.h"
#include "shell.h"
#include "groupline.h"
#include "install.h"
#include "text.h"
#include "message.h"
#include "script.h"
#include "resource.h"
#include "log.h"
#include <dde.h>

// The block holds the longest command the fields allow, so that no command
// is ever cut (a cut command would name the wrong group or item).
static const char szCreateGroup[] = "[CreateGroup(%s,%s)]";
static const char szAddItem[] = "[AddItem(%s)]";
enum : int32_t {
    CREATE_GROUP_MAX = (sizeof szCreateGroup - 1 - 4) + (sizeof InstallState::szApplication - 1) +
                       (sizeof InstallState::szGroupFile - 1),
    ADD_ITEM_MAX = (sizeof szAddItem - 1 - 2) + (sizeof InstallState::szKey - 1),
    DDE_BLOCK_SIZE = (CREATE_GROUP_MAX > ADD_ITEM_MAX ? CREATE_GROUP_MAX : ADD_ITEM_MAX) + 1,
};
static_assert(DDE_BLOCK_SIZE <= 1024, "wsprintfA writes at most 1024 bytes");

// How long the server may take to acknowledge a command or to answer our
// WM_DDE_TERMINATE before the step is given up.
enum : UINT { DDE_TIMER = 0x4D44, DDE_TIMEOUT_MS = 10000 };

// Where the conversation stands. An answer that comes in any other phase
// than the one waiting for it (late, after a time-out, or from another
// window) is dropped, so the closing chain runs once.
enum DdePhase { DDE_IDLE, DDE_AWAITING_ACK, DDE_ACKNOWLEDGED, DDE_TERMINATING };
static DdePhase phase = DDE_IDLE;

static void CALLBACK DdeTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time)
{
    OnDdeTimeout(hwnd);
}

static void StartWait(HWND hwnd)
{
    SetTimer(hwnd, DDE_TIMER, DDE_TIMEOUT_MS, DdeTimerProc);
}

static void StopWait(HWND hwnd)
{
    KillTimer(hwnd, DDE_TIMER);
}

// Closes our side; the block is ours again once the server is gone.
static void EndConversation(HWND hwnd)
{
    StopWait(hwnd);
    if (Globals.hDdeCommands) {
        GlobalFree(Globals.hDdeCommands);
        Globals.hDdeCommands = nullptr;
    }
    Globals.pDdeCommands = nullptr;
    Globals.hwndProgman = nullptr;
    phase = DDE_IDLE;
}

// Asks the server to end the conversation; its answer ends the step.
static void PostTerminate(HWND hwnd)
{
    PostMessageA(Globals.hwndProgman, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hwnd), 0);
    phase = DDE_TERMINATING;
    StartWait(hwnd);
}

// A failure that ends the list: counted, told, then the conversation closed.
static void FailAndTerminate(HWND hwnd, UINT text)
{
    Globals.errorCount++;
    ReleaseCapture();
    ShowMessage(Globals.hInstance, Globals.szClassName, hwnd, text, MB_ICONERROR);
    PostTerminate(hwnd);
}

static void PostExecute(HWND hwnd)
{
    GlobalUnlock(Globals.hDdeCommands);
    Globals.pDdeCommands = nullptr;
    PostMessageA(Globals.hwndProgman, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(hwnd),
                 reinterpret_cast<LPARAM>(Globals.hDdeCommands));
    phase = DDE_AWAITING_ACK;
    StartWait(hwnd);
}

void StartProgmanGroup(HWND hwnd)
{
    Globals.hwndProgman = nullptr;
    Globals.awaitingInitAck = 1;
    ATOM application = GlobalAddAtomA(Globals.szProgman);
    // Every top-level window hears the initiate (-1 addresses them all);
    // a hung one is passed over rather than waited for.
    SendMessageTimeoutA(reinterpret_cast<HWND>(static_cast<INT_PTR>(-1)), WM_DDE_INITIATE,
                        reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(application, 0),
                        SMTO_ABORTIFHUNG, DDE_TIMEOUT_MS, nullptr);
    GlobalDeleteAtom(application);
    Globals.awaitingInitAck = 0;

    if (!Globals.hwndProgman) {
        Globals.errorCount++;
        ReleaseCapture();
        ShowMessage(Globals.hInstance, Globals.szTitle, hwnd, IDS_NOPROGMAN, MB_ICONERROR);
        PostStep(hwnd, UM_REGISTER);
        return;
    }
    Globals.hDdeCommands = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE,
                                       DDE_BLOCK_SIZE);
    if (!Globals.hDdeCommands) {
        FailAndTerminate(hwnd, IDS_DDEALLOC);
        return;
    }
    Globals.pDdeCommands = static_cast<char *>(GlobalLock(Globals.hDdeCommands));
    if (!Globals.pDdeCommands) {
        FailAndTerminate(hwnd, IDS_DDELOCK);
        return;
    }
    wsprintfA(Globals.pDdeCommands, szCreateGroup, Globals.szApplication, Globals.szGroupFile);
    FindSection(Globals.szClassName, hwnd, Globals.szGroupSection, 1, Globals.pScript,
                &Globals.scriptPos);
    Globals.lineLength = 0;
    PostExecute(hwnd);
}

LRESULT OnDdeAck(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (Globals.awaitingInitAck) {
        // The answer to the initiate carries two atoms, not a packed lParam.
        Globals.hwndProgman = reinterpret_cast<HWND>(wParam);
        if (LOWORD(lParam))
            GlobalDeleteAtom(LOWORD(lParam));
        if (HIWORD(lParam))
            GlobalDeleteAtom(HIWORD(lParam));
        return 0;
    }
    // Any other acknowledgement answers a WM_DDE_EXECUTE: its lParam is
    // packed, and the command handle inside it is our own block, kept.
    UINT_PTR status = 0;
    UINT_PTR commands = 0;
    UnpackDDElParam(WM_DDE_ACK, lParam, &status, &commands);
    FreeDDElParam(WM_DDE_ACK, lParam);
    if (phase != DDE_AWAITING_ACK || reinterpret_cast<HWND>(wParam) != Globals.hwndProgman)
        return 0;
    // A refused command moves on like an accepted one; the log tells them
    // apart. The block is ours again, unchanged, once acknowledged.
    if (const char *command = static_cast<const char *>(GlobalLock(Globals.hDdeCommands))) {
        DDEACK ack;
        WORD word = LOWORD(status);
        CopyMemory(&ack, &word, sizeof ack);
        LogLine(ack.fAck ? IDS_LOG_DDE_DONE : IDS_LOG_DDE_REFUSED, command);
        GlobalUnlock(Globals.hDdeCommands);
    }
    StopWait(hwnd);
    phase = DDE_ACKNOWLEDGED;
    PostStep(hwnd, UM_NEXTITEM);
    return 0;
}

// Reads the next [Groupe] line that names an item into szKey and szValue.
// Returns 0, or -1 at the end of the list (end of section, empty or comment
// line). A line with no value names no command line and is passed over.
static int32_t NextItemLine()
{
    for (;;) {
        Globals.scriptPos += Globals.lineLength;
        char *line = Globals.pScript + Globals.scriptPos;
        Globals.lineLength = ReadScriptLine(line, &Globals.keyLength, &Globals.pValue,
                                            &Globals.valueLength);
        if (Globals.lineLength == 0 || EndsGroupList(Globals.keyLength, Globals.valueLength))
            return -1;
        if (!Globals.pValue || Globals.valueLength == 0)
            continue;
        CopyText(Globals.szKey, sizeof Globals.szKey, line, Globals.keyLength);
        CopyText(Globals.szValue, sizeof Globals.szValue, Globals.pValue, Globals.valueLength);
        return 0;
    }
}

void OnNextItem(HWND hwnd)
{
    // Only the acknowledgement of the last command calls for the next one;
    // a conversation the server already ended has nothing more to send.
    if (phase != DDE_ACKNOWLEDGED)
        return;
    if (NextItemLine() != 0) {
        ReleaseCapture();
        PostTerminate(hwnd);
        return;
    }
    Globals.pDdeCommands = static_cast<char *>(GlobalLock(Globals.hDdeCommands));
    if (!Globals.pDdeCommands) {
        FailAndTerminate(hwnd, IDS_DDELOCK);
        return;
    }
    MakeItemText(Globals.szValue, Globals.szDestDir, Globals.szKey, sizeof Globals.szKey);
    wsprintfA(Globals.pDdeCommands, szAddItem, Globals.szKey);
    PostExecute(hwnd);
}

LRESULT OnDdeTerminate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (phase == DDE_IDLE || reinterpret_cast<HWND>(wParam) != Globals.hwndProgman)
        return 0;
    // Also the end of a conversation the server closes of its own accord,
    // which is not answered: the step ends here either way.
    EndConversation(hwnd);
    ReleaseCapture();
    return OnRegister(hwnd);
}

void OnDdeTimeout(HWND hwnd)
{
    StopWait(hwnd);
    if (phase == DDE_IDLE)
        return;
    // Asked to end a conversation it stopped answering, a server that wakes
    // up finds its partner gone; its late answers are dropped (phase idle).
    HWND server = Globals.hwndProgman;
    bool wasTerminating = phase == DDE_TERMINATING;
    EndConversation(hwnd);
    if (!wasTerminating)
        PostMessageA(server, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hwnd), 0);
    Globals.errorCount++;
    ReleaseCapture();
    ShowMessage(Globals.hInstance, Globals.szTitle, hwnd, IDS_NOPROGMAN, MB_ICONERROR);
    PostStep(hwnd, UM_REGISTER);
}
