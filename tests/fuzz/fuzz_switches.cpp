// Fuzzes the installer's command line: any bytes, into /D= and /LOG=
// buffers of exactly the capacity given (so a write past them is caught);
// a value is taken whole and terminated, or the line is refused.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "switches.h"

#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    int32_t destCapacity = input.ConsumeIntegralInRange<int32_t>(1, 300);
    int32_t logCapacity = input.ConsumeIntegralInRange<int32_t>(1, 300);
    std::string args = input.ConsumeRemainingBytesAsString();
    std::vector<char> dest(destCapacity, 'D'), log(logCapacity, 'L');
    int32_t quiet = -1;
    int32_t result = ReadSwitches(args.c_str(), &quiet, dest.data(), destCapacity, log.data(),
                                  logCapacity);
    CHECK(result == 0 || result == -1);
    CHECK(quiet == 0 || quiet == 1);
    CHECK(memchr(dest.data(), '\0', destCapacity) != nullptr);
    CHECK(memchr(log.data(), '\0', logCapacity) != nullptr);
    if (result == 0) {
        // What was taken is in the line as it stands, never cut.
        CHECK(dest[0] == '\0' || args.find(dest.data()) != std::string::npos);
        CHECK(log[0] == '\0' || args.find(log.data()) != std::string::npos);
        CHECK(quiet == 0 || args.find_first_of("sS") != std::string::npos);
    }
    return 0;
}
