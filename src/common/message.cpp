// Message boxes whose texts come from the string table.
#include "message.h"
#include "text.h"
#include "shared.h"
#include "log.h"

// Whether the format has a "%s" conversion (flags, width and size letters
// may stand between the "%" and the "s"; "%%" is no conversion).
static bool TakesText(const char *format)
{
    for (const char *p = format; *p != '\0'; p++) {
        if (*p != '%')
            continue;
        p++;
        while (*p == '-' || *p == '#' || *p == '0' || (*p >= '1' && *p <= '9') ||
               *p == '.' || *p == 'l' || *p == 'h')
            p++;
        if (*p == 's')
            return true;
        if (*p == '\0')
            return false;
    }
    return false;
}

// The button a box gives when Enter is pressed at once: the first, or the
// second with MB_DEFBUTTON2.
static int DefaultAnswer(UINT type)
{
    bool second = (type & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return second ? IDCANCEL : IDOK;
    case MB_YESNO:
        return second ? IDNO : IDYES;
    default:
        return IDOK;
    }
}

static UINT AnswerName(int answer)
{
    switch (answer) {
    case IDOK: return IDS_LOG_OK;
    case IDCANCEL: return IDS_LOG_CANCEL;
    case IDYES: return IDS_LOG_YES;
    case IDNO: return IDS_LOG_NO;
    default: return 0;
    }
}

int ShowText(const char *caption, HWND owner, const char *text, UINT type)
{
    // Unattended, nobody is there to answer: the default button is taken,
    // as an Enter pressed at once would, and the log keeps the text.
    int answer = Shared.quiet ? DefaultAnswer(type) : MessageBoxA(owner, text, caption, type);
    if (Shared.hLog) {
        char name[32] = "";
        LoadStringA(Shared.hInstance, AnswerName(answer), name, sizeof name);
        LogLine(IDS_LOG_MESSAGE, caption, text, name);
    }
    return answer;
}

void ShowMessage(HINSTANCE instance, const char *caption, HWND owner, UINT id,
                 UINT type)
{
    // Empty rather than garbage should the id ever be missing.
    char text[256] = "";
    LoadStringA(instance, id, text, sizeof text);
    ShowText(caption, owner, text, type);
}

int ShowMessageArg(HINSTANCE instance, const char *caption, HWND owner, UINT id,
                   const void *argument, UINT type)
{
    // The formats hold at most 255 characters (the uninstaller's longer
    // sentences; the installer's stay under 128) and the arguments are paths
    // of at most 259, so the text is built whole in a buffer sized for both:
    // the user sees the full path rather than a cut one.
    char format[256] = "";
    char arg[260];
    char text[sizeof format + sizeof arg];
    LoadStringA(instance, id, format, sizeof format);
    // Only a "%s" text reads its argument as a text, cut to 259 characters;
    // the others get the value untouched (or ignore it) and never read it.
    const void *value = argument;
    if (TakesText(format)) {
        const char *source = argument ? static_cast<const char *>(argument) : "";
        CopyText(arg, sizeof arg, source, TextLength(source));
        value = arg;
    }
    wsprintfA(text, format, value);
    return ShowText(caption, owner, text, type);
}
