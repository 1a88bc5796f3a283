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
#include <vector>
#include "benchtree.h"

namespace {

long long files, bytes;

// The tree is listed, its folders made, then each file copied, all timed.
bool CopyTree(const std::string &from, const std::string &to)
{
    std::vector<CopyPair> pairs;
    bool ok = ListTree(from, to, pairs);
    for (const CopyPair &pair : pairs) {
        if (!CopyFileA(pair.source.c_str(), pair.target.c_str(), FALSE)) {
            fprintf(stderr, "copybench: cannot copy %s (error %lu)\n", pair.source.c_str(),
                    GetLastError());
            ok = false;
            continue;
        }
        files++;
        bytes += pair.size;
    }
    return ok;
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
    bool ok = CopyTree(argv[1], argv[2]);
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    printf("%lld files, %lld bytes, %.1f ms\n", files, bytes,
           (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
    return ok ? 0 : 1;
}
