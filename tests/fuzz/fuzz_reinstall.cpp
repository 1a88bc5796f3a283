// Fuzzes what a reinstallation reads from the registry: any bytes as the
// entry's InstallLocation and UninstallString into a folder buffer of exactly
// the capacity given, as two versions, and as a path to name a replacement.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "reinstall.h"

#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    int32_t capacity = input.ConsumeIntegralInRange<int32_t>(1, 300);
    std::string a = input.ConsumeRandomLengthString(300), b = input.ConsumeRemainingBytesAsString();
    std::vector<char> out(capacity, 'F');
    int32_t n = RegisteredFolder(a.c_str(), b.c_str(), out.data(), capacity);
    std::string folder(out.data());
    CHECK(n >= 0 && n < capacity && folder.size() == size_t(n));
    // Taken whole from one value, never a root, never ending in "\".
    CHECK(n == 0 || ((a.c_str()[0] != '\0' ? a : b).find(folder) != std::string::npos &&
                     folder.back() != '\\' && folder.find_first_of("*?\"<>|/") == std::string::npos &&
                     folder.size() > 3 && (folder[1] == ':' || folder.compare(0, 2, "\\\\") == 0)));

    int32_t order = CompareVersions(a.c_str(), b.c_str());
    CHECK(CompareVersions(b.c_str(), a.c_str()) == (order == VERSION_UNKNOWN ? order : -order));
    CHECK(order == VERSION_UNKNOWN || CompareVersions(a.c_str(), a.c_str()) == 0);

    std::vector<char> name(capacity, 'R');
    size_t length = std::string(b.c_str()).size();
    std::string expected = std::string(b.c_str()) + szReplacementSuffix;
    int32_t m = ReplacementName(b.c_str(), name.data(), capacity);
    CHECK(m > 0 ? std::string(name.data()) == expected && size_t(m) == expected.size()
                : m == 0 && name[0] == '\0' && (length == 0 || expected.size() >= size_t(capacity)));
    return 0;
}
