// The robot's times verb: a file's three times, or whether two files' are
// equal.
#include <windows.h>
#include <cstdio>
#include "robot.h"

static bool FileTimes(const char *path, FILETIME times[3])
{
    // Backup semantics lets directories open too, and both share modes let a file open while
    // others read or write it.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BOOL ok = GetFileTime(file, &times[0], &times[1], &times[2]);
    CloseHandle(file);
    return ok != FALSE;
}

static std::string Hex(const FILETIME &t)
{
    char text[24];
    // The high half comes first, so the sixteen hex digits read as one 64-bit count.
    snprintf(text, sizeof text, "%08lX%08lX", static_cast<unsigned long>(t.dwHighDateTime),
             static_cast<unsigned long>(t.dwLowDateTime));
    return text;
}

int CompareTimes(int argc, char **argv)
{
    if (argc != 3 && argc != 4)
        return Usage();
    static const char *names[] = { "creation", "access", "write" };
    FILETIME a[3], b[3];
    // If either file fails, this prints "absent" and exits 1. b is filled only when a second file
    // is given.
    if (!FileTimes(argv[2], a) || (argc == 4 && !FileTimes(argv[3], b))) {
        puts("absent");
        return 1;
    }
    for (int i = 0; i < 3; i++) {
        // With one file, this lists its creation, access and write times. With two files, it
        // reports each pair as equal, or as differing with both values.
        if (argc == 3)
            printf("%s %s\n", names[i], Hex(a[i]).c_str());
        else if (CompareFileTime(&a[i], &b[i]) == 0)
            printf("%s equal\n", names[i]);
        else
            printf("%s differ %s %s\n", names[i], Hex(a[i]).c_str(), Hex(b[i]).c_str());
    }
    return 0;
}
