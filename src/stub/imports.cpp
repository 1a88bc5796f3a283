// KERNEL32's import table, written out here rather than taken from the
// import library: each of that library's members adds a word that the
// loader never reads, 140 bytes that took the table past a 512-byte file
// block. The import descriptor, lookup table, address slots and names are
// the ones a linker makes, hints left at 0 (the loader then looks the name
// up). A function called but not listed here is taken from the library
// instead and brings a second KERNEL32 entry, which stub.imports refuses.
//
// Each function also has the jump that a library's member would give: code
// optimised at link time names the function itself until it is compiled,
// and the jump, dropped by the link once unused, keeps the library's member
// (and a second definition of its slot) out.
asm(R"(
    .macro jump name
    .section .text$jump_\name,"x"
    .globl _\name
_\name:
    jmp *__imp__\name
    .endm

    .macro import name, bytes
    jump \name\()@\bytes
    .section .idata$4,"w"
    .rva 1f
    .section .idata$5,"w"
    .globl __imp__\name\()@\bytes
__imp__\name\()@\bytes:
    .rva 1f
    .section .idata$6,"w"
1:  .short 0
    .asciz "\name"
    .balign 2
    .endm

    .section .idata$2,"w"
    .rva lookupTable
    .long 0, 0
    .rva dllName, addressTable
    .section .idata$4,"w"
lookupTable:
    .section .idata$5,"w"
addressTable:

    import CloseHandle, 4
    import CreateDirectoryA, 8
    import CreateFileA, 28
    import CreateFileMappingA, 24
    import CreateProcessA, 40
    import DeleteFileA, 4
    import ExitProcess, 4
    import GetCommandLineA, 0
    import GetDiskFreeSpaceA, 20
    import GetExitCodeProcess, 8
    import GetFileAttributesA, 4
    import GetFileInformationByHandle, 8
    import GetFileSize, 8
    import GetFileType, 4
    import GetLastError, 0
    import GetLocalTime, 4
    import GetModuleFileNameA, 12
    import GetModuleHandleA, 4
    import GetProcAddress, 8
    import GetSystemDirectoryA, 8
    import GetTempPathA, 8
    import GetTickCount, 0
    import GetVersionExA, 4
    import LoadLibraryA, 4
    import MapViewOfFile, 20
    import MoveFileExA, 12
    import RemoveDirectoryA, 4
    import SetFileAttributesA, 8
    import SetFilePointer, 16
    import SetFileTime, 16
    import UnmapViewOfFile, 4
    import VirtualAlloc, 16
    import VirtualFree, 12
    import WaitForSingleObject, 8
    import WriteFile, 20

    .section .idata$4,"w"
    .long 0
    .section .idata$5,"w"
    .long 0

    jump CreateDialogParamA@20
    jump DestroyWindow@4
    jump DispatchMessageA@4
    jump FillRect@12
    jump GetClientRect@8
    jump GetDC@4
    jump GetDlgItem@8
    jump IsDialogMessageA@8
    jump LoadStringA@16
    jump MessageBoxA@16
    jump PeekMessageA@20
    jump ReleaseDC@8
    jump ShowWindow@8
    jump wsprintfA
    jump wvsprintfA@12
    jump CharUpperBuffA@8
    jump _vsnprintf
    .section .idata$7,"w"
dllName:
    .asciz "KERNEL32.dll"
    .text
)");
