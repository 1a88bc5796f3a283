// USER32's functions bound by hand, from USER32 loaded by its full path
// once the search is limited to the system folder: the program imports
// KERNEL32 alone, so that nothing the system loads for it at its start can
// come from the folder it was downloaded to.
#include "stub.h"
#include "pathrule.h"

// The import slots that the compiler calls USER32 through, defined here
// rather than by an import library and filled by BindUser32.
extern "C" {
void *slotCreateDialogParam asm("__imp__CreateDialogParamA@20");
void *slotDestroyWindow asm("__imp__DestroyWindow@4");
void *slotDispatchMessage asm("__imp__DispatchMessageA@4");
void *slotFillRect asm("__imp__FillRect@12");
void *slotGetClientRect asm("__imp__GetClientRect@8");
void *slotGetDC asm("__imp__GetDC@4");
void *slotGetDlgItem asm("__imp__GetDlgItem@8");
void *slotIsDialogMessage asm("__imp__IsDialogMessageA@8");
void *slotLoadString asm("__imp__LoadStringA@16");
void *slotMessageBox asm("__imp__MessageBoxA@16");
void *slotPeekMessage asm("__imp__PeekMessageA@20");
void *slotReleaseDC asm("__imp__ReleaseDC@8");
void *slotShowWindow asm("__imp__ShowWindow@8");
void *slotWsprintf asm("__imp__wsprintfA");
void *slotWvsprintf asm("__imp__wvsprintfA@12");
void *slotCharUpperBuff asm("__imp__CharUpperBuffA@8");
}

static void **const slots[] = {
    &slotCreateDialogParam, &slotDestroyWindow, &slotDispatchMessage, &slotFillRect,
    &slotGetClientRect, &slotGetDC, &slotGetDlgItem, &slotIsDialogMessage, &slotLoadString,
    &slotMessageBox, &slotPeekMessage, &slotReleaseDC, &slotShowWindow, &slotWsprintf,
    &slotWvsprintf, &slotCharUpperBuff,
};
static const char *const names[] = {
    "CreateDialogParamA", "DestroyWindow", "DispatchMessageA", "FillRect", "GetClientRect",
    "GetDC", "GetDlgItem", "IsDialogMessageA", "LoadStringA", "MessageBoxA", "PeekMessageA",
    "ReleaseDC", "ShowWindow", "wsprintfA", "wvsprintfA", "CharUpperBuffA",
};
static_assert(sizeof slots / sizeof *slots == sizeof names / sizeof *names, "one name per slot");

bool BindUser32()
{
    HMODULE user = SystemLibrary("user32.dll");
    for (size_t i = 0; i < sizeof names / sizeof *names; i++)
        if (!user || !(*slots[i] = reinterpret_cast<void *>(GetProcAddress(user, names[i]))))
            return false;
    return true;
}
