// How the size of a distribution is counted and stated: start-up's total of
// the listed files and the DIRECTORY dialog's kilobytes. Free of <windows.h>
// so that mkdist states the same figure.
#ifndef INSTALL_SIZES_H
#define INSTALL_SIZES_H

#include <cstdint>

// Adds one file's length to the total. A length that does not fit a signed
// 32-bit count (given as negative) adds nothing, and the total stops at the
// top instead of wrapping.
inline int32_t AddToTotal(int32_t total, int32_t fileLength)
{
    int64_t sum = static_cast<int64_t>(total) + (fileLength > 0 ? fileLength : 0);
    return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

// The total in kilobytes of 1024 bytes, rounded up, as the dialog shows it.
inline int32_t TotalInKo(int32_t total)
{
    return static_cast<int32_t>((static_cast<int64_t>(total) + 1023) / 1024);
}

#endif
