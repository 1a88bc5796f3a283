// Checks of a .BMP file's headers against the file and against each other,
// before the loader trusts their sizes. Free of <windows.h> so that it builds
// natively for fuzzing.
#ifndef APP_BMPCHECK_H
#define APP_BMPCHECK_H

#include <cstdint>

enum : int32_t {
    BMP_FILE_HEADER = 14,          // bfType, bfSize, bfReserved1/2, bfOffBits
    BMP_INFO_HEADER = 40,          // the smallest information header accepted
};

// What the checks found out about one file. The loader reads it as three
// pieces: the file header, infoLength bytes (information header, masks,
// colour table and any gap up to bfOffBits), then bitsLength bytes.
struct BmpLayout {
    int32_t fileLength;
    int32_t offBits;               // bfOffBits
    int32_t infoLength;            // offBits - BMP_FILE_HEADER
    int32_t headerSize;            // biSize: 40, 108 or 124
    int32_t width;                 // biWidth, at least 1
    int32_t height;                // biHeight as stored: negative for top-down
    int32_t bitCount;              // 1, 4, 8, 16, 24 or 32
    uint32_t compression;          // BMP_RGB or BMP_BITFIELDS
    int32_t colorBytes;            // masks and colour table behind the header
    int32_t rowBytes;              // one row of pixels, padded to 4 bytes
    int32_t pixelBytes;            // rowBytes times the number of rows
    int32_t bitsLength;            // biSizeImage, or pixelBytes when it is 0
};

enum : uint32_t { BMP_RGB = 0, BMP_BITFIELDS = 3 };

// Takes the 14-byte file header of a file of fileLength bytes: bfOffBits
// must leave room for an information header and lie within the file.
// Fills fileLength, offBits and infoLength. bfType is not looked at.
bool CheckFileHeader(const uint8_t *header, int32_t fileLength, BmpLayout *layout);

// Takes the second piece (layout->infoLength bytes, after CheckFileHeader):
// the information header must be a known size, describe an uncompressed
// bitmap of at least 1 x 1 pixels, have its masks and colour table inside
// the piece, and name a pixel array that needs no more than 2^31 - 1 bytes,
// that biSizeImage (when not 0) covers, and that the file holds after
// bfOffBits. Fills the rest of the layout.
bool CheckInfoHeader(const uint8_t *info, BmpLayout *layout);

#endif
