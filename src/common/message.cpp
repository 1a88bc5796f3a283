// Message boxes whose texts come from the string table.
#include "message.h"
#include "text.h"

void ShowMessage(HINSTANCE instance, const char *caption, HWND owner, UINT id,
                 UINT type)
{
    char text[256];
    LoadStringA(instance, id, text, sizeof text);
    MessageBoxA(owner, text, caption, type);
}

int ShowMessageArg(HINSTANCE instance, const char *caption, HWND owner, UINT id,
                   const void *argument, UINT type)
{
    // The formats hold at most 127 characters and the arguments are paths of
    // at most 259, so the text is built whole in a buffer sized for both:
    // the user sees the full path rather than a cut one.
    char format[128];
    char arg[260];
    char text[sizeof format + sizeof arg];
    LoadStringA(instance, id, format, sizeof format);
    const char *source = argument ? static_cast<const char *>(argument) : "";
    CopyText(arg, sizeof arg, source, TextLength(source));
    wsprintfA(text, format, arg);
    return MessageBoxA(owner, text, caption, type);
}
