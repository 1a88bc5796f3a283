// libFuzzer target: the bitmap loader's header checks over arbitrary files.
// The input is a whole .BMP file; the pieces are copied into blocks of
// exactly the sizes the loader would read, and everything the system would
// then touch (colour table, every row) is read, so that a size the checks
// let through wrongly shows up as a heap overflow.
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "bmpcheck.h"

static void Require(bool holds)
{
    if (!holds)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < BMP_FILE_HEADER || size > INT32_MAX)
        return 0;
    BmpLayout layout = {};
    if (!CheckFileHeader(data, static_cast<int32_t>(size), &layout))
        return 0;
    Require(layout.offBits >= BMP_FILE_HEADER + BMP_INFO_HEADER);
    Require(static_cast<size_t>(layout.offBits) <= size);
    std::vector<uint8_t> info(data + BMP_FILE_HEADER, data + layout.offBits);
    if (!CheckInfoHeader(info.data(), &layout))
        return 0;

    Require(layout.width >= 1 && layout.height != 0);
    Require(layout.pixelBytes <= layout.bitsLength);
    Require(static_cast<size_t>(layout.offBits) + layout.bitsLength <= size);
    Require(static_cast<int64_t>(layout.width) * layout.bitCount <=
            static_cast<int64_t>(layout.rowBytes) * 8);

    std::vector<uint8_t> bits(data + layout.offBits, data + layout.offBits + layout.bitsLength);
    unsigned sum = 0;
    const uint8_t *table = info.data() + layout.headerSize;
    for (int32_t i = 0; i < layout.colorBytes; i++)
        sum += table[i];
    int64_t rows = layout.height < 0 ? -static_cast<int64_t>(layout.height) : layout.height;
    for (int64_t row = 0; row < rows; row++) {
        const uint8_t *p = bits.data() + row * layout.rowBytes;
        sum += p[0] + p[layout.rowBytes - 1];
    }
    volatile unsigned keep = sum;
    (void)keep;
    return 0;
}
