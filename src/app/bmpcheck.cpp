// Checks of a .BMP file's headers, byte by byte, before any size in them is
// used for an allocation, a read or a bitmap.
#include "bmpcheck.h"

// Header fields are little-endian whatever the host.
static uint32_t ReadU32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

static uint16_t ReadU16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

static int32_t ReadI32(const uint8_t *p)
{
    return static_cast<int32_t>(ReadU32(p));
}

bool CheckFileHeader(const uint8_t *header, int32_t fileLength, BmpLayout *layout)
{
    uint32_t offBits = ReadU32(header + 10);
    if (fileLength < BMP_FILE_HEADER + BMP_INFO_HEADER)
        return false;
    if (offBits < static_cast<uint32_t>(BMP_FILE_HEADER + BMP_INFO_HEADER) ||
        offBits > static_cast<uint32_t>(fileLength))
        return false;
    layout->fileLength = fileLength;
    layout->offBits = static_cast<int32_t>(offBits);
    layout->infoLength = layout->offBits - BMP_FILE_HEADER;
    return true;
}

// Bytes of masks and colour table between the information header and the
// pixels, or -1 when the header's counts do not fit its depth.
static int64_t ColorTableBytes(int32_t headerSize, int32_t bitCount, uint32_t compression,
                               uint32_t colorsUsed)
{
    int64_t entries = colorsUsed;
    if (bitCount <= 8) {
        int64_t most = int64_t{1} << bitCount;
        if (entries == 0)
            entries = most;
        if (entries > most)
            return -1;
    }
    // A plain information header is followed by the three colour masks; the
    // larger headers hold them inside.
    int64_t masks = (compression == BMP_BITFIELDS && headerSize == BMP_INFO_HEADER) ? 12 : 0;
    return masks + entries * 4;
}

bool CheckInfoHeader(const uint8_t *info, BmpLayout *layout)
{
    int32_t infoLength = layout->infoLength;
    if (infoLength < BMP_INFO_HEADER)
        return false;
    uint32_t headerSize = ReadU32(info);
    int32_t width = ReadI32(info + 4);
    int32_t height = ReadI32(info + 8);
    uint16_t planes = ReadU16(info + 12);
    uint16_t bitCount = ReadU16(info + 14);
    uint32_t compression = ReadU32(info + 16);
    uint32_t sizeImage = ReadU32(info + 20);
    uint32_t colorsUsed = ReadU32(info + 32);

    // BITMAPINFOHEADER, BITMAPV4HEADER, BITMAPV5HEADER: all begin alike.
    if (headerSize != 40 && headerSize != 108 && headerSize != 124)
        return false;
    if (headerSize > static_cast<uint32_t>(infoLength))
        return false;
    if (width < 1 || height == 0 || height == INT32_MIN || planes != 1)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 &&
        bitCount != 24 && bitCount != 32)
        return false;
    // Compressed data cannot be checked against the dimensions without
    // decoding it, so only the uncompressed forms are taken.
    if (compression != BMP_RGB &&
        !(compression == BMP_BITFIELDS && (bitCount == 16 || bitCount == 32)))
        return false;

    int64_t colorBytes = ColorTableBytes(static_cast<int32_t>(headerSize), bitCount,
                                         compression, colorsUsed);
    if (colorBytes < 0 || headerSize + colorBytes > infoLength)
        return false;

    int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    int64_t rowBytes = (static_cast<int64_t>(width) * bitCount + 31) / 32 * 4;
    if (rowBytes > INT32_MAX)
        return false;
    int64_t pixelBytes = rowBytes * rows;     // both below 2^31: no overflow
    if (pixelBytes > INT32_MAX)
        return false;
    // biSizeImage may be 0 for an uncompressed bitmap; otherwise it must
    // cover every row. Either way the bits must be in the file.
    int64_t bitsLength = sizeImage == 0 ? pixelBytes : static_cast<int64_t>(sizeImage);
    if (bitsLength < pixelBytes)
        return false;
    if (bitsLength > static_cast<int64_t>(layout->fileLength) - layout->offBits)
        return false;

    layout->headerSize = static_cast<int32_t>(headerSize);
    layout->width = width;
    layout->height = height;
    layout->bitCount = bitCount;
    layout->compression = compression;
    layout->colorBytes = static_cast<int32_t>(colorBytes);
    layout->rowBytes = static_cast<int32_t>(rowBytes);
    layout->pixelBytes = static_cast<int32_t>(pixelBytes);
    layout->bitsLength = static_cast<int32_t>(bitsLength);
    return true;
}
