// KERNEL32's import table, written out here rather than taken from the
// import library: each of that library's members adds a word that the
// loader never reads, 140 bytes that took the table past a 512-byte file
// block. The import descriptor, lookup table, address slots and names are
// the ones a linker makes, hints left at 0 (the loader then looks the name
// up). A function called but not listed here is taken from the library
// instead and brings a second KERNEL32 entry, which stub.imports refuses.
asm(R"(
    .macro import name, bytes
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
    .section .idata$7,"w"
dllName:
    .asciz "KERNEL32.dll"
    .text
)");
