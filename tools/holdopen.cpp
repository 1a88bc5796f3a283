// Test tool: keeps a file open the way a program that uses it does (reading
// and writing shared, deleting not), so that DeleteFileA fails on it with a
// sharing violation, until its standard input ends.
// Usage: holdopen.exe FILE   prints "held" once the file is open; exit code
// 1 when it cannot be opened.
#include <windows.h>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: holdopen.exe FILE\n");
        return 2;
    }
    HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "holdopen.exe: cannot open %s (error %lu)\n", argv[1],
                static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    printf("held\n");
    fflush(stdout);
    char buffer[64];
    while (fgets(buffer, sizeof buffer, stdin)) {
    }
    CloseHandle(file);
    return 0;
}
