// Test tool: keeps a file open the way a program that uses it does (reading
// and writing shared, deleting not), so that DeleteFileA fails on it with a
// sharing violation, until its standard input ends.
// With -delete, deleting is shared too: DeleteFileA then succeeds but the
// file stays until it is closed. With -alone, nothing is shared: no other
// program can even read it.
// Usage: holdopen.exe [-delete | -alone] FILE   prints "held" once the file is open;
// exit code 1 when it cannot be opened.
#include <windows.h>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (argc == 3 && (strcmp(argv[1], "-delete") == 0 || strcmp(argv[1], "-alone") == 0)) {
        share = argv[1][1] == 'd' ? share | FILE_SHARE_DELETE : 0;
        argv++;
        argc--;
    }
    if (argc != 2) {
        fprintf(stderr, "usage: holdopen.exe [-delete | -alone] FILE\n");
        return 2;
    }
    HANDLE file = CreateFileA(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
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
