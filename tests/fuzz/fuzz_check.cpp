// Fuzzes mkdist's checker on arbitrary scripts, and through it the
// installer's [Groupe] line rules and [Install] key match, which the other
// targets do not reach. Every listed path "exists" with a size taken from
// its name, so that the file, size and link checks all run; reading a file
// fails (the bitmap and removal-list checks take that path).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "check.h"

static void Require(bool holds)
{
    if (!holds)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    LookUpFile lookUp = [](const std::string &relative) {
        FileFacts facts;
        facts.kind = relative.size() % 5 == 0 ? FileFacts::MISSING : FileFacts::FILE;
        facts.size = relative.size() % 7 == 0 ? int64_t{1} << 31 : 1000 * relative.size();
        return facts;
    };
    ScriptReport report;
    CheckScript(bytes, "A:\\", lookUp, &report);

    int32_t lines = 1;
    for (size_t i = 0; i + 1 < size; i++)
        lines += data[i] == '\n';
    int32_t previous = 0;
    for (const Finding &f : report.findings) {
        Require(f.line >= previous && f.line <= lines && !f.text.empty());
        previous = f.line;
    }
    Require(report.totalWin32s >= 0 && report.totalWin32s <= report.totalSize);
    return 0;
}
