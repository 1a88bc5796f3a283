// Benchmark helper: copies a directory tree with CopyFileA, file by file,
// making the directories on the way. It is the platform's own copy, the
// bound that the installer's block-by-block copy is measured against.
//
// Usage: copybench.exe SOURCE_DIR DEST_DIR
// Prints "<files> files, <bytes> bytes, <ms> ms" (the time of the copy
// alone); exits 1 if any copy failed.
#include <windows.h>
#include <cstdio>
#include <string>

namespace {

long long files, bytes;
bool failed;

void CopyTree(const std::string &from, const std::string &to)
{
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        failed = true;
        return;
    }
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        std::string source = from + "\\" + name, target = to + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CopyTree(source, target);
        } else if (CopyFileA(source.c_str(), target.c_str(), FALSE)) {
            files++;
            bytes += (static_cast<long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        } else {
            fprintf(stderr, "copybench: cannot copy %s (error %lu)\n", source.c_str(),
                    GetLastError());
            failed = true;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: copybench.exe SOURCE_DIR DEST_DIR\n");
        return 2;
    }
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceCounter(&start);
    CopyTree(argv[1], argv[2]);
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    printf("%lld files, %lld bytes, %.1f ms\n", files, bytes,
           (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
    return failed ? 1 : 0;
}
