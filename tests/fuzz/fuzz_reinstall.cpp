// Fuzzes what a reinstallation reads from the registry: any bytes as the
// Uninstall entry's InstallLocation and UninstallString into a folder buffer
// of exactly the capacity given, any two texts as versions, any path into a
// replacement name.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "reinstall.h"

#define CHECK(condition) \
    do { \
        if (!(condition)) \
            abort(); \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    int32_t capacity = input.ConsumeIntegralInRange<int32_t>(1, 300);
    std::string location = input.ConsumeRandomLengthString(300);
    std::string uninstall = input.ConsumeRandomLengthString(300);
    std::string other = input.ConsumeRemainingBytesAsString();

    std::vector<char> out(capacity, 'F');
    int32_t n = RegisteredFolder(location.c_str(), uninstall.c_str(), out.data(), capacity);
    CHECK(n >= 0 && n < capacity && out[n] == '\0' && strlen(out.data()) == size_t(n));
    if (n > 0) {
        // Taken whole from one value, never a root, never ending in "\".
        std::string folder(out.data(), n);
        const std::string &from = location.c_str()[0] != '\0' ? location : uninstall;
        CHECK(from.find(folder) != std::string::npos);
        CHECK(folder.back() != '\\' && folder.find_first_of("*?\"<>|/") == std::string::npos);
        CHECK((folder.size() > 3 && folder[1] == ':' && folder[2] == '\\') ||
              (folder.size() > 4 && folder[0] == '\\' && folder[1] == '\\'));
    }

    // An order: none with itself, reversed when the texts swap.
    int32_t order = CompareVersions(location.c_str(), other.c_str());
    int32_t reverse = CompareVersions(other.c_str(), location.c_str());
    CHECK(order == VERSION_UNKNOWN ? reverse == VERSION_UNKNOWN : reverse == -order);
    if (order != VERSION_UNKNOWN)
        CHECK(CompareVersions(location.c_str(), location.c_str()) == 0);

    std::vector<char> name(capacity, 'R');
    int32_t m = ReplacementName(other.c_str(), name.data(), capacity);
    CHECK(m >= 0 && m < capacity && name[m] == '\0');
    size_t length = strlen(other.c_str()), suffix = strlen(szReplacementSuffix);
    if (m > 0)
        CHECK(size_t(m) == length + suffix && memcmp(name.data(), other.c_str(), length) == 0 &&
              strcmp(name.data() + length, szReplacementSuffix) == 0);
    else
        CHECK(length == 0 || length + suffix >= size_t(capacity));
    return 0;
}
