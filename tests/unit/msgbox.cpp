// Answers message boxes in-thread through a WH_CBT hook and records them.
#include "msgbox.h"

#include <algorithm>

// The answerer of this thread; the hook procedure has no other context.
static thread_local MessageBoxAnswerer *current = nullptr;

static const char kAnsweredProp[] = "MorvaneTestAnswered";

static std::string WindowText(HWND hwnd)
{
    int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowTextA(hwnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

static bool HasClass(HWND hwnd, const char *name)
{
    char cls[64];
    return GetClassNameA(hwnd, cls, sizeof cls) > 0 && lstrcmpiA(cls, name) == 0;
}

// A message box holds statics and buttons whose ids are IDOK..IDCONTINUE, and
// its message is the static with id 65535. The installer's dialogs have an
// edit box or buttons with ids of their own, so they never pass.
static bool IsMessageBox(HWND box)
{
    if (!HasClass(box, "#32770"))
        return false;
    int buttons = 0;
    bool message = false;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        if (HasClass(child, "Button")) {
            if (id < IDOK || id > IDCONTINUE)
                return false;
            buttons++;
        } else if (HasClass(child, "Static")) {
            message = message || id == 0xFFFF;
        } else {
            return false;
        }
    }
    return buttons > 0 && message;
}

static BoxIcon IconOf(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if (!HasClass(child, "Static") || (style & SS_TYPEMASK) != SS_ICON)
            continue;
        HICON icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        if (!icon || !(style & WS_VISIBLE))
            return BoxIcon::None;
        // The box shows the shared system icons, so the handles are equal.
        if (icon == LoadIconA(nullptr, IDI_ERROR))
            return BoxIcon::Error;
        if (icon == LoadIconA(nullptr, IDI_INFORMATION))
            return BoxIcon::Information;
        if (icon == LoadIconA(nullptr, IDI_WARNING))
            return BoxIcon::Warning;
        if (icon == LoadIconA(nullptr, IDI_QUESTION))
            return BoxIcon::Question;
        return BoxIcon::Unknown;
    }
    return BoxIcon::None;
}

MessageBoxAnswerer::MessageBoxAnswerer(std::initializer_list<int> answers)
    : answers_(answers)
{
    current = this;
    hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    if (hook_)
        UnhookWindowsHookEx(hook_);
    if (current == this)
        current = nullptr;
}

void MessageBoxAnswerer::Answer(int button)
{
    answers_.push_back(button);
}

void MessageBoxAnswerer::Reset(std::initializer_list<int> answers)
{
    answers_ = answers;
    nextAnswer_ = 0;
    seen_.clear();
}

LRESULT CALLBACK MessageBoxAnswerer::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    // HCBT_ACTIVATE also comes with null or unrelated windows as boxes go.
    if (code == HCBT_ACTIVATE && current) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        if (hwnd && !GetPropA(hwnd, kAnsweredProp) && IsMessageBox(hwnd))
            current->OnActivate(hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageBoxAnswerer::OnActivate(HWND box)
{
    SetPropA(box, kAnsweredProp, reinterpret_cast<HANDLE>(1));
    BoxRecord record;
    record.caption = WindowText(box);
    record.text = WindowText(GetDlgItem(box, 0xFFFF));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HasClass(child, "Button") && (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            record.buttons.push_back(GetDlgCtrlID(child));
    }
    std::sort(record.buttons.begin(), record.buttons.end());
    record.icon = IconOf(box);
    record.owner = GetWindow(box, GW_OWNER);
    record.pressed = nextAnswer_ < answers_.size() ? answers_[nextAnswer_++] : IDOK;
    // Posted, so that the box finishes activating and its modal loop takes it.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(record.pressed, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, record.pressed)));
    seen_.push_back(std::move(record));
}

const char *BoxIconName(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::None: return "None";
    case BoxIcon::Error: return "Error";
    case BoxIcon::Information: return "Information";
    case BoxIcon::Warning: return "Warning";
    case BoxIcon::Question: return "Question";
    case BoxIcon::Unknown: return "Unknown";
    }
    return "?";
}
